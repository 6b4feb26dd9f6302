// Coupons without their windows: the stock of a type, the registration,
// change and deletion of movements, the coupon sale with its money, and
// the searches of the query dialog and of the three analyses, on the
// database under test.
#include "checkout/SettledBill.h"
#include "checkout/ShiftHandover.h"
#include "customer/CouponList.h"
#include "customer/CouponRegistration.h"
#include "customer/TicketAnalyses.h"
#include "customer/TicketCodes.h"
#include "customer/TicketList.h"
#include "tests/customer/TicketDesk.h"

#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// A cash coupon type sold at 20.00, beside the sample store's coupon types.
const QString kFruit = QStringLiteral("GPQ01");
// This shown name travels with saves and sales. It becomes the sale record's ClientName and part
// of the journal text.
const QString kFruitName = QStringLiteral("果盘券");

using Status = CouponSaveResult::Status;

} // namespace

class TestCouponLogic : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<TicketDesk> m_desk;
    TicketDesk &d() { return *m_desk; }
    // Each call builds a new registration over the database, session and clock. The ID counter
    // therefore lives only in the database, and successive calls draw consecutive numbers.
    CouponRegistration registration() { return CouponRegistration(d().db(), d().ws.ctx->session, d().ws.clock); }
    qint64 stock(const QString &type) { return CouponList(d().db()).stock(type); }
    // Reads the movement's thirteen columns as text, in select order, or returns an empty list
    // when no row has the ID.
    QStringList movementRow(const QString &id)
    {
        // A NULL isBackup shows as "-", which sets registrations apart from sales.
        const auto r = d().db().row(QStringLiteral("SELECT TaoQuanID, CheckTypeID, StartDateTime, EndDateTime, Number, OpMode, Status, "
                                                   "Operator, CreateDateTime, HotelID, isTransfer, COALESCE(isBackup, '-'), Memo "
                                                   "FROM Tq_TaoQuan WHERE TaoQuanID = ?"),
                                    {id});
        QStringList out;
        if (r)
            for (int i = 0; i < r->count(); ++i)
                out << (i == 4 ? QString::number(qRound(r->value(i).toDouble())) : r->value(i).toString());
        return out;
    }
    // The four tables a coupon sale writes, as counts and the balance.
    QStringList saleTables()
    {
        // The record count, the account balance to two places, the journal count and the movement
        // count. These are the four tables a sale writes, compared before and after.
        return {QString::number(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec"))), d().balance().toString(2),
                QString::number(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount"))),
                QString::number(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")))};
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<TicketDesk>(*m_t);
        // The fruit coupon has kind Q1, sale value 20 and check value 25, and it is not stopped.
        d().db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop) "
                                     "VALUES (?, ?, 'Q1', 20, 25, 'n')"),
                      {kFruit, kFruitName});
    }
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void stockOfAType_data();
    void stockOfAType();

    void registrationIdsAndColumns();
    void registrationChecks_data();
    void registrationChecks();
    void changeAndDelete_data();
    void changeAndDelete();
    void changeOfAMovementGoneOrSold();

    void counts_data();
    void counts();
    void saleWritesAllFour();
    void saleChecks_data();
    void saleChecks();
    void saleFailureAtEachWrite_data();
    void saleFailureAtEachWrite();
    void saleAboveStockAndHandover();
    void couponSalesLists();

    void searches_data();
    void searches();
};

void TestCouponLogic::stockOfAType_data()
{
    QTest::addColumn<QString>("movements"); // mode:number, ...
    QTest::addColumn<qint64>("stock");
    // DJ adds and XS subtracts: 100 - 30 = 70.
    QTest::newRow("DJ 100, XS 30") << "DJ:100,XS:30" << qint64(70);
    // BF subtracts: 100 - 30 - 5 = 65.
    QTest::newRow("with BF 5") << "DJ:100,XS:30,BF:5" << qint64(65);
    // JZ adds back: 100 - 30 + 5 = 75.
    QTest::newRow("with JZ 5") << "DJ:100,XS:30,JZ:5" << qint64(75);
    QTest::newRow("DJ 100, XS 30, DJ 20") << "DJ:100,XS:30,DJ:20" << qint64(90);
    QTest::newRow("a DJ of 0 changes nothing") << "DJ:100,DJ:0" << qint64(100);
    // 10 - 15 = -5; the stock may go below zero.
    QTest::newRow("a negative registration") << "DJ:10,DJ:-15" << qint64(-5);
    QTest::newRow("sold above the stock") << "DJ:2,XS:5" << qint64(-3);
    // Modes match in any case: 10 - 4 - 1 = 5.
    QTest::newRow("modes in another case") << "dj:10,xs:4,Bf:1" << qint64(5);
    // With no movements the sum is 0, not an empty value.
    QTest::newRow("none") << "" << qint64(0);
}

