/*
 * Lets an operator add order lines to the hands of an open bill (OpenKTSN). The window offers a
 * tree of hands, paged category and item buttons, a code-entry strip with a choice grid for codes
 * that match several items, the grid of the current hand's lines and a side command bar. Command
 * buttons are found by object name, and their handlers sit in m_commands (filled through
 * onCommand) and are looked up when clicked. showEvent loads the business date, categories, hands
 * and lines once; every add goes through m_adders, whose hand follows the chosen hand, and
 * afterAdd then reloads lines and totals. eventFilter turns keys into command clicks and
 * choice-box actions, and done unlocks the bill however the window closes.
 */
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "core/RightNumbers.h"
#include "core/RecordValues.h"
#include "core/CodeText.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BillWindows.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/OrderLineColumns.h"
#include "orders/CountCardItems.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

using values::kFailure;

// Builds the line-grid columns in display order: the given flag first, then the item and clock
// columns, then fee, saler, shift, operator and memo. buildLayout sets column widths by position,
// so a change in order or count here shifts every width after it.
QList<OrderLineColumn> lineColumns()
{
    const OrderLineColumn given{QStringLiteral("赠送"), [](const OrderLine &l) -> Cell { return yesNoText(l.isGive); }};
    return QList<OrderLineColumn>{given} + itemAndClockColumns()
           + QList<OrderLineColumn>{orderLineColumn(QStringLiteral("小费"), &OrderLine::FeeMoney),
                                    orderLineColumn(QStringLiteral("推销员"), &OrderLine::SalerName),
                                    orderLineColumn(QStringLiteral("类型"), &OrderLine::NowShift),
                                    orderLineColumn(QStringLiteral("下单员"), &OrderLine::Operator),
                                    orderLineColumn(QStringLiteral("备注"), &OrderLine::Memo)};
}

using MatchColumn = RowTableModel<ButtonEntry>::Column;

// A grid a finger can use: whole rows, one selection, no editing.
QTableView *makeGrid(QWidget *parent, const char *name)
{
    // The name becomes the grid's object name, which is how command-style lookups and style sheets
    // find it.
    return makeRowGrid(parent, QLatin1String(name));
}

// A panel button: never the focus, never left pressed, caption wrapped by
// the style's elision rather than cut.
QPushButton *panelButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // A floor of 64×40 with an expanding policy lets the buttons share their grid cells evenly as
    // the panel grows.
    b->setMinimumSize(64, 40);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

} // namespace

// m_adders gets the operator desk, the data module and this window here; its position, business
// date and shift are only filled in showEvent.
TFrmMz_BuyItem::TFrmMz_BuyItem(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
    , m_adders(ctx.operatorDesk(), ctx.Mz_Dm.get(), *this)
{
    setObjectName(QStringLiteral("FrmMz_BuyItem"));
    setWindowTitle(QStringLiteral("下单"));
    setWindowFlag(Qt::FramelessWindowHint);
    buildLayout();
    installCommands();
}

TFrmMz_BuyItem::~TFrmMz_BuyItem() = default;

// ---- layout ----

void TFrmMz_BuyItem::buildLayout()
{
    // Vertical stack: title line, warehouse warning, then the body, which takes all the remaining
    // height.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px;"));
    root->addWidget(lblTitle);
    // Bar goods are offered only from this computer's bar warehouse: without
    // one the window says where it is set.
    lblNoWarehouse = new QLabel(QStringLiteral("本机没有设置吧台仓库，库存类货品不能下单。请在 系统 ▸ 本机参数 ▸ 设置一 的"
                                               "\"本机前台下单消费库存类食品对应的吧台仓库\"中选择仓库。"),
                                this);
    lblNoWarehouse->setObjectName(QStringLiteral("lblNoWarehouse"));
    lblNoWarehouse->setWordWrap(true);
    lblNoWarehouse->setStyleSheet(QStringLiteral("color: #b00000; padding: 2px;"));
    // Stays hidden until showEvent finds the local WarehouseID blank.
    lblNoWarehouse->hide();
    root->addWidget(lblNoWarehouse);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    root->addLayout(body, 1);

    LeftHandTree = new QGroupBox(QStringLiteral("手牌"), this);
    LeftHandTree->setObjectName(QStringLiteral("LeftHandTree"));
    auto *treeBox = new QVBoxLayout(LeftHandTree);
    treeBox->setContentsMargins(2, 2, 2, 2);
    Tv = new QTreeWidget(LeftHandTree);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setRootIsDecorated(false);
    Tv->setFocusPolicy(Qt::NoFocus);
    treeBox->addWidget(Tv);
    LeftHandTree->setFixedWidth(132);
    body->addWidget(LeftHandTree);
    // LoadHands clears and refills the tree and sets its current item, which fires this signal;
    // m_loadingTree stops each refresh from re-entering chooseHand. The tree index equals the
    // m_hands index because LoadHands adds one top-level node per hand, in order.
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!m_loadingTree && item)
            chooseHand(Tv->indexOfTopLevelItem(item));
    });

    auto *centre = new QVBoxLayout;
    centre->setSpacing(4);
    // Stretch 5 : 3 : 4 for items, choice box and line grid; the choice box starts hidden, so its
    // share goes to the others until it is shown.
    centre->addWidget(buildItemPanel(), 5);
    centre->addWidget(buildInputStrip());
    centre->addWidget(buildChoiceBox(), 3);

    GItembox = new QGroupBox(this);
    GItembox->setObjectName(QStringLiteral("GItembox"));
    auto *gridBox = new QVBoxLayout(GItembox);
    gridBox->setContentsMargins(2, 2, 2, 2);
    BuyitemGrid = makeGrid(GItembox, "BuyitemGrid");
    // Rows are keyed by BuyItemLsh, which selectLine uses to find a line again after the rows are
    // replaced.
    m_lines = new RowTableModel<OrderLine>(lineColumns(), [](const OrderLine &l) { return l.BuyItemLsh; }, this);
    BuyitemGrid->setModel(m_lines);
    BuyitemGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    BuyitemGrid->horizontalHeader()->setStretchLastSection(true);
    // Fourteen widths, applied to the columns by position; any further column keeps the default
    // width and the last section stretches.
    const int widths[] = {36, 64, 116, 40, 40, 58, 44, 44, 44, 46, 54, 52, 54, 40};
    for (int c = 0; c < int(std::size(widths)); ++c)
        BuyitemGrid->setColumnWidth(c, widths[c]);
    gridBox->addWidget(BuyitemGrid);
    centre->addWidget(GItembox, 4);
    body->addLayout(centre, 1);

    body->addWidget(buildCommandBar());
}

