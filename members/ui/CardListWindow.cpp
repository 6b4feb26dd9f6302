/*
 * One window frame, CardListWindow, serves the five card lists and the on-account client list, set
 * up from the list's info: captions, filter label, query mode, sortability and record form class.
 * Each subclass creates a RowTableModel of its records and hands it to buildGrid. buildGrid wraps
 * it in a CardListFilter proxy, which filters by the filter box through the subclass's rowPasses
 * and sorts on title clicks. On first show the head office is opened and the rows are loaded. Add
 * and edit run the registered record form modally over the list's rows and then take its rows
 * back. Delete checks what stands on the record, asks, then calls the delete service. The subclass
 * hooks take source-model rows, while the shown* helpers take proxy rows.
 */
#include "members/ui/CardListWindow.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_GuazhangDetail.h"
#include "members/ui/UntHy_QryInFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

// The rows the filter box lets through, sorted by the title clicked (by
// the cells' sort values), or in the loaded order.
class CardListFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Set by buildGrid and called with a source-model row. While it is empty every row passes.
    std::function<bool(int)> passes;

protected:
    // The row given here is the source model's row, which is what passes expects.
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return !passes || passes(row); }
    // Numbers (money comes as its ten-thousandths) compare as numbers,
    // everything else as text.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Two integers compare as integers, so 9 sorts before 10 where text would put "10" first;
        // money arrives as an integer of ten-thousandths. An integer against a double compares as
        // doubles. Any other pair compares as case-sensitive text.
        const QVariant a = left.data(Qt::EditRole);
        const QVariant b = right.data(Qt::EditRole);
        const auto integral = [](const QVariant &v) {
            const int t = v.typeId();
            return t == QMetaType::Int || t == QMetaType::Long || t == QMetaType::LongLong;
        };
        const auto numeric = [&](const QVariant &v) { return integral(v) || v.typeId() == QMetaType::Double; };
        if (integral(a) && integral(b))
            return a.toLongLong() < b.toLongLong();
        if (numeric(a) && numeric(b))
            return a.toDouble() < b.toDouble();
        return QString::compare(a.toString(), b.toString()) < 0;
    }
};

