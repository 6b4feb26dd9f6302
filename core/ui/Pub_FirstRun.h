#pragma once

#include "core/FirstRun.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace lumba {

class Db;
class Prompter;

// Asked once, on a database that has no store yet: the store and its first
// administrator.
class TFrmPub_FirstRun : public QDialog
{
    Q_OBJECT
public:
    // The modules add their own rows for the new store (createStore).
    TFrmPub_FirstRun(Db &db, Prompter &prompter, QList<const Module *> modules = {}, QWidget *parent = nullptr);

    QLineEdit *EdtHotelID = nullptr;
    QLineEdit *EdtHotelName = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QLineEdit *EdtPassWord = nullptr;
    QLineEdit *EdtConfirm = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();

    // Tests the store number typed before the store is made (the head
    // office may hold other stores' rows under it); none: not tested.
    using StoreNumberTest = std::function<StoreNumberCheck(const QString &number)>;
    void setStoreNumberTest(StoreNumberTest test) { m_numberTest = std::move(test); }

protected:
    // Enter moves to the next field; on a button it presses the button.
    void keyPressEvent(QKeyEvent *e) override;

private:
    // Puts the focus into the field and selects its text, so that typing replaces it.
    void focusField(QLineEdit *field);

    Db &m_db;
    Prompter &m_prompter;
    QList<const Module *> m_modules;
    StoreNumberTest m_numberTest;
};

} // namespace lumba
