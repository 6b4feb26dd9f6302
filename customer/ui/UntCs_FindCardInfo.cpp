/*
 * Builds the card lookup touch window and runs its actions against the head office. A card number,
 * typed on the on-screen keypad or ended by Enter, goes through searchCard and lookUp, which open
 * the head office and ask CardKiosk for the card. The result is kept in m_card, and btnPrintClick
 * and btnDetailClick act on it. Every search drops m_card first, including the one btnModPwdClick
 * starts, so a failed or empty search leaves nothing held. The password change checks the typed
 * password against the found card, then asks before calling changePassword.
 */
#include "customer/ui/UntCs_FindCardInfo.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowServices.h"
#include "customer/CardKiosk.h"
#include "customer/ClientCentre.h"
#include "customer/ui/AnalysisOpening.h"
#include "customer/ui/CustomerFormParts.h"
#include "members/HeadOfficeDb.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Shown when a lookup ran but found no card, and when the password change reports the card as
// gone.
const QString kNoCard = QStringLiteral("该卡不存在!");
// The message runScreenAction is given for the card lookup.
const QString kKioskReadFailed = QStringLiteral("网络问题,不能连接总店数据库!");

} // namespace

TFrmCs_FindCardInfo::TFrmCs_FindCardInfo(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_FindCardInfo"));
    setWindowTitle(QStringLiteral("会员查卡"));
    // Enter is left to the card number's event filter, which turns it into a search.
    setEnterMovesFocus(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SuiTitleBar = captionStrip(this, QStringLiteral("会员查卡--->只有充值卡才能修改密码"));
    outer->addWidget(SuiTitleBar);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    outer->addWidget(GroupBox2, 1);
    auto *body = new QHBoxLayout(GroupBox2);

    auto *left = new QVBoxLayout;
    auto *fields = new QGridLayout;
    // Adds one labelled edit in the given grid row; a masked edit echoes as a password.
    const auto field = [&](int row, const QString &caption, const char *name, bool masked) {
        auto *e = formField(GroupBox2, name);
        e->setMinimumHeight(40);
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        fields->addWidget(new QLabel(caption, GroupBox2), row, 0);
        fields->addWidget(e, row, 1);
        return e;
    };
    EdtCardNo = field(0, QStringLiteral("卡号"), "EdtCardNo", false);
    EdtPassword = field(1, QStringLiteral("密码"), "EdtPassword", true);
    EdtNewPassword = field(2, QStringLiteral("新密码"), "EdtNewPassword", true);
    left->addLayout(fields);

    // The keypad types into the focused edit and never takes the focus.
    auto *keypad = new QGridLayout;
    const auto key = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, GroupBox2);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(64, 48);
        return b;
    };
    // Member-function pointers indexed by digit, so the loop below connects button d to btndClick.
    void (TFrmCs_FindCardInfo::*const digitClicks[10])() = {
        &TFrmCs_FindCardInfo::btn0Click, &TFrmCs_FindCardInfo::btn1Click, &TFrmCs_FindCardInfo::btn2Click,
        &TFrmCs_FindCardInfo::btn3Click, &TFrmCs_FindCardInfo::btn4Click, &TFrmCs_FindCardInfo::btn5Click,
        &TFrmCs_FindCardInfo::btn6Click, &TFrmCs_FindCardInfo::btn7Click, &TFrmCs_FindCardInfo::btn8Click,
        &TFrmCs_FindCardInfo::btn9Click};
    for (int d = 0; d < 10; ++d) {
        btnDigit[d] = key(QString::number(d), QStringLiteral("btn%1").arg(d));
        connect(btnDigit[d], &QPushButton::clicked, this, digitClicks[d]);
    }
    // Digits 1 to 9 fill a 3 by 3 grid: digit d goes to row (d-1)/3, column (d-1)%3, so 5 lands at
    // row 1, column 1 and 9 at row 2, column 2. Row 3 then holds backspace, 0 and clear.
    for (int d = 1; d <= 9; ++d)
        keypad->addWidget(btnDigit[d], (d - 1) / 3, (d - 1) % 3);
    btnClearLeft = key(QString(), QStringLiteral("btnClearLeft"));
    btnClearLeft->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    btnClearLeft->setToolTip(QStringLiteral("退格"));
    btnClear = key(QStringLiteral("清除"), QStringLiteral("btnClear"));
    keypad->addWidget(btnClearLeft, 3, 0);
    keypad->addWidget(btnDigit[0], 3, 1);
    keypad->addWidget(btnClear, 3, 2);
    left->addLayout(keypad);

    auto *buttons = new QHBoxLayout;
    btnFind = formButton(GroupBox2, "btnFind", QStringLiteral("查询"));
    btnModPwd = formButton(GroupBox2, "btnModPwd", QStringLiteral("改密码"));
    btnPrint = formButton(GroupBox2, "btnPrint", QStringLiteral("打印"));
    btnDetail = formButton(GroupBox2, "btnDetail", QStringLiteral("明细"));
    btnClose = formButton(GroupBox2, "btnClose", QStringLiteral("退出"));
    for (QPushButton *b : {btnFind, btnModPwd, btnPrint, btnDetail, btnClose})
        buttons->addWidget(b);
    left->addLayout(buttons);
    body->addLayout(left);

    EdtCardInfo = new QPlainTextEdit(GroupBox2);
    EdtCardInfo->setObjectName(QStringLiteral("EdtCardInfo"));
    EdtCardInfo->setReadOnly(true);
    EdtCardInfo->setMinimumWidth(300);
    body->addWidget(EdtCardInfo, 1);

    // The filter sees the card number's keys before the edit does, so Enter can start a search.
    EdtCardNo->installEventFilter(this);
    connect(btnClearLeft, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnClearLeftClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnClearClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnFindClick);
    connect(btnModPwd, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnModPwdClick);
    // A lambda, so the file name that btnPrintClick returns is dropped.
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnDetail, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnDetailClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_FindCardInfo::btnCloseClick);
    resize(720, 420);
}

