/*
 * The kind checks a service line needs before it is written: allows stops 点钟, 跳牌 and Call钟 without
 * a chosen supervisor when the store audits them.
 */
#include "dispatch/ServiceLineRules.h"

#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"

namespace lumba::dispatch {

bool KindSupervisor::allows(Db &db, Prompter &prompter, const QString &kind) const
{
    const bool needsAudit = kind == ShiftKind::DianZhong || kind == ShiftKind::TiaoPai || kind == ShiftKind::CallZhong;
    // The settings are read only for an audited kind with no supervisor chosen, so other kinds
    // never query the database.
    if (!needsAudit || chosen() || !DispatchSettings::read(db).isShangZhongAudit())
        return true;
    prompter.information(QStringLiteral("点钟/跳牌/Call钟上钟需要审核!"));
    return false;
}

KindSupervisor KindSupervisor::orOperator(const OperatorSession &session) const
{
    if (chosen())
        return *this;
    KindSupervisor s;
    s.set(session.employeSN(), session.employeName());
    return s;
}

} // namespace lumba::dispatch
