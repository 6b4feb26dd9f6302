// A business day with its month to date: the sections and their cells,
// the daily averages, a day without bills, categories and payment types
// without sales, the modes and the discount setting.
#include "checkout/TakingsReports.h"
#include "core/Db.h"
#include "tests/checkout/TakingsFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// Joins the seven fields with '|'. Empty fields leave adjacent bars, as in the "||" at the end of
// rows that have no discount columns.
QString rowText(const DayMonthRow &r)
{
    return QStringList{r.Field1, r.Field2, r.Field3, r.Field4, r.Field5, r.Field6, r.Field7}.join(QLatin1Char('|'));
}

// The row of a section with the caption, as text; empty when there is none.
QString find(const DayMonthTakings &t, const QString &code, const QString &caption)
{
    // A row whose Field1 is neither empty nor "XJ" opens a section. Subtotal "XJ" rows and
    // blank-code rows keep the section before them, so a subtotal is found under the section it
    // closes. The first match wins.
    QString section;
    for (const DayMonthRow &r : t.rows) {
        if (r.Field1 != QLatin1String("XJ") && !r.Field1.isEmpty())
            section = r.Field1;
        if (section == code && r.Field2 == caption)
            return rowText(r);
    }
    return {};
}

} // namespace

// init seeds the same May data before every test function, and each test reads or adds to it.
class TestTakingsDayMonth : public QObject
{
    Q_OBJECT

    std::unique_ptr<TakingsTestStore> m_store;

    Db &db() { return *m_store->db; }
    SettledTakings &data() { return m_store->data; }

    // The settings are read anew on every call instead of once in init.
    DayMonthTakings build(const QString &mode, const QString &date)
    {
        return BuildDayMonthReport(db(), readTakingsSettings(db()), mode, date);
    }

