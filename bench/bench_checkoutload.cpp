// Opening the checkout of a bill: the checkout session's loading (payment
// buttons, coupon and ticket rows, hands and member card, the settled-bill
// row, the stored bill rate onto the lines, the earlier payments with the
// card's balance, the lines priced into the totals, the lines) against the
// statements it needs written by hand on a bare connection. Bills of 1, 3
// and 10 hands with 10, 100 and 1,000 lines, settled before with a member
// card and cash and opened to be settled again. The statements of one
// opening must not grow with the hands or the lines.
#include "bench/BenchCommon.h"
#include "checkout/CheckoutSession.h"
#include "checkout/SettledBill.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// The bill key and settlement number shared by buildBill and bareOpening, so both sides work on
// the same rows.
const QString kBill = QStringLiteral("KP2403059001");
const QString kCksn = QStringLiteral("SN2403059001");

// The bill: its hands (the card IC0001 on the first), its lines spread over
// them, settled with the bill rate 0.9, paid 50 from the card and the rest
// in cash.
void buildBill(Db &db, int hands, int lines)
{
    // The hands, lines, header and both payments are committed together at the end of buildBill.
    Db::Transaction tx(db);
    QList<frontdesk::Hand> hs;
    for (int h = 0; h < hands; ++h) {
        frontdesk::Hand hand;
        hand.KTSN = kBill;
        // The first hand's YKSN equals the bill key. The hand query in bareOpening sorts YKSN =
        // KTSN first, so that first hand is the one carrying the card.
        hand.YKSN = h == 0 ? kBill : QStringLiteral("YS24030590%1").arg(h, 2, 10, QLatin1Char('0'));
        hand.RoomDetailSN = QStringLiteral("A01");
        hand.RoomDetailName = QStringLiteral("A01房");
        hand.DiningRoomSN = QStringLiteral("R01");
        hand.DishCardSn = QStringLiteral("S%1").arg(h);
        hand.OpenDate = hand.RealDate = QStringLiteral("2024-03-05");
        hand.OpenTime = QStringLiteral("09:30");
        // Every hand is written as already checked out.
        hand.Status = QStringLiteral("4");
        hand.isCheckout = QStringLiteral("y");
        hand.HotelID = QStringLiteral("01");
        if (h == 0) {
            hand.MemberCode = QStringLiteral("IC0001");
            hand.CardGroupID = QStringLiteral("IdCard");
        } else {
            // Only the first hand carries the card. The others have their card fields cleared
            // explicitly.
            hand.MemberCode.clear();
            hand.CardGroupID.clear();
        }
        frontdesk::insertHand(db, hand);
        hs << hand;
    }
    for (int l = 0; l < lines; ++l) {
        // Lines go round-robin over the hands, line l to hand l % hands, so 10 lines on 3 hands
        // split 4, 3 and 3.
        const frontdesk::Hand &h = hs[l % hands];
        orders::OrderLine line;
        line.BuyItemLsh = QStringLiteral("L%1").arg(l, 5, 10, QLatin1Char('0'));
        line.KTSN = kBill;
        line.YKSN = h.YKSN;
        line.DishCardSn = h.DishCardSn;
        line.RoomDetailSN = h.RoomDetailSN;
        line.RoomDetailName = h.RoomDetailName;
        line.DishTypeFlag = QStringLiteral("NOR");
        line.DishSN = QStringLiteral("101");
        line.DishName = QStringLiteral("足疗60分钟");
        line.DishTypeSN = QStringLiteral("C01");
        line.UnitID = QStringLiteral("钟");
        line.Number = 1;
        line.Price = Money::fromYuan(98);
        line.isAgio = QStringLiteral("y");
        line.AgioRate = 0.9;
        line.isGive = QStringLiteral("n");
        line.isItemOfSet = QStringLiteral("n");
        line.isCancel = QStringLiteral("n");
        // Lines are written as checked out, which matches the isCheckOut value the rate update in
        // bareOpening binds.
        line.isCheckOut = QStringLiteral("y");
        line.Status = QStringLiteral("2");
        orders::insertOrderLine(db, line);
    }
    CheckoutHeader head;
    head.CKSN = kCksn;
    head.KTSN = kBill;
    head.isCheckOut = QStringLiteral("y");
    head.CheckOutTimes = 1;
    head.AgioRate = 0.9;
    // The header total is 98 times 0.9 times the line count, so 10 lines give 882.
    head.RealMoney = Money::fromYuan(98).times(0.9 * lines);
    insertCheckoutHeader(db, head);
    CheckoutPayment card;
    card.CKSN = kCksn;
    card.CheckTypeID = card.VipType = QStringLiteral("IdCard");
    card.CheckTypeName = QStringLiteral("充值卡");
    card.VipID = QStringLiteral("IC0001");
    card.RealMoney = Money::fromYuan(50);
    insertCheckoutPayment(db, card);
    // Cash starts as a copy of the card row and loses the card fields. It pays the rest, 882 − 50
    // = 832 for 10 lines, so the two payments add up to the header total.
    CheckoutPayment cash = card;
    cash.CheckTypeID = QStringLiteral("XianJin");
    cash.CheckTypeName = QStringLiteral("现金");
    cash.VipType.clear();
    cash.VipID.clear();
    cash.RealMoney = head.RealMoney - card.RealMoney;
    insertCheckoutPayment(db, cash);
    tx.commit();
}

