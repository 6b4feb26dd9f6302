#pragma once

#include "checkout/TakingsCharts.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"

#include <QImage>
#include <functional>
#include <memory>

class QChart;
class QChartView;
class QDateEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba {

// What the four takings charts share: one daily series drawn red as a
// line ("曲线图"), as bars ("柱状图") and as a pie ("饼型图") on three tabs,
// labelled by business date, with its numbers in a two-column grid beside
// them; "数据打印" prints the grid under the chart's title, "图表打印" the
// chart of the current tab.
class TakingsChartWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    // How a window's series reads: the charts' title, the grid's caption of
    // the value, the value axis's caption, the caption under the dates (the
    // line chart's only), and whether the values are money.
    struct Look
    {
        QString title;
        QString valueCaption;
        QString axisCaption;
        QString dateCaption;
        bool money = false;
    };

    // With datePickers the bar holds "日期从" EdtStartDate_1 and EdtEndDate_1.
    TakingsChartWindow(AppContext &ctx, QWidget *parent, const QString &caption, Look look, bool datePickers);
    ~TakingsChartWindow() override;

    QDateEdit *EdtStartDate_1 = nullptr;
    QDateEdit *EdtEndDate_1 = nullptr;
    QPushButton *BtnFind = nullptr;
    QPushButton *btnPrintData = nullptr;
    QPushButton *btnPrintChart = nullptr;
    QTabWidget *pgcChart = nullptr;
    QChartView *LineChart = nullptr;
    QChartView *BarChart = nullptr;
    QChartView *PieChart = nullptr;
    QTableView *DataGrid = nullptr;

    RowTableModel<checkout::ChartRow> *rows() const { return m_rows.get(); }
    // The title the three charts show.
    QString chartTitle() const { return m_title; }
    // The values each chart draws, in order.
    QList<double> lineValues() const;
    QList<double> barValues() const;
    QList<double> pieValues() const;
    // A chart of the window drawn into a picture of the given size.
    QImage picture(QChartView *view, const QSize &size) const;

    // Both answer the PDF written when printing goes to files.
    QString btnPrintDataClick();
    QString btnPrintChartClick();

protected:
    // The picked range as "yyyy-MM-dd" texts.
    QString startDate() const;
    QString endDate() const;
    // Reads the series and shows it; a database failure goes through the
    // one error path and leaves the window as it was. True when shown.
    bool showSeries(const std::function<QList<checkout::ChartRow>()> &read);
    void setChartTitles(const QString &title);
    void firstShow() override;

private:
    double valueOf(const checkout::ChartRow &row) const;
    QString textOf(const checkout::ChartRow &row) const;
    // A chart of the rows shown: line, bar or pie (0, 1, 2).
    QChart *buildChart(int kind) const;
    void drawCharts();
    void paintChart(QChartView *view, QPainter &painter, const QRectF &target, const QSize &size) const;

    Look m_look;
    QString m_title;
    std::unique_ptr<RowTableModel<checkout::ChartRow>> m_rows;
};

// The failure text of a chart that cannot be read.
inline QString chartFailureText()
{
    return QStringLiteral("查询失败!");
}

} // namespace lumba
