// The card lookup kiosk: the card found, its password changed and the
// change refused on every pairing of store and head office (cards live at
// the head office); and the window as a member meets it: the keypad, the
// lines by kind appended search after search, the password change with its
// question, the printout, the visual card's face and port, and the
// analysis window of the card's kind.
#include "core/IniFile.h"
#include "core/devices/CardSimulator.h"
#include "customer/CardKiosk.h"
#include "customer/ui/UntCs_FindCardInfo.h"
#include "members/CardStore.h"
#include "tests/customer/AnalysisStandIns.h"
#include "tests/customer/LockerDesk.h"
#include "tests/customer/TicketScreens.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

// Registers Pairing as a metatype, so it can be a QTest data column and be fetched.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// A missing golden file yields a marker text rather than an empty string, so the failing
// comparison names the file.
QString golden(const QString &name)
{
    QFile f(QStringLiteral(LUMBA_GOLDEN_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden file %1>").arg(name);
    return QString::fromUtf8(f.readAll());
}

// Reads one card by CardCode from the given table, which may carry a schema, using the shared
// select list; no row gives a default MemberCard.
members::MemberCard cardOn(Db &db, const QString &table, const QString &code)
{
    const auto r = db.row(QStringLiteral("SELECT %1 FROM %2 WHERE CardCode = ?").arg(members::memberCardSelectList(), table), {code});
    return r ? members::memberCardFrom(*r) : members::MemberCard{};
}

} // namespace

// A LockerDesk over a fresh TestDb is built for each test and dropped in cleanup, desk first.
class TestCardKiosk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<LockerDesk> m_desk;
    LockerDesk &d() { return *m_desk; }
    QStringList m_opened;

    // The card simulator's file in the test folder, which visualCardPort sets up and reads the
    // printed face back from.
    QString simPath() const { return QDir(m_t->dir()).filePath(QStringLiteral("CardSim.json")); }
    // Updates every row of the settings table, then reloads both cached setting queries, so values
    // read through them reflect the change.
    void setting(const char *table, const char *column, const QString &value)
    {
        d().db().exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(table), QLatin1String(column)), {value});
        d().ws.ctx->Mz_Dm->qrySys_system.reload();
        d().ws.ctx->CY_Dm->qrySys_config.reload();
    }
    // The kiosk is made the active window, so keyboard focus lands in it; keypad relies on the
    // card box having focus.
    std::unique_ptr<TFrmCs_FindCardInfo> kiosk()
    {
        auto w = openWindow<TFrmCs_FindCardInfo>(d(), QStringLiteral("TFrmCs_FindCardInfo"));
        if (w) {
            w->activateWindow();
            QApplication::setActiveWindow(w.get());
            QCoreApplication::processEvents();
        }
        return w;
    }
    // Types the number on the keypad into the card box and searches.
    void search(TFrmCs_FindCardInfo &w, const QString &number)
    {
        w.EdtCardNo->setFocus();
        w.btnClear->click();
        w.EdtCardNo->setText(number);
        QTest::keyClick(w.EdtCardNo, Qt::Key_Return);
    }
    // The raw stored form, compared before and after a change.
    QString storedPassword(const char *code)
    {
        return d().db().scalar(QStringLiteral("SELECT Password FROM HY_Member WHERE CardCode = ?"), {QLatin1String(code)}).toString();
    }

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }
    // Gives four sample cards a discount, a total top-up, an adviser and the stored form of
    // password 1234; these values appear in the kiosk's lines and are what passwordChange checks
    // against.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
        d().db().exec(QStringLiteral("UPDATE HY_Member SET AgioRate = 0.9, CzSumMoney = 500, AdviserName = '林教练', "
                                     "Password = ? WHERE CardCode IN ('IC0001', 'JC0001', 'SD0001', 'FC0001')"),
                      {members::cardPasswordToStore(QStringLiteral("1234"))});
        m_opened.clear();
    }
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void onEveryPairing_data();
    void onEveryPairing();
    void linesBySearch();
    void passwordChange_data();
    void passwordChange();
    void printout_data();
    void printout();
    void faceText();
    void visualCardPort_data();
    void visualCardPort();
    void keypad();
    void analysisOfTheKind();
    void looksOnScreen();
};

