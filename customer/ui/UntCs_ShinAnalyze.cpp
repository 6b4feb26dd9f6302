/*
 * Lists skin analyses in a grid backed by a row model, with the current row's answer log, care
 * design and result text in three read-only boxes beside it. A search reads the date range and
 * search fields, replaces the model's rows, selects the first and redraws the boxes through
 * showCurrent. Adding or editing opens the questionnaire on the same model and a row index, so the
 * questionnaire itself adds, replaces or removes the row; afterwards the list reselects the row it
 * reports. Deleting removes the stored analysis before the row, and the two report buttons print
 * the current analysis by its FxLsh.
 */
#include "customer/ui/UntCs_ShinAnalyze.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/GridColumns.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/SkinWidgets.h"
#include "customer/ui/UntCs_ShinAnalyzeDetail.h"

#include <QDateEdit>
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

TFrmCs_ShinAnalyze::TFrmCs_ShinAnalyze(AppContext &ctx, QWidget *parent) : SkinListWindow(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinAnalyze"));
    setWindowTitle(QStringLiteral("皮肤分析"));
    pgc->setTabText(0, QStringLiteral("皮肤分析"));
    btnAdd->setText(QStringLiteral("皮肤分析"));
    // BtnSave and btnDel are relabelled as the two report buttons; their clicks go to the report
    // handlers below, not to saving or deleting.
    BtnSave->setText(QStringLiteral("院内护理报告"));
    btnDel->setText(QStringLiteral("家庭护理报告"));
    addListButtons(btnDel);

    m_rows = new RowTableModel<SkinAnalysis>(
        {textColumn<SkinAnalysis>(QStringLiteral("客户编号"), [](const SkinAnalysis &a) { return a.CardFaceID; }),
         textColumn<SkinAnalysis>(QStringLiteral("客户姓名"), [](const SkinAnalysis &a) { return a.ClientName; }),
         textColumn<SkinAnalysis>(QStringLiteral("检测员"), [](const SkinAnalysis &a) { return a.WaiterName; }),
         textColumn<SkinAnalysis>(QStringLiteral("检查时间"), [](const SkinAnalysis &a) { return a.CreateDate; })},
        [](const SkinAnalysis &a) { return a.FxLsh; }, this);
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);

    addSearchPanel(
        page, {QStringLiteral("分析员"), QStringLiteral("开始日期"), QStringLiteral("结束日期")});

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

    // Keeps the three text boxes on the grid's current row whenever it moves.
    connect(DbCheckGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmCs_ShinAnalyze::showCurrent);
    connect(DbCheckGrid, &QTableView::doubleClicked, this, &TFrmCs_ShinAnalyze::DbCheckGridDblClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::DbCheckGridDblClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnDeleteClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCs_ShinAnalyze::btnDelClick);
    // The default shows the questionnaire modally, so openDetail goes on only once it has been
    // closed.
    runDetail = [](TFrmCs_ShinAnalyzeDetail *w) { w->ShowModal(); };
}

void TFrmCs_ShinAnalyze::firstShow()
{
    FormShow();
}

void TFrmCs_ShinAnalyze::FormShow()
{
    // The dates are set before the search, which reads them from EdtStartDate and EdtEndDate.
    setOpeningDates();
    btnFindClick();
}

int TFrmCs_ShinAnalyze::currentRow() const
{
    const int r = DbCheckGrid->currentIndex().row();
    // An index past the model's rows, or no index at all (row -1), gives -1, so callers test r >=
    // 0 before calling row(r).
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_ShinAnalyze::showCurrent()
{
    const int r = currentRow();
    // With no current row, an empty analysis clears all three boxes.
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
    // found starts empty, so when the search does not complete the grid is emptied rather than
    // left holding the old rows.
    runScreenAction(prompter(), QStringLiteral("查询失败!"),
                    [&] { found = SkinAnalyses(context().operatorDesk()).search(s); });
    m_rows->setRows(found);
    if (!found.isEmpty())
        DbCheckGrid->selectRow(0);
    showCurrent();
}

void TFrmCs_ShinAnalyze::openDetail(const QString &mode)
{
    // The questionnaire lives on the stack, so it must not delete itself on close.
    TFrmCs_ShinAnalyzeDetail detail(context(), this);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    detail.ListQuery = m_rows;
    // For "mod" the questionnaire gets the current row; for "add" it gets -1, and its closeEvent
    // sets ListRow to the appended row when the new analysis is kept.
    detail.ListRow = mode == QLatin1String("mod") ? currentRow() : -1;
    runDetail(&detail);
    // When runDetail does not block, closing here still runs the questionnaire's closeEvent, which
    // saves and updates the rows.
    if (detail.isVisible())
        detail.close();
    // After the questionnaire removes a row, ListRow still holds the old index, so whichever row
    // now sits there is selected.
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
    // Both a double click and btnEdit come here; with no current row nothing opens.
    if (currentRow() >= 0)
        openDetail(QStringLiteral("mod"));
}

void TFrmCs_ShinAnalyze::btnDeleteClick()
{
    const int r = currentRow();
    // Nothing happens with no current row or when the user declines.
    if (r < 0 || !prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None))
        return;
    const QString fxLsh = m_rows->row(r).FxLsh;
    // The row leaves the grid only if the stored analysis was removed.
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

} // namespace lumba::customer

#include "moc_UntCs_ShinAnalyze.cpp"
