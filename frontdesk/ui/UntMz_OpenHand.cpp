/*
 * Runs the dialog that opens one hand for a single place, whose serial is RoomDetailSN. FormShow
 * reads the place and its free beds, draws a new bill number into NewKTSN and builds the draft
 * m_hand, which showHand copies into the boxes. Guest details come into m_hand from a member card,
 * found through LoadMemberCard by the code typed in EdtLinkman, by the client picker or by one of
 * three card readers. SaveOpenHand checks the boxes and writes a copy of m_hand, asking again
 * while the write reports more persons than beds. Opening or ordering sets OpenResult to "y", and
 * done fills "n" otherwise and clears the opening lock of the drawn bill.
 */
#include "frontdesk/ui/UntMz_OpenHand.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "core/CodeText.h"

#include "core/ui/NotYetAvailable.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "frontdesk/QueueEngineCalls.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/ConsoleWindows.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// Display-only box that is read-only and out of the focus chain, so Tab and the Enter handling in
// eventFilter never land on it. The grey background marks it as not editable.
QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #f1f3f5; }"));
    return e;
}

} // namespace

// Lays the dialog out as a guest group on the left (name, card reader buttons, photo and eight
// card boxes) and an opening group on the right, with the three commands under both. Keys reach
// the handlers through eventFilter, and clicks reach them through the connects at the end.
TFrmMz_OpenHand::TFrmMz_OpenHand(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_OpenHand"));
    setWindowTitle(QStringLiteral("散客开单"));
    // Enter and Esc act only where this dialog says.
    setEnterMovesFocus(false);
    setEscapeCloses(false);

    // Children inherit this font, so the whole dialog is drawn 15% larger: a 9 pt base becomes
    // 10.35 pt.
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.15);
    setFont(big);

    auto *guest = new QGroupBox(QStringLiteral("客人"), this);
    auto *g = new QVBoxLayout(guest);
    auto *nameRow = new QHBoxLayout;
    EdtLinkman = new QLineEdit(guest);
    EdtLinkman->setObjectName(QStringLiteral("EdtLinkman"));
    EdtLinkman->setPlaceholderText(QStringLiteral("姓名或卡号"));
    EdtLinkman->setMinimumHeight(36);
    btnClientChoice = makeCommandButton(QStringLiteral("F4"), "btnClientChoice", guest, 56, 36);
    btnClientChoice->setMaximumWidth(72);
    nameRow->addWidget(new QLabel(QStringLiteral("客人"), guest));
    nameRow->addWidget(EdtLinkman, 1);
    nameRow->addWidget(btnClientChoice);
    g->addLayout(nameRow);

    auto *reads = new QHBoxLayout;
    btnWriteToCard = makeCommandButton(QStringLiteral("读磁条卡"), "btnWriteToCard", guest, 100, 40);
    btnReadIcCard = makeCommandButton(QStringLiteral("读可视卡"), "btnReadIcCard", guest, 100, 40);
    SpeedButton1 = makeCommandButton(QStringLiteral("读IC卡"), "SpeedButton1", guest, 100, 40);
    for (QPushButton *b : {btnWriteToCard, btnReadIcCard, SpeedButton1})
        reads->addWidget(b);
    reads->addStretch(1);
    g->addLayout(reads);

    auto *card = new QHBoxLayout;
    imgPhoto = new QLabel(guest);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(112, 140);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #adb5bd; background: #f8f9fa; }"));
    card->addWidget(imgPhoto, 0, Qt::AlignTop);
    EdtCardGroupID = readOnlyBox(guest, "EdtCardGroupID");
    EdtCardFaceID = readOnlyBox(guest, "EdtCardFaceID");
    EdtCardCreateDate = readOnlyBox(guest, "EdtCardCreateDate");
    EdtCardLimitDate = readOnlyBox(guest, "EdtCardLimitDate");
    EdtPrvRealDate = readOnlyBox(guest, "EdtPrvRealDate");
    EdtCardJiFen = readOnlyBox(guest, "EdtCardJiFen");
    EdtCardTypeName = readOnlyBox(guest, "EdtCardTypeName");
    EdtCardValue = readOnlyBox(guest, "EdtCardValue");
    const QList<QPair<QString, QLineEdit *>> cardBoxes = {
        {QStringLiteral("卡类型"), EdtCardGroupID},   {QStringLiteral("卡面编号"), EdtCardFaceID},
        {QStringLiteral("办卡时间"), EdtCardCreateDate}, {QStringLiteral("卡有效期"), EdtCardLimitDate},
        {QStringLiteral("上次消费"), EdtPrvRealDate},  {QStringLiteral("卡积分"), EdtCardJiFen},
        {QStringLiteral("卡级别"), EdtCardTypeName},   {QStringLiteral("卡中余额"), EdtCardValue},
    };
    auto *boxes = new QGridLayout;
    // Pair i goes to row i/2, with its label in column 0 or 2 and its box beside it. For example,
    // i = 5 gives row 2, label in column 2 and box in column 3, so the eight pairs fill four rows.
    for (int i = 0; i < cardBoxes.size(); ++i) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        cardBoxes[i].second->setMinimumWidth(104);
        boxes->addWidget(new QLabel(cardBoxes[i].first, guest), row, col);
        boxes->addWidget(cardBoxes[i].second, row, col + 1);
    }
    card->addLayout(boxes, 1);
    g->addLayout(card);
    g->addStretch(1);

    auto *place = new QGroupBox(QStringLiteral("开单信息"), this);
    auto *p = new QGridLayout(place);
    EdtRoomDetailName = readOnlyBox(place, "EdtRoomDetailName");
    EdtFreeBeds = readOnlyBox(place, "EdtFreeBeds");
    EdtDeliver = readOnlyBox(place, "EdtDeliver");
    btnZiKeChoice = makeCommandButton(QStringLiteral("F2"), "btnZiKeChoice", place, 56, 36);
    btnZiKeChoice->setMaximumWidth(72);
    EdtDepositaMoney = new TMoneyEdit(place);
    EdtDepositaMoney->setObjectName(QStringLiteral("EdtDepositaMoney"));
    EdtRiceMarketName = readOnlyBox(place, "EdtRiceMarketName");
    EdtBindItemName = readOnlyBox(place, "EdtBindItemName");
    btnBindItem = makeCommandButton(QStringLiteral("F8"), "btnBindItem", place, 56, 36);
    btnBindItem->setMaximumWidth(72);
    EdtDishCardSn = new QLineEdit(place);
    EdtDishCardSn->setObjectName(QStringLiteral("EdtDishCardSn"));
    EdtPersonNum = new QLineEdit(place);
    EdtPersonNum->setObjectName(QStringLiteral("EdtPersonNum"));
    // Accepts at most four digits, so the count is at most 9999 and never negative. An empty text
    // still passes the validator and is left for checkPlaceAndPersons on save.
    EdtPersonNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EdtPersonNum));
    EdtMemo = new QLineEdit(place);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    struct Row
    {
        QString caption;
        QWidget *field;
        QPushButton *button;
    };
    const QList<Row> rows = {
        {QStringLiteral("位置名"), EdtRoomDetailName, nullptr}, {QStringLiteral("空位数"), EdtFreeBeds, nullptr},
        {QStringLiteral("咨客"), EdtDeliver, btnZiKeChoice},      {QStringLiteral("押金"), EdtDepositaMoney, nullptr},
        {QStringLiteral("班次"), EdtRiceMarketName, nullptr},     {QStringLiteral("绑定项目"), EdtBindItemName, btnBindItem},
        {QStringLiteral("卡单号"), EdtDishCardSn, nullptr},       {QStringLiteral("人数"), EdtPersonNum, nullptr},
        {QStringLiteral("备注"), EdtMemo, nullptr},
    };
    // A row without a button lets its field span columns 1 and 2, so every field reaches the right
    // edge whether or not a picker button sits beside it.
    for (int i = 0; i < rows.size(); ++i) {
        p->addWidget(new QLabel(rows[i].caption, place), i, 0);
        rows[i].field->setMinimumSize(160, 34);
        p->addWidget(rows[i].field, i, 1, 1, rows[i].button ? 1 : 2);
        if (rows[i].button)
            p->addWidget(rows[i].button, i, 2);
    }
    p->setColumnStretch(1, 1);

    auto *groups = new QHBoxLayout;
    // The guest and opening groups share the width 5 to 4.
    groups->addWidget(guest, 5);
    groups->addWidget(place, 4);

    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    btnOpenHand = makeCommandButton(QStringLiteral("PgUp 开单"), "btnOpenHand", this, 120, 48);
    btnDish = makeCommandButton(QStringLiteral("PgDn 下单"), "btnDish", this, 120, 48);
    btnClose = makeCommandButton(QStringLiteral("Esc 放弃"), "btnClose", this, 120, 48);
    for (QPushButton *b : {btnOpenHand, btnDish, btnClose})
        commands->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(commands);

    connect(btnOpenHand, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnOpenHandClick);
    connect(btnDish, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnDishClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnCloseClick);
    connect(btnZiKeChoice, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnZiKeChoiceClick);
    connect(btnClientChoice, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnClientChoiceClick);
    connect(btnBindItem, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnBindItemClick);
    connect(btnWriteToCard, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnWriteToCardClick);
    connect(btnReadIcCard, &QPushButton::clicked, this, &TFrmMz_OpenHand::btnReadIcCardClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmMz_OpenHand::SpeedButton1Click);
}

