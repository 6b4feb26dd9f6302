/*
 * Lays out the places as a grid of equal tiles in index order, left to right and top to bottom,
 * and paints them. The column count and tile width follow the widget's width, and tileRect(),
 * indexAt() and heightForWidth() share the same arithmetic, so hit-testing, painting and the
 * minimum height agree. The selection is one index, m_current, moved by mouse or arrow keys.
 * Clicks and key moves emit itemClicked, and double clicks emit itemDoubleClicked.
 */
#include "frontdesk/ui/RoomMapView.h"

#include "frontdesk/ui/MapIcons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lumba::frontdesk {

namespace {

constexpr int kTileWidth = 124; // the narrowest tile; tiles widen to fill a row
constexpr int kTileHeight = 112;
constexpr int kGap = 8;
constexpr int kIconSize = 48;

} // namespace

TRoomMapView::TRoomMapView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Lv"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TRoomMapView::setPlaces(QList<MapPlace> places)
{
    // The height depends only on the number of places, so the layout is asked again only when that
    // number changes.
    const bool sameCount = places.size() == m_places.size();
    m_places = std::move(places);
    m_current = -1;
    if (!sameCount)
        updateGeometry();
    update();
}

void TRoomMapView::setCurrentIndex(int index)
{
    const int next = (index >= 0 && index < m_places.size()) ? index : -1;
    if (next == m_current)
        return;
    // The 3-pixel margin covers the selected tile's thick border, so both the old and the new tile
    // are repainted whole.
    if (m_current >= 0)
        update(tileRect(m_current).adjusted(-3, -3, 3, 3));
    m_current = next;
    if (m_current >= 0)
        update(tileRect(m_current).adjusted(-3, -3, 3, 3));
}

QString TRoomMapView::currentData() const
{
    return m_current >= 0 ? m_places.at(m_current).dataString() : QString();
}

int TRoomMapView::columnsFor(int width) const
{
    // Each column needs a tile plus a gap after the leading gap: width 800 gives (800 − 8) / 132 =
    // 6 columns, and any width gives at least one.
    return qMax(1, (width - kGap) / (kTileWidth + kGap));
}

int TRoomMapView::tileWidth() const
{
    const int cols = columnsFor(width());
    // Spare width is shared out: width 900 gives 6 columns of (892 / 6) − 8 = 140 pixels, and
    // tiles never fall below 124.
    return qMax(kTileWidth, (width() - kGap) / cols - kGap);
}

QRect TRoomMapView::tileRect(int index) const
{
    if (index < 0 || index >= m_places.size())
        return {};
    const int cols = columnsFor(width());
    const int w = tileWidth();
    // Index 7 in 6 columns of width 140 sits in row 1, column 1: x = 8 + 148 = 156, y = 8 + 120 =
    // 128.
    return QRect(kGap + (index % cols) * (w + kGap), kGap + (index / cols) * (kTileHeight + kGap), w, kTileHeight);
}

int TRoomMapView::indexAt(const QPoint &pos) const
{
    if (pos.x() < kGap || pos.y() < kGap)
        return -1;
    const int cols = columnsFor(width());
    const int col = (pos.x() - kGap) / (tileWidth() + kGap);
    const int row = (pos.y() - kGap) / (kTileHeight + kGap);
    if (col >= cols)
        return -1;
    const int index = row * cols + col;
    // A point in a gap gives a tile that does not contain it, and a slot past the last place gives
    // an empty rect, so both answer -1.
    return tileRect(index).contains(pos) ? index : -1;
}

int TRoomMapView::heightForWidth(int width) const
{
    const int cols = columnsFor(width);
    // Rows round up: 13 places in 6 columns need 3 rows, and no places leave only the top gap.
    const int rows = (int(m_places.size()) + cols - 1) / cols;
    return kGap + rows * (kTileHeight + kGap);
}

QSize TRoomMapView::sizeHint() const
{
    const int w = 6 * (kTileWidth + kGap) + kGap;
    return {w, heightForWidth(w)};
}

void TRoomMapView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    setMinimumHeight(heightForWidth(width()));
}

const QPixmap &TRoomMapView::icon(int index)
{
    if (m_icons.isEmpty()) {
        for (int i = 0; i < kMapIconCount; ++i)
            m_icons.append(mapIcon(i, kIconSize, devicePixelRatioF()));
    }
    // The icons are drawn once on first use; an index outside the icon table is clamped to the
    // first or last icon.
    return m_icons.at(qBound(0, index, kMapIconCount - 1));
}

