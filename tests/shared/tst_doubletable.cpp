// The two-table stock bill window and its services on the stock bill tables.
#include "core/Dataset.h"
#include "core/Environment.h"
#include "core/Ids.h"
#include "core/ui/Pub_UntDoubleTable.h"
#include "tests/fixtures/SampleStore.h"
#include "core/StockBillServices.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// Converts a test amount to Money so fixture rows and expected values go through the same
// conversion as the code under test.
Money m(double v)
{
    return Money::fromDouble(v);
}

// Inserts an unaudited bill header ('n') for hotel '01'; cash is the amount discount taken off the
// bill total, so it defaults to none.
void header(Db &db, const QString &billId, const QString &type, double cash = 0)
{
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, CashMoney, HotelID) VALUES (?, ?, 'n', ?, '01')"),
            {billId, type, QVariant::fromValue(m(cash))});
}

// One detail line. The in fields are the purchase unit and the plain qty/price fields are the
// stock unit; agio 1 and tax 0 mean no discount and no tax.
struct Line
{
    QString goodsId;
    QString goodsName;
    double inQty = 0, inPrice = 0, qty = 0, price = 0, agio = 1, tax = 0;
};

// Inserts a detail line stamped with hotel 'XX' and transfer/backup flags 'y', so detailHotel can
// see which rows SetBillDetailHotel rewrote. Returns the new OpLsh key so a test can reopen that
// exact row.
QString line(Db &db, const QString &billId, const Line &l)
{
    const QString key = NewGuidKey();
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, InRealNumber, InPrice, "
                           "RealNumber, Price, AgioRate, TaxRate, HotelID, isTransfer, isBackup) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'XX', 'y', 'y')"),
            {key, billId, l.goodsId, l.goodsName, QVariant::fromValue(m(l.inQty)), QVariant::fromValue(m(l.inPrice)),
             QVariant::fromValue(m(l.qty)), QVariant::fromValue(m(l.price)), QVariant::fromValue(m(l.agio)),
             QVariant::fromValue(m(l.tax))});
    return key;
}

// Records a goods item's stock in one warehouse; CheckBillStock reads these rows per warehouse.
void stock(Db &db, const QString &goods, const QString &warehouse, double qty)
{
    db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, ?)"),
            {goods, warehouse, QVariant::fromValue(m(qty))});
}

// Reads one money column of a bill header. The column name is spliced into the SQL because a
// placeholder cannot stand for a column, so pass only fixed literals.
Money money(Db &db, const QString &billId, const char *column)
{
    return Money::fromVariant(
        db.scalar(QStringLiteral("SELECT %1 FROM CK_GoodsChange WHERE BillID = ?").arg(QLatin1String(column)), {billId}));
}

} // namespace

class TestDoubleTable : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before every test function, so each test starts behind this database
    // requirement.
    void init() { LUMBA_REQUIRE_DB(); }
    void workedExample();
    void emptyBill();
    void unitChoicePerBillType_data();
    void unitChoicePerBillType();
    void editedLinePostedFirst();
    void stockCheck();
    void detailHotel();
    void windowLook();
};

