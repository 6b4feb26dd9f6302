#pragma once

#include <QString>

#include <thread>

namespace lumba {

// Reads the system's font configuration (the configuration files and the
// font caches) on a thread of its own while the application object and the
// first window are made, which need none of it: the first layout then finds
// it read. Made before the application object; wait() is called before
// anything measures or draws text, so that the configuration is read once.
// Where Qt does not use fontconfig it does nothing.
//
// Given a sample of the first window's text, the thread also asks the
// configuration which family the default sans-serif face takes for it, bold
// (for Chinese captions: the system's Chinese face). A window that names
// that family for its captions spares Qt's search of every font for a
// stand-in, which otherwise runs at the first layout.
class FontWarmUp
{
public:
    explicit FontWarmUp(const QString &sample = {});
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();
    // After wait(): the family that shows every character of the sample, or
    // empty (no sample, no such font, no fontconfig).
    QString sampleFamily() const { return m_sampleFamily; }

private:
    std::thread m_thread;
    QString m_sampleFamily;
};

} // namespace lumba
