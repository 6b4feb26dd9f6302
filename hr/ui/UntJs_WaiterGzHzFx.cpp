/*
 * Shows the wage sheet for a typed year and month. On first show, the year and month are set from
 * today and that month's sheet is opened into the WageSheetModel behind gridWage. Query reopens
 * the sheet; generate confirms before overwriting an existing month, builds it and reopens with
 * the footer shown; recalc recalculates and reopens. Every data step first passes monthTyped and
 * then runs inside runScreenAction, stopping at the first failure. Print and export use the model
 * as it is currently loaded.
 */
#include "hr/ui/UntJs_WaiterGzHzFx.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/DispatchSettings.h"
#include "core/ui/reports/GridPrinter.h"
#include "hr/ui/WageScreens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {


using namespace hr;

TFrmJs_WaiterGzHzFx::TFrmJs_WaiterGzHzFx(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmJs_WaiterGzHzFx"));
    setWindowTitle(QStringLiteral("员工工资发放"));
    pgc->setTabText(0, QStringLiteral("技师工资发放表"));
    // The inherited add, delete and save buttons have no use on this screen.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();

    BarInserter bar(Panel1, BtnExit);
    addWageMonthEdits(bar, &EdtYear, &EdtMonth);
    btnQuery = bar.button("btnQuery", QStringLiteral("工资查询"));
    btnCreate = bar.button("btnCreate", QStringLiteral("工资生成"));
    btnReCalc = bar.button("btnReCalc", QStringLiteral("重新计算"));
    btnSum = bar.button("btnSum", QStringLiteral("显示合计"));
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"));
    btnExport = bar.button("btnExport", QStringLiteral("导出"));

    auto *lay = new QVBoxLayout(TabSheet1);
    m_model = new WageSheetModel(this);
    gridWage = new QTableView(TabSheet1);
    gridWage->setObjectName(QStringLiteral("gridWage"));
    gridWage->setModel(m_model);
    // The grid is read-only; the sheet changes only through generate and recalc.
    gridWage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridWage->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridWage->verticalHeader()->hide();
    lay->addWidget(gridWage);
    resize(1000, 640);

    connect(btnQuery, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnQueryClick);
    connect(btnCreate, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnCreateClick);
    connect(btnReCalc, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnReCalcClick);
    connect(btnSum, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnSumClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmJs_WaiterGzHzFx::btnExportClick);
}

void TFrmJs_WaiterGzHzFx::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = context().clock.today();
    // The month is written as two digits with a leading zero, matching the format the month edits
    // are read back in.
    EdtYear->setText(today.toString(QStringLiteral("yyyy")));
    EdtMonth->setText(today.toString(QStringLiteral("MM")));
    OpenMonthWages();
}

// Each action that reads or writes a month calls this first, and a false result stops the action.
bool TFrmJs_WaiterGzHzFx::monthTyped()
{
    return wageMonthTyped(prompter(), EdtYear, EdtMonth);
}

// Returns true only when the month is typed and the load succeeds. After each load, the grid
// columns are refitted with 68.
bool TFrmJs_WaiterGzHzFx::OpenMonthWages()
{
    if (!monthTyped())
        return false;
    AppContext &ctx = context();
    return runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        MonthWages wages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock);
        m_model->setSheet(wages.open(EdtYear->text(), EdtMonth->text()));
        fitWageGrid(gridWage, 68);
    });
}

bool TFrmJs_WaiterGzHzFx::GenerateMonthWages()
{
    if (!monthTyped())
        return false;
    AppContext &ctx = context();
    bool exists = false;
    // A failed existence check stops generation before any question is asked.
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            exists = MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).monthExists(EdtYear->text(), EdtMonth->text());
        }))
        return false;
    // Regenerating a month that already exists needs a yes to the warning question. Answering no
    // leaves the stored month as it is.
    if (exists
        && !prompter().destructiveQuestion(QStringLiteral("该月份的工资已经生成过,是否重新生成?"), Prompter::Icon::Warning))
        return false;
    // The recharge commissions are read from the card-value log of the head office.
    if (!ctx.PubDM.openHeadOffice(&prompter()))
        return false;
    // done keeps the names of wage items that were not computed, so they can be reported after the
    // reload.
    WageGeneration done;
    if (!runScreenAction(prompter(), QStringLiteral("工资生成失败!"), [&] {
            MonthWages::GenerateInput in;
            in.year = EdtYear->text();
            in.month = EdtMonth->text();
            in.hotelId = ctx.session.hotelId();
            in.operatorName = ctx.session.employeName();
            // The measure flag comes from the dispatch settings read at this moment.
            in.measure = dispatch::DispatchSettings::read(db()).isJsYjZsXs();
            done = MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).generate(in);
        }))
        return false;
    // The reload result is ignored here: the footer is shown and true is returned because the
    // generation itself succeeded.
    OpenMonthWages();
    m_model->showFooter();
    // The names are joined with "、". For example, items A and B give "以下工资项目没有计算: A、B".
    if (!done.uncomputed.isEmpty())
        prompter().information(QStringLiteral("以下工资项目没有计算: %1").arg(done.uncomputed.join(QStringLiteral("、"))));
    return true;
}

void TFrmJs_WaiterGzHzFx::btnQueryClick()
{
    OpenMonthWages();
}

void TFrmJs_WaiterGzHzFx::btnCreateClick()
{
    GenerateMonthWages();
}

void TFrmJs_WaiterGzHzFx::btnReCalcClick()
{
    if (!monthTyped())
        return;
    AppContext &ctx = context();
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            MonthWages(db(), ctx.PubDM.ZdAdoConn(), ctx.clock).recalculate(EdtYear->text(), EdtMonth->text());
        }))
        return;
    // Unlike generation, the footer is shown only when the reload succeeds.
    if (OpenMonthWages())
        m_model->showFooter();
}

void TFrmJs_WaiterGzHzFx::btnSumClick()
{
    m_model->showFooter();
}

void TFrmJs_WaiterGzHzFx::btnPrintClick()
{
    // Printing previews the model as currently loaded, under the title "技师工资发放表" with an empty
    // second field.
    previewGrid(context(), this, *m_model, {QStringLiteral("技师工资发放表"), QString()});
}

void TFrmJs_WaiterGzHzFx::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba

#include "moc_UntJs_WaiterGzHzFx.cpp"
