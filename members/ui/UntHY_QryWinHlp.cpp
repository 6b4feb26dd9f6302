/*
 * Builds one query page per row of kPages, each in its own tab. FormShow reads the analysis kind
 * from QueryKind and hides every other tab. It resets each page's dates to today and opens the
 * store list of the page shown, plus its card-type list when the head office opens. BtnSaveClick
 * gathers that page's fields into a MemberAnalysisFilter kept in m_result, fills the text results
 * the caller reads, and accepts. Exit and reject clear all results, so a cancelled dialog leaves
 * no filter behind.
 */
#include "members/ui/UntHY_QryWinHlp.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "members/CardPreIssue.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/QueryPageParts.h"

#include <QButtonGroup>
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

using K = MemberAnalysisKind;

// One row per query page: its kind, its caption, and which optional fields it gets.
struct PageText
{
    K kind;
    const char *caption;
    bool card;      // a "卡号" field
    bool storeRule; // "以发卡店为准" / "以消费店为准"
};

// buildPage reads kPages[int(kind)], and the tabs are added in this order. So the row for each
// kind has to sit at index int(kind), which is also its tab index.
const PageText kPages[] = {
    {K::BirthDay, "* 生日分析", true, false},
    {K::EndDate, "到期分析", true, false},
    {K::MemberOrder, "排行分析", true, true},
    {K::AddCardValue, "充值方式", false, true},
};

TCodeEdMlt *lookupBox(QWidget *parent, const QString &name)
{
    auto *e = new TCodeEdMlt(parent);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    e->setMinimumWidth(180);
    return e;
}

// The chosen row of a lookup: filled when the field holds text and the
// list has rows.
template <typename Row>
const Row *chosen(TCodeEdMlt *box, TypedLookupList<Row> *list)
{
    // A blank field, an empty list or a list with no current row gives null. The filter then
    // carries no condition for that lookup.
    if (!box || !list)
        return nullptr;
    box->commitText();
    if (box->text().trimmed().isEmpty() || list->isEmpty() || !list->hasCurrent())
        return nullptr;
    return &list->current();
}

} // namespace

TFrmHY_QryWinHlp::TFrmHY_QryWinHlp(AppContext &ctx, QWidget *parent) : TFrmPub_UntQryWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_QryWinHlp"));
    setWindowTitle(QStringLiteral("会员分析"));
    queryBox->setTitle(QString());
    for (const PageText &t : kPages) {
        // Only the birthday page passes true here.
        QWidget *page = queryPageBox(this, t.kind == K::BirthDay, QString::fromUtf8(t.caption));
        m_pages << buildPage(page, t.kind);
        m_pages.last().page = queryPageTab(this, page);
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_QryWinHlp::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmHY_QryWinHlp::BtnExitClick);
    // Rejecting the dialog, by Esc or by closing it, clears the results as the exit button does.
    connect(this, &QDialog::rejected, this, &TFrmHY_QryWinHlp::clearResults);
}

TFrmHY_QryWinHlp::~TFrmHY_QryWinHlp() = default;

