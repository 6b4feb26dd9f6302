// Operator accounts and rights: the rights table, the rights round trip,
// the guard that keeps one active administrator, the account saves and
// the rights editor screen.
#include "core/Ids.h"
#include "core/admin/OperatorAdmin.h"
#include "core/PasswordHash.h"
#include "core/admin/RightBoxes.h"
#include "core/RightNumbers.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/Pickers.h"
#include "core/ui/admin/UntSys_Popedom.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <barrier>
#include <mutex>
#include <thread>

using namespace lumba;
using namespace lumba::test;

namespace {

// Looks up the account key (OpLsh) for an employee number; the tests use it to reach the seeded
// accounts "001" and "002".
QString opLshOf(Db &db, const QString &employeSN)
{
    return db.scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = ?"), {employeSN}).toString();
}

// Returns the right numbers stored for an account, sorted and with duplicates kept, so that a list
// comparison also catches a number written twice.
QList<int> numbersOf(Db &db, const QString &opLsh)
{
    QList<int> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT ModuleID FROM Sys_popedom WHERE OpLsh = ? ORDER BY ModuleID"), {opLsh}))
        out << r.value(0).toInt();
    return out;
}

// Finds the box whose number list equals the given list exactly, order included, and returns -1
// when no box matches.
int boxIndex(const QList<int> &numbers)
{
    const auto &boxes = rightBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].numbers == numbers)
            return i;
    return -1;
}

// Inserts one right row directly with a fresh key, without going through OperatorAdmin, to set up
// a starting state.
void grant(Db &db, const QString &opLsh, int number)
{
    db.exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"), {NewGuidKey(), opLsh, number});
}

} // namespace

class TestOperatorAdmin : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void boxTableCoversEveryNumber();
    void pairedBoxes_data();
    void pairedBoxes();
    void rightsRoundTripKeepsUnboxedNumbers();
    void rightsChangeIsLogged();
    void lastAdministratorGuard_data();
    void lastAdministratorGuard();
    void lastAdministratorRace();
    void stopFlagIsYesOrNo_data();
    void stopFlagIsYesOrNo();
    void rightsOfMissingAccount();
    void accountSaveRefusals_data();
    void accountSaveRefusals();
    void newAccountStoresHashAndStore();
    void existingPasswordKeptWhenEmpty();
    void deleteRemovesRightsAndLogs();
    void screenTreeAndPages();
    void screenSavesRightsAndAccounts();
};

void TestOperatorAdmin::boxTableCoversEveryNumber()
{
    // 113 boxes carry 118 numbers, so some boxes carry more than one number, like the pairs in
    // pairedBoxes. All the known numbers are the boxed ones plus 707, which no box grants.
    QCOMPARE(rightBoxes().size(), 113);
    QCOMPARE(boxedRightNumbers().size(), 118);
    QSet<int> all(kAllRightNumbers.begin(), kAllRightNumbers.end());
    QSet<int> expected = boxedRightNumbers();
    expected.insert(707);
    QCOMPARE(all, expected);
    QVERIFY(!boxedRightNumbers().contains(707));
    int pages[4] = {0, 0, 0, 0};
    // Every box sits on one of four pages, and 32 + 52 + 18 + 11 = 113 accounts for all of them.
    for (const RightBox &b : rightBoxes())
        ++pages[b.page];
    QCOMPARE(pages[0], 32);
    QCOMPARE(pages[1], 52);
    QCOMPARE(pages[2], 18);
    QCOMPARE(pages[3], 11);
}

void TestOperatorAdmin::pairedBoxes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("box");
    // Each row gives one stored number and the pair box it belongs to; either half alone is enough
    // to tick the box.
    QTest::newRow("132 ticks 73/132") << 132 << QList<int>{73, 132};
    QTest::newRow("73 ticks 73/132") << 73 << QList<int>{73, 132};
    QTest::newRow("134") << 134 << QList<int>{75, 134};
    QTest::newRow("76") << 76 << QList<int>{76, 135};
    QTest::newRow("137") << 137 << QList<int>{78, 137};
    QTest::newRow("900") << 900 << QList<int>{207, 900};
}

