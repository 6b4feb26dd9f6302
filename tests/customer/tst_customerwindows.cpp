// The customer-service windows as a cashier meets them, offscreen: the
// customer picker and the callers that ask for it, the card read buttons
// on the card simulators, the customer-service menu, the fitness and
// locker set-up, the locker board with its status dialog, and the locker
// hire list with its contract window and voucher.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/Startup.h"
#include "core/devices/CardReaders.h"
#include "core/devices/CardSimulator.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "customer/ui/UntCS_ClientServiceIndex.h"
#include "customer/ui/UntCs_CabinetHire.h"
#include "customer/ui/UntCs_CabinetHireDetail.h"
#include "customer/ui/UntCs_ChoiceClient.h"
#include "customer/ui/UntCs_JsTcConfig.h"
#include "customer/ui/UntST_CabinetControl.h"
#include "customer/ui/UntST_CabinetStatus.h"
#include "dispatch/ui/UntMz_WaiterDaoPaiDetail.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/LockerSetupPanel.h"
#include "frontdesk/ui/UntQT_CabinetConfig.h"
#include "members/MemberCardReads.h"
#include "tests/customer/CustomerScreens.h"
#include "tests/customer/LockerDesk.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Gives the session's operator one right by adding a row to Sys_popedom with the session's OpLsh
// and the right as ModuleID. The key is "T" plus the number, so grant(d, 51) stores "T51". The
// menu and board checks then let the operator through without logging in again.
void grant(LockerDesk &d, int right)
{
    d.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                {QStringLiteral("T%1").arg(right), d.ws.ctx->session.opLsh(), right});
}

// What a menu entry docked: its class, "page" for the "not yet available" page.
QString docked(TFrmCS_ClientServiceIndex *m)
{
    // Returns an empty string when the menu has nothing docked, so a comparison against a class
    // name fails rather than crashing.
    QWidget *w = m->dockedForm();
    if (!w)
        return {};
    // The placeholder page is recognised by its object name, not its class, and is reported as
    // "page".
    if (w->objectName() == QLatin1String("notYetAvailable"))
        return QStringLiteral("page");
    // Drops any namespace prefix from the class name, so "lumba::customer::TFrmCs_JsTcConfig"
    // gives "TFrmCs_JsTcConfig". A name without "::" comes back whole, because section(-1) then
    // returns the entire string.
    return QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// Counts how many of the board's buttons in D are enabled. The page tests use this as the number
// of lockers shown on the current page.
int enabledButtons(const TFrmST_CabinetStatus &w)
{
    int n = 0;
    for (QToolButton *b : w.D)
        n += b->isEnabled() ? 1 : 0;
    return n;
}

} // namespace

// Qt Test fixture. Each test slot gets a fresh database and locker desk from init(), and cleanup()
// tears them down. The slots drive the real windows offscreen: they call their click handlers or
// send key events, then check the Prompter's recorded messages and the database rows.
class TestCustomerWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built from the TestDb in init(). The tests reach the context, the Prompter, the clock and
    // the database helpers through it.
    std::unique_ptr<LockerDesk> m_desk;
    LockerDesk &d() { return *m_desk; }
    // Message texts the scripted Prompter recorded since its last clear, in the order they were
    // shown. The tests compare this list to assert both which warnings appeared and that none did.
    QStringList shown() { return d().ws.prompter.texts(); }
    // The card simulator's file is kept in the per-test database directory, so each test starts
    // without a simulated card.
    QString simPath() const { return QDir(m_t->dir()).filePath(QStringLiteral("CardSim.json")); }
    // Parses the JSON and saves its top-level object as the simulator state. Malformed JSON gives
    // Qt an empty object, so a typo in a row means "no device present" rather than an error.
    void simulator(const QByteArray &json) { CardSimulatorFile(simPath()).save(QJsonDocument::fromJson(json).object()); }
    void setting(const char *table, const char *column, const QString &value)
    {
        // Updates every row of the table, with no WHERE clause. Table and column are spliced into
        // the SQL text, so only literal names are passed; the value is bound.
        d().db().exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(table), QLatin1String(column)), {value});
        // Both cached settings queries are reloaded after the update, so windows opened afterwards
        // read the new IcCardType or VisualCardCom.
        d().ws.ctx->Mz_Dm->qrySys_system.reload();
        d().ws.ctx->CY_Dm->qrySys_config.reload();
    }

private slots:
    void init()
    {
        // Each slot runs against a new TestDb and LockerDesk, so rows added by one test never
        // reach another.
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
        // Every test starts with locker type T1. setUpScreen deletes it to begin without any
        // types.
        d().addType(QStringLiteral("T1"), QStringLiteral("男宾柜"));
        const IniFile ini = d().ws.ctx->ini();
        // Routes each card device to the simulator, so reads come from CardSim.json rather than
        // real hardware.
        for (const char *device : {"JinCardDevice", "IcCardDevice", "VisualCardDevice"})
            ini.write(QStringLiteral("Report"), QString::fromLatin1(device), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
    }
    void cleanup()
    {
        // The desk is released before the TestDb it was built from, so nothing of the desk
        // outlives the database object.
        m_desk.reset();
        m_t.reset();
    }

    void pickerChoices_data();
    void pickerChoices();
    void pickerEmptyAndCancelled();
    void callersGetTheChoice();
    void readButtons_data();
    void readButtons();
    void readersClosed_data();
    void readersClosed();
    void menuCaptions();
    void menuRights_data();
    void menuRights();
    void menuHeadOfficeFirst();
    void menuReplacesTheDockedWindow();
    void setUpScreen();
    void fitnessItemEditKeptOnLeaving();
    void boardPages_data();
    void boardPages();
    void boardStatusDialog();
    void boardLookUpAndPictures();
    void hireFromTheList();
    void hireDraftAndCardChecks();
    void hireRefusesMoneyPaidOut_data();
    void hireRefusesMoneyPaidOut();
    void looks();
};

// Tab index, the key of the row to choose, the picker's ChoiceMode, the expected ClientKind and
// the expected name. An empty name means the name is read from HY_Member for that card.
void TestCustomerWindows::pickerChoices_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("stored-value card") << 0 << "IC0001" << "ALL" << "MemberCard" << "张三";
    // Under JiFenProduct the picker still opens on the member cards, and a points card can be
    // chosen.
    QTest::newRow("points card, mode JiFenProduct") << 0 << "JF0001" << "JiFenProduct" << "MemberCard" << "";
    QTest::newRow("disabled card") << 0 << "JY0001" << "" << "MemberCard" << "";
    // The '#' inside the name stays in ClientText, giving "王#五#NC01#NorClient". The '#' separators
    // are therefore not unique in that text.
    QTest::newRow("non-member with # in the name") << 1 << "NC01" << "ALL" << "NorClient" << "王#五";
    QTest::newRow("credit client") << 2 << "GZ0001" << "ALL" << "GuaZhang" << "宏达公司";
    QTest::newRow("business card") << 3 << "MP01" << "ALL" << "CallCard" << "赵六";
}

