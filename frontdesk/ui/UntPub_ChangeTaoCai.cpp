/*
 * Runs the dialog that edits the parts of one set line, SetLine. The grid lists the parts that
 * setParts reads for the set's BuyItemLsh. Each F2–F8 command goes through onPart, which hands a
 * copy of the selected part to the command and then rereads the list. Preconditions are checked
 * through refused, which shows any non-empty text and stops the command. Technician, item and
 * shift changes go to the dispatch line dialogs, and clock start and stop go through ServiceClock
 * after a right check. When the dialog finishes, done writes the set totals once and copies the
 * fee and technician pay back into SetLine.
 */
#include "frontdesk/ui/UntPub_ChangeTaoCai.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/DispatchSlip.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TechnicianChoice.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "frontdesk/SetParts.h"
#include "frontdesk/ui/OrderLineColumns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

using values::kFailure;
// The flag values compared against the part's isNeedWaiter, isWaiterPay and isCheckOut fields. kNo
// also serves as the "abandoned" answer in DialogResult.
const QString kYes = QStringLiteral("y");
const QString kNo = QStringLiteral("n");

// Starts from the shared item and clock columns and appends type, note, ordering operator and
// remark.
QList<OrderLineColumn> partColumns()
{
    return itemAndClockColumns()
           + QList<OrderLineColumn>{orderLineColumn(QStringLiteral("类型"), &OrderLine::NowShift),
                                    orderLineColumn(QStringLiteral("说明"), &OrderLine::DishMemo),
                                    orderLineColumn(QStringLiteral("下单员"), &OrderLine::Operator),
                                    orderLineColumn(QStringLiteral("备注"), &OrderLine::Memo)};
}

QString numberText(double v)
{
    // Uses up to ten significant digits with trailing zeros dropped, so 2.0 shows as "2" and 1.5
    // shows as "1.5".
    return QString::number(v, 'g', 10);
}

} // namespace

TFrmPub_ChangeTaoCai::TFrmPub_ChangeTaoCai(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_ChangeTaoCai"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    resize(900, 520);

    auto *layout = new QVBoxLayout(this);
    GridParts = makeRowGrid(this, QStringLiteral("GridParts"), 32);
    // Rows are keyed by BuyItemLsh, the same key that selectPart searches for.
    m_parts = new RowTableModel<OrderLine>(partColumns(), [](const OrderLine &l) { return l.BuyItemLsh; }, this);
    GridParts->setModel(m_parts);
    layout->addWidget(GridParts, 1);

    auto *bar = new QHBoxLayout;
    // The buttons take no focus and are not auto-default, so F-keys and Esc always reach
    // keyPressEvent.
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnChangeWaiter = button("btnChangeWaiter", QStringLiteral("F2 选换技师"));
    btnChangeItem = button("btnChangeItem", QStringLiteral("F3 换服务项目"));
    btnWaiterPrint = button("btnWaiterPrint", QStringLiteral("F4 印派工单"));
    btnChangeShift = button("btnChangeShift", QStringLiteral("F5 换上钟类型"));
    btnStartTime = button("btnStartTime", QStringLiteral("F6 起钟"));
    btnEndTime = button("btnEndTime", QStringLiteral("F7 落钟"));
    btnFeeMoney = button("btnFeeMoney", QStringLiteral("F8 技师小费"));
    btnClose = button("btnClose", QStringLiteral("Esc 关闭"));
    layout->addLayout(bar);

    connect(btnChangeWaiter, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnChangeWaiterClick);
    connect(btnChangeItem, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnChangeItemClick);
    connect(btnWaiterPrint, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnWaiterPrintClick);
    connect(btnChangeShift, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnChangeShiftClick);
    connect(btnStartTime, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnStartTimeClick);
    connect(btnEndTime, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnEndTimeClick);
    connect(btnFeeMoney, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnFeeMoneyClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_ChangeTaoCai::btnCloseClick);
}

void TFrmPub_ChangeTaoCai::firstShow()
{
    if (!GetBusinessDate()) {
        // A bad day-start setting: the business date service has said so.
        reject();
        return;
    }
    CurPosName = context().curPosName;
    // With no SetLine, the dialog stays open with an empty grid and its default title.
    if (!SetLine)
        return;
    // The title reads as the dish name, two spaces, then the quantity and unit, for example "name
    // 2" followed by the unit id.
    setWindowTitle(SetLine->DishName + QStringLiteral("  ") + numberText(SetLine->Number) + SetLine->UnitID);
    runScreenAction(prompter(), kFailure, [&] { LoadParts(); });
    GridParts->setFocus();
}

void TFrmPub_ChangeTaoCai::LoadParts()
{
    // The key is copied because setRows replaces the rows the selected pointer refers to.
    const QString selected = selectedPart() ? selectedPart()->BuyItemLsh : QString();
    m_parts->setRows(SetLine ? setParts(db(), SetLine->BuyItemLsh) : QList<OrderLine>());
    GridParts->resizeColumnsToContents();
    // If the remembered part is gone, selectPart finds no match and the selection is left as the
    // reset model gives it.
    if (!selected.isEmpty())
        selectPart(selected);
    else if (!m_parts->rows().isEmpty())
        GridParts->selectRow(0);
}

