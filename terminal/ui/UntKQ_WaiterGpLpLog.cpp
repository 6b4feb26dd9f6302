/*
 * Lists the open card hangs and lets a technician hang or drop his rotation plate by swiping a
 * shift card into the card edit. OpenTagModel shows the rows with a row number in the first
 * column. firstShow needs the board's business date; only with it does it create the
 * CardSwipeDesk, set SwipeReady, load the list and start the one-minute timer. Each swipe reads
 * the hang rule, hands the card to the desk and shows its memo, then either reloads the whole list
 * or appends the one new hang. SwipeReady keeps the timer from reloading while a swipe is being
 * handled.
 */
#include "terminal/ui/UntKQ_WaiterGpLpLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/ui/PlateBoardView.h"
#include "terminal/ui/KioskCardWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba {

using namespace terminal;
using dispatch::CardHangRow;

namespace terminal {

// The first column's accessor gives an empty text, and data fills it with the row number. Rows are
// keyed by OpLsh, as text.
OpenTagModel::OpenTagModel(QObject *parent)
    : RowTableModel<CardHangRow>(
          {
              {QStringLiteral("序号"), [](const CardHangRow &) -> Cell { return QString(); }},
              {QStringLiteral("工号"), [](const CardHangRow &r) -> Cell { return r.WaiterCode; }},
              {QStringLiteral("姓名"), [](const CardHangRow &r) -> Cell { return r.WaiterName; }},
              {QStringLiteral("日期"), [](const CardHangRow &r) -> Cell { return r.StartDate; }},
              {QStringLiteral("挂牌时间"), [](const CardHangRow &r) -> Cell { return r.StartTime; }},
              {QStringLiteral("Pos机"), [](const CardHangRow &r) -> Cell { return r.PosName; }},
          },
          [](const CardHangRow &r) { return QString::number(r.OpLsh); }, parent)
{
}

QVariant OpenTagModel::data(const QModelIndex &index, int role) const
{
    // Row numbers count from 1 and have a leading space: row index 0 shows ' 1'. All other cells
    // and roles come from the base model.
    if (index.isValid() && role == Qt::DisplayRole && OpenTagColumn(index.column()) == OpenTagColumn::RowNo)
        return QStringLiteral(" ") + QString::number(index.row() + 1);
    return RowTableModel<CardHangRow>::data(index, role);
}

void OpenTagModel::append(const CardHangRow &row)
{
    // Copies all rows, adds the new one and hands the whole list back to setRows, rather than
    // inserting a single row.
    QList<CardHangRow> all = rows();
    all << row;
    setRows(all);
}

} // namespace terminal

TFrmKQ_WaiterGpLpLog::TFrmKQ_WaiterGpLpLog(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmKQ_WaiterGpLpLog"));
    setWindowTitle(QStringLiteral("刷卡挂落牌"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("刷新"));
    btnDel->hide();
    BtnSave->hide();
    pgc->tabBar()->hide(); // one page: the grid gets the height
    btnAdd->setFocusPolicy(Qt::NoFocus);
    BtnExit->setFocusPolicy(Qt::NoFocus);
    // The card edit and its caption are placed in the button bar; the caption label is returned
    // and its font is reused for the hint below.
    LabelWaiterShuKa = addCardEditToBar(Panel1, QStringLiteral("LabelWaiterShuKa"), QStringLiteral("技师刷卡挂落牌"),
                                        EdtShiftCardCode);

    GroupBoxGrid = new QGroupBox(QStringLiteral("技师刷卡挂牌落牌"), TabSheet1);
    GroupBoxGrid->setObjectName(QStringLiteral("GroupBoxGrid"));
    WaiterDBGrid = makeRowGrid(GroupBoxGrid, QStringLiteral("WaiterDBGrid"), 34);
    m_model = new OpenTagModel(this);
    WaiterDBGrid->setModel(m_model);
    WaiterDBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ShuKaHintPanel = new QLabel(QStringLiteral("提示：在上钟、被锁定、被预约的技师刷卡不能落牌下班"), GroupBoxGrid);
    ShuKaHintPanel->setObjectName(QStringLiteral("ShuKaHintPanel"));
    ShuKaHintPanel->setFont(LabelWaiterShuKa->font());
    ShuKaHintPanel->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto *gl = new QVBoxLayout(GroupBoxGrid);
    gl->addWidget(WaiterDBGrid, 1);
    gl->addWidget(ShuKaHintPanel);
    auto *pl = new QVBoxLayout(TabSheet1);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(GroupBoxGrid);
    // The memo sits over the grid. firstShow hides it, and a swipe that leaves memo lines shows
    // it.
    EdtWaiterShiftMemo = new CardMemo(WaiterDBGrid, GroupBoxGrid);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmKQ_WaiterGpLpLog::btnAddClick);
    connect(EdtShiftCardCode, &QLineEdit::returnPressed, this, &TFrmKQ_WaiterGpLpLog::EdtShiftCardCodeKeyDown);

    WaiterTimer = new QTimer(this);
    WaiterTimer->setObjectName(QStringLiteral("WaiterTimer"));
    // Only firstShow starts the timer, so without a business date the list is never reloaded by
    // it.
    WaiterTimer->setInterval(60000);
    connect(WaiterTimer, &QTimer::timeout, this, &TFrmKQ_WaiterGpLpLog::WaiterTimerTimer);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
}

