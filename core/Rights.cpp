/*
 * Answers whether an operator holds a right by counting Sys_popedom rows for the session's
 * operator and module, shows the common refusal, and appends Sys_OperateLog rows on the connection
 * the caller passes. The OperatorStamp overload only unpacks the stamp into the full overload.
 */
#include "core/Rights.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"

namespace lumba {

bool HasRight(Db &db, const OperatorSession &session, int moduleId)
{
    const QString opLsh = session.opLsh().trimmed();
    // A number that is blank after trimming holds no right and runs no query.
    if (opLsh.isEmpty())
        return false;
    // Any matching row grants the right, so duplicate rows for one operator and module still give
    // a single yes.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_popedom WHERE OpLsh = ? AND ModuleID = ?"),
                     {opLsh, moduleId}).toInt() > 0;
}

void ShowNoRight(Prompter &prompter)
{
    prompter.warning(QStringLiteral("没有权限,请与系统管理员联系!"));
}

void WriteOperateLog(Db &db, const QString &operatorName, const QString &curPosName, const QDateTime &now,
                     const QString &opTypeId, const QString &opMemo, const QString &opReason)
{
    // The time is stored as text to the minute, so two entries in one minute share a CreateDate.
    // Both replication markers start at 'n'.
    db.exec(QStringLiteral("INSERT INTO Sys_OperateLog (OpTypeID, OpMemo, OpReason, CreateDate, Operator, CurPosName, "
                           "isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, ?, 'n', 'n')"),
            {opTypeId, opMemo, opReason, now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), operatorName, curPosName});
}

void WriteOperateLog(Db &db, const OperatorStamp &by, const QString &opTypeId, const QString &opMemo,
                     const QString &opReason)
{
    WriteOperateLog(db, by.operatorName, by.curPosName, by.now, opTypeId, opMemo, opReason);
}

} // namespace lumba
