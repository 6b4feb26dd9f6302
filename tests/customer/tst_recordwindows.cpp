// The customer-service record windows as a receptionist meets them,
// offscreen: the lists of member leave, complaints, body checks and
// fitness plans with their record windows (the card looked up by Enter or
// the customer picker, the save with its checks, moving between records
// only when nothing is pending, the rich-text editor), and the member
// entrance's leave service.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Startup.h"
#include "core/Module.h"
#include "customer/ui/UntCs_JianShenPlan.h"
#include "customer/ui/UntCs_JianShenPlanDetail.h"
#include "customer/ui/UntCs_MemberLeave.h"
#include "customer/ui/UntCs_MemberTiJian.h"
#include "customer/ui/UntCs_MemberTiJianDetail.h"
#include "customer/ui/UntCs_MemberLeaveDetail.h"
#include "customer/ui/UntCs_ChoiceClient.h"
#include "customer/ui/UntCs_PlaintVisiterLog.h"
#include "customer/ui/UntCs_PlaintVisiterLogDetail.h"
#include "customer/ui/UntCs_TodayAwoke.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/fixtures/ScreenLook.h"
#include "members/EntranceHands.h"
#include "tests/customer/CustomerScreens.h"
#include "tests/customer/LockerDesk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

// Each test gets a new database fixture and a new LockerDesk built over it in init, and both are
// dropped in cleanup, so rows that one test inserts never reach another; the tests reach the desk
// through d().
class TestRecordWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // The desk is built over the database fixture, so cleanup releases it before the fixture.
    std::unique_ptr<LockerDesk> m_desk;
    LockerDesk &d() { return *m_desk; }
    // Reads a member card's end date as text. The leave tests use it to watch how each leave save
    // moves the card's end date, and that a delete leaves it alone.
    QString cardEnd(const char *code)
    {
        return d().db().scalar(QStringLiteral("SELECT EndDate FROM HY_Member WHERE CardCode = ?"), {code}).toString();
    }

