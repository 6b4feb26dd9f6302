/*
 * Maps what the cycle wants said onto the voice. Texts go straight to speech. Numbers and digits
 * become file lists from the wording rules, and each file is looked up in the folder and played in
 * turn. Text that is not a whole number is spoken instead. A file the folder lacks is skipped
 * without a sound, so the rest of the call is still heard.
 */
#include "announcer/VoiceOutput.h"
#include "announcer/AnnouncerVoice.h"
#include "announcer/CallWording.h"

#include <QDir>
#include <QFileInfo>

namespace lumba::announcer {

QString noticeVoiceFolder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("NoticeVoice"));
}

QString findVoiceFile(const QString &folder, const QString &name, bool isWord)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return {};
    QDir dir(folder);
    // Entries are sorted by name, so when two names fold to the same text, the first in that order
    // is the one found.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    const QString wanted = name.toCaseFolded();
    const QString wantedWav = (name + QStringLiteral(".wav")).toCaseFolded();
    QString withExtension;
    for (const QString &entry : entries) {
        const QString folded = entry.toCaseFolded();
        // An exact case-folded match returns at once and wins over a name + ".wav" match seen
        // earlier. The first ".wav" match is only kept as the fallback.
        if (folded == wanted)
            return dir.filePath(entry);
        if (isWord && withExtension.isEmpty() && folded == wantedWav)
            withExtension = dir.filePath(entry);
    }
    return withExtension;
}

VoiceOutput::VoiceOutput(AnnouncerVoice &voice, QString folder) : m_voice(voice), m_folder(std::move(folder)) {}

void VoiceOutput::SpeakText(const QString &text)
{
    m_voice.speak(text);
}

void VoiceOutput::PlayNumberWav(const QString &text)
{
    const auto files = numberWavFiles(text);
    if (!files) {
        SpeakText(text);
        return;
    }
    // Number and digit names already end in their extension, so no ".wav" fallback is tried.
    for (const QString &f : *files)
        playFile(f, false);
}

void VoiceOutput::PlayDigitsWav(const QString &text)
{
    const auto files = digitsWavFiles(text);
    if (!files) {
        SpeakText(text);
        return;
    }
    for (const QString &f : *files)
        playFile(f, false);
}

void VoiceOutput::PlayNoticeWav(const QString &word)
{
    playFile(word, true);
}

void VoiceOutput::Delay(int ms)
{
    m_voice.delay(ms);
}

void VoiceOutput::playFile(const QString &name, bool isWord)
{
    const QString path = findVoiceFile(m_folder, name, isWord);
    if (!path.isEmpty())
        m_voice.play(path);
}

} // namespace lumba::announcer
