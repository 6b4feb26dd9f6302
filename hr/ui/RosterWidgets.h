#pragma once

#include "hr/RosterPlanning.h"
#include "hr/Rosters.h"

#include <QTableWidget>
#include <QWidget>
#include <optional>

class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::hr {

// The month calendar of the roster windows: 7 by 7 cells, the weekday
// names in row 0; today's cell in red on light green. The schedule dialog
// lets the operator select a rectangle of cells by clicking or dragging.
class RosterCalendar : public QTableWidget
{
    Q_OBJECT
public:
    explicit RosterCalendar(QWidget *parent, bool selectable);

    void showTexts(const CalendarTexts &texts, std::optional<CalendarCell> today);
    // The corners of the selected rectangle; empty when nothing is selected.
    std::optional<std::pair<CalendarCell, CalendarCell>> selectedRectangle() const;
    // Selects the rectangle between two cells, as a drag from one to the
    // other does.
    void selectRectangle(CalendarCell from, CalendarCell to);
    // Today's cell as last drawn.
    std::optional<CalendarCell> todayCell() const { return m_today; }

    static QColor todayText() { return QColor(Qt::red); }
    static QColor todayBackground() { return QColor(192, 220, 192); }

private:
    std::optional<CalendarCell> m_today;
};

// A check list of employees (工号, 姓名) with a box above it that ticks or
// unticks every entry and the count below it ("已排班人数: 3").
class EmployeeCheckList : public QWidget
{
    Q_OBJECT
public:
    EmployeeCheckList(QWidget *parent, const QString &objectName, const QString &title, const QString &countCaption);

    void setEmployees(const QList<PlanEmployee> &employees);
    const QList<PlanEmployee> &employees() const { return m_employees; }
    bool isEmpty() const { return m_employees.isEmpty(); }
    // The ticked entries in list order.
    QList<PlanEmployee> checked() const;
    // Ticks or unticks the entry of that number; false when it is not listed.
    bool setChecked(const QString &employeSN, bool on);

    QLabel *title = nullptr;
    QCheckBox *checkAll = nullptr;
    QTreeWidget *list = nullptr;
    QLabel *count = nullptr;

private:
    QList<PlanEmployee> m_employees;
    QString m_countCaption;
};

// A month picker ("yyyy-MM") set to the month of the given day, and the
// month it shows.
QDateEdit *makeMonthPicker(QWidget *parent, const QString &objectName, const QDate &day);
QString monthText(const QDateEdit *picker);

// The company and department tree of the roster board with check boxes:
// ticking a node ticks everything below it. Returns the keys of the fully
// ticked nodes.
void makeCheckTree(QTreeWidget *tree);
QStringList checkedNodeKeys(const QTreeWidget *tree);

} // namespace lumba::hr
