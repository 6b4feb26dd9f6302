#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "customer/PointsRedemption.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba::customer {

class MemberCardReadButtons;

// 积分兑换: one exchange of a customer's points for a gift or for cash.
// The customer is looked up first (Enter in the card field, the read
// buttons or the customer picker); the save asks, then performs the whole
// redemption, and prints its voucher and rewrites the visual card when
// the computer has a printer.
class TFrmCs_JiFenProductLogDetail : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_JiFenProductLogDetail(AppContext &ctx, QWidget *parent = nullptr);

    // In: "add" or "edit", and in "edit" the list's row. Out: the row as
    // saved (Saved true), which the list shows.
    QString FormMode = QStringLiteral("add");
    Redemption Row;
    bool Saved = false;
    // The voucher's file when printing goes to PDF files (tests), and the
    // face written to the visual card (empty when none was).
    QString lastVoucher;
    QString lastFace;

    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtOldJiFen = nullptr;
    QLineEdit *EdtJiFen = nullptr;
    QComboBox *EdtOperateMode = nullptr;
    QGroupBox *GGoodsBox = nullptr;
    QLineEdit *EdtItemName = nullptr;
    QPushButton *btnItemName = nullptr;
    QLineEdit *EdtItemNumber = nullptr;
    QGroupBox *GCardBox = nullptr;
    QLineEdit *EdtGiveMoney = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QPushButton *SpeedButton4 = nullptr; // 保存
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void EdtOperateModeChange();
    void FindCustomer(const QString &kind);
    void EdtCardCodeKeyDown();
    void btnChoiceClientClick();
    void btnItemNameClick();
    void SpeedButton4Click();
    void BtnExitClick();

    const std::optional<RedemptionCustomer> &customer() const { return m_customer; }

protected:
    void firstShow() override;
    // Enter in the card field looks the customer up; elsewhere it does
    // nothing in this dialog.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RedemptionForm form() const;
    void showRow();

    std::optional<RedemptionCustomer> m_customer;
    // The gift as the item picker returned it.
    QString m_itemCode;
    QString m_itemKind;
    Money m_price;
};

} // namespace lumba::customer
