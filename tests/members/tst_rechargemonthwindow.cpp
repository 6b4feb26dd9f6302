// The recharge list as the cashier works it: the month's rows of every
// store with the footers, the recharge buttons behind the supervisor when
// the settings ask for one (the transfer never), the month again after a
// recharge or transfer, the reprinted voucher and card face, query,
// export and print.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Startup.h"
#include "core/Db.h"
#include "core/GridExport.h"
#include "core/IniFile.h"
#include "core/devices/CardSimulator.h"
#include "core/ui/CardNumberEdit.h"
#include "members/ui/UntHY_AddMoney.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "members/ui/UntHY_CardZhuanZhang.h"
#include "members/ui/UntHY_MemberIndex.h"
#include "members/ui/UntHy_QryInFrm.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Workstation fixture shared by the tests below: sample cards, operator 002 logged in at 14:07:09
// on 5 March 2024, printing sent to a temporary PDF folder, three March recharge rows from stores
// 01, 02 and 03, and one February row. Each test builds its own.
struct ListDesk
{
    // Members are constructed in the order they are declared, and t is declared before ws, so the
    // test database exists before the workstation is built on it.
    ListDesk() : ws(t)
    {
        // keys holds the codes of the sample stored-value card, the count card and the on-account
        // client. The log rows and the checks below refer to these codes.
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // The fixed clock makes March 2024 the current month, so the window's month list takes the
        // 2024-03 rows and leaves out the 2024-02-10 row.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // Makes the report directory reachable as ReportFile inside the test directory.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        // Every print of the window then lands as a PDF in pdfDir, where reprint and
        // exportAndPrint read the text back.
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfDir.path());
        // March of three stores, and February.
        logRow(QStringLiteral("01240301090000000"), QStringLiteral("01"), CardKind::IdCard, keys.storedValue, 870, 130, 30,
               QStringLiteral("2024-03-01"));
        // The count card goes from 2 to 12 times for 500 received. Together with 130 and -300 this
        // gives the footer values: CardValue 130 + 10 - 300 = -160, and ZsCardValue 30 + 500 + 0 =
        // 530.
        logRow(QStringLiteral("02240302090000000"), QStringLiteral("02"), CardKind::JiCiCard, keys.count, 2, 10, 500,
               QStringLiteral("2024-03-02"));
        // The on-account collection takes 300 back to 0. It is the only negative row, and it has
        // no card behind it.
        logRow(QStringLiteral("03240303090000000"), QStringLiteral("03"), CardKind::GuaZhang, keys.client, 300, -300, 0,
               QStringLiteral("2024-03-03"));
        // The February row is outside the month list. It is the single row the February query
        // returns.
        logRow(QStringLiteral("01240210090000000"), QStringLiteral("01"), CardKind::IdCard, keys.storedValue, 770, 100, 0,
               QStringLiteral("2024-02-10"));
        // The points and end date are set so that a reprinted face shows 原有积分:35 and
        // 卡有效期:2025-06-30.
        ws.db().exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = 35, EndDate = '2025-06-30' WHERE CardCode = ?"),
                     {keys.storedValue});
    }
    // Writes a CZ row only, with NowCardValue = oldValue + value. The face id is "F-" plus the
    // code and the client name is "客" plus the code, which is why the export shows F-IC0001 and
    // the print shows 客GZ0001.
    void logRow(const QString &key, const QString &hotel, const QString &kind, const QString &code, double oldValue,
                double value, double given, const QString &date)
    {
        ws.db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag, "
                                    "CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, OldCardValue, CardValue, "
                                    "NowCardValue, ZsCardValue, CheckTypeID, CheckTypeName, Operator, CreateDate, CreateTime, "
                                    "CheckoutDate) VALUES (?, ?, ?, '店', ?, 'CZ', ?, ?, ?, '01', '金卡', ?, ?, ?, ?, 'XianJin', "
                                    "'现金', '收银员', ?, '09:00', ?)"),
                     {key, hotel, hotel, kind, code, QStringLiteral("F-") + code, QStringLiteral("客") + code, oldValue, value,
                      oldValue + value, given, date, date});
    }
    // An empty needZhuKa writes nothing to the ini, which is how the "setting missing" case leaves
    // the key absent. timesAudit is always written to operator 002's account.
    void setAudit(const QString &needZhuKa, const QString &timesAudit)
    {
        if (!needZhuKa.isEmpty())
            ws.ctx->ini().write(QStringLiteral("Member"), QStringLiteral("isNeedZhuKaAudit"), needZhuKa);
        ws.db().exec(QStringLiteral("UPDATE Sys_Account SET isCardTimesAuit = ? WHERE EmployeSN = '002'"), {timesAudit});
        // Logs in again after the UPDATE, so the session is read once the new flag is stored.
        ws.loginAs(QStringLiteral("002"));
    }
    // Opens the month list docked-size. Dialogs are not run (runModal returns 0) and the
    // supervisor gives an empty outcome until a test replaces these hooks.
    std::unique_ptr<TFrmHY_AddMoney> open()
    {
        auto w = std::make_unique<TFrmHY_AddMoney>(*ws.ctx);
        // The unique_ptr owns the window. Without this, closing it would delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->runModal = [](TFrmPub_UntLogoForm *) { return 0; };
        w->askSupervisor = [](const QString &) { return AuditOutcome{}; };
        w->resize(kDockedWidth, kDockedHeight);
        w->show();
        // A window that never shows would make every geometry and grab check meaningless, so the
        // whole run stops.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not shown");
        return w;
    }
    // Turns visual cards on: the simulated reader "visual" is attached on port 1 with a card
    // present, and CY_config names com1 and a first foot line.
    void useVisualCards()
    {
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
        sim().saveReader(QStringLiteral("visual"), QJsonObject{{QStringLiteral("attached"), true}, {QStringLiteral("port"), 1},
                                                              {QStringLiteral("present"), true}});
        ws.db().exec(QStringLiteral("UPDATE CY_config SET isVisualCard = 'y', VisualCardCom = 'com1', CardFoot1 = '欢迎光临'"));
        // The config dataset was read before the UPDATE. Reloading it lets a window opened
        // afterwards see isVisualCard = 'y'.
        ws.ctx->CY_Dm->qrySys_config.reload();
    }
    // The dialog "卡与卡转帐" opens, worked by the cashier: 50 from the
    // stored-value card to a second card; pictured first when asked.
    std::function<int(TFrmPub_UntLogoForm *)> transferOf50(const QString &picture = {})
    {
        // The second card IC0002, balance 10, is inserted when transferOf50 is called, not when
        // the returned function runs.
        ws.db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                    "MoneyOrTimes, CzSumMoney, HotelID, isBlankOut) VALUES ('IC0002', 'F0099', 'IdCard', '01', '金卡', "
                                    "'王五', 10, 10, '01', 'n')"));
        // The returned function captures this, so it must not outlive the fixture. It fills both
        // card numbers as if read from a device, types 50, saves and reports 1 to the caller.
        return [this, picture](TFrmPub_UntLogoForm *f) {
            f->show();
            auto *z = qobject_cast<TFrmHY_CardZhuanZhang *>(f);
            z->source.number->fillFromDevice(keys.storedValue);
            z->target.number->fillFromDevice(QStringLiteral("IC0002"));
            z->EdtMoney->setText(QStringLiteral("50"));
            // The picture is grabbed before saving, while the dialog still shows the filled
            // fields.
            if (!picture.isEmpty())
                f->grab().save(picture);
            z->BtnSaveClick();
            return 1;
        };
    }
    // The simulator state lives in CardSim.json in the test directory. face() is empty when
    // nothing has written a face to the visual reader.
    CardSimulatorFile sim() const { return CardSimulatorFile(QDir(t.dir()).filePath(QStringLiteral("CardSim.json"))); }
    QString face() const { return sim().reader(QStringLiteral("visual")).value(QStringLiteral("face")).toString(); }

    TestDb t;
    Workstation ws;
    SampleCards keys;
    QTemporaryDir pdfDir;
};

