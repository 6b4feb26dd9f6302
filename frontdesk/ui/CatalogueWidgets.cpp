#include "frontdesk/ui/CatalogueWidgets.h"
#include "core/DataModules.h"
#include "core/Prompter.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

namespace lumba::frontdesk {

QTableView *makeListGrid(QWidget *parent, const QString &objectName)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    // Each title stands at the left of its column, over the start of its
    // text: the name column takes the grid's width, and a title centred in
    // it would lie in the middle of the window, under the "保存成功!" that
    // a save shows there.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setWordWrap(false); // a long text ends in "…" on its one line
    return grid;
}

namespace {

// The width up to which a column grows with its contents.
constexpr int kReadableName = 160;

// Gives the named column of a grid the width the others leave, but never
// less than its caption and a readable part of its contents need: a narrow
// screen scrolls the grid sideways rather than cutting the name column to
// nothing.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTableView *grid, int stretchColumn) : QObject(grid), m_grid(grid), m_stretch(stretchColumn)
    {
        grid->viewport()->installEventFilter(this);
        QHeaderView *h = grid->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this](int column) {
            if (column != m_stretch)
                fit();
        });
        connect(h, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, e);
    }

    void fit()
    {
        QHeaderView *h = m_grid->horizontalHeader();
        if (m_busy || m_stretch >= h->count())
            return;
        m_busy = true;
        h->setSectionResizeMode(m_stretch, QHeaderView::Interactive);
        auto *view = static_cast<QAbstractItemView *>(m_grid);
        // The other columns take their caption's and contents' width, a long
        // text up to a readable width and cut short ("…") beyond it.
        int others = 0;
        for (int c = 0; c < h->count(); ++c) {
            if (c == m_stretch || h->isSectionHidden(c))
                continue;
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            const int want = std::max(h->sectionSizeHint(c), std::min(view->sizeHintForColumn(c), kReadableName));
            if (h->sectionSize(c) != want)
                h->resizeSection(c, want);
            others += want;
        }
        // A long name is cut short in its cell ("…") rather than pushing the
        // other columns out of view: the column asks for its contents only
        // up to a readable width.
        const int contents = std::min(view->sizeHintForColumn(m_stretch), kReadableName);
        const int needed = std::max(h->sectionSizeHint(m_stretch), contents);
        h->resizeSection(m_stretch, std::max(needed, m_grid->viewport()->width() - others));
        m_busy = false;
    }

private:
    QTableView *m_grid;
    int m_stretch;
    bool m_busy = false;
};

} // namespace

QTableView *makeEditGrid(QWidget *parent, const QString &objectName)
{
    QTableView *grid = makeListGrid(parent, objectName);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    return grid;
}

void fitColumns(QTableView *grid, int stretchColumn)
{
    QHeaderView *h = grid->horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *fitter = new ColumnFitter(grid, stretchColumn);
    // New rows change what the columns need.
    if (QAbstractItemModel *model = grid->model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, fitter, [fitter] { fitter->fit(); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, fitter, [fitter] { fitter->fit(); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, fitter, [fitter] { fitter->fit(); });
    }
    fitter->fit();
}

QTreeWidget *makeCategoryTree(QWidget *parent, const QString &objectName, const QString &header)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setHeaderLabel(header);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setIndentation(12);
    return tree;
}

TreeAndGrid buildTreeAndGrid(QWidget *page, const QString &treeTitle, const QString &treeName,
                             const QString &gridTitle, const QString &gridName)
{
    TreeAndGrid out;
    auto *lay = new QHBoxLayout(page);
    auto *treeBox = new QGroupBox(treeTitle, page);
    treeBox->setMaximumWidth(160);
    auto *treeLay = new QVBoxLayout(treeBox);
    out.tree = makeCategoryTree(treeBox, treeName, treeTitle);
    treeLay->addWidget(out.tree);
    lay->addWidget(treeBox);
    out.gridBox = new QGroupBox(gridTitle, page);
    auto *gridLay = new QVBoxLayout(out.gridBox);
    out.grid = makeListGrid(out.gridBox, gridName);
    gridLay->addWidget(out.grid);
    lay->addWidget(out.gridBox, 1);
    return out;
}

ListPage addListPage(QTabWidget *pgc, QWidget *firstPage, const QString &caption, const QString &gridName)
{
    const bool first = !firstPage->layout();
    QWidget *page = first ? firstPage : new QWidget(pgc);
    auto *lay = new QVBoxLayout(page);
    ListPage out;
    out.panel = new QGroupBox(page);
    auto *form = new QFormLayout(out.panel);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    lay->addWidget(out.panel);
    out.grid = makeListGrid(page, gridName);
    lay->addWidget(out.grid, 1);
    if (first)
        pgc->setTabText(pgc->indexOf(firstPage), caption);
    else
        pgc->addTab(page, caption);
    return out;
}

static QFormLayout *formOf(QWidget *panel)
{
    return static_cast<QFormLayout *>(panel->layout());
}

QLineEdit *addLineField(QWidget *panel, const QString &caption, const QString &objectName, bool readOnly)
{
    auto *e = new QLineEdit(panel);
    e->setObjectName(objectName);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(260);
    formOf(panel)->addRow(caption, e);
    return e;
}

QSpinBox *addOrderField(QWidget *panel, const QString &caption, const QString &objectName)
{
    auto *s = new QSpinBox(panel);
    s->setObjectName(objectName);
    s->setRange(0, 99999);
    s->setMinimumWidth(100);
    formOf(panel)->addRow(caption, s);
    return s;
}

QCheckBox *addCheckField(QWidget *panel, const QString &caption, const QString &objectName)
{
    auto *c = new QCheckBox(caption, panel);
    c->setObjectName(objectName);
    formOf(panel)->addRow(QString(), c);
    return c;
}

QLabel *addNote(QWidget *panel, const QString &text)
{
    auto *note = new QLabel(text, panel);
    note->setStyleSheet(QStringLiteral("color: #a03030;"));
    formOf(panel)->addRow(QString(), note);
    return note;
}

QPair<QString, QString> fillCategoryTree(QTreeWidget *tree, const QList<QPair<QString, QString>> &codesAndNames)
{
    const QSignalBlocker block(tree);
    tree->clear();
    QPair<QString, QString> first;
    for (const auto &[code, name] : codesAndNames) {
        if (name.trimmed().isEmpty())
            continue;
        auto *node = new QTreeWidgetItem(tree, {name});
        node->setData(0, Qt::UserRole, code);
        node->setIcon(0, tree->style()->standardIcon(QStyle::SP_DirIcon));
        if (first.first.isEmpty()) {
            first = {code, name};
            tree->setCurrentItem(node);
        }
    }
    return first;
}

QString catalogueSetting(AppContext &ctx, const char *column)
{
    if (ctx.CY_Dm)
        return ctx.CY_Dm->qrySys_system.text(QString::fromLatin1(column));
    return ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_system.text(QString::fromLatin1(column)) : QString();
}

bool askDeleteRecord(Prompter &prompter, bool listEmpty)
{
    if (listEmpty) {
        prompter.information(QStringLiteral("资料库为空，不可删!"));
        return false;
    }
    return prompter.question(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None);
}

void setSpin(QDoubleSpinBox *box, Money value)
{
    box->setValue(value.toDouble());
}

Money spinValue(const QDoubleSpinBox *box)
{
    return Money::fromDouble(box->value());
}

QString moneyText(Money value, int decimals)
{
    return value.toString(decimals);
}

} // namespace lumba::frontdesk
