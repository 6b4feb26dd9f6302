/*
 * Works out a technician's commission for a service line in two ways that must agree.
 * commissionKindOf looks up a service kind's amount column and level kind id in a fixed table.
 * CalcWaiterCommission reads that column for one item or set part and adds the level bonus when
 * levels are on. CalcWaiterCommissions reads the same data for many lines in chunked IN queries,
 * keeps the first row per key in hash maps, and then resolves each request with the one-line
 * fallbacks.
 */
#include "dispatch/WaiterCommission.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"
#include "core/Db.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::dispatch {

namespace {

// One row of the kind table. nowShift refers to a ShiftKind constant, and oldShift is null when
// the old shift does not matter. column and kindId name the amount column and the SvrShiftID of
// the level bonus.
struct KindRow
{
    const QString &nowShift;
    const QString *oldShift; // tested with the kept-plate kinds only
    const char *column;
    const char *kindId;
    bool setPart; // a set part has an amount for this kind
};

// The amount column and level kind of every kind of service.
const QList<KindRow> &kindTable()
{
    // Rows are searched in order and the first match wins. The two LiuPai rows, and the two
    // LiuPaiJz rows, differ only by oldShift. Every column here must appear in singleColumns, and
    // every setPart column in setPartColumns, or the batch lookup finds no amount for it.
    static const QList<KindRow> table = {
        {ShiftKind::LunZhong, nullptr, "Percentage", "LzTp", true},
        {ShiftKind::TiaoPai, nullptr, "Percentage", "LzTp", true},
        {ShiftKind::LiuPai, &ShiftKind::InsideLiuPai, "CnLpPercentage", "CnLp", true},
        {ShiftKind::LiuPai, &ShiftKind::OutsideLiuPai, "CwLpPercentage", "CwLp", true},
        {ShiftKind::CallZhong, nullptr, "KzPercentage", "CZ", true},
        {ShiftKind::DianZhong, nullptr, "DzPercentage", "DZ", true},
        {ShiftKind::LunZhongJz, nullptr, "JzPercentage", "LzTpJz", false},
        {ShiftKind::TiaoPaiJz, nullptr, "JzPercentage", "LzTpJz", false},
        {ShiftKind::DianZhongJz, nullptr, "DzJzPercentage", "DzJz", false},
        {ShiftKind::CallZhongJz, nullptr, "KzJzPercentage", "CzJz", false},
        {ShiftKind::LiuPaiJz, &ShiftKind::InsideLiuPaiJz, "CnLpJzPercentage", "CnLpJz", false},
        {ShiftKind::LiuPaiJz, &ShiftKind::OutsideLiuPaiJz, "CwLpJzPercentage", "CwLpJz", false},
    };
    return table;
}

} // namespace

CommissionKind commissionKindOf(CommissionItemKind itemKind, const QString &oldShift, const QString &nowShift)
{
    // Example: a SetPart with nowShift LunZhongJz matches that row, whose setPart is false, so the
    // answer is empty. A LiuPai line whose oldShift matches neither kept-plate row falls through
    // to the empty answer at the end.
    for (const KindRow &k : kindTable()) {
        if (k.nowShift != nowShift || (k.oldShift && *k.oldShift != oldShift))
            continue;
        if (itemKind == CommissionItemKind::SetPart && !k.setPart)
            return {};
        return {QString::fromLatin1(k.column), QString::fromLatin1(k.kindId)};
    }
    return {};
}