const OrderLine *TFrmPub_ChangeTaoCai::selectedPart() const
{
    const QModelIndex i = GridParts->currentIndex();
    // An invalid index or a stale row past the end both give nullptr, and onPart then does
    // nothing.
    if (!i.isValid() || i.row() >= m_parts->rows().size())
        return nullptr;
    return &m_parts->rows().at(i.row());
}

void TFrmPub_ChangeTaoCai::selectPart(const QString &buyItemLsh)
{
    for (int r = 0; r < m_parts->rows().size(); ++r) {
        if (m_parts->rows().at(r).BuyItemLsh == buyItemLsh) {
            GridParts->selectRow(r);
            GridParts->setCurrentIndex(m_parts->index(r, 0));
            return;
        }
    }
}

void TFrmPub_ChangeTaoCai::onPart(const std::function<void(OrderLine &)> &command)
{
    const OrderLine *sel = selectedPart();
    if (!sel)
        return;
    // Commands write to the database from this copy, and the grid is refreshed from the database
    // afterwards, not from the copy.
    OrderLine part = *sel;
    command(part);
    // The reread happens after every command, including ones that were refused or cancelled.
    runScreenAction(prompter(), kFailure, [&] { LoadParts(); });
}

bool TFrmPub_ChangeTaoCai::refused(const QString &text, bool warning)
{
    // Empty text means no objection. Any other text is shown, as a warning or as information, and
    // counts as a refusal.
    if (text.isEmpty())
        return false;
    if (warning)
        prompter().warning(text);
    else
        prompter().information(text);
    return true;
}

bool TFrmPub_ChangeTaoCai::hasClockRight()
{
    bool allowed = false;
    // A failed right query returns false without the no-right warning, because runScreenAction has
    // already reported the failure.
    if (!runScreenAction(prompter(), kFailure, [&] { allowed = HasRight(dispatch::kAddClockRight); }))
        return false;
    if (!allowed)
        prompter().warning(settext::NoRight);
    return allowed;
}

// ---- helpers around the dialogs ----

void TFrmPub_ChangeTaoCai::ChooseEmployee(const QString &prompt)
{
    // Cleared first, so when no picker is available both stay empty, and callers treat that as
    // cancelled.
    DialogResult.clear();
    DialogPersonName.clear();
    auto *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("选择员工"));
        return;
    }
    const EmployeeChoice c = picker->pickEmployee(context(), this, prompt);
    DialogResult = c.EmployeSN;
    DialogPersonName = c.EmployeName;
}

void TFrmPub_ChangeTaoCai::AskNumber()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    KeypadValue = pad.InputValue;
    // The exact amount is parsed from the typed text. Only when that fails is it converted from
    // the double value.
    if (!Money::parse(pad.InputText, &KeypadAmount))
        KeypadAmount = Money::fromDouble(pad.InputValue);
    // An empty pad answer is reported as kNo, which btnFeeMoneyClick treats as cancelled.
    DialogResult = pad.InputText.isEmpty() ? kNo : pad.InputText;
}

void TFrmPub_ChangeTaoCai::AskSupervisor(const QString &code)
{
    const AuditOutcome a = RequestSupervisorAudit(context(), this, code);
    DialogResult = a.AuditResult;
    DialogPersonName = a.AuditorName;
}

// ---- commands ----

void TFrmPub_ChangeTaoCai::btnChangeWaiterClick()
{
    onPart([this](OrderLine &part) {
        // A part whose isWaiterPay is "n" is refused before any employee is chosen.
        if (refused(part.isWaiterPay == kNo ? settext::NoTechnicianNeeded : QString()))
            return;
        // Parts that do not need a technician on the queue only get a commission employee. No
        // queue dialog is involved.
        if (part.isNeedWaiter != kYes) {
            // The employee who earns the part's commission.
            ChooseEmployee(QStringLiteral("技师提成:选择技师"));
            if (DialogResult.isEmpty() || DialogResult == kNo)
                return;
            const auto written = screenResult(prompter(), kFailure, [&] {
                return setPartCommissionEmployee(db(), part, DialogResult, DialogPersonName);
            });
            // A false result means the line changed elsewhere before the write. An empty result
            // means the action failed and was already reported.
            if (written && !*written)
                prompter().information(dispatch::kLineChangedMeanwhile);
            return;
        }
        auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("选择技师"));
        if (!dialogs) {
            return;
        }
        // The choice writes the part with the queue moves, or refuses.
        DialogResult = dialogs->chooseTechnician(context(), this, part, false);
    });
}

void TFrmPub_ChangeTaoCai::btnChangeItemClick()
{
    onPart([this](OrderLine &part) {
        if (refused(part.isNeedWaiter == kNo ? settext::NoTechnicianNeeded : QString()))
            return;
        if (refused(part.isCheckOut == kYes ? settext::SettledChange : QString()))
            return;
        // The supervisor audit is skipped only when the session flag isZhongFang is "y".
        if (context().session.text(QStringLiteral("isZhongFang")) != kYes) {
            AskSupervisor(QStringLiteral("PaiZhong"));
            if (DialogResult == kNo || DialogResult.isEmpty())
                return;
        }
        auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("换服务项目"));
        if (!dialogs) {
            return;
        }
        dialogs->changeServiceItem(context(), this, part);
    });
}

