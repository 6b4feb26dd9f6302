/*
 * Tests the business date and the clock sync from a time server. The kiosk and desk variants of
 * BusinessDateOf differ only at the exact day-start minute. GetBusinessDate rejects a bad
 * DayStartTime with one warning and returns false. A loopback thread plays a time service that
 * sends four big-endian seconds counted from 1900. requestTimeService turns them into local time
 * plus half the round trip, and timeFromRfc868Seconds moves small values into the era after 2036.
 * SyncClockFromTimeServer asks only when the ini flag is exactly "y", gives up within the
 * time-outs, and leaves the clock alone whenever it fails.
 */
#include "core/BusinessDate.h"
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/IniFile.h"
#include "core/TimeClient.h"
#include "tests/fixtures/SampleStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lumba;
using namespace lumba::test;

namespace {

// A time service on the loopback: accepts connections and, after a delay,
// sends four big-endian bytes (or nothing when `answer` is false).
class LoopbackTimeServer
{
public:
    // Binding with a zero port lets the kernel pick a free one, which getsockname reads back. The
    // thread accepts a single connection, so accepted() is only ever 0 or 1.
    LoopbackTimeServer(quint32 seconds, int delayMs, bool answer = true)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::listen(m_fd, 4);
        m_thread = std::thread([this, seconds, delayMs, answer] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            ++m_accepted;
            // The delay before answering gives the client a measurable round trip. In the silent
            // case the thread holds the connection open until m_stop, so the client must time out.
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            if (answer) {
                const quint32 be = htonl(seconds);
                (void)::write(c, &be, 4);
            } else {
                while (!m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::close(c);
        });
    }
    // m_stop is set first, so a thread in the silent wait leaves its loop. Shutting down and
    // closing the listening socket is meant to end an accept() still pending, so that join() can
    // return.
    ~LoopbackTimeServer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    int accepted() const { return m_accepted; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    // Both are atomics because the server thread writes them while the test thread reads them.
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
};

// Counts seconds from 1900-01-01 UTC and keeps only the low 32 bits, so moments after 2036 wrap.
// For example, 2000-01-01 gives 2208988800 + 946684800 = 3155673600.
quint32 secondsOf(const QDateTime &utc)
{
    return quint32(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).secsTo(utc) & 0xffffffffLL);
}

// Binds to learn a free loopback port, then closes the socket, so nothing listens there and a
// connect is refused.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace

class TestKioskClock : public QObject
{
    Q_OBJECT
private slots:
    void businessDate_data();
    void businessDate();
    void badDayStartSaysSoAndAnswersFalse();

    void conversionAndHalfTheRoundTrip();
    void nextEraAfter2036();
    void noTimeWithinTheTimeOuts_data();
    void noTimeWithinTheTimeOuts();
    void onlyAnExactYesAsksTheServer_data();
    void onlyAnExactYesAsksTheServer();
};

void TestKioskClock::businessDate_data()
{
    // The day-start minute itself still belongs to the previous day on the kiosk but to the new
    // day on the desk. For 06:00 at 06:00 that gives 2026-12-13 against 2026-12-14. Blanks around
    // the value are ignored. "6:00", "25:00" and an empty value give an empty date for both
    // variants.
    QTest::addColumn<QString>("dayStart");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("kiosk");
    QTest::addColumn<QString>("desk");
    QTest::newRow("06:00 at 05:59") << "06:00" << "05:59" << "2026-12-13" << "2026-12-13";
    QTest::newRow("06:00 at 06:00") << "06:00" << "06:00" << "2026-12-13" << "2026-12-14";
    QTest::newRow("06:00 at 06:01") << "06:00" << "06:01" << "2026-12-14" << "2026-12-14";
    QTest::newRow("00:00 at 00:00") << "00:00" << "00:00" << "2026-12-13" << "2026-12-14";
    QTest::newRow("00:00 at 00:01") << "00:00" << "00:01" << "2026-12-14" << "2026-12-14";
    QTest::newRow("blanks around 06:00") << " 06:00 " << "06:00" << "2026-12-13" << "2026-12-14";
    QTest::newRow("6:00") << "6:00" << "12:00" << "" << "";
    QTest::newRow("25:00") << "25:00" << "12:00" << "" << "";
    QTest::newRow("empty") << "" << "12:00" << "" << "";
}

void TestKioskClock::businessDate()
{
    QFETCH(QString, dayStart);
    QFETCH(QString, time);
    QFETCH(QString, kiosk);
    QFETCH(QString, desk);
    // Every row uses a moment on 2026-12-14, so "2026-12-13" means the previous day.
    const QDateTime moment(QDate(2026, 12, 14), QTime::fromString(time, QStringLiteral("HH:mm")));
    QCOMPARE(BusinessDateOf(moment, dayStart, BusinessDateVariant::Kiosk), kiosk);
    QCOMPARE(BusinessDateOf(moment, dayStart, BusinessDateVariant::Desk), desk);
}

void TestKioskClock::badDayStartSaysSoAndAnswersFalse()
{
    LUMBA_REQUIRE_DB();
    TestDb t;
    Workstation ws(t);
    setProgramRules(*ws.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
    const QDateTime before = ws.clock.now();
    for (const QString &bad : {QStringLiteral("6:00"), QStringLiteral("25:00"), QString()}) {
        ws.prompter.clear();
        ws.ctx->Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), bad);
        QString date;
        QString shift = QStringLiteral("早班");
        // Each bad value makes the call return false with one warning. The shift the caller passed
        // in is left as it was, while date still receives the server's date.
        QVERIFY(!GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), date, shift));
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("系统管理的系统设置\"日租起计时间\"不正确!")});
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(shift, QStringLiteral("早班"));
        QCOMPARE(date, ws.db().serverNow().date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // A good one: the server's date, and the clock is left alone.
    ws.ctx->Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("00:00"));
    QString date;
    QString shift;
    QVERIFY(GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), date, shift));
    // A good day start returns true with shift "n", and the workstation clock does not move.
    QCOMPARE(shift, QStringLiteral("n"));
    QCOMPARE(ws.clock.now(), before);
}

