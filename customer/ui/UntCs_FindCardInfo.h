#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "members/MemberCards.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;

namespace lumba::customer {

// "查卡": a small touch window in which a member looks a card up by its
// number on the keypad, sees its data by kind, changes its password,
// prints it (and rewrites a visual card) and opens its analysis. The card
// found is held until the next search, the next password change or the
// window's close.
class TFrmCs_FindCardInfo : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_FindCardInfo(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *SuiTitleBar = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *EdtCardNo = nullptr;
    QLineEdit *EdtPassword = nullptr;
    QLineEdit *EdtNewPassword = nullptr;
    QPushButton *btnDigit[10] = {};
    QPushButton *btnClearLeft = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnModPwd = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnDetail = nullptr;
    QPushButton *btnClose = nullptr;
    QPlainTextEdit *EdtCardInfo = nullptr;

    void btnDigitClick(int digit);
    // The keypad's ten digits, each typing its own.
    void btn0Click() { btnDigitClick(0); }
    void btn1Click() { btnDigitClick(1); }
    void btn2Click() { btnDigitClick(2); }
    void btn3Click() { btnDigitClick(3); }
    void btn4Click() { btnDigitClick(4); }
    void btn5Click() { btnDigitClick(5); }
    void btn6Click() { btnDigitClick(6); }
    void btn7Click() { btnDigitClick(7); }
    void btn8Click() { btnDigitClick(8); }
    void btn9Click() { btnDigitClick(9); }
    // A key in the card number: Enter (the reader ends a code with it)
    // searches; true when the key was taken.
    bool EdtCardNoKeyDown(int key);
    void btnClearLeftClick();
    void btnClearClick();
    void btnFindClick();
    void btnModPwdClick();
    // Prints the held card; the PDF file when printing goes to files.
    QString btnPrintClick();
    void btnDetailClick();
    void btnCloseClick();

    const std::optional<members::MemberCard> &heldCard() const { return m_card; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The edit the keypad types into: the card number's, else the
    // password's, else the new password's, when it has the focus.
    QLineEdit *focusedEdit() const;
    std::optional<members::MemberCard> lookUp(const QString &number, bool *failed);
    // The card of the number typed, the one held before dropped; none (said
    // when the number finds no card) when there is none.
    std::optional<members::MemberCard> searchCard();

    std::optional<members::MemberCard> m_card;
};

} // namespace lumba::customer
