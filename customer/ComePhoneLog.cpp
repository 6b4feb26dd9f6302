/*
 * Searches the store's incoming-call log by a day range and an optional text, and writes the
 * remark of one call. The day bounds are built as "yyyy-MM-dd HH:mm" texts and compared with
 * CreateDate as text.
 */
#include "customer/ComePhoneLog.h"

#include "core/Db.h"
#include "members/CardQuery.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::customer {

QList<IncomingCall> searchCalls(Db &store, const CallSearch &s)
{
    // The times are "HH:mm" texts: " 60:00" stands above every time of the
    // last day.
    QString sql = QStringLiteral("SELECT OpLsh, Phone, ClientTypeID, ClientID, ClientName, Operator, CreateDate, Memo "
                                 "FROM Cs_ComePhoneLog WHERE CreateDate >= ? AND CreateDate <= ?");
    // The lower bound is the first day at 00:00, and the upper bound sorts above every real time
    // of the last day, so all of that day is kept.
    QVariantList values{s.from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00"),
                        s.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 60:00")};
    if (!s.text.isEmpty()) {
        // Both columns are matched against the same escaped pattern, which is therefore bound
        // twice.
        sql += QStringLiteral(" AND (Phone LIKE ? ESCAPE '!' OR ClientName LIKE ? ESCAPE '!')");
        const QString pattern = members::likeContainsPattern(s.text);
        values << pattern << pattern;
    }
    sql += QStringLiteral(" ORDER BY CreateDate, OpLsh");
    QList<IncomingCall> out;
    QSqlQuery q = store.exec(sql, values);
    while (q.next()) {
        IncomingCall c;
        c.OpLsh = q.value(0).toLongLong();
        c.Phone = q.value(1).toString();
        c.ClientTypeID = q.value(2).toString();
        c.ClientID = q.value(3).toString();
        c.ClientName = q.value(4).toString();
        c.Operator = q.value(5).toString();
        c.CreateDate = q.value(6).toString();
        c.Memo = q.value(7).toString();
        out << c;
    }
    return out;
}

bool writeCallMemo(Db &store, qint64 opLsh, const QString &memo)
{
    // The remark is written and isTransfer and isBackup are reset to 'n'; no affected row means
    // the call is gone, so the result is false.
    return store.execAffected(QStringLiteral("UPDATE Cs_ComePhoneLog SET Memo = ?, isTransfer = 'n', isBackup = 'n' WHERE OpLsh = ?"),
                              {memo, opLsh})
           > 0;
}

} // namespace lumba::customer
