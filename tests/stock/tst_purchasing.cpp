// Purchases and returns as the bill editor posts them: the stock, the
// account with its journal row and record, the supplier's balances and the
// bill's flags move together in the audit's transaction, or not at all.
#include "stock/FinanceBook.h"
#include "stock/PriceReports.h"
#include "stock/StockBillEditor.h"
#include "tests/stock/StockFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// The current row's text of a data column.
QString fetched(const char *column)
{
    return *static_cast<QString *>(QTest::qData(column, qMetaTypeId<QString>()));
}

const QString kSupplier = QStringLiteral("P001");
const QString kOtherSupplier = QStringLiteral("P002");
const QString kAccount = QStringLiteral("A01");

// The stock set with a supplier owed 100, a second supplier and a cash
// account holding 500; the beer bought by the 箱 of 6, last at 5 a 瓶.
struct PurchaseDesk : StockDesk
{
    PurchaseDesk()
    {
        db().exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName, NowMoney, BuyMoney, BuyTimes, YfkTxkMoney) "
                                 "VALUES (?, '鲜达酒水', 100, 0, 0, 0), (?, '洁美日化', 0, 0, 0, 0)"),
                  {kSupplier, kOtherSupplier});
        db().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney) VALUES (?, '前台现金', 500), "
                                 "('A02', '银行帐户', 0)"),
                  {kAccount});
        db().exec(QStringLiteral("UPDATE CK_Goods SET InToKcBL = 6, NowBuyPrice = 5 WHERE GoodsID = ?"), {s.beer});
    }
    StockBillEditor editor(const QString &code, Workstation *on = nullptr)
    {
        Workstation &w = on ? *on : ws;
        return StockBillEditor(w.db(), w.ctx->session, w.clock, *StockBillKind::find(code));
    }
    // A new bill of the kind with the supplier, the main warehouse and the
    // cash account chosen.
    void fill(StockBillEditor &e, const QString &supplier = kSupplier)
    {
        e.open({});
        if (e.headerState() != StockBillEditor::HeaderState::Insert)
            e.newBill();
        e.chooseSupplier(supplier, supplier == kSupplier ? QStringLiteral("鲜达酒水") : QStringLiteral("洁美日化"));
        e.chooseWarehouse(StockBillKind::Field::Warehouse, s.mainWarehouse, QStringLiteral("总仓"));
        e.setCheckOutType(QStringLiteral("现金"));
        e.chooseAccount(kAccount, QStringLiteral("前台现金"));
    }
    // A saved purchase of the beer: boxes at a price per box (the proposed
    // one when empty), paid in part.
    QString purchase(const QString &boxes, const QString &perBox, const QString &paid, Workstation *on = nullptr)
    {
        StockBillEditor e = editor(QStringLiteral("CG"), on);
        fill(e);
        e.AddGoodsLine(s.beer);
        e.setLineQuantity(0, num(boxes));
        if (!perBox.isEmpty())
            e.setLinePrice(0, num(perBox));
        e.setCheckOutMoney(num(paid));
        e.sumTotals();
        e.save();
        return e.header().BillID;
    }
    QString supplier(const QString &id = kSupplier)
    {
        const auto r = db().row(QStringLiteral("SELECT NowMoney, BuyMoney, BuyTimes, YfkTxkMoney FROM CK_Provider WHERE ProviderID = ?"),
                                {id});
        return QStringLiteral("now=%1 buy=%2 times=%3 credit=%4")
            .arg(shown(r->value(0)), shown(r->value(1)), r->value(2).toString(), shown(r->value(3)));
    }
    QString account() { return shown(db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = ?"), {kAccount})); }
    // "RJZ2403050001 in=0 out=20 bal=480 CGFK 采购支出,单号:01CG2403050001", one per journal row.
    QString journal()
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT OpLsh, MoneyIn, MoneyOut, Balance, InOutTypeID, OpLog, LinkBillID "
                                                            "FROM CW_BookOfAccount ORDER BY OpLsh")))
            out << QStringLiteral("%1 in=%2 out=%3 bal=%4 %5 %6")
                       .arg(r.value(0).toString(), shown(r.value(1)), shown(r.value(2)), shown(r.value(3)), r.value(4).toString(),
                            r.value(5).toString());
        return out.join(QStringLiteral("; "));
    }
    // "SZ2403050001 CGFK 00060001 现款采购 out y 20 P001 鲜达酒水 A01 XianJin", one per record.
    QString records()
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT BillID, InOutTypeID, KeMuID, KeMuName, InOutMode, Status, SumMoney, "
                                                            "ClientID, ClientName, AccountID, CheckTypeID, HotelID "
                                                            "FROM CW_InOutRec ORDER BY BillID")))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString(), r.value(5).toString(), shown(r.value(6)), r.value(7).toString(),
                            r.value(8).toString())
                       .arg(r.value(9).toString() + QLatin1Char(' ') + r.value(10).toString());
        return out.join(QStringLiteral("; "));
    }
    QString flags(const QString &billId)
    {
        const auto r = db().row(QStringLiteral("SELECT isAudit, isCheckOut, isTransfer FROM CK_GoodsChange WHERE BillID = ?"), {billId});
        return r->value(0).toString() + r->value(1).toString() + r->value(2).toString();
    }
    // "12x5=60 (2x30 箱)" for each line of the bill.
    QString lines(const QString &billId)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT RealNumber, Price, SumMoney, InRealNumber, InPrice, InUnitID "
                                                            "FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                                             {billId}))
            out << QStringLiteral("%1x%2=%3 (%4x%5 %6)")
                       .arg(shown(r.value(0)), shown(r.value(1)), shown(r.value(2)), shown(r.value(3)), shown(r.value(4)),
                            r.value(5).toString());
        return out.join(QStringLiteral("; "));
    }
    // A saved order of the supplier: the beer and the towel.
    QString order(const QString &supplier, Workstation *on = nullptr)
    {
        StockBillEditor o = editor(QStringLiteral("CGDD"), on);
        fill(o, supplier);
        o.setLinkOperator(QStringLiteral("陈先生"));
        o.setBzAddress(QStringLiteral("后门仓库"));
        o.AddGoodsLine(s.beer);
        o.setLineQuantity(0, num(QStringLiteral("3")));
        o.AddGoodsLine(s.towel);
        o.save();
        return o.header().BillID;
    }
    // "G001 18x5=90 (3x30 箱) 采购管理 订单号:01CGDD2403050001 01CGDD2403050001", one per line.
    QString importedLines(const QString &billId)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT GoodsID, RealNumber, Price, SumMoney, InRealNumber, InPrice, InUnitID, "
                                                            "BillMemo, memo, LinkBillID, CreateDate FROM CK_GoodsChangeDetail "
                                                            "WHERE BillID = ? ORDER BY ShowOrder"),
                                             {billId}))
            out << QStringLiteral("%1 %2x%3=%4 (%5x%6 %7) %8 %9 %10")
                       .arg(r.value(0).toString(), shown(r.value(1)), shown(r.value(2)), shown(r.value(3)), shown(r.value(4)),
                            shown(r.value(5)), r.value(6).toString(), r.value(7).toString(), r.value(8).toString())
                       .arg(r.value(9).toString() + QLatin1Char(' ') + r.value(10).toString());
        return out.join(QStringLiteral("; "));
    }
    // Everything an audit may write, as text.
    QString everything()
    {
        QString text = snapshot();
        for (const QString &sql : {QStringLiteral("SELECT AccountID, YeMoney FROM CW_Account ORDER BY AccountID"),
                                   QStringLiteral("SELECT ProviderID, NowMoney, BuyMoney, BuyTimes, YfkTxkMoney FROM CK_Provider "
                                                  "ORDER BY ProviderID"),
                                   QStringLiteral("SELECT BillID, isCheckOut, isTransfer FROM CK_GoodsChange ORDER BY BillID"),
                                   QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount"),
                                   QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")})
            for (const QSqlRecord &r : db().rows(sql)) {
                for (int i = 0; i < r.count(); ++i)
                    text += r.value(i).toString() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        return text;
    }
    void priceList(const QString &billId, const QString &provider, const QString &from, const QString &to, const QString &price,
                   const QString &stopped = QStringLiteral("n"))
    {
        db().exec(QStringLiteral("INSERT INTO CK_ProviderPrice (BillID, ProviderID, StartDate, EndDate, isStop) VALUES (?, ?, ?, ?, ?)"),
                  {billId, provider, from, to, stopped});
        db().exec(QStringLiteral("INSERT INTO CK_ProviderPriceDetail (OpLsh, BillID, GoodsID, InUnitID, InPrice) VALUES (?, ?, ?, '瓶', ?)"),
                  {NewGuidKey(), billId, s.beer, num(price).toVariant()});
    }
};

} // namespace

class TestPurchasing : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void purchaseAudit_data();
    void purchaseAudit();
    void priceList_data();
    void priceList();
    void newBillsAndChecks();
    void typedDates_data();
    void typedDates();
    void payableAndDiscount();
    void returnAudit_data();
    void returnAudit();
    void deletedSupplier_data();
    void deletedSupplier();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void twoWorkstations();
    void cashBookShowsThem();
    void orders();
    void orderImport();
    void orderImportedOnce();
    void priceSearch_data();
    void priceSearch();
    void lastPrices();
    void defaultPriceByTheCase();
    void returnCheckTakesLinesTogether();
    void branchWarehouse();
    void totalFollowsTypedLine();
};

