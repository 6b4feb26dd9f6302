// The technician profile's video player on Qt Multimedia.
#include "terminal/ui/ProfilePlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLayout>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>
#include <type_traits>

namespace lumba::terminal {

namespace {

// A ProfilePlayer that closes any open media before each open and at destruction, so it keeps at
// most one video widget in the panel; failed, when set, is called for a missing file or a player
// error.
class MultimediaPlayer final : public ProfilePlayer
{
public:
    ~MultimediaPlayer() override { close(); }

    void open(const QString &file, QWidget *panel) override
    {
        close();
        // A missing path or a directory reports failure and leaves no widget behind, because close
        // has already removed the previous one.
        if (!QFileInfo(file).isFile()) {
            if (failed)
                failed();
            return;
        }
        // The widget becomes a child of the panel and is added to the panel's layout only when the
        // panel has one.
        m_video = new QVideoWidget(panel);
        m_video->setObjectName(QStringLiteral("MPlayer"));
        if (panel->layout())
            panel->layout()->addWidget(m_video);
        // The player is parented to the video widget and the audio output to the player, so
        // deleting the widget in close frees all three and the QPointers turn null.
        m_player = new QMediaPlayer(m_video);
        m_audio = new QAudioOutput(m_player);
        m_player->setAudioOutput(m_audio);
        m_player->setVideoOutput(m_video);
        // With the player as context, this handler, which captures this, is disconnected once the
        // player is destroyed.
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player, [this] {
            if (failed)
                failed();
        });
        m_player->setSource(QUrl::fromLocalFile(file));
        m_player->play();
    }
    void play() override
    {
        if (m_player)
            m_player->play();
    }
    void pause() override
    {
        if (m_player)
            m_player->pause();
    }
    void resume() override { play(); }
    // False whenever nothing is open.
    bool isPaused() const override { return m_player && m_player->playbackState() == QMediaPlayer::PausedState; }
    void stop() override
    {
        if (m_player)
            m_player->stop();
    }
    // Each step moves a tenth of the duration per direction unit, clamped to the media: with 60000
    // ms at 55000, a step of 1 lands on 60000 and a step of -1 on 49000.
    void step(int direction) override
    {
        if (!m_player)
            return;
        const qint64 duration = m_player->duration();
        m_player->setPosition(qBound<qint64>(0, m_player->position() + direction * duration / 10, duration));
    }
    void toStart() override
    {
        if (m_player)
            m_player->setPosition(0);
    }
    void toEnd() override
    {
        if (m_player)
            m_player->setPosition(m_player->duration());
    }
    // With nothing open this does nothing, since the null QPointer gives a null pointer and
    // deleting null has no effect.
    void close() override
    {
        if (m_player)
            m_player->stop();
        // The video widget owns the player and its audio output.
        delete m_video.data();
    }

private:
    QPointer<QVideoWidget> m_video;
    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_audio;
};

} // namespace

} // namespace lumba::terminal

extern "C" lumba::terminal::ProfilePlayer *lumba_media_profile_player()
{
    static_assert(std::is_same_v<decltype(lumba_media_profile_player), lumba::terminal::MakeProfilePlayer>);
    return new lumba::terminal::MultimediaPlayer;
}
