// Private coaching without its windows, on a real database: the sale's
// checks, drafts and sales, the use's checks and its lessons never beyond
// those bought, two workstations on one sale, the coach hours report, the
// member entrance's course and the shift handover's takings.
#include "checkout/ShiftHandover.h"
#include "core/Clock.h"
#include "core/OperatorDesk.h"
#include "customer/PrivateCoaching.h"
#include "dispatch/TechnicianReports.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <barrier>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Shorthand that turns a double into Money, so expected amounts in comparisons read as plain
// numbers such as m(1000).
Money m(double v)
{
    return Money::fromDouble(v);
}

// A fitness desk on the sample store with its cards, two coaching items
// (J01 私教健身 at 200, J02 私教瑜伽 at 150) and a service item that is
// none, logged in as 管理员 at 2024-03-05 10:00.
struct CoachingDesk
{
    // The cards come first, because the sale form looks them up. The two coaching items are
    // flagged isSelfTeacher 'y' and not stopped. The clock is then pinned, and draftThenSold
    // expects a sale key that begins with digits of this moment.
    explicit CoachingDesk(const TestDb &t) : ws(t)
    {
        cards = addSampleCards(ws.db());
        // One parameterised statement serves both items; only the code, name and price change
        // between the two inserts.
        const QString item = QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                            "VALUES (?, ?, ?, ?, 'n')");
        ws.db().exec(item, {QStringLiteral("J01"), QStringLiteral("私教健身"), 200, QStringLiteral("y")});
        ws.db().exec(item, {QStringLiteral("J02"), QStringLiteral("私教瑜伽"), 150, QStringLiteral("y")});
        // The operator logged in here is the one draftThenSold expects as Auditor when a draft is
        // later sold.
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    // The workstation owns the database connection, the clock and the context that every helper
    // below goes through.
    Workstation ws;
    SampleCards cards;
    // The business date and shift passed to every sale saved through sell(). handoverTakings
    // counts those sales under this date and shift.
    const CoachingShift shift{QStringLiteral("2024-03-05"), QStringLiteral("早班")};

    Db &db() { return ws.db(); }
    // A new CoachingSales is built on the workstation's operator desk at each call. The fixture
    // keeps no sales object of its own.
    CoachingSales sales() { return CoachingSales(ws.ctx->operatorDesk()); }
    CoachingUses uses() { return CoachingUses(ws.ctx->operatorDesk()); }
    // The scalar's default of 0 makes a query that yields no row read as a count of zero.
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }

    // The sale dialog's fields for the card (looked up), the item and coach.
    CoachingSaleForm saleForm(const QString &card = QStringLiteral("F0001"), const QString &number = QStringLiteral("10"),
                              const QString &item = QStringLiteral("J01"))
    {
        // The form starts from the shown arguments and fills every field the sale check needs, so
        // a test changes only the field it is about.
        CoachingSaleForm f;
        f.cardText = card;
        // This stands in for pressing Enter on the card field: the looked-up card is stored next
        // to the typed text, and saleChecks refuses the form when the two disagree.
        f.card = lookUpCoachingCard(db(), card);
        // The item is picked from the items the sales object offers. With an unknown code it stays
        // empty, and so do the price and the total.
        for (const CoachingItem &i : sales().items())
            if (i.DishSN == item)
                f.item = i;
        f.teacherCode = QStringLiteral("T1");
        f.teacherName = QStringLiteral("王教练");
        f.numberText = number;
        f.priceText = f.item ? f.item->Price.toString(2) : QString();
        Money n;
        // The total is computed as the dialog shows it: with number "10" and J01 at 200 it is
        // "2000.00". A number that does not parse leaves the total empty.
        if (f.item && Money::parse(number, &n))
            f.sumText = n.times(f.item->Price).toString(2);
        f.endDate = QStringLiteral("2025-03-05");
        f.createDate = QStringLiteral("2024-03-05");
        f.dutyName = QStringLiteral("孙七");
        f.operatorName = QStringLiteral("管理员");
        return f;
    }
    // A sale saved from the form, sold or a draft; its key.
    QString sell(const CoachingSaleForm &f, bool sold = true)
    {
        // The sale is new (true), sold or a draft as asked, on the fixture's shift. A refusal
        // stops the whole run, so only forms expected to pass go through here.
        const CoachingSaleResult r = sales().save(sales().newSale(), true, f, sold, shift);
        if (!r.done)
            qFatal("the sale was refused: %s", qPrintable(r.message));
        // Moves the clock on by one millisecond after each save, so consecutive saves never see
        // the same clock reading.
        ws.clock.advanceMs(1);
        return r.sale.OpLsh;
    }
    void setUsed(const QString &sale, double used)
    {
        // Writes UseNumber straight into the sale row to simulate lessons already taken. No use
        // row is written, which keeps the counts of JS_XfSelfTeacherLog in the tests at what their
        // own uses add.
        db().exec(QStringLiteral("UPDATE JS_XsSelfTeacherLog SET UseNumber = ? WHERE OpLsh = ?"), {used, sale});
    }
    // The use dialog's fields after looking the card up, on the sale of
    // that key (the first when none is named).
    CoachingUseForm useForm(const QString &card, const QString &number, const QString &sale = {})
    {
        // Mirrors the use dialog after its card lookup. The sales listed are those cardSales
        // returns, and the tests show that this leaves out expired and used-up sales.
        CoachingUseForm f;
        f.cardText = card;
        f.sales = uses().cardSales(card);
        // The first sale is chosen unless the named key is found. On an empty list this still
        // points at 0, and f.sale() then yields nothing, so the coach fields stay empty.
        f.current = 0;
        for (int i = 0; i < f.sales->size(); ++i)
            if (f.sales->at(i).OpLsh == sale)
                f.current = i;
        // The coach is copied from the chosen sale, as the dialog does. coachOfTheUseOnly
        // overwrites it afterwards to show that the use keeps its own coach.
        if (const CoachingSale *s = f.sale()) {
            f.teacherCode = s->TeacherCode;
            f.teacherName = s->TeacherName;
        }
        f.numberText = number;
        f.createDate = QStringLiteral("2024-03-05");
        f.operatorName = QStringLiteral("管理员");
        return f;
    }
    CoachingUseResult use(const CoachingUseForm &f)
    {
        // Unlike sell(), a refused use is returned rather than fatal, so the use tests can compare
        // its message. The clock still advances either way.
        const CoachingUseResult r = uses().save(uses().newUse(), true, f);
        ws.clock.advanceMs(1);
        return r;
    }
    QString saleColumn(const QString &key, const char *column)
    {
        // The column name is spliced into the SQL text and the key is bound as a parameter.
        // Callers pass only literal column names.
        return db().scalar(QStringLiteral("SELECT %1 FROM JS_XsSelfTeacherLog WHERE OpLsh = ?").arg(QLatin1String(column)), {key})
            .toString();
    }
    // Reads UseNumber back through its text form, so it can be compared with Money values such as
    // m(10).
    Money used(const QString &key) { return Money::fromVariant(saleColumn(key, "UseNumber")); }
};

} // namespace

