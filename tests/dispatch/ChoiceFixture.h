/*
 * A test desk for the technician choice. It builds a workstation on a test database, seeds the
 * sample dispatch rows dated by the workstation clock and logs in as employee 002. A test first
 * adjusts settings, local settings and plate statuses through the setters. It then writes a
 * foot-item line with footLine and hands `host` to the choice. Afterwards it checks what the host
 * recorded, plate statuses and table row counts.
 */
#pragma once

// A workstation on the sample store with the sample dispatch rows, a
// service line of the sample foot item and a host that records what the
// technician choice asked of its screen.

#include "core/Db.h"
#include "core/Ids.h"
#include "dispatch/TechnicianChoice.h"
#include "dispatch/WaiterPlate.h"
#include "orders/OrderLine.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QHash>
#include <QStringList>

namespace lumba::test {

class RecordingHost : public dispatch::TechnicianChoiceHost
{
public:
    // Appends each default reason offered, so a test can see how often and with what the screen
    // was asked. It answers with the scripted reason, or with the default itself while `reason` is
    // null.
    QString changeReason(const QString &defaultReason) override
    {
        asked << defaultReason;
        return reason.isNull() ? defaultReason : reason;
    }
    // Keeps only the technician code of each printed slip, in print order.
    void printDispatchSlip(const orders::OrderLine &line) override { slips << line.WaiterCode; }

    QString reason; // null: the box was cancelled
    QStringList asked;
    QStringList slips;
};

struct ChoiceDesk
{
    ChoiceDesk()
    {
        // The returned ids (footItem, footQueue) are kept so that footLine points at the seeded
        // item and queue.
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        ws.loginAs(QStringLiteral("002"));
    }

    Db &db() { return ws.db(); }

    // Each key is spliced into the SQL as a column name, and the update has no WHERE, so it
    // applies to every SN_config row. Hash order is unspecified, so two keys must not depend on
    // each other.
    void setRules(const QHash<QString, QString> &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            db().exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(it.key()), {it.value()});
    }
    void setLocal(const QString &column, const QString &value)
    {
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET %1 = ?").arg(column), {value});
    }
    // The shift text defaults to the idle text whatever status is set. A test that needs a
    // matching shift text passes one.
    void setStatus(const QString &queue, const QString &code, int status, const QString &shift = QStringLiteral("空闲"))
    {
        db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {status, shift, queue, code});
    }

    // A rotation line of the foot item on bed A01 without a technician,
    // written to CY_BuyDish.
    orders::OrderLine footLine()
    {
        orders::OrderLine l;
        l.BuyItemLsh = NewGuidKey();
        l.KTSN = l.YKSN = QStringLiteral("KP2403050001");
        l.RoomDetailSN = QStringLiteral("A01");
        l.RoomDetailName = QStringLiteral("A01床");
        l.DishCardSn = QStringLiteral("H08");
        l.DishTypeFlag = QStringLiteral("NOR");
        l.Status = QStringLiteral("1");
        l.DishSN = sample.footItem;
        l.DishName = QStringLiteral("足疗");
        l.DishTypeSN = QStringLiteral("01");
        l.Number = 1;
        l.Price = Money::fromYuan(98);
        l.isNeedWaiter = l.isShiftRule = l.isTime = QStringLiteral("y");
        l.isWaiterPay = QStringLiteral("XM");
        l.isItemOfSet = l.isTePrice = l.isTeaItem = l.WaiterQiZhongFlag = QStringLiteral("n");
        l.isCancel = l.isCheckOut = QStringLiteral("n");
        l.WaiterGroupID = sample.footQueue;
        l.TimeMuch = 60;
        l.BuyDishDate = l.BusinessDate = l.CheckoutDate = QStringLiteral("2024-03-05");
        l.Operator = QStringLiteral("收银员");
        l.isZFPrint = l.isZFAudio = l.isZFInform = QStringLiteral("n");
        // The row is stored before returning, so the returned line matches what the choice will
        // read from CY_BuyDish.
        orders::insertOrderLine(db(), l);
        return l;
    }

    // -1 stands for "no such plate", as readPlate returns nothing then.
    int status(const QString &queue, const QString &code)
    {
        const auto p = dispatch::readPlate(db(), queue, code);
        return p ? p->SvrStatus : -1;
    }
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Members are built in declaration order, so the database `t` exists before `ws` is
    // constructed from it.
    TestDb t;
    Workstation ws{t};
    SampleDispatch sample;
    RecordingHost host;
};

} // namespace lumba::test