void TestCustomerWindows::pickerChoices()
{
    QFETCH(int, tab);
    QFETCH(QString, key);
    QFETCH(QString, mode);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    // Seeds one non-member and one business card, so tabs 1 and 3 have a row to select. Member
    // cards and credit clients come from the desk's own data.
    d().db().exec(QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientName, Sex) VALUES ('NC01', '王#五', '男')"));
    d().db().exec(QStringLiteral("INSERT INTO HY_CallingCard (CardCode, Name, Duty) VALUES ('MP01', '赵六', '经理')"));
    QString expectedName = name;
    if (expectedName.isEmpty())
        expectedName = d().db().scalar(QStringLiteral("SELECT ClientName FROM HY_Member WHERE CardCode = ?"), {key}).toString();
    TFrmCs_ChoiceClient picker(*d().ws.ctx);
    // The picker lives on the stack, so closing it must not delete it. The same applies to every
    // stack window below.
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    picker.ChoiceMode = mode;
    picker.show();
    // Whatever the mode, the member cards first, every card listed.
    QCOMPARE(picker.Pgc->currentIndex(), 0);
    QCOMPARE(picker.rowsShown(), d().count(QStringLiteral("SELECT COUNT(*) FROM HY_Member")));
    picker.Pgc->setCurrentIndex(tab);
    // Finds the grid on the current tab. rowOfId maps the key to its row in the model, so the test
    // selects a row without knowing the sort order.
    auto *grid = static_cast<QTableView *>(picker.Pgc->currentWidget()->findChild<QTableView *>());
    grid->selectRow(static_cast<RowModelBase *>(grid->model())->rowOfId(key));
    // Enter confirms.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(picker.ClientKind, kind);
    QCOMPARE(picker.ClientCode, key);
    // ClientText joins name, code and kind with '#'. For the credit client this gives
    // "宏达公司#GZ0001#GuaZhang".
    QCOMPARE(picker.ClientText, expectedName + QLatin1Char('#') + key + QLatin1Char('#') + kind);
    QCOMPARE(picker.choice().ClientName, expectedName);
    // A confirmed choice hides the window and shows no message.
    QVERIFY(!picker.isVisible());
    QVERIFY(shown().isEmpty());
}

void TestCustomerWindows::pickerEmptyAndCancelled()
{
    // The non-members are empty: nothing to choose, the window stays.
    d().db().exec(QStringLiteral("DELETE FROM HY_ClientService"));
    TFrmCs_ChoiceClient picker(*d().ws.ctx);
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    picker.show();
    // Tab 1 has no rows after the DELETE above. The confirm button then warns and leaves
    // ClientKind empty instead of closing.
    picker.Pgc->setCurrentIndex(1);
    picker.btnClient->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("客户为空!")});
    QVERIFY(picker.isVisible());
    QVERIFY(picker.ClientKind.isEmpty());
    // The find box of the business cards moves to the row that shows the text.
    d().db().exec(QStringLiteral("INSERT INTO HY_CallingCard (CardCode, Name, Mobile) VALUES ('MP01', '赵六', '138'), "
                                 "('MP02', '钱七', '139')"));
    picker.Pgc->setCurrentIndex(3);
    // Rows are MP01 then MP02, so "139" (MP02's mobile) moves the current row of DBGridEh2 to
    // index 1.
    QVERIFY(picker.findInGrid(picker.DBGridEh2, QStringLiteral("139")));
    QCOMPARE(picker.DBGridEh2->currentIndex().row(), 1);
    // Esc, and "[Esc] 放弃", return nothing, whatever was chosen.
    picker.Pgc->setCurrentIndex(0);
    // Esc on the first tab's grid hides the picker, and all three result strings stay empty, even
    // though a row was current.
    QTest::keyClick(picker.IDGrid, Qt::Key_Escape);
    QVERIFY(!picker.isVisible());
    QVERIFY(picker.ClientKind.isEmpty() && picker.ClientCode.isEmpty() && picker.ClientText.isEmpty());
    TFrmCs_ChoiceClient second(*d().ws.ctx);
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    second.show();
    // A second picker checks the cancel button on its own, with nothing chosen before it.
    second.btnClientCancel->click();
    QVERIFY(second.choice().ClientCode.isEmpty());
    QVERIFY(!second.isVisible());
}

void TestCustomerWindows::callersGetTheChoice()
{
    // The front desk's openings ask through the service.
    TFrmPub_UntLogoForm form(*d().ws.ctx);
    // Arranges the pick before the call that opens the picker: the credit client on tab 2.
    pickOnTab(2, QStringLiteral("GZ0001"));
    const auto c = frontdesk::chooseClient(form, QStringLiteral("ALL"));
    QVERIFY(c.has_value());
    QCOMPARE(c->ClientText, QStringLiteral("宏达公司#GZ0001#GuaZhang"));
    QVERIFY(shown().isEmpty());
    // The dispatch booking entry takes the member card chosen.
    addSampleDispatch(d().db(), d().ws.clock.today());
    // The booking window needs the sample dispatch data for today before it opens.
    auto booking = openWindow<dispatch::TFrmMz_WaiterDaoPaiDetail>(d(), QStringLiteral("TFrmMz_WaiterDaoPaiDetail"));
    QVERIFY(booking);
    pickOnTab(0, QStringLiteral("IC0001"));
    booking->btnClientClick();
    // The picker returns card code IC0001, while the booking shows the card face F0001 that
    // belongs to that member.
    QCOMPARE(booking->EdtCardFaceID->text(), QStringLiteral("F0001"));
    QVERIFY(shown().isEmpty());
}

void TestCustomerWindows::readButtons_data()
{
    // Columns: the button pressed, IcCardType in sys_system, VisualCardCom in CY_config, the
    // simulator JSON, the card field after the read (still "typed" when nothing was filled in) and
    // the messages expected.
    QTest::addColumn<QString>("button"); // stripe, visual, ic
    QTest::addColumn<QString>("icCardType");
    QTest::addColumn<QString>("visualCom");
    QTest::addColumn<QByteArray>("sim");
    QTest::addColumn<QString>("field");   // the card field after the read
    QTest::addColumn<QStringList>("said");
    const QByteArray stripe = R"({"magnetic":{"present":true,"tracks":{"1":"F0001"}}})";
    const QByteArray noStripe = R"({"magnetic":{"present":false}})";
    const QByteArray contact = R"({"contact":{"present":true,"type":21,"areas":{"CardCode":"IC0001"}}})";
    const QByteArray lockedContact = R"({"contact":{"present":true,"type":21,"code":"123456","areas":{"CardCode":"IC0001"}}})";
    const QByteArray noContact = R"({"contact":{"present":false}})";
    const QByteArray rf = R"({"rf":{"present":true,"serial":"FFFFFFFE"}})";
    const QByteArray noRf = R"({"rf":{"present":false}})";
    const QByteArray rfKey = R"({"rf":{"present":true,"serial":"00000010","key":"aaaaaaaaaaaa"}})";
    const QStringList none;
    QTest::newRow("stripe") << "stripe" << "0" << "" << stripe << "F0001" << none;
    QTest::newRow("stripe, no card") << "stripe" << "0" << "" << noStripe << "typed" << QStringList{"读卡失败!"};
    // These rows fix how the COM setting picks a port. "com3" reads from port 3. "COM2" reads a
    // card on port 1 but not one on port 2.
    QTest::newRow("visual com3") << "visual" << "0" << "com3"
                                 << QByteArray(R"({"visual":{"attached":true,"port":3,"present":true,"cardNumber":"F0001"}})")
                                 << "F0001" << none;
    QTest::newRow("visual COM2 drives port 1") << "visual" << "0" << "COM2"
                                               << QByteArray(R"({"visual":{"attached":true,"port":2,"present":true,"cardNumber":"F0001"}})")
                                               << "typed" << none;
    QTest::newRow("visual COM2 on port 1") << "visual" << "0" << "COM2"
                                           << QByteArray(R"({"visual":{"attached":true,"port":1,"present":true,"cardNumber":"F0001"}})")
                                           << "F0001" << none;
    QTest::newRow("visual empty") << "visual" << "0" << ""
                                  << QByteArray(R"({"visual":{"attached":true,"port":1,"present":false}})") << "typed" << none;
    // IcCardType 0 means no IC reader is set: the button asks for one to be configured and reads
    // nothing.
    QTest::newRow("ic 0") << "ic" << "0" << "" << contact << "typed" << QStringList{"请在系统管理的系统设置中配置IC卡读卡器!"};
    QTest::newRow("ic 1") << "ic" << "1" << "" << contact << "F0001" << none;
    QTest::newRow("ic 1, no card") << "ic" << "1" << "" << noContact << "typed" << QStringList{"请插入SLE4442接触式IC卡!"};
    // A contact card carrying a code is refused with the same message as a missing card.
    QTest::newRow("ic 1, wrong code") << "ic" << "1" << "" << lockedContact << "typed" << QStringList{"请插入SLE4442接触式IC卡!"};
    QTest::newRow("ic 2, no card") << "ic" << "2" << "" << noRf << "typed" << QStringList{"请把M1感应IC卡放在感应机上!"};
    QTest::newRow("ic 2, wrong key") << "ic" << "2" << "" << rfKey << "typed" << QStringList{"效验M1感应IC卡出错!"};
    // A readable rf serial that matches no member puts "-2" in the field and reports the card as
    // not existing. Because no face F0001 was read, the member lookup doesn't run.
    QTest::newRow("ic 2, serial") << "ic" << "2" << "" << rf << "-2" << QStringList{"会员卡不存在!"};
    // IcCardType 3 leaves the field and the Prompter untouched.
    QTest::newRow("ic 3") << "ic" << "3" << "" << contact << "typed" << none;
}