void TestOperatorAdmin::pairedBoxes()
{
    QFETCH(int, stored);
    QFETCH(QList<int>, box);
    const int index = boxIndex(box);
    QVERIFY(index >= 0);
    // Loading maps the single stored number to exactly the pair box, and saving that box maps back
    // to both numbers, so a round trip completes the pair.
    QCOMPARE(boxesTickedBy({stored}), QSet<int>{index});
    const QSet<int> expected(box.begin(), box.end());
    QCOMPARE(numbersOfBoxes({index}), expected);
}

// Cashier "002" starts with rights 3, 4 and 5. Saving boxes rewrites only numbers that some box
// covers, so 707 survives every save here, including the save with no boxes at all.
void TestOperatorAdmin::rightsRoundTripKeepsUnboxedNumbers()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    grant(db, cashier, 132); // one half of a paired box
    grant(db, cashier, 707); // a number that no box grants
    OperatorAdmin admin(ws.ctx->operatorDesk());

    const QSet<int> ticked = boxesTickedBy(admin.rightsOf(cashier));
    QCOMPARE(ticked.size(), 4); // 3, 4, 5 and the paired box
    QVERIFY(ticked.contains(boxIndex({73, 132})));

    // Saving the boxes as loaded writes both numbers of the pair and keeps 707.
    QCOMPARE(admin.saveRights(cashier, ticked), OperatorAdmin::RightsResult::Saved);
    QCOMPARE(numbersOf(db, cashier), (QList<int>{3, 4, 5, 73, 132, 707}));

    // Clearing every box leaves only the number without a box.
    QCOMPARE(admin.saveRights(cashier, {}), OperatorAdmin::RightsResult::Saved);
    QCOMPARE(numbersOf(db, cashier), QList<int>{707});

    // Every box ticked: all 118 boxed numbers plus 707.
    QSet<int> everything;
    for (int i = 0; i < rightBoxes().size(); ++i)
        everything.insert(i);
    admin.saveRights(cashier, everything);
    // 119 is the 118 boxed numbers plus 707. The distinct count of popedomSN shows that each right
    // row gets its own key.
    QCOMPARE(numbersOf(db, cashier).size(), 119);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT popedomSN) FROM Sys_popedom WHERE OpLsh = ?"), {cashier}).toInt(), 119);
}

// Only the difference is logged. The cashier holds 3, 4 and 5, and the new boxes are 3, 4 and the
// 207/900 pair, so the memo lists 207,900 as added and 5 as withdrawn. The logged operator and
// computer come from the session.
void TestOperatorAdmin::rightsChangeIsLogged()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("ADMINPC"));
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    OperatorAdmin admin(ws.ctx->operatorDesk());
    QSet<int> boxes = boxesTickedBy({3, 4});
    boxes.insert(boxIndex({207, 900}));
    admin.saveRights(cashier, boxes);
    const auto log = db.row(QStringLiteral("SELECT * FROM Sys_OperateLog"));
    QVERIFY(log);
    QCOMPARE(log->value(QStringLiteral("OpTypeID")).toString(), QStringLiteral("QX"));
    QCOMPARE(log->value(QStringLiteral("OpMemo")).toString(), QStringLiteral("权限设置:002 收银员 增加:207,900 取消:5"));
    QCOMPARE(log->value(QStringLiteral("OpReason")).toString(), QStringLiteral("权限设置"));
    QCOMPARE(log->value(QStringLiteral("Operator")).toString(), QStringLiteral("管理员"));
    QCOMPARE(log->value(QStringLiteral("CurPosName")).toString(), QStringLiteral("ADMINPC"));
    // Saving the same boxes again changes nothing and logs nothing.
    admin.saveRights(cashier, boxes);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(), 1);
}

void TestOperatorAdmin::lastAdministratorGuard_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("secondAdmin");
    QTest::addColumn<bool>("refused");
    // Six rows: for each of rights withdrawal, stopping and deleting, one row with "001" as the
    // only administrator (refused) and one with a second administrator (allowed).
    for (const char *a : {"rights", "stop", "delete"}) {
        QTest::newRow((QByteArray(a) + " last").constData()) << QString::fromLatin1(a) << false << true;
        QTest::newRow((QByteArray(a) + " with another").constData()) << QString::fromLatin1(a) << true << false;
    }
}

