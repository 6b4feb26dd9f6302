#pragma once

#include <thread>

namespace lumba {

// Reads the system's font configuration (the configuration files and the
// font caches) on a thread of its own while the application object is
// made, which needs none of it: the first window then finds it read.
// Made before the application object; wait() is called once that exists,
// before anything asks for a font, so that the configuration is read once.
// Where Qt does not use fontconfig it does nothing.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace lumba
