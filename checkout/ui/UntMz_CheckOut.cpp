/*
 * Runs the checkout window for one bill. buildLayout creates every widget once, and the first show
 * then runs FormShow. FormShow holds the bill, reads the settings and pricing, builds a
 * CheckoutSession, loads the bill, and creates the payment entry and the commit that hang on that
 * session. Every later action follows one path: run a session or helper call under
 * runScreenAction, stop if closeOnPricingFault closed the window, then call showState, which
 * copies the session's amounts and rows back into the widgets. The session is the only store of
 * amounts, and the edits only mirror it. Leaving always passes through done, which lets the bill
 * go.
 */
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/RecordValues.h"

#include "checkout/CardStep.h"
#include "checkout/CheckoutBillActions.h"
#include "checkout/CheckoutSessionPricing.h"
#include "checkout/TicketsAndCoupons.h"
#include "checkout/ui/UntCY_CheckByCard.h"
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "checkout/ui/UntMz_ItemSpiltBill.h"
#include "checkout/ui/UntMz_NoCheckOutBill.h"

#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/devices/PoleDisplay.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_ChoiceBanCi.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"
#include "core/ui/reports/Printing.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/RowTable.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace lumba::checkout {

using frontdesk::isYes;

namespace {

using values::kFailure;

} // namespace

// The coupon grid: "折扣金额" is the one column typed over; what is typed
// goes to the window, which writes it and shows the rows again.
class CouponGridModel final : public RowTableModel<TicketCouponRow>
{
public:
    // The columns and the row-id function go to the base model; typed is stored and called with
    // the model row and the raw text whenever the discount cell is edited.
    CouponGridModel(QList<Column> columns, std::function<QString(const TicketCouponRow &)> id,
                    std::function<void(int, const QString &)> typed)
        : RowTableModel<TicketCouponRow>(std::move(columns), std::move(id)), m_typed(std::move(typed))
    {
    }
    // Only the discount column gains ItemIsEditable; every other cell keeps the base flags, so the
    // grid's edit triggers open an editor in that column alone.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = RowTableModel<TicketCouponRow>::flags(index);
        if (index.column() == TFrmMz_CheckOut::kCouponDiscountColumn)
            f |= Qt::ItemIsEditable;
        return f;
    }
    // The row itself is not written here. The typed text goes to the window's callback, which
    // stores it in the session and rebuilds the rows. Returning true lets the view close the
    // editor as accepted; any other role or column is refused with false.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != TFrmMz_CheckOut::kCouponDiscountColumn)
            return false;
        m_typed(index.row(), value.toString());
        return true;
    }

private:
    std::function<void(int, const QString &)> m_typed;
};

namespace {

// The number pad and the supervisor authorisation as real dialogs over the window.
class WindowDialogs final : public CheckoutDialogs
{
public:
    // Holds the context and parent that each dialog below is built with; every dialog lives on the
    // stack only for the length of one call.
    WindowDialogs(AppContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}

    // The pad opens pre-filled with proposal and runs modally. Its final numeric value is written
    // through value, which must not be null, and the typed text is returned, so the caller
    // receives both the number and the text as entered.
    QString numberPad(double proposal, double *value) override
    {
        TFrmPub_NumberKeyboard pad(m_ctx, m_parent);
        pad.InputValue = proposal;
        pad.ShowModal();
        *value = pad.InputValue;
        return pad.InputText;
    }
    // pickList chooses between the operator pick-list dialog and the card login dialog. Both take
    // the audit code and the rate field and give back the same three answers (name, result and
    // rate), so callers see one shape either way.
    AuditAnswer supervisor(const QString &code, double rateField, bool pickList) override
    {
        AuditAnswer a;
        if (pickList) {
            TFrmSys_ChoiceKeyOperator dlg(m_ctx, m_parent);
            dlg.AuditCode = code;
            dlg.AuditAgioRate = rateField;
            dlg.ShowModal();
            a = {dlg.AuditorName, dlg.AuditResult, dlg.AuditAgioRate};
        } else {
            TFrmSys_CardAuditLogin dlg(m_ctx, m_parent);
            dlg.AuditCode = code;
            dlg.AuditAgioRate = rateField;
            dlg.ShowModal();
            a = {dlg.AuditorName, dlg.AuditResult, dlg.AuditAgioRate};
        }
        // A dialog closed without an answer leaves the result empty. It is counted as "n", so
        // callers only ever compare against an explicit refusal.
        if (a.AuditResult.isEmpty())
            a.AuditResult = QStringLiteral("n");
        return a;
    }

private:
    AppContext &m_ctx;
    QWidget *m_parent;
};

// Two fixed decimals, so a rate of 0.9 reads "0.90" and 1 reads "1.00".
QString rateText(double rate)
{
    return QString::number(rate, 'f', 2);
}

// Up to 12 significant digits with no trailing zeros: 3.0 reads "3" and 2.5 reads "2.5". Used for
// counts such as ticket pages and card times.
QString numberText(double v)
{
    return QString::number(v, 'g', 12);
}

// Buttons take no focus, so a touch on one leaves the cursor in the amount edit being typed in.
// autoDefault is off so that Enter in an edit never presses a button.
QPushButton *touchButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The edits that take Enter, with what Enter does in them.
const QHash<QString, AmountEdit> &enterEdits()
{
    // Built once and shared. The keys are edit object names: eventFilter looks the focused edit up
    // by name, and editEnter passes the mapped AmountEdit to the session. Any edit not listed here
    // simply moves focus on Enter.
    static const QHash<QString, AmountEdit> map{
        {QStringLiteral("dbServerRate"), AmountEdit::dbServerRate},
        {QStringLiteral("dbServerMoney"), AmountEdit::dbServerMoney},
        {QStringLiteral("dbAppendMoney"), AmountEdit::dbAppendMoney},
        {QStringLiteral("EdtCashAgioRate"), AmountEdit::EdtCashAgioRate},
        {QStringLiteral("EdtCashAgioMoney"), AmountEdit::EdtCashAgioMoney},
        {QStringLiteral("EdtInGiftsMoney"), AmountEdit::EdtInGiftsMoney},
        {QStringLiteral("EdtItemCheckMoney"), AmountEdit::EdtItemCheckMoney},
        {QStringLiteral("EdtAcceptMoney"), AmountEdit::EdtAcceptMoney},
        {QStringLiteral("EdtOutGiveGifts"), AmountEdit::EdtOutGiveGifts},
        {QStringLiteral("EdtOutGiveGiftsZs"), AmountEdit::EdtOutGiveGiftsZs},
        {QStringLiteral("EdtFeeMoney"), AmountEdit::EdtFeeMoney},
        {QStringLiteral("EdtInvoice"), AmountEdit::EdtInvoice}};
    return map;
}

} // namespace

// Only builds the widgets. Nothing touches the database until the first show runs FormShow,
// because KTSN and the other public fields are set by the opener after construction.
TFrmMz_CheckOut::TFrmMz_CheckOut(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_CheckOut"));
    setWindowTitle(QStringLiteral("结帐"));
    // Frameless; showEvent later stretches the window over the whole screen it opens on.
    setWindowFlag(Qt::FramelessWindowHint);
    // Enter and Esc are the window's own: the amount edits act on Enter,
    // Esc leaves through the exit button's rules.
    setEnterMovesFocus(false);
    // Esc reaches reject(), which this class routes through btnExitClick, so Esc obeys the same
    // leaving rules as the exit button.
    setEscapeCloses(true);
    buildLayout();
}

// The owned models, session, payment, commit and device objects are released by their unique_ptrs.
TFrmMz_CheckOut::~TFrmMz_CheckOut() = default;

// ---- layout ----

QLineEdit *TFrmMz_CheckOut::addEdit(QGridLayout *grid, int row, int column, const QString &name, const QString &caption,
                                    bool readOnly)
{
    // The label's object name is "lbl" plus the edit's name, so control() and findChild never
    // confuse a caption with its edit.
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The edit's object name is the key used everywhere: m_edits, enterEdits, focusControl and the
    // session's returned focus names all refer to edits by this string.
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    e->setMinimumWidth(96);
    e->setMaximumWidth(120);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    // Read-only edits also refuse focus, so focusNextChild after Enter skips them and lands on the
    // next field that can be typed in.
    if (readOnly) {
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    }
    // Every edit reports its key presses to this window's eventFilter, which is how Enter and the
    // window keys are caught before the edit sees them.
    e->installEventFilter(this);
    label->setBuddy(e);
    // Each logical column takes two grid columns, label then edit. Logical column 1 therefore
    // fills grid columns 2 and 3.
    grid->addWidget(label, row, column * 2);
    grid->addWidget(e, row, column * 2 + 1);
    // A second edit with the same name would replace the first in m_edits, so names must be unique
    // across the whole window.
    m_edits.insert(name, e);
    return e;
}

