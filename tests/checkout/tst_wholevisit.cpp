// One whole visit, driven through the windows a cashier uses: a guest of
// two opened on a bed at the console, a massage with the technician the
// dispatch dialog offers, a drink and a timed room in the order window, the
// massage's clock started and left running, the bill settled in cash at the
// checkout and printed. Then everything the settlement must leave behind.
// With LUMBA_SCREENSHOT_DIR set a picture of each step is saved there (and,
// under a real display, of the whole screen).
#include "checkout/SettledBill.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/WaiterPlate.h"
#include "dispatch/ui/UntMz_ChoiceJsHlp.h"
#include "frontdesk/ConsoleMap.h"
#include "frontdesk/HandRow.h"
#include "frontdesk/ui/RoomMapView.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "frontdesk/ui/UntMz_OpenHand.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStock.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace lumba;
using namespace lumba::test;

namespace {

const QDate kDay(2024, 3, 5);

QDateTime at(int hour, int minute)
{
    return QDateTime(kDay, QTime(hour, minute));
}

} // namespace

class TestWholeVisit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<Workstation> m_ws;
    SampleCatalogue m_catalogue;
    SampleDispatch m_dispatch;
    SampleStock m_stock;
    QString m_timedItem;
    QString m_drawer; // the stand-in cash drawer program
    // What went wrong inside a window's step (a check there cannot end the
    // test function), and the steps that ran, in order.
    QStringList m_failures;
    QStringList m_steps;
    int m_picture = 0;

    Db &db() { return m_ws->db(); }

    void expect(bool ok, const QString &what)
    {
        if (!ok)
            m_failures << what;
    }

    // Runs `step` once a window of class W is the active modal window. A
    // window that never comes is a failure; whatever modal window stands in
    // its way then is closed, so that the test ends.
    template <typename W>
    void whenShown(const QString &what, std::function<void(W &)> step)
    {
        auto *poll = new QTimer(this);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        connect(poll, &QTimer::timeout, this, [this, poll, since, what, step] {
            QWidget *top = QApplication::activeModalWidget();
            if (auto *w = qobject_cast<W *>(top); w && w->isVisible()) {
                poll->stop();
                poll->deleteLater();
                m_steps << what;
                step(*w);
                return;
            }
            if (since->elapsed() < 20000)
                return;
            poll->stop();
            poll->deleteLater();
            m_failures << QStringLiteral("%1: the window never came (on top: %2 \"%3\")")
                              .arg(what, top ? QString::fromLatin1(top->metaObject()->className()) : QStringLiteral("nothing"),
                                   top ? top->windowTitle() : QString());
            if (auto *d = qobject_cast<QDialog *>(top))
                d->reject();
        });
        poll->start(20);
    }

    // A picture of the window (and under a real display of the whole
    // screen) when LUMBA_SCREENSHOT_DIR names a folder.
    void picture(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        const bool real = QGuiApplication::platformName() == QLatin1String("xcb");
        QTest::qWait(real ? 500 : 50);
        const QSize screen = w->screen()->size();
        const QString base = QStringLiteral("visit_%1x%2_%3_%4")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(++m_picture, 2, 10, QLatin1Char('0'))
                                 .arg(name);
        w->grab().save(QDir(dir).filePath(base + QStringLiteral(".png")));
        if (real)
            w->screen()->grabWindow(0).save(QDir(dir).filePath(base + QStringLiteral("_screen.png")));
    }

    static QPushButton *buttonCaptioned(const QList<QPushButton *> &buttons, const QString &caption)
    {
        for (QPushButton *b : buttons)
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    // A press on a catalogue button of the order window: the category, then the item.
    bool pressItem(frontdesk::TFrmMz_BuyItem &w, const QString &category, const QString &item)
    {
        QPushButton *t = buttonCaptioned(w.T, category);
        expect(t, QStringLiteral("no category button ") + category);
        if (!t)
            return false;
        QTest::mouseClick(t, Qt::LeftButton);
        QPushButton *d = buttonCaptioned(w.D, item);
        expect(d, QStringLiteral("no item button ") + item);
        if (!d)
            return false;
        QTest::mouseClick(d, Qt::LeftButton);
        return true;
    }

    static int lineRow(const frontdesk::TFrmMz_BuyItem &w, const QString &dishSn)
    {
        for (int i = 0; i < w.lines().size(); ++i)
            if (w.lines().at(i).DishSN == dishSn)
                return i;
        return -1;
    }

    QString lineValue(const QString &ktsn, const QString &dishSn, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE KTSN = ? AND DishSN = ?").arg(column),
                           {ktsn, dishSn})
            .toString();
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_failures.clear();
        m_steps.clear();
        m_testDb = std::make_unique<TestDb>();
        m_ws = std::make_unique<Workstation>(*m_testDb);
        m_ws->clock.set(at(10, 0));
        Db &d = db();
        m_catalogue = addSampleCatalogue(d);
        m_dispatch = addSampleDispatch(d, kDay);
        m_stock = addSampleStock(d);
        m_timedItem = addSampleTimedItem(d, m_ws->clock);
        // The technician services' category, for the order window's buttons.
        d.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) VALUES ('01', '足浴按摩', 3, 'n')"));
        // A case of cola in the bar, which this computer sells from.
        stockGoods(d, m_catalogue.cola, m_stock.barWarehouse, 24, Money::fromYuan(3));
        d.exec(QStringLiteral("UPDATE SN_LocalConfig SET WarehouseID = ?"), {m_stock.barWarehouse});
        // The house's rules: the cashier starts a technician's clock by
        // hand, and a settlement ends the services still running.
        d.exec(QStringLiteral("UPDATE SN_config SET isAutoWriteShiftTime = 'n', isCheckWaiterEndTime = 'y'"));
        // The cashier logged in on the early shift (the login remembers it).
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("早班"));
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"),
                               m_testDb->dir() + QStringLiteral("/printed"));
        QDir(m_testDb->dir()).mkpath(QStringLiteral("printed"));
        // The bill templates beside the program, the 75 mm roll on this
        // computer, one copy, and the cash drawer's program (a stand-in
        // that records its starts).
        QVERIFY(QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(m_testDb->dir()).filePath(QStringLiteral("ReportFile"))));
        m_drawer = QDir(m_testDb->dir()).filePath(QStringLiteral("drawer.sh"));
        QVERIFY(QFile::copy(QStringLiteral(LUMBA_CASHBOX_STANDIN), m_drawer));
        QFile::setPermissions(m_drawer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        d.exec(QStringLiteral("UPDATE SN_LocalConfig SET ReportFormat = '75', CheckPrintZs = 1, isCashbox = 'y', "
                              "CashboxProgram = ?"),
               {m_drawer});
        m_ws->ctx->Mz_Dm->qrySys_config.reload();
        m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
        m_ws->loginAs(QStringLiteral("002"));
    }
    void cleanup()
    {
        m_ws.reset();
        m_testDb.reset();
    }

    void visitFromOpeningToPrintedBill()
    {
        const QString bed = m_catalogue.room;
        const QString massage = m_dispatch.footItem;
        const QString cola = m_catalogue.cola;
        QString bill;
        QString technician;
        Money due;

        // A watchdog: whatever hangs is closed, and the test says where.
        QElapsedTimer visitTime;
        visitTime.start();
        QTimer watchdog;
        connect(&watchdog, &QTimer::timeout, this, [&] {
            if (visitTime.elapsed() < 120000)
                return;
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_failures << QStringLiteral("stuck in ") + QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        watchdog.start(1000);

        auto console = std::make_unique<frontdesk::TFrmMz_Proscenim>(*m_ws->ctx);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->setGeometry(console->screen()->availableGeometry());
        console->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(console.get()));
        int tile = -1;
        for (int i = 0; i < console->Lv->places().size(); ++i)
            if (console->Lv->places().at(i).RoomDetailSN == bed)
                tile = i;
        QVERIFY(tile >= 0);
        QCOMPARE(console->Lv->places().at(tile).state, frontdesk::PlaceState::Free);
        picture(console.get(), QStringLiteral("console"));

        // The opening: two guests on the bed, then straight to the order.
        whenShown<frontdesk::TFrmMz_OpenHand>(QStringLiteral("opening"), [&](frontdesk::TFrmMz_OpenHand &open) {
            bill = open.NewKTSN;
            open.EdtPersonNum->setFocus();
            open.EdtPersonNum->selectAll();
            QTest::keyClicks(open.EdtPersonNum, QStringLiteral("2"));
            picture(&open, QStringLiteral("opening"));
            whenShown<frontdesk::TFrmMz_BuyItem>(QStringLiteral("order"), [&](frontdesk::TFrmMz_BuyItem &order) {
                picture(&order, QStringLiteral("order_empty"));
                // The massage: the dispatch dialog offers the head of the
                // rotation, and the cashier takes that one.
                whenShown<dispatch::TFrmMz_ChoiceJsHlp>(
                    QStringLiteral("dispatch"), [&](dispatch::TFrmMz_ChoiceJsHlp &choice) {
                        const QModelIndex offered = choice.GridWaiter->currentIndex();
                        expect(offered.isValid(), QStringLiteral("the dispatch dialog offers nobody"));
                        technician = choice.GridWaiter->model()->index(offered.row(), 0).data().toString();
                        picture(&choice, QStringLiteral("dispatch"));
                        QTest::mouseClick(choice.btnOk, Qt::LeftButton);
                    });
                pressItem(order, QStringLiteral("足浴按摩"), QStringLiteral("足疗"));
                pressItem(order, QStringLiteral("酒水"), QStringLiteral("可乐"));
                pressItem(order, QStringLiteral("计时计价类"), QStringLiteral("包厢计时"));
                expect(order.lines().size() == 3, QStringLiteral("the order holds %1 lines").arg(order.lines().size()));

                // Five minutes later the technician is at the bed: her clock starts.
                m_ws->clock.set(at(10, 5));
                const int row = lineRow(order, massage);
                expect(row >= 0, QStringLiteral("no massage line"));
                if (row >= 0) {
                    const QRect r = order.BuyitemGrid->visualRect(order.BuyitemGrid->model()->index(row, 1));
                    QTest::mouseClick(order.BuyitemGrid->viewport(), Qt::LeftButton, {}, r.center());
                    expect(order.selectedLine() && order.selectedLine()->DishSN == massage,
                           QStringLiteral("the massage line is not selected"));
                    QTest::mouseClick(order.command(QStringLiteral("btnNowTime")), Qt::LeftButton);
                }
                picture(&order, QStringLiteral("order"));

                // At half past ten the guests leave, the massage still running.
                m_ws->clock.set(at(10, 30));
                whenShown<checkout::TFrmMz_CheckOut>(QStringLiteral("checkout"), [&](checkout::TFrmMz_CheckOut &w) {
                    expect(w.session() != nullptr, QStringLiteral("the checkout has no bill"));
                    if (!w.session())
                        return;
                    due = w.session()->EdtRealMoney;
                    picture(&w, QStringLiteral("checkout"));
                    whenShown<TFrmPub_NumberKeyboard>(QStringLiteral("keypad"), [&](TFrmPub_NumberKeyboard &pad) {
                        expect(Money::fromDouble(pad.EdtInputNumber->text().toDouble()) == due,
                               QStringLiteral("the keypad proposes %1, due %2").arg(pad.EdtInputNumber->text(), due.toString(2)));
                        picture(&pad, QStringLiteral("keypad"));
                        QTest::mouseClick(pad.btnOk, Qt::LeftButton);
                    });
                    QPushButton *cash = w.findChild<QPushButton *>(checkout::PayType::Cash);
                    expect(cash, QStringLiteral("no cash button"));
                    if (!cash)
                        return;
                    QTest::mouseClick(cash, Qt::LeftButton);
                    picture(&w, QStringLiteral("checkout_paid"));
                    // "-": settle and print.
                    QWidget *typedInto = w.focusWidget() ? w.focusWidget() : &w;
                    QTest::keyClick(typedInto, '-');
                    expect(!w.isVisible(), QStringLiteral("the checkout stays open: ") + m_ws->prompter.last());
                });
                QTest::mouseClick(order.btnCheckOut, Qt::LeftButton);
            });
            QTest::mouseClick(open.btnDish, Qt::LeftButton);
        });
        const QPoint onBed = console->Lv->tileRect(tile).center();
        QTest::mouseClick(console->Lv, Qt::LeftButton, {}, onBed);
        QTest::mouseDClick(console->Lv, Qt::LeftButton, {}, onBed);
        watchdog.stop();
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
        QCOMPARE(m_steps, (QStringList{QStringLiteral("opening"), QStringLiteral("order"), QStringLiteral("dispatch"),
                                       QStringLiteral("checkout"), QStringLiteral("keypad")}));
        QCOMPARE(m_ws->prompter.texts(), QStringList());
        picture(console.get(), QStringLiteral("console_after"));

        // The console's map: the bed is free again.
        QCOMPARE(console->Lv->places().at(tile).RoomDetailSN, bed);
        QCOMPARE(console->Lv->places().at(tile).state, frontdesk::PlaceState::Free);
        QCOMPARE(console->Lv->places().at(tile).bedCount, QStringLiteral("(0/2)"));

        // One settled bill: SN, the business date and the day's first number.
        QCOMPARE(bill, QStringLiteral("KP2403050001"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {bill}).toInt(), 1);
        const auto header = checkout::readCheckoutHeader(db(), bill);
        QVERIFY(header);
        QCOMPARE(header->CKSN, QStringLiteral("SN2403050001"));
        QCOMPARE(header->isCheckOut, QStringLiteral("y"));
        QCOMPARE(header->CheckOutTimes, 1.0);
        QCOMPARE(header->CheckoutDate, QStringLiteral("2024-03-05"));
        QCOMPARE(header->RiceMarketName, QStringLiteral("早班"));
        QCOMPARE(header->Operator, QStringLiteral("收银员"));
        QCOMPARE(header->PersonNumber, 2.0);
        QCOMPARE(header->RoomDetailSN, bed);
        // 98 the massage, 10 the cola, half an hour of the room at 60: 138;
        // the massage's standing rate of 0.9 takes 10% of what is above the
        // technician's commission of 20 off: 7.80.
        QCOMPARE(header->SumMoney, Money::fromYuan(138));
        QCOMPARE(header->ItemGiveMoney.toString(2), QStringLiteral("7.80"));
        QCOMPARE(due.toString(2), QStringLiteral("130.20"));
        QCOMPARE(header->RealMoney, due);
        const QList<checkout::CheckoutPayment> paid = checkout::readCheckoutPayments(db(), header->CKSN);
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.first().CheckTypeID, checkout::PayType::Cash);
        QCOMPARE(paid.first().RealMoney, due);

        // The hands settled and let go; the lines settled.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ?"), {bill}).toInt(), 1);
        const frontdesk::Hand hand = frontdesk::readHand(db(), bill);
        QCOMPARE(hand.Status, frontdesk::HandStatus::Settled);
        QCOMPARE(hand.isCheckout, QStringLiteral("y"));
        QCOMPARE(hand.isLock, QStringLiteral("n"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND isCheckOut = 'y'"), {bill}).toInt(), 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ?"), {bill}).toInt(), 3);

        // The running massage ended by the settlement, the technician back in
        // the rotation: idle, and by the end rule at the tail of the queue.
        QCOMPARE(technician, QStringLiteral("101"));
        QCOMPARE(lineValue(bill, massage, QStringLiteral("WaiterCode")), technician);
        QCOMPARE(lineValue(bill, massage, QStringLiteral("SvrStartTime")), QStringLiteral("10:05"));
        QCOMPARE(lineValue(bill, massage, QStringLiteral("Status")), QStringLiteral("2"));
        const auto plate = dispatch::readPlate(db(), m_dispatch.footQueue, technician);
        QVERIFY(plate);
        QCOMPARE(plate->SvrStatus, 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT MAX(SvrOrder) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"),
                             {m_dispatch.footQueue})
                     .toInt(),
                 plate->SvrOrder);
        // The timed room ended at the settlement: half an hour.
        QCOMPARE(lineValue(bill, m_timedItem, QStringLiteral("ParentBuyItemSN")), QStringLiteral("2024-03-05"));
        QCOMPARE(lineValue(bill, m_timedItem, QStringLiteral("SvrEndTime")), QStringLiteral("10:30"));
        QCOMPARE(Money::fromVariant(lineValue(bill, m_timedItem, QStringLiteral("Number"))), Money::fromDouble(0.5));

        // The bed free.
        QCOMPARE(db().scalar(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {bed}).toInt(), 0);

        // The cola out of the bar's stock, in the day's sales row.
        QCOMPARE(Money::fromVariant(db().scalar(
                     QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = ? AND WarehouseID = ?"),
                     {cola, m_stock.barWarehouse})),
                 Money::fromYuan(23));
        const auto sale = db().row(QStringLiteral("SELECT COUNT(*), SUM(OutNumber), MIN(CreateDate) FROM CK_GoodsChangeLog "
                                                  "WHERE GoodsID = ? AND WarehouseID = ? AND BillType = 'BTXS'"),
                                   {cola, m_stock.barWarehouse});
        QVERIFY(sale);
        QCOMPARE(sale->value(0).toInt(), 1);
        QCOMPARE(Money::fromVariant(sale->value(1)), Money::fromYuan(1));
        QCOMPARE(sale->value(2).toString(), QStringLiteral("2024-03-05"));

        // The drawer opened once; one bill printed with its lines and amounts.
        auto starts = [&] {
            QFile f(m_drawer + QStringLiteral(".starts"));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(starts(), QStringLiteral("start 0\n"), 10000);
        const QDir printed(m_testDb->dir() + QStringLiteral("/printed"));
        const QStringList pdfs = printed.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString text = pdfText(printed.filePath(pdfs.first()));
        for (const QString &part : {QStringLiteral("SN2403050001"), QStringLiteral("足疗"), QStringLiteral("可乐"),
                                    QStringLiteral("包厢计时"), QStringLiteral("98.00"), QStringLiteral("10.00"),
                                    QStringLiteral("30.00"), QStringLiteral("130.20"), QStringLiteral("收银员")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                          printed.filePath(pdfs.first()),
                                                          QDir(dir).filePath(QStringLiteral("visit_bill"))});
    }
};

QTEST_MAIN(TestWholeVisit)
#include "tst_wholevisit.moc"
