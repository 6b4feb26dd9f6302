// The main window: its buttons and their rights, one child window at a
// time, the first-show work and the lock screen's operator change.
#include "core/ui/NotYetAvailable.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Ids.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "apps/LumbaNet/MainWindowActions.h"
#include "core/Money.h"
#include "tests/fixtures/SampleStore.h"
#include "core/Startup.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "apps/LumbaNet/UntPub_AreaPlaceholder.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QScrollArea>

using namespace lumba;
using namespace lumba::test;

namespace {

// A child window that writes down when it closes and when it is freed.
class TestChild : public TFrmPub_UntLogoForm
{
public:
    // Each construction appends "create <name>" to the shared log, so a test can read the order in
    // which children are made, closed and freed.
    TestChild(AppContext &ctx, QString name, QStringList &log, QWidget *parent)
        : TFrmPub_UntLogoForm(ctx, parent), m_name(std::move(name)), m_log(log)
    {
        m_log << QStringLiteral("create ") + m_name;
    }
    // The destructor writes "free <name>", which lets a test see that the window really was
    // deleted and not only hidden.
    ~TestChild() override { m_log << QStringLiteral("free ") + m_name; }
    QString name() const { return m_name; }

protected:
    // Logs "close <name>" before handing the event on, so the log entry appears even when the base
    // class's own close handling runs afterwards.
    void closeEvent(QCloseEvent *e) override
    {
        m_log << QStringLiteral("close ") + m_name;
        TFrmPub_UntLogoForm::closeEvent(e);
    }

private:
    QString m_name;
    // A reference to the test's list rather than a copy, so the test object's list must outlive
    // every TestChild that writes to it.
    QStringList &m_log;
};

// Paints an image of one colour at the given size (320 x 200 by default) and returns it encoded as
// JPEG bytes, the form in which the tests put pictures into the configuration row.
QByteArray jpeg(const QColor &colour, QSize size = QSize(320, 200))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer writes straight into bytes, so the encoded picture is in the returned array once
    // save finishes.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it; a slot
// with a _data partner runs once per row that the partner adds.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyButtonIsThere();
    void menuButtonsReturnToNormal();
    void rightsOnButtons_data();
    void rightsOnButtons();
    void oneChildAtATime();
    void pagesNeverGrowTheFrame();
    void areasNotYetInTheProgram();
    void skinCheckOpensItsMenu();
    void nothingOpensBeforeTheFirstShow();
    void firstShowPicturesAndLabels();
    void unreadablePictureKeepsThePicture();
    void orphanQueueRowsRemovedAtFirstShow();
    void balanceRebuildWhenTheIniAsks_data();
    void balanceRebuildWhenTheIniAsks();
    void programRebuildsFromTheCardValueLog_data();
    void programRebuildsFromTheCardValueLog();
    void headOfficeUnreachable();
    void remindersOnActivation_data();
    void remindersOnActivation();
    void modalWindowsAndTechnicianStatus();
    void lockScreenShowsTheNewOperator();
    void exitClosesEverything();

private:
    // Creates an operator account and gives it exactly the listed rights, returning the account's
    // new key.
    QString addOperator(const QString &sn, const QString &name, const QList<int> &rights);
    // Builds the main window over the shared workstation context, with a modal hook that records
    // each window instead of running it.
    std::unique_ptr<TFrmLumbaQianTaiNet> makeWindow(WindowRegistry registry = testModules().windows());

    // The workstation is built on this database, so cleanup frees the workstation before the
    // database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    // Entries written by TestChild instances, in the order they happened.
    QStringList m_log;
    // Class names of the windows the main window handed to runModal, in order.
    QStringList m_modal;
};

void TestMainWindow::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    // Every test starts as operator "002"; the tests below expect the operator label to read "收银员"
    // for that login.
    m_ws->loginAs(QStringLiteral("002"));
    m_log.clear();
    m_modal.clear();
}

