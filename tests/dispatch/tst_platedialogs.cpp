// The roster editor, the plate, shift, holiday and overtime dialogs and the
// holiday list as the front desk works them: keys, messages, focus and
// what they write.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "dispatch/ui/BreakEntryFields.h"
#include "dispatch/ui/BreakGridModel.h"
#include "dispatch/ui/GridPrint.h"
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "dispatch/ui/UntHR_WaiterBreak.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/ui/UntMz_ChangeBanCiShift.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterQuanPai.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "dispatch/ui/UntMz_WaterGroupBanCi.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTabWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each test slot runs against a fresh TestDb and a Workstation logged in as "001", with sample
// dispatch data added in init; messages are read from the workstation's prompter instead of real
// message boxes, and yes/no questions take their replies from prompter.answers.
class TestPlateDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function, so no test sees rows written by another.
    void init();
    void cleanup();

    void windowsAreRegistered();
    void hangDialogKeysAndMessages();
    void dropDialogListed();
    void headTailDialog();
    void stopDialogModes();
    void swapDialogEnterMovesOn();
    void jumpDialogEnterMovesOn();
    void circleDialogAsksFirst();
    void shiftExchangeDialog();
    void holidayDialogClosesAfterOk();
    void holidayWindowsApplyLeaveOnOpening_data();
    void holidayWindowsApplyLeaveOnOpening();
    void hangDialogRenewsBlankBoardStamps();
    void overtimeDialogNeedsAQueue();
    void rosterEditor();
    void rosterEditorWithoutAChoice();
    void rosterPrintAndExportText();
    void holidayListAndHistory();

private:
    // Runs a one-value query on the workstation's database and converts the result to int; every
    // COUNT(*) check in this file goes through it.
    int count(const QString &sql) { return m_ws->db().scalar(sql).toInt(); }
    // The windows free themselves on closing; these live on the stack.
    void showAndActivate(QWidget &w)
    {
        // With the flag cleared, accepting or hiding a dialog leaves the object alive, so checks
        // such as isVisible() and result() after OK still read a valid widget.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        // QVERIFY returns only from this helper on failure, so the calling test carries on; the
        // failure is still recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Key clicks and the focusWidget() checks below need the window to be the active one.
        QApplication::setActiveWindow(&w);
    }

    // The Workstation is built over *m_db, so m_ws must be destroyed first; cleanup() resets the
    // two in that order.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    // Holds the queue ids returned by addSampleDispatch; the queries that follow bodyQueue check
    // group '02' and those that follow footQueue check group '01'.
    SampleDispatch m_sample;
};

void TestPlateDialogs::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("001"));
    // The sample is dated by the workstation clock, the same clock the holiday test uses to build
    // its dates.
    m_sample = addSampleDispatch(m_ws->db(), m_ws->clock.today());
}

void TestPlateDialogs::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

// For each name, checks that the registry knows it, builds the window with a null parent, and
// requires a non-empty title and an object name equal to the registry name minus its leading "T".
void TestPlateDialogs::windowsAreRegistered()
{
    const QStringList names{"TFrmMz_WaterGroupBanCi", "TFrmMz_BanCiGuaPai",          "TFrmMz_BanCiLuoPai",
                            "TFrmMz_WaiterDiaoPai",   "TFrmMz_WaiterTiaoPai",        "TFrmMz_HandPaiZhong",
                            "TFrmMz_HandStopPai",     "TFrmMz_WaiterQuanPai",        "TFrmMz_WaiterFanQuanPai",
                            "TFrmMz_ChangeBanCiShift", "TFrmMz_ChangeWaiterBanCiShift", "TFrmHR_WaiterBzBdDetail",
                            "TFrmHR_WaiterOverTimeDetail", "TFrmHR_WaiterBreak",     "TFrmHR_WaierBreakHistory"};
    for (const QString &name : names) {
        QVERIFY2(m_ws->ctx->windows().contains(name), qPrintable(name));
        // find(name) yields a factory; with no parent, the unique_ptr is the only owner and
        // deletes the window at the end of each pass.
        std::unique_ptr<QWidget> w(m_ws->ctx->windows().find(name)(*m_ws->ctx, nullptr));
        QVERIFY(w);
        // For example, "TFrmMz_BanCiGuaPai" requires objectName "FrmMz_BanCiGuaPai".
        QCOMPARE(QStringLiteral("T") + w->objectName(), name);
        QVERIFY(!w->windowTitle().isEmpty());
    }
}