QWidget *TFrmMz_BuyItem::buildItemPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ItemPanel"));
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);

    auto *types = new QGridLayout;
    types->setSpacing(3);
    // Twelve category buttons in two columns: button i sits at row i/2, column i%2, so i = 5 lands
    // at row 2, column 1. The 12 must agree with the page size TClick gives nextPageAllowed.
    for (int i = 0; i < 12; ++i) {
        QPushButton *b = panelButton(panel, QStringLiteral("T%1").arg(i + 1));
        b->setMaximumWidth(96);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #f3e3c3; }"));
        types->addWidget(b, i / 2, i % 2);
        // The lambda keeps the button's position, and TClick reads the slot at that position in
        // m_typeSlots.
        connect(b, &QPushButton::clicked, this, [this, i] { TClick(i); });
        T << b;
    }
    h->addLayout(types, 2);

    auto *items = new QGridLayout;
    items->setSpacing(3);
    // Thirty-six item buttons, six to a row: i = 13 lands at row 2, column 1. The 36 must agree
    // with the page size DClick uses.
    for (int i = 0; i < 36; ++i) {
        QPushButton *b = panelButton(panel, QStringLiteral("D%1").arg(i + 1));
        items->addWidget(b, i / 6, i % 6);
        connect(b, &QPushButton::clicked, this, [this, i] { DClick(i); });
        D << b;
    }
    h->addLayout(items, 6);
    return panel;
}

QWidget *TFrmMz_BuyItem::buildInputStrip()
{
    MidInputPanel = new QWidget(this);
    MidInputPanel->setObjectName(QStringLiteral("MidInputPanel"));
    auto *h = new QHBoxLayout(MidInputPanel);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(new QLabel(QStringLiteral("☆编码下单"), MidInputPanel));
    EdtItemCode = new QLineEdit(MidInputPanel);
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMinimumWidth(90);
    EdtItemCode->setMinimumHeight(34);
    // An operator key that reaches the text (pasted with it) is taken off again.
    connect(EdtItemCode, &QLineEdit::textEdited, this, [this](const QString &text) {
        // For example "12+" becomes "12"; typed operator keys are mostly caught in eventFilter
        // before they reach the text.
        if (!text.isEmpty() && QStringLiteral("+-*/").contains(text.back()))
            EdtItemCode->setText(text.chopped(1));
    });
    h->addWidget(EdtItemCode, 2);
    h->addWidget(new QLabel(QStringLiteral("数量"), MidInputPanel));
    EdtChangeNumber = new QLineEdit(MidInputPanel);
    EdtChangeNumber->setObjectName(QStringLiteral("EdtChangeNumber"));
    // Accepts 0 to 99999 with at most two decimals.
    EdtChangeNumber->setValidator(new QDoubleValidator(0, 99999, 2, EdtChangeNumber));
    EdtChangeNumber->setMinimumWidth(50);
    EdtChangeNumber->setMinimumHeight(34);
    h->addWidget(EdtChangeNumber, 1);
    // These buttons go through addCommand, so their clicks run m_commands handlers; eventFilter
    // clicks several of them by these same names.
    const struct
    {
        const char *name;
        const char *caption;
    } strip[] = {{"btnChangeItem", "F2 换服务项目"}, {"btnChangeNumber", "F3 改数量"}, {"btnWaiterPrint", "F4 印派工单"},
                 {"btnChoieSaler", "F5 选推销员"},   {"btnAddHand", "F6 团体并单"},   {"btnModTaoCai", "F11 改套餐"}};
    for (const auto &s : strip)
        h->addWidget(addCommand(MidInputPanel, s.name, QString::fromUtf8(s.caption)));
    return MidInputPanel;
}

