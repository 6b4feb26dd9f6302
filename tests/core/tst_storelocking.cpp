// Several programs on one store database at once: the one-file store runs in
// WAL mode, so a reader never holds up a card write; writers of two programs
// queue instead of failing; two attached SQLite files commit a transaction
// over both whole, even when the writing program is killed in the middle.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace lumba;
using namespace lumba::test;

namespace {

constexpr int kWritesPerProcess = 1000;
constexpr int kProbeRows = 1500;

QString journalMode(Db &db, const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return db.scalar(QStringLiteral("PRAGMA %1journal_mode").arg(prefix)).toString().toLower();
}

// The database of a test handed to a child process, in its environment.
void putParams(QProcessEnvironment &env, const DbParams &p)
{
    env.insert(QStringLiteral("LUMBA_CHILD_DRIVER"), driverKey(p.driver));
    env.insert(QStringLiteral("LUMBA_CHILD_SERVER"), p.server);
    env.insert(QStringLiteral("LUMBA_CHILD_NAME"), p.name);
    env.insert(QStringLiteral("LUMBA_CHILD_USER"), p.user);
    env.insert(QStringLiteral("LUMBA_CHILD_PASSWORD"), p.password);
    env.insert(QStringLiteral("LUMBA_CHILD_BASEDIR"), p.baseDir);
}

DbParams childParams()
{
    DbParams p;
    p.driver = driverFromKey(qEnvironmentVariable("LUMBA_CHILD_DRIVER"));
    p.server = qEnvironmentVariable("LUMBA_CHILD_SERVER");
    p.name = qEnvironmentVariable("LUMBA_CHILD_NAME");
    p.user = qEnvironmentVariable("LUMBA_CHILD_USER");
    p.password = qEnvironmentVariable("LUMBA_CHILD_PASSWORD");
    p.baseDir = qEnvironmentVariable("LUMBA_CHILD_BASEDIR");
    return p;
}

// A cashier's program charging card IC0001 a thousand times, each charge
// its own transaction with its log row, as fast as it can. Every failure
// is printed and makes the exit code 1.
int writerProcess(const QString &tag)
{
    Db db(QStringLiteral("writer"));
    QString error;
    if (!db.open(childParams(), &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    // What is tested is the locking, not the disk: the flush at each
    // commit is left out, so that two thousand commits take seconds.
    if (!db.isPostgres())
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    int failures = 0;
    for (int i = 0; i < kWritesPerProcess; ++i) {
        try {
            Db::Transaction tx(db);
            db.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - 1 WHERE CardCode = ?"),
                    {QStringLiteral("IC0001")});
            db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardValue)"
                                   " VALUES (?, '01', 'IdCard', 'XF', 'IC0001', -1)"),
                    {QStringLiteral("%1-%2").arg(tag).arg(i)});
            tx.commit();
        } catch (const DbError &e) {
            std::fprintf(stderr, "write %d: %s\n", i, qPrintable(e.message()));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// The store file with the head-office file attached, a probe table in
// each; round after round every row of both is rewritten in one
// transaction. "c N" is printed before the commit of round N, "d N" after.
int attachedWriterProcess()
{
    const QString dir = qEnvironmentVariable("LUMBA_CHILD_BASEDIR");
    Db db(QStringLiteral("attached-writer"));
    db.setAttachments({{QDir(dir).filePath(QStringLiteral("hq.db")), QStringLiteral("hq")}});
    DbParams p;
    p.name = QDir(dir).filePath(QStringLiteral("store.db"));
    QString error;
    if (!db.open(p, &error) || !db.isAttached(QStringLiteral("hq"))) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    int round = db.scalar(QStringLiteral("SELECT MAX(round) FROM probe")).toInt();
    for (;;) {
        ++round;
        Db::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE main.probe SET round = ?, pad = randomblob(1000)"), {round});
        db.exec(QStringLiteral("UPDATE hq.probe SET round = ?, pad = randomblob(1000)"), {round});
        std::printf("c %d\n", round);
        std::fflush(stdout);
        tx.commit();
        std::printf("d %d\n", round);
        std::fflush(stdout);
    }
}

QProcess *startChild(const QStringList &args, const QProcessEnvironment &env, QObject *parent)
{
    auto *p = new QProcess(parent);
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(args);
    p->start();
    return p;
}

} // namespace

class TestStoreLocking : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void journalModes();
    void readerDoesNotHoldUpACardWrite();
    void twoProcessesWriteAtOnce();
    void attachedFilesCommitWhole();
};

