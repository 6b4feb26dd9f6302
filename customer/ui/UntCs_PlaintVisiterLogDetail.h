#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/Complaints.h"
#include "customer/ui/RecordWindows.h"

class QCheckBox;
class QComboBox;

namespace lumba::customer {

// 客户投诉与回访: one entry of the list's rows, its content as rich text
// (a double click opens the larger editor). A member chosen in the
// customer picker fills the number and the name from the head office; a
// number typed is kept as typed.
class TFrmCs_PlaintVisiterLogDetail : public TFrmCs_RecordDetail
{
    Q_OBJECT
public:
    TFrmCs_PlaintVisiterLogDetail(AppContext &ctx, RowTableModel<Complaint> &rows, QWidget *parent = nullptr);

    QComboBox *CmbCpType = nullptr;    // 登记类型
    QLineEdit *EdtCardFaceID = nullptr; // 投诉或回访会员号
    QPushButton *btnChoiceClient = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtWaiterName = nullptr;
    QLineEdit *EdtTitle = nullptr;
    QTextEdit *EdtContent = nullptr;
    QCheckBox *ChkAudit = nullptr; // 是否已处理
    QLineEdit *EdtAuditor = nullptr;
    QLineEdit *EdtAuditDate = nullptr;
    QLineEdit *EdtCreateDate = nullptr;

    void btnChoiceClientClick();
    void BtnSaveClick() override;
    void EdtContentDblClick();

    Complaint record() const;

protected:
    int rowCount() const override { return m_rows.rowCount(); }
    void showRow(int row) override;
    void showNewRecord() override;
    bool deleteRow(int row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const Complaint &c);
    Complaints complaints();

    RowTableModel<Complaint> &m_rows;
    Complaint m_record;
};

} // namespace lumba::customer
