#include "members/MemberCardReads.h"

#include "core/devices/CardReaders.h"

namespace lumba::members {

int visualCardPort(const QString &visualCardCom)
{
    // Only the exact texts name a port: "COM2" or " com2" is port 1.
    for (int port = 1; port <= 4; ++port) {
        if (visualCardCom == QStringLiteral("com%1").arg(port))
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
