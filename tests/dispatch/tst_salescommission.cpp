// Sales commission rules: the rule tables (whole-range and banded, with
// the floor), the technician's rule through his employee record, the
// performance of his lines as the settings measure it, and the rule
// editor's store.
#include "core/Clock.h"
#include "dispatch/SalesCommission.h"
#include "dispatch/ui/UntMz_WaiterTcRule.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Shorthand for building Money from a plain number, so the test tables below can be written in
// yuan.
Money yuan(double v)
{
    return Money::fromDouble(v);
}

// Bands written "start-end@rate" separated by spaces.
QList<CommissionBand> bandsOf(const QString &text)
{
    QList<CommissionBand> out;
    for (const QString &b : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList rate = b.split(QLatin1Char('@'));
        const QStringList range = rate.at(0).split(QLatin1Char('-'));
        out << CommissionBand{yuan(range.at(0).toDouble()), yuan(range.at(1).toDouble()), rate.at(1).toDouble()};
    }
    return out;
}

// An amount or rate typed into the band grid's cell.
void setBand(TFrmMz_WaiterTcRule *frm, int row, int column, double value)
{
    // Writes through the grid's own model, the way an edit in the cell would. The test fails here
    // if the model refuses the value.
    QAbstractItemModel *m = frm->gridBand->model();
    QVERIFY(m->setData(m->index(row, column), value));
}

// A sample store with the dispatch sample data and a clock fixed at 14:07:09 on 2024-03-05. New
// rules take their id from that clock, so editorStore expects "140709".
struct CommissionStore
{
    CommissionStore()
    {
        // The connection is made from t. Because t is declared before db, it is destroyed after db
        // and outlives the connection.
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db);
    }

    // Inserts one sold line of the sample foot item on ticket 'K1'. Each call gets a fresh id (L1,
    // L2, ...) from the running count. By default the line is dated 2024-03-05, checked out and
    // not cancelled, so it counts unless a row overrides a default.
    void addLine(const QString &waiter, const QString &pay, double number, double give, double price, double rate,
                 const QString &date = QStringLiteral("2024-03-05"), const QString &checkedOut = QStringLiteral("y"),
                 const QString &cancelled = QStringLiteral("n"))
    {
        db->exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, WaiterCode, isWaiterPay, Number, "
                                "GiveNumber, Price, AgioRate, CheckoutDate, isCheckOut, isCancel) "
                                "VALUES (?, 'K1', ?, '足疗', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("L%1").arg(++lines), sample.footItem, waiter, pay, number, give, price, rate, date,
                  checkedOut, cancelled});
    }

    TestDb t;
    std::unique_ptr<Db> db;
    SampleDispatch sample;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    int lines = 0;
};

} // namespace

