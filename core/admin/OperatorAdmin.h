#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumba {

class AppContext;

// The operator accounts and their rights, as the rights editor changes
// them. Every change that could take right 2 ("权限管理") away from the
// last active account is refused: nobody could administer the system again.
class OperatorAdmin
{
public:
    explicit OperatorAdmin(AppContext &ctx);

    // The columns of an account that the editor writes besides the key,
    // the store and the password.
    static const QStringList &editedColumns();
    // The supervisor flags shown as "是"/"否" radio groups ('y'/'n').
    static const QStringList &yesNoFlags();

    // Every account, ordered by employee number.
    QList<QSqlRecord> accounts();

    struct AccountEdit
    {
        QString opLsh;                  // empty for a new account
        QHash<QString, QVariant> values; // column -> value, the columns of editedColumns()
        QString hotelId;                 // store of a new account
        QString newPassword;             // empty keeps the stored one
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

    enum class RightsResult { Saved, LastAdministrator };
    // Replaces the operator's boxed rights with the numbers of the ticked
    // boxes in one transaction; numbers that no box grants (707) are kept.
    // The change is logged with what was granted and withdrawn.
    RightsResult saveRights(const QString &opLsh, const QSet<int> &tickedBoxes);

    // Accounts that are not stopped and hold right 2.
    int activeAdministrators();

    // Text shown when a change is refused because it would leave no administrator.
    static QString lastAdministratorText();

private:
    AppContext &m_ctx;
};

} // namespace lumba
