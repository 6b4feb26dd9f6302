/*
 * Builds the shift table model and its view: two fixed columns, name and minutes, then an on-duty
 * and an off-duty column for each of the three periods, eight columns in all, with rows keyed by
 * Bc_no. The titles argument only picks which group names head the period columns.
 */
#include "hr/ui/ShiftGrid.h"
#include "core/ui/RowGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace lumba::hr {

ShiftModel *makeShiftModel(QObject *parent, PeriodTitles titles)
{
    using S = const Shift &;
    QList<ShiftModel::Column> columns = {{QStringLiteral("班次名称"), [](S s) -> Cell { return s.Bc_nm; }},
                                         {QStringLiteral("班次分钟"), [](S s) -> Cell { return qint64(s.Bc_times); }}};
    const QStringList groups = titles == PeriodTitles::BanCi
                                   ? QStringList{QStringLiteral("班次一"), QStringLiteral("班次二"), QStringLiteral("班次三")}
                                   : QStringList{QStringLiteral("班段一"), QStringLiteral("班段二"), QStringLiteral("班段三")};
    // Each period p fills column 2 + 2p for on-duty and 3 + 2p for off-duty, so period 1 fills
    // columns 4 and 5; p is captured by value so each lambda reads its own period.
    for (int p = 0; p < 3; ++p) {
        // A title of two levels: the period above, the end below.
        columns.append({groups[p] + QStringLiteral("\n上班"), [p](S s) -> Cell { return s.periods[p].itime; }});
        columns.append({groups[p] + QStringLiteral("\n下班"), [p](S s) -> Cell { return s.periods[p].otime; }});
    }
    return new ShiftModel(columns, [](S s) { return s.Bc_no; }, parent);
}

QTableView *makeShiftGrid(QWidget *parent, ShiftModel *model)
{
    QTableView *grid = makeRowGrid(parent, QStringLiteral("grid"));
    grid->setModel(model);
    grid->setColumnWidth(0, 150);
    for (int c = 1; c < model->columnCount(); ++c)
        grid->setColumnWidth(c, 76);
    return grid;
}

} // namespace lumba::hr
