#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

// "技师跳牌": a technician's plate jumps to a position of the queue. Enter
// in the code box moves to the position, Enter there runs the jump.
class TFrmMz_WaiterTiaoPai : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterTiaoPai(AppContext &ctx, QWidget *parent = nullptr);

    QString WaiterGroupID; // in: the board's queue, preselected

    QComboBox *CbxShift = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QLineEdit *EdtSvrOrder = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool m_shown = false;
};

} // namespace lumba::dispatch
