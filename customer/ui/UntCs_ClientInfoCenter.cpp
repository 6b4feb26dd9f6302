/*
 * Shows one customer analysis screen with seven tabbed pages. Four card pages share one cached
 * list of MemberCard rows, while the on-account, non-member and business-card pages each cache
 * their own register. FormShow reads the three non-card registers and the card types once. Card
 * pages are read again on every tab turn (with no conditions) or from the query box. The
 * quick-search edit filters each cached list into its model, and showFooters recomputes the
 * per-page totals. Non-member cells are edited in place: each first edit snapshots the row in
 * m_beforeEdit and records the field in m_changed. saveNonMemberRow writes those fields to the
 * head office when the row is left, the page turns, the search is applied again or the screen
 * hides, and it restores the snapshot when the write does not happen. Page index, grid array
 * position and footer slot all equal int(CentrePage).
 */
#include "customer/ui/UntCs_ClientInfoCenter.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "core/ui/WindowFrame.h"
#include "customer/ui/AnalysisOpening.h"
#include "members/HeadOfficeDb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

using members::CallingCard;
using members::MemberCard;
using members::NonMemberClient;
using members::OnAccountClientRecord;

// This is the one message shown for every failed read on this screen.
const QString kLoadFailed = QStringLiteral("读取资料失败!");

using CardColumn = RowColumn<MemberCard>;
using CardField = QString MemberCard::*;
using CardMoney = Money MemberCard::*;

// A pointer to a data member lets one helper build a column for any text field of MemberCard.
// Money fields need the second helper because their member type differs.
CardColumn centreCardText(const QString &caption, CardField f)
{
    return {caption, [f](const MemberCard &r) -> Cell { return r.*f; }};
}

CardColumn centreCardMoney(const QString &caption, CardMoney f)
{
    return {caption, [f](const MemberCard &r) -> Cell { return r.*f; }};
}

// The columns of each card page.
QList<CardColumn> centreIdCardColumns()
{
    using M = MemberCard;
    return {centreCardText(QStringLiteral("卡面编号"), &M::CardFaceID),   centreCardText(QStringLiteral("卡芯编号"), &M::CardCode),
            centreCardText(QStringLiteral("客户名"), &M::ClientName),     centreCardText(QStringLiteral("性别"), &M::Sex),
            centreCardText(QStringLiteral("客户生日"), &M::Birthday),     centreCardMoney(QStringLiteral("折扣率"), &M::AgioRate),
            centreCardMoney(QStringLiteral("卡中金额"), &M::MoneyOrTimes), centreCardMoney(QStringLiteral("当前积分"), &M::NowJiFen),
            centreCardText(QStringLiteral("联系电话"), &M::Phone),        centreCardText(QStringLiteral("发卡日期"), &M::CreateDate),
            centreCardMoney(QStringLiteral("累计充值"), &M::CzSumMoney),  centreCardText(QStringLiteral("最近消费"), &M::PrvRealDate),
            centreCardText(QStringLiteral("有效日期"), &M::EndDate),      centreCardText(QStringLiteral("会籍顾问"), &M::AdviserName),
            centreCardText(QStringLiteral("卡类型"), &M::CardTypeName)};
}

QList<CardColumn> centreJiFenColumns()
{
    using M = MemberCard;
    return {centreCardText(QStringLiteral("卡面编号"), &M::CardFaceID),  centreCardText(QStringLiteral("客户名"), &M::ClientName),
            centreCardText(QStringLiteral("客户生日"), &M::Birthday),    centreCardText(QStringLiteral("性别"), &M::Sex),
            centreCardText(QStringLiteral("电话"), &M::Phone),           centreCardMoney(QStringLiteral("折扣率"), &M::AgioRate),
            centreCardMoney(QStringLiteral("累计消费"), &M::CzSumMoney), centreCardMoney(QStringLiteral("当前积分"), &M::NowJiFen),
            centreCardText(QStringLiteral("发卡日期"), &M::CreateDate),  centreCardText(QStringLiteral("销售员"), &M::SalerName),
            centreCardText(QStringLiteral("会籍顾问"), &M::AdviserName), centreCardText(QStringLiteral("有效日期"), &M::EndDate),
            centreCardText(QStringLiteral("最近消费"), &M::PrvRealDate), centreCardText(QStringLiteral("卡类型"), &M::CardTypeName)};
}

