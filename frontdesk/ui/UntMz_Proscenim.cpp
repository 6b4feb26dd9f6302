/*
 * Runs the cashier console: a toolbar of F-key commands, a strip of room-type buttons above a map
 * of places, a code box where "+" opens or orders and Enter checks out, and a collapsible bottom
 * panel that lists the selected place's bills and the current bill's lines. A map click or a typed
 * code goes through SelectRoom, which fills m_bills via setBillRows; ChoiceBillGridAfterScroll
 * then loads m_lines and the member tabs for the current hand. SelRoomSN, SelRoomState,
 * BillChoice, CurRoomTypeSN, CurRoomCategory and LastDialogResult carry state between these steps.
 * Commands check rights through mayUse, hold the bill lock through openLockedBill, and most end
 * with ResferDiskTimerTimer, which reloads the map and drops the selection. FormShow starts the
 * refresh timer on first show.
 */
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "core/RightNumbers.h"

#include "core/ui/BillWindows.h"
#include "core/ui/RowGrid.h"

#include "core/ui/WindowFrame.h"
#include "core/ui/NotYetAvailable.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ConsoleRefresh.h"
#include "frontdesk/HandCommands.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/ConsolePanelsView.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/RoomMapView.h"
#include "frontdesk/ui/UntMz_ChangeBedNumber.h"
#include "frontdesk/ui/UntMz_ExceptUnLockRoomBed.h"
#include "frontdesk/ui/UntMz_MulOpenHand.h"
#include "frontdesk/ui/UntMz_OpenHand.h"
#include "frontdesk/ui/UntMz_ZiKeOpenHand.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// The rights of the console's commands.
constexpr int kRightOpen = 3;
constexpr int kRightChangePlace = 16;

// Shows "是" for a flag of "y" or "Y" and a blank cell for anything else, including "n" and empty.
QString yesText(const QString &flag)
{
    return flag.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("是") : QString();
}

// With the 48-pixel minimum, resizeColumnsToContents in setBillRows and ChoiceBillGridAfterScroll
// never shrinks a column below 48 pixels, even for a one-character column such as 取消.
QTableView *makeGrid(const char *name, QWidget *parent)
{
    QTableView *grid = makeRowGrid(parent, QLatin1String(name));
    grid->horizontalHeader()->setMinimumSectionSize(48);
    return grid;
}

} // namespace