namespace {

using values::kHint;

// The count columns keep their values in Money fields; they go out as a plain double instead of a
// money cell.
Cell times(const Money &m)
{
    return m.toDouble();
}

Cell cardCell(CardColumn c, const MemberCard &m)
{
    switch (c) {
    case CardColumn::CardFaceID: return m.CardFaceID;
    case CardColumn::CardCode: return m.CardCode;
    case CardColumn::ClientName: return m.ClientName;
    case CardColumn::Sex: return m.Sex;
    case CardColumn::Birthday: return m.Birthday;
    case CardColumn::AgioRate: return m.AgioRate;
    case CardColumn::MoneyOrTimes: return m.MoneyOrTimes;
    case CardColumn::TimesLeft: return times(m.MoneyOrTimes);
    case CardColumn::NowJiFen: return m.NowJiFen;
    case CardColumn::Phone: return m.Phone;
    case CardColumn::CreateDate: return m.CreateDate;
    case CardColumn::CzSumMoney: return m.CzSumMoney;
    case CardColumn::CzSumTimes: return times(m.CzSumTimes);
    case CardColumn::PrvRealDate: return m.PrvRealDate;
    case CardColumn::EndDate: return m.EndDate;
    case CardColumn::StartDate: return m.StartDate;
    case CardColumn::AdviserName: return m.AdviserName;
    case CardColumn::SalerName: return m.SalerName;
    case CardColumn::CardTypeName: return m.CardTypeName;
    case CardColumn::SupCardFaceID: return m.SupCardFaceID;
    case CardColumn::TimesLimit: return times(m.TimesLimit);
    }
    // Reached only for a value outside the enum; the cell is then empty text.
    return QString();
}

Cell clientCell(ClientColumn c, const OnAccountClientRecord &r)
{
    switch (c) {
    case ClientColumn::WldwID: return r.WldwID;
    case ClientColumn::UnitName: return r.UnitName;
    case ClientColumn::Birthday: return r.Birthday;
    case ClientColumn::Phone: return r.Phone;
    case ClientColumn::Linkman: return r.Linkman;
    case ClientColumn::LimitMoney: return r.LimitMoney;
    case ClientColumn::GuazhangMoney: return r.GuaZhangMoney;
    case ClientColumn::NowJiFen: return r.NowJiFen;
    case ClientColumn::AgioRate: return r.AgioRate;
    case ClientColumn::CzSumMoney: return r.CzSumMoney;
    case ClientColumn::CreateDate: return r.CreateDate;
    }
    return QString();
}

using CC = CardColumn;

// Each card list's grid: its columns in order with their captions.
QList<QPair<CardColumn, QString>> cardColumns(CardList list)
{
    // The on-account list has no card columns: its grid uses clientModelColumns.
    switch (list) {
    case CardList::StoredValue:
        return {{CC::CardFaceID, "卡面编号"}, {CC::CardCode, "卡芯编号"},   {CC::ClientName, "客户名"},
                {CC::Sex, "性别"},           {CC::Birthday, "客户生日"},    {CC::AgioRate, "折扣率"},
                {CC::MoneyOrTimes, "卡中金额"}, {CC::NowJiFen, "当前积分"}, {CC::Phone, "联系电话"},
                {CC::CreateDate, "发卡日期"}, {CC::CzSumMoney, "累计充值"}, {CC::PrvRealDate, "最近消费"},
                {CC::EndDate, "有效日期"},    {CC::AdviserName, "会籍顾问"}, {CC::CardTypeName, "卡类型"}};
    case CardList::SubCard:
        // The second column shows the sub-card, the third its main card.
        return {{CC::CardTypeName, "卡类型"}, {CC::CardFaceID, "副卡名(卡面编号)"}, {CC::SupCardFaceID, "正卡名(卡面编号)"},
                {CC::ClientName, "客户姓名"}, {CC::Birthday, "生日"},              {CC::Sex, "性别"},
                {CC::Phone, "联系电话"},      {CC::CreateDate, "发卡日期"},        {CC::CardTypeName, "卡类型"}};
    case CardList::Points:
        return {{CC::CardFaceID, "卡面编号"}, {CC::ClientName, "客户名"},   {CC::Birthday, "客户生日"},
                {CC::Sex, "性别"},           {CC::Phone, "电话"},          {CC::AgioRate, "折扣率"},
                {CC::CzSumMoney, "累计消费"}, {CC::NowJiFen, "当前积分"},   {CC::CreateDate, "发卡日期"},
                {CC::SalerName, "销售员"},    {CC::AdviserName, "会籍顾问"}, {CC::EndDate, "有效日期"},
                {CC::PrvRealDate, "最近消费"}, {CC::CardTypeName, "卡类型"}};
    case CardList::Count:
        return {{CC::CardFaceID, "卡面编号"}, {CC::ClientName, "客户名"},     {CC::Sex, "性别"},
                {CC::Birthday, "出生日期"},   {CC::Phone, "联系电话"},       {CC::TimesLeft, "余次数"},
                {CC::NowJiFen, "当前积分"},   {CC::CzSumMoney, "累计充值"},   {CC::CzSumTimes, "累计次数"},
                {CC::AdviserName, "启蒙教练"}, {CC::SalerName, "销售员"},     {CC::StartDate, "启用日期"},
                {CC::EndDate, "有效日期"},    {CC::CreateDate, "发卡日期"},   {CC::PrvRealDate, "最近消费"},
                {CC::CardTypeName, "卡类型"}};
    case CardList::TimePeriod:
        return {{CC::CardFaceID, "卡面编号"}, {CC::ClientName, "客户名"},     {CC::Sex, "性别"},
                {CC::Birthday, "出生日期"},   {CC::Phone, "联系电话"},       {CC::NowJiFen, "当前积分"},
                {CC::CzSumMoney, "累计充值"}, {CC::TimesLimit, "天周次数"},   {CC::CzSumTimes, "抵店次数"},
                {CC::SalerName, "销售员"},    {CC::AdviserName, "启蒙教练"}, {CC::StartDate, "启用日期"},
                {CC::EndDate, "有效日期"},    {CC::CreateDate, "发卡日期"},   {CC::PrvRealDate, "最近消费"},
                {CC::CardTypeName, "卡类型"}};
    case CardList::OnAccount: break;
    }
    return {};
}

QList<RowTableModel<MemberCard>::Column> cardModelColumns(CardList list)
{
    QList<RowTableModel<MemberCard>::Column> out;
    for (const auto &[column, caption] : cardColumns(list))
        out.append({caption, [column = column](const MemberCard &m) { return cardCell(column, m); }});
    return out;
}

QList<RowTableModel<OnAccountClientRecord>::Column> clientModelColumns()
{
    using K = ClientColumn;
    // The client grid's columns in order with their captions; their cells come from clientCell.
    const QList<QPair<ClientColumn, QString>> columns{
        {K::WldwID, "挂帐卡号"},     {K::UnitName, "单位名称(姓名)"}, {K::Birthday, "个人生日"}, {K::Phone, "联系电话"},
        {K::Linkman, "联系人"},      {K::LimitMoney, "挂帐上限"},     {K::GuazhangMoney, "挂帐金额"},
        {K::NowJiFen, "当前积分"},   {K::AgioRate, "折扣率"},         {K::CzSumMoney, "累计消费"},
        {K::CreateDate, "签约日期"}};
    QList<RowTableModel<OnAccountClientRecord>::Column> out;
    for (const auto &[column, caption] : columns)
        out.append({caption, [column = column](const OnAccountClientRecord &r) { return clientCell(column, r); }});
    return out;
}

OperationLogEntry logEntry(AppContext &ctx)
{
    // Operator name, position and the current time, taken when the delete is made.
    return {ctx.session.employeName(), ctx.curPosName, ctx.clock.now()};
}

} // namespace