void TestCustomerWindows::readButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, icCardType);
    QFETCH(QString, visualCom);
    QFETCH(QByteArray, sim);
    QFETCH(QString, field);
    QFETCH(QStringList, said);
    simulator(sim);
    setting("sys_system", "IcCardType", icCardType);
    setting("CY_config", "VisualCardCom", visualCom);
    // On the contract window, whose lookup fills in the member.
    TFrmCs_CabinetHireDetail w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // "typed" marks the field before the read. A row expecting "typed" therefore asserts the read
    // didn't overwrite it.
    w.EdtCardCode->setText(QStringLiteral("typed"));
    // Cleared after the window is shown, so only the read's own messages are compared.
    d().ws.prompter.clear();
    MemberCardReadButtons *b = w.cardButtons;
    if (button == QLatin1String("stripe"))
        b->btnWriteToCard->click();
    else if (button == QLatin1String("visual"))
        b->btnVisualCard->click();
    else
        b->btnIcCard->click();
    QCOMPARE(w.EdtCardCode->text(), field);
    QCOMPARE(shown(), said);
    // The window's lookup ran after a good read only.
    const bool found = field == QLatin1String("F0001");
    QCOMPARE(w.member().has_value(), found);
    QCOMPARE(w.EdtClientName->text(), found ? QStringLiteral("张三") : QString());
}

namespace {

// Readers that count their openings and closings where the test reads them.
struct ReaderCounts
{
    // Incremented by the autoInit or init overrides of the counting devices below.
    int opened = 0;
    // Incremented by their exit overrides. readersClosed compares it to opened.
    int closed = 0;
};
struct CountingContact : Sle4442Device
{
    explicit CountingContact(ReaderCounts &c, bool card) : counts(c), hasCard(card) {}
    ReaderCounts &counts;
    bool hasCard;
    // Returns 1 after counting, and readersClosed's "contact card" row expects that to go on to a
    // read. The comma expression counts first and then yields the return value.
    int autoInit(int, int) override { return ++counts.opened, 1; }
    // 0 when a card is in the reader, 1 when not. Only failAt 1 builds a contact reader without a
    // card.
    int getStatus(int) override { return hasCard ? 0 : 1; }
    int exit(int) override { return ++counts.closed, 0; }
    int checkCard(int) override { return 21; }
    int verifyCode(int, const QByteArray &) override { return 0; }
    int read(int, int, int length, QByteArray *out) override
    {
        *out = QByteArray("8801").leftJustified(length, '\0');
        return 0;
    }
    int write(int, int, const QByteArray &) override { return 0; }
    void beep(int, int) override {}
};
struct CountingRf : MifareDevice
{
    CountingRf(ReaderCounts &c, int failAt) : counts(c), fail(failAt) {}
    ReaderCounts &counts;
    int fail;
    int init(int, int) override { return ++counts.opened, 1; }
    // Always writes the same serial and fails selection only when fail is 1. The "rf serial" row
    // expects "-1" as the number.
    int selectCard(int, quint32 *serial) override { return *serial = 4294967295u, fail == 1 ? 1 : 0; }
    // fail 2 makes the key load fail, and fail 3 below makes authentication fail. This gives one
    // row per step of the rf read.
    int loadKey(int, int, int, const QString &) override { return fail == 2 ? 1 : 0; }
    int authenticate(int, int, int) override { return fail == 3 ? 1 : 0; }
    void beep(int, int) override {}
    void halt(int) override {}
    void reset(int, int) override {}
    void exit(int) override { ++counts.closed; }
};

} // namespace

void TestCustomerWindows::readersClosed_data()
{
    QTest::addColumn<QString>("icCardType");
    // For contact rows failAt 1 means no card. For rf rows it picks which step fails; the contact
    // device is built but not used.
    QTest::addColumn<int>("failAt"); // contact: 1 no card; rf: 1 select, 2 key, 3 authentication
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("said");
    // Reasons are compared as ints, so the data columns can carry the enum values.
    const int none = int(members::NoCardNumber::None), notRead = int(members::NoCardNumber::NotRead);
    QTest::newRow("contact card") << "1" << 0 << "8801" << none << 1 << "";
    QTest::newRow("contact, no card") << "1" << 1 << "" << notRead << 1 << "请插入SLE4442接触式IC卡!";
    QTest::newRow("rf -1") << "2" << 1 << "" << notRead << 1 << "请把M1感应IC卡放在感应机上!";
    QTest::newRow("rf -2") << "2" << 2 << "" << notRead << 1 << "装载M1感应IC卡密码出错!";
    QTest::newRow("rf -3") << "2" << 3 << "" << notRead << 1 << "效验M1感应IC卡出错!";
    QTest::newRow("rf serial") << "2" << 0 << "-1" << none << 1 << "";
    // Types 0 and 3 open no reader at all, so both counts stay 0.
    QTest::newRow("no reader") << "0" << 0 << "" << int(members::NoCardNumber::NoIcReader) << 0
                               << "请在系统管理的系统设置中配置IC卡读卡器!";
    QTest::newRow("another reader") << "3" << 0 << "" << int(members::NoCardNumber::OtherIcReader) << 0 << "";
}

void TestCustomerWindows::readersClosed()
{
    QFETCH(QString, icCardType);
    QFETCH(int, failAt);
    QFETCH(QString, number);
    QFETCH(int, reason);
    QFETCH(int, opened);
    QFETCH(QString, said);
    ReaderCounts counts;
    members::CardReadDevices devices;
    // The read asks for readers through this factory. Each call builds a CardReaders over fresh
    // counting devices that share one ReaderCounts, so every open and close lands in counts.
    devices.readers = [&](Prompter &p) {
        CardDeviceSet set;
        set.contact = std::make_unique<CountingContact>(counts, failAt != 1);
        set.rf = std::make_unique<CountingRf>(counts, failAt);
        return std::make_unique<CardReaders>(d().ws.ctx->ini(), p, std::move(set));
    };
    devices.icCardType = icCardType;
    const members::CardNumberRead r = members::readCardNumber(members::CardReadMedium::IcCard, devices, d().ws.prompter);
    QCOMPARE(r.number, number);
    QCOMPARE(int(r.reason), reason);
    // An empty expected message means the Prompter showed nothing.
    QCOMPARE(shown(), said.isEmpty() ? QStringList() : QStringList{said});
    // Opened once when a reader is named, and closed again in every case.
    QCOMPARE(counts.opened, opened);
    // At least one close per open, whether the read succeeded or failed part way. Closing more
    // than once is allowed.
    QVERIFY(counts.closed >= counts.opened);
}