void TestPlateDialogs::hangDialogKeysAndMessages()
{
    // Sets the placement-order setting before the dialog opens; an empty value is tried at the end
    // of this test.
    m_ws->db().exec(QStringLiteral("UPDATE SN_config SET isGuaPaiOrder = 'n'"));
    TFrmMz_BanCiGuaPai dlg(*m_ws->ctx);
    showAndActivate(dlg);
    // Two shifts come from the sample data, and the first shift type listed is the foot queue.
    QCOMPARE(dlg.CbxBanCi->count(), 2);
    QCOMPARE(dlg.CbxShift->itemText(0), QStringLiteral("足疗"));
    // The keypad's operator keys never stay in the code box.
    QTest::keyClicks(dlg.EdtWaiterCode, QStringLiteral("106*"));
    QCOMPARE(dlg.EdtWaiterCode->text(), QStringLiteral("106"));
    // With the foot shift type chosen, Return tries to hang 106 alone; the message shows that 106
    // is on leave in the sample, so nothing is hung.
    dlg.PerCbxShift->setEditText(QStringLiteral("足疗"));
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("106请假,不能挂牌!"));
    // After the refusal the code is left selected, so the next keystroke replaces it, and
    // isChanged stays empty.
    QCOMPARE(dlg.EdtWaiterCode->selectedText(), QStringLiteral("106"));
    QVERIFY(dlg.isChanged.isEmpty());

    // PgDn hangs the shift after the question (answered Yes).
    m_ws->db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterCode IN ('104', '105')"));
    dlg.CbxBanCi->setEditText(QStringLiteral("晚班"));
    dlg.CbxShift->setEditText(QStringLiteral("足疗"));
    // One queued Yes answers the confirmation question that PgDn raises.
    m_ws->prompter.answers = {true};
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_PageDown);
    const auto &shown = m_ws->prompter.shown;
    // The question is second to last and the success message last, so exactly one question comes
    // before the result.
    QCOMPARE(shown.at(shown.size() - 2).text, QStringLiteral("你确认对足疗的晚班技师挂牌吗?"));
    QCOMPARE(shown.at(shown.size() - 2).icon, Prompter::Icon::Warning);
    QCOMPARE(shown.last().text, QStringLiteral("操作成功!"));
    QCOMPARE(dlg.isChanged, QStringLiteral("y"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '01' "
                                  "AND WaiterCode IN ('104', '105')")),
             2);

    // An empty placement order is a settings message, not a success.
    m_ws->db().exec(QStringLiteral("UPDATE SN_config SET isGuaPaiOrder = ''"));
    // Calls the OK slot directly, with no answer queued; the empty setting stops it with a warning
    // before anything is asked.
    dlg.btnOKClick();
    QCOMPARE(m_ws->prompter.shown.last().text, QStringLiteral("技师排钟规则中没有设置挂牌规则,请先设置!"));
    QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Warning);
}

void TestPlateDialogs::dropDialogListed()
{
    // The list option starts checked, and "101+102" names two technicians joined by '+'.
    TFrmMz_BanCiLuoPai dlg(*m_ws->ctx);
    showAndActivate(dlg);
    QVERIFY(dlg.EdtCheckBox->isChecked());
    dlg.EdtWaiterCode->setText(QStringLiteral("101+102"));
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_Enter);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(dlg.EdtWaiterCode->text(), QStringLiteral("101+102")); // the listed drop keeps the text
    // There is no group filter here, so both plates must be gone from every queue.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterCode IN ('101', '102')")), 0);
}

