/*
 * Shows one series of chart rows three ways, as line, bar and pie charts on tabs, beside a grid
 * over the same rows. The rows live in a RowTableModel. showSeries fills it through a read
 * callback guarded by runScreenAction, then calls drawCharts, which asks buildChart for a fresh
 * QChart for each view and deletes the chart it replaces. buildChart turns each row into a double,
 * a display text and a date label, and TakingsChartBuilder assembles the chart of the requested
 * kind. Printing and pictures rebuild the chart in an off-screen view at a fixed size and render
 * its scene onto a painter.
 */
#include "checkout/ui/TakingsChartWindow.h"

#include "checkout/ui/ControlReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "core/ui/reports/ReportDocument.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace lumba {

namespace {

enum class Kind { Line, Bar, Pie };

const QColor kRed(Qt::red);

// The size a chart is laid out at for paper and pictures.
const QSize kPrintedSize(1100, 720);

QFont titleFont(const QFont &base)
{
    QFont f = base;
    f.setPointSize(14);
    f.setBold(true);
    return f;
}

// An axis caption in a face that holds Chinese: the chart reserves room
// for a caption by its own face's measure, and a caption drawn in another
// face (the fallback for Chinese) would not fit and be cut short.
QFont captionFont(const QFont &base)
{
    QFont f = base;
    f.setBold(true);
    // Never below 10 points: a base of 8 becomes 10, while 12 stays 12. A font sized in pixels
    // reports -1 here and so also gets 10.
    f.setPointSize(std::max(f.pointSize(), 10));
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // With no Chinese families installed, or when the base face is already one of them, the base
    // face is kept.
    if (chinese.isEmpty() || chinese.contains(f.family()))
        return f;
    // A plain face for simplified Chinese before any other.
    QString face = chinese.first();
    // Takes the first family whose name contains "Sans", lacks "Mono" and ends in "SC". When none
    // matches, the first Chinese family listed stays.
    for (const QString &family : chinese)
        if (family.contains(QLatin1String("Sans")) && !family.contains(QLatin1String("Mono"))
            && family.endsWith(QLatin1String("SC"))) {
            face = family;
            break;
        }
    f.setFamily(face);
    return f;
}

// The red of the pie's slices: one hue, lighter and darker in turn, so
// that neighbouring days stand apart.
QColor sliceColour(int i)
{
    // Five steps of saturation and value at hue 0. Index 7 uses entry 2 (saturation 255, value
    // 150), the same as index 2, so the colours repeat every five slices.
    static const int values[] = {255, 200, 150, 230, 175};
    static const int saturations[] = {255, 200, 255, 140, 230};
    return QColor::fromHsv(0, saturations[i % 5], values[i % 5]);
}

} // namespace

// Builds the charts from the rows shown; one per kind.
class TakingsChartBuilder
{
public:
    // Labels, values and texts are parallel lists with one entry per row, and pie indexes all
    // three by position. The Look is held by reference, so the builder must not outlive the Look
    // it was given.
    TakingsChartBuilder(const TakingsChartWindow::Look &look, const QString &title, const QStringList &labels,
                        const QList<double> &values, const QStringList &valueTexts)
        : m_look(look), m_title(title), m_labels(labels), m_values(values), m_texts(valueTexts)
    {
    }

