/*
 * Runs the stock bill search window: a condition box over a sortable grid of matching bill lines.
 * The conditions are dates, free-text fields, three code lookups, a status choice and a bill kind.
 * The three lookup lists are opened when the window is first shown. The find button gathers the
 * box into BillFindConditions, runs findStockBills and fills the model, which the grid sees
 * through a sort proxy. Grid positions are therefore sorted positions, and they are mapped back to
 * the model before a row is read, as for the bill preview that the detail button or a double click
 * opens.
 */
#include "stock/ui/UntCK_BillFind.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/WindowFrame.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

QList<RowColumn<BillFindRow>> billFindColumns()
{
    // There are twelve columns in grid order. Price, quantity and amount pass their values to Cell
    // directly rather than through textOf.
    return {textOf(QStringLiteral("流水单号"), &BillFindRow::BillID),
            textOf(QStringLiteral("原始单号"), &BillFindRow::YsBillID),
            textOf(QStringLiteral("单据类型"), &BillFindRow::BillMemo),
            textOf(QStringLiteral("货品编码"), &BillFindRow::GoodsID),
            textOf(QStringLiteral("货品名称"), &BillFindRow::GoodsName),
            textOf(QStringLiteral("单位"), &BillFindRow::UnitID),
            {QStringLiteral("单价"), [](const BillFindRow &r) -> Cell { return r.Price; }},
            {QStringLiteral("数量"), [](const BillFindRow &r) -> Cell { return r.RealNumber; }},
            {QStringLiteral("金额"), [](const BillFindRow &r) -> Cell { return r.SumMoney; }},
            textOf(QStringLiteral("仓库"), &BillFindRow::WarehouseName),
            textOf(QStringLiteral("制单日期"), &BillFindRow::CreateDate),
            textOf(QStringLiteral("审核人"), &BillFindRow::Auditor)};
}

TypedLookupList<CodeNameRow> *lookupList(TFrmCK_BillFind *form, BillLookup which, const QString &codeCaption,
                                         const QString &nameCaption)
{
    // Each list reads its rows through the form's db when it is opened. The "name" and "code"
    // fields are what the edit returns and matches, and the two columns show the code, then the
    // name.
    return new TypedLookupList<CodeNameRow>(
        [form, which] { return billLookupRows(form->db(), which); },
        {{QStringLiteral("name"), [](const CodeNameRow &r) { return r.name; }},
         {QStringLiteral("code"), [](const CodeNameRow &r) { return r.code; }}},
        {textOf(codeCaption, &CodeNameRow::code), textOf(nameCaption, &CodeNameRow::name)}, form);
}

TCodeEdMlt *lookupEdit(TFrmCK_BillFind *form, QWidget *parent, const QString &name, LookupList *list)
{
    auto *edit = new TCodeEdMlt(parent);
    edit->setObjectName(name);
    edit->setMinimumHeight(32);
    edit->setCodeQuery(list);
    // The edit shows the row's name field, which chosenCode later compares with the list's current
    // row.
    edit->setReturnFieldName(QStringLiteral("name"));
    edit->setPrompter(&form->prompter());
    return edit;
}

// The code of the row the box names: a box counts when its text is not
// empty and its list holds rows. The row chosen in the list, else the row
// whose name or code was typed; a text that names no row is looked for as
// a code as it stands (and finds nothing unless it is one).
QString chosenCode(const TCodeEdMlt *edit, const TypedLookupList<CodeNameRow> *list)
{
    const QString shown = edit->text().trimmed();
    if (shown.isEmpty() || !list->isOpen() || list->isEmpty())
        return {};
    // The list's current row is used only while its name equals the edit's CodeText(); otherwise
    // the typed text is matched against the rows.
    if (list->hasCurrent() && list->current().name == edit->CodeText())
        return list->current().code;
    // Names and codes match without regard to case, and the first matching row wins.
    for (const CodeNameRow &r : list->rows())
        if (r.name.compare(shown, Qt::CaseInsensitive) == 0 || r.code.compare(shown, Qt::CaseInsensitive) == 0)
            return r.code;
    return shown;
}

QLineEdit *plainEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    return e;
}

} // namespace

