/*
 * Fixed choice lists for a client's profile, each held in a function-local static that is built
 * once and returned by reference.
 */
#include "members/ProfileChoices.h"

namespace lumba::members {

const QStringList &starSigns()
{
    // In calendar order, Aries first. Each entry is a single text holding the Chinese name, the
    // Latin name and the day range, and it is kept exactly as written.
    static const QStringList signs{
        QStringLiteral("白羊座(ARIES) 3.21-4.20"),         QStringLiteral("金牛座(TAURUS)4.21-5.20"),
        QStringLiteral("双子座(GEMINI)5.21-6.20"),         QStringLiteral("巨蟹座(CANER)6.21-7.20"),
        QStringLiteral("狮子座(LEO)7.21-8.20"),            QStringLiteral("处女座(VIRGO)8.21-9.20"),
        QStringLiteral("天秤座(LIBRA)9.21-10.20"),         QStringLiteral("天蝎座(SCORPIO)10.21-11.20"),
        QStringLiteral("射手座(SAGITTARIUS)11.21-12.20"), QStringLiteral("摩羯座(CAPRICORN)12.21-1.20"),
        QStringLiteral("水瓶座(AQUAOIUS)1.21-2.20"),       QStringLiteral("双鱼座(PISCES)2.21-3.20")};
    return signs;
}

const QStringList &yearAnimals()
{
    // In the order of the twelve-year cycle, starting from the rat.
    static const QStringList animals{QStringLiteral("鼠"), QStringLiteral("牛"), QStringLiteral("虎"), QStringLiteral("兔"),
                                     QStringLiteral("龙"), QStringLiteral("蛇"), QStringLiteral("马"), QStringLiteral("羊"),
                                     QStringLiteral("猴"), QStringLiteral("鸡"), QStringLiteral("狗"), QStringLiteral("猪")};
    return animals;
}

const QStringList &bloodTypes()
{
    static const QStringList types{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")};
    return types;
}

} // namespace lumba::members