// The models are built first because buildBottomPanel hands them to the grids with setModel. The
// tool bar and LeftPanel must also exist before the outer layout adds them. The timer is created
// here but only started in FormShow.
TFrmMz_Proscenim::TFrmMz_Proscenim(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_Proscenim"));
    setWindowTitle(QStringLiteral("收银"));
    // The console reads its own keys: Enter runs the checkout of the code box.
    setEnterMovesFocus(false);
    setEscapeCloses(false);

    // One row per hand, with columns in the order listed. YKSN is the row id, which reloadBills
    // uses through rowOfId to find the same hand again after a reload.
    m_bills = new RowTableModel<Hand>(
        {
            {QStringLiteral("卡单号"), [](const Hand &h) -> Cell { return h.DishCardSn; }},
            {QStringLiteral("流水单号"), [](const Hand &h) -> Cell { return h.KTSN; }},
            {QStringLiteral("人数"), [](const Hand &h) -> Cell { return qint64(h.PersonNum); }},
            {QStringLiteral("押金"), [](const Hand &h) -> Cell { return h.DepositaMoney; }},
            {QStringLiteral("客人姓名"), [](const Hand &h) -> Cell { return h.Linkman; }},
            {QStringLiteral("卡面编号"), [](const Hand &h) -> Cell { return h.CardFaceID; }},
            {QStringLiteral("上次抵店"), [](const Hand &h) -> Cell { return h.PrvRealDate; }},
            {QStringLiteral("开单"), [](const Hand &h) -> Cell { return h.OpenTime; }},
            {QStringLiteral("咨客"), [](const Hand &h) -> Cell { return h.Deliver; }},
            {QStringLiteral("操作员"), [](const Hand &h) -> Cell { return h.Operator; }},
        },
        [](const Hand &h) { return h.YKSN; }, this);
    // One row per bought line, keyed by BuyItemLsh. The cancel and give flags go through yesText,
    // so only "y" shows.
    m_lines = new RowTableModel<ConsoleLine>(
        {
            {QStringLiteral("取消"), [](const ConsoleLine &l) -> Cell { return yesText(l.isCancel); }},
            {QStringLiteral("赠送"), [](const ConsoleLine &l) -> Cell { return yesText(l.isGive); }},
            {QStringLiteral("项目编码"), [](const ConsoleLine &l) -> Cell { return l.DishSN; }},
            {QStringLiteral("项目名称"), [](const ConsoleLine &l) -> Cell { return l.DishName; }},
            {QStringLiteral("单位"), [](const ConsoleLine &l) -> Cell { return l.UnitID; }},
            {QStringLiteral("数量"), [](const ConsoleLine &l) -> Cell { return l.Number; }},
            {QStringLiteral("单价"), [](const ConsoleLine &l) -> Cell { return l.Price; }},
            {QStringLiteral("技师"), [](const ConsoleLine &l) -> Cell { return l.WaiterCode; }},
            {QStringLiteral("派工"), [](const ConsoleLine &l) -> Cell { return l.WaiterPzTime; }},
            {QStringLiteral("起钟"), [](const ConsoleLine &l) -> Cell { return l.SvrStartTime; }},
            {QStringLiteral("落钟"), [](const ConsoleLine &l) -> Cell { return l.SvrEndTime; }},
            {QStringLiteral("类型"), [](const ConsoleLine &l) -> Cell { return l.NowShift; }},
            {QStringLiteral("推销员"), [](const ConsoleLine &l) -> Cell { return l.SalerName; }},
            {QStringLiteral("下单员"), [](const ConsoleLine &l) -> Cell { return l.Operator; }},
            {QStringLiteral("时间"), [](const ConsoleLine &l) -> Cell { return l.BuyDishTime; }},
            {QStringLiteral("备注"), [](const ConsoleLine &l) -> Cell { return l.Memo; }},
        },
        [](const ConsoleLine &l) { return l.BuyItemLsh; }, this);

    // Callers treat the text "n" as a cancelled keypad; the card-number and deposit commands also
    // trim it and ignore empty input.
    askNumber = [this] { return askKeypadText(context(), this); };
    buildToolBar();
    // The lambda reads BuziDate each time it is called, so the panel sees the date that
    // takeBusinessDate sets in FormShow, not the empty value present at construction.
    LeftPanel = new TConsoleInfoPanel(ctx, [this] { return BuziDate; }, this);
    LeftPanel->setFixedWidth(210);

    auto *work = new QVBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(4);
    work->addWidget(buildMapArea(), 1);
    work->addWidget(buildBottomPanel());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->addWidget(LeftPanel);
    body->addLayout(work, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(PanelTopTool);
    layout->addLayout(body, 1);

    // Both a timer tick and the 刷新 button run ResferDiskTimerTimer. The interval is set when
    // FormShow starts the timer.
    ResferDiskTimer = new QTimer(this);
    ResferDiskTimer->setObjectName(QStringLiteral("ResferDiskTimer"));
    connect(ResferDiskTimer, &QTimer::timeout, this, &TFrmMz_Proscenim::ResferDiskTimerTimer);
}

TFrmMz_Proscenim::~TFrmMz_Proscenim() = default;

// Each Command entry ties a member pointer slot to its object name, caption and click handler. The
// F-key captions match the keys handled in eventFilter.
void TFrmMz_Proscenim::buildToolBar()
{
    PanelTopTool = new QWidget(this);
    PanelTopTool->setObjectName(QStringLiteral("PanelTopTool"));
    PanelTopTool->setStyleSheet(QStringLiteral("#PanelTopTool { background: #e9ecef; border-bottom: 1px solid #ced4da; }"));
    auto *bar = new QHBoxLayout(PanelTopTool);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(3);
    struct Command
    {
        // Address of the member that receives the created button, for example &btnCheckout.
        QPushButton **slot;
        const char *name;
        QString caption;
        void (TFrmMz_Proscenim::*handler)();
    };
    const QList<Command> commands = {
        {&btnGanYinKp, "btnGanYinKp", QStringLiteral("F2\n感应开牌"), &TFrmMz_Proscenim::btnGanYinKpClick},
        {&btnTdOpenRoom, "btnTdOpenRoom", QStringLiteral("F3\n团体开单"), &TFrmMz_Proscenim::btnTdOpenRoomClick},
        {&btnFindBill, "btnFindBill", QStringLiteral("F4\n重结帐"), &TFrmMz_Proscenim::btnFindBillClick},
        {&btnQuickDianDan, "btnQuickDianDan", QStringLiteral("F5\n下单派工"), &TFrmMz_Proscenim::btnQuickDianDanClick},
        {&btnChangeBed, "btnChangeBed", QStringLiteral("F6\n改床位数"), &TFrmMz_Proscenim::btnChangeBedClick},
        {&btnExceptUnLock, "btnExceptUnLock", QStringLiteral("F7\n解锁"), &TFrmMz_Proscenim::btnExceptUnLockClick},
        {&btnAddItem, "btnAddItem", QStringLiteral("F8\n下单"), &TFrmMz_Proscenim::btnAddItemClick},
        {&btnCheckout, "btnCheckout", QStringLiteral("F9\n结帐"), &TFrmMz_Proscenim::btnCheckoutClick},
        {&btnExit, "btnExit", QStringLiteral("Esc\n关闭"), &TFrmMz_Proscenim::btnExitClick},
    };
    // Each button is 82 by 54 and written back through its slot, so btnGanYinKp through btnExit
    // are all set once the loop ends.
    for (const Command &c : commands) {
        *c.slot = makeCommandButton(c.caption, c.name, PanelTopTool, 82, 54);
        bar->addWidget(*c.slot);
        connect(*c.slot, &QPushButton::clicked, this, c.handler);
    }
    // The stretch pushes the business-date panel to the right end of the bar.
    bar->addStretch(1);
    ToolRightPanel = new QWidget(PanelTopTool);
    ToolRightPanel->setObjectName(QStringLiteral("ToolRightPanel"));
    auto *right = new QHBoxLayout(ToolRightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    lblBuziDate = new QLabel(ToolRightPanel);
    lblBuziDate->setObjectName(QStringLiteral("lblBuziDate"));
    QFont f = lblBuziDate->font();
    f.setBold(true);
    // The date label is 15% larger than the default font, for example 9 pt becomes 10.35 pt.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    lblBuziDate->setFont(f);
    right->addWidget(lblBuziDate);
    bar->addWidget(ToolRightPanel);
}

// The top row holds the horizontally scrolling room-type buttons and the code box. Below it, the
// room map sits in a scroll area that scrolls only vertically.
QWidget *TFrmMz_Proscenim::buildMapArea()
{
    auto *area = new QWidget(this);
    auto *v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto *top = new QHBoxLayout;
    DiskGroupPanel = new QWidget(area);
    DiskGroupPanel->setObjectName(QStringLiteral("DiskGroupPanel"));
    auto *types = new QHBoxLayout(DiskGroupPanel);
    types->setContentsMargins(0, 0, 0, 0);
    types->setSpacing(3);
    // The stretch comes first; ShowDiningRoomButtons inserts each type button at index i, which
    // places it before the stretch and keeps the buttons packed to the left.
    types->addStretch(1);
    auto *typeScroll = new QScrollArea(area);
    typeScroll->setWidget(DiskGroupPanel);
    typeScroll->setWidgetResizable(true);
    typeScroll->setFrameShape(QFrame::NoFrame);
    typeScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the buttons and, when they do not all fit, the scroll bar.
    typeScroll->setFixedHeight(64);
    // Only one type can be checked at a time. idClicked passes the button id, which
    // ShowDiningRoomButtons sets to the type's index.
    btnDiskGroup = new QButtonGroup(this);
    btnDiskGroup->setExclusive(true);
    connect(btnDiskGroup, &QButtonGroup::idClicked, this, &TFrmMz_Proscenim::btnDiskGroupChange);
    top->addWidget(typeScroll, 1);

    OpenHandBox = new QGroupBox(QStringLiteral("开单[+]/结帐[Enter]"), area);
    OpenHandBox->setObjectName(QStringLiteral("OpenHandBox"));
    auto *box = new QHBoxLayout(OpenHandBox);
    box->setContentsMargins(6, 2, 6, 4);
    EdtOpenHand = new QLineEdit(OpenHandBox);
    EdtOpenHand->setObjectName(QStringLiteral("EdtOpenHand"));
    EdtOpenHand->setMinimumSize(150, 36);
    QFont big = EdtOpenHand->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    EdtOpenHand->setFont(big);
    // Text that still reaches the box with a trailing "+" is cut back. For example, "A12+" becomes
    // "A12". Because setText fires textChanged again, "A12++" first becomes "A12+" and then "A12".
    connect(EdtOpenHand, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The "+" that runs the command never stays in the box.
        if (text.endsWith(QLatin1Char('+')))
            EdtOpenHand->setText(text.left(text.size() - 1));
    });
    btnRefurbish = makeCommandButton(QStringLiteral(" 刷新"), "btnRefurbish", OpenHandBox, 72, 36);
    // The manual refresh does everything a timer tick does, so it also clears the code box and
    // folds the bottom panel.
    connect(btnRefurbish, &QPushButton::clicked, this, &TFrmMz_Proscenim::ResferDiskTimerTimer);
    box->addWidget(EdtOpenHand);
    box->addWidget(btnRefurbish);
    top->addWidget(OpenHandBox);
    v->addLayout(top);

    Lv = new TRoomMapView(area);
    LvScroll = new QScrollArea(area);
    LvScroll->setObjectName(QStringLiteral("LvScroll"));
    LvScroll->setWidget(Lv);
    LvScroll->setWidgetResizable(true);
    LvScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(Lv, &TRoomMapView::itemClicked, this, &TFrmMz_Proscenim::LvClick);
    connect(Lv, &TRoomMapView::itemDoubleClicked, this, &TFrmMz_Proscenim::LvDblClick);
    v->addWidget(LvScroll, 1);
    return area;
}

// RzHotSpot is a bar that folds RzContent away or shows it again. RzContent holds the bills box on
// the left and the tabs on the right, and the panel starts folded.
QWidget *TFrmMz_Proscenim::buildBottomPanel()
{
    RzSizePanel = new QWidget(this);
    RzSizePanel->setObjectName(QStringLiteral("RzSizePanel"));
    auto *v = new QVBoxLayout(RzSizePanel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    RzHotSpot = makeCommandButton(QString(), "RzHotSpot", RzSizePanel, 0, 22);
    RzHotSpot->setMaximumHeight(24);
    RzHotSpot->setStyleSheet(QStringLiteral("QPushButton { background: #dee2e6; border: none; }"));
    connect(RzHotSpot, &QPushButton::clicked, this, &TFrmMz_Proscenim::RzHotSpotClick);
    v->addWidget(RzHotSpot);

    RzContent = new QWidget(RzSizePanel);
    // The place's bills and their commands stand left of the lines, so that
    // the lines have the panel's whole height: several of them in sight on
    // a 768-line screen.
    auto *content = new QHBoxLayout(RzContent);
    content->setContentsMargins(0, 0, 0, 0);

    GOpenRoomBox = new QGroupBox(QStringLiteral("位置号:"), RzContent);
    GOpenRoomBox->setObjectName(QStringLiteral("GOpenRoomBox"));
    auto *billBox = new QVBoxLayout(GOpenRoomBox);
    auto *gridColumn = new QVBoxLayout;
    ChoiceBillGrid = makeGrid("ChoiceBillGrid", GOpenRoomBox);
    ChoiceBillGrid->setModel(m_bills);
    ChoiceBillGrid->setMinimumHeight(72);
    lblBillCount = new QLabel(GOpenRoomBox);
    lblBillCount->setObjectName(QStringLiteral("lblBillCount"));
    gridColumn->addWidget(ChoiceBillGrid, 1);
    billBox->addLayout(gridColumn, 1);
    // Moving the current row in the bills grid reloads the lines and member card for the hand now
    // current.
    connect(ChoiceBillGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ChoiceBillGridAfterScroll(); });

    auto *commands = new QGridLayout;
    commands->setSpacing(3);
    btnNullRoom = makeCommandButton(QStringLiteral("空 牌"), "btnNullRoom", GOpenRoomBox, 84, 40);
    btnChangeRoom = makeCommandButton(QStringLiteral("换位置"), "btnChangeRoom", GOpenRoomBox, 84, 40);
    btnPersonNumber = makeCommandButton(QStringLiteral("改人数"), "btnPersonNumber", GOpenRoomBox, 84, 40);
    btnChangeCardNo = makeCommandButton(QStringLiteral("改卡号"), "btnChangeCardNo", GOpenRoomBox, 84, 40);
    btnAddRoom = makeCommandButton(QStringLiteral("搭 房"), "btnAddRoom", GOpenRoomBox, 84, 40);
    btnOther = makeCommandButton(QStringLiteral("其 它"), "btnOther", GOpenRoomBox, 84, 40);
    // The two entries under 其 它 are QActions rather than buttons, so they are connected through
    // triggered.
    auto *otherMenu = new QMenu(btnOther);
    btnAddYaJin = otherMenu->addAction(QStringLiteral("补交押金"));
    btnAddYaJin->setObjectName(QStringLiteral("btnAddYaJin"));
    btnOpenHandClear = otherMenu->addAction(QStringLiteral("异常清牌"));
    btnOpenHandClear->setObjectName(QStringLiteral("btnOpenHandClear"));
    btnOther->setMenu(otherMenu);
    const QList<QPushButton *> buttons = {btnNullRoom, btnChangeRoom, btnPersonNumber,
                                          btnChangeCardNo, btnAddRoom, btnOther};
    // Two rows of three under the bills, the bill count below them.
    for (int i = 0; i < buttons.size(); ++i)
        commands->addWidget(buttons[i], i / 3, i % 3);
    commands->addWidget(lblBillCount, 2, 0, 1, 3);
    billBox->addLayout(commands);
    connect(btnNullRoom, &QPushButton::clicked, this, &TFrmMz_Proscenim::btnNullRoomClick);
    connect(btnPersonNumber, &QPushButton::clicked, this, &TFrmMz_Proscenim::btnPersonNumberClick);
    connect(btnChangeCardNo, &QPushButton::clicked, this, &TFrmMz_Proscenim::btnChangeCardNoClick);
    connect(btnAddYaJin, &QAction::triggered, this, &TFrmMz_Proscenim::btnAddYaJinClick);
    connect(btnOpenHandClear, &QAction::triggered, this, &TFrmMz_Proscenim::btnOpenHandClearClick);
    connect(btnChangeRoom, &QPushButton::clicked, this, &TFrmMz_Proscenim::btnChangeRoomClick);
    connect(btnAddRoom, &QPushButton::clicked, this, &TFrmMz_Proscenim::btnAddRoomClick);

    Pgc = new QTabWidget(RzContent);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    TabCurrent = new QWidget(Pgc);
    TabCurrent->setObjectName(QStringLiteral("TabCurrent"));
    auto *current = new QVBoxLayout(TabCurrent);
    current->setContentsMargins(0, 0, 0, 0);
    ChoiceItemGrid = makeGrid("ChoiceItemGrid", TabCurrent);
    ChoiceItemGrid->setModel(m_lines);
    current->addWidget(ChoiceItemGrid);
    Pgc->addTab(TabCurrent, QStringLiteral("当前消费"));
    MemberTabs = new TConsoleMemberTabs(context(), Pgc);

    content->addWidget(GOpenRoomBox, 0);
    content->addWidget(Pgc, 1);
    v->addWidget(RzContent);
    // This is only a starting value; every resizeEvent replaces it.
    RzContent->setFixedHeight(300);
    setBottomPanelOpen(false);
    return RzSizePanel;
}

// ---- show and refresh ----

void TFrmMz_Proscenim::resizeEvent(QResizeEvent *e)
{
    // The height is bounded to the range 260 to 380. For example, a window height of 700 gives
    // 315, 500 gives 225 and is raised to 260, and 1000 gives 450 and is cut to 380. A width of
    // 1100 narrows LeftPanel to 180.
    TFrmPub_UntLogoForm::resizeEvent(e);
    // The open bill panel leaves the map at least two rows of places.
    RzContent->setFixedHeight(qBound(260, height() * 9 / 20, 380));
    // On a narrow screen the information panels give the map room.
    LeftPanel->setFixedWidth(width() < 1200 ? 180 : 210);
}

// m_shown lets FormShow run only on the first show, so showing the window again after it was
// hidden does not repeat the setup. The close is queued so that it runs after showEvent has
// returned, not inside it.
void TFrmMz_Proscenim::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    if (!FormShow())
        QTimer::singleShot(0, this, [this] { close(); });
}

