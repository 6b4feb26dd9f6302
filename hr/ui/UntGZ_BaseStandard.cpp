#include "hr/ui/UntGZ_BaseStandard.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "hr/BaseStandards.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTableView>

namespace lumba::hr {

TFrmGZ_BaseStandard::TFrmGZ_BaseStandard(AppContext &ctx, QWidget *parent) : TFrmPub_UntHRrightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmGZ_BaseStandard"));
    setWindowTitle(QStringLiteral("基本工资"));
    pgc->setTabText(0, QStringLiteral("员工基准工资"));
    // Rows come from the employee editor; 删除 is the first button.
    for (QPushButton *b : {btnAdd, BtnSave, btnFind})
        b->hide();
    btnSum = insertBarButton(Panel1, "btnSum", QStringLiteral("显示合计"), BtnExit);

    m_model = new WageSheetModel(this);
    const WageGridArea area = buildWageGridArea(listArea, m_model);
    DBGrid1 = area.grid;
    m_edits = new WageGridEdits(DBGrid1, m_model, prompter(),
                                [this](const WageSheetRow &row, const WageAmounts &amounts) { storeRow(row, amounts); });
    BarInserter bar(area.searchBar, area.searchEnd);
    m_edits->addQuickSearch(bar);

    connect(btnDel, &QPushButton::clicked, this, &TFrmGZ_BaseStandard::btnDelClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmGZ_BaseStandard::btnExportClick);
    connect(btnPrintGrid, &QPushButton::clicked, this, &TFrmGZ_BaseStandard::btnPrintGridClick);
    connect(btnSum, &QPushButton::clicked, this, &TFrmGZ_BaseStandard::btnSumClick);
}

void TFrmGZ_BaseStandard::firstShow()
{
    OpenBaseStandard();
}

void TFrmGZ_BaseStandard::tvChange(QTreeWidgetItem *)
{
    OpenBaseStandard();
}

void TFrmGZ_BaseStandard::closeEvent(QCloseEvent *e)
{
    // A row typed in and not left is not stored.
    m_edits->discard();
    TFrmPub_UntHRrightMain::closeEvent(e);
}

void TFrmGZ_BaseStandard::OpenBaseStandard()
{
    m_edits->flush();
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        m_model->setSheet(BaseStandards(db(), context().clock).open(NodeCode));
        const WageQuickFilter f = m_edits->filter();
        m_model->setFilter([f](const WageSheetRow &row) { return f.matches(row); });
        fitWageGrid(DBGrid1, 70);
    });
}

void TFrmGZ_BaseStandard::storeRow(const WageSheetRow &row, const WageAmounts &amounts)
{
    bool stored = true;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { stored = BaseStandards(db(), context().clock).store(row.EmployeSN, amounts); }))
        return;
    if (!stored)
        prompter().information(QStringLiteral("该员工的基准工资已被删除,请重新查询!"));
}

void TFrmGZ_BaseStandard::btnDelClick()
{
    const int at = m_edits->confirmDeletion();
    if (at < 0)
        return;
    const QString employeSN = m_model->sheet().rows.at(at).EmployeSN;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { BaseStandards(db(), context().clock).remove(employeSN); }))
        return;
    OpenBaseStandard();
}

void TFrmGZ_BaseStandard::btnExportClick()
{
    m_edits->flush();
    ExportGridToFile(m_model);
}

void TFrmGZ_BaseStandard::btnPrintGridClick()
{
    m_edits->flush();
    PrintGrid(*m_model, {NodeName + QStringLiteral("的员工基准工资表")});
}

void TFrmGZ_BaseStandard::btnSumClick()
{
    m_model->showFooter();
}

} // namespace lumba::hr

#include "moc_UntGZ_BaseStandard.cpp"