void TestCustomerWindows::menuCaptions()
{
    TFrmCS_ClientServiceIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    // Each entry's object name with the caption it must show, including the "* " prefix and the
    // exit entry's "Esc 关闭".
    const QList<QPair<QString, QString>> expected{{"btnTouShu", "* 投诉回访"},      {"btnMpCard", "* 名片管理"},
                                                  {"btnMemberBreak", "* 会员请假"}, {"btnComePhone", "* 来电提醒"},
                                                  {"btnClientInfoCenter", "* 客户综合分析"}, {"btnMemberTiChe", "* 体检管理"},
                                                  {"btnMemberJsPlan", "* 健身计划"}, {"btnJcConfig", "* 基础资料"},
                                                  {"btnExit", "Esc 关闭"}};
    for (const auto &[name, caption] : expected) {
        QVERIFY2(m.entry(name), qPrintable(name));
        QCOMPARE(m.entry(name)->text(), caption);
    }
    QVERIFY(m.group(QStringLiteral("客服中心")) && m.group(QStringLiteral("检测健身")));
    // The incoming-call entry is the only one whose style is checked for bold.
    QVERIFY(m.entry(QStringLiteral("btnComePhone"))->styleSheet().contains(QStringLiteral("bold")));
    // A press on "Esc 关闭" closes the menu.
    QTest::mousePress(m.entry(QStringLiteral("btnExit")), Qt::LeftButton);
    QVERIFY(!m.isVisible());
}

void TestCustomerWindows::menuRights_data()
{
    QTest::addColumn<QString>("entry");
    // Rights are ModuleIDs granted through grant(). Right 0 marks entries that open for any
    // operator.
    QTest::addColumn<int>("right"); // 0: every operator
    QTest::addColumn<QString>("opens");
    QTest::newRow("complaints") << "btnTouShu" << 133 << "TFrmCs_PlaintVisiterLog";
    QTest::newRow("business cards") << "btnMpCard" << 2003 << "TFrmHY_CallingCard";
    QTest::newRow("member leave") << "btnMemberBreak" << 133 << "TFrmCs_MemberLeave";
    QTest::newRow("incoming calls") << "btnComePhone" << 0 << "TFrmCs_ComePhoneTx";
    QTest::newRow("information centre") << "btnClientInfoCenter" << 0 << "TFrmCs_ClientInfoCenter";
    QTest::newRow("body checks") << "btnMemberTiChe" << 56 << "TFrmCs_MemberTiJian";
    QTest::newRow("fitness plans") << "btnMemberJsPlan" << 56 << "TFrmCs_JianShenPlan";
    QTest::newRow("base data") << "btnJcConfig" << 56 << "TFrmCs_JsTcConfig";
}

void TestCustomerWindows::menuRights()
{
    QFETCH(QString, entry);
    QFETCH(int, right);
    QFETCH(QString, opens);
    // The cashier holds none of the menu's rights.
    d().ws.loginAs(QStringLiteral("002"));
    TFrmCS_ClientServiceIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    m.entry(entry)->click();
    if (right != 0) {
        QCOMPARE(shown(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
        // The refusal must be a warning and dock nothing.
        QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::Warning);
        QVERIFY(!m.dockedForm());
        grant(d(), right);
        d().ws.prompter.clear();
        // Clicked again after the grant, the same entry now docks its window without any message.
        m.entry(entry)->click();
    }
    QVERIFY(shown().isEmpty());
    QCOMPARE(docked(&m), opens);
    if (opens == QLatin1String("page")) {
        auto *label = m.dockedForm()->findChild<QLabel *>(QStringLiteral("lblMessage"));
        QVERIFY(label && label->text().contains(m.entry(entry)->text().mid(2)));
    }
}

void TestCustomerWindows::menuHeadOfficeFirst()
{
    const IniFile ini(iniPath());
    // Points the head-office database at something that can't be opened: a path that doesn't exist
    // for SQLite, an unknown database name otherwise.
    if (driverUnderTest() == DbDriver::Sqlite)
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), m_t->dir() + QStringLiteral("/missing/dir/zd.db"));
    else
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
    ScriptedPrompter prompter;
    FixedClock clock;
    // A separate context with its own scripted Prompter and fixed clock, so startup reads the
    // changed ini. The desk's context, built in init(), is not used here.
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    // Startup must still finish even though the head-office database can't be reached.
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
    // Logs in as operator 002 by setting the session row straight from Sys_Account joined to its
    // hotel.
    ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                    "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '002'")));
    TFrmCS_ClientServiceIndex m(ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    // The network before the right; the complaints go straight to their right.
    for (const QString entry : {"btnMemberBreak", "btnClientInfoCenter"}) {
        prompter.clear();
        m.entry(entry)->click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    }
    prompter.clear();
    // The complaints entry shares right 133 with member leave but skips the head-office check and
    // is refused for the right alone.
    m.entry(QStringLiteral("btnTouShu"))->click();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
    QVERIFY(!m.dockedForm());
}

void TestCustomerWindows::menuReplacesTheDockedWindow()
{
    TFrmCS_ClientServiceIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    m.btnJcConfigExecute();
    // QPointer becomes null once the first docked form is destroyed, so the test can observe its
    // deletion.
    QPointer<QWidget> first = m.dockedForm();
    QCOMPARE(docked(&m), QStringLiteral("TFrmCs_JsTcConfig"));
    m.btnMpCardExecute();
    QCOMPARE(docked(&m), QStringLiteral("TFrmHY_CallingCard"));
    // Polled with QTRY_VERIFY because the replaced form may be deleted later through the event
    // loop rather than at once.
    QTRY_VERIFY(first.isNull());
    // The main window's "客服" opens it by its class.
    QVERIFY(d().ws.ctx->windows().find(QStringLiteral("TFrmCS_ClientServiceIndex")));
    // The registry must list the hire list under right 53 and the status board with no rights at
    // all.
    QCOMPARE(d().ws.ctx->windows().descriptor(QStringLiteral("TFrmCs_CabinetHire"))->rights, QList<int>{53});
    QVERIFY(d().ws.ctx->windows().descriptor(QStringLiteral("TFrmST_CabinetStatus"))->rights.isEmpty());
}

