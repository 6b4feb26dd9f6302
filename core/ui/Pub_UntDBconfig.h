#pragma once

#include <QDialog>

class QComboBox;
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

    // Fills the fields from the ini file.
    void FormShow();
    // Writes the fields back and closes with OK.
    void btnOKClick();

private:
    const IniFile &m_ini;
};

} // namespace lumba