// The stock as the database sums it; another type's movements never count.
void TestCouponLogic::stockOfAType()
{
    QFETCH(QString, movements);
    QFETCH(qint64, stock);
    int n = 0;
    // Each "mode:number" pair becomes movement M1, M2 and so on, in order.
    for (const QString &m : movements.split(QLatin1Char(','), Qt::SkipEmptyParts))
        d().addMovement(QStringLiteral("M%1").arg(++n), kFruit, m.section(QLatin1Char(':'), 0, 0), m.section(QLatin1Char(':'), 1).toInt());
    // A larger movement of another type must not leak into the fruit coupon's stock.
    d().addMovement(QStringLiteral("OTHER"), d().bills.cashCoupon, QStringLiteral("DJ"), 1000);
    QCOMPARE(this->stock(kFruit), stock);
    QCOMPARE(this->stock(d().bills.cashCoupon), qint64(1000));
}

// Two registrations and a sale on one day draw "TQ" + the day + 0001 to
// 0003 from one counter; the stored row carries the registration's values.
void TestCouponLogic::registrationIdsAndColumns()
{
    // Preparing writes nothing and fills in defaults from today's date and the session.
    CouponMovement a = registration().prepare();
    QCOMPARE(a.TaoQuanID, QStringLiteral("TQ2403050001"));
    // The end is the start plus 30 days: 2024-03-05 + 30 = 2024-04-04.
    QCOMPARE((QStringList{a.StartDateTime, a.EndDateTime, a.CreateDateTime, a.OpMode, a.Operator, a.HotelID}),
             (QStringList{"2024-03-05", "2024-04-04", "2024-03-05", "DJ", "管理员", "01"}));
    QCOMPARE(a.Number, qint64(0));
    QVERIFY(a.isNew);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), 0);
    a.CheckTypeID = kFruit;
    a.Memo = QStringLiteral("春节备货");
    const CouponSaveResult saved = registration().save(a, kFruitName);
    QCOMPARE(saved.status, Status::Saved);
    QCOMPARE(saved.message, QStringLiteral("保存成功!"));
    QVERIFY(!saved.movement.isNew);
    // The stored row keeps Number 0, Status "0" and isTransfer "n", and it leaves isBackup NULL.
    QCOMPARE(movementRow(a.TaoQuanID), (QStringList{"TQ2403050001", kFruit, "2024-03-05", "2024-04-04", "0", "DJ", "0", "管理员",
                                                    "2024-03-05", "01", "n", "-", "春节备货"}));
    CouponMovement b = registration().prepare();
    QCOMPARE(b.TaoQuanID, QStringLiteral("TQ2403050002"));
    b.CheckTypeID = kFruit;
    // A negative count is saved as it is.
    b.Number = -4;
    QCOMPARE(registration().save(b, kFruitName).status, Status::Saved);
    QCOMPARE(movementRow(b.TaoQuanID).at(4), QStringLiteral("-4"));
    // The sale draws from the same counter, so it gets 0003 after the two registrations.
    const CouponSaleResult sold =
        d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("1"), QStringLiteral("20")));
    QCOMPARE(sold.movement.TaoQuanID, QStringLiteral("TQ2403050003"));

    // A number another row has is refused, and nothing is written.
    CouponMovement twice = registration().prepare();
    twice.TaoQuanID = a.TaoQuanID;
    twice.CheckTypeID = kFruit;
    twice.Number = 7;
    const CouponSaveResult refused = registration().save(twice, kFruitName);
    QCOMPARE(refused.status, Status::Refused);
    QCOMPARE(refused.message, QStringLiteral("套票编码重复,保存失败!"));
    // The refused save leaves the first row's Number at 0.
    QCOMPARE(movementRow(a.TaoQuanID).at(4), QStringLiteral("0"));
}

void TestCouponLogic::registrationChecks_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type"); // the type's shown text; its id is the fruit coupon's unless "gone"
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    using F = CouponSaveResult::Field;
    // A blank ID counts as no ID.
    QTest::newRow("no number") << " " << "果盘券" << "2024-03-05" << "2024-04-04" << "请输入套票编号!" << int(F::Id);
    QTest::newRow("no type") << "TQX" << "" << "2024-03-05" << "2024-04-04" << "请选择套票类型!" << int(F::Type);
    // "2024-3-5" is shorter than a full date and reads as missing, not as wrong.
    QTest::newRow("8-character start") << "TQX" << "果盘券" << "2024-3-5" << "2024-04-04" << "请输入开始日期!" << int(F::StartDate);
    QTest::newRow("no end") << "TQX" << "果盘券" << "2024-03-05" << "" << "请输入结束日期!" << int(F::EndDate);
    // The date has the full length but no such day exists, so the message is the "incorrect" one.
    QTest::newRow("no such start") << "TQX" << "果盘券" << "2024-02-30" << "2024-04-04" << "开始日期输入不正确!" << int(F::StartDate);
    QTest::newRow("end in another form") << "TQX" << "果盘券" << "2024-03-05" << "04/04/2024" << "结束日期输入不正确!" << int(F::EndDate);
    // The start is checked first: "2024-3-05" is short, so the bad end "x" is never reported.
    QTest::newRow("start tested before end") << "TQX" << "果盘券" << "2024-3-05" << "x" << "请输入开始日期!" << int(F::StartDate);
    // The shown text is not empty, but the type ID is absent from CW_CheckoutType, so it is
    // refused as no type.
    QTest::newRow("type deleted meanwhile") << "TQX" << "gone" << "2024-03-05" << "2024-04-04" << "请选择套票类型!" << int(F::Type);
}