void TestCustomerWindows::setUpScreen()
{
    // Deletes all locker types, including init's T1, so the lockers tab starts without any type.
    d().db().exec(QStringLiteral("DELETE FROM CY_CabinetType"));
    auto w = openWindow<TFrmCs_JsTcConfig>(d(), QStringLiteral("TFrmCs_JsTcConfig"));
    QVERIFY(w);
    QCOMPARE(w->pgc->tabText(0), QStringLiteral("健身项目"));
    QCOMPARE(w->pgc->tabText(1), QStringLiteral("储物柜"));
    // Fitness items: a name is needed; two saved in one millisecond get two keys.
    w->btnAddClick();
    // The first fitness item gets code 100000000. The second, saved right after it, must get
    // 100000001 and not repeat the first.
    QCOMPARE(w->EdtJsItemCode->text(), QStringLiteral("100000000"));
    w->BtnSaveClick();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入健身训练项目名称!"));
    w->EdtJsItemName->setText(QStringLiteral("跑步"));
    w->BtnSaveClick();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
    w->btnAddClick();
    w->EdtJsItemName->setText(QStringLiteral("游泳"));
    w->chkIsStop->setChecked(true);
    w->BtnSaveClick();
    QCOMPARE(w->items().size(), 2);
    QCOMPARE(w->items().at(1).JsItemCode, QStringLiteral("100000001"));
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT isStop FROM Cs_JianShenItem WHERE JsItemName = '游泳'")).toString(),
             QStringLiteral("y"));
    // Queues a yes for the delete question. One of the two items is removed.
    d().ws.prompter.answers = {true};
    w->btnDelClick();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_JianShenItem")), 1);
    // The lockers tab has its own buttons: the window's are off there.
    w->pgc->setCurrentIndex(1);
    // On the lockers tab the window's own add, delete and save buttons are disabled, so the
    // panel's buttons are the only way to edit.
    QVERIFY(!w->btnAdd->isEnabled() && !w->btnDel->isEnabled() && !w->BtnSave->isEnabled());
    frontdesk::LockerSetupPanel *p = w->lockers;
    p->btnAddItemClick();
    // With no type yet, adding a locker is refused.
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先增加类型!"));
    w->pgc->setCurrentIndex(0);
    QVERIFY(w->btnAdd->isEnabled() && w->BtnSave->isEnabled());
    // A type made at the front desk is here, and one made here is there.
    frontdesk::Lockers(d().db()).saveType({QStringLiteral("FD1"), QStringLiteral("前台柜")}, true);
    w->close();
    w = openWindow<TFrmCs_JsTcConfig>(d(), QStringLiteral("TFrmCs_JsTcConfig"));
    QCOMPARE(w->lockers->types().size(), 1);
    QCOMPARE(w->lockers->gbItem->title(), QStringLiteral("前台柜"));
    w->lockers->btnAddItemClick();
    auto *model = w->lockers->gridItem->model();
    // The item grid has two columns, and the new row's first cell takes the locker code.
    QCOMPARE(model->columnCount(), 2);
    model->setData(model->index(0, 0), QStringLiteral("Q01"));
    w->lockers->btnSaveItemClick();
    // A new locker is stored free, with status KX.
    QCOMPARE(d().locker(QStringLiteral("Q01"), "Status"), QStringLiteral("KX"));
    w->lockers->btnDelTypeClick();
    // A type that still has lockers can't be deleted.
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先删除该类下的明细!"));
    w->lockers->btnAddTypeClick();
    auto *types = w->lockers->gridType->model();
    // The added type is row 1, after FD1, and must then be visible on the front desk's own screen,
    // which shows two types.
    types->setData(types->index(1, 0), QStringLiteral("女宾柜"));
    w->lockers->btnSaveTypeClick();
    frontdesk::TFrmQT_CabinetConfig frontDesk(*d().ws.ctx);
    frontDesk.setAttribute(Qt::WA_DeleteOnClose, false);
    frontDesk.show();
    QCOMPARE(frontDesk.types().size(), 2);
    // A locker in use goes only after the question, on either screen.
    d().db().exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'YD' WHERE CabinetCode = 'Q01'"));
    w->close();
    w = openWindow<TFrmCs_JsTcConfig>(d(), QStringLiteral("TFrmCs_JsTcConfig"));
    // Selects FD1 by its id rather than by position, since the order of the two types is not fixed
    // here.
    for (int i = 0; i < w->lockers->types().size(); ++i)
        if (w->lockers->types().at(i).CabinetTypeID == QLatin1String("FD1"))
            w->lockers->gridType->selectRow(i);
    QCOMPARE(w->lockers->lockers().size(), 1);
    d().ws.prompter.clear();
    w->lockers->btnDelItemClick();
    // Deleting a locker in use asks first. The count of one shows Q01 was kept.
    QCOMPARE(shown(), QStringList{QStringLiteral("该储物柜正在使用中,确定要删除吗?")});
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_CabinetDetail")), 1);
}

// A name or stop flag changed and another item chosen: posted, as the
// save would; an empty name keeps the operator on the item. Closing the
// window posts the item shown.
void TestCustomerWindows::fitnessItemEditKeptOnLeaving()
{
    d().db().exec(QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName, isStop) VALUES ('100000000', '跑步', 'n'), "
                                 "('100000001', '游泳', 'n')"));
    // Returns "name|stop flag" for a stored item, e.g. "慢跑|y", or an empty string when the code
    // has no row.
    const auto stored = [&](const char *code) {
        const auto r = d().db().row(QStringLiteral("SELECT JsItemName, isStop FROM Cs_JianShenItem WHERE JsItemCode = ?"),
                                    {QLatin1String(code)});
        return r ? r->value(0).toString() + QLatin1Char('|') + r->value(1).toString() : QString();
    };
    auto w = openWindow<TFrmCs_JsTcConfig>(d(), QStringLiteral("TFrmCs_JsTcConfig"));
    QVERIFY(w);
    QCOMPARE(w->EdtJsItemName->text(), QStringLiteral("跑步"));
    w->EdtJsItemName->setText(QStringLiteral("慢跑"));
    w->chkIsStop->setChecked(true);
    // Choosing row 1 posts the edited row 0 before showing row 1.
    w->gridJsItem->selectRow(1);
    QCOMPARE(stored("100000000"), QStringLiteral("慢跑|y"));
    QCOMPARE(w->EdtJsItemName->text(), QStringLiteral("游泳"));
    QCOMPARE(w->items().at(0).JsItemName, QStringLiteral("慢跑"));
    QVERIFY(shown().isEmpty());
    // Emptied: refused, and the operator stays on the item.
    w->EdtJsItemName->clear();
    w->gridJsItem->selectRow(0);
    QCOMPARE(shown(), QStringList{QStringLiteral("请输入健身训练项目名称!")});
    // The empty name is refused and the current row stays at 1, not the row 0 that was clicked.
    QCOMPARE(w->gridJsItem->currentIndex().row(), 1);
    QCOMPARE(stored("100000001"), QStringLiteral("游泳|n"));
    // Named again and the window closed: stored.
    w->EdtJsItemName->setText(QStringLiteral("蛙泳"));
    // Closing the window posts the edited name, with its stop flag still n.
    w->close();
    QCOMPARE(stored("100000001"), QStringLiteral("蛙泳|n"));
}

void TestCustomerWindows::boardPages_data()
{
    QTest::addColumn<int>("lockers");
    // Enabled buttons on the current page after 0, 1, 2 and 3 presses of the down arrow. A page
    // holds 72 lockers.
    QTest::addColumn<QList<int>>("shownAfterDownPresses"); // buttons in use after 0, 1, 2, 3 presses
    QTest::newRow("none") << 0 << QList<int>{0, 0, 0, 0};
    QTest::newRow("72") << 72 << QList<int>{72, 72, 72, 72};
    // 73 lockers: 72 on page 1, then the one left on page 2. Further presses stay on page 2.
    QTest::newRow("73") << 73 << QList<int>{72, 1, 1, 1};
    QTest::newRow("216") << 216 << QList<int>{72, 72, 72, 72};
    // 217 lockers still show three full pages and no fourth. The last button of page 3 is locker
    // M216.
    QTest::newRow("217") << 217 << QList<int>{72, 72, 72, 72};
}

void TestCustomerWindows::boardPages()
{
    QFETCH(int, lockers);
    QFETCH(QList<int>, shownAfterDownPresses);
    d().addLockers(QStringLiteral("T1"), QStringLiteral("M"), lockers);
    auto w = openWindow<TFrmST_CabinetStatus>(d(), QStringLiteral("TFrmST_CabinetStatus"));
    QVERIFY(w);
    // The board always has 72 buttons; what changes between pages is which are enabled.
    QCOMPARE(w->D.size(), 72);
    // The status refresh timer runs every 180000 ms, three minutes.
    QCOMPARE(w->TimerStatus->interval(), 180000);
    QVERIFY(w->TimerStatus->isActive());
    QCOMPARE(w->CabinetCount, lockers);
    for (int press = 0; press < shownAfterDownPresses.size(); ++press) {
        if (press > 0)
            w->btnDownArr->click();
        QCOMPARE(enabledButtons(*w), shownAfterDownPresses.at(press));
    }
    // Page reached after three presses: 0 or 72 lockers stay on 1, 73 reaches 2, 216 and 217 reach
    // 3.
    const int lastPage = lockers > 144 ? 3 : lockers > 72 ? 2 : 1;
    QCOMPARE(w->CurPage, lastPage);
    if (lockers == 217)
        QCOMPARE(w->D.last()->toolTip(), QStringLiteral("M216KX"));
    // Back up to the first page.
    for (int i = 0; i < 3; ++i)
        w->btnUpArr->click();
    QCOMPARE(w->CurPage, 1);
    if (lockers > 0) {
        // Tooltip is code plus status, so free M001 gives "M001KX". The caption property holds the
        // code alone.
        QCOMPARE(w->D.first()->toolTip(), QStringLiteral("M001KX"));
        QCOMPARE(w->D.first()->property("caption").toString(), QStringLiteral("M001"));
    }
    // With fewer than 72 lockers, the last button on page 1 is disabled and blank.
    if (lockers < 72) {
        QVERIFY(!w->D.last()->isEnabled());
        QVERIFY(w->D.last()->text().isEmpty());
    }
}

