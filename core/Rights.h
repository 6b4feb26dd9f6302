#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {

class AppContext;
class Db;

// True when the logged-in operator holds the right (module number). Read
// fresh each time, so a change in the rights editor counts at the next
// check on every workstation. There is no administrator bypass. Database
// errors reach the caller (DbError).
bool HasRight(AppContext &ctx, int moduleId);

// The common refusal: "没有权限,请与系统管理员联系!" as a warning.
void ShowNoRight(AppContext &ctx);

// Appends a Sys_OperateLog row: type, memo, reason, the time to the minute,
// the operator's name and this computer. Database errors reach the caller.
void WriteOperateLog(AppContext &ctx, const QString &opTypeId, const QString &opMemo, const QString &opReason);
// The same row on a given connection, for the operator, computer and time
// given (so that it can be part of the caller's transaction).
void WriteOperateLog(Db &db, const QString &operatorName, const QString &curPosName, const QDateTime &now,
                     const QString &opTypeId, const QString &opMemo, const QString &opReason);

} // namespace lumba
