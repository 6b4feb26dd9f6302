/*
 * Records technician holidays and overtime as HR_BreakDetail rows and keeps the roster rows
 * (SN_WaiterGroupBanCi) and the queue plates (SN_WaiterGroupOrder) in step with them. Each public
 * method first validates the codes and the date and time texts, and only then writes inside a
 * Db::Transaction or a PlateTransaction. A row is open while isComeBack is 'n' and is closed by
 * setting 'y' together with the current end time. newestOpen, the largest open OpLsh, links a
 * start call to its later close. Overtime rows store their queue in JbBanCiID, which dropOvertime
 * reads back to find the plate.
 */
#include "dispatch/LeavePlates.h"
#include "core/RecordValues.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/PlateRows.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/WaiterCodes.h"
#include "dispatch/WaiterPlate.h"

#include <QDate>
#include <QTime>

namespace lumba::dispatch {

namespace {

using values::kDateFormat;
using values::kTimeFormat;
// These BreakType texts are used as filters by every query in this file, so a row stored with any
// other text is never listed, closed or counted here.
const QString kHoliday = QStringLiteral("Leave");
const QString kOvertime = QStringLiteral("OverTime");

// breakRow reads these columns by position 0 to 16, so a column added or moved here must be added
// or moved in breakRow as well.
const QString kBreakColumns = QStringLiteral(
    "OpLsh, EmployeSN, EmployeName, DepartmentSN, DepartmentName, EmployeTypeID, EmployeTypeName, BreakType, CreateDate, "
    "StartDate, StartTime, EndDate, EndTime, Operator, Memo, JbBanCiID, isComeBack");

BreakRow breakRow(const QSqlRecord &r)
{
    BreakRow b;
    b.OpLsh = r.value(0).toLongLong();
    b.EmployeSN = r.value(1).toString();
    b.EmployeName = r.value(2).toString();
    b.DepartmentSN = r.value(3).toString();
    b.DepartmentName = r.value(4).toString();
    b.EmployeTypeID = r.value(5).toString();
    b.EmployeTypeName = r.value(6).toString();
    b.BreakType = r.value(7).toString();
    b.CreateDate = r.value(8).toString();
    b.StartDate = r.value(9).toString();
    b.StartTime = r.value(10).toString();
    b.EndDate = r.value(11).toString();
    b.EndTime = r.value(12).toString();
    b.Operator = r.value(13).toString();
    b.Memo = r.value(14).toString();
    b.JbBanCiID = r.value(15).toString();
    b.isComeBack = r.value(16).toString();
    return b;
}

QList<BreakRow> breakRows(const QList<QSqlRecord> &records)
{
    QList<BreakRow> out;
    for (const QSqlRecord &r : records)
        out << breakRow(r);
    return out;
}

// The text is trimmed before parsing, and insertBreak and saveHolidayTimes trim before writing, so
// stored values never keep the spaces typed in a dialog.
bool validDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), kDateFormat).isValid();
}

bool validTime(const QString &text)
{
    return QTime::fromString(text.trimmed(), kTimeFormat).isValid();
}

// All four texts must parse; a single bad field refuses the whole entry with badEntryText.
bool validEntry(const BreakEntry &e)
{
    return validDate(e.StartDate) && validTime(e.StartTime) && validDate(e.EndDate) && validTime(e.EndTime);
}

// An empty text where a value may be missing: the columns hold '' rather than NULL.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QString badEntryText()
{
    return QStringLiteral("日期格式为:yyyy-mm-dd   时间格式为:HH:mm");
}

