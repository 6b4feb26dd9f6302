/*
 * Exercises the card-reader layer end to end against a simulated device file. Each test writes a
 * JSON simulator description and Report settings into one temporary directory, then builds a fresh
 * CardReaders through createCardDevices. It checks the results and the operator messages that a
 * ScriptedPrompter captures. Pure helpers for port, track, serial and swipe parsing are checked by
 * data-driven rows. The simulated devices read and write the file, so tests can change a card
 * between steps and inspect card memory after writes. Drivers that throw are covered by hand-made
 * fakes passed straight into CardReaders.
 */
#include "core/devices/CardReaders.h"
#include "core/devices/CardSimulator.h"
#include "core/IniFile.h"
#include "core/devices/KeyboardWedgeReader.h"
#include "core/Prompter.h"
#include "tests/fixtures/ErrorLogText.h"

#include <QJsonArray>
#include <stdexcept>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;

namespace {

// These are the expected operator messages. Tests compare the prompter's captured texts to them
// exactly, so any change to the wording in CardReaders must be matched here.
const QString kPleaseConfigure = QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!");
const QString kInitFailed = QStringLiteral("IC卡读写器初始化失败!");
const QString kPutRfCard = QStringLiteral("请把M1感应IC卡放在感应机上!");
const QString kKeyLoad = QStringLiteral("装载M1感应IC卡密码出错!");
const QString kKeyCheck = QStringLiteral("效验M1感应IC卡密码出错!");
const QString kInsertContact = QStringLiteral("请插入SLE4442接触式IC卡!");

// Readers whose driver throws on every call.
class ThrowingSwiper final : public MagStripeDevice
{
public:
    // Each override throws instead of returning a value. That makes CardReaders' own handling of
    // exceptions the thing that throwingDriverLogged measures.
    bool initCom(const QString &) override { throw std::runtime_error("swiper port gone"); }
    void closeCom() override { throw std::runtime_error("swiper port gone"); }
    bool readCard(int, QByteArray *) override { throw std::runtime_error("swiper port gone"); }
    bool writeCard(const QByteArray &, int) override { throw std::runtime_error("swiper port gone"); }
};

// This is the contact-reader counterpart of ThrowingSwiper. Every driver entry point, including
// beep, throws the same text, and throwingDriverLogged looks for that text in the error log.
class ThrowingContactReader final : public Sle4442Device
{
public:
    int autoInit(int, int) override { throw std::runtime_error("contact reader gone"); }
    int getStatus(int) override { throw std::runtime_error("contact reader gone"); }
    int exit(int) override { throw std::runtime_error("contact reader gone"); }
    int checkCard(int) override { throw std::runtime_error("contact reader gone"); }
    int verifyCode(int, const QByteArray &) override { throw std::runtime_error("contact reader gone"); }
    int read(int, int, int, QByteArray *) override { throw std::runtime_error("contact reader gone"); }
    int write(int, int, const QByteArray &) override { throw std::runtime_error("contact reader gone"); }
    void beep(int, int) override { throw std::runtime_error("contact reader gone"); }
};

// Turns a JSON literal into the object the simulator file stores. Through QJsonDocument, malformed
// text gives an empty object, which acts like "{}": a file with no readers.
QJsonObject parse(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

// One QTemporaryDir lives for the whole run and holds both the simulator file and the INI. Each
// test overwrites these files rather than starting from a fresh directory.
class tst_CardReaders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Devices find this file through the directory path handed to createCardDevices.
    QString simPath() const { return m_dir.filePath(QStringLiteral("CardSim.json")); }
    // A new IniFile is built on each call from the fixed path, so nothing carries over between
    // calls except what is on disk.
    IniFile ini() const { return IniFile(m_dir.filePath(QStringLiteral("Quilbet.ini"))); }

    // A QVERIFY inside a helper returns only from the helper on failure. The calling test goes on,
    // but the failure is still recorded.
    void writeSim(const QJsonObject &root) { QVERIFY(CardSimulatorFile(simPath()).save(root)); }
    void writeIni(const QMap<QString, QString> &keys)
    {
        // Removing the file first drops keys left by an earlier test, such as JinCardPwd or a
        // wedge device. Every test therefore starts from only the keys it passes.
        QFile::remove(ini().path());
        // Both device kinds default to the simulator. keyboardWedge overrides JinCardDevice after
        // calling this.
        ini().write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini().write(QStringLiteral("Report"), QStringLiteral("IcCardDevice"), QStringLiteral("sim"));
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            ini().write(QStringLiteral("Report"), it.key(), it.value());
    }
    // Every call gives a new CardReaders over freshly created devices that read the current INI
    // and simulator file. A test that rewrites either file must call this again to see the change.
    std::unique_ptr<CardReaders> readers(ScriptedPrompter &p, SwipeSource swipe = {})
    {
        return std::make_unique<CardReaders>(ini(), p, createCardDevices(ini(), m_dir.path(), std::move(swipe)));
    }

private slots:
    // icReaderPortIndex maps com1 to com4, in any case and trimmed, to 0 to 3 (e.g. "COM2" gives
    // 1) and falls back to 0. jinCardPortSettings turns comN into "N,9600,n,8,1" and passes other
    // text, including empty, unchanged.
    void portIndex_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("swiperSettings");
        QTest::newRow("com1") << "com1" << 0 << "1,9600,n,8,1";
        QTest::newRow("COM2 in capitals") << "COM2" << 1 << "2,9600,n,8,1";
        QTest::newRow("blanks trimmed") << "  com3 " << 2 << "3,9600,n,8,1";
        QTest::newRow("com4") << "Com4" << 3 << "4,9600,n,8,1";
        QTest::newRow("missing key") << "" << 0 << "";
        QTest::newRow("com5 passes unchanged") << "com5" << 0 << "com5";
        QTest::newRow("settings text passes unchanged") << "6,19200,n,8,1" << 0 << "6,19200,n,8,1";
    }
    void portIndex()
    {
        QFETCH(QString, com);
        QFETCH(int, index);
        QFETCH(QString, swiperSettings);
        QCOMPARE(icReaderPortIndex(com), index);
        QCOMPARE(jinCardPortSettings(com), swiperSettings);
    }

