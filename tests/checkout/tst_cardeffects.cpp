// What a settlement does to member accounts, inside one unit of work on
// the sample store: stored-value, gift and on-account payments with their
// points and rates, the points card, count and period cards, and a bill
// settled again giving back what it did first.
#include "checkout/CheckoutCardEffects.h"
#include "core/CrossDbTransaction.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// Bill serial stamped on every session from session(); logRows() filters HY_CardValueOpLog by it,
// so only this settlement's rows are compared.
const QString kCksn = QStringLiteral("SN2612070001");

// Turns a test double into Money so expected values compare as Money with the amounts read back
// from the database.
Money m(double v)
{
    return Money::fromDouble(v);
}

} // namespace

// Each test starts from a fresh TestDb and CheckoutDesk made in init(), so member rows, config and
// bands rewritten by one test never reach the next.
class TestCardEffects : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Built over *m_testDb in init(), which is why cleanup() releases the desk before the database
    // it was built on.
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &d() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    // Operator identity passed to every card function; it belongs to the workstation logged in as
    // "002" in init().
    const OperatorSession &op() { return m_desk->ws.ctx->session; }

    // A session on the fixture's threeHands bill, given the shared serial kCksn and a business
    // date matching the day the clock is set to in init().
    std::unique_ptr<CheckoutSession> session()
    {
        auto s = d().session(d().bills.threeHands);
        s->CKSN = kCksn;
        s->BuziDate = QStringLiteral("2026-12-07");
        return s;
    }
    // Rewrites one member row for a case: mode goes into isCalJiFenAndAgio, balance or uses into
    // MoneyOrTimes, and consumption is reset to 200, so later checks expect 200 plus what was
    // spent. The credit flag defaults to "否", so owing is refused unless a case passes "是".
    void card(const QString &code, const QString &mode, double points, double rate, double balance,
              const QString &canCredit = QStringLiteral("否"))
    {
        db().exec(QStringLiteral("UPDATE HY_Member SET isCalJiFenAndAgio = ?, NowJiFen = ?, AgioRate = ?, MoneyOrTimes = ?, "
                                 "XFMoneyOrTimes = 200, isQianZhangXiaoFei = ? WHERE CardCode = ?"),
                  {mode, points, rate, balance, canCredit, code});
    }
    // Sets the points rule and its percent on every CY_config row, since the statement has no
    // WHERE clause.
    void rules(const QString &rule, double percent)
    {
        db().exec(QStringLiteral("UPDATE CY_config SET isJiFenNorm = ?, JiFenPercent = ?"), {rule, percent});
    }
    // Points bands 0-180 (1) and 180-360 (3); rate bands 0-1000 (1) and
    // 1000-5000 (0.8).
    void bands()
    {
        // Both band tables are emptied first so only the four bands below exist, whatever the
        // fixture held.
        db().exec(QStringLiteral("DELETE FROM Hy_JiFen"));
        db().exec(QStringLiteral("DELETE FROM HY_JiFenAgioRate"));
        // Points bands for HotelID '01'; the tests show a lower limit counts as inside its band
        // and an upper limit does not: 180 earns 3, not 1.
        db().exec(QStringLiteral("INSERT INTO Hy_JiFen (JiFenID, HotelID, XfDownLimit, XfUpLimit, JiFen) VALUES "
                                 "('B1', '01', 0, 180, 1), ('B2', '01', 180, 360, 3)"));
        // Rate bands keyed by points held; a balance of 1040 points lands in R2 and gives 0.8.
        db().exec(QStringLiteral("INSERT INTO HY_JiFenAgioRate (JFAgioID, HotelID, JFDownLimit, JFUpLimit, AgioRate) VALUES "
                                 "('R1', '01', 0, 1000, 1), ('R2', '01', 1000, 5000, 0.8)"));
    }
    // Reads one scalar and turns it into Money, so empty and numeric columns compare the same way
    // as expected amounts.
    Money value(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    // The column name is formatted into the SQL text, while the card code is bound as a parameter.
    Money member(const QString &column, const QString &code)
    {
        return value(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = ?").arg(column), {code});
    }
    // The settlement's log rows: kind, op, value change, points change, old
    // and new value, memo.
    QStringList logRows()
    {
        // One space-joined string per log row, ordered by CardOpLsh, so a whole settlement can be
        // compared with a single QStringList.
        QStringList out;
        for (const QSqlRecord &r :
             db().rows(QStringLiteral("SELECT CardCode, CardTypeID, OpTypeFlag, CardValue, JiFenValue, OldCardValue, "
                                      "NowCardValue, Memo, CheckoutDate FROM HY_CardValueOpLog WHERE CKSN = ? "
                                      "ORDER BY CardOpLsh"),
                       {kCksn})) {
            // Money columns are printed with two decimals, so a change of -20 appears as -20.00
            // and matches the expected text exactly.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                            Money::fromVariant(r.value(3)).toString(2), Money::fromVariant(r.value(4)).toString(2),
                            Money::fromVariant(r.value(5)).toString(2), Money::fromVariant(r.value(6)).toString(2),
                            r.value(7).toString(), r.value(8).toString());
        }
        return out;
    }
    // A pay slot whose VipType repeats the check type; attach, when given, is the second account
    // id that turns up as the log row's memo.
    static PaySlot slot(const QString &type, const QString &name, const QString &pay, const QString &vipId,
                        const QString &attach = {})
    {
        PaySlot p;
        p.CheckTypeID = type;
        p.CheckTypeName = name;
        p.PayMoney = pay;
        p.VipType = type;
        p.VipID = vipId;
        p.AttachVipID = attach;
        return p;
    }

private slots:
    void init()
    {
        // Guard from the test support headers, run before anything touches the database.
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        d().ws.loginAs(QStringLiteral("002"));
        // Fixed clock; pointsCard expects this exact minute on the card face text.
        d().ws.clock.set(QDateTime(QDate(2026, 12, 7), QTime(21, 30)));
        // Every test starts with the same points and rate bands.
        bands();
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // A stored-value card paying a slot: balance, points, rate and the slot's
    // points text by the points rule and the card's mode; refusals leave
    // nothing once the unit of work rolls back.
    void storedValuePayment_data()
    {
        // Inputs: points rule, percent, card mode, starting points, credit flag, slot amount and
        // points base. Expected: refusal text, slot points text, balance, points, rate.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("startPoints");
        QTest::addColumn<QString>("canCredit");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<double>("jiFenMoney");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("payJiFen");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("rate");

        const QString no = QStringLiteral("否");
        const QString bandsMissing = QStringLiteral("会员管理中的消费积分基准没有设置完整,请重新设置后再结帐!");
        // A 0.00 slot still earns points: 100 + 50 = 150, and the balance stays 1000.
        QTest::newRow("0.00 slot still earns") << "0" << 0.0 << "1" << 100.0 << no << "0.00" << 50.0 << "" << "50" << 1000.0
                                               << 150.0 << 0.9;
        // Rule 0 earns the points base as it stands: 100 + 88.5 = 188.5, and the balance goes 1000
        // - 20 = 980.
        QTest::newRow("rule 0 plain text") << "0" << 0.0 << "1" << 100.0 << no << "20.00" << 88.5 << "" << "88.5" << 980.0
                                           << 188.5 << 0.9;
        // Rule 2 scales the base: 88.5 × 0.5 = 44.25, so points become 144.25.
        QTest::newRow("rule 2 at 0.5") << "2" << 0.5 << "1" << 100.0 << no << "20.00" << 88.5 << "" << "44.25" << 980.0
                                       << 144.25 << 0.9;
        // Rule 1 looks the base up in the bands: 180 falls in B2, earning 3, shown as "3.00", so
        // 100 + 3 = 103.
        QTest::newRow("rule 1 band at 180") << "1" << 0.0 << "1" << 100.0 << no << "20.00" << 180.0 << "" << "3.00" << 980.0
                                            << 103.0 << 0.9;
        // 400 is past the last band (360), so the payment is refused and the rolled-back unit
        // leaves balance 1000 and points 100.
        QTest::newRow("rule 1 no band for 400") << "1" << 0.0 << "1" << 100.0 << no << "20.00" << 400.0 << bandsMissing
                                                << "" << 1000.0 << 100.0 << 0.9;
        // Mode 0 earns nothing but still debits: text "0", points stay 100, balance 980.
        QTest::newRow("mode 0 earns nothing") << "0" << 0.0 << "0" << 100.0 << no << "20.00" << 88.5 << "" << "0" << 980.0
                                              << 100.0 << 0.9;
        // Mode 2 sets the rate from the points after earning: 150 is in R1, so the rate becomes 1.
        QTest::newRow("mode 2 takes a band rate of 1") << "0" << 0.0 << "2" << 100.0 << no << "20.00" << 50.0 << "" << "50"
                                                       << 980.0 << 150.0 << 1.0;
        // 990 + 50 = 1040 points lands in R2, so the rate becomes 0.8.
        QTest::newRow("mode 2 takes 0.8 past 1000") << "0" << 0.0 << "2" << 990.0 << no << "20.00" << 50.0 << "" << "50"
                                                    << 980.0 << 1040.0 << 0.8;
        // 4990 + 50 = 5040 points is past R2's 5000, so no rate band applies and the payment is
        // refused.
        QTest::newRow("mode 2 no rate band") << "0" << 0.0 << "2" << 4990.0 << no << "20.00" << 50.0
                                             << "会员管理中的积分折扣率基准没有设置完整,请重新设置后再结帐!" << ""
                                             << 1000.0 << 4990.0 << 0.9;
        // 1000.01 against a balance of 1000 on a card that may not owe is refused.
        QTest::newRow("may not owe") << "0" << 0.0 << "0" << 100.0 << no << "1000.01" << 0.0 << "该卡不允许赊帐消费!" << ""
                                     << 1000.0 << 100.0 << 0.9;
        // A card that may owe goes negative: 1000 - 1200 = -200.
        QTest::newRow("may owe") << "0" << 0.0 << "0" << 100.0 << QStringLiteral("是") << "1200.00" << 0.0 << "" << "0"
                                 << -200.0 << 100.0 << 0.9;
        // Paying exactly the balance needs no credit and leaves 0.
        QTest::newRow("exactly the balance") << "0" << 0.0 << "0" << 100.0 << no << "1000.00" << 0.0 << "" << "0" << 0.0
                                             << 100.0 << 0.9;
    }
    void storedValuePayment()
    {
        QFETCH(QString, rule);
        QFETCH(double, percent);
        QFETCH(QString, mode);
        QFETCH(double, startPoints);
        QFETCH(QString, canCredit);
        QFETCH(QString, pay);
        QFETCH(double, jiFenMoney);
        QFETCH(QString, refusal);
        QFETCH(QString, payJiFen);
        QFETCH(double, balance);
        QFETCH(double, points);
        QFETCH(double, rate);
        rules(rule, percent);
        card(QStringLiteral("IC0001"), mode, startPoints, 0.9, 1000, canCredit);
        auto s = session();
        s->JiFenMoney = m(jiFenMoney);
        // The cash slot sits at index 0 so the test can show that only the card slot at index 1
        // gets an effect, while cash still gets points text "0".
        s->PaySlots = {slot(QStringLiteral("XianJin"), QStringLiteral("现金"), QStringLiteral("5.00"), {}),
                       slot(QStringLiteral("IdCard"), QStringLiteral("充值卡"), pay, QStringLiteral("IC0001"),
                            QStringLiteral("FC0001"))};
        {
            // Both sides of the unit are the same database; leaving the block without commit()
            // must leave no trace, which the checks on refused cases rely on.
            CrossDbTransaction work(db(), db());
            const CardPayResult r = CardPayDeduct(work, *s, op(), d().ws.clock);
            QCOMPARE(r.message(), refusal);
            if (r.ok()) {
                QCOMPARE(s->PaySlots[1].PayJiFen, payJiFen);
                QCOMPARE(s->PaySlots[1].VipPriorValue, QStringLiteral("1000.00"));
                QCOMPARE(s->PaySlots[0].PayJiFen, QStringLiteral("0"));
                QCOMPARE(r.effects.size(), 1);
                QCOMPARE(r.effects[0].slot, 1);
                QCOMPARE(r.effects[0].before, m(1000));
                QCOMPARE(r.effects[0].after, m(balance));
                // Committed only when accepted; refused cases fall through to the rollback.
                work.commit();
            }
        }
        // Read after the unit has ended, so these checks see what was committed, or the starting
        // values after a rollback.
        QCOMPARE(member(QStringLiteral("MoneyOrTimes"), QStringLiteral("IC0001")), m(balance));
        QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("IC0001")), m(points));
        QCOMPARE(member(QStringLiteral("AgioRate"), QStringLiteral("IC0001")), m(rate));
        if (refusal.isEmpty()) {
            const Money paid = Money::fromDouble(pay.toDouble());
            // Consumption grows by the amount paid, e.g. 200 + 20 = 220.
            QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("IC0001")), m(200) + paid);
            // One XF row: value change is minus the payment, points change is the points gained,
            // old value 1000, and the memo is the attached id FC0001, e.g. "IC0001 IdCard XF
            // -20.00 88.50 1000.00 980.00 FC0001 2026-12-07".
            QCOMPARE(logRows(), QStringList{QStringLiteral("IC0001 IdCard XF %1 %2 1000.00 %3 FC0001 2026-12-07")
                                                .arg((-paid).toString(2), (m(points) - m(startPoints)).toString(2),
                                                     m(balance).toString(2))});
        } else {
            QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("IC0001")), m(200));
            QVERIFY(logRows().isEmpty());
        }
    }

    // An on-account client owes more, within its limit checked on the value
    // read inside the unit of work; missing accounts are refused by name.
    void onAccountAndMissingAccounts()
    {
        rules(QStringLiteral("0"), 0);
        // Limit 450 with points switched on; the fixture account already owes 300, as
        // VipPriorValue shows.
        db().exec(QStringLiteral("UPDATE HY_QianYueKF SET LimitMoney = 450, isCalJiFenAndAgio = '1' WHERE WldwID = 'GZ0001'"));
        auto s = session();
        s->JiFenMoney = m(150);
        s->PaySlots = {slot(QStringLiteral("GuaZhang"), QStringLiteral("挂帐"), QStringLiteral("150.00"), QStringLiteral("GZ0001"))};
        {
            CrossDbTransaction work(db(), db());
            const CardPayResult r = CardPayDeduct(work, *s, op(), d().ws.clock);
            QVERIFY(r.ok());
            // Owed amounts grow rather than shrink: 300 + 150 = 450, exactly the limit, which is
            // allowed.
            QCOMPARE(s->PaySlots[0].VipPriorValue, QStringLiteral("300.00"));
            QCOMPARE(r.effects[0].after, m(450));
            work.commit();
        }
        QCOMPARE(value(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = 'GZ0001'")), m(450));
        // 150 points earned on the 150 paid bring the account to 170.
        QCOMPARE(value(QStringLiteral("SELECT NowJiFen FROM HY_QianYueKF WHERE WldwID = 'GZ0001'")), m(170));
        // Unlike stored-value rows, the on-account value change is positive (+150), and old and
        // new are what is owed.
        QCOMPARE(logRows(), QStringList{QStringLiteral("GZ0001 GuaZhang XF 150.00 150.00 300.00 450.00 GZ0001 2026-12-07")});

        // One cent more than the limit leaves: refused, nothing kept.
        s->PaySlots[0].PayMoney = QStringLiteral("0.01");
        {
            // 450 + 0.01 exceeds the limit; without commit() the unit rolls back.
            CrossDbTransaction work(db(), db());
            QCOMPARE(CardPayDeduct(work, *s, op(), d().ws.clock).message(),
                     QStringLiteral("本次挂帐金额与原先的挂帐金额之和大于挂帐上限!"));
        }
        QCOMPARE(value(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = 'GZ0001'")), m(450));

        // Accounts that are not there.
        s->PaySlots = {slot(QStringLiteral("IdCard"), QStringLiteral("充值卡"), QStringLiteral("10.00"), QStringLiteral("IC9999"))};
        // Codes absent from the fixture, one for each kind of lookup.
        s->VipCardCode = QStringLiteral("JF9999");
        s->DbJiCiCardNo = QStringLiteral("JC9999");
        s->DbJiCiCardNowTimes = 1;
        // A single unit serves all three refusals and is never committed.
        CrossDbTransaction work(db(), db());
        QCOMPARE(CardPayDeduct(work, *s, op(), d().ws.clock).message(), QStringLiteral("充值卡客户不存在,不能结帐!"));
        // The points-card refusal begins with the card code; the stored-value refusal does not
        // name it.
        QCOMPARE(PointCardSettle(work, *s, op(), d().ws.clock).message(), QStringLiteral("JF9999积分卡不存在,不能结帐!"));
        QCOMPARE(CountCardDeduct(work, *s, op(), d().ws.clock).message(), QStringLiteral("JC9999客户不存在,不能结帐!"));
    }

    // A count card loses its uses, a period card keeps its value; both count
    // the uses as consumption. A band rate of 1 is not taken by count cards.
    void countAndPeriodCards_data()
    {
        // Expected value is what MoneyOrTimes holds after the uses: fewer for a count card,
        // unchanged for a period card.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("uses");
        QTest::addColumn<double>("startValue");
        QTest::addColumn<double>("value");
        // Count card: 10 - 2 = 8 uses left.
        QTest::newRow("count card") << "JC0001" << "JiCiCard" << 2.0 << 10.0 << 8.0;
        // Period card: value 5 is not reduced by the 2 uses.
        QTest::newRow("period card") << "SD0001" << "ShiDuanCard" << 2.0 << 5.0 << 5.0;
    }
    void countAndPeriodCards()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(double, uses);
        QFETCH(double, startValue);
        QFETCH(double, value);
        rules(QStringLiteral("0"), 0);
        // Mode 2 with rate 0.9: 10 + 40 = 50 points would fall in R1 at rate 1, yet the rate is
        // expected to stay 0.9.
        card(code, QStringLiteral("2"), 10, 0.9, startValue);
        auto s = session();
        s->JiFenMoney = m(40);
        s->DbJiCiCardNo = code;
        s->EdtCardGroupID = kind;
        s->DbJiCiCardNowTimes = uses;
        // Overwritten by the call with the value before the deduction, as the check after the unit
        // shows.
        s->DbJiCiCardCanTimes = 99;
        {
            CrossDbTransaction work(db(), db());
            const CountCardResult r = CountCardDeduct(work, *s, op(), d().ws.clock);
            QVERIFY(r.ok());
            QCOMPARE(r.effect.before, m(startValue));
            QCOMPARE(r.effect.after, m(value));
            work.commit();
        }
        QCOMPARE(s->JiCiJiFen, 40.0);
        // CanTimes becomes the starting value, 10 or 5, replacing 99.
        QCOMPARE(s->DbJiCiCardCanTimes, startValue);
        QCOMPARE(member(QStringLiteral("MoneyOrTimes"), code), m(value));
        // Consumption counts uses, not money: 200 + 2 = 202.
        QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), code), m(200 + uses));
        QCOMPARE(member(QStringLiteral("NowJiFen"), code), m(50));
        QCOMPARE(member(QStringLiteral("AgioRate"), code), m(0.9));
        // Period-card rows log 0.00 for old and new values; count-card rows log the uses before
        // and after.
        const QString values = kind == QLatin1String("JiCiCard")
                                   ? QStringLiteral("%1 %2").arg(m(startValue).toString(2), m(value).toString(2))
                                   : QStringLiteral("0.00 0.00");
        QCOMPARE(logRows(), QStringList{QStringLiteral("%1 %2 XF %3 40.00 %4 %1 2026-12-07")
                                            .arg(code, kind, m(-uses).toString(2), values)});
    }

    // The points card of the bill: points, consumption, the header's points,
    // the value text and the visual card's block.
    void pointsCard()
    {
        rules(QStringLiteral("0"), 0);
        // Mode 1, 500 points, zero balance; the fixture row supplies the name, face number and
        // expiry shown on the card face.
        card(QStringLiteral("JF0001"), QStringLiteral("1"), 500, 0.9, 0);
        // Footers 1 and 6 open and close the card face text.
        db().exec(QStringLiteral("UPDATE CY_config SET CardFoot1 = '欢迎光临', CardFoot6 = '谢谢惠顾'"));
        auto s = session();
        s->VipCardKind = QStringLiteral("JiFenCard");
        s->VipCardCode = QStringLiteral("JF0001");
        s->JiFenMoney = m(120.5);
        s->EdtRealMoney = m(120.5);
        // Adds to the logged value but not to consumption: the log shows 140.50 = 120.5 + 20,
        // while consumption goes 200 → 320.5.
        s->EdtItemCheckMoney = m(20);
        // Existing text is kept, and the points summary is appended after a space.
        s->VipValueStr = QStringLiteral("x");
        {
            CrossDbTransaction work(db(), db());
            const PointCardResult r = PointCardSettle(work, *s, op(), d().ws.clock);
            QVERIFY(r.ok());
            QCOMPARE(r.effect.consumed, m(120.5));
            work.commit();
        }
        QCOMPARE(s->qryCheck.BillJiFen, 120.5);
        // The header text shows the new total rounded (621), while the card face keeps 620.5.
        QCOMPARE(s->VipValueStr, QStringLiteral("x 积分卡(F0003):前分 500 后分 621"));
        // Line break written as LF then CR, in that order.
        const QString crlf = QStringLiteral("\n\r");
        QCOMPARE(s->CardFaceText, QStringLiteral("欢迎光临") + crlf + crlf + QStringLiteral("客户姓名:李四") + crlf
                                      + QStringLiteral("会员卡种:积分卡") + crlf + QStringLiteral("卡面编号:F0003") + crlf
                                      + QStringLiteral("原有积分:500") + crlf + QStringLiteral("本次积分:120.5") + crlf
                                      + QStringLiteral("累计积分:620.5") + crlf + QString(23, QLatin1Char('*')) + crlf
                                      + QStringLiteral("卡类原值:0") + crlf + QStringLiteral("本次消费:0") + crlf
                                      + QStringLiteral("当前余额:0") + crlf + QStringLiteral("发卡时间:26-12-07 21:30") + crlf
                                      + QStringLiteral("卡有效期:2025-01-01") + crlf + QStringLiteral("谢谢惠顾") + crlf);
        QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("JF0001")), m(620.5));
        QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("JF0001")), m(320.5));
        QCOMPARE(logRows(), QStringList{QStringLiteral("JF0001 JiFenCard XF 140.50 120.50 0.00 0.00 JF0001 2026-12-07")});

        // A card that earns nothing keeps its points and leaves none on the header.
        card(QStringLiteral("JF0001"), QStringLiteral("0"), 500, 0.9, 0);
        s->VipValueStr.clear();
        // A new unit on the same session after switching the card to mode 0; it is never
        // committed.
        CrossDbTransaction work(db(), db());
        QVERIFY(PointCardSettle(work, *s, op(), d().ws.clock).ok());
        QCOMPARE(s->qryCheck.BillJiFen, 0.0);
        // With the text cleared first, the appended summary starts with a space and shows 0 before
        // and after.
        QCOMPARE(s->VipValueStr, QStringLiteral(" 积分卡(F0003):前分 0 后分 0"));
        QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("JF0001")), m(500));
    }

    // A bill settled again, paid 50 by a stored-value card and 2 uses of a
    // count card, now 70 and 3 uses: everything given back first (the new
    // "before" includes it), points taken below 0 and credited anew from 0,
    // four log rows in one unit of work on one clock tick.
    void settledAgain()
    {
        rules(QStringLiteral("0"), 0);
        // Stored-value card: balance 1000, points 10, mode 1.
        card(QStringLiteral("IC0001"), QStringLiteral("1"), 10, 0.9, 1000);
        // Count card holding 8 uses after the earlier settlement.
        card(QStringLiteral("JC0001"), QStringLiteral("0"), 0, 1, 8);
        auto s = session();
        CheckoutPayment paid;
        paid.CKSN = kCksn;
        paid.CheckTypeID = paid.VipType = QStringLiteral("IdCard");
        paid.VipID = QStringLiteral("IC0001");
        paid.AttachVipID = QStringLiteral("FC0001");
        paid.RealMoney = m(50);
        // Points the earlier payment earned, which the undo must take back.
        paid.BillJiFen = 30;
        CheckoutPayment uses;
        uses.CKSN = kCksn;
        uses.CheckTypeID = uses.VipType = QStringLiteral("JiCiCard");
        uses.VipID = QStringLiteral("JC0001");
        // The earlier count-card use went 10 → 8, so undoing it restores 10.
        uses.VipPriorValue = 10;
        uses.VipNextValue = 8;
        CheckoutPayment cash;
        cash.CheckTypeID = QStringLiteral("XianJin");
        // A cash line that undo has no account to give back to.
        cash.RealMoney = m(20);
        s->qryCheckDetail = {paid, uses, cash};
        s->qryCheck.BillJiFen = 7;
        s->JiFenMoney = m(5);
        s->PaySlots = {slot(QStringLiteral("IdCard"), QStringLiteral("充值卡"), QStringLiteral("70.00"), QStringLiteral("IC0001"))};
        s->DbJiCiCardNo = QStringLiteral("JC0001");
        s->EdtCardGroupID = QStringLiteral("JiCiCard");
        s->DbJiCiCardNowTimes = 3;
        {
            CrossDbTransaction work(db(), db());
            // A zero Money passed as the last argument, so no points-card consumption is taken
            // back here.
            QVERIFY(UndoCardPay(work, *s, op(), d().ws.clock, Money()).ok());
            QCOMPARE(s->qryCheck.BillJiFen, 0.0);
            // 1000 + 50 given back = 1050.
            QCOMPARE(member(QStringLiteral("MoneyOrTimes"), QStringLiteral("IC0001")), m(1050));
            // 10 - 30 = -20: taking back points may leave a negative total.
            QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("IC0001")), m(-20));
            const CardPayResult pay = CardPayDeduct(work, *s, op(), d().ws.clock);
            QVERIFY(pay.ok());
            // The new payment starts from the restored 1050, so it ends at 1050 - 70 = 980.
            QCOMPARE(s->PaySlots[0].VipPriorValue, QStringLiteral("1050.00"));
            QVERIFY(CountCardDeduct(work, *s, op(), d().ws.clock).ok());
            // Shows the count card was restored to 10 before the new deduction read it.
            QCOMPARE(s->DbJiCiCardCanTimes, 10.0);
            work.commit();
        }
        QCOMPARE(member(QStringLiteral("MoneyOrTimes"), QStringLiteral("IC0001")), m(980));
        // Consumption 200 - 50 + 70 = 220.
        QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("IC0001")), m(220));
        QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("IC0001")), m(0));
        // 10 - 3 = 7 uses; consumption 200 - 2 + 3 = 201.
        QCOMPARE(member(QStringLiteral("MoneyOrTimes"), QStringLiteral("JC0001")), m(7));
        QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("JC0001")), m(201));
        // Two give-back rows and two new rows, each with its own CardOpLsh even though the clock
        // never moved.
        QCOMPARE(logRows().size(), 4);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT CardOpLsh) FROM HY_CardValueOpLog WHERE CKSN = ?"), {kCksn})
                     .toInt(),
                 4);
        // Only the give-back of 50 has a positive value; the new payment's row is negative.
        QCOMPARE(db().rows(QStringLiteral("SELECT CardValue, JiFenValue, OldCardValue FROM HY_CardValueOpLog "
                                          "WHERE CKSN = ? AND CardCode = 'IC0001' AND CardValue > 0"),
                           {kCksn})
                     .size(),
                 1);
    }

    // The points card that discounted the earlier settlement gives back
    // exactly the consumption kept on the header, also when it earned no
    // points then; its points come off too.
    void pointsCardSettledAgain_data()
    {
        QTest::addColumn<double>("billJiFen");
        QTest::addColumn<double>("points");
        QTest::newRow("earned no points") << 0.0 << 500.0;
        // 500 - 80 = 420 points.
        QTest::newRow("earned 80 points") << 80.0 << 420.0;
    }
    void pointsCardSettledAgain()
    {
        QFETCH(double, billJiFen);
        QFETCH(double, points);
        // Points card mode 1 with 500 points; the header names it as the card that discounted the
        // bill.
        card(QStringLiteral("JF0001"), QStringLiteral("1"), 500, 0.9, 0);
        auto s = session();
        s->qryCheck.AgioVipType = QStringLiteral("JiFenCard");
        s->qryCheck.AgioVipID = QStringLiteral("JF0001");
        s->qryCheck.BillJiFen = billJiFen;
        s->EdtRealMoney = m(999); // the amount shown now plays no part
        {
            CrossDbTransaction work(db(), db());
            // 80 is the consumption given back: 200 - 80 = 120.
            QVERIFY(UndoCardPay(work, *s, op(), d().ws.clock, m(80)).ok());
            work.commit();
        }
        QCOMPARE(member(QStringLiteral("XFMoneyOrTimes"), QStringLiteral("JF0001")), m(120));
        QCOMPARE(member(QStringLiteral("NowJiFen"), QStringLiteral("JF0001")), m(points));
        // Value change is 0.00, and the points change is minus what the header kept, so a 0.00 row
        // is written even when nothing was earned.
        QCOMPARE(logRows(), QStringList{QStringLiteral("JF0001 JiFenCard XF 0.00 %1 0.00 0.00 JF0001 2026-12-07")
                                            .arg(m(-billJiFen).toString(2))});
    }

    // Undo passes over accounts that are gone and never refuses.
    void undoSkipsMissingAccounts()
    {
        auto s = session();
        CheckoutPayment gone;
        // An on-account id absent from the fixture.
        gone.VipType = QStringLiteral("GuaZhang");
        gone.VipID = QStringLiteral("GZ9999");
        gone.RealMoney = m(10);
        s->qryCheckDetail = {gone};
        CrossDbTransaction work(db(), db());
        QVERIFY(UndoCardPay(work, *s, op(), d().ws.clock, Money()).ok());
        work.commit();
        // Nothing was logged for the missing account.
        QVERIFY(logRows().isEmpty());
    }

    // The rate ranges of the two kinds of accounts.
    void rateRanges_data()
    {
        // A single band's rate, and the result for each range with 0.7 as the fallback.
        QTest::addColumn<double>("band");
        QTest::addColumn<double>("upToOne");
        QTest::addColumn<double>("belowOne");
        // 1 is accepted up to one but not below one, so the fallback 0.7 is used there.
        QTest::newRow("1") << 1.0 << 1.0 << 0.7;
        QTest::newRow("0.85") << 0.85 << 0.85 << 0.85;
        // A rate of 0 is accepted by neither range.
        QTest::newRow("0") << 0.0 << 0.7 << 0.7;
        // 1.2 is above both ranges.
        QTest::newRow("1.2") << 1.2 << 0.7 << 0.7;
    }
    void rateRanges()
    {
        QFETCH(double, band);
        QFETCH(double, upToOne);
        QFETCH(double, belowOne);
        // One band covering points 0 to 100.
        const QList<members::PointsAgioBand> bands{{QStringLiteral("R"), {}, m(0), m(100), m(band)}};
        // value_or(-1) separates "no band" from a band whose rate was replaced by the fallback.
        QCOMPARE(rateFromPoints(bands, m(50), RateRange::UpToOne, m(0.7)).value_or(m(-1)), m(upToOne));
        QCOMPARE(rateFromPoints(bands, m(50), RateRange::BelowOne, m(0.7)).value_or(m(-1)), m(belowOne));
        // 100 is the band's upper limit and falls outside it, so no value at all is returned.
        QVERIFY(!rateFromPoints(bands, m(100), RateRange::UpToOne, m(0.7)));
    }
};

// Test entry point that runs without a GUI application object.
QTEST_GUILESS_MAIN(TestCardEffects)
#include "tst_cardeffects.moc"
