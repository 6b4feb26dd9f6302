/*
 * Builds the six tabs of 今日提醒 and refills them each time the window opens. The constructor makes
 * one RowTableModel per tab and binds each to a grid on its tab: five models over ReminderCard,
 * whose columns come from letter strings, and one over ReminderHire. FormShow shows every tab
 * again and clears the stored reminders. Only when the head office opens does it read the settings
 * and the reminders and hide the tabs the settings turn off. It then pushes each list into its
 * model. Enter on the window closes it instead of moving focus.
 */
#include "customer/ui/UntCs_TodayAwoke.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

using CardColumn = RowTableModel<ReminderCard>::Column;
using R = ReminderCard;

// Makes a column that reads one QString field through a pointer to member, so a letter in
// cardColumns needs only a caption and a field.
CardColumn textOf(const char *caption, QString R::*field)
{
    return {QString::fromUtf8(caption), [field](const R &r) -> Cell { return r.*field; }};
}
// Same as textOf for Money fields.
CardColumn moneyOf(const char *caption, Money R::*field)
{
    return {QString::fromUtf8(caption), [field](const R &r) -> Cell { return r.*field; }};
}

// The columns of the member tabs by their letters: the fields in the order
// each tab shows them.
QList<CardColumn> cardColumns(const char *layout, const char *moneyCaption = "卡内余额")
{
    // Each letter adds one column, in the order the letters appear, and an unknown letter adds
    // nothing. Only 'm' uses moneyCaption: the expiry tab passes "卡中余额", so its MoneyOrTimes
    // column carries that caption instead of "卡内余额".
    QList<CardColumn> out;
    for (const char *c = layout; *c; ++c) {
        switch (*c) {
        // 'k' is the one computed column: it turns CardGroupID into text with cardKindText instead
        // of showing a stored field.
        case 'k': out << CardColumn{QStringLiteral("会员类型"), [](const R &r) -> Cell { return cardKindText(r.CardGroupID); }}; break;
        case 't': out << textOf("卡类型", &R::CardTypeName); break;
        case 'f': out << textOf("卡面编号", &R::CardFaceID); break;
        case 'n': out << textOf("客户姓名", &R::ClientName); break;
        case 's': out << textOf("性别", &R::Sex); break;
        case 'b': out << textOf("生日", &R::Birthday); break;
        case 'p': out << textOf("联系电话", &R::Phone); break;
        case 'j': out << moneyOf("积分", &R::NowJiFen); break;
        case 'x': out << moneyOf("消费金额", &R::XFMoneyOrTimes); break;
        case 'm': out << moneyOf(moneyCaption, &R::MoneyOrTimes); break;
        case 'c': out << textOf("发卡日期", &R::CreateDate); break;
        case 'a': out << textOf("会籍顾问", &R::AdviserName); break;
        case 'r': out << textOf("最近到场", &R::PrvRealDate); break;
        default: break;
        }
    }
    return out;
}

