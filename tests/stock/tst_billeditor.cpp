// The editor of the house's stock bills, driven as its window drives it:
// one flow over the six kinds, each kind's checks and posting, the audit
// and the delete as two workstations meet them, and failures part-way.
#include "core/DataHelpers.h"
#include "core/Dataset.h"
#include "stock/StockBillEditor.h"
#include "tests/stock/StockFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

using Field = StockBillKind::Field;

const StockBillKind &kindOf(const QString &code)
{
    return *StockBillKind::find(code);
}

struct BillDesk : StockDesk
{
    StockBillEditor editor(const QString &code) { return StockBillEditor(db(), ws.ctx->session, ws.clock, kindOf(code)); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    void stop(const QString &goods) { db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y' WHERE GoodsID = ?"), {goods}); }
    void cost(const QString &goods, const QString &chengBen)
    {
        db().exec(QStringLiteral("UPDATE CK_Goods SET ChengBen = ? WHERE GoodsID = ?"), {num(chengBen).toVariant(), goods});
    }
    // Fills what the kind's save checks ask for.
    void fillHeader(StockBillEditor &e)
    {
        for (const StockBillKind::HeaderField &f : e.kind().headerFields) {
            switch (f.field) {
            case Field::Warehouse:
            case Field::ReturnWarehouse:
                if (e.kind().loadsWarehouseStock)
                    e.chooseCountWarehouse(QStringLiteral("01"), s.barWarehouse, QStringLiteral("吧台仓"));
                else
                    e.chooseWarehouse(f.field, s.mainWarehouse, QStringLiteral("总仓"));
                break;
            case Field::InWarehouse:
                e.chooseWarehouse(f.field, s.barWarehouse, QStringLiteral("吧台仓"));
                break;
            case Field::Department:
                e.chooseDepartment(QStringLiteral("001"), QStringLiteral("水疗部"));
                break;
            case Field::Person:
                e.choosePerson(QStringLiteral("张三"));
                break;
            case Field::Supplier:
                // A supplier, and the cash account a purchase pays from or a return is refunded to.
                addSupplierAndAccount(db());
                e.chooseSupplier(QStringLiteral("P001"), QStringLiteral("鲜达酒水"));
                e.setCheckOutType(QStringLiteral("现金"));
                e.chooseAccount(QStringLiteral("A01"), QStringLiteral("前台现金"));
                break;
            }
        }
    }
    QString header(const QString &billId, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM CK_GoodsChange WHERE BillID = ?").arg(column), {billId}).toString();
    }
    QString lines(const QString &billId)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT GoodsID, RealNumber, Price, SumMoney FROM CK_GoodsChangeDetail "
                                                            "WHERE BillID = ? ORDER BY ShowOrder"),
                                             {billId}))
            out << QStringLiteral("%1 %2x%3=%4").arg(r.value(0).toString(), shown(r.value(1)), shown(r.value(2)), shown(r.value(3)));
        return out.join(QStringLiteral("; "));
    }
};

} // namespace

class TestBillEditor : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void commonFlow_data();
    void commonFlow();
    void checksInOrder_data();
    void checksInOrder();
    void transferStockCheck();
    void requisitionStockCheck();
    void stockTaking();
    void lossAndReturn();
    void priceAdjustment();
    void removeLineAndTotals();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void twoWorkstationsAudit();
    void deleteAgainstAudit();
    void linesFromTwoWorkstations();
    void numbersTyped();
};

void TestBillEditor::commonFlow_data()
{
    QTest::addColumn<QString>("kind");
    for (const StockBillKind &k : StockBillKind::all())
        QTest::newRow(qPrintable(k.code)) << k.code;
}

