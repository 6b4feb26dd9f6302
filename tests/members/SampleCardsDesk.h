#pragma once

// A workstation over the sample cards, logged in as cashier 002 on
// 2024-03-05 at 14:07:09.045, with the head office on the same connection:
// where the money tests of the members area start.
#include "core/DataModules.h"
#include "members/HeadOfficeDb.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

namespace lumba::test {

struct SampleCardsDesk
{
    explicit SampleCardsDesk(const TestDb &t) : ws(t)
    {
        addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    }
    Workstation ws;
    Db &db() { return ws.db(); }
    members::HeadOfficeDb ho() { return members::HeadOfficeDb{ws.ctx->PubDM.ZdAdoConn(), QString()}; }
};

} // namespace lumba::test
