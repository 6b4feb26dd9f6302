#include "frontdesk/ui/ConsolePanelsView.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ConsoleMap.h"
#include "frontdesk/ConsolePanels.h"
#include "frontdesk/QueueEngineCalls.h"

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

using RecordModel = RowTableModel<QSqlRecord>;
using RecordColumn = RecordModel::Column;

// A column that shows a field as it stands.
RecordColumn field(const char *caption, const char *name)
{
    const QString f = QLatin1String(name);
    return {QString::fromUtf8(caption), [f](const QSqlRecord &r) -> Cell { return r.value(f).toString(); }};
}

// A column of money, shown with two decimals.
RecordColumn money(const char *caption, const char *name)
{
    const QString f = QLatin1String(name);
    return {QString::fromUtf8(caption), [f](const QSqlRecord &r) -> Cell { return Money::fromVariant(r.value(f)); }};
}

// A number without trailing zeros.
RecordColumn number(const char *caption, const char *name)
{
    const QString f = QLatin1String(name);
    return {QString::fromUtf8(caption), [f](const QSqlRecord &r) -> Cell { return r.value(f).toDouble(); }};
}

// A code shown by its text.
RecordColumn coded(const char *caption, const char *name, QString (*text)(const QString &))
{
    const QString f = QLatin1String(name);
    return {QString::fromUtf8(caption), [f, text](const QSqlRecord &r) -> Cell { return text(r.value(f).toString()); }};
}

RecordModel *recordModel(QList<RecordColumn> columns, QObject *parent)
{
    return new RecordModel(std::move(columns), [](const QSqlRecord &) { return QString(); }, parent);
}

QTableView *recordGrid(RecordModel *model, const char *name, QWidget *parent)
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

void showRows(QTableView *grid, RecordModel *model, QList<QSqlRecord> rows)
{
    model->setRows(std::move(rows));
    grid->resizeColumnsToContents();
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 0));
}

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
    EdtWaiterCode->installEventFilter(this);
    v->addWidget(EdtWaiterCode);
    v->addWidget(header(QStringLiteral("☆ 技师到钟提示"), this));
    MemoAlert = new QPlainTextEdit(this);
    MemoAlert->setObjectName(QStringLiteral("MemoAlert"));
    MemoAlert->setReadOnly(true);
    MemoAlert->setFocusPolicy(Qt::NoFocus);
    v->addWidget(MemoAlert, 3);
    v->addWidget(header(QStringLiteral("☆ 当日预约信息"), this));
    m_due = recordModel({field("类型", "OrderTypeID"), field("编号", "WaiterAreaCode"), field("电话", "Phone"),
                         field("预抵", "OrderTime")},
                        this);
    DueGrid = recordGrid(m_due, "DueGrid", this);
    DueGrid->setFocusPolicy(Qt::NoFocus);
    // The narrow panel: the phone gives way, the other columns show whole.
    DueGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DueGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DueGrid->horizontalHeader()->setStretchLastSection(false);
    DueGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DueGrid->setTextElideMode(Qt::ElideMiddle);
    v->addWidget(DueGrid, 2);

    TimerAlertTimer = new QTimer(this);
    TimerAlertTimer->setObjectName(QStringLiteral("TimerAlert"));
    connect(TimerAlertTimer, &QTimer::timeout, this, &TConsoleInfoPanel::TimerAlert);
}

const QList<QSqlRecord> &TConsoleInfoPanel::dueRows() const
{
    return m_due->rows();
}

void TConsoleInfoPanel::start()
{
    TimerAlertTimer->start(refreshIntervalMs(m_ctx.Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("RefurbishWaitorFrequency"))));
    TimerAlert();
}

bool TConsoleInfoPanel::eventFilter(QObject *watched, QEvent *event)
{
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
    MemoAlert->clear();
    const QString code = EdtWaiterCode->text().trimmed();
    QStringList lines;
    runScreenAction(m_ctx.prompter, QStringLiteral("操作失败!"), [&] {
        lines = waiterStatusLines(m_ctx.db(), code, m_ctx.clock.now(), [this] {
            runQuietly(QStringLiteral("技师状态修复"), [this] { repairWaiterQueue(m_ctx.db(), m_ctx.clock, m_buziDate()); });
        });
    });
    MemoAlert->setPlainText(lines.join(u'\n'));
    EdtWaiterCode->clear();
    EdtWaiterCode->setFocus();
}