// Locker hires have a fixed set of eleven columns and take no letter layout.
QList<RowTableModel<ReminderHire>::Column> hireColumns()
{
    using H = ReminderHire;
    return {{QStringLiteral("储物柜编号"), [](const H &r) -> Cell { return r.CabinetCode; }},
            {QStringLiteral("卡面编号"), [](const H &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const H &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("开始日期"), [](const H &r) -> Cell { return r.StartDate; }},
            {QStringLiteral("结束日期"), [](const H &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("租金"), [](const H &r) -> Cell { return r.HireMoney; }},
            {QStringLiteral("押金"), [](const H &r) -> Cell { return r.YaJinMoney; }},
            {QStringLiteral("业务员"), [](const H &r) -> Cell { return r.DutyCode; }},
            {QStringLiteral("操作员"), [](const H &r) -> Cell { return r.Operator; }},
            {QStringLiteral("登记日期"), [](const H &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("备注"), [](const H &r) -> Cell { return r.Memo; }}};
}

} // namespace

// The window only shows lists, so the add, delete and save buttons of the base bar are hidden.
// Enter does not move focus here, which leaves it to keyPressEvent, and keyPressEvent closes the
// window.
TFrmCs_TodayAwoke::TFrmCs_TodayAwoke(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_TodayAwoke"));
    setWindowTitle(QStringLiteral("今日提醒"));
    resize(1000, 640);
    setEnterMovesFocus(false);
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    // RzPgc names the base's pgc tab widget, and its first page TabSheet1 becomes the birthday tab
    // further down.
    RzPgc = pgc;
    RzPgc->setObjectName(QStringLiteral("RzPgc"));
    // The five card models key rows by CardCode; the locker model keys them by OpLsh.
    const auto cardKey = [](const ReminderCard &r) { return r.CardCode; };
    // "tfnsbjxpcar" gives eleven columns: 卡类型, 卡面编号, 客户姓名, 性别, 生日, 积分, 消费金额, 联系电话, 发卡日期, 会籍顾问,
    // 最近到场.
    m_birthdays = new RowTableModel<ReminderCard>(cardColumns("tfnsbjxpcar"), cardKey, this);
    m_balances = new RowTableModel<ReminderCard>(cardColumns("tfnsmjxpcar"), cardKey, this);
    m_absent = new RowTableModel<ReminderCard>(cardColumns("ktfnsjcpar"), cardKey, this);
    m_expiring = new RowTableModel<ReminderCard>(cardColumns("tfnsbpjmcar", "卡中余额"), cardKey, this);
    m_points = new RowTableModel<ReminderCard>(cardColumns("tfnsbpjxcar"), cardKey, this);
    m_lockers = new RowTableModel<ReminderHire>(hireColumns(), [](const ReminderHire &r) { return r.OpLsh; }, this);

    // Fills a tab with one grid bound to the given model. The user can resize the columns, and
    // each column starts 86 wide.
    const auto page = [this](QWidget *tab, const char *gridName, QAbstractItemModel *model) {
        auto *lay = new QVBoxLayout(tab);
        QTableView *grid = makeRowGrid(tab, QString::fromLatin1(gridName), 30);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        grid->setModel(model);
        for (int c = 0; c < model->columnCount(); ++c)
            grid->setColumnWidth(c, 86);
        lay->addWidget(grid);
        return grid;
    };
    tbBrithDay = TabSheet1;
    tbBrithDay->setObjectName(QStringLiteral("tbBrithDay"));
    RzPgc->setTabText(0, QStringLiteral("生日提醒"));
    gridBirthday = page(tbBrithDay, "gridBirthday", m_birthdays);
    // Each new tab is appended, so the order is birthday, balance, absence, expiry, points,
    // lockers. Later code finds a tab by its widget through indexOf, not by a fixed index.
    const auto addTab = [this](const char *name, const char *caption) {
        auto *tab = new QWidget(RzPgc);
        tab->setObjectName(QString::fromLatin1(name));
        RzPgc->addTab(tab, QString::fromUtf8(caption));
        return tab;
    };
    tbCardYuMoney = addTab("tbCardYuMoney", "余额提醒");
    gridBalance = page(tbCardYuMoney, "gridBalance", m_balances);
    tbIntervalClient = addTab("tbIntervalClient", "流失预警");
    gridAbsence = page(tbIntervalClient, "gridAbsence", m_absent);
    tbOutofDate = addTab("tbOutofDate", "过期提醒");
    gridExpiry = page(tbOutofDate, "gridExpiry", m_expiring);
    tbJiFen = addTab("tbJiFen", "积分超限");
    gridPoints = page(tbJiFen, "gridPoints", m_points);
    TabSheet2 = addTab("TabSheet2", "储物柜到期");
    gridLockers = page(TabSheet2, "gridLockers", m_lockers);
}

// Hidden tabs stay in RzPgc, so the tab's index is looked up and its visibility is asked.
bool TFrmCs_TodayAwoke::tabShown(QWidget *tab) const
{
    return RzPgc->isTabVisible(RzPgc->indexOf(tab));
}

void TFrmCs_TodayAwoke::FormShow()
{
    // All tabs are shown first. A tab hidden at an earlier opening comes back when the settings
    // now allow it or when the head office cannot be reached.
    for (int i = 0; i < RzPgc->count(); ++i)
        RzPgc->setTabVisible(i, true);
    // Clearing first means a failed read or an unreachable head office leaves every grid empty,
    // not holding the rows of the last opening.
    m_reminders = {};
    // Without the head office the grids stay empty and every tab shows.
    if (context().PubDM.openHeadOffice(&prompter())) {
        // If the read fails inside runScreenAction, settings stays default-constructed, and its
        // defaults decide which of the four tabs below show.
        ReminderSettings settings;
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
            settings = readReminderSettings(db());
            // The day reminders are measured against is the context clock's today.
            m_reminders = readReminders(members::headOfficeOf(context().PubDM), db(), settings, context().clock.today());
        });
        // Only these four tabs follow the settings. The birthday and locker tabs always stay
        // visible.
        RzPgc->setTabVisible(RzPgc->indexOf(tbCardYuMoney), settings.showBalance);
        RzPgc->setTabVisible(RzPgc->indexOf(tbIntervalClient), settings.showAbsence);
        RzPgc->setTabVisible(RzPgc->indexOf(tbOutofDate), settings.showExpiry);
        RzPgc->setTabVisible(RzPgc->indexOf(tbJiFen), settings.showPoints);
    }
    m_birthdays->setRows(m_reminders.birthdays);
    m_balances->setRows(m_reminders.lowBalance);
    m_absent->setRows(m_reminders.absent);
    m_expiring->setRows(m_reminders.expiring);
    m_points->setRows(m_reminders.points);
    m_lockers->setRows(m_reminders.lockers);
    // Index 0 is the birthday tab, which is never hidden, so the window always opens on a visible
    // tab.
    RzPgc->setCurrentIndex(0);
}

// Return and keypad Enter both close the window. Every other key goes to the base handling.
void TFrmCs_TodayAwoke::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    TFrmPub_UntRightMain::keyPressEvent(e);
}

} // namespace lumba::customer

#include "moc_UntCs_TodayAwoke.cpp"
