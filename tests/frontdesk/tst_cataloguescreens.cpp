// A manager sets up a store from nothing through the screens: categories,
// units, a place type and shifts in the base data, a queue and a technician
// shift, places with beds, a service item with a bound good and a bar good;
// then the rows are in the database. Also the item setup menu with its
// rights, and the editors' messages.
#include "core/ui/RowTableModel.h"
#include "frontdesk/ui/BindPage.h"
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
#include "ui_UntMz_RoomSetDetail.h"
#include "ui_UntMz_WaterItemDetail.h"
#include "ui_UntMz_XiaoFeiItemDetail.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

// Types a text as the operator would (the test keyboard has no Chinese keys).
void type(QLineEdit *edit, const QString &text)
{
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand for handlers
    // that listen only to the operator's edits.
    edit->setText(text);
    emit edit->textEdited(text);
}

void choose(QComboBox *box, const QString &code)
{
    // The item is found by its data (the code), not by its shown text. A missing code fails the
    // check and returns from this helper only.
    const int at = box->findData(code);
    QVERIFY2(at >= 0, qPrintable(code));
    box->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as when the
    // operator picks the item.
    emit box->activated(at);
}

void setSpin(QDoubleSpinBox *box, double v)
{
    box->setValue(v);
}

int count(Db &db, const QString &sql, const QVariantList &params = {})
{
    // The value is the first column of the first row, converted with toInt, so a NULL reads as 0.
    // The helper also reads single numbers, such as TimeMuch.
    return db.scalar(sql, params).toInt();
}

QString text(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toString();
}

// What is wrong with the column titles of a grid as the operator sees them:
// a column without its caption or width, or a title not drawn at the left
// of its column (a title centred in the wide name column lies in the middle
// of the window, under the message box a save shows there).
QStringList titleFaults(QTableView *grid, const QStringList &captions)
{
    QHeaderView *h = grid->horizontalHeader();
    // A hidden header gives this single fault, and nothing else about the grid is checked.
    if (!h->isVisible())
        return {grid->objectName() + QStringLiteral(": no titles")};
    QStringList out;
    // A column count that differs from the captions is noted once, and only the columns both sides
    // have are compared after that.
    if (h->count() != captions.size())
        out << grid->objectName() + QStringLiteral(": columns");
    // The header is grabbed once, and every column is looked for in this one image.
    const QImage shot = h->grab().toImage();
    for (int c = 0; c < std::min(int(captions.size()), h->count()); ++c) {
        const QString where = grid->objectName() + QLatin1Char('/') + captions.at(c);
        if (grid->model()->headerData(c, Qt::Horizontal).toString() != captions.at(c))
            out << where + QStringLiteral(": caption");
        if (h->sectionSize(c) <= 0) {
            out << where + QStringLiteral(": width");
            continue;
        }
        // The scan runs from the section's viewport x to the first of three limits: the image's
        // end, the section's end, or the caption's advance plus 12. A section at 200 that is 300
        // wide with a 60-pixel caption is scanned from x 200 to 271.
        const int from = h->sectionViewportPosition(c);
        const int to = std::min({int(shot.width()), from + h->sectionSize(c),
                                 from + h->fontMetrics().horizontalAdvance(captions.at(c)) + 12});
        bool ink = false;
        // Any pixel darker than gray 100 counts as drawn text. The scan starts at x 0 at the
        // least, when the section begins left of the header.
        for (int x = std::max(0, from); x < to && !ink; ++x)
            for (int y = 0; y < shot.height() && !ink; ++y)
                ink = qGray(shot.pixel(x, y)) < 100;
        if (!ink)
            out << where + QStringLiteral(": not drawn at the left of its column");
    }
    return out;
}

// The titles of every page's grid of a code-list window, page by page.
QStringList pageTitleFaults(QTabWidget *pages)
{
    QStringList out;
    for (int i = 0; i < pages->count(); ++i) {
        // Each page is made current and events are run, so its grids are laid out before their
        // headers are grabbed.
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (QTableView *grid : pages->widget(i)->findChildren<QTableView *>()) {
            QStringList captions;
            // The captions come from the grid's own model, so the caption comparison always
            // matches here. What this check catches is width, a hidden header and titles not drawn
            // at the left.
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                captions << grid->model()->headerData(c, Qt::Horizontal).toString();
            out << titleFaults(grid, captions);
        }
    }
    return out;
}

} // namespace

class TestCatalogueScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void storeFromNothing();
    void menuRights_data();
    void menuRights();
    void menuEntriesWithoutTheirScreens();
    void baseDataMessages();
    void serviceItemEditorMessagesAndMoves();
    void barGoodEditorMessages();
    void placeEditorBindsAnItem();
    void queueDeleteAsksWhenInUse();
    void titlesStandAfterSave();
};

void TestCatalogueScreens::storeFromNothing()
{
    // No sample catalogue is added, so every row checked at the end comes from the screens driven
    // here.
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    auto *menu = new TFrmQT_ProductIndex(*ws.ctx);
    menu->resize(1024, 700);
    menu->show();

    // Base data: two categories, a bar category, a place type, units, a shift.
    menu->entry(QStringLiteral("RCGroupItems0"))->click();
    auto *base = qobject_cast<TFrmCY_Other *>(menu->dockedForm());
    QVERIFY(base);
    // The base data window has seven pages; the test moves through them with the page constants of
    // TFrmCY_Other.
    QCOMPARE(base->pgc->count(), 7);
    base->btnAdd->click();
    // After add, the code edit is editable; after save it is read-only. The saved code is then
    // read back as footType for the item editor's category.
    QVERIFY(!base->EdtDishTypeSN->isReadOnly());
    type(base->EdtDishTypeName, QStringLiteral("足疗类"));
    base->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(base->EdtDishTypeSN->isReadOnly());
    const QString footType = base->EdtDishTypeSN->text();
    base->btnAdd->click();
    type(base->EdtDishTypeName, QStringLiteral("洗浴类"));
    base->BtnSave->click();
    // Two saves of two new categories leave two rows in the list.
    QCOMPARE(base->dishTypes().rows().size(), 2);

    base->pgc->setCurrentIndex(TFrmCY_Other::GoodsTypePage);
    base->btnAdd->click();
    // The first goods type gets the code "00000001", which the bar good editor chooses later.
    QCOMPARE(base->EdtGoodsTypeID->text(), QStringLiteral("00000001"));
    type(base->EdtGoodsTypeName, QStringLiteral("酒水"));
    base->BtnSave->click();

    base->pgc->setCurrentIndex(TFrmCY_Other::DiningRoomPage);
    base->btnAdd->click();
    type(base->EdtDiningRoomName, QStringLiteral("足疗房"));
    choose(base->CbxMokuanID, QStringLiteral("MZ"));
    // The module box shows the code followed by its name, while the grid's first column shows only
    // the name.
    QCOMPARE(base->CbxMokuanID->currentText(), QStringLiteral("MZ 沐足"));
    base->BtnSave->click();
    // The saved place type code is kept for the place editor's type box.
    const QString roomType = base->EdtDiningRoomSN->text();
    QCOMPARE(base->gridDiningRoom->model()->index(0, 0).data().toString(), QStringLiteral("沐足"));

    base->pgc->setCurrentIndex(TFrmCY_Other::UnitPage);
    // Three units are added before a single save, and the check expects all three stored.
    for (const QString &unit : {QStringLiteral("钟"), QStringLiteral("瓶"), QStringLiteral("箱")}) {
        base->btnAdd->click();
        type(base->EdtUnitName, unit);
    }
    base->BtnSave->click();
    QCOMPARE(base->units().rows().size(), 3);

    base->pgc->setCurrentIndex(TFrmCY_Other::ShiftPage);
    base->btnAdd->click();
    type(base->EdtBanCiName, QStringLiteral("夜班"));
    type(base->EdtStartTime, QStringLiteral("0:00"));
    type(base->EdtEndTime, QStringLiteral("8:00"));
    base->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    // A start time typed as "0:00" comes back padded as "00:00", and the database check below
    // finds the end stored as '08:00'.
    QCOMPARE(base->EdtStartTime->text(), QStringLiteral("00:00"));

    // Queues and technician shifts (the clock-room menu docks this window).
    auto *queues = new TFrmMz_ZhongFangOther(*ws.ctx);
    queues->show();
    queues->btnAdd->click();
    type(queues->EdtWaiterGroupName, QStringLiteral("足疗队列"));
    queues->BtnSave->click();
    const QString queue = queues->EdtWaiterGroupID->text();
    QVERIFY(queue.startsWith(QStringLiteral("ST")));
    queues->pgc->setCurrentIndex(TFrmMz_ZhongFangOther::ShiftPage);
    queues->btnAdd->click();
    type(queues->EdtBanCiName, QStringLiteral("早班"));
    queues->BtnSave->click();
    // The technician shift saved here is checked at the end with MokuanID 'JS', while the base
    // data shift carries 'SN'.
    queues->close();

    // Places with beds.
    menu->entry(QStringLiteral("RCGroupItems6"))->click();
    auto *rooms = qobject_cast<TFrmMz_RoomSet *>(menu->dockedForm());
    QVERIFY(rooms);
    // Before any place is saved, the tree holds one top-level item.
    QCOMPARE(rooms->tv->topLevelItemCount(), 1);
    // runModal is replaced so the editor btnAddClick opens is driven here. It saves places 101 and
    // 102 with 2 and 4 beds, which the SUM check below adds up to 6.
    rooms->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_RoomSetDetail *>(f);
        ed->show();
        bool first = true;
        for (const auto &[number, beds] : {std::pair{QStringLiteral("101"), 2}, std::pair{QStringLiteral("102"), 4}}) {
            // The editor opens on a new place; the next one comes from 新增.
            if (!first)
                ed->SpeedButton2->click();
            first = false;
            type(ed->ui()->EdtRoomDetailSN, number);
            type(ed->ui()->EdtRoomDetailName, number + QStringLiteral("房"));
            choose(ed->ui()->CbxDiningRoom, roomType);
            ed->ui()->EdtBedNumber->setValue(beds);
            ed->BtnSave->click();
            // Each save's message box is titled 保存 and says the save succeeded.
            QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        }
        ed->close();
    };
    rooms->btnAddClick();
    QCOMPARE(rooms->gridRoom->model()->rowCount(), 2);

    // A service item with a queue, bound to the bar good made next.
    menu->entry(QStringLiteral("RCGroupItems2"))->click();
    auto *bar = qobject_cast<TFrmMz_WaterItem *>(menu->dockedForm());
    QVERIFY(bar);
    // The bar good is set with purchase unit 箱, sale unit 瓶, ratio 24 and price 10; the checks
    // below find them in CK_Goods and CK_WaterPrice.
    bar->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_WaterItemDetail *>(f);
        ed->show();
        auto *u = ed->ui();
        type(u->EdtGoodsID, QStringLiteral("W001"));
        type(u->EdtGoodsName, QStringLiteral("可乐"));
        choose(u->CbxGoodsType, QStringLiteral("00000001"));
        choose(u->CbxInUnit, QStringLiteral("箱"));
        choose(u->CbxUnit, QStringLiteral("瓶"));
        setSpin(u->EdtInToKcBL, 24);
        setSpin(u->EdtPrice, 10);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        ed->BtnExit->click();
    };
    bar->btnAddClick();
    QCOMPARE(bar->gridGoods->model()->rowCount(), 1);

    menu->entry(QStringLiteral("RCGroupItems1"))->click();
    auto *items = qobject_cast<TFrmMz_XiaoFeiItem *>(menu->dockedForm());
    QVERIFY(items);
    // The group title is built from the first category saved, 足疗类, followed by the list's own
    // wording.
    QCOMPARE(items->gbItems->title(), QStringLiteral("足疗类类别下的项目"));
    items->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_XiaoFeiItemDetail *>(f);
        ed->show();
        auto *u = ed->ui();
        QVERIFY(ed->isInserting());
        // The subject box starts empty, yet the check at the end expects ReportTypeID stored as
        // 'n'.
        QCOMPARE(u->EdtReportTypeID->text(), QString()); // no subject chosen: an empty box
        type(u->EdtDishSN, QStringLiteral("101"));
        type(u->EdtDishName, QStringLiteral("足疗60分钟"));
        choose(u->CbxDishType, footType);
        choose(u->CbxUnit, QStringLiteral("钟"));
        // rbPercent_XM shows the price and commission groups and hides PanelPrice2; the item is
        // stored with isPercent 'XM'.
        u->rbPercent_XM->click();
        QVERIFY(u->gbPrice->isVisibleTo(ed) && u->gbTc->isVisibleTo(ed));
        QVERIFY(!u->PanelPrice2->isVisibleTo(ed));
        setSpin(u->EdtPrice, 98);
        u->ChkIsTime->setChecked(true);
        u->EdtTimeMuch->setValue(60);
        choose(u->CbxWaiterGroup, queue);
        setSpin(u->EdtDzPercentage, 35);
        u->rbBindYes->setChecked(true);
        // The pickItem stub returns the bar good W001, so adding a bind row needs no picker window
        // and gives exactly one row.
        ed->bindPage()->pickItem = [](const QString &) {
            return ItemChoice{QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), QStringLiteral("瓶"),
                              Money::fromYuan(10)};
        };
        u->btnAddCleft->click();
        QCOMPARE(ed->bindPage()->rows.size(), 1);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        ed->close();
    };
    items->btnAddClick();
    QCOMPARE(items->gridItem->model()->rowCount(), 1);
    // Column 2 of the new row is expected to hold "zl60fz" for the name typed.
    QCOMPARE(items->gridItem->model()->index(0, 2).data().toString(), QStringLiteral("zl60fz"));
    delete menu;

    // What the screens stored.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishType")), 2);
    QCOMPARE(text(db, QStringLiteral("SELECT ReportTypeID FROM CY_DishDetail WHERE DishSN = '101'")), QStringLiteral("n"));
    QCOMPARE(text(db, QStringLiteral("SELECT GoodsTypeName FROM CK_GoodsType WHERE GoodsTypeID = '00000001'")),
             QStringLiteral("酒水"));
    QCOMPARE(text(db, QStringLiteral("SELECT MokuanID FROM CY_DiningRoom WHERE DiningRoomSN = ?"), {roomType}),
             QStringLiteral("MZ"));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Sys_Unit")), 3);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Sys_BanCi WHERE BanCiName = '夜班' AND StartTime = '00:00' "
                                      "AND EndTime = '08:00' AND MokuanID = 'SN'")),
             1);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Sys_BanCi WHERE BanCiName = '早班' AND MokuanID = 'JS'")), 1);
    QCOMPARE(text(db, QStringLiteral("SELECT WaiterGroupName FROM SN_WaiterGroup WHERE WaiterGroupID = ?"), {queue}),
             QStringLiteral("足疗队列"));
    // The SUM runs over both places of the place type: 2 + 4 = 6.
    QCOMPARE(count(db, QStringLiteral("SELECT SUM(BedNumber) FROM SN_RoomDetail WHERE DiningRoomName = '足疗房'")), 6);
    // The item's ten fields are read in the order selected, and each is compared by its index
    // below.
    const auto item = db.row(QStringLiteral("SELECT DishTypeName, UnitID, Price, isPercent, isNeedWaiter, WaiterGroupID, "
                                            "isTime, TimeMuch, DzPercentage, isBindItem FROM CY_DishDetail WHERE DishSN = '101'"));
    QVERIFY(item);
    QCOMPARE(item->value(0).toString(), QStringLiteral("足疗类"));
    QCOMPARE(item->value(1).toString(), QStringLiteral("钟"));
    QCOMPARE(Money::fromVariant(item->value(2)), Money::fromYuan(98));
    QCOMPARE(item->value(3).toString(), QStringLiteral("XM"));
    QCOMPARE(item->value(4).toString(), QStringLiteral("y"));
    QCOMPARE(item->value(5).toString(), queue);
    QCOMPARE(item->value(6).toString(), QStringLiteral("y"));
    QCOMPARE(item->value(7).toInt(), 60);
    QCOMPARE(Money::fromVariant(item->value(8)), Money::fromYuan(35));
    QCOMPARE(item->value(9).toString(), QStringLiteral("y"));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE ItemCode = '101' AND ItemTypeFlag = 'NOR' "
                                      "AND BindItemID = 'W001' AND BindOpFlag = 'Give'")),
             1);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = 'W001' AND UnitID = '瓶' "
                                      "AND InUnitID = '箱' AND isWater = 'y'")),
             1);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice WHERE GoodsID = 'W001' AND Price = 10")), 1);
}

