/*
 * A modal order-and-dispatch window. The cashier enters a place, an item, counts of women and men
 * technicians and technician codes, and picks a shift kind; the form goes to
 * QuickOrder::SaveDispatch, which decides what is stored. A stacked panel on the right follows the
 * focused box: the place's open hands, the items filtered by the typed code, or the technicians of
 * the chosen queue. One event filter sends label clicks to a number pad, Enter through the boxes
 * in a fixed order, and function keys to the commands. firstShow starts the order on the business
 * day, and QuickResult tells the opener whether a save succeeded.
 */
#include "frontdesk/ui/UntMz_QuickBuyItem.h"
#include "core/RightNumbers.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/DispatchSlip.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "dispatch/ui/KindDialogParts.h"
#include "frontdesk/QueueEngineCalls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

using values::kFailure;

// The pages of the stacked widget, in the order the constructor adds them; each value must match
// its addWidget position.
enum Panel { HandsPanel = 0, ItemsPanel = 1, WaitersPanel = 2 };

// Index i is at once the shift kind, the caption at i, the button id i and the key F(i+1), so this
// list and kindCaptions must stay in the same order.
const QStringList &kindTexts()
{
    static const QStringList kinds = {dispatch::ShiftKind::LunZhong, dispatch::ShiftKind::DianZhong,
                                      dispatch::ShiftKind::TiaoPai, dispatch::ShiftKind::LiuPai,
                                      dispatch::ShiftKind::CallZhong};
    return kinds;
}

const QStringList &kindCaptions()
{
    static const QStringList captions = {QStringLiteral("      [F1] 轮钟"), QStringLiteral("      [F2] 点钟"),
                                         QStringLiteral("      [F3] 跳牌"), QStringLiteral("      [F4] 场外预约"),
                                         QStringLiteral("      [F5] Call钟")};
    return captions;
}

// A technician plate with its 1-based place in the listed order, shown in the 顺序 column.
struct NumberedPlate
{
    int position = 0;
    dispatch::WaiterPlate plate;
};

QLabel *clickableLabel(const QString &text, const QString &name, QWidget *parent, QObject *filter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(filter);
    return l;
}

// Input-method entry is off. Number boxes accept only 0 to 999. The filter makes focus, Enter and
// key events go through eventFilter.
QLineEdit *box(const QString &name, QWidget *parent, QObject *filter, bool numbers = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(34);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (numbers)
        e->setValidator(new QIntValidator(0, 999, e));
    e->installEventFilter(filter);
    return e;
}

// The grids take no focus, so the keyboard stays in the boxes.
QTableView *grid(const QString &name, QWidget *parent)
{
    QTableView *g = makeRowGrid(parent, name, 32);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

} // namespace

// The hands of the place; the tick "选择" is a check box kept in the hand row.
class QuickHandsModel : public RowTableModel<PlaceHand>
{
public:
    // Rows are keyed by YKSN. The 选择 column shows no text; its check box comes from data and
    // setData.
    explicit QuickHandsModel(QObject *parent)
        : RowTableModel<PlaceHand>(
              {{QStringLiteral("选择"), [](const PlaceHand &) -> Cell { return QString(); }},
               {QStringLiteral("卡单号"), [](const PlaceHand &h) -> Cell { return h.DishCardSn; }},
               {QStringLiteral("开房单号"), [](const PlaceHand &h) -> Cell { return h.KTSN; }},
               {QStringLiteral("客人姓名"), [](const PlaceHand &h) -> Cell { return h.Linkman; }},
               {QStringLiteral("人数"), [](const PlaceHand &h) -> Cell { return qint64(h.PersonNum); }},
               {QStringLiteral("开房时间"), [](const PlaceHand &h) -> Cell { return h.OpenTime; }}},
              [](const PlaceHand &h) { return h.YKSN; }, parent)
    {
    }
    std::function<void(int row, bool ticked)> onTick;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = RowTableModel<PlaceHand>::flags(index);
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The check state is read from the hand row itself, so a reload of the rows also reloads
        // the ticks.
        if (index.column() == 0 && role == Qt::CheckStateRole && isRow(index.row()))
            return row(index.row()).ticked() ? Qt::Checked : Qt::Unchecked;
        return RowTableModel<PlaceHand>::data(index, role);
    }
    // Only the check box of column 0 can be set. onTick runs first, with the new state, so the
    // database write comes before the row changes. The row keeps the tick as isMulKTSN "y" or "n".
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (index.column() != 0 || role != Qt::CheckStateRole || !isRow(index.row()))
            return false;
        const bool ticked = value.toInt() == Qt::Checked;
        if (onTick)
            onTick(index.row(), ticked);
        PlaceHand h = row(index.row());
        h.isMulKTSN = ticked ? QStringLiteral("y") : QStringLiteral("n");
        setRow(index.row(), h);
        return true;
    }
};