void TestCouponLogic::registrationChecks()
{
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(int, field);
    CouponMovement m = registration().prepare();
    m.TaoQuanID = id;
    m.CheckTypeID = type == QLatin1String("gone") ? QStringLiteral("TQGONE") : kFruit;
    m.StartDateTime = start;
    m.EndDateTime = end;
    // A valid count, so that only the field under test can cause the refusal.
    m.Number = 10;
    const CouponSaveResult r = registration().save(m, type);
    QCOMPARE(r.status, Status::Refused);
    QCOMPARE(r.message, message);
    QCOMPARE(int(r.field), field);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), 0);
}

void TestCouponLogic::changeAndDelete_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("editable");
    QTest::newRow("registered") << "DJ" << true;
    QTest::newRow("scrapped") << "BF" << true;
    QTest::newRow("sold") << "XS" << false;
    QTest::newRow("taken back") << "JZ" << false;
}

// Only registrations and scrappings are changed or deleted; a sold or
// taken-back movement stays as it is, whatever the dialog held.
void TestCouponLogic::changeAndDelete()
{
    QFETCH(QString, mode);
    QFETCH(bool, editable);
    d().addMovement(QStringLiteral("TQ1"), kFruit, mode, 10);
    // The movement read back is no longer new, so save updates the row instead of inserting one.
    CouponMovement m = CouponList(d().db()).ofType(kFruit).first();
    QCOMPARE(m.OpMode, mode);
    m.Number = 12;
    m.Memo = QStringLiteral("改");
    // The type is changed as well; an editable movement takes both new values, a locked one keeps
    // both old ones.
    m.CheckTypeID = d().bills.cashCoupon;
    const CouponSaveResult changed = registration().save(m, QStringLiteral("五十元代金券"));
    QCOMPARE(changed.status, editable ? Status::Saved : Status::Refused);
    QCOMPARE(changed.message, editable ? QStringLiteral("保存成功!") : QStringLiteral("不是正常或报废状态,不能编辑!"));
    const QStringList row = movementRow(QStringLiteral("TQ1"));
    QCOMPARE(row.at(4), editable ? QStringLiteral("12") : QStringLiteral("10"));
    QCOMPARE(row.at(1), editable ? d().bills.cashCoupon : kFruit);
    // The mode is never changed by a save.
    QCOMPARE(row.at(5), mode);

    // The same in-memory movement is removed, and its mode is that of the stored row.
    const CouponSaveResult removed = registration().remove(m);
    QCOMPARE(removed.status, editable ? Status::Deleted : Status::Refused);
    if (!editable)
        QCOMPARE(removed.message, QStringLiteral("不是正常或报废状态,不能删除!"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), editable ? 0 : 1);
}

// What the dialog holds is a registration, but another workstation sold
// it away (changed its mode) or deleted it: nothing is written back.
void TestCouponLogic::changeOfAMovementGoneOrSold()
{
    d().addMovement(QStringLiteral("TQ1"), kFruit, QStringLiteral("DJ"), 10);
    d().addMovement(QStringLiteral("TQ2"), kFruit, QStringLiteral("DJ"), 20);
    // The rows are read before the other workstation acts, so in memory both still say DJ with
    // their old numbers.
    QList<CouponMovement> rows = CouponList(d().db()).ofType(kFruit);
    d().db().exec(QStringLiteral("UPDATE Tq_TaoQuan SET OpMode = 'XS' WHERE TaoQuanID = 'TQ1'"));
    d().db().exec(QStringLiteral("DELETE FROM Tq_TaoQuan WHERE TaoQuanID = 'TQ2'"));
    for (CouponMovement &m : rows)
        m.Number = 99;
    // The stored mode decides, not the stale copy in memory.
    QCOMPARE(registration().save(rows[0], kFruitName).message, QStringLiteral("不是正常或报废状态,不能编辑!"));
    QCOMPARE(registration().remove(rows[0]).message, QStringLiteral("不是正常或报废状态,不能删除!"));
    const CouponSaveResult gone = registration().save(rows[1], kFruitName);
    QCOMPARE(gone.status, Status::Gone);
    QCOMPARE(gone.message, QStringLiteral("该套券已被删除,保存失败!"));
    QCOMPARE(registration().remove(rows[1]).status, Status::Gone);
    QCOMPARE(movementRow(QStringLiteral("TQ1")).at(4), QStringLiteral("10"));
    // The deleted row is not recreated by the refused save.
    QCOMPARE(movementRow(QStringLiteral("TQ2")), QStringList());
    // A prepared row deleted before it was stored is only dropped.
    CouponMovement fresh = registration().prepare();
    // A new, unsaved movement is only dropped; TQ1 remains as the single row.
    QCOMPARE(registration().remove(fresh).status, Status::Dropped);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), 1);
}