void TestCatalogueScreens::menuRights_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("right");
    const ModuleRegistry modules = testModules();
    // There is one row per menu entry whose window descriptor carries at least one right. The row
    // is named by the window's caption and carries its first right.
    for (const TFrmQT_ProductIndex::Entry &e : TFrmQT_ProductIndex::entries())
        if (const WindowDescriptor *d = modules.windows().descriptor(e.windowClass); d && !d->rights.isEmpty())
            QTest::newRow(qPrintable(d->caption)) << e.name << d->rights.first();
}

void TestCatalogueScreens::menuRights()
{
    QFETCH(QString, entry);
    QFETCH(int, right);
    TestDb t;
    Workstation ws(t);
    // Operator 002 holds no right at first, so the click is refused with a warning and nothing
    // docks.
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmQT_ProductIndex(*ws.ctx);
    // runModal is stubbed, so an entry that opens a modal window returns at once instead of
    // waiting.
    menu->runModal = [](TFrmPub_UntLogoForm *) { return 0; };
    menu->show();
    menu->entry(entry)->click();
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("没有权限!请与系统管理员联系!")});
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QVERIFY(!menu->dockedForm());
    // A Sys_popedom row for this operator's OpLsh and the right's module number lets the second
    // click through. Only the absence of the refusal is checked.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                 {ws.ctx->session.opLsh(), right});
    ws.prompter.clear();
    menu->entry(entry)->click();
    QVERIFY(!ws.prompter.texts().contains(QStringLiteral("没有权限!请与系统管理员联系!")));
    delete menu;
}