void TConsoleInfoPanel::TimerAlert()
{
    if (m_ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isServiceEndHint")).trimmed().compare(QLatin1String("y"),
                                                                                                 Qt::CaseInsensitive)
        != 0)
        return;
    QStringList lines;
    if (runQuietly(QStringLiteral("技师到钟提示"), [&] { lines = endOfServiceLines(m_ctx.db()); }))
        MemoAlert->setPlainText(lines.join(u'\n'));
}

void TConsoleInfoPanel::ShowDueReservations()
{
    QList<QSqlRecord> rows;
    if (runQuietly(QStringLiteral("当日预约信息"), [&] { rows = dueReservations(m_ctx.db(), m_ctx.clock.now()); }))
        showRows(DueGrid, m_due, std::move(rows));
}

// ---- the member tabs ----

TConsoleMemberTabs::TConsoleMemberTabs(AppContext &ctx, QTabWidget *pages) : QObject(pages), m_ctx(ctx), m_tabs(pages)
{
    const QList<QList<RecordColumn>> columns = {
        {coded("操作", "OpTypeFlag", &cardOperationText), money("原卡余额", "OldCardValue"), number("原卡积分", "OldJiFenValue"),
         money("加减金额/次数", "CardValue"), number("加减积分", "JiFenValue"), number("现卡余额", "NowCardValue"),
         number("现卡积分", "NowJiFenValue"), field("日期", "CreateDate"), field("经手人", "Operator")},
        {field("位置号", "RoomDetailName"), field("进场日期", "RealDate"), field("时间", "OpenTime")},
        {field("兑换类型", "OperateMode"), field("项目编码", "ItemCode"), field("项目名称", "ItemName"), number("数量", "Number"),
         money("单价", "Price"), money("金额", "GiveMoney"), number("扣减积分", "JiFen"), field("操作员", "Operator"),
         field("登记日期", "CreateDate")},
        {field("类型", "CpTypeID"), coded("处理", "isAudit", &handledText), field("主题", "Title"), field("登记日期", "CreateDate"),
         field("操作员", "Operator")},
        {coded("状态", "Status", &reservationStatusText), field("编码", "WaiterAreaCode"), field("名称", "WaiterAreaName"),
         field("抵店时间", "StartDateTime"), coded("类型", "ShiftTypeID", &reservationKindText), field("责任人", "DutyName"),
         field("操作员", "Operator"), field("登记日期", "CreateDate"), field("备注", "Memo")},
        {coded("状态", "HireStatus", &lockerHireText), field("储物柜编号", "CabinetCode"), money("租金", "HireMoney"),
         money("押金", "YaJinMoney"), field("开始日期", "StartDate"), field("结束日期", "EndDate"), field("业务员", "DutyCode"),
         field("登记日期", "CreateDate"), field("操作员", "Operator"), field("备注", "Memo")},
    };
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
            connect(m_query[t], &QPushButton::clicked, this, [this, t] { query(Tab(t)); });
        }
        m_models[t] = recordModel(columns[t], this);
        m_grids[t] = recordGrid(m_models[t], names[t], page);
        if (t == Visits) {
            auto *split = new QHBoxLayout;
            split->addWidget(m_grids[t], 2);
            m_lines = recordModel({coded("赠送", "isGive", &handledText), field("项目编码", "DishSN"), field("项目名称", "DishName"),
                                   field("单位", "UnitID"), number("数量", "Number"), number("折扣率", "AgioRate"),
                                   money("单价", "Price"), field("技师", "WaiterCode"), field("下单员", "Operator")},
                                  this);
            m_visitLines = recordGrid(m_lines, "VisitLinesGrid", page);
            split->addWidget(m_visitLines, 5);
            v->addLayout(split, 1);
            connect(m_grids[t]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this] { showVisitLines(); });
        } else {
            v->addWidget(m_grids[t], 1);
        }
        m_pages[t] = page;
        pages->addTab(page, QString::fromUtf8(titles[t]));
    }
    connect(pages, &QTabWidget::currentChanged, this, &TConsoleMemberTabs::pageChanged);
    setCardCode({});
}