// Opening, new bills, the quick entry, adding and the audit, for every kind.
void TestBillEditor::commonFlow()
{
    QFETCH(QString, kind);
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("50"), QStringLiteral("3"));
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 10)"),
                {d.s.beer, d.s.barWarehouse});
    d.stop(d.s.oil);

    // No unaudited bill: a new one, its number taken at once.
    StockBillEditor e = d.editor(kind);
    e.open({});
    const QString first = QStringLiteral("01") + kind + QStringLiteral("2403050001");
    QCOMPARE(e.header().BillID, first);
    QCOMPARE(e.headerState(), StockBillEditor::HeaderState::Insert);
    QCOMPARE(e.header().BillMemo, kindOf(kind).billMemo);
    QCOMPARE(e.header().isProduce, kindOf(kind).newIsProduce);
    QCOMPARE(d.count(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh WHERE LshCode = ?"), {QStringLiteral("01") + kind}), 1);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange")), 0);

    // The quick entry: a stopped goods is never offered; "精" finds nothing.
    QVERIFY(e.quickSearch(QStringLiteral("精油")).isEmpty());
    QCOMPARE(e.quickSearch(QStringLiteral("G00")).size(), 2);
    const auto one = e.quickSearch(QStringLiteral("啤"));
    QCOMPARE(one.size(), 1);
    d.fillHeader(e);
    // The count loaded the bar's beer: its code finds that line.
    QCOMPARE(e.AddGoodsLine(one.first().GoodsID),
             kind == QLatin1String("PD") ? StockBillEditor::AddOutcome::Listed : StockBillEditor::AddOutcome::Added);
    QCOMPARE(e.AddGoodsLine(QStringLiteral("NOPE")), StockBillEditor::AddOutcome::NotFound);
    QCOMPARE(e.headerState(), StockBillEditor::HeaderState::Browse);
    QCOMPARE(e.lines().size(), 1);
    QCOMPARE(d.header(first, QStringLiteral("isAudit")), QStringLiteral("n"));

    // A second bill, and the list reopened on either of them.
    e.newBill();
    const QString second = e.header().BillID;
    QCOMPARE(second, QStringLiteral("01") + kind + QStringLiteral("2403050002"));
    e.sumTotals();
    StockBillEditor again = d.editor(kind);
    again.open(second);
    QCOMPARE(again.header().BillID, second);
    QCOMPARE(again.bills().size(), 2);

    // The audit of the first; an opener naming it afterwards gets the first unaudited.
    StockBillEditor auditor = d.editor(kind);
    auditor.open(first);
    if (kindOf(kind).auditRight == 0) {
        // An order is closed by its import, never audited.
        QCOMPARE(auditor.audit(), StockBillEditor::AuditOutcome::Refused);
        QCOMPARE(d.header(first, QStringLiteral("isAudit")), QStringLiteral("n"));
        return;
    }
    QCOMPARE(auditor.audit(), StockBillEditor::AuditOutcome::Done);
    QVERIFY(auditor.header().audited());
    QCOMPARE(d.header(first, QStringLiteral("isAudit")), QStringLiteral("y"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ? AND HotelID = '01'"), {first}),
             int(auditor.lines().size()));
    // The audited bill stays in the list loaded at opening and the arrows reach it.
    QVERIFY(auditor.next());
    QVERIFY(auditor.prior());
    QVERIFY(auditor.header().audited());
    StockBillEditor later = d.editor(kind);
    later.open(first);
    QCOMPARE(later.header().BillID, second);
    QCOMPARE(later.bills().size(), 1);
}