// Holding right 2 is what counts as an administrator here. Each action tries to take "001" out of
// that count, and the guard refuses only when no other active account holds right 2.
void TestOperatorAdmin::lastAdministratorGuard()
{
    QFETCH(QString, action);
    QFETCH(bool, secondAdmin);
    QFETCH(bool, refused);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString admin = opLshOf(db, QStringLiteral("001"));
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    // A stopped account holding right 2 does not count as an administrator.
    db.exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, isStop, HotelID) VALUES ('STOPPED', '009', '旧管理员', 'Y', '01')"));
    grant(db, QStringLiteral("STOPPED"), 2);
    if (secondAdmin)
        grant(db, cashier, 2);
    OperatorAdmin ops(ws.ctx->operatorDesk());
    QCOMPARE(ops.activeAdministrators(), secondAdmin ? 2 : 1);
    const int rightsBefore = numbersOf(db, admin).size();

    bool wasRefused = false;
    if (action == QLatin1String("rights")) {
        // Ticking only the box of right 3 withdraws every other boxed right from "001", right 2
        // among them.
        wasRefused = ops.saveRights(admin, boxesTickedBy({3})) == OperatorAdmin::RightsResult::LastAdministrator;
        QCOMPARE(numbersOf(db, admin).size(), wasRefused ? rightsBefore : 2); // 3 and 707 stay
    } else if (action == QLatin1String("stop")) {
        OperatorAdmin::AccountEdit e;
        e.account.OpLsh = admin;
        e.account.EmployeSN = QStringLiteral("001");
        e.account.EmployeName = QStringLiteral("管理员");
        // Setting the stop flag on the account is the "stop" action; a refused save leaves the
        // stored flag at "n".
        e.account.isStop = QStringLiteral("y");
        wasRefused = ops.saveAccount(e) == OperatorAdmin::SaveResult::LastAdministrator;
        QCOMPARE(db.scalar(QStringLiteral("SELECT isStop FROM Sys_Account WHERE OpLsh = ?"), {admin}).toString(),
                 wasRefused ? QStringLiteral("n") : QStringLiteral("y"));
    } else {
        // An allowed delete removes the account and all its rights; a refused one leaves both
        // untouched.
        wasRefused = ops.deleteAccount(admin) == OperatorAdmin::DeleteResult::LastAdministrator;
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE OpLsh = ?"), {admin}).toInt(), wasRefused ? 1 : 0);
        QCOMPARE(numbersOf(db, admin).size(), wasRefused ? rightsBefore : 0);
    }
    QCOMPARE(wasRefused, refused);
    // Either way exactly one active administrator remains: the refused case keeps "001", and the
    // allowed case removes one of the two.
    QCOMPARE(ops.activeAdministrators(), 1);
    // A refused change writes no log row.
    if (refused)
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(), 0);
}