void TestMainWindow::cleanup()
{
    // The workstation goes first because it holds a reference to the database that m_db owns.
    m_ws.reset();
    m_db.reset();
}

QString TestMainWindow::addOperator(const QString &sn, const QString &name, const QList<int> &rights)
{
    // The generated key joins the account row to each of its Sys_popedom rights rows.
    const QString opLsh = NewGuidKey();
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, Password, isStop, HotelID) "
                                   "VALUES (?, ?, ?, '', 'n', '01')"),
                    {opLsh, sn, name});
    // One Sys_popedom row per right number; an empty list leaves the operator with no rights rows
    // at all.
    for (int r : rights)
        m_ws->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                        {NewGuidKey(), opLsh, r});
    return opLsh;
}

std::unique_ptr<TFrmLumbaQianTaiNet> TestMainWindow::makeWindow(WindowRegistry registry)
{
    auto w = std::make_unique<TFrmLumbaQianTaiNet>(*m_ws->ctx, std::move(registry));
    // Replaces running a modal window with recording it, so tests never block on a dialog. A
    // placeholder page also records its window class: for example,
    // "lumba::TFrmPub_AreaPlaceholder:TFrmCs_FindCardInfo".
    w->runModal = [this](QWidget *window) {
        QString name = QString::fromLatin1(window->metaObject()->className());
        if (auto *p = qobject_cast<TFrmPub_AreaPlaceholder *>(window))
            name += QLatin1Char(':') + p->windowClass();
        m_modal << name;
        // The hook is handed the window and frees it here, because nothing else deletes a window
        // that was never run.
        delete window;
    };
    return w;
}

void TestMainWindow::everyButtonIsThere()
{
    auto w = makeWindow();
    // The button table must hold 25 entries, and each control must have an action whose text is
    // exactly its caption.
    QCOMPARE(mainButtons().size(), 25);
    for (const MainButton &b : mainButtons()) {
        QAction *a = w->buttonAction(b.control);
        QVERIFY2(a, qPrintable(b.control));
        QCOMPARE(a->text(), b.caption);
    }
    // Returns -1 when the tool button or its menu is missing, so a missing menu fails the
    // comparison below instead of dereferencing null.
    const auto menuOf = [&](const QString &name) {
        auto *button = w->findChild<QToolButton *>(name);
        return button && button->menu() ? button->menu()->actions().size() : -1;
    };
    QCOMPARE(menuOf(QStringLiteral("btnWaiterMenu")), 3);
    QCOMPARE(menuOf(QStringLiteral("btnFitnessMenu")), 6);
    QCOMPARE(w->findChild<QToolButton *>(QStringLiteral("btnWaiterMenu"))->text(), QStringLiteral("技师"));
    QCOMPARE(w->findChild<QToolButton *>(QStringLiteral("btnFitnessMenu"))->text(), QStringLiteral("健身业务"));
    // The cashier button sits on the top toolbar and the lock button on the bottom one.
    QVERIFY(w->TopToolBar->actions().contains(w->buttonAction(QStringLiteral("btnInComeGL"))));
    QVERIFY(w->BottomToolBar->actions().contains(w->buttonAction(QStringLiteral("btnLockScreen"))));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
}

// On a touch screen no "mouse left" follows a tap: the menu buttons go back
// to normal when their menu closes.
void TestMainWindow::menuButtonsReturnToNormal()
{
    auto w = makeWindow();
    w->show();
    for (const QString &name : {QStringLiteral("btnWaiterMenu"), QStringLiteral("btnFitnessMenu")}) {
        auto *button = w->findChild<QToolButton *>(name);
        QVERIFY(button);
        button->setAttribute(Qt::WA_UnderMouse, true); // as a tap leaves it
        // showMenu runs the menu in its own event loop and does not return until the menu closes.
        // The zero-delay timer, queued first, fires inside that loop and closes the menu.
        QTimer::singleShot(0, button->menu(), &QMenu::close);
        button->showMenu();
        // Once the menu is closed, the button must be neither pressed nor marked as under the
        // mouse.
        QVERIFY(!button->isDown());
        QVERIFY(!button->testAttribute(Qt::WA_UnderMouse));
    }
}