void TestBillEditor::checksInOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("saveMessages"); // as each field is filled in turn
    QTest::addColumn<QStringList>("addMessages");
    QTest::newRow("DB") << QStringLiteral("DB") << QStringList{QStringLiteral("请选择调出仓!"), QStringLiteral("请选择调入仓!")}
                        << QStringList{QStringLiteral("请先选择调出仓!"), QStringLiteral("请先选择调入仓!")};
    QTest::newRow("PD") << QStringLiteral("PD") << QStringList{QStringLiteral("请选择盘点仓!")}
                        << QStringList{QStringLiteral("请先选择盘点仓!")};
    QTest::newRow("BS") << QStringLiteral("BS") << QStringList{QStringLiteral("请选择报损部门!"), QStringLiteral("请选择报损人!")}
                        << QStringList{};
    QTest::newRow("NL") << QStringLiteral("NL")
                        << QStringList{QStringLiteral("请选择领料仓!"), QStringLiteral("请选择领料部门!"), QStringLiteral("请选择领料人!")}
                        << QStringList{QStringLiteral("请先选择领料仓!")};
    QTest::newRow("TL") << QStringLiteral("TL")
                        << QStringList{QStringLiteral("请选择退料仓!"), QStringLiteral("请选择退料部门!"), QStringLiteral("请选择退料人!")}
                        << QStringList{QStringLiteral("请先选择退料仓!")};
    QTest::newRow("TJ") << QStringLiteral("TJ") << QStringList{} << QStringList{};
}

// Each kind's header checks, in order, as the fields are chosen one by one.
void TestBillEditor::checksInOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, saveMessages);
    QFETCH(QStringList, addMessages);
    BillDesk d;
    StockBillEditor e = d.editor(kind);
    e.open({});
    QStringList saves, adds;
    const auto fields = e.kind().headerFields;
    for (int i = 0; i <= fields.size(); ++i) {
        if (!e.saveCheck().isEmpty())
            saves << e.saveCheck();
        if (!e.addGoodsCheck().isEmpty() && !adds.contains(e.addGoodsCheck()))
            adds << e.addGoodsCheck();
        if (i == fields.size())
            break;
        const auto f = fields.at(i);
        if (f.field == Field::InWarehouse)
            e.chooseWarehouse(f.field, d.s.barWarehouse, QStringLiteral("吧台仓"));
        else if (f.field == Field::Department)
            e.chooseDepartment(QStringLiteral("001"), QStringLiteral("水疗部"));
        else if (f.field == Field::Person)
            e.choosePerson(QStringLiteral("张三"));
        else if (e.kind().loadsWarehouseStock)
            e.chooseCountWarehouse(QStringLiteral("01"), d.s.mainWarehouse, QStringLiteral("总仓"));
        else
            e.chooseWarehouse(f.field, d.s.mainWarehouse, QStringLiteral("总仓"));
    }
    QCOMPARE(saves, saveMessages);
    QCOMPARE(adds, addMessages);
    QVERIFY(e.saveCheck().isEmpty());
}

// The transfer: names decide sameness; the source stock is checked line by
// line; equal passes. By the standing decision a goods without a stock row
// in the source counts as stock 0 and is refused.
void TestBillEditor::transferStockCheck()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.db().exec(QStringLiteral("UPDATE sys_system SET CkDbTaxRate = 0.1"));
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("24"), QStringLiteral("3"));
    StockBillEditor e = d.editor(QStringLiteral("DB"));
    e.open({});
    e.chooseWarehouse(Field::Warehouse, d.s.mainWarehouse, QStringLiteral("总仓"));
    e.chooseWarehouse(Field::InWarehouse, QStringLiteral("009"), QStringLiteral("总仓"));
    QCOMPARE(e.saveCheck(), QStringLiteral("调出仓和调入仓不能相同!"));
    e.chooseWarehouse(Field::InWarehouse, d.s.barWarehouse, QStringLiteral("吧台仓"));
    QVERIFY(e.saveCheck().isEmpty());
    QCOMPARE(e.AddGoodsLine(d.s.beer), StockBillEditor::AddOutcome::Added);
    // Line without tax, the header's total with it.
    QCOMPARE(e.lines().first().TaxRate, num(QStringLiteral("0.1")));
    QCOMPARE(e.lines().first().SumMoney, num(QStringLiteral("3")));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("3.3")));
    e.setLineQuantity(0, num(QStringLiteral("24")));
    e.save();
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G001 24x3=72"));
    QCOMPARE(e.stockShortage(), QString()); // equal passes
    e.setLineQuantity(0, num(QStringLiteral("25")));
    e.save();
    QCOMPARE(e.stockShortage(), QStringLiteral("啤酒的实际库存数为:24\n"));
    e.setLineQuantity(0, num(QStringLiteral("2")));
    QCOMPARE(e.AddGoodsLine(d.s.towel), StockBillEditor::AddOutcome::Added);
    QCOMPARE(e.stockShortage(), QStringLiteral("毛巾的实际库存数为:0\n")); // no row in the source: stock 0
    QVERIFY(e.removeLine(1));
    QCOMPARE(e.stockShortage(), QString());
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=22 002=2"));
    QCOMPARE(d.goods(d.s.beer).section(' ', 0, 0), QStringLiteral("real=24"));
}