TFrmKQ_WaiterGpLpLog::~TFrmKQ_WaiterGpLpLog() = default;

void TFrmKQ_WaiterGpLpLog::firstShow()
{
    // Without a business date no desk is made and SwipeReady stays false, so the card edit ignores
    // every swipe through the null m_swipes check.
    if (!dispatch::boardBusinessDate(*this))
        return;
    // The swipe memory and the current swiper live as long as the window.
    m_swipes = std::make_unique<dispatch::CardSwipeDesk>(db(), context().clock, context().curPosName.toUpper());
    // The desk takes the window's BuziDate as its business date.
    m_swipes->businessDate = BuziDate;
    m_swipes->leaveRefusal = QStringLiteral("  状态:已请休假,请先休假,再挂牌");
    SwipeReady = true;
    EdtWaiterShiftMemo->hide();
    RefreshOpenTags();
    WaiterTimer->start();
}

void TFrmKQ_WaiterGpLpLog::RefreshOpenTags()
{
    // The load runs through runQuietly. The edit is cleared and refocused afterwards, whatever the
    // load did.
    runQuietly(QStringLiteral("open card hangs"), [&] { m_model->setRows(dispatch::openCardHangs(db())); });
    EdtShiftCardCode->clear();
    EdtShiftCardCode->setFocus();
}

void TFrmKQ_WaiterGpLpLog::WaiterTimerTimer()
{
    if (SwipeReady)
        RefreshOpenTags();
}

void TFrmKQ_WaiterGpLpLog::btnAddClick()
{
    // The refresh button takes the timer's path, so it too does nothing while SwipeReady is false.
    // It then also clears and hides the memo.
    WaiterTimerTimer();
    EdtWaiterShiftMemo->clear();
    EdtWaiterShiftMemo->hide();
}

void TFrmKQ_WaiterGpLpLog::EdtShiftCardCodeKeyDown()
{
    // An empty edit, or a desk not yet made because there was no business date, only refocuses the
    // edit.
    if (EdtShiftCardCode->text().isEmpty() || !m_swipes) {
        EdtShiftCardCode->setFocus();
        return;
    }
    const dispatch::CardHangMode mode = [&] {
        dispatch::CardHangMode m = dispatch::CardHangMode::Other;
        // A failing read leaves the rule at Other, which the check below treats as ignore.
        runQuietly(QStringLiteral("card rule"), [&] { m = dispatch::DispatchSettings::read(db()).isWaiterSkGlp(); });
        return m;
    }();
    // Under any other rule a swipe is ignored, the typed text left standing.
    if (mode != dispatch::CardHangMode::Y && mode != dispatch::CardHangMode::T)
        return;
    SwipeReady = false;
    const QString card = EdtShiftCardCode->text();
    // Rule Y goes to SwipeHangDropLastOrder and rule T to SwipeHangDropFirstCome; no other rule
    // gets this far.
    const dispatch::CardSwipeDesk::Result r = mode == dispatch::CardHangMode::Y ? m_swipes->SwipeHangDropLastOrder(card)
                                                                                 : m_swipes->SwipeHangDropFirstCome(card);
    // The memo is shown before the result is judged, and RefreshOpenTags does not hide it, so a
    // failure's text stays visible over the reloaded list.
    if (!r.memo.isEmpty())
        EdtWaiterShiftMemo->showLines(r.memo);
    SwipeReady = true;
    // A failed swipe or a drop reloads the whole list, which also clears and refocuses the edit.
    if (r.failed || r.dropped) {
        RefreshOpenTags();
        return;
    }
    // A hang only appends the technician's new open hang, looked up by his code. If none is found,
    // the list is unchanged.
    if (r.hung)
        runQuietly(QStringLiteral("new card hang"), [&] {
            if (const auto tag = dispatch::openCardHangOf(db(), r.waiterCode))
                m_model->append(*tag);
        });
    // Also reached when the swipe neither hung, dropped nor failed: the edit is cleared without a
    // reload.
    EdtShiftCardCode->clear();
    EdtShiftCardCode->setFocus();
}

bool TFrmKQ_WaiterGpLpLog::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the helper redirects into the card edit are consumed here; every other event goes to
    // the base window.
    if (takeKeyIntoCardEdit(this, watched, event, EdtShiftCardCode))
        return true;
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntKQ_WaiterGpLpLog.cpp"