// The business date comes first because the label and LeftPanel's date lambda read BuziDate. The
// type buttons come before the map because they set CurRoomTypeSN and CurRoomCategory, which
// ShowRoomMap reads. When takeBusinessDate fails, nothing else runs and the timer stays stopped.
bool TFrmMz_Proscenim::FormShow()
{
    if (!takeBusinessDate(*this))
        return false;
    // The interval comes from the local config value RefurbishFrequency, passed through
    // refreshIntervalMs.
    ResferDiskTimer->start(
        refreshIntervalMs(context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("RefurbishFrequency"))));
    ShowDiningRoomButtons();
    runQuietly(QStringLiteral("刷新房态"), [this] { ShowRoomMap(); });
    LeftPanel->ShowDueReservations();
    setBottomPanelOpen(false);
    MemberTabs->setDates(context().clock.now().date());
    focusCodeBox();
    // The business date says so: before the day's start it is the calendar's yesterday.
    lblBuziDate->setText(QStringLiteral("营业日 ") + BuziDate + QStringLiteral("  ") + BanCiName + QStringLiteral(" "));
    LeftPanel->start();
    return true;
}

// Rebuilds the room-type strip from readRoomTypes. Old buttons are taken out of the group before
// they are deleted. Each new button gets its list index as id and carries DiningRoomSN and
// MokuanID for btnDiskGroupChange. When no types are read, no button is checked and CurRoomTypeSN
// and CurRoomCategory keep their earlier values.
void TFrmMz_Proscenim::ShowDiningRoomButtons()
{
    QList<RoomType> types;
    runQuietly(QStringLiteral("读取房间类型"), [&] { types = readRoomTypes(db()); });
    for (QAbstractButton *b : btnDiskGroup->buttons()) {
        btnDiskGroup->removeButton(b);
        delete b;
    }
    // This cast holds because buildMapArea created DiskGroupPanel's layout as a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(DiskGroupPanel->layout());
    for (int i = 0; i < types.size(); ++i) {
        auto *b = makeCommandButton(types[i].DiningRoomName, "btnDiskGroupItem", DiskGroupPanel, 88, 42);
        b->setCheckable(true);
        b->setToolTip(types[i].DiningRoomSN);
        b->setProperty("DiningRoomSN", types[i].DiningRoomSN);
        b->setProperty("MokuanID", types[i].MokuanID);
        b->setStyleSheet(QStringLiteral("QPushButton:checked { background: #1864ab; color: white; font-weight: bold; }"));
        btnDiskGroup->addButton(b, i);
        row->insertWidget(i, b);
    }
    if (!types.isEmpty()) {
        CurRoomTypeSN = types.first().DiningRoomSN;
        CurRoomCategory = types.first().MokuanID;
        btnDiskGroup->button(0)->setChecked(true);
    }
}

