#pragma once

#include "core/Dataset.h"
#include "core/ui/Pub_BaseWindows.h"

#include <memory>

namespace Ui {
class Sys_ModPersonInfoPage;
}

namespace lumba {

// The logged-in operator's own password and input method; shown modally
// from the system menu for every operator.
class TFrmSys_ModPersonInfo : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_ModPersonInfo(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_ModPersonInfo() override;

    Ui::Sys_ModPersonInfoPage &ui() { return *m_ui; }

    void btnModPasswordClick();
    void btnModImeClick();
    // A key of the on-screen pad: a digit or "." is appended to the focused
    // password field, "清除" empties it.
    void padKey(const QString &key);

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::Sys_ModPersonInfoPage> m_ui;
    RowDataset m_account;
};

} // namespace lumba
