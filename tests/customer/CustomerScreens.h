#pragma once

// What the customer-service window tests share besides the ticket
// windows' helpers: the customer picker answered when it shows.
#include "core/Module.h"
#include "core/ui/RowTableModel.h"
#include "customer/ui/UntCs_ChoiceClient.h"
#include "tests/customer/LockerDesk.h"
#include "tests/customer/TicketScreens.h"
#include "tests/hr/ScreenDriver.h"

#include <QTabWidget>
#include <QTableView>

namespace lumba::test {

// Picks the row of the key on the picker's tab, then confirms.
inline void pickOnTab(int tab, const QString &key)
{
    whenModal<customer::TFrmCs_ChoiceClient>([tab, key](customer::TFrmCs_ChoiceClient *p) {
        p->Pgc->setCurrentIndex(tab);
        QTableView *grid = static_cast<QTableView *>(p->Pgc->currentWidget()->findChild<QTableView *>());
        const int row = static_cast<RowModelBase *>(grid->model())->rowOfId(key);
        if (row >= 0)
            grid->selectRow(row);
        p->btnClient->click();
    });
}

} // namespace lumba::test
