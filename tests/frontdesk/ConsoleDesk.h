#pragma once

// A workstation of the console tests on a store of its own: the cashier
// "002" logged in at TESTPC and the clock on 2024-03-05 at the time given.
#include "frontdesk/HandOpening.h"
#include "tests/fixtures/SampleStore.h"

#include <QDateTime>

namespace lumba::test {

struct ConsoleDesk
{
    explicit ConsoleDesk(const QTime &at) : ws(store), m_now(QDate(2024, 3, 5), at)
    {
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(m_now);
    }

    Db &db() { return ws.db(); }

    // Who opens: the business day of the clock in the early shift, the
    // cashier, store 01 at this computer, now.
    frontdesk::OpeningContext opening() const
    {
        frontdesk::OpeningContext c;
        c.buziDate = m_now.date().toString(QStringLiteral("yyyy-MM-dd"));
        c.banCiName = QStringLiteral("早班");
        c.operatorName = QStringLiteral("收银员");
        c.hotelId = QStringLiteral("01");
        c.curPosName = QStringLiteral("TESTPC");
        c.now = m_now;
        return c;
    }

    TestDb store;
    Workstation ws;

private:
    QDateTime m_now;
};

} // namespace lumba::test
