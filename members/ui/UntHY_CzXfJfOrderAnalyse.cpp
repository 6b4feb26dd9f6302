#include "members/ui/UntHY_CzXfJfOrderAnalyse.h"

#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/reports/GridPrinter.h"
#include "members/MemberAnalyses.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_QryWinHlp.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace lumba::members {

namespace {

using Row = RankingRow;
using Column = RowTableModel<Row>::Column;

Column text(const char *caption, QString Row::*field)
{
    return {QString::fromUtf8(caption), [field](const Row &r) -> Cell { return r.*field; }};
}

Column figure(const char *caption, Money Row::*field)
{
    Column c{QString::fromUtf8(caption), [field](const Row &r) -> Cell { return r.*field; }};
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

QList<Column> columns()
{
    return {text("卡类型", &Row::CardGroupName),
            text("卡面编号", &Row::CardFaceID),
            text("持卡客户", &Row::ClientName),
            figure("积分", &Row::JiFenValue),
            figure("充值", &Row::ChongZhiValue),
            figure("充值赠送或计次卡充值", &Row::CzZsCardValue),
            figure("消费", &Row::XiaoFeiValue),
            text("备注", &Row::Memo)};
}

} // namespace

TFrmHY_CzXfJfOrderAnalyse::TFrmHY_CzXfJfOrderAnalyse(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"));
    setWindowTitle(QStringLiteral("消费积分排行"));
    pgc->setTabText(0, QStringLiteral(">>会员消费积分充值汇总排行分析  "));
    btnDel->setText(QStringLiteral("查询"));
    btnAdd->setText(QStringLiteral("导出"));
    BtnSave->setText(QStringLiteral("打印"));
    // "查询" first, as the analyses' bars read.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        bar->removeWidget(btnDel);
        bar->insertWidget(0, btnDel);
    }
    connect(btnDel, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::btnDelClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CzXfJfOrderAnalyse::BtnSaveClick);

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(4, 4, 4, 4);
    GroupBox = new QGroupBox(QStringLiteral("排行分析"), TabSheet1);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    auto *inner = new QVBoxLayout(GroupBox);
    inner->setContentsMargins(4, 4, 4, 4);
    m_model = new RowTableModel<Row>(columns(), [](const Row &r) { return r.CardCode; }, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::EditRole);
    MemberDBGrid = makeRowGrid(GroupBox, QStringLiteral("MemberDBGrid"));
    MemberDBGrid->setModel(m_proxy);
    MemberDBGrid->horizontalHeader()->setStretchLastSection(true);
    MemberDBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    inner->addWidget(MemberDBGrid);
    lay->addWidget(GroupBox, 1);
    m_sort = new TitleSortCycle(MemberDBGrid, m_proxy);
    runQuery = [](TFrmHY_QryWinHlp *d) { return d->ShowModal(); };
}

TFrmHY_CzXfJfOrderAnalyse::~TFrmHY_CzXfJfOrderAnalyse() = default;

void TFrmHY_CzXfJfOrderAnalyse::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmHY_CzXfJfOrderAnalyse::FormShow()
{
    // The ranking opens empty; an unreachable head office is said at once.
    context().PubDM.openHeadOffice(&prompter());
    m_model->setRows({});
}

void TFrmHY_CzXfJfOrderAnalyse::btnDelClick()
{
    TFrmHY_QryWinHlp dialog(context(), this);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryKind = memberAnalysisKindName(MemberAnalysisKind::MemberOrder);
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
    QList<Row> rows;
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                         [&] { rows = members::BuildRanking(m_ho, logConditions, cardKind, period); }))
        return;
    m_cardKind = cardKind;
    m_period = period;
    m_model->setRows(std::move(rows));
    MemberDBGrid->resizeColumnsToContents();
}

void TFrmHY_CzXfJfOrderAnalyse::btnAddClick()
{
    ExportGridToFile(m_proxy);
}

void TFrmHY_CzXfJfOrderAnalyse::BtnSaveClick()
{
    previewGrid(context(), this, *m_proxy, {QStringLiteral("会员积分消费充值汇总排行表")});
}

void TFrmHY_CzXfJfOrderAnalyse::MemberDBGridTitleClick(int column)
{
    m_sort->click(column);
}

int TFrmHY_CzXfJfOrderAnalyse::shownCount() const
{
    return m_proxy->rowCount();
}

QString TFrmHY_CzXfJfOrderAnalyse::shownText(int row, int column) const
{
    return m_proxy->index(row, column).data().toString();
}

} // namespace lumba::members
