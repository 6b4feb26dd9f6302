/*
 * A count card loses a number of uses entered by hand. The number comes in one of three ways:
 * typed into CardNumberEdit, whose Enter runs LookupCard; read by one of three readers through
 * fillFromDevice; or typed after hand-entry authorisation. LookupCard keeps the found card in
 * m_card and fills the read-only fields. BtnSaveClick then checks the number, the uses and the
 * card kind, calls deductUses on the head-office connection and accepts. Result is "y" only after
 * a deduction.
 */
#include "members/ui/UntQT_ReduceJiCiCardTimes.h"

#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/CardNumberEdit.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowServices.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/MemberCardReads.h"
#include "members/MemberEntrance.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lumba::members {

TFrmQT_ReduceJiCiCardTimes::TFrmQT_ReduceJiCiCardTimes(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowTitle(QStringLiteral("次卡手工扣减次数"));
    setEnterMovesFocus(false);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("次卡手工扣减次数"), this);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    caption->setFont(f);
    top->addWidget(caption);
    top->addStretch();
    // The buttons take no focus, so the keyboard stays in the boxes; "+" and Esc reach save and
    // exit through the event filter.
    BtnSave = new QPushButton(QStringLiteral("[+] 确定"), this);
    btnHandAudit = new QPushButton(QStringLiteral("手工输卡审核"), this);
    BtnExit = new QPushButton(QStringLiteral("[Esc]退出"), this);
    for (QPushButton *b : {BtnSave, btnHandAudit, BtnExit}) {
        b->setMinimumHeight(36);
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
    }
    outer->addLayout(top);

    auto *grid = new QGridLayout;
    EdtCardID = new CardNumberEdit(context().clock, this);
    EdtCardID->setObjectName(QStringLiteral("EdtCardID"));
    btnReadChiTiaoCard = new QPushButton(QStringLiteral("读磁条卡"), this);
    btnReadIcCard = new QPushButton(QStringLiteral("读IC卡"), this);
    btnReadVisCard = new QPushButton(QStringLiteral("读可视卡"), this);
    EdtOldCardValue = new QLineEdit(this);
    EdtCardFaceID = new QLineEdit(this);
    EdtPersonName = new QLineEdit(this);
    EdtReduceTimes = new QLineEdit(this);
    EdtReduceTimes->setObjectName(QStringLiteral("EdtReduceTimes"));
    // The text may be up to six digits with an optional leading minus, for example "12" or "-3",
    // but not "1234567". An empty text and a lone "-" also match, so the save step checks the text
    // again.
    EdtReduceTimes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,6}")), EdtReduceTimes));
    // These three only show the looked-up card.
    for (QLineEdit *e : {EdtOldCardValue, EdtCardFaceID, EdtPersonName}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCardID, btnReadChiTiaoCard, btnReadIcCard, btnReadVisCard,
                                                       EdtOldCardValue, EdtCardFaceID, EdtPersonName, EdtReduceTimes})
        w->setMinimumHeight(36);
    grid->addWidget(new QLabel(QStringLiteral("卡芯编号"), this), 0, 0);
    grid->addWidget(EdtCardID, 0, 1, 1, 3);
    auto *readers = new QHBoxLayout;
    for (QPushButton *b : {btnReadChiTiaoCard, btnReadIcCard, btnReadVisCard}) {
        b->setFocusPolicy(Qt::NoFocus);
        readers->addWidget(b);
    }
    grid->addLayout(readers, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("原卡中次数"), this), 2, 0);
    grid->addWidget(EdtOldCardValue, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("卡面编号"), this), 2, 2);
    grid->addWidget(EdtCardFaceID, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("持卡人"), this), 3, 0);
    grid->addWidget(EdtPersonName, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("扣减次数"), this), 3, 2);
    grid->addWidget(EdtReduceTimes, 3, 3);
    outer->addLayout(grid);
    setStyleSheet(QStringLiteral("TFrmQT_ReduceJiCiCardTimes { border: 2px solid #4a6a8a; }"));
    resize(560, 260);

    // The emitted number is ignored; LookupCard reads the box itself.
    connect(EdtCardID, &CardNumberEdit::cardNumberEntered, this, [this](const QString &) { LookupCard(); });
    connect(btnReadChiTiaoCard, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::btnReadChiTiaoCardClick);
    connect(btnReadIcCard, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::btnReadIcCardClick);
    connect(btnReadVisCard, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::btnReadVisCardClick);
    connect(btnHandAudit, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::btnHandAuditClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmQT_ReduceJiCiCardTimes::BtnExitClick);
    // Only the two editable boxes get the "+" and Esc shortcuts.
    EdtReduceTimes->installEventFilter(this);
    EdtCardID->installEventFilter(this);
}

