/*
 * Shared widget builders for the kind-choice dialogs: an enlarged font, checkable kind buttons
 * added to a button group, command buttons of one size, and a supervisor-audit row whose read-only
 * name field is filled once an audit is granted.
 */
#include "dispatch/ui/KindDialogParts.h"

#include "core/ui/dialogs/SupervisorAuditDialogs.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::dispatch {

QFont dispatchDialogFont(const QWidget *w)
{
    QFont big = w->font();
    // Three points larger than the widget's own font: 9 pt becomes 12 pt.
    big.setPointSize(big.pointSize() + 3);
    return big;
}

QPushButton *addKindButton(QButtonGroup *group, int id, const QString &caption, int minWidth, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Object names count from 1 (id 0 gives btnKind1), while the group keeps the raw id.
    b->setObjectName(QStringLiteral("btnKind%1").arg(id + 1));
    b->setCheckable(true);
    b->setFont(dispatchDialogFont(parent));
    b->setMinimumSize(minWidth, 48);
    // Clicking a kind button does not move keyboard focus to it.
    b->setFocusPolicy(Qt::NoFocus);
    // The chosen kind stands out; a pressed look alone is hard to tell apart.
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"
                                    "QPushButton:checked { background: #2f6fb5; color: white; font-weight: bold;"
                                    " border: 1px solid #1d4f8a; border-radius: 3px; }"));
    group->addButton(b, id);
    return b;
}

void setCommandButtons(std::initializer_list<QPushButton *> buttons, bool noFocus)
{
    for (QPushButton *b : buttons) {
        // With autoDefault off, a focused button does not become the dialog's default, so Enter is
        // not sent to it.
        b->setAutoDefault(false);
        if (noFocus)
            b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(120, 44);
        b->setFont(dispatchDialogFont(b));
    }
}

SupervisorRow makeSupervisorRow(const QString &caption, QWidget *parent)
{
    SupervisorRow row;
    row.button = new QPushButton(QStringLiteral("[Home]审核"), parent);
    row.button->setObjectName(QStringLiteral("btnChoiceAdminor"));
    row.caption = new QLabel(caption, parent);
    row.caption->setFont(dispatchDialogFont(parent));
    row.name = new QLineEdit(parent);
    row.name->setFont(dispatchDialogFont(parent));
    row.name->setObjectName(QStringLiteral("EdtAdminName"));
    row.name->setReadOnly(true);
    // The name can be set only by code; askKindSupervisor fills it after a granted audit.
    row.name->setFocusPolicy(Qt::NoFocus);
    row.name->setMinimumHeight(34);
    return row;
}

void askKindSupervisor(AppContext &ctx, QWidget *parent, const SupervisorRow &row,
                       const std::function<void(const QString &, const QString &)> &granted)
{
    // The audit is requested under "PaiZhong"; a refused audit returns without calling the
    // callback or changing the name.
    const AuditOutcome outcome = RequestSupervisorAudit(ctx, parent, QStringLiteral("PaiZhong"));
    if (!outcome.granted())
        return;
    // The callback receives the result and the auditor's name before the name appears in the row.
    granted(outcome.AuditResult, outcome.AuditorName);
    row.name->setText(outcome.AuditorName);
}

} // namespace lumba::dispatch
