/*
 * Implements two head-office report windows: a card-value log and recharges per day and method.
 * Both reuse the inherited button bar, so BtnSave queries, btnDel prints and an added btnExport
 * exports. On first show FormShow clears the filter and shows an empty report without touching the
 * database. A query opens a modal dialog through runQuery, stores its result and reloads inside
 * runScreenAction, so a failed read leaves the previous display in place. The log window shows the
 * same rows both as a printed-report preview and as a grid with a subtotal footer, and printing or
 * exporting follows the tab that is current.
 */
#include "members/ui/CardValueWindows.h"

#include "core/DataModules.h"
#include "core/StockBillServices.h"
#include "core/reports/PrintRecord.h"
#include "core/ui/GridFooter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "core/ui/reports/ReportPreview.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_QryWinHlp.h"
#include "members/ui/UntHy_QryInFrm.h"

#include <QConcatenateTablesProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// Names of the report templates that ReportPreview renders for each window.
const QString kCardLogTemplate = QStringLiteral("YingYe/CardOpLogDetail");
const QString kDailyTemplate = QStringLiteral("YingYe/AddCardValue");

using LogColumn = RowTableModel<CardLogRow>::Column;

// Builds a text column that reads whichever QString member the member pointer names, so one helper
// serves every text field of CardLogRow.
LogColumn textColumn(const char *caption, QString CardLogRow::*field)
{
    return {QString::fromUtf8(caption), [field](const CardLogRow &r) -> Cell { return r.*field; }};
}

