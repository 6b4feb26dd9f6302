/*
 * Shows one shift read-only in the shared shift grid, with the save and delete buttons hidden.
 * firstShow fills the model with the shift found under BcNo, or leaves it empty.
 */
#include "hr/ui/UntKQ_BanCiQuery.h"
#include "core/ui/ScreenAction.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmKQ_BanCiQuery::TFrmKQ_BanCiQuery(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmKQ_BanCiQuery"));
    setWindowTitle(QStringLiteral("班次查询"));
    pgc->setTabText(0, QStringLiteral("班次查询"));
    btnDel->hide();
    BtnSave->hide();
    setEscapeCloses(true);
    auto *layout = new QVBoxLayout(TabSheet1);
    m_model = makeShiftModel(this, PeriodTitles::BanDuan);
    grid = makeShiftGrid(TabSheet1, m_model);
    layout->addWidget(grid);
    resize(760, 240);
}

void TFrmKQ_BanCiQuery::firstShow()
{
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // BcNo is read only here, so the caller must set it before the window is shown. An unknown
        // code leaves the grid empty; a failed lookup shows "操作失败!".
        const std::optional<Shift> s = ShiftBook(db()).find(BcNo);
        m_model->setRows(s ? QList<Shift>{*s} : QList<Shift>{});
    });
}

} // namespace lumba::hr

#include "moc_UntKQ_BanCiQuery.cpp"
