/*
 * Shared row helpers for the plate and roster operations. They read roster rows
 * (SN_WaiterGroupBanCi joined to Sys_BanCi for the shift name) and plate rows
 * (SN_WaiterGroupOrder), renumber both to 1..n, insert plates, and drop roster rows.
 * RosterRow::fromRecord maps columns by name, so it serves both the join and SELECT * records.
 * PlateTransaction opens the Db transaction and, on Postgres, locks the plate rows of the given
 * queues up front. Callers write through the other helpers inside it and commit it.
 */
#include "dispatch/PlateRows.h"

namespace lumba::dispatch {

namespace {

// The trailing space lets each caller append "AND ..." filters. The join is inner, so a roster row
// whose shift id has no Sys_BanCi row is never returned.
const QString kRosterWithShift = QStringLiteral(
    "SELECT A.WaiterGroupID, A.WaiterBanCiID, A.WaiterCode, A.WaiterName, A.Sex, A.WaiterMemo, A.SvrStatus, "
    "A.SvrOrder, A.isLuoPai, B.BanCiName FROM SN_WaiterGroupBanCi A, Sys_BanCi B WHERE A.WaiterBanCiID = B.BanCiID ");

QList<RosterRow> rosterRows(const QList<QSqlRecord> &records)
{
    QList<RosterRow> out;
    for (const QSqlRecord &r : records)
        out << RosterRow::fromRecord(r);
    return out;
}

} // namespace

// The status codes listed here count as held. markRefusal refuses stop and circle when any plate
// of the code is held.
bool isHeldPlate(int svrStatus)
{
    switch (svrStatus) {
    case 1: case 3: case 4: case 6: case 55: case 88: case 99: case 118:
        return true;
    default:
        return false;
    }
}

RosterRow RosterRow::fromRecord(const QSqlRecord &r)
{
    RosterRow row;
    row.WaiterGroupID = r.value(QStringLiteral("WaiterGroupID")).toString();
    row.WaiterBanCiID = r.value(QStringLiteral("WaiterBanCiID")).toString();
    row.WaiterCode = r.value(QStringLiteral("WaiterCode")).toString();
    row.WaiterName = r.value(QStringLiteral("WaiterName")).toString();
    row.Sex = r.value(QStringLiteral("Sex")).toString();
    row.WaiterMemo = r.value(QStringLiteral("WaiterMemo")).toString();
    row.SvrStatus = r.value(QStringLiteral("SvrStatus")).toInt();
    row.SvrOrder = r.value(QStringLiteral("SvrOrder")).toInt();
    row.isLuoPai = r.value(QStringLiteral("isLuoPai")).toString();
    // Records from queries without the join may lack this column, and BanCiName then stays at its
    // default.
    if (r.contains(QStringLiteral("BanCiName")))
        row.BanCiName = r.value(QStringLiteral("BanCiName")).toString();
    return row;
}

QList<RosterRow> shiftRoster(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId, bool withoutAbsent)
{
    QString sql = kRosterWithShift + QStringLiteral("AND A.WaiterGroupID = ? AND A.WaiterBanCiID = ? ");
    // COALESCE keeps rows whose status is NULL and drops only 2 and 5.
    if (withoutAbsent)
        sql += QStringLiteral("AND COALESCE(A.SvrStatus, 0) <> 2 AND COALESCE(A.SvrStatus, 0) <> 5 ");
    sql += QStringLiteral("ORDER BY A.SvrOrder, A.WaiterCode");
    return rosterRows(db.rows(sql, {waiterGroupId, waiterBanCiId}));
}

QList<RosterRow> rosterRowsOf(Db &db, const QString &waiterCode)
{
    return rosterRows(db.rows(kRosterWithShift + QStringLiteral("AND A.WaiterCode = ? ORDER BY A.WaiterGroupID, A.WaiterBanCiID"),
                              {waiterCode}));
}

std::optional<RosterRow> rosterRowIn(Db &db, const QString &waiterGroupId, const QString &waiterCode)
{
    // A code with rows in several shifts of the queue yields the one with the lowest
    // WaiterBanCiID.
    const auto r = db.row(kRosterWithShift + QStringLiteral("AND A.WaiterGroupID = ? AND A.WaiterCode = ? "
                                                            "ORDER BY A.WaiterBanCiID LIMIT 1"),
                          {waiterGroupId, waiterCode});
    if (!r)
        return std::nullopt;
    return RosterRow::fromRecord(*r);
}

std::optional<RosterRow> rosterRowInShift(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId,
                                          const QString &waiterCode)
{
    const auto r = db.row(kRosterWithShift + QStringLiteral("AND A.WaiterGroupID = ? AND A.WaiterBanCiID = ? AND A.WaiterCode = ?"),
                          {waiterGroupId, waiterBanCiId, waiterCode});
    if (!r)
        return std::nullopt;
    return RosterRow::fromRecord(*r);
}

int rosterSize(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ? AND WaiterBanCiID = ?"),
                     {waiterGroupId, waiterBanCiId})
        .toInt();
}