// Two workstations each take an administrator away at the same moment: one
// withdraws right 2 from "001", the other stops "002". One of the two must
// be refused in every round, so that an active administrator is left.
void TestOperatorAdmin::lastAdministratorRace()
{
    TestDb t;
    Workstation main(t);
    Db &db = main.db();
    const QString first = opLshOf(db, QStringLiteral("001"));
    const QString second = opLshOf(db, QStringLiteral("002"));
    grant(db, second, 2);
    OperatorAdmin mainOps(main.ctx->operatorDesk());
    QCOMPARE(mainOps.activeAdministrators(), 2);
    // The first workstation saves every box "001" holds except the box of right 2, which withdraws
    // right 2; allOfFirst is kept to restore it afterwards.
    const QSet<int> allOfFirst = boxesTickedBy(mainOps.rightsOf(first));
    QSet<int> withoutAdmin = allOfFirst;
    withoutAdmin -= boxesTickedBy({2});

    constexpr int rounds = 20;
    // Each round uses two barrier phases: the first releases both saves together, and the second
    // waits until both have finished. After that, workstation 0 alone counts the administrators
    // and restores both accounts before the next round starts.
    std::barrier sync(2);
    std::mutex starting; // a workstation's start writes the ini file and the environment
    // One result list per workstation, each written only by its own thread, so that round r can be
    // compared across the two.
    std::array<QList<bool>, 2> saved;
    QList<int> adminsLeft;
    QStringList errors;
    // Saves account "002" with the given stop flag and reports true only when the save result is
    // Saved.
    auto stopSecond = [&](OperatorAdmin &ops, const QString &flag) {
        OperatorAdmin::AccountEdit e;
        e.account.OpLsh = second;
        e.account.HotelID = QStringLiteral("01");
        e.account.EmployeSN = QStringLiteral("002");
        e.account.EmployeName = QStringLiteral("收银员");
        e.account.isStop = flag;
        return ops.saveAccount(e) == OperatorAdmin::SaveResult::Saved;
    };
    auto workstation = [&](int which) {
        std::unique_ptr<Workstation> ws;
        {
            std::lock_guard<std::mutex> lock(starting);
            ws = std::make_unique<Workstation>(t, which == 0 ? QStringLiteral("PC1") : QStringLiteral("PC2"));
        }
        ws->loginAs(QStringLiteral("001"));
        OperatorAdmin ops(ws->ctx->operatorDesk());
        for (int r = 0; r < rounds; ++r) {
            sync.arrive_and_wait();
            try {
                saved[which] << (which == 0 ? ops.saveRights(first, withoutAdmin) == OperatorAdmin::RightsResult::Saved
                                            : stopSecond(ops, QStringLiteral("y")));
            } catch (const DbError &e) {
                errors << e.message();
                saved[which] << false;
            }
            sync.arrive_and_wait();
            if (which == 0) {
                adminsLeft << ops.activeAdministrators();
                ops.saveRights(first, allOfFirst);
                stopSecond(ops, QStringLiteral("n"));
            }
        }
        // A final phase, so that each thread leaves only after workstation 0 has made its last
        // restore.
        sync.arrive_and_wait();
    };
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(adminsLeft.size(), rounds);
    for (int r = 0; r < rounds; ++r) {
        QCOMPARE(adminsLeft[r], 1);
        // In every round exactly one of the two saves went through, and one administrator was left
        // after it.
        QVERIFY(saved[0][r] != saved[1][r]);
    }
    // The restores after each round leave both administrators active at the end.
    QCOMPARE(mainOps.activeAdministrators(), 2);
}

void TestOperatorAdmin::stopFlagIsYesOrNo_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    // Only "n" in either case is stored as "n"; a blank or any other value is stored as "y", so
    // the account counts as stopped.
    QTest::newRow("n") << "n" << "n";
    QTest::newRow("N") << "N" << "n";
    QTest::newRow("y") << "y" << "y";
    QTest::newRow("blank") << "" << "y";
    QTest::newRow("other") << "x" << "y";
}

// The stop flag is stored as "y" or "n" only, so that the administrator
// guard counts exactly the accounts that the login accepts.
void TestOperatorAdmin::stopFlagIsYesOrNo()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    OperatorAdmin ops(ws.ctx->operatorDesk());
    OperatorAdmin::AccountEdit e;
    e.account.EmployeSN = QStringLiteral("010");
    e.account.EmployeName = QStringLiteral("张三");
    e.account.isStop = given;
    e.account.HotelID = QStringLiteral("01");
    e.newPassword = QStringLiteral("pw");
    QString key;
    // key receives the OpLsh of the new account, which the query and the grant below use.
    QCOMPARE(ops.saveAccount(e, &key), OperatorAdmin::SaveResult::Saved);
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT isStop FROM Sys_Account WHERE OpLsh = ?"), {key}).toString(), stored);
    // An account that the login refuses is no administrator either.
    grant(ws.db(), key, 2);
    // Right 2 adds a second administrator only when the stored flag is "n".
    QCOMPARE(ops.activeAdministrators(), stored == QLatin1String("n") ? 2 : 1);
}

void TestOperatorAdmin::rightsOfMissingAccount()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    OperatorAdmin ops(ws.ctx->operatorDesk());
    // An unknown key gives NotFound and writes neither right rows nor a log row.
    QCOMPARE(ops.saveRights(QStringLiteral("NOSUCHACCOUNT"), boxesTickedBy({3, 4})), OperatorAdmin::RightsResult::NotFound);
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_popedom WHERE OpLsh = 'NOSUCHACCOUNT'")).toInt(), 0);
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(), 0);
}

