#include "terminal/ui/ProfilePlayer.h"
#include "core/LoadOnUse.h"

namespace lumba::terminal {

namespace {

// Stands in when the media module is missing: every file fails to play,
// which the profile shows as it shows a broken file.
class UnavailablePlayer final : public ProfilePlayer
{
public:
    void open(const QString &, QWidget *) override
    {
        if (failed)
            failed();
    }
    void play() override {}
    void pause() override {}
    void resume() override {}
    bool isPaused() const override { return false; }
    void stop() override {}
    void step(int) override {}
    void toStart() override {}
    void toEnd() override {}
    void close() override {}
};

} // namespace

std::unique_ptr<ProfilePlayer> makeMultimediaPlayer()
{
    if (auto *make = loadOnUse<MakeProfilePlayer>(kMediaModule, kMakeProfilePlayer))
        return std::unique_ptr<ProfilePlayer>(make());
    return std::make_unique<UnavailablePlayer>();
}

} // namespace lumba::terminal
