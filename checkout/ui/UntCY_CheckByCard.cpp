/*
 * Shows a modal dialog for choosing the card or on-account client that pays for or discounts a
 * bill. Every decision is left to a CardPaymentChoice that FormShow creates; until then, each
 * handler returns early. Before each call into that object, syncFromEdits copies the widgets' text
 * into it, and afterwards showLogic writes its state back. While showLogic runs or the discount
 * combobox is refilled, m_syncing is set, so the grid and combobox handlers ignore changes the
 * code makes itself. Stripe, IC and visual card readers each produce a number that is handed to
 * deviceNumber; fingerprints arrive through the engine's onCaptured callback.
 */
#include "checkout/ui/UntCY_CheckByCard.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/devices/CardReaders.h"
#include "core/devices/Fingerprint.h"
#include "core/devices/VisualCard.h"
#include "core/ui/CardNumberEdit.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "members/MemberCardReads.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;

// The button takes no focus and is never auto-default, so keyboard focus stays in the card edits
// and Enter in an edit cannot press it.
QPushButton *wideTouchButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setMinimumWidth(110);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The edit is read-only and takes no focus, so Tab and Enter pass over it; showLogic fills it.
QLineEdit *readOnlyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumHeight(32);
    return e;
}

// The figures a card page shows, with their captions.
struct ShownField
{
    // This name is both the key shownValue looks up and the suffix of the display edit's object
    // name, e.g. prefix "EdtJiFen" plus "Memo".
    const char *field;
    const char *caption;
};
// Order matters: buildCardPage places entry i in grid row 1 + i/2, two per row, so reordering
// moves the edits on screen. Any page other than these three gets an empty list.
QList<ShownField> shownFields(CardPage page)
{
    switch (page) {
    case CardPage::StoredValue:
        return {{"CardFaceID", "卡面编号"}, {"ClientName", "客户姓名"}, {"MoneyOrTimes", "卡内余额"},
                {"XFMoneyOrTimes", "消费总额"}, {"NowJiFen", "当前积分"}, {"isQianZhangXiaoFei", "允许赊帐"},
                {"AgioRate", "折扣率"}, {"EndDate", "有效日期"}, {"HotelID", "发卡门店"},
                {"CreateDate", "发卡日期"}, {"PrvRealDate", "上次消费"}, {"Memo", "备注"}};
    case CardPage::Points:
        return {{"CardFaceID", "卡面编号"}, {"ClientName", "客户姓名"}, {"XFMoneyOrTimes", "消费总额"},
                {"NowJiFen", "当前积分"}, {"AgioRate", "折扣率"}, {"EndDate", "有效日期"}, {"HotelID", "发卡门店"},
                {"CreateDate", "发卡日期"}, {"PrvRealDate", "上次消费"}, {"Memo", "备注"}};
    case CardPage::Count:
        return {{"CardFaceID", "卡面编号"}, {"ClientName", "客户姓名"}, {"MoneyOrTimes", "剩余次数"},
                {"XFMoneyOrTimes", "已用次数"}, {"NowJiFen", "当前积分"}, {"AgioRate", "折扣率"},
                {"EndDate", "有效日期"}, {"HotelID", "发卡门店"}, {"CreateDate", "发卡日期"},
                {"PrvRealDate", "上次消费"}, {"Memo", "备注"}};
    default: return {};
    }
}

// Turns a field name into a pointer to a CardShown member and reads it, e.g. "NowJiFen" reads
// s.NowJiFen; a name not in the table gives an empty string.
QString shownValue(const CardShown &s, const QString &field)
{
    // This is a function-local static, so the table is built once, on the first call.
    static const QHash<QString, QString CardShown::*> members{
        {QStringLiteral("CardFaceID"), &CardShown::CardFaceID},   {QStringLiteral("ClientName"), &CardShown::ClientName},
        {QStringLiteral("MoneyOrTimes"), &CardShown::MoneyOrTimes}, {QStringLiteral("XFMoneyOrTimes"), &CardShown::XFMoneyOrTimes},
        {QStringLiteral("NowJiFen"), &CardShown::NowJiFen},         {QStringLiteral("isQianZhangXiaoFei"), &CardShown::isQianZhangXiaoFei},
        {QStringLiteral("AgioRate"), &CardShown::AgioRate},         {QStringLiteral("Memo"), &CardShown::Memo},
        {QStringLiteral("EndDate"), &CardShown::EndDate},           {QStringLiteral("HotelID"), &CardShown::HotelID},
        {QStringLiteral("CreateDate"), &CardShown::CreateDate},     {QStringLiteral("PrvRealDate"), &CardShown::PrvRealDate}};
    const auto m = members.value(field);
    return m ? s.*m : QString();
}

