// On-account clients, non-member clients and business cards on the head
// office: new records and their keys, saves, deletes and their refusals.
#include "core/Clock.h"
#include "core/Db.h"
#include "members/NonMemberClients.h"
#include "members/OnAccountClients.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Splices table and where into the SQL text as they are. Values that must be bound go in where as
// ? placeholders, with their values in params, as in deleteClient. With the default where of 1 =
// 1, the count covers every row of the table.
int count(Db &db, const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}

// These fixed bytes serve as picture content in every picture test. Stored pictures are compared
// with them byte for byte, so they only need to be non-empty.
const QByteArray kJpeg = QByteArray::fromHex("FFD8FFE000104A464946");

} // namespace

// Each slot that touches data builds its own TestDb and sample store, so no rows pass from one
// test to the next.
class tst_ClientRecords : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs initTestCase once, before the first test slot.
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void newOnAccountClient();
    void saveClientWithPictures();
    void numberTakenIsRefused();
    void twoWorkstationsEditOneClient();
    // QTest calls accountNumbers once for each row added here. The same pairing holds for
    // deleteClient_data and deleteClient.
    void accountNumbers_data();
    void accountNumbers();
    void deleteClient_data();
    void deleteClient();
    void peopleKeysShareTheTypeCounter();
    void typesAndTheirRecords();
    void callingCardPicture();
};

// Needs no database. The key is the given time written as yyMMddhhmmss: 2026-12-14 09:05:07 gives
// 261214090507. CreateDate and Birthday both take that time's date.
void tst_ClientRecords::newOnAccountClient()
{
    const OnAccountClientRecord c = lumba::members::newOnAccountClient(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)),
                                                                 QStringLiteral("管理员"), QStringLiteral("01"));
    QCOMPARE(c.WldwID, QStringLiteral("261214090507"));
    QCOMPARE(c.CardTypeID, QStringLiteral("GuaZhang"));
    QCOMPARE(c.CardTypeName, QStringLiteral("挂帐客户"));
    QCOMPARE(c.AgioRate, Money::fromYuan(1));
    QCOMPARE(c.LimitMoney, Money());
    QCOMPARE(c.GuaZhangMoney, Money());
    QCOMPARE(c.isCalJiFenAndAgio, QStringLiteral("0"));
    QCOMPARE(c.CalTimes, Money::fromYuan(1));
    QCOMPARE(c.isAttach, QStringLiteral("n"));
    QCOMPARE(c.MoneyType, QStringLiteral("人民币"));
    QCOMPARE(c.CreateDate, QStringLiteral("2026-12-14"));
    QCOMPARE(c.Birthday, QStringLiteral("2026-12-14"));
    QCOMPARE(c.Operator, QStringLiteral("管理员"));
}

