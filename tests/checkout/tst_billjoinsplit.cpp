// Joining another bill into one, splitting hands and lines off to a new
// bill: the lists the dialogs offer, what moves, what refuses, and that a
// failure or a cancel leaves both bills as they were.
#include "checkout/BillJoin.h"
#include "checkout/BillSplit.h"
#include "core/BillNo.h"
#include "frontdesk/HandLock.h"
#include "tests/checkout/BillListsDesk.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestBillJoinSplit : public QObject
{
    Q_OBJECT

    std::unique_ptr<BillListsDesk> m_case;

    Db &db() { return m_case->desk.db(); }
    const SampleCheckout &bills() { return m_case->desk.bills; }

    // Every hand and line of a bill: "YKSN status lock" and "key YKSN number".
    QStringList billRows(const QString &ktsn)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT YKSN, Status, isLock FROM CY_OpenDisk WHERE KTSN = ? "
                                                            "ORDER BY YKSN"),
                                             {ktsn}))
            out << QStringLiteral("hand %1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT BuyItemLsh, YKSN, Number FROM CY_BuyDish WHERE KTSN = ? "
                                                            "ORDER BY BuyItemLsh"),
                                             {ktsn}))
            out << QStringLiteral("line %1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(),
                                                       QString::number(r.value(2).toDouble()));
        return out;
    }
    QString counter(const QString &code, const QString &day)
    {
        return db().scalar(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh WHERE LshCode = ? AND CurYear = ? AND CurMonth = ? "
                                          "AND CurDay = ?"),
                           {code, day.left(4), day.mid(5, 2), day.right(2)})
            .toString();
    }
    int countLines(const QString &where, const QVariantList &values)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE ") + where, values).toInt();
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_case = std::make_unique<BillListsDesk>();
    }
    void cleanup()
    {
        m_case.reset();
    }

    // ---- join ----

    // The list offers the unsettled hands of other bills of every area, or
    // of one area, or of one room; never the current bill, never a settled
    // or cancelled one.
    void joinListsOtherOpenBills_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("bills");
        const SampleBillLists l;
        const SampleCheckout b;
        QTest::newRow("every area") << QString() << QString() << QStringList{b.subCardBill, l.otherBill};
        QTest::newRow("one area") << l.otherArea << QString() << QStringList{l.otherBill};
        QTest::newRow("one room") << QString() << QStringLiteral("A02") << QStringList{b.subCardBill};
        // The settled bill stands on A01 as well: nothing of it is offered.
        QTest::newRow("room of the current and a settled bill") << QString() << QStringLiteral("A01") << QStringList{};
    }
    void joinListsOtherOpenBills()
    {
        QFETCH(QString, area);
        QFETCH(QString, room);
        QFETCH(QStringList, bills);
        QStringList listed;
        for (const JoinCandidate &c : readJoinCandidates(db(), this->bills().threeHands, area, room))
            listed << c.KTSN;
        listed.removeDuplicates();
        QCOMPARE(listed, bills);
    }

    void cancelledBillIsNotListed()
    {
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = 'y', Status = '7' WHERE KTSN = ?"), {m_case->lists.otherBill});
        QVERIFY(readJoinCandidates(db(), bills().threeHands, QString(), m_case->lists.otherRoom).isEmpty());
    }

    // All three hands and all lines of the group move, whichever was
    // picked; the joined bill's own unsettled bill row goes; the current
    // bill's rows stay as they were.
    void joinMovesTheWholeBill()
    {
        const QString group = bills().threeHands;
        const QString current = m_case->lists.otherBill;
        db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, isCheckOut) VALUES (?, ?, 'n')"), {group, group});
        QStringList expected = billRows(current) + billRows(group);
        db().resetCounts();
        QCOMPARE(joinBill(db(), current, group), JoinResult::Joined);
        const qint64 statements = db().statementCount();
        QStringList after = billRows(current);
        std::sort(expected.begin(), expected.end());
        std::sort(after.begin(), after.end());
        QCOMPARE(after, expected);
        QVERIFY(billRows(group).isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {group}).toInt(), 0);
        // begin, the hands, the lines, the hands' move, the bill row, commit
        QCOMPARE(statements, 6);
    }

    // A hand of the other bill held by a second workstation refuses the
    // join; so does a bill settled meanwhile; nothing moves.
    void joinRefusals()
    {
        const QString group = bills().threeHands;
        const QString current = m_case->lists.otherBill;
        const QStringList before = billRows(current) + billRows(group);
        CheckoutDesk second(m_case->testDb, false, QStringLiteral("PC2"));
        QVERIFY(frontdesk::lockBill(second.db(), group));
        QCOMPARE(joinBill(db(), current, group), JoinResult::Locked);
        QCOMPARE(joinMessage(JoinResult::Locked), QStringLiteral("当前单号被锁住,请稍后"));
        frontdesk::unlockBill(second.db(), group);
        QCOMPARE(joinBill(db(), current, bills().settledBill), JoinResult::Gone);
        QCOMPARE(joinBill(db(), current, current), JoinResult::SameBill);
        QCOMPARE(billRows(current) + billRows(group), before);
    }

    // A failure after the lines have moved leaves both bills as they were.
    void joinFailureRollsBack()
    {
        const QString group = bills().threeHands;
        const QString current = m_case->lists.otherBill;
        const QStringList before = billRows(current) + billRows(group);
        db().setStatementObserver([](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String("UPDATE CY_OpenDisk SET KTSN")))
                throw DbError(QStringLiteral("forced"), sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, joinBill(db(), current, group));
        db().setStatementObserver({});
        QCOMPARE(billRows(current) + billRows(group), before);
    }

    // ---- hand split ----

    void handEntries()
    {
        QCOMPARE((SplitHand{QStringLiteral("YS2401010003"), QStringLiteral("108"), QStringLiteral("A12")}.entry()),
                 QStringLiteral("YS2401010003(108|A12)"));
        QCOMPARE((SplitHand{QStringLiteral("YS2401010003"), QStringLiteral("108"), QString()}.entry()),
                 QStringLiteral("YS2401010003(108)"));
        QCOMPARE(yksnOfEntry(QStringLiteral("YS2401010003(108|A12)")), QStringLiteral("YS2401010003"));
        QStringList entries;
        for (const SplitHand &h : readSplitHands(db(), bills().threeHands))
            entries << h.entry();
        QCOMPARE(entries, (QStringList{QStringLiteral("KP2403050101(A01|S01)"), QStringLiteral("YS2403050102(A01|S02)"),
                                       QStringLiteral("YS2403050103(A02)")}));
    }

    // Two hands of the group go to a new bill: new YS numbers, their lines
    // with them; the new KP number has the calendar date even before the
    // business day has turned (05:00 on the 6th is still the 5th's day).
    void handSplitMovesHandsAndLines()
    {
        const QString group = bills().threeHands;
        const QStringList h = bills().threeHandsHands;
        m_case->desk.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(5, 0)));
        db().resetCounts();
        const SplitOutcome out = splitHands(db(), m_case->desk.ws.clock, group, {h[0]}, {h[1], h[2]});
        const qint64 statements = db().statementCount();
        QCOMPARE(out.result, SplitResult::Split);
        QCOMPARE(out.newKtsn, QStringLiteral("KP2403060001"));
        QCOMPARE(billRows(group), (QStringList{QStringLiteral("hand KP2403050101 3 n"),
                                               QStringLiteral("line L0101 KP2403050101 1")}));
        QCOMPARE(billRows(out.newKtsn),
                 (QStringList{QStringLiteral("hand YS2403060001 3 n"), QStringLiteral("hand YS2403060002 3 n"),
                              QStringLiteral("line L0102 YS2403060001 1"), QStringLiteral("line L0103 YS2403060002 2")}));
        QCOMPARE(counter(QStringLiteral("YS"), QStringLiteral("2024-03-06")), QStringLiteral("2"));
        // begin, the hands, two numbers, the hands' and the lines' move, commit
        QCOMPARE(statements, 7);
        // One hand more or less: the same statements.
        db().resetCounts();
        QCOMPARE(splitHands(db(), m_case->desk.ws.clock, out.newKtsn, {QStringLiteral("YS2403060001")},
                            {QStringLiteral("YS2403060002")})
                     .result,
                 SplitResult::Split);
        QCOMPARE(db().statementCount(), statements);
    }

    void handSplitRefusals()
    {
        const QString group = bills().threeHands;
        const QStringList h = bills().threeHandsHands;
        const QStringList before = billRows(group);
        QCOMPARE(splitHands(db(), m_case->desk.ws.clock, group, {}, h).result, SplitResult::NothingLeft);
        QCOMPARE(splitMessage(SplitResult::NothingLeft), QStringLiteral("原单位置为空!"));
        QCOMPARE(splitHands(db(), m_case->desk.ws.clock, group, h, {}).result, SplitResult::NothingMoved);
        QCOMPARE(splitMessage(SplitResult::NothingMoved), QStringLiteral("现单位置为空!"));
        // A hand cancelled elsewhere since the dialog was shown.
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = 'y' WHERE YKSN = ?"), {h[2]});
        QCOMPARE(splitHands(db(), m_case->desk.ws.clock, group, {h[0], h[1]}, {h[2]}).result, SplitResult::Changed);
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = 'n' WHERE YKSN = ?"), {h[2]});
        QCOMPARE(billRows(group), before);
        QVERIFY(counter(QStringLiteral("KP"), QStringLiteral("2024-03-05")).isEmpty());
    }

    // ---- item split ----

    // Given lines and set parts are not offered; a set line is.
    void itemSplitOffers()
    {
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y' WHERE BuyItemLsh = 'L0102'"));
        ItemSplit split;
        QVERIFY(split.load(db(), bills().threeHands));
        QStringList offered;
        for (const auto &l : split.sourceLines())
            offered << l.BuyItemLsh;
        QCOMPARE(offered, (QStringList{QStringLiteral("L0101"), QStringLiteral("L0103")}));
        QVERIFY(split.load(db(), m_case->lists.otherBill));
        offered.clear();
        for (const auto &l : split.sourceLines())
            offered << l.BuyItemLsh;
        QCOMPARE(offered, (QStringList{m_case->lists.otherLine, m_case->lists.setLine}));
    }

    void itemMoveQuantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << QString() << int(ItemMoveResult::NoQuantity);
        QTest::newRow("zero") << QStringLiteral("0") << int(ItemMoveResult::NoQuantity);
        QTest::newRow("negative") << QStringLiteral("-1") << int(ItemMoveResult::NoQuantity);
        QTest::newRow("letters") << QStringLiteral("abc") << int(ItemMoveResult::NoQuantity);
        QTest::newRow("above the line") << QStringLiteral("3") << int(ItemMoveResult::TooMany);
        QTest::newRow("part") << QStringLiteral("1") << int(ItemMoveResult::Moved);
        QTest::newRow("all of it") << QStringLiteral(" 2 ") << int(ItemMoveResult::Moved);
    }
    void itemMoveQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(int, result);
        ItemSplit split;
        QVERIFY(split.load(db(), bills().threeHands));
        const int cola = 2; // L0103, 2 可乐
        QCOMPARE(int(split.move(true, cola, typed)), result);
        if (result != int(ItemMoveResult::Moved))
            QCOMPARE(split.newLines().size(), 0);
        QCOMPARE(itemMoveMessage(ItemMoveResult::NoQuantity), QStringLiteral("请输入数量!"));
        QCOMPARE(itemMoveMessage(ItemMoveResult::TooMany), QStringLiteral("分单数量不能大于该项目的数量!"));
    }

    // 1 of 3 goes: 2 stay, a new line of 1 with a new key and the call
    // flags "y"; moving it back makes a second line of 1 (not merged).
    // The new hand carries the values of the first hand; the moved set line
    // leaves its parts on the source bill.
    void itemSplitWritesAtConfirm()
    {
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 3 WHERE BuyItemLsh = 'L0103'"));
        const QString group = bills().threeHands;
        ItemSplit split;
        QVERIFY(split.load(db(), group));
        QCOMPARE(split.move(true, 2, QStringLiteral("1")), ItemMoveResult::Moved); // 1 of 3 可乐
        QCOMPARE(split.move(true, 0, QStringLiteral("1")), ItemMoveResult::Moved); // the whole 足疗
        QCOMPARE(split.newLines().size(), 2);
        QCOMPARE(split.move(false, 1, QStringLiteral("1")), ItemMoveResult::Moved); // the 可乐 back again
        QCOMPARE(split.move(true, 0, QStringLiteral("1")), ItemMoveResult::Moved); // 洗浴 across
        db().resetCounts();
        QString newKtsn;
        QCOMPARE(split.confirm(db(), QStringLiteral("2024-03-05"), &newKtsn), ItemSplitResult::Split);
        const qint64 statements = db().statementCount();
        QCOMPARE(newKtsn, QStringLiteral("KP2403050001"));
        // begin, the first hand, the number, the lines, the parts, the hand, commit
        QCOMPARE(statements, 7);

        QCOMPARE(countLines(QStringLiteral("KTSN = ?"), {newKtsn}), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Number FROM CY_BuyDish WHERE BuyItemLsh = 'L0103'")).toDouble(), 2.0);
        const auto back = orders::orderLinesFromRecords(
            db().rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND DishSN = 'W001' AND BuyItemLsh <> 'L0103'"),
                      {group}));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].Number, 1.0);
        QCOMPARE(back[0].YKSN, group);
        QCOMPARE(back[0].isZFAudio, QStringLiteral("y"));
        QCOMPARE(back[0].isShowOnCMP, QStringLiteral("y"));
        QCOMPARE(back[0].WaiterQiZhongFlag, QStringLiteral("y"));
        QCOMPARE(back[0].isItemOfSet, QStringLiteral("n"));
        QCOMPARE(back[0].BuyItemLsh.size(), 32);
        QCOMPARE(back[0].Price, Money::fromYuan(10));

        const frontdesk::Hand h = frontdesk::readHand(db(), newKtsn);
        QCOMPARE(h.KTSN, newKtsn);
        QCOMPARE(h.Status, QStringLiteral("3"));
        QCOMPARE(h.RoomDetailSN, QStringLiteral("A01"));
        QCOMPARE(h.RoomDetailName, QStringLiteral("A01房(分单)"));
        QCOMPARE(h.Linkman, QStringLiteral("A01房(分单)"));
        QCOMPARE(h.DishCardSn, QStringLiteral("S01"));
        QCOMPARE(h.isAddDisk, QStringLiteral("y"));
        QCOMPARE(h.CardGroupID, QStringLiteral("IdCard"));
        QCOMPARE(h.CheckoutDate, QStringLiteral("2024-03-05"));
        QCOMPARE(h.PersonNum, 0);
        QCOMPARE(h.DepositaMoney, Money());
        QVERIFY(h.MemberCode.isEmpty());
        // The window that goes on with the new bill holds it.
        QCOMPARE(h.isLock, QStringLiteral("y"));
        const auto moved = orders::readOrderLine(db(), QStringLiteral("L0101"));
        QCOMPARE(moved->KTSN, newKtsn);
        QCOMPARE(moved->YKSN, newKtsn);
        QCOMPARE(moved->RoomDetailName, QStringLiteral("A01房(分单)"));

        // A set line moved whole takes its parts along, so that the bill
        // settling the set finds them.
        ItemSplit sets;
        QVERIFY(sets.load(db(), m_case->lists.otherBill));
        QCOMPARE(sets.move(true, 1, QStringLiteral("1")), ItemMoveResult::Moved);
        QCOMPARE(sets.confirm(db(), QStringLiteral("2024-03-05"), &newKtsn), ItemSplitResult::Split);
        QCOMPARE(orders::readOrderLine(db(), m_case->lists.setLine)->KTSN, newKtsn);
        QCOMPARE(countLines(QStringLiteral("KTSN = ? AND isItemOfSet = 'y'"), {m_case->lists.otherBill}), 0);
        for (const QString &lsh : m_case->lists.setParts) {
            const auto part = orders::readOrderLine(db(), lsh);
            QCOMPARE(part->KTSN, newKtsn);
            QCOMPARE(part->YKSN, newKtsn);
            QCOMPARE(part->ParentBuyItemSN, m_case->lists.setLine);
        }

        // One set of two split off: the piece gets parts of its own, with
        // the same quantity per set; the set left keeps its parts.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 2 WHERE BuyItemLsh = ?"), {m_case->lists.setLine});
        ItemSplit half;
        QVERIFY(half.load(db(), newKtsn));
        QCOMPARE(half.sourceLines().size(), 1);
        QCOMPARE(half.move(true, 0, QStringLiteral("1")), ItemMoveResult::Moved);
        QString pieceKtsn;
        QCOMPARE(half.confirm(db(), QStringLiteral("2024-03-05"), &pieceKtsn), ItemSplitResult::Split);
        QCOMPARE(orders::readOrderLine(db(), m_case->lists.setLine)->Number, 1.0);
        QCOMPARE(countLines(QStringLiteral("KTSN = ? AND isItemOfSet = 'y' AND ParentBuyItemSN = ?"), {newKtsn, m_case->lists.setLine}), 2);
        const auto piece = db().scalar(QStringLiteral("SELECT BuyItemLsh FROM CY_BuyDish WHERE KTSN = ? AND isItemOfSet = 'n'"),
                                       {pieceKtsn}).toString();
        QVERIFY(!piece.isEmpty() && piece != m_case->lists.setLine);
        QCOMPARE(countLines(QStringLiteral("KTSN = ? AND YKSN = ? AND isItemOfSet = 'y' AND ParentBuyItemSN = ? AND Number = 1 "
                                           "AND DishSN = '201'"),
                            {pieceKtsn, pieceKtsn, piece}),
                 2);
    }

    // Staged moves are only in the window: leaving writes nothing and draws
    // no number; a confirm refused because a line changed elsewhere, or
    // failing on the database, writes nothing either.
    void itemSplitNothingWrittenUnlessConfirmed()
    {
        const QString group = bills().threeHands;
        const QStringList before = billRows(group);
        const int allLines = countLines(QStringLiteral("1 = 1"), {});
        {
            ItemSplit split;
            QVERIFY(split.load(db(), group));
            QCOMPARE(split.move(true, 2, QStringLiteral("1")), ItemMoveResult::Moved);
            QCOMPARE(split.move(true, 0, QStringLiteral("1")), ItemMoveResult::Moved);
        }
        QCOMPARE(billRows(group), before);
        QVERIFY(counter(QStringLiteral("KP"), QStringLiteral("2024-03-05")).isEmpty());

        ItemSplit split;
        QVERIFY(split.load(db(), group));
        QCOMPARE(split.confirm(db(), QStringLiteral("2024-03-05"), nullptr), ItemSplitResult::NewEmpty);
        QCOMPARE(split.move(true, 2, QStringLiteral("1")), ItemMoveResult::Moved);
        // Another workstation adds a 可乐 meanwhile.
        CheckoutDesk second(m_case->testDb, false, QStringLiteral("PC2"));
        second.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 3 WHERE BuyItemLsh = 'L0103'"));
        QCOMPARE(split.confirm(db(), QStringLiteral("2024-03-05"), nullptr), ItemSplitResult::Changed);
        QCOMPARE(itemSplitMessage(ItemSplitResult::Changed), QStringLiteral("账单已被修改,请重新读取!"));
        second.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 2 WHERE BuyItemLsh = 'L0103'"));
        QCOMPARE(billRows(group), before);

        db().setStatementObserver([](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String("INSERT INTO CY_OpenDisk")))
                throw DbError(QStringLiteral("forced"), sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, split.confirm(db(), QStringLiteral("2024-03-05"), nullptr));
        db().setStatementObserver({});
        QCOMPARE(billRows(group), before);
        QCOMPARE(countLines(QStringLiteral("1 = 1"), {}), allLines);

        // Everything moved away: refused.
        ItemSplit all;
        QVERIFY(all.load(db(), bills().subCardBill));
        QCOMPARE(all.move(true, 0, QStringLiteral("1")), ItemMoveResult::Moved);
        QCOMPARE(all.confirm(db(), QStringLiteral("2024-03-05"), nullptr), ItemSplitResult::SourceEmpty);
        QCOMPARE(itemSplitMessage(ItemSplitResult::SourceEmpty), QStringLiteral("分单后原单的项目清单不能为空!"));
    }
};

QTEST_GUILESS_MAIN(TestBillJoinSplit)
#include "tst_billjoinsplit.moc"
