/*
 * Lists body checks in a grid whose columns are the customer number and name, one column for each
 * entry of measurements(), then the check date and the operator. Showing the window loads every
 * check, and a search replaces the rows with what it finds. The entry window works on the same row
 * model, so its adds, edits and deletes appear here without a reload. Deleting from the list goes
 * through the store, keyed by TjOpLsh.
 */
#include "customer/ui/UntCs_MemberTiJian.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/UntCs_MemberTiJianDetail.h"

namespace lumba::customer {

namespace {

QList<RowTableModel<BodyCheck>::Column> bodyCheckColumns()
{
    using R = BodyCheck;
    QList<RowTableModel<BodyCheck>::Column> c{
        {QStringLiteral("客户编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
        {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }}};
    // Each measurement carries a pointer to a BodyCheck member. The lambda captures that pointer
    // by value, so each column reads its own field.
    for (const Measurement &m : measurements()) {
        auto field = m.field;
        c.append({QString::fromUtf8(m.caption), [field](const R &r) -> Cell { return r.*field; }});
    }
    c.append({QStringLiteral("体测日期"), [](const R &r) -> Cell { return r.CreateDate; }});
    c.append({QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }});
    return c;
}

} // namespace

TFrmCs_MemberTiJian::TFrmCs_MemberTiJian(AppContext &ctx, QWidget *parent)
    : TFrmCs_RecordList(ctx, parent, QStringLiteral("TFrmCs_MemberTiJian"), QStringLiteral("体检管理"),
                        QStringLiteral("客户体检明细表"))
{
    m_rows = new RowTableModel<BodyCheck>(bodyCheckColumns(), [](const BodyCheck &r) { return r.TjOpLsh; }, this);
    // The widths must line up with the columns: 80 and 72 for number and name, 64 for each
    // measurement, then 90 and 70. With 6 measurements that gives 10 widths for 10 columns.
    QList<int> widths{80, 72};
    for (int i = 0; i < int(measurements().size()); ++i)
        widths << 64;
    widths << 90 << 70;
    setGridModel(m_rows, widths);
}

void TFrmCs_MemberTiJian::FormShow()
{
    datesToToday();
    QList<BodyCheck> rows;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = BodyChecks(context().operatorDesk()).all(); });
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_MemberTiJian::btnSearchClick()
{
    QList<BodyCheck> rows;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { rows = BodyChecks(context().operatorDesk()).search(search()); }))
        return;
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_MemberTiJian::openDetail(const QString &mode)
{
    TFrmCs_MemberTiJianDetail detail(context(), *m_rows, this);
    runDetail(detail, mode);
}

bool TFrmCs_MemberTiJian::removeRow(int row)
{
    // The model row is dropped only after the store removes the check, so a failed remove leaves
    // the grid unchanged.
    if (!BodyChecks(context().operatorDesk()).remove(m_rows->row(row).TjOpLsh))
        return false;
    m_rows->removeRowAt(row);
    return true;
}

} // namespace lumba::customer

#include "moc_UntCs_MemberTiJian.cpp"