// ---- The list frame ----

CardListWindow::CardListWindow(AppContext &ctx, CardList list, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx)), m_info(cardListInfo(list))
{
    // Every list shares this frame; its object name, titles and filter label come from the list's
    // info.
    setObjectName(m_info.windowClass);
    setWindowTitle(m_info.caption);
    pgc->setTabText(0, m_info.caption);
    btnAdd->setText(QStringLiteral("新增"));
    btnDel->setText(QStringLiteral("删除"));
    BtnSave->setText(QStringLiteral("打印"));
    // Edit and export are added to every list. Query is added only for lists with a query mode, so
    // btnFind otherwise stays null and is connected only when it exists.
    btnEdit = insertBarButton(Panel1, btnDel, QStringLiteral("btnEdit"), QStringLiteral("编辑"));
    if (m_info.queryMode)
        btnFind = insertBarButton(Panel1, BtnSave, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    connect(btnAdd, &QPushButton::clicked, this, &CardListWindow::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &CardListWindow::btnEditClick);
    connect(btnDel, &QPushButton::clicked, this, &CardListWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &CardListWindow::BtnSaveClick);
    connect(btnExport, &QPushButton::clicked, this, &CardListWindow::btnExportClick);
    if (btnFind)
        connect(btnFind, &QPushButton::clicked, this, &CardListWindow::btnFindClick);

    auto *lay = new QVBoxLayout(TabSheet1);
    auto *top = new QHBoxLayout;
    lblFilter = new QLabel(m_info.filterLabel, TabSheet1);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    EdtCardCode = new QLineEdit(TabSheet1);
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtCardCode->setMinimumHeight(32);
    EdtCardCode->setMaximumWidth(280);
    EdtCardCode->setClearButtonEnabled(true);
    top->addWidget(lblFilter);
    top->addWidget(EdtCardCode, 1);
    top->addStretch(1);
    lay->addLayout(top);
    DataGrid = makeRowGrid(TabSheet1, QStringLiteral("DataGrid"));
    DataGrid->horizontalHeader()->setStretchLastSection(false);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lay->addWidget(DataGrid, 1);
    // The filter runs again at each change of the box's text.
    connect(EdtCardCode, &QLineEdit::textChanged, this, &CardListWindow::EdtCardCodeChange);
    // A double-click on a row edits it as the edit button does.
    connect(DataGrid, &QTableView::doubleClicked, this, &CardListWindow::btnEditClick);
}

CardListWindow::~CardListWindow() = default;

void CardListWindow::buildGrid(RowModelBase *model)
{
    // Subclass constructors must call this once with their model; refilter, the shown* helpers and
    // currentRow all need m_proxy.
    m_proxy = new CardListFilter(this);
    m_proxy->setSourceModel(model);
    m_proxy->setSortRole(Qt::EditRole);
    // The filter reads the box's text each time it runs, so a change of text needs refilter.
    m_proxy->passes = [this](int row) { return rowPasses(row, EdtCardCode->text()); };
    DataGrid->setModel(m_proxy);
    // The columns take the width of what the list holds whenever its rows
    // are read again or a form added or changed one: a list opened empty
    // does not cut the first cards' numbers and names short.
    connect(m_proxy, &QAbstractItemModel::modelReset, DataGrid, &QTableView::resizeColumnsToContents);
    // Title clicks are connected only for sortable lists; DataGridTitleClick checks the flag
    // again.
    if (m_info.sortable) {
        DataGrid->horizontalHeader()->setSectionsClickable(true);
        connect(DataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CardListWindow::DataGridTitleClick);
    }
}

void CardListWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // FormShow runs only on the first show; showing the window again keeps the rows it holds.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void CardListWindow::FormShow()
{
    // When the head office cannot be opened the list stays as it is and focus is not moved.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    ReloadList();
    EdtCardCode->setFocus();
}

void CardListWindow::ReloadList(const std::optional<CardQueryFilter> &query)
{
    // A failed read is reported with "读取资料失败!" and the list still refilters over what the model
    // holds. The first shown row then becomes current, if there is one.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { loadRows(query); });
    refilter();
    if (shownCount() > 0)
        DataGrid->setCurrentIndex(m_proxy->index(0, 0));
}

void CardListWindow::refilter()
{
    // Runs the filter and the current sort again over every row.
    m_proxy->invalidate();
}

int CardListWindow::shownCount() const
{
    return m_proxy->rowCount();
}

QString CardListWindow::shownKey(int row) const
{
    // The key is the model's id for the row, the CardCode or WldwID its id function gives.
    return m_proxy->index(row, 0).data(RowModelBase::IdRole).toString();
}

QString CardListWindow::shownText(int row, int column) const
{
    return m_proxy->index(row, column).data().toString();
}

int CardListWindow::shownRowOf(const QString &key) const
{
    const int source = model()->rowOfId(key);
    // Gives -1 when the key is not in the model, and also when the filter hides the row, because
    // the invalid mapped index has row -1.
    return source < 0 ? -1 : m_proxy->mapFromSource(model()->index(source, 0)).row();
}

void CardListWindow::selectKey(const QString &key)
{
    const int row = shownRowOf(key);
    if (row >= 0)
        DataGrid->setCurrentIndex(m_proxy->index(row, 0));
}

int CardListWindow::currentRow() const
{
    const QModelIndex at = DataGrid->currentIndex();
    // The source-model row of the current cell, or -1 when nothing is current.
    return at.isValid() ? m_proxy->mapToSource(at).row() : -1;
}

void CardListWindow::OpenRecordForm(const QString &mode)
{
    const QString key = runRecordForm(mode, currentRow());
    // The form may have added, changed or deleted rows; the filter runs over them before its
    // current record is selected. An empty key leaves the selection as it is.
    refilter();
    if (!key.isEmpty())
        selectKey(key);
}

void CardListWindow::btnAddClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    OpenRecordForm(QStringLiteral("add"));
}

