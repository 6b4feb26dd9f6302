// The attendance screens offscreen: the hand-punch and overtime lists and
// editors (save, audit, layout after moving, deletes refused), the rules
// window, the time-clock register with its commands, the card writing and
// the collection window on the terminal simulator, the menu's entries, and
// each window on a 1024 x 768 screen.
#include "core/DataModules.h"
#include "core/devices/TimeClock.h"
#include "hr/AttendanceBills.h"
#include "hr/ui/UntKQ_Config.h"
#include "hr/ui/UntKQ_EmployeWriteCard.h"
#include "hr/ui/UntKQ_HandWrite.h"
#include "hr/ui/UntKQ_OverTime.h"
#include "hr/ui/UntKQ_ReadZwjData.h"
#include "hr/ui/UntKQ_ZwjConfig.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/HrBillFixture.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/hr/TimeClockFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Types into the box as the operator does (the editor sees the edit).
void typeInto(QLineEdit *box, const QString &text)
{
    // QLineEdit::setText emits textChanged but not textEdited, which Qt raises only for user
    // input; emitting textEdited by hand is what lets the editors under test treat the value as an
    // operator edit that is pending a save.
    box->setText(text);
    emit box->textEdited(text);
}

// Builds a hand-punch bill at 08:30 on the given date for the fixture's cashier, saves it with the
// flag true and, if asked, approves it through a separate HandWriteBills object on the same
// database. A result other than Done from either call ends the whole run through qFatal, so no
// test goes on with a missing bill. The bill is returned after these calls, so callers can look it
// up again by OpLsh.
HandWriteBill savedHandPunch(HrTestStore &store, const QString &date, bool approved)
{
    HandWriteBills bills(store.db(), store.ws.clock);
    HandWriteBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
    HandWriteBills::takeEmployee(b, billEmployeeOf(store.db(), store.hr.cashier));
    b.QkDate = date;
    b.QkTime = QStringLiteral("08:30");
    // The || short-circuits: approve runs only after a successful save and only when approved is
    // true.
    if (bills.save(b, true) != BillWrite::Done
        || (approved && bills.approve(b, false, QStringLiteral("王经理")) != BillWrite::Done))
        qFatal("hand punch not stored");
    return b;
}

// The column name is pasted straight into the SQL text, so it is only called with fixed column
// names. The query orders KQ_Machine by RowID and returns the value scalar gives for that query,
// converted to a string.
QString machineColumn(Db &db, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM KQ_Machine ORDER BY RowID")).toString();
}

// Collects the texts of the lblInfo labels in their stored order, so the terminal's info panel can
// be compared as one list, for example nine "-" entries before any connection.
QStringList infoTexts(const TFrmKQ_ZwjConfig &w)
{
    QStringList out;
    for (QLabel *l : w.lblInfo)
        out << l->text();
    return out;
}

} // namespace