// The requisition: the stock of the moment, equal passes, one more refused.
void TestBillEditor::requisitionStockCheck()
{
    BillDesk d;
    d.stock(d.s.towel, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("2"));
    StockBillEditor e = d.editor(QStringLiteral("NL"));
    e.open({});
    d.fillHeader(e);
    e.AddGoodsLine(d.s.towel);
    e.setLineQuantity(0, num(QStringLiteral("11")));
    e.save();
    QCOMPARE(e.stockShortage(), QStringLiteral("毛巾的实际库存数为:10\n"));
    e.setLineQuantity(0, num(QStringLiteral("10")));
    e.save();
    QCOMPARE(e.stockShortage(), QString());
    QCOMPARE(d.header(e.header().BillID, QStringLiteral("isProduce")), QStringLiteral("HRBM"));
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.warehouses(d.s.towel), QStringLiteral("001=0"));
    QVERIFY(d.log(d.s.towel).contains(QStringLiteral("001 NL 2024-03-05 n in=0/0 out=10/0")));
}

// The count: book stock loaded by code with stopped goods, the difference
// rule, the same warehouse keeps the counts, another replaces them.
void TestBillEditor::stockTaking()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.cost(d.s.oil, QStringLiteral("40"));
    d.stock(d.s.beer, d.s.barWarehouse, QStringLiteral("5"), QStringLiteral("3"));
    d.stock(d.s.oil, d.s.barWarehouse, QStringLiteral("2"), QStringLiteral("40"));
    d.stock(d.s.towel, d.s.mainWarehouse, QStringLiteral("7"), QStringLiteral("1"));
    d.stop(d.s.oil);
    StockBillEditor e = d.editor(QStringLiteral("PD"));
    e.open({});
    QVERIFY(e.chooseCountWarehouse(QStringLiteral("01"), d.s.barWarehouse, QStringLiteral("吧台仓")));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G001 0x3=0; G003 0x40=0"));
    QCOMPARE(e.lines().first().LinkNumber, num(QStringLiteral("5")));
    QCOMPARE(e.lines().first().BillMemo, QStringLiteral("仓库盘点"));
    e.setLineQuantity(0, Money()); // counted 0 on book 5
    // The edited line shows its difference and amount before it is stored.
    QCOMPARE(e.lines().first().RealNumber, num(QStringLiteral("-5")));
    QCOMPARE(e.lines().first().SumMoney, num(QStringLiteral("-15")));
    e.sumTotals();
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G001 -5x3=-15; G003 0x40=0"));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("-15")));
    QVERIFY(!e.chooseCountWarehouse(QStringLiteral("01"), d.s.barWarehouse, QStringLiteral("吧台仓")));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G001 -5x3=-15; G003 0x40=0"));
    QVERIFY(e.chooseCountWarehouse(QStringLiteral("01"), d.s.mainWarehouse, QStringLiteral("总仓")));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 0x0=0"));
    QCOMPARE(e.header().SumMoney, Money());
    // A goods on the bill is found, not counted twice.
    QCOMPARE(e.AddGoodsLine(d.s.towel), StockBillEditor::AddOutcome::Listed);
    QCOMPARE(e.listedRow(), 0);
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 0x0=0"));
    // A goods the warehouse does not hold: book 0, count 1.
    QCOMPARE(e.AddGoodsLine(d.s.beer), StockBillEditor::AddOutcome::Added);
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 0x0=0; G001 1x3=3"));
    QVERIFY(e.removeLine(1));
    // One that came into the warehouse after the count was loaded: book
    // its stock now, counted as booked until typed.
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("4"), QStringLiteral("3"));
    QCOMPARE(e.AddGoodsLine(d.s.beer), StockBillEditor::AddOutcome::Added);
    QCOMPARE(e.lines().last().LinkNumber, num(QStringLiteral("4")));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 0x0=0; G001 0x3=0"));
    QVERIFY(e.removeLine(1));
    // All counts equal: zero rows on the PD log, totals recomputed.
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.warehouses(d.s.towel), QStringLiteral("001=7"));
    QCOMPARE(d.log(d.s.towel), QStringLiteral("001 PD 2024-03-05 n in=0/0 out=0/0 real=0/0"));
}

