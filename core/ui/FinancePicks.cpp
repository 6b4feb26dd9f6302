/*
 * Looks up a SubjectPicker among the context's services, runs it in the given mode, and copies a
 * complete choice into the caller's id and name. The two button helpers call it with fixed modes
 * and captions, then show the chosen name in a line edit. When no picker is registered, the
 * operator is told that the area named by the caption is not yet available.
 */
#include "core/ui/FinancePicks.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"

#include <QLineEdit>

namespace lumba {

bool pickFinanceItem(AppContext &ctx, QWidget *dialog, Prompter &messages, const QString &mode, const QString &caption,
                     QString &id, QString &name)
{
    SubjectPicker *picker = ctx.services().find<SubjectPicker>();
    if (!picker) {
        tellAreaNotYetAvailable(messages, caption);
        return false;
    }
    const SubjectChoice c = picker->pickSubject(ctx, dialog, mode);
    // A choice missing either its code or its name counts as cancelled: id and name keep their old
    // values and false is returned.
    if (c.ChosenID.isEmpty() || c.ChosenName.isEmpty())
        return false;
    id = c.ChosenID;
    name = c.ChosenName;
    return true;
}

bool pickSubjectInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown)
{
    if (!pickFinanceItem(ctx, dialog, messages, QStringLiteral("km"), QStringLiteral("财务科目"), id, name))
        return false;
    // This is reached only after a complete choice, so a cancel never clears the box. The box is
    // written without a check, so `shown` must not be null.
    shown->setText(name);
    return true;
}

bool pickSummaryInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown)
{
    if (!pickFinanceItem(ctx, dialog, messages, QStringLiteral("zy"), QStringLiteral("财务摘要"), id, name))
        return false;
    shown->setText(name);
    return true;
}

} // namespace lumba