    // Returns a new chart that the caller owns; the series and axes are parented to it.
    QChart *build(Kind kind) const
    {
        auto *chart = new QChart;
        chart->setTitle(m_title);
        chart->setTitleFont(titleFont(chart->titleFont()));
        chart->setBackgroundRoundness(0);
        switch (kind) {
        case Kind::Line: line(chart); break;
        case Kind::Bar: bar(chart); break;
        case Kind::Pie: pie(chart); break;
        }
        return chart;
    }

private:
    // The dates below, turned upright when many would not fit side by side.
    QBarCategoryAxis *dateAxis(QChart *chart, const QString &caption) const
    {
        // The categories are the labels in row order, so the value at position i falls on label i.
        auto *x = new QBarCategoryAxis(chart);
        x->append(m_labels);
        // Nine or more dates are drawn upright; eight or fewer stay level.
        if (m_labels.size() > 8)
            x->setLabelsAngle(-90);
        // An empty caption leaves the axis untitled. The bar chart passes an empty one, so only
        // the line chart gets the date caption.
        if (!caption.isEmpty()) {
            x->setTitleText(caption);
            x->setTitleFont(captionFont(x->titleFont()));
        }
        chart->addAxis(x, Qt::AlignBottom);
        return x;
    }
    QValueAxis *valueAxis(QChart *chart) const
    {
        auto *y = new QValueAxis(chart);
        // The top is the largest value, or 0 with no rows. The 15% headroom keeps the highest
        // point inside the plot: a top of 200 gives a range up to 230 before applyNiceNumbers
        // rounds it. A top of zero or less gets the range 0 to 1.
        const double top = m_values.isEmpty() ? 0 : *std::max_element(m_values.cbegin(), m_values.cend());
        y->setRange(0, top > 0 ? top * 1.15 : 1);
        y->applyNiceNumbers();
        // As many decimals as the steps between the ticks need.
        const double step = (y->max() - y->min()) / std::max(1, y->tickCount() - 1);
        y->setLabelFormat(step >= 1 ? QStringLiteral("%.0f") : step >= 0.1 ? QStringLiteral("%.1f") : QStringLiteral("%.2f"));
        y->setTitleText(m_look.axisCaption);
        y->setTitleFont(captionFont(y->titleFont()));
        chart->addAxis(y, Qt::AlignLeft);
        return y;
    }
    void line(QChart *chart) const
    {
        auto *series = new QLineSeries(chart);
        series->setName(m_look.valueCaption);
        series->setColor(kRed);
        QPen pen = series->pen();
        pen.setWidth(3);
        pen.setColor(kRed);
        series->setPen(pen);
        series->setPointsVisible(true);
        // The x value is the row index, which the category axis shows as the label at that
        // position.
        for (int i = 0; i < m_values.size(); ++i)
            series->append(i, m_values.at(i));
        // Values are written at the points only for 16 rows or fewer; at the 17th row all of them
        // are hidden.
        series->setPointLabelsVisible(m_values.size() <= 16);
        // @yPoint prints the numeric y value, not the row's display text.
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsClipping(false);
        // The series is added to the chart before the axes are attached, since attachAxis needs
        // both series and axis in the same chart.
        chart->addSeries(series);
        series->attachAxis(dateAxis(chart, m_look.dateCaption));
        series->attachAxis(valueAxis(chart));
        chart->legend()->hide();
    }
    void bar(QChart *chart) const
    {
        auto *set = new QBarSet(m_look.valueCaption, chart);
        set->setColor(kRed);
        set->setBorderColor(kRed.darker(130));
        for (double v : m_values)
            *set << v;
        auto *series = new QBarSeries(chart);
        series->append(set);
        series->setLabelsVisible(m_values.size() <= 16);
        // The labels sit inside the top end of each bar, hence the white text on red.
        series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        set->setLabelColor(Qt::white);
        chart->addSeries(series);
        series->attachAxis(dateAxis(chart, QString()));
        series->attachAxis(valueAxis(chart));
        chart->legend()->hide();
    }
    void pie(QChart *chart) const
    {
        auto *series = new QPieSeries(chart);
        series->setName(m_look.valueCaption);
        series->setPieSize(0.62);
        // With twelve rows or fewer the slices carry labels; with more, the labels are hidden and
        // the legend below is shown instead.
        const bool labelled = m_values.size() <= 12;
        for (int i = 0; i < m_values.size(); ++i) {
            QString label = m_labels.at(i);
            // Labels that carry the category on a second line are flattened to one line for the
            // slice text.
            label.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // The slice text joins the label and the row's display text, while the slice's size
            // comes from its numeric value.
            QPieSlice *slice = series->append(label + QStringLiteral(": ") + m_texts.at(i), m_values.at(i));
            slice->setColor(sliceColour(i));
            slice->setBorderColor(Qt::white);
            slice->setLabelVisible(labelled);
        }
        chart->addSeries(series);
        // Too many days for labels round the pie: a legend in small print.
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setVisible(!labelled);
        QFont small = chart->legend()->font();
        // More than 24 rows shrink the legend to 6 points; otherwise it uses 8.
        small.setPointSize(m_values.size() > 24 ? 6 : 8);
        chart->legend()->setFont(small);
    }