// The loss before a warehouse keeps CPBM and drives the stock negative;
// the person by name; a return of a goods never held creates its row.
void TestBillEditor::lossAndReturn()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    StockBillEditor loss = d.editor(QStringLiteral("BS"));
    loss.open({});
    loss.AddGoodsLine(d.s.beer);
    QCOMPARE(d.header(loss.header().BillID, QStringLiteral("isProduce")), QStringLiteral("CPBM"));
    loss.chooseWarehouse(Field::Warehouse, d.s.barWarehouse, QStringLiteral("吧台仓"));
    loss.choosePerson(QStringLiteral("李四"));
    loss.save();
    QCOMPARE(d.header(loss.header().BillID, QStringLiteral("isProduce")), QStringLiteral("CKBM"));
    QCOMPARE(d.header(loss.header().BillID, QStringLiteral("LinkOperator")), QStringLiteral("李四"));
    QCOMPARE(loss.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("002=-1"));

    StockBillEditor ret = d.editor(QStringLiteral("TL"));
    ret.open({});
    d.fillHeader(ret);
    ret.AddGoodsLine(d.s.towel);
    ret.setLineQuantity(0, num(QStringLiteral("4")));
    ret.save();
    QCOMPARE(d.header(ret.header().BillID, QStringLiteral("InWarehouseID")), d.s.mainWarehouse);
    QCOMPARE(d.header(ret.header().BillID, QStringLiteral("WarehouseID")), d.s.mainWarehouse);
    QCOMPARE(ret.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.warehouses(d.s.towel), QStringLiteral("001=4"));
}

