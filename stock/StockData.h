#pragma once

#include "stock/GoodsMaster.h"
#include "stock/Partners.h"

#include <QList>

namespace lumba::stock {

// The stock area's data for one running program, shared by its windows:
// the goods the goods list shows and the editor works on (a saved change
// shows in the list at once), the suppliers of the supplier list and
// editor, and the customers. Made by the area's module when the program
// starts.
struct TCK_Dm
{
    QList<GoodsRow> qryGoods;
    QList<SupplierRow> qryProvider;
    QList<ClientRow> qryClient;
};

} // namespace lumba::stock
