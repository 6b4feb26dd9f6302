// Card services on the sample store: the change each service makes to the
// card and the service row it leaves, the carrying-over of a re-issued or
// converted card's rows in every area, the refusals, the conversion's
// history, and the whole service as one unit of work over the store and the
// head office on every pairing of the two databases.
#include "core/CrossDbTransaction.h"
#include "core/Money.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "members/CardServices.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Registering Pairing as a metatype lets QTest::addColumn<Pairing> and QFETCH carry the pairing
// through the data table.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// Test harness that holds a workstation loaded with the sample cards, logged in as operator 002,
// with its clock fixed at 2024-03-05 14:07:09. The "2024-03-05 14:07" in the re-issue and
// conversion vouchers comes from this clock, cut to minutes.
struct ServiceDesk
{
    explicit ServiceDesk(const TestDb &t) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    Workstation ws;
    SampleCards keys;
    Db &db() { return ws.db(); }
    // Returns the carry-over entries the program's areas registered. If no CardCarryOverList is
    // registered, it returns an empty list, so run still works with only its extra entries.
    QList<CardCarryEntry> carry() const
    {
        const CardCarryOverList *list = ws.ctx->services().find<CardCarryOverList>();
        return list ? list->entries() : QList<CardCarryEntry>{};
    }

    // Runs one service in a CrossDbTransaction on the context's PubDM and commits only when the
    // status is Saved. For any other status the work is left uncommitted when it goes out of
    // scope, and the refusal tests then find no service row.
    CardServiceResult run(const CardServiceRequest &r, const QList<CardCarryEntry> &extra = {},
                          const std::function<void(const QString &)> &probe = {})
    {
        CrossDbTransaction work(ws.ctx->PubDM);
        // Extra entries are appended after the registered ones. This is how a test adds a failing
        // table without registering it.
        const CardServiceResult out = performCardService(work, r, carry() + extra, ws.ctx->session, ws.clock, probe);
        if (out.status == CardServiceStatus::Saved)
            work.commit();
        return out;
    }
    // Both helpers read the first column of a single-value query, one as text and one as an
    // integer.
    QString text(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toString(); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
};

CardServiceRequest request(const QString &code, const QString &number, const QString &newChip = {},
                           const QString &newFace = {})
{
    // Every request carries the same create date and memo, and statusServices checks that both
    // land unchanged in the CreateDate and Memo of the service row.
    CardServiceRequest r;
    r.code = code;
    r.number = number;
    r.newCardCode = newChip;
    r.newFaceId = newFace;
    r.createDate = QStringLiteral("2024-03-05");
    r.memo = QStringLiteral("顾客来电");
    return r;
}

// The rows a card keeps in every area, put on IC0001 (which already has
// the sub-card FC0001): two log rows, an earlier service row, a bound item,
// a picture row, a booking (dispatch) and a locker (front desk).
void giveHistory(Db &db)
{
    // Two value-log rows, H0 and H1, in group 01. Re-issue expects both to follow the card and
    // keep group 01, while conversion expects both to take the new type 02.
    for (int i = 0; i < 2; ++i)
        db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardFaceID, "
                               "CardGroupID, CardGroupName, CheckoutDate) VALUES (?, '01', 'IdCard', 'CZ', 'IC0001', 'F0001', '01', "
                               "'金卡', '2024-01-02')"),
                {QStringLiteral("H%1").arg(i)});
    // An earlier loss row. Re-issue expects its CardCode and CardName to move to NEW01/N0001, and
    // conversion expects its group to become 02.
    db.exec(QStringLiteral("INSERT INTO HY_CardAssistant (HotelID, OpFlag, CardCode, OldCardCode, CardName, CardTypeID, CreateDate, "
                           "Operator) VALUES ('01', 'GuaShi', 'IC0001', '', 'F0001', 'IdCard', '2024-02-01', '管理员')"));
    db.exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, CalTimes) "
                           "VALUES ('IC0001', 'A001', '足浴', 'NOR', '01', 1)"));
    db.exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID, PhotoImg) VALUES ('IC0001', 'IdCard', ?)"),
            {QByteArray("jpeg")});
    // The booking row, found later by its Memo B1. It moves only through the carry-over entries
    // the areas registered.
    db.exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (Memo, CardCode, CardFaceID, CardGroupID) "
                           "VALUES ('B1', 'IC0001', 'F0001', 'IdCard')"));
    db.exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CardCode, Status) VALUES ('G01', 'IC0001', 'ZY')"));
}

} // namespace

