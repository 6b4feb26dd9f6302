// The quick order's save: its refusals in order, the hands it serves or
// opens, the technician lines and plate moves, the clock and bound items,
// and that a refused or failed attempt leaves nothing behind.
#include "dispatch/QueueKinds.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/QuickOrder.h"
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/frontdesk/CatalogueTestSupport.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;
using dispatch::ShiftKind::LunZhong;

// Registers QuickFocus as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(lumba::frontdesk::QuickFocus)

namespace {

// Adds a ChoiceDesk room type R9 and place B01 with four beds, none in use. It sets isOpenHandXd
// to "y" and isInputCardHao to "n" as the defaults that single rows override. Then it starts a
// QuickOrder on the business day, and that start must succeed.
struct QuickDesk : ChoiceDesk
{
    QuickDesk()
    {
        addRoomType(db(), QStringLiteral("R9"), QStringLiteral("足疗房"), QStringLiteral("MZ"));
        PlaceSeed b01{QStringLiteral("B01"), QStringLiteral("B01房"), QStringLiteral("R9")};
        b01.BedNumber = 4;
        b01.UseBedNumber = 0;
        addPlace(db(), b01);
        setConfig(QStringLiteral("isOpenHandXd"), QStringLiteral("y"));
        setConfig(QStringLiteral("isInputCardHao"), QStringLiteral("n"));
        quick = std::make_unique<QuickOrder>(ws.ctx->operatorDesk(), ws.ctx->prompter, *ws.ctx->Mz_Dm);
        QVERIFY(quick->start(ws.ctx->businessDay()));
    }

    // Updates every SN_config row, then reloads qrySys_config so the QuickOrder reads the new
    // value on its next save; without the reload, the earlier value would still be read.
    void setConfig(const QString &column, const QString &v)
    {
        db().exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(column), {v});
        ws.ctx->Mz_Dm->qrySys_config.reload();
    }
    // The tick is stored in isMulKTSN. handsCountedByBill passes one tick per hand, and
    // sameGroupQuestion passes "n".
    void openHand(const QString &ktsn, const QString &yksn, const QString &place = QStringLiteral("B01"),
                  const QString &tick = QStringLiteral("y"))
    {
        Hand h = handAt(ktsn, yksn, place, QStringLiteral("R9"));
        h.isMulKTSN = tick;
        insertHand(db(), h);
    }
    // A form that passes every check: the sample foot item, place B01, the counts as text,
    // rotation, the foot queue, and the technician list read with true.
    QuickOrderForm form(const QString &codes, int women, int men = 0)
    {
        QuickOrderForm f;
        f.itemCode = sample.footItem;
        f.waiterCodes = codes;
        f.placeCode = QStringLiteral("B01");
        f.womenText = QString::number(women);
        f.menText = QString::number(men);
        f.shiftKind = LunZhong;
        f.waiterGroupId = sample.footQueue;
        f.technicianList = listTechnicians(db(), sample.footQueue, true, TechnicianFilter::All);
        return f;
    }
    // Row counts taken straight from the tables, so refusals and rollbacks can be checked for
    // leftovers.
    int hands() { return count(QStringLiteral("CY_OpenDisk")); }
    int lines() { return count(QStringLiteral("CY_BuyDish")); }
    int useBeds(const QString &place = QStringLiteral("B01"))
    {
        return db().scalar(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {place}).toInt();
    }
    // Only lines with a WaiterCode are kept, in ShowOrder. Bound gift lines, whose WaiterCode is
    // empty, are left out.
    QList<orders::OrderLine> technicianLines()
    {
        QList<orders::OrderLine> out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE WaiterCode <> '' ORDER BY ShowOrder")))
            out << orders::orderLineFromRecord(r);
        return out;
    }
    // Reads one column of the plate row for the given queue and technician code.
    QString plateText(const QString &queue, const QString &code, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?").arg(column),
                           {queue, code})
            .toString();
    }

    std::unique_ptr<QuickOrder> quick;
};

} // namespace

// Each slot gets a fresh QuickDesk from init, released in cleanup.
class TestQuickOrder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_desk.reset(); }

    void refusalsInOrder_data();
    void refusalsInOrder();
    void groupOfThreeOpenedInOneSave();
    void handsCountedByBill_data();
    void handsCountedByBill();
    void sameGroupQuestion_data();
    void sameGroupQuestion();
    void placeReservationQuestion_data();
    void placeReservationQuestion();
    void perSexPicks();
    void failureAfterTheHandRowLeavesNothing_data();
    void failureAfterTheHandRowLeavesNothing();
    void clockRules_data();
    void clockRules();
    void keptPlateAndCommission_data();
    void keptPlateAndCommission();
    void reservedTechnicianAsksFirst_data();
    void reservedTechnicianAsksFirst();
    void billHeldByAnotherWindowIsServed();
    void boundItemsPerTechnician();
    void boundCancelReducesOnlyThisWindowsLines();
    void itemFilterIsALiteralPrefix();
    void jobNumbersDropEmptyPieces();

