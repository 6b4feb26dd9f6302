// The order window's commands on the selected line, the current hand and
// the bill: giving, quantity, the two cancels, technician, salesman, kind
// and item changes, the slips, the tip, the transfer and the join and
// split of bills.
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/BillWindows.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_GiveReason.h"
#include "core/ui/reports/ReportDocument.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/SlipPrinter.h"
#include "frontdesk/LineCommands.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/UntMz_TransferItem.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

// Module ids for holdsRight. 701 guards the service-item change; 706 guards both the join and the
// split of bills.
constexpr int kRightTechnician = 701;
constexpr int kRightJoinSplit = 706;
using values::kFailure;

// An answer is accepted when it is non-empty and not "n". For example "y" passes, while "" and "n"
// fail.
bool answered(const QString &result)
{
    return !result.isEmpty() && result != QLatin1String("n");
}

// The authorisation dialogs of the order window.
class WindowQuestions final : public AuthorisationQuestions
{
public:
    // Gives the line-command rules the window's own dialogs. It holds a reference to the window
    // and is only ever built as a local inside a command.
    explicit WindowQuestions(TFrmMz_BuyItem &w) : m_w(w) {}
    Authorisation supervisor(const QString &code) override
    {
        m_w.AskSupervisor(code);
        // The answer is read from DialogPersonName and DialogResult just after AskSupervisor has
        // filled them.
        return {m_w.DialogPersonName(), m_w.DialogResult()};
    }
    QString cancelReason() override
    {
        m_w.AskCancelReason();
        return m_w.DialogResult();
    }
    QString giveReason() override
    {
        // The give reason comes from its own modal dialog: whatever Reason holds when that dialog
        // closes.
        TFrmPub_GiveReason dialog(m_w.context(), &m_w);
        dialog.ShowModal();
        return dialog.Reason;
    }

private:
    TFrmMz_BuyItem &m_w;
};