void TestCustomerWindows::boardStatusDialog()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    // A2 is free but stopped ("y"). Its tooltip shows TY and its caption only the number.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A2"), QStringLiteral("KX"), QStringLiteral("y"));
    // The hire is put in force, so A1 shows YD, and its caption holds the number, the member, the
    // card face and the hire period on separate lines.
    d().hire(QStringLiteral("A1"), true);
    auto w = openWindow<TFrmST_CabinetStatus>(d(), QStringLiteral("TFrmST_CabinetStatus"));
    QCOMPARE(w->D.at(0)->toolTip(), QStringLiteral("A1YD"));
    QCOMPARE(w->D.at(0)->property("caption").toString(), QStringLiteral("A1\n张三:F0001\n2024-03-05 至 2024-04-04"));
    // The hire's note is read whole in its place on a desk's screen: every
    // line within the place beside the picture, none cut off below.
    w->resize(1024, 600);
    // Waits until the button has been laid out at the new size before measuring.
    QTRY_COMPARE(w->D.at(0)->width() > 0, true);
    {
        const QToolButton *place = w->D.at(0);
        const QFontMetrics fm(place->font());
        const QStringList lines = place->text().split(QLatin1Char('\n'));
        // With the text under the picture, the picture's height adds to the lines. Beside it, the
        // picture's width adds to each line.
        const bool under = place->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
        const int pictureHeight = under ? place->iconSize().height() : 0;
        const int pictureWidth = under ? 0 : place->iconSize().width();
        // Every line at the font's line spacing, plus the picture, must fit the button's height.
        // Three lines need 3 × lineSpacing plus the icon height.
        QVERIFY2(fm.lineSpacing() * lines.size() + pictureHeight <= place->height(), qPrintable(place->text()));
        for (const QString &line : lines)
            QVERIFY2(fm.horizontalAdvance(line) + pictureWidth <= place->width(), qPrintable(line));
        // Newlines and spaces are removed before comparing, so the check doesn't depend on where
        // the text wraps.
        QCOMPARE(QString(place->text()).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                 QStringLiteral("A1张三:F00012024-03-05至2024-04-04"));
    }
    // A stopped locker: its number alone.
    QCOMPARE(w->D.at(1)->toolTip(), QStringLiteral("A2TY"));
    QCOMPARE(w->D.at(1)->property("caption").toString(), QStringLiteral("A2"));
    // Without right 51 no dialog opens.
    d().ws.loginAs(QStringLiteral("002"));
    bool opened = false;
    // Replaces the modal run with a stub, so the test can see whether a dialog would have opened
    // without entering a modal loop.
    w->runModal = [&](TFrmPub_UntLogoForm *) { return opened = true, 0; };
    QTest::keyClick(w.get(), Qt::Key_F9);
    QCOMPARE(shown(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
    QVERIFY(!opened);
    grant(d(), 51);
    d().ws.prompter.clear();
    // F8 on the hired locker: free for a moment, hired again by the tick
    // that follows the dialog, as its hire is still in force.
    QString title;
    // The script tries an empty number, an unknown locker, the stopped A2 and finally A1. The
    // first three each give one message, in that order.
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *dlg = static_cast<TFrmST_CabinetControl *>(f);
        dlg->show();
        title = dlg->windowTitle();
        dlg->btnZdKpClick();
        dlg->EdtOldHand->setText(QStringLiteral("B9"));
        dlg->btnZdKpClick();
        dlg->EdtOldHand->setText(QStringLiteral("A2"));
        dlg->btnZdKpClick();
        dlg->EdtOldHand->setText(QStringLiteral("A1"));
        dlg->btnZdKpClick();
        // After a confirmed control, events are processed once, so the board's follow-up refresh
        // runs before the checks.
        if (dlg->ControlResult == QLatin1String("y"))
            QTest::qWait(0);
        return 1;
    };
    QTest::keyClick(w.get(), Qt::Key_F8);
    QCOMPARE(title, QStringLiteral("储物柜空闲"));
    QCOMPARE(shown(), (QStringList{"请输入储物柜编号!", "该储物柜编号不存在!", "该储物柜被停用!"}));
    // A1's hire is still in force, so after the dialog the board and the table show it hired (YD)
    // again.
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("YD"));
    QCOMPARE(w->D.at(0)->toolTip(), QStringLiteral("A1YD"));
    // Ended, the hire no longer marks it: F9 makes it occupied and it stays so.
    QVERIFY(d().hires().end(d().hires().openHires().first().OpLsh, d().shift).done());
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *dlg = static_cast<TFrmST_CabinetControl *>(f);
        dlg->show();
        title = dlg->windowTitle();
        dlg->EdtOldHand->setText(QStringLiteral("A1"));
        // Return in the number field confirms the dialog, as the button did in the F8 script.
        QTest::keyClick(dlg->EdtOldHand, Qt::Key_Return);
        return 1;
    };
    w->btnAddClick();
    QCOMPARE(title, QStringLiteral("储物柜占用"));
    QCOMPARE(w->D.at(0)->toolTip(), QStringLiteral("A1ZY"));
    // Occupying the locker leaves its CurrMemo empty.
    QCOMPARE(d().locker(QStringLiteral("A1"), "CurrMemo"), QString());
    // The keypad puts the number into the dialog; a cancelled pad leaves it.
    TFrmST_CabinetControl dlg(*d().ws.ctx);
    dlg.setAttribute(Qt::WA_DeleteOnClose, false);
    dlg.show();
    // whenModal handles the next number pad that opens. OK copies "007" into the dialog's field.
    whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) {
        pad->EdtInputNumber->setText(QStringLiteral("007"));
        pad->btnOkClick();
    });
    dlg.LabelOldHandClick();
    QCOMPARE(dlg.EdtOldHand->text(), QStringLiteral("007"));
    // A pad closed without OK leaves the earlier "007" in place.
    whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) { pad->btnCloseClick(); });
    dlg.LabelOldHandClick();
    QCOMPARE(dlg.EdtOldHand->text(), QStringLiteral("007"));
    QTest::keyClick(dlg.EdtOldHand, Qt::Key_Escape);
    // Esc leaves the dialog with ControlResult "n".
    QCOMPARE(dlg.ControlResult, QStringLiteral("n"));
}