QList<CardColumn> centreJiCiColumns()
{
    using M = MemberCard;
    return {centreCardText(QStringLiteral("卡面编号"), &M::CardFaceID),  centreCardText(QStringLiteral("客户名"), &M::ClientName),
            centreCardText(QStringLiteral("性别"), &M::Sex),             centreCardText(QStringLiteral("出生日期"), &M::Birthday),
            centreCardText(QStringLiteral("联系电话"), &M::Phone),       centreCardMoney(QStringLiteral("余次数"), &M::MoneyOrTimes),
            centreCardMoney(QStringLiteral("当前积分"), &M::NowJiFen),   centreCardMoney(QStringLiteral("累计充值"), &M::CzSumMoney),
            centreCardMoney(QStringLiteral("累计次数"), &M::CzSumTimes), centreCardText(QStringLiteral("启蒙教练"), &M::AdviserName),
            centreCardText(QStringLiteral("销售员"), &M::SalerName),     centreCardText(QStringLiteral("启用日期"), &M::StartDate),
            centreCardText(QStringLiteral("有效日期"), &M::EndDate),     centreCardText(QStringLiteral("发卡日期"), &M::CreateDate),
            centreCardText(QStringLiteral("最近消费"), &M::PrvRealDate), centreCardText(QStringLiteral("卡类型"), &M::CardTypeName)};
}

QList<CardColumn> centreTimeCardColumns()
{
    using M = MemberCard;
    return {centreCardText(QStringLiteral("卡面编号"), &M::CardFaceID),    centreCardText(QStringLiteral("客户名"), &M::ClientName),
            centreCardText(QStringLiteral("性别"), &M::Sex),               centreCardText(QStringLiteral("出生日期"), &M::Birthday),
            centreCardText(QStringLiteral("联系电话"), &M::Phone),         centreCardMoney(QStringLiteral("当前积分"), &M::NowJiFen),
            centreCardMoney(QStringLiteral("累计充值"), &M::CzSumMoney),   centreCardMoney(QStringLiteral("1天次数"), &M::CzSumTimes),
            centreCardMoney(QStringLiteral("累计次数"), &M::MoneyOrTimes), centreCardText(QStringLiteral("销售员"), &M::SalerName),
            centreCardText(QStringLiteral("启蒙教练"), &M::AdviserName),   centreCardText(QStringLiteral("启用日期"), &M::StartDate),
            centreCardText(QStringLiteral("有效日期"), &M::EndDate),       centreCardText(QStringLiteral("发卡日期"), &M::CreateDate),
            centreCardText(QStringLiteral("最近消费"), &M::PrvRealDate),   centreCardText(QStringLiteral("卡类型"), &M::CardTypeName)};
}

