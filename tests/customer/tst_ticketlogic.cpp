// Package tickets without their windows: the ticket and coupon types with
// their bound items, the registration of numbered tickets, and their sale
// and refund with the money posted, on the database under test.
#include "checkout/CheckoutCommit.h"
#include "checkout/ShiftHandover.h"
#include "checkout/TicketsAndCoupons.h"
#include "customer/TicketCodes.h"
#include "customer/TicketList.h"
#include "customer/TicketTypes.h"
#include "tests/checkout/CheckoutFixture.h"
#include "tests/customer/TicketDesk.h"

#include <QSqlQuery>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Wraps whole-yuan amounts as Money, so the data rows can give prices, totals and balances as
// plain ints, such as 720 for the sale of nine tickets at 80.
Money yuan(int y)
{
    return Money::fromYuan(y);
}

} // namespace

// Runs the package ticket rules on a fresh test database for each test function, driving them
// through a TicketDesk built over that database. No dialog is involved.
class TestTicketLogic : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Owns the desk for one test function; init builds it over m_t and cleanup drops it.
    std::unique_ptr<TicketDesk> m_desk;
    // Gives short access to the desk, its database, clock, fixture bill ids and sale helpers. It
    // must only be called between init and cleanup, while m_desk is set.
    TicketDesk &d() { return *m_desk; }
    // Builds a new TicketTypes on each call, over the desk's database and clock and for the given
    // family (tickets unless told otherwise). Nothing is held between calls, so every call sees
    // the rows as they stand now.
    TicketTypes types(TicketFamily family = TicketFamily::Ticket) { return TicketTypes(d().db(), d().ws.clock, family); }

private slots:
    // QtTest runs this before every test function; each test therefore starts from its own TestDb
    // and desk, and rows written by one test never reach the next.
    void init()
    {
        // Checks the database requirement before any test object is built over it.
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<TicketDesk>(*m_t);
    }
    // Runs after every test function and releases the objects in reverse order of creation: the
    // desk first, since it was made from *m_t, then the database.
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void newTypesAndTheirDefaults();
    void goodsTypeKeepsNoValue();
    void typeWithoutNameNeverStored();
    void itemBoundOncePerList();
    void typeInUseNotDeleted_data();
    void typeInUseNotDeleted();
    void typeDeletedWholeOrNotAtAll();
    void kindChangeKeepsItsList();

    void registration_data();
    void registration();
    void registeredTicketColumns();

    void saleAndRefund_data();
    void saleAndRefund();
    void saleListedByTheHandover();
    void failureAtEachWrite_data();
    void failureAtEachWrite();
    void salesLists();
    void soldTicketUsedAtCheckout();
};

