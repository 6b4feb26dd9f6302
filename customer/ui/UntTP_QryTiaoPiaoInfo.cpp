/*
 * Builds a search dialog with two tabs, tickets and coupons, each holding a period, a type lookup,
 * a kind-of-use choice and a state choice; the ticket tab also has a number range. On first show,
 * FormShow sets every date to today, clears every choice, shows only the tab named by QueryMode
 * and opens both type lists. "确定" clears old results and, by QueryMode, calls that tab's search
 * handler, which stores a TicketSearch or CouponSearch in an optional. Any rejection clears both,
 * so after the dialog returns the caller reads ticketSearch() or couponSearch(), and an empty
 * optional means there is nothing to run.
 */
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "customer/TicketCodes.h"
#include "customer/ui/TicketWidgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <tuple>

namespace lumba::customer {

namespace {

// The choice made in a group, or -1.
int choiceOf(const QButtonGroup *group)
{
    // QButtonGroup gives -1 when no button is checked, so callers test for >= 0 before using the
    // id as an index into their own lists.
    return group->checkedId();
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while every
// button is cleared and then set back. Without this, the last choice would stay checked into the
// next use.
void clearChoice(QButtonGroup *group)
{
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// The period row: "有效日期" from and to.
void periodRow(QGridLayout *grid, QWidget *page, QDateEdit *from, QDateEdit *to)
{
    // The label goes in column 0 and the from/to pair in column 1 of row 0, so both tabs start
    // with the period.
    formLabel(grid, QStringLiteral("有效日期"), 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(from, 1);
    row->addWidget(new QLabel(QStringLiteral("至"), page));
    row->addWidget(to, 1);
    grid->addLayout(row, 0, 1);
}

// Never shown. The constructor connects its clicked signal to the tab's search handler, and
// BtnSaveClick calls those handlers directly.
QPushButton *hiddenSearchButton(QWidget *page, const char *name)
{
    auto *b = new QPushButton(page);
    b->setObjectName(QString::fromLatin1(name));
    b->hide();
    return b;
}

// The rows of a page after its numbers, from `row` on: the family's type,
// the kind of use ("消费模式") and the state, then the page's hidden
// search button (`names` gives the four their object names); the rest of
// the page stays empty.
std::tuple<TCodeEdMlt *, QButtonGroup *, QButtonGroup *, QPushButton *>
typeRows(TFrmPub_UntLogoForm *form, QGridLayout *grid, QWidget *page, int row, TicketFamily family,
         TypedLookupList<TicketType> **types, const std::array<const char *, 4> &names, const QString &typeCaption,
         const QStringList &modes, const QString &statusCaption, const QStringList &states)
{
    // The edit is handed the address of the form's list pointer (m_ticketTypes or m_couponTypes),
    // which FormShow later opens.
    TCodeEdMlt *type = ticketTypeEdit(form, page, types, family);
    type->setObjectName(QString::fromLatin1(names[0]));
    formLabel(grid, typeCaption, row, 0);
    grid->addWidget(type, row, 1);
    QWidget *box = nullptr;
    // `box` receives the widget that holds the buttons, and that widget is what goes into the
    // grid.
    QButtonGroup *mode = choiceButtons(page, names[1], modes, 3, &box);
    formLabel(grid, QStringLiteral("消费模式"), row + 1, 0);
    grid->addWidget(box, row + 1, 1);
    QButtonGroup *status = choiceButtons(page, names[2], states, 2, &box);
    formLabel(grid, statusCaption, row + 2, 0);
    grid->addWidget(box, row + 2, 1);
    QPushButton *search = hiddenSearchButton(page, names[3]);
    // Column 1 takes the spare width. Row row+3 takes the spare height, which keeps the rows at
    // the top: the ticket tab (row 2) uses rows 2 to 4 and stretches row 5, and the coupon tab
    // (row 1) uses rows 1 to 3 and stretches row 4.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row + 3, 1);
    return {type, mode, status, search};
}

// What the two searches share: the period, the type chosen and the kind
// of use.
template <typename Search>
Search searchOf(QDateEdit *from, QDateEdit *to, TCodeEdMlt *typeEdit, TypedLookupList<TicketType> *types,
                TicketFamily family, const QButtonGroup *modes)
{
    Search s;
    s.validFrom = from->date();
    s.validTo = to->date();
    // With no type chosen, typeId keeps its default.
    if (const TicketType *t = chosenType(typeEdit, types))
        s.typeId = t->CheckTypeID;
    const int mode = choiceOf(modes);
    if (mode >= 0)
        s.kind = familyCodes(family).kinds().at(mode);
    return s;
}

} // namespace

TFrmTP_QryTiaoPiaoInfo::TFrmTP_QryTiaoPiaoInfo(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_QryTiaoPiaoInfo"));
    setWindowTitle(QStringLiteral("套票套券查询"));

    // The ticket page, in the dialog's own first page.
    pgc->setTabText(0, QStringLiteral("套票查询"));
    // The ticket tab reuses the base dialog's first tab and its queryBox. Its type rows start at
    // row 2, below the period and the number range.
    tbTaoPiao = tbFirst;
    queryBox->setTitle(QString());
    QWidget *page = queryBox;
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(8);
    dtpStart = dateBox(page, "dtpStart");
    dtpEnd = dateBox(page, "dtpEnd");
    periodRow(grid, page, dtpStart, dtpEnd);
    EdtStartCode = ticketBox(page, "EdtStartCode");
    EdtEndCode = ticketBox(page, "EdtEndCode");
    formLabel(grid, QStringLiteral("套票编号"), 1, 0);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(EdtStartCode, 1);
    numbers->addWidget(new QLabel(QStringLiteral("至"), page));
    numbers->addWidget(EdtEndCode, 1);
    grid->addLayout(numbers, 1, 1);
    std::tie(EdtTaoPiaoType, RgpTaoPiaoMode, RgpTaoPiaoStatus, btnPhSearch) = typeRows(
        this, grid, page, 2, TicketFamily::Ticket, &m_ticketTypes,
        {"EdtTaoPiaoType", "RgpTaoPiaoMode", "RgpTaoPiaoStatus", "btnPhSearch"}, QStringLiteral("套票类别"),
        {QStringLiteral("現金套票"), QStringLiteral("商品套票"), QStringLiteral("商品折扣套票")}, QStringLiteral("套票状态"),
        {QStringLiteral("待售"), QStringLiteral("已售"), QStringLiteral("已用"), QStringLiteral("作廢")});

    // The coupon page.
    tbTaoQuan = new QWidget(pgc);
    tbTaoQuan->setObjectName(QStringLiteral("tbTaoQuan"));
    pgc->addTab(tbTaoQuan, QStringLiteral("套券查询"));
    auto *inner = new QVBoxLayout(tbTaoQuan);
    auto *couponBox = new QGroupBox(tbTaoQuan);
    inner->addWidget(couponBox);
    page = couponBox;
    grid = new QGridLayout(page);
    grid->setVerticalSpacing(8);
    dtpQStart = dateBox(page, "dtpQStart");
    dtpQEnd = dateBox(page, "dtpQEnd");
    periodRow(grid, page, dtpQStart, dtpQEnd);
    std::tie(EdtTaoQuanType, RgpTaoQuanMode, RgpTaoQuanStatus, btnTaoQuan) = typeRows(
        this, grid, page, 1, TicketFamily::Coupon, &m_couponTypes,
        {"EdtTaoQuanType", "RgpTaoQuanMode", "RgpTaoQuanStatus", "btnTaoQuan"}, QStringLiteral("套券类别"),
        {QStringLiteral("現金套券"), QStringLiteral("商品套券"), QStringLiteral("商品折扣套券")}, QStringLiteral("套券状态"),
        {QStringLiteral("正常"), QStringLiteral("收回"), QStringLiteral("报废"), QStringLiteral("销售")});

    // Each hidden search button leads to its tab's handler, which only builds and stores the
    // search. Only BtnSaveClick ends the dialog.
    connect(BtnSave, &QPushButton::clicked, this, &TFrmTP_QryTiaoPiaoInfo::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmTP_QryTiaoPiaoInfo::BtnExitClick);
    connect(btnPhSearch, &QPushButton::clicked, this, &TFrmTP_QryTiaoPiaoInfo::btnPhSearchClick);
    connect(btnTaoQuan, &QPushButton::clicked, this, &TFrmTP_QryTiaoPiaoInfo::btnTaoQuanClick);
    // Esc, the close button and "取消" alike hand back nothing.
    connect(this, &QDialog::rejected, this, &TFrmTP_QryTiaoPiaoInfo::clearResults);
    resize(560, 360);
}

void TFrmTP_QryTiaoPiaoInfo::firstShow()
{
    // FormShow resets fields only on the first show. Later shows keep what was typed, apart from
    // the tab choice made in showEvent.
    FormShow();
}

void TFrmTP_QryTiaoPiaoInfo::showEvent(QShowEvent *e)
{
    TFrmPub_UntQryWin::showEvent(e);
    // The base shows the first page; this dialog shows the page of its mode.
    pgc->setCurrentWidget(QueryMode == QLatin1String("TaoQuan") ? tbTaoQuan : tbTaoPiao);
}

void TFrmTP_QryTiaoPiaoInfo::FormShow()
{
    // Clears any search left from an earlier use so that it cannot be handed back again.
    clearResults();
    const QDate today = context().clock.today();
    for (QDateEdit *d : {dtpStart, dtpEnd, dtpQStart, dtpQEnd})
        d->setDate(today);
    for (QButtonGroup *g : {RgpTaoPiaoMode, RgpTaoPiaoStatus, RgpTaoQuanMode, RgpTaoQuanStatus})
        clearChoice(g);
    const bool coupons = QueryMode == QLatin1String("TaoQuan");
    // Only the tab of the mode is visible. Any value other than "TaoQuan" shows the ticket tab.
    pgc->setTabVisible(pgc->indexOf(tbTaoPiao), !coupons);
    pgc->setTabVisible(pgc->indexOf(tbTaoQuan), coupons);
    // Both type lists are opened whatever the mode. A failure is reported under "读取资料失败!" and the
    // remaining steps still run.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        m_ticketTypes->open();
        m_couponTypes->open();
    });
    pgc->setCurrentWidget(coupons ? tbTaoQuan : tbTaoPiao);
    if (coupons)
        dtpQStart->setFocus();
    else
        dtpStart->setFocus();
}

void TFrmTP_QryTiaoPiaoInfo::clearResults()
{
    m_ticketSearch.reset();
    m_couponSearch.reset();
}

void TFrmTP_QryTiaoPiaoInfo::btnPhSearchClick()
{
    auto s = searchOf<TicketSearch>(dtpStart, dtpEnd, EdtTaoPiaoType, m_ticketTypes, TicketFamily::Ticket,
                                    RgpTaoPiaoMode);
    // The number range is trimmed, and an empty field is passed on as an empty string.
    s.fromNumber = EdtStartCode->text().trimmed();
    s.toNumber = EdtEndCode->text().trimmed();
    const int status = choiceOf(RgpTaoPiaoStatus);
    // The ticket state is stored as the chosen id in text, so the third button ("已用", id 2)
    // becomes "2".
    if (status >= 0)
        s.status = QString::number(status);
    m_ticketSearch = s;
}

void TFrmTP_QryTiaoPiaoInfo::btnTaoQuanClick()
{
    auto s = searchOf<CouponSearch>(dtpQStart, dtpQEnd, EdtTaoQuanType, m_couponTypes, TicketFamily::Coupon,
                                    RgpTaoQuanMode);
    // The ids map onto the op-mode codes in the order of the buttons: "正常", "收回", "报废", "销售".
    static const QStringList modes{CouponOpMode::Registered, CouponOpMode::TakenBack, CouponOpMode::Scrapped, CouponOpMode::Sold};
    const int status = choiceOf(RgpTaoQuanStatus);
    if (status >= 0)
        s.opMode = modes.at(status);
    m_couponSearch = s;
}

void TFrmTP_QryTiaoPiaoInfo::BtnSaveClick()
{
    // If QueryMode is neither value, no search is stored, yet the dialog still accepts, so the
    // caller finds nothing to run.
    clearResults();
    if (QueryMode == QLatin1String("TaoPiao"))
        btnPhSearchClick();
    else if (QueryMode == QLatin1String("TaoQuan"))
        btnTaoQuanClick();
    accept();
}

void TFrmTP_QryTiaoPiaoInfo::BtnExitClick()
{
    clearResults();
    // reject() also emits rejected, which clears the results a second time. That costs nothing.
    reject();
}

} // namespace lumba::customer

#include "moc_UntTP_QryTiaoPiaoInfo.cpp"
