/*
 * Builds the shared frame of the plate dialogs. Factory helpers create touch-sized controls
 * parented to the dialog, and queueList and shiftList register their combo boxes so that fillLists
 * can fill them later. The key filter hands each key of the window's controls to FormKeyDown,
 * which subclasses override. Operations go through runOperation, which catches a database failure,
 * marks isChanged when the operation completes and shows the outcome through showOutcome.
 */
#include "dispatch/ui/PlateDialog.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/QueueLookup.h"
#include "dispatch/WaiterCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::dispatch {

namespace {

constexpr int kTouchHeight = 36;

QFont largerFont(const QWidget *w, int by = 2)
{
    QFont f = w->font();
    f.setPointSize(f.pointSize() + by);
    return f;
}

} // namespace

PlateDialog::PlateDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Enter does not move the focus to the next field, and Esc closes the dialog.
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    setFont(largerFont(this, 2));
}

bool PlateDialog::FormKeyDown(QKeyEvent *)
{
    // By default no key is used, so each goes on to the base filter and its control.
    return false;
}

bool PlateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Keys of this window's own controls; a list's pop-up or a message
        // box keeps its keys.
        if ((w == this || w->window() == this) && FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

QComboBox *PlateDialog::queueList(const QString &name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    // Editable with NoInsert: a typed name adds no item, and listText reads it as typed.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumHeight(kTouchHeight);
    c->setMinimumWidth(180);
    m_queueLists << c;
    return c;
}

QComboBox *PlateDialog::shiftList(const QString &name)
{
    QComboBox *c = queueList(name);
    // queueList has just appended the box to the queue lists; moving it makes fillLists give it
    // the shifts instead.
    m_queueLists.removeLast();
    m_shiftLists << c;
    return c;
}

QLineEdit *PlateDialog::codeBox(const QString &name, bool list)
{
    QLineEdit *e = textBox(name);
    // Input methods are off so keys reach the box as plain typed characters.
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (list)
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            const QString kept = withoutOperatorKey(text);
            if (kept != text)
                e->setText(kept);
        });
    return e;
}

QLineEdit *PlateDialog::textBox(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumHeight(kTouchHeight);
    e->setMinimumWidth(180);
    return e;
}

QPushButton *PlateDialog::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumSize(120, kTouchHeight + 4);
    return b;
}

QLabel *PlateDialog::label(const QString &text)
{
    return new QLabel(text, this);
}

QLabel *PlateDialog::hint(const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #1f4e96;"));
    l->setFont(font()); // a style sheet of its own would give it the application's font
    return l;
}

QGroupBox *PlateDialog::group(const QString &title)
{
    return new QGroupBox(title, this);
}

void PlateDialog::addButtonRow(QBoxLayout *layout, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

bool PlateDialog::isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

void PlateDialog::fillLists(const QString &waiterGroupId)
{
    runQuietly(QStringLiteral("plate dialog lists"), [&] {
        const QList<NamedKey> queues = rotationQueues(db());
        const QList<NamedKey> shifts = technicianShifts(db());
        QString preselected;
        // Matched by key, but selected in each list by name: with two queues of one name, the last
        // match's name is used and findText picks the first item with it.
        for (const NamedKey &q : queues)
            if (!waiterGroupId.isEmpty() && q.id == waiterGroupId)
                preselected = q.name;
        for (QComboBox *c : m_queueLists) {
            c->clear();
            for (const NamedKey &q : queues)
                c->addItem(q.name, q.id);
            // Without a preselection every queue list is left with no item and an empty text.
            c->setCurrentIndex(preselected.isEmpty() ? -1 : c->findText(preselected));
            if (preselected.isEmpty())
                c->setEditText(QString());
        }
        for (QComboBox *c : m_shiftLists) {
            c->clear();
            for (const NamedKey &s : shifts)
                c->addItem(s.name, s.id);
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    });
}

QString PlateDialog::listText(const QComboBox *list)
{
    // The edit text, not the selected item, so a typed name counts; surrounding spaces are
    // dropped.
    return list->currentText().trimmed();
}

void PlateDialog::focusAndSelect(QWidget *w)
{
    // A null widget, as fields.value gives for a field with no entry, does nothing.
    if (!w)
        return;
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

void PlateDialog::showOutcome(const PlateOutcome &outcome, const QHash<PlateField, QWidget *> &fields)
{
    // Declined outcomes and outcomes without a message show nothing.
    if (outcome.result == PlateOutcome::Result::Declined || outcome.message.isEmpty())
        return;
    prompter().message(outcome.message, outcome.warning ? Prompter::Icon::Warning : Prompter::Icon::Information,
                       outcome.title);
    if (outcome.refused())
        focusAndSelect(fields.value(outcome.field));
}

Confirm PlateDialog::warningQuestion()
{
    // The returned function calls this dialog's prompter, so it must not outlive the dialog.
    return [this](const QString &question) { return prompter().question(question, Prompter::Icon::Warning); };
}

bool PlateDialog::runOperation(const std::function<PlateOutcome()> &operation, const QHash<PlateField, QWidget *> &fields)
{
    const auto outcome = screenResult(prompter(), QStringLiteral("操作失败!"), operation);
    // An empty result means the database failed and screenResult has already shown the message.
    if (!outcome)
        return false;
    // isChanged is only ever set to y here and never reset, so one completed operation is enough
    // for the opener to refresh.
    if (outcome->done())
        isChanged = QStringLiteral("y");
    showOutcome(*outcome, fields);
    return outcome->done();
}

} // namespace lumba::dispatch

#include "moc_PlateDialog.cpp"
