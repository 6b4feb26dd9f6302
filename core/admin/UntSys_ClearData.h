#pragma once

#include "Pub_BaseWindows.h"

#include <memory>

namespace Ui {
class Sys_ClearDataPage;
}

namespace lumba {

// Clean-up after going live: business days (right 991), wages and stock
// business of a period (991) and the stock module's test data (992).
class TFrmSys_ClearData : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_ClearData(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_ClearData() override;

    Ui::Sys_ClearDataPage &ui() { return *m_ui; }
    void btnClearBuziClick();
    void btnClearGzCkClick();
    void btnClearCkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool hasRightOrRefuse(int moduleId);

    std::unique_ptr<Ui::Sys_ClearDataPage> m_ui;
    bool m_shown = false;
};

} // namespace lumba
