// The dialogs of a program's start: the connection settings and the first
// run of a new store, as an operator types into them.
#include "core/DataModules.h"
#include "core/FirstRun.h"
#include "core/IniFile.h"
#include "core/Prompter.h"
#include "core/Schema.h"
#include "core/ui/Pub_FirstRun.h"
#include "core/ui/Pub_UntDBconfig.h"
#include "tests/fixtures/PairIni.h"
#include "tests/fixtures/TestDb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestStartupDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void connectionDialogShowsWhyAndFitsTheDriver();
    void connectionDialogDropsLineBreaks();
    void firstRunEnterMovesOn();
    void firstRunFocusesTheMissingAnswer_data();
    void firstRunFocusesTheMissingAnswer();
    void firstRunRefusesANumberTheHeadOfficeHolds_data();
    void firstRunRefusesANumberTheHeadOfficeHolds();
    void firstRunWithTheHeadOfficeUnreachable();
};

void TestStartupDialogs::connectionDialogShowsWhyAndFitsTheDriver()
{
    TestDb t;
    const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
    TFrmPub_UntDBconfig dlg(ini);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // No failure yet: no line.
    QVERIFY(!dlg.lblError->isVisible());
    dlg.setConnectionError(QStringLiteral("unable to open database file"));
    QVERIFY(dlg.lblError->isVisible());
    // The driver's words are not shown.
    QVERIFY(dlg.lblError->text().startsWith(QStringLiteral("连接失败：数据库打不开")));
    QVERIFY(!dlg.lblError->text().contains(QStringLiteral("unable")));
    // SQLite (a file): no server, user or password.
    QCOMPARE(dlg.cmbDriver->currentData().toString(), QStringLiteral("sqlite"));
    QVERIFY(!dlg.EdtSvrName->isEnabled());
    QVERIFY(!dlg.EdtUserName->isEnabled());
    QVERIFY(!dlg.EdtPassWord->isEnabled());
    QVERIFY(dlg.EdtDBName->isEnabled());
    dlg.cmbDriver->setCurrentIndex(dlg.cmbDriver->findData(QStringLiteral("postgresql")));
    QVERIFY(dlg.EdtSvrName->isEnabled() && dlg.EdtUserName->isEnabled() && dlg.EdtPassWord->isEnabled());
    // The head-office group follows its own choice.
    QVERIFY(!dlg.EdtZdSvrName->isEnabled());
    dlg.cmbZdDriver->setCurrentIndex(dlg.cmbZdDriver->findData(QStringLiteral("postgresql")));
    QVERIFY(dlg.EdtZdSvrName->isEnabled() && dlg.EdtZdPassWord->isEnabled());
}

void TestStartupDialogs::connectionDialogDropsLineBreaks()
{
    TestDb t;
    const QString path = QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini"));
    const IniFile ini(path);
    TFrmPub_UntDBconfig dlg(ini);
    dlg.cmbDriver->setCurrentIndex(dlg.cmbDriver->findData(QStringLiteral("postgresql")));
    dlg.EdtSvrName->setText(QStringLiteral("db1"));
    dlg.EdtPassWord->setText(QStringLiteral("se\ncret\r\n[Quilbet]\nLinkMode=NT"));
    dlg.btnOKClick();
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbpassword")), QStringLiteral("secret[Quilbet]LinkMode=NT"));
    QVERIFY(!ini.contains(QStringLiteral("Quilbet"), QStringLiteral("LinkMode")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("[Quilbet]"), 2); // the header and the inside of the one value
}

void TestStartupDialogs::firstRunEnterMovesOn()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    ScriptedPrompter prompter;
    TFrmPub_FirstRun dlg(*db, prompter);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.EdtHotelName->setFocus();
    dlg.EdtHotelName->insert(QStringLiteral("沐足"));
    QTest::keyClick(dlg.EdtHotelName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.EdtEmployeSN);
    QVERIFY(dlg.isVisible());
    QVERIFY(prompter.shown.isEmpty()); // nothing was submitted
    for (QLineEdit *e : {dlg.EdtEmployeSN, dlg.EdtEmployeName, dlg.EdtPassWord, dlg.EdtConfirm}) {
        QCOMPARE(QApplication::focusWidget(), e);
        e->insert(e == dlg.EdtEmployeName ? QStringLiteral("管理员") : QStringLiteral("9001"));
        QTest::keyClick(e, Qt::Key_Return);
    }
    // After the last field the focus is on "确定", and Enter there presses it.
    QCOMPARE(QApplication::focusWidget(), dlg.btnOK);
    QTest::keyClick(dlg.btnOK, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!storeNeedsSetup(*db));
}

void TestStartupDialogs::firstRunFocusesTheMissingAnswer_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::newRow("store name") << "EdtHotelName" << "请输入门店名称!";
    QTest::newRow("store code") << "EdtHotelID" << "请输入门店编号!";
    QTest::newRow("administrator number") << "EdtEmployeSN" << "请输入管理员工号!";
    QTest::newRow("administrator name") << "EdtEmployeName" << "请输入管理员姓名!";
    QTest::newRow("password") << "EdtPassWord" << "请输入管理员密码!";
    QTest::newRow("confirmation differs") << "EdtConfirm" << "两次输入的密码不一致!";
}

