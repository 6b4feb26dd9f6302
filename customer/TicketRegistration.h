#pragma once

#include <QString>
#include <QStringList>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

// What the registration dialog hands over: the numbers, the chosen type
// (its shown text and its id) and the validity dates as typed.
struct RegistrationRequest
{
    QString startNumber;
    QString endNumber;
    QString typeText;
    QString typeId;
    QString startDate;
    QString endDate;
};

struct RegistrationResult
{
    enum class Status { Refused, Registered };
    Status status = Status::Refused;
    // The refusal, or what the operator is told after the save: "保存成功!",
    // the refused numbers and " 保存失败!", or nothing after a single number.
    QString message;
    // Which input the refusal is about, for the focus.
    enum class Field { None, StartNumber, EndNumber, Type, StartDate, EndDate };
    Field field = Field::None;
    QStringList registered;
    QStringList refused;
};

// Registers numbered tickets of one type, for sale ("0"): a single number
// as typed, or every number of a range, padded to the start number's
// width. Numbers that exist already are refused and reported, the others
// registered; all of it in one transaction and with a fixed number of
// statements whatever the size of the range. Database failures throw
// DbError (nothing is registered then).
class TicketRegistration
{
public:
    TicketRegistration(Db &store, const OperatorSession &op, const Clock &clock);
    RegistrationResult registerTickets(const RegistrationRequest &request);

private:
    Db &m_db;
    const OperatorSession &m_op;
    const Clock &m_clock;
};

// "yyyy-MM-dd" exactly: the form every part of the system compares dates in.
bool isDateText(const QString &text);

} // namespace lumba::customer
