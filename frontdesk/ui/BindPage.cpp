/*
 * Edits the items bound to one owner code in a grid: rows of the page's kind are read for the
 * code, and the quantity and operation are edited in place. Added rows come from the item picker,
 * and pending rows are saved at once. After a save the rows are either read again or the one row
 * the store refused is dropped. The page's rows list holds the data, and the model is refilled
 * from it on every refresh(). Two loose helpers fit form pages into a tab widget and put
 * navigation buttons on a bar.
 */
#include "frontdesk/ui/BindPage.h"
#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// Chooses the operation of a bind row from the operations the page offers.
class BindOperationDelegate : public QStyledItemDelegate
{
public:
    // The delegate holds a reference to the page's operation list, so a later setOperations
    // changes what new editors offer. That list must outlive the delegate.
    BindOperationDelegate(const QStringList &operations, QObject *parent)
        : QStyledItemDelegate(parent), m_operations(operations)
    {
    }
    // Each choice shows the operation's caption and carries its code as item data, so the model
    // always receives the code.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        for (const QString &op : m_operations)
            box->addItem(bindOperationCaption(op), op);
        return box;
    }
    // The cell's edit value is the raw BindOpFlag, matched case-insensitively (MatchFixedString).
    // A flag not on offer leaves the box with no selection.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole), Qt::UserRole, Qt::MatchFixedString));
    }
    // With no choice made, nothing is written. A chosen code is still checked against the offered
    // operations by the column's setter.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentData(), Qt::EditRole);
    }

private:
    const QStringList &m_operations;
};

} // namespace