// A ticket type and a coupon type as "新增" makes them; ids from one "Tp"
// counter: a coupon type after two ticket types gets the third number.
void TestTicketLogic::newTypesAndTheirDefaults()
{
    // Two ticket types and a coupon type are drawn in turn, so the shared counter runs 0001, 0002,
    // 0003 across both families. The ids are "Tp", then the clock date 240305, then that counter.
    TicketType a = types().newType();
    TicketType b = types().newType();
    TicketType c = types(TicketFamily::Coupon).newType();
    QCOMPARE(a.CheckTypeID, QStringLiteral("Tp2403050001"));
    QCOMPARE(b.CheckTypeID, QStringLiteral("Tp2403050002"));
    QCOMPARE(c.CheckTypeID, QStringLiteral("Tp2403050003"));
    // The family sets the starting kind: "P1" for a ticket type, "Q1" for a coupon type.
    QCOMPARE(a.IsSystem, QStringLiteral("P1"));
    QCOMPARE(c.IsSystem, QStringLiteral("Q1"));
    // Drawing a new type only reserves an id and fills the object; no CW_CheckoutType row exists
    // until save is called.
    QVERIFY(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID LIKE 'Tp24%'")) == 0);

    a.CheckTypeName = QStringLiteral("十次足浴票");
    c.CheckTypeName = QStringLiteral("果盘券");
    QCOMPARE(types().save(a), TicketTypes::SaveStatus::Saved);
    QCOMPARE(types(TicketFamily::Coupon).save(c), TicketTypes::SaveStatus::Saved);
    // Reads one stored type row and dereferences the optional without a check, so a missing row
    // would end the test. COALESCE turns a NULL isBackup into an empty string.
    const auto row = [&](const QString &id) {
        return *d().db().row(QStringLiteral("SELECT CheckTypeName, IsSystem, SaleValue, CheckValue, ToRmbRate, isStop, Memo, "
                                            "isTransfer, COALESCE(isBackup, '') FROM CW_CheckoutType WHERE CheckTypeID = ?"),
                             {id});
    };
    const QSqlRecord ticket = row(a.CheckTypeID);
    // Column 0 is the name. A saved ticket type gets a zero sale value and zero face value, a rate
    // of 1.0, isStop "n", an empty Memo, isTransfer "n" and isBackup "n".
    QCOMPARE(ticket.value(1).toString(), QStringLiteral("P1"));
    QCOMPARE(Money::fromVariant(ticket.value(2)), Money());
    QCOMPARE(Money::fromVariant(ticket.value(3)), Money());
    QCOMPARE(ticket.value(4).toDouble(), 1.0);
    QCOMPARE(ticket.value(5).toString(), QStringLiteral("n"));
    QCOMPARE(ticket.value(6).toString(), QString());
    QCOMPARE(ticket.value(7).toString(), QStringLiteral("n"));
    QCOMPARE(ticket.value(8).toString(), QStringLiteral("n"));
    const QSqlRecord coupon = row(c.CheckTypeID);
    QCOMPARE(coupon.value(1).toString(), QStringLiteral("Q1"));
    // The coupon type gets no isBackup value: NULL reads back as empty through the COALESCE, while
    // the ticket type has "n".
    QCOMPARE(coupon.value(8).toString(), QString());
    // Each family lists its own types only.
    QStringList ids;
    // Only coupon types are listed: the three coupon types of the fixture, with the new one in the
    // order shown and no ticket types.
    for (const TicketType &t : types(TicketFamily::Coupon).list())
        ids << t.CheckTypeID;
    QCOMPARE(ids, (QStringList{d().bills.cashCoupon, c.CheckTypeID, d().bills.goodsCoupon, d().bills.discountCoupon}));
}

// "商品套票" saved with a value of 5 stores 0, and keeps 0 when switched to
// "现金套票" without a new value.
void TestTicketLogic::goodsTypeKeepsNoValue()
{
    // Kind "P2" is the goods ticket kind; the face value of 5 set below is meant to be dropped on
    // save.
    TicketType t = types().newType();
    t.CheckTypeName = QStringLiteral("足浴套票");
    t.IsSystem = QStringLiteral("P2");
    t.CheckValue = yuan(5);
    QCOMPARE(types().save(t), TicketTypes::SaveStatus::Saved);
    // save writes the zeroed value back into the caller's object as well as into the row, so t
    // already carries 0 before the next save.
    QCOMPARE(t.CheckValue, Money());
    const auto value = [&] {
        return Money::fromVariant(d().db().scalar(QStringLiteral("SELECT CheckValue FROM CW_CheckoutType WHERE CheckTypeID = ?"),
                                                  {t.CheckTypeID}));
    };
    QCOMPARE(value(), Money());
    // The kind goes back to "P1" with CheckValue still 0 from the last save, so the stored value
    // stays 0 instead of the 5 first typed.
    t.IsSystem = QStringLiteral("P1");
    QCOMPARE(types().save(t), TicketTypes::SaveStatus::Saved);
    QCOMPARE(value(), Money());
    // A goods-discount type keeps its discount.
    t.IsSystem = QStringLiteral("P3");
    // For kind "P3" the value is kept: 7 yuan goes in and 7 yuan reads back.
    t.CheckValue = yuan(7);
    QCOMPARE(types().save(t), TicketTypes::SaveStatus::Saved);
    QCOMPARE(value(), yuan(7));
}

void TestTicketLogic::typeWithoutNameNeverStored()
{
    // A new type whose name was never set is refused as NoName, and its reserved id never gets a
    // row.
    TicketType t = types().newType();
    QCOMPARE(types().save(t), TicketTypes::SaveStatus::NoName);
    QCOMPARE(TicketTypes::refusalText(TicketTypes::SaveStatus::NoName), QStringLiteral("请输入类型名称!"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ?"), {t.CheckTypeID}), 0);
    // An existing type emptied keeps its name.
    TicketType old = types().list().first();
    old.CheckTypeName.clear();
    QCOMPARE(types().save(old), TicketTypes::SaveStatus::NoName);
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT CheckTypeName FROM CW_CheckoutType WHERE CheckTypeID = ?"), {old.CheckTypeID}).toString(),
             QStringLiteral("百元套票"));
    // A name of blanks passes; a type deleted meanwhile is not stored again.
    old.CheckTypeName = QStringLiteral(" ");
    // Only an empty name is refused; a single blank is saved as given.
    QCOMPARE(types().save(old), TicketTypes::SaveStatus::Saved);
    TicketType gone = types().newType();
    // Marking a type that was never stored as not new makes save update a row that does not exist,
    // which reports Gone and inserts nothing.
    gone.isNew = false;
    gone.CheckTypeName = QStringLiteral("无");
    QCOMPARE(types().save(gone), TicketTypes::SaveStatus::Gone);
}

// The same item bound twice to one list is refused, one row kept; another
// list of the type takes it; nothing is bound without a type.
void TestTicketLogic::itemBoundOncePerList()
{
    // The fixture's goods ticket type already has item "101" bound in its "P2" list, as the
    // listing further down shows.
    const QString type = d().bills.goodsTicket;
    using B = TicketTypes::BindStatus;
    QCOMPARE(types().bind(type, QStringLiteral("P2"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT")), B::Bound);
    // Binding "W001" to "P2" a second time is refused and still leaves one row.
    QCOMPARE(types().bind(type, QStringLiteral("P2"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT")), B::Duplicate);
    // "101" is refused as Duplicate even on its first bind here, because the fixture had already
    // bound it to this list.
    QCOMPARE(types().bind(type, QStringLiteral("P2"), QStringLiteral("101"), QStringLiteral("足疗60分钟"), QStringLiteral("NOR")), B::Duplicate);
    // The same item goes to the "P3" list of the same type, since duplicates are only checked
    // within a single list.
    QCOMPARE(types().bind(type, QStringLiteral("P3"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT")), B::Bound);
    // A type id of one blank counts as no type, so nothing is bound.
    QCOMPARE(types().bind(QStringLiteral(" "), QStringLiteral("P2"), QStringLiteral("W002"), QStringLiteral("雪碧"), QStringLiteral("WAT")),
             B::NoType);
    QCOMPARE(TicketTypes::refusalText(B::Duplicate), QStringLiteral("绑定项目编码重复!"));
    QCOMPARE(TicketTypes::refusalText(B::NoType), QStringLiteral("请先点击工具栏的新增按钮!"));
    QStringList p2;
    // Each bound item is joined as "id name flag" so the whole list can be compared at once, "101"
    // before "W001".
    for (const BoundItem &b : types().bound(type, QStringLiteral("P2")))
        p2 << b.BindItemID + QLatin1Char(' ') + b.BindItemName + QLatin1Char(' ') + b.BindItemTypeFlag;
    QCOMPARE(p2, (QStringList{QStringLiteral("101 足疗60分钟 NOR"), QStringLiteral("W001 可乐 WAT")}));
    // Unbinding from "P2" leaves "101" there and does not touch the "W001" binding in "P3".
    types().unbind(type, QStringLiteral("P2"), QStringLiteral("W001"));
    QCOMPARE(types().bound(type, QStringLiteral("P2")).size(), 1);
    QCOMPARE(types().bound(type, QStringLiteral("P3")).size(), 1);
}

void TestTicketLogic::typeInUseNotDeleted_data()
{
    // Chooses the family under test: false for ticket types, true for coupon types.
    QTest::addColumn<bool>("coupon");
    QTest::addColumn<QString>("piece"); // a statement adding the one piece that keeps the type
    QTest::addColumn<QString>("message");
    // One ticket with status "2" (used) keeps the type alive, whatever its status is.
    QTest::newRow("one used ticket") << false
                                     << "INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('U1', '%1', '2')"
                                     << "该先删除该类型下的套票!";
    // A ticket with status "3" (void) blocks the deletion just as a used one does.
    QTest::newRow("one void ticket") << false
                                     << "INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('U1', '%1', '3')"
                                     << "该先删除该类型下的套票!";
    // For coupon types a single row in Tq_TaoQuan is enough to block the deletion.
    QTest::newRow("one coupon movement") << true
                                         << "INSERT INTO Tq_TaoQuan (TaoQuanID, CheckTypeID, Number, OpMode) VALUES ('TQ1', '%1', 5, 'DJ')"
                                         << "该先删除该类型下的套券!";
}

void TestTicketLogic::typeInUseNotDeleted()
{
    QFETCH(bool, coupon);
    QFETCH(QString, piece);
    QFETCH(QString, message);
    const TicketFamily family = coupon ? TicketFamily::Coupon : TicketFamily::Ticket;
    // Builds, saves and binds one goods item to a fresh type of the chosen family, then adds the
    // single piece from the data row.
    TicketType t = types(family).newType();
    t.CheckTypeName = QStringLiteral("旧类型");
    types(family).save(t);
    types(family).bind(t.CheckTypeID, familyCodes(family).goods, QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"));
    // %1 in the data statement is filled with the new type's id, so the piece belongs to this
    // type.
    d().db().exec(piece.arg(t.CheckTypeID));
    // The deletion is refused and both the type row and its binding survive, as the two counts
    // below show.
    QCOMPARE(types(family).remove(t.CheckTypeID), TicketTypes::DeleteStatus::InUse);
    // The refusal text comes from the family's code table, not from the remove call.
    QCOMPARE(familyCodes(family).stillInUse, message);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ?"), {t.CheckTypeID}), 1);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = ?"), {t.CheckTypeID}), 1);
    // Without its pieces it goes, with its bound items of every list.
    d().db().exec(QStringLiteral("DELETE FROM %1 WHERE CheckTypeID = ?").arg(familyCodes(family).pieces), {t.CheckTypeID});
    // A second binding in the discount list makes sure the deletion clears bound items from every
    // list of the type, not just the goods list.
    types(family).bind(t.CheckTypeID, familyCodes(family).discount, QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"));
    QCOMPARE(types(family).remove(t.CheckTypeID), TicketTypes::DeleteStatus::Deleted);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ?"), {t.CheckTypeID}), 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = ?"), {t.CheckTypeID}), 0);
}

// A failure at the deletion of the type row leaves its bound items.
void TestTicketLogic::typeDeletedWholeOrNotAtAll()
{
    // Sets up a saved type with one bound item and no tickets, so that only the refused DELETE can
    // stop the removal.
    TicketType t = types().newType();
    t.CheckTypeName = QStringLiteral("无票类型");
    types().save(t);
    types().bind(t.CheckTypeID, QStringLiteral("P2"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"));
    // Makes every DELETE on CW_CheckoutType fail, so the removal breaks at the type row.
    refuseWrites(d().db(), QStringLiteral("CW_CheckoutType"), QStringLiteral("DELETE"));
    QVERIFY_THROWS_EXCEPTION(DbError, types().remove(t.CheckTypeID));
    // The failed removal leaves no transaction open; otherwise later statements on this connection
    // would run inside it.
    QVERIFY(!d().db().inTransaction());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = ?"), {t.CheckTypeID}), 1);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ?"), {t.CheckTypeID}), 1);
}

// A goods ticket type turned into a goods-discount type keeps its "P2"
// list; the "P3" list, the one checkout now reads, is empty.
void TestTicketLogic::kindChangeKeepsItsList()
{
    // Starts from a default TicketType and picks the fixture's goods ticket from the list; if it
    // were not found, the kind check below would fail.
    TicketType t;
    for (const TicketType &x : types().list())
        if (x.CheckTypeID == d().bills.goodsTicket)
            t = x;
    QCOMPARE(t.IsSystem, QStringLiteral("P2"));
    t.IsSystem = QStringLiteral("P3");
    // Saving the new kind "P3" leaves every binding as it was: the "P2" row stays and "P3" gets
    // none.
    QCOMPARE(types().save(t), TicketTypes::SaveStatus::Saved);
    QCOMPARE(types().bound(t.CheckTypeID, QStringLiteral("P2")).size(), 1);
    QCOMPARE(types().bound(t.CheckTypeID, QStringLiteral("P3")).size(), 0);
}

void TestTicketLogic::registration_data()
{
    // First number of the range as typed, leading zeros included.
    QTest::addColumn<QString>("start");
    // Last number, which may be empty to register the start number alone.
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("present"); // a number registered before
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QString>("message");
    const QString day = QStringLiteral("2024-03-05");
    const QStringList none;
    // Five numbers from 098 to 102 keep the three-digit width of what was typed.
    QTest::newRow("098 to 102") << "098" << "102" << day << "" << numbers(98, 102) << "保存成功!";
    QTest::newRow("eight characters, 1 to 3") << "00000001" << "00000003" << day << "" << numbers(1, 3, 8) << "保存成功!";
    // "98" and "102" differ in length, so nothing is stored.
    QTest::newRow("lengths differ") << "98" << "102" << day << "" << none << "套票的开始编号的位数与结束编号不相等!";
    // The single-number path, taken here with an equal start and end, registers the number and
    // gives an empty message, unlike a range.
    QTest::newRow("start equals end") << "100" << "100" << day << "" << QStringList{"100"} << "";
    QTest::newRow("no end") << "100" << "" << day << "" << QStringList{"100"} << "";
    // An end below the start makes an empty range: nothing is stored, yet the message still
    // reports success.
    QTest::newRow("end below start") << "100" << "099" << day << "" << none << "保存成功!";
    // 100 already exists, so the other four of 098-102 are stored and only 100 is named as failed.
    QTest::newRow("one number present") << "098" << "102" << day << "100" << QStringList{"098", "099", "101", "102"}
                                        << "100 保存失败!";
    // Several failed numbers are joined with "、" in the message, in range order.
    QTest::newRow("two numbers present") << "098" << "102" << day << "099,101" << QStringList{"098", "100", "102"}
                                         << "099、101 保存失败!";
    QTest::newRow("a letter in a range") << "1A0" << "1A9" << day << "" << none << "套票编号必须是数字!";
    // The end 2147483648 is one past the largest 32-bit signed int, 2147483647, so the range is
    // refused as not numeric.
    QTest::newRow("beyond 32 bits") << "2147483646" << "2147483648" << day << "" << none << "套票编号必须是数字!";
    // A single number is not checked for digits, so "1A0" is stored as typed.
    QTest::newRow("a letter as a single number") << "1A0" << "" << day << "" << QStringList{"1A0"} << "";
    QTest::newRow("single number present") << "100" << "" << day << "100" << none << "100 保存失败!";
    // A start of one blank counts as no number, even with an end given.
    QTest::newRow("no number") << " " << "102" << day << "" << none << "请输入套票编号!";
    // A date shorter than the full yyyy-MM-dd form is reported as missing, not as wrong.
    QTest::newRow("8-character date") << "100" << "" << "2024-3-5" << "" << none << "请输入开始日期!";
    // A date in the right form for a day that does not exist, such as February 30, is reported as
    // wrong.
    QTest::newRow("no such date") << "100" << "" << "2024-02-30" << "" << none << "开始日期输入不正确!";
    QTest::newRow("a date in another form") << "100" << "" << "05/03/2024" << "" << none << "开始日期输入不正确!";
}

void TestTicketLogic::registration()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, startDate);
    QFETCH(QString, present);
    QFETCH(QStringList, registered);
    QFETCH(QString, message);
    // Registers each number listed in "present" on its own, with no end, before the range under
    // test, and checks that each one went in.
    if (!present.isEmpty())
        for (const QString &n : present.split(QLatin1Char(',')))
            QCOMPARE(d().registerTickets(n, {}).registered, QStringList{n});
    // The count of ticket rows before the call, so that refused and already present numbers can be
    // shown to add no row.
    const int before = d().count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao"));
    const RegistrationResult r = d().registerTickets(start, end, {}, startDate);
    QCOMPARE(r.message, message);
    QCOMPARE(r.registered, registered);
    // The table grows by exactly the numbers reported as registered.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao")), before + registered.size());
    // Each new ticket starts with status "0", not yet sold.
    for (const QString &n : registered)
        QCOMPARE(d().status(n), QStringLiteral("0"));
}

void TestTicketLogic::registeredTicketColumns()
{
    // Checks in order: number, type, start date, end date.
    QCOMPARE(TicketRegistration(d().db(), d().ws.ctx->session, d().ws.clock)
                 .registerTickets({QStringLiteral("1"), {}, {}, {}, QStringLiteral("x"), QStringLiteral("y")})
                 .message,
             QStringLiteral("请选择套票类型!"));
    // With a valid start date, a short end date gets the missing-date message.
    QCOMPARE(d().registerTickets(QStringLiteral("1"), {}, {}, QStringLiteral("2024-03-05"), QStringLiteral("2024-3-5")).message,
             QStringLiteral("请输入结束日期!"));
    // A month of 13 fails the date check and gets the wrong-date message.
    QCOMPARE(d().registerTickets(QStringLiteral("1"), {}, {}, QStringLiteral("2024-03-05"), QStringLiteral("2024-13-01")).message,
             QStringLiteral("结束日期输入不正确!"));
    // A type deleted meanwhile takes no ticket.
    QCOMPARE(d().registerTickets(QStringLiteral("1"), {}, QStringLiteral("TPX")).message, QStringLiteral("请选择套票类型!"));
    // Registers a range with the fixture's default type, so the columns of 501 can be checked in
    // full below.
    QCOMPARE(d().registerTickets(QStringLiteral("500"), QStringLiteral("501")).message, QStringLiteral("保存成功!"));
    const auto row = d().db().row(QStringLiteral("SELECT TaoPiaoID, CheckTypeID, CreateDateTime, StartDateTime, EndDateTime, Status, "
                                                 "CKSN, CheckDateTime, CheckOperator, Operator, HotelID, isTransfer, Memo "
                                                 "FROM TP_TaoPiao WHERE TaoPiaoID = '501'"));
    QVERIFY(row);
    QStringList values;
    for (int i = 0; i < row->count(); ++i)
        values << row->value(i).toString();
    // Type TP01 and the clock date 2024-03-05 are stored as creation and start dates, and the end
    // date is 30 days later, 2024-04-04. Sale and check columns stay empty, the operator is the
    // logged-in user and isTransfer is "n".
    QCOMPARE(values, (QStringList{"501", "TP01", "2024-03-05", "2024-03-05", "2024-04-04", "0", "", "", "", "管理员", "01", "n", ""}));
    // Dates typed with blanks around them are stored as they were checked,
    // for a range and for a single number alike.
    QCOMPARE(d().registerTickets(QStringLiteral("600"), QStringLiteral("601"), {}, QStringLiteral(" 2024-03-06"),
                                 QStringLiteral("2024-04-06 "))
                 .message,
             QStringLiteral("保存成功!"));
    // A single number goes through the same trimming as a range: "  2024-03-07 " is stored as
    // 2024-03-07.
    QCOMPARE(d().registerTickets(QStringLiteral("700"), {}, {}, QStringLiteral("  2024-03-07 "), QStringLiteral(" 2024-04-07"))
                 .registered,
             QStringList{QStringLiteral("700")});
    QStringList dates;
    QSqlQuery q = d().db().exec(QStringLiteral("SELECT TaoPiaoID, StartDateTime, EndDateTime FROM TP_TaoPiao "
                                               "WHERE TaoPiaoID IN ('600', '601', '700') ORDER BY TaoPiaoID"));
    while (q.next())
        dates << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
    // Both numbers of the 600-601 range and the single 700 hold their dates without the
    // surrounding blanks.
    QCOMPARE(dates, (QStringList{"600|2024-03-06|2024-04-06", "601|2024-03-06|2024-04-06", "700|2024-03-07|2024-04-07"}));
}

// Sale and refund, each as the dialog runs it: a total (or none), then a
// confirm; the record, the account, its journal row and every ticket.
void TestTicketLogic::saleAndRefund_data()
{
    // Numbers set to status "1" before the sale, comma separated.
    QTest::addColumn<QString>("soldBefore"); // numbers of 100-110 sold before
    QTest::addColumn<QString>("total");      // "sale", "refund" or "none"
    QTest::addColumn<bool>("refundConfirm");
    QTest::addColumn<QString>("message");
    // Tickets counted by the total. It is negative for a refund, such as -2 for the two sold of
    // 102 and 104.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("amount");     // the record's SumMoney
    QTest::addColumn<int>("balance");    // the account after it
    // The journal's MoneyIn. A value below zero in moneyOut marks a row whose confirm is refused
    // and writes nothing.
    QTest::addColumn<int>("moneyIn");
    QTest::addColumn<int>("moneyOut");
    // One status digit per number 100 to 110. The digit for 103 is replaced by that ticket's real
    // status before comparing.
    QTest::addColumn<QString>("statuses"); // 100..110 afterwards
    // 105 is sold and 103 belongs to TP05, leaving 9 of the 11 for sale. At 80 each that is 720,
    // and the balance goes from 500 to 1220.
    QTest::newRow("sale with 105 sold") << "105" << "sale" << false << "套票销售成功!" << 9 << 720 << 1220 << 720 << 0
                                        << "11111111111";
    QTest::newRow("sale without a total") << "" << "none" << false << "请点击销售或退票按钮!" << 0 << 0 << 500 << -1 << -1
                                          << "00000000000";
    // Refunding two at 80 gives -160. A sale confirm posts it as MoneyIn -160, giving a balance of
    // 500 - 160 = 340, and returns 102 and 104 to "0".
    QTest::newRow("refund total, then sale confirm") << "102,104" << "refund" << false << "套票销售成功!" << -2 << -160 << 340
                                                     << -160 << 0 << "00000000000";
    // A refund total of three sold tickets is -240. It is posted as MoneyOut 240, giving a balance
    // of 260.
    QTest::newRow("refund total, then refund confirm") << "102,104,106" << "refund" << true << "退票成功!" << -3 << -240 << 260 << 0
                                                       << 240 << "00000000000";
    // A refund confirm needs no total. It writes a record and journal row of 0, and returns 101 to
    // "0".
    QTest::newRow("refund without a total") << "101" << "none" << true << "退票成功!" << 0 << 0 << 500 << 0 << 0 << "00000000000";
    // A sale total of 8 (11 minus 103 and the two sold), worth 640, cannot be confirmed as a
    // refund. Nothing is written and 102 and 104 stay sold.
    QTest::newRow("sale total, then refund confirm") << "102,104" << "sale" << true
                                                     << "请先点击\"退票->合计套票张数和应付金额\"!" << 8 << 640 << 500 << -1 << -1
                                                     << "00101000000";
}

void TestTicketLogic::saleAndRefund()
{
    QFETCH(QString, soldBefore);
    QFETCH(QString, total);
    QFETCH(bool, refundConfirm);
    QFETCH(QString, message);
    QFETCH(int, count);
    QFETCH(int, amount);
    QFETCH(int, balance);
    QFETCH(int, moneyIn);
    QFETCH(int, moneyOut);
    QFETCH(QString, statuses);
    // 100-110 of the cash type but 103, which is another cash type's, and
    // "1000" of the same type: no range of TP01 touches either.
    d().db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop) "
                                 "VALUES ('TP05', '五十元套票', 'P1', 40, 50, 'n')"));
    // Registers 100-110 with the default type, all eleven of them, before 103 is moved to another
    // type.
    QCOMPARE(d().registerTickets(QStringLiteral("100"), QStringLiteral("110")).registered.size(), 11);
    QCOMPARE(d().registerTickets(QStringLiteral("1000"), {}).registered.size(), 1);
    // Moves 103 to TP05. That type has the same "P1" kind but a different id, so the TP01 range
    // must skip it.
    d().db().exec(QStringLiteral("UPDATE TP_TaoPiao SET CheckTypeID = 'TP05' WHERE TaoPiaoID = '103'"));
    const QStringList range = numbers(100, 110);
    if (!soldBefore.isEmpty())
        for (const QString &n : soldBefore.split(QLatin1Char(',')))
            d().db().exec(QStringLiteral("UPDATE TP_TaoPiao SET Status = '1' WHERE TaoPiaoID = ?"), {n});
    // For refund rows, 103 is sold too, so a refund of the range must also leave another type's
    // sold ticket alone.
    if (total == QLatin1String("refund"))
        d().db().exec(QStringLiteral("UPDATE TP_TaoPiao SET Status = '1' WHERE TaoPiaoID = '103'"));

    std::optional<TicketTotal> t;
    // Only rows with a total compute one. The others hand a null total to the confirm, as pressing
    // confirm without a total does.
    if (total != QLatin1String("none")) {
        t = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("100"), QStringLiteral("110")},
                             total == QLatin1String("refund"));
        // The total itself must never refuse in these rows; any refusal is expected at the
        // confirm.
        QVERIFY(t->refusal.isEmpty());
        QCOMPARE(t->count, qint64(count));
        QCOMPARE(t->amount, yuan(amount));
    }
    SaleConfirmRequest q = d().confirmRequest(QStringLiteral("100"), QStringLiteral("110"), t ? &*t : nullptr);
    const SaleConfirmResult r = refundConfirm ? d().sale().confirmRefund(q) : d().sale().confirmSale(q);
    QCOMPARE(r.message, message);
    QCOMPARE(d().balance(), yuan(balance));
    QString expected = statuses;
    // Copies the real status of 103 into the expected string, so only the TP01 tickets are checked
    // here; 103 is checked on its own below.
    expected[3] = d().status(QStringLiteral("103")).at(0); // another type's ticket keeps its status
    QCOMPARE(d().statuses(range), expected);
    QCOMPARE(d().status(QStringLiteral("103")), total == QLatin1String("refund") ? QStringLiteral("1") : QStringLiteral("0"));
    // "1000" is of the same type but outside the range, so it stays unsold in every row.
    QCOMPARE(d().status(QStringLiteral("1000")), QStringLiteral("0"));
    // A negative moneyOut marks the refused rows: they must write neither a record nor a journal
    // row.
    if (moneyOut < 0) {
        QCOMPARE(r.status, SaleConfirmResult::Status::Refused);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), 0);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
        return;
    }
    QCOMPARE(r.status, SaleConfirmResult::Status::Done);
    const auto rec = d().db().row(QStringLiteral("SELECT BillID, SumMoney, ClientLinkValue, ClientID, ClientName, InOutMode, "
                                                 "InOutTypeID, InOutTypeName, Status, AuditDate, Memo, MokuanID, YSDH, KeMuID, "
                                                 "KeMuName, AccountID, AccountName, CheckTypeID, CheckTypeName, Operator, Auditor, "
                                                 "Assessor, HotelID, HotelName FROM CW_InOutRec"));
    QVERIFY(rec);
    // The first record of the day gets "SZ", the date 240305 and the counter 0001.
    QCOMPARE(rec->value(0).toString(), QStringLiteral("SZ2403050001"));
    QCOMPARE(Money::fromVariant(rec->value(1)), yuan(amount));
    // ClientLinkValue holds the ticket count, -3 for the refund row. It is read as a double and
    // rounded before comparing.
    QCOMPARE(qRound(rec->value(2).toDouble()), count);
    QStringList texts;
    for (int i = 3; i < rec->count(); ++i)
        texts << rec->value(i).toString();
    // The client name is the type name plus the range. InOutMode is "out" for a refund confirm,
    // and the shift "早班" is stored only on a sale.
    QCOMPARE(texts, (QStringList{"P1", "百元套票:100-110", refundConfirm ? "out" : "in", "TaoPiao", "套票销售", "y", "2024-03-05",
                                 refundConfirm ? "" : "早班", "CY", "TP01", "00010030", "套票套券销售", "XJ01", "前台现金",
                                 "XianJin", "现金", "管理员", "管理员", "管理员", "01", "沐足养生会所"}));
    const auto journal = d().db().row(QStringLiteral("SELECT OpLsh, MoneyIn, MoneyOut, Balance, OpLog, LinkBillID, InOutTypeID, "
                                                     "InOutTypeName, CreateDate, CreateTime, AccountName FROM CW_BookOfAccount"));
    QVERIFY(journal);
    // The journal row gets its own "RJZ" number for the same day and links back to the record
    // through LinkBillID.
    QCOMPARE(journal->value(0).toString(), QStringLiteral("RJZ2403050001"));
    QCOMPARE(Money::fromVariant(journal->value(1)), yuan(moneyIn));
    QCOMPARE(Money::fromVariant(journal->value(2)), yuan(moneyOut));
    QCOMPARE(Money::fromVariant(journal->value(3)), yuan(balance));
    // The two OpLog forms differ: a refund writes "100---110", a sale writes "100---:110".
    QCOMPARE(journal->value(4).toString(), refundConfirm ? QStringLiteral("退票套票编号:100---110") : QStringLiteral("套票编号:100---:110"));
    QCOMPARE(journal->value(5).toString(), QStringLiteral("SZ2403050001"));
    QCOMPARE(journal->value(6).toString() + journal->value(7).toString(), QStringLiteral("TaoPiao套票销售"));
    // Date and time come from the test clock, 2024-03-05 at 10:00.
    QCOMPARE(journal->value(8).toString() + QLatin1Char(' ') + journal->value(9).toString(), QStringLiteral("2024-03-05 10:00"));
    QCOMPARE(journal->value(10).toString(), QStringLiteral("前台现金"));
}