private:
    QuickDesk &d() { return *m_desk; }
    std::unique_ptr<QuickDesk> m_desk;
};

void TestQuickOrder::init()
{
    LUMBA_REQUIRE_DB();
    m_desk = std::make_unique<QuickDesk>();
}

// Each row fills the fields before its failing check with valid values, so it pins where that
// check stands. "no item" leaves everything empty and still gets the item message first.
void TestQuickOrder::refusalsInOrder_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("women");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("openHandXd");
    QTest::addColumn<QString>("cardRule");
    QTest::addColumn<bool>("handOpen");
    // A non-zero busy value is written as plate 101's status before the save.
    QTest::addColumn<int>("busy"); // plate status of 101 before the save
    QTest::addColumn<QString>("message");
    QTest::addColumn<QuickFocus>("focus");

    const QString foot = QStringLiteral("1001");
    const QString idle = QStringLiteral("y");
    QTest::newRow("no item") << QString() << QString() << QString() << QString() << LunZhong << idle << "n" << false << 0
                             << "请输入项目编码!" << QuickFocus::Item;
    QTest::newRow("no technician") << foot << " " << QString() << QString() << LunZhong << idle << "n" << false << 0
                                   << "请输入技师工号!" << QuickFocus::Technicians;
    QTest::newRow("no place") << foot << "101" << " " << "1" << LunZhong << idle << "n" << false << 0 << "请输入房床号!"
                              << QuickFocus::Place;
    QTest::newRow("no count") << foot << "101" << "B01" << "-1" << LunZhong << idle << "n" << false << 0
                              << "请输入技师人数!" << QuickFocus::Women;
    // With isOpenHandXd "n", an unopened B01 is refused. Once a hand is open there, a second
    // message asks the desk to share the room first; no question is asked, so no answer is set.
    QTest::newRow("not open, no opening") << foot << "101" << "B01" << "1" << LunZhong << "n" << "n" << false << 0
                                          << "该房未开,请先开房!" << QuickFocus::Place;
    QTest::newRow("open, not the same group, no opening")
        << foot << "101" << "B01" << "1" << LunZhong << "n" << "n" << true << 0 << "该房已开,请先搭房!" << QuickFocus::Place;
    // Card rule "s" wants a card number, and the form carries none.
    QTest::newRow("card number missing") << foot << "101" << "B01" << "1" << LunZhong << idle << "s" << false << 0
                                         << "请输入卡单号!" << QuickFocus::Card;
    QTest::newRow("unknown place") << foot << "101" << "Z99" << "1" << LunZhong << idle << "n" << false << 0
                                   << "该房床号不存在!" << QuickFocus::Place;
    QTest::newRow("unknown item") << "9999" << "101" << "B01" << "1" << LunZhong << idle << "n" << false << 0
                                  << "普通营业项目中不存在该项目!" << QuickFocus::Item;
    QTest::newRow("item without technician") << "1003" << "101" << "B01" << "1" << LunZhong << idle << "n" << false << 0
                                             << "该项目不需要技师,不能派工!" << QuickFocus::Item;
    // Two codes against a count of one woman and no men.
    QTest::newRow("count differs") << foot << "101+102" << "B01" << "1" << LunZhong << idle << "n" << false << 0
                                   << "派出技师人数与技师工号的个数不相等!" << QuickFocus::Technicians;
    QTest::newRow("not in the list") << foot << "109" << "B01" << "1" << LunZhong << idle << "n" << false << 0
                                     << "当前空闲技师和白板技师表格中不存在该技师!" << QuickFocus::Technicians;
    // LiuPai asked for plate 101 while it is idle in rotation is refused, and focus goes back to
    // the item.
    QTest::newRow("kept plate of an idle plate") << foot << "101" << "B01" << "1" << dispatch::ShiftKind::LiuPai << idle << "n"
                                                 << false << 0 << "101技师处于轮钟状态,不能留牌上钟!" << QuickFocus::Item;
    QTest::newRow("busy technician") << foot << "101" << "B01" << "1" << LunZhong << idle << "n" << false << 1
                                     << "101技师未处于空闲状态!" << QuickFocus::Technicians;
}