TFrmHY_QryWinHlp::Page TFrmHY_QryWinHlp::buildPage(QWidget *page, MemberAnalysisKind kind)
{
    const PageText &t = kPages[int(kind)];
    // The kind's name prefixes each widget's object name, so the same field on different pages
    // gets a distinct name.
    const QString prefix = memberAnalysisKindName(kind);
    Page p;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    int row = 0;
    // Only the birthday, end-date and order pages get a card-number field.
    if (t.card) {
        p.card = new QLineEdit(page);
        p.card->setObjectName(prefix + QStringLiteral("_EdtCardCode"));
        p.card->setMinimumHeight(32);
        grid->addWidget(queryLabel(QStringLiteral("卡号"), page), row, 0);
        grid->addWidget(p.card, row, 1);
        ++row;
    }
    p.from = queryDateBox(page, prefix + QStringLiteral("_EdtStartDate"));
    p.to = queryDateBox(page, prefix + QStringLiteral("_EdtEndDate"));
    grid->addWidget(queryLabel(QStringLiteral("日期"), page), row, 0);
    grid->addWidget(p.from, row, 1);
    grid->addWidget(queryLabel(QStringLiteral("至"), page), row, 2);
    grid->addWidget(p.to, row, 3);
    ++row;

    p.store = lookupBox(page, prefix + QStringLiteral("_EdtHotel"));
    // The store list reads from the local database when opened. The card-type list below reads
    // from the head office.
    p.stores = new TypedLookupList<StoreChoice>(
        [this] { return queryStores(context().db()); },
        {{QStringLiteral("HotelID"), [](const StoreChoice &s) { return s.HotelID; }},
         {QStringLiteral("HotelName"), [](const StoreChoice &s) { return s.HotelName; }}},
        {{QStringLiteral("店号"), [](const StoreChoice &s) -> Cell { return s.HotelID; }},
         {QStringLiteral("店名"), [](const StoreChoice &s) -> Cell { return s.HotelName; }}},
        this);
    p.store->setCodeQuery(p.stores);
    p.store->setReturnFieldName(QStringLiteral("HotelID"));
    // The field stores the HotelID but shows the store's name once the list is open and has a
    // current row.
    p.store->OnGetDisplayText = [list = p.stores](TCodeEdMlt *, QString &text) {
        if (list->isOpen() && list->hasCurrent())
            text = list->current().HotelName;
    };
    grid->addWidget(queryLabel(QStringLiteral("店名"), page), row, 0);
    grid->addWidget(p.store, row, 1);

    p.type = lookupBox(page, prefix + QStringLiteral("_EdtCardType"));
    p.types = new TypedLookupList<CardType>(
        [this] { return headOfficeCardTypes(headOfficeOf(context())); },
        {{QStringLiteral("CardTypeID"), [](const CardType &c) { return c.CardTypeID; }},
         {QStringLiteral("CardTypeName"), [](const CardType &c) { return c.CardTypeName; }}},
        {{QStringLiteral("类型编号"), [](const CardType &c) -> Cell { return c.CardTypeID; }},
         {QStringLiteral("卡类型"), [](const CardType &c) -> Cell { return c.CardTypeName; }}},
        this);
    p.type->setCodeQuery(p.types);
    p.type->setReturnFieldName(QStringLiteral("CardTypeID"));
    p.type->OnGetDisplayText = [list = p.types](TCodeEdMlt *, QString &text) {
        if (list->isOpen() && list->hasCurrent())
            text = list->current().CardTypeName;
    };
    grid->addWidget(queryLabel(QStringLiteral("卡类型"), page), row, 2);
    grid->addWidget(p.type, row, 3);
    ++row;

    // The order and top-up pages choose the store rule, defaulting to the issuing store.
    if (t.storeRule)
        p.storeRule = queryRadios(page, prefix + QStringLiteral("_RgpStoreRule"),
                             {QStringLiteral("以发卡店为准"), QStringLiteral("以消费店为准")}, 0, grid, row++, QString());
    // The birthday page defaults to "生日" and "All". Every other page gets card-kind radios that
    // default to "所有".
    if (kind == K::BirthDay) {
        p.birthMode = queryRadios(page, prefix + QStringLiteral("_RgpBirthMode"), {QStringLiteral("出生日期"), QStringLiteral("生日")},
                             1, grid, row++, QStringLiteral("分类"));
        p.sex = queryRadios(page, prefix + QStringLiteral("_RgpSex"),
                       {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("All")}, 2, grid, row++,
                       QStringLiteral("性别"));
    } else {
        p.kinds = queryRadios(page, prefix + QStringLiteral("_RgpCardKind"),
                         {QStringLiteral("所有"), QStringLiteral("充值卡"), QStringLiteral("计次卡/包时卡")}, 0, grid, row++,
                         QString());
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The stretch below the last row keeps the fields at the top of the page.
    grid->setRowStretch(row, 1);
    return p;
}

void TFrmHY_QryWinHlp::firstShow()
{
    FormShow();
}

void TFrmHY_QryWinHlp::showEvent(QShowEvent *e)
{
    TFrmPub_UntQryWin::showEvent(e);
    // The base shows the first page; this dialog shows the page of its kind.
    if (m_kind)
        pgc->setCurrentIndex(int(*m_kind));
}

void TFrmHY_QryWinHlp::FormShow()
{
    clearResults();
    // An unknown name gives no kind. Every tab is then hidden, no list is opened and saving does
    // nothing.
    m_kind = memberAnalysisKindFromName(QueryKind);
    const QDate today = context().clock.today();
    for (const Page &p : std::as_const(m_pages)) {
        p.from->setDate(today);
        p.to->setDate(today);
    }
    for (int i = 0; i < pgc->count(); ++i)
        pgc->setTabVisible(i, m_kind && i == int(*m_kind));
    if (!m_kind)
        return;
    // The two lookups of the page shown: the stores, and the card types on
    // the head office. A list that cannot be read stays empty and adds no
    // condition.
    const Page &p = page(*m_kind);
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { p.stores->open(); });
    // With a null prompter, a failed head-office connection shows no message here. The card-type
    // list stays empty, so it adds no condition.
    if (context().PubDM.openHeadOffice(nullptr))
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { p.types->open(); });
    pgc->setCurrentIndex(int(*m_kind));
    if (p.card)
        p.card->setFocus();
}