void TestPlateDialogs::headTailDialog()
{
    TFrmMz_HandPaiZhong dlg(*m_ws->ctx);
    // Set before showing; the shift combo check below expects the body queue's name to come from
    // it.
    dlg.WaiterGroupID = m_sample.bodyQueue;
    dlg.OpType = QStringLiteral("End");
    showAndActivate(dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("技师置尾牌"));
    QCOMPARE(dlg.CbxShift->currentText(), QStringLiteral("按摩"));
    QCOMPARE(dlg.isChanged, QStringLiteral("n"));
    // Return with an empty code gives a warning titled 警告 and changes nothing.
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.shown.last().text, QStringLiteral("请输入技师工号!"));
    QCOMPARE(m_ws->prompter.shown.last().title, QStringLiteral("警告"));
    dlg.EdtWaiterCode->setText(QStringLiteral("103"));
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(dlg.EdtWaiterCode->text(), QString());
    QCOMPARE(dlg.isChanged, QStringLiteral("y"));
    // Ordering by SvrOrder descending and taking one row picks the last place, so finding 103
    // there proves it went to the tail.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '02' "
                                              "ORDER BY SvrOrder DESC LIMIT 1"))
                 .toString(),
             QStringLiteral("103"));
}

void TestPlateDialogs::stopDialogModes()
{
    TFrmMz_HandStopPai stop(*m_ws->ctx);
    // One class serves both modes; OpType chooses the title, the default reason and whether the
    // reason box shows.
    stop.OpType = QStringLiteral("StopHand");
    showAndActivate(stop);
    QCOMPARE(stop.windowTitle(), QStringLiteral("技师停牌"));
    QCOMPARE(stop.EdtReason->text(), QStringLiteral("上班来迟"));
    stop.EdtWaiterCode->setText(QStringLiteral("102"));
    QTest::keyClick(stop.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    // The stored memo is the reason, a space, then 管理员, the same Operator value the holiday test
    // finds for user 001.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT Memo FROM SN_WaiterGroupOrder WHERE WaiterCode = '102'")).toString(),
             QStringLiteral("上班来迟 管理员"));
    // The first dialog is hidden so that the second can become the active window.
    stop.hide();

    TFrmMz_HandStopPai cancel(*m_ws->ctx);
    cancel.OpType = QStringLiteral("CancelHand");
    showAndActivate(cancel);
    QCOMPARE(cancel.windowTitle(), QStringLiteral("技师停牌取消"));
    QVERIFY(cancel.EdtReason->isHidden());
    cancel.EdtWaiterCode->setText(QStringLiteral("101"));
    cancel.btnOKClick();
    // 101 was never stopped, so the cancel is refused and isChanged stays "n".
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("101不是停牌状态,不能停牌取消!"));
    QCOMPARE(cancel.isChanged, QStringLiteral("n"));
}