void TestQuickOrder::refusalsInOrder()
{
    QFETCH(QString, item);
    QFETCH(QString, codes);
    QFETCH(QString, place);
    QFETCH(QString, women);
    QFETCH(QString, shift);
    QFETCH(QString, openHandXd);
    QFETCH(QString, cardRule);
    QFETCH(bool, handOpen);
    QFETCH(int, busy);
    QFETCH(QString, message);
    QFETCH(QuickFocus, focus);

    d().setConfig(QStringLiteral("isOpenHandXd"), openHandXd);
    d().setConfig(QStringLiteral("isInputCardHao"), cardRule);
    if (handOpen)
        d().openHand(QStringLiteral("KP1"), QStringLiteral("KP1"));
    // Only the "busy technician" row sets a status; it also re-reads the list with false and
    // expects the busy message rather than the not-in-list one.
    if (busy)
        d().setStatus(d().sample.footQueue, QStringLiteral("101"), busy, LunZhong);
    const int handsBefore = d().hands();

    // The form is built with zero women, and the row's own womenText then replaces that value.
    QuickOrderForm f = d().form(codes, 0);
    f.itemCode = item;
    f.placeCode = place;
    f.womenText = women;
    f.shiftKind = shift;
    if (busy)
        f.technicianList = listTechnicians(d().db(), d().sample.footQueue, false, TechnicianFilter::All);
    const QuickSaveResult r = d().quick->SaveDispatch(f);

    // A refusal saves nothing and ends on a 提示 prompt: no new hand, no lines and no bed in use.
    QVERIFY(!r.saved);
    QCOMPARE(r.focus, focus);
    QCOMPARE(d().ws.prompter.last(), message);
    QCOMPARE(d().ws.prompter.shown.last().title, QStringLiteral("提示"));
    QCOMPARE(d().hands(), handsBefore);
    QCOMPARE(d().lines(), 0);
    QCOMPARE(d().useBeds(), 0);
}

void TestQuickOrder::groupOfThreeOpenedInOneSave()
{
    // Three codes for two women and one man open one hand for three people without asking
    // anything.
    const QuickSaveResult r = d().quick->SaveDispatch(d().form(QStringLiteral("101+102+103"), 2, 1));
    QVERIFY(r.saved);
    QCOMPARE(d().ws.prompter.shown.size(), 0);
    QCOMPARE(d().hands(), 1);
    const Hand hand = readHand(d().db(), d().db().scalar(QStringLiteral("SELECT YKSN FROM CY_OpenDisk")).toString());
    QVERIFY(hand.KTSN.startsWith(QStringLiteral("KP")));
    // The opened hand's YKSN equals its KTSN, and its bill number starts with KP.
    QCOMPARE(hand.YKSN, hand.KTSN);
    QCOMPARE(hand.PersonNum, 3);
    QCOMPARE(hand.Memo, QStringLiteral("派工开房"));
    QCOMPARE(hand.OpenTime, QStringLiteral("10:00"));
    QCOMPARE(hand.isMulKTSN, QStringLiteral("y"));
    QCOMPARE(hand.isShengxiao, QStringLiteral("n"));
    QCOMPARE(hand.CurPosName, QStringLiteral("TESTPC"));
    // One bed is used per person: 3 of B01's 4.
    QCOMPARE(d().useBeds(), 3);
    QCOMPARE(hand.isLock, QStringLiteral("n"));

    const auto lines = d().technicianLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(r.dispatched.size(), 3);
    QStringList codes;
    for (const auto &l : lines) {
        codes << l.WaiterCode;
        QCOMPARE(l.KTSN, hand.KTSN);
        QCOMPARE(l.RoomID, QStringLiteral("B01"));
        QCOMPARE(l.RoomDetailSN, QStringLiteral("B01"));
        QCOMPARE(l.NowShift, LunZhong);
        QCOMPARE(l.Status, QStringLiteral("1"));
        QCOMPARE(l.isReBuyItem, QStringLiteral("0"));
        // The clock reads 10:00, so every line starts at 10:00 and ends at 11:00, and the plate's
        // SvrTime shows the same span.
        QCOMPARE(l.SvrStartTime, QStringLiteral("10:00"));
        QCOMPARE(l.SvrEndTime, QStringLiteral("11:00"));
        // Under rotation each line pays 20 to the technician on a price of 98.
        // keptPlateAndCommission shows 25 for DianZhong and 22 for LiuPai.
        QCOMPARE(l.WaiterPayMoney, Money::fromYuan(20));
        QCOMPARE(l.OldPrice, Money::fromYuan(98));
        QCOMPARE(l.isZFPrint, QStringLiteral("n"));
        QCOMPARE(d().plateText(d().sample.footQueue, l.WaiterCode, QStringLiteral("SvrHandID")), QStringLiteral("B01"));
        QCOMPARE(d().plateText(d().sample.footQueue, l.WaiterCode, QStringLiteral("SvrTime")), QStringLiteral("10:00-11:00"));
        QCOMPARE(d().status(d().sample.footQueue, l.WaiterCode), 1);
    }
    // The lines come in the order the codes were typed.
    QCOMPARE(codes, (QStringList{"101", "102", "103"}));
    QCOMPARE(d().quick->lines().size(), 3);
}