QWidget *TFrmMz_BuyItem::buildChoiceBox()
{
    // Shown only when a typed code matches more than one item.
    GboxItem = new QGroupBox(QStringLiteral("请选择项目"), this);
    GboxItem->setObjectName(QStringLiteral("GboxItem"));
    auto *h = new QHBoxLayout(GboxItem);
    h->setContentsMargins(2, 2, 2, 2);
    ChoiceGrid = makeGrid(GboxItem, "ChoiceGrid");
    // A match's id joins kind and code, so the same code under two kinds stays two rows.
    m_matches = new RowTableModel<ButtonEntry>(
        {{QStringLiteral("项目编码"), [](const ButtonEntry &e) -> Cell { return e.code; }},
         {QStringLiteral("项目名称"), [](const ButtonEntry &e) -> Cell { return e.caption; }},
         {QStringLiteral("拼音码"), [](const ButtonEntry &e) -> Cell { return e.searchCode; }}},
        [](const ButtonEntry &e) { return e.kind + e.code; }, this);
    ChoiceGrid->setModel(m_matches);
    ChoiceGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A double-click on a match confirms it, the same as the confirm button.
    connect(ChoiceGrid, &QTableView::doubleClicked, this, [this] { btnChoiceItemClick(); });
    h->addWidget(ChoiceGrid, 1);
    auto *buttons = new QVBoxLayout;
    btnUpItem = makeCommandButton(QStringLiteral("▲"), "btnUpItem", GboxItem, 80, 40);
    btnDownItem = makeCommandButton(QStringLiteral("▼"), "btnDownItem", GboxItem, 80, 40);
    btnChoiceItem = makeCommandButton(QStringLiteral(" [+] 确定"), "btnChoiceItem", GboxItem, 80, 40);
    btnCancelItem = makeCommandButton(QStringLiteral("[Esc] 取消"), "btnCancelItem", GboxItem, 80, 40);
    for (QPushButton *b : {btnUpItem, btnDownItem, btnChoiceItem, btnCancelItem})
        buttons->addWidget(b);
    h->addLayout(buttons);
    connect(btnUpItem, &QPushButton::clicked, this, [this] { btnUpItemClick(); });
    connect(btnDownItem, &QPushButton::clicked, this, [this] { btnDownItemClick(); });
    connect(btnChoiceItem, &QPushButton::clicked, this, [this] { btnChoiceItemClick(); });
    connect(btnCancelItem, &QPushButton::clicked, this, [this] { btnCancelItemClick(); });
    GboxItem->hide();
    return GboxItem;
}

QWidget *TFrmMz_BuyItem::buildCommandBar()
{
    // A QToolBox shows one page at a time; the common page is opened first.
    auto *bar = new QToolBox(this);
    bar->setObjectName(QStringLiteral("CommandBar"));
    bar->setFixedWidth(128);
    const struct
    {
        const char *name;
        const char *caption;
    } common[] = {{"btnChangeWaiter", "F7\n选换技师"},   {"btnChangeShift", "F8\n换类型"},
                  {"btnNowTime", "计时起钟"},          {"btnHandEndTime", "计时落钟"},
                  {"btnTransferItem", "F10\n单项转牌"}, {"btnTimePrint", "PgDn\n计时印单"},
                  {"btnGiveItem", "Home\n赠送确认"},    {"btnAddTime", "End\n加 钟"},
                  {"btnCheckOut", "+\n结 帐"},          {"btnClose", "Esc\n退 出"}},
      spare[] = {{"btnChangeTime", "计时改起钟"}, {"btnChangeEndTime", "计时改落钟"}, {"btnSpiltBill", "多单拆单"},
                 {"btnBillCancel", "整单取消"},   {"btnFeeMoney", "技师小费"},       {"btnHandCancel", "单牌取消"}};
    // A generic lambda so the two arrays, of different lengths, share the same page-building code.
    auto page = [&](const auto &list, const QString &title) {
        auto *p = new QWidget(bar);
        auto *v = new QVBoxLayout(p);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(3);
        for (const auto &c : list)
            v->addWidget(addCommand(p, c.name, QString::fromUtf8(c.caption)));
        v->addStretch();
        bar->addItem(p, title);
    };
    page(common, QStringLiteral("常用功能"));
    page(spare, QStringLiteral("备用功能"));
    bar->setCurrentIndex(0);
    // command() searches this window's children, so these lookups only work after the pages
    // holding the buttons exist.
    btnCheckOut = command(QStringLiteral("btnCheckOut"));
    btnClose = command(QStringLiteral("btnClose"));
    return bar;
}