void TestCardKiosk::onEveryPairing_data()
{
    QTest::addColumn<Pairing>("pairing");
    // Only pairings that pairingRuns allows become rows, so the row count depends on which
    // databases are available.
    for (const auto &p : {qMakePair(Pairing::OneDatabase, "one database"), qMakePair(Pairing::TwoSqliteFiles, "two SQLite files"),
                          qMakePair(Pairing::TwoPostgres, "two PostgreSQL"),
                          qMakePair(Pairing::SqliteStorePostgresHeadOffice, "SQLite + PostgreSQL")})
        if (pairingRuns(p.first))
            QTest::newRow(p.second) << p.first;
}

void TestCardKiosk::onEveryPairing()
{
    QFETCH(Pairing, pairing);
    // Databases of their own, beside the desk's.
    const TestDb own;
    const auto pair = makePairDatabases(pairing, own);
    Pair::Conns c = connectWithSchemas(*pair, QStringLiteral("kiosk"));
    const QString members = c.table(QStringLiteral("HY_Member"));
    const QString insert = QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, ClientName, Password, isBlankOut) "
                                          "VALUES (?, ?, ?, ?, ?, 'n')").arg(members);
    c.ho().exec(insert, {"HQ0001", "H0001", "IdCard", "总店客", members::cardPasswordToStore(QStringLiteral("1111"))});
    // This card's face number equals the first card's card number, to show that a card number wins
    // over a repeated face number.
    c.ho().exec(insert, {"HQ0002", "HQ0001", "JiFenCard", "面号同码", ""});
    const CardKiosk kiosk(members::HeadOfficeDb{c.ho(), c.schema});
    // By face number and by card number; the card number first when a face
    // number repeats it.
    QCOMPARE(kiosk.find(QStringLiteral(" H0001 "))->CardCode, QStringLiteral("HQ0001"));
    QCOMPARE(kiosk.find(QStringLiteral("HQ0001"))->ClientName, QStringLiteral("总店客"));
    QVERIFY(!kiosk.find(QStringLiteral("H9999")));

    members::MemberCard card = *kiosk.find(QStringLiteral("H0001"));
    // The typed password is trimmed as well: " 1111 " matches, "111" does not.
    QVERIFY(!CardKiosk::passwordMatches(card, QStringLiteral("111")));
    QVERIFY(CardKiosk::passwordMatches(card, QStringLiteral(" 1111 ")));
    QCOMPARE(kiosk.changePassword(card, QStringLiteral("2222")), KioskPasswordStatus::Changed);
    const members::MemberCard after = cardOn(c.ho(), members, QStringLiteral("HQ0001"));
    // The head office keeps the password in stored form, not as typed, yet it verifies against the
    // new one.
    QVERIFY(after.Password != QStringLiteral("2222"));
    QVERIFY(members::verifyCardPassword(after, QStringLiteral("2222")));
    // Changed meanwhile by another workstation: the old copy writes nothing.
    QCOMPARE(kiosk.changePassword(card, QStringLiteral("3333")), KioskPasswordStatus::ChangedElsewhere);
    QVERIFY(members::verifyCardPassword(cardOn(c.ho(), members, QStringLiteral("HQ0001")), QStringLiteral("2222")));
    // An empty new password leaves the card without one.
    QCOMPARE(kiosk.changePassword(after, QString()), KioskPasswordStatus::Changed);
    QVERIFY(members::verifyCardPassword(cardOn(c.ho(), members, QStringLiteral("HQ0001")), QString()));
    c.ho().exec(QStringLiteral("DELETE FROM %1 WHERE CardCode = 'HQ0002'").arg(members));
    members::MemberCard gone;
    gone.CardCode = QStringLiteral("HQ0002");
    // A card deleted since it was read gives NoCard.
    QCOMPARE(kiosk.changePassword(gone, QStringLiteral("1")), KioskPasswordStatus::NoCard);
}

