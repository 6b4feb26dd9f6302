/*
 * Paints the badges and picks the tile colours of the map's places from one icon index. The index
 * gives a tone, which sets the badge colour, whether the pictogram is filled and the tile colours.
 * The index also picks one of seven pictograms, drawn with white strokes on a 100 by 100 square
 * that mapIcon scales to the requested size.
 */
#include "frontdesk/ui/MapIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace lumba::frontdesk {

namespace {

enum class Tone { Free, Open, Printed, Reserved };

// Index 0 is Reserved and 1 is Printed. From 2 on, even indices are Free and odd ones Open, so 2
// and 3 share a pictogram but differ in tone. A negative odd index leaves a remainder of -1 and so
// falls to Open.
Tone toneOf(int index)
{
    if (index == 0)
        return Tone::Reserved;
    if (index == 1)
        return Tone::Printed;
    return index % 2 == 0 ? Tone::Free : Tone::Open;
}

QColor badgeColour(Tone tone)
{
    switch (tone) {
    case Tone::Free:
        return QColor(0x2f, 0x9e, 0x44);
    case Tone::Open:
        return QColor(0xe8, 0x59, 0x0c);
    case Tone::Printed:
        return QColor(0x70, 0x48, 0xe8);
    case Tone::Reserved:
        return QColor(0x1c, 0x7e, 0xd6);
    }
    return Qt::gray;
}

// The pictograms, drawn in white on a 100 by 100 square.
void drawClock(QPainter &p)
{
    p.drawEllipse(QPointF(50, 50), 28, 28);
    p.drawLine(QPointF(50, 50), QPointF(50, 31));
    p.drawLine(QPointF(50, 50), QPointF(64, 58));
}

void drawReceipt(QPainter &p)
{
    QPainterPath path;
    path.moveTo(30, 22);
    path.lineTo(70, 22);
    path.lineTo(70, 78);
    // Four teeth run along the bottom edge: from (70,78) the path zigzags through (65,72), (60,78)
    // and so on down to (30,78), and closeSubpath joins it back to (30,22).
    for (int i = 0; i < 4; ++i) {
        path.lineTo(65 - i * 10, 72);
        path.lineTo(60 - i * 10, 78);
    }
    path.closeSubpath();
    p.drawPath(path);
    for (int y : {36, 48, 60})
        p.drawLine(QPointF(38, y), QPointF(62, y));
}

void drawBasin(QPainter &p)
{
    QPainterPath tub;
    tub.moveTo(24, 50);
    tub.lineTo(76, 50);
    tub.lineTo(70, 74);
    tub.quadTo(50, 80, 30, 74);
    tub.closeSubpath();
    p.drawPath(tub);
    // Rising steam.
    for (int x : {38, 50, 62}) {
        QPainterPath s;
        s.moveTo(x, 42);
        s.cubicTo(x - 5, 36, x + 5, 30, x, 22);
        p.drawPath(s);
    }
}

void drawFlower(QPainter &p)
{
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(50, 52);
        // The five petals are 72 degrees apart; save and restore undo each translation and
        // rotation, so every petal starts from the unrotated square.
        p.rotate(i * 72);
        p.drawEllipse(QPointF(0, -15), 8, 14);
        p.restore();
    }
    p.drawEllipse(QPointF(50, 52), 6, 6);
}

void drawScissors(QPainter &p)
{
    p.drawEllipse(QPointF(36, 68), 9, 9);
    p.drawEllipse(QPointF(64, 68), 9, 9);
    p.drawLine(QPointF(42, 61), QPointF(66, 24));
    p.drawLine(QPointF(58, 61), QPointF(34, 24));
}

void drawTag(QPainter &p)
{
    QPainterPath tag;
    tag.moveTo(38, 30);
    tag.lineTo(62, 30);
    tag.lineTo(70, 40);
    tag.lineTo(70, 76);
    tag.lineTo(30, 76);
    tag.lineTo(30, 40);
    tag.closeSubpath();
    p.drawPath(tag);
    p.drawEllipse(QPointF(50, 42), 5, 5);
    p.drawLine(QPointF(50, 37), QPointF(50, 20));
    p.drawLine(QPointF(40, 58), QPointF(60, 58));
    p.drawLine(QPointF(40, 66), QPointF(60, 66));
}

void drawSeat(QPainter &p)
{
    p.drawRoundedRect(QRectF(34, 24, 32, 30), 5, 5);
    p.drawRoundedRect(QRectF(26, 50, 48, 14), 4, 4);
    p.drawLine(QPointF(32, 64), QPointF(32, 78));
    p.drawLine(QPointF(68, 64), QPointF(68, 78));
}

void drawPictogram(QPainter &p, int index)
{
    switch (index) {
    case 0:
        drawClock(p);
        break;
    case 1:
        drawReceipt(p);
        break;
    case 2:
    case 3:
        drawBasin(p);
        break;
    case 4:
    case 5:
        drawFlower(p);
        break;
    case 6:
    case 7:
        drawScissors(p);
        break;
    case 8:
    case 9:
        drawTag(p);
        break;
    // Every index from 10 up, and any negative index, shows the seat.
    default:
        drawSeat(p);
        break;
    }
}

} // namespace

QPixmap mapIcon(int index, int size, qreal devicePixelRatio)
{
    // The pixmap holds size times the ratio in device pixels, and with the ratio set it still
    // draws as size logical pixels: size 48 at ratio 2 gives a 96 by 96 pixmap.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size/100 maps the 100 square onto the icon: at size 48 the 48-radius badge spans
    // about 46 pixels and the 6-wide pen draws about 2.9.
    p.scale(size / 100.0, size / 100.0);
    const Tone tone = toneOf(index);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeColour(tone));
    p.drawEllipse(QPointF(50, 50), 48, 48);
    // An occupied place shows a filled pictogram, a free one its outline.
    QPen pen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(tone == Tone::Free || tone == Tone::Reserved ? QBrush(Qt::NoBrush) : QBrush(QColor(255, 255, 255, 90)));
    drawPictogram(p, index);
    return pm;
}

MapTileColours mapTileColours(int iconIndex)
{
    // The second colour of each tone is its badge colour; the third is the same for every tone.
    switch (toneOf(iconIndex)) {
    case Tone::Free:
        return {QColor(0xeb, 0xfb, 0xee), QColor(0x2f, 0x9e, 0x44), QColor(0x21, 0x25, 0x29)};
    case Tone::Open:
        return {QColor(0xff, 0xe8, 0xcc), QColor(0xe8, 0x59, 0x0c), QColor(0x21, 0x25, 0x29)};
    case Tone::Printed:
        return {QColor(0xe5, 0xdb, 0xff), QColor(0x70, 0x48, 0xe8), QColor(0x21, 0x25, 0x29)};
    case Tone::Reserved:
        return {QColor(0xd0, 0xeb, 0xff), QColor(0x1c, 0x7e, 0xd6), QColor(0x21, 0x25, 0x29)};
    }
    return {};
}

} // namespace lumba::frontdesk
