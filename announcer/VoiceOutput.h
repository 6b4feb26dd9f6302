#pragma once

#include <QString>

namespace lumba::announcer {

class AnnouncerVoice;

// The sound files of the folder NoticeVoice beside the program: digits
// "0.Wav" to "9.Wav", "百.Wav", "拾.wav", and one file per word ("号",
// "到", "房", one per call kind) without extension.
QString noticeVoiceFolder(const QString &programFolder);

// The file of that name in the folder, whatever the letter case of either;
// a word file (isWord) is also found as word + ".wav". Empty when there is
// none, and for a name that is no plain file name (a path, "..", empty):
// names come from order lines, and none may reach outside the folder.
QString findVoiceFile(const QString &folder, const QString &name, bool isWord);

// The announcer's voice output: speech, the number, digit and word files,
// and the pause between two repetitions.
class VoiceOutput
{
public:
    VoiceOutput(AnnouncerVoice &voice, QString folder);

    void SpeakText(const QString &text);
    // A number as digit and number-word files; a text that is not a whole
    // number is spoken as it is; four or more digits play nothing.
    void PlayNumberWav(const QString &text);
    // Each digit as its file; a text that is not a whole number is spoken.
    void PlayDigitsWav(const QString &text);
    // The file of one word; nothing when it is missing.
    void PlayNoticeWav(const QString &word);
    void Delay(int ms);

    const QString &folder() const { return m_folder; }

private:
    void playFile(const QString &name, bool isWord);

    AnnouncerVoice &m_voice;
    QString m_folder;
};

} // namespace lumba::announcer