TFrmCK_BillFind::TFrmCK_BillFind(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_BillFind"));
    setWindowTitle(QStringLiteral("单据查询"));
    resize(1010, 680);
    // The base window's add and delete buttons are hidden, and its save button becomes the bill
    // detail button.
    btnAdd->hide();
    btnDel->hide();
    BtnSave->setText(QStringLiteral("单据明细"));
    pgc->setTabText(0, QStringLiteral("单据查询"));

    auto *layout = new QVBoxLayout(TabSheet1);
    auto *heading = new QLabel(QStringLiteral(">>仓库业务单据查询"), TabSheet1);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);
    auto *box = new QGroupBox(TabSheet1);
    auto *g = new QGridLayout(box);
    // Labels are right-aligned so they sit against their field in the next grid column.
    const auto label = [box, g](const QString &text, int row, int column) {
        auto *l = new QLabel(text, box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, row, column);
    };
    // The lists are created before their edits, which take them as code queries. They stay
    // unopened until firstShow.
    qryGoodsType = lookupList(this, BillLookup::GoodsType, QStringLiteral("类别编码"), QStringLiteral("类别名称"));
    qryProvider = lookupList(this, BillLookup::Provider, QStringLiteral("供应商编码"), QStringLiteral("供应商"));
    qryProducePart = lookupList(this, BillLookup::ProducePart, QStringLiteral("出品部编码"), QStringLiteral("出品部"));

    label(QStringLiteral("开始日期"), 0, 0);
    EdtStartDate = dateBox(box, QStringLiteral("EdtStartDate"));
    g->addWidget(EdtStartDate, 0, 1);
    label(QStringLiteral("结束日期"), 0, 2);
    EdtEndDate = dateBox(box, QStringLiteral("EdtEndDate"));
    g->addWidget(EdtEndDate, 0, 3);
    label(QStringLiteral("货品编码/货品名称"), 0, 4);
    EdtGoods = plainEdit(box, QStringLiteral("EdtGoods"));
    g->addWidget(EdtGoods, 0, 5);

    label(QStringLiteral("货品类别"), 1, 0);
    EdtGoodsType = lookupEdit(this, box, QStringLiteral("EdtGoodsType"), qryGoodsType);
    g->addWidget(EdtGoodsType, 1, 1);
    label(QStringLiteral("供应商"), 1, 2);
    EdtProvider = lookupEdit(this, box, QStringLiteral("EdtProvider"), qryProvider);
    g->addWidget(EdtProvider, 1, 3);
    label(QStringLiteral("出品部"), 1, 4);
    EdtProducePart = lookupEdit(this, box, QStringLiteral("EdtProducePart"), qryProducePart);
    g->addWidget(EdtProducePart, 1, 5);

    label(QStringLiteral("审核人"), 2, 0);
    EdtAuditor = plainEdit(box, QStringLiteral("EdtAuditor"));
    g->addWidget(EdtAuditor, 2, 1);
    label(QStringLiteral("原始单号"), 2, 2);
    EdtYsBillID = plainEdit(box, QStringLiteral("EdtYsBillID"));
    g->addWidget(EdtYsBillID, 2, 3);
    label(QStringLiteral("单流水号"), 2, 4);
    EdtBillID = plainEdit(box, QStringLiteral("EdtBillID"));
    g->addWidget(EdtBillID, 2, 5);

    label(QStringLiteral("单据状态"), 3, 0);
    auto *status = new QWidget(box);
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    // The button group makes the three radios exclusive. "全部" starts checked.
    auto *statusGroup = new QButtonGroup(this);
    const auto radio = [&](const QString &text, const QString &name) {
        auto *r = new QRadioButton(text, status);
        r->setObjectName(name);
        r->setMinimumHeight(32);
        statusGroup->addButton(r);
        statusLayout->addWidget(r);
        return r;
    };
    rbAll = radio(QStringLiteral("全部"), QStringLiteral("rbAll"));
    rbPending = radio(QStringLiteral("待审核"), QStringLiteral("rbPending"));
    rbAudited = radio(QStringLiteral("已审核"), QStringLiteral("rbAudited"));
    rbAll->setChecked(true);
    g->addWidget(status, 3, 1, 1, 2);
    label(QStringLiteral("单据类型"), 3, 3);
    cbxBillType = new QComboBox(box);
    cbxBillType->setObjectName(QStringLiteral("cbxBillType"));
    cbxBillType->setEditable(true);
    cbxBillType->addItems(billKindNames());
    // Index -1 leaves the combo empty, so no kind is set until one is picked. Because the combo is
    // editable, kindName may also be typed free text.
    cbxBillType->setCurrentIndex(-1);
    cbxBillType->setMinimumHeight(32);
    g->addWidget(cbxBillType, 3, 4);
    auto *buttons = new QWidget(box);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    btnFind = makeBarButton(buttons, QStringLiteral("btnFind"), QStringLiteral("查询"));
    btnReset = makeBarButton(buttons, QStringLiteral("btnReset"), QStringLiteral("重置"));
    buttonsLayout->addWidget(btnFind);
    buttonsLayout->addWidget(btnReset);
    g->addWidget(buttons, 3, 5);
    // Labels sit in columns 0, 2 and 4 and fields in columns 1, 3 and 5. Only the field columns
    // take the extra width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    layout->addWidget(box);

    DataGrid = stockReportGrid(TabSheet1, QStringLiteral("DataGrid"));
    m_model = new RowTableModel<BillFindRow>(billFindColumns(), [](const BillFindRow &r) { return r.BillID; }, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // The proxy sorts on the values the model gives under EditRole rather than on the displayed
    // text.
    m_sorted->setSortRole(Qt::EditRole);
    DataGrid->setModel(m_sorted);
    m_sort = new TitleSortCycle(DataGrid, m_sorted);
    layout->addWidget(DataGrid, 1);

    connect(btnFind, &QPushButton::clicked, this, &TFrmCK_BillFind::btnFindClick);
    connect(btnReset, &QPushButton::clicked, this, &TFrmCK_BillFind::btnResetClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_BillFind::BtnSaveClick);
    // A double click on any cell opens the same bill preview as the detail button.
    connect(DataGrid, &QTableView::doubleClicked, this, &TFrmCK_BillFind::BtnSaveClick);
}