class TestCardServices : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so the database guard runs once for each test.
    void init() { LUMBA_REQUIRE_DB(); }
    void statusServices_data();
    void statusServices();
    void endDate();
    void reissue_data();
    void reissue();
    void refusals_data();
    void refusals();
    void inputChecks_data();
    void inputChecks();
    void newFaceInUseAccepted();
    void conversion();
    void failingAreaStatementNamed();
    void statementsDoNotGrowWithHistory();
    void failureAtEachWrite_data();
    void failureAtEachWrite();
    void carryOverListOfTheAreas();
};

void TestCardServices::statusServices_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("voucher");
    // The columns are the service code, the chip number of the card the service must change, the
    // number as typed (face or chip), the isBlankOut expected afterwards, and the voucher with %1
    // for the operator. In the rows, loss gives 'g', reactivation and enabling give 'n', and
    // disabling gives 'y'. A lost card can be lost again, a card in use can be reactivated, and a
    // pre-issued card can be disabled.
    QTest::newRow("loss by face") << "GuaShi" << "IC0001" << "F0001" << "g" << "卡挂失凭证;操 作 员:%1;客户签字:";
    QTest::newRow("loss by chip") << "GuaShi" << "IC0001" << "IC0001" << "g" << "卡挂失凭证;操 作 员:%1;客户签字:";
    QTest::newRow("loss of a lost card") << "GuaShi" << "GS0001" << "F0007" << "g" << "卡挂失凭证;操 作 员:%1;客户签字:";
    QTest::newRow("reactivation") << "JiHuo" << "GS0001" << "GS0001" << "n" << "卡激活凭证;操 作 员:%1;客户签字:";
    QTest::newRow("reactivation of a card in use") << "JiHuo" << "IC0001" << "F0001" << "n" << "卡激活凭证;操 作 员:%1;客户签字:";
    QTest::newRow("disable") << "JinYong" << "IC0001" << "F0001" << "y" << "卡禁用凭证;操 作 员:%1;客户签字:";
    QTest::newRow("enable") << "JieJing" << "JY0001" << "F0008" << "n" << "卡解禁凭证;操 作 员:%1;客户签字:";
    QTest::newRow("a pre-issued card may be disabled") << "JinYong" << "YF0001" << "YF0001" << "y" << "卡禁用凭证;操 作 员:%1;客户签字:";
}