void TestQuickOrder::handsCountedByBill_data()
{
    // One character per hand, "y" or "n". X1 and X2 are on bill KPX, Y1 is on KPY, and all three
    // are on B01.
    QTest::addColumn<QString>("ticks"); // ticks of hands X1, X2 (bill X) and Y1 (bill Y)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("served");
    // When both hands of KPX are ticked, the first one, X1, is served; with only X2 ticked, X2 is.
    QTest::newRow("both hands of one bill") << "yyn" << QString() << "X1";
    QTest::newRow("second hand of the bill only") << "nyn" << QString() << "X2";
    QTest::newRow("nothing ticked") << "nnn" << "没有对应的消费实体(客人)!" << QString();
    // Ticked hands on two bills cannot be matched to one guest, so the save is refused with focus
    // on the place.
    QTest::newRow("two bills") << "yny" << "多个消费实体,派出的技师无法对应客人!" << QString();
}

void TestQuickOrder::handsCountedByBill()
{
    QFETCH(QString, ticks);
    QFETCH(QString, message);
    QFETCH(QString, served);
    d().openHand(QStringLiteral("KPX"), QStringLiteral("X1"), QStringLiteral("B01"), QString(ticks[0]));
    d().openHand(QStringLiteral("KPX"), QStringLiteral("X2"), QStringLiteral("B01"), QString(ticks[1]));
    d().openHand(QStringLiteral("KPY"), QStringLiteral("Y1"), QStringLiteral("B01"), QString(ticks[2]));
    // B01 is open, so each row first asks whether these are the same guests; the answer is yes.
    d().ws.prompter.answers = {true};
    const QuickSaveResult r = d().quick->SaveDispatch(d().form(QStringLiteral("101"), 1));
    QCOMPARE(d().ws.prompter.shown.first().text, QStringLiteral("该房已开,是否同一批客人?"));
    if (message.isEmpty()) {
        QVERIFY(r.saved);
        QCOMPARE(d().technicianLines().first().YKSN, served);
    } else {
        QVERIFY(!r.saved);
        QCOMPARE(d().ws.prompter.last(), message);
        QCOMPARE(r.focus, QuickFocus::Place);
        QCOMPARE(d().lines(), 0);
    }
    // No row opens a hand: the three inserted ones are all there is.
    QCOMPARE(d().hands(), 3);
}

void TestQuickOrder::sameGroupQuestion_data()
{
    QTest::addColumn<bool>("sameGroup");
    QTest::newRow("same guests") << true;
    QTest::newRow("another guest shares the room") << false;
}

void TestQuickOrder::sameGroupQuestion()
{
    QFETCH(bool, sameGroup);
    // A single open hand that is not ticked.
    d().openHand(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("B01"), QStringLiteral("n"));
    d().ws.prompter.answers = {sameGroup};
    const QuickSaveResult r = d().quick->SaveDispatch(d().form(QStringLiteral("101"), 1));
    QVERIFY(r.saved);
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("该房已开,是否同一批客人?")});
    QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    const auto line = d().technicianLines().first();
    // On yes the one hand is served whatever its tick, and no bed is taken, since openHand did not
    // raise UseBedNumber. On no a new KP bill is opened on B01 and one bed is taken.
    if (sameGroup) {
        // One open hand: its tick is not read.
        QCOMPARE(d().hands(), 1);
        QCOMPARE(line.KTSN, QStringLiteral("KP1"));
        QCOMPARE(d().useBeds(), 0);
    } else {
        QCOMPARE(d().hands(), 2);
        QVERIFY(line.KTSN != QLatin1String("KP1"));
        QVERIFY(line.KTSN.startsWith(QStringLiteral("KP")));
        QCOMPARE(d().useBeds(), 1);
    }
}

void TestQuickOrder::placeReservationQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("the reservation takes effect") << true;
    QTest::newRow("opened normally, the reservation waits") << false;
}