// The handler is looked up at click time, not at build time, so onCommand may register a handler
// after the button is made; a name with no handler shows the not-available notice with the
// button's caption.
QPushButton *TFrmMz_BuyItem::addCommand(QWidget *parent, const char *name, const QString &caption)
{
    QPushButton *b = makeCommandButton(caption, name, parent, 60, 40);
    const QString objectName = QLatin1String(name);
    connect(b, &QPushButton::clicked, this, [this, objectName, caption] {
        if (const auto handler = m_commands.value(objectName))
            handler();
        else
            notYetAvailable(caption);
    });
    return b;
}

void TFrmMz_BuyItem::onCommand(const QString &buttonName, std::function<void()> handler)
{
    // Inserting under a name already present replaces its earlier handler.
    m_commands.insert(buttonName, std::move(handler));
}

QPushButton *TFrmMz_BuyItem::command(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void TFrmMz_BuyItem::notYetAvailable(const QString &caption)
{
    // The command's name without its key ("F7\n选换技师" is "选换技师").
    QString what = caption.section(QLatin1Char('\n'), -1);
    // For "F2 换服务项目" there is no newline, so what equals caption; its first space-separated word
    // "F2" starts with an ASCII letter, so what becomes the text after the first space, "换服务项目". A
    // caption such as "计时起钟" starts with a non-ASCII character and is kept whole.
    if (what == caption && caption.section(QLatin1Char(' '), 0, 0).at(0).unicode() < 128)
        what = caption.section(QLatin1Char(' '), 1);
    tellNotYetAvailable(prompter(), what);
    focusCode();
}

// ---- show and close ----

void TFrmMz_BuyItem::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // m_shown makes the loading below run on the first show only; showing the window again keeps
    // its state.
    if (m_shown)
        return;
    m_shown = true;
    // Without a business date the window rejects at once, and done still runs its unlock step.
    if (!takeBusinessDate(*this)) {
        reject();
        return;
    }
    CurPosName = context().curPosName;
    PrinterNames = QPrinterInfo::availablePrinterNames();
    // Starts on the NOR kind with both button sets on page 1.
    CurKind = QStringLiteral("NOR");
    TypePage = ItemPage = 1;
    // m_adders needs position, date and shift before any item can be added through it.
    m_adders.CurPosName = CurPosName;
    m_adders.BuziDate = BuziDate;
    m_adders.BanCiName = BanCiName;
    runScreenAction(prompter(), kFailure, [&] { TypeEntries = categoryEntries(db()); });
    ShowTypePage(1);
    // Seeding the current hand from the one the window was opened on lets LoadHands select that
    // hand.
    CurRoomDetailSN = OpenRoomDetailSN;
    runScreenAction(prompter(), kFailure, [&] {
        LoadHands();
        LoadLines();
    });
    lblTitle->setText(QStringLiteral(" ★ %1 %2 %3").arg(BuziDate, BanCiName, context().session.employeName()));
    // The warning shows only when a data module exists and its local WarehouseID is blank after
    // trimming.
    lblNoWarehouse->setVisible(context().Mz_Dm
                               && context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("WarehouseID")).trimmed().isEmpty());
    GboxItem->hide();
    // The totals caption is drawn only when the local config asks for item money.
    if (calcItemMoney())
        ShowHandTotals();
    ShowCardItems();
    focusCode();
}

void TFrmMz_BuyItem::done(int r)
{
    // m_closed keeps the unlock to a single run even if done is called more than once.
    if (!m_closed) {
        m_closed = true;
        // However the window closes, the bill is not left held.
        if (!OpenKTSN.isEmpty())
            runScreenAction(prompter(), kFailure, [this] { unlockBill(db(), OpenKTSN); });
    }
    TFrmPub_UntLogoForm::done(r);
}

void TFrmMz_BuyItem::btnCloseClick()
{
    accept();
}

void TFrmMz_BuyItem::btnCheckOutClick()
{
    bool may = false;
    // The right check runs inside runScreenAction; if it fails, the method returns without opening
    // anything.
    if (!runScreenAction(prompter(), kFailure, [&] { may = HasRight(kRightCheckout); }))
        return;
    if (!may) {
        prompter().warning(QStringLiteral("没有结帐权限,请与系统管理员联系!"));
        return;
    }
    // Checkout is found among the registered services; with none, the window stays open and focus
    // returns to the code field.
    CheckoutOpener *checkout = context().services().find<CheckoutOpener>();
    if (!checkout) {
        tellNotYetAvailable(prompter(), QStringLiteral("结帐"));
        focusCode();
        return;
    }
    // The window hides while checkout runs, then accept ends in done, which unlocks OpenKTSN after
    // openCheckout returns.
    hide();
    checkout->openCheckout(context(), parentWidget(), OpenKTSN);
    accept();
}

// ---- hands and lines ----

bool TFrmMz_BuyItem::calcItemMoney() const
{
    // True only for an exact, case-sensitive "y" in isCalItemMoney, and never without a data
    // module.
    return context().Mz_Dm && context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("isCalItemMoney")).toString()
                                  == QLatin1String("y");
}

