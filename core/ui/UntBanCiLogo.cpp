/*
 * The shift login dialog. The operator enters a work or card number and a password, on the
 * keyboard or the on-screen keypad, and picks a shift, which is preselected from the clock on
 * first show. Enter in the number field tries the GongHao check first; a card match remembered
 * there lets OK log in by card without a password. OK otherwise checks the password. Success
 * stores the matched row in the session, saves the shift name and accepts. Failed tries count down
 * LoginTriesLeft until the dialog rejects, while database failures are reported and not counted.
 */
#include "core/ui/UntBanCiLogo.h"
#include "core/ui/ScreenAction.h"
#include "core/Clock.h"
#include "core/ui/CodeEdMlt.h"
#include "core/DataModules.h"
#include "core/Prompter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

namespace {

// Digits are typed straight in: the text is masked, input methods are off, and the height matches
// the touch sizes.
QLineEdit *maskedField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setMinimumHeight(34);
    return e;
}

} // namespace

TFrmBanCiLogo::TFrmBanCiLogo(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmBanCiLogo"));
    setWindowTitle(QStringLiteral("登录"));
    // Only a title and a minimise button are asked for, so there is no close button; leaving goes
    // through BtnExit or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    // This dialog has its own keys: Enter does not move between the fields; Esc leaves.
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    QFont big = font();
    // At least 9 points plus 3, e.g. 8 pt becomes 12 pt and 10 pt becomes 13 pt.
    big.setPointSize(qMax(big.pointSize(), 9) + 3);
    setFont(big);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 12);
    root->setSpacing(12);
    // A dialog of fixed size: the window manager gives it no resize handle.
    root->setSizeConstraint(QLayout::SetFixedSize);

    SoftLogoImg = new QLabel(this);
    SoftLogoImg->setObjectName(QStringLiteral("SoftLogoImg"));
    SoftLogoImg->setFixedSize(440, 110);
    SoftLogoImg->setAlignment(Qt::AlignCenter);
    SoftLogoImg->setFrameShape(QFrame::StyledPanel);
    QFont title = font();
    title.setPointSize(title.pointSize() + 10);
    title.setBold(true);
    SoftLogoImg->setFont(title);
    root->addWidget(SoftLogoImg, 0, Qt::AlignHCenter);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(18);
    root->addLayout(middle);

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(12);
    fields->setHorizontalSpacing(8);
    EdtCardNo = maskedField(this, "EdtCardNo");
    EdtPassWord = maskedField(this, "EdtPassWord");
    EdtBanCiName = new TCodeEdMlt(this);
    EdtBanCiName->setObjectName(QStringLiteral("EdtBanCiName"));
    EdtBanCiName->setAttribute(Qt::WA_InputMethodEnabled, false);
    EdtBanCiName->setMinimumHeight(34);
    const auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    fields->addWidget(label(QStringLiteral("工号卡号")), 0, 0);
    fields->addWidget(EdtCardNo, 0, 1);
    fields->addWidget(label(QStringLiteral("密码")), 1, 0);
    fields->addWidget(EdtPassWord, 1, 1);
    fields->addWidget(label(QStringLiteral("班次")), 2, 0);
    fields->addWidget(EdtBanCiName, 2, 1);
    fields->setRowStretch(3, 1);
    fields->setColumnMinimumWidth(1, 180);
    middle->addLayout(fields, 1);

    // The keypad: three columns of four, filled column by column; its keys
    // never take the focus from the field they type into.
    btnInputControl = new QWidget(this);
    btnInputControl->setObjectName(QStringLiteral("btnInputControl"));
    auto *pad = new QGridLayout(btnInputControl);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(4);
    // Laid out with row i % 4 and column i / 4, so index 3 (confirm) sits at row 3, column 0. The
    // "0" key falls under "2" and the clear key under "3".
    const QStringList captions = {QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("确定"),
                                  QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("0"),
                                  QStringLiteral("9"), QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("清除")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions.at(i), btnInputControl);
        // Without focus the keys leave the field focused, which keypadClick relies on to find its
        // target.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedSize(58, 44);
        pad->addWidget(b, i % 4, i / 4);
        keypadButtons << b;
        const QString caption = captions.at(i);
        connect(b, &QPushButton::clicked, this, [this, caption] { keypadClick(caption); });
    }
    middle->addWidget(btnInputControl, 0, Qt::AlignTop);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnExit = new QPushButton(QStringLiteral("退出"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    BtnExit->setAutoDefault(false);
    BtnExit->setMinimumSize(90, 36);
    bottom->addWidget(BtnExit);
    root->addLayout(bottom);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmBanCiLogo::BtnExitClick);

    // The list is a child of this dialog and is closed in the destructor.
    qryBanCi = cashierShiftList(ctx.db(), this);
    EdtBanCiName->setCodeQuery(qryBanCi);
    // The shift field shows and returns the BanCiName column, so CodeText is the shift's name.
    EdtBanCiName->setReturnFieldName(QStringLiteral("BanCiName"));

    // An audit card found by Enter counts only while both fields stay as they were.
    connect(EdtCardNo, &QLineEdit::textChanged, this, [this] { m_cardNumber.clear(); });
    connect(EdtPassWord, &QLineEdit::textChanged, this, [this] { m_cardNumber.clear(); });

    setTabOrder(EdtCardNo, EdtPassWord);
    setTabOrder(EdtPassWord, EdtBanCiName);
}

TFrmBanCiLogo::~TFrmBanCiLogo()
{
    qryBanCi->close();
}

