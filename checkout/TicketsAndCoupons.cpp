/*
 * Puts tickets and coupons on the open bill m_s.KTSN and offsets coupons against its lines. Each
 * ticket or coupon is a row in CY_CheckOutTpTq with its pages and values, and the lines it covers
 * hold the covered count in JiCiNumber, the amount in AgioMoney and the kind in VipType. Every
 * change runs in one Db::Transaction, and most writes only match rows that still hold the values
 * read earlier, so an unexpected affected count means another workstation got there first; the
 * ticket and offset actions then throw Conflict and show kConflict. After a change, reloadRows
 * refills the session's ticket and coupon lists and totals from the store, and recompute
 * recalculates the session's lines when their coverage changed, then the bill.
 */
#include "checkout/TicketsAndCoupons.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "core/Db.h"
#include "core/Prompter.h"

namespace lumba::checkout {

namespace {

// A line as a ticket or coupon action reads it inside its transaction.
struct LineState
{
    // Codes are trimmed when read, and VipType arrives as '' for a null column, so an empty
    // VipType is how the actions recognise a line that no ticket or coupon kind covers.
    QString BuyItemLsh, DishSN, DishTypeFlag, isGive, VipType, isAgio;
    // Number is the line's quantity and JiCiNumber how many of its units tickets or coupons cover;
    // the offset checks keep JiCiNumber between 0 and Number.
    double Number = 0, JiCiNumber = 0;
    Money Price, AgioMoney;
};

// lineFrom reads these columns by position, so their order must not change; each query appends its
// own WHERE clause after the trailing space.
const QString kLineColumns = QStringLiteral(
    "SELECT BuyItemLsh, DishSN, DishTypeFlag, isGive, COALESCE(VipType, ''), isAgio, Number, JiCiNumber, Price, AgioMoney "
    "FROM CY_BuyDish ");

LineState lineFrom(const QSqlRecord &r)
{
    LineState l;
    l.BuyItemLsh = r.value(0).toString();
    l.DishSN = r.value(1).toString().trimmed();
    l.DishTypeFlag = r.value(2).toString().trimmed();
    l.isGive = r.value(3).toString();
    l.VipType = r.value(4).toString().trimmed();
    l.isAgio = r.value(5).toString();
    l.Number = r.value(6).toDouble();
    l.JiCiNumber = r.value(7).toDouble();
    l.Price = Money::fromVariant(r.value(8));
    l.AgioMoney = Money::fromVariant(r.value(9));
    return l;
}

// The bill's open lines that are not parts of a set, in the window's order.
QList<LineState> readLines(Db &db, const QString &ktsn, const QString &settled)
{
    QList<LineState> out;
    for (const QSqlRecord &r : db.rows(kLineColumns + QStringLiteral(
                                           "WHERE KTSN = ? AND isCancel = 'n' AND isItemOfSet = 'n' AND isCheckOut = ? "
                                           "ORDER BY COALESCE(DishCardSn, ''), COALESCE(RoomDetailSN, ''), ShowOrder"),
                                       {ktsn, settled}))
        out << lineFrom(r);
    return out;
}

// A product bound to a ticket or coupon type: id and flag are compared with a line's DishSN and
// DishTypeFlag.
struct BoundItem
{
    QString id, name, flag;
};

// Reads the products bound to type typeId under the row's kind (its IsSystem), ordered by id; an
// empty result means the type covers no product and the callers refuse.
QList<BoundItem> boundItems(Db &db, const QString &typeId, const QString &list)
{
    QList<BoundItem> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BindItemID, BindItemName, BindItemTypeFlag FROM TPQ_BindItem "
                                                      "WHERE CheckTypeID = ? AND IsSystem = ? ORDER BY BindItemID"),
                                       {typeId, list}))
        out << BoundItem{r.value(0).toString().trimmed(), r.value(1).toString(), r.value(2).toString().trimmed()};
    return out;
}

