// The catalogue screens fit the screens of the shop's PCs (1024 x 768 and
// 1366 x 768) with a small catalogue in them: docked in the item menu under
// the main window's tool bars, or shown as their dialogs, no button, label,
// group or column caption is cut, no page tab is hidden and every list that
// has rows shows them. A picture of each is written for the eye
// (LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/ui/Pub_UntDoubleTable.h"
#include "core/ui/TouchStyle.h"
#include "frontdesk/Lockers.h"
#include "frontdesk/SetItems.h"
#include "frontdesk/SpecialPrices.h"
#include "frontdesk/TimedItems.h"
#include "frontdesk/ui/UntCY_DishNum.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "frontdesk/ui/UntPub_TaoCaiItem.h"
#include "frontdesk/ui/UntCY_DishChoice.h"
#include "frontdesk/ui/UntCY_Other.h"
#include "frontdesk/ui/UntMz_RoomSet.h"
#include "frontdesk/ui/UntMz_RoomSetDetail.h"
#include "frontdesk/ui/UntMz_WaterItem.h"
#include "frontdesk/ui/UntMz_WaterItemDetail.h"
#include "frontdesk/ui/UntMz_XiaoFeiItem.h"
#include "frontdesk/ui/UntMz_XiaoFeiItemDetail.h"
#include "frontdesk/ui/UntMz_ZhongFangOther.h"
#include "frontdesk/ui/UntQT_ProductIndex.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

// What the main window leaves of the screen under its tool bars.
constexpr int kToolBarsHeight = 150;

// The screenshot folder comes from LUMBA_SCREENSHOT_DIR whenever that variable is set. Otherwise
// pictures land in the test database's own folder, and callers join a file name to it with
// QDir::filePath.
QString screenshotDir(const TestDb &t)
{
    return qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR") ? qEnvironmentVariable("LUMBA_SCREENSHOT_DIR") : t.dir();
}

// Every shown caption of the window that does not fit its control.
QStringList cutCaptions(QWidget *form)
{
    // Each fault is one "objectName: kind caption" string, so a single failing report lists every
    // cut control of every page at once.
    QStringList cut;
    const QString where = form->objectName() + QStringLiteral(": ");
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        // Hidden buttons and buttons without text are skipped, since nothing of theirs can be cut.
        if (!b->isVisible() || b->text().isEmpty() || b->inherits("QTabBar"))
            continue;
        // A button narrower than its minimum size hint cannot show its whole text. For example,
        // with a hint of 90 and a width of 84 the button is reported; with a width of 90 it is
        // not.
        if (b->width() < b->minimumSizeHint().width())
            cut << where + QStringLiteral("button ") + b->text();
    }
    for (QLabel *l : form->findChildren<QLabel *>()) {
        // Word-wrapped labels can break their text over several lines, and labels holding a pixmap
        // show no text, so neither kind is measured against its hint.
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        if (l->width() < l->minimumSizeHint().width())
            cut << where + QStringLiteral("label ") + l->text();
    }
    for (QGroupBox *g : form->findChildren<QGroupBox *>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        // The title needs its text advance plus 16 pixels of room. A title 96 pixels wide
        // therefore needs a group at least 112 pixels wide; at 111 it is reported.
        if (g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 16)
            cut << where + QStringLiteral("group ") + g->title();
    }
    for (QTableView *grid : form->findChildren<QTableView *>()) {
        // A grid without a model has no columns or captions to measure.
        if (!grid->isVisible() || !grid->model())
            continue;
        QHeaderView *h = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // Columns the header hides are not on screen, so their captions are not judged.
            if (h->isSectionHidden(c))
                continue;
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The caption's own width: what the header asks for less its margins.
            const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            // Worked example: with a size hint of 100 and a PM_HeaderMargin of 4, the caption
            // needs 92 pixels. A 91-pixel section is reported and a 92-pixel one is not.
            if (h->sectionSize(c) < h->sectionSizeHint(c) - margins)
                cut << where + QStringLiteral("column ") + caption;
        }
        // A sideways scroll bar means the columns together are wider than the grid, which counts
        // as a fault even when every single caption fits.
        if (grid->horizontalScrollBar()->isVisible())
            cut << where + QStringLiteral("sideways scroll bar in ") + grid->objectName();
    }
    for (QTabBar *bar : form->findChildren<QTabBar *>()) {
        if (!bar->isVisible())
            continue;
        // A tab counts as hidden when its rectangle is invalid or ends past the bar's right edge.
        // It counts as cut when the rectangle is narrower than the advance of its text.
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->tabRect(i).isValid() || bar->tabRect(i).right() > bar->width()
                || bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                cut << where + QStringLiteral("tab ") + bar->tabText(i);
    }
    return cut;
}

