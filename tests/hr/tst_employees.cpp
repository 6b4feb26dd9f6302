// Employee records as the editor saves them: the checks and their order,
// the base wage row, the technician's names on the queues, photos, the
// unique number and the all-or-nothing save; and the pickers' rules.
#include "core/PasswordHash.h"
#include "hr/EmployeeRecords.h"
#include "hr/PickRules.h"
#include "tests/fixtures/SampleHr.h"
#include "tests/fixtures/SampleStore.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Builds a technician that passes every field check of EmployeeRecords::check (type, number and
// department are all set), with the waiter flag on. The empty second member leaves originalSN
// blank, so a save of the result creates a record. The photo changes and the new shift-card
// password are left default-constructed.
EmployeeSave newTechnician(const SampleHr &s)
{
    // newEmployee takes the hotel ID and the first working day. The other defaults it fills in are
    // checked in newEmployeeDefaults.
    Employee e = EmployeeRecords::newEmployee(QStringLiteral("01"), QDate(2024, 3, 5));
    e.EmployeSN = QStringLiteral("0301");
    e.EmployeName = QStringLiteral("刘洋");
    e.Sex = QStringLiteral("男");
    e.EmployeTypeID = s.regularType;
    e.EmployeTypeName = QStringLiteral("正式工");
    e.DepartmentSN = s.footMassage;
    e.DepartmentName = QStringLiteral("足疗组");
    // isWaiter is the flag that the base wage row later stores as the text "y" or "n".
    e.isWaiter = true;
    e.JiGuan = QStringLiteral("广东");
    // JiGuan and Memo are the two parts that rosterMemo joins with one space, so these values show
    // up on the roster and the queues.
    e.Memo = QStringLiteral("178/90");
    // The base wage row copies BankAccount, as baseWageRowCreatedOnceThenOnlyItsIdentityUpdated
    // checks.
    e.BankAccount = QStringLiteral("6222");
    return {e, {}, {}, {}, {}};
}

// Reads one column of the row whose EmployeSN matches. The table and column names are pasted into
// the SQL text and only the number is bound, so callers must pass fixed names only.
QVariant column(Db &db, const QString &table, const QString &col, const QString &sn)
{
    return db.scalar(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE EmployeSN = ?"), {sn});
}

// Puts an employee into one group twice: once on the roster, SN_WaiterGroupBanCi, with the shift
// ID looked up by its name, and once on the live queue, SN_WaiterGroupOrder. The queue row is
// given a placeholder name so that a rename done by a save can be seen.
void putOnQueue(Db &db, const QString &sn, const QString &group, const QString &shiftName)
{
    const QString shift = db.scalar(QStringLiteral("SELECT BanCiID FROM Sys_BanCi WHERE BanCiName = ?"), {shiftName}).toString();
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode, WaiterBanCiID) VALUES (?, ?, ?)"),
            {group, sn, shift});
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName) VALUES (?, ?, '旧名')"), {group, sn});
}

