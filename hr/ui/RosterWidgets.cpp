/*
 * Provides the widgets of the roster windows. The first is a table of kCalendarRows by
 * kCalendarColumns cells used as a month calendar, with row 0 as a fixed header. The second is a
 * titled employee check list with a tick-all box and a count. There is also a "yyyy-MM" month
 * picker, plus helpers that turn a tree into a tri-state check tree and read back its ticked node
 * keys. The calendar takes its texts and today's cell from showTexts, and its selection is read or
 * set as one rectangle. The check list keeps its employees beside the tree items, matched by
 * index.
 */
#include "hr/ui/RosterWidgets.h"
#include "hr/ui/CorpTreeWidget.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

RosterCalendar::RosterCalendar(QWidget *parent, bool selectable) : QTableWidget(kCalendarRows, kCalendarColumns, parent)
{
    setObjectName(QStringLiteral("calendar"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Stretching both headers shares the widget's area evenly among the cells instead of keeping
    // fixed sizes.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A drag selects the rectangle between the cell pressed and the cell
    // released, never a run of days.
    setSelectionMode(selectable ? QAbstractItemView::ContiguousSelection : QAbstractItemView::NoSelection);
    setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
    // This leaves room for seven rows of 32 pixels.
    setMinimumHeight(7 * 32);
    for (int r = 0; r < kCalendarRows; ++r)
        for (int c = 0; c < kCalendarColumns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (r == 0) {
                // Row 0 is enabled but not selectable, so clicks and drags cannot select its
                // cells.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(QColor(226, 232, 240));
            }
            setItem(r, c, item);
        }
}

void RosterCalendar::showTexts(const CalendarTexts &texts, std::optional<CalendarCell> today)
{
    m_today = today;
    for (int r = 0; r < kCalendarRows; ++r)
        for (int c = 0; c < kCalendarColumns; ++c) {
            QTableWidgetItem *cell = item(r, c);
            // texts must cover every row and column. Row 0 gets only its text and keeps its fixed
            // background.
            cell->setText(texts[r][c]);
            if (r == 0)
                continue;
            const bool isToday = today && today->row == r && today->column == c;
            // Default brushes clear a highlight left on another cell by an earlier call.
            cell->setForeground(isToday ? QBrush(todayText()) : QBrush());
            cell->setBackground(isToday ? QBrush(todayBackground()) : QBrush());
        }
}

std::optional<std::pair<CalendarCell, CalendarCell>> RosterCalendar::selectedRectangle() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return std::nullopt;
    // The bounds start outside the grid, so the first range sets every one of them.
    int top = kCalendarRows, left = kCalendarColumns, bottom = -1, right = -1;
    for (const QTableWidgetSelectionRange &r : ranges) {
        top = std::min(top, r.topRow());
        left = std::min(left, r.leftColumn());
        bottom = std::max(bottom, r.bottomRow());
        right = std::max(right, r.rightColumn());
    }
    // Several ranges give their bounding rectangle. Ranges (1,1)-(1,2) and (3,4)-(3,4) give
    // (1,1)-(3,4).
    return std::make_pair(CalendarCell{top, left}, CalendarCell{bottom, right});
}

void RosterCalendar::selectRectangle(CalendarCell from, CalendarCell to)
{
    clearSelection();
    // Corners may come in any order. From (4,5) to (2,1) selects rows 2 to 4 and columns 1 to 5.
    setRangeSelected(QTableWidgetSelectionRange(std::min(from.row, to.row), std::min(from.column, to.column),
                                                std::max(from.row, to.row), std::max(from.column, to.column)),
                     true);
}

EmployeeCheckList::EmployeeCheckList(QWidget *parent, const QString &objectName, const QString &titleText,
                                     const QString &countCaption)
    : QWidget(parent), m_countCaption(countCaption)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    title = new QLabel(titleText, this);
    title->setObjectName(objectName + QStringLiteral("Title"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);
    checkAll = new QCheckBox(QStringLiteral("全选"), this);
    checkAll->setObjectName(objectName + QStringLiteral("CheckAll"));
    checkAll->setMinimumHeight(32);
    layout->addWidget(checkAll);
    list = new QTreeWidget(this);
    list->setObjectName(objectName + QStringLiteral("List"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名")});
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 80);
    list->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 30px; }"));
    layout->addWidget(list, 1);
    count = new QLabel(this);
    count->setObjectName(objectName + QStringLiteral("Count"));
    layout->addWidget(count);
    // Starting empty sets the count label to the caption followed by 0.
    setEmployees({});

    // Ticking or unticking the box gives every listed entry the same state.
    connect(checkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
}

void EmployeeCheckList::setEmployees(const QList<PlanEmployee> &employees)
{
    // The list is kept so checked() can map an item's index back to its PlanEmployee. Items are
    // added in the same order.
    m_employees = employees;
    list->clear();
    for (const PlanEmployee &e : employees) {
        auto *item = new QTreeWidgetItem(list, {e.EmployeSN, e.EmployeName});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Unchecked);
    }
    {
        // The signal is blocked so unticking the box does not run the toggled handler over the new
        // items, which are already unticked.
        const QSignalBlocker block(checkAll);
        checkAll->setChecked(false);
    }
    count->setText(m_countCaption + QString::number(employees.size()));
}

QList<PlanEmployee> EmployeeCheckList::checked() const
{
    QList<PlanEmployee> out;
    // The loop is bounded by both sizes, so a tree longer than m_employees cannot index past it.
    for (int i = 0; i < list->topLevelItemCount() && i < m_employees.size(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out.append(m_employees.at(i));
    return out;
}

bool EmployeeCheckList::setChecked(const QString &employeSN, bool on)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).compare(employeSN, Qt::CaseInsensitive) == 0) {
            list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

QDateEdit *makeMonthPicker(QWidget *parent, const QString &objectName, const QDate &day)
{
    // The day is dropped, so the picker starts on the 1st of that day's month.
    auto *e = new QDateEdit(QDate(day.year(), day.month(), 1), parent);
    e->setObjectName(objectName);
    e->setDisplayFormat(QStringLiteral("yyyy-MM"));
    e->setCalendarPopup(true);
    e->setMinimumHeight(32);
    // Wide enough for the whole month and the pop-up arrow in a narrow panel.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("2000-00")) + 48);
    return e;
}

QString monthText(const QDateEdit *picker)
{
    return picker->date().toString(QStringLiteral("yyyy-MM"));
}

void makeCheckTree(QTreeWidget *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        (*it)->setCheckState(0, Qt::Unchecked);
    }
    // Every node is expanded, so all the boxes are visible.
    tree->expandAll();
}

QStringList checkedNodeKeys(const QTreeWidget *tree)
{
    QStringList keys;
    // Only fully Checked items count. A partially checked parent is skipped, while each of its
    // ticked children is listed. The const_cast only lets the iterator walk the tree.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            keys << nodeKeyOf(*it);
    return keys;
}

} // namespace lumba::hr

#include "moc_RosterWidgets.cpp"
