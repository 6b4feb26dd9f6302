/*
 * Business-card folder window built on PeopleListWindow's pages and type tree. It supplies a model
 * of CallingCard rows, reloads it when a type is chosen, deletes by card code, and opens the
 * detail dialog over the loaded rows.
 */
#include "members/ui/UntHY_CallingCard.h"

#include "members/ui/UntHY_CallingCardDetail.h"

#include <QTableView>

namespace lumba::members {

TFrmHY_CallingCard::TFrmHY_CallingCard(AppContext &ctx, QWidget *parent)
    : PeopleListWindow(ctx, PeopleList::CallingCards, parent)
{
    setObjectName(QStringLiteral("FrmHY_CallingCard"));
    setWindowTitle(QStringLiteral("名片夹"));
    buildPages(QStringLiteral(">> 名片夹"), QStringLiteral(">> 名片夹类型"), QStringLiteral("名片类型"));
    using R = CallingCard;
    // The model is parented to gridRecords and maps each card to its CardCode.
    m_cards = new RowTableModel<R>({{QStringLiteral("姓名"), [](const R &r) -> Cell { return r.Name; }},
                                    {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
                                    {QStringLiteral("公司名称"), [](const R &r) -> Cell { return r.CorpName; }},
                                    {QStringLiteral("手机"), [](const R &r) -> Cell { return r.Mobile; }},
                                    {QStringLiteral("办公电话"), [](const R &r) -> Cell { return r.Phone; }},
                                    {QStringLiteral("传真"), [](const R &r) -> Cell { return r.Fax; }},
                                    {QStringLiteral("邮箱"), [](const R &r) -> Cell { return r.Email; }},
                                    {QStringLiteral("地址"), [](const R &r) -> Cell { return r.Address; }}},
                                   [](const R &r) { return r.CardCode; }, gridRecords);
    gridRecords->setModel(m_cards);
}

void TFrmHY_CallingCard::loadRecords(const QString &typeCode)
{
    // An empty type code empties the list without querying the head office.
    m_cards->setRows(typeCode.isEmpty() ? QList<CallingCard>{} : loadCallingCardsOfType(m_ho, typeCode));
    if (m_cards->rowCount() > 0)
        gridRecords->setCurrentIndex(m_cards->index(0, 0));
}

void TFrmHY_CallingCard::deleteRecord(int row)
{
    // The row index refers to m_cards' current rows.
    deleteCallingCard(m_ho, m_cards->row(row).CardCode);
}

void TFrmHY_CallingCard::ShowDetailFrom(const QString &mode)
{
    TFrmHY_CallingCardDetail detail(context(), this);
    detail.EditMode = mode;
    // The detail dialog gets its own copy of the list and the current index; setRecords clamps
    // that index.
    detail.setRecords(m_cards->rows(), currentRecord());
    detail.ShowModal();
}

} // namespace lumba::members

#include "moc_UntHY_CallingCard.cpp"