TFrmQT_ReduceJiCiCardTimes::~TFrmQT_ReduceJiCiCardTimes() = default;

void TFrmQT_ReduceJiCiCardTimes::firstShow()
{
    // Without a business date the dialog closes before it is used.
    if (!GetBusinessDate()) {
        reject();
        return;
    }
    // The typing limit is read afresh each time; hand entry starts refused.
    EdtCardID->startDialog(context().ini(), context().session.text(QStringLiteral("isCardTimesAuit")));
    // The dialog is centred on its parent's top-level window.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    EdtCardID->setFocus();
}

bool TFrmQT_ReduceJiCiCardTimes::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key, so "+" never reaches the box's text.
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Plus) {
            BtnSaveClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            BtnExitClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

// If the query failed, found is empty and the failure has been reported. If it holds nullopt, no
// usable card matched. In both cases m_card is cleared, so a later save looks the number up again.
// On success, focus moves to the uses box with its text selected.
bool TFrmQT_ReduceJiCiCardTimes::LookupCard()
{
    const auto found = screenResult(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"), [&] {
        return lookupCountCard(context().PubDM.ZdAdoConn(), EdtCardID->text().trimmed());
    });
    m_card = found ? *found : std::nullopt;
    if (!m_card) {
        if (found)
            prompter().information(QStringLiteral("该卡不存在或停用!"));
        EdtCardID->setFocus();
        return false;
    }
    EdtCardFaceID->setText(m_card->CardFaceID);
    EdtPersonName->setText(m_card->ClientName);
    EdtOldCardValue->setText(plainNumber(m_card->MoneyOrTimes));
    EdtReduceTimes->setFocus();
    EdtReduceTimes->selectAll();
    return true;
}

// Only the "CardAudit" code opens the hand-entry request; any other code returns false.
bool TFrmQT_ReduceJiCiCardTimes::AskCardAudit(const QString &code)
{
    if (code == QLatin1String("CardAudit"))
        return EdtCardID->requestHandEntry(context(), this);
    return false;
}

void TFrmQT_ReduceJiCiCardTimes::btnHandAuditClick()
{
    // The outcome does not matter here; focus goes back to the card box either way.
    AskCardAudit(QStringLiteral("CardAudit"));
    EdtCardID->setFocus();
}

