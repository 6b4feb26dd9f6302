/*
 * Lists fitness plans in a grid and lets the detail dialog edit them in place. Each column reads
 * one FitnessPlan field, and JsOpLsh is each row's key. On show the grid loads every plan; the
 * search button loads the search result instead. The detail dialog gets this same row model by
 * reference, so its edits land directly in these rows. A delete goes to the plan store first, and
 * the row leaves the model only when the store agrees.
 */
#include "customer/ui/UntCs_JianShenPlan.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/UntCs_JianShenPlanDetail.h"

namespace lumba::customer {

namespace {

// The order of these fourteen columns must match the fourteen widths passed to setGridModel in the
// constructor.
QList<RowTableModel<FitnessPlan>::Column> planColumns()
{
    using R = FitnessPlan;
    return {{QStringLiteral("客户编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("训练项目"), [](const R &r) -> Cell { return r.JsItemName; }},
            {QStringLiteral("计划开始"), [](const R &r) -> Cell { return r.StartDate; }},
            {QStringLiteral("计划结束"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("训练难度"), [](const R &r) -> Cell { return r.NanDu; }},
            {QStringLiteral("速度"), [](const R &r) -> Cell { return r.SuDu; }},
            {QStringLiteral("距离"), [](const R &r) -> Cell { return r.JuLi; }},
            {QStringLiteral("重量"), [](const R &r) -> Cell { return r.ZhongLiang; }},
            {QStringLiteral("次数"), [](const R &r) -> Cell { return r.CiShu; }},
            {QStringLiteral("适应号码"), [](const R &r) -> Cell { return r.HaoMa; }},
            {QStringLiteral("组数"), [](const R &r) -> Cell { return r.ZhuShu; }},
            {QStringLiteral("制定人"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("制定日期"), [](const R &r) -> Cell { return r.CreateDate; }}};
}

} // namespace

TFrmCs_JianShenPlan::TFrmCs_JianShenPlan(AppContext &ctx, QWidget *parent)
    : TFrmCs_RecordList(ctx, parent, QStringLiteral("TFrmCs_JianShenPlan"), QStringLiteral("健身计划"),
                        QStringLiteral("客户健身计划明细表"))
{
    // The second argument gives the model each row's key, the plan's JsOpLsh, which is the same
    // value removeRow hands to the store.
    m_rows = new RowTableModel<FitnessPlan>(planColumns(), [](const FitnessPlan &r) { return r.JsOpLsh; }, this);
    // There is one width per column, in the order planColumns lists them.
    setGridModel(m_rows, {80, 72, 90, 86, 86, 64, 50, 50, 50, 50, 64, 50, 64, 86});
}

void TFrmCs_JianShenPlan::FormShow()
{
    datesToToday();
    QList<FitnessPlan> rows;
    // The result of the action is ignored here, so a failed read leaves rows empty and the grid is
    // cleared rather than kept.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = FitnessPlans(context().operatorDesk()).all(); });
    m_rows->setRows(rows);
    // This selects the first row, or -1 (nothing) when the list is empty.
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_JianShenPlan::btnSearchClick()
{
    QList<FitnessPlan> rows;
    // A failed search returns before setRows, so the rows already on screen stay.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { rows = FitnessPlans(context().operatorDesk()).search(search()); }))
        return;
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_JianShenPlan::openDetail(const QString &mode)
{
    // The dialog lives only for this call and works on the grid's own model, so whatever runDetail
    // does to the rows is already visible when it returns.
    TFrmCs_JianShenPlanDetail detail(context(), *m_rows, this);
    runDetail(detail, mode);
}

bool TFrmCs_JianShenPlan::removeRow(int row)
{
    // The store removes the plan by JsOpLsh, and the grid row is dropped only when that returns
    // true, which keeps the grid and the data in step.
    if (!FitnessPlans(context().operatorDesk()).remove(m_rows->row(row).JsOpLsh))
        return false;
    m_rows->removeRowAt(row);
    return true;
}

} // namespace lumba::customer

#include "moc_UntCs_JianShenPlan.cpp"
