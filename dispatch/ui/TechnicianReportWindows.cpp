/*
 * Four report windows built on TechnicianReportWindow: service commission, sales commission,
 * technician rebound and coach hours. Each constructor builds RowTableModels for its total and
 * detail rows (the coach window also has per-item totals) and adds one page per model. Each page's
 * print callback renders the model's current rows with m_lastPeriod. Each runSearch runs a single
 * query for the detail lines and derives the totals from that list in memory, so every page of a
 * window shows the same query. Only the service commission window gives its pages footers: sums
 * under the totals and a line count under the details.
 */
#include "dispatch/ui/TechnicianReportWindows.h"
#include "core/CodeText.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/BarInserter.h"
#include "dispatch/DispatchSettings.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumba {

using namespace dispatch;

namespace {

// Shorthand for a model's column list, used so that the column tables below can be written as
// braced lists.
template <typename Row>
using Columns = QList<typename RowTableModel<Row>::Column>;

// Rows of the three technician reports are keyed on WaiterCode.
template <typename Row>
RowTableModel<Row> *model(Columns<Row> columns, QObject *parent)
{
    return new RowTableModel<Row>(std::move(columns), [](const Row &r) { return r.WaiterCode; }, parent);
}

// Coach rows are keyed on TeacherCode instead.
template <typename Row>
RowTableModel<Row> *coachModel(Columns<Row> columns, QObject *parent)
{
    return new RowTableModel<Row>(std::move(columns), [](const Row &r) { return r.TeacherCode; }, parent);
}

// The count of a decimal column without trailing zeros.
Cell count(Money m)
{
    // Money goes into the cell as a double.
    return m.toDouble();
}

} // namespace

// Dated by business day, with an employee box.
TFrmJs_ItemServiceTcFx::TFrmJs_ItemServiceTcFx(AppContext &ctx, QWidget *parent)
    : TechnicianReportWindow(ctx, parent, QStringLiteral("营业日"), QStringLiteral("员工"))
{
    setObjectName(QStringLiteral("FrmJs_ItemServiceTcFx"));
    setWindowTitle(QStringLiteral("技师项目提成"));
    using T = ServiceTcTotal;
    // Six summary columns; the footer lambda below gives exactly six texts to match.
    m_totals = model<T>({{QStringLiteral("工号"), [](const T &r) -> Cell { return r.WaiterCode; }},
                         {QStringLiteral("姓名"), [](const T &r) -> Cell { return r.WaiterName; }},
                         {QStringLiteral("钟数"), [](const T &r) -> Cell { return count(r.ClockNumber); }},
                         {QStringLiteral("小费"), [](const T &r) -> Cell { return r.FeeMoney; }},
                         {QStringLiteral("提成"), [](const T &r) -> Cell { return r.PayMoney; }},
                         {QStringLiteral("小计"), [](const T &r) -> Cell { return r.SubTotal; }}},
                        this);
    using L = ServiceTcLine;
    // Fifteen detail columns. The column headed with the business-day caption reads CheckoutDate.
    m_lines = model<L>({{QStringLiteral("单号"), [](const L &r) -> Cell { return r.KTSN; }},
                        {QStringLiteral("卡单号"), [](const L &r) -> Cell { return r.DishCardSn; }},
                        {QStringLiteral("工号"), [](const L &r) -> Cell { return r.WaiterCode; }},
                        {QStringLiteral("姓名"), [](const L &r) -> Cell { return r.WaiterName; }},
                        {QStringLiteral("位置"), [](const L &r) -> Cell { return r.RoomDetailName; }},
                        {QStringLiteral("项目名称"), [](const L &r) -> Cell { return r.DishName; }},
                        {QStringLiteral("起钟"), [](const L &r) -> Cell { return r.SvrStartTime; }},
                        {QStringLiteral("落钟"), [](const L &r) -> Cell { return r.SvrEndTime; }},
                        {QStringLiteral("类型"), [](const L &r) -> Cell { return r.NowShift; }},
                        {QStringLiteral("小费"), [](const L &r) -> Cell { return r.FeeMoney; }},
                        {QStringLiteral("提成"), [](const L &r) -> Cell { return r.PayMoney; }},
                        {QStringLiteral("钟数"), [](const L &r) -> Cell { return count(r.ClockNumber); }},
                        {QStringLiteral("小计"), [](const L &r) -> Cell { return r.SubTotal; }},
                        {QStringLiteral("营业日"), [](const L &r) -> Cell { return r.CheckoutDate; }},
                        {QStringLiteral("下单员"), [](const L &r) -> Cell { return r.Operator; }}},
                       this);
    // The summary page carries both a print callback and a footer callback. Both read m_totals
    // when called, not when the page is added, so they see the rows of the latest search.
    addPage(QStringLiteral("技师项目提成汇总"), QStringLiteral("gridTotal"), m_totals,
            [this] { return serviceCommissionReport(m_totals->rows(), m_lastPeriod); },
            [this] {
                // The sums start from a default ServiceTcTotal and add each row's clock count,
                // tip, commission and subtotal; an empty result leaves the defaults.
                ServiceTcTotal sum;
                for (const ServiceTcTotal &t : m_totals->rows()) {
                    sum.ClockNumber += t.ClockNumber;
                    sum.FeeMoney += t.FeeMoney;
                    sum.PayMoney += t.PayMoney;
                    sum.SubTotal += t.SubTotal;
                }
                // Column 0 is blank and column 1 holds the caption. The clock count goes through
                // RowModelBase::displayText, so it looks like the grid cells above it. The money
                // sums show two decimal places; for example, tips of 10.5 and 20 give "30.50".
                return QStringList{QString(), QStringLiteral("合计"), RowModelBase::displayText(count(sum.ClockNumber)),
                                   sum.FeeMoney.toString(2), sum.PayMoney.toString(2), sum.SubTotal.toString(2)};
            });
    // The detail footer has only two texts: the caption in column 0 and the number of lines in
    // column 1. footerModel leaves every other column blank.
    addPage(QStringLiteral("技师项目提成明细"), QStringLiteral("gridDetail"), m_lines,
            [this] { return serviceCommissionReport(m_lines->rows(), m_lastPeriod); },
            [this] { return QStringList{QStringLiteral("合计"), QString::number(m_lines->rowCount())}; });
}

