/*
 * A recharge dialog for three kinds of member card: stored value, count and time period. The
 * RechargeKind given to the constructor picks the labels, the card group, the messages and the
 * report through rechargeKindInfo. FormShow loads the business date, the payment types and a bill
 * number. The card number then arrives by typing, by a reader, or by a fingerprint match, and
 * lookUp fetches the card from the head office into m_card. For stored value, CalcCardValue turns
 * the amount received into the value credited, and m_valueTyped records whether the operator
 * overrode it. BtnSaveClick checks every box, then posts and commits in one cross-database
 * transaction, prints the slip and closes with Saved set to "y".
 */
#include "members/ui/UntHY_CardAddMoney.h"

#include "core/HeldRow.h"
#include "core/AccountLedger.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/devices/CardReaders.h"
#include "core/devices/Fingerprint.h"
#include "core/ui/CardNumberEdit.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowServices.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "members/ui/CardDialogDevices.h"
#include "core/ui/FinancePicks.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// The end-date picker shows nothing while it holds this date: a card
// whose end date is no date leaves it so, and the save asks for one.
const QDate kNoDate(1900, 1, 1);

// Drops trailing zeros and then the dot, but only when the text has a dot: "12.50" gives "12.5",
// "12.00" gives "12", and "100" stays "100".
QString trimmedAmount(Money m)
{
    QString t = m.toString();
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// Edit boxes of the dialog have no context menu: nothing is pasted
// through one.
void noMenu(QWidget *w)
{
    w->setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace

TFrmHY_CardAddMoney::TFrmHY_CardAddMoney(AppContext &ctx, RechargeKind kind, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_kind(kind), m_info(rechargeKindInfo(kind))
{
    // Each kind of recharge gets its own object name.
    setObjectName(kind == RechargeKind::StoredValue ? QStringLiteral("TFrmHY_MemberAddMoney")
                  : kind == RechargeKind::Count     ? QStringLiteral("TFrmHY_JiCiCardAddMoney")
                                                    : QStringLiteral("TFrmHY_ShiDuanCardAddMoney"));
    setWindowTitle(m_info.caption);
    // No close box: the dialog ends through Esc, 退出 or a saved recharge.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Enter does not move focus here; eventFilter gives Enter its own meaning in the amount box.
    setEnterMovesFocus(false);
    buildForm();
}

TFrmHY_CardAddMoney::~TFrmHY_CardAddMoney()
{
    // endFingerprint returns at once when the engine is already gone, so running it again after
    // closeEvent does not shut the engine down a second time.
    endFingerprint();
}

QString TFrmHY_CardAddMoney::setting(const QString &column) const
{
    return catalogueSetting(context(), column);
}

QString TFrmHY_CardAddMoney::systemSetting(const QString &column) const
{
    return members::systemSetting(context(), column);
}

void TFrmHY_CardAddMoney::buildForm()
{
    // A recharge dialog deletes nothing, so the base window's delete button is hidden.
    btnDel->hide();
    BtnSave->setText(QStringLiteral("PgDn 充值确定"));
    BtnExit->setText(QStringLiteral("Esc 退出"));
    btnDesgKCD = new QPushButton(QStringLiteral("设计充值单"), Panel1);
    btnDesgKCD->setObjectName(QStringLiteral("btnDesgKCD"));
    // Report designers are not part of this system.
    btnDesgKCD->hide();
    pgc->setTabText(0, m_info.caption);

    QWidget *page = TabSheet1;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Adds a right-aligned label at the given grid cell and returns it.
    const auto label = [&](const QString &text, int r, int c) {
        auto *l = new QLabel(text, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, c);
        return l;
    };
    // The buttons take no focus, so Tab moves only between the boxes, while clicks still work.
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // The card number box takes the clock; its cardNumberEntered signal starts a lookup.
    EdtCardID = new CardNumberEdit(context().clock, page);
    EdtCardID->setObjectName(QStringLiteral("EdtCardID"));
    btnCheckCard = button("btnCheckCard", QStringLiteral("验卡"));
    btnHandAudit = button("btnHandAudit", QStringLiteral("手工输卡审核"));
    label(QStringLiteral("卡芯编号"), row, 0);
    grid->addWidget(EdtCardID, row, 1);
    grid->addWidget(btnCheckCard, row, 2);
    grid->addWidget(btnHandAudit, row, 3);
    ++row;

    auto *readers = new QHBoxLayout;
    btnReadChiTiaoCard = button("btnReadChiTiaoCard", QStringLiteral("读磁条卡"));
    btnReadIcCard = button("btnReadIcCard", QStringLiteral("读IC卡"));
    btnReadVisCard = button("btnReadVisCard", QStringLiteral("读可视卡"));
    btnIdZhiWen = button("btnIdZhiWen", QStringLiteral("读指纹  "));
    for (QPushButton *b : {btnReadChiTiaoCard, btnReadIcCard, btnReadVisCard, btnIdZhiWen})
        readers->addWidget(b);
    readers->addStretch();
    grid->addLayout(readers, row, 1, 1, 3);
    ++row;

    // The read-only boxes are filled only by lookUp from the card found.
    EdtCardFaceID = readOnlyBox(page);
    EdtCardFaceID->setObjectName(QStringLiteral("EdtCardFaceID"));
    EdtPersonName = readOnlyBox(page);
    EdtPersonName->setObjectName(QStringLiteral("EdtPersonName"));
    label(QStringLiteral("卡面编号"), row, 0);
    grid->addWidget(EdtCardFaceID, row, 1);
    label(QStringLiteral("持卡人"), row, 2);
    grid->addWidget(EdtPersonName, row, 3);
    ++row;

    EdtSalerName = readOnlyBox(page);
    EdtSalerName->setObjectName(QStringLiteral("EdtSalerName"));
    // A time-period card has no old value box. EdtOldCardValue then stays null, which is why later
    // code checks it before use.
    if (m_kind != RechargeKind::TimePeriod) {
        EdtOldCardValue = readOnlyBox(page);
        EdtOldCardValue->setObjectName(QStringLiteral("EdtOldCardValue"));
        label(m_kind == RechargeKind::StoredValue ? QStringLiteral("原卡中金额") : QStringLiteral("原卡中次数"), row, 0);
        grid->addWidget(EdtOldCardValue, row, 1);
    }
    label(QStringLiteral("推销员"), row, 2);
    grid->addWidget(EdtSalerName, row, 3);
    ++row;

    dbCheckoutType = new QComboBox(page);
    dbCheckoutType->setObjectName(QStringLiteral("dbCheckoutType"));
    EdtAddMoney = new QLineEdit(page);
    EdtAddMoney->setObjectName(QStringLiteral("EdtAddMoney"));
    label(QStringLiteral("收款方式"), row, 0);
    grid->addWidget(dbCheckoutType, row, 1);
    label(QStringLiteral("收到金额"), row, 2);
    grid->addWidget(EdtAddMoney, row, 3);
    ++row;

    EdtCardValue = new QLineEdit(page);
    EdtCardValue->setObjectName(QStringLiteral("EdtCardValue"));
    label(m_kind == RechargeKind::StoredValue ? QStringLiteral("增加金额")
          : m_kind == RechargeKind::Count     ? QStringLiteral("增加次数")
                                              : QStringLiteral("赠送次卡 项目次数"),
          row, 0);
    grid->addWidget(EdtCardValue, row, 1);
    EdtCardEndDate = new QDateEdit(page);
    EdtCardEndDate->setObjectName(QStringLiteral("EdtCardEndDate"));
    EdtCardEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EdtCardEndDate->setCalendarPopup(true);
    // The minimum date together with a blank special text makes the picker look empty while it
    // holds kNoDate.
    EdtCardEndDate->setMinimumDate(kNoDate);
    EdtCardEndDate->setSpecialValueText(QStringLiteral(" "));
    label(QStringLiteral("卡有效期"), row, 2);
    grid->addWidget(EdtCardEndDate, row, 3);
    ++row;

    dbkuID = readOnlyBox(page);
    dbkuID->setObjectName(QStringLiteral("dbkuID"));
    btnKeMu = button("btnKeMu", QStringLiteral("..."));
    auto *keMu = new QHBoxLayout;
    keMu->addWidget(dbkuID);
    keMu->addWidget(btnKeMu);
    dbzhaiyaoID = readOnlyBox(page);
    dbzhaiyaoID->setObjectName(QStringLiteral("dbzhaiyaoID"));
    btnZhaiYao = button("btnZhaiYao", QStringLiteral("..."));
    auto *zhaiYao = new QHBoxLayout;
    zhaiYao->addWidget(dbzhaiyaoID);
    zhaiYao->addWidget(btnZhaiYao);
    label(QStringLiteral("记帐科目"), row, 0);
    grid->addLayout(keMu, row, 1);
    label(QStringLiteral("摘要"), row, 2);
    grid->addLayout(zhaiYao, row, 3);
    ++row;

    dbcwDate = new QLineEdit(page);
    dbcwDate->setObjectName(QStringLiteral("dbcwDate"));
    dbcwBillID = new QLineEdit(page);
    dbcwBillID->setObjectName(QStringLiteral("dbcwBillID"));
    label(QStringLiteral("日期"), row, 0);
    grid->addWidget(dbcwDate, row, 1);
    label(m_kind == RechargeKind::StoredValue ? QStringLiteral("充值单号") : QStringLiteral("单号"), row, 2);
    grid->addWidget(dbcwBillID, row, 3);
    ++row;

    EdtIsInvoice = new QCheckBox(QStringLiteral("是否已给发票"), page);
    EdtIsInvoice->setObjectName(QStringLiteral("EdtIsInvoice"));
    grid->addWidget(EdtIsInvoice, row, 1);
    ++row;
    DBEdit1 = new QLineEdit(page);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    label(QStringLiteral("备注"), row, 0);
    grid->addWidget(DBEdit1, row, 1, 1, 3);
    ++row;
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Every edit box loses its context menu. The old value box is handled on its own because it
    // may not exist.
    for (QLineEdit *e : {EdtAddMoney, EdtCardValue, EdtCardFaceID, EdtPersonName, EdtSalerName, dbkuID, dbzhaiyaoID, dbcwDate,
                         dbcwBillID, DBEdit1})
        noMenu(e);
    if (EdtOldCardValue)
        noMenu(EdtOldCardValue);
    noMenu(EdtCardEndDate);

    // Pressing Enter in the card box, or clicking 验卡, runs the same lookup.
    connect(EdtCardID, &CardNumberEdit::cardNumberEntered, this, [this](const QString &) { btnCheckCardClick(); });
    connect(btnCheckCard, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnCheckCardClick);
    connect(btnHandAudit, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnHandAuditClick);
    connect(btnReadChiTiaoCard, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnReadChiTiaoCardClick);
    connect(btnReadIcCard, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnReadIcCardClick);
    connect(btnReadVisCard, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnReadVisCardClick);
    connect(btnIdZhiWen, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnIdZhiWenClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::btnZhaiYaoClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmHY_CardAddMoney::BtnExitClick);
    // Only a stored-value recharge converts by payment rate, so only it recomputes when the
    // payment type changes. m_autoCalc keeps FormShow's filling of the combo from triggering this.
    if (m_kind == RechargeKind::StoredValue)
        connect(dbCheckoutType, &QComboBox::currentIndexChanged, this, [this] {
            if (m_autoCalc)
                CalcCardValue();
        });
    // textEdited fires only on the operator's own typing, not on setText. The value that
    // CalcCardValue writes therefore leaves the flag false, and only a hand-typed value stops the
    // save from recomputing it.
    connect(EdtCardValue, &QLineEdit::textEdited, this, [this] { m_valueTyped = true; });
}

// The window sees the keys of its controls first (the base window's key
// preview): PgDn saves, Esc leaves, Enter in the amount computes.
bool TFrmHY_CardAddMoney::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in widgets of this same window are taken.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_PageDown) {
            BtnSaveClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            BtnExitClick();
            return true;
        }
        // Enter in the amount box computes the value for stored value and moves on to the count
        // box for a count card. For a time-period card the key is simply swallowed.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == EdtAddMoney) {
            if (m_kind == RechargeKind::StoredValue)
                CalcCardValue();
            else if (m_kind == RechargeKind::Count)
                EdtCardValue->setFocus();
            return true;
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

void TFrmHY_CardAddMoney::firstShow()
{
    FormShow();
}

void TFrmHY_CardAddMoney::FormShow()
{
    // GetBusinessDate also fills BuziDate and BanCiName, which the save later posts.
    if (!GetBusinessDate()) {
        // The day start is malformed (the operator has been told): nothing
        // can be dated, so no recharge is taken.
        reject();
        return;
    }
    EdtCardID->startDialog(context().ini(), context().session.text(QStringLiteral("isCardTimesAuit")));
    // The fingerprint engine runs only when the system setting reads "k"; otherwise its button is
    // hidden.
    if (systemSetting(QStringLiteral("isLsMemberInFd")).trimmed() == QLatin1String("k")) {
        m_finger = createFingerprintEngine(context().ini(), programDir());
        if (m_finger)
            m_fingerCache = m_finger->createTemplateCache();
        // The capture callback is hooked only after the engine has started; a failed start only
        // shows the message.
        if (!m_finger || !m_finger->initEngine()) {
            // The dialog works on without fingerprints.
            prompter().information(QStringLiteral("指纹仪初始化失败!"));
        } else {
            m_finger->onCaptured = [this](const QString &t) { ZKFpEngCapture(t); };
        }
    } else {
        btnIdZhiWen->hide();
    }
    Saved = QStringLiteral("n");
    // m_autoCalc stays false while the payment combo is filled, so the index changes it causes
    // compute nothing.
    m_autoCalc = false;

    runScreenAction(prompter(), QStringLiteral("打开收款方式失败!"), [&] { m_paymentTypes = rechargePaymentTypes(db()); });
    dbCheckoutType->clear();
    for (const RechargePaymentType &t : std::as_const(m_paymentTypes))
        dbCheckoutType->addItem(t.CheckTypeName, t.CheckTypeID);
    // Cash is selected when its ID "XianJin" is among the types; otherwise the first type is.
    const int cash = dbCheckoutType->findData(QStringLiteral("XianJin"));
    dbCheckoutType->setCurrentIndex(cash >= 0 ? cash : 0);
    // Today is only a placeholder; each lookup replaces it with the card's own end date.
    EdtCardEndDate->setDate(context().clock.today());

    // The recharge row's opening values; every opening draws a bill number.
    const QDateTime now = context().clock.now();
    // The opening date is kept apart from dbcwDate, which the operator may edit, and is posted as
    // the request's openedDate.
    m_openedDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    m_keMuId = kRechargeKeMuId;
    m_keMuName = m_info.defaultKeMuName;
    dbkuID->setText(m_keMuName);
    dbcwDate->setText(m_openedDate);
    // A failed bill-number fetch leaves the box empty, and the save then refuses with 请输入充值单号.
    runScreenAction(prompter(), QStringLiteral("取充值单号失败!"),
                    [&] { dbcwBillID->setText(GetBillNo(context().session.hotelId())); });
    // A time-period recharge credits 0 by default; the other kinds start empty so that a value
    // must be computed or typed.
    EdtCardValue->setText(m_kind == RechargeKind::TimePeriod ? QStringLiteral("0") : QString());
    EdtCardID->setFocus();
    m_autoCalc = true;
}

void TFrmHY_CardAddMoney::closeEvent(QCloseEvent *e)
{
    endFingerprint();
    TFrmPub_UntPopWin::closeEvent(e);
}

void TFrmHY_CardAddMoney::endFingerprint()
{
    if (!m_finger)
        return;
    // The callback is cleared first, so no capture can reach the dialog while the engine shuts
    // down. The cache is freed before the engine object is released.
    m_finger->onCaptured = nullptr;
    m_finger->endEngine();
    if (m_fingerCache)
        m_finger->freeTemplateCache(m_fingerCache);
    m_finger.reset();
    m_fingerCache = 0;
}

// ---- Card lookup ----

void TFrmHY_CardAddMoney::lookUp(const QString &number)
{
    // Without the head office open, nothing changes and m_card keeps its last card.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    std::optional<MemberCard> found;
    // When the query fails, the function returns before m_card is assigned, so the previous card
    // stays.
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
            found = CardStore(context().PubDM.ZdAdoConn()).first(number, CardFilter::inUse({m_info.cardKind}));
        }))
        return;
    // A lookup that finds nothing also clears m_card, so the save has to look the card up again.
    m_card = found;
    if (!found) {
        prompter().information(QStringLiteral("该卡不存在或停用!"));
        if (m_kind == RechargeKind::StoredValue)
            EdtSalerName->clear();
        EdtCardID->setFocus();
        return;
    }
    EdtCardFaceID->setText(found->CardFaceID);
    EdtPersonName->setText(found->ClientName);
    if (EdtOldCardValue)
        EdtOldCardValue->setText(trimmedAmount(found->MoneyOrTimes));
    EdtSalerName->setText(found->SalerName);
    // Set again at every lookup: a card whose end date is no date leaves
    // the picker empty, not at another card's date.
    const QDate end = QDate::fromString(found->EndDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    EdtCardEndDate->setDate(end.isValid() ? end : kNoDate);
    EdtAddMoney->setFocus();
}

