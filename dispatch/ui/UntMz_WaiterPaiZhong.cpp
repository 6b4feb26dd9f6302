/*
 * A rotation board that picks a technician queue and paints its plates page by page through
 * QueueBoard on a PlateBoardView. A toolbar of letter-keyed actions opens one modal dialog per
 * action. State shared by the methods: WaiterGroupID is the queue shown, BuziDate is the business
 * day, and isRefreshOn gates reloading. On the first show, FormShow repairs queue statuses for
 * BuziDate, opens the queue list and loads the first queue. A one-minute timer then reloads the
 * board, but skips while isRefreshOn is false, which is the case while the queue field has focus.
 * Every tool goes through runDialog, which reloads at once when the dialog reports a change or
 * when asked.
 */
#include "dispatch/ui/UntMz_WaiterPaiZhong.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/PlateUpkeep.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/ui/UntMz_ChangeBanCiShift.h"
#include "dispatch/ui/UntMz_ChangeWaiterBanCiShift.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterFanQuanPai.h"
#include "dispatch/ui/UntMz_WaiterQuanPai.h"
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

TFrmMz_WaiterPaiZhong::TFrmMz_WaiterPaiZhong(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterPaiZhong"));
    setWindowTitle(QStringLiteral("技师排钟"));
    setEnterMovesFocus(false);
    // runModal is a replaceable hook. By default it runs exec() on a dialog and returns 0 for any
    // other widget; runDialog ignores the result.
    runModal = [](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        return dlg ? dlg->exec() : 0;
    };

    // The queue field and the legend switch.
    auto *top = new QHBoxLayout;
    auto *queueLabel = new QLabel(QStringLiteral("技师队列"), this);
    QFont big = font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    queueLabel->setFont(big);
    EdtWaiterGroupName = new TCodeEdMlt(this);
    EdtWaiterGroupName->setObjectName(QStringLiteral("EdtWaiterGroupName"));
    EdtWaiterGroupName->setFont(big);
    EdtWaiterGroupName->setMinimumSize(200, 36);
    // The filter pauses the timed refresh while this field is being edited.
    EdtWaiterGroupName->installEventFilter(this);
    btnLegend = new QPushButton(QStringLiteral(" ..."), this);
    btnLegend->setObjectName(QStringLiteral("btnLegend"));
    btnLegend->setToolTip(QStringLiteral("颜色说明"));
    // Side buttons take no focus, so the focus stays on the board and letter keys reach
    // keyPressEvent.
    btnLegend->setFocusPolicy(Qt::NoFocus);
    btnLegend->setMinimumSize(44, 36);
    top->addWidget(queueLabel);
    top->addWidget(EdtWaiterGroupName);
    top->addWidget(btnLegend);
    top->addStretch(1);

    btnDeskGroup = new PlateBoardView(this);
    btnDeskGroup->setFocusPolicy(Qt::StrongFocus);
    // QueueBoard draws onto btnDeskGroup and is owned here, so it is destroyed with the form.
    plates = std::make_unique<QueueBoard>(btnDeskGroup);

    // Right: legend, arrows and the tool bar in two columns.
    auto *side = new QVBoxLayout;
    fcButtonGrp = new PlateLegendView(this);
    // The legend starts hidden; btnLegend toggles it.
    fcButtonGrp->hide();
    side->addWidget(fcButtonGrp);
    auto *arrows = new QHBoxLayout;
    btnArrUp = new QPushButton(QStringLiteral("▲ 上页"), this);
    btnArrUp->setObjectName(QStringLiteral("btnArrUp"));
    btnArrDown = new QPushButton(QStringLiteral("▼ 下页"), this);
    btnArrDown->setObjectName(QStringLiteral("btnArrDown"));
    for (QPushButton *b : {btnArrUp, btnArrDown}) {
        b->setMinimumHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(b);
    }
    side->addLayout(arrows);

    btnGroupToolButton = new QWidget(this);
    btnGroupToolButton->setObjectName(QStringLiteral("btnGroupToolButton"));
    auto *tools = new QGridLayout(btnGroupToolButton);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    // Each entry pairs a shortcut letter with the button's caption, object name and handler; the
    // "&" in each caption also marks a mnemonic.
    struct Tool
    {
        QChar letter;
        const char *caption;
        const char *name;
        void (TFrmMz_WaiterPaiZhong::*handler)();
    };
    const Tool toolList[] = {
        {u'W', "&W 奖头牌", "btnMoveFirst", &TFrmMz_WaiterPaiZhong::btnMoveFirstClick},
        {u'T', "&T 置尾牌", "btnMoveLast", &TFrmMz_WaiterPaiZhong::btnMoveLastClick},
        {u'A', "&A 跳牌", "btnTiaoPaiOp", &TFrmMz_WaiterPaiZhong::btnTiaoPaiOpClick},
        {u'K', "&K 牌位对调", "btnPaiWeiDuiDiao", &TFrmMz_WaiterPaiZhong::btnPaiWeiDuiDiaoClick},
        {u'V', "&V 停牌", "btnTingPai", &TFrmMz_WaiterPaiZhong::btnTingPaiClick},
        {u'L', "&L 停牌取消", "btnExitTingPai", &TFrmMz_WaiterPaiZhong::btnExitTingPaiClick},
        {u'X', "&X 圈牌", "btnQuanPai", &TFrmMz_WaiterPaiZhong::btnQuanPaiClick},
        {u'Y', "&Y 圈牌取消", "btnExitQuanPai", &TFrmMz_WaiterPaiZhong::btnExitQuanPaiClick},
        {u'B', "&B 挂牌", "btnGuaPai", &TFrmMz_WaiterPaiZhong::btnGuaPaiClick},
        {u'G', "&G 落牌", "btnLuoPai", &TFrmMz_WaiterPaiZhong::btnLuoPaiClick},
        {u'E', "&E 全体调班", "btnGroup", &TFrmMz_WaiterPaiZhong::btnGroupClick},
        {u'N', "&N 技师转班", "btnZhuanBan", &TFrmMz_WaiterPaiZhong::btnZhuanBanClick},
        {u'C', "&C 加班挂牌", "btnAddWork", &TFrmMz_WaiterPaiZhong::btnAddWorkClick},
        {u'H', "&H 加班落牌", "btnExitAddWord", &TFrmMz_WaiterPaiZhong::btnExitAddWordClick},
        {u'J', "&J 休假报走", "btnLeave", &TFrmMz_WaiterPaiZhong::btnLeaveClick},
        {u'D', "&D 休假报到", "btnComeback", &TFrmMz_WaiterPaiZhong::btnComebackClick},
        {u'Q', "&Q 异常处理", "btnException", &TFrmMz_WaiterPaiZhong::btnExceptionClick},
        {u'Z', "&Z 白板技师", "btnDaiMeiWaiter", &TFrmMz_WaiterPaiZhong::btnDaiMeiWaiterClick},
        {u'P', "&P 刷新状态", "btnShuaXin", &TFrmMz_WaiterPaiZhong::btnShuaXinClick},
    };
    int i = 0;
    for (const Tool &t : toolList) {
        auto *b = new QPushButton(QString::fromUtf8(t.caption), btnGroupToolButton);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setMinimumSize(118, 40);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
        // Tools fill two columns in table order. Row is i / 2 and column is i % 2, so with 19
        // tools the 19th, index 18, sits alone at row 9, column 0.
        tools->addWidget(b, i / 2, i % 2);
        connect(b, &QPushButton::clicked, this, t.handler);
        // keyPressEvent finds buttons by letter through this map.
        m_tools.insert(t.letter, b);
        ++i;
    }
    side->addWidget(btnGroupToolButton);
    side->addStretch(1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(btnDeskGroup, 1);
    middle->addLayout(side);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(middle, 1);

    // The same list backs the queue field's code lookup and FormShow's choice of a first queue.
    qryWaiterGroup = dispatch::queueLookupList(ctx.db(), QStringLiteral("技师队列"), this);
    EdtWaiterGroupName->setCodeQuery(qryWaiterGroup);
    EdtWaiterGroupName->setReturnFieldName(QStringLiteral("WaiterGroupName"));
    // Choosing a code in the field switches the board to that queue.
    EdtWaiterGroupName->OnCodeChange = [this](TCodeEdMlt *) { chooseCurrentQueue(); };

    connect(btnLegend, &QPushButton::clicked, this, [this] { fcButtonGrp->setVisible(!fcButtonGrp->isVisible()); });
    connect(btnArrDown, &QPushButton::clicked, this, &TFrmMz_WaiterPaiZhong::btnArrDownClick);
    connect(btnArrUp, &QPushButton::clicked, this, &TFrmMz_WaiterPaiZhong::btnArrUpClick);

    WaiterStatusContrlTimer = new QTimer(this);
    WaiterStatusContrlTimer->setObjectName(QStringLiteral("WaiterStatusContrlTimer"));
    // 60000 ms is one minute between timed reloads.
    WaiterStatusContrlTimer->setInterval(60000);
    connect(WaiterStatusContrlTimer, &QTimer::timeout, this, &TFrmMz_WaiterPaiZhong::WaiterStatusContrlTimerTimer);
    // The timer runs from construction, but WaiterStatusContrlTimerTimer does nothing until
    // isRefreshOn is true, which FormShow sets.
    WaiterStatusContrlTimer->start();
    resize(1280, 720);
}

TFrmMz_WaiterPaiZhong::~TFrmMz_WaiterPaiZhong() = default;

void TFrmMz_WaiterPaiZhong::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    // FormShow runs once, on the first show, and only if the business date is known.
    if (m_shown)
        return;
    m_shown = true;
    if (boardBusinessDate(*this))
        FormShow();
}

