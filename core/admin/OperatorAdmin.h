#pragma once

#include "core/OperatorDesk.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lumba {


// One operator account as the rights editor shows and writes it. The flags
// hold 'y' or 'n' (isNorAudit also 's': single lines only).
struct Account
{
    QString OpLsh; // empty for a new account
    QString HotelID;
    QString EmployeSN;
    QString EmployeName;
    QString AuditKaHao;
    QString isStop = QStringLiteral("n");
    QString isNorAudit = QStringLiteral("n");
    QString isKeyAudit = QStringLiteral("n");
    QString XdhChangeItemNumber = QStringLiteral("n");
    QString isChangeTime = QStringLiteral("n");
    QString isZhongFang = QStringLiteral("n");
    QString isGiveItemAudit = QStringLiteral("n");
    QString isChangBanCiAudit = QStringLiteral("n");
    QString ReCheckout = QStringLiteral("n");
    QString isCardTimesAuit = QStringLiteral("n");
    QString isAgioAudit = QStringLiteral("n");
    double AgioRate = 1.0;
    double QxkDayXfTimes = 0;
};

// A flag column of the account and the member that holds it.
struct AccountFlag
{
    QString column;
    QString Account::*member;
};

// The operator accounts and their rights, as the rights editor changes
// them. Every change that could take right 2 ("权限管理") away from the
// last active account is refused: nobody could administer the system again.
class OperatorAdmin
{
public:
    explicit OperatorAdmin(const OperatorDesk &desk);

    // The radio-group flags of an account: isStop, isNorAudit and the
    // supervisor flags shown as "是"/"否" ('y'/'n').
    static const QList<AccountFlag> &flags();
    // The supervisor flags among them, by column.
    static const QStringList &yesNoFlags();

    // Every account, ordered by employee number.
    QList<Account> accounts();

    struct AccountEdit
    {
        Account account;     // OpLsh empty for a new one, HotelID its store
        QString newPassword; // empty keeps the stored one
    };
    enum class SaveResult { Saved, NoEmployeSN, NoName, NoPassword, Duplicate, LastAdministrator };
    // Validates and writes one account in one transaction; returns the
    // account's key through `opLsh` for a new one. Throws DbError on other
    // database failures.
    SaveResult saveAccount(const AccountEdit &edit, QString *opLsh = nullptr);

    enum class DeleteResult { Deleted, NotFound, LastAdministrator };
    // Deletes the account and its rights in one transaction, logged.
    DeleteResult deleteAccount(const QString &opLsh);

    // The module numbers the operator holds, those without a box included.
    QSet<int> rightsOf(const QString &opLsh);

    enum class RightsResult { Saved, LastAdministrator, NotFound };
    // Replaces the operator's boxed rights with the numbers of the ticked
    // boxes in one transaction; numbers that no box grants (707) are kept.
    // The change is logged with what was granted and withdrawn. An account
    // that does not exist (deleted at another workstation) gets no rows.
    RightsResult saveRights(const QString &opLsh, const QSet<int> &tickedBoxes);

    // Accounts that are active (isStop "n", as the login wants it) and hold right 2.
    int activeAdministrators();

    // Text shown when a change is refused because it would leave no administrator.
    static QString lastAdministratorText();

private:
    OperatorDesk m_desk;
};

} // namespace lumba
