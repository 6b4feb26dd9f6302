/*
 * Runs a two-page list window for one PeopleList. On the first page a type tree selects
 * m_typeCode, whose records the derived class loads, counts, deletes and opens in its record
 * window. On the second page the type names are edited in an EditGridModel, with m_typeNew and
 * m_typeEdited marking by row which type rows btnSaveTypeClick must store. buildPages must run
 * before the window is first shown, because the loading that the show starts uses the tree and
 * models it creates.
 */
#include "members/ui/PeopleListWindow.h"

#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::members {

PeopleListWindow::PeopleListWindow(AppContext &ctx, PeopleList list, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx)), m_list(list)
{
    // The base bar's save button is reused as the edit button, and a separate type-save button,
    // shown only on the second page, is put before the exit button.
    BtnSave->setText(QStringLiteral("编辑"));
    btnSaveType = insertBarButton(Panel1, BtnExit, QStringLiteral("btnSaveType"), QStringLiteral("保存"));
    btnSaveType->hide();
    connect(btnAdd, &QPushButton::clicked, this, &PeopleListWindow::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &PeopleListWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &PeopleListWindow::BtnSaveClick);
    connect(btnSaveType, &QPushButton::clicked, this, &PeopleListWindow::btnSaveTypeClick);
    connect(pgc, &QTabWidget::currentChanged, this, [this] { pgcChange(); });
}

PeopleListWindow::~PeopleListWindow() = default;

void PeopleListWindow::buildPages(const QString &firstCaption, const QString &secondCaption, const QString &typeCaption)
{
    pgc->setTabText(0, firstCaption);
    const frontdesk::TreeAndGrid tg =
        frontdesk::buildTreeAndGrid(TabSheet1, typeCaption, QStringLiteral("tv"), QString(), QStringLiteral("gridRecords"));
    tv = tg.tree;
    gridRecords = tg.grid;
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvChange(); });
    // A double click on a record opens it exactly as the edit button does.
    connect(gridRecords, &QTableView::doubleClicked, this, [this] { BtnSaveClick(); });

    auto *second = new QWidget(pgc);
    pgc->addTab(second, secondCaption);
    auto *lay = new QVBoxLayout(second);
    gridTypes = frontdesk::makeEditGrid(second, QStringLiteral("gridTypes"));
    using T = NamedType;
    m_types = new frontdesk::EditGridModel<T>(
        {{typeCaption, frontdesk::EditGridModel<T>::Kind::Text, [](const T &t) { return QVariant(t.Name); },
          [](T &t, const QVariant &v) { t.Name = v.toString(); }}},
        gridTypes);
    // The index of each edited type row is remembered so that saving stores only those rows and
    // the new ones.
    m_types->onEdited = [this](int row) { m_typeEdited.insert(row); };
    gridTypes->setModel(m_types);
    lay->addWidget(gridTypes);
}

void PeopleListWindow::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void PeopleListWindow::FormShow()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    MakeTypeTree();
    ShowTypeDetail();
}

// The tree of the types with a name, in table order; the first current.
void PeopleListWindow::MakeTypeTree()
{
    QList<NamedType> types;
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { types = loadPeopleTypes(m_ho, m_list); }))
        return;
    m_types->setRows(types);
    // Rows read from the table are all stored ones, so none starts new or edited.
    m_typeNew = QList<bool>(types.size(), false);
    m_typeEdited.clear();
    QList<QPair<QString, QString>> nodes;
    for (const NamedType &t : typeTreeNodes(types))
        nodes << qMakePair(t.Code, t.Name);
    // The code that fillCategoryTree gives first becomes the current type, so ShowTypeDetail loads
    // that type's records next.
    m_typeCode = frontdesk::fillCategoryTree(tv, nodes).first;
}

void PeopleListWindow::ShowTypeDetail()
{
    // Called after every change of type and after each add, edit or delete, so the grid follows
    // the table.
    runQuietly(QStringLiteral("records of a type"), [&] { loadRecords(m_typeCode); });
}