void TFrmJs_ItemServiceTcFx::runSearch(Db &db, const TechnicianSearch &search)
{
    // Both models come from one query: the totals are computed from the same lines that fill the
    // detail page.
    const QList<ServiceTcLine> lines = serviceCommissionLines(db, search);
    m_totals->setRows(serviceCommissionTotals(lines));
    m_lines->setRows(lines);
}

// Same period and employee bar as the service commission window.
TFrmJs_ItemSaleTcFx::TFrmJs_ItemSaleTcFx(AppContext &ctx, QWidget *parent)
    : TechnicianReportWindow(ctx, parent, QStringLiteral("营业日"), QStringLiteral("员工"))
{
    setObjectName(QStringLiteral("FrmJs_ItemSaleTcFx"));
    setWindowTitle(QStringLiteral("技师销售提成"));
    using T = SaleTcTotal;
    // Four summary columns: number, name, sales performance and tip.
    m_totals = model<T>({{QStringLiteral("工号"), [](const T &r) -> Cell { return r.WaiterCode; }},
                         {QStringLiteral("姓名"), [](const T &r) -> Cell { return r.WaiterName; }},
                         {QStringLiteral("销售业绩"), [](const T &r) -> Cell { return r.Performance; }},
                         {QStringLiteral("小费"), [](const T &r) -> Cell { return r.FeeMoney; }}},
                        this);
    using L = SaleTcLine;
    // Thirteen detail columns. Quantity and discount rate go through count, and the gift flag is
    // shown as text through yesNoText.
    m_lines = model<L>({{QStringLiteral("单号"), [](const L &r) -> Cell { return r.KTSN; }},
                        {QStringLiteral("工号"), [](const L &r) -> Cell { return r.WaiterCode; }},
                        {QStringLiteral("姓名"), [](const L &r) -> Cell { return r.WaiterName; }},
                        {QStringLiteral("项目名称"), [](const L &r) -> Cell { return r.DishName; }},
                        {QStringLiteral("数量"), [](const L &r) -> Cell { return count(r.Number); }},
                        {QStringLiteral("单位"), [](const L &r) -> Cell { return r.UnitID; }},
                        {QStringLiteral("单价"), [](const L &r) -> Cell { return r.Price; }},
                        {QStringLiteral("折扣率"), [](const L &r) -> Cell { return count(r.AgioRate); }},
                        {QStringLiteral("赠送否"), [](const L &r) -> Cell { return yesNoText(r.isGive); }},
                        {QStringLiteral("业绩"), [](const L &r) -> Cell { return r.Performance; }},
                        {QStringLiteral("小费"), [](const L &r) -> Cell { return r.FeeMoney; }},
                        {QStringLiteral("营业日"), [](const L &r) -> Cell { return r.CheckoutDate; }},
                        {QStringLiteral("下单员"), [](const L &r) -> Cell { return r.Operator; }}},
                       this);
    // Neither sales page passes a footer, so they have no sum row.
    addPage(QStringLiteral("技师销售汇总"), QStringLiteral("gridTotal"), m_totals,
            [this] { return salesPerformanceReport(m_totals->rows(), m_lastPeriod); });
    addPage(QStringLiteral("技师销售明细"), QStringLiteral("gridDetail"), m_lines,
            [this] { return salesPerformanceReport(m_lines->rows(), m_lastPeriod); });
}

