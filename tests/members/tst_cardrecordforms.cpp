// The card record forms' logic: new-card values, the save's checks per
// form, the save as one unit over both databases (card, pictures, bound
// items, the activation's re-dating), the face-number rule, the bound
// items and the deletes.
#include "core/CardValueLog.h"
#include "core/PasswordHash.h"
#include "members/CardRecordForms.h"
#include "members/CardStore.h"
#include "tests/fixtures/SampleStore.h"

#include "core/Schema.h"

#include <QDir>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Registering CardForm as a metatype lets the data functions use it as a QTest column type and
// lets QFETCH read it back.
Q_DECLARE_METATYPE(lumba::members::CardForm)

namespace {

// One test's desk: a workstation over a fresh TestDb that has the sample cards, is logged in as
// "002" and has its clock fixed at 2026-12-14 13:45:07. The fixed clock is why newCards can expect
// the number 261214134507, the clock's digits 26 12 14 13 45 07.
struct Desk
{
    explicit Desk(const TestDb &t) : ws(t)
    {
        // keys holds the numbers of the sample cards (preIssued, disabled, count) so that tests
        // can refer to them by role.
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(13, 45, 7)));
    }
    Workstation ws;
    SampleCards keys;
    // Store-side and head-office calls in these tests go through the same workstation database.
    Db &store() { return ws.db(); }
    // Built anew on each call from the workstation context's head-office connection;
    // separateHeadOffice builds its own HeadOfficeDb with a real schema name instead.
    HeadOfficeDb ho() { return HeadOfficeDb{ws.ctx->PubDM.ZdAdoConn(), QString()}; }

    // A save as the form hands it over for a card it loaded (or made).
    CardRecordSave saveOf(CardForm form, const MemberCard &asRead, bool isNew)
    {
        // edited starts as a copy of asRead, so each test changes only the fields it cares about.
        // The save compares the two, which is what twoWorkstationsEditOneCard relies on.
        CardRecordSave s;
        s.form = form;
        s.isNew = isNew;
        s.asRead = asRead;
        s.edited = asRead;
        s.typeName = asRead.CardTypeName;
        // The picture and item keys start at the number as read, which for a new card is the
        // provisional clock number the pictures were loaded under.
        s.pictureCode = asRead.CardCode;
        // The grid is read from the store under that number. Items bound before this call are
        // therefore in the save's grid; items bound later are not.
        s.gridItems = loadCardItems(store(), asRead.CardCode);
        s.operatorName = ws.ctx->session.employeName();
        s.now = ws.clock.now();
        // The BanCiName and business date set here are the values that activation writes into the
        // re-dated back-office row.
        s.banCiName = QStringLiteral("早班");
        s.businessDate = QStringLiteral("2026-12-14");
        return s;
    }
    MemberCard fresh(CardForm form) { return newCardFor(form, ws.ctx->session, ws.clock.now()); }
    // Dereferences the lookup directly, so it must only be called for a card that exists; absence
    // is checked through CardStore(...).card() instead.
    MemberCard card(const QString &code) { return *CardStore(store()).card(code); }
    int count(const QString &sql, const QVariantList &values = {}) { return store().scalar(sql, values, 0).toInt(); }
};

// Clears the failure probe when a test leaves by any path, including an early return from a failed
// QCOMPARE, so an injected throw never reaches a later test.
struct ProbeGuard
{
    ~ProbeGuard() { setCardRecordProbe(nullptr); }
};

// Adds a back-office recharge row of a card.
void backOfficeRow(Db &db, const QString &key, const QString &card, const QString &date, const QString &time)
{
    // The row's date is bound twice, as CreateDate and CheckoutDate. BanCiName is fixed to '后台';
    // the tests find back-office rows by that value, and activation overwrites it.
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardValue, "
                           "CreateDate, CreateTime, CheckoutDate, BanCiName, Operator, Memo) "
                           "VALUES (?, '01', 'IdCard', 'CZ', ?, 100, ?, ?, ?, '后台', '管理员', '')"),
            {key, card, date, time, date});
}

// Picture bytes shared by the saves and compared byte for byte when the pictures are read back;
// the size is given explicitly.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0 a picture", 15);

} // namespace

// QtTest calls init before each test slot, so the database requirement is checked for every test.
// Each slot then builds its own TestDb, so no test sees another's rows.
class tst_CardRecordForms : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void newCards_data();
    void newCards();
    void saveChecks_data();
    void saveChecks();
    void untouchedNewCardKeepsItsNumber();
    void changedNumberCarriesPicturesAndItems();
    void numberTypedOnTheWayKeepsItsItems();
    void faceNumbers_data();
    void faceNumbers();
    void activation();
    void pointsActivationRedatesNothing();
    void subCardMainCard();
    void passwords();
    void boundItems();
    void deletes_data();
    void deletes();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void separateHeadOffice_data();
    void separateHeadOffice();
    void twoWorkstationsEditOneCard();
    void statementCounts();
};

// The expected end dates differ by form: one year for stored-value, points and count; 30 days for
// a sub-card (2026-12-14 plus 30 is 2027-01-13); the same day for time-period. isFuCard is "y" for
// the sub-card only.
void tst_CardRecordForms::newCards_data()
{
    QTest::addColumn<CardForm>("form");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("isFuCard");
    QTest::newRow("stored-value") << CardForm::StoredValue << "IdCard" << "2027-12-14" << "n";
    QTest::newRow("sub-card") << CardForm::SubCard << "FuCard" << "2027-01-13" << "y";
    QTest::newRow("points") << CardForm::Points << "JiFenCard" << "2027-12-14" << "n";
    QTest::newRow("count") << CardForm::Count << "JiCiCard" << "2027-12-14" << "n";
    QTest::newRow("time-period") << CardForm::TimePeriod << "ShiDuanCard" << "2026-12-14" << "n";
}