// Exercises the coaching sales and uses through the same objects the dialogs use, checking both
// the returned results and the rows they leave in the database.
class TestPrivateCoaching : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Rebuilt in init for every test function and every data row, so no row from one case reaches
    // another.
    std::unique_ptr<CoachingDesk> m_desk;
    CoachingDesk &d() { return *m_desk; }

private slots:
    void init()
    {
        // A fresh TestDb and a desk built on it are created for each case, after the database
        // requirement has been checked.
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<CoachingDesk>(*m_t);
    }
    void cleanup()
    {
        // The desk is released before the database it was built on.
        m_desk.reset();
        m_t.reset();
    }

    void saleChecks_data();
    void saleChecks();
    void draftThenSold();
    void faceNumberFindsTheCard();
    void givenFreeKeepsItsMoney();
    void onlyDraftsChange();
    void totalToTheCent_data();
    void totalToTheCent();
    void usedDraftNeverBelowItsUses();
    void openAndSearchedSales();
    void useChecks_data();
    void useChecks();
    void lessonsNeverBeyondThoseBought();
    void secondSaleChosen();
    void expiredAndDraftSales();
    void coachOfTheUseOnly();
    void outsideUseSavedOnce();
    void coachHoursListTheUses();
    void entranceCourse();
    void handoverTakings();
    void twoWorkstations_data();
    void twoWorkstations();
};

// Each row names one spoil applied to an otherwise valid form, together with the message expected
// from both the check and the save. An empty message means the sale is accepted, and the zero and
// negative rows expect acceptance.
void TestPrivateCoaching::saleChecks_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("message");
    QTest::newRow("fine") << "" << "";
    QTest::newRow("no card") << "no card" << "请输入会员卡号!";
    QTest::newRow("no lookup") << "no lookup" << "请输入会员卡号并回车!";
    QTest::newRow("card changed after the lookup") << "card changed" << "请输入会员卡号并回车!";
    QTest::newRow("no item") << "no item" << "请选择项目名称!";
    QTest::newRow("no coach") << "no coach" << "请选择教练!";
    QTest::newRow("no registration date") << "no create" << "请输入登记日期!";
    QTest::newRow("no expiry") << "no end" << "请输入到期日期!";
    QTest::newRow("no number") << "no number" << "请输入购买次数/小时数!";
    QTest::newRow("no price") << "no price" << "请输入单价!";
    QTest::newRow("number no number") << "bad number" << "购买次数/小时数输入不合法!";
    QTest::newRow("expiry without leading zeros") << "short end" << "到期日期输入不合法!";
    QTest::newRow("no such day") << "bad create" << "登记日期输入不合法!";
    QTest::newRow("number changed without Enter") << "changed number" << "请在购买次数/小时数输入框中回车!";
    QTest::newRow("zero lessons") << "zero" << "";
    QTest::newRow("negative lessons") << "negative" << "";
}

void TestPrivateCoaching::saleChecks()
{
    QFETCH(QString, spoil);
    QFETCH(QString, message);
    CoachingSaleForm f = d().saleForm();
    // "card changed" keeps the lookup of F0001 while the text says F0003, so it is refused as not
    // looked up. "changed number" sets the number to 5 while the total still shows 10 × 200 =
    // 2000.00. "bad create" is a day that does not exist, and "short end" lacks the leading zeros.
    // The zero and negative rows rebuild the form, so their totals (0.00 and -400.00) match their
    // numbers.
    if (spoil == QLatin1String("no card"))
        f.cardText.clear();
    else if (spoil == QLatin1String("no lookup"))
        f.card.reset();
    else if (spoil == QLatin1String("card changed"))
        f.cardText = QStringLiteral("F0003");
    else if (spoil == QLatin1String("no item"))
        f.item.reset();
    else if (spoil == QLatin1String("no coach"))
        f.teacherName.clear();
    else if (spoil == QLatin1String("no create"))
        f.createDate.clear();
    else if (spoil == QLatin1String("no end"))
        f.endDate.clear();
    else if (spoil == QLatin1String("no number"))
        f.numberText.clear();
    else if (spoil == QLatin1String("no price"))
        f.priceText.clear();
    else if (spoil == QLatin1String("bad number"))
        f.numberText = QStringLiteral("十");
    else if (spoil == QLatin1String("short end"))
        f.endDate = QStringLiteral("2025-3-5");
    else if (spoil == QLatin1String("bad create"))
        f.createDate = QStringLiteral("2024-02-30");
    else if (spoil == QLatin1String("changed number"))
        f.numberText = QStringLiteral("5");
    else if (spoil == QLatin1String("zero"))
        f = d().saleForm(QStringLiteral("F0001"), QStringLiteral("0"));
    else if (spoil == QLatin1String("negative"))
        f = d().saleForm(QStringLiteral("F0001"), QStringLiteral("-2"));
    // The static check and the save must agree, and exactly one row is written only when the
    // message is empty.
    QCOMPARE(CoachingSales::checkForm(f), message);
    const CoachingSaleResult r = d().sales().save(d().sales().newSale(), true, f, true, d().shift);
    QCOMPARE(r.message, message);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XsSelfTeacherLog")), message.isEmpty() ? 1 : 0);
}