void TestQuickOrder::placeReservationQuestion()
{
    QFETCH(bool, answer);
    // A reservation on B01 that covers the clock's time, so the save asks about it first.
    addPlaceReservation(d().db(), QStringLiteral("B01"), QStringLiteral("2024-03-05"), QStringLiteral("09:30"),
                        QStringLiteral("10:00"));
    d().ws.prompter.answers = {answer};
    QVERIFY(d().quick->SaveDispatch(d().form(QStringLiteral("101"), 1)).saved);
    QCOMPARE(d().ws.prompter.texts(),
             QStringList{QStringLiteral("该房被预订,预订马上开房吗(是---预订生效  否---正常开房,预订延后)?")});
    QCOMPARE(d().hands(), 1);
    // Yes sets the reservation's Status to "1"; no leaves it at "0". Either way one hand is
    // opened.
    QCOMPARE(d().db()
                 .scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE WaiterAreaCode = 'B01'"))
                 .toString(),
             answer ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestQuickOrder::perSexPicks()
{
    Db &db = d().db();
    const auto women = listTechnicians(db, d().sample.footQueue, true, TechnicianFilter::Women);
    const auto men = listTechnicians(db, d().sample.footQueue, true, TechnicianFilter::Men);
    // 103 is already in the box, so it is skipped by the picks below.
    QString box = QStringLiteral("103");
    // Two women asked, one man already typed: two women are picked.
    const QStringList pickedWomen = autoPickTechnicians(db, women, box, 2, TechnicianFilter::Women);
    QCOMPARE(pickedWomen, (QStringList{"101", "102"}));
    box = appendJobNumbers(box, pickedWomen);
    QCOMPARE(box, QStringLiteral("103+101+102"));
    // The man asked for is typed already.
    QVERIFY(autoPickTechnicians(db, men, box, 1, TechnicianFilter::Men).isEmpty());
    // With the whole list, a pick never takes the other sex or a code twice.
    const auto all = listTechnicians(db, d().sample.footQueue, true, TechnicianFilter::All);
    // With the whole list and 101 typed, only 102 is left for women. For men, 103 and 104 are
    // picked, so the filter and not the list decides the sex.
    QCOMPARE(autoPickTechnicians(db, all, QStringLiteral("101"), 2, TechnicianFilter::Women), QStringList{"102"});
    QCOMPARE(autoPickTechnicians(db, all, QString(), 2, TechnicianFilter::Men), (QStringList{"103", "104"}));

    // The box now reads "103+101+102" for two women and one man, which saves three technician
    // lines.
    QuickOrderForm f = d().form(box, 2, 1);
    QVERIFY(d().quick->SaveDispatch(f).saved);
    QCOMPARE(d().technicianLines().size(), 3);
}

void TestQuickOrder::failureAfterTheHandRowLeavesNothing_data()
{
    // The save is made to fail at two points: through the afterHandWritten hook just after the
    // hand row, or when the plate's SvrHandID is set to B01.
    QTest::addColumn<bool>("atPlateMove");
    QTest::newRow("right after the hand row") << false;
    QTest::newRow("at the plate move") << true;
}

void TestQuickOrder::failureAfterTheHandRowLeavesNothing()
{
    QFETCH(bool, atPlateMove);
    Db &db = d().db();
    // A bound item on B01 and a reservation answered yes make the save write more rows before it
    // fails, and those must be undone too.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET isBindItem = 'y', BindItemID = ?, BindItemName = '修甲' WHERE RoomDetailSN = 'B01'"),
            {d().sample.plainItem});
    addPlaceReservation(db, QStringLiteral("B01"), QStringLiteral("2024-03-05"), QStringLiteral("09:30"), QStringLiteral("10:00"));
    d().ws.prompter.answers = {true};
    if (atPlateMove)
        refuseUpdate(db, QStringLiteral("SN_WaiterGroupOrder"), QStringLiteral("SvrHandID"), QStringLiteral("B01"));
    else
        d().quick->afterHandWritten = [] { throw DbError(QStringLiteral("forced")); };
    // Snapshot of every plate's code, status, order and shift, taken before the save to compare
    // against afterwards.
    const QString plates = [&] {
        QStringList out;
        for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterCode, SvrStatus, SvrOrder, SvrShift FROM SN_WaiterGroupOrder "
                                                          "ORDER BY WaiterGroupID, WaiterCode")))
            out << r.value(0).toString() + r.value(1).toString() + r.value(2).toString() + r.value(3).toString();
        return out.join(QLatin1Char(','));
    }();

    // The DbError passes out of SaveDispatch instead of becoming a refusal.
    QVERIFY_THROWS_EXCEPTION(DbError, d().quick->SaveDispatch(d().form(QStringLiteral("101+102"), 2)));

    QCOMPARE(d().hands(), 0);
    QCOMPARE(d().lines(), 0);
    QCOMPARE(d().useBeds(), 0);
    // The reservation is back at "0" although the answer was yes.
    QCOMPARE(db.scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE WaiterAreaCode = 'B01'")).toString(),
             QStringLiteral("0"));
    QStringList after;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterCode, SvrStatus, SvrOrder, SvrShift FROM SN_WaiterGroupOrder "
                                                      "ORDER BY WaiterGroupID, WaiterCode")))
        after << r.value(0).toString() + r.value(1).toString() + r.value(2).toString() + r.value(3).toString();
    QCOMPARE(after.join(QLatin1Char(',')), plates);
    // The QuickOrder's own list of lines is emptied as well as the tables.
    QVERIFY(d().quick->lines().isEmpty());
}