void TFrmMz_WaiterPaiZhong::FormShow()
{
    // Leave is applied before the repair and the load, so the first board drawn reflects it.
    applyLeaveOnOpening(context());
    runQuietly(QStringLiteral("queue repair"), [&] { RotationQueue(db(), context().clock).RepairWaiterQueueStatus(BuziDate); });
    runQuietly(QStringLiteral("queue list"), [&] {
        qryWaiterGroup->open();
        // With no queues, WaiterGroupID and the field stay unchanged and no board is painted.
        if (!qryWaiterGroup->isEmpty()) {
            qryWaiterGroup->setCurrentRow(0);
            WaiterGroupID = qryWaiterGroup->current().id;
            EdtWaiterGroupName->setCodeText(qryWaiterGroup->current().name);
            // "n" loads every plate of the queue, not only the blank-board ones.
            LoadQueuePlates(QStringLiteral("n"));
            PaintBoardPage(1);
        }
    });
    btnDeskGroup->setFocus();
    // Refresh is enabled only after the first load, so the timer cannot reload before a queue is
    // chosen.
    isRefreshOn = true;
}

void TFrmMz_WaiterPaiZhong::LoadQueuePlates(const QString &blankOnly)
{
    // Only the exact string "y" means blank-only; "n" or any other value loads the full queue.
    plates->load(context(), WaiterGroupID, blankOnly == QLatin1String("y"), BuziDate);
}