void TFrmPub_ChangeTaoCai::btnWaiterPrintClick()
{
    onPart([this](OrderLine &part) {
        // Parts without a technician, or that need none, are skipped silently with nothing
        // printed.
        if (part.isNeedWaiter == kNo || part.WaiterCode.isEmpty())
            return;
        runScreenAction(prompter(), kFailure, [&] {
            // If no slip line is found for the part, nothing is printed.
            if (const auto slip = dispatch::readSlipLine(db(), part.BuyItemLsh))
                dispatch::PrintDispatchSlip(context(), CurPosName, *slip);
        });
    });
}

void TFrmPub_ChangeTaoCai::btnChangeShiftClick()
{
    onPart([this](OrderLine &part) {
        if (refused(part.isCheckOut == kYes ? settext::SettledShift : QString()))
            return;
        if (refused(part.isNeedWaiter == kNo ? settext::NoTechnicianNeeded : QString()))
            return;
        auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("换上钟类型"));
        if (!dialogs) {
            return;
        }
        dialogs->changeShiftKind(context(), this, part);
    });
}

void TFrmPub_ChangeTaoCai::btnStartTimeClick()
{
    onPart([this](OrderLine &part) {
        const PartRefusal r = setPartStartRefusal(part);
        // The refusal is checked before the right, so refused parts never trigger the right query
        // or its warning.
        if (refused(r.text, r.warning) || !hasClockRight())
            return;
        dispatch::ClockOutcome out;
        runScreenAction(prompter(), kFailure,
                        [&] { out = dispatch::ServiceClock(db(), context().clock).writeStart(part); });
        // A refusal from the clock service, if any, is shown as information.
        refused(out.refusal);
    });
}

void TFrmPub_ChangeTaoCai::btnEndTimeClick()
{
    onPart([this](OrderLine &part) {
        const PartRefusal r = setPartStopRefusal(part);
        if (refused(r.text, r.warning) || !hasClockRight())
            return;
        dispatch::ClockOutcome out;
        runScreenAction(prompter(), kFailure,
                        [&] { out = dispatch::ServiceClock(db(), context().clock).writeStop(BuziDate, part); });
        // Ended meanwhile at another workstation.
        if (!out.done && !out.refusal.isEmpty())
            refused(settext::Stopped);
    });
}

void TFrmPub_ChangeTaoCai::btnFeeMoneyClick()
{
    onPart([this](OrderLine &part) {
        if (refused(part.isNeedWaiter == kNo ? settext::NoTechnicianNeeded : QString()))
            return;
        if (refused(part.WaiterCode.isEmpty() ? settext::NoTechnician : QString()))
            return;
        AskNumber();
        // Only kNo cancels here. Any other typed text goes on to be written as the tip.
        if (DialogResult == kNo)
            return;
        QString refusal;
        runScreenAction(prompter(), kFailure, [&] { refusal = setPartTip(db(), context().stamp(), part, KeypadAmount); });
        refused(refusal);
    });
}

void TFrmPub_ChangeTaoCai::btnCloseClick()
{
    close();
}

void TFrmPub_ChangeTaoCai::done(int r)
{
    // m_closed makes sure the totals are written only once, even if done runs again, for example
    // after close() followed by another close route.
    if (!m_closed && SetLine) {
        m_closed = true;
        runScreenAction(prompter(), kFailure, [&] {
            const SetTotals t = writeSetTotals(db(), SetLine->BuyItemLsh);
            // The totals are copied into the caller's SetLine, so the opener sees the new fee and
            // technician pay without rereading.
            SetLine->FeeMoney = t.FeeMoney;
            SetLine->WaiterPayMoney = t.WaiterPayMoney;
        });
    }
    TFrmPub_UntLogoForm::done(r);
}

void TFrmPub_ChangeTaoCai::keyPressEvent(QKeyEvent *e)
{
    // The F2 to F8 keys and Esc mirror the button bar. Any other key goes to the base form.
    switch (e->key()) {
    case Qt::Key_F2:
        btnChangeWaiterClick();
        return;
    case Qt::Key_F3:
        btnChangeItemClick();
        return;
    case Qt::Key_F4:
        btnWaiterPrintClick();
        return;
    case Qt::Key_F5:
        btnChangeShiftClick();
        return;
    case Qt::Key_F6:
        btnStartTimeClick();
        return;
    case Qt::Key_F7:
        btnEndTimeClick();
        return;
    case Qt::Key_F8:
        btnFeeMoneyClick();
        return;
    case Qt::Key_Escape:
        btnCloseClick();
        return;
    default:
        TFrmPub_UntLogoForm::keyPressEvent(e);
    }
}

} // namespace lumba::frontdesk

#include "moc_UntPub_ChangeTaoCai.cpp"
