/*
 * Shows holiday rows as a read-only grid whose four start and end date and time cells become
 * editable once a save function is set. An edit is applied to a copy of the row and passed to the
 * save function. The model row changes only when the save returns true, so the grid never keeps a
 * value the save rejected.
 */
#include "dispatch/ui/BreakGridModel.h"

namespace lumba::dispatch {

namespace {

using BreakColumns = QList<RowTableModel<BreakRow>::Column>;

// The history grid adds 备注 and 已销假 at the end, so the nine shared columns keep the indexes of the
// Column enum in both layouts.
BreakColumns columns(bool history)
{
    BreakColumns c{{QStringLiteral("工号"), [](const BreakRow &r) { return Cell(r.EmployeSN); }},
              {QStringLiteral("姓名"), [](const BreakRow &r) { return Cell(r.EmployeName); }},
              {QStringLiteral("部门名称"), [](const BreakRow &r) { return Cell(r.DepartmentName); }},
              {QStringLiteral("员工类别"), [](const BreakRow &r) { return Cell(r.EmployeTypeName); }},
              {QStringLiteral("开始日期"), [](const BreakRow &r) { return Cell(r.StartDate); }},
              {QStringLiteral("开始时间"), [](const BreakRow &r) { return Cell(r.StartTime); }},
              {QStringLiteral("结束日期"), [](const BreakRow &r) { return Cell(r.EndDate); }},
              {QStringLiteral("结束时间"), [](const BreakRow &r) { return Cell(r.EndTime); }},
              {QStringLiteral("操作员"), [](const BreakRow &r) { return Cell(r.Operator); }}};
    if (history) {
        c.append({QStringLiteral("备注"), [](const BreakRow &r) { return Cell(r.Memo); }});
        c.append({QStringLiteral("已销假"), [](const BreakRow &r) {
                      // Only the exact text "y" shows as 是; any other value, including an empty
                      // one, shows as 否.
                      return Cell(r.isComeBack == QLatin1String("y") ? QStringLiteral("是") : QStringLiteral("否"));
                  }});
    }
    return c;
}

} // namespace

BreakGridModel::BreakGridModel(bool history, QObject *parent)
    : RowTableModel<BreakRow>(columns(history), [](const BreakRow &r) { return QString::number(r.OpLsh); }, parent)
{
}

Qt::ItemFlags BreakGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = RowTableModel<BreakRow>::flags(index);
    // The StartDate..EndTime range depends on the enum listing the four date and time columns one
    // after another.
    if (m_save && index.column() >= StartDate && index.column() <= EndTime)
        f |= Qt::ItemIsEditable;
    return f;
}

bool BreakGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // These are the same conditions as flags plus a row-range check, so a setData call from code
    // is refused wherever the view could not edit.
    if (role != Qt::EditRole || !m_save || !isRow(index.row()) || index.column() < StartDate || index.column() > EndTime)
        return false;
    BreakRow r = row(index.row());
    // The trimmed text is passed on without a format check, so the save function decides whether
    // text such as "8:5" is accepted.
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case StartDate: r.StartDate = text; break;
    case StartTime: r.StartTime = text; break;
    case EndDate: r.EndDate = text; break;
    // EndTime is the only column left after the range check.
    default: r.EndTime = text; break;
    }
    // On failure the model row stays unchanged and the typed value is dropped.
    if (!m_save(r))
        return false;
    setRow(index.row(), r);
    return true;
}

} // namespace lumba::dispatch

#include "moc_BreakGridModel.cpp"
