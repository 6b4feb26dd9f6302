/*
 * Drives espeak-ng in synchronous mode to render text into PCM samples in memory, and wraps
 * samples in a WAV image. The engine's started flag and sample rate are globals guarded by one
 * mutex. Each entry point takes the mutex and starts the engine on first use, so render needs no
 * earlier start call. The synth callback appends each chunk to the QByteArray passed as user data.
 */
#include "announcer/ui/MandarinSpeech.h"
#include "announcer/AnnouncerVoice.h"

#include <QtEndian>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace lumba::announcer {

namespace {

std::mutex g_engine;
int g_rate = 0;
bool g_started = false;

int collect(short *wav, int count, espeak_EVENT *events)
{
    if (wav && count > 0 && events && events->user_data) {
        auto *out = static_cast<QByteArray *>(events->user_data);
        // Each sample is a short, so count samples append count × 2 bytes. Returning 0 lets
        // synthesis go on.
        out->append(reinterpret_cast<const char *>(wav), count * int(sizeof(short)));
    }
    return 0;
}

void startLocked()
{
    // A failed start leaves g_started false, so the next call runs the whole start again.
    if (g_started)
        return;
    // espeakINITIALIZE_DONT_EXIT makes missing data files return an error instead of ending the
    // process.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        throw VoiceError(QStringLiteral("espeak-ng did not start (data files missing?)"));
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName("cmn") != EE_OK)
        throw VoiceError(QStringLiteral("espeak-ng has no Mandarin voice \"cmn\" (package espeak-ng-data)"));
    g_rate = rate;
    g_started = true;
}

} // namespace

void MandarinSpeech::start()
{
    std::lock_guard<std::mutex> guard(g_engine);
    startLocked();
}

int MandarinSpeech::sampleRate()
{
    std::lock_guard<std::mutex> guard(g_engine);
    startLocked();
    return g_rate;
}

QByteArray MandarinSpeech::render(const QString &text)
{
    std::lock_guard<std::mutex> guard(g_engine);
    startLocked();
    QByteArray samples;
    const QByteArray utf8 = text.toUtf8();
    // The length counts the terminating NUL. In synchronous mode the call returns only after every
    // callback has run, so samples is complete here.
    const espeak_ERROR err = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8, nullptr, &samples);
    if (err != EE_OK)
        throw VoiceError(QStringLiteral("espeak-ng could not render the text"));
    return samples;
}

QByteArray wavFile(const QByteArray &samples, int sampleRate)
{
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size is 36 header bytes after this field plus the data, so 1000 sample bytes give
    // 1036.
    u32(quint32(36 + samples.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    // Byte rate is two bytes per mono 16-bit sample, so 22050 Hz gives 44100. The next two fields
    // are the block align of 2 and 16 bits per sample.
    u32(quint32(sampleRate * 2));
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(samples.size()));
    out.append(samples);
    return out;
}

} // namespace lumba::announcer
