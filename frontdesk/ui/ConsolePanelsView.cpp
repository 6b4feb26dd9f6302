/*
 * Builds two parts of the front-desk console: a left information panel and a set of member-history
 * tabs on a tab widget. The panel shows a technician's status in its memo when Enter is pressed in
 * the code box. A timer rewrites the same memo with end-of-service hints when this computer's
 * config asks for them, and the panel shows the day's due reservations on request. Each member tab
 * pairs a row model with a grid: date-bounded tabs read on their query button, and the complaints,
 * reservations and lockers pages reload when selected. Reads go through runQuietly, so a failed
 * read leaves a grid as it was. The tabs stay hidden until setCardCode gets a non-empty card.
 */
#include "frontdesk/ui/ConsolePanelsView.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ConsoleMap.h"
#include "frontdesk/ConsolePanels.h"
#include "frontdesk/QueueEngineCalls.h"
#include "members/HeadOfficeDb.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// A column that shows a text as it stands.
template <typename Row>
RowColumn<Row> field(const char *caption, QString Row::*member)
{
    // The member pointer is captured by value, so the column's getter stays valid after this call
    // returns and reads the field from whichever row the model asks about.
    return {QString::fromUtf8(caption), [member](const Row &r) -> Cell { return r.*member; }};
}

// A column of money, shown with two decimals.
template <typename Row>
RowColumn<Row> money(const char *caption, Money Row::*member)
{
    return {QString::fromUtf8(caption), [member](const Row &r) -> Cell { return r.*member; }};
}

// A number without trailing zeros.
template <typename Row>
RowColumn<Row> number(const char *caption, double Row::*member)
{
    return {QString::fromUtf8(caption), [member](const Row &r) -> Cell { return r.*member; }};
}

// A code shown by its text.
template <typename Row>
RowColumn<Row> coded(const char *caption, QString Row::*member, QString (*text)(const QString &))
{
    // The model keeps the raw code in its rows; the given function turns it into text each time
    // the cell is read.
    return {QString::fromUtf8(caption), [member, text](const Row &r) -> Cell { return text(r.*member); }};
}

// The model is created on the heap under parent, so it is deleted with the parent's QObject tree;
// rows are filled in later through setRows.
template <typename Row>
RowTableModel<Row> *rowModel(QList<RowColumn<Row>> columns, QObject *parent)
{
    return new RowTableModel<Row>(std::move(columns), {}, parent);
}

// Every record grid is read-only, with one whole row selected at a time; the object name lets the
// grid be found by name within its page.
QTableView *recordGrid(RowModelBase *model, const char *name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Selecting row 0 after a reload moves the current index, which fires currentRowChanged; the
// visits grid relies on this to load the first visit's lines. An empty list selects nothing here.
template <typename Row>
void showRows(QTableView *grid, RowTableModel<Row> *model, QList<Row> rows)
{
    model->setRows(std::move(rows));
    grid->resizeColumnsToContents();
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 0));
}

// A bold blue caption placed above each section of the left panel.
QLabel *header(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { color: #1864ab; padding: 2px 0; }"));
    return l;
}

} // namespace

// ---- the left panel ----

