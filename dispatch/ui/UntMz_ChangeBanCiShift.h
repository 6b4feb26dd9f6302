#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

// "全体调班": two shifts of a queue exchange their whole rosters.
class TFrmMz_ChangeBanCiShift : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_ChangeBanCiShift(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *CbxBanCi = nullptr;    // 原班次
    QComboBox *CbxShift = nullptr;    // 排钟队列
    QComboBox *CbxAimBanCi = nullptr; // 现班次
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
