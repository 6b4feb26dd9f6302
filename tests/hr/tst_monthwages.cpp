// The monthly wage sheet: the month check, generation from the base wage
// with the computed commissions and tips and the totals, regeneration that
// replaces the month in one transaction, and recalculation.
#include "core/Db.h"
#include "dispatch/SalesCommission.h"
#include "hr/MonthWages.h"
#include "hr/WageItems.h"
#include "hr/ui/UntJs_WaiterGzHzFx.h"
#include "tests/fixtures/SampleHr.h"
#include "tests/fixtures/ScreenLook.h"
#include "core/ui/TouchStyle.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Tests MonthWages and its window TFrmJs_WaiterGzHzFx on a prepared store: the month check,
// generation with computed commission, tip and total columns, regeneration that replaces a month
// all or nothing, and recalculation. WageStore builds the data for each test: a deduction item,
// two base wage rows, a commission rule for 0102, and sales lines and recharges inside and outside
// March 2024. A test calls generate with march() and reads values back by item name through cell,
// because column codes are generated. march writes the SN_config flag before reading
// DispatchSettings, so the database decides the measure.
Money yuan(double v)
{
    return Money::fromDouble(v);
}

// The sample HR store with a base wage for the cashier 0101 and the
// technician 0102, a deduction item 扣款, the technician's rule and the
// month's settled lines and recharges.
struct WageStore
{
    // Builds through WageItems and CommissionRules, so the deduction's generated FieldCode and the
    // rule id are known. GZ_BaseStandard is emptied first, so only 0101 and 0102 have rows.
    WageStore()
    {
        Db &db = store.db();
        WageItems items(db, store.ws.clock);
        WageItem cut = items.newItem();
        cut.FieldName = QStringLiteral("扣款");
        cut.OpFlag = QStringLiteral("减项");
        cut.ShowOrder = 7;
        items.save(cut);
        cutCode = cut.FieldCode;
        db.exec(QStringLiteral("DELETE FROM GZ_BaseStandard"));
        db.exec(QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeSN, EmployeName, DepartmentName, DepartmentSN, "
                               "Field0804210005, %1) VALUES ('0101', '张丽', '收银组', '001001', 100, 30)")
                    .arg(cutCode));
        // The NULL base value is why 0102 has no 业绩奖惩 value, while 0101's 100 shows there.
        db.exec(QStringLiteral("INSERT INTO GZ_BaseStandard (EmployeSN, EmployeName, DepartmentName, DepartmentSN, "
                               "Field0804210005) VALUES ('0102', '王芳', '足疗组', '002001', NULL)"));

        dispatch::CommissionRules rules(db, store.ws.clock);
        dispatch::CommissionRule rule = rules.newRule();
        rule.TcRuleName = QStringLiteral("技师业绩");
        rule.YeJiTiChengBaoDi = yuan(100);
        // One grade from 100 to 1000 at rate 0.1, above a floor of 100. A performance of 300 gives
        // (300 − 100) × 0.1 = 20, and 160 gives 6.
        rules.save(rule, {{yuan(100), yuan(1000), 0.1}});
        db.exec(QStringLiteral("UPDATE HR_Employe SET WaiterGzRuleID = ? WHERE EmployeSN = '0102'"), {rule.TcRuleID});

        // 0102 serves: 2 units paid 50 each with a tip of 20; a sales line of
        // 3 units at 100, one free, rate 0.8 (counts 300 by list value).
        addLine("'0102', 'XM', 2, 0, 80, 1, 50, 20, 'n', 0, ''", "2024-03-10");
        // By paid value this line counts 2 paid units × 100 × 0.8 = 160; by list value it counts 3
        // × 100 = 300.
        addLine("'0102', 'XS', 3, 1, 100, 0.8, 0, 0, 'n', 0, ''", "2024-03-31");
        // 0101 sold goods with a commission of 5 per unit on 2 units.
        addLine("'', 'n', 2, 0, 30, 1, 0, 0, 'y', 5, '0101'", "2024-03-01");
        // Outside the month, cancelled, not settled: nothing counts.
        addLine("'0102', 'XM', 1, 0, 80, 1, 50, 10, 'y', 5, '0101'", "2024-04-01");
        // A cancelled line: checked out, but isCancel is y.
        addLine("'0102', 'XM', 1, 0, 80, 1, 50, 10, 'y', 5, '0101'", "2024-03-15", "y", "y");
        // Not checked out: isCheckOut is n.
        addLine("'0102', 'XM', 1, 0, 80, 1, 50, 10, 'y', 5, '0101'", "2024-03-15", "n");

