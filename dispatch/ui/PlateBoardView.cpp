/*
 * Paints a page of plate buttons in one widget, shows the colour legend as buttons, and ties a
 * queue's PlateBoard to its view. QueueBoard loads or pages the board and then hands board.buttons
 * to setButtons, which repaints only on a change. Painting, tool tips and clicks all locate plates
 * through plateRect, which is computed from the current size, so they agree.
 */
#include "dispatch/ui/PlateBoardView.h"
#include "core/DataModules.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/RotationQueue.h"

#include <QCoreApplication>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace lumba::dispatch {

namespace {

constexpr int kRows = kPlatesPerPage / kPlateColumns;
constexpr int kGap = 4;

// Dark text on light plates, white on the strong ones (stopped, reserved).
QColor textColourOn(const QColor &fill)
{
    // Lightness runs from 0 to 255; a fill below 150 counts as dark and gets white text.
    return fill.lightness() < 150 ? QColor(Qt::white) : QColor(20, 20, 20);
}

} // namespace

QColor plateColor(PlateRgb rgb)
{
    // Sets the alpha byte to 0xFF, so every plate colour is opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

PlateBoardView::PlateBoardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("btnDeskGroup"));
    // paintEvent fills the whole rect first, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kPlateColumns * 48, kRows * 36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlateBoardView::setButtons(const std::array<PlateButton, kPlatesPerPage> &buttons)
{
    if (buttons == m_buttons)
        return;
    m_buttons = buttons;
    update();
}

QRect PlateBoardView::plateRect(int n) const
{
    if (n < 1 || n > kPlatesPerPage)
        return {};
    const int row = (n - 1) / kPlateColumns;
    const int col = (n - 1) % kPlateColumns;
    // Each column gets an equal share of the width less one gap, and each plate ends one gap
    // before the next share, so plates sit kGap apart inside a kGap border. With seven columns and
    // width 704, w is 100: column 0 spans x 4 to 99 (the QRect corners are inclusive) and column 1
    // starts at 104.
    const double w = double(width() - kGap) / kPlateColumns;
    const double h = double(height() - kGap) / kRows;
    const int x0 = kGap + int(col * w);
    const int y0 = kGap + int(row * h);
    const int x1 = kGap + int((col + 1) * w) - kGap;
    const int y1 = kGap + int((row + 1) * h) - kGap;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

int PlateBoardView::plateAt(const QPoint &pos) const
{
    for (int n = 1; n <= kPlatesPerPage; ++n)
        if (plateRect(n).contains(pos))
            return n;
    return 0;
}

void PlateBoardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x3A, 0x4A, 0x5C));
    p.setRenderHint(QPainter::Antialiasing);

    // One font for every plate, sized so that the longest caption (five
    // lines) fits its button: plates of one board read alike.
    const QRect cell = plateRect(1);
    int maxLines = 1;
    // Captions break into lines at carriage returns (char 13); the page's tallest caption sets the
    // line count for every plate.
    for (const PlateButton &b : m_buttons)
        maxLines = qMax(maxLines, int(b.caption.count(QChar(13))) + 1);
    QFont f = font();
    f.setBold(true);
    // The largest size whose lines all fit the height, at most a seventh
    // of the width per character row.
    int px = qBound(10, cell.width() / 7, 40);
    // Shrinks one pixel at a time until maxLines rows fit the cell height less 4; if none fits,
    // the font stays at 10 pixels, the last size set. A cell 84 wide starts the search at 12.
    for (; px > 9; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() * maxLines <= cell.height() - 4)
            break;
    }
    p.setFont(f);
    const QFontMetrics fm(f);

    for (int n = 1; n <= kPlatesPerPage; ++n) {
        const PlateButton &b = m_buttons[std::size_t(n - 1)];
        const QRect r = plateRect(n);
        const QColor fill = plateColor(b.colour);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.fillPath(path, fill);
        p.setPen(QPen(fill.darker(150), 1.5));
        p.drawPath(path);
        if (b.caption.isEmpty())
            continue;
        p.setPen(textColourOn(fill));
        const QStringList lines = b.caption.split(QChar(13));
        const int lineH = fm.height();
        // Centres the lines vertically but never nearer than 2 pixels to the top, so a block
        // taller than the plate runs past its foot.
        int y = r.top() + qMax(2, (r.height() - lineH * int(lines.size())) / 2);
        for (const QString &line : lines) {
            const QRect lr(r.left() + 3, y, r.width() - 6, lineH);
            p.drawText(lr, Qt::AlignCenter, fm.elidedText(line, Qt::ElideRight, lr.width()));
            y += lineH;
        }
    }
}