void TestPrivateCoaching::draftThenSold()
{
    // Saved with No: a draft, with its voucher.
    CoachingSaleForm f = d().saleForm(QStringLiteral("F0001"), QStringLiteral("5"));
    // Saved with sold set to false, the sale is a draft: isAudit stays 'n' and OpenDate stays
    // empty until it is sold. Its SumMoney is 5 × 200 = 1000.
    const CoachingSaleResult draft = d().sales().save(d().sales().newSale(), true, f, false, d().shift);
    QVERIFY(draft.done);
    QVERIFY(!draft.sale.isSold());
    // The prefix checked here is fixed by the fixture's pinned clock.
    QVERIFY(draft.sale.OpLsh.startsWith(QLatin1String("01240305100000")));
    const auto stored = d().sales().sale(draft.sale.OpLsh);
    QVERIFY(stored);
    QCOMPARE(stored->isAudit, QStringLiteral("n"));
    QCOMPARE(stored->OpenDate, QString());
    QCOMPARE(stored->SumMoney, m(1000));
    QCOMPARE(stored->ItemTypeFlg, QStringLiteral("NOR"));
    // DutyCode is filled from the form's duty name text.
    QCOMPARE(stored->DutyCode, QStringLiteral("孙七"));
    QCOMPARE(CoachingSales::voucherLines(QStringLiteral("沐足养生会所"), f, *stored, QStringLiteral("管理员")),
             (QStringList{"  沐足养生会所", "  购买私教凭证", QString(52, QLatin1Char('-')), "购买日期:2024-03-05", "卡面编号:F0001",
                          "持卡姓名:张三", "购买次数:5", "购买项目:私教健身", "教练姓名:王教练", "到期日期:2025-03-05",
                          "操 作 员:管理员", "客人签名:"}));
    // Opened again and sold, by another operator's shift: the business
    // date, the shift and the seller as auditor.
    f.numberText = QStringLiteral("6");
    // The new number and total must agree (6 × 200 = 1200), or the check would refuse the edit.
    f.sumText = QStringLiteral("1200");
    // Sold from the stored row (not new) under a different date and shift. OpenDate and BanCiName
    // come from that shift, not from the form's registration date.
    const CoachingSaleResult sold =
        d().sales().save(*stored, false, f, true, {QStringLiteral("2024-03-04"), QStringLiteral("晚班")});
    QVERIFY2(sold.done, qPrintable(sold.message));
    const auto after = d().sales().sale(draft.sale.OpLsh);
    QCOMPARE(after->isAudit, QStringLiteral("y"));
    QCOMPARE(after->OpenDate, QStringLiteral("2024-03-04"));
    QCOMPARE(after->BanCiName, QStringLiteral("晚班"));
    QCOMPARE(after->Auditor, QStringLiteral("管理员"));
    QCOMPARE(after->Number, m(6));
    // The edit updates the draft's row in place; it adds no second row.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XsSelfTeacherLog")), 1);
    // Sold is final: neither saved over nor deleted.
    QCOMPARE(d().sales().save(*after, false, f, false, d().shift).message, QStringLiteral("已销售,不能编辑!"));
    // Removing a sold sale fails, and the row keeps isAudit 'y'.
    QVERIFY(!d().sales().remove(after->OpLsh));
    QCOMPARE(d().saleColumn(after->OpLsh, "isAudit"), QStringLiteral("y"));
}

void TestPrivateCoaching::faceNumberFindsTheCard()
{
    // The face number is typed with surrounding spaces. The lookup still finds card F0003, and the
    // sale stores its card code, group and holder from the card row, with the face number trimmed.
    const QString key = d().sell(d().saleForm(QStringLiteral(" F0003 ")));
    QCOMPARE(d().saleColumn(key, "CardCode"), QStringLiteral("JF0001"));
    QCOMPARE(d().saleColumn(key, "CardFaceID"), QStringLiteral("F0003"));
    QCOMPARE(d().saleColumn(key, "CardGroupID"), QStringLiteral("JiFenCard"));
    QCOMPARE(d().saleColumn(key, "ClientName"), QStringLiteral("李四"));
    // An unknown face number gives an empty lookup.
    QVERIFY(!lookUpCoachingCard(d().db(), QStringLiteral("NOPE")));
}

void TestPrivateCoaching::givenFreeKeepsItsMoney()
{
    // A given-free sale still keeps its price and full sum: 3 × 200 = 600, with isGive 'y'.
    CoachingSaleForm f = d().saleForm(QStringLiteral("F0001"), QStringLiteral("3"));
    f.isGive = true;
    const QString key = d().sell(f);
    QCOMPARE(d().saleColumn(key, "isGive"), QStringLiteral("y"));
    QCOMPARE(Money::fromVariant(d().saleColumn(key, "Price")), m(200));
    QCOMPARE(Money::fromVariant(d().saleColumn(key, "SumMoney")), m(600));
}

void TestPrivateCoaching::onlyDraftsChange()
{
    // Unlike a sold sale, a draft can be removed, and removing it deletes its row.
    const QString draft = d().sell(d().saleForm(), false);
    QVERIFY(d().sales().remove(draft));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XsSelfTeacherLog")), 0);
}