// The sale carries the shift and the catalogue's module code: the shift
// handover of that day and shift lists it; another shift's does not.
void TestTicketLogic::saleListedByTheHandover()
{
    d().registerTickets(QStringLiteral("100"), QStringLiteral("104"));
    // Five tickets, 100 to 104, at 80 each: the 400.00 the handover shows.
    const TicketTotal t = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("100"), QStringLiteral("104")}, false);
    QCOMPARE(d().sale().confirmSale(d().confirmRequest(QStringLiteral("100"), QStringLiteral("104"), &t)).status,
             SaleConfirmResult::Status::Done);
    const auto sheet = [&](const QString &shift) {
        // Builds the handover for 2024-03-05 with the given shift, operator and hotel. Null is
        // passed for the other two arguments, and only the ticket money line is kept.
        return checkout::BuildShiftHandover(d().db(), nullptr, nullptr, {QStringLiteral("2024-03-05"), shift, QStringLiteral("管理员"), QStringLiteral("01")})
            .TaoPiaoQuanMoneyStr;
    };
    QCOMPARE(sheet(QStringLiteral("早班")), QStringLiteral("现金:400.00"));
    // The evening shift of the same day lists no ticket money and shows "0".
    QCOMPARE(sheet(QStringLiteral("晚班")), QStringLiteral("0"));
}