void TFrmMz_BuyItem::LoadHands()
{
    // Each node holds the hand's YKSN and status in user roles; status "4" and "6" get their own
    // icons, any other status the file icon.
    m_hands = billHands(db(), OpenKTSN);
    m_loadingTree = true;
    Tv->clear();
    for (const OrderHand &h : m_hands) {
        QString caption = h.RoomDetailName;
        if (!h.DishCardSn.isEmpty())
            caption += QStringLiteral("(%1)").arg(h.DishCardSn);
        auto *node = new QTreeWidgetItem(Tv, {caption});
        const QStyle::StandardPixmap icon = h.Status == QLatin1String("4")   ? QStyle::SP_DialogApplyButton
                                            : h.Status == QLatin1String("6") ? QStyle::SP_ArrowBack
                                                                              : QStyle::SP_FileIcon;
        node->setIcon(0, style()->standardIcon(icon));
        node->setData(0, Qt::UserRole, h.YKSN);
        node->setData(0, Qt::UserRole + 1, h.Status);
    }
    // currentHandIndex picks the hand from CurRoomDetailSN; at -1 the current-hand fields and
    // m_adders.hand keep their previous values and no node is made current.
    const int current = currentHandIndex(m_hands, CurRoomDetailSN);
    if (current >= 0) {
        const OrderHand &h = m_hands.at(current);
        CurYKSN = h.YKSN;
        CurDishCardSn = h.DishCardSn;
        CurRoomDetailSN = h.RoomDetailSN;
        CurRoomDetailName = h.RoomDetailName;
        CurDiningRoomSN = h.DiningRoomSN;
        CurHandStatus = h.Status;
        m_adders.hand = h;
        Tv->setCurrentItem(Tv->topLevelItem(current));
    }
    m_loadingTree = false;
}

void TFrmMz_BuyItem::chooseHand(int index)
{
    // Indices outside the cached hand list are ignored.
    if (index < 0 || index >= m_hands.size())
        return;
    // A hand that is gone changes nothing; a database failure here is
    // logged, not shown (a click on the tree, the next refresh reads again).
    runQuietly(QStringLiteral("选择手牌"), [&] {
        // The hands are read again and matched by YKSN, so the current-hand fields take fresh
        // values; m_hands and the tree are not rebuilt here.
        const auto fresh = billHands(db(), OpenKTSN);
        const QString yksn = m_hands.at(index).YKSN;
        for (const OrderHand &h : fresh) {
            if (h.YKSN != yksn)
                continue;
            CurYKSN = h.YKSN;
            CurHandStatus = h.Status;
            CurDishCardSn = h.DishCardSn;
            CurRoomDetailSN = h.RoomDetailSN;
            CurRoomDetailName = h.RoomDetailName;
            CurDiningRoomSN = h.DiningRoomSN;
            m_adders.hand = h;
            LoadLines();
            if (calcItemMoney())
                ShowHandTotals();
            ShowCardItems();
            return;
        }
    });
}

void TFrmMz_BuyItem::LoadLines()
{
    // The selected line is remembered by BuyItemLsh and selected again after the reload; with no
    // current hand the grid is emptied without a query.
    const QString selected = selectedLine() ? selectedLine()->BuyItemLsh : QString();
    m_lines->setRows(CurYKSN.isEmpty() ? QList<OrderLine>() : handLines(db(), OpenKTSN, CurYKSN));
    if (!selected.isEmpty())
        selectLine(selected);
}

void TFrmMz_BuyItem::ShowHandTotals()
{
    // Totals come from the rows now in the grid, so LoadLines must run before this.
    GItembox->setTitle(handTotalsCaption(m_adders.hand, handTotals(m_lines->rows())));
}

void TFrmMz_BuyItem::ShowCardItems()
{
    const OrderHand &h = m_adders.hand;
    // Only a hand with both a card face and a member code shows count-card items.
    if (h.CardFaceID.isEmpty() || h.MemberCode.isEmpty())
        return;
    // The count-card items come from the members area; until it offers
    // them the item buttons stay as they are.
    auto *cards = context().services().find<orders::CountCardItems>();
    if (!cards)
        return;
    QList<orders::CountCardItem> items;
    if (!runScreenAction(prompter(), kFailure, [&] { items = cards->itemsOf(db(), h.MemberCode); }))
        return;
    // The card's items replace the item buttons' entries, and paging restarts at page 1.
    ItemEntries.clear();
    for (const orders::CountCardItem &i : items)
        ItemEntries << ButtonEntry{i.ItemCode, i.ItemTypeFlg, i.ItemName, {}, {}};
    ShowItemPage(1);
}

const OrderLine *TFrmMz_BuyItem::selectedLine() const
{
    const QModelIndex i = BuyitemGrid->currentIndex();
    // Null when there is no current index or it falls outside the model's rows.
    return i.isValid() && m_lines->isRow(i.row()) ? &m_lines->row(i.row()) : nullptr;
}

