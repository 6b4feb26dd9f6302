/*
 * Implements a line edit with a drop-down button that picks a code from a LookupList through a
 * TFrmSelDialog popup. It keeps the code (m_codeText), the display text made by OnGetDisplayText,
 * and the edit's own text. Focus-in shows the code and focus-out shows the display text. Typed
 * text is resolved against the list on leaving the field or in commitText: a located row supplies
 * the code, while unknown text is held as pending and keeps the focus. The popup is created on the
 * first drop-down and reports back through listClosed.
 */
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "core/Db.h"
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/LookupList.h"
#include "core/ui/SelDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace lumba {

namespace {

constexpr int kButtonWidth = 30;
// Longer text is cleared with a message when the field is left.
constexpr int kMaxTextLength = 200;

} // namespace

TCodeEdMlt::TCodeEdMlt(QWidget *parent) : QLineEdit(parent)
{
    setMinimumHeight(20);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("DropDownButton"));
    m_button->setText(QStringLiteral("V"));
    // Drawn as a down arrow: the letter only names the button.
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    QFont f(QStringLiteral("Arial"));
    // A font sized in pixels reports a point size of -1, so the button falls back to 9 pt.
    f.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 9);
    m_button->setFont(f);
    // The right margin reserves the button's width so that typed text never runs under it.
    setTextMargins(0, 0, kButtonWidth + 1, 0);
    // pressed fires before clicked, so the field already has the focus by the time DropDownClick
    // tests for it.
    connect(m_button, &QToolButton::pressed, this, [this] { DropDownMouseDown(); });
    connect(m_button, &QToolButton::clicked, this, [this] { DropDownClick(); });
    layoutButton();
}

TCodeEdMlt::~TCodeEdMlt() = default;

Prompter &TCodeEdMlt::prompter() const
{
    // An explicit prompter wins; otherwise the nearest TFrmPub_UntLogoForm ancestor's prompter is
    // used, and failing that one shared message-box prompter.
    if (m_prompter)
        return *m_prompter;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
            return form->prompter();
    static MessageBoxPrompter fallback;
    return fallback;
}

LookupList *TCodeEdMlt::CodeQuery() const
{
    return m_ds.data();
}

void TCodeEdMlt::setCodeQuery(LookupList *ds)
{
    m_ds = ds;
    if (m_list) {
        m_list->setDataset(ds);
        // An existing list is widened to the new columns, but never made narrower than the field.
        m_list->resize(qMax(m_list->columnsWidth(), width()), m_list->height());
    }
}

void TCodeEdMlt::setCodeText(const QString &code)
{
    if (!m_ds) {
        prompter().message(QStringLiteral("ERROR:\nControl<") + objectName() + QStringLiteral(">'s CodeQuery Not be setted!"),
                           Prompter::Icon::None, QApplication::applicationDisplayName());
        return;
    }
    // The list is closed when the code is empty or the list holds no rows; otherwise its current
    // row is left alone.
    if (code.isEmpty() || m_ds->isEmpty())
        m_ds->close();
    m_codeText = code;
    // A code set by the program is not pending, and OnCodeChange does not run.
    m_pending = false;
    updateDisplayText();
    showCurrentText();
}

int TCodeEdMlt::GridHeight() const
{
    return m_list ? m_list->height() : m_gridHeight;
}

void TCodeEdMlt::setGridHeight(int h)
{
    m_gridHeight = h;
    if (m_list)
        m_list->resize(m_list->width(), h > 0 ? h : 150);
}

int TCodeEdMlt::GridWidth() const
{
    return m_list ? m_list->width() : m_gridWidth;
}

void TCodeEdMlt::setGridWidth(int w)
{
    m_gridWidth = w;
    // A width of zero or less keeps the list's current width.
    if (m_list && w > 0)
        m_list->resize(w, m_list->height());
}

void TCodeEdMlt::setReturnFieldName(const QString &name)
{
    if (m_ds && !name.isEmpty()) {
        // An unknown field is refused with a message and the old name is kept; without a list, the
        // name is taken unchecked.
        if (m_ds->findField(name).isEmpty()) {
            prompter().information(QLatin1Char('"') + name + QStringLiteral("\"字段不存在"));
            return;
        }
    }
    m_returnField = name;
}

