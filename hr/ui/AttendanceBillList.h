#pragma once

#include "core/Clock.h"
#include "hr/AttendanceBills.h"
#include "hr/ui/HrBillList.h"

namespace lumba::hr {

// The lists of hand punches and overtime: the bills dated this month, or
// what the query panel's page selects; 新增 and 编辑 open the bill's editor
// modally, 删除 refuses an approved bill and asks before any other.
template <typename Bill, typename Editor>
class AttendanceBillList : public HrBillList<Bill>
{
public:
    AttendanceBillList(AppContext &ctx, QWidget *parent, const QString &caption, const QString &pageKey,
                       const QString &reportTitle, QList<RowColumn<Bill>> columns)
        : HrBillList<Bill>(ctx, parent, caption, pageKey, {reportTitle}, std::move(columns),
                           &AttendanceBills<Bill>::keyOf)
    {
        this->setLoader([this](const SqlFilter *filter) {
            AttendanceBills<Bill> bills(this->db(), this->context().clock);
            return filter ? bills.list(*filter) : bills.month(this->context().clock.today());
        });
    }

    // Opens the editor modally: "add" for a new bill, "mod" on the current one.
    void ShowDetailFrom(const QString &mode) { this->template showEditor<Editor>(mode); }
    void btnAddClick() override { ShowDetailFrom(QStringLiteral("add")); }
    void btnDelClick() override
    {
        this->deleteCurrent([](const Bill &b) { return b.isAudit; },
                            [this](const Bill &b) {
                                return AttendanceBills<Bill>(this->db(), this->context().clock).remove(b.OpLsh);
                            });
    }

protected:
    void editCurrent() override { ShowDetailFrom(QStringLiteral("mod")); }
};

} // namespace lumba::hr