void TestOperatorAdmin::accountSaveRefusals_data()
{
    QTest::addColumn<QString>("employeSN");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    using R = OperatorAdmin::SaveResult;
    // Number and name are checked after trimming, so blanks alone count as missing. " 002 "
    // matches the seeded "002" once trimmed and is refused as a duplicate.
    QTest::newRow("no number") << "  " << "张三" << "pw" << int(R::NoEmployeSN);
    QTest::newRow("no name") << "010" << " " << "pw" << int(R::NoName);
    QTest::newRow("no password") << "010" << "张三" << "" << int(R::NoPassword);
    QTest::newRow("number taken") << "002" << "张三" << "pw" << int(R::Duplicate);
    QTest::newRow("taken in other case and blanks") << " 002 " << "张三" << "pw" << int(R::Duplicate);
    QTest::newRow("good") << "010" << "张三" << "pw" << int(R::Saved);
}

void TestOperatorAdmin::accountSaveRefusals()
{
    QFETCH(QString, employeSN);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    OperatorAdmin ops(ws.ctx->operatorDesk());
    OperatorAdmin::AccountEdit e;
    e.account.EmployeSN = employeSN;
    e.account.EmployeName = name;
    e.account.HotelID = QStringLiteral("01");
    e.newPassword = password;
    QCOMPARE(int(ops.saveAccount(e)), result);
    // The seed has two accounts, so a third one appears only when the save succeeds.
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account")).toInt(),
             result == int(OperatorAdmin::SaveResult::Saved) ? 3 : 2);
}

void TestOperatorAdmin::newAccountStoresHashAndStore()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    OperatorAdmin ops(ws.ctx->operatorDesk());
    OperatorAdmin::AccountEdit e;
    // Number and name are given with surrounding blanks and stored trimmed. The new key is 32
    // characters long, and fields left unset, such as isKeyAudit, take the default "n".
    e.account.EmployeSN = QStringLiteral(" 010 ");
    e.account.EmployeName = QStringLiteral(" 张三 ");
    e.account.AuditKaHao = QStringLiteral("K010");
    e.account.isStop = QStringLiteral("n");
    e.account.isNorAudit = QStringLiteral("s");
    e.account.isAgioAudit = QStringLiteral("y");
    e.account.AgioRate = 0.85;
    e.account.QxkDayXfTimes = 50;
    e.account.HotelID = QStringLiteral("01");
    e.newPassword = QStringLiteral("s3cret");
    QString key;
    QCOMPARE(ops.saveAccount(e, &key), OperatorAdmin::SaveResult::Saved);
    QCOMPARE(key.size(), 32);
    const auto row = ws.db().row(QStringLiteral("SELECT * FROM Sys_Account WHERE OpLsh = ?"), {key});
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("EmployeSN")).toString(), QStringLiteral("010"));
    QCOMPARE(row->value(QStringLiteral("EmployeName")).toString(), QStringLiteral("张三"));
    QCOMPARE(row->value(QStringLiteral("HotelID")).toString(), QStringLiteral("01"));
    QCOMPARE(row->value(QStringLiteral("isNorAudit")).toString(), QStringLiteral("s"));
    QCOMPARE(row->value(QStringLiteral("isKeyAudit")).toString(), QStringLiteral("n")); // not given: the default
    QCOMPARE(row->value(QStringLiteral("AgioRate")).toDouble(), 0.85);
    // The password is stored only as a hash that verifies against the plain text and does not
    // contain it.
    const QString stored = row->value(QStringLiteral("Password")).toString();
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    QVERIFY(PasswordHash::verify(QStringLiteral("s3cret"), stored));
    // The new operator can log in with the store joined.
    ws.loginAs(QStringLiteral("010"));
    QCOMPARE(ws.ctx->session.hotelName(), QStringLiteral("沐足养生会所"));
}

