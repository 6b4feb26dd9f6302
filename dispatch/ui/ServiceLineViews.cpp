/*
 * Builds the table models, grids, buttons and search bar that the service-time monitor and the
 * service lines view share. Each model is a RowTableModel over ServiceLineRow, made from a list of
 * columns and given lineKey as its row key function. Each column pairs a caption with a lambda
 * that reads one row field into a Cell. A caller makes a model, wraps it with newLineGrid, fills
 * its rows and then calls fitLineColumns. ServiceSearchBar turns its dates and code box into a
 * ServiceSearch; in card mode it first swaps a shift card for a technician number through the
 * database.
 */
#include "dispatch/ui/ServiceLineViews.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace lumba::dispatch {

namespace {

using Column = ServiceLineModel::Column;

// Makes a column for any QString member of the row through a pointer-to-member, so one helper
// serves every plain text field. The caption is read as UTF-8 because the captions are passed as
// narrow string literals.
Column text(const char *caption, QString ServiceLineRow::*member)
{
    // The member pointer is captured by value, so the column's lambda stays valid after text()
    // returns.
    return {QString::fromUtf8(caption), [member](const ServiceLineRow &r) -> Cell { return r.*member; }};
}

QString lineKey(const ServiceLineRow &r)
{
    // Both models below key their rows on BuyItemLsh.
    return r.BuyItemLsh;
}

} // namespace

// Twelve columns. The minutes column sits between the end time and the type. Its caption comes
// from monitorMinutesCaption(which), so each monitor list gets its own heading, while the value is
// always r.Minutes.
ServiceLineModel *newMonitorModel(MonitorList which, QObject *parent)
{
    QList<Column> columns = {
        text("工号", &ServiceLineRow::WaiterCode),
        text("房床号", &ServiceLineRow::RoomDetailName),
        text("派工", &ServiceLineRow::WaiterPzTime),
        text("起钟", &ServiceLineRow::SvrStartTime),
        text("落钟", &ServiceLineRow::SvrEndTime),
        {monitorMinutesCaption(which), [](const ServiceLineRow &r) -> Cell { return r.Minutes; }},
        text("类型", &ServiceLineRow::NowShift),
        text("服务项目", &ServiceLineRow::DishName),
        text("派工员", &ServiceLineRow::AdminName),
        text("下单日", &ServiceLineRow::BuyDishDate),
        text("营业日", &ServiceLineRow::BusinessDate),
        text("开牌单号", &ServiceLineRow::KTSN),
    };
    // The columns are moved into the model, and the model is parented to parent, which owns it
    // under Qt's object tree.
    return new ServiceLineModel(std::move(columns), lineKey, parent);
}

// Unlike the monitor model, this has no minutes column and adds commission, tip, checkout day and
// remark. The money fields and remark() are not QString members, so they are written as lambdas
// rather than through text().
ServiceLineModel *newServiceLinesModel(QObject *parent)
{
    QList<Column> columns = {
        text("工号", &ServiceLineRow::WaiterCode),
        text("房床", &ServiceLineRow::RoomDetailName),
        text("派工", &ServiceLineRow::WaiterPzTime),
        text("起钟", &ServiceLineRow::SvrStartTime),
        text("落钟", &ServiceLineRow::SvrEndTime),
        text("类型", &ServiceLineRow::NowShift),
        text("服务项目", &ServiceLineRow::DishName),
        {QStringLiteral("提成"), [](const ServiceLineRow &r) -> Cell { return r.WaiterPayMoney; }},
        {QStringLiteral("小费"), [](const ServiceLineRow &r) -> Cell { return r.FeeMoney; }},
        text("派工员", &ServiceLineRow::AdminName),
        text("下单日", &ServiceLineRow::BuyDishDate),
        text("营业日", &ServiceLineRow::BusinessDate),
        text("结帐日", &ServiceLineRow::CheckoutDate),
        {QStringLiteral("备注"), [](const ServiceLineRow &r) -> Cell { return r.remark(); }},
    };
    return new ServiceLineModel(std::move(columns), lineKey, parent);
}

