/*
 * Plays announcements one after another in the order they were asked for. speak queues a not-ready
 * sound and has the worker thread render the text. play reads a PCM WAV file, queues it ready, and
 * waits until it has been heard. Every sound takes a rising id from enqueue; pump starts the front
 * sound on a fresh QAudioSink once it is ready and no sink is busy, and finishCurrent, reached
 * when that sink runs dry or fails, stores the id in m_finished and pumps again. m_speechProblem
 * and m_outputProblem feed soundProblem.
 */
#include "announcer/ui/SystemVoice.h"
#include "announcer/ui/MandarinSpeech.h"
#include "core/ErrorLog.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

namespace lumba::announcer {

namespace {

// The longest a queued sound may take before the output counts as hung.
constexpr int kHungOutputMs = 120000;

} // namespace

// Walks the RIFF chunks after the 12-byte header. It takes the format from each usable "fmt "
// chunk and returns at the first "data" chunk. A data chunk before any format, a chunk whose size
// runs past the file, a file over 64 MiB or one with no data chunk all give nullopt.
std::optional<PcmSound> readWavFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024)
        return std::nullopt;
    const QByteArray data = f.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return std::nullopt;
    PcmSound out;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= data.size()) {
        const QByteArray id = data.mid(pos, 4);
        // Each chunk header is a 4-byte id followed by the little-endian 32-bit size of its body.
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A declared size larger than the bytes left fails the whole read rather than taking a
        // partial chunk.
        if (qsizetype(size) > data.size() - body)
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            const char *p = data.constData() + body;
            const quint16 encoding = qFromLittleEndian<quint16>(p);
            const quint16 channels = qFromLittleEndian<quint16>(p + 2);
            const quint32 rate = qFromLittleEndian<quint32>(p + 4);
            // The sample width sits at offset 14, after encoding, channels, rate, byte rate and
            // block align; encoding 1 is integer PCM.
            const quint16 bits = qFromLittleEndian<quint16>(p + 14);
            if (encoding != 1 || channels == 0 || rate == 0)
                return std::nullopt;
            out.format.setChannelCount(channels);
            out.format.setSampleRate(int(rate));
            if (bits == 8)
                out.format.setSampleFormat(QAudioFormat::UInt8);
            else if (bits == 16)
                out.format.setSampleFormat(QAudioFormat::Int16);
            else if (bits == 32)
                out.format.setSampleFormat(QAudioFormat::Int32);
            else
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            out.samples = data.mid(body, size);
            return out;
        }
        // Odd-sized bodies are padded to even length: a 5-byte chunk at pos 12 moves pos to 12 + 8
        // + 5 + 1 = 26.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

QByteArray withSilentTail(const PcmSound &pcm, qint64 tailUs)
{
    QByteArray out = pcm.samples;
    // Whole frames of silence: 0x80 for unsigned 8-bit samples, else 0.
    const int frame = qMax(1, pcm.format.bytesPerFrame());
    // A negative tailUs adds nothing. For example, 16-bit stereo at 44100 Hz has 4-byte frames, so
    // 500000 µs gives 88200 bytes.
    const qsizetype tail = (qMax<qint64>(0, pcm.format.bytesForDuration(tailUs)) / frame) * frame;
    const char silence = pcm.format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
    out.append(tail, silence);
    return out;
}

SystemVoice::SystemVoice(QObject *parent) : QObject(parent)
{
    // The worker has no parent so that it can move to m_thread; it is deleted on that thread when
    // the thread finishes.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

SystemVoice::~SystemVoice()
{
    // Quitting and waiting for the thread lets a render that is under way end before the members
    // it reports to are destroyed.
    if (m_sink)
        m_sink->stop();
    m_thread.quit();
    m_thread.wait();
}

void SystemVoice::requireOutput()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        throw VoiceError(QStringLiteral("no sound output on this computer (no sound server running?)"));
}

QString SystemVoice::soundProblem() const
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return kNoSoundOutput;
    // A speech-engine failure is shown before an output failure; an empty result means there is
    // nothing to report.
    return !m_speechProblem.isEmpty() ? m_speechProblem : m_outputProblem;
}