// Card codes in the order of the window's row model.
QStringList codes(const TFrmHY_AddMoney &w)
{
    QStringList out;
    for (const RechargeListRow &r : w.rows().rows())
        out << r.CardCode;
    return out;
}

// The Column value is used directly as the model column index.
QString cell(QTableView *grid, int row, TFrmHY_AddMoney::Column c)
{
    return grid->model()->index(row, int(c)).data().toString();
}

// Keeps only the part after the last "::", so a namespaced Qt class name compares against the bare
// form name.
QString className(QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}


} // namespace

class TestRechargeMonthWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function.
    void init() { LUMBA_REQUIRE_DB(); }
    void monthWithFooters();
    void supervisorMatrix_data();
    void supervisorMatrix();
    void headOfficeFirst();
    void monthAgainAfterRechargeAndTransfer();
    void columnsFollowTheRows();
    void reprint_data();
    void reprint();
    void reprintOfEmptyList();
    void exportAndPrint();
    void looks();
};

// The month's rows of every store, February left out, the columns as
// captioned and the footers over every row.
void TestRechargeMonthWindow::monthWithFooters()
{
    ListDesk d;
    auto w = d.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("卡类充值"));
    // March rows in the order of their store and date: 01, 02, 03. The February row of the same
    // stored-value card is absent.
    QCOMPARE(codes(*w), (QStringList{d.keys.storedValue, d.keys.count, d.keys.client}));
    QStringList captions;
    for (int c = 0; c < w->DataGrid->model()->columnCount(); ++c)
        captions << w->DataGrid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"店号", "卡类型", "卡面编号", "持卡客户", "原卡余额", "卡中增额", "现卡金额/次数",
                                    "充值卡优惠/次(时段)卡实收", "结算方式", "充值日期", "经手人"}));
    using C = TFrmHY_AddMoney::Column;
    QCOMPARE(cell(w->DataGrid, 0, C::HotelID), QStringLiteral("01"));
    QCOMPARE(cell(w->DataGrid, 0, C::OldCardValue), QStringLiteral("870.00"));
    QCOMPARE(cell(w->DataGrid, 0, C::CardValue), QStringLiteral("130.00"));
    // 870 + 130 = 1000. The now-value column shows no decimals, while the old value and the change
    // show two.
    QCOMPARE(cell(w->DataGrid, 0, C::NowCardValue), QStringLiteral("1000"));
    // 2 + 10 = 12 times on the count card.
    QCOMPARE(cell(w->DataGrid, 1, C::NowCardValue), QStringLiteral("12"));
    QCOMPARE(cell(w->DataGrid, 2, C::CardValue), QStringLiteral("-300.00"));
    QCOMPARE(cell(w->DataGrid, 2, C::CheckTypeName), QStringLiteral("现金"));
    QCOMPARE(cell(w->DataGrid, 2, C::Operator), QStringLiteral("收银员"));
    QCOMPARE(cell(w->FooterGrid, 0, C::CardGroupName), QStringLiteral("小计"));
    // 130 + 10 - 300 over all three stores.
    QCOMPARE(cell(w->FooterGrid, 0, C::CardValue), QStringLiteral("-160.00"));
    // 30 + 500 + 0, shown without decimals like the now-value column.
    QCOMPARE(cell(w->FooterGrid, 0, C::ZsCardValue), QStringLiteral("530"));
    // The footer stands under its columns.
    for (int c = 0; c < w->DataGrid->model()->columnCount(); ++c)
        QCOMPARE(w->FooterGrid->columnWidth(c), w->DataGrid->columnWidth(c));
    // The first row is current after opening, so a reprint has a row to take.
    QCOMPARE(w->currentRow(), 0);
    // The month again: one statement.
    d.ws.db().resetCounts();
    // The counts were reset just before, so the single statement counted is the month read itself.
    w->OpenMonth();
    QCOMPARE(d.ws.db().statementCount(), 1);
    QCOMPARE(w->rows().rowCount(), 3);
}

