#pragma once

#include <QColor>
#include <QPixmap>

namespace lumba::frontdesk {

// The twelve pictures of the room map, drawn in code at any size:
//  0 a due reservation, or a free place of a room type of no known category
//  1 a place whose provisional bill is printed
//  2/3 foot bath free/open (3 also an open place of no known category)
//  4/5 beauty and spa free/open, 6/7 hair free/open,
//  8/9 hand tag free/open, 10/11 places (booths, fields) free/open.
QPixmap mapIcon(int index, int size, qreal devicePixelRatio = 1.0);

// The tile colours of a place by its icon: background and border.
struct MapTileColours
{
    QColor background;
    QColor border;
    QColor text;
};
MapTileColours mapTileColours(int iconIndex);

} // namespace lumba::frontdesk