// Lays the amounts out two to a row. The second addEdit of each row uses r++ to advance, so both
// edits of a pair share one grid row.
QWidget *TFrmMz_CheckOut::buildAmountPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("AmountPanel"));
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    int r = 0;
    addEdit(g, r, 0, QStringLiteral("dbWaiterFeeMoney"), QStringLiteral("客人给技师的小费"), true);
    // r++ here leaves this pair on row 0 and moves the next pair to row 1.
    addEdit(g, r++, 1, QStringLiteral("dbItemMoney"), QStringLiteral("项目费用小计(含折扣/赠送)"), true);
    addEdit(g, r, 0, QStringLiteral("dbServerRate"), QStringLiteral("服务费率"), false);
    addEdit(g, r++, 1, QStringLiteral("dbServerMoney"), QStringLiteral("或服务费"), false);
    addEdit(g, r, 0, QStringLiteral("dbAppendMoney"), QStringLiteral("附加费"), false);
    addEdit(g, r++, 1, QStringLiteral("EdtSumMoney"), QStringLiteral("总金额"), true);
    CbxItemAllAgioRate = new QCheckBox(QStringLiteral("后台不允许折扣的项目是否参与总金额折扣率折扣"), this);
    CbxItemAllAgioRate->setObjectName(QStringLiteral("CbxItemAllAgioRate"));
    CbxItemAllAgioRate->setMinimumHeight(32);
    CbxItemAllAgioRate->installEventFilter(this);
    // The check box spans four grid columns, which is both label/edit pairs of its row.
    g->addWidget(CbxItemAllAgioRate, r++, 0, 1, 4);
    // A toggle only stores the flag in the session and recomputes nothing. The setChecked call in
    // showState also emits this signal, and that just writes the same value back.
    connect(CbxItemAllAgioRate, &QCheckBox::toggled, this, [this](bool on) {
        if (m_session)
            m_session->CbxItemAllAgioRate = on;
    });
    addEdit(g, r, 0, QStringLiteral("EdtCashAgioRate"), QStringLiteral("总金额折扣率"), false);
    addEdit(g, r++, 1, QStringLiteral("EdtCashAgioMoney"), QStringLiteral("或金额折扣"), false);

    auto *ltLabel = new QLabel(QStringLiteral("零头抹零"), this);
    ltLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CbxLtMoney = new QComboBox(this);
    CbxLtMoney->setObjectName(QStringLiteral("CbxLtMoney"));
    CbxLtMoney->setMinimumHeight(32);
    // Wide enough for its longest item, so that a chosen mode reads whole.
    CbxLtMoney->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CbxLtMoney->addItems({QStringLiteral("不抹零"), QStringLiteral("抹去小于10元的零头"), QStringLiteral("抹去小于5元的零头"),
                          QStringLiteral("抹去小于1元的零头"), QStringLiteral("四舍五入到元"), QStringLiteral("向后取整到元"),
                          QStringLiteral("四舍五入到角"), QStringLiteral("向后取整到角")});
    // No rounding mode shows until showState puts the session's CbxLtMoney index in place.
    CbxLtMoney->setCurrentIndex(-1);
    CbxLtMoney->installEventFilter(this);
    ltLabel->setBuddy(CbxLtMoney);
    g->addWidget(ltLabel, r, 0);
    g->addWidget(CbxLtMoney, r, 1);
    // activated fires only on a user choice and not on setCurrentIndex, so showState redrawing the
    // combo never applies the rounding a second time.
    connect(CbxLtMoney, &QComboBox::activated, this, [this](int item) {
        // Choices made while the bill is still loading are ignored.
        if (!m_session || m_session->isLoading)
            return;
        // The item index is passed on as the rounding mode, in the order of the captions added
        // above.
        runScreenAction(prompter(), kFailure, [&] { m_session->roundingChanged(item); });
        if (closeOnPricingFault())
            return;
        showState();
        // Focus returns to the combo so the operator can try another mode.
        CbxLtMoney->setFocus();
    });
    // Shares the row with the rounding combo, which occupies grid columns 0 and 1 by hand; this
    // edit fills columns 2 and 3.
    addEdit(g, r++, 1, QStringLiteral("dbAgioZsMoney"), QStringLiteral("本单共折\n扣/赠送"), true);
    addEdit(g, r, 0, QStringLiteral("EdtInGiftsMoney"), QStringLiteral("收回赠劵"), false);
    addEdit(g, r++, 1, QStringLiteral("EdtInGiftsMoreMoney"), QStringLiteral("赠劵免找"), true);
    addEdit(g, r, 0, QStringLiteral("EdtItemCheckMoney"), QStringLiteral("押金"), false);
    addEdit(g, r++, 1, QStringLiteral("EdtInvoice"), QStringLiteral("发票"), false);
    // The due, received and change amounts are shown four points larger and bold.
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    addEdit(g, r, 0, QStringLiteral("EdtRealMoney"), QStringLiteral("应收"), true)->setFont(big);
    addEdit(g, r++, 1, QStringLiteral("EdtAcceptMoney"), QStringLiteral("实收"), false)->setFont(big);
    addEdit(g, r, 0, QStringLiteral("EdtReturnMoney"), QStringLiteral("找零"), true)->setFont(big);
    addEdit(g, r++, 1, QStringLiteral("EdtFeeMoney"), QStringLiteral("余额小费"), false);
    addEdit(g, r, 0, QStringLiteral("EdtOutGiveGifts"), QStringLiteral("送赠劵金额"), false);
    addEdit(g, r++, 1, QStringLiteral("EdtOutGiveGiftsZs"), QStringLiteral("送赠劵张数"), false);
    // Plate and slip numbers are text, so they align left, unlike the right-aligned amounts.
    addEdit(g, r, 0, QStringLiteral("EdtTicketPageID"), QStringLiteral("车牌号码"), false)->setAlignment(Qt::AlignLeft);
    addEdit(g, r++, 1, QStringLiteral("EdtTicketPageNumber"), QStringLiteral("停车券张数"), false);
    addEdit(g, r, 0, QStringLiteral("EdtCredence"), QStringLiteral("信用卡流水号"), false)->setAlignment(Qt::AlignLeft);
    addEdit(g, r++, 1, QStringLiteral("dbItemGiveMoney"), QStringLiteral("项目折扣/赠送小计"), true);
    addEdit(g, r, 0, QStringLiteral("EdtItemServerMoney"), QStringLiteral("允许参与服务费率计\n算的项目金额"), true);
    addEdit(g, r++, 1, QStringLiteral("EdtJionAgioMoney"), QStringLiteral("允许参与总金额折扣率\n折扣的项目金额"), true);
    addEdit(g, r++, 0, QStringLiteral("dbItemGiftsMoney"), QStringLiteral("允许参与赠劵\n折扣的项目实际金额"), true);
    // The stretch row below the last pair keeps all the fields packed at the top of the panel.
    g->setRowStretch(r, 1);
    return panel;
}

