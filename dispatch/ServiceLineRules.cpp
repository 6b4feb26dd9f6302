#include "dispatch/ServiceLineRules.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"

namespace lumba::dispatch {

bool KindSupervisor::allows(AppContext &ctx, const QString &kind) const
{
    const bool needsAudit = kind == ShiftKind::DianZhong || kind == ShiftKind::TiaoPai || kind == ShiftKind::CallZhong;
    if (!needsAudit || chosen() || !DispatchSettings::read(ctx.db()).isShangZhongAudit())
        return true;
    ctx.prompter.information(QStringLiteral("点钟/跳牌/Call钟上钟需要审核!"));
    return false;
}

KindSupervisor KindSupervisor::orOperator(const AppContext &ctx) const
{
    if (chosen())
        return *this;
    KindSupervisor s;
    s.set(ctx.session.employeSN(), ctx.session.employeName());
    return s;
}

} // namespace lumba::dispatch
