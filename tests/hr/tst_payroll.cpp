// The base wage standards and the monthly payroll on a real database:
// amounts exact to the cent, a month generated or regenerated in one
// transaction against any other writer of the month, corrections that
// never land on a regenerated month, and the statements a generation needs
// whatever the size of the staff.
#include "core/Clock.h"
#include "core/DataModules.h"
#include "hr/MonthWages.h"
#include "tests/hr/PayrollFixture.h"

#include <QThread>
#include <atomic>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// "0.3333*3@2024-03-10", optionally followed by "!cancel", "!open",
// "!notc" (no commission flag) or "!other" (sold by someone else).
void addSaleLine(PayrollStore &s, const QString &sale)
{
    // Splitting on '!' first separates the flag before '@' and '*' are parsed, so
    // "10*1@2024-03-05!cancel" gives the sale part "10*1@2024-03-05" and the flag "cancel".
    const QStringList flags = sale.split(QLatin1Char('!'));
    const QStringList at = flags.first().split(QLatin1Char('@'));
    // The two factors around '*' are multiplied into the commission, as the worked example shows:
    // 50.25*2 + 50*1 = 150.50.
    const QStringList amount = at.first().split(QLatin1Char('*'));
    // value(1) gives an empty string when there is no '!', so no comparison below matches and the
    // defaults apply: the cashier as seller, then "y", "n", "y".
    const QString flag = flags.value(1);
    // Each flag changes one argument only. "other" swaps the seller to the technician, "open"
    // turns the first y/n argument to "n", "cancel" turns the second to "y", and "notc" turns the
    // third to "n".
    s.addSale(flag == QLatin1String("other") ? s.store.hr.technician : s.store.hr.cashier, amount.at(0), amount.at(1),
              at.at(1), flag == QLatin1String("open") ? QStringLiteral("n") : QStringLiteral("y"),
              flag == QLatin1String("cancel") ? QStringLiteral("y") : QStringLiteral("n"),
              flag == QLatin1String("notc") ? QStringLiteral("n") : QStringLiteral("y"));
}

// A writer of a month in a thread of its own, on its own connection.
class MonthWriter : public QThread
{
public:
    using Work = std::function<void(Db &, const Clock &)>;
    // Takes connection parameters rather than a Db, so the connection is opened inside run() and
    // belongs to the writer's own thread.
    MonthWriter(const DbParams &params, QString name, Work work, int rounds)
        : m_params(params), m_name(std::move(name)), m_work(std::move(work)), m_rounds(rounds)
    {
    }
    // Stays empty after a clean run. It is set by a failed open or by a caught DbError, and the
    // test reads it only after wait() has returned.
    QString error;

protected:
    void run() override
    {
        try {
            // m_name is the connection name. The two writers get different names, so their
            // connections stay separate.
            Db db(m_name);
            // On a failed open, run returns with error filled by open, so the test's empty-error
            // check still fails.
            if (!db.open(m_params, &error))
                return;
            // Every round writes with the same time, 20:00 on the last day of March 2024, so the
            // rows of the two writers differ only by what each writer puts in them.
            FixedClock clock(QDateTime(QDate(2024, 3, 31), QTime(20, 0)));
            // Repeating the work m_rounds times widens the window in which the two writers
            // overlap.
            for (int round = 0; round < m_rounds; ++round)
                m_work(db, clock);
        } catch (const DbError &e) {
            // Appends the failing statement, so a lock or constraint failure in either thread
            // shows its SQL in the final comparison.
            error = e.message() + QStringLiteral(" [") + e.sql() + QLatin1Char(']');
        }
    }

private:
    DbParams m_params;
    QString m_name;
    // Called once per round with this thread's Db and clock.
    Work m_work;
    int m_rounds;
};

} // namespace

