// The order window on a bill: its current hand, keys, checkout, the lock
// released on the way out, item buttons and the code entry with its
// choice box.
#include "core/ui/BillWindows.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "tests/fixtures/ErrorLogText.h"
#include "tests/frontdesk/OrderFixture.h"
#include "tests/frontdesk/OrderWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

// Stands in for the checkout window. It records each bill number it is asked to open and answers
// "y", so plusStartsCheckout can see which bill the order window hands over and how many times.
class RecordingCheckout : public CheckoutOpener
{
public:
    // Bill numbers in call order, one entry for each openCheckout call.
    QStringList bills;
    QString openCheckout(AppContext &, QWidget *, const QString &ktsn) override
    {
        bills << ktsn;
        return QStringLiteral("y");
    }
};

} // namespace

// Each slot runs against a fresh OrderDesk made in init and dropped in cleanup, so rows one test
// inserts never reach the next. The window under test lives in m_window until cleanup or the next
// open.
class TestOrderWindow : public QObject
{
    Q_OBJECT
private slots:
    // LUMBA_REQUIRE_DB runs before anything touches the database. Dish type '01' is added for
    // every test; itemButtonsAdd expects its name as the text of T[0].
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<OrderDesk>();
        m_desk->db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) "
                                         "VALUES ('01', '足浴按摩', 1, 'n')"));
    }
    // The window is released before the desk, because it was opened on the desk's context.
    void cleanup()
    {
        m_window.reset();
        m_desk.reset();
    }

    void currentHand_data();
    void currentHand();
    void handChoiceFailureIsLogged();
    void escapeReleasesTheLock();
    void plusStartsCheckout();
    void checkoutNeedsItsRight();
    void itemButtonsAdd();
    void codeEntry();
    void choiceBox();
    void codeAddBringsNoBoundItems();
    void otherCommandsSayNotAvailable();
    // For a person to look at and use the window on a real screen: kept
    // open for LUMBA_LOOK_SECONDS seconds; skipped otherwise.
    void lookAtIt();

private:
    // Each call replaces m_window, which destroys any window opened earlier in the same test. The
    // returned reference stays good until the next open or cleanup.
    TFrmMz_BuyItem &open(const QString &ktsn = QStringLiteral("KP1"), const QString &room = {});
    // Every message the desk's prompter has shown so far, oldest first. Tests read last() for the
    // newest one or isEmpty() after a clear.
    QStringList texts() const { return m_desk->ws.prompter.texts(); }

    std::unique_ptr<OrderDesk> m_desk;
    std::unique_ptr<TFrmMz_BuyItem> m_window;
};

TFrmMz_BuyItem &TestOrderWindow::open(const QString &ktsn, const QString &room)
{
    m_window = showOrderWindow(*m_desk->ws.ctx, ktsn, room);
    return *m_window;
}

// Each row gives the room passed to open and the hand number expected to be current. An empty room
// opens from the bill rather than from a bed.
void TestOrderWindow::currentHand_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("current");
    QTest::newRow("from the console on the second hand's bed") << "A02" << "H2";
    QTest::newRow("from an opening: the first in status order") << "" << "H1";
    QTest::newRow("two hands on one bed: the last read") << "A03" << "H4";
}

void TestOrderWindow::currentHand()
{
    QFETCH(QString, room);
    QFETCH(QString, current);
    Db &db = m_desk->db();
    // Five hands on bill KP9, inserted out of order. H3 and H4 share bed A03 with status 8, and H5
    // has status 7. The "A03" row expects H4, the later of the two; the "" row expects H1.
    const struct
    {
        const char *yksn, *room, *status;
    } hands[] = {{"H3", "A03", "8"}, {"H1", "A01", "3"}, {"H2", "A02", "3"}, {"H4", "A03", "8"}, {"H5", "A05", "7"}};
    for (const auto &h : hands) {
        Hand row = handAt(QStringLiteral("KP9"), QLatin1String(h.yksn), QLatin1String(h.room), QStringLiteral("01"));
        row.Status = QLatin1String(h.status);
        // Status 7 rows are also marked cancelled, so H5 is the one hand left out of the tree: 4
        // of 5 are listed.
        row.isCancel = row.Status == QLatin1String("7") ? QStringLiteral("y") : QStringLiteral("n");
        insertHand(db, row);
    }
    TFrmMz_BuyItem &w = open(QStringLiteral("KP9"), room);
    QCOMPARE(w.Tv->topLevelItemCount(), 4); // the cancelled hand is not listed
    QCOMPARE(w.CurYKSN, current);
    // Each tree item keeps its hand number in column 0 under Qt::UserRole, and the current item
    // must carry the same number as CurYKSN.
    QCOMPARE(w.Tv->currentItem()->data(0, Qt::UserRole).toString(), current);
    // Choosing another hand in the tree makes it current.
    w.Tv->setCurrentItem(w.Tv->topLevelItem(0));
    // The tree's first row is H1 whatever the insert order, and choosing it updates both CurYKSN
    // and CurRoomDetailSN.
    QCOMPARE(w.CurYKSN, QStringLiteral("H1"));
    QCOMPARE(w.CurRoomDetailSN, QStringLiteral("A01"));
}

