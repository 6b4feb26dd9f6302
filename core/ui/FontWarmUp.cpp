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
        // in for it are looked up once and kept for every thread.
        QFontMetrics(appFont).horizontalAdvance(QStringLiteral("技师自助"));
    });
}

FontWarmUp::~FontWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lumba
