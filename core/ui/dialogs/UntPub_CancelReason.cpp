/*
 * Cancellation-reason dialog: the shared reason dialog titled "取消原因", whose reasons loadReasons
 * reads from the stored cancel reasons.
 */
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/dialogs/SharedDialogData.h"

namespace lumba {

TFrmPub_CancelReason::TFrmPub_CancelReason(AppContext &ctx, QWidget *parent)
    : TFrmPub_ReasonDialog(ctx, QStringLiteral("取消原因"), parent)
{
    setObjectName(QStringLiteral("FrmPub_CancelReason"));
}

QStringList TFrmPub_CancelReason::loadReasons()
{
    return SharedDialogData::cancelReasons(db());
}

} // namespace lumba

#include "moc_UntPub_CancelReason.cpp"
