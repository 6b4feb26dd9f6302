// Points redemptions without their windows, on a real database: the
// customer lookup, the refusals, what one redemption writes on the head
// office (log row, customer, redemption row) and on the store (the gift's
// stock), a failure at any write on each pairing of store and head office
// leaving both as they were, two workstations on one card or one row, and
// the front desk's old table rebuilt or moved with its rows.
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Schema.h"
#include "core/StockBillServices.h"
#include "frontdesk/ConsolePanels.h"
#include "tests/customer/RedemptionDesk.h"
#include "tests/fixtures/CrossDbPair.h"

#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <barrier>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

// Runs points redemption end to end on a real database through a RedemptionDesk built per test. It
// covers customer lookup by card, face or client number, the form checks and refusals, and the
// rows one redemption writes: on the head office the card value log, the customer's points and the
// redemption row; on the store the gift's stock. Each failing write on each store/head-office
// pairing must be rolled back on both sides, and threads racing on one card must serialise. It
// also checks the front desk's old table being rebuilt or moved. Most data rows are compared as
// string lists built with generalNumber, and Pairing is registered here so it can be a QTest data
// column.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// Turns a literal into Money so QCOMPARE checks Money against Money. For example, m(8) is a gift's
// price and m(500 - 10 * 13) is the points left after the race test.
Money m(double v)
{
    return Money::fromDouble(v);
}

} // namespace

// QTest runs each private slot as a test, with the _data slots feeding rows to their namesakes,
// and calls init before and cleanup after each test function.
class TestPointsRedemption : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built from *m_t in init; cleanup resets it before the TestDb it was built from.
    std::unique_ptr<RedemptionDesk> m_desk;
    // Accessor used by every test body; it dereferences m_desk, so it is only usable between init
    // and cleanup.
    RedemptionDesk &d() { return *m_desk; }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A new TestDb and desk are constructed for each test; the desk is made from the TestDb,
        // so the TestDb must come first.
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<RedemptionDesk>(*m_t);
    }
    void cleanup()
    {
        // Torn down in the reverse order of init: the desk goes before the TestDb it was built on.
        m_desk.reset();
        m_t.reset();
    }

    void lookUp_data();
    void lookUp();
    void redemption_data();
    void redemption();
    void refusals_data();
    void refusals();
    void cardNotInUse();
    void twoGiftsOfOneGoodsOnOneDay();
    void faceText();
    void outsideRowSavedOnce();
    void listSearch();
    void failureLeavesBoth_data();
    void failureLeavesBoth();
    void twoWorkstationsOnOneCard();
    void placeholderRebuiltInPlace();
    void placeholderMovedToTheHeadOffice();
};

void TestPointsRedemption::lookUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("found"); // CardCode, CardFaceID, CardGroupID, ClientName, NowJiFen, money
    // A chip number matches CardCode directly; this stored-value member reports 100 points and
    // 1000 money.
    QTest::newRow("chip number") << "MemberCard" << "IC0001"
                                 << QStringList{"IC0001", "F0001", "IdCard", "张三", "100", "1000"};
    // The surrounding blanks are trimmed, and the number is matched against the card face too:
    // face F0003 finds the card whose code is JF0001.
    QTest::newRow("face number") << "MemberCard" << " F0003 " << QStringList{"JF0001", "F0003", "JiFenCard", "李四", "500", "0"};
    // The sixth field comes out 0 for a count card, which is the row's point: no money is reported
    // for it.
    QTest::newRow("count card: no money") << "MemberCard" << "JC0001"
                                          << QStringList{"JC0001", "F0004", "JiCiCard", "王五", "0", "0"};
    // Clients are found under kind GuaZhang; their number comes back as both card code and face,
    // and the group is GuaZhang.
    QTest::newRow("on-account client") << "GuaZhang" << "GZ0001"
                                       << QStringList{"GZ0001", "GZ0001", "GuaZhang", "宏达公司", "20", "0"};
    // A kind outside the member kinds also searches the clients and finds the same client as
    // GuaZhang does.
    QTest::newRow("non-member kind looks among the clients") << "NorClient" << "GZ0001"
                                                             << QStringList{"GZ0001", "GZ0001", "GuaZhang", "宏达公司", "20", "0"};
    // Under CallCard the search is among clients, so a member's card code finds nothing.
    QTest::newRow("a card code is no client") << "CallCard" << "IC0001" << QStringList{};
    QTest::newRow("unknown card") << "MemberCard" << "NOPE" << QStringList{};
    // Input that is blank once trimmed finds nothing.
    QTest::newRow("empty") << "MemberCard" << "  " << QStringList{};
}

void TestPointsRedemption::lookUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QStringList, found);
    // The result converts to bool and dereferences to the customer; empty means no match.
    const auto c = findRedemptionCustomer(d().headOffice(), kind, number);
    // A match must exist exactly when the row lists expected fields.
    QCOMPARE(bool(c), !found.isEmpty());
    if (!c)
        return;
    // Points and money go through generalNumber, so 100 compares as "100" and 1050.5 as "1050.5",
    // with no trailing zeros.
    QCOMPARE((QStringList{c->CardCode, c->CardFaceID, c->CardGroupID, c->ClientName, generalNumber(c->NowJiFen),
                          generalNumber(c->MoneyOrTimes)}),
             found);
}