void TestCardServices::statusServices()
{
    QFETCH(QString, code);
    QFETCH(QString, card);
    QFETCH(QString, number);
    QFETCH(QString, status);
    QFETCH(QString, voucher);
    TestDb t;
    ServiceDesk d(t);
    // isTransfer is set to 'y' first, so the check at the end shows that each status service
    // resets it to 'n'.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET isTransfer = 'y' WHERE CardCode = ?"), {card});
    // The number is padded with spaces. The service row's CardCode equals the bare number, which
    // shows the lookup trims its input.
    const CardServiceResult r = d.run(request(code, QStringLiteral(" %1 ").arg(number)));
    QCOMPARE(r.status, CardServiceStatus::Saved);
    const auto c = d.db().row(QStringLiteral("SELECT isBlankOut, isTransfer FROM HY_Member WHERE CardCode = ?"), {card});
    QCOMPARE(c->value(0).toString(), status);
    QCOMPARE(c->value(1).toString(), QStringLiteral("n"));
    // The columns are read below by position, 0 to 10, in the order listed in this SELECT.
    const auto row = d.db().row(QStringLiteral("SELECT HotelID, OpFlag, CardCode, OldCardCode, CardName, CardTypeID, CardGroupID, "
                                               "CreateDate, Operator, Memo, PrintLog FROM HY_CardAssistant"));
    QVERIFY(row);
    const QString op = d.ws.ctx->session.employeName();
    QVERIFY(!op.isEmpty());
    QCOMPARE(row->value(0).toString(), d.ws.ctx->session.hotelId());
    QCOMPARE(row->value(1).toString(), code);
    // The row's CardCode keeps the number as typed and OldCardCode stays empty. CardName holds the
    // card's face number read from HY_Member, whichever number was typed.
    QCOMPARE(row->value(2).toString(), number);
    QCOMPARE(row->value(3).toString(), QString());
    QCOMPARE(row->value(4).toString(), d.text(QStringLiteral("SELECT CardFaceID FROM HY_Member WHERE CardCode = ?"), {card}));
    QCOMPARE(row->value(5).toString(), QStringLiteral("IdCard"));
    // A status service leaves CardGroupID empty, even though CardTypeID is filled with IdCard.
    QCOMPARE(row->value(6).toString(), QString());
    QCOMPARE(row->value(7).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(row->value(8).toString(), op);
    QCOMPARE(row->value(9).toString(), QStringLiteral("顾客来电"));
    // The voucher title changes with the code, and the operator name from the session is filled
    // into %1.
    QCOMPARE(row->value(10).toString(), voucher.arg(op));
}

void TestCardServices::endDate()
{
    TestDb t;
    ServiceDesk d(t);
    CardServiceRequest r = request(CardServiceCode::EndDate, QStringLiteral("F0004"));
    // F0004 is the face number of card JC0001, whose end date in the sample is 2025-01-01, and the
    // memo below records the change from that date to the new one.
    r.newEndDate = QStringLiteral("2023-12-31"); // earlier than today: accepted
    QCOMPARE(d.run(r).status, CardServiceStatus::Saved);
    QCOMPARE(d.text(QStringLiteral("SELECT EndDate FROM HY_Member WHERE CardCode = 'JC0001'")), QStringLiteral("2023-12-31"));
    const auto row = d.db().row(QStringLiteral("SELECT OpFlag, CardCode, CardName, Memo, PrintLog FROM HY_CardAssistant"));
    QCOMPARE(row->value(0).toString(), QStringLiteral("EndDate"));
    QCOMPARE(row->value(1).toString(), QStringLiteral("F0004"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("F0004"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("原有效期:2025-01-01-->现有效期:2023-12-31"));
    // No title: the voucher begins with the separator.
    QCOMPARE(row->value(4).toString(), QStringLiteral(";操 作 员:%1;客户签字:").arg(d.ws.ctx->session.employeName()));
}

void TestCardServices::reissue_data()
{
    // In the three rows the old card is entered by face number, by chip number, or by face number
    // when the card is already lost. The status column is both written before the service and
    // expected afterwards.
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("status");
    QTest::newRow("by face number") << "IC0001" << "F0001" << "n";
    QTest::newRow("by chip number") << "IC0001" << "IC0001" << "n";
    QTest::newRow("a lost card keeps its loss") << "IC0001" << "F0001" << "g";
}

void TestCardServices::reissue()
{
    QFETCH(QString, card);
    QFETCH(QString, number);
    QFETCH(QString, status);
    TestDb t;
    ServiceDesk d(t);
    Db &db = d.db();
    giveHistory(db);
    // The status is set before the re-issue, so the check on the new row shows that isBlankOut
    // carries over unchanged.
    db.exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = ? WHERE CardCode = 'IC0001'"), {status});
    // The new chip and face numbers are padded with spaces. The new row is found as NEW01/N0001,
    // which shows both are trimmed.
    const CardServiceResult r = d.run(request(CardServiceCode::BuKa, number, QStringLiteral(" NEW01 "), QStringLiteral(" N0001 ")));
    QCOMPARE(r.status, CardServiceStatus::Saved);
    // An empty failedTables means every carry-over statement succeeded.
    QVERIFY(r.failedTables.isEmpty());

    // The card under its new numbers, with its value, points and status.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'IC0001'")), 0);
    const auto c = db.row(QStringLiteral("SELECT CardFaceID, MoneyOrTimes, NowJiFen, isBlankOut FROM HY_Member WHERE CardCode = 'NEW01'"));
    QVERIFY(c);
    QCOMPARE(c->value(0).toString(), QStringLiteral("N0001"));
    // Balance 1000 and points 100 are the sample values of IC0001, carried across unchanged.
    QCOMPARE(Money::fromVariant(c->value(1)), Money::fromDouble(1000));
    QCOMPARE(Money::fromVariant(c->value(2)), Money::fromDouble(100));
    QCOMPARE(c->value(3).toString(), status);
    // Everything that was kept by the old number now names the new one.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'NEW01' AND CardFaceID = 'N0001' "
                                    "AND CardGroupID = '01'")),
             2);
    // The sub-card FC0001 now names the new chip and face as its main card, in SupCardCode and
    // SupCardFaceID.
    QCOMPARE(d.text(QStringLiteral("SELECT SupCardCode || '/' || SupCardFaceID FROM HY_Member WHERE CardCode = 'FC0001'")),
             QStringLiteral("NEW01/N0001"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = 'NEW01'")), 1);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = 'NEW01'")), 1);
    QCOMPARE(d.text(QStringLiteral("SELECT CardCode || '/' || CardFaceID || '/' || CardGroupID FROM Cs_ClientOrderLog WHERE Memo = 'B1'")),
             QStringLiteral("NEW01/N0001/IdCard"));
    QCOMPARE(d.text(QStringLiteral("SELECT CardCode FROM CY_CabinetDetail WHERE CabinetCode = 'G01'")), QStringLiteral("NEW01"));
    // None of the five areas keeps a row under the old chip number.
    for (const QString &table : {QStringLiteral("HY_CardValueOpLog"), QStringLiteral("HY_JiCiCardItem"), QStringLiteral("HY_CardImage"),
                                 QStringLiteral("Cs_ClientOrderLog"), QStringLiteral("CY_CabinetDetail")})
        QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = 'IC0001'").arg(table)), 0);

    // The earlier service row moved, and the new one.
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT OpFlag, CardCode, OldCardCode, CardName, Memo, PrintLog "
                                                          "FROM HY_CardAssistant ORDER BY OpLsh"));
    QCOMPARE(rows.size(), 2);
    // CardCode and CardName are joined into one string, so a single comparison checks that the old
    // row moved to both new numbers.
    QCOMPARE(rows[0].value(1).toString() + rows[0].value(3).toString(), QStringLiteral("NEW01N0001"));
    QCOMPARE(rows[1].value(0).toString(), QStringLiteral("BuKa"));
    QCOMPARE(rows[1].value(1).toString(), QStringLiteral("NEW01"));
    // OldCardCode and the memo both keep the old number as it was typed, whether face or chip.
    QCOMPARE(rows[1].value(2).toString(), number);
    QCOMPARE(rows[1].value(3).toString(), QStringLiteral("N0001"));
    QCOMPARE(rows[1].value(4).toString(), QStringLiteral("原卡:") + number);
    // The voucher always names the old chip IC0001, even when the face number was typed. The date
    // comes from the fixed clock.
    QCOMPARE(rows[1].value(5).toString(),
             QStringLiteral("补卡凭证;补卡日期:2024-03-05 14:07;原芯卡号:IC0001;新芯卡号:NEW01;持卡姓名:张三;操 作 员:%1;客户签字:")
                 .arg(d.ws.ctx->session.employeName()));
}