void TestMainWindow::rightsOnButtons_data()
{
    // Each row gives a button, the rights its operator holds, and whether pressing the button
    // opens its window.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<bool>("opens");
    QTest::newRow("收银 with checkout only") << "btnInComeGL" << QList<int>{5} << true;
    QTest::newRow("收银 with opening only") << "btnInComeGL" << QList<int>{3} << true;
    QTest::newRow("收银 without 3, 4, 5") << "btnInComeGL" << QList<int>{7, 701} << false;
    QTest::newRow("上钟控制 with 701") << "btnShiftControl" << QList<int>{701} << true;
    QTest::newRow("上钟控制 without") << "btnShiftControl" << QList<int>{5} << false;
    QTest::newRow("技师排钟 with 7") << "btnWaiterPaiZhong" << QList<int>{7} << true;
    QTest::newRow("技师排钟 without") << "btnWaiterPaiZhong" << QList<int>{701} << false;
    QTest::newRow("储物柜租用 with 53") << "btnCabinetZY" << QList<int>{53} << true;
    QTest::newRow("储物柜租用 without") << "btnCabinetZY" << QList<int>{54} << false;
    QTest::newRow("私教购买 with 54") << "btnGmSJ" << QList<int>{54} << true;
    QTest::newRow("私教消费 without") << "btnSJXF" << QList<int>{53} << false;
    QTest::newRow("积分兑换 with 1999") << "btnJiFenDH" << QList<int>{1999} << true;
    QTest::newRow("积分兑换 without") << "btnJiFenDH" << QList<int>{} << false;
    QTest::newRow("会员 needs none") << "btnMemberGL" << QList<int>{} << true;
    QTest::newRow("系统 needs none") << "btnGuanJiaGL" << QList<int>{} << true;
}

void TestMainWindow::rightsOnButtons()
{
    QFETCH(QString, control);
    QFETCH(QList<int>, rights);
    QFETCH(bool, opens);
    // Operator "301" holds only the row's rights, so the outcome depends on those rights alone.
    addOperator(QStringLiteral("301"), QStringLiteral("部分权限"), rights);
    m_ws->loginAs(QStringLiteral("301"));
    // findMainButton gives null for an unknown control; QVERIFY then stops the row before b is
    // used.
    const MainButton *b = findMainButton(control);
    QVERIFY(b);
    // The program's windows with stand-ins: their rights stay the descriptors'.
    WindowRegistry reg = testModules().windows();
    // The member page becomes a TestChild named "member", so the refusal case can check that it is
    // still the open child.
    reg.add(QStringLiteral("TFrmHY_MemberIndex"), [this](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, QStringLiteral("member"), m_log, parent);
    });
    // The button's own window class is swapped for a TestChild named after that class, so the
    // opening case can tell which window appeared.
    reg.add(b->windowClass, [this, b](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, b->windowClass, m_log, parent);
    });
    auto w = makeWindow(reg);
    w->show();
    // Something open already: a refusal leaves it as it is.
    w->buttonClick(QStringLiteral("btnMemberGL"));
    // Clearing the log and the prompts leaves only what the triggered action itself does.
    m_log.clear();
    m_ws->prompter.clear();
    // Triggers the action rather than calling buttonClick, so the toolbar action path is the one
    // under test.
    w->buttonAction(control)->trigger();
    if (opens) {
        QVERIFY(m_ws->prompter.shown.isEmpty());
        auto *child = dynamic_cast<TestChild *>(w->currentChild());
        QVERIFY(child);
        QCOMPARE(child->name(), b->windowClass);
        QCOMPARE(w->childCount(), 1);
    } else {
        // A refusal is one warning titled "提示" with this exact text.
        QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
        QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Warning);
        QCOMPARE(m_ws->prompter.shown.first().title, QStringLiteral("提示"));
        // An empty log means the member child was not closed or freed and nothing new was created.
        QVERIFY(m_log.isEmpty());
        auto *child = dynamic_cast<TestChild *>(w->currentChild());
        QVERIFY(child);
        QCOMPARE(child->name(), QStringLiteral("member"));
    }
}

