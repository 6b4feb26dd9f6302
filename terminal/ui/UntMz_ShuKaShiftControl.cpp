/*
 * Shows the open timed services and lets technicians start or end them by swiping a shift card.
 * OpenServiceModel turns OpenServiceRow values into fourteen columns, adding row numbers, a bold
 * code and minute columns, and a light green background for rows not started. firstShow runs
 * FormShow only when the board gives a business date. FormShow ends overdue services, sets the
 * timer from the local config and loads the list. Each swipe goes through a fresh
 * ServiceCardSwipe, and isRefreshOn keeps the timer from reloading during it.
 */
#include "terminal/ui/UntMz_ShuKaShiftControl.h"
#include "core/DataHelpers.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ui/PlateBoardView.h"
#include "terminal/ui/KioskCardWindow.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba {

using namespace terminal;

namespace terminal {

namespace {

// An absent value shows as an empty cell rather than 0.
QString minutesText(const std::optional<int> &m)
{
    return m ? QString::number(*m) : QString();
}

// The order here must match ShiftControlColumn, because data picks the row-number and bold columns
// by that enum's position.
QList<RowTableModel<OpenServiceRow>::Column> openServiceColumns()
{
    using R = OpenServiceRow;
    return {
        {QStringLiteral("序号"), [](const R &) -> Cell { return QString(); }},
        {QStringLiteral("工号"), [](const R &r) -> Cell { return r.WaiterCode; }},
        {QStringLiteral("位置"), [](const R &r) -> Cell { return r.RoomDetailName; }},
        {QStringLiteral("派工时间"), [](const R &r) -> Cell { return r.WaiterPzTime; }},
        {QStringLiteral("起钟"), [](const R &r) -> Cell { return shownClockTime(r.SvrStartTime, r.WaiterQiZhongFlag); }},
        {QStringLiteral("落钟"), [](const R &r) -> Cell { return shownClockTime(r.SvrEndTime, r.WaiterQiZhongFlag); }},
        {QStringLiteral("余 时"), [](const R &r) -> Cell { return minutesText(r.OverTimeMuch); }},
        {QStringLiteral("类型"), [](const R &r) -> Cell { return r.NowShift; }},
        {QStringLiteral("技师延时"), [](const R &r) -> Cell { return minutesText(r.WaiterOverTimeMuch); }},
        {QStringLiteral("服务项目"), [](const R &r) -> Cell { return r.DishName; }},
        {QStringLiteral("卡单号"), [](const R &r) -> Cell { return r.DishCardSn; }},
        {QStringLiteral("钟房员"), [](const R &r) -> Cell { return r.AdminName; }},
        {QStringLiteral("点单员"), [](const R &r) -> Cell { return r.Operator; }},
        {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }},
    };
}

} // namespace

OpenServiceModel::OpenServiceModel(QObject *parent)
    : RowTableModel<OpenServiceRow>(openServiceColumns(), [](const OpenServiceRow &r) { return r.BuyItemLsh; }, parent)
{
}

QVariant OpenServiceModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has no data in any role.
    if (!index.isValid())
        return {};
    const auto column = ShiftControlColumn(index.column());
    // Row numbers count from 1 with a leading space: row index 2 shows ' 3'.
    if (role == Qt::DisplayRole && column == ShiftControlColumn::RowNo)
        return QStringLiteral(" ") + QString::number(index.row() + 1);
    if (role == Qt::FontRole
        && (column == ShiftControlColumn::WaiterCode || column == ShiftControlColumn::OverTimeMuch
            || column == ShiftControlColumn::WaiterOverTimeMuch)) {
        // A default-constructed font is the application's face; only bold is set on it.
        QFont f;
        f.setBold(true);
        return f;
    }
    // The background is decided per row, so every cell of a row not yet started is green. Started
    // rows fall through to the base model.
    if (role == Qt::BackgroundRole && !row(index.row()).started())
        return QColor(0xd7, 0xf0, 0xd0); // light green: not started yet
    return RowTableModel<OpenServiceRow>::data(index, role);
}

} // namespace terminal

TFrmMz_ShuKaShiftControl::TFrmMz_ShuKaShiftControl(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_ShuKaShiftControl"));
    setWindowTitle(QStringLiteral("上下钟刷卡"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("刷新"));
    btnDel->hide();
    BtnSave->hide();
    pgc->tabBar()->hide(); // one page: the grid gets the height
    btnWaiterStatus = insertBarButton(Panel1, nullptr, QStringLiteral("btnWaiterStatus"), QStringLiteral(" 技师状态"));
    btnWaiterStatus->setFocusPolicy(Qt::NoFocus);
    btnAdd->setFocusPolicy(Qt::NoFocus);
    BtnExit->setFocusPolicy(Qt::NoFocus);
    LabelShiftCard = addCardEditToBar(Panel1, QStringLiteral("LabelShiftCard"), QStringLiteral("刷卡上下钟"), EdtShiftCardCode);

    GroupBoxGrid = new QGroupBox(QStringLiteral("上下钟刷卡明细"), TabSheet1);
    GroupBoxGrid->setObjectName(QStringLiteral("GroupBoxGrid"));
    WaiterDBGrid = makeRowGrid(GroupBoxGrid, QStringLiteral("WaiterDBGrid"), 34, false);
    m_model = new OpenServiceModel(this);
    WaiterDBGrid->setModel(m_model);
    // Columns size to their contents, and the last one, the memo, takes the rest of the width.
    WaiterDBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    WaiterDBGrid->horizontalHeader()->setStretchLastSection(true);
    auto *gl = new QVBoxLayout(GroupBoxGrid);
    gl->addWidget(WaiterDBGrid);
    auto *pl = new QVBoxLayout(TabSheet1);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(GroupBoxGrid);
    EdtWaiterShiftMemo = new CardMemo(WaiterDBGrid, GroupBoxGrid);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmMz_ShuKaShiftControl::btnAddClick);
    connect(btnWaiterStatus, &QPushButton::clicked, this, &TFrmMz_ShuKaShiftControl::btnWaiterStatusClick);
    connect(EdtShiftCardCode, &QLineEdit::returnPressed, this, &TFrmMz_ShuKaShiftControl::EdtShiftCardCodeKeyDown);

    WaiterTimer = new QTimer(this);
    WaiterTimer->setObjectName(QStringLiteral("WaiterTimer"));
    connect(WaiterTimer, &QTimer::timeout, this, &TFrmMz_ShuKaShiftControl::WaiterTimerTimer);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
}