private slots:
    // Runs before every test slot. The database check comes first, so that no fixture is built
    // when it does not pass.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
    }
    // Release order matters: the desk goes first because it was constructed from *m_t.
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    // The list opens with its start date on the test day and no rows, because the fixture holds no
    // leave records yet.
    void leaveListAndRecord()
    {
        auto list = openWindow<TFrmCs_MemberLeave>(d(), QStringLiteral("TFrmCs_MemberLeave"));
        QVERIFY(list);
        QCOMPARE(list->dtpStart->date(), QDate(2024, 3, 5));
        QCOMPARE(list->rows()->rowCount(), 0);

        // Clicking Add does not open a real modal loop. The record window is handed to this
        // lambda, which drives the whole script synchronously, closes the window and returns 0 as
        // the dialog result.
        list->runModal = [&](TFrmPub_UntLogoForm *f) {
            driveLeaveRecord(qobject_cast<TFrmCs_MemberLeaveDetail *>(f));
            f->close();
            return 0;
        };
        list->btnAdd->click();
        // A failed QVERIFY or QCOMPARE inside a helper only returns from that helper, so the
        // failure flag is checked here before the list checks run on a half-finished record.
        QVERIFY(!QTest::currentTestFailed());
        checkLeaveListAfterRecord(*list);
    }

    // The entrance finds the leave service in the context's service registry by type. An audited
    // leave for IC0001 that ends on 2024-03-10 makes the card count as on leave on 2024-03-05; the
    // row has only an end date and no start date.
    void entranceFindsTheLeaveService()
    {
        auto *service = d().ws.ctx->services().find<members::MemberLeaveAndCoaching>();
        QVERIFY(service);
        d().db().exec(QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, EndDate, isAudit) "
                                     "VALUES ('L1', 'IC0001', '2024-03-10', 'y')"));
        QVERIFY(service->onLeave(d().db(), QStringLiteral("IC0001"), QStringLiteral("2024-03-05")));
    }

    // Same pattern as the leave list: the end date defaults to the test day, and the record window
    // is driven through runModal.
    void complaintListAndRecord()
    {
        auto list = openWindow<TFrmCs_PlaintVisiterLog>(d(), QStringLiteral("TFrmCs_PlaintVisiterLog"));
        QVERIFY(list);
        QCOMPARE(list->dtpEnd->date(), QDate(2024, 3, 5));
        list->runModal = [&](TFrmPub_UntLogoForm *f) {
            driveComplaintRecord(qobject_cast<TFrmCs_PlaintVisiterLogDetail *>(f));
            f->close();
            return 0;
        };
        list->btnAdd->click();
        QVERIFY(!QTest::currentTestFailed());
        // Handled, it stays until the list opens again; then only the
        // search shows it, and it is final.
        QCOMPARE(list->rows()->rowCount(), 1);
        QCOMPARE(list->rows()->row(0).isAudit, QStringLiteral("y"));
        // Save on the list refuses a row that is already audited; the script audited this one
        // before saving it.
        list->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("已审核的记录不能编辑!"));
        list->FormShow();
        QCOMPARE(list->rows()->rowCount(), 0);
        // After the reopen, the card face number finds the record again.
        list->EdtMemberCode->setText(QStringLiteral("F0001"));
        list->btnSearch->click();
        QCOMPARE(list->rows()->rowCount(), 1);
        // Card code and group come from the member chosen in the picker, and the type is the one
        // switched to before saving. The content holds the HTML from the rich-text dialog, so the
        // bold survives as a style.
        const Complaint c = list->rows()->row(0);
        QCOMPARE(c.CardCode, QStringLiteral("IC0001"));
        QCOMPARE(c.CardGroupID, QStringLiteral("MemberCard"));
        QCOMPARE(c.ClientName, QStringLiteral("张三"));
        QCOMPARE(c.CpTypeID, QStringLiteral("回访"));
        QVERIFY(c.Content.contains(QStringLiteral("font-weight:700")));
        QVERIFY(c.Content.contains(QStringLiteral("水温太低")));
    }

    // A member chosen, then another member's number typed over it: the
    // entry is the typed member's, without the chosen card's code.
    void complaintTypedOverAChosenCard()
    {
        // The first entry picks IC0001 and then overwrites its number and name. The second picks
        // the same card and leaves it as it is.
        auto list = openWindow<TFrmCs_PlaintVisiterLog>(d(), QStringLiteral("TFrmCs_PlaintVisiterLog"));
        QVERIFY(list);
        list->runModal = [&](TFrmPub_UntLogoForm *f) {
            auto *w = qobject_cast<TFrmCs_PlaintVisiterLogDetail *>(f);
            w->show();
            // The picker answer is queued before the choose button opens the picker; tab 0 holds
            // the member cards.
            pickOnTab(0, QStringLiteral("IC0001"));
            w->btnChoiceClient->click();
            // runModal must return an int, and QCOMPARE expands to a bare return, so the check
            // sits in a lambda that is called at once. A failure still sets the flag checked after
            // the click.
            [&] { QCOMPARE(w->EdtCardFaceID->text(), QStringLiteral("F0001")); }();
            // Typing another face number over the chosen one makes the entry the typed member's:
            // it is saved with no card code and no group.
            w->EdtCardFaceID->setText(QStringLiteral("F0003"));
            w->EdtClientName->setText(QStringLiteral("李四"));
            w->EdtTitle->setText(QStringLiteral("等候太久"));
            w->BtnSave->click();
            // The chosen card again, unchanged: its code is kept.
            w->btnAdd->click();
            pickOnTab(0, QStringLiteral("IC0001"));
            w->btnChoiceClient->click();
            w->EdtTitle->setText(QStringLiteral("水温"));
            w->BtnSave->click();
            f->close();
            return 0;
        };
        list->btnAdd->click();
        QVERIFY(!QTest::currentTestFailed());
        // Both saves must succeed, so the success prompt appears exactly twice among all prompts
        // shown.
        QCOMPARE(d().ws.prompter.texts().count(QStringLiteral("保存成功!")), 2);
        // Returns the stored card code, face number, group and client name of the entry with the
        // given title. A missing row gives an empty list, which fails both comparisons below.
        const auto entry = [&](const char *title) {
            QStringList values;
            if (const auto r = d().db().row(QStringLiteral("SELECT CardCode, CardFaceID, CardGroupID, ClientName "
                                                           "FROM Cs_ClientPlaintVisiter WHERE Title = ?"),
                                            {QString::fromUtf8(title)}))
                for (int i = 0; i < r->count(); ++i)
                    values << r->value(i).toString();
            return values;
        };
        // The typed entry keeps only what was typed; the picked entry carries the picker's card
        // code and group along with the looked-up name.
        QCOMPARE(entry("等候太久"), (QStringList{"", "F0003", "", "李四"}));
        QCOMPARE(entry("水温"), (QStringList{"IC0001", "F0001", "MemberCard", "张三"}));
    }

    // Every list and record window with a row, as it looks docked and
    // full size (pictures with LUMBA_SCREENSHOT_DIR set).
    void windowsAsTheyLook()
    {
        // Rows are inserted straight into the tables so that each list opens with one row to show.
        // The leave runs from 2024-03-05 to 2024-03-15, which is 10 days.
        d().db().exec(QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, CardFaceID, ClientName, Phone, StartDate, "
                                     "EndDate, DayNumber, Title, isAudit, Operator, CreateDate) VALUES ('L1', 'IC0001', "
                                     "'F0001', '张三', '13800000000', '2024-03-05', '2024-03-15', 10, '出差', 'n', "
                                     "'管理员', '2024-03-05')"));
        d().db().exec(QStringLiteral("INSERT INTO Cs_ClientPlaintVisiter (OpLsh, CpTypeID, CardFaceID, ClientName, Phone, "
                                     "WaiterName, Title, Content, isAudit, Operator, CreateDate) VALUES ('C1', '投诉', "
                                     "'F0001', '张三', '13800000000', '李技师', '水温太低', '客人说水温太低,已更换', 'n', "
                                     "'管理员', '2024-03-05')"));
        auto leave = openWindow<TFrmCs_MemberLeave>(d(), QStringLiteral("TFrmCs_MemberLeave"));
        QVERIFY(fitsDocked(leave.get()));
        lookAtScreen(leave.get(), QStringLiteral("leave_list"));
        // The record window is built on the list's own row model rather than opened from the list.
        // It lives on the stack, so delete-on-close is turned off; otherwise close() would delete
        // a stack object.
        TFrmCs_MemberLeaveDetail leaveDetail(*d().ws.ctx, *leave->rows());
        leaveDetail.setAttribute(Qt::WA_DeleteOnClose, false);
        // Edit mode and row 0 are set before the window is shown, so it loads the inserted row;
        // the title check confirms it did.
        leaveDetail.EditMode = QStringLiteral("edit");
        leaveDetail.ListRow = 0;
        // An empty string means no fit problem was found for the window.
        QCOMPARE(screenFitProblem(&leaveDetail, QStringLiteral("leave_record")), QString());
        QCOMPARE(leaveDetail.EdtTitle->text(), QStringLiteral("出差"));
        leaveDetail.close();

        auto complaints = openWindow<TFrmCs_PlaintVisiterLog>(d(), QStringLiteral("TFrmCs_PlaintVisiterLog"));
        QVERIFY(fitsDocked(complaints.get()));
        lookAtScreen(complaints.get(), QStringLiteral("complaint_list"));
        TFrmCs_PlaintVisiterLogDetail complaintDetail(*d().ws.ctx, *complaints->rows());
        complaintDetail.setAttribute(Qt::WA_DeleteOnClose, false);
        complaintDetail.EditMode = QStringLiteral("edit");
        complaintDetail.ListRow = 0;
        QCOMPARE(screenFitProblem(&complaintDetail, QStringLiteral("complaint_record")), QString());
        QCOMPARE(complaintDetail.EdtTitle->text(), QStringLiteral("水温太低"));
        complaintDetail.close();

        // The body-check row fills the fields that a measurement record shows: height, weight,
        // blood pressure, pulse and waist.
        d().db().exec(QStringLiteral("INSERT INTO Cs_MemberTiJian (TjOpLsh, CardCode, CardFaceID, ClientName, ShengGao, "
                                     "TiZhong, XueYa, XinLv, YaoWei, CreateDate, Operator) VALUES ('T1', 'IC0001', 'F0001', "
                                     "'张三', '172', '65', '120/80', '72', '80', '2024-03-05', '管理员')"));
        auto checks = openWindow<TFrmCs_MemberTiJian>(d(), QStringLiteral("TFrmCs_MemberTiJian"));
        QVERIFY(fitsDocked(checks.get()));
        lookAtScreen(checks.get(), QStringLiteral("bodycheck_list"));
        TFrmCs_MemberTiJianDetail checkDetail(*d().ws.ctx, *checks->rows());
        checkDetail.setAttribute(Qt::WA_DeleteOnClose, false);
        checkDetail.EditMode = QStringLiteral("edit");
        checkDetail.ListRow = 0;
        QCOMPARE(screenFitProblem(&checkDetail, QStringLiteral("bodycheck_record")), QString());
        checkDetail.close();

        // The plan's item must exist in the item table for the record's combo box to show its
        // name.
        d().db().exec(QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName, isStop) VALUES "
                                     "('100000000', '跑步机', 'n')"));
        d().db().exec(QStringLiteral("INSERT INTO Cs_JianShenPlan (JsOpLsh, CardCode, CardFaceID, ClientName, JsItemCode, "
                                     "JsItemName, StartDate, EndDate, NanDu, SuDu, JuLi, CiShu, ZhuShu, CreateDate, Operator) "
                                     "VALUES ('P1', 'IC0001', 'F0001', '张三', '100000000', '跑步机', '2024-03-05', "
                                     "'2024-04-05', '中', '8', '5公里', '1', '3', '2024-03-05', '管理员')"));
        auto plans = openWindow<TFrmCs_JianShenPlan>(d(), QStringLiteral("TFrmCs_JianShenPlan"));
        QVERIFY(fitsDocked(plans.get()));
        lookAtScreen(plans.get(), QStringLiteral("plan_list"));
        TFrmCs_JianShenPlanDetail planDetail(*d().ws.ctx, *plans->rows());
        planDetail.setAttribute(Qt::WA_DeleteOnClose, false);
        planDetail.EditMode = QStringLiteral("edit");
        planDetail.ListRow = 0;
        QCOMPARE(screenFitProblem(&planDetail, QStringLiteral("plan_record")), QString());
        QCOMPARE(planDetail.CmbJsItem->currentText(), QStringLiteral("跑步机"));
        planDetail.close();
    }

    // The script in driveBodyCheck saves one record through the Enter lookup, and the list shows
    // it after the window closes.
    void bodyCheckListAndRecord()
    {
        auto list = openWindow<TFrmCs_MemberTiJian>(d(), QStringLiteral("TFrmCs_MemberTiJian"));
        QVERIFY(list);
        list->runModal = [&](TFrmPub_UntLogoForm *f) {
            driveBodyCheck(qobject_cast<TFrmCs_MemberTiJianDetail *>(f));
            f->close();
            return 0;
        };
        list->btnAdd->click();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(list->rows()->rowCount(), 1);
        const BodyCheck c = list->rows()->row(0);
        QCOMPARE(c.CardCode, QStringLiteral("IC0001"));
        // The row saved through the Enter lookup carries the group "IdCard", unlike the
        // picker-chosen complaint, whose group was "MemberCard".
        QCOMPARE(c.CardGroupID, QStringLiteral("IdCard"));
        QCOMPARE(c.YaoWei, QStringLiteral("80"));
        // The waist typed in the measurement box reaches both the list model and the table.
        QCOMPARE(d().db().scalar(QStringLiteral("SELECT YaoWei FROM Cs_MemberTiJian")).toString(), QStringLiteral("80"));
    }

    // One item is inserted so the plan window's combo box has something to choose; driving the
    // window saves two plans.
    void planListAndRecord()
    {
        d().db().exec(QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName, isStop) VALUES "
                                     "('100000000', '跑步机', 'n')"));
        auto list = openWindow<TFrmCs_JianShenPlan>(d(), QStringLiteral("TFrmCs_JianShenPlan"));
        QVERIFY(list);
        list->runModal = [&](TFrmPub_UntLogoForm *f) {
            drivePlan(qobject_cast<TFrmCs_JianShenPlanDetail *>(f));
            f->close();
            return 0;
        };
        list->btnAdd->click();
        QVERIFY(!QTest::currentTestFailed());
        // Row 0 is the plan saved with a typed number, and row 1 is the one saved after the Enter
        // lookup.
        QCOMPARE(list->rows()->rowCount(), 2);
        const FitnessPlan typed = list->rows()->row(0);
        QCOMPARE(typed.CardFaceID, QStringLiteral("88888"));
        // No lookup was made, so no card code was stored, and combo index 0 gave no item name.
        QCOMPARE(typed.CardCode, QString());
        QCOMPARE(typed.JsItemName, QString());
        const FitnessPlan looked = list->rows()->row(1);
        QCOMPARE(looked.CardCode, QStringLiteral("IC0001"));
        QCOMPARE(looked.JsItemName, QStringLiteral("跑步机"));
        // The log written in the rich-text dialog is stored with the plan.
        QVERIFY(looked.OperateLog.contains(QStringLiteral("每周三次")));
    }

    // The hint flags hide their tabs (read at each opening); Enter closes.
    void remindersWindow()
    {
        // A birthday on 20 March, later in the same month as the test day, gives the birthday tab
        // exactly one row.
        d().db().exec(QStringLiteral("UPDATE HY_Member SET Birthday = '1990-03-20' WHERE CardCode = 'IC0001'"));
        auto w = openWindow<TFrmCs_TodayAwoke>(d(), QStringLiteral("TFrmCs_TodayAwoke"));
        QVERIFY(w);
        // Six tabs exist whatever the flags say; the flags only hide or show them.
        QCOMPARE(w->RzPgc->count(), 6);
        QCOMPARE(w->RzPgc->tabText(5), QStringLiteral("储物柜到期"));
        QVERIFY(w->tabShown(w->tbBrithDay) && w->tabShown(w->TabSheet2));
        // With the fixture's default flags, the balance and points tabs are hidden.
        QVERIFY(!w->tabShown(w->tbCardYuMoney) && !w->tabShown(w->tbJiFen));
        QCOMPARE(w->reminders().birthdays.size(), 1);
        QCOMPARE(w->gridBirthday->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("卡面编号"));
        // All four hint flags are turned on, and FormShow re-reads them, so the four tabs that
        // depend on them now show.
        d().db().exec(QStringLiteral("UPDATE CY_config SET isCardMoneyLimitHint = 'y', isCardLastHint = 'y', "
                                     "isCardEndDateHint = 'y', isCardJiFenHint = 'y'"));
        w->FormShow();
        for (QWidget *tab : {w->tbCardYuMoney, w->tbIntervalClient, w->tbOutofDate, w->tbJiFen})
            QVERIFY(w->tabShown(tab));
        QCOMPARE(screenFitProblem(w.get(), QStringLiteral("reminders")), QString());
        // Enter closes the reminders window, which leaves it hidden.
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
    }

    // A workstation whose head office cannot be reached: the reminders say
    // so, every tab shows and every grid stays empty, also the lockers'
    // of the store and the tabs the settings hide.
    void remindersWithoutTheHeadOffice()
    {
        // An unreturned locker hire that ended on 2024-02-01, before the test day, would give the
        // locker grid a row if the store's data were read.
        d().db().exec(QStringLiteral("UPDATE HY_Member SET Birthday = '1990-03-20' WHERE CardCode = 'IC0001'"));
        d().db().exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, CardCode, CardFaceID, HireStatus, "
                                     "StartDate, EndDate) VALUES ('H1', 'T001', 'IC0001', 'F0001', 'n', '2024-01-01', "
                                     "'2024-02-01')"));
        // The head-office database name in the ini file is pointed somewhere that cannot be
        // opened. For SQLite that is a file in a directory that does not exist; for other drivers
        // it is a database name that does not exist.
        const IniFile ini(iniPath());
        if (driverUnderTest() == DbDriver::Sqlite)
            ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), m_t->dir() + QStringLiteral("/missing/dir/zd.db"));
        else
            ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
        // A separate context with its own prompter and a clock fixed at 10:00 on the test day is
        // started after the ini file is changed, so its startup reads the unreachable head office.
        ScriptedPrompter prompter;
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        AppContext ctx(prompter, clock);
        ctx.modules = testModules();
        QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
        // The session is the account with number 001, joined with its corp for the hotel name. The
        // row is dereferenced directly, so that account must exist in the fixture.
        ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                        "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '001'")));
        // The window is created through the registered factory with no parent and owned by the
        // unique_ptr, so delete-on-close is turned off.
        std::unique_ptr<TFrmCs_TodayAwoke> w(
            static_cast<TFrmCs_TodayAwoke *>(ctx.windows().find(QStringLiteral("TFrmCs_TodayAwoke"))(ctx, nullptr)));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The network message is the only prompt shown, which means opening the window raises
        // nothing else.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(w->RzPgc->count(), 6);
        // With the head office unreachable, every tab shows, including the ones the settings hide.
        for (int i = 0; i < w->RzPgc->count(); ++i)
            QVERIFY(w->RzPgc->isTabVisible(i));
        for (QTableView *grid : {w->gridBirthday, w->gridBalance, w->gridAbsence, w->gridExpiry, w->gridPoints, w->gridLockers})
            QCOMPARE(grid->model()->rowCount(), 0);
    }