void TestRechargeMonthWindow::supervisorMatrix_data()
{
    QTest::addColumn<QString>("needZhuKa");  // ini Member isNeedZhuKaAudit
    QTest::addColumn<QString>("timesAudit"); // the operator's isCardTimesAuit
    QTest::addColumn<QString>("answer");     // the supervisor's AuditResult
    QTest::addColumn<bool>("asks");          // the recharge buttons ask
    QTest::addColumn<bool>("opens");         // and then open their dialog
    // The setting wants an audit and operator 002 may not type card numbers, so the supervisor is
    // asked. An answer other than "y" keeps the dialog shut.
    QTest::newRow("needed, refused") << "y" << "n" << "n" << true << false;
    // An empty AuditResult, as a cancelled prompt gives, counts as a refusal.
    QTest::newRow("needed, cancelled") << "y" << "n" << "" << true << false;
    QTest::newRow("needed, granted") << "y" << "n" << "y" << true << true;
    // The operator's own isCardTimesAuit = 'y' lets the dialog open without asking.
    QTest::newRow("needed, operator may type") << "y" << "y" << "n" << false << true;
    QTest::newRow("not needed") << "n" << "n" << "n" << false << true;
    // The ini key is never written here, and a missing setting asks nobody.
    QTest::newRow("setting missing") << "" << "n" << "n" << false << true;
    // "Y" in upper case still makes the buttons ask and, refused, keeps the dialog shut.
    QTest::newRow("setting upper case") << "Y" << "n" << "n" << true << false;
}

