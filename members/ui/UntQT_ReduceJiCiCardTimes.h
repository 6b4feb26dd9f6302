#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "members/MemberCards.h"

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lumba {
class CardNumberEdit;
class CardReaders;
} // namespace lumba

namespace lumba::members {

// The count-card deduction: a count card found by its number (typed within
// the typing limit, read, or authorised for hand entry) loses the number of
// uses entered, with its consumption row in the card-value log.
class TFrmQT_ReduceJiCiCardTimes : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmQT_ReduceJiCiCardTimes(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_ReduceJiCiCardTimes() override;

    QString Result = QStringLiteral("n");

    CardNumberEdit *EdtCardID = nullptr;
    QPushButton *btnReadChiTiaoCard = nullptr;
    QPushButton *btnReadIcCard = nullptr;
    QPushButton *btnReadVisCard = nullptr;
    QLineEdit *EdtOldCardValue = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QLineEdit *EdtPersonName = nullptr;
    QLineEdit *EdtReduceTimes = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *btnHandAudit = nullptr;

    bool LookupCard();
    bool AskCardAudit(const QString &code);
    void btnReadChiTiaoCardClick();
    void btnReadIcCardClick();
    void btnReadVisCardClick();
    void btnHandAuditClick();
    void BtnSaveClick();
    void BtnExitClick();
    const std::optional<MemberCard> &card() const { return m_card; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);
    std::optional<MemberCard> m_card;
};

} // namespace lumba::members
