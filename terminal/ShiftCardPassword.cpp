#include "terminal/ShiftCardPassword.h"
#include "core/Db.h"
#include "core/PasswordHash.h"

namespace lumba {

ShiftCardPasswordResult changeShiftCardPassword(Db &db, const QString &employeSN, const QString &oldPassword,
                                                const QString &newPassword, const QString &repeat)
{
    const auto row = db.row(QStringLiteral("SELECT ShiftCardPwd FROM HR_Employe WHERE EmployeSN = ?"), {employeSN});
    if (!row) {
        // As long as a wrong password, so the answer does not tell which numbers exist.
        PasswordHash::verifyDummy(oldPassword);
        return ShiftCardPasswordResult::WrongOld;
    }
    const QString stored = row->value(QStringLiteral("ShiftCardPwd")).toString();
    const bool oldMatches = stored.isEmpty() ? oldPassword.isEmpty() : PasswordHash::verify(oldPassword, stored);
    if (!oldMatches)
        return ShiftCardPasswordResult::WrongOld;
    if (newPassword != repeat)
        return ShiftCardPasswordResult::Mismatch;
    // Empty texts are bound as '' (a null QString would be bound as NULL).
    const QString value = newPassword.isEmpty() ? QStringLiteral("") : PasswordHash::make(newPassword);
    // Only while the stored password is still the one just checked.
    const int changed = db.execAffected(QStringLiteral("UPDATE HR_Employe SET ShiftCardPwd = ?, isTransfer = 'n', isBackup = 'n' "
                                               "WHERE EmployeSN = ? AND COALESCE(ShiftCardPwd, '') = ?"),
                                {value, employeSN, stored.isEmpty() ? QStringLiteral("") : stored});
    return changed == 1 ? ShiftCardPasswordResult::Changed : ShiftCardPasswordResult::Overtaken;
}

} // namespace lumba