// An amount with two decimals ("0.00"), or as the database keeps it.
LogColumn amountColumn(const char *caption, Money CardLogRow::*field, bool twoDecimals)
{
    // With twoDecimals the Money value goes into the cell as it is; otherwise generalNumber
    // formats it. Amount columns are right-aligned.
    LogColumn c{QString::fromUtf8(caption), [field, twoDecimals](const CardLogRow &r) -> Cell {
                    if (twoDecimals)
                        return r.*field;
                    return generalNumber(r.*field);
                }};
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The seven amount columns, in the grid's order, from its sixth column.
constexpr Money CardLogRow::*kAmounts[] = {&CardLogRow::OldCardValue, &CardLogRow::OldJiFenValue, &CardLogRow::CardValue,
                                           &CardLogRow::ZsCardValue,  &CardLogRow::JiFenValue,    &CardLogRow::NowCardValue,
                                           &CardLogRow::NowJiFenValue};
// The five text columns before the amounts: operation, shop, card type, face number and client.
constexpr int kFirstAmountColumn = 5;

QList<LogColumn> logColumns()
{
    // Fourteen columns: five text, seven amounts and two text. Only OldCardValue and CardValue use
    // two decimals, which is the same test BuildSummary applies to its footer.
    return {textColumn("操作", &CardLogRow::OpTypeFlag),
            textColumn("店号", &CardLogRow::HotelID),
            textColumn("卡类型", &CardLogRow::CardGroupName),
            textColumn("卡面编号", &CardLogRow::CardFaceID),
            textColumn("持卡客户", &CardLogRow::ClientName),
            amountColumn("原卡余额", &CardLogRow::OldCardValue, true),
            amountColumn("原卡积分", &CardLogRow::OldJiFenValue, false),
            amountColumn("现卡增额", &CardLogRow::CardValue, true),
            amountColumn("充值卡优惠/次卡与时段卡充值", &CardLogRow::ZsCardValue, false),
            amountColumn("卡加减积分", &CardLogRow::JiFenValue, false),
            amountColumn("现卡余额", &CardLogRow::NowCardValue, false),
            amountColumn("现卡积分", &CardLogRow::NowJiFenValue, false),
            textColumn("充值日期", &CardLogRow::CreateDate),
            textColumn("经手人", &CardLogRow::Operator)};
}

// A summary text as a page shows it: one line per line feed.
QString forPage(const QString &text)
{
    // Removing carriage returns turns "a\r\nb" into "a\nb", so a CRLF line break does not show as
    // an extra break on the page.
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t;
}

ReportData cardLogReport(const QList<CardLogRow> &rows, const QString &rightStr, const CardValueSummary &s)
{
    // One head record carries the date range and the five summary memos, and each log row adds one
    // detail record. The detail records also carry HotelName and CKSN, which the grid does not
    // show.
    ReportData data;
    data.templateName = kCardLogTemplate;
    data.detailName = QStringLiteral("RptHead");
    data.head = {PrintRecord()
                     .text(QStringLiteral("RptRightStr"), rightStr)
                     .text(QStringLiteral("FootMemo1"), forPage(s.FootMemo1))
                     .text(QStringLiteral("FootMemo2"), forPage(s.FootMemo2))
                     .text(QStringLiteral("FootMemo3"), forPage(s.FootMemo3))
                     .text(QStringLiteral("FootMemo4"), forPage(s.FootMemo4))
                     .text(QStringLiteral("FootMemo5"), forPage(s.FootMemo5))};
    for (const CardLogRow &r : rows)
        data.detail << PrintRecord()
                           .text(QStringLiteral("OpTypeFlag"), r.OpTypeFlag)
                           .text(QStringLiteral("HotelName"), r.HotelName)
                           .text(QStringLiteral("CKSN"), r.CKSN)
                           .text(QStringLiteral("CardGroupName"), r.CardGroupName)
                           .text(QStringLiteral("CardFaceID"), r.CardFaceID)
                           .text(QStringLiteral("ClientName"), r.ClientName)
                           .number(QStringLiteral("OldCardValue"), r.OldCardValue)
                           .number(QStringLiteral("OldJiFenValue"), r.OldJiFenValue)
                           .number(QStringLiteral("CardValue"), r.CardValue)
                           .number(QStringLiteral("ZsCardValue"), r.ZsCardValue)
                           .number(QStringLiteral("JiFenValue"), r.JiFenValue)
                           .number(QStringLiteral("NowCardValue"), r.NowCardValue)
                           .number(QStringLiteral("NowJiFenValue"), r.NowJiFenValue)
                           .text(QStringLiteral("CreateDate"), r.CreateDate)
                           .text(QStringLiteral("Operator"), r.Operator);
    return data;
}

ReportData dailyRechargeReport(const QList<RechargeByMethodRow> &rows, const QString &rightStr)
{
    // Only the date range goes into the head record, and each row becomes one detail record with
    // its four amounts.
    ReportData data;
    data.templateName = kDailyTemplate;
    data.detailName = QStringLiteral("RptHead");
    data.head = {PrintRecord().text(QStringLiteral("RptRightStr"), rightStr)};
    for (const RechargeByMethodRow &r : rows)
        data.detail << PrintRecord()
                           .text(QStringLiteral("CheckoutDate"), r.CheckoutDate)
                           .text(QStringLiteral("CheckTypeName"), r.CheckTypeName)
                           .number(QStringLiteral("JiFenValue"), r.JiFenValue)
                           .number(QStringLiteral("CardValue"), r.CardValue)
                           .number(QStringLiteral("ZsCardValue"), r.ZsCardValue)
                           .number(QStringLiteral("RealCardValue"), r.RealCardValue);
    return data;
}

// The window's caption at the end of its button bar.
void addPanelText(QWidget *bar, const QString &text)
{
    // The label is only laid out when the bar uses a box layout; otherwise it is merely parented
    // to the bar.
    auto *label = new QLabel(text, bar);
    label->setObjectName(QStringLiteral("lblPanel"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    if (auto *lay = qobject_cast<QBoxLayout *>(bar->layout()))
        lay->addWidget(label);
}

// The report windows have no template designer.
void hideDesigner(QPushButton *button)
{
    // The button keeps its text but is hidden, so the inherited btnAdd does nothing visible here.
    button->setText(QStringLiteral("设计"));
    button->hide();
}

} // namespace

// ---- The card-value log ----

TFrmHY_CardLogAnalyse::TFrmHY_CardLogAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_CardLogAnalyse"));
    setWindowTitle(QStringLiteral("会员充值消费明细"));
    // The inherited buttons take new roles: btnAdd is hidden, btnDel prints and BtnSave queries. A
    // separate export button is added next to BtnExit.
    hideDesigner(btnAdd);
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("查询"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    addPanelText(Panel1, QStringLiteral(">> 会员充值消费明细 "));
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_CardLogAnalyse::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CardLogAnalyse::BtnSaveClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmHY_CardLogAnalyse::btnExportClick);

    // The first tab is the printed-report preview, and tbFormat1 is just another name for the
    // inherited TabSheet1.
    tbFormat1 = TabSheet1;
    pgc->setTabText(0, QStringLiteral("格式一"));
    auto *reportLay = new QVBoxLayout(tbFormat1);
    reportLay->setContentsMargins(0, 0, 0, 0);
    m_preview = new ReportPreview(ctx, tbFormat1);
    frPrv = m_preview->widget();
    reportLay->addWidget(m_preview->area());

    tbFormat2 = new QWidget(pgc);
    tbFormat2->setObjectName(QStringLiteral("tbFormat2"));
    pgc->addTab(tbFormat2, QStringLiteral("格式二"));
    auto *gridLay = new QVBoxLayout(tbFormat2);
    gridLay->setContentsMargins(0, 0, 0, 0);
    gridLay->setSpacing(0);
    // The grid model uses the log columns and keys each row by its CardOpLsh.
    m_rows = new RowTableModel<CardLogRow>(logColumns(), [](const CardLogRow &r) { return r.CardOpLsh; }, this);
    DBGrid = makeRowGrid(tbFormat2, QStringLiteral("DBGrid"));
    DBGrid->setModel(m_rows);
    DBGrid->horizontalHeader()->setStretchLastSection(false);
    // Columns can be resized by hand. BuildSummary sizes them to their contents after each load.
    DBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridLay->addWidget(DBGrid, 1);
    DBGridFooter = new GridFooter(DBGrid, tbFormat2, QStringLiteral("DBGridFooter"));
    gridLay->addWidget(DBGridFooter);
    pgc->setCurrentWidget(tbFormat2);
    // The dialog is run through this member function so how it is shown can be replaced. By
    // default it is shown modally.
    runQuery = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };
    resize(1000, 660);
}