void TestPrivateCoaching::totalToTheCent_data()
{
    // Number and price of the form, the total the dialog shows, the check's
    // answer and the money the sale keeps.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kept");
    // 1.5 × 99.99 = 149.985, which the total shows as 149.99 and the sale keeps as 149.9900. In
    // the next row, 0.3 × 33.33 = 9.999, which shows as 10.00. The two refused rows show a total
    // for another number (1 × 99.99) and a total one cent below the right one.
    QTest::newRow("1.5 hours at 99.99") << "1.5" << "99.99" << "149.99" << "" << "149.9900";
    QTest::newRow("a third of a cent down") << "0.3" << "33.33" << "10.00" << "" << "10.0000";
    QTest::newRow("shown total of another number") << "1.5" << "99.99" << "99.99" << "请在购买次数/小时数输入框中回车!" << "";
    QTest::newRow("a cent off") << "1.5" << "99.99" << "149.98" << "请在购买次数/小时数输入框中回车!" << "";
}

void TestPrivateCoaching::totalToTheCent()
{
    QFETCH(QString, number);
    QFETCH(QString, price);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(QString, kept);
    // A third item is added with the row's price, so saleForm can compute its total; the form's
    // price text must equal the price exactly as the row gives it.
    d().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                 "VALUES ('J03', '私教拳击', ?, 'y', 'n')"),
                  {price});
    CoachingSaleForm f = d().saleForm(QStringLiteral("F0001"), number, QStringLiteral("J03"));
    QCOMPARE(f.priceText, price);
    // The total is recomputed here only for accepted rows, to show that the shown text is what
    // total() produces.
    if (message.isEmpty())
        QCOMPARE(CoachingSales::total(Money::fromDouble(number.toDouble()), Money::fromDouble(price.toDouble())).toString(2),
                 shown);
    f.sumText = shown;
    QCOMPARE(CoachingSales::checkForm(f), message);
    const CoachingSaleResult r = d().sales().save(d().sales().newSale(), true, f, true, d().shift);
    QCOMPARE(r.message, message);
    if (!message.isEmpty()) {
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XsSelfTeacherLog")), 0);
        return;
    }
    // The kept sum is compared through Money::toString() with its default precision, which the
    // expected values give to four places.
    QCOMPARE(Money::fromVariant(d().saleColumn(r.sale.OpLsh, "SumMoney")).toString(), kept);
    QCOMPARE(Money::fromVariant(d().saleColumn(r.sale.OpLsh, "Number")), Money::fromDouble(number.toDouble()));
    QCOMPARE(Money::fromVariant(d().saleColumn(r.sale.OpLsh, "Price")), Money::fromDouble(price.toDouble()));
}

void TestPrivateCoaching::usedDraftNeverBelowItsUses()
{
    // A draft of 5 lessons with 3 used (a draft may be used).
    const QString key = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("5")), false);
    // The use form picks the draft, the card's only sale, and 3 of its 5 lessons are taken; a
    // draft accepts uses.
    QVERIFY(d().use(d().useForm(QStringLiteral("F0001"), QStringLiteral("3"))).done);
    const auto draft = d().sales().sale(key);
    QVERIFY(draft);
    // Edited to 2: refused, the row as it was.
    CoachingSaleResult r = d().sales().save(*draft, false, d().saleForm(QStringLiteral("F0001"), QStringLiteral("2")), false, d().shift);
    QVERIFY(!r.done);
    QCOMPARE(r.message, QStringLiteral("购买次数/小时数不能小于已用次数!"));
    QCOMPARE(Money::fromVariant(d().saleColumn(key, "Number")), m(5));
    QCOMPARE(Money::fromVariant(d().saleColumn(key, "SumMoney")), m(1000));
    // Sold with 2 is refused too, and nothing sold.
    r = d().sales().save(*draft, false, d().saleForm(QStringLiteral("F0001"), QStringLiteral("2")), true, d().shift);
    QCOMPARE(r.message, QStringLiteral("购买次数/小时数不能小于已用次数!"));
    QCOMPARE(d().saleColumn(key, "isAudit"), QStringLiteral("n"));
    // Exactly the lessons used is fine: the sale is used up.
    r = d().sales().save(*draft, false, d().saleForm(QStringLiteral("F0001"), QStringLiteral("3")), false, d().shift);
    QVERIFY2(r.done, qPrintable(r.message));
    QCOMPARE(r.sale.UseNumber, m(3));
    QCOMPARE(Money::fromVariant(d().saleColumn(key, "Number")), m(3));
    QVERIFY(d().uses().cardSales(QStringLiteral("F0001")).isEmpty());
}

void TestPrivateCoaching::openAndSearchedSales()
{
    // The three sales: one open, one on F0003 with both of its 2 lessons marked used, and one on
    // F0004 that expired the day before the clock's date.
    const QString open = d().sell(d().saleForm());
    const QString usedUp = d().sell(d().saleForm(QStringLiteral("F0003"), QStringLiteral("2"), QStringLiteral("J02")));
    d().setUsed(usedUp, 2);
    CoachingSaleForm old = d().saleForm(QStringLiteral("F0004"));
    old.endDate = QStringLiteral("2024-03-04");
    const QString expired = d().sell(old);
    auto keys = [](const QList<CoachingSale> &rows) {
        QStringList out;
        for (const CoachingSale &s : rows)
            out << s.OpLsh;
        return out;
    };
    // openSales lists only the sale that is neither expired nor used up.
    QCOMPARE(keys(d().sales().openSales()), QStringList{open});
    // The search by expiry shows the used-up ones too; its fields match exactly.
    const QDate from(2024, 1, 1), to(2025, 12, 31);
    // The expected order puts the sale expiring 2024-03-04 first, then the two expiring 2025-03-05
    // in the order they were saved.
    QCOMPARE(keys(d().sales().search({from, to, {}, {}, {}})), (QStringList{expired, open, usedUp}));
    QCOMPARE(keys(d().sales().search({from, to, QStringLiteral("F0003"), {}, {}})), QStringList{usedUp});
    QCOMPARE(keys(d().sales().search({from, to, {}, QStringLiteral("私教瑜伽"), {}})), QStringList{usedUp});
    // A partial item name matches nothing, so the item field is compared whole.
    QCOMPARE(keys(d().sales().search({from, to, {}, QStringLiteral("私教"), {}})), QStringList{});
    QCOMPARE(keys(d().sales().search({from, to, {}, {}, QStringLiteral("王教练")})).size(), 3);
    // A range of one day catches only the sale that expires on it, so the dates bound the expiry
    // date.
    QCOMPARE(keys(d().sales().search({QDate(2024, 3, 4), QDate(2024, 3, 4), {}, {}, {}})), QStringList{expired});
}

