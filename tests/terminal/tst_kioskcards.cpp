// The kiosk's card windows: start and end of a service, hang and drop of
// the plate, and the dispatch views as the kiosk opens them.
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/ui/RowTableModel.h"
#include "terminal/ui/KioskCardWindow.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntMz_ShuKaShiftControl.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/terminal/KioskLineFixture.h"

#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// A kiosk on the sample store with the dispatch rows.
struct KioskDesk
{
    KioskDesk()
    {
        ws = std::make_unique<Workstation>(t, QStringLiteral("RESTROOM1"));
        sample = addSampleDispatch(db(), ws->clock.today());
        terminal::areaModule().registerWindows(ws->ctx->modules.windows());
        setProgramRules(*ws->ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
        giveCard(db(), QStringLiteral("101"), QStringLiteral("CARD101"));
    }
    Db &db() { return ws->db(); }
    AppContext &ctx() { return *ws->ctx; }
    void setRate(int seconds)
    {
        ctx().Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("WaiterStatusShuaXinRate"), seconds);
    }
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(ctx());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    TestDb t;
    std::unique_ptr<Workstation> ws;
    SampleDispatch sample;
};

void typeCard(QLineEdit *edit, const QString &card)
{
    QTest::keyClicks(edit, card);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestKioskCards : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void shiftWindowSwipesAndShowsTheMemo();
    void shiftWindowKeys();
    void shiftWindowRefresh_data();
    void shiftWindowRefresh();
    void shiftWindowBadDayStartEnds();
};

void TestKioskCards::shiftWindowSwipesAndShowsTheMemo()
{
    KioskDesk k;
    const QString key = addDispatchedLine(k.db(), k.sample, QStringLiteral("101"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(w->model()->columnCount(), 14);
    QStringList captions;
    for (int c = 0; c < 14; ++c)
        captions << w->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"序号", "工号", "位置", "派工时间", "起钟", "落钟", "余 时", "类型", "技师延时",
                                    "服务项目", "卡单号", "钟房员", "点单员", "备注"}));
    QCOMPARE(w->model()->index(0, 0).data().toString(), QStringLiteral(" 1"));
    QVERIFY(w->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!w->model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    // Not started: light green.
    QCOMPARE(w->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xd7, 0xf0, 0xd0));
    QVERIFY(w->EdtShiftCardCode->hasFocus() || QApplication::focusWidget() == nullptr);
    QCOMPARE(w->EdtShiftCardCode->echoMode(), QLineEdit::Password);
    QVERIFY(!w->EdtShiftCardCode->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());

    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QCOMPARE(lineValue(k.db(), key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(),
             QStringLiteral("\n\n      刷 卡 提 示\n\n  工号:101\n\n  位置:A01\n\n  项目:足疗\n\n  时间:09:55"));
    QCOMPARE(w->EdtShiftCardCode->text(), QString());
    // The start does not reload: the row still shows as the list had it.
    QCOMPARE(w->model()->row(0).WaiterQiZhongFlag, QStringLiteral("n"));
    // An unbound card.
    typeCard(w->EdtShiftCardCode, QStringLiteral("NOBODY"));
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(), QStringLiteral("\n\n      刷 卡 提 示\n\n   NOBODY\n\n     卡没有绑定技师"));
    // Enter in the empty edit changes nothing.
    QTest::keyClick(w->EdtShiftCardCode, Qt::Key_Return);
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(), QStringLiteral("\n\n      刷 卡 提 示\n\n   NOBODY\n\n     卡没有绑定技师"));
    // "刷新" reloads and hides the memo.
    w->btnAdd->click();
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(w->model()->row(0).WaiterQiZhongFlag, QStringLiteral("y"));
    QVERIFY(w->model()->index(0, 3).data(Qt::BackgroundRole).isNull()
            || w->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>() != QColor(0xd7, 0xf0, 0xd0));
}

void TestKioskCards::shiftWindowKeys()
{
    KioskDesk k;
    addDispatchedLine(k.db(), k.sample, QStringLiteral("101"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QApplication::setActiveWindow(w.get());
    w->WaiterDBGrid->setFocus();
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_7);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("7"));
    QTest::keyClick(w->btnAdd, Qt::Key_5);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("5")); // the whole text
    QTest::keyClick(w->EdtShiftCardCode, Qt::Key_6);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("56"));
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// The timer's period: the rate in seconds, 0 none, below 0 a minute.
void TestKioskCards::shiftWindowRefresh_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("interval");
    QTest::newRow("0 is off") << 0 << 0;
    QTest::newRow("45 seconds") << 45 << 45000;
    QTest::newRow("negative") << -5 << 60000;
}

void TestKioskCards::shiftWindowRefresh()
{
    QFETCH(int, rate);
    QFETCH(int, interval);
    KioskDesk k;
    k.setRate(rate);
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(w->WaiterTimer->isActive(), interval > 0);
    if (interval > 0)
        QCOMPARE(w->WaiterTimer->interval(), interval);
    QCOMPARE(w->model()->rowCount(), 0);
    addDispatchedLine(k.db(), k.sample, QStringLiteral("102"), k.ws->clock.today().toString(Qt::ISODate));
    if (interval > 0) {
        // The timer's reload waits while a swipe runs.
        w->isRefreshOn = false;
        w->WaiterTimerTimer();
        QCOMPARE(w->model()->rowCount(), 0);
        w->isRefreshOn = true;
        w->WaiterTimerTimer();
    } else {
        w->btnAdd->click();
    }
    QCOMPARE(w->model()->rowCount(), 1);
}

void TestKioskCards::shiftWindowBadDayStartEnds()
{
    KioskDesk k;
    k.ctx().Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("25:00"));
    addDispatchedLine(k.db(), k.sample, QStringLiteral("102"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(k.ws->prompter.texts(), QStringList{QStringLiteral("系统管理的系统设置\"日租起计时间\"不正确!")});
    QVERIFY(!w->isVisible());
    QCOMPARE(w->model()->rowCount(), 0); // nothing loaded
}

QTEST_MAIN(TestKioskCards)
#include "tst_kioskcards.moc"
