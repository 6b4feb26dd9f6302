/*
 * Runs the card-or-number authorisation dialog: two masked fields, an on-screen digit pad and an
 * exit key. Enter in the card field asks SupervisorAudit whether the number is enough or the
 * password field comes next. Enter in the password field, or the OK key, checks both fields
 * together. Each complete check goes through finish, which either shows the problem and refocuses
 * the field to retype, or runs the authorisation questions through m_questions, copies the outcome
 * into the public result fields and accepts. reject puts the abandoned values in those fields, and
 * the mode picks the Desk or Kiosk variant of each SupervisorAudit call.
 */
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/AuditDialogQuestions.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/dialogs/StorePictures.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

// A dialog built without a mode runs as the Desk variant.
TFrmSys_CardAuditLogin::TFrmSys_CardAuditLogin(AppContext &ctx, QWidget *parent)
    : TFrmSys_CardAuditLogin(ctx, CardAuditMode::Desk, parent)
{
}

TFrmSys_CardAuditLogin::TFrmSys_CardAuditLogin(AppContext &ctx, CardAuditMode mode, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_mode(mode)
{
    setObjectName(QStringLiteral("FrmSys_CardAuditLogin"));
    setWindowTitle(QStringLiteral("审核认证"));
    // Enter has its own meaning in both fields; Esc does nothing here.
    setEnterMovesFocus(false);

    auto *outer = new QHBoxLayout(this);
    // A dialog of fixed size: the window manager gives it no resize handle.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    SoftLogoImg = new QLabel(this);
    SoftLogoImg->setObjectName(QStringLiteral("SoftLogoImg"));
    SoftLogoImg->setFixedSize(200, 260);
    SoftLogoImg->setAlignment(Qt::AlignCenter);
    SoftLogoImg->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #9ab; background: #f4f8fb; }"));
    outer->addWidget(SoftLogoImg);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    EdtCardNo = new QLineEdit(this);
    EdtCardNo->setObjectName(QStringLiteral("EdtCardNo"));
    EdtPassWord = new QLineEdit(this);
    EdtPassWord->setObjectName(QStringLiteral("EdtPassWord"));
    // Both fields mask their text and take no input-method composition, so only plain keys or the
    // pad fill them.
    for (QLineEdit *e : {EdtCardNo, EdtPassWord}) {
        e->setEchoMode(QLineEdit::Password);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->setFont(big);
        e->setMinimumHeight(38);
    }
    auto *l1 = new QLabel(QStringLiteral("工号卡号"), this);
    auto *l2 = new QLabel(QStringLiteral("密码"), this);
    l1->setFont(big);
    l2->setFont(big);
    form->addRow(l1, EdtCardNo);
    form->addRow(l2, EdtPassWord);
    right->addLayout(form);

    btnInputControl = new QWidget(this);
    btnInputControl->setObjectName(QStringLiteral("btnInputControl"));
    auto *pad = new QGridLayout(btnInputControl);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(6);
    // Digits in keypad reading order: index i goes to row i / 3, column i % 3, so '7' lands at
    // (0,0), '5' at (1,1) and '3' at (2,2); 0 sits between clear and OK on row 3.
    const char *digits = "789456123";
    for (int i = 0; i < 9; ++i) {
        const QChar d = QLatin1Char(digits[i]);
        QPushButton *b = makeTouchKey(QString(d), QStringLiteral("btn") + d, btnInputControl);
        connect(b, &QPushButton::clicked, this, [this, d] { digitClick(d); });
        pad->addWidget(b, i / 3, i % 3);
    }
    QPushButton *zero = makeTouchKey(QStringLiteral("0"), QStringLiteral("btn0"), btnInputControl);
    connect(zero, &QPushButton::clicked, this, [this] { digitClick(QLatin1Char('0')); });
    btnCancel = makeTouchKey(QStringLiteral("清除"), QStringLiteral("btnCancel"), btnInputControl);
    btnOk = makeTouchKey(QStringLiteral("确定"), QStringLiteral("btnOk"), btnInputControl);
    pad->addWidget(btnCancel, 3, 0);
    pad->addWidget(zero, 3, 1);
    pad->addWidget(btnOk, 3, 2);
    right->addWidget(btnInputControl);

    BtnExit = makeTouchKey(QStringLiteral("退出"), QStringLiteral("BtnExit"), this, 64, 40);
    right->addWidget(BtnExit);
    outer->addLayout(right, 1);

    connect(btnCancel, &QPushButton::clicked, this, &TFrmSys_CardAuditLogin::btnCancelClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSys_CardAuditLogin::btnOkClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmSys_CardAuditLogin::BtnExitClick);
    connect(EdtCardNo, &QLineEdit::returnPressed, this, &TFrmSys_CardAuditLogin::EdtCardNoEnter);
    connect(EdtPassWord, &QLineEdit::returnPressed, this, &TFrmSys_CardAuditLogin::btnOkClick);
    // Remembers the last of the two fields that held focus, so in Desk mode focusedField still has
    // a target after the focus has moved elsewhere.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == EdtCardNo || now == EdtPassWord)
            m_lastField = static_cast<QLineEdit *>(now);
    });
    // Until either field has had focus, Desk-mode pad input goes to the card field.
    m_lastField = EdtCardNo;

    // The dialog owns its default question source; setQuestions can point m_questions elsewhere,
    // and this object stays owned and alive.
    m_ownQuestions = std::make_unique<AuditDialogQuestions>(ctx, this);
    m_questions = m_ownQuestions.get();
}

