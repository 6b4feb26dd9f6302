// The settled-bill lists of the front desk and the back office, their
// filter, and settling a settled bill again from the front desk's list:
// right, supervisor, audit and lock.
#include "checkout/CheckoutStockOut.h"
#include "checkout/SettledBillLists.h"
#include "checkout/ui/CheckBillAuditView.h"
#include "checkout/ui/UntMz_CheckBillAudit.h"
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "checkout/ui/UntMz_ItemSpiltBill.h"
#include "checkout/ui/UntMz_NoCheckOutBill.h"
#include "checkout/ui/UntQT_CheckBillAudit.h"
#include "checkout/ui/UntQT_QryCheckBill.h"
#include "core/DataModules.h"
#include "frontdesk/HandLock.h"
#include "tests/checkout/BillListsDesk.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestSettledBillLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<BillListsDesk> m_case;

    // db(), bills() and prompter() reach into the desk that BillListsDesk builds; they are valid
    // only between init and cleanup.
    Db &db() { return m_case->desk.db(); }
    const SampleCheckout &bills() { return m_case->desk.bills; }
    ScriptedPrompter &prompter() { return m_case->desk.ws.prompter; }

    template <typename W>
    std::unique_ptr<W> shown()
    {
        // Each list or dialog is constructed on the desk's context, as the application would
        // construct it.
        auto w = std::make_unique<W>(*m_case->desk.ws.ctx);
        // The unique_ptr owns the window, so closing it must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Lets the show-time handlers run, so the grids are filled before the test reads them.
        QCoreApplication::processEvents();
        return w;
    }
    // The settlement numbers of the bill grid, in the grid's current order.
    static QStringList cksns(const CheckBillAuditView &v)
    {
        QStringList out;
        for (const CheckoutHeader &h : v.bills()->rows())
            out << h.CKSN;
        return out;
    }
    // The bill grid's column captions, in order.
    static QString billCell(const CheckBillAuditView &v, const QString &cksn, const QString &caption)
    {
        // Columns are found by caption, not by position; an unknown caption gives "<no column>",
        // so the comparison fails with that text instead of reading a wrong column.
        const auto *m = v.bills();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return m->index(m->rowOfId(cksn), c).data().toString();
        return QStringLiteral("<no column>");
    }
    QString handLocks(const QString &ktsn)
    {
        // MAX over the bill's hands: "y" sorts after "n", so one locked hand is enough to give
        // "y".
        return db().scalar(QStringLiteral("SELECT MAX(isLock) FROM CY_OpenDisk WHERE KTSN = ?"), {ktsn}).toString();
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A fresh desk with the sample bills for each test.
        m_case = std::make_unique<BillListsDesk>();
    }
    void cleanup()
    {
        m_case.reset();
    }

    // Before the day-start time the front desk shows the business day's
    // bills (the 5th's), the back office the calendar day's (the 6th's).
    void listsShowTheirDay_data()
    {
        QTest::addColumn<bool>("backOffice");
        QTest::addColumn<QStringList>("listed");
        // The expected keys come from freshly constructed key structs, not from m_case, and must
        // match the keys the desk writes.
        QTest::newRow("front desk") << false << QStringList{SampleCheckout().settledCksn, SampleBillLists().auditedCksn};
        QTest::newRow("back office") << true << QStringList{};
    }
    void listsShowTheirDay()
    {
        QFETCH(bool, backOffice);
        QFETCH(QStringList, listed);
        // 05:30 on the 6th is before the day-start time, so the front desk still counts it as the
        // 5th's business day.
        m_case->desk.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(5, 30)));
        if (backOffice)
            QCOMPARE(cksns(*shown<TFrmQT_CheckBillAudit>()->view), listed);
        else
            QCOMPARE(cksns(*shown<TFrmMz_CheckBillAudit>()->view), listed);
    }

    // The computed columns: 200.00 with 30.00 of discounts, the rate in both
    // forms, an empty rate for a bill of 0; lines follow the current bill.
    void computedColumns()
    {
        auto front = shown<TFrmMz_CheckBillAudit>();
        auto back = shown<TFrmQT_CheckBillAudit>();
        const QString audited = m_case->lists.auditedCksn;
        // Worked numbers: the audited bill is 200.00 with 30.00 of discounts, so the front desk
        // shows (200 - 30) / 200 = 0.85 and the back office 30 / 200 = 15.00%.
        QCOMPARE(billCell(*front->view, audited, QStringLiteral("本单折扣率")), QStringLiteral("0.85"));
        QCOMPARE(billCell(*back->view, audited, QStringLiteral("本单折扣率")), QStringLiteral("15.00%"));
        QCOMPARE(billCell(*front->view, audited, QStringLiteral("总金额\n项目费用")), QStringLiteral("200.00"));
        QCOMPARE(billCell(*front->view, audited, QStringLiteral("折扣、赠送金额\n金额折扣")), QStringLiteral("20.00"));
        CheckoutHeader zero;
        // A header of all zeros has no rate in either form, instead of a division by zero.
        QCOMPARE(BillAgioRate(zero, false), QString());
        QCOMPARE(BillAgioRate(zero, true), QString());
        zero.InGiftsMoney = Money::fromYuan(50);
        zero.InGiftsMoreMoney = Money::fromYuan(8);
        // 50 taken in gifts less 8 of them over the amount gives 42.
        QCOMPARE(GiftsAgioMoney(zero), Money::fromYuan(42));

        // Sorted by the tag, descending: the audited bill (S11) comes first
        // and its lines follow it, the timed one with both dates.
        front->view->DataGridTitleClick(2);
        // The first click on column 2 sorts ascending and the second descending, putting the
        // audited bill (S11) on top.
        front->view->DataGridTitleClick(2);
        // Selecting a row makes it the current bill, and the lines and payments grids reload for
        // it.
        front->view->DataGrid->selectRow(0);
        QCOMPARE(front->view->currentBill()->CKSN, audited);
        const auto lines = front->view->lines()->rows();
        QCOMPARE(lines.size(), 2);
        // The timed line runs past midnight, so both times carry their date.
        QCOMPARE(StartTimeStr(lines[0]), QStringLiteral("2024-03-05 23:30"));
        QCOMPARE(EndTimeStr(lines[0]), QStringLiteral("2024-03-06 00:45"));
        QCOMPARE(StatusMsg(lines[1]), QStringLiteral("赠送"));
        QCOMPARE(front->view->payments()->rows().size(), 1);
        // A third click clears the sort (column -1) and the grid goes back to the order the
        // statement returned, with the settled bill first.
        front->view->DataGridTitleClick(2);
        QCOMPARE(front->view->sortColumn(), -1);
        QCOMPARE(front->view->DataGrid->model()->index(0, 1).data().toString(), bills().settledCksn);
    }

    void statusTexts()
    {
        orders::OrderLine l;
        l.isGive = QStringLiteral("y");
        l.isCheckOut = QStringLiteral("n");
        // Both states are joined with a semicolon; a settled line that is not a gift has no status
        // text.
        QCOMPARE(StatusMsg(l), QStringLiteral("赠送;未结帐"));
        l.isGive = QStringLiteral("n");
        QCOMPARE(StatusMsg(l), QStringLiteral("未结帐"));
        l.isCheckOut = QStringLiteral("y");
        QCOMPARE(StatusMsg(l), QString());
        l.SvrStartTime = QStringLiteral("10:00");
        // A start time without a date is shown as written.
        QCOMPARE(StartTimeStr(l), QStringLiteral("10:00"));
    }

    // One statement per grid: the bills, then the current bill's lines and payments.
    void oneStatementPerGrid()
    {
        auto front = shown<TFrmMz_CheckBillAudit>();
        // Statements are counted from here, so only the run below is measured.
        db().resetCounts();
        front->view->run(front->DefaultStatement);
        // Three: one for the bills, one for the current bill's lines, one for its payments.
        QCOMPARE(db().statementCount(), 3);
    }

    // The filter as the dialog builds it: values bound, codes compared as text.
    void filters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("listed");
        const QString s1 = SampleCheckout().settledCksn, s2 = SampleBillLists().auditedCksn;
        // Card codes compare as text: S11 is at or after "S10" and the settled bill's card is not.
        QTest::newRow("card from, as text") << QStringLiteral("EdtStartCard") << QStringLiteral("S10") << QStringList{s2};
        QTest::newRow("card to") << QStringLiteral("EdtEndCard") << QStringLiteral("S10") << QStringList{s1};
        QTest::newRow("bill number from") << QStringLiteral("EdtStartCksn") << s2 << QStringList{s2};
        QTest::newRow("operator") << QStringLiteral("EdtOperator") << QStringLiteral("管理员") << QStringList{s2};
        QTest::newRow("workstation") << QStringLiteral("EdtCurPosName") << QStringLiteral("TESTPC") << QStringList{s1};
        QTest::newRow("place by name") << QStringLiteral("EdtRoom") << QStringLiteral("A02房") << QStringList{s2};
        QTest::newRow("place by code") << QStringLiteral("EdtRoom") << QStringLiteral("A01") << QStringList{s1};
        // A value holding a quote matches no operator and lists nothing, which shows the value is
        // bound and not spliced into the statement.
        QTest::newRow("a quote") << QStringLiteral("EdtOperator") << QStringLiteral("收银员' OR '1'='1") << QStringList{};
        // No field filled: no condition is added, and both of the day's bills are listed.
        QTest::newRow("nothing") << QString() << QString() << QStringList{s1, s2};
    }
    void filters()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, listed);
        TFrmQT_QryCheckBill dlg(*m_case->desk.ws.ctx);
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.show();
        QCoreApplication::processEvents();
        if (!field.isEmpty())
            dlg.findChild<QLineEdit *>(field)->setText(value);
        dlg.btnBillClick();
        // btnBillClick leaves the built query in Statement; it is then run directly through
        // readSettledBills, not through a list.
        QVERIFY(dlg.Statement);
        QStringList found;
        for (const CheckoutHeader &h : readSettledBills(db(), *dlg.Statement))
            found << h.CKSN;
        QCOMPARE(found, listed);
    }

    // After a filter and an amount change the list is the day's again; the
    // amount change is refused on an audited bill and without right 5.
    void feeChange()
    {
        auto w = shown<TFrmMz_CheckBillAudit>();
        QStringList opened;
        // The fee dialog and the filter dialog are replaced by hooks, so the test sees which bill
        // would be opened and chooses the filter itself.
        w->openFeeDialog = [&](const QString &cksn) { opened << cksn; };
        SettledBillFilter f;
        f.dateFrom = f.dateTo = QStringLiteral("2024-03-05");
        f.cardFrom = QStringLiteral("S11");
        w->askFilter = [&] { return std::optional<SettledBillQuery>(settledBillsFiltered(f)); };
        // btnDelClick asks the filter and reloads the list with it; BtnExitClick is the amount
        // change on the current bill.
        w->btnDelClick();
        QCOMPARE(cksns(*w->view), QStringList{m_case->lists.auditedCksn});
        w->BtnExitClick();
        // The filtered list holds only the audited bill, so the amount change is refused by its
        // audit and the hook is never called.
        QCOMPARE(prompter().last(), QStringLiteral("该单已审核,不能修改!"));
        QVERIFY(opened.isEmpty());

        f.cardFrom.clear();
        f.cardTo = QStringLiteral("S10");
        w->btnDelClick();
        QCOMPARE(cksns(*w->view), QStringList{bills().settledCksn});
        w->BtnExitClick();
        QCOMPARE(opened, QStringList{bills().settledCksn});
        // Once the dialog is done the filter is dropped and the list shows the day's two bills
        // again.
        QCOMPARE(cksns(*w->view), (QStringList{bills().settledCksn, m_case->lists.auditedCksn}));

        // Taking away right 5 now makes the same change on the same unaudited bill refuse for lack
        // of right.
        db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5"));
        prompter().clear();
        w->BtnExitClick();
        QCOMPARE(prompter().last(), QStringLiteral("没有权限,请与系统管理员联系!"));
        QCOMPARE(opened.size(), 1);
    }

    // Refusals leave the bill alone and open nothing: no right, no
    // supervisor, audited, held elsewhere.
    void reCheckoutRefusals_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("no right") << QStringLiteral("right") << QStringLiteral("没有权限,请与系统管理员联系!");
        QTest::newRow("no supervisor") << QStringLiteral("supervisor") << QString();
        QTest::newRow("audited") << QStringLiteral("audited") << QStringLiteral("该单已审核,不能重结帐!");
        QTest::newRow("held elsewhere") << QStringLiteral("locked") << QStringLiteral("当前单号被锁住,请稍后");
    }
    void reCheckoutRefusals()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        // Only the audited case uses the audited bill; the other refusals work on the settled
        // bill, which would otherwise pass.
        const QString ktsn = refusal == QLatin1String("audited") ? m_case->lists.auditedBill : bills().settledBill;
        if (refusal == QLatin1String("right"))
            db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5"));
        std::unique_ptr<CheckoutDesk> second;
        if (refusal == QLatin1String("locked")) {
            // A second desk on the same database, named PC2, holds the bill's hands, as another
            // workstation would.
            second = std::make_unique<CheckoutDesk>(m_case->testDb, false, QStringLiteral("PC2"));
            QVERIFY(frontdesk::lockBill(second->db(), ktsn));
        }
        auto w = shown<TFrmMz_CheckBillAudit>();
        const int row = w->view->bills()->rowOfId(refusal == QLatin1String("audited") ? m_case->lists.auditedCksn
                                                                                      : bills().settledCksn);
        w->view->DataGrid->selectRow(row);
        QStringList asked, opened;
        w->askSupervisor = [&](const QString &code) {
            asked << code;
            AuditOutcome a;
            // Every case but the supervisor one gets an approval, so the refusal under test is the
            // first one met.
            if (refusal != QLatin1String("supervisor")) {
                a.AuditorName = QStringLiteral("管理员");
                a.AuditResult = QStringLiteral("y");
            } else {
                // A refused approval: the list shows no message of its own, so the prompter's last
                // text stays empty after the clear.
                a.AuditResult = QStringLiteral("n");
            }
            return a;
        };
        w->openCheckout = [&](const QString &k, const QString &) { opened << k; };
        prompter().clear();
        // Right first, then the supervisor, and only then audit and lock, as the asked list shows
        // below.
        w->btnReCheckout();
        QVERIFY(opened.isEmpty());
        QCOMPARE(prompter().last(), message);
        if (refusal == QLatin1String("right"))
            QVERIFY(asked.isEmpty());
        else
            QCOMPARE(asked, QStringList{QStringLiteral("ReCheckout")});
        // A refusal leaves no lock behind; only in the locked case do the other desk's locks
        // remain.
        QCOMPARE(handLocks(ktsn), refusal == QLatin1String("locked") ? QStringLiteral("y") : QStringLiteral("n"));
    }

    // With right, supervisor and a free, unaudited bill the checkout opens
    // on it as a re-settlement, its hands held meanwhile and let go after;
    // an operator with the re-settlement flag needs no supervisor.
    void reCheckoutOpensTheCheckout()
    {
        auto w = shown<TFrmMz_CheckBillAudit>();
        w->view->DataGrid->selectRow(w->view->bills()->rowOfId(bills().settledCksn));
        QString lockWhileOpen, auditorGiven;
        QStringList opened;
        w->askSupervisor = [&](const QString &) {
            AuditOutcome a;
            a.AuditorName = QStringLiteral("管理员");
            a.AuditResult = QStringLiteral("y");
            return a;
        };
        // The checkout is replaced by a hook that records the bill number and the authoriser, and
        // samples the hands' lock while the checkout would be open.
        w->openCheckout = [&](const QString &k, const QString &auditor) {
            opened << k;
            auditorGiven = auditor;
            lockWhileOpen = handLocks(k);
        };
        w->btnReCheckout();
        QCOMPARE(opened, QStringList{bills().settledBill});
        QCOMPARE(auditorGiven, QStringLiteral("管理员"));
        QCOMPARE(lockWhileOpen, QStringLiteral("y"));
        // After the checkout returns the hands are unlocked again.
        QCOMPARE(handLocks(bills().settledBill), QStringLiteral("n"));

        // Operator 002 carries the re-settlement flag in Sys_Account and is logged in on the same
        // desk.
        db().exec(QStringLiteral("UPDATE Sys_Account SET ReCheckout = 'y' WHERE EmployeSN = '002'"));
        m_case->desk.ws.loginAs(QStringLiteral("002"));
        // Any call of the supervisor hook now fails the test.
        w->askSupervisor = [](const QString &) -> AuditOutcome {
            QTest::qFail("no supervisor is asked", __FILE__, __LINE__);
            return {};
        };
        w->btnReCheckout();
        QCOMPARE(opened.size(), 2);
        // Without a supervisor the checkout gets an empty authoriser name.
        QCOMPARE(auditorGiven, QString());
    }

    // The settled bill opened again: the session runs as a re-settlement and
    // its log row is opened by the authoriser's name.
    void reCheckoutLogNamesTheAuthoriser()
    {
        // Opening a settled bill starts the session as a re-settlement.
        auto s = m_case->desk.open(bills().settledBill);
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        s->ReCheckoutAuditor = QStringLiteral("管理员");
        // WriteReCheckOutLog reads the settlement number from the session, so it is copied from
        // the loaded bill first.
        s->CKSN = s->qryCheck.CKSN; // as the settlement keeps it
        WriteReCheckOutLog(db(), *s, m_case->desk.ws.ctx->session, m_case->desk.ws.clock);
        const auto log = readReCheckoutLog(db(), bills().settledCksn);
        QCOMPARE(log.size(), 1);
        // The log text opens with the authoriser, then each line as item and count; the message
        // shows the whole text on failure.
        QVERIFY2(log[0].OpLog.startsWith(QStringLiteral("重结帐审核:管理员;足疗60分钟(2 钟);")), qPrintable(log[0].OpLog));
    }

    // With LUMBA_SCREENSHOT_DIR set: the three bill dialogs, both lists and
    // the filter at 1024x768 and at 1366x768, as the screen shows them.
    void lookAtThem()
    {
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        // Without the variable the test is skipped, not failed.
        if (dir.isEmpty())
            QSKIP("LUMBA_SCREENSHOT_DIR names no folder");
        const auto look = [&](QWidget &w, const QString &name) {
            for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
                // Only top-level windows named as lists are resized; dialogs keep their own size
                // and are cut from the screen at each size.
                if (w.isWindow() && (w.windowFlags() & Qt::Window) && name.endsWith(QLatin1String("list")))
                    w.resize(size);
                w.move(0, 0);
                w.show();
                w.raise();
                w.activateWindow();
                QTest::qWait(400);
                // The whole screen is grabbed and the top-left corner of the chosen size is kept,
                // so the window is moved to 0,0 first.
                QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
                shot.copy(QRect(QPoint(0, 0), size))
                    .save(QDir(dir).filePath(QStringLiteral("%1_%2.png").arg(name).arg(size.width())));
            }
            w.hide();
        };
        const QString group = bills().threeHands;
        TFrmMz_NoCheckOutBill join(*m_case->desk.ws.ctx);
        join.setAttribute(Qt::WA_DeleteOnClose, false);
        join.KTSN = group;
        look(join, QStringLiteral("join"));
        TFrmMz_HandSpiltBill hands(*m_case->desk.ws.ctx);
        hands.setAttribute(Qt::WA_DeleteOnClose, false);
        hands.KTSN = group;
        hands.show();
        QCoreApplication::processEvents();
        // The second hand is moved across before the shot, so the split dialog shows both sides
        // filled.
        hands.OldLBox->setCurrentRow(1);
        hands.fcShapeBtn1Click();
        look(hands, QStringLiteral("handsplit"));
        TFrmMz_ItemSpiltBill items(*m_case->desk.ws.ctx);
        items.setAttribute(Qt::WA_DeleteOnClose, false);
        items.KTSN = group;
        items.show();
        QCoreApplication::processEvents();
        // The item split likewise moves items across before its shot.
        items.btnRightClick();
        look(items, QStringLiteral("itemsplit"));
        auto front = shown<TFrmMz_CheckBillAudit>();
        look(*front, QStringLiteral("frontdesk_list"));
        auto back = shown<TFrmQT_CheckBillAudit>();
        look(*back, QStringLiteral("backoffice_list"));
        TFrmQT_QryCheckBill filter(*m_case->desk.ws.ctx);
        filter.setAttribute(Qt::WA_DeleteOnClose, false);
        look(filter, QStringLiteral("filter"));
    }
};

QTEST_MAIN(TestSettledBillLists)
#include "tst_settledbilllists.moc"
