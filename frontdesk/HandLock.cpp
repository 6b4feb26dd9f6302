#include "frontdesk/HandLock.h"

#include "core/Db.h"
#include "core/ErrorLog.h"

namespace lumba::frontdesk {

bool lockBill(Db &db, const QString &ktsn)
{
    // The row's own flag in the condition makes a second workstation that
    // waited on the first one's row locks find nothing left to take; the
    // sub-select refuses a bill of which any hand is already held.
    const int taken = db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' "
                                                     "WHERE KTSN = ? AND isLock = 'n' "
                                                     "AND NOT EXISTS (SELECT 1 FROM CY_OpenDisk h "
                                                     "WHERE h.KTSN = ? AND h.isLock = 'y')"),
                                      {ktsn, ktsn});
    return taken > 0;
}

void unlockBill(Db &db, const QString &ktsn)
{
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'n' WHERE KTSN = ?"), {ktsn});
}

bool isBillLocked(Db &db, const QString &ktsn)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND isLock = 'y'"), {ktsn}, 0)
               .toInt()
           > 0;
}

BillLockScope::BillLockScope(Db &db, QString ktsn) : m_db(db), m_ktsn(std::move(ktsn))
{
    m_held = lockBill(m_db, m_ktsn);
}

BillLockScope::~BillLockScope()
{
    if (!m_held)
        return;
    try {
        unlockBill(m_db, m_ktsn);
    } catch (const DbError &e) {
        // The bill stays held; "F7 解锁" releases it.
        logDbError(QStringLiteral("解锁单号"), e);
    }
}

StaleLockRelease releaseStaleLock(Db &db, const QString &roomCode)
{
    const QVariant ktsn = db.scalar(QStringLiteral("SELECT KTSN FROM CY_OpenDisk "
                                                   "WHERE RoomDetailSN = ? AND isCancel = 'n' AND isCheckout = 'n' "
                                                   "ORDER BY COALESCE(RealDate, OpenDate), OpenTime, YKSN LIMIT 1"),
                                    {roomCode.trimmed()});
    if (!ktsn.isValid() || ktsn.isNull())
        return StaleLockRelease::NoOpenHand;
    unlockBill(db, ktsn.toString());
    return StaleLockRelease::Released;
}

} // namespace lumba::frontdesk