// Returns one column of the sys_system row whose MokuanID is 'SN', as text. ReadIcCard uses it to
// read IcCardType.
QString systemSetting(Db &db, const QString &column)
{
    // Column names come from this file only.
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM sys_system WHERE MokuanID = 'SN'")).toString();
}

} // namespace

// The order of the addTab calls matters. pageChanged turns a tab index straight into a CardPage,
// and keyPressEvent maps F2–F6 to indices 0–4, so moving a tab changes which page the logic is
// told about.
TFrmCY_CheckByCard::TFrmCY_CheckByCard(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmCY_CheckByCard"));
    setWindowTitle(QStringLiteral("卡类打折结帐"));
    // No border icons: the dialog closes through its buttons and keys only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setEscapeCloses(true); // Esc is "Esc 放弃"
    setEnterMovesFocus(false);
    resize(860, 600);

    auto *root = new QVBoxLayout(this);
    Pgc = new QTabWidget(this);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    Pgc->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 36px; min-width: 110px; }"));
    root->addWidget(Pgc, 1);

    // buildCardPage assigns EdtIdCardCode and EdtIdCardPwd through its reference and pointer
    // arguments.
    btnIDAgio = buildCardPage(CardPage::StoredValue, EdtIdCardCode, &EdtIdCardPwd, true);
    btnIDAgio->setObjectName(QStringLiteral("btnIDAgio"));
    Pgc->addTab(btnIDAgio, QStringLiteral("F2 充值卡"));

    // The discount card page is built inline: a combobox of card names, a read-only rate, a number
    // edit and a clear button.
    btnYhkAgio = new QWidget(Pgc);
    btnYhkAgio->setObjectName(QStringLiteral("btnYhkAgio"));
    {
        auto *g = new QGridLayout(btnYhkAgio);
        CbxYHK = new QComboBox(btnYhkAgio);
        CbxYHK->setObjectName(QStringLiteral("CbxYHK"));
        CbxYHK->setMinimumHeight(40);
        EdtYhkRate = readOnlyEdit(btnYhkAgio, QStringLiteral("EdtYhkRate"));
        EdtYhkNo = makeMaskedEdit(btnYhkAgio, QStringLiteral("EdtYhkNo"));
        g->addWidget(new QLabel(QStringLiteral("优惠卡"), btnYhkAgio), 0, 0);
        g->addWidget(CbxYHK, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("折扣率"), btnYhkAgio), 1, 0);
        g->addWidget(EdtYhkRate, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("卡号"), btnYhkAgio), 2, 0);
        g->addWidget(EdtYhkNo, 2, 1);
        auto *clear = wideTouchButton(QStringLiteral("置空"), QStringLiteral("btnYhkClear"), btnYhkAgio);
        connect(clear, &QPushButton::clicked, this, &TFrmCY_CheckByCard::clearClick);
        g->addWidget(clear, 3, 1, Qt::AlignLeft);
        g->setRowStretch(4, 1);
        g->setColumnStretch(1, 1);
        // Choosing a name makes the logic take that card; showLogic then shows its rate, and focus
        // moves to the number edit so the card can be entered next.
        connect(CbxYHK, &QComboBox::textActivated, this, [this](const QString &name) {
            if (!m_logic || m_syncing)
                return;
            m_logic->chooseDiscountCard(name);
            showLogic();
            EdtYhkNo->setFocus();
        });
    }
    Pgc->addTab(btnYhkAgio, QStringLiteral("F3 优惠卡"));

    btnJiFenAgio = buildCardPage(CardPage::Points, EdtJiFenCard, nullptr, false);
    btnJiFenAgio->setObjectName(QStringLiteral("btnJiFenAgio"));
    Pgc->addTab(btnJiFenAgio, QStringLiteral("F4 积分卡"));

    btnGuaZhang = new QWidget(Pgc);
    btnGuaZhang->setObjectName(QStringLiteral("btnGuaZhang"));
    {
        auto *v = new QVBoxLayout(btnGuaZhang);
        DbGridClient = makeRowGrid(btnGuaZhang, QStringLiteral("DbGridClient"), 32);
        // Columns are computed per row from CardClientRow; the rate is shown with two decimals.
        // The final lambda yields each row's WldwID.
        m_clients = std::make_unique<RowTableModel<CardClientRow>>(
            QList<RowTableModel<CardClientRow>::Column>{
                {QStringLiteral("挂帐客户编号"), [](const CardClientRow &r) { return Cell(r.WldwID); }},
                {QStringLiteral("挂帐客户姓名"), [](const CardClientRow &r) { return Cell(r.UnitName); }},
                {QStringLiteral("折扣率"), [](const CardClientRow &r) { return Cell(QString::number(r.AgioRate, 'f', 2)); }},
                {QStringLiteral("挂帐上限"), [](const CardClientRow &r) { return Cell(r.LimitMoney); }},
                {QStringLiteral("挂帐总额"), [](const CardClientRow &r) { return Cell(r.GuazhangMoney); }},
                {QStringLiteral("消费总额"), [](const CardClientRow &r) { return Cell(r.XfSumMoney); }}},
            [](const CardClientRow &r) { return r.WldwID; });
        DbGridClient->setModel(m_clients.get());
        DbGridClient->setSelectionBehavior(QAbstractItemView::SelectRows);
        DbGridClient->setSelectionMode(QAbstractItemView::SingleSelection);
        DbGridClient->setContextMenuPolicy(Qt::NoContextMenu);
        // The filter lets eventFilter confirm on Enter and swallow copy and paste in the grid.
        DbGridClient->installEventFilter(this);
        v->addWidget(DbGridClient, 1);
        connect(DbGridClient, &QTableView::doubleClicked, this, [this] { btnClientClick(); });
        // Keeps the logic's currentClient equal to the grid's current row, except while showLogic
        // is reselecting rows.
        connect(DbGridClient->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    if (m_logic && !m_syncing)
                        m_logic->currentClient = current.row();
                });
    }
    Pgc->addTab(btnGuaZhang, QStringLiteral("F5 挂帐客户"));

    btnJiCiCard = buildCardPage(CardPage::Count, EdtJiCiCardNo, &EdtJiCiCardPwd, true);
    btnJiCiCard->setObjectName(QStringLiteral("btnJiCiCard"));
    Pgc->addTab(btnJiCiCard, QStringLiteral("F6 计次卡+时段卡"));

    TabSheet1 = new QWidget(Pgc);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto *h = new QHBoxLayout(TabSheet1);
        // The photo and signature labels share the row equally; showLogic fills them.
        for (QLabel **img : {&ClientPhotoImg, &ClientSignImg}) {
            *img = new QLabel(TabSheet1);
            (*img)->setFrameShape(QFrame::Box);
            (*img)->setAlignment(Qt::AlignCenter);
            (*img)->setMinimumSize(240, 240);
            h->addWidget(*img, 1);
        }
        ClientPhotoImg->setObjectName(QStringLiteral("ClientPhotoImg"));
        ClientSignImg->setObjectName(QStringLiteral("ClientSignImg"));
    }
    Pgc->addTab(TabSheet1, QStringLiteral("照片签名"));
    // pageChanged is connected only after every tab exists. It also returns early while m_logic is
    // null, so the tab changes made during construction are ignored.
    connect(Pgc, &QTabWidget::currentChanged, this, &TFrmCY_CheckByCard::pageChanged);

    auto *bar = new QHBoxLayout;
    clientLabel = new QLabel(QStringLiteral("★挂帐客户"), this);
    EdtClientName = new QLineEdit(this);
    EdtClientName->setObjectName(QStringLiteral("EdtClientName"));
    EdtClientName->setMinimumHeight(40);
    EdtClientName->installEventFilter(this);
    // textEdited fires only for typing, not for setText, so the client list is refiltered only by
    // the user.
    connect(EdtClientName, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!m_logic)
            return;
        m_logic->filterClients(t);
        showLogic();
    });
    bar->addWidget(clientLabel);
    bar->addWidget(EdtClientName, 1);
    btnHandAudit = wideTouchButton(QStringLiteral("手工输卡审核"), QStringLiteral("btnHandAudit"), this);
    btnClient = wideTouchButton(QStringLiteral("+ 确 定"), QStringLiteral("btnClient"), this);
    btnClientCancel = wideTouchButton(QStringLiteral("Esc 放弃"), QStringLiteral("btnClientCancel"), this);
    bar->addStretch(0);
    bar->addWidget(btnHandAudit);
    bar->addWidget(btnClient);
    bar->addWidget(btnClientCancel);
    root->addLayout(bar);
    connect(btnHandAudit, &QPushButton::clicked, this, &TFrmCY_CheckByCard::btnHandAuditClick);
    connect(btnClient, &QPushButton::clicked, this, &TFrmCY_CheckByCard::btnClientClick);
    connect(btnClientCancel, &QPushButton::clicked, this, &TFrmCY_CheckByCard::btnClientCancelClick);
    // The client filter row stays hidden until pageChanged shows it on the on-account page.
    clientLabel->hide();
    EdtClientName->hide();
}