TFrmMz_OpenHand::~TFrmMz_OpenHand() = default;

// Focus goes to the person count, selected so that typing replaces the default, only when
// preparation succeeded; prepareOrClose is given the outcome either way.
void TFrmMz_OpenHand::firstShow()
{
    const bool prepared = FormShow();
    prepareOrClose(*this, prepared);
    if (!prepared)
        return;
    EdtPersonNum->setFocus();
    EdtPersonNum->selectAll();
}

// Returns false when the business date cannot be taken, when a database step fails
// (runScreenAction reports it under its title) or when the place does not exist.
bool TFrmMz_OpenHand::FormShow()
{
    if (!takeBusinessDate(*this))
        return false;
    std::optional<OpeningPlace> place;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { place = readOpeningPlace(db(), RoomDetailSN); }))
        return false;
    if (!place) {
        prompter().information(QStringLiteral("该位置号不存在!"));
        return false;
    }
    // Free beds are kept apart from the hand, because SaveOpenHand compares the persons with them
    // and refreshes them when the write reports a smaller count.
    m_freeBeds = place->freeBeds();
    const OpeningContext oc = openingContextOf(*this);
    // The number is drawn now: an abandoned opening leaves a gap.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { NewKTSN = GetBillNoOfDate(QStringLiteral("KP"), BuziDate); }))
        return false;
    // The draft starts from the place, the opening context and the new number. Its person count
    // and deposit become the initial box values below.
    m_hand = newSingleHand(*place, oc, NewKTSN);
    showHand();
    EdtPersonNum->setText(QString::number(m_hand.PersonNum));
    EdtDepositaMoney->setValue(m_hand.DepositaMoney);
    return true;
}