void TestPlateDialogs::swapDialogEnterMovesOn()
{
    TFrmMz_WaiterDiaoPai dlg(*m_ws->ctx);
    dlg.WaiterGroupID = m_sample.footQueue;
    showAndActivate(dlg);
    QCOMPARE(dlg.CbxOneShift->currentText(), QStringLiteral("足疗"));
    QCOMPARE(dlg.CbxAimShift->currentText(), QStringLiteral("足疗"));
    // On the first tab both shift-type combos default to the queue's type, while the shift combo
    // starts blank.
    QCOMPARE(dlg.CbxBanCi->currentText(), QString());
    dlg.EdtOneWaiterCode->setFocus();
    dlg.EdtOneWaiterCode->setText(QStringLiteral("101"));
    QTest::keyClick(dlg.EdtOneWaiterCode, Qt::Key_Return);
    // Return on the first code moves focus to the target code instead of swapping right away.
    QCOMPARE(QApplication::focusWidget(), dlg.EdtOneAimWaiterCode);
    dlg.EdtOneAimWaiterCode->setText(QStringLiteral("102"));
    QTest::keyClick(dlg.EdtOneAimWaiterCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    // The swap with 102 leaves 101 at place 2 in group '01'.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT SvrOrder FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '01' "
                                              "AND WaiterCode = '101'"))
                 .toInt(),
             2);

    // PgDn on the second tab swaps roster places.
    dlg.pgcSwap->setCurrentIndex(1);
    dlg.CbxBanCi->setEditText(QStringLiteral("早班"));
    dlg.CbxAimBanCi->setEditText(QStringLiteral("早班"));
    dlg.EdtWaiterCode->setText(QStringLiteral("101"));
    dlg.EdtAimWaiterCode->setText(QStringLiteral("999"));
    // PgDn on the second tab checks that the target is in the chosen shift; 999 is not, so focus
    // goes back to the target code for retyping.
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_PageDown);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("999技师在所选班次队列中不存在!"));
    QCOMPARE(QApplication::focusWidget(), dlg.EdtAimWaiterCode);
}

void TestPlateDialogs::jumpDialogEnterMovesOn()
{
    TFrmMz_WaiterTiaoPai dlg(*m_ws->ctx);
    dlg.WaiterGroupID = m_sample.footQueue;
    showAndActivate(dlg);
    dlg.EdtWaiterCode->setFocus();
    dlg.EdtWaiterCode->setText(QStringLiteral("105"));
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_Return);
    // Return on the code moves on to the order field, and Return with that field empty is refused
    // because the order must be above zero.
    QCOMPARE(QApplication::focusWidget(), dlg.EdtSvrOrder);
    QTest::keyClick(dlg.EdtSvrOrder, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请输入技师的排钟序号,序号须大于0!"));
    dlg.EdtSvrOrder->setText(QStringLiteral("1"));
    QTest::keyClick(dlg.EdtSvrOrder, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    // An order of 1 puts 105 at the head of group '01'.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '01' "
                                              "AND SvrOrder = 1"))
                 .toString(),
             QStringLiteral("105"));
}

void TestPlateDialogs::circleDialogAsksFirst()
{
    TFrmMz_WaiterQuanPai dlg(*m_ws->ctx);
    showAndActivate(dlg);
    dlg.CbxBanCi->setEditText(QStringLiteral("晚班"));
    // A No answer ends the operation: the question is the last thing shown, and no plate gets
    // status 77.
    m_ws->prompter.answers = {false};
    QTest::keyClick(dlg.EdtWaiterCode, Qt::Key_PageDown);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("你确认对晚班技师圈牌吗?"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE SvrStatus = 77")), 0);
    m_ws->prompter.answers = {true};
    // The second attempt, answered Yes, goes through the OK slot directly instead of PgDn.
    dlg.btnOKClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE SvrStatus = 77")), 3); // 104 and 105 (twice)
}

void TestPlateDialogs::shiftExchangeDialog()
{
    TFrmMz_ChangeBanCiShift dlg(*m_ws->ctx);
    showAndActivate(dlg);
    dlg.CbxBanCi->setEditText(QStringLiteral("早班"));
    dlg.CbxShift->setEditText(QStringLiteral("足疗"));
    dlg.CbxAimBanCi->setEditText(QStringLiteral("早班"));
    QTest::keyClick(dlg.CbxBanCi, Qt::Key_Return);
    // Choosing the same day shift on both sides is refused before anything is written.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("班次不能相同!"));
    dlg.CbxAimBanCi->setEditText(QStringLiteral("晚班"));
    QTest::keyClick(dlg.CbxBanCi, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    // After exchanging to the night shift, 101's memo in group '01' begins with the new shift
    // name.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT WaiterMemo FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '01' "
                                              "AND WaiterCode = '101'"))
                 .toString(),
             QStringLiteral("晚班 四川"));
}

