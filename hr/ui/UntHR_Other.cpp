/*
 * Edits the HR base data on one tabbed screen: companies, departments, and four code lists
 * (employee type, leave type, dismissal type and position). The shared add, delete and save
 * buttons act on the current tab. The company page only saves, the department page works on a tree
 * of companies and departments, and each list page pairs a RowTableModel grid with a name editor.
 * CurHotelID and CurDepartmentSN follow the trees' selections and decide what is shown and where a
 * new department goes. Data loads the first time the window is shown, and calls to HrBaseData go
 * through screenResult, runScreenAction or runQuietly.
 */
#include "hr/ui/UntHR_Other.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/CorpTreeWidget.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// A maxLength of zero or less leaves the line edit's default length limit.
QLineEdit *editor(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #1f4e99"));
    return l;
}

// A page with a tree on the left and its editors on the right.
QFormLayout *treeAndEditors(QWidget *page, QTreeWidget *tree)
{
    // The tree keeps a minimum width of 260, and the editor side gets stretch factor 1, so it
    // takes the remaining width.
    auto *row = new QHBoxLayout(page);
    tree->setMinimumWidth(260);
    row->addWidget(tree);
    auto *right = new QWidget(page);
    row->addWidget(right, 1);
    auto *form = new QFormLayout(right);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

} // namespace

TFrmHR_Other::TFrmHR_Other(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_Other"));
    setWindowTitle(QStringLiteral("人事基础资料"));
    // btnAdd is hidden, and a separate 新增 button, btnAddData, does the adding for every tab.
    btnAdd->hide();
    btnAddData = insertBarButton(Panel1, "btnAddData", QStringLiteral("新增"), btnDel);

    // Tabs go in the order company, department, then the four lists in m_lists order; the button
    // handlers choose their page by this tab index.
    buildCorpPage(TabSheet1);
    pgc->setTabText(PageCorp, QStringLiteral("公司结构"));
    auto *departments = new QWidget(pgc);
    departments->setObjectName(QStringLiteral("tsDepartment"));
    pgc->addTab(departments, QStringLiteral("部门结构"));
    buildDepartmentPage(departments);
    buildListPage(CodeList::EmployeType, QStringLiteral("员工类别"), QStringLiteral("员工类别"), QStringLiteral("员工类别"));
    buildListPage(CodeList::LeaveType, QStringLiteral("请假类型"), QStringLiteral("请假类别"), QStringLiteral("请假类型"));
    buildListPage(CodeList::DismissalType, QStringLiteral("离职类型"), QStringLiteral("离职类型"), QStringLiteral("离职类型"));
    buildListPage(CodeList::Position, QStringLiteral("职位类型"), QStringLiteral("职位类型"), QStringLiteral("职位类型"));

    connect(btnAddData, &QPushButton::clicked, this, &TFrmHR_Other::btnAddDataClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmHR_Other::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_Other::BtnSaveClick);
    connect(pgc, &QTabWidget::currentChanged, this, &TFrmHR_Other::pgcChange);
    connect(CropTv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *i) { CropTvChange(i); });
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *i) { TvChange(i); });
}

QWidget *TFrmHR_Other::buildCorpPage(QWidget *page)
{
    CropTv = new QTreeWidget(page);
    CropTv->setObjectName(QStringLiteral("CropTv"));
    styleCorpTree(CropTv);
    QFormLayout *form = treeAndEditors(page, CropTv);
    // The company name allows 64 characters and the mnemonic code 6; the company code is shown but
    // cannot be edited.
    EdtHotelName = editor(page, "EdtHotelName", 64);
    EdtHotelHpCode = editor(page, "EdtHotelHpCode", 6);
    EdtHotelID = editor(page, "EdtHotelID");
    EdtHotelID->setEnabled(false);
    form->addRow(QStringLiteral("公司名称"), EdtHotelName);
    form->addRow(QStringLiteral("公司助记码"), EdtHotelHpCode);
    form->addRow(QString(), note(page, QStringLiteral("公司助记码就是分店系统的分店代号")));
    form->addRow(QString(), note(page, QStringLiteral("最多6个字符")));
    form->addRow(QStringLiteral("公司编码"), EdtHotelID);
    return page;
}