QString TRoomMapView::tileCaption(const MapPlace &place, const QFontMetrics &metrics, int width)
{
    // A long name gives way; the bed count always shows whole.
    if (place.name.isEmpty() && place.bedCount.isEmpty())
        return metrics.elidedText(place.caption, Qt::ElideRight, width);
    // Example: in 116 pixels with a bed count 30 pixels wide, the name is elided to 86 pixels.
    const int room = width - metrics.horizontalAdvance(place.bedCount);
    return metrics.elidedText(place.name, Qt::ElideRight, qMax(0, room)) + place.bedCount;
}

QFont TRoomMapView::captionFont() const
{
    QFont f = font();
    f.setPointSizeF(font().pointSizeF() * 1.15);
    f.setBold(true);
    return f;
}

int TRoomMapView::captionWidth() const
{
    return tileWidth() - 8;
}

void TRoomMapView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // The widget is marked opaque, so each dirty rectangle is filled before tiles are drawn over
    // it; tiles outside it are skipped.
    p.fillRect(e->rect(), QColor(0xf8, 0xf9, 0xfa));
    p.setRenderHint(QPainter::Antialiasing);
    const QFont captionFont = this->captionFont();
    QFont timeFont = font();
    const QFontMetrics captionMetrics(captionFont);
    for (int i = 0; i < m_places.size(); ++i) {
        const QRect r = tileRect(i);
        if (!r.intersects(e->rect()))
            continue;
        const MapPlace &place = m_places.at(i);
        const MapTileColours colours = mapTileColours(place.imageIndex);
        const bool selected = i == m_current;
        p.setPen(QPen(selected ? QColor(0x21, 0x25, 0x29) : colours.border, selected ? 4 : 2));
        p.setBrush(colours.background);
        p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
        p.drawPixmap(r.left() + (r.width() - kIconSize) / 2, r.top() + 8, icon(place.imageIndex));
        p.setPen(colours.text);
        p.setFont(captionFont);
        const QRect captionRect(r.left() + 4, r.top() + 8 + kIconSize + 4, r.width() - 8, captionMetrics.height());
        p.drawText(captionRect, Qt::AlignHCenter | Qt::AlignVCenter, tileCaption(place, captionMetrics, captionRect.width()));
        if (!place.secondLine.isEmpty()) {
            p.setFont(timeFont);
            const QRect timeRect(r.left() + 4, captionRect.bottom() + 2, r.width() - 8, r.bottom() - captionRect.bottom() - 4);
            p.drawText(timeRect, Qt::AlignHCenter | Qt::AlignTop, place.secondLine);
        }
    }
}

void TRoomMapView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    const int index = indexAt(e->position().toPoint());
    setCurrentIndex(index);
    // Any button moves the selection, to -1 on empty space, but only the left button emits
    // itemClicked, which can then carry -1.
    if (e->button() == Qt::LeftButton)
        emit itemClicked(index);
}

void TRoomMapView::mouseDoubleClickEvent(QMouseEvent *e)
{
    const int index = indexAt(e->position().toPoint());
    if (index >= 0 && e->button() == Qt::LeftButton) {
        setCurrentIndex(index);
        emit itemDoubleClicked(index);
    }
}

void TRoomMapView::keyPressEvent(QKeyEvent *e)
{
    if (m_places.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    const int cols = columnsFor(width());
    int next = m_current;
    switch (e->key()) {
    case Qt::Key_Left:
        next = m_current - 1;
        break;
    case Qt::Key_Right:
        next = m_current + 1;
        break;
    case Qt::Key_Up:
        next = m_current - cols;
        break;
    case Qt::Key_Down:
        // With nothing selected, Down and Right start at the first place, while Left and Up fall
        // outside and are ignored. Left and Right follow the index order, so they wrap between
        // rows.
        next = m_current < 0 ? 0 : m_current + cols;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // Moves past either end change nothing and emit nothing.
    if (next < 0 || next >= m_places.size())
        return;
    setCurrentIndex(next);
    emit itemClicked(next);
}

} // namespace lumba::frontdesk

#include "moc_RoomMapView.cpp"