// Each recharge button asks for the card authorisation when the setting
// wants one and the operator may not type card numbers; the transfer
// never asks.
void TestRechargeMonthWindow::supervisorMatrix()
{
    QFETCH(QString, needZhuKa);
    QFETCH(QString, timesAudit);
    QFETCH(QString, answer);
    QFETCH(bool, asks);
    QFETCH(bool, opens);
    ListDesk d;
    d.setAudit(needZhuKa, timesAudit);
    auto w = d.open();
    QStringList asked;
    QStringList opened;
    // Records the audit code each button asks for. Only a granted answer carries an auditor name.
    w->askSupervisor = [&](const QString &code) {
        asked << code;
        AuditOutcome a;
        a.AuditResult = answer;
        a.AuditorName = answer == QLatin1String("y") ? QStringLiteral("管理员") : QString();
        return a;
    };
    // Records which dialog class each button tries to run, without running it.
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        opened << className(f);
        return 0;
    };
    const QList<QPair<QPushButton *, QString>> recharges{{w->btnMemberAddMoney, "TFrmHY_MemberAddMoney"},
                                                        {w->btnJiCiCardAddMoney, "TFrmHY_JiCiCardAddMoney"},
                                                        {w->btnShiDuanCardAddMoney, "TFrmHY_ShiDuanCardAddMoney"}};
    // Each of the three recharge buttons is checked on its own, so one button's ask cannot hide
    // another's.
    for (const auto &[button, dialog] : recharges) {
        asked.clear();
        opened.clear();
        button->click();
        QCOMPARE(asked, asks ? QStringList{QStringLiteral("CardAudit")} : QStringList{});
        QCOMPARE(opened, opens ? QStringList{dialog} : QStringList{});
    }
    asked.clear();
    opened.clear();
    // The transfer opens its dialog in every case, refused or not, and shows no message.
    w->btnZhuanZhang->click();
    QVERIFY(asked.isEmpty());
    QCOMPARE(opened, QStringList{QStringLiteral("TFrmHY_CardZhuanZhang")});
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// With the head office out of reach every button says so before anything
// else: no supervisor is asked and no dialog opens.
void TestRechargeMonthWindow::headOfficeFirst()
{
    // Builds a separate context whose head office database cannot be opened: a path in a missing
    // directory for SQLite, or a database name that does not exist for the server drivers.
    ListDesk d;
    const IniFile ini(iniPath());
    if (driverUnderTest() == DbDriver::Sqlite)
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), d.t.dir() + QStringLiteral("/missing/dir/zd.db"));
    else
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
    // The audit is required, so a button that skipped the head office check would go on to ask the
    // supervisor.
    ini.write(QStringLiteral("Member"), QStringLiteral("isNeedZhuKaAudit"), QStringLiteral("y"));
    ScriptedPrompter prompter;
    FixedClock clock;
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    // Startup still reaches Ready with the head office unreachable. The check below confirms its
    // connection stayed closed.
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
    // The session is loaded from operator 002's account joined with its store.
    ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                    "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '002'")));
    TFrmHY_AddMoney w(ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList asked;
    QStringList opened;
    w.askSupervisor = [&](const QString &code) {
        asked << code;
        return AuditOutcome{};
    };
    w.runModal = [&](TFrmPub_UntLogoForm *f) {
        opened << className(f);
        return 0;
    };
    w.show();
    QVERIFY(!ctx.PubDM.ZdAdoConn().isOpen());
    // All four buttons, the transfer included, show the same information message and stop.
    for (QPushButton *b : {w.btnMemberAddMoney, w.btnJiCiCardAddMoney, w.btnShiDuanCardAddMoney, w.btnZhuanZhang}) {
        prompter.clear();
        b->click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(prompter.shown.first().icon, Prompter::Icon::Information);
    }
    QVERIFY(asked.isEmpty());
    QVERIFY(opened.isEmpty());
}