void TestPointsRedemption::redemption_data()
{
    // What the cashier enters: kind, number, "cash" with points and amount,
    // or "gift" with points, item code, name, kind, price and number.
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("log");      // OpTypeFlag, CardTypeID, points old/change/now, value old/change/now
    QTest::addColumn<QStringList>("customer"); // NowJiFen, money after
    QTest::addColumn<QStringList>("row");      // GiveMoney, OldJiFen, CardFaceID, WarehouseID
    QTest::addColumn<QStringList>("stock");    // CK_Goods, warehouse row, BTXS OutNumber, OutMoney (empty: none)
    QTest::addColumn<QString>("voucherLine");

    // The stock rows of a case that moves none.
    const QStringList noStock{"10", "10", "", ""};
    // 100 points off 500 leaves 400. The card value columns stay 0, GiveMoney is the 10 cash, and
    // the row has no warehouse.
    QTest::newRow("cash on a points card")
        << QStringList{"MemberCard", "F0003", "cash", "100", "10"}
        << QStringList{"JF", "JiFenCard", "500", "-100", "400", "0", "0", "0"} << QStringList{"400", "0"}
        << QStringList{"10", "500", "F0003", ""} << noStock << "兑换现金:10.00";
    // On a stored-value card the cash goes onto the card under flag CZ: value 1000 + 50.5 = 1050.5
    // and points 100 − 80 = 20.
    QTest::newRow("cash on a stored-value card")
        << QStringList{"MemberCard", "IC0001", "cash", "80", "50.5"}
        << QStringList{"CZ", "IdCard", "100", "-80", "20", "1000", "50.5", "1050.5"} << QStringList{"20", "1050.5"}
        << QStringList{"50.5", "100", "F0001", ""} << noStock << "兑换充值:50.50";
    // A set item is no stock goods. GiveMoney is price times number, 88 × 2 = 176, the card money
    // stays 1000, and no stock moves.
    QTest::newRow("gift of a set item")
        << QStringList{"MemberCard", "IC0001", "gift", "30", "T01", "双人套餐", "SET", "88", "2"}
        << QStringList{"JF", "IdCard", "100", "-30", "70", "0", "0", "0"} << QStringList{"70", "1000"}
        << QStringList{"176", "100", "F0001", ""} << noStock << "兑换礼品:2*双人套餐";
    // Looked up by face F0001, the service gift lands on card IC0001's row: 38 × 1 = 38 and points
    // 100 − 10 = 90.
    QTest::newRow("gift of a service item")
        << QStringList{"MemberCard", "F0001", "gift", "10", "201", "洗浴", "NOR", "38", "1"}
        << QStringList{"JF", "IdCard", "100", "-10", "90", "0", "0", "0"} << QStringList{"90", "1000"}
        << QStringList{"38", "100", "F0001", ""} << noStock << "兑换礼品:1*洗浴";
    // Stock goods leave bar warehouse 002. Goods total and warehouse both go 10 − 3 = 7, the BTXS
    // row takes OutNumber 3 and OutMoney 3 × 8 = 24, and the row records the warehouse.
    QTest::newRow("gift of stock goods")
        << QStringList{"MemberCard", "JF0001", "gift", "60", "G001", "啤酒", "WAT", "8", "3"}
        << QStringList{"JF", "JiFenCard", "500", "-60", "440", "0", "0", "0"} << QStringList{"440", "0"}
        << QStringList{"24", "500", "F0003", "002"} << QStringList{"7", "7", "3", "24"} << "兑换礼品:3*啤酒";
    // Goods with no CK_Goods row still move. The total reads empty, the warehouse row goes to −2,
    // and the BTXS row records 2 out for 2 × 5 = 10.
    QTest::newRow("gift of stock goods without a goods row")
        << QStringList{"MemberCard", "JF0001", "gift", "5", "G999", "纪念品", "WAT", "5", "2"}
        << QStringList{"JF", "JiFenCard", "500", "-5", "495", "0", "0", "0"} << QStringList{"495", "0"}
        << QStringList{"10", "500", "F0003", "002"} << QStringList{"", "-2", "2", "10"} << "兑换礼品:2*纪念品";
    // Points are not capped at the balance: 600 off 500 leaves −100 on both log and customer.
    QTest::newRow("more points than held")
        << QStringList{"MemberCard", "JF0001", "cash", "600", "60"}
        << QStringList{"JF", "JiFenCard", "500", "-600", "-100", "0", "0", "0"} << QStringList{"-100", "0"}
        << QStringList{"60", "500", "F0003", ""} << noStock << "兑换现金:60.00";
    // Negative points add back (−5 gives 500 + 5 = 505), and zero cash is accepted and printed as
    // 0.00.
    QTest::newRow("zero and negative amounts")
        << QStringList{"MemberCard", "JF0001", "cash", "-5", "0"}
        << QStringList{"JF", "JiFenCard", "500", "5", "505", "0", "0", "0"} << QStringList{"505", "0"}
        << QStringList{"0", "500", "F0003", ""} << noStock << "兑换现金:0.00";
    // A client's second customer field is GuaZhangMoney, which stays 300; the log's CardTypeID is
    // GuaZhang, and points go 20 − 15 = 5.
    QTest::newRow("on-account client")
        << QStringList{"GuaZhang", "GZ0001", "cash", "15", "5"}
        << QStringList{"JF", "GuaZhang", "20", "-15", "5", "0", "0", "0"} << QStringList{"5", "300"}
        << QStringList{"5", "20", "GZ0001", ""} << noStock << "兑换现金:5.00";
}

