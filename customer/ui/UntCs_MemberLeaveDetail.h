#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/MemberLeave.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

// 会员请假: one leave of the list's rows. The card is looked up by its chip
// or face number (Enter, or the customer picker); the save checks the
// form, stores the leave and moves the card's end date as one unit.
class TFrmCs_MemberLeaveDetail : public TFrmCs_RecordDetail
{
    Q_OBJECT
public:
    TFrmCs_MemberLeaveDetail(AppContext &ctx, RowTableModel<MemberLeave> &rows, QWidget *parent = nullptr);

    QLineEdit *EdtCardCode = nullptr; // 卡面编号
    QPushButton *btnChoiceClient = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtTitle = nullptr;
    QLineEdit *EdtAuditor = nullptr;
    QLineEdit *EdtAuditDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtCreateDate = nullptr;

    void EdtCardCodeKeyDown();
    void btnChoiceClientClick();
    void BtnSaveClick() override;

    // The record as the fields hold it.
    MemberLeave record() const;

protected:
    int rowCount() const override { return m_rows.rowCount(); }
    void showRow(int row) override;
    void showNewRecord() override;
    bool deleteRow(int row) override;

private:
    void fill(const MemberLeave &leave);
    void lookUpCard();

    RowTableModel<MemberLeave> &m_rows;
    MemberLeave m_record;
    std::optional<CardHolder> m_looked;
};

} // namespace lumba::customer