void TestPurchasing::purchaseAudit_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("perBox");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("flags");
    const QString line = QStringLiteral("12x5=60 (2x30 箱)");
    const QString stock = QStringLiteral("real=12 avg=5 buy=5");
    const QString payLog = QStringLiteral(" CGFK 采购支出,单号:01CG2403050001");
    auto pay = [](const QString &amount) {
        return QStringLiteral("SZ2403050001 CGFK 00060001 现款采购 out y %1 P001 鲜达酒水 A01 XianJin").arg(amount);
    };
    QTest::newRow("nothing paid") << "6" << "30" << "0" << line << stock << "500" << "" << ""
                                  << "now=160 buy=60 times=1 credit=0" << "yny";
    QTest::newRow("paid in part") << "6" << "30" << "20" << line << stock << "480"
                                  << QStringLiteral("RJZ2403050001 in=0 out=20 bal=480") + payLog << pay(QStringLiteral("20"))
                                  << "now=140 buy=60 times=1 credit=0" << "yny";
    QTest::newRow("paid in full") << "6" << "30" << "60" << line << stock << "440"
                                  << QStringLiteral("RJZ2403050001 in=0 out=60 bal=440") + payLog << pay(QStringLiteral("60"))
                                  << "now=100 buy=60 times=1 credit=0" << "yyy";
    QTest::newRow("paid more") << "6" << "30" << "80" << line << stock << "420"
                               << QStringLiteral("RJZ2403050001 in=0 out=80 bal=420") + payLog << pay(QStringLiteral("80"))
                               << "now=80 buy=60 times=1 credit=0" << "yny";
    QTest::newRow("nothing owed") << "6" << "0" << "0" << QStringLiteral("12x0=0 (2x0 箱)") << QStringLiteral("real=12 avg=0 buy=0")
                                  << "500" << "" << "" << "now=100 buy=0 times=1 credit=0" << "yyy";
    // Bought in a unit that converts to no stock: refused, nothing written.
    QTest::newRow("ratio 0") << "0" << "30" << "0" << QStringLiteral("0x0=60 (2x30 箱)") << QStringLiteral("real=0 avg=0 buy=5")
                             << "500" << "" << "" << "now=100 buy=0 times=0 credit=0" << "nnn";
}

