/*
 * Implements ServiceLineDialogs by opening the matching dispatch dialog modally on the caller's
 * line and turning its result fields into the interface's answers. serviceLineDialogs makes the
 * instance, and providedLineDialogs finds it again among the context's services.
 */
#include "dispatch/ui/ServiceLineDialogs.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/NotYetAvailable.h"

#include "dispatch/ui/UntMz_AddTime.h"
#include "dispatch/ui/UntMz_ChangeShiftType.h"
#include "dispatch/ui/UntMz_ChangeTime.h"
#include "dispatch/ui/UntMz_ChoiceJsHlp.h"
#include "dispatch/ui/UntMz_ChoiceWaiterItem.h"

namespace lumba::dispatch {

namespace {

class Dialogs final : public ServiceLineDialogs
{
public:
    QString chooseTechnician(AppContext &ctx, QWidget *parent, orders::OrderLine &line, bool pastEntry,
                             std::optional<TechnicianClaim> *newLineClaim) override
    {
        // Each dialog lives on the stack only for its modal run and gets a raw pointer to the
        // caller's line, which stays valid until the method returns.
        TFrmMz_ChoiceJsHlp dialog(ctx, parent);
        dialog.ItemSet = &line;
        dialog.isPastEntry = pastEntry ? QStringLiteral("y") : QStringLiteral("n");
        // A non-null newLineClaim tells the choice that the line is new; the claim is copied out
        // after the dialog closes.
        dialog.choice().setNewLine(newLineClaim != nullptr);
        dialog.ShowModal();
        if (newLineClaim)
            *newLineClaim = dialog.choice().claim();
        // Any result other than y becomes n.
        return dialog.ChoiceResult == QLatin1String("y") ? dialog.ChoiceResult : QStringLiteral("n");
    }
    bool changeShiftKind(AppContext &ctx, QWidget *parent, orders::OrderLine &line) override
    {
        TFrmMz_ChangeShiftType dialog(ctx, parent);
        dialog.ItemSet = &line;
        return dialog.ShowModal() == QDialog::Accepted;
    }
    bool changeServiceItem(AppContext &ctx, QWidget *parent, orders::OrderLine &line) override
    {
        TFrmMz_ChoiceWaiterItem dialog(ctx, parent);
        dialog.ItemSet = &line;
        return dialog.ShowModal() == QDialog::Accepted;
    }
    QString addTime(AppContext &ctx, QWidget *parent, orders::OrderLine &line) override
    {
        TFrmMz_AddTime dialog(ctx, parent);
        dialog.AddTimeLine = &line;
        dialog.ShowModal();
        return dialog.AddTimeResult == QLatin1String("y") ? dialog.AddTimeResult : QStringLiteral("n");
    }
    bool changeTime(AppContext &ctx, QWidget *parent, orders::OrderLine &line, TimeKind kind) override
    {
        TFrmMz_ChangeTime dialog(ctx, parent);
        dialog.BuyItemSet = &line;
        // The kind goes to the dialog as the name StartTime or EndTime.
        dialog.TimeKind = kind == TimeKind::End ? QStringLiteral("EndTime") : QStringLiteral("StartTime");
        dialog.ShowModal();
        return dialog.changed();
    }
};

} // namespace

std::shared_ptr<ServiceLineDialogs> serviceLineDialogs()
{
    // A new instance on each call.
    return std::make_shared<Dialogs>();
}

ServiceLineDialogs *providedLineDialogs(AppContext &ctx, Prompter &prompter, const QString &caption)
{
    auto *dialogs = ctx.services().find<ServiceLineDialogs>();
    // On null the caller gets null back and must stop on its own.
    if (!dialogs)
        tellNotYetAvailable(prompter, caption);
    return dialogs;
}

} // namespace lumba::dispatch
