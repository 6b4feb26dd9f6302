// A program whose print module is not beside it: every window opens (the
// windows of every menu, the recharge, transfer and on-account dialogs, the
// report preview and the checkout), and a print says "打印模块无法加载,
// 不能打印!" instead of printing. This test program is built into a folder of
// its own, where none of the programs' modules lies.
#include "checkout/ui/UntMz_CheckOut.h"
#include "checkout/ui/UntQT_ChangeClass.h"
#include "core/Module.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "hr/ui/UntKQ_HistoryLog.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "members/ui/UntHY_CardZhuanZhang.h"
#include "members/ui/UntHY_GuazhangCheckout.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace lumba;
using namespace lumba::test;

namespace {

const QString kNoModule = QStringLiteral("打印模块无法加载, 不能打印!");

// Builds a window, shows it and takes it down again; the error it ended
// with, or nothing.
QString openAndClose(const std::function<QWidget *()> &make)
{
    // A question or dialog a window asks when it opens is closed again.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    try {
        std::unique_ptr<QWidget> w(make());
        if (!w)
            return {};
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();
        w->close();
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestWithoutPrintModule : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void theModuleIsAbsent();
    void everyWindowOpens();
    void printsSayWhy();
};

void TestWithoutPrintModule::theModuleIsAbsent()
{
    QVERIFY(!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumba_print.so"))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, printing());
}

void TestWithoutPrintModule::everyWindowOpens()
{
    TestDb t;
    CheckoutDesk desk(t, true);
    desk.ws.loginAs(QStringLiteral("001"));
    AppContext &ctx = *desk.ws.ctx;
    QStringList failed;
    int opened = 0;
    for (const WindowDescriptor *d : ctx.modules.windows().descriptors()) {
        // The lock screen prints nothing, and asks for a password until one is given.
        if (!d->factory || d->windowClass == QLatin1String("TFrmSys_MulAudioPicShow"))
            continue;
        ++opened;
        const QString error = openAndClose([&] { return d->factory(ctx, nullptr); });
        if (!error.isEmpty())
            failed << d->windowClass + QStringLiteral(": ") + error;
    }
    QVERIFY(opened > 50);
    const QList<QPair<const char *, std::function<QWidget *()>>> dialogs{
        {"TFrmHY_MemberAddMoney", [&] { return new members::TFrmHY_MemberAddMoney(ctx); }},
        {"TFrmHY_JiCiCardAddMoney", [&] { return new members::TFrmHY_JiCiCardAddMoney(ctx); }},
        {"TFrmHY_ShiDuanCardAddMoney", [&] { return new members::TFrmHY_ShiDuanCardAddMoney(ctx); }},
        {"TFrmHY_CardZhuanZhang", [&] { return new members::TFrmHY_CardZhuanZhang(ctx); }},
        {"TFrmHY_GuazhangCheckout", [&] { return new members::TFrmHY_GuazhangCheckout(ctx); }},
        {"TFrmRpt_PubReport", [&] {
             auto *w = new TFrmRpt_PubReport(ctx);
             w->ReportKind = QStringLiteral("Dish");
             return w;
         }},
        {"TFrmMz_CheckOut", [&] {
             auto *w = new checkout::TFrmMz_CheckOut(ctx);
             w->KTSN = desk.bills.threeHands;
             return w;
         }},
    };
    for (const auto &[name, make] : dialogs) {
        const QString error = openAndClose(make);
        if (!error.isEmpty())
            failed << QString::fromLatin1(name) + QStringLiteral(": ") + error;
    }
    QCOMPARE(failed, QStringList());
}

// The print itself is what fails, and it says so.
void TestWithoutPrintModule::printsSayWhy()
{
    TestDb t;
    CheckoutDesk desk(t, true);
    desk.ws.loginAs(QStringLiteral("001"));
    AppContext &ctx = *desk.ws.ctx;

    // The punch query: its report mode shows the line in place of the
    // preview, and 打印 says why nothing prints.
    hr::TFrmKQ_HistoryLog punches(ctx);
    punches.setAttribute(Qt::WA_DeleteOnClose, false);
    punches.show();
    QCoreApplication::processEvents();
    punches.btnModeClick();
    QVERIFY(punches.findChild<QLabel *>(QStringLiteral("frxPreview")));
    QCOMPARE(punches.findChild<QLabel *>(QStringLiteral("frxPreview"))->text(), kNoModule);
    if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(300);
        punches.grab().save(QDir(dir).filePath(QStringLiteral("punches_without_print_module.png")));
    }
    desk.ws.prompter.clear();
    punches.SpeedButton4->click();
    QCOMPARE(desk.ws.prompter.texts(), QStringList{kNoModule});

    TFrmQT_ChangeClass handover(ctx);
    handover.setAttribute(Qt::WA_DeleteOnClose, false);
    handover.show();
    QCoreApplication::processEvents();
    desk.ws.prompter.clear();
    QVERIFY(!handover.printReport(false));
    QCOMPARE(desk.ws.prompter.texts(), QStringList{kNoModule});
}

QTEST_MAIN(TestWithoutPrintModule)
#include "tst_withoutprintmodule.moc"