// Every form gets the same clock-derived number. The rest of the row checks the defaults shared by
// all forms: zero counters, the 1-yuan AgioRate, the TimesLimitMode, isBlankOut "n" and HotelID
// "01".
void tst_CardRecordForms::newCards()
{
    QFETCH(CardForm, form);
    QFETCH(QString, kind);
    TestDb t;
    Desk d(t);
    const MemberCard c = d.fresh(form);
    QCOMPARE(c.CardCode, QStringLiteral("261214134507"));
    QCOMPARE(c.CardGroupID, kind);
    QTEST(c.EndDate, "endDate");
    QTEST(c.isFuCard, "isFuCard");
    QCOMPARE(c.CzSumTimes, Money());
    QCOMPARE(c.TimesLimit, Money());
    QCOMPARE(c.TimesLimitMode, QStringLiteral("天"));
    QCOMPARE(c.isBlankOut, QStringLiteral("n"));
    QCOMPARE(c.isQianZhangXiaoFei, QStringLiteral("否"));
    QCOMPARE(c.Sex, QStringLiteral("男"));
    QCOMPARE(c.AgioRate, Money::fromYuan(1));
    QCOMPARE(c.HotelID, QStringLiteral("01"));
}

// Each form's rows show the order of its checks. A row fills every earlier field and leaves the
// next one bad, so the message names the first failing check. Whitespace-only counts as empty (" "
// for the name and the number). An empty message and title mean no refusal.
void tst_CardRecordForms::saveChecks_data()
{
    QTest::addColumn<CardForm>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mainCard");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString ok = QStringLiteral("2027-01-01");
    QTest::newRow("stored: name first") << CardForm::StoredValue << " " << "" << "" << "" << "" << "请输入客户姓名!" << "提示";
    QTest::newRow("stored: number") << CardForm::StoredValue << "张" << "" << " " << "" << "" << "请输入卡号，该卡在系统中须唯一!" << "提示";
    QTest::newRow("stored: type") << CardForm::StoredValue << "张" << "" << "A1" << "" << "" << "请选择卡类型!" << "提示";
    QTest::newRow("stored: end empty") << CardForm::StoredValue << "张" << "" << "A1" << "01" << " " << "请输入有效日期!" << "提示";
    // 2027-02-30 has the right shape but is no calendar date, so it gets the format message rather
    // than the empty-date one.
    QTest::newRow("stored: end no date") << CardForm::StoredValue << "张" << "" << "A1" << "01" << "2027-02-30"
                                         << "请输入格式为yyyy-mm-dd的有效日期!" << "提示";
    QTest::newRow("stored: passes") << CardForm::StoredValue << "张" << "" << "A1" << "01" << ok << "" << "";
    QTest::newRow("sub: name first") << CardForm::SubCard << "" << "" << "" << "" << "" << "请输入客户姓名!" << "提示";
    QTest::newRow("sub: main card") << CardForm::SubCard << "张" << " " << "" << "" << "" << "请输入正卡卡号!" << "提示";
    QTest::newRow("sub: number") << CardForm::SubCard << "张" << "IC0001" << "" << "" << ""
                                 << "请输入副卡卡号,该卡在系统中必须唯一!" << "提示";
    // An empty type passes for the sub-card, so the check reaches the date, and "x" fails there.
    QTest::newRow("sub: no type needed") << CardForm::SubCard << "张" << "IC0001" << "B1" << "" << "x"
                                         << "请输入格式为yyyy-mm-dd的有效日期!" << "提示";
    QTest::newRow("sub: passes") << CardForm::SubCard << "张" << "IC0001" << "B1" << "" << ok << "" << "";
    // The points form asks for no name and puts a different title on its number refusal than the
    // other rows do.
    QTest::newRow("points: number, no name needed") << CardForm::Points << "" << "" << "" << "" << "" << "请输入积分卡号!" << "保存";
    QTest::newRow("points: type") << CardForm::Points << "" << "" << "P1" << "" << "" << "请选择卡类型!" << "提示";
    QTest::newRow("points: passes") << CardForm::Points << "" << "" << "P1" << "02" << ok << "" << "";
    QTest::newRow("count: number") << CardForm::Count << "" << "" << "" << "" << "" << "请输入计次卡号!" << "提示";
    QTest::newRow("count: end empty") << CardForm::Count << "" << "" << "C1" << "03" << "" << "请输入有效日期!" << "提示";
    QTest::newRow("period: number") << CardForm::TimePeriod << "" << "" << " " << "" << "" << "请输入时段卡号!" << "提示";
    QTest::newRow("period: type") << CardForm::TimePeriod << "" << "" << "D1" << "" << "" << "请选择卡类型!" << "提示";
    QTest::newRow("period: passes") << CardForm::TimePeriod << "" << "" << "D1" << "04" << ok << "" << "";
}

// Runs without a database: only the fields the checks read are set on a default MemberCard. The
// card type is passed separately because the card itself carries none here.
void tst_CardRecordForms::saveChecks()
{
    QFETCH(CardForm, form);
    QFETCH(QString, type);
    MemberCard c;
    QFETCH(QString, name);
    QFETCH(QString, mainCard);
    QFETCH(QString, number);
    QFETCH(QString, endDate);
    c.ClientName = name;
    c.SupCardCode = mainCard;
    c.CardCode = number;
    c.EndDate = endDate;
    const auto refusal = firstSaveRefusal(form, c, type);
    QFETCH(QString, message);
    // firstSaveRefusal returns an optional; no refusal is compared as empty strings, matching the
    // passing rows.
    QCOMPARE(refusal ? refusal->message : QString(), message);
    QFETCH(QString, title);
    QCOMPARE(refusal ? refusal->title : QString(), title);
}

