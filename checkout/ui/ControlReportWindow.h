#pragma once

#include "checkout/ui/ReportGrids.h"
#include "core/ui/Pub_BaseWindows.h"
#include "orders/OrderLine.h"

#include <QString>
#include <functional>

class QAbstractItemModel;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {

class GridFooter;

// What the bill-control reports share: a list window whose bar holds the
// business day ("营业日", set to the business date when the window shows;
// a start of the day that does not tell it ends the program after the
// settings warning), "查询" that reads the picked day again, and
// "打印"/"导出" for the window's main grid.
class ControlReportWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    ControlReportWindow(AppContext &ctx, QWidget *parent, const QString &title);

    QDateEdit *EdtOpenDate = nullptr;
    QPushButton *SBtnSearch = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;

    // The picked day as "yyyy-MM-dd".
    QString pickedDay() const;
    // Reads the picked day; a database failure goes through the one error
    // path and leaves the grids empty.
    void SBtnSearchClick();
    // Prints the main grid with the day shown before the report's name;
    // answers the PDF written when printing goes to files.
    QString btnPrintClick();
    void btnExportClick();

    // What "导出" does with the grid: the export dialog by default (tests
    // write the file themselves).
    std::function<void(const QAbstractItemModel &)> exportGrid;

protected:
    void firstShow() override;
    // Reads the day into the window's models (DbError passes on).
    virtual void load(const QString &day) = 0;
    // Empties the models after a failed read.
    virtual void clear() = 0;
    // The grid that "打印" and "导出" take, and the report's name on paper.
    virtual const QAbstractItemModel *printedGrid() const = 0;
    virtual QString printedName() const = 0;

private:
    QString m_shownDay;
};

// The first columns of the given and cancelled lines: bill, place, card,
// item, unit, quantity and price.
QList<RowColumn<orders::OrderLine>> lineHeadColumns();

// The footer under a grid of those columns: "合计" and the quantities' sum
// under "数量".
QStringList quantityFooter(const QList<orders::OrderLine> &lines);

// Shows the footer's texts and sizes the grid's columns to their contents,
// the footer's bold sums included.
void showGridFooter(QTableView *grid, GridFooter *footer, const QStringList &texts);

// The failure text of a report that cannot be read.
inline QString controlReportFailureText()
{
    return QStringLiteral("查询失败!");
}

} // namespace lumba