void PeopleListWindow::tvChange()
{
    QTreeWidgetItem *node = tv->currentItem();
    // When the tree has no current node the code is empty.
    m_typeCode = node ? node->data(0, Qt::UserRole).toString() : QString();
    ShowTypeDetail();
}

void PeopleListWindow::pgcChange()
{
    const bool first = pgc->currentIndex() == 0;
    BtnSave->setVisible(first);
    btnSaveType->setVisible(!first);
    // Coming back to the first page rebuilds the tree from the table so that names saved on the
    // second page appear; m_shown keeps this from running before the first show.
    if (first && m_shown) {
        MakeTypeTree();
        ShowTypeDetail();
    }
}

int PeopleListWindow::currentRecord() const
{
    return gridRecords->currentIndex().row();
}

void PeopleListWindow::btnAddClick()
{
    if (pgc->currentIndex() == 0) {
        ShowDetailFrom(QStringLiteral("add"));
        ShowTypeDetail();
        return;
    }
    // On the second page a new type row is appended, marked new so that 保存 stores it as new, and
    // opened for typing its name.
    std::optional<NamedType> type = screenResult(prompter(), QStringLiteral("新增失败!"),
                                                 [&] { return newPeopleType(m_ho, context().clock); });
    if (!type)
        return;
    const int at = m_types->appendRow(*type);
    m_typeNew.append(true);
    gridTypes->setCurrentIndex(m_types->index(at, 0));
    gridTypes->setFocus();
    gridTypes->edit(m_types->index(at, 0));
}

void PeopleListWindow::btnDelClick()
{
    if (pgc->currentIndex() == 0) {
        const int row = currentRecord();
        if (row < 0 || row >= recordCount())
            return;
        if (runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { deleteRecord(row); }))
            ShowTypeDetail();
        return;
    }
    const int at = gridTypes->currentIndex().row();
    if (!m_types->isRow(at))
        return;
    // A row never stored is only removed from the grid; a stored one is first deleted in the
    // table, and it stays when records still use it.
    if (!m_typeNew.value(at)) {
        const auto status = screenResult(prompter(), QStringLiteral("删除失败!"),
                                         [&] { return deleteType(m_ho, m_list, m_types->row(at).Code); });
        if (!status)
            return;
        if (*status == TypeDeleteStatus::InUse) {
            prompter().information(m_list == PeopleList::Clients ? QStringLiteral("该类型下有客户,不能删除!")
                                                                 : QStringLiteral("该类型下有名片,不能删除!"));
            return;
        }
    }
    m_types->removeRowAt(at);
    m_typeNew.removeAt(at);
    // Indices after the removed row shift down by one: with edited rows {1, 3, 5} and row 3
    // removed, the set becomes {1, 4}.
    QSet<int> moved;
    for (int r : m_typeEdited)
        if (r != at)
            moved.insert(r > at ? r - 1 : r);
    m_typeEdited = moved;
}

void PeopleListWindow::BtnSaveClick()
{
    if (recordCount() > 0 && currentRecord() >= 0) {
        ShowDetailFrom(QStringLiteral("mod"));
        ShowTypeDetail();
    }
}

void PeopleListWindow::btnSaveTypeClick()
{
    // Moving the current cell commits a name still being typed.
    const QModelIndex at = gridTypes->currentIndex();
    gridTypes->setCurrentIndex(QModelIndex());
    gridTypes->setCurrentIndex(at);
    // Stops at the first failure; that row and the later ones stay marked, so the next 保存 tries
    // them again, while stored rows lose their marks.
    for (int r = 0; r < m_types->rowCount(); ++r) {
        if (!m_typeNew.value(r) && !m_typeEdited.contains(r))
            continue;
        if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
                // m_typeNew tells saveType whether the row is new; the session's hotel id goes
                // with every row stored.
                saveType(m_ho, m_list, m_types->row(r), m_typeNew.value(r), context().session.hotelId());
            }))
            return;
        m_typeNew[r] = false;
        m_typeEdited.remove(r);
    }
}

} // namespace lumba::members

#include "moc_PeopleListWindow.cpp"
