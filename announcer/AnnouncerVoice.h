#pragma once

#include <QString>
#include <stdexcept>

namespace lumba::announcer {

// A voice that cannot start (the speech engine or the sound output): the
// pass that used it ends there, as after a database error.
class VoiceError : public std::runtime_error
{
public:
    explicit VoiceError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Everything the announcer says goes through one voice. Spoken texts and
// played files share one queue, so a text spoken in place of a missing
// number never overlaps the files played after it.
class AnnouncerVoice
{
public:
    virtual ~AnnouncerVoice() = default;
    // Queues the text and returns at once; texts are spoken in order.
    virtual void speak(const QString &text) = 0;
    // Plays a sound file after what is queued before it and returns when it
    // has ended; user input waits meanwhile.
    virtual void play(const QString &file) = 0;
    // Waits, handling events meanwhile (timer ticks, the tray menu).
    virtual void delay(int ms) = 0;
    // Why nothing can be heard on this PC, in the words the rest room reads
    // on the announcer's window; empty while the voice can be heard.
    virtual QString soundProblem() const { return {}; }
};

} // namespace lumba::announcer