TFrmHY_CardLogAnalyse::~TFrmHY_CardLogAnalyse() = default;

void TFrmHY_CardLogAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The m_shown guard makes only the first show reset the window, so hiding and showing it again
    // keeps the last query.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_CardLogAnalyse::FormShow()
{
    pgc->setCurrentWidget(tbFormat2);
    // With no list and no totals, BuildSummary does not open the head office, and it shows empty
    // rows and an empty report.
    m_list.reset();
    BuildSummary(false);
}

void TFrmHY_CardLogAnalyse::BtnSaveClick()
{
    TFrmHy_QryInFrm dialog(context(), this);
    // The dialog lives on the stack, so it must not delete itself when closed.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryMode = cardQueryModeName(CardQueryMode::tbHYFX);
    runQuery(&dialog);
    // A cancelled dialog leaves no result, so the shown data stays as it was.
    if (!dialog.result())
        return;
    m_list = cardQueryStatement(*dialog.result());
    StartDate = dialog.FromDate;
    EndDate = dialog.ToDate;
    // The right-hand page text combines the dialog's from and to dates.
    RptRightStr = QStringLiteral("日期:") + StartDate + QStringLiteral(" 至 ") + EndDate;
    BuildSummary(true);
}

void TFrmHY_CardLogAnalyse::BuildSummary(bool withTotals)
{
    // The head office is opened when it is not yet; out of reach, the
    // window keeps what it shows.
    if ((withTotals || m_list) && !context().PubDM.openHeadOffice(&prompter()))
        return;
    CardValueSummary summary;
    QList<CardLogRow> rows;
    // Both reads run as one action. If either fails, the method returns before m_summary, the grid
    // or the preview change.
    const bool read = runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        summary = members::BuildSummary(m_ho, context().session.hotelId(), StartDate, EndDate, withTotals);
        if (m_list)
            rows = loadCardLogRows(m_ho, *m_list);
    });
    if (!read)
        return;
    m_summary = summary;
    m_rows->setRows(rows);
    // The footer starts with five blanks, the card-type column gets "小计", and the seven sums
    // follow. For example, CardValue rows of 10 and 5.5 give "15.50". The date and operator
    // columns get no footer text.
    QStringList foot;
    for (int c = 0; c < kFirstAmountColumn; ++c)
        foot << QString();
    foot[2] = QStringLiteral("小计");
    for (Money CardLogRow::*field : kAmounts) {
        Money sum;
        for (const CardLogRow &r : rows)
            sum += r.*field;
        // Uses the same two-decimal choice as amountColumn, so each footer cell is formatted like
        // its column.
        const bool twoDecimals = field == &CardLogRow::OldCardValue || field == &CardLogRow::CardValue;
        foot << (twoDecimals ? sum.toString(2) : generalNumber(sum));
    }
    DBGrid->resizeColumnsToContents();
    DBGridFooter->setTexts(foot);
    DBGridFooter->fitColumns();
    // The preview tab is refreshed with the same rows even while the grid tab is in front.
    m_preview->show(cardLogReport(rows, RptRightStr, m_summary));
}

