#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::customer {

// The incoming-call log (Cs_ComePhoneLog, store): one row a call that
// reached the store, written by the telephone's caller recognition
// outside the programs. The call log reads the calls and lets the
// operator write each call's remark. Every function throws DbError.

// One call. ClientTypeID is the kind of a recognised caller (a card kind,
// "GuaZhang", "NorClient" or "CallCard"; anything else for a caller not
// known), ClientID its key in that register; CreateDate is
// "yyyy-MM-dd HH:mm".
struct IncomingCall
{
    qint64 OpLsh = 0;
    QString Phone;
    QString ClientTypeID;
    QString ClientID;
    QString ClientName;
    QString Operator;
    QString CreateDate;
    QString Memo;
};

// The search: the calls from the first day's start through the whole last
// day; with a text, those whose number or name holds it anywhere (taken
// literally, as typed).
struct CallSearch
{
    QDate from;
    QDate to;
    QString text;
};

// The calls the search finds, by time of the call and then as they came.
QList<IncomingCall> searchCalls(Db &store, const CallSearch &search);
// Writes a call's remark and nothing else of it; false when the call is
// gone.
bool writeCallMemo(Db &store, qint64 opLsh, const QString &memo);

} // namespace lumba::customer