void TestPlateDialogs::holidayDialogClosesAfterOk()
{
    TFrmHR_WaiterBzBdDetail dlg(*m_ws->ctx);
    // BaoZhou mode files a holiday; BaoDao mode, below, records the return.
    dlg.OpType = QStringLiteral("BaoZhou");
    showAndActivate(dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("技师休假报走"));
    QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_PageDown);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请输入技师的工号!"));
    // An empty number is refused on PgDn and the dialog stays open.
    QVERIFY(dlg.isVisible());
    dlg.EdtEmployeSN->setText(QStringLiteral("106"));
    QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_PageDown);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    // On success the dialog is accepted and hidden; it still exists because delete-on-close was
    // turned off.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.isChanged, QStringLiteral("y"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HR_BreakDetail WHERE EmployeSN = '106' AND Operator = '管理员'")), 1);

    TFrmHR_WaiterBzBdDetail back(*m_ws->ctx);
    back.OpType = QStringLiteral("BaoDao");
    showAndActivate(back);
    QCOMPARE(back.windowTitle(), QStringLiteral("技师休假报到"));
    // The return mode hides the date entry fields and only needs the number.
    QVERIFY(back.entryFields->isHidden());
    back.EdtEmployeSN->setText(QStringLiteral("106"));
    m_ws->prompter.answers = {false};
    back.btnOKClick();
    // The question about hanging 106 at once is answered No, and the return still succeeds and
    // marks the holiday row as come back.
    QCOMPARE(m_ws->prompter.shown.at(m_ws->prompter.shown.size() - 2).text, QStringLiteral("106技师是否马上挂牌上班?"));
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HR_BreakDetail WHERE isComeBack = 'y'")), 1);
}

void TestPlateDialogs::holidayWindowsApplyLeaveOnOpening_data()
{
    // Two windows are each tried with the automatic-return setting on and off; endedStatus and
    // endedComeBack are what 102's rows must show afterwards.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("autoReturn");
    QTest::addColumn<int>("endedStatus");
    QTest::addColumn<QString>("endedComeBack");
    QTest::newRow("dialog, automatic return") << "TFrmHR_WaiterBzBdDetail" << "y" << 0 << "y";
    QTest::newRow("dialog, no automatic return") << "TFrmHR_WaiterBzBdDetail" << "n" << 5 << "n";
    QTest::newRow("list, automatic return") << "TFrmHR_WaiterBreak" << "y" << 0 << "y";
    QTest::newRow("list, no automatic return") << "TFrmHR_WaiterBreak" << "n" << 5 << "n";
}

// Opening a holiday window puts technicians whose holiday covers the moment
// on day off, and (when the settings say so) returns those whose holiday
// has ended.
void TestPlateDialogs::holidayWindowsApplyLeaveOnOpening()
{
    QFETCH(QString, window);
    QFETCH(QString, autoReturn);
    QFETCH(int, endedStatus);
    QFETCH(QString, endedComeBack);
    Db &db = m_ws->db();
    // The setting is written before the window is built, since its effect is checked right after
    // opening.
    db.exec(QStringLiteral("UPDATE SN_config SET isAutoModJsByQjXj = ?"), {autoReturn});
    const QString today = m_ws->clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString yesterday = m_ws->clock.today().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString tomorrow = m_ws->clock.today().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // The insert template fills CreateDate and StartDate with the same bound value, and every
    // holiday starts with isComeBack 'n'.
    const QString add = QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, EmployeName, BreakType, CreateDate, StartDate, "
                                       "StartTime, EndDate, EndTime, isComeBack) VALUES (?, '', 'Leave', ?, ?, ?, ?, ?, 'n')");
    // 101 is on holiday from yesterday until tomorrow; 102's holiday ended
    // a minute ago, his roster rows still on day off.
    db.exec(add, {QStringLiteral("101"), yesterday, yesterday, QStringLiteral("08:00"), tomorrow, QStringLiteral("08:00")});
    // Example: if the clock reads 14:30, 102's holiday is written as ending at 14:29 today.
    const QString aMinuteAgo = m_ws->clock.now().addSecs(-60).toString(QStringLiteral("HH:mm"));
    db.exec(add, {QStringLiteral("102"), yesterday, yesterday, QStringLiteral("08:00"), today, aMinuteAgo});
    // Status 5 on all of 102's roster rows matches what the holiday would have set, so the test
    // can see whether the window lifts it.
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 5 WHERE WaiterCode = '102'"));

    // qobject_cast returns null for the list window, so only the dialog is given a mode.
    std::unique_ptr<QWidget> w(m_ws->ctx->windows().find(window)(*m_ws->ctx, nullptr));
    if (auto *dlg = qobject_cast<TFrmHR_WaiterBzBdDetail *>(w.get()))
        dlg->OpType = QStringLiteral("BaoZhou");
    showAndActivate(*w);
    // Every roster row of 101 must be at status 5; the next check makes sure there is at least one
    // row, so this zero means something.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101' AND SvrStatus <> 5")), 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101'")) > 0);
    // Example: in the "no automatic return" rows, endedStatus is 5, so 102 must stay on day off;
    // in the other rows every row must be at 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '102' AND SvrStatus <> %1")
                       .arg(endedStatus)),
             0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT isComeBack FROM HR_BreakDetail WHERE EmployeSN = '102'")).toString(),
             endedComeBack);
}

