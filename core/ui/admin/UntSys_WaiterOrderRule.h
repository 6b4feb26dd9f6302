#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/admin/SettingsPages.h"

namespace lumba {

// The technician queue rules of SN_config (right 518), bound to the open
// row; the save posts the settings rows and refreshes the catalogue
// copies in one transaction.
class TFrmSys_WaiterOrderRule : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_WaiterOrderRule(AppContext &ctx, QWidget *parent = nullptr);

    static QList<Settings::Page> fieldPages();
    Settings::Binder *binder() const { return m_binder; }

    void BtnSaveClick();

private:
    Settings::Binder *m_binder = nullptr;
};

} // namespace lumba