void TestPointsRedemption::redemption()
{
    QFETCH(QStringList, entry);
    // Column 2 picks the builder. Cash takes kind, number, points and amount. Gift takes no kind,
    // only number, points, code, name, item kind, price and count, so entry.at(0) is skipped for
    // it.
    const RedemptionForm form = entry.at(2) == QLatin1String("cash")
        ? d().cash(entry.at(0), entry.at(1), entry.at(3), entry.at(4))
        : d().gift(entry.at(1), entry.at(3), entry.at(4), entry.at(5), entry.at(6), m(entry.at(7).toDouble()), entry.at(8));
    QFETCH(QStringList, log);
    QFETCH(QStringList, customer);
    QFETCH(QStringList, row);
    QFETCH(QStringList, stock);
    QFETCH(QString, voucherLine);

    // A last visit long before: a redemption is no visit and leaves it.
    d().db().exec(QStringLiteral("UPDATE HY_Member SET PrvRealDate = '2024-01-10'"));
    d().db().exec(QStringLiteral("UPDATE HY_QianYueKF SET PrvRealDate = '2024-01-10'"));
    const RedemptionResult r = d().redeem(form);
    QVERIFY2(r.done, qPrintable(r.message));
    // The last visit is read from the customer's own table: clients from HY_QianYueKF by WldwID,
    // members from HY_Member by CardCode.
    QCOMPARE(d().db().scalar(form.customer->isClient()
                                 ? QStringLiteral("SELECT PrvRealDate FROM HY_QianYueKF WHERE WldwID = ?")
                                 : QStringLiteral("SELECT PrvRealDate FROM HY_Member WHERE CardCode = ?"),
                             {form.customer->CardCode})
                 .toString(),
             QStringLiteral("2024-01-10"));

    // The log row: one, of this redemption.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE Memo LIKE '积分兑换:%'")), 1);
    // r.cardOpLsh keys the log row this redemption wrote; the count just above has proved that one
    // exists before it is dereferenced.
    const QSqlRecord l = *d().db().row(QStringLiteral("SELECT * FROM HY_CardValueOpLog WHERE CardOpLsh = ?"), {r.cardOpLsh});
    // Reads a numeric column as Money, then as text, in the same form as the data rows.
    auto num = [](const QSqlRecord &rec, const char *column) { return generalNumber(Money::fromVariant(rec.value(QLatin1String(column)))); };
    QCOMPARE((QStringList{l.value("OpTypeFlag").toString(), l.value("CardTypeID").toString(), num(l, "OldJiFenValue"),
                          num(l, "JiFenValue"), num(l, "NowJiFenValue"), num(l, "OldCardValue"), num(l, "CardValue"),
                          num(l, "NowCardValue")}),
             log);
    // Subject code, check type and names are the same for every redemption; the memo below joins
    // the log row to the redemption row through its OpLsh.
    QCOMPARE(l.value("KeMuID").toString(), QStringLiteral("00040001"));
    QCOMPARE(l.value("KeMuName").toString(), QStringLiteral("积分兑换"));
    QCOMPARE(l.value("CheckTypeID").toString(), QStringLiteral("JiFenXianJin"));
    QCOMPARE(l.value("CheckTypeName").toString(), QStringLiteral("积分兑换"));
    QCOMPARE(l.value("Memo").toString(), QStringLiteral("积分兑换:") + r.row.OpLsh);
    // Checkout serial, date and shift name are the values the desk's shift carries in this setup.
    QCOMPARE(l.value("CKSN").toString(), QStringLiteral("012403050001"));
    QCOMPARE(l.value("CheckoutDate").toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(l.value("BanCiName").toString(), QStringLiteral("早班"));
    // The expectation gives a salesperson only for card IC0001; every other customer's log row has
    // an empty SalerName.
    QCOMPARE(l.value("SalerName").toString(), form.customer->CardCode == QLatin1String("IC0001") ? QStringLiteral("孙七") : QString());

    // The customer.
    const bool client = form.customer->isClient();
    // Clients keep their money in GuaZhangMoney and members in MoneyOrTimes; both are selected as
    // column 1 so one comparison serves.
    const QSqlRecord c = client
        ? *d().db().row(QStringLiteral("SELECT NowJiFen, GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = ?"), {form.customer->CardCode})
        : *d().db().row(QStringLiteral("SELECT NowJiFen, MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {form.customer->CardCode});
    QCOMPARE((QStringList{generalNumber(Money::fromVariant(c.value(0))), generalNumber(Money::fromVariant(c.value(1)))}), customer);

    // The redemption row.
    const QSqlRecord s = *d().db().row(QStringLiteral("SELECT * FROM Cs_JiFenProductLog WHERE OpLsh = ?"), {r.row.OpLsh});
    // Only the start of the generated OpLsh is pinned; the rest is not checked.
    QVERIFY(r.row.OpLsh.startsWith(QLatin1String("01240305100000")));
    QCOMPARE((QStringList{num(s, "GiveMoney"), num(s, "OldJiFen"), s.value("CardFaceID").toString(),
                          s.value("WarehouseID").toString()}),
             row);
    // The row is written already audited and tied to the customer and mode from the form.
    QCOMPARE(s.value("isAudit").toString(), QStringLiteral("y"));
    QCOMPARE(s.value("CardCode").toString(), form.customer->CardCode);
    QCOMPARE(s.value("CardGroupID").toString(), form.customer->CardGroupID);
    QCOMPARE(s.value("OperateMode").toString(), form.mode);
    // NowJiFen on the redemption row stays 0, while OldJiFen (checked above) holds the points
    // before.
    QCOMPARE(num(s, "NowJiFen"), QStringLiteral("0"));
    QCOMPARE(s.value("Operator").toString(), QStringLiteral("管理员"));

    // The stock: the goods' total, the bar warehouse and the day's BTXS row.
    const QString goods = form.itemKind == QLatin1String("WAT") ? form.itemCode : d().stock.beer;
    const auto g = d().db().row(QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = ?"), {goods});
    const auto w = d().db().row(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = ? AND WarehouseID = '002'"),
                                {goods});
    // The BTXS row is looked up per goods, warehouse and day, and only where isDbOrNlDbOrPd is
    // 'n'.
    const auto b = d().db().row(QStringLiteral("SELECT OutNumber, OutMoney, RealNumber, RealMoney FROM CK_GoodsChangeLog "
                                               "WHERE GoodsID = ? AND WarehouseID = '002' AND BillType = 'BTXS' "
                                               "AND CreateDate = '2024-03-05' AND isDbOrNlDbOrPd = 'n'"),
                                {goods});
    // A missing row gives an empty string, which is how the data rows write "none".
    auto opt = [](const std::optional<QSqlRecord> &rec, int i) { return rec ? generalNumber(Money::fromVariant(rec->value(i))) : QString(); };
    QCOMPARE((QStringList{opt(g, 0), opt(w, 0), opt(b, 0), opt(b, 1)}), stock);
    // The BTXS row's RealNumber and RealMoney are the negatives of its OutNumber and OutMoney; for
    // example, 3 out gives −3 real.
    if (b) {
        QCOMPARE(opt(b, 2), QStringLiteral("-") + opt(b, 0));
        QCOMPARE(opt(b, 3), QStringLiteral("-") + opt(b, 1));
    }

    // The voucher: the points the update went from and to.
    const QStringList lines = PointsRedemptions::voucherLines(QStringLiteral("沐足养生会所"), r);
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(0), QStringLiteral("  沐足养生会所"));
    QCOMPARE(lines.at(1), QStringLiteral("  积分兑换凭证"));
    QCOMPARE(lines.at(6), QStringLiteral("原先积分:") + log.at(2));
    QCOMPARE(lines.at(8), QStringLiteral("剩余积分:") + log.at(4));
    QCOMPARE(lines.at(9), QStringLiteral("兑换类型:") + form.mode);
    QCOMPARE(lines.at(10), voucherLine);
    QCOMPARE(lines.at(11), QStringLiteral("操 作 员:管理员"));
}

void TestPointsRedemption::refusals_data()
{
    // spoil names one change made to an otherwise valid form. message is what both checkForm and
    // redeem must return, empty when the form passes.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lookup") << "no lookup" << "请输入会员卡号并回车!";
    // The card text no longer matches the looked-up customer, so the cashier is asked to look up
    // again.
    QTest::newRow("card changed after the lookup") << "card changed" << "请输入会员卡号并回车!";
    // Blanks around the card number still match the lookup, so the form passes.
    QTest::newRow("blanks around the number are fine") << "padded" << "";
    QTest::newRow("no mode") << "no mode" << "请选择兑换类型!";
    QTest::newRow("no points") << "no points" << "请输入减积分!";
    QTest::newRow("points no number") << "bad points" << "减积分输入不合法!";
    QTest::newRow("no cash") << "no cash" << "请输入积分转现金!";
    QTest::newRow("cash no number") << "bad cash" << "积分转现金输入不合法!";
    QTest::newRow("no gift") << "no gift" << "请选择礼品!";
    QTest::newRow("no number") << "no number" << "请输入礼品数量!";
    QTest::newRow("number no number") << "bad number" << "礼品数量输入不合法!";
    QTest::newRow("stock goods without a warehouse") << "no warehouse" << "请先在系统管理的本机参数中配置前台销售产品的仓库!";
    // A service item needs no warehouse; only stock goods must have one.
    QTest::newRow("a service item needs no warehouse") << "service" << "";
}

void TestPointsRedemption::refusals()
{
    QFETCH(QString, spoil);
    QFETCH(QString, message);
    // These spoils start from a one-beer gift on IC0001; all the others start from a 10-point,
    // 5-cash form on face F0001.
    const bool gift = QStringList{"no gift", "no number", "bad number", "no warehouse", "service"}.contains(spoil);
    RedemptionForm form = gift ? d().gift("IC0001", "10", "G001", "啤酒", "WAT", m(8), "1")
                               : d().cash("MemberCard", "F0001", "10", "5");
    // Each branch breaks exactly one field of the valid form.
    if (spoil == QLatin1String("no lookup"))
        form.customer.reset();
    else if (spoil == QLatin1String("card changed"))
        form.cardText = QStringLiteral("JF0001");
    else if (spoil == QLatin1String("padded"))
        form.cardText = QStringLiteral("  IC0001 ");
    else if (spoil == QLatin1String("no mode"))
        form.mode.clear();
    else if (spoil == QLatin1String("no points"))
        form.pointsText = QStringLiteral(" ");
    else if (spoil == QLatin1String("bad points"))
        form.pointsText = QStringLiteral("1O");
    else if (spoil == QLatin1String("no cash"))
        form.cashText.clear();
    else if (spoil == QLatin1String("bad cash"))
        form.cashText = QStringLiteral("5元");
    else if (spoil == QLatin1String("no gift"))
        form.itemName.clear();
    else if (spoil == QLatin1String("no number"))
        form.numberText.clear();
    else if (spoil == QLatin1String("bad number"))
        form.numberText = QStringLiteral("x");
    else if (spoil == QLatin1String("no warehouse"))
        form.warehouseId.clear();
    else if (spoil == QLatin1String("service")) {
        // Switching to a service item of kind NOR and clearing the warehouse must still pass,
        // since only WAT goods need one.
        form.itemCode = QStringLiteral("201");
        form.itemName = QStringLiteral("洗浴");
        form.itemKind = QStringLiteral("NOR");
        form.warehouseId.clear();
    }
    // checkForm on its own must give the same message that redeem returns below.
    QCOMPARE(PointsRedemptions::checkForm(form), message);
    // The log count is taken first, so a refusal can be shown to add no rows.
    const int logRows = d().count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog"));
    const RedemptionResult r = d().redeem(form);
    QCOMPARE(r.message, message);
    QCOMPARE(r.done, message.isEmpty());
    // Passing forms redeem for real, and the no-write checks below only hold for refusals.
    if (message.isEmpty())
        return;
    // A refusal writes nothing anywhere: no log row, no redemption row, and IC0001 keeps its 100
    // points.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")), logRows);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_JiFenProductLog")), 0);
    QCOMPARE(d().money(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), m(100));
}

void TestPointsRedemption::cardNotInUse()
{
    // A card reported lost after the lookup: nothing is redeemed.
    const RedemptionForm f = d().cash("MemberCard", "IC0001", "10", "5");
    // The card is marked after the form's lookup, so the refusal shows that redeem checks the
    // card's state again when it saves.
    d().db().exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = 'g' WHERE CardCode = 'IC0001'"));
    const RedemptionResult r = d().redeem(f);
    QCOMPARE(r.message, QStringLiteral("该卡不在使用中,不能兑换!"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_JiFenProductLog")), 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE Memo LIKE '积分兑换:%'")), 0);
    QCOMPARE(d().money(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), m(100));
}

void TestPointsRedemption::twoGiftsOfOneGoodsOnOneDay()
{
    QVERIFY(d().redeem(d().gift("IC0001", "10", "G001", "啤酒", "WAT", m(8), "1")).done);
    // A later time on the same day, so both gifts must fall on one BTXS row.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    QVERIFY(d().redeem(d().gift("JF0001", "20", "G001", "啤酒", "WAT", m(8), "2")).done);
    // One row for the day: out 1 + 2 = 3 and money 8 + 16 = 24, the second gift adding to the
    // first.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = 'G001' AND BillType = 'BTXS'")), 1);
    QCOMPARE(d().money(QStringLiteral("SELECT OutNumber FROM CK_GoodsChangeLog WHERE GoodsID = 'G001' AND BillType = 'BTXS'")), m(3));
    QCOMPARE(d().money(QStringLiteral("SELECT OutMoney FROM CK_GoodsChangeLog WHERE GoodsID = 'G001' AND BillType = 'BTXS'")), m(24));
    // 10 − 3 = 7 left in the bar warehouse. With 7 left, the goods value of 21 works out at 3
    // each, the average cost, not the gift price of 8.
    QCOMPARE(d().money(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'G001' AND WarehouseID = '002'")),
             m(7));
    // The goods' value follows its average cost.
    QCOMPARE(d().money(QStringLiteral("SELECT SumMoney FROM CK_Goods WHERE GoodsID = 'G001'")), m(21));
}

void TestPointsRedemption::faceText()
{
    // Only slots 0 and 6 are set. In the expected text, slot 0 heads it and slot 6 ends it after
    // the star rule, with blanks between.
    members::CardFootLines foot;
    foot[0] = QStringLiteral("欢迎光临");
    foot[6] = QStringLiteral("谢谢惠顾");
    const RedemptionForm f = d().cash("MemberCard", "IC0001", "80", "50");
    const RedemptionResult r = d().redeem(f);
    QVERIFY(r.done);
    // Lines are joined and ended with \n then \r, including after the last line.
    const QString crlf = QStringLiteral("\n\r");
    // Amounts show two decimals (1000.00, 50.00, 1050.00) while points show as integers (100, 80,
    // 20).
    QCOMPARE(PointsRedemptions::faceText(r, *f.customer, foot),
             QStringList({"欢迎光临", "", "会员卡种:金卡", "卡面编号:F0001", "原有积分:100", "积分兑换:80", "剩余积分:20",
                          "充前原值:1000.00", "兑换充值:50.00", "充后金额:1050.00", "兑换日期:2024-03-05",
                          "卡有效期:2025-01-01", "", "**********************", "谢谢惠顾"})
                     .join(crlf)
                 + crlf);
    // A gift on a count card shows its uses; a client has no card face.
    const RedemptionForm g = d().gift("JC0001", "0", "201", "洗浴", "NOR", m(38), "1");
    // A count card redeeming 0 points for a service item.
    const RedemptionResult rg = d().redeem(g);
    // Checked with contains: the uses line must come right before the gift line.
    QVERIFY(PointsRedemptions::faceText(rg, *g.customer, {}).contains(QStringLiteral("卡中次数:10\n\r兑换礼品:1*洗浴\n\r")));
    const RedemptionForm c = d().cash("GuaZhang", "GZ0001", "1", "1");
    // A client gets an empty face text even when foot lines are given.
    QCOMPARE(PointsRedemptions::faceText(d().redeem(c), *c.customer, foot), QString());
}

void TestPointsRedemption::outsideRowSavedOnce()
{
    // A row from outside, not yet audited, saved from the list: the whole
    // redemption once; a second save (or a second workstation) writes
    // nothing.
    d().db().exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, OperateMode, JiFen, CreateDate, isAudit) "
                                 "VALUES ('X1', 'JF0001', '兑换现金', 50, '2024-03-05', 'n')"));
    // The inserted row is the first that search lists for its day.
    const Redemption outside = d().redemptions().search({QDate(2024, 3, 5), QDate(2024, 3, 5), {}}).first();
    QVERIFY(!outside.isAudited());
    const RedemptionForm f = d().cash("MemberCard", "JF0001", "50", "5");
    // One PointsRedemptions object is kept so the same instance saves twice.
    PointsRedemptions r = d().redemptions();
    // The flag is false for this existing row; twoWorkstationsOnOneCard passes true with
    // newRedemption.
    QVERIFY(r.save(outside, false, f, d().shift).done);
    // The first save audited the row, so the second is refused with the already-audited message
    // and writes nothing.
    const RedemptionResult again = r.save(outside, false, f, d().shift);
    QCOMPARE(again.message, QStringLiteral("已审核,不能编辑!"));
    // Exactly one log row names X1, points went 500 → 450 once, and OldJiFen on X1 records the 500
    // it started from.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE Memo = '积分兑换:X1'")), 1);
    QCOMPARE(d().money(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'JF0001'")), m(450));
    QCOMPARE(d().money(QStringLiteral("SELECT OldJiFen FROM Cs_JiFenProductLog WHERE OpLsh = 'X1'")), m(500));
    // Saved rows are neither edited nor deleted; a row not audited is.
    QVERIFY(!r.remove(QStringLiteral("X1")));
    d().db().exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, isAudit) VALUES ('X2', 'JF0001', 'n')"));
    // X2 was never audited, so remove accepts it, unlike X1.
    QVERIFY(r.remove(QStringLiteral("X2")));
}

void TestPointsRedemption::listSearch()
{
    QVERIFY(d().redeem(d().cash("MemberCard", "IC0001", "10", "1")).done);
    QVERIFY(d().redeem(d().cash("MemberCard", "JF0001", "10", "1")).done);
    // The client's redemption falls two days later, outside a single-day search.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    QVERIFY(d().redeem(d().cash("GuaZhang", "GZ0001", "1", "1")).done);
    // Another store's row on the head office shows too.
    d().db().exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, CardFaceID, ClientName, CreateDate, isAudit) "
                                 "VALUES ('02240305090000000', 'ZZ9', 'Z9', '100%_张', '2024-03-05', 'y')"));
    // A fresh object from the desk, used only to search.
    PointsRedemptions r = d().redemptions();
    // Collects each hit's ClientName in the order search returns them.
    auto names = [&](const QDate &from, const QDate &to, const QString &text) {
        QStringList out;
        for (const Redemption &x : r.search({from, to, text}))
            out << x.ClientName;
        return out;
    };
    const QDate day(2024, 3, 5);
    // The other store's row, inserted straight into the table, is listed with this store's rows
    // for the day.
    QCOMPARE(names(day, day, {}), (QStringList{"张三", "李四", "100%_张"}));
    // Text matches the client name, across the three-day range.
    QCOMPARE(names(day, day.addDays(2), QStringLiteral("张")), (QStringList{"张三", "100%_张"}));
    // Text also matches the card face: "0003" finds face F0003 only.
    QCOMPARE(names(day, day.addDays(2), QStringLiteral("0003")), QStringList{"李四"});
    // Text also matches the card code: "JF" finds JF0001 only.
    QCOMPARE(names(day, day.addDays(2), QStringLiteral("JF")), QStringList{"李四"});
    // The LIKE wildcards in the text match themselves, so "%_" finds only the name containing
    // them, not every row.
    QCOMPARE(names(day, day.addDays(2), QStringLiteral("%_")), QStringList{"100%_张"});
    // Starting a day later leaves only the client's redemption.
    QCOMPARE(names(day.addDays(1), day.addDays(2), {}), QStringList{"宏达公司"});
}