// Only DishSN and DishTypeFlag of the line are compared, and both must match the same bound item,
// so a probe holding just those two fields is enough.
bool isBound(const QList<BoundItem> &items, const LineState &l)
{
    for (const BoundItem &b : items)
        if (sameCode(b.id, l.DishSN) && sameCode(b.flag, l.DishTypeFlag))
            return true;
    return false;
}

const QString kConflict = QStringLiteral("该单已被其他电脑修改,请重新操作!");

// Thrown inside a transaction when another workstation changed what the
// action read: the transaction rolls back and the message is shown.
struct Conflict
{
};

// The coverage columns of one line, written only while it is as read;
// rateToOne: the line's percentage discount gives way to the coverage.
void writeLine(Db &db, const LineState &asRead, double jiCi, Money agioMoney, const QString &vipType, const QString &isAgio,
               const QString &settled, bool rateToOne = true)
{
    // The WHERE clause repeats JiCiNumber and VipType as read, so the update finds no row once
    // another workstation has covered or freed the line in between; the AgioRate reset is only
    // spliced in when rateToOne holds.
    const int n = db.execAffected(
        QStringLiteral("UPDATE CY_BuyDish SET ") + (rateToOne ? QStringLiteral("AgioRate = 1, ") : QString())
            + QStringLiteral("JiCiNumber = ?, AgioMoney = ?, VipType = ?, isAgio = ? "
                       "WHERE BuyItemLsh = ? AND isCancel = 'n' AND isCheckOut = ? AND JiCiNumber = ? "
                       "AND COALESCE(VipType, '') = ?"),
        {jiCi, agioMoney.toVariant(), vipType, isAgio, asRead.BuyItemLsh, settled, asRead.JiCiNumber, asRead.VipType});
    // Anything other than exactly one row throws Conflict, so the caller's transaction, including
    // any row it already inserted, is not committed.
    if (n != 1)
        throw Conflict{};
}

} // namespace

// Shows the text and returns false, so a failed check can end its action with return refuse(...).
bool TicketsAndCoupons::refuse(const QString &text)
{
    m_s.environment().prompter.information(text);
    return false;
}

// Maps the session's isReCheckout to the isCheckOut value the bill's lines are matched on: 'y'
// when it holds, 'n' otherwise.
QString TicketsAndCoupons::settledFlag() const
{
    return isYes(m_s.isReCheckout) ? QStringLiteral("y") : QStringLiteral("n");
}

// Both lists are cleared first, so a row deleted by another workstation disappears; each row read
// goes to the coupon list qryTaoQuan or the ticket list qryTaoPiao.
void TicketsAndCoupons::reloadRows()
{
    m_s.qryTaoQuan.clear();
    m_s.qryTaoPiao.clear();
    for (const TicketCouponRow &r : readTicketCoupons(m_s.environment().store, m_s.KTSN)) {
        if (r.isCoupon())
            m_s.qryTaoQuan << r;
        else
            m_s.qryTaoPiao << r;
    }
    // The totals are rebuilt from each row's SumCheckValue rather than adjusted, so they match the
    // lists just refilled.
    m_s.EdtTaoQuanValue = m_s.EdtTaoPiaoValue = Money();
    for (const auto &r : std::as_const(m_s.qryTaoQuan))
        m_s.EdtTaoQuanValue += r.SumCheckValue;
    for (const auto &r : std::as_const(m_s.qryTaoPiao))
        m_s.EdtTaoPiaoValue += r.SumCheckValue;
}

// The lines are reloaded and their money recomputed first when lines is set, so the bill is worked
// out from the coverage just written to CY_BuyDish.
void TicketsAndCoupons::recompute(bool lines)
{
    m_s.markBillChanged();
    if (lines) {
        m_s.ReloadBuyItem();
        m_s.CalItemMoney();
    }
    m_s.CalBillMoney();
}

// ---- tickets ----