// A null button means an id that is no longer in the group; otherwise the strip switches the
// current type and runs a full refresh for it.
void TFrmMz_Proscenim::btnDiskGroupChange(int index)
{
    QAbstractButton *b = btnDiskGroup->button(index);
    if (!b)
        return;
    CurRoomTypeSN = b->property("DiningRoomSN").toString();
    CurRoomCategory = b->property("MokuanID").toString();
    ResferDiskTimerTimer();
}

// Used only on the first show; later map reloads go through refreshConsoleData in
// ResferDiskTimerTimer.
void TFrmMz_Proscenim::ShowRoomMap()
{
    Lv->setPlaces(readRoomMap(db(), CurRoomTypeSN, CurRoomCategory, context().clock.now()));
}

// The map is replaced only when refreshConsoleData returns one; otherwise the old map stays. The
// code box, SelRoomSN and the bottom panel are then reset, so after any command that refreshes,
// the cashier must select a place again. SelRoomState is not cleared here.
void TFrmMz_Proscenim::ResferDiskTimerTimer()
{
    if (auto map = refreshConsoleData(db(), context().clock, CurRoomTypeSN, CurRoomCategory))
        Lv->setPlaces(std::move(*map));
    LeftPanel->ShowDueReservations();
    EdtOpenHand->clear();
    focusCodeBox();
    SelRoomSN.clear();
    setBottomPanelOpen(false);
}

