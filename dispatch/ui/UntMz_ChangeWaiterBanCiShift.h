#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

// "技师转班": listed technicians pass from one shift to another in a queue.
class TFrmMz_ChangeWaiterBanCiShift : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_ChangeWaiterBanCiShift(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtWaiterCode = nullptr;
    QComboBox *CbxShift = nullptr;
    QComboBox *CbxBanCi = nullptr;
    QComboBox *CbxAimBanCi = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();
    void btnExitClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool m_shown = false;
};

} // namespace lumba::dispatch