void TestOperatorAdmin::existingPasswordKeptWhenEmpty()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    const QString before = db.scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE OpLsh = ?"), {cashier}).toString();
    OperatorAdmin ops(ws.ctx->operatorDesk());
    OperatorAdmin::AccountEdit e;
    e.account.OpLsh = cashier;
    e.account.EmployeSN = QStringLiteral("002");
    e.account.EmployeName = QStringLiteral("收银员乙");
    e.account.ReCheckout = QStringLiteral("y");
    // An empty newPassword keeps the stored hash while the other fields are updated; a non-empty
    // one replaces it below.
    QCOMPARE(ops.saveAccount(e), OperatorAdmin::SaveResult::Saved);
    const auto row = db.row(QStringLiteral("SELECT * FROM Sys_Account WHERE OpLsh = ?"), {cashier});
    QCOMPARE(row->value(QStringLiteral("Password")).toString(), before);
    QCOMPARE(row->value(QStringLiteral("EmployeName")).toString(), QStringLiteral("收银员乙"));
    QCOMPARE(row->value(QStringLiteral("ReCheckout")).toString(), QStringLiteral("y"));
    e.newPassword = QStringLiteral("9999");
    ops.saveAccount(e);
    QVERIFY(PasswordHash::verify(QStringLiteral("9999"),
                                 db.scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE OpLsh = ?"), {cashier}).toString()));
}

void TestOperatorAdmin::deleteRemovesRightsAndLogs()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    grant(db, cashier, 707);
    OperatorAdmin ops(ws.ctx->operatorDesk());
    // Deleting removes every right of the account, including 707, which no box covers, removes the
    // account row and writes one log row. A second delete then finds nothing.
    QCOMPARE(ops.deleteAccount(cashier), OperatorAdmin::DeleteResult::Deleted);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_popedom WHERE OpLsh = ?"), {cashier}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE OpLsh = ?"), {cashier}).toInt(), 0);
    const auto log = db.row(QStringLiteral("SELECT * FROM Sys_OperateLog"));
    QVERIFY(log);
    QCOMPARE(log->value(QStringLiteral("OpTypeID")).toString(), QStringLiteral("QX"));
    QCOMPARE(log->value(QStringLiteral("OpMemo")).toString(), QStringLiteral("删除操作员:002 收银员"));
    QCOMPARE(ops.deleteAccount(cashier), OperatorAdmin::DeleteResult::NotFound);
}

void TestOperatorAdmin::screenTreeAndPages()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // An account with an empty name is listed in the account grid (3 rows) but gets no node in the
    // rights tree.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, HotelID) VALUES ('NONAME', '003', '', '01')"));
    auto *form = new TFrmSys_Popedom(*ws.ctx);
    form->show();
    QCOMPARE(form->gridAccount->model()->rowCount(), 3);
    QCOMPARE(form->gridAccount->model()->index(0, 0).data().toString(), QStringLiteral("001"));
    QCOMPARE(form->gridAccount->model()->index(0, 3).data().toString(), QStringLiteral("否"));
    // The employee number cannot be edited for an existing account.
    QVERIFY(!form->EdtEmployeSN->isEnabled());
    QVERIFY(form->EdtPassword->text().isEmpty()); // a stored password is never shown

    // Showing the rights tab relabels the add and delete buttons, and returning to tab 0 restores
    // their labels.
    form->pgc->setCurrentWidget(form->tsPopedom);
    QCOMPARE(form->btnAdd->text(), QStringLiteral("全选"));
    QCOMPARE(form->btnDel->text(), QStringLiteral("反选"));
    // The account without a name has no node.
    QCOMPARE(form->tv->topLevelItemCount(), 2);
    QCOMPARE(form->tv->topLevelItem(0)->text(0), QStringLiteral("管理员"));
    QCOMPARE(form->PgcDetail->currentIndex(), 0);
    // The administrator holds everything: every box is ticked.
    for (QCheckBox *b : form->boxes)
        QVERIFY(b->isChecked());

    // Choosing the cashier loads its three rights.
    form->tv->setCurrentItem(form->tv->topLevelItem(1));
    int ticked = 0;
    for (QCheckBox *b : form->boxes)
        ticked += b->isChecked() ? 1 : 0;
    QCOMPARE(ticked, 3);
    QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("chk5"))->isChecked());

    // "全选" ticks the shown sub-page only; "反选" clears it.
    form->PgcDetail->setCurrentIndex(2);
    // Sub-page 2 holds chk73_132 but not chk2, so chk2 stays clear. Clearing page 0 then leaves
    // the pair box on page 2 ticked.
    form->btnAdd->click();
    QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("chk73_132"))->isChecked());
    QVERIFY(!form->findChild<QCheckBox *>(QStringLiteral("chk2"))->isChecked());
    form->PgcDetail->setCurrentIndex(0);
    form->btnDel->click();
    QVERIFY(!form->findChild<QCheckBox *>(QStringLiteral("chk5"))->isChecked());
    QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("chk73_132"))->isChecked());

    form->pgc->setCurrentIndex(0);
    QCOMPARE(form->btnAdd->text(), QStringLiteral("新增"));
    QCOMPARE(form->btnDel->text(), QStringLiteral("删除"));
    delete form;
}