// The rows work like those of the sale check, with the messages of the use dialog.
void TestPrivateCoaching::useChecks_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("message");
    QTest::newRow("fine") << "" << "";
    QTest::newRow("no card") << "no card" << "请输入会员卡号!";
    QTest::newRow("never looked up") << "no lookup" << "请输入会员卡号并回车!";
    QTest::newRow("no sale of the card") << "no sales" << "该会员卡号没有购买私教!";
    QTest::newRow("card changed after the lookup") << "card changed" << "请输入会员卡号并回车!";
    QTest::newRow("more than left") << "too many" << "已用次数+消费次数不能大于购买次数!";
    QTest::newRow("no coach") << "no coach" << "请选择教练!";
    QTest::newRow("no date") << "no date" << "请输入登记日期!";
    QTest::newRow("no number") << "no number" << "请输入消费次数!";
    QTest::newRow("number no number") << "bad number" << "消费次数输入不合法!";
    QTest::newRow("date without leading zeros") << "short date" << "登记日期输入不合法!";
    QTest::newRow("zero lessons") << "zero" << "";
    QTest::newRow("negative lessons") << "negative" << "";
}

void TestPrivateCoaching::useChecks()
{
    QFETCH(QString, spoil);
    QFETCH(QString, message);
    // The card's sale has 10 lessons with 7 used, leaving 3. The valid form asks for 2, and "too
    // many" asks for 4, so 7 + 4 = 11 exceeds the 10 bought.
    const QString sale = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    d().setUsed(sale, 7);
    CoachingUseForm f = d().useForm(QStringLiteral("F0001"), QStringLiteral("2"));
    // "no sales" looks up F0003, which has no sale, so the form holds an empty list. "no lookup"
    // clears the list itself, and "card changed" keeps the list of F0001 under other text.
    if (spoil == QLatin1String("no card"))
        f.cardText.clear();
    else if (spoil == QLatin1String("no lookup"))
        f.sales.reset();
    else if (spoil == QLatin1String("no sales"))
        f = d().useForm(QStringLiteral("F0003"), QStringLiteral("1"));
    else if (spoil == QLatin1String("card changed"))
        f.cardText = QStringLiteral("F0003");
    else if (spoil == QLatin1String("too many"))
        f.numberText = QStringLiteral("4");
    else if (spoil == QLatin1String("no coach"))
        f.teacherName.clear();
    else if (spoil == QLatin1String("no date"))
        f.createDate.clear();
    else if (spoil == QLatin1String("no number"))
        f.numberText.clear();
    else if (spoil == QLatin1String("bad number"))
        f.numberText = QStringLiteral("二");
    else if (spoil == QLatin1String("short date"))
        f.createDate = QStringLiteral("2024-3-5");
    else if (spoil == QLatin1String("zero"))
        f.numberText = QStringLiteral("0");
    else if (spoil == QLatin1String("negative"))
        f.numberText = QStringLiteral("-1");
    QCOMPARE(CoachingUses::checkForm(f), message);
    const CoachingUseResult r = d().use(f);
    QCOMPARE(r.message, message);
    // One use row is written only when accepted. In that case UseNumber rises by the use's own
    // number from the 7 set above, and otherwise it stays 7.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XfSelfTeacherLog")), message.isEmpty() ? 1 : 0);
    if (message.isEmpty())
        QCOMPARE(d().used(sale), m(7) + r.use.Number);
    else
        QCOMPARE(d().used(sale), m(7));
}

void TestPrivateCoaching::lessonsNeverBeyondThoseBought()
{
    // 10 bought, 7 used: 3 are taken, a 4th is not.
    const QString sale = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    d().setUsed(sale, 7);
    // The last 3 lessons are taken, bringing UseNumber to exactly the 10 bought.
    const CoachingUseResult three = d().use(d().useForm(QStringLiteral("F0001"), QStringLiteral("3")));
    QVERIFY2(three.done, qPrintable(three.message));
    QCOMPARE(d().used(sale), m(10));
    // The form still showing 7 used: the update refuses, nothing written.
    CoachingUseForm stale = d().useForm(QStringLiteral("F0001"), QStringLiteral("1"));
    QVERIFY(stale.sales->isEmpty());
    CoachingSale asShown = *d().sales().sale(sale);
    asShown.UseNumber = m(7);
    stale.sales = QList<CoachingSale>{asShown};
    stale.teacherName = QStringLiteral("王教练");
    // The form's own numbers pass (7 + 1 ≤ 10), so the refusal comes from the stored UseNumber at
    // save time, and neither the sale nor the use table changes.
    const CoachingUseResult fourth = d().use(stale);
    QCOMPARE(fourth.message, QStringLiteral("已用次数+消费次数不能大于购买次数!"));
    QCOMPARE(d().used(sale), m(10));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XfSelfTeacherLog")), 1);
}

