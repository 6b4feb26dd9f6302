#pragma once

#include <QPixmap>
#include <QString>

namespace lumba {

class AppContext;

// A picture of the store kept as JPEG bytes in CY_config (SoftLogoImg,
// SoftCoverImg). Null when the field is empty; *decoded is false when the
// bytes are there but cannot be read as a picture.
QPixmap storePicture(AppContext &ctx, const QString &column, bool *decoded = nullptr);

} // namespace lumba