void TFrmMz_Proscenim::focusCodeBox()
{
    EdtOpenHand->setFocus();
}

// ---- bottom panel ----

bool TFrmMz_Proscenim::bottomPanelOpen() const
{
    // isVisibleTo reads the panel's own shown-or-hidden flag relative to RzSizePanel, so the
    // answer is right even while the console window itself is hidden.
    return RzContent->isVisibleTo(RzSizePanel);
}

void TFrmMz_Proscenim::setBottomPanelOpen(bool open)
{
    RzContent->setVisible(open);
    RzHotSpot->setText(open ? QStringLiteral("▼ 收起账单") : QStringLiteral("▲ 展开账单"));
}

// When the panel opens, the bills of SelRoomSN are reloaded. With no place selected, an empty list
// also clears the lines and the member card through ChoiceBillGridAfterScroll.
void TFrmMz_Proscenim::RzHotSpotClick()
{
    if (bottomPanelOpen()) {
        setBottomPanelOpen(false);
        return;
    }
    setBottomPanelOpen(true);
    if (!SelRoomSN.isEmpty()) {
        runQuietly(QStringLiteral("选择位置"), [this] { SelectRoom(SelRoomSN); });
    } else {
        setBillRows({});
    }
}

const QList<Hand> &TFrmMz_Proscenim::billRows() const
{
    return m_bills->rows();
}

const QList<ConsoleLine> &TFrmMz_Proscenim::lineRows() const
{
    return m_lines->rows();
}

// Returns a copy of the current row, or nullopt when the grid has no current index (row -1) or the
// row is out of range.
std::optional<Hand> TFrmMz_Proscenim::currentHand() const
{
    const int row = ChoiceBillGrid->currentIndex().row();
    if (!m_bills->isRow(row))
        return std::nullopt;
    return m_bills->row(row);
}

// The first bill becomes current. ChoiceBillGridAfterScroll is also called directly, so the lines
// and member tabs follow even when the list is empty and no row change is signalled.
void TFrmMz_Proscenim::setBillRows(QList<Hand> hands)
{
    m_bills->setRows(std::move(hands));
    lblBillCount->setText(QStringLiteral("共 %1 条").arg(m_bills->rowCount()));
    if (m_bills->rowCount() > 0)
        ChoiceBillGrid->setCurrentIndex(m_bills->index(0, 0));
    ChoiceBillGrid->resizeColumnsToContents();
    ChoiceBillGridAfterScroll();
}

// Always switches back to the 当前消费 tab. With no current hand, the lines are empty and the member
// card code is blank.
void TFrmMz_Proscenim::ChoiceBillGridAfterScroll()
{
    Pgc->setCurrentWidget(TabCurrent);
    const auto hand = currentHand();
    QList<ConsoleLine> lines;
    if (hand)
        runQuietly(QStringLiteral("读取消费"), [&] { lines = readHandLines(db(), hand->KTSN, hand->RoomDetailSN); });
    m_lines->setRows(lines);
    ChoiceItemGrid->resizeColumnsToContents();
    SelMemberCode = hand ? hand->MemberCode.trimmed() : QString();
    MemberTabs->setCardCode(SelMemberCode);
}

// ---- the map ----

void TFrmMz_Proscenim::LvClick()
{
    const QString data = Lv->currentData();
    if (data.isEmpty())
        return;
    SelRoomState = data.back();
    SelRoomSN = data.left(data.size() - 1);
    GOpenRoomBox->setTitle(QStringLiteral("位置号:") + SelRoomSN);
    if (!SelRoomSN.isEmpty())
        runQuietly(QStringLiteral("选择位置"), [this] { SelectRoom(SelRoomSN); });
}

// A double click follows the single click that ran LvClick, so SelRoomSN, SelRoomState and the
// bills are already loaded. With several bills on the place, it does nothing and the cashier picks
// a bill in the grid instead.
void TFrmMz_Proscenim::LvDblClick()
{
    if (SelRoomSN.isEmpty() || BillChoice == int(BillChoice::SeveralBills))
        return;
    ActOnRoom(SelRoomSN, SelRoomState);
}

// BillChoice is set to NoBill before the read, so if selectRoom throws, BillChoice is left at
// NoBill instead of the previous place's value. A NoBill result leaves the panel as it was.
void TFrmMz_Proscenim::SelectRoom(const QString &code)
{
    BillChoice = int(BillChoice::NoBill);
    const RoomSelection s = selectRoom(db(), code);
    setBillRows(s.hands);
    BillChoice = int(s.choice);
    switch (s.choice) {
    case BillChoice::NoBill:
        break;
    case BillChoice::OneHand:
    case BillChoice::OneBill:
        setBottomPanelOpen(true);
        break;
    case BillChoice::SeveralBills:
        setBottomPanelOpen(true);
        ChoiceBillGrid->setFocus();
        break;
    }
}

