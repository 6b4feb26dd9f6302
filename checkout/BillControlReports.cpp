/*
 * Gathers what a manager checks of one business day: free and cancelled order lines, cancelled
 * hands, bills settled again, and the watched entries of the operation log. Every reader runs one
 * parameterised query and turns its rows into the program's record types. readKeyOperations
 * accepts only a caption that keyOperationChoices returns, so the watched list below decides both
 * the dialog's choices and the allowed filters.
 */
#include "checkout/BillControlReports.h"

#include "checkout/SettledBillLists.h"
#include "core/Db.h"
#include "core/OperateLogTypes.h"

#include <QDate>
#include <QSqlRecord>

namespace lumba::checkout {

namespace {

// The condition is pasted into the SQL text, while the day is bound. Only the fixed conditions of
// this file are passed in. Lines that are parts of a set are always left out.
QList<orders::OrderLine> linesOfDay(Db &db, const QString &condition, const QString &day)
{
    return orders::orderLinesFromRecords(
        db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE ") + condition
                    + QStringLiteral(" AND isItemOfSet = 'n' AND CheckoutDate = ? "
                                     "ORDER BY BuyDishDate, BuyDishTime, KTSN, ShowOrder, BuyItemLsh"),
                {day}));
}

} // namespace

QList<orders::OrderLine> readGivenLines(Db &db, const QString &day)
{
    // The isCancel test keeps a line that was given and later cancelled out of this list.
    return linesOfDay(db, QStringLiteral("isGive = 'y' AND isCancel = 'n'"), day);
}

QList<orders::OrderLine> readCancelledLines(Db &db, const QString &day)
{
    return linesOfDay(db, QStringLiteral("isCancel = 'y'"), day);
}

QList<frontdesk::Hand> readCancelledHands(Db &db, const QString &day)
{
    QList<frontdesk::Hand> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE isCancel = 'y' AND OpenDate = ? "
                                                      "ORDER BY OpenTime, YKSN"),
                                       {day}))
        out << frontdesk::handFromRecord(r);
    return out;
}

QString cancelledHandLinesCaption(const frontdesk::Hand *hand)
{
    // With no hand, the caption is the label alone with an empty name.
    return QStringLiteral("房床号:") + (hand ? hand->RoomDetailName : QString());
}

QList<CheckoutHeader> readReSettledBills(Db &db, const QString &day)
{
    SettledBillQuery q = settledBillsOfDate(day);
    // Appended to the shared settled-bill filter; it keeps bills whose settlement count is two or
    // more.
    q.where += QStringLiteral(" AND CheckOutTimes > 1");
    return readSettledBills(db, q);
}

Money BillRealMoney(const CheckoutHeader &h)
{
    // For example, RealMoney 80 and DepositaMoney 20 give 100.
    return h.RealMoney + h.DepositaMoney;
}

QStringList keyOperationChoices()
{
    // The operations a manager watches; the supervisor and rights entries
    // of the log are listed under "全部" only.
    static const QStringList watched{OperateLogType::ZD, OperateLogType::YY, OperateLogType::QP, OperateLogType::HF,
                                     OperateLogType::HP, OperateLogType::XF, OperateLogType::KH, OperateLogType::KP,
                                     OperateLogType::DEL, OperateLogType::BK, OperateLogType::HK};
    QStringList out;
    for (const QString &caption : OperateLogType::filterCaptions()) {
        const QStringList codes = OperateLogType::codesOf(caption);
        // A caption is kept only when every one of its codes is watched. A caption with no codes
        // leaves all true and is kept; readKeyOperations then applies no type filter for it.
        bool all = true;
        for (const QString &code : codes)
            all = all && watched.contains(code);
        if (all)
            out << caption;
    }
    return out;
}

QList<OperateLogRow> readKeyOperations(Db &db, const QString &start, const QString &end, const QString &choice)
{
    QList<OperateLogRow> out;
    const QDate last = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
    // An unparsable end or an unknown choice returns no rows and runs no query. The start is not
    // checked.
    if (!last.isValid() || !keyOperationChoices().contains(choice))
        return out;
    // "yyyy-MM-dd HH:mm" texts: a time on the last day sorts below the next
    // day's date, so the whole of the last day is in and the index serves.
    QString sql = QStringLiteral("SELECT LogID, OpTypeID, OpMemo, OpReason, CreateDate, Operator, CurPosName "
                                 "FROM Sys_OperateLog WHERE CreateDate >= ? AND CreateDate < ?");
    // The upper bound is the day after end, compared with less-than.
    QVariantList values{start, last.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
    const QStringList codes = OperateLogType::codesOf(choice);
    if (!codes.isEmpty()) {
        // One placeholder per code: three codes give IN (?,?,?). They are bound after the two date
        // values, in the same order.
        sql += QStringLiteral(" AND OpTypeID IN (") + QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(','))
               + QLatin1Char(')');
        for (const QString &code : codes)
            values << code;
    }
    sql += QStringLiteral(" ORDER BY CreateDate, LogID");
    for (const QSqlRecord &r : db.rows(sql, values)) {
        OperateLogRow row;
        // Columns are read by position, so these indexes must follow the SELECT list above.
        row.LogID = r.value(0).toLongLong();
        row.OpTypeID = r.value(1).toString();
        row.OpMemo = r.value(2).toString();
        row.OpReason = r.value(3).toString();
        row.CreateDate = r.value(4).toString();
        row.Operator = r.value(5).toString();
        row.CurPosName = r.value(6).toString();
        out << row;
    }
    return out;
}

} // namespace lumba::checkout
