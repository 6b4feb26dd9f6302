#include "core/ui/FontWarmUp.h"
#include "core/ProcessMemory.h"

#ifdef LUMBA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <QList>

namespace lumba {

namespace {

#ifdef LUMBA_HAVE_FONTCONFIG
// The family of the face that fontconfig matches to the default sans-serif
// family, bold, for these characters; empty unless it has all of them.
QString familyShowing(const QList<uint> &characters)
{
    FcCharSet *wanted = FcCharSetCreate();
    for (uint c : characters)
        FcCharSetAddChar(wanted, c);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8 *name = nullptr;
    FcCharSet *has = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch
        && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch) {
        // A face without some of the characters is no better than Qt's own
        // choice of stand-ins.
        bool all = true;
        for (uint c : characters)
            all = all && FcCharSetHasChar(has, c);
        if (all)
            family = QString::fromUtf8(reinterpret_cast<const char *>(name));
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return family;
}
#endif

} // namespace

FontWarmUp::FontWarmUp(const QString &sample)
{
#ifdef LUMBA_HAVE_FONTCONFIG
    m_thread = std::thread([this, characters = sample.toUcs4()] {
        reserveThreadHeap(1 << 20);
        FcInit();
        if (!characters.isEmpty())
            m_sampleFamily = familyShowing(characters);
    });
#else
    Q_UNUSED(sample)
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
