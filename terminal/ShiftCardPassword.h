#pragma once

#include <QString>

namespace lumba {

class Db;

// A technician changes the password of the shift card (HR_Employe.ShiftCardPwd,
// kept as a salted hash; empty means no password yet).
enum class ShiftCardPasswordResult {
    Changed,
    WrongOld,   // no employee with this number, or the old password is not the stored one
    Mismatch,   // the new password and its repeat differ
    Overtaken,  // the password was changed elsewhere meanwhile; nothing written
};

// The employee number is taken exactly as typed. An empty stored password
// matches only an empty old password; new and repeat both empty store an
// empty password. Throws DbError.
ShiftCardPasswordResult changeShiftCardPassword(Db &db, const QString &employeSN, const QString &oldPassword,
                                                const QString &newPassword, const QString &repeat);

} // namespace lumba
