#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

// "技师停牌" (OpType "StopHand") or "技师停牌取消" (OpType "CancelHand"):
// stops the free plates of listed technicians in every queue, or frees
// their stopped plates.
class TFrmMz_HandStopPai : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_HandStopPai(AppContext &ctx, QWidget *parent = nullptr);

    QString OpType; // in: "StopHand" or "CancelHand"

    QLineEdit *EdtWaiterCode = nullptr;
    QLineEdit *EdtReason = nullptr;
    QLabel *lblReason = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();

protected:
    void firstShow() override;
    bool FormKeyDown(QKeyEvent *key) override;
};

} // namespace lumba::dispatch