// A new card saved under its provisional number keeps it. The picture row made when the card was
// loaded is filled in place, not doubled, so exactly one HY_CardImage row remains under the
// number.
void tst_CardRecordForms::untouchedNewCardKeepsItsNumber()
{
    TestDb t;
    Desk d(t);
    MemberCard c = d.fresh(CardForm::StoredValue);
    // Loading the new card makes its picture row under the provisional number.
    loadCardPictures(d.ho(), c.CardCode, QStringLiteral("IdCard"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = '261214134507' AND CardGroupID = 'IdCard'")), 1);
    CardRecordSave s = d.saveOf(CardForm::StoredValue, c, true);
    s.edited.ClientName = QStringLiteral("陈一");
    s.edited.CardTypeID = QStringLiteral("01");
    // typeName is what ends up in the saved CardTypeName, as the check on "金卡" shows.
    s.typeName = QStringLiteral("金卡");
    s.pictures.PhotoImg = kJpeg;
    // Only flagged slots are written; slot 0 goes with PhotoImg here.
    s.pictureChanged[0] = true;
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    const MemberCard saved = d.card(QStringLiteral("261214134507"));
    QCOMPARE(saved.ClientName, QStringLiteral("陈一"));
    QCOMPARE(saved.CardTypeName, QStringLiteral("金卡"));
    // A new card is saved with isTransfer "n".
    QCOMPARE(saved.isTransfer, QStringLiteral("n"));
    QCOMPARE(loadCardPictures(d.ho(), saved.CardCode, QStringLiteral("IdCard")).PhotoImg, kJpeg);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = '261214134507'")), 1);
}

// A new card whose number is changed before saving. Its pictures and its bound items move to the
// new number, and nothing stays under the provisional one.
void tst_CardRecordForms::changedNumberCarriesPicturesAndItems()
{
    TestDb t;
    Desk d(t);
    MemberCard c = d.fresh(CardForm::Count);
    loadCardPictures(d.ho(), c.CardCode, QStringLiteral("JiCiCard"));
    // Items are bound at once, under the number typed then.
    QVERIFY(bindCardItem(d.store(), {c.CardCode, QStringLiteral("A001"), QStringLiteral("足浴"), QStringLiteral("NOR"),
                                     QStringLiteral("01"), Money::fromYuan(1)}));
    QVERIFY(bindCardItem(d.store(), {c.CardCode, QStringLiteral("W001"), QStringLiteral("矿泉水"), QStringLiteral("WAT"),
                                     QStringLiteral("01"), Money::fromYuan(1)}));
    CardRecordSave s = d.saveOf(CardForm::Count, c, true);
    // The padded number is trimmed by the save; every later lookup uses "JC7777" without the
    // spaces.
    s.edited.CardCode = QStringLiteral(" JC7777 ");
    s.edited.CardTypeID = QStringLiteral("03");
    s.typeName = QStringLiteral("十次卡");
    s.pictures.PhotoImg = kJpeg;
    s.pictures.fingers[1] = kJpeg;
    s.pictureChanged[0] = true;
    // Slot 3 is flagged together with fingers[1]. fingers[0], left unflagged and unset, reads back
    // empty.
    s.pictureChanged[3] = true;
    // The edit is keyed by the old number and carries only the item code and the new CalTimes of
    // 2. It still reaches W001 after the move.
    s.itemEdits << CardItemRow{c.CardCode, QStringLiteral("W001"), {}, {}, {}, Money::fromYuan(2)};
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    const CardPictures p = loadCardPictures(d.ho(), QStringLiteral("JC7777"), QStringLiteral("JiCiCard"));
    QCOMPARE(p.PhotoImg, kJpeg);
    QCOMPARE(p.fingers[1], kJpeg);
    QVERIFY(p.fingers[0].isEmpty());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = ?"), {c.CardCode}), 0);
    const QList<CardItemRow> items = loadCardItems(d.store(), QStringLiteral("JC7777"));
    QCOMPARE(items.size(), 2);
    // The row at index 1 is W001, carrying the edited CalTimes.
    QCOMPARE(items.at(1).CalTimes, Money::fromYuan(2));
    QVERIFY(loadCardItems(d.store(), c.CardCode).isEmpty());
}

// A new card's number typed first as an existing card's, an item bound
// under it, the number corrected and the card saved: only the item the
// grid holds moves to the new card; the other card keeps its own.
void tst_CardRecordForms::numberTypedOnTheWayKeepsItsItems()
{
    TestDb t;
    Desk d(t);
    const QString other = QStringLiteral("JC0001");
    // Gives the other card an item so that it has one to keep; the return value is not checked
    // because only the resulting list matters.
    bindCardItem(d.store(), {other, QStringLiteral("A001"), QStringLiteral("足浴"), QStringLiteral("NOR"), QStringLiteral("01"),
                             Money::fromYuan(1)});
    // Taken before S001 is bound, so the final size check shows that S001 left the other card.
    const QList<CardItemRow> its = loadCardItems(d.store(), other);
    QVERIFY(!its.isEmpty());
    MemberCard c = d.fresh(CardForm::Count);
    const CardItemRow typed{other, QStringLiteral("S001"), QStringLiteral("推拿"), QStringLiteral("NOR"), QStringLiteral("01"),
                            Money::fromYuan(1)};
    // Binds the item under the other card's number, as the form does while that number is typed.
    QVERIFY(bindCardItem(d.store(), typed));
    CardRecordSave s = d.saveOf(CardForm::Count, c, true);
    // The grid holds only the typed item, so the save moves that one and none of the other card's
    // own rows.
    s.gridItems = {typed};
    s.edited.CardCode = QStringLiteral("JC7777");
    s.edited.CardTypeID = QStringLiteral("03");
    s.typeName = QStringLiteral("十次卡");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    const QList<CardItemRow> moved = loadCardItems(d.store(), QStringLiteral("JC7777"));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().ItemCode, QStringLiteral("S001"));
    QCOMPARE(loadCardItems(d.store(), other).size(), its.size());
}

// isNew chooses between a fresh card of the form and the existing JF0001. saved says whether the
// save goes through or is refused as DuplicateFace.
void tst_CardRecordForms::faceNumbers_data()
{
    QTest::addColumn<CardForm>("form");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("alsoOn"); // a card given the same face number beforehand
    // F0001 is IC0001's face number, F0003 JF0001's.
    QTest::newRow("new, another card's") << CardForm::StoredValue << true << "F0001" << false << "";
    QTest::newRow("new, free") << CardForm::StoredValue << true << "F9999" << true << "";
    QTest::newRow("new, empty skips") << CardForm::Points << true << "" << true << "";
    QTest::newRow("edited, its own") << CardForm::Points << false << "F0003" << true << "";
    QTest::newRow("edited, another card's") << CardForm::Points << false << "F0001" << false << "";
    QTest::newRow("edited, free") << CardForm::Points << false << "F9999" << true << "";
    // Only the name edited: another card carrying its face number refuses the save.
    QTest::newRow("edited, its own also on another") << CardForm::Points << false << "F0003" << false << "IC0001";
    // The sub-card form runs no face-number check, so even another card's face number passes.
    QTest::newRow("sub-card does not check") << CardForm::SubCard << true << "F0001" << true << "";
}

// When alsoOn is set, that card is given the row's face number first. Name and main card are
// filled for every row, so the stored-value and sub-card saves pass their other checks and only
// the face rule decides.
void tst_CardRecordForms::faceNumbers()
{
    QFETCH(CardForm, form);
    QFETCH(bool, isNew);
    QFETCH(QString, face);
    QFETCH(bool, saved);
    QFETCH(QString, alsoOn);
    TestDb t;
    Desk d(t);
    if (!alsoOn.isEmpty())
        d.store().exec(QStringLiteral("UPDATE HY_Member SET CardFaceID = ? WHERE CardCode = ?"), {face, alsoOn});
    const MemberCard base = isNew ? d.fresh(form) : d.card(QStringLiteral("JF0001"));
    CardRecordSave s = d.saveOf(form, base, isNew);
    s.edited.ClientName = QStringLiteral("陈一");
    s.edited.SupCardCode = QStringLiteral("IC0001");
    s.edited.CardFaceID = face;
    const CardRecordStatus status = saveCardRecord(d.store(), d.ho(), s);
    QCOMPARE(status, saved ? CardRecordStatus::Saved : CardRecordStatus::DuplicateFace);
    if (!saved) {
        QCOMPARE(cardRecordMessage(form, status), QStringLiteral("卡面编号重复,请重输!"));
        // A refused save writes no picture row either.
        QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage")), 0);
    }
}

// Activating a pre-issued card ('d') re-dates only its earliest back-office recharge. That row
// gets a memo quoting its old date and time, the save's BanCiName, the business date, the clock
// time to the minute (13:45 from 13:45:07), the operator and the checkout date. The later recharge
// stays as it was.
void tst_CardRecordForms::activation()
{
    TestDb t;
    Desk d(t);
    // Two back-office recharges of the pre-issued card; the earlier one is
    // inserted second, so that the order of the rows does not decide.
    backOfficeRow(d.store(), QStringLiteral("01261201100000000"), d.keys.preIssued, QStringLiteral("2026-12-01"), QStringLiteral("10:00"));
    backOfficeRow(d.store(), QStringLiteral("01261130090000000"), d.keys.preIssued, QStringLiteral("2026-11-30"), QStringLiteral("09:00"));
    const MemberCard before = d.card(d.keys.preIssued);
    QCOMPARE(before.isBlankOut, QStringLiteral("d"));
    CardRecordSave s = d.saveOf(CardForm::StoredValue, before, false);
    s.edited.isBlankOut = QStringLiteral("n");
    s.edited.ClientName = QStringLiteral("吴十");
    // The flag and isBlankOut "n" are set together here.
    s.activate = true;
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    QCOMPARE(d.card(d.keys.preIssued).isBlankOut, QStringLiteral("n"));
    const auto moved = d.store().row(QStringLiteral("SELECT Memo, BanCiName, CreateDate, CreateTime, Operator, CheckoutDate "
                                                    "FROM HY_CardValueOpLog WHERE CardOpLsh = '01261130090000000'"));
    QVERIFY(moved);
    QCOMPARE(moved->value(0).toString(), QStringLiteral("2026-11-30 09:00的预发卡被激活"));
    QCOMPARE(moved->value(1).toString(), QStringLiteral("早班"));
    QCOMPARE(moved->value(2).toString(), QStringLiteral("2026-12-14"));
    QCOMPARE(moved->value(3).toString(), QStringLiteral("13:45"));
    QCOMPARE(moved->value(4).toString(), d.ws.ctx->session.employeName());
    QCOMPARE(moved->value(5).toString(), QStringLiteral("2026-12-14"));
    // The 2026-12-01 row keeps its BanCiName and date.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardOpLsh = '01261201100000000' "
                                    "AND BanCiName = '后台' AND CreateDate = '2026-12-01'")),
             1);
    // The form's next save is no activation any more: the log stays.
    CardRecordSave again = d.saveOf(CardForm::StoredValue, d.card(d.keys.preIssued), false);
    again.edited.Memo = QStringLiteral("第二次");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), again), CardRecordStatus::Saved);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE BanCiName = '后台'")), 1);
}

