// The customer-service records without their windows. Member leave: the
// checks of the record window, the leave row and the card's end date saved
// as one unit on every pairing of store and head office, a leave saved
// again, two workstations saving leave of one card at once, and what the
// member entrance asks of it. Complaints: the search, keys made in one
// millisecond, and the console's copy moved to the head office. Body
// checks and fitness plans: what a save stores and the checks before it.
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "customer/BodyChecks.h"
#include "customer/Complaints.h"
#include "customer/FitnessPlans.h"
#include "customer/MemberLeave.h"
#include "customer/Reminders.h"
#include "frontdesk/ConsolePanels.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <thread>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

// Tests the customer-service records against a sample store and head office. LeaveDesk builds one
// workstation: it makes a pair of databases for a pairing, seeds three cards in the head office's
// HY_Member, holds a FixedClock at 2024-03-05 10:00 and a cashier session, and saves leave inside
// a CrossDbTransaction that it commits only when the save reports success. Each slot makes its own
// TestDb and desk, so no rows carry over between slots. initTestCase runs LUMBA_REQUIRE_DB once
// for the whole class. Slots that run on every pairing reuse saveMovesTheCard_data as their data
// function.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// Each pairing with its row label; the data functions add a row only when pairingRuns accepts the
// pairing, so an unavailable server drops rows instead of failing them.
const QList<QPair<Pairing, const char *>> kPairings{{Pairing::OneDatabase, "one database"},
                                                    {Pairing::TwoSqliteFiles, "two SQLite files"},
                                                    {Pairing::TwoPostgres, "two PostgreSQL"},
                                                    {Pairing::SqliteStorePostgresHeadOffice, "SQLite + PostgreSQL"}};

// Builds the session from a hand-made one-row record; the keys the tests expect begin with this
// HotelID "01" followed by the fixed clock 2024-03-05 10:00:00 written as 240305100000.
OperatorSession cashier()
{
    QSqlRecord r;
    // The three string fields are appended first, because setValue by name fills only fields the
    // record already has.
    for (const char *c : {"HotelID", "EmployeName", "OpLsh"})
        r.append(QSqlField(QString::fromLatin1(c), QMetaType(QMetaType::QString)));
    r.setValue(QStringLiteral("HotelID"), QStringLiteral("01"));
    r.setValue(QStringLiteral("EmployeName"), QStringLiteral("收银员"));
    r.setValue(QStringLiteral("OpLsh"), QStringLiteral("2"));
    OperatorSession s;
    s.setRow(r);
    return s;
}

