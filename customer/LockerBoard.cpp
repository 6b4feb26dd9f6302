/*
 * Drives the locker board over CY_CabinetDetail: it reads a type's lockers into display entries,
 * cuts them into pages, answers a number lookup, sets a locker free or occupied, and marks free
 * lockers as hired from the hire log. The stop flag isStop "y" overrides the rest: a stopped
 * locker is shown as TY and cannot change status, and the hire marking skips it. setStatus opens
 * its own transaction; RefreshCabinetHireStatus opens none, so its write commits with the
 * caller's.
 */
#include "customer/LockerBoard.h"

#include "core/Db.h"

#include <QDate>
#include <QSqlQuery>

namespace lumba::customer {

QString lockerStatusChangeMessage(LockerStatusChange change)
{
    switch (change) {
    case LockerStatusChange::NoNumber:
        return QStringLiteral("请输入储物柜编号!");
    case LockerStatusChange::NotFound:
        return QStringLiteral("该储物柜编号不存在!");
    case LockerStatusChange::Stopped:
        return QStringLiteral("该储物柜被停用!");
    case LockerStatusChange::Changed:
        break;
    }
    // Changed has no message, so an empty string stands for success.
    return {};
}

QList<LockerBoardEntry> LockerBoard::lockersOf(const QString &cabinetTypeId) const
{
    QList<LockerBoardEntry> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CabinetCode, Status, CurrMemo, isStop FROM CY_CabinetDetail "
                                           "WHERE CabinetTypeID = ? ORDER BY CabinetCode"),
                            {cabinetTypeId});
    while (q.next()) {
        LockerBoardEntry e;
        e.CabinetCode = q.value(0).toString();
        const bool stopped = q.value(3).toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
        // A stopped locker shows TY whatever its stored Status; otherwise the status is trimmed
        // and uppercased so it compares with the LockerStatus codes.
        e.state = stopped ? LockerStatus::Stopped : q.value(1).toString().trimmed().toUpper();
        // The note goes under the number after a carriage return; trimming drops that return when
        // the note is empty, so "A01" with no note gives the caption "A01".
        e.caption = stopped ? e.CabinetCode.trimmed()
                            : (e.CabinetCode + QLatin1Char('\r') + q.value(2).toString()).trimmed();
        out.append(e);
    }
    return out;
}

QList<LockerBoardEntry> LockerBoard::page(const QList<LockerBoardEntry> &entries, int page)
{
    // Pages count from 1, so page 2 takes entries 72 to 143; a page past the end of the list gives
    // an empty list, because mid returns nothing there.
    if (page < 1 || page > kLockerPages)
        return {};
    return entries.mid((page - 1) * kLockersPerPage, kLockersPerPage);
}

QStringList LockerBoard::lookUp(const QString &number) const
{
    const QString code = number.trimmed();
    const auto r = m_db.row(QStringLiteral("SELECT Status FROM CY_CabinetDetail WHERE CabinetCode = ?"), {code});
    QString line;
    // Status is compared after trimming, without regard to case; a hired or any other status
    // returns an empty list, so the memo gets nothing.
    if (!r)
        line = QStringLiteral("  ") + code + QStringLiteral("不存在");
    else if (r->value(0).toString().trimmed().compare(LockerStatus::Occupied, Qt::CaseInsensitive) == 0)
        line = QStringLiteral("  ") + code + QStringLiteral("被占用");
    else if (r->value(0).toString().trimmed().compare(LockerStatus::Free, Qt::CaseInsensitive) == 0)
        line = QStringLiteral("  ") + code + QStringLiteral(" 空闲");
    else
        return {};
    // The two empty strings come before the message, leaving a blank gap in the memo above the
    // result.
    return {QString(), QString(), line};
}

LockerStatusChange LockerBoard::setStatus(const QString &number, const QString &targetStatus)
{
    const QString code = number.trimmed();
    if (code.isEmpty())
        return LockerStatusChange::NoNumber;
    // The stop check and the update share the transaction; every early return leaves it
    // uncommitted.
    Db::Transaction tx(m_db);
    const auto r = m_db.row(QStringLiteral("SELECT isStop FROM CY_CabinetDetail WHERE CabinetCode = ?"), {code});
    if (!r)
        return LockerStatusChange::NotFound;
    if (r->value(0).toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        return LockerStatusChange::Stopped;
    // The stop flag goes into the update: a locker stopped meanwhile is
    // left as it is.
    if (m_db.execAffected(QStringLiteral("UPDATE CY_CabinetDetail SET Status = ?, CurrMemo = '' "
                                         "WHERE CabinetCode = ? AND COALESCE(isStop, 'n') <> 'y'"),
                          {targetStatus, code})
        == 0)
        return LockerStatusChange::Stopped;
    tx.commit();
    return LockerStatusChange::Changed;
}

void LockerBoard::RefreshCabinetHireStatus(const QDate &day)
{
    // The hire that marks a locker: in force on the day, earliest start
    // first, then the lowest key, on every database alike.
    const QString hire = QStringLiteral("FROM Cs_CabinetHireLog h WHERE h.CabinetCode = CY_CabinetDetail.CabinetCode "
                                        "AND h.HireStatus = 'y' AND h.StartDate <= ? AND h.EndDate >= ?");
    const QString first = QStringLiteral(" ORDER BY h.StartDate, h.OpLsh LIMIT 1)");
    const QString today = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString note = QStringLiteral("COALESCE(h.ClientName, '') || ':' || COALESCE(h.CardFaceID, '') || CAST(? AS TEXT) "
                                        "|| COALESCE(h.StartDate, '') || ' 至 ' || COALESCE(h.EndDate, '')");
    // All four columns come from the same correlated subquery and its ordering, so they describe
    // one hire. The eleven values are the line break for the note, then the day ten times: two for
    // each of the five hire conditions. The note reads "<name>:<face number>", a line break, then
    // "<start> 至 <end>". The WHERE limits the change to lockers that are free, not stopped and
    // have a hire in force.
    m_db.exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'YD', "
                             "CurrMemo = (SELECT ") + note + QLatin1Char(' ') + hire + first
                  + QStringLiteral(", CardCode = (SELECT h.CardCode ") + hire + first
                  + QStringLiteral(", StartDate = (SELECT h.StartDate ") + hire + first
                  + QStringLiteral(", EndDate = (SELECT h.EndDate ") + hire + first
                  + QStringLiteral(" WHERE Status = 'KX' AND COALESCE(isStop, 'n') = 'n' AND EXISTS (SELECT 1 ") + hire
                  + QLatin1Char(')'),
              {QStringLiteral("\r\n"), today, today, today, today, today, today, today, today, today, today});
}

} // namespace lumba::customer