void TestQuickOrder::clockRules_data()
{
    QTest::addColumn<QString>("autoClock");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("plateTime");
    // From 23:10 the body item ends at 00:40, 90 minutes later across midnight.
    QTest::newRow("automatic clock") << "y" << true << "23:10" << "00:40" << "y" << "23:10-00:40";
    // With the clock not started automatically, both times read 00:00 and the flag is "n".
    QTest::newRow("clock waits") << "n" << true << "00:00" << "00:00" << "n" << "00:00-00:00";
    // An item that is not timed gets no start, end or WaiterPzTime, and the plate shows only the
    // dispatch time 23:10.
    QTest::newRow("not timed") << "y" << false << "" << "" << "y" << "23:10";
}

void TestQuickOrder::clockRules()
{
    QFETCH(QString, autoClock);
    QFETCH(bool, timed);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, flag);
    QFETCH(QString, plateTime);
    d().setConfig(QStringLiteral("isAutoWriteShiftTime"), autoClock);
    if (!timed)
        d().db().exec(QStringLiteral("UPDATE CY_DishDetail SET isTime = 'n' WHERE DishSN = ?"), {d().sample.bodyItem});
    // The clock is set after the desk has started, and the save reads it when it runs.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 10)));
    QuickOrderForm f = d().form(QStringLiteral("101"), 1);
    f.itemCode = d().sample.bodyItem;
    f.waiterGroupId = d().sample.bodyQueue;
    f.technicianList = listTechnicians(d().db(), d().sample.bodyQueue, true, TechnicianFilter::All);
    QVERIFY(d().quick->SaveDispatch(f).saved);
    const auto l = d().technicianLines().first();
    QCOMPARE(l.WaiterPzTime, timed ? QStringLiteral("23:10") : QString());
    QCOMPARE(l.SvrStartTime, start);
    QCOMPARE(l.SvrEndTime, end);
    QCOMPARE(l.WaiterQiZhongFlag, flag);
    QCOMPARE(l.WaiterGroupID, d().sample.bodyQueue);
    QCOMPARE(d().plateText(d().sample.bodyQueue, QStringLiteral("101"), QStringLiteral("SvrTime")), plateTime);
}

void TestQuickOrder::keptPlateAndCommission_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("plateShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<int>("commission");
    // Each row sets plate 102's status and shift, then dispatches with the given kind. OldShift
    // stays empty unless a kept plate is taken, where it names the kept kind.
    QTest::newRow("rotation") << LunZhong << 0 << "空闲" << "" << 20;
    QTest::newRow("requested") << dispatch::ShiftKind::DianZhong << 0 << "空闲" << "" << 25;
    QTest::newRow("kept inside") << dispatch::ShiftKind::LiuPai << 4 << "场内倒牌" << "场内留牌" << 22;
    QTest::newRow("kept outside") << dispatch::ShiftKind::LiuPai << 4 << "场外倒牌" << "场外留牌" << 22;
}

void TestQuickOrder::keptPlateAndCommission()
{
    QFETCH(QString, shift);
    QFETCH(int, status);
    QFETCH(QString, plateShift);
    QFETCH(QString, oldShift);
    QFETCH(int, commission);
    d().setStatus(d().sample.footQueue, QStringLiteral("102"), status, plateShift);
    QuickOrderForm f = d().form(QStringLiteral("102"), 1);
    f.shiftKind = shift;
    QVERIFY(d().quick->SaveDispatch(f).saved);
    const auto l = d().technicianLines().first();
    QCOMPARE(l.NowShift, shift);
    QCOMPARE(l.OldShift, oldShift);
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(commission));
    QCOMPARE(l.WaiterName, QStringLiteral("王芳"));
}

