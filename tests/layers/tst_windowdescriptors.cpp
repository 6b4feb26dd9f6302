// The window registry: descriptors with caption, rights, area and factory,
// what replaces what, and every window the program's menus and buttons
// open is named by one.
#include "apps/LumbaNet/MainWindowActions.h"
#include "core/Module.h"
#include "modules/ProgramModules.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "frontdesk/ui/UntQT_ProductIndex.h"
#include "stock/ui/UntCK_ReportIndex.h"
#include "stock/ui/UntCK_WorkFlow.h"
#include "tests/fixtures/TestDb.h"

#include <QHash>
#include <QTest>
#include <QWidget>

using namespace lumba;
using namespace lumba::test;

class TestWindowDescriptors : public QObject
{
    Q_OBJECT
private slots:
    void builtAndOffered();
    void areasStampTheirWindows();
    void menusNameEveryWindow();
    void everyBuiltWindowIsDescribed();
};

namespace {

QWidget *none(AppContext &, QWidget *)
{
    return nullptr;
}

} // namespace

void TestWindowDescriptors::builtAndOffered()
{
    WindowRegistry r;
    // Offered only: named, not built.
    r.offer(QStringLiteral("A"), QStringLiteral("甲"), {5});
    QVERIFY(!r.contains(QStringLiteral("A")));
    QCOMPARE(r.descriptor(QStringLiteral("A"))->caption, QStringLiteral("甲"));
    // An area that builds it takes its place, with its own caption and rights.
    r.add(QStringLiteral("A"), QStringLiteral("甲表"), {6, 7}, none);
    QVERIFY(r.contains(QStringLiteral("A")));
    QCOMPARE(r.descriptor(QStringLiteral("A"))->caption, QStringLiteral("甲表"));
    QCOMPARE(r.descriptor(QStringLiteral("A"))->rights, (QList<int>{6, 7}));
    // A later offer changes nothing of a built window.
    r.offer(QStringLiteral("A"), QStringLiteral("乙"), {});
    QCOMPARE(r.descriptor(QStringLiteral("A"))->caption, QStringLiteral("甲表"));
    QCOMPARE(r.descriptor(QStringLiteral("A"))->rights, (QList<int>{6, 7}));
    QVERIFY(r.contains(QStringLiteral("A")));
    // Another factory keeps the caption and the rights.
    r.add(QStringLiteral("A"), [](AppContext &, QWidget *parent) { return new QWidget(parent); });
    QCOMPARE(r.descriptor(QStringLiteral("A"))->caption, QStringLiteral("甲表"));
    QCOMPARE(r.descriptor(QStringLiteral("A"))->rights, (QList<int>{6, 7}));
    // A bare factory is named by a later offer, and stays built.
    r.add(QStringLiteral("B"), none);
    QVERIFY(r.descriptor(QStringLiteral("B"))->caption.isEmpty());
    r.offer(QStringLiteral("B"), QStringLiteral("丙"), {9});
    QCOMPARE(r.descriptor(QStringLiteral("B"))->caption, QStringLiteral("丙"));
    QCOMPARE(r.descriptor(QStringLiteral("B"))->rights, QList<int>{9});
    QVERIFY(r.contains(QStringLiteral("B")));
    QVERIFY(!r.descriptor(QStringLiteral("C")));
    QVERIFY(!r.find(QStringLiteral("C")));
}

