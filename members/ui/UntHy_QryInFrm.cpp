/*
 * Builds one tab page per row of kQueryPages and shows only the page named by QueryMode. FormShow
 * fills every page's store and card-type boxes, each behind a blank entry, sets all dates to today
 * and selects the mode's page; showEvent reselects it after the base has chosen its own page.
 * BtnSaveClick reads the chosen page into a CardQueryFilter, keeps it as the result and accepts;
 * the exit button rejects.
 */
#include "members/ui/UntHy_QryInFrm.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "members/CardPreIssue.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/QueryPageParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// The captions of one page; a null card caption means no card box, and a false type means no
// card-type box.
struct QueryPageText
{
    CardQueryMode mode;
    const char *caption;
    const char *holder;
    const char *card;  // null: no card box
    const char *dates;
    bool type;
};

// Rows must follow CardQueryMode's order: buildPage reads kQueryPages[int(mode)], pages are
// appended in table order, and the tab index used for a mode is int(mode).
const QueryPageText kQueryPages[] = {
    {CardQueryMode::Member, "* 充值卡", "持卡人", "卡号", "办卡日期", true},
    {CardQueryMode::GuaZhang, "* 挂帐客户", "客户名称", nullptr, "登记日期", false},
    {CardQueryMode::JiFenCard, "* 积分卡", "持卡人", "积分卡号", "办卡日期", true},
    {CardQueryMode::JiCiCard, "* 计次包段卡", "持卡人", "计次包段卡号", "办卡日期", true},
    {CardQueryMode::AddMoney, "* 充值分析", "持卡人", "卡号", "充值日期", true},
    {CardQueryMode::tbHYFX, "* 会员分析", "持卡人", "卡号", "日期", true},
};

} // namespace