QList<RowColumn<OnAccountClientRecord>> centreClientColumns()
{
    using R = OnAccountClientRecord;
    return {{QStringLiteral("挂帐卡号"), [](const R &r) -> Cell { return r.WldwID; }},
            {QStringLiteral("单位名称(姓名)"), [](const R &r) -> Cell { return r.UnitName; }},
            {QStringLiteral("个人生日"), [](const R &r) -> Cell { return r.Birthday; }},
            {QStringLiteral("联系电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("联系人"), [](const R &r) -> Cell { return r.Linkman; }},
            {QStringLiteral("挂帐上限"), [](const R &r) -> Cell { return r.LimitMoney; }},
            {QStringLiteral("挂帐金额"), [](const R &r) -> Cell { return r.GuaZhangMoney; }},
            {QStringLiteral("当前积分"), [](const R &r) -> Cell { return r.NowJiFen; }},
            {QStringLiteral("折扣率"), [](const R &r) -> Cell { return r.AgioRate; }},
            {QStringLiteral("累计消费"), [](const R &r) -> Cell { return r.CzSumMoney; }},
            {QStringLiteral("签约日期"), [](const R &r) -> Cell { return r.CreateDate; }}};
}

// The non-member columns, each editable: the edit records the changed
// column of the row under its key.
using NonMemberField = QString NonMemberClient::*;
// Built once and kept. Each caption is paired with the field pointer, and the cell setter records
// that same pointer in m_changed so the save knows which fields to write.
const QList<QPair<QString, NonMemberField>> &centreNonMemberFields()
{
    using C = NonMemberClient;
    static const QList<QPair<QString, NonMemberField>> fields{
        {QStringLiteral("姓名"), &C::ClientName},   {QStringLiteral("性别"), &C::Sex},
        {QStringLiteral("生日"), &C::Birthday},     {QStringLiteral("客服类型"), &C::ClientServiceType},
        {QStringLiteral("手机号码"), &C::Mobile},   {QStringLiteral("办公电话"), &C::Phone},
        {QStringLiteral("邮件地址"), &C::Email},    {QStringLiteral("地址"), &C::Address},
        {QStringLiteral("邮编"), &C::PostCode}};
    return fields;
}

QList<RowColumn<CallingCard>> centreCallingCardColumns()
{
    using R = CallingCard;
    return {{QStringLiteral("姓名"), [](const R &r) -> Cell { return r.Name; }},
            {QStringLiteral("性别"), [](const R &r) -> Cell { return r.Sex; }},
            {QStringLiteral("公司名称"), [](const R &r) -> Cell { return r.CorpName; }},
            {QStringLiteral("手机"), [](const R &r) -> Cell { return r.Mobile; }},
            {QStringLiteral("办公电话"), [](const R &r) -> Cell { return r.Phone; }},
            {QStringLiteral("传真"), [](const R &r) -> Cell { return r.Fax; }},
            {QStringLiteral("邮件地址"), [](const R &r) -> Cell { return r.Email; }},
            {QStringLiteral("地址"), [](const R &r) -> Cell { return r.Address; }},
            {QStringLiteral("邮编"), [](const R &r) -> Cell { return r.Postcode; }}};
}

template <typename Row>
QList<Row> quickKept(const QList<Row> &rows, const QString &text)
{
    // Empty search text keeps every row. Otherwise only the rows whose indexes quickSearch returns
    // are kept, in the order it returns them.
    if (text.isEmpty())
        return rows;
    QList<Row> out;
    for (int i : quickSearch(rows, text))
        out.append(rows.at(i));
    return out;
}

template <typename Row>
Money centreSum(const QList<Row> &rows, Money Row::*column)
{
    // The sum starts from a default Money, so an empty list gives that default and the footer
    // shows it with two decimals.
    Money sum;
    for (const Row &r : rows)
        sum += r.*column;
    return sum;
}

// The card models' place among the card pages.
int cardSlot(CentrePage page)
{
    switch (page) {
    case CentrePage::IdCard: return 0;
    case CentrePage::JiFenCard: return 1;
    case CentrePage::JiCiCard: return 2;
    case CentrePage::ShiDuanCard: return 3;
    default: return -1;
    }
}

} // namespace

TFrmCs_ClientInfoCenter::TFrmCs_ClientInfoCenter(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ClientInfoCenter"));
    setWindowTitle(QStringLiteral("客户综合分析"));
    // Enter stays where it is on this screen.
    setEnterMovesFocus(false);
    // The inherited bar buttons are reused here: "add" opens the detail window, "delete" prints,
    // and "save" exports.
    btnAdd->setText(QStringLiteral("明细"));
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));
    btnFind = insertBarButton(Panel1, btnDel, QStringLiteral("btnFind"), QStringLiteral("查询"));
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    bar->addWidget(new QLabel(QStringLiteral("查询"), Panel1));
    EdtCardCode = new QLineEdit(Panel1);
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtCardCode->setFixedWidth(160);
    EdtCardCode->setMinimumHeight(32);
    bar->addWidget(EdtCardCode);

    // The four card models hold the same kind of row and differ only in their columns; each row is
    // keyed by CardCode, which btnAddClick reads back through IdRole.
    m_cardModels[0] = new RowTableModel<MemberCard>(centreIdCardColumns(), [](const MemberCard &r) { return r.CardCode; }, this);
    m_cardModels[1] = new RowTableModel<MemberCard>(centreJiFenColumns(), [](const MemberCard &r) { return r.CardCode; }, this);
    m_cardModels[2] = new RowTableModel<MemberCard>(centreJiCiColumns(), [](const MemberCard &r) { return r.CardCode; }, this);
    m_cardModels[3] = new RowTableModel<MemberCard>(centreTimeCardColumns(), [](const MemberCard &r) { return r.CardCode; }, this);
    m_clients = new RowTableModel<OnAccountClientRecord>(centreClientColumns(), [](const OnAccountClientRecord &r) { return r.WldwID; },
                                                         this);
    QList<RowColumn<NonMemberClient>> nonMemberColumns;
    for (const auto &f : centreNonMemberFields()) {
        const NonMemberField field = f.second;
        nonMemberColumns.append(
            {f.first, [field](const NonMemberClient &r) -> Cell { return r.*field; },
             [this, field](NonMemberClient &r, const QVariant &v, int) {
                 // Setting a cell to the text it already holds changes nothing, so no snapshot or
                 // change is recorded for it.
                 const QString text = v.toString();
                 if (text == r.*field)
                     return true;
                 // Only the first edit of a row snapshots it, so the snapshot is the row as read,
                 // not as it stood after earlier edits.
                 if (!m_beforeEdit.contains(r.ClientServiceID))
                     m_beforeEdit.insert(r.ClientServiceID, r);
                 r.*field = text;
                 // The changed fields are kept per client with no duplicates. For example, editing
                 // Mobile, then Phone, then Mobile again leaves [Mobile, Phone].
                 QList<NonMemberField> &changed = m_changed[r.ClientServiceID];
                 if (!changed.contains(field))
                     changed.append(field);
                 return true;
             }});
    }
    m_nonMembers = new RowTableModel<NonMemberClient>(nonMemberColumns, [](const NonMemberClient &r) { return r.ClientServiceID; }, this);
    // An edited row is kept in the list as read too, so that another quick
    // search shows the edit.
    m_nonMembers->onEdited = [this](int row) {
        const NonMemberClient &edited = m_nonMembers->row(row);
        // The cached list is what quickKept filters from, so without this copy the next search
        // would bring back the text as first read.
        for (NonMemberClient &c : m_nonMemberRows)
            if (c.ClientServiceID == edited.ClientServiceID)
                c = edited;
    };
    m_callingCards = new RowTableModel<CallingCard>(centreCallingCardColumns(), [](const CallingCard &r) { return r.CardCode; }, this);

    QTableView **grids[] = {&DbIdCardGrid, &DbJiFenCardGrid, &DbGuaZhangCardGrid, &DbJiCiCardGrid,
                            &DbCsClientGrid, &DbCallCardGrid, &DbTimeCardGrid};
    const char *gridNames[] = {"DbIdCardGrid", "DbJiFenCardGrid", "DbGuaZhangCardGrid", "DbJiCiCardGrid",
                               "DbCsClientGrid", "DbCallCardGrid", "DbTimeCardGrid"};
    // The first page reuses the existing TabSheet1 and its tab and only renames it; every other
    // page gets a new sheet and tab.
    for (const CentrePageInfo &p : centrePages()) {
        const int i = int(p.page);
        QWidget *sheet = i == 0 ? TabSheet1 : new QWidget(pgc);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        if (i == 0)
            pgc->setTabText(0, p.caption);
        else
            pgc->addTab(sheet, p.caption);
        auto *lay = new QVBoxLayout(sheet);
        lay->setSpacing(0);
        // The query box is built on the first sheet only so that it has a parent; it is moved
        // above the tab widget once the loop is done.
        if (i == 0)
            buildQueryBox(sheet);
        QTableView *g = makeRowGrid(sheet, QLatin1String(gridNames[i]), 30);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        *grids[i] = g;
        lay->addWidget(g, 1);
        const int slot = cardSlot(p.page);
        // Card pages share the four card models by slot, and the three other pages each get their
        // own model.
        g->setModel(slot >= 0 ? static_cast<QAbstractItemModel *>(m_cardModels[slot])
                    : p.page == CentrePage::GuaZhang ? static_cast<QAbstractItemModel *>(m_clients)
                    : p.page == CentrePage::NorClient ? static_cast<QAbstractItemModel *>(m_nonMembers)
                                                      : static_cast<QAbstractItemModel *>(m_callingCards));
        // The non-member and business-card pages get no footer, and showFooters never writes to
        // those two slots.
        if (p.page != CentrePage::NorClient && p.page != CentrePage::CallCard) {
            m_footers[i] = new GridFooter(g, sheet, QLatin1String(gridNames[i]) + QStringLiteral("Footer"));
            lay->addWidget(m_footers[i]);
        }
        connect(g, &QTableView::doubleClicked, this, &TFrmCs_ClientInfoCenter::btnAddClick);
    }
    // Column 1 of the ID-card grid holds the card's code; it stays in the model but is hidden from
    // view.
    DbIdCardGrid->setColumnHidden(1, true);
    // The query box stands above the grids of every page.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Inserting the box into the outer layout reparents it out of TabSheet1, so it stays visible
    // whichever page is current.
    outer->insertWidget(outer->indexOf(pgc), GFindBox);

    // The non-member list is edited in place; its row is written when the
    // cursor leaves it.
    DbCsClientGrid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    // A row is written only when the cursor moves to another row; moving between the columns of
    // the same row saves nothing.
    connect(DbCsClientGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                if (before.isValid() && now.row() != before.row())
                    saveNonMemberRow(before.row());
            });
    // The find shortcut works only while the non-member grid has focus, because it is a widget
    // shortcut.
    auto *find = new QShortcut(QKeySequence::Find, DbCsClientGrid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容:"), QLineEdit::Normal, {}, &ok);
        if (ok && !text.isEmpty() && !findNonMember(text))
            prompter().information(QStringLiteral("没有找到“%1”!").arg(text));
    });

    connect(pgc, &QTabWidget::currentChanged, this, [this] {
        // Tab changes before FormShow has run load nothing, since there is no data or card-type
        // list yet.
        if (m_loaded)
            pgcChange();
    });
    // textChanged fires on every change, typed or set from code, so the filter runs again on each
    // keystroke.
    connect(EdtCardCode, &QLineEdit::textChanged, this, &TFrmCs_ClientInfoCenter::EdtCardCodeChange);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ClientInfoCenter::btnAddClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_ClientInfoCenter::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ClientInfoCenter::BtnSaveClick);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmCs_ClientInfoCenter::btnQueryClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_ClientInfoCenter::btnCloseClick);
    resize(1000, 640);
}

