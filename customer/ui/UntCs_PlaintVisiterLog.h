#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/Complaints.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

// 投诉回访: the open complaints and return visits, or every entry the
// search finds; the record window adds, changes and deletes them on these
// rows. An entry marked handled stays until the list is opened again.
class TFrmCs_PlaintVisiterLog : public TFrmCs_RecordList
{
    Q_OBJECT
public:
    explicit TFrmCs_PlaintVisiterLog(AppContext &ctx, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSearchClick() override;

    RowTableModel<Complaint> *rows() const { return m_rows; }

protected:
    void openDetail(const QString &mode) override;
    bool isAuditedRow(int row) const override { return m_rows->row(row).isHandled(); }
    bool removeRow(int row) override;

private:
    RowTableModel<Complaint> *m_rows = nullptr;
};

} // namespace lumba::customer
