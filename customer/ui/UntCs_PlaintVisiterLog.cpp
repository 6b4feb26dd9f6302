/*
 * Lists complaints and return visits kept at the head office. Showing, searching, opening the
 * entry window and deleting all open the head office first, and each stops when that fails. On
 * show, any complaints still held on the store's own database are moved to the head office in one
 * cross-database transaction before the open entries are read. A search replaces the rows with
 * what it finds. The entry window edits this same row model.
 */
#include "customer/ui/UntCs_PlaintVisiterLog.h"

#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/UntCs_PlaintVisiterLogDetail.h"

namespace lumba::customer {

namespace {

QList<RowTableModel<Complaint>::Column> complaintColumns()
{
    using R = Complaint;
    return {{QStringLiteral("类型"), [](const R &r) -> Cell { return r.CpTypeID; }},
            {QStringLiteral("处理"), [](const R &r) -> Cell { return r.isHandled() ? QStringLiteral("是") : QStringLiteral("否"); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("联系电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("责任人"), [](const R &r) -> Cell { return r.WaiterName; }},
            {QStringLiteral("标题"), [](const R &r) -> Cell { return r.Title; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Auditor; }},
            {QStringLiteral("审核日期"), [](const R &r) -> Cell { return r.AuditDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

} // namespace

TFrmCs_PlaintVisiterLog::TFrmCs_PlaintVisiterLog(AppContext &ctx, QWidget *parent)
    : TFrmCs_RecordList(ctx, parent, QStringLiteral("TFrmCs_PlaintVisiterLog"), QStringLiteral("投诉回访"),
                        QStringLiteral("客户投诉回访明细表"))
{
    m_rows = new RowTableModel<Complaint>(complaintColumns(), [](const Complaint &r) { return r.OpLsh; }, this);
    // There are twelve widths, one for each column in the order complaintColumns gives them.
    setGridModel(m_rows, {50, 44, 80, 80, 100, 70, 160, 64, 84, 64, 84, 100});
}

void TFrmCs_PlaintVisiterLog::FormShow()
{
    // The two search dates start on today.
    datesToToday();
    QList<Complaint> rows;
    // When the head office cannot be opened, rows stays empty, so the grid is cleared and nothing
    // is selected.
    if (context().PubDM.openHeadOffice(&prompter())) {
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            Db &store = context().db();
            if (storeHoldsComplaints(store)) {
                // The move and the commit happen only when the store holds complaints. commit is
                // reached only if moveStoreComplaints returns.
                CrossDbTransaction work(context().PubDM);
                moveStoreComplaints(work);
                work.commit();
            }
            // The open entries are read after the move, so complaints just moved from the store
            // appear in the list.
            rows = Complaints(members::headOfficeOf(context().PubDM), context().clock, context().session).openEntries();
        });
    }
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_PlaintVisiterLog::btnSearchClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    QList<Complaint> rows;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            rows = Complaints(members::headOfficeOf(context().PubDM), context().clock, context().session).search(search());
        }))
        return;
    m_rows->setRows(rows);
    selectRow(rows.isEmpty() ? -1 : 0);
}

void TFrmCs_PlaintVisiterLog::openDetail(const QString &mode)
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    TFrmCs_PlaintVisiterLogDetail detail(context(), *m_rows, this);
    runDetail(detail, mode);
}

bool TFrmCs_PlaintVisiterLog::removeRow(int row)
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return false;
    // The model row is removed only when the head office removes the entry.
    if (!Complaints(members::headOfficeOf(context().PubDM), context().clock, context().session).remove(m_rows->row(row).OpLsh))
        return false;
    m_rows->removeRowAt(row);
    return true;
}

} // namespace lumba::customer

#include "moc_UntCs_PlaintVisiterLog.cpp"
