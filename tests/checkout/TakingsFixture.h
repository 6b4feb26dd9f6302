#pragma once

// Settled bills for the takings reports: just the columns the reports read,
// written the way a settlement stamps them (business date and shift on the
// bill, its payment rows, hands and lines).
#include "checkout/TakingsReports.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "tests/fixtures/SampleStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumba::test {

class SettledTakings
{
public:
    explicit SettledTakings(Db &db) : m_db(db) {}

    // A settled bill; amounts names CY_CheckOut money columns (fixed names
    // of the tests, never input) with their values in yuan.
    QString bill(const QString &date, const QString &shift, const QHash<QString, double> &amounts = {},
                 const QString &isCheckOut = QStringLiteral("y"))
    {
        const QString cksn = QStringLiteral("SN%1").arg(++m_serial, 6, 10, QLatin1Char('0'));
        QStringList cols{QStringLiteral("CKSN"), QStringLiteral("KTSN"), QStringLiteral("CheckoutDate"),
                         QStringLiteral("RiceMarketName"), QStringLiteral("isCheckOut")};
        QVariantList values{cksn, QStringLiteral("KP") + cksn, date, shift, isCheckOut};
        for (auto it = amounts.cbegin(); it != amounts.cend(); ++it) {
            cols << it.key();
            values << QString::number(it.value(), 'f', 4);
        }
        m_db.exec(QStringLiteral("INSERT INTO CY_CheckOut (%1) VALUES (%2)")
                      .arg(cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
        return cksn;
    }

    void payment(const QString &cksn, const QString &date, const QString &shift, const QString &type, double amount)
    {
        m_db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeID, CheckTypeName, RealMoney, CheckDate, "
                                 "RiceMarketName) VALUES ('01', ?, ?, ?, ?, ?, ?)"),
                  {cksn, type, type, QString::number(amount, 'f', 4), date, shift});
    }

    void hand(const QString &date, const QString &shift, int persons, const QString &isCancel = QStringLiteral("n"))
    {
        const QString key = QStringLiteral("KP9%1").arg(++m_serial, 6, 10, QLatin1Char('0'));
        m_db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HotelID, Status, isCancel, isCheckout, PersonNum, "
                                 "CheckoutDate, RiceMarketName) VALUES (?, ?, '01', '4', ?, 'y', ?, ?, ?)"),
                  {key, key, isCancel, persons, date, shift});
    }

    struct Line
    {
        QString typeSN;
        double number = 1;
        double price = 0;
        double give = 0;
        double agioRate = 1;
        QString subject;
        QString isItemOfSet = QStringLiteral("n");
        QString isCancel = QStringLiteral("n");
    };
    void line(const QString &date, const QString &shift, const Line &l)
    {
        m_db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, DishName, DishTypeSN, DishTypeFlag, "
                                 "ReportTypeID, Number, GiveNumber, Price, AgioRate, isCancel, isCheckOut, isItemOfSet, "
                                 "CheckoutDate, RiceMarketName) VALUES (?, 'KP1', 'KP1', 'D', 'D', ?, 'NOR', ?, ?, ?, ?, ?, ?, "
                                 "'y', ?, ?, ?)"),
                  {NewGuidKey(), l.typeSN, l.subject, l.number, l.give, QString::number(l.price, 'f', 4), l.agioRate,
                   l.isCancel, l.isItemOfSet, date, shift});
    }

    // Every flag the takings read written in capitals, as older rows may have them.
    void flagsInCapitals()
    {
        m_db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = UPPER(isCancel), isCheckOut = UPPER(isCheckOut), "
                                 "isItemOfSet = UPPER(isItemOfSet)"));
        m_db.exec(QStringLiteral("UPDATE CY_CheckOut SET isCheckOut = UPPER(isCheckOut)"));
        m_db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = UPPER(isCancel), isCheckout = UPPER(isCheckout)"));
    }

    // A fourth cashier shift "夜班" after the sample store's three.
    void addFourthShift() { addShift(QStringLiteral("夜班"), 4); }
    void addShift(const QString &name, int order)
    {
        m_db.exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, HotelID, ShowOrder) "
                                 "VALUES (?, ?, '00:00', '06:00', 'SN', '01', ?)"),
                  {NewGuidKey(), name, order});
    }

    void setSpecialTypesAsDiscount(bool nw)
    {
        m_db.exec(QStringLiteral("UPDATE SN_config SET isQdPDJlcInCw = ?"),
                  {nw ? QStringLiteral("NW") : QStringLiteral("YW")});
    }

private:
    Db &m_db;
    int m_serial = 0;
};

// The sample store on its own connection, with the settled takings to fill
// (signed bills and the like count as takings: "YW").
struct TakingsTestStore
{
    TakingsTestStore() : db(connectSampleStore(testDb)), data(*db) { data.setSpecialTypesAsDiscount(false); }

    TestDb testDb;
    std::unique_ptr<Db> db;
    SettledTakings data;
};

// The rows by shift as text: "caption|cell|cell|..." over the shift
// columns, "~" for a null cell, then the row total when asked; a
// separator is "-" unless the total is asked.
inline QStringList shiftRowsText(const checkout::ShiftTakings &t, bool withTotal = false)
{
    QStringList out;
    for (const checkout::ShiftTakingsRow &r : t.rows) {
        if (!withTotal && r.kind == checkout::TakingsRowKind::Separator) {
            out << QStringLiteral("-");
            continue;
        }
        QStringList parts{r.Field1};
        for (int i = 0; i < int(t.shifts.size()); ++i)
            parts << r.cells[i].value_or(QStringLiteral("~"));
        if (withTotal)
            parts << r.FiledHz;
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace lumba::test
