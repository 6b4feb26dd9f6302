#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba::checkout {

class CheckoutSession;

// Package tickets and coupons given as payment at checkout: a ticket taken
// by its number (a goods ticket covering one unit of a bound line), a
// ticket taken off again, coupons applied by hand to the current line or
// spread over the bound lines, and all coupons taken off. Each action is
// one transaction: its ticket or coupon row with the lines it covers,
// each line update limited to lines still open and writing only the
// coverage columns (AgioRate, AgioMoney, JiCiNumber, VipType, IsAgio).
// Nothing marks a ticket used here: the settlement does. Every refusal is
// shown (title "提示") and writes nothing. Methods throw DbError (nothing
// written).
class TicketsAndCoupons
{
public:
    explicit TicketsAndCoupons(CheckoutSession &s) : m_s(s) {}

    // Enter in the ticket-number edit. False after a refusal.
    bool addTicket(const QString &number);
    // "删除" of the ticket group on the ticket row `row` of qryTaoPiao.
    void removeTicket(int row);
    // The button of "手工指定抵消操作" on coupon row `row`, for the line
    // `line` of qryBuyItem (Q2 and Q3). False when nothing was applied.
    bool manualOffset(int row, int line);
    // The button of "电脑自动抵消操作" on coupon row `row`.
    bool automaticOffset(int row);
    // "清零".
    void clearCoupons();
    // "折扣金额" of coupon row `row` typed over in the coupon grid. False
    // after a refusal.
    bool setCouponDiscount(int row, const QString &typed);

private:
    bool refuse(const QString &text);
    QString settledFlag() const;
    void reloadRows();
    void recompute(bool lines);

    CheckoutSession &m_s;
};

} // namespace lumba::checkout