// Typing an operator key into the quantity edit starts it over at 1.
class QuantityKeys final : public QObject
{
public:
    // Parented to the edit, so the filter is destroyed together with it.
    explicit QuantityKeys(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            // Matched on the typed text, so any key producing one of these four characters is
            // swallowed (true is returned) and the edit is reset to "1".
            if (typed == QLatin1String("+") || typed == QLatin1String("-") || typed == QLatin1String("/")
                || typed == QLatin1String("*")) {
                m_edit->setText(QStringLiteral("1"));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void TFrmMz_BuyItem::installLineCommands()
{
    onCommand(QStringLiteral("btnGiveItem"), [this] { btnGiveItemClick(); });
    onCommand(QStringLiteral("btnChangeNumber"), [this] { btnChangeNumberClick(); });
    onCommand(QStringLiteral("btnBillCancel"), [this] { btnBillCancelClick(); });
    onCommand(QStringLiteral("btnHandCancel"), [this] { btnHandCancelClick(); });
    onCommand(QStringLiteral("btnChangeItem"), [this] { btnChangeItemClick(); });
    onCommand(QStringLiteral("btnWaiterPrint"), [this] { btnWaiterPrintClick(); });
    onCommand(QStringLiteral("btnChoieSaler"), [this] { btnChoieSalerClick(); });
    onCommand(QStringLiteral("btnAddHand"), [this] { btnAddHandClick(); });
    onCommand(QStringLiteral("btnChangeWaiter"), [this] { btnChangeWaiterClick(); });
    onCommand(QStringLiteral("btnChangeShift"), [this] { btnChangeShiftClick(); });
    onCommand(QStringLiteral("btnTransferItem"), [this] { btnTransferItemClick(); });
    onCommand(QStringLiteral("btnTimePrint"), [this] { btnTimePrintClick(); });
    onCommand(QStringLiteral("btnFeeMoney"), [this] { btnFeeMoneyClick(); });
    onCommand(QStringLiteral("btnSpiltBill"), [this] { btnSpiltBillClick(); });
    // EdtChangeNumber is dereferenced here, so this registration must run after the edit has been
    // built.
    EdtChangeNumber->installEventFilter(new QuantityKeys(EdtChangeNumber));
}

void TFrmMz_BuyItem::refuseCommand(const QString &text, const QString &title)
{
    prompter().information(text, title);
    focusCode();
}

bool TFrmMz_BuyItem::holdsRight(int moduleId)
{
    bool may = false;
    // When the right cannot be read, this returns false without the no-right notice and without
    // moving the focus.
    if (!runScreenAction(prompter(), kFailure, [&] { may = HasRight(moduleId); }))
        return false;
    if (!may) {
        ShowNoRight(prompter());
        focusCode();
    }
    return may;
}

std::optional<OrderLine> TFrmMz_BuyItem::commandLine()
{
    // With nothing selected but lines listed, the first line is selected. The commands then act on
    // the top line. An empty grid gives nullopt.
    if (!selectedLine() && !lines().isEmpty())
        selectLine(lines().first().BuyItemLsh);
    if (const OrderLine *line = selectedLine())
        return *line;
    focusCode();
    return std::nullopt;
}

void TFrmMz_BuyItem::afterLineCommand()
{
    runScreenAction(prompter(), kFailure, [&] { LoadLines(); });
    // Totals are refreshed after the reload even if the reload failed.
    if (calcItemMoney())
        ShowHandTotals();
    focusCode();
}

// ---- giving and quantity ----

void TFrmMz_BuyItem::btnGiveItemClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    // checkGive runs on the copied line before the settings are read, so a refusal needs no
    // database read.
    if (const GiveCheck check = checkGive(*line); check != GiveCheck::Ok) {
        refuseCommand(giveMessage(check));
        return;
    }
    const auto settings = screenResult(prompter(), kFailure, [&] { return readLineCommandSettings(db()); });
    if (!settings)
        return;
    WindowQuestions questions(*this);
    // The settings and operator flags decide whether a supervisor, a reason or nothing is asked.
    // WindowQuestions supplies the answers.
    const Authorisation a = giveAuthorisation(*settings, operatorFlags(context().session), questions);
    if (a.granted()) {
        const auto done = screenResult(prompter(), kFailure, [&] { return giveLine(db(), line->BuyItemLsh, a); });
        if (done && !giveMessage(*done).isEmpty())
            prompter().information(giveMessage(*done));
    }
    // Runs whether or not the give was granted, so the grid always reflects the database
    // afterwards.
    afterLineCommand();
}

void TFrmMz_BuyItem::btnChangeNumberClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    if (const QuantityCheck check = checkQuantityChange(*line); check != QuantityCheck::Ok) {
        refuseCommand(quantityMessage(check, QuantityEntry::Button));
        return;
    }
    const auto settings = screenResult(prompter(), kFailure, [&] { return readLineCommandSettings(db()); });
    if (!settings)
        return;
    // The supervisor is asked only when the rule requires it for this line, these settings, the
    // operator's flags and the clock's current time.
    if (quantityNeedsSupervisor(*line, *settings, operatorFlags(context().session), context().clock)) {
        AskSupervisor(QStringLiteral("ChangeNumber"));
        if (!answered(DialogResult())) {
            focusCode();
            return;
        }
    }
    // AskNumber leaves the entered quantity in KeypadValue. It is applied only when the keypad was
    // answered.
    AskNumber();
    if (answered(DialogResult()))
        SetLineQuantity(KeypadValue);
    focusCode();
}

void TFrmMz_BuyItem::EdtChangeNumberKeyPress()
{
    // Unlike the button, this uses only an explicit selection, with no fallback to the first line.
    // A refusal also resets the edit to "1".
    const OrderLine *selected = selectedLine();
    if (!selected) {
        focusCode();
        return;
    }
    const OrderLine line = *selected;
    if (const QuantityCheck check = checkQuantityChange(line); check != QuantityCheck::Ok) {
        prompter().information(quantityMessage(check, QuantityEntry::Edit));
        EdtChangeNumber->setText(QStringLiteral("1"));
        focusCode();
        return;
    }
    const auto settings = screenResult(prompter(), kFailure, [&] { return readLineCommandSettings(db()); });
    if (!settings)
        return;
    if (quantityNeedsSupervisor(line, *settings, operatorFlags(context().session), context().clock)) {
        AskSupervisor(QStringLiteral("ChangeNumber"));
        if (!answered(DialogResult())) {
            // A declined supervisor leaves the focus in the quantity edit, so the entry can be
            // tried again.
            EdtChangeNumber->setFocus();
            return;
        }
    }
    bool isNumber = false;
    // Text is trimmed before parsing. For example "  3 " sets 3, while "" or "abc" brings the
    // warning and leaves the text selected for retyping.
    const double quantity = EdtChangeNumber->text().trimmed().toDouble(&isNumber);
    if (!isNumber) {
        prompter().warning(QStringLiteral("输入不合法,必须输入合法的实数!"), QStringLiteral("警告"));
        EdtChangeNumber->setFocus();
        EdtChangeNumber->selectAll();
        return;
    }
    SetLineQuantity(quantity);
    EdtChangeNumber->setText(QStringLiteral("1"));
    focusCode();
}

// ---- cancels ----

void TFrmMz_BuyItem::btnBillCancelClick()
{
    // The bill is checked first, then authorised, then cancelled. A refusal at either stage shows
    // the same billCancelRefusal text.
    const auto check = screenResult(prompter(), kFailure, [&] { return checkBillCancel(db(), OpenKTSN); });
    if (!check)
        return;
    if (*check != BillCancelCheck::Ok) {
        refuseCommand(billCancelRefusal());
        return;
    }
    const auto settings = screenResult(prompter(), kFailure, [&] { return readLineCommandSettings(db()); });
    if (!settings)
        return;
    WindowQuestions questions(*this);
    const Authorisation a = cancelAuthorisation(*settings, operatorFlags(context().session), questions);
    if (!a.granted()) {
        focusCode();
        return;
    }
    const auto done = screenResult(prompter(), kFailure, [&] {
        return cancelBill(db(), context().clock, openingContextOf(*this, CurPosName), OpenKTSN, a);
    });
    if (!done)
        return;
    // cancelBill can still refuse after authorisation. The window then stays open and reloads; on
    // success it closes through btnCloseClick.
    if (*done != BillCancelCheck::Ok) {
        prompter().information(billCancelRefusal());
        afterLineCommand();
        return;
    }
    btnCloseClick();
}

void TFrmMz_BuyItem::btnHandCancelClick()
{
    // With no current hand the click does nothing at all, not even a refocus.
    if (CurYKSN.isEmpty())
        return;
    const auto check = screenResult(prompter(), kFailure, [&] { return checkHandCancel(db(), CurYKSN); });
    if (!check)
        return;
    // Only LeftEarlyUnsettled refuses outright. Any other non-Ok check skips the authorisation and
    // the cancel and falls through to the reload below.
    if (*check == HandCancelCheck::LeftEarlyUnsettled) {
        refuseCommand(handCancelRefusal());
        return;
    }
    const auto settings = screenResult(prompter(), kFailure, [&] { return readLineCommandSettings(db()); });
    if (!settings)
        return;
    if (*check == HandCancelCheck::Ok) {
        WindowQuestions questions(*this);
        const Authorisation a = cancelAuthorisation(*settings, operatorFlags(context().session), questions);
        if (!a.granted()) {
            focusCode();
            return;
        }
        const auto done = screenResult(prompter(), kFailure, [&] {
            return cancelHand(db(), context().clock, openingContextOf(*this, CurPosName), *settings, CurYKSN, CurHandStatus, a);
        });
        if (!done)
            return;
        if (done->check == HandCancelCheck::LeftEarlyUnsettled)
            prompter().information(handCancelRefusal());
        // The window closes when the cancel leaves the bill with no hand. Otherwise it shows the
        // first remaining hand.
        if (done->check == HandCancelCheck::Ok && done->handsLeft == 0) {
            btnCloseClick();
            return;
        }
    }
    // The first listed hand becomes current.
    CurRoomDetailSN.clear();
    runScreenAction(prompter(), kFailure, [&] {
        LoadHands();
        LoadLines();
    });
    // An empty hand list after the reload also closes the window, whichever path led here.
    if (m_hands.isEmpty()) {
        btnCloseClick();
        return;
    }
    if (calcItemMoney())
        ShowHandTotals();
    ShowCardItems();
    focusCode();
}

// ---- technician, salesman, kind and item ----

void TFrmMz_BuyItem::btnChangeItemClick()
{
    auto line = commandLine();
    if (!line)
        return;
    // Lines that need no technician, and settled lines, are refused before right 701 is read.
    if (line->isNeedWaiter == QLatin1String("n")) {
        refuseCommand(noTechnicianNeededMessage());
        return;
    }
    if (line->isCheckOut == QLatin1String("y")) {
        refuseCommand(settledLineMessage());
        return;
    }
    if (!holdsRight(kRightTechnician))
        return;
    // The lambda captures the local copy by reference. That is valid because changeInLineDialog
    // calls it before returning.
    changeInLineDialog(QStringLiteral("换服务项目"),
                       [&](dispatch::ServiceLineDialogs &d) { return d.changeServiceItem(context(), this, *line); });
}

void TFrmMz_BuyItem::btnWaiterPrintClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    // Only lines needing a technician that already have a non-blank technician code print a slip.
    // Other lines just get the focus back without a message.
    if (line->isNeedWaiter != QLatin1String("n") && !line->WaiterCode.trimmed().isEmpty()) {
        if (auto *slips = context().services().find<dispatch::DispatchSlipPrinter>())
            runScreenAction(prompter(), kFailure,
                            [&] { slips->printDispatchSlip(context(), CurPosName, line->BuyItemLsh); });
        else
            tellNotYetAvailable(prompter(), QStringLiteral("印派工单"));
    }
    focusCode();
}

