#include "customer/ui/UntCs_ShinAnalyze.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/GridColumns.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/SkinWidgets.h"
#include "customer/ui/UntCs_ShinAnalyzeDetail.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_ShinAnalyze::TFrmCs_ShinAnalyze(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinAnalyze"));
    setWindowTitle(QStringLiteral("皮肤分析"));
    pgc->setTabText(0, QStringLiteral("皮肤分析"));
    btnAdd->setText(QStringLiteral("皮肤分析"));
    BtnSave->setText(QStringLiteral("院内护理报告"));
    btnDel->setText(QStringLiteral("家庭护理报告"));
    BarInserter records(Panel1, btnDel);
    btnEdit = records.button("btnEdit", QStringLiteral("编辑"));
    btnDelete = records.button("btnDelete", QStringLiteral("删除"));
    BarInserter search(Panel1, BtnExit);
    btnQuery = search.button("btnQuery", QStringLiteral("查询"));

    m_rows = new RowTableModel<SkinAnalysis>(
        {textColumn<SkinAnalysis>(QStringLiteral("客户编号"), [](const SkinAnalysis &a) { return a.CardFaceID; }),
         textColumn<SkinAnalysis>(QStringLiteral("客户姓名"), [](const SkinAnalysis &a) { return a.ClientName; }),
         textColumn<SkinAnalysis>(QStringLiteral("检测员"), [](const SkinAnalysis &a) { return a.WaiterName; }),
         textColumn<SkinAnalysis>(QStringLiteral("检查时间"), [](const SkinAnalysis &a) { return a.CreateDate; })},
        [](const SkinAnalysis &a) { return a.FxLsh; }, this);
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);

    // The search panel, hidden until asked for.
    pnlQuery = new QGroupBox(QStringLiteral("查询条件"), TabSheet1);
    pnlQuery->setObjectName(QStringLiteral("pnlQuery"));
    auto *query = new QHBoxLayout(pnlQuery);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    auto line = [this](const char *name) {
        auto *e = new QLineEdit(pnlQuery);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(30);
        return e;
    };
    EdtCardCode = line("EdtCardCode");
    EdtClientName = line("EdtClientName");
    EdtWaiter = line("EdtWaiter");
    auto date = [this](const char *name) {
        auto *e = new QDateEdit(pnlQuery);
        e->setObjectName(QLatin1String(name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        e->setMinimumHeight(30);
        return e;
    };
    EdtStartDate = date("EdtStartDate");
    EdtEndDate = date("EdtEndDate");
    left->addRow(QStringLiteral("客户编号"), EdtCardCode);
    left->addRow(QStringLiteral("客户姓名"), EdtClientName);
    left->addRow(QStringLiteral("分析员"), EdtWaiter);
    right->addRow(QStringLiteral("开始日期"), EdtStartDate);
    right->addRow(QStringLiteral("结束日期"), EdtEndDate);
    query->addLayout(left);
    query->addLayout(right);
    auto *queryButtons = new QVBoxLayout;
    btnFind = new QPushButton(QStringLiteral("确定"), pnlQuery);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnClose = new QPushButton(QStringLiteral("关闭"), pnlQuery);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnFind, btnClose}) {
        b->setMinimumSize(80, 32);
        queryButtons->addWidget(b);
    }
    query->addLayout(queryButtons);
    pnlQuery->hide();
    page->addWidget(pnlQuery);

    auto *body = new QHBoxLayout;
    DbCheckGrid = makeRowGrid(TabSheet1, QStringLiteral("DbCheckGrid"), 30);
    DbCheckGrid->setModel(m_rows);
    DbCheckGrid->setColumnWidth(0, 110);
    DbCheckGrid->setColumnWidth(1, 100);
    DbCheckGrid->setColumnWidth(2, 80);
    body->addWidget(DbCheckGrid, 3);
    auto *texts = new QVBoxLayout;
    EdtFieldLog = new QTextEdit(TabSheet1);
    EdtFieldLog->setObjectName(QStringLiteral("EdtFieldLog"));
    EdtHuLiSheJiLog = new QTextEdit(TabSheet1);
    EdtHuLiSheJiLog->setObjectName(QStringLiteral("EdtHuLiSheJiLog"));
    EdtFieldFxLog = new QTextEdit(TabSheet1);
    EdtFieldFxLog->setObjectName(QStringLiteral("EdtFieldFxLog"));
    for (QTextEdit *t : {EdtFieldLog, EdtHuLiSheJiLog, EdtFieldFxLog})
        t->setReadOnly(true);
    texts->addWidget(skinGroup(TabSheet1, QStringLiteral("皮肤分析"), EdtFieldLog));
    texts->addWidget(skinGroup(TabSheet1, QStringLiteral("护理设计"), EdtHuLiSheJiLog));
    texts->addWidget(skinGroup(TabSheet1, QStringLiteral("分析结果"), EdtFieldFxLog));
    body->addLayout(texts, 2);
    page->addLayout(body, 1);

    connect(DbCheckGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmCs_ShinAnalyze::showCurrent);
    connect(DbCheckGrid, &QTableView::doubleClicked, this, &TFrmCs_ShinAnalyze::DbCheckGridDblClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::DbCheckGridDblClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnDeleteClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnDelClick);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnQueryClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnFindClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnCloseClick);
    runDetail = [](TFrmCs_ShinAnalyzeDetail *w) { w->ShowModal(); };
}