void TestCardServices::refusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("newChip");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // X9999 matches no chip and no face, so the result is NotFound.
    QTest::newRow("unknown card") << "X9999" << "NEW01" << int(CardServiceStatus::NotFound) << "该卡不存在!";
    // The card ZZ0001, inserted in refusals, carries the face number IC0001. Typing IC0001
    // therefore matches one card's chip and another card's face. The message lists each match as
    // face number and holder, then asks for the face numbers to be changed.
    QTest::newRow("chip of one card, face of another")
        << "IC0001" << "NEW01" << int(CardServiceStatus::Ambiguous)
        << "F0001 张三\nIC0001 冒名\n卡面编号重复,请修改以上卡的卡面编号!";
    // F0004 belongs to chip JC0001. The lowercase jc0001 is still refused as the same chip, so
    // this comparison ignores case.
    QTest::newRow("new chip equal to the old (face entered)") << "F0004" << "jc0001" << int(CardServiceStatus::SameChip)
                                                              << "原卡与新卡的卡芯编号不能相同!";
    // SD0001 is already the chip number of another sample card, so it cannot be taken as the new
    // chip.
    QTest::newRow("new chip in use") << "F0004" << "SD0001" << int(CardServiceStatus::ChipTaken)
                                     << "新卡的卡芯编号重复,请重输新卡芯编号!";
}