// The hands cannot be read when another is chosen: the failure is logged
// with its statement, without its values, and not shown; the hand stays.
void TestOrderWindow::handChoiceFailureIsLogged()
{
    Db &db = m_desk->db();
    for (const char *yksn : {"H1", "H2"})
        insertHand(db, handAt(QStringLiteral("KP9"), QLatin1String(yksn), QStringLiteral("A01"), QStringLiteral("01")));
    TFrmMz_BuyItem &w = open(QStringLiteral("KP9"));
    QCOMPARE(w.CurYKSN, QStringLiteral("H1"));
    // The prompter is cleared so the final isEmpty check sees only what the failed choice would
    // show.
    m_desk->ws.prompter.clear();
    // The log size is taken before the failure, so errorLogText(logged) returns only what the
    // failed choice wrote.
    const qint64 logged = errorLogSize();
    // With CY_OpenDisk renamed, reading the hands fails while the second hand is chosen. The table
    // gets its name back straight away so later statements and cleanup find it.
    db.exec(QStringLiteral("ALTER TABLE CY_OpenDisk RENAME TO CY_OpenDisk_Away"));
    w.Tv->setCurrentItem(w.Tv->topLevelItem(1));
    db.exec(QStringLiteral("ALTER TABLE CY_OpenDisk_Away RENAME TO CY_OpenDisk"));
    QCOMPARE(w.CurYKSN, QStringLiteral("H1"));
    QVERIFY(texts().isEmpty());
    const QString log = errorLogText(logged);
    QVERIFY2(log.contains(QStringLiteral("选择手牌: database error")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("FROM CY_OpenDisk WHERE KTSN = ?")));
    // KP9 is the value bound to that statement; its absence shows the log keeps the SQL text
    // without the bound values.
    QVERIFY(!log.contains(QStringLiteral("KP9")));
}

// The bill is locked before opening, as a window holding it would do. Escape in the code edit must
// both hide the window and leave the bill unlocked.
void TestOrderWindow::escapeReleasesTheLock()
{
    Db &db = m_desk->db();
    insertHand(db, handAt(QStringLiteral("KP1"), QStringLiteral("KP1-2"), QStringLiteral("A02"), QStringLiteral("01")));
    QVERIFY(lockBill(db, QStringLiteral("KP1")));
    TFrmMz_BuyItem &w = open();
    // The expected title is built from the window's own BuziDate and BanCiName plus the session's
    // employee name, so it does not depend on the business day.
    QCOMPARE(w.lblTitle->text(), QStringLiteral(" ★ %1 %2 %3").arg(w.BuziDate, w.BanCiName, m_desk->ws.ctx->session.employeName()));
    // A widget can hold focus only while its window is active, so an inactive window (for example
    // on an offscreen platform) is accepted instead.
    QVERIFY(w.EdtItemCode->hasFocus() || !w.isActiveWindow());
    QTest::keyClick(w.EdtItemCode, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!isBillLocked(db, QStringLiteral("KP1")));
}

void TestOrderWindow::plusStartsCheckout()
{
    // Two passes over the same window: first with no checkout service, then with
    // RecordingCheckout.
    Db &db = m_desk->db();
    // First without the checkout's window.
    m_desk->ws.ctx->modules.services().provide<CheckoutOpener>(std::shared_ptr<CheckoutOpener>());
    QVERIFY(lockBill(db, QStringLiteral("KP1")));
    TFrmMz_BuyItem &w = open();
    QTest::keyClick(w.EdtItemCode, '+');
    QCOMPARE(texts().last(), QStringLiteral("“结帐”功能暂未开放。"));
    QVERIFY(w.isVisible());
    QVERIFY(isBillLocked(db, QStringLiteral("KP1")));

    auto checkout = std::make_shared<RecordingCheckout>();
    m_desk->ws.ctx->modules.services().provide<CheckoutOpener>(checkout);
    // The edit holds "12" when + is pressed. Checkout still receives KP1 exactly once, then the
    // window closes and the lock is gone.
    w.EdtItemCode->setText(QStringLiteral("12"));
    QTest::keyClick(w.EdtItemCode, '+');
    QCOMPARE(checkout->bills, QStringList{QStringLiteral("KP1")});
    QVERIFY(!w.isVisible());
    QVERIFY(!isBillLocked(db, QStringLiteral("KP1")));
}

