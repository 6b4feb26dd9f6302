#pragma once

#include <QString>
#include <QStringList>

namespace lumba::terminal {

// The advert pictures of a folder: the files whose extension (in any
// letter case) is jpg, jpeg, bmp or ico, by name. Empty when the folder is
// missing or cannot be read.
QStringList advertPictureFiles(const QString &folder);

// The pace of the advert show from the global settings: how long a picture
// stays after its transition (0: no timer, the show moves only on a
// touch), and the transition's step in percent per frame and delay
// between frames, held to values with which a transition always ends.
struct SlidePace
{
    int intervalMs = 0;
    int step = 10;
    int delayMs = 10;
};
SlidePace slidePace(int nextTime, int stepTime, int delayTime);

} // namespace lumba::terminal
