/*
 * Lists non-member clients of one client type in a table, through the shared people-list window.
 * The base calls loadRecords with a type code, deleteRecord with a row and ShowDetailFrom with a
 * mode; this class answers from its row model over NonMemberClient records.
 */
#include "members/ui/UntHY_ClientService.h"

#include "members/ui/UntHY_ClientServiceDetail.h"

#include <QTableView>

namespace lumba::members {

TFrmHY_ClientService::TFrmHY_ClientService(AppContext &ctx, QWidget *parent)
    : PeopleListWindow(ctx, PeopleList::Clients, parent)
{
    setObjectName(QStringLiteral("FrmHY_ClientService"));
    setWindowTitle(QStringLiteral("非会员客户"));
    buildPages(QStringLiteral(">> 非会员客户"), QStringLiteral(">> 非会员客户类型"), QStringLiteral("类型名称"));
    using R = NonMemberClient;
    // Eight display columns, each read from a row by a lambda. The next lambda gives each row's
    // key, its ClientServiceID.
    m_clients = new RowTableModel<R>({{QStringLiteral("姓名"), [](const R &r) -> Cell { return r.ClientName; }},
                                      {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
                                      {QStringLiteral("生日"), [](const R &r) -> Cell { return r.Birthday; }},
                                      {QStringLiteral("客服类型"), [](const R &r) -> Cell { return r.ClientServiceType; }},
                                      {QStringLiteral("手机号码"), [](const R &r) -> Cell { return r.Mobile; }},
                                      {QStringLiteral("办公电话"), [](const R &r) -> Cell { return r.Phone; }},
                                      {QStringLiteral("邮箱"), [](const R &r) -> Cell { return r.Email; }},
                                      {QStringLiteral("地址"), [](const R &r) -> Cell { return r.Address; }}},
                                     [](const R &r) { return r.ClientServiceID; }, gridRecords);
    gridRecords->setModel(m_clients);
}

void TFrmHY_ClientService::loadRecords(const QString &typeCode)
{
    // An empty type code shows an empty list without querying; otherwise the first row becomes
    // current when there is one.
    m_clients->setRows(typeCode.isEmpty() ? QList<NonMemberClient>{} : loadClientsOfType(m_ho, typeCode));
    if (m_clients->rowCount() > 0)
        gridRecords->setCurrentIndex(m_clients->index(0, 0));
}

void TFrmHY_ClientService::deleteRecord(int row)
{
    // The row is deleted at the head office by its ClientServiceID.
    deleteNonMemberClient(m_ho, m_clients->row(row).ClientServiceID);
}

void TFrmHY_ClientService::ShowDetailFrom(const QString &mode)
{
    TFrmHY_ClientServiceDetail detail(context(), this);
    detail.EditMode = mode;
    // setRecords takes the list by value, so the detail dialog edits its own list, not this
    // model's rows.
    detail.setRecords(m_clients->rows(), currentRecord());
    detail.ShowModal();
}

} // namespace lumba::members

#include "moc_UntHY_ClientService.cpp"