void TFrmQT_ReduceJiCiCardTimes::BtnSaveClick()
{
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // Result is reset on each try, so it is "y" only after a deduction in this attempt.
    Result = QStringLiteral("n");
    const QString number = EdtCardID->text().trimmed();
    if (number.isEmpty()) {
        prompter().information(QStringLiteral("请刷卡/输入卡号!"));
        return;
    }
    if (EdtReduceTimes->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入扣减次数!"));
        return;
    }
    // Not looked up yet: the number is looked up now, whatever its typing.
    if (!m_card && !LookupCard())
        return;
    // m_card may belong to an earlier number. For example, a card looked up as "A100" is refused
    // if the box now reads "A101" and Enter was never pressed. Code or face number must match,
    // trimmed and ignoring case.
    if (m_card->CardCode.trimmed().compare(number, Qt::CaseInsensitive) != 0
        && m_card->CardFaceID.trimmed().compare(number, Qt::CaseInsensitive) != 0) {
        prompter().information(QStringLiteral("请输入卡芯编号后回车!"));
        return;
    }
    // Only count cards can lose uses here.
    if (m_card->CardGroupID != CardKind::JiCiCard) {
        prompter().information(QStringLiteral("该卡不是计次卡!"));
        return;
    }
    int times = 0;
    if (!parseReduceTimes(EdtReduceTimes->text(), &times)) {
        prompter().information(QStringLiteral("请输入扣减次数!"));
        EdtReduceTimes->setFocus();
        EdtReduceTimes->selectAll();
        return;
    }
    DeductionResult done;
    // A failed call has already been reported and leaves the dialog open for another try.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            done = deductUses(context().PubDM.ZdAdoConn(), *m_card, times, BuziDate, context().session, context().clock);
        }))
        return;
    // The card was found at lookup but is missing or stopped by the time of deduction.
    if (!done.done) {
        prompter().information(QStringLiteral("该卡不存在或停用!"));
        return;
    }
    prompter().information(QStringLiteral("操作成功!"));
    Result = QStringLiteral("y");
    // The button is disabled before the dialog closes; Result "y" tells the caller a deduction was
    // made.
    BtnSave->setEnabled(false);
    accept();
}

void TFrmQT_ReduceJiCiCardTimes::BtnExitClick()
{
    reject();
}

// ---- Readers ----

std::unique_ptr<CardReaders> TFrmQT_ReduceJiCiCardTimes::cardReaders(Prompter &messages)
{
    // Each read builds fresh readers from the ini, the given prompter and devices made for this
    // window's swipe source.
    return std::make_unique<CardReaders>(context().ini(), messages,
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

// A failed read is only logged. A number is taken only when the reader reports ok.
void TFrmQT_ReduceJiCiCardTimes::btnReadChiTiaoCardClick()
{
    QString number;
    try {
        const CardNumberResult r = cardReaders(prompter())->ReadMagCardNumber();
        if (r.ok)
            number = r.cardNumber.trimmed();
    } catch (const std::exception &e) {
        logError(QStringLiteral("读磁条卡"), QString::fromUtf8(e.what()));
    }
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

void TFrmQT_ReduceJiCiCardTimes::btnReadIcCardClick()
{
    // Reader messages pass through the opening-card wording. The IC card type comes from the
    // system settings when that data module exists, otherwise it is empty. A failure is logged and
    // shown as "读卡失败!".
    RewordingPrompter worded(prompter(), openingCardWording());
    QString number;
    try {
        number = readOpeningIcCard(*cardReaders(worded), worded, context().Mz_Dm ? context().Mz_Dm->qrySys_system.text(QStringLiteral("IcCardType")) : QString()).trimmed();
    } catch (const std::exception &e) {
        logError(QStringLiteral("读IC卡"), QString::fromUtf8(e.what()));
        prompter().information(QStringLiteral("读卡失败!"));
        return;
    }
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

void TFrmQT_ReduceJiCiCardTimes::btnReadVisCardClick()
{
    QString number;
    try {
        // The port comes from the VisualCardCom config when that module exists. The callback runs
        // processEvents, so the window keeps answering while the read waits. Only VisualCardError
        // is caught, and it is only logged.
        const auto card = createVisualCard(context().ini(), programDir());
        number = readVisualCardNumber(*card, visualCardPort(context().CY_Dm ? context().CY_Dm->qrySys_config.text(QStringLiteral("VisualCardCom")) : QString()),
                                      [] { QCoreApplication::processEvents(); })
                     .trimmed();
    } catch (const VisualCardError &e) {
        logError(QStringLiteral("读可视卡"), QString::fromUtf8(e.what()));
        return;
    }
    // An empty read leaves the card box as it was.
    if (!number.isEmpty())
        EdtCardID->fillFromDevice(number);
}

} // namespace lumba::members

#include "moc_UntQT_ReduceJiCiCardTimes.cpp"
