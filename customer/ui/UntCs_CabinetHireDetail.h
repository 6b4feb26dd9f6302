#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "customer/LockerHire.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::customer {

class MemberCardReadButtons;

// 储物柜租用: the contract of one hire, new ("add") or a draft ("mod"). The
// card is looked up (Enter, the three read buttons or the customer
// picker) before it can be saved; the save asks whether the hire is put
// in force, and then takes its money and prints its voucher.
class TFrmCs_CabinetHireDetail : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_CabinetHireDetail(AppContext &ctx, QWidget *parent = nullptr);

    // In: the mode and, in "mod", the draft shown. Out: the contract as
    // saved (Saved true), which the list shows.
    QString EditMode = QStringLiteral("add");
    CabinetHire HireRow;
    bool Saved = false;
    // The voucher's file when printing goes to PDF files (tests).
    QString lastVoucher;

    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtCabinetCode = nullptr;
    QLineEdit *EdtHireMoney = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtDutyCode = nullptr;
    QLineEdit *EdtYaJinMoney = nullptr;
    QPushButton *LabelDuty = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QPushButton *btnFind = nullptr;
    QTableView *gridInForce = nullptr;
    QPushButton *SpeedButton4 = nullptr; // 保存
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void EdtCardCodeKeyDown();
    void LookUpMemberCard();
    void EdtCabinetCodeKeyDown();
    void LabelDutyClick();
    void btnChoiceClientClick();
    void btnFindClick();
    void SpeedButton4Click();
    void BtnExitClick();

    const std::optional<HireMember> &member() const { return m_member; }
    const QList<CabinetHire> &inForce() const { return m_inForce->rows(); }

protected:
    void firstShow() override;
    // Enter in the card field looks the card up, in the locker field moves
    // to the rent; elsewhere it moves on as in every window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HireForm form() const;

    std::optional<HireMember> m_member;
    RowTableModel<CabinetHire> *m_inForce = nullptr;
};

// Prints the voucher of a hire on the default printer (or the PDF folder
// the ini names), with the operator named; nothing without either.
// Returns the PDF file when printing goes to files.
QString printHireVoucher(AppContext &ctx, const CabinetHire &hire, const QString &operatorName);

} // namespace lumba::customer