void TestDoubleTable::workedExample()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    header(ws.db(), QStringLiteral("01CG2403050001"), QStringLiteral("CG"), 6.36);
    // Fields in order: 2 purchase units at 60, 24 stock units at 5, agio 0.9, tax 0.17. Both units
    // give 120, so this bill type's unit choice does not change the result.
    line(ws.db(), QStringLiteral("01CG2403050001"), {QStringLiteral("G1"), QStringLiteral("可乐"), 2, 60, 24, 5, 0.9, 0.17});

    TFrmPub_UntDoubleTable form(*ws.ctx);
    RowDataset head(ws.db(), QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    head.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {QStringLiteral("01CG2403050001")});
    // 2 x 60 x 0.9 x 1.17 = 126.36, less the amount discount of 6.36.
    QCOMPARE(form.SumBillTotals(head, nullptr), m(120));
    // The header must be posted back to Browse, not left in edit, after the totals are written.
    QCOMPARE(head.state(), Dataset::State::Browse);
    Db &db = ws.db();
    const QString bill = QStringLiteral("01CG2403050001");
    // The totals are read back from the table, proving SumBillTotals writes them through. Discount
    // 12 = 120 × (1 − 0.9); tax 18.36 = 108 × 0.17.
    QCOMPARE(money(db, bill, "SumMoney"), m(120));
    QCOMPARE(money(db, bill, "GoodsMoney"), m(120));
    QCOMPARE(money(db, bill, "AgioMoney"), m(12));
    QCOMPARE(money(db, bill, "TaxMoney"), m(18.36));
    QCOMPARE(db.scalar(QStringLiteral("SELECT SumMoneyStr FROM CK_GoodsChange WHERE BillID = ?"), {bill}).toString(),
             QStringLiteral("壹佰贰拾零元零角零分"));

    // Without the amount discount the line adds exactly 126.36.
    db.exec(QStringLiteral("UPDATE CK_GoodsChange SET CashMoney = 0 WHERE BillID = ?"), {bill});
    // The free function gives the same split as the form. An empty Money is passed here, and it
    // matches the zero CashMoney in the table.
    const BillTotals totals = computeBillTotals(db, bill, QStringLiteral("CG"), Money());
    QCOMPARE(totals.sumMoney, m(126.36));
    QCOMPARE(totals.goodsMoney, m(120));
    QCOMPARE(totals.agioMoney, m(12));
    QCOMPARE(totals.taxMoney, m(18.36));

    // Many lines add up without drift: 1000 x 0.1 x 0.3.
    const QString many = QStringLiteral("01BS2403050001");
    header(db, many, QStringLiteral("BS"));
    // Each line uses a distinct goods id and only stock units; this bill type prices by those
    // units.
    for (int i = 0; i < 1000; ++i)
        line(db, many, {QStringLiteral("G%1").arg(i), QStringLiteral("纸巾"), 0, 0, 0.1, 0.3});
    QCOMPARE(computeBillTotals(db, many, QStringLiteral("BS"), Money()).sumMoney, m(30));
}

void TestDoubleTable::emptyBill()
{
    TestDb t;
    Workstation ws(t);
    // A header with no detail lines at all, and no operator logged in.
    header(ws.db(), QStringLiteral("01CT2403050001"), QStringLiteral("CT"), 10);
    TFrmPub_UntDoubleTable form(*ws.ctx);
    RowDataset head(ws.db(), QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    head.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {QStringLiteral("01CT2403050001")});
    // With nothing to add, the total is just minus the amount discount: 0 − 10 = −10. The amount
    // in words carries the negative prefix, and the goods amount stays zero.
    QCOMPARE(form.SumBillTotals(head, nullptr), m(-10));
    QCOMPARE(money(ws.db(), QStringLiteral("01CT2403050001"), "SumMoney"), m(-10));
    QCOMPARE(money(ws.db(), QStringLiteral("01CT2403050001"), "GoodsMoney"), Money());
    QCOMPARE(head.text(QStringLiteral("SumMoneyStr")), QStringLiteral("负壹拾零元零角零分"));
}

void TestDoubleTable::unitChoicePerBillType_data()
{
    // One row per bill type with the total expected for the shared line.
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("sum");
    // The line: 2 purchase units at 60 (120) against 24 stock units at 4 (96).
    for (const char *type : {"CG", "CGDD", "ZBD", "cg"})
        QTest::newRow(type) << QString::fromLatin1(type) << 120.0;
    // The lower-case "cg" row shares the purchase-unit result, so the bill type is matched without
    // regard to case.
    for (const char *type : {"CT", "DB", "PD", "BS", "TJ", "NL", "TL"})
        QTest::newRow(type) << QString::fromLatin1(type) << 96.0;
}

