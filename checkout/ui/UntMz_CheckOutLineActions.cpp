// The checkout window's actions on single lines of the bill: the buttons
// above the line grid, the count-card box's buttons and the two menu
// actions of giving, each handing the current line to the line actions and
// showing the bill as it stands afterwards.
#include "checkout/ui/UntMz_CheckOut.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_GiveReason.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace lumba::checkout {

namespace {

// Makes a line button that never takes focus and is never the default button, so a click leaves
// keyboard focus where it was and Enter never presses it. Its minimum width is the caption's pixel
// advance plus 32, so a caption 90 pixels wide gives 122.
QPushButton *lineButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 32);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The three bar buttons are parented to lineButtonBar but laid out in the given bar. Each click
// goes through runLineAction with its own member of CheckoutLineActions. The two giving actions
// are only created and connected here.
void TFrmMz_CheckOut::addLineButtons(QHBoxLayout *bar)
{
    btnItemAgio = lineButton(QStringLiteral("F4 单项折扣"), QStringLiteral("btnItemAgio"), lineButtonBar);
    btnWaiterFee = lineButton(QStringLiteral("F5 改技师小费"), QStringLiteral("btnWaiterFee"), lineButtonBar);
    btnChangePrice = lineButton(QStringLiteral("F6 改项目单价"), QStringLiteral("btnChangePrice"), lineButtonBar);
    for (QPushButton *b : {btnItemAgio, btnWaiterFee, btnChangePrice})
        bar->addWidget(b);
    connect(btnItemAgio, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnItemAgioClick);
    connect(btnWaiterFee, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnWaiterFeeClick);
    connect(btnChangePrice, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnChangePriceClick);

    // The giving actions belong to the function menu, which takes them in.
    btnGiveItem = new QAction(QStringLiteral("单项赠送"), this);
    btnGiveItem->setObjectName(QStringLiteral("btnGiveItem"));
    btnCancelGive = new QAction(QStringLiteral("单项赠送取消"), this);
    btnCancelGive->setObjectName(QStringLiteral("btnCancelGive"));
    connect(btnGiveItem, &QAction::triggered, this, &TFrmMz_CheckOut::btnGiveItemClick);
    connect(btnCancelGive, &QAction::triggered, this, &TFrmMz_CheckOut::btnCancelGiveClick);
}

// Returns a margin-free row with the two count-card buttons, parented to gbJiCiCard, for the
// caller to place. Both buttons route through runLineAction in the same way as the bar buttons.
QWidget *TFrmMz_CheckOut::buildCountCardButtons()
{
    auto *w = new QWidget(gbJiCiCard);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    btnJiCiCard = lineButton(QStringLiteral("指定项目抵消数量"), QStringLiteral("btnJiCiCard"), w);
    btnCancelJiCi = lineButton(QStringLiteral("重新刷卡"), QStringLiteral("btnCancelJiCi"), w);
    h->addWidget(btnJiCiCard);
    h->addWidget(btnCancelJiCi);
    connect(btnJiCiCard, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnJiCiCardClick);
    connect(btnCancelJiCi, &QPushButton::clicked, this, &TFrmMz_CheckOut::btnCancelJiCiClick);
    return w;
}

// Built lazily and kept for the window. While there is no session it returns null. If reading the
// settings inside runScreenAction fails, nullptr is returned and nothing is stored, so the next
// click tries again. The callback handed to CheckoutLineActions shows the give-reason dialog
// modally and returns its Reason, so a reason is asked for only when the line actions call it.
CheckoutLineActions *TFrmMz_CheckOut::lineActions()
{
    if (m_lineActions || !m_session)
        return m_lineActions.get();
    LineActionSettings settings;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { settings = readLineActionSettings(db(), context().session); }))
        return nullptr;
    m_lineActions = std::make_unique<CheckoutLineActions>(*m_session, context().session, settings, [this] {
        TFrmPub_GiveReason dlg(context(), this);
        dlg.ShowModal();
        return dlg.Reason;
    });
    return m_lineActions.get();
}

// Does nothing while there is no session or while it is loading. The line handed over is the
// grid's current row when that row is valid and inside qryBuyItem, else 0, else -1 for an empty
// bill. For example, current row 5 on a 3-line bill gives 0. The line's BuyItemLsh is taken before
// the action so the row can be found again after showState refills the grid.
void TFrmMz_CheckOut::runLineAction(QString (CheckoutLineActions::*action)(int))
{
    if (!m_session || m_session->isLoading)
        return;
    CheckoutLineActions *actions = lineActions();
    if (!actions)
        return;
    const QModelIndex current = ItemGrid->currentIndex();
    const int line = current.isValid() && current.row() < m_session->qryBuyItem.size()
                         ? current.row()
                         : (m_session->qryBuyItem.isEmpty() ? -1 : 0);
    const QString lsh = line >= 0 ? m_session->qryBuyItem[line].BuyItemLsh : QString();
    QString focus;
    // After the action, whether it succeeded or not, the window returns at once if
    // closeOnPricingFault says so. Otherwise it shows the bill again.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { focus = (actions->*action)(line); });
    if (closeOnPricingFault())
        return;
    showState();
    // The same line stays current in the grid read again.
    for (int row = 0; row < m_session->qryBuyItem.size(); ++row)
        if (m_session->qryBuyItem[row].BuyItemLsh == lsh)
            ItemGrid->setCurrentIndex(ItemGrid->model()->index(row, current.isValid() ? current.column() : 0));
    // A non-empty result from the action names the control to focus next.
    if (!focus.isEmpty())
        focusControl(focus);
}

void TFrmMz_CheckOut::btnItemAgioClick()
{
    runLineAction(&CheckoutLineActions::itemAgio);
}

void TFrmMz_CheckOut::btnWaiterFeeClick()
{
    runLineAction(&CheckoutLineActions::waiterFee);
}

void TFrmMz_CheckOut::btnChangePriceClick()
{
    runLineAction(&CheckoutLineActions::changePrice);
}

void TFrmMz_CheckOut::btnGiveItemClick()
{
    runLineAction(&CheckoutLineActions::giveItem);
}

void TFrmMz_CheckOut::btnCancelGiveClick()
{
    runLineAction(&CheckoutLineActions::cancelGive);
}

void TFrmMz_CheckOut::btnJiCiCardClick()
{
    runLineAction(&CheckoutLineActions::jiCiCard);
}

void TFrmMz_CheckOut::btnCancelJiCiClick()
{
    runLineAction(&CheckoutLineActions::cancelJiCi);
}

} // namespace lumba::checkout