void TFrmJs_ItemSaleTcFx::runSearch(Db &db, const TechnicianSearch &search)
{
    // The dispatch settings are read on every search, so a change to that flag takes effect on the
    // next search. The flag's value goes straight to the query.
    const QList<SaleTcLine> lines = salesPerformanceLines(db, DispatchSettings::read(db).isJsYjZsXs(), search);
    m_totals->setRows(salesPerformanceTotals(lines));
    m_lines->setRows(lines);
}

// Uses a plain date caption where the commission windows use the business day.
TFrmJs_WaiterChangeFx::TFrmJs_WaiterChangeFx(AppContext &ctx, QWidget *parent)
    : TechnicianReportWindow(ctx, parent, QStringLiteral("日期"), QStringLiteral("员工"))
{
    setObjectName(QStringLiteral("FrmJs_WaiterChangeFx"));
    setWindowTitle(QStringLiteral("技师反弹分析"));
    using T = WaiterChangeTotal;
    // The summary shows only each technician's rebound count.
    m_totals = model<T>({{QStringLiteral("工号"), [](const T &r) -> Cell { return r.WaiterCode; }},
                         {QStringLiteral("姓名"), [](const T &r) -> Cell { return r.WaiterName; }},
                         {QStringLiteral("反弹次数"), [](const T &r) -> Cell { return r.Times; }}},
                        this);
    using L = WaiterChangeLine;
    // Each detail line pairs the rebounded technician with the one who took the place, with the
    // start time, the change time and the reason.
    m_lines = model<L>({{QStringLiteral("单号"), [](const L &r) -> Cell { return r.KTSN; }},
                        {QStringLiteral("房床卡座"), [](const L &r) -> Cell { return r.HandBrandName; }},
                        {QStringLiteral("卡单号"), [](const L &r) -> Cell { return r.DishCardSn; }},
                        {QStringLiteral("反弹工号"), [](const L &r) -> Cell { return r.WaiterCode; }},
                        {QStringLiteral("反弹姓名"), [](const L &r) -> Cell { return r.WaiterName; }},
                        {QStringLiteral("项目名称"), [](const L &r) -> Cell { return r.ItemName; }},
                        {QStringLiteral("顶替工号"), [](const L &r) -> Cell { return r.NowWaiterCode; }},
                        {QStringLiteral("顶替姓名"), [](const L &r) -> Cell { return r.NowWaiterName; }},
                        {QStringLiteral("上钟类型"), [](const L &r) -> Cell { return r.NowShift; }},
                        {QStringLiteral("上钟时间"), [](const L &r) -> Cell { return r.StartTime; }},
                        {QStringLiteral("顶替时间"), [](const L &r) -> Cell { return r.ChangeTime; }},
                        {QStringLiteral("反弹原因"), [](const L &r) -> Cell { return r.ReasonStr; }},
                        {QStringLiteral("下单员"), [](const L &r) -> Cell { return r.Operator; }}},
                       this);
    // Both rebound pages print through waiterChangeReport with the last searched period; neither
    // has a footer.
    addPage(QStringLiteral("技师反弹汇总"), QStringLiteral("gridTotal"), m_totals,
            [this] { return waiterChangeReport(m_totals->rows(), m_lastPeriod); });
    addPage(QStringLiteral("技师反弹明细"), QStringLiteral("gridDetail"), m_lines,
            [this] { return waiterChangeReport(m_lines->rows(), m_lastPeriod); });
}

void TFrmJs_WaiterChangeFx::runSearch(Db &db, const TechnicianSearch &search)
{
    const QList<WaiterChangeLine> lines = waiterChangeLines(db, search);
    m_totals->setRows(waiterChangeTotals(lines));
    m_lines->setRows(lines);
}

