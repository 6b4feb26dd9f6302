/*
 * Deletes dated business rows from the store database and wipes the stock tables outright.
 * Front-desk data is deleted day by day; wages and stock are deleted over one range. Each range
 * becomes two text bounds from bounds. Each operation runs its statements inside a Db::Transaction
 * and commits at the end. clearBusinessDays wraps each day in a further transaction, so the
 * optional log step shares the first day's outcome.
 */
#include "core/admin/DataCleanup.h"
#include "core/Db.h"

namespace lumba::DataCleanup {

namespace {

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Bounds of a date column from the first day to the last, both whole:
// ">= first day" and "< the day after the last", compared as text, so that
// "2024-03-05 23:40:00" still belongs to 2024-03-05.
QVariantList bounds(const QDate &start, const QDate &end)
{
    // An end before start gives an upper bound at or below the lower one, so no row matches.
    return {dayText(start), dayText(end.addDays(1))};
}

} // namespace

void QB_DeleteBuziData(Db &db, const QDate &day)
{
    const QVariantList b = bounds(day, day);
    Db::Transaction tx(db);
    // Detail rows go first because the subquery finds the day's bills in CY_CheckOut, which the
    // next statement deletes. The bounds are passed twice (b + b) for the four placeholders: two
    // for the bill's CheckoutDate and two for the detail's own CheckDate.
    db.exec(QStringLiteral("DELETE FROM CY_CheckOutDetail WHERE CKSN IN (SELECT CKSN FROM CY_CheckOut "
                           "WHERE CheckoutDate >= ? AND CheckoutDate < ?) OR (CheckDate >= ? AND CheckDate < ?)"),
            b + b);
    db.exec(QStringLiteral("DELETE FROM CY_CheckOut WHERE CheckoutDate >= ? AND CheckoutDate < ?"), b);
    // Lines and hands carry the business day in CheckoutDate (stamped again
    // at settlement); rows written without it count by the day they were
    // ordered or opened.
    db.exec(QStringLiteral("DELETE FROM CY_BuyDish WHERE COALESCE(NULLIF(CheckoutDate, ''), BusinessDate) >= ? "
                           "AND COALESCE(NULLIF(CheckoutDate, ''), BusinessDate) < ?"),
            b);
    db.exec(QStringLiteral("DELETE FROM CY_OpenDisk WHERE COALESCE(NULLIF(CheckoutDate, ''), OpenDate) >= ? "
                           "AND COALESCE(NULLIF(CheckoutDate, ''), OpenDate) < ?"),
            b);
    tx.commit();
}

BusinessResult clearBusinessDays(Db &db, const QDate &start, const QDate &end, const LogStep &log)
{
    BusinessResult result;
    // An invalid start stops the loop at once, and an end before start runs no day; either way the
    // result stays ok with daysDone 0.
    for (QDate day = start; day.isValid() && day <= end; day = day.addDays(1)) {
        try {
            Db::Transaction tx(db);
            if (day == start && log)
                log();
            QB_DeleteBuziData(db, day);
            tx.commit();
        } catch (const DbError &e) {
            result.ok = false;
            result.failedDay = day;
            result.error = e.message();
            return result;
        }
        // Counts only committed days: for a three-day range failing on the third day, daysDone is
        // 2 and failedDay is the third day.
        ++result.daysDone;
    }
    return result;
}

void clearWagesAndStock(Db &db, const QDate &start, const QDate &end, const LogStep &log)
{
    const QVariantList b = bounds(start, end);
    Db::Transaction tx(db);
    if (log)
        log();
    db.exec(QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE CreateDate >= ? AND CreateDate < ?"), b);
    db.exec(QStringLiteral("DELETE FROM HR_LeaveDetail WHERE CreateDate >= ? AND CreateDate < ?"), b);
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeLog WHERE CreateDate >= ? AND CreateDate < ?"), b);
    // These lines are deleted before CK_GoodsChange because their subquery reads that table's
    // bills by date.
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeDetail WHERE BillID IN (SELECT BillID FROM CK_GoodsChange "
                           "WHERE CreateDate >= ? AND CreateDate < ?)"),
            b);
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChange WHERE CreateDate >= ? AND CreateDate < ?"), b);
    db.exec(QStringLiteral("DELETE FROM HR_AwardPunish WHERE JcDate >= ? AND JcDate < ?"), b);
    db.exec(QStringLiteral("DELETE FROM KQ_HistoryLog WHERE SKDateTime >= ? AND SKDateTime < ?"), b);
    tx.commit();
}

void wipeStockTestData(Db &db, const LogStep &log)
{
    Db::Transaction tx(db);
    if (log)
        log();
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChange"));
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeDetail"));
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeLog"));
    db.exec(QStringLiteral("UPDATE CK_GoodsStockByWarehouse SET RealNumber = 0"));
    db.exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 0, NowAvgPrice = 0, NowSalePrice = 0, NowBuyPrice = 0, "
                           "SaleSumMoney = 0, SumMoney = 0"));
    tx.commit();
}

} // namespace lumba::DataCleanup