TFrmHy_QryInFrm::TFrmHy_QryInFrm(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHy_QryInFrm"));
    setWindowTitle(QStringLiteral("会员分析"));
    queryBox->setTitle(QString());
    for (const QueryPageText &t : kQueryPages) {
        // Each page gets its title from the table and is then wrapped into a tab; the stored page
        // becomes that tab widget.
        QWidget *page = queryPageBox(this, t.mode == CardQueryMode::Member, QString::fromUtf8(t.caption));
        m_pages << buildPage(page, t.mode);
        m_pages.last().page = queryPageTab(this, page);
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHy_QryInFrm::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmHy_QryInFrm::~TFrmHy_QryInFrm() = default;

TFrmHy_QryInFrm::Page TFrmHy_QryInFrm::buildPage(QWidget *page, CardQueryMode mode)
{
    const QueryPageText &t = kQueryPages[int(mode)];
    // Object names are the mode's name plus a suffix, as in prefix + "_EdtHolder", so each page's
    // fields stay distinct.
    const QString prefix = cardQueryModeName(mode);
    Page p;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // row counts grid rows; each optional radio group takes the next row and advances it.
    int row = 0;
    p.holder = new QLineEdit(page);
    p.holder->setObjectName(prefix + QStringLiteral("_EdtHolder"));
    p.holder->setMinimumHeight(32);
    grid->addWidget(queryLabel(QString::fromUtf8(t.holder), page), row, 0);
    grid->addWidget(p.holder, row, 1);
    if (t.card) {
        p.card = new QLineEdit(page);
        p.card->setObjectName(prefix + QStringLiteral("_EdtCardCode"));
        p.card->setMinimumHeight(32);
        grid->addWidget(queryLabel(QString::fromUtf8(t.card), page), row, 2);
        grid->addWidget(p.card, row, 3);
    }
    ++row;
    p.from = queryDateBox(page, prefix + QStringLiteral("_EdtFromDate"));
    p.to = queryDateBox(page, prefix + QStringLiteral("_EdtToDate"));
    grid->addWidget(queryLabel(QString::fromUtf8(t.dates), page), row, 0);
    grid->addWidget(p.from, row, 1);
    grid->addWidget(queryLabel(QStringLiteral("至"), page), row, 2);
    grid->addWidget(p.to, row, 3);
    ++row;
    p.store = new QComboBox(page);
    p.store->setObjectName(prefix + QStringLiteral("_EdtHotel"));
    p.store->setMinimumHeight(32);
    p.store->setMinimumContentsLength(10);
    grid->addWidget(queryLabel(QStringLiteral("店名"), page), row, 0);
    grid->addWidget(p.store, row, 1);
    if (t.type) {
        p.type = new QComboBox(page);
        p.type->setObjectName(prefix + QStringLiteral("_EdtCardType"));
        p.type->setMinimumHeight(32);
        p.type->setMinimumContentsLength(10);
        grid->addWidget(queryLabel(QStringLiteral("卡类型"), page), row, 2);
        grid->addWidget(p.type, row, 3);
    }
    ++row;
    // Only the recharge page gets the recharge kind, only the tbHYFX page gets the operation and
    // log kind, and both get the store rule.
    if (mode == CardQueryMode::AddMoney) {
        p.rechargeKind = queryRadios(page, prefix + QStringLiteral("_EdtRechargeKind"),
                                     {QStringLiteral("所有"), QStringLiteral("充值卡充值"), QStringLiteral("计次卡充值"),
                                      QStringLiteral("包段卡充值"), QStringLiteral("挂帐结算")},
                                     0, grid, row++, QStringLiteral("统计标准"));
    }
    if (mode == CardQueryMode::tbHYFX) {
        p.operation = queryRadios(page, prefix + QStringLiteral("_EdtOperation"),
                                  {QStringLiteral("所有"), QStringLiteral("充值"), QStringLiteral("消费"), QStringLiteral("积分")},
                                  0, grid, row++, QStringLiteral("操作"));
        p.logKind = queryRadios(page, prefix + QStringLiteral("_EdtCardKind"),
                                {QStringLiteral("充值卡"), QStringLiteral("计次卡"), QStringLiteral("包段卡"), QStringLiteral("积分卡"),
                                 QStringLiteral("挂帐结算")},
                                0, grid, row++, QString());
    }
    if (mode == CardQueryMode::AddMoney || mode == CardQueryMode::tbHYFX) {
        p.storeRule = queryRadios(page, prefix + QStringLiteral("_EdtStoreRule"),
                                  {QStringLiteral("以发卡店为准"), QStringLiteral("以消费店为准")}, 0, grid, row++, QString());
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The row after the last field takes the spare height, so the fields stay at the top.
    grid->setRowStretch(row, 1);
    return p;
}

void TFrmHy_QryInFrm::firstShow()
{
    FormShow();
}

void TFrmHy_QryInFrm::showEvent(QShowEvent *e)
{
    TFrmPub_UntQryWin::showEvent(e);
    // The base shows the first page; this dialog shows the page of its mode.
    if (m_mode) {
        pgc->setCurrentIndex(int(*m_mode));
        page(*m_mode).holder->setFocus();
    }
}

void TFrmHy_QryInFrm::FormShow()
{
    // The two lookup lists: the stores, and the card types on the head
    // office. A list that cannot be read stays empty and adds no condition.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_stores = queryStores(context().db()); });
    // The card types are read only when the head office opens; otherwise m_types keeps what it
    // held and the type boxes are filled from that.
    if (context().PubDM.openHeadOffice(nullptr))
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_types = headOfficeCardTypes(headOfficeOf(context())); });
    const QDate today = context().clock.today();
    for (const Page &p : std::as_const(m_pages)) {
        p.from->setDate(today);
        p.to->setDate(today);
        p.store->clear();
        // The blank first entry has empty data, so leaving it chosen gives an empty hotelId in the
        // filter; the type box works the same way.
        p.store->addItem(QString(), QString());
        for (const StoreChoice &s : std::as_const(m_stores))
            p.store->addItem(s.HotelName, s.HotelID);
        if (p.type) {
            p.type->clear();
            p.type->addItem(QString(), QString());
            for (const CardType &t : std::as_const(m_types))
                p.type->addItem(t.CardTypeName, t.CardTypeID);
        }
    }
    // An unknown QueryMode gives no mode: every tab is hidden and BtnSaveClick does nothing.
    m_mode = cardQueryModeFromName(QueryMode);
    for (int i = 0; i < pgc->count(); ++i)
        pgc->setTabVisible(i, m_mode && i == int(*m_mode));
    if (m_mode) {
        pgc->setCurrentIndex(int(*m_mode));
        page(*m_mode).holder->setFocus();
    }
}

void TFrmHy_QryInFrm::BtnSaveClick()
{
    if (!m_mode)
        return;
    // Only the page of the mode is read; a box the page lacks gives an empty string.
    const Page &p = page(*m_mode);
    CardQueryFilter f;
    f.mode = *m_mode;
    f.from = p.from->date();
    f.to = p.to->date();
    f.holder = p.holder->text().trimmed();
    f.card = p.card ? p.card->text().trimmed() : QString();
    f.hotelId = p.store->currentData().toString();
    f.cardTypeId = p.type ? p.type->currentData().toString() : QString();
    // A group with nothing checked reports -1, which qMax turns into the first choice.
    if (p.rechargeKind)
        f.rechargeKind = CardQueryFilter::RechargeKind(qMax(0, p.rechargeKind->checkedId()));
    if (p.operation)
        f.operation = CardQueryFilter::Operation(qMax(0, p.operation->checkedId()));
    if (p.logKind)
        f.logKind = CardQueryFilter::LogKind(qMax(0, p.logKind->checkedId()));
    // Only id 1 sets byOperatingStore; any other id, -1 included, leaves it false.
    if (p.storeRule)
        f.byOperatingStore = p.storeRule->checkedId() == 1;
    // Only the tbHYFX page also hands its dates out as yyyy-MM-dd text in FromDate and ToDate.
    if (f.mode == CardQueryMode::tbHYFX) {
        FromDate = f.from.toString(QStringLiteral("yyyy-MM-dd"));
        ToDate = f.to.toString(QStringLiteral("yyyy-MM-dd"));
    }
    m_result = f;
    accept();
}

} // namespace lumba::members

#include "moc_UntHy_QryInFrm.cpp"