bool TCodeEdMlt::hasFieldFocus() const
{
    // This compares against the window's focus widget, so the result holds even while the window
    // is inactive.
    return window()->focusWidget() == this;
}

void TCodeEdMlt::DropDownClick()
{
    // A click while the field lacks the focus does nothing; DropDownMouseDown normally gives the
    // field the focus first.
    if (!hasFieldFocus())
        return;
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    if (!m_ds) {
        prompter().information(QStringLiteral("请指定CodeQuery属性"));
        return;
    }
    if (m_ds->isEmpty()) {
        // If opening fails, "操作失败!" is shown as an error and no list appears.
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] { m_ds->open(); }, Prompter::Icon::Error))
            return;
    }
    if (!m_list) {
        m_list = new TFrmSelDialog(this);
        m_list->setFont(font());
        m_list->setDataset(m_ds);
        int w = m_gridWidth;
        // The default width is the scroll bar plus 16 px plus the columns, and at least the
        // field's width. E.g. 17+16+300 = 333 beside a 120 px field gives 333.
        if (w <= 0)
            w = qMax(m_list->ChoiceDbGrid->verticalScrollBar()->sizeHint().width() + 16 + m_list->columnsWidth(), width());
        m_list->resize(w, m_gridHeight > 0 ? m_gridHeight : 150);
        connect(m_list, &TFrmSelDialog::listClosed, this, &TCodeEdMlt::listClosed);
    }
    placeList();
    m_list->show();
}

void TCodeEdMlt::DropDownMouseDown()
{
    if (!hasFieldFocus())
        setFocus(Qt::MouseFocusReason);
}

void TCodeEdMlt::placeList()
{
    // The list drops below the field. If it overruns the screen's right edge, its right edge is
    // aligned with the field's; if it overruns the bottom, it opens above. Each move happens only
    // when the new spot stays more than 1 px inside the screen. E.g. on a 1920-wide screen, a
    // field at x=1800 with width 100 and a list of 300: 1800+300 > 1920, so left = 1900-300 =
    // 1600.
    const int w = qMax(m_list->width(), width());
    const int h = m_list->height();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    const QScreen *scr = screen() ? screen() : QApplication::primaryScreen();
    const QRect area = scr->geometry();
    if (pos.x() + w > area.right() + 1) {
        const int left = mapToGlobal(QPoint(width(), 0)).x() - w;
        if (left - area.left() > 1)
            pos.setX(left);
    }
    if (pos.y() + h > area.bottom() + 1) {
        const int top = mapToGlobal(QPoint(0, 0)).y() - h;
        if (top - area.top() > 1)
            pos.setY(top);
    }
    // Never past the screen's right edge.
    const int shown = qMin(w, area.right() + 1 - pos.x());
    m_list->setGeometry(pos.x(), pos.y(), shown, h);
}

void TCodeEdMlt::listClosed(bool chosen)
{
    // A cancelled list, or one without rows, changes nothing.
    if (chosen && m_ds && !m_ds->isEmpty()) {
        takeFromList();
        // PopupFocusReason tells focusInEvent not to reload and reselect the text.
        setFocus(Qt::PopupFocusReason);
        update();
    }
}

void TCodeEdMlt::takeFromList()
{
    if (m_returnField.isEmpty())
        m_returnField = m_ds->fieldNames().value(0);
    m_codeText = m_ds->text(m_returnField);
    codeChanged();
    updateDisplayText();
    showCurrentText();
    m_pending = false;
}

void TCodeEdMlt::codeChanged()
{
    if (!OnCodeChange)
        return;
    // The owning window is shown, raised and activated before the handler runs.
    if (QWidget *w = window(); w && w != this) {
        if (!w->isVisible())
            w->show();
        w->raise();
        w->activateWindow();
    }
    OnCodeChange(this);
}

void TCodeEdMlt::updateDisplayText()
{
    QString text = m_codeText;
    if (OnGetDisplayText)
        OnGetDisplayText(this, text);
    m_displayText = text;
}

