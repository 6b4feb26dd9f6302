#include "core/Rights.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"

namespace lumba {

bool HasRight(AppContext &ctx, int moduleId)
{
    const QString opLsh = ctx.session.opLsh().trimmed();
    if (opLsh.isEmpty())
        return false;
    return ctx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_popedom WHERE OpLsh = ? AND ModuleID = ?"),
                           {opLsh, moduleId}).toInt() > 0;
}

void ShowNoRight(AppContext &ctx)
{
    ctx.prompter.warning(QStringLiteral("没有权限,请与系统管理员联系!"));
}

void WriteOperateLog(AppContext &ctx, const QString &opTypeId, const QString &opMemo, const QString &opReason)
{
    WriteOperateLog(ctx.db(), ctx.session.employeName(), ctx.curPosName, ctx.clock.now(), opTypeId, opMemo, opReason);
}

void WriteOperateLog(Db &db, const QString &operatorName, const QString &curPosName, const QDateTime &now,
                     const QString &opTypeId, const QString &opMemo, const QString &opReason)
{
    db.exec(QStringLiteral("INSERT INTO Sys_OperateLog (OpTypeID, OpMemo, OpReason, CreateDate, Operator, CurPosName, "
                           "isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, ?, 'n', 'n')"),
            {opTypeId, opMemo, opReason, now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), operatorName, curPosName});
}

} // namespace lumba
