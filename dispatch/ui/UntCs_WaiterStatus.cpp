/*
 * Builds the technician status board: a tree of rotation queues on the left, the plate board of
 * the chosen queue in the centre, and on the right the refresh and page buttons, a technician-code
 * lookup and a card-swipe box. Setup waits for the first show, when the business date is worked
 * out and FormShow reads the dispatch settings, applies leave rules, repairs the queue, fills the
 * tree and starts the refresh timer. WaiterTimerTimer reloads the current queue and paints its
 * first page whenever isRefreshOn is set. While a swipe runs, swipeCard turns isRefreshOn off. The
 * event filter turns a click on the code label into the keypad prompt and steers a card reader's
 * keystrokes into the card box.
 */
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/CardSwipePlates.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueLookup.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/TechnicianLeave.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

// The font is taken by value and returned changed, so the caller's font stays as it is; for
// example, a 9-point font with points 2 comes back as 11-point bold.
QFont enlarged(QFont f, int points, bool bold = true)
{
    f.setPointSize(f.pointSize() + points);
    f.setBold(bold);
    return f;
}

} // namespace

TFrmCs_WaiterStatus::TFrmCs_WaiterStatus(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmCs_WaiterStatus"));
    setWindowTitle(QStringLiteral("技师状态"));
    setWindowFlag(Qt::FramelessWindowHint);
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    // This is the default code prompt. The pad is a stack object, so delete-on-close is switched
    // off to keep it from deleting itself, and InputText is read after ShowModal returns.
    askCode = [this] {
        TFrmPub_NumberKeyboard pad(context(), this);
        pad.setAttribute(Qt::WA_DeleteOnClose, false);
        pad.ShowModal();
        return pad.InputText;
    };

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("技师排钟"));

    Tv = new QTreeWidget(page);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setRootIsDecorated(false);
    Tv->setFont(enlarged(font(), 2));
    Tv->setFixedWidth(130);

    GBox = new QGroupBox(page);
    GBox->setObjectName(QStringLiteral("GBox"));
    GBox->setFont(enlarged(font(), 2));
    btnDeskGroup = new PlateBoardView(GBox);
    btnDeskGroup->setFont(font());
    // From here on, loading, painting and paging the plates all go through this QueueBoard, which
    // wraps the board view; the window owns it through the unique_ptr.
    plates = std::make_unique<QueueBoard>(btnDeskGroup);
    auto *boxLay = new QVBoxLayout(GBox);
    boxLay->addWidget(btnDeskGroup);
    fcButtonGrp = new PlateLegendView(page); // beside the memo: the board keeps the height

    // Right: refresh and pages, the technician code and memo, the card box.
    btnAdd = new QPushButton(QStringLiteral("刷新"), page);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnArrUp = new QPushButton(QStringLiteral("▲ 上页"), page);
    btnArrUp->setObjectName(QStringLiteral("btnArrUp"));
    btnArrDown = new QPushButton(QStringLiteral("▼ 下页"), page);
    btnArrDown->setObjectName(QStringLiteral("btnArrDown"));
    btnWaiterGrade = new QPushButton(QStringLiteral("上钟监控"), page);
    btnWaiterGrade->setObjectName(QStringLiteral("btnWaiterGrade"));
    BtnExit = new QPushButton(QStringLiteral("退出"), page);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    // These buttons never take focus, so clicking one leaves the focus in whichever edit had it,
    // and the card reader's input still lands where it did.
    for (QPushButton *b : {btnAdd, btnArrUp, btnArrDown, btnWaiterGrade, BtnExit}) {
        b->setMinimumHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
    }
    WaiterLabel = new QLabel(QStringLiteral("技师工号"), page);
    WaiterLabel->setObjectName(QStringLiteral("WaiterLabel"));
    WaiterLabel->setFont(enlarged(font(), 2));
    WaiterLabel->setCursor(Qt::PointingHandCursor);
    WaiterLabel->setToolTip(QStringLiteral("点击输入工号"));
    // QLabel has no click signal, so the label's mouse release is caught in eventFilter below; the
    // two edits are also routed through the filter.
    WaiterLabel->installEventFilter(this);
    EdtWaiterCode = new QLineEdit(page);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setMinimumHeight(36);
    EdtWaiterCode->setFont(enlarged(font(), 2));
    EdtWaiterCode->installEventFilter(this);
    MemoStatus = new QPlainTextEdit(page);
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    MemoStatus->setReadOnly(true);
    MemoStatus->setFocusPolicy(Qt::NoFocus);
    MemoStatus->setFont(enlarged(font(), 1));
    LabelWaiterShuKa = new QLabel(QStringLiteral("技师刷卡挂落牌"), page);
    LabelWaiterShuKa->setObjectName(QStringLiteral("LabelWaiterShuKa"));
    LabelWaiterShuKa->setFont(enlarged(font(), 2));
    EdtShiftCardCode = new QLineEdit(page);
    EdtShiftCardCode->setObjectName(QStringLiteral("EdtShiftCardCode"));
    EdtShiftCardCode->setMinimumHeight(36);
    EdtShiftCardCode->setEchoMode(QLineEdit::Password); // a card code is not shown to the room
    EdtShiftCardCode->installEventFilter(this);
    ShuKaHintPanel = new QLabel(QStringLiteral("提示：在上钟、被锁定、被预约的技师刷卡不能落牌下班"), page);
    ShuKaHintPanel->setObjectName(QStringLiteral("ShuKaHintPanel"));
    ShuKaHintPanel->setWordWrap(true);
    ShuKaHintPanel->setStyleSheet(QStringLiteral("color: #b00000;"));
    EdtWaiterShiftMemo = new QPlainTextEdit(page);
    EdtWaiterShiftMemo->setObjectName(QStringLiteral("EdtWaiterShiftMemo"));
    EdtWaiterShiftMemo->setReadOnly(true);
    EdtWaiterShiftMemo->setFocusPolicy(Qt::NoFocus);
    EdtWaiterShiftMemo->setFont(enlarged(font(), 1));
    // The shift memo stays hidden until a swipe or a refresh finds text in it.
    EdtWaiterShiftMemo->hide();

    auto *side = new QVBoxLayout;
    auto *pages = new QHBoxLayout;
    pages->addWidget(btnArrUp);
    pages->addWidget(btnArrDown);
    side->addWidget(btnAdd);
    side->addLayout(pages);
    side->addWidget(WaiterLabel);
    side->addWidget(EdtWaiterCode);
    // Both memos get stretch 2, so they share whatever height the side column has left over.
    side->addWidget(MemoStatus, 2);
    side->addWidget(fcButtonGrp);
    side->addWidget(LabelWaiterShuKa);
    side->addWidget(EdtShiftCardCode);
    side->addWidget(ShuKaHintPanel);
    side->addWidget(EdtWaiterShiftMemo, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnWaiterGrade);
    bottom->addWidget(BtnExit);
    side->addLayout(bottom);
    auto *sideBox = new QWidget(page);
    sideBox->setLayout(side);
    // The side column has a fixed width, as does the tree, so the board's stretch of 1 gives it
    // all the remaining width.
    sideBox->setFixedWidth(230);

    auto *centre = new QVBoxLayout;
    centre->addWidget(GBox, 1);
    auto *row = new QHBoxLayout(page);
    row->addWidget(Tv);
    row->addLayout(centre, 1);
    row->addWidget(sideBox);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(tabs);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_WaiterStatus::btnAddClick);
    // A click on the board frame acts the same as the refresh button.
    connect(btnDeskGroup, &PlateBoardView::frameClicked, this, &TFrmCs_WaiterStatus::btnAddClick);
    connect(btnArrDown, &QPushButton::clicked, this, &TFrmCs_WaiterStatus::btnArrDownClick);
    connect(btnArrUp, &QPushButton::clicked, this, &TFrmCs_WaiterStatus::btnArrUpClick);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnWaiterGrade, &QPushButton::clicked, this, &TFrmCs_WaiterStatus::btnWaiterGradeClick);
    connect(EdtWaiterCode, &QLineEdit::returnPressed, this, &TFrmCs_WaiterStatus::ShowWaiterInfo);
    connect(EdtShiftCardCode, &QLineEdit::returnPressed, this, &TFrmCs_WaiterStatus::swipeCard);
    // Picking another queue in the tree reloads the board for that queue.
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this] { TvChange(); });

    WaiterTimer = new QTimer(this);
    WaiterTimer->setObjectName(QStringLiteral("WaiterTimer"));
    // The 60-second interval is a default only; FormShow replaces it with the configured rate.
    WaiterTimer->setInterval(60000);
    connect(WaiterTimer, &QTimer::timeout, this, &TFrmCs_WaiterStatus::WaiterTimerTimer);
    setWindowState(Qt::WindowMaximized);
    // The window is maximised; the resize gives it a size for when it is restored.
    resize(1280, 720);
}

