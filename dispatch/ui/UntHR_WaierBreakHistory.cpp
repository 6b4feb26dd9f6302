/*
 * A read-only pop-up that lists every holiday of the technician in EmployeSN, loaded on the first
 * show into a BreakGridModel grid with his code and name above it. The prior and next buttons
 * fetch the list of technicians with holidays again, move EmployeSN one place along it and reload.
 */
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/ui/BreakGridModel.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmHR_WaierBreakHistory::TFrmHR_WaierBreakHistory(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("FrmHR_WaierBreakHistory"));
    setWindowTitle(QStringLiteral("休假清单"));
    setEscapeCloses(true);
    btnDel->hide();
    BtnSave->hide();
    btnPrior = new QPushButton(QStringLiteral("上一员工"), Panel1);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("下一员工"), Panel1);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    // Both buttons are inserted at BtnExit's index, Next first, so they end up ordered Prior,
    // Next, Exit; if the bar is not a box layout, they are not placed in it.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        const int exitAt = bar->indexOf(BtnExit);
        bar->insertWidget(exitAt, btnNext);
        bar->insertWidget(exitAt, btnPrior);
    }
    for (QPushButton *b : {btnPrior, btnNext}) {
        b->setMinimumSize(BtnExit->minimumSize());
        b->setSizePolicy(BtnExit->sizePolicy());
    }
    pgc->setTabText(0, QStringLiteral("休假清单"));
    auto *page = new QVBoxLayout(TabSheet1);
    lblEmploye = new QLabel(TabSheet1);
    page->addWidget(lblEmploye);
    DBGrid = new QTableView(TabSheet1);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->verticalHeader()->setDefaultSectionSize(32);
    DBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(DBGrid);
    m_model = new BreakGridModel(true, this);
    DBGrid->setModel(m_model);
    resize(1000, 520);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmHR_WaierBreakHistory::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmHR_WaierBreakHistory::btnNextClick);
}

void TFrmHR_WaierBreakHistory::showEvent(QShowEvent *e)
{
    TFrmPub_UntPopWin::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The history is loaded on the first show only, after the caller has had the chance to set
    // EmployeSN.
    LoadHistory();
}

void TFrmHR_WaierBreakHistory::LoadHistory()
{
    QList<BreakRow> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { rows = LeavePlates(db(), context().clock).holidayHistory(EmployeSN); });
    m_model->setRows(rows);
    // The name is taken from the first row, so a technician with no rows shows his code alone.
    lblEmploye->setText(QStringLiteral("工号: ") + EmployeSN
                        + (rows.isEmpty() ? QString() : QStringLiteral("   姓名: ") + rows.first().EmployeName));
}

void TFrmHR_WaierBreakHistory::step(int by)
{
    QStringList codes;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { codes = LeavePlates(db(), context().clock).techniciansWithHolidays(); });
    // For example, with codes [A, B, C] and EmployeSN C, Next gives index 3 and nothing happens,
    // while Prior gives B. If EmployeSN is not in the list, indexOf returns -1, and Next would
    // give a valid index 0; that is why the second check is there.
    const int at = codes.indexOf(EmployeSN) + by;
    if (at < 0 || at >= codes.size() || codes.indexOf(EmployeSN) < 0)
        return;
    EmployeSN = codes.at(at);
    LoadHistory();
}

void TFrmHR_WaierBreakHistory::btnPriorClick()
{
    step(-1);
}

void TFrmHR_WaierBreakHistory::btnNextClick()
{
    step(1);
}

} // namespace lumba::dispatch

#include "moc_UntHR_WaierBreakHistory.cpp"