TFrmCs_ClientInfoCenter::~TFrmCs_ClientInfoCenter() = default;

void TFrmCs_ClientInfoCenter::buildQueryBox(QWidget *page)
{
    GFindBox = new QGroupBox(QStringLiteral("查询条件"), page);
    GFindBox->setObjectName(QStringLiteral("GFindBox"));
    auto *g = new QGridLayout(GFindBox);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // These local helpers create the query box's widgets with the shared height and object names.
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(GFindBox);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(32);
        return e;
    };
    const auto date = [this](const char *name) {
        // Every date edit starts at today's date, as given by the context clock rather than by the
        // system.
        auto *d = new QDateEdit(context().clock.today(), GFindBox);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
        return d;
    };
    const auto radios = [this](QButtonGroup *&group, const char *name, const QStringList &captions) {
        group = new QButtonGroup(GFindBox);
        group->setObjectName(QLatin1String(name));
        auto *w = new QWidget(GFindBox);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < captions.size(); ++i) {
            auto *r = new QRadioButton(captions.at(i), w);
            r->setMinimumHeight(32);
            // Each radio's id is its caption's position, and queryOfBox relies on this; the first
            // radio, meaning "all", starts checked.
            group->addButton(r, i);
            row->addWidget(r);
        }
        group->button(0)->setChecked(true);
        return w;
    };
    const auto dates = [this, &date](QCheckBox *&check, QDateEdit *&from, QDateEdit *&to, const QString &caption,
                                     const char *checkName, const char *fromName, const char *toName) {
        auto *w = new QWidget(GFindBox);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        // One checkbox governs both ends of its date range; unticked, neither end is passed to the
        // query.
        check = new QCheckBox(caption, w);
        check->setObjectName(QLatin1String(checkName));
        check->setMinimumHeight(32);
        from = date(fromName);
        to = date(toName);
        row->addWidget(check);
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("至"), w));
        row->addWidget(to);
        row->addStretch(1);
        return w;
    };
    EdtCardFaceID = edit("EdtCardFaceID");
    EdtClientName = edit("EdtClientName");
    EdtAdviserName = edit("EdtAdviserName");
    EdtSaleName = edit("EdtSaleName");
    EdtPhone = edit("EdtPhone");
    EdtCardType = new QComboBox(GFindBox);
    EdtCardType->setObjectName(QStringLiteral("EdtCardType"));
    EdtCardType->setMinimumHeight(32);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("卡面编号"), GFindBox), r, 0);
    g->addWidget(EdtCardFaceID, r, 1);
    g->addWidget(new QLabel(QStringLiteral("客户姓名"), GFindBox), r, 2);
    g->addWidget(EdtClientName, r, 3);
    g->addWidget(new QLabel(QStringLiteral("联系电话"), GFindBox), r, 4);
    g->addWidget(EdtPhone, r, 5);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("启蒙教练/会籍顾问"), GFindBox), r, 0);
    g->addWidget(EdtAdviserName, r, 1);
    g->addWidget(new QLabel(QStringLiteral("销售员"), GFindBox), r, 2);
    g->addWidget(EdtSaleName, r, 3);
    g->addWidget(new QLabel(QStringLiteral("卡类型"), GFindBox), r, 4);
    g->addWidget(EdtCardType, r, 5);
    ++r;
    g->addWidget(dates(chkFk, EdtFkStartDate, EdtFkEndDate, QStringLiteral("发卡日期"), "chkFk", "EdtFkStartDate", "EdtFkEndDate"),
                 r, 0, 1, 3);
    g->addWidget(dates(chkQ, EdtQStartDate, EdtQEndDate, QStringLiteral("启用日期"), "chkQ", "EdtQStartDate", "EdtQEndDate"), r,
                 3, 1, 3);
    ++r;
    g->addWidget(dates(chkE, EdtEStartDate, EdtEEndDate, QStringLiteral("有效日期"), "chkE", "EdtEStartDate", "EdtEEndDate"), r,
                 0, 1, 3);
    auto *sex = new QWidget(GFindBox);
    auto *sexRow = new QHBoxLayout(sex);
    sexRow->setContentsMargins(0, 0, 0, 0);
    sexRow->addWidget(new QLabel(QStringLiteral("性别"), sex));
    sexRow->addWidget(radios(EdtSex, "EdtSex", {QStringLiteral("All"), QStringLiteral("男"), QStringLiteral("女")}));
    sexRow->addStretch(1);
    g->addWidget(sex, r, 3, 1, 3);
    ++r;
    auto *choices = new QWidget(GFindBox);
    auto *row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("卡状态"), choices));
    row->addWidget(radios(EdtKaStatus, "EdtKaStatus",
                          {QStringLiteral("全部"), QStringLiteral("禁用"), QStringLiteral("使用"), QStringLiteral("挂失"),
                           QStringLiteral("待发卡")}));
    row->addStretch(1);
    btnQuery = new QPushButton(QStringLiteral("确定"), choices);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnClose = new QPushButton(QStringLiteral("关闭"), choices);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnQuery, btnClose}) {
        b->setMinimumSize(80, 32);
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    g->addWidget(choices, r, 0, 1, 6);
    // The box stays hidden until btnFind shows it on a card page.
    GFindBox->hide();
}