        // Recharges sold by 0101: a stored-value card counts, a count card
        // counts, a time-period card does not, nor another store's.
        addRecharge("IdCard", "01", 15, "2024-03-05");
        addRecharge("JiCiCard", "01", 7, "2024-03-06");
        addRecharge("ShiDuanCard", "01", 8, "2024-03-06");
        addRecharge("IdCard", "02", 9, "2024-03-06");
        // February falls outside the month, so 0101's recharge commission is 15 + 7 = 22.
        addRecharge("IdCard", "01", 4, "2024-02-28");
    }

    // values fills the columns from WaiterCode through SalerCode, in order, as statement text. The
    // line key, date and both flags are bound. lines is shared with addRecharge, so every key is
    // unique.
    void addLine(const char *values, const char *date, const char *checkedOut = "y", const char *cancelled = "n")
    {
        store.db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, WaiterCode, isWaiterPay, Number, GiveNumber, "
                                       "Price, AgioRate, WaiterPayMoney, FeeMoney, isSaleTc, SaleTcMoney, SalerCode, "
                                       "CheckoutDate, isCheckOut, isCancel) VALUES (?, 'K1', %1, ?, ?, ?)")
                            .arg(QLatin1String(values)),
                        {QStringLiteral("L%1").arg(++lines), QLatin1String(date), QLatin1String(checkedOut),
                         QLatin1String(cancelled)});
    }

    // Each recharge is a CZ operation by 0101 on the same card. kind goes to CardTypeID and hotel
    // to HotelID.
    void addRecharge(const char *kind, const char *hotel, double commission, const char *date)
    {
        store.db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                                       "SalerCode, SaleTcMoney, CheckoutDate) VALUES (?, ?, ?, 'CZ', 'IC0001', '0101', ?, ?)"),
                        {QStringLiteral("R%1").arg(++lines), QLatin1String(hotel), QLatin1String(kind), commission,
                         QLatin1String(date)});
    }

    // Each call builds a new MonthWages over the store's database, the ZdAdoConn connection and
    // the test clock.
    MonthWages wages() { return MonthWages(store.db(), store.ws.ctx->PubDM.ZdAdoConn(), store.ws.clock); }

    // measure is written to isJsYjZsXs and read back through DispatchSettings, so in.measure
    // follows the database. Flag 0 measures performance by list value, 1 by paid value.
    MonthWages::GenerateInput march(const char *measure = "0")
    {
        store.db().exec(QStringLiteral("UPDATE SN_config SET isJsYjZsXs = ?"), {QLatin1String(measure)});
        MonthWages::GenerateInput in;
        in.year = QStringLiteral("2024");
        in.month = QStringLiteral("03");
        in.hotelId = store.ws.ctx->session.hotelId();
        in.operatorName = store.ws.ctx->session.employeName();
        in.measure = dispatch::DispatchSettings::read(store.db()).isJsYjZsXs();
        return in;
    }

    // The amount of a named column in an employee's row.
    static std::optional<Money> cell(const WageSheet &sheet, const QString &sn, const QString &name)
    {
        for (const WageColumn &c : sheet.columns)
            if (c.FieldName == name)
                for (const WageSheetRow &r : sheet.rows)
                    if (r.EmployeSN == sn)
                        return r.value(c.FieldCode);
        return std::nullopt;
    }

    HrTestStore store;
    QString cutCode;
    int lines = 0;
};

} // namespace

class TestMonthWages : public QObject
{
    Q_OBJECT
private slots:
    // Applied once for the whole run, so size checks see the touch style.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }

    void screenFits()
    {
        WageStore s;
        s.store.ws.clock.setNow(QDateTime(QDate(2024, 3, 31), QTime(22, 0)));
        auto *frm = new TFrmJs_WaiterGzHzFx(*s.store.ws.ctx);
        // On a failure the message gives the minimumSizeHint width.
        QVERIFY2(fitsDocked(frm), qPrintable(QString::number(frm->minimumSizeHint().width())));
        lookAtScreen(frm, QStringLiteral("TFrmJs_WaiterGzHzFx"));
        frm->btnCreateClick();
        lookAtScreen(frm, QStringLiteral("TFrmJs_WaiterGzHzFx_generated"));
        delete frm;
    }

