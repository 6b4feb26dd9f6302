#pragma once

#include "core/Money.h"
#include "core/OperatorDesk.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

// The parts of a set line at the front desk: the hidden lines under a set
// line whose services need technicians, clocks and tips of their own. The
// clock is the dispatch area's; here are the set-part window's checks, the
// tip and the sums the set line carries.
namespace lumba::frontdesk {

namespace settext {
inline const QString NoTechnicianNeeded = QStringLiteral("所选项目不需要技师!");
inline const QString SettledChange = QStringLiteral("所选项目已经结帐,不能操作!");
inline const QString SettledShift = QStringLiteral("所选项目已结帐,不能换技师!");
inline const QString NoTechnician = QStringLiteral("所选项目未指定技师,不能操作!");
inline const QString Settled = QStringLiteral("所选项目已经结帐!");
inline const QString StartNotTimed = QStringLiteral("所选项目不需计时消费!");
inline const QString StartNoTechnician = QStringLiteral("所选项目未选技师,不能操作!");
inline const QString Stopped = QStringLiteral("所选项目已落钟,不能操作!");
inline const QString Started = QStringLiteral("所选项目已起钟,不能操作!");
inline const QString StopNotTimed = QStringLiteral("所选项目不需计时,不能操作!");
inline const QString NotStarted = QStringLiteral("所选项目还没起钟,不能操作!");
inline const QString StopNoTechnician = QStringLiteral("所选项目还没指定技师,不能操作!");
inline const QString NoRight = QStringLiteral("您没有权限,请与系统管理员联系!");
inline const QString NegativeTip = QStringLiteral("技师小费不能小于0!");
} // namespace settext

// A refusal of the window: its text and whether it is a warning.
struct PartRefusal
{
    QString text;
    bool warning = false;
    bool refused() const { return !text.isEmpty(); }
};

// The parts of a set line, in the order they were written.
QList<orders::OrderLine> setParts(Db &db, const QString &setLineKey);

// The checks of the start and of the stop of a part's clock, in their
// order, before the right (701) is asked for.
PartRefusal setPartStartRefusal(const orders::OrderLine &part);
// A part already ended is refused too, so that its technician is not
// released a second time.
PartRefusal setPartStopRefusal(const orders::OrderLine &part);

// The technician's tip on a part: a negative amount is refused (the
// refusal is returned, nothing written); a changed tip is logged ("XF",
// "改小费") in the name of the operator stamped, a first tip is not. The part's FeeMoney is written, only while
// the part is not settled and names the technician shown; otherwise nothing
// is written and the "changed meanwhile" text is returned.
QString setPartTip(Db &db, const OperatorStamp &by, orders::OrderLine &part, Money tip);

// The employee who earns the commission of a part that needs no
// technician of a queue (F2 of the window), chosen before: one
// transaction writing only the part's WaiterCode and WaiterName, and only
// while the part is not settled and still names the employee the window
// showed. Returns false when nothing was written: another workstation
// settled the part, chose another employee or removed it first.
bool setPartCommissionEmployee(Db &db, const orders::OrderLine &shown, const QString &code, const QString &name);

// The sums the set line carries: the parts' tips and commissions.
struct SetTotals
{
    Money FeeMoney;
    Money WaiterPayMoney;
};
// Sums the parts of the set line and writes both sums onto it.
SetTotals writeSetTotals(Db &db, const QString &setLineKey);

} // namespace lumba::frontdesk
