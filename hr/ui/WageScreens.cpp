/*
 * Holds the shared parts of the wage sheet screens: the year and month edits and their check, the
 * search bar and grid under the list area, column fitting, and WageGridEdits. WageGridEdits takes
 * every amount typed into the grid through its own check. It keeps the amounts of one sheet row
 * pending and passes them to the Store callback when the current row leaves that sheet row,
 * another row is typed into, a search filter is applied or a deletion is confirmed. A model reset
 * drops pending amounts without storing them.
 */
#include "hr/ui/WageScreens.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

bool wageMonthTyped(Prompter &prompter, QLineEdit *year, QLineEdit *month)
{
    const WageMonthCheck check = checkWageMonth(year->text(), month->text());
    if (check == WageMonthCheck::Ok)
        return true;
    prompter.information(wageMonthMessage(check));
    // The year box gets focus for a missing or badly formatted year; every other failed check
    // points at the month.
    QLineEdit *box = check == WageMonthCheck::NoYear || check == WageMonthCheck::BadYearFormat ? year : month;
    box->setFocus();
    box->selectAll();
    return false;
}

void addWageMonthEdits(BarInserter &bar, QLineEdit **year, QLineEdit **month)
{
    // The bar places its widgets in call order: a label, then its edit.
    bar.label(QStringLiteral("年份"));
    *year = bar.edit("EdtYear", 64);
    (*year)->setMaxLength(4);
    (*year)->setPlaceholderText(QStringLiteral("格式:yyyy"));
    (*year)->setToolTip(QStringLiteral("格式:yyyy"));
    bar.label(QStringLiteral("月份"));
    *month = bar.edit("EdtMonth", 48);
    (*month)->setMaxLength(2);
    (*month)->setPlaceholderText(QStringLiteral("格式:mm"));
    (*month)->setToolTip(QStringLiteral("格式:mm"));
}

WageGridArea buildWageGridArea(QWidget *listArea, WageSheetModel *model)
{
    WageGridArea a;
    auto *layout = new QVBoxLayout(listArea);
    layout->setContentsMargins(0, 0, 0, 0);
    a.searchBar = new QWidget(listArea);
    a.searchBar->setObjectName(QStringLiteral("searchBar"));
    auto *row = new QHBoxLayout(a.searchBar);
    row->setContentsMargins(0, 0, 0, 0);
    a.searchEnd = new QWidget(a.searchBar);
    // The expanding filler takes the bar's spare width.
    a.searchEnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(a.searchEnd);
    layout->addWidget(a.searchBar);

    a.grid = new QTableView(listArea);
    a.grid->setObjectName(QStringLiteral("DBGrid1"));
    a.grid->setModel(model);
    a.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing start an edit directly; every typed value then goes through the
    // model's amount editor.
    a.grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    a.grid->verticalHeader()->hide();
    layout->addWidget(a.grid, 1);
    return a;
}

void fitWageGrid(QTableView *grid, int width)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, std::max(width, grid->horizontalHeader()->sectionSizeHint(c)));
}

WageGridEdits::WageGridEdits(QTableView *grid, WageSheetModel *model, Prompter &prompter, Store store)
    : QObject(grid), m_grid(grid), m_model(model), m_prompter(prompter), m_store(std::move(store))
{
    // The model calls amountTyped for each typed amount; a false return rejects the edit.
    m_model->setAmountEditor(
        [this](int at, const QString &code, const QString &text) { return amountTyped(at, code, text); });
    const auto watchRows = [this] {
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    // Moving to another grid row that maps to the same sheet row keeps the amounts
                    // pending. Leaving it stores them.
                    if (m_pendingAt >= 0 && m_model->sheetRowAt(current.row()) != m_pendingAt)
                        flush();
                });
    };
    watchRows();
    // A new sheet is a new selection model's rows: whatever was typed into
    // the old one has been stored or discarded by then.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset drops pending amounts without storing them, because their row index may no
        // longer point at the same row.
        m_pendingAt = -1;
        m_pending.clear();
    });
}

bool WageGridEdits::amountTyped(int at, const QString &fieldCode, const QString &text)
{
    std::optional<Money> amount;
    // An unparsable amount is reported and rejected; the earlier pending amounts stay as they
    // were.
    if (!parseWageAmount(text, &amount)) {
        m_prompter.information(kBadWageAmount);
        return false;
    }
    // Only one sheet row is pending at a time. Typing into row 5 while row 3 has pending amounts
    // stores row 3's amounts first.
    if (m_pendingAt >= 0 && m_pendingAt != at)
        flush();
    m_pendingAt = at;
    // Typing the same field again replaces its pending amount. An empty amount is kept as the
    // field's value.
    m_pending.insert(fieldCode, amount);
    m_model->setAmount(at, fieldCode, amount);
    return true;
}

void WageGridEdits::flush()
{
    if (m_pendingAt < 0)
        return;
    const int at = m_pendingAt;
    // The pending amounts are copied and cleared before the store runs, so a flush reached again
    // from inside m_store finds nothing to store twice.
    const WageAmounts amounts = m_pending;
    m_pendingAt = -1;
    m_pending.clear();
    // If the sheet has shrunk so that the index is past its end, the amounts are dropped.
    if (at < m_model->sheet().rows.size())
        m_store(m_model->sheet().rows.at(at), amounts);
}

int WageGridEdits::confirmDeletion()
{
    const int at = m_model->sheetRowAt(m_grid->currentIndex().row());
    // Returns -1 for an empty sheet or when the current grid row maps to no sheet row.
    if (m_model->sheet().rows.isEmpty() || at < 0)
        return -1;
    // Pending amounts are stored before the question, so they are kept even if the user declines.
    flush();
    if (!m_prompter.destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return -1;
    return at;
}

void WageGridEdits::commitOpenEditor()
{
    QWidget *editor = m_grid->indexWidget(m_grid->currentIndex());
    if (!editor)
        return;
    // The view's own hand-over of an editor's text to the model.
    QMetaObject::invokeMethod(m_grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    // NoHint closes the editor without moving on to another cell.
    QMetaObject::invokeMethod(m_grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void WageGridEdits::addQuickSearch(BarInserter &bar)
{
    bar.label(QStringLiteral("快速查找 工号"));
    EdtNumber = bar.edit("EdtNumber", 72);
    bar.label(QStringLiteral("姓名"));
    EdtName = bar.edit("EdtName", 72);
    connect(EdtNumber, &QLineEdit::textEdited, this,
            [this](const QString &t) { filterBy(WageQuickFilter::Field::Number, t); });
    connect(EdtName, &QLineEdit::textEdited, this, [this](const QString &t) { filterBy(WageQuickFilter::Field::Name, t); });
}

void WageGridEdits::filterBy(WageQuickFilter::Field field, const QString &text)
{
    // A filter changes which rows the grid shows, so pending amounts are stored first.
    flush();
    m_filter = {field, text};
    // The lambda keeps its own copy, so it does not depend on m_filter after this call.
    const WageQuickFilter f = m_filter;
    m_model->setFilter([f](const WageSheetRow &row) { return f.matches(row); });
}

} // namespace lumba::hr