// The adjustment: the later of two lines wins, zero and negative stock,
// ChengBen kept with the setting "n", the stock of the audit's moment valued.
void TestBillEditor::priceAdjustment()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("2"));
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("3"));
    d.stock(d.s.towel, d.s.mainWarehouse, QStringLiteral("-2"), QStringLiteral("1"));
    StockBillEditor e = d.editor(QStringLiteral("TJ"));
    e.open({});
    e.AddGoodsLine(d.s.beer);
    e.AddGoodsLine(d.s.beer);
    e.AddGoodsLine(d.s.towel);
    e.AddGoodsLine(d.s.oil); // stock 0
    QCOMPARE(e.lines().first().RealNumber, num(QStringLiteral("10")));
    QCOMPARE(e.lines().first().AgioRate, num(QStringLiteral("3")));
    e.setLinePrice(0, num(QStringLiteral("4")));
    e.setLinePrice(1, num(QStringLiteral("5")));
    e.setLinePrice(2, num(QStringLiteral("2")));
    e.setLinePrice(3, num(QStringLiteral("9")));
    e.save();
    // (4-3)x10 + (5-3)x10 + (2-1)x-2 + (9-0)x0
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("28")));
    QCOMPARE(d.header(e.header().BillID, QStringLiteral("SumMoneyStr")).isEmpty(), false);
    // Stock sold between the line and the audit is valued at the new price.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 8 WHERE GoodsID = ?"), {d.s.beer});
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=8 avg=5 buy=0 lower=0 high=0 cost=2 value=40"));
    QCOMPARE(d.goods(d.s.towel), QStringLiteral("real=-2 avg=2 buy=0 lower=0 high=0 cost=0 value=-4"));
    QCOMPARE(d.goods(d.s.oil), QStringLiteral("real=0 avg=9 buy=0 lower=0 high=0 cost=0 value=0"));
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=10"));
    QCOMPARE(d.log(d.s.beer), QString());
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("28")));

    d.db().exec(QStringLiteral("UPDATE sys_system SET IsAvgPriceWriteToChengBen = 'y'"));
    StockBillEditor next = d.editor(QStringLiteral("TJ"));
    next.open({});
    next.AddGoodsLine(d.s.towel);
    next.setLinePrice(0, num(QStringLiteral("1.5")));
    next.save();
    QCOMPARE(next.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.goods(d.s.towel), QStringLiteral("real=-2 avg=1.5 buy=0 lower=0 high=0 cost=1.5 value=-3"));

    // A goods deleted since its line was made refuses the whole audit:
    // no line is skipped, nothing is adjusted, the bill stays open.
    StockBillEditor gone = d.editor(QStringLiteral("TJ"));
    gone.open({});
    gone.AddGoodsLine(d.s.beer);
    gone.AddGoodsLine(d.s.oil);
    gone.setLinePrice(0, num(QStringLiteral("7")));
    gone.save();
    d.db().exec(QStringLiteral("DELETE FROM CK_Goods WHERE GoodsID = ?"), {d.s.oil});
    QCOMPARE(gone.audit(), StockBillEditor::AuditOutcome::Refused);
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=8 avg=5 buy=0 lower=0 high=0 cost=2 value=40"));
    QCOMPARE(d.header(gone.header().BillID, QStringLiteral("isAudit")), QStringLiteral("n"));
    QVERIFY(!gone.header().audited());
}

// F2 takes the line's amount off the header as stored and deletes the line;
// on no line it does nothing.
void TestBillEditor::removeLineAndTotals()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.cost(d.s.towel, QStringLiteral("2"));
    StockBillEditor e = d.editor(QStringLiteral("BS"));
    e.open({});
    QVERIFY(!e.removeLine(0));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange")), 0);
    e.AddGoodsLine(d.s.beer);
    e.AddGoodsLine(d.s.towel);
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("5")));
    QCOMPARE(shown(d.header(e.header().BillID, QStringLiteral("GoodsMoney"))), QStringLiteral("5"));
    QVERIFY(e.removeLine(0));
    QCOMPARE(shown(d.header(e.header().BillID, QStringLiteral("SumMoney"))), QStringLiteral("2"));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 1x2=2"));

    // A line with a typed change not yet stored: its stored amount comes
    // off, and the total stays through the save and the audit.
    e.AddGoodsLine(d.s.beer);
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("5")));
    e.setLineQuantity(1, num(QStringLiteral("10")));
    QCOMPARE(e.lines().at(1).SumMoney, num(QStringLiteral("30")));
    QVERIFY(e.removeLine(1));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("2")));
    QCOMPARE(shown(d.header(e.header().BillID, QStringLiteral("SumMoney"))), QStringLiteral("2"));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("G002 1x2=2"));
    d.fillHeader(e);
    e.save();
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(shown(d.header(e.header().BillID, QStringLiteral("SumMoney"))), QStringLiteral("2"));
}