// With no bills: a Free place opens a normal hand, a Reserved place goes on to the reservation
// question, and any other state refreshes the map. With bills: a state other than Reserved orders
// on the current hand unless it is locked, then refreshes. With bills and a Reserved state, the
// method also goes on to the question and opens a new hand.
void TFrmMz_Proscenim::ActOnRoom(const QString &room, QChar state)
{
    if (m_bills->rowCount() == 0) {
        if (state == PlaceState::Free) {
            OpenHand(QStringLiteral("0"), room);
        } else if (state != PlaceState::Reserved) {
            // The map was stale: show what is there now.
            ResferDiskTimerTimer();
            return;
        }
    } else if (state != PlaceState::Reserved) {
        const auto hand = currentHand();
        if (hand && refuseLocked(*hand))
            return;
        if (hand)
            OpenOrder(hand->KTSN, hand->RoomDetailSN);
        ResferDiskTimerTimer();
        return;
    }
    if (state == PlaceState::Reserved) {
        // Yes opens with mode "2", which fulfils the place's due reservations; no opens normally
        // with mode "0".
        const bool now = prompter().question(QStringLiteral("被预订,预订马上开单吗(是:预订生效  否:正常开单,预订延后)?"),
                                             Prompter::Icon::Warning);
        OpenHand(now ? QStringLiteral("2") : QStringLiteral("0"), room);
    }
    // Only the answer "n" skips the refresh. A refused right leaves LastDialogResult empty, which
    // still refreshes.
    if (LastDialogResult != QLatin1String("n"))
        ResferDiskTimerTimer();
    focusCodeBox();
}

// ---- the code box ----

void TFrmMz_Proscenim::EdtOpenHandPlus()
{
    const QString code = EdtOpenHand->text().trimmed();
    if (code.isEmpty())
        return;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { SelectRoom(code); }))
        return;
    switch (static_cast<enum BillChoice>(BillChoice)) {
    case BillChoice::NoBill: {
        std::optional<QString> place;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { place = findPlaceByCode(db(), code); }))
            return;
        // On an unknown code, the typed text is selected so the next keystroke replaces it.
        if (!place) {
            prompter().information(QStringLiteral("该位置不存在,请重输!"));
            focusCodeBox();
            EdtOpenHand->selectAll();
            return;
        }
        ActOnRoom(*place, PlaceState::Free);
        return;
    }
    case BillChoice::OneHand:
    case BillChoice::OneBill: {
        if (const auto hand = currentHand(); hand && !refuseLocked(*hand))
            OpenOrder(hand->KTSN, hand->RoomDetailSN);
        ResferDiskTimerTimer();
        return;
    }
    case BillChoice::SeveralBills:
        return;
    }
}

// This is the Enter command of the code box. The checkout right is checked before the code is
// looked up, and a place without bills gets only a warning.
void TFrmMz_Proscenim::EdtOpenHandEnter()
{
    const QString code = EdtOpenHand->text().trimmed();
    if (code.isEmpty()) {
        focusCodeBox();
        return;
    }
    if (!mayUse(kRightCheckout))
        return;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { SelectRoom(code); }))
        return;
    switch (static_cast<enum BillChoice>(BillChoice)) {
    case BillChoice::NoBill:
        prompter().warning(QStringLiteral("该位置未开单或已结帐!"));
        return;
    case BillChoice::OneHand:
    case BillChoice::OneBill: {
        if (const auto hand = currentHand(); hand && !refuseLocked(*hand))
            OpenCheckOut(hand->KTSN);
        ResferDiskTimerTimer();
        return;
    }
    case BillChoice::SeveralBills:
        return;
    }
}

// ---- windows of the console ----

bool TFrmMz_Proscenim::mayUse(int right)
{
    bool may = false;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { may = HasRight(right); }))
        return false;
    if (!may)
        prompter().warning(QStringLiteral("没有权限,请与系统管理员联系!"));
    return may;
}

// Returns nullopt when no ConsoleWindows service is registered, and otherwise passes on the answer
// of the named window, which may itself be nullopt.
std::optional<QString> TFrmMz_Proscenim::provided(const QString &name, const ConsoleTarget &target)
{
    const ConsoleWindows *windows = context().services().find<ConsoleWindows>();
    if (!windows)
        return std::nullopt;
    return windows->open(name, context(), this, target);
}

// Only a nullopt answer tells the user the window is not yet available; any answer string, even
// empty, counts as opened.
std::optional<QString> TFrmMz_Proscenim::openProvided(const QString &name, const QString &caption,
                                                      const ConsoleTarget &target)
{
    const auto answer = provided(name, target);
    if (!answer)
        tellNotYetAvailable(prompter(), caption);
    return answer;
}

// Copies the four ids of the hand; mode is left at its default for the caller to set.
ConsoleTarget TFrmMz_Proscenim::targetOf(const Hand &hand) const
{
    ConsoleTarget t;
    t.KTSN = hand.KTSN;
    t.YKSN = hand.YKSN;
    t.RoomDetailSN = hand.RoomDetailSN;
    t.RoomDetailName = hand.RoomDetailName;
    return t;
}

// LastDialogResult is cleared first, so a refused right leaves it empty rather than holding an
// earlier dialog's answer. ActOnRoom refreshes unless the answer is "n".
void TFrmMz_Proscenim::OpenHand(const QString &mode, const QString &room)
{
    LastDialogResult.clear();
    if (!mayUse(kRightOpen))
        return;
    TFrmMz_OpenHand dlg(context(), this);
    dlg.RoomDetailSN = room;
    dlg.OpenMode = mode;
    dlg.ShowModal();
    LastDialogResult = dlg.OpenResult;
}

// The lambda captures target by reference. This holds because openLockedBill calls it before
// returning.
void TFrmMz_Proscenim::OpenOrder(const QString &ktsn, const QString &room)
{
    ConsoleTarget target;
    target.KTSN = ktsn;
    target.RoomDetailSN = room;
    openLockedBill(kRightOrder, QStringLiteral("下单"), target,
                   [&] { return provided(QStringLiteral("TFrmMz_BuyItem"), target); });
}

// Only KTSN is set on the target. The checkout window comes from the CheckoutOpener service, and a
// missing service yields nullopt.
void TFrmMz_Proscenim::OpenCheckOut(const QString &ktsn)
{
    ConsoleTarget target;
    target.KTSN = ktsn;
    openLockedBill(kRightCheckout, QStringLiteral("结帐"), target, [&]() -> std::optional<QString> {
        CheckoutOpener *checkout = context().services().find<CheckoutOpener>();
        if (!checkout)
            return std::nullopt;
        return checkout->openCheckout(context(), this, ktsn);
    });
}