Money CalcWaiterCommission(Db &db, const CommissionItem &item, const QString &waiterCode, const QString &oldShift,
                           const QString &nowShift)
{
    const CommissionKind kind = commissionKindOf(item.kind, oldShift, nowShift);
    Money amount;
    // The column name comes from the fixed table above, never from the caller.
    const QString column = kind.isValid() ? kind.column : QStringLiteral("Percentage");
    std::optional<QSqlRecord> row;
    if (item.kind == CommissionItemKind::Single) {
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_DishDetail WHERE DishSN = ?").arg(column), {item.itemId});
    } else if (!item.setId.isEmpty()) {
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemTypeFlg = 'NOR' "
                                    "AND TaoCaiID = ?")
                         .arg(column),
                     {item.itemId, item.setId});
    }
    // This covers a part that the given set does not hold and a part with no set: it takes the
    // part's row of the first set by TaoCaiID.
    if (item.kind == CommissionItemKind::SetPart && !row)
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemTypeFlg = 'NOR' "
                                    "ORDER BY TaoCaiID LIMIT 1")
                         .arg(column),
                     {item.itemId});
    // A missing item or part returns before the settings are read, so it never gets a level bonus.
    if (!row)
        return amount;
    // An invalid kind reaches this point through the Percentage read, which only tests that the
    // item exists. Its amount stays unset, and its empty kindId also skips the bonus.
    if (kind.isValid())
        amount = Money::fromVariant(row->value(0));

    // The bonus row is matched by the technician's level, the item and the kind id; of several
    // rows the lowest ShowOrder counts.
    if (!kind.kindId.isEmpty() && DispatchSettings::read(db).isWaiterLevelTc()) {
        const QVariant bonus = db.scalar(
            QStringLiteral("SELECT L.LevelMoney FROM SN_WaiterLevelTcDetail L, HR_Employe E "
                           "WHERE E.EmployeSN = ? AND L.WaiterLevelID = E.WaiterLevelID "
                           "AND L.ItemCode = ? AND L.SvrShiftID = ? ORDER BY L.ShowOrder LIMIT 1"),
            {waiterCode, item.itemId, kind.kindId});
        amount += Money::fromVariant(bonus);
    }
    return amount;
}

} // namespace lumba::dispatch