// The hang dialog renews the blank-board stamps before a shift is hung: a
// stamp of another day (no service today) goes.
void TestPlateDialogs::hangDialogRenewsBlankBoardStamps()
{
    // The check below only shows that the old stamp was replaced when the dialog opened, not what
    // replaced it.
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = '2000-01-01'"));
    TFrmMz_BanCiGuaPai dlg(*m_ws->ctx);
    showAndActivate(dlg);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE SvrDate = '2000-01-01'")), 0);
}

void TestPlateDialogs::overtimeDialogNeedsAQueue()
{
    TFrmHR_WaiterOverTimeDetail dlg(*m_ws->ctx);
    dlg.OpType = QStringLiteral("JBBD");
    showAndActivate(dlg);
    // JBBD mode shows the overtime-hang title, and its end date cannot be edited.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("技师加班挂牌"));
    QVERIFY(dlg.entryFields->EdtEndDate->isReadOnly());
    dlg.EdtEmployeSN->setText(QStringLiteral("106+999"));
    // Return here looks up each '+'-joined number and names the first missing one, 999.
    QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_Return); // the search
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("999技师不存在!"));
    dlg.EdtEmployeSN->setText(QStringLiteral("106"));
    dlg.btnOKClick();
    // OK without a queue chosen is refused and the dialog stays open; choosing the body queue by
    // its text lets OK through and closes it.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请选择加班排钟队列!"));
    QVERIFY(dlg.isVisible());
    dlg.CbxWaiterGroup->setCurrentIndex(dlg.CbxWaiterGroup->findText(QStringLiteral("按摩")));
    dlg.btnOKClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QVERIFY(!dlg.isVisible());
    // The overtime plate lands in group '02' with isAddWork 'y'.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '02' AND WaiterCode = '106' "
                                  "AND isAddWork = 'y'")),
             1);

    TFrmHR_WaiterOverTimeDetail drop(*m_ws->ctx);
    drop.OpType = QStringLiteral("JBBZ");
    showAndActivate(drop);
    QCOMPARE(drop.windowTitle(), QStringLiteral("技师加班落牌"));
    // The drop mode hides the queue combo, and the check has no group filter, so every plate of
    // 106 must be gone.
    QVERIFY(drop.CbxWaiterGroup->isHidden());
    drop.EdtEmployeSN->setText(QStringLiteral("106"));
    drop.btnOKClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterCode = '106'")), 0);
}

