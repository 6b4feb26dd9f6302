#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "frontdesk/HandOpening.h"

class QLabel;
class QLineEdit;
class QPushButton;

#include <memory>

namespace lumba {
class CardReaders;
class TMoneyEdit;
} // namespace lumba

namespace lumba::frontdesk {

// "散客开单": opens one new bill with one hand on one place. The caller sets
// RoomDetailSN and OpenMode ("0" normal, "2" fulfilling the place's due
// reservations), shows it modally and reads OpenResult: "y" when the hand
// was opened, "n" when abandoned, empty when the place did not exist.
class TFrmMz_OpenHand : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_OpenHand(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_OpenHand() override;

    QString RoomDetailSN;
    QString OpenMode = QStringLiteral("0");
    QString NewKTSN;
    QString OpenResult;

    // The hand as it stands in the dialog (not yet written before a save).
    const Hand &hand() const { return m_hand; }
    int freeBeds() const { return m_freeBeds; }

    // Guest group "客人".
    QLineEdit *EdtLinkman = nullptr;
    QPushButton *btnClientChoice = nullptr;
    QPushButton *btnWriteToCard = nullptr;
    QPushButton *btnReadIcCard = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLabel *imgPhoto = nullptr;
    QLineEdit *EdtCardGroupID = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QLineEdit *EdtCardCreateDate = nullptr;
    QLineEdit *EdtCardLimitDate = nullptr;
    QLineEdit *EdtPrvRealDate = nullptr;
    QLineEdit *EdtCardJiFen = nullptr;
    QLineEdit *EdtCardTypeName = nullptr;
    QLineEdit *EdtCardValue = nullptr;
    // Right group.
    QLineEdit *EdtRoomDetailName = nullptr;
    QLineEdit *EdtFreeBeds = nullptr;
    QLineEdit *EdtDeliver = nullptr;
    QPushButton *btnZiKeChoice = nullptr;
    TMoneyEdit *EdtDepositaMoney = nullptr;
    QLineEdit *EdtRiceMarketName = nullptr;
    QLineEdit *EdtBindItemName = nullptr;
    QPushButton *btnBindItem = nullptr;
    QLineEdit *EdtDishCardSn = nullptr;
    QLineEdit *EdtPersonNum = nullptr;
    QLineEdit *EdtMemo = nullptr;
    // Commands.
    QPushButton *btnOpenHand = nullptr;
    QPushButton *btnDish = nullptr;
    QPushButton *btnClose = nullptr;

    void btnOpenHandClick();
    void btnDishClick();
    void btnCloseClick();
    void btnZiKeChoiceClick();
    void btnClientChoiceClick();
    void btnBindItemClick();
    void btnWriteToCardClick();
    void btnReadIcCardClick();
    void SpeedButton1Click();
    // Fills the member columns from the head-office card table.
    void LoadMemberCard(const QString &code);
    // Checks and writes the hand; true when it was written.
    bool SaveOpenHand();

    void done(int r) override;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormShow();
    void showHand();
    void showPhoto(const QByteArray &jpeg);
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);

    bool m_closed = false;
    Hand m_hand;
    int m_freeBeds = 0;
};

} // namespace lumba::frontdesk
