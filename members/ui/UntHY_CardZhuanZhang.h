#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/CardRecharge.h"
#include "members/CardTransfer.h"

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace lumba {
class CardNumberEdit;
}

namespace lumba::members {

// The transfer dialog: stored value from one card (the source) to another
// (the target). Both cards are looked up, read from a medium or typed under
// the typed-number guard; the transfer writes both cards and their two log
// rows in one head-office transaction and prints a voucher. Saved is "y"
// after a committed transfer.
class TFrmHY_CardZhuanZhang : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmHY_CardZhuanZhang(AppContext &ctx, QWidget *parent = nullptr);

    QString Saved = QStringLiteral("n");

    // One card's boxes and buttons.
    struct CardBoxes
    {
        CardNumberEdit *number = nullptr;
        QPushButton *check = nullptr;
        QPushButton *readStripe = nullptr;
        QPushButton *readIc = nullptr;
        QPushButton *readVisual = nullptr;
        QLineEdit *face = nullptr;
        QLineEdit *holder = nullptr;
        QLineEdit *balance = nullptr;
    };
    CardBoxes source;
    CardBoxes target;
    QPushButton *btnHandAudit = nullptr;
    QLineEdit *EdtMoney = nullptr;
    QComboBox *dbCheckoutType = nullptr;
    QLineEdit *dbkuID = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *dbzhaiyaoID = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *dbcwDate = nullptr;
    QLineEdit *dbcwBillID = nullptr;
    QLineEdit *DBEdit1 = nullptr;

    void btnHandAuditClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();
    void BtnSaveClick();
    void BtnExitClick();
    // The voucher on the default printer; the PDF file's path when printed
    // to the PDF folder.
    QString PrintTransferSlip();

    const std::optional<MemberCard> &sourceCard() const { return m_source; }
    const std::optional<MemberCard> &targetCard() const { return m_target; }
    const TransferPosted &posted() const { return m_posted; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCard(CardBoxes &boxes, const QString &caption, int &row, QGridLayout *grid);
    void FormShow();
    // Looks the card of the box up; false when there is none (said).
    bool lookUp(bool isSource);

    QList<RechargePaymentType> m_paymentTypes;
    std::optional<MemberCard> m_source;
    std::optional<MemberCard> m_target;
    CardLogEntry m_sourceEntry;
    CardLogEntry m_targetEntry;
    TransferPosted m_posted;
};

} // namespace lumba::members
