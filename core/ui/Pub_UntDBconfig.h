#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumba {

class IniFile;

// Connection settings of the store and head-office databases, read from
// and written back to the ini file.
class TFrmPub_UntDBconfig : public QDialog
{
    Q_OBJECT
public:
    TFrmPub_UntDBconfig(const IniFile &ini, QWidget *parent = nullptr);

    QComboBox *cmbDriver = nullptr;
    QLineEdit *EdtSvrName = nullptr;
    QLineEdit *EdtDBName = nullptr;
    QLineEdit *EdtUserName = nullptr;
    QLineEdit *EdtPassWord = nullptr;
    QComboBox *cmbZdDriver = nullptr;
    QLineEdit *EdtZdSvrName = nullptr;
    QLineEdit *EdtZdDBName = nullptr;
    QLineEdit *EdtZdUserName = nullptr;
    QLineEdit *EdtZdPassWord = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblError = nullptr;

    // Fills the fields from the ini file.
    void FormShow();
    // Writes the fields back and closes with OK. Line breaks in a field
    // (a pasted password) are dropped: one key is one line of the ini file.
    void btnOKClick();
    // Why the last connection failed, as the database driver says it (it
    // holds no password); empty hides the line.
    void setConnectionError(const QString &message);

private:
    const IniFile &m_ini;
};

} // namespace lumba
