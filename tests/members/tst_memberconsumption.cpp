// The member consumption analysis: the card and on-account payments of a
// range, the card filter, a card found by chip or face number, payments of
// unknown cards left out, on-account payments with their clients, the
// bill's settled items; the same when the head office is a database of its
// own; then the window as a manager uses it.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/Schema.h"
#include "core/ui/TitleSortCycle.h"
#include "members/MemberConsumption.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_XiaoFeiAnalyse.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QUuid>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Registers the filter with Qt's meta-type system, which QTest::addColumn<ConsumptionFilter> and
// QFETCH need in order to carry it as a data column.
Q_DECLARE_METATYPE(lumba::members::ConsumptionFilter)

namespace {

// Writes one payment of a bill into CY_CheckOutDetail, always for store '01', module 'SN',
// operator 管理员, shift 早班 and 2 bill points. vipType and vipId name the card or on-account client
// that paid; cash passes empty strings for both.
void addPayment(Db &db, const QString &cksn, const QString &type, const QString &typeName, double money,
                const QString &vipType, const QString &vipId, const QString &day, const QString &time)
{
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, MokuanID, CKSN, CheckTypeID, CheckTypeName, RealMoney, "
                           "KeyOperator, VipType, VipID, CheckDate, CheckoutTime, RiceMarketName, BillJiFen) "
                           "VALUES ('01', 'SN', ?, ?, ?, ?, '管理员', ?, ?, ?, ?, '早班', 2)"),
            {cksn, type, typeName, money, vipType, vipId, day, time});
}

// Writes a settled bill header (isCheckOut 'y') that links a checkout number to its KTSN and the
// workstation CASHPC1. Every bill is dated 2026-11-10 whatever its payments say; rowCarriesBill
// reads KTSN and CurPosName from this row.
void addBill(Db &db, const QString &cksn, const QString &ktsn)
{
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, MokuanID, CheckoutDate, CurPosName, isCheckOut) "
                           "VALUES (?, ?, '01', 'SN', '2026-11-10', 'CASHPC1', 'y')"),
            {cksn, ktsn});
}

// Adds one item to a bill's KTSN with a fixed quantity of 1.5, price 88, place V08 and technician
// 小李. The three flags decide whether loadConsumptionItems lists the item. The key is a fresh UUID,
// so repeated calls never collide.
void addLine(Db &db, const QString &ktsn, const QString &dish, const QString &name, const QString &checkedOut,
             const QString &cancelled, const QString &setPart)
{
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, UnitID, Number, Price, isGive, "
                           "RoomDetailName, WaiterName, SvrStartTime, SvrEndTime, SalerName, BuyDishDate, BuyDishTime, "
                           "Operator, isCheckOut, isCancel, isItemOfSet) "
                           "VALUES (?, ?, ?, ?, '位', 1.5, 88, 'n', 'V08', '小李', '14:00', '15:30', '', '2026-11-10', "
                           "'13:55', '管理员', ?, ?, ?)"),
            {QUuid::createUuid().toString(QUuid::Id128), ktsn, dish, name, checkedOut, cancelled, setPart});
}

