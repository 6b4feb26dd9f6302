// The HR bill screens offscreen: the leave list and editor (save once,
// approval under its right, pending edits checked, the approval mode of
// the hub), the award editor (draft or approval, the amount), moves and
// dismissals from their lists, the technicians' return, the menus' rights,
// and each window on a 1024 x 768 screen.
#include "core/DataModules.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "hr/ui/UntHR_AwardPunish.h"
#include "hr/ui/UntHR_AwardPunishDetail.h"
#include "hr/ui/UntHR_CancelHoliday.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntHR_DepartmentMove.h"
#include "hr/ui/UntHR_DepartmentMoveDetail.h"
#include "hr/ui/UntHR_Dimission.h"
#include "hr/ui/UntHR_DimissionDetail.h"
#include "hr/ui/UntHR_EmployeChoice.h"
#include "hr/ui/UntHR_Leave.h"
#include "hr/ui/UntHR_LeaveDetail.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/HrBillFixture.h"
#include "tests/hr/ScreenDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Gives the operator of the current session a right by inserting a Sys_popedom row with that
// session's OpLsh as the operator and the number as the module. The popedomSN is "R" plus the
// number, so right 402 gets "R402". Because the operator comes from the session at call time, the
// right goes to whoever is logged in when grant runs.
void grant(Workstation &ws, int right)
{
    ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                 {QStringLiteral("R%1").arg(right), ws.ctx->session.opLsh(), right});
}

} // namespace