void TestPrivateCoaching::secondSaleChosen()
{
    // Two sales on the same card, with different items, coaches and expiry dates.
    const QString first = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    CoachingSaleForm yoga = d().saleForm(QStringLiteral("F0001"), QStringLiteral("4"), QStringLiteral("J02"));
    yoga.teacherCode = QStringLiteral("T2");
    yoga.teacherName = QStringLiteral("李教练");
    yoga.endDate = QStringLiteral("2025-06-01");
    const QString second = d().sell(yoga);
    // The lookup is by card code rather than face number, yet it still lists both sales. The
    // second is chosen by its key, so current is 1.
    const CoachingUseForm f = d().useForm(QStringLiteral("IC0001"), QStringLiteral("1"), second);
    QCOMPARE(f.sales->size(), 2);
    QCOMPARE(f.current, 1);
    // The use takes its item and coach from the chosen sale, records the face number, and adds 1
    // lesson to that sale only; the first sale keeps 0 used.
    const CoachingUseResult r = d().use(f);
    QVERIFY(r.done);
    QCOMPARE(r.use.ParentOpLsh, second);
    QCOMPARE(r.use.ItemCode, QStringLiteral("J02"));
    QCOMPARE(r.use.TeacherName, QStringLiteral("李教练"));
    QCOMPARE(r.use.CardFaceID, QStringLiteral("F0001"));
    QCOMPARE(d().used(second), m(1));
    QCOMPARE(d().used(first), m(0));
    // Read straight from the table: the new use links to its sale through ParentOpLsh, stores the
    // card code, and is saved already audited.
    const QSqlRecord row = *d().db().row(QStringLiteral("SELECT * FROM JS_XfSelfTeacherLog WHERE OpLsh = ?"), {r.use.OpLsh});
    QCOMPARE(row.value("ParentOpLsh").toString(), second);
    QCOMPARE(row.value("isAudit").toString(), QStringLiteral("y"));
    QCOMPARE(row.value("CardCode").toString(), QStringLiteral("IC0001"));
    QCOMPARE(row.value("ItemName").toString(), QStringLiteral("私教瑜伽"));
}

void TestPrivateCoaching::expiredAndDraftSales()
{
    // A sale that expired yesterday is not found; a draft is, and is used.
    CoachingSaleForm old = d().saleForm(QStringLiteral("F0003"));
    // An expiry one day before the clock's date keeps the sale out of cardSales.
    old.endDate = QStringLiteral("2024-03-04");
    d().sell(old);
    QVERIFY(d().uses().cardSales(QStringLiteral("F0003")).isEmpty());
    const QString draft = d().sell(d().saleForm(QStringLiteral("F0004"), QStringLiteral("2")), false);
    // The draft's 2 lessons are all taken. It stays a draft (isAudit 'n'), since using it does not
    // sell it.
    const CoachingUseResult r = d().use(d().useForm(QStringLiteral("F0004"), QStringLiteral("2")));
    QVERIFY(r.done);
    QCOMPARE(d().used(draft), m(2));
    QCOMPARE(d().saleColumn(draft, "isAudit"), QStringLiteral("n"));
    // Used up, it is found no more.
    QVERIFY(d().uses().cardSales(QStringLiteral("F0004")).isEmpty());
}

void TestPrivateCoaching::coachOfTheUseOnly()
{
    // 10 bought, 5 used; 2 taken with another coach: the voucher says 5, 2, 3.
    const QString sale = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    d().setUsed(sale, 5);
    // The sale's coach is replaced on the use form only. The use row keeps the new coach code and
    // name while the sale keeps its own.
    CoachingUseForm f = d().useForm(QStringLiteral("F0001"), QStringLiteral("2"));
    f.teacherCode = QStringLiteral("T9");
    f.teacherName = QStringLiteral("赵教练");
    const CoachingUseResult r = d().use(f);
    QVERIFY(r.done);
    QCOMPARE(r.use.TeacherName, QStringLiteral("赵教练"));
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT TeacherCode FROM JS_XfSelfTeacherLog")).toString(), QStringLiteral("T9"));
    QCOMPARE(d().saleColumn(sale, "TeacherName"), QStringLiteral("王教练"));
    // The voucher counts from the UseNumber before this use: 5 used before, 2 now, and 10 - 5 - 2
    // = 3 left.
    QCOMPARE(CoachingUses::voucherLines(QStringLiteral("沐足养生会所"), r, QStringLiteral("管理员")),
             (QStringList{"  沐足养生会所", "  私教消费凭证", QString(52, QLatin1Char('-')), "消费日期:2024-03-05", "卡面编号:F0001",
                          "持卡姓名:张三", "原先次数:5", "本次消费:2", "剩余次数:3", "教练姓名:赵教练", "操 作 员:管理员",
                          "客人签名:"}));
}

void TestPrivateCoaching::outsideUseSavedOnce()
{
    const QString sale = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    // A use row written directly, unaudited and with no sale key, stands for one saved outside
    // this dialog; openUses lists it.
    d().db().exec(QStringLiteral("INSERT INTO JS_XfSelfTeacherLog (OpLsh, CardFaceID, Number, CreateDate, isAudit) "
                                 "VALUES ('U1', 'F0001', 1, '2024-03-05', 'n')"));
    const QList<CoachingUse> open = d().uses().openUses();
    QCOMPARE(open.size(), 1);
    const CoachingUseForm f = d().useForm(QStringLiteral("F0001"), QStringLiteral("1"));
    // Saving it from the card's form (not new) audits it and adds its 1 lesson to the sale. Saving
    // it a second time is refused, so the lesson is counted once.
    QVERIFY(d().uses().save(open.first(), false, f).done);
    QCOMPARE(d().uses().save(open.first(), false, f).message, QStringLiteral("消费已审核,不能编辑!"));
    QCOMPARE(d().used(sale), m(1));
    QVERIFY(d().uses().openUses().isEmpty());
    // Once audited, the use can no longer be removed.
    QVERIFY(!d().uses().remove(QStringLiteral("U1")));
    // The search by day and fields.
    QCOMPARE(d().uses().search({QDate(2024, 3, 5), QDate(2024, 3, 5), QStringLiteral("F0001"), QStringLiteral("私教健身"),
                                QStringLiteral("王教练")})
                 .size(),
             1);
    QCOMPARE(d().uses().search({QDate(2024, 3, 6), QDate(2024, 3, 6), {}, {}, {}}).size(), 0);
}

