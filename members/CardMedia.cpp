/*
 * Drives the card readers and the visual card printer for the record forms, and builds the text
 * printed on a card face. Write routines check the form's written flag first, then the settings
 * and required boxes, then open the device. Once a device is opened it is closed again before
 * returning, and the flag is set from the outcome. Read routines return the number or nothing. The
 * face helpers assemble lines from the ten configured foot lines and the new card's boxes.
 */
#include "members/CardMedia.h"

#include "core/ErrorLog.h"
#include "core/Prompter.h"
#include "members/MemberCardReads.h"

namespace lumba::members {

namespace {

const QString kAlreadyWritten = QStringLiteral("已发卡,不能重发!");
const QString kNoReaderSetting = QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!");
const QString kInsertContactCard = QStringLiteral("请插入SLE4442接触式IC卡!");

// Only a trimmed, case-insensitive "y" counts as written. Any other value, empty included, lets a
// write go ahead.
bool isWritten(const QString &flag)
{
    return flag.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

// "1", "2", or empty when the setting names no reader.
QString readerKind(const QString &icCardType)
{
    // Any other setting, such as "3" or an empty one, yields an empty kind, which callers treat as
    // no reader configured.
    const QString t = icCardType.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("2") ? t : QString();
}

} // namespace

bool writeStripeCard(CardReaders &readers, Prompter &prompter, QString &writtenFlag, const QString &cardNumber)
{
    if (isWritten(writtenFlag)) {
        prompter.information(kAlreadyWritten);
        return false;
    }
    // The write is tried only when init succeeded. Close runs in both cases. A failure sets the
    // flag to "n" with no message from here.
    bool ok = readers.JinCardInit();
    if (ok)
        ok = readers.JinCardWrite(cardNumber);
    readers.JinCardClose();
    writtenFlag = ok ? QStringLiteral("y") : QStringLiteral("n");
    return ok;
}

RfCardNumber rfCardNumber(const RfSerialResult &serial)
{
    // Indexed by failure - 1, so they are in the order NoCard, KeyNotLoaded, AuthenticationFailed.
    static const QString messages[] = {QStringLiteral("请把M1感应IC卡放在感应机上!"), QStringLiteral("装载M1感应IC卡密码出错!"),
                                       QStringLiteral("效验M1感应IC卡密码出错!")};
    RfCardNumber out;
    int failure = 0; // 1, 2, 3 for the reader's -1, -2, -3
    switch (serial.status) {
    case RfSerialStatus::NoCard:
        failure = 1;
        break;
    case RfSerialStatus::KeyNotLoaded:
        failure = 2;
        break;
    case RfSerialStatus::AuthenticationFailed:
        failure = 3;
        break;
    case RfSerialStatus::Ok:
        // A serial that reads as -1, -2 or -3 cannot be told from those answers.
        if (serial.serial >= -3 && serial.serial <= -1)
            failure = -serial.serial;
        break;
    }
    if (failure > 0) {
        out.message = messages[failure - 1];
        return out;
    }
    out.ok = true;
    // A readable serial is written in decimal with its sign, for example 305419896 as "305419896"
    // and -5 as "-5".
    out.number = QString::number(serial.serial);
    return out;
}

bool writeIcCard(CardReaders &readers, Prompter &prompter, QString &writtenFlag, QString &cardNumberBox,
                 const QString &icCardType, const QList<RequiredField> &required)
{
    if (isWritten(writtenFlag)) {
        prompter.information(kAlreadyWritten);
        return false;
    }
    const QString kind = readerKind(icCardType);
    if (kind.isEmpty()) {
        prompter.information(kNoReaderSetting);
        return false;
    }
    // Only a contact card needs a typed number. An RF card supplies its own from the serial.
    if (kind == QLatin1String("1") && cardNumberBox.trimmed().isEmpty()) {
        prompter.information(QStringLiteral("请输入卡号!"));
        return false;
    }
    // Boxes are checked in the caller's order, and only the first empty one's message is shown.
    for (const RequiredField &f : required) {
        if (f.value.trimmed().isEmpty()) {
            prompter.information(f.message);
            return false;
        }
    }
    // A reader that does not open returns here with no message and the flag untouched, and no
    // close is attempted.
    if (!readers.OpenIcReader(kind))
        return false;
    bool written = false;
    try {
        if (kind == QLatin1String("1")) {
            // The calls short-circuit: status, card present, then the write. Any of them failing
            // gives the same insert-card message.
            if (!readers.IcReaderStatus() || !readers.IcCheckCard()
                || !readers.IcWriteField(QStringLiteral("CardCode"), cardNumberBox.trimmed())) {
                prompter.information(kInsertContactCard);
            } else {
                written = true;
            }
        } else {
            const RfCardNumber n = rfCardNumber(readers.RfReadCardSerial());
            if (!n.ok) {
                prompter.information(n.message);
            } else {
                // The serial replaces whatever was in the number box.
                cardNumberBox = n.number;
                written = true;
            }
        }
        if (written)
            prompter.information(QStringLiteral("发卡成功!"));
    } catch (const std::exception &e) {
        written = false;
        logError(QStringLiteral("writeIcCard"), QString::fromUtf8(e.what()));
        prompter.information(QStringLiteral("发卡失败!"));
    }
    readers.CloseIcReader(kind);
    // Reached only after the reader opened, so from here a failure sets the flag to "n". The early
    // returns above leave it as it was.
    writtenFlag = written ? QStringLiteral("y") : QStringLiteral("n");
    return written;
}

// Unlike writeIcCard there is no flag check and no exception handling, so a throw from the reader
// skips the close.
std::optional<QString> readIcCard(CardReaders &readers, Prompter &prompter, const QString &icCardType)
{
    const QString kind = readerKind(icCardType);
    if (kind.isEmpty()) {
        prompter.information(kNoReaderSetting);
        return std::nullopt;
    }
    if (!readers.OpenIcReader(kind))
        return std::nullopt;
    std::optional<QString> out;
    if (kind == QLatin1String("1")) {
        if (!readers.IcReaderStatus() || !readers.IcCheckCard()) {
            prompter.information(kInsertContactCard);
        } else {
            // A contact card's number is read from its CardCode field, the same field writeIcCard
            // writes.
            const IcFieldResult f = readers.IcReadField(QStringLiteral("CardCode"));
            if (f.status == IcFieldStatus::Ok)
                out = f.text;
            else
                prompter.information(QStringLiteral("读卡失败!"));
        }
    } else {
        const RfCardNumber n = rfCardNumber(readers.RfReadCardSerial());
        if (n.ok)
            out = n.number;
        else
            prompter.information(n.message);
    }
    readers.CloseIcReader(kind);
    return out;
}

std::optional<QString> readStripeCard(CardReaders &readers)
{
    if (!readers.JinCardInit()) {
        readers.JinCardClose();
        return std::nullopt;
    }
    const MagReadResult r = readers.JinCardRead();
    readers.JinCardClose();
    if (!r.ok)
        return std::nullopt;
    return r.text;
}

VisualCardSettings visualCardSettings(const QString &isVisualCard, const QString &visualCardCom)
{
    // The printer counts as used only for a trimmed, case-insensitive "y". The port is parsed from
    // VisualCardCom by visualCardPort.
    return {isVisualCard.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0, visualCardPort(visualCardCom)};
}

void issueVisualCardFor(VisualCardControl &card, const VisualCardSettings &settings, QString &writtenFlag,
                        QString &faceNumberBox, const QString &cardNumber,
                        const std::function<QString(const QString &faceNumber)> &faceText, const VisualCardWait &wait)
{
    if (!settings.used)
        return;
    // Set before printing so faceText sees the number. It stays set even when printing then fails.
    faceNumberBox = cardNumber;
    try {
        // Without a faceText callback an empty face is printed.
        issueVisualCard(card, settings.port, cardNumber, faceText ? faceText(faceNumberBox) : QString(), wait);
        writtenFlag = QStringLiteral("y");
    } catch (const VisualCardError &e) {
        // The card is issued without its printed face; the record says so.
        logError(QStringLiteral("issueVisualCardFor"), QString::fromUtf8(e.what()));
        writtenFlag = QStringLiteral("n");
    }
}

bool rewriteVisualCardFor(VisualCardControl &card, const VisualCardSettings &settings, const QString &faceText,
                          const VisualCardWait &wait)
{
    // A printer that is not used returns false, the same as a failed rewrite.
    if (!settings.used)
        return false;
    try {
        rewriteVisualCardFace(card, settings.port, faceText, wait);
        return true;
    } catch (const VisualCardError &e) {
        logError(QStringLiteral("rewriteVisualCardFor"), QString::fromUtf8(e.what()));
        return false;
    }
}

QString cardFaceText(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\n\r");
    return out;
}

QStringList cardFaceHeadLines(const CardFootLines &foot)
{
    QStringList out;
    // Indices 0 to 4 are CardFoot1 to CardFoot5. Empty lines are dropped rather than left blank.
    for (int i = 0; i < 5; ++i)
        if (!foot[i].isEmpty())
            out << foot[i];
    return out;
}

QStringList cardFaceFootLines(const CardFootLines &foot)
{
    QStringList set;
    for (int i = 5; i < 10; ++i)
        if (!foot[i].isEmpty())
            set << foot[i];
    // When all of CardFoot6 to CardFoot10 are empty, neither the separator nor any lines are
    // added.
    if (set.isEmpty())
        return {};
    return QStringList{QString(22, QLatin1Char('*'))} + set;
}

QString newCardFaceText(const NewCardFace &f, const CardFootLines &foot)
{
    QStringList lines = cardFaceHeadLines(foot);
    // For a new card the old points are fixed at 0, and the current and cumulative points both
    // show the points box. The original value and the current balance both show the balance, and
    // consumption is 0.
    lines << QString() << QStringLiteral("会员卡种:") + f.cardTypeName << QStringLiteral("卡面编号:") + f.faceNumber
          << QStringLiteral("原有积分:0") << QStringLiteral("本次积分:") + f.points << QStringLiteral("累计积分:") + f.points
          << QString() << QString(23, QLatin1Char('*')) << QString() << QStringLiteral("卡中原值:") + f.balance
          << QStringLiteral("本次消费:0") << QStringLiteral("当前余额:") + f.balance
          << QStringLiteral("发卡时间:") + f.issuedAt.toString(QStringLiteral("yy-MM-dd HH:mm"))
          << QStringLiteral("卡有效期:") + f.endDate << QString();
    lines += cardFaceFootLines(foot);
    return cardFaceText(lines);
}

} // namespace lumba::members