// The newest open row of a kind of the technician.
std::optional<qint64> newestOpen(Db &db, const QString &employeSN, const QString &breakType)
{
    // MAX(OpLsh) picks the newest open row. With no matching row, MAX gives SQL NULL, which
    // becomes nullopt.
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(OpLsh) FROM HR_BreakDetail WHERE EmployeSN = ? AND BreakType = ? "
                                                "AND isComeBack = 'n'"),
                                 {employeSN, breakType});
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// Takes an overtime plate out of its queue, or, while it serves or is
// booked, marks it so that it leaves when it is free.
void dropOvertimePlate(Db &db, const QString &waiterGroupId, const QString &waiterCode)
{
    // Deletion is tried first and only for plates whose SvrStatus is in the listed set. When
    // nothing was deleted, the same plate is only marked isLuoPai. Both statements require
    // isAddWork = 'y', so a roster plate of the same technician in that queue is never deleted or
    // marked.
    const int removed = db.execAffected(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ? "
                                                       "AND isAddWork = 'y' AND SvrStatus IN (0, 2, 5, 66, 77)"),
                                        {waiterGroupId, waiterCode});
    if (removed == 0)
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET isLuoPai = 'y' WHERE WaiterGroupID = ? AND WaiterCode = ? "
                               "AND isAddWork = 'y'"),
                {waiterGroupId, waiterCode});
}

} // namespace

BreakEntry LeavePlates::newHolidayEntry() const
{
    const QDateTime now = m_clock.now();
    // Example: at 21:30 the entry runs from today 21:30 to tomorrow 21:30. addDays works on the
    // date, so the end of a month or year rolls over correctly.
    return {now.toString(kDateFormat), now.toString(kTimeFormat), now.date().addDays(1).toString(kDateFormat), now.toString(kTimeFormat), {}};
}

BreakEntry LeavePlates::newOvertimeEntry() const
{
    const QDateTime now = m_clock.now();
    return {now.toString(kDateFormat), now.toString(kTimeFormat), now.toString(kDateFormat), now.toString(kTimeFormat), {}};
}

// Emptiness is checked before any lookup. The codes are then looked up in list order, so the
// refusal names the first unknown one. nullopt means every code exists in HR_Employe.
std::optional<PlateOutcome> LeavePlates::checkEmployees(const QStringList &codes, const QString &emptyText,
                                                       const QString &unknownSuffix)
{
    if (codes.isEmpty())
        return PlateOutcome::refusal(emptyText, PlateField::Codes);
    for (const QString &code : codes)
        if (!m_db.row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = ?"), {code}))
            return PlateOutcome::refusal(code + unknownSuffix, PlateField::Codes);
    return std::nullopt;
}

void LeavePlates::insertBreak(const QString &employeSN, const QString &breakType, const BreakEntry &e,
                              const QString &operatorName, const QString &waiterGroupId)
{
    // The name, department and type are copied from HR_Employe into the break row. A missing
    // employee throws DbError before anything is inserted.
    const auto emp = m_db.row(QStringLiteral("SELECT EmployeSN, EmployeName, DepartmentSN, DepartmentName, EmployeTypeID, "
                                             "EmployeTypeName FROM HR_Employe WHERE EmployeSN = ?"),
                              {employeSN});
    if (!emp)
        throw DbError(QStringLiteral("no employee %1").arg(employeSN));
    // CreateDate is the clock's day, not the entry's start. YxBanCiID is always '', and the row
    // starts open with isTransfer 'n'. waiterGroupId goes to JbBanCiID: it is empty for holidays
    // and the overtime queue for overtime.
    m_db.exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, EmployeName, DepartmentSN, DepartmentName, EmployeTypeID, "
                             "EmployeTypeName, BreakType, CreateDate, StartDate, StartTime, EndDate, EndTime, Operator, Memo, "
                             "YxBanCiID, JbBanCiID, isComeBack, isTransfer) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, 'n', 'n')"),
              {emp->value(0), emp->value(1), emp->value(2), emp->value(3), emp->value(4), emp->value(5), breakType,
               m_clock.today().toString(kDateFormat), e.StartDate.trimmed(), e.StartTime.trimmed(), e.EndDate.trimmed(),
               e.EndTime.trimmed(), text(operatorName), text(e.Memo), text(waiterGroupId)});
}

