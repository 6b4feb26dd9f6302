/*
 * Runs the clock-room console: three lists of service lines (before alert, alerted, time up)
 * reloaded by one timer, and a side panel of idle plates for a chosen queue and due bookings
 * reloaded by another. Toolbar buttons are built from clockRoomKeys, each wired to a member
 * handler and stored in m_tools by its key, so typed letters reach the same handlers through
 * eventFilter and handleKey. SelectedItemLsh holds the operator's chosen line across reloads so
 * showLines can make it current again, while m_restoringRow keeps such restoring from counting as
 * a new choice. isRefreshOn gates both timers: locating a number or entering the queue field
 * pauses reloading, and F4, F8 or leaving the queue field resume it.
 */
#include "dispatch/ui/UntMz_WaiterConsole.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/PlateUpkeep.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

QTableView *makeGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    // The rows carry the alert colours, so they do not alternate.
    QTableView *v = makeRowGrid(parent, QString::fromLatin1(name), 30, false);
    v->setModel(model);
    // Header sections are not highlighted, so the header stays plain while rows carry the colours.
    v->horizontalHeader()->setHighlightSections(false);
    return v;
}

QGroupBox *framed(QWidget *parent, const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title, parent);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(content);
    return box;
}

// The key of the row that stands current in the grid; in a list of one
// row that row even when none is current.
QString currentKey(const QTableView *view, const ClockRoomLineModel *model)
{
    // With no current index a one-row list still yields its only row; with two or more rows r is
    // -1 and the key is empty, so an action must ask for a choice.
    const int r = view->currentIndex().isValid() ? view->currentIndex().row() : (model->rowCount() == 1 ? 0 : -1);
    return model->isRow(r) ? model->row(r).BuyItemLsh : QString();
}

} // namespace

TFrmMz_WaiterConsole::TFrmMz_WaiterConsole(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterConsole"));
    setWindowTitle(QStringLiteral("上钟控制"));
    setEnterMovesFocus(false);
    // Child windows opened through runModal run modally only when they are dialogs; any other
    // widget returns 0 without being shown.
    runModal = [](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        return dlg ? dlg->exec() : 0;
    };

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    buildToolBar(bar);
    lay->addWidget(bar);

    // The technician-number field and the hot spot of the right panel.
    auto *locate = new QHBoxLayout;
    auto *codeLabel = new QLabel(QStringLiteral("[W]工号定位"), this);
    EdtWaiterCode = new QLineEdit(this);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setMinimumSize(140, 34);
    EdtWaiterCode->setMaximumWidth(200);
    codeLabel->setBuddy(EdtWaiterCode);
    btnRightPanel = new QPushButton(QStringLiteral("空闲技师与预约技师 ▶"), this);
    btnRightPanel->setObjectName(QStringLiteral("btnRightPanel"));
    btnRightPanel->setFocusPolicy(Qt::NoFocus);
    btnRightPanel->setMinimumHeight(34);
    locate->addWidget(codeLabel);
    locate->addWidget(EdtWaiterCode);
    locate->addStretch(1);
    locate->addWidget(btnRightPanel);
    lay->addLayout(locate);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildLists(), 1);
    pnlRight = buildRightPanel();
    middle->addWidget(pnlRight);
    lay->addLayout(middle, 1);

    // textEdited fires only for typing, not for setText, so writing back the stripped text does
    // not trigger this handler again.
    connect(EdtWaiterCode, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = stripCommandCharacters(typed);
        if (kept != typed)
            EdtWaiterCode->setText(kept);
    });
    connect(btnRightPanel, &QPushButton::clicked, this, [this] {
        // A hidden panel means this click opens it; its plates and bookings are reloaded only on
        // opening, so the opened panel shows current data.
        const bool open = pnlRight->isHidden();
        pnlRight->setVisible(open);
        btnRightPanel->setText(open ? QStringLiteral("空闲技师与预约技师 ▶") : QStringLiteral("空闲技师与预约技师 ◀"));
        if (open)
            runQuietly(QStringLiteral("clock room plates"), [&] {
                LoadIdleWaiters();
                LoadDueReservations();
            });
    });

    // Both timers are only created here; FormShow starts them with periods from the local
    // configuration.
    ShiftWaiterRoomTimerAlert = new QTimer(this);
    ShiftWaiterRoomTimerAlert->setObjectName(QStringLiteral("ShiftWaiterRoomTimerAlert"));
    connect(ShiftWaiterRoomTimerAlert, &QTimer::timeout, this, &TFrmMz_WaiterConsole::RefreshLineLists);
    NullWaiterRoomTimerAlert = new QTimer(this);
    NullWaiterRoomTimerAlert->setObjectName(QStringLiteral("NullWaiterRoomTimerAlert"));
    connect(NullWaiterRoomTimerAlert, &QTimer::timeout, this, &TFrmMz_WaiterConsole::RefreshPlatesAndReservations);
    resize(1280, 720);
}

