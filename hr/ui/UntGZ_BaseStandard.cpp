/*
 * Wires the base wage sheet to BaseStandards: the sheet is read for the current NodeCode, and each
 * row is stored or removed by its employee number, EmployeSN. Opening on first show and on every
 * tree change both go through OpenBaseStandard.
 */
#include "hr/ui/UntGZ_BaseStandard.h"
#include "core/DataModules.h"
#include "hr/BaseStandards.h"

namespace lumba::hr {

TFrmGZ_BaseStandard::TFrmGZ_BaseStandard(AppContext &ctx, QWidget *parent)
    : WageSheetWindow(ctx, parent, 70, QStringLiteral("该员工的基准工资已被删除,请重新查询!"))
{
    setObjectName(QStringLiteral("TFrmGZ_BaseStandard"));
    setWindowTitle(QStringLiteral("基本工资"));
    pgc->setTabText(0, QStringLiteral("员工基准工资"));
    // Rows come from the employee editor; 删除 is the first button.
    buildSheet(BtnExit);
}

void TFrmGZ_BaseStandard::firstShow()
{
    OpenBaseStandard();
}

void TFrmGZ_BaseStandard::tvChange(QTreeWidgetItem *)
{
    OpenBaseStandard();
}

WageSheet TFrmGZ_BaseStandard::readSheet()
{
    return BaseStandards(db(), context().clock).open(NodeCode);
}

bool TFrmGZ_BaseStandard::storeAmounts(const WageSheetRow &row, const WageAmounts &amounts)
{
    return BaseStandards(db(), context().clock).store(row.EmployeSN, amounts);
}

void TFrmGZ_BaseStandard::removeRow(const WageSheetRow &row)
{
    BaseStandards(db(), context().clock).remove(row.EmployeSN);
}

QString TFrmGZ_BaseStandard::printTitle() const
{
    // The node's name heads the printed sheet, so a node named 销售部 prints as 销售部的员工基准工资表.
    return NodeName + QStringLiteral("的员工基准工资表");
}

} // namespace lumba::hr

#include "moc_UntGZ_BaseStandard.cpp"