    void monthCheck_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("message");
        // The year is checked before the month, so with both missing the year message wins.
        QTest::newRow("no year") << "" << "03" << "请输入年份!";
        QTest::newRow("no year nor month") << "" << "" << "请输入年份!";
        QTest::newRow("no month") << "2024" << "" << "请输入月份!";
        QTest::newRow("short year") << "24" << "03" << "年份格式不正确!";
        QTest::newRow("one-digit month") << "2024" << "2" << "月份格式不正确!";
        // Well-formed but out-of-range input, or letters, gets the combined message.
        QTest::newRow("month 13") << "2024" << "13" << "年份或月份输入不正确!";
        QTest::newRow("month 00") << "2024" << "00" << "年份或月份输入不正确!";
        QTest::newRow("letters") << "abcd" << "03" << "年份或月份输入不正确!";
        // Blanks around the values are ignored, so this month is accepted.
        QTest::newRow("blanks around") << " 2024 " << "03 " << "";
        QTest::newRow("good") << "2024" << "12" << "";
    }
    void monthCheck()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, message);
        // An empty message means the month was accepted.
        QCOMPARE(wageMonthMessage(checkWageMonth(year, month)), message);
    }

    void generateMonth_data()
    {
        QTest::addColumn<QString>("measure");
        QTest::addColumn<double>("gradeCommission");
        // Performance 300 (list value) or 160 (paid value) over the floor 100 at 0.1.
        QTest::newRow("list value") << "0" << 20.0;
        QTest::newRow("paid value") << "1" << 6.0;
    }
    void generateMonth()
    {
        QFETCH(QString, measure);
        QFETCH(double, gradeCommission);
        WageStore s;
        Db &db = s.store.db();
        // The month holds the payroll's rows; another month is left alone.
        db.exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN) VALUES "
                               "('OLD1', '2024', '03', '0101'), ('OLD2', '2024', '03', '0103'), ('FEB1', '2024', '02', '0101')"));
        MonthWages w = s.wages();
        // monthExists sees the prepared rows, so generate has a month to replace.
        QVERIFY(w.monthExists(QStringLiteral("2024"), QStringLiteral("03")));
        const WageGeneration g = w.generate(s.march(measure.toLatin1().constData()));
        // Two rows, one per base wage employee. The old row for 0103 does not carry over.
        QCOMPARE(g.rows, 2);
        QCOMPARE(g.uncomputed, QStringList());

        const WageSheet sheet = w.open(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.rows.at(0).EmployeSN, QStringLiteral("0101"));
        QCOMPARE(sheet.rows.at(0).Operator, QStringLiteral("管理员"));
        QCOMPARE(sheet.rows.at(0).CreateDate, s.store.ws.clock.today().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(sheet.rows.at(1).DepartmentName, QStringLiteral("足疗组"));
        // 推销提成 of 0101: 5 × 2 on the lines, 15 + 7 on recharges.
        QCOMPARE(WageStore::cell(sheet, "0101", "推销提成"), yuan(32));
        QCOMPARE(WageStore::cell(sheet, "0101", "业绩奖惩"), yuan(100));
        QCOMPARE(WageStore::cell(sheet, "0101", "扣款"), yuan(30));
        QCOMPARE(WageStore::cell(sheet, "0101", "服务提成"), Money());
        QCOMPARE(WageStore::cell(sheet, "0101", "业绩提成"), Money());
        // Gross 132 = 100 base + 32 推销提成; deducted 30 from 扣款; net 132 − 30 = 102.
        QCOMPARE(WageStore::cell(sheet, "0101", "应发工资"), yuan(132));
        QCOMPARE(WageStore::cell(sheet, "0101", "应扣工资"), yuan(30));
        QCOMPARE(WageStore::cell(sheet, "0101", "实发工资"), yuan(102));
        // 服务提成 100 = 2 units × 50 paid, and the 20 tip comes from the same line.
        QCOMPARE(WageStore::cell(sheet, "0102", "服务提成"), yuan(100));
        QCOMPARE(WageStore::cell(sheet, "0102", "服务小费"), yuan(20));
        QCOMPARE(WageStore::cell(sheet, "0102", "业绩提成"), yuan(gradeCommission));
        QCOMPARE(WageStore::cell(sheet, "0102", "推销提成"), Money());
        QCOMPARE(WageStore::cell(sheet, "0102", "业绩奖惩"), std::nullopt);
        // Nothing is deducted from 0102, so net = 100 + 20 + grade commission: 140 or 126.
        QCOMPARE(WageStore::cell(sheet, "0102", "实发工资"), yuan(120 + gradeCommission));
        // The first column is 推销提成, summed over both rows: 32 + 0.
        QCOMPARE(sheet.sum(sheet.columns.at(0).FieldCode), yuan(32));

        // The payroll's rows of the month are gone, February stays.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE PutoutID IN ('OLD1', 'OLD2')")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE PutoutID = 'FEB1'")).toInt(), 1);
        // New rows start with isTransfer and isBackup set to n.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE ByMonth = '03' AND isTransfer = 'n' "
                                          "AND isBackup = 'n'")).toInt(), 2);
    }

    void failedRegenerationKeepsTheMonth()
    {
        WageStore s;
        MonthWages w = s.wages();
        w.generate(s.march());
        const WageSheet before = w.open(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(before.rows.size(), 2);

        // A new line would change the sheet, but the second row fails.
        s.addLine("'0102', 'XM', 1, 0, 80, 1, 50, 10, 'n', 0, ''", "2024-03-20");
        bool failed = false;
        try {
            // The callback gets the running row count; throwing at the second row aborts the write
            // part way through.
            w.generate(s.march(), [](int rows) {
                if (rows == 2)
                    throw DbError(QStringLiteral("disk full"));
            });
        } catch (const DbError &) {
            failed = true;
        }
        QVERIFY(failed);
        const WageSheet after = w.open(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(after.rows.size(), 2);
        // The PutoutIDs are unchanged, so the old rows were never deleted: the failed regeneration
        // was rolled back as a whole.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(after.rows.at(i).PutoutID, before.rows.at(i).PutoutID);
        // Still 100: the new line's 50 is not in the sheet.
        QCOMPARE(WageStore::cell(after, "0102", "服务提成"), yuan(100));

        // Without the failure the new line counts.
        w.generate(s.march());
        // 150 = the earlier 100 + the new line's 50.
        QCOMPARE(WageStore::cell(w.open(QStringLiteral("2024"), QStringLiteral("03")), "0102", "服务提成"), yuan(150));
    }

    void itemsWithoutColumnAreNamed()
    {
        WageStore s;
        Db &db = s.store.db();
        // Turning IsUse off leaves the two items out, and generate names them in uncomputed.
        db.exec(QStringLiteral("UPDATE GZ_Item SET IsUse = 'n' WHERE FieldName IN ('服务小费', '推销提成')"));
        MonthWages w = s.wages();
        const WageGeneration g = w.generate(s.march());
        QCOMPARE(g.uncomputed, (QStringList{"推销提成", "服务小费"}));
        const WageSheet sheet = w.open(QStringLiteral("2024"), QStringLiteral("03"));
        // 服务提成 is still in use and is still computed.
        QCOMPARE(WageStore::cell(sheet, "0102", "服务提成"), yuan(100));
        QCOMPARE(WageStore::cell(sheet, "0102", "服务小费"), std::nullopt);
        // The gross counts only the items in use.
        QCOMPARE(WageStore::cell(sheet, "0101", "应发工资"), yuan(100));
    }

    void unsafeItemCodeIsNeverUsed()
    {
        WageStore s;
        Db &db = s.store.db();
        // An item whose code is not a column of the sheet (hand-edited
        // configuration) is left out and named, never put into a statement.
        db.exec(QStringLiteral("INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder) "
                               "VALUES ('x; DROP TABLE GZ_Item', '奖金', '加项', 'y', 9)"));
        // A well-formed code with no matching column is also left out.
        db.exec(QStringLiteral("INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder) "
                               "VALUES ('Field2401010099', '补贴', '加项', 'y', 10)"));
        MonthWages w = s.wages();
        const WageSheet cols = w.columns();
        // Both items are named in missingColumns instead of being used.
        QCOMPARE(cols.missingColumns, (QStringList{"奖金", "补贴"}));
        QCOMPARE(w.generate(s.march()).rows, 2);
        // The table still exists, so the bad code never ran as part of a statement.
        QVERIFY(db.tableExists(QStringLiteral("GZ_Item")));
    }

    void wageSheetWindow()
    {
        WageStore s;
        Workstation &ws = s.store.ws;
        // The clock at 2024-03-31 makes the window open on year 2024 and month 03.
        ws.clock.setNow(QDateTime(QDate(2024, 3, 31), QTime(22, 0)));
        auto *frm = new TFrmJs_WaiterGzHzFx(*ws.ctx);
        frm->show();
        QCOMPARE(frm->EdtYear->text(), QStringLiteral("2024"));
        QCOMPARE(frm->EdtMonth->text(), QStringLiteral("03"));
        QCOMPARE(frm->model()->rowCount(), 0);
        // The header already shows 推销提成 with no rows, so columns come from the items.
        QCOMPARE(frm->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("推销提成"));

        // A query with a one-digit month is refused before anything is read.
        frm->EdtMonth->setText(QStringLiteral("3"));
        frm->btnQueryClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("月份格式不正确!"));
        frm->EdtMonth->setText(QStringLiteral("13"));
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("年份或月份输入不正确!"));
        // A refused create writes nothing to GZ_PutoutByMonth.
        QCOMPARE(s.store.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth")).toInt(), 0);

        frm->EdtMonth->setText(QStringLiteral("03"));
        ws.prompter.clear();
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.texts(), QStringList());
        QCOMPARE(frm->model()->rowCount(), 3); // two employees and the footer
        QCOMPARE(frm->model()->index(2, 1).data().toString(), QStringLiteral("合 计"));
        QCOMPARE(frm->model()->index(0, 0).data().toString(), QStringLiteral("0101"));
        // 0101's 推销提成 is shown with two decimals.
        QCOMPARE(frm->model()->index(0, 2).data().toString(), QStringLiteral("32.00"));

        // Again: the question; No keeps the month as it is.
        const QString firstId = frm->model()->sheet().rows.at(0).PutoutID;
        // No is queued for the regenerate question, which defaults to No. The first PutoutID is
        // kept.
        ws.prompter.answers = {false};
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("该月份的工资已经生成过,是否重新生成?"));
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(frm->model()->sheet().rows.at(0).PutoutID, firstId);
        ws.prompter.answers = {true};
        // 服务小费 is disabled before the Yes, so the regeneration reports it as not computed; a new
        // PutoutID shows the rows were replaced.
        s.store.db().exec(QStringLiteral("UPDATE GZ_Item SET IsUse = 'n' WHERE FieldName = '服务小费'"));
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("以下工资项目没有计算: 服务小费"));
        QVERIFY(frm->model()->sheet().rows.at(0).PutoutID != firstId);

        // Print goes to the PDF folder; the footer appears once.
        const QDir folder(QDir(s.store.testDb.dir()).filePath(QStringLiteral("printed")));
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        // Two presses of btnSum still leave one footer row.
        frm->btnSumClick();
        frm->btnSumClick();
        QCOMPARE(frm->model()->rowCount(), 3);
        frm->btnPrintClick();
        QCOMPARE(folder.entryList({QStringLiteral("*.pdf")}).size(), 1);
        delete frm;
    }

    void recalculation()
    {
        WageStore s;
        Db &db = s.store.db();
        MonthWages w = s.wages();
        w.generate(s.march());
        // Raises 0101's base to 500 and the deduction to 50, and marks the row transferred.
        db.exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET Field0804210005 = 500, %1 = 50, isTransfer = 'y' "
                               "WHERE EmployeSN = '0101'").arg(s.cutCode));
        // recalculate recomputes from the stored cells: gross 500 + 32 = 532, deducted 50, net
        // 482. isTransfer goes back to n.
        w.recalculate(QStringLiteral("2024"), QStringLiteral("03"));
        const WageSheet sheet = w.open(QStringLiteral("2024"), QStringLiteral("03"));
        QCOMPARE(WageStore::cell(sheet, "0101", "应发工资"), yuan(532));
        QCOMPARE(WageStore::cell(sheet, "0101", "应扣工资"), yuan(50));
        QCOMPARE(WageStore::cell(sheet, "0101", "实发工资"), yuan(482));
        QCOMPARE(db.scalar(QStringLiteral("SELECT isTransfer FROM GZ_PutoutByMonth WHERE EmployeSN = '0101'")).toString(),
                 QStringLiteral("n"));
    }
};

QTEST_MAIN(TestMonthWages)
#include "tst_monthwages.moc"
