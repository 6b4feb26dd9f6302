#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/AttendanceDay.h"

#include <QStringList>

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QVBoxLayout;

namespace lumba::hr {

// What the three attendance reports share: the list window with its add,
// delete and save buttons hidden; "查询" showing the query panel above the
// list, which " 关闭" hides; in the panel the employee's number and name,
// the employee picker ("..."), and "确定"; the company and department tree
// with check boxes, fully expanded and unticked at first, each change of a
// tick reopening the list. A report puts its fields into the panel's first
// row and its list into listArea, and says how it reopens.
class AttendanceReportWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    AttendanceReportWindow(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &caption);

    QTreeWidget *Tv = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "查询"
    QFrame *Panel2 = nullptr;            // the query panel
    QGridLayout *panelGrid = nullptr;    // row 0: the report's fields
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QPushButton *btnChoiceEmp = nullptr;
    QPushButton *btnClose = nullptr; // " 关闭"
    QPushButton *btnFind = nullptr;  // "确定"
    QWidget *listArea = nullptr;
    QVBoxLayout *listLayout = nullptr;

    // The keys of the fully ticked tree nodes (company keys included; they
    // match no department); empty when nothing is ticked.
    QStringList GetCheckedDeptList() const;

    void SpeedButton1Click();
    void btnCloseClick();
    void btnChoiceEmpClick();
    // A tick changed: the list is read again once the tree has settled.
    void TvStateChange();

protected:
    // Reads the list again with the panel's and the tree's conditions.
    virtual void reopen() = 0;
    // Builds the tree (empty until shown), unticked and expanded.
    void buildTree();
    // A check box of the panel's last row, before the buttons.
    QCheckBox *addPanelCheck(const char *objectName, const QString &caption);
    // Opened over the report menu, the window stands in the middle of the
    // screen with its title bar on it.
    void showEvent(QShowEvent *e) override;

private:
    QHBoxLayout *m_checks = nullptr;
    bool m_reopenPending = false;
    bool m_placed = false;
};

// One figure column: its caption and its cell.
struct FigureColumn
{
    QString caption;
    Cell (*cell)(const DayFigures &);
};
QList<FigureColumn> figureColumnTable(const QString &ordinaryOverTime);

// The fourteen figures of a day row or a sum as grid columns, in the
// reports' order (工作天数 … 早退次数); `ordinaryOverTime` captions the
// first overtime column. The parts of a day show with four decimals.
template <typename Row>
QList<RowColumn<Row>> figureColumns(const DayFigures &(*figures)(const Row &), const QString &ordinaryOverTime)
{
    QList<RowColumn<Row>> out;
    for (const FigureColumn &c : figureColumnTable(ordinaryOverTime)) {
        RowColumn<Row> column(c.caption, [figures, cell = c.cell](const Row &r) { return cell(figures(r)); });
        column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        out << column;
    }
    return out;
}

// A grid of whole rows with its columns fitted to their captions.
QTableView *makeReportGrid(QWidget *parent, const QString &objectName, QAbstractItemModel *model);

} // namespace lumba::hr
