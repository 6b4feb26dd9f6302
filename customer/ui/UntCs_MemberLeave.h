#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/MemberLeave.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

// 会员请假: the leave registered this month, or what the search finds; the
// record window adds, changes and deletes leave on these rows.
class TFrmCs_MemberLeave : public TFrmCs_RecordList
{
    Q_OBJECT
public:
    explicit TFrmCs_MemberLeave(AppContext &ctx, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSearchClick() override;

    RowTableModel<MemberLeave> *rows() const { return m_rows; }

protected:
    void openDetail(const QString &mode) override;
    bool isAuditedRow(int row) const override { return m_rows->row(row).isAudited(); }
    bool removeRow(int row) override;

private:
    RowTableModel<MemberLeave> *m_rows = nullptr;
};

} // namespace lumba::customer
