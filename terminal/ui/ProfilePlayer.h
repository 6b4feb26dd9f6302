#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace lumba::terminal {

// The video player of the technician profile: it opens a file by path,
// shows it on a panel and plays it at once; the buttons play, pause and
// resume, stop, step a tenth of the clip back or forward and go to the
// start or the end. A file that cannot be played calls `failed`.
class ProfilePlayer
{
public:
    virtual ~ProfilePlayer() = default;

    virtual void open(const QString &file, QWidget *panel) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    virtual void stop() = 0;
    // direction -1 back, +1 forward, by a tenth of the clip.
    virtual void step(int direction) = 0;
    virtual void toStart() = 0;
    virtual void toEnd() = 0;
    // Closes the file and lets go of the device.
    virtual void close() = 0;

    std::function<void()> failed;
};

// The player on Qt Multimedia. It lives in the media module (plugins/media), which
// the kiosk loads when the first profile is opened, not at its start; the
// module exports the function that makes one (a new player the caller
// owns). Without the module the player reports every file as failed.
using MakeProfilePlayer = ProfilePlayer *();
inline constexpr char kMakeProfilePlayer[] = "lumba_media_profile_player";
std::unique_ptr<ProfilePlayer> makeMultimediaPlayer();

} // namespace lumba::terminal