// The same opening by hand: every statement the loading needs, every row
// read, every column converted.
qint64 bareOpening(QSqlDatabase h)
{
    // The payment types are read before the transaction begins, as a separate statement.
    qint64 seen = readAllRows(h, QStringLiteral("SELECT CheckTypeID, CheckTypeName, IsSystem, ShowOrder, ToRmbRate, CheckValue, "
                                                "SaleValue FROM CW_CheckoutType WHERE isStop = 'n' AND IsSystem IN ('n', 'y') "
                                                "AND CheckTypeID NOT IN ('JiCiCard', 'ShiDuanCard', 'KFCheck') "
                                                "ORDER BY ShowOrder, CheckTypeID"));
    // The statements from here to the commit run as one transaction. The final line read comes
    // after it.
    h.transaction();
    seen += readAllRows(h, QStringLiteral("SELECT isCheckOut FROM CY_CheckOut WHERE KTSN = ?"), {kBill});
    seen += readAllRows(h, QStringLiteral("SELECT * FROM CY_CheckOutTpTq WHERE KTSN = ? ORDER BY TpTqID"), {kBill});
    seen += readAllRows(h, QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE IsSystem IN ('P1', 'P2', 'P3') "
                                          "AND isStop = 'n'"));
    seen += readAllRows(h, QStringLiteral("SELECT * FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n' "
                                          "ORDER BY CASE WHEN YKSN = KTSN THEN 0 ELSE 1 END, COALESCE(RealDate, OpenDate), OpenTime, YKSN"),
                        {kBill});
    seen += readAllRows(h, QStringLiteral("SELECT CardCode, CardFaceID, ClientName, MoneyOrTimes, XFMoneyOrTimes, NowJiFen, "
                                          "isQianZhangXiaoFei, AgioRate, CardTypeID, Memo, isFuCard, EndDate, SupCardCode "
                                          "FROM HY_Member WHERE CardCode = ?"),
                        {QStringLiteral("IC0001")});
    seen += readAllRows(h, QStringLiteral("SELECT * FROM CY_CheckOut WHERE KTSN = ?"), {kBill});
    QSqlQuery rate(h);
    // Raises or sets each line's rate to the larger of LowerAgioRate and the bound 0.9. It skips
    // set parts, given lines, lines with a VipType, lines without a discount, cancelled lines and
    // lines whose isCheckOut differs from the bound value.
    rate.prepare(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = CASE WHEN LowerAgioRate > ? THEN LowerAgioRate ELSE ? END "
                                "WHERE KTSN = ? AND isItemOfSet = 'n' AND isGive = 'n' AND COALESCE(VipType, '') = '' "
                                "AND isAgio = 'y' AND isCancel = 'n' AND isCheckOut = ?"));
    rate.addBindValue(0.9);
    rate.addBindValue(0.9);
    rate.addBindValue(kBill);
    rate.addBindValue(QStringLiteral("y"));
    rate.exec();
    seen += readAllRows(h, QStringLiteral("SELECT * FROM CY_CheckOutDetail WHERE CKSN = ? ORDER BY DetailID"), {kCksn});
    // The card's balance is read a second time, on its own, after the earlier payments.
    seen += readAllRows(h, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {QStringLiteral("IC0001")});
    // The pricing read leaves out cancelled lines and set parts, using COALESCE so that NULL flags
    // count as 'n'.
    seen += readAllRows(h, QStringLiteral("SELECT BuyItemLsh, DishSN, DishTypeFlag, Number, Price, GiveNumber, isGive, isAgio, "
                                          "AgioRate, AgioMoney, JiCiNumber, VipType, WaiterPayMoney, isJiFen, isGifts, "
                                          "isServerMoney, FeeMoney, ChengBen, isCheckOut, isMulPrice, BuyDishDate, SvrStartTime, "
                                          "ParentBuyItemSN, SvrEndTime FROM CY_BuyDish WHERE KTSN = ? "
                                          "AND COALESCE(isCancel, 'n') <> 'y' AND COALESCE(isItemOfSet, 'n') <> 'y' "
                                          "ORDER BY ShowOrder, BuyItemLsh"),
                        {kBill});
    h.commit();
    // The full line rows are read after the commit, ordered by card, room and show order.
    seen += readAllRows(h, QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND isCancel = 'n' AND isItemOfSet = 'n' "
                                          "ORDER BY COALESCE(DishCardSn, ''), COALESCE(RoomDetailSN, ''), ShowOrder"),
                        {kBill});
    // Returns the sum of what every readAllRows call gave back.
    return seen;
}