bool TicketsAndCoupons::addTicket(const QString &number)
{
    // A blank number is refused before any transaction is opened.
    if (number.trimmed().isEmpty())
        return refuse(QStringLiteral("请输入套票编号!"));
    Db &db = m_s.environment().store;
    const QString settled = settledFlag();
    bool linesChanged = false;
    try {
        Db::Transaction tx(db);
        // The ticket is read together with its type, and a ticket whose type is stopped counts as
        // not existing.
        const auto t = db.row(QStringLiteral("SELECT t.TaoPiaoID, t.CheckTypeID, t.StartDateTime, t.EndDateTime, t.Status, "
                                             "c.CheckTypeName, c.IsSystem, c.SaleValue, c.CheckValue "
                                             "FROM TP_TaoPiao t JOIN CW_CheckoutType c ON c.CheckTypeID = t.CheckTypeID "
                                             "WHERE t.TaoPiaoID = ? AND c.isStop = 'n'"),
                              {number});
        if (!t)
            return refuse(QStringLiteral("套票不存在,请重输!"));
        // By the messages shown, status 0 is unsold, 2 used and 3 voided; any other status lets
        // the ticket be added.
        const QString status = t->value(4).toString().trimmed();
        if (status == QLatin1String("0"))
            return refuse(QStringLiteral("该套票还没销售!"));
        if (status == QLatin1String("2"))
            return refuse(QStringLiteral("该套票已用!"));
        if (status == QLatin1String("3"))
            return refuse(QStringLiteral("该套票已作废!"));
        const QString ticket = t->value(0).toString();
        // A ticket number may sit on the bill only once among its P1, P2 and P3 rows.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutTpTq WHERE KTSN = ? AND VipID = ? "
                                     "AND IsSystem IN ('P1', 'P2', 'P3')"),
                      {m_s.KTSN, ticket}, 0)
                .toInt()
            > 0)
            return refuse(QStringLiteral("表格里已有该套票!"));

        TicketCouponRow row;
        row.KTSN = m_s.KTSN;
        row.CheckTypeID = t->value(1).toString().trimmed();
        row.CheckTypeName = t->value(5).toString();
        row.IsSystem = t->value(6).toString().trimmed().toUpper();
        row.VipID = ticket;
        // A ticket covers one unit: one page, and the value used is its sale price.
        row.VipPage = 1;
        const Money sale = Money::fromVariant(t->value(7));
        const Money check = Money::fromVariant(t->value(8));
        row.CheckValue = sale;
        row.SumCheckValue = sale;
        // A P1 ticket covers no line; its discount is the type's CheckValue less its sale price,
        // e.g. CheckValue 100 and SaleValue 80 give AgioValue 20.
        if (row.IsSystem == QLatin1String("P1")) {
            row.AgioValue = row.SumAgioValue = check - sale;
            insertTicketCoupon(db, row);
        } else {
            // Every other kind needs bound products; the first line in window order that is not
            // given, not taken by another kind, still has an uncovered unit and matches a bound
            // item takes the ticket.
            const QList<BoundItem> items = boundItems(db, row.CheckTypeID, row.IsSystem);
            if (items.isEmpty())
                return refuse(QStringLiteral("该套票类型没有绑定项目!"));
            std::optional<LineState> line;
            BoundItem item;
            for (const LineState &l : readLines(db, m_s.KTSN, settled)) {
                if (isYes(l.isGive))
                    continue;
                // A line is free when nothing covers it, or when this same kind covers fewer units
                // than the line holds.
                const bool free = l.VipType.isEmpty() || (sameCode(l.VipType, row.IsSystem) && l.JiCiNumber < l.Number);
                if (!free)
                    continue;
                for (const BoundItem &b : items)
                    if (sameCode(b.flag, l.DishTypeFlag) && sameCode(b.id, l.DishSN)) {
                        line = l;
                        item = b;
                        break;
                    }
                if (line)
                    break;
            }
            if (!line)
                return refuse(QStringLiteral("该套票没有对应的消费项目!"));
            row.BindItemID = item.id;
            row.BindItemName = item.name;
            row.BindItemTypeFlag = item.flag;
            // P2 discounts the line's own price less the sale price (price 50, sale 30: 20); the
            // other kinds use the type's CheckValue as P1 does.
            row.AgioValue = row.SumAgioValue = row.IsSystem == QLatin1String("P2") ? line->Price - sale : check - sale;
            insertTicketCoupon(db, row);
            // The line gains one covered unit and this discount and takes the ticket's kind as
            // VipType; if this write conflicts, the insert above is not committed either.
            writeLine(db, *line, line->JiCiNumber + 1, line->AgioMoney + row.AgioValue, row.IsSystem, line->isAgio, settled);
            linesChanged = true;
        }
        tx.commit();
    } catch (const Conflict &) {
        return refuse(kConflict);
    }
    // Reached only after commit; a refusal inside the try leaves the transaction uncommitted and
    // skips the reload.
    reloadRows();
    recompute(linesChanged);
    return true;
}