void TestMainWindow::oneChildAtATime()
{
    // Only the cashier console and the member page are registered, each as a logging TestChild.
    WindowRegistry reg;
    reg.add(QStringLiteral("TFrmMz_Proscenim"), [this](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, QStringLiteral("console"), m_log, parent);
    });
    reg.add(QStringLiteral("TFrmHY_MemberIndex"), [this](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, QStringLiteral("member"), m_log, parent);
    });
    auto w = makeWindow(reg);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->buttonClick(QStringLiteral("btnInComeGL"));
    QCOMPARE(w->childCount(), 1);
    QWidget *console = w->currentChild();
    // The child is embedded inside the cover picture, not shown as its own top-level window, and
    // takes the cover's full size.
    QVERIFY(!console->isWindow());
    QVERIFY(w->SoftCoverImg->isAncestorOf(console));
    QCOMPARE(console->size(), w->SoftCoverImg->size());
    w->buttonClick(QStringLiteral("btnMemberGL"));
    // The console's own closing work runs, and it is freed, before the member menu is made.
    QCOMPARE(m_log, (QStringList{QStringLiteral("create console"), QStringLiteral("close console"),
                                 QStringLiteral("free console"), QStringLiteral("create member")}));
    QCOMPARE(w->childCount(), 1);
    // The same area again gives a fresh window.
    w->buttonClick(QStringLiteral("btnMemberGL"));
    QCOMPARE(w->childCount(), 1);
    // mid(4) skips the four entries above: reopening the same area closes and frees the old member
    // window before a new one is made.
    QCOMPARE(m_log.mid(4), (QStringList{QStringLiteral("close member"), QStringLiteral("free member"),
                                        QStringLiteral("create member")}));
    // A child that closes itself leaves the cover picture free.
    w->currentChild()->close();
    // QTRY polls while events are processed, since the count and the "free" entry may only arrive
    // after the close has been handled.
    QTRY_COMPARE(w->childCount(), 0);
    QTRY_VERIFY(m_log.last() == QLatin1String("free member"));
}

// The rotation board's colour legend makes the board taller than a 1024 x
// 768 screen: the board scrolls inside the frame, and the frame keeps the
// screen's size for every page opened after it.
void TestMainWindow::pagesNeverGrowTheFrame()
{
    // Logs in as "001" in place of init's "002".
    m_ws->loginAs(QStringLiteral("001"));
    auto w = makeWindow();
    w->setGeometry(0, 0, 1024, 768);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->buttonClick(QStringLiteral("btnWaiterPaiZhong"));
    QWidget *board = w->currentChild();
    QVERIFY(board);
    auto *legend = board->findChild<QPushButton *>(QStringLiteral("btnLegend"));
    QVERIFY(legend);
    // Opening the legend makes the board taller than the screen; processEvents lets the layout
    // settle before the sizes are read.
    legend->click();
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), QSize(1024, 768));
    // The frame's minimum size hint stays within 1024 x 768, so layout cannot force the window
    // past the screen.
    QVERIFY(w->minimumSizeHint().height() <= 768);
    QVERIFY(w->minimumSizeHint().width() <= 1024);
    auto *dock = w->findChild<QScrollArea *>(QStringLiteral("ChildDock"));
    QVERIFY(dock);
    QVERIFY(dock->isAncestorOf(board));
    QVERIFY(dock->geometry().bottom() < 768);
    // The board keeps at least its minimum height, so the extra height scrolls inside ChildDock
    // instead of being squeezed.
    QVERIFY(board->height() >= board->minimumSizeHint().height());

    // A later page fills the frame as it stands.
    w->buttonClick(QStringLiteral("btnHrGzKq"));
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), QSize(1024, 768));
    QWidget *menu = w->currentChild();
    QVERIFY(menu);
    // The later page reuses the single ChildDock rather than adding a second one.
    QCOMPARE(w->findChildren<QScrollArea *>(QStringLiteral("ChildDock")).size(), 1);
    QCOMPARE(menu->size(), w->SoftCoverImg->size());
    // The page's bottom edge, mapped into window coordinates, lies within the 768-pixel screen.
    QVERIFY(menu->mapTo(w.get(), QPoint(0, menu->height())).y() <= 768);
}