// The purchase's audit: stock in at the stock unit's price, the part paid
// from the account with its journal row and record, the rest owed.
void TestPurchasing::purchaseAudit()
{
    QFETCH(QString, ratio);
    QFETCH(QString, perBox);
    QFETCH(QString, paid);
    PurchaseDesk d;
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET InToKcBL = ? WHERE GoodsID = ?"), {num(ratio).toVariant(), d.s.beer});
    const QString bill = d.purchase(QStringLiteral("2"), perBox, paid);
    QCOMPARE(d.lines(bill), fetched("line"));
    StockBillEditor e = d.editor(QStringLiteral("CG"));
    e.open(bill);
    const bool refused = ratio == QLatin1String("0");
    QCOMPARE(e.audit(), refused ? StockBillEditor::AuditOutcome::Refused : StockBillEditor::AuditOutcome::Done);
    if (refused)
        QCOMPARE(e.lastRefusal(), QStringLiteral("啤酒的换算比例为0"));
    QCOMPARE(d.goods(d.s.beer).section(QStringLiteral(" low"), 0, 0), fetched("stock"));
    QCOMPARE(d.account(), fetched("account"));
    QCOMPARE(d.journal(), fetched("journal"));
    QCOMPARE(d.records(), fetched("records"));
    QCOMPARE(d.supplier(), fetched("supplier"));
    QCOMPARE(d.flags(bill), fetched("flags"));
    QCOMPARE(e.header().isCheckOut, fetched("flags").mid(1, 1));
    // Audited once: a second press posts nothing more.
    QCOMPARE(e.audit(), refused ? StockBillEditor::AuditOutcome::Refused : StockBillEditor::AuditOutcome::Lost);
    QCOMPARE(d.supplier(), fetched("supplier"));
}

void TestPurchasing::priceList_data()
{
    QTest::addColumn<QString>("lists"); // id:supplier:from:to:price[:stopped], separated by spaces
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("inPrice");
    QTest::addColumn<QString>("fromList");
    const QString may = QStringLiteral("GYS1:P001:2024-05-01:2024-05-31:5");
    QTest::newRow("last day") << may << "2024-05-31" << "30" << "5";
    QTest::newRow("first day") << may << "2024-05-01" << "30" << "5";
    const QString other = QStringLiteral("GYS1:P001:2024-05-01:2024-05-31:5.5");
    QTest::newRow("day after") << other << "2024-06-01" << "30" << "";
    QTest::newRow("day before") << other << "2024-04-30" << "30" << "";
    QTest::newRow("stopped") << other + QStringLiteral(":y") << "2024-05-15" << "30" << "";
    QTest::newRow("another supplier's") << "GYS1:P002:2024-05-01:2024-05-31:5.5" << "2024-05-15" << "30" << "";
    QTest::newRow("listed") << other << "2024-05-15" << "33" << "5.5";
    QTest::newRow("two lists, the first number") << "GYS2:P001:2024-05-01:2024-05-31:4 " + may << "2024-05-15" << "30" << "5";
}

// The supplier's price valid on the bill's date, a price per stock unit,
// makes the line's price per purchase unit; else the last purchase price,
// also a price per stock unit: 5 a 瓶 proposes 30 for the 箱 of 6.
void TestPurchasing::priceList()
{
    QFETCH(QString, lists);
    QFETCH(QString, date);
    PurchaseDesk d;
    for (const QString &l : lists.split(QLatin1Char(' '))) {
        const QStringList p = l.split(QLatin1Char(':'));
        d.priceList(p[0], p[1], p[2], p[3], p[4], p.size() > 5 ? p[5] : QStringLiteral("n"));
    }
    GoodsForLine beer;
    beer.GoodsID = d.s.beer;
    beer.InToKcBL = num(QStringLiteral("6"));
    beer.NowBuyPrice = num(QStringLiteral("5"));
    const PurchasePrice p = purchasePrice(d.db(), beer, kSupplier, date);
    QCOMPARE(shown(p.InPrice.toVariant()), fetched("inPrice"));
    QCOMPARE(p.listPrice ? shown(p.listPrice->toVariant()) : QString(), fetched("fromList"));

    // The bill of that date: one 箱 at the converted price books six 瓶 at the list's price.
    d.ws.clock.set(QDateTime(QDate::fromString(date, Qt::ISODate), QTime(9, 0)));
    const QString bill = d.purchase(QStringLiteral("1"), QString(), QStringLiteral("0"));
    const QString price = p.listPrice ? shown(p.listPrice->toVariant()) : QStringLiteral("5");
    QCOMPARE(d.lines(bill), QStringLiteral("6x%1=%2 (1x%2 箱)").arg(price, fetched("inPrice")));
}

