/*
 * Turns the text a keyboard-wedge swiper typed into the bytes of one track: readCard asks the
 * swipe source once per read and passes the answer through magTrackFromSwipe.
 */
#include "core/devices/KeyboardWedgeReader.h"

#include <QRegularExpression>

namespace lumba {

std::optional<QString> magTrackFromSwipe(const QString &typed, int track)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (track > 3)
        return text;
    const bool sentinels = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char(';'))
                           || text.contains(QLatin1Char('+'));
    if (!sentinels)
        return text;

    // A sentinel, then data up to "?". Only the first field of each kind is kept, and a second ";"
    // field fills track 3, so "%AB?;12?;34?" gives AB, 12 and 34.
    static const QRegularExpression field(QStringLiteral("([%;+])([^%;+?]*)\\?"));
    QString track1, track2, track3;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QChar start = m.captured(1).at(0);
        const QString data = m.captured(2);
        if (start == QLatin1Char('%') && track1.isNull())
            track1 = data;
        else if (start == QLatin1Char(';') && track2.isNull())
            track2 = data;
        else if (start != QLatin1Char('%') && track3.isNull())
            track3 = data;
    }
    // Tracks 2 and 3 pick their own fields; 1, and any number below 1, picks track 1.
    const QString &found = track == 2 ? track2 : track == 3 ? track3 : track1;
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

bool KeyboardWedgeMagStripe::readCard(int track, QByteArray *data)
{
    if (!m_source)
        return false;
    const std::optional<QString> typed = m_source();
    if (!typed)
        return false;
    const std::optional<QString> value = magTrackFromSwipe(*typed, track);
    if (!value)
        return false;
    *data = value->toUtf8();
    return true;
}

} // namespace lumba
