#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumba {
class IniFile;
}

namespace lumba::announcer {

// The announcer's connection dialog: the store database of the ini section
// Quilbet only. "确定" writes that section's server, database, account,
// password and database type, nothing else (never LinkMode), and closes
// with OK; "关闭" or closing the window gives Cancel.
class TFrmPub_UntDBconfig : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPub_UntDBconfig(const IniFile &ini, QWidget *parent = nullptr);

    QLabel *lblStatus = nullptr;
    QPlainTextEdit *mmoHint = nullptr;
    QComboBox *cmbDriver = nullptr;
    QLineEdit *edtsvrName = nullptr;
    QLineEdit *edtDBName = nullptr;
    QLineEdit *edtUserName = nullptr;
    QLineEdit *edtpass = nullptr;
    QPushButton *btnapply = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void btnapplyClick();
    void btnCancelClick();

private:
    const IniFile &m_ini;
};

} // namespace lumba::announcer
