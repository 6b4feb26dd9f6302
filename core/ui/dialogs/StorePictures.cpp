/*
 * Reads a picture stored as bytes in a column of the system-config query and decodes it. decoded
 * turns false only when bytes exist but cannot be decoded. A missing data module or an empty
 * column gives a null pixmap with decoded still true.
 */
#include "core/ui/dialogs/StorePictures.h"
#include "core/DataModules.h"

namespace lumba {

QPixmap storePicture(AppContext &ctx, const QString &column, bool *decoded)
{
    if (decoded)
        *decoded = true;
    if (!ctx.CY_Dm)
        return {};
    const QVariant v = ctx.CY_Dm->qrySys_config.value(column);
    const QByteArray bytes = v.toByteArray();
    // A null value and an empty byte array are both treated as no picture.
    if (v.isNull() || bytes.isEmpty())
        return {};
    QPixmap pm;
    if (!pm.loadFromData(bytes)) {
        if (decoded)
            *decoded = false;
        return {};
    }
    return pm;
}

} // namespace lumba