void TFrmMz_WaiterPaiZhong::PaintBoardPage(int page)
{
    plates->paint(page);
}

void TFrmMz_WaiterPaiZhong::WaiterStatusContrlTimerTimer()
{
    // Paused while the queue field has focus, and before FormShow has run.
    if (!isRefreshOn)
        return;
    runQuietly(QStringLiteral("board refresh"), [&] {
        // The timed reload always uses "n", so the blank-technician view from btnDaiMeiWaiterClick
        // gives way to the full queue on the next tick or change.
        LoadQueuePlates(QStringLiteral("n"));
        // This repaints the board rather than painting page 1 as a queue change does.
        plates->repaint();
    });
}

void TFrmMz_WaiterPaiZhong::chooseCurrentQueue()
{
    // Nothing happens when the list is closed, empty or has no current row; the board keeps the
    // previous queue.
    if (!qryWaiterGroup->isOpen() || qryWaiterGroup->isEmpty() || qryWaiterGroup->currentRow() < 0)
        return;
    WaiterGroupID = qryWaiterGroup->current().id;
    EdtWaiterGroupName->setCodeText(qryWaiterGroup->current().name);
    runQuietly(QStringLiteral("queue choice"), [&] {
        LoadQueuePlates(QStringLiteral("n"));
        PaintBoardPage(1);
    });
}