QTableView *newLineGrid(QAbstractItemModel *model, const QString &objectName, QWidget *parent)
{
    // After makeRowGrid, the only change is an interactive header, so the user can drag the widths
    // that fitLineColumns sets.
    QTableView *grid = makeRowGrid(parent, objectName);
    grid->setModel(model);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

QPushButton *newBarButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    // The 36-pixel height matches the date boxes and the code box of ServiceSearchBar, so a row of
    // bar widgets lines up.
    b->setMinimumSize(minWidth, 36);
    // With auto-default off, focusing the button does not make it the dialog's default button, so
    // Enter reaches other handlers, such as the code box's returnPressed.
    b->setAutoDefault(false);
    return b;
}

void fitLineColumns(QTableView *grid)
{
    grid->resizeColumnsToContents();
    // The last column stretches to the grid's edge; a width set on it would
    // push it past the edge and bring up a needless scroll bar.
    const int columns = grid->model()->columnCount() - (grid->horizontalHeader()->stretchLastSection() ? 1 : 0);
    // Each column gets 8 pixels of padding and at least 56: a contents width of 40 becomes max(48,
    // 56) = 56, and 70 becomes 78.
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, qMax(grid->columnWidth(c) + 8, 56));
}

ServiceSearchBar::ServiceSearchBar(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    // No margins, so the bar lines up with the window's other rows.
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("营业日"), this));
    // Gives both date boxes the same display format, calendar popup and height; the object name is
    // what sets them apart.
    auto dateBox = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setMinimumHeight(36);
        return d;
    };
    dtpFrom = dateBox("dtpFrom");
    lay->addWidget(dtpFrom);
    lay->addWidget(new QLabel(QStringLiteral("至"), this));
    dtpTo = dateBox("dtpTo");
    lay->addWidget(dtpTo);
    lay->addSpacing(16);
    // Kept as a member because setCodeMode relabels it.
    lblCode = new QLabel(QStringLiteral("工号"), this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lay->addWidget(lblCode);
    EdtCode = new QLineEdit(this);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setMinimumHeight(36);
    EdtCode->setMaximumWidth(160);
    lay->addWidget(EdtCode);
    btnSearch = newBarButton(QStringLiteral("查询"), "btnSearch", this);
    lay->addWidget(btnSearch);
    lay->addStretch();
    // Pressing Enter in the code box clicks the search button, so it runs the same slot a mouse
    // click would.
    connect(EdtCode, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
}

void ServiceSearchBar::setCodeMode(const QString &codeMode)
{
    // Any mode other than exactly "WaiterCode", an empty one included, switches the box to shift
    // cards.
    m_cards = codeMode != QLatin1String("WaiterCode");
    lblCode->setText(m_cards ? QStringLiteral("卡号") : QStringLiteral("工号"));
}

void ServiceSearchBar::setDates(const QDate &from, const QDate &to)
{
    dtpFrom->setDate(from);
    dtpTo->setDate(to);
}

std::optional<ServiceSearch> ServiceSearchBar::search(Db &db, Prompter &prompter, bool lookUpEmpty) const
{
    ServiceSearch s;
    // Both dates go out as yyyy-MM-dd text; for example, 5 March 2024 becomes "2024-03-05".
    s.fromDate = dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.toDate = dtpTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.waiterCode = EdtCode->text().trimmed();
    // In card mode the typed text is a card and is replaced by the technician number that
    // waiterOfShiftCard returns. An empty box is looked up only when lookUpEmpty is set; otherwise
    // the empty code goes out as it is. In number mode the trimmed text goes out unchanged.
    if (m_cards && (lookUpEmpty || !s.waiterCode.isEmpty())) {
        const std::optional<QString> waiter = waiterOfShiftCard(db, s.waiterCode);
        if (!waiter) {
            // An unknown card shows a message and returns nullopt, so the caller has no search to
            // run.
            prompter.information(QStringLiteral("没有对应卡号的技师!"));
            return std::nullopt;
        }
        s.waiterCode = *waiter;
    }
    return s;
}

} // namespace lumba::dispatch

#include "moc_ServiceLineViews.cpp"
