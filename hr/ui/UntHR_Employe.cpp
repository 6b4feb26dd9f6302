/*
 * Shows the employee list in the HR right-hand pane and opens the editor on it. The first
 * showEvent loads the operator's company node. A tree change reloads by the chosen node, and 查找
 * lists the query panel's filter instead. OpenEmployeeList adds the on-the-job condition unless
 * 含非在职 is ticked, while openQuery uses the query's filter as it is. The editor works directly on
 * m_model, so rows it saves appear in the grid, and the footer is recomputed on every reset,
 * insert or data change.
 */
#include "hr/ui/UntHR_Employe.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/CorpTree.h"
#include "hr/EmployeeRecords.h"
#include "hr/ui/UntHR_EmployeDetail.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

enum EmployeeColumn {
    ColEmployeSN, ColEmployeName, ColSex, ColJiGuan, ColEmployeTypeName, ColCardCode, ColWorkDate, ColPhone, ColIsOnline,
    ColZhiWei, ColKulturLevel, ColShiftCardCode, ColShiftCardMoney, ColIsFrock, ColDepositaMoney, ColMemo
};

QList<RowTableModel<Employee>::Column> employeeColumns()
{
    using E = const Employee &;
    return {{QStringLiteral("工号"), [](E e) -> Cell { return e.EmployeSN; }},
            {QStringLiteral("姓名"), [](E e) -> Cell { return e.EmployeName; }},
            {QStringLiteral("性别"), [](E e) -> Cell { return e.Sex; }},
            {QStringLiteral("籍贯"), [](E e) -> Cell { return e.JiGuan; }},
            {QStringLiteral("员工类别"), [](E e) -> Cell { return e.EmployeTypeName; }},
            {QStringLiteral("身份证号"), [](E e) -> Cell { return e.CardCode; }},
            {QStringLiteral("上岗日期"), [](E e) -> Cell { return e.WorkDate; }},
            {QStringLiteral("联系电话"), [](E e) -> Cell { return e.Phone; }},
            {QStringLiteral("在职"), [](E e) -> Cell { return yesNoText(e.isOnline); }},
            {QStringLiteral("职位"), [](E e) -> Cell { return e.ZhiWei; }},
            {QStringLiteral("文化程度"), [](E e) -> Cell { return e.KulturLevel; }},
            {QStringLiteral("卡号"), [](E e) -> Cell { return e.ShiftCardCode; }},
            {QStringLiteral("卡中余额"), [](E e) -> Cell { return e.ShiftCardMoney; }},
            {QStringLiteral("发工衣"), [](E e) -> Cell { return yesNoText(e.isFrock); }},
            {QStringLiteral("工衣押金"), [](E e) -> Cell { return e.DepositaMoney; }},
            {QStringLiteral("备注"), [](E e) -> Cell { return e.Memo; }}};
}

} // namespace

TFrmHR_Employe::TFrmHR_Employe(AppContext &ctx, QWidget *parent) : TFrmPub_UntHRrightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_Employe"));
    setWindowTitle(QStringLiteral("员工档案"));
    pgc->setTabText(0, QStringLiteral("员工档案"));
    // Employees leave through a dismissal; no window deletes them.
    btnDel->hide();

    auto *layout = new QVBoxLayout(listArea);
    layout->setContentsMargins(0, 0, 0, 0);
    EdtOnLine = new QCheckBox(QStringLiteral("含非在职"), listArea);
    EdtOnLine->setObjectName(QStringLiteral("EdtOnLine"));
    layout->addWidget(EdtOnLine);
    // Rows are keyed by EmployeSN.
    m_model = new RowTableModel<Employee>(employeeColumns(), [](const Employee &e) { return e.EmployeSN; }, this);
    grid = new QTableView(listArea);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(30);
    layout->addWidget(grid, 1);
    lblFooter = new QLabel(listArea);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    layout->addWidget(lblFooter);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHR_Employe::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_Employe::BtnSaveClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmHR_Employe::btnFindClick);
    connect(btnPrintGrid, &QPushButton::clicked, this, &TFrmHR_Employe::btnPrintGridClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmHR_Employe::btnExportClick);
    // A double-click opens the row in the editor, the same as the modify button, and does nothing
    // on an empty list.
    connect(grid, &QTableView::doubleClicked, this, &TFrmHR_Employe::BtnSaveClick);
    // The footer follows the model's signals, so the count and the deposit total stay right after
    // each load and after the editor appends or replaces a row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrmHR_Employe::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFrmHR_Employe::updateFooter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TFrmHR_Employe::updateFooter);
}

