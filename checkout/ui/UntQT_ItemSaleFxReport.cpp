/*
 * Shows the items sold over a range of business dates, grouped by item category or by accounting
 * subject and narrowed by the typed station text, inside the TakingsReportWindow frame. Here
 * btnDel exports and BtnSave prints. The first show sets both dates to today and builds; each
 * search rebuilds from the inputs. BuildReport reads the rows under runScreenAction. Only when the
 * read succeeds does it store them in m_rows and show the report built from them.
 */
#include "checkout/ui/UntQT_ItemSaleFxReport.h"
#include "checkout/ItemSalesPrint.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace lumba {

TFrmQT_ItemSaleFxReport::TFrmQT_ItemSaleFxReport(AppContext &ctx, QWidget *parent)
    : TakingsReportWindow(ctx, parent, QStringLiteral("项目销售明细"))
{
    setObjectName(QStringLiteral("FrmQT_ItemSaleFxReport"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("导出"));
    BtnSave->setText(QStringLiteral("打印"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("-"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    bar.label(QStringLiteral("Pos机"));
    EdtPosName = bar.edit("EdtPosName", 100);
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);
    EdtCheckMode = addRadioGroup("EdtCheckMode", QString(), QStringLiteral("按项目类别"), QStringLiteral("按核算类别"));

    connect(btnFind, &QPushButton::clicked, this, &TFrmQT_ItemSaleFxReport::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { askAndExport(false, QStringLiteral("项目销售明细")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { printReport(); });
}

void TFrmQT_ItemSaleFxReport::showEvent(QShowEvent *e)
{
    TakingsReportWindow::showEvent(e);
    // Later shows keep whatever dates and station the user set.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_ItemSaleFxReport::FormShow()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    BuildReport();
}

void TFrmQT_ItemSaleFxReport::btnFindClick()
{
    BuildReport();
}

bool TFrmQT_ItemSaleFxReport::BuildReport()
{
    using namespace checkout;
    ItemSalesRequest request;
    request.start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    request.end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Only id 1 reads by subject; any other id, -1 included when nothing is checked, reads by
    // category.
    request.bySubject = EdtCheckMode->checkedId() == 1;
    request.station = EdtPosName->text();
    QList<ItemSalesRow> rows;
    // The rows land in a local first, so a failed read leaves m_rows and the shown report as they
    // were.
    if (!runScreenAction(prompter(), takingsFailureText(), [&] { rows = BuildItemSales(db(), request); }))
        return false;
    m_rows = rows;
    showReport(itemSalesReport(m_rows, request.bySubject, request.start, request.end));
    return true;
}

} // namespace lumba

#include "moc_UntQT_ItemSaleFxReport.cpp"