BindPage::BindPage(AppContext &ctx, QTableView *grid, QString ownerKind, QString switchRefusal, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_grid(grid), m_kind(std::move(ownerKind)), m_switchRefusal(std::move(switchRefusal))
{
    using R = ItemBindRow;
    // An edit goes into the page's rows too, marked as changed.
    const auto keep = [this](R &r, int at) {
        r.changed = true;
        if (at >= 0 && at < rows.size())
            rows[at] = r;
        return true;
    };
    // Quantity is edited as a double and stored through Money::fromDouble, so a typed 1.5 becomes
    // Money 1.5.
    RowTableModel<R>::Column number{QStringLiteral("数量"), [](const R &r) -> Cell { return r.BindNumber; },
                                    [keep](R &r, const QVariant &v, int at) {
                                        r.BindNumber = Money::fromDouble(v.toDouble());
                                        return keep(r, at);
                                    },
                                    [](const R &r) { return QVariant(r.BindNumber.toDouble()); }};
    // A code the page does not offer is refused (returns false), and the row keeps its old
    // operation.
    RowTableModel<R>::Column operation{QStringLiteral("操作"), [](const R &r) -> Cell { return bindOperationCaption(r.BindOpFlag); },
                                       [this, keep](R &r, const QVariant &v, int at) {
                                           if (!m_operations.contains(v.toString()))
                                               return false;
                                           r.BindOpFlag = v.toString();
                                           return keep(r, at);
                                       },
                                       [](const R &r) { return QVariant(r.BindOpFlag); }};
    // The column order here must match ColOperation and ColItemName: operation is the sixth column
    // and item name the second.
    m_model = new RowTableModel<R>({{QStringLiteral("项目编码"), [](const R &r) -> Cell { return r.BindItemID; }},
                                    {QStringLiteral("项目名称"), [](const R &r) -> Cell { return r.BindItemName; }},
                                    {QStringLiteral("项目类型"), [](const R &r) -> Cell { return bindKindCaption(r.BindItemTypeFlag); }},
                                    {QStringLiteral("单位"), [](const R &r) -> Cell { return r.UnitID; }},
                                    number, operation},
                                   {}, this);
    grid->setModel(m_model);
    grid->setItemDelegateForColumn(ColOperation, new BindOperationDelegate(m_operations, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(30);
    fitColumns(grid, ColItemName);
}

void BindPage::connectButtons(QPushButton *add, QPushButton *save, QPushButton *del)
{
    connect(add, &QPushButton::clicked, this, &BindPage::btnAddCleftClick);
    connect(save, &QPushButton::clicked, this, &BindPage::btnSaveCleftClick);
    connect(del, &QPushButton::clicked, this, &BindPage::btnDelCleftClick);
}

// Rows are cleared first, so a failed read leaves an empty grid rather than the previous owner's
// rows.
void BindPage::load(const QString &ownerCode)
{
    rows.clear();
    runScreenAction(m_ctx.prompter, QStringLiteral("读取资料失败!"), [&] { rows = loadBindRows(m_ctx.db(), ownerCode, m_kind); });
    refresh();
}

void BindPage::refresh()
{
    m_model->setRows(rows);
}

void BindPage::setOperations(const QStringList &ops)
{
    m_operations = ops;
}

// Only the refused row is removed. The others keep their unsaved state.
void BindPage::dropRefused(int index)
{
    if (index >= 0 && index < rows.size())
        rows.removeAt(index);
    refresh();
    m_ctx.prompter.information(QStringLiteral("已经绑定了本项目!"));
}

// An owner code must be typed and the bind switch must not be "n". If the picker returns no item
// ID or no kind, nothing is added. The new row stays unsaved until Save and is selected.
void BindPage::btnAddCleftClick()
{
    const Owner o = owner();
    if (o.code.trimmed().isEmpty()) {
        m_ctx.prompter.information(QStringLiteral("请先输入项目编码!"));
        return;
    }
    if (o.bindSwitch == QLatin1String("n")) {
        m_ctx.prompter.information(m_switchRefusal);
        return;
    }
    const ItemChoice pick = pickItem(QStringLiteral("ItemBindItem"));
    if (pick.ItemID.isEmpty() || pick.ItemKind.isEmpty())
        return;
    rows.append(newBindRow(o.code.trimmed(), m_kind, pick.ItemID, pick.ItemName, pick.ItemKind, pick.UnitID, o.hotelId));
    refresh();
    m_grid->selectRow(int(rows.size()) - 1);
}

// postBindRows returns the index of the row the store refused, or -1. In that case (-1) the rows
// are read again from the store under the code, so they carry their stored keys. If the action
// fails, the page is left as it was.
void BindPage::btnSaveCleftClick()
{
    if (!hasPendingBindRows(rows))
        return;
    const QString code = owner().code.trimmed();
    int refused = -1;
    if (!runScreenAction(m_ctx.prompter, QStringLiteral("保存失败!"), [&] { refused = postBindRows(m_ctx.db(), rows, code); }))
        return;
    if (refused >= 0)
        dropRefused(refused);
    else
        load(code);
}

// A row with RowID 0 was never stored and is only dropped from the list. A stored row leaves the
// list only after its delete succeeds.
void BindPage::btnDelCleftClick()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= rows.size())
        return;
    const int key = rows.at(row).RowID;
    if (key != 0
        && !runScreenAction(m_ctx.prompter, QStringLiteral("删除失败!"), [&] { deleteBindRow(m_ctx.db(), key); }))
        return;
    rows.removeAt(row);
    refresh();
}

// The first page fills the tab widget's existing first tab through a margin-free layout and
// renames that tab. Every later page is appended as a new tab.
void adoptPages(QTabWidget *pgc, QWidget *firstPage, const QList<QPair<QWidget *, QString>> &pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        // A form's page comes without margins of its own.
        if (QLayout *lay = pages.at(i).first->layout())
            lay->setContentsMargins(9, 9, 9, 9);
        if (i == 0) {
            auto *lay = new QVBoxLayout(firstPage);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(pages.at(i).first);
            pgc->setTabText(0, pages.at(i).second);
        } else {
            pgc->addTab(pages.at(i).first, pages.at(i).second);
        }
    }
}

// The bar's layout is cast to QHBoxLayout. The three buttons are inserted at positions 0 to 2, so
// they come before whatever the bar held, in the order add, previous, next, which is also the
// order of the returned list.
QList<QPushButton *> addNavigationButtons(QWidget *bar)
{
    auto *lay = static_cast<QHBoxLayout *>(bar->layout());
    QList<QPushButton *> out;
    const QList<QPair<const char *, QString>> buttons = {{"SpeedButton2", QStringLiteral("新增")},
                                                         {"SpeedButton4", QStringLiteral("前项")},
                                                         {"SpeedButton5", QStringLiteral("后项")}};
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *b = makeBarButton(bar, QLatin1String(buttons.at(i).first), buttons.at(i).second);
        lay->insertWidget(i, b);
        out << b;
    }
    return out;
}

} // namespace lumba::frontdesk

#include "moc_BindPage.cpp"