// The embedded default (store and head office one file) runs in WAL mode;
// two files keep the rollback journal in both, also when the head-office
// file is opened alone; a head-office file that another program holds in
// WAL mode is not joined, and counts as unreachable.
void TestStoreLocking::journalModes()
{
    if (driverUnderTest() == DbDriver::Postgres)
        QSKIP("journal modes are SQLite's");
    TestDb t;
    t.writeIni();
    const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
    {
        TPubDM one;
        one.setSchemas(TestDb::storeSchemas(), TestDb::headOfficeSchemas());
        QVERIFY(one.connect(ini, t.dir(), {}));
        QVERIFY(one.headOfficeShared());
        QCOMPARE(journalMode(one.AdoConn()), QStringLiteral("wal"));
    }

    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("hq.db"));
    {
        TPubDM two;
        two.setSchemas(TestDb::storeSchemas(), TestDb::headOfficeSchemas());
        QVERIFY(two.connect(ini, t.dir(), {}));
        QVERIFY(two.headOfficeShared());
        QCOMPARE(journalMode(two.AdoConn()), QStringLiteral("delete"));
        QCOMPARE(journalMode(two.AdoConn(), QString::fromLatin1(TPubDM::kAttachedHeadOffice)), QStringLiteral("delete"));
        QVERIFY(two.AdoConn().scalar(QStringLiteral("SELECT COUNT(*) FROM zd.HY_Member")).isValid());
    }

    // The head-office file held open in WAL mode by another program.
    DbParams hq = t.params();
    hq.name = QStringLiteral("hq.db");
    Db other(QStringLiteral("other-program"));
    QVERIFY(other.open(hq));
    QCOMPARE(journalMode(other), QStringLiteral("wal"));
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member")).toInt(), 0);
    QSqlQuery reading(other.handle());
    QVERIFY(reading.exec(QStringLiteral("BEGIN")));
    QVERIFY(reading.exec(QStringLiteral("SELECT COUNT(*) FROM HY_Member")) && reading.next());
    {
        TPubDM two;
        two.setSchemas(TestDb::storeSchemas(), TestDb::headOfficeSchemas());
        QVERIFY(two.connect(ini, t.dir(), {}));
        QVERIFY(!two.headOfficeShared());
        QVERIFY(!two.openHeadOffice(nullptr));
        QVERIFY(!two.lastError().isEmpty());
        QCOMPARE(journalMode(two.AdoConn()), QStringLiteral("delete"));
    }
    QVERIFY(reading.exec(QStringLiteral("COMMIT")));
}

// A program holding a read transaction open (a kiosk or report in the
// middle of its read) while another commits a card charge: the charge does
// not wait, with no busy timeout at all, and the reader keeps seeing the
// balance as it was when its read began.
void TestStoreLocking::readerDoesNotHoldUpACardWrite()
{
    TestDb t;
    auto setup = t.connect();
    applySchemas(*setup, TestDb::storeSchemas() + TestDb::headOfficeSchemas());
    addSampleCards(*setup);
    setup->close();

    auto reader = t.connect();
    auto writer = t.connect();
    if (writer->isPostgres())
        writer->exec(QStringLiteral("SET lock_timeout = 50"));
    else
        writer->exec(QStringLiteral("PRAGMA busy_timeout = 0"));

    const QString balanceSql = QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?");
    QSqlQuery read(reader->handle());
    QVERIFY(read.exec(reader->isPostgres() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ") : QStringLiteral("BEGIN")));
    QVERIFY(read.prepare(balanceSql));
    read.addBindValue(QStringLiteral("IC0001"));
    QVERIFY(read.exec() && read.next());
    QCOMPARE(Money::fromVariant(read.value(0)), Money::fromYuan(1000));
    read.finish();

    try {
        Db::Transaction tx(*writer);
        QCOMPARE(writer->execAffected(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - ? WHERE CardCode = ?"),
                                      {QVariant::fromValue(Money::fromYuan(88)), QStringLiteral("IC0001")}),
                 1);
        writer->exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardValue)"
                                    " VALUES ('R1', '01', 'IdCard', 'XF', 'IC0001', -88)"));
        tx.commit();
    } catch (const DbError &e) {
        QFAIL(qPrintable(QStringLiteral("the card write waited for the reader: ") + e.message()));
    }

    QVERIFY(read.exec() && read.next());
    QCOMPARE(Money::fromVariant(read.value(0)), Money::fromYuan(1000));
    read.finish();
    QVERIFY(read.exec(QStringLiteral("COMMIT")));
    QCOMPARE(Money::fromVariant(reader->scalar(balanceSql, {QStringLiteral("IC0001")})), Money::fromYuan(912));
    QCOMPARE(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardOpLsh = 'R1'")).toInt(), 1);
}

// Two programs charging the same card a thousand times each while a third
// keeps reading: not one write fails ("database is locked" or any other),
// and every charge is there.
void TestStoreLocking::twoProcessesWriteAtOnce()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas() + TestDb::headOfficeSchemas());
    addSampleCards(*db);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    putParams(env, t.params());
    QObject owner;
    QProcess *a = startChild({QStringLiteral("--writer"), QStringLiteral("A")}, env, &owner);
    QProcess *b = startChild({QStringLiteral("--writer"), QStringLiteral("B")}, env, &owner);
    QVERIFY(a->waitForStarted() && b->waitForStarted());
    int reads = 0;
    while (a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) {
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog"));
        ++reads;
        a->waitForFinished(5);
        b->waitForFinished(5);
    }
    for (QProcess *p : {a, b}) {
        const QString errors = QString::fromLocal8Bit(p->readAllStandardError());
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("locked")), qPrintable(errors));
    }
    QVERIFY(reads > 0);
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardOpLsh LIKE 'A-%' OR CardOpLsh LIKE 'B-%'")).toInt(),
             2 * kWritesPerProcess);
    QCOMPARE(Money::fromVariant(db->scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"))),
             Money::fromYuan(1000 - 2 * kWritesPerProcess));
}

