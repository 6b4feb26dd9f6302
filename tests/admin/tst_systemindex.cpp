// The system menu: each entry behind its right, the refusal, the screens
// it docks or shows modally, and the placeholder of areas not yet here.
#include "tests/fixtures/ErrorLogText.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/admin/UntQT_SysTemIndex.h"
#include "core/ui/admin/UntSys_ModPersonInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestSystemIndex : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void entriesOpenTheirScreens_data();
    void entriesOpenTheirScreens();
    void refusedWithoutTheRight_data();
    void refusedWithoutTheRight();
    void failureShowsTheFixedText();
    void personalSettingsShownModally();
    void dispatchEntriesUseTheirFactories();
    void closeEntry();
    void escapeCloses();
};

// The screen column holds the fully qualified class name, as metaObject()->className() reports it,
// namespace included.
void TestSystemIndex::entriesOpenTheirScreens_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("screen");
    QTest::newRow("queue rules") << "btnWaiterOrderRule" << "* 技师排钟规则" << "lumba::TFrmSys_WaiterOrderRule";
    QTest::newRow("levels") << "btnWaiterlevelRule" << "* 技师级别提成" << "lumba::TFrmMz_WaiterlevelRule";
    QTest::newRow("sales") << "btnWaiterTcRule" << "* 销售业绩提成" << "lumba::TFrmMz_WaiterTcRule";
    QTest::newRow("clean-up") << "btnClearData" << "* 清机管理" << "lumba::TFrmSys_ClearData";
    QTest::newRow("global") << "btnSystem" << "* 全局参数" << "lumba::TFrmSys_System";
    QTest::newRow("local") << "btnLocalConfig" << "* 本机参数" << "lumba::TFrmSys_LocalConfig";
    QTest::newRow("rights") << "btnPopedom" << "* 权限设置" << "lumba::TFrmSys_Popedom";
    QTest::newRow("backup") << "btnDataBase" << "* 数据备份" << "lumba::TFrmSys_DataBase";
}

void TestSystemIndex::entriesOpenTheirScreens()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, screen);
    TestDb t;
    Workstation ws(t);
    // Operator 001 holds every right these entries need, so no prompt is expected.
    ws.loginAs(QStringLiteral("001"));
    auto *menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->resize(1100, 700);
    menu->show();
    QPushButton *b = menu->entry(entry);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    b->click();
    QVERIFY(menu->dockedForm());
    QCOMPARE(QString::fromLatin1(menu->dockedForm()->metaObject()->className()), screen);
    QVERIFY(menu->dockedForm()->isVisible());
    QVERIFY(ws.prompter.shown.isEmpty());
    if (screen == QLatin1String("QWidget")) {
        QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("notYetAvailable"));
        QVERIFY(menu->dockedForm()->findChild<QLabel *>()->text().contains(caption.mid(2)) && menu->dockedForm()->findChild<QLabel *>()->text().endsWith(QStringLiteral("功能暂未开放。")));
    }
    // Opening another entry replaces the docked screen.
    QPointer<QWidget> first = menu->dockedForm();
    menu->entry(QStringLiteral("btnClearData"))->click();
    // In the clean-up row the same entry is clicked again, so the first screen need not have been
    // freed there.
    QVERIFY(first.isNull() || entry == QLatin1String("btnClearData"));
    QCOMPARE(QString::fromLatin1(menu->dockedForm()->metaObject()->className()), QStringLiteral("lumba::TFrmSys_ClearData"));
    delete menu;
}

// Each row pairs an entry with the ModuleID that gets granted afterwards. Clean-up has no row
// because operator 002 opens it without any right.
void TestSystemIndex::refusedWithoutTheRight_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("right");
    QTest::newRow("queue rules") << "btnWaiterOrderRule" << 518;
    QTest::newRow("levels") << "btnWaiterlevelRule" << 518;
    QTest::newRow("sales") << "btnWaiterTcRule" << 518;
    QTest::newRow("global") << "btnSystem" << 71;
    QTest::newRow("local") << "btnLocalConfig" << 14;
    QTest::newRow("rights") << "btnPopedom" << 2;
    QTest::newRow("backup") << "btnDataBase" << 72;
}

