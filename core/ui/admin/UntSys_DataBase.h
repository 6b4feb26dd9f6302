#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <memory>

namespace Ui {
class Sys_DataBasePage;
}

namespace lumba {

// Backup of the store database to a file the operator names (right 72).
class TFrmSys_DataBase : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_DataBase(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_DataBase() override;

    Ui::Sys_DataBasePage &ui() { return *m_ui; }
    void btnBackupClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::Sys_DataBasePage> m_ui;
};

} // namespace lumba