void TFrmHY_QryWinHlp::clearResults()
{
    m_result.reset();
    ResultCardKind.clear();
    ResultStartDate.clear();
    ResultEndDate.clear();
    ResultCaption.clear();
}

void TFrmHY_QryWinHlp::BtnExitClick()
{
    clearResults();
    reject();
}

void TFrmHY_QryWinHlp::BtnSaveClick()
{
    if (!m_kind)
        return;
    const Page &p = page(*m_kind);
    MemberAnalysisFilter f;
    f.kind = *m_kind;
    // Pages without a card field send an empty card number.
    f.card = p.card ? p.card->text().trimmed() : QString();
    f.from = p.from->date();
    f.to = p.to->date();
    if (const StoreChoice *s = chosen(p.store, p.stores)) {
        f.hotelId = s->HotelID;
        f.hotelName = s->HotelName;
    }
    if (const CardType *t = chosen(p.type, p.types)) {
        f.cardTypeId = t->CardTypeID;
        f.cardTypeName = t->CardTypeName;
    }
    if (p.birthMode)
        f.birthMode = p.birthMode->checkedId() == 0 ? MemberAnalysisFilter::BirthMode::BirthDate
                                                    : MemberAnalysisFilter::BirthMode::Birthday;
    if (p.sex)
        f.sex = MemberAnalysisFilter::Sex(qBound(0, p.sex->checkedId(), 2));
    if (p.kinds)
        f.cardKinds = MemberAnalysisFilter::CardKinds(qBound(0, p.kinds->checkedId(), 2));
    if (p.storeRule)
        f.byOperatingStore = p.storeRule->checkedId() == 1;
    m_result = f;
    // The end-date analysis leaves both date results empty. The other kinds send their dates as
    // yyyy-MM-dd text.
    if (f.kind != K::EndDate) {
        ResultStartDate = f.from.toString(QStringLiteral("yyyy-MM-dd"));
        ResultEndDate = f.to.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Only the order analysis returns a card-kind text, and only the top-up analysis returns a
    // caption.
    if (f.kind == K::MemberOrder)
        ResultCardKind = memberAnalysisCardKind(f);
    if (f.kind == K::AddCardValue)
        ResultCaption = memberAnalysisCaption(f);
    accept();
}

} // namespace lumba::members

#include "moc_UntHY_QryWinHlp.cpp"