class TestHrBillScreens : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and before every row of a data-driven one, so
    // the database requirement is checked for each case, including each menu row below.
    void init() { LUMBA_REQUIRE_DB(); }

    // Takes one new leave bill from add mode through save and approval. The prompter's answers
    // list gives the replies to any question, and its shown list records each message with its
    // title and icon, so the test can check what was said as well as what was stored.
    void leaveEditorSavesOnceAndApprovesUnderItsRight()
    {
        HrTestStore store;
        addSampleLeaveTypes(store.db());
        Workstation &ws = store.ws;
        TFrmHR_Leave list(*ws.ctx);
        list.show();
        QCOMPARE(list.pgc->tabText(0), QStringLiteral("请假管理"));
        // A fresh store has no leave bills, so the list starts empty.
        QCOMPARE(list.model()->rowCount(), 0);

        // The editor works on the list's model at the list's current row; EditMode is set before
        // show, while the list is still empty.
        TFrmHR_LeaveDetail editor(*ws.ctx, *list.model(), list.currentRow());
        editor.EditMode = QStringLiteral("add");
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("请假登记"));
        QVERIFY(editor.isInserting());
        // In add mode the start time is disabled until the leave state allows times.
        QVERIFY(!editor.EdtStartTime->isEnabled());
        QVERIFY(editor.imgOpen->isVisible() && !editor.imgAudit->isVisible());
        QCOMPARE(dateOf(editor.EdtEndDate), QStringLiteral("2024-03-06"));
        // Index 1 of the leave state enables the start time and index 0 disables it again, so time
        // entry follows the chosen state both ways.
        editor.cbxLeaveState->setCurrentIndex(1);
        QVERIFY(editor.EdtStartTime->isEnabled());
        editor.cbxLeaveState->setCurrentIndex(0);
        QVERIFY(!editor.EdtStartTime->isEnabled());

        // An unsaved bill is not approved.
        ws.prompter.answers = {true};
        // Approving before any save is refused with the save-first message even though Yes is
        // queued, so an unsaved bill never reaches the question.
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存数据!"));

        // The employee picker's reply is arranged before the click that opens it, so the click
        // finds its answer already set.
        pickEmployeeWhenAsked(store.hr.technician);
        editor.btnEmploye->click();
        QCOMPARE(editor.EdtEmployeName->text(), QStringLiteral("王芳"));
        editor.cbxLeaveType->setCurrentIndex(0);
        editor.EdtReason->setText(QStringLiteral("回家"));
        // Cleared so that texts() holds only the messages of this save.
        ws.prompter.clear();
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        // A second save with nothing changed must add no message; the shown list stays at one
        // entry, and the count below shows the bill was written once.
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.shown.size(), 1);
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_LeaveDetail WHERE isWaiter = 'y'")), 1);

        // Without right 789 the button is there and says so.
        ws.loginAs(QStringLiteral("002"));
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("您未有审核权限,不能执行此操作!"));
        // The refusal is expected under the same title as the save message, not under the approval
        // title.
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        // The approval button stays visible for an operator without the right, so the refusal is
        // what tells them.
        QVERIFY(editor.btnAudit->isVisible());

        ws.loginAs(QStringLiteral("001"));
        // Answering No to the confirmation leaves the shown bill unapproved.
        ws.prompter.answers = {false};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("确认请假批准生效吗?"));
        QVERIFY(!editor.shownBill().isAudit);
        // Yes approves: the stamps swap, the approval, save and delete controls lock, and the
        // auditor field shows operator 001's name.
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("审核成功!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("审核"));
        QVERIFY(editor.imgAudit->isVisible() && !editor.imgOpen->isVisible());
        QVERIFY(!editor.btnAudit->isVisible() && !editor.BtnSave->isEnabled() && !editor.btnDel->isEnabled());
        QCOMPARE(editor.EdtAuditor->text(), QStringLiteral("管理员"));

        // Approved: neither the editor nor the list deletes it.
        editor.btnDelClick();
        // The editor's message ends with a full-width exclamation mark and the list's with an
        // ASCII one; both comparisons are exact, so each text must stay as written.
        QCOMPARE(ws.prompter.last(), QStringLiteral("已经执行,不能删除！"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        editor.close();
        // reload re-reads the store, so column 0 of row 0 shows the approval made in the editor.
        list.reload();
        QCOMPARE(list.model()->rowCount(), 1);
        QCOMPARE(list.model()->data(list.model()->index(0, 0)).toString(), QStringLiteral("审核"));
        list.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("已经执行,不能删除!"));
        // The refused delete leaves the only bill in place.
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_LeaveDetail")), 1);
    }

    // Opens the first of two saved bills in mod mode and checks that moving away, adding or
    // approving with a bad time is refused while the bill is open.
    void leaveEditorInEditChecksPendingEdits()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Workstation &ws = store.ws;
        LeaveBills bills(store.db(), ws.clock);
        const LeaveBill first = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 10), QDate(2024, 3, 12));
        const LeaveBill second = leaveOf(store, store.hr.technician, t.rest, QDate(2024, 3, 20), QDate(2024, 3, 21));
        QCOMPARE(bills.save(first, true), BillWrite::Done);
        QCOMPARE(bills.save(second, true), BillWrite::Done);
        TFrmHR_Leave list(*ws.ctx);
        list.show();
        QCOMPARE(list.model()->rowCount(), 2);

        // Row 0 of the list is the bill opened for editing here.
        TFrmHR_LeaveDetail editor(*ws.ctx, *list.model(), 0);
        editor.EditMode = QStringLiteral("mod");
        editor.show();
        QVERIFY(editor.isEditing());
        // Next, Prior and Add each refuse with their own text; the three texts differ slightly and
        // are compared exactly.
        editor.btnNext->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存!"));
        editor.btnPrior->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存数据!"));
        editor.btnAdd->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增!"));

        // A time the attendance cannot read is refused at the approval.
        editor.cbxLeaveState->setCurrentIndex(1);
        editor.EdtEndDate->setDate(QDate(2024, 3, 10));
        editor.EdtStartTime->setText(QStringLiteral("09:00"));
        editor.EdtEndTime->setText(QStringLiteral("25:99"));
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("无效的结束时间,请重新输入!"));
        // The refused approval writes nothing: the stored bill is still unapproved and still ends
        // on the 12th.
        QVERIFY(!bills.find(first.KqID)->isAudit);
        QCOMPARE(bills.find(first.KqID)->EndDate, QStringLiteral("2024-03-12"));
        editor.EdtEndTime->setText(QStringLiteral("12:00"));
        // With a valid end time a plain save stores the new end date.
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(bills.find(first.KqID)->EndDate, QStringLiteral("2024-03-10"));

        // The next bill shows and keeps its own dates.
        editor.btnNext->click();
        QCOMPARE(dateOf(editor.EdtStartDate), QStringLiteral("2024-03-20"));
        QCOMPARE(dateOf(editor.EdtEndDate), QStringLiteral("2024-03-21"));
        editor.EdtReason->setText(QStringLiteral("调休一天"));
        // textEdited is emitted by hand because setText does not emit it in Qt, so the editor sees
        // the change the way typing would report it.
        editor.EdtReason->textEdited(editor.EdtReason->text());
        editor.BtnSave->click();
        // Saving the new reason keeps the second bill's own dates, proving the fields were not
        // carried over from the first bill.
        const LeaveBill kept = *bills.find(second.KqID);
        QCOMPARE(kept.Reason, QStringLiteral("调休一天"));
        QCOMPARE(kept.StartDate, QStringLiteral("2024-03-20"));
        QCOMPARE(kept.EndDate, QStringLiteral("2024-03-21"));
    }

    // Approves a bill from the hub mode while a list is open, and checks that the list is not
    // refreshed by it.
    void hubApprovalLeavesTheListAlone()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Workstation &ws = store.ws;
        const LeaveBill b = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 10), QDate(2024, 3, 12));
        QCOMPARE(LeaveBills(store.db(), ws.clock).save(b, true), BillWrite::Done);
        TFrmHR_Leave list(*ws.ctx);
        list.show();
        // No model is given; in DBXAudit mode the editor loads the bill named by AuditBillID, as
        // the employee number shows.
        TFrmHR_LeaveDetail editor(*ws.ctx);
        editor.EditMode = QStringLiteral("DBXAudit");
        editor.AuditBillID = b.KqID;
        editor.show();
        QCOMPARE(editor.EdtEmployeSN->text(), store.hr.cashier);
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("审核成功!"));
        // The store holds the approval, yet the open list still shows one unapproved row, as
        // nothing reloaded it.
        QVERIFY(LeaveBills(store.db(), ws.clock).find(b.KqID)->isAudit);
        QCOMPARE(list.model()->rowCount(), 1);
        QVERIFY(!list.model()->row(0).isAudit);
    }

    // Checks the award editor for an operator without the approval right, who can only keep
    // drafts, and for the manager, who can approve and pay.
    void awardEditorDraftsOrApproves()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        // Account A001 starts with a balance of 100; the approval below is checked against this.
        addAccount(store.db(), QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        TFrmHR_AwardPunish list(*ws.ctx);
        list.show();
        QCOMPARE(list.pgc->tabText(0), QStringLiteral("奖惩管理"));

        // The cashier has no right 407: no 审核, 暂存 keeps a draft.
        ws.loginAs(QStringLiteral("002"));
        {
            // Row -1 marks a new bill. The inner block ends this editor's life before the manager
            // opens the same bill.
            TFrmHR_AwardPunishDetail editor(*ws.ctx, *list.model(), -1);
            editor.EditMode = QStringLiteral("add");
            editor.show();
            QVERIFY(!editor.btnAudit->isVisible());
            QCOMPARE(editor.BtnSave->text(), QStringLiteral("暂存"));
            // In the default mode the payment group is shown and the subject follows the type:
            // index 0 gives the award subject, index 1 the punishment one.
            QVERIFY(editor.gbPay->isVisible());
            QCOMPARE(editor.EdtKeMuName->text(), QStringLiteral("员工奖励"));
            pickEmployeeWhenAsked(store.hr.cashier);
            editor.btnEmploye->click();
            editor.EdtJcTitle->setText(QStringLiteral("迟到"));
            editor.cbxJcType->setCurrentIndex(1);
            QCOMPARE(editor.EdtKeMuName->text(), QStringLiteral("员工惩罚"));
            // With no account chosen the save is refused before the amount is looked at.
            editor.cbxAccount->setCurrentIndex(-1);
            editor.BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("请选择收支帐户!"));
            editor.cbxAccount->setCurrentIndex(0);
            // 12.345 has three decimals and is refused; no row is written.
            editor.EdtJcMoney->setText(QStringLiteral("12.345"));
            editor.BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("请输入正确的奖惩金额!"));
            QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_AwardPunish")), 0);
            // With 50 the draft is saved with no confirmation question, since operator 002 cannot
            // approve.
            editor.EdtJcMoney->setText(QStringLiteral("50"));
            editor.BtnSave->click();
            QCOMPARE(ws.prompter.texts().filter(QStringLiteral("确认员工奖惩罚批准生效吗?")), QStringList());
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            // Mode index 1 hides the payment group.
            editor.cbxJcMode->setCurrentIndex(1);
            QVERIFY(!editor.gbPay->isVisible());
        }
        // After reload the list shows the one draft, still unapproved.
        list.reload();
        QCOMPARE(list.model()->rowCount(), 1);
        QVERIFY(!list.model()->row(0).isAudit);

        // The manager: No keeps the draft, Yes approves and pays.
        ws.loginAs(QStringLiteral("001"));
        // The manager opens the draft at row 0 and sees the approval button.
        TFrmHR_AwardPunishDetail editor(*ws.ctx, *list.model(), 0);
        editor.EditMode = QStringLiteral("mod");
        editor.show();
        QVERIFY(editor.btnAudit->isVisible());
        // No to the warning question keeps the bill a draft: the question is second to last, the
        // save message last, and no book entry is made.
        ws.prompter.answers = {false};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.shown.at(ws.prompter.shown.size() - 2).title, QStringLiteral("警告"));
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
        // For the manager, Save asks the same question, and Yes approves instead of keeping a
        // draft.
        ws.prompter.answers = {true};
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("审核成功!"));
        QVERIFY(editor.imgAudit->isVisible() && !editor.btnAudit->isVisible() && !editor.BtnSave->isEnabled());
        // The account balance is read back as 150, the opening 100 plus the bill's 50.
        QCOMPARE(Money::fromVariant(store.db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account"))), Money::fromYuan(150));
        // The approved bill refuses deletion with the full-width text, as the leave editor does.
        editor.btnDelClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("已经执行,不能删除！"));
    }

    // The check of right 407 failing on the database is one answer: its
    // message, and nothing saved (no draft, no "保存成功!").
    void awardSaveStopsWhenTheRightCheckFails()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        addAccount(store.db(), QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        TFrmHR_AwardPunish list(*ws.ctx);
        list.show();
        TFrmHR_AwardPunishDetail editor(*ws.ctx, *list.model(), -1);
        editor.EditMode = QStringLiteral("add");
        editor.show();
        pickEmployeeWhenAsked(store.hr.cashier);
        editor.btnEmploye->click();
        editor.EdtJcTitle->setText(QStringLiteral("全勤"));
        editor.cbxAccount->setCurrentIndex(0);
        editor.EdtJcMoney->setText(QStringLiteral("50"));
        // Renaming the rights table makes only the rights query fail, while the bill tables stay
        // writable.
        store.db().exec(QStringLiteral("ALTER TABLE Sys_popedom RENAME TO Sys_popedom_away"));
        ws.prompter.clear();
        // Yes is queued, yet the only message is the failure, so the confirmation question is
        // never asked.
        ws.prompter.answers = {true};
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("操作失败!")});
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_AwardPunish")), 0);
        // The editor is still inserting, so the same save can be tried again.
        QVERIFY(editor.isInserting());

        // With the rights readable again the same save goes through.
        store.db().exec(QStringLiteral("ALTER TABLE Sys_popedom_away RENAME TO Sys_popedom"));
        // Now the question is asked; No keeps a draft, stored with isAudit 'n'.
        ws.prompter.clear();
        ws.prompter.answers = {false};
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.texts(),
                 (QStringList{QStringLiteral("确认员工奖惩罚批准生效吗?"), QStringLiteral("保存成功!")}));
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_AwardPunish WHERE isAudit = 'n'")), 1);
    }

    // Adds a move and a dismissal through their lists and their modal editors, then deletes the
    // move.
    void movesAndDismissalsFromTheirLists()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        Workstation &ws = store.ws;
        // An LZLX dismissal type gives the dismissal editor a type to preselect; the editor is
        // expected to show it.
        store.db().exec(QStringLiteral("INSERT INTO HR_InitData (ItemCode, ItemTypeID, ItemName) VALUES ('01Emp2403050009', "
                                       "'LZLX', '合同期满')"));
        TFrmHR_DepartmentMove moves(*ws.ctx);
        moves.show();
        QCOMPARE(moves.pgc->tabText(0), QStringLiteral("员工调动管理"));
        // The department chosen in the tree becomes the department of the new move bill.
        moves.Tv->setCurrentItem(itemWithKey(moves.Tv, s.cashiers));
        // whenModal is set up before the add click below opens the editor, and its handler runs
        // while that modal is showing.
        whenModal<TFrmHR_DepartmentMoveDetail>([&](TFrmHR_DepartmentMoveDetail *editor) {
            QCOMPARE(editor->shownBill().DepartmentSN, s.cashiers);
            editor->BtnSave->click();
            // Saving with no employee is refused first.
            QCOMPARE(ws.prompter.last(), QStringLiteral("请输入员工工号!"));
            pickEmployeeWhenAsked(s.cashier);
            editor->btnEmploye->click();
            QCOMPARE(editor->EdtDepartmentName->text(), QStringLiteral("收银组"));
            QCOMPARE(editor->EdtEmployeTypeName->text(), QStringLiteral("正式工"));
            // A nested handler answers the department picker, choosing by the help code JS.
            whenModal<TFrmHR_DepartmentChoice>([](TFrmHR_DepartmentChoice *picker) {
                picker->EdtBmHlpCode->setText(QStringLiteral("JS"));
                picker->btnOK->click();
            });
            editor->btnDepartment->click();
            QCOMPARE(editor->EdtNewDepartmentName->text(), QStringLiteral("技师部"));
            editor->BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->close();
        });
        moves.btnAdd->click();
        // QTRY_COMPARE keeps processing events until the list shows the new bill after the modal
        // returns.
        QTRY_COMPARE(moves.model()->rowCount(), 1);
        QCOMPARE(moves.model()->row(0).NewDepartmentName, QStringLiteral("技师部"));
        // Saving the move also moves the employee to the technicians' department in HR_Employe.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT DepartmentSN FROM HR_Employe WHERE EmployeSN = ?"), {s.cashier}).toString(),
                 s.technicians);

        TFrmHR_Dimission dimissions(*ws.ctx);
        dimissions.show();
        QCOMPARE(dimissions.GroupBox1->title(), QStringLiteral("离职管理"));
        whenModal<TFrmHR_DimissionDetail>([&](TFrmHR_DimissionDetail *editor) {
            QCOMPARE(editor->cbxDimissionType->currentText(), QStringLiteral("合同期满"));
            QVERIFY(!editor->chkAudit->isChecked());
            pickEmployeeWhenAsked(s.cashier);
            editor->btnEmploye->click();
            editor->EdtLeaveDate->setDate(QDate(2024, 3, 31));
            editor->BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->close();
        });
        dimissions.btnAdd->click();
        QTRY_COMPARE(dimissions.model()->rowCount(), 1);
        // Saving the dismissal writes its leave date to the employee's ServerEndDate.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT ServerEndDate FROM HR_Employe WHERE EmployeSN = ?"), {s.cashier}).toString(),
                 QStringLiteral("2024-03-31"));
        // A move bill is deleted after the question; the employee stays moved.
        ws.prompter.answers = {true};
        // Deletion asks first with No as the default; Yes is queued, and the row leaves the list.
        moves.btnDel->click();
        QCOMPARE(ws.prompter.shown.last().text, QStringLiteral("要删除该记录吗?"));
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(moves.model()->rowCount(), 0);
    }

    // Checks the technicians' return window: which bills it lists, what a return changes, and that
    // with nothing listed a click shows nothing.
    void returnFromLeaveWindow()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Workstation &ws = store.ws;
        Db &db = store.db();
        // The technician is put on the roster so that the return has a roster row to update.
        putOnRoster(db, store.hr.technician);
        LeaveBills bills(db, ws.clock);
        // The first bill ends on the 5th at 09:00 and the second runs from the 5th to the 7th.
        LeaveBill ended = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 4), QDate(2024, 3, 5));
        ended.EndTime = QStringLiteral("09:00");
        const LeaveBill running = leaveOf(store, store.hr.technician, t.rest, QDate(2024, 3, 5), QDate(2024, 3, 7));
        QCOMPARE(bills.save(ended, true), BillWrite::Done);
        QCOMPARE(bills.save(running, true), BillWrite::Done);
        TFrmHR_CancelHoliday w(*ws.ctx);
        w.show();
        QCOMPARE(w.pgc->tabText(0), QStringLiteral("技师销假"));
        QCOMPARE(w.btnAdd->text(), QStringLiteral("技师请假销假"));
        // The window offers no delete or save.
        QVERIFY(!w.btnDel->isVisible() && !w.BtnSave->isVisible());
        // Once the window is open it lists only the running bill, and the ended bill is found
        // already marked returned.
        QCOMPARE(w.model()->rowCount(), 1);
        QCOMPARE(w.model()->row(0).KqID, running.KqID);
        QVERIFY(bills.find(ended.KqID)->isComeBack);
        w.btnAdd->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("销假成功!"));
        QCOMPARE(w.model()->rowCount(), 0);
        // After the return the roster's SvrOrder for the technician is expected to be 8888.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SvrOrder FROM SN_WaiterGroupBanCi WHERE WaiterCode = ?"), {store.hr.technician})
                     .toInt(),
                 8888);
        // With the list empty a further click shows no message at all.
        ws.prompter.clear();
        w.btnAdd->click();
        QVERIFY(ws.prompter.shown.isEmpty());
    }

    // Checks that failed side effects report the window's own failure text and leave no part of
    // the change stored.
    void failedEffectsSayTheirFailureText()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Workstation &ws = store.ws;
        Db &db = store.db();
        putOnRoster(db, store.hr.technician);
        const LeaveBill leave = leaveOf(store, store.hr.technician, t.rest, QDate(2024, 3, 5), QDate(2024, 3, 7));
        QCOMPARE(LeaveBills(db, ws.clock).save(leave, true), BillWrite::Done);
        // UPDATE is refused on the employee and roster tables, so a move's employee update and a
        // return's roster update both fail.
        refuseWrites(db, QStringLiteral("HR_Employe"), QStringLiteral("UPDATE"));
        refuseWrites(db, QStringLiteral("SN_WaiterGroupBanCi"), QStringLiteral("UPDATE"));

        // The move bill is built in code and handed to the editor, with no list involved.
        DepartmentMove move = StaffChanges(db, ws.clock).newMove(QStringLiteral("01"), {});
        StaffChanges(db, ws.clock).takeEmployee(move, billEmployeeOf(db, store.hr.cashier));
        StaffChanges::takeDepartment(move, QStringLiteral("01"), store.hr.technicians, QStringLiteral("技师部"));
        TFrmHR_DepartmentMoveDetail editor(*ws.ctx, move, true);
        editor.show();
        editor.BtnSave->click();
        // The failed employee update means the move bill itself is not kept either.
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存失败!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM HR_DepartmentMove")), 0);

        TFrmHR_CancelHoliday back(*ws.ctx);
        back.show();
        QCOMPARE(back.model()->rowCount(), 1);
        // The return fails: the bill is not marked returned and stays in the list.
        back.btnAdd->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("销假失败!"));
        QVERIFY(!LeaveBills(db, ws.clock).find(leave.KqID)->isComeBack);
        QCOMPARE(back.model()->rowCount(), 1);
    }

    // Each row gives a menu entry path, the right that entry needs and the objectName of the
    // window it should dock.
    void menuDocksTheBillListsUnderTheirRights_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("window");
        QTest::newRow("leave") << "人事管理/* 员工请假" << 787 << "TFrmHR_Leave";
        QTest::newRow("awards") << "人事管理/* 员工奖惩" << 402 << "TFrmHR_AwardPunish";
        QTest::newRow("moves") << "人事管理/* 员工变动" << 403 << "TFrmHR_DepartmentMove";
        QTest::newRow("dismissals") << "人事管理/* 员工离职" << 404 << "TFrmHR_Dimission";
    }

    void menuDocksTheBillListsUnderTheirRights()
    {
        QFETCH(QString, entry);
        QFETCH(int, right);
        QFETCH(QString, window);
        HrTestStore store;
        Workstation &ws = store.ws;
        // Operator 002 starts without the row's right.
        ws.loginAs(QStringLiteral("002"));
        TFrmQT_HrKqGzCnIndex menu(*ws.ctx);
        menu.show();
        // The form docked at first is kept, so a refused click can be shown to change nothing.
        QWidget *hub = menu.dockedForm();
        QVERIFY(menu.entry(entry));
        menu.entry(entry)->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        QCOMPARE(menu.dockedForm(), hub);
        // grant gives the right to operator 002, the operator logged in at this point.
        grant(ws, right);
        menu.entry(entry)->click();
        // QTRY_VERIFY keeps processing events until the docked form is the expected window.
        QTRY_VERIFY(menu.dockedForm() && menu.dockedForm()->objectName() == window);
    }

    // Fills every list with at least one bill, then checks that each list fits when docked with no
    // clipped captions, and that each editor fits on its own.
    void windowsFitTheScreen()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        addAccount(db, QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        // A bill of each kind, so that no list is empty.
        FixedClock &clock = store.ws.clock;
        LeaveBills leaves(db, clock);
        QCOMPARE(leaves.save(leaveOf(store, store.hr.technician, t.rest, QDate(2024, 3, 5), QDate(2024, 3, 7)), true),
                 BillWrite::Done);
        QCOMPARE(leaves.save(leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 8), QDate(2024, 3, 8)), true),
                 BillWrite::Done);
        AwardBills awardBills(db, clock);
        // An award draft of 200 on account A001 fills the award list.
        AwardBill award = awardBills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        AwardBills::takeEmployee(award, billEmployeeOf(db, store.hr.technician));
        award.jcTitle = QStringLiteral("服务之星");
        award.JcMoney = Money::fromYuan(200);
        award.AccountID = QStringLiteral("A001");
        award.AccountName = QStringLiteral("前台现金");
        QCOMPARE(awardBills.saveDraft(award, true), BillWrite::Done);
        StaffChanges changes(db, clock);
        DepartmentMove move = changes.newMove(QStringLiteral("01"), {});
        changes.takeEmployee(move, billEmployeeOf(db, store.hr.cashier));
        // A move to the front desk and a dismissal of the dismissed employee fill the other two
        // lists.
        StaffChanges::takeDepartment(move, QStringLiteral("01"), store.hr.frontDesk, QStringLiteral("前厅部"));
        QCOMPARE(changes.saveMove(move, true), BillWrite::Done);
        Dimission dimission = changes.newDimission(QStringLiteral("01"), {}, {});
        StaffChanges::takeEmployee(dimission, billEmployeeOf(db, store.hr.dismissed));
        QCOMPARE(changes.saveDimission(dimission, true), BillWrite::Done);
        AppContext &ctx = *store.ws.ctx;
        TFrmHR_Leave leave(ctx);
        TFrmHR_AwardPunish awards(ctx);
        TFrmHR_DepartmentMove moves(ctx);
        TFrmHR_Dimission dimissions(ctx);
        TFrmHR_CancelHoliday back(ctx);
        // Each widget is paired with the name used for its screen capture and in failure messages.
        const QList<QPair<QWidget *, QString>> lists = {{&leave, QStringLiteral("hr_leave")},
                                                        {&awards, QStringLiteral("hr_awards")},
                                                        {&moves, QStringLiteral("hr_moves")},
                                                        {&dimissions, QStringLiteral("hr_dimissions")},
                                                        {&back, QStringLiteral("hr_cancelholiday")}};
        // Every list must fit docked, is captured under its name, and must show no clipped
        // caption; QVERIFY2 prints the name of any list that fails.
        for (const auto &[w, name] : lists) {
            QVERIFY2(fitsDocked(w), qPrintable(name));
            lookAtScreen(w, name);
            QCOMPARE(clippedCaptions(w), QStringList());
        }
        // The leave list holds both bills, and the return window lists one of them.
        QCOMPARE(leave.model()->rowCount(), 2);
        QCOMPARE(back.model()->rowCount(), 1);
        TFrmHR_LeaveDetail leaveEditor(ctx, *leave.model(), 0);
        leaveEditor.EditMode = QStringLiteral("mod");
        TFrmHR_AwardPunishDetail awardEditor(ctx, *awards.model(), 0);
        awardEditor.EditMode = QStringLiteral("mod");
        // The move and dismissal editors take the bill at row 0 of their lists, with the flag set
        // to false.
        TFrmHR_DepartmentMoveDetail moveEditor(ctx, moves.model()->row(0), false);
        TFrmHR_DimissionDetail dimissionEditor(ctx, dimissions.model()->row(0), false);
        const QList<QPair<QWidget *, QString>> editors = {{&leaveEditor, QStringLiteral("hr_leave_editor")},
                                                          {&awardEditor, QStringLiteral("hr_award_editor")},
                                                          {&moveEditor, QStringLiteral("hr_move_editor")},
                                                          {&dimissionEditor, QStringLiteral("hr_dimission_editor")}};
        // An empty string from screenFitProblem means the editor fits; otherwise the text says
        // what does not fit.
        for (const auto &[w, name] : editors)
            QCOMPARE(screenFitProblem(w, name), QString());
    }
};

// QTEST_MAIN builds the application and runs every slot in turn, and the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestHrBillScreens)
#include "tst_hrbillscreens.moc"