// Builds the coupon and ticket groups. Each group is a checkable header button over a box holding
// its grid and a side column of fields; showState decides which headers show and which box is
// open.
QWidget *TFrmMz_CheckOut::buildGroupBar()
{
    groupBar = new QWidget(this);
    groupBar->setObjectName(QStringLiteral("groupBar"));
    auto *v = new QVBoxLayout(groupBar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // The kind column shows the coupon or ticket kind by its name; the
    // coupon grid's last two columns hold the offset buttons of each row.
    auto kindName = [](const char *cash, const char *goods, const char *discount) {
        return [=](const TicketCouponRow &r) {
            const QString k = r.IsSystem.trimmed().toUpper();
            return Cell(QString::fromUtf8(k.endsWith(QLatin1Char('1')) ? cash
                                          : k.endsWith(QLatin1Char('2')) ? goods
                                          : k.endsWith(QLatin1Char('3')) ? discount : ""));
        };
    };
    // The two offset columns stay empty in the model because showState places a button widget in
    // each of their cells.
    auto noCell = [](const TicketCouponRow &) { return Cell(QString()); };
    const auto couponColumns = QList<RowTableModel<TicketCouponRow>::Column>{
        {QStringLiteral("类型"), kindName("現金套券", "商品套券", "商品折扣套券")},
        {QStringLiteral("类别名称"), [](const TicketCouponRow &r) { return Cell(r.CheckTypeName); }},
        {QStringLiteral("张数"), [](const TicketCouponRow &r) { return Cell(r.VipPage); }},
        {QStringLiteral("结算金额"), [](const TicketCouponRow &r) { return Cell(r.SumCheckValue); }},
        {QStringLiteral("折扣金额"), [](const TicketCouponRow &r) { return Cell(r.SumAgioValue); }},
        {QStringLiteral("手工指定抵消操作"), noCell},
        {QStringLiteral("电脑自动抵消操作"), noCell}};
    const auto ticketColumns = QList<RowTableModel<TicketCouponRow>::Column>{
        {QStringLiteral("套票编号"), [](const TicketCouponRow &r) { return Cell(r.VipID); }},
        {QStringLiteral("类型"), kindName("現金套票", "商品套票", "商品折扣套票")},
        {QStringLiteral("类别名称"), [](const TicketCouponRow &r) { return Cell(r.CheckTypeName); }},
        {QStringLiteral("结算金额"), [](const TicketCouponRow &r) { return Cell(r.CheckValue); }},
        {QStringLiteral("折扣金额"), [](const TicketCouponRow &r) { return Cell(r.AgioValue); }}};
    // Rows are identified by TpTqID, rendered as text.
    auto rowId = [](const TicketCouponRow &r) { return QString::number(r.TpTqID); };
    // Edits to the discount cell go to couponDiscountTyped with the model row, which is also the
    // row's index in the session's qryTaoQuan.
    m_coupons = std::make_unique<CouponGridModel>(
        couponColumns, rowId, [this](int row, const QString &typed) { couponDiscountTyped(row, typed); });
    m_tickets = std::make_unique<RowTableModel<TicketCouponRow>>(ticketColumns, rowId);

    // A group: its grid, and beside it the total and the group's own
    // fields and buttons, so that an open group stays low.
    auto makeGroup = [&](QGroupBox *&box, QPushButton *&header, const QString &caption, const QString &name,
                         QTableView *&grid, const QString &gridName, QAbstractItemModel *model, const QString &valueName,
                         const QString &valueCaption) {
        header = touchButton(caption, QStringLiteral("btn") + name, groupBar);
        header->setCheckable(true);
        box = new QGroupBox(groupBar);
        box->setObjectName(name);
        auto *bl = new QHBoxLayout(box);
        bl->setContentsMargins(2, 2, 2, 2);
        grid = makeRowGrid(box, gridName, 30);
        grid->setModel(model);
        grid->setMinimumHeight(72);
        grid->setMaximumHeight(130);
        bl->addWidget(grid, 1);
        auto *side = new QVBoxLayout;
        auto *line = new QGridLayout;
        addEdit(line, 0, 0, valueName, valueCaption, true);
        line->setColumnStretch(2, 1);
        side->addLayout(line);
        side->addStretch(1);
        bl->addLayout(side);
        v->addWidget(header);
        v->addWidget(box);
        // The header's checked state is what shows or hides its box.
        connect(header, &QPushButton::toggled, box, &QWidget::setVisible);
        return side;
    };
    // The coupon group: its grid edits discount cells, and its total is EdtTaoQuanValue.
    QVBoxLayout *couponSide = makeGroup(gbTaoQuan, btnTaoQuanBar, QStringLiteral("套券消费"), QStringLiteral("gbTaoQuan"), TaoQuanGrid,
              QStringLiteral("TaoQuanGrid"), m_coupons.get(), QStringLiteral("EdtTaoQuanValue"), QStringLiteral("套券金额"));
    // The ticket group uses the plain row model, so none of its cells can be edited.
    QVBoxLayout *ticketSide = makeGroup(gbTaoPiao, btnTaoPiaoBar, QStringLiteral("套票消费"), QStringLiteral("gbTaoPiao"), DBGridEh2,
              QStringLiteral("DBGridEh2"), m_tickets.get(), QStringLiteral("EdtTaoPiaoValue"), QStringLiteral("套票金额"));
    // One group open at a time: with both, the window outgrew a 768-line
    // screen and pushed the settle and exit buttons below it.
    connect(btnTaoQuanBar, &QPushButton::toggled, this, [this](bool open) {
        if (open)
            btnTaoPiaoBar->setChecked(false);
    });
    connect(btnTaoPiaoBar, &QPushButton::toggled, this, [this](bool open) {
        if (open)
            btnTaoQuanBar->setChecked(false);
    });
    // The ticket code line goes in at index 0, above the ticket total. Enter in its edit is caught
    // by eventFilter and adds a ticket.
    auto *codeLine = new QGridLayout;
    addEdit(codeLine, 0, 0, QStringLiteral("EdtTaoPiaoCode"), QStringLiteral("套票号"), false)->setAlignment(Qt::AlignLeft);
    codeLine->setColumnStretch(2, 1);
    ticketSide->insertLayout(0, codeLine);
    // The coupon group's offsets act on the coupon row chosen in its grid
    // (by hand: on the line chosen in the line grid); the ticket group's
    // "删除" on the ticket row chosen.
    TaoQuanGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    auto *couponButtons = new QHBoxLayout;
    btnClearTq = touchButton(QStringLiteral("清零"), QStringLiteral("btnClearTq"), gbTaoQuan);
    couponButtons->addWidget(btnClearTq);
    couponButtons->addStretch(1);
    // Index 1 places the clear button below the total line (index 0) and above the side column's
    // stretch.
    couponSide->insertLayout(1, couponButtons);
    btnClearTp = touchButton(QStringLiteral("删除"), QStringLiteral("btnClearTp"), gbTaoPiao);
    // Grid column 3 lies to the right of the code edit's label and field (columns 0 and 1), past
    // the stretching column 2.
    codeLine->addWidget(btnClearTp, 0, 3);
    connect(btnClearTq, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnClearTqClick);
    connect(btnClearTp, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnClearTpClick);
    return groupBar;
}

// Builds the count/period-card box. Its fields are all read-only, filled from the session, and the
// box shows only while the session has a card number.
QWidget *TFrmMz_CheckOut::buildCountCardBox()
{
    gbJiCiCard = new QGroupBox(QStringLiteral("计次时段卡"), this);
    gbJiCiCard->setObjectName(QStringLiteral("gbJiCiCard"));
    auto *g = new QGridLayout(gbJiCiCard);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    addEdit(g, 0, 0, QStringLiteral("DbJiCiCardNo"), QStringLiteral("计次时段卡号"), true)->setAlignment(Qt::AlignLeft);
    // The group id edit has no caption, so it sits directly beside the card number.
    addEdit(g, 0, 1, QStringLiteral("EdtCardGroupID"), QString(), true)->setAlignment(Qt::AlignLeft);
    addEdit(g, 0, 2, QStringLiteral("DbJiCiCardCanTimes"), QStringLiteral("现卡中次数"), true);
    addEdit(g, 1, 0, QStringLiteral("DbJiCiCardNowTimes"), QStringLiteral("本单抵消次数"), true);
    addEdit(g, 1, 1, QStringLiteral("DbJiCiItemMoney"), QStringLiteral("抵消项目金额"), true);
    g->addWidget(buildCountCardButtons(), 1, 4, 1, 2);
    return gbJiCiCard;
}

// Builds the whole window: title, then the bill pages and the amount panel side by side, then the
// payment buttons, then two rows of buttons. The payment buttons themselves are added later by
// buildPayButtons, once the session knows the slots.
void TFrmMz_CheckOut::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    TitlePanel = new QLabel(this);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; padding: 2px;"));
    root->addWidget(TitlePanel);

    auto *body = new QHBoxLayout;
    body->setSpacing(6);
    root->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    pgcBill = new QTabWidget(this);
    pgcBill->setObjectName(QStringLiteral("pgcBill"));
    tbItemDetail = new QWidget(pgcBill);
    tbItemDetail->setObjectName(QStringLiteral("tbItemDetail"));
    auto *items = new QVBoxLayout(tbItemDetail);
    items->setContentsMargins(2, 2, 2, 2);
    ItemGrid = makeRowGrid(tbItemDetail, QStringLiteral("ItemGrid"), 30);
    using L = orders::OrderLine;
    // The line model's first column reads m_lineNumbers, which showState fills before setRows. A
    // line missing from that map reads as 0.
    m_lines = std::make_unique<RowTableModel<L>>(
        QList<RowTableModel<L>::Column>{
            // A blank and the line's place in the bill.
            {QStringLiteral("序号"),
             [this](const L &l) { return Cell(QLatin1Char(' ') + QString::number(m_lineNumbers.value(l.BuyItemLsh))); }},
            {QStringLiteral("手牌"), [](const L &l) { return Cell(l.DishCardSn); }},
            {QStringLiteral("房/床"), [](const L &l) { return Cell(l.RoomDetailName); }},
            {QStringLiteral("项目"), [](const L &l) { return Cell(l.DishName); }},
            {QStringLiteral("单位"), [](const L &l) { return Cell(l.UnitID); }},
            {QStringLiteral("数量"), [](const L &l) { return Cell(l.Number); }},
            {QStringLiteral("单价"), [](const L &l) { return Cell(l.Price); }},
            {QStringLiteral("折扣率"), [](const L &l) { return Cell(rateText(l.AgioRate)); }},
            {QStringLiteral("赠送"), [](const L &l) { return Cell(l.GiveNumber); }},
            {QStringLiteral("技师"), [](const L &l) { return Cell(l.WaiterName); }},
            {QStringLiteral("起止"), [](const L &l) { return Cell(l.serviceTime()); }},
            {QStringLiteral("说明"), [](const L &l) {
                 // A given line reads "赠送" even when it also allows a discount; "能折" shows only
                 // for lines that are not given.
                 if (isYes(l.isGive))
                     return Cell(QStringLiteral("赠送"));
                 return Cell(isYes(l.isAgio) ? QStringLiteral("能折") : QString());
             }}},
        [](const L &l) { return l.BuyItemLsh; });
    ItemGrid->setModel(m_lines.get());
    lineButtonBar = new QWidget(this);
    lineButtonBar->setObjectName(QStringLiteral("lineButtonBar"));
    auto *lineBar = new QHBoxLayout(lineButtonBar);
    lineBar->setContentsMargins(0, 0, 0, 0);
    lineBar->setSpacing(4);
    btnItemDetail = touchButton(QStringLiteral("F2 消费明细"), QStringLiteral("btnItemDetail"), lineButtonBar);
    btnBillFormat = touchButton(QStringLiteral("F3 帐单预览"), QStringLiteral("btnBillFormat"), lineButtonBar);
    lineBar->addWidget(btnItemDetail);
    lineBar->addWidget(btnBillFormat);
    addLineButtons(lineBar);
    lineBar->addStretch(1);
    items->addWidget(ItemGrid, 1);
    items->addWidget(buildCountCardBox());
    items->addWidget(buildGroupBar());
    pgcBill->addTab(tbItemDetail, QStringLiteral("菜单"));
    tbPrint = new QWidget(pgcBill);
    tbPrint->setObjectName(QStringLiteral("tbPrint"));
    auto *prv = new QVBoxLayout(tbPrint);
    prv->setContentsMargins(2, 2, 2, 2);
    frPrv = new QTextBrowser(tbPrint);
    frPrv->setObjectName(QStringLiteral("frPrv"));
    prv->addWidget(frPrv);
    pgcBill->addTab(tbPrint, QStringLiteral("帐单预览"));
    // Above both pages: F2 leads back from the preview to the lines.
    left->addWidget(lineButtonBar);
    left->addWidget(pgcBill, 1);
    body->addLayout(left, 1);

    body->addWidget(buildAmountPanel(), 0);

    GCheckBox = new QGroupBox(this);
    GCheckBox->setObjectName(QStringLiteral("GCheckBox"));
    // Stays empty until buildPayButtons fills it after the bill has loaded.
    m_payGrid = new QGridLayout(GCheckBox);
    m_payGrid->setContentsMargins(4, 4, 4, 4);
    m_payGrid->setSpacing(4);
    btnGcheck = new QButtonGroup(this);
    btnGcheck->setObjectName(QStringLiteral("btnGcheck"));
    // Button ids are slot indexes into the session's PaySlots, and idClicked hands that index to
    // payButtonClick.
    btnGcheck->setExclusive(true);
    connect(btnGcheck, &QButtonGroup::idClicked, this, [this](int slot) { payButtonClick(slot); });
    root->addWidget(GCheckBox);

    // Two rows of buttons: the bill's tools, then the ways out of the window.
    auto *tools = new QHBoxLayout;
    tools->setSpacing(6);
    auto *ways = new QHBoxLayout;
    ways->setSpacing(6);
    btnClear = touchButton(QStringLiteral("结帐置零"), QStringLiteral("btnClear"), this);
    btnPkAgio = touchButton(QStringLiteral(" PgDn  凭卡打折"), QStringLiteral("btnPkAgio"), this);
    btnItemSpilt = touchButton(QStringLiteral(" PgUp  团体分单"), QStringLiteral("btnItemSpilt"), this);
    btnJoinBill = touchButton(QStringLiteral("  F8   团体并单"), QStringLiteral("btnJoinBill"), this);
    btnSubToFee = touchButton(QStringLiteral("  F9   余额小费"), QStringLiteral("btnSubToFee"), this);
    btnYbBb = touchButton(QStringLiteral("弹出钱箱"), QStringLiteral("btnYbBb"), this);
    btnOpHlp = touchButton(QString(), QStringLiteral("btnOpHlp"), this);
    btnOpHlp->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnOpHlp->setIconSize(QSize(28, 28));
    btnOpHlp->setToolTip(QStringLiteral("功能"));
    btnOpHlp->setMinimumWidth(60);
    mnuFunction = new QMenu(this);
    mnuFunction->setObjectName(QStringLiteral("mnuFunction"));
    mnuFunction->addAction(btnGiveItem);
    mnuFunction->addAction(btnCancelGive);
    btnHandSpilt = mnuFunction->addAction(QStringLiteral("项目分单"));
    btnHandSpilt->setObjectName(QStringLiteral("btnHandSpilt"));
    btnChangeBanCi = mnuFunction->addAction(QStringLiteral("改  班  次"));
    btnChangeBanCi->setObjectName(QStringLiteral("btnChangeBanCi"));
    btnPrintBill = touchButton(QStringLiteral("   *    印暂结单"), QStringLiteral("btnPrintBill"), this);
    btnPrintCheckBill = touchButton(QStringLiteral("   -    印单结帐"), QStringLiteral("btnPrintCheckBill"), this);
    btnNoPrintCheckBill = touchButton(QStringLiteral("   +    不印单结帐"), QStringLiteral("btnNoPrintCheckBill"), this);
    btnExit = touchButton(QStringLiteral(" Esc    退 出 "), QStringLiteral("btnExit"), this);
    // The tool row's buttons are given a common width of 120.
    for (QPushButton *b : {btnClear, btnPkAgio, btnItemSpilt, btnJoinBill, btnSubToFee, btnYbBb}) {
        b->setMinimumWidth(120);
        tools->addWidget(b);
    }
    tools->addWidget(btnOpHlp);
    tools->addStretch(1);
    // The stored-value and the gift card do not pay one bill together.
    auto *cardNote = new QLabel(QStringLiteral("充值卡与赠送充值卡\n不能同时使用"), this);
    cardNote->setObjectName(QStringLiteral("lblCardNote"));
    cardNote->setStyleSheet(QStringLiteral("color: #c00000;"));
    tools->addWidget(cardNote);
    // The leaving buttons are 150 wide, in the order: provisional print, print and settle, settle
    // without printing, exit.
    for (QPushButton *b : {btnPrintBill, btnPrintCheckBill, btnNoPrintCheckBill, btnExit}) {
        b->setMinimumWidth(150);
        ways->addWidget(b);
    }
    ways->addStretch(1);
    root->addLayout(tools);
    root->addLayout(ways);
    connect(btnClear, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnClearClick);
    connect(btnPkAgio, &QPushButton::clicked, this, [this] { btnPkAgioClick(); });
    connect(btnItemSpilt, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnItemSpiltClick);
    connect(btnJoinBill, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnJoinBillClick);
    connect(btnSubToFee, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnSubToFeeClick);
    connect(btnYbBb, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnYbBbClick);
    // The function menu opens at the pointer, beside the button that was touched.
    connect(btnOpHlp, &QPushButton::clicked, this, [this] { mnuFunction->popup(QCursor::pos()); });
    connect(btnHandSpilt, &QAction::triggered, this, &TFrmMz_CheckOut::btnHandSpiltClick);
    connect(btnChangeBanCi, &QAction::triggered, this, &TFrmMz_CheckOut::btnChangeBanCiClick);
    connect(btnItemDetail, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnItemDetailClick);
    connect(btnBillFormat, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnBillFormatClick);
    // The preview page shows the bill as it stands however it is reached
    // (F3, or its tab clicked).
    connect(pgcBill, &QTabWidget::currentChanged, this, [this] {
        if (pgcBill->currentWidget() == tbPrint)
            previewBill();
    });
    connect(btnPrintBill, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnPrintBillClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnExitClick);
    connect(btnPrintCheckBill, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnPrintCheckBillClick);
    connect(btnNoPrintCheckBill, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnNoPrintCheckBillClick);
}