void TestPrivateCoaching::coachHoursListTheUses()
{
    // One use of 2 lessons on the fixture's day; the coach hours report over that single day lists
    // it as one line with the use's coach, item, number and face number.
    d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")));
    QVERIFY(d().use(d().useForm(QStringLiteral("F0001"), QStringLiteral("2"))).done);
    dispatch::CoachSearch s;
    s.period.from = QStringLiteral("2024-03-05");
    s.period.to = QStringLiteral("2024-03-05");
    const QList<dispatch::CoachHoursLine> lines = dispatch::coachHoursLines(d().db(), s);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().TeacherName, QStringLiteral("王教练"));
    QCOMPARE(lines.first().ItemName, QStringLiteral("私教健身"));
    QCOMPARE(lines.first().Number, m(2));
    QCOMPARE(lines.first().CardFaceID, QStringLiteral("F0001"));
}

void TestPrivateCoaching::entranceCourse()
{
    // The first sold course valid on the day with lessons left.
    QVERIFY(!coachingCourseOf(d().db(), QStringLiteral("IC0001"), QStringLiteral("2024-03-05")));
    // This draft would be valid, but it is never sold, so it is not offered.
    d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("4"), QStringLiteral("J02")), false);
    CoachingSaleForm later = d().saleForm(QStringLiteral("F0001"), QStringLiteral("10"));
    later.endDate = QStringLiteral("2025-06-01");
    d().sell(later);
    // Among the sold courses, the one expiring 2024-12-31 is returned before the one expiring
    // 2025-06-01, although it was saved later.
    CoachingSaleForm sooner = d().saleForm(QStringLiteral("F0001"), QStringLiteral("3"));
    sooner.endDate = QStringLiteral("2024-12-31");
    const QString soonerKey = d().sell(sooner);
    const auto course = coachingCourseOf(d().db(), QStringLiteral("IC0001"), QStringLiteral("2024-03-05"));
    QVERIFY(course);
    QCOMPARE(course->EndDate, QStringLiteral("2024-12-31"));
    QCOMPARE(course->Number, m(3));
    // Once its 3 lessons are used up, the later course is returned. A day after that course's
    // expiry, none is.
    d().setUsed(soonerKey, 3);
    QCOMPARE(coachingCourseOf(d().db(), QStringLiteral("IC0001"), QStringLiteral("2024-03-05"))->EndDate,
             QStringLiteral("2025-06-01"));
    QVERIFY(!coachingCourseOf(d().db(), QStringLiteral("IC0001"), QStringLiteral("2025-06-02")));
}

void TestPrivateCoaching::handoverTakings()
{
    // Locker money and sold coaching of two shifts and two operators, a
    // draft and another day.
    const QString xfk = QStringLiteral("INSERT INTO CY_OpenXFK (KTSN, DepositMoney, Operator, OpenDate, BanCiName) VALUES (?, ?, ?, ?, ?)");
    // Locker deposits on the fixture's day: 150 and -50 by the logged-in operator on the morning
    // shift, 80 by another operator on the evening shift, and 999 on the day before, which no
    // filter below reaches.
    d().db().exec(xfk, {"H1", 150, "管理员", "2024-03-05", "早班"});
    d().db().exec(xfk, {"H2", -50, "管理员", "2024-03-05", "早班"});
    d().db().exec(xfk, {"H3", 80, "收银员", "2024-03-05", "晚班"});
    d().db().exec(xfk, {"H4", 999, "管理员", "2024-03-04", "早班"});
    d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("5")));                                     // 1000
    d().sell(d().saleForm(QStringLiteral("F0003"), QStringLiteral("2"), QStringLiteral("J02")), false);      // draft
    CoachingSaleForm f = d().saleForm(QStringLiteral("F0004"), QStringLiteral("1"), QStringLiteral("J02"));  // 150
    // The 150 sale is saved directly with the evening shift of the same date.
    d().sales().save(d().sales().newSale(), true, f, true, {QStringLiteral("2024-03-05"), QStringLiteral("晚班")});
    CustomerHandoverTakings side;
    // Each call filters by the fixture's date with the given shift and operator, where an empty
    // value filters nothing, and returns the locker hire and the coaching takings as two-place
    // text.
    auto takings = [&](const QString &shift, const QString &who) {
        const checkout::HandoverFilter filter{QStringLiteral("2024-03-05"), shift, who};
        return QStringList{side.lockerHire(d().db(), filter).toString(2), side.coachingSales(d().db(), filter).toString(2)};
    };
    // Unfiltered: locker 150 - 50 + 80 = 180, and coaching 1000 + 150 = 1150, without the draft.
    // The morning shift gives 100 and 1000. The other operator has only the 80 deposit, and the
    // logged-in operator on the evening shift has only the 150 sale.
    QCOMPARE(takings({}, {}), (QStringList{"180.00", "1150.00"}));
    QCOMPARE(takings(QStringLiteral("早班"), {}), (QStringList{"100.00", "1000.00"}));
    QCOMPARE(takings({}, QStringLiteral("收银员")), (QStringList{"80.00", "0.00"}));
    QCOMPARE(takings(QStringLiteral("晚班"), QStringLiteral("管理员")), (QStringList{"0.00", "150.00"}));
    // The handover sheet finds the registered service and shows them.
    auto *registered = d().ws.ctx->services().find<checkout::HandoverSideTakings>();
    QVERIFY(registered);
    checkout::HandoverRequest request;
    request.date = QStringLiteral("2024-03-05");
    request.shiftText = QStringLiteral("早班");
    request.hotelId = QStringLiteral("01");
    const checkout::ShiftHandover sheet = checkout::BuildShiftHandover(d().db(), &d().db(), registered, request);
    QCOMPARE(sheet.CabinetMoneyStr, QStringLiteral("100.00"));
    QCOMPARE(sheet.TeacherStr, QStringLiteral("1000.00"));
}

