// The takings by shift: sections, rows and cells as built from settled
// bills, lines, payment rows and hands over three and four cashier shifts,
// the row totals, and two workstations building at once.
#include "checkout/TakingsReports.h"
#include "core/Db.h"
#include "tests/checkout/TakingsFixture.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;



// Each test function gets a new TakingsTestStore from init and loses it in cleanup, so bills,
// shifts and flags added by one test never show in the next.
class TestTakingsByShift : public QObject
{
    Q_OBJECT

    std::unique_ptr<TakingsTestStore> m_store;

    // Both accessors dereference m_store, so they hold only between init and cleanup.
    Db &db() { return *m_store->db; }
    SettledTakings &data() { return m_store->data; }

    // Reads the takings settings from the database anew on every call instead of keeping them;
    // statementsDoNotGrowWithTheRange reads them once, before it starts counting, so that read
    // stays out of its count.
    ShiftTakings build(const QString &mode, const QString &start, const QString &end)
    {
        return BuildDayChargeReport(db(), readTakingsSettings(db()), mode, start, end);
    }

    // Categories, goods types and subjects, and two days of settled bills
    // over the sample store's three cashier shifts (早班, 中班, 晚班): 中班
    // takes nothing, "旧班" is a shift name no longer in use.
    void addTwoDays()
    {
        // ShowOrder sets the row order: 洗浴类 at 1 comes before 足疗类 at 2 in the expected rows, and
        // 免费类 at 3 adds up to zero and gets no row.
        db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder) VALUES "
                                 "('C1', '足疗类', 2), ('C2', '洗浴类', 1), ('C3', '免费类', 3)"));
        // Only 酒水 gets a row in the expected output; the second line added below carries its
        // GoodsTypeID 00010001 as its kind.
        db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder) VALUES "
                                 "('00010001', '酒水', 'YJL', 1), ('0002', '短码', 'YJL', 2), ('00020001', '仓库', 'CK', 3)"));
        // The lines' last field names these KeMuTreeIDs; 未用科目 has no line, and in the by-subject
        // head 技师小费 directly follows 酒水收入, so it gets no row.
        db().exec(QStringLiteral("INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName) VALUES "
                                 "('00010001', '101', '服务收入'), ('00010002', '102', '酒水收入'), "
                                 "('00010003', '103', '未用科目')"));
        db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, ReportTypeID) "
                                 "VALUES ('101', '足疗', 'C1', '00010001')"));
        db().exec(QStringLiteral("INSERT INTO CK_WaterPrice (GoodsID, HotelID, Price, ReportTypeID) "
                                 "VALUES ('G1', '01', 10, '00010002')"));
        // MeiYuan converts at 6.5 for the yuan subtotal; Stopped converts at 1 and is stopped by
        // the update that follows.
        db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, IsSystem) "
                                 "VALUES ('MeiYuan', '美元', 20, 6.5, 'n'), ('Stopped', '停用', 21, 1, 'n')"));
        // Stopped loses its row but not its money: 晚班's payment subtotal of 625.00 is 100 × 6.5 −
        // 30 + 5 × 1.
        db().exec(QStringLiteral("UPDATE CW_CheckoutType SET isStop = 'y' WHERE CheckTypeID = 'Stopped'"));

        SettledTakings &d = data();
        // Bill a drives most 早班 cells: 金额折扣 5.00 is AgioMoney 3 + CashAgioMoney 2, 赠券折扣 16.00 is
        // InGiftsMoney 20 − InGiftsMoreMoney 4, and 赠劵免找, 余额小费, 发票 and 押金 come straight from their
        // fields. The discount subtotal 31.50 equals AgioZsSumMoney, while the four rows add up to
        // 29.50. QianDanMoney 30 shows only as the 签单 row, once special types count as discounts.
        const QString a = d.bill(QStringLiteral("2024-05-10"), QStringLiteral("早班"),
                                 {{QStringLiteral("SumMoney"), 200}, {QStringLiteral("WaiterFeeMoney"), 10},
                                  {QStringLiteral("ServerMoney"), 5}, {QStringLiteral("ItemGiveMoney"), 8},
                                  {QStringLiteral("AgioMoney"), 3}, {QStringLiteral("CashAgioMoney"), 2},
                                  {QStringLiteral("LtGiveMoney"), 0.5}, {QStringLiteral("InGiftsMoney"), 20},
                                  {QStringLiteral("InGiftsMoreMoney"), 4}, {QStringLiteral("AgioZsSumMoney"), 31.5},
                                  {QStringLiteral("FeeMoney"), 1}, {QStringLiteral("InvoiceMoney"), 100},
                                  {QStringLiteral("DepositaMoney"), 50}, {QStringLiteral("RealMoney"), 150},
                                  {QStringLiteral("QianDanMoney"), 30}});
        // With a, this gives 早班 2 bills; its revenue subtotal of 300.00 is their SumMoney 200 +
        // 100, and 单均消费 150.00 is 300 over 2, not the RealMoney 250 over 2.
        const QString b = d.bill(QStringLiteral("2024-05-11"), QStringLiteral("早班"),
                                 {{QStringLiteral("SumMoney"), 100}, {QStringLiteral("RealMoney"), 100}});
        // 晚班's only bill: 单均消费 60.00 is 60 over 1, and its 技师小费 is 2.00.
        const QString c = d.bill(QStringLiteral("2024-05-10"), QStringLiteral("晚班"),
                                 {{QStringLiteral("SumMoney"), 60}, {QStringLiteral("RealMoney"), 60},
                                  {QStringLiteral("WaiterFeeMoney"), 2}});
        // Under a name no shift has, this bill and its line, payments and hand reach no column;
        // they leave only zero rows for 洗浴类 and 挂帐.
        const QString old = d.bill(QStringLiteral("2024-05-10"), QStringLiteral("旧班"),
                                   {{QStringLiteral("SumMoney"), 500}, {QStringLiteral("RealMoney"), 500}});
        // The 12th lies outside every range the tests build, so this bill and the line on the 12th
        // never count.
        d.bill(QStringLiteral("2024-05-12"), QStringLiteral("早班"), {{QStringLiteral("SumMoney"), 999}});
        // The trailing "n" keeps this bill out: 结帐单数 for 早班 stays 2 and its revenue subtotal stays
        // 300.00.
        d.bill(QStringLiteral("2024-05-10"), QStringLiteral("早班"), {{QStringLiteral("SumMoney"), 777}},
               QStringLiteral("n"));

        using L = SettledTakings::Line;
        // 2 at 98 make 早班's 196.00 for 足疗类, which is also 服务收入 in mode 1.
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), L{QStringLiteral("C1"), 2, 98, 0, 1, QStringLiteral("00010001")});
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), L{QStringLiteral("00010001"), 1, 10, 0, 1, QStringLiteral("00010002")});
        // Lines are placed by their own date and shift: this one, on the 11th under 晚班, puts 98.00
        // in 晚班's column although 晚班's bill is on the 10th.
        d.line(QStringLiteral("2024-05-11"), QStringLiteral("晚班"), L{QStringLiteral("C1"), 1, 98, 0, 1, QStringLiteral("00010001")});
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("旧班"), L{QStringLiteral("C2"), 1, 38});
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), L{QStringLiteral("C3"), 1, 0});
        // TIM yields the 计时计价类 row of 50.00, with no CY_DishType entry behind it.
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), L{QStringLiteral("TIM"), 1, 50});
        L part{QStringLiteral("C1"), 10, 100};
        part.isItemOfSet = QStringLiteral("y");
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), part);
        L cancelled{QStringLiteral("C1"), 10, 100};
        cancelled.isCancel = QStringLiteral("y");
        d.line(QStringLiteral("2024-05-10"), QStringLiteral("早班"), cancelled);
        d.line(QStringLiteral("2024-05-12"), QStringLiteral("早班"), L{QStringLiteral("C1"), 10, 100});

        d.payment(a, QStringLiteral("2024-05-10"), QStringLiteral("早班"), QStringLiteral("XianJin"), 100);
        d.payment(a, QStringLiteral("2024-05-10"), QStringLiteral("早班"), QStringLiteral("IdCard"), 50);
        d.payment(b, QStringLiteral("2024-05-11"), QStringLiteral("早班"), QStringLiteral("XianJin"), 100);
        d.payment(c, QStringLiteral("2024-05-10"), QStringLiteral("晚班"), QStringLiteral("MeiYuan"), 100);
        d.payment(c, QStringLiteral("2024-05-10"), QStringLiteral("晚班"), QStringLiteral("ShuaKa"), -30);
        d.payment(c, QStringLiteral("2024-05-10"), QStringLiteral("晚班"), QStringLiteral("Stopped"), 5);
        // The 500 in cash under the old name stays out of 现金, which is 200.00 for 早班 (a's 100 +
        // b's 100).
        d.payment(old, QStringLiteral("2024-05-10"), QStringLiteral("旧班"), QStringLiteral("XianJin"), 500);
        d.payment(old, QStringLiteral("2024-05-10"), QStringLiteral("旧班"), QStringLiteral("GuaZhang"), 20);

        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("早班"), 2);
        d.hand(QStringLiteral("2024-05-11"), QStringLiteral("早班"), 3);
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("晚班"), 1);
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("旧班"), 4);
        // The hand flagged "y" is left out: 人数 for 早班 is 2 + 3 = 5, not 14.
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("早班"), 9, QStringLiteral("y"));
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_store = std::make_unique<TakingsTestStore>();
    }
    void cleanup()
    {
        m_store.reset();
    }

    void emptyRangeHasTheFixedRowsAtZero()
    {
        addTwoDays();
        const ShiftTakings t = build(QStringLiteral("0"), QStringLiteral("2030-01-01"), QStringLiteral("2030-01-31"));
        // Only the shifts in use become columns, in their order; 旧班 gets no column although it has
        // bills.
        QCOMPARE(t.shifts, (QStringList{QStringLiteral("早班"), QStringLiteral("中班"), QStringLiteral("晚班")}));
        // Without bills only the fixed rows stay: no category, payment type or subtotal rows,
        // counts print as 0 and money as 0.00.
        QCOMPARE(shiftRowsText(t), (QStringList{
            "技师小费|0.00|0.00|0.00", "服务费|0.00|0.00|0.00", "附加费|0.00|0.00|0.00", "-",
            "项目折扣赠送|0.00|0.00|0.00", "金额折扣|0.00|0.00|0.00", "零头折扣|0.00|0.00|0.00", "赠券折扣|0.00|0.00|0.00", "-",
            "送出赠劵|0.00|0.00|0.00", "赠劵免找|0.00|0.00|0.00", "余额小费|0.00|0.00|0.00", "发票|0.00|0.00|0.00",
            "押金|0.00|0.00|0.00", "-", "-",
            "人数|0|0|0", "结帐单数|0|0|0", "单均消费|0|0|0"}));
    }

    void rangeByCategoryOverThreeShifts()
    {
        addTwoDays();
        const ShiftTakings t = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        QCOMPARE(shiftRowsText(t), (QStringList{
            // 洗浴类 sold only under the old shift name: a row, in no column.
            // 免费类 adds up to 0: no row. The parts of a set and cancelled
            // lines do not count.
            "洗浴类|0.00|0.00|0.00", "足疗类|196.00|0.00|98.00", "酒水|10.00|0.00|0.00", "计时计价类|50.00|0.00|0.00",
            "技师小费|10.00|0.00|2.00", "服务费|5.00|0.00|0.00", "附加费|0.00|0.00|0.00",
            "*小计*|300.00|~|60.00", "-",
            "项目折扣赠送|8.00|0.00|0.00", "金额折扣|5.00|0.00|0.00", "零头折扣|0.50|0.00|0.00",
            "赠券折扣|16.00|0.00|0.00", "*小计*|31.50|~|0.00", "-",
            "送出赠劵|0.00|0.00|0.00", "赠劵免找|4.00|0.00|0.00", "余额小费|1.00|0.00|0.00", "发票|100.00|0.00|0.00",
            "押金|50.00|0.00|0.00", "-",
            // Each type in its own currency; a negative total keeps its row;
            // 挂帐 was taken only under the old shift name; the stopped type
            // has no row. The subtotal is in yuan: 100 dollars at 6.5 are 650.
            "现金|200.00|0.00|0.00", "充值卡|50.00|0.00|0.00", "挂帐|0.00|0.00|0.00", "刷卡|0.00|0.00|-30.00",
            "美元|0.00|0.00|100.00", "*小计*|250.00|~|625.00", "-",
            "人数|5|0|1", "结帐单数|2|0|1", "单均消费|150.00|0|60.00"}));
        // For every row, the cells past the three shown shifts stay empty optionals, up to
        // kMaxTakingsShifts.
        for (const ShiftTakingsRow &r : t.rows)
            for (int i = 3; i < kMaxTakingsShifts; ++i)
                QVERIFY2(!r.cells[i], qPrintable(r.Field1));
    }

    void modesAndDiscountSetting_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("nw");
        QTest::addColumn<QStringList>("head");      // the first rows
        QTest::addColumn<QStringList>("discounts"); // the discount section's captions
        const QStringList four{"项目折扣赠送", "金额折扣", "零头折扣", "赠券折扣"};
        // Mode 1 groups revenue by subject: 服务收入 gathers the two 足疗类 lines and 酒水收入 the 酒水 line.
        QTest::newRow("by subject, YW") << "1" << false
                                        << QStringList{"服务收入|196.00|0.00|98.00", "酒水收入|10.00|0.00|0.00", "技师小费|10.00|0.00|2.00"}
                                        << four;
        // Special types by ShowOrder: 赠送卡 3, 签单 9, 跑单 10, 经理餐 11.
        QTest::newRow("no revenue, NW") << "2" << true << QStringList{"技师小费|10.00|0.00|2.00"}
                                        << four + QStringList{"赠送卡", "签单", "跑单", "经理餐"};
        // An empty mode, like "2", lists no revenue rows before 技师小费.
        QTest::newRow("empty mode") << "" << false << QStringList{"技师小费|10.00|0.00|2.00"} << four;
    }
    void modesAndDiscountSetting()
    {
        QFETCH(QString, mode);
        QFETCH(bool, nw);
        QFETCH(QStringList, head);
        QFETCH(QStringList, discounts);
        addTwoDays();
        data().setSpecialTypesAsDiscount(nw);
        const ShiftTakings t = build(mode, QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        const QStringList rows = shiftRowsText(t);
        QCOMPARE(rows.mid(0, head.size()), head);
        int first = 0;
        // Finds the first discount caption; a missing one fails the check that follows instead of
        // running past the rows.
        while (first < t.rows.size() && t.rows[first].Field1 != QStringLiteral("项目折扣赠送"))
            ++first;
        QVERIFY(first < t.rows.size());
        QStringList captions;
        // Stops at the first row that is not a Line, the section's subtotal, so captions hold only
        // the section's lines.
        for (int i = first; t.rows[i].kind == TakingsRowKind::Line; ++i)
            captions << t.rows[i].Field1;
        QCOMPARE(captions, discounts);
        // 签单's 30.00 is bill a's QianDanMoney.
        if (nw)
            QVERIFY(rows.contains(QStringLiteral("签单|30.00|0.00|0.00")));
    }

    // Each line row's total is the sum of its cells over every shift the
    // report shows; the average row, separators and subtotals with a
    // shift without bills have none.
    static void verifyTotals(ShiftTakings &t, QHash<QString, QString> &totals)
    {
        // Fills FiledHz on every row; totals is keyed by caption, so a later row with the same
        // caption would replace an earlier one.
        AddRowTotals(t);
        totals.clear();
        for (const ShiftTakingsRow &r : std::as_const(t.rows)) {
            // 单均消费 is a Line row but an average, so like the separators it must carry no total.
            if (r.kind != TakingsRowKind::Line || r.Field1 == QStringLiteral("单均消费")) {
                if (r.Field1 == QStringLiteral("单均消费") || r.kind == TakingsRowKind::Separator)
                    QVERIFY2(r.FiledHz.isEmpty(), qPrintable(r.Field1));
                continue;
            }
            Money sum;
            for (int i = 0; i < t.shifts.size(); ++i) {
                Money v;
                // A missing or unparsable cell fails the check instead of counting as zero; count
                // rows parse as money too, so the 人数 total prints with two decimals.
                QVERIFY2(r.cells[size_t(i)] && Money::parse(*r.cells[size_t(i)], &v), qPrintable(r.Field1));
                sum += v;
            }
            QCOMPARE(r.FiledHz, sum.toString(2));
            totals.insert(r.Field1, r.FiledHz);
        }
    }

    void rowTotalsCoverEveryShift()
    {
        addTwoDays();
        ShiftTakings three = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        QCOMPARE(three.shifts.size(), 3);
        QHash<QString, QString> byThree;
        verifyTotals(three, byThree);
        QVERIFY(!byThree.value(QStringLiteral("结帐单数")).isEmpty());

        // 夜班 becomes a fourth column: 技师小费 totals 10 + 0 + 2 + 4 = 16, 人数 5 + 0 + 1 + 6 = 12, and
        // 结帐单数 2 + 0 + 1 + 1 = 4.
        data().addFourthShift();
        data().bill(QStringLiteral("2024-05-10"), QStringLiteral("夜班"),
                     {{QStringLiteral("SumMoney"), 40}, {QStringLiteral("RealMoney"), 40}, {QStringLiteral("WaiterFeeMoney"), 4}});
        data().hand(QStringLiteral("2024-05-10"), QStringLiteral("夜班"), 6);
        ShiftTakings four = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        QCOMPARE(four.shifts.size(), 4);
        QHash<QString, QString> totals;
        verifyTotals(four, totals);
        QCOMPARE(totals.value(QStringLiteral("技师小费")), QStringLiteral("16.00"));
        QCOMPARE(totals.value(QStringLiteral("人数")), QStringLiteral("12.00"));
        QCOMPARE(totals.value(QStringLiteral("结帐单数")), QStringLiteral("4.00"));
        QCOMPARE(totals.value(QStringLiteral("附加费")), QStringLiteral("0.00"));

        // A fifth shift counts in every total like the first four.
        data().addShift(QStringLiteral("班5"), 5);
        // 班5's bill adds 5 to 技师小费 (16 + 5 = 21) and one bill to 结帐单数 (4 + 1 = 5).
        data().bill(QStringLiteral("2024-05-10"), QStringLiteral("班5"),
                     {{QStringLiteral("SumMoney"), 100}, {QStringLiteral("RealMoney"), 100}, {QStringLiteral("WaiterFeeMoney"), 5}});
        ShiftTakings five = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        QCOMPARE(five.shifts.size(), 5);
        QHash<QString, QString> byFive;
        verifyTotals(five, byFive);
        QCOMPARE(byFive.value(QStringLiteral("技师小费")), QStringLiteral("21.00"));
        QCOMPARE(byFive.value(QStringLiteral("结帐单数")), QStringLiteral("5.00"));
    }

    void moreThanNineShiftsBuildNothing()
    {
        // Seven added shifts make ten, with the store's three.
        for (int i = 4; i <= 10; ++i)
            data().addShift(QStringLiteral("班%1").arg(i), i);
        const ShiftTakings t = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        // With ten shifts the flag is set and no row is built at all.
        QVERIFY(t.tooManyShifts);
        QVERIFY(t.rows.isEmpty());
        // With 班10 gone, nine shifts remain; the ninth column is cells[8], filled with 0.00
        // although no bill exists.
        db().exec(QStringLiteral("DELETE FROM Sys_BanCi WHERE BanCiName = '班10'"));
        const ShiftTakings nine = build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"));
        QVERIFY(!nine.tooManyShifts);
        QCOMPARE(nine.rows.first().cells[8], std::optional<QString>(QStringLiteral("0.00")));
    }

    // Flags in capitals count as in small letters, as the database
    // compares text: the same rows and cells.
    void flagsInCapitalsCountAlike()
    {
        addTwoDays();
        const QStringList small =
            shiftRowsText(build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11")));
        QVERIFY(small.contains(QStringLiteral("足疗类|196.00|0.00|98.00")));
        // The same range, built again after the flags are written in capitals, must give the
        // identical list.
        data().flagsInCapitals();
        QCOMPARE(shiftRowsText(build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"))),
                 small);
    }

    void statementsDoNotGrowWithTheRange()
    {
        addTwoDays();
        const TakingsSettings s = readTakingsSettings(db());
        // The settings are read before the reset, so only the build's statements count; a two-year
        // range must take exactly as many as one day.
        db().resetCounts();
        BuildDayChargeReport(db(), s, QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-10"));
        const qint64 day = db().statementCount();
        db().resetCounts();
        BuildDayChargeReport(db(), s, QStringLiteral("0"), QStringLiteral("2023-01-01"), QStringLiteral("2024-12-31"));
        QCOMPARE(db().statementCount(), day);
    }

    void twoWorkstationsBuildingAtOnceGetTheirOwnFigures()
    {
        addTwoDays();
        // Each day has its own expected list, and the two differ, so a thread handed the other
        // day's figures is caught.
        const QStringList day10 = shiftRowsText(build(QStringLiteral("0"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-10")));
        const QStringList day11 = shiftRowsText(build(QStringLiteral("0"), QStringLiteral("2024-05-11"), QStringLiteral("2024-05-11")));
        QVERIFY(day10 != day11);
        std::atomic<int> mismatches{0};
        const auto workstation = [&](const QString &date, const QStringList &expected) {
            // Each thread opens its own connection and reads its own settings, as a separate
            // workstation would.
            auto conn = m_store->testDb.connect();
            const TakingsSettings s = readTakingsSettings(*conn);
            // Fifteen builds per thread make overlap likely; mismatches go into an atomic because
            // both threads write it, and it is checked only after both joins.
            for (int i = 0; i < 15; ++i)
                if (shiftRowsText(BuildDayChargeReport(*conn, s, QStringLiteral("0"), date, date)) != expected)
                    ++mismatches;
        };
        std::thread a(workstation, QStringLiteral("2024-05-10"), day10);
        std::thread b(workstation, QStringLiteral("2024-05-11"), day11);
        a.join();
        b.join();
        QCOMPARE(mismatches.load(), 0);
    }
};

// QTEST_GUILESS_MAIN starts no widget application; this report needs only the database.
QTEST_GUILESS_MAIN(TestTakingsByShift)
#include "tst_takingsbyshift.moc"
