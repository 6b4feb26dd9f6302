#include "core/devices/CardReaders.h"
#include "core/devices/CardSimulator.h"
#include "core/ErrorLog.h"
#include "core/Prompter.h"

#include <QDir>
#include <QRegularExpression>
#include <exception>

namespace lumba {

namespace {

// Every reader setting, including the simulator's file, is read from this ini section.
const QString kSection = QStringLiteral("Report");

// A reader that throws is answered as one that failed, and the reason goes
// to the program's log.
void logReaderError(const char *where, const std::exception &e)
{
    logError(QLatin1String(where), QString::fromUtf8(e.what()));
}

struct CardArea
{
    int offset;
    int length;
};

// Contact card layout; any other name is the card number's area.
CardArea contactArea(const QString &name)
{
    if (name == QLatin1String("CardClient"))
        return {64, 64};
    if (name == QLatin1String("CardMoney"))
        return {128, 16};
    return {48, 16};
}

// The text's UTF-8 bytes, cut to the area without splitting a character,
// padded with zero bytes so that a shorter text ends at its zero byte and
// nothing of an earlier, longer text is left behind.
QByteArray areaBytes(const QString &text, int length)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > length) {
        int cut = length;
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back until it
        // reaches a first byte. Example: length 16 with a 3-byte character at bytes 14 to 16 cuts
        // at 14, keeps 14 bytes and pads 2 zeros.
        while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    // After the cut the size is at most length, so the padding count is never negative.
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

QString textUpToZero(const QByteArray &bytes)
{
    // Bytes with no zero in them are taken whole.
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

bool isDefaultMarker(const QString &v)
{
    return v.isEmpty() || v.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0;
}

} // namespace

CardReaderSettings CardReaderSettings::read(const IniFile &ini)
{
    CardReaderSettings s;
    s.com = ini.read(kSection, QStringLiteral("JinCardCom")).trimmed();
    s.track = jinCardTrack(ini.read(kSection, QStringLiteral("JinCardTrack")));
    const QString pwd = ini.read(kSection, QStringLiteral("JinCardPwd")).trimmed();
    const QString contactDefault = ini.read(kSection, QStringLiteral("IcCardDefaultPwd")).trimmed();
    const QString rfDefault = ini.read(kSection, QStringLiteral("RfCardDefaultKey")).trimmed();
    // A single JinCardPwd serves both readers: when it is set, it is both the contact code and the
    // RF key. Otherwise each reader falls back to its own ini default, and then to the built-in
    // value.
    s.contactCode = !isDefaultMarker(pwd) ? pwd : contactDefault.isEmpty() ? QStringLiteral("5e1b8d") : contactDefault;
    s.rfKey = !isDefaultMarker(pwd) ? pwd : rfDefault.isEmpty() ? QStringLiteral("c47a02e9b31d") : rfDefault;
    return s;
}

int icReaderPortIndex(const QString &jinCardCom)
{
    const QString c = jinCardCom.trimmed().toLower();
    // Example: " COM3 " is trimmed and lowered to com3, which gives index 2; com5 or an empty
    // value gives 0.
    for (int i = 0; i < 4; ++i)
        if (c == QStringLiteral("com%1").arg(i + 1))
            return i;
    return 0;
}

QString jinCardPortSettings(const QString &jinCardCom)
{
    const QString c = jinCardCom.trimmed();
    // Only an exact com1 to com4 is expanded, so a complete settings string written in the ini
    // reaches initCom unchanged.
    for (int i = 1; i <= 4; ++i)
        if (c.compare(QStringLiteral("com%1").arg(i), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1,9600,n,8,1").arg(i);
    return c;
}

int jinCardTrack(const QString &value)
{
    const QString v = value.trimmed();
    // The value must be exactly one character, so "12" or "0" falls back to track 1.
    if (v.size() == 1 && v.at(0) >= QLatin1Char('1') && v.at(0) <= QLatin1Char('5'))
        return v.at(0).digitValue();
    return 1;
}

QString rfSerialCardNumber(quint32 serial)
{
    // The bits are read as two's complement, so serial 0x80000000 gives "-2147483648" and
    // 0xFFFFFFFF gives "-1".
    return QString::number(static_cast<qint32>(serial));
}

QString icCardTypeName(int code)
{
    // Code 0 names the unknown card, which IcReadField reports as CardUnknown; unlisted codes give
    // empty, which IcCheckCard treats as unusable.
    switch (code) {
    case 0: return QString::fromUtf8(kUnknownCardName);
    case 1: return QStringLiteral("AT24C01A卡");
    case 2: return QStringLiteral("AT24C02卡");
    case 3: return QStringLiteral("AT24C04卡");
    case 4: return QStringLiteral("AT24C08卡");
    case 5: return QStringLiteral("AT24C16卡");
    case 6: return QStringLiteral("AT24C64卡");
    case 10: return QStringLiteral("AT45D041卡");
    case 12: return QStringLiteral("SSF1101卡");
    case 13: return QStringLiteral("AT88SC1608卡");
    case 20: return QStringLiteral("SLE4432卡");
    case 21: return QString::fromUtf8(kSle4442Name);
    case 22: return QStringLiteral("SLE2042卡");
    case 30: return QStringLiteral("SLE4418卡");
    case 31: return QStringLiteral("SLE4428卡");
    case 40: return QStringLiteral("SLE4404卡");
    case 41: return QStringLiteral("SLE4406卡");
    case 50: return QStringLiteral("AT88SC101");
    case 51: return QStringLiteral("AT88SC102");
    case 52: return QStringLiteral("AT88SC1604卡");
    case 53: return QStringLiteral("AT88SC1604B卡");
    case 60: return QStringLiteral("AT93C46A卡");
    case 61: return QStringLiteral("AT93C46卡");
    case 62: return QStringLiteral("AT93C57卡");
    default: return {};
    }
}

namespace {

// Stands for a reader that is not fitted: it never opens.
class NoSle4442 : public Sle4442Device
{
public:
    int autoInit(int, int) override { return -1; }
    int getStatus(int) override { return -1; }
    int exit(int) override { return -1; }
    int checkCard(int) override { return 0; }
    int verifyCode(int, const QByteArray &) override { return -1; }
    int read(int, int, int, QByteArray *) override { return -1; }
    int write(int, int, const QByteArray &) override { return -1; }
    void beep(int, int) override {}
};

// Selection, key loading and authentication return 1, and any nonzero status counts as a failure.
class NoMifare : public MifareDevice
{
public:
    int init(int, int) override { return -1; }
    int selectCard(int, quint32 *) override { return 1; }
    int loadKey(int, int, int, const QString &) override { return 1; }
    int authenticate(int, int, int) override { return 1; }
    void beep(int, int) override {}
    void halt(int) override {}
    void reset(int, int) override {}
    void exit(int) override {}
};

} // namespace

CardDeviceSet createCardDevices(const IniFile &ini, const QString &baseDir, SwipeSource swipe)
{
    // The path is resolved even when no simulator is chosen; it is used only by the simulated
    // devices.
    const QString simFile = cardSimulatorPath(ini, baseDir);

    CardDeviceSet set;
    // Any value but sim, empty included, gives the keyboard-wedge swiper, which is handed swipe.
    const QString mag = ini.read(kSection, QStringLiteral("JinCardDevice")).trimmed().toLower();
    if (mag == QLatin1String("sim"))
        set.magnetic = std::make_unique<SimulatedMagStripe>(simFile);
    else
        set.magnetic = std::make_unique<KeyboardWedgeMagStripe>(std::move(swipe));

    const QString ic = ini.read(kSection, QStringLiteral("IcCardDevice")).trimmed().toLower();
    if (ic == QLatin1String("sim")) {
        set.contact = std::make_unique<SimulatedSle4442>(simFile);
        set.rf = std::make_unique<SimulatedMifare>(simFile);
    } else {
        set.contact = std::make_unique<NoSle4442>();
        set.rf = std::make_unique<NoMifare>();
    }
    return set;
}

CardReaders::CardReaders(IniFile ini, Prompter &prompter, CardDeviceSet devices)
    : m_ini(std::move(ini)), m_prompter(prompter), m_dev(std::move(devices))
{
}

CardReaders::~CardReaders() = default;

// ---- magnetic swiper ----

bool CardReaders::JinCardInit()
{
    // The port is derived from JinCardCom on every open, so a changed ini takes effect at the next
    // open.
    const QString settings = jinCardPortSettings(CardReaderSettings::read(m_ini).com);
    bool ok = false;
    try {
        ok = m_dev.magnetic->initCom(settings);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::JinCardInit", e);
        ok = false;
    }
    // Both a returned and a thrown failure prompt the operator here, so callers need not.
    if (!ok)
        m_prompter.information(QStringLiteral("刷卡器初始化失败!"));
    return ok;
}

void CardReaders::JinCardClose()
{
    try {
        m_dev.magnetic->closeCom();
    } catch (const std::exception &e) {
        logReaderError("CardReaders::JinCardClose", e);
    }
}

bool CardReaders::JinCardWrite(const QString &text)
{
    bool ok = false;
    try {
        ok = m_dev.magnetic->writeCard(text.toUtf8(), CardReaderSettings::read(m_ini).track);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::JinCardWrite", e);
        ok = false;
    }
    if (!ok)
        m_prompter.information(QStringLiteral("写卡失败!"));
    return ok;
}

MagReadResult CardReaders::JinCardRead()
{
    // The data is capped at 257 bytes before the search for a zero byte.
    constexpr int kBufferSize = 257;
    MagReadResult r;
    QByteArray data;
    try {
        r.ok = m_dev.magnetic->readCard(CardReaderSettings::read(m_ini).track, &data);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::JinCardRead", e);
        r.ok = false;
    }
    if (!r.ok) {
        m_prompter.information(QStringLiteral("读卡失败!"));
        return r;
    }
    r.text = textUpToZero(data.left(kBufferSize));
    return r;
}

// ---- contact reader ----

bool CardReaders::IcReaderInit()
{
    // The contact reader shares JinCardCom with the swiper but gets a port index rather than a
    // settings string, at 9600 baud.
    const int port = icReaderPortIndex(CardReaderSettings::read(m_ini).com);
    try {
        m_icHandle = m_dev.contact->autoInit(port, 9600);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcReaderInit", e);
        m_icHandle = 0;
    }
    // Only a handle greater than 0 counts as open; later contact calls use the stored handle.
    return m_icHandle > 0;
}

bool CardReaders::IcReaderStatus()
{
    try {
        m_icStatus = m_dev.contact->getStatus(m_icHandle);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcReaderStatus", e);
        m_icStatus = -1;
    }
    return m_icStatus == 0;
}

bool CardReaders::IcReaderExit()
{
    int st = -1;
    try {
        st = m_dev.contact->exit(m_icHandle);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcReaderExit", e);
        st = -1;
    }
    // The handle is cleared whatever exit returned, so later calls use handle 0 until the next
    // IcReaderInit.
    m_icHandle = 0;
    return st == 0;
}

bool CardReaders::IcCheckCard()
{
    try {
        const int code = m_dev.contact->checkCard(m_icHandle);
        const QString name = icCardTypeName(code);
        // An unlisted code leaves the previous type name in place, but its empty name still fails
        // the test below.
        if (!name.isEmpty())
            m_cardTypeName = name;
        // Only an SLE4442 card goes on to code verification. Code 0 (no card) fails here even
        // though it has just set the unknown-card name.
        if (code == 0 || m_cardTypeName != QString::fromUtf8(kSle4442Name) || name.isEmpty())
            return false;
        static const QRegularExpression hex6(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        const QString code6 = CardReaderSettings::read(m_ini).contactCode;
        // The code must be exactly 6 hexadecimal digits (3 bytes). A malformed ini code fails
        // without calling the card, so no try on it is spent.
        if (!hex6.match(code6).hasMatch())
            return false;
        m_icStatus = m_dev.contact->verifyCode(m_icHandle, QByteArray::fromHex(code6.toLatin1()));
        return m_icStatus == 0;
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcCheckCard", e);
        return false;
    }
}

IcFieldResult CardReaders::IcReadField(const QString &area)
{
    IcFieldResult r;
    // This depends on the type left by the last IcCheckCard; before any check the name is empty,
    // which yields the default NotSle4442.
    if (m_cardTypeName == QString::fromUtf8(kUnknownCardName)) {
        r.status = IcFieldStatus::CardUnknown;
        return r;
    }
    if (m_cardTypeName != QString::fromUtf8(kSle4442Name))
        return r;
    const CardArea a = contactArea(area);
    QByteArray bytes;
    try {
        m_icStatus = m_dev.contact->read(m_icHandle, a.offset, a.length, &bytes);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcReadField", e);
        m_icStatus = -1;
    }
    if (m_icStatus != 0) {
        r.status = IcFieldStatus::ReadFailed;
        return r;
    }
    // A beep that throws is logged but does not spoil a good read.
    try {
        m_dev.contact->beep(m_icHandle, 10);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcReadField", e);
    }
    r.status = IcFieldStatus::Ok;
    // Example: CardCode bytes "12345" followed by 11 zero bytes give "12345".
    r.text = textUpToZero(bytes.left(a.length));
    return r;
}

bool CardReaders::IcWriteField(const QString &area, const QString &text)
{
    // Writing goes ahead only when IcCheckCard last found an SLE4442; the simulated card also
    // refuses writes until verifyCode has succeeded.
    if (m_cardTypeName != QString::fromUtf8(kSle4442Name))
        return false;
    const CardArea a = contactArea(area);
    try {
        // areaBytes fills the whole area, so a short number overwrites every byte of a longer old
        // one.
        m_icStatus = m_dev.contact->write(m_icHandle, a.offset, areaBytes(text, a.length));
        if (m_icStatus != 0)
            return false;
        m_dev.contact->beep(m_icHandle, 10);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::IcWriteField", e);
        return false;
    }
    return true;
}

// ---- RF reader ----

bool CardReaders::RfReaderInit()
{
    // Any reader left open by an earlier init is closed first, so repeated inits never keep an old
    // handle open.
    RfReaderClose();
    // This flag is cleared for each init and set only on the thrown path, so openIcReader knows
    // whether the failure message was already shown.
    m_rfInitMessageShown = false;
    const int port = icReaderPortIndex(CardReaderSettings::read(m_ini).com);
    try {
        m_rfHandle = m_dev.rf->init(port, 115200);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::RfReaderInit", e);
        m_rfHandle = 0;
        m_prompter.information(QStringLiteral("IC卡读写器初始化失败!"));
        m_rfInitMessageShown = true;
    }
    return m_rfHandle > 0;
}

RfSerialResult CardReaders::RfReadCardSerial()
{
    RfSerialResult r;
    try {
        quint32 serial = 0;
        // The order is fixed: select, then load the key for sector 0, then authenticate. Each
        // step's failure gives its own status, and its message in ReadIcCardNumber.
        if (m_dev.rf->selectCard(m_rfHandle, &serial) != 0) {
            r.status = RfSerialStatus::NoCard;
            return r;
        }
        if (m_dev.rf->loadKey(m_rfHandle, 0, 0, CardReaderSettings::read(m_ini).rfKey) != 0) {
            r.status = RfSerialStatus::KeyNotLoaded;
            return r;
        }
        if (m_dev.rf->authenticate(m_rfHandle, 0, 0) != 0) {
            r.status = RfSerialStatus::AuthenticationFailed;
            return r;
        }
        m_dev.rf->beep(m_rfHandle, 10);
        r.status = RfSerialStatus::Ok;
        r.serial = static_cast<qint32>(serial);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::RfReadCardSerial", e);
        // A thrown error is reported as no card, which asks the operator to place the card.
        r.status = RfSerialStatus::NoCard;
    }
    return r;
}

void CardReaders::RfReaderClose()
{
    // A handle of 0 or less means nothing is open, so closing twice does nothing the second time.
    if (m_rfHandle <= 0)
        return;
    try {
        m_dev.rf->halt(m_rfHandle);
        m_dev.rf->reset(m_rfHandle, 10);
        m_dev.rf->exit(m_rfHandle);
    } catch (const std::exception &e) {
        logReaderError("CardReaders::RfReaderClose", e);
    }
    // The handle is cleared even when the teardown threw.
    m_rfHandle = 0;
}

// ---- recipes ----

CardReaders::IcKind CardReaders::icKind(const QString &icCardType)
{
    // "1" means contact and "2" means RF; any other value, empty included, asks the operator to
    // configure the reader and gives None.
    const QString t = icCardType.trimmed();
    if (t == QLatin1String("1"))
        return IcKind::Contact;
    if (t == QLatin1String("2"))
        return IcKind::Rf;
    m_prompter.information(QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
    return IcKind::None;
}

bool CardReaders::openIcReader(IcKind kind)
{
    const bool ok = kind == IcKind::Rf ? RfReaderInit() : IcReaderInit();
    // The message is skipped when RfReaderInit already showed it, so the operator sees it once.
    if (!ok && !m_rfInitMessageShown)
        m_prompter.information(QStringLiteral("IC卡读写器初始化失败!"));
    return ok;
}

bool CardReaders::OpenIcReader(const QString &icCardType)
{
    const QString t = icCardType.trimmed();
    // Unlike icKind, an unknown type gives false here with no message.
    const IcKind kind = t == QLatin1String("2") ? IcKind::Rf : t == QLatin1String("1") ? IcKind::Contact : IcKind::None;
    return kind != IcKind::None && openIcReader(kind);
}

void CardReaders::CloseIcReader(const QString &icCardType)
{
    // Any value but "2" closes the contact reader, an unknown type included; the result of
    // IcReaderExit is ignored.
    closeIcReader(icCardType.trimmed() == QLatin1String("2") ? IcKind::Rf : IcKind::Contact);
}

void CardReaders::closeIcReader(IcKind kind)
{
    if (kind == IcKind::Rf)
        RfReaderClose();
    else
        IcReaderExit();
}

CardNumberResult CardReaders::ReadIcCardNumber(const QString &icCardType)
{
    CardNumberResult out;
    const IcKind kind = icKind(icCardType);
    if (kind == IcKind::None)
        return out;
    // When the reader fails to open, openIcReader has already told the operator, so only the close
    // below follows.
    if (openIcReader(kind)) {
        if (kind == IcKind::Rf) {
            const RfSerialResult r = RfReadCardSerial();
            switch (r.status) {
            case RfSerialStatus::NoCard:
                m_prompter.information(QStringLiteral("请把M1感应IC卡放在感应机上!"));
                break;
            case RfSerialStatus::KeyNotLoaded:
                m_prompter.information(QStringLiteral("装载M1感应IC卡密码出错!"));
                break;
            case RfSerialStatus::AuthenticationFailed:
                m_prompter.information(QStringLiteral("效验M1感应IC卡密码出错!"));
                break;
            case RfSerialStatus::Ok:
                out.ok = true;
                // The signed serial gives the same text as rfSerialCardNumber; for example serial
                // 0xFFFFFFFF becomes "-1".
                out.cardNumber = QString::number(r.serial);
                break;
            }
        } else if (!IcReaderStatus() || !IcCheckCard()) {
            m_prompter.information(QStringLiteral("请插入SLE4442接触式IC卡!"));
        } else {
            const IcFieldResult f = IcReadField(QStringLiteral("CardCode"));
            if (f.status == IcFieldStatus::Ok) {
                out.ok = true;
                out.cardNumber = f.text;
            } else {
                m_prompter.information(QStringLiteral("读卡失败!"));
            }
        }
    }
    // The reader is closed on every path past icKind, including when it failed to open.
    closeIcReader(kind);
    return out;
}

CardNumberResult CardReaders::IssueIcCard(const QString &icCardType, const QString &cardNumber)
{
    const IcKind kind = icKind(icCardType);
    if (kind == IcKind::None)
        return {};
    if (kind == IcKind::Rf) {
        // RF cards are not written: their serial is the number. Re-enter
        // the read recipe without asking for the reader kind again.
        return ReadIcCardNumber(icCardType);
    }
    CardNumberResult out;
    if (openIcReader(kind)) {
        if (!IcReaderStatus() || !IcCheckCard()) {
            m_prompter.information(QStringLiteral("请插入SLE4442接触式IC卡!"));
        } else if (IcWriteField(QStringLiteral("CardCode"), cardNumber)) {
            out.ok = true;
            out.cardNumber = cardNumber;
        } else {
            m_prompter.information(QStringLiteral("写卡失败!"));
        }
    }
    closeIcReader(kind);
    return out;
}

CardNumberResult CardReaders::ReadMagCardNumber()
{
    // The read goes on even when the swiper did not open; it then reports
    // its own failure.
    JinCardInit();
    const MagReadResult r = JinCardRead();
    // The swiper is closed whatever the read returned.
    JinCardClose();
    return {r.ok, r.text};
}

} // namespace lumba