void TestCardServices::refusals()
{
    QFETCH(QString, number);
    QFETCH(QString, newChip);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestDb t;
    ServiceDesk d(t);
    // Adds a second card whose face number equals IC0001's chip, which sets up the Ambiguous row.
    d.db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, ClientName) "
                               "VALUES ('ZZ0001', 'IC0001', 'IdCard', '冒名')"));
    // The card count taken here is compared after the refusal. Together with the checks for no
    // service row and no N0001 face, this shows a refusal writes nothing.
    const int cards = d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member"));
    const CardServiceResult r = d.run(request(CardServiceCode::BuKa, number, newChip, QStringLiteral("N0001")));
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.message, message);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardAssistant")), 0);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardFaceID = 'N0001'")), 0);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member")), cards);
}

void TestCardServices::inputChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("newChip");
    QTest::addColumn<QString>("newFace");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    // Each row leaves out one input. A number made only of spaces counts as missing, because input
    // is trimmed. A conversion without chip or without face gets the same message. The unknown
    // code ZhuanKa yields an empty message.
    QTest::newRow("loss without number") << "GuaShi" << "  " << "" << "" << "" << "请输入卡面编号/卡芯编号!";
    QTest::newRow("end date without number") << "EndDate" << "" << "" << "" << "" << "请输入卡面编号/卡芯编号!";
    QTest::newRow("re-issue without old") << "BuKa" << "" << "N1" << "F1" << "" << "请输入原卡的卡面编号/卡芯编号!";
    QTest::newRow("re-issue without chip") << "BuKa" << "F0001" << " " << "F1" << "" << "请输入新卡芯编号!";
    QTest::newRow("re-issue without face") << "BuKa" << "F0001" << "N1" << "" << "" << "请输入新卡面编号!";
    QTest::newRow("conversion without old") << "CardUpdate" << "" << "N1" << "F1" << "02" << "请输入卡面编号/卡芯编号!";
    QTest::newRow("conversion without face") << "CardUpdate" << "F0001" << "N1" << "" << "02" << "请输入新卡面编号/卡芯编号!";
    QTest::newRow("conversion without chip") << "CardUpdate" << "F0001" << "" << "F1" << "02" << "请输入新卡面编号/卡芯编号!";
    QTest::newRow("conversion without type") << "CardUpdate" << "F0001" << "N1" << "F1" << "" << "请选择卡类型!";
    QTest::newRow("no such service") << "ZhuanKa" << "F0001" << "" << "" << "" << "";
}

void TestCardServices::inputChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, number);
    QFETCH(QString, newChip);
    QFETCH(QString, newFace);
    QFETCH(QString, type);
    QFETCH(QString, message);
    TestDb t;
    ServiceDesk d(t);
    CardServiceRequest r = request(code, number, newChip, newFace);
    r.newTypeId = type;
    const CardServiceResult out = d.run(r);
    // Either status is accepted, since the ZhuanKa row ends in Unknown while all the other rows
    // end in InputMissing.
    QVERIFY(out.status == CardServiceStatus::InputMissing || out.status == CardServiceStatus::Unknown);
    QCOMPARE(out.message, message);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardAssistant")), 0);
}

// A new face number that another card carries is taken as it is; the
// lookups then meet two face matches.
void TestCardServices::newFaceInUseAccepted()
{
    TestDb t;
    ServiceDesk d(t);
    // F0004 is re-issued with the face number F0005, which another sample card already carries.
    // The service is saved, so two cards now share F0005.
    QCOMPARE(d.run(request(CardServiceCode::BuKa, QStringLiteral("F0004"), QStringLiteral("NEW04"), QStringLiteral("F0005"))).status,
             CardServiceStatus::Saved);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardFaceID = 'F0005'")), 2);
    // The bound items of the count card went with it.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = 'NEW04'")), 2);
    // A later loss typed as F0005 then meets both face matches, is refused as Ambiguous, and the
    // message lists both holders.
    const CardServiceResult again = d.run(request(CardServiceCode::GuaShi, QStringLiteral("F0005")));
    QCOMPARE(again.status, CardServiceStatus::Ambiguous);
    QCOMPARE(again.message, QStringLiteral("F0005 王五\nF0005 赵六\n卡面编号重复,请修改以上卡的卡面编号!"));
}