// A workstation in its own thread that saves one employee per round.
class SavingDesk : public QThread
{
public:
    // Each desk opens its own Db inside run(), so the connection is made in the worker thread. The
    // two desks in numberRaceHasOneWinner get different connection names for this reason.
    SavingDesk(DbParams params, QString name) : m_params(std::move(params)), m_name(std::move(name)) {}
    // Stores the save and then wakes the worker. The semaphore orders the write of m_save before
    // the worker reads it. Post only once per round, and only after answer() has collected the
    // previous round.
    void post(const EmployeeSave &s)
    {
        m_save = s;
        m_go.release();
    }
    // Blocks until the worker releases m_done for the round that was posted. This acquire also
    // makes m_result and error from that round visible to this thread.
    EmployeeRecords::SaveResult answer()
    {
        m_done.acquire();
        return m_result;
    }
    // Sets the flag before releasing m_go, so the worker sees m_stop as soon as its acquire
    // returns and leaves the loop. wait() then joins the thread.
    void stop()
    {
        m_stop = true;
        m_go.release();
        wait();
    }
    // Written only by the worker and read only after answer() or stop(). If the open failed, its
    // message stays here and every round answers Refused.
    QString error;

protected:
    void run() override
    {
        // The Db lives on the worker's stack, so it is opened and closed in the thread that uses
        // it.
        Db db(m_name);
        // A failed open does not end the thread. Rounds still run and each one reports Refused, so
        // answer() never blocks forever.
        const bool open = db.open(m_params, &error);
        for (;;) {
            m_go.acquire();
            if (m_stop)
                break;
            // Reset each round, so that an unopened database or a thrown DbError reports Refused
            // rather than the previous round's result.
            m_result = EmployeeRecords::SaveResult::Refused;
            try {
                if (open)
                    m_result = EmployeeRecords(db).save(m_save);
            } catch (const DbError &e) {
                // The exception is caught inside the thread so that m_done is still released
                // below. Otherwise the main thread would hang in answer().
                error = e.message();
            }
            // Released on every path through the round, including after an exception.
            m_done.release();
        }
    }

private:
    DbParams m_params;
    QString m_name;
    EmployeeSave m_save;
    EmployeeRecords::SaveResult m_result = EmployeeRecords::SaveResult::Refused;
    // A plain bool is enough here: it is read only after an acquire that pairs with stop()'s
    // release.
    bool m_stop = false;
    // m_go counts posted rounds plus the final stop; m_done counts finished rounds.
    QSemaphore m_go, m_done;
};

} // namespace

class TestEmployees : public QObject
{
    Q_OBJECT
private slots:
    // init() runs before every test function. Each function then builds its own HrTestStore, so no
    // test sees another's rows.
    void init() { LUMBA_REQUIRE_DB(); }