// Every shown list of the window that has rows to show and shows none.
QStringList emptyGrids(QWidget *form)
{
    QStringList empty;
    // Only grids whose dynamic property "hasRows" the caller has set true are judged. A grid
    // without the property reads false through toBool, so unmarked grids are never reported.
    for (QTableView *grid : form->findChildren<QTableView *>())
        if (grid->isVisible() && grid->model() && grid->model()->rowCount() == 0
            && grid->property("hasRows").toBool())
            empty << form->objectName() + QStringLiteral(": ") + grid->objectName();
    return empty;
}

// The page control of a list window or an editor.
QTabWidget *pagesOf(QWidget *form)
{
    // Each of the three window kinds keeps its page control in a member of its own. Any other form
    // yields null, which every caller counts as a single page.
    if (auto *list = qobject_cast<TFrmPub_UntRightMain *>(form))
        return list->pgc;
    if (auto *editor = qobject_cast<TFrmPub_UntPopWin *>(form))
        return editor->pgc;
    if (auto *bill = qobject_cast<TFrmPub_UntDoubleTable *>(form))
        return bill->PageControl1;
    return nullptr;
}

void settle(QWidget *w)
{
    // Waits until the window system exposes the window, then runs pending events so layouts settle
    // before any size is read. A failed wait records the failure but returns only from this
    // helper.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
}

// Opens a list window's editor on its current row through the window's own
// button; `look` is shown the editor in place of its modal run.
template <class List>
void openThrough(AppContext &ctx, void (List::*open)(), const std::function<void(TFrmPub_UntLogoForm *)> &look)
{
    // The list is built over the shop's context and given look in place of its modal run. It is
    // shown so its grid and current row exist, then the member under test is called. The list is
    // deleted only after that call returns, which is after look has closed the editor.
    auto *list = new List(ctx);
    list->runModal = look;
    list->show();
    (list->*open)();
    delete list;
}

// A set with a part, a timed item with its bands, a special price, a
// locker type with a locker and an ingredient: rows for the set-up screens
// beyond the items.
void addSetupRows(Workstation &ws, const SampleCatalogue &c)
{
    Db &db = ws.db();
    // The set and timed-item stores are both built with the code "01" as it stands; the special
    // price and locker stores take none.
    SetItems sets(db, QStringLiteral("01"));
    SetRow set = sets.newSet();
    set.TaoCaiID = QStringLiteral("1001");
    set.TaoCaiName = QStringLiteral("足浴套餐");
    set.UnitID = c.unitClock;
    QList<SetPartRow> parts = {sets.newPart(set.TaoCaiID, c.footMassage, QStringLiteral("足疗60分钟"), QStringLiteral("NOR"), c.unitClock)};
    // The set TaoCaiID 1001 is saved together with its single part, which names the foot massage
    // item in the clock unit.
    sets.save(set, true, {}, {}, parts);
    TimedItems timed(db, ws.clock, QStringLiteral("01"));
    TimedItemSetup t = timed.newItem();
    t.item.DishSN = QStringLiteral("T01");
    t.item.DishName = QStringLiteral("包房计时");
    // One hour band ending at hour 2 and one time band from 00:00 to 00:00 are made for the timed
    // item, both keyed by its DishSN T01.
    t.hourBands = {timed.newHourBand(t.item.DishSN)};
    t.hourBands[0].EndHour = 2;
    t.timeBands = {timed.newTimeBand(t.item.DishSN)};
    t.timeBands[0].StartTime = QStringLiteral("00:00");
    t.timeBands[0].EndTime = QStringLiteral("00:00");
    timed.save(t, true, {});
    SpecialPrices prices(db, ws.clock);
    prices.save(prices.newRow(c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle), true);
    Lockers lockers(db);
    LockerTypeRow type = lockers.newType();
    type.CabinetTypeName = QStringLiteral("男宾柜");
    lockers.saveType(type, true);
    // The locker is made from the saved type, so it belongs to that type before its code M001 is
    // set and it is saved.
    LockerRow locker = Lockers::newLocker(type);
    locker.CabinetCode = QStringLiteral("M001");
    lockers.saveLocker(locker, true, {});
    // The foot massage item is marked isCanCleft = 'y'. The unit transform K1 (24 small units to
    // one large unit) is named through KeyID by the CY_DishDatum row, which ties the foot massage
    // item to the cola good.
    db.exec(QStringLiteral("UPDATE CY_DishDetail SET isCanCleft = 'y' WHERE DishSN = ?"), {c.footMassage});
    db.exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, LargeUnitName, TransformNumber, SmallUnitName) "
                           "VALUES ('K1', '箱', 24, '瓶')"));
    db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, GoodsName, KeyID, KeyUnitName, "
                           "MatchNum) VALUES ('D1', ?, 'NOR', ?, '可乐', 'K1', '瓶', 1)"),
            {c.footMassage, c.cola});
}

} // namespace