void TestKioskClock::conversionAndHalfTheRoundTrip()
{
    const QDateTime utc(QDate(2026, 12, 14), QTime(4, 30, 0), Qt::UTC);
    // The server waits 400 ms before answering. The result must be local time and lie 180 to 600
    // ms after the true instant: about half the round trip, some 200 ms, is added, and the rest is
    // slack.
    LoopbackTimeServer server(secondsOf(utc), 400);
    TimeServiceRequest r;
    r.host = QStringLiteral("127.0.0.1");
    r.port = server.port();
    const QDateTime got = requestTimeService(r);
    QVERIFY(got.isValid());
    QCOMPARE(got.timeSpec(), Qt::LocalTime);
    const qint64 added = utc.msecsTo(got);
    QVERIFY2(added >= 180 && added < 600, qPrintable(QString::number(added)));
}

void TestKioskClock::nextEraAfter2036()
{
    // A count of 0 gives an invalid time. 100 lands 100 s past the 2036-02-07 06:28:16 wrap, at
    // 06:29:56. 0xffffffff stays one second before the wrap. A 2000 date survives the round trip
    // unchanged.
    QCOMPARE(timeFromRfc868Seconds(0), QDateTime());
    QCOMPARE(timeFromRfc868Seconds(100).toUTC(), QDateTime(QDate(2036, 2, 7), QTime(6, 29, 56), Qt::UTC));
    QCOMPARE(timeFromRfc868Seconds(0xffffffffu).toUTC(), QDateTime(QDate(2036, 2, 7), QTime(6, 28, 15), Qt::UTC));
    const QDateTime y2000(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QCOMPARE(timeFromRfc868Seconds(secondsOf(y2000)).toUTC(), y2000);
}

void TestKioskClock::noTimeWithinTheTimeOuts_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("closed port") << 0;
    QTest::newRow("accepts, never answers") << 1;
    QTest::newRow("answers 0") << 2;
}

void TestKioskClock::noTimeWithinTheTimeOuts()
{
    // Kind 0 is a refused connection, kind 1 a server that accepts but never writes, and kind 2
    // one that answers 0, which decodes to no time. Each must fail within 4.5 s and leave the
    // clock where it was.
    QFETCH(int, kind);
    std::unique_ptr<LoopbackTimeServer> server;
    quint16 port = 0;
    if (kind == 0) {
        port = closedPort();
    } else {
        server = std::make_unique<LoopbackTimeServer>(0, 0, kind == 2);
        port = server->port();
    }
    QTemporaryDir dir;
    // The ini in a temporary directory switches the time server on and names the loopback as the
    // database server. The port is passed in explicitly.
    const IniFile ini(dir.filePath(QStringLiteral("Quilbet.ini")));
    ini.write(QStringLiteral("Report"), QStringLiteral("isReadDateTimeFromServer"), QStringLiteral("y"));
    ini.write(QStringLiteral("Quilbet"), QStringLiteral("dbserver"), QStringLiteral("127.0.0.1"));
    FixedClock clock;
    const QDateTime before = clock.now();
    QElapsedTimer took;
    took.start();
    QVERIFY(!SyncClockFromTimeServer(clock, ini, port));
    QVERIFY2(took.elapsed() < 4500, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(clock.now(), before);
}

void TestKioskClock::onlyAnExactYesAsksTheServer_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("asks");
    // Only lowercase "y" counts: "Y", "n" and a missing key make no connection at all, as
    // accepted() shows.
    QTest::newRow("y") << "y" << true;
    QTest::newRow("Y") << "Y" << false;
    QTest::newRow("n") << "n" << false;
    QTest::newRow("missing") << "" << false;
}

void TestKioskClock::onlyAnExactYesAsksTheServer()
{
    QFETCH(QString, flag);
    QFETCH(bool, asks);
    const QDateTime utc(QDate(2027, 3, 1), QTime(8, 0, 0), Qt::UTC);
    LoopbackTimeServer server(secondsOf(utc), 0);
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("Quilbet.ini")));
    if (!flag.isEmpty())
        ini.write(QStringLiteral("Report"), QStringLiteral("isReadDateTimeFromServer"), flag);
    ini.write(QStringLiteral("Quilbet"), QStringLiteral("dbserver"), QStringLiteral("127.0.0.1"));
    FixedClock clock;
    const QDateTime before = clock.now();
    QCOMPARE(SyncClockFromTimeServer(clock, ini, server.port()), asks);
    QCOMPARE(server.accepted(), asks ? 1 : 0);
    // After a sync the clock is within one second of the served instant. Without one, it is
    // unchanged.
    if (asks)
        QVERIFY(qAbs(clock.now().toUTC().secsTo(utc)) <= 1);
    else
        QCOMPARE(clock.now(), before);
}

QTEST_MAIN(TestKioskClock)
#include "tst_kioskclock.moc"
