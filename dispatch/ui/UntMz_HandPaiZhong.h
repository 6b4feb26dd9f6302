#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

// "技师奖头牌" (OpType "Head") or "技师置尾牌" (OpType "End"): a
// technician's plate goes to the head or the tail of the queue.
class TFrmMz_HandPaiZhong : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_HandPaiZhong(AppContext &ctx, QWidget *parent = nullptr);

    QString WaiterGroupID; // in: the board's queue, preselected
    QString OpType;        // in: "Head" or "End"

    QLineEdit *EdtWaiterCode = nullptr;
    QComboBox *CbxShift = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool m_shown = false;
};

} // namespace lumba::dispatch
