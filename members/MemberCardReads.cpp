#include "members/MemberCardReads.h"

#include "core/devices/CardReaders.h"

namespace lumba::members {

int visualCardPort(const QString &visualCardCom)
{
    // Matched without regard to case: a port written "COM2" is port 2.
    const QString v = visualCardCom.trimmed().toLower();
    for (int port = 1; port <= 4; ++port) {
        if (v == QStringLiteral("com%1").arg(port))
            return port;
    }
    return 1;
}

QHash<QString, QString> openingCardWording()
{
    return {{QStringLiteral("效验M1感应IC卡密码出错!"), QStringLiteral("效验M1感应IC卡出错!")}};
}

QString readOpeningIcCard(CardReaders &readers, Prompter &prompter, const QString &icCardType)
{
    const QString kind = icCardType.trimmed();
    if (kind.isEmpty() || kind == QLatin1String("0")) {
        prompter.information(QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
        return {};
    }
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return {};
    const CardNumberResult r = readers.ReadIcCardNumber(kind);
    return r.ok ? r.cardNumber : QString();
}

} // namespace lumba::members