void TestQuickOrder::reservedTechnicianAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("go on") << true;
    QTest::newRow("stop") << false;
}

void TestQuickOrder::reservedTechnicianAsksFirst()
{
    QFETCH(bool, answer);
    // Status 4 with 场内倒牌 makes 102 reserved, so a rotation dispatch asks whether to put the
    // reservation off.
    d().setStatus(d().sample.footQueue, QStringLiteral("102"), 4, QStringLiteral("场内倒牌"));
    d().ws.prompter.answers = {answer};
    const QuickSaveResult r = d().quick->SaveDispatch(d().form(QStringLiteral("102"), 1));
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("102技师被预约,是否延后!")});
    // Yes saves one line and one hand; no saves nothing and puts focus on the technicians.
    QCOMPARE(r.saved, answer);
    QCOMPARE(d().lines(), answer ? 1 : 0);
    QCOMPARE(d().hands(), answer ? 1 : 0);
    if (!answer)
        QCOMPARE(r.focus, QuickFocus::Technicians);
}

// An order window holding the bill open does not stop the desk from
// sending a technician to the guest; the window keeps its hold.
void TestQuickOrder::billHeldByAnotherWindowIsServed()
{
    d().openHand(QStringLiteral("KP1"), QStringLiteral("KP1"));
    // The lock that an order window would hold on KP1.
    QVERIFY(lockBill(d().db(), QStringLiteral("KP1")));
    d().ws.prompter.answers = {true};
    const QuickSaveResult r = d().quick->SaveDispatch(d().form(QStringLiteral("101"), 1));
    QVERIFY(r.saved);
    QCOMPARE(d().technicianLines().size(), 1);
    QCOMPARE(d().technicianLines().first().KTSN, QStringLiteral("KP1"));
    QCOMPARE(d().status(d().sample.footQueue, QStringLiteral("101")), 1);
    // The save serves KP1 and moves plate 101 to status 1 while the lock stays in place.
    QVERIFY(isBillLocked(d().db(), QStringLiteral("KP1")));
}

void TestQuickOrder::boundItemsPerTechnician()
{
    Db &db = d().db();
    // The foot item now brings one given unit of sample.plainItem per dispatched line.
    db.exec(QStringLiteral("UPDATE CY_DishDetail SET isBindItem = 'y' WHERE DishSN = ?"), {d().sample.footItem});
    db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, BindItemTypeFlag, "
                           "BindNumber, BindOpFlag) VALUES (?, 'NOR', ?, '修甲', 'NOR', 1, 'Give')"),
            {d().sample.footItem, d().sample.plainItem});
    QVERIFY(d().quick->SaveDispatch(d().form(QStringLiteral("101+102"), 2)).saved);
    const auto bound = db.rows(QStringLiteral("SELECT isGive, GiveNumber, Memo, Status, NowShift, WaiterCode, RoomID, Number "
                                              "FROM CY_BuyDish WHERE DishSN = ? ORDER BY ShowOrder"),
                               {d().sample.plainItem});
    // One gift line per technician. Each is given 1 under memo 赠送 with status "0" and no shift,
    // technician or room.
    QCOMPARE(bound.size(), 2);
    for (const QSqlRecord &r : bound) {
        QCOMPARE(r.value(0).toString(), QStringLiteral("y"));
        QCOMPARE(r.value(1).toDouble(), 1.0);
        QCOMPARE(r.value(2).toString(), QStringLiteral("赠送"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("0"));
        QCOMPARE(r.value(4).toString(), QString());
        QCOMPARE(r.value(5).toString(), QString());
        QCOMPARE(r.value(6).toString(), QString());
    }
    // Technician line, its bound line, the next technician line, its bound line.
    QStringList order;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DishSN FROM CY_BuyDish ORDER BY ShowOrder")))
        order << r.value(0).toString();
    QCOMPARE(order, (QStringList{d().sample.footItem, d().sample.plainItem, d().sample.footItem, d().sample.plainItem}));
}

