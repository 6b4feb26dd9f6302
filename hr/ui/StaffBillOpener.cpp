/*
 * Maps a bill kind to its editor and runs that editor modally in audit mode on the given key;
 * opens answers which kinds openForAudit handles, and any other kind passed to openForAudit does
 * nothing.
 */
#include "hr/ui/StaffBillOpener.h"

#include "hr/ui/UntHR_AwardPunishDetail.h"
#include "hr/ui/UntHR_LeaveDetail.h"

namespace lumba::hr {

namespace {

template <typename Editor>
void approveIn(AppContext &ctx, QWidget *parent, const QString &key)
{
    Editor editor(ctx, parent);
    // The editor lives on the stack, so it must not delete itself when closed.
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    editor.EditMode = QStringLiteral("DBXAudit");
    editor.AuditBillID = key;
    editor.ShowModal();
}

} // namespace

bool HrStaffBillOpener::opens(const QString &kind) const
{
    return kind == QLatin1String("EmpBreak") || kind == QLatin1String("EmpJC");
}

void HrStaffBillOpener::openForAudit(AppContext &ctx, QWidget *parent, const QString &kind, const QString &key)
{
    if (kind == QLatin1String("EmpBreak"))
        approveIn<TFrmHR_LeaveDetail>(ctx, parent, key);
    else if (kind == QLatin1String("EmpJC"))
        approveIn<TFrmHR_AwardPunishDetail>(ctx, parent, key);
}

} // namespace lumba::hr