template <typename Dialog>
void TFrmMz_WaiterPaiZhong::runDialog(const std::function<void(Dialog &)> &prepare, bool refreshAlways)
{
    // A new dialog is made on every click, with this form as parent.
    auto *dlg = new Dialog(context(), this);
    // Delete-on-close is turned off so the dialog survives closing and isChanged can be read after
    // exec; it is deleted explicitly below.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    // prepare runs before the modal run, so fields such as WaiterGroupID are set before the
    // dialog's showEvent reads them.
    if (prepare)
        prepare(*dlg);
    runModal(dlg);
    // Only the exact string "y" counts as a change.
    const bool changed = dlg->isChanged == QLatin1String("y");
    delete dlg;
    // The refresh goes through the timer handler, so it is still skipped while isRefreshOn is
    // false.
    if (changed || refreshAlways)
        WaiterStatusContrlTimerTimer();
}

void TFrmMz_WaiterPaiZhong::btnMoveFirstClick()
{
    runDialog<TFrmMz_HandPaiZhong>([this](TFrmMz_HandPaiZhong &d) {
        d.WaiterGroupID = WaiterGroupID;
        // The same dialog serves both ends; OpType "Head" here and "End" in btnMoveLastClick pick
        // which one.
        d.OpType = QStringLiteral("Head");
    });
}

void TFrmMz_WaiterPaiZhong::btnMoveLastClick()
{
    runDialog<TFrmMz_HandPaiZhong>([this](TFrmMz_HandPaiZhong &d) {
        d.WaiterGroupID = WaiterGroupID;
        d.OpType = QStringLiteral("End");
    });
}

void TFrmMz_WaiterPaiZhong::btnTiaoPaiOpClick()
{
    runDialog<TFrmMz_WaiterTiaoPai>([this](TFrmMz_WaiterTiaoPai &d) { d.WaiterGroupID = WaiterGroupID; });
}

void TFrmMz_WaiterPaiZhong::btnPaiWeiDuiDiaoClick()
{
    runDialog<TFrmMz_WaiterDiaoPai>([this](TFrmMz_WaiterDiaoPai &d) { d.WaiterGroupID = WaiterGroupID; });
}

void TFrmMz_WaiterPaiZhong::btnTingPaiClick()
{
    // The stop-plate dialogs get no WaiterGroupID, only the mode: "StopHand" or "CancelHand".
    runDialog<TFrmMz_HandStopPai>([](TFrmMz_HandStopPai &d) { d.OpType = QStringLiteral("StopHand"); });
}

void TFrmMz_WaiterPaiZhong::btnExitTingPaiClick()
{
    runDialog<TFrmMz_HandStopPai>([](TFrmMz_HandStopPai &d) { d.OpType = QStringLiteral("CancelHand"); });
}

void TFrmMz_WaiterPaiZhong::btnQuanPaiClick()
{
    runDialog<TFrmMz_WaiterQuanPai>({});
}

void TFrmMz_WaiterPaiZhong::btnExitQuanPaiClick()
{
    runDialog<TFrmMz_WaiterFanQuanPai>({});
}

void TFrmMz_WaiterPaiZhong::btnGuaPaiClick()
{
    // Hanging and dropping plates reload the board even when the dialog reports no change.
    runDialog<TFrmMz_BanCiGuaPai>({}, true);
}

void TFrmMz_WaiterPaiZhong::btnLuoPaiClick()
{
    runDialog<TFrmMz_BanCiLuoPai>({}, true);
}

void TFrmMz_WaiterPaiZhong::btnGroupClick()
{
    runDialog<TFrmMz_ChangeBanCiShift>({});
}

void TFrmMz_WaiterPaiZhong::btnZhuanBanClick()
{
    runDialog<TFrmMz_ChangeWaiterBanCiShift>({});
}