void TestBillEditor::failureLeavesEverything_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("table");
    const QStringList ledgerTables{QStringLiteral("CK_GoodsStockByWarehouse"), QStringLiteral("CK_GoodsChangeLog"),
                                   QStringLiteral("CK_Goods"), QStringLiteral("CK_GoodsChangeDetail")};
    for (const QString &kind : {QStringLiteral("DB"), QStringLiteral("PD"), QStringLiteral("BS"), QStringLiteral("NL"), QStringLiteral("TL")})
        for (const QString &table : ledgerTables)
            if (kind != QLatin1String("DB") || table != QLatin1String("CK_Goods")) // a transfer leaves the goods rows alone
                QTest::newRow(qPrintable(kind + QStringLiteral(" audit ") + table)) << kind << QStringLiteral("audit") << table;
    for (const QString &table : {QStringLiteral("CK_Goods"), QStringLiteral("CK_GoodsChangeDetail")})
        QTest::newRow(qPrintable(QStringLiteral("TJ audit ") + table)) << QStringLiteral("TJ") << QStringLiteral("audit") << table;
    for (const QString &table : {QStringLiteral("CK_GoodsChange"), QStringLiteral("CK_GoodsChangeDetail")})
        QTest::newRow(qPrintable(QStringLiteral("PD warehouse ") + table)) << QStringLiteral("PD") << QStringLiteral("warehouse") << table;
    // The line goes first, then the header's total: a failure there brings the line back.
    QTest::newRow("BS remove CK_GoodsChange") << QStringLiteral("BS") << QStringLiteral("remove") << QStringLiteral("CK_GoodsChange");
}

// A failure at any write of an audit, of the count's warehouse change and
// of F2 leaves every stock and bill row as it was.
void TestBillEditor::failureLeavesEverything()
{
    QFETCH(QString, kind);
    QFETCH(QString, step);
    QFETCH(QString, table);
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("30"), QStringLiteral("3"));
    d.stock(d.s.towel, d.s.barWarehouse, QStringLiteral("4"), QStringLiteral("1"));
    StockBillEditor e = d.editor(kind);
    e.open({});
    d.fillHeader(e);
    e.AddGoodsLine(d.s.beer);
    e.save();
    const QString before = d.snapshot();
    const int linesBefore = int(e.lines().size());
    failWritesOf(d.db(), table);
    if (step == QLatin1String("audit")) {
        QVERIFY_THROWS_EXCEPTION(DbError, e.audit());
    } else if (step == QLatin1String("warehouse")) {
        QVERIFY_THROWS_EXCEPTION(DbError, e.chooseCountWarehouse(QStringLiteral("01"), d.s.mainWarehouse, QStringLiteral("总仓")));
        QCOMPARE(e.header().WarehouseID, d.s.barWarehouse);
    } else {
        QVERIFY_THROWS_EXCEPTION(DbError, e.removeLine(0));
    }
    healWritesOf(d.db(), table);
    QVERIFY(!d.db().inTransaction());
    QCOMPARE(d.snapshot(), before);
    QCOMPARE(int(e.lines().size()), linesBefore);
    QVERIFY(!e.header().audited());
}

// One bill audited from two workstations: posted once; the loser learns it
// and shows the bill finished.
void TestBillEditor::twoWorkstationsAudit()
{
    BillDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("30"), QStringLiteral("3"));
    Workstation other(d.t);
    other.loginAs(QStringLiteral("001"));
    StockBillEditor a = d.editor(QStringLiteral("DB"));
    a.open({});
    d.fillHeader(a);
    a.AddGoodsLine(d.s.beer);
    a.save();
    StockBillEditor b(other.db(), other.ctx->session, other.clock, kindOf(QStringLiteral("DB")));
    b.open({});
    QCOMPARE(b.header().BillID, a.header().BillID);
    QCOMPARE(a.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(b.audit(), StockBillEditor::AuditOutcome::Lost);
    QVERIFY(b.header().audited());
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=29 002=1"));
    // Edits of the loser on the audited bill write nothing.
    QVERIFY_THROWS_EXCEPTION(BillGone, b.AddGoodsLine(d.s.towel));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail")), 1);
}

