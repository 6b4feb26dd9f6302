#pragma once

#include "stock/FinanceAccounts.h"
#include "stock/FinanceBook.h"

#include <QList>

namespace lumba::stock {

// The finance windows' data for one running program: the accounts of the
// accounts list and the records of a record list, with the row each list
// has current, which its editor opens on and moves through (a change
// saved in the editor shows in the list at once). Made by the area's
// module when the program starts.
struct TCW_Dm
{
    QList<AccountRow> qryAccount;
    int currentAccount = -1;
    QList<InOutRecord> qryInOutRec;
    int currentInOutRec = -1;
};

} // namespace lumba::stock