// A client and its pictures in one save; the pictures are kept under the
// number the client is saved with, whenever they were taken.
void tst_ClientRecords::saveClientWithPictures()
{
    TestDb t;
    auto db = connectSampleStore(t);
    // Here the head office side reads and writes the same sample store connection as db, so direct
    // SQL on db sees what the save functions wrote.
    const HeadOfficeDb ho{*db, {}};
    OnAccountClientRecord c = lumba::members::newOnAccountClient(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)),
                                                           QStringLiteral("管理员"), QStringLiteral("01"));
    // The generated key is replaced before the first save, so the pictures must follow the final
    // key, not the one made at creation.
    c.WldwID = QStringLiteral("HD2026");
    c.UnitName = QStringLiteral("宏大商贸");
    c.LimitMoney = Money::fromYuan(5000);
    // Arguments: new record, photo set, signature kept, and a baseline to compare against. For a
    // new client the baseline is the record itself. Lines below read the photo as PhotoImg and the
    // signature as UnderWriteImg.
    QCOMPARE(saveOnAccountClient(ho, c, true, PictureChange::set(kJpeg), PictureChange::keep(), c), ClientSaveStatus::Saved);
    const auto stored = loadOnAccountClient(ho, QStringLiteral("HD2026"));
    QVERIFY(stored);
    QCOMPARE(stored->UnitName, QStringLiteral("宏大商贸"));
    QCOMPARE(stored->LimitMoney, Money::fromYuan(5000));
    QCOMPARE(stored->CardTypeID, QStringLiteral("GuaZhang"));
    // Exactly one live row: not blanked out and not transferred.
    QCOMPARE(count(*db, QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID = 'HD2026' AND isBlankOut = 'n' AND isTransfer = 'n'")), 1);
    QCOMPARE(loadClientPictures(ho, QStringLiteral("HD2026")).PhotoImg, kJpeg);
    QVERIFY(loadClientPictures(ho, QStringLiteral("HD2026")).UnderWriteImg.isEmpty());

    // A later save changes what the window edits, never the balances.
    db->exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = 120, NowJiFen = 8 WHERE WldwID = 'HD2026'"));
    c.Phone = QStringLiteral("13800000000");
    // Edit save: photo cleared and signature set, against the record as loaded before the UPDATE,
    // whose balances are also zero.
    QCOMPARE(saveOnAccountClient(ho, c, false, PictureChange::clear(), PictureChange::set(kJpeg), *stored), ClientSaveStatus::Saved);
    const auto again = loadOnAccountClient(ho, QStringLiteral("HD2026"));
    QCOMPARE(again->Phone, QStringLiteral("13800000000"));
    QCOMPARE(again->GuaZhangMoney, Money::fromYuan(120));
    QCOMPARE(again->NowJiFen, Money::fromYuan(8));
    QVERIFY(loadClientPictures(ho, QStringLiteral("HD2026")).PhotoImg.isEmpty());
    QCOMPARE(loadClientPictures(ho, QStringLiteral("HD2026")).UnderWriteImg, kJpeg);
    // Still a single picture row after clearing one picture and setting the other, so an edit
    // updates the row rather than adding another.
    QCOMPARE(count(*db, QStringLiteral("HY_CardImage"), QStringLiteral("CardCode = 'HD2026' AND CardGroupID = 'GuaZhang'")), 1);
}

// A new client with a number already taken: nothing is written, neither
// the client nor its pictures; the stored client stays as it was.
void tst_ClientRecords::numberTakenIsRefused()
{
    TestDb t;
    auto db = connectSampleStore(t);
    // The sample cards include client GZ0001 with unit name 宏达公司, as the check below relies on.
    addSampleCards(*db);
    const HeadOfficeDb ho{*db, {}};
    // The current time is enough here, because the generated key is overwritten at once.
    OnAccountClientRecord c = lumba::members::newOnAccountClient(QDateTime::currentDateTime(), QStringLiteral("管理员"), QStringLiteral("01"));
    c.WldwID = QStringLiteral("GZ0001");
    c.UnitName = QStringLiteral("另一家");
    // The photo passed here must not be stored either; the check two lines down proves it.
    QCOMPARE(saveOnAccountClient(ho, c, true, PictureChange::set(kJpeg), PictureChange::keep(), c), ClientSaveStatus::Duplicate);
    QCOMPARE(loadOnAccountClient(ho, QStringLiteral("GZ0001"))->UnitName, QStringLiteral("宏达公司"));
    QVERIFY(loadClientPictures(ho, QStringLiteral("GZ0001")).PhotoImg.isEmpty());
    // A client deleted meanwhile is not made again by an edit.
    c.WldwID = QStringLiteral("NOSUCH");
    // False marks an edit. An edit of a key with no row returns Gone and inserts nothing.
    QCOMPARE(saveOnAccountClient(ho, c, false, PictureChange::keep(), PictureChange::keep(), c), ClientSaveStatus::Gone);
    QCOMPARE(count(*db, QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID = 'NOSUCH'")), 0);
}

// Two workstations load one client. The first raises its credit limit;
// the second then saves a new phone number: the limit stays the first's.
// The second changing the limit as well is refused, and writes nothing.
void tst_ClientRecords::twoWorkstationsEditOneClient()
{
    TestDb t;
    auto db = connectSampleStore(t);
    addSampleCards(*db);
    const HeadOfficeDb ho{*db, {}};
    // Both workstations start from this same snapshot.
    const OnAccountClientRecord loaded = *loadOnAccountClient(ho, QStringLiteral("GZ0001"));
    OnAccountClientRecord first = loaded;
    first.LimitMoney = loaded.LimitMoney + Money::fromYuan(500);
    // The first save's baseline is the snapshot; it raises the limit by 500.
    QCOMPARE(saveOnAccountClient(ho, first, false, PictureChange::keep(), PictureChange::keep(), loaded), ClientSaveStatus::Saved);

    OnAccountClientRecord second = loaded;
    second.Phone = QStringLiteral("13900000000");
    // The second save's limit still equals its baseline, so only Phone counts as its change. The
    // limit raised by the first save is left alone.
    QCOMPARE(saveOnAccountClient(ho, second, false, PictureChange::keep(), PictureChange::keep(), loaded), ClientSaveStatus::Saved);
    auto stored = loadOnAccountClient(ho, QStringLiteral("GZ0001"));
    QCOMPARE(stored->LimitMoney, first.LimitMoney);
    QCOMPARE(stored->Phone, QStringLiteral("13900000000"));

    // Now the second save changes the limit while the stored limit no longer matches its baseline.
    // The whole save is refused, including the Linkman edit made alongside.
    second.LimitMoney = loaded.LimitMoney + Money::fromYuan(100);
    second.Linkman = QStringLiteral("王经理");
    QCOMPARE(saveOnAccountClient(ho, second, false, PictureChange::keep(), PictureChange::keep(), loaded),
             ClientSaveStatus::Changed);
    stored = loadOnAccountClient(ho, QStringLiteral("GZ0001"));
    QCOMPARE(stored->LimitMoney, first.LimitMoney);
    QCOMPARE(stored->Linkman, loaded.Linkman);
}

// Rows cover plain letters and digits, then empty input, a quote, a percent sign, an underscore, a
// blank and non-ASCII letters.
void tst_ClientRecords::accountNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters and digits") << "HD2026a" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a quote") << "HD'1" << false;
    QTest::newRow("percent") << "HD%" << false;
    QTest::newRow("underscore") << "HD_1" << false;
    QTest::newRow("a blank") << "HD 1" << false;
    QTest::newRow("Chinese") << "宏达" << false;
}

void tst_ClientRecords::accountNumbers()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(isValidAccountNumber(number), valid);
}

