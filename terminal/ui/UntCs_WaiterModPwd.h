#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

class AppContext;

// "技师改密码": a technician types the employee number, the old password and
// the new one twice on the window's own keypad. A plain window: Enter does
// not move between the fields.
class TFrmCs_WaiterModPwd : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCs_WaiterModPwd(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtCardNo = nullptr;
    QLineEdit *EdtOldPwd = nullptr;
    QLineEdit *EdtPassword = nullptr;
    QLineEdit *EdtNewPassword = nullptr;
    QWidget *fcButtonGroup2 = nullptr;
    QPushButton *btnClearLeft = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnModPwd = nullptr;
    QPushButton *btnClose = nullptr;

    void digitClick(QChar digit);
    void btnClearLeftClick();
    void btnClearClick();
    void btnModPwdClick();
    void btnCloseClick();

private:
    QLineEdit *focusedEdit() const;
    void say(const QString &text);

    AppContext &m_ctx;
};

} // namespace lumba