// Two bills of 10 November: the first paid with the stored-value card,
// the count card and on account, the second with a card nobody knows and
// in cash; a card payment of another month.
void addPayments(Db &store)
{
    addBill(store, QStringLiteral("SN2611100001"), QStringLiteral("KT0001"));
    addBill(store, QStringLiteral("SN2611100002"), QStringLiteral("KT0002"));
    // These three first-bill payments are the only ones any November query lists: kIdCard, kCount
    // and kClient below.
    addPayment(store, "SN2611100001", "IdCard", "会员卡", 100, "IdCard", "IC0001", "2026-11-10", "15:40");
    addPayment(store, "SN2611100001", "JiCiCard", "计次卡", 50, "JiCiCard", "JC0001", "2026-11-10", "15:40");
    addPayment(store, "SN2611100001", "GuaZhang", "挂帐", 80, "GuaZhang", "GZ0001", "2026-11-10", "15:41");
    // NOSUCH matches no card, and the cash payment has no VipType or VipID. The "所有" row in
    // payments_data shows that neither one is listed.
    addPayment(store, "SN2611100002", "IdCard", "会员卡", 20, "IdCard", "NOSUCH", "2026-11-10", "16:00");
    addPayment(store, "SN2611100002", "XianJin", "现金", 30, "", "", "2026-11-10", "16:00");
    addPayment(store, "SN2610010001", "IdCard", "会员卡", 70, "IdCard", "IC0001", "2026-10-01", "12:00");
    // Of these five items, only A001 and W001 are settled, not cancelled and not part of a set.
    // billItems expects exactly those two, in that order.
    addLine(store, "KT0001", "A001", "足浴", "y", "n", "n");
    addLine(store, "KT0001", "A002", "修脚", "y", "y", "n");
    addLine(store, "KT0001", "A003", "套餐内项", "y", "n", "y");
    addLine(store, "KT0001", "A004", "未结项", "n", "n", "n");
    addLine(store, "KT0001", "W001", "矿泉水", "y", "n", "n");
}

// Aggregate order is card number, start, end, kinds. The dates cover all of November as strings;
// an empty card number means no card condition.
ConsumptionFilter november(ConsumptionCards cards = ConsumptionCards::All, const QString &card = QString())
{
    return {card, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), cards};
}

// bill, kind, number, face, holder
QStringList lines(const QList<ConsumptionRow> &rows)
{
    QStringList out;
    // Each row becomes one string: bill, kind, number, face and holder. Tests compare the whole
    // list, so row order matters as well as content.
    for (const ConsumptionRow &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.CKSN, r.VipType, r.VipID, r.CardFaceID, r.ClientName);
    return out;
}

// The faces and holders must match the cards and clients that addSampleCards puts in. For the
// on-account client, the face column repeats the account number GZ0001.
const QString kIdCard = QStringLiteral("SN2611100001 IdCard IC0001 F0001 张三");
const QString kCount = QStringLiteral("SN2611100001 JiCiCard JC0001 F0004 王五");
const QString kClient = QStringLiteral("SN2611100001 GuaZhang GZ0001 GZ0001 宏达公司");

// Each test builds its own database and workstation, so no test sees another's rows. t must stay
// declared before ws, because ws(t) is built from it and members are initialised in declaration
// order.
struct Desk
{
    Desk() : ws(t)
    {
        ws.loginAs(QStringLiteral("001"));
        // This fixes "today" as 1 December 2026. consumptionWindow relies on it when it expects
        // both date edits to open on that day.
        ws.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        addSampleCards(ws.db());
        addPayments(ws.db());
    }
    TestDb t;
    Workstation ws;
};

} // namespace

class tst_MemberConsumption : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test function in this class.
    void initTestCase() { LUMBA_REQUIRE_DB(); }
    void payments_data();
    void payments();
    void rowCarriesBill();
    void billItems();
    void separateHeadOffice();
    void consumptionWindow();
};