void TestWindowDescriptors::areasStampTheirWindows()
{
    const ModuleRegistry modules = testModules();
    const WindowRegistry &w = modules.windows();
    const WindowDescriptor *console = w.descriptor(QStringLiteral("TFrmMz_WaiterConsole"));
    QVERIFY(console);
    QCOMPARE(console->area, QStringLiteral("dispatch"));
    QCOMPARE(console->caption, QStringLiteral("上钟控制"));
    QCOMPARE(console->rights, QList<int>{701});
    QVERIFY(console->factory);
    const WindowDescriptor *cashier = w.descriptor(QStringLiteral("TFrmMz_Proscenim"));
    QVERIFY(cashier);
    QCOMPARE(cashier->area, QStringLiteral("frontdesk"));
    QCOMPARE(cashier->rights, (QList<int>{3, 4, 5}));
    // Offered by the administration menu of hr, built by the finance part
    // of stock under the caption the menu shows.
    const WindowDescriptor *receivables = w.descriptor(QStringLiteral("TFrmCW_Gathering"));
    QVERIFY(receivables && receivables->factory);
    QCOMPARE(receivables->area, QStringLiteral("stock"));
    QCOMPARE(receivables->caption, QStringLiteral("应 收 款"));
    QCOMPARE(receivables->rights, QList<int>{203});
    // Offered by that menu first, then built by the finance part of stock.
    const WindowDescriptor *journal = w.descriptor(QStringLiteral("TFrmCW_BookOfAccount"));
    QVERIFY(journal && journal->factory);
    QCOMPARE(journal->caption, QStringLiteral("日记帐薄"));
    QCOMPARE(journal->rights, QList<int>{205});
    // Offered by that menu first, then built by hr under the same caption and right.
    const WindowDescriptor *bank = w.descriptor(QStringLiteral("TFrmGZ_BankPutoutByMonth"));
    QVERIFY(bank && bank->factory);
    QCOMPARE(bank->area, QStringLiteral("hr"));
    QCOMPARE(bank->caption, QStringLiteral("银行代发"));
    QCOMPARE(bank->rights, QList<int>{684});
    // Built by hr with the caption and right its menu offered it under.
    const WindowDescriptor *leave = w.descriptor(QStringLiteral("TFrmHR_Leave"));
    QVERIFY(leave && leave->factory);
    QCOMPARE(leave->area, QStringLiteral("hr"));
    QCOMPARE(leave->caption, QStringLiteral("员工请假"));
    QCOMPARE(leave->rights, QList<int>{787});
    // The stock area names its built windows and offers the bills of its
    // panel that it does not build yet, with the panel's right.
    const WindowDescriptor *goods = w.descriptor(QStringLiteral("TFrmCK_GoodsDefine"));
    QVERIFY(goods && goods->factory);
    QCOMPARE(goods->area, QStringLiteral("stock"));
    QCOMPARE(goods->caption, QStringLiteral("货品信息"));
    QCOMPARE(goods->rights, QList<int>{118});
    const WindowDescriptor *stockMenu = w.descriptor(QStringLiteral("TFrmCK_WorkFlow"));
    QVERIFY(stockMenu && stockMenu->factory);
    QCOMPARE(stockMenu->area, QStringLiteral("stock"));
    QCOMPARE(stockMenu->caption, QStringLiteral("库存管理"));
    const WindowDescriptor *purchase = w.descriptor(QStringLiteral("TFrmCK_GoodsCgDetail"));
    QVERIFY(purchase && purchase->factory);
    QCOMPARE(purchase->caption, QStringLiteral("采购管理"));
    QCOMPARE(purchase->rights, QList<int>{103});
    const WindowDescriptor *prices = w.descriptor(QStringLiteral("TFrmCK_ProviderPrice"));
    QVERIFY(prices && prices->factory);
    QCOMPARE(prices->caption, QStringLiteral("供应商价格"));
    QCOMPARE(prices->rights, QList<int>{118});
    // The members area names its windows and their rights as well.
    const WindowDescriptor *cardBase = w.descriptor(QStringLiteral("TFrmHY_Other"));
    QVERIFY(cardBase && cardBase->factory);
    QCOMPARE(cardBase->area, QStringLiteral("members"));
    QCOMPARE(cardBase->caption, QStringLiteral("基础资料"));
    QCOMPARE(cardBase->rights, QList<int>{803});
    QCOMPARE(w.descriptor(QStringLiteral("TFrmHY_CallingCard"))->rights, QList<int>{2003});
    // Every window the members area builds is named.
    QStringList bare;
    for (const char *c : {"TFrmHY_MemberAddMoney", "TFrmHY_JiCiCardAddMoney", "TFrmHY_ShiDuanCardAddMoney",
                          "TFrmHY_GuazhangDetail", "TFrmHY_ClientService", "TFrmHY_ClientServiceDetail",
                          "TFrmHY_CallingCardDetail", "TFrmHy_MemberDetail", "TFrmHY_AttachCardDetail",
                          "TFrmHY_JFAgioCardDetail", "TFrmHY_JiCiCardDetail", "TFrmHY_ShiDuanCardDetail"}) {
        const WindowDescriptor *d = w.descriptor(QString::fromLatin1(c));
        if (!d || !d->factory || d->caption.isEmpty() || d->area != QStringLiteral("members"))
            bare << QString::fromLatin1(c);
    }
    QCOMPARE(bare, QStringList());
}