void TestCardServices::conversion()
{
    TestDb t;
    ServiceDesk d(t);
    Db &db = d.db();
    giveHistory(db);
    // These values are set so the history line can be traced: the earlier history text, a start
    // date, and a balance of 1000.5.
    db.exec(QStringLiteral("UPDATE HY_Member SET XingQHH = '旧记录', StartDate = '2024-01-02', MoneyOrTimes = 1000.5 "
                           "WHERE CardCode = 'IC0001'"));
    CardServiceRequest r = request(CardServiceCode::CardUpdate, QStringLiteral("F0001"), QStringLiteral("NEW02"), QStringLiteral("N0002"));
    r.newTypeId = QStringLiteral("02");
    r.newTypeName = QStringLiteral("积分卡");
    r.newEndDate = QStringLiteral("2026-06-30");
    const CardServiceResult out = d.run(r);
    QCOMPARE(out.status, CardServiceStatus::Saved);
    const auto c = db.row(QStringLiteral("SELECT XingQHH, CardFaceID, CardTypeID, CardTypeName, EndDate, MoneyOrTimes, NowJiFen, "
                                         "CardGroupID FROM HY_Member WHERE CardCode = 'NEW02'"));
    QVERIFY(c);
    // The new history is a summary of the old card, then ';', then the earlier text. The summary
    // holds the old chip, balance 1000.5, old end date 2025-01-01, old type name, the 2024-01-01
    // issue date from the sample, and the 2024-01-02 start date set above.
    QCOMPARE(c->value(0).toString(), QStringLiteral("原卡号:IC0001,余额:1000.5,有效期:2025-01-01,卡类:金卡,办卡:2024-01-01,"
                                                    "启用:2024-01-02;旧记录"));
    QCOMPARE(c->value(1).toString(), QStringLiteral("N0002"));
    QCOMPARE(c->value(2).toString(), QStringLiteral("02"));
    QCOMPARE(c->value(3).toString(), QStringLiteral("积分卡"));
    QCOMPARE(c->value(4).toString(), QStringLiteral("2026-06-30"));
    // Balance and points carry over unchanged. CardGroupID stays IdCard while the type becomes 02.
    QCOMPARE(Money::fromVariant(c->value(5)), Money::fromDouble(1000.5));
    QCOMPARE(Money::fromVariant(c->value(6)), Money::fromDouble(100));
    QCOMPARE(c->value(7).toString(), QStringLiteral("IdCard"));
    // The log carries the new type; the other areas' rows keep the kind.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'NEW02' AND CardGroupID = '02' "
                                    "AND CardGroupName = '积分卡'")),
             2);
    // The booking keeps IdCard, while the earlier loss row takes the new type's ID and name,
    // 02/积分卡.
    QCOMPARE(d.text(QStringLiteral("SELECT CardGroupID FROM Cs_ClientOrderLog WHERE CardCode = 'NEW02'")), QStringLiteral("IdCard"));
    QCOMPARE(d.text(QStringLiteral("SELECT CardGroupID || '/' || CardGroupName FROM HY_CardAssistant WHERE OpFlag = 'GuaShi'")),
             QStringLiteral("02/积分卡"));
    const auto row = db.row(QStringLiteral("SELECT CardCode, OldCardCode, CardName, Memo, PrintLog FROM HY_CardAssistant "
                                           "WHERE OpFlag = 'CardUpdate'"));
    QCOMPARE(row->value(0).toString(), QStringLiteral("NEW02"));
    // OldCardCode and the memo keep the old number as typed, F0001. Only the start of the voucher
    // is checked.
    QCOMPARE(row->value(1).toString(), QStringLiteral("F0001"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("N0002"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("原卡:F0001"));
    QVERIFY(row->value(4).toString().startsWith(QStringLiteral("卡转换升级凭证;换卡日期:2024-03-05 14:07;原芯卡号:IC0001;新芯卡号:NEW02;")));

    // A second conversion puts its entry before the first.
    CardServiceRequest again = r;
    // The second conversion starts from NEW02. Its summary shows the end date and type set by the
    // first conversion, followed by the first summary.
    again.number = QStringLiteral("NEW02");
    again.newCardCode = QStringLiteral("NEW03");
    again.newFaceId = QStringLiteral("N0003");
    QCOMPARE(d.run(again).status, CardServiceStatus::Saved);
    QVERIFY(d.text(QStringLiteral("SELECT XingQHH FROM HY_Member WHERE CardCode = 'NEW03'"))
                .startsWith(QStringLiteral("原卡号:NEW02,余额:1000.5,有效期:2026-06-30,卡类:积分卡,办卡:2024-01-01,启用:2024-01-02;原卡号:IC0001,")));
}

// A registered statement that fails is undone alone: the service is saved
// and names the table.
void TestCardServices::failingAreaStatementNamed()
{
    TestDb t;
    ServiceDesk d(t);
    giveHistory(d.db());
    // The extra entry names a table that does not exist. Its statement fails alone: it is reported
    // in failedTables, while the new member row, the moved booking and the BuKa row all remain.
    const CardServiceResult r = d.run(request(CardServiceCode::BuKa, QStringLiteral("F0001"), QStringLiteral("NEW01"), QStringLiteral("N0001")),
                                      {CardCarryEntry{QStringLiteral("Cs_NoSuchTable"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID")}});
    QCOMPARE(r.status, CardServiceStatus::Saved);
    QCOMPARE(r.failedTables, QStringList{QStringLiteral("Cs_NoSuchTable")});
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'NEW01'")), 1);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE CardCode = 'NEW01'")), 1);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardAssistant WHERE OpFlag = 'BuKa'")), 1);
}

void TestCardServices::statementsDoNotGrowWithHistory()
{
    TestDb t;
    ServiceDesk d(t);
    Db &db = d.db();
    giveHistory(db);
    // JC0001 with a long history, IC0001 with a short one.
    for (int i = 0; i < 200; ++i)
        db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, CardFaceID, OpTypeFlag) VALUES (?, 'JC0001', 'F0004', 'XF')"),
                {QStringLiteral("L%1").arg(i)});
    // Statements are counted for each service separately. Equal counts for a short and a long
    // history show that the number of statements does not grow with the rows moved, while the last
    // check confirms all 200 rows did move.
    db.resetCounts();
    QCOMPARE(d.run(request(CardServiceCode::BuKa, QStringLiteral("F0001"), QStringLiteral("NEW01"), QStringLiteral("N0001"))).status,
             CardServiceStatus::Saved);
    const qint64 few = db.statementCount();
    db.resetCounts();
    QCOMPARE(d.run(request(CardServiceCode::BuKa, QStringLiteral("F0004"), QStringLiteral("NEW04"), QStringLiteral("N0004"))).status,
             CardServiceStatus::Saved);
    QCOMPARE(db.statementCount(), few);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'NEW04'")), 200);
}