void TFrmHY_CardAddMoney::btnCheckCardClick()
{
    lookUp(EdtCardID->text().trimmed());
}

void TFrmHY_CardAddMoney::btnHandAuditClick()
{
    if (AskCardAudit(QStringLiteral("CardAudit")))
        EdtCardID->allowHandEntry();
}

bool TFrmHY_CardAddMoney::AskCardAudit(const QString &code)
{
    // Only the code "CardAudit" is handled; any other code is refused.
    if (code == QLatin1String("CardAudit"))
        return EdtCardID->requestHandEntry(context(), this);
    return false;
}

// ---- Readers ----

void TFrmHY_CardAddMoney::btnReadChiTiaoCardClick()
{
    // An empty number means nothing was read, and the card box is then left as it was.
    const QString number = dialogReadMagStripe(context(), this, prompter());
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

void TFrmHY_CardAddMoney::btnReadIcCardClick()
{
    const QString number = dialogReadIcCard(context(), this, prompter());
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

void TFrmHY_CardAddMoney::btnReadVisCardClick()
{
    const QString number = dialogReadVisualCard(context());
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

void TFrmHY_CardAddMoney::btnIdZhiWenClick()
{
    // Only an enrolment in progress is cancelled, so that the engine
    // captures again.
    if (m_finger && m_finger->isEnrolling())
        m_finger->cancelEnroll();
}

void TFrmHY_CardAddMoney::ZKFpEngCapture(const QString &templateText)
{
    // Empty templates are ignored. The head office must be open before members are scanned.
    if (!m_finger || templateText.isEmpty())
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    QString found;
    // Walks the members of this card group in CardCode order and compares the capture with each of
    // their up to three stored templates. The first match wins, so if two cards match, the lower
    // CardCode is taken. A failed query leaves found empty and the box untouched.
    runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
        const QList<QSqlRecord> rows = context().PubDM.ZdAdoConn().rows(
            QStringLiteral("SELECT CardCode, ZkZhiWenOne, ZkZhiWenTwo, ZkZhiWenThree FROM HY_Member WHERE CardGroupID = ? "
                           "ORDER BY CardCode"),
            {m_info.cardKind});
        for (const QSqlRecord &r : rows) {
            for (int i = 1; i <= 3 && found.isEmpty(); ++i) {
                const QString stored = r.value(i).toString().trimmed();
                if (!stored.isEmpty() && m_finger->verifyTemplates(templateText, stored))
                    found = r.value(0).toString().trimmed();
            }
            if (!found.isEmpty())
                break;
        }
    });
    if (!found.isEmpty())
        EdtCardID->fillFromDevice(found);
}

// ---- Subject and summary ----

void TFrmHY_CardAddMoney::btnKeMuClick()
{
    // The subject picked here is what the save checks and posts as keMuId and keMuName.
    pickSubjectInto(context(), this, prompter(), m_keMuId, m_keMuName, dbkuID);
}

void TFrmHY_CardAddMoney::btnZhaiYaoClick()
{
    pickSummaryInto(context(), this, prompter(), m_zhaiYaoId, m_zhaiYaoName, dbzhaiyaoID);
}

// ---- Value credited ----

void TFrmHY_CardAddMoney::CalcCardValue()
{
    // Only a stored-value card converts the amount received into a value, using the card type and
    // the payment type's rate to RMB.
    if (m_kind != RechargeKind::StoredValue)
        return;
    if (!m_card || m_card->CardCode.isEmpty()) {
        prompter().information(QStringLiteral("请先点击验卡!"));
        return;
    }
    // The combo order matches m_paymentTypes, because FormShow filled one from the other; an index
    // outside the list means no payment type is chosen.
    const int i = dbCheckoutType->currentIndex();
    if (i < 0 || i >= m_paymentTypes.size()) {
        prompter().information(QStringLiteral("请先选择收款方式!"));
        return;
    }
    const auto amount = typedAmount(EdtAddMoney->text());
    if (!amount) {
        prompter().information(QStringLiteral("收到金额必须是数字!"));
        EdtAddMoney->setFocus();
        EdtAddMoney->selectAll();
        return;
    }
    const auto value = screenResult(prompter(), QStringLiteral("计算增加金额失败!"), [&] {
        return rechargeValue(db(), m_card->CardTypeID, *amount, m_paymentTypes.at(i).ToRmbRate);
    });
    if (value) {
        // Clearing the flag makes the value count as computed, so the save computes it again from
        // whatever amount is then in the box.
        EdtCardValue->setText(trimmedAmount(*value));
        m_valueTyped = false;
    }
}

// ---- Saving ----

void TFrmHY_CardAddMoney::BtnExitClick()
{
    // Leaving always reports that nothing was saved.
    Saved = QStringLiteral("n");
    reject();
}

void TFrmHY_CardAddMoney::BtnSaveClick()
{
    // PgDn reaches this function through eventFilter even when the button is disabled. This check
    // stops a second posting after a successful one.
    if (!BtnSave->isEnabled())
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // Saved is reset before the checks, so any refusal below leaves it at "n".
    Saved = QStringLiteral("n");
    const QString typed = EdtCardID->text().trimmed();
    if (typed.isEmpty()) {
        prompter().information(QStringLiteral("请刷卡/输入卡号!"));
        return;
    }
    // A stored-value recharge of 0 changes nothing (a bonus band ending
    // at 0 would even take its bonus off the card): refused as no amount.
    const auto typedReceived = typedAmount(EdtAddMoney->text());
    // An empty amount is refused for every kind, and zero only for stored value. Text that is not
    // a number gets through here and is refused after the card checks.
    if (EdtAddMoney->text().trimmed().isEmpty()
        || (m_kind == RechargeKind::StoredValue && typedReceived && typedReceived->isZero())) {
        prompter().information(QStringLiteral("请输入收到金额!"));
        return;
    }
    const int payment = dbCheckoutType->currentIndex();
    if (payment < 0 || payment >= m_paymentTypes.size()) {
        prompter().warning(QStringLiteral("请选择收款方式!"));
        return;
    }
    if (m_keMuId.isEmpty() || m_keMuName.isEmpty()) {
        prompter().warning(QStringLiteral("请选择科目!"));
        return;
    }
    if (m_kind == RechargeKind::Count && EdtCardValue->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入卡中增加的次数!"));
        return;
    }
    // With no card looked up yet, the typed number is looked up now, but only when the card box
    // accepts an entry made without Enter.
    if (!m_card) {
        // A number typed without Enter counts only under the guard's rule.
        if (!EdtCardID->entryCounts()) {
            prompter().information(QStringLiteral("请输入卡芯编号后回车!"));
            return;
        }
        lookUp(typed);
        if (!m_card)
            return;
    }
    // The box must still hold the looked-up card's chip number or face number, ignoring case. If
    // "A100" was looked up and the box now reads "A101", the save is refused.
    if (typed.compare(m_card->CardCode.trimmed(), Qt::CaseInsensitive) != 0
        && typed.compare(m_card->CardFaceID.trimmed(), Qt::CaseInsensitive) != 0) {
        prompter().information(QStringLiteral("请输入卡芯编号后回车!"));
        return;
    }
    // Rejects a card whose group differs from the group this recharge kind is for.
    if (m_card->CardGroupID.compare(m_info.cardKind, Qt::CaseInsensitive) != 0) {
        prompter().information(m_info.notKindMessage);
        return;
    }
    // Every box is read before anything is written.
    const auto amount = typedAmount(EdtAddMoney->text());
    if (!amount) {
        prompter().information(QStringLiteral("收到金额必须是数字!"));
        EdtAddMoney->setFocus();
        EdtAddMoney->selectAll();
        return;
    }
    // Unless the operator typed the value by hand, it is recomputed from the amount that is about
    // to be saved, so a later edit of the amount cannot leave a stale value.
    if (m_kind == RechargeKind::StoredValue && !m_valueTyped) {
        // The value credited follows the amount saved.
        const int i = dbCheckoutType->currentIndex();
        const auto computed = screenResult(prompter(), QStringLiteral("计算增加金额失败!"), [&] {
            return rechargeValue(db(), m_card->CardTypeID, *amount, m_paymentTypes.at(i).ToRmbRate);
        });
        if (!computed)
            return;
        EdtCardValue->setText(trimmedAmount(*computed));
    }
    const auto value = typedAmount(EdtCardValue->text());
    if (!value) {
        // An empty or wrong value credited is no number.
        prompter().information(QStringLiteral("充值失败!"));
        return;
    }
    // The end date must differ from kNoDate, and the voucher date must parse as yyyy-MM-dd. Focus
    // goes to the voucher date when that is wrong, and otherwise to the end date.
    const QDate end = EdtCardEndDate->date();
    const QDate created = QDate::fromString(dbcwDate->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!end.isValid() || end == kNoDate || !created.isValid()) {
        prompter().information(QStringLiteral("请输入有效日期!"));
        (created.isValid() ? static_cast<QWidget *>(EdtCardEndDate) : dbcwDate)->setFocus();
        return;
    }
    if (dbcwBillID->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入充值单号!"));
        dbcwBillID->setFocus();
        return;
    }
    // Posting needs the finance ledger service; when it is not registered, the area is reported as
    // not available and nothing is written.
    const AccountLedger *ledger = context().services().find<AccountLedger>();
    if (!ledger) {
        tellAreaNotYetAvailable(prompter(), QStringLiteral("财务"));
        return;
    }

    RechargeRequest r;
    r.kind = m_kind;
    r.card = *m_card;
    r.typedNumber = typed;
    r.amountReceived = *amount;
    r.value = *value;
    r.endDate = end.toString(QStringLiteral("yyyy-MM-dd"));
    r.payment = m_paymentTypes.at(payment);
    r.keMuId = m_keMuId;
    r.keMuName = m_keMuName;
    r.zhaiYaoId = m_zhaiYaoId;
    r.zhaiYaoName = m_zhaiYaoName;
    r.ckSn = dbcwBillID->text().trimmed();
    r.createDate = created.toString(QStringLiteral("yyyy-MM-dd"));
    r.openedDate = m_openedDate;
    r.checkoutDate = BuziDate;
    r.banCiName = BanCiName;
    r.invoice = EdtIsInvoice->isChecked();
    r.memo = DBEdit1->text();
    // The setting "isEmpTxTcOne", read case-insensitively as "y", is passed to the commission
    // calculation.
    const bool oneCommission = setting(QStringLiteral("isEmpTxTcOne")).trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;

    // Starts as CardGone; when the action fails, ok is false and the function returns before the
    // status is read.
    RechargeStatus status = RechargeStatus::CardGone;
    const bool ok = runScreenAction(prompter(), QStringLiteral("充值失败!"), [&] {
        // A row held by an unfinished commit of this store's own is freed
        // by the store's recovery, and the work tried once more.
        retryAfterOwnRecovery(context().PubDM, [&] {
            // The commission is computed inside the same transaction as the posting. The work is
            // committed only when the posting reports Done, so an Insufficient or CardGone result
            // is never committed.
            CrossDbTransaction work(context().PubDM);
            r.commission = rechargeCommission(work.store(), work.headOffice(),
                                              work.headOfficeTable(QStringLiteral("HY_CardValueOpLog")), *m_card,
                                              r.amountReceived, oneCommission);
            m_posted = postRecharge(work, *ledger, r, context().session, context().clock);
            status = m_posted.status;
            if (status == RechargeStatus::Done)
                work.commit();
        });
    });
    if (!ok)
        return;
    if (status == RechargeStatus::Insufficient) {
        prompter().information(QStringLiteral("卡中余额不足!"));
        return;
    }
    if (status == RechargeStatus::CardGone) {
        prompter().information(QStringLiteral("该卡不存在或停用!"));
        return;
    }
    prompter().information(QStringLiteral("充值成功!"));
    Saved = QStringLiteral("y");
    // The dialog stays disabled for saving from here on; m_posted keeps the posted row for the
    // slip.
    BtnSave->setEnabled(false);
    // The receipt goes where every print goes: its printer, the PDF folder,
    // or the PDF file asked for on a computer without a printer.
    const bool printer = printTargetAvailable(context().ini());
    // Without Mz_Dm the setting is empty, which still prints; only "n", in any case, stops the
    // slip.
    const QString receipt = context().Mz_Dm ? context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isEnterNumberInput")) : QString();
    if (printer && receipt.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0)
        PrintRechargeSlip();
    // The dialog closes as accepted even when no slip is printed.
    accept();
}

void TFrmHY_CardAddMoney::PrintRechargeSlip()
{
    ReportData data;
    // The slip's head data is the head office's log row found by the posted CardOpLsh.
    data.templateName = reportTemplateName(m_info.reportTemplate, QString());
    data.headName = QStringLiteral("qryCardValue");
    // The posted row as the head office holds it.
    runScreenAction(prompter(), QStringLiteral("打印充值单失败!"), [&] {
        data.head = context().PubDM.ZdAdoConn().rows(QStringLiteral("SELECT * FROM HY_CardValueOpLog WHERE CardOpLsh = ?"),
                                                     {m_posted.row.CardOpLsh});
    });
    // The system record is added only when that data module exists and has a row.
    if (context().CY_Dm && !context().CY_Dm->qrySys_system.isEmpty())
        data.system << context().CY_Dm->qrySys_system.record();
    ReportDocument doc(renderReport(reportFolder(), data, {context().clock.now(), context().session.employeName()}));
    QPrinter printer(QPrinter::HighResolution);
    choosePrintTarget(printer, context().ini(), GetDefaultPrinter(), m_info.caption, context().clock.now());
    doc.setupPrinter(printer);
    doc.paint(&printer);
    sayWherePdfWent(prompter(), printer);

    // When visual cards are in use, the card's face is rewritten with the recharge text and the
    // end date from the picker.
    if (visualCardInUse(context()) && m_card)
        members::WriteVisualCard(context(),
                                 rechargeFaceText(m_kind, *m_card, m_posted.row,
                                                  EdtCardEndDate->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                  cardFootSettings(context())));
}

} // namespace lumba::members

#include "moc_UntHY_CardAddMoney.cpp"
