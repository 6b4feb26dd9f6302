#pragma once

#include "checkout/CheckoutCommit.h"
#include "checkout/CheckoutPrinting.h"
#include "checkout/CheckoutLineActions.h"
#include "checkout/CheckoutSession.h"
#include "checkout/PaymentEntry.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/reports/ReportDocument.h"

#include <QHash>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QKeyEvent;
class QAction;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;

namespace lumba {
class CheckoutPoleDisplay;
}

namespace lumba::checkout {

// "结帐": the checkout of one bill, full screen, on a touch screen. The
// opener sets KTSN and shows it modally. It loads the bill's hands, lines,
// member card, coupons and tickets, settled-bill row and earlier payments
// (CheckoutSession), shows the amounts and the payment buttons, takes the
// amount edits and the whole-bill rate, and lets the bill's lock go when it
// closes.
class TFrmMz_CheckOut : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_CheckOut(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_CheckOut() override;

    // Input.
    QString KTSN;
    // The supervisor who allowed a settled bill to be settled again (its
    // log row names them); empty when no one was asked.
    QString ReCheckoutAuditor;

    // The state of the window; null until it has been shown.
    CheckoutSession *session() const { return m_session.get(); }
    // Whether the bill's lines were changed while the window was open.
    bool changedBill() const { return m_session && m_session->billChanged(); }
    // The printer the bill is printed on, chosen when the window opens.
    QString PrinterName;
    bool PrintDialogShown = false;

    // Controls.
    QLabel *TitlePanel = nullptr;
    QTabWidget *pgcBill = nullptr;
    QWidget *tbItemDetail = nullptr;
    QWidget *tbPrint = nullptr;
    QTableView *ItemGrid = nullptr;
    QTextBrowser *frPrv = nullptr;
    QWidget *groupBar = nullptr;
    QGroupBox *gbTaoQuan = nullptr;
    QGroupBox *gbTaoPiao = nullptr;
    QPushButton *btnTaoQuanBar = nullptr;
    QPushButton *btnTaoPiaoBar = nullptr;
    QTableView *TaoQuanGrid = nullptr;
    QTableView *DBGridEh2 = nullptr;
    QGroupBox *gbJiCiCard = nullptr;
    QGroupBox *GCheckBox = nullptr;
    QButtonGroup *btnGcheck = nullptr;
    QList<QPushButton *> payButtons;
    QCheckBox *CbxItemAllAgioRate = nullptr;
    QComboBox *CbxLtMoney = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnSubToFee = nullptr;
    QPushButton *btnPrintBill = nullptr;
    QPushButton *btnPkAgio = nullptr;
    QPushButton *btnClearTq = nullptr, *btnClearTp = nullptr;
    // The coupon grid's columns typed over and holding the offset buttons.
    static constexpr int kCouponDiscountColumn = 4, kCouponManualColumn = 5, kCouponAutoColumn = 6;
    QPushButton *btnExit = nullptr;
    QPushButton *btnPrintCheckBill = nullptr;
    QPushButton *btnNoPrintCheckBill = nullptr;
    // The bill's buttons: splits and join, the function menu (a picture
    // button popping the menu up at the mouse), the line page, the preview
    // and the cash drawer.
    QPushButton *btnItemSpilt = nullptr;
    QPushButton *btnJoinBill = nullptr;
    QPushButton *btnOpHlp = nullptr;
    QMenu *mnuFunction = nullptr;
    QAction *btnHandSpilt = nullptr;
    QAction *btnChangeBanCi = nullptr;
    QPushButton *btnItemDetail = nullptr;
    QPushButton *btnBillFormat = nullptr;
    QPushButton *btnYbBb = nullptr;
    // The bar above the line grid holding the line page, preview and line buttons.
    QWidget *lineButtonBar = nullptr;
    // Every amount, text and count edit by its name (EdtAcceptMoney, ...).
    QLineEdit *edit(const QString &name) const { return m_edits.value(name); }
    QWidget *control(const QString &name) const;

    // The settlement of the bill; null until the window has been shown.
    CheckoutCommit *commit() const { return m_commit.get(); }
    // The rewritable card printer the settlement writes the card face to.
    DeviceVisualCard *visualCard() const { return m_visualCard.get(); }

    // Handlers.
    // "印单结帐" and "不印单结帐": the settlement, then the window closes.
    // A refusal leaves the window as it was (a bill changed on another
    // workstation is read again); a database failure says "操作失败!".
    void btnPrintCheckBillClick() { settleClick(true); }
    void btnNoPrintCheckBillClick() { settleClick(false); }
    void btnExitClick();
    // "印暂结单": the bill stored as provisional, printed, and the window left.
    void btnPrintBillClick();
    // "F2 消费明细" and "F3 帐单预览".
    void btnItemDetailClick();
    void btnBillFormatClick();
    // The bill as it stands into the preview page.
    void previewBill();
    // "改  班  次": authorised, then the shift and business date chosen.
    void btnChangeBanCiClick();
    // The join and the two splits.
    void btnJoinBillClick();
    void btnItemSpiltClick();
    void btnHandSpiltClick();
    // "弹出钱箱".
    void btnYbBbClick();
    void btnClearClick();
    void btnSubToFeeClick();
    void payButtonClick(int slot);
    // The card step: the card dialog and what the card does to the bill.
    // False when the dialog could not be shown.
    bool btnPkAgioClick();
    // Tickets and coupons.
    void EdtTaoPiaoCodeKeyDown();
    void btnClearTpClick();
    // The offset buttons of coupon row `row`: "手工指定抵消操作" (onto the
    // current line) and "电脑自动抵消操作" (spread over the lines).
    void TaoQuanGridColumns5EditButtons0Click(int row);
    void TaoQuanGridColumns6EditButtons0Click(int row);
    void couponOffset(int row, bool byHand);
    void couponDiscountTyped(int row, const QString &typed);
    void btnClearTqClick();
    void editEnter(const QString &name);

    // ---- Line actions on the current line of the line grid (their own unit) ----
    // "F4 单项折扣", "F5 改技师小费", "F6 改项目单价" (the keys map to them),
    // the function menu's "单项赠送" and "单项赠送取消", and the count-card
    // box's "指定项目抵消数量" and "重新刷卡".
    void btnItemAgioClick();
    void btnWaiterFeeClick();
    void btnChangePriceClick();
    void btnGiveItemClick();
    void btnCancelGiveClick();
    void btnJiCiCardClick();
    void btnCancelJiCiClick();
    QPushButton *btnItemAgio = nullptr, *btnWaiterFee = nullptr, *btnChangePrice = nullptr;
    QPushButton *btnJiCiCard = nullptr, *btnCancelJiCi = nullptr;
    QAction *btnGiveItem = nullptr, *btnCancelGive = nullptr;

private:
    // The three line buttons into the bar above the line grid.
    void addLineButtons(QHBoxLayout *bar);
    QWidget *buildCountCardButtons();
    CheckoutLineActions *lineActions();
    void runLineAction(QString (CheckoutLineActions::*action)(int));
    std::unique_ptr<CheckoutLineActions> m_lineActions;

public:
    // ---- end of the line actions ----

    // The amounts and buttons as the session holds them.
    void showState();

    void reject() override;
    void done(int r) override;

    // ---- bill printing and devices (UntMz_CheckOutPrinting.cpp) ----
    // Fills the bill row from the window for showing or printing (not stored).
    void SetReportValues();
    // Loads this computer's bill template with the bill into the report;
    // `show` puts it into the preview frPrv. A missing template leaves the
    // report and the preview empty without a word (the program's log says
    // which file was missing).
    void LoadBillReport(bool show);
    // Prints the bill: "Print" (provisional: the row is filled first) or
    // "PrintCheck" (the settled row), CheckPrintZs copies, one job each, on
    // PrinterName without a dialog. False when nothing was printed (no
    // template) or the printer failed (said so).
    bool PrintBill(const QString &mode);
    // Opens the cash drawer: "y" the cashier's button, "n" after a settlement.
    bool OpenCashbox(const QString &arg);
    // The bill as last loaded; null when there was no template.
    ReportDocument *billReport() const { return m_billReport.get(); }

private:
    BillPrintSettings billPrintSettings();
    std::unique_ptr<ReportDocument> m_billReport;
    std::unique_ptr<DeviceVisualCard> m_visualCard;

public:

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QLineEdit *addEdit(QGridLayout *grid, int row, int column, const QString &name, const QString &caption,
                       bool readOnly);
    QWidget *buildAmountPanel();
    QWidget *buildGroupBar();
    QWidget *buildCountCardBox();
    void buildPayButtons();
    void FormShow();
    void settleClick(bool print);
    // Reads the bill again after another workstation changed it.
    void reloadBill();
    void focusControl(const QString &name);
    void setMoney(const QString &name, Money m);
    // Closes the window when the session could not price the bill.
    bool closeOnPricingFault();
    // The window's own keys, seen before its controls; true when taken.
    bool windowKey(QKeyEvent *key);
    void splitClick(bool byHands);

    std::unique_ptr<CheckoutDialogs> m_dialogs;
    std::unique_ptr<CheckoutSession> m_session;
    std::unique_ptr<PaymentEntry> m_payment;
    std::unique_ptr<CheckoutPoleDisplay> m_pole;
    std::unique_ptr<CheckoutCommit> m_commit;
    std::unique_ptr<RowTableModel<orders::OrderLine>> m_lines;
    std::unique_ptr<RowTableModel<TicketCouponRow>> m_coupons;
    std::unique_ptr<RowTableModel<TicketCouponRow>> m_tickets;
    QHash<QString, QLineEdit *> m_edits;
    QGridLayout *m_payGrid = nullptr;
    bool m_shown = false;
    bool m_loaded = false;
    bool m_closing = false;
    QHash<QString, int> m_lineNumbers; // "序号" of each line by its key
};

} // namespace lumba::checkout