class TestAttendanceScreens : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so the database guard is applied to each test
    // separately.
    void init() { LUMBA_REQUIRE_DB(); }

    // Walks a new hand-punch bill through the editor: the refusals before an employee is chosen,
    // the time-format check, a save that must reach the list, a repeat save that must stay silent,
    // an audit that saves the pending edit, and the delete refusals once audited.
    void handPunchEditorSavesAndAuditsOnce()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        // The fixed clock drives the new-bill defaults checked below: the date box reads
        // 2024-03-05 and the time box 08:41.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(8, 41)));
        TFrmKQ_HandWrite list(*ws.ctx);
        list.show();
        QCOMPARE(list.pgc->tabText(0), QStringLiteral("手工签卡"));
        QCOMPARE(list.model()->rowCount(), 0);
        QCOMPARE(list.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("签卡时间"));

        // The editor works on the list's own model and current row, so a save in the editor must
        // show up in the list without a reload.
        TFrmKQ_HandWriteDetail editor(*ws.ctx, *list.model(), list.currentRow());
        editor.EditMode = QStringLiteral("add");
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("手工签卡登记"));
        QVERIFY(editor.isInserting());
        // The first field has the focus, never 删除: an Enter must not delete.
        QVERIFY(editor.focusWidget() != editor.btnDel);
        QCOMPARE(editor.focusWidget(), static_cast<QWidget *>(editor.EdtEmployeSN));
        // screenFitProblem returns an empty string when the window fits the screen; any other text
        // names the problem.
        QCOMPARE(screenFitProblem(&editor, QStringLiteral("kq_handwrite_editor_new")), QString());
        QCOMPARE(editor.cbxQkType->currentText(), QStringLiteral("模拟打卡"));
        QCOMPARE(editor.EdtQkDate->text(), QStringLiteral("2024-03-05"));
        QCOMPARE(editor.EdtQkTime->text(), QStringLiteral("08:41"));
        QCOMPARE(editor.EdtQkTime->toolTip(), QStringLiteral("格式：HH:mm"));
        QVERIFY(!editor.EdtOperator->isEnabled());
        QCOMPARE(editor.lblNote->text(), QStringLiteral("[签卡时间请采用24小时制，时间格式为HH:mm，用于在打卡时间内忘记了打卡]"));

        // With no employee chosen the save is refused and nothing is written.
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择员工工号!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
        // A yes answer is queued, yet the audit of a bill that has never been saved is refused
        // before any question, and Add is refused while the new bill is unsaved.
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存数据!"));
        editor.btnAdd->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增!"));

        // The fixture arranges for the employee picker opened by btnEmploye to return the cashier,
        // whose name then fills EdtEmployeName.
        pickEmployeeWhenAsked(store.hr.cashier);
        editor.btnEmploye->click();
        QCOMPARE(editor.EdtEmployeName->text(), QStringLiteral("张丽"));
        // "7:30" lacks the leading zero that HH:mm asks for, so the save is refused and
        // KQ_HandWrite stays empty.
        typeInto(editor.EdtQkTime, QStringLiteral("7:30"));
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("签卡日期/时间格式不正确!"));
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM KQ_HandWrite")), 0);
        typeInto(editor.EdtQkTime, QStringLiteral("07:30"));
        typeInto(editor.EdtMemo, QStringLiteral("忘记打卡"));
        // The prompter is cleared so that texts() afterwards holds only the messages of this one
        // save.
        ws.prompter.clear();
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        // The list behind the editor shows the new bill whole.
        QCOMPARE(list.model()->rowCount(), 1);
        // Each column of the new row must be strictly wider than its text in the grid's font, or
        // the cell would be clipped; the failing cell's text becomes the failure message.
        for (int c = 0; c < list.model()->columnCount(); ++c)
            QVERIFY2(list.grid->columnWidth(c)
                         > list.grid->fontMetrics().horizontalAdvance(list.model()->index(0, c).data().toString()),
                     qPrintable(list.model()->index(0, c).data().toString()));
        // Nothing changed: nothing saved, nothing said.
        editor.BtnSave->click();
        // The prompter was cleared before the earlier save, so its single success message is still
        // the only one shown.
        QCOMPARE(ws.prompter.shown.size(), 1);

        // An edit pending: no moving on; the audit checks it first.
        typeInto(editor.EdtQkTime, QStringLiteral("7:31"));
        // Moving on with the malformed "7:31" pending is refused and asks for a save first.
        editor.btnNext->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存数据!"));
        // With No queued, the audit asks its confirmation under the title 警告 and stops there.
        ws.prompter.answers = {false};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("确认签卡生效吗?"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
        ws.prompter.answers = {true};
        // With Yes queued, the confirmation comes before the format check, which then refuses
        // "7:31", so the audit stamp stays hidden.
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("签卡日期/时间格式不正确!"));
        QVERIFY(!editor.imgAudit->isVisible());
        typeInto(editor.EdtQkTime, QStringLiteral("07:31"));
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("审核成功!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("审核"));
        // The stored row proves the audit saved the pending edit: isAudit 'y' with QkTime 07:31,
        // the memo typed earlier, and AuditDate taken from the fixed clock date.
        const auto stored = store.db().row(QStringLiteral("SELECT isAudit, QkTime, Auditor, AuditDate, memo FROM KQ_HandWrite"));
        QCOMPARE(stored->value(0).toString() + stored->value(1).toString(), QStringLiteral("y07:31"));
        QCOMPARE(stored->value(2).toString() + stored->value(3).toString(), QStringLiteral("管理员2024-03-05"));
        QCOMPARE(stored->value(4).toString(), QStringLiteral("忘记打卡"));
        QVERIFY(editor.imgAudit->isVisible() && !editor.imgOpen->isVisible());
        QVERIFY(!editor.GroupBox1->isEnabled() && !editor.BtnSave->isEnabled() && !editor.btnDel->isEnabled());
        QVERIFY(!editor.btnAudit->isVisible() && !editor.btnEmploye->isVisible());
        QCOMPARE(editor.EdtAuditor->text(), QStringLiteral("管理员"));

        // btnDel is disabled once the bill is audited, and click() does nothing on a disabled
        // button, so the slot is called directly. Its refusal ends in a full-width ！, while the
        // list's refusal below ends in an ASCII !; each text is pinned as it stands.
        editor.btnDelClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("已经执行,不能删除！"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        editor.close();
        // The list is reloaded so it reads the audited state from the database before the list's
        // own delete is tried; the row count stays 1 afterwards.
        list.reload();
        QCOMPARE(list.model()->rowCount(), 1);
        list.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("已经执行,不能删除!"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM KQ_HandWrite")), 1);
    }

    // Row 0 is the approved bill of 2024-03-01, opened in "mod" mode, so the picker is hidden and
    // Save disabled; moving to row 1, the open bill, must unlock both and show the open stamp.
    void movingFromAnAuditedBillOpensTheNextOne()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        savedHandPunch(store, QStringLiteral("2024-03-01"), true);
        const HandWriteBill open = savedHandPunch(store, QStringLiteral("2024-03-02"), false);
        TFrmKQ_HandWrite list(*ws.ctx);
        list.show();
        QCOMPARE(list.model()->rowCount(), 2);
        // The editor starts at row 0 of the shared model, whatever the list's current row is.
        TFrmKQ_HandWriteDetail editor(*ws.ctx, *list.model(), 0);
        editor.EditMode = QStringLiteral("mod");
        editor.show();
        QVERIFY(!editor.btnEmploye->isVisible() && !editor.BtnSave->isEnabled());
        // Prior at the first row keeps currentRow at 0.
        editor.btnPrior->click(); // before the first: nothing
        QCOMPARE(editor.currentRow(), 0);
        editor.btnNext->click();
        QCOMPARE(editor.currentRow(), 1);
        QCOMPARE(editor.EdtQkDate->text(), QStringLiteral("2024-03-02"));
        QVERIFY(editor.btnEmploye->isVisible() && editor.btnAudit->isVisible());
        QVERIFY(editor.BtnSave->isEnabled() && editor.btnDel->isEnabled() && editor.GroupBox1->isEnabled());
        QVERIFY(editor.imgOpen->isVisible());
        // The picker button works again: the bill takes the new employee.
        pickEmployeeWhenAsked(store.hr.technician);
        editor.btnEmploye->click();
        ws.prompter.clear();
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(HandWriteBills(store.db(), ws.clock).find(open.OpLsh)->EmployeName, QStringLiteral("王芳"));

        // Approved on another workstation meanwhile: the editor's save is refused.
        typeInto(editor.EdtMemo, QStringLiteral("补"));
        // A second HandWriteBills object approves the same bill while the editor still holds an
        // unsaved memo edit; the editor's save must be refused and it must then show the audit
        // stamp.
        QCOMPARE(HandWriteBills(store.db(), ws.clock).approve(open, false, QStringLiteral("李经理")), BillWrite::Done);
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("该单据已审核,不能修改!"));
        QVERIFY(editor.imgAudit->isVisible());
        // An unapproved bill is deleted after the question.
        const HandWriteBill draft = savedHandPunch(store, QStringLiteral("2024-03-03"), false);
        list.reload();
        list.grid->selectRow(2);
        ws.prompter.answers = {true};
        list.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
        QVERIFY(!HandWriteBills(store.db(), ws.clock).find(draft.OpLsh));
    }

    // Checks the overtime editor's defaults from the fixed clock, its refusals before an employee
    // is chosen, the start-after-end check, the stored row and the audit.
    void overTimeEditorChecksItsTimes()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(19, 5)));
        TFrmKQ_OverTime list(*ws.ctx);
        list.show();
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("加班类型"));
        TFrmKQ_OverTimeDetail editor(*ws.ctx, *list.model(), list.currentRow());
        editor.EditMode = QStringLiteral("add");
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("员工加班登记"));
        QCOMPARE(editor.cbxJbType->currentText(), QStringLiteral("普通加班"));
        // The type box offers three entries, the first selected by default.
        QCOMPARE(editor.cbxJbType->count(), 3);
        QCOMPARE(editor.EdtStartTime->text(), QStringLiteral("19:05"));
        QCOMPARE(editor.EdtEndTime->text(), QStringLiteral("19:05"));
        QCOMPARE(editor.EdtTaoPiaoNumber->value(), 0);
        QCOMPARE(editor.lblNote->text(), QStringLiteral("[始时间和结束时间请采用24小时制,时间格式为HH:mm]"));
        editor.btnNext->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存!"));
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择员工工号!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));

        pickEmployeeWhenAsked(store.hr.technician);
        editor.btnEmploye->click();
        // The times are compared within one day, so 22:00 to 02:00 counts as a start later than
        // its end and is refused.
        typeInto(editor.EdtStartTime, QStringLiteral("22:00"));
        typeInto(editor.EdtEndTime, QStringLiteral("02:00"));
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("开始时间不能大于结束时间,请重新输入!"));
        // An end equal to the start passes, since only a start greater than the end is refused.
        typeInto(editor.EdtEndTime, QStringLiteral("22:00"));
        // Index 2 is stored as its text in JbTypeID, 节假日加班, and the meal-ticket count 3 goes to
        // TaoPiaoNumber.
        editor.cbxJbType->setCurrentIndex(2);
        editor.EdtTaoPiaoNumber->setValue(3);
        editor.EdtJbDate->setDate(QDate(2024, 3, 3));
        editor.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // JbDate comes from the date box (2024-03-03) while CreateDate comes from the clock
        // (2024-03-05), so the two differ here.
        const auto r = store.db().row(QStringLiteral("SELECT JbTypeID, JbDate, JbStartTime, JbEndTime, TaoPiaoNumber, "
                                                     "CreateDate, EmployeName FROM KQ_OverTime"));
        QStringList values;
        for (int i = 0; i < 7; ++i)
            values << r->value(i).toString();
        QCOMPARE(values.join(QLatin1Char('|')), QStringLiteral("节假日加班|2024-03-03|22:00|22:00|3|2024-03-05|王芳"));
        ws.prompter.answers = {true};
        editor.btnAudit->click();
        // The audit's confirmation is the second-to-last message and its success text the last
        // one.
        QCOMPARE(ws.prompter.shown.at(ws.prompter.shown.size() - 2).text, QStringLiteral("确认加班批准生效吗?"));
        QCOMPARE(ws.prompter.last(), QStringLiteral("审核成功!"));
        editor.close();
        list.reload();
        QCOMPARE(list.model()->rowCount(), 1);
        // After the reload, column 6 of the list shows the operator name the editor worked under.
        QCOMPARE(list.model()->data(list.model()->index(0, 6)).toString(), QStringLiteral("管理员"));
    }

    // The rules window writes its single KQ_ioConfig row as soon as it is shown, then checks the
    // interval and time fields only when timed collection is on.
    void rulesWindowMakesItsRowAndChecksTimedCollection()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        Db &db = store.db();
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_ioConfig")), 0);
        TfrmKQ_Config w(*ws.ctx);
        w.show();
        // Stored as soon as the window shows, before anything is edited.
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_ioConfig")), 1);
        QCOMPARE(w.lblCaption->text(), QStringLiteral(">>考勤参数设置 "));
        QVERIFY(!w.btnAdd->isVisible() && !w.btnDel->isVisible());
        // These are the values of a fresh rules row: tolerance 15, error handling id 1, the first
        // backup file format, and a backup path ending in '/'.
        QCOMPARE(w.EdtTolerance[0]->value(), 15);
        QCOMPARE(w.rgErrChul->checkedId(), 1);
        QCOMPARE(w.cbxBackFileFormat->currentText(), QStringLiteral("设备号,工号,打卡时间(年-月-日 时:分:秒)"));
        QVERIFY(w.EdtBackFilePath->text().endsWith(QLatin1Char('/')));

        // With timed collection on, an empty interval is refused first.
        w.chkIsAutoCaiJ->setChecked(true);
        w.EdtJg_Times->clear();
        w.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("间隔时间不能为空,请重新输入!"));
        w.EdtJg_Times->setText(QStringLiteral("30"));
        // Time box index 1 is named 时间2 in the message, so the message counts from one. The
        // malformed time blocks the save, and IsAutoCaiJ stays 'n' in the database.
        w.EdtTime[1]->setText(QStringLiteral("9:30"));
        w.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("时间2[9:30]无效格式,请重新输入!"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT IsAutoCaiJ FROM KQ_ioConfig")).toString(), QStringLiteral("n"));
        // With timed collection off, the same "9:30" is saved as typed, so the time-format check
        // applies only to timed collection.
        w.chkIsAutoCaiJ->setChecked(false);
        w.EdtTolerance[2]->setValue(10);
        w.rgBackFileMeans->button(2)->click();
        w.chkIsClear->setChecked(false);
        // chooseFolder is replaced so sbFile puts a fixed path into the box without opening a
        // dialog.
        w.chooseFolder = [](const QString &) { return QStringLiteral("/srv/punches"); };
        w.sbFile->click();
        QCOMPARE(w.EdtBackFilePath->text(), QStringLiteral("/srv/punches"));
        w.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // EdtTolerance[2] is stored as tolerances.I_B_MAX, and the radio button with id 2 as
        // BackFileMeans "2".
        const AttendanceRulesRow r = *AttendanceRules(db).read();
        QCOMPARE(r.times[1], QStringLiteral("9:30"));
        QCOMPARE(r.tolerances.I_B_MAX, 10);
        QCOMPARE(r.BackFileMeans, QStringLiteral("2"));
        QCOMPARE(r.BackFilePath, QStringLiteral("/srv/punches"));
        QVERIFY(!r.IsClear && r.IsDataBack);
    }

    // Registers a terminal in the window and runs each of its commands against the simulator,
    // first unconnected, then over TCP/IP, then on a serial line, and checks that reopening the
    // window leaves the stored row unchanged.
    void terminalRegisterAndCommands()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        Db &db = store.db();
        ClockRoom room;
        // The simulator is chosen through the workstation's ini, and terminal 0 gets a single
        // punch for employee 7.
        room.chooseSimulator(ws.ctx->ini());
        room.setPunches(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31"))});
        auto w = std::make_unique<TFrmKQ_ZwjConfig>(*ws.ctx);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("中控指纹机设置"));
        QCOMPARE(w->pgc->tabText(1), QStringLiteral("设备管理"));
        // With no terminal registered, connecting and setting the time are refused before any
        // device call.
        w->btnConnectClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先登记指纹机!"));
        w->btnSetTimeClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先登记指纹机!"));

        // Add fills a default address and port 4370, and the baud-rate box stays hidden for a
        // TCP/IP terminal; a second Add before a save is refused.
        w->btnAdd->click();
        QCOMPARE(w->EdtIPAddress->text(), QStringLiteral("192.168.1.201"));
        QCOMPARE(w->EdtPort->text(), QStringLiteral("4370"));
        QVERIFY(!w->cbxLinkRate->isVisible());
        w->btnAdd->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
        // The machine number is required and must be numeric: "x1" is refused and KQ_Machine stays
        // empty.
        w->btnSaveConfig->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入机号!"));
        typeInto(w->EdtMachineID, QStringLiteral("x1"));
        w->btnSaveConfig->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("机号不是有效数值,请重新输入!"));
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_Machine")), 0);
        typeInto(w->EdtMachineID, QStringLiteral("5"));
        w->btnSaveConfig->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The Administrator column is filled with the operator's name when the terminal is saved.
        QCOMPARE(machineColumn(db, QStringLiteral("Administrator")), QStringLiteral("管理员"));

        // Every command before a connection runs against machine 0 and fails.
        const QStringList infoBefore = infoTexts(*w);
        // All nine info labels show "-" before any connection.
        QCOMPARE(infoBefore, QStringList(9, QStringLiteral("-")));
        ws.prompter.clear();
        ws.prompter.answers = {true};
        w->btnSetTimeClick();
        w->btnDeleteClick();
        w->btnEnableClick();
        w->btnDisEnableClick();
        w->SpeedButton5Click();
        // Five commands give four messages: the time sync and record delete each fail, and
        // btnEnableClick asks the clear-all question and then reports its failure. The messages
        // name the registered number 5.
        QCOMPARE(ws.prompter.texts(), (QStringList{QStringLiteral("5号机同步时间失败!"), QStringLiteral("5号机清除考勤记录失败!"),
                                                   QStringLiteral("您确定要清空考勤机的所有数据吗?"),
                                                   QStringLiteral("5号机清除数据失败!")}));
        // The clear-all question, the third message, is asked with No as its default.
        QVERIFY(ws.prompter.shown.at(2).defaultNo);
        QCOMPARE(infoTexts(*w), infoBefore);
        QCOMPARE(room.punchCount(0), 1);

        // Connected: a TCP/IP terminal is machine 1 whatever its number.
        w->btnConnect->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("连接成功!"));
        QCOMPARE(w->connection().machine, 1);
        w->SpeedButton5Click();
        // SpeedButton5Click fills the info panel from the simulator, in label order.
        QCOMPARE(infoTexts(*w), (QStringList{"1", "1000", "1", "50000", "3", "1500", "K14", "Ver 6.60", "SN0001"}));
        w->btnSetTimeClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("5号机同步时间成功!"));
        // Answering No to the clear-all question leaves the punch on terminal 0.
        ws.prompter.answers = {false};
        w->btnEnableClick();
        QCOMPARE(room.punchCount(0), 1);
        // Deleting the attendance records removes the one punch on terminal 0.
        w->btnDeleteClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("5号机清除考勤记录成功!"));
        QCOMPARE(room.punchCount(0), 0);
        // btnDisEnableClick counts one reboot on the simulated terminal.
        w->btnDisEnableClick();
        QCOMPARE(room.terminal(0).value(QStringLiteral("reboots")).toInt(), 1);

        // Serial: null address, COM1, 115200 once chosen, and saved so.
        w->RzComboBox1->setCurrentIndex(1);
        // setCurrentIndex alone does not run the window's switch, so RzComboBox1Select is called
        // to show the serial fields and hide the address.
        w->RzComboBox1Select();
        QVERIFY(w->cbxComNumber->isVisible() && !w->EdtIPAddress->isVisible());
        // Switching to serial gives COM1 in the shown row; once saved, IPAddress is NULL and the
        // rate is stored as 115200.
        QCOMPARE(w->shownRow().ComNumber, QStringLiteral("COM1"));
        w->btnSaveConfig->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QVERIFY(db.scalar(QStringLiteral("SELECT IPAddress FROM KQ_Machine")).isNull());
        QCOMPARE(machineColumn(db, QStringLiteral("ComNumber")) + machineColumn(db, QStringLiteral("LinkRate")),
                 QStringLiteral("COM1115200"));
        // Off line: the connection fails.
        typeInto(w->EdtMachineID, QStringLiteral("3"));
        w->btnSaveConfig->click();
        room.set(1, QStringLiteral("online"), false);
        w->btnConnect->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("连接失败!"));
        // On a serial line the connection keeps the registered number 3, and the device uses port
        // 1, taken from COM1.
        QCOMPARE(w->connection().machine, 3);
        QCOMPARE(w->device().CommPort(), 1);

        // Opening the window again changes no stored row.
        db.exec(QStringLiteral("UPDATE KQ_Machine SET IPAddress = '10.0.0.9', LinkRate = NULL"));
        w = std::make_unique<TFrmKQ_ZwjConfig>(*ws.ctx);
        w->show();
        QVERIFY(w->cbxComNumber->isVisible());
        QVERIFY(!w->isEditing());
        w->close();
        QCOMPARE(machineColumn(db, QStringLiteral("IPAddress")), QStringLiteral("10.0.0.9"));
        QVERIFY(db.scalar(QStringLiteral("SELECT LinkRate FROM KQ_Machine")).isNull());
        // 删除 asks nothing.
        ws.prompter.clear();
        // Deleting the terminal asks no question and empties KQ_Machine.
        w->btnDelConfig->click();
        QCOMPARE(ws.prompter.shown.size(), 0);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_Machine")), 0);
    }

    // Lists employees by start date and company node, and writes a chosen employee's numeric card
    // to the TCP/IP terminal; empty, non-numeric and unknown cases are refused.
    void cardWritingStoresTheUserOnTheTerminal()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        Db &db = store.db();
        ClockRoom room;
        room.chooseSimulator(ws.ctx->ini());
        TerminalRow t = ClockRoom::tcpTerminal();
        QVERIFY(TerminalRegister(db).save(t));
        // Every employee starts on 2023-12-01; the cashier gets 2024-01-02 and card 123456, and
        // the technician 2024-03-05, so only the technician matches the start-date filter.
        db.exec(QStringLiteral("UPDATE HR_Employe SET WorkDate = '2023-12-01'"));
        db.exec(QStringLiteral("UPDATE HR_Employe SET WorkDate = '2024-01-02', ShiftCardCode = '123456' WHERE EmployeSN = ?"),
                {store.hr.cashier});
        db.exec(QStringLiteral("UPDATE HR_Employe SET WorkDate = '2024-03-05' WHERE EmployeSN = ?"), {store.hr.technician});
        // The window opens filtered on the clock's date, so only employees who started on that day
        // or later are listed.
        TFrmKQ_EmployeWriteCard w(*ws.ctx);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("员工写卡"));
        QVERIFY(!w.btnAdd->isVisible() && !w.btnPrintGrid->isVisible());
        // Opened with today's date: who started today.
        QCOMPARE(w.employees()->rowCount(), 1);
        QCOMPARE(w.employees()->row(0).EmployeSN, store.hr.technician);
        QCOMPARE(w.terminals()->rowCount(), 1);
        // A company's node: its employees and its branches', on or after the date.
        db.exec(QStringLiteral("UPDATE HR_Employe SET WorkDate = '2024-03-06' WHERE EmployeSN = ?"), {store.hr.branchEmployee});
        w.Tv->setCurrentItem(itemWithKey(w.Tv, QStringLiteral("01Corp")));
        QCOMPARE(w.employees()->rowCount(), 2);
        w.Tv->setCurrentItem(itemWithKey(w.Tv, store.hr.footMassage));
        QCOMPARE(w.employees()->rowCount(), 1);

        // The technician's card "C0102" is not a number.
        w.btnWriteCardCode->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("写入失败!"));
        // Clearing the date box removes the start-date filter, so the search by the chosen
        // employee number finds the cashier.
        showDate(w.EdtWorkDate, QString(), QDate());
        pickEmployeeWhenAsked(store.hr.cashier);
        w.btnChoiceEmpID->click();
        QCOMPARE(w.EdtEmployeSN->text(), store.hr.cashier);
        w.btnFind->click();
        QCOMPARE(w.employees()->rowCount(), 1);
        w.btnConnect->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("连接成功!"));
        w.btnWriteCardCode->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("写入成功!"));
        // The user the simulator stores under enrollment number 101 must carry card 123456, the
        // employee name, and the enabled flag.
        QJsonObject written;
        for (const QJsonValue &u : room.terminal(0).value(QStringLiteral("users")).toArray())
            if (u.toObject().value(QStringLiteral("enroll")).toInteger() == 101)
                written = u.toObject();
        QCOMPARE(written.value(QStringLiteral("card")).toInteger(), 123456);
        QCOMPARE(written.value(QStringLiteral("name")).toString(), QStringLiteral("张丽"));
        QVERIFY(written.value(QStringLiteral("enabled")).toBool());

        // An empty card, a card with a letter, a number with a letter.
        const QList<QPair<QString, QString>> cases = {{QString(), QStringLiteral("员工卡号为空,请重新选择!")},
                                                      {QStringLiteral("12A"), QStringLiteral("写入失败!")}};
        // Each case stores a new card for the cashier and searches again, so the write reads the
        // card from the refreshed list.
        for (const auto &[card, text] : cases) {
            db.exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardCode = ? WHERE EmployeSN = ?"), {card, store.hr.cashier});
            w.btnFind->click();
            w.btnWriteCardCode->click();
            QCOMPARE(ws.prompter.last(), text);
        }
        // A1 has the numeric card 777 but a letter in its employee number, and the write still
        // fails.
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, ShiftCardCode, WorkDate) "
                               "VALUES ('A01', '小周', '01', '777', '2024-03-01')"));
        w.EdtEmployeSN->setText(QStringLiteral("A01"));
        w.btnFind->click();
        QCOMPARE(w.employees()->rowCount(), 1);
        w.btnWriteCardCode->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("写入失败!"));
        // A search that finds nobody leaves no employee to write, so a choice is asked for.
        w.EdtEmployeSN->setText(QStringLiteral("nobody"));
        w.btnFind->click();
        w.btnWriteCardCode->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择员工!"));
    }

    // Runs a manual collection from the serial terminal into KQ_HistoryLog and checks each memo
    // line, the day file, the error log, the record clearing, and a failed import.
    void collectionWindowShowsEachStep()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        Db &db = store.db();
        ClockRoom room;
        room.chooseSimulator(ws.ctx->ini());
        // Terminal 1 holds one good punch for employee 7 and one with an unreadable time for
        // employee 101.
        room.setPunches(1, {punchOf(7, QStringLiteral("2024-03-05 08:29:31")), punchOf(101, QStringLiteral("bad"))});
        addClockEmployees(db, {QStringLiteral("0007"), QStringLiteral("0008")});
        AttendanceRules(db).openOrCreate(room.dir());
        // Timed collection is on at first, so the manual connection below is refused, and IsClear
        // 'n' keeps the punches on the terminal after the import.
        db.exec(QStringLiteral("UPDATE KQ_ioConfig SET IsAutoCaiJ = 'y', IsClear = 'n'"));
        TerminalRow t = ClockRoom::serialTerminal();
        QVERIFY(TerminalRegister(db).save(t));
        TFrmKQ_ReadZwjData w(*ws.ctx);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("中控指纹机数据采集"));
        QVERIFY(w.btnClearLog->isEnabled());
        QVERIFY(!w.mmoMessage->isVisible());
        // Before any connection, collecting is refused, and the first click makes the memo and the
        // file list visible.
        w.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先连接考勤机!"));
        QVERIFY(w.mmoMessage->isVisible() && w.FileListBox1->isVisible());
        w.btnClearLog->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先连接考勤机!"));
        w.btnConnect->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("已启用定时采集,无需手动采集!"));
        // The refused connection leaves the machine at 0; once timed collection is switched off,
        // the connection succeeds.
        QCOMPARE(w.connection().machine, 0);
        db.exec(QStringLiteral("UPDATE KQ_ioConfig SET IsAutoCaiJ = 'n'"));
        w.btnConnect->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("连接成功!"));
        ws.prompter.clear();
        w.btnDel->click();
        QCOMPARE(ws.prompter.shown.size(), 0);
        // btnDel runs the whole collection without prompts. The punches go to a file named after
        // the date in the rules' folder: both are numbered, the bad one goes to error.Log, the
        // totals read 2, 1 and 1, only the good punch is imported, and the file is reported as
        // backed up.
        const QString file = room.dir() + QStringLiteral("/20240305.txt");
        QCOMPARE(w.memoLines(), (QStringList{
                                    QStringLiteral("正在获取卡钟数据..."),
                                    QStringLiteral("采集第[1]条...      3,0007,2024-03-05 08:29:31成功!"),
                                    QStringLiteral("采集第[2]条...      3,0101,bad  数据格式出错!"),
                                    QStringLiteral("错误数据已存入文件[") + room.dir() + QStringLiteral("/error.Log]!"),
                                    QStringLiteral("3号机数据已采集到指定目录[") + file + QStringLiteral("]!"),
                                    QStringLiteral("共采集数据[2]条,错误数据[1]条,成功[1]条"),
                                    QStringLiteral("正在导入数据库..."),
                                    QStringLiteral("导入第[1]条...      3,0007,2024-03-05 08:29:31 成功!"),
                                    QStringLiteral("3号机数据已成功备份到指定目录[") + file + QStringLiteral("]!"),
                                }));
        QVERIFY(!w.FileListBox1->findItems(QStringLiteral("20240305.txt"), Qt::MatchExactly).isEmpty());
        // Employee 7 is stored as 0007 under machine number 3.
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_HistoryLog WHERE MachineNo = '3' AND EmployeSN = '0007'")), 1);
        // With IsClear 'n' both punches, the bad one included, stay on the terminal until
        // btnClearLog removes them.
        QCOMPARE(room.punchCount(1), 2);
        w.btnClearLog->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("3号机清除考勤记录成功!"));
        QCOMPARE(room.punchCount(1), 0);

        // A database failure is told with one text; the file stays.
        room.setPunches(1, {punchOf(8, QStringLiteral("2024-03-05 09:00"))});
        refuseWrites(db, QStringLiteral("KQ_HistoryLog"), QStringLiteral("INSERT"));
        w.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("数据导入失败!"));
        QCOMPARE(room.punchCount(1), 1);
        QVERIFY(QFile::exists(file));
    }

    // Each row names a window class, whether the menu opens it modally, and the right that grants
    // it; collection and card writing share right 785.
    void menuOpensTheAttendanceWindowsUnderTheirRights_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("right");
        QTest::newRow("rules") << "TfrmKQ_Config" << true << 781;
        QTest::newRow("overtime") << "TFrmKQ_OverTime" << false << 782;
        QTest::newRow("terminals") << "TFrmKQ_ZwjConfig" << true << 783;
        QTest::newRow("hand punches") << "TFrmKQ_HandWrite" << false << 784;
        QTest::newRow("collection") << "TFrmKQ_ReadZwjData" << true << 785;
        QTest::newRow("card writing") << "TFrmKQ_EmployeWriteCard" << false << 785;
    }

    // Logs in as user 002 with no rights, so the first open is refused. After the matching
    // Sys_popedom row is inserted for the session's OpLsh, the second open must succeed.
    void menuOpensTheAttendanceWindowsUnderTheirRights()
    {
        QFETCH(QString, windowClass);
        QFETCH(bool, modal);
        QFETCH(int, right);
        HrTestStore store;
        Workstation &ws = store.ws;
        ws.loginAs(QStringLiteral("002"));
        TFrmQT_HrKqGzCnIndex menu(*ws.ctx);
        QString shownModally;
        // runModal is replaced to record the window's objectName and return 0 at once, so modal
        // windows never block the test.
        menu.runModal = [&](QWidget *w) {
            shownModally = w->objectName();
            return 0;
        };
        menu.show();
        QWidget *hub = menu.dockedForm();
        menu.openEntry({windowClass, modal});
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                     {ws.ctx->session.opLsh(), right});
        menu.openEntry({windowClass, modal});
        // A modal window must leave the docked form as it was.
        if (modal) {
            QCOMPARE(shownModally, windowClass);
            QCOMPARE(menu.dockedForm(), hub);
        } else {
            // QTRY_VERIFY processes events until the condition holds or the timeout passes, since
            // the docked window may appear only after the event loop runs.
            QTRY_VERIFY(menu.dockedForm() && menu.dockedForm()->objectName() == windowClass);
        }
    }

    // Fills every window with a row of data, then checks that the docked lists fit and show their
    // captions whole, and that each modal window fits the 1024 x 768 screen.
    void windowsFitTheScreen()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        Db &db = store.db();
        ClockRoom room;
        room.chooseSimulator(ws.ctx->ini());
        // One audited hand punch, one overtime bill ending at 12:00, and a terminal of each kind
        // give every grid content to lay out.
        savedHandPunch(store, QStringLiteral("2024-03-04"), true);
        OverTimeBills overtime(db, ws.clock);
        OverTimeBill o = overtime.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        OverTimeBills::takeEmployee(o, billEmployeeOf(db, store.hr.technician));
        o.JbEndTime = QStringLiteral("12:00");
        QCOMPARE(overtime.save(o, true), BillWrite::Done);
        for (TerminalRow t : {ClockRoom::tcpTerminal(), ClockRoom::serialTerminal()})
            QVERIFY(TerminalRegister(db).save(t));
        AppContext &ctx = *ws.ctx;
        TFrmKQ_HandWrite hands(ctx);
        TFrmKQ_OverTime overtimes(ctx);
        TFrmKQ_EmployeWriteCard cards(ctx);
        const QList<QPair<QWidget *, QString>> docked = {{&hands, QStringLiteral("kq_handwrite")},
                                                         {&overtimes, QStringLiteral("kq_overtime")},
                                                         {&cards, QStringLiteral("kq_writecard")}};
        // Each docked window must fit the docked area and show no clipped captions; lookAtScreen
        // is handed the same name as the failure message.
        for (const auto &[w, name] : docked) {
            QVERIFY2(fitsDocked(w), qPrintable(name));
            lookAtScreen(w, name);
            QCOMPARE(clippedCaptions(w), QStringList());
        }
        // The terminals under the employees show every column whole, none beyond the grid's edge.
        QCOMPARE(clippedColumns(cards.gridMachine), QStringList());
        // The machine grid's header must fit within its viewport, so no column runs past the
        // grid's edge.
        QVERIFY(cards.gridMachine->horizontalHeader()->length() <= cards.gridMachine->viewport()->width());
        QCOMPARE(hands.model()->rowCount(), 1);
        TFrmKQ_HandWriteDetail handEditor(ctx, *hands.model(), 0);
        handEditor.EditMode = QStringLiteral("mod");
        TFrmKQ_OverTimeDetail overtimeEditor(ctx, *overtimes.model(), 0);
        overtimeEditor.EditMode = QStringLiteral("mod");
        TfrmKQ_Config rules(ctx);
        TFrmKQ_ZwjConfig terminals(ctx);
        TFrmKQ_ReadZwjData collection(ctx);
        // Both editors open row 0 in "mod" mode, as they would from the list; each modal window is
        // checked as it stands.
        const QList<QPair<QWidget *, QString>> modal = {{&handEditor, QStringLiteral("kq_handwrite_editor")},
                                                        {&overtimeEditor, QStringLiteral("kq_overtime_editor")},
                                                        {&rules, QStringLiteral("kq_config")},
                                                        {&terminals, QStringLiteral("kq_terminals")},
                                                        {&collection, QStringLiteral("kq_collection")}};
        for (const auto &[w, name] : modal)
            QCOMPARE(screenFitProblem(w, name), QString());
        // The terminals window's second tab, device management, is checked separately, since only
        // the current page is laid out.
        terminals.pgc->setCurrentIndex(1);
        QCOMPARE(clippedCaptions(&terminals), QStringList());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAttendanceScreens)
#include "tst_attendancescreens.moc"