void CardListWindow::btnEditClick()
{
    // Edit needs a current row and an open head office before the form opens.
    if (shownCount() == 0 || currentRow() < 0)
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    OpenRecordForm(QStringLiteral("mod"));
}

void CardListWindow::btnDelClick()
{
    const int row = currentRow();
    // The row is taken before the checks and is a source-model row, as deleteRow expects.
    if (shownCount() == 0 || row < 0)
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    deleteRow(row);
    refilter();
}

void CardListWindow::BtnSaveClick()
{
    QStringList title{m_info.printTitle};
    // Some lists print a blank line under the title.
    if (m_info.printBlankLine)
        title << QString();
    previewGrid(context(), this, *m_proxy, title);
}

void CardListWindow::btnExportClick()
{
    // The export takes the proxy, so it holds the rows as filtered and sorted.
    ExportGridToFile(m_proxy);
}

void CardListWindow::btnFindClick()
{
    if (!m_info.queryMode)
        return;
    TFrmHy_QryInFrm dialog(context(), this);
    // The dialog lives on the stack and must not delete itself on close, so its result can still
    // be read after runModal.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryMode = cardQueryModeName(*m_info.queryMode);
    runModal(&dialog);
    // Only a query chosen in the dialog reloads the list, and only when the head office opens; the
    // list then holds only the rows matching that query.
    if (dialog.result() && context().PubDM.openHeadOffice(&prompter()))
        ReloadList(dialog.result());
}