// The points form turns the card's status to "n" on activation, but its back-office row keeps its
// BanCiName and date.
void tst_CardRecordForms::pointsActivationRedatesNothing()
{
    TestDb t;
    Desk d(t);
    d.store().exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = 'd' WHERE CardCode = 'JF0001'"));
    backOfficeRow(d.store(), QStringLiteral("01261130090000000"), QStringLiteral("JF0001"), QStringLiteral("2026-11-30"),
                  QStringLiteral("09:00"));
    CardRecordSave s = d.saveOf(CardForm::Points, d.card(QStringLiteral("JF0001")), false);
    s.edited.isBlankOut = QStringLiteral("n");
    s.activate = true;
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    QCOMPARE(d.card(QStringLiteral("JF0001")).isBlankOut, QStringLiteral("n"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE BanCiName = '后台' AND CreateDate = '2026-11-30'")), 1);
}

// mainCardFace returns the face number of a card that can be a main card, and nothing otherwise.
// The second half runs one sub-card save through a refused main card, a good one and a taken
// number.
void tst_CardRecordForms::subCardMainCard()
{
    TestDb t;
    Desk d(t);
    QCOMPARE(mainCardFace(d.ho(), QStringLiteral("IC0001")), std::optional<QString>(QStringLiteral("F0001")));
    // A points card, a count card and a missing number are no main card; a
    // disabled stored-value card is one.
    QVERIFY(!mainCardFace(d.ho(), QStringLiteral("JF0001")));
    QVERIFY(!mainCardFace(d.ho(), QStringLiteral("JC0001")));
    QVERIFY(!mainCardFace(d.ho(), QStringLiteral("NONE")));
    QVERIFY(mainCardFace(d.ho(), d.keys.disabled));

    // The sub-card needs no type, so typeName is emptied, and an empty CardTypeName is saved.
    CardRecordSave s = d.saveOf(CardForm::SubCard, d.fresh(CardForm::SubCard), true);
    s.edited.CardCode = QStringLiteral("FC0002");
    s.edited.ClientName = QStringLiteral("张小四");
    s.edited.SupCardCode = QStringLiteral("JF0001");
    s.typeName = QString();
    // A points card as main card is refused as missing, and no card row is written.
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::MainCardMissing);
    QCOMPARE(cardRecordMessage(CardForm::SubCard, CardRecordStatus::MainCardMissing), QStringLiteral("该正卡卡号不存在!"));
    QVERIFY(!CardStore(d.store()).card(QStringLiteral("FC0002")));
    s.edited.SupCardCode = QStringLiteral("IC0001");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    const MemberCard sub = d.card(QStringLiteral("FC0002"));
    // The save copies the main card's face number onto the sub-card.
    QCOMPARE(sub.SupCardFaceID, QStringLiteral("F0001"));
    QCOMPARE(sub.CardTypeName, QString());
    QCOMPARE(sub.isFuCard, QStringLiteral("y"));
    // A second sub-card under a taken number.
    s.edited.ClientName = QStringLiteral("张小五");
    // The same save data, still marked new, now meets its own FC0002 and is refused as
    // DuplicateCode. The message wording depends on the form.
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::DuplicateCode);
    QCOMPARE(cardRecordMessage(CardForm::SubCard, CardRecordStatus::DuplicateCode), QStringLiteral("保存失败,副卡号重复!"));
    QCOMPARE(cardRecordMessage(CardForm::Count, CardRecordStatus::DuplicateCode), QStringLiteral("保存失败,卡号重复!"));
}