void TFrmMz_BuyItem::selectLine(const QString &buyItemLsh)
{
    const int row = m_lines->rowOfId(buyItemLsh);
    if (row >= 0)
        BuyitemGrid->setCurrentIndex(m_lines->index(row, 0));
}

// The selected line is copied and handed to setLineQuantity, whose result says whether anything
// changed; lines and totals are reloaded only then, and focus goes back to the code field in every
// case.
void TFrmMz_BuyItem::SetLineQuantity(double quantity)
{
    const OrderLine *current = selectedLine();
    if (current) {
        OrderLine line = *current;
        bool changed = false;
        if (runScreenAction(prompter(), kFailure,
                            [&] { changed = setLineQuantity(db(), context().clock, context().session.employeName(), line, quantity, CurRoomDetailSN); })
            && changed) {
            runScreenAction(prompter(), kFailure, [&] { LoadLines(); });
            if (calcItemMoney())
                ShowHandTotals();
        }
    }
    focusCode();
}

// ---- dialogs ----

QString TFrmMz_BuyItem::ChooseTechnician(OrderLine &line, std::optional<dispatch::TechnicianClaim> *newLineClaim)
{
    auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("选择技师"));
    if (!dialogs) {
        // Without line dialogs the answer is "n" and no dialog opens.
        return QStringLiteral("n");
    }
    return dialogs->chooseTechnician(context(), this, line, false, newLineClaim);
}

PersonChoice TFrmMz_BuyItem::chooseEmployee(const QString &prompt)
{
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("选择员工"));
        // With no picker an empty choice is returned after the notice.
        return {};
    }
    const EmployeeChoice c = picker->pickEmployee(context(), this, prompt);
    return {c.EmployeSN, c.EmployeName};
}

void TFrmMz_BuyItem::ChooseEmployee(const QString &prompt)
{
    const PersonChoice p = chooseEmployee(prompt);
    // The shared DialogResult and DialogPersonName slots carry the pick to whoever asked.
    DialogResult() = p.code;
    DialogPersonName() = p.name;
}

void TFrmMz_BuyItem::AskNumber()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    KeypadValue = pad.InputValue;
    // KeypadValue is kept whatever was typed; empty text is reported as "n".
    DialogResult() = pad.InputText.isEmpty() ? QStringLiteral("n") : pad.InputText;
}

void TFrmMz_BuyItem::AskSupervisor(const QString &code)
{
    const AuditOutcome a = RequestSupervisorAudit(context(), this, code);
    DialogResult() = a.AuditResult;
    DialogPersonName() = a.AuditorName;
}

void TFrmMz_BuyItem::AskCancelReason()
{
    // The person is set to the signed-in employee before the dialog; the result is whatever reason
    // the dialog returns.
    DialogPersonName() = context().session.employeName();
    TFrmPub_CancelReason dlg(context(), this);
    dlg.ShowModal();
    DialogResult() = dlg.Reason;
}

void TFrmMz_BuyItem::information(const QString &text)
{
    prompter().information(text);
}

// ---- item buttons ----

void TFrmMz_BuyItem::setButton(QPushButton *b, const ButtonSlot &slot, const QList<ButtonEntry> &entries)
{
    // Icon, text and tooltip are cleared first, so a button moving from an entry to a blank or
    // arrow slot keeps nothing stale.
    b->setIcon(QIcon());
    b->setText(QString());
    b->setToolTip(QString());
    switch (slot.kind) {
    case ButtonSlot::Entry:
        b->setText(entries.at(slot.entry).caption);
        b->setToolTip(entries.at(slot.entry).caption);
        break;
    case ButtonSlot::Next:
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        break;
    case ButtonSlot::Previous:
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        break;
    case ButtonSlot::Blank:
        break;
    }
}

void TFrmMz_BuyItem::ShowTypePage(int page)
{
    TypePage = page;
    // categoryPage gives the slot layout for the page; the loop reads one slot for each category
    // button.
    m_typeSlots = categoryPage(int(TypeEntries.size()), page);
    for (int i = 0; i < T.size(); ++i)
        setButton(T.at(i), m_typeSlots.at(i), TypeEntries);
}

void TFrmMz_BuyItem::ShowItemPage(int page)
{
    ItemPage = page;
    m_itemSlots = itemPage(int(ItemEntries.size()), page);
    for (int i = 0; i < D.size(); ++i)
        setButton(D.at(i), m_itemSlots.at(i), ItemEntries);
}

void TFrmMz_BuyItem::SelectType(const ButtonEntry &entry, int page)
{
    // DialogResult is cleared first; an entry with no kind then changes nothing else.
    DialogResult().clear();
    if (entry.kind.isEmpty())
        return;
    CurKind = entry.kind;
    CurTypeCode = entry.code;
    // The local WarehouseID goes to categoryItems; it is empty when there is no data module.
    const QString warehouse = context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("WarehouseID")).toString()
                                              : QString();
    // If loading fails the item buttons are not redrawn.
    if (!runScreenAction(prompter(), kFailure, [&] { ItemEntries = categoryItems(db(), entry, warehouse); }))
        return;
    ShowItemPage(page);
}