void TestMainWindow::areasNotYetInTheProgram()
{
    // With no windows registered, every child area falls back to the placeholder page.
    WindowRegistry empty;
    auto w = makeWindow(empty);
    w->show();
    for (const MainButton &b : mainButtons()) {
        const WindowDescriptor *d = w->windows().descriptor(b.windowClass);
        // Only buttons that open a child and whose descriptor, if any, carries no rights are
        // checked here.
        if (b.action != MainAction::OpenChild || (d && !d->rights.isEmpty()))
            continue;
        w->buttonClick(b.control);
        auto *page = qobject_cast<TFrmPub_AreaPlaceholder *>(w->currentChild());
        QVERIFY2(page, qPrintable(b.control));
        QCOMPARE(page->windowClass(), b.windowClass);
        QCOMPARE(page->lblMessage->text(), notYetAvailableText(b.caption));
        QCOMPARE(w->childCount(), 1);
    }
    // The placeholder text drops the spaces in a caption: "私  教 购 买" becomes "“私教购买”功能暂未开放。".
    QCOMPARE(notYetAvailableText(QStringLiteral("私  教 购 买")), QStringLiteral("“私教购买”功能暂未开放。"));
    // btnSkRc goes through runModal, so its placeholder is recorded under TFrmQT_MemberShuKaEnter
    // instead of becoming the child.
    w->buttonClick(QStringLiteral("btnSkRc"));
    QCOMPARE(m_modal, QStringList{QStringLiteral("lumba::TFrmPub_AreaPlaceholder:TFrmQT_MemberShuKaEnter")});
}