// New bills' defaults, and the settlement's checks before a save.
void TestPurchasing::newBillsAndChecks()
{
    PurchaseDesk d;
    StockBillEditor cg = d.editor(QStringLiteral("CG"));
    cg.open({});
    QCOMPARE(cg.header().BillMemo, QStringLiteral("采购单"));
    QCOMPARE(cg.header().InvoiceType, QStringLiteral("收据"));
    QCOMPARE(cg.header().LimitDate, QStringLiteral("2024-03-05"));
    QCOMPARE(cg.addGoodsCheck(), QStringLiteral("请先选择供应商!"));
    QCOMPARE(cg.quickEntryCheck(), QStringLiteral("请选择进货仓!"));
    QCOMPARE(cg.saveCheck(), QStringLiteral("请选择供应商!"));
    cg.chooseSupplier(kSupplier, QStringLiteral("鲜达酒水"));
    QCOMPARE(cg.addGoodsCheck(), QStringLiteral("请先选择进货仓!"));
    QCOMPARE(cg.saveCheck(), QStringLiteral("请选择进货仓!"));
    cg.chooseWarehouse(StockBillKind::Field::Warehouse, d.s.mainWarehouse, QStringLiteral("总仓"));
    QCOMPARE(cg.saveCheck(), QString()); // nothing paid: no type or account needed
    cg.setCheckOutMoney(num(QStringLiteral("10")));
    QCOMPARE(cg.saveCheck(), QStringLiteral("请选择付款方式!"));
    cg.setCheckOutType(QStringLiteral("现金"));
    QCOMPARE(cg.saveCheck(), QStringLiteral("请选择付款帐户!"));
    cg.chooseAccount(kAccount, QStringLiteral("前台现金"));
    QCOMPARE(cg.saveCheck(), QString());
    cg.setInvoiceType(QStringLiteral("增值税发票"));
    cg.setBzOperator(QStringLiteral("张三"));
    cg.save();
    StockBillEditor again = d.editor(QStringLiteral("CG"));
    again.open(cg.header().BillID);
    QCOMPARE(again.header().ProviderName, QStringLiteral("鲜达酒水"));
    QCOMPARE(again.header().CheckOutMoney, num(QStringLiteral("10")));
    QCOMPARE(again.header().CwAccountName, QStringLiteral("前台现金"));
    QCOMPARE(again.header().InvoiceType, QStringLiteral("增值税发票"));
    QCOMPARE(again.header().BzOperator, QStringLiteral("张三"));

    StockBillEditor ct = d.editor(QStringLiteral("CT"));
    ct.open({});
    QCOMPARE(ct.header().BillMemo, QStringLiteral("退货单"));
    QCOMPARE(ct.header().CwTuiKuanMode, kRefundCash);
    QVERIFY(ct.cashRefund());
    ct.chooseWarehouse(StockBillKind::Field::Warehouse, d.s.mainWarehouse, QStringLiteral("总仓"));
    QCOMPARE(ct.addGoodsCheck(), QStringLiteral("请先选择供应商!"));
    ct.chooseSupplier(kSupplier, QStringLiteral("鲜达酒水"));
    QCOMPARE(ct.saveCheck(), QStringLiteral("请选择收款方式!"));
    ct.setCheckOutType(QStringLiteral("现金"));
    QCOMPARE(ct.saveCheck(), QStringLiteral("请选择收款帐户!"));
    // Credited to the balance: no account asked for; the first by name is kept.
    ct.setRefundMode(kRefundCredit);
    QVERIFY(!ct.cashRefund());
    QCOMPARE(ct.saveCheck(), QString());
    ct.save();
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT CwAccount FROM CK_GoodsChange WHERE BillID = ?"), {ct.header().BillID}).toString(),
             kAccount);
    // A return's line: the average when there is one, else the last purchase price.
    QCOMPARE(ct.AddGoodsLine(d.s.beer), StockBillEditor::AddOutcome::Added);
    QCOMPARE(ct.lines().last().Price, num(QStringLiteral("5")));
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("3"), QStringLiteral("4.5"));
    ct.AddGoodsLine(d.s.beer);
    QCOMPARE(ct.lines().last().Price, num(QStringLiteral("4.5")));
    QCOMPARE(ct.lines().last().UnitID, QStringLiteral("瓶"));
    QCOMPARE(ct.lines().last().InToKcBL, num(QStringLiteral("1")));
}

// The payable typed over one line makes its price; the amount discount
// comes off the total.
void TestPurchasing::typedDates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("refusal");
    const QString limit = QStringLiteral("付款期限输入不合法,请重输!");
    const QString delivery = QStringLiteral("到货时间输入不合法,请重输!");
    QTest::newRow("purchase: a real day") << "CG" << " 2024-04-05 " << "";
    QTest::newRow("purchase: short") << "CG" << "2024-4-5" << limit;
    QTest::newRow("purchase: no such day") << "CG" << "2024-02-30" << limit;
    QTest::newRow("purchase: empty") << "CG" << "" << limit;
    QTest::newRow("order: a real day") << "CGDD" << "2024-03-08" << "";
    QTest::newRow("order: slashes") << "CGDD" << "2024/03/08" << delivery;
    QTest::newRow("order: letters") << "CGDD" << "明天" << delivery;
}

// The payment term of a purchase and the delivery date of an order are
// real days or the save is refused, before anything is written.
void TestPurchasing::typedDates()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    PurchaseDesk d;
    StockBillEditor e = d.editor(kind);
    d.fill(e);
    if (kind == QLatin1String("CG"))
        e.setLimitDate(date);
    else
        e.setBzDate(date);
    QCOMPARE(e.saveCheck(), refusal);
    if (refusal.isEmpty()) {
        e.save();
        const QString column = kind == QLatin1String("CG") ? QStringLiteral("LimitDate") : QStringLiteral("BzDate");
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT %1 FROM CK_GoodsChange WHERE BillID = ?").arg(column), {e.header().BillID})
                     .toString(),
                 date.trimmed());
    }
}

void TestPurchasing::payableAndDiscount()
{
    PurchaseDesk d;
    StockBillEditor e = d.editor(QStringLiteral("CG"));
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    e.setLineQuantity(0, num(QStringLiteral("2")));
    QVERIFY(e.backComputePrice(num(QStringLiteral("50"))));
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("12x4.1667=50 (2x25 箱)"));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("50")));
    e.AddGoodsLine(d.s.towel);
    QVERIFY(!e.backComputePrice(num(QStringLiteral("80")))); // two lines: nothing happens
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("50")));
    e.setCashMoney(num(QStringLiteral("10")));
    e.sumTotals();
    QCOMPARE(shown(d.db().scalar(QStringLiteral("SELECT SumMoney FROM CK_GoodsChange WHERE BillID = ?"), {e.header().BillID})),
             QStringLiteral("40"));
    QCOMPARE(shown(d.db().scalar(QStringLiteral("SELECT CashMoney FROM CK_GoodsChange WHERE BillID = ?"), {e.header().BillID})),
             QStringLiteral("10"));
    // Paid in full against the payable after the discount.
    e.setCheckOutMoney(num(QStringLiteral("40")));
    e.save();
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.flags(e.header().BillID), QStringLiteral("yyy"));
    QCOMPARE(d.supplier(), QStringLiteral("now=100 buy=40 times=1 credit=0"));
}

void TestPurchasing::returnAudit_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("shortage");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("stock");
    QTest::newRow("more than held") << "G001" << "12" << kRefundCash << QStringLiteral("啤酒的实际库存数为:10") << "500" << "" << ""
                                    << "now=100 buy=0 times=0 credit=0" << "real=10 avg=5";
    QTest::newRow("never held") << "G002" << "2" << kRefundCash << QStringLiteral("毛巾的实际库存数为:0") << "500" << "" << ""
                                << "now=100 buy=0 times=0 credit=0" << "real=10 avg=5";
    QTest::newRow("cash") << "G001" << "2" << kRefundCash << "" << "580"
                          << "01RJZ2403050001 in=80 out=0 bal=580 CGTXK 采购退货供应商退现款,单号:01CT2403050001"
                          << "01SZ2403050001 CGTXK 00060006 现款退货 in y 80 P001 鲜达酒水 A01 XianJin"
                          << "now=100 buy=-80 times=1 credit=0" << "real=8 avg=5";
    QTest::newRow("credit") << "G001" << "2" << kRefundCredit << "" << "500" << "" << "" << "now=20 buy=-80 times=1 credit=80"
                            << "real=8 avg=5";
}

