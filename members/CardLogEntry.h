#pragma once

#include "members/MemberCards.h"

#include <QDateTime>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::members {

// A card-value log row as a money operation at the counter writes it: the
// row itself and the finance columns it carries beside it (store account,
// payment type, subject, summary, invoice flag).
struct CardLogEntry
{
    CardValueLogRow row;
    QString AccountID;
    QString AccountName;
    QString CheckTypeID;
    QString CheckTypeName;
    QString KeMuID;
    QString KeMuName;
    QString ZhaiYaoID;
    QString ZhaiYaoName;
    bool invoice = false;
    // A collection from an on-account client dates its row as settled
    // and books it at the rate 1; other operations leave them so.
    QString GzCheckDate{};
    Money ToRmbRate{};
};

// Stamps a log row with the moment its card was changed, so that the log
// keeps the order in which the changes were made and each row's old value
// follows the row before it: the key and the time of that moment, and its
// date too unless the operator typed another date than `openedDate`, the
// one the window showed when it opened.
void stampAtChange(CardValueLogRow &row, const QString &hotelId, const QDateTime &moment, const QString &openedDate);

// Inserts the entry into the log table (named as the caller's connection
// reaches it), audited, chosen and not yet transferred. The key drawn when
// the window opened is kept unless another row has it (two rows of one
// millisecond, or the two rows of one transfer): then the key of the next
// free millisecond from `moment` is taken and written back into the entry.
// Throws DbError.
void insertCardLogEntry(Db &headOffice, const QString &logTable, CardLogEntry &entry, const QString &hotelId,
                        const QDateTime &moment);

} // namespace lumba::members