void tst_MemberConsumption::payments_data()
{
    QTest::addColumn<ConsumptionFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    // The payment of the unknown card and the cash are never listed.
    QTest::newRow("所有") << november() << QStringList{kIdCard, kCount, kClient};
    QTest::newRow("充值卡") << november(ConsumptionCards::StoredValue) << QStringList{kIdCard};
    QTest::newRow("挂帐客户: the client by its account") << november(ConsumptionCards::OnAccount) << QStringList{kClient};
    QTest::newRow("计次时段卡") << november(ConsumptionCards::CountOrPeriod) << QStringList{kCount};
    QTest::newRow("a face number") << november(ConsumptionCards::All, QStringLiteral("F0004")) << QStringList{kCount};
    // The lowercase "jc0001" still finds JC0001, so chip numbers are matched without regard to
    // case.
    QTest::newRow("a chip number") << november(ConsumptionCards::All, QStringLiteral("jc0001")) << QStringList{kCount};
    QTest::newRow("a client's account") << november(ConsumptionCards::All, QStringLiteral("GZ0001")) << QStringList{kClient};
    QTest::newRow("an unknown card's number") << november(ConsumptionCards::All, QStringLiteral("NOSUCH")) << QStringList{};
    // As a LIKE pattern, "F0'%" would match F0001 and F0004. The empty result shows that the quote
    // and the percent sign are taken literally.
    QTest::newRow("a number with a quote and a percent") << november(ConsumptionCards::All, QStringLiteral("F0'%")) << QStringList{};
    // A start after the end is not swapped; the result is simply empty.
    QTest::newRow("a reversed range") << ConsumptionFilter{QString(), "2026-11-30", "2026-11-01", ConsumptionCards::All}
                                      << QStringList{};
}

void tst_MemberConsumption::payments()
{
    QFETCH(ConsumptionFilter, filter);
    QFETCH(QStringList, expected);
    Desk d;
    // The payments are read from the store and the cards from the head office; here both are the
    // same database, through headOfficeOf.
    QCOMPARE(lines(loadConsumption(d.ws.db(), headOfficeOf(*d.ws.ctx), filter)), expected);
}

// A listed row carries its payment's columns and its bill's number and
// workstation; the reads do not grow with the payments.
void tst_MemberConsumption::rowCarriesBill()
{
    Desk d;
    Db &db = d.ws.db();
    // Three statements cover the whole load. The second count below, taken after 300 more
    // payments, proves that no query runs per row.
    db.resetCounts();
    const QList<ConsumptionRow> rows = loadConsumption(db, headOfficeOf(*d.ws.ctx), november());
    QCOMPARE(db.statementCount(), qint64(3));
    const ConsumptionRow &r = rows.first();
    QCOMPARE(r.KTSN, QStringLiteral("KT0001"));
    QCOMPARE(r.CurPosName, QStringLiteral("CASHPC1"));
    QCOMPARE(r.CheckTypeName, QStringLiteral("会员卡"));
    QCOMPARE(r.RealMoney, Money::fromYuan(100));
    QCOMPARE(r.BillJiFen, Money::fromYuan(2));
    QCOMPARE(r.KeyOperator, QStringLiteral("管理员"));
    QCOMPARE(r.CheckDate, QStringLiteral("2026-11-10"));
    QCOMPARE(r.CheckoutTime, QStringLiteral("15:40"));

    {
        // The transaction lets the 300 inserts commit in one go.
        Db::Transaction tx(db);
        for (int i = 0; i < 300; ++i)
            addPayment(db, QStringLiteral("SN26111100%1").arg(i, 3, 10, QLatin1Char('0')), "IdCard", "会员卡", 1, "IdCard",
                       i % 2 ? "IC0001" : "JC0001", "2026-11-11", "10:00");
        tx.commit();
    }
    db.resetCounts();
    QCOMPARE(loadConsumption(db, headOfficeOf(*d.ws.ctx), november()).size(), 303);
    QCOMPARE(db.statementCount(), qint64(3));
}

// The bill's items: settled, not cancelled, not parts of a set, in order.
void tst_MemberConsumption::billItems()
{
    Desk d;
    // Only KT0001 has items. An empty KTSN yields an empty list, as checked at the end of this
    // test.
    const QList<ConsumptionItem> items = loadConsumptionItems(d.ws.db(), QStringLiteral("KT0001"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).DishName, QStringLiteral("足浴"));
    QCOMPARE(items.at(1).DishName, QStringLiteral("矿泉水"));
    QCOMPARE(items.at(0).Number, Money::fromDouble(1.5));
    QCOMPARE(items.at(0).WaiterName, QStringLiteral("小李"));
    QVERIFY(loadConsumptionItems(d.ws.db(), QString()).isEmpty());
}