// Fingerprint capture is stopped before the members are destroyed. m_finger's onCaptured callback
// captures this.
TFrmCY_CheckByCard::~TFrmCY_CheckByCard()
{
    if (m_logic)
        m_logic->stopFingerprint();
}

// The edit gets the application clock and sends its keys through this form's eventFilter.
CardNumberEdit *TFrmCY_CheckByCard::makeMaskedEdit(QWidget *parent, const QString &name)
{
    auto *e = new CardNumberEdit(context().clock, parent);
    e->setObjectName(name);
    e->installEventFilter(this);
    return e;
}

// Builds one card page and returns the created edits through the number and password parameters; a
// null password means the page has no password edit. Each display edit is registered in m_shown
// under its page and field, which is how showLogic finds it. Card number and password are on row
// 0, the figures start at row 1, two per row, and the buttons come after them.
QWidget *TFrmCY_CheckByCard::buildCardPage(CardPage page, CardNumberEdit *&number, CardNumberEdit **password, bool fingerprint)
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    g->setHorizontalSpacing(8);
    // The prefix is used in the object names of the display edits and buttons, and focusName finds
    // widgets by those names.
    const QString prefix = page == CardPage::StoredValue ? QStringLiteral("EdtIdCard")
                           : page == CardPage::Points    ? QStringLiteral("EdtJiFen")
                                                         : QStringLiteral("EdtJiCi");
    number = makeMaskedEdit(w, page == CardPage::StoredValue ? QStringLiteral("EdtIdCardCode")
                               : page == CardPage::Points    ? QStringLiteral("EdtJiFenCard")
                                                             : QStringLiteral("EdtJiCiCardNo"));
    g->addWidget(new QLabel(QStringLiteral("卡  号"), w), 0, 0);
    g->addWidget(number, 0, 1);
    if (password) {
        *password = makeMaskedEdit(w, page == CardPage::StoredValue ? QStringLiteral("EdtIdCardPwd")
                                                                    : QStringLiteral("EdtJiCiCardPwd"));
        g->addWidget(new QLabel(QStringLiteral("密  码"), w), 0, 2);
        g->addWidget(*password, 0, 3);
    }
    const QList<ShownField> fields = shownFields(page);
    for (int i = 0; i < fields.size(); ++i) {
        auto *e = readOnlyEdit(w, prefix + QString::fromLatin1(fields[i].field));
        m_shown[int(page)].insert(QString::fromLatin1(fields[i].field), e);
        g->addWidget(new QLabel(QString::fromUtf8(fields[i].caption), w), 1 + i / 2, (i % 2) * 2);
        g->addWidget(e, 1 + i / 2, (i % 2) * 2 + 1);
    }
    auto *buttons = new QHBoxLayout;
    auto add = [&](const QString &caption, const QString &name, void (TFrmCY_CheckByCard::*slot)()) {
        auto *b = wideTouchButton(caption, name, w);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(QStringLiteral("置空"), prefix + QStringLiteral("Clear"), &TFrmCY_CheckByCard::clearClick);
    add(QStringLiteral("读磁条卡"), prefix + QStringLiteral("Stripe"), &TFrmCY_CheckByCard::ReadStripeCard);
    add(QStringLiteral("读IC卡  "), prefix + QStringLiteral("Ic"), &TFrmCY_CheckByCard::ReadIcCard);
    add(QStringLiteral("读可视卡"), prefix + QStringLiteral("Visual"), &TFrmCY_CheckByCard::ReadVisualCard);
    if (fingerprint)
        add(QStringLiteral("读指纹  "), prefix + QStringLiteral("Finger"), &TFrmCY_CheckByCard::fingerprintClick);
    buttons->addStretch(1);
    // The buttons go on the row after the last figure row. With 12 fields: rows 1–6 hold the
    // figures, last = 1 + 13/2 = 7, and row 8 stretches. With 11 fields, i = 10 is on row 6 and
    // last is again 7.
    const int last = 1 + (int(fields.size()) + 1) / 2;
    g->addLayout(buttons, last, 0, 1, 4);
    g->setRowStretch(last + 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return w;
}

void TFrmCY_CheckByCard::firstShow()
{
    FormShow();
}

// Reads the card settings first; if that fails, the dialog is rejected before any logic exists. A
// fingerprint engine is created only when isLsMemberInFd, trimmed and lowercased, is "m" or "k" ("
// M " qualifies). The logic's environment gives it the database, a lazy head-office connection,
// the clock, the prompter, supervisor audit, ini reads and the engine pointer.
void TFrmCY_CheckByCard::FormShow()
{
    AppContext &ctx = context();
    const QString cardTimes = ctx.session.text(QStringLiteral("isCardTimesAuit"));
    CardChoiceSettings settings;
    // This calls QDialog::reject directly, so the override, and with it cancel, is not reached
    // while m_logic is still null.
    if (!runScreenAction(prompter(), kFailure, [&] { settings = readCardChoiceSettings(db(), cardTimes); })) {
        QDialog::reject();
        return;
    }
    const QString mode = settings.isLsMemberInFd.trimmed().toLower();
    if (mode == QLatin1String("m") || mode == QLatin1String("k"))
        m_finger = createFingerprintEngine(ctx.ini(), programDir());
    CardChoiceEnvironment env{db(),
                              [&ctx]() -> Db * {
                                  // The head-office connection is opened only when the logic asks
                                  // for it; if opening fails, the lambda returns null.
                                  return ctx.PubDM.openHeadOffice(nullptr) ? &ctx.PubDM.ZdAdoConn() : nullptr;
                              },
                              ctx.clock,
                              prompter(),
                              [this](const QString &code) {
                                  return RequestSupervisorAudit(context(), this, code, 0, true).AuditResult;
                              },
                              [this](const QString &section, const QString &key) { return ReadIniValue(section, key); },
                              m_finger.get()};
    m_logic = std::make_unique<CardPaymentChoice>(std::move(env), settings);
    m_logic->CheckoutDate = CheckoutDate;
    if (m_finger)
        m_finger->onCaptured = [this](const QString &t) {
            syncFromEdits();
            runScreenAction(prompter(), kFailure, [&] { m_logic->fingerCaptured(t); });
            showLogic();
        };
    runScreenAction(prompter(), kFailure, [&] { m_logic->show(); });
    for (CardNumberEdit *e : {EdtIdCardCode, EdtIdCardPwd, EdtJiFenCard, EdtJiCiCardNo, EdtJiCiCardPwd, EdtYhkNo}) {
        e->startDialog(ctx.ini(), cardTimes);
        // The dialog's logic times typed numbers; the edit only masks them.
        e->allowHandEntry();
    }
    // The combobox is filled in the order of discountCards and left with no selection; index -1 is
    // read by syncFromEdits as no card.
    m_syncing = true;
    CbxYHK->clear();
    for (const DiscountCardRow &d : std::as_const(m_logic->discountCards))
        CbxYHK->addItem(d.YHKName);
    CbxYHK->setCurrentIndex(-1);
    m_syncing = false;
    // QTabWidget emits currentChanged only on a real change, so pageChanged does not run here if
    // this tab is already current.
    Pgc->setCurrentWidget(btnIDAgio);
    showLogic();
    EdtIdCardCode->setFocus();
}

// Must run before any logic call that reads input, or the logic acts on stale text. A combobox
// with no selection becomes an empty CbxYHK.
void TFrmCY_CheckByCard::syncFromEdits()
{
    if (!m_logic)
        return;
    CardPaymentChoice &l = *m_logic;
    l.EdtIdCardCode = EdtIdCardCode->text();
    l.EdtIdCardPwd = EdtIdCardPwd->text();
    l.EdtJiFenCard = EdtJiFenCard->text();
    l.EdtJiCiCardNo = EdtJiCiCardNo->text();
    l.EdtJiCiCardPwd = EdtJiCiCardPwd->text();
    l.EdtYhkNo = EdtYhkNo->text();
    l.CbxYHK = CbxYHK->currentIndex() < 0 ? QString() : CbxYHK->currentText();
    l.EdtClientName = EdtClientName->text();
}

// Text is written only when it differs, so unchanged edits keep their cursor and selection.
// m_syncing stays set throughout, so setRows and selectRow do not overwrite currentClient through
// currentRowChanged.
void TFrmCY_CheckByCard::showLogic()
{
    if (!m_logic)
        return;
    m_syncing = true;
    const CardPaymentChoice &l = *m_logic;
    auto set = [](QLineEdit *e, const QString &t) {
        if (e->text() != t)
            e->setText(t);
    };
    set(EdtIdCardCode, l.EdtIdCardCode);
    set(EdtIdCardPwd, l.EdtIdCardPwd);
    set(EdtJiFenCard, l.EdtJiFenCard);
    set(EdtJiCiCardNo, l.EdtJiCiCardNo);
    set(EdtJiCiCardPwd, l.EdtJiCiCardPwd);
    set(EdtYhkNo, l.EdtYhkNo);
    // An empty name clears the selection, and so does a name not in the list, because findText
    // returns -1.
    if (l.CbxYHK.isEmpty())
        CbxYHK->setCurrentIndex(-1);
    else
        CbxYHK->setCurrentIndex(CbxYHK->findText(l.CbxYHK));
    set(EdtYhkRate, l.CbxYHK.isEmpty() ? QString() : QString::number(l.EdtYhkRate, 'f', 2));
    for (auto page = m_shown.cbegin(); page != m_shown.cend(); ++page) {
        // A page with no entry in shown gives a default CardShown, so its display edits are
        // emptied.
        const CardShown s = l.shown.value(page.key());
        for (auto f = page.value().cbegin(); f != page.value().cend(); ++f)
            set(f.value(), shownValue(s, f.key()));
    }
    m_clients->setRows(l.visibleClients);
    // A negative currentClient leaves the grid's selection as setRows left it.
    if (l.currentClient >= 0)
        DbGridClient->selectRow(l.currentClient);
    DbGridClient->resizeColumnsToContents();
    // The image is scaled to the label's current size, keeping its aspect ratio. Empty or
    // undecodable bytes clear the label.
    auto picture = [](QLabel *label, const QByteArray &bytes) {
        QPixmap p;
        if (!bytes.isEmpty() && p.loadFromData(bytes))
            label->setPixmap(p.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            label->clear();
    };
    picture(ClientPhotoImg, l.ClientPhotoImg);
    picture(ClientSignImg, l.ClientSignImg);
    m_syncing = false;
}

// Finds a child by object name. An empty or unknown name does nothing; for a line edit, the text
// is selected so typing replaces it.
void TFrmCY_CheckByCard::focusName(const QString &name)
{
    if (name.isEmpty())
        return;
    if (QWidget *w = findChild<QWidget *>(name)) {
        w->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
    }
}

// The edits are synced before setPage so the logic keeps what was typed on the page being left.
// The client filter row shows only on the on-account page, and focus goes to the widget the logic
// names for the new page.
void TFrmCY_CheckByCard::pageChanged(int index)
{
    if (!m_logic)
        return;
    const CardPage page = CardPage(index);
    syncFromEdits();
    runScreenAction(prompter(), kFailure, [&] { m_logic->setPage(page); });
    const bool clients = page == CardPage::OnAccount;
    clientLabel->setVisible(clients);
    EdtClientName->setVisible(clients);
    showLogic();
    focusName(m_logic->pageFocus());
}

// The filter sees a key before the edit applies it. Enter in a card number edit runs enterNumber
// and is swallowed; if a stored-value card was found and its number is not empty, focus moves to
// the password.
bool TFrmCY_CheckByCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_logic) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == EdtIdCardCode || watched == EdtJiFenCard || watched == EdtJiCiCardNo) {
            auto *e = static_cast<QLineEdit *>(watched);
            if (enter) {
                syncFromEdits();
                runScreenAction(prompter(), kFailure, [&] { m_logic->enterNumber(); });
                showLogic();
                if (m_logic->foundCard() && watched == EdtIdCardCode && !EdtIdCardCode->text().isEmpty())
                    EdtIdCardPwd->setFocus();
                return true;
            }
            // keyPressed gets the edit's text from before this key. Keys with no printable text,
            // such as arrows, are not passed on.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                m_logic->keyPressed(e->text());
        } else if (enter && (watched == EdtYhkNo || watched == EdtIdCardPwd || watched == EdtJiCiCardPwd)) {
            // Enter in the discount card number or either password confirms the choice.
            btnClientClick();
            return true;
        } else if (enter && watched == EdtClientName) {
            // Enter in the client filter moves to the grid, where a second Enter confirms.
            DbGridClient->setFocus();
            return true;
        } else if (enter && watched == DbGridClient) {
            btnClientClick();
            return true;
        }
        // Copy and paste are swallowed in the client grid. Other keys fall through to the base
        // class.
        if (watched == DbGridClient && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)))
            return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