void TestCatalogueScreens::menuEntriesWithoutTheirScreens()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmQT_ProductIndex(*ws.ctx);
    menu->show();
    // The stock page needs no right: the stock's navigation panel docks.
    menu->entry(QStringLiteral("RzGroup1Items1"))->click();
    QVERIFY(ws.prompter.shown.isEmpty());
    QVERIFY(menu->dockedForm());
    QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("TFrmCK_WorkFlow"));
    QVERIFY(menu->dockedForm()->findChild<QToolButton *>(QStringLiteral("GoodsDefine")));
    // The groups fold shut and open again.
    QToolButton *group = menu->group(QStringLiteral("项目设置"));
    // Clicking the group's tool button hides its entries, and a second click shows them again.
    group->click();
    QVERIFY(!menu->entry(QStringLiteral("RCGroupItems0"))->isVisibleTo(menu));
    group->click();
    QVERIFY(menu->entry(QStringLiteral("RCGroupItems0"))->isVisibleTo(menu));
    // The closing entry closes the menu.
    QPointer<TFrmQT_ProductIndex> alive(menu);
    // Only a press is sent, so the exit entry has to act on the press.
    QTest::mousePress(menu->entry(QStringLiteral("btnExit")), Qt::LeftButton);
    // QTRY_VERIFY keeps running events and re-checking until the menu is gone or hidden, or until
    // its timeout.
    QTRY_VERIFY(alive.isNull() || !alive->isVisible());
    delete alive.data();
}