void TestWindowDescriptors::menusNameEveryWindow()
{
    ModuleRegistry modules = testModules();
    WindowRegistry &w = modules.windows();
    offerMainWindows(w);
    QStringList unnamed;
    auto check = [&](const QString &windowClass) {
        const WindowDescriptor *d = w.descriptor(windowClass);
        if (!d || d->caption.isEmpty())
            unnamed << windowClass;
    };
    for (const MainButton &b : mainButtons())
        if (!b.windowClass.isEmpty())
            check(b.windowClass);
    for (const frontdesk::MenuEntry &e : frontdesk::TFrmQT_ProductIndex::entries())
        check(e.windowClass);
    for (const frontdesk::MenuEntry &e : frontdesk::TFrmMz_ReportIndex::entries())
        check(e.windowClass);
    for (const QList<stock::StockEntry> *entries : {&stock::TFrmCK_WorkFlow::entries(), &stock::TFrmCK_ReportIndex::entries()})
        for (const stock::StockEntry &e : *entries)
            check(e.windowClass);
    for (const char *c : {"TFrmMz_WaiterlevelRule", "TFrmMz_WaiterTcRule", "TFrmHR_CancelHoliday", "TFrmKQ_ZwjConfig",
                          "TFrmHC_BzNotAuitBill", "TFrmCs_RoomOrderDetail", "TFrmCs_TeacherOrderDetail"})
        check(QString::fromLatin1(c));
    QCOMPARE(unnamed, QStringList());
    // A window's descriptor keeps the right its main-window button asks for.
    QCOMPARE(w.descriptor(QStringLiteral("TFrmCs_CabinetHire"))->rights, QList<int>{53});
    QCOMPARE(w.descriptor(QStringLiteral("TFrmCs_JiFenProductLog"))->rights, QList<int>{1999});
    QCOMPARE(w.descriptor(QStringLiteral("TFrmCs_XsSelfTeacher"))->rights, QList<int>{54});
    QCOMPARE(w.descriptor(QStringLiteral("TFrmCs_XfSelfTeacher"))->rights, QList<int>{54});
    // A report offered by its menu keeps the menu's caption over the button's.
    QCOMPARE(w.descriptor(QStringLiteral("TFrmQT_KeyOperateLog"))->caption, QStringLiteral("关键操作监控"));
}

void TestWindowDescriptors::everyBuiltWindowIsDescribed()
{
    // Each module on its own: a window it builds is named by it (caption
    // and area), or is one that another module names and this one builds.
    QHash<QString, QString> builtBy;
    QStringList builtTwice;
    for (const Module *m : programModules()) {
        WindowRegistry own;
        own.setArea(m->name());
        m->registerWindows(own);
        for (const WindowDescriptor *d : own.descriptors()) {
            if (!d->factory)
                continue;
            if (builtBy.contains(d->windowClass))
                builtTwice << d->windowClass + QLatin1Char(' ') + builtBy.value(d->windowClass) + QLatin1Char('/') + m->name();
            builtBy.insert(d->windowClass, m->name());
        }
    }
    QCOMPARE(builtTwice, QStringList());
    QVERIFY(builtBy.size() > 50);

    // All modules together, as the program holds them: every window built
    // carries its caption and its area, and nothing else is built.
    const ModuleRegistry modules = testModules();
    QStringList bare;
    int built = 0;
    for (const WindowDescriptor *d : modules.windows().descriptors()) {
        QVERIFY(modules.windows().descriptor(d->windowClass) == d);
        if (!d->factory)
            continue;
        ++built;
        if (d->caption.isEmpty() || d->area.isEmpty())
            bare << d->windowClass;
    }
    QCOMPARE(bare, QStringList());
    QCOMPARE(built, int(builtBy.size()));
}

QTEST_MAIN(TestWindowDescriptors)
#include "tst_windowdescriptors.moc"