PlateOutcome LeavePlates::startHoliday(const QString &codeText, const BreakEntry &entry, const QString &operatorName,
                                       const Confirm &confirm)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (auto refused = checkEmployees(codes, QStringLiteral("请输入技师的工号!"), QStringLiteral("技师不存在,请重输!")))
        return *refused;
    if (!validEntry(entry))
        return PlateOutcome::refusal(badEntryText());

    const QDateTime now = m_clock.now();
    const QString today = now.toString(kDateFormat);
    const QString start = entry.StartDate.trimmed();
    // The texts compare correctly as strings because validEntry has already made sure they are in
    // the zero-padded date and time formats. Example: at 09:15 today, a start of today 09:00 has
    // begun, today 10:00 has not, and any earlier date has.
    const bool begun = start < today || (start == today && entry.StartTime.trimmed() <= now.toString(kTimeFormat));
    for (const QString &code : codes) {
        // A technician who gets No receives no holiday row at all; the loop goes on with the next
        // code.
        if (!queuesOfWaiter(m_db, code).isEmpty() && !confirm(code + QStringLiteral("技师在上班,是否休假?")))
            continue;
        // Each technician commits on his own, so a DbError on one leaves the technicians before
        // him already written and the ones after him untouched.
        Db::Transaction tx(m_db);
        insertBreak(code, kHoliday, entry, operatorName, QString());
        // Every roster row of his, in every queue and shift, becomes day off. Its SvrOrder is one
        // past rosterSize of that queue and shift; for example, a roster of 12 gives 13.
        if (begun)
            for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT WaiterGroupID, WaiterBanCiID FROM SN_WaiterGroupBanCi "
                                                                "WHERE WaiterCode = ? ORDER BY WaiterGroupID, WaiterBanCiID"),
                                                 {code}))
                m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = ?, SvrShift = ?, SvrOrder = ?, Memo = '' "
                                         "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
                          {WaiterSvrStatus::DayOff, ShiftKind::DayOff,
                           rosterSize(m_db, r.value(0).toString(), r.value(1).toString()) + 1, r.value(0), r.value(1), code});
        tx.commit();
    }
    return PlateOutcome::success();
}

PlateOutcome LeavePlates::reportBack(const QString &codeText, const Confirm &confirm)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入技师的工号!"), PlateField::Codes);
    // Every code is checked before any write, so one code without an open holiday refuses the
    // whole list.
    for (const QString &code : codes)
        if (!newestOpen(m_db, code, kHoliday))
            return PlateOutcome::refusal(code + QStringLiteral("没有休假登记!"), PlateField::Codes);

    for (const QString &code : codes) {
        // hung and hangNow later set isLuoPai: a technician who is hung, or hangs now, gets 'n';
        // one who stays off the board gets 'y'.
        const bool hung = !queuesOfWaiter(m_db, code).isEmpty();
        const bool hangNow = !hung && confirm(code + QStringLiteral("技师是否马上挂牌上班?"));
        // The roster rows are read before the transaction starts so that their queues can be
        // handed to PlateTransaction.
        const QList<RosterRow> rows = rosterRowsOf(m_db, code);
        QStringList queues;
        for (const RosterRow &row : rows)
            queues << row.WaiterGroupID;
        PlateTransaction tx(m_db, queues);
        // The open holiday is read again inside the transaction, because the check above ran
        // outside it.
        const auto open = newestOpen(m_db, code, kHoliday);
        if (!open)
            continue; // closed meanwhile on another workstation
        const QDateTime now = m_clock.now();
        m_db.exec(QStringLiteral("UPDATE HR_BreakDetail SET isComeBack = 'y', EndDate = ?, EndTime = ? WHERE OpLsh = ?"),
                  {now.toString(kDateFormat), now.toString(kTimeFormat), *open});
        // Every roster row of his is matched whatever its queue. Unlike freeRosterAtQueueEnd,
        // SvrTime, room and hand are left alone, and so is SvrOrder.
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 0, SvrShift = ?, Memo = '', isLuoPai = ? "
                                 "WHERE WaiterCode = ?"),
                  {ShiftKind::Idle, hung || hangNow ? QStringLiteral("n") : QStringLiteral("y"), code});
        if (hangNow)
            for (const RosterRow &row : rows) {
                // If two of his roster rows name the same queue, only the first one hangs a plate
                // there.
                if (readPlate(m_db, row.WaiterGroupID, row.WaiterCode))
                    continue;
                NewPlate p;
                p.WaiterGroupID = row.WaiterGroupID;
                p.WaiterCode = row.WaiterCode;
                p.WaiterName = row.WaiterName;
                p.Sex = row.Sex;
                p.WaiterMemo = row.WaiterName + QLatin1Char(' ') + row.BanCiName + QLatin1Char(' ') + row.WaiterMemo;
                // The plate goes at the tail as plateCount plus one, and the same number is
                // written as OldSvrOrder. Example: 7 plates already hung give 8.
                p.SvrOrder = plateCount(m_db, row.WaiterGroupID) + 1;
                p.OldSvrOrder = p.SvrOrder;
                insertPlate(m_db, p);
            }
        tx.commit();
    }
    return PlateOutcome::success();
}

