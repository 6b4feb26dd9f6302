/*
 * Turns the booking dialog's technician entry into stored bookings and rest-room notices.
 * saveTechnicianBooking first runs checkBookingEntry, which splits the entry with bookingCodes and
 * looks up each code in HR_Employe. It then opens one transaction in which writeBookingRows saves
 * one Reservation per code through saveReservation, and insertNotice adds one Sys_InformInfo row
 * per technician. The text helpers fix the stored formats for date-times, notices and scheduler
 * memos. openBookingsOf and unspokenNotices read open bookings and pending notices back.
 */
#include "dispatch/TechnicianBooking.h"

#include "core/Db.h"

#include <QSqlRecord>
#include <QTime>

namespace lumba::dispatch {

namespace {

// This format is used for writing, and it is also the first format tried when reading back.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Writes the notice of one booked technician for the announcer of their
// rest room.
void insertNotice(Db &db, const QDateTime &now, const BookedTechnician &t, const QString &orderTime)
{
    const QString text = bookingNoticeText(t.code, orderTime);
    // One text fills InformInfo, VoiceInfo, LedFormInfo and PrintInfo, and today's date fills both
    // CreateDate and GOpenDateTime. isPrinted is written as 'y' and isVoiceed as 'n', so
    // unspokenNotices picks the row up.
    db.exec(QStringLiteral("INSERT INTO Sys_InformInfo (FromComputer, ToComputer, CreateDate, CreateTime, InformType, "
                           "InformInfo, VoiceInfo, isReaded, isAudit, InfoOnLedEndTime, GOpenDateTime, LedFormInfo, "
                           "PrintInfo, isPrinted, isVoiceed, WaiterRoomID, WaiterCode) "
                           "VALUES ('', '', ?, ?, '', ?, ?, 'n', 'n', '', ?, ?, ?, 'y', 'n', ?, ?)"),
            {dayText(now.date()), now.time().toString(QStringLiteral("HH:mm")), text, text, dayText(now.date()), text, text,
             t.waiterRoomId, t.code});
}

} // namespace

QString bookingDateTimeText(const QDateTime &t)
{
    return t.toString(kDateTimeFormat);
}

// Falls back to the form without seconds. When neither format fits it returns an invalid
// QDateTime, and writeBookingRows tests for that when it reads the departure.
QDateTime bookingDateTime(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime d = QDateTime::fromString(t, kDateTimeFormat);
    if (!d.isValid())
        d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    return d;
}

// Parts are trimmed after splitting, so " 011 + 012 " gives 011 and 012.
QStringList bookingCodes(const QString &entry)
{
    QStringList codes;
    for (const QString &part : entry.split(QLatin1Char('+'))) {
        const QString code = part.trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

QString bookingNoticeText(const QString &code, const QString &orderTimeHHmm)
{
    // A time that does not parse gives hour 0 and minute 0, so "25:00" produces code + "在0点0被预约".
    const QTime t = QTime::fromString(orderTimeHHmm.trimmed(), QStringLiteral("HH:mm"));
    const int hour = t.isValid() ? t.hour() : 0;
    const int minute = t.isValid() ? t.minute() : 0;
    return code + QStringLiteral("在") + QString::number(hour) + QStringLiteral("点") + QString::number(minute)
           + QStringLiteral("被预约");
}

QString bookingPlanMemo(const QString &caption, const QString &name, const QString &clientName, const QString &phone,
                        const QString &memo)
{
    const QString next = QStringLiteral("\r\n ");
    return caption + name + next + QStringLiteral("客名:") + clientName + next
           + QStringLiteral("电话:") + phone + next + QStringLiteral("备注:") + memo;
}

// Start and end keep the seconds of now: 14:20:05 gives StartDateTime 15:20:05 and EndDateTime
// 17:20:05, while OrderTime is 14:20.
Reservation newTechnicianBooking(const QDateTime &now, const QString &operatorName)
{
    Reservation r;
    r.OrderTypeID = BookingKind::Technician;
    r.Status = ClientOrderStatus::Booked;
    r.ShiftTypeID = BookingKind::Outside;
    r.OrderDate = dayText(now.date());
    r.OrderTime = now.time().toString(QStringLiteral("HH:mm"));
    r.CreateDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    r.Operator = operatorName;
    r.StartDateTime = bookingDateTimeText(now.addSecs(3600));
    r.EndDateTime = bookingDateTimeText(now.addSecs(3 * 3600));
    return r;
}

QString BookingCheckResult::message() const
{
    switch (status) {
    case BookingCheck::Ok:
        return {};
    case BookingCheck::NoCode:
        return QStringLiteral("请输入技师工号!");
    case BookingCheck::SeveralOnEdit:
        return QStringLiteral("修改预约只能指定一个技师");
    case BookingCheck::NoEmployee:
        return code + QStringLiteral("员工不存在!");
    case BookingCheck::NotTechnician:
        return code + QStringLiteral("不是技师!");
    }
    // Reached only for a value outside the enumerators; it gives an empty message, as Ok does.
    return {};
}

// Stops at the first failing code and clears the technicians found so far. The result is therefore
// either Ok with every code resolved in entry order, or a failure that names one code. A code
// typed twice is looked up twice and listed twice.
BookingCheckResult checkBookingEntry(Db &db, const QString &entry, bool editing)
{
    BookingCheckResult out;
    const QStringList codes = bookingCodes(entry);
    // An entry of plus signs only names nobody: it is refused like an
    // empty one rather than closing the dialog with nothing saved.
    if (codes.isEmpty()) {
        out.status = BookingCheck::NoCode;
        return out;
    }
    if (editing && codes.size() > 1) {
        out.status = BookingCheck::SeveralOnEdit;
        return out;
    }
    for (const QString &code : codes) {
        const auto row = db.row(QStringLiteral("SELECT EmployeName, WaiterRoomID, isWaiter FROM HR_Employe "
                                               "WHERE EmployeSN = ? ORDER BY EmployeSN LIMIT 1"),
                                {code});
        if (!row) {
            out.status = BookingCheck::NoEmployee;
            out.code = code;
            out.technicians.clear();
            return out;
        }
        // Only an explicit "n" (trimmed, any case) in isWaiter refuses; an empty or any other
        // value passes as a technician.
        if (row->value(2).toString().trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0) {
            out.status = BookingCheck::NotTechnician;
            out.code = code;
            out.technicians.clear();
            return out;
        }
        out.technicians.append({code, row->value(0).toString(), row->value(1).toString()});
    }
    return out;
}

// codes must not be empty, because the first row takes codes.first(). OrderDate and OrderTime are
// derived from StartDateTime, whatever the draft held.
std::optional<QList<qint64>> writeBookingRows(Db &db, const BookingDraft &draft, const QString &orderTypeId,
                                              const QString &planCaption, const QList<BookedCode> &codes,
                                              const QString &operatorName, int leadMinutes)
{
    Reservation first = draft.row;
    const QDateTime arrival = bookingDateTime(first.StartDateTime);
    first.OrderDate = dayText(arrival.date());
    first.OrderTime = arrival.time().toString(QStringLiteral("HH:mm"));
    // A departure before the arrival becomes arrival plus three hours; an
    // equal one stays.
    const QDateTime departure = bookingDateTime(first.EndDateTime);
    // For example, an arrival at 18:00 with a departure at 17:30 gets 21:00:00; an unreadable
    // departure is replaced the same way.
    if (!departure.isValid() || arrival > departure)
        first.EndDateTime = bookingDateTimeText(arrival.addSecs(3 * 3600));
    // Only a new booking records the whole entry and the head count; an edit keeps the stored
    // values.
    if (!draft.editing) {
        first.MulWaiterCode = draft.entry;
        first.MulPersonNumber = int(codes.size());
    }
    first.Status = ClientOrderStatus::Booked;
    first.OrderTypeID = orderTypeId;
    // A duty employee picked in this opening always wins. Otherwise a new booking clears the duty,
    // and an edit keeps the row's duty.
    if (draft.dutyChosen)
        first.DutyCode = draft.chosenDutyCode;
    else if (!draft.editing)
        first.DutyCode.clear();
    first.WaiterAreaCode = codes.first().code;
    first.WaiterAreaName = codes.first().name;
    first.PlanTitle = first.DutyName;
    first.PlanMemo = bookingPlanMemo(planCaption, codes.first().name, first.ClientName, first.Phone, first.Memo);
    if (!draft.editing)
        first.OpLsh = 0;

    // A nullopt for the first row returns nullopt before any further row is written.
    const std::optional<qint64> firstKey = saveReservation(db, first, leadMinutes);
    if (!firstKey)
        return std::nullopt;
    QList<qint64> keys{*firstKey};
    // Each further row copies the first one after its adjustments, with OpLsh 0 so that it is
    // saved as a new row under the current operator. A failed save of a further row records key 0
    // instead of aborting.
    for (int i = 1; i < codes.size(); ++i) {
        Reservation r = first;
        r.OpLsh = 0;
        r.Operator = operatorName;
        r.WaiterAreaCode = codes.at(i).code;
        r.WaiterAreaName = codes.at(i).name;
        r.PlanMemo = bookingPlanMemo(planCaption, codes.at(i).name, r.ClientName, r.Phone, r.Memo);
        keys << saveReservation(db, r, leadMinutes).value_or(0);
    }
    return keys;
}

BookingSaveResult saveTechnicianBooking(Db &db, const QDateTime &now, BookingDraft draft, const QString &operatorName,
                                        int leadMinutes)
{
    BookingSaveResult out;
    // The check runs before the transaction, so a refused entry returns with the default status
    // Refused and nothing written.
    out.check = checkBookingEntry(db, draft.entry, draft.editing);
    if (out.check.status != BookingCheck::Ok)
        return out;
    const QList<BookedTechnician> &techs = out.check.technicians;
    QList<BookedCode> codes;
    for (const BookedTechnician &t : techs)
        codes.append({t.code, t.name});

    // The rows and notices of one entry are written together or not at all.
    Db::Transaction tx(db);
    const std::optional<QList<qint64>> keys =
        writeBookingRows(db, draft, BookingKind::Technician, QStringLiteral("技师:"), codes, operatorName, leadMinutes);
    if (!keys) {
        out.status = BookingSaveStatus::NoLongerOpen;
        // Read inside the same transaction, so the dialog can show what became of the edited
        // booking.
        out.statusNow = bookingStatusNow(db, draft.row.OpLsh);
        return out;
    }
    out.keys = *keys;
    // The notice time comes from the same StartDateTime that gave the first row its OrderTime.
    const QString orderTime = bookingDateTime(draft.row.StartDateTime).time().toString(QStringLiteral("HH:mm"));
    for (const BookedTechnician &t : techs)
        insertNotice(db, now, t, orderTime);
    tx.commit();
    out.status = BookingSaveStatus::Saved;
    return out;
}

QString bookingStatusNow(Db &db, qint64 opLsh)
{
    return db.scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE OpLsh = ?"), {opLsh}).toString().trimmed();
}

QList<Reservation> openBookingsOf(Db &db, const QStringList &codes, const QString &orderTypeId)
{
    QList<Reservation> out;
    QStringList marks;
    // The three fixed parameters come first; then one "?" and one parameter per code, so the IN
    // list lines up with params. With no codes the filter is left out and every Booked or Locked
    // booking of the kind is returned.
    QVariantList params{orderTypeId, ClientOrderStatus::Booked, ClientOrderStatus::Locked};
    for (const QString &c : codes) {
        marks << QStringLiteral("?");
        params << c;
    }
    const QString ofCodes =
        codes.isEmpty() ? QString() : QStringLiteral("AND WaiterAreaCode IN (%1) ").arg(marks.join(QStringLiteral(", ")));
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT %1 FROM Cs_ClientOrderLog WHERE OrderTypeID = ? AND Status IN (?, ?) "
                                "%2ORDER BY WaiterAreaCode, OrderDate, OrderTime, OpLsh")
                     .arg(reservationColumns(), ofCodes),
                 params))
        out << reservationFromRecord(r);
    return out;
}

QList<InformNotice> unspokenNotices(Db &db)
{
    QList<InformNotice> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT CreateDate, CreateTime, InformInfo, VoiceInfo, PrintInfo, "
                                                      "LedFormInfo, isReaded, isAudit, isPrinted, isVoiceed, GOpenDateTime, "
                                                      "WaiterRoomID, WaiterCode FROM Sys_InformInfo WHERE isVoiceed = 'n' "
                                                      "ORDER BY RowID"))) {
        // Each column is read as text, in the field order of InformNotice.
        auto t = [&](int i) { return r.value(i).toString(); };
        out.append({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12)});
    }
    return out;
}

} // namespace lumba::dispatch
