#include "core/ui/FontWarmUp.h"

#ifdef LUMBA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lumba {

FontWarmUp::FontWarmUp()
{
#ifdef LUMBA_HAVE_FONTCONFIG
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lumba