ClientCentre TFrmCs_ClientInfoCenter::centre() const
{
    // A new ClientCentre is made over the head office database on each call.
    return ClientCentre(members::headOfficeOf(context().PubDM));
}

void TFrmCs_ClientInfoCenter::FormShow()
{
    // If the read fails, the lists keep what they held before, which is empty on the first show,
    // and the models are filled from that.
    runScreenAction(prompter(), kLoadFailed, [&] {
        const ClientCentre c = centre();
        m_clientRows = c.onAccountClients();
        m_nonMemberRows = c.nonMembers();
        m_callingCardRows = c.callingCards();
        m_cardTypes = c.cardTypes();
    });
    m_clients->setRows(m_clientRows);
    m_nonMembers->setRows(m_nonMemberRows);
    m_callingCards->setRows(m_callingCardRows);
    EdtCardType->clear();
    // The empty first item stands for every card type; its data is invalid, so queryOfBox passes
    // an empty type id.
    EdtCardType->addItem(QString());
    for (const members::CardType &t : m_cardTypes)
        EdtCardType->addItem(t.CardTypeName, t.CardTypeID);
    // The flag is set before pgcChange so that later tab turns load too; this first call loads the
    // current card page.
    m_loaded = true;
    pgcChange();
    GFindBox->hide();
}