void TFrmMz_BuyItem::TClick(int index)
{
    // QList::value gives a default slot for a position past the slot list instead of reading out
    // of range.
    const ButtonSlot &slot = m_typeSlots.value(index);
    switch (slot.kind) {
    case ButtonSlot::Entry:
        SelectType(TypeEntries.at(slot.entry), 1);
        break;
    case ButtonSlot::Next:
        // Next only moves on when nextPageAllowed agrees for 12 buttons a page; Previous lowers
        // the page with no check here.
        if (nextPageAllowed(int(TypeEntries.size()), 12, TypePage))
            ShowTypePage(TypePage + 1);
        break;
    case ButtonSlot::Previous:
        ShowTypePage(TypePage - 1);
        break;
    case ButtonSlot::Blank:
        break;
    }
}

void TFrmMz_BuyItem::DClick(int index)
{
    const ButtonSlot &slot = m_itemSlots.value(index);
    switch (slot.kind) {
    case ButtonSlot::Entry: {
        const ButtonEntry entry = ItemEntries.at(slot.entry);
        // CurKind follows the last item pressed; after the add, focus moves to the quantity field
        // so a count can be typed next.
        CurKind = entry.kind;
        bool added = false;
        runScreenAction(prompter(), kFailure, [&] { added = m_adders.AddItemByCode(entry.kind, entry.code); });
        afterAdd(added);
        EdtChangeNumber->setFocus();
        break;
    }
    case ButtonSlot::Next:
        if (nextPageAllowed(int(ItemEntries.size()), 36, ItemPage))
            ShowItemPage(ItemPage + 1);
        break;
    case ButtonSlot::Previous:
        ShowItemPage(ItemPage - 1);
        break;
    case ButtonSlot::Blank:
        break;
    }
}

// The grid shows the hand's lines with the line added last selected, and
// the totals follow.
void TFrmMz_BuyItem::afterAdd(bool added)
{
    // Lines are reloaded even when the add failed; the new line is selected only when it was
    // added.
    runScreenAction(prompter(), kFailure, [&] { LoadLines(); });
    if (added)
        selectLine(m_adders.lastLineLsh);
    if (calcItemMoney())
        ShowHandTotals();
}

// ---- code entry and choice box ----

void TFrmMz_BuyItem::focusCode()
{
    EdtItemCode->setFocus();
}

bool TFrmMz_BuyItem::choiceVisible() const
{
    // isHidden reflects only this box's own hide or show, so the answer does not depend on whether
    // the window itself is visible.
    return !GboxItem->isHidden();
}

void TFrmMz_BuyItem::EdtItemCodeEnter()
{
    const QString typed = EdtItemCode->text();
    // Enter on an empty code field moves on to the quantity field.
    if (typed.isEmpty()) {
        EdtChangeNumber->setFocus();
        return;
    }
    const QString warehouse = context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("WarehouseID")).toString()
                                              : QString();
    QList<ButtonEntry> found;
    if (!runScreenAction(prompter(), kFailure, [&] { found = codeMatches(db(), typed, warehouse); }))
        return;
    // No match: tell the operator, empty the field and stay on it.
    if (found.isEmpty()) {
        prompter().information(QStringLiteral("此项目不存在,请重输!"));
        EdtItemCode->clear();
        focusCode();
        return;
    }
    m_matches->setRows(found);
    // A single match is added at once, with failure told; several matches open the box with the
    // first row current and the grid focused.
    if (found.size() == 1) {
        ChoiceGrid->setCurrentIndex(m_matches->index(0, 0));
        addChosenMatch(false);
        return;
    }
    GboxItem->show();
    ChoiceGrid->setCurrentIndex(m_matches->index(0, 0));
    ChoiceGrid->setFocus();
}

// Adds the choice grid's current match; a failure is told only when the
// code matched one item alone.
void TFrmMz_BuyItem::addChosenMatch(bool silentFailure)
{
    const QModelIndex i = ChoiceGrid->currentIndex();
    // With no current index row 0 is used; btnChoiceItemClick returns early on an empty list, and
    // the single-match path always has one row.
    const ButtonEntry match = m_matches->row(i.isValid() ? i.row() : 0);
    bool added = false;
    runScreenAction(prompter(), kFailure, [&] { added = m_adders.addMatch(match.kind, match.typeId, match.code); });
    // A code add brings no bound items, and a later button add must not
    // bring this item's either.
    m_adders.forgetLastAdded();
    // The box is cleared and hidden before any message, so it never stays open after a confirm.
    closeChoice();
    EdtItemCode->clear();
    if (added) {
        afterAdd(true);
        EdtChangeNumber->setFocus();
        return;
    }
    // Failures stay silent when the item was picked from the box.
    if (!silentFailure)
        prompter().information(QStringLiteral("请重新输入!"));
    focusCode();
}