// "皮肤诊断" opens the skin care's menu for every operator, not the
// "not yet available" page.
void TestMainWindow::skinCheckOpensItsMenu()
{
    auto w = makeWindow();
    w->show();
    w->buttonClick(QStringLiteral("btnSkinCheck"));
    QWidget *menu = w->currentChild();
    QVERIFY(menu);
    QVERIFY(!qobject_cast<TFrmPub_AreaPlaceholder *>(menu));
    // The real skin-care menu is recognised by its object name, which equals its window class.
    QCOMPARE(menu->objectName(), QStringLiteral("TFrmQT_SkinCheckIndex"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestMainWindow::nothingOpensBeforeTheFirstShow()
{
    auto w = makeWindow();
    // Before the first show CanOpen is false, and OpenChildForm does nothing.
    QVERIFY(!w->CanOpen);
    w->OpenChildForm(QStringLiteral("TFrmHY_MemberIndex"), QStringLiteral("会员"));
    QCOMPARE(w->childCount(), 0);
    w->show();
    QVERIFY(w->CanOpen);
    w->OpenChildForm(QStringLiteral("TFrmHY_MemberIndex"), QStringLiteral("会员"));
    QCOMPARE(w->childCount(), 1);
}

void TestMainWindow::firstShowPicturesAndLabels()
{
    auto &config = m_ws->ctx->CY_Dm->qrySys_config;
    // The red logo (320 x 200) and the blue cover (800 x 500) are stored, then posted so that the
    // first show reads them.
    config.setValue(QStringLiteral("SoftLogoImg"), jpeg(Qt::red));
    config.setValue(QStringLiteral("SoftCoverImg"), jpeg(Qt::blue, QSize(800, 500)));
    config.post();
    auto w = makeWindow();
    w->show();
    QVERIFY(!w->SoftLogoImg->pixmap().isNull());
    QVERIFY(!w->SoftCoverImg->picture().isNull());
    // The cover keeps the picture at its stored 800 x 500 size.
    QCOMPARE(w->SoftCoverImg->picture().size(), QSize(800, 500));
    QCOMPARE(w->LabelHotelName->text(), QStringLiteral(" ★ 沐足养生会所 ★ "));
    QCOMPARE(w->LabelOperator->text(), QStringLiteral("收银员"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestMainWindow::unreadablePictureKeepsThePicture()
{
    auto &config = m_ws->ctx->CY_Dm->qrySys_config;
    // Bytes that do not decode as a picture.
    config.setValue(QStringLiteral("SoftLogoImg"), QByteArray("not a picture"));
    auto w = makeWindow();
    w->show();
    // The logo stays empty, yet the operator label is still filled, so the rest of the first-show
    // work goes on.
    QVERIFY(w->SoftLogoImg->pixmap().isNull());
    QVERIFY(w->SoftCoverImg->picture().isNull());
    QCOMPARE(w->LabelOperator->text(), QStringLiteral("收银员"));
}

void TestMainWindow::orphanQueueRowsRemovedAtFirstShow()
{
    Db &db = m_ws->db();
    // Only group G1 exists, so the rows below for G2 and G3 refer to no group.
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES ('G1', '足疗', 1)"));
    // Each group gets one row in each of the two queue tables, six rows in all.
    for (const char *group : {"G1", "G2", "G3"}) {
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, SvrStatus) "
                               "VALUES (?, '011', '小红', 0)"),
                {QString::fromLatin1(group)});
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode, SvrStatus) VALUES (?, '011', 0)"),
                {QString::fromLatin1(group)});
    }
    auto w = makeWindow();
    w->show();
    // After the first show each table keeps just the G1 row; the G2 and G3 rows are deleted.
    for (const char *table : {"SN_WaiterGroupOrder", "SN_WaiterGroupBanCi"}) {
        const auto rows = db.rows(QStringLiteral("SELECT WaiterGroupID FROM %1").arg(QString::fromLatin1(table)));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("G1"));
    }
}

void TestMainWindow::balanceRebuildWhenTheIniAsks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("rebuilt");
    // An empty value stands for the key not being written to the ini at all.
    QTest::newRow("absent") << "" << false;
    QTest::newRow("n") << "n" << false;
    QTest::newRow("y") << "y" << true;
}

void TestMainWindow::balanceRebuildWhenTheIniAsks()
{
    QFETCH(QString, value);
    QFETCH(bool, rebuilt);
    // When the row's value is empty, nothing is written, so the key is absent.
    if (!value.isEmpty())
        IniFile(iniPath()).write(QStringLiteral("Member"), QStringLiteral("isBalanceMemberJiFenValue"), value);
    int calls = 0;
    auto w = makeWindow();
    // The stub counts calls, checks that the head office connection is open at that moment, then
    // throws. The show must swallow the error: no prompt, and the connection stays open.
    w->rebuildCardBalances = [&calls](AppContext &ctx) {
        ++calls;
        QVERIFY(ctx.PubDM.ZdAdoConn().isOpen());
        throw DbError(QStringLiteral("a failure here is ignored"));
    };
    w->show();
    // Only "y" triggers the rebuild, and it runs exactly once.
    QCOMPARE(calls, rebuilt ? 1 : 0);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QVERIFY(m_ws->ctx->PubDM.ZdAdoConn().isOpen());
}

void TestMainWindow::programRebuildsFromTheCardValueLog_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("balance");
    // With "y" the balance is rebuilt from the log to 100; without it, the cached 0 stays.
    QTest::newRow("asked") << "y" << "100";
    QTest::newRow("not asked") << "" << "0";
}

