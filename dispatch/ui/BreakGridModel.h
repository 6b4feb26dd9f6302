#pragma once

#include "core/ui/RowTableModel.h"
#include "dispatch/LeavePlates.h"

#include <functional>

namespace lumba::dispatch {

// A grid of holiday rows: 工号, 姓名, 部门名称, 员工类别, the start and end
// dates and times, 操作员 (and, for the history, 备注 and 已销假). With a
// save function the four date and time cells can be corrected in place.
class BreakGridModel : public RowTableModel<BreakRow>
{
    Q_OBJECT
public:
    enum Column { Code, Name, Department, Kind, StartDate, StartTime, EndDate, EndTime, Operator, Memo, Closed };
    using Save = std::function<bool(const BreakRow &row)>;

    explicit BreakGridModel(bool history, QObject *parent = nullptr);
    void setSave(Save save) { m_save = std::move(save); }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    Save m_save;
};

} // namespace lumba::dispatch