// The return's audit after its stock check: goods out at the average,
// the amount back in cash or credited to the supplier.
void TestPurchasing::returnAudit()
{
    QFETCH(QString, goods);
    PurchaseDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("5"));
    StockBillEditor e = d.editor(QStringLiteral("CT"));
    d.fill(e);
    e.setRefundMode(fetched("mode"));
    e.AddGoodsLine(goods);
    e.setLineQuantity(0, num(fetched("quantity")));
    e.setLinePrice(0, num(QStringLiteral("40")));
    e.save();
    const QString shortage = e.stockShortage();
    QCOMPARE(shortage.trimmed(), fetched("shortage"));
    if (shortage.isEmpty()) {
        QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
        QCOMPARE(d.flags(e.header().BillID).left(1), QStringLiteral("y"));
    }
    QCOMPARE(d.account(), fetched("account"));
    QCOMPARE(d.journal(), fetched("journal"));
    QCOMPARE(d.records(), fetched("records"));
    QCOMPARE(d.supplier(), fetched("supplier"));
    QCOMPARE(d.goods(d.s.beer).section(QStringLiteral(" buy"), 0, 0), fetched("stock"));
}

void TestPurchasing::deletedSupplier_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("purchase") << "CG";
    QTest::newRow("return") << "CT";
}

// A bill whose supplier was deleted meanwhile posts nothing at all.
void TestPurchasing::deletedSupplier()
{
    QFETCH(QString, kind);
    PurchaseDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("5"));
    StockBillEditor e = d.editor(kind);
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    e.setCheckOutMoney(num(QStringLiteral("10")));
    e.save();
    d.db().exec(QStringLiteral("DELETE FROM CK_Provider WHERE ProviderID = ?"), {kSupplier});
    const QString before = d.everything();
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::SupplierGone);
    QVERIFY(!d.db().inTransaction());
    QCOMPARE(d.everything(), before);
    QVERIFY(!e.header().audited());
}

void TestPurchasing::failureLeavesEverything_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    for (const QString &table : {QStringLiteral("CK_GoodsStockByWarehouse"), QStringLiteral("CK_GoodsChangeLog"), QStringLiteral("CK_Goods"),
                                 QStringLiteral("CK_GoodsChangeDetail"), QStringLiteral("CW_Account"), QStringLiteral("CW_BookOfAccount"),
                                 QStringLiteral("CW_InOutRec"), QStringLiteral("CK_Provider")})
        for (const QString &kind : {QStringLiteral("CG"), QStringLiteral("CT")})
            QTest::newRow(qPrintable(kind + QLatin1Char(' ') + table)) << kind << table;
    QTest::newRow("CG CK_GoodsChange") << "CG" << "CK_GoodsChange"; // the bill's settlement flags
}

// A failure at any write of the audit leaves stock, money, supplier and bill as they were.
void TestPurchasing::failureLeavesEverything()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    PurchaseDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("5"));
    StockBillEditor e = d.editor(kind);
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    e.setCheckOutMoney(num(QStringLiteral("10")));
    e.save();
    const QString before = d.everything();
    failWritesOf(d.db(), table);
    QVERIFY_THROWS_EXCEPTION(DbError, e.audit());
    healWritesOf(d.db(), table);
    QVERIFY(!d.db().inTransaction());
    QCOMPARE(d.everything(), before);
    QVERIFY(!e.header().audited());
}

