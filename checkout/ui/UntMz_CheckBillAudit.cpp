/*
 * Shows the settled bills of the business date in a CheckBillAuditView and acts on the view's
 * current bill: reprint preview, requery with a filter, re-checkout, and fee changes. The
 * constructor stores each dialog and the supervisor prompt as a function member, and the handlers
 * call those members rather than opening windows directly. After a re-checkout or a fee change,
 * the list is rerun with DefaultStatement, the business-date query FormShow builds.
 */
#include "checkout/ui/UntMz_CheckBillAudit.h"
#include "core/RecordValues.h"

#include "checkout/ui/CheckBillAuditView.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "checkout/ui/UntQT_QryCheckBill.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntPub_ChangeFeeMoney.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "frontdesk/HandLock.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;
const QString kNoRight = QStringLiteral("没有权限,请与系统管理员联系!");
// Re-checkout and fee changes both require this right, checked through HasRight.
constexpr int kRightCheckout = 5;

} // namespace

// The inherited bar buttons are relabelled for this window's actions, and two more are inserted
// for re-checkout and quit.
TFrmMz_CheckBillAudit::TFrmMz_CheckBillAudit(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_CheckBillAudit"));
    setWindowTitle(QStringLiteral("重结帐"));
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("补印单据"));
    btnDel->setText(QStringLiteral("单据查询"));
    // "点单痕迹" had no action: it is not shown.
    BtnSave->hide();
    btnReCheckoutButton = insertBarButton(Panel1, BtnExit, QStringLiteral("btnReCheckout"), QStringLiteral("重结帐"));
    BtnExit->setText(QStringLiteral("余额小费/发票/赠劵"));
    btnQuit = insertBarButton(Panel1, nullptr, QStringLiteral("btnQuit"), QStringLiteral("退出"));
    pgc->setTabText(0, QStringLiteral("单据核查"));

    view = new CheckBillAuditView(db(), prompter(), false, TabSheet1);
    (new QVBoxLayout(TabSheet1))->addWidget(view);
    resize(1000, 690);

    askSupervisor = [this](const QString &code) { return RequestSupervisorAudit(context(), this, code); };
    // The checkout window opens full screen and modal, with the bill and the auditor; the auditor
    // is empty when no supervisor was asked.
    openCheckout = [this](const QString &ktsn, const QString &auditor) {
        TFrmMz_CheckOut w(context(), this);
        w.KTSN = ktsn;
        w.ReCheckoutAuditor = auditor;
        w.setWindowState(w.windowState() | Qt::WindowFullScreen);
        w.ShowModal();
    };
    openFeeDialog = [this](const QString &cksn) {
        TFrmPub_ChangeFeeMoney dlg(context(), this);
        dlg.CKSN = cksn;
        dlg.ShowModal();
    };
    openBillPreview = [this](const QString &ktsn) {
        TFrmRpt_PubReport preview(context(), this);
        preview.BillID = ktsn;
        preview.ReportKind = QStringLiteral("CheckBill");
        preview.ShowModal();
    };
    // The filter dialog's Statement is returned as it is; an empty optional makes btnDelClick keep
    // the current list.
    askFilter = [this]() -> std::optional<SettledBillQuery> {
        TFrmQT_QryCheckBill dlg(context(), this);
        dlg.ShowModal();
        return dlg.Statement;
    };

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_CheckBillAudit::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_CheckBillAudit::btnDelClick);
    connect(btnReCheckoutButton, &QPushButton::clicked, this, &TFrmMz_CheckBillAudit::btnReCheckout);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmMz_CheckBillAudit::BtnExitClick);
    connect(btnQuit, &QPushButton::clicked, this, &TFrmMz_CheckBillAudit::btnQuitClick);
}

TFrmMz_CheckBillAudit::~TFrmMz_CheckBillAudit() = default;

void TFrmMz_CheckBillAudit::firstShow()
{
    FormShow();
}

// If GetBusinessDate fails, the window closes; otherwise the list shows the bills settled on
// BuziDate.
void TFrmMz_CheckBillAudit::FormShow()
{
    if (!GetBusinessDate()) {
        QDialog::reject();
        return;
    }
    DefaultStatement = settledBillsOfDate(BuziDate);
    view->run(DefaultStatement);
}

void TFrmMz_CheckBillAudit::btnAddClick()
{
    // With no current bill, nothing is previewed.
    if (const CheckoutHeader *bill = view->currentBill())
        openBillPreview(bill->KTSN);
}

void TFrmMz_CheckBillAudit::btnDelClick()
{
    if (const auto statement = askFilter())
        view->run(*statement);
}

// A settled bill is settled again only by an operator with the checkout's
// right, allowed by a supervisor unless the operator may do it alone, and
// only while it is not audited and no other window holds it; its hands are
// held while the checkout is open.
void TFrmMz_CheckBillAudit::btnReCheckout()
{
    const CheckoutHeader *bill = view->currentBill();
    if (!bill)
        return;
    const QString ktsn = bill->KTSN;
    if (!HasRight(kRightCheckout)) {
        prompter().warning(kNoRight);
        return;
    }
    QString auditor;
    // A session ReCheckout setting equal to "y", in any case, skips the supervisor, and the
    // auditor stays empty.
    if (context().session.text(QStringLiteral("ReCheckout")).compare(QLatin1String("y"), Qt::CaseInsensitive) != 0) {
        const AuditOutcome a = askSupervisor(QStringLiteral("ReCheckout"));
        if (!a.granted())
            return;
        auditor = a.AuditorName;
    }
    const auto hold = screenResult(prompter(), kFailure, [&] { return holdForReCheckout(db(), ktsn); });
    if (!hold)
        return;
    // Any hold result other than Held is explained to the operator through reCheckoutHoldMessage,
    // and no checkout window opens.
    if (*hold != ReCheckoutHold::Held) {
        prompter().information(reCheckoutHoldMessage(*hold));
        return;
    }
    openCheckout(ktsn, auditor);
    // The bill is unlocked once the modal checkout window returns, whatever happened in it; the
    // list then reloads.
    runScreenAction(prompter(), kFailure, [&] { frontdesk::unlockBill(db(), ktsn); });
    view->run(DefaultStatement);
}

void TFrmMz_CheckBillAudit::BtnExitClick()
{
    const CheckoutHeader *bill = view->currentBill();
    if (!bill)
        return;
    if (!HasRight(kRightCheckout)) {
        prompter().warning(kNoRight);
        return;
    }
    const QString cksn = bill->CKSN;
    // Fee changes are refused for audited bills; if the audit check fails, the handler just
    // returns.
    const auto audited = screenResult(prompter(), kFailure, [&] { return isBillAudited(db(), cksn); });
    if (!audited)
        return;
    if (*audited) {
        prompter().information(QStringLiteral("该单已审核,不能修改!"));
        return;
    }
    openFeeDialog(cksn);
    view->run(DefaultStatement);
}

void TFrmMz_CheckBillAudit::btnQuitClick()
{
    // Quit rejects the dialog directly.
    QDialog::reject();
}

} // namespace lumba::checkout

#include "moc_UntMz_CheckBillAudit.cpp"