void TestCatalogueScreens::baseDataMessages()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // The sample catalogue gives categories with items under the first, four units, and no cancel
    // reasons.
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    auto *base = new TFrmCY_Other(*ws.ctx);
    base->show();
    // An emptied name is refused; the edit stays and the row is not stored.
    type(base->EdtDishTypeName, QStringLiteral(" "));
    base->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入类别名称!"));
    QVERIFY(base->dishTypes().isEditing());
    // Choosing another row stores first: refused, the edited row stays chosen.
    base->gridDishType->selectRow(1);
    QCOMPARE(base->dishTypes().currentIndex(), 0);
    type(base->EdtDishTypeName, QStringLiteral("足部护理"));
    // With a valid name the move saves and then succeeds. The rename reaches DishTypeName on the
    // foot massage item's row in CY_DishDetail.
    base->gridDishType->selectRow(1);
    QCOMPARE(base->dishTypes().currentIndex(), 1);
    QCOMPARE(text(ws.db(), QStringLiteral("SELECT DishTypeName FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
             QStringLiteral("足部护理"));
    // A category with items is not deleted.
    ws.prompter.clear();
    base->gridDishType->selectRow(0);
    base->btnDelClick();
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("先删除完该类型下的菜,才能删除该类型!")});
    // A unit: deleted after the question, kept on No.
    base->pgc->setCurrentIndex(TFrmCY_Other::UnitPage);
    ws.prompter.clear();
    // answers is consumed in order; false answers No to the delete question, so the unit count
    // stays 4.
    ws.prompter.answers = {false};
    base->btnDelClick();
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("要删除该记录吗?")});
    QCOMPARE(base->units().rows().size(), 4);
    ws.prompter.answers = {true};
    base->btnDelClick();
    QCOMPARE(base->units().rows().size(), 3);
    QCOMPARE(count(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Sys_Unit")), 3);
    // The bad start time of a shift.
    base->pgc->setCurrentIndex(TFrmCY_Other::ShiftPage);
    // A start time of 25:00 is refused with its own message before anything is stored.
    type(base->EdtStartTime, QStringLiteral("25:00"));
    base->BtnSave->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("开始时间输入不正确!"));
    // A list empty of reasons says so on delete.
    base->pgc->setCurrentIndex(TFrmCY_Other::CanReasonPage);
    base->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));
    base->close();
}

