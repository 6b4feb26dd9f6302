// The monthly payroll of 20 and 200 employees with 12 wage items in use
// and 20,000 settled order lines of the month carrying sales commissions:
// a generation (the month deleted, every employee's commission, the rows
// written, the totals) and a recalculation, against the same work by hand
// in one transaction on a bare connection. Goals: at most 1.5 times the
// bare work, and the same statement count for 20 and for 200 employees.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "hr/Payroll.h"
#include "hr/WageItems.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::hr;

namespace {

// Order lines written per run, each carrying a commission for one employee.
constexpr int kLines = 20000;

struct Store
{
    QStringList itemCodes;  // the 12 items in use, additions first
    QStringList deductions; // of them, those that are deductions
};

// Saves six new items, the first four with one OpFlag and the last two with the other, then takes
// itemCodes from inUse(), so the list holds every item in use, not only the six new ones.
Store fill(Db &db, const Clock &clock, int employees)
{
    Store s;
    WageItems items(db, clock);
    for (int i = 0; i < 6; ++i) {
        WageItem w = items.newItem();
        w.FieldName = QStringLiteral("项目%1").arg(i);
        w.OpFlag = i < 4 ? QStringLiteral("加项") : QStringLiteral("减项");
        w.ShowOrder = 10 + i;
        items.save(w);
        // Only items 4 and 5 are recorded as deductions.
        if (i >= 4)
            s.deductions << w.FieldCode;
    }
    for (const WageItem &w : items.inUse())
        s.itemCodes << w.FieldCode;
    // The employees and order lines are inserted in one transaction.
    Db::Transaction tx(db);
    QStringList amounts;
    for (const QString &code : s.itemCodes)
        amounts << code;
    // One amount column and one placeholder per item code: with 12 codes the insert names 12 item
    // columns and binds 12 more values after the first three.
    const QString insert = QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeSN, EmployeName, DepartmentSN, DepartmentName, "
                                          "BankAccount, isWaiter, %1) VALUES (?, ?, '001001', '收银组', ?, 'n', %2)")
                               .arg(amounts.join(QStringLiteral(", ")),
                                    QStringList(amounts.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (int e = 0; e < employees; ++e) {
        // EmployeSN is E plus four digits, e = 7 giving E0007, the same form used for SalerCode on
        // the order lines.
        QVariantList values{QStringLiteral("E%1").arg(e, 4, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(e),
                            QStringLiteral("6222%1").arg(e)};
        for (int i = 0; i < amounts.size(); ++i)
            values << QStringLiteral("%1.%2").arg(100 + e + i).arg(i % 10 * 5);
        db.exec(insert, values);
    }
    // Line l has Number 1 + l % 3 and SaleTcMoney l % 7 with two-digit l % 100 (l = 123 gives 2
    // and "4.23"); SalerCode cycles through every employee, and CheckoutDate runs over March 1 to
    // 31, all inside the month.
    for (int l = 0; l < kLines; ++l)
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, Number, isSaleTc, SaleTcMoney, SalerCode, "
                               "CheckoutDate, isCheckOut, isCancel) VALUES (?, 'K1', ?, 'y', ?, ?, ?, 'y', 'n')"),
                {QStringLiteral("B%1").arg(l), 1 + l % 3, QStringLiteral("%1.%2").arg(l % 7).arg(l % 100, 2, 10, QLatin1Char('0')),
                 QStringLiteral("E%1").arg(l % employees, 4, 10, QLatin1Char('0')),
                 QStringLiteral("2024-03-%1").arg(1 + l % 31, 2, 10, QLatin1Char('0'))});
    tx.commit();
    return s;
}

// Builds a cents sum: codes A and B give (ROUND(COALESCE(A, 0) * 100) + ROUND(COALESCE(B, 0) *
// 100)); NULL amounts count as 0, and an empty list gives 0 so the SQL stays valid.
QString cents(const QStringList &codes)
{
    QStringList terms;
    for (const QString &c : codes)
        terms << QStringLiteral("ROUND(COALESCE(%1, 0) * 100)").arg(c);
    return terms.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// The totals by hand: one update of the month.
void bareTotals(QSqlDatabase h, const Store &s)
{
    // Splits the item codes by whether they are listed as deductions.
    QStringList plus, minus;
    for (const QString &c : s.itemCodes)
        (s.deductions.contains(c) ? minus : plus) << c;
    // Each item is rounded to cents before summing and the sums are divided back by 100.0;
    // FieldExp03 is additions minus deductions.
    bare(h, QStringLiteral("UPDATE GZ_PutoutByMonth SET FieldExp01 = %1 / 100.0, FieldExp02 = %2 / 100.0, "
                           "FieldExp03 = (%1 - %2) / 100.0, isBackup = 'n', isTransfer = 'n' "
                           "WHERE ByYear = '2024' AND ByMonth = '03' AND isWaiter = 'n'")
                .arg(cents(plus), cents(minus)));
}

// The generation by hand: the deletion, the base rows, the commissions
// grouped, the rows in one statement, the totals.
void bareGenerate(QSqlDatabase h, const Store &s)
{
    h.transaction();
    // The month is deleted first, so every round writes its rows into an empty month.
    bare(h, QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE ByYear = '2024' AND ByMonth = '03'"));
    QStringList items = s.itemCodes;
    // Field0804210001 is left out of the base columns and written last from the commission map.
    items.removeAll(QStringLiteral("Field0804210001"));
    QSqlQuery base = bare(h, QStringLiteral("SELECT EmployeSN, EmployeName, DepartmentName, EmployeTypeName, DepartmentSN, "
                                            "EmployeTypeID, BankAccount, %1 FROM GZ_BaseStandard WHERE isWaiter = 'n' "
                                            "ORDER BY EmployeSN")
                                 .arg(items.join(QStringLiteral(", "))));
    QList<QStringList> baseRows;
    while (base.next()) {
        QStringList r;
        // Seven fixed columns, then one per remaining item, all kept as strings.
        for (int i = 0; i < 7 + items.size(); ++i)
            r << base.value(i).toString();
        baseRows << r;
    }
    QHash<QString, QString> commission;
    // Sums ROUND(SaleTcMoney × Number × 10000) per seller over March's settled, uncancelled
    // commission lines; each sum is turned back through Money and formatted with toString(2).
    QSqlQuery c = bare(h, QStringLiteral("SELECT SalerCode, SUM(ROUND(SaleTcMoney * Number * 10000)) FROM CY_BuyDish "
                                         "WHERE isCheckOut = 'y' AND isCancel = 'n' AND isSaleTc = 'y' "
                                         "AND CheckoutDate >= '2024-03-01' AND CheckoutDate <= '2024-03-31' GROUP BY SalerCode"));
    while (c.next())
        commission.insert(c.value(0).toString(), Money::fromRaw(Money::fromVariant(c.value(1)).raw() / Money::Scale).toString(2));
    // Values per row: 7 base, 5 for key, year, month, date and operator, 3 flags, the items and
    // the commission; with n items that is 16 + n.
    const int columns = 7 + 5 + 3 + int(items.size()) + 1;
    QVariantList values;
    int rows = 0;
    for (const QStringList &b : baseRows) {
        for (int i = 0; i < 7; ++i)
            values << b.at(i);
        values << NewGuidKey() << QStringLiteral("2024") << QStringLiteral("03") << QStringLiteral("2024-03-31")
               << QStringLiteral("管理员") << QStringLiteral("n") << QStringLiteral("n") << QStringLiteral("n");
        for (int i = 0; i < items.size(); ++i)
            values << (b.at(7 + i).isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(b.at(7 + i)));
        // Employees with no commission lines get "0".
        values << commission.value(b.at(0), QStringLiteral("0"));
        ++rows;
    }
    // One row's placeholders, repeated once per row so all rows go in a single multi-row INSERT.
    const QString marks = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    bare(h, QStringLiteral("INSERT INTO GZ_PutoutByMonth (EmployeSN, EmployeName, DepartmentName, EmployeTypeName, DepartmentSN, "
                           "EmployeTypeID, BankAccount, PutoutID, ByYear, ByMonth, CreateDate, Operator, isWaiter, isBackup, "
                           "isTransfer, %1, Field0804210001) VALUES %2")
                .arg(items.join(QStringLiteral(", ")), QStringList(rows, marks).join(QStringLiteral(", "))),
         values);
    // The totals run inside the same transaction as the rows they total.
    bareTotals(h, s);
    h.commit();
}

void run(DbDriver driver)
{
    // Per employee count, the statements of a generation and of a recalculation.
    QList<QPair<qint64, qint64>> counts;
    for (const int employees : {20, 200}) {
        auto t = freshDb(driver);
        test::Workstation ws(*t);
        // The clock is set to the last evening of the generated month.
        ws.clock.set(QDateTime(QDate(2024, 3, 31), QTime(20, 0)));
        Db &db = ws.db();
        const Store s = fill(db, ws.clock, employees);
        BareConnection bareDb(db.params());
        QSqlDatabase h = bareDb.db();
        Payroll payroll(db, ws.clock);
        Payroll::GenerateInput in;
        in.year = QStringLiteral("2024");
        in.month = QStringLiteral("03");
        in.operatorName = QStringLiteral("管理员");
        // Every round generates the same month again, so replace is set.
        in.replace = true;
        qint64 statements[2] = {0, 0};
        const Pair generation = measurePair(
            8,
            [&] {
                db.resetCounts();
                // A row count other than the number of employees stops the run with qFatal before
                // its timing is reported.
                if (payroll.generate(in).rows != employees)
                    qFatal("bench: the payroll wrote the wrong number of rows");
                statements[0] = db.statementCount();
            },
            [&] { bareGenerate(h, s); });
        report(QStringLiteral("generate, %1 employees").arg(employees), driver, generation, 1.5,
               QStringLiteral("%1 statements").arg(statements[0]));
        const Pair recalculation = measurePair(
            20,
            [&] {
                db.resetCounts();
                payroll.recalculate(in.year, in.month);
                statements[1] = db.statementCount();
            },
            [&] {
                // The bare recalculation is the totals update alone in its own transaction.
                h.transaction();
                bareTotals(h, s);
                h.commit();
            });
        report(QStringLiteral("recalculate, %1 employees").arg(employees), driver, recalculation, 1.5,
               QStringLiteral("%1 statements").arg(statements[1]));
        counts << qMakePair(statements[0], statements[1]);
    }
    // Compares the whole pairs, so both the generation and the recalculation counts must match
    // between 20 and 200 employees.
    noteGoal(QStringLiteral("%1: statements of a generation %2 and %3, of a recalculation %4 and %5 (20 and 200 employees)")
                 .arg(driverName(driver))
                 .arg(counts.at(0).first)
                 .arg(counts.at(1).first)
                 .arg(counts.at(0).second)
                 .arg(counts.at(1).second),
             counts.at(0) == counts.at(1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const DbDriver driver : benchDrivers())
        run(driver);
    return exitCode();
}