// A query shows February; a recharge brings the month back, and so does a
// transfer; a dialog left without saving leaves the list as it is.
void TestRechargeMonthWindow::monthAgainAfterRechargeAndTransfer()
{
    ListDesk d;
    auto w = d.open();
    // Drives the query dialog's recharge page over 1 to 29 February. The list then holds only the
    // February row.
    const auto february = [&] {
        w->runModal = [](TFrmPub_UntLogoForm *f) {
            f->show();
            auto *q = qobject_cast<TFrmHy_QryInFrm *>(f);
            q->page(CardQueryMode::AddMoney).from->setDate(QDate(2024, 2, 1));
            q->page(CardQueryMode::AddMoney).to->setDate(QDate(2024, 2, 29));
            q->BtnSave->click();
            return 1;
        };
        w->btnFind->click();
        QCOMPARE(codes(*w), QStringList{d.keys.storedValue});
        QCOMPARE(w->rows().row(0).CreateDate, QStringLiteral("2024-02-10"));
    };
    february();
    // Left without saving: February stays.
    w->runModal = [](TFrmPub_UntLogoForm *f) {
        f->show();
        static_cast<TFrmHY_CardAddMoney *>(f)->BtnExitClick();
        return 0;
    };
    w->btnMemberAddMoney->click();
    QCOMPARE(w->rows().rowCount(), 1);

    // 100 onto the stored-value card.
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        f->show();
        auto *r = qobject_cast<TFrmHY_MemberAddMoney *>(f);
        r->EdtCardID->fillFromDevice(d.keys.storedValue);
        r->EdtAddMoney->setText(QStringLiteral("100"));
        r->CalcCardValue();
        r->BtnSaveClick();
        return 1;
    };
    w->btnMemberAddMoney->click();
    QCOMPARE(d.ws.prompter.texts().value(0), QStringLiteral("充值成功!"));
    QCOMPARE(w->rows().rowCount(), 4);
    QCOMPARE(w->rows().row(3).CardCode, d.keys.storedValue);
    QCOMPARE(w->rows().row(3).CreateDate, QStringLiteral("2024-03-05"));
    // The footer adds the new row's value to the earlier -160.
    QCOMPARE(w->totals().CardValue, Money::fromYuan(-160) + w->rows().row(3).CardValue);

    // Back to February, so the transfer's reload is what brings March back.
    february();
    w->runModal = d.transferOf50();
    d.ws.prompter.clear();
    w->btnZhuanZhang->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("操作成功!")});
    // Rows 3 to 5 are the earlier recharge, then the transfer's source row (-50) and its target
    // row (+50).
    QCOMPARE(codes(*w).mid(3), (QStringList{d.keys.storedValue, d.keys.storedValue, QStringLiteral("IC0002")}));
    QCOMPARE(w->rows().row(4).CardValue, Money::fromYuan(-50));
    QCOMPARE(w->rows().row(5).CardValue, Money::fromYuan(50));
}

// A month opened without recharges, then the first recharge: the rows'
// numbers, names and dates are shown whole, not cut short to the width
// the captions alone needed.
void TestRechargeMonthWindow::columnsFollowTheRows()
{
    // On 2 April the month holds no rows, so the columns are sized by their captions alone until
    // the recharge.
    ListDesk d;
    d.ws.clock.set(QDateTime(QDate(2024, 4, 2), QTime(9, 30, 0)));
    auto w = d.open();
    QCOMPARE(w->rows().rowCount(), 0);
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        f->show();
        auto *r = qobject_cast<TFrmHY_MemberAddMoney *>(f);
        r->EdtCardID->fillFromDevice(d.keys.storedValue);
        r->EdtAddMoney->setText(QStringLiteral("8800"));
        r->CalcCardValue();
        r->BtnSaveClick();
        return 1;
    };
    w->btnMemberAddMoney->click();
    QCOMPARE(w->rows().rowCount(), 1);
    QTableView *grid = w->DataGrid;
    // After the reload, no column may clip the new row's values, such as the 8800 recharge.
    QCOMPARE(clippedColumns(grid), QStringList());
}

