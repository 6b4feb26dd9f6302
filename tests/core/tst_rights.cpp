// Rights checks and the operation log.
#include "core/Rights.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestRights : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test slot, so the database requirement is checked for each test.
    void init() { LUMBA_REQUIRE_DB(); }
    void rightsFollowTheTable();
    void operationLogRow();
};

void TestRights::rightsFollowTheTable()
{
    TestDb t;
    Workstation ws(t);
    // Before any login, the check is refused.
    QVERIFY(!HasRight(ws.ctx->db(), ws.ctx->session, 3)); // nobody logged in
    ws.loginAs(QStringLiteral("002"));
    // Rights come from the Sys_popedom rows for the session's OpLsh. They are read afresh at each
    // check, as the insert below shows.
    QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 3));
    QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 5));
    QVERIFY(!HasRight(ws.ctx->db(), ws.ctx->session, 2)); // no bypass of any kind
    const QString opLsh = ws.ctx->session.opLsh();
    // Two rows for one number still count once; a grant counts at the next check.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('x1', ?, 5), ('x2', ?, 2)"),
                 {opLsh, opLsh});
    QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 5));
    QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 2));
    // Blanks around the key in the account row are ignored.
    QSqlRecord row = ws.ctx->session.row();
    // The key is padded with two blanks in front and one behind. The check still finds the
    // operator's rows.
    row.setValue(QStringLiteral("OpLsh"), QStringLiteral("  ") + opLsh + QStringLiteral(" "));
    ws.ctx->session.setRow(row);
    QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 4));
    // ShowNoRight speaks through the prompter, with a warning icon.
    ShowNoRight(ws.ctx->prompter);
    QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
}

void TestRights::operationLogRow()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE9"));
    ws.loginAs(QStringLiteral("001"));
    // The clock fixes the creation time. Its seconds are dropped in the stored CreateDate, which
    // keeps only hours and minutes.
    ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 41)));
    // The type code, memo and reason land in OpTypeID, OpMemo and OpReason.
    WriteOperateLog(ws.ctx->db(), ws.ctx->stamp(), QStringLiteral("QP"), QStringLiteral("KP2403050001"), QStringLiteral("异常清牌"));
    const auto row = ws.db().row(QStringLiteral("SELECT * FROM Sys_OperateLog"));
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("OpTypeID")).toString(), QStringLiteral("QP"));
    QCOMPARE(row->value(QStringLiteral("OpMemo")).toString(), QStringLiteral("KP2403050001"));
    QCOMPARE(row->value(QStringLiteral("OpReason")).toString(), QStringLiteral("异常清牌"));
    QCOMPARE(row->value(QStringLiteral("CreateDate")).toString(), QStringLiteral("2024-03-05 23:59"));
    // Operator holds the name of the logged-in account, and CurPosName holds the workstation name
    // given to Workstation.
    QCOMPARE(row->value(QStringLiteral("Operator")).toString(), QStringLiteral("管理员"));
    QCOMPARE(row->value(QStringLiteral("CurPosName")).toString(), QStringLiteral("KASSE9"));
}

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