// Arguments are form, whether the card is new, the stored hash and the typed text. A new card
// hashes the trimmed text, and blank text gives an empty password. An edit with nothing typed
// keeps the stored hash, and an edit with text re-hashes it.
void tst_CardRecordForms::passwords()
{
    const QString stored = PasswordHash::make(QStringLiteral("1234"));
    QVERIFY(PasswordHash::verify(QStringLiteral("1234"), passwordAfterEdit(CardForm::Count, true, QString(), QStringLiteral(" 1234 "))));
    QCOMPARE(passwordAfterEdit(CardForm::StoredValue, true, QString(), QStringLiteral("  ")), QString());
    QCOMPARE(passwordAfterEdit(CardForm::StoredValue, false, stored, QString()), stored);
    QVERIFY(PasswordHash::verify(QStringLiteral("99"), passwordAfterEdit(CardForm::TimePeriod, false, stored, QStringLiteral("99"))));
    // The points form has no password box.
    QCOMPARE(passwordAfterEdit(CardForm::Points, false, stored, QStringLiteral("99")), stored);
}

// Binding an item the card already has returns false and adds nothing. updateCardItem returns
// false once the row has been deleted, and the delete brings the list back to the card's two
// original items.
void tst_CardRecordForms::boundItems()
{
    TestDb t;
    Desk d(t);
    CardItemRow row{d.keys.count, QStringLiteral("A001"), QStringLiteral("足浴"), QStringLiteral("NOR"), QStringLiteral("01"),
                    Money::fromYuan(1)};
    QVERIFY(!bindCardItem(d.store(), row));
    QCOMPARE(loadCardItems(d.store(), d.keys.count).size(), 2);
    row.ItemCode = QStringLiteral("S001");
    // A set item (SET) binds the same way as the ordinary NOR item.
    row.ItemTypeFlg = QStringLiteral("SET");
    QVERIFY(bindCardItem(d.store(), row));
    row.CalTimes = Money::fromYuan(3);
    QVERIFY(updateCardItem(d.store(), row));
    QCOMPARE(loadCardItems(d.store(), d.keys.count).at(1).ItemCode, QStringLiteral("S001"));
    QCOMPARE(loadCardItems(d.store(), d.keys.count).at(1).CalTimes, Money::fromYuan(3));
    deleteCardItem(d.store(), d.keys.count, QStringLiteral("S001"));
    QVERIFY(!updateCardItem(d.store(), row));
    QCOMPARE(loadCardItems(d.store(), d.keys.count).size(), 2);

    // parseCalTimes trims spaces and accepts fractions such as 0.5. It refuses zero, negatives,
    // the five-decimal 1.23456, trailing letters, empty text, exponent notation and symbols.
    QCOMPARE(parseCalTimes(QStringLiteral(" 2 ")), std::optional<Money>(Money::fromYuan(2)));
    QCOMPARE(parseCalTimes(QStringLiteral("0.5")), std::optional<Money>(Money::fromDouble(0.5)));
    for (const char *bad : {"0", "-1", "1.23456", "2a", "", "1e3", "%"})
        QVERIFY2(!parseCalTimes(QString::fromLatin1(bad)), bad);
}

