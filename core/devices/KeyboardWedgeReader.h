#pragma once

#include "core/devices/CardDevices.h"

#include <QString>
#include <functional>
#include <optional>

namespace lumba {

// What a keyboard-wedge swiper typed, up to its Enter; empty optional when
// the operator gave up. The program asks with a small dialog
// (SwipeCardDialog); tests answer from a script.
using SwipeSource = std::function<std::optional<QString>()>;

// The track asked for out of what a swiper typed. Swipers that send
// sentinels mark track 1 as "%...?" and tracks 2 and 3 as ";...?" (track 3
// also "+...?"); a swiper set to send bare data types one track without
// them, which is then the track asked for. Tracks 4 and 5 have no
// sentinels of their own and take the whole text. Empty optional when the
// swipe does not hold the track.
std::optional<QString> magTrackFromSwipe(const QString &typed, int track);

// The common magnetic swiper that sits on the keyboard and types the
// card's track followed by Enter. It has no port to open and cannot write.
class KeyboardWedgeMagStripe : public MagStripeDevice
{
public:
    explicit KeyboardWedgeMagStripe(SwipeSource source) : m_source(std::move(source)) {}
    bool initCom(const QString &) override { return true; }
    void closeCom() override {}
    bool readCard(int track, QByteArray *data) override;
    bool writeCard(const QByteArray &, int) override { return false; }

private:
    SwipeSource m_source;
};

} // namespace lumba
