#pragma once

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The only lock between workstations: a bill (all hands of one KTSN) is
// held while its order or checkout window is open, marked by isLock "y"
// on its hands. A bill counts as locked when any of its hands is.

// The message of a refused bill.
inline QString billLockedMessage() { return QStringLiteral("当前单号被锁住,请稍后"); }

// Takes the lock of the bill with one conditional update: true when this
// call took it, false when the bill was already held (or has no hands).
// Of two workstations asking at once exactly one gets it. Throws DbError.
bool lockBill(Db &db, const QString &ktsn);
// Clears the lock of every hand of the bill. Throws DbError.
void unlockBill(Db &db, const QString &ktsn);
// Whether a hand of the bill is held now. Throws DbError.
bool isBillLocked(Db &db, const QString &ktsn);

// Holds a bill's lock for one scope (an order or checkout window) and
// clears it when the scope ends, whatever happens inside.
class BillLockScope
{
public:
    BillLockScope(Db &db, QString ktsn);
    ~BillLockScope();
    BillLockScope(const BillLockScope &) = delete;
    BillLockScope &operator=(const BillLockScope &) = delete;
    bool held() const { return m_held; }

private:
    Db &m_db;
    QString m_ktsn;
    bool m_held = false;
};

// Release of a lock left behind by a workstation that stopped with a
// bill open: the bill of the first open hand at the place (room or bed
// code) is unlocked, all its hands.
enum class StaleLockRelease { Released, NoOpenHand };
// Throws DbError when reading or the update fails.
StaleLockRelease releaseStaleLock(Db &db, const QString &roomCode);

} // namespace lumba::frontdesk
