/*
 * Builds the card-reader input of a kiosk window and the memo that shows a swipe's result.
 * makeCardEdit and addCardEditToBar create a masked edit and its caption in the bar's box layout.
 * takeKeyIntoCardEdit, called from the window's event filter, sends a stray printable key into
 * that edit. CardMemo is filled through showLines, floats over its grid and follows the grid's
 * moves and resizes through its own event filter; it hides on a single-shot timer or on a press on
 * its viewport.
 */
#include "terminal/ui/KioskCardWindow.h"

#include <QEvent>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace lumba::terminal {

QLineEdit *makeCardEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("EdtShiftCardCode"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setMinimumHeight(44);
    edit->setMinimumWidth(200);
    QFont f = edit->font();
    f.setPointSize(f.pointSize() + 4);
    edit->setFont(f);
    return edit;
}

QLabel *addCardEditToBar(QWidget *bar, const QString &labelName, const QString &caption, QLineEdit *&cardEdit)
{
    auto *label = new QLabel(caption, bar);
    label->setObjectName(labelName);
    QFont big = label->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    label->setFont(big);
    cardEdit = makeCardEdit(bar);
    // If the bar has no box layout, the label and edit are still made as the bar's children but
    // are not laid out; the caller gets both either way.
    if (auto *row = qobject_cast<QBoxLayout *>(bar->layout())) {
        row->addWidget(label);
        row->addWidget(cardEdit);
    }
    return label;
}

bool takeKeyIntoCardEdit(QWidget *window, QObject *watched, QEvent *event, QLineEdit *cardEdit)
{
    // Returning false lets the event go on as usual: only key presses are considered, and none
    // while the window or the card edit is hidden.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !window->isVisible() || cardEdit->isHidden())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // Keys already going to the edit are left alone, as are keys for widgets of another top-level
    // window, such as a dialog parented here, whose window() differs.
    if (w == cardEdit || (w != window && !window->isAncestorOf(w)) || w->window() != window)
        return false;
    const QString text = static_cast<QKeyEvent *>(event)->text();
    // Only one printable character is taken; Enter, Tab, arrows and multi-character text pass on.
    // Once the edit has the focus, the rest of the swipe, Enter included, goes to it directly.
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    // setText replaces whatever the edit held, so a half-read earlier swipe does not prefix the
    // new code; the caret after the character lets the rest of the swipe append.
    cardEdit->setText(text);
    cardEdit->setFocus();
    cardEdit->setCursorPosition(1);
    return true;
}

CardMemo::CardMemo(QWidget *grid, QWidget *parent) : QPlainTextEdit(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("EdtWaiterShiftMemo"));
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("QPlainTextEdit { color: blue; background: #fffff0; border: 2px solid #3050a0; }"));
    hide();
    // The grid is filtered so that place() can follow it. The viewport is filtered because presses
    // on the memo's text land on the viewport, not on the memo itself.
    grid->installEventFilter(this);
    viewport()->installEventFilter(this);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kShownMs);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void CardMemo::setShownMs(int ms)
{
    m_hideTimer->setInterval(ms);
}

void CardMemo::showLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
    // place() runs before show() so that the memo appears over the grid as it is now. start()
    // restarts a running timer, so a second swipe gets the full interval again.
    place();
    show();
    raise();
    m_hideTimer->start();
}

bool CardMemo::eventFilter(QObject *watched, QEvent *event)
{
    // This branch does not return, so the grid still gets its own resize and move events.
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    // A touch on the memo puts it away at once.
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        m_hideTimer->stop();
        hide();
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void CardMemo::place()
{
    // Half the grid's width and most of its height, in its middle.
    const QRect g(m_grid->mapTo(parentWidget(), QPoint(0, 0)), m_grid->size());
    // For an 800x600 grid the memo is 400x450; for a 500x300 grid the floors give 320x240. Either
    // way it is centred on the grid's centre in the parent's coordinates.
    const int w = qMax(320, g.width() / 2);
    const int h = qMax(240, g.height() * 3 / 4);
    setGeometry(g.center().x() - w / 2, g.center().y() - h / 2, w, h);
}

} // namespace lumba::terminal

#include "moc_KioskCardWindow.cpp"
