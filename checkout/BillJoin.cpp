#include "checkout/BillJoin.h"

#include "core/Db.h"
#include "frontdesk/HandLock.h"

#include <QSqlRecord>

namespace lumba::checkout {

namespace {

// The hands a join offers and moves: open, left early or provisional, and
// neither cancelled nor settled.
const QString kJoinableHand = QStringLiteral("Status IN ('3', '6', '8') AND isCancel = 'n' AND isCheckout = 'n'");

} // namespace

QList<JoinArea> readJoinAreas(Db &db)
{
    QList<JoinArea> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DiningRoomSN, DiningRoomName FROM CY_DiningRoom "
                                                      "ORDER BY ShowOrder, DiningRoomSN")))
        out << JoinArea{r.value(0).toString(), r.value(1).toString()};
    return out;
}

QList<JoinCandidate> readJoinCandidates(Db &db, const QString &currentKtsn, const QString &areaCode,
                                        const QString &roomCode)
{
    QString sql = QStringLiteral("SELECT KTSN, YKSN, RoomDetailSN, RoomDetailName, DishCardSn, Linkman, RiceMarketName, "
                                 "Operator, OpenTime FROM CY_OpenDisk WHERE ")
                  + kJoinableHand + QStringLiteral(" AND KTSN <> ?");
    QVariantList values{currentKtsn};
    if (!roomCode.isEmpty()) {
        sql += QStringLiteral(" AND RoomDetailSN = ?");
        values << roomCode;
    } else if (!areaCode.isEmpty()) {
        sql += QStringLiteral(" AND DiningRoomSN = ?");
        values << areaCode;
    }
    sql += QStringLiteral(" ORDER BY COALESCE(RealDate, OpenDate), OpenTime, KTSN, YKSN");
    QList<JoinCandidate> out;
    for (const QSqlRecord &r : db.rows(sql, values)) {
        JoinCandidate c;
        c.KTSN = r.value(0).toString();
        c.YKSN = r.value(1).toString();
        c.RoomDetailSN = r.value(2).toString();
        c.RoomDetailName = r.value(3).toString();
        c.DishCardSn = r.value(4).toString();
        c.Linkman = r.value(5).toString();
        c.RiceMarketName = r.value(6).toString();
        c.Operator = r.value(7).toString();
        c.OpenTime = r.value(8).toString();
        out << c;
    }
    return out;
}

QString joinMessage(JoinResult result)
{
    switch (result) {
    case JoinResult::Locked:
        return frontdesk::billLockedMessage();
    case JoinResult::Gone:
        return QStringLiteral("所选单据已结帐或已取消,请重新选择!");
    case JoinResult::SameBill:
        return QStringLiteral("不能与当前单据并单!");
    case JoinResult::Joined:
        break;
    }
    return {};
}

JoinResult joinBill(Db &db, const QString &currentKtsn, const QString &otherKtsn)
{
    if (otherKtsn.isEmpty() || otherKtsn == currentKtsn)
        return JoinResult::SameBill;
    Db::Transaction tx(db);
    // Hands first (the lock order), each read as it stands now: a lock
    // taken or a settlement made since the list was shown refuses the join.
    const QString lock = db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    const QList<QSqlRecord> hands =
        db.rows(QStringLiteral("SELECT YKSN, isLock, CASE WHEN ") + kJoinableHand
                    + QStringLiteral(" THEN 1 ELSE 0 END FROM CY_OpenDisk WHERE KTSN = ?") + lock,
                {otherKtsn});
    int joinable = 0;
    for (const QSqlRecord &h : hands) {
        if (h.value(1).toString().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
            return JoinResult::Locked;
        joinable += h.value(2).toInt();
    }
    if (joinable == 0)
        return JoinResult::Gone;
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET KTSN = ? WHERE KTSN = ?"), {currentKtsn, otherKtsn});
    // The lock stays in the condition: a hand held meanwhile leaves the
    // count short and the join is undone.
    const int moved = db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET KTSN = ? WHERE KTSN = ? AND isLock = 'n'"),
                                      {currentKtsn, otherKtsn});
    if (moved != hands.size()) {
        tx.rollback();
        return JoinResult::Locked;
    }
    // A provisional bill stored a bill row under the other number; with no
    // hand left it would stand for nothing.
    db.exec(QStringLiteral("DELETE FROM CY_CheckOut WHERE KTSN = ? AND isCheckOut = 'n'"), {otherKtsn});
    tx.commit();
    return JoinResult::Joined;
}

} // namespace lumba::checkout