TConsoleInfoPanel::TConsoleInfoPanel(AppContext &ctx, std::function<QString()> buziDate, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_buziDate(std::move(buziDate))
{
    setObjectName(QStringLiteral("LeftPanel"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addWidget(header(QStringLiteral(" [*] 技师状态查询"), this));
    EdtWaiterCode = new QLineEdit(this);
    EdtWaiterCode->setObjectName(QStringLiteral("EdtWaiterCode"));
    EdtWaiterCode->setMinimumHeight(34);
    EdtWaiterCode->setPlaceholderText(QStringLiteral("技师工号,回车查询"));
    // The filter sends Enter in the code box to eventFilter below, which starts the status query.
    EdtWaiterCode->installEventFilter(this);
    v->addWidget(EdtWaiterCode);
    v->addWidget(header(QStringLiteral("☆ 技师到钟提示"), this));
    MemoAlert = new QPlainTextEdit(this);
    MemoAlert->setObjectName(QStringLiteral("MemoAlert"));
    MemoAlert->setReadOnly(true);
    // With no focus the memo never takes the cursor away from the code box, so the next code can
    // be typed at once.
    MemoAlert->setFocusPolicy(Qt::NoFocus);
    v->addWidget(MemoAlert, 3);
    v->addWidget(header(QStringLiteral("☆ 当日预约信息"), this));
    using D = DueReservation;
    // The four columns are type, code, phone and arrival, so the phone is section 2.
    m_due = rowModel<D>({field("类型", &D::OrderTypeID), field("编号", &D::WaiterAreaCode), field("电话", &D::Phone),
                         field("预抵", &D::OrderTime)},
                        this);
    DueGrid = recordGrid(m_due, "DueGrid", this);
    DueGrid->setFocusPolicy(Qt::NoFocus);
    // The narrow panel: the phone gives way, the other columns show whole.
    DueGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DueGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Without this the arrival column would also stretch and take width from the phone column.
    DueGrid->horizontalHeader()->setStretchLastSection(false);
    // With no horizontal scroll bar, text that does not fit is shortened in its middle.
    DueGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DueGrid->setTextElideMode(Qt::ElideMiddle);
    v->addWidget(DueGrid, 2);

    // The timer is only created here; start() gives it an interval and starts it.
    TimerAlertTimer = new QTimer(this);
    TimerAlertTimer->setObjectName(QStringLiteral("TimerAlert"));
    connect(TimerAlertTimer, &QTimer::timeout, this, &TConsoleInfoPanel::TimerAlert);
}

// The reference points into the model, so it is only valid until the next ShowDueReservations
// replaces the rows.
const QList<DueReservation> &TConsoleInfoPanel::dueRows() const
{
    return m_due->rows();
}

void TConsoleInfoPanel::start()
{
    // The interval comes from the RefurbishWaitorFrequency config value. The call right after this
    // fills the memo at once, instead of waiting for the first timeout.
    TimerAlertTimer->start(refreshIntervalMs(m_ctx.Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("RefurbishWaitorFrequency"))));
    TimerAlert();
}

bool TConsoleInfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return or Enter in the code box is consumed, so the line edit never sees it; every
    // other key and object goes on to the base filter.
    if (watched == EdtWaiterCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ShowWaiterStatus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TConsoleInfoPanel::ShowWaiterStatus()
{
    // The memo is cleared first, so a failed query leaves it empty rather than showing an older
    // status or hint list.
    MemoAlert->clear();
    const QString code = EdtWaiterCode->text().trimmed();
    QStringList lines;
    runScreenAction(m_ctx.prompter, QStringLiteral("操作失败!"), [&] {
        // The callback given to waiterStatusLines runs repairWaiterQueue for the current business
        // date; a failed repair is only logged and does not abort the status query.
        lines = waiterStatusLines(m_ctx.db(), code, m_ctx.clock.now(), [this] {
            runQuietly(QStringLiteral("技师状态修复"), [this] { repairWaiterQueue(m_ctx.db(), m_ctx.clock, m_buziDate()); });
        });
    });
    MemoAlert->setPlainText(lines.join(u'\n'));
    // Clearing and refocusing the box lets the operator type the next code straight away.
    EdtWaiterCode->clear();
    EdtWaiterCode->setFocus();
}

void TConsoleInfoPanel::TimerAlert()
{
    // The timer keeps firing but does nothing unless isServiceEndHint, trimmed, equals "y" in any
    // letter case.
    if (m_ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isServiceEndHint")).trimmed().compare(QLatin1String("y"),
                                                                                                 Qt::CaseInsensitive)
        != 0)
        return;
    QStringList lines;
    // A successful read overwrites whatever the memo shows, including a status written by
    // ShowWaiterStatus; a failed read keeps the memo as it was.
    if (runQuietly(QStringLiteral("技师到钟提示"), [&] { lines = endOfServiceLines(m_ctx.db()); }))
        MemoAlert->setPlainText(lines.join(u'\n'));
}

void TConsoleInfoPanel::ShowDueReservations()
{
    QList<DueReservation> rows;
    // Reservations are read for the clock's current time; on failure DueGrid and dueRows() keep
    // their old rows.
    if (runQuietly(QStringLiteral("当日预约信息"), [&] { rows = dueReservations(m_ctx.db(), m_ctx.clock.now()); }))
        showRows(DueGrid, m_due, std::move(rows));
}

// ---- the member tabs ----

TConsoleMemberTabs::TConsoleMemberTabs(AppContext &ctx, QTabWidget *pages) : QObject(pages), m_ctx(ctx), m_tabs(pages)
{
    using L = CardValueLogRow;
    using V = VisitRow;
    using P = PointsRedemptionRow;
    using C = ComplaintRow;
    using R = ReservationRow;
    using H = LockerHireRow;
    // Models are stored by Tab index, and model<Row>() casts them back by that index, so each
    // model must sit under the Tab whose Row type it holds.
    m_models[CardLog] = rowModel<L>({coded("操作", &L::OpTypeFlag, &cardOperationText), money("原卡余额", &L::OldCardValue),
                                     number("原卡积分", &L::OldJiFenValue), money("加减金额/次数", &L::CardValue),
                                     number("加减积分", &L::JiFenValue), number("现卡余额", &L::NowCardValue),
                                     number("现卡积分", &L::NowJiFenValue), field("日期", &L::CreateDate), field("经手人", &L::Operator)},
                                    this);
    m_models[Visits] = rowModel<V>({field("位置号", &V::RoomDetailName), field("进场日期", &V::RealDate), field("时间", &V::OpenTime)},
                                   this);
    m_models[Points] = rowModel<P>({field("兑换类型", &P::OperateMode), field("项目编码", &P::ItemCode), field("项目名称", &P::ItemName),
                                    number("数量", &P::Number), money("单价", &P::Price), money("金额", &P::GiveMoney),
                                    number("扣减积分", &P::JiFen), field("操作员", &P::Operator), field("登记日期", &P::CreateDate)},
                                   this);
    m_models[Complaints] = rowModel<C>({field("类型", &C::CpTypeID), coded("处理", &C::isAudit, &handledText), field("主题", &C::Title),
                                        field("登记日期", &C::CreateDate), field("操作员", &C::Operator)},
                                       this);
    m_models[Reservations] = rowModel<R>(
        {coded("状态", &R::Status, &reservationStatusText), field("编码", &R::WaiterAreaCode), field("名称", &R::WaiterAreaName),
         field("抵店时间", &R::StartDateTime), coded("类型", &R::ShiftTypeID, &reservationKindText), field("责任人", &R::DutyName),
         field("操作员", &R::Operator), field("登记日期", &R::CreateDate), field("备注", &R::Memo)},
        this);
    m_models[Lockers] = rowModel<H>({coded("状态", &H::HireStatus, &lockerHireText), field("储物柜编号", &H::CabinetCode),
                                     money("租金", &H::HireMoney), money("押金", &H::YaJinMoney), field("开始日期", &H::StartDate),
                                     field("结束日期", &H::EndDate), field("业务员", &H::DutyCode), field("登记日期", &H::CreateDate),
                                     field("操作员", &H::Operator), field("备注", &H::Memo)},
                                    this);
    // These three arrays are indexed by Tab. Lockers has no query caption, so its page gets no
    // date bar and its m_from, m_to and m_query stay null.
    const char *titles[TabCount] = {"充值积分", "消费分析", "积分兑换", "投诉回访", "预约分析", "储物柜租用"};
    const char *names[TabCount] = {"TabCardLog", "TabVisits", "TabPoints", "TabComplaints", "TabReservations", "TabLockers"};
    const char *queries[TabCount] = {"查询", "查 询", "查询", "查询", "查询", nullptr};
    for (int t = 0; t < TabCount; ++t) {
        auto *page = new QWidget(pages);
        page->setObjectName(QLatin1String(names[t]));
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(2);
        if (queries[t]) {
            auto *bar = new QHBoxLayout;
            m_from[t] = new QDateEdit(page);
            m_to[t] = new QDateEdit(page);
            // Both date pickers of a tab get the same popup, format and width.
            for (QDateEdit *d : {m_from[t], m_to[t]}) {
                d->setCalendarPopup(true);
                d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                d->setMinimumWidth(120);
            }
            m_query[t] = new QPushButton(QString::fromUtf8(queries[t]), page);
            m_query[t]->setMinimumSize(72, 28);
            m_query[t]->setFocusPolicy(Qt::NoFocus);
            bar->addWidget(new QLabel(QStringLiteral("从"), page));
            bar->addWidget(m_from[t]);
            bar->addWidget(new QLabel(QStringLiteral("到"), page));
            bar->addWidget(m_to[t]);
            bar->addWidget(m_query[t]);
            bar->addStretch(1);
            v->addLayout(bar);
            // t is captured by value, so each button queries its own tab.
            connect(m_query[t], &QPushButton::clicked, this, [this, t] { query(Tab(t)); });
        }
        // The grid takes the same object name as its page.
        m_grids[t] = recordGrid(m_models[t], names[t], page);
        // The visits page splits its width 2 to 5 between the visits grid and the lines grid of
        // the selected visit.
        if (t == Visits) {
            auto *split = new QHBoxLayout;
            split->addWidget(m_grids[t], 2);
            using VL = VisitLineRow;
            m_lines = rowModel<VL>({coded("赠送", &VL::isGive, &handledText), field("项目编码", &VL::DishSN),
                                    field("项目名称", &VL::DishName), field("单位", &VL::UnitID), number("数量", &VL::Number),
                                    number("折扣率", &VL::AgioRate), money("单价", &VL::Price), field("技师", &VL::WaiterCode),
                                    field("下单员", &VL::Operator)},
                                   this);
            m_visitLines = recordGrid(m_lines, "VisitLinesGrid", page);
            split->addWidget(m_visitLines, 5);
            v->addLayout(split, 1);
            // The selection model exists here because recordGrid already set the model on the
            // grid.
            connect(m_grids[t]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this] { showVisitLines(); });
        } else {
            v->addWidget(m_grids[t], 1);
        }
        m_pages[t] = page;
        pages->addTab(page, QString::fromUtf8(titles[t]));
    }
    connect(pages, &QTabWidget::currentChanged, this, &TConsoleMemberTabs::pageChanged);
    // The empty card hides all six member tabs until a card is set.
    setCardCode({});
}

int TConsoleMemberTabs::rowCount(Tab tab) const
{
    return m_models[tab]->rowCount();
}

// The cast is unchecked: Row must be the type the tab's model was built with, such as VisitRow for
// Visits.
template <typename Row>
RowTableModel<Row> *TConsoleMemberTabs::model(Tab tab) const
{
    return static_cast<RowTableModel<Row> *>(m_models[tab]);
}

template <typename Row>
void TConsoleMemberTabs::show(Tab tab, QList<Row> rows)
{
    showRows(m_grids[tab], model<Row>(tab), std::move(rows));
}

// The card is trimmed first, so a card of only spaces counts as empty and hides the tabs. Tabs
// other than the six member pages are untouched.
void TConsoleMemberTabs::setCardCode(const QString &cardCode)
{
    m_cardCode = cardCode.trimmed();
    for (QWidget *page : m_pages)
        m_tabs->setTabVisible(m_tabs->indexOf(page), !m_cardCode.isEmpty());
}

// Lockers is skipped, as it has no date pickers.
void TConsoleMemberTabs::setDates(const QDate &day)
{
    for (int t = 0; t < TabCount; ++t) {
        if (m_from[t]) {
            m_from[t]->setDate(day);
            m_to[t]->setDate(day);
        }
    }
}

// Only complaints, reservations and lockers reload on selection, and they read without dates. The
// other pages wait for their query button.
void TConsoleMemberTabs::pageChanged(int index)
{
    QWidget *page = m_tabs->widget(index);
    const QString card = m_cardCode;
    // Page changes keep quiet about failures: the page stays as it was.
    if (page == m_pages[Complaints]) {
        // Complaints are the head office's; out of reach, the page stays.
        QList<ComplaintRow> rows;
        // The head office connection must open before the read; if it does not, the read is
        // skipped and nothing is shown.
        if (m_ctx.PubDM.openHeadOffice(nullptr)
            && runQuietly(QStringLiteral("投诉回访"),
                          [&] { rows = MemberTabs::openComplaints(members::headOfficeOf(m_ctx.PubDM), card); }))
            show(Complaints, std::move(rows));
    } else if (page == m_pages[Reservations]) {
        QList<ReservationRow> rows;
        if (runQuietly(QStringLiteral("预约分析"), [&] { rows = MemberTabs::openReservations(m_ctx.db(), card); }))
            show(Reservations, std::move(rows));
    } else if (page == m_pages[Lockers]) {
        QList<LockerHireRow> rows;
        if (runQuietly(QStringLiteral("储物柜租用"), [&] { rows = MemberTabs::lockerHires(m_ctx.db(), card); }))
            show(Lockers, std::move(rows));
    }
}

// Only tabs with a query button call this, and each of those has both date pickers. The card and
// both dates are copied before any reading.
void TConsoleMemberTabs::query(Tab tab)
{
    const QString card = m_cardCode;
    const QDate from = m_from[tab]->date();
    const QDate to = m_to[tab]->date();
    // Reads the tab's rows; a failure leaves the grid as it was.
    const auto read = [&](const char *what, auto fetch) {
        decltype(fetch()) rows;
        if (!runQuietly(QString::fromUtf8(what), [&] { rows = fetch(); }))
            return false;
        show(tab, std::move(rows));
        return true;
    };
    switch (tab) {
    case CardLog:
        // A head office out of reach leaves the grid as it was.
        if (!m_ctx.PubDM.openHeadOffice(nullptr))
            return;
        // The card log is read over the head office connection, not the local database.
        read("充值积分", [&] { return MemberTabs::cardValueLog(m_ctx.PubDM.ZdAdoConn(), card, from, to); });
        break;
    case Visits:
        // After a successful read the lines grid is reloaded, so it matches the new visits list
        // even when that list is empty.
        if (read("消费分析", [&] { return MemberTabs::visits(m_ctx.db(), card, from, to); }))
            showVisitLines();
        break;
    case Points:
        // The redemptions are kept on the head office; out of reach, the
        // grid stays as it was.
        if (!m_ctx.PubDM.openHeadOffice(nullptr))
            return;
        read("积分兑换", [&] { return MemberTabs::pointsRedemptions(m_ctx.PubDM.ZdAdoConn(), card, from, to); });
        break;
    case Complaints:
        if (!m_ctx.PubDM.openHeadOffice(nullptr))
            return;
        // Complaints are read through the head office database, with the card and both dates as
        // filters.
        read("投诉回访", [&] { return MemberTabs::complaints(members::headOfficeOf(m_ctx.PubDM), card, from, to); });
        break;
    case Reservations:
        read("预约分析", [&] { return MemberTabs::reservations(m_ctx.db(), card, from, to); });
        break;
    // Lockers and TabCount fall here and read nothing.
    default:
        return;
    }
}

void TConsoleMemberTabs::showVisitLines()
{
    // With no valid current row, KTSN and RoomDetailSN stay empty and are still passed to
    // visitLines.
    const int row = m_grids[Visits]->currentIndex().row();
    QString ktsn;
    QString room;
    if (model<VisitRow>(Visits)->isRow(row)) {
        ktsn = model<VisitRow>(Visits)->row(row).KTSN;
        room = model<VisitRow>(Visits)->row(row).RoomDetailSN;
    }
    QList<VisitLineRow> lines;
    runQuietly(QStringLiteral("消费分析"), [&] { lines = MemberTabs::visitLines(m_ctx.db(), ktsn, room); });
    // Unlike the tab reads, the lines grid is always refilled; a failed read leaves it empty
    // rather than keeping the old lines.
    showRows(m_visitLines, m_lines, std::move(lines));
}

} // namespace lumba::frontdesk

#include "moc_ConsolePanelsView.cpp"