void TestCardServices::failureAtEachWrite_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("write");
    const QList<QPair<Pairing, QString>> pairings{{Pairing::OneDatabase, QStringLiteral("one database")},
                                                  {Pairing::TwoSqliteFiles, QStringLiteral("two SQLite files")},
                                                  {Pairing::TwoPostgres, QStringLiteral("two PostgreSQL")},
                                                  {Pairing::SqliteStorePostgresHeadOffice, QStringLiteral("SQLite + PostgreSQL")}};
    // These are the writes of a re-issue that the probe can fail on, one row each. The loss rows
    // fail only at the service row.
    const QStringList writes{QStringLiteral("HY_Member"),        QStringLiteral("HY_CardValueOpLog"),
                             QStringLiteral("HY_Member.SupCardCode"), QStringLiteral("HY_JiCiCardItem"),
                             QStringLiteral("HY_CardImage"),     QStringLiteral("HY_CardAssistant")};
    for (const auto &p : pairings) {
        // A pairing that pairingRuns reports unavailable adds no rows at all.
        if (!pairingRuns(p.first))
            continue;
        for (const QString &w : writes)
            QTest::addRow("%s, re-issue, %s", qPrintable(p.second), qPrintable(w)) << p.first << CardServiceCode::BuKa << w;
        QTest::addRow("%s, loss", qPrintable(p.second)) << p.first << CardServiceCode::GuaShi << QStringLiteral("HY_CardAssistant");
    }
}

