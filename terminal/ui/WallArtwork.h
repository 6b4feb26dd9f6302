#pragma once

#include "terminal/PhotoWall.h"

#include <QPixmap>
#include <QSize>

namespace lumba::terminal {

// The photo wall's own pictures, drawn to the tile's size: the placeholder
// of a free technician without photo (a neutral figure, no real person),
// and the busy, reserved, away and empty-tile pictures.
QPixmap wallArtwork(TileKind kind, const QSize &size);

} // namespace lumba::terminal
