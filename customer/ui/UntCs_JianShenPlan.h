#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/FitnessPlans.h"
#include "customer/ui/RecordWindows.h"

namespace lumba::customer {

// 健身计划: every fitness plan, or what the search finds; the plan dialog
// adds, changes and deletes them on these rows.
class TFrmCs_JianShenPlan : public TFrmCs_RecordList
{
    Q_OBJECT
public:
    explicit TFrmCs_JianShenPlan(AppContext &ctx, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSearchClick() override;

    RowTableModel<FitnessPlan> *rows() const { return m_rows; }

protected:
    void openDetail(const QString &mode) override;
    bool removeRow(int row) override;

private:
    RowTableModel<FitnessPlan> *m_rows = nullptr;
};

} // namespace lumba::customer
