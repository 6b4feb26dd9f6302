#pragma once

// A store with the sample dispatch rows and helpers that write and read
// queues in a short text form, for the queue engine's tests.
//
// A queue is written as plates separated by blanks, each
// "code:order[:status[:mv[:lastKind]]]": "A:1 T:2 S:3:66 X:4:1:2:点钟".
// Reading gives "code:order" per plate in queue order; with fields
// requested, also status and MvSvrOrder.

#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/WaiterPlate.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include "dispatch/RotationQueue.h"

#include <QHash>
#include <QTest>
#include <QThread>
#include <functional>

namespace lumba::test {

struct QueueDesk
{
    QueueDesk()
    {
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db, clock.today());
    }

    TestDb t;
    std::unique_ptr<Db> db;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    SampleDispatch sample;

    // Sets dispatch settings of SN_config, column -> value.
    void setRules(const QHash<QString, QString> &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            db->exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(it.key()), {it.value()});
    }

    // Replaces the plates of a queue.
    void setQueue(const QString &queue, const QString &plates)
    {
        db->exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {queue});
        for (const QString &plate : plates.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList f = plate.split(QLatin1Char(':'));
            const int status = f.value(2, QStringLiteral("0")).toInt();
            const QString shift = status == 0 ? QStringLiteral("空闲") : status == 66 ? QStringLiteral("停牌") : QStringLiteral("轮钟");
            db->exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, SvrStatus, SvrShift, "
                                    "OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, OldSvrOrder, MvSvrOrder, "
                                    "SvrDate, isLuoPai) VALUES (?, ?, ?, ?, ?, ?, '', '', '', '', ?, ?, ?, '', 'n')"),
                     {queue, f[0], f[0], status, shift, f.value(4), f.value(1).toInt(), f.value(1).toInt(),
                      f.value(3, QStringLiteral("0")).toInt()});
        }
    }

    // "code:order" per plate in queue order; withState adds ":status:mv".
    QString queueText(const QString &queue, bool withState = false)
    {
        QStringList out;
        for (const dispatch::WaiterPlate &p : dispatch::readQueue(*db, queue)) {
            QString s = p.WaiterCode + QLatin1Char(':') + QString::number(p.SvrOrder);
            if (withState)
                s += QStringLiteral(":%1:%2").arg(p.SvrStatus).arg(p.MvSvrOrder);
            out << s;
        }
        return out.join(QLatin1Char(' '));
    }

    dispatch::WaiterPlate plate(const QString &queue, const QString &code)
    {
        const auto p = dispatch::readPlate(*db, queue, code);
        if (!p)
            qFatal("no plate %s in queue %s", qPrintable(code), qPrintable(queue));
        return *p;
    }

    QString bookingStatus(qint64 opLsh)
    {
        return db->scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE OpLsh = ?"), {opLsh}).toString();
    }
};

// A service of the sample foot item as a plate shows it, 10:00 to 11:00 on A01.
inline dispatch::PlateService plateService(const QString &queue, const QString &code, const QString &nowShift,
                                           const QString &oldShift = {})
{
    dispatch::PlateService s;
    s.OldShift = oldShift;
    s.NowShift = nowShift;
    s.WaiterCode = code;
    s.WaiterGroupID = queue;
    s.SvrTime = QStringLiteral("10:00-11:00");
    s.RoomDetailSN = QStringLiteral("A01");
    s.ItemName = QStringLiteral("足疗");
    return s;
}

// A second workstation: its own connection to the test database, in a
// thread of its own, running the given work on a queue engine.
class DeskThread : public QThread
{
public:
    using Work = std::function<void(dispatch::RotationQueue &)>;
    DeskThread(const DbParams &params, QString name, const Clock &clock, Work work)
        : m_params(params), m_name(std::move(name)), m_clock(clock), m_work(std::move(work))
    {
    }
    QString error; // a database error the work met, if any

protected:
    void run() override
    {
        try {
            Db db(m_name);
            if (!db.open(m_params, &error))
                return;
            dispatch::RotationQueue queue(db, m_clock);
            m_work(queue);
        } catch (const DbError &e) {
            error = e.message();
        }
    }

private:
    DbParams m_params;
    QString m_name;
    const Clock &m_clock;
    Work m_work;
};

} // namespace lumba::test
