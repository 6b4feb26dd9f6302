/*
 * Runs the card-to-card transfer dialog: two card blocks (source and target) sit above the amount,
 * payment type, subject, summary, date, bill number and memo. On first show, FormShow checks the
 * business date, loads the payment types and prepares one card-log entry per card. Each card is
 * looked up at the head office when a number is entered, read from a medium or checked, and the
 * found card is cached in m_source or m_target. BtnSaveClick validates every field and confirms
 * the cached cards still match the typed numbers. It then posts one TransferRequest, prints the
 * slip when a print target exists and accepts.
 */
#include "members/ui/UntHY_CardZhuanZhang.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/CardNumberEdit.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowServices.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/CardStore.h"
#include "members/MemberEntrance.h"
#include "members/ui/CardDialogDevices.h"
#include "core/ui/FinancePicks.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::members {

namespace {

// A read-only box without a context menu: nothing is copied out of it.
QLineEdit *menuLessReadOnlyBox(QWidget *parent, const char *name)
{
    QLineEdit *e = readOnlyBox(parent, QString::fromLatin1(name));
    e->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
}

// Buttons made here never take keyboard focus, so clicking one leaves focus in the box being typed
// in.
QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The window is built in the constructor, but session data (business date, payment types, bill
// numbers) is only fetched in FormShow on first show.
TFrmHY_CardZhuanZhang::TFrmHY_CardZhuanZhang(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_CardZhuanZhang"));
    setWindowTitle(QStringLiteral("充值卡：卡与卡之间转帐"));
    // CustomizeWindowHint with only WindowTitleHint leaves the title bar without its close button,
    // so the dialog is left through BtnExit or Esc, both of which reset Saved to "n".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setEnterMovesFocus(false);
    btnDel->hide();
    BtnSave->setText(QStringLiteral("[+]转帐确定"));
    BtnExit->setText(QStringLiteral("[Esc]退出"));
    pgc->setTabText(0, QStringLiteral("卡与卡之间转帐"));

    // Four grid columns hold label and field pairs at 0-1 and 2-3. Each buildCard call adds four
    // rows (title, number with reader buttons, face and holder, balance), so row is 8 when the
    // amount row starts.
    QWidget *page = TabSheet1;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    buildCard(source, QStringLiteral("原卡"), row, grid);
    buildCard(target, QStringLiteral("新卡"), row, grid);
    const auto label = [&](const QString &text, int r, int c) {
        auto *l = new QLabel(text, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, c);
    };
    EdtMoney = new QLineEdit(page);
    EdtMoney->setObjectName(QStringLiteral("EdtMoney"));
    dbCheckoutType = new QComboBox(page);
    dbCheckoutType->setObjectName(QStringLiteral("dbCheckoutType"));
    label(QStringLiteral("转帐金额"), row, 0);
    grid->addWidget(EdtMoney, row, 1);
    label(QStringLiteral("结算方式"), row, 2);
    grid->addWidget(dbCheckoutType, row, 3);
    ++row;
    dbkuID = menuLessReadOnlyBox(page, "dbkuID");
    btnKeMu = button(page, QStringLiteral("btnKeMu"), QStringLiteral("..."));
    dbzhaiyaoID = menuLessReadOnlyBox(page, "dbzhaiyaoID");
    btnZhaiYao = button(page, QStringLiteral("btnZhaiYao"), QStringLiteral("..."));
    // The pickers' buttons stay narrow, so the subject's name shows whole.
    for (QPushButton *b : {btnKeMu, btnZhaiYao})
        b->setFixedWidth(36);
    auto *keMu = new QHBoxLayout;
    keMu->addWidget(dbkuID);
    keMu->addWidget(btnKeMu);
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
    label(QStringLiteral("转帐单号"), row, 2);
    grid->addWidget(dbcwBillID, row, 3);
    ++row;
    DBEdit1 = new QLineEdit(page);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    label(QStringLiteral("备注"), row, 0);
    // The memo spans columns 1 to 3, the full width right of its label.
    grid->addWidget(DBEdit1, row, 1, 1, 3);
    ++row;
    btnHandAudit = button(page, QStringLiteral("btnHandAudit"), QStringLiteral("手工输卡审核"));
    grid->addWidget(btnHandAudit, row, 1);
    ++row;
    // Row 13, after the hand-audit button, takes the spare height so the fields stay at the top;
    // columns 1 and 3 take the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtMoney, dbCheckoutType, dbcwDate, dbcwBillID, DBEdit1})
        w->setContextMenuPolicy(Qt::NoContextMenu);

    // Entering a number and clicking the check button both run the same lookup; true selects the
    // source block.
    connect(source.number, &CardNumberEdit::cardNumberEntered, this, [this] { lookUp(true); });
    connect(target.number, &CardNumberEdit::cardNumberEntered, this, [this] { lookUp(false); });
    connect(source.check, &QPushButton::clicked, this, [this] { lookUp(true); });
    connect(target.check, &QPushButton::clicked, this, [this] { lookUp(false); });
    for (CardBoxes *b : {&source, &target}) {
        // The number box is captured by value so each block's read buttons fill only their own
        // box.
        CardNumberEdit *number = b->number;
        // A number read from a medium goes into the box and is looked up
        // (fillFromDevice hands it on); nothing read looks up the empty box.
        const auto put = [number](const QString &read) {
            // An empty read still emits cardNumberEntered with an empty number. The lookup then
            // replaces that side's cached card with its outcome, which clears it unless the head
            // office can't be opened or the query fails.
            if (read.isEmpty()) {
                number->clear();
                emit number->cardNumberEntered(QString());
            } else {
                number->fillFromDevice(read);
            }
        };
        connect(b->readStripe, &QPushButton::clicked, this,
                [this, put] { put(dialogReadMagStripe(context(), this, prompter())); });
        connect(b->readIc, &QPushButton::clicked, this, [this, put] { put(dialogReadIcCard(context(), this, prompter())); });
        connect(b->readVisual, &QPushButton::clicked, this, [this, put] { put(dialogReadVisualCard(context())); });
    }
    connect(btnHandAudit, &QPushButton::clicked, this, &TFrmHY_CardZhuanZhang::btnHandAuditClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmHY_CardZhuanZhang::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TFrmHY_CardZhuanZhang::btnZhaiYaoClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_CardZhuanZhang::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmHY_CardZhuanZhang::BtnExitClick);
}

void TFrmHY_CardZhuanZhang::buildCard(CardBoxes &b, const QString &caption, int &row, QGridLayout *grid)
{
    QWidget *page = TabSheet1;
    // The prefix is chosen by comparing addresses: only the source block gets "Old", any other
    // block gets "New". Object names such as EdtOldCardID and EdtNewCardID therefore stay
    // distinct.
    const QString prefix = &b == &source ? QStringLiteral("Old") : QStringLiteral("New");
    auto *title = new QLabel(QStringLiteral("转帐") + caption, page);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    grid->addWidget(title, row, 0, 1, 2);
    ++row;
    b.number = new CardNumberEdit(context().clock, page);
    b.number->setObjectName(QStringLiteral("Edt%1CardID").arg(prefix));
    b.check = button(page, QStringLiteral("btn%1CheckCard").arg(prefix), QStringLiteral("验卡"));
    auto *l = new QLabel(QStringLiteral("卡芯编号"), page);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, 0);
    grid->addWidget(b.number, row, 1);
    auto *readers = new QHBoxLayout;
    b.readStripe = button(page, QStringLiteral("btn%1ReadChiTiaoCard").arg(prefix), QStringLiteral("读磁条卡"));
    b.readIc = button(page, QStringLiteral("btn%1ReadIcCard").arg(prefix), QStringLiteral("读IC卡"));
    b.readVisual = button(page, QStringLiteral("btn%1ReadVisCard").arg(prefix), QStringLiteral("读可视卡"));
    for (QPushButton *p : {b.check, b.readStripe, b.readIc, b.readVisual})
        readers->addWidget(p);
    readers->addStretch();
    grid->addLayout(readers, row, 2, 1, 2);
    ++row;
    b.face = menuLessReadOnlyBox(page, "face");
    // The helper's name is replaced at once with the prefixed name, so the two blocks' boxes don't
    // share one.
    b.face->setObjectName(QStringLiteral("Edt%1CardFaceID").arg(prefix));
    b.holder = menuLessReadOnlyBox(page, "holder");
    b.holder->setObjectName(QStringLiteral("Edt%1PersonName").arg(prefix));
    b.balance = menuLessReadOnlyBox(page, "balance");
    b.balance->setObjectName(QStringLiteral("Edt%1CardValue").arg(prefix));
    const auto label = [&](const QString &text, int r, int c) {
        auto *x = new QLabel(text, page);
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(x, r, c);
    };
    label(QStringLiteral("卡面编号"), row, 0);
    grid->addWidget(b.face, row, 1);
    label(QStringLiteral("持卡人"), row, 2);
    grid->addWidget(b.holder, row, 3);
    ++row;
    label(QStringLiteral("原卡中金额"), row, 0);
    grid->addWidget(b.balance, row, 1);
    ++row;
}

void TFrmHY_CardZhuanZhang::firstShow()
{
    FormShow();
}

void TFrmHY_CardZhuanZhang::FormShow()
{
    // Without a business date the dialog closes before anything is loaded or prepared.
    if (!GetBusinessDate()) {
        reject();
        return;
    }
    // Both number boxes start with the same ini and the session's "isCardTimesAuit" setting.
    const QString timesAudit = context().session.text(QStringLiteral("isCardTimesAuit"));
    source.number->startDialog(context().ini(), timesAudit);
    target.number->startDialog(context().ini(), timesAudit);
    Saved = QStringLiteral("n");

    // If loading fails, the message is shown and the list stays as it was, which is empty on first
    // show. If no item has the data "XianJin", findData gives -1 and nothing is selected, so the
    // save warns to choose a payment type.
    runScreenAction(prompter(), QStringLiteral("打开结算方式失败!"), [&] { m_paymentTypes = rechargePaymentTypes(db()); });
    dbCheckoutType->clear();
    for (const RechargePaymentType &t : std::as_const(m_paymentTypes))
        dbCheckoutType->addItem(t.CheckTypeName, t.CheckTypeID);
    dbCheckoutType->setCurrentIndex(dbCheckoutType->findData(QStringLiteral("XianJin")));

    // The two rows, each with its own key (a millisecond apart) and its
    // own bill number.
    const QDateTime now = context().clock.now();
    const QString hotel = context().session.hotelId();
    QString sourceBill;
    QString targetBill;
    // Two bill numbers are drawn one after the other, one for each entry. If drawing fails, both
    // stay empty and the entries are still prepared.
    runScreenAction(prompter(), QStringLiteral("取转帐单号失败!"), [&] {
        sourceBill = GetBillNo(hotel);
        targetBill = GetBillNo(hotel);
    });
    m_sourceEntry = preparedTransferEntry(context().session, now, cardOpLshFor(hotel, now), sourceBill, BuziDate, BanCiName);
    m_targetEntry =
        preparedTransferEntry(context().session, now, cardOpLshFor(hotel, now.addMSecs(1)), targetBill, BuziDate, BanCiName);
    // Only the source entry is shown: the subject, date and bill number boxes reflect it, and the
    // save copies edits back into it alone. The target entry is posted as prepared here.
    dbkuID->setText(m_sourceEntry.KeMuName);
    dbzhaiyaoID->clear();
    dbcwDate->setText(m_sourceEntry.row.CreateDate);
    dbcwBillID->setText(sourceBill);
    source.number->setFocus();
}

bool TFrmHY_CardZhuanZhang::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on widgets inside this dialog are caught. Returning true swallows the key,
    // so "+" triggers the save without being typed into the amount box.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Plus) {
            BtnSaveClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            BtnExitClick();
            return true;
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

bool TFrmHY_CardZhuanZhang::lookUp(bool isSource)
{
    CardBoxes &b = isSource ? source : target;
    std::optional<MemberCard> &card = isSource ? m_source : m_target;
    // The head office is opened first; if it can't be opened, the cached card and the boxes are
    // left unchanged.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return false;
    std::optional<MemberCard> found;
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
            // The box's text is queried as typed, untrimmed.
            found = CardStore(context().PubDM.ZdAdoConn()).card(b.number->text());
        }))
        return false;
    // A found card whose trimmed isBlankOut differs from CardStatus::InUse is treated as missing.
    if (found && found->isBlankOut.trimmed() != CardStatus::InUse)
        found.reset();
    // The cache is overwritten before the message, so a failed lookup leaves no card for that
    // side.
    card = found;
    if (!found) {
        prompter().information(isSource ? QStringLiteral("转帐原卡不存在或停用!") : QStringLiteral("转帐新卡不存在或停用!"));
        b.number->setFocus();
        return false;
    }
    b.face->setText(found->CardFaceID);
    b.holder->setText(found->ClientName);
    b.balance->setText(plainNumber(found->MoneyOrTimes));
    (isSource ? static_cast<QWidget *>(target.number) : EdtMoney)->setFocus();
    return true;
}