// Two workstations: one purchase audited from both is posted, paid and
// owed once; two purchases of one supplier audited at once both count.
void TestPurchasing::twoWorkstations()
{
    PurchaseDesk d;
    Workstation other(d.t);
    other.loginAs(QStringLiteral("001"));
    const QString first = d.purchase(QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("20"));
    StockBillEditor a = d.editor(QStringLiteral("CG"));
    a.open(first);
    StockBillEditor b = d.editor(QStringLiteral("CG"), &other);
    b.open(first);
    QCOMPARE(a.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(b.audit(), StockBillEditor::AuditOutcome::Lost);
    QVERIFY(b.header().audited());
    QCOMPARE(d.supplier(), QStringLiteral("now=140 buy=60 times=1 credit=0"));
    QCOMPARE(d.account(), QStringLiteral("480"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 1);

    // Both opened before either is audited: the balances count both.
    const QString second = d.purchase(QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("0"));
    const QString third = d.purchase(QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("2"), &other);
    StockBillEditor c = d.editor(QStringLiteral("CG"));
    c.open(second);
    StockBillEditor e = d.editor(QStringLiteral("CG"), &other);
    e.open(third);
    QCOMPARE(c.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QCOMPARE(d.supplier(), QStringLiteral("now=180 buy=102 times=3 credit=0"));
    QCOMPARE(d.account(), QStringLiteral("478"));
    QCOMPARE(d.goods(d.s.beer).section(QStringLiteral(" avg"), 0, 0), QStringLiteral("real=24"));
}

// An order: priced from the list as a purchase, else the average, else
// the last purchase price; it needs a settlement type; its lines take its
// store when saved; it is never audited.
void TestPurchasing::orders()
{
    PurchaseDesk d;
    d.priceList(QStringLiteral("GYS1"), kSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("5"));
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET NowBuyPrice = 12, NowAvgPrice = 1.1 WHERE GoodsID = ?"), {d.s.towel});
    StockBillEditor o = d.editor(QStringLiteral("CGDD"));
    o.open({});
    QCOMPARE(o.header().BillMemo, QStringLiteral("订单"));
    QCOMPARE(o.header().BzDate, QStringLiteral("2024-03-05"));
    QCOMPARE(o.header().InvoiceType, QStringLiteral("收据"));
    QCOMPARE(o.addGoodsCheck(), QStringLiteral("请先选择供应商!"));
    o.chooseSupplier(kSupplier, QStringLiteral("鲜达酒水"));
    QCOMPARE(o.addGoodsCheck(), QString()); // no warehouse on an order
    QCOMPARE(o.saveCheck(), QStringLiteral("请输入结算方式!"));
    o.setCheckOutType(QStringLiteral("现金"));
    QCOMPARE(o.saveCheck(), QString());
    o.AddGoodsLine(d.s.beer);
    o.AddGoodsLine(d.s.towel);
    o.AddGoodsLine(d.s.oil); // no price of any kind: 0
    o.save();
    QCOMPARE(d.lines(o.header().BillID), QStringLiteral("6x5=30 (1x30 箱); 10x1.1=11 (1x11 包); 1x0=0 (1x0 瓶)"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ? AND HotelID = '01'"),
                           {o.header().BillID})
                 .toInt(),
             3);
    QCOMPARE(o.audit(), StockBillEditor::AuditOutcome::Refused);
    QCOMPARE(d.flags(o.header().BillID).left(1), QStringLiteral("n"));
    QCOMPARE(d.goods(d.s.beer).section(QStringLiteral(" avg"), 0, 0), QStringLiteral("real=0"));
}

// The import: the order's supplier data replace the bill's, its lines come
// after the bill's own, marked with the order; the order is closed and
// cannot be deleted; a failure in the copy leaves both as they were.
void TestPurchasing::orderImport()
{
    PurchaseDesk d;
    d.priceList(QStringLiteral("GYS1"), kOtherSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("5"));
    const QString orderId = d.order(kOtherSupplier);
    StockBillEditor e = d.editor(QStringLiteral("CG"));
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0))); // imported the next day: the lines take the bill's date

    // A failure in the copy: the order stays open, the bill as it was.
    const QString before = d.everything();
    failWritesOf(d.db(), QStringLiteral("CK_GoodsChangeDetail"));
    QVERIFY_THROWS_EXCEPTION(DbError, e.importOrder(orderId));
    healWritesOf(d.db(), QStringLiteral("CK_GoodsChangeDetail"));
    QCOMPARE(d.everything(), before);
    QCOMPARE(e.header().ProviderID, kSupplier);
    QCOMPARE(e.lines().size(), 1);

    QCOMPARE(e.importOrder(orderId), StockBillEditor::ImportOutcome::Imported);
    QCOMPARE(e.header().ProviderID, kOtherSupplier);
    QCOMPARE(e.header().ProviderName, QStringLiteral("洁美日化"));
    QCOMPARE(e.header().LinkOperator, QStringLiteral("陈先生"));
    QCOMPARE(e.header().WarehouseName, QStringLiteral("总仓")); // the bill's own warehouse stays
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ProviderID FROM CK_GoodsChange WHERE BillID = ?"), {e.header().BillID}).toString(),
             kOtherSupplier);
    const QString mark = QStringLiteral("采购管理 订单号:%1 %1 2024-03-05").arg(orderId);
    QCOMPARE(d.importedLines(e.header().BillID),
             QStringLiteral("G001 6x5=30 (1x30 箱) 采购单   2024-03-05; G001 18x5=90 (3x30 箱) %1; G002 10x0=0 (1x0 包) %1")
                 .arg(mark));
    QCOMPARE(e.lines().size(), 3);
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("120")));
    QCOMPARE(d.flags(orderId).left(1), QStringLiteral("y"));

    // Closed: a second import adds nothing; the order cannot be deleted.
    QCOMPARE(e.importOrder(orderId), StockBillEditor::ImportOutcome::NotOpen);
    QCOMPARE(e.lines().size(), 3);
    StockBillEditor o = d.editor(QStringLiteral("CGDD"));
    o.open({});
    QVERIFY(o.header().BillID != orderId); // no longer listed
    QVERIFY(!StockBillEditor(d.db(), d.ws.ctx->session, d.ws.clock, *StockBillKind::find(QStringLiteral("CGDD"))).deleteBill());
}

// One order imported into two bills at once: one gets the lines, the other nothing.
void TestPurchasing::orderImportedOnce()
{
    PurchaseDesk d;
    Workstation other(d.t);
    other.loginAs(QStringLiteral("001"));
    const QString orderId = d.order(kSupplier);
    StockBillEditor a = d.editor(QStringLiteral("CG"));
    d.fill(a);
    StockBillEditor b = d.editor(QStringLiteral("CG"), &other);
    d.fill(b);
    QCOMPARE(a.importOrder(orderId), StockBillEditor::ImportOutcome::Imported);
    QCOMPARE(b.importOrder(orderId), StockBillEditor::ImportOutcome::NotOpen);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE LinkBillID = ?"), {orderId}).toInt(), 2);
    QCOMPARE(b.lines().size(), 0);
    // The bill that got nothing is still new: it is stored by its next step.
    QCOMPARE(b.headerState(), StockBillEditor::HeaderState::Insert);
    // The later failed audit of the purchase leaves the order closed.
    d.db().exec(QStringLiteral("DELETE FROM CK_Provider WHERE ProviderID = ?"), {kSupplier});
    a.save();
    QCOMPARE(a.audit(), StockBillEditor::AuditOutcome::SupplierGone);
    QCOMPARE(d.flags(orderId).left(1), QStringLiteral("y"));
}

void TestPurchasing::priceSearch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("auditor");
    QTest::addColumn<QString>("found");
    // The bills: B1 purchase of 03-04, B2 purchase of 03-05 (other supplier,
    // auditor 李四), B3 purchase of 03-06, B4 unaudited purchase, B5 return,
    // B6 order, B7 ZBD; goods A01 "A0 杯" and XA0 "托盘A0".
    QTest::newRow("the end date found, the next day not") << "2024-03-04" << "2024-03-05" << "" << "" << ""
                                                          << "B1 A01 2.5; B1 XA0 1; B2 A01 3; B7 A01 4";
    QTest::newRow("one day") << "2024-03-06" << "2024-03-06" << "" << "" << "" << "B3 A01 2";
    QTest::newRow("a prefix of code or name only") << "2024-03-01" << "2024-03-31" << "A0" << "" << ""
                                                   << "B1 A01 2.5; B2 A01 3; B3 A01 2; B7 A01 4";
    QTest::newRow("a name's beginning") << "2024-03-01" << "2024-03-31" << "托盘" << "" << "" << "B1 XA0 1";
    QTest::newRow("percent matched literally") << "2024-03-01" << "2024-03-31" << "%" << "" << "" << "";
    QTest::newRow("the supplier") << "2024-03-01" << "2024-03-31" << "" << "P002" << "" << "B2 A01 3";
    QTest::newRow("the auditor") << "2024-03-01" << "2024-03-31" << "" << "" << "李四" << "B2 A01 3";
}

