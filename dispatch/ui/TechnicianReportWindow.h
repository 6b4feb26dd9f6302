#pragma once

#include "core/reports/ReportData.h"
#include "core/ui/Pub_BaseWindows.h"
#include "dispatch/TechnicianReports.h"

#include <functional>

class QAbstractItemModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {

// The frame of the technician reports: the period, a name box, the search,
// print and export buttons, and one page per grid. Printing renders the
// grid of the current page through its template; export writes that grid.
class TechnicianReportWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    TechnicianReportWindow(AppContext &ctx, QWidget *parent, const QString &dateCaption, const QString &nameCaption);

    void btnSearchClick();
    void btnPrintClick();
    void btnExportClick();

    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    QLineEdit *EdtName = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;

    // The search as typed: the period as "yyyy-MM-dd" texts and the name.
    dispatch::TechnicianSearch search() const;
    QTableView *pageGrid(int page) const { return m_pages.value(page).grid; }
    // The footer row of a page (empty when it has none).
    QStringList pageFooter(int page) const;
    // The print data of the current page.
    ReportData currentPageReport() const;

protected:
    // Adds a page with its grid over the model; print gives its print data,
    // footer (when given) the texts of a footer row under the grid, one per column.
    QTableView *addPage(const QString &caption, const QString &gridName, QAbstractItemModel *model,
                        std::function<ReportData()> print, std::function<QStringList()> footer = {});
    // Runs the window's queries and fills its models (DbError passes on).
    virtual void runSearch(Db &db, const dispatch::TechnicianSearch &search) = 0;
    void fitPages();

    dispatch::Period m_lastPeriod;

private:
    struct Page
    {
        QTableView *grid = nullptr;
        std::function<ReportData()> print;
        QTableView *footerGrid = nullptr;
        std::function<QStringList()> footer;
    };
    QList<Page> m_pages;
};

} // namespace lumba
