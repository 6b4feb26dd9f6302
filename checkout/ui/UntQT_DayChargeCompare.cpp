/*
 * Builds the day comparison window: start and end date pickers and a search button, with print and
 * export on the base buttons. The first show sets both dates to today and builds. Each search
 * calls checkout::BuildCompareTable for the picked range, keeps the rows in m_rows and shows
 * compareReport titled with both dates.
 */
#include "checkout/ui/UntQT_DayChargeCompare.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"

#include <QDateEdit>
#include <QPushButton>

namespace lumba {

TFrmQT_DayChargeCompare::TFrmQT_DayChargeCompare(AppContext &ctx, QWidget *parent)
    : TakingsReportWindow(ctx, parent, QStringLiteral("营业对比分析"))
{
    setObjectName(QStringLiteral("FrmQT_DayChargeCompare"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("至"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);

    connect(btnFind, &QPushButton::clicked, this, &TFrmQT_DayChargeCompare::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { printReport(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { askAndExport(true, QStringLiteral("营业对比分析表")); });
}

void TFrmQT_DayChargeCompare::showEvent(QShowEvent *e)
{
    TakingsReportWindow::showEvent(e);
    // Only the first show resets the dates; later shows keep the chosen range.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_DayChargeCompare::FormShow()
{
    // The window builds its own rows for the pickers' dates: nothing is
    // left over from another workstation's search.
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    BuildCompareTable();
}

void TFrmQT_DayChargeCompare::btnFindClick()
{
    BuildCompareTable();
}

bool TFrmQT_DayChargeCompare::BuildCompareTable()
{
    const QDate start = EdtStartDate->date();
    const QDate end = EdtEndDate->date();
    QList<checkout::DayCompareRow> built;
    // If the read fails it returns false, and m_rows and the shown report stay as they were.
    if (!runScreenAction(prompter(), takingsFailureText(),
                         [&] { built = checkout::BuildCompareTable(db(), start, end); }))
        return false;
    m_rows = built;
    // Both dates go into the title as yyyy-MM-dd text.
    showReport(checkout::compareReport(m_rows, start.toString(QStringLiteral("yyyy-MM-dd")),
                                       end.toString(QStringLiteral("yyyy-MM-dd"))));
    return true;
}

} // namespace lumba

#include "moc_UntQT_DayChargeCompare.cpp"