class TestCatalogueFit : public QObject
{
    Q_OBJECT
private slots:
    // The touch style is applied once, before any window is built, so every size measured in these
    // tests comes from that style.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }
    void dockedScreens_data();
    void dockedScreens();
    void editors_data();
    void editors();
    void longPlaceNameKeepsTheColumns_data();
    void longPlaceNameKeepsTheColumns();
};

void TestCatalogueFit::dockedScreens_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("entry");
    // Two widths times ten entries give twenty rows, named like "1024 RCGroupItems0" and "1366
    // reports".
    for (int width : {1024, 1366})
        for (const char *entry : {"RCGroupItems0", "RCGroupItems1", "RCGroupItems2", "RCGroupItems3", "RCGroupItems4",
                                  "RCGroupItems5", "RCGroupItems6", "RzGroup2Items0", "queues", "reports"})
            QTest::addRow("%d %s", width, entry) << width << QString::fromLatin1(entry);
}

void TestCatalogueFit::dockedScreens()
{
    QFETCH(int, width);
    QFETCH(QString, entry);
    // Each row builds its own database, logs in as 001, and adds the sample catalogue and the
    // set-up rows, so no row sees another's state.
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    addSetupRows(ws, c);
    // The report menu is looked at as a page of its own.
    TFrmPub_MdiMain *menu = entry == QLatin1String("reports") ? static_cast<TFrmPub_MdiMain *>(new TFrmMz_ReportIndex(*ws.ctx))
                                                               : new TFrmQT_ProductIndex(*ws.ctx);
    // With delete-on-close off, the menu lives until the delete at the end. Being frameless, the
    // resize sets the whole window to width × 618 (768 − 150).
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    menu->resize(width, 768 - kToolBarsHeight);
    menu->show();
    settle(menu);

    // The queues come from the clock-room menu; they take the room that
    // menu leaves beside its own bar, as wide as this one's.
    QWidget *form = nullptr;
    if (entry == QLatin1String("queues")) {
        // OpenDockedForm is handed a factory that builds the form inside the parent the menu gives
        // it.
        menu->OpenDockedForm([&](QWidget *parent) { return new TFrmMz_ZhongFangOther(*ws.ctx, parent); });
    } else if (entry == QLatin1String("reports")) {
        // The reports row docks an empty widget, so the checks judge the report menu itself and
        // not a docked screen.
        menu->OpenDockedForm([&](QWidget *parent) { return new QWidget(parent); });
    } else {
        // Every other row clicks the menu's own entry. The cast holds because only the reports row
        // builds a report menu.
        static_cast<TFrmQT_ProductIndex *>(menu)->entry(entry)->click();
    }
    form = menu->dockedForm();
    QVERIFY(form);
    QCoreApplication::processEvents();

    // Every page of a window with pages is looked at.
    QTabWidget *pages = pagesOf(form);
    // A form without pages is looked at once, as page 0.
    const int pageCount = pages ? pages->count() : 1;
    QStringList faults;
    for (int p = 0; p < pageCount; ++p) {
        if (pages)
            pages->setCurrentIndex(p);
        QCoreApplication::processEvents();
        // All grids are marked as having rows again on each page. Then the lists the sample fills
        // nothing for are unmarked, so they may stand empty.
        for (QTableView *grid : form->findChildren<QTableView *>())
            grid->setProperty("hasRows", true);
        // Lists the sample has no rows for.
        if (auto *base = qobject_cast<TFrmCY_Other *>(form)) {
            base->gridCanReason->setProperty("hasRows", false);
            base->gridGiveReason->setProperty("hasRows", false);
            base->gridBanCi->setProperty("hasRows", false);
        }
        if (auto *queues = qobject_cast<TFrmMz_ZhongFangOther *>(form))
            queues->gridBanCi->setProperty("hasRows", false);
        // The checks run over the whole menu, so its own bar and the docked form are judged
        // together on each page.
        faults << cutCaptions(menu) << emptyGrids(menu);
        // The first page of the queues row at 1366, for example, is written as
        // "1366-queues-0.png".
        const QString name = QStringLiteral("%1-%2-%3.png").arg(width).arg(entry).arg(p);
        QVERIFY(menu->grab().save(QDir(screenshotDir(t)).filePath(name)));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(menu->width(), width); // nothing makes it wider
    delete menu;
}

void TestCatalogueFit::longPlaceNameKeepsTheColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1366") << 1366;
}