// One workstation deletes while the other audits: either the bill is
// posted and kept, or deleted with nothing posted.
void TestBillEditor::deleteAgainstAudit()
{
    BillDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("30"), QStringLiteral("3"));
    Workstation other(d.t);
    other.loginAs(QStringLiteral("001"));
    StockBillEditor a = d.editor(QStringLiteral("BS"));
    a.open({});
    d.fillHeader(a);
    a.AddGoodsLine(d.s.beer);
    a.save();
    StockBillEditor b(other.db(), other.ctx->session, other.clock, kindOf(QStringLiteral("BS")));
    b.open({});
    // Audit first: the delete finds it audited.
    QCOMPARE(a.audit(), StockBillEditor::AuditOutcome::Done);
    QVERIFY(!b.deleteBill());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail")), 1);
    // Delete first: the audit finds nothing and posts nothing.
    StockBillEditor c = d.editor(QStringLiteral("BS"));
    c.open({});
    d.fillHeader(c);
    c.AddGoodsLine(d.s.beer);
    c.save();
    StockBillEditor e(other.db(), other.ctx->session, other.clock, kindOf(QStringLiteral("BS")));
    e.open({});
    const QString before = d.warehouses(d.s.beer);
    QVERIFY(e.deleteBill());
    QCOMPARE(c.audit(), StockBillEditor::AuditOutcome::Lost);
    QCOMPARE(d.warehouses(d.s.beer), before);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE BillID = ?"), {c.header().BillID}), 0);
    // Core's delete refuses the audited bill that its dataset still shows unaudited.
    RowDataset header(d.db(), QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    header.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {a.header().BillID});
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'n' WHERE BillID = ?"), {a.header().BillID});
    header.reload();
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ?"), {a.header().BillID});
    d.ws.prompter.answers = {true};
    QVERIFY(!DeleteStockBill(header, d.db(), d.ws.prompter));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("单据为执行状态，不能删除!"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ?"), {a.header().BillID}), 1);
}

// Lines added to one bill from two workstations are all kept, and the
// totals are those of the stored lines.
void TestBillEditor::linesFromTwoWorkstations()
{
    BillDesk d;
    d.cost(d.s.beer, QStringLiteral("3"));
    d.cost(d.s.towel, QStringLiteral("2"));
    Workstation other(d.t);
    other.loginAs(QStringLiteral("001"));
    StockBillEditor a = d.editor(QStringLiteral("NL"));
    a.open({});
    d.fillHeader(a);
    a.AddGoodsLine(d.s.beer);
    StockBillEditor b(other.db(), other.ctx->session, other.clock, kindOf(QStringLiteral("NL")));
    b.open({});
    b.AddGoodsLine(d.s.towel);
    a.AddGoodsLine(d.s.beer);
    QCOMPARE(d.lines(a.header().BillID), QStringLiteral("G001 1x3=3; G002 1x2=2; G001 1x3=3"));
    QCOMPARE(a.header().SumMoney, num(QStringLiteral("8")));
    QCOMPARE(shown(d.header(a.header().BillID, QStringLiteral("SumMoney"))), QStringLiteral("8"));
    a.ReloadBillLines();
    QCOMPARE(a.lines().size(), 3);
}

void TestBillEditor::numbersTyped()
{
    QCOMPARE(parseBillNumber(QStringLiteral("12.5")), std::optional<Money>(num(QStringLiteral("12.5"))));
    QCOMPARE(parseBillNumber(QStringLiteral(" 0.0001 ")), std::optional<Money>(num(QStringLiteral("0.0001"))));
    QCOMPARE(parseBillNumber(QStringLiteral("-3")), std::optional<Money>(num(QStringLiteral("-3"))));
    for (const QString &bad : {QStringLiteral("1.00001"), QStringLiteral("12a"), QStringLiteral("a"), QStringLiteral(""),
                               QStringLiteral("1e3"), QStringLiteral("1,5")})
        QVERIFY2(!parseBillNumber(bad), qPrintable(bad));
}

QTEST_MAIN(TestBillEditor)
#include "tst_billeditor.moc"