void TestRechargeMonthWindow::reprint_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    QTest::addColumn<QStringList>("face"); // empty: no face written
    // Row 0 is the stored-value row: 130 added with 30 bonus, printed as 100 received. Its face
    // also carries the card's points and end date.
    QTest::newRow("stored value 130 with 30 bonus")
        << 0 << QStringList{"充值交易凭证", "充值日期:2024-03-01", "充前余额:870.00", "收到金额:100.00", "优惠金额:30.00",
                            "充后金额:1000.00", "结算方式:现金", "操 作 员:收银员", "客人签名:"}
        << QStringList{}
        << QStringList{"欢迎光临", "会员卡种:金卡", "原有积分:35", "累计积分:35", "卡中原值:870", "本次充值:130",
                       "优惠金额:30", "充后金额:1000", "充值日期:2024-03-01", "卡有效期:2025-06-30"};
    // Row 1 is the count card: counts before, added and after, with 500 received.
    QTest::newRow("count card") << 1 << QStringList{"充前次数:2.00", "收到金额:500.00", "充值次数:10.00", "充后次数:12.00"}
                                << QStringList{} << QStringList{"原先次数:2", "收到金额:500", "充后次数:12"};
    // Row 2 is the on-account collection. The name and payment lines are printed, no value line
    // is, and no face is written.
    QTest::newRow("on-account collection")
        << 2 << QStringList{"持卡姓名:客GZ0001", "结算方式:现金", "客人签名:"}
        << QStringList{"收到金额", "充前余额", "充前次数"} << QStringList{};
}