TFrmCs_WaiterStatus::~TFrmCs_WaiterStatus() = default;

void TFrmCs_WaiterStatus::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    // The setup below runs on the first show only; later shows just go through the base class.
    if (m_shown)
        return;
    m_shown = true;
    if (options.beforeBusinessDate)
        options.beforeBusinessDate();
    // FormShow runs only when boardBusinessDate returns true, and beforeBusinessDate, when set,
    // runs before it.
    if (boardBusinessDate(*this))
        FormShow();
}

void TFrmCs_WaiterStatus::FormShow()
{
    DispatchSettings settings;
    runQuietly(QStringLiteral("dispatch settings"), [&] { settings = DispatchSettings::read(db()); });
    // This setting is read once and used twice: technicians come back from leave both before the
    // leave is applied and again after the card desk and timer are set up, just before the queue
    // repair.
    const bool returnFromLeave = settings.isAutoModJsByQjXj();
    if (returnFromLeave)
        runQuietly(QStringLiteral("return from leave"), [&] { ReturnWaitersFromLeave(db(), context().clock); });
    runQuietly(QStringLiteral("apply leave"), [&] { ApplyWaiterLeave(db(), context().clock); });

    // The card mode is fixed for as long as the window is open. "n" hides the card widgets, "y"
    // and "t" make cardsTyped true, and "c" and "d" count in WaiterTimerTimer's focus rule.
    m_cardMode = settings.text("isWaiterSkGlp");
    if (m_cardMode == QLatin1String("n")) {
        ShuKaHintPanel->hide();
        LabelWaiterShuKa->hide();
        EdtShiftCardCode->hide();
    }
    // The swipe desk exists only from here on, so swipeCard does nothing before FormShow has run.
    m_swipes = std::make_unique<CardSwipeDesk>(db(), context().clock, context().curPosName);
    m_swipes->businessDate = BuziDate;
    if (context().session.isLoggedIn())
        m_swipes->operatorName = context().session.employeName();

    // The rate comes from the local config when Mz_Dm is present, otherwise 60 is used; the timer
    // is started only if the resulting interval is above zero.
    const int interval = statusRefreshIntervalMs(
        context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("WaiterStatusShuaXinRate")).toInt() : 60);
    WaiterTimer->setInterval(interval);

    if (returnFromLeave)
        runQuietly(QStringLiteral("return from leave"), [&] { ReturnWaitersFromLeave(db(), context().clock); });
    runQuietly(QStringLiteral("queue repair"), [&] { RotationQueue(db(), context().clock).RepairWaiterQueueStatus(BuziDate); });

    runQuietly(QStringLiteral("queue tree"), [&] {
        // Signals are blocked so that filling the tree and selecting its first item does not fire
        // TvChange; the group ID and title are set by hand instead, and the first refresh at 322
        // loads that queue.
        const QSignalBlocker block(Tv);
        for (const NamedKey &q : rotationQueues(db())) {
            auto *item = new QTreeWidgetItem(Tv, QStringList{q.name});
            // The queue ID is kept in UserRole on each item, and TvChange reads it back from
            // there.
            item->setData(0, Qt::UserRole, q.id);
        }
        if (Tv->topLevelItemCount() > 0) {
            Tv->setCurrentItem(Tv->topLevelItem(0));
            WaiterGroupID = Tv->topLevelItem(0)->data(0, Qt::UserRole).toString();
            GBox->setTitle(Tv->topLevelItem(0)->text(0));
        }
    });

    // isRefreshOn starts false, and WaiterTimerTimer returns at once while it is false, so it must
    // be set before the first refresh.
    isRefreshOn = true;
    EdtWaiterShiftMemo->hide();
    WaiterTimerTimer();
    if (interval > 0)
        WaiterTimer->start();
}