// Dated, with a coach name box, plus an item box added below.
TFrmQT_TeacherWorkLog::TFrmQT_TeacherWorkLog(AppContext &ctx, QWidget *parent)
    : TechnicianReportWindow(ctx, parent, QStringLiteral("日期"), QStringLiteral("私教"))
{
    setObjectName(QStringLiteral("FrmQT_TeacherWorkLog"));
    setWindowTitle(QStringLiteral("私教工时分析"));
    // A second BarInserter, anchored on btnSearch, adds the item label and box to the bar that the
    // base constructor built.
    BarInserter bar(Panel1, btnSearch);
    bar.label(QStringLiteral("项目"));
    EdtItem = bar.edit("EdtItem", 80);
    using T = CoachHoursTotal;
    // The three coach models key on TeacherCode and show their hour or time counts through count.
    m_totals = coachModel<T>({{QStringLiteral("工号"), [](const T &r) -> Cell { return r.TeacherCode; }},
                              {QStringLiteral("姓名"), [](const T &r) -> Cell { return r.TeacherName; }},
                              {QStringLiteral("工时/次数"), [](const T &r) -> Cell { return count(r.Number); }}},
                             this);
    using L = CoachHoursLine;
    m_lines = coachModel<L>({{QStringLiteral("工号"), [](const L &r) -> Cell { return r.TeacherCode; }},
                             {QStringLiteral("姓名"), [](const L &r) -> Cell { return r.TeacherName; }},
                             {QStringLiteral("卡面编号"), [](const L &r) -> Cell { return r.CardFaceID; }},
                             {QStringLiteral("客户姓名"), [](const L &r) -> Cell { return r.ClientName; }},
                             {QStringLiteral("项目名称"), [](const L &r) -> Cell { return r.ItemName; }},
                             {QStringLiteral("小时/次数"), [](const L &r) -> Cell { return count(r.Number); }},
                             {QStringLiteral("操作员"), [](const L &r) -> Cell { return r.Operator; }},
                             {QStringLiteral("日期"), [](const L &r) -> Cell { return r.CreateDate; }},
                             {QStringLiteral("备注"), [](const L &r) -> Cell { return r.Memo; }}},
                            this);
    using I = CoachItemTotal;
    m_items = coachModel<I>({{QStringLiteral("工号"), [](const I &r) -> Cell { return r.TeacherCode; }},
                             {QStringLiteral("姓名"), [](const I &r) -> Cell { return r.TeacherName; }},
                             {QStringLiteral("项目编码"), [](const I &r) -> Cell { return r.ItemCode; }},
                             {QStringLiteral("项目名称"), [](const I &r) -> Cell { return r.ItemName; }},
                             {QStringLiteral("工时/次数"), [](const I &r) -> Cell { return count(r.Number); }}},
                            this);
    // Three pages, so the tabs are the frame's first sheet plus two added ones.
    addPage(QStringLiteral("私教工时汇总"), QStringLiteral("gridTotal"), m_totals,
            [this] { return coachHoursReport(m_totals->rows(), m_lastPeriod); });
    addPage(QStringLiteral("私教工时明细"), QStringLiteral("gridDetail"), m_lines,
            [this] { return coachHoursReport(m_lines->rows(), m_lastPeriod); });
    addPage(QStringLiteral("私教分项目工时汇总"), QStringLiteral("gridItem"), m_items,
            [this] { return coachHoursReport(m_items->rows(), m_lastPeriod); });
}

// The base handler runs first. The m_shown flag makes only the first show start a search; later
// shows of the same window leave the grids as they are.
void TFrmQT_TeacherWorkLog::showEvent(QShowEvent *e)
{
    TechnicianReportWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    btnSearchClick();
}

void TFrmQT_TeacherWorkLog::runSearch(Db &db, const TechnicianSearch &search)
{
    // The item box text goes in as typed, while the name comes already trimmed from search().
    const QList<CoachHoursLine> lines = coachHoursLines(db, {search.period, search.name, EdtItem->text()});
    m_totals->setRows(coachHoursTotals(lines));
    m_lines->setRows(lines);
    // All three coach models are filled from the one list of lines, so the item totals agree with
    // the detail page.
    m_items->setRows(coachItemTotals(lines));
}

} // namespace lumba

#include "moc_TechnicianReportWindows.cpp"
