/*
 * Turns a read from a magnetic stripe, visual card or IC card reader into a trimmed card number,
 * or into the reason there is none. readCardNumber picks the device by medium and logs any device
 * exception as DeviceFailed. For IC cards it first checks the configured reader type, and under
 * the opening wording it rewords one reader message.
 */
#include "members/MemberCardReads.h"

#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"

namespace lumba::members {

// Any other text, such as "com5" or an empty one, also gives port 1.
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
    // The single reader message the opening wording replaces, mapped to its text without the
    // password mention.
    return {{QStringLiteral("效验M1感应IC卡密码出错!"), QStringLiteral("效验M1感应IC卡出错!")}};
}

QString readOpeningIcCard(CardReaders &readers, Prompter &prompter, const QString &icCardType)
{
    const QString kind = icCardType.trimmed();
    // Empty or "0" means no reader is configured, and the operator is told. Types other than "1"
    // and "2" give an empty number silently.
    if (kind.isEmpty() || kind == QLatin1String("0")) {
        prompter.information(QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
        return {};
    }
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return {};
    const CardNumberResult r = readers.ReadIcCardNumber(kind);
    return r.ok ? r.cardNumber : QString();
}

namespace {

CardNumberRead numberRead(const QString &text)
{
    const QString number = text.trimmed();
    // A blank read counts as no number and gives the default result.
    if (number.isEmpty())
        return {};
    return {number, NoCardNumber::None};
}

CardNumberRead deviceFailed(const QString &where, const std::exception &e)
{
    logError(where, QString::fromUtf8(e.what()));
    return {QString(), NoCardNumber::DeviceFailed};
}

} // namespace

CardNumberRead readCardNumber(CardReadMedium medium, const CardReadDevices &devices, Prompter &prompter, IcWording wording)
{
    switch (medium) {
    case CardReadMedium::MagStripe:
        try {
            const CardNumberResult r = devices.readers(prompter)->ReadMagCardNumber();
            return r.ok ? numberRead(r.cardNumber) : CardNumberRead{};
        } catch (const std::exception &e) {
            return deviceFailed(QStringLiteral("读磁条卡"), e);
        }
    case CardReadMedium::VisualCard:
        try {
            const auto card = devices.visualCard();
            // An unset wait is replaced by a no-op, so the reader always gets a callable.
            return numberRead(readVisualCardNumber(*card, visualCardPort(devices.visualCardCom),
                                                   devices.wait ? devices.wait : [] {}));
        } catch (const std::exception &e) {
            return deviceFailed(QStringLiteral("读可视卡"), e);
        }
    case CardReadMedium::IcCard:
        break;
    }
    // These checks repeat readOpeningIcCard's so that the caller gets NoIcReader or OtherIcReader
    // rather than a bare empty number.
    const QString kind = devices.icCardType.trimmed();
    if (kind.isEmpty() || kind == QLatin1String("0")) {
        prompter.information(QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
        return {QString(), NoCardNumber::NoIcReader};
    }
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return {QString(), NoCardNumber::OtherIcReader};
    try {
        if (wording == IcWording::Plain)
            return numberRead(readOpeningIcCard(*devices.readers(prompter), prompter, kind));
        // Both the reader and the prompt go through the rewording prompter, so the reader's own
        // messages are reworded too.
        RewordingPrompter worded(prompter, openingCardWording());
        return numberRead(readOpeningIcCard(*devices.readers(worded), worded, kind));
    } catch (const std::exception &e) {
        const CardNumberRead failed = deviceFailed(QStringLiteral("读IC卡"), e);
        // Under the opening wording, the operator also sees a failure notice after the error is
        // logged.
        if (wording == IcWording::Opening)
            prompter.information(QStringLiteral("读卡失败!"));
        return failed;
    }
}

} // namespace lumba::members