void SystemVoice::speak(const QString &text)
{
    // A missing output throws before anything is queued.
    requireOutput();
    try {
        // When the engine cannot start, the failure is recorded and rethrown, and no sound is
        // queued.
        MandarinSpeech::start();
    } catch (const VoiceError &) {
        m_speechProblem = kNoSpeechEngine;
        throw;
    }
    Sound s;
    s.pcm.format.setChannelCount(1);
    s.pcm.format.setSampleRate(MandarinSpeech::sampleRate());
    s.pcm.format.setSampleFormat(QAudioFormat::Int16);
    // Queued at once with no samples, the sound holds its place in the order while rendering runs;
    // pump stops at it until rendered marks it ready.
    const quint64 id = enqueue(std::move(s));
    QMetaObject::invokeMethod(m_worker, [this, id, text] {
        QByteArray samples;
        bool failed = false;
        try {
            samples = MandarinSpeech::render(text);
        } catch (const VoiceError &e) {
            logError(QStringLiteral("announcer voice"), e.message());
            failed = true;
        }
        // The result comes back through a queued call, so the queue and the problem strings are
        // only touched on this object's thread.
        QMetaObject::invokeMethod(this, [this, id, samples, failed] {
            // A failed render leaves samples empty; pump then counts the sound as finished without
            // playing it, so later sounds are not held up.
            m_speechProblem = failed ? kNoSpeechEngine : QString();
            rendered(id, samples);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void SystemVoice::play(const QString &file)
{
    requireOutput();
    std::optional<PcmSound> pcm = readWavFile(file);
    if (!pcm) {
        logError(QStringLiteral("announcer voice"), QStringLiteral("not a PCM WAV file: ") + file);
        return;
    }
    Sound s;
    s.ready = true;
    s.pcm = std::move(*pcm);
    const quint64 id = enqueue(std::move(s));
    // The wait runs in a nested event loop, so renders and sink state changes are still handled;
    // user input is held back.
    QEventLoop loop;
    QTimer hung;
    hung.setSingleShot(true);
    connect(&hung, &QTimer::timeout, &loop, &QEventLoop::quit);
    hung.start(kHungOutputMs);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [this, id, &loop] {
        if (m_finished >= id)
            loop.quit();
    });
    poll.start(10);
    // A sound finished inside enqueue, such as a WAV whose data chunk is empty, skips the loop.
    if (m_finished < id)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_finished < id) {
        // The output never finished: drop what is queued so that the next
        // announcement starts afresh.
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_buffer.reset();
        m_queue.clear();
        // Counting every issued id as finished ends any wait on an earlier id. A render that
        // arrives later for a dropped sound matches nothing in rendered.
        m_finished = m_nextId - 1;
        m_outputProblem = kOutputNotResponding;
        throw VoiceError(QStringLiteral("the sound output does not respond"));
    }
    m_outputProblem.clear();
}

void SystemVoice::delay(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Unlike the wait in play, this loop also handles user input.
    loop.exec();
}

quint64 SystemVoice::enqueue(Sound sound)
{
    // Ids start at 1, so an m_finished of 0 means nothing has finished.
    sound.id = m_nextId++;
    const quint64 id = sound.id;
    m_queue.push_back(std::move(sound));
    pump();
    return id;
}

void SystemVoice::rendered(quint64 id, QByteArray samples)
{
    for (Sound &s : m_queue) {
        if (s.id == id) {
            s.pcm.samples = std::move(samples);
            s.ready = true;
            break;
        }
    }
    pump();
}

void SystemVoice::pump()
{
    while (!m_sink && !m_queue.empty()) {
        Sound &front = m_queue.front();
        if (!front.ready)
            return;
        if (front.pcm.samples.isEmpty()) {
            m_finished = front.id;
            m_queue.pop_front();
            continue;
        }
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(withSilentTail(front.pcm));
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), front.pcm.format);
        // The sink's buffer is shorter than the silent tail that withSilentTail adds.
        m_sink->setBufferSize(int(front.pcm.format.bytesForDuration(kOutputBufferUs)));
        QAudioSink *sink = m_sink.get();
        connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
            // Idle means the buffer ran dry and Stopped with an error means the output failed;
            // every other change is ignored, including the error-free Stopped that finishCurrent's
            // own stop causes.
            if (state != QAudio::IdleState && !(state == QAudio::StoppedState && sink->error() != QAudio::NoError))
                return;
            // Only the sound this sink plays ends here, never a later one.
            QMetaObject::invokeMethod(this, [this, sink] {
                if (m_sink.get() == sink)
                    finishCurrent();
            }, Qt::QueuedConnection);
        });
        m_sink->start(m_buffer.get());
        // A sink that fails at start is finished at once, which drops this sound and moves on to
        // the next.
        if (m_sink->error() != QAudio::NoError) {
            logError(QStringLiteral("announcer voice"), QStringLiteral("the sound output did not start"));
            m_outputProblem = kOutputNotResponding;
            finishCurrent();
        } else {
            m_outputProblem.clear();
        }
    }
}

void SystemVoice::finishCurrent()
{
    if (!m_sink)
        return;
    m_sink->stop();
    // Both are released and deleted later, so they outlive any of their events still pending.
    m_sink.release()->deleteLater();
    m_buffer.release()->deleteLater();
    if (!m_queue.empty()) {
        m_finished = m_queue.front().id;
        m_queue.pop_front();
    }
    pump();
}

} // namespace lumba::announcer

#include "moc_SystemVoice.cpp"