void TestQuickOrder::boundCancelReducesOnlyThisWindowsLines()
{
    Db &db = d().db();
    const QString plain = d().sample.plainItem;
    // Three items: two sell the plain item bound (1 and 3), the third reduces 2 of it.
    for (const auto &[code, op, number] : {std::tuple{QStringLiteral("2001"), QStringLiteral("Sale"), 1},
                                           std::tuple{QStringLiteral("2002"), QStringLiteral("Sale"), 3},
                                           std::tuple{QStringLiteral("2003"), QStringLiteral("Cancel"), 2}}) {
        db.exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, isTime, "
                               "TimeMuch, isShiftRule, WaiterGroupID, isPercent, isNeedWaiter, Percentage, isBindItem, isStop) "
                               "VALUES (?, ?, '01', '足浴按摩', '钟', 50, 'y', 30, 'y', ?, 'n', 'y', 5, 'y', 'n')"),
                {code, QStringLiteral("项目") + code, d().sample.footQueue});
        db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, "
                               "BindItemTypeFlag, BindNumber, BindOpFlag) VALUES (?, 'NOR', ?, '修甲', 'NOR', ?, ?)"),
                {code, plain, number, op});
    }
    // A line of the plain item on the same bill, ordered elsewhere first.
    d().openHand(QStringLiteral("KP1"), QStringLiteral("KP1"));
    // A line of the plain item on bill KP1 with Number 5, written directly rather than through
    // this QuickOrder.
    orders::OrderLine elsewhere;
    elsewhere.BuyItemLsh = QStringLiteral("ELSEWHERE");
    elsewhere.KTSN = elsewhere.YKSN = QStringLiteral("KP1");
    elsewhere.DishTypeFlag = QStringLiteral("NOR");
    elsewhere.DishSN = plain;
    elsewhere.Number = 5;
    elsewhere.isItemOfSet = elsewhere.isCancel = elsewhere.isGive = QStringLiteral("n");
    orders::insertOrderLine(db, elsewhere);

    const QStringList codes{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")};
    const QStringList items{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003")};
    for (int i = 0; i < 3; ++i) {
        QuickOrderForm f = d().form(codes[i], 1);
        f.itemCode = items[i];
        // KP1 is already open on B01, so each save first asks whether these are the same guests,
        // and the answer is yes.
        d().ws.prompter.answers = {true};
        QVERIFY(d().quick->SaveDispatch(f).saved);
    }
    QStringList rows;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BuyItemLsh, Number, isGive, GiveNumber, Memo FROM CY_BuyDish "
                                                      "WHERE DishSN = ? ORDER BY ShowOrder"),
                                       {plain}))
        rows << (r.value(0).toString() == QLatin1String("ELSEWHERE") ? QStringLiteral("elsewhere") : QStringLiteral("line"))
                    + QLatin1Char(' ') + QString::number(r.value(1).toDouble()) + QLatin1Char(' ') + r.value(2).toString()
                    + QLatin1Char(' ') + QString::number(r.value(3).toDouble()) + QLatin1Char(' ') + r.value(4).toString();
    // The line written elsewhere keeps its 5 although it shares the bill and the item; only rows
    // written by this QuickOrder appear as "line".
    QCOMPARE(rows, (QStringList{"elsewhere 5 n 0 ", "line 1 y 1 绑送", "line 1 y 1 绑送", "line 2 n 0 "}));
}

void TestQuickOrder::itemFilterIsALiteralPrefix()
{
    // A code with a % in it, to show the prefix filter does not treat % as a wildcard.
    d().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, isNeedWaiter, isStop) VALUES ('10%1', '百分', 'y', 'n')"));
    const auto items = quickItems(d().db());
    QCOMPARE(items.size(), 3); // 1001, 1002, 10%1; not the item without technician
    QCOMPARE(itemsWithPrefix(items, QStringLiteral("100")).size(), 2);
    // "10%" matches only the 10%1 item and "1_0" matches nothing, so % and _ are plain characters.
    // The quoted text matches nothing, and an empty prefix matches all three.
    QCOMPARE(itemsWithPrefix(items, QStringLiteral("10%")).size(), 1);
    QCOMPARE(itemsWithPrefix(items, QStringLiteral("1_0")).size(), 0);
    QCOMPARE(itemsWithPrefix(items, QStringLiteral("' OR 1=1 --")).size(), 0);
    QCOMPARE(itemsWithPrefix(items, QString()).size(), 3);
}

void TestQuickOrder::jobNumbersDropEmptyPieces()
{
    // Empty pieces between "+" signs are dropped, and " + " yields no codes at all, so pieces are
    // trimmed before the empty ones go.
    QCOMPARE(jobNumbers(QStringLiteral("101++102")), (QStringList{"101", "102"}));
    QCOMPARE(jobNumbers(QStringLiteral(" + ")), QStringList());
    d().ws.prompter.answers = {};
    // "101++103" counts as two codes against one woman and one man, so the count check and the
    // save both use the cleaned codes.
    QVERIFY(d().quick->SaveDispatch(d().form(QStringLiteral("101++103"), 1, 1)).saved);
    QCOMPARE(d().technicianLines().size(), 2);
}

QTEST_MAIN(TestQuickOrder)
#include "tst_quickorder.moc"