// The purchase price search: audited purchases in the dates, never returns,
// orders or unaudited bills.
void TestPurchasing::priceSearch()
{
    PurchaseDesk d;
    d.db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName) VALUES ('A01', 'A0 杯'), ('XA0', '托盘A0')"));
    const QStringList bills{QStringLiteral("B1 CG y 2024-03-04 P001 张三"), QStringLiteral("B2 CG y 2024-03-05 P002 李四"),
                            QStringLiteral("B3 CG y 2024-03-06 P001 张三"), QStringLiteral("B4 CG n 2024-03-05 P001 张三"),
                            QStringLiteral("B5 CT y 2024-03-05 P001 张三"), QStringLiteral("B6 CGDD y 2024-03-05 P001 张三"),
                            QStringLiteral("B7 ZBD y 2024-03-05 P001 张三")};
    for (const QString &b : bills) {
        const QStringList f = b.split(QLatin1Char(' '));
        d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, CreateDate, ProviderID, Auditor, BillMemo) "
                                   "VALUES (?, ?, ?, ?, ?, ?, '采购单')"),
                    {f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    const QString line = QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, Price, RealNumber) "
                                        "VALUES (?, ?, ?, ?, ?, 1)");
    d.db().exec(line, {NewGuidKey(), QStringLiteral("B1"), QStringLiteral("XA0"), QStringLiteral("托盘A0"), 1});
    d.db().exec(line, {NewGuidKey(), QStringLiteral("B1"), QStringLiteral("A01"), QStringLiteral("A0 杯"), 2.5});
    const QList<std::pair<QString, int>> others{{QStringLiteral("B2"), 3}, {QStringLiteral("B3"), 2}, {QStringLiteral("B4"), 9},
                                                {QStringLiteral("B5"), 9}, {QStringLiteral("B6"), 9}, {QStringLiteral("B7"), 4}};
    for (const auto &[bill, price] : others)
        d.db().exec(line, {NewGuidKey(), bill, QStringLiteral("A01"), QStringLiteral("A0 杯"), price});
    PriceSearchInput in;
    in.from = QDate::fromString(fetched("from"), Qt::ISODate);
    in.to = QDate::fromString(fetched("to"), Qt::ISODate);
    in.goods = fetched("goods");
    in.providerID = fetched("supplier");
    in.auditor = fetched("auditor");
    QStringList found;
    for (const PriceLineRow &r : purchasePriceLines(d.db(), in))
        found << r.BillID + QLatin1Char(' ') + r.GoodsID + QLatin1Char(' ') + shown(r.price.toVariant());
    QCOMPARE(found.join(QStringLiteral("; ")), fetched("found"));
}

// The last prices of a type's goods, stopped ones included.
void TestPurchasing::lastPrices()
{
    PurchaseDesk d;
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y', NowBuyPrice = 28, HighPrice = 30, LowerPrice = 26 WHERE GoodsID = ?"),
                {d.s.beer});
    d.db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID) VALUES ('T1', '茶叶', '0002')"));
    QStringList found;
    for (const LastPriceRow &r : lastPurchasePrices(d.db(), QStringLiteral("0001")))
        found << r.GoodsID + QLatin1Char(' ') + shown(r.NowBuyPrice.toVariant()) + QLatin1Char('/') + shown(r.HighPrice.toVariant())
                     + QLatin1Char('/') + shown(r.LowerPrice.toVariant());
    QCOMPARE(found.join(QStringLiteral("; ")), QStringLiteral("G001 28/30/26; G002 0/0/0; G003 0/0/0"));
    QCOMPARE(lastPurchasePrices(d.db(), QStringLiteral("0002")).size(), 1);
}

// The cash book lists what a purchase paid now and a cash return wrote,
// under the type and subject names it seeds.
void TestPurchasing::cashBookShowsThem()
{
    PurchaseDesk d;
    StockBillEditor cg = d.editor(QStringLiteral("CG"));
    cg.open(d.purchase(QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("20")));
    QCOMPARE(cg.audit(), StockBillEditor::AuditOutcome::Done);
    StockBillEditor ct = d.editor(QStringLiteral("CT"));
    d.fill(ct);
    ct.setRefundMode(kRefundCash);
    ct.AddGoodsLine(d.s.beer);
    ct.setLineQuantity(0, num(QStringLiteral("1")));
    ct.sumTotals();
    ct.save();
    QCOMPARE(ct.audit(), StockBillEditor::AuditOutcome::Done);
    FinanceBook book(d.db(), d.ws.ctx->session, d.ws.clock);
    const auto seeded = [&](const QString &sql, const QString &code) { return d.db().scalar(sql, {code}).toString(); };
    const QString typeName = QStringLiteral("SELECT InOutTypeName FROM CW_InOutType WHERE InOutTypeID = ?");
    const QString subjectName = QStringLiteral("SELECT KeMuName FROM CW_CwKm WHERE KeMuTreeID = ?");
    const QList<InOutRecord> paid = book.monthRecords(CashInOutType::CGFK);
    QCOMPARE(paid.size(), 1);
    QVERIFY(paid.first().audited());
    QCOMPARE(paid.first().SumMoney, num(QStringLiteral("20")));
    QCOMPARE(paid.first().InOutTypeName, seeded(typeName, CashInOutType::CGFK));
    QCOMPARE(paid.first().KeMuName, seeded(subjectName, paid.first().KeMuID));
    const QList<InOutRecord> refunded = book.monthRecords(CashInOutType::CGTXK);
    QCOMPARE(refunded.size(), 1);
    QCOMPARE(refunded.first().SumMoney, num(QStringLiteral("5")));
    QCOMPARE(refunded.first().InOutMode, QStringLiteral("in"));
    QCOMPARE(refunded.first().InOutTypeName, seeded(typeName, CashInOutType::CGTXK));
    QCOMPARE(refunded.first().KeMuName, seeded(subjectName, refunded.first().KeMuID));
}

