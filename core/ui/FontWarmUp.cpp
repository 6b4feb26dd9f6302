#include "core/ui/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace lumba {

FontWarmUp::FontWarmUp()
{
    const QFont appFont = QGuiApplication::font();
    m_thread = std::thread([appFont] {
        QFontDatabase::families();
        // Chinese text in the application's font: the families that stand
        // in for it are looked up once and kept for every thread. Only
        // whether a font has the character is asked, not its shape: glyphs
        // loaded here would be this thread's, of no use to the window's.
        QFontMetrics(appFont).inFont(QChar(0x6280));
    });
}

FontWarmUp::~FontWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lumba
