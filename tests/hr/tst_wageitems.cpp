// Wage items: each is a column of the base wage standard and of the
// payroll; adding and removing one changes both tables and leaves their
// rows intact, on SQLite and on PostgreSQL.
#include "core/Money.h"
#include "hr/WageItems.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Inserts one February 2024 payroll row holding 150.5 in the Field0804210001 column, so later
// checks can confirm that adding or dropping another wage column leaves this amount in place.
void addPayrollRow(Db &db, const QString &id, const QString &sn)
{
    db.exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN, EmployeName, Field0804210001) "
                           "VALUES (?, '2024', '02', ?, '张丽', 150.5)"),
            {id, sn});
}

} // namespace

class TestWageItems : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs init before every test function, so the database requirement is checked ahead of
    // each test.
    void init() { LUMBA_REQUIRE_DB(); }

    void initialItemsAndFormulas()
    {
        // Each test builds its own TestDb and Workstation, so items added or removed in one test
        // are not seen by the next.
        TestDb tdb;
        Workstation ws(tdb);
        WageItems items(ws.db(), ws.clock);
        QStringList names;
        for (const WageItem &w : items.inUse())
            names << w.FieldName;
        // The comparison is on an ordered list, so inUse must return exactly these six names in
        // this order.
        QCOMPARE(names, (QStringList{"推销提成", "服务提成", "业绩提成", "服务小费", "业绩奖惩", "业绩工资"}));
        QStringList formulas;
        for (const FormulaItem &f : items.formulas())
            formulas << f.FieldName;
        QCOMPARE(formulas, (QStringList{"应发工资", "应扣工资", "实发工资"}));
        // Every formula item must already have its own column in the payroll table.
        for (const FormulaItem &f : items.formulas())
            QVERIFY(ws.db().columnExists(QStringLiteral("GZ_PutoutByMonth"), f.FieldCode));
    }

    void itemAddedAndRemovedWithRowsIntact()
    {
        TestDb tdb;
        Workstation ws(tdb);
        Db &db = ws.db();
        WageItems items(db, ws.clock);
        addPayrollRow(db, QStringLiteral("P1"), QStringLiteral("0101"));
        db.exec(QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeSN, EmployeName) VALUES ('0101', '张丽')"));

        WageItem w = items.newItem();
        // The code is compared exactly, so newItem must produce the same first code on a fresh
        // store with this clock.
        QCOMPARE(w.FieldCode, QStringLiteral("Field2403050001"));
        w.FieldName = QStringLiteral("基本工资");
        QCOMPARE(items.save(w), WageItems::SaveResult::Saved);
        // A successful save adds the item's column to every table listed by wageTables.
        for (const QString &table : WageItems::wageTables())
            QVERIFY2(db.columnExists(table, w.FieldCode), qPrintable(table));
        // Saved twice: the columns are there once and the save still succeeds.
        w.OpFlag = QStringLiteral("减项");
        // Saving an existing item again must update its stored fields rather than fail because its
        // columns already exist.
        QCOMPARE(items.save(w), WageItems::SaveResult::Saved);
        QCOMPARE(items.find(w.FieldCode)->OpFlag, QStringLiteral("减项"));

        // Writes an amount straight into the new column, so that remove finds a value in it.
        db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET ") + w.FieldCode + QStringLiteral(" = 3000 WHERE PutoutID = 'P1'"));
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT ") + w.FieldCode + QStringLiteral(" FROM GZ_PutoutByMonth"))),
                 Money::fromYuan(3000));
        // Amounts in the column: removing it would lose them.
        QCOMPARE(items.remove(w.FieldCode), WageItems::RemoveResult::HasValues);
        // A HasValues result leaves both the column and the item record in place.
        QVERIFY(db.columnExists(QStringLiteral("GZ_PutoutByMonth"), w.FieldCode));
        QVERIFY(items.find(w.FieldCode));

        // Once every row holds NULL in the column, remove no longer reports stored amounts.
        db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET ") + w.FieldCode + QStringLiteral(" = NULL"));
        QCOMPARE(items.remove(w.FieldCode), WageItems::RemoveResult::Removed);
        for (const QString &table : WageItems::wageTables())
            QVERIFY2(!db.columnExists(table, w.FieldCode), qPrintable(table));
        QVERIFY(!items.find(w.FieldCode));
        // The rows and their other amounts are still there.
        const auto row = db.row(QStringLiteral("SELECT EmployeSN, Field0804210001 FROM GZ_PutoutByMonth WHERE PutoutID = 'P1'"));
        QVERIFY(row);
        QCOMPARE(row->value(0).toString(), QStringLiteral("0101"));
        // Raw units are ten-thousandths of a yuan: 150.5 yuan × 10000 = 1505000.
        QCOMPARE(Money::fromVariant(row->value(1)), Money::fromRaw(1505000));
        // The base standard row inserted above is still the only row.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard")).toInt(), 1);
    }

    void systemItemsKeepNameAndStay()
    {
        TestDb tdb;
        Workstation ws(tdb);
        WageItems items(ws.db(), ws.clock);
        // The store starts with this system item, so find returns a value here.
        WageItem sys = *items.find(QStringLiteral("Field0804210001"));
        QVERIFY(sys.isSystem);
        QCOMPARE(items.remove(sys.FieldCode), WageItems::RemoveResult::System);
        sys.FieldName = QStringLiteral("别的名字");
        // System items refuse a rename, and the stored name is left unchanged.
        QCOMPARE(items.save(sys), WageItems::SaveResult::SystemName);
        // The item is reloaded because sys still carries the rejected name.
        sys = *items.find(QStringLiteral("Field0804210001"));
        sys.IsUse = false;
        // Switching a system item off is allowed; inUse then drops from six items to five.
        QCOMPARE(items.save(sys), WageItems::SaveResult::Saved);
        QCOMPARE(items.find(sys.FieldCode)->FieldName, QStringLiteral("推销提成"));
        QCOMPARE(items.inUse().size(), 5);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("Chinese") << "岗位津贴" << int(WageItems::SaveResult::Saved);
        QTest::newRow("letter first") << "A班补贴" << int(WageItems::SaveResult::Saved);
        // A name made only of spaces counts as missing; a digit or sign as the first character is
        // rejected.
        QTest::newRow("empty") << "  " << int(WageItems::SaveResult::NoName);
        QTest::newRow("digit first") << "3月奖金" << int(WageItems::SaveResult::BadName);
        QTest::newRow("sign first") << "+补贴" << int(WageItems::SaveResult::BadName);
        // A name that starts with a letter is still rejected when it holds this text.
        QTest::newRow("statement in the name") << "x From Sys_Account" << int(WageItems::SaveResult::BadName);
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        TestDb tdb;
        Workstation ws(tdb);
        WageItems items(ws.db(), ws.clock);
        WageItem w = items.newItem();
        w.FieldName = name;
        QCOMPARE(int(items.save(w)), result);
        // The item is stored only when save returns Saved; every rejected save leaves nothing
        // behind.
        QCOMPARE(bool(items.find(w.FieldCode)), result == int(WageItems::SaveResult::Saved));
    }

    void columnCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("generated") << "Field2403050001" << true;
        // The counter after the prefix may run past four digits.
        QTest::newRow("counter past 9999") << "Field24030510000" << true;
        QTest::newRow("no digits") << "Field" << false;
        // Any text after the digits makes the code invalid.
        QTest::newRow("statement") << "Field2403050001; DROP TABLE HR_Employe" << false;
        QTest::newRow("other name") << "EmployeSN" << false;
    }
    void columnCodes()
    {
        QFETCH(QString, code);
        QTEST(WageItems::isValidColumnCode(code), "valid");
    }

    // save checks the code before changing any table: an existing non-wage column name gives
    // BadCode and stores no item.
    void badCodeNeverBecomesDdl()
    {
        TestDb tdb;
        Workstation ws(tdb);
        WageItems items(ws.db(), ws.clock);
        WageItem w;
        w.FieldCode = QStringLiteral("EmployeName");
        w.FieldName = QStringLiteral("姓名");
        QCOMPARE(items.save(w), WageItems::SaveResult::BadCode);
        QVERIFY(!items.find(w.FieldCode));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestWageItems)
#include "tst_wageitems.moc"