void TestCouponLogic::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("count");
    QTest::newRow("3") << "3" << true << qint64(3);
    // Halves round to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and -3.5 gives -4.
    QTest::newRow("2.5 to even") << "2.5" << true << qint64(2);
    QTest::newRow("3.5 to even") << "3.5" << true << qint64(4);
    QTest::newRow("2.6") << "2.6" << true << qint64(3);
    QTest::newRow("-2.5 to even") << "-2.5" << true << qint64(-2);
    QTest::newRow("-3.5 to even") << "-3.5" << true << qint64(-4);
    // Surrounding blanks are ignored.
    QTest::newRow("blanks around") << " 7 " << true << qint64(7);
    QTest::newRow("no number") << "三" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestCouponLogic::counts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, count);
    qint64 got = 0;
    // The count is compared only when the text is accepted.
    QCOMPARE(couponCount(text, &got), valid);
    if (valid)
        QCOMPARE(got, count);
}

// Count 3 at 20.00 gives 60.00 on Enter; a hand-typed amount stands; the
// record, the account, the journal and the "XS" movement agree.
void TestCouponLogic::saleWritesAllFour()
{
    // The amount is price times count: 20.00 × 3 = 60.00.
    QCOMPARE(CouponSale::amountFor(kFruitName, Money::fromYuan(20), QStringLiteral("3")).amount, Money::fromYuan(60));
    QCOMPARE(CouponSale::amountFor(QString(), Money::fromYuan(20), QStringLiteral("3")).refusal, QStringLiteral("请选择套券类型!"));
    QCOMPARE(CouponSale::amountFor(kFruitName, Money::fromYuan(20), QStringLiteral(" ")).refusal, QStringLiteral("请输入套券张数!"));

    // The typed 55.50 replaces the 60.00 that the count would give.
    const CouponSaleResult r = d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("3"), QStringLiteral("55.50")));
    QCOMPARE(r.status, CouponSaleResult::Status::Done);
    QCOMPARE(r.message, QStringLiteral("套票销售成功!"));
    // Raw money is in units of 1/10000 yuan: 555000 is 55.50. The balance of 555.50 therefore
    // means the account held 500.00 before the sale.
    QCOMPARE(r.balance, Money::fromRaw(5555000));
    QCOMPARE(d().balance(), Money::fromRaw(5555000));
    const auto rec = d().db().row(QStringLiteral("SELECT BillID, SumMoney, ClientLinkValue, ClientID, ClientName, InOutMode, InOutTypeID, "
                                                 "InOutTypeName, Status, AuditDate, Memo, MokuanID, YSDH, KeMuID, KeMuName, AccountID, "
                                                 "AccountName, CheckTypeID, CheckTypeName, Operator, Assessor, HotelID FROM CW_InOutRec"));
    QVERIFY(rec);
    // "SZ" + the day + a four-digit counter.
    QCOMPARE(rec->value(0).toString(), QStringLiteral("SZ2403050001"));
    QCOMPARE(Money::fromVariant(rec->value(1)), Money::fromRaw(555000));
    // ClientLinkValue carries the count.
    QCOMPARE(qRound(rec->value(2).toDouble()), 3);
    QStringList texts;
    for (int i = 3; i < rec->count(); ++i)
        texts << rec->value(i).toString();
    // The record's ClientID holds the type's kind (Q1), and YSDH holds the type ID.
    QCOMPARE(texts, (QStringList{"Q1", kFruitName, "in", "TaoQuan", "套券销售", "y", "2024-03-05", "早班", "CY", kFruit, "00010030",
                                 "套票套券销售", "XJ01", "前台现金", "XianJin", "现金", "管理员", "管理员", "01"}));
    const auto journal = d().db().row(QStringLiteral("SELECT MoneyIn, MoneyOut, Balance, OpLog, LinkBillID, InOutTypeID, InOutTypeName, "
                                                     "CreateDate FROM CW_BookOfAccount"));
    QVERIFY(journal);
    QCOMPARE(Money::fromVariant(journal->value(0)), Money::fromRaw(555000));
    QCOMPARE(Money::fromVariant(journal->value(1)), Money());
    // The journal's balance equals the account's balance after the sale.
    QCOMPARE(Money::fromVariant(journal->value(2)), Money::fromRaw(5555000));
    // The journal text is built from the type's name and the count.
    QCOMPARE(journal->value(3).toString(), QStringLiteral("套券销售:果盘券3张"));
    QCOMPARE(journal->value(4).toString(), QStringLiteral("SZ2403050001"));
    QCOMPARE(journal->value(5).toString() + journal->value(6).toString() + journal->value(7).toString(),
             QStringLiteral("TaoQuan套券销售2024-03-05"));
    // The sale's movement is XS with Number 3. It ends on the day it starts, and its isBackup is
    // "n", not NULL.
    QCOMPARE(movementRow(r.movement.TaoQuanID), (QStringList{"TQ2403050001", kFruit, "2024-03-05", "2024-03-05", "3", "XS", "0", "管理员",
                                                             "2024-03-05", "01", "n", "n", ""}));
    // No registration came first, so the stock drops to -3.
    QCOMPARE(stock(kFruit), qint64(-3));
}