// F2–F6 select tabs 0–4, e.g. F4 gives index 2, the points page; the picture tab has no key. Esc
// cancels and Plus confirms. On the on-account page, Up or Down first moves focus into the grid
// without moving the row.
void TFrmCY_CheckByCard::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_F2 && k <= Qt::Key_F6) {
        Pgc->setCurrentIndex(k - Qt::Key_F2);
        return;
    }
    if (k == Qt::Key_Escape) {
        btnClientCancelClick();
        return;
    }
    if (k == Qt::Key_Plus) {
        btnClientClick();
        return;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && Pgc->currentWidget() == btnGuaZhang && !DbGridClient->hasFocus()) {
        DbGridClient->setFocus();
        return;
    }
    TFrmPub_UntLogoForm::keyPressEvent(e);
}

// On the on-account page, the grid's current row wins; with no valid index, the logic keeps its
// own currentClient. If ok fails, closes stays false; otherwise ok says whether to close or which
// widget to focus.
void TFrmCY_CheckByCard::btnClientClick()
{
    if (!m_logic)
        return;
    syncFromEdits();
    if (Pgc->currentWidget() == btnGuaZhang) {
        const QModelIndex current = DbGridClient->currentIndex();
        m_logic->currentClient = current.isValid() ? current.row() : m_logic->currentClient;
    }
    bool closes = false;
    QString focus;
    runScreenAction(prompter(), kFailure, [&] { closes = m_logic->ok(&focus); });
    showLogic();
    if (closes) {
        m_logic->stopFingerprint();
        accept();
        return;
    }
    focusName(focus);
}