CentrePage TFrmCs_ClientInfoCenter::currentPage() const
{
    // With no current tab, currentIndex() is -1, and the clamp turns that into the first page.
    return CentrePage(qBound(0, pgc->currentIndex(), int(centrePages().size()) - 1));
}

QTableView *TFrmCs_ClientInfoCenter::grid(CentrePage page) const
{
    QTableView *const grids[] = {DbIdCardGrid, DbJiFenCardGrid, DbGuaZhangCardGrid, DbJiCiCardGrid,
                                 DbCsClientGrid, DbCallCardGrid, DbTimeCardGrid};
    // This array is in the same order as the constructor's, so it is indexed by int(CentrePage).
    return grids[int(page)];
}

GridFooter *TFrmCs_ClientInfoCenter::footer(CentrePage page) const
{
    return m_footers[int(page)];
}

RowModelBase *TFrmCs_ClientInfoCenter::model(CentrePage page) const
{
    return static_cast<RowModelBase *>(grid(page)->model());
}

void TFrmCs_ClientInfoCenter::pgcChange()
{
    // A row left by turning the page is written as leaving it would.
    if (DbCsClientGrid->currentIndex().isValid())
        saveNonMemberRow(DbCsClientGrid->currentIndex().row());
    // Turning to a card page reads it again with an empty query, so any filter from the query box
    // is dropped.
    if (isCardPage(currentPage()))
        loadCards({});
}

void TFrmCs_ClientInfoCenter::loadCards(const CentreCardQuery &query)
{
    const CentrePage page = currentPage();
    const QString kind = centrePage(page).cardKind;
    QList<MemberCard> rows;
    const bool read = runScreenAction(prompter(), kLoadFailed, [&] { rows = centre().queryCards(kind, query); });
    // A failed read leaves the page empty until the next turn or query.
    m_cardRows = read ? rows : QList<MemberCard>();
    m_cardModels[cardSlot(page)]->setRows(m_cardRows);
    if (m_cardModels[cardSlot(page)]->rowCount() > 0)
        grid(page)->selectRow(0);
    showFooters();
}

void TFrmCs_ClientInfoCenter::EdtCardCodeChange()
{
    applyQuickSearch();
}

void TFrmCs_ClientInfoCenter::applyQuickSearch()
{
    const QString text = EdtCardCode->text();
    const int slot = cardSlot(currentPage());
    if (slot >= 0)
        m_cardModels[slot]->setRows(quickKept(m_cardRows, text));
    m_clients->setRows(quickKept(m_clientRows, text));
    // saveNonMemberRow finds the row by its index in the model, so the pending edit is written
    // before setRows replaces what that index holds.
    if (DbCsClientGrid->currentIndex().isValid())
        saveNonMemberRow(DbCsClientGrid->currentIndex().row());
    m_nonMembers->setRows(quickKept(m_nonMemberRows, text));
    m_callingCards->setRows(quickKept(m_callingCardRows, text));
    showFooters();
}