void TestCardKiosk::linesBySearch()
{
    auto w = kiosk();
    QVERIFY(w);
    QCOMPARE(w->SuiTitleBar->text(), QStringLiteral("会员查卡--->只有充值卡才能修改密码"));
    // Framed by the window manager as the other pop-ups, under its title.
    QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(w->windowFlags() & Qt::Dialog);
    QCOMPARE(w->windowTitle(), QStringLiteral("会员查卡"));
    search(*w, QStringLiteral("F0001"));
    // Each field is followed by an empty line. The stored-value card shows its balance, while the
    // time-period card instead shows its total top-up, count and adviser.
    const QStringList stored{"  发 卡 店:01", "", "  卡 类 型:金卡", "", "  持 卡 人:张三", "", "  发卡日期:2024-01-01", "",
                             "  卡中积分:100", "", "  卡折扣率:0.9", "", "  卡中余额:1000", "", "  有效日期:2025-01-01", ""};
    QCOMPARE(w->EdtCardInfo->toPlainText().split(QLatin1Char('\n')), stored);
    QCOMPARE(w->heldCard()->CardCode, QStringLiteral("IC0001"));
    // A second search adds its block below the first.
    search(*w, QStringLiteral("SD0001"));
    const QStringList period{"  发 卡 店:02", "", "  卡 类 型:月卡", "", "  持 卡 人:赵六", "", "  发卡日期:2024-01-01", "",
                             "  累计充值:500", "", "  卡中积分:0", "", "  卡折扣率:0.9", "", "  累计次数:5", "",
                             "  有效日期:2025-01-01", "", "  启蒙教练:林教练", ""};
    QCOMPARE(w->EdtCardInfo->toPlainText().split(QLatin1Char('\n')), stored + period);
    // A sub-card is found and held, without lines; an unknown number
    // keeps the memo and holds nothing.
    search(*w, QStringLiteral("F0002"));
    QCOMPARE(w->heldCard()->CardCode, QStringLiteral("FC0001"));
    QCOMPARE(w->EdtCardInfo->toPlainText().split(QLatin1Char('\n')), stored + period);
    QVERIFY(d().ws.prompter.shown.isEmpty());
    search(*w, QStringLiteral("F9999"));
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("该卡不存在!")});
    QCOMPARE(d().ws.prompter.shown.first().title, QStringLiteral("提示"));
    QVERIFY(!w->heldCard());
    QCOMPARE(w->EdtCardInfo->toPlainText().split(QLatin1Char('\n')), stored + period);
}

// answers feeds the prompter's questions; an empty list marks rows where no question may be asked.
// held says whether a card is still held afterwards.
void TestCardKiosk::passwordChange_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("asStored"); // the card's password before: "1234" as sampled, "NULL" none, "" empty
    QTest::newRow("wrong password") << "4321" << QList<bool>{} << QStringList{"密码不正确!"} << false << true << "1234";
    QTest::newRow("no") << "1234" << QList<bool>{false} << QStringList{"您确认修改密码吗?"} << false << false << "1234";
    QTest::newRow("yes") << "1234" << QList<bool>{true} << QStringList{"您确认修改密码吗?"} << true << false << "1234";
    QTest::newRow("none stored") << "" << QList<bool>{true} << QStringList{"您确认修改密码吗?"} << true << false << "NULL";
    QTest::newRow("empty stored") << "" << QList<bool>{true} << QStringList{"您确认修改密码吗?"} << true << false << "";
    QTest::newRow("none stored, a password typed")
        << "1234" << QList<bool>{} << QStringList{"密码不正确!"} << false << true << "NULL";
}

void TestCardKiosk::passwordChange()
{
    QFETCH(QString, current);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, said);
    QFETCH(bool, changed);
    QFETCH(bool, held);
    QFETCH(QString, asStored);
    // Only JC0001's password is altered; for "NULL" it is set to NULL, for "" to an empty string.
    if (asStored != QLatin1String("1234"))
        d().db().exec(asStored == QLatin1String("NULL")
                             ? QStringLiteral("UPDATE HY_Member SET Password = NULL WHERE CardCode = 'JC0001'")
                             : QStringLiteral("UPDATE HY_Member SET Password = '' WHERE CardCode = 'JC0001'"));
    auto w = kiosk();
    search(*w, QStringLiteral("F0004"));
    const QString before = storedPassword("JC0001");
    w->EdtPassword->setText(current);
    w->EdtNewPassword->setText(QStringLiteral("8888"));
    d().ws.prompter.answers = answers;
    w->btnModPwd->click();
    QCOMPARE(d().ws.prompter.texts(), said);
    // The new password never appears in any message, and every question uses the warning icon.
    for (const auto &s : d().ws.prompter.shown) {
        QVERIFY(!s.text.contains(QStringLiteral("8888")));
        if (s.question)
            QCOMPARE(s.icon, Prompter::Icon::Warning);
    }
    const QString after = storedPassword("JC0001");
    QCOMPARE(after != before, changed);
    // The stored value is never the plain new password; whether it verifies against 8888 shows
    // whether the change landed.
    QVERIFY(after != QStringLiteral("8888"));
    members::MemberCard stored;
    stored.Password = after;
    QCOMPARE(members::verifyCardPassword(stored, QStringLiteral("8888")), changed);
    // A wrong password keeps the card held, while a question, answered either way, releases it.
    QCOMPARE(w->heldCard().has_value(), held);
    // Without a held card printing does nothing and the analysis asks for a search.
    if (!held) {
        QVERIFY(w->btnPrintClick().isEmpty());
        d().ws.prompter.clear();
        w->btnDetail->click();
        QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("请先点查询按钮!")});
    }
    // A number that finds no card is said so before anything is asked.
    d().ws.prompter.clear();
    // The card number is changed without a new search; the change looks the number up again and
    // reports the missing card before asking.
    w->EdtCardNo->setText(QStringLiteral("F9999"));
    w->btnModPwd->click();
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("该卡不存在!")});
}