void TestCouponLogic::saleChecks_data()
{
    // Each case blanks its field and also the field checked after it, proving which check comes
    // first.
    QTest::addColumn<QString>("blank"); // the input left empty or wrong
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    QTest::newRow("type") << "type" << "请选择套券类型!" << int(SaleField::Type);
    QTest::newRow("count") << "count" << "请输入套券张数!" << int(SaleField::Count);
    QTest::newRow("count not a number") << "count text" << "请输入套券张数!" << int(SaleField::Count);
    QTest::newRow("amount") << "amount" << "请输入销售金额!" << int(SaleField::Amount);
    QTest::newRow("subject") << "subject" << "请选择科目!" << int(SaleField::Subject);
    QTest::newRow("account") << "account" << "请选择收款去向!" << int(SaleField::Account);
    QTest::newRow("payment") << "payment" << "请选择收款方式!" << int(SaleField::Payment);
    QTest::newRow("amount not a number") << "amount text" << "金额输入不正确!" << int(SaleField::Amount);
}

// Each check refuses with its text, in the order given, before anything
// is written; neither a count of 0 nor the stock is refused.
void TestCouponLogic::saleChecks()
{
    QFETCH(QString, blank);
    QFETCH(QString, message);
    QFETCH(int, field);
    CouponSaleRequest q = d().couponRequest(kFruit, kFruitName, QStringLiteral("3"), QStringLiteral("60"));
    if (blank == QLatin1String("type"))
        q.typeText = QStringLiteral(" ");
    if (blank == QLatin1String("count"))
        q.countText.clear(), q.amountText.clear();
    if (blank == QLatin1String("count text"))
        q.countText = QStringLiteral("三张");
    if (blank == QLatin1String("amount"))
        q.amountText = QStringLiteral(" "), q.record.KeMuName.clear();
    if (blank == QLatin1String("subject"))
        q.record.KeMuName = QStringLiteral(" "), q.accountText.clear();
    if (blank == QLatin1String("account"))
        q.accountText.clear(), q.paymentText.clear();
    if (blank == QLatin1String("payment"))
        q.paymentText.clear();
    // The amount is present but not a number; this has its own message, separate from the
    // empty-amount one.
    if (blank == QLatin1String("amount text"))
        q.amountText = QStringLiteral("六十");
    const QStringList before = saleTables();
    const CouponSaleResult r = d().couponSale().confirm(q);
    QCOMPARE(r.status, CouponSaleResult::Status::Refused);
    QCOMPARE(r.message, message);
    QCOMPARE(int(r.field), field);
    // No table changed for a refused sale.
    QCOMPARE(saleTables(), before);
    // A count of 0 with an amount is a sale of no coupons.
    QCOMPARE(d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("0"), QStringLiteral("5"))).status,
             CouponSaleResult::Status::Done);
    QCOMPARE(stock(kFruit), qint64(0));
}

void TestCouponLogic::saleFailureAtEachWrite_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statement");
    QTest::newRow("record") << "CW_InOutRec" << "INSERT";
    // The account is the only table the sale updates; the other three get inserts.
    QTest::newRow("account") << "CW_Account" << "UPDATE";
    QTest::newRow("journal") << "CW_BookOfAccount" << "INSERT";
    QTest::newRow("movement") << "Tq_TaoQuan" << "INSERT";
}

// A failure at any of the four writes leaves all four tables as they were.
void TestCouponLogic::saleFailureAtEachWrite()
{
    QFETCH(QString, table);
    QFETCH(QString, statement);
    d().addMovement(QStringLiteral("TQ1"), kFruit, QStringLiteral("DJ"), 10);
    const CouponSaleRequest q = d().couponRequest(kFruit, kFruitName, QStringLiteral("3"), QStringLiteral("60"));
    const QStringList before = saleTables();
    // Makes the named statement on the named table fail, so the sale breaks at that write.
    refuseWrites(d().db(), table, statement);
    QVERIFY_THROWS_EXCEPTION(DbError, d().couponSale().confirm(q));
    // The failed sale leaves no transaction open, and the earlier writes are rolled back.
    QVERIFY(!d().db().inTransaction());
    QCOMPARE(saleTables(), before);
    // The registered 10 stay, and no XS movement remains.
    QCOMPARE(stock(kFruit), qint64(10));
}

