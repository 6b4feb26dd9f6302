/*
 * Implements a card-number box that masks its text and swallows clipboard keys, middle clicks,
 * drag and drop and the context menu. Each typed character is reported to the CardEntryGuard
 * together with the clock's time, and the guard later decides whether an Enter counts. A number
 * filled from a device counts without the guard until the next typed character. startDialog
 * replaces the guard for each dialog, and requestHandEntry asks a supervisor before allowing hand
 * entry.
 */
#include "core/ui/CardNumberEdit.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lumba {

namespace {

// Touch first: the box is as tall as a button.
constexpr int kTouchHeight = 40;

// Besides the standard shortcuts, this catches the raw control characters 3, 22 and 24 (Ctrl+C,
// Ctrl+V, Ctrl+X) in the event text, in case they match no key sequence.
bool isClipboardKey(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut))
        return true;
    // The control characters of Ctrl+C and Ctrl+V, however they arrive.
    const QString t = e->text();
    return t == QChar(3) || t == QChar(22) || t == QChar(24);
}

} // namespace

CardNumberEdit::CardNumberEdit(const Clock &clock, QWidget *parent) : QLineEdit(parent), m_clock(clock)
{
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setMinimumHeight(kTouchHeight);
}

void CardNumberEdit::startDialog(const IniFile &ini, const QString &isCardTimesAuit)
{
    // A fresh guard per dialog means a hand-entry grant from an earlier dialog does not carry
    // over.
    m_guard = CardEntryGuard(CardEntryGuard::limitFromIni(ini), isCardTimesAuit);
    m_fromDevice = false;
}

bool CardNumberEdit::requestHandEntry(AppContext &ctx, QWidget *parent)
{
    // Only an outcome of exactly "y" grants hand entry; any other answer leaves the guard
    // unchanged and returns false.
    const AuditOutcome outcome = RequestSupervisorAudit(ctx, parent, QStringLiteral("CardAudit"), 0, true);
    if (outcome.AuditResult != QLatin1String("y"))
        return false;
    m_guard.allowHandEntry();
    return true;
}

void CardNumberEdit::fillFromDevice(const QString &number)
{
    setText(number);
    m_fromDevice = true;
    // This is emitted without consulting the guard, and m_fromDevice also makes a later Enter
    // count.
    emit cardNumberEntered(number.trimmed());
}

bool CardNumberEdit::entryCounts() const
{
    // A device fill counts regardless of timing; otherwise the guard judges the entry by the
    // current time.
    return m_fromDevice || m_guard.enterCounts(m_clock.now());
}

void CardNumberEdit::keyPressEvent(QKeyEvent *e)
{
    if (isClipboardKey(e)) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        if (entryCounts())
            emit cardNumberEntered(text().trimmed());
        return;
    }
    // Only keys that produce text clear the device flag and reach the guard, while arrows and
    // modifiers pass straight through. The guard sees the box's text from before this key is
    // applied.
    if (!e->text().isEmpty()) {
        m_fromDevice = false;
        m_guard.keyPressed(text(), m_clock.now());
    }
    QLineEdit::keyPressEvent(e);
}

void CardNumberEdit::mousePressEvent(QMouseEvent *e)
{
    // The middle button pastes the selection on X11.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void CardNumberEdit::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void CardNumberEdit::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
}

} // namespace lumba

#include "moc_CardNumberEdit.cpp"
