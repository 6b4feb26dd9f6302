#pragma once

#include "announcer/AnnouncerVoice.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QThread>
#include <deque>
#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;

namespace lumba::announcer {

// Sound samples with their format, as a WAV file holds them.
struct PcmSound
{
    QAudioFormat format;
    QByteArray samples;
};
// Reads a PCM WAV file (8, 16 or 32 bits, any rate and channels); empty
// when the file cannot be read or holds another encoding.
std::optional<PcmSound> readWavFile(const QString &path);

// The sound output reports that it has run dry when it has taken the last
// bytes into its own buffer, not when they have been heard; it is then
// stopped for the next sound and drops what it still holds. The output is
// asked for a buffer of kOutputBufferUs, and every sound is handed over
// with a silent tail longer than that: what is dropped is silence, every
// sample of the call is heard.
constexpr qint64 kOutputBufferUs = 200000;
constexpr qint64 kSilentTailUs = 500000;
// The sound's samples followed by tailUs microseconds of silence in its format.
QByteArray withSilentTail(const PcmSound &pcm, qint64 tailUs = kSilentTailUs);

// The announcer's voice on this PC: texts are rendered by espeak-ng's
// Mandarin voice on a worker thread, files are read here, and both are
// heard in the order they were asked for through Qt Multimedia on the
// desktop's sound server.
class SystemVoice final : public QObject, public AnnouncerVoice
{
    Q_OBJECT
public:
    explicit SystemVoice(QObject *parent = nullptr);
    ~SystemVoice() override;

    void speak(const QString &text) override;
    void play(const QString &file) override;
    void delay(int ms) override;
    QString soundProblem() const override;

private:
    struct Sound
    {
        quint64 id = 0;
        bool ready = false;
        PcmSound pcm;
    };
    void requireOutput();
    quint64 enqueue(Sound sound);
    void rendered(quint64 id, QByteArray samples);
    void pump();
    void finishCurrent();

    QThread m_thread;
    QObject *m_worker = nullptr;
    std::deque<Sound> m_queue;
    quint64 m_nextId = 1;
    quint64 m_finished = 0;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    // The last failure of the speech engine or of the output, as the
    // window says it; cleared when a sound goes out again.
    QString m_speechProblem, m_outputProblem;
};

// The line the window shows when nothing can be heard: that no sound can
// be played, and why, in one short line.
inline const QString kNoSoundOutput = QStringLiteral("无法播放语音:本机没有声卡或声音服务");
inline const QString kNoSpeechEngine = QStringLiteral("无法朗读语音:语音合成没能启动");
inline const QString kOutputNotResponding = QStringLiteral("无法播放语音:声音设备没有响应");

} // namespace lumba::announcer
