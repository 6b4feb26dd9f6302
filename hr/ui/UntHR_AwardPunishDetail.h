#pragma once

#include "hr/AwardBills.h"
#include "hr/ui/HrBillEditor.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTextEdit;

namespace lumba {
class TMoneyEdit;
}

namespace lumba::hr {

// The award and penalty editor ("员工奖惩"). 暂存 and 审核 are one action:
// after the checks a holder of right 407 is asked whether the bill takes
// effect; yes approves it (and pays a bill paid now through the cash
// account), no or no right keeps it a draft. 审核 shows only to holders of
// 407; 前项 and 后项 save pending edits through the checks first.
class TFrmHR_AwardPunishDetail : public HrBillEditor<AwardBill, AwardBills>
{
    Q_OBJECT
public:
    TFrmHR_AwardPunishDetail(AppContext &ctx, RowTableModel<AwardBill> &rows, int currentRow, QWidget *parent = nullptr);
    explicit TFrmHR_AwardPunishDetail(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnEmploye = nullptr;
    QPushButton *btnKeMu = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QComboBox *cbxJcType = nullptr;
    QDateEdit *EdtJcDate = nullptr;
    QLineEdit *EdtJcTitle = nullptr;
    TMoneyEdit *EdtJcMoney = nullptr;
    QTextEdit *EdtMemo = nullptr;
    QLineEdit *EdtAssessor = nullptr;
    QComboBox *cbxJcMode = nullptr;
    QGroupBox *gbPay = nullptr;
    QComboBox *cbxAccount = nullptr;
    QLineEdit *EdtKeMuName = nullptr;
    QLineEdit *EdtZhaiYaoName = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtCreateDate = nullptr;

    // The bill shown with the controls' values; nothing when the amount
    // typed is not an amount with at most two decimals.
    std::optional<AwardBill> shownBill() const;

    void NewAwardBill() { newBill(); }
    void ApplyAuditState() override;
    void btnPriorClick();
    void btnNextClick();
    // 暂存 and 审核.
    void BtnSaveClick();
    void btnEmployeClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();

protected:
    void fillLookups() override;
    void showFields(const AwardBill &b) override;

private:
    void build();
    void moveTo(int row);
    void typeChanged();
    // The amount's refusal when it is not one.
    std::optional<AwardBill> readBill();
    // Saves pending edits as a draft through the checks; false (after its
    // message) when refused or failed.
    bool saveDraft(const AwardBill &bill, bool tellSaved);

    bool m_mayApprove = false;
};

} // namespace lumba::hr
