#pragma once

#include "core/ui/BillWindows.h"

namespace lumba::stock {

// Opens the stock bills (by OpenBillID), the income and expense records
// and the loans (one record in audit mode) that the hub of waiting
// documents lists.
class StockAuditEditorOpener final : public AuditEditorOpener
{
public:
    bool opens(const QString &kind) const override;
    void openForAudit(AppContext &ctx, QWidget *parent, const QString &kind, const QString &key) override;
};

} // namespace lumba::stock