namespace lumba::dispatch {

namespace {

// Items per read: a bill names fewer distinct items than this, so its
// commissions take the same reads whatever its size.
constexpr int kItemsPerRead = 500;

// Key form for every hash lookup below: trimmed and case-folded, so " a01 " and "A01" meet.
QString folded(const QString &code)
{
    return code.trimmed().toCaseFolded();
}

// placeholders(3) gives "?,?,?" for an IN list of three bound values.
QString placeholders(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

template <typename F>
void inChunks(const QStringList &codes, F each)
{
    // 1200 codes give slices of 500, 500 and 200. An empty list gives no call and so no query.
    for (qsizetype from = 0; from < codes.size(); from += kItemsPerRead)
        each(codes.mid(from, kItemsPerRead));
}

// The amount columns of a single item and of a set part.
const QStringList &singleColumns()
{
    static const QStringList c{QStringLiteral("Percentage"),     QStringLiteral("CnLpPercentage"),
                               QStringLiteral("CwLpPercentage"), QStringLiteral("KzPercentage"),
                               QStringLiteral("DzPercentage"),   QStringLiteral("JzPercentage"),
                               QStringLiteral("DzJzPercentage"), QStringLiteral("KzJzPercentage"),
                               QStringLiteral("CnLpJzPercentage"), QStringLiteral("CwLpJzPercentage")};
    return c;
}
const QStringList &setPartColumns()
{
    static const QStringList c{QStringLiteral("Percentage"), QStringLiteral("CnLpPercentage"),
                               QStringLiteral("CwLpPercentage"), QStringLiteral("KzPercentage"),
                               QStringLiteral("DzPercentage")};
    return c;
}

using Amounts = QHash<QString, Money>; // column -> amount

// Maps each column name to the value at position first + i. The queries put key columns first, so
// item rows start at 1 (after DishSN) and set-part rows start at 2 (after TaoCaiID and ItemID).
Amounts amountsOf(const QSqlRecord &r, int first, const QStringList &columns)
{
    Amounts a;
    for (int i = 0; i < columns.size(); ++i)
        a.insert(columns.at(i), Money::fromVariant(r.value(first + i)));
    return a;
}

} // namespace

QList<Money> CalcWaiterCommissions(Db &db, const QList<CommissionRequest> &requests)
{
    QStringList singles, parts, waiters;
    QSet<QString> seenSingles, seenParts, seenWaiters;
    // Each distinct item and technician is collected once, compared by folded key, so it falls in
    // exactly one chunk. The query binds the trimmed first spelling.
    for (const CommissionRequest &r : requests) {
        const QString key = folded(r.item.itemId);
        if (r.item.kind == CommissionItemKind::Single) {
            if (!seenSingles.contains(key)) {
                seenSingles.insert(key);
                singles << r.item.itemId.trimmed();
            }
        } else if (!seenParts.contains(key)) {
            seenParts.insert(key);
            parts << r.item.itemId.trimmed();
        }
        if (!seenWaiters.contains(folded(r.waiterCode))) {
            seenWaiters.insert(folded(r.waiterCode));
            waiters << r.waiterCode.trimmed();
        }
    }

    // Items: the first row of each, as the single reading takes it.
    QHash<QString, Amounts> single;
    inChunks(singles, [&](const QStringList &chunk) {
        const QList<QSqlRecord> found = db.rows(QStringLiteral("SELECT DishSN, %1 FROM CY_DishDetail WHERE DishSN IN (%2)")
                                                    .arg(singleColumns().join(QStringLiteral(", ")), placeholders(chunk.size())),
                                                QVariantList(chunk.begin(), chunk.end()));
        for (const QSqlRecord &r : found) {
            const QString key = folded(r.value(0).toString());
            if (!single.contains(key))
                single.insert(key, amountsOf(r, 1, singleColumns()));
        }
    });
    // Set parts: by set and item, and the first set by code for each item.
    QHash<QString, Amounts> partOfSet, partFirst;
    inChunks(parts, [&](const QStringList &chunk) {
        const QList<QSqlRecord> found = db.rows(QStringLiteral("SELECT TaoCaiID, ItemID, %1 FROM CY_TaoCaiDetail "
                                                               "WHERE ItemTypeFlg = 'NOR' AND ItemID IN (%2) ORDER BY TaoCaiID")
                                                    .arg(setPartColumns().join(QStringLiteral(", ")), placeholders(chunk.size())),
                                                QVariantList(chunk.begin(), chunk.end()));
        // Each item sits in one chunk and its rows come ordered by TaoCaiID, so the row kept in
        // partFirst is the item's first set by code, matching the LIMIT 1 fallback. The "\n" in
        // the key keeps set "A" with item "BC" apart from set "AB" with item "C".
        for (const QSqlRecord &r : found) {
            const QString item = folded(r.value(1).toString());
            const Amounts a = amountsOf(r, 2, setPartColumns());
            const QString bySet = folded(r.value(0).toString()) + QLatin1Char('\n') + item;
            if (!partOfSet.contains(bySet))
                partOfSet.insert(bySet, a);
            if (!partFirst.contains(item))
                partFirst.insert(item, a);
        }
    });
    // Level bonuses: the first row by ShowOrder of each technician, item and kind.
    QHash<QString, Money> bonus;
    // An empty request list reads nothing at all: no chunks run and the settings are not read.
    const bool levels = !requests.isEmpty() && DispatchSettings::read(db).isWaiterLevelTc();
    if (levels) {
        // All bonus rows of each technician's level come back, whatever the item. Rows arrive by
        // ShowOrder, so the first one kept per technician, item and kind is the row the LIMIT 1
        // query picks.
        inChunks(waiters, [&](const QStringList &chunk) {
            const QList<QSqlRecord> found = db.rows(QStringLiteral("SELECT E.EmployeSN, L.ItemCode, L.SvrShiftID, L.LevelMoney "
                                                                   "FROM SN_WaiterLevelTcDetail L, HR_Employe E "
                                                                   "WHERE E.EmployeSN IN (%1) "
                                                                   "AND L.WaiterLevelID = E.WaiterLevelID ORDER BY L.ShowOrder")
                                                        .arg(placeholders(chunk.size())),
                                                    QVariantList(chunk.begin(), chunk.end()));
            for (const QSqlRecord &r : found) {
                const QString key = folded(r.value(0).toString()) + QLatin1Char('\n') + folded(r.value(1).toString())
                                    + QLatin1Char('\n') + folded(r.value(2).toString());
                if (!bonus.contains(key))
                    bonus.insert(key, Money::fromVariant(r.value(3)));
            }
        });
    }

    QList<Money> out;
    out.reserve(requests.size());
    for (const CommissionRequest &r : requests) {
        const CommissionKind kind = commissionKindOf(r.item.kind, r.oldShift, r.nowShift);
        const QString item = folded(r.item.itemId);
        const Amounts *found = nullptr;
        if (r.item.kind == CommissionItemKind::Single) {
            if (auto it = single.constFind(item); it != single.constEnd())
                found = &*it;
        } else {
            if (!r.item.setId.isEmpty()) {
                if (auto it = partOfSet.constFind(folded(r.item.setId) + QLatin1Char('\n') + item); it != partOfSet.constEnd())
                    found = &*it;
            }
            if (!found) {
                if (auto it = partFirst.constFind(item); it != partFirst.constEnd())
                    found = &*it;
            }
        }
        Money amount;
        // As in the one-line path, a missing item gets neither amount nor bonus. A bonus key that
        // is absent adds a default-constructed Money.
        if (found) {
            if (kind.isValid())
                amount = found->value(kind.column);
            if (levels && !kind.kindId.isEmpty())
                amount += bonus.value(folded(r.waiterCode) + QLatin1Char('\n') + item + QLatin1Char('\n') + folded(kind.kindId));
        }
        out << amount;
    }
    return out;
}

} // namespace lumba::dispatch
