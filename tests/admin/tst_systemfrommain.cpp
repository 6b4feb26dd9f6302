// The main window's "系统" button opens the system menu as its single
// child, and the menu docks its screens inside it.
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/admin/UntQT_SysTemIndex.h"
#include "core/ui/admin/UntSys_System.h"

#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestSystemFromMain : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void systemButtonOpensTheMenu();
};

void TestSystemFromMain::systemButtonOpensTheMenu()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    TFrmLumbaQianTaiNet w(*ws.ctx);
    w.runModal = [](QWidget *window) { delete window; };
    w.show();
    w.buttonClick(QStringLiteral("btnGuanJiaGL"));
    auto *menu = qobject_cast<TFrmQT_SysTemIndex *>(w.currentChild());
    QVERIFY(menu);
    QVERIFY(!menu->isWindow());
    QVERIFY(menu->isVisible());
    menu->entry(QStringLiteral("btnSystem"))->click();
    auto *settings = qobject_cast<TFrmSys_System *>(menu->dockedForm());
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    settings->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    // The menu's close entry leaves the main window without a child.
    menu->entry(QStringLiteral("btnClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w.currentChild(), nullptr);
}

QTEST_MAIN(TestSystemFromMain)
#include "tst_systemfrommain.moc"
