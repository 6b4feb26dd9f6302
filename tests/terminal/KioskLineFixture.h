#pragma once

// A store with the sample dispatch rows and technician service lines as
// the front desk leaves them when it dispatches: for the tests of the
// kiosk's card start and end of a service.

#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/WaiterPlate.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"

namespace lumba::test {

// A dispatched line of the technician in the foot queue, not started.
inline QString addDispatchedLine(Db &db, const SampleDispatch &sample, const QString &code, const QString &date,
                                 const QString &kind = QStringLiteral("轮钟"), int minutes = 60, double number = 1)
{
    ServiceLineSeed s;
    s.WaiterCode = code;
    s.NowShift = kind;
    s.OldShift = kind;
    s.Status = QStringLiteral("1");
    s.WaiterQiZhongFlag = QStringLiteral("n");
    s.TimeMuch = minutes;
    s.Number = number;
    s.WaiterPzTime = QStringLiteral("09:55");
    s.SvrStartTime = QStringLiteral("00:00");
    s.SvrEndTime = QStringLiteral("00:00");
    s.BuyDishDate = date;
    s.BusinessDate = date;
    s.WaiterBanCiID = QStringLiteral("早班");
    const QString key = addServiceLine(db, s);
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterGroupID = ?, RoomID = 'R1', DishCardSn = 'S08', Operator = '收银员', "
                           "Memo = '' WHERE BuyItemLsh = ?"),
            {sample.footQueue, key});
    return key;
}

// Marks a dispatched line started at the given time.
inline void startLine(Db &db, const QString &key, const QString &start, const QString &end)
{
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'y', SvrStartTime = ?, SvrEndTime = ? WHERE BuyItemLsh = ?"),
            {start, end, key});
}

inline void giveCard(Db &db, const QString &code, const QString &card)
{
    db.exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardCode = ? WHERE EmployeSN = ?"), {card, code});
}

inline QString plateOf(Db &db, const QString &queue, const QString &code)
{
    const auto r = db.row(QStringLiteral("SELECT SvrStatus, SvrTime FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                          {queue, code});
    return r ? r->value(0).toString() + QLatin1Char('|') + r->value(1).toString() : QString();
}

} // namespace lumba::test
