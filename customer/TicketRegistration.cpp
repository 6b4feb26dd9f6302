/*
 * Registers one ticket number or a range of numbers for a ticket type, refusing at the first bad
 * input with a message and the field to focus. Checks run in this order: start number, type, date
 * lengths, date format, then, for a range, equal widths and digits only. The inserts run in one
 * transaction, after the type is locked and found still to be a ticket kind. Numbers that already
 * exist are not overwritten but reported as refused.
 */
#include "customer/TicketRegistration.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/TicketCodes.h"
#include "customer/TicketTypes.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <limits>

namespace lumba::customer {

namespace {

using Field = RegistrationResult::Field;

RegistrationResult refuse(const QString &text, Field field)
{
    RegistrationResult r;
    r.message = text;
    r.field = field;
    return r;
}

// A whole number of at most 31 bits, written in digits only.
bool wholeNumber(const QString &text, qint64 *value)
{
    // Only ten characters at most, all ASCII digits, so signs, blanks and fullwidth digits fail;
    // "2147483648" has ten digits but exceeds the 31-bit limit. The value is written before that
    // last test.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *value = text.toLongLong();
    return *value <= std::numeric_limits<qint32>::max();
}

// The columns of a new ticket after its number and type.
const QString kNewTicketColumns = QStringLiteral(
    "TaoPiaoID, CheckTypeID, CreateDateTime, StartDateTime, EndDateTime, Status, CKSN, CheckDateTime, CheckOperator, "
    "Operator, HotelID, isTransfer, Memo");
// The six placeholders take the number, type, creation day, start date, end date and operator. A
// new ticket starts for sale, with status '0' and empty settlement fields.
const QString kNewTicketValues = QStringLiteral(
    "?, ?, ?, ?, ?, '0', '', '', '', ?, (SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'), 'n', ''");

} // namespace

bool isDateText(const QString &text)
{
    // The length test rejects forms the parser would accept, such as a month or day without its
    // leading zero.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

TicketRegistration::TicketRegistration(Db &store, const OperatorSession &op, const Clock &clock)
    : m_db(store), m_op(op), m_clock(clock)
{
}

RegistrationResult TicketRegistration::registerTickets(const RegistrationRequest &q)
{
    const QString start = q.startNumber.trimmed();
    const QString end = q.endNumber.trimmed();
    if (start.isEmpty())
        return refuse(QStringLiteral("请输入套票编号!"), Field::StartNumber);
    if (q.typeText.trimmed().isEmpty() || q.typeId.trimmed().isEmpty())
        return refuse(QStringLiteral("请选择套票类型!"), Field::Type);
    if (q.startDate.trimmed().size() != 10)
        return refuse(QStringLiteral("请输入开始日期!"), Field::StartDate);
    if (q.endDate.trimmed().size() != 10)
        return refuse(QStringLiteral("请输入结束日期!"), Field::EndDate);
    if (!isDateText(q.startDate.trimmed()))
        return refuse(QStringLiteral("开始日期输入不正确!"), Field::StartDate);
    if (!isDateText(q.endDate.trimmed()))
        return refuse(QStringLiteral("结束日期输入不正确!"), Field::EndDate);

    // The dates as they were checked are the dates stored.
    const QString startDate = q.startDate.trimmed();
    const QString endDate = q.endDate.trimmed();
    // A single number need not be digits; only the bounds of a range are parsed.
    const bool single = end.isEmpty() || end == start;
    qint64 first = 0;
    qint64 last = 0;
    if (!single) {
        if (start.size() != end.size())
            return refuse(QStringLiteral("套票的开始编号的位数与结束编号不相等!"), Field::EndNumber);
        if (!wholeNumber(start, &first))
            return refuse(QStringLiteral("套票编号必须是数字!"), Field::StartNumber);
        if (!wholeNumber(end, &last))
            return refuse(QStringLiteral("套票编号必须是数字!"), Field::EndNumber);
    }

    // The creation day comes from the injected clock.
    const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    RegistrationResult r;
    r.status = RegistrationResult::Status::Registered;
    Db::Transaction tx(m_db);
    // Called inside the transaction, before the existence check.
    lockTicketType(m_db, q.typeId);
    // The type may have gone meanwhile (deleted on another workstation).
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ? AND IsSystem IN (?, ?, ?)"),
                    {q.typeId, TicketCouponKind::P1, TicketCouponKind::P2, TicketCouponKind::P3}, 0)
            .toInt()
        == 0)
        return refuse(QStringLiteral("请选择套票类型!"), Field::Type);

    if (single) {
        // A number that exists already is dropped at once and reported.
        const int added = m_db.execAffected(QStringLiteral("INSERT INTO TP_TaoPiao (%1) VALUES (%2) "
                                                           "ON CONFLICT (TaoPiaoID) DO NOTHING")
                                                .arg(kNewTicketColumns, kNewTicketValues),
                                            {start, q.typeId, today, startDate, endDate, m_op.employeName()});
        (added > 0 ? r.registered : r.refused) << start;
        tx.commit();
        if (!r.refused.isEmpty())
            r.message = start + QStringLiteral(" 保存失败!");
        return r;
    }

    // Every number of the range in one statement: the numbers counted up in
    // the database and padded with zeros to the start's width (a number of
    // the range never has more digits than the end). Numbers another row has
    // already are left out and come back missing from what was inserted.
    if (first <= last) {
        // Bound in order: first, last, a string of zeros as wide as the start, then the six column
        // values. The padding puts the zeros in front and keeps the last width characters: width 5
        // and v = 42 give "0000042", read from position 3 as "00042". SQLite's parser needs a
        // WHERE clause before ON CONFLICT in an INSERT fed by a SELECT.
        QSqlQuery q2 = m_db.exec(
            QStringLiteral("WITH RECURSIVE n(v) AS (SELECT CAST(? AS BIGINT) UNION ALL SELECT v + 1 FROM n WHERE v < CAST(? AS BIGINT)) "
                           "INSERT INTO TP_TaoPiao (%1) "
                           "SELECT SUBSTR(CAST(? AS TEXT) || CAST(v AS TEXT), LENGTH(CAST(v AS TEXT)) + 1), "
                           "CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), '0', '', '', '', CAST(? AS TEXT), "
                           "(SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'), 'n', '' FROM n WHERE 1 = 1 "
                           "ON CONFLICT (TaoPiaoID) DO NOTHING RETURNING TaoPiaoID")
                .arg(kNewTicketColumns),
            {first, last, QString(start.size(), QLatin1Char('0')), q.typeId, today, startDate, endDate,
             m_op.employeName()});
        // RETURNING lists only the rows actually inserted, so the range is rebuilt here, padded
        // the same way, to sort each number into registered or refused.
        QSet<QString> inserted;
        while (q2.next())
            inserted.insert(q2.value(0).toString());
        for (qint64 n = first; n <= last; ++n) {
            const QString number = QString::number(n).rightJustified(start.size(), QLatin1Char('0'));
            (inserted.contains(number) ? r.registered : r.refused) << number;
        }
    }
    // When the start is above the end, nothing is inserted, both lists stay empty and the message
    // reads as success.
    tx.commit();
    r.message = r.refused.isEmpty() ? QStringLiteral("保存成功!") : r.refused.join(QStringLiteral("、")) + QStringLiteral(" 保存失败!");
    return r;
}

} // namespace lumba::customer