TFrmMz_WaiterConsole::~TFrmMz_WaiterConsole() = default;

void TFrmMz_WaiterConsole::buildToolBar(QWidget *bar)
{
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    using Handler = void (TFrmMz_WaiterConsole::*)();
    // Maps each toolbar key to the button's object name and the member called on its click.
    const QHash<char, std::pair<const char *, Handler>> handlers = {
        {ClockRoomKey::Start, {"btnStartClock", &TFrmMz_WaiterConsole::btnStartClockClick}},
        {ClockRoomKey::ChangeStart, {"btnChangeStart", &TFrmMz_WaiterConsole::btnChangeStartClick}},
        {ClockRoomKey::End, {"btnEndClock", &TFrmMz_WaiterConsole::EndItemClock}},
        {ClockRoomKey::AddClock, {"btnAddClock", &TFrmMz_WaiterConsole::btnAddClockClick}},
        {ClockRoomKey::ChooseTechnician, {"btnChooseWaiter", &TFrmMz_WaiterConsole::btnChooseWaiterClick}},
        {ClockRoomKey::PrintSlip, {"btnPrintSlip", &TFrmMz_WaiterConsole::btnPrintSlipClick}},
        {ClockRoomKey::ChangeKind, {"btnChangeShiftType", &TFrmMz_WaiterConsole::OpenChangeShiftType}},
        {ClockRoomKey::Forced, {"btnException", &TFrmMz_WaiterConsole::btnExceptionClick}},
        {ClockRoomKey::Cancel, {"btnCancelItem", &TFrmMz_WaiterConsole::CancelItem}},
        {ClockRoomKey::ChangeItem, {"btnChangeItem", &TFrmMz_WaiterConsole::btnChangeItemClick}},
        {ClockRoomKey::Monitor, {"btnMonitor", &TFrmMz_WaiterConsole::btnMonitorClick}},
        {ClockRoomKey::ServiceLines, {"btnWaiterGrade", &TFrmMz_WaiterConsole::btnWaiterGradeClick}},
        {ClockRoomKey::Transfer, {"btnTransferItem", &TFrmMz_WaiterConsole::TransferItem}},
        {ClockRoomKey::QuickOrder, {"btnQuickOrder", &TFrmMz_WaiterConsole::btnQuickOrderClick}},
    };
    // Eight buttons per row: the tenth key (i = 9) goes to row 1, column 1.
    constexpr int kPerRow = 8;
    int i = 0;
    for (char key : clockRoomKeys()) {
        const auto &[name, handler] = handlers.value(key);
        auto *b = new QPushButton(clockRoomCaption(key), bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(112, 36);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, i / kPerRow, i % kPerRow);
        // m_tools is indexed by the key character, which is how letter keys and '+' find their
        // button in handleKey.
        m_tools.insert(QChar::fromLatin1(key), b);
        ++i;
    }
    btnExit = new QPushButton(QStringLiteral("  退 出       "), bar);
    btnExit->setObjectName(QStringLiteral("BtnExit"));
    btnExit->setMinimumSize(112, 36);
    btnExit->setFocusPolicy(Qt::NoFocus);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Exit takes the next free cell after the last tool button.
    grid->addWidget(btnExit, i / kPerRow, i % kPerRow);
}