// A failure at any write of a service leaves both databases as they were,
// on every pairing.
void TestCardServices::failureAtEachWrite()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, code);
    QFETCH(QString, write);
    TestDb t;
    // Builds the store and head-office databases for the pairing. c.table gives the name under
    // which a head-office table is reached on this pairing, and every head-office statement below
    // uses it.
    auto pair = makePairDatabases(pairing, t);
    Pair::Conns c = connectWithSchemas(*pair, QStringLiteral("ws"));
    Db &ho = c.ho();
    const QString member = c.table(QStringLiteral("HY_Member"));
    // The head office holds the member rows (IC0001 with its sub-card FC0001), one log row and one
    // picture row. The store holds the bound item and the booking, so one service writes to both
    // databases.
    ho.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, ClientName, MoneyOrTimes, isBlankOut) "
                           "VALUES ('IC0001', 'F0001', 'IdCard', '01', '张三', 1000, 'n'), "
                           "('FC0001', 'F0002', 'FuCard', '01', '张小三', 0, 'n')")
                .arg(member));
    ho.exec(QStringLiteral("UPDATE %1 SET SupCardCode = 'IC0001' WHERE CardCode = 'FC0001'").arg(member));
    ho.exec(QStringLiteral("INSERT INTO %1 (CardOpLsh, CardCode, CardFaceID) VALUES ('L1', 'IC0001', 'F0001')")
                .arg(c.table(QStringLiteral("HY_CardValueOpLog"))));
    ho.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardGroupID) VALUES ('IC0001', 'IdCard')").arg(c.table(QStringLiteral("HY_CardImage"))));
    c.store->exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode) VALUES ('IC0001', 'A001')"));
    c.store->exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (Memo, CardCode) VALUES ('B1', 'IC0001')"));
    OperatorSession op;
    FixedClock clock;
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // The carry-over list holds only the booking table, so exactly one area statement runs on the
    // store.
    const QList<CardCarryEntry> carry{{QStringLiteral("Cs_ClientOrderLog"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID")}};
    bool failed = false;
    try {
        CrossDbTransaction work(*c.store, ho, c.schema);
        const CardServiceResult r =
            performCardService(work, request(code, QStringLiteral("F0001"), QStringLiteral("NEW01"), QStringLiteral("N0001")), carry, op,
                               clock, [&](const QString &table) {
                                   if (table == write)
                                       throw DbError(QStringLiteral("injected"));
                               });
        // If no write matched, the work would commit and failed would stay false, so
        // QVERIFY(failed) also proves the named write was reached.
        QCOMPARE(r.status, CardServiceStatus::Saved);
        work.commit();
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    // A separate connection named check reads the state after the failure, independent of the
    // connections used by the failed work.
    Pair::Conns other = pair->connect(QStringLiteral("check"));
    Db &oho = other.ho();
    // Everything is as it was before: IC0001 is not lost and still heads FC0001, and its log and
    // picture rows remain, with no service row on the head office.
    QCOMPARE(oho.scalar(QStringLiteral("SELECT isBlankOut FROM %1 WHERE CardCode = 'IC0001'").arg(other.table(QStringLiteral("HY_Member")))).toString(),
             QStringLiteral("n"));
    QCOMPARE(oho.scalar(QStringLiteral("SELECT SupCardCode FROM %1 WHERE CardCode = 'FC0001'").arg(other.table(QStringLiteral("HY_Member")))).toString(),
             QStringLiteral("IC0001"));
    for (const QString &table : {QStringLiteral("HY_CardValueOpLog"), QStringLiteral("HY_CardImage")})
        QCOMPARE(oho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = 'IC0001'").arg(other.table(table))).toInt(), 1);
    QCOMPARE(oho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(other.table(QStringLiteral("HY_CardAssistant")))).toInt(), 0);
    // The store side is unchanged too: the bound item and the booking still name IC0001.
    for (const QString &table : {QStringLiteral("HY_JiCiCardItem"), QStringLiteral("Cs_ClientOrderLog")})
        QCOMPARE(other.store->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = 'IC0001'").arg(table)).toInt(), 1);
    // preparedCount must read 0 on the store and on the head office after the failure.
    QCOMPARE(preparedCount(*other.store), 0);
    QCOMPARE(preparedCount(oho), 0);
}

// The program's list holds what the areas registered: the bookings of
// dispatch, the locker and the client records of the front desk.
void TestCardServices::carryOverListOfTheAreas()
{
    TestDb t;
    ServiceDesk d(t);
    QStringList tables;
    // Collects the table of every registered carry-over entry.
    for (const CardCarryEntry &e : d.carry())
        tables << e.table;
    QVERIFY(tables.contains(QStringLiteral("Cs_ClientOrderLog")));
    QVERIFY(tables.contains(QStringLiteral("CY_CabinetDetail")));
    // removeDuplicates returns how many entries it dropped, so 0 means no table is registered
    // twice.
    QCOMPARE(tables.removeDuplicates(), 0);
}

QTEST_GUILESS_MAIN(TestCardServices)
#include "tst_cardservices.moc"