void CardListWindow::EdtCardCodeChange()
{
    refilter();
}

void CardListWindow::DataGridTitleClick(int column)
{
    if (!m_info.sortable)
        return;
    QHeaderView *header = DataGrid->horizontalHeader();
    // Each title cycles through ascending, descending and unsorted. Three clicks on column 2 give
    // ascending, then descending, then column -1, which shows the rows in the loaded order. A
    // click on another column starts again at ascending.
    if (m_sortColumn == column && m_sortOrder == Qt::AscendingOrder) {
        m_sortOrder = Qt::DescendingOrder;
    } else if (m_sortColumn == column) {
        m_sortColumn = -1;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_proxy->sort(m_sortColumn, m_sortOrder);
    // The header arrow is hidden while no column sorts.
    header->setSortIndicatorShown(m_sortColumn >= 0);
    if (m_sortColumn >= 0)
        header->setSortIndicator(m_sortColumn, m_sortOrder);
}

// ---- The card lists ----

CardKindListWindow::CardKindListWindow(AppContext &ctx, CardList list, QWidget *parent)
    : CardListWindow(ctx, list, parent)
{
    // Rows are keyed by CardCode, which shownKey, shownRowOf and selectKey use.
    m_model = new RowTableModel<MemberCard>(cardModelColumns(list), [](const MemberCard &m) { return m.CardCode; }, this);
    buildGrid(m_model);
}

bool CardKindListWindow::rowPasses(int row, const QString &typed) const
{
    // The typed text is checked as a prefix against the values this list kind offers for
    // filtering.
    return m_model->isRow(row) && prefixFilterPasses(cardFilterValues(info().list, m_model->row(row)), typed);
}

void CardKindListWindow::loadRows(const std::optional<CardQueryFilter> &query)
{
    // With a query, the rows come from its statement; without one, they are the full list of this
    // kind.
    m_model->setRows(query ? loadCardsWhere(m_ho, cardQueryStatement(*query)) : loadCardList(m_ho, info().list));
}

QString CardKindListWindow::runRecordForm(const QString &mode, int row)
{
    // Gives an empty key when no window is registered under the record class or when it is not a
    // CardRecordWindow.
    const WindowRegistry::Factory factory = context().windows().find(info().recordClass);
    if (!factory)
        return {};
    std::unique_ptr<QWidget> w(factory(context(), this));
    auto *form = qobject_cast<CardRecordWindow *>(w.get());
    if (!form)
        return {};
    // The unique_ptr owns the form, so the form must not delete itself when it closes.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->OpenMode = mode;
    // The form starts on the current row, or on the first row when there is none (-1 becomes 0).
    form->setCards(m_model->rows(), qMax(0, row));
    runModal(form);
    // A new card left unsaved goes with the form.
    form->close();
    // The form worked on the list's rows: what it saved, added and deleted
    // shows in the list at once.
    m_model->setRows(form->cards());
    const int at = form->currentIndex();
    // The key of the card the form ended on, or empty when that index is not a row.
    return m_model->isRow(at) ? m_model->row(at).CardCode : QString();
}

void CardKindListWindow::deleteRow(int row)
{
    const MemberCard card = m_model->row(row);
    const CardList list = info().list;
    Prompter &p = prompter();
    // Local checks come before the question: a stored-value card with a balance or with sub-cards,
    // or a count card with uses left, is refused. deleteCardRecord checks again at the head
    // office.
    if (list == CardList::StoredValue) {
        if (!card.MoneyOrTimes.isZero()) {
            p.information(QStringLiteral("该卡的余额不等于0,不能删除!"), kHint);
            return;
        }
        const auto subCards = screenResult(p, QStringLiteral("删除失败!"), [&] { return hasSubCards(m_ho, card.CardCode); });
        // An empty result from the sub-card lookup stops the delete without a further message.
        if (!subCards)
            return;
        if (*subCards) {
            p.information(QStringLiteral("该卡有副卡,不能删除!"), kHint);
            return;
        }
    }
    if (list == CardList::Count && !card.MoneyOrTimes.isZero()) {
        p.information(QStringLiteral("该卡的消费次数不等于0,不能删除!"), kHint);
        return;
    }
    if (!p.destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    const auto status = screenResult(p, QStringLiteral("删除失败!"), [&] {
        return deleteCardRecord(db(), m_ho, info().form, card.CardCode, logEntry(context()));
    });
    if (!status)
        return;
    // The sub-card and points lists say nothing after a delete; the others
    // report it.
    const bool reports = list != CardList::SubCard && list != CardList::Points;
    // The head office's answer decides the outcome. Deleted and Gone both take the row out of the
    // list; each refusal shows its reason and keeps the row.
    switch (*status) {
    case CardDeleteStatus::Deleted:
        m_model->removeRowAt(row);
        if (reports)
            p.information(QStringLiteral("删除成功!"), kHint);
        break;
    case CardDeleteStatus::Gone:
        // Another workstation deleted it first: it leaves the list too.
        m_model->removeRowAt(row);
        p.information(kCardChangedElsewhere, kHint);
        break;
    case CardDeleteStatus::UsesLeft: p.information(QStringLiteral("该卡的消费次数不等于0,不能删除!"), kHint); break;
    case CardDeleteStatus::BalanceLeft: p.information(QStringLiteral("该卡的余额不等于0,不能删除!"), kHint); break;
    case CardDeleteStatus::HasSubCards: p.information(QStringLiteral("该卡有副卡,不能删除!"), kHint); break;
    }
}

// ---- The on-account clients ----

TFrmHY_Guazhang::TFrmHY_Guazhang(AppContext &ctx, QWidget *parent) : CardListWindow(ctx, CardList::OnAccount, parent)
{
    // Rows are keyed by WldwID.
    m_model = new RowTableModel<OnAccountClientRecord>(clientModelColumns(),
                                                       [](const OnAccountClientRecord &r) { return r.WldwID; }, this);
    buildGrid(m_model);
}

bool TFrmHY_Guazhang::rowPasses(int row, const QString &typed) const
{
    return m_model->isRow(row) && prefixFilterPasses(clientFilterValues(m_model->row(row)), typed);
}

void TFrmHY_Guazhang::loadRows(const std::optional<CardQueryFilter> &query)
{
    m_model->setRows(query ? loadClientsWhere(m_ho, cardQueryStatement(*query)) : loadClientList(m_ho));
}

QString TFrmHY_Guazhang::runRecordForm(const QString &mode, int row)
{
    // Works as the card list's form run, with the on-account client form and its clients.
    const WindowRegistry::Factory factory = context().windows().find(info().recordClass);
    if (!factory)
        return {};
    std::unique_ptr<QWidget> w(factory(context(), this));
    auto *form = qobject_cast<TFrmHY_GuazhangDetail *>(w.get());
    if (!form)
        return {};
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->EditMode = mode;
    form->setClients(m_model->rows(), qMax(0, row));
    runModal(form);
    form->close();
    m_model->setRows(form->clients());
    const int at = form->currentIndex();
    return m_model->isRow(at) ? m_model->row(at).WldwID : QString();
}

void TFrmHY_Guazhang::deleteRow(int row)
{
    const OnAccountClientRecord client = m_model->row(row);
    Prompter &p = prompter();
    const QString owed = QStringLiteral("挂帐金额不等于零,不能删除!");
    // A prepayment stands against the client as an amount owed does.
    if (!client.GuaZhangMoney.isZero() || !client.YFKMoney.isZero()) {
        p.information(owed, kHint);
        return;
    }
    if (!p.destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    const auto status = screenResult(p, QStringLiteral("删除失败!"),
                                     [&] { return deleteOnAccountClient(db(), m_ho, client.WldwID, logEntry(context())); });
    if (!status)
        return;
    // NotZero means the head office found an amount standing on the client after all. Any other
    // answer removes the row and reports success.
    if (*status == ClientDeleteStatus::NotZero) {
        p.information(owed, kHint);
        return;
    }
    m_model->removeRowAt(row);
    p.information(QStringLiteral("删除成功!"), kHint);
}

} // namespace lumba::members

#include "moc_CardListWindow.cpp"