void TFrmBanCiLogo::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The setup runs only on the first show; a later show, e.g. after a restore from minimised,
    // keeps what was typed.
    if (m_shown)
        return;
    m_shown = true;
    // The keypad is disabled only when the stored value is exactly "y".
    btnInputControl->setEnabled(ReadIniValue(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode")) != QLatin1String("y"));
    showLogo();
    preselectShift();
    EdtCardNo->setFocus(Qt::OtherFocusReason);
    if (context().CY_Dm)
        setWindowTitle(context().CY_Dm->qrySys_system.text(QStringLiteral("HotelName")));
}

void TFrmBanCiLogo::showLogo()
{
    SoftLogoImg->clear();
    if (!context().CY_Dm)
        return;
    QPixmap logo;
    const QVariant v = context().CY_Dm->qrySys_config.value(QStringLiteral("SoftLogoImg"));
    // A picture that does not decode is left out, as is a missing one; the
    // store's name stands in the empty frame instead.
    if (v.isNull() || !logo.loadFromData(v.toByteArray())) {
        SoftLogoImg->setText(context().CY_Dm->qrySys_system.text(QStringLiteral("HotelName")));
        return;
    }
    SoftLogoImg->setPixmap(logo.scaled(SoftLogoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmBanCiLogo::preselectShift()
{
    // The clock is read as hours and minutes, e.g. "14:05", and compared with each shift's start
    // and end.
    const QString now = context().clock.now().toString(QStringLiteral("HH:mm"));
    // If opening the list fails, the operator sees the error and no shift is preselected.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] { qryBanCi->open(); }, Prompter::Icon::Error))
        return;
    QList<ShiftTimes> shifts;
    for (const SharedDialogData::Shift &s : qryBanCi->rows())
        shifts.append({s.BanCiName, s.StartTime, s.EndTime});
    // An empty result leaves the shift field as it is.
    const QString chosen = PreselectShift(shifts, now);
    if (chosen.isEmpty())
        return;
    // The list's current row is moved to the shift before the field shows its name.
    qryBanCi->locate(QStringLiteral("BanCiName"), chosen);
    EdtBanCiName->setCodeText(chosen);
}

bool TFrmBanCiLogo::CheckLogin(LoginMode mode)
{
    // Reset first, so a database failure leaves ok false and no stale row.
    m_match = {};
    // m_dbFailed tells a database failure apart from a wrong login; btnOKClick and cardNoEnter
    // both check it.
    m_dbFailed = !runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        m_match = lumba::CheckLogin(db(), mode, EdtCardNo->text(), EdtPassWord->text());
    }, Prompter::Icon::Error);
    return m_match.ok;
}

void TFrmBanCiLogo::btnOKClick()
{
    // Typed shift text counts only when it names a shift of the list.
    if (!EdtBanCiName->commitText() || EdtBanCiName->CodeText().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请选择班次!"));
        return;
    }
    // Card mode needs a number found by cardNoEnter, the same number still in the field, and an
    // empty password.
    const bool card = !m_cardNumber.isEmpty() && EdtCardNo->text() == m_cardNumber && EdtPassWord->text().isEmpty();
    if (CheckLogin(card ? LoginMode::Card : LoginMode::PassWord)) {
        context().session.setRow(m_match.row);
        WriteReportValue(QStringLiteral("BanCiName"), EdtBanCiName->CodeText());
        accept();
        return;
    }
    if (m_dbFailed)
        return; // not a try
    // With three tries left, the third wrong login brings it to 0 and rejects the dialog without a
    // further message.
    --LoginTriesLeft;
    if (LoginTriesLeft <= 0) {
        reject();
        return;
    }
    prompter().information(QStringLiteral("卡号或密码不正确,请重输!"));
    // The wrong password is selected, so that the next digits replace it
    // instead of being added to it.
    EdtPassWord->setFocus(Qt::OtherFocusReason);
    EdtPassWord->selectAll();
}

void TFrmBanCiLogo::cardNoEnter()
{
    // A match found by card is remembered, so the btnOKClick that follows logs in by card without
    // a password.
    if (CheckLogin(LoginMode::GongHao)) {
        if (m_match.byCard)
            m_cardNumber = EdtCardNo->text();
        btnOKClick();
        return;
    }
    // On a plain mismatch the cursor moves on to the password, selected so new digits replace it.
    if (!m_dbFailed) {
        EdtPassWord->setFocus(Qt::OtherFocusReason);
        EdtPassWord->selectAll();
    }
}

void TFrmBanCiLogo::BtnExitClick()
{
    reject();
}

void TFrmBanCiLogo::keypadClick(const QString &caption)
{
    if (caption == QStringLiteral("确定")) {
        btnOKClick();
        return;
    }
    QLineEdit *target = nullptr;
    // Only the number and password fields take keypad digits; with the shift field focused the
    // keys do nothing.
    if (focusWidget() == EdtCardNo)
        target = EdtCardNo;
    else if (focusWidget() == EdtPassWord)
        target = EdtPassWord;
    if (!target)
        return;
    if (caption == QStringLiteral("清除"))
        target->clear();
    else
        target->insert(caption); // at the cursor, replacing a selection
}

bool TFrmBanCiLogo::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the number field tries the number lookup first, while Enter in the password field
    // goes straight to OK. Other keys and watched objects go to the base class.
    if (event->type() == QEvent::KeyPress && (watched == EdtCardNo || watched == EdtPassWord)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdtCardNo)
                cardNoEnter();
            else
                btnOKClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntBanCiLogo.cpp"