void TestTicketLogic::failureAtEachWrite_data()
{
    // The table whose writes are made to fail.
    QTest::addColumn<QString>("table");
    // Which kind of statement on that table fails.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("refund");
    // Each sale row breaks a different one of the four writes a sale makes: the record, the
    // account, the journal and the tickets.
    QTest::newRow("record") << "CW_InOutRec" << "INSERT" << false;
    QTest::newRow("account") << "CW_Account" << "UPDATE" << false;
    QTest::newRow("journal") << "CW_BookOfAccount" << "INSERT" << false;
    QTest::newRow("tickets") << "TP_TaoPiao" << "UPDATE" << false;
    // A refund is tested with a failing record and a failing ticket update.
    QTest::newRow("refund record") << "CW_InOutRec" << "INSERT" << true;
    QTest::newRow("refund tickets") << "TP_TaoPiao" << "UPDATE" << true;
}

// A failure at any write leaves the four tables as they were.
void TestTicketLogic::failureAtEachWrite()
{
    QFETCH(QString, table);
    QFETCH(QString, statement);
    QFETCH(bool, refund);
    d().registerTickets(QStringLiteral("100"), QStringLiteral("104"));
    // For refund rows, 100 and 101 are sold first, so the refund total has two tickets to return.
    if (refund)
        d().db().exec(QStringLiteral("UPDATE TP_TaoPiao SET Status = '1' WHERE TaoPiaoID IN ('100', '101')"));
    // The total is computed before any write is refused, so the failure can only come from the
    // confirm.
    const TicketTotal t = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("100"), QStringLiteral("104")}, refund);
    // Captures statuses, balance to two decimals, and the record and journal counts, so one
    // comparison covers all four tables.
    const auto state = [&] {
        return QStringList{d().statuses(numbers(100, 104)), d().balance().toString(2),
                           QString::number(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec"))),
                           QString::number(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")))};
    };
    const QStringList before = state();
    // From here on, the chosen statement on the chosen table fails.
    refuseWrites(d().db(), table, statement);
    const SaleConfirmRequest q = d().confirmRequest(QStringLiteral("100"), QStringLiteral("104"), &t);
    // Each failing write surfaces as a DbError from the confirm.
    QVERIFY_THROWS_EXCEPTION(DbError, refund ? d().sale().confirmRefund(q) : d().sale().confirmSale(q));
    // No transaction is left open after the throw, so the state read below is what was committed.
    QVERIFY(!d().db().inTransaction());
    QCOMPARE(state(), before);
}

// The sales page: the month of the record's date on show, the business
// dates and the kind in the filter.
void TestTicketLogic::salesLists()
{
    // A second cash type, TP05, gives the kind filter two types to match.
    d().db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop) "
                                 "VALUES ('TP05', '五十元套票', 'P1', 40, 50, 'n')"));
    d().registerTickets(QStringLiteral("100"), QStringLiteral("101"));
    d().registerTickets(QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("TP05"));
    // G100 is a single goods ticket, so its sale makes a third record of a different kind.
    d().registerTickets(QStringLiteral("G100"), {}, d().bills.goodsTicket);
    // Totals and confirms a sale of one range and sets the desk's business date first, so the
    // record carries that date. Every sale must succeed.
    const auto sell = [&](const QString &start, const QString &end, const QString &type, const QString &businessDate) {
        const TicketTotal t = d().sale().total({type, type, start, end}, false);
        d().businessDate = businessDate;
        QCOMPARE(d().sale().confirmSale(d().confirmRequest(start, end, &t, type)).status, SaleConfirmResult::Status::Done);
    };
    // Sold at 00:30 on the 6th, before the business day rolled over.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 30)));
    sell(QStringLiteral("100"), QStringLiteral("101"), d().bills.cashTicket, QStringLiteral("2024-03-05"));
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    sell(QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("TP05"), QStringLiteral("2024-03-06"));
    sell(QStringLiteral("G100"), QStringLiteral("G100"), d().bills.goodsTicket, QStringLiteral("2024-03-06"));
    TicketList list(d().db());
    const auto names = [](const QList<TicketSaleRecord> &rows) {
        QStringList out;
        for (const TicketSaleRecord &r : rows)
            out << r.ClientName;
        return out;
    };
    // All three sales fall in March, so the month of the 20th lists them all.
    QCOMPARE(names(list.salesOfMonth(QDate(2024, 3, 20))).size(), 3);
    // April holds no sale.
    QCOMPARE(names(list.salesOfMonth(QDate(2024, 4, 1))), QStringList());
    // Filtering the business date on the 5th finds only the sale made after midnight, by its
    // business date rather than its clock date.
    QCOMPARE(names(list.sales({QDate(2024, 3, 5), QDate(2024, 3, 5), {}, {}})), QStringList{QStringLiteral("百元套票:100-101")});
    // One cash type chosen lists every cash type's sales.
    QCOMPARE(names(list.sales({QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("P1"), {}})),
             (QStringList{QStringLiteral("百元套票:100-101"), QStringLiteral("五十元套票:200-201")}));
    // An operator who made no sale gives an empty list.
    QCOMPARE(names(list.sales({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, QStringLiteral("别人")})), QStringList());
    QCOMPARE(list.sales({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}}).size(), 3);
    // Only a ticket for sale is deleted.
    d().registerTickets(QStringLiteral("300"), {});
    // 100 is sold, so it is not removed.
    QVERIFY(!list.removeForSale(QStringLiteral("100")));
    QVERIFY(list.removeForSale(QStringLiteral("300")));
    // The row is gone: the status of 300 reads back empty.
    QCOMPARE(d().status(QStringLiteral("300")), QString());
}