// Calls the base QDialog::reject directly; the reject override calls this method, so calling it
// again would recurse.
void TFrmCY_CheckByCard::btnClientCancelClick()
{
    if (m_logic) {
        m_logic->cancel();
        m_logic->stopFingerprint();
    }
    QDialog::reject();
}

// Every reject goes through btnClientCancelClick, so the logic's cancel and fingerprint stop run
// however the dialog is dismissed.
void TFrmCY_CheckByCard::reject()
{
    btnClientCancelClick();
}

// Unlike the other handlers, this one neither syncs the edits nor refreshes the display.
void TFrmCY_CheckByCard::btnHandAuditClick()
{
    if (!m_logic)
        return;
    m_logic->handAudit();
}

// The edits are synced first so the logic knows the page's current text before clearPage empties
// it; focus then returns to the page's input widget.
void TFrmCY_CheckByCard::clearClick()
{
    if (!m_logic)
        return;
    syncFromEdits();
    m_logic->clearPage();
    showLogic();
    focusName(m_logic->pageFocus());
}

// The readers are created for each read. An exception or a failed read leaves the number empty,
// and that empty number is still passed to deviceNumber.
void TFrmCY_CheckByCard::ReadStripeCard()
{
    if (!m_logic)
        return;
    QString number;
    try {
        CardReaders readers(context().ini(), prompter(),
                            createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
        const CardNumberResult r = readers.ReadMagCardNumber();
        if (r.ok)
            number = r.cardNumber.trimmed();
    } catch (const std::exception &) {
    }
    syncFromEdits();
    runScreenAction(prompter(), kFailure, [&] { m_logic->deviceNumber(number); });
    showLogic();
}

// The reader type comes from sys_system. If it is empty or "0", a prompt is shown and nothing is
// read.
void TFrmCY_CheckByCard::ReadIcCard()
{
    if (!m_logic)
        return;
    QString type;
    runScreenAction(prompter(), kFailure, [&] { type = systemSetting(db(), QStringLiteral("IcCardType")).trimmed(); });
    if (type.isEmpty() || type == QLatin1String("0")) {
        prompter().information(QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
        return;
    }
    // The read starts from no card.
    syncFromEdits();
    // startRead and showLogic run before the blocking read, so the display is already cleared
    // while the reader waits.
    m_logic->startRead();
    showLogic();
    QString number;
    try {
        CardReaders readers(context().ini(), prompter(),
                            createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
        number = members::readOpeningIcCard(readers, prompter(), type).trimmed();
    } catch (const std::exception &) {
    }
    runScreenAction(prompter(), kFailure, [&] { m_logic->deviceNumber(number); });
    showLogic();
}

// The port setting comes from the CY_config row with the lowest RowID. The wait callback processes
// events so the window keeps repainting during the read.
void TFrmCY_CheckByCard::ReadVisualCard()
{
    if (!m_logic)
        return;
    QString com;
    runScreenAction(prompter(), kFailure, [&] {
        com = db().scalar(QStringLiteral("SELECT VisualCardCom FROM CY_config ORDER BY RowID LIMIT 1")).toString();
    });
    QString number;
    try {
        const auto card = createVisualCard(context().ini(), programDir());
        number = readVisualCardNumber(*card, members::visualCardPort(com), [] { QCoreApplication::processEvents(); }).trimmed();
    } catch (const std::exception &) {
    }
    if (number.isEmpty())
        return; // a failed read leaves the number as it was
    syncFromEdits();
    runScreenAction(prompter(), kFailure, [&] { m_logic->deviceNumber(number); });
    showLogic();
}

// The current edits reach the logic before fingerprintButton; a captured print arrives later
// through the onCaptured callback set in FormShow.
void TFrmCY_CheckByCard::fingerprintClick()
{
    if (!m_logic)
        return;
    syncFromEdits();
    m_logic->fingerprintButton();
    showLogic();
}

} // namespace lumba::checkout

#include "moc_UntCY_CheckByCard.cpp"