void TestCustomerWindows::boardLookUpAndPictures()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A2"), QStringLiteral("ZY"));
    // The house's own picture of a free locker; the others are ours.
    QDir(programDir()).mkpath(QStringLiteral("状态图片"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QVERIFY(picture.save(QDir(programDir()).filePath(QStringLiteral("状态图片/储物柜空闲.bmp")), "BMP"));
    auto w = openWindow<TFrmST_CabinetStatus>(d(), QStringLiteral("TFrmST_CabinetStatus"));
    const QImage free = w->statePicture(QStringLiteral("KX")).pixmap(16, 16).toImage();
    QCOMPARE(free.pixelColor(8, 8), QColor(Qt::magenta));
    QVERIFY(!w->statePicture(QStringLiteral("ZY")).isNull());
    // The occupied picture comes from the program itself: it must exist and not be the magenta
    // image.
    QVERIFY(w->statePicture(QStringLiteral("ZY")).pixmap(40, 40).toImage().pixelColor(20, 30) != QColor(Qt::magenta));
    // The number lookup.
    for (const char *code : {"A1", "A2", "B9"}) {
        w->EdtCabinetCode->setText(QString::fromLatin1(code));
        QTest::keyClick(w->EdtCabinetCode, Qt::Key_Return);
    }
    // Each lookup appends its own block to the memo, so three lookups give free, occupied and
    // unknown, in order.
    QCOMPARE(w->StatusMemo->toPlainText(), QStringLiteral("\n\n  A1 空闲\n\n\n  A2被占用\n\n\n  B9不存在"));
    // The number looked up is selected: the next one typed replaces it.
    QCOMPARE(w->EdtCabinetCode->selectedText(), QStringLiteral("B9"));
}

void TestCustomerWindows::hireFromTheList()
{
    // A cashier hires a locker to the stored-value card read from the
    // stripe, puts it in force, sees it on the board and ends it.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    // Vouchers and reports are printed as PDFs into this folder, where pdfText can read them.
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("早班"));
    // The stripe carries the card code. The window shows the face F0001 and the name 张三, as the
    // seen list asserts.
    simulator(R"({"magnetic":{"present":true,"tracks":{"1":"IC0001"}}})");
    auto list = openWindow<TFrmCs_CabinetHire>(d(), QStringLiteral("TFrmCs_CabinetHire"));
    QVERIFY(list);
    // The search box stays hidden until btnFindClick opens it near the end of the test.
    QVERIFY(!list->GBoxFind->isVisible());
    QString voucher;
    QStringList seen;
    // Stands in for the contract window's modal run. It records the defaults, reads the card,
    // fills locker and money, checks that A1 has no hire in force, then answers yes and saves.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_CabinetHireDetail *>(f);
        w->show();
        seen << w->EdtStartDate->text() << w->EdtEndDate->text() << w->EdtDutyCode->text();
        w->cardButtons->btnWriteToCard->click();
        seen << w->EdtCardCode->text() << w->EdtClientName->text();
        w->EdtCabinetCode->setText(QStringLiteral("A1"));
        w->EdtHireMoney->setText(QStringLiteral("100"));
        w->EdtYaJinMoney->setText(QStringLiteral("50"));
        w->btnFindClick();
        seen << QString::number(w->inForce().size());
        d().ws.prompter.answers = {true};
        w->SpeedButton4Click();
        voucher = w->lastVoucher;
        return 1;
    };
    list->btnDaoQiClick();
    // Defaults are today, a month later, and the logged-in operator. "0" is the count of hires in
    // force for A1 before saving.
    QCOMPARE(seen, (QStringList{"2024-03-05", "2024-04-04", "管理员", "F0001", "张三", "0"}));
    QCOMPARE(shown(), (QStringList{"确认要租用生效吗?", "保存成功!"}));
    QCOMPARE(list->hires().size(), 1);
    QCOMPARE(list->DataGrid->model()->index(0, 0).data().toString(), QStringLiteral("租用"));
    // The money row holds rent plus deposit: 100 + 50 = 150.
    QCOMPARE(Money::fromVariant(d().db().scalar(QStringLiteral("SELECT DepositMoney FROM CY_OpenXFK"))), Money::fromYuan(150));
    // The shift name comes from the ini's BanCiName.
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT BanCiName FROM CY_OpenXFK")).toString(), QStringLiteral("早班"));
    QVERIFY(!voucher.isEmpty());
    const QString text = pdfText(voucher);
    // Each line is a regular expression. \s+ allows the spaces the voucher puts between
    // characters, as in "租 金".
    for (const char *line : {"沐足养生会所", "储物柜租用凭证", "储物柜号:A1", "开始日期:2024-03-05", "结束日期:2024-04-04",
                             "卡面编号:F0001", "持卡姓名:张三", "租\\s+金:100.00", "押\\s+金:50.00", "操\\s+作\\s+员:管理员",
                             "登记日期:2024-03-05", "客人签名:"})
        QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8(line))), line);
    // On the board it is hired.
    auto board = openWindow<TFrmST_CabinetStatus>(d(), QStringLiteral("TFrmST_CabinetStatus"));
    QCOMPARE(board->D.first()->toolTip(), QStringLiteral("A1YD"));
    // A hire in force is not edited or deleted; its voucher prints again.
    d().ws.prompter.clear();
    list->BtnSaveClick();
    list->btnDelClick();
    QCOMPARE(shown(), (QStringList{"非草稿状态,不能编辑!", "非草稿状态,不能删除!"}));
    // A hire in force can still reprint its voucher. The call returns the printed file's path.
    QVERIFY(!list->btnStartDateClick().isEmpty());
    // Ended from the list, after the question: the deposit paid back.
    d().ws.prompter.clear();
    d().ws.prompter.answers = {true};
    list->btnAddClick();
    // Ending asks with the member and locker in the text, and the question defaults to No.
    QCOMPARE(shown(), (QStringList{"确认张三租A1到期吗?", "操作成功!"}));
    QVERIFY(d().ws.prompter.shown.first().defaultNo);
    QCOMPARE(list->hires().first().HireStatus, QStringLiteral("n"));
    // Ending pays the deposit back as a separate negative row: -50 against the 50 taken.
    QCOMPARE(Money::fromVariant(d().db().scalar(QStringLiteral("SELECT DepositMoney FROM CY_OpenXFK WHERE DepositMoney < 0"))),
             Money::fromYuan(-50));
    d().ws.prompter.clear();
    list->btnAddClick();
    // A hire already ended can't be ended a second time.
    QCOMPARE(shown(), QStringList{QStringLiteral("该租用已操作过到期!")});
    // The search finds it by its locker; printing and export.
    list->btnFindClick();
    // The search covers the month of the hire and the locker code, so exactly the one hire is
    // found.
    list->dtpStart->setDate(QDate(2024, 3, 1));
    list->dtpEnd->setDate(QDate(2024, 3, 31));
    list->EdtFindCabinetCode->setText(QStringLiteral("A1"));
    list->btnOKClick();
    QCOMPARE(list->hires().size(), 1);
    // The list printout is another PDF, identified by its report title.
    const QString printed = list->btnPrintClick();
    QVERIFY(pdfText(printed).contains(QStringLiteral("储物柜租用明细表")));
}