    // jinCardTrack keeps 1, 2, 3 and 5 after trimming. It falls back to track 1 for 0, 7, empty
    // and non-numeric text, which the magnetic rows below rely on.
    void track_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("track");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("trimmed") << " 3 " << 3;
        QTest::newRow("7 means 1") << "7" << 1;
        QTest::newRow("0 means 1") << "0" << 1;
        QTest::newRow("empty means 1") << "" << 1;
        QTest::newRow("text means 1") << "two" << 1;
    }
    void track()
    {
        QFETCH(QString, value);
        QFETCH(int, track);
        QCOMPARE(jinCardTrack(value), track);
    }

    // The RF serial's 32-bit pattern is read as a signed int. For example, 0xC0000001 is
    // 3221225473, and subtracting 2^32 gives -1073741823; 0xFFFFFFFF gives -1.
    void rfSerialAsSignedDecimal_data()
    {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("number");
        QTest::newRow("C0000001") << quint32(0xC0000001) << "-1073741823";
        QTest::newRow("80000000") << quint32(0x80000000) << "-2147483648";
        QTest::newRow("7FFFFFFF") << quint32(0x7FFFFFFF) << "2147483647";
        QTest::newRow("FFFFFFFF") << quint32(0xFFFFFFFF) << "-1";
        QTest::newRow("00000001") << quint32(1) << "1";
    }
    void rfSerialAsSignedDecimal()
    {
        QFETCH(quint32, serial);
        QFETCH(QString, number);
        QCOMPARE(rfSerialCardNumber(serial), number);
    }

    // Known codes map to fixed names, and 0 has its own unknown-type name. A code with no entry,
    // such as 7, gives an empty string instead.
    void cardTypeNames()
    {
        QCOMPARE(icCardTypeName(21), QStringLiteral("SLE4442卡"));
        QCOMPARE(icCardTypeName(0), QStringLiteral("未知卡型"));
        QCOMPARE(icCardTypeName(2), QStringLiteral("AT24C02卡"));
        QCOMPARE(icCardTypeName(50), QStringLiteral("AT88SC101"));
        QCOMPARE(icCardTypeName(62), QStringLiteral("AT93C57卡"));
        QVERIFY(icCardTypeName(7).isEmpty());
    }

    // The read recipe: every path of each IcCardType with its message, and
    // the number only when a card was read.
    void readRecipe_data()
    {
        // The columns are the IcCardType setting, simulator JSON, JinCardCom and JinCardPwd. They
        // are followed by the expected ok flag, card number and the full ordered list of messages
        // shown.
        QTest::addColumn<QString>("icCardType");
        QTest::addColumn<QString>("sim");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("messages");

        // The RF card sits on simulator port 1, which com1 selects as index 0. Its key equals the
        // built-in default checked in defaultKeysAreSettings, so an empty password reads it.
        const QString rfCard = QStringLiteral(R"({"rf":{"port":1,"present":true,"serial":"C0000001","key":"c47a02e9b31d"}})");
        const QString contactCard = QStringLiteral(
            R"({"contact":{"port":1,"present":true,"type":21,"code":"5e1b8d","areas":{"CardCode":"8800000123"}}})");

        // Only "1" (contact) and "2" (RF) are read. The values 0, empty and 3 all stop with the
        // configure message.
        QTest::newRow("0: not configured") << "0" << rfCard << "com1" << "" << false << "" << QStringList{kPleaseConfigure};
        QTest::newRow("empty: not configured") << "" << rfCard << "com1" << "" << false << "" << QStringList{kPleaseConfigure};
        QTest::newRow("3: not configured") << "3" << rfCard << "com1" << "" << false << "" << QStringList{kPleaseConfigure};

        QTest::newRow("2: no reader") << "2" << "{}" << "com1" << "" << false << "" << QStringList{kInitFailed};
        // com2 selects index 1, but the simulated reader is on port 1, so opening fails just as
        // with no reader.
        QTest::newRow("2: reader on another port") << "2" << rfCard << "com2" << "" << false << "" << QStringList{kInitFailed};
        QTest::newRow("2: no card") << "2" << R"({"rf":{"present":false,"serial":"01"}})" << "com1" << "" << false << ""
                                    << QStringList{kPutRfCard};
        // A password that is not hex fails at key loading. A well-formed wrong key instead fails
        // at key checking, with a different message.
        QTest::newRow("2: key not hex") << "2" << rfCard << "com1" << "zz" << false << "" << QStringList{kKeyLoad};
        QTest::newRow("2: wrong key") << "2" << rfCard << "com1" << "ffffffffffff" << false << ""
                                      << QStringList{kKeyCheck};
        QTest::newRow("2: default key, negative serial") << "2" << rfCard << "com1" << "" << true << "-1073741823"
                                                         << QStringList{};
        QTest::newRow("2: n means default key") << "2" << rfCard << "com1" << "n" << true << "-1073741823"
                                                << QStringList{};
        // 0xFFFFFFFF as signed is -1, and the row shows it is returned as card number "-1" rather
        // than treated as a failure.
        QTest::newRow("2: serial FFFFFFFF is a card, not a code")
            << "2" << R"({"rf":{"present":true,"serial":"FFFFFFFF"}})" << "com1" << "" << true << "-1" << QStringList{};

        QTest::newRow("1: no reader") << "1" << "{}" << "com1" << "" << false << "" << QStringList{kInitFailed};
        QTest::newRow("1: no card") << "1" << R"({"contact":{"present":false}})" << "com1" << "" << false << ""
                                    << QStringList{kInsertContact};
        // Contact reads need an SLE4442 card (type 21). The AT24C02 card, a missing card and a
        // wrong code all produce the same insert-card message.
        QTest::newRow("1: AT24C02 card") << "1" << R"({"contact":{"present":true,"type":2}})" << "com1" << "" << false
                                         << "" << QStringList{kInsertContact};
        QTest::newRow("1: wrong code") << "1" << contactCard << "com1" << "123456" << false << ""
                                       << QStringList{kInsertContact};
        QTest::newRow("1: read") << "1" << contactCard << "com1" << "" << true << "8800000123" << QStringList{};
        // Simulator port 2 matches COM2, which is index 1. The next row shows the same card with
        // an empty JinCardCom falls to index 0, so reader init fails.
        QTest::newRow("1: COM2 selects the second port")
            << "1" << R"({"contact":{"port":2,"present":true,"type":21,"areas":{"CardCode":"77"}}})" << "COM2" << ""
            << true << "77" << QStringList{};
        QTest::newRow("1: missing port key selects the first port")
            << "1" << R"({"contact":{"port":2,"present":true,"type":21,"areas":{"CardCode":"77"}}})" << "" << ""
            << false << "" << QStringList{kInitFailed};
    }
    // Every message must carry the same title, so the title is checked for each entry shown.
    void readRecipe()
    {
        QFETCH(QString, icCardType);
        QFETCH(QString, sim);
        QFETCH(QString, com);
        QFETCH(QString, pwd);
        QFETCH(bool, ok);
        QFETCH(QString, number);
        QFETCH(QStringList, messages);

        writeSim(parse(sim));
        // Both the contact and RF paths take their port from JinCardCom and their password from
        // JinCardPwd.
        writeIni({{QStringLiteral("JinCardCom"), com}, {QStringLiteral("JinCardPwd"), pwd}});
        ScriptedPrompter p;
        const CardNumberResult r = readers(p)->ReadIcCardNumber(icCardType);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.cardNumber, number);
        QCOMPARE(p.texts(), messages);
        for (const auto &s : p.shown)
            QCOMPARE(s.title, QStringLiteral("提示"));
    }

    // A non-SLE4442 card still passes init and status. IcCheckCard refuses it, its type name is
    // reported, and a field read gives NotSle4442 rather than text.
    void otherCardTypeNamed()
    {
        writeSim(parse(R"({"contact":{"present":true,"type":2}})"));
        writeIni({});
        ScriptedPrompter p;
        auto r = readers(p);
        QVERIFY(r->IcReaderInit());
        QVERIFY(r->IcReaderStatus());
        QVERIFY(!r->IcCheckCard());
        QCOMPARE(r->cardTypeName(), QStringLiteral("AT24C02卡"));
        QCOMPARE(r->IcReadField(QStringLiteral("CardCode")).status, IcFieldStatus::NotSle4442);
        QVERIFY(r->IcReaderExit());
    }

    // Type 0 also fails the check, but it reports CardUnknown, which is a different status from
    // NotSle4442, and the text stays empty.
    void unknownCardReadsNothing()
    {
        writeSim(parse(R"({"contact":{"present":true,"type":0}})"));
        writeIni({});
        ScriptedPrompter p;
        auto r = readers(p);
        QVERIFY(r->IcReaderInit());
        QVERIFY(!r->IcCheckCard());
        const IcFieldResult f = r->IcReadField(QStringLiteral("CardCode"));
        QCOMPARE(f.status, IcFieldStatus::CardUnknown);
        QVERIFY(f.text.isEmpty());
    }

    // An area ends at its first zero byte, or at the area's end when it is full.
    void areaReads_data()
    {
        // The offsets are where each area starts in the 256-byte card image: CardCode at 48 with
        // 16 bytes, CardClient at 64 and CardMoney at 128. Names with no area of their own read
        // the card-number area.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("ends at the zero byte") << "CardCode" << QByteArray("12345\0garbage", 13) << 48 << "12345";
        QTest::newRow("full area ends at its end")
            << "CardCode" << QByteArray("1234567890ABCDEFclient") << 48 << "1234567890ABCDEF";
        QTest::newRow("other names read the card number")
            << "Whatever" << QByteArray("42\0", 3) << 48 << "42";
        // The two characters take 6 UTF-8 bytes, and the zero makes 7. The area is decoded as
        // UTF-8 up to that zero.
        QTest::newRow("client area") << "CardClient" << QByteArray("张三\0", 7) << 64 << "张三";
        QTest::newRow("money area, full")
            << "CardMoney" << QByteArray("0000000000123.45tail") << 128 << "0000000000123.45";
    }
    void areaReads()
    {
        QFETCH(QString, area);
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        QFETCH(QString, text);
        // The rest of memory is 0xff. A read that ran past the zero or past the area's end would
        // pick up these bytes and fail the comparison.
        QByteArray memory(256, '\xff');
        memory.replace(offset, bytes.size(), bytes);
        // The simulator takes the card image as a hex string under "memory".
        QJsonObject contact{{"present", true}, {"type", 21}, {"memory", QString::fromLatin1(memory.toHex())}};
        writeSim(QJsonObject{{"contact", contact}});
        writeIni({});
        ScriptedPrompter p;
        auto r = readers(p);
        QVERIFY(r->IcReaderInit());
        QVERIFY(r->IcCheckCard());
        const IcFieldResult f = r->IcReadField(area);
        QCOMPARE(f.status, IcFieldStatus::Ok);
        QCOMPARE(f.text, text);
    }

    void failedReadIsAStatusNotAText()
    {
        writeSim(parse(R"({"contact":{"present":true,"type":21}})"));
        writeIni({});
        ScriptedPrompter p;
        auto r = readers(p);
        QVERIFY(r->IcReaderInit());
        QVERIFY(r->IcCheckCard());
        // The card goes away between the check and the read.
        writeSim(parse(R"({"contact":{"present":false,"type":21}})"));
        // The same CardReaders object sees the rewritten file, so the read itself fails. It
        // reports ReadFailed with empty text rather than an empty field.
        const IcFieldResult f = r->IcReadField(QStringLiteral("CardCode"));
        QCOMPARE(f.status, IcFieldStatus::ReadFailed);
        QVERIFY(f.text.isEmpty());
    }

    // A card issued on the contact reader reads back; a shorter number
    // written over a longer one leaves nothing of the old one.
    void simulatedCardWrittenAndReadBack()
    {
        // The card's code equals the default contact code and JinCardPwd is unset, so issuing and
        // reading both verify with the default.
        writeSim(parse(R"({"contact":{"present":true,"type":21,"code":"5e1b8d"}})"));
        writeIni({{QStringLiteral("JinCardCom"), QStringLiteral("com1")}});
        ScriptedPrompter p;
        // Each step uses a new CardReaders, so the number read back has to come from the simulator
        // file.
        CardNumberResult w = readers(p)->IssueIcCard(QStringLiteral("1"), QStringLiteral("8800000123456789"));
        QVERIFY(w.ok);
        QCOMPARE(readers(p)->ReadIcCardNumber(QStringLiteral("1")).cardNumber, QStringLiteral("8800000123456789"));

        w = readers(p)->IssueIcCard(QStringLiteral("1"), QStringLiteral("66"));
        QVERIFY(w.ok);
        const CardNumberResult r = readers(p)->ReadIcCardNumber(QStringLiteral("1"));
        QVERIFY(r.ok);
        QCOMPARE(r.cardNumber, QStringLiteral("66"));
        QVERIFY(p.shown.isEmpty());

        // The file holds the card's memory now.
        const QByteArray memory = CardSimulatorFile::contactMemory(CardSimulatorFile(simPath()).reader("contact"));
        // The bytes after "66" are zeros. The write therefore fills the whole 16-byte area, and
        // nothing of the earlier 16-digit number remains.
        QCOMPARE(memory.mid(48, 16), QByteArray("66").append(QByteArray(14, '\0')));

        // Longer than the area: cut to the area.
        auto rd = readers(p);
        QVERIFY(rd->IcReaderInit());
        QVERIFY(rd->IcCheckCard());
        // Twenty digits go into a 16-byte area. The write still succeeds, and the read returns the
        // first 16 digits.
        QVERIFY(rd->IcWriteField(QStringLiteral("CardCode"), QStringLiteral("12345678901234567890")));
        // The three characters take nine UTF-8 bytes and read back whole from the client area.
        QVERIFY(rd->IcWriteField(QStringLiteral("CardClient"), QStringLiteral("王小明")));
        QCOMPARE(rd->IcReadField(QStringLiteral("CardCode")).text, QStringLiteral("1234567890123456"));
        QCOMPARE(rd->IcReadField(QStringLiteral("CardClient")).text, QStringLiteral("王小明"));
    }

    void writeNeedsTheRightCode()
    {
        writeSim(parse(R"({"contact":{"present":true,"type":21,"code":"5e1b8d"}})"));
        // 111111 is not the card's code, so the issue fails with the insert-card message, like
        // every other contact failure.
        writeIni({{QStringLiteral("JinCardPwd"), QStringLiteral("111111")}});
        ScriptedPrompter p;
        const CardNumberResult w = readers(p)->IssueIcCard(QStringLiteral("1"), QStringLiteral("123"));
        QVERIFY(!w.ok);
        QCOMPARE(p.texts(), QStringList{kInsertContact});
        // Three wrong codes in all lock the card for good.
        readers(p)->ReadIcCardNumber(QStringLiteral("1"));
        // The issue and these two reads make three attempts with the wrong code. Their messages
        // are discarded by the clear below.
        readers(p)->ReadIcCardNumber(QStringLiteral("1"));
        // This restores the default, which is the card's real code, yet the next read still fails:
        // the card stays refused.
        writeIni({});
        p.clear();
        QVERIFY(!readers(p)->ReadIcCardNumber(QStringLiteral("1")).ok);
        QCOMPARE(p.texts(), QStringList{kInsertContact});
    }

    // An RF issue ignores the number passed in and returns the serial. For example, 0x0000ABCD is
    // 43981.
    void rfIssueGivesTheSerial()
    {
        writeSim(parse(R"({"rf":{"present":true,"serial":"0000ABCD"}})"));
        writeIni({});
        ScriptedPrompter p;
        const CardNumberResult r = readers(p)->IssueIcCard(QStringLiteral("2"), QStringLiteral("ignored"));
        QVERIFY(r.ok);
        QCOMPARE(r.cardNumber, QStringLiteral("43981"));
    }

    // The default code and key are settings with the built-in values, and
    // never appear in what the operator is shown.
    void defaultKeysAreSettings()
    {
        // With no key settings, the built-in values apply.
        writeIni({});
        CardReaderSettings s = CardReaderSettings::read(ini());
        QCOMPARE(s.contactCode, QStringLiteral("5e1b8d"));
        QCOMPARE(s.rfKey, QStringLiteral("c47a02e9b31d"));

        writeIni({{QStringLiteral("IcCardDefaultPwd"), QStringLiteral("a1b2c3")},
                  {QStringLiteral("RfCardDefaultKey"), QStringLiteral("0102030405ff")},
                  {QStringLiteral("JinCardPwd"), QStringLiteral("N")}});
        // Capital "N" also means the default, and the default is now RfCardDefaultKey. The card
        // keyed 0102030405ff therefore reads, and serial "01" gives "1".
        s = CardReaderSettings::read(ini());
        QCOMPARE(s.contactCode, QStringLiteral("a1b2c3"));
        QCOMPARE(s.rfKey, QStringLiteral("0102030405ff"));

        writeSim(parse(R"({"rf":{"present":true,"serial":"01","key":"0102030405ff"}})"));
        ScriptedPrompter p;
        QCOMPARE(readers(p)->ReadIcCardNumber(QStringLiteral("2")).cardNumber, QStringLiteral("1"));

        // A card keyed with the built-in value now fails, because the configured default has
        // replaced it.
        writeSim(parse(R"({"rf":{"present":true,"serial":"01","key":"c47a02e9b31d"}})"));
        QVERIFY(!readers(p)->ReadIcCardNumber(QStringLiteral("2")).ok);
        // p collects messages from both reads, and none of them may contain either key.
        for (const QString &t : p.texts()) {
            QVERIFY(!t.contains(QLatin1String("0102030405ff")));
            QVERIFY(!t.contains(QLatin1String("c47a02e9b31d")));
        }
    }

    // The simulator swiper is on port 1, which both com1 and COM1 open. JinCardTrack picks the
    // entry stored under that number in "tracks".
    void magneticSimulator_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("track");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("track 2") << "com1" << "2" << true << "8800123" << QStringList{};
        QTest::newRow("track 7 reads track 1") << "com1" << "7" << true << "B8800123^MEMBER" << QStringList{};
        QTest::newRow("empty track reads track 1") << "COM1" << "" << true << "B8800123^MEMBER" << QStringList{};
        // An empty JinCardCom gives empty port settings. Init fails with its own message, and then
        // the read fails with another, both shown in that order.
        QTest::newRow("missing port: the swiper does not open, the read says so")
            << "" << "2" << false << "" << QStringList{QStringLiteral("刷卡器初始化失败!"), QStringLiteral("读卡失败!")};
        QTest::newRow("track not on the card") << "com1" << "3" << false << ""
                                               << QStringList{QStringLiteral("读卡失败!")};
    }
    void magneticSimulator()
    {
        QFETCH(QString, com);
        QFETCH(QString, track);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        writeSim(parse(R"({"magnetic":{"port":1,"present":true,"tracks":{"1":"B8800123^MEMBER","2":"8800123"}}})"));
        writeIni({{QStringLiteral("JinCardCom"), com}, {QStringLiteral("JinCardTrack"), track}});
        ScriptedPrompter p;
        const CardNumberResult r = readers(p)->ReadMagCardNumber();
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.cardNumber, text);
        QCOMPARE(p.texts(), messages);
    }

    // This simulator entry has no "port", yet the swiper still opens on com2.
    void magneticWriteAndRead()
    {
        writeSim(parse(R"({"magnetic":{"present":true,"tracks":{}}})"));
        writeIni({{QStringLiteral("JinCardCom"), QStringLiteral("com2")}, {QStringLiteral("JinCardTrack"), QStringLiteral("3")}});
        ScriptedPrompter p;
        auto r = readers(p);
        QVERIFY(r->JinCardInit());
        // The write goes to track 3, as JinCardTrack says, and a read on the same object returns
        // it.
        QVERIFY(r->JinCardWrite(QStringLiteral("6600777")));
        const MagReadResult m = r->JinCardRead();
        r->JinCardClose();
        QVERIFY(m.ok);
        QCOMPARE(m.text, QStringLiteral("6600777"));
        QVERIFY(p.shown.isEmpty());

        // With no card present, init still succeeds and the write fails. p held nothing before, so
        // last() is the write-failed message.
        writeSim(parse(R"({"magnetic":{"present":false}})"));
        auto r2 = readers(p);
        QVERIFY(r2->JinCardInit());
        QVERIFY(!r2->JinCardWrite(QStringLiteral("1")));
        QCOMPARE(p.last(), QStringLiteral("写卡失败!"));
    }

    // A swipe uses %…? for track 1 and ;…? for track 2, with a second ; segment or a + segment for
    // track 3. Text with no sentinels is taken, trimmed, as whichever track is asked for.
    void swipeTracks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("track");
        QTest::addColumn<QString>("value"); // "<none>" for no value
        const QString full = QStringLiteral("%B8800123^WANG/XM^2512?;8800123=2512?;0123456789?");
        QTest::newRow("track 1 of a full swipe") << full << 1 << "B8800123^WANG/XM^2512";
        QTest::newRow("track 2 of a full swipe") << full << 2 << "8800123=2512";
        QTest::newRow("track 3 of a full swipe") << full << 3 << "0123456789";
        QTest::newRow("track 3 with plus") << ";123?+456?" << 3 << "456";
        QTest::newRow("bare data is the track asked for") << "8800123" << 2 << "8800123";
        QTest::newRow("bare data, trimmed") << " 8800123 \r" << 1 << "8800123";
        // Sentinels are present but there is no track 1 segment, so nothing is returned rather
        // than the whole text.
        QTest::newRow("track 2 only, track 1 asked") << ";8800123?" << 1 << "<none>";
        QTest::newRow("empty swipe") << "" << 2 << "<none>";
        // For track 4, the row shows the whole typed text returned unchanged.
        QTest::newRow("track 4 takes the whole text") << ";1?" << 4 << ";1?";
    }
    void swipeTracks()
    {
        QFETCH(QString, typed);
        QFETCH(int, track);
        QFETCH(QString, value);
        const auto got = magTrackFromSwipe(typed, track);
        QCOMPARE(got.has_value() ? *got : QStringLiteral("<none>"), value);
    }

    // Only JinCardDevice becomes "wedge". That swiper takes its text from the SwipeSource instead
    // of the simulator file.
    void keyboardWedge()
    {
        writeIni({{QStringLiteral("JinCardTrack"), QStringLiteral("2")}});
        ini().write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("wedge"));
        QStringList swipes{QStringLiteral("%B1^X?;8800999?")};
        bool abandon = false;
        // The lambda captures by reference, so every copy passed to readers() shares the queue and
        // the abandon flag. Returning nullopt stands for a swipe that never came.
        SwipeSource source = [&]() -> std::optional<QString> {
            if (abandon || swipes.isEmpty())
                return std::nullopt;
            return swipes.takeFirst();
        };
        ScriptedPrompter p;
        // Track 2 of the swipe holds the number.
        CardNumberResult r = readers(p, source)->ReadMagCardNumber();
        QVERIFY(r.ok);
        QCOMPARE(r.cardNumber, QStringLiteral("8800999"));
        QVERIFY(p.shown.isEmpty());

        abandon = true;
        // An abandoned swipe makes the read fail with the read-failed message and an empty number.
        r = readers(p, source)->ReadMagCardNumber();
        QVERIFY(!r.ok);
        QVERIFY(r.cardNumber.isEmpty());
        QCOMPARE(p.texts(), QStringList{QStringLiteral("读卡失败!")});

        p.clear();
        // The wedge swiper does not write, so JinCardWrite fails with the write-failed message.
        QVERIFY(!readers(p, source)->JinCardWrite(QStringLiteral("1")));
        QCOMPARE(p.texts(), QStringList{QStringLiteral("写卡失败!")});
    }

    // A driver that throws is a failed operation with its message, and the
    // reason is in the program's log.
    void throwingDriverLogged()
    {
        writeIni({});
        ScriptedPrompter p;
        // Devices are built by hand instead of through createCardDevices, so CardReaders calls the
        // throwing fakes.
        CardDeviceSet devices;
        devices.magnetic = std::make_unique<ThrowingSwiper>();
        devices.contact = std::make_unique<ThrowingContactReader>();
        CardReaders r(ini(), p, std::move(devices));
        // The log size is taken before the calls, so errorLogText(from) holds only lines written
        // by this test.
        const qint64 from = test::errorLogSize();
        QVERIFY(!r.JinCardInit());
        QCOMPARE(p.texts(), QStringList{QStringLiteral("刷卡器初始化失败!")});
        // Contact init fails as well. The messages were checked before this call, so only the
        // swiper's message is asserted.
        QVERIFY(!r.IcReaderInit());
        const QString log = test::errorLogText(from);
        // Each log entry names the CardReaders method and carries the exception's text.
        QVERIFY2(log.contains(QStringLiteral("CardReaders::JinCardInit")) && log.contains(QStringLiteral("swiper port gone")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("CardReaders::IcReaderInit")) && log.contains(QStringLiteral("contact reader gone")),
                 qPrintable(log));
    }
};

// The test runs as its own executable. The moc include supplies the Q_OBJECT code for a class
// defined in this .cpp file.
QTEST_MAIN(tst_CardReaders)
#include "tst_cardreaders.moc"