void TFrmMz_BuyItem::btnChoieSalerClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    if (const LineChangeCheck check = checkSalesman(*line); check != LineChangeCheck::Ok) {
        // A SalesNotAllowed refusal gets its own title; the other refusals use "提示".
        refuseCommand(lineChangeMessage(check),
                      check == LineChangeCheck::SalesNotAllowed ? salesNotAllowedTitle() : QStringLiteral("提示"));
        return;
    }
    ChooseEmployee(QStringLiteral("推销提成:选择推销员"));
    if (answered(DialogResult())) {
        const auto done = screenResult(prompter(), kFailure, [&] {
            return setSalesman(db(), openingContextOf(*this, CurPosName), line->BuyItemLsh, DialogResult(), DialogPersonName());
        });
        if (done && !lineChangeMessage(*done).isEmpty())
            prompter().information(lineChangeMessage(*done));
    }
    afterLineCommand();
}

void TFrmMz_BuyItem::btnChangeWaiterClick()
{
    auto line = commandLine();
    if (!line)
        return;
    if (const LineChangeCheck check = checkTechnicianChange(*line); check != LineChangeCheck::Ok) {
        refuseCommand(lineChangeMessage(check));
        return;
    }
    std::optional<LineChangeCheck> done;
    // Technician lines go through ChooseTechnician, which writes the line itself, so done stays
    // empty and no message follows. Other lines record a commission employee instead.
    if (line->isNeedWaiter == QLatin1String("y")) {
        // The choice writes the line with the queue moves, or refuses.
        ChooseTechnician(*line);
    } else {
        ChooseEmployee(QStringLiteral("技师提成:选择技师"));
        if (answered(DialogResult()))
            done = screenResult(prompter(), kFailure, [&] {
                return setCommissionEmployee(db(), line->BuyItemLsh, DialogResult(), DialogPersonName());
            });
    }
    if (done && !lineChangeMessage(*done).isEmpty())
        prompter().information(lineChangeMessage(*done));
    afterLineCommand();
}

