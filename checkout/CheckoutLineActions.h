#pragma once

#include "core/Money.h"

#include <QString>
#include <functional>
#include <optional>

namespace lumba {
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::checkout {

class CheckoutSession;

// What the line actions read of the settings and of the logged-in
// operator: whether giving needs a supervisor (isGiveAudit) or a reason
// (isGiveReason), the operator's name and the lowest line rate the
// operator may give alone (Sys_Account.AgioRate; none recorded: 1).
struct LineActionSettings
{
    QString isGiveAudit, isGiveReason;
    QString EmployeName;
    double operatorAgioRate = 1;
};
// From the front desk's settings row as it stands now and the operator's
// row. Throws DbError.
LineActionSettings readLineActionSettings(Db &db, const OperatorSession &op);

// The cashier's actions on the current line of the checkout's line grid:
// the line's discount rate, the technician's tip, the unit price, giving
// the line free and taking the gift back, paying a quantity of the line
// with the count or period card on the window, and dropping every card
// payment of the bill.
//
// Questions (number pad, supervisor, give reason) come first. Each action
// then is one transaction: the line is read again (locked on PostgreSQL),
// the checks that another workstation can invalidate are made again on it,
// and one update writes only the columns the action changes, its WHERE
// holding what was checked (the line open as the window found it, not
// cancelled, the gift still given, the card cover as it was); the tip's
// log row goes with it. A line another workstation settled, cancelled or
// changed meanwhile is refused with the message for its state and nothing
// is written. Every refusal is shown with the title "提示". After a write
// the line sums and the totals are formed again and the grid's lines read
// again.
//
// `line` is the index of the current line in s.qryBuyItem, -1 when the
// grid has none. Each action answers the control that takes the focus
// afterwards (empty: the focus stays). Throws DbError (nothing written).
class CheckoutLineActions
{
public:
    CheckoutLineActions(CheckoutSession &s, const OperatorSession &op, LineActionSettings settings,
                        std::function<QString()> giveReason);

    // "F4 单项折扣".
    QString itemAgio(int line);
    // "F5 改技师小费".
    QString waiterFee(int line);
    // "F6 改项目单价".
    QString changePrice(int line);
    // "单项赠送".
    QString giveItem(int line);
    // "单项赠送取消".
    QString cancelGive(int line);
    // "指定项目抵消数量".
    QString jiCiCard(int line);
    // "重新刷卡".
    QString cancelJiCi(int line);

    // The uses the count card can still give on this bill: the card's uses
    // now and, when the bill is settled again, the uses its earlier
    // settlement took from this card, which the settlement gives back
    // before it deducts again.
    double countCardUsesAvailable() const;

private:
    // Shows the refusal; answers the focus given.
    QString refuse(const QString &text, const QString &focus = {});
    QString settledFlag() const;
    // Forms the sums and totals again and reads the grid's lines again.
    void recompute();
    // The number pad (starting at 0): the number typed, with at most
    // `decimals` decimals; nothing when the pad was left, or after
    // "输入不合法!" for anything else.
    std::optional<Money> askNumber(int decimals);
    template <typename Write>
    bool writeCheckedLine(const QString &lsh, const QString &settled, Write write);

    CheckoutSession &m_s;
    const OperatorSession &m_op;
    LineActionSettings m_settings;
    std::function<QString()> m_giveReason;
};

} // namespace lumba::checkout
