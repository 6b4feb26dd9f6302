#pragma once

#include "core/OperatorDesk.h"

#include <QDateTime>
#include <QString>

namespace lumba {

class Db;
class OperatorSession;
class Prompter;

// True when the logged-in operator holds the right (module number). Read
// fresh each time, so a change in the rights editor counts at the next
// check on every workstation. There is no administrator bypass. Database
// errors reach the caller (DbError).
bool HasRight(Db &db, const OperatorSession &session, int moduleId);

// The common refusal: "没有权限,请与系统管理员联系!" as a warning.
void ShowNoRight(Prompter &prompter);

// Appends a Sys_OperateLog row on the connection given (so that it can be
// part of the caller's transaction): type, memo, reason, the time to the
// minute, the operator's name and the computer. Database errors reach the
// caller.
void WriteOperateLog(Db &db, const QString &operatorName, const QString &curPosName, const QDateTime &now,
                     const QString &opTypeId, const QString &opMemo, const QString &opReason);
void WriteOperateLog(Db &db, const OperatorStamp &by, const QString &opTypeId, const QString &opMemo,
                     const QString &opReason);

} // namespace lumba