// A sale above the stock is taken and leaves it negative; the handover
// sheet of the sale's business day and shift lists it.
void TestCouponLogic::saleAboveStockAndHandover()
{
    d().addMovement(QStringLiteral("TQ1"), kFruit, QStringLiteral("DJ"), 2);
    // Five sold against a stock of 2: 2 - 5 = -3.
    QCOMPARE(d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("5"), QStringLiteral("100"))).status,
             CouponSaleResult::Status::Done);
    QCOMPARE(stock(kFruit), qint64(-3));
    // Builds the handover sheet for a business date and shift, for the session's operator and
    // hotel, and returns its coupon-money line.
    const auto sheet = [&](const QString &date, const QString &shift) {
        return checkout::BuildShiftHandover(d().db(), nullptr, nullptr, {date, shift, QStringLiteral("管理员"), QStringLiteral("01")})
            .TaoPiaoQuanMoneyStr;
    };
    // The line names the payment and its amount; another shift or another day shows "0".
    QCOMPARE(sheet(QStringLiteral("2024-03-05"), QStringLiteral("早班")), QStringLiteral("现金:100.00"));
    QCOMPARE(sheet(QStringLiteral("2024-03-05"), QStringLiteral("晚班")), QStringLiteral("0"));
    QCOMPARE(sheet(QStringLiteral("2024-03-06"), QStringLiteral("早班")), QStringLiteral("0"));
}

// The sales page: the calendar day of the record on show, the business
// dates, the kind and the operator (trimmed) in the filter.
void TestCouponLogic::couponSalesLists()
{
    // Sold at 00:30 on the 6th, before the business day rolled over.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 30)));
    // The business date is still the 5th, while the clock shows the 6th.
    d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("1"), QStringLiteral("20")));
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    d().businessDate = QStringLiteral("2024-03-06");
    d().couponSale().confirm(d().couponRequest(d().bills.cashCoupon, QStringLiteral("五十元代金券"), QStringLiteral("2"), QStringLiteral("80")));
    d().couponSale().confirm(d().couponRequest(d().bills.goodsCoupon, QStringLiteral("可乐券"), QStringLiteral("3"), QStringLiteral("12")));
    CouponList list(d().db());
    const auto names = [](const QList<TicketSaleRecord> &rows) {
        QStringList out;
        for (const TicketSaleRecord &r : rows)
            out << r.ClientName;
        return out;
    };
    // salesOfDay goes by the record's calendar day, so all three sales fall on the 6th.
    QCOMPARE(names(list.salesOfDay(QDate(2024, 3, 6))), (QStringList{kFruitName, "五十元代金券", "可乐券"}));
    QCOMPARE(names(list.salesOfDay(QDate(2024, 3, 5))), QStringList());
    // sales() goes by business date, so only the sale made at 00:30 belongs to the 5th.
    QCOMPARE(names(list.sales({QDate(2024, 3, 5), QDate(2024, 3, 5), {}, {}})), QStringList{kFruitName});
    // The kind Q1 leaves out the goods coupon, and the operator's blanks are trimmed before
    // matching.
    QCOMPARE(names(list.sales({QDate(2024, 3, 5), QDate(2024, 3, 6), QStringLiteral("Q1"), QStringLiteral(" 管理员 ")})),
             (QStringList{kFruitName, "五十元代金券"}));
    QCOMPARE(names(list.sales({QDate(2024, 3, 5), QDate(2024, 3, 6), {}, QStringLiteral("别人")})), QStringList());
    // The ticket list keeps to its own sales.
    QCOMPARE(TicketList(d().db()).sales({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}}).size(), 0);
}

