/*
 * Draws the kiosk's touch buttons and sizes and styles the pages' text. KioskButton lets the style
 * draw only the frame, with text and icon cleared. It then paints either the caption, in a font
 * that captionFont shrinks until it fits captionRect, or a filled triangle in the button-text
 * colour. kioskFontPixels scales text to the page height, and kioskPageStyleSheet colours buttons
 * and group boxes, naming KioskButton by its namespaced class.
 */
#include "terminal/ui/KioskTouch.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace lumba::terminal {

KioskButton::KioskButton(QWidget *parent) : QPushButton(parent)
{
    // With no focus, a touch leaves the focus where it was, for example in a card edit. Without
    // auto-default, the button never becomes a dialog's default for Enter.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void KioskButton::setFace(Face face)
{
    // Setting the same face again triggers no repaint.
    if (m_face == face)
        return;
    m_face = face;
    update();
}

QSize KioskButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width fits five wide CJK characters. The height is two text lines plus 12 pixels, never
    // under 48.
    return QSize(fm.horizontalAdvance(QStringLiteral("中")) * 5, qMax(48, fm.height() * 2 + 12));
}

QSize KioskButton::minimumSizeHint() const
{
    return QSize(48, 48);
}

QFont KioskButton::captionFont() const
{
    QFont f = font();
    const QRect area = captionRect();
    // A font set in points has no pixel size (it reports -1), so the line height serves as the
    // starting size.
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
    // The font shrinks one pixel per try; from 20 pixels it takes at most nine tries. It stops at
    // 11, which is used untested even if the caption still overflows.
    while (px > 11) {
        const QRect need = QFontMetrics(f).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text());
        if (need.height() <= area.height() && need.width() <= area.width())
            break;
        f.setPixelSize(--px);
    }
    return f;
}

void KioskButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws only the background and frame; the caption is drawn afterwards with its own
    // fitted font and word wrap.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QColor ink = opt.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QRect area = captionRect();
    if (m_face == Face::Caption) {
        p.setPen(ink);
        p.setFont(captionFont());
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
        return;
    }
    // An arrow as large as the button allows, drawn, so that no font is needed.
    const int side = qMax(8, qMin(area.width(), area.height()) * 6 / 10);
    const QPointF c = QRectF(area).center();
    const double h = side / 2.0;
    QPainterPath arrow;
    switch (m_face) {
    case Face::ArrowLeft:
        arrow.moveTo(c.x() - h, c.y());
        arrow.lineTo(c.x() + h, c.y() - h);
        arrow.lineTo(c.x() + h, c.y() + h);
        break;
    case Face::ArrowRight:
        arrow.moveTo(c.x() + h, c.y());
        arrow.lineTo(c.x() - h, c.y() - h);
        arrow.lineTo(c.x() - h, c.y() + h);
        break;
    case Face::ArrowUp:
        arrow.moveTo(c.x(), c.y() - h);
        arrow.lineTo(c.x() - h, c.y() + h);
        arrow.lineTo(c.x() + h, c.y() + h);
        break;
    // The default case draws ArrowDown, since Caption has already returned.
    default:
        arrow.moveTo(c.x(), c.y() + h);
        arrow.lineTo(c.x() - h, c.y() - h);
        arrow.lineTo(c.x() + h, c.y() - h);
        break;
    }
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(arrow, ink);
}

int kioskFontPixels(int pageHeight)
{
    // A 768-line page gives 20 pixels and a 1080-line page 28. Pages under 570 lines get 15, and
    // those from 1140 lines up get 30.
    return qBound(15, pageHeight / 38, 30);
}

QString kioskPageStyleSheet()
{
    // Qt style sheets write a namespaced class with "--" in place of "::", so these rules reach
    // KioskButton only.
    return QStringLiteral(
        "lumba--terminal--KioskButton { color: white; background: #2d5a85; border: 2px solid #5d8ab5;"
        " border-radius: 8px; }"
        "lumba--terminal--KioskButton:pressed { background: #f0a030; color: #1f3b57; }"
        "lumba--terminal--KioskButton:disabled { background: #6f879e; color: #d8e0e8; }"
        "QGroupBox { font-weight: bold; border: 2px solid #5d8ab5; border-radius: 6px; margin-top: 1.4em;"
        " background: white; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 10px;"
        " padding: 0 6px; color: #1f3b57; }");
}

} // namespace lumba::terminal

#include "moc_KioskTouch.cpp"