class QuickItemsModel : public RowTableModel<QuickItem>
{
public:
    explicit QuickItemsModel(QObject *parent)
        : RowTableModel<QuickItem>({{QStringLiteral("项目编码"), [](const QuickItem &i) -> Cell { return i.DishSN; }},
                                    {QStringLiteral("项目名称"), [](const QuickItem &i) -> Cell { return i.DishName; }}},
                                   [](const QuickItem &i) { return i.DishSN; }, parent)
    {
    }
};

class QuickTechniciansModel : public RowTableModel<NumberedPlate>
{
public:
    explicit QuickTechniciansModel(QObject *parent)
        : RowTableModel<NumberedPlate>(
              {{QStringLiteral("顺序"), [](const NumberedPlate &p) -> Cell { return qint64(p.position); }},
               {QStringLiteral("工号"), [](const NumberedPlate &p) -> Cell { return p.plate.WaiterCode; }},
               {QStringLiteral("性别"), [](const NumberedPlate &p) -> Cell { return p.plate.Sex; }},
               {QStringLiteral("状态"), [](const NumberedPlate &p) -> Cell { return p.plate.SvrShift; }},
               {QStringLiteral("备注"), [](const NumberedPlate &p) -> Cell { return p.plate.WaiterMemo; }}},
              [](const NumberedPlate &p) { return p.plate.WaiterCode; }, parent)
    {
    }
    // Numbers the plates from 1 in the given order: three plates get 1, 2 and 3.
    void setPlates(const QList<dispatch::WaiterPlate> &plates)
    {
        QList<NumberedPlate> rows;
        for (const dispatch::WaiterPlate &p : plates)
            rows << NumberedPlate{int(rows.size()) + 1, p};
        setRows(rows);
    }
};

