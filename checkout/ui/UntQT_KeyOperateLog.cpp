/*
 * Shows the key-operation log for a range of days and one operation type in a grid on the
 * TFrmPub_UntRightMain frame, with its own search, print and export buttons. The frame calls
 * firstShow, which sets both dates to today, picks the first type and searches. Each search reads
 * the log under runScreenAction, replaces the rows of m_rows and records the print title. Print
 * and export therefore work from the last search's rows.
 */
#include "checkout/ui/UntQT_KeyOperateLog.h"

#include "checkout/ui/ControlReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TFrmQT_KeyOperateLog::TFrmQT_KeyOperateLog(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_KeyOperateLog"));
    setWindowTitle(QStringLiteral("关键操作监控"));
    setEscapeCloses(true);
    // The frame's add, delete and save buttons have no role here.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();
    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("日期从"));
    // The pickers start with a null QDate; firstShow fills them in before the first search.
    EdtStartDate = bar.date("EdtStartDate", QDate());
    bar.label(QStringLiteral("至"));
    EdtEndDate = bar.date("EdtEndDate", QDate());
    bar.label(QStringLiteral("类型"));
    EdtOpType = new QComboBox(Panel1);
    EdtOpType->setObjectName(QStringLiteral("EdtOpType"));
    EdtOpType->addItems(checkout::keyOperationChoices());
    EdtOpType->setMinimumHeight(32);
    EdtOpType->setMinimumWidth(120);
    bar.add(EdtOpType);
    SBtnSearch = bar.button("SBtnSearch", QStringLiteral("查询"), 72);
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"), 72);
    btnExport = bar.button("btnExport", QStringLiteral("导出"), 72);

    using R = checkout::OperateLogRow;
    // Rows are keyed by LogID as text.
    m_rows = std::make_unique<RowTableModel<R>>(
        QList<RowColumn<R>>{memberColumn(QStringLiteral("操作日志"), &R::OpMemo),
                            memberColumn(QStringLiteral("操作员"), &R::Operator),
                            memberColumn(QStringLiteral("Pos机"), &R::CurPosName),
                            memberColumn(QStringLiteral("时间"), &R::CreateDate)},
        [](const R &r) { return QString::number(r.LogID); });
    pgc->setTabText(0, QStringLiteral("关键操作日志"));
    DataGrid = reportGrid(TabSheet1, QStringLiteral("DataGrid"), m_rows.get());
    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(reportBox(QStringLiteral("关键操作日志"), TabSheet1, DataGrid));
    resize(1000, 660);
    // By default the export goes to ExportGridToFile with the model it is given.
    exportGrid = [this](const QAbstractItemModel &grid) { ExportGridToFile(&grid); };

    connect(SBtnSearch, &QPushButton::clicked, this, &TFrmQT_KeyOperateLog::SBtnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, &TFrmQT_KeyOperateLog::btnExportClick);
}

TFrmQT_KeyOperateLog::~TFrmQT_KeyOperateLog() = default;

void TFrmQT_KeyOperateLog::firstShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    EdtOpType->setCurrentIndex(0);
    SBtnSearchClick();
}

void TFrmQT_KeyOperateLog::SBtnSearchClick()
{
    const QString start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString choice = EdtOpType->currentText();
    QList<checkout::OperateLogRow> rows;
    // The action's result is not checked: after a failed read rows is still empty, so the grid is
    // cleared and the title still moves to the new inputs.
    runScreenAction(prompter(), controlReportFailureText(),
                    [&] { rows = checkout::readKeyOperations(db(), start, end, choice); });
    m_rows->setRows(rows);
    // The paper names what the grid shows, not what the boxes hold later.
    m_printTitle = {start + QStringLiteral("至") + end + QStringLiteral("关键操作日志"), QStringLiteral("类型: ") + choice};
}

QString TFrmQT_KeyOperateLog::btnPrintClick()
{
    // Prints m_rows under the title of the last search; firstShow's search is what first sets that
    // title.
    return previewGrid(context(), this, *m_rows, m_printTitle);
}

void TFrmQT_KeyOperateLog::btnExportClick()
{
    // Goes through the exportGrid callback, so a replacement set by a test receives the same
    // model.
    exportGrid(*m_rows);
}

} // namespace lumba

#include "moc_UntQT_KeyOperateLog.cpp"