void TFrmMz_BuyItem::btnChangeShiftClick()
{
    auto line = commandLine();
    if (!line)
        return;
    if (line->isCheckOut == QLatin1String("y")) {
        refuseCommand(QStringLiteral("所选项目已结帐,不能换技师!"));
        return;
    }
    if (line->isNeedWaiter == QLatin1String("n")) {
        refuseCommand(noTechnicianNeededMessage());
        return;
    }
    changeInLineDialog(QStringLiteral("换类型"),
                       [&](dispatch::ServiceLineDialogs &d) { return d.changeShiftKind(context(), this, *line); });
}

void TFrmMz_BuyItem::changeInLineDialog(const QString &caption,
                                        const std::function<bool(dispatch::ServiceLineDialogs &)> &open)
{
    // The lines reload only when a dialog exists and its open call reported a change.
    if (auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), caption); dialogs && open(*dialogs))
        afterLineCommand();
    focusCode();
}

// ---- transfer and slips ----

void TFrmMz_BuyItem::btnTransferItemClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    if (line->isCheckOut == QLatin1String("y")) {
        refuseCommand(QStringLiteral("所选项目已结帐,不能转单!"));
        return;
    }
    // The dialog gets the line and the current hand's identifiers. Only a TransferResult of "y"
    // reloads the lines.
    TFrmMz_TransferItem dialog(context(), this);
    dialog.BuyItemSet = *line;
    dialog.CurYKSN = CurYKSN;
    dialog.CurRoomDetailSN = CurRoomDetailSN;
    dialog.CurDishCardSn = CurDishCardSn;
    dialog.CurRoomDetailName = CurRoomDetailName;
    dialog.ShowModal();
    if (dialog.TransferResult == QLatin1String("y"))
        afterLineCommand();
    focusCode();
}

