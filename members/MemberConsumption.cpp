/*
 * Builds the consumption analysis of card and on-account payments. loadConsumption reads the
 * settled payment rows of a date range from the store and collects each distinct card or client
 * number. It asks the head office for their holders through holders, then keeps only the payments
 * whose holder was found and that match the wanted number. Numbers are matched through key, so
 * case and surrounding blanks neither split nor miss them. loadConsumptionItems reads the settled
 * lines of one bill by the KTSN that each ConsumptionRow carries.
 */
#include "members/MemberConsumption.h"

#include "core/Db.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace lumba::members {

namespace {

// The VipType of an on-account payment, compared without regard to case. It is the only kind whose
// number is looked up among clients rather than cards.
const QString kGuaZhang = QStringLiteral("GuaZhang");
// The most numbers bound into one IN list on the head office: 1200 distinct cards take three
// statements, of 500, 500 and 200.
constexpr int kChunk = 500;

// What a head-office row gives a payment: a face number and a holder's name. For a client these
// come from the account number and the unit name.
struct Holder
{
    QString face;
    QString name;
};

// Keys compare as the database compares codes: without regard to case.
QString key(const QString &code)
{
    return code.trimmed().toCaseFolded();
}

// n question-mark placeholders joined by commas, for an IN list: 3 gives "?, ?, ?".
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The holders of the given numbers, read in chunks from one table.
QHash<QString, Holder> holders(const HeadOfficeDb &ho, const QString &table, const QString &code, const QString &face,
                               const QString &name, const QStringList &codes)
{
    QHash<QString, Holder> out;
    // No statement runs for an empty list. codes.mid clips the last chunk to whatever is left.
    for (int at = 0; at < codes.size(); at += kChunk) {
        const QStringList part = codes.mid(at, kChunk);
        QVariantList values;
        for (const QString &c : part)
            values << c;
        QSqlQuery q = ho.db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 IN (%5)")
                                     .arg(code, face, name, ho.table(table), marks(part.size())),
                                 values);
        // Keyed by the folded code, so a lookup with the payment's VipID matches whatever case the
        // head office stores. A code returned twice keeps the last row read.
        while (q.next())
            out.insert(key(q.value(0).toString()), {q.value(1).toString(), q.value(2).toString()});
    }
    return out;
}

} // namespace

QStringList consumptionCardsCaptions()
{
    return {QStringLiteral("所有"), QStringLiteral("充值卡"), QStringLiteral("挂帐客户"), QStringLiteral("计次时段卡")};
}