void TFrmCs_ClientInfoCenter::showFooters()
{
    // Each footer's texts line up with the columns of its grid. For example, in the on-account
    // footer, position 4 holds the count, positions 5 to 7 hold the limit, on-account and points
    // sums, position 8 (the discount rate) stays blank, and position 9 holds the total spent.
    const auto count = [](qsizetype n) { return QString::number(n); };
    const auto &id = m_cardModels[0]->rows();
    m_footers[int(CentrePage::IdCard)]->setTexts({QStringLiteral("小计"), {}, count(id.size()), {}, {}, {},
                                                  centreSum(id, &MemberCard::MoneyOrTimes).toString(2),
                                                  centreSum(id, &MemberCard::NowJiFen).toString(2)});
    const auto &jf = m_cardModels[1]->rows();
    m_footers[int(CentrePage::JiFenCard)]->setTexts({{}, {}, QStringLiteral("小计:"), count(jf.size()), {}, {},
                                                     centreSum(jf, &MemberCard::CzSumMoney).toString(2),
                                                     centreSum(jf, &MemberCard::NowJiFen).toString(2)});
    const auto &gz = m_clients->rows();
    m_footers[int(CentrePage::GuaZhang)]->setTexts(
        {{}, {}, {}, QStringLiteral("小计:"), count(gz.size()), centreSum(gz, &OnAccountClientRecord::LimitMoney).toString(2),
         centreSum(gz, &OnAccountClientRecord::GuaZhangMoney).toString(2), centreSum(gz, &OnAccountClientRecord::NowJiFen).toString(2), {},
         centreSum(gz, &OnAccountClientRecord::CzSumMoney).toString(2)});
    const auto &jc = m_cardModels[2]->rows();
    m_footers[int(CentrePage::JiCiCard)]->setTexts({{}, {}, QStringLiteral("小计:"), count(jc.size()), {},
                                                    centreSum(jc, &MemberCard::MoneyOrTimes).toString(2),
                                                    centreSum(jc, &MemberCard::NowJiFen).toString(2),
                                                    centreSum(jc, &MemberCard::CzSumMoney).toString(2),
                                                    centreSum(jc, &MemberCard::CzSumTimes).toString(2)});
    const auto &sd = m_cardModels[3]->rows();
    m_footers[int(CentrePage::ShiDuanCard)]->setTexts({{}, {}, QStringLiteral("小计:"), count(sd.size()), {},
                                                       centreSum(sd, &MemberCard::NowJiFen).toString(2),
                                                       centreSum(sd, &MemberCard::CzSumMoney).toString(2), {},
                                                       centreSum(sd, &MemberCard::MoneyOrTimes).toString(2)});
}

void TFrmCs_ClientInfoCenter::btnAddClick()
{
    const CentrePage page = currentPage();
    QTableView *g = grid(page);
    RowModelBase *m = model(page);
    if (m->rowCount() == 0)
        return;
    // With no current cell, the first row is used. The key is read through IdRole, which returns
    // the row key each model was built with.
    const int row = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    const QString key = m->index(row, 0).data(RowModelBase::IdRole).toString();
    openAnalysisWindow(context(), this, prompter(), centrePage(page).analysisWindow, key);
}

void TFrmCs_ClientInfoCenter::btnFindClick()
{
    if (isCardPage(currentPage()))
        GFindBox->show();
}

CentreCardQuery TFrmCs_ClientInfoCenter::queryOfBox() const
{
    CentreCardQuery q;
    q.faceOrCode = EdtCardFaceID->text();
    q.clientName = EdtClientName->text();
    q.adviser = EdtAdviserName->text();
    q.seller = EdtSaleName->text();
    q.phone = EdtPhone->text();
    // Radio id 1 means male and 2 means female; "All" (id 0) leaves the sex empty, so it does not
    // filter.
    q.sex = EdtSex->checkedId() == 1 ? QStringLiteral("男") : EdtSex->checkedId() == 2 ? QStringLiteral("女") : QString();
    const auto ticked = [](QCheckBox *c, QDateEdit *d) { return c->isChecked() ? std::optional<QDate>(d->date()) : std::nullopt; };
    q.issuedFrom = ticked(chkFk, EdtFkStartDate);
    q.issuedTo = ticked(chkFk, EdtFkEndDate);
    q.startFrom = ticked(chkQ, EdtQStartDate);
    q.startTo = ticked(chkQ, EdtQEndDate);
    q.endFrom = ticked(chkE, EdtEStartDate);
    q.endTo = ticked(chkE, EdtEEndDate);
    q.cardTypeId = EdtCardType->currentData().toString();
    // The ids follow the captions in order: all, disabled, in use, lost, waiting to be issued.
    switch (EdtKaStatus->checkedId()) {
    case 1: q.status = CentreCardQuery::Status::Disabled; break;
    case 2: q.status = CentreCardQuery::Status::InUse; break;
    case 3: q.status = CentreCardQuery::Status::Lost; break;
    case 4: q.status = CentreCardQuery::Status::NotIssued; break;
    default: q.status = CentreCardQuery::Status::All; break;
    }
    return q;
}