void TFrmCs_WaiterStatus::LoadQueuePlates()
{
    plates->load(context(), WaiterGroupID);
}

void TFrmCs_WaiterStatus::PaintBoardPage(int page)
{
    plates->paint(page);
}

void TFrmCs_WaiterStatus::WaiterTimerTimer()
{
    // swipeCard clears this flag while a swipe runs, so a tick delivered meanwhile does not reload
    // the board.
    if (!isRefreshOn)
        return;
    runQuietly(QStringLiteral("status refresh"), [&] {
        LoadQueuePlates();
        // Each refresh paints page 1, so a page the user moved to is reset on the next tick.
        PaintBoardPage(1);
    });
    EdtWaiterShiftMemo->setVisible(!EdtWaiterShiftMemo->toPlainText().isEmpty());
    const bool deskRule = m_cardMode == QLatin1String("c") || m_cardMode == QLatin1String("d");
    // Focus moves under "y" and "t" always, and under "c" or "d" only when focusUnderCardRulesOnly
    // is false; for example, with mode "c" and the option false, the focus goes to the card box if
    // it is visible, otherwise to the code box.
    if (cardsTyped() || (deskRule && !options.focusUnderCardRulesOnly)) {
        if (EdtShiftCardCode->isVisible())
            EdtShiftCardCode->setFocus();
        else
            EdtWaiterCode->setFocus();
    }
}

