#pragma once

#include "frontdesk/ConsoleMap.h"

#include <QList>
#include <QPixmap>
#include <QFontMetrics>
#include <QWidget>

namespace lumba::frontdesk {

// The console's room map: one tile per place with its icon, its caption
// and the time of its hand or reservation, coloured by its state. It is
// painted in one pass from the list it holds, so a refresh replaces the
// picture at once without clearing it first. Tiles are large enough to be
// tapped on a touch screen.
class TRoomMapView : public QWidget
{
    Q_OBJECT
public:
    explicit TRoomMapView(QWidget *parent = nullptr);

    // Replaces the places shown; nothing is selected afterwards.
    void setPlaces(QList<MapPlace> places);
    const QList<MapPlace> &places() const { return m_places; }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The selected place's data string (key and state); empty when none.
    QString currentData() const;

    int indexAt(const QPoint &pos) const;
    QRect tileRect(int index) const;

    // The caption a tile shows in the given width: the name, cut short with
    // "…" when it is too long, and the bed count whole after it.
    static QString tileCaption(const MapPlace &place, const QFontMetrics &metrics, int width);
    // The font and the width of the tiles' captions.
    QFont captionFont() const;
    int captionWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void itemClicked(int index);
    void itemDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    int columnsFor(int width) const;
    int tileWidth() const;
    const QPixmap &icon(int index);

    QList<MapPlace> m_places;
    int m_current = -1;
    QList<QPixmap> m_icons;
};

} // namespace lumba::frontdesk