TFrmMz_ShuKaShiftControl::~TFrmMz_ShuKaShiftControl() = default;

void TFrmMz_ShuKaShiftControl::firstShow()
{
    if (dispatch::boardBusinessDate(*this))
        FormShow();
}

void TFrmMz_ShuKaShiftControl::FormShow()
{
    runQuietly(QStringLiteral("services past their end"),
               [&] { dispatch::RotationQueue(db(), context().clock).AutoEndExpiredServices(); });
    // The refresh rate in seconds comes from the local config. Without a data module it is -1 and
    // falls back below.
    const int rate = context().Mz_Dm
                         ? context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("WaiterStatusShuaXinRate")).toInt()
                         : -1;
    // A rate of 30 gives 30000 ms and a rate of 0 gives an interval of 0, so the timer is never
    // started. A negative rate gives 60000.
    WaiterTimer->setInterval(rate >= 0 ? rate * 1000 : 60000);
    EdtShiftCardCode->setFocus();
    // Refresh is switched on before the first load; FormShow runs only from firstShow.
    isRefreshOn = true;
    RefreshOpenServices();
    // The timer starts only after the first load, and never when the interval is 0.
    if (WaiterTimer->interval() > 0)
        WaiterTimer->start();
}

void TFrmMz_ShuKaShiftControl::RefreshOpenServices()
{
    runQuietly(QStringLiteral("open services"),
               [&] { m_model->setRows(loadOpenServices(db(), context().clock.now())); });
    // Every reload hides the memo, so a swipe shows its memo only after its own reload.
    EdtWaiterShiftMemo->hide();
}

void TFrmMz_ShuKaShiftControl::WaiterTimerTimer()
{
    // During a swipe a timer tick is skipped, not deferred to later.
    if (!isRefreshOn)
        return;
    RefreshOpenServices();
    EdtShiftCardCode->clear();
    EdtShiftCardCode->setFocus();
}

void TFrmMz_ShuKaShiftControl::btnAddClick()
{
    // The refresh button takes the timer's path, so it does nothing while a swipe is being
    // handled.
    WaiterTimerTimer();
}

void TFrmMz_ShuKaShiftControl::btnWaiterStatusClick()
{
    // The status window comes from the window registry. A missing factory, or a window that is not
    // a QDialog, is reported as not available.
    const auto factory = context().windows().find(QStringLiteral("TFrmCs_WaiterStatus"));
    QPointer<QDialog> board = qobject_cast<QDialog *>(factory ? factory(context(), this) : nullptr);
    if (!board) {
        tellNotYetAvailable(prompter(), btnWaiterStatus->text().trimmed());
        return;
    }
    // Delete-on-close is turned off so the window outlives exec, and it is deleted here. The
    // QPointer is null if something else deleted it first, and deleting null does nothing.
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    // The status window is given, through a property, the mode that hides its shift button.
    board->setProperty("ButtonMode", QStringLiteral("HideShiftButton"));
    board->exec();
    delete board.data();
}

void TFrmMz_ShuKaShiftControl::EdtShiftCardCodeKeyDown()
{
    if (EdtShiftCardCode->text().isEmpty()) {
        EdtShiftCardCode->setFocus();
        return;
    }
    // The previous memo is cleared before the new swipe is handled.
    EdtWaiterShiftMemo->clear();
    isRefreshOn = false;
    // A new swipe object is made for each card and takes the window's business date.
    ServiceCardSwipe swipes(db(), context().clock);
    swipes.businessDate = BuziDate;
    const ServiceSwipeResult r = swipes.swipe(EdtShiftCardCode->text());
    // A start, an end, and a swipe that did not go through, show the list
    // as it now stands behind the memo.
    if (r.outcome == ServiceSwipeOutcome::Started || r.outcome == ServiceSwipeOutcome::Ended
        || r.outcome == ServiceSwipeOutcome::Failed || r.outcome == ServiceSwipeOutcome::Lost)
        RefreshOpenServices();
    // Shown after the reload, because RefreshOpenServices hides the memo.
    EdtWaiterShiftMemo->showLines(r.memo);
    // Refresh is back on before the edit is cleared, so the next tick reloads again.
    isRefreshOn = true;
    EdtShiftCardCode->clear();
    EdtShiftCardCode->setFocus();
}

bool TFrmMz_ShuKaShiftControl::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the helper redirects into the card edit are consumed here; every other event goes to
    // the base window.
    if (takeKeyIntoCardEdit(this, watched, event, EdtShiftCardCode))
        return true;
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntMz_ShuKaShiftControl.cpp"