// The store file and the head-office file joined: a program rewriting
// both in one transaction is killed (SIGKILL) at moments spread over its
// work, many of them inside the commit, between the writes of the two
// files. Afterwards both files hold the same round: both or neither.
void TestStoreLocking::attachedFilesCommitWhole()
{
    if (driverUnderTest() == DbDriver::Postgres)
        QSKIP("attached files are SQLite's; two PostgreSQL databases commit in two phases");
    TestDb t;
    const QString store = QDir(t.dir()).filePath(QStringLiteral("store.db"));
    auto openJoined = [&](Db &db) {
        db.setAttachments({{QDir(t.dir()).filePath(QStringLiteral("hq.db")), QStringLiteral("hq")}});
        DbParams p;
        p.name = store;
        return db.open(p) && db.isAttached(QStringLiteral("hq"));
    };
    {
        Db db(QStringLiteral("setup"));
        QVERIFY(openJoined(db));
        Db::Transaction tx(db);
        for (const QString schema : {QStringLiteral("main"), QStringLiteral("hq")}) {
            db.exec(QStringLiteral("CREATE TABLE %1.probe (id INTEGER PRIMARY KEY, round INTEGER, pad BLOB)").arg(schema));
            db.exec(QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %2)"
                                   " INSERT INTO %1.probe (id, round, pad) SELECT g, 0, randomblob(1000) FROM s")
                        .arg(schema)
                        .arg(kProbeRows));
        }
        tx.commit();
        QCOMPARE(journalMode(db), QStringLiteral("delete"));
        QCOMPARE(journalMode(db, QStringLiteral("hq")), QStringLiteral("delete"));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMBA_CHILD_BASEDIR"), t.dir());
    int killsInCommit = 0;
    int lastRound = 0;
    // At least twelve kills; past that, go on (up to a bound) until some
    // have come inside a commit, which a loaded machine makes rarer.
    constexpr int kKills = 12;
    constexpr int kMaxKills = 80;
    int k = 0;
    for (; k < kMaxKills && (k < kKills || killsInCommit == 0); ++k) {
        QObject owner;
        QProcess *child = startChild({QStringLiteral("--attached-writer")}, env, &owner);
        QVERIFY(child->waitForStarted());
        // Every other kill comes the moment a commit is announced; the rest
        // wait for the first commit to begin and let the writer run on for
        // a while that differs from kill to kill.
        const bool atCommit = k % 2 == 1;
        QByteArray out;
        const auto lastLineIsCommit = [&out] {
            const QByteArray t = out.trimmed();
            return t.mid(t.lastIndexOf('\n') + 1).startsWith("c ");
        };
        while (child->state() == QProcess::Running && !(atCommit ? lastLineIsCommit() : out.contains("c "))) {
            child->waitForReadyRead(1000);
            out += child->readAllStandardOutput();
        }
        QVERIFY2(out.contains("c "), child->readAllStandardError().constData());
        if (!atCommit)
            QThread::usleep(1000 + (k % kKills) * 4700);
        child->kill();
        QVERIFY(child->waitForFinished(10000));
        out += child->readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        const QByteArray last = lines.last().trimmed();
        const int lastStarted = last.mid(2).toInt();
        if (last.startsWith("c "))
            ++killsInCommit;

        Db db(QStringLiteral("check"));
        QVERIFY(openJoined(db));
        const auto rounds = [&db](const QString &schema) {
            const auto r = db.row(QStringLiteral("SELECT MIN(round), MAX(round), COUNT(*) FROM %1.probe").arg(schema));
            return QList<int>{r->value(0).toInt(), r->value(1).toInt(), r->value(2).toInt()};
        };
        const QList<int> main = rounds(QStringLiteral("main"));
        const QList<int> hq = rounds(QStringLiteral("hq"));
        QCOMPARE(main.at(0), main.at(1));
        QCOMPARE(hq, main);
        QCOMPARE(main.at(2), kProbeRows);
        // The round being committed when the kill came is there whole or not at all.
        QVERIFY(main.at(0) == lastStarted || main.at(0) == lastStarted - 1);
        QVERIFY(main.at(0) >= lastRound);
        lastRound = main.at(0);
    }
    qInfo("%d of %d kills came inside a commit", killsInCommit, k);
    QVERIFY(killsInCommit > 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--writer"))
        return writerProcess(args.at(2));
    if (args.size() >= 2 && args.at(1) == QLatin1String("--attached-writer"))
        return attachedWriterProcess();
    TestStoreLocking test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storelocking.moc"
