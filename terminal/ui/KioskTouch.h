#pragma once

#include <QPushButton>

namespace lumba::terminal {

// A finger-sized button of the kiosk's pages: its caption is centred and
// wraps onto further lines instead of being cut, or it shows an arrow
// drawn to its size. It never stays pressed after a touch.
class KioskButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Face { Caption, ArrowLeft, ArrowRight, ArrowUp, ArrowDown };

    explicit KioskButton(QWidget *parent = nullptr);

    void setFace(Face face);
    Face face() const { return m_face; }
    // The hint of the button (a key the page keeps with it).
    void setHint(const QString &hint) { m_hint = hint; }
    const QString &hint() const { return m_hint; }

    // The font the caption is drawn in: the button's, made smaller until
    // the wrapped caption fits (never below 11 pixels).
    QFont captionFont() const;
    QRect captionRect() const { return rect().adjusted(6, 4, -6, -4); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Face m_face = Face::Caption;
    QString m_hint;
};

// The pixel size of the pages' text for a page of that height: readable
// from a step away on a 768-line kiosk and on a 1080-line one.
int kioskFontPixels(int pageHeight);

// The style of the kiosk's pages: buttons in the main window's colours,
// frames with a bold title.
QString kioskPageStyleSheet();

} // namespace lumba::terminal