void LeavePlates::endHolidayByHand(qint64 opLsh)
{
    Db::Transaction tx(m_db);
    // A missing OpLsh throws DbError before any write. Unlike reportBack, no plate is hung and
    // isLuoPai is left as it is.
    const auto row = m_db.row(QStringLiteral("SELECT EmployeSN FROM HR_BreakDetail WHERE OpLsh = ?"), {opLsh});
    if (!row)
        throw DbError(QStringLiteral("holiday row %1 is gone").arg(opLsh));
    const QDateTime now = m_clock.now();
    m_db.exec(QStringLiteral("UPDATE HR_BreakDetail SET EndDate = ?, EndTime = ?, isComeBack = 'y' WHERE OpLsh = ?"),
              {now.toString(kDateFormat), now.toString(kTimeFormat), opLsh});
    freeRosterAtQueueEnd(m_db, row->value(0).toString());
    tx.commit();
}

void freeRosterAtQueueEnd(Db &db, const QString &waiterCode)
{
    // Only WaiterCode is matched, so every queue and shift of his is freed in one statement.
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 0, SvrShift = ?, SvrTime = '', SvrRoomID = '', "
                           "SvrHandID = '', Memo = '', SvrOrder = 8888 WHERE WaiterCode = ?"),
            {ShiftKind::Idle, waiterCode});
}

bool LeavePlates::saveHolidayTimes(const BreakRow &row)
{
    const BreakEntry e{row.StartDate, row.StartTime, row.EndDate, row.EndTime, {}};
    if (!validEntry(e))
        return false;
    // Only the four times are written, by OpLsh alone; the row's Memo and employee fields are not
    // saved.
    m_db.exec(QStringLiteral("UPDATE HR_BreakDetail SET StartDate = ?, StartTime = ?, EndDate = ?, EndTime = ? WHERE OpLsh = ?"),
              {e.StartDate.trimmed(), e.StartTime.trimmed(), e.EndDate.trimmed(), e.EndTime.trimmed(), row.OpLsh});
    return true;
}

QList<BreakRow> LeavePlates::openHolidays()
{
    // The list is sorted by technician and then by OpLsh, so each technician's open holidays
    // appear together, oldest first.
    return breakRows(m_db.rows(QStringLiteral("SELECT %1 FROM HR_BreakDetail WHERE isComeBack = 'n' AND BreakType = ? "
                                              "ORDER BY EmployeSN, OpLsh")
                                   .arg(kBreakColumns),
                               {kHoliday}));
}

QStringList LeavePlates::techniciansWithHolidays()
{
    QStringList out;
    // DISTINCT runs over all holiday rows, open and closed alike.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT DISTINCT EmployeSN FROM HR_BreakDetail WHERE BreakType = ? "
                                                        "ORDER BY EmployeSN"),
                                         {kHoliday}))
        out << r.value(0).toString();
    return out;
}

QList<BreakRow> LeavePlates::holidayHistory(const QString &employeSN)
{
    return breakRows(m_db.rows(QStringLiteral("SELECT %1 FROM HR_BreakDetail WHERE EmployeSN = ? AND BreakType = ? ORDER BY OpLsh")
                                   .arg(kBreakColumns),
                               {employeSN, kHoliday}));
}