void TFrmMz_OpenHand::showHand()
{
    EdtLinkman->setText(m_hand.Linkman);
    EdtCardGroupID->setText(cardKindText(m_hand.CardGroupID));
    EdtCardFaceID->setText(m_hand.CardFaceID);
    EdtCardCreateDate->setText(m_hand.CardCreateDate);
    EdtCardLimitDate->setText(m_hand.CardLimitDate);
    EdtPrvRealDate->setText(m_hand.PrvRealDate);
    EdtCardJiFen->setText(QString::number(m_hand.CardJiFen));
    EdtCardTypeName->setText(m_hand.CardTypeName);
    EdtCardValue->setText(moneyText(m_hand.CardValue));
    EdtRoomDetailName->setText(m_hand.RoomDetailName);
    EdtFreeBeds->setText(QString::number(m_freeBeds));
    EdtDeliver->setText(m_hand.Deliver);
    EdtRiceMarketName->setText(m_hand.RiceMarketName);
    EdtBindItemName->setText(m_hand.BindItemName);
}

// An empty picture clears the box. Otherwise the JPEG is scaled into the fixed 112x140 box keeping
// its aspect ratio, so 300x300 becomes 112x112.
void TFrmMz_OpenHand::showPhoto(const QByteArray &jpeg)
{
    if (jpeg.isEmpty()) {
        imgPhoto->clear();
        return;
    }
    QPixmap pm;
    if (!pm.loadFromData(jpeg, "JPEG"))
        return; // a picture that does not load leaves the box as it was
    imgPhoto->setPixmap(pm.scaled(imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Looks the code up in the head office database among cards in use, and reads the photo only when
// a card was found. A failed connection or read returns with m_hand unchanged. Otherwise
// applyMemberCard updates m_hand from the card (or its absence) and the code, and the boxes and
// photo are refreshed, so a code that finds no card clears the photo.
void TFrmMz_OpenHand::LoadMemberCard(const QString &code)
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    Db &zd = context().PubDM.ZdAdoConn();
    std::optional<members::MemberCard> card;
    QByteArray photo;
    const bool read = runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
        const members::CardStore cards(zd);
        card = cards.first(code, members::CardFilter::inUse());
        if (card)
            photo = cards.photo(card->CardCode);
    });
    if (!read)
        return;
    applyMemberCard(m_hand, card, code);
    showHand();
    showPhoto(photo);
}