void TCodeEdMlt::showCurrentText()
{
    setText(m_editing ? m_codeText : m_displayText);
}

void TCodeEdMlt::keepFocus()
{
    // The focus grab is deferred to the event loop so that the focus change under way completes
    // first. It is skipped if the field has been hidden or disabled in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled())
            setFocus(Qt::OtherFocusReason);
    });
}

TCodeEdMlt::Resolution TCodeEdMlt::resolveTyped()
{
    const QString typed = text();
    // Empty text clears the code and fires OnCodeChange even when no code was set.
    if (typed.isEmpty()) {
        if (m_ds)
            m_ds->close();
        m_codeText.clear();
        m_pending = false;
        codeChanged();
        updateDisplayText();
        return Resolution::Cleared;
    }
    if (m_ds) {
        if (m_ds->isEmpty()) {
            runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] { m_ds->open(); }, Prompter::Icon::Error);
        }
        // This checks again, because the open above may have failed or returned no rows.
        if (!m_ds->isEmpty()) {
            // The typed text is looked for in the list first; it never
            // silently becomes the code of another row.
            if (m_ds->locate(m_returnField.isEmpty() ? m_ds->fieldNames().value(0) : m_returnField, typed)) {
                takeFromList();
                return Resolution::Taken;
            }
            // When nothing is found, the typed text becomes the code but stays pending, so
            // commitText and focusOutEvent hold the focus on it.
            m_codeText = typed;
            m_pending = true;
            return Resolution::Held;
        }
        m_ds->close();
    }
    m_codeText = typed;
    m_pending = true;
    return Resolution::Held;
}

bool TCodeEdMlt::commitText()
{
    // Nothing has been typed since the last resolution, so the text is already committed.
    if (!m_pending && text() == m_codeText)
        return true;
    // Held text is selected for correction and false is returned; taken or cleared text is shown
    // as the new current text.
    if (resolveTyped() == Resolution::Held) {
        selectAll();
        return false;
    }
    showCurrentText();
    return true;
}

void TCodeEdMlt::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // An OnKeyPress handler replaces the drop-down on Enter. Enter never reaches QLineEdit, so
        // returnPressed is never emitted.
        if (OnKeyPress)
            OnKeyPress(this, e);
        else
            DropDownClick();
        e->accept();
        return;
    }
    // A "+" opens the list instead of being typed, so a code cannot contain "+" from the keyboard.
    if (e->text() == QLatin1String("+")) {
        DropDownClick();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCodeEdMlt::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // On return from the popup, whatever the operator had typed is kept.
    if (e->reason() == Qt::PopupFocusReason && m_editing)
        return; // back from the choice list
    m_editing = true;
    setText(m_codeText);
    // A mouse click keeps the caret where it was clicked, while keyboard focus selects the whole
    // code.
    if (e->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TCodeEdMlt::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return; // the choice list took the focus
    if (!m_editing)
        return;
    // Leaving the field tests the length; a deactivated window only resolves.
    if (e->reason() != Qt::ActiveWindowFocusReason && text().length() > kMaxTextLength) {
        if (m_ds)
            m_ds->close();
        clear();
        prompter().information(QStringLiteral("输入的内容太长,请重新录入"));
        keepFocus();
        return;
    }
    // The text is resolved only when it changed or is pending. Held text keeps the focus, and
    // OnExit does not fire.
    if ((m_pending || text() != m_codeText) && resolveTyped() == Resolution::Held) {
        selectAll();
        keepFocus();
        return;
    }
    if (OnExit)
        OnExit(this);
    m_editing = false;
    setText(m_displayText);
}

void TCodeEdMlt::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    layoutButton();
}

void TCodeEdMlt::layoutButton()
{
    // The button sits inside the frame, inset 2 px when framed and 1 px when frameless. Its height
    // is never negative.
    if (hasFrame())
        m_button->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, qMax(0, height() - 4));
    else
        m_button->setGeometry(width() - kButtonWidth, 1, kButtonWidth, qMax(0, height() - 2));
}

} // namespace lumba

#include "moc_CodeEdMlt.cpp"