void TestOrderWindow::checkoutNeedsItsRight()
{
    // Removing these Sys_popedom rows leaves the operator without the right, so the checkout
    // button refuses with a message and the window stays open.
    m_desk->db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5"));
    TFrmMz_BuyItem &w = open();
    w.btnCheckOut->click();
    QCOMPARE(texts().last(), QStringLiteral("没有结帐权限,请与系统管理员联系!"));
    QVERIFY(w.isVisible());
}

void TestOrderWindow::itemButtonsAdd()
{
    TFrmMz_BuyItem &w = open();
    // Categories: 足浴按摩, 饮料, timed, sets.
    QCOMPARE(w.T[0]->text(), QStringLiteral("足浴按摩"));
    QCOMPARE(w.T[1]->text(), QStringLiteral("饮料"));
    QCOMPARE(w.T[2]->text(), QStringLiteral("计时计价类"));
    QCOMPARE(w.T[3]->text(), QStringLiteral("套餐类"));
    QVERIFY(w.T[11]->text().isEmpty());
    // Clicking T[1] switches CurKind to WAT. D[0] then reads 可乐 and D[1] is blank.
    w.T[1]->click();
    QCOMPARE(w.CurKind, QStringLiteral("WAT"));
    QCOMPARE(w.D[0]->text(), QStringLiteral("可乐"));
    QVERIFY(w.D[1]->text().isEmpty());
    w.D[0]->click();
    // One click adds one line, W001. That line becomes the selected one and focus moves to
    // EdtChangeNumber.
    QCOMPARE(w.lines().size(), 1);
    QCOMPARE(w.lines().first().DishSN, QStringLiteral("W001"));
    QVERIFY(w.selectedLine());
    QCOMPARE(w.selectedLine()->DishSN, QStringLiteral("W001"));
    QVERIFY(w.EdtChangeNumber->hasFocus() || !w.isActiveWindow());
    // A blank button adds nothing.
    w.D[5]->click();
    QCOMPARE(w.lines().size(), 1);
    // Totals in the grid's caption where this computer asks for them.
    m_desk->setLocalSetting(QStringLiteral("isCalItemMoney"), QStringLiteral("y"));
    w.T[2]->click();
    w.D[0]->click();
    QCOMPARE(w.lines().size(), 2);
    // The expected caption shows place A01, an empty card number, a total of 10.00 and 0.00 under
    // 折送, over the two lines now in the grid.
    QCOMPARE(w.GItembox->title(), QStringLiteral("☆位置:A01 卡单号: 总金额:10.00 折送:0.00)"));
}

