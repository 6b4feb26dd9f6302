#pragma once

#include "dispatch/ui/ShiftAndListDialog.h"

namespace lumba::dispatch {

// The circle dialog and its cancel: a whole shift (with or without a
// queue, PgDn) or listed technicians (Enter). The circle asks for a
// reason; its cancel does not.
class CirclePlateDialog : public ShiftAndListDialog
{
    Q_OBJECT
public:
    QLineEdit *EdtReason = nullptr;

    void btnOKClick() override;
    void btnPerOKClick() override;

protected:
    CirclePlateDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title, bool cancel);

private:
    bool m_cancel;
};

} // namespace lumba::dispatch