// A long place name is cut short in its cell: every column of the place
// list stays in view.
void TestCatalogueFit::longPlaceNameKeepsTheColumns()
{
    QFETCH(int, width);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    addSampleCatalogue(ws.db());
    const QString longName = QStringLiteral("贵宾至尊豪华双人足浴养生按摩休闲大包房一号贵宾至尊豪华双人足浴");
    // Appending each place's RoomDetailSN keeps the names distinct while every one still starts
    // with the long name, which is what the startsWith check looks for.
    ws.db().exec(QStringLiteral("UPDATE SN_RoomDetail SET RoomDetailName = ? || RoomDetailSN"), {longName});
    auto *menu = new TFrmQT_ProductIndex(*ws.ctx);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    menu->resize(width, 768 - kToolBarsHeight);
    menu->show();
    settle(menu);
    // RCGroupItems6 docks the place list; the cast below fails the test if something else docked.
    menu->entry(QStringLiteral("RCGroupItems6"))->click();
    auto *rooms = qobject_cast<TFrmMz_RoomSet *>(menu->dockedForm());
    QVERIFY(rooms);
    QCoreApplication::processEvents();
    QTableView *grid = rooms->gridRoom;
    QVERIFY(grid->model()->rowCount() > 0);
    bool shown = false;
    // The cells are searched until a row holding the long name is found, which proves the long
    // text reached the model that the columns must survive.
    for (int r = 0; r < grid->model()->rowCount() && !shown; ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            shown = shown || grid->model()->index(r, c).data().toString().startsWith(longName);
    QVERIFY(shown);
    QHeaderView *h = grid->horizontalHeader();
    int used = 0;
    // The widths of the shown columns are summed and must fit the viewport; the message gives both
    // numbers when they do not.
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c))
            used += h->sectionSize(c);
    QVERIFY2(used <= grid->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(used).arg(grid->viewport()->width())));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QVERIFY(menu->grab().save(QDir(screenshotDir(t)).filePath(QStringLiteral("%1-longname.png").arg(width))));
    delete menu;
}

void TestCatalogueFit::editors_data()
{
    QTest::addColumn<QString>("editor");
    // There are six rows, each named by its editor key; the key chooses the branch below.
    for (const char *e : {"item", "good", "place", "picker", "set", "ingredients"})
        QTest::newRow(e) << QString::fromLatin1(e);
}