void TFrmMz_BuyItem::btnTimePrintClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    if (line->isTime == QLatin1String("n")) {
        refuseCommand(QStringLiteral("所选项目不需计时印单!"));
        return;
    }
    // The KdBillPrintName entry is used only when it names one of PrinterNames. Otherwise, or
    // without Mz_Dm, an empty name goes to choosePrintTarget.
    const QString wanted = context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("KdBillPrintName")).trimmed()
                                           : QString();
    const QString printerName = PrinterNames.contains(wanted) ? wanted : QString();
    const QDateTime now = context().clock.now();
    QPrinter printer(QPrinter::HighResolution);
    choosePrintTarget(printer, context().ini(), printerName, OpenKTSN, now);
    printer.setDocName(OpenKTSN);
    QPainter p;
    if (!p.begin(&printer)) {
        refuseCommand(QStringLiteral("打印失败!"));
        return;
    }
    // Written straight on the page, one line under the other; the end of
    // the service is left free to be written by hand.
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // Rows advance by h, the height of the bold base font at the printer's resolution. Later size
    // changes leave h unchanged. Each box starts at x 10, is page width minus 20 wide and 4h tall.
    const int h = QFontMetrics(f, &printer).height();
    const int width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    const QString dashes(52, QLatin1Char('-'));
    auto put = [&](int y, double points, const QString &text) {
        // A size of 0 keeps the previous size. After the 12-point item line, the card, time,
        // operator and print lines and the closing dashes all stay at 12 points.
        if (points > 0) {
            f.setPointSizeF(points);
            p.setFont(f);
        }
        p.drawText(QRect(10, y, width - 20, 4 * h), Qt::AlignLeft | Qt::AlignTop, text);
    };
    put(0, 0, dashes);
    put(h, 15, QStringLiteral("位置:") + CurRoomDetailName);
    put(2 * h, 2, QString());
    put(3 * h, 12, QStringLiteral("项目:") + line->DishName);
    put(5 * h, 0, QStringLiteral("卡号:") + line->DishCardSn);
    put(7 * h, 0, QStringLiteral("计时:") + line->SvrStartTime + QStringLiteral(" - ") + QStringLiteral("   "));
    put(9 * h, 0, QStringLiteral("操作:") + context().session.employeName());
    put(11 * h, 0, QStringLiteral("印单:") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    put(13 * h, 0, dashes);
    p.end();
    sayWherePdfWent(prompter(), printer);
    focusCode();
}

// ---- tip ----

void TFrmMz_BuyItem::btnFeeMoneyClick()
{
    const auto line = commandLine();
    if (!line)
        return;
    if (const LineChangeCheck check = checkTip(*line); check != LineChangeCheck::Ok) {
        refuseCommand(lineChangeMessage(check));
        return;
    }
    AskNumber();
    if (!answered(DialogResult())) {
        focusCode();
        return;
    }
    const auto done = screenResult(prompter(), kFailure, [&] {
        // The keypad value becomes the tip through Money::fromDouble. afterLineCommand refreshes
        // the grid either way.
        return setTip(db(), openingContextOf(*this, CurPosName), line->BuyItemLsh, Money::fromDouble(KeypadValue));
    });
    if (done && !lineChangeMessage(*done).isEmpty())
        prompter().information(lineChangeMessage(*done));
    afterLineCommand();
}

// ---- join and split ----

void TFrmMz_BuyItem::btnAddHandClick()
{
    if (!holdsRight(kRightJoinSplit))
        return;
    auto *bills = context().services().find<BillJoinSplitOpener>();
    if (!bills) {
        notYetAvailable(QStringLiteral("团体并单"));
        return;
    }
    // Hands and lines reload only on a "y" answer. The current hand fields stay as they were.
    if (bills->openJoinBill(context(), this, OpenKTSN) == QLatin1String("y"))
        runScreenAction(prompter(), kFailure, [&] {
            LoadHands();
            LoadLines();
        });
    focusCode();
}

void TFrmMz_BuyItem::btnSpiltBillClick()
{
    // A bill with a single hand has nothing to split, so it is refused before the right is read.
    if (m_hands.size() == 1) {
        refuseCommand(QStringLiteral("单牌消费,不能拆单!"));
        return;
    }
    if (!holdsRight(kRightJoinSplit))
        return;
    auto *bills = context().services().find<BillJoinSplitOpener>();
    if (!bills) {
        notYetAvailable(QStringLiteral("多单拆单"));
        return;
    }
    QString ktsn = OpenKTSN;
    // The dialog may hand back another bill number. On "y" with a non-empty number the window
    // switches to that bill and clears the current hand, so LoadHands picks one afresh.
    if (bills->openHandSplit(context(), this, ktsn) == QLatin1String("y") && !ktsn.isEmpty()) {
        OpenKTSN = ktsn;
        CurYKSN.clear();
        CurDishCardSn.clear();
        CurRoomDetailSN.clear();
        CurRoomDetailName.clear();
        CurDiningRoomSN.clear();
        runScreenAction(prompter(), kFailure, [&] {
            LoadHands();
            LoadLines();
        });
        if (calcItemMoney())
            ShowHandTotals();
        closeChoice();
    }
    focusCode();
}

} // namespace lumba::frontdesk