QWidget *TFrmMz_WaiterConsole::buildLists()
{
    auto *w = new QWidget(this);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    mdlBeforeAlert = new ClockRoomLineModel(ClockRoomLineModel::Layout::BeforeAlert, this);
    mdlAlerted = new ClockRoomLineModel(ClockRoomLineModel::Layout::Alert, this);
    // The alerted and time-up lists share the alert layout; only the before-alert list has the
    // wider column set.
    mdlTimeUp = new ClockRoomLineModel(ClockRoomLineModel::Layout::Alert, this);
    grdBeforeAlert = makeGrid(w, "grdBeforeAlert", mdlBeforeAlert);
    grdAlerted = makeGrid(w, "grdAlerted", mdlAlerted);
    grdTimeUp = makeGrid(w, "grdTimeUp", mdlTimeUp);
    gbBeforeAlert = framed(w, QStringLiteral("[B]提醒前    刷新：[F4]提醒前 [F5]待确认 [F8]空闲技师与预约技师"), grdBeforeAlert);
    gbBeforeAlert->setObjectName(QStringLiteral("gbBeforeAlert"));
    lay->addWidget(gbBeforeAlert, 3);
    auto *lower = new QHBoxLayout;
    lower->addWidget(framed(w, QStringLiteral("[C]已提醒"), grdAlerted));
    lower->addWidget(framed(w, QStringLiteral("[D]已到钟"), grdTimeUp));
    lay->addLayout(lower, 2);

    // Widths by content: times narrow, names wide.
    const QList<int> widths{44, 60, 90, 54, 54, 54, 48, 80, 48, 130, 70, 70};
    for (int c = 0; c < widths.size(); ++c)
        grdBeforeAlert->setColumnWidth(c, widths.at(c));
    for (QTableView *v : {grdAlerted, grdTimeUp}) {
        const QList<int> alertWidths{60, 90, 54, 54};
        for (int c = 0; c < alertWidths.size(); ++c)
            v->setColumnWidth(c, alertWidths.at(c));
        v->horizontalHeader()->setStretchLastSection(true);
    }
    grdBeforeAlert->horizontalHeader()->setStretchLastSection(true);

    for (QTableView *v : {grdBeforeAlert, grdAlerted, grdTimeUp}) {
        // A click on any of the three lists records its line as the operator's choice, which later
        // reloads keep current.
        connect(v, &QTableView::clicked, this, [this, v](const QModelIndex &index) {
            const auto *model = static_cast<const ClockRoomLineModel *>(v->model());
            if (model->isRow(index.row()))
                SelectedItemLsh = model->row(index.row()).BuyItemLsh;
        });
    }
    connect(grdBeforeAlert->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Only operator moves in the before-alert list follow the line; a current row set
                // while restoring after a reload is ignored.
                if (!m_restoringRow && current.isValid())
                    followBeforeAlertRow();
            });
    return w;
}