void TFrmCs_ClientInfoCenter::btnQueryClick()
{
    if (!isCardPage(currentPage()))
        return;
    loadCards(queryOfBox());
    GFindBox->hide();
}

void TFrmCs_ClientInfoCenter::btnCloseClick()
{
    GFindBox->hide();
}

QString TFrmCs_ClientInfoCenter::btnDelClick()
{
    const CentrePage page = currentPage();
    // Prints whatever the current page's model shows, with the page's own print title, and returns
    // what previewGrid returns.
    return previewGrid(context(), this, *model(page), {centrePage(page).printTitle, QString()});
}

void TFrmCs_ClientInfoCenter::BtnSaveClick()
{
    ExportGridToFile(model(currentPage()));
}

bool TFrmCs_ClientInfoCenter::findNonMember(const QString &text)
{
    const int rows = m_nonMembers->rowCount();
    // The search starts after the current row, so repeating it moves on to the next match. With 4
    // rows and row 3 current, it tries rows 0, 1, 2 and then 3.
    const int from = DbCsClientGrid->currentIndex().isValid() ? DbCsClientGrid->currentIndex().row() + 1 : 0;
    for (int k = 0; k < rows; ++k) {
        const int row = (from + k) % rows;
        for (int c = 0; c < m_nonMembers->columnCount(); ++c) {
            if (m_nonMembers->index(row, c).data().toString().contains(text, Qt::CaseInsensitive)) {
                // Moving the current index fires currentRowChanged, so a pending edit in the row
                // being left is written first.
                DbCsClientGrid->setCurrentIndex(m_nonMembers->index(row, c));
                return true;
            }
        }
    }
    return false;
}

void TFrmCs_ClientInfoCenter::saveNonMemberRow(int row)
{
    // The method returns early for a row that does not exist or that has no recorded change.
    if (!m_nonMembers->isRow(row))
        return;
    const NonMemberClient client = m_nonMembers->row(row);
    const auto it = m_changed.find(client.ClientServiceID);
    if (it == m_changed.end())
        return;
    const QList<NonMemberField> changed = it.value();
    // The change list is removed before the write, so a failed write is not tried again; instead
    // the row is put back as it was read.
    m_changed.erase(it);
    bool stored = false;
    // The write is skipped when the head office cannot be opened. A false result from a write that
    // did not throw is taken to mean the client is gone, and only that case gets the message.
    if (context().PubDM.openHeadOffice(&prompter())
        && runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { stored = centre().saveNonMemberCells(client, changed); })
        && !stored)
        prompter().information(QStringLiteral("该客户已被删除,修改没有保存!"));
    // An edit that was not stored does not stay on screen as if it were.
    if (!stored)
        showNonMemberAsRead(client.ClientServiceID);
    // The snapshot is dropped whatever the outcome, so the next edit of this client takes a new
    // one.
    m_beforeEdit.remove(client.ClientServiceID);
}

void TFrmCs_ClientInfoCenter::showNonMemberAsRead(const QString &clientServiceId)
{
    // Without a snapshot there is nothing to restore, and the rows are left as they are.
    const auto before = m_beforeEdit.constFind(clientServiceId);
    if (before == m_beforeEdit.cend())
        return;
    for (NonMemberClient &c : m_nonMemberRows)
        if (c.ClientServiceID == clientServiceId)
            c = *before;
    // The snapshot is put back in both the cached list and the model, so neither the screen nor a
    // later search shows the edit that was not stored.
    for (int r = 0; r < m_nonMembers->rowCount(); ++r)
        if (m_nonMembers->row(r).ClientServiceID == clientServiceId)
            m_nonMembers->setRow(r, *before);
}

void TFrmCs_ClientInfoCenter::hideEvent(QHideEvent *e)
{
    // An edit still in the row is written when the screen goes.
    if (DbCsClientGrid->currentIndex().isValid())
        saveNonMemberRow(DbCsClientGrid->currentIndex().row());
    TFrmPub_UntRightMain::hideEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_ClientInfoCenter.cpp"
