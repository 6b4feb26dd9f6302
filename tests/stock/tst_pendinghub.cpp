// The manager's hub of waiting documents: the kinds, each kind's list of
// the store and the stores under it, and each document opened in its own
// editor under the kind's right, the list read again afterwards.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "hr/ui/UntHR_AwardPunishDetail.h"
#include "hr/ui/UntHR_LeaveDetail.h"
#include "stock/PendingDocuments.h"
#include "stock/ui/StockBillWindow.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_InOutRecDetail.h"
#include "stock/ui/UntHC_BzNotAuitBill.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/FinanceFixture.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::stock;
using lumba::hr::TFrmHR_AwardPunishDetail;
using lumba::hr::TFrmHR_LeaveDetail;
using namespace lumba::test;

namespace {

// The finance desk with waiting documents of every list: stock bills of
// this store, of a store under it and of another store, records and loans
// of this month and the last, a leave and an award.
struct HubDesk : FinanceDesk
{
    HubDesk()
    {
        stockBill(QStringLiteral("01CG0001"), QStringLiteral("CG"), QStringLiteral("01"));
        stockBill(QStringLiteral("01002CG0002"), QStringLiteral("CG"), QStringLiteral("01002"));
        stockBill(QStringLiteral("02CG0003"), QStringLiteral("CG"), QStringLiteral("02"));
        stockBill(QStringLiteral("01CG0004"), QStringLiteral("CG"), QStringLiteral("01"), QStringLiteral("y"));
        stockBill(QStringLiteral("01DB0001"), QStringLiteral("DB"), QStringLiteral("01"));
        stockBill(QStringLiteral("01FDBR0001"), QStringLiteral("FDBR"), QStringLiteral("01"));
        stockBill(QStringLiteral("01FDBC0001"), QStringLiteral("FDBC"), QStringLiteral("01"));
        stockBill(QStringLiteral("01CGDD0001"), QStringLiteral("CGDD"), QStringLiteral("01"));
        record(QStringLiteral("R1"), QStringLiteral("A0001"), QStringLiteral("2024-03-02"), QStringLiteral("n"));
        record(QStringLiteral("R2"), QStringLiteral("A0001"), QStringLiteral("2024-03-03"), QStringLiteral("y"));
        record(QStringLiteral("R3"), CashInOutType::TaoPiao, QStringLiteral("2024-03-04"), QStringLiteral("y"));
        record(QStringLiteral("R4"), CashInOutType::CGFK, QStringLiteral("2024-03-04"), QStringLiteral("y"));
        record(QStringLiteral("R5"), QStringLiteral("A0001"), QStringLiteral("2024-02-28"), QStringLiteral("n"));
        record(QStringLiteral("R6"), CashInOutType::TaoQuan, QStringLiteral("2024-03-05"), QStringLiteral("y"));
        record(QStringLiteral("L1"), CashInOutType::YGJK, QStringLiteral("2024-03-01"), QStringLiteral("n"));
        // Sales stamped with a time: the month's last day is in it, the
        // next month's first day is not.
        record(QStringLiteral("R7"), CashInOutType::TaoQuan, QStringLiteral("2024-03-31 21:30:00"), QStringLiteral("y"));
        record(QStringLiteral("R8"), CashInOutType::TaoPiao, QStringLiteral("2024-04-01 00:10:00"), QStringLiteral("y"));
        record(QStringLiteral("L2"), CashInOutType::YGJK, QStringLiteral("2024-03-31 18:00:00"), QStringLiteral("y"));
        db().exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, EmployeName, HotelID, CreateDate, StartDate, "
                                 "EndDate, isAudit) VALUES ('Q1', '003', '王五', '01', '2024-03-04', '2024-03-06', "
                                 "'2024-03-07', 'n')"));
        db().exec(QStringLiteral("INSERT INTO HR_AwardPunish (JcLsh, EmployeSN, EmployeName, HotelID, jcType, JcMoney, "
                                 "jcTitle, jcDate, isAudit) VALUES ('J1', '003', '王五', '01', '奖励', 50, '全勤', "
                                 "'2024-03-04', 'n')"));
    }
    void stockBill(const QString &id, const QString &kind, const QString &hotel, const QString &audited = QStringLiteral("n"))
    {
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, CreateDate, WarehouseID, "
                                 "WarehouseName, SumMoney) VALUES (?, ?, ?, ?, '2024-03-05', ?, '总仓', 10)"),
                  {id, kind, audited, hotel, s.mainWarehouse});
    }
    void record(const QString &id, const QString &type, const QString &date, const QString &status)
    {
        InOutRecord r;
        r.BillID = id;
        r.HotelID = QStringLiteral("01");
        r.CreateDate = date;
        r.AccountID = QStringLiteral("XJ01");
        r.AccountName = QStringLiteral("现金柜");
        r.InOutTypeID = type;
        r.InOutTypeName = type;
        r.CheckTypeID = QStringLiteral("XianJin");
        r.CheckTypeName = QStringLiteral("现金");
        r.KeMuID = QStringLiteral("00010010");
        r.KeMuName = QStringLiteral("挂帐结算");
        r.SumMoney = yuan(20);
        r.InOutMode = QStringLiteral("in");
        r.Status = status;
        r.ClientName = QStringLiteral("王五");
        insertInOutRecord(db(), r);
    }
    QStringList keys(const QString &kind)
    {
        QStringList out;
        for (const PendingDocument &d : PendingDocuments(db(), ws.ctx->session, ws.clock).documents(kind))
            out << d.key;
        return out;
    }
    // The operator holds exactly these rights.
    void rights(const QList<int> &modules)
    {
        const QString op = ws.ctx->session.text(QStringLiteral("OpLsh"));
        db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE OpLsh = ?"), {op});
        int n = 0;
        for (int m : modules)
            db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                      {QStringLiteral("R%1").arg(++n), op, m});
    }
};