void TestDoubleTable::unitChoicePerBillType()
{
    QFETCH(QString, type);
    QFETCH(double, sum);
    TestDb t;
    Workstation ws(t);
    // The id is built from the upper-cased type, so the "cg" row still gets a well-formed bill id
    // while the header keeps the lower-case type.
    const QString bill = QStringLiteral("01") + type.toUpper() + QStringLiteral("2403050001");
    header(ws.db(), bill, type);
    line(ws.db(), bill, {QStringLiteral("G1"), QStringLiteral("可乐"), 2, 60, 24, 4, 1, 0});
    RowDataset head(ws.db(), QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    head.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {bill});
    // Purchase-unit types give 2 × 60 = 120 and the rest give 24 × 4 = 96. Agio 1 and tax 0 keep
    // the total equal to the plain line amount.
    QCOMPARE(sumBillTotals(ws.db(), head, nullptr), m(sum));
    // The goods amount is always counted in stock units.
    QCOMPARE(money(ws.db(), bill, "GoodsMoney"), m(96));
}

void TestDoubleTable::editedLinePostedFirst()
{
    TestDb t;
    Workstation ws(t);
    const QString bill = QStringLiteral("01NL2403050001");
    header(ws.db(), bill, QStringLiteral("NL"));
    // The stored line is 3 × 5 = 15 in stock units.
    const QString key = line(ws.db(), bill, {QStringLiteral("G1"), QStringLiteral("可乐"), 0, 0, 3, 5});
    RowDataset lines(ws.db(), QStringLiteral("CK_GoodsChangeDetail"), QStringLiteral("OpLsh"));
    lines.open(QStringLiteral("SELECT * FROM CK_GoodsChangeDetail WHERE OpLsh = ?"), {key});
    // This unposted edit exists only in the open dataset, not yet in the table.
    lines.setValue(QStringLiteral("RealNumber"), QVariant::fromValue(m(4)));
    RowDataset head(ws.db(), QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    head.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {bill});
    // A total of 20 (4 × 5) rather than 15 shows the pending detail edit is posted before the
    // lines are summed. The lines dataset must be back in Browse afterwards.
    QCOMPARE(sumBillTotals(ws.db(), head, &lines), m(20));
    QCOMPARE(lines.state(), Dataset::State::Browse);
}

void TestDoubleTable::stockCheck()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    const QString bill = QStringLiteral("01DB2403050001");
    header(db, bill, QStringLiteral("DB"));
    // Needs per line: G1 10, G2 3, G3 2, G4 3, all taken from warehouse CK01.
    line(db, bill, {QStringLiteral("G1"), QStringLiteral("可乐"), 0, 0, 10, 3});
    line(db, bill, {QStringLiteral("G2"), QStringLiteral("雪碧"), 0, 0, 3, 3});
    line(db, bill, {QStringLiteral("G3"), QStringLiteral("矿泉水"), 0, 0, 2, 1});
    line(db, bill, {QStringLiteral("G4"), QStringLiteral("毛巾"), 0, 0, 3, 1});
    stock(db, QStringLiteral("G1"), QStringLiteral("CK01"), 4);
    stock(db, QStringLiteral("G2"), QStringLiteral("CK01"), 5);
    stock(db, QStringLiteral("G3"), QStringLiteral("CK02"), 100); // another warehouse's stock does not count
    stock(db, QStringLiteral("G4"), QStringLiteral("CK01"), 2.5);

    TFrmPub_UntDoubleTable form(*ws.ctx);
    // Against CK01, G1 has 4 < 10, G2 has 5 ≥ 3, G3 has no row so counts as 0, and G4 has 2.5 < 3.
    // The check fails with a single prompt listing the three short lines in line order; the enough
    // line G2 is left out.
    QVERIFY(!form.CheckBillStock(QStringLiteral("CK01"), bill));
    QCOMPARE(ws.prompter.shown.size(), 1);
    QCOMPARE(ws.prompter.last(), QStringLiteral("可乐的实际库存数为:4\n矿泉水的实际库存数为:0\n毛巾的实际库存数为:2.5\n"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));

    // Enough everywhere: true and no message.
    ws.prompter.clear();
    db.exec(QStringLiteral("UPDATE CK_GoodsStockByWarehouse SET RealNumber = 10 WHERE WarehouseID = 'CK01'"));
    // G3 now has exactly the 2 it needs, so equal stock counts as enough.
    stock(db, QStringLiteral("G3"), QStringLiteral("CK01"), 2);
    QVERIFY(form.CheckBillStock(QStringLiteral("CK01"), bill));
    QVERIFY(ws.prompter.shown.isEmpty());
    // Another bill's lines are not looked at.
    QVERIFY(form.CheckBillStock(QStringLiteral("CK01"), QStringLiteral("01DB2403050099")));
}