bool PlateBoardView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Every tool-tip event stops here: a plate with a hint shows it, and anything else hides
        // any tip still showing.
        auto *help = static_cast<QHelpEvent *>(event);
        const int n = plateAt(help->pos());
        if (n > 0 && !m_buttons[std::size_t(n - 1)].hint.isEmpty())
            QToolTip::showText(help->globalPos(), m_buttons[std::size_t(n - 1)].hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PlateBoardView::mousePressEvent(QMouseEvent *event)
{
    // Only a press in a gap or on the border emits frameClicked.
    if (plateAt(event->position().toPoint()) == 0)
        emit frameClicked();
    QWidget::mousePressEvent(event);
}

} // namespace lumba::dispatch

#include <QGridLayout>
#include <QPushButton>

namespace lumba::dispatch {

PlateLegendView::PlateLegendView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fcButtonGrp"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    int i = 0;
    for (const PlateLegendEntry &e : plateLegend()) {
        auto *b = new QPushButton(e.caption, this);
        b->setObjectName(e.name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(64, 32);
        const QColor fill = plateColor(e.colour);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                                        " font-weight: bold; padding: 2px 6px; }")
                             .arg(fill.name(), textColourOn(fill).name(), fill.darker(150).name()));
        // Three columns are filled row by row in legend order: the fifth entry (i = 4) goes to row
        // 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
}

} // namespace lumba::dispatch

namespace lumba::dispatch {

void QueueBoard::load(AppContext &ctx, const QString &waiterGroupId, bool blankOnly, const QString &businessDate)
{
    // Reservations fall due before the plates are read, so the board shows them; runQuietly keeps
    // a failure here from stopping the load.
    runQuietly(QStringLiteral("due reservations"), [&] { RotationQueue(ctx.db(), ctx.clock).ApplyDueReservations(); });
    board.setPlates(loadBoardPlates(ctx.db(), waiterGroupId, blankOnly, businessDate));
}

void QueueBoard::paint(int page)
{
    board.PaintBoardPage(page);
    show();
}

void QueueBoard::repaint()
{
    board.repaint();
    show();
}

void QueueBoard::pageDown()
{
    board.pageDown(); // an empty next page clears the buttons
    show();
}

void QueueBoard::pageUp()
{
    board.pageUp();
    show();
}

void QueueBoard::show()
{
    m_view->setButtons(board.buttons);
}

bool boardBusinessDate(TFrmPub_UntLogoForm &form)
{
    bool dateOk = false;
    if (!runScreenAction(form.prompter(), QStringLiteral("操作失败!"), [&] { dateOk = form.GetBusinessDate(); })) {
        // The database failed (the message has been shown): this window
        // goes, the program stays. It closes once it is up, so that the loop
        // of a modal opener sees it go.
        QMetaObject::invokeMethod(&form, [&form] { form.close(); }, Qt::QueuedConnection);
        return false;
    }
    if (dateOk)
        return true;
    // A malformed start of the business day (the warning has been shown):
    // nothing that depends on the business date can go on.
    form.close();
    // exit takes effect once control returns to the event loop; the false return lets the caller
    // stop its opening meanwhile.
    QCoreApplication::exit(1);
    return false;
}

} // namespace lumba::dispatch

#include "moc_PlateBoardView.cpp"
