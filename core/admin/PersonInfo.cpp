/*
 * Lets the logged-in operator change their own password, and lists and names the input-context
 * plugins installed for Qt. changePassword() reads the stored hash for the session's OpLsh and
 * checks, in order, the old password, the confirmation and an empty new password. It then writes
 * the new hash and copies it into the session's row.
 */
#include "core/admin/PersonInfo.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/PasswordHash.h"

#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace lumba::PersonInfo {

PasswordChange changePassword(Db &db, OperatorSession &session, const QString &oldPassword,
                              const QString &newPassword, const QString &confirmation)
{
    const QString opLsh = session.opLsh().trimmed();
    const QString stored = db.scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE OpLsh = ?"), {opLsh}).toString();
    // Because of this order, a wrong old password is reported before a confirmation mismatch; an
    // empty session key also reports WrongOldPassword.
    if (opLsh.isEmpty() || !PasswordHash::verify(oldPassword, stored))
        return PasswordChange::WrongOldPassword;
    if (newPassword != confirmation)
        return PasswordChange::ConfirmationDiffers;
    if (newPassword.isEmpty())
        return PasswordChange::EmptyNewPassword;
    const QString hash = PasswordHash::make(newPassword);
    db.exec(QStringLiteral("UPDATE Sys_Account SET Password = ? WHERE OpLsh = ?"), {hash, opLsh});
    // The session row changes only after the UPDATE; if exec throws, the session keeps the old
    // hash.
    QSqlRecord row = session.row();
    row.setValue(QStringLiteral("Password"), hash);
    session.setRow(row);
    return PasswordChange::Changed;
}

QStringList installedInputMethods()
{
    // Each input context plugin of the toolkit is one input method the
    // operator can use in text fields ("ibus", "fcitx5", "compose", ...).
    QStringList out;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforminputcontexts"));
    // "libibusplatforminputcontextplugin.so" gives "ibus"; the "lib" prefix is optional and files
    // that do not match are skipped. A name already found, say from a second build of the same
    // plugin, is added once, in QDir::Name order.
    static const QRegularExpression re(QStringLiteral("^(?:lib)?(.+?)platforminputcontextplugin\\..+$"));
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = re.match(file);
        if (m.hasMatch() && !out.contains(m.captured(1)))
            out << m.captured(1);
    }
    return out;
}

QString inputMethodCaption(const QString &method)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("ibus"), QStringLiteral("IBus 智能输入法")},
        {QStringLiteral("fcitx"), QStringLiteral("Fcitx 小企鹅输入法")},
        {QStringLiteral("fcitx5"), QStringLiteral("Fcitx5 小企鹅输入法")},
        {QStringLiteral("compose"), QStringLiteral("组合键输入")},
    };
    const QString name = names.value(method.trimmed().toLower());
    // The lookup trims and lowercases, so " IBus " gives "IBus 智能输入法 (IBus)". An unknown method is
    // returned exactly as passed, untrimmed.
    return name.isEmpty() ? method : name + QStringLiteral(" (") + method.trimmed() + QLatin1Char(')');
}

} // namespace lumba::PersonInfo