struct Desk
{
    // Each Desk is a fresh database holding one bill of the given shape. The pricing settings are
    // held only after the bill exists.
    Desk(DbDriver driver, int hands, int lines) : db(freshDb(driver)), desk(*db, true)
    {
        buildBill(desk.db(), hands, lines);
        desk.heldPricing = desk.pricingSettings();
    }
    std::unique_ptr<CheckoutSession> open() { return desk.open(kBill); }
    // Resets the counts and does one opening, so the result is the statement count of a single
    // opening.
    qint64 statements()
    {
        desk.db().resetCounts();
        open();
        return desk.db().statementCount();
    }
    std::unique_ptr<TestDb> db;
    CheckoutDesk desk;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Opening the checkout of a bill settled before with a member card and cash (hands, lines, card,\n"
                "earlier payments, the bill rate onto the lines, the lines priced) against its statements run by hand\n");
    for (DbDriver driver : benchDrivers()) {
        QStringList counts;
        QSet<qint64> distinct;
        for (const int hands : {1, 3, 10}) {
            for (const int lines : {10, 100, 1000}) {
                Desk d(driver, hands, lines);
                BareConnection bare(d.db->params());
                qint64 sink = 0;
                // The statements are counted once, before the timing, on an opening of its own.
                const qint64 statements = d.statements();
                // Bills of 1,000 lines get 10 runs and smaller bills get 30. Both sides open the
                // same bill each run.
                const Pair p = measurePair(lines >= 1000 ? 10 : 30, [&] { d.open(); }, [&] { sink += bareOpening(bare.db()); });
                report(QStringLiteral("checkout opening, %1 hands, %2 lines").arg(hands).arg(lines), driver, p, 2.0,
                       QStringLiteral("%1 statements").arg(statements));
                counts << QStringLiteral("%1x%2: %3").arg(hands).arg(lines).arg(statements);
                distinct.insert(statements);
                // The bare results are summed into sink and tested here, so the value bareOpening
                // returns is used.
                if (sink < 0)
                    return 2;
            }
        }
        // The goal holds only when all nine shapes, 1, 3 and 10 hands by 10, 100 and 1,000 lines,
        // gave the same statement count.
        noteGoal(QStringLiteral("statements per opening by hands x lines: ") + counts.join(QStringLiteral(", ")),
                 distinct.size() == 1);
    }
    return exitCode();
}