QWidget *TFrmMz_WaiterConsole::buildRightPanel()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("pnlRight"));
    w->setMinimumWidth(290);
    w->setMaximumWidth(340);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *queueRow = new QHBoxLayout;
    auto *queueLabel = new QLabel(QStringLiteral("技师队列"), w);
    EdtWaiterGroupName = new TCodeEdMlt(w);
    EdtWaiterGroupName->setObjectName(QStringLiteral("EdtWaiterGroupName"));
    EdtWaiterGroupName->setMinimumHeight(34);
    btnBbWaiter = new QPushButton(QStringLiteral("白板技师"), w);
    btnBbWaiter->setObjectName(QStringLiteral("btnBbWaiter"));
    btnBbWaiter->setFocusPolicy(Qt::NoFocus);
    btnBbWaiter->setMinimumHeight(34);
    queueRow->addWidget(queueLabel);
    queueRow->addWidget(EdtWaiterGroupName, 1);
    queueRow->addWidget(btnBbWaiter);
    lay->addLayout(queueRow);

    mdlIdleWaiters = idlePlateModel(this);
    mdlDueReservations = dueBookingModel(this);
    grdIdleWaiters = makeGrid(w, "grdIdleWaiters", mdlIdleWaiters);
    grdDueReservations = makeGrid(w, "grdDueReservations", mdlDueReservations);
    grdIdleWaiters->setFocusPolicy(Qt::NoFocus);
    grdDueReservations->setFocusPolicy(Qt::NoFocus);
    const QList<int> plateWidths{44, 56, 44, 70};
    for (int c = 0; c < plateWidths.size(); ++c)
        grdIdleWaiters->setColumnWidth(c, plateWidths.at(c));
    grdIdleWaiters->horizontalHeader()->setStretchLastSection(true);
    const QList<int> bookingWidths{56, 100, 56};
    for (int c = 0; c < bookingWidths.size(); ++c)
        grdDueReservations->setColumnWidth(c, bookingWidths.at(c));
    grdDueReservations->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(framed(w, QStringLiteral("空闲技师"), grdIdleWaiters), 3);
    lay->addWidget(framed(w, QStringLiteral("预约技师"), grdDueReservations), 2);

    qryWaiterGroup = dispatch::queueLookupList(context().db(), QStringLiteral("技师队列"), this);
    EdtWaiterGroupName->setCodeQuery(qryWaiterGroup);
    EdtWaiterGroupName->setReturnFieldName(QStringLiteral("WaiterGroupName"));
    // Choosing a queue in the code field shows that query row and its idle plates.
    EdtWaiterGroupName->OnCodeChange = [this](TCodeEdMlt *) { showQueue(qryWaiterGroup->currentRow()); };
    connect(btnBbWaiter, &QPushButton::clicked, this, &TFrmMz_WaiterConsole::btnBbWaiterClick);
    return w;
}

// ---- opening and refresh ----

void TFrmMz_WaiterConsole::firstShow()
{
    // FormShow runs only when boardBusinessDate returns true.
    if (boardBusinessDate(*this))
        FormShow();
}

void TFrmMz_WaiterConsole::FormShow()
{
    CurPosName = context().curPosName;
    // Queue loading errors are not shown to the operator; an empty queue list leaves the idle
    // panel empty.
    runQuietly(QStringLiteral("clock room queues"), [&] {
        qryWaiterGroup->open();
        if (!qryWaiterGroup->isEmpty())
            showQueue(0);
    });
    applyLeaveOnOpening(context());
    runQuietly(QStringLiteral("clock room queue repair"), [&] { RotationQueue(db(), context().clock).RepairWaiterQueueStatus(BuziDate); });

    // Both refresh periods are read in seconds from the local configuration; without Mz_Dm the
    // value is 0 and refreshPeriodMs decides the period.
    auto seconds = [&](const char *key) {
        return context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.value(QLatin1String(key)).toInt() : 0;
    };
    ShiftWaiterRoomTimerAlert->start(refreshPeriodMs(seconds("WorkWaiterRoomSxPl")));
    NullWaiterRoomTimerAlert->start(refreshPeriodMs(seconds("NullWaiterRoomSxPl")));

    // Refresh is turned on before the first load because RefreshLineLists returns at once while it
    // is off.
    isRefreshOn = true;
    RefreshLineLists();
    runQuietly(QStringLiteral("clock room bookings"), [&] { LoadDueReservations(); });
    CurrentList = ClockRoomList::BeforeAlert;
    EdtWaiterCode->setFocus();
}