void TFrmCs_FindCardInfo::firstShow()
{
    EdtCardNo->setFocus();
}

bool TFrmCs_FindCardInfo::eventFilter(QObject *watched, QEvent *event)
{
    // The filter swallows only the key presses in the card number that EdtCardNoKeyDown takes;
    // every other event goes to the base form.
    if (watched == EdtCardNo && event->type() == QEvent::KeyPress
        && EdtCardNoKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

bool TFrmCs_FindCardInfo::EdtCardNoKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    btnFindClick();
    return true;
}

QLineEdit *TFrmCs_FindCardInfo::focusedEdit() const
{
    // Returns null when none of the three has the focus, and the keypad buttons then do nothing.
    for (QLineEdit *e : {EdtCardNo, EdtPassword, EdtNewPassword})
        if (e->hasFocus())
            return e;
    return nullptr;
}

void TFrmCs_FindCardInfo::btnDigitClick(int digit)
{
    if (QLineEdit *e = focusedEdit())
        e->setText(e->text().trimmed() + QString::number(digit));
}

void TFrmCs_FindCardInfo::btnClearLeftClick()
{
    QLineEdit *e = focusedEdit();
    if (e && !e->text().isEmpty())
        e->setText(e->text().trimmed().chopped(qMin<qsizetype>(1, e->text().trimmed().size())));
}

void TFrmCs_FindCardInfo::btnClearClick()
{
    if (QLineEdit *e = focusedEdit())
        e->clear();
}

std::optional<members::MemberCard> TFrmCs_FindCardInfo::lookUp(const QString &number, bool *failed)
{
    std::optional<members::MemberCard> card;
    *failed = !context().PubDM.openHeadOffice(&prompter())
              || !runScreenAction(prompter(), kKioskReadFailed,
                                  [&] { card = CardKiosk(members::headOfficeOf(context().PubDM)).find(number); });
    return card;
}

std::optional<members::MemberCard> TFrmCs_FindCardInfo::searchCard()
{
    // A new search drops the card held before it.
    m_card.reset();
    bool failed = false;
    const auto card = lookUp(EdtCardNo->text(), &failed);
    // Only a lookup that ran and found nothing is reported as a missing card.
    if (!failed && !card)
        prompter().information(kNoCard);
    return card;
}

void TFrmCs_FindCardInfo::btnFindClick()
{
    const auto card = searchCard();
    if (!card)
        return;
    // The card is held only after a search that found it; printing and the detail use it from
    // here.
    m_card = card;
    // Each search adds its lines below the earlier ones.
    for (const QString &line : kioskCardLines(*card))
        EdtCardInfo->appendPlainText(line);
}

void TFrmCs_FindCardInfo::btnModPwdClick()
{
    // On a matching password the card is never put back into m_card, so after this button,
    // printing and the detail need a new search.
    const auto card = searchCard();
    if (!card)
        return;
    if (!CardKiosk::passwordMatches(*card, EdtPassword->text())) {
        // The card stays held, as found.
        m_card = card;
        prompter().information(QStringLiteral("密码不正确!"));
        return;
    }
    // The question never shows the new password.
    if (prompter().ask(QStringLiteral("您确认修改密码吗?"), Prompter::Icon::Warning, QStringLiteral("提示"), false)) {
        // Changed is the starting value and gets no message; status is only read when the action
        // succeeded.
        KioskPasswordStatus status = KioskPasswordStatus::Changed;
        if (runScreenAction(prompter(), QStringLiteral("修改密码失败!"), [&] {
                status = CardKiosk(members::headOfficeOf(context().PubDM)).changePassword(*card, EdtNewPassword->text());
            })) {
            if (status == KioskPasswordStatus::NoCard)
                prompter().information(kNoCard);
            else if (status == KioskPasswordStatus::ChangedElsewhere)
                prompter().information(QStringLiteral("该卡密码刚被修改,请重新输入密码!"));
        }
    }
}

QString TFrmCs_FindCardInfo::btnPrintClick()
{
    // Without a held card nothing is printed and the empty string is returned.
    if (!m_card)
        return {};
    // The slip lines take the hotel name setting, the held card and today's date from the context
    // clock; the string returned is printSlipLines' result.
    const QString file = members::printSlipLines(
        context(), GetDefaultPrinter(), QString(),
        kioskPrintLines(members::systemSetting(context(), QStringLiteral("HotelName")), *m_card, context().clock.today()));
    // The visual card is rewritten only when that device is in use.
    if (members::visualCardInUse(context()))
        members::WriteVisualCard(context(), kioskCardFace(*m_card, members::cardFootSettings(context())));
    return file;
}

void TFrmCs_FindCardInfo::btnDetailClick()
{
    if (!m_card) {
        prompter().information(QStringLiteral("请先点查询按钮!"));
        return;
    }
    // The four card kinds have an analysis; sub-cards have none.
    const QString kind = m_card->CardGroupID;
    // Opens the analysis for the kind that matches the card's group code; a group that matches
    // none of the four opens nothing and shows no message.
    for (const QString &k : {CardKind::IdCard, CardKind::JiCiCard, CardKind::ShiDuanCard, CardKind::JiFenCard})
        if (sameCode(kind, k))
            openAnalysisWindow(context(), this, prompter(), analysisWindowOfKind(k), m_card->CardCode);
}

void TFrmCs_FindCardInfo::btnCloseClick()
{
    close();
}

} // namespace lumba::customer

#include "moc_UntCs_FindCardInfo.cpp"