void TestOrderWindow::codeEntry()
{
    TFrmMz_BuyItem &w = open();
    // "zzz" matches nothing. Return gives the not-found message and empties the edit for the next
    // try.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("zzz"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QCOMPARE(texts().last(), QStringLiteral("此项目不存在,请重输!"));
    QVERIFY(w.EdtItemCode->text().isEmpty());
    // One match is added at once.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("kl"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QCOMPARE(w.lines().size(), 1);
    QVERIFY(!w.choiceVisible());
    QVERIFY(w.EdtItemCode->text().isEmpty());
    // A single match that cannot be added (no technician choice here) says so.
    m_desk->db().exec(QStringLiteral("UPDATE CY_DishDetail SET isNeedWaiter = 'y', WaiterGroupID = '' WHERE DishSN = '1003'"));
    m_desk->ws.ctx->modules.services().provide<dispatch::ServiceLineDialogs>(nullptr);
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("1003"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QCOMPARE(texts().last(), QStringLiteral("请重新输入!"));
    QCOMPARE(w.lines().size(), 1);
    // The keys - / * empty the edit; an empty edit moves to the quantity.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("ab"));
    // '*' empties the edit instead of being typed; the Return after it, on an empty edit, moves
    // focus to EdtChangeNumber.
    QTest::keyClick(w.EdtItemCode, '*');
    QVERIFY(w.EdtItemCode->text().isEmpty());
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QVERIFY(w.EdtChangeNumber->hasFocus() || !w.isActiveWindow());
}

void TestOrderWindow::choiceBox()
{
    TFrmMz_BuyItem &w = open();
    // "100" matches three items, so Return opens the choice box instead of adding a line.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("100"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QVERIFY(w.choiceVisible());
    QCOMPARE(w.matches().size(), 3);
    // Esc closes the box, not the window.
    QTest::keyClick(w.ChoiceGrid, Qt::Key_Escape);
    QVERIFY(!w.choiceVisible());
    QVERIFY(w.isVisible());
    // Down past the end does nothing; + takes the current match.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("100"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    // With three matches, these presses end on row 2, the last one, and a press there does not
    // move past it.
    w.btnDownItem->click();
    w.btnDownItem->click();
    w.btnDownItem->click();
    QCOMPARE(w.ChoiceGrid->currentIndex().row(), 2);
    // + in the grid adds the match at the current row and closes the box; row 2 is
    // sample.plainItem.
    QTest::keyClick(w.ChoiceGrid, '+');
    QVERIFY(!w.choiceVisible());
    QCOMPARE(w.lines().size(), 1);
    QCOMPARE(w.lines().first().DishSN, m_desk->sample.plainItem);
}

void TestOrderWindow::codeAddBringsNoBoundItems()
{
    Db &db = m_desk->db();
    // Every CK_WaterPrice row is marked as binding, and W001 gets one gift line of
    // sample.plainItem.
    db.exec(QStringLiteral("UPDATE CK_WaterPrice SET isBindItem = 'y'"));
    db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, BindItemTypeFlag, "
                           "BindNumber, BindOpFlag) VALUES ('W001', 'WAT', ?, '修甲', 'NOR', 1, 'Give')"),
            {m_desk->sample.plainItem});
    TFrmMz_BuyItem &w = open();
    // The same W001 added by code "kl" yields a single line: no bound gift comes with a code add.
    QTest::keyClicks(w.EdtItemCode, QStringLiteral("kl"));
    QTest::keyClick(w.EdtItemCode, Qt::Key_Return);
    QCOMPARE(w.lines().size(), 1);
    // A button add of a timed item afterwards brings none of the good's.
    w.T[2]->click();
    w.D[0]->click();
    QCOMPARE(w.lines().size(), 2);
    QCOMPARE(w.lines().last().DishSN, QStringLiteral("9001"));
    // The good through its button brings its bound gift.
    w.T[1]->click();
    w.D[0]->click();
    QCOMPARE(w.lines().size(), 4);
    QCOMPARE(w.lines().last().DishSN, m_desk->sample.plainItem);
    QCOMPARE(w.lines().last().isGive, QStringLiteral("y"));
    QCOMPARE(w.selectedLine()->DishSN, m_desk->sample.plainItem);
    // The gift column says "是" or "否", never the stored flag.
    const QAbstractItemModel *grid = w.BuyitemGrid->model();
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("赠送"));
    // Row 0 is the code-added W001 and is not a gift, so it shows 否; the last row is the gift and
    // shows 是.
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("否"));
    QCOMPARE(grid->index(grid->rowCount() - 1, 0).data().toString(), QStringLiteral("是"));
}

void TestOrderWindow::otherCommandsSayNotAvailable()
{
    // The join of bills is the checkout area's dialog, opened over the
    // window; left at once, the window stays.
    m_desk->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) "
                                     "SELECT ?, OpLsh, 706 FROM Sys_Account WHERE EmployeSN = '002'"),
                      {NewGuidKey()});
    TFrmMz_BuyItem &w = open();
    QString opened;
    // The zero-delay shot is queued before the key press. F6 opens a modal dialog whose event loop
    // runs this lambda, which records the dialog's objectName and rejects it. Without it, keyClick
    // would block on the dialog.
    QTimer::singleShot(0, this, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->reject();
        }
    });
    QTest::keyClick(w.EdtItemCode, Qt::Key_F6);
    QCOMPARE(opened, QStringLiteral("FrmMz_NoCheckOutBill"));
    QVERIFY(w.isVisible());
}

void TestOrderWindow::lookAtIt()
{
    // A missing or non-numeric LUMBA_LOOK_SECONDS reads as 0, which skips the test.
    const int seconds = qEnvironmentVariableIntValue("LUMBA_LOOK_SECONDS");
    if (seconds <= 0)
        QSKIP("LUMBA_LOOK_SECONDS is not set");
    // A set S01 with two parts is added so a person looking at the window also sees a set among
    // the items.
    m_desk->addSetTables();
    m_desk->addSet(QStringLiteral("S01"), QStringLiteral("足浴养生套餐"), 168);
    m_desk->addSetPart(QStringLiteral("S01"), m_desk->sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 1);
    m_desk->addSetPart(QStringLiteral("S01"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), 1);
    m_desk->setLocalSetting(QStringLiteral("isCalItemMoney"), QStringLiteral("y"));
    TFrmMz_BuyItem &w = open();
    // LUMBA_LOOK_SIZE is read as WIDTHxHEIGHT with 1024x768 as the default. A missing part gives
    // an empty string through value(), which toInt turns into 0.
    const QStringList size = qEnvironmentVariable("LUMBA_LOOK_SIZE", QStringLiteral("1024x768")).split(QLatin1Char('x'));
    w.setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    // qWait keeps the event loop running, so the window stays usable for the whole period.
    QTest::qWait(seconds * 1000);
}

QTEST_MAIN(TestOrderWindow)
#include "tst_orderwindow.moc"