const QList<QSqlRecord> &TConsoleMemberTabs::rows(Tab tab) const
{
    return m_models[tab]->rows();
}

void TConsoleMemberTabs::setCardCode(const QString &cardCode)
{
    m_cardCode = cardCode.trimmed();
    for (QWidget *page : m_pages)
        m_tabs->setTabVisible(m_tabs->indexOf(page), !m_cardCode.isEmpty());
}

void TConsoleMemberTabs::setDates(const QDate &day)
{
    for (int t = 0; t < TabCount; ++t) {
        if (m_from[t]) {
            m_from[t]->setDate(day);
            m_to[t]->setDate(day);
        }
    }
}

void TConsoleMemberTabs::pageChanged(int index)
{
    QWidget *page = m_tabs->widget(index);
    const QString card = m_cardCode;
    QList<QSqlRecord> rows;
    Tab tab = TabCount;
    // Page changes keep quiet about failures: the page stays as it was.
    if (page == m_pages[Complaints]) {
        tab = Complaints;
        if (!runQuietly(QStringLiteral("投诉回访"), [&] { rows = MemberTabs::openComplaints(m_ctx.db(), card); }))
            return;
    } else if (page == m_pages[Reservations]) {
        tab = Reservations;
        if (!runQuietly(QStringLiteral("预约分析"), [&] { rows = MemberTabs::openReservations(m_ctx.db(), card); }))
            return;
    } else if (page == m_pages[Lockers]) {
        tab = Lockers;
        if (!runQuietly(QStringLiteral("储物柜租用"), [&] { rows = MemberTabs::lockerHires(m_ctx.db(), card); }))
            return;
    } else {
        return;
    }
    showRows(m_grids[tab], m_models[tab], std::move(rows));
}

void TConsoleMemberTabs::query(Tab tab)
{
    const QString card = m_cardCode;
    const QDate from = m_from[tab]->date();
    const QDate to = m_to[tab]->date();
    QList<QSqlRecord> rows;
    bool read = false;
    switch (tab) {
    case CardLog:
        // A head office out of reach leaves the grid as it was.
        if (!m_ctx.PubDM.openHeadOffice(nullptr))
            return;
        read = runQuietly(QStringLiteral("充值积分"),
                          [&] { rows = MemberTabs::cardValueLog(m_ctx.PubDM.ZdAdoConn(), card, from, to); });
        break;
    case Visits:
        read = runQuietly(QStringLiteral("消费分析"), [&] { rows = MemberTabs::visits(m_ctx.db(), card, from, to); });
        break;
    case Points:
        read = runQuietly(QStringLiteral("积分兑换"),
                          [&] { rows = MemberTabs::pointsRedemptions(m_ctx.db(), card, from, to); });
        break;
    case Complaints:
        read = runQuietly(QStringLiteral("投诉回访"), [&] { rows = MemberTabs::complaints(m_ctx.db(), card, from, to); });
        break;
    case Reservations:
        read = runQuietly(QStringLiteral("预约分析"), [&] { rows = MemberTabs::reservations(m_ctx.db(), card, from, to); });
        break;
    default:
        return;
    }
    if (!read)
        return;
    showRows(m_grids[tab], m_models[tab], std::move(rows));
    if (tab == Visits)
        showVisitLines();
}

void TConsoleMemberTabs::showVisitLines()
{
    const int row = m_grids[Visits]->currentIndex().row();
    QString ktsn;
    QString room;
    if (m_models[Visits]->isRow(row)) {
        ktsn = m_models[Visits]->row(row).value(QStringLiteral("KTSN")).toString();
        room = m_models[Visits]->row(row).value(QStringLiteral("RoomDetailSN")).toString();
    }
    QList<QSqlRecord> lines;
    runQuietly(QStringLiteral("消费分析"), [&] { lines = MemberTabs::visitLines(m_ctx.db(), ktsn, room); });
    showRows(m_visitLines, m_lines, std::move(lines));
}

} // namespace lumba::frontdesk
