/*
 * Builds the audit window around a CheckBillAuditView. On first show it runs the settled-bill
 * query for today's calendar date. Export writes the view's bill grid to a file, and "单据查询" asks
 * askFilter for a new query and runs the view again with it. By default askFilter opens a modal
 * TFrmQT_QryCheckBill dialog.
 */
#include "checkout/ui/UntQT_CheckBillAudit.h"

#include "checkout/ui/CheckBillAuditView.h"
#include "checkout/ui/UntQT_QryCheckBill.h"
#include "core/Clock.h"
#include "core/DataModules.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::checkout {

TFrmQT_CheckBillAudit::TFrmQT_CheckBillAudit(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_CheckBillAudit"));
    setWindowTitle(QStringLiteral("帐单核查表"));
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("导出"));
    btnDel->setText(QStringLiteral("单据查询"));
    // "下单痕迹" had no action: it is not shown.
    BtnSave->hide();
    pgc->setTabText(0, QStringLiteral("单据核查"));
    view = new CheckBillAuditView(db(), prompter(), true, TabSheet1);
    (new QVBoxLayout(TabSheet1))->addWidget(view);
    resize(1000, 690);

    // Returns the dialog's Statement as it is; an empty optional leaves the view unchanged.
    askFilter = [this]() -> std::optional<SettledBillQuery> {
        TFrmQT_QryCheckBill dlg(context(), this);
        dlg.ShowModal();
        return dlg.Statement;
    };
    connect(btnAdd, &QPushButton::clicked, this, &TFrmQT_CheckBillAudit::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmQT_CheckBillAudit::btnDelClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmQT_CheckBillAudit::BtnExitClick);
}

TFrmQT_CheckBillAudit::~TFrmQT_CheckBillAudit() = default;

void TFrmQT_CheckBillAudit::firstShow()
{
    // Uses the clock's calendar day, not a business date, and keeps the query in DefaultStatement.
    DefaultStatement = settledBillsOfDate(context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    view->run(DefaultStatement);
}

void TFrmQT_CheckBillAudit::btnAddClick()
{
    ExportGridToFile(view->bills());
}

void TFrmQT_CheckBillAudit::btnDelClick()
{
    // The view runs again only when the filter produced a query.
    if (const auto statement = askFilter())
        view->run(*statement);
}

void TFrmQT_CheckBillAudit::BtnExitClick()
{
    // Closes the window as rejected.
    QDialog::reject();
}

} // namespace lumba::checkout

#include "moc_UntQT_CheckBillAudit.cpp"