void shownNow(QWidget &w)
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QCoreApplication::processEvents();
}

} // namespace

class TestPendingHub : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void lists_data();
    void lists();
    void hubShowsTheKinds();
    void openAndAudit();
    void rightsAndStaffBills();
};

void TestPendingHub::lists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("purchases of the store and under it") << "CG" << QStringList{"01002CG0002", "01CG0001"};
    QTest::newRow("transfers") << "DB" << QStringList{"01DB0001"};
    QTest::newRow("branch transfers together") << "FDDB" << QStringList{"01FDBC0001", "01FDBR0001"};
    QTest::newRow("records of the month, tickets and coupons too")
        << "CwInOut" << QStringList{"R1", "R2", "R3", "R6", "R7"};
    QTest::newRow("loans of the month") << "EmpInOut" << QStringList{"L1", "L2"};
    QTest::newRow("open purchase orders") << "CGDD" << QStringList{"01CGDD0001"};
    QTest::newRow("leave") << "EmpBreak" << QStringList{"Q1"};
    QTest::newRow("awards") << "EmpJC" << QStringList{"J1"};
    QTest::newRow("a kind without a list") << "XYZ" << QStringList{};
}

// Each kind's list: unaudited stock bills of the store prefix, the month's
// records and loans whatever their state.
void TestPendingHub::lists()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    HubDesk d;
    QCOMPARE(d.keys(kind), expected);
}

// The seeded kinds in their order, the first one's list on show, one grid
// shown at a time.
void TestPendingHub::hubShowsTheKinds()
{
    HubDesk d;
    TFrmHC_BzNotAuitBill w(*d.ws.ctx);
    shownNow(w);
    QStringList kinds;
    for (int i = 0; i < w.TV->topLevelItemCount(); ++i)
        kinds << stockNodeKey(w.TV->topLevelItem(i));
    QCOMPARE(kinds, (QStringList{"CG", "CT", "CGDD", "DB", "PD", "BS", "NL", "TL", "TJ", "EmpInOut", "CwInOut", "EmpBreak", "EmpJC"}));
    QCOMPARE(w.CurrentKind, QStringLiteral("CG"));
    QCOMPARE(w.documents().size(), 2);
    QVERIFY(w.grid(QStringLiteral("purchases"))->isVisible());
    QVERIFY(fitsDocked(&w));
    lookAtScreen(&w, QStringLiteral("pending_hub"));
    QVERIFY(!w.grid(QStringLiteral("records"))->isVisible());
    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("CwInOut")));
    QVERIFY(w.grid(QStringLiteral("records"))->isVisible());
    QVERIFY(!w.grid(QStringLiteral("purchases"))->isVisible());
    QAbstractItemModel *records = w.currentGrid()->model();
    QCOMPARE(records->headerData(0, Qt::Horizontal).toString(), QStringLiteral("状态"));
    QCOMPARE(records->headerData(9, Qt::Horizontal).toString(), QStringLiteral("备注(客户编号)"));
    // Drafts and audited records of the month alike, each saying which.
    QStringList states;
    for (int r = 0; r < records->rowCount(); ++r)
        states << records->index(r, 0).data().toString();
    QCOMPARE(states, (QStringList{"草稿", "审核", "审核", "审核", "审核"}));
    lookAtScreen(&w, QStringLiteral("pending_hub_records"));
    // The open purchase orders have a grid of their own.
    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("CGDD")));
    QCOMPARE(w.currentGrid(), w.grid(QStringLiteral("orders")));
    QVERIFY(w.currentGrid()->isVisible());
    QCOMPARE(w.documents().size(), 1);
    QCOMPARE(w.currentGrid()->model()->index(0, 0).data().toString(), QStringLiteral("01CGDD0001"));
}