// The program's own rebuild: a card whose cached balance is behind its log.
void TestMainWindow::programRebuildsFromTheCardValueLog()
{
    QFETCH(QString, value);
    QFETCH(QString, balance);
    if (!value.isEmpty())
        IniFile(iniPath()).write(QStringLiteral("Member"), QStringLiteral("isBalanceMemberJiFenValue"), value);
    // Opens the head office database so the card and its log can be written there before the
    // window exists.
    m_ws->ctx->PubDM.openHeadOffice(nullptr);
    Db &zd = m_ws->ctx->PubDM.ZdAdoConn();
    // Card MW1 caches a balance of 0 while its log below records a top-up (CZ) of 100.
    zd.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardGroupID, MoneyOrTimes, NowJiFen, XFMoneyOrTimes, CzSumMoney) "
                           "VALUES ('MW1', 'IdCard', 0, 0, 0, 0)"));
    zd.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardValue, "
                           "JiFenValue, ZsCardValue, GzCheckMoney) VALUES ('mw1', '01', 'IdCard', 'CZ', 'MW1', 100, 0, 0, 0)"));
    // rebuildCardBalances is left as built, so the window's own rebuild runs.
    auto w = makeWindow();
    w->show();
    // Compares as Money: "100" becomes fromYuan(100) and "0" becomes fromYuan(0).
    QCOMPARE(Money::fromVariant(zd.scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'MW1'"))),
             Money::fromYuan(balance.toInt()));
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestMainWindow::remindersOnActivation_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("asked for") << "y" << QStringList{QStringLiteral("lumba::customer::TFrmCs_TodayAwoke")};
    QTest::newRow("not asked for") << "n" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

// The computer's isClientServiceHint decides whether activating the main
// window shows today's reminders.
void TestMainWindow::remindersOnActivation()
{
    QFETCH(QString, hint);
    QFETCH(QStringList, shown);
    // Sets the computer's local configuration flag before the window is built.
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("isClientServiceHint"), hint);
    auto w = makeWindow();
    w->show();
    w->activateWindow();
    // Waits until the window is really active, since activation is what triggers the reminders.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (shown.isEmpty()) {
        // An absence cannot be polled for, so the test waits a fixed 100 ms and then checks that
        // nothing was shown.
        QTest::qWait(100);
        QCOMPARE(m_modal, QStringList());
    } else {
        // QTRY polls because the reminder window can arrive after activation has been processed.
        QTRY_COMPARE(m_modal, shown);
    }
}

void TestMainWindow::headOfficeUnreachable()
{
    // A second workstation whose head-office section names a database that cannot open.
    const IniFile ini(iniPath());
    // SQLite gets a file path inside a directory that does not exist; other drivers get a database
    // name that is not on the server.
    if (driverUnderTest() == DbDriver::Sqlite)
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), m_db->dir() + QStringLiteral("/missing/dir/zd.db"));
    else
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
    // A separate context with its own scripted prompter and fixed clock, started from the ini
    // edited above.
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    // Startup still reports Ready even though the head office cannot be opened.
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
    const auto row = ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                 "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '002'"));
    // The session is filled from operator "002"'s account joined with its corp row.
    ctx.session.setRow(*row);
    TFrmLumbaQianTaiNet w(ctx, WindowRegistry());
    QStringList modal;
    w.runModal = [&modal](QWidget *window) {
        modal << QString::fromLatin1(window->metaObject()->className());
        delete window;
    };
    w.show();
    QVERIFY2(prompter.shown.isEmpty(), "the first show opens the head office silently");
    QVERIFY(!ctx.PubDM.ZdAdoConn().isOpen());
    // Each of these head-office buttons shows only the network message, with the Information icon.
    for (const QString control : {QStringLiteral("btnFindCard"), QStringLiteral("btnWake"), QStringLiteral("btnJiFenDH")}) {
        prompter.clear();
        w.buttonClick(control);
        // 积分兑换 never gets as far as its right (the cashier does not hold 1999).
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(prompter.shown.first().icon, Prompter::Icon::Information);
    }
    // No modal window ran and no child opened for any of the three buttons.
    QVERIFY(modal.isEmpty());
    QCOMPARE(w.childCount(), 0);
}