void TestCouponLogic::searches_data()
{
    // The search, its dates and choices, and the keys of the rows found.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("choice"); // kind, status or mode, or the operator of a sales search
    QTest::addColumn<QString>("numbers"); // from and to number of a ticket search, "a|b"
    QTest::addColumn<QStringList>("found");
    const QString day = QStringLiteral("2024-03-05");
    const QStringList none;
    // The four tickets inserted below are the ones dated on the day.
    QTest::newRow("tickets: the default period") << "tickets" << day << day << "" << "" << "" << QStringList{"A100", "A101", "B100", "9%0"};
    QTest::newRow("tickets: 已用 alone, all types") << "tickets" << "2024-01-01" << "2024-12-31" << "" << "status:2" << ""
                                               << QStringList{"A101", "B100", "T0001", "T0103"};
    QTest::newRow("tickets: a kind") << "tickets" << day << day << "" << "kind:P2" << "" << QStringList{"B100"};
    QTest::newRow("tickets: a type and a range") << "tickets" << day << day << "TP01" << "" << "A100|A101" << QStringList{"A100", "A101"};
    // A number holding % matches itself when used as both range bounds.
    QTest::newRow("tickets: a number with %") << "tickets" << day << day << "" << "" << "9%0|9%0" << QStringList{"9%0"};
    // As a bound, "%" matches nothing, so it is not a pattern.
    QTest::newRow("tickets: % is not a pattern") << "tickets" << day << day << "" << "" << "%|%" << none;
    // REG1 drew 0001, so the three coupon sales are 0002 to 0004.
    QTest::newRow("coupons: 销售 in the period") << "coupons" << day << day << "" << "mode:XS" << "" << QStringList{"TQ2403050002", "TQ2403050003", "TQ2403050004"};
    // REG1 runs to 2024-04-04 and is found only when the period reaches that day.
    QTest::newRow("coupons: registered, a month") << "coupons" << day << "2024-04-04" << "" << "mode:DJ" << "" << QStringList{"REG1"};
    QTest::newRow("coupons: a kind") << "coupons" << day << day << "" << "kind:Q2" << "" << QStringList{"TQ2403050003"};
    QTest::newRow("coupons: a type") << "coupons" << day << day << "GPQ01" << "" << "" << QStringList{"TQ2403050002"};
    QTest::newRow("consumption: all six kinds") << "consumption" << day << day << "" << "" << "" << QStringList{"TP01", "TQ02"};
    QTest::newRow("consumption: one type") << "consumption" << day << day << "TQ02" << "" << "" << QStringList{"TQ02"};
    QTest::newRow("consumption: another day") << "consumption" << "2024-03-06" << "2024-03-06" << "" << "" << "" << none;
    // Sales rows are keyed by YSDH, which holds the sold type's ID.
    QTest::newRow("sales: all") << "sales" << day << day << "" << "" << "" << QStringList{"GPQ01", "TQ02", "TP01", "DJQ01"};
    QTest::newRow("sales: exactly one type") << "sales" << day << day << "GPQ01" << "" << "" << QStringList{"GPQ01"};
    QTest::newRow("coupon list's filter: the kind") << "couponSales" << day << day << "" << "kind:Q1" << "" << QStringList{"GPQ01", "DJQ01"};
    // A quote in the operator's name is matched as typed.
    QTest::newRow("sales: a name with a quote") << "sales" << day << day << "" << "op:李'四" << "" << QStringList{"DJQ01"};
    QTest::newRow("coupon list's filter: a quote") << "couponSales" << day << day << "" << "op:李'四" << "" << QStringList{"DJQ01"};
    QTest::newRow("ticket settlements: P1 to P3") << "settlements" << day << day << "" << "" << "" << QStringList{"T0001", "G0001"};
    QTest::newRow("ticket settlements: one type") << "settlements" << day << day << "TP02" << "" << "" << QStringList{"G0001"};
}