void TFrmCs_ShinAnalyze::firstShow()
{
    FormShow();
}

void TFrmCs_ShinAnalyze::FormShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today.addDays(-7));
    EdtEndDate->setDate(today);
    btnFindClick();
}

int TFrmCs_ShinAnalyze::currentRow() const
{
    const int r = DbCheckGrid->currentIndex().row();
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_ShinAnalyze::showCurrent()
{
    const int r = currentRow();
    const SkinAnalysis a = r >= 0 ? m_rows->row(r) : SkinAnalysis{};
    EdtFieldLog->setPlainText(a.FieldLog);
    setSkinRichText(EdtHuLiSheJiLog, a.HuLiSheJiLog);
    setSkinRichText(EdtFieldFxLog, a.FieldFxLog);
}

void TFrmCs_ShinAnalyze::btnFindClick()
{
    pnlQuery->hide();
    const SkinAnalysisSearch s{EdtStartDate->date(), EdtEndDate->date(), EdtCardCode->text(), EdtClientName->text(),
                               EdtWaiter->text()};
    QList<SkinAnalysis> found;
    runScreenAction(prompter(), QStringLiteral("查询失败!"),
                    [&] { found = SkinAnalyses(context().operatorDesk()).search(s); });
    m_rows->setRows(found);
    if (!found.isEmpty())
        DbCheckGrid->selectRow(0);
    showCurrent();
}

void TFrmCs_ShinAnalyze::openDetail(const QString &mode)
{
    TFrmCs_ShinAnalyzeDetail detail(context(), this);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    detail.ListQuery = m_rows;
    detail.ListRow = mode == QLatin1String("mod") ? currentRow() : -1;
    runDetail(&detail);
    if (detail.isVisible())
        detail.close();
    if (m_rows->isRow(detail.ListRow))
        DbCheckGrid->selectRow(detail.ListRow);
    showCurrent();
}

void TFrmCs_ShinAnalyze::btnAddClick()
{
    openDetail(QStringLiteral("add"));
}

void TFrmCs_ShinAnalyze::DbCheckGridDblClick()
{
    if (currentRow() >= 0)
        openDetail(QStringLiteral("mod"));
}

void TFrmCs_ShinAnalyze::btnDeleteClick()
{
    const int r = currentRow();
    if (r < 0 || !prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None))
        return;
    const QString fxLsh = m_rows->row(r).FxLsh;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { SkinAnalyses(context().operatorDesk()).remove(fxLsh); }))
        return;
    m_rows->removeRowAt(r);
    showCurrent();
}

void TFrmCs_ShinAnalyze::BtnSaveClick()
{
    const int r = currentRow();
    if (r >= 0)
        showSkinReport(context(), this, QStringLiteral("CorpHuLi"), m_rows->row(r).FxLsh);
}

void TFrmCs_ShinAnalyze::btnDelClick()
{
    const int r = currentRow();
    if (r >= 0)
        showSkinReport(context(), this, QStringLiteral("HomeHuLi"), m_rows->row(r).FxLsh);
}

void TFrmCs_ShinAnalyze::btnQueryClick()
{
    pnlQuery->show();
    EdtCardCode->setFocus();
}

void TFrmCs_ShinAnalyze::btnCloseClick()
{
    pnlQuery->hide();
}

} // namespace lumba::customer

#include "moc_UntCs_ShinAnalyze.cpp"