    const TakingsChartWindow::Look &m_look;
    QString m_title;
    QStringList m_labels;
    QList<double> m_values;
    QStringList m_texts;
};

// m_title is copied from m_look after the move, which works because m_look is declared before
// m_title.
TakingsChartWindow::TakingsChartWindow(AppContext &ctx, QWidget *parent, const QString &caption, Look look,
                                       bool datePickers)
    : TFrmPub_UntRightMain(ctx, parent), m_look(std::move(look)), m_title(m_look.title)
{
    setWindowTitle(caption);
    setEscapeCloses(true);
    // The inherited add, delete and save buttons are hidden in this window.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    BarInserter bar(Panel1, BtnExit);
    // Without pickers EdtStartDate_1 and EdtEndDate_1 stay null, which firstShow, startDate and
    // endDate each check.
    if (datePickers) {
        bar.label(QStringLiteral("日期从"));
        EdtStartDate_1 = bar.date("EdtStartDate_1", QDate());
        bar.label(QStringLiteral("至"));
        EdtEndDate_1 = bar.date("EdtEndDate_1", QDate());
    }
    BtnFind = bar.button("BtnFind", QStringLiteral("查询"), 72);
    btnPrintData = bar.button("btnPrintData", QStringLiteral("数据打印"), 96);
    btnPrintChart = bar.button("btnPrintChart", QStringLiteral("图表打印"), 96);

    using R = checkout::ChartRow;
    // The grid shows the date and the value. The value column picks SumMoney or SumCount by
    // m_look.money, the same choice valueOf makes. The last argument builds a key for each row
    // from its date and category joined by '|'.
    m_rows = std::make_unique<RowTableModel<R>>(
        QList<RowColumn<R>>{memberColumn(QStringLiteral("营业日"), &R::CheckoutDate),
                            {m_look.valueCaption, [this](const R &r) -> Cell {
                                 if (m_look.money)
                                     return r.SumMoney;
                                 return r.SumCount;
                             }}},
        [](const R &r) { return r.CheckoutDate + QLatin1Char('|') + r.DishTypeName; });

    // One page: the charts' tabs and the grid beside them.
    pgc->setTabText(0, caption);
    // There is only one tab, so its bar is hidden.
    pgc->tabBar()->hide();
    auto *split = new QSplitter(Qt::Horizontal, TabSheet1);
    pgcChart = new QTabWidget(split);
    pgcChart->setObjectName(QStringLiteral("pgcChart"));
    // Each view starts with an empty placeholder chart, so drawCharts always has an old chart to
    // replace and delete.
    const auto addView = [this](const char *name, const QString &tab) {
        auto *view = new QChartView(new QChart, pgcChart);
        view->setObjectName(QString::fromLatin1(name));
        view->setRenderHint(QPainter::Antialiasing);
        pgcChart->addTab(view, tab);
        return view;
    };
    LineChart = addView("LineChart", QStringLiteral("曲线图"));
    BarChart = addView("BarChart", QStringLiteral("柱状图"));
    PieChart = addView("PieChart", QStringLiteral("饼型图"));
    split->addWidget(pgcChart);
    DataGrid = reportGrid(split, QStringLiteral("DataGrid"), m_rows.get());
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DataGrid->setMinimumWidth(220);
    split->addWidget(DataGrid);
    // The chart tabs get four parts of the width for every one part the grid gets.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(split);
    resize(1000, 660);
    // Draws from the still empty model, so all three tabs hold charts before any data is read.
    drawCharts();

    connect(btnPrintData, &QPushButton::clicked, this, [this] { btnPrintDataClick(); });
    connect(btnPrintChart, &QPushButton::clicked, this, [this] { btnPrintChartClick(); });
}