void TicketsAndCoupons::removeTicket(int index)
{
    // An index outside the ticket list does nothing.
    if (index < 0 || index >= m_s.qryTaoPiao.size())
        return;
    const TicketCouponRow row = m_s.qryTaoPiao[index];
    Db &db = m_s.environment().store;
    const QString settled = settledFlag();
    // Only tickets other than P1 covered a line, so only they give a unit back.
    const bool goods = row.IsSystem.trimmed().toUpper() != QLatin1String("P1");
    try {
        Db::Transaction tx(db);
        if (goods) {
            // The first line in window order with at least one unit covered by this kind on the
            // ticket's bound product gives the unit back.
            const auto r = db.row(kLineColumns + QStringLiteral(
                                      "WHERE KTSN = ? AND isGive = 'n' AND isCancel = 'n' AND isItemOfSet = 'n' "
                                      "AND isCheckOut = ? AND JiCiNumber >= 1 AND VipType = ? AND DishSN = ? "
                                      "AND DishTypeFlag = ? "
                                      "ORDER BY COALESCE(DishCardSn, ''), COALESCE(RoomDetailSN, ''), ShowOrder LIMIT 1"),
                                  {m_s.KTSN, settled, row.IsSystem, row.BindItemID, row.BindItemTypeFlag});
            // When no such line is found, the ticket row is still deleted below.
            if (r) {
                const LineState l = lineFrom(*r);
                // With more than one unit covered, the line keeps its kind and loses this ticket's
                // SumAgioValue; its last unit clears coverage, AgioMoney and VipType together.
                if (l.JiCiNumber > 1)
                    writeLine(db, l, l.JiCiNumber - 1, l.AgioMoney - row.SumAgioValue, l.VipType, l.isAgio, settled);
                else
                    writeLine(db, l, 0, Money(), QString(), l.isAgio, settled);
            }
        }
        // The row is deleted by its id within this bill; no row deleted means another workstation
        // removed it first.
        if (db.execAffected(QStringLiteral("DELETE FROM CY_CheckOutTpTq WHERE TpTqID = ? AND KTSN = ?"), {row.TpTqID, m_s.KTSN})
            != 1)
            throw Conflict{};
        tx.commit();
    } catch (const Conflict &) {
        refuse(kConflict);
        return;
    }
    reloadRows();
    // Lines are recalculated only when the ticket was not P1.
    recompute(goods);
}

// ---- coupons ----

