/*
 * Dialog for a database without a store: it collects the store number and name and the first
 * administrator, then checks them in order — validateStoreSetup, matching passwords, the optional
 * store number test — before createStore runs with the modules through runScreenAction. Each
 * failed check tells the operator through the prompter and puts the focus into the offending field
 * with its text selected, leaving the dialog open. The dialog is accepted only after the store has
 * been created; 退出 rejects it without writing anything.
 */
#include "core/ui/Pub_FirstRun.h"
#include "core/ui/ScreenAction.h"
#include "core/Db.h"
#include "core/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_FirstRun::TFrmPub_FirstRun(Db &db, Prompter &prompter, QList<const Module *> modules, QWidget *parent)
    : QDialog(parent), m_db(db), m_prompter(prompter), m_modules(std::move(modules))
{
    setWindowTitle(QStringLiteral("新门店初始化"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("数据库中还没有门店资料。请输入门店名称和第一位系统管理员的资料，"
                                            "该管理员将拥有全部权限。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    // The store number field starts with "01".
    EdtHotelID = new QLineEdit(QStringLiteral("01"), this);
    EdtHotelName = new QLineEdit(this);
    EdtEmployeSN = new QLineEdit(this);
    EdtEmployeName = new QLineEdit(this);
    EdtPassWord = new QLineEdit(this);
    EdtPassWord->setEchoMode(QLineEdit::Password);
    EdtConfirm = new QLineEdit(this);
    EdtConfirm->setEchoMode(QLineEdit::Password);
    EdtHotelID->setObjectName(QStringLiteral("EdtHotelID"));
    EdtHotelName->setObjectName(QStringLiteral("EdtHotelName"));
    EdtEmployeSN->setObjectName(QStringLiteral("EdtEmployeSN"));
    EdtEmployeName->setObjectName(QStringLiteral("EdtEmployeName"));
    EdtPassWord->setObjectName(QStringLiteral("EdtPassWord"));
    EdtConfirm->setObjectName(QStringLiteral("EdtConfirm"));
    form->addRow(QStringLiteral("门店编号:"), EdtHotelID);
    form->addRow(QStringLiteral("门店名称:"), EdtHotelName);
    form->addRow(QStringLiteral("管理员工号:"), EdtEmployeSN);
    form->addRow(QStringLiteral("管理员姓名:"), EdtEmployeName);
    form->addRow(QStringLiteral("管理员密码:"), EdtPassWord);
    form->addRow(QStringLiteral("确认密码:"), EdtConfirm);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    // Enter never submits the form from a field (see keyPressEvent).
    for (QPushButton *b : {btnOK, btnExit}) {
        // No button is default or auto-default, so Enter reaches keyPressEvent and never triggers
        // a button the focus is not on.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(btnOK, &QPushButton::clicked, this, &TFrmPub_FirstRun::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A dialog of fixed size: the window manager gives it no resize handle.
    setFixedWidth(420);
    // heightForWidth gives -1 when the layout has no height-for-width; the size hint's height is
    // used then.
    const int height = heightForWidth(420);
    setFixedHeight(height > 0 ? height : sizeHint().height());
}

void TFrmPub_FirstRun::keyPressEvent(QKeyEvent *e)
{
    // Only plain Return or Enter are taken; with any modifier the key goes on to QDialog.
    // Accepting the event stops QDialog from acting on it as well.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmPub_FirstRun::focusField(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
}

void TFrmPub_FirstRun::btnOKClick()
{
    // The confirmation is not part of the setup; it is compared on its own below.
    StoreSetup s;
    s.hotelId = EdtHotelID->text();
    s.storeName = EdtHotelName->text();
    s.adminEmployeSN = EdtEmployeSN->text();
    s.adminName = EdtEmployeName->text();
    s.adminPassword = EdtPassWord->text();
    StoreSetupField missing = StoreSetupField::None;
    // An empty text means the setup is valid; otherwise missing names the field to blame.
    const QString problem = validateStoreSetup(s, &missing);
    if (!problem.isEmpty()) {
        m_prompter.information(problem);
        switch (missing) {
        case StoreSetupField::HotelId: focusField(EdtHotelID); break;
        case StoreSetupField::StoreName: focusField(EdtHotelName); break;
        case StoreSetupField::AdminEmployeSN: focusField(EdtEmployeSN); break;
        case StoreSetupField::AdminName: focusField(EdtEmployeName); break;
        // A problem that names no field lands in the password field too.
        case StoreSetupField::AdminPassword:
        case StoreSetupField::None: focusField(EdtPassWord); break;
        }
        return;
    }
    // Compared only after validation, so a missing password is reported as such first.
    if (EdtPassWord->text() != EdtConfirm->text()) {
        m_prompter.information(QStringLiteral("两次输入的密码不一致!"));
        focusField(EdtConfirm);
        return;
    }
    // Tested only when a test was set; anything but Free shows its message, and a proposed number
    // replaces the typed one.
    if (m_numberTest) {
        const StoreNumberCheck check = m_numberTest(s.hotelId);
        if (check.result != StoreNumberCheck::Free) {
            m_prompter.information(check.message);
            if (!check.proposal.isEmpty())
                EdtHotelID->setText(check.proposal);
            focusField(EdtHotelID);
            return;
        }
    }
    // When the action fails the dialog stays open with everything typed still in place.
    if (!runScreenAction(m_prompter, QStringLiteral("保存失败!"), [&] { createStore(m_db, s, m_modules); }))
        return;
    accept();
}

} // namespace lumba

#include "moc_Pub_FirstRun.cpp"