// Must run after the session has loaded, because it reads PaySlots. Old buttons are removed from
// the group and deleted first, so a reload never leaves stale slots behind.
void TFrmMz_CheckOut::buildPayButtons()
{
    // as_const keeps the range-for from detaching the list it iterates over.
    for (QPushButton *b : std::as_const(payButtons)) {
        btnGcheck->removeButton(b);
        delete b;
    }
    payButtons.clear();
    // The button id i is the slot's index, and the object name is the slot's CheckTypeID.
    for (int i = 0; i < m_session->PaySlots.size(); ++i) {
        const PaySlot &s = m_session->PaySlots[i];
        auto *b = touchButton(s.CheckTypeName, s.CheckTypeID, GCheckBox);
        b->setCheckable(true);
        b->setWhatsThis(s.CheckTypeName); // the help keyword: the type's name
        b->setMinimumWidth(110);
        btnGcheck->addButton(b, i);
        // Seven to a row: a store's dozen payment types take two rows and
        // leave the two button rows below room on a 768-line screen.
        m_payGrid->addWidget(b, i / 7, i % 7);
        payButtons << b;
    }
}

// Edits are found through the registry. Anything else (combos, check boxes, buttons) is found by
// object name, and the result is null when nothing has that name.
QWidget *TFrmMz_CheckOut::control(const QString &name) const
{
    if (QLineEdit *e = m_edits.value(name))
        return e;
    return findChild<QWidget *>(name);
}

// ---- show ----

void TFrmMz_CheckOut::showEvent(QShowEvent *e)
{
    // The base show runs on every show, but the rest runs only once: FormShow must not lock and
    // load the bill a second time when the window is shown again.
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The window takes the full geometry of the screen it opens on, falling back to the window
    // state alone when there is no screen.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    FormShow();
}