void TFrmMz_WaiterConsole::showQueue(int row)
{
    // Out-of-range rows, such as -1 from an empty query, are ignored.
    if (!qryWaiterGroup->isOpen() || row < 0 || row >= qryWaiterGroup->recordCount())
        return;
    qryWaiterGroup->setCurrentRow(row);
    WaiterGroupID = qryWaiterGroup->current().id;
    EdtWaiterGroupName->setCodeText(qryWaiterGroup->current().name);
    runQuietly(QStringLiteral("clock room idle plates"), [&] { LoadIdleWaiters(); });
}

void TFrmMz_WaiterConsole::reloadLineLists()
{
    LoadBeforeAlert();
    // The alert lists are read once for one moment and split between two grids, so a line appears
    // in only one of them.
    const AlertLists alerted = loadAlertLists(db(), context().clock.now());
    LoadAlerted(alerted);
    LoadTimeUp(alerted);
}

void TFrmMz_WaiterConsole::RefreshLineLists()
{
    if (!isRefreshOn)
        return;
    runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    // Each timer reload puts focus back in the number field.
    EdtWaiterCode->setFocus();
}

void TFrmMz_WaiterConsole::RefreshPlatesAndReservations()
{
    if (isRefreshOn)
        reloadPlatesAndReservations();
}

void TFrmMz_WaiterConsole::reloadPlatesAndReservations()
{
    // Expired services are ended before the plates load, so the reloaded lists already show their
    // result.
    runQuietly(QStringLiteral("clock room expired services"), [&] { RotationQueue(db(), context().clock).AutoEndExpiredServices(); });
    runQuietly(QStringLiteral("clock room plates"), [&] {
        LoadIdleWaiters();
        LoadDueReservations();
    });
}

namespace {

// Puts the lines into the model when they changed and keeps the row the
// operator selected current. When that line is gone the first row stands
// current without being selected (an action then asks for a new choice);
// before any choice the first row counts as a move to it.
template <typename Guard>
void showLines(QTableView *view, ClockRoomLineModel *model, QList<ClockRoomLine> lines, const QString &selectedKey,
               Guard &restoring)
{
    // Unchanged lines leave the grid and its current row alone.
    if (!takeRows(*model, std::move(lines)))
        return;
    if (model->rowCount() == 0)
        return;
    // A line that is gone, or no choice at all, makes the first row current.
    int r = model->rowOfId(selectedKey);
    if (r < 0)
        r = 0;
    // The flag is set only when restoring an operator's choice; with an empty key the move to row
    // 0 reaches followBeforeAlertRow as a choice.
    restoring = !selectedKey.isEmpty();
    view->setCurrentIndex(model->index(r, 0));
    restoring = false;
}

} // namespace

void TFrmMz_WaiterConsole::LoadBeforeAlert()
{
    // Lines without a time are hidden only when isHideWaiterNoTimeRecord is "y".
    const bool hide = context().Mz_Dm
                      && context().Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("isHideWaiterNoTimeRecord")).toString()
                             == QLatin1String("y");
    showLines(grdBeforeAlert, mdlBeforeAlert, loadBeforeAlert(db(), context().clock.now(), hide), SelectedItemLsh,
              m_restoringRow);
}

void TFrmMz_WaiterConsole::LoadAlerted(const AlertLists &lists)
{
    showLines(grdAlerted, mdlAlerted, lists.alerted, SelectedItemLsh, m_restoringRow);
}

void TFrmMz_WaiterConsole::LoadTimeUp(const AlertLists &lists)
{
    showLines(grdTimeUp, mdlTimeUp, lists.timeUp, SelectedItemLsh, m_restoringRow);
}

void TFrmMz_WaiterConsole::LoadIdleWaiters()
{
    // Without a queue the idle list is left as it is.
    if (EdtWaiterGroupName->text().isEmpty() || WaiterGroupID.isEmpty())
        return;
    // Due bookings are applied before the plates load, so booked technicians appear in their new
    // state.
    runQuietly(QStringLiteral("clock room due bookings"), [&] { RotationQueue(db(), context().clock).ApplyDueReservations(); });
    takeRows(*mdlIdleWaiters, loadIdlePlates(db(), WaiterGroupID));
}

