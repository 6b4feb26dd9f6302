/*
 * Gift-reason dialog: the shared reason dialog titled "赠送原因", whose reasons loadReasons reads from
 * the stored gift reasons.
 */
#include "core/ui/dialogs/UntPub_GiveReason.h"
#include "core/dialogs/SharedDialogData.h"

namespace lumba {

TFrmPub_GiveReason::TFrmPub_GiveReason(AppContext &ctx, QWidget *parent)
    : TFrmPub_ReasonDialog(ctx, QStringLiteral("赠送原因"), parent)
{
    setObjectName(QStringLiteral("FrmPub_GiveReason"));
}

QStringList TFrmPub_GiveReason::loadReasons()
{
    return SharedDialogData::giveReasons(db());
}

} // namespace lumba

#include "moc_UntPub_GiveReason.cpp"