// A purchase bill opens in its editor on its number; audited there (here
// by another workstation while it is open) it leaves the list at once. A
// record audited in its editor stays in the month's list.
void TestPendingHub::openAndAudit()
{
    HubDesk d;
    d.rights({103, 202, 207});
    TFrmHC_BzNotAuitBill w(*d.ws.ctx);
    shownNow(w);
    QString opened;
    whenModal<StockBillWindow>([&](StockBillWindow *bill) {
        opened = QString::fromLatin1(bill->metaObject()->className()) + QLatin1Char('|') + bill->OpenBillID;
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ?"), {bill->OpenBillID});
        bill->reject();
    });
    w.btnEdit->click();
    QVERIFY2(opened.endsWith(QStringLiteral("TFrmCK_GoodsCgDetail|01002CG0002")), qPrintable(opened));
    QCOMPARE(w.documents().size(), 1);
    QCOMPARE(w.documents().first().key, QStringLiteral("01CG0001"));

    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("CwInOut")));
    QCOMPARE(w.documents().first().key, QStringLiteral("R1"));
    d.ws.prompter.answers = {true};
    whenModal<TFrmCW_InOutRecDetail>([](TFrmCW_InOutRecDetail *e) {
        QCOMPARE(e->EditMode, QStringLiteral("DBXAudit"));
        QCOMPARE(e->EdtBillID->text(), QStringLiteral("R1"));
        e->btnAudit->click();
        e->reject();
    });
    w.currentGrid()->doubleClicked(w.currentGrid()->model()->index(0, 0));
    QCOMPARE(d.status(QStringLiteral("R1")), QStringLiteral("y"));
    QCOMPARE(w.documents().first().key, QStringLiteral("R1"));
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1020));
}

// Without the kind's right the hub refuses and leaves its list as read;
// leave needs right 707 and awards 402, then open in HR's editors.
void TestPendingHub::rightsAndStaffBills()
{
    HubDesk d;
    d.rights({});
    TFrmHC_BzNotAuitBill w(*d.ws.ctx);
    shownNow(w);
    d.stockBill(QStringLiteral("01CG0009"), QStringLiteral("CG"), QStringLiteral("01"));
    w.btnEdit->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(d.ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(w.documents().size(), 2);

    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("EmpBreak")));
    d.ws.prompter.clear();
    w.btnEdit->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));

    d.rights({707, 402});
    QString leave;
    whenModal<TFrmHR_LeaveDetail>([&leave](TFrmHR_LeaveDetail *e) {
        leave = e->EditMode + QLatin1Char('|') + e->AuditBillID;
        e->reject();
    });
    w.btnEdit->click();
    QCOMPARE(leave, QStringLiteral("DBXAudit|Q1"));
    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("EmpJC")));
    QString award;
    whenModal<TFrmHR_AwardPunishDetail>([&award](TFrmHR_AwardPunishDetail *e) {
        award = e->EditMode + QLatin1Char('|') + e->AuditBillID;
        e->reject();
    });
    w.btnEdit->click();
    QCOMPARE(award, QStringLiteral("DBXAudit|J1"));
}

QTEST_MAIN(TestPendingHub)
#include "tst_pendinghub.moc"