void TestCardKiosk::printout_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("lines");
    // The separator line is 52 dashes.
    const QString dashes(52, QLatin1Char('-'));
    QTest::newRow("stored value") << "F0001"
                                  << QStringList{"沐足养生会所", "会员卡信息", dashes, "卡面编号:F0001", "持卡姓名:张三",
                                                 "卡内金额:1000.00", "打印日期:2024-03-05", "客人签名:"};
    QTest::newRow("count") << "F0004"
                           << QStringList{"沐足养生会所", "会员卡信息", dashes, "卡面编号:F0004", "持卡姓名:王五",
                                          "卡内次数:10.00", "打印日期:2024-03-05", "客人签名:"};
    // A time-period card and a sub-card have no value line.
    QTest::newRow("time period") << "F0005"
                                 << QStringList{"沐足养生会所", "会员卡信息", dashes, "卡面编号:F0005", "持卡姓名:赵六",
                                                "打印日期:2024-03-05", "客人签名:"};
    QTest::newRow("sub-card") << "F0002"
                              << QStringList{"沐足养生会所", "会员卡信息", dashes, "卡面编号:F0002", "持卡姓名:张小三",
                                             "打印日期:2024-03-05", "客人签名:"};
}

void TestCardKiosk::printout()
{
    QFETCH(QString, number);
    QFETCH(QStringList, lines);
    // The hotel name becomes the printout's first line.
    setting("sys_system", "HotelName", QStringLiteral("沐足养生会所"));
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    auto w = kiosk();
    search(*w, number);
    const QString file = w->btnPrintClick();
    QVERIFY(!file.isEmpty());
    QStringList printed;
    // Lines are trimmed and blank ones dropped, so only the text and its order are compared, not
    // the spacing.
    for (const QString &l : pdfText(file).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            printed << l.trimmed();
    QCOMPARE(printed, lines);
}

void TestCardKiosk::faceText()
{
    members::CardFootLines foot;
    foot[0] = QStringLiteral("欢迎光临");
    foot[2] = QStringLiteral("沐足养生会所");
    foot[6] = QStringLiteral("电话:020-88888888");
    const members::MemberCard card = cardOn(d().db(), QStringLiteral("HY_Member"), QStringLiteral("IC0001"));
    QCOMPARE(kioskCardFace(card, foot), golden(QStringLiteral("kiosk-face.txt")));
}

void TestCardKiosk::visualCardPort_data()
{
    QTest::addColumn<QString>("com");
    QTest::addColumn<int>("printerPort");
    QTest::addColumn<bool>("written");
    // Lowercase "com2" reaches port 2; uppercase "COM2" and an empty setting both reach port 1.
    QTest::newRow("com2 is port 2") << "com2" << 2 << true;
    QTest::newRow("COM2 is port 1") << "COM2" << 1 << true;
    QTest::newRow("COM2 misses port 2") << "COM2" << 2 << false;
    QTest::newRow("empty is port 1") << "" << 1 << true;
}

void TestCardKiosk::visualCardPort()
{
    QFETCH(QString, com);
    QFETCH(int, printerPort);
    QFETCH(bool, written);
    const IniFile ini = d().ws.ctx->ini();
    // Selects the simulated device, whose JSON file gives the visual reader's port and a present
    // card.
    ini.write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    ini.write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    CardSimulatorFile(simPath()).save(
        QJsonDocument::fromJson(QStringLiteral(R"({"visual":{"port":%1,"present":true}})").arg(printerPort).toUtf8()).object());
    setting("CY_config", "isVisualCard", QStringLiteral("y"));
    setting("CY_config", "VisualCardCom", com);
    setting("CY_config", "CardFoot1", QStringLiteral("欢迎光临"));
    auto w = kiosk();
    search(*w, QStringLiteral("F0001"));
    QVERIFY(!w->btnPrintClick().isEmpty());
    const QString face = CardSimulatorFile(simPath()).reader(QStringLiteral("visual")).value(QStringLiteral("face")).toString();
    // A face is written only when the configured port matches the simulator's.
    QCOMPARE(!face.isEmpty(), written);
    if (written)
        QVERIFY(face.startsWith(QStringLiteral("欢迎光临\n\r\n\r会员卡种:金卡\n\r会员卡号:IC0001")));
    // A device failure says nothing.
    QVERIFY(d().ws.prompter.shown.isEmpty());
}

void TestCardKiosk::keypad()
{
    auto w = kiosk();
    QVERIFY(w->EdtCardNo->hasFocus());
    // The keypad buttons take no focus, so clicking them leaves the focus on the edit they type
    // into.
    for (QPushButton *b : {w->btnDigit[0], w->btnClearLeft, w->btnClear})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    w->btnDigit[1]->click();
    w->btnDigit[2]->click();
    QCOMPARE(w->EdtCardNo->text(), QStringLiteral("12"));
    w->EdtCardNo->setText(QStringLiteral(" 12"));
    // A leading space and the last digit both go, leaving "1". A further click empties the box,
    // and one more on an empty box leaves it empty.
    w->btnClearLeft->click();
    QCOMPARE(w->EdtCardNo->text(), QStringLiteral("1"));
    w->btnClearLeft->click();
    w->btnClearLeft->click();
    QCOMPARE(w->EdtCardNo->text(), QString());
    // Into the focused edit, the keys leaving the focus where it is.
    w->EdtPassword->setFocus();
    w->btnDigit[7]->click();
    w->btnDigit[0]->click();
    QCOMPARE(w->EdtPassword->text(), QStringLiteral("70"));
    QVERIFY(w->EdtPassword->hasFocus());
    w->EdtNewPassword->setFocus();
    w->btnDigit[9]->click();
    w->btnClear->click();
    QCOMPARE(w->EdtNewPassword->text(), QString());
    QCOMPARE(w->EdtPassword->text(), QStringLiteral("70"));
    // With the focus on none of the three, the keys do nothing.
    w->EdtCardInfo->setFocus();
    w->btnDigit[5]->click();
    w->btnClearLeft->click();
    w->btnClear->click();
    QCOMPARE(w->EdtCardNo->text() + w->EdtPassword->text() + w->EdtNewPassword->text(), QStringLiteral("70"));
}

void TestCardKiosk::analysisOfTheKind()
{
    standInAnalysisWindows(*d().ws.ctx, m_opened);
    auto w = kiosk();
    w->btnDetail->click();
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("请先点查询按钮!")});
    // Five cards are searched but four windows open: the sub-card F0002 opens none, while F0004
    // and F0005 share the count-card window.
    for (const char *number : {"F0001", "F0003", "F0004", "F0005", "F0002"}) {
        search(*w, QLatin1String(number));
        w->btnDetail->click();
    }
    QCOMPARE(m_opened, (QStringList{"TFrmCs_MemberFx:IC0001", "TFrmCs_JiFenCardFx:JF0001", "TFrmCs_JiCiCardFx:JC0001",
                                    "TFrmCs_JiCiCardFx:SD0001"}));
}

void TestCardKiosk::looksOnScreen()
{
    auto w = kiosk();
    // Two searches fill the memo with two blocks, the largest content checked here against a 1024
    // x 768 screen.
    search(*w, QStringLiteral("F0001"));
    search(*w, QStringLiteral("F0004"));
    QVERIFY(w->minimumSizeHint().width() <= 1024 && w->minimumSizeHint().height() <= 768);
    // A screenshot is saved only when LUMBA_SCREENSHOT_DIR is set.
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QStringLiteral("kiosk.png")));
}

QTEST_MAIN(TestCardKiosk)
#include "tst_cardkiosk.moc"