void TestPointsRedemption::failureLeavesBoth_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("write");
    // The pairings place the store and head-office tables on one database, two SQLite files, two
    // PostgreSQL, or a SQLite store with a PostgreSQL head office.
    for (const auto &[p, name] : {std::pair{Pairing::OneDatabase, "one database"}, std::pair{Pairing::TwoSqliteFiles, "two SQLite files"},
                                  std::pair{Pairing::TwoPostgres, "two PostgreSQL"},
                                  std::pair{Pairing::SqliteStorePostgresHeadOffice, "SQLite + PostgreSQL"}}) {
        // A pairing this environment can't run contributes no rows.
        if (!pairingRuns(p))
            continue;
        // "none" is the control row; each other name picks the one write that will be made to
        // throw.
        for (const char *w : {"none", "claim", "bill number", "card", "log", "goods", "warehouse", "stock log", "row"})
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", ") + QString::fromLatin1(w))) << p << QString::fromLatin1(w);
    }
}

void TestPointsRedemption::failureLeavesBoth()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, write);
    // A local TestDb, separate from m_t, supplies the paired databases.
    TestDb t;
    const std::unique_ptr<Pair> pair = makePairDatabases(pairing, t);
    // c.table gives the name to use for a head-office table on this pairing, and c.ho() the
    // connection it lives on.
    Pair::Conns c = connectWithSchemas(*pair, QStringLiteral("ws"));
    // The operator and the stock set are all a redemption needs of a store.
    c.store->exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, HotelID) VALUES ('A1', '001', '管理员', '01')"));
    const SampleStock stock = addSampleStock(*c.store);
    // Beer stocked 10 in the bar warehouse at 3 each, so the gift of 3 can move it to 7.
    stockGoods(*c.store, stock.beer, stock.barWarehouse, 10, Money::fromYuan(3));
    // The card the redemption takes from: 500 points, in use.
    c.ho().exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                               "MoneyOrTimes, NowJiFen, HotelID, isFuCard, EndDate, isBlankOut) VALUES ('JF0001', 'F0003', "
                               "'JiFenCard', '02', '积分卡', '李四', 0, 500, '01', 'n', '2025-01-01', 'n')")
                    .arg(c.table(QStringLiteral("HY_Member"))));
    const QString outside = c.table(QStringLiteral("Cs_JiFenProductLog"));
    // The unaudited outside row that save will claim and fill in.
    c.ho().exec(QStringLiteral("INSERT INTO %1 (OpLsh, CardCode, isAudit) VALUES ('X1', 'JF0001', 'n')").arg(outside));

    OperatorSession op;
    op.setRow(*c.store->row(QStringLiteral("SELECT * FROM Sys_Account WHERE EmployeSN = '001'")));
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    const members::HeadOfficeDb ho{c.ho(), c.schema};
    // Snapshot of every place a save writes. On the head office: card points, log count and
    // audited rows. On the store: goods and warehouse stock, stock log rows and Sys_Maxlsh rows.
    // It also counts open prepared statements on both connections.
    auto state = [&] {
        QStringList s;
        s << generalNumber(Money::fromVariant(c.ho().scalar(QStringLiteral("SELECT NowJiFen FROM %1 WHERE CardCode = 'JF0001'")
                                                                .arg(c.table(QStringLiteral("HY_Member"))))));
        s << c.ho().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table(QStringLiteral("HY_CardValueOpLog")))).toString();
        s << c.ho().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE isAudit = 'y'").arg(outside)).toString();
        s << generalNumber(Money::fromVariant(c.store->scalar(QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = 'G001'"))));
        s << generalNumber(
            Money::fromVariant(c.store->scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'G001'"))));
        s << c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog")).toString();
        s << c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh")).toString();
        // The open prepared statements must also match after a failed save, so a failure leaves
        // none behind.
        s << QString::number(preparedCount(*c.store) + (c.headOffice ? preparedCount(*c.headOffice) : 0));
        return s;
    };
    // The statement a write begins with (or holds), on the connection it runs on.
    struct Target
    {
        Db *db;
        QString start;
        QString holds;
    };
    // claim throws at the first UPDATE of the redemption table, while row matches only an UPDATE
    // that begins by setting CardCode. The trailing space in "UPDATE CK_Goods " keeps updates of
    // CK_GoodsStockByWarehouse and CK_GoodsChangeLog from matching goods.
    const QHash<QString, Target> writes{
        {QStringLiteral("claim"), {&c.ho(), QStringLiteral("UPDATE ") + outside, {}}},
        {QStringLiteral("bill number"), {c.store.get(), {}, QStringLiteral("Sys_Maxlsh")}},
        {QStringLiteral("card"), {&c.ho(), QStringLiteral("UPDATE HY_Member"), {}}},
        {QStringLiteral("log"), {&c.ho(), QStringLiteral("INSERT INTO HY_CardValueOpLog"), {}}},
        {QStringLiteral("goods"), {c.store.get(), QStringLiteral("UPDATE CK_Goods "), {}}},
        {QStringLiteral("warehouse"), {c.store.get(), {}, QStringLiteral("CK_GoodsStockByWarehouse")}},
        {QStringLiteral("stock log"), {c.store.get(), {}, QStringLiteral("CK_GoodsChangeLog")}},
        {QStringLiteral("row"), {&c.ho(), QStringLiteral("UPDATE ") + outside + QStringLiteral(" SET CardCode"), {}}}};
    // The baseline, taken before any observer is set, that every failing row must return to.
    const QStringList before = state();
    if (writes.contains(write)) {
        const Target t = writes.value(write);
        // The observer is handed each statement run on that connection; throwing DbError from it
        // makes that one write fail.
        t.db->setStatementObserver([t](const QString &sql, const QVariantList &) {
            // Reads never trip holds, so selecting from the target table is unaffected.
            const bool isWrite = !sql.startsWith(QLatin1String("SELECT"));
            if ((!t.start.isEmpty() && sql.startsWith(t.start)) || (!t.holds.isEmpty() && isWrite && sql.contains(t.holds)))
                throw DbError(QStringLiteral("injected"), sql);
        });
    }
    // Built by hand, since this test has no desk: a 60-point gift of 3 beers at 8 from the bar
    // warehouse.
    RedemptionForm f;
    f.customer = findRedemptionCustomer(ho, QStringLiteral("MemberCard"), QStringLiteral("JF0001"));
    QVERIFY(f.customer);
    f.cardText = QStringLiteral("JF0001");
    f.mode = RedemptionMode::Gift;
    f.pointsText = QStringLiteral("60");
    f.itemCode = stock.beer;
    f.itemName = QStringLiteral("啤酒");
    f.itemKind = QStringLiteral("WAT");
    f.price = m(8);
    f.numberText = QStringLiteral("3");
    f.createDate = QStringLiteral("2024-03-05");
    f.warehouseId = stock.barWarehouse;
    PointsRedemptions r(*c.store, ho, op, clock);
    // Any listed row will do, since only its OpLsh is then set to X1; value(0) gives a default
    // Redemption if search finds none.
    Redemption row = r.search({QDate(1900, 1, 1), QDate(2100, 1, 1), {}}).value(0);
    row.OpLsh = QStringLiteral("X1");
    bool failed = false;
    try {
        // The shift is given inline as date and shift name.
        const RedemptionResult res = r.save(row, false, f, {QStringLiteral("2024-03-05"), QStringLiteral("早班")});
        QVERIFY2(res.done, qPrintable(res.message));
    } catch (const DbError &) {
        failed = true;
    }
    // Both observers are cleared before state() runs again.
    for (Db *db : {c.store.get(), &c.ho()})
        db->setStatementObserver({});
    // Control row: points 500 − 60 = 440, one log row, X1 audited, stock 10 − 3 = 7 in goods and
    // warehouse, and one stock log row.
    if (write == QLatin1String("none")) {
        QVERIFY(!failed);
        QCOMPARE(state().mid(0, 6), (QStringList{"440", "1", "1", "7", "7", "1"}));
        // A good save leaves no prepared statement open either.
        QCOMPARE(state().last(), QStringLiteral("0"));
        return;
    }
    QVERIFY(failed);
    // Whichever single write failed, every counted value on both sides is as it was before.
    QCOMPARE(state(), before);
}

void TestPointsRedemption::twoWorkstationsOnOneCard()
{
    // Two desks redeem from one card at once, each from the points it
    // looked up: both count, and the log rows follow one another.
    constexpr int kRounds = 6;
    // Both threads reuse this one form, whose lookup saw 500 points, for every save.
    const RedemptionForm looked = d().cash("MemberCard", "JF0001", "10", "1");
    // X1 is the outside row both threads race for at the end.
    d().db().exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, isAudit) VALUES ('X1', 'JF0001', 'n')"));
    // A two-party barrier lines the threads up before each round so their saves overlap.
    std::barrier meet(2);
    // Per-thread slots indexed by which, so the two threads never write the same element.
    QStringList errors[2];
    int done[2] = {0, 0};
    int refusedOutside[2] = {0, 0};
    auto station = [&](int which) {
        return QThread::create([&, which] {
            try {
                // Each thread opens its own connection under its own name.
                Db db(QStringLiteral("station-%1").arg(which));
                QString error;
                if (!db.open(m_t->params(), &error)) {
                    errors[which] << error;
                    return;
                }
                FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
                OperatorSession session = d().ws.ctx->session;
                // Store and head office on this one connection, with an empty schema.
                PointsRedemptions r(db, members::HeadOfficeDb{db, {}}, session, clock);
                for (int round = 0; round < kRounds; ++round) {
                    meet.arrive_and_wait();
                    // The true flag with newRedemption adds a new row each round.
                    if (r.save(r.newRedemption(), true, looked, d().shift).done)
                        ++done[which];
                    // The clock moves 3 ms each round, so successive rounds don't share a time.
                    clock.advanceMs(3);
                }
                // One outside row saved from both at once.
                meet.arrive_and_wait();
                Redemption outside;
                outside.OpLsh = QStringLiteral("X1");
                // Exactly one thread may save X1. The other must get the already-audited refusal,
                // and any other outcome counts as an error.
                const RedemptionResult x = r.save(outside, false, looked, d().shift);
                if (x.done)
                    ++done[which];
                else if (x.message == QStringLiteral("已审核,不能编辑!"))
                    ++refusedOutside[which];
                else
                    errors[which] << x.message;
            } catch (const DbError &e) {
                errors[which] << e.message();
            }
        });
    };
    // QThread::create returns a new thread; the unique_ptrs delete both once the test ends.
    std::unique_ptr<QThread> one(station(0)), two(station(1));
    one->start();
    two->start();
    // Each thread gets up to two minutes.
    QVERIFY(one->wait(120000));
    QVERIFY(two->wait(120000));
    QCOMPARE((errors[0] + errors[1]).join(QLatin1Char(';')), QString());
    // 6 rounds × 2 threads + 1 outside row = 13 saves done, none lost.
    QCOMPARE(done[0] + done[1], 2 * kRounds + 1);
    QCOMPARE(refusedOutside[0] + refusedOutside[1], 1);
    // 500 − 10 × 13 = 370 points, so every save counted even though the form came from one lookup.
    QCOMPARE(d().money(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'JF0001'")), m(500 - 10 * (2 * kRounds + 1)));
    // Ordered by new value, the i-th row must go from 500 − 10i to 490 − 10i, so no two saves
    // started from the same balance.
    QList<QSqlRecord> log = d().db().rows(QStringLiteral("SELECT OldJiFenValue, NowJiFenValue FROM HY_CardValueOpLog "
                                                         "WHERE Memo LIKE '积分兑换:%' ORDER BY NowJiFenValue DESC"));
    QCOMPARE(log.size(), 2 * kRounds + 1);
    for (int i = 0; i < log.size(); ++i) {
        QCOMPARE(Money::fromVariant(log.at(i).value(0)), m(500 - 10 * i));
        QCOMPARE(Money::fromVariant(log.at(i).value(1)), m(490 - 10 * i));
    }
    // Each of the 13 saves left one audited row, X1 included.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_JiFenProductLog WHERE isAudit = 'y'")), 2 * kRounds + 1);
}

void TestPointsRedemption::placeholderRebuiltInPlace()
{
    // The table as the front desk made it on the store, with two rows.
    Db &db = d().db();
    // The current table is dropped and recreated in the front desk's layout: an identity OpLsh,
    // and no face, group or name columns.
    db.exec(QStringLiteral("DROP TABLE Cs_JiFenProductLog"));
    db.exec(QStringLiteral("CREATE TABLE Cs_JiFenProductLog (OpLsh %1, CardCode %2, OperateMode %2, ItemCode %2, ItemName %2, "
                           "Number %3 DEFAULT 0, Price %4 DEFAULT 0, GiveMoney %4 DEFAULT 0, JiFen %3 DEFAULT 0, Operator %2, "
                           "CreateDate %2, isAudit %2 DEFAULT 'n', isBackup %2 DEFAULT 'n', isTransfer %2 DEFAULT 'n')")
                .arg(db.typeFor(QStringLiteral("IDENTITY")), db.typeFor(QStringLiteral("TEXT")),
                     db.typeFor(QStringLiteral("DECIMAL")), db.typeFor(QStringLiteral("MONEY"))));
    // The two rows leave OpLsh to the identity; the first is expected to read back as "1".
    db.exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (CardCode, OperateMode, ItemCode, ItemName, Number, Price, GiveMoney, "
                           "JiFen, Operator, CreateDate, isAudit) VALUES "
                           "('IC0001', '兑换礼品', 'W001', '可乐', 2, 10, 20, 40, '管理员', '2024-03-01', 'y'), "
                           "('JF0001', '兑换现金', '', '', 0, 0, 5, 50, '管理员', '2024-03-02', 'y')"));
    // The schema version is kept and then wound back to 1, so applySchemas runs the upgrade over
    // the old table.
    const int version = db.scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'customer-headoffice'")).toInt();
    db.exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 1 WHERE ModuleName = 'customer-headoffice'"));
    applySchemas(db, TestDb::headOfficeSchemas());
    // The upgrade ends at the version it had before.
    QCOMPARE(db.scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'customer-headoffice'")).toInt(), version);
    const QList<Redemption> rows = d().redemptions().search({QDate(2024, 3, 1), QDate(2024, 3, 2), {}});
    QCOMPARE(rows.size(), 2);
    // The old identity value survives as the text OpLsh "1", and the numbers come through as
    // Money.
    QCOMPARE(rows.at(0).OpLsh, QStringLiteral("1"));
    QCOMPARE(rows.at(0).ItemName, QStringLiteral("可乐"));
    QCOMPARE(rows.at(0).Number, m(2));
    QCOMPARE(rows.at(0).GiveMoney, m(20));
    QCOMPARE(rows.at(0).JiFen, m(40));
    QVERIFY(rows.at(0).isAudited());
    QCOMPARE(rows.at(1).CardCode, QStringLiteral("JF0001"));
    // The console's member tab reads it.
    QCOMPARE(frontdesk::MemberTabs::pointsRedemptions(db, QStringLiteral("IC0001"), QDate(2024, 3, 1), QDate(2024, 3, 1)).size(), 1);
}

void TestPointsRedemption::placeholderMovedToTheHeadOffice()
{
    // A store of its own that still has the front desk's table: its rows
    // go to the head office once, keyed by the store, and the console's
    // tab reads them there.
    TestDb t;
    // The store needs a database of its own, so the pairing is two files or two PostgreSQL
    // databases, following the driver under test.
    const Pairing pairing = driverUnderTest() == DbDriver::Postgres ? Pairing::TwoPostgres : Pairing::TwoSqliteFiles;
    const std::unique_ptr<Pair> pair = makePairDatabases(pairing, t);
    Pair::Conns c = connectWithSchemas(*pair, QStringLiteral("ws"));
    Db &store = *c.store;
    // This layout passes only three types, so every numeric column, including Number and JiFen, is
    // MONEY.
    store.exec(QStringLiteral("CREATE TABLE Cs_JiFenProductLog (OpLsh %1, CardCode %2, OperateMode %2, ItemCode %2, ItemName %2, "
                              "Number %3 DEFAULT 0, Price %3 DEFAULT 0, GiveMoney %3 DEFAULT 0, JiFen %3 DEFAULT 0, Operator %2, "
                              "CreateDate %2, isAudit %2 DEFAULT 'n', isBackup %2 DEFAULT 'n', isTransfer %2 DEFAULT 'n')")
                   .arg(store.typeFor(QStringLiteral("IDENTITY")), store.typeFor(QStringLiteral("TEXT")),
                        store.typeFor(QStringLiteral("MONEY"))));
    store.exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (CardCode, OperateMode, ItemName, Number, GiveMoney, JiFen, "
                              "CreateDate, isAudit) VALUES ('IC0001', '兑换礼品', '可乐', 1, 10, 30, '2024-03-01', 'y')"));
    const members::HeadOfficeDb ho{c.ho(), c.schema};
    // One row is moved, and the store's table is dropped afterwards.
    QCOMPARE(moveStoreRedemptions(store, ho, QStringLiteral("01")), 1);
    QVERIFY(!store.tableExists(QStringLiteral("Cs_JiFenProductLog")));
    // A second call finds no table and moves 0, so the rows go across once.
    QCOMPARE(moveStoreRedemptions(store, ho, QStringLiteral("01")), 0);
    const auto moved = c.ho().row(QStringLiteral("SELECT OpLsh, ItemName, JiFen, isAudit FROM %1")
                                      .arg(c.table(QStringLiteral("Cs_JiFenProductLog"))));
    QVERIFY(moved);
    // The moved OpLsh joins store and old identity with a dash: store "01" and identity 1 give
    // "01-1".
    QCOMPARE(moved->value(0).toString(), QStringLiteral("01-1"));
    QCOMPARE(moved->value(1).toString(), QStringLiteral("可乐"));
    QCOMPARE(Money::fromVariant(moved->value(2)), m(30));
    // The console's tab now finds the moved row on the head office.
    QCOMPARE(frontdesk::MemberTabs::pointsRedemptions(c.ho(), QStringLiteral("IC0001"), QDate(2024, 3, 1), QDate(2024, 3, 1)).size(),
             1);
}

// Creates a QCoreApplication, with no GUI, and runs every test slot.
QTEST_GUILESS_MAIN(TestPointsRedemption)
#include "tst_pointsredemption.moc"
