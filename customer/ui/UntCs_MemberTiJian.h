#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/BodyChecks.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

// 体检管理: every body check, or what the search finds; the entry window
// adds, changes and deletes them on these rows.
class TFrmCs_MemberTiJian : public TFrmCs_RecordList
{
    Q_OBJECT
public:
    explicit TFrmCs_MemberTiJian(AppContext &ctx, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSearchClick() override;

    RowTableModel<BodyCheck> *rows() const { return m_rows; }

protected:
    void openDetail(const QString &mode) override;
    bool removeRow(int row) override;

private:
    RowTableModel<BodyCheck> *m_rows = nullptr;
};

} // namespace lumba::customer
