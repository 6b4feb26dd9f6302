#include "core/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lumba {

namespace {

// The frame around the window's client area: as the window manager drew
// it, or a usual title bar and border before it has.
QMargins frameOf(const QWidget *w)
{
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    const QMargins drawn(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    if (w->testAttribute(Qt::WA_WState_Created) && (drawn.top() > 0 || drawn.left() > 0))
        return drawn;
    return {4, 32, 4, 4};
}

// The free area of the window's screen; empty when there is no screen.
QRect freeAreaOf(const QWidget *w)
{
    const QScreen *s = w->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Puts the window's client area at the point. Moving a window places its
// frame by the margins the platform knows, and a window manager reports
// them only after the window is mapped: before that a move by the frame
// Qt does not know yet would push the title bar off the screen. The client
// area is placed directly instead.
void placeClientArea(QWidget *w, const QPoint &topLeft)
{
    w->setGeometry(QRect(topLeft, w->size()));
}

} // namespace

void fitIntoScreen(QWidget *w)
{
    // A borderless window (a program's frame, a kiosk page) is sized on
    // purpose and has no title bar to lose.
    if (!w || !w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        || (w->windowFlags() & Qt::FramelessWindowHint))
        return;
    const QRect free = freeAreaOf(w);
    if (free.isEmpty())
        return;
    const QMargins frame = frameOf(w);
    const QSize room(free.width() - frame.left() - frame.right(), free.height() - frame.top() - frame.bottom());
    if (room.width() <= 0 || room.height() <= 0)
        return;
    if (w->minimumWidth() > room.width())
        w->setMinimumWidth(room.width());
    if (w->minimumHeight() > room.height())
        w->setMinimumHeight(room.height());
    const QSize size = w->size().boundedTo(room);
    // The client area's top left, so that the frame lies inside the free area.
    const QPoint client = w->geometry().topLeft();
    const int x = std::clamp(client.x(), free.left() + frame.left(), free.right() - frame.right() - size.width() + 1);
    const int y = std::clamp(client.y(), free.top() + frame.top(), free.bottom() - frame.bottom() - size.height() + 1);
    // Placed by its client area, not by its frame: before the window manager
    // has framed the window a frame position is taken for the client's, and a
    // later resize (a layout settling) puts the client where the frame was
    // meant to be, with the title bar above the screen.
    if (QPoint(x, y) != client || size != w->size())
        w->setGeometry(QRect(QPoint(x, y), size));
}

namespace {

// A small window at the right edge of the free area, at its top or bottom.
void placeAtRightEdge(QWidget *w, bool top)
{
    if (!w)
        return;
    const QRect free = freeAreaOf(w);
    if (free.isEmpty())
        return;
    const QMargins frame = frameOf(w);
    const QSize size = w->size();
    const int y = top ? free.top() + frame.top() : free.bottom() - frame.bottom() - size.height() + 1;
    placeClientArea(w, QPoint(free.right() - frame.right() - size.width() + 1, y));
    fitIntoScreen(w);
}

} // namespace

void placeInScreenCorner(QWidget *w)
{
    placeAtRightEdge(w, false);
}

void placeInScreenTopRight(QWidget *w)
{
    placeAtRightEdge(w, true);
}

} // namespace lumba