bool TicketsAndCoupons::manualOffset(int index, int lineIndex)
{
    if (index < 0 || index >= m_s.qryTaoQuan.size())
        return false;
    // Offsetting needs a non-empty line list even for Q1, whose coupons take no line.
    if (m_s.qryBuyItem.isEmpty())
        return refuse(QStringLiteral("消费清单为空!"));
    const TicketCouponRow row = m_s.qryTaoQuan[index];
    const QString kind = row.IsSystem.trimmed().toUpper();
    Db &db = m_s.environment().store;
    const QString settled = settledFlag();
    const bool goods = kind != QLatin1String("Q1");
    QString lsh;
    // Every kind but Q1 goes on the line chosen in the window, which is checked on the window's
    // copy first so that a wrong choice is refused before a count is asked for.
    if (goods) {
        if (lineIndex < 0 || lineIndex >= m_s.qryBuyItem.size())
            return false;
        const orders::OrderLine &l = m_s.qryBuyItem[lineIndex];
        lsh = l.BuyItemLsh;
        if (isYes(l.isGive))
            return refuse(QStringLiteral("所选项目已赠送!"));
        if (!l.VipType.trimmed().isEmpty() && !sameCode(l.VipType, kind))
            return refuse(QStringLiteral("该商品已被指定为其它消费模式!"));
        const QList<BoundItem> items = boundItems(db, row.CheckTypeID, kind);
        if (items.isEmpty())
            return refuse(QStringLiteral("该套券没指定商品!"));
        // A probe holding only the product code and flag lets isBound test the window's line.
        LineState probe;
        probe.DishSN = l.DishSN.trimmed();
        probe.DishTypeFlag = l.DishTypeFlag.trimmed();
        if (!isBound(items, probe))
            return refuse(QStringLiteral("请指定套券商品!"));
    }
    // Asks for the count; DialogAnswer 'n' means cancelled. The checks below allow a negative
    // count, which takes coupons back off.
    m_s.InputPayMoney(QStringLiteral("HandInput"));
    if (m_s.DialogAnswer.trimmed() == QLatin1String("n"))
        return false;
    const double n = m_s.InputMoney;
    try {
        Db::Transaction tx(db);
        // VipPage is read inside the transaction and guards the final update, so two offsets of
        // the same coupon cannot both apply.
        const auto current = db.row(QStringLiteral("SELECT VipPage FROM CY_CheckOutTpTq WHERE TpTqID = ? AND KTSN = ?"),
                                    {row.TpTqID, m_s.KTSN});
        if (!current)
            throw Conflict{};
        const double page = current->value(0).toDouble();
        // For Q1 the discount per page is the row's AgioValue less its CheckValue.
        Money perUnit = row.AgioValue - row.CheckValue;
        if (goods) {
            // The chosen line is read again inside the transaction; if it has gone, been given or
            // been taken by another kind since the window showed it, that counts as a conflict.
            const auto r = db.row(kLineColumns + QStringLiteral("WHERE BuyItemLsh = ? AND isCancel = 'n' AND isCheckOut = ?"),
                                  {lsh, settled});
            if (!r)
                throw Conflict{};
            const LineState l = lineFrom(*r);
            if (isYes(l.isGive) || (!l.VipType.isEmpty() && !sameCode(l.VipType, kind)))
                throw Conflict{};
            // c is the line's coverage after the offset and must stay between 0 and its quantity,
            // e.g. 1 of 3 covered with n = 3 gives 4 and is refused.
            const double c = l.JiCiNumber + n;
            if (c > l.Number)
                return refuse(QStringLiteral("(输入套券数+抵消数)不能大于项目数量!"));
            if (c < 0)
                return refuse(QStringLiteral("(输入数+抵消数)不能小于0!"));
            // Q2 uses the line's price less the coupon's CheckValue, other kinds the row's
            // AgioValue less CheckValue: price 40 and CheckValue 10 give 30 a unit, so n = 2 adds
            // 60 to AgioMoney.
            perUnit = (kind == QLatin1String("Q2") ? l.Price : row.AgioValue) - row.CheckValue;
            // Wholly covered: no percentage and no discount any more; a
            // line partly covered keeps its rate while it takes discounts.
            const bool whole = c == l.Number;
            const bool rateToOne = whole || !isYes(l.isAgio);
            const QString isAgio = whole ? QStringLiteral("n") : l.isAgio;
            // Bringing coverage back to 0 frees the line: no money and no kind.
            if (c != 0)
                writeLine(db, l, c, l.AgioMoney + perUnit.times(n), kind, isAgio, settled, rateToOne);
            else
                writeLine(db, l, 0, Money(), QString(), isAgio, settled, rateToOne);
        } else if (page + n < 0) {
            return refuse(QStringLiteral("(输入数+抵消数)不能小于0!"));
        }
        // The row moves by n pages, adding n times CheckValue and n times the per-unit discount,
        // only while VipPage still holds the value read.
        if (db.execAffected(QStringLiteral("UPDATE CY_CheckOutTpTq SET VipPage = VipPage + ?, "
                                           "SumCheckValue = ROUND(SumCheckValue + CAST(? AS NUMERIC), 4), "
                                           "SumAgioValue = ROUND(SumAgioValue + CAST(? AS NUMERIC), 4) "
                                           "WHERE TpTqID = ? AND KTSN = ? AND VipPage = ?"),
                            {n, row.CheckValue.times(n).toVariant(), perUnit.times(n).toVariant(), row.TpTqID, m_s.KTSN,
                             current->value(0)})
            != 1)
            throw Conflict{};
        tx.commit();
    } catch (const Conflict &) {
        return refuse(kConflict);
    }
    reloadRows();
    recompute(goods);
    return true;
}