void TestMainWindow::modalWindowsAndTechnicianStatus()
{
    WindowRegistry reg;
    reg.add(QStringLiteral("TFrmHY_MemberIndex"), [this](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, QStringLiteral("member"), m_log, parent);
    });
    auto w = makeWindow(reg);
    w->show();
    w->buttonClick(QStringLiteral("btnMemberGL"));
    // btnFindCard goes to runModal as a placeholder, so the member child stays open.
    w->buttonClick(QStringLiteral("btnFindCard"));
    QCOMPARE(w->childCount(), 1); // a modal window leaves the child open
    // btnWaiterStatus closes and frees the open member child before its own modal runs.
    w->buttonClick(QStringLiteral("btnWaiterStatus"));
    QCOMPARE(w->childCount(), 0);
    QCOMPARE(m_log.last(), QStringLiteral("free member"));
    QCOMPARE(m_modal, (QStringList{QStringLiteral("lumba::TFrmPub_AreaPlaceholder:TFrmCs_FindCardInfo"),
                                   QStringLiteral("lumba::TFrmPub_AreaPlaceholder:TFrmCs_WaiterStatus")}));
}

void TestMainWindow::lockScreenShowsTheNewOperator()
{
    // Operator "401" holds no rights; the next line gives it the audit card K401.
    addOperator(QStringLiteral("401"), QStringLiteral("夜班经理"), {});
    m_ws->db().exec(QStringLiteral("UPDATE Sys_Account SET AuditKaHao = 'K401' WHERE EmployeSN = '401'"));
    auto w = makeWindow();
    // Inside the modal lock window, the hook acts as the person unlocking: it checks card K401,
    // expects Authorised, and makes that account the operator before the window is freed.
    w->runModal = [this](QWidget *window) {
        m_modal << QString::fromLatin1(window->metaObject()->className());
        // The person at the screen unlocks with a card.
        SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ScreenSet"));
        const auto check = audit.checkCard(QStringLiteral("K401"), QString());
        QCOMPARE(check.step, SupervisorAudit::Step::Authorised);
        audit.becomeOperator(*check.account);
        delete window;
    };
    w->show();
    QCOMPARE(w->LabelOperator->text(), QStringLiteral("收银员"));
    w->buttonClick(QStringLiteral("btnLockScreen"));
    QCOMPARE(m_modal, QStringList{QStringLiteral("lumba::TFrmSys_MulAudioPicShow")});
    // After the modal returns, the operator label shows the new operator while the hotel name
    // stays the same.
    QCOMPARE(w->LabelOperator->text(), QStringLiteral("夜班经理"));
    QCOMPARE(w->LabelHotelName->text(), QStringLiteral(" ★ 沐足养生会所 ★ "));
    // The session itself now belongs to employee "401".
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("401"));
}

void TestMainWindow::exitClosesEverything()
{
    WindowRegistry reg;
    reg.add(QStringLiteral("TFrmHY_MemberIndex"), [this](AppContext &ctx, QWidget *parent) -> QWidget * {
        return new TestChild(ctx, QStringLiteral("member"), m_log, parent);
    });
    auto w = makeWindow(reg);
    w->show();
    w->buttonClick(QStringLiteral("btnMemberGL"));
    // btnClose closes the open child, logging "close member", and hides the main window.
    w->buttonClick(QStringLiteral("btnClose"));
    QCOMPARE(w->childCount(), 0);
    QVERIFY(m_log.contains(QStringLiteral("close member")));
    QVERIFY(!w->isVisible());
}

// Generates main, which creates the application object and runs the TestMainWindow slots.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
