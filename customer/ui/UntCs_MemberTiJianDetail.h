#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/BodyChecks.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

class MemberCardReadButtons;

// 会员体检: one body check of the list's rows on two pages, the
// measurements and the doctor's opinion. Enter in any box looks up the
// number in the customer box among the member cards.
class TFrmCs_MemberTiJianDetail : public TFrmCs_RecordDetail
{
    Q_OBJECT
public:
    TFrmCs_MemberTiJianDetail(AppContext &ctx, RowTableModel<BodyCheck> &rows, QWidget *parent = nullptr);

    QLineEdit *EdtCardCode = nullptr; // 客户编号
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QList<QLineEdit *> measurementBoxes; // in the order of measurements()
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QTextEdit *EdtOperateLog = nullptr; // 医生意见

    void EdtCardCodeKeyDown();
    void btnChoiceClientClick();
    void BtnSaveClick() override;

    BodyCheck record() const;

protected:
    int rowCount() const override { return m_rows.rowCount(); }
    void showRow(int row) override;
    void showNewRecord() override;
    bool deleteRow(int row) override;

private:
    void fill(const BodyCheck &c);
    BodyChecks checks();

    RowTableModel<BodyCheck> &m_rows;
    BodyCheck m_record;
};

} // namespace lumba::customer