void TestCatalogueScreens::serviceItemEditorMessagesAndMoves()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // A second item, 102, in the same category gives the list two rows and gives the editor a next
    // item to move to.
    ws.db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, UnitID, Price, isPercent) "
                                "VALUES ('102', '足疗90分钟', ?, '钟', 128, 'n')"),
                 {c.footType});
    auto *list = new TFrmMz_XiaoFeiItem(*ws.ctx);
    list->show();
    QCOMPARE(list->gridItem->model()->rowCount(), 2);
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_XiaoFeiItemDetail *>(f);
        ed->show();
        auto *u = ed->ui();
        // The editor opens on the list's first row, which is the foot massage item.
        QCOMPARE(u->EdtDishSN->text(), c.footMassage);
        // A shown item counts as being edited: moving on needs a save.
        QVERIFY(ed->isEditing());
        // SpeedButton5 moves to the next item and SpeedButton2 starts a new one. While editing,
        // both are refused, each with its own message.
        ed->SpeedButton5->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再操作!"));
        ed->SpeedButton2->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增项目!"));
        // The bind page needs the switch on "是".
        u->rbBindNo->setChecked(true);
        u->btnAddCleft->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先将项目下单时是否绑定赠送或取消已下单项目设置为是!"));
        // Without a queue an item with a technician is refused.
        u->CbxWaiterGroup->setCurrentIndex(-1);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择缺省排钟队列!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        // With a technician and a duration but not timed, the save asks
        // whether it should be timed; "是" saves it timed.
        u->CbxWaiterGroup->setCurrentIndex(0);
        u->ChkIsTime->setChecked(false);
        u->EdtTimeMuch->setValue(60);
        ws.prompter.answers = {true};
        ed->BtnSave->click();
        // The second-to-last message is the timing question, and the last is the success of the
        // save that followed it.
        QVERIFY(ws.prompter.shown.at(ws.prompter.shown.size() - 2).question);
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QVERIFY(u->ChkIsTime->isChecked());
        QCOMPARE(text(ws.db(), QStringLiteral("SELECT isTime FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
                 QStringLiteral("y"));
        // "否" keeps it untimed.
        u->ChkIsTime->setChecked(false);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(text(ws.db(), QStringLiteral("SELECT isTime FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
                 QStringLiteral("n"));
        // The queue is cleared again, so the switch to NS is saved without one.
        u->CbxWaiterGroup->setCurrentIndex(-1);
        // Switched to "by sales, no technician": saved with its times gone.
        u->rbPercent_NS->click();
        QVERIFY(!u->gbPrice->isVisibleTo(ed));
        QVERIFY(u->PanelPrice2->isVisibleTo(ed));
        // The apostrophe in the name is stored as typed, as the check after the editor closes
        // reads back.
        type(u->EdtDishName, QStringLiteral("足疗'特价"));
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The save sets the duration back to 0 for this pricing, and the database check below
        // reads TimeMuch 0.
        QCOMPARE(u->EdtTimeMuch->value(), 0);
        QVERIFY(!ed->isEditing());
        // Now it moves on; the next item is shown and edited again.
        ed->SpeedButton5->click();
        QCOMPARE(u->EdtDishSN->text(), QStringLiteral("102"));
        // OldCode is the code the next save renames from.
        QCOMPARE(ed->OldCode, QStringLiteral("102"));
        // A second rename in this showing starts from the saved code.
        type(u->EdtDishSN, QStringLiteral("103"));
        // Renaming to 103 and then to 104 moves one row. Afterwards no 102 or 103 row is left, and
        // 104 holds 102's name.
        ed->BtnSave->click();
        type(u->EdtDishSN, QStringLiteral("104"));
        ed->BtnSave->click();
        QCOMPARE(ed->OldCode, QStringLiteral("104"));
        // A duplicate code is refused and stays in the edit.
        type(u->EdtDishSN, c.footMassage);
        // The foot massage item's code already exists, so this save is refused.
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存失败,可能项目编码重复!"));
        QVERIFY(ed->isEditing());
        // Leaving with the refused input asks first; "是" drops it.
        ws.prompter.answers = {true};
        ed->close();
        QCOMPARE(ws.prompter.last(), QStringLiteral("资料已修改,尚未保存。不保存就退出吗?"));
        QVERIFY(!ed->isVisible());
    };
    // BtnEditClick opens the editor on the current row. The database checks below run after
    // runModal returns.
    list->BtnEditClick();
    Db &db = ws.db();
    QCOMPARE(text(db, QStringLiteral("SELECT DishName FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
             QStringLiteral("足疗'特价"));
    QCOMPARE(count(db, QStringLiteral("SELECT TimeMuch FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN IN ('102', '103')")), 0);
    QCOMPARE(text(db, QStringLiteral("SELECT DishName FROM CY_DishDetail WHERE DishSN = '104'")), QStringLiteral("足疗90分钟"));
    // The list shows the rows as the editor left them.
    QCOMPARE(list->gridItem->model()->index(1, 0).data().toString(), QStringLiteral("104"));
    list->close();
}

void TestCatalogueScreens::barGoodEditorMessages()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // A purchase unit that the unit list no longer holds is shown and kept.
    ws.db().exec(QStringLiteral("UPDATE CK_Goods SET InUnitID = '件'"));
    auto *list = new TFrmMz_WaterItem(*ws.ctx);
    list->show();
    QCOMPARE(list->gbGoods->title(), QStringLiteral("酒水类别下的库存食品"));
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_WaterItemDetail *>(f);
        ed->show();
        auto *u = ed->ui();
        // A good shown is not being edited: the arrows work at once.
        QVERIFY(!ed->isEditing());
        // SpeedButton4 moves to the cola good at once, with no message shown.
        ed->SpeedButton4->click();
        QCOMPARE(u->EdtGoodsID->text(), c.cola);
        QVERIFY(ws.prompter.shown.isEmpty());
        QCOMPARE(u->CbxInUnit->currentText(), QStringLiteral("件"));
        // A ratio of 0 is refused.
        setSpin(u->EdtInToKcBL, 0);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("换算比例不正确!"));
        setSpin(u->EdtInToKcBL, 12);
        // With ChkIsAgio off, the 0.9 typed is saved as 1.0, and the database check below expects
        // AgioRate 1.
        u->ChkIsAgio->setChecked(false);
        setSpin(u->EdtAgioRate, 0.9);
        setSpin(u->EdtLowerAgioRate, 0.8);
        // Page 1 holds the commission setting; EdtPercentage shows only after rbPercent_NM is
        // chosen.
        ed->pgc->setCurrentIndex(1);
        QVERIFY(!u->EdtPercentage->isVisibleTo(ed));
        u->rbPercent_NM->click();
        QVERIFY(u->EdtPercentage->isVisibleTo(ed));
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(u->EdtAgioRate->value(), 1.0);
        ed->close();
    };
    // For this list, BtnSaveClick is what opens the editor.
    list->BtnSaveClick();
    QCOMPARE(count(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice WHERE GoodsID = ? AND AgioRate = 1 "
                                           "AND isPercent = 'NM'"),
                   {c.cola}),
             1);
    QCOMPARE(text(ws.db(), QStringLiteral("SELECT InUnitID FROM CK_Goods WHERE GoodsID = ?"), {c.cola}), QStringLiteral("件"));
    list->close();
}

