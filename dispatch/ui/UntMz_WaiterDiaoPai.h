#pragma once

#include "dispatch/ui/PlateDialog.h"

class QTabWidget;

namespace lumba::dispatch {

// "技师调牌": two hung plates change places ("挂牌技师位置对调"), or two
// roster places ("分组分班技师位置对调", the rosters only). PgDn, or Enter
// in a tab's second code box, runs the tab shown.
class TFrmMz_WaiterDiaoPai : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterDiaoPai(AppContext &ctx, QWidget *parent = nullptr);

    QString WaiterGroupID; // in: the board's queue, preselected

    QTabWidget *pgcSwap = nullptr;
    QComboBox *CbxOneShift = nullptr;
    QLineEdit *EdtOneWaiterCode = nullptr;
    QComboBox *CbxOneAimShift = nullptr;
    QLineEdit *EdtOneAimWaiterCode = nullptr;
    QComboBox *CbxBanCi = nullptr;
    QComboBox *CbxShift = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QComboBox *CbxAimBanCi = nullptr;
    QComboBox *CbxAimShift = nullptr;
    QLineEdit *EdtAimWaiterCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();
    void btnExitClick();
    void SwapInQueue();
    void SwapInRoster();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool m_shown = false;
};

} // namespace lumba::dispatch