void TestCatalogueFit::editors()
{
    QFETCH(QString, editor);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // Two bind rows are inserted under the session's hotel: the foot massage item to cola with
    // 'Give', and cola to bath with 'Sale'. They give the item and good editors' bind lists rows
    // to show.
    ws.db().exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, "
                                "BindItemTypeFlag, UnitID, BindNumber, BindPrice, BindOpFlag, MokuanID, HotelID) "
                                "VALUES (?, 'NOR', ?, '可乐', 'WAT', '瓶', 1, 0, 'Give', 'SN', ?)"),
                 {c.footMassage, c.cola, ws.ctx->session.hotelId()});
    ws.db().exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, "
                                "BindItemTypeFlag, UnitID, BindNumber, BindPrice, BindOpFlag, MokuanID, HotelID) "
                                "VALUES (?, 'WAT', ?, '洗浴', 'NOR', '位', 1, 0, 'Sale', 'SN', ?)"),
                 {c.cola, c.bath, ws.ctx->session.hotelId()});

    // The list window opens the editor on its first row; the editor is
    // looked at while it is shown.
    QStringList faults;
    // looked proves the editor was reached. Without it, a list that never opened an editor would
    // pass with no faults.
    bool looked = false;
    auto look = [&](TFrmPub_UntLogoForm *form) {
        // The editor is shown non-modally and waited for, standing in for the modal run the list
        // would otherwise make.
        form->show();
        settle(form);
        looked = true;
        // A dialog fits the smaller screen as it is.
        if (form->width() > 1024 || form->height() > 768 - 40)
            faults << QStringLiteral("%1: %2x%3").arg(editor).arg(form->width()).arg(form->height());
        QTabWidget *pages = pagesOf(form);
        const int pageCount = pages ? pages->count() : 1;
        // Every page is made current in turn, and its grids are marked again before that page is
        // checked and photographed.
        for (int p = 0; p < pageCount; ++p) {
            if (pages)
                pages->setCurrentIndex(p);
            QCoreApplication::processEvents();
            for (QTableView *grid : form->findChildren<QTableView *>())
                grid->setProperty("hasRows", true);
            faults << cutCaptions(form) << emptyGrids(form);
            const QString name = QStringLiteral("editor-%1-%2.png").arg(editor).arg(p);
            if (!form->grab().save(QDir(screenshotDir(t)).filePath(name)))
                faults << QStringLiteral("picture not written: ") + name;
        }
        // Closing the editor returns control to the list's open call, which then returns to
        // openThrough.
        form->close();
    };
    if (editor == QLatin1String("item"))
        openThrough<TFrmMz_XiaoFeiItem>(*ws.ctx, &TFrmMz_XiaoFeiItem::BtnEditClick, look);
    else if (editor == QLatin1String("good"))
        openThrough<TFrmMz_WaterItem>(*ws.ctx, &TFrmMz_WaterItem::BtnSaveClick, look);
    else if (editor == QLatin1String("set")) {
        // The set and ingredient editors need the rows addSetupRows writes; the other editors work
        // on the sample catalogue alone.
        addSetupRows(ws, c);
        openThrough<TFrmPub_TaoCaiItem>(*ws.ctx, &TFrmPub_TaoCaiItem::BtnSaveClick, look);
    } else if (editor == QLatin1String("ingredients")) {
        addSetupRows(ws, c);
        // The ingredient editor and the picker are built directly and handed to look without a
        // list. With delete-on-close off, the explicit delete afterwards is their only one.
        auto *dishNum = new TFrmCY_DishNum(*ws.ctx);
        dishNum->setAttribute(Qt::WA_DeleteOnClose, false);
        look(dishNum);
        delete dishNum;
    } else if (editor == QLatin1String("place"))
        openThrough<TFrmMz_RoomSet>(*ws.ctx, &TFrmMz_RoomSet::BtnSaveClick, look);
    else {
        auto *picker = new TFrmCY_DishChoice(*ws.ctx);
        picker->setAttribute(Qt::WA_DeleteOnClose, false);
        // The picker is put in "ItemBindItem" mode before it is shown, so it opens in that mode.
        picker->ChoiceMode = QStringLiteral("ItemBindItem");
        look(picker);
        delete picker;
    }
    QVERIFY(looked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestCatalogueFit)
#include "tst_cataloguefit.moc"