private:
    // Checks the body-check window's title and layout, the picker refusal, the Enter lookup from a
    // measurement box, and moving between records only after a save.
    void driveBodyCheck(TFrmCs_MemberTiJianDetail *w)
    {
        QVERIFY(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("会员体检"));
        QCOMPARE(w->pgc->tabText(1), QStringLiteral(">> 医生意见"));
        // There are 21 measurement boxes, and index 5 is the waist box, as the object name check
        // below confirms.
        QCOMPARE(w->measurementBoxes.size(), 21);
        // A non-member from the picker is no card.
        pickOnTab(2, QStringLiteral("GZ0001"));
        w->btnChoiceClient->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("会员卡不存在!"));
        // Save refuses the record while no member name has been looked up.
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入会员姓名!"));
        // Enter in a measurement box looks up the number in the customer box.
        w->EdtCardCode->setText(QStringLiteral("F0001"));
        QLineEdit *waist = w->measurementBoxes.at(5);
        QCOMPARE(waist->objectName(), QStringLiteral("EdtYaoWei"));
        waist->setText(QStringLiteral("80"));
        QTest::keyClick(waist, Qt::Key_Return);
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        // While the new record is unsaved, moving to the previous record is refused.
        w->btnPriov->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再操作!"));
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
        // "前项" on the first does nothing.
        const int shown = int(d().ws.prompter.shown.size());
        w->btnPriov->click();
        QCOMPARE(int(d().ws.prompter.shown.size()), shown);
        QCOMPARE(w->shownRow(), 0);
    }

    // Saves two plans: one with a typed number and no item, then one with a looked-up card, the
    // only item and a rich-text log. The shown row then moves to 1.
    void drivePlan(TFrmCs_JianShenPlanDetail *w)
    {
        QVERIFY(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("健身计划管理"));
        QCOMPARE(w->pgc->tabText(0), QStringLiteral(">> 健身计划"));
        // The combo box has two entries. Index 1 is the inserted item, and index 0 saves no item
        // name, as the typed plan shows.
        QCOMPARE(w->CmbJsItem->count(), 2);
        // A number and a name typed, no lookup, no item: saved as typed.
        w->EdtCardCode->setText(QStringLiteral("88888"));
        w->EdtClientName->setText(QStringLiteral("路人甲"));
        w->btnNext->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再操作!"));
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
        // After a save nothing is pending, so Add is allowed.
        w->btnAdd->click();
        w->EdtCardCode->setText(QStringLiteral("IC0001"));
        // Enter looks up IC0001 and replaces the text in the box with the card's face number.
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        QCOMPARE(w->EdtCardCode->text(), QStringLiteral("F0001"));
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        w->CmbJsItem->setCurrentIndex(1);
        // The log editor is on tab 1, so the tab is switched before the editor is double-clicked.
        w->pgc->setCurrentIndex(1);
        // The dialog handler is registered first; the double-click below then opens the dialog,
        // and the handler fills it and accepts it.
        whenModal<RichTextDialog>([](RichTextDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("健身日志"));
            dlg->editor->setHtml(QStringLiteral("<i>每周三次</i>"));
            dlg->accept();
        });
        QTest::mouseDClick(w->EdtOperateLog->viewport(), Qt::LeftButton);
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(w->shownRow(), 1);
    }

    // Checks the complaint window's defaults, the required customer and title, the picker fill,
    // the rich-text content, and that a change after a save blocks moving and adding until it is
    // saved.
    void driveComplaintRecord(TFrmCs_PlaintVisiterLogDetail *w)
    {
        QVERIFY(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("客户投诉与回访"));
        QCOMPARE(w->CmbCpType->currentText(), QStringLiteral("投诉"));
        // 删除 is never the button that Enter presses.
        QVERIFY(!w->btnDel->autoDefault() && !w->btnDel->isDefault());
        QVERIFY(w->focusWidget() != w->btnDel);
        // A new record is dated on the test day and starts unaudited.
        QCOMPARE(w->EdtCreateDate->text(), QStringLiteral("2024-03-05"));
        QVERIFY(!w->ChkAudit->isChecked());
        // An empty record is refused because it names no customer.
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入投诉或回访客户!"));

        // An on-account client from the picker fills nothing; a member
        // fills the number and name from the head office.
        pickOnTab(2, QStringLiteral("GZ0001"));
        w->btnChoiceClient->click();
        QCOMPARE(w->EdtCardFaceID->text(), QString());
        QCOMPARE(w->EdtClientName->text(), QString());
        pickOnTab(0, QStringLiteral("IC0001"));
        w->btnChoiceClient->click();
        QCOMPARE(w->EdtCardFaceID->text(), QStringLiteral("F0001"));
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        // With a customer filled in, the next refusal is for the missing title.
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入投诉或回访标题!"));

        // The content in the larger editor, handed back as typed.
        whenModal<RichTextDialog>([](RichTextDialog *dlg) {
            dlg->editor->setHtml(QStringLiteral("<b>水温太低</b>,已更换"));
            dlg->accept();
        });
        QTest::mouseDClick(w->EdtContent->viewport(), Qt::LeftButton);
        QVERIFY(w->EdtContent->toPlainText().contains(QStringLiteral("水温太低")));

        w->EdtTitle->setText(QStringLiteral("水温"));
        w->CmbCpType->setCurrentText(QStringLiteral("回访"));
        // Checking the audit box here is why the list later shows the row as audited and refuses
        // to edit it.
        w->ChkAudit->setChecked(true);
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
        // A change made after a save makes the record pending again, so Next and Add are both
        // refused until it is saved.
        w->EdtPhone->setText(QStringLiteral("13800000000"));
        w->btnNext->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再操作!"));
        w->btnAdd->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再新增!"));
        w->BtnSave->click();
        QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
        // The table holds only this one record, so the unfiltered query reads its phone number.
        QCOMPARE(d().db().scalar(QStringLiteral("SELECT Phone FROM Cs_ClientPlaintVisiter")).toString(),
                 QStringLiteral("13800000000"));
    }

    // Steps through one leave record: the defaults, the refusals while the record is pending, and
    // how each save moves the card's end date.
    void driveLeaveRecord(TFrmCs_MemberLeaveDetail *w)
    {
            QVERIFY(w);
            w->show();
            QCOMPARE(w->windowTitle(), QStringLiteral("会员请假"));
            // A new leave starts on the test day and ends ten days later, from 2024-03-05 to
            // 2024-03-15. The audit date and the operator are also filled in.
            QCOMPARE(w->EdtStartDate->text(), QStringLiteral("2024-03-05"));
            QCOMPARE(w->EdtEndDate->text(), QStringLiteral("2024-03-15"));
            QCOMPARE(w->EdtAuditDate->text(), QStringLiteral("2024-03-05"));
            QCOMPARE(w->EdtOperator->text(), QStringLiteral("管理员"));

            // A new record is pending until it is saved.
            w->btnNext->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再操作!"));

            // A number typed without Enter is refused on save, and the card's end date stays at
            // 2025-01-01.
            w->EdtCardCode->setText(QStringLiteral("F0001"));
            w->BtnSave->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入会员卡号并回车!"));
            QCOMPARE(cardEnd("IC0001"), QStringLiteral("2025-01-01"));

            w->EdtCardCode->setText(QStringLiteral("NOSUCH"));
            // Enter with an unknown number is refused as a missing card.
            QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("会员卡不存在!"));

            w->EdtCardCode->setText(QStringLiteral("F0001"));
            QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
            QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
            w->EdtTitle->setText(QStringLiteral("出差"));
            // Saving adds the leave's 10 days to the card, moving its end date from 2025-01-01 to
            // 2025-01-11.
            w->BtnSave->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
            QCOMPARE(cardEnd("IC0001"), QStringLiteral("2025-01-11"));
            QCOMPARE(w->shownRow(), 0);

            // A change pending: no move, no new record; saved, the card
            // moves by the change only.
            w->EdtEndDate->setText(QStringLiteral("2024-03-17"));
            w->btnPriov->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再操作!"));
            w->btnAdd->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("请先保存后再新增!"));
            w->BtnSave->click();
            QCOMPARE(d().ws.prompter.last(), QStringLiteral("保存成功!"));
            QCOMPARE(cardEnd("IC0001"), QStringLiteral("2025-01-13"));

            // "前项" on the first record does nothing.
            const int shown = int(d().ws.prompter.shown.size());
            w->btnPriov->click();
            QCOMPARE(int(d().ws.prompter.shown.size()), shown);
            QCOMPARE(w->shownRow(), 0);
    }

    // Runs after the leave window closes: the list shows the saved record, then the search and
    // delete are checked.
    void checkLeaveListAfterRecord(TFrmCs_MemberLeave &l)
    {
        TFrmCs_MemberLeave *list = &l;
        QCOMPARE(list->rows()->rowCount(), 1);
        QCOMPARE(list->rows()->row(0).CardFaceID, QStringLiteral("F0001"));
        // 12 days is the stored length of the leave from 2024-03-05 to the extended end of
        // 2024-03-17.
        QCOMPARE(list->rows()->row(0).DayNumber, 12);

        // The search finds it by part of the name; a "%" typed finds nothing.
        list->EdtMemberCode->setText(QStringLiteral("三"));
        list->btnSearch->click();
        QCOMPARE(list->rows()->rowCount(), 1);
        // A typed "%" is searched as a literal character, not as a wildcard.
        list->EdtMemberCode->setText(QStringLiteral("%"));
        list->btnSearch->click();
        QCOMPARE(list->rows()->rowCount(), 0);
        // An empty search lists the record again.
        list->EdtMemberCode->clear();
        list->btnSearch->click();
        QCOMPARE(list->rows()->rowCount(), 1);

        // Deleted from the list: the card keeps its end date.
        d().ws.prompter.answers << true;
        list->btnDel->click();
        QCOMPARE(d().ws.prompter.shown.last().text, QStringLiteral("确认要删除吗?"));
        QCOMPARE(list->rows()->rowCount(), 0);
        QCOMPARE(d().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_MemberBreak")).toInt(), 0);
        // Deleting the leave does not roll back the days it added to the card.
        QCOMPARE(cardEnd("IC0001"), QStringLiteral("2025-01-13"));
    }

};

// Builds a Qt test main that runs every private slot; init and cleanup run around each test.
QTEST_MAIN(TestRecordWindows)
#include "tst_recordwindows.moc"