void TFrmMz_WaiterConsole::LoadDueReservations()
{
    takeRows(*mdlDueReservations, loadDueBookings(db(), context().clock.now()));
}

void TFrmMz_WaiterConsole::btnBbWaiterClick()
{
    if (!qryWaiterGroup->isOpen() || !qryWaiterGroup->hasCurrent())
        return;
    // Last-serve dates are updated before the board-date list of idle plates loads.
    runQuietly(QStringLiteral("clock room blank-board stamps"), [&] { RotationQueue(db(), context().clock).UpdateWaiterLastServeDate(BuziDate); });
    const QString queue = qryWaiterGroup->current().id;
    // Unlike the timer reloads, a failure here is shown to the operator.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { takeRows(*mdlIdleWaiters, loadIdlePlates(db(), queue, BuziDate)); });
}

void TFrmMz_WaiterConsole::followBeforeAlertRow()
{
    const int r = grdBeforeAlert->currentIndex().row();
    if (!mdlBeforeAlert->isRow(r) || mdlAlerted == nullptr)
        return;
    const ClockRoomLine &line = mdlBeforeAlert->row(r);
    // Moving in the before-alert list makes this line the choice kept across reloads.
    SelectedItemLsh = line.BuyItemLsh;
    // A line still waiting for its technician shows the plates of its queue.
    if (line.hasTechnician() || line.WaiterGroupID.isEmpty() || line.WaiterGroupID == WaiterGroupID)
        return;
    if (!qryWaiterGroup->isOpen())
        return;
    // The queue is found by id in the opened queue list; when none matches the shown queue stays.
    for (int q = 0; q < qryWaiterGroup->recordCount(); ++q) {
        if (qryWaiterGroup->row(q).id == line.WaiterGroupID) {
            showQueue(q);
            return;
        }
    }
}

void TFrmMz_WaiterConsole::LocateWaiterCode()
{
    // The number is compared trimmed and without regard to case.
    const QString code = EdtWaiterCode->text().trimmed();
    for (int r = 0; r < mdlBeforeAlert->rowCount(); ++r) {
        // An empty number matches nothing; the first matching line wins.
        if (mdlBeforeAlert->row(r).WaiterCode.trimmed().compare(code, Qt::CaseInsensitive) == 0 && !code.isEmpty()) {
            grdBeforeAlert->setCurrentIndex(mdlBeforeAlert->index(r, 0));
            SelectedItemLsh = mdlBeforeAlert->row(r).BuyItemLsh;
            break;
        }
    }
    // The field is cleared and refresh paused even when nothing matched, so no reload moves the
    // located row until F4, F8 or the queue field's focus-out turns it on.
    EdtWaiterCode->clear();
    isRefreshOn = false;
}

// ---- lists and keys ----

QTableView *TFrmMz_WaiterConsole::listView(ClockRoomList list) const
{
    switch (list) {
    case ClockRoomList::Alerted: return grdAlerted;
    case ClockRoomList::TimeUp: return grdTimeUp;
    case ClockRoomList::BeforeAlert: break;
    }
    // BeforeAlert, and any other value, falls back to the before-alert list.
    return grdBeforeAlert;
}

ClockRoomLineModel *TFrmMz_WaiterConsole::listModel(ClockRoomList list) const
{
    switch (list) {
    case ClockRoomList::Alerted: return mdlAlerted;
    case ClockRoomList::TimeUp: return mdlTimeUp;
    case ClockRoomList::BeforeAlert: break;
    }
    return mdlBeforeAlert;
}

void TFrmMz_WaiterConsole::focusList(ClockRoomList list)
{
    CurrentList = list;
    QTableView *v = listView(list);
    v->setFocus();
    // A list with rows but no current row gets row 0 under the restoring flag, so focusing a list
    // is not taken as the operator's choice.
    if (!v->currentIndex().isValid() && v->model()->rowCount() > 0) {
        m_restoringRow = true;
        v->setCurrentIndex(v->model()->index(0, 0));
        m_restoringRow = false;
    }
}