TFrmMz_QuickBuyItem::TFrmMz_QuickBuyItem(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_order(std::make_unique<QuickOrder>(ctx.operatorDesk(), ctx.prompter, *ctx.Mz_Dm))
{
    setObjectName(QStringLiteral("FrmMz_QuickBuyItem"));
    setWindowTitle(QStringLiteral("下单派工"));
    // The window is frameless, Enter does not move the focus itself, and Escape does not close it
    // by default. Enter and Escape are instead handled in eventFilter, keyPressEvent and
    // handleKey.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setEnterMovesFocus(false);
    setEscapeCloses(false);
    const QFont big = dispatch::dispatchDialogFont(this);
    setFont(big);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("下单派工"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { background: #2b5797; color: white; font-weight: bold; padding: 6px; }"));
    layout->addWidget(title);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    // The boxes.
    auto *form = new QGridLayout;
    int r = 0;
    lblRoomCode = clickableLabel(QStringLiteral("位置号"), QStringLiteral("lblRoomCode"), this, this);
    EdtRoomCode = box(QStringLiteral("EdtRoomCode"), this, this);
    auto *note = new QLabel(QStringLiteral("★一个房/床号"), this);
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    form->addWidget(lblRoomCode, r, 0);
    form->addWidget(EdtRoomCode, r, 1, 1, 2);
    form->addWidget(note, r++, 3);
    lblCardSn = clickableLabel(QStringLiteral("卡单号"), QStringLiteral("lblCardSn"), this, this);
    EdtCardSn = box(QStringLiteral("EdtCardSn"), this, this);
    form->addWidget(lblCardSn, r, 0);
    form->addWidget(EdtCardSn, r++, 1, 1, 3);
    lblItemCode = clickableLabel(QStringLiteral("项目编码"), QStringLiteral("lblItemCode"), this, this);
    EdtItemCode = box(QStringLiteral("EdtItemCode"), this, this);
    form->addWidget(lblItemCode, r, 0);
    form->addWidget(EdtItemCode, r++, 1, 1, 3);
    lblWomen = clickableLabel(QStringLiteral("女技师人数"), QStringLiteral("lblWomen"), this, this);
    EdtWomen = box(QStringLiteral("EdtWomen"), this, this, true);
    lblMen = clickableLabel(QStringLiteral("男技师人数"), QStringLiteral("lblMen"), this, this);
    EdtMen = box(QStringLiteral("EdtMen"), this, this, true);
    form->addWidget(lblWomen, r, 0);
    form->addWidget(EdtWomen, r, 1);
    form->addWidget(lblMen, r, 2);
    form->addWidget(EdtMen, r++, 3);
    lblWaiterCode = clickableLabel(QStringLiteral("技师工号"), QStringLiteral("lblWaiterCode"), this, this);
    EdtWaiterCode = box(QStringLiteral("EdtWaiterCode"), this, this);
    btnPlus = new QPushButton(QStringLiteral("+"), this);
    btnPlus->setObjectName(QStringLiteral("btnPlus"));
    btnBack = new QPushButton(QStringLiteral("<-"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(EdtWaiterCode, 1);
    codeRow->addWidget(btnPlus);
    codeRow->addWidget(btnBack);
    form->addWidget(lblWaiterCode, r, 0);
    form->addLayout(codeRow, r++, 1, 1, 3);

    auto *kinds = new QGroupBox(QStringLiteral("上钟类型"), this);
    kinds->setObjectName(QStringLiteral("gbShiftKind"));
    auto *kindBox = new QGridLayout(kinds);
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->setExclusive(true);
    // Kind button i goes to row i/2 and column i%2, so the five buttons fill rows 0, 0, 1, 1 and
    // 2.
    for (int i = 0; i < kindCaptions().size(); ++i) {
        btnKinds << dispatch::addKindButton(m_kindGroup, i, kindCaptions().at(i), 150, kinds);
        btnKinds.last()->setObjectName(QStringLiteral("btnKind%1").arg(i + 1));
        kindBox->addWidget(btnKinds.last(), i / 2, i % 2);
    }
    form->addWidget(kinds, r++, 0, 1, 4);

    auto *audit = new QGroupBox(QStringLiteral("上钟审核"), this);
    audit->setObjectName(QStringLiteral("gbAudit"));
    auto *auditBox = new QHBoxLayout(audit);
    btnAudit = new QPushButton(QStringLiteral("[F9]审核"), audit);
    btnAudit->setObjectName(QStringLiteral("btnAudit"));
    EdtAuditorName = new QLineEdit(audit);
    EdtAuditorName->setObjectName(QStringLiteral("EdtAuditorName"));
    EdtAuditorName->setReadOnly(true);
    EdtAuditorName->setFocusPolicy(Qt::NoFocus);
    auditBox->addWidget(btnAudit);
    auditBox->addWidget(EdtAuditorName, 1);
    form->addWidget(audit, r++, 0, 1, 4);

    MemoHint = new QPlainTextEdit(this);
    MemoHint->setObjectName(QStringLiteral("MemoHint"));
    MemoHint->setReadOnly(true);
    MemoHint->setFocusPolicy(Qt::NoFocus);
    MemoHint->setPlainText(QStringLiteral("1： 如果派出技师人数大于 1，那么派出工\n号的个数应与派出技师人数相等\n"
                                          "2:：派出多个技师，工号之 间用 + 分隔，\n如： 0012+0013+0014表示三人起钟\n"
                                          "3:：上钟类型相同"));
    MemoHint->setMaximumHeight(140);
    form->addWidget(MemoHint, r++, 0, 1, 4);
    form->setRowStretch(r, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    body->addLayout(form, 5);

    // The three panels.
    panels = new QStackedWidget(this);
    panels->setObjectName(QStringLiteral("panels"));
    auto *handsPage = new QGroupBox(QStringLiteral("该房床的开单明细"), panels);
    auto *handsBox = new QVBoxLayout(handsPage);
    GridHands = grid(QStringLiteral("GridHands"), handsPage);
    m_hands = new QuickHandsModel(this);
    // A tick is written at once to the database for the hand's YKSN; no save is needed.
    m_hands->onTick = [this](int row, bool ticked) {
        const QString yksn = m_hands->row(row).YKSN;
        runScreenAction(prompter(), kFailure, [&] { setHandTick(db(), yksn, ticked); });
    };
    GridHands->setModel(m_hands);
    GridHands->setEditTriggers(QAbstractItemView::AllEditTriggers);
    handsBox->addWidget(GridHands);
    panels->addWidget(handsPage);

    auto *itemsPage = new QGroupBox(QStringLiteral("当前消费项目"), panels);
    auto *itemsBox = new QVBoxLayout(itemsPage);
    GridItems = grid(QStringLiteral("GridItems"), itemsPage);
    m_items = new QuickItemsModel(this);
    GridItems->setModel(m_items);
    itemsBox->addWidget(GridItems);
    panels->addWidget(itemsPage);

    auto *waitersPage = new QGroupBox(QStringLiteral("当前空闲技师"), panels);
    auto *waitersBox = new QVBoxLayout(waitersPage);
    auto *queueRow = new QHBoxLayout;
    auto *queueLabel = new QLabel(QStringLiteral("排钟队列"), waitersPage);
    EdtWaiterGroup = new TCodeEdMlt(waitersPage);
    EdtWaiterGroup->setObjectName(QStringLiteral("EdtWaiterGroup"));
    EdtWaiterGroup->setMinimumHeight(34);
    EdtWaiterGroup->setPrompter(&prompter());
    btnUnserved = new QPushButton(QStringLiteral("白板技师"), waitersPage);
    btnUnserved->setObjectName(QStringLiteral("btnUnserved"));
    queueRow->addWidget(queueLabel);
    queueRow->addWidget(EdtWaiterGroup, 1);
    queueRow->addWidget(btnUnserved);
    waitersBox->addLayout(queueRow);
    GridWaiters = grid(QStringLiteral("GridWaiters"), waitersPage);
    m_waiters = new QuickTechniciansModel(this);
    GridWaiters->setModel(m_waiters);
    waitersBox->addWidget(GridWaiters);
    panels->addWidget(waitersPage);
    body->addWidget(panels, 6);

    // The commands.
    auto *buttons = new QHBoxLayout;
    btnSaveClose = new QPushButton(QStringLiteral("PgDn 下单关闭"), this);
    btnSaveClose->setObjectName(QStringLiteral("btnSaveClose"));
    btnSaveContinue = new QPushButton(QStringLiteral("F12 下单继续"), this);
    btnSaveContinue->setObjectName(QStringLiteral("btnSaveContinue"));
    btnExit = new QPushButton(QStringLiteral("Esc 放 弃"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnSaveClose, btnSaveContinue, btnExit}) {
        b->setMinimumHeight(44);
        buttons->addWidget(b);
    }
    dispatch::setCommandButtons({btnPlus, btnBack, btnAudit, btnUnserved, btnSaveContinue, btnExit});
    // Enter in the men's box hands the focus to this one.
    dispatch::setCommandButtons({btnSaveClose}, false);
    for (QPushButton *b : {btnPlus, btnBack}) {
        b->setMinimumWidth(56);
        b->setMaximumWidth(64);
    }
    layout->addLayout(buttons);

    m_queues = dispatch::queueLookupList(ctx.db(), QStringLiteral("队列"), this);
    EdtWaiterGroup->setCodeQuery(m_queues);
    EdtWaiterGroup->setReturnFieldName(QStringLiteral("WaiterGroupName"));
    // Keeps m_queueId in step with the chooser. It is cleared when the chooser is emptied or has
    // no current entry. Either way the full technician list is requested again.
    EdtWaiterGroup->OnCodeChange = [this](TCodeEdMlt *) {
        if (m_queues->hasCurrent() && !EdtWaiterGroup->CodeText().isEmpty())
            m_queueId = m_queues->current().id;
        else
            m_queueId.clear();
        ListTechnicians(TechnicianFilter::All);
    };

    connect(btnSaveClose, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnSaveCloseClick);
    connect(btnSaveContinue, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnSaveContinueClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnExitClick);
    connect(btnAudit, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnAuditClick);
    connect(btnPlus, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnPlusClick);
    connect(btnBack, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnBackClick);
    connect(btnUnserved, &QPushButton::clicked, this, &TFrmMz_QuickBuyItem::btnUnservedClick);
    connect(m_kindGroup, &QButtonGroup::idClicked, this, &TFrmMz_QuickBuyItem::kindClick);
    // Each typed change shows the items page and narrows the list.
    connect(EdtItemCode, &QLineEdit::textEdited, this, [this] {
        showPanel(ItemsPanel);
        filterItems();
    });
    resize(1000, 700);
}

TFrmMz_QuickBuyItem::~TFrmMz_QuickBuyItem() = default;

void TFrmMz_QuickBuyItem::firstShow()
{
    bool started = false;
    // Starts the order for the business day. If the start fails or throws, started stays false.
    runScreenAction(prompter(), kFailure, [&] { started = m_order->start(context().businessDay()); });
    if (!started) {
        // Without a business date nothing can be ordered.
        QApplication::exit(1);
        done(QDialog::Rejected);
        return;
    }
    BuziDate = m_order->BuziDate;
    BanCiName = m_order->BanCiName;

    if (!PresetWaiterCodes.isEmpty())
        EdtWaiterCode->setText(PresetWaiterCodes);
    if (!PresetRoomCode.isEmpty())
        EdtRoomCode->setText(PresetRoomCode);
    // The preset women count is used only when it parses as an integer: " 2 " becomes "2", and "x"
    // is ignored.
    bool number = false;
    const int women = PresetWomenCount.trimmed().toInt(&number);
    if (!PresetWomenCount.isEmpty() && number)
        EdtWomen->setText(QString::number(women));
    // Modes CN and CW preselect kind 3 (F4), and CZ preselects kind 4 (F5); both then turn
    // QuickMode into "ZF". Any other mode gets kind 0, 轮钟.
    if (QuickMode == QLatin1String("CN") || QuickMode == QLatin1String("CW")) {
        kindClick(3);
        QuickMode = QStringLiteral("ZF");
    } else if (QuickMode == QLatin1String("CZ")) {
        kindClick(4);
        QuickMode = QStringLiteral("ZF");
    } else {
        kindClick(0);
    }
    // An empty filter matches no box's filter, so the first entry into a technician box always
    // lists.
    ListSexFilter.clear();

    // Items and queues are read once. The first queue is shown in the chooser, but its technicians
    // are listed only when a technician box is entered.
    runScreenAction(prompter(), kFailure, [&] {
        m_allItems = quickItems(db());
        m_items->setRows(m_allItems);
        if (!m_allItems.isEmpty())
            GridItems->selectRow(0);
        m_queueList = quickQueues(db());
        if (!m_queueList.isEmpty())
            showQueue(m_queueList.first().WaiterGroupID);
    });
    // The card box stays hidden until a save result asks for it.
    lblCardSn->hide();
    EdtCardSn->hide();
    showPanel(HandsPanel);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    focusBox(EdtRoomCode);
}

void TFrmMz_QuickBuyItem::showPanel(int index)
{
    panels->setCurrentIndex(index);
}

void TFrmMz_QuickBuyItem::focusBox(QLineEdit *b)
{
    b->setFocus();
    b->selectAll();
}

// askNumber replaces the pad when it is set. An empty pad answer becomes "n", the abandoned mark
// that every caller tests.
QString TFrmMz_QuickBuyItem::keypad(const QString &startText)
{
    if (askNumber)
        return askNumber();
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.StartText = startText;
    pad.ShowModal();
    return pad.InputText.isEmpty() ? QStringLiteral("n") : pad.InputText;
}

// Falls back to the first row when the grid has no valid current index, so the result is nullopt
// only when the list is empty.
std::optional<QuickItem> TFrmMz_QuickBuyItem::currentItem() const
{
    if (m_items->rows().isEmpty())
        return std::nullopt;
    const QModelIndex i = GridItems->currentIndex();
    return m_items->row(i.isValid() && m_items->isRow(i.row()) ? i.row() : 0);
}

QList<dispatch::WaiterPlate> TFrmMz_QuickBuyItem::technicianRows() const
{
    QList<dispatch::WaiterPlate> out;
    for (const NumberedPlate &p : m_waiters->rows())
        out << p.plate;
    return out;
}

void TFrmMz_QuickBuyItem::chooseQueue(const QString &waiterGroupId)
{
    if (showQueue(waiterGroupId))
        ListTechnicians(TechnicianFilter::All);
}

// Returns false for an empty id or one the list does not hold; m_queueId and the chooser are then
// left unchanged.
bool TFrmMz_QuickBuyItem::showQueue(const QString &waiterGroupId)
{
    // The chooser closes its list when it is emptied (F12).
    if (!m_queues->isOpen())
        runScreenAction(prompter(), kFailure, [&] { m_queues->open(); });
    if (waiterGroupId.isEmpty() || !m_queues->locate(QStringLiteral("WaiterGroupID"), waiterGroupId))
        return false;
    m_queueId = m_queues->current().id;
    EdtWaiterGroup->setCodeText(m_queues->current().name);
    return true;
}

void TFrmMz_QuickBuyItem::filterItems()
{
    // After filtering, the first match is selected, so currentItem is the top match.
    m_items->setRows(itemsWithPrefix(m_allItems, EdtItemCode->text()));
    if (!m_items->rows().isEmpty())
        GridItems->selectRow(0);
}

void TFrmMz_QuickBuyItem::RefreshRoomHands()
{
    // m_handsPlace records which place the hands belong to.
    m_handsPlace = EdtRoomCode->text().trimmed();
    runScreenAction(prompter(), kFailure, [&] { m_hands->setRows(placeHands(db(), m_handsPlace)); });
    GridHands->resizeColumnsToContents();
}

void TFrmMz_QuickBuyItem::ListTechnicians(const QString &filter)
{
    // The filter is recorded before the checks below, even on the early return.
    ListSexFilter = filter;
    const auto item = currentItem();
    // Listing needs a typed item code, a current item and at least one queue; without them the
    // focus goes to the item box.
    if (EdtItemCode->text().trimmed().isEmpty() || !item || m_queueList.isEmpty()) {
        focusBox(EdtItemCode);
        return;
    }
    // Due reservations are applied first, quietly, so the list reflects them.
    runQuietly(QStringLiteral("TFrmMz_QuickBuyItem.ApplyDueReservations"), [&] { applyDueReservations(db(), context().clock); });
    // Only free technicians are listed unless the item's isShiftRule is "n", compared trimmed and
    // case-insensitively.
    const bool freeOnly = item->isShiftRule.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
    runScreenAction(prompter(), kFailure,
                    [&] { m_waiters->setPlates(listTechnicians(db(), m_queueId, freeOnly, filter)); });
    GridWaiters->resizeColumnsToContents();
}

void TFrmMz_QuickBuyItem::ListUnservedTechnicians()
{
    if (m_queueList.isEmpty())
        return;
    // Last-serve dates are updated quietly before the technicians without service on BuziDate are
    // listed.
    runQuietly(QStringLiteral("TFrmMz_QuickBuyItem.UpdateWaiterLastServeDate"),
               [&] { dispatch::RotationQueue(db(), context().clock).UpdateWaiterLastServeDate(BuziDate); });
    runScreenAction(prompter(), kFailure,
                    [&] { m_waiters->setPlates(listUnservedTechnicians(db(), m_queueId, BuziDate)); });
}

void TFrmMz_QuickBuyItem::AutoPickTechnicians(const QString &filter)
{
    if (m_waiters->rows().isEmpty())
        return;
    // The count comes from the box matching the filter; text that is not a number counts as 0.
    const int count = (filter == TechnicianFilter::Women ? EdtWomen : EdtMen)->text().trimmed().toInt();
    runScreenAction(prompter(), kFailure, [&] {
        // The technicians are picked from the plates now listed, and the picked codes are appended
        // to the codes already typed.
        const QStringList picked = autoPickTechnicians(db(), technicianRows(), EdtWaiterCode->text(), count, filter);
        EdtWaiterCode->setText(appendJobNumbers(EdtWaiterCode->text(), picked));
    });
}

bool TFrmMz_QuickBuyItem::SaveDispatch()
{
    // Both save buttons stay disabled for the whole attempt.
    btnSaveClose->setEnabled(false);
    btnSaveContinue->setEnabled(false);
    // A list narrowed by sex, or an empty one, is replaced by the full list, so technicianList
    // covers every listed technician.
    if (ListSexFilter != TechnicianFilter::All || m_waiters->rows().isEmpty())
        ListTechnicians(TechnicianFilter::All);

    // The raw box texts go in unchecked; all checking is done by QuickOrder::SaveDispatch.
    QuickOrderForm f;
    f.itemCode = EdtItemCode->text();
    f.waiterCodes = EdtWaiterCode->text();
    f.placeCode = EdtRoomCode->text();
    f.womenText = EdtWomen->text();
    f.menText = EdtMen->text();
    f.cardText = EdtCardSn->text();
    f.shiftKind = CurShiftKind;
    f.waiterGroupId = m_queueId;
    f.auditorCode = AuditorCode;
    f.auditorName = AuditorName;
    f.technicianList = technicianRows();

    QuickSaveResult r;
    runScreenAction(prompter(), kFailure, [&] { r = m_order->SaveDispatch(f); });
    if (r.showCardBox) {
        lblCardSn->show();
        EdtCardSn->show();
    }
    if (r.saved) {
        QuickResult = QStringLiteral("y");
        printSlips(r.dispatched);
    }
    // The hands and plates as they stand after the attempt.
    RefreshRoomHands();
    // The result names the box to fix or fill next; None leaves the focus where it is.
    switch (r.focus) {
    case QuickFocus::Place:
        focusBox(EdtRoomCode);
        break;
    case QuickFocus::Item:
        focusBox(EdtItemCode);
        break;
    case QuickFocus::Women:
        focusBox(EdtWomen);
        break;
    case QuickFocus::Technicians:
        focusBox(EdtWaiterCode);
        break;
    case QuickFocus::Card:
        focusBox(EdtCardSn);
        break;
    case QuickFocus::None:
        break;
    }
    btnSaveContinue->setEnabled(true);
    btnSaveClose->setEnabled(true);
    return r.saved;
}

void TFrmMz_QuickBuyItem::printSlips(const QList<orders::OrderLine> &lines)
{
    const QString print = context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isPrintCGDAfterXd"));
    // Slips print only when the local setting isPrintCGDAfterXd is "y", compared trimmed and
    // case-insensitively.
    if (print.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) != 0)
        return;
    for (const orders::OrderLine &l : lines)
        runQuietly(QStringLiteral("TFrmMz_QuickBuyItem.PrintDispatchSlip"), [&] {
            if (const auto slip = dispatch::readSlipLine(db(), l.BuyItemLsh))
                dispatch::PrintDispatchSlip(context(), context().curPosName, *slip);
        });
}

void TFrmMz_QuickBuyItem::btnSaveCloseClick()
{
    // Both the click and PgDn reach here. m_busy also stops eventFilter from running boxEntered on
    // the focus moves that SaveDispatch makes.
    if (m_busy)
        return;
    m_busy = true;
    const bool saved = SaveDispatch();
    m_busy = false;
    if (saved)
        done(QDialog::Accepted);
}

void TFrmMz_QuickBuyItem::btnSaveContinueClick()
{
    if (m_busy)
        return;
    m_busy = true;
    const bool saved = SaveDispatch();
    m_busy = false;
    if (!saved)
        return;
    // After a save, audit, queue, item, codes, place and card are cleared, while the two counts
    // and the shift kind stay for the next order.
    AuditorCode.clear();
    AuditorName.clear();
    EdtAuditorName->clear();
    m_queueId.clear();
    EdtWaiterGroup->setCodeText(QString());
    EdtItemCode->clear();
    filterItems();
    EdtWaiterCode->clear();
    EdtRoomCode->clear();
    EdtCardSn->clear();
    lblCardSn->hide();
    EdtCardSn->hide();
    focusBox(EdtRoomCode);
}

void TFrmMz_QuickBuyItem::btnExitClick()
{
    // A save made with F12 before stays made: the caller refreshes.
    if (QuickResult != QLatin1String("y"))
        QuickResult = QStringLiteral("n");
    done(QDialog::Rejected);
}

// Closing the dialog any other way goes through btnExitClick, so QuickResult is set the same way.
void TFrmMz_QuickBuyItem::reject()
{
    btnExitClick();
}

void TFrmMz_QuickBuyItem::kindClick(int index)
{
    // Out-of-range indexes are ignored. Otherwise the kind text is recorded and its button is
    // checked.
    if (index < 0 || index >= kindTexts().size())
        return;
    CurShiftKind = kindTexts().at(index);
    btnKinds.at(index)->setChecked(true);
}

void TFrmMz_QuickBuyItem::btnAuditClick()
{
    dispatch::SupervisorRow row;
    row.button = btnAudit;
    row.name = EdtAuditorName;
    dispatch::askKindSupervisor(context(), this, row, [this](const QString &code, const QString &name) {
        // An empty name leaves any earlier auditor in place; when no auditor has been chosen at
        // all, the box is cleared.
        if (name.isEmpty())
            return;
        AuditorCode = code;
        AuditorName = name;
    });
    if (AuditorName.isEmpty())
        EdtAuditorName->clear();
}

void TFrmMz_QuickBuyItem::btnPlusClick()
{
    EdtWaiterCode->setText(EdtWaiterCode->text() + QLatin1Char('+'));
    EdtWaiterCode->setFocus();
    EdtWaiterCode->end(false);
}

void TFrmMz_QuickBuyItem::btnBackClick()
{
    // Removes the last character, and does nothing to an empty box.
    EdtWaiterCode->setText(EdtWaiterCode->text().chopped(EdtWaiterCode->text().isEmpty() ? 0 : 1));
    EdtWaiterCode->setFocus();
    EdtWaiterCode->end(false);
}

void TFrmMz_QuickBuyItem::btnUnservedClick()
{
    ListUnservedTechnicians();
}

void TFrmMz_QuickBuyItem::labelClick(QObject *label)
{
    if (label == lblItemCode) {
        showPanel(ItemsPanel);
        const QString t = keypad();
        if (t != QLatin1String("n")) {
            EdtItemCode->setText(t);
            filterItems();
        }
        focusBox(EdtItemCode);
    } else if (label == lblRoomCode) {
        showPanel(HandsPanel);
        const QString t = keypad();
        if (t != QLatin1String("n")) {
            EdtRoomCode->setText(t);
            RefreshRoomHands();
        }
        focusBox(EdtRoomCode);
    } else if (label == lblWaiterCode) {
        // The label opens the list as the women's box does.
        boxEntered(EdtWomen);
        // The pad opens on the last code of the box, the one after the last
        // "+": the keys replace that code, and after a "+" they add one.
        const QString codes = EdtWaiterCode->text();
        // With "0012+00" the plus is at 4, so the pad opens on "00" and the result is "0012+" plus
        // the new code. With no "+" the index is -1, and the pad's text replaces the whole box.
        const qsizetype plus = codes.lastIndexOf(QLatin1Char('+'));
        const QString t = keypad(codes.mid(plus + 1));
        if (t != QLatin1String("n"))
            EdtWaiterCode->setText(codes.left(plus + 1) + t);
        EdtWaiterCode->setFocus();
        EdtWaiterCode->end(false);
    } else if (label == lblWomen || label == lblMen) {
        // After the pad, the technicians for that sex are picked for the count just entered.
        QLineEdit *count = label == lblWomen ? EdtWomen : EdtMen;
        const QString t = keypad();
        if (t != QLatin1String("n")) {
            count->setText(t);
            count->setFocus();
            AutoPickTechnicians(label == lblWomen ? TechnicianFilter::Women : TechnicianFilter::Men);
        }
    } else if (label == lblCardSn) {
        const QString t = keypad();
        if (t != QLatin1String("n"))
            EdtCardSn->setText(t);
        focusBox(EdtCardSn);
    }
}

void TFrmMz_QuickBuyItem::enterPressed(QObject *b)
{
    if (b == EdtRoomCode) {
        RefreshRoomHands();
        focusBox(EdtItemCode);
    } else if (b == EdtItemCode) {
        focusBox(EdtWomen);
    } else if (b == EdtWomen || b == EdtMen) {
        auto *count = static_cast<QLineEdit *>(b);
        // An empty or non-positive count becomes "0". Technicians are picked automatically only
        // for a positive count under 轮钟.
        if (count->text().trimmed().toInt() <= 0)
            count->setText(QStringLiteral("0"));
        else if (CurShiftKind == dispatch::ShiftKind::LunZhong)
            AutoPickTechnicians(b == EdtWomen ? TechnicianFilter::Women : TechnicianFilter::Men);
        // From women the focus goes to men. From men it goes to the save button when codes are
        // already typed, and otherwise to the codes box.
        if (b == EdtWomen)
            focusBox(EdtMen);
        else if (!EdtWaiterCode->text().trimmed().isEmpty())
            btnSaveClose->setFocus();
        else
            focusBox(EdtWaiterCode);
    } else if (b == EdtWaiterCode) {
        btnSaveClose->setFocus();
    } else if (b == EdtCardSn) {
        focusBox(EdtItemCode);
    }
}

void TFrmMz_QuickBuyItem::boxEntered(QObject *b)
{
    if (b == EdtRoomCode) {
        showPanel(HandsPanel);
        return;
    }
    if (b == EdtItemCode) {
        showPanel(ItemsPanel);
        return;
    }
    // Only the two count boxes and the codes box lead to the technician list.
    if (b != EdtWomen && b != EdtMen && b != EdtWaiterCode)
        return;
    const auto item = currentItem();
    if (EdtItemCode->text().trimmed().isEmpty() || !item || m_queueList.isEmpty()) {
        focusBox(EdtItemCode);
        return;
    }
    showPanel(WaitersPanel);
    const QString filter = b == EdtWomen ? TechnicianFilter::Women
                           : b == EdtMen ? TechnicianFilter::Men
                                         : TechnicianFilter::All;
    // The same filter as last listed is not listed again; this keeps the technician grid stable
    // while moving between boxes.
    if (ListSexFilter == filter)
        return;
    // The item's own queue, else the chosen one; after F12 emptied the
    // chooser, the first queue as at the start.
    if (!showQueue(item->WaiterGroupID) && m_queueId.isEmpty())
        showQueue(m_queueList.first().WaiterGroupID);
    ListTechnicians(filter);
}

bool TFrmMz_QuickBuyItem::eventFilter(QObject *watched, QEvent *event)
{
    // A click on any of the six labels opens its pad and is consumed.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == lblItemCode || watched == lblRoomCode || watched == lblWaiterCode || watched == lblWomen
            || watched == lblMen || watched == lblCardSn)) {
        labelClick(watched);
        return true;
    }
    // The queue chooser is left out of the focus and key handling here, and focus handling is
    // skipped while a save runs.
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit *>(watched) && watched != EdtWaiterGroup) {
        if (!m_busy)
            boxEntered(watched);
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched) && watched != EdtWaiterGroup) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed(watched);
            return true;
        }
        if (handleKey(key))
            return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmMz_QuickBuyItem::keyPressEvent(QKeyEvent *e)
{
    // Enter outside the filtered boxes acts only by clicking the button that has the focus.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter acts only in the boxes, and on a button that has the focus.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            b->click();
        return;
    }
    if (!handleKey(e->key()))
        TFrmPub_UntLogoForm::keyPressEvent(e);
}