QWidget *TFrmHR_Other::buildDepartmentPage(QWidget *page)
{
    Tv = new QTreeWidget(page);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    QFormLayout *form = treeAndEditors(page, Tv);
    EdtDepartmentName = editor(page, "EdtDepartmentName", 64);
    EdtBmHlpCode = editor(page, "EdtBmHlpCode", 32);
    // The department code is filled from the record or from nextDepartmentCode, never typed in.
    EdtDepartmentSN = editor(page, "EdtDepartmentSN");
    EdtDepartmentSN->setEnabled(false);
    form->addRow(QStringLiteral("名称"), EdtDepartmentName);
    form->addRow(QStringLiteral("部门助记码"), EdtBmHlpCode);
    form->addRow(QStringLiteral("部门编码"), EdtDepartmentSN);
    form->addRow(QString(), note(page, QStringLiteral("部门编码由系统自动生成;部门助记码由用户输入,不能重复。"
                                                      "选中公司时新增一级部门,选中部门时新增它的下级部门。")));
    return page;
}

void TFrmHR_Other::buildListPage(CodeList list, const QString &title, const QString &column, const QString &caption)
{
    auto *page = new QWidget(pgc);
    pgc->addTab(page, title);
    ListPage lp;
    lp.list = list;
    QList<RowTableModel<CodeItem>::Column> columns = {{column, [](const CodeItem &c) -> Cell { return c.name; }}};
    // Only the leave-type list gets the 是否休假 column and, below, its checkbox; every other page
    // leaves isXiu null.
    if (list == CodeList::LeaveType)
        columns.append({QStringLiteral("是否休假"),
                        [](const CodeItem &c) -> Cell { return yesNoText(c.isXiu); }});
    lp.model = new RowTableModel<CodeItem>(columns, [](const CodeItem &c) { return c.id; }, this);
    auto *layout = new QVBoxLayout(page);
    lp.grid = new QTableView(page);
    lp.grid->setModel(lp.model);
    lp.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    lp.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    lp.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lp.grid->horizontalHeader()->setStretchLastSection(true);
    lp.grid->verticalHeader()->setDefaultSectionSize(30);
    layout->addWidget(lp.grid, 1);
    auto *form = new QFormLayout;
    lp.name = editor(page, "EdtItemName", 64);
    form->addRow(caption, lp.name);
    if (list == CodeList::LeaveType) {
        lp.isXiu = new QCheckBox(QStringLiteral("是否休假"), page);
        form->addRow(QString(), lp.isXiu);
    }
    layout->addLayout(form);
    // The slot captures the index instead of a reference, because appending to a QList can move
    // its elements and leave a reference pointing at nothing.
    const int index = int(m_lists.size());
    m_lists.append(lp);
    connect(lp.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index] { showListRow(m_lists[index]); });
}

HrBaseData TFrmHR_Other::data()
{
    return HrBaseData(db(), context().clock);
}

void TFrmHR_Other::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // m_shown makes the trees and lists load only on the first show, not on every later show.
    if (m_shown)
        return;
    m_shown = true;
    // Only the company tree is built here; the department tree is built by pgcChange whenever its
    // tab becomes current.
    BuildTree(CropTv, true);
    for (ListPage &p : m_lists)
        reloadList(p);
    // Sets the button states for the tab that is current on first show.
    pgcChange(pgc->currentIndex());
    showCompany();
    showDepartment();
}

void TFrmHR_Other::BuildTree(QTreeWidget *tree, bool companiesOnly)
{
    // Blocking signals keeps the rebuild from firing currentItemChanged, which would otherwise
    // reset CurHotelID or CurDepartmentSN.
    const QSignalBlocker block(tree);
    fillCorpTree(tree, context(), !companiesOnly);
}

void TFrmHR_Other::pgcChange(int index)
{
    // The company page has no add or delete, so both buttons are disabled there.
    const bool corp = index == PageCorp;
    btnAddData->setEnabled(!corp);
    btnDel->setEnabled(!corp);
    // Rebuilding on every visit makes companies saved on the first tab show up in the department
    // tree.
    if (index == PageDepartment)
        BuildTree(Tv, false);
}

void TFrmHR_Other::CropTvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    CurHotelID = parseNodeKey(nodeKeyOf(item)).code;
    showCompany();
}