class TestSalesCommission : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls init before each test function, so the database requirement is checked once per
    // test rather than once for the class.
    void init() { LUMBA_REQUIRE_DB(); }

    void ruleTable_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("bands");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        // Whole range: the band that holds the amount pays on the amount above the floor.
        QTest::newRow("QD first band") << "QD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 3000.0 << 200.0;
        // The floor is 1000 and 6000 lies in the 5000-10000 band at 0.2, so the result is (6000 -
        // 1000) * 0.2 = 1000.
        QTest::newRow("QD second band") << "QD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 6000.0 << 1000.0;
        // 5000 is the start of the second band, so that band holds it: (5000 - 1000) * 0.2 = 800.
        QTest::newRow("QD start is inside") << "QD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 5000.0 << 800.0;
        // A band's end is not part of it, so 5000 is not in 0-5000 and no band applies.
        QTest::newRow("QD end is outside") << "QD" << 0.0 << "0-5000@0.1" << 5000.0 << 0.0;
        QTest::newRow("QD no band holds it") << "QD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 12000.0 << 0.0;
        QTest::newRow("QD below the floor") << "QD" << 1000.0 << "1000-5000@0.1" << 800.0 << 0.0;
        // The band holds 800, but the amount is under the floor of 1000, so it still pays nothing.
        QTest::newRow("QD below floor in a band") << "QD" << 1000.0 << "0-5000@0.1" << 800.0 << 0.0;
        QTest::newRow("QD no bands") << "QD" << 0.0 << "" << 3000.0 << 0.0;
        // Banded: each band's part of the amount at its own rate.
        QTest::newRow("FD two bands") << "FD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 6000.0 << 600.0;
        // Only the first band is reached: (3000 - 1000) * 0.1 = 200.
        QTest::newRow("FD inside first") << "FD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 3000.0 << 200.0;
        // 1000-5000 at 0.1 gives 400 and 5000-10000 at 0.2 gives 1000, for 1400 in all. The part
        // above 10000 earns nothing.
        QTest::newRow("FD above all bands") << "FD" << 1000.0 << "1000-5000@0.1 5000-10000@0.2" << 12000.0 << 1400.0;
        // The bands are taken in range order, not in the order they were typed: 0-5000 at 0.1
        // gives 500 and 5000-6000 at 0.2 gives 200, for 700.
        QTest::newRow("FD bands entered out of order") << "FD" << 0.0 << "5000-10000@0.2 0-5000@0.1" << 6000.0 << 700.0;
        // The part of the band below the floor is left out: only 1000-3000 pays, and 2000 * 0.1 =
        // 200.
        QTest::newRow("FD floor inside a band") << "FD" << 1000.0 << "0-5000@0.1" << 3000.0 << 200.0;
        QTest::newRow("FD below the floor") << "FD" << 1000.0 << "1000-5000@0.1" << 500.0 << 0.0;
        QTest::newRow("FD no bands") << "FD" << 0.0 << "" << 3000.0 << 0.0;
    }
    void ruleTable()
    {
        QFETCH(QString, mode);
        QFETCH(double, floor);
        QFETCH(QString, bands);
        QFETCH(double, amount);
        QFETCH(double, expected);
        CommissionRule rule;
        rule.YeJiTiChengMode = mode;
        rule.YeJiTiChengBaoDi = yuan(floor);
        // The results are compared as text with two decimals, so rounding left by the double rates
        // cannot fail an equal result.
        QCOMPARE(ruleCommission(rule, bandsOf(bands), yuan(amount)).toString(2), yuan(expected).toString(2));
    }

    // A rule saved through the store reaches a technician only once his employee record names its
    // id in WaiterGzRuleID. The new rule keeps newRule's whole-range mode, so 6000 with a floor of
    // 1000 gives (6000 - 1000) * 0.2 = 1000.
    void technicianRuleThroughEmployee()
    {
        CommissionStore s;
        CommissionRules rules(*s.db, s.clock);
        CommissionRule r = rules.newRule();
        r.TcRuleName = QStringLiteral("足疗业绩");
        r.YeJiTiChengBaoDi = yuan(1000);
        QCOMPARE(rules.save(r, bandsOf(QStringLiteral("1000-5000@0.1 5000-10000@0.2"))), CommissionRules::SaveResult::Saved);
        s.db->exec(QStringLiteral("UPDATE HR_Employe SET WaiterGzRuleID = ? WHERE EmployeSN = '101'"), {r.TcRuleID});

        QCOMPARE(CalcGradeCommission(*s.db, QStringLiteral("101"), yuan(6000)), yuan(1000));
        // No amount, no rule, a rule id that names no rule: 0.
        QCOMPARE(CalcGradeCommission(*s.db, QStringLiteral("101"), std::nullopt), Money());
        // This test never gives employee 102 a rule, so he has none.
        QCOMPARE(CalcGradeCommission(*s.db, QStringLiteral("102"), yuan(6000)), Money());
        s.db->exec(QStringLiteral("UPDATE HR_Employe SET WaiterGzRuleID = 'gone' WHERE EmployeSN = '103'"));
        QCOMPARE(CalcGradeCommission(*s.db, QStringLiteral("103"), yuan(6000)), Money());
        // The amount in no band of the whole-range rule: 0.
        QCOMPARE(CalcGradeCommission(*s.db, QStringLiteral("101"), yuan(20000)), Money());

        // The book is built after the rule is linked to 101, and it must give the same answers as
        // CalcGradeCommission for the same cases.
        const GradeCommissionBook book(*s.db);
        QCOMPARE(book.commission(QStringLiteral("101"), yuan(6000)), yuan(1000));
        QCOMPARE(book.commission(QStringLiteral("102"), yuan(6000)), Money());
        QCOMPARE(book.commission(QStringLiteral("101"), yuan(20000)), Money());
    }

    void performanceMeasure_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("expected");
        // 3 units at 100, one given free, rate 0.8.
        QTest::newRow("list value") << "0" << 300.0;
        QTest::newRow("paid value") << "1" << 160.0;
        // Only "0" selects the list value; every other setting, "y" included, falls to the paid
        // value.
        QTest::newRow("any other value") << "y" << 160.0;
    }
    void performanceMeasure()
    {
        QFETCH(QString, setting);
        QFETCH(double, expected);
        CommissionStore s;
        // The setting is written before the settings are read below, so the measure reflects this
        // row's value.
        s.db->exec(QStringLiteral("UPDATE SN_config SET isJsYjZsXs = ?"), {setting});
        s.addLine(QStringLiteral("101"), QStringLiteral("XS"), 3, 1, 100, 0.8);
        // Lines that do not count: paid per service, not settled, cancelled,
        // outside the period, another technician.
        s.addLine(QStringLiteral("101"), QStringLiteral("XM"), 1, 0, 100, 1);
        s.addLine(QStringLiteral("101"), QStringLiteral("NS"), 1, 0, 100, 1, QStringLiteral("2024-03-05"), QStringLiteral("n"));
        s.addLine(QStringLiteral("101"), QStringLiteral("NS"), 1, 0, 100, 1, QStringLiteral("2024-03-05"), QStringLiteral("y"),
                  QStringLiteral("y"));
        s.addLine(QStringLiteral("101"), QStringLiteral("XS"), 1, 0, 100, 1, QStringLiteral("2024-04-01"));
        s.addLine(QStringLiteral("102"), QStringLiteral("XS"), 1, 0, 100, 1);
        const SalesMeasure measure = DispatchSettings::read(*s.db).isJsYjZsXs();
        const auto amount = salesPerformance(*s.db, measure, QStringLiteral("101"), {"2024-03-01", "2024-03-31"});
        QVERIFY(amount);
        QCOMPARE(*amount, yuan(expected));
        // With no counted lines the result is an empty optional, not a zero amount.
        QVERIFY(!salesPerformance(*s.db, measure, QStringLiteral("103"), {"2024-03-01", "2024-03-31"}));
    }

    void editorStore()
    {
        CommissionStore s;
        CommissionRules rules(*s.db, s.clock);
        CommissionRule r = rules.newRule();
        // The id is the fixed clock's time of day, HHmmss, here 14:07:09. A new rule is
        // whole-range with no floor.
        QCOMPARE(r.TcRuleID, QStringLiteral("140709"));
        QCOMPARE(r.YeJiTiChengMode, CommissionMode::WholeRange);
        QCOMPARE(r.YeJiTiChengBaoDi, Money());
        // A rule with no name is refused before anything is written, which the count of zero below
        // confirms.
        QCOMPARE(rules.save(r, {}), CommissionRules::SaveResult::NoName);
        QCOMPARE(s.db->scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterGzRule")).toInt(), 0);

        r.TcRuleName = QStringLiteral("按摩业绩");
        r.YeJiTiChengMode = CommissionMode::Banded;
        QCOMPARE(rules.save(r, bandsOf(QStringLiteral("0-1000@0.05 1000-3000@0.08"))), CommissionRules::SaveResult::Saved);
        // Saving also writes fields the rule editor never sets: LifeMoney as zero and ZhiWeiGzMode
        // as "QD".
        const auto row = s.db->row(QStringLiteral("SELECT TcRuleName, YeJiTiChengMode, LifeMoney, ZhiWeiGzMode "
                                                  "FROM Mz_WaiterGzRule WHERE TcRuleID = '140709'"));
        QVERIFY(row);
        QCOMPARE(row->value(0).toString(), QStringLiteral("按摩业绩"));
        QCOMPARE(row->value(1).toString(), QStringLiteral("FD"));
        QCOMPARE(Money::fromVariant(row->value(2)), Money());
        QCOMPARE(row->value(3).toString(), QStringLiteral("QD"));
        // The bands come back in the order saved, so the second one is the 1000-3000 band.
        QCOMPARE(rules.bands(r.TcRuleID).size(), 2);
        QCOMPARE(rules.bands(r.TcRuleID).at(1).EndGrade, yuan(3000));

        // A rule made at the same second of another day takes the next second.
        QCOMPARE(rules.newRule().TcRuleID, QStringLiteral("140710"));

        // The bands alone are replaced; deleting the rule takes its bands
        // and position rows with it.
        rules.saveBands(r.TcRuleID, bandsOf(QStringLiteral("0-2000@0.06")));
        // The two saved bands are replaced by the one given, not added to.
        QCOMPARE(rules.bands(r.TcRuleID).size(), 1);
        // A position row is written directly so the delete can be seen to take it too.
        s.db->exec(QStringLiteral("INSERT INTO Mz_WaiterZwGz (TcRuleID, ZhiWeiName) VALUES (?, '领班')"), {r.TcRuleID});
        QVERIFY(rules.remove(r.TcRuleID));
        // A second delete of the same id finds nothing and reports false.
        QVERIFY(!rules.remove(r.TcRuleID));
        for (const char *table : {"Mz_WaiterGzRule", "Mz_WaiterTcGz", "Mz_WaiterZwGz"})
            QCOMPARE(s.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
    }

    void ruleEditor()
    {
        // This test uses its own workstation; its clock at 09:30:00 makes the form's first new
        // rule "093000".
        TestDb t;
        Workstation ws(t);
        ws.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
        Db &db = ws.db();
        // The form is made with new and no parent, so the test deletes it itself at the end.
        auto *frm = new TFrmMz_WaiterTcRule(*ws.ctx);
        frm->show();
        QCOMPARE(frm->editedRules().size(), 0);
        // With no rules to delete, the form only shows a message.
        frm->btnDelClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("资料为空,不能删除!"));

        // A new rule is written only by 保存, with a name.
        frm->btnAddClick();
        QCOMPARE(frm->editedRules().size(), 1);
        QCOMPARE(frm->rbQD->isChecked(), true);
        // Before the rule is saved, the band exists only in the grid, so no band row is written
        // yet.
        frm->btnAddBandClick();
        // Column 1 holds the band's end amount (EndGrade below) and column 2 its rate (TcRate).
        setBand(frm, 0, 1, 5000.0);
        setBand(frm, 0, 2, 0.1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterTcGz")).toInt(), 0);
        // Saving without a name is refused with a prompt, and neither the rule nor its band is
        // written.
        frm->BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("输入业绩提成类别名称!"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterGzRule")).toInt(), 0);
        frm->EdtTcRuleName->setText(QStringLiteral("足疗业绩"));
        // The mode chosen on the form is what is stored: rbFD gives "FD".
        frm->rbFD->setChecked(true);
        frm->BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        const auto rule = db.row(QStringLiteral("SELECT TcRuleID, TcRuleName, YeJiTiChengMode FROM Mz_WaiterGzRule"));
        QVERIFY(rule);
        QCOMPARE(rule->value(0).toString(), QStringLiteral("093000"));
        QCOMPARE(rule->value(2).toString(), QStringLiteral("FD"));
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT EndGrade FROM Mz_WaiterTcGz"))), yuan(5000));

        // Bands of a stored rule are written as they change.
        frm->btnAddBandClick();
        // Once the rule is stored, adding a band writes a row at once, making two.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterTcGz")).toInt(), 2);
        setBand(frm, 1, 2, 0.2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(TcRate) FROM Mz_WaiterTcGz")).toDouble(), 0.2);
        // The current cell picks which band the delete takes, here the first one.
        frm->gridBand->setCurrentIndex(frm->gridBand->model()->index(0, 0));
        frm->btnDelBandClick();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterTcGz")).toInt(), 1);

        // A second rule; moving between them keeps what each shows.
        ws.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 31, 0)));
        frm->btnAddClick();
        frm->EdtTcRuleName->setText(QStringLiteral("按摩业绩"));
        frm->BtnSaveClick();
        // Selecting a rule reloads its name and bands from the store; the second rule was saved
        // without bands.
        frm->gridRule->selectRow(0);
        QCOMPARE(frm->EdtTcRuleName->text(), QStringLiteral("足疗业绩"));
        QCOMPARE(frm->gridBand->model()->rowCount(), 1);
        frm->gridRule->selectRow(1);
        QCOMPARE(frm->gridBand->model()->rowCount(), 0);

        // Delete asks first ("警告", No by default).
        ws.prompter.answers = {false};
        frm->btnDelClick();
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterGzRule")).toInt(), 2);
        ws.prompter.answers = {true};
        // Row 0 is 足疗业绩. Deleting it takes its remaining band, and the form then shows the one
        // rule left.
        frm->gridRule->selectRow(0);
        frm->btnDelClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("删除成功!"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterGzRule")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mz_WaiterTcGz")).toInt(), 0);
        QCOMPARE(frm->EdtTcRuleName->text(), QStringLiteral("按摩业绩"));
        delete frm;
    }
};

// QTEST_MAIN gives the test a full application object, which the shown form needs.
QTEST_MAIN(TestSalesCommission)
#include "tst_salescommission.moc"
