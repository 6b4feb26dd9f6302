#pragma once

// A manager's workstation on the sample store with its ticket data
// (addSampleCheckout: types TP01 "百元套票" sold for 80, TP02 "足疗套票"
// bound to 足疗60分钟, the coupon types DJQ01 "五十元代金券" sold for 40,
// TQ02 "可乐券" and TQ03 "可乐折扣券", tickets in every status, the cash
// account XJ01 holding 500), business date 2024-03-05, shift 早班.
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/CouponSale.h"
#include "customer/TicketRegistration.h"
#include "customer/TicketSale.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/SampleCheckout.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>

namespace lumba::test {

struct TicketDesk
{
    explicit TicketDesk(const TestDb &t, bool addData = true, const QString &computer = QStringLiteral("TESTPC"))
        : ws(t, computer)
    {
        if (addData) {
            addSampleCatalogue(ws.db());
            addSampleCards(ws.db());
            bills = addSampleCheckout(ws.db());
        }
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    Workstation ws;
    SampleCheckout bills;
    stock::FinanceLedger ledger;
    QString businessDate = QStringLiteral("2024-03-05");
    QString shift = QStringLiteral("早班");

    Db &db() { return ws.db(); }

    customer::RegistrationResult registerTickets(const QString &start, const QString &end, const QString &typeId = {},
                                                 const QString &startDate = QStringLiteral("2024-03-05"),
                                                 const QString &endDate = QStringLiteral("2024-04-04"))
    {
        const QString type = typeId.isEmpty() ? bills.cashTicket : typeId;
        return customer::TicketRegistration(db(), ws.ctx->session, ws.clock)
            .registerTickets({start, end, type, type, startDate, endDate});
    }

    customer::TicketSale sale() { return customer::TicketSale(db(), ledger, ws.ctx->session, ws.clock); }

    // A confirm as the dialog makes it: the record prepared on show, the
    // cash account and cash, the count and amount as the totals left them.
    customer::SaleConfirmRequest confirmRequest(const QString &start, const QString &end, const customer::TicketTotal *total,
                                                const QString &typeId = {})
    {
        customer::SaleConfirmRequest q;
        const QString type = typeId.isEmpty() ? bills.cashTicket : typeId;
        q.record = sale().prepare(sale().accounts(), QStringLiteral("XianJin"), QStringLiteral("现金"));
        q.record.AccountID = bills.cashAccount;
        q.record.AccountName = QStringLiteral("前台现金");
        q.range = {type, type, start, end};
        q.accountText = q.record.AccountName;
        q.paymentText = q.record.CheckTypeName;
        q.countText = total ? QString::number(total->count) : QStringLiteral("0");
        q.amountText = total ? total->amount.toString(2) : QStringLiteral("0.00");
        q.businessDate = businessDate;
        q.shift = shift;
        return q;
    }

    customer::CouponSale couponSale() { return customer::CouponSale(db(), ledger, ws.ctx->session, ws.clock); }

    // A coupon sale as the dialog confirms it: the record prepared on show,
    // the cash account and cash, the type, count and amount as given.
    customer::CouponSaleRequest couponRequest(const QString &typeId, const QString &typeName, const QString &count,
                                              const QString &amount)
    {
        customer::CouponSaleRequest q;
        q.record = couponSale().prepare(couponSale().accounts(), QStringLiteral("XianJin"), QStringLiteral("现金"));
        q.record.AccountID = bills.cashAccount;
        q.record.AccountName = QStringLiteral("前台现金");
        q.typeText = typeName;
        q.typeId = typeId;
        q.countText = count;
        q.amountText = amount;
        q.accountText = q.record.AccountName;
        q.paymentText = q.record.CheckTypeName;
        q.businessDate = businessDate;
        q.shift = shift;
        return q;
    }

    // A coupon movement written straight into the table (as other
    // programs or an earlier day left it).
    void addMovement(const QString &id, const QString &typeId, const QString &mode, int number,
                     const QString &start = QStringLiteral("2024-03-05"), const QString &end = QStringLiteral("2024-04-04"))
    {
        db().exec(QStringLiteral("INSERT INTO Tq_TaoQuan (TaoQuanID, CheckTypeID, StartDateTime, EndDateTime, Number, OpMode, Status, "
                                 "Operator, CreateDateTime, HotelID, isTransfer, Memo) VALUES (?, ?, ?, ?, ?, ?, '0', '管理员', ?, '01', 'n', '')"),
                  {id, typeId, start, end, number, mode, start});
    }

    QString status(const QString &number)
    {
        return db().scalar(QStringLiteral("SELECT Status FROM TP_TaoPiao WHERE TaoPiaoID = ?"), {number}).toString();
    }
    // The statuses of the numbers, joined: "1110111".
    QString statuses(const QStringList &numbers)
    {
        QString out;
        for (const QString &n : numbers) {
            const QString s = status(n);
            out += s.isEmpty() ? QStringLiteral("-") : s;
        }
        return out;
    }
    Money balance() { return Money::fromVariant(db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = ?"), {bills.cashAccount})); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }
};

// The numbers from first to last, padded to width.
inline QStringList numbers(int first, int last, int width = 3)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << QString::number(n).rightJustified(width, QLatin1Char('0'));
    return out;
}

// A trigger that refuses the statement (INSERT, UPDATE or DELETE) on the
// table: a failure of the database at that write.
inline void refuseWrites(Db &db, const QString &table, const QString &statement)
{
    const QString name = QStringLiteral("refuse_%1_%2").arg(statement, table).toLower();
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $body$ BEGIN RAISE EXCEPTION 'refused'; END $body$ "
                               "LANGUAGE plpgsql")
                    .arg(name));
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, statement, table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(name, statement, table));
    }
}

} // namespace lumba::test
