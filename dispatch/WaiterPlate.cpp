/*
 * Turns rows of SN_WaiterGroupOrder into WaiterPlate values. fromRecord copies columns by name,
 * readPlate fetches one technician's plate in a queue, and readQueue fetches all plates of a queue
 * in order.
 */
#include "dispatch/WaiterPlate.h"
#include "core/Db.h"

namespace lumba::dispatch {

WaiterPlate WaiterPlate::fromRecord(const QSqlRecord &r)
{
    // Columns are looked up by name, so the column order of SELECT * does not matter. A column
    // missing from the record gives an invalid QVariant, hence an empty string or 0.
    auto t = [&](const char *c) { return r.value(QLatin1String(c)).toString(); };
    auto n = [&](const char *c) { return r.value(QLatin1String(c)).toInt(); };
    WaiterPlate p;
    p.WaiterGroupID = t("WaiterGroupID");
    p.WaiterCode = t("WaiterCode");
    p.waiterName = t("waiterName");
    p.Sex = t("Sex");
    p.WaiterMemo = t("WaiterMemo");
    p.SvrStatus = n("SvrStatus");
    p.SvrShift = t("SvrShift");
    p.OldSvrShift = t("OldSvrShift");
    p.SvrTime = t("SvrTime");
    p.SvrRoomID = t("SvrRoomID");
    p.SvrHandID = t("SvrHandID");
    p.Memo = t("Memo");
    p.SvrOrder = n("SvrOrder");
    p.OldSvrOrder = n("OldSvrOrder");
    p.MvSvrOrder = n("MvSvrOrder");
    p.SvrDate = t("SvrDate");
    p.isLuoPai = t("isLuoPai");
    p.isAddWork = t("isAddWork");
    return p;
}

std::optional<WaiterPlate> readPlate(Db &db, const QString &waiterGroupId, const QString &waiterCode)
{
    const auto row = db.row(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                            {waiterGroupId, waiterCode});
    if (!row)
        return std::nullopt;
    return WaiterPlate::fromRecord(*row);
}

QList<WaiterPlate> readQueue(Db &db, const QString &waiterGroupId)
{
    QList<WaiterPlate> plates;
    // WaiterCode breaks ties between plates with the same SvrOrder, giving a stable order.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? "
                                                      "ORDER BY SvrOrder, WaiterCode"),
                                       {waiterGroupId}))
        plates << WaiterPlate::fromRecord(r);
    return plates;
}

} // namespace lumba::dispatch