void TestCatalogueScreens::placeEditorBindsAnItem()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    auto *list = new TFrmMz_RoomSet(*ws.ctx);
    list->show();
    QCOMPARE(list->gridRoom->model()->rowCount(), 2);
    // Column 3 reads 否 for a place that is not bound, and 是 once it is.
    QCOMPARE(list->gridRoom->model()->index(0, 3).data().toString(), QStringLiteral("否"));
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *ed = static_cast<TFrmMz_RoomSetDetail *>(f);
        QString askedMode;
        // The stub records the mode asked for and returns the foot massage item without any picker
        // window.
        ed->pickItem = [&](const QString &mode) {
            askedMode = mode;
            return ItemChoice{c.footMassage, QStringLiteral("足疗60分钟"), QStringLiteral("NOR"), c.unitClock,
                              Money::fromYuan(98)};
        };
        ed->show();
        auto *u = ed->ui();
        // The choice button stays hidden until dbIsBindItem is clicked.
        QVERIFY(!u->btnChoiceItem->isVisibleTo(ed));
        u->dbIsBindItem->click();
        QVERIFY(u->btnChoiceItem->isVisibleTo(ed));
        u->btnChoiceItem->click();
        QCOMPARE(askedMode, QStringLiteral("BindItem"));
        QCOMPARE(u->EdtBindItemName->text(), QStringLiteral("足疗60分钟"));
        // With the phone flag on, an empty phone number is refused and 8001 is accepted.
        u->ChkIsPhone->setChecked(true);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入正确的电话号码!"));
        type(u->EdtPhone, QStringLiteral("8001"));
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // A new place with a number in use.
        ed->SpeedButton2->click();
        // The number c.room2 is already used by a sample place, so saving the new place is
        // refused.
        type(u->EdtRoomDetailSN, c.room2);
        type(u->EdtRoomDetailName, QStringLiteral("重复"));
        choose(u->CbxDiningRoom, c.roomType);
        ed->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存失败,房间号重复!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("保存"));
        // true answers the leave question, so the refused new place is dropped and the editor
        // hides.
        ws.prompter.answers = {true};
        ed->close();
        QVERIFY(!ed->isVisible());
    };
    list->BtnSaveClick();
    QCOMPARE(list->gridRoom->model()->index(0, 3).data().toString(), QStringLiteral("是"));
    // Only the first place, c.room, is stored as bound, with its phone flag set.
    QCOMPARE(count(ws.db(), QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE RoomDetailSN = ? AND isBindItem = 'y' "
                                           "AND BindItemID = ? AND BindItemTypeFlag = 'NOR' AND isPhone = 'y'"),
                   {c.room, c.footMassage}),
             1);
    list->close();
}