// The query dialog's two searches and the three analyses over one small
// store: tickets of every status, coupon movements, ticket and coupon
// sales, and the settled bill with a ticket, a goods ticket and coupons.
void TestCouponLogic::searches()
{
    QFETCH(QString, what);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, type);
    QFETCH(QString, choice);
    QFETCH(QString, numbers);
    QFETCH(QStringList, found);
    Db &db = d().db();
    // Every ticket is dated on the day; only the ID, the type and the status vary.
    const QString ticket = QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, CreateDateTime, StartDateTime, EndDateTime, Status) "
                                          "VALUES (?, ?, '2024-03-05', '2024-03-05', '2024-03-05', ?)");
    db.exec(ticket, {QStringLiteral("A100"), d().bills.cashTicket, QStringLiteral("0")});
    db.exec(ticket, {QStringLiteral("A101"), d().bills.cashTicket, QStringLiteral("2")});
    db.exec(ticket, {QStringLiteral("B100"), d().bills.goodsTicket, QStringLiteral("2")});
    db.exec(ticket, {QStringLiteral("9%0"), d().bills.cashTicket, QStringLiteral("1")});
    // Moves one of the desk's tickets to start on the day.
    db.exec(QStringLiteral("UPDATE TP_TaoPiao SET StartDateTime = '2024-03-05' WHERE TaoPiaoID = 'T0103'"));
    // A registration for a month (TQ...0001 drawn by it), and two sales.
    CouponMovement reg = registration().prepare();
    reg.TaoQuanID = QStringLiteral("REG1");
    reg.CheckTypeID = kFruit;
    reg.Number = 50;
    QCOMPARE(registration().save(reg, kFruitName).status, Status::Saved);
    QCOMPARE(d().couponSale().confirm(d().couponRequest(kFruit, kFruitName, QStringLiteral("2"), QStringLiteral("40"))).status,
             CouponSaleResult::Status::Done);
    QCOMPARE(d().couponSale().confirm(d().couponRequest(d().bills.goodsCoupon, QStringLiteral("可乐券"), QStringLiteral("3"), QStringLiteral("12"))).status,
             CouponSaleResult::Status::Done);
    // A ticket sale, and a coupon sale by an operator whose name has a quote.
    d().registerTickets(QStringLiteral("700"), QStringLiteral("701"));
    // The ticket sale needs the total of the range before it can be confirmed.
    const TicketTotal total = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("700"), QStringLiteral("701")}, false);
    QCOMPARE(d().sale().confirmSale(d().confirmRequest(QStringLiteral("700"), QStringLiteral("701"), &total)).status,
             SaleConfirmResult::Status::Done);
    CouponSaleRequest quoted = d().couponRequest(d().bills.cashCoupon, QStringLiteral("五十元代金券"), QStringLiteral("1"), QStringLiteral("40"));
    quoted.record.Operator = QStringLiteral("李'四");
    QCOMPARE(d().couponSale().confirm(quoted).status, CouponSaleResult::Status::Done);
    // The settled bill's coupon payment and its coupon and goods ticket rows.
    checkout::CheckoutPayment coupons;
    coupons.HotelID = QStringLiteral("01");
    coupons.CKSN = d().bills.settledCksn;
    coupons.CheckTypeID = d().bills.goodsCoupon;
    coupons.CheckTypeName = QStringLiteral("可乐券");
    coupons.RealMoney = Money::fromYuan(8);
    coupons.VipType = QStringLiteral("Q2");
    coupons.VipPriorValue = 2;
    coupons.CheckDate = QStringLiteral("2024-03-05");
    coupons.RiceMarketName = QStringLiteral("早班");
    checkout::insertCheckoutPayment(db, coupons);
    checkout::TicketCouponRow row;
    row.KTSN = d().bills.settledBill;
    row.CheckTypeID = d().bills.goodsTicket;
    row.CheckTypeName = QStringLiteral("足疗套票");
    row.IsSystem = QStringLiteral("P2");
    row.VipID = QStringLiteral("G0001");
    row.VipPage = 1;
    row.CKSN = d().bills.settledCksn;
    row.CheckoutDate = QStringLiteral("2024-03-05");
    row.CreateDateTime = QStringLiteral("2024-03-05 09:51");
    checkout::insertTicketCoupon(db, row);
    // The same row is reused: only the type, the kind and the ticket number change, for the coupon
    // line of the same bill.
    row.CheckTypeID = d().bills.goodsCoupon;
    row.IsSystem = QStringLiteral("Q2");
    row.VipID.clear();
    checkout::insertTicketCoupon(db, row);

    const QDate a = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    // "key:value": the key chooses which search field receives the value.
    const QString key = choice.section(QLatin1Char(':'), 0, 0);
    const QString value = choice.section(QLatin1Char(':'), 1);
    QStringList keys;
    if (what == QLatin1String("tickets")) {
        // The fields in order are from, to, first number, last number, type, kind and status.
        TicketSearch s{a, b, numbers.section(QLatin1Char('|'), 0, 0), numbers.section(QLatin1Char('|'), 1), type,
                       key == QLatin1String("kind") ? value : QString(), key == QLatin1String("status") ? value : QString()};
        for (const Ticket &t : TicketList(db).find(s))
            keys << t.TaoPiaoID;
        // Ticket results are compared without regard to order; the other searches are compared in
        // the order returned.
        std::sort(keys.begin(), keys.end());
        std::sort(found.begin(), found.end());
    } else if (what == QLatin1String("coupons")) {
        CouponSearch s{a, b, type, key == QLatin1String("kind") ? value : QString(), key == QLatin1String("mode") ? value : QString()};
        for (const CouponMovement &m : CouponList(db).find(s))
            keys << m.TaoQuanID;
    } else if (what == QLatin1String("consumption")) {
        for (const TicketPaymentRow &r : TicketAnalyses(db).consumption({a, b, type, {}}))
            keys << (r.CheckTypeName == QStringLiteral("可乐券") ? d().bills.goodsCoupon : d().bills.cashTicket);
    } else if (what == QLatin1String("sales")) {
        for (const TicketSaleRecord &r : TicketAnalyses(db).sales({a, b, type, key == QLatin1String("op") ? value : QString()}))
            keys << r.YSDH;
    } else if (what == QLatin1String("couponSales")) {
        for (const TicketSaleRecord &r : CouponList(db).sales({a, b, key == QLatin1String("kind") ? value : QString(),
                                                               key == QLatin1String("op") ? value : QString()}))
            keys << r.YSDH;
    } else if (what == QLatin1String("settlements")) {
        for (const TicketSettlementRow &r : TicketAnalyses(db).ticketSettlements({a, b, type, {}}))
            keys << r.VipID;
    }
    QCOMPARE(keys, found);
}

QTEST_GUILESS_MAIN(TestCouponLogic)
#include "tst_couponlogic.moc"