void TestPlateDialogs::rosterEditor()
{
    TFrmMz_WaterGroupBanCi w(*m_ws->ctx);
    showAndActivate(w);
    // Two top-level nodes, the first with two children; the editor opens on the foot queue's day
    // shift, with three roster rows.
    QCOMPARE(w.Tv->topLevelItemCount(), 2);
    QCOMPARE(w.Tv->topLevelItem(0)->childCount(), 2);
    QCOMPARE(w.CurWaiterGroupName + w.CurBanCiName, QStringLiteral("足疗早班"));
    QCOMPARE(w.grpRoster->title(), QStringLiteral("班次:早班  组别:足疗"));
    QCOMPARE(w.rosterModel()->rowCount(), 3);
    QCOMPARE(w.candidateModel()->row(0).EmployeSN, QStringLiteral("104"));
    // 104 stands on the night shift of this queue: nothing happens.
    w.btnLeftClick();
    QCOMPARE(w.rosterModel()->rowCount(), 3);
    QVERIFY(m_ws->prompter.shown.isEmpty());

    // The body queue's day shift: 102 can be added.
    w.Tv->setCurrentItem(w.Tv->topLevelItem(0)->child(1));
    QCOMPARE(w.grpRoster->title(), QStringLiteral("班次:早班  组别:按摩"));
    QCOMPARE(w.candidateModel()->row(0).EmployeSN, QStringLiteral("102"));
    w.btnLeftClick();
    QCOMPARE(w.rosterModel()->rowCount(), 4);
    QCOMPARE(w.rosterModel()->row(3).WaiterCode, QStringLiteral("102"));
    // The new row goes after the three existing rows with order 4.
    QCOMPARE(w.rosterModel()->row(3).SvrOrder, 4);

    // Quick add by number, then typing over the drop order.
    w.EdtWaiterCode->setFocus();
    QTest::keyClicks(w.EdtWaiterCode, QStringLiteral("104"));
    // Typing a number and pressing Return adds that technician at once and clears the box for the
    // next one.
    QTest::keyClick(w.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(w.EdtWaiterCode->text(), QString());
    QCOMPARE(w.rosterModel()->rowCount(), 5);
    // Editing the drop-order cell writes straight to the database with no separate save; "0" is
    // accepted.
    QVERIFY(w.rosterModel()->setData(w.rosterModel()->index(4, RosterGridModel::DropOrder), QStringLiteral("0")));
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT SvrOrder FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = '02' "
                                              "AND WaiterCode = '104'"))
                 .toInt(),
             0);
    // The code column is read-only, so a roster row can't be moved to another technician by
    // editing.
    QVERIFY(!(w.rosterModel()->flags(w.rosterModel()->index(0, RosterGridModel::Code)) & Qt::ItemIsEditable));

    // Removing a serving technician is refused; a free one goes with his plate.
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 3 WHERE WaiterGroupID = '02' AND WaiterCode = '103'"));
    // Reloads so the grid sees 103's new status 3 before the remove is tried.
    w.LoadRoster();
    // rowOfId maps a technician code to its grid row and returns -1 when the code is absent.
    w.DataGrid->setCurrentIndex(w.rosterModel()->index(w.rosterModel()->rowOfId(QStringLiteral("103")), 0));
    w.btnRightClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("该技师在上钟或被预约,不能删除!"));
    w.DataGrid->setCurrentIndex(w.rosterModel()->index(w.rosterModel()->rowOfId(QStringLiteral("105")), 0));
    w.btnRightClick();
    QCOMPARE(w.rosterModel()->rowOfId(QStringLiteral("105")), -1);
    // Removing 105 also deletes his plate in group '02'.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = '02' AND WaiterCode = '105'")), 0);
}