void TFrmHY_CardLogAnalyse::btnDelClick()
{
    if (pgc->currentWidget() == tbFormat1) {
        m_preview->print(this, windowTitle());
        return;
    }
    // The rows and the footer are printed as one table, so the printout ends with the subtotal
    // line.
    QConcatenateTablesProxyModel printed;
    printed.addSourceModel(m_rows);
    printed.addSourceModel(DBGridFooter->footerModel());
    previewGrid(context(), this, printed, {QStringLiteral("卡类充值消费积分明细")});
}

void TFrmHY_CardLogAnalyse::btnExportClick()
{
    if (pgc->currentWidget() == tbFormat1) {
        m_preview->askAndExport(this, prompter(), false, windowTitle());
        return;
    }
    // Grid export writes only m_rows, without the subtotal footer.
    ExportGridToFile(m_rows);
}

// ---- Recharges per day and method ----

TFrmHY_CardCzDayAnalyse::TFrmHY_CardCzDayAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_CardCzDayAnalyse"));
    setWindowTitle(QStringLiteral("会员充值日统计分析"));
    // Same button roles as the log window, but with a single report tab and no grid.
    hideDesigner(btnAdd);
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("查询"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    addPanelText(Panel1, QStringLiteral(">> 会员充值日统计分析 "));
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_CardCzDayAnalyse::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CardCzDayAnalyse::BtnSaveClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmHY_CardCzDayAnalyse::btnExportClick);
    pgc->setTabText(0, QStringLiteral("营业日分析表"));
    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    m_preview = new ReportPreview(ctx, TabSheet1);
    frPrv = m_preview->widget();
    lay->addWidget(m_preview->area());
    runQuery = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };
    resize(1000, 660);
}

TFrmHY_CardCzDayAnalyse::~TFrmHY_CardCzDayAnalyse() = default;

void TFrmHY_CardCzDayAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_CardCzDayAnalyse::FormShow()
{
    // Clearing the filter makes ShowDailyReport show an empty report without reaching the
    // database.
    m_filter.reset();
    ShowDailyReport();
}

void TFrmHY_CardCzDayAnalyse::BtnSaveClick()
{
    TFrmHY_QryWinHlp dialog(context(), this);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // The query dialog is told which analysis to collect a filter for.
    dialog.QueryKind = memberAnalysisKindName(MemberAnalysisKind::AddCardValue);
    runQuery(&dialog);
    if (!dialog.result())
        return;
    m_filter = dialog.result();
    // The dialog's own caption becomes the page's right-hand text.
    RptRightStr = dialog.ResultCaption;
    ShowDailyReport();
}

void TFrmHY_CardCzDayAnalyse::ShowDailyReport()
{
    QList<RechargeByMethodRow> rows;
    // Without a filter the rows stay empty. If the head office cannot be opened or the read fails,
    // the method returns and m_report keeps its previous rows.
    if (m_filter) {
        if (!context().PubDM.openHeadOffice(&prompter()))
            return;
        if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { rows = loadRechargeByMethod(m_ho, *m_filter); }))
            return;
    }
    m_report = rows;
    m_preview->show(dailyRechargeReport(m_report, RptRightStr));
}

void TFrmHY_CardCzDayAnalyse::btnDelClick()
{
    // This window only has the report preview, so printing and exporting always act on it.
    m_preview->print(this, windowTitle());
}

void TFrmHY_CardCzDayAnalyse::btnExportClick()
{
    m_preview->askAndExport(this, prompter(), false, windowTitle());
}

} // namespace lumba::members

#include "moc_CardValueWindows.cpp"