// The steps run in the order right, then bill lock, then window. When holdBill fails, nothing
// opens. When the window gives no answer, LastDialogResult keeps its earlier value.
void TFrmMz_Proscenim::openLockedBill(int right, const QString &caption, const ConsoleTarget &target,
                                      const std::function<std::optional<QString>()> &open)
{
    if (!mayUse(right))
        return;
    // Let go when the window has closed, whatever happened.
    std::optional<BillLockScope> lock;
    if (!holdBill(*this, target.KTSN, lock))
        return;
    if (const auto answer = open())
        LastDialogResult = *answer;
    else
        tellNotYetAvailable(prompter(), caption);
}

// A hand whose isLock is "y" or "Y" gets the bill-locked warning, and the caller must stop.
bool TFrmMz_Proscenim::refuseLocked(const Hand &hand)
{
    if (hand.isLock.compare(QLatin1String("y"), Qt::CaseInsensitive) != 0)
        return false;
    prompter().warning(billLockedMessage());
    return true;
}

// ---- commands ----

void TFrmMz_Proscenim::btnGanYinKpClick()
{
    if (!mayUse(kRightOpen))
        return;
    TFrmMz_ZiKeOpenHand dlg(context(), this);
    dlg.ShowModal();
    LastDialogResult = dlg.ZiKeResult;
    if (dlg.ZiKeResult == QLatin1String("y"))
        ResferDiskTimerTimer();
}

void TFrmMz_Proscenim::btnTdOpenRoomClick()
{
    if (!mayUse(kRightOpen))
        return;
    TFrmMz_MulOpenHand dlg(context(), this);
    dlg.ShowModal();
    LastDialogResult = dlg.GroupResult;
    if (dlg.GroupResult == QLatin1String("y"))
        ResferDiskTimerTimer();
}

void TFrmMz_Proscenim::btnFindBillClick()
{
    openProvided(QStringLiteral("TFrmMz_CheckBillAudit"), QStringLiteral("重结帐"), {});
}

// The refresh runs whether or not the window opened.
void TFrmMz_Proscenim::btnQuickDianDanClick()
{
    if (!mayUse(kRightOrder))
        return;
    openProvided(QStringLiteral("TFrmMz_QuickBuyItem"), QStringLiteral("下单派工"), {});
    ResferDiskTimerTimer();
}

// The map is refreshed only when the bed dialog answers "y".
void TFrmMz_Proscenim::btnChangeBedClick()
{
    TFrmMz_ChangeBedNumber dlg(context(), this);
    dlg.ShowModal();
    if (dlg.BedResult == QLatin1String("y"))
        ResferDiskTimerTimer();
}

// The map is refreshed after the unlock dialog whatever it did.
void TFrmMz_Proscenim::btnExceptUnLockClick()
{
    TFrmMz_ExceptUnLockRoomBed dlg(context(), this);
    dlg.ShowModal();
    ResferDiskTimerTimer();
}

void TFrmMz_Proscenim::btnAddItemClick()
{
    openForCurrentBill(kRightOrder);
}

void TFrmMz_Proscenim::btnCheckoutClick()
{
    openForCurrentBill(kRightCheckout);
}

// F8 and F9 act on the grid's current row. After any refresh, that row is gone until a place is
// selected again. In that case nothing opens and no refresh runs; only the focus returns to the
// code box.
void TFrmMz_Proscenim::openForCurrentBill(int right)
{
    if (!mayUse(right))
        return;
    if (const auto hand = currentHand(); hand && !refuseLocked(*hand)) {
        if (right == kRightCheckout)
            OpenCheckOut(hand->KTSN);
        else
            OpenOrder(hand->KTSN, hand->RoomDetailSN);
        ResferDiskTimerTimer();
    }
    focusCodeBox();
}

void TFrmMz_Proscenim::btnExitClick()
{
    close();
}

// The refusal checks run in order: right, current hand, bill lock, already checked out, and
// provisional bill printed. The HandChoice window then opens in ChangeHand mode. A missing window
// gives nullopt, which never equals "y", so the map is refreshed only on a "y" answer.
void TFrmMz_Proscenim::btnChangeRoomClick()
{
    if (!mayUse(kRightChangePlace))
        return;
    const auto hand = handForCommand();
    if (!hand)
        return;
    if (refuseLocked(*hand))
        return;
    if (hand->isCheckout.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0) {
        prompter().information(QStringLiteral("已结帐,不能换位置!"));
        return;
    }
    if (hand->Status == HandStatus::ProvisionalBill) {
        prompter().information(QStringLiteral("已印单,不能换位置!"));
        return;
    }
    ConsoleTarget target = targetOf(*hand);
    target.mode = QStringLiteral("ChangeHand");
    if (openProvided(QStringLiteral("TFrmMz_HandChoice"), QStringLiteral("换位置"), target) == QStringLiteral("y"))
        ResferDiskTimerTimer();
}

// Opens one more normal hand on the selected place, whatever bills it already has, then refreshes.
void TFrmMz_Proscenim::btnAddRoomClick()
{
    OpenHand(QStringLiteral("0"), SelRoomSN);
    ResferDiskTimerTimer();
}

OpeningContext TFrmMz_Proscenim::openingContext()
{
    return openingContextOf(*this);
}

// With no current bill, the focus moves to the code box so the cashier can type a place.
std::optional<Hand> TFrmMz_Proscenim::handForCommand()
{
    auto hand = currentHand();
    if (!hand)
        focusCodeBox();
    return hand;
}

// Reloads the hand's place, then makes the same hand current again by YKSN. If the hand is no
// longer listed, the first row stays current. The map is not reloaded.
void TFrmMz_Proscenim::reloadBills(const Hand &hand)
{
    runQuietly(QStringLiteral("选择位置"), [&] { SelectRoom(hand.RoomDetailSN); });
    const int row = m_bills->rowOfId(hand.YKSN);
    if (row >= 0)
        ChoiceBillGrid->setCurrentIndex(m_bills->index(row, 0));
}

