#pragma once

#include <QByteArray>
#include <QString>

namespace lumba::announcer {

// Mandarin speech from espeak-ng's voice "cmn": the engine starts on first
// use (synchronous mode, the samples handed back rather than played) and
// renders a UTF-8 text into 16-bit mono samples at sampleRate(). The engine
// keeps global state: one thread at a time may call these (the voice's
// worker thread). Throws VoiceError when the engine or the voice cannot
// start.
class MandarinSpeech
{
public:
    static void start();
    static int sampleRate();
    // Signed 16-bit little-endian mono samples.
    static QByteArray render(const QString &text);
};

// A WAV file (RIFF, PCM) of 16-bit mono samples.
QByteArray wavFile(const QByteArray &samples, int sampleRate);

} // namespace lumba::announcer
