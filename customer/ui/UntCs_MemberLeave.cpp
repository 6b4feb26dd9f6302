/*
 * Lists member leave records in a grid: this month's records on show, the search result on the
 * search button. OpLsh is each row's key. The detail dialog shares the row model. A delete removes
 * the record from the store before the row leaves the grid.
 */
#include "customer/ui/UntCs_MemberLeave.h"

#include "core/Prompter.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/UntCs_MemberLeaveDetail.h"

#include <QTableView>

namespace lumba::customer {

namespace {

// The order of these nine columns must match the nine widths given to setGridModel.
QList<RowTableModel<MemberLeave>::Column> leaveColumns()
{
    using R = MemberLeave;
    return {{QStringLiteral("会员号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("联系电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("开始日期"), [](const R &r) -> Cell { return r.StartDate; }},
            {QStringLiteral("结束日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("请假原因"), [](const R &r) -> Cell { return r.Title; }},
            {QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Auditor; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }}};
}

} // namespace

TFrmCs_MemberLeave::TFrmCs_MemberLeave(AppContext &ctx, QWidget *parent)
    : TFrmCs_RecordList(ctx, parent, QStringLiteral("TFrmCs_MemberLeave"), QStringLiteral("会员请假"),
                        QStringLiteral("会员请假明细表"))
{
    // OpLsh is the row key, the same value removeRow hands to the store.
    m_rows = new RowTableModel<MemberLeave>(leaveColumns(), [](const MemberLeave &r) { return r.OpLsh; }, this);
    setGridModel(m_rows, {90, 80, 110, 90, 90, 180, 70, 70, 90});
}

void TFrmCs_MemberLeave::FormShow()
{
    datesToToday();
    QList<MemberLeave> rows;
    // The result is ignored, so a failed read leaves the grid empty rather than unchanged.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                    [&] { rows = MemberLeaves(context().operatorDesk()).thisMonth(); });
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_MemberLeave::btnSearchClick()
{
    QList<MemberLeave> rows;
    // A failed search returns before setRows, keeping the rows already shown.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { rows = MemberLeaves(context().operatorDesk()).search(search()); }))
        return;
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_MemberLeave::openDetail(const QString &mode)
{
    TFrmCs_MemberLeaveDetail detail(context(), *m_rows, this);
    runDetail(detail, mode);
}

bool TFrmCs_MemberLeave::removeRow(int row)
{
    // The grid row is dropped only when the store reports that the record was removed.
    if (!MemberLeaves(context().operatorDesk()).remove(m_rows->row(row).OpLsh))
        return false;
    m_rows->removeRowAt(row);
    return true;
}

} // namespace lumba::customer

#include "moc_UntCs_MemberLeave.cpp"