void TestPlateDialogs::rosterEditorWithoutAChoice()
{
    TFrmMz_WaterGroupBanCi w(*m_ws->ctx);
    showAndActivate(w);
    // A top-level node is not a shift under a queue, so no queue id is set and the grid keeps the
    // previous roster.
    w.Tv->setCurrentItem(w.Tv->topLevelItem(1)); // a shift node
    QVERIFY(w.CurWaiterGroupID.isEmpty());
    QCOMPARE(w.rosterModel()->rowCount(), 3); // the grid keeps the previous roster
    w.btnLeftClick();
    QCOMPARE(m_ws->prompter.shown.last().text, QStringLiteral("请选择一个班次!"));
    QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Warning);
    w.btnRightClick();
    // This message ends in a full-width exclamation mark, unlike the other two; QCOMPARE is exact,
    // so each string must match what its slot shows.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请选择一个班次！"));
    w.EdtWaiterCode->setText(QStringLiteral("106"));
    w.EdtWaiterCodeKeyDown();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请选择一个班次!"));
    // None of the three refusals wrote a roster row with an empty queue or shift.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = '' OR WaiterBanCiID = ''")), 0);
}

void TestPlateDialogs::rosterPrintAndExportText()
{
    TFrmMz_WaterGroupBanCi w(*m_ws->ctx);
    showAndActivate(w);
    // gridHtml builds the page from the roster model: a title, header cells for the columns and
    // one cell per value.
    const QString html = gridHtml(*w.rosterModel(), QStringLiteral("足疗早班的落牌顺序"));
    QVERIFY(html.contains(QStringLiteral("足疗早班的落牌顺序")));
    QVERIFY(html.contains(QStringLiteral("<th>落牌序号</th>")));
    QVERIFY(html.contains(QStringLiteral("<td>李娜</td>")));
    // Printing goes to the PDF folder of the settings.
    const QString folder = m_db->dir() + QStringLiteral("/pdf");
    // The folder is created before its path is written under Report/PrintToPdfFolder in the
    // settings file.
    QDir().mkpath(folder);
    m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    w.btnAddClick();
    // One print makes exactly one PDF in that folder.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

void TestPlateDialogs::holidayListAndHistory()
{
    TFrmHR_WaiterBreak list(*m_ws->ctx);
    showAndActivate(list);
    QCOMPARE(list.model()->rowCount(), 0);
    // Delete on an empty list only shows the data-empty message.
    list.btnDelClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("资料为空!"));
    m_ws->db().exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, EmployeName, BreakType, StartDate, StartTime, "
                                   "EndDate, EndTime, isComeBack) VALUES ('106', '杨帆', 'Leave', '2024-03-01', '09:00', "
                                   "'2024-03-09', '09:00', 'n')"));
    // The list is reloaded by hand so it picks up the row inserted directly.
    list.LoadList();
    QCOMPARE(list.model()->rowCount(), 1);
    // A time that is no time is not saved.
    QVERIFY(!list.model()->setData(list.model()->index(0, BreakGridModel::EndTime), QStringLiteral("9点")));
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("日期格式为:yyyy-mm-dd   时间格式为:HH:mm"));
    QVERIFY(list.model()->setData(list.model()->index(0, BreakGridModel::EndTime), QStringLiteral("18:00")));

    TFrmHR_WaierBreakHistory history(*m_ws->ctx);
    // Set before showing; the row count is checked right after showAndActivate.
    history.EmployeSN = QStringLiteral("106");
    showAndActivate(history);
    QCOMPARE(history.model()->rowCount(), 1);
    // The history already shows 18:00, so the accepted cell edit reached the database before any
    // save.
    QCOMPARE(history.model()->row(0).EndTime, QStringLiteral("18:00"));
    history.hide();

    list.BtnSaveClick();
    // Saving ends the leave: the row drops out of the list and 106's roster order is checked
    // against 8888.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("销假成功!"));
    QCOMPARE(list.model()->rowCount(), 0);
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT SvrOrder FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'")).toInt(), 8888);
}

// QTEST_MAIN builds a full QApplication, which the windows here need; the order-lines test only
// needs QTEST_GUILESS_MAIN.
QTEST_MAIN(TestPlateDialogs)
#include "tst_platedialogs.moc"