void TestOperatorAdmin::screenSavesRightsAndAccounts()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QString cashier = opLshOf(db, QStringLiteral("002"));
    // The picker always returns store "01", number "020", a name and a card number, which fill the
    // account fields when the choice button is clicked.
    struct PickLiSi : EmployeePicker
    {
        EmployeeChoice pickEmployee(AppContext &, QWidget *) override
        {
            return {QStringLiteral("01"), QStringLiteral("020"), QStringLiteral("李四"), QStringLiteral("C020")};
        }
    };
    ws.ctx->modules.services().provide<EmployeePicker>(std::make_shared<PickLiSi>());
    auto *form = new TFrmSys_Popedom(*ws.ctx);
    form->show();

    // Rights page: the cashier gets the stock analysis pair, saved in one go.
    form->pgc->setCurrentWidget(form->tsPopedom);
    form->selectOperator(cashier);
    form->findChild<QCheckBox *>(QStringLiteral("chk75_134"))->setChecked(true);
    // Ticking one pair box writes both 75 and 134 next to the cashier's 3, 4 and 5.
    form->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(numbersOf(db, cashier), (QList<int>{3, 4, 5, 75, 134}));

    // The administrator cannot take right 2 from himself while he is the only one.
    form->selectOperator(opLshOf(db, QStringLiteral("001")));
    // Clearing chk2 on the only administrator is refused with the guard's warning text, and right
    // 2 stays stored.
    form->findChild<QCheckBox *>(QStringLiteral("chk2"))->setChecked(false);
    form->BtnSave->click();
    QCOMPARE(ws.prompter.last(), OperatorAdmin::lastAdministratorText());
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QVERIFY(numbersOf(db, opLshOf(db, QStringLiteral("001"))).contains(2));

    // Operators page: a new account through the employee picker.
    form->pgc->setCurrentIndex(0);
    form->btnAdd->click();
    QVERIFY(form->isNewAccount());
    form->BtnSave->click();
    // A new account is checked for the employee number first and for the password second, each
    // with its own warning prompt.
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入工号!"));
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
    form->btnChoiceEmp->click();
    QCOMPARE(form->EdtEmployeSN->text(), QStringLiteral("020"));
    QCOMPARE(form->EdtAuditKaHao->text(), QStringLiteral("C020"));
    QCOMPARE(form->DbEmployeName->text(), QStringLiteral("李四"));
    form->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入密码!"));
    form->EdtPassword->setText(QStringLiteral("pw020"));
    form->findChild<QAbstractButton *>(QStringLiteral("isZhongFang_y"))->setChecked(true);
    form->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    const auto row = db.row(QStringLiteral("SELECT * FROM Sys_Account WHERE EmployeSN = '020'"));
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("isZhongFang")).toString(), QStringLiteral("y"));
    // The stop flag is stored as "n" although it was never set on the screen.
    QCOMPARE(row->value(QStringLiteral("isStop")).toString(), QStringLiteral("n"));
    QVERIFY(PasswordHash::verify(QStringLiteral("pw020"), row->value(QStringLiteral("Password")).toString()));
    // The grid now has the two seeded accounts plus the new one, and the new account becomes the
    // current one.
    QCOMPARE(form->gridAccount->model()->rowCount(), 3);
    QCOMPARE(form->currentAccount(), row->value(QStringLiteral("OpLsh")).toString());

    // A second account with the same number is refused.
    form->btnAdd->click();
    // The picker returns "020" again, so this second new account is refused as a duplicate.
    form->btnChoiceEmp->click();
    form->EdtPassword->setText(QStringLiteral("x"));
    form->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("工号重复,保存失败!"));

    // Delete asks first; No keeps the account.
    form->selectAccount(2);
    ws.prompter.answers = {false};
    form->btnDel->click();
    QCOMPARE(ws.prompter.shown.last().text, QStringLiteral("要删除该记录吗?"));
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
    QVERIFY(ws.prompter.shown.last().defaultNo); // Enter or a stray tap does not delete
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = '020'")).toInt(), 1);
    ws.prompter.answers = {true};
    form->btnDel->click();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = '020'")).toInt(), 0);
    delete form;
}

QTEST_MAIN(TestOperatorAdmin)
#include "tst_operatoradmin.moc"