// "补印充值单" prints the current row's voucher with the value lines of its
// kind and, with visual cards in use, writes the card's face again; an
// on-account row prints no value lines and writes no face.
void TestRechargeMonthWindow::reprint()
{
    QFETCH(int, row);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    QFETCH(QStringList, face);
    ListDesk d;
    // Visual cards must be on before opening, as the window reads the configuration when it is
    // built.
    d.useVisualCards();
    auto w = d.open();
    w->DataGrid->setCurrentIndex(w->rows().index(row, 0));
    w->btnRePrint->click();
    // Exactly one PDF: the reprint prints once.
    const QStringList files = QDir(d.pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(QDir(d.pdfDir.path()).filePath(files.first()));
    for (const QString &line : printed)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in\n") + text));
    for (const QString &line : notPrinted)
        QVERIFY2(!text.contains(line), qPrintable(line + QStringLiteral(" in\n") + text));
    // Each face line must be followed by the "\n\r" separator that the face text uses.
    for (const QString &line : face)
        QVERIFY2(d.face().contains(line + QStringLiteral("\n\r")), qPrintable(line + QStringLiteral(" not on\n") + d.face()));
    if (face.isEmpty())
        QVERIFY2(d.face().isEmpty(), qPrintable(d.face()));
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// Nothing happens on an empty list; without a printer the cashier is told
// and the card is left as it is.
void TestRechargeMonthWindow::reprintOfEmptyList()
{
    // In May the list is empty and the footer shows 0.00. The reprint returns an empty result,
    // prints nothing and says nothing.
    ListDesk d;
    d.ws.clock.set(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    auto w = d.open();
    QCOMPARE(w->rows().rowCount(), 0);
    QCOMPARE(cell(w->FooterGrid, 0, TFrmHY_AddMoney::Column::CardValue), QStringLiteral("0.00"));
    QCOMPARE(w->btnRePrintClick(), QString());
    QVERIFY(QDir(d.pdfDir.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(d.ws.prompter.shown.isEmpty());
    // The query dialog is stubbed to return 0, which leaves the empty list unchanged.
    w->btnFind->click(); // the query dialog answers nothing
    QCOMPARE(w->rows().rowCount(), 0);

    // March's rows, and no printer at all.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    // An empty PDF folder leaves no printer. The reprint then only tells the cashier, and the card
    // face is not written.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), QString());
    d.useVisualCards();
    // A second window opened after the clock moved back to March reads March's three rows.
    auto march = d.open();
    QCOMPARE(march->rows().rowCount(), 3);
    QCOMPARE(march->btnRePrintClick(), QString());
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("没有默认打印机,不能补印!")});
    QVERIFY(d.face().isEmpty());
}

// "导出" writes the rows under the captions; "打印" prints them under the
// heading with the footer.
void TestRechargeMonthWindow::exportAndPrint()
{
    ListDesk d;
    auto w = d.open();
    const QString csvPath = QDir(d.t.dir()).filePath(QStringLiteral("recharges.csv"));
    answerExportDialog(csvPath, ExportFormat::Csv);
    w->btnExport->click();
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Three leading bytes are skipped before the captions. Blank lines are dropped, so the caption
    // line and three rows remain.
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("店号,卡类型,卡面编号")), qPrintable(lines.at(0)));
    // The first row comes out as the grid shows it: two decimals for the old value and the change,
    // none for 1000 and 30.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("01,金卡,F-IC0001,客IC0001,870.00,130.00,1000,30,现金,2024-03-01")),
             qPrintable(lines.at(1)));

    // The print button writes the heading, the rows and the footer to a single PDF.
    w->BtnSave->click();
    const QStringList files = QDir(d.pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(QDir(d.pdfDir.path()).filePath(files.first()));
    for (const QString &shown : {QStringLiteral("卡类充值消费明细表"), QStringLiteral("小计"), QStringLiteral("-160.00"),
                                QStringLiteral("客GZ0001"), QStringLiteral("-300.00")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in\n") + text));
}

// Docked beside the members menu on a 1024 x 768 screen: every button and
// caption whole; a transfer made from the list and its row reprinted
// (pictures, and the voucher as a PDF, with LUMBA_SCREENSHOT_DIR).
void TestRechargeMonthWindow::looks()
{
    ListDesk d;
    // Without LUMBA_SCREENSHOT_DIR, pictures are skipped and prints stay in the temporary folder.
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), dir);
    auto w = d.open();
    QVERIFY(fitsDocked(w.get()));
    // Each visible button must be at least as wide as its text needs.
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    // Each grid column must be at least as wide as its caption.
    for (int c = 0; c < w->DataGrid->model()->columnCount(); ++c)
        QVERIFY(w->DataGrid->columnWidth(c) >= w->DataGrid->horizontalHeader()->sectionSizeHint(c));
    lookAtScreen(w.get(), QStringLiteral("TFrmHY_AddMoney"));

    w->runModal = d.transferOf50(dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("TFrmHY_AddMoney_transfer.png")));
    w->btnZhuanZhang->click();
    // The transfer adds two March rows to the three, so there are five. Row 3 is the source card's
    // -50.
    QCOMPARE(w->rows().rowCount(), 5);
    w->DataGrid->setCurrentIndex(w->rows().index(3, 0));
    QCOMPARE(w->rows().row(3).CardValue, Money::fromYuan(-50));
    // A non-empty result shows the transfer row was printed, unlike the empty results for an empty
    // list or no printer.
    QVERIFY(!w->btnRePrintClick().isEmpty());
    lookAtScreen(w.get(), QStringLiteral("TFrmHY_AddMoney_after_transfer"));
    // The window is closed before the menu docks its own copy.
    w.reset();

    // As the members menu docks it under right 802.
    d.ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('T802', ?, 802)"),
                   {d.ws.ctx->session.opLsh()});
    // Permission 802 was granted to the session just above, so the menu entry is allowed to open
    // the list.
    TFrmHY_MemberIndex menu(*d.ws.ctx);
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.resize(1024, 768);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.entry(QStringLiteral("RzGroup1Items6"))->click();
    QVERIFY(menu.dockedForm());
    QCOMPARE(className(menu.dockedForm()), QStringLiteral("TFrmHY_AddMoney"));
    // The docked list reads the same five rows, the transfer included, from the database.
    QCOMPARE(static_cast<TFrmHY_AddMoney *>(menu.dockedForm())->rows().rowCount(), 5);
    lookAtScreen(&menu, QStringLiteral("TFrmHY_MemberIndex_AddMoney"));
}

QTEST_MAIN(TestRechargeMonthWindow)
#include "tst_rechargemonthwindow.moc"
