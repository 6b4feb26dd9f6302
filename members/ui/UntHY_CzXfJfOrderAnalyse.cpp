/*
 * A screen that ranks cards by their recharges, bonuses, consumption and points. The constructor
 * builds a row model keyed by card code and lets buildAnalysisListPage wrap it in a grid, a sort
 * proxy and a title sort cycle. The first show opens the head office and leaves the ranking empty.
 * "查询" runs the query dialog, and on acceptance BuildRanking fills the model through
 * members::BuildRanking. It also records the card kind and the period only when that read
 * succeeds. Export, print and the shownText and shownCount accessors all read through the proxy,
 * so they follow the sort the user chose.
 */
#include "members/ui/UntHY_CzXfJfOrderAnalyse.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/MemberAnalyses.h"
#include "members/ui/AnalysisListPage.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_QryWinHlp.h"

#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace lumba::members {

namespace {

using RankingColumn = RowTableModel<RankingRow>::Column;

// A figure shown as counted (50, 12.5), where the grid gives no format.
RankingColumn plainFigure(const char *caption, Money RankingRow::*field)
{
    RankingColumn c{QString::fromUtf8(caption), [field](const RankingRow &r) -> Cell { return (r.*field).toDouble(); }};
    // Right alignment lines these cells up with the other figure columns.
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

QList<RankingColumn> columns()
{
    // This column order fixes the column indices that title clicks and shownText use.
    return {textColumn<RankingRow>("卡类型", &RankingRow::CardGroupName),
            textColumn<RankingRow>("卡面编号", &RankingRow::CardFaceID),
            textColumn<RankingRow>("持卡客户", &RankingRow::ClientName),
            plainFigure("积分", &RankingRow::JiFenValue),
            figureColumn<RankingRow>("充值", &RankingRow::ChongZhiValue),
            plainFigure("充值赠送或计次卡充值", &RankingRow::CzZsCardValue),
            figureColumn<RankingRow>("消费", &RankingRow::XiaoFeiValue),
            textColumn<RankingRow>("备注", &RankingRow::Memo)};
}

} // namespace

TFrmHY_CzXfJfOrderAnalyse::TFrmHY_CzXfJfOrderAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"));
    setWindowTitle(QStringLiteral("消费积分排行"));
    pgc->setTabText(0, QStringLiteral(">>会员消费积分充值汇总排行分析  "));
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::btnDelClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::BtnSaveClick);
    // Each row's key is its CardCode.
    m_model = new RowTableModel<RankingRow>(columns(), [](const RankingRow &r) { return r.CardCode; }, this);
    const AnalysisListPage page = buildAnalysisListPage(*this, QStringLiteral("排行分析"), m_model);
    GroupBox = page.group;
    MemberDBGrid = page.grid;
    m_proxy = page.proxy;
    m_sort = page.sort;
    runQuery = [](TFrmHY_QryWinHlp *d) { return d->ShowModal(); };
}

TFrmHY_CzXfJfOrderAnalyse::~TFrmHY_CzXfJfOrderAnalyse() = default;

void TFrmHY_CzXfJfOrderAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The guard makes FormShow run on the first show only, so hiding and showing the screen again
    // keeps the ranking.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_CzXfJfOrderAnalyse::FormShow()
{
    // The ranking opens empty; an unreachable head office is said at once.
    context().PubDM.openHeadOffice(&prompter());
    // An empty row list clears any ranking left from before.
    m_model->setRows({});
    MemberDBGrid->resizeColumnsToContents();
}

void TFrmHY_CzXfJfOrderAnalyse::btnDelClick()
{
    TFrmHY_QryWinHlp dialog(context(), this);
    // The dialog lives on the stack, so it must not delete itself when it closes.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryKind = memberAnalysisKindName(MemberAnalysisKind::MemberOrder);
    // The return value of runQuery is ignored; only dialog.result() decides whether a ranking is
    // built.
    runQuery(&dialog);
    // Cancel leaves the ranking as it is.
    if (!dialog.result() || !context().PubDM.openHeadOffice(&prompter()))
        return;
    BuildRanking(rankingLogConditions(*dialog.result()), dialog.ResultCardKind,
                 rankingPeriod(dialog.ResultStartDate, dialog.ResultEndDate));
}

void TFrmHY_CzXfJfOrderAnalyse::BuildRanking(const BoundQuery &logConditions, const QString &cardKind,
                                             const QString &period)
{
    QList<RankingRow> rows;
    // The rows are filled inside the action. On failure this returns before anything below runs,
    // so the model, m_cardKind and m_period keep the previous ranking.
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                         [&] { rows = members::BuildRanking(m_ho, logConditions, cardKind, period); }))
        return;
    // These are stored only after a successful read, so cardKind() and period() always describe
    // the rows shown.
    m_cardKind = cardKind;
    m_period = period;
    m_model->setRows(std::move(rows));
    MemberDBGrid->resizeColumnsToContents();
}

void TFrmHY_CzXfJfOrderAnalyse::btnAddClick()
{
    // The proxy is exported rather than the model, so the file follows the sort shown on screen.
    ExportGridToFile(m_proxy);
}

void TFrmHY_CzXfJfOrderAnalyse::BtnSaveClick()
{
    previewGrid(context(), this, *m_proxy, {QStringLiteral("会员积分消费充值汇总排行表")});
}

void TFrmHY_CzXfJfOrderAnalyse::MemberDBGridTitleClick(int column)
{
    // Each title click advances the sort cycle for that column.
    m_sort->click(column);
}

int TFrmHY_CzXfJfOrderAnalyse::shownCount() const
{
    // The count and the rows are taken from the proxy, so row indices follow the shown sort, not
    // the model's order.
    return m_proxy->rowCount();
}

QString TFrmHY_CzXfJfOrderAnalyse::shownText(int row, int column) const
{
    return m_proxy->index(row, column).data().toString();
}

} // namespace lumba::members

#include "moc_UntHY_CzXfJfOrderAnalyse.cpp"