TFrmSys_CardAuditLogin::~TFrmSys_CardAuditLogin()
{
    // The fields go with this dialog, and the focus leaving them must not
    // reach a dialog that is already half torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TFrmSys_CardAuditLogin::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Only the first show sets focus, reads the setting and loads the logo; a later re-show keeps
    // whatever was typed.
    if (m_shown)
        return;
    m_shown = true;
    EdtCardNo->setFocus();
    m_lastField = EdtCardNo;
    // When the Report setting isNotInputLoginCode is "y", the whole pad is disabled and the fields
    // can be filled only by typed keys.
    if (ReadIniValue(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode")) == QLatin1String("y"))
        btnInputControl->setEnabled(false);
    const QPixmap logo = storePicture(context(), QStringLiteral("SoftLogoImg"));
    // The logo is fitted inside the 200×260 label less 4 pixels, keeping its aspect ratio; for
    // example, a 400×400 picture becomes 196×196.
    if (!logo.isNull())
        SoftLogoImg->setPixmap(logo.scaled(SoftLogoImg->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
}

// In Kiosk mode, with neither field focused, this returns null and pad keys do nothing; Desk mode
// falls back to the last focused field.
QLineEdit *TFrmSys_CardAuditLogin::focusedField() const
{
    if (EdtPassWord->hasFocus())
        return EdtPassWord;
    if (EdtCardNo->hasFocus())
        return EdtCardNo;
    return m_mode == CardAuditMode::Kiosk ? nullptr : m_lastField;
}

void TFrmSys_CardAuditLogin::digitClick(QChar digit)
{
    // insert writes at the cursor and replaces any selection, so after finish selects a wrong
    // entry, the first digit starts it over.
    if (QLineEdit *field = focusedField())
        field->insert(QString(digit));
}

void TFrmSys_CardAuditLogin::btnCancelClick()
{
    // Only the target field is cleared; the other keeps its text.
    if (QLineEdit *field = focusedField())
        field->clear();
}

void TFrmSys_CardAuditLogin::btnOkClick()
{
    // Both fields go to the check together; finish decides from the resulting step.
    SupervisorAudit audit = supervisorAudit(context(), AuditCode);
    finish(m_mode == CardAuditMode::Kiosk ? audit.checkCardWithPassword(EdtCardNo->text(), EdtPassWord->text())
                                          : audit.checkCard(EdtCardNo->text(), EdtPassWord->text()));
}

void TFrmSys_CardAuditLogin::EdtCardNoEnter()
{
    SupervisorAudit audit = supervisorAudit(context(), AuditCode);
    const SupervisorAudit::CardCheck check =
        m_mode == CardAuditMode::Kiosk ? audit.enterInNumberWithPassword(EdtCardNo->text(), EdtPassWord->text())
                                       : audit.enterInNumber(EdtCardNo->text(), EdtPassWord->text());
    // When the number needs a password, the focus and the pad's fallback target both move to the
    // password field.
    if (check.step == SupervisorAudit::Step::FocusPassword) {
        EdtPassWord->setFocus();
        m_lastField = EdtPassWord;
        return;
    }
    // Only a complete authorisation goes on to finish; any other step leaves the dialog as it is,
    // without a message.
    if (check.step == SupervisorAudit::Step::Authorised)
        finish(check);
}

void TFrmSys_CardAuditLogin::finish(const SupervisorAudit::CardCheck &check)
{
    using Step = SupervisorAudit::Step;
    // Nothing and FocusPassword end quietly; every other step that is not an authorised account
    // shows a message.
    if (check.step != Step::Authorised || !check.account) {
        if (check.step == Step::Nothing || check.step == Step::FocusPassword)
            return;
        // In Kiosk mode, an empty number gets this fixed text instead of the check's own message.
        const bool kioskEmpty = m_mode == CardAuditMode::Kiosk && check.step == Step::EmptyNumber;
        prompter().information(kioskEmpty ? QStringLiteral("卡号不能为空!") : check.message());
        // NeedPassword sends the user back to the password field; any other failure goes back to
        // the number field.
        QLineEdit *focus = check.step == Step::NeedPassword ? EdtPassWord : EdtCardNo;
        focus->setFocus();
        focus->selectAll(); // the next typing or key replaces what was wrong
        m_lastField = focus;
        return;
    }
    SupervisorAudit audit = supervisorAudit(context(), AuditCode);
    // Only for ScreenSet does the authorising account become the logged-in operator, and this
    // happens before authorise runs.
    if (AuditCode == QLatin1String("ScreenSet"))
        audit.becomeOperator(*check.account);
    // authorise receives the caller's AuditAgioRate and may ask its questions through m_questions;
    // its outcome replaces all three result fields.
    const AuditOutcome out = audit.authorise(*check.account, SupervisorAudit::Dialog::Card, *m_questions, AuditAgioRate);
    AuditorName = out.AuditorName;
    AuditResult = out.AuditResult;
    AuditAgioRate = out.AuditAgioRate;
    // The dialog accepts whatever the outcome holds; callers read AuditResult for the verdict.
    accept();
}

void TFrmSys_CardAuditLogin::BtnExitClick()
{
    reject();
}

// Every rejection, including the exit key, ends with AuditResult "n", rate 0 and no name.
void TFrmSys_CardAuditLogin::reject()
{
    AuditResult = QStringLiteral("n");
    AuditAgioRate = 0;
    AuditorName.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_UntSys_CardAuditLogin.cpp"