// The beer bought by the case of 24 and stocked by the bottle, last bought
// at 3.00 a bottle: a new purchase line proposes 72.00 a case, booking 3.00
// a bottle; an order without a price list the average (3.50) the same way;
// a goods without a ratio keeps the price of its stock unit.
void TestPurchasing::defaultPriceByTheCase()
{
    PurchaseDesk d;
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET InToKcBL = 24, NowBuyPrice = 3, NowAvgPrice = 3.5 WHERE GoodsID = ?"),
                {d.s.beer});
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET InToKcBL = 0, NowBuyPrice = 2 WHERE GoodsID = ?"), {d.s.towel});
    StockBillEditor e = d.editor(QStringLiteral("CG"));
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    QCOMPARE(d.lines(e.header().BillID), QStringLiteral("24x3=72 (1x72 箱)"));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("72")));
    e.AddGoodsLine(d.s.towel);
    QCOMPARE(e.lines().last().InPrice, num(QStringLiteral("2")));
    StockBillEditor o = d.editor(QStringLiteral("CGDD"));
    d.fill(o);
    o.AddGoodsLine(d.s.beer);
    QCOMPARE(d.lines(o.header().BillID), QStringLiteral("24x3.5=84 (1x84 箱)"));
}

// Two return lines of 3 bottles from a warehouse holding 5 ask for 6: the
// check names the beer once, with its stock; lines of 3 and 2 fit.
void TestPurchasing::returnCheckTakesLinesTogether()
{
    PurchaseDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("5"), QStringLiteral("2"));
    StockBillEditor e = d.editor(QStringLiteral("CT"));
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    e.setLineQuantity(0, num(QStringLiteral("3")));
    e.AddGoodsLine(d.s.beer);
    e.setLineQuantity(1, num(QStringLiteral("3")));
    e.AddGoodsLine(d.s.towel);
    e.setLineQuantity(2, num(QStringLiteral("0")));
    e.save();
    QCOMPARE(e.stockShortage(), QStringLiteral("啤酒的实际库存数为:5\n"));
    e.setLineQuantity(1, num(QStringLiteral("2")));
    e.save();
    QCOMPARE(e.stockShortage(), QString());
}

// A purchase into the second branch's warehouse, and a return from it,
// belong to that branch: the bill as soon as the warehouse is chosen, its
// lines at the audit; the operator's store still lists it. A loss bill
// stays with the operator's store.
void TestPurchasing::branchWarehouse()
{
    PurchaseDesk d;
    d.stock(d.s.beer, QStringLiteral("003"), QStringLiteral("10"), QStringLiteral("2"));
    for (const QString &kind : {QStringLiteral("CG"), QStringLiteral("CT")}) {
        StockBillEditor e = d.editor(kind);
        d.fill(e);
        e.chooseWarehouse(StockBillKind::Field::Warehouse, QStringLiteral("003"), QStringLiteral("二号分店仓"),
                          QStringLiteral("01002"));
        e.AddGoodsLine(d.s.beer);
        e.save();
        const QString id = e.header().BillID;
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT HotelID FROM CK_GoodsChange WHERE BillID = ?"), {id}).toString(),
                 QStringLiteral("01002"));
        StockBillEditor listed = d.editor(kind);
        listed.open(id);
        QCOMPARE(listed.header().BillID, id);
        QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ? AND HotelID = '01002'"),
                               {id})
                     .toInt(),
                 1);
    }
    StockBillEditor loss = d.editor(QStringLiteral("BS"));
    loss.open({});
    loss.chooseWarehouse(StockBillKind::Field::Warehouse, QStringLiteral("003"), QStringLiteral("二号分店仓"),
                         QStringLiteral("01002"));
    QCOMPARE(loss.header().HotelID, QStringLiteral("01"));
}

// A typed quantity or price shows in the bill's total at once (the stored
// total follows when the line is stored); a payable typed over it prices
// the one line with its discount rate and the bill's amount discount.
void TestPurchasing::totalFollowsTypedLine()
{
    PurchaseDesk d;
    StockBillEditor e = d.editor(QStringLiteral("CG"));
    d.fill(e);
    e.AddGoodsLine(d.s.beer);
    const QString id = e.header().BillID;
    auto stored = [&] { return shown(d.db().scalar(QStringLiteral("SELECT SumMoney FROM CK_GoodsChange WHERE BillID = ?"), {id})); };
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("30")));
    e.setLineQuantity(0, num(QStringLiteral("15")));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("450")));
    QCOMPARE(stored(), QStringLiteral("30"));
    e.setLinePrice(0, num(QStringLiteral("50")));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("750")));
    e.sumTotals();
    QCOMPARE(stored(), QStringLiteral("750"));

    QVERIFY(e.payableTypable());
    e.setLineValue(0, StockBillKind::LineColumn::AgioRate, num(QStringLiteral("0.8")));
    e.setCashMoney(num(QStringLiteral("12")));
    QVERIFY(e.backComputePrice(num(QStringLiteral("720"))));
    QCOMPARE(d.lines(id), QStringLiteral("90x10.1667=732 (15x61 箱)"));
    QCOMPARE(stored(), QStringLiteral("720"));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("720")));

    // Removing the typed line leaves the total as stored without it.
    e.setLineQuantity(0, num(QStringLiteral("20")));
    QVERIFY(e.removeLine(0));
    QCOMPARE(e.header().SumMoney, num(QStringLiteral("-12")));
    QCOMPARE(stored(), QStringLiteral("-12"));
    QVERIFY(!e.payableTypable());
}

QTEST_MAIN(TestPurchasing)
#include "tst_purchasing.moc"
