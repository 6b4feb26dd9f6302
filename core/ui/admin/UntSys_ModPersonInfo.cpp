/*
 * Lets the logged-in operator change their own password and the input method stored in their
 * account row. The constructor hides the base window's add, delete and save buttons and puts the
 * designer page on the first tab. It also turns every other push button of that page into an
 * on-screen pad key that types into whichever password field has focus. Each show centres the
 * window, reopens the operator's Sys_Account row and refills the input-method list from it. The
 * password button passes the three fields to PersonInfo::changePassword, and the input-method
 * button writes the chosen method back into that same row.
 */
#include "core/ui/admin/UntSys_ModPersonInfo.h"
#include "core/ui/ScreenAction.h"
#include "core/DataModules.h"
#include "core/admin/PersonInfo.h"
#include "core/Prompter.h"
#include "ui_UntSys_ModPersonInfo.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

// m_account is bound to Sys_Account keyed by OpLsh but is opened only in showEvent, so it holds no
// row until the window is first shown.
TFrmSys_ModPersonInfo::TFrmSys_ModPersonInfo(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_ui(std::make_unique<Ui::Sys_ModPersonInfoPage>()),
      m_account(ctx.db(), QStringLiteral("Sys_Account"), QStringLiteral("OpLsh"))
{
    setObjectName(QStringLiteral("FrmSys_ModPersonInfo"));
    setWindowTitle(QStringLiteral("个性设置"));
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    pgc->setTabText(0, QStringLiteral("个性化设置"));
    auto *holder = new QVBoxLayout(TabSheet1);
    auto *page = new QWidget(TabSheet1);
    m_ui->setupUi(page);
    holder->addWidget(page);
    resize(600, 380);

    // Every page button except the two action buttons becomes a pad key, and its caption is what
    // padKey receives, so a button's text decides what it types.
    for (QPushButton *b : page->findChildren<QPushButton *>()) {
        if (b == m_ui->btnModPassword || b == m_ui->btnModIme)
            continue;
        // Pad keys never take the focus, so the focused password field receives them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(56, 44);
        connect(b, &QPushButton::clicked, this, [this, b] { padKey(b->text()); });
    }
    setEscapeCloses(true); // Esc leaves the dialog, like its exit button
    connect(m_ui->btnModPassword, &QPushButton::clicked, this, &TFrmSys_ModPersonInfo::btnModPasswordClick);
    connect(m_ui->btnModIme, &QPushButton::clicked, this, &TFrmSys_ModPersonInfo::btnModImeClick);
}

TFrmSys_ModPersonInfo::~TFrmSys_ModPersonInfo() = default;

void TFrmSys_ModPersonInfo::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The row is reopened on every show, so a method saved since the last show is what the box
    // starts from; the operator key is trimmed before the lookup.
    m_account.open(QStringLiteral("SELECT * FROM Sys_Account WHERE OpLsh = ?"), {context().session.opLsh().trimmed()});
    // Each method shows a name the operator can read; the row keeps its own name.
    m_ui->imeMode->clear();
    for (const QString &method : PersonInfo::installedInputMethods())
        m_ui->imeMode->addItem(PersonInfo::inputMethodCaption(method), method);
    // A stored value that matches an item's data selects that item; any other value, such as a
    // method not installed on this computer, is put in as the box's current text instead of being
    // dropped.
    const QString stored = m_account.text(QStringLiteral("ShuRuFa"));
    const int i = m_ui->imeMode->findData(stored);
    if (i >= 0)
        m_ui->imeMode->setCurrentIndex(i);
    else
        m_ui->imeMode->setCurrentText(stored);
}

void TFrmSys_ModPersonInfo::padKey(const QString &key)
{
    // Only the three password fields react; a key pressed while any other widget has focus does
    // nothing. For example, with EdtNewPassWord focused, the key "5" is inserted at its cursor.
    QWidget *focus = QApplication::focusWidget();
    QLineEdit *edits[] = {m_ui->EdtOldPassWord, m_ui->EdtNewPassWord, m_ui->EdtConfimPassWord};
    for (QLineEdit *edit : edits) {
        if (edit != focus)
            continue;
        if (key == QStringLiteral("清除"))
            edit->clear();
        else
            edit->insert(key);
        return;
    }
}

void TFrmSys_ModPersonInfo::btnModPasswordClick()
{
    using R = PersonInfo::PasswordChange;
    Prompter &p = prompter();
    const auto none = Prompter::Icon::None;
    // Result starts as Changed, but the switch below runs only after the action has completed and
    // overwritten it.
    R result = R::Changed;
    if (!runScreenAction(p, QStringLiteral("操作失败!"), [&] {
            result = PersonInfo::changePassword(db(), context().session, m_ui->EdtOldPassWord->text(),
                                                m_ui->EdtNewPassWord->text(),
                                                m_ui->EdtConfimPassWord->text());
        }, none))
        return;
    switch (result) {
    case R::WrongOldPassword:
        p.message(QStringLiteral("旧密码输入不正确！"), none, QStringLiteral("提示"));
        return;
    case R::ConfirmationDiffers:
        p.message(QStringLiteral("新密码两次输入不相等!"), none, QStringLiteral("提示"));
        return;
    case R::EmptyNewPassword:
        p.message(QStringLiteral("新密码不能为空!"), none, QStringLiteral("提示"));
        return;
    case R::Changed:
        break;
    }
    // The fields are emptied only after a successful change; on a refused change they stay as
    // typed so the operator can correct them.
    m_ui->EdtOldPassWord->clear();
    m_ui->EdtNewPassWord->clear();
    m_ui->EdtConfimPassWord->clear();
    p.message(QStringLiteral("操作成功!"), none, QStringLiteral("提示"));
}

void TFrmSys_ModPersonInfo::btnModImeClick()
{
    // Throwing when no account row is loaded sends the missing-row case down the same failure path
    // as a database error.
    const bool saved = runScreenAction(prompter(), QStringLiteral("设置失败!"), [this] {
        if (m_account.isEmpty())
            throw DbError(QStringLiteral("no account row"));
        // A listed method is stored by its own name, a typed one as typed.
        const int i = m_ui->imeMode->findText(m_ui->imeMode->currentText());
        m_account.setValue(QStringLiteral("ShuRuFa"),
                           i >= 0 ? m_ui->imeMode->itemData(i).toString() : m_ui->imeMode->currentText());
        m_account.post();
    }, Prompter::Icon::Warning);
    // The pending edit is cancelled on failure so that an unposted ShuRuFa value does not linger
    // in the row.
    if (!saved) {
        m_account.cancel();
        return;
    }
    prompter().warning(QStringLiteral("设置成功!"));
}

} // namespace lumba

#include "moc_UntSys_ModPersonInfo.cpp"