// Runs once, in the order the numbered steps give. Each step that can fail closes the window at
// once, and because done still runs, a bill held by the first step is let go again.
void TFrmMz_CheckOut::FormShow()
{
    AppContext &ctx = context();
    // Built before the session because the environment keeps a reference to it. It is a member, so
    // it outlives the session.
    m_dialogs = std::make_unique<WindowDialogs>(ctx, this);
    // The bill is held while this window is open, however it was opened:
    // the console and the order window's openers hold it already (then
    // this takes nothing); the window lets it go when it closes.
    if (!runScreenAction(prompter(), kFailure, [&] { frontdesk::lockBill(db(), KTSN); })) {
        // Goes straight to QDialog::reject. Nothing has loaded yet, so there are no leaving
        // questions to ask.
        QDialog::reject();
        return;
    }
    CheckoutSettings settings;
    if (!runScreenAction(prompter(), kFailure, [&] { settings = readCheckoutSettings(db(), ctx.curPosName); })) {
        // The class's own reject also ends in QDialog::reject here, since m_session is not yet
        // set.
        reject();
        return;
    }
    // The operator's name and the cash-discount switch come from the logged-in session, overriding
    // whatever was read from the database.
    settings.EmployeName = ctx.session.employeName();
    settings.isInputCaseMoney = ctx.session.text(QStringLiteral("isInputCaseMoney"));
    CheckoutEnvironment env{db(),
                            [&ctx]() -> Db * {
                                return ctx.PubDM.openHeadOffice(nullptr) ? &ctx.PubDM.ZdAdoConn() : nullptr;
                            },
                            ctx.clock,
                            prompter(),
                            *m_dialogs,
                            [this](const QString &section, const QString &key) { return ReadIniValue(section, key); },
                            ctx.curPosName};
    // The session takes the environment by move, a copy of the settings and the bill number, and
    // from here on is the one store of the bill's amounts.
    m_session = std::make_unique<CheckoutSession>(std::move(env), settings, KTSN);
    // Set before load so that loading a bill being settled again already knows who allowed it.
    m_session->ReCheckoutAuditor = ReCheckoutAuditor;
    CheckoutSession &s = *m_session;
    // The line sums and totals by the bill pricing, on the settings rows
    // the program holds open.
    CheckoutPricingSettings pricing;
    // With both data modules present, the pricing reads their open config rows. Otherwise it reads
    // the first SN_config and CY_config rows by RowID and this POS's SN_LocalConfig row.
    if (!runScreenAction(prompter(), kFailure, [&] {
            if (ctx.Mz_Dm && ctx.CY_Dm) {
                pricing = readCheckoutPricingSettings(ctx.Mz_Dm->qrySys_config, ctx.CY_Dm->qrySys_config,
                                                      ctx.Mz_Dm->qrySys_LocalConfig, db());
                return;
            }
            RowDataset sn(db(), QStringLiteral("SN_config"), QStringLiteral("RowID"));
            sn.open(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
            RowDataset cy(db(), QStringLiteral("CY_config"), QStringLiteral("RowID"));
            cy.open(QStringLiteral("SELECT * FROM CY_config ORDER BY RowID LIMIT 1"));
            RowDataset local(db(), QStringLiteral("SN_LocalConfig"), QStringLiteral("CurPosName"));
            local.open(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = ?"), {ctx.curPosName});
            pricing = readCheckoutPricingSettings(sn, cy, local, db());
        })) {
        QDialog::reject();
        return;
    }
    // Pricing goes in before load, since loading computes the line sums and totals.
    s.setPricing(std::make_unique<CheckoutSessionPricing>(std::move(pricing)));

    // 1 and 2: the card state; the business date (a malformed day start
    // ends the program after its message).
    s.ResetCardState();
    if (!frontdesk::takeBusinessDate(*this)) {
        QDialog::reject();
        return;
    }
    // takeBusinessDate filled the window's BuziDate and BanCiName; the session gets copies of
    // both.
    s.BuziDate = BuziDate;
    s.BanCiName = BanCiName;
    // 3 and 4.
    s.CurPosName = ctx.curPosName;
    // "n" in any case, with surrounding spaces ignored, disables the cash-discount amount, leaving
    // only the rate. focusControl never lands on a disabled edit.
    if (settings.isInputCaseMoney.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0) {
        QLineEdit *e = edit(QStringLiteral("EdtCashAgioMoney"));
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #d8d8d8; color: #808080; }"));
    }
    // 5: the pole display; the window works on whatever it answers.
    if (ctx.Mz_Dm) {
        // A pole display exists only with the Mz_Dm data module. A failure to open it is
        // swallowed, and later showAmountDue calls still go to the same object.
        m_pole = std::make_unique<CheckoutPoleDisplay>(ctx.Mz_Dm->qrySys_LocalConfig, prompter(),
                                                       std::make_unique<SerialPoleDisplayPort>(ctx.ini()));
        try {
            m_pole->open();
        } catch (...) {
        }
    }
    // 6 to 9: payment buttons, coupons, hands and card, the bill row, the
    // earlier payments and the totals.
    bool stays = false;
    // load returning false means the bill should not be settled here, and that closes the window
    // just as an exception does.
    if (!runScreenAction(prompter(), kFailure, [&] { stays = s.load(); }) || !stays) {
        QDialog::reject();
        return;
    }
    // Only now do PaySlots exist, so the buttons can be built.
    buildPayButtons();
    PaymentEntryRules rules;
    if (!runScreenAction(prompter(), kFailure,
                         [&] { rules = readPaymentEntryRules(db(), ctx.session.text(QStringLiteral("isKeyAudit"))); })) {
        QDialog::reject();
        return;
    }
    // The payment entry receives the card-discount action, so a payment slot can run the card flow
    // and see from its bool whether it went through.
    m_payment = std::make_unique<PaymentEntry>(s, rules, [this] { return btnPkAgioClick(); });
    CommitSettings commitSettings;
    if (!runScreenAction(prompter(), kFailure, [&] { commitSettings = readCommitSettings(db()); })) {
        QDialog::reject();
        return;
    }
    // The visual-card device is created through a factory that captures the ini, and its wait
    // keeps the event loop running while it waits.
    m_visualCard = std::make_unique<DeviceVisualCard>(
        [ini = ctx.ini()] { return createVisualCard(ini, programDir()); }, commitSettings.VisualCardCom,
        VisualCardWait{[] { QCoreApplication::processEvents(); }, 30000, {}});
    m_commit = std::make_unique<CheckoutCommit>(s, ctx.session, commitSettings, m_visualCard.get());
    // The commit switches both settle buttons off and on itself while a settlement runs.
    m_commit->settleButtons = [this](bool enabled) {
        btnPrintCheckBill->setEnabled(enabled);
        btnNoPrintCheckBill->setEnabled(enabled);
    };
    // 10: the provisional bill.
    const QString yinDan = ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isYinDanVisible")) : QString();
    // The provisional bill prints only for a bill that is not already settled, and only when
    // isYinDanVisible is not "n". Without Mz_Dm, yinDan is empty and the button stays enabled.
    btnPrintBill->setEnabled(s.qryCheck.isCheckOut.compare(QLatin1String("y"), Qt::CaseInsensitive) != 0
                             && yinDan.compare(QLatin1String("n"), Qt::CaseInsensitive) != 0);
    // 11: the bill's printer, without a print dialog.
    const QString named =
        ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("CheckPrintName")).trimmed() : QString();
    // (Without the print module the window opens and only its prints fail.)
    Printing *print = printingIfLoaded();
    // Without the print module, the configured name is kept as is. With it, a configured name the
    // module knows is used, and anything else (an empty or unknown name) falls back to the default
    // printer.
    PrinterName = !print ? named
                  : (!named.isEmpty() && print->printerNames().contains(named)) ? named
                                                                                 : print->defaultPrinterName();
    PrintDialogShown = false;
    // 12.
    s.isLoading = false;
    m_loaded = true;
    showState();
    pgcBill->setCurrentWidget(tbItemDetail);
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Amounts always show two decimals; a name without an edit is ignored.
void TFrmMz_CheckOut::setMoney(const QString &name, Money m)
{
    if (QLineEdit *e = edit(name))
        e->setText(m.toString(2));
}

// Rewrites every widget from the session: amounts, rows, group visibility and payment-button
// looks. Each action calls it after changing the session, so the widgets never hold state of their
// own.
void TFrmMz_CheckOut::showState()
{
    if (!m_session)
        return;
    const CheckoutSession &s = *m_session;
    TitlePanel->setText(s.TitlePanel);
    GCheckBox->setTitle(s.GCheckBoxCaption);
    setMoney(QStringLiteral("dbWaiterFeeMoney"), s.dbWaiterFeeMoney);
    setMoney(QStringLiteral("dbItemMoney"), s.dbItemMoney);
    edit(QStringLiteral("dbServerRate"))->setText(rateText(s.dbServerRate));
    setMoney(QStringLiteral("dbServerMoney"), s.dbServerMoney);
    setMoney(QStringLiteral("dbAppendMoney"), s.dbAppendMoney);
    setMoney(QStringLiteral("EdtSumMoney"), s.EdtSumMoney);
    // Setting the box emits toggled, and its handler writes this same value back to the session.
    CbxItemAllAgioRate->setChecked(s.CbxItemAllAgioRate);
    edit(QStringLiteral("EdtCashAgioRate"))->setText(rateText(s.EdtCashAgioRate));
    setMoney(QStringLiteral("EdtCashAgioMoney"), s.EdtCashAgioMoney);
    // setCurrentIndex does not emit activated, so this never re-applies rounding.
    CbxLtMoney->setCurrentIndex(s.CbxLtMoney);
    setMoney(QStringLiteral("EdtInGiftsMoney"), s.EdtInGiftsMoney);
    setMoney(QStringLiteral("EdtInGiftsMoreMoney"), s.EdtInGiftsMoreMoney);
    setMoney(QStringLiteral("dbAgioZsMoney"), s.dbAgioZsMoney);
    setMoney(QStringLiteral("EdtInvoice"), s.EdtInvoice);
    setMoney(QStringLiteral("EdtItemCheckMoney"), s.EdtItemCheckMoney);
    setMoney(QStringLiteral("EdtRealMoney"), s.EdtRealMoney);
    setMoney(QStringLiteral("EdtAcceptMoney"), s.EdtAcceptMoney);
    setMoney(QStringLiteral("EdtReturnMoney"), s.EdtReturnMoney);
    setMoney(QStringLiteral("EdtFeeMoney"), s.EdtFeeMoney);
    edit(QStringLiteral("EdtTicketPageID"))->setText(s.EdtTicketPageID);
    edit(QStringLiteral("EdtTicketPageNumber"))->setText(numberText(s.EdtTicketPageNumber));
    edit(QStringLiteral("EdtCredence"))->setText(s.EdtCredence);
    setMoney(QStringLiteral("EdtItemServerMoney"), s.EdtItemServerMoney);
    setMoney(QStringLiteral("EdtJionAgioMoney"), s.EdtJionAgioMoney);
    setMoney(QStringLiteral("dbItemGiftsMoney"), s.dbItemGiftsMoney);
    setMoney(QStringLiteral("dbItemGiveMoney"), s.dbItemGiveMoney);
    setMoney(QStringLiteral("EdtTaoQuanValue"), s.EdtTaoQuanValue);
    setMoney(QStringLiteral("EdtTaoPiaoValue"), s.EdtTaoPiaoValue);
    edit(QStringLiteral("EdtTaoPiaoCode"))->setText(s.EdtTaoPiaoCode);
    edit(QStringLiteral("DbJiCiCardNo"))->setText(s.DbJiCiCardNo);
    edit(QStringLiteral("EdtCardGroupID"))->setText(s.EdtCardGroupID);
    edit(QStringLiteral("DbJiCiCardCanTimes"))->setText(numberText(s.DbJiCiCardCanTimes));
    edit(QStringLiteral("DbJiCiCardNowTimes"))->setText(numberText(s.DbJiCiCardNowTimes));
    setMoney(QStringLiteral("DbJiCiItemMoney"), s.DbJiCiItemMoney);
    setMoney(QStringLiteral("EdtOutGiveGifts"), s.EdtOutGiveGifts);
    edit(QStringLiteral("EdtOutGiveGiftsZs"))->setText(numberText(s.EdtOutGiveGiftsZs));

    // Numbers each line by its place in qryBuyItem, counting from 1 and keyed by BuyItemLsh. The
    // map is rebuilt before setRows so the first column reads current positions.
    m_lineNumbers.clear();
    for (int i = 0; i < s.qryBuyItem.size(); ++i)
        m_lineNumbers.insert(s.qryBuyItem[i].BuyItemLsh, i + 1);
    m_lines->setRows(s.qryBuyItem);
    m_coupons->setRows(s.qryTaoQuan);
    m_tickets->setRows(s.qryTaoPiao);
    // Each call puts a fresh hand and automatic offset button on every coupon row. setIndexWidget
    // replaces and deletes a widget already on that cell.
    for (int row = 0; row < s.qryTaoQuan.size(); ++row) {
        for (const bool byHand : {true, false}) {
            const int column = byHand ? kCouponManualColumn : kCouponAutoColumn;
            auto *b = new QPushButton(byHand ? QStringLiteral("手工抵消") : QStringLiteral("自动抵消"));
            b->setObjectName((byHand ? QStringLiteral("btnTaoQuanManual") : QStringLiteral("btnTaoQuanAuto"))
                             + QString::number(row));
            // The row is captured by value and is the row's index in qryTaoQuan at this redraw.
            connect(b, &QPushButton::clicked, this, [this, row, byHand] {
                if (byHand)
                    TaoQuanGridColumns5EditButtons0Click(row);
                else
                    TaoQuanGridColumns6EditButtons0Click(row);
            });
            TaoQuanGrid->setIndexWidget(m_coupons->index(row, column), b);
        }
    }
    // Widths follow the new contents after every redraw.
    for (QTableView *grid : {ItemGrid, TaoQuanGrid, DBGridEh2})
        grid->resizeColumnsToContents();
    gbJiCiCard->setVisible(!s.DbJiCiCardNo.isEmpty());
    btnTaoQuanBar->setVisible(s.couponGroupVisible);
    btnTaoPiaoBar->setVisible(s.ticketGroupVisible);
    // A group opens only if it is both visible and marked open by the session.
    btnTaoQuanBar->setChecked(s.couponGroupVisible && s.couponGroupOpen);
    btnTaoPiaoBar->setChecked(s.ticketGroupVisible && s.ticketGroupOpen);
    // Set explicitly because toggled does not fire when the checked state is unchanged, which
    // would leave a box's visibility stale.
    gbTaoQuan->setVisible(btnTaoQuanBar->isChecked());
    gbTaoPiao->setVisible(btnTaoPiaoBar->isChecked());
    // The whole bar hides when the session says no group applies.
    groupBar->setVisible(s.groupBarVisible);

    // Walks only as far as both lists reach, in case the slot count differs from the number of
    // buttons.
    for (int i = 0; i < payButtons.size() && i < s.PaySlots.size(); ++i) {
        const PaySlot &slot = s.PaySlots[i];
        QPushButton *b = payButtons[i];
        b->setText(slot.caption);
        b->setToolTip(slot.hint);
        // A slot whose marked flag is set shows blue and bold; the rest show plain black.
        b->setStyleSheet(slot.marked ? QStringLiteral("QPushButton { color: blue; font-weight: bold; }")
                                     : QStringLiteral("QPushButton { color: black; font-weight: normal; }"));
    }
    // The pole display shows the amount due with two decimals on every redraw.
    if (m_pole)
        m_pole->showAmountDue(s.EdtRealMoney.toString(2));
    // A bill preview on show follows the bill: a payment or a discount made
    // while it is the page in front is in it at once, not only at the next F3.
    if (pgcBill->currentWidget() == tbPrint && !s.isLoading)
        previewBill();
}

// Does nothing for an unknown or disabled control. An edit's text is selected, so the next digits
// typed replace the old amount.
void TFrmMz_CheckOut::focusControl(const QString &name)
{
    QWidget *w = control(name);
    if (!w || !w->isEnabled())
        return;
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
}

// ---- keys and edits ----

bool TFrmMz_CheckOut::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on widgets inside this window are handled. windowKey comes first, so
    // function keys act whichever control has focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (windowKey(key))
            return true;
        // Enter without modifiers decides by the focused widget's object name: the ticket code
        // adds a ticket, a mapped edit recomputes, the rounding combo moves to the session's next
        // control, and any other edit or the check box just moves on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto *w = static_cast<QWidget *>(watched);
            const QString name = w->objectName();
            if (name == QLatin1String("EdtTaoPiaoCode")) {
                EdtTaoPiaoCodeKeyDown();
                return true;
            }
            if (enterEdits().contains(name)) {
                editEnter(name);
                return true;
            }
            if (w == CbxLtMoney) {
                // After a rounding choice, focus goes to whichever control the session names, not
                // to the next one in tab order.
                focusControl(CheckoutSession::focusAfterRounding());
                return true;
            }
            if (m_edits.contains(name) || w == CbxItemAllAgioRate) {
                focusNextChild();
                return true;
            }
        }
    }
    // Everything not handled above goes to the base form's filter.
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