void TFrmHR_Other::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const NodeKey key = parseNodeKey(nodeKeyOf(item));
    // With a company chosen, CurDepartmentSN is cleared, so the next add asks nextDepartmentCode
    // with an empty department code.
    if (key.isCompany) {
        CurHotelID = key.code;
        CurDepartmentSN.clear();
        return; // the editors keep the last department
    }
    CurDepartmentSN = key.code;
    // Choosing a stored department drops any pending new one, which was never written.
    m_newDepartment = false;
    showDepartment();
    // CurHotelID follows the chosen department's company, so a department added under it belongs
    // to that company.
    if (m_department)
        CurHotelID = m_department->HotelID;
}

void TFrmHR_Other::showCompany()
{
    std::optional<Company> c;
    // With no company chosen, c stays empty and all three editors are cleared.
    if (!CurHotelID.isEmpty())
        runQuietly(QStringLiteral("HR company"), [&] { c = data().company(CurHotelID); });
    EdtHotelName->setText(c ? c->HotelName : QString());
    EdtHotelHpCode->setText(c ? c->HotelHpCode : QString());
    EdtHotelID->setText(c ? c->HotelID : QString());
}

void TFrmHR_Other::showDepartment()
{
    // Resetting first means an empty code or a failed load leaves the editors blank and gives
    // saveDepartment nothing to save.
    m_department.reset();
    if (!CurDepartmentSN.isEmpty())
        runQuietly(QStringLiteral("HR department"), [&] { m_department = data().department(CurDepartmentSN); });
    EdtDepartmentName->setText(m_department ? m_department->DepartmentName : QString());
    EdtBmHlpCode->setText(m_department ? m_department->BmHlpCode : QString());
    EdtDepartmentSN->setText(m_department ? m_department->DepartmentSN : QString());
}

void TFrmHR_Other::reloadList(ListPage &page, const QString &select)
{
    runQuietly(QStringLiteral("HR code list"), [&] { page.model->setRows(data().items(page.list)); });
    // A reload replaces the rows, which drops any appended unsaved row, so the pending flag is
    // cleared with it.
    page.pendingNew = false;
    // If select is empty or not found, rowOfId gives -1 and the first row is selected instead; for
    // example, saving id "12" reselects that row.
    const int row = page.model->rowOfId(select);
    if (page.model->rowCount() > 0)
        page.grid->selectRow(row >= 0 ? row : 0);
    showListRow(page);
}

void TFrmHR_Other::showListRow(ListPage &page)
{
    const QModelIndex current = page.grid->currentIndex();
    // An invalid index or one beyond the rows counts as no selection, which clears the name and
    // the checkbox.
    const bool has = current.isValid() && page.model->isRow(current.row());
    page.name->setText(has ? page.model->row(current.row()).name : QString());
    if (page.isXiu)
        page.isXiu->setChecked(has && page.model->row(current.row()).isXiu);
}

void TFrmHR_Other::btnAddDataClick()
{
    const int index = pgc->currentIndex();
    if (index == PageCorp)
        return;
    if (index == PageDepartment)
        addDepartment();
    else
        addItem(listPage(index));
}

void TFrmHR_Other::BtnSaveClick()
{
    const int index = pgc->currentIndex();
    if (index == PageCorp)
        saveCompany();
    else if (index == PageDepartment)
        saveDepartment();
    else
        saveItem(listPage(index));
}

void TFrmHR_Other::btnDelClick()
{
    const int index = pgc->currentIndex();
    if (index == PageCorp)
        return;
    if (index == PageDepartment)
        deleteDepartment();
    else
        deleteItem(listPage(index));
}

void TFrmHR_Other::saveCompany()
{
    // The company is saved under CurHotelID with the name and code exactly as typed.
    const Company c{CurHotelID, EdtHotelName->text(), EdtHotelHpCode->text()};
    const auto r = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return data().saveCompany(c); });
    if (!r)
        return;
    if (*r == HrBaseData::SaveResult::NoName) {
        prompter().information(QStringLiteral("请输入公司名称!"));
        return;
    }
    if (*r != HrBaseData::SaveResult::Saved) {
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    BuildTree(CropTv, true);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmHR_Other::addDepartment()
{
    // Only one unsaved department may be pending at a time.
    if (m_newDepartment) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    QString code;
    // nextDepartmentCode gets the chosen department, or empty for a company, and reports whether a
    // new code is possible.
    const auto r = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return data().nextDepartmentCode(CurDepartmentSN, &code); });
    if (!r)
        return;
    if (*r == HrBaseData::CodeResult::TooDeep) {
        prompter().information(QStringLiteral("部门最多三级,不能再增加下级部门!"));
        return;
    }
    if (*r == HrBaseData::CodeResult::Full) {
        prompter().information(QStringLiteral("下级部门已满999个,不能再增加!"));
        return;
    }
    // A new department belongs to the company chosen in the tree (or to
    // the company of the department chosen).
    const QString hotel = CurHotelID.isEmpty() ? context().session.hotelId() : CurHotelID;
    // The new department exists only in m_department until it is saved; its name and mnemonic code
    // start empty.
    m_department = Department{code, QString(), QString(), hotel};
    m_newDepartment = true;
    CurDepartmentSN = code;
    EdtDepartmentSN->setText(code);
    EdtDepartmentName->clear();
    EdtBmHlpCode->clear();
    EdtBmHlpCode->setFocus();
}