void TestCatalogueScreens::queueDeleteAsksWhenInUse()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    auto *w = new TFrmMz_ZhongFangOther(*ws.ctx);
    w->resize(1000, 600);
    w->show();
    // The window opens on the sample's single queue.
    QCOMPARE(w->EdtWaiterGroupID->text(), c.queue);
    // A picture of the window for a look at its layout, when asked for.
    if (qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR"))
        w->grab().save(qEnvironmentVariable("LUMBA_SCREENSHOT_DIR") + QStringLiteral("/queues.png"));
    // The delete asks first. No keeps the queue and Yes removes it, taking the count from 1 to 0.
    ws.prompter.answers = {false};
    w->btnDelClick();
    QCOMPARE(ws.prompter.shown.last().question, true);
    QVERIFY(ws.prompter.last().contains(QStringLiteral("确定要删除吗?")));
    QCOMPARE(count(ws.db(), QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroup")), 1);
    ws.prompter.answers = {true};
    w->btnDelClick();
    QCOMPARE(count(ws.db(), QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroup")), 0);
    // A technician shift needs its name.
    w->pgc->setCurrentIndex(TFrmMz_ZhongFangOther::ShiftPage);
    // A shift added and saved with no name is refused.
    w->btnAddClick();
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入技师班次名称!"));
    w->close();
}

// 保存 on the units of the base data and on the technician shifts of the
// queue window: the grid keeps its column titles, drawn where the message
// box of the save does not cover them; the same on every page of both
// windows, each window opened twice.
void TestCatalogueScreens::titlesStandAfterSave()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // A window opened, a row added on the page and saved, its titles and
    // every page's looked at, the window closed.
    const auto addAndSave = [&](TFrmPub_UntRightMain &w, int page, QLineEdit *name, const QString &text,
                                QTableView *grid, const QStringList &captions) {
        // The windows here are stack objects. Deleting them on close would delete stack memory, so
        // delete-on-close is turned off and their scope ends them.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.resize(1024, 640);
        w.show();
        w.pgc->setCurrentIndex(page);
        // The row count is taken before adding, and the grid must show exactly one more after the
        // save.
        const int rows = grid->model()->rowCount();
        w.btnAdd->click();
        type(name, text);
        // The prompter is cleared just before the save, so its only message must be the success.
        ws.prompter.clear();
        w.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(grid->model()->rowCount(), rows + 1);
        QCoreApplication::processEvents();
        // The saved grid is checked against the expected captions, then every page's grids are
        // checked with their own.
        QCOMPARE(titleFaults(grid, captions), QStringList());
        QCOMPARE(pageTitleFaults(w.pgc), QStringList());
        w.close();
    };
    // Each of the two rounds builds fresh windows on the same database, so round two loads round
    // one's rows and adds a different name.
    for (int round = 0; round < 2; ++round) {
        TFrmCY_Other base(*ws.ctx);
        addAndSave(base, TFrmCY_Other::UnitPage, base.EdtUnitName, round == 0 ? QStringLiteral("瓶") : QStringLiteral("箱"),
                   base.gridUnit, {QStringLiteral("单位名称")});
        // A failed QCOMPARE inside the lambda returns from the lambda only, so this check stops
        // the test before the next window opens.
        if (QTest::currentTestFailed())
            return;
        TFrmMz_ZhongFangOther queues(*ws.ctx);
        addAndSave(queues, TFrmMz_ZhongFangOther::ShiftPage, queues.EdtBanCiName,
                   round == 0 ? QStringLiteral("早班") : QStringLiteral("晚班"), queues.gridBanCi,
                   {QStringLiteral("技师班次名称"), QStringLiteral("班次序号")});
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestCatalogueScreens)
#include "tst_cataloguescreens.moc"