void TFrmCK_BillFind::firstShow()
{
    // Both dates start at the context clock's today, so the first search covers a single day.
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    // Each list opens in its own runQuietly call, so a list that fails is logged and the others
    // still open.
    for (LookupList *list : {static_cast<LookupList *>(qryGoodsType), static_cast<LookupList *>(qryProvider),
                             static_cast<LookupList *>(qryProducePart)})
        runQuietly(QStringLiteral("bill search lists"), [list] { list->open(); });
}

BillFindConditions TFrmCK_BillFind::conditions() const
{
    BillFindConditions c;
    // Dates go out as yyyy-MM-dd text, the same format the date boxes display.
    c.startDate = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.endDate = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.goodsText = EdtGoods->text();
    // The lookups give codes, not the names shown. An empty edit, or a list that is unopened or
    // empty, gives an empty code.
    c.goodsTypeID = chosenCode(EdtGoodsType, qryGoodsType);
    c.providerID = chosenCode(EdtProvider, qryProvider);
    c.producePartID = chosenCode(EdtProducePart, qryProducePart);
    c.auditor = EdtAuditor->text();
    c.ysBillID = EdtYsBillID->text();
    c.billID = EdtBillID->text();
    // Pending is tested before audited. With neither checked, the status is All.
    c.status = rbPending->isChecked()   ? BillFindConditions::Status::Pending
               : rbAudited->isChecked() ? BillFindConditions::Status::Audited
                                        : BillFindConditions::Status::All;
    c.kindName = cbxBillType->currentText().trimmed();
    return c;
}

void TFrmCK_BillFind::btnFindClick()
{
    const BillFindConditions c = conditions();
    QList<BillFindRow> found;
    // A failed search empties the grid rather than leaving the previous results under the new
    // conditions.
    if (runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] { found = findStockBills(db(), c); }))
        m_model->setRows(found);
    else
        m_model->setRows({});
    DataGrid->resizeColumnsToContents();
    // The row count is read from the proxy, and row 0 there is the first row in sorted order.
    if (m_sorted->rowCount() > 0)
        selectGridRow(DataGrid, 0);
}

void TFrmCK_BillFind::btnResetClick()
{
    // Both steps are needed to empty the editable combo: index -1 drops the chosen item, and
    // setEditText clears any typed text.
    cbxBillType->setCurrentIndex(-1);
    cbxBillType->setEditText(QString());
    // Both the code text and the shown text of each lookup edit are cleared, so chosenCode finds
    // an empty edit. The dates and the status are left as they are.
    for (TCodeEdMlt *e : {EdtProvider, EdtProducePart, EdtGoodsType}) {
        e->setCodeText(QString());
        e->clear();
    }
    for (QLineEdit *e : {EdtGoods, EdtAuditor, EdtYsBillID, EdtBillID})
        e->clear();
}

QList<BillFindRow> TFrmCK_BillFind::shownRows() const
{
    QList<BillFindRow> out;
    // Rows come out in the grid's sorted order, with each proxy row mapped back to its model row.
    for (int r = 0; r < m_sorted->rowCount(); ++r)
        out << m_model->row(m_sorted->mapToSource(m_sorted->index(r, 0)).row());
    return out;
}

void TFrmCK_BillFind::BtnSaveClick()
{
    // currentSourceRow uses the first shown row when none is current, and gives -1 when the grid
    // is empty.
    const int r = currentSourceRow(DataGrid, m_sorted);
    if (r < 0)
        return;
    const BillFindRow &row = m_model->row(r);
    // The bill's own type sets the report kind, whatever kind the search was limited to.
    previewStockBill(context(), this, row.BillType, row.BillID);
}

} // namespace lumba::stock

#include "moc_UntCK_BillFind.cpp"