QStringList TFrmHR_Employe::reportTitle()
{
    // Two title lines, the second left empty.
    return {QStringLiteral("员工基本信息表"), QString()};
}

void TFrmHR_Employe::showEvent(QShowEvent *e)
{
    TFrmPub_UntHRrightMain::showEvent(e);
    // Only the first show loads, so hiding and reshowing the pane keeps the current list and
    // selection.
    if (m_opened)
        return;
    m_opened = true;
    OpenEmployeeList(nodeFilter(companyNodeKey(context().session.hotelId())));
}

void TFrmHR_Employe::setRows(const SqlFilter &filter)
{
    // Emptying the model first means a list call that throws leaves an empty grid rather than the
    // previous node's rows.
    m_model->setRows({});
    m_model->setRows(EmployeeRecords(db()).list(filter));
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

void TFrmHR_Employe::OpenEmployeeList(const SqlFilter &condition)
{
    SqlFilter filter = condition;
    // On-the-job employees have isOnline = 'y'. The clause is ANDed onto whatever node condition
    // the caller built.
    if (!EdtOnLine->isChecked())
        filter.andAlso(QStringLiteral("isOnline = 'y'"));
    runQuietly(QStringLiteral("employee list"), [&] { setRows(filter); });
}

void TFrmHR_Employe::openQuery(const HrListQuery &query)
{
    // The query's filter is used as it is: the 含非在职 box does not narrow it, and no runQuietly
    // wraps the load.
    setRows(query.filter);
}

void TFrmHR_Employe::tvChange(QTreeWidgetItem *)
{
    // Reloads by the node now current in the tree, with the on-the-job rule applied.
    OpenEmployeeList(nodeFilter(NodeCode));
}

void TFrmHR_Employe::updateFooter()
{
    Money deposits;
    // The total covers every loaded row, not only the selected one, and is shown with two
    // decimals.
    for (const Employee &e : m_model->rows())
        deposits += e.DepositaMoney;
    lblFooter->setText(QStringLiteral("人数: %1        合计: 工衣押金 %2").arg(m_model->rowCount()).arg(deposits.toString(2)));
}

void TFrmHR_Employe::ShowEmpDetailFrom(const QString &mode)
{
    // With no current index the editor starts on row 0. In "add" mode it opens on a new record
    // whatever the row.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    TFrmHR_EmployeDetail editor(context(), *m_model, row, this);
    editor.EditMode = mode;
    editor.ShowModal();
    // The editor may have moved to another row or appended one; that row is selected in the grid
    // if it is still in range.
    if (m_model->isRow(editor.currentRow()))
        grid->selectRow(editor.currentRow());
}

void TFrmHR_Employe::btnAddClick()
{
    ShowEmpDetailFrom(QStringLiteral("add"));
}

void TFrmHR_Employe::BtnSaveClick()
{
    // Modify on an empty list does nothing.
    if (m_model->rowCount() == 0)
        return;
    ShowEmpDetailFrom(QStringLiteral("mod"));
}

void TFrmHR_Employe::btnFindClick()
{
    // The query panel opens on its employee page, and its choice replaces the list through
    // openQuery.
    OpenQueryForm(QueryPage::Employe, [this](const HrListQuery &q) { openQuery(q); });
}

void TFrmHR_Employe::btnPrintGridClick()
{
    PrintGrid(*m_model, reportTitle());
}

void TFrmHR_Employe::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba::hr

#include "moc_UntHR_Employe.cpp"