// The key map: function keys act at any time, the typed "*", "-" and "+"
// only once the bill is loaded; other keys go on to the controls.
bool TFrmMz_CheckOut::windowKey(QKeyEvent *key)
{
    // Ctrl and Alt combinations are left to the controls.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Function keys run their buttons' actions directly; each action checks the session state
    // itself.
    switch (key->key()) {
    case Qt::Key_PageUp:
        btnItemSpiltClick();
        return true;
    case Qt::Key_PageDown:
        btnPkAgioClick();
        return true;
    case Qt::Key_F2:
        btnItemDetailClick();
        return true;
    case Qt::Key_F3:
        btnBillFormatClick();
        return true;
    case Qt::Key_F4:
        btnItemAgioClick();
        return true;
    case Qt::Key_F5:
        btnWaiterFeeClick();
        return true;
    case Qt::Key_F6:
        btnChangePriceClick();
        return true;
    case Qt::Key_F8:
        btnJoinBillClick();
        return true;
    case Qt::Key_F9:
        btnSubToFeeClick();
        return true;
    default:
        break;
    }
    // The three keys are matched by their text, so the main keyboard and the keypad act the same.
    // None of the three ever reaches an edit as text.
    const QString typed = key->text();
    if (typed != QLatin1String("*") && typed != QLatin1String("-") && typed != QLatin1String("+"))
        return false;
    // Swallowed while the bill loads, so the characters don't land in an edit.
    if (!m_session || m_session->isLoading)
        return true;
    // "*" prints the provisional bill, "-" prints and settles, and "+" settles without printing.
    if (typed == QLatin1String("*"))
        btnPrintBillClick();
    else
        settleClick(typed == QLatin1String("-"));
    return true;
}