// One workstation on a pairing: the sample cards on the head office, the
// clock on 2024-03-05.
struct LeaveDesk
{
    // The cards go to the head office through conns.table, which gives the HY_Member name used on
    // the head-office connection of this pairing.
    LeaveDesk(Pairing pairing, const TestDb &t) : pair(makePairDatabases(pairing, t))
    {
        conns = connectWithSchemas(*pair, QStringLiteral("ws"));
        const QString sql = QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, ClientName, EndDate, "
                                           "isBlankOut) VALUES (?, ?, ?, ?, ?, 'n')")
                                .arg(conns.table(QStringLiteral("HY_Member")));
        // IC0001 ends 2024-06-30, the base for every leave arithmetic below; F0001 is its face
        // number.
        conns.ho().exec(sql, {"IC0001", "F0001", "IdCard", "张三", "2024-06-30"});
        // JF0001 ends 2024-12-31 and is the card a leave is moved to by face number F0003.
        conns.ho().exec(sql, {"JF0001", "F0003", "JiFenCard", "李四", "2024-12-31"});
        // NE0001 has an empty end date, the card whose leave save is refused.
        conns.ho().exec(sql, {"NE0001", "F0009", "IdCard", "钱七", ""});
    }
    std::unique_ptr<Pair> pair;
    Pair::Conns conns;
    // Time moves only when save calls advanceMs, so each save sees one millisecond more than the
    // last.
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    OperatorSession session = cashier();

    // A new MemberLeaves on each call, over the store connection, with workstation name TESTPC.
    MemberLeaves leaves() { return MemberLeaves(OperatorDesk{*conns.store, clock, session, QStringLiteral("TESTPC")}); }
    QString cardEnd(const QString &code)
    {
        // The end date is read from the head office, where the save moves it.
        return conns.ho()
            .scalar(QStringLiteral("SELECT EndDate FROM %1 WHERE CardCode = ?").arg(conns.table(QStringLiteral("HY_Member"))),
                    {code})
            .toString();
    }
    // Leave rows are counted on the store connection.
    int leaveRows() { return conns.store->scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_MemberBreak")).toInt(); }
    // Resolves the typed number through the head office; save passes the result so the check sees
    // a card that was looked up, as after Enter.
    std::optional<CardHolder> look(const QString &number) { return lookUpCardHolder(conns.ho(), number); }
    // Saves and commits; the result.
    LeaveSave save(const MemberLeave &l, const QString &cardText)
    {
        // Store and head office are written as one unit; a refused save is never committed.
        CrossDbTransaction work(*conns.store, conns.ho(), conns.schema);
        LeaveSave r = leaves().save(work, l, cardText, look(cardText));
        if (r.saved())
            work.commit();
        // Skipped when save throws, since the exception leaves this method first.
        clock.advanceMs(1);
        return r;
    }
    // newLeave supplies the defaults; only the dates and the title are set here.
    MemberLeave leave(const QString &start, const QString &end)
    {
        MemberLeave l = leaves().newLeave();
        l.StartDate = start;
        l.EndDate = end;
        l.Title = QStringLiteral("出差");
        return l;
    }
};

} // namespace

class TestCustomerRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    // Each row breaks one check and expects that check's message; the last row passes all checks
    // and expects an empty string.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("cardText");
        QTest::addColumn<bool>("looked");
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString d = QStringLiteral("2024-03-05");
        // With no card text the message asks for the number before any date is looked at.
        QTest::newRow("no card") << "" << true << d << d << d << "请输入会员卡号!";
        // looked false: text was typed but no card was looked up.
        QTest::newRow("typed without Enter") << "F0001" << false << d << d << d << "请输入会员卡号并回车!";
        // The looked-up card's face number is F0001, so text F0003 counts as changed after Enter.
        QTest::newRow("changed after Enter") << "F0003" << true << d << d << d << "请输入会员卡号并回车!";
        QTest::newRow("no registration date") << "F0001" << true << "" << d << d << "请输入登记日期!";
        // A single space counts as no start date.
        QTest::newRow("no start") << "F0001" << true << d << " " << d << "请输入开始日期!";
        QTest::newRow("no end") << "F0001" << true << d << d << "" << "请输入到期日期!";
        // February has no 30th, so a well-formed date string is still refused.
        QTest::newRow("bad start") << "F0001" << true << d << "2024-02-30" << d << "开始日期输入不合法!";
        // 2024-3-15 lacks the zero padding, so the format is refused.
        QTest::newRow("short end") << "F0001" << true << d << d << "2024-3-15" << "到期日期输入不合法!";
        QTest::newRow("bad registration") << "F0001" << true << "20240305xx" << d << d << "登记日期输入不合法!";
        QTest::newRow("ends before it starts") << "F0001" << true << d << "2024-03-10" << "2024-03-09"
                                               << "开始日期不能大于结束日期!";
        // The chip number IC0001 is accepted for the looked-up card as well as its face number.
        QTest::newRow("by chip number") << "IC0001" << true << d << d << "2024-03-15" << "";
    }
    void checksInOrder()
    {
        QFETCH(QString, cardText);
        QFETCH(bool, looked);
        QFETCH(QString, create);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        MemberLeave l;
        l.CreateDate = create;
        l.StartDate = start;
        l.EndDate = end;
        std::optional<CardHolder> card;
        if (looked)
            card = CardHolder{QStringLiteral("IC0001"), QStringLiteral("F0001"), QStringLiteral("IdCard"), QStringLiteral("张三")};
        // check is static and reads no database.
        QCOMPARE(MemberLeaves::check(l, cardText, card), message);
    }

    // Each case on every pairing that runs: the leave row and the card's
    // end date, or nothing at all.
    void saveMovesTheCard_data()
    {
        QTest::addColumn<Pairing>("pairing");
        for (const auto &p : kPairings)
            if (pairingRuns(p.first))
                QTest::newRow(p.second) << p.first;
    }
    // Worked: 2024-03-05 to 2024-03-15 is 10 days, and IC0001's end moves from 2024-06-30 to
    // 2024-07-10.
    void saveMovesTheCard()
    {
        QFETCH(Pairing, pairing);
        TestDb t;
        LeaveDesk d(pairing, t);

        // Ten days from today, the card found by its face number.
        LeaveSave r = d.save(d.leave(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-15")), QStringLiteral("F0001"));
        QVERIFY2(r.saved(), qPrintable(r.message));
        QCOMPARE(r.leave.DayNumber, 10);
        QCOMPARE(r.leave.CardCode, QStringLiteral("IC0001"));
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-10"));
        // Found by the face number over March.
        const auto stored = d.leaves().search({QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("F0001")});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().DayNumber, 10);
        QCOMPARE(stored.first().isAudit, QStringLiteral("n"));
        // Key prefix: hotel 01 then the clock as 240305100000.
        QVERIFY(stored.first().OpLsh.startsWith(QStringLiteral("01240305100000")));

        // Saved again after 10 days became 12: two days more, not twelve.
        MemberLeave again = r.leave;
        // The leave grows from 10 to 12 days, so the card moves by the difference, 2 days:
        // 2024-07-10 becomes 2024-07-12.
        again.EndDate = QStringLiteral("2024-03-17");
        r = d.save(again, QStringLiteral("IC0001"));
        QVERIFY(r.saved());
        QCOMPARE(r.leave.DayNumber, 12);
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-12"));
        // The second save updates the same row instead of adding one.
        QCOMPARE(d.leaveRows(), 1);

        // Moved to another card: that card by the whole, the first kept.
        r = d.save(r.leave, QStringLiteral("F0003"));
        QVERIFY(r.saved());
        QCOMPARE(d.cardEnd(QStringLiteral("JF0001")), QStringLiteral("2025-01-12"));
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-12"));

        // One date to itself: 0 days, the card as it was.
        r = d.save(d.leave(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05")), QStringLiteral("F0001"));
        QVERIFY(r.saved());
        QCOMPARE(r.leave.DayNumber, 0);
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-12"));

        // Deleting a leave leaves the card alone.
        QVERIFY(d.leaves().remove(r.leave.OpLsh));
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-12"));
        QCOMPARE(d.leaveRows(), 1);

        // A card without a valid end date: refused, nothing written.
        r = d.save(d.leave(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-15")), QStringLiteral("F0009"));
        QCOMPARE(r.message, QStringLiteral("保存失败!"));
        QCOMPARE(d.leaveRows(), 1);
        QCOMPARE(d.cardEnd(QStringLiteral("NE0001")), QString());
    }

    // The card's write fails: the leave row goes with it.
    void failureAtTheCardLeavesNoLeave_data() { saveMovesTheCard_data(); }
    // A trigger on HY_Member makes the card update throw, after the leave row is written in the
    // same unit.
    void failureAtTheCardLeavesNoLeave()
    {
        QFETCH(Pairing, pairing);
        TestDb t;
        LeaveDesk d(pairing, t);
        Db &ho = d.conns.ho();
        // PostgreSQL needs a trigger function; SQLite raises the abort inside the trigger body.
        if (ho.isPostgres()) {
            ho.exec(QStringLiteral("CREATE FUNCTION refuse_card() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN RAISE EXCEPTION 'card write refused'; END $$"));
            ho.exec(QStringLiteral("CREATE TRIGGER refuse_card BEFORE UPDATE ON HY_Member FOR EACH ROW "
                                   "EXECUTE FUNCTION refuse_card()"));
        } else {
            // On SQLite the trigger name carries the schema, which creates the trigger in the
            // attached head-office database.
            const QString schema = d.conns.schema.isEmpty() ? QString() : d.conns.schema + QLatin1Char('.');
            ho.exec(QStringLiteral("CREATE TRIGGER %1refuse_card BEFORE UPDATE ON HY_Member "
                                   "BEGIN SELECT RAISE(ABORT, 'card write refused'); END")
                        .arg(schema));
        }
        // The DbError passes out of LeaveDesk::save before commit.
        QVERIFY_THROWS_EXCEPTION(DbError, d.save(d.leave(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-15")),
                                                 QStringLiteral("F0001")));
        // No leave row and the original end date: neither write survived.
        QCOMPARE(d.leaveRows(), 0);
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-06-30"));
    }

    // Two workstations save a leave of one card at the same moment: the
    // second waits for the first and moves the card from where the first
    // left it; both count, and both keys differ.
    void twoLeavesOfOneCardAtOnce()
    {
        TestDb t;
        // One database, so both workstations contend for the same tables.
        LeaveDesk d(Pairing::OneDatabase, t);
        // The first transaction saves and stays open, holding its writes until the commit below.
        CrossDbTransaction first(*d.conns.store, d.conns.ho(), d.conns.schema);
        const LeaveSave a = d.leaves().save(first, d.leave(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-15")),
                                            QStringLiteral("F0001"), d.look(QStringLiteral("F0001")));
        QVERIFY(a.saved());

        LeaveSave b;
        // The second workstation opens its own connection to the same store, with the same clock
        // time and session but workstation PC2.
        std::thread other([&] {
            Db store(QStringLiteral("second-ws"));
            // If the connection fails, b stays unsaved and the check after join fails.
            if (!store.open(d.pair->storeParams))
                return;
            FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
            MemberLeaves leaves(OperatorDesk{store, clock, d.session, QStringLiteral("PC2")});
            MemberLeave l = leaves.newLeave();
            // End date 2024-03-08 against the default start, a 3-day leave.
            l.EndDate = QStringLiteral("2024-03-08");
            // Store and head office are the same connection here.
            CrossDbTransaction second(store, store);
            b = leaves.save(second, l, QStringLiteral("IC0001"),
                            CardHolder{QStringLiteral("IC0001"), QStringLiteral("F0001"), QStringLiteral("IdCard"),
                                       QStringLiteral("张三")});
            if (b.saved())
                second.commit();
        });
        // Gives the thread time to reach its save and wait on the first transaction before that
        // commits.
        QThread::msleep(300);
        first.commit();
        other.join();
        QVERIFY2(b.saved(), qPrintable(b.message));
        QVERIFY(a.leave.OpLsh != b.leave.OpLsh);
        QCOMPARE(d.leaveRows(), 2);
        // Worked: 2024-06-30 plus 10 is 2024-07-10, plus the second's 3 is 2024-07-13; neither
        // move is lost.
        QCOMPARE(d.cardEnd(QStringLiteral("IC0001")), QStringLiteral("2024-07-13"));
    }

    // What the member entrance asks: leave marked in force keeps the card
    // out up to its last day; the swipe-in closes what has ended.
    void entranceService()
    {
        TestDb t;
        LeaveDesk d(Pairing::OneDatabase, t);
        Db &db = *d.conns.store;
        const QString sql = QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, StartDate, EndDate, isAudit) "
                                           "VALUES (?, ?, ?, ?, ?)");
        // L1 is marked in force and ends on the 5th.
        db.exec(sql, {"L1", "IC0001", "2024-03-01", "2024-03-05", "y"});
        // L2 is only entered, isAudit 'n'.
        db.exec(sql, {"L2", "JF0001", "2024-03-01", "2024-03-10", "n"});
        // L3 is in force but ended on the 4th.
        db.exec(sql, {"L3", "JC0001", "2024-02-01", "2024-03-04", "y"});
        EntranceLeaveService s;
        // In force up to and including its last day.
        QVERIFY(s.onLeave(db, QStringLiteral("IC0001"), QStringLiteral("2024-03-05")));
        // The day after L1 ends the card is no longer on leave.
        QVERIFY(!s.onLeave(db, QStringLiteral("IC0001"), QStringLiteral("2024-03-06")));
        QVERIFY(!s.onLeave(db, QStringLiteral("JF0001"), QStringLiteral("2024-03-05"))); // entered only
        QVERIFY(!s.onLeave(db, QStringLiteral("JC0001"), QStringLiteral("2024-03-05")));
        // Closing on the 4th marks L3, which ended that day, with 'c'; L1 ends later and stays
        // 'y'.
        s.closeFinishedLeave(db, QStringLiteral("2024-03-04"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT isAudit FROM Cs_MemberBreak WHERE OpLsh = 'L3'")).toString(),
                 QStringLiteral("c"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT isAudit FROM Cs_MemberBreak WHERE OpLsh = 'L1'")).toString(),
                 QStringLiteral("y"));
    }

    // The search: part of a name, "%" and a quote matched as typed, open
    // and handled alike; the open list only the open ones.
    void complaintSearch()
    {
        TestDb t;
        LeaveDesk d(Pairing::OneDatabase, t);
        Complaints c({d.conns.ho(), d.conns.schema}, d.clock, d.session);
        // Four complaints: an ordinary name, a literal '%', a quote, and a literal '_', with dates
        // and open or handled states mixed.
        const struct
        {
            const char *name;
            const char *audit;
            const char *date;
        } entries[] = {{"王小明", "n", "2024-03-01"}, {"李%强", "y", "2024-03-05"}, {"O'Neil", "n", "2024-03-05"},
                       {"王_五", "n", "2024-02-28"}};
        for (const auto &e : entries) {
            Complaint n = c.newComplaint();
            n.ClientName = QString::fromUtf8(e.name);
            n.Title = QStringLiteral("服务态度");
            n.isAudit = QString::fromLatin1(e.audit);
            n.CreateDate = QString::fromLatin1(e.date);
            QVERIFY(c.save(n).saved());
            // Each save gets its own millisecond, so the keys differ.
            d.clock.advanceMs(1);
        }
        const auto names = [](const QList<Complaint> &rows) {
            QStringList out;
            for (const Complaint &r : rows)
                out << r.ClientName;
            return out;
        };
        const QDate from(2024, 3, 1), to(2024, 3, 5);
        // The range 03-01 to 03-05 leaves out 王_五, dated 02-28.
        QCOMPARE(names(c.search({from, to, {}})), (QStringList{"王小明", "李%强", "O'Neil"}));
        QCOMPARE(names(c.search({from, to, QStringLiteral("小")})), (QStringList{"王小明"}));
        // '%' matches only the name that holds it, not every name.
        QCOMPARE(names(c.search({from, to, QStringLiteral("%")})), (QStringList{"李%强"}));
        QCOMPARE(names(c.search({from, to, QStringLiteral("'")})), (QStringList{"O'Neil"}));
        // '_' matches only the name that holds it, not any one character.
        QCOMPARE(names(c.search({QDate(2024, 2, 1), to, QStringLiteral("_")})), (QStringList{"王_五"}));
        // Only the isAudit 'n' entries, whatever their date, in this order.
        QCOMPARE(names(c.openEntries()), (QStringList{"王_五", "王小明", "O'Neil"}));
        // An empty complaint is refused for lack of a client.
        QCOMPARE(Complaints::check(Complaint{}), QStringLiteral("请输入投诉或回访客户!"));
    }

    // Two workstations begin a complaint in the same millisecond: two keys.
    void complaintKeysInOneMillisecond()
    {
        TestDb t;
        LeaveDesk d(Pairing::OneDatabase, t);
        Complaints first({d.conns.ho(), d.conns.schema}, d.clock, d.session);
        // Two Complaints objects over one head office and one clock that is not advanced.
        Complaints second({d.conns.ho(), d.conns.schema}, d.clock, d.session);
        Complaint a = first.newComplaint();
        Complaint b = second.newComplaint();
        a.ClientName = b.ClientName = QStringLiteral("张三");
        a.Title = b.Title = QStringLiteral("水温");
        const auto sa = first.save(a);
        const auto sb = second.save(b);
        QVERIFY(sa.saved() && sb.saved());
        // Same hotel and same millisecond, so the keys differ only in the last digits, 000 and
        // 001.
        QCOMPARE(sa.entry.OpLsh, QStringLiteral("01240305100000000"));
        QCOMPARE(sb.entry.OpLsh, QStringLiteral("01240305100000001"));
    }

    // The console's copy on the store goes to the head office whole, and
    // the console's member tab then reads it there.
    void storeComplaintsMoveToTheHeadOffice_data() { saveMovesTheCard_data(); }
    void storeComplaintsMoveToTheHeadOffice()
    {
        QFETCH(Pairing, pairing);
        TestDb t;
        LeaveDesk d(pairing, t);
        Db &store = *d.conns.store;
        // The store starts with the console's complaint table in place.
        QVERIFY(storeHoldsComplaints(store));
        // One open complaint and one handled visit, both for IC0001.
        store.exec(QStringLiteral("INSERT INTO Cs_ClientPlaintVisiterMoved (CardCode, CpTypeID, isAudit, Title, CreateDate, "
                                  "Operator) VALUES ('IC0001', '投诉', 'n', '水温', '2024-03-01', '甲'), "
                                  "('IC0001', '回访', 'y', '满意', '2024-03-02', '乙')"));
        {
            CrossDbTransaction work(store, d.conns.ho(), d.conns.schema);
            // Returns the number of rows moved, here both.
            QCOMPARE(moveStoreComplaints(work), 2);
            work.commit();
        }
        // After the move the store no longer holds the console's complaints.
        QVERIFY(!storeHoldsComplaints(store));
        const members::HeadOfficeDb ho{d.conns.ho(), d.conns.schema};
        // The member tab reads from the head office: only the open row.
        const auto open = frontdesk::MemberTabs::openComplaints(ho, QStringLiteral("IC0001"));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().Title, QStringLiteral("水温"));
        // Both rows fall inside 03-01 to 03-02.
        QCOMPARE(frontdesk::MemberTabs::complaints(ho, QStringLiteral("IC0001"), QDate(2024, 3, 1), QDate(2024, 3, 2)).size(),
                 2);
        const auto all = Complaints(ho, d.clock, d.session).search({QDate(2024, 3, 1), QDate(2024, 3, 2), QStringLiteral("IC0001")});
        QCOMPARE(all.size(), 2);
        // The moved CardCode is shown as the face number, and the operator comes across unchanged.
        QCOMPARE(all.first().CardFaceID, QStringLiteral("IC0001"));
        QCOMPARE(all.first().Operator, QStringLiteral("甲"));
    }

    void bodyChecksAndPlans()
    {
        TestDb t;
        LeaveDesk d(Pairing::OneDatabase, t);
        const OperatorDesk desk{*d.conns.store, d.clock, d.session, QStringLiteral("TESTPC")};
        BodyChecks checks(desk);
        BodyCheck c = checks.newCheck();
        // save returns the first failing check's message, or an empty string when the row is
        // stored.
        QCOMPARE(checks.save(c), QStringLiteral("请输入会员号并回车!"));
        c.CardFaceID = QStringLiteral("F0001");
        // A face number alone is not enough; the name is checked next.
        QCOMPARE(checks.save(c), QStringLiteral("请输入会员姓名!"));
        c.ClientName = QStringLiteral("张三");
        c.CardCode = QStringLiteral("IC0001");
        c.XueYa = QStringLiteral("120/80");
        c.FuWoChengFen = QStringLiteral("35");
        QCOMPARE(checks.save(c), QString());
        // The first save gives the check its key: hotel 01, the clock, then 000.
        QCOMPARE(c.TjOpLsh, QStringLiteral("01240305100000000"));
        c.TiZhong = QStringLiteral("65kg");
        // Saved again with the key already set: still one row, now with the weight.
        QCOMPARE(checks.save(c), QString());
        const auto stored = checks.all();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().XueYa, QStringLiteral("120/80"));
        QCOMPARE(stored.first().TiZhong, QStringLiteral("65kg"));
        QCOMPARE(stored.first().FuWoChengFen, QStringLiteral("35"));
        QCOMPARE(stored.first().Operator, QStringLiteral("收银员"));
        // Searched by part of the card code on the day of the check.
        QCOMPARE(checks.search({QDate(2024, 3, 5), QDate(2024, 3, 5), QStringLiteral("IC00")}).size(), 1);
        QCOMPARE(checks.search({QDate(2024, 3, 6), QDate(2024, 3, 6), {}}).size(), 0);
        // The measurement list has 21 entries.
        QCOMPARE(int(measurements().size()), 21);

        // A plan without an item has neither code nor name; with one, the
        // name of the item it stores. A typed number saves without a card.
        d.conns.store->exec(QStringLiteral("INSERT INTO Cs_JianShenItem (JsItemCode, JsItemName, isStop) VALUES "
                                           "('100000000', '跑步机', 'n'), ('100000001', '动感单车', 'y')"));
        FitnessPlans plans(desk);
        FitnessPlan p = plans.newPlan();
        p.CardFaceID = QStringLiteral("88888");
        p.ClientName = QStringLiteral("路人甲");
        // A name with no code is cleared on save; code and name stay empty.
        p.JsItemName = QStringLiteral("跑步机"); // what the item list stood on: not stored
        QCOMPARE(plans.save(p), QString());
        QCOMPARE(p.JsItemCode, QString());
        QCOMPARE(p.JsItemName, QString());
        p.JsItemCode = QStringLiteral("100000001");
        p.NanDu = QStringLiteral("中");
        // With the code set, save fills the name from Cs_JianShenItem.
        QCOMPARE(plans.save(p), QString());
        const auto saved = plans.all();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().JsItemName, QStringLiteral("动感单车"));
        // Face number 88888 matches no card, so no card code or group is stored.
        QCOMPARE(saved.first().CardCode, QString());
        QCOMPARE(saved.first().CardGroupID, QString());
        QCOMPARE(saved.first().NanDu, QStringLiteral("中"));
        // Removed by the key save assigned.
        QVERIFY(plans.remove(p.JsOpLsh));
        QCOMPARE(plans.all().size(), 0);
    }

    // Today's reminders over a few cards, with a fixed day: the birthday
    // rule on the 31st and on the 1st, the balance limit 0 on stored-value
    // cards only, an expired card and an ended hire kept, six statements.
    void reminders()
    {
        TestDb t;
        LeaveDesk d(Pairing::OneDatabase, t);
        Db &ho = d.conns.ho();
        const QString member = d.conns.table(QStringLiteral("HY_Member"));
        // The seeded cards are deleted so only the four below count.
        ho.exec(QStringLiteral("DELETE FROM %1").arg(member));
        const QString sql = QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, ClientName, Birthday, "
                                           "MoneyOrTimes, NowJiFen, EndDate, PrvRealDate, isBlankOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(member);
        // F31: born 03-31, balance 0, came on 03-30.
        ho.exec(sql, {"B31", "F31", "IdCard", "生日31", "1990-03-31", 0, 10, "2025-01-01", "2024-03-30", "n"});
        // F30: born 03-30, balance -5, points 600, expired 2023-01-01, last came 2024-01-01, card
        // marked blanked out.
        ho.exec(sql, {"B30", "F30", "IdCard", "生日30", "1985-03-30", -5, 600, "2023-01-01", "2024-01-01", "y"});
        // F01: a points card with balance 0 and no last-visit date.
        ho.exec(sql, {"B01", "F01", "JiFenCard", "生日01", "1992-03-01", 0, 0, "2025-01-01", "", "n"});
        // F04: born in April, balance 10, came on 03-29.
        ho.exec(sql, {"B04", "F04", "IdCard", "四月", "1992-04-01", 10, 0, "2025-01-01", "2024-03-29", "n"});
        // H1 ended on 02-01 but is still hired, 'n'; H2 runs to 04-30.
        d.conns.store->exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, CardFaceID, HireStatus, StartDate, "
                                           "EndDate) VALUES ('H1', 'A01', 'F31', 'n', '2024-01-01', '2024-02-01'), "
                                           "('H2', 'A02', 'F04', 'y', '2024-03-01', '2024-04-30')"));
        const auto faces = [](const QList<ReminderCard> &rows) {
            QStringList out;
            for (const ReminderCard &r : rows)
                out << r.CardFaceID;
            out.sort();
            return out;
        };
        ReminderSettings s = readReminderSettings(*d.conns.store);
        // The stored locker window is 0 days.
        QCOMPARE(s.lockerDays, 0);
        s.pointsLimit = Money::fromYuan(500);
        s.absenceDays = 30;
        const members::HeadOfficeDb hq{ho, d.conns.schema};
        // Counters are reset on both connections, and only once when the head office and the store
        // are one connection.
        ho.resetCounts();
        if (&ho != d.conns.store.get())
            d.conns.store->resetCounts();
        TodayReminders r = readReminders(hq, *d.conns.store, s, QDate(2024, 3, 31));
        // The store's statements are added only when it is a separate connection, so one database
        // is not counted twice.
        const qint64 statements = ho.statementCount() + (&ho != d.conns.store.get() ? d.conns.store->statementCount() : 0);
        QCOMPARE(statements, 6);
        // On the 31st only the card born on that day.
        QCOMPARE(faces(r.birthdays), QStringList{"F31"});
        // Stored-value cards at or below 0: F31 with 0 and F30 with -5; F01 also has 0 but is a
        // points card.
        QCOMPARE(faces(r.lowBalance), (QStringList{"F30", "F31"}));
        // Expired cards are kept: F30 ended in 2023.
        QCOMPARE(faces(r.expiring), QStringList{"F30"});
        // Only F30 reaches the 500 points limit.
        QCOMPARE(faces(r.points), QStringList{"F30"});
        // Over 30 days absent: F30, last seen 2024-01-01, and F01 with no date; F31 and F04 came
        // within days.
        QCOMPARE(faces(r.absent), (QStringList{"F01", "F30"}));
        QCOMPARE(r.lockers.size(), 1);
        // With a 0-day window only the hire that has already ended, A01.
        QCOMPARE(r.lockers.first().CabinetCode, QStringLiteral("A01"));
        r = readReminders(hq, *d.conns.store, s, QDate(2024, 3, 1));
        // On the 1st every March birthday is listed: F01, F30 and F31, but not F04.
        QCOMPARE(faces(r.birthdays), (QStringList{"F01", "F30", "F31"}));
        s.lockerDays = 60;
        // A 60-day window from 03-01 reaches H2's end on 04-30 as well.
        r = readReminders(hq, *d.conns.store, s, QDate(2024, 3, 1));
        QCOMPARE(r.lockers.size(), 2);
        // Card kind code to display text.
        QCOMPARE(cardKindText(QStringLiteral("JiCiCard")), QStringLiteral("计次卡"));
    }
};

// Runs without a GUI event loop.
QTEST_GUILESS_MAIN(TestCustomerRecords)
#include "tst_customerrecords.moc"
