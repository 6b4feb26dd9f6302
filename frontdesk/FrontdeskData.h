#pragma once

#include "frontdesk/BarGoods.h"
#include "frontdesk/RoomSetup.h"
#include "frontdesk/ServiceItems.h"

#include <QList>

namespace lumba::frontdesk {

// Rows that a list window and its editor work on together: the list shows
// them, the editor edits the current one, appends new ones and moves on
// through them, and the list shows them as the editor left them.
template <class Row>
struct WorkingList
{
    QList<Row> rows;
    int current = -1;
    bool active = false;

    void open(QList<Row> list)
    {
        rows = std::move(list);
        current = rows.isEmpty() ? -1 : 0;
        active = true;
    }
    void close()
    {
        rows.clear();
        current = -1;
        active = false;
    }
    bool isEmpty() const { return rows.isEmpty(); }
    bool hasCurrent() const { return current >= 0 && current < rows.size(); }
    bool atFirst() const { return current <= 0; }
    bool atLast() const { return current >= rows.size() - 1; }
};

// The front desk's data for one running program: the working lists of the
// service items (qryItem), the places (qrySN_Room) and the bar goods
// (qryWater) that the set-up windows share. The program holds it on its
// context (frontdesk/ui/FrontdeskContext.h).
struct FrontdeskData
{
    WorkingList<ServiceItemRow> qryItem;
    WorkingList<RoomRow> qrySN_Room;
    WorkingList<BarGoodRow> qryWater;
};

} // namespace lumba::frontdesk