// Checks, in this order: place and person count, more persons than free beds with operator
// consent, the required bill card number, and the deposit. Each failure shows a message or
// question and returns false with m_hand unchanged.
bool TFrmMz_OpenHand::SaveOpenHand()
{
    int persons = 0;
    const OpeningCheck first = checkPlaceAndPersons(m_hand.RoomDetailName, EdtPersonNum->text(), &persons);
    if (first != OpeningCheck::Ok) {
        prompter().information(openingCheckMessage(first));
        return false;
    }
    // Records that the operator has already accepted more persons than beds; for example, 6
    // persons on 4 free beds asks once here. The answer is passed to the write as
    // morePersonsAgreed.
    bool agreed = persons > m_freeBeds;
    if (agreed && !prompter().question(morePersonsThanBedsQuestion(), Prompter::Icon::Warning))
        return false;
    // Whether a bill card number is required is read from the isInputCardHao setting on every save
    // and is also passed to the write.
    const bool required = billCardNumberRequired(context().Mz_Dm->qrySys_config.text(QStringLiteral("isInputCardHao")));
    const QString cardNumber = EdtDishCardSn->text().trimmed();
    if (required && cardNumber.isEmpty()) {
        prompter().information(openingCheckMessage(OpeningCheck::NoCardNumber));
        return false;
    }
    Money deposit;
    if (!EdtDepositaMoney->value(&deposit)) {
        prompter().information(QStringLiteral("请输入正确的押金!"));
        return false;
    }
    // Works on a copy, so a refused or failed write leaves m_hand as it was. The fixed flags and
    // the business date are set here for every opening of this dialog.
    Hand h = m_hand;
    h.Linkman = EdtLinkman->text().trimmed();
    h.PersonNum = persons;
    h.DepositaMoney = deposit;
    h.Memo = EdtMemo->text().trimmed();
    h.DishCardSn = cardNumber;
    h.HotelID = context().session.hotelId();
    h.isLock = QStringLiteral("n");
    h.MokuanID = QStringLiteral("SN");
    h.isBackup = QStringLiteral("n");
    h.isTransfer = QStringLiteral("n");
    h.OpenDate = BuziDate;
    h.CurPosName = context().curPosName;
    OpeningSave save;
    save.mode = openingModeOf(OpenMode);
    save.cardNumberRequired = required;
    save.addBindItem = bindItemAdder(context());
    std::optional<OpeningCheck> result;
    // Each pass sends the free beds last shown and whether more persons were agreed, and
    // saveOpening writes the count it found into freeNow. The loop ends on a failed call, on Ok,
    // or on any check other than MorePersonsThanBeds.
    for (;;) {
        save.freeBedsShown = m_freeBeds;
        save.morePersonsAgreed = agreed;
        int freeNow = m_freeBeds;
        result = screenResult(prompter(), QStringLiteral("开单失败!"),
                              [&] { return saveOpening(db(), h, save, context().clock.now(), &freeNow); });
        if (!result || *result != OpeningCheck::MorePersonsThanBeds)
            break;
        // Another workstation took beds of the place since they were shown:
        // the operator sees the place as it is now and is asked as here.
        m_freeBeds = freeNow;
        EdtFreeBeds->setText(QString::number(m_freeBeds));
        // The operator must now answer for the fresh count, and declining returns false.
        agreed = true;
        if (!prompter().question(morePersonsThanBedsQuestion(), Prompter::Icon::Warning))
            return false;
    }
    // A missing result ends here without a further message.
    if (!result)
        return false;
    if (*result != OpeningCheck::Ok) {
        prompter().information(openingCheckMessage(*result));
        return false;
    }
    // Only a write that returned Ok replaces the draft, which btnDishClick then reads for the
    // order window.
    m_hand = h;
    return true;
}