bool TicketsAndCoupons::automaticOffset(int index)
{
    if (index < 0 || index >= m_s.qryTaoQuan.size())
        return false;
    if (m_s.qryBuyItem.isEmpty())
        return refuse(QStringLiteral("消费清单为空!"));
    const TicketCouponRow row = m_s.qryTaoQuan[index];
    const QString kind = row.IsSystem.trimmed().toUpper();
    Db &db = m_s.environment().store;
    const QString settled = settledFlag();
    const bool goods = kind != QLatin1String("Q1");
    // Checked before the prompt; the bound items are read again inside the transaction for the
    // walk.
    if (goods && boundItems(db, row.CheckTypeID, kind).isEmpty())
        return refuse(QStringLiteral("该套券没指定商品!"));
    m_s.InputPayMoney(QStringLiteral("HandInput"));
    // Cancelling or entering 0 changes nothing and returns false without a message.
    if (m_s.DialogAnswer.trimmed() == QLatin1String("n") || m_s.InputMoney == 0)
        return false;
    const double n = m_s.InputMoney;
    try {
        Db::Transaction tx(db);
        const auto current = db.row(QStringLiteral("SELECT VipPage FROM CY_CheckOutTpTq WHERE TpTqID = ? AND KTSN = ?"),
                                    {row.TpTqID, m_s.KTSN});
        if (!current)
            throw Conflict{};
        const double page = current->value(0).toDouble();
        // Q1 rows are rewritten outright from the new page count: 2 pages plus n = 3 gives 5,
        // SumCheckValue 5 times CheckValue and SumAgioValue 5 times (AgioValue - CheckValue).
        if (!goods) {
            if (page + n < 0)
                return refuse(QStringLiteral("(输入数+抵消数)不能小于0!"));
            const double pages = page + n;
            if (db.execAffected(QStringLiteral("UPDATE CY_CheckOutTpTq SET VipPage = ?, SumCheckValue = ?, SumAgioValue = ? "
                                               "WHERE TpTqID = ? AND KTSN = ? AND VipPage = ?"),
                                {pages, row.CheckValue.times(pages).toVariant(),
                                 (row.AgioValue - row.CheckValue).times(pages).toVariant(), row.TpTqID, m_s.KTSN,
                                 current->value(0)})
                != 1)
                throw Conflict{};
        } else {
            const QList<BoundItem> items = boundItems(db, row.CheckTypeID, kind);
            // The walk: each line's new coverage, written in one statement.
            struct Change
            {
                LineState asRead;
                double jiCi;
                Money agioMoney;
                QString vipType;
            };
            QList<Change> changes;
            // r is what is left to place: a positive count adds coverage line by line, a negative
            // one takes it back, and the walk stops once r reaches 0.
            double r = n;
            for (const LineState &l : readLines(db, m_s.KTSN, settled)) {
                if (r == 0)
                    break;
                if (isYes(l.isGive) || (!l.VipType.isEmpty() && !sameCode(l.VipType, kind)) || !isBound(items, l))
                    continue;
                const Money u = (kind == QLatin1String("Q2") ? l.Price : row.AgioValue) - row.CheckValue;
                Change c{l, l.JiCiNumber, l.AgioMoney, kind};
                // Adding: a line takes as many units as it has uncovered. With n = 3, a line of 2
                // with none covered fills to 2 and leaves r = 1; a line of 5 with 1 covered then
                // goes to 2.
                if (r > 0) {
                    const double free = l.Number - l.JiCiNumber;
                    if (free >= r) {
                        c.jiCi = l.JiCiNumber + r;
                        r = 0;
                    } else {
                        r -= free;
                        c.jiCi = l.Number;
                    }
                    // AgioMoney is recomputed from the whole covered count rather than added to,
                    // so the line's money matches its coverage at the per-unit discount.
                    c.agioMoney = u.times(c.jiCi);
                } else if (-r > l.JiCiNumber) {
                    // Taking back: a line covering fewer units than remain is cleared and the rest
                    // carries on; with n = -3, a line covering 2 is cleared and leaves r = -1 for
                    // the next line.
                    r += l.JiCiNumber;
                    c.jiCi = 0;
                    c.agioMoney = Money();
                    c.vipType.clear();
                } else {
                    // Otherwise this line absorbs the rest, and the walk ends.
                    c.jiCi = l.JiCiNumber + r;
                    c.agioMoney = u.times(c.jiCi);
                    r = 0;
                    // A line left with nothing covered is free for any kind again.
                    if (c.jiCi == 0)
                        c.vipType.clear();
                }
                changes << c;
            }
            // All changed lines go in one UPDATE: each CASE maps a BuyItemLsh to its new value,
            // and the last one maps it to JiCiNumber as read, as the guard.
            if (!changes.isEmpty()) {
                QString jiCi, money, vip, guard, in;
                QVariantList a, b, v, g, keys;
                for (const Change &c : std::as_const(changes)) {
                    jiCi += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
                    a << c.asRead.BuyItemLsh << c.jiCi;
                    money += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
                    b << c.asRead.BuyItemLsh << c.agioMoney.toVariant();
                    vip += QStringLiteral(" WHEN ? THEN ?");
                    v << c.asRead.BuyItemLsh << c.vipType;
                    guard += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
                    g << c.asRead.BuyItemLsh << c.asRead.JiCiNumber;
                    in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                    keys << c.asRead.BuyItemLsh;
                }
                // The parameters must follow the placeholders' order in the text: the three SET
                // cases, KTSN and the settled flag, the IN keys, then the guard case.
                const QString sql =
                    QStringLiteral("UPDATE CY_BuyDish SET AgioRate = 1, JiCiNumber = CASE BuyItemLsh%1 END, "
                                   "AgioMoney = CASE BuyItemLsh%2 END, VipType = CASE BuyItemLsh%3 END "
                                   "WHERE KTSN = ? AND isCancel = 'n' AND isCheckOut = ? AND BuyItemLsh IN (%4) "
                                   "AND JiCiNumber = CASE BuyItemLsh%5 END")
                        .arg(jiCi, money, vip, in, guard);
                // Each changed line must pass its guard; fewer rows means some line changed
                // elsewhere, and the whole walk is not committed.
                if (db.execAffected(sql, a + b + v + QVariantList{m_s.KTSN, settled} + keys + g) != changes.size())
                    throw Conflict{};
            }
            // Coupons no line could take are not counted; a goods-discount
            // coupon row changes only when some were placed.
            if (kind == QLatin1String("Q2") || r != n) {
                // Only placed coupons add pages: with VipPage 2, n = 5 and r = 1 left over,
                // VipPage becomes 6.
                const double pages = page + (n - r);
                // SumAgioValue becomes the sum of AgioMoney over the bill's uncancelled lines of
                // this kind, so it includes lines offset earlier as well as now.
                const Money agio = Money::fromVariant(
                    db.scalar(QStringLiteral("SELECT COALESCE(SUM(AgioMoney), 0) FROM CY_BuyDish WHERE KTSN = ? "
                                             "AND isCancel = 'n' AND VipType = ?"),
                              {m_s.KTSN, kind}, 0));
                if (db.execAffected(QStringLiteral("UPDATE CY_CheckOutTpTq SET VipPage = ?, SumCheckValue = ?, SumAgioValue = ? "
                                                   "WHERE TpTqID = ? AND KTSN = ? AND VipPage = ?"),
                                    {pages, row.CheckValue.times(pages).toVariant(), agio.toVariant(), row.TpTqID,
                                     m_s.KTSN, current->value(0)})
                    != 1)
                    throw Conflict{};
            }
        }
        tx.commit();
    } catch (const Conflict &) {
        return refuse(kConflict);
    }
    reloadRows();
    recompute(goods);
    return true;
}