bool TFrmMz_QuickBuyItem::handleKey(int key)
{
    switch (key) {
    case Qt::Key_PageDown:
        btnSaveCloseClick();
        return true;
    case Qt::Key_F12:
        btnSaveContinueClick();
        return true;
    case Qt::Key_Escape:
        btnExitClick();
        return true;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
        // Qt's F1 to F5 keys are consecutive, so they map to kinds 0 to 4.
        kindClick(key - Qt::Key_F1);
        return true;
    case Qt::Key_F9:
        btnAuditClick();
        return true;
    default:
        return false;
    }
}

QString FrontdeskQuickOrderOpener::openQuickOrder(AppContext &ctx, QWidget *parent, const QString &kindCode)
{
    bool may = false;
    // If checking the right fails or the right is missing, no window opens and the answer is "n".
    if (!runScreenAction(ctx.prompter, kFailure, [&] { may = HasRight(ctx.db(), ctx.session, kRightOrder); }))
        return QStringLiteral("n");
    if (!may) {
        ShowNoRight(ctx.prompter);
        return QStringLiteral("n");
    }
    TFrmMz_QuickBuyItem window(ctx, parent);
    window.QuickMode = kindCode;
    window.ShowModal();
    // The answer is "y" when any save succeeded, even if the window was then left with Esc.
    return window.QuickResult;
}

} // namespace lumba::frontdesk

#include "moc_UntMz_QuickBuyItem.cpp"