void TestCustomerWindows::hireDraftAndCardChecks()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    TFrmCs_CabinetHireDetail w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Saved without a lookup, or with the card changed after it.
    w.EdtCardCode->setText(QStringLiteral("F0001"));
    w.EdtCabinetCode->setText(QStringLiteral("A1"));
    w.SpeedButton4Click();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入会员卡号并回车!"));
    QTest::keyClick(w.EdtCardCode, Qt::Key_Return);
    QCOMPARE(w.EdtClientName->text(), QStringLiteral("张三"));
    // Changing the card after a lookup makes the lookup stale: the save asks again.
    w.EdtCardCode->setText(QStringLiteral("F0002"));
    w.SpeedButton4Click();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入会员卡号并回车!"));
    // The picker offers member cards only: the other registers' tabs are
    // hidden, and asking for one stays on the cards.
    QList<bool> tabsShown;
    whenModal<TFrmCs_ChoiceClient>([&](TFrmCs_ChoiceClient *p) {
        for (int tab = 0; tab < p->Pgc->count(); ++tab)
            tabsShown << p->Pgc->isTabVisible(tab);
        // Asking for tab 2 must leave the picker on tab 0. The fifth value records that.
        p->Pgc->setCurrentIndex(2);
        tabsShown << (p->Pgc->currentIndex() == 0);
        p->btnClientCancel->click();
    });
    w.btnChoiceClientClick();
    // Only the member cards tab is visible; the last value shows the picker stayed on tab 0.
    QCOMPARE(tabsShown, (QList<bool>{true, false, false, false, true}));
    // A cancelled picker leaves the card field as it was.
    QCOMPARE(w.EdtCardCode->text(), QStringLiteral("F0002"));
    // Choosing IC0001 fills in its face F0001. The saves below get past the card check, so the
    // choice counts as a lookup.
    pickOnTab(0, QStringLiteral("IC0001"));
    w.btnChoiceClientClick();
    QCOMPARE(w.EdtCardCode->text(), QStringLiteral("F0001"));
    // A date without zero-padded month and day is refused.
    w.EdtEndDate->setText(QStringLiteral("2024-4-4"));
    w.SpeedButton4Click();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("到期日期输入不合法!"));
    w.EdtEndDate->setText(QStringLiteral("2024-04-04"));
    w.EdtCabinetCode->setText(QStringLiteral("B9"));
    w.SpeedButton4Click();
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("该储物柜不存在,请重输入!"));
    // None of the refused saves wrote a hire row.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 0);
    // No: a draft, no money and no voucher.
    w.EdtCabinetCode->setText(QStringLiteral("A1"));
    d().ws.prompter.clear();
    // No yes is queued, so the question is answered no: the hire is saved as draft "c", with no
    // money row and no voucher PDF.
    w.SpeedButton4Click();
    QCOMPARE(shown(), (QStringList{"确认要租用生效吗?", "保存成功!"}));
    QVERIFY(w.Saved);
    QCOMPARE(w.HireRow.HireStatus, QStringLiteral("c"));
    QVERIFY(w.lastVoucher.isEmpty());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), 0);
    QVERIFY(QDir(pdfs).entryList(QDir::Files).isEmpty());
    // Opened again from the list: the card must be looked up again.
    auto list = openWindow<TFrmCs_CabinetHire>(d(), QStringLiteral("TFrmCs_CabinetHire"));
    QStringList seen;
    // Reopened from the list, the draft shows its card but a save still asks for the lookup. After
    // LookUpMemberCard and a yes, it goes in force.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *dw = static_cast<TFrmCs_CabinetHireDetail *>(f);
        dw->show();
        seen << dw->EdtCardCode->text();
        dw->SpeedButton4Click();
        seen << d().ws.prompter.last();
        dw->LookUpMemberCard();
        dw->EdtHireMoney->setText(QStringLiteral("0"));
        dw->EdtYaJinMoney->setText(QStringLiteral("0"));
        d().ws.prompter.answers = {true};
        dw->SpeedButton4Click();
        return 1;
    };
    list->BtnSaveClick();
    QCOMPARE(seen, (QStringList{"F0001", "请输入会员卡号并回车!"}));
    // The draft is now in force, with status "y".
    QCOMPARE(list->hires().first().HireStatus, QStringLiteral("y"));
    // Rent and deposit 0: in force without a money row.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), 0);
    // A draft is deleted after its question.
    d().hire(QStringLiteral("A1"), false);
    list->FormShow();
    // Picks whichever row holds the draft, since the order of the two hires is not fixed.
    list->DataGrid->selectRow(list->hires().first().isDraft() ? 0 : 1);
    d().ws.prompter.clear();
    d().ws.prompter.answers = {true};
    list->btnDelClick();
    QCOMPARE(shown(), QStringList{QStringLiteral("确认要删除吗?")});
    // Only the draft was deleted: one hire remains in the list and in the table.
    QCOMPARE(list->hires().size(), 1);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 1);
}

void TestCustomerWindows::hireRefusesMoneyPaidOut_data()
{
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative rent") << "-100" << "50" << "租金不能为负数!";
    QTest::newRow("negative deposit") << "100" << "-50" << "押金不能为负数!";
    // With both negative, only the rent message is shown, so rent is checked first.
    QTest::newRow("both negative") << "-1" << "-1" << "租金不能为负数!";
    // An empty message marks the row that must save. A zero rent with a positive deposit is
    // allowed.
    QTest::newRow("zero rent, deposit only") << "0" << "50" << "";
}

// A hire put in force through the contract window never pays cash out.
void TestCustomerWindows::hireRefusesMoneyPaidOut()
{
    QFETCH(QString, rent);
    QFETCH(QString, deposit);
    QFETCH(QString, message);
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    TFrmCs_CabinetHireDetail w(*d().ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.EdtCardCode->setText(QStringLiteral("F0001"));
    // Return runs the member lookup, so the save goes past the card check to the money checks.
    QTest::keyClick(w.EdtCardCode, Qt::Key_Return);
    w.EdtCabinetCode->setText(QStringLiteral("A1"));
    w.EdtHireMoney->setText(rent);
    w.EdtYaJinMoney->setText(deposit);
    d().ws.prompter.clear();
    // A yes is queued, so a row that reaches the question would save. The refused rows must stop
    // before it.
    d().ws.prompter.answers = {true};
    w.SpeedButton4Click();
    // A refused save stores no hire, no money row, and leaves A1 free (KX).
    if (!message.isEmpty()) {
        QCOMPARE(shown(), QStringList{message});
        QVERIFY(!w.Saved);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 0);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), 0);
        QCOMPARE(d().db().scalar(QStringLiteral("SELECT Status FROM CY_CabinetDetail WHERE CabinetCode = 'A1'")).toString(),
                 QStringLiteral("KX"));
        return;
    }
    QCOMPARE(shown(), (QStringList{"确认要租用生效吗?", "保存成功!"}));
    // With zero rent the money row holds only the deposit, 0 + 50 = 50.
    QCOMPARE(Money::fromVariant(d().db().scalar(QStringLiteral("SELECT DepositMoney FROM CY_OpenXFK"))), Money::fromYuan(50));
}

void TestCustomerWindows::looks()
{
    // 80 lockers give the board a second page. The hired M002 adds a multi-line caption to the
    // picture.
    d().addLockers(QStringLiteral("T1"), QStringLiteral("M"), 80);
    d().hire(QStringLiteral("M002"), true);
    auto board = openWindow<TFrmST_CabinetStatus>(d(), QStringLiteral("TFrmST_CabinetStatus"));
    // Each docked window must fit the docking area before its picture is taken.
    QVERIFY(fitsDocked(board.get()));
    lookAtScreen(board.get(), QStringLiteral("lockerboard"));
    auto list = openWindow<TFrmCs_CabinetHire>(d(), QStringLiteral("TFrmCs_CabinetHire"));
    QVERIFY(fitsDocked(list.get()));
    lookAtScreen(list.get(), QStringLiteral("lockerhires"));
    // Two fitness items, so the setup picture shows a filled grid.
    d().db().exec(QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName) VALUES ('100000000', '跑步'), "
                                 "('100000001', '游泳')"));
    auto setup = openWindow<TFrmCs_JsTcConfig>(d(), QStringLiteral("TFrmCs_JsTcConfig"));
    QVERIFY(fitsDocked(setup.get()));
    lookAtScreen(setup.get(), QStringLiteral("fitnesssetup"));
    // The same window is pictured again on its lockers tab.
    setup->pgc->setCurrentIndex(1);
    lookAtScreen(setup.get(), QStringLiteral("lockersetup"));
    TFrmCs_CabinetHireDetail detail(*d().ws.ctx);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.show();
    // The contract window is not docked, so its minimum size must fit a 1024 × 768 screen instead.
    QVERIFY(detail.minimumSizeHint().width() <= 1024 && detail.minimumSizeHint().height() <= 768);
    lookAtScreen(&detail, QStringLiteral("lockercontract"));
    TFrmCs_ChoiceClient picker(*d().ws.ctx);
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    picker.show();
    lookAtScreen(&picker, QStringLiteral("clientpicker"));
    TFrmCS_ClientServiceIndex menu(*d().ws.ctx);
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.show();
    // Docks the base-data window inside the menu, so the menu's picture shows a docked form rather
    // than an empty area.
    menu.btnJcConfigExecute();
    lookAtScreen(&menu, QStringLiteral("servicemenu"));
}

// Builds the test application's main around this class. The moc include below supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestCustomerWindows)
#include "tst_customerwindows.moc"