// On failure, focus goes to the bill card number box with its text selected. On success, the
// dialog closes accepted with OpenResult set to "y".
void TFrmMz_OpenHand::btnOpenHandClick()
{
    if (!SaveOpenHand()) {
        EdtDishCardSn->setFocus();
        EdtDishCardSn->selectAll();
        return;
    }
    OpenResult = QStringLiteral("y");
    accept();
}

// Checks the order right first, so a user without it never opens the hand from here. After a
// successful write the dialog hides, the order window opens for the new bill and its place, and
// then the dialog is accepted.
void TFrmMz_OpenHand::btnDishClick()
{
    if (!mayOrder(*this, QStringLiteral("没有权限,请与系统管理员联系!")))
        return;
    if (!SaveOpenHand()) {
        EdtPersonNum->setFocus();
        EdtPersonNum->selectAll();
        return;
    }
    hide();
    openOrderWindow(*this, parentWidget(), NewKTSN, m_hand.YKSN, m_hand.RoomDetailSN, m_hand.RoomDetailName);
    OpenResult = QStringLiteral("y");
    accept();
}

// Marks the opening abandoned; done still clears the lock on the drawn number.
void TFrmMz_OpenHand::btnCloseClick()
{
    OpenResult = QStringLiteral("n");
    reject();
}

// m_closed makes the cleanup run only on the first call. OpenResult is still empty only when
// neither opening, ordering nor Esc set it, and with a bill number drawn it becomes "n".
void TFrmMz_OpenHand::done(int r)
{
    if (!m_closed) {
        m_closed = true;
        if (OpenResult.isEmpty() && !NewKTSN.isEmpty())
            OpenResult = QStringLiteral("n");
        // However the dialog closes, its bill is not left held.
        if (!NewKTSN.isEmpty())
            runQuietly(QStringLiteral("开单解锁"), [this] { clearOpeningLock(db(), NewKTSN); });
    }
    TFrmPub_UntLogoForm::done(r);
}

// A cancelled pick leaves the deliverer as it was.
void TFrmMz_OpenHand::btnZiKeChoiceClick()
{
    if (const auto name = chooseDelivererName(*this)) {
        m_hand.Deliver = *name;
        EdtDeliver->setText(m_hand.Deliver);
    }
}