// The head office a database of its own: the payments on the store, the
// cards and clients only there, joined all the same.
void tst_MemberConsumption::separateHeadOffice()
{
    TestDb t;
    // On Postgres the head office is a second database on its own connection. Otherwise it is an
    // SQLite file attached to the store under the schema name zd.
    const bool pg = driverUnderTest() == DbDriver::Postgres;
    {
        // This builds the sample store at t's location and closes it, so that the store can be
        // reopened below, on SQLite with the head office file attached.
        auto base = connectSampleStore(t);
        base->close();
    }
    auto store = std::make_unique<Db>(QStringLiteral("store"));
    std::unique_ptr<Db> headOffice;
    QString schema;
    QString hoName;
    if (pg) {
        // A random 12-character suffix keeps the database name unique from one run to the next.
        hoName = QStringLiteral("lumba_ho_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(hoName)));
        headOffice = std::make_unique<Db>(QStringLiteral("ho"));
        QVERIFY(headOffice->open(postgresParams(hoName)));
        applySchemas(*headOffice, TestDb::headOfficeSchemas());
    } else {
        const QString hq = QDir(t.dir()).filePath(QStringLiteral("hq.db"));
        {
            // The inner scope closes this connection before the store attaches the same file.
            Db init(QStringLiteral("hq-init"));
            DbParams p;
            p.name = hq;
            init.setSqliteJournal(Db::SqliteJournal::Rollback);
            QVERIFY(init.open(p));
            applySchemas(init, TestDb::headOfficeSchemas());
        }
        store->setAttachments({{hq, QStringLiteral("zd")}});
        schema = QStringLiteral("zd");
    }
    QVERIFY(store->open(t.params()));
    // The guard runs on every exit, including a failed QVERIFY. It drops the head office
    // connection before DROP DATABASE, and FORCE ends any session still open.
    auto cleanup = qScopeGuard([&] {
        headOffice.reset();
        if (!hoName.isEmpty())
            pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(hoName));
    });
    // Card lookups go to the separate connection on Postgres. On SQLite they go to the store
    // itself, with table names qualified by zd through ho.table.
    Db &hoDb = headOffice ? *headOffice : *store;
    const HeadOfficeDb ho{hoDb, schema};
    addPayments(*store);
    // The store's own card table knows none of these cards.
    hoDb.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, ClientName) VALUES "
                             "('IC0001', 'F0001', 'IdCard', '总店张三'), ('JC0001', 'F0004', 'JiCiCard', '总店王五')")
                  .arg(ho.table(QStringLiteral("HY_Member"))));
    hoDb.exec(QStringLiteral("INSERT INTO %1 (WldwID, UnitName) VALUES ('GZ0001', '总店客户')")
                  .arg(ho.table(QStringLiteral("HY_QianYueKF"))));
    // The holders come out as 总店张三, 总店王五 and 总店客户, which exist only in the head office tables.
    // This proves the join reads those tables and not the store's.
    QCOMPARE(lines(loadConsumption(*store, ho, november())),
             (QStringList{"SN2611100001 IdCard IC0001 F0001 总店张三", "SN2611100001 JiCiCard JC0001 F0004 总店王五",
                          "SN2611100001 GuaZhang GZ0001 GZ0001 总店客户"}));
    // The face-number condition is also resolved against the head office cards.
    QCOMPARE(lines(loadConsumption(*store, ho, november(ConsumptionCards::All, QStringLiteral("F0001")))),
             QStringList{"SN2611100001 IdCard IC0001 F0001 总店张三"});
}