// A ticket sold here is taken by checkout and ends used when the bill is
// settled; while its type is stopped checkout does not know it.
void TestTicketLogic::soldTicketUsedAtCheckout()
{
    // Registers and sells 700 and 701 through the normal sale, so both start checkout with status
    // "1".
    d().registerTickets(QStringLiteral("700"), QStringLiteral("701"));
    const TicketTotal t = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("700"), QStringLiteral("701")}, false);
    QCOMPARE(d().sale().confirmSale(d().confirmRequest(QStringLiteral("700"), QStringLiteral("701"), &t)).status,
             SaleConfirmResult::Status::Done);
    // Two open bills, each with one line of item 101 at 100 for one unit: KP7 for the settle and
    // KP8 for the refused ticket.
    for (const QString bill : {QStringLiteral("KP7"), QStringLiteral("KP8")}) {
        frontdesk::Hand h = billHand(bill, bill, QStringLiteral("A01"), QStringLiteral("A01房"), QString());
        h.PersonNum = 1;
        frontdesk::insertHand(d().db(), h);
        orders::insertOrderLine(d().db(), billLine(h, bill + QStringLiteral("-1"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                                   QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 100, 1));
    }
    // The manager settles: the ticket's face above its price is a discount
    // the manager may give without asking.
    CheckoutDesk cashier(*m_t, false);
    // Logs in as user "001" before the bill is opened, so the settle runs with that user's rights.
    cashier.ws.loginAs(QStringLiteral("001"));
    auto s = cashier.open(QStringLiteral("KP7"));
    checkout::TicketsAndCoupons tickets(*s);
    // Adding 700 must succeed; on failure the last prompt is shown as the reason.
    QVERIFY2(tickets.addTicket(QStringLiteral("700")), qPrintable(cashier.ws.prompter.last()));
    // Paying exactly the amount due, with no change, leaves the ticket and that payment as
    // everything the settle has to match.
    s->EdtAcceptMoney = s->EdtRealMoney;
    s->EdtReturnMoney = Money();
    checkout::CheckoutCommit commit(*s, cashier.ws.ctx->session, checkout::readCommitSettings(cashier.db()));
    const checkout::CommitResult settled = commit.settle();
    // Any refusal text and all prompts are joined into the failure message to show why the settle
    // did not go through.
    QVERIFY2(settled == checkout::CommitResult::Settled, qPrintable(commit.refusal() + cashier.ws.prompter.texts().join(QLatin1Char('|'))));
    // Settling the bill turns the sold ticket to status "2".
    QCOMPARE(d().status(QStringLiteral("700")), QStringLiteral("2"));

    // Finds the fixture's cash ticket type in the list, to stop it.
    TicketType type;
    for (const TicketType &x : types().list())
        if (x.CheckTypeID == d().bills.cashTicket)
            type = x;
    // Marking the type stopped with "y" and saving it is all it takes to make checkout refuse its
    // tickets.
    type.isStop = QStringLiteral("y");
    QCOMPARE(types().save(type), TicketTypes::SaveStatus::Saved);
    auto other = cashier.open(QStringLiteral("KP8"));
    checkout::TicketsAndCoupons refused(*other);
    // Clears earlier prompts so the comparison below sees only the refusal.
    cashier.ws.prompter.clear();
    QVERIFY(!refused.addTicket(QStringLiteral("701")));
    QCOMPARE(cashier.ws.prompter.texts(), QStringList{QStringLiteral("套票不存在,请重输!")});
    // The refused ticket keeps its sold status, "1".
    QCOMPARE(d().status(QStringLiteral("701")), QStringLiteral("1"));
}

// Runs the tests without a GUI application object, since no window is involved.
QTEST_GUILESS_MAIN(TestTicketLogic)
#include "tst_ticketlogic.moc"