// zeroUsesFirst marks the count-card rows, whose first delete is refused for uses left; the others
// delete at once, even with a points balance or time-period uses. memo is the expected log text
// built from chip number, face number, client name and kind.
void tst_CardRecordForms::deletes_data()
{
    QTest::addColumn<CardForm>("form");
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("zeroUsesFirst");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<CardForm>("kind"); // the card's own kind, which the guard and the log follow
    QTest::newRow("sub-card") << CardForm::SubCard << "FC0001" << false << "卡芯编号:FC0001 卡面编号:F0002 客户姓名:张小三 充值副卡被删除"
                              << CardForm::SubCard;
    QTest::newRow("points card with points") << CardForm::Points << "JF0001" << false
                                             << "卡芯编号:JF0001 卡面编号:F0003 客户姓名:李四 积分卡被删除" << CardForm::Points;
    QTest::newRow("count card") << CardForm::Count << "JC0001" << true << "卡芯编号:JC0001 卡面编号:F0004 客户姓名:王五 计次卡被删除"
                                << CardForm::Count;
    QTest::newRow("time-period card with uses") << CardForm::TimePeriod << "SD0001" << false
                                                << "卡芯编号:SD0001 卡面编号:F0005 客户姓名:赵六 时段卡被删除" << CardForm::TimePeriod;
    // The time-period list shows count cards too: one with uses left
    // is refused there as well, and logged as a count card.
    QTest::newRow("count card from the time-period list") << CardForm::TimePeriod << "JC0001" << true
                                                          << "卡芯编号:JC0001 卡面编号:F0004 客户姓名:王五 计次卡被删除"
                                                          << CardForm::Count;
}

// A failed delete and a refused delete both leave the card, its items and the log untouched. The
// delete that goes through removes card and items and writes one HK log row whose reason follows
// the card's kind, and a further call reports Gone.
void tst_CardRecordForms::deletes()
{
    QFETCH(CardForm, form);
    QFETCH(QString, card);
    QFETCH(bool, zeroUsesFirst);
    QFETCH(QString, memo);
    QFETCH(CardForm, kind);
    TestDb t;
    Desk d(t);
    ProbeGuard guard;
    const OperationLogEntry log{QStringLiteral("收银员"), QStringLiteral("TESTPC"), d.ws.clock.now()};
    const int items = loadCardItems(d.store(), card).size();
    const QString logCount = QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = 'HK'");
    if (zeroUsesFirst) {
        // Uses left: refused, nothing written.
        QCOMPARE(deleteCardRecord(d.store(), d.ho(), form, card, log), CardDeleteStatus::UsesLeft);
        QCOMPARE(d.count(logCount), 0);
        QCOMPARE(loadCardItems(d.store(), card).size(), items);
        // Clearing MoneyOrTimes lifts the uses-left refusal for the rest of the test.
        d.store().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = ?"), {card});
    }
    // A failure at the card's delete keeps the card, its items and no log.
    setCardRecordProbe([](const QString &w) {
        if (w == QLatin1String("card"))
            throw DbError(QStringLiteral("injected"));
    });
    QVERIFY_THROWS_EXCEPTION(DbError, deleteCardRecord(d.store(), d.ho(), form, card, log));
    QVERIFY(CardStore(d.store()).card(card));
    QCOMPARE(loadCardItems(d.store(), card).size(), items);
    QCOMPARE(d.count(logCount), 0);
    setCardRecordProbe(nullptr);

    QCOMPARE(deleteCardRecord(d.store(), d.ho(), form, card, log), CardDeleteStatus::Deleted);
    QVERIFY(!CardStore(d.store()).card(card));
    QVERIFY(loadCardItems(d.store(), card).isEmpty());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = 'HK' AND OpMemo = ? AND OpReason = ?"),
                     {memo, cardFormInfo(kind).deleteReason}),
             1);
    // Deleting a card that no longer exists is reported as Gone and is not an error.
    QCOMPARE(deleteCardRecord(d.store(), d.ho(), form, card, log), CardDeleteStatus::Gone);
}