QStringList consumptionVipTypes(ConsumptionCards cards)
{
    switch (cards) {
    case ConsumptionCards::All:
        return {QStringLiteral("IdCard"), kGuaZhang, QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")};
    case ConsumptionCards::StoredValue: return {QStringLiteral("IdCard")};
    case ConsumptionCards::OnAccount: return {kGuaZhang};
    case ConsumptionCards::CountOrPeriod: return {QStringLiteral("ShiDuanCard"), QStringLiteral("JiCiCard")};
    }
    return {};
}

QList<ConsumptionRow> loadConsumption(Db &store, const HeadOfficeDb &ho, const ConsumptionFilter &filter)
{
    const QStringList kinds = consumptionVipTypes(filter.cards);
    // The two dates bind first and then one value per kind, matching the placeholder order of the
    // statement.
    QVariantList values{filter.from, filter.to};
    for (const QString &k : kinds)
        values << k;
    QList<ConsumptionRow> rows;
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT d.CKSN, d.CheckTypeID, d.CheckTypeName, d.RealMoney, d.BillJiFen, d.KeyOperator, d.VipType, "
                       "d.VipID, d.CheckDate, d.CheckoutTime, d.RiceMarketName, d.AttachVipID, c.KTSN, c.CurPosName "
                       "FROM CY_CheckOutDetail d LEFT JOIN CY_CheckOut c ON c.CKSN = d.CKSN "
                       "WHERE d.CheckDate >= ? AND d.CheckDate <= ? AND d.VipType IN (%1) "
                       "ORDER BY d.CheckDate, d.CheckoutTime, d.CKSN, d.DetailID")
            .arg(marks(kinds.size())),
        values);
    QStringList cardCodes;
    QStringList clientCodes;
    QSet<QString> seenCards;
    QSet<QString> seenClients;
    while (q.next()) {
        ConsumptionRow r;
        r.CKSN = q.value(0).toString();
        r.CheckTypeID = q.value(1).toString();
        r.CheckTypeName = q.value(2).toString();
        r.RealMoney = Money::fromVariant(q.value(3));
        r.BillJiFen = Money::fromVariant(q.value(4));
        r.KeyOperator = q.value(5).toString();
        r.VipType = q.value(6).toString();
        r.VipID = q.value(7).toString();
        r.CheckDate = q.value(8).toString();
        r.CheckoutTime = q.value(9).toString();
        r.RiceMarketName = q.value(10).toString();
        r.AttachVipID = q.value(11).toString();
        r.KTSN = q.value(12).toString();
        r.CurPosName = q.value(13).toString();
        // An on-account payment's VipID is a client's account number and every other kind's is a
        // card number, so each goes to its own list and set.
        const bool client = r.VipType.compare(kGuaZhang, Qt::CaseInsensitive) == 0;
        QSet<QString> &seen = client ? seenClients : seenCards;
        // Each distinct number is asked for once: seen holds folded keys and the list holds the
        // trimmed text. A blank VipID is never asked for, so that payment finds no holder below
        // and is left out.
        if (!r.VipID.trimmed().isEmpty() && !seen.contains(key(r.VipID))) {
            seen.insert(key(r.VipID));
            (client ? clientCodes : cardCodes) << r.VipID.trimmed();
        }
        // Every row is kept for now, in the statement's order, because the holders are only known
        // after all rows are read.
        rows << r;
    }
    // On-account payments carry the client's account number, the others
    // the card's chip number.
    const QHash<QString, Holder> cards = holders(ho, QStringLiteral("HY_Member"), QStringLiteral("CardCode"),
                                                 QStringLiteral("CardFaceID"), QStringLiteral("ClientName"), cardCodes);
    const QHash<QString, Holder> clients = holders(ho, QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID"),
                                                   QStringLiteral("WldwID"), QStringLiteral("UnitName"), clientCodes);
    // An empty filter card folds to empty and keeps every payment that has a holder.
    const QString wanted = key(filter.card);
    QList<ConsumptionRow> out;
    for (ConsumptionRow &r : rows) {
        const bool client = r.VipType.compare(kGuaZhang, Qt::CaseInsensitive) == 0;
        const auto found = (client ? clients : cards).constFind(key(r.VipID));
        if (found == (client ? clients : cards).constEnd())
            continue;
        r.CardFaceID = found->face;
        r.ClientName = found->name;
        // The wanted number matches either the payment's own number or the face number just found.
        // For a client both are the account number.
        if (!wanted.isEmpty() && key(r.VipID) != wanted && key(r.CardFaceID) != wanted)
            continue;
        out << r;
    }
    return out;
}

QList<ConsumptionItem> loadConsumptionItems(Db &store, const QString &ktsn)
{
    QList<ConsumptionItem> out;
    // No statement runs for an empty bill number, which is what a payment whose bill was not found
    // carries.
    if (ktsn.isEmpty())
        return out;
    QSqlQuery q = store.exec(QStringLiteral("SELECT isGive, DishSN, DishName, UnitID, Number, Price, RoomDetailName, WaiterName, "
                                            "SvrStartTime, SvrEndTime, SalerName, BuyDishDate, BuyDishTime, Operator "
                                            "FROM CY_BuyDish WHERE KTSN = ? AND isCheckOut = 'y' AND isItemOfSet = 'n' "
                                            "AND isCancel = 'n' ORDER BY ShowOrder"),
                             {ktsn});
    while (q.next()) {
        ConsumptionItem i;
        i.isGive = q.value(0).toString();
        i.DishSN = q.value(1).toString();
        i.DishName = q.value(2).toString();
        i.UnitID = q.value(3).toString();
        i.Number = Money::fromVariant(q.value(4));
        i.Price = Money::fromVariant(q.value(5));
        i.RoomDetailName = q.value(6).toString();
        i.WaiterName = q.value(7).toString();
        i.SvrStartTime = q.value(8).toString();
        i.SvrEndTime = q.value(9).toString();
        i.SalerName = q.value(10).toString();
        i.BuyDishDate = q.value(11).toString();
        i.BuyDishTime = q.value(12).toString();
        i.Operator = q.value(13).toString();
        out << i;
    }
    return out;
}

} // namespace lumba::members