    // The rows show that the checks run in a fixed order: type, then number, then department. Only
    // the first one that fails is reported. Text made only of spaces counts as missing, as the " "
    // number and the "  " department show.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing filled: type first") << "" << "" << "" << "请选择员工类别!";
        QTest::newRow("type only: number") << "T1" << " " << "" << "请输入工号!";
        QTest::newRow("type and number: department") << "T1" << "0401" << "  " << "请选择部门!";
        QTest::newRow("all filled") << "T1" << "0401" << "前厅部" << "";
    }
    void checksInTheirOrder()
    {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QString, department);
        Employee e;
        e.EmployeTypeID = type;
        e.EmployeSN = number;
        e.DepartmentName = department;
        // check returns the first failure and checkText turns it into the message. A record that
        // passes every check gives an empty text.
        QTEST(EmployeeRecords::checkText(EmployeeRecords::check(e)), "message");
    }

    void newEmployeeDefaults()
    {
        const Employee e = EmployeeRecords::newEmployee(QStringLiteral("01"), QDate(2024, 3, 5));
        QCOMPARE(e.Sex, QStringLiteral("女"));
        QCOMPARE(e.Marriage, QStringLiteral("未婚"));
        QCOMPARE(e.Nation, QStringLiteral("汉"));
        QCOMPARE(e.KulturLevel, QStringLiteral("初中"));
        QCOMPARE(e.Zzmm, QStringLiteral("团员"));
        // WorkDate is stored as yyyy-MM-dd text built from the QDate passed to newEmployee.
        QCOMPARE(e.WorkDate, QStringLiteral("2024-03-05"));
        QCOMPARE(e.WaiterRoomID, QStringLiteral("0001"));
        // A new employee starts as on the job (isOnline) but not as a waiter, saler or frock.
        QVERIFY(e.isOnline && !e.isWaiter && !e.isSaler && !e.isFrock);
        QVERIFY(e.DepositaMoney.isZero());
        QCOMPARE(e.HotelID, QStringLiteral("01"));
    }

    void baseWageRowCreatedOnceThenOnlyItsIdentityUpdated()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        Db &db = ws.db();
        EmployeeRecords records(db);
        EmployeeSave save = newTechnician(s);
        // The first save of a new number creates exactly one GZ_BaseStandard row, copied from the
        // employee.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard WHERE EmployeSN = '0301'")).toInt(), 1);
        QCOMPARE(column(db, QStringLiteral("GZ_BaseStandard"), QStringLiteral("isWaiter"), QStringLiteral("0301")).toString(),
                 QStringLiteral("y"));
        QCOMPARE(column(db, QStringLiteral("GZ_BaseStandard"), QStringLiteral("BankAccount"), QStringLiteral("0301")).toString(),
                 QStringLiteral("6222"));

        // An amount typed in the base wage window survives the next save.
        db.exec(QStringLiteral("UPDATE GZ_BaseStandard SET Field0804210005 = 88.5 WHERE EmployeSN = '0301'"));
        // Setting originalSN to the stored number turns the next save into an edit of that record
        // rather than a new one.
        save.originalSN = QStringLiteral("0301");
        save.employee.EmployeName = QStringLiteral("刘阳");
        save.employee.DepartmentSN = s.cashiers;
        save.employee.DepartmentName = QStringLiteral("收银组");
        save.employee.isWaiter = false;
        // The edit rewrites only the identity columns of the base wage row: name, department and
        // waiter flag. It neither inserts a second row nor clears the amount column set above.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard WHERE EmployeSN = '0301'")).toInt(), 1);
        const auto row = db.row(QStringLiteral("SELECT EmployeName, DepartmentSN, DepartmentName, isWaiter, Field0804210005 "
                                               "FROM GZ_BaseStandard WHERE EmployeSN = '0301'"));
        QCOMPARE(row->value(0).toString(), QStringLiteral("刘阳"));
        QCOMPARE(row->value(1).toString(), s.cashiers);
        QCOMPARE(row->value(2).toString(), QStringLiteral("收银组"));
        // The waiter flag that was cleared is stored as "n".
        QCOMPARE(row->value(3).toString(), QStringLiteral("n"));
        // The 88.5 typed into the window reads back as raw 885000, so one unit of Money is a
        // ten-thousandth of a yuan.
        QCOMPARE(Money::fromVariant(row->value(4)), Money::fromRaw(885000));
        // Still one HR_Employe row, so the edit updated the record in place.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE EmployeSN = '0301'")).toInt(), 1);
    }

    // A renumbering is a save whose originalSN differs from the employee's new EmployeSN.
    void renumberingKeepsOldRowsAndCreatesANewBaseRow()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        EmployeeRecords records(ws.db());
        EmployeeSave save = newTechnician(s);
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        save.originalSN = QStringLiteral("0301");
        save.employee.EmployeSN = QStringLiteral("0302");
        // The HR_Employe record moves to the new number, so the old one no longer finds anything.
        // The base wage row of the old number stays, and the new number gets a fresh one: two rows
        // in all.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        QVERIFY(!records.find(QStringLiteral("0301")));
        QCOMPARE(records.find(QStringLiteral("0302"))->EmployeName, QStringLiteral("刘洋"));
        QCOMPARE(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard WHERE EmployeSN IN ('0301', '0302')")).toInt(), 2);
    }

    // Numbers must be unique across the store, both for a new record and for a renumbering.
    void numberIsUniqueInTheStore()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        EmployeeRecords records(ws.db());
        EmployeeSave save = newTechnician(s);
        save.employee.EmployeSN = s.cashier;
        // s.cashier already belongs to the sample cashier, so the new record is refused and the
        // existing one keeps its name.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::DuplicateNumber);
        QCOMPARE(records.find(s.cashier)->EmployeName, QStringLiteral("张丽"));
        // Renumbering onto another employee's number is refused as well.
        save.employee.EmployeSN = QStringLiteral("0301");
        // A free number is accepted, which gives the save an existing record to renumber below.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        save.originalSN = QStringLiteral("0301");
        save.employee.EmployeSN = s.technician;
        // Renumbering onto the technician's number is refused, and that employee's name is
        // untouched.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::DuplicateNumber);
        QCOMPARE(records.find(s.technician)->EmployeName, QStringLiteral("王芳"));
        // A failed check writes nothing.
        save.employee.EmployeTypeID.clear();
        // An empty type fails the first field check. That reports Refused, a different outcome
        // from DuplicateNumber.
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Refused);
    }

    // Two workstations save one new number at once, round after round (the
    // second types it in another case): one is saved, the other refused as
    // a duplicate, and the number has one row.
    void numberRaceHasOneWinner()
    {
        HrTestStore store;
        SavingDesk a(store.testDb.params(), QStringLiteral("hr-a"));
        SavingDesk b(store.testDb.params(), QStringLiteral("hr-b"));
        a.start();
        b.start();
        // Ten rounds, each with a fresh number, to give the two saves many chances to overlap.
        for (int round = 0; round < 10; ++round) {
            const QString number = QStringLiteral("X%1").arg(round);
            EmployeeSave first = newTechnician(store.hr);
            first.employee.EmployeSN = number;
            EmployeeSave second = first;
            // The second desk types the same number in lower case, so the uniqueness rule must
            // ignore case. The count below compares UPPER(EmployeSN) with the upper-case form for
            // the same reason.
            second.employee.EmployeSN = number.toLower();
            second.employee.EmployeName = QStringLiteral("李明");
            // Both saves are posted before either answer is awaited, so they run at the same time
            // on two connections.
            a.post(first);
            b.post(second);
            const auto ra = a.answer();
            const auto rb = b.answer();
            // A non-empty error would mean a DbError was thrown or the open failed, rather than
            // the clean duplicate answer the rule requires.
            QCOMPARE(a.error, QString());
            QCOMPARE(b.error, QString());
            // The comparison is an exclusive or: exactly one of the two results is Saved.
            QVERIFY2((ra == EmployeeRecords::SaveResult::Saved) != (rb == EmployeeRecords::SaveResult::Saved),
                     qPrintable(QStringLiteral("round %1").arg(round)));
            // The desk that lost must report DuplicateNumber, not Refused.
            QCOMPARE(ra == EmployeeRecords::SaveResult::Saved ? rb : ra, EmployeeRecords::SaveResult::DuplicateNumber);
            // Whatever the timing, each number ends with exactly one row.
            QCOMPARE(store.db()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE UPPER(EmployeSN) = ?"), {number})
                         .toInt(),
                     1);
        }
        // Both workers are stopped and joined while the store's database still exists. A QThread
        // destroyed while still running aborts the program.
        a.stop();
        b.stop();
    }

    void technicianRenamedOnRosterAndLiveQueue()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        Db &db = ws.db();
        // The technician sits in two groups on different shifts, so the queue memo can be shown to
        // take each row's own shift name.
        putOnQueue(db, s.technician, QStringLiteral("G1"), QStringLiteral("早班"));
        putOnQueue(db, s.technician, QStringLiteral("G2"), QStringLiteral("晚班"));
        EmployeeRecords records(db);
        Employee e = *records.find(s.technician);
        e.EmployeName = QStringLiteral("王芳芳");
        e.Sex = QStringLiteral("男");
        // The technician is saved under her existing number, with no photo change and no new
        // password.
        QCOMPARE(records.save({e, s.technician, {}, {}, {}}), EmployeeRecords::SaveResult::Saved);

        const auto roster = db.row(QStringLiteral("SELECT WaiterName, Sex, WaiterMemo FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = 'G1'"));
        QCOMPARE(roster->value(0).toString(), QStringLiteral("王芳芳"));
        QCOMPARE(roster->value(1).toString(), QStringLiteral("男"));
        // The roster memo is the sample employee's JiGuan and Memo joined by one space.
        QCOMPARE(roster->value(2).toString(), QStringLiteral("四川 165"));
        const auto g1 = db.row(QStringLiteral("SELECT waiterName, Sex, WaiterMemo FROM SN_WaiterGroupOrder WHERE WaiterGroupID = 'G1'"));
        QCOMPARE(g1->value(0).toString(), QStringLiteral("王芳芳"));
        QCOMPARE(g1->value(1).toString(), QStringLiteral("男"));
        // The queue memo puts the shift name of the matching roster row in front of the roster
        // memo, separated by one space.
        QCOMPARE(g1->value(2).toString(), QStringLiteral("早班 四川 165"));
        // The G2 row gets the late shift's name, so the shift is looked up for each group rather
        // than once per employee.
        QCOMPARE(db.scalar(QStringLiteral("SELECT WaiterMemo FROM SN_WaiterGroupOrder WHERE WaiterGroupID = 'G2'")).toString(),
                 QStringLiteral("晚班 四川 165"));
    }

    void memoFormats()
    {
        Employee e;
        e.JiGuan = QStringLiteral("湖南");
        e.Memo = QStringLiteral("170/85");
        // rosterMemo is JiGuan + " " + Memo, and queueMemo adds the shift name and a space in
        // front of that.
        QCOMPARE(EmployeeRecords::rosterMemo(e), QStringLiteral("湖南 170/85"));
        QCOMPARE(EmployeeRecords::queueMemo(QStringLiteral("中班"), e), QStringLiteral("中班 湖南 170/85"));
        e.JiGuan.clear();
        e.Memo.clear();
        // The separators stay even when both fields are empty: the shift name, a space, an empty
        // JiGuan, a space and an empty Memo leave two trailing spaces.
        QCOMPARE(EmployeeRecords::queueMemo(QStringLiteral("中班"), e), QStringLiteral("中班  "));
    }

    // PhotoChange has three kinds: set writes new bytes, keep leaves the stored bytes, and clear
    // stores NULL. Each of the two photos is changed on its own.
    void photosKeptSetAndCleared()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        EmployeeRecords records(ws.db());
        const QByteArray card("\xFF\xD8" "card-jpeg", 11);
        const QByteArray life("\xFF\xD8" "life-jpeg", 11);
        // The cashier's existing record is saved under its own number, with both photos set.
        EmployeeSave save{*records.find(s.cashier), s.cashier, PhotoChange::set(card), PhotoChange::set(life), {}};
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);

        // Untouched photos stay as they were.
        save.cardImage = PhotoChange::keep();
        save.lifePicture = PhotoChange::keep();
        save.employee.Memo = QStringLiteral("改了备注");
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        // After a save that keeps both photos, the bytes read back match what was set, even though
        // another field changed.
        QCOMPARE(records.photos(s.cashier).CardImage, card);
        QCOMPARE(records.photos(s.cashier).LifePicture, life);

        // A cleared photo is stored as null.
        save.lifePicture = PhotoChange::clear();
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        // Clearing gives SQL NULL in LifePicture rather than an empty blob, while the card image
        // is untouched.
        QVERIFY(ws.db().scalar(QStringLiteral("SELECT LifePicture FROM HR_Employe WHERE EmployeSN = ?"), {s.cashier}).isNull());
        QCOMPARE(records.photos(s.cashier).CardImage, card);
    }

    void phonePasswordStoredAsHash()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        EmployeeRecords records(ws.db());
        // The fifth member is the new plain shift-card password, and the save stores only a hash
        // of it.
        EmployeeSave save{*records.find(s.technician), s.technician, {}, {}, QStringLiteral("8866")};
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        const QString stored = column(ws.db(), QStringLiteral("HR_Employe"), QStringLiteral("ShiftCardPwd"), s.technician).toString();
        // PasswordHash::verify checks the plain text against the stored hash. The record then
        // reports that it has a password.
        QVERIFY(PasswordHash::verify(QStringLiteral("8866"), stored));
        QVERIFY(records.find(s.technician)->hasShiftCardPwd);
        // An empty new password keeps the stored one.
        save.newShiftCardPwd.clear();
        QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
        // An empty new password leaves the stored string exactly as it was, so it is not hashed
        // again.
        QCOMPARE(column(ws.db(), QStringLiteral("HR_Employe"), QStringLiteral("ShiftCardPwd"), s.technician).toString(), stored);
    }

    void failedSaveWritesNothing()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        Db &db = ws.db();
        // Putting the technician on a queue makes the save touch SN_WaiterGroupOrder, where the
        // trigger below fails it.
        putOnQueue(db, s.technician, QStringLiteral("G1"), QStringLiteral("早班"));
        // The live queue refuses the update: the whole save must go back.
        if (db.isPostgres()) {
            // PostgreSQL needs a trigger function plus the trigger. The other branch uses SQLite's
            // inline RAISE(ABORT) trigger.
            db.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                   "LANGUAGE plpgsql"));
            db.exec(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE UPDATE ON SN_WaiterGroupOrder FOR EACH ROW "
                                   "EXECUTE FUNCTION refuse()"));
        } else {
            db.exec(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE UPDATE ON SN_WaiterGroupOrder "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        EmployeeRecords records(db);
        Employee e = *records.find(s.technician);
        e.EmployeName = QStringLiteral("王芳芳");
        bool failed = false;
        try {
            // The save also sets a card photo, so the checks below can show that the photo write
            // is rolled back too.
            records.save({e, s.technician, PhotoChange::set("jpeg"), {}, {}});
        } catch (const DbError &) {
            failed = true;
        }
        // The failure reaches the caller as a DbError rather than as a SaveResult.
        QVERIFY(failed);
        // The name in HR_Employe, the photo, the base wage rows and the roster memo are all as
        // before, so the whole save ran in one transaction.
        QCOMPARE(records.find(s.technician)->EmployeName, QStringLiteral("王芳"));
        QVERIFY(records.photos(s.technician).CardImage.isEmpty());
        // The sample store starts with no base wage rows, so any row here would have come from the
        // failed save.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard")).toInt(), 0);
        QVERIFY(db.scalar(QStringLiteral("SELECT WaiterMemo FROM SN_WaiterGroupBanCi")).toString().isEmpty());
    }

    void employeePickRules()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        Db &db = ws.db();
        // A dismissed employee and one of another company are still chosen by number.
        for (const QString &sn : {s.dismissed, s.branchEmployee}) {
            // The typed number has a leading space, so chooseEmployee trims it. Dismissed
            // employees and employees of another company are still found by number.
            const EmployeePick p = chooseEmployee(db, QStringLiteral(" ") + sn, nullptr);
            QCOMPARE(p.outcome, EmployeePick::Outcome::Chosen);
            QCOMPARE(p.employee->EmployeSN, sn);
        }
        const EmployeePick unknown = chooseEmployee(db, QStringLiteral("9999"), nullptr);
        QCOMPARE(unknown.outcome, EmployeePick::Outcome::UnknownNumber);
        QCOMPARE(EmployeePick::refusalText(unknown.outcome), QStringLiteral("工号没有对应员工!"));
        // With no typed number and no listed employee the outcome is a refusal, worded differently
        // from an unknown number.
        const EmployeePick none = chooseEmployee(db, QString(), nullptr);
        QCOMPARE(EmployeePick::refusalText(none.outcome), QStringLiteral("请选定一个员工!"));
        Employee listed;
        listed.EmployeSN = QStringLiteral("0102");
        // With no typed number, the employee passed as the list's selection is chosen.
        QCOMPARE(chooseEmployee(db, QString(), &listed).employee->EmployeSN, QStringLiteral("0102"));
    }

    void departmentPickRules()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        Db &db = ws.db();
        // Two departments share the help code: the first by code wins.
        db.exec(QStringLiteral("UPDATE HR_Department SET BmHlpCode = 'DUP' WHERE DepartmentSN IN ('002', '001001')"));
        // Compared as text, '001001' sorts before '002'. The department expected here is
        // s.cashiers, the one that wins by code.
        const DepartmentPick dup = chooseDepartment(db, QStringLiteral("DUP"), QString());
        QCOMPARE(dup.department->DepartmentSN, s.cashiers);
        // A help code wins over the chosen node, in any company.
        QCOMPARE(chooseDepartment(db, QStringLiteral("FDQT"), s.technicians).department->HotelID, s.branch);
        // With no help code, the selected node is used.
        QCOMPARE(chooseDepartment(db, QString(), s.footMassage).department->DepartmentName, QStringLiteral("足疗组"));
        // A selected node that is not a department, like the company node here, gives
        // NothingChosen, the same outcome as no selection at all.
        const DepartmentPick company = chooseDepartment(db, QString(), QStringLiteral("01Corp"));
        QCOMPARE(company.outcome, DepartmentPick::Outcome::NothingChosen);
        QCOMPARE(DepartmentPick::refusalText(company.outcome), QStringLiteral("请选定一个部门!"));
        QCOMPARE(chooseDepartment(db, QString(), QString()).outcome, DepartmentPick::Outcome::NothingChosen);
        const DepartmentPick missing = chooseDepartment(db, QStringLiteral("NONE"), QString());
        // A help code that matches nothing gives its own refusal text.
        QCOMPARE(DepartmentPick::refusalText(missing.outcome), QStringLiteral("部门不存在!"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
