/*
 * Helpers for the supervisor-audit tests. addAccount inserts a Sys_Account row with every audit
 * flag set to 'n', then overwrites each requested flag with its own UPDATE. ScriptedQuestions
 * answers the AuditQuestions calls from public fields that a test sets beforehand, and logs each
 * question in asked, so the test can check which questions came and in what order.
 */
#pragma once

#include "core/Db.h"
#include "core/Ids.h"
#include "core/PasswordHash.h"
#include "core/dialogs/SupervisorAudit.h"

#include <QHash>
#include <QStringList>

namespace lumba::test {

// An operator account for the authorisation tests: every audit flag 'n'
// but those given; store "01" unless said otherwise. Returns its OpLsh.
inline QString addAccount(Db &db, const QString &sn, const QString &name, const QString &card, const QString &password,
                          const QHash<QString, QString> &flags = {}, const QString &hotelId = QStringLiteral("01"),
                          const QString &isStop = QStringLiteral("n"), double agioRate = 1)
{
    // A fresh key per call, so repeated calls never collide on OpLsh.
    const QString opLsh = NewGuidKey();
    db.exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, AuditKaHao, Password, isStop, HotelID, "
                           "AgioRate, isNorAudit, isKeyAudit, XdhChangeItemNumber, isChangeTime, isZhongFang, "
                           "isGiveItemAudit, isChangBanCiAudit, ReCheckout, isCardTimesAuit, isAgioAudit, SubToAgio) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n')"),
            {opLsh, sn, name, card, password.isEmpty() ? QString() : PasswordHash::make(password, 1000), isStop, hotelId,
             agioRate});
    // The column name goes into the SQL text, while the value is bound as a parameter.
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it) {
        // The flag names are the test's own constants.
        db.exec(QStringLiteral("UPDATE Sys_Account SET %1 = ? WHERE OpLsh = ?").arg(it.key()), {it.value(), opLsh});
    }
    return opLsh;
}

// Answers the authorisation's questions from a script and records them.
class ScriptedQuestions : public AuditQuestions
{
public:
    QString cancelReason() override { asked << QStringLiteral("cancel"); return cancelAnswer; }
    QString giveReason() override { asked << QStringLiteral("give"); return giveAnswer; }
    // Logs the amount to two decimals, so 12.5 is recorded as "amount:12.50". It writes
    // amountValue through value, which must not be null, and returns amountText, which defaults to
    // "n".
    QString amount(double amount, double *value) override
    {
        asked << QStringLiteral("amount:%1").arg(amount, 0, 'f', 2);
        *value = amountValue;
        return amountText;
    }

    QString cancelAnswer = QStringLiteral("客人不要了");
    QString giveAnswer = QStringLiteral("老客户");
    QString amountText = QStringLiteral("n");
    double amountValue = 0;
    QStringList asked;
};

} // namespace lumba::test