void TFrmHY_CardZhuanZhang::btnHandAuditClick()
{
    // One authorisation lets both boxes take typed numbers.
    if (source.number->requestHandEntry(context(), this))
        target.number->allowHandEntry();
}

void TFrmHY_CardZhuanZhang::btnKeMuClick()
{
    // The picker writes the chosen subject's id and name into the source entry and shows the name
    // in dbkuID; the save only checks that this box is not empty.
    pickSubjectInto(context(), this, prompter(), m_sourceEntry.KeMuID, m_sourceEntry.KeMuName, dbkuID);
}

void TFrmHY_CardZhuanZhang::btnZhaiYaoClick()
{
    pickSummaryInto(context(), this, prompter(), m_sourceEntry.ZhaiYaoID, m_sourceEntry.ZhaiYaoName, dbzhaiyaoID);
}

void TFrmHY_CardZhuanZhang::BtnExitClick()
{
    Saved = QStringLiteral("n");
    reject();
}

void TFrmHY_CardZhuanZhang::BtnSaveClick()
{
    // The key filter calls this directly, past the button. The button is disabled after a
    // successful post, and this check keeps a second "+" from posting again.
    if (!BtnSave->isEnabled())
        return;
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    Saved = QStringLiteral("n");
    const QString sourceNumber = source.number->text().trimmed();
    const QString targetNumber = target.number->text().trimmed();
    if (sourceNumber.isEmpty()) {
        prompter().information(QStringLiteral("请刷转帐原卡!"));
        return;
    }
    if (targetNumber.isEmpty()) {
        prompter().information(QStringLiteral("请刷转帐新卡!"));
        return;
    }
    const QString amountText = EdtMoney->text().trimmed();
    const auto amount = typedAmount(amountText);
    // Checks run in order. "" and "0" both ask for an amount, because a zero parse counts as
    // missing. "abc" parses to nothing and is reported as not a number.
    if (amountText.isEmpty() || (amount && amount->isZero())) {
        prompter().information(QStringLiteral("请输入转帐金额!"));
        return;
    }
    if (!amount) {
        prompter().information(QStringLiteral("转帐金额必须是数字!"));
        EdtMoney->setFocus();
        EdtMoney->selectAll();
        return;
    }
    // The index is -1 when nothing is selected, and the list bounds also guard against a combo box
    // out of step with m_paymentTypes.
    const int payment = dbCheckoutType->currentIndex();
    if (payment < 0 || payment >= m_paymentTypes.size()) {
        prompter().warning(QStringLiteral("请选择结算方式!"));
        return;
    }
    if (dbkuID->text().trimmed().isEmpty()) {
        prompter().warning(QStringLiteral("请选择科目!"));
        return;
    }
    // A side with no cached card is looked up now. A cached card whose code differs from the box
    // (a new number typed but not entered) must be checked again.
    if (!m_source && !lookUp(true))
        return;
    if (m_source->CardCode.trimmed() != sourceNumber) {
        prompter().information(QStringLiteral("请点击转帐原卡验卡!"));
        return;
    }
    if (!m_target && !lookUp(false))
        return;
    if (m_target->CardCode.trimmed() != targetNumber) {
        prompter().information(QStringLiteral("请点击转帐新卡验卡!"));
        return;
    }
    // Only the exact yyyy-MM-dd form parses, so a month or day without its leading zero is
    // rejected.
    const QDate created = QDate::fromString(dbcwDate->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!created.isValid()) {
        prompter().information(QStringLiteral("请输入有效日期!"));
        dbcwDate->setFocus();
        return;
    }

    TransferRequest r;
    r.source = *m_source;
    r.target = *m_target;
    r.amount = *amount;
    r.sourceEntry = m_sourceEntry;
    // The chosen payment type, the re-formatted date and the bill number typed in its box go into
    // the source entry only.
    r.sourceEntry.CheckTypeID = m_paymentTypes.at(payment).CheckTypeID;
    r.sourceEntry.CheckTypeName = m_paymentTypes.at(payment).CheckTypeName;
    r.sourceEntry.row.CreateDate = created.toString(QStringLiteral("yyyy-MM-dd"));
    r.sourceEntry.row.CKSN = dbcwBillID->text().trimmed();
    r.targetEntry = m_targetEntry;
    // If posting throws, runScreenAction shows "操作失败!" and Saved stays "n".
    const bool ok = runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        m_posted = postTransfer(headOfficeOf(context()), r, context().session, context().clock);
    });
    if (!ok)
        return;
    // Any status other than Done is reported as a missing or disabled card. SourceGone names the
    // source card; every other status names the target card.
    if (m_posted.status != TransferStatus::Done) {
        prompter().information(m_posted.status == TransferStatus::SourceGone ? QStringLiteral("转帐原卡不存在或停用!")
                                                                              : QStringLiteral("转帐新卡不存在或停用!"));
        return;
    }
    prompter().information(QStringLiteral("操作成功!"));
    Saved = QStringLiteral("y");
    // The button is disabled before printing and closing, so a later "+" during this call doesn't
    // post twice.
    BtnSave->setEnabled(false);
    if (printTargetAvailable(context().ini()))
        PrintTransferSlip();
    accept();
}

QString TFrmHY_CardZhuanZhang::PrintTransferSlip()
{
    // The slip shows the amount as typed (trimmed), not the parsed value, together with the hotel
    // name setting and the posted result; the returned path is not used by the save.
    return printTextSlip(context(), GetDefaultPrinter(), QStringLiteral("充值卡转帐交易凭证"),
                         transferSlipLines(systemSetting(context(), QStringLiteral("HotelName")), m_posted,
                                           EdtMoney->text().trimmed()));
}

} // namespace lumba::members

#include "moc_UntHY_CardZhuanZhang.cpp"
