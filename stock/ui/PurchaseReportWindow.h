#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/ReportRows.h"
#include "stock/StockQuery.h"

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace lumba::stock {

// What the purchase and requisition reports share. A summary or a line
// list reads today's audited bills when it opens, asks the query window
// for another statement on "查询" (a cancel keeps the list and the period),
// filters its rows by the code and name boxes, prints and exports its
// grid. A summary row opens its drill-down for the same period; a line of
// a line list or drill-down opens its bill's print preview.
class PurchaseReportWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    enum class Role { Summary, Lines, DrillDown };

    // The period of the figures shown, yyyy-MM-dd.
    QString PeriodStart;
    QString PeriodEnd;
    // A drill-down's keys, handed over before it shows.
    QString ProviderID;
    QString GoodsID;
    QString DepartmentSN;
    QString LinkOperator;

    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *btnDetail = nullptr; // the drill-down, or the bill
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QLabel *lblCaption = nullptr;     // ">>" and the report's name
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QTableView *DataGrid = nullptr;

    Role role() const { return m_setup.role; }
    QString printTitle() const { return m_setup.printTitle; }
    // The rows shown (after the boxes' filter).
    const QList<StockSummaryRow> &summaryRows() const { return m_summary->rows(); }
    const QList<StockLineRow> &lineRows() const { return m_lines->rows(); }

    // 查询 (SpeedButton1Click / btnFindClick).
    void btnFindClick();
    // Runs a statement the query window built (or today's), as the list.
    void runQuery(const StockQuery &query);
    // A summary's drill-down, or the bill preview of the current line.
    void btnDetailClick();
    void DataGridDblClick() { btnDetailClick(); }
    // Answers the PDF written when printing goes to files.
    QString btnPrintClick();
    void btnExportClick();
    void EdtGoodsIDChange();
    void EdtGoodsNameChange();

    // What one member of the family is: its role, texts, columns and kinds.
    struct Setup
    {
        Role role = Role::Summary;
        QString objectName;
        QString page;
        QString caption;    // the tool-bar's ">>..." text
        QString printTitle;
        QString detailCaption; // the drill-down button: "供货明细", ...
        std::optional<StockQueryKind> kind;
        QList<RowColumn<StockSummaryRow>> summaryColumns;
        QList<RowColumn<StockLineRow>> lineColumns;
        QString drillWindow; // the class a summary row opens
        StockDrillDown drill = StockDrillDown::Goods;
        QString gridHint;
    };

protected:
    PurchaseReportWindow(AppContext &ctx, QWidget *parent, Setup setup);
    void firstShow() override;

private:
    void showFiltered();
    int currentSourceRow() const;
    QAbstractItemModel *shownModel() const;

    Setup m_setup;
    RowTableModel<StockSummaryRow> *m_summary = nullptr;
    RowTableModel<StockLineRow> *m_lines = nullptr;
    QList<StockSummaryRow> m_loadedSummary;
    QList<StockLineRow> m_loadedLines;
    FilterBox m_filterBox = FilterBox::None;
};

// The columns the report grids are made of, by caption.
namespace reportcol {
RowColumn<StockSummaryRow> summaryText(const QString &caption, QString StockSummaryRow::*member);
RowColumn<StockSummaryRow> summaryFigure(const QString &caption, Money StockSummaryRow::*member);
RowColumn<StockSummaryRow> avgPrice(const QString &caption);
RowColumn<StockLineRow> lineText(const QString &caption, QString StockLineRow::*member);
RowColumn<StockLineRow> lineFigure(const QString &caption, Money StockLineRow::*member);
RowColumn<StockLineRow> drawKind(const QString &caption);
// 数量, the average price under its caption, 进货货款, 折扣金额, 实际金额.
QList<RowColumn<StockSummaryRow>> purchaseFigures(const QString &avgCaption);
// A requisition summary: the group, the goods, 单位, 数量, 折算金额.
QList<RowColumn<StockSummaryRow>> drawSummary(const QString &groupCaption, QString StockSummaryRow::*group,
                                              const QString &nameCaption);
// The lines of a supplier: 供应商, 单据类型, 开单日期, 开单单号, the goods and the figures.
QList<RowColumn<StockLineRow>> supplierLines();
// The lines of a goods item: the goods, 开单日期, the bill and its kind in
// the given order, 供应商 and the figures.
QList<RowColumn<StockLineRow>> goodsLines(bool kindBeforeBill);
} // namespace reportcol

} // namespace lumba::stock