// The balances are doubles and are bound into an UPDATE below.
void tst_ClientRecords::deleteClient_data()
{
    QTest::addColumn<double>("onAccount");
    QTest::addColumn<double>("prepaid");
    QTest::addColumn<bool>("deleted");
    // A negative on-account balance refuses as well, so any nonzero balance in either direction
    // blocks the delete.
    QTest::newRow("prepaid -50") << -50.0 << 0.0 << false;
    QTest::newRow("50 owed") << 50.0 << 0.0 << false;
    // A prepayment alone is enough to refuse, even with nothing on account.
    QTest::newRow("a prepayment standing at 0 on account") << 0.0 << 80.0 << false;
    QTest::newRow("nothing on account") << 0.0 << 0.0 << true;
}

// Deleted only at 0 on account and 0 prepaid, with its "HK" log row in
// the same commit; the picture row stays.
void tst_ClientRecords::deleteClient()
{
    QFETCH(double, onAccount);
    QFETCH(double, prepaid);
    QFETCH(bool, deleted);
    TestDb t;
    auto db = connectSampleStore(t);
    addSampleCards(*db);
    const HeadOfficeDb ho{*db, {}};
    db->exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = ?, YFKMoney = ? WHERE WldwID = 'GZ0001'"), {onAccount, prepaid});
    // A picture row is added so the last check can show that a delete leaves it in place.
    db->exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID) VALUES ('GZ0001', 'GuaZhang')"));
    const OperationLogEntry log{QStringLiteral("管理员"), QStringLiteral("TESTPC"), QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    // The delete takes the plain connection as well as the head office. The log entry's operator
    // is what the log count below matches on.
    QCOMPARE(deleteOnAccountClient(*db, ho, QStringLiteral("GZ0001"), log),
             deleted ? ClientDeleteStatus::Deleted : ClientDeleteStatus::NotZero);
    QCOMPARE(count(*db, QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID = 'GZ0001'")), deleted ? 0 : 1);
    // On a delete there is exactly one log row, whose memo names the key and the unit. On a
    // refusal there is none.
    QCOMPARE(count(*db, QStringLiteral("Sys_OperateLog"),
                   QStringLiteral("OpTypeID = 'HK' AND OpMemo = ? AND OpReason = '挂帐客户' AND Operator = '管理员'"),
                   {QStringLiteral("挂帐卡号:GZ0001 挂帐客户:宏达公司 被删除")}),
             deleted ? 1 : 0);
    // The count is 1 in every row of data, whether deleted or not.
    QCOMPARE(count(*db, QStringLiteral("HY_CardImage"), QStringLiteral("CardCode = 'GZ0001'")), 1);
}

// "CS" and "MP" keys, and one "MPType" counter for both type lists, all
// on the head office's counters.
void tst_ClientRecords::peopleKeysShareTheTypeCounter()
{
    TestDb t;
    auto db = connectSampleStore(t);
    const HeadOfficeDb ho{*db, {}};
    // With the clock pinned, keys read prefix, then yyMMdd, then a four-digit sequence: CS,
    // 261214, 0001.
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    QCOMPARE(newNonMemberClient(ho, clock, QStringLiteral("01")).ClientServiceID, QStringLiteral("CS2612140001"));
    // The sequence moves on each call, even though the first client was never saved.
    QCOMPARE(newNonMemberClient(ho, clock, QStringLiteral("01")).ClientServiceID, QStringLiteral("CS2612140002"));
    const CallingCard card = newCallingCard(ho, clock, QStringLiteral("01"));
    // MP has its own counter: it starts at 0001 while CS is already at 0002.
    QCOMPARE(card.CardCode, QStringLiteral("MP2612140001"));
    QCOMPARE(card.Sex, QStringLiteral("男"));
    QCOMPARE(card.Birthday, QStringLiteral("2026-12-14"));
    QCOMPARE(newPeopleType(ho, clock).Code, QStringLiteral("MPType2612140001"));
    // Both type lists draw from this one counter. In typesAndTheirRecords each list's round takes
    // three codes from it.
    QCOMPARE(newPeopleType(ho, clock).Code, QStringLiteral("MPType2612140002"));
}

// A type with records is kept, one without goes; a type without a name
// is not in the tree.
void tst_ClientRecords::typesAndTheirRecords()
{
    TestDb t;
    auto db = connectSampleStore(t);
    const HeadOfficeDb ho{*db, {}};
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    // Both lists go through the same steps. Each list's types are kept apart: the second round
    // also loads 3 types, not 6.
    for (PeopleList list : {PeopleList::Clients, PeopleList::CallingCards}) {
        const NamedType used{newPeopleType(ho, clock).Code, QStringLiteral("老客户")};
        const NamedType unused{newPeopleType(ho, clock).Code, QStringLiteral("新客户")};
        // A name made only of blanks.
        const NamedType blank{newPeopleType(ho, clock).Code, QStringLiteral("  ")};
        for (const NamedType &type : {used, unused, blank})
            saveType(ho, list, type, true, QStringLiteral("01"));
        const QList<NamedType> types = loadPeopleTypes(ho, list);
        QCOMPARE(types.size(), 3);
        // typeTreeNodes drops the blank-named type but still returns it in the loaded list. Two
        // nodes remain, used first.
        const QList<NamedType> nodes = typeTreeNodes(types);
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.first().Name, QStringLiteral("老客户"));

        if (list == PeopleList::Clients) {
            NonMemberClient c = newNonMemberClient(ho, clock, QStringLiteral("01"));
            c.ClientName = QStringLiteral("王五");
            c.ClientTypeID = used.Code;
            QVERIFY(saveNonMemberClient(ho, c, true));
            QCOMPARE(loadClientsOfType(ho, used.Code).size(), 1);
            QCOMPARE(loadClientsOfType(ho, used.Code).first().ClientName, QStringLiteral("王五"));
        } else {
            CallingCard c = newCallingCard(ho, clock, QStringLiteral("01"));
            c.Name = QStringLiteral("赵六");
            c.CallingCardTypeID = used.Code;
            QVERIFY(saveCallingCard(ho, c, true, PictureChange::keep()));
            QCOMPARE(loadCallingCardsOfType(ho, used.Code).size(), 1);
        }
        // InUse, because the record saved just above refers to used.Code.
        QCOMPARE(deleteType(ho, list, used.Code), TypeDeleteStatus::InUse);
        QCOMPARE(deleteType(ho, list, unused.Code), TypeDeleteStatus::Deleted);
        // Used and blank remain.
        QCOMPARE(loadPeopleTypes(ho, list).size(), 2);
    }
    // The client types are the FHY rows of the code list.
    QCOMPARE(count(*db, QStringLiteral("HY_InitInfo"), QStringLiteral("InfoTypeID = 'FHY'")), 2);
}

void tst_ClientRecords::callingCardPicture()
{
    TestDb t;
    auto db = connectSampleStore(t);
    const HeadOfficeDb ho{*db, {}};
    // A default clock, since no key or date is checked in this test.
    FixedClock clock;
    CallingCard c = newCallingCard(ho, clock, QStringLiteral("01"));
    c.Name = QStringLiteral("赵六");
    // The type code X was never saved as a type, yet the save below succeeds.
    c.CallingCardTypeID = QStringLiteral("X");
    QVERIFY(saveCallingCard(ho, c, true, PictureChange::set(kJpeg)));
    QCOMPARE(loadCallingCardPicture(ho, c.CardCode), kJpeg);
    c.Duty = QStringLiteral("经理");
    QVERIFY(saveCallingCard(ho, c, false, PictureChange::keep()));
    QCOMPARE(loadCallingCardPicture(ho, c.CardCode), kJpeg);
    // clear empties the stored picture, where keep (two lines up) leaves it.
    QVERIFY(saveCallingCard(ho, c, false, PictureChange::clear()));
    QVERIFY(loadCallingCardPicture(ho, c.CardCode).isEmpty());
    deleteCallingCard(ho, c.CardCode);
    // After the delete, an edit save of the same card returns false.
    QVERIFY(!saveCallingCard(ho, c, false, PictureChange::keep()));
}

// No widgets are used, so this main runs without a GUI.
QTEST_GUILESS_MAIN(tst_ClientRecords)
#include "tst_clientrecords.moc"
