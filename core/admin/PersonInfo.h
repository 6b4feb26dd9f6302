#pragma once

#include <QString>
#include <QStringList>

namespace lumba {

class Db;
class OperatorSession;

// The logged-in operator's own settings: password and input method.
namespace PersonInfo {

enum class PasswordChange { Changed, WrongOldPassword, ConfirmationDiffers, EmptyNewPassword };

// Checks the old password against the stored hash (exactly as typed), the
// confirmation, and refuses an empty new password; then stores the new
// password's hash and puts it into the running session at once.
// Throws DbError when the database fails.
PasswordChange changePassword(Db &db, OperatorSession &session, const QString &oldPassword,
                              const QString &newPassword, const QString &confirmation);

// The input methods this computer offers (the platform input contexts installed
// for the toolkit), in the platform's order.
QStringList installedInputMethods();
// The name an operator reads for an input method ("ibus" is "IBus 智能输入法
// (ibus)"); a method the system does not describe keeps its own name.
QString inputMethodCaption(const QString &method);

} // namespace PersonInfo
} // namespace lumba