// A snapshot of the active list, its current line and the operator's choice, handed to actions
// that need a line.
ClockRoomSelection TFrmMz_WaiterConsole::selection() const
{
    ClockRoomSelection s;
    s.list = CurrentList;
    s.rowCount = listModel(CurrentList)->rowCount();
    s.beforeAlertCount = mdlBeforeAlert->rowCount();
    s.currentKey = currentKey(listView(CurrentList), listModel(CurrentList));
    s.selectedKey = SelectedItemLsh;
    return s;
}

bool TFrmMz_WaiterConsole::textFieldHasFocus() const
{
    QWidget *f = QApplication::focusWidget();
    // The number field does not count as a text field, so letters typed there still act as
    // commands.
    if (!f || f == EdtWaiterCode)
        return false;
    // A combo box counts only when it is editable; a plain one takes no typing.
    if (auto *combo = qobject_cast<QComboBox *>(f))
        return combo->isEditable();
    return qobject_cast<QLineEdit *>(f) || qobject_cast<QAbstractSpinBox *>(f) || qobject_cast<QTextEdit *>(f)
           || qobject_cast<QPlainTextEdit *>(f);
}

bool TFrmMz_WaiterConsole::handleKey(QKeyEvent *key)
{
    // Keys with Ctrl, Alt or Meta pass on untouched.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int k = key->key();
    switch (k) {
    case Qt::Key_F4:
        isRefreshOn = true;
        RefreshLineLists();
        return true;
    case Qt::Key_F8:
        isRefreshOn = true;
        RefreshPlatesAndReservations();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the number field locates the technician; elsewhere it passes on.
        if (QApplication::focusWidget() == EdtWaiterCode) {
            LocateWaiterCode();
            return true;
        }
        return false;
    default:
        break;
    }
    // Letters and keypad operators are commands unless a text field (the
    // queue field) is being typed into; the technician-number field keeps
    // digits only, so its letters are commands too.
    if (textFieldHasFocus())
        return false;
    if (k == Qt::Key_Plus) {
        toolButton(QLatin1Char('+'))->click();
        return true;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        // Maps the key code to its capital letter: Key_E gives 'E', which then clicks the tool
        // stored under 'E'.
        const QChar letter = QChar::fromLatin1(char('A' + (k - Qt::Key_A)));
        if (letter == u'B')
            focusList(ClockRoomList::BeforeAlert);
        else if (letter == u'C')
            focusList(ClockRoomList::Alerted);
        else if (letter == u'D')
            focusList(ClockRoomList::TimeUp);
        else if (letter == u'W')
            EdtWaiterCode->setFocus();
        else if (QPushButton *b = toolButton(letter))
            b->click();
        return true; // the other letters do nothing
    }
    // These keys are swallowed so they reach no child widget.
    if (k == Qt::Key_Asterisk || k == Qt::Key_Minus || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageDown
        || (k >= Qt::Key_F1 && k <= Qt::Key_F35))
        return true;
    return false;
}

bool TFrmMz_WaiterConsole::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus tracks which list the toolbar actions work on; entering the queue field pauses
        // reloads while it is edited.
        if (watched == grdBeforeAlert)
            CurrentList = ClockRoomList::BeforeAlert;
        else if (watched == grdAlerted)
            CurrentList = ClockRoomList::Alerted;
        else if (watched == grdTimeUp)
            CurrentList = ClockRoomList::TimeUp;
        else if (watched == EdtWaiterGroupName)
            isRefreshOn = false;
        break;
    case QEvent::FocusOut:
        if (watched == EdtWaiterGroupName)
            isRefreshOn = true;
        break;
    case QEvent::KeyPress:
        // Only visible windows handle keys, and only keys aimed at widgets that keyTargetBelongsTo
        // places in this window.
        if (isVisible() && keyTargetBelongsTo(this, watched) && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntMz_WaiterConsole.cpp"
