/*
 * Shows one employee's day rows for one month in a grid whose last line is a footer of sums. The
 * caller sets Yymm and EmployeSN before the window first shows; firstShow then loads monthDetail
 * for them and sums the figures of the loaded rows. The footer puts "总数: " under the date and each
 * sum under its figure column.
 */
#include "hr/ui/UntKQ_ReportLogQuery.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/AttendanceReportWindow.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

const DayFigures &detailFiguresOf(const DayReportRow &r)
{
    return r.figures;
}

QList<RowColumn<DayReportRow>> detailColumns()
{
    QList<RowColumn<DayReportRow>> columns = {
        {QStringLiteral("日期"), [](const DayReportRow &r) -> Cell { return r.KqDate; }}};
    // The overtime column here is captioned "平常加班"; the other figure columns come unchanged from
    // figureColumns.
    return columns << figureColumns<DayReportRow>(&detailFiguresOf, QStringLiteral("平常加班"));
}

} // namespace

TFrmKQ_ReportLogQuery::TFrmKQ_ReportLogQuery(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_ReportLogQuery"));
    setWindowTitle(QStringLiteral("考勤明细"));
    BtnSave->hide();
    BtnExit->setText(QStringLiteral("退出"));
    queryBox->setTitle(QStringLiteral("考勤明细"));
    auto *layout = new QVBoxLayout(queryBox);
    layout->setSpacing(0);
    // Rows are keyed by date only; the employee is fixed by EmployeSN for the whole window.
    m_model = new RowTableModel<DayReportRow>(detailColumns(), [](const DayReportRow &r) { return r.KqDate; }, this);
    DataGrid = makeReportGrid(queryBox, QStringLiteral("DataGrid"), m_model);
    DataGrid->setColumnWidth(0, 100); // the whole date
    footer = new GridFooter(DataGrid, queryBox, QStringLiteral("footer"));
    footer->setAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(DataGrid, 1);
    layout->addWidget(footer);
    resize(980, 560);
}

void TFrmKQ_ReportLogQuery::firstShow()
{
    runScreenAction(prompter(), QStringLiteral("查询失败!"),
                    [&] { m_model->setRows(AttendanceReports(db()).monthDetail(Yymm, EmployeSN)); });
    // The footer: "总数: " under the date, every other column's sum.
    const DayFigures sums = sumOf(m_model->rows());
    QStringList texts = {QStringLiteral("总数: ")};
    // The texts follow figureColumnTable's order, so they line up under the grid only while
    // figureColumns builds the columns in that same order.
    for (const FigureColumn &c : figureColumnTable(QString()))
        texts << RowModelBase::displayText(c.cell(sums));
    footer->setTexts(texts);
}

} // namespace lumba::hr

#include "moc_UntKQ_ReportLogQuery.cpp"