// One row per write step the probe can fail at; the steps are named by the same strings the probe
// receives.
void tst_CardRecordForms::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("write");
    for (const char *w : {"card", "pictures", "items", "redate"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void tst_CardRecordForms::failedWriteLeavesNothing()
{
    QFETCH(QString, write);
    TestDb t;
    Desk d(t);
    ProbeGuard guard;
    // A pre-issued count card with a back-office recharge, two items, and
    // a changed number: every write of the save takes part.
    d.store().exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = 'd' WHERE CardCode = 'JC0001'"));
    backOfficeRow(d.store(), QStringLiteral("01261130090000000"), QStringLiteral("JC0001"), QStringLiteral("2026-11-30"),
                  QStringLiteral("09:00"));
    // Creates JC0001's picture row without a photo, so the later empty-photo check shows a failed
    // save wrote nothing into it.
    loadCardPictures(d.ho(), QStringLiteral("JC0001"), QStringLiteral("JiCiCard"));
    CardRecordSave s = d.saveOf(CardForm::Count, d.card(QStringLiteral("JC0001")), false);
    s.edited.CardCode = QStringLiteral("JC0009");
    s.edited.isBlankOut = QStringLiteral("n");
    s.activate = true;
    s.pictures.PhotoImg = kJpeg;
    s.pictureChanged[0] = true;
    setCardRecordProbe([write](const QString &w) {
        if (w == write)
            throw DbError(QStringLiteral("injected"));
    });
    // Whatever step throws, the card keeps its number and 'd' status, its items and empty photo
    // stay, no JC0009 card or picture row appears, and the back-office row keeps its BanCiName.
    QVERIFY_THROWS_EXCEPTION(DbError, saveCardRecord(d.store(), d.ho(), s));
    const MemberCard c = d.card(QStringLiteral("JC0001"));
    QCOMPARE(c.isBlankOut, QStringLiteral("d"));
    QVERIFY(!CardStore(d.store()).card(QStringLiteral("JC0009")));
    QCOMPARE(loadCardItems(d.store(), QStringLiteral("JC0001")).size(), 2);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = 'JC0009'")), 0);
    QVERIFY(loadCardPictures(d.ho(), QStringLiteral("JC0001"), QStringLiteral("JiCiCard")).PhotoImg.isEmpty());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE BanCiName = '后台'")), 1);

    setCardRecordProbe(nullptr);
    // The same save data, reused after the failure, goes through: the two items move to JC0009 and
    // the back-office row is re-dated.
    QCOMPARE(saveCardRecord(d.store(), d.ho(), s), CardRecordStatus::Saved);
    QCOMPARE(loadCardItems(d.store(), QStringLiteral("JC0009")).size(), 2);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE BanCiName = '后台'")), 0);
}

// pairing 0 is two SQLite files, with the head office attached to the store as schema "zd". 1 is
// two PostgreSQL databases, and 2 is a SQLite store with a PostgreSQL head office. The driver
// under test picks the rows.
void tst_CardRecordForms::separateHeadOffice_data()
{
    QTest::addColumn<int>("pairing");
    if (driverUnderTest() == DbDriver::Postgres) {
        QTest::newRow("two PostgreSQL databases") << 1;
        QTest::newRow("SQLite store, PostgreSQL head office") << 2;
    } else {
        QTest::newRow("two SQLite files") << 0;
    }
}

// The head office is a database of its own: a save that fails at any of
// its writes leaves both databases as they were, and a save that goes
// through writes both.
void tst_CardRecordForms::separateHeadOffice()
{
    QFETCH(int, pairing);
    TestDb t;
    ProbeGuard guard;
    auto store = std::make_unique<Db>(QStringLiteral("store"));
    std::unique_ptr<Db> headOffice;
    QString schema;
    QString pgName;
    // Closes the head-office connection before dropping its database, and drops only a database
    // this test created (pgName is set only then).
    auto cleanup = qScopeGuard([&] {
        headOffice.reset();
        if (!pgName.isEmpty())
            pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    });
    DbParams storeParams = t.params();
    if (pairing == 2) {
        // For pairing 2 the store becomes a SQLite file in the test directory, while the head
        // office below stays on PostgreSQL.
        storeParams = DbParams();
        storeParams.driver = DbDriver::Sqlite;
        storeParams.name = QDir(t.dir()).filePath(QStringLiteral("store.db"));
    }
    if (pairing == 0) {
        const QString hq = QDir(t.dir()).filePath(QStringLiteral("hq.db"));
        {
            Db init(QStringLiteral("hq-init"));
            DbParams p;
            p.name = hq;
            init.setSqliteJournal(Db::SqliteJournal::Rollback);
            QVERIFY(init.open(p));
            applySchemas(init, TestDb::headOfficeSchemas());
        }
        // Attached under "zd", and that name is passed to HeadOfficeDb so head-office table names
        // carry it.
        store->setAttachments({{hq, QStringLiteral("zd")}});
        schema = QStringLiteral("zd");
    } else {
        // A random suffix, from 12 characters of a UUID, keeps each run's database name distinct.
        pgName = QStringLiteral("lumba_ho_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(pgName)));
        headOffice = std::make_unique<Db>(QStringLiteral("ho"));
        QVERIFY(headOffice->open(postgresParams(pgName)));
        applySchemas(*headOffice, TestDb::headOfficeSchemas());
    }
    QVERIFY(store->open(storeParams));
    applySchemas(*store, TestDb::storeSchemas());
    // With an attachment the head office lives on the store's own connection; otherwise it is the
    // separate PostgreSQL connection.
    Db &hoDb = headOffice ? *headOffice : *store;
    const HeadOfficeDb ho{hoDb, schema};
    const QString member = ho.table(QStringLiteral("HY_Member"));
    // Seeds the head office with a pre-issued count card and one back-office recharge. The items
    // go into the store, and loadCardPictures makes the picture row, so every write step of the
    // save has something to do.
    hoDb.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, MoneyOrTimes, "
                             "EndDate, isBlankOut) VALUES ('JC0001', 'F0004', 'JiCiCard', '03', '十次卡', 10, '2027-01-01', 'd')")
                  .arg(member));
    hoDb.exec(QStringLiteral("INSERT INTO %1 (CardOpLsh, CardCode, CreateDate, CreateTime, BanCiName) "
                             "VALUES ('L1', 'JC0001', '2026-11-30', '09:00', '后台')")
                  .arg(ho.table(QStringLiteral("HY_CardValueOpLog"))));
    for (const char *item : {"A001", "W001"})
        QVERIFY(bindCardItem(*store, {QStringLiteral("JC0001"), QString::fromLatin1(item), {}, QStringLiteral("NOR"),
                                      QStringLiteral("01"), Money::fromYuan(1)}));
    loadCardPictures(ho, QStringLiteral("JC0001"), QStringLiteral("JiCiCard"));
    // asRead is read straight from the head-office member table, since there is no Desk here.
    const MemberCard read = memberCardFrom(*hoDb.row(QStringLiteral("SELECT %1 FROM %2 WHERE CardCode = 'JC0001'")
                                                         .arg(memberCardSelectList(), member)));
    CardRecordSave s;
    s.form = CardForm::Count;
    s.asRead = read;
    s.edited = read;
    s.edited.CardCode = QStringLiteral("JC0009");
    s.edited.isBlankOut = QStringLiteral("n");
    s.typeName = read.CardTypeName;
    s.pictureCode = QStringLiteral("JC0001");
    s.gridItems = loadCardItems(*store, QStringLiteral("JC0001"));
    s.pictures.PhotoImg = kJpeg;
    s.pictureChanged[0] = true;
    s.activate = true;
    s.banCiName = QStringLiteral("早班");
    s.businessDate = QStringLiteral("2026-12-14");
    s.now = QDateTime(QDate(2026, 12, 14), QTime(13, 45));
    // A snapshot of all four writes across both databases: card number with status, the log row's
    // BanCiName, the picture row's card number, and the lowest item card number with the item
    // count.
    auto state = [&] {
        return QStringList{
            hoDb.scalar(QStringLiteral("SELECT CardCode || isBlankOut FROM %1").arg(member)).toString(),
            hoDb.scalar(QStringLiteral("SELECT BanCiName FROM %1").arg(ho.table(QStringLiteral("HY_CardValueOpLog")))).toString(),
            hoDb.scalar(QStringLiteral("SELECT CardCode FROM %1").arg(ho.table(QStringLiteral("HY_CardImage")))).toString(),
            store->scalar(QStringLiteral("SELECT MIN(CardCode) || COUNT(*) FROM HY_JiCiCardItem")).toString()};
    };
    const QStringList before = state();
    QCOMPARE(before, (QStringList{QStringLiteral("JC0001d"), QStringLiteral("后台"), QStringLiteral("JC0001"), QStringLiteral("JC00012")}));
    // Each step fails in turn, and after each the snapshot must match the starting one in both
    // databases.
    for (const char *write : {"card", "pictures", "items", "redate"}) {
        setCardRecordProbe([write](const QString &w) {
            if (w == QLatin1String(write))
                throw DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, saveCardRecord(*store, ho, s));
        QCOMPARE(state(), before);
    }
    setCardRecordProbe(nullptr);
    QCOMPARE(saveCardRecord(*store, ho, s), CardRecordStatus::Saved);
    // After success, all four parts show JC0009, including the two items moved in the store.
    QCOMPARE(state(), (QStringList{QStringLiteral("JC0009n"), QStringLiteral("早班"), QStringLiteral("JC0009"), QStringLiteral("JC00092")}));
}

// All three saves start from the same read. Changes to different columns both stand. A save that
// changes a column someone else already changed since the read is refused as Conflict, and what is
// stored is left as the first two saves made it.
void tst_CardRecordForms::twoWorkstationsEditOneCard()
{
    TestDb t;
    Desk d(t);
    const MemberCard read = d.card(QStringLiteral("IC0001"));
    // Both opened the card; the first changes the phone.
    CardRecordSave first = d.saveOf(CardForm::StoredValue, read, false);
    first.edited.Phone = QStringLiteral("13800000000");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), first), CardRecordStatus::Saved);
    // The second changes another column: both stand.
    CardRecordSave other = d.saveOf(CardForm::StoredValue, read, false);
    other.edited.Address = QStringLiteral("中山路1号");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), other), CardRecordStatus::Saved);
    // A third save changes the phone again from what it read: refused.
    CardRecordSave late = d.saveOf(CardForm::StoredValue, read, false);
    late.edited.Phone = QStringLiteral("13900000000");
    QCOMPARE(saveCardRecord(d.store(), d.ho(), late), CardRecordStatus::Conflict);
    const MemberCard now = d.card(QStringLiteral("IC0001"));
    QCOMPARE(now.Phone, QStringLiteral("13800000000"));
    QCOMPARE(now.Address, QStringLiteral("中山路1号"));
}