void TicketsAndCoupons::clearCoupons()
{
    Db &db = m_s.environment().store;
    {
        Db::Transaction tx(db);
        // These writes carry no guard, so clearing never reports a conflict; every coupon row of
        // the bill goes back to no pages and no values, and ticket rows are untouched.
        db.exec(QStringLiteral("UPDATE CY_CheckOutTpTq SET VipPage = 0, SumCheckValue = 0, SumAgioValue = 0 "
                               "WHERE KTSN = ? AND IsSystem IN ('Q1', 'Q2', 'Q3')"),
                {m_s.KTSN});
        // Lines of the current settlement covered by any coupon kind lose their count, money and
        // kind; their AgioRate and isAgio stay as the offsets left them.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioMoney = 0, JiCiNumber = 0, VipType = '' "
                               "WHERE KTSN = ? AND VipType IN ('Q1', 'Q2', 'Q3') AND isCancel = 'n' AND isCheckOut = ?"),
                {m_s.KTSN, settledFlag()});
        tx.commit();
    }
    m_s.EdtCashAgioMoney = Money();
    reloadRows();
    recompute(true);
}

bool TicketsAndCoupons::setCouponDiscount(int index, const QString &typed)
{
    if (index < 0 || index >= m_s.qryTaoQuan.size())
        return false;
    Money value;
    // A non-empty result is the message to show, and the amount is refused.
    const QString bad = m_s.checkMoneyText(typed, &value, QStringLiteral("金额折扣不能小于0!"));
    if (!bad.isEmpty())
        return refuse(bad);
    const TicketCouponRow row = m_s.qryTaoQuan[index];
    Db &db = m_s.environment().store;
    bool changed = false;
    {
        Db::Transaction tx(db);
        // Written while the row still grants what the grid showed.
        changed = db.execAffected(QStringLiteral("UPDATE CY_CheckOutTpTq SET SumAgioValue = ? "
                                                 "WHERE TpTqID = ? AND KTSN = ? AND SumAgioValue = ?"),
                                  {value.toVariant(), row.TpTqID, m_s.KTSN, row.SumAgioValue.toVariant()})
                  == 1;
        // When SumAgioValue no longer matches what the grid showed, the transaction is left
        // uncommitted.
        if (changed)
            tx.commit();
    }
    // The lists are reloaded and the bill recomputed even after a conflict, so the window shows
    // what is now stored.
    reloadRows();
    recompute(false);
    // True on success; otherwise refuse shows the conflict message and yields false.
    return changed || refuse(kConflict);
}

} // namespace lumba::checkout
