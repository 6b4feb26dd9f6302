#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "customer/PrivateCoaching.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba::customer {

class MemberCardReadButtons;

// 购买私教: a sale of coaching lessons to a member card, kept as a draft or
// sold at once; its voucher prints after every save.
class TFrmCs_XsSelfTeacherDetail : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_XsSelfTeacherDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString FormMode = QStringLiteral("add");
    CoachingSale Row;
    bool Saved = false;
    QString lastVoucher;

    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QComboBox *EdtItemCode = nullptr;
    QLineEdit *EdtTeacherName = nullptr;
    QPushButton *btnTeacher = nullptr;
    QLineEdit *EdtNumber = nullptr;
    QLineEdit *EdtPrice = nullptr;
    QLineEdit *EdtSumMoney = nullptr;
    QCheckBox *ChkIsGive = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QPushButton *LabelDuty = nullptr;
    QLineEdit *EdtDutyCode = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QPushButton *SpeedButton4 = nullptr; // 保存
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void qryItemAfterScroll();
    void EdtNumberKeyDown();
    void btnChoiceClientClick(); // the card lookup
    void btnTeacherClick();
    void LabelDutyClick();
    void SpeedButton4Click();
    void BtnExitClick();

    const std::optional<CoachingCard> &card() const { return m_card; }

protected:
    void firstShow() override;
    // Enter in the card field looks the card up, in the number field
    // works out the total; elsewhere it moves on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CoachingSaleForm form() const;
    std::optional<CoachingItem> currentItem() const;

    std::optional<CoachingCard> m_card;
    QList<CoachingItem> m_items;
    QString m_teacherCode;
};

} // namespace lumba::customer