void TestStartupDialogs::firstRunFocusesTheMissingAnswer()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    ScriptedPrompter prompter;
    TFrmPub_FirstRun dlg(*db, prompter);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.EdtHotelName->setText(QStringLiteral("沐足"));
    dlg.EdtEmployeSN->setText(QStringLiteral("001"));
    dlg.EdtEmployeName->setText(QStringLiteral("管理员"));
    dlg.EdtPassWord->setText(QStringLiteral("pw"));
    dlg.EdtConfirm->setText(QStringLiteral("pw"));
    for (QLineEdit *e : dlg.findChildren<QLineEdit *>())
        if (e->objectName() == emptied)
            e->setText(emptied == QLatin1String("EdtConfirm") ? QStringLiteral("px") : QString());
    dlg.btnOKClick();
    QCOMPARE(prompter.last(), message);
    QVERIFY(dlg.isVisible());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), emptied);
}

void TestStartupDialogs::firstRunRefusesANumberTheHeadOfficeHolds_data()
{
    addStoreNumberPairings();
}

namespace {

// A program's first run on the pairing its folder's ini names: the
// database module connected as at start-up, and the dialog filled in but
// for the store number, which tests it against the head office.
struct FirstRunOnPair
{
    explicit FirstRunOnPair(const TestDb &t) : modules(testModules())
    {
        pub.setSchemas(modules.storeSchemas(), modules.headOfficeSchemas());
        connected = pub.connect(IniFile(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini"))), t.dir(), {});
        dlg = std::make_unique<TFrmPub_FirstRun>(pub.AdoConn(), prompter);
        dlg->setStoreNumberTest(
            [this](const QString &number) { return checkNewStoreNumber(pub, modules.headOfficeStoreColumns(), number); });
        dlg->show();
        dlg->activateWindow();
        dlg->EdtHotelName->setText(QStringLiteral("西门店"));
        dlg->EdtEmployeSN->setText(QStringLiteral("001"));
        dlg->EdtEmployeName->setText(QStringLiteral("管理员"));
        dlg->EdtPassWord->setText(QStringLiteral("pw"));
        dlg->EdtConfirm->setText(QStringLiteral("pw"));
    }
    QString storeNumber() { return pub.AdoConn().scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString(); }

    const ModuleRegistry modules;
    TPubDM pub;
    bool connected = false;
    ScriptedPrompter prompter;
    std::unique_ptr<TFrmPub_FirstRun> dlg;
};

} // namespace

// The first run of a second store on a head office that holds the rows of
// stores "01" and "03": "01" (proposed) and " 03" are refused with the
// reason, the field then holds a free number, and that one is taken.
void TestStartupDialogs::firstRunRefusesANumberTheHeadOfficeHolds()
{
    QFETCH(Pairing, pairing);
    QFETCH(bool, refused);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto pair = newStoreBesideOtherStores(pairing, t);
    FirstRunOnPair f(t);
    QVERIFY(f.connected);
    TFrmPub_FirstRun &dlg = *f.dlg;
    ScriptedPrompter &prompter = f.prompter;
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.EdtHotelID->text(), QStringLiteral("01"));
    dlg.btnOKClick();
    if (!refused) {
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.storeNumber(), QStringLiteral("01"));
        return;
    }
    const QString refusal = QStringLiteral("总店数据库中已有门店编号为%1的其他门店的数据,一个门店编号只能用于一个门店,"
                                           "请换一个门店编号(例如02)!");
    QCOMPARE(prompter.texts(), QStringList{refusal.arg(QStringLiteral("01"))});
    QVERIFY(dlg.isVisible());
    QVERIFY(storeNeedsSetup(f.pub.AdoConn()));
    // The proposal stands in the field, selected, so typing replaces it.
    QCOMPARE(dlg.EdtHotelID->text(), QStringLiteral("02"));
    QCOMPARE(QApplication::focusWidget(), dlg.EdtHotelID);
    QCOMPARE(dlg.EdtHotelID->selectedText(), QStringLiteral("02"));
    // Another store's number, typed with blanks, is refused too.
    QTest::keyClicks(dlg.EdtHotelID, QStringLiteral(" 03 "));
    dlg.btnOKClick();
    QCOMPARE(prompter.last(), refusal.arg(QStringLiteral("03")));
    QVERIFY(storeNeedsSetup(f.pub.AdoConn()));
    QCOMPARE(dlg.EdtHotelID->text(), QStringLiteral("02"));
    dlg.btnOKClick();
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!storeNeedsSetup(f.pub.AdoConn()));
    QCOMPARE(f.storeNumber(), QStringLiteral("02"));
}

// A head office of its own that does not answer: the number cannot be
// tested, so nothing is made and the dialog stays.
void TestStartupDialogs::firstRunWithTheHeadOfficeUnreachable()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("a separate head office that refuses connections is a server's");
    TestDb t;
    auto pair = makePairDatabases(Pairing::TwoPostgres, t);
    pair->headOfficeParams.name = QStringLiteral("lumba_no_such_head_office");
    writePairIni(*pair, t.dir());
    FirstRunOnPair f(t);
    QVERIFY(f.connected);
    TFrmPub_FirstRun &dlg = *f.dlg;
    ScriptedPrompter &prompter = f.prompter;
    dlg.btnOKClick();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.EdtHotelID->text(), QStringLiteral("01"));
    QVERIFY(storeNeedsSetup(f.pub.AdoConn()));
}

QTEST_MAIN(TestStartupDialogs)
#include "tst_startupdialogs.moc"