void TFrmMz_BuyItem::closeChoice()
{
    m_matches->setRows({});
    GboxItem->hide();
}

void TFrmMz_BuyItem::btnChoiceItemClick()
{
    if (m_matches->rows().isEmpty()) {
        prompter().information(QStringLiteral("没有供选择的项目!"));
        closeChoice();
        EdtItemCode->clear();
        focusCode();
        return;
    }
    addChosenMatch(true);
}

void TFrmMz_BuyItem::btnCancelItemClick()
{
    closeChoice();
    EdtItemCode->clear();
    focusCode();
}

void TFrmMz_BuyItem::btnUpItemClick()
{
    // At the first row Up does nothing. With no current index the row is -1, so Up does nothing
    // and Down moves to row 0, since -1 + 1 < rowCount.
    const int row = ChoiceGrid->currentIndex().row();
    if (row > 0)
        ChoiceGrid->setCurrentIndex(m_matches->index(row - 1, 0));
}

void TFrmMz_BuyItem::btnDownItemClick()
{
    const int row = ChoiceGrid->currentIndex().row();
    if (row + 1 < m_matches->rowCount())
        ChoiceGrid->setCurrentIndex(m_matches->index(row + 1, 0));
}

// ---- keys ----

bool TFrmMz_BuyItem::owns(QObject *watched) const
{
    return keyTargetBelongsTo(this, watched);
}

bool TFrmMz_BuyItem::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses reach the handling below, and only while the window is visible and the
    // target belongs to it; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress || !isVisible() || !owns(watched))
        return TFrmPub_UntLogoForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    const QString typed = key->text();
    // "-", "/" and "*" in the code field empty it and are consumed.
    if (watched == EdtItemCode && (typed == QLatin1String("-") || typed == QLatin1String("/") || typed == QLatin1String("*"))) {
        EdtItemCode->clear();
        return true;
    }
    // "+" confirms the open choice box, or starts checkout when the box is closed, and never
    // reaches any widget.
    if (typed == QLatin1String("+")) {
        if (watched == EdtItemCode)
            EdtItemCode->clear();
        if (choiceVisible())
            btnChoiceItemClick();
        else
            btnCheckOutClick();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F10:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageDown: {
        // Function keys click the command button of the same name; if no button has that name the
        // key is still consumed. F11 is not in this table but among the swallowed keys below, so
        // its strip button works only by click.
        static const QHash<int, QString> byKey = {
            {Qt::Key_F2, QStringLiteral("btnChangeItem")},   {Qt::Key_F3, QStringLiteral("btnChangeNumber")},
            {Qt::Key_F4, QStringLiteral("btnWaiterPrint")},  {Qt::Key_F5, QStringLiteral("btnChoieSaler")},
            {Qt::Key_F6, QStringLiteral("btnAddHand")},      {Qt::Key_F7, QStringLiteral("btnChangeWaiter")},
            {Qt::Key_F8, QStringLiteral("btnChangeShift")},  {Qt::Key_F10, QStringLiteral("btnTransferItem")},
            {Qt::Key_Home, QStringLiteral("btnGiveItem")},   {Qt::Key_End, QStringLiteral("btnAddTime")},
            {Qt::Key_PageDown, QStringLiteral("btnTimePrint")}};
        if (QPushButton *b = command(byKey.value(key->key())))
            b->click();
        return true;
    }
    case Qt::Key_Escape:
        // Alt+Esc is consumed without effect; plain Esc cancels the choice box if open, otherwise
        // closes the window.
        if (alt)
            return true;
        if (choiceVisible())
            btnCancelItemClick();
        else
            btnCloseClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt)
            return true;
        // The first Up or Down moves focus to the grid in use and is consumed; once that grid has
        // focus the key falls through to the base filter and can reach the grid.
        if (choiceVisible()) {
            if (QApplication::focusWidget() != ChoiceGrid) {
                ChoiceGrid->setFocus();
                return true;
            }
        } else if (QApplication::focusWidget() != BuyitemGrid) {
            BuyitemGrid->setFocus();
            return true;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Alt with Left or Right is consumed; plain arrows pass on.
        if (alt)
            return true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter runs the action of whichever field or grid it was pressed in; anywhere else it
        // passes on.
        if (watched == EdtItemCode) {
            EdtItemCodeEnter();
            return true;
        }
        if (watched == EdtChangeNumber) {
            EdtChangeNumberKeyPress();
            return true;
        }
        if (watched == ChoiceGrid && choiceVisible()) {
            btnChoiceItemClick();
            return true;
        }
        break;
    // These keys are dropped entirely, so Tab cannot move focus and Space cannot press a button in
    // this window.
    case Qt::Key_F1:
    case Qt::Key_F11:
    case Qt::Key_F12:
    case Qt::Key_Tab:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_ScrollLock:
    case Qt::Key_Pause:
    case Qt::Key_PageUp:
    case Qt::Key_Space:
        return true;
    default:
        break;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_BuyItem.cpp"
