// The card media of the record forms on the card simulator: stripe and IC
// writes with the written-card flag, IC reads, the RF serial as a number,
// the visual card printer's sequences, the printed face and the fingerprint
// engine.
#include "core/IniFile.h"
#include "core/Prompter.h"
#include "core/devices/CardSimulator.h"
#include "core/devices/Fingerprint.h"
#include "members/CardMedia.h"
#include "members/MemberCardReads.h"
#include "tests/fixtures/ErrorLogText.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;

namespace {

QJsonObject parse(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Records every call to the printer and hands it to the simulator.
class RecordingPrinter : public VisualCardControl
{
public:
    // Takes ownership of the real control, so the recorder is the only object that needs to be
    // kept alive while the test drives the printer.
    explicit RecordingPrinter(std::unique_ptr<VisualCardControl> inner) : m_inner(std::move(inner)) {}
    // The call is recorded before it is forwarded, so a call that fails or throws inside the
    // simulator still shows up in calls; jammedPrinterTimesOut relies on this to see the final
    // close.
    void invoke(int operation, const QVariantList &args) override
    {
        calls << qMakePair(operation, args);
        m_inner->invoke(operation, args);
    }
    QString stringProperty(int id) override { return m_inner->stringProperty(id); }
    int intProperty(int id) override { return m_inner->intProperty(id); }

    // The numbers of the commands sent (operation 16), in order.
    QList<int> commands() const
    {
        QList<int> out;
        // Calls with any other operation, such as opening or claiming the port, are skipped;
        // value(0) yields an invalid variant and so 0 if a command came with no arguments.
        for (const auto &c : calls)
            if (c.first == 16)
                out << c.second.value(0).toInt();
        return out;
    }
    // Public so tests can check each call's arguments by position and clear the list between
    // sequences.
    QList<QPair<int, QVariantList>> calls;

private:
    std::unique_ptr<VisualCardControl> m_inner;
};

// Reads an expected text from the golden directory; if the file cannot be opened it returns a
// placeholder naming the file, so the comparison fails and shows which file was not found.
QString golden(const QString &name)
{
    QFile f(QStringLiteral(LUMBA_GOLDEN_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden file %1>").arg(name);
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Every test works inside its own temporary directory, which holds both the ini file and the
// simulator's JSON, so device settings and card contents never leak outside the run.
class TestCardMedia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString simPath() const { return m_dir.filePath(QStringLiteral("CardSim.json")); }
    // A new IniFile over the same path is built on every call, so each write goes straight to the
    // file that the readers later open.
    IniFile ini() const { return IniFile(m_dir.filePath(QStringLiteral("Quilbet.ini"))); }
    void writeSim(const QJsonObject &root) { QVERIFY(CardSimulatorFile(simPath()).save(root)); }
    // The file is removed first so that a JinCardPwd key written for one data row does not carry
    // over to the next; every device is set to the simulator, and the code is written only when a
    // row supplies one.
    void writeIni(const QString &contactCode = {})
    {
        QFile::remove(ini().path());
        ini().write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini().write(QStringLiteral("Report"), QStringLiteral("IcCardDevice"), QStringLiteral("sim"));
        ini().write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
        ini().write(QStringLiteral("Report"), QStringLiteral("FingerprintDevice"), QStringLiteral("sim"));
        ini().write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        if (!contactCode.isEmpty())
            ini().write(QStringLiteral("Report"), QStringLiteral("JinCardPwd"), contactCode);
    }
    // Each call builds a new CardReaders over freshly created devices, so tests call it again
    // after rewriting the simulator file.
    std::unique_ptr<CardReaders> readers(ScriptedPrompter &p)
    {
        return std::make_unique<CardReaders>(ini(), p, createCardDevices(ini(), m_dir.path(), {}));
    }
    // Three value and message pairs; only the name can vary, so the "no name" row can pass an
    // empty name and expect its message.
    QList<RequiredField> required(const QString &name = QStringLiteral("张三"))
    {
        return {{name, QStringLiteral("请输入客户姓名!")},
                {QStringLiteral("F0001"), QStringLiteral("请输入卡面编号!")},
                {QStringLiteral("01"), QStringLiteral("请选择卡类型!")}};
    }

private slots:
    // Qt runs this before every test function, restoring the ini file with no contact code; the
    // simulator file is not reset here.
    void init() { writeIni(); }

    // The serial is reinterpreted as a signed 32-bit number: 2147483648 becomes -2147483648 and
    // 4294967292 becomes -4, while the three highest values, -3, -2 and -1, are treated as reader
    // failures and map to messages.
    void rfSerials_data()
    {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint32(0) << true << "0";
        QTest::newRow("2^31-1") << quint32(2147483647u) << true << "2147483647";
        QTest::newRow("2^31") << quint32(2147483648u) << true << "-2147483648";
        QTest::newRow("2^32-4") << quint32(4294967292u) << true << "-4";
        QTest::newRow("2^32-3") << quint32(4294967293u) << false << "效验M1感应IC卡密码出错!";
        QTest::newRow("2^32-2") << quint32(4294967294u) << false << "装载M1感应IC卡密码出错!";
        QTest::newRow("2^32-1") << quint32(4294967295u) << false << "请把M1感应IC卡放在感应机上!";
    }
    void rfSerials()
    {
        QFETCH(quint32, serial);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        // qint32(serial) wraps the unsigned value into the signed range, so 4294967295 arrives as
        // -1.
        const RfCardNumber n = rfCardNumber(RfSerialResult{RfSerialStatus::Ok, qint32(serial)});
        QCOMPARE(n.ok, ok);
        // A good result is checked by its number text, a failed one by its message.
        QCOMPARE(ok ? n.number : n.message, text);
        // The reader's own failures keep their messages apart from any value.
        QCOMPARE(rfCardNumber(RfSerialResult{RfSerialStatus::KeyNotLoaded, 5}).message,
                 QStringLiteral("装载M1感应IC卡密码出错!"));
    }

    // Each row starts from a valid setup and changes one input; card type "1" uses the contact
    // reader, "2" the RF reader, and "0" or an empty setting means no reader is configured.
    void icWriteMessages_data()
    {
        QTest::addColumn<QString>("icCardType");
        QTest::addColumn<QString>("sim");
        QTest::addColumn<QString>("contactCode");
        QTest::addColumn<QString>("flagBefore");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("flagAfter");
        QTest::addColumn<QString>("numberAfter");
        const QString contact = QStringLiteral(R"({"contact":{"present":true,"type":21,"code":"5e1b8d"}})");
        QTest::newRow("written before") << "1" << contact << "" << "y" << "8801" << "张三" << "已发卡,不能重发!" << "y" << "8801";
        QTest::newRow("no reader set") << "0" << contact << "" << "n" << "8801" << "张三"
                                       << "请在系统管理的系统设置中配置IC卡读卡器!" << "n" << "8801";
        QTest::newRow("setting empty") << "" << contact << "" << "n" << "8801" << "张三"
                                       << "请在系统管理的系统设置中配置IC卡读卡器!" << "n" << "8801";
        QTest::newRow("no number") << "1" << contact << "" << "n" << "  " << "张三" << "请输入卡号!" << "n" << "  ";
        QTest::newRow("no name") << "1" << contact << "" << "n" << "8801" << "" << "请输入客户姓名!" << "n" << "8801";
        QTest::newRow("reader missing") << "1" << R"({"contact":{"attached":false}})" << "" << "n" << "8801" << "张三"
                                        << "IC卡读写器初始化失败!" << "n" << "8801";
        QTest::newRow("no card") << "1" << R"({"contact":{"present":false}})" << "" << "n" << "8801" << "张三"
                                 << "请插入SLE4442接触式IC卡!" << "n" << "8801";
        // With the ini code differing from the card's code, the write reports the same message as
        // a missing card.
        QTest::newRow("wrong code") << "1" << contact << "123456" << "n" << "8801" << "张三" << "请插入SLE4442接触式IC卡!"
                                    << "n" << "8801";
        QTest::newRow("contact written") << "1" << contact << "" << "n" << "8801" << "张三" << "发卡成功!" << "y" << "8801";
        QTest::newRow("rf no card") << "2" << R"({"rf":{"present":false}})" << "" << "n" << "" << "张三"
                                    << "请把M1感应IC卡放在感应机上!" << "n" << "";
        // FFFFFFFE reads as -2, so a present card still fails with the key-loading message,
        // matching the 2^32-2 row of rfSerials.
        QTest::newRow("rf serial reads as -2") << "2" << R"({"rf":{"present":true,"serial":"FFFFFFFE"}})" << "" << "n" << ""
                                               << "张三" << "装载M1感应IC卡密码出错!" << "n" << "";
        QTest::newRow("rf wrong key") << "2" << R"({"rf":{"present":true,"serial":"01","key":"0102030405ff"}})" << "" << "n"
                                      << "" << "张三" << "效验M1感应IC卡密码出错!" << "n" << "";
        // The RF serial replaces the typed "12": C0000001 is 3221225473, and 3221225473 -
        // 4294967296 = -1073741823.
        QTest::newRow("rf issued") << "2" << R"({"rf":{"present":true,"serial":"C0000001"}})" << "" << "n" << "12" << "张三"
                                   << "发卡成功!" << "y" << "-1073741823";
    }
    void icWriteMessages()
    {
        QFETCH(QString, icCardType);
        QFETCH(QString, sim);
        QFETCH(QString, contactCode);
        QFETCH(QString, flagBefore);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, flagAfter);
        QFETCH(QString, numberAfter);
        writeIni(contactCode);
        writeSim(parse(sim));
        ScriptedPrompter p;
        // The flag and the number box are passed by reference; the row's expected values are
        // checked against what the write leaves in them.
        QString flag = flagBefore;
        QString box = number;
        const bool ok = writeIcCard(*readers(p), p, flag, box, icCardType, required(name));
        QCOMPARE(p.texts(), QStringList{message});
        // A true result is expected only when the flag moves from "n" to "y"; the "written before"
        // row keeps "y" and must return false.
        QCOMPARE(ok, flagAfter == QLatin1String("y") && flagBefore == QLatin1String("n"));
        QCOMPARE(flag, flagAfter);
        QCOMPARE(box, numberAfter);
    }

    // A number longer than the card's 16 bytes reads back cut to 16.
    void sleNumberCutTo16()
    {
        writeSim(parse(R"({"contact":{"present":true,"type":21,"code":"5e1b8d"}})"));
        ScriptedPrompter p;
        QString flag = QStringLiteral("n");
        QString box = QStringLiteral("12345678901234567890");
        QVERIFY(writeIcCard(*readers(p), p, flag, box, QStringLiteral("1"), required()));
        // Drops the write's own prompt so the read below can be shown to prompt nothing.
        p.clear();
        const auto read = readIcCard(*readers(p), p, QStringLiteral("1"));
        QVERIFY(read);
        QCOMPARE(*read, QStringLiteral("1234567890123456"));
        QVERIFY(p.texts().isEmpty());
    }

    // One prompter serves all three reads, so only its latest message is checked; the first read
    // happens with type "0" before any simulator contents for it are written.
    void icReadMessages()
    {
        ScriptedPrompter p;
        QVERIFY(!readIcCard(*readers(p), p, QStringLiteral("0")));
        QCOMPARE(p.last(), QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
        writeSim(parse(R"({"contact":{"present":false}})"));
        QVERIFY(!readIcCard(*readers(p), p, QStringLiteral("1")));
        QCOMPARE(p.last(), QStringLiteral("请插入SLE4442接触式IC卡!"));
        // 80000000 is 2147483648, which reads back as -2147483648, the same conversion as in
        // rfSerials.
        writeSim(parse(R"({"rf":{"present":true,"serial":"80000000"}})"));
        const auto rf = readIcCard(*readers(p), p, QStringLiteral("2"));
        QVERIFY(rf);
        QCOMPARE(*rf, QStringLiteral("-2147483648"));
    }

    // The written-card flag: "n" after a failed write, "y" after a good
    // one, and a second write is refused.
    void stripeWriteFlag()
    {
        // A detached stripe reader fails the write and leaves the flag at "n".
        writeSim(parse(R"({"magnetic":{"attached":false}})"));
        ScriptedPrompter p;
        QString flag = QStringLiteral("n");
        QVERIFY(!writeStripeCard(*readers(p), p, flag, QStringLiteral("8802")));
        QCOMPARE(flag, QStringLiteral("n"));
        QCOMPARE(p.texts(), QStringList{QStringLiteral("刷卡器初始化失败!")});

        // An empty tracks object gives a blank card in the stripe reader.
        writeSim(parse(R"({"magnetic":{"present":true,"tracks":{}}})"));
        p.clear();
        QVERIFY(writeStripeCard(*readers(p), p, flag, QStringLiteral("8802")));
        QCOMPARE(flag, QStringLiteral("y"));
        QVERIFY(p.texts().isEmpty());
        const auto read = readStripeCard(*readers(p));
        QVERIFY(read);
        QCOMPARE(*read, QStringLiteral("8802"));

        // The flag is now "y", so the second write is refused and the card keeps 8802.
        QVERIFY(!writeStripeCard(*readers(p), p, flag, QStringLiteral("8803")));
        QCOMPARE(p.last(), QStringLiteral("已发卡,不能重发!"));
        QCOMPARE(*readStripeCard(*readers(p)), QStringLiteral("8802"));
    }

    void visualIssueSequence()
    {
        // busyPolls makes the simulated printer report busy for a number of polls, so the issue
        // has to wait.
        writeSim(parse(R"({"visual":{"port":2,"present":true,"busyPolls":2}})"));
        RecordingPrinter printer(createVisualCard(ini(), m_dir.path()));
        QString flag = QStringLiteral("n");
        QString face;
        int waits = 0;
        // Each wait only counts itself; the limit is 1000 and no clock function is given.
        VisualCardWait wait{[&] { ++waits; }, 1000, {}};
        // The face text is built by the lambda from the untrimmed number, while the printer is
        // sent the trimmed one.
        issueVisualCardFor(printer, visualCardSettings(QStringLiteral("y"), QStringLiteral("com2")), flag, face,
                           QStringLiteral(" 8804 "), [](const QString &f) { return QStringLiteral("卡面编号:") + f; }, wait);
        QCOMPARE(printer.commands(), (QList<int>{95, 57, 49, 65, 70}));
        QCOMPARE(flag, QStringLiteral("y"));
        QCOMPARE(face, QStringLiteral(" 8804 "));
        // Opened on port 2 with 2, 1, 1, claimed with 0; the number trimmed;
        // every command with 0 and true; waited while busy.
        QCOMPARE(printer.calls.first().second, (QVariantList{2, 2, 1, 1}));
        QCOMPARE(printer.calls.at(1).second, (QVariantList{0}));
        QCOMPARE(printer.calls.at(3).second, (QVariantList{57, QStringLiteral("8804"), 0, true}));
        QCOMPARE(printer.calls.at(4).second, (QVariantList{49, QStringLiteral("2"), 0, true}));
        QCOMPARE(waits, 10);
        // The simulator file records what the printer received: the trimmed number and the face
        // built from " 8804 ".
        const QJsonObject card = CardSimulatorFile(simPath()).reader(QStringLiteral("visual"));
        QCOMPARE(card.value(QStringLiteral("cardNumber")).toString(), QStringLiteral("8804"));
        QCOMPARE(card.value(QStringLiteral("face")).toString(), QStringLiteral("卡面编号: 8804 "));

        printer.calls.clear();
        // Rewriting a face sends no number commands, so 57 and 49 are absent from the sequence
        // below.
        QVERIFY(rewriteVisualCardFor(printer, visualCardSettings(QStringLiteral("y"), QStringLiteral("com2")),
                                     QStringLiteral("新卡面"), wait));
        QCOMPARE(printer.commands(), (QList<int>{95, 65, 70}));

        // Not used: nothing happens.
        printer.calls.clear();
        // With the setting "n" no call reaches the printer at all.
        issueVisualCardFor(printer, visualCardSettings(QStringLiteral("n"), QStringLiteral("com2")), flag, face,
                           QStringLiteral("1"), {}, wait);
        QVERIFY(printer.calls.isEmpty());
        // "COM2" is port 1, where no printer answers: the flag becomes "n".
        flag = QStringLiteral("y");
        issueVisualCardFor(printer, visualCardSettings(QStringLiteral("y"), QStringLiteral("COM2")), flag, face,
                           QStringLiteral("1"), {}, wait);
        QCOMPARE(flag, QStringLiteral("n"));
    }

    void jammedPrinterTimesOut()
    {
        // busyPolls of -1 keeps the printer busy on every poll, so only the time limit ends the
        // wait.
        writeSim(parse(R"({"visual":{"present":true,"busyPolls":-1}})"));
        RecordingPrinter printer(createVisualCard(ini(), m_dir.path()));
        qint64 fakeMs = 0;
        int waits = 0;
        // Each wait adds 250 ms to the fake clock, so 21 waits carry it to 5250 ms, the first
        // value past the 5000 ms limit.
        VisualCardWait wait{[&] { ++waits; fakeMs += 250; }, 5000, [&] { return fakeMs; }};
        bool failed = false;
        try {
            // The direct issue call reports the timeout by throwing VisualCardError, while
            // issueVisualCardFor below returns normally, leaves the flag at "n" and logs the
            // reason instead.
            issueVisualCard(printer, 1, QStringLiteral("8805"), QStringLiteral("面"), wait);
        } catch (const VisualCardError &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(waits, 21);
        // The port is closed again after the failure.
        QCOMPARE(printer.calls.last().first, 13);
        QString flag = QStringLiteral("n");
        QString face;
        // Resets the fake clock so the second attempt gets the whole time limit again.
        fakeMs = 0;
        // The log size is taken first so only the text written by the call below is searched.
        const qint64 from = test::errorLogSize();
        issueVisualCardFor(printer, visualCardSettings(QStringLiteral("y"), QStringLiteral("com1")), flag, face,
                           QStringLiteral("8805"), {}, wait);
        QCOMPARE(flag, QStringLiteral("n"));
        // The card goes out without its face, and the log says why.
        const QString log = test::errorLogText(from);
        QVERIFY2(log.contains(QStringLiteral("issueVisualCardFor")) && log.contains(QStringLiteral("the printer stayed busy")),
                 qPrintable(log));
    }

    void faceTexts_data()
    {
        QTest::addColumn<QStringList>("foot");
        QTest::addColumn<QString>("file");
        // QStringList(10) holds ten empty lines; index 4 is CardFoot5 and index 5 is CardFoot6.
        QTest::newRow("no footers") << QStringList(10) << "face-none.txt";
        QStringList five(10);
        five[4] = QStringLiteral("欢迎光临");
        QTest::newRow("only CardFoot5") << five << "face-foot5.txt";
        QStringList six(10);
        six[5] = QStringLiteral("电话:88886666");
        QTest::newRow("only CardFoot6") << six << "face-foot6.txt";
    }
    void faceTexts()
    {
        QFETCH(QStringList, foot);
        QFETCH(QString, file);
        CardFootLines lines;
        // CardFootLines is filled by index from 0 to 9 from the row's ten entries.
        for (int i = 0; i < 10; ++i)
            lines[i] = foot.at(i);
        // Every field, including the date-time, is fixed so that the produced text can match the
        // golden file exactly.
        const NewCardFace face{QStringLiteral("金卡"), QStringLiteral("F0001"), QStringLiteral("100"),
                               QStringLiteral("1000"), QStringLiteral("2025-03-05"),
                               QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
        QCOMPARE(newCardFaceText(face, lines), golden(file));
    }

    void fingerprintEngine()
    {
        static const char picture[] = "\xff\xd8\xff\xe0 picture \xff\xd9";
        // Subtracting one drops the literal's terminating NUL, so the array holds only the picture
        // bytes.
        const QByteArray jpeg(picture, sizeof picture - 1);
        // The simulator gets the picture as Base64 and a finger label that stands for which finger
        // is placed.
        QJsonObject fp{{"attached", true}, {"finger", "zhang-thumb"}, {"picture", QString::fromLatin1(jpeg.toBase64())}};
        writeSim(QJsonObject{{"fingerprint", fp}});
        auto engine = createFingerprintEngine(ini(), m_dir.path());
        // The "sim" setting yields a SimulatedFingerprint; the cast gives access to placeFinger
        // and the callbacks that only the simulated engine has.
        auto *sim = dynamic_cast<SimulatedFingerprint *>(engine.get());
        QVERIFY(sim);
        QVERIFY(sim->initEngine());
        QVERIFY(sim->createTemplateCache() > 0);

        QList<QPair<bool, QString>> enrolled;
        QStringList captured;
        sim->onEnrolled = [&](bool ok, const QString &t) { enrolled << qMakePair(ok, t); };
        sim->onCaptured = [&](const QString &t) { captured << t; };
        // With a count of 2, the first finger reports nothing and the second completes the
        // enrolment with one callback.
        sim->setEnrollCount(2);
        sim->beginEnroll();
        QVERIFY(sim->placeFinger());
        QVERIFY(enrolled.isEmpty());
        QVERIFY(sim->placeFinger());
        QCOMPARE(enrolled.size(), 1);
        QVERIFY(enrolled.first().first);
        const QString tmpl = enrolled.first().second;
        QVERIFY(!tmpl.isEmpty());
        // The template must not carry the finger label as plain text.
        QVERIFY(!tmpl.contains(QStringLiteral("zhang")));
        QCOMPARE(sim->lastFingerJpeg(), jpeg);

        // Outside an enrolment a finger is a capture, compared by the engine.
        QVERIFY(sim->placeFinger());
        QCOMPARE(captured.size(), 1);
        QVERIFY(sim->verifyTemplates(captured.first(), tmpl));
        // A capture of another finger must not verify against zhang's template.
        fp.insert(QStringLiteral("finger"), QStringLiteral("li-thumb"));
        writeSim(QJsonObject{{"fingerprint", fp}});
        QVERIFY(sim->placeFinger());
        QVERIFY(!sim->verifyTemplates(captured.last(), tmpl));

        // Two different fingers in one enrolment fail it.
        sim->beginEnroll();
        // The finger is still li-thumb from the last write, and the second placement is
        // zhang-thumb, so the enrolment mixes two fingers.
        sim->placeFinger();
        fp.insert(QStringLiteral("finger"), QStringLiteral("zhang-thumb"));
        writeSim(QJsonObject{{"fingerprint", fp}});
        sim->placeFinger();
        QCOMPARE(enrolled.size(), 2);
        QVERIFY(!enrolled.last().first);

        // No engine configured: not available.
        ini().write(QStringLiteral("Report"), QStringLiteral("FingerprintDevice"), QString());
        auto none = createFingerprintEngine(ini(), m_dir.path());
        QVERIFY(!none->isAvailable());
        QVERIFY(!none->initEngine());
        QVERIFY(!none->verifyTemplates(tmpl, tmpl));
    }
};

// Builds main to run every private slot in order, calling init before each one; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCardMedia)
#include "tst_cardmedia.moc"