void TFrmHR_Other::saveDepartment()
{
    if (!m_department)
        return;
    // Works on a copy, so m_department and the pending flag change only after the save call
    // returns.
    Department d = *m_department;
    d.DepartmentName = EdtDepartmentName->text();
    d.BmHlpCode = EdtBmHlpCode->text();
    const auto r = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return data().saveDepartment(d); });
    if (!r)
        return;
    if (*r == HrBaseData::SaveResult::NoName) {
        prompter().information(QStringLiteral("请输入部门名称!"));
        return;
    }
    m_newDepartment = false;
    m_department = d;
    BuildTree(Tv, false);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmHR_Other::deleteDepartment()
{
    // A pending new department is discarded in memory without any database call.
    if (m_newDepartment) {
        m_newDepartment = false;
        CurDepartmentSN.clear();
        showDepartment();
        return;
    }
    const auto r = screenResult(prompter(), QStringLiteral("删除失败!"), [&] { return data().deleteDepartment(CurDepartmentSN); });
    if (!r)
        return;
    if (*r == HrBaseData::DeleteResult::NoDepartment) {
        prompter().information(QStringLiteral("请选定一个部门!"));
        return;
    }
    if (*r == HrBaseData::DeleteResult::HasEmployees) {
        prompter().information(QStringLiteral("该部门下有员工,不能删除,请先删除完该部门下的员工!"));
        return;
    }
    // After a delete, the editors are cleared and the tree is rebuilt without the department.
    CurDepartmentSN.clear();
    showDepartment();
    BuildTree(Tv, false);
}

void TFrmHR_Other::addItem(ListPage &page)
{
    // Each list allows only one unsaved row at a time.
    if (page.pendingNew) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    // The new row's id comes from newItemCode for the session's hotel.
    const auto id = screenResult(prompter(), QStringLiteral("操作失败!"),
                                 [&] { return data().newItemCode(context().session.hotelId()); });
    if (!id)
        return;
    // The row is added to the model only; it reaches the database on save, and a reload drops it.
    const int row = page.model->appendRow(CodeItem{*id, QString(), false});
    page.pendingNew = true;
    page.grid->selectRow(row);
    showListRow(page);
    page.name->setFocus();
}

void TFrmHR_Other::saveItem(ListPage &page)
{
    const QModelIndex current = page.grid->currentIndex();
    if (!current.isValid() || !page.model->isRow(current.row()))
        return;
    // The id comes from the selected row, and isXiu is false on pages with no checkbox.
    const CodeItem item{page.model->row(current.row()).id, page.name->text(), page.isXiu && page.isXiu->isChecked()};
    const auto r = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return data().saveItem(page.list, item); });
    if (!r)
        return;
    if (*r == HrBaseData::SaveResult::NoName) {
        prompter().information(HrBaseData::noNameText(page.list));
        return;
    }
    // Reloads and reselects the saved row by its id.
    reloadList(page, item.id);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmHR_Other::deleteItem(ListPage &page)
{
    const QModelIndex current = page.grid->currentIndex();
    // An empty grid or no current row refuses the delete with a message.
    if (page.model->rowCount() == 0 || !current.isValid()) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (!prompter().question(QStringLiteral("要删除该记录吗?")))
        return;
    const QString id = page.model->row(current.row()).id;
    // Called without a select id, the reload selects the first remaining row.
    if (runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { data().deleteItem(page.list, id); }))
        reloadList(page);
}

} // namespace lumba::hr

#include "moc_UntHR_Other.cpp"