PlateOutcome LeavePlates::hangOvertime(const QString &codeText, const QString &waiterGroupId, const BreakEntry &entry)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    // The checks run in this order: empty codes, empty queue, then unknown codes. An empty queue
    // therefore refuses before any code is looked up.
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入技师工号!"), PlateField::Codes);
    if (waiterGroupId.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请选择加班排钟队列!"), PlateField::Queue);
    if (auto refused = checkEmployees(codes, QStringLiteral("请输入技师工号!"), QStringLiteral("技师不存在!")))
        return *refused;
    if (!validEntry(entry))
        return PlateOutcome::refusal(badEntryText());

    QStringList skipped;
    // The whole list is committed once, after the loop.
    PlateTransaction tx(m_db, {waiterGroupId});
    for (const QString &code : codes) {
        // A technician who already has any plate in this queue, roster or overtime, is skipped and
        // gets no overtime row.
        if (readPlate(m_db, waiterGroupId, code)) {
            skipped << code;
            continue;
        }
        // Operator stays empty for overtime rows, and the queue id lands in JbBanCiID.
        insertBreak(code, kOvertime, entry, QString(), waiterGroupId);
        // checkEmployees has already found this code, so emp is present.
        const auto emp = m_db.row(QStringLiteral("SELECT EmployeSN, EmployeName, Sex, JiGuan, Memo FROM HR_Employe WHERE EmployeSN = ?"),
                                  {code});
        NewPlate p;
        p.WaiterGroupID = waiterGroupId;
        p.WaiterCode = emp->value(0).toString();
        p.WaiterName = emp->value(1).toString();
        p.Sex = emp->value(2).toString();
        p.WaiterMemo = QStringLiteral("加班 ") + emp->value(3).toString() + QLatin1Char(' ') + emp->value(4).toString();
        // The number is the highest SvrOrder in the queue plus one, not the plate count, so the
        // new plate sorts after every plate even when the numbers have gaps. Each insert raises
        // the maximum for the next code. Example: plates 1, 2 and 5 give 6, then 7.
        p.SvrOrder = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(SvrOrder), 0) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"),
                                 {waiterGroupId})
                         .toInt()
            + 1;
        p.OldSvrOrder = p.SvrOrder;
        // dropOvertimePlate matches on isAddWork 'y', so only plates made here can be taken out by
        // it.
        p.isAddWork = QStringLiteral("y");
        insertPlate(m_db, p);
    }
    tx.commit();
    // Example: for 013+016+020 with 013 and 020 already hung, the message names 013+020. If all
    // three were hung, the result is a refusal even though the empty transaction has committed.
    const QString skippedText = skipped.join(QLatin1Char('+')) + QStringLiteral("已在该队列中挂牌,没有加班挂牌!");
    if (skipped.size() == codes.size())
        return PlateOutcome::refusal(skippedText, PlateField::Codes);
    if (!skipped.isEmpty())
        return PlateOutcome::success(QStringLiteral("操作成功!\n") + skippedText);
    return PlateOutcome::success();
}

PlateOutcome LeavePlates::dropOvertime(const QString &codeText)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (auto refused = checkEmployees(codes, QStringLiteral("请输入技师工号!"), QStringLiteral("技师不存在!")))
        return *refused;

    PlateTransaction tx(m_db);
    // A single timestamp is taken for the whole list, so every row closed here gets the same end.
    const QDateTime now = m_clock.now();
    for (const QString &code : codes) {
        const auto open = newestOpen(m_db, code, kOvertime);
        // Without an open overtime row, every queue he is in is tried. dropOvertimePlate only
        // touches isAddWork plates, so his roster plates stay.
        if (!open) {
            for (const QString &queue : queuesOfWaiter(m_db, code))
                dropOvertimePlate(m_db, queue, code);
            continue;
        }
        m_db.exec(QStringLiteral("UPDATE HR_BreakDetail SET isComeBack = 'y', EndDate = ?, EndTime = ? WHERE OpLsh = ?"),
                  {now.toString(kDateFormat), now.toString(kTimeFormat), *open});
        // The queue comes from the row just closed, so only that overtime plate is dropped;
        // overtime plates of his in other queues stay.
        const QString queue = m_db.scalar(QStringLiteral("SELECT JbBanCiID FROM HR_BreakDetail WHERE OpLsh = ?"), {*open}).toString();
        dropOvertimePlate(m_db, queue, code);
    }
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome LeavePlates::checkOvertimeCodes(const QString &codeText)
{
    // These are the same code checks as hangOvertime but with no write; success carries an empty
    // message.
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (auto refused = checkEmployees(codes, QStringLiteral("请输入技师工号!"), QStringLiteral("技师不存在!")))
        return *refused;
    return PlateOutcome::success(QString());
}

} // namespace lumba::dispatch