void TestPrivateCoaching::twoWorkstations_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("the last lesson used from both") << "last lesson";
    QTest::newRow("a draft sold on one and saved on the other") << "draft";
}

void TestPrivateCoaching::twoWorkstations()
{
    QFETCH(QString, what);
    // Six rounds, each racing the two stations on one sale of 10 lessons. For "last lesson" the
    // sales are sold with 9 used, leaving 1; for "draft" they are left as drafts.
    constexpr int kRounds = 6;
    QStringList sales;
    for (int round = 0; round < kRounds; ++round) {
        const QString key = d().sell(d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")), what == QLatin1String("last lesson"));
        if (what == QLatin1String("last lesson"))
            d().setUsed(key, 9);
        sales << key;
    }
    // Each station holds the sales as its dialog loaded them, and its form.
    const QList<CoachingSale> loaded = d().uses().cardSales(QStringLiteral("F0001"));
    const CoachingSaleForm forms[2] = {d().saleForm(QStringLiteral("F0001"), QStringLiteral("10")),
                                       d().saleForm(QStringLiteral("F0001"), QStringLiteral("20"))};
    // Both stations wait here at the start of each round, so their saves on that round's sale run
    // together.
    std::barrier meet(2);
    QStringList errors[2];
    int done[2] = {0, 0};
    QStringList refusals[2];
    auto station = [&](int which) {
        return QThread::create([&, which] {
            try {
                // Each thread opens its own named connection with the test database's parameters
                // rather than sharing the fixture's. A failed open is recorded as an error and
                // ends that station.
                Db db(QStringLiteral("station-%1").arg(which));
                QString error;
                if (!db.open(m_t->params(), &error)) {
                    errors[which] << error;
                    return;
                }
                // Each station has its own fixed clock and a copy of the logged-in session; the
                // desk is named after the station.
                FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
                OperatorSession session = d().ws.ctx->session;
                const OperatorDesk desk{db, clock, session, QStringLiteral("PC%1").arg(which)};
                CoachingUses uses(desk);
                CoachingSales sold(desk);
                for (int round = 0; round < kRounds; ++round) {
                    meet.arrive_and_wait();
                    if (what == QLatin1String("last lesson")) {
                        CoachingUseForm f;
                        f.cardText = QStringLiteral("F0001");
                        f.sales = loaded;
                        for (int i = 0; i < loaded.size(); ++i)
                            if (loaded.at(i).OpLsh == sales.at(round))
                                f.current = i;
                        f.teacherName = QStringLiteral("王教练");
                        f.numberText = QStringLiteral("1");
                        f.createDate = QStringLiteral("2024-03-05");
                        const CoachingUseResult r = uses.save(uses.newUse(), true, f);
                        // Counts the station's accepted saves and keeps the messages of its
                        // refusals.
                        r.done ? ++done[which] : (refusals[which] << r.message, 0);
                    } else {
                        // One sells the draft, the other saves it as a draft with 20 lessons.
                        const CoachingSaleForm &f = forms[which];
                        const CoachingSale row = *sold.sale(sales.at(round));
                        // Station 0 sells the draft, and station 1 saves it as a draft with the
                        // other form's 20 lessons; both start from the row as read at the start of
                        // the round.
                        const CoachingSaleResult r = sold.save(row, false, f, which == 0, d().shift);
                        r.done ? ++done[which] : (refusals[which] << r.message, 0);
                    }
                    clock.advanceMs(3);
                }
            } catch (const DbError &e) {
                errors[which] << e.message();
            }
        });
    };
    std::unique_ptr<QThread> one(station(0)), two(station(1));
    one->start();
    two->start();
    // Each station gets up to two minutes. Any database error on either station fails the case
    // with the collected messages.
    QVERIFY(one->wait(120000));
    QVERIFY(two->wait(120000));
    QCOMPARE((errors[0] + errors[1]).join(QLatin1Char(';')), QString());
    if (what == QLatin1String("last lesson")) {
        // Each last lesson once: one use, the other refused with nothing written.
        QCOMPARE(done[0] + done[1], kRounds);
        QCOMPARE(refusals[0] + refusals[1], QStringList(kRounds, QStringLiteral("已用次数+消费次数不能大于购买次数!")));
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XfSelfTeacherLog")), kRounds);
        for (const QString &key : sales)
            QCOMPARE(d().used(key), m(10));
        return;
    }
    // A sold row is never saved over: whichever came second after the sale
    // was refused, and every sold row keeps the sale's 10 lessons.
    for (const QString &key : sales) {
        const auto s = d().sales().sale(key);
        if (s->isSold())
            QCOMPARE(s->Number, m(10));
    }
    // Only station 0 sells, so the sold rows number exactly its accepted saves. Every refusal is
    // the one for an already sold sale, and each of the twelve attempts ended either accepted or
    // refused.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM JS_XsSelfTeacherLog WHERE isAudit = 'y'")), done[0]);
    for (const QString &r : refusals[0] + refusals[1])
        QCOMPARE(r, QStringLiteral("已销售,不能编辑!"));
    QCOMPARE(done[0] + done[1] + refusals[0].size() + refusals[1].size(), 2 * kRounds);
}

QTEST_GUILESS_MAIN(TestPrivateCoaching)
#include "tst_privatecoaching.moc"