// This runs in two phases: checkEmptyHand before the question, then emptyHand, which checks again
// because the hand may change while the question is open. A Gone result says nothing and
// refreshes, Locked gives a warning, and any other refusal is shown as information.
void TFrmMz_Proscenim::btnNullRoomClick()
{
    const auto hand = handForCommand();
    if (!hand)
        return;
    const auto say = [this](EmptyHandCheck check) {
        if (check == EmptyHandCheck::Locked)
            prompter().warning(emptyHandMessage(check));
        else if (check != EmptyHandCheck::Gone)
            prompter().information(emptyHandMessage(check));
    };
    // screenResult gives nullopt when the call failed, in which case the command stops.
    const auto check = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return checkEmptyHand(db(), hand->YKSN); });
    if (!check)
        return;
    if (*check != EmptyHandCheck::Ok) {
        say(*check);
        if (*check == EmptyHandCheck::Gone)
            ResferDiskTimerTimer();
        return;
    }
    if (!prompter().question(emptyHandQuestion(), Prompter::Icon::Warning))
        return;
    const auto done = screenResult(prompter(), QStringLiteral("空牌失败!"),
                                   [&] { return emptyHand(db(), hand->YKSN, openingContext()); });
    if (!done)
        return;
    if (*done != EmptyHandCheck::Ok) {
        say(*done);
        return;
    }
    ResferDiskTimerTimer();
    prompter().information(emptyHandDone());
}

void TFrmMz_Proscenim::btnOpenHandClearClick()
{
    const auto hand = handForCommand();
    if (!hand)
        return;
    // The right is checked only after a hand is current and is reported with abnormalClearNoRight
    // instead of mayUse's message.
    bool may = false;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { may = HasRight(kRightAbnormalClear); }))
        return;
    if (!may) {
        prompter().warning(abnormalClearNoRight());
        return;
    }
    if (!prompter().question(abnormalClearQuestion(), Prompter::Icon::Warning))
        return;
    // One transaction: a failure leaves the hand, the place and the lines as
    // they were.
    if (!runScreenAction(prompter(), abnormalClearFailed(), [&] { abnormalClear(db(), hand->YKSN, openingContext()); }))
        return;
    ResferDiskTimerTimer();
    prompter().information(abnormalClearDone());
}

void TFrmMz_Proscenim::btnPersonNumberClick()
{
    const auto hand = handForCommand();
    if (!hand)
        return;
    // The keypad answer "n" means cancelled.
    const QString typed = askNumber();
    if (typed == QLatin1String("n"))
        return;
    // checkPersonCount reads the typed count and returns a check together with the parsed persons.
    const auto change = screenResult(prompter(), QStringLiteral("操作失败!"),
                                     [&] { return checkPersonCount(db(), hand->YKSN, typed); });
    if (!change)
        return;
    if (change->check != OpeningCheck::Ok) {
        prompter().information(openingCheckMessage(change->check));
        return;
    }
    // A count above the place's free beds needs a confirmation before it is written.
    if (change->moreThanFreeBeds() && !prompter().question(morePersonsThanBedsQuestion(), Prompter::Icon::Warning))
        return;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { changePersonCount(db(), hand->YKSN, change->persons); }))
        return;
    ResferDiskTimerTimer();
}

void TFrmMz_Proscenim::btnChangeCardNoClick()
{
    const auto hand = handForCommand();
    if (!hand)
        return;
    const QString typed = askNumber().trimmed();
    if (typed.isEmpty() || typed == QLatin1String("n"))
        return;
    // Whether the card number must be unique comes from the system config value isInputCardHao.
    const bool unique = billCardNumberRequired(context().Mz_Dm->qrySys_config.text(QStringLiteral("isInputCardHao")));
    const auto result = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return changeBillCardNumber(db(), hand->YKSN, typed, unique, openingContext());
    });
    if (!result)
        return;
    // A number in use is refused; any other result reloads the bills with the same hand kept
    // current.
    if (*result == CardNumberChange::InUse) {
        prompter().information(openingCheckMessage(OpeningCheck::CardNumberInUse));
        return;
    }
    reloadBills(*hand);
}

void TFrmMz_Proscenim::btnAddYaJinClick()
{
    const auto hand = handForCommand();
    if (!hand)
        return;
    if (refuseLocked(*hand))
        return;
    const QString typed = askNumber().trimmed();
    if (typed.isEmpty() || typed == QLatin1String("n"))
        return;
    Money deposit;
    // The typed text must parse as a deposit before anything is written; any other check result is
    // shown as information.
    if (const DepositCheck check = parseDeposit(typed, &deposit); check != DepositCheck::Ok) {
        prompter().information(depositMessage(check));
        return;
    }
    const auto set = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return setDeposit(db(), hand->YKSN, deposit); });
    if (!set)
        return;
    // A false result from setDeposit is reported with the bill-locked message, and the bills are
    // not reloaded.
    if (!*set) {
        prompter().warning(billLockedMessage());
        return;
    }
    reloadBills(*hand);
}

// ---- keys ----

bool TFrmMz_Proscenim::owns(QObject *watched) const
{
    return keyTargetBelongsTo(this, watched);
}

// Handles only key presses aimed at this console's widgets while it is visible. The F-keys mirror
// the toolbar, and Esc closes the window. Enter is taken only in the code box, so a grid keeps its
// own Enter handling.
bool TFrmMz_Proscenim::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !owns(watched) || !isVisible())
        return TFrmPub_UntLogoForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_F2:
        btnGanYinKpClick();
        return true;
    case Qt::Key_F3:
        btnTdOpenRoomClick();
        return true;
    case Qt::Key_F4:
        btnFindBillClick();
        return true;
    case Qt::Key_F5:
        btnQuickDianDanClick();
        return true;
    case Qt::Key_F6:
        btnChangeBedClick();
        return true;
    case Qt::Key_F7:
        btnExceptUnLockClick();
        return true;
    case Qt::Key_F8:
        btnAddItemClick();
        return true;
    case Qt::Key_F9:
        btnCheckoutClick();
        return true;
    case Qt::Key_Escape:
        btnExitClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == EdtOpenHand) {
            EdtOpenHandEnter();
            return true;
        }
        break;
    default:
        break;
    }
    // "+" runs the code-box command wherever the focus is in the console and is consumed, so it is
    // not typed. The textChanged handler removes any "+" that arrives some other way.
    if (key->text() == QLatin1String("+")) {
        EdtOpenHandPlus();
        return true;
    }
    if (key->text() == QLatin1String("*")) {
        // The technician status query of the information panels.
        if (auto *waiter = findChild<QLineEdit *>(QStringLiteral("EdtWaiterCode"))) {
            waiter->setFocus();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_Proscenim.cpp"