void TFrmCs_WaiterStatus::TvChange()
{
    QTreeWidgetItem *item = Tv->currentItem();
    // This covers the case where the tree has no current item, such as when the selection is
    // cleared; the board is then left as it was.
    if (!item)
        return;
    WaiterGroupID = item->data(0, Qt::UserRole).toString();
    GBox->setTitle(item->text(0));
    runQuietly(QStringLiteral("queue choice"), [&] {
        LoadQueuePlates();
        PaintBoardPage(1);
    });
}

void TFrmCs_WaiterStatus::btnAddClick()
{
    // A manual refresh turns refreshing back on in any case, then clears and hides the last swipe
    // message.
    isRefreshOn = true;
    WaiterTimerTimer();
    EdtWaiterShiftMemo->clear();
    EdtWaiterShiftMemo->hide();
}

void TFrmCs_WaiterStatus::btnArrDownClick()
{
    plates->pageDown();
}

void TFrmCs_WaiterStatus::btnArrUpClick()
{
    plates->pageUp();
}

void TFrmCs_WaiterStatus::WaiterLabelClick()
{
    const QString code = askCode();
    if (code == QLatin1String("n"))
        return;
    // The chosen code is looked up just as if it had been typed into the edit and Enter pressed.
    EdtWaiterCode->setText(code);
    ShowWaiterInfo();
}

void TFrmCs_WaiterStatus::btnWaiterGradeClick()
{
    if (!options.monitorButton)
        return;
    // A QPointer is used because prepareMonitor may delete the monitor. The check below then skips
    // ShowModal, and deleting a null pointer does nothing.
    QPointer<TFrmMz_WaiterTouZhongPaoZhong> monitor = new TFrmMz_WaiterTouZhongPaoZhong(context(), this);
    monitor->CodeMode = QStringLiteral("WaiterCode");
    monitor->PresetCode.clear();
    if (options.prepareMonitor)
        options.prepareMonitor(monitor);
    if (monitor)
        monitor->ShowModal();
    delete monitor.data();
}

void TFrmCs_WaiterStatus::ShowWaiterInfo()
{
    // The memo is cleared first so that a failed lookup leaves it empty; the code box is then
    // emptied and refocused for the next code either way.
    MemoStatus->clear();
    const auto info = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return showWaiterInfo(db(), context().clock, EdtWaiterCode->text(), BuziDate);
    });
    if (info)
        MemoStatus->setPlainText(info->memoText());
    EdtWaiterCode->clear();
    EdtWaiterCode->setFocus();
}

void TFrmCs_WaiterStatus::swipeCard()
{
    // A swipe is ignored unless the card mode is "y" or "t", the desk has been created and the box
    // holds text.
    if (!cardsTyped() || !m_swipes)
        return;
    if (EdtShiftCardCode->text().isEmpty())
        return;
    isRefreshOn = false;
    EdtWaiterShiftMemo->clear();
    EdtWaiterShiftMemo->hide();
    const CardSwipeDesk::Result r = m_swipes->swipe(EdtShiftCardCode->text());
    // The memo text comes from memoText(), but visibility is decided by r.memo; afterwards
    // refreshing resumes and the board is reloaded at once to show the plate change.
    EdtWaiterShiftMemo->setPlainText(r.memoText());
    EdtWaiterShiftMemo->setVisible(!r.memo.isEmpty());
    if (!r.failed)
        EdtShiftCardCode->clear(); // after a failure the box keeps the card's text
    EdtShiftCardCode->setFocus();
    isRefreshOn = true;
    WaiterTimerTimer();
}

bool TFrmCs_WaiterStatus::cardsTyped() const
{
    return m_cardMode == QLatin1String("y") || m_cardMode == QLatin1String("t");
}

bool TFrmCs_WaiterStatus::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed here, so the label does nothing else with it.
    if (watched == WaiterLabel && event->type() == QEvent::MouseButtonRelease) {
        WaiterLabelClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()
        && (watched == this || isAncestorOf(static_cast<QWidget *>(watched)))) {
        // A card reader types the code and Enter wherever the focus is: the
        // first character goes into the card box, which takes the rest.
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // For example, under mode "y" with the focus on the tree, a reader typing "1" leaves "1"
        // in the card box with the cursor after it, and the following keys and Enter reach the
        // box, which triggers swipeCard. Keys aimed at either edit, multi-character text and
        // non-printing keys such as Enter pass through unchanged.
        if (cardsTyped() && !EdtShiftCardCode->isHidden() && watched != EdtShiftCardCode && watched != EdtWaiterCode
            && text.size() == 1 && text.at(0).isPrint()) {
            EdtShiftCardCode->setText(text);
            EdtShiftCardCode->setFocus();
            EdtShiftCardCode->setCursorPosition(1);
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntCs_WaiterStatus.cpp"