// A client code that is empty or "n" loads no member card and leaves the guest details as they
// are.
void TFrmMz_OpenHand::btnClientChoiceClick()
{
    const auto c = chooseClient(*this, QStringLiteral("ALL"));
    if (!c)
        return;
    const QString code = c->ClientCode.trimmed();
    if (!code.isEmpty() && code != QLatin1String("n"))
        LoadMemberCard(code);
}

// Marks the hand as having a bound item and stores its id, name and kind. These reach the write
// through the copy of m_hand in SaveOpenHand.
void TFrmMz_OpenHand::btnBindItemClick()
{
    const auto c = chooseHandBindItem(*this);
    if (!c)
        return;
    m_hand.isBindItem = QStringLiteral("y");
    m_hand.BindItemID = c->ItemID;
    m_hand.BindItemName = c->ItemName;
    m_hand.BindItemTypeFlag = c->ItemKind;
    EdtBindItemName->setText(m_hand.BindItemName);
}

// Builds a fresh set of card readers on each call from the ini settings and program directory.
// They report through the given prompter, so SpeedButton1Click can pass a rewording one.
std::unique_ptr<CardReaders> TFrmMz_OpenHand::cardReaders(Prompter &messages)
{
    return std::make_unique<CardReaders>(context().ini(), messages,
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

// Reads a magnetic card number; a failed read or a blank number does nothing.
void TFrmMz_OpenHand::btnWriteToCardClick()
{
    const CardNumberResult r = cardReaders(prompter())->ReadMagCardNumber();
    if (r.ok && !r.cardNumber.trimmed().isEmpty())
        LoadMemberCard(r.cardNumber.trimmed());
}

// The visual card port comes from the system config. Events are processed while the reader is
// waited on, and a reader error is logged with nothing loaded.
void TFrmMz_OpenHand::btnReadIcCardClick()
{
    const auto card = createVisualCard(context().ini(), programDir());
    const int port = members::visualCardPort(context().CY_Dm->qrySys_config.text(QStringLiteral("VisualCardCom")));
    QString number;
    try {
        number = readVisualCardNumber(*card, port, [] { QCoreApplication::processEvents(); });
    } catch (const VisualCardError &e) {
        logError(QStringLiteral("读可视卡"), QString::fromUtf8(e.what()));
        return;
    }
    if (!number.trimmed().isEmpty())
        LoadMemberCard(number.trimmed());
}

// The reader's messages pass through a rewording prompter with the opening wording, and the IC
// card type is taken from the system table.
void TFrmMz_OpenHand::SpeedButton1Click()
{
    RewordingPrompter worded(prompter(), members::openingCardWording());
    const QString number = members::readOpeningIcCard(*cardReaders(worded), worded,
                                             context().Mz_Dm->qrySys_system.text(QStringLiteral("IcCardType")));
    if (!number.trimmed().isEmpty())
        LoadMemberCard(number.trimmed());
}

// Keys caught by ownKeyPress run the same handlers as the buttons and are consumed. Enter in the
// name box loads the typed card code, Enter in the person count moves to the name box, and Enter
// elsewhere is swallowed. Home in the person count jumps to the bill card number, while Home
// elsewhere and all other keys go to the base filter.
bool TFrmMz_OpenHand::eventFilter(QObject *watched, QEvent *event)
{
    switch (ownKeyPress(*this, watched, event)) {
    case Qt::Key_PageUp:
        btnOpenHandClick();
        return true;
    case Qt::Key_PageDown:
        btnDishClick();
        return true;
    case Qt::Key_Escape:
        btnCloseClick();
        return true;
    case Qt::Key_F2:
        btnZiKeChoiceClick();
        return true;
    case Qt::Key_F4:
        btnClientChoiceClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == EdtLinkman) {
            const QString code = EdtLinkman->text().trimmed();
            if (!code.isEmpty())
                LoadMemberCard(code);
        } else if (watched == EdtPersonNum) {
            EdtLinkman->setFocus();
        }
        return true;
    case Qt::Key_Home:
        if (watched == EdtPersonNum) {
            EdtDishCardSn->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_OpenHand.cpp"