void TFrmMz_WaiterPaiZhong::OpenHolidayDialog(const QString &mode)
{
    // The leave and overtime dialogs are both gated on right 10; without it, a warning shows and
    // no dialog opens.
    if (!HasRight(10)) {
        prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
        return;
    }
    runDialog<TFrmHR_WaiterBzBdDetail>([mode](TFrmHR_WaiterBzBdDetail &d) { d.OpType = mode; });
}

void TFrmMz_WaiterPaiZhong::OpenOverTimeDialog(const QString &mode)
{
    if (!HasRight(10)) {
        prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
        return;
    }
    runDialog<TFrmHR_WaiterOverTimeDetail>([mode](TFrmHR_WaiterOverTimeDetail &d) { d.OpType = mode; });
}

void TFrmMz_WaiterPaiZhong::btnAddWorkClick()
{
    // "JBBD" and "JBBZ" pass straight to the overtime dialog's OpType.
    OpenOverTimeDialog(QStringLiteral("JBBD"));
}

void TFrmMz_WaiterPaiZhong::btnExitAddWordClick()
{
    OpenOverTimeDialog(QStringLiteral("JBBZ"));
}

void TFrmMz_WaiterPaiZhong::btnLeaveClick()
{
    OpenHolidayDialog(QStringLiteral("BaoZhou"));
}

void TFrmMz_WaiterPaiZhong::btnComebackClick()
{
    OpenHolidayDialog(QStringLiteral("BaoDao"));
}

void TFrmMz_WaiterPaiZhong::btnExceptionClick()
{
    // The forced status puts plates and lines right by hand: the same right
    // as the clock-room console's 异常处理.
    if (!HasRight(703)) {
        prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
        return;
    }
    runDialog<TFrmMz_WaiterRoomException>({});
}

void TFrmMz_WaiterPaiZhong::btnDaiMeiWaiterClick()
{
    // Last-serve dates are stamped for BuziDate before the blank-only load, so that load reads the
    // new stamps.
    runQuietly(QStringLiteral("blank-board stamps"), [&] { RotationQueue(db(), context().clock).UpdateWaiterLastServeDate(BuziDate); });
    // Unlike the timed reload, a failure here is shown to the user under "操作失败!".
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        LoadQueuePlates(QStringLiteral("y"));
        PaintBoardPage(1);
    });
}

void TFrmMz_WaiterPaiZhong::btnShuaXinClick()
{
    // The refresh button clears a pause and reloads at once, even while the queue field had paused
    // refreshing.
    isRefreshOn = true;
    WaiterStatusContrlTimerTimer();
}

void TFrmMz_WaiterPaiZhong::btnArrDownClick()
{
    // Paging moves through the board's pages without reloading data.
    plates->pageDown();
}

void TFrmMz_WaiterPaiZhong::btnArrUpClick()
{
    plates->pageUp();
}

void TFrmMz_WaiterPaiZhong::keyPressEvent(QKeyEvent *event)
{
    // Letter keys reach the window only when no text field has the focus
    // (a field takes them as typing), so typing a queue name never runs a
    // tool.
    const QString text = event->text();
    // Only one plain ASCII letter acts as a shortcut; other letters and multi-character text go to
    // the base handler.
    if (text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128) {
        if (QPushButton *b = toolButton(text.at(0))) {
            b->click();
            return;
        }
        // Letters with no tool are consumed here and never reach the base handler.
        return; // F, M, R and the other letters do nothing
    }
    TFrmPub_UntLogoForm::keyPressEvent(event);
}

bool TFrmMz_WaiterPaiZhong::eventFilter(QObject *watched, QEvent *event)
{
    // Focus in pauses the timed refresh so a reload does not disturb a queue name being typed;
    // focus out resumes it.
    if (watched == EdtWaiterGroupName) {
        if (event->type() == QEvent::FocusIn)
            isRefreshOn = false;
        else if (event->type() == QEvent::FocusOut)
            isRefreshOn = true;
    }
    // The base result is returned, so the field still receives its focus events.
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntMz_WaiterPaiZhong.cpp"