// The window from the report menu: both dates today and nothing listed as
// it opens; a search lists November's payments with the first bill's
// items; a row without a bill empties them; the title sort.
void tst_MemberConsumption::consumptionWindow()
{
    Desk d;
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(QStringLiteral("TFrmHY_XiaoFeiAnalyse"));
    QVERIFY(factory);
    // The window is registered behind the single right 666.
    QCOMPARE(d.ws.ctx->windows().descriptor(QStringLiteral("TFrmHY_XiaoFeiAnalyse"))->rights, QList<int>{666});
    std::unique_ptr<TFrmHY_XiaoFeiAnalyse> w(qobject_cast<TFrmHY_XiaoFeiAnalyse *>(factory(*d.ws.ctx, nullptr)));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Both dates open on the clock's day, and nothing is loaded until btnFind is clicked.
    QCOMPARE(w->EdtStartDate->date(), QDate(2026, 12, 1));
    QCOMPARE(w->EdtEndDate->date(), QDate(2026, 12, 1));
    QCOMPARE(w->shownCount(), 0);
    QCOMPARE(w->CmbCardKind->currentText(), QStringLiteral("所有"));
    QStringList captions;
    for (int c = 0; c < w->DBGridEh1->model()->columnCount(); ++c)
        captions << w->DBGridEh1->model()->headerData(c, Qt::Horizontal).toString();
    // These are the payment grid's ten columns; the checks below read column 5 (face) and column 9
    // (POS).
    QCOMPARE(captions, (QStringList{"结帐单号", "结算方式", "金额", "积分", "审核员", "卡面编号", "姓名", "营业日期", "结账时间", "Pos机"}));
    captions.clear();
    for (int c = 0; c < w->DBGridEh2->model()->columnCount(); ++c)
        captions << w->DBGridEh2->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"赠送", "项目编码", "项目名称", "单位", "数量", "单价", "位置", "技师", "起钟", "落钟", "推销员",
                                    "日期", "时间", "下单员"}));

    w->EdtStartDate->setDate(QDate(2026, 11, 1));
    w->EdtEndDate->setDate(QDate(2026, 11, 30));
    w->btnFind->click();
    QCOMPARE(w->shownCount(), 3);
    QCOMPARE(w->shownText(0, 5), QStringLiteral("F0001"));
    QCOMPARE(w->shownText(0, 9), QStringLiteral("CASHPC1"));
    // After a search, the item grid shows the bill of the first row, KT0001, which has its two
    // settled items.
    QCOMPARE(w->items().rowCount(), 2);
    // The quantity column shows 1.5 without padding to two decimals, unlike the amounts.
    QCOMPARE(w->DBGridEh2->model()->index(0, 4).data().toString(), QStringLiteral("1.5"));
    lookAtScreen(w.get(), QStringLiteral("member_consumption"));

    // By amount: the smallest first, then the largest, then as loaded.
    w->DBGridEh1TitleClick(2);
    QCOMPARE(w->shownText(0, 2), QStringLiteral("50.00"));
    w->DBGridEh1TitleClick(2);
    QCOMPARE(w->shownText(0, 2), QStringLiteral("100.00"));
    w->DBGridEh1TitleClick(2);
    QCOMPARE(w->sort().column(), -1);
    QCOMPARE(w->shownText(0, 5), QStringLiteral("F0001"));

    // Count cards only, by face number.
    w->CmbCardKind->setCurrentIndex(3);
    w->EdtCardFaceID->setText(QStringLiteral(" F0004 "));
    w->btnFind->click();
    QCOMPARE(w->shownCount(), 1);
    QCOMPARE(w->shownText(0, 6), QStringLiteral("王五"));
    // F0004 is a count card, so under the kind at index 1 nothing matches. The empty result also
    // empties the item grid.
    w->CmbCardKind->setCurrentIndex(1);
    w->btnFind->click();
    QCOMPARE(w->shownCount(), 0);
    QCOMPARE(w->items().rowCount(), 0);
}

QTEST_MAIN(tst_MemberConsumption)
#include "tst_memberconsumption.moc"
