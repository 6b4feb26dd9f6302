/*
 * Reads the hidden part lines under a set line in CY_BuyDish, decides whether a part's clock may
 * start or stop, writes a part's tip or commission employee, and sums the parts onto the set line.
 * The tip and employee writes are guarded updates. Each runs in a transaction and commits only
 * when the stored row still matches the line the window showed, so a change another workstation
 * made first leaves nothing written. writeSetTotals reads the parts as stored, so its sums include
 * only values already written.
 */
#include "frontdesk/SetParts.h"
#include "core/RecordValues.h"

#include "core/Db.h"
#include "core/Rights.h"
#include "dispatch/TechnicianChoice.h"

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

using values::y;
using values::n;

// A part is timed only when it both needs a technician and is charged by time; either flag alone
// is not enough.
bool timedService(const OrderLine &p)
{
    return p.isNeedWaiter == y && p.isTime == y;
}

} // namespace

// Parts hang off their set line through ParentBuyItemSN, which holds the set line's key, and
// ShowOrder gives their order. An unknown key yields an empty list.
QList<OrderLine> setParts(Db &db, const QString &setLineKey)
{
    QList<OrderLine> parts;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE ParentBuyItemSN = ? ORDER BY ShowOrder"), {setLineKey}))
        parts << orders::orderLineFromRecord(r);
    return parts;
}

// The first failing check wins. A settled part therefore always reports Settled, even if it is
// also untimed or has no technician.
PartRefusal setPartStartRefusal(const OrderLine &p)
{
    using namespace settext;
    if (p.isCheckOut == y)
        return {Settled};
    if (!timedService(p))
        return {StartNotTimed};
    if (p.WaiterCode.isEmpty())
        return {StartNoTechnician};
    if (p.Status == orders::LineStatus::Ended)
        return {Stopped};
    if (p.WaiterQiZhongFlag == y)
        return {Started};
    return {};
}

// Unlike the start checks, an untimed part is returned as a warning. The started flag is tested
// before the technician, so a part whose flag is 'n' reports NotStarted even when it has no
// technician.
PartRefusal setPartStopRefusal(const OrderLine &p)
{
    using namespace settext;
    if (p.isCheckOut == y)
        return {Settled};
    if (!timedService(p))
        return {StopNotTimed, true};
    if (p.WaiterQiZhongFlag == n)
        return {NotStarted};
    if (p.WaiterCode.isEmpty())
        return {StopNoTechnician};
    if (p.Status == orders::LineStatus::Ended)
        return {Stopped};
    return {};
}

QString setPartTip(Db &db, const OperatorStamp &by, OrderLine &part, Money tip)
{
    // A negative tip is refused before any transaction or log line exists.
    if (tip.isNegative())
        return settext::NegativeTip;
    Db::Transaction tx(db);
    // A first tip (stored FeeMoney zero) is not logged. The log line sits inside the transaction,
    // so it is dropped together with a refused update.
    if (!part.FeeMoney.isZero())
        WriteOperateLog(db, by, QStringLiteral("XF"),
                        part.RoomDetailName + QStringLiteral("的") + part.DishName + QStringLiteral("项目,") + part.WaiterCode
                            + QStringLiteral("小费") + part.FeeMoney.toString() + QStringLiteral("->") + tip.toString(),
                        QStringLiteral("改小费"));
    // Only while the part is not settled and still served by the
    // technician the window showed; otherwise another workstation was
    // first and the log line goes with the rollback.
    const int written = db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET FeeMoney = ? WHERE BuyItemLsh = ? "
                                                       "AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(WaiterCode, '') = ?"),
                                        {tip.toVariant(), part.BuyItemLsh,
                                         part.WaiterCode.isEmpty() ? QStringLiteral("") : part.WaiterCode});
    // Zero rows means the part was settled, given another technician or removed. Returning before
    // the commit discards the log line too.
    if (written == 0)
        return dispatch::kLineChangedMeanwhile;
    tx.commit();
    // The caller's copy is changed only after the commit, so it never shows a tip that was not
    // stored.
    part.FeeMoney = tip;
    return {};
}

bool setPartCommissionEmployee(Db &db, const OrderLine &shown, const QString &code, const QString &name)
{
    Db::Transaction tx(db);
    const int written = db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = ?, WaiterName = ? "
                                                       "WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' "
                                                       "AND COALESCE(isNeedWaiter, 'n') <> 'y' AND COALESCE(WaiterCode, '') = ?"),
                                        {code, name, shown.BuyItemLsh,
                                         // '' rather than a null text, which would be bound as NULL
                                         shown.WaiterCode.isEmpty() ? QStringLiteral("") : shown.WaiterCode});
    // Nothing matched, for example because a part that needs a queue technician is never changed
    // here; returning before the commit writes nothing.
    if (written == 0)
        return false;
    tx.commit();
    return true;
}

// Every part under the key is summed, with no filter on state, and both columns of the set line
// are overwritten. For example, parts with tips 10 and 5 and commissions 30 and 0 leave FeeMoney
// 15 and WaiterPayMoney 30 on the set line.
SetTotals writeSetTotals(Db &db, const QString &setLineKey)
{
    SetTotals t;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT FeeMoney, WaiterPayMoney FROM CY_BuyDish WHERE ParentBuyItemSN = ?"),
                                       {setLineKey})) {
        t.FeeMoney += Money::fromVariant(r.value(0));
        t.WaiterPayMoney += Money::fromVariant(r.value(1));
    }
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET FeeMoney = ?, WaiterPayMoney = ? WHERE BuyItemLsh = ?"),
            {t.FeeMoney.toVariant(), t.WaiterPayMoney.toVariant(), setLineKey});
    return t;
}

} // namespace lumba::frontdesk