TakingsChartWindow::~TakingsChartWindow() = default;

void TakingsChartWindow::firstShow()
{
    // Both pickers start at the clock's today; a window built without pickers skips this.
    const QDate today = context().clock.today();
    if (EdtStartDate_1)
        EdtStartDate_1->setDate(today);
    if (EdtEndDate_1)
        EdtEndDate_1->setDate(today);
}

QString TakingsChartWindow::startDate() const
{
    // Empty when the window has no picker.
    return EdtStartDate_1 ? EdtStartDate_1->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TakingsChartWindow::endDate() const
{
    return EdtEndDate_1 ? EdtEndDate_1->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool TakingsChartWindow::showSeries(const std::function<QList<checkout::ChartRow>()> &read)
{
    QList<checkout::ChartRow> rows;
    // rows is assigned only when read() completes. On failure the model and the charts are left
    // untouched and false is returned.
    if (!runScreenAction(prompter(), chartFailureText(), [&] { rows = read(); }))
        return false;
    m_rows->setRows(rows);
    drawCharts();
    return true;
}

void TakingsChartWindow::setChartTitles(const QString &title)
{
    m_title = title;
    // Only the charts on screen are retitled here; m_title keeps the new title for charts rebuilt
    // later and for printing.
    for (QChartView *view : {LineChart, BarChart, PieChart})
        view->chart()->setTitle(title);
}

double TakingsChartWindow::valueOf(const checkout::ChartRow &row) const
{
    return m_look.money ? row.SumMoney.toDouble() : row.SumCount;
}

QString TakingsChartWindow::textOf(const checkout::ChartRow &row) const
{
    // Money shows two decimals. Counts use up to 12 significant digits in 'g' form, so 3 shows as
    // "3" and not "3.000000".
    return m_look.money ? row.SumMoney.toString(2) : QString::number(row.SumCount, 'g', 12);
}

namespace {

// The labels of the rows: their dates; a date that two rows share (an
// item sold under two categories) names the category below it, so that
// each point keeps a label of its own.
QStringList labelsOf(const QList<checkout::ChartRow> &rows)
{
    QStringList out;
    for (const checkout::ChartRow &r : rows) {
        // Counts the rows sharing this row's date. When two rows share a date, each shows the date
        // with its category on a second line; a date that appears once keeps the bare date.
        const auto same = std::count_if(rows.cbegin(), rows.cend(),
                                        [&](const checkout::ChartRow &o) { return o.CheckoutDate == r.CheckoutDate; });
        out << (same > 1 ? r.CheckoutDate + QLatin1Char('\n') + r.DishTypeName : r.CheckoutDate);
    }
    return out;
}

} // namespace

QChart *TakingsChartWindow::buildChart(int kind) const
{
    QList<double> values;
    QStringList texts;
    // values and texts follow the model's row order, the same order labelsOf walks, so the three
    // lists line up.
    for (const checkout::ChartRow &r : m_rows->rows()) {
        values << valueOf(r);
        texts << textOf(r);
    }
    // The int is cast back to Kind; only 0, 1 and 2 name a kind.
    return TakingsChartBuilder(m_look, m_title, labelsOf(m_rows->rows()), values, texts).build(static_cast<Kind>(kind));
}

void TakingsChartWindow::drawCharts()
{
    const std::pair<QChartView *, Kind> views[] = {{LineChart, Kind::Line}, {BarChart, Kind::Bar}, {PieChart, Kind::Pie}};
    for (const auto &[view, kind] : views) {
        // The old chart is deleted only after setChart has replaced it. Each call rebuilds all
        // three charts from the current rows.
        QChart *old = view->chart();
        view->setChart(buildChart(int(kind)));
        delete old;
    }
}

QList<double> TakingsChartWindow::lineValues() const
{
    QList<double> out;
    // Reads the first series back from the chart on screen. value(0) gives null for an empty
    // series list, the cast then fails, and the result is an empty list.
    if (auto *s = qobject_cast<QLineSeries *>(LineChart->chart()->series().value(0)))
        for (const QPointF &p : s->points())
            out << p.y();
    return out;
}

QList<double> TakingsChartWindow::barValues() const
{
    QList<double> out;
    // Reads back the first bar set of the first series; a missing series or set gives an empty
    // list.
    if (auto *s = qobject_cast<QBarSeries *>(BarChart->chart()->series().value(0)))
        if (QBarSet *set = s->barSets().value(0))
            for (int i = 0; i < set->count(); ++i)
                out << set->at(i);
    return out;
}

QList<double> TakingsChartWindow::pieValues() const
{
    QList<double> out;
    if (auto *s = qobject_cast<QPieSeries *>(PieChart->chart()->series().value(0)))
        for (const QPieSlice *slice : s->slices())
            out << slice->value();
    return out;
}

void TakingsChartWindow::paintChart(QChartView *view, QPainter &painter, const QRectF &target, const QSize &size) const
{
    // Any view that is not the line or the bar view is drawn as the pie.
    const Kind kind = view == LineChart ? Kind::Line : view == BarChart ? Kind::Bar : Kind::Pie;
    // A copy of the chart laid out at a size of its own, off the screen.
    QChartView copy;
    // With WA_DontShowOnScreen, show() lays the view out without any window appearing.
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    copy.setRenderHint(QPainter::Antialiasing);
    copy.setFrameShape(QFrame::NoFrame);
    // The view's own placeholder chart is deleted once it has been replaced, as in drawCharts.
    QChart *blank = copy.chart();
    copy.setChart(buildChart(int(kind)));
    delete blank;
    copy.resize(size);
    copy.show();
    // The chart lays itself out in two rounds: its plot area, then the
    // axes' captions in the room left.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    // The whole laid-out scene, at the given size, is scaled into target, which may differ from
    // that size, as it does when printing.
    copy.scene()->render(&painter, target, QRectF(QPointF(0, 0), QSizeF(size)));
}

QImage TakingsChartWindow::picture(QChartView *view, const QSize &size) const
{
    // Filled white first, since a new image starts uninitialized and the chart's background may
    // not cover every pixel.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(view, painter, QRectF(QPointF(0, 0), QSizeF(size)), size);
    return image;
}

QString TakingsChartWindow::btnPrintDataClick()
{
    // Passes the rows model and the current chart title to previewGrid, and returns the path it
    // gives back.
    return previewGrid(context(), this, *m_rows, {m_title});
}

QString TakingsChartWindow::btnPrintChartClick()
{
    AppContext &ctx = context();
    // The current tab decides which chart prints. A tab that is not a chart view prints nothing
    // and gives an empty path.
    auto *view = qobject_cast<QChartView *>(pgcChart->currentWidget());
    if (!view)
        return {};
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // When the output goes to a file, the print dialog is skipped; a cancelled dialog ends with an
    // empty path.
    const bool toFile = choosePrintTarget(printer, ctx.ini(), QString(), m_title, ctx.clock.now());
    if (!toFile) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return {};
    }
    // The chart laid out as on a wide screen, scaled onto the page keeping its shape.
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::Antialiasing);
    // This is the page's paintable rectangle in printer pixels. kPrintedSize is scaled into it
    // keeping its 1100:720 shape: a 3000×2000 area gives about 3000×1964.
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const QSizeF fitted = QSizeF(kPrintedSize).scaled(page, Qt::KeepAspectRatio);
    paintChart(view, painter, QRectF(QPointF(0, 0), fitted), kPrintedSize);
    // The painter is ended before reporting where the file went, so printing is finished by then.
    painter.end();
    sayWherePdfWent(ctx.prompter, printer);
    // The file path only when the output went to a file; empty after a real printer.
    return toFile ? printer.outputFileName() : QString();
}

} // namespace lumba

#include "moc_TakingsChartWindow.cpp"