void TestSystemIndex::refusedWithoutTheRight()
{
    QFETCH(QString, entry);
    QFETCH(int, right);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    // Something is docked already: a refused entry leaves it as it is.
    menu->entry(QStringLiteral("btnClearData"))->click();
    QWidget *docked = menu->dockedForm();
    QVERIFY(docked);
    menu->entry(entry)->click();
    // Exactly one prompt, the refusal, and nothing else was shown.
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("没有权限!请与系统管理员联系!")});
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
    QCOMPARE(menu->dockedForm(), docked);
    // With the right granted the same entry opens at the next click.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                 {ws.ctx->session.opLsh(), right});
    // Cleared so that the next check sees only what the second click shows.
    ws.prompter.clear();
    menu->entry(entry)->click();
    QVERIFY(ws.prompter.shown.isEmpty());
    QVERIFY(menu->dockedForm() != docked);
    delete menu;
}

// The rights cannot be read: the operator sees the fixed text, never the
// driver's; the statement is logged without its values; nothing is docked.
void TestSystemIndex::failureShowsTheFixedText()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    // The log size is recorded first so that errorLogText reads only what this click adds.
    const qint64 logged = errorLogSize();
    // Renaming the table makes the rights query fail. It is renamed back right after the click,
    // before any check can end the test early.
    ws.db().exec(QStringLiteral("ALTER TABLE Sys_popedom RENAME TO Sys_popedom_Away"));
    menu->entry(QStringLiteral("btnSystem"))->click();
    ws.db().exec(QStringLiteral("ALTER TABLE Sys_popedom_Away RENAME TO Sys_popedom"));
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("操作失败!")});
    QVERIFY(!menu->dockedForm());
    const QString log = errorLogText(logged);
    QVERIFY2(log.contains(QStringLiteral("操作失败!: database error")) && log.contains(QStringLiteral("Sys_popedom")),
             qPrintable(log));
    // The session's OpLsh is a bound value of the failing query, so its absence proves the values
    // were not logged.
    QVERIFY(!log.contains(ws.ctx->session.opLsh()));
    delete menu;
}

void TestSystemIndex::personalSettingsShownModally()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002")); // no right needed
    auto *menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    QString shown;
    // The modal runner is replaced so that no real modal loop blocks the test; it records the
    // form's class and returns 0.
    menu->runModal = [&shown](TFrmPub_UntLogoForm *f) {
        shown = QString::fromLatin1(f->metaObject()->className());
        return 0;
    };
    QCOMPARE(menu->entry(QStringLiteral("btnModPersonInfo"))->text(), QStringLiteral("* 个性设置"));
    menu->entry(QStringLiteral("btnModPersonInfo"))->click();
    QCOMPARE(shown, QStringLiteral("lumba::TFrmSys_ModPersonInfo"));
    QVERIFY(!menu->dockedForm());
    QVERIFY(ws.prompter.shown.isEmpty());
    // The modal form is freed once the runner returns, so none is left among the menu's children.
    QVERIFY(menu->findChildren<TFrmSys_ModPersonInfo *>().isEmpty()); // freed afterwards
    delete menu;
}

void TestSystemIndex::dispatchEntriesUseTheirFactories()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // The technician levels come from a module added here; the sales rules from dispatch's.
    ws.ctx->modules.windows().add(QStringLiteral("TFrmMz_WaiterlevelRule"), [](AppContext &, QWidget *parent) {
        auto *w = new QLabel(QStringLiteral("levels"), parent);
        w->setObjectName(QStringLiteral("levels"));
        return w;
    });
    auto *menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    menu->entry(QStringLiteral("btnWaiterlevelRule"))->click();
    QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("levels"));
    menu->entry(QStringLiteral("btnWaiterTcRule"))->click();
    QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("FrmMz_WaiterTcRule"));
    delete menu;
}

void TestSystemIndex::closeEntry()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // A QPointer lets the test see that the menu deleted itself on close.
    QPointer<TFrmQT_SysTemIndex> menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    QCOMPARE(menu->entry(QStringLiteral("btnClose"))->text(), QStringLiteral("Esc 关闭"));
    menu->entry(QStringLiteral("btnClose"))->click();
    // Closing defers the delete, so posted deferred deletions are flushed here to carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(menu.isNull()); // closing frees the page
}

void TestSystemIndex::escapeCloses()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    QPointer<TFrmQT_SysTemIndex> menu = new TFrmQT_SysTemIndex(*ws.ctx);
    menu->show();
    menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    // With a settings page docked and the focus inside it, Esc still closes the menu.
    menu->entry(QStringLiteral("btnLocalConfig"))->click();
    // The first line edit of the docked local settings screen, so that Esc is sent from inside the
    // docked screen.
    QWidget *field = menu->mainPanel->findChild<QLineEdit *>();
    QVERIFY(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(menu.isNull());
}

QTEST_MAIN(TestSystemIndex)
#include "tst_systemindex.moc"