// The session applies the edit's text to the mapped field and returns the name of the control to
// focus next. If it throws, focus stays on the same edit.
void TFrmMz_CheckOut::editEnter(const QString &name)
{
    if (!m_session || m_session->isLoading)
        return;
    QLineEdit *e = edit(name);
    QString focus = name;
    runScreenAction(prompter(), kFailure, [&] { focus = m_session->enterIn(enterEdits().value(name), e->text()); });
    if (closeOnPricingFault())
        return;
    // The edits show what the bill holds now; a refused value leaves the
    // edit's amount as it was, selected for the next try.
    showState();
    focusControl(focus);
}

// slot is the button id, which is the index into PaySlots.
void TFrmMz_CheckOut::payButtonClick(int slot)
{
    if (!m_session || !m_payment || m_session->isLoading)
        return;
    // The button shows released again: its look says whether it holds an amount.
    if (QAbstractButton *b = btnGcheck->button(slot)) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is switched off
        // around the uncheck and then restored.
        btnGcheck->setExclusive(false);
        b->setChecked(false);
        btnGcheck->setExclusive(true);
    }
    QString focus;
    // The payment entry returns the control to focus next; an empty name leaves focus where it is.
    runScreenAction(prompter(), kFailure, [&] { focus = m_payment->btnGcheckChange(slot); });
    if (closeOnPricingFault())
        return;
    showState();
    if (!focus.isEmpty())
        focusControl(focus);
}

// ---- tickets and coupons ----

void TFrmMz_CheckOut::EdtTaoPiaoCodeKeyDown()
{
    if (!m_session || m_session->isLoading)
        return;
    QLineEdit *e = edit(QStringLiteral("EdtTaoPiaoCode"));
    m_session->EdtTaoPiaoCode = e->text();
    runScreenAction(prompter(), kFailure, [&] { TicketsAndCoupons(*m_session).addTicket(e->text()); });
    if (closeOnPricingFault())
        return;
    showState();
    e->setFocus();
}