void dropRosterRow(Db &db, const RosterRow &row)
{
    // Only rows with isLuoPai exactly 'n' are moved, so a second drop of the same row does
    // nothing.
    if (row.isLuoPai != QLatin1String("n"))
        return;
    // The count includes the row itself, so every row dropped in one roster before a close-up gets
    // the same number, for example 5 in a roster of 4. A later closeUpRoster orders such ties by
    // WaiterCode.
    const int order = rosterSize(db, row.WaiterGroupID, row.WaiterBanCiID) + 1;
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'y', SvrOrder = ? "
                           "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
            {order, row.WaiterGroupID, row.WaiterBanCiID, row.WaiterCode});
}

void closeCardHangRows(Db &db, const QString &waiterCode)
{
    // This closes every open ('n') row of the code in KQ_WaiterGpLpLog, whatever the queue.
    db.exec(QStringLiteral("UPDATE KQ_WaiterGpLpLog SET Status = 'y' WHERE WaiterCode = ? AND Status = 'n'"), {waiterCode});
}

void closeUpRoster(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId)
{
    const auto rows = db.rows(QStringLiteral("SELECT WaiterCode, SvrOrder FROM SN_WaiterGroupBanCi "
                                             "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? ORDER BY SvrOrder, WaiterCode"),
                              {waiterGroupId, waiterBanCiId});
    // Rows are taken by SvrOrder and then WaiterCode and numbered from 1, writing only the rows
    // that change. Orders 2, 5, 5, 9 become 1, 2, 3, 4.
    int n = 0;
    for (const QSqlRecord &r : rows) {
        ++n;
        if (r.value(1).toInt() != n)
            db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrOrder = ? "
                                   "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
                    {n, waiterGroupId, waiterBanCiId, r.value(0)});
    }
}

void closeUpQueue(Db &db, const QString &waiterGroupId)
{
    const auto rows = db.rows(QStringLiteral("SELECT WaiterCode, SvrOrder FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? "
                                             "ORDER BY SvrOrder, WaiterCode"),
                              {waiterGroupId});
    // The same renumbering as closeUpRoster, applied to the plates of one queue.
    int n = 0;
    for (const QSqlRecord &r : rows) {
        ++n;
        if (r.value(1).toInt() != n)
            db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                    {n, waiterGroupId, r.value(0)});
    }
}

QString hungPlateMemo(const QString &banCiName, const QString &rosterMemo)
{
    return banCiName + QLatin1Char(' ') + rosterMemo;
}

void insertPlate(Db &db, const NewPlate &p)
{
    // With OldSvrOrder set, the column is written. Without it, the column is left out of the
    // INSERT so the table's default applies. The text fields, SvrDate and both flags other than
    // isAddWork are fixed literals.
    if (p.OldSvrOrder)
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, Sex, WaiterMemo, "
                               "SvrStatus, SvrShift, OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, OldSvrOrder, "
                               "SvrDate, isLuoPai, isAddWork, isTransfer) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', ?, ?, '', 'n', ?, 'n')"),
                {p.WaiterGroupID, p.WaiterCode, p.WaiterName, p.Sex, p.WaiterMemo, p.SvrStatus, p.SvrShift, p.SvrOrder,
                 *p.OldSvrOrder, p.isAddWork});
    else
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, Sex, WaiterMemo, "
                               "SvrStatus, SvrShift, OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, "
                               "SvrDate, isLuoPai, isAddWork, isTransfer) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', ?, '', 'n', ?, 'n')"),
                {p.WaiterGroupID, p.WaiterCode, p.WaiterName, p.Sex, p.WaiterMemo, p.SvrStatus, p.SvrShift, p.SvrOrder,
                 p.isAddWork});
}

int plateCount(Db &db, const QString &waiterGroupId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {waiterGroupId}).toInt();
}

QList<WaiterPlate> platesOfWaiter(Db &db, const QString &waiterCode)
{
    QList<WaiterPlate> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterCode = ? "
                                                      "ORDER BY WaiterGroupID"),
                                       {waiterCode}))
        out << WaiterPlate::fromRecord(r);
    return out;
}

QStringList queuesOfWaiter(Db &db, const QString &waiterCode)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterGroupID FROM SN_WaiterGroupOrder WHERE WaiterCode = ? "
                                                      "ORDER BY WaiterGroupID"),
                                       {waiterCode}))
        out << r.value(0).toString();
    return out;
}

// m_tx opens in the initialiser list, so the lock below is taken inside the transaction and held
// until it ends.
PlateTransaction::PlateTransaction(Db &db, const QStringList &waiterGroupIds) : m_tx(db)
{
    if (!db.isPostgres())
        return; // SQLite holds the write lock from the start of the transaction
    // FOR UPDATE locks the selected plate rows. An empty id list locks every plate row in the
    // table.
    QString sql = QStringLiteral("SELECT WaiterGroupID, WaiterCode FROM SN_WaiterGroupOrder ");
    QVariantList params;
    if (!waiterGroupIds.isEmpty()) {
        QStringList marks;
        for (const QString &id : waiterGroupIds) {
            marks << QStringLiteral("?");
            params << id;
        }
        // One placeholder is added per queue id, and the ids are bound in the same order.
        sql += QStringLiteral("WHERE WaiterGroupID IN (%1) ").arg(marks.join(QStringLiteral(", ")));
    }
    db.exec(sql + QStringLiteral("ORDER BY WaiterGroupID, WaiterCode FOR UPDATE"), params);
}

} // namespace lumba::dispatch
