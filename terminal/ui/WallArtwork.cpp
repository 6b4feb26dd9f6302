/*
 * Draws the photo wall's tile pictures in code rather than loading them. lookOf gives each tile
 * kind a pair of gradient colours and an optional caption word. wallArtwork paints a rounded
 * gradient card on a transparent pixmap, with a dashed outline only for the empty tile. On every
 * other kind it adds the figure from drawFigure, bright for NoPhoto and faint otherwise, and a
 * darkened band with the kind's word where there is one.
 */
#include "terminal/ui/WallArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lumba::terminal {

namespace {

struct Look
{
    QColor top;
    QColor bottom;
    QString word;
};

Look lookOf(TileKind kind)
{
    switch (kind) {
    case TileKind::Busy:
        return {QColor(0xf3, 0x9c, 0x3d), QColor(0xd9, 0x6a, 0x12), QStringLiteral("上钟中")};
    case TileKind::Reserved:
        return {QColor(0x6f, 0x8f, 0xd8), QColor(0x3d, 0x5b, 0xb0), QStringLiteral("已预约")};
    case TileKind::Away:
        return {QColor(0xb8, 0xbe, 0xc6), QColor(0x8a, 0x92, 0x9c), QStringLiteral("休息")};
    case TileKind::Empty:
        return {QColor(0xf4, 0xf6, 0xf8), QColor(0xe6, 0xea, 0xee), QString()};
    // Any kind not named above, NoPhoto among them, gets the pale blue card and no word.
    default:
        return {QColor(0xd9, 0xe6, 0xf2), QColor(0xb4, 0xc9, 0xde), QString()};
    }
}

// A head and shoulders in outline: nobody in particular.
void drawFigure(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The figure scales with the shorter side, so a tall or wide tile keeps the head round; the
    // head's centre sits 40% of the way down.
    const double unit = qMin(r.width(), r.height());
    const QPointF c(r.center().x(), r.top() + r.height() * 0.40);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, unit * 0.17, unit * 0.19);
    QPainterPath body;
    const double w = unit * 0.36;
    const double top = c.y() + unit * 0.24;
    body.moveTo(c.x() - w, r.bottom());
    // Both control points lie level with the top of the shoulders, so the curve rises from the two
    // bottom corners into a rounded shoulder line.
    body.cubicTo(c.x() - w, top, c.x() + w, top, c.x() + w, r.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

} // namespace

QPixmap wallArtwork(TileKind kind, const QSize &size)
{
    // Kept at least 8 by 8 so the inset rectangle and its 8-pixel corners never go negative: a 0
    // by 0 request gives an 8 by 8 pixmap and a 6 by 6 card.
    QPixmap pm(size.expandedTo(QSize(8, 8)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the empty tile's 2-pixel dashed pen inside the pixmap.
    const QRectF r = QRectF(pm.rect()).adjusted(1, 1, -1, -1);
    const Look look = lookOf(kind);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, look.top);
    g.setColorAt(1, look.bottom);
    p.setBrush(g);
    if (kind == TileKind::Empty)
        p.setPen(QPen(QColor(0xc0, 0xc8, 0xd0), 2, Qt::DashLine));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, 8, 8);
    if (kind == TileKind::Empty)
        return pm;
    // The figure's box is 10% in from each side and 8% down from the top, and it runs to the
    // card's bottom edge.
    drawFigure(p, r.adjusted(r.width() * 0.1, r.height() * 0.08, -r.width() * 0.1, 0),
               kind == TileKind::NoPhoto ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 90));
    if (!look.word.isEmpty()) {
        QFont f = p.font();
        f.setBold(true);
        // A 120 by 160 tile gives a card of 118 by 158, and min(28.1, 35.1) gives a 28-pixel word;
        // tiny tiles never go below 10.
        f.setPixelSize(qMax(10, int(qMin(r.width() / 4.2, r.height() / 4.5))));
        p.setFont(f);
        // The band runs from 58% to 88% of the card's height.
        const QRectF band(r.left(), r.top() + r.height() * 0.58, r.width(), r.height() * 0.30);
        p.setBrush(QColor(0, 0, 0, 70));
        p.setPen(Qt::NoPen);
        p.drawRect(band);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, look.word);
    }
    return pm;
}

} // namespace lumba::terminal