class TestPayroll : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, because every test here works on the real database.
    void init() { LUMBA_REQUIRE_DB(); }

    // The month's amounts as one table: the commission of the cashier's
    // sales, his gross, deductions and net.
    void amounts_data()
    {
        // Amounts are given as text and compared through PayrollStore::money, so "3000" and
        // "3000.00" name the same amount.
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QStringList>("sales");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("deductions");
        QTest::addColumn<QString>("net");
        // 50.25*2 + 50*1 = 150.50 commission; 3000 + 150.50 = 3150.50 gross; less the 200 cut
        // gives a net of 2950.50.
        QTest::newRow("worked example") << "2024-03" << "3000.00" << "200.00"
                                        << QStringList{"50.25*2@2024-03-05", "50*1@2024-03-20"} << "150.50" << "3150.50"
                                        << "200.00" << "2950.50";
        // With no sales the commission is 0, so gross is the basic 3000 and net is 3000 - 200 =
        // 2800.
        QTest::newRow("no sales") << "2024-03" << "3000" << "200" << QStringList{} << "0" << "3000" << "200" << "2800";
        // Each of the six lines fails one condition: cancelled, open, no commission flag, sold by
        // the technician, or dated outside March (1 April, 29 February). The commission therefore
        // stays 0, and the empty cut gives zero deductions.
        QTest::newRow("lines that do not count")
            << "2024-03" << "3000" << ""
            << QStringList{"10*1@2024-03-05!cancel", "10*1@2024-03-05!open", "10*1@2024-03-05!notc",
                           "10*1@2024-03-05!other", "10*1@2024-04-01", "10*1@2024-02-29"}
            << "0" << "3000" << "0" << "3000";
        // The month's last day is included: 2*1 on 31 March counts, so 100 + 2 = 102.
        QTest::newRow("31st of March") << "2024-03" << "100" << "" << QStringList{"2*1@2024-03-31"} << "2" << "102" << "0"
                                       << "102";
        // February 2025 has 28 days. The 28th counts and 1 March does not, so gross is 100 + 1.5 =
        // 101.50.
        QTest::newRow("28th of February") << "2025-02" << "100" << "" << QStringList{"1.5*1@2025-02-28", "7*1@2025-03-01"}
                                          << "1.50" << "101.50" << "0" << "101.50";
        // 0.9999 + 0.125 = 1.1249: rounded once 1.12, per line it would be 1.13.
        QTest::newRow("commission rounded once") << "2024-03" << "" << ""
                                                 << QStringList{"0.3333*3@2024-03-10", "0.125*1@2024-03-11"} << "1.12"
                                                 << "1.12" << "0" << "1.12";
        // 0.10 + 0.20 must come out as exactly 0.30, which a binary double sum does not give
        // (0.30000000000000004).
        QTest::newRow("tenths summed exactly") << "2024-03" << "0.10" << "" << QStringList{"0.2*1@2024-03-10"} << "0.20"
                                               << "0.30" << "0" << "0.30";
        // The basic and the sale are both 99999999.99, so gross is 199999999.98 and net, after the
        // 0.01 cut, is 199999999.97.
        QTest::newRow("largest amounts") << "2024-03" << "99999999.99" << "0.01"
                                         << QStringList{"99999999.99*1@2024-03-10"} << "99999999.99" << "199999999.98"
                                         << "0.01" << "199999999.97";
    }
    void amounts()
    {
        QFETCH(QString, month);
        QFETCH(QString, basic);
        QFETCH(QString, cut);
        QFETCH(QStringList, sales);
        // A fresh store for each data row, so no sales or base amounts carry over between rows.
        PayrollStore s;
        const QString sn = s.store.hr.cashier;
        // Empty basic or cut strings are typed as they are. The data rows with an empty cut expect
        // zero deductions.
        s.typeBase(sn, basic, cut);
        // Gives a second row with known amounts: 1000.05 - 0.05 nets exactly 1000, checked below
        // and in the footer sum.
        s.typeBase(s.store.hr.dismissed, QStringLiteral("1000.05"), QStringLiteral("0.05"));
        for (const QString &sale : sales)
            addSaleLine(s, sale);
        // "2024-03" gives year "2024" and month "03", the form generate takes.
        const QString year = month.left(4);
        const QString mm = month.mid(5);
        // replace is false. This month has no rows yet, so the outcome is Done rather than
        // AlreadyGenerated.
        const Payroll::Result r = s.generate(year, mm, false);
        QCOMPARE(r.outcome, Payroll::Outcome::Done);
        // 0101, 0103 and 0201; the technician 0102 is the technician sheet's.
        QCOMPARE(r.rows, 3);

        // The sheet is read back from the database, not taken from the generation result.
        const WageSheet sheet = s.payroll().open(year, mm);
        QCOMPARE(sheet.rows.size(), 3);
        QFETCH(QString, commission);
        QFETCH(QString, gross);
        QFETCH(QString, deductions);
        QFETCH(QString, net);
        QCOMPARE(PayrollStore::cell(sheet, sn, QStringLiteral("推销提成")), PayrollStore::money(commission));
        QCOMPARE(PayrollStore::cell(sheet, sn, QStringLiteral("应发工资")), PayrollStore::money(gross));
        QCOMPARE(PayrollStore::cell(sheet, sn, QStringLiteral("应扣工资")), PayrollStore::money(deductions));
        QCOMPARE(PayrollStore::cell(sheet, sn, QStringLiteral("实发工资")), PayrollStore::money(net));
        // Gross is the sum of the cells shown, net gross less deductions, on every row.
        for (const WageSheetRow &row : sheet.rows) {
            Money plus, minus;
            // Formula columns (gross, deductions, net) are skipped. Every other column adds to
            // plus or minus according to isAddition, and an empty cell counts as zero.
            for (const WageColumn &c : sheet.columns)
                if (!c.isFormula)
                    (c.isAddition ? plus : minus) += row.value(c.FieldCode).value_or(Money());
            // Checked on each of the three rows, including the ones with no sales or no base
            // amounts.
            QCOMPARE(PayrollStore::cell(sheet, row.EmployeSN, QStringLiteral("应发工资")), plus);
            QCOMPARE(PayrollStore::cell(sheet, row.EmployeSN, QStringLiteral("应扣工资")), minus);
            QCOMPARE(PayrollStore::cell(sheet, row.EmployeSN, QStringLiteral("实发工资")), plus - minus);
        }
        // 1000.05 - 0.05 = 1000.
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.dismissed, QStringLiteral("实发工资")), PayrollStore::money("1000"));
        // The footer sums are the sums of the rows.
        const QString netCode = *sheet.codeNamed(QStringLiteral("实发工资"));
        // The footer is the cashier's net plus the 1000 of the dismissed row, so the third row's
        // net must be zero. Worked example: 2950.50 + 1000 = 3950.50.
        QCOMPARE(sheet.sum(netCode), PayrollStore::money(net) + PayrollStore::money("1000"));
        // The generated row carries the operator, the month's last day, the
        // staff flag and the replication markers, the bank account and the
        // department.
        const auto row = s.db().row(QStringLiteral("SELECT Operator, CreateDate, isWaiter, isBackup, isTransfer, BankAccount, "
                                                   "DepartmentName FROM GZ_PutoutByMonth WHERE EmployeSN = ?"),
                                    {sn});
        // Columns follow the SELECT order: 0 Operator, 1 CreateDate, 2-4 the three flags, 5
        // BankAccount, 6 DepartmentName.
        QCOMPARE(row->value(0).toString(), QStringLiteral("管理员"));
        // CreateDate is the last day of the generated month, not the clock's date and time.
        QCOMPARE(row->value(1).toString(), QStringLiteral("2024-03-31"));
        // The staff flag and both replication markers are concatenated, and each must be "n".
        QCOMPARE(row->value(2).toString() + row->value(3).toString() + row->value(4).toString(), QStringLiteral("nnn"));
        QCOMPARE(row->value(5).toString(), QStringLiteral("62220101"));
        QCOMPARE(row->value(6).toString(), QStringLiteral("收银组"));
    }

    void regeneration()
    {
        PayrollStore s;
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"));
        s.typeBase(s.store.hr.technician, QStringLiteral("2500"));
        Db &db = s.db();
        // Ordered by PutoutID, so the snapshots below can be compared position by position.
        const QString ids = QStringLiteral("SELECT PutoutID FROM GZ_PutoutByMonth WHERE ByYear = '2024' AND ByMonth = '03' "
                                           "ORDER BY PutoutID");
        // The technician sheet made the month first: every employee.
        MonthWages::GenerateInput tech;
        tech.year = QStringLiteral("2024");
        tech.month = QStringLiteral("03");
        tech.operatorName = QStringLiteral("管理员");
        tech.hotelId = QStringLiteral("01");
        // MonthWages gets the test database and a second connection from the workstation's data
        // module. It writes a row for every employee: four rows, against the payroll's three.
        MonthWages(db, s.store.ws.ctx->PubDM.ZdAdoConn(), s.store.ws.clock).generate(tech);
        QCOMPARE(db.rows(ids).size(), 4);

        // Without the operator's yes, a month that has rows stays as it is.
        QVERIFY(s.payroll().monthGenerated(QStringLiteral("2024"), QStringLiteral("03")));
        const auto before = db.rows(ids);
        // Without replace the outcome is AlreadyGenerated. Comparing every PutoutID proves the
        // rows were neither deleted nor inserted again.
        QCOMPARE(s.generate(QStringLiteral("2024"), QStringLiteral("03"), false).outcome, Payroll::Outcome::AlreadyGenerated);
        QCOMPARE(db.rows(ids).size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(db.rows(ids).at(i).value(0), before.at(i).value(0));

        // With it, the month is the payroll's alone: the technician's row is gone.
        QCOMPARE(s.generate(QStringLiteral("2024"), QStringLiteral("03")).rows, 3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE EmployeSN = ?"),
                           {s.store.hr.technician})
                     .toInt(),
                 0);
        QCOMPARE(db.rows(ids).size(), 3);

        // A deleted base row is missing from the next generation.
        QVERIFY(s.base().remove(s.store.hr.dismissed));
        // The second remove returns false because the row is already gone.
        QVERIFY(!s.base().remove(s.store.hr.dismissed));
        // The dismissed employee has no base row now, so the month drops from 3 rows to 2.
        QCOMPARE(s.generate(QStringLiteral("2024"), QStringLiteral("03")).rows, 2);
        QCOMPARE(s.payroll().open(QStringLiteral("2024"), QStringLiteral("03")).rows.size(), 2);
    }

    void commissionItemOutOfUse()
    {
        PayrollStore s;
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"));
        // 10*1 would add 10 of commission if the item were in use.
        s.addSale(s.store.hr.cashier, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2024-03-05"));
        // The commission item is switched off by name, not by its field code.
        s.db().exec(QStringLiteral("UPDATE GZ_Item SET IsUse = 'n' WHERE FieldName = '推销提成'"));
        QCOMPARE(s.generate(QStringLiteral("2024"), QStringLiteral("03")).outcome, Payroll::Outcome::Done);
        // The commission column stays NULL rather than holding 0 or 10.
        QVERIFY(s.db().scalar(QStringLiteral("SELECT Field0804210001 FROM GZ_PutoutByMonth WHERE EmployeSN = ?"),
                              {s.store.hr.cashier})
                    .isNull());
        const WageSheet sheet = s.payroll().open(QStringLiteral("2024"), QStringLiteral("03"));
        // The item is absent from the sheet's columns, so gross is the basic 3000 without the
        // sale.
        QVERIFY(!sheet.codeNamed(QStringLiteral("推销提成")));
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.cashier, QStringLiteral("应发工资")), PayrollStore::money("3000"));
    }

    void missingFormulaRefused_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("gross") << "应发工资";
        QTest::newRow("deductions") << "应扣工资";
        QTest::newRow("net") << "实发工资";
    }
    void missingFormulaRefused()
    {
        QFETCH(QString, formula);
        PayrollStore s;
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"));
        // Three rows exist before the formula goes, so the refusals below have something that
        // could be lost.
        QCOMPARE(s.generate(QStringLiteral("2024"), QStringLiteral("03")).rows, 3);
        // The cashier's basic is set to 1, so the stored month differs from what a generation
        // would write. An unchanged snapshot then proves nothing was rewritten.
        s.db().exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET %1 = 1 WHERE EmployeSN = ?").arg(s.basic), {s.store.hr.cashier});
        // The snapshot takes PutoutID, the basic column and FieldExp01 for every row.
        const QString month = QStringLiteral("SELECT PutoutID, %1, FieldExp01 FROM GZ_PutoutByMonth ORDER BY PutoutID").arg(s.basic);
        const auto before = s.db().rows(month);
        // Deletes the expression of one of the three formula columns, the one named by the data
        // row.
        s.db().exec(QStringLiteral("DELETE FROM GZ_Expression WHERE FieldName = ?"), {formula});

        // missingFormula names the missing formula before any generation is tried.
        QCOMPARE(s.payroll().missingFormula(), formula);
        // Generation with replace is refused as a whole, with the missing name reported, and the
        // month's rows are not deleted.
        const Payroll::Result g = s.generate(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(g.outcome, Payroll::Outcome::MissingFormula);
        QCOMPARE(g.missing, formula);
        // Recalculation is refused in the same way.
        const Payroll::Result r = s.payroll().recalculate(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(r.outcome, Payroll::Outcome::MissingFormula);
        const auto after = s.db().rows(month);
        QCOMPARE(after.size(), before.size());
        // All three snapshot columns are compared as text on every row.
        for (int i = 0; i < before.size(); ++i)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(after.at(i).value(c).toString(), before.at(i).value(c).toString());
    }

    // A failure after the deletion, or after rows are written, leaves the
    // month as it was: the technician sheet's rows included.
    void failedGenerationKeepsTheMonth_data()
    {
        QTest::addColumn<int>("failAfter");
        // 0: the callback throws before any row is written, that is, right after the month's old
        // rows were deleted.
        QTest::newRow("after the deletion") << 0;
        // 3: the callback throws after all three payroll rows are written.
        QTest::newRow("after the rows") << 3;
    }
    void failedGenerationKeepsTheMonth()
    {
        QFETCH(int, failAfter);
        PayrollStore s;
        Db &db = s.db();
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"));
        MonthWages::GenerateInput tech;
        tech.year = QStringLiteral("2024");
        tech.month = QStringLiteral("03");
        tech.hotelId = QStringLiteral("01");
        // The technician sheet writes the month first, four rows including the technician's, which
        // replace must then delete.
        MonthWages(db, s.store.ws.ctx->PubDM.ZdAdoConn(), s.store.ws.clock).generate(tech);
        const QString all = QStringLiteral("SELECT PutoutID, EmployeSN FROM GZ_PutoutByMonth ORDER BY PutoutID");
        const auto before = db.rows(all);
        QCOMPARE(before.size(), 4);

        // replace is true, so the four existing rows are deleted before the payroll writes its
        // own.
        Payroll::GenerateInput in;
        in.year = QStringLiteral("2024");
        in.month = QStringLiteral("03");
        in.replace = true;
        bool failed = false;
        try {
            // The callback gets the number of rows written so far. Throwing a DbError at failAfter
            // stands for a database failure at that point in the generation.
            s.payroll().generate(in, [failAfter](int rows) {
                if (rows == failAfter)
                    throw DbError(QStringLiteral("disk full"));
            });
        } catch (const DbError &) {
            failed = true;
        }
        // The error must reach the caller and not be swallowed.
        QVERIFY(failed);
        const auto after = db.rows(all);
        QCOMPARE(after.size(), before.size());
        // The same four PutoutIDs in the same order: the deleted rows are back and no new row
        // remains.
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(after.at(i).value(0).toString(), before.at(i).value(0).toString());
    }

    void correctionsAndRecalculation()
    {
        PayrollStore s;
        // Cashier basic 3000 with a 200 cut; the dismissed employee gets basic 1000 only.
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"), QStringLiteral("200"));
        s.typeBase(s.store.hr.dismissed, QStringLiteral("1000"));
        s.generate(QStringLiteral("2024"), QStringLiteral("03"));
        Db &db = s.db();
        WageSheet sheet = s.payroll().open(QStringLiteral("2024"), QStringLiteral("03"));
        // Row 0 is the cashier's, as checked next. Its PutoutID is kept to show later that a
        // regenerated month refuses a correction to it.
        const QString cashierRow = sheet.rows.at(0).PutoutID;
        QCOMPARE(sheet.rows.at(0).EmployeSN, s.store.hr.cashier);

        // A correction is stored with the markers, only its own column.
        db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET isTransfer = 'y', isBackup = 'y'"));
        // Returns true because the row exists. Only the basic column is written.
        QVERIFY(s.payroll().store(cashierRow, {{s.basic, PayrollStore::money("3100.10")}}));
        const auto stored = db.row(QStringLiteral("SELECT %1, %2, isTransfer, isBackup FROM GZ_PutoutByMonth WHERE PutoutID = ?")
                                       .arg(s.basic, s.cut),
                                   {cashierRow});
        // The basic is the corrected 3100.10, the cut is still 200, and the two markers read "nn".
        QCOMPARE(Money::fromVariant(stored->value(0)), PayrollStore::money("3100.10"));
        QCOMPARE(Money::fromVariant(stored->value(1)), PayrollStore::money("200"));
        QCOMPARE(stored->value(2).toString() + stored->value(3).toString(), QStringLiteral("nn"));

        // The recalculation takes the correction, and an item turned into a deduction.
        db.exec(QStringLiteral("UPDATE GZ_Item SET OpFlag = '减项' WHERE FieldName = '推销提成'"));
        // The commission column gets 10. As a deduction this makes deductions 200 + 10 = 210.
        s.payroll().store(cashierRow, {{QStringLiteral("Field0804210001"), PayrollStore::money("10")}});
        // Only the rows the quick search shows: 张丽, not 李明.
        WageQuickFilter byName{WageQuickFilter::Field::Name, QStringLiteral("丽")};
        // The dismissed row's basic is changed to 999 directly. A filtered recalculation that
        // misses this row must leave its gross at 1000.
        db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET %1 = 999 WHERE EmployeSN = ?").arg(s.basic), {s.store.hr.dismissed});
        QCOMPARE(s.payroll().recalculate(QStringLiteral("2024"), QStringLiteral("03"), byName).outcome, Payroll::Outcome::Done);
        sheet = s.payroll().open(QStringLiteral("2024"), QStringLiteral("03"));
        // Gross 3100.10 is the basic alone now; deductions 210; net 3100.10 - 210 = 2890.10.
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.cashier, QStringLiteral("应发工资")), PayrollStore::money("3100.10"));
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.cashier, QStringLiteral("应扣工资")), PayrollStore::money("210"));
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.cashier, QStringLiteral("实发工资")), PayrollStore::money("2890.10"));
        // The dismissed row was outside the filter, so its gross is still the old 1000.
        QCOMPARE(PayrollStore::cell(sheet, s.store.hr.dismissed, QStringLiteral("应发工资")), PayrollStore::money("1000"));
        // A filter text holding LIKE's signs matches them literally.
        WageQuickFilter percent{WageQuickFilter::Field::Number, QStringLiteral("%")};
        s.payroll().recalculate(QStringLiteral("2024"), QStringLiteral("03"), percent);
        QCOMPARE(PayrollStore::cell(s.payroll().open(QStringLiteral("2024"), QStringLiteral("03")), s.store.hr.dismissed,
                                    QStringLiteral("应发工资")),
                 PayrollStore::money("1000"));
        // Without a filter every row is recalculated, and the dismissed row takes the 999.
        s.payroll().recalculate(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(PayrollStore::cell(s.payroll().open(QStringLiteral("2024"), QStringLiteral("03")), s.store.hr.dismissed,
                                    QStringLiteral("应发工资")),
                 PayrollStore::money("999"));

        // A row a regeneration replaced takes no correction.
        s.generate(QStringLiteral("2024"), QStringLiteral("03"));
        // store returns false and does not insert a row under the old id; the count below is 0.
        QVERIFY(!s.payroll().store(cashierRow, {{s.basic, PayrollStore::money("1")}}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE PutoutID = ?"), {cashierRow}).toInt(), 0);
        // Removing a current row brings the month from 3 rows to 2.
        QVERIFY(s.payroll().remove(s.payroll().open(QStringLiteral("2024"), QStringLiteral("03")).rows.at(0).PutoutID));
        QCOMPARE(s.payroll().open(QStringLiteral("2024"), QStringLiteral("03")).rows.size(), 2);
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("amount");
        // Amounts are compared as Money, so "2950.50" and "2950.5" are equal.
        QTest::newRow("whole") << "3000" << true << "3000";
        QTest::newRow("two decimals") << "2950.50" << true << "2950.5";
        QTest::newRow("negative") << "-200.5" << true << "-200.5";
        QTest::newRow("blanks around") << " 12.3 " << true << "12.3";
        // Empty text is accepted and gives no amount. The check below compares it as a null
        // string.
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("letters") << "abc" << false << "";
        // More than two decimals is rejected, not rounded.
        QTest::newRow("three decimals") << "1.234" << false << "";
        QTest::newRow("thousands separator") << "1,000" << false << "";
        // Fifteen integer digits is rejected. The largest amount used above has eight.
        QTest::newRow("too large") << "123456789012345" << false << "";
        QTest::newRow("sign alone") << "-" << false << "";
        QTest::newRow("quote") << "1'" << false << "";
    }
    void typedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, amount);
        // Stays empty unless the parse yields an amount.
        std::optional<Money> v;
        QCOMPARE(parseWageAmount(text, &v), accepted);
        if (accepted)
            QCOMPARE(v ? v->toString(2) : QString(), amount.isEmpty() ? QString() : PayrollStore::money(amount).toString(2));
    }

    void baseStandards()
    {
        PayrollStore s;
        BaseStandards base = s.base();
        // Every employee is listed, the newly saved with empty amounts;
        // only the items typed by hand are columns.
        WageSheet all = base.open(QString());
        // An empty key lists all four employees.
        QCOMPARE(all.rows.size(), 4);
        QStringList names;
        for (const WageColumn &c : all.columns)
            names << c.FieldName;
        // Only the basic and cut columns appear; the computed commission column is absent.
        QCOMPARE(names, (QStringList{"基本工资", "扣款"}));
        // No base amount has been typed yet, so the cell is nullopt, not zero.
        QCOMPARE(all.rows.at(0).value(s.basic), std::nullopt);

        // "3000.5" is read back as 3000.50.
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000.5"), QStringLiteral("12"));
        QCOMPARE(PayrollStore::cell(base.open(QString()), s.store.hr.cashier, QStringLiteral("基本工资")),
                 PayrollStore::money("3000.50"));
        // Typing a base amount leaves isTransfer "n".
        QCOMPARE(s.db().scalar(QStringLiteral("SELECT isTransfer FROM GZ_BaseStandard WHERE EmployeSN = ?"),
                               {s.store.hr.cashier}).toString(),
                 QStringLiteral("n"));
        // A computed item is never written from here.
        QVERIFY(base.store(s.store.hr.cashier, {{QStringLiteral("Field0804210001"), PayrollStore::money("5")}}));
        QVERIFY(s.db().scalar(QStringLiteral("SELECT Field0804210001 FROM GZ_BaseStandard WHERE EmployeSN = ?"),
                              {s.store.hr.cashier}).isNull());

        // An item out of use is hidden and keeps its amounts.
        s.db().exec(QStringLiteral("UPDATE GZ_Item SET IsUse = 'n' WHERE FieldCode = ?"), {s.cut});
        // With the cut item out of use, only the basic column remains.
        QCOMPARE(base.columns().columns.size(), 1);
        s.db().exec(QStringLiteral("UPDATE GZ_Item SET IsUse = 'y' WHERE FieldCode = ?"), {s.cut});
        // After switching the item back on, the 12 typed earlier is still there.
        QCOMPARE(PayrollStore::cell(base.open(QString()), s.store.hr.cashier, QStringLiteral("扣款")), PayrollStore::money("12"));

        // Tree nodes: a department and its sub-departments, a company and
        // its branches, a branch alone.
        const auto numbers = [&](const QString &key) {
            QStringList out;
            for (const WageSheetRow &r : base.open(key).rows)
                out << r.EmployeSN;
            return out;
        };
        // The department key lists its own and its sub-departments' employees.
        QCOMPARE(numbers(s.store.hr.frontDesk), (QStringList{"0101", "0103"}));
        QCOMPARE(numbers(s.store.hr.technicians), (QStringList{"0102"}));
        // The company key, the company id plus "Corp", lists the employees of the company and of
        // all its branches. The branch's key lists only the branch's one employee.
        QCOMPARE(numbers(QStringLiteral("01Corp")), (QStringList{"0101", "0102", "0103", "0201"}));
        QCOMPARE(numbers(s.store.hr.branch + QStringLiteral("Corp")), (QStringList{"0201"}));

        // The quick filter "00" keeps the numbers that hold it, literally.
        WageQuickFilter f{WageQuickFilter::Field::Number, QStringLiteral("01")};
        int kept = 0;
        for (const WageSheetRow &r : all.rows)
            kept += f.matches(r) ? 1 : 0;
        // "01" appears in all four numbers, in 0201 at the end, so all four rows are kept.
        QCOMPARE(kept, 4);
        // "020" appears only in 0201.
        f.text = QStringLiteral("020");
        kept = 0;
        for (const WageSheetRow &r : all.rows)
            kept += f.matches(r) ? 1 : 0;
        QCOMPARE(kept, 1);

        // A row deleted on another workstation takes no amounts.
        QVERIFY(base.remove(s.store.hr.branchEmployee));
        // The employee's row was removed, so store returns false instead of creating a row.
        QVERIFY(!base.store(s.store.hr.branchEmployee, {{s.basic, PayrollStore::money("1")}}));
    }

    // The statements of a generation and of a recalculation do not grow
    // with the staff.
    void statementsDoNotGrowWithStaff()
    {
        // Builds a fresh store with extra employees and returns the statement counts of one
        // generation and one recalculation.
        const auto count = [](int extra) {
            PayrollStore s;
            Db &db = s.db();
            // Extra employees are inserted straight into the base table, each with basic 100. With
            // i = 7 the number is "X0007".
            for (int i = 0; i < extra; ++i)
                db.exec(QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeSN, EmployeName, DepartmentSN, isWaiter, %1) "
                                       "VALUES (?, ?, '001001', 'n', 100)")
                            .arg(s.basic),
                        {QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i)});
            // The first generation creates the month, so the counted one replaces an existing
            // month, the same path at both sizes.
            s.generate(QStringLiteral("2024"), QStringLiteral("03"));
            // Counters start from zero just before the measured call.
            db.resetCounts();
            s.generate(QStringLiteral("2024"), QStringLiteral("03"));
            const qint64 generation = db.statementCount();
            db.resetCounts();
            s.payroll().recalculate(QStringLiteral("2024"), QStringLiteral("03"));
            return qMakePair(generation, db.statementCount());
        };
        // 17 against 197 extra employees: the staff differs by 180, and the counts must still be
        // equal.
        const auto small = count(17);
        const auto large = count(197);
        QCOMPARE(large.first, small.first);
        QCOMPARE(large.second, small.second);
    }

    // Two workstations generating one month at the same moment, and the
    // payroll against the technician sheet: never two rows of an employee,
    // never a mixture of two writers.
    void writersOfOneMonth_data()
    {
        QTest::addColumn<bool>("againstTechnicianSheet");
        QTest::newRow("two payroll workstations") << false;
        QTest::newRow("payroll and technician sheet") << true;
    }
    void writersOfOneMonth()
    {
        QFETCH(bool, againstTechnicianSheet);
        PayrollStore s;
        s.typeBase(s.store.hr.cashier, QStringLiteral("3000"));
        // The payroll writer always replaces and marks its rows with its own operator, so the test
        // can tell afterwards whose rows the month holds.
        const auto payroll = [](Db &db, const Clock &clock) {
            Payroll::GenerateInput in;
            in.year = QStringLiteral("2024");
            in.month = QStringLiteral("03");
            in.operatorName = QStringLiteral("甲");
            in.replace = true;
            Payroll(db, clock).generate(in);
        };
        // The technician sheet writer uses a different operator. It passes the same db twice, so
        // both of its connections are this thread's.
        const auto technicians = [](Db &db, const Clock &clock) {
            MonthWages::GenerateInput in;
            in.year = QStringLiteral("2024");
            in.month = QStringLiteral("03");
            in.operatorName = QStringLiteral("乙");
            in.hotelId = QStringLiteral("01");
            MonthWages(db, db, clock).generate(in);
        };
        // Fifteen rounds per writer, so their transactions overlap many times.
        constexpr int kRounds = 15;
        // Both writers use the test database's parameters and open their own connections in their
        // threads.
        MonthWriter one(s.store.testDb.params(), QStringLiteral("writer-a"), payroll, kRounds);
        MonthWriter two(s.store.testDb.params(), QStringLiteral("writer-b"), againstTechnicianSheet ? technicians : payroll,
                        kRounds);
        one.start();
        two.start();
        // Each writer gets up to 300000 ms (five minutes).
        QVERIFY(one.wait(300000) && two.wait(300000));
        // Concatenating both errors makes one comparison show whichever failed.
        QCOMPARE(one.error + two.error, QString());

        Db &db = s.db();
        // No employee has more than one row in the month.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT EmployeSN FROM GZ_PutoutByMonth WHERE ByYear = '2024' "
                                          "AND ByMonth = '03' GROUP BY EmployeSN HAVING COUNT(*) > 1) d"))
                     .toInt(),
                 0);
        // One writer's month: all its rows, by one operator.
        const auto writers = db.rows(QStringLiteral("SELECT DISTINCT Operator FROM GZ_PutoutByMonth WHERE ByYear = '2024' "
                                                    "AND ByMonth = '03'"));
        // Exactly one distinct operator means the month holds a single writer's rows and no
        // mixture.
        QCOMPARE(writers.size(), 1);
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE ByMonth = '03'")).toInt();
        // The technician sheet writes every employee (4 rows) and the payroll writes 3, so the
        // expected count depends on which operator finished last.
        QCOMPARE(rows, writers.at(0).value(0).toString() == QStringLiteral("乙") ? 4 : 3);
    }
};

QTEST_MAIN(TestPayroll)
#include "tst_payroll.moc"