// Opening a card and saving it take the same number of statements with
// few or many cards and log rows.
void tst_CardRecordForms::statementCounts()
{
    TestDb t;
    Desk d(t);
    // Measures the opening (items and pictures) and the save separately; resetting before the save
    // keeps saveOf's own reads out of the opening count.
    auto run = [&] {
        Db &db = d.store();
        db.resetCounts();
        loadCardItems(db, QStringLiteral("JC0001"));
        loadCardPictures(d.ho(), QStringLiteral("JC0001"), QStringLiteral("JiCiCard"));
        const qint64 opening = db.statementCount();
        CardRecordSave s = d.saveOf(CardForm::Count, d.card(QStringLiteral("JC0001")), false);
        // Each run changes the memo and sets a photo, so the save always has a card write and a
        // picture write.
        s.edited.Memo += QStringLiteral("x");
        s.pictures.PhotoImg = kJpeg;
        s.pictureChanged[0] = true;
        db.resetCounts();
        saveCardRecord(db, d.ho(), s);
        return qMakePair(opening, db.statementCount());
    };
    const auto few = run();
    // Adds 200 count cards X0 to X199, each with a back-office row, so any statement count that
    // grew with the table size would show.
    for (int i = 0; i < 200; ++i) {
        d.store().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardGroupID) VALUES (?, 'JiCiCard')"),
                       {QStringLiteral("X%1").arg(i)});
        backOfficeRow(d.store(), QStringLiteral("LOG%1").arg(i), QStringLiteral("X%1").arg(i), QStringLiteral("2026-01-01"),
                      QStringLiteral("08:00"));
    }
    const auto many = run();
    QCOMPARE(many, few);
    // Opening a card takes exactly 3 statements.
    QCOMPARE(few.first, 3);
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_CardRecordForms)
#include "tst_cardrecordforms.moc"
