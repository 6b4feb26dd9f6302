#pragma once

#include "core/ui/RowTableModel.h"
#include "dispatch/ClockRoom.h"

#include <QColor>

namespace lumba::dispatch {

// A grid model whose first column shows the row's number ("序号", "顺序").
template <typename Row>
class NumberedRowModel : public RowTableModel<Row>
{
public:
    using RowTableModel<Row>::RowTableModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && index.column() == 0 && role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        return RowTableModel<Row>::data(index, role);
    }
};

// Gives the model the rows only when they differ from those shown, so that
// a refresh that found nothing new leaves the grid (and its current row)
// alone. True when the rows changed.
template <typename Row>
bool takeRows(RowTableModel<Row> &model, QList<Row> rows)
{
    if (rows == model.rows())
        return false;
    model.setRows(std::move(rows));
    return true;
}

// The before-alert, alerted and time-up lists; the before-alert list
// colours lines without a technician red and sent, unstarted lines green.
class ClockRoomLineModel : public NumberedRowModel<ClockRoomLine>
{
public:
    enum class Layout { BeforeAlert, Alert };
    ClockRoomLineModel(Layout layout, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    Layout m_layout;
};

// The idle plates ("空闲技师") and the due bookings ("预约技师").
NumberedRowModel<IdlePlate> *idlePlateModel(QObject *parent);
RowTableModel<DueBooking> *dueBookingModel(QObject *parent);

} // namespace lumba::dispatch
