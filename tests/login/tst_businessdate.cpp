// The business date from the clock service and the front-desk day start.
#include "core/BusinessDate.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestBusinessDate : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test here depends on the database that the macro requires.
    void init() { LUMBA_REQUIRE_DB(); }
    void dayStart_data();
    void dayStart();
    void malformedSetting_data();
    void malformedSetting();
    void shiftFromTheIni();
    void rootWindowFields();
    void serverClockFollowsTheServer();
};

// A time before the day start belongs to the previous date, and a time at the day start begins the
// new one. A day start of 00:00 makes the business date the calendar date. At 03:00 on New Year's
// Day the date rolls back across the year.
void TestBusinessDate::dayStart_data()
{
    QTest::addColumn<QString>("dayStart");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("date");
    const QDate d(2024, 3, 5);
    QTest::newRow("05:59") << QStringLiteral("06:00") << QDateTime(d, QTime(5, 59)) << QStringLiteral("2024-03-04");
    QTest::newRow("06:00") << QStringLiteral("06:00") << QDateTime(d, QTime(6, 0)) << QStringLiteral("2024-03-05");
    QTest::newRow("midnight") << QStringLiteral("06:00") << QDateTime(d, QTime(0, 0)) << QStringLiteral("2024-03-04");
    QTest::newRow("evening") << QStringLiteral("06:00") << QDateTime(d, QTime(23, 59)) << QStringLiteral("2024-03-05");
    QTest::newRow("day start 00:00") << QStringLiteral("00:00") << QDateTime(d, QTime(0, 0)) << QStringLiteral("2024-03-05");
    QTest::newRow("new year") << QStringLiteral("06:00") << QDateTime(QDate(2025, 1, 1), QTime(3, 0)) << QStringLiteral("2024-12-31");
}

void TestBusinessDate::dayStart()
{
    QFETCH(QString, dayStart);
    QFETCH(QDateTime, now);
    QFETCH(QString, date);
    TestDb t;
    Workstation ws(t);
    // The day start is stored on the SN row of sys_system. The cached query is reloaded so that
    // GetBusinessDate sees the new value.
    ws.db().exec(QStringLiteral("UPDATE sys_system SET DayStartTime = ? WHERE MokuanID = 'SN'"), {dayStart});
    ws.ctx->Mz_Dm->qrySys_system.reload();
    ws.clock.set(now);
    QString buziDate;
    QString banCiName;
    QVERIFY(GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), buziDate, banCiName));
    QCOMPARE(buziDate, date);
    // A valid setting brings up no prompt.
    QVERIFY(ws.prompter.shown.isEmpty());
}

// Only a strict HH:MM time within the day is accepted. Blanks on either side, 24:00, letters and
// an empty value are all refused.
void TestBusinessDate::malformedSetting_data()
{
    QTest::addColumn<QString>("dayStart");
    QTest::newRow("6:00 with a blank before") << QStringLiteral(" 6:00");
    QTest::newRow("6:00 with a blank after") << QStringLiteral("6:00 ");
    QTest::newRow("24:00") << QStringLiteral("24:00");
    QTest::newRow("letters") << QStringLiteral("ab:cd");
    QTest::newRow("empty") << QString();
}

void TestBusinessDate::malformedSetting()
{
    QFETCH(QString, dayStart);
    TestDb t;
    Workstation ws(t);
    // An unsaved edit of the settings row counts at once on this computer.
    ws.ctx->Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), dayStart);
    ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(5, 0)));
    QString buziDate;
    QString banCiName = QStringLiteral("早班");
    // On a bad setting the call returns false after one warning. buziDate falls back to the
    // calendar date and banCiName keeps the value it came in with.
    QVERIFY(!GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), buziDate, banCiName));
    QCOMPARE(ws.prompter.shown.size(), 1);
    QCOMPARE(ws.prompter.last(), QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
    QCOMPARE(buziDate, QStringLiteral("2024-03-05")); // the calendar date
    QCOMPARE(banCiName, QStringLiteral("早班"));      // unchanged
}

void TestBusinessDate::shiftFromTheIni()
{
    TestDb t;
    Workstation ws(t);
    QString buziDate;
    QString banCiName;
    QVERIFY(GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), buziDate, banCiName));
    // With no BanCiName in the ini file, the shift name is "n".
    QCOMPARE(banCiName, QStringLiteral("n")); // no login on this computer yet
    // The ini file is read on each call, so this write shows up on the next call.
    IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("中班"));
    QVERIFY(GetBusinessDate(ws.ctx->db(), ws.ctx->clock, ws.ctx->prompter, ws.ctx->businessDay(), buziDate, banCiName));
    QCOMPARE(banCiName, QStringLiteral("中班"));
}

void TestBusinessDate::rootWindowFields()
{
    TestDb t;
    Workstation ws(t);
    IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("晚班"));
    ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 10)));
    TFrmPub_UntLogoForm form(*ws.ctx);
    // At 00:10 on the 6th, the business date from the sample store's day start is the 5th. The
    // shift name comes from the ini file.
    QVERIFY(form.GetBusinessDate());
    QCOMPARE(form.BuziDate, QStringLiteral("2024-03-05"));
    QCOMPARE(form.BanCiName, QStringLiteral("晚班"));
    // MinutesSince counts from a date and time up to the clock's now: 23:50 on the 5th to 00:10 on
    // the 6th is 20 minutes.
    QCOMPARE(form.MinutesSince(QStringLiteral("2024-03-05"), QStringLiteral("23:50")), 20.0);
    // MinutesBetween wraps past midnight, so 23:30 to 00:30 is 60 minutes. HHMMToMinutes gives 1 ×
    // 60 + 5 = 65.
    QCOMPARE(form.MinutesBetween(QStringLiteral("23:30"), QStringLiteral("00:30")), 60.0);
    QCOMPARE(form.HHMMToMinutes(QStringLiteral("01:05")), 65);
}

void TestBusinessDate::serverClockFollowsTheServer()
{
    TestDb t;
    auto db = t.connect();
    ServerClock clock;
    // Pretend this PC runs three hours late; following the server puts it right.
    clock.setNow(QDateTime::currentDateTime().addSecs(-3 * 3600));
    QVERIFY(clock.followServer(*db));
    const QDateTime server = db->serverNow();
    QVERIFY(qAbs(clock.now().secsTo(server)) <= 2);
}

QTEST_MAIN(TestBusinessDate)
#include "tst_businessdate.moc"