    // May 2024: bills on the 1st and the 10th, none on the 15th; one bill
    // at the end of April and one on the 16th that no report of the 15th sees.
    void addMonth()
    {
        // The category with ShowOrder 1 (洗浴类) is expected before the one with ShowOrder 2 (足疗类) in
        // the LB rows.
        db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder) VALUES "
                                 "('C1', '足疗类', 2), ('C2', '洗浴类', 1)"));
        // The subject 00010001 is the one the lines below report to; mode "1" shows it as the row
        // named 服务收入.
        db().exec(QStringLiteral("INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName) VALUES ('00010001', '101', '服务收入')"));
        db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, ReportTypeID) "
                                 "VALUES ('101', '足疗', 'C1', '00010001')"));
        // A payment type with a rate of 6.5 to the yuan, used by the 10 paid on the 10th.
        db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, IsSystem) "
                                 "VALUES ('MeiYuan', '美元', 20, 6.5, 'n')"));
        SettledTakings &d = data();
        using L = SettledTakings::Line;
        const QString first = d.bill(QStringLiteral("2024-05-01"), QStringLiteral("早班"),
                                     {{QStringLiteral("SumMoney"), 100}, {QStringLiteral("RealMoney"), 100},
                                      {QStringLiteral("WaiterFeeMoney"), 5}, {QStringLiteral("ItemGiveMoney"), 2},
                                      {QStringLiteral("InvoiceMoney"), 30}, {QStringLiteral("QianDanMoney"), 7}});
        // One unit at 100 with the 0.9 rate: on the 1st the day cell is 100.00 and the discount is
        // 100 × (1 − 0.9) = 10.00.
        L rated{QStringLiteral("C1"), 1, 100, 0, 0.9, QStringLiteral("00010001")};
        d.line(QStringLiteral("2024-05-01"), QStringLiteral("早班"), rated);
        // The 100 in cash and the 7 in QianDan become the month's 现金 and 签单 rows.
        d.payment(first, QStringLiteral("2024-05-01"), QStringLiteral("早班"), QStringLiteral("XianJin"), 100);
        d.payment(first, QStringLiteral("2024-05-01"), QStringLiteral("早班"), QStringLiteral("QianDan"), 7);
        d.hand(QStringLiteral("2024-05-01"), QStringLiteral("早班"), 2);

        // The 150 real plus the 50 deposit give the day's 200 on the 10th, which the single bill
        // also carries as its bill average.
        const QString tenth = d.bill(QStringLiteral("2024-05-10"), QStringLiteral("晚班"),
                                     {{QStringLiteral("SumMoney"), 200}, {QStringLiteral("RealMoney"), 150},
                                      {QStringLiteral("DepositaMoney"), 50}, {QStringLiteral("WaiterFeeMoney"), 10}});
        // Two units at 100 give 200 of sales. With this line the day's discount column is 100.00,
        // and the month's is 10 + 100 = 110.00.
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("晚班"), L{QStringLiteral("C1"), 2, 100, 1, 1, QStringLiteral("00010001")});
        d.payment(tenth, QStringLiteral("2024-05-10"), QStringLiteral("晚班"), QStringLiteral("XianJin"), 150);
        // The JZ row shows the 10 as paid, but the subtotal converts it at 6.5 to 65. With 250 in
        // cash and 7 in QianDan that makes 322.00.
        d.payment(tenth, QStringLiteral("2024-05-10"), QStringLiteral("晚班"), QStringLiteral("MeiYuan"), 10);
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("晚班"), 3);

        // Bills just outside the span, on April 30 and May 16, with large values (999, 99, count
        // 9). None of these numbers appear in any total checked for May 1–15.
        for (const char *date : {"2024-04-30", "2024-05-16"}) {
            const QString other = d.bill(QString::fromLatin1(date), QStringLiteral("早班"),
                                         {{QStringLiteral("SumMoney"), 999}, {QStringLiteral("WaiterFeeMoney"), 99}});
            d.line(QString::fromLatin1(date), QStringLiteral("早班"), L{QStringLiteral("C1"), 9, 100});
            d.payment(other, QString::fromLatin1(date), QStringLiteral("早班"), QStringLiteral("XianJin"), 999);
            d.hand(QString::fromLatin1(date), QStringLiteral("早班"), 9);
        }
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_store = std::make_unique<TakingsTestStore>();
        addMonth();
    }
    void cleanup()
    {
        m_store.reset();
    }

    // On the first of the month, the day, the month to date and the one-day average are the same.
    // CS rows and blank rows are skipped because their cells differ. The count of more than 20
    // rows guards against passing on a near-empty report.
    void onTheFirstTheMonthIsTheDay()
    {
        const DayMonthTakings t = build(QStringLiteral("0"), QStringLiteral("2024-05-01"));
        QCOMPARE(t.dayCount, 1);
        QCOMPARE(t.monthStart, QStringLiteral("2024-05-01"));
        // 100 of sales averaged over one day stays 100.00; the 0.9 rate gives 10.00 in both
        // discount columns.
        QCOMPARE(find(t, QStringLiteral("LB"), QStringLiteral("足疗类")), QStringLiteral("LB|足疗类|100.00|100.00|100.00|10.00|10.00"));
        int compared = 0;
        for (const DayMonthRow &r : t.rows) {
            if (r.Field1.isEmpty() || r.Field1 == QLatin1String("CS"))
                continue;
            QCOMPARE(r.Field4, r.Field3);
            QCOMPARE(r.Field5, r.Field3);
            ++compared;
        }
        QVERIFY(compared > 20);
    }

    void onTheFifteenthTheMonthRunsFromTheFirst()
    {
        const DayMonthTakings t = build(QStringLiteral("0"), QStringLiteral("2024-05-15"));
        // dayCount counts the 1st through the 15th inclusive.
        QCOMPARE(t.dayCount, 15);
        QStringList codes;
        for (const DayMonthRow &r : t.rows)
            if (codes.isEmpty() || codes.last() != r.Field1)
                codes << r.Field1;
        // Merging runs of the same code gives the order of the sections. Blank-code rows separate
        // them, and CS comes last without a subtotal.
        QCOMPARE(codes, (QStringList{"LB", "XJ", "", "QT", "XJ", "", "ZS", "XJ", "", "ZQ", "", "JZ", "XJ", "", "CS"}));
        // Every category, also without sales, and the fixed ones; a month
        // of 300.00 averages 20.00 over fifteen days; the given unit and
        // the 0.9 rate are 110.00 of discount and give.
        QStringList lb;
        // Collects the LB rows plus the first XJ row met while fewer than six rows are held, which
        // is the category subtotal.
        for (const DayMonthRow &r : t.rows)
            if (r.Field1 == QLatin1String("LB") || (r.Field1 == QLatin1String("XJ") && lb.size() < 6))
                lb << rowText(r);
        QCOMPARE(lb, (QStringList{"LB|洗浴类|0.00|0.00|0.00|0.00|0.00", "LB|足疗类|0.00|300.00|20.00|0.00|110.00",
                                  "LB|计时计价类|0.00|0.00|0.00|0.00|0.00", "LB|手写单类|0.00|0.00|0.00|0.00|0.00",
                                  "LB|套餐类|0.00|0.00|0.00|0.00|0.00", "XJ|小计|0.00|300.00|20.00|0.00|110.00"}));
        // A day without bills: the day's cells at zero, the month's values.
        QCOMPARE(find(t, QStringLiteral("QT"), QStringLiteral("技师小费")), QStringLiteral("QT|技师小费|0.00|15.00|1.00||"));
        // 2 over 15 days is 0.133…, shown as 0.13.
        QCOMPARE(find(t, QStringLiteral("ZS"), QStringLiteral("项目折扣赠送")), QStringLiteral("ZS|项目折扣赠送|0.00|2.00|0.13||"));
        QCOMPARE(find(t, QStringLiteral("ZQ"), QStringLiteral("发票")), QStringLiteral("ZQ|发票|0.00|30.00|2.00||"));
        // Payment types without payments have rows; the subtotal is in yuan
        // (10 dollars at 6.5 are 65.00).
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("现金")), QStringLiteral("JZ|现金|0.00|250.00|16.67||"));
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("美元")), QStringLiteral("JZ|美元|0.00|10.00|0.67||"));
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("挂帐")), QStringLiteral("JZ|挂帐|0.00|0.00|0.00||"));
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("签单")), QStringLiteral("JZ|签单|0.00|7.00|0.47||"));
        QStringList cs;
        for (const DayMonthRow &r : t.rows)
            if (r.Field1 == QLatin1String("CS") || (r.Field1 == QLatin1String("XJ") && r.Field2.isEmpty()))
                cs << rowText(r);
        // Guests 2 + 3 = 5 (5/15 = 0.33) and bills 2 (0.13). The month's 300 gives 150.00 per bill
        // and 60.00 per guest. On a day without bills those cells are 0, and the guest row has no
        // day cell.
        QCOMPARE(cs, (QStringList{"CS|人数||5|0.33||", "CS|结帐单数|0|2|0.13||", "CS|单均消费|0.00|150.00|||",
                                  "CS|人均消费|0.00|60.00|||"}));
        // Finds the subtotal that directly follows a JZ row, which is the payment-type subtotal.
        const int jzSubtotal = [&] {
            for (int i = 1; i < t.rows.size(); ++i)
                if (t.rows[i].Field1 == QLatin1String("XJ") && t.rows[i - 1].Field1 == QLatin1String("JZ"))
                    return i;
            return -1;
        }();
        QVERIFY(jzSubtotal > 0);
        // 322 over 15 days is 21.466…, shown as 21.47.
        QCOMPARE(rowText(t.rows[jzSubtotal]), QStringLiteral("XJ|小计|0.00|322.00|21.47||"));
    }

    void dayWithBills()
    {
        const DayMonthTakings t = build(QStringLiteral("0"), QStringLiteral("2024-05-10"));
        // On the 10th the day is 200 and the month to date is 300. 300 over 10 days is 30.00, and
        // 100.00 is the day's discount.
        QCOMPARE(find(t, QStringLiteral("LB"), QStringLiteral("足疗类")), QStringLiteral("LB|足疗类|200.00|300.00|30.00|100.00|110.00"));
        // Guests 3 today and 5 this month (5/10 = 0.50); bills 1 and 2 (0.20). The day's averages
        // are 200/1 = 200.00 per bill and 200/3 = 66.67 per guest.
        QCOMPARE(find(t, QStringLiteral("CS"), QStringLiteral("人数")), QStringLiteral("CS|人数|3|5|0.50||"));
        QCOMPARE(find(t, QStringLiteral("CS"), QStringLiteral("结帐单数")), QStringLiteral("CS|结帐单数|1|2|0.20||"));
        QCOMPARE(find(t, QStringLiteral("CS"), QStringLiteral("单均消费")), QStringLiteral("CS|单均消费|200.00|150.00|||"));
        QCOMPARE(find(t, QStringLiteral("CS"), QStringLiteral("人均消费")), QStringLiteral("CS|人均消费|66.67|60.00|||"));
    }

    // Flags in capitals count as in small letters: a bill settled "Y", a
    // hand "N" (not cancelled) and a set part "N" count, a line cancelled
    // "Y" and a hand cancelled "Y" do not.
    void flagsInCapitalsCountAlike()
    {
        SettledTakings &d = data();
        const QString day = QStringLiteral("2024-05-12");
        // A 40 bill on the 12th brings the month to 340, which over 12 days is 28.33.
        const QString bill = d.bill(day, QStringLiteral("早班"),
                                    {{QStringLiteral("SumMoney"), 40}, {QStringLiteral("RealMoney"), 40}});
        d.payment(bill, day, QStringLiteral("早班"), QStringLiteral("XianJin"), 40);
        // The hand of 4 counts, so guests reach 9 (9/12 = 0.75); the hand of 6 marked "y" does not
        // count.
        d.hand(day, QStringLiteral("早班"), 4);
        d.hand(day, QStringLiteral("早班"), 6, QStringLiteral("y"));
        d.line(day, QStringLiteral("早班"), SettledTakings::Line{QStringLiteral("C1"), 1, 40, 0, 1, QStringLiteral("00010001")});
        // A cancelled line of 5 × 100: if it were counted, the day cell would not stay at 40.00.
        SettledTakings::Line cancelled{QStringLiteral("C1"), 5, 100};
        cancelled.isCancel = QStringLiteral("y");
        d.line(day, QStringLiteral("早班"), cancelled);
        const QStringList expected{QStringLiteral("LB|足疗类|40.00|340.00|28.33|0.00|110.00"),
                                   QStringLiteral("CS|人数|4|9|0.75||"), QStringLiteral("CS|结帐单数|1|3|0.25||")};
        // The second round runs after flagsInCapitals has changed the stored flags and must give
        // the same three rows.
        for (int round = 0; round < 2; ++round) {
            const DayMonthTakings t = build(QStringLiteral("0"), day);
            QCOMPARE((QStringList{find(t, QStringLiteral("LB"), QStringLiteral("足疗类")),
                                  find(t, QStringLiteral("CS"), QStringLiteral("人数")),
                                  find(t, QStringLiteral("CS"), QStringLiteral("结帐单数"))}),
                     expected);
            data().flagsInCapitals();
        }
    }

    // Mode "1" lists subjects first. Mode "5" and the empty mode with NW on both open with the QT
    // section.
    void modesAndTheDiscountSetting_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("nw");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("by subject") << "1" << false << "KM|服务收入|0.00|300.00|20.00|0.00|110.00";
        QTest::newRow("no revenue") << "5" << false << "QT|技师小费|0.00|15.00|1.00||";
        QTest::newRow("no revenue, NW") << "" << true << "QT|技师小费|0.00|15.00|1.00||";
    }
    void modesAndTheDiscountSetting()
    {
        QFETCH(QString, mode);
        QFETCH(bool, nw);
        QFETCH(QString, firstRow);
        // Set before build so that the report reads the setting.
        data().setSpecialTypesAsDiscount(nw);
        const DayMonthTakings t = build(mode, QStringLiteral("2024-05-15"));
        QCOMPARE(rowText(t.rows.first()), firstRow);
        // Under mode "1" the second row is a fixed category with no sales, still shown with zeros.
        if (mode == QLatin1String("1"))
            QCOMPARE(rowText(t.rows[1]), QStringLiteral("KM|手写单类|0.00|0.00|0.00|0.00|0.00"));
        // Under NW the four special types are discounts, not payments.
        QCOMPARE(find(t, QStringLiteral("ZS"), QStringLiteral("签单")),
                 nw ? QStringLiteral("ZS|签单|0.00|7.00|0.47||") : QString());
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("签单")),
                 nw ? QString() : QStringLiteral("JZ|签单|0.00|7.00|0.47||"));
        // The 赠送卡 row appears in the JZ section only when NW is off.
        QCOMPARE(find(t, QStringLiteral("JZ"), QStringLiteral("赠送卡")).isEmpty(), nw);
    }

    void notADateBuildsNothing()
    {
        // A date that cannot be parsed, and text with a quote in it, must both give an empty
        // report.
        QVERIFY(build(QStringLiteral("0"), QStringLiteral("2024-13-40")).rows.isEmpty());
        QVERIFY(build(QStringLiteral("0"), QStringLiteral("x'; DROP")).rows.isEmpty());
    }

    // The first and the last day of the month must use the same number of statements, so the query
    // count does not depend on how many days the month to date spans.
    void statementsDoNotGrowWithTheMonth()
    {
        const TakingsSettings s = readTakingsSettings(db());
        db().resetCounts();
        BuildDayMonthReport(db(), s, QStringLiteral("0"), QStringLiteral("2024-05-01"));
        const qint64 first = db().statementCount();
        db().resetCounts();
        BuildDayMonthReport(db(), s, QStringLiteral("0"), QStringLiteral("2024-05-31"));
        QCOMPARE(db().statementCount(), first);
    }
};

// Generates main with a QCoreApplication, so the tests need no GUI.
QTEST_GUILESS_MAIN(TestTakingsDayMonth)
#include "tst_takingsdaymonth.moc"
