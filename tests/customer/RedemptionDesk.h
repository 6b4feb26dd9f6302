#pragma once

// A cashier's workstation on the sample store for points redemptions: the
// sample cards (IC0001 张三 face F0001: 1000.00 and 100 points, seller
// S001 孙七; JF0001 李四: 500 points; GZ0001 宏达公司: 20 points), the
// stock set with 10 bottles of beer (G001) in the bar warehouse 002 at
// 3.00, logged in as the administrator 管理员 at 2024-03-05 10:00.
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/PointsRedemption.h"
#include "tests/fixtures/SampleStock.h"
#include "tests/fixtures/SampleStore.h"

namespace lumba::test {

struct RedemptionDesk
{
    explicit RedemptionDesk(const TestDb &t, const QString &computer = QStringLiteral("TESTPC")) : ws(t, computer)
    {
        cards = addSampleCards(ws.db());
        stock = addSampleStock(ws.db());
        stockGoods(ws.db(), stock.beer, stock.barWarehouse, 10, Money::fromYuan(3));
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    Workstation ws;
    SampleCards cards;
    SampleStock stock;
    const customer::RedemptionShift shift{QStringLiteral("2024-03-05"), QStringLiteral("早班")};

    Db &db() { return ws.db(); }
    members::HeadOfficeDb headOffice() { return {db(), {}}; }
    customer::PointsRedemptions redemptions()
    {
        return customer::PointsRedemptions(db(), headOffice(), ws.ctx->session, ws.clock);
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }
    Money money(const QString &sql, const QVariantList &params = {}) { return Money::fromVariant(db().scalar(sql, params)); }

    // The dialog's fields after looking the number up with the kind.
    customer::RedemptionForm form(const QString &kind, const QString &number, const QString &mode, const QString &points)
    {
        customer::RedemptionForm f;
        f.customer = customer::findRedemptionCustomer(headOffice(), kind, number);
        f.cardText = f.customer ? f.customer->CardCode : number;
        f.mode = mode;
        f.pointsText = points;
        f.createDate = ws.clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        f.warehouseId = stock.barWarehouse;
        return f;
    }
    customer::RedemptionForm cash(const QString &kind, const QString &number, const QString &points, const QString &amount)
    {
        customer::RedemptionForm f = form(kind, number, customer::RedemptionMode::Cash, points);
        f.cashText = amount;
        return f;
    }
    customer::RedemptionForm gift(const QString &number, const QString &points, const QString &itemCode, const QString &itemName,
                                  const QString &itemKind, Money price, const QString &howMany)
    {
        customer::RedemptionForm f = form(QStringLiteral("MemberCard"), number, customer::RedemptionMode::Gift, points);
        f.itemCode = itemCode;
        f.itemName = itemName;
        f.itemKind = itemKind;
        f.price = price;
        f.numberText = howMany;
        return f;
    }
    // A new redemption saved from the form; the result.
    customer::RedemptionResult redeem(const customer::RedemptionForm &f)
    {
        customer::PointsRedemptions r = redemptions();
        const customer::RedemptionResult out = r.save(r.newRedemption(), true, f, shift);
        ws.clock.advanceMs(1);
        return out;
    }
};

} // namespace lumba::test