void TestDoubleTable::detailHotel()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    // Two bills, so the test can show that the update is limited to one BillID.
    header(db, QStringLiteral("B1"), QStringLiteral("CG"));
    header(db, QStringLiteral("B2"), QStringLiteral("CG"));
    line(db, QStringLiteral("B1"), {QStringLiteral("G1"), QStringLiteral("可乐")});
    line(db, QStringLiteral("B1"), {QStringLiteral("G2"), QStringLiteral("雪碧")});
    line(db, QStringLiteral("B2"), {QStringLiteral("G1"), QStringLiteral("可乐")});
    TFrmPub_UntDoubleTable form(*ws.ctx);
    // Both B1 lines get the new hotel and have their transfer and backup flags reset to 'n'. B2's
    // line keeps the fixture values.
    form.SetBillDetailHotel(QStringLiteral("B1"), QStringLiteral("0101"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = 'B1' AND HotelID = '0101' "
                                      "AND isTransfer = 'n' AND isBackup = 'n'")).toInt(),
             2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = 'B2' AND HotelID = 'XX' "
                                      "AND isTransfer = 'y' AND isBackup = 'y'")).toInt(),
             1);
}

void TestDoubleTable::windowLook()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    {
        // An operator without a window style gets the plain window.
        TFrmPub_UntDoubleTable form(*ws.ctx);
        QVERIFY(!form.skinned());
        QCOMPARE(form.btnDel->text(), QStringLiteral("删除"));
        QCOMPARE(form.BtnSave->text(), QStringLiteral("保存"));
        QCOMPARE(form.BtnExit->text(), QStringLiteral("退出"));
        // A second page is made current before showing, so the check below can see the show step
        // switch pages.
        auto *second = new QWidget;
        form.PageControl1->addTab(second, QStringLiteral("明细"));
        form.PageControl1->setCurrentWidget(second);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1); // showing opens the first page
        form.hide();
    }
    // With a style the skin is on; exit closes and frees the window.
    QDir(t.dir()).mkpath(QStringLiteral("SkinEngine"));
    QFile skin(SkinFilePath(QStringLiteral("blue.qss")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("QDialog { background: #eaf1fb; }");
    skin.close();
    QSqlRecord op = ws.ctx->session.row();
    // The operator's window style is set in the session row before the form is built. The skin is
    // chosen at construction, so setting the style afterwards would not affect this form.
    op.setValue(QStringLiteral("PopWinStyle"), QStringLiteral("blue.qss"));
    ws.ctx->session.setRow(op);
    // Heap-allocated, because exit is expected to free the window itself; a stack object would be
    // deleted twice.
    auto *form = new TFrmPub_UntDoubleTable(*ws.ctx);
    QVERIFY(form->skinned());
    // The QPointer turns null once the form is deleted. QTRY_VERIFY keeps polling because the
    // deletion can happen after the click returns.
    QPointer<TFrmPub_UntDoubleTable> guard(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(form->BtnExit, Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(TestDoubleTable)
#include "tst_doubletable.moc"
