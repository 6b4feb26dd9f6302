#pragma once

#include <thread>

namespace lumba {

// Reads the system's fonts (the font configuration and the list of every
// installed font) and looks up the fonts that stand in for Chinese text in
// the application's font, on a thread of its own, while the program
// connects to its database: the first window then finds them ready instead
// of waiting for them. Qt's font database is shared by all threads and
// locked, so the window's thread at worst waits for what it needs. Made
// once the application object exists; waits for the thread when destroyed,
// which must be before the application object is.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace lumba
