#pragma once

#include "announcer/AnnouncerVoice.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>

namespace lumba::test {

// Notes in order what the announcer would have made heard: "speak:<text>",
// "play:<file name>", "delay:<ms>". A hook may run on each (a tick during a
// pause, a change at another workstation); failOn makes the voice fail on
// an entry, as a voice that cannot start does.
class RecordingVoice : public announcer::AnnouncerVoice
{
public:
    void speak(const QString &text) override { note(QStringLiteral("speak:") + text); }
    void play(const QString &file) override { note(QStringLiteral("play:") + QFileInfo(file).fileName()); }
    void delay(int ms) override { note(QStringLiteral("delay:") + QString::number(ms)); }
    QString soundProblem() const override { return problem; }

    // What the voice says keeps it from being heard; empty: it is heard.
    QString problem;

    QStringList heard;
    std::function<void(const QString &entry)> onEntry;
    std::function<bool(const QString &entry)> failOn;

private:
    void note(const QString &entry)
    {
        if (failOn && failOn(entry))
            throw announcer::VoiceError(QStringLiteral("voice failed"));
        heard << entry;
        if (onEntry)
            onEntry(entry);
    }
};

} // namespace lumba::test