// Removes the selected ticket row, or the first row when nothing is selected; an empty ticket list
// does nothing.
void TFrmMz_CheckOut::btnClearTpClick()
{
    if (!m_session || m_session->qryTaoPiao.isEmpty())
        return;
    const int row = DBGridEh2->currentIndex().isValid() ? DBGridEh2->currentIndex().row() : 0;
    runScreenAction(prompter(), kFailure, [&] { TicketsAndCoupons(*m_session).removeTicket(row); });
    if (closeOnPricingFault())
        return;
    showState();
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Run by a coupon row's hand offset button.
void TFrmMz_CheckOut::TaoQuanGridColumns5EditButtons0Click(int row)
{
    couponOffset(row, true);
}

// Run by a coupon row's automatic offset button.
void TFrmMz_CheckOut::TaoQuanGridColumns6EditButtons0Click(int row)
{
    couponOffset(row, false);
}

// A row outside qryTaoQuan is ignored. The button's cell is made current so the row shows as
// chosen.
void TFrmMz_CheckOut::couponOffset(int row, bool byHand)
{
    if (!m_session || row < 0 || row >= m_session->qryTaoQuan.size())
        return;
    TaoQuanGrid->setCurrentIndex(m_coupons->index(row, byHand ? kCouponManualColumn : kCouponAutoColumn));
    // A hand offset uses the line selected in the line grid, or -1 when none is selected; an
    // automatic offset ignores the line.
    const int line = ItemGrid->currentIndex().isValid() ? ItemGrid->currentIndex().row() : -1;
    runScreenAction(prompter(), kFailure, [&] {
        TicketsAndCoupons t(*m_session);
        if (byHand)
            t.manualOffset(row, line);
        else
            t.automaticOffset(row);
    });
    if (closeOnPricingFault())
        return;
    showState();
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Reached from the coupon model's setData, with the model row (the qryTaoQuan index) and the raw
// typed text.
void TFrmMz_CheckOut::couponDiscountTyped(int row, const QString &typed)
{
    if (!m_session)
        return;
    runScreenAction(prompter(), kFailure, [&] { TicketsAndCoupons(*m_session).setCouponDiscount(row, typed); });
    if (closeOnPricingFault())
        return;
    // Shown after the edit has closed: the grid rows are built anew.
    QMetaObject::invokeMethod(this, [this] { showState(); }, Qt::QueuedConnection);
}

void TFrmMz_CheckOut::btnClearTqClick()
{
    if (!m_session)
        return;
    runScreenAction(prompter(), kFailure, [&] { TicketsAndCoupons(*m_session).clearCoupons(); });
    if (closeOnPricingFault())
        return;
    showState();
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Needs the head office: without it, a warning shows and false is returned. The card dialog is
// scoped so that it is closed before its choice is applied. True means the choice was applied and
// the window stays open, which is what PaymentEntry receives.
bool TFrmMz_CheckOut::btnPkAgioClick()
{
    if (!m_session || m_session->isLoading)
        return false;
    if (!context().PubDM.openHeadOffice(nullptr)) {
        prompter().warning(QStringLiteral("网络问题,不能连接总店数据库!"));
        return false;
    }
    CardChoice choice;
    {
        TFrmCY_CheckByCard dlg(context(), this);
        dlg.CheckoutDate = BuziDate;
        dlg.ShowModal();
        choice = dlg.choice();
    }
    QString focus = QStringLiteral("EdtAcceptMoney");
    // applyCardChoice returns the control to focus next; it stays on the received amount if that
    // call throws.
    runScreenAction(prompter(), kFailure, [&] { focus = applyCardChoice(*m_session, choice); });
    if (closeOnPricingFault())
        return false;
    showState();
    // With a count card in use, the box title carries the card number.
    if (!m_session->DbJiCiCardNo.isEmpty())
        gbJiCiCard->setTitle(QStringLiteral("卡号(") + m_session->DbJiCiCardNo + QLatin1Char(')'));
    focusControl(focus);
    return true;
}

// Clears the payments in the session and redraws, with focus on the received amount.
void TFrmMz_CheckOut::btnClearClick()
{
    if (!m_session)
        return;
    m_session->clearPayments();
    showState();
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Has the session turn the balance into tip, then redraws.
void TFrmMz_CheckOut::btnSubToFeeClick()
{
    if (!m_session)
        return;
    m_session->subToFee();
    showState();
}

// ---- settling ----

void TFrmMz_CheckOut::settleClick(bool print)
{
    if (!m_session || !m_commit || m_session->isLoading)
        return;
    // With isCheckOfYingDan set to "y" in the local config, a bill whose provisional print count
    // is still 0 cannot be settled. The check applies only while the commit is idle, and only when
    // Mz_Dm exists.
    if (m_commit->state() == CommitState::Idle && context().Mz_Dm
        && context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isCheckOfYingDan")).trimmed().compare(
               QLatin1String("y"), Qt::CaseInsensitive)
               == 0
        && m_session->qryCheck.YDPrintTimes == 0) {
        prompter().information(QStringLiteral("本机参数要求印单后，才能结帐!"));
        return;
    }
    // An empty result means settle threw and a message was shown; the window redraws and stays
    // open.
    std::optional<CommitResult> result = screenResult(prompter(), kFailure, [&] { return m_commit->settle(); });
    if (!result) {
        showState();
        return;
    }
    switch (*result) {
    case CommitResult::Settled:
        // The bill is settled whatever the drawer or the printer answer:
        // a failure says so and the bill reprints from the settled bills.
        OpenCashbox(QStringLiteral("n"));
        if (print)
            PrintBill(QStringLiteral("PrintCheck"));
        // accept goes through done, which releases the bill.
        QDialog::accept();
        return;
    case CommitResult::AlreadySettled:
    case CommitResult::Busy:
        return;
    // The bill-changed refusal reloads the bill from scratch; any other refusal only redraws.
    case CommitResult::Refused:
        if (m_commit->refusal() == QStringLiteral("账单已被修改,请重新读取!"))
            reloadBill();
        else
            showState();
        return;
    }
}

// Repeats FormShow's loading steps on the same session: card state, load, payment buttons, then
// input allowed again. A failed or refused load closes the window.
void TFrmMz_CheckOut::reloadBill()
{
    CheckoutSession &s = *m_session;
    s.ResetCardState();
    bool stays = false;
    if (!runScreenAction(prompter(), kFailure, [&] { stays = s.load(); }) || !stays) {
        QDialog::reject();
        return;
    }
    s.isLoading = false;
    // The slots may differ after a reload, so the buttons are rebuilt.
    buildPayButtons();
    showState();
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// ---- the bill's buttons ----

// The provisional bill counts only when it came out of the printer: a
// printer failure (said) or a missing template leaves the bill as it was
// and the window open for another try.
void TFrmMz_CheckOut::btnPrintBillClick()
{
    // Checking the button's enabled state makes the "*" key obey the same rule as the button.
    if (!m_session || m_session->isLoading || !btnPrintBill->isEnabled())
        return;
    if (!PrintBill(QStringLiteral("Print")))
        return;
    QString refusal;
    // storeProvisionalBill returns a refusal text, and an empty text means the bill was stored.
    if (!runScreenAction(prompter(), kFailure, [&] { refusal = storeProvisionalBill(*m_session); }))
        return;
    if (!refusal.isEmpty()) {
        prompter().information(refusal);
        if (refusal == QStringLiteral("账单已被修改,请重新读取!"))
            reloadBill();
        return;
    }
    // After a stored provisional bill, the window leaves through the exit rules, so mayLeave still
    // has its say.
    btnExitClick();
}

// F2: back to the line page, with the grid focused for arrow keys.
void TFrmMz_CheckOut::btnItemDetailClick()
{
    pgcBill->setCurrentWidget(tbItemDetail);
    ItemGrid->setFocus();
}

// F3 refuses a negative total with a message and leaves the page as it is.
void TFrmMz_CheckOut::btnBillFormatClick()
{
    if (!m_session)
        return;
    if (m_session->EdtSumMoney < Money()) {
        prompter().information(QStringLiteral("总金额不能小于0!"));
        return;
    }
    // Every press previews the bill as it stands (the report designer is
    // not part of this program): showing the page does, and on the page
    // the press does it again.
    if (pgcBill->currentWidget() != tbPrint)
        pgcBill->setCurrentWidget(tbPrint);
    else
        previewBill();
    frPrv->setFocus();
}

// Fills the report values from the bill, then loads the bill report into the preview.
void TFrmMz_CheckOut::previewBill()
{
    // A total below 0 is refused by F3; the page then shows no bill.
    if (!m_session || m_session->EdtSumMoney < Money()) {
        frPrv->clear();
        return;
    }
    SetReportValues();
    LoadBillReport(true);
}

// Changing the shift needs the key-operator audit first; a "n" answer stops here.
void TFrmMz_CheckOut::btnChangeBanCiClick()
{
    if (!m_session || m_session->isLoading)
        return;
    m_session->KeyOperatorAudit(QStringLiteral("ChangeBanCi"));
    if (m_session->DialogAnswer == QLatin1String("n"))
        return;
    // The shift dialog starts from the current date and shift, and only a "y" confirmation applies
    // its choice.
    QString confirmed, date = BuziDate, shift = BanCiName;
    {
        TFrmPub_ChoiceBanCi dlg(context(), this);
        dlg.BanCiName = BanCiName;
        dlg.BuziDate = BuziDate;
        dlg.ShowModal();
        confirmed = dlg.Confirmed;
        date = dlg.BuziDate;
        shift = dlg.BanCiName;
    }
    m_session->DialogAnswer = confirmed;
    if (confirmed != QLatin1String("y"))
        return;
    // The window and the session both take the new date and shift.
    BuziDate = m_session->BuziDate = date;
    BanCiName = m_session->BanCiName = shift;
    // The title becomes " ★ ", the date, the shift and the operator's name, separated by spaces.
    m_session->TitlePanel = QStringLiteral(" ★ ") + date + QLatin1Char(' ') + shift + QLatin1Char(' ')
                            + context().session.employeName();
    TitlePanel->setText(m_session->TitlePanel);
}

// F8 joins another open bill into this one. The dialog answer is kept in the session's
// DialogAnswer.
void TFrmMz_CheckOut::btnJoinBillClick()
{
    if (!m_session || m_session->isLoading)
        return;
    CheckoutSession &s = *m_session;
    // A settled bill's takings are counted: nothing joins it.
    if (isYes(s.isReCheckout)) {
        prompter().information(QStringLiteral("重结帐操作,不能并单!"));
        focusControl(QStringLiteral("EdtAcceptMoney"));
        return;
    }
    {
        TFrmMz_NoCheckOutBill dlg(context(), this);
        dlg.KTSN = KTSN;
        dlg.ShowModal();
        s.DialogAnswer = dlg.BillResult;
    }
    // On "y", the open bill is reloaded and the line and bill money recomputed before the lines
    // are read again. The bill is then marked changed and redrawn.
    if (s.DialogAnswer == QLatin1String("y")) {
        runScreenAction(prompter(), kFailure, [&] {
            s.LoadOpenBill();
            s.CalItemMoney();
            s.CalBillMoney();
            s.ReloadBuyItem();
        });
        s.markBillChanged();
        showState();
    }
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// PgUp: split by hands.
void TFrmMz_CheckOut::btnItemSpiltClick()
{
    splitClick(true);
}

// Menu entry: split by items.
void TFrmMz_CheckOut::btnHandSpiltClick()
{
    splitClick(false);
}

// The splits: none for a bill settled again, none by hands for a bill of
// one hand. After a split the window goes on with the new bill; the bill it
// came from stays held until the window's opener lets it go.
void TFrmMz_CheckOut::splitClick(bool byHands)
{
    // Input is ignored while there is no session or the bill is still loading.
    if (!m_session || m_session->isLoading)
        return;
    CheckoutSession &s = *m_session;
    if (isYes(s.isReCheckout)) {
        prompter().information(QStringLiteral("重结帐操作,不能拆单!"));
        focusControl(QStringLiteral("EdtAcceptMoney"));
        return;
    }
    if (byHands && s.qryOpenHand.size() == 1) {
        prompter().information(QStringLiteral("单牌结帐,不能拆单!"));
        focusControl(QStringLiteral("EdtAcceptMoney"));
        return;
    }
    // The split dialog may hand back another bill number. On "y" with a non-empty number, the
    // window switches KTSN before loading that bill, so done later releases the new bill.
    QString ktsn = KTSN;
    if (byHands) {
        TFrmMz_HandSpiltBill dlg(context(), this);
        dlg.KTSN = ktsn;
        dlg.ShowModal();
        s.DialogAnswer = dlg.SplitResult;
        ktsn = dlg.KTSN;
    } else {
        TFrmMz_ItemSpiltBill dlg(context(), this);
        dlg.KTSN = ktsn;
        dlg.ShowModal();
        s.DialogAnswer = dlg.SpiltResult;
        ktsn = dlg.KTSN;
    }
    if (s.DialogAnswer == QLatin1String("y") && !ktsn.isEmpty()) {
        KTSN = ktsn;
        s.markBillChanged();
        runScreenAction(prompter(), kFailure, [&] { s.LoadSplitBill(ktsn); });
        if (closeOnPricingFault())
            return;
        showState();
    }
    focusControl(QStringLiteral("EdtAcceptMoney"));
}

// Opens the cash drawer on its own, passing "y".
void TFrmMz_CheckOut::btnYbBbClick()
{
    OpenCashbox(QStringLiteral("y"));
}

// ---- leaving ----

bool TFrmMz_CheckOut::closeOnPricingFault()
{
    // The message has been shown; totals that could not be formed are not
    // shown, and the bill is left without the leaving questions.
    if (!m_session || !m_session->closeRequested())
        return false;
    // QDialog::reject bypasses btnExitClick, so mayLeave is never asked.
    QDialog::reject();
    return true;
}

// Before the bill has loaded, the window leaves without asking. Afterwards, mayLeave can keep it
// open.
void TFrmMz_CheckOut::btnExitClick()
{
    if (m_session && m_loaded && !m_session->mayLeave())
        return;
    QDialog::reject();
}

// Every reject, Esc included, goes through the exit rules; only direct QDialog::reject calls
// bypass them.
void TFrmMz_CheckOut::reject()
{
    btnExitClick();
}

// Every way out ends here. m_closing makes the release run only once, even if done is reached
// again.
void TFrmMz_CheckOut::done(int r)
{
    if (!m_closing) {
        m_closing = true;
        // The bill's hands are let go whatever happened; a bill left
        // unsettled forgets what this settlement marked on it.
        if (m_loaded && m_session && !isYes(m_session->qryCheck.isCheckOut))
            runScreenAction(prompter(), kFailure, [this] { forgetUnsettledBill(db(), KTSN); });
        else
            runScreenAction(prompter(), kFailure, [this] { frontdesk::unlockBill(db(), KTSN); });
        // The pole display is closed, and any failure doing so is swallowed so closing always
        // finishes.
        if (m_pole) {
            try {
                m_pole->close();
            } catch (...) {
            }
        }
    }
    // The base done always runs, so the dialog's result is set however the release went.
    TFrmPub_UntLogoForm::done(r);
}

} // namespace lumba::checkout

#include "moc_UntMz_CheckOut.cpp"
