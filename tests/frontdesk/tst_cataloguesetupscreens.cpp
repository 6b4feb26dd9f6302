// The catalogue set-up screens of timed items, special prices, set items,
// ingredients and lockers, driven as an operator would, and the rights of
// the report menu.
#include "core/ui/Pickers.h"
#include "frontdesk/SetItems.h"
#include "frontdesk/SpecialPrices.h"
#include "frontdesk/TimedItems.h"
#include "frontdesk/ui/UntCY_DishNum.h"
#include "frontdesk/ui/UntMz_PushItemGl.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "frontdesk/ui/UntPub_TaoCaiItem.h"
#include "frontdesk/ui/UntPub_TaoCaiItemDetail.h"
#include "frontdesk/ui/UntQT_CabinetConfig.h"
#include "frontdesk/ui/UntQp_ItemDetail.h"
#include "stock/ui/UntCK_GoodsChoice.h"
#include "tests/fixtures/ErrorLogText.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"
#include "stock/ui/StockTrees.h"
#include "tests/hr/ScreenDriver.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

// Types a value into a cell of an edited grid as the operator would.
void typeInto(QTableView *grid, int row, int column, const QVariant &value)
{
    // The value goes through the model's setData with EditRole, so the screen's model gets what an
    // edit would commit without opening a delegate. If the cell refuses the value, for example in
    // a read-only column, QVERIFY fails the test. That failure returns only from this helper, so
    // the caller's later checks still run.
    QAbstractItemModel *m = grid->model();
    QVERIFY(m->setData(m->index(row, column), value, Qt::EditRole));
}

// Check box cells are set through CheckStateRole, not EditRole. The special prices test uses this
// for its weekday columns.
void tick(QTableView *grid, int row, int column, bool on)
{
    QAbstractItemModel *m = grid->model();
    QVERIFY(m->setData(m->index(row, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

// Types a text into a field as the operator would (Chinese text too).
void typeText(QLineEdit *edit, const QString &text)
{
    // setText alone does not emit textEdited, which Qt sends only for user edits. Emitting it by
    // hand reaches slots that listen to textEdited. Codes elsewhere are typed with
    // QTest::keyClicks instead.
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

class TestCatalogueSetupScreens : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so the database requirement is checked again
    // for each one.
    void init() { LUMBA_REQUIRE_DB(); }
    void specialPricesGrid();
    void timedItemWindow();
    void timedItemDelete();
    void setEditor();
    void setListDelete();
    void lockers();
    void ingredients();
    // Gives reportMenuRights one row per report entry that needs a right; that test then runs once
    // per row.
    void reportMenuRights_data();
    void reportMenuRights();
    void reportMenuOpensWhatExists();
};

void TestCatalogueSetupScreens::specialPricesGrid()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    SpecialPrices prices(ws.db(), ws.clock);
    prices.save(prices.newRow(c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle), true);
    // This row is written straight to the table with another code. The grid below lists only one
    // row, and the final count of 1 shows this row survives the delete of the shown row.
    ws.db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, MokuanID, ItemCode, ItemTypeFlg) VALUES ('X', 'CY', '1', 'NOR')"));
    auto *w = new TFrmMz_PushItemGl(*ws.ctx);
    w->show();
    QCOMPARE(w->rows().size(), 1);
    // Column 0 is the enable check. The weekdays run from Monday in column 8 to Sunday in column
    // 14, which is seven columns.
    QCOMPARE(w->gridItem->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("启用"));
    QCOMPARE(w->gridItem->model()->headerData(14, Qt::Horizontal).toString(), QStringLiteral("星期日"));
    // A new special price shows its price in column 4 with two decimals.
    QCOMPARE(w->gridItem->model()->index(0, 4).data().toString(), QStringLiteral("0.00"));
    // The item's code, name and unit are not edited in the grid.
    QVERIFY(!(w->gridItem->model()->flags(w->gridItem->model()->index(0, 1)) & Qt::ItemIsEditable));
    w->gridItem->selectRow(0);
    // Column 4 takes 8.5 and column 6 takes a start time. "25:00" has no valid hour, so the save
    // is refused.
    typeInto(w->gridItem, 0, 4, 8.5);
    typeInto(w->gridItem, 0, 6, QStringLiteral("25:00"));
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("时间格式不正确,请按HH:mm(24小时制)输入!"));
    // An hour without its leading zero is accepted and is stored padded as "09:00".
    typeInto(w->gridItem, 0, 6, QStringLiteral("9:00"));
    tick(w->gridItem, 0, 8, true); // Monday
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT StartTime FROM CY_PushItem WHERE ItemCode = ?"), {c.cola}),
             QStringLiteral("09:00"));
    // Ticking the Monday column stores 'y' in Xq2.
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT Xq2 FROM CY_PushItem WHERE ItemCode = ?"), {c.cola}), QStringLiteral("y"));
    // A row edited when the window closes is stored.
    typeInto(w->gridItem, 0, 5, 5);
    w->close();
    QCOMPARE(Money::fromVariant(ws.db().scalar(QStringLiteral("SELECT JzPrice FROM CY_PushItem WHERE ItemCode = ?"), {c.cola})),
             Money::fromYuan(5));
    delete w;

    // 删除 asks; No keeps the row.
    auto *again = new TFrmMz_PushItemGl(*ws.ctx);
    again->show();
    again->gridItem->selectRow(0);
    // Clearing the prompter makes last() report only what this delete shows.
    ws.prompter.clear();
    // No answers are queued, so the question is declined.
    again->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
    QCOMPARE(again->rows().size(), 1);
    // Each queued answer is used by one question.
    ws.prompter.answers = {true};
    again->btnDelClick();
    QCOMPARE(again->rows().size(), 0);
    // With the grid empty, delete shows a different message and asks nothing.
    again->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));
    delete again;
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem")), 1);
}

void TestCatalogueSetupScreens::timedItemWindow()
{
    TestDb t;
    Workstation ws(t);
    addSampleCatalogue(ws.db());
    auto *w = new TFrmQp_ItemDetail(*ws.ctx);
    w->show();
    QVERIFY(w->items().isEmpty());
    // Adding puts the window in inserting state, with the first price mode and the first remainder
    // option checked by default.
    w->btnAddClick();
    QVERIFY(w->isInserting());
    QVERIFY(w->rbPriceMode.at(0)->isChecked());
    QVERIFY(w->rbRemainder.at(0)->isChecked());
    // An empty code stops the save before any other check.
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("必须输入项目编码!"));
    // The ASCII code is typed key by key. The Chinese name goes through typeText.
    QTest::keyClicks(w->EdtDishSN, QStringLiteral("T1"));
    typeText(w->EdtDishName, QStringLiteral("桌球"));
    // Price mode 1 needs at least one hourly band, so a save with none is refused.
    w->rbPriceMode.at(1)->click();
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入每个小时段的单价!"));
    // fcShapeBtn4 adds a band to gridHour. Column 1 takes the end hour (2) and column 2 the price
    // (40); the table check below finds EndHour = 2.
    w->fcShapeBtn4Click();
    typeInto(w->gridHour, 0, 1, 2);
    typeInto(w->gridHour, 0, 2, 40);
    w->chkLower->setChecked(true);
    w->EdtLower->setValue(3);
    w->chkHigh->setChecked(true);
    // The bounds are compared only while both boxes are ticked. Here lower 3 is above high 2, so
    // the save fails. Unticking the high box lets the save store 3 as LowerHourByTime.
    w->EdtHigh->setValue(2);
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("最低时长大于最高时长,不符逻辑!"));
    w->chkHigh->setChecked(false);
    w->fcShapeBtn5Click(); // a band's 保存 saves the item
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(w->items().size(), 1);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemPriceOfHour WHERE DishSN = 'T1' AND EndHour = 2")), 1);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime WHERE DishSN = 'T1' AND LowerHourByTime = 3")), 1);

    // A new code takes the rule row and the bands along.
    w->EdtDishSN->clear();
    // Saving under the new code T2 keeps a single stored item. The T1 count of 0 below shows the
    // rule row is moved, not copied.
    QTest::keyClicks(w->EdtDishSN, QStringLiteral("T2"));
    w->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemPriceOfHour WHERE DishSN = 'T2'")), 1);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime WHERE DishSN = 'T1'")), 0);
    // A band deleted goes at once.
    w->gridHour->selectRow(0);
    // fcShapeBtn6 removes the selected band from the table at once, with no save of the item. That
    // leaves no band rows at all.
    w->fcShapeBtn6Click();
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemPriceOfHour")), 0);
    // Time bands are stored "HH:mm".
    w->rbPriceMode.at(2)->click();
    w->fcShapeBtn1Click();
    typeInto(w->gridTime, 0, 0, QStringLiteral("0:00"));
    typeInto(w->gridTime, 0, 1, QStringLiteral("9:30"));
    w->fcShapeBtn2Click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT EndTime FROM Qp_ItemPriceOfTime WHERE DishSN = 'T2'")), QStringLiteral("09:30"));
    delete w;
}

void TestCatalogueSetupScreens::timedItemDelete()
{
    TestDb t;
    Workstation ws(t);
    auto *w = new TFrmQp_ItemDetail(*ws.ctx);
    w->show();
    // With no items loaded, delete is refused with no question.
    w->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("资料为空,不能删除!"));
    // The item is stored through TimedItems, not the window. The window is then reopened so it
    // loads the item, and it shows that item's code in its fields.
    TimedItems items(ws.db(), ws.clock, QStringLiteral("01"));
    TimedItemSetup s = items.newItem();
    s.item.DishSN = QStringLiteral("T1");
    s.item.DishName = QStringLiteral("桌球");
    items.save(s, true, {});
    delete w;
    w = new TFrmQp_ItemDetail(*ws.ctx);
    w->show();
    QCOMPARE(w->EdtDishSN->text(), QStringLiteral("T1"));
    ws.prompter.clear();
    w->btnDelClick();
    // The question has the title 警告 and defaults to No. With no answer queued the item stays.
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
    QVERIFY(ws.prompter.shown.last().defaultNo);
    QCOMPARE(w->items().size(), 1);
    // The database refuses the last delete: the statement is logged without
    // its values, the operator sees the fixed text and the bands stay.
    refuseDelete(ws.db(), QStringLiteral("CY_DishDetail"));
    // The log size is taken before the delete, so errorLogText reads only what this delete
    // appends.
    const qint64 logged = errorLogSize();
    ws.prompter.answers = {true};
    w->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("删除失败!"));
    const QString log = errorLogText(logged);
    QVERIFY2(log.contains(QStringLiteral("DELETE FROM CY_DishDetail WHERE DishSN = ?")), qPrintable(log));
    // Bound values are not written to the log, so the item's code never shows up in it.
    QVERIFY(!log.contains(QStringLiteral("T1")));
    QCOMPARE(w->items().size(), 1);
    // The refused CY_DishDetail delete leaves the Qp_ItemLastTime row in place as well.
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime")), 1);
    // Once deletes are allowed again, the same confirmed delete succeeds and the rule row goes
    // too.
    allowDelete(ws.db(), QStringLiteral("CY_DishDetail"));
    ws.prompter.answers = {true};
    w->btnDelClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("删除成功!"));
    QVERIFY(w->items().isEmpty());
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime")), 0);
    delete w;
}

void TestCatalogueSetupScreens::setEditor()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    auto *list = new TFrmPub_TaoCaiItem(*ws.ctx);
    TFrmPub_TaoCaiItemDetail *seen = nullptr;
    // Replacing runModal makes the list hand its editor to this lambda. The editor is driven to
    // the end inside btnAddClick, and seen records that it opened.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *editor = qobject_cast<TFrmPub_TaoCaiItemDetail *>(f);
        editor->show();
        seen = editor;
        // 加项 without a code.
        editor->btnAddPartClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先输入套餐项目编码!"));
        QTest::keyClicks(editor->EdtTaoCaiID, QStringLiteral("1001"));
        // 加项 runs the save's checks before it stores the set.
        editor->btnAddPartClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入套餐项目名称!"));
        // The refused checks leave CY_TaoCai empty.
        QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCai")), 0);
        // A new set cannot be started while the current one is unsaved.
        editor->btnNewClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存,再新增!"));
        typeText(editor->EdtTaoCaiName, QStringLiteral("足浴套餐"));
        editor->BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择单位!"));
        // The unit is picked in cbUnit by its text, the sample clock unit.
        editor->cbUnit->setCurrentIndex(editor->cbUnit->findText(c.unitClock));
        editor->BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // OldCode holds the code as last saved. A later save with a different code uses it to find
        // the rows to carry over.
        QCOMPARE(editor->OldCode, QStringLiteral("1001"));
        // A rename after the first save carries into the set's rows.
        ws.db().exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemName, ItemTypeFlg) "
                                    "VALUES ('1001', ?, '足疗60分钟', 'NOR')"),
                     {c.footMassage});
        editor->EdtTaoCaiID->clear();
        QTest::keyClicks(editor->EdtTaoCaiID, QStringLiteral("1002"));
        editor->BtnSaveClick();
        QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1002'")), 1);
        QCOMPARE(editor->OldCode, QStringLiteral("1002"));
        // Closing ends the modal run. The list then reloads, and its one row carries the renamed
        // code 1002 and the name in column 1, so the rename updated the set and did not add a
        // second one.
        editor->close();
    };
    list->show();
    list->btnAddClick();
    QVERIFY(seen);
    QCOMPARE(list->sets().rows.size(), 1);
    QCOMPARE(list->sets().rows.first().TaoCaiID, QStringLiteral("1002"));
    QCOMPARE(list->gridItem->model()->index(0, 1).data().toString(), QStringLiteral("足浴套餐"));
    delete list;
}

void TestCatalogueSetupScreens::setListDelete()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    SetItems sets(ws.db(), QStringLiteral("01"));
    SetRow s = sets.newSet();
    s.TaoCaiID = QStringLiteral("1001");
    s.TaoCaiName = QStringLiteral("套餐");
    s.UnitID = c.unitClock;
    QList<SetPartRow> parts = {sets.newPart(s.TaoCaiID, c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle)};
    // The set is saved through SetItems with one part, a cola, so the list opens with one set that
    // has a detail row.
    sets.save(s, true, {}, {}, parts);
    auto *list = new TFrmPub_TaoCaiItem(*ws.ctx);
    list->show();
    // The first delete asks with the title 警告 and, with no answer, keeps the set. The second,
    // answered yes, removes the set and its parts.
    list->btnDelClick();
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("警告"));
    QCOMPARE(list->sets().rows.size(), 1);
    ws.prompter.answers = {true};
    list->btnDelClick();
    QVERIFY(list->sets().rows.isEmpty());
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail")), 0);
    delete list;
}

void TestCatalogueSetupScreens::lockers()
{
    TestDb t;
    Workstation ws(t);
    auto *w = new TFrmQT_CabinetConfig(*ws.ctx);
    w->show();
    // A locker cannot be added before a locker type exists.
    w->btnAddItemClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请先增加类型!"));
    w->btnAddTypeClick();
    typeInto(w->gridType, 0, 0, QStringLiteral("男宾柜"));
    w->btnSaveTypeClick();
    QCOMPARE(w->types().size(), 1);
    // A new type gets a generated 32-character CabinetTypeID.
    QCOMPARE(w->types().first().CabinetTypeID.size(), 32);
    w->btnAddItemClick();
    typeInto(w->gridItem, 0, 0, QStringLiteral("M001"));
    w->btnSaveItemClick();
    // A new locker is stored with Status 'KX'. Setting it to 'ZY' later is what makes its delete
    // ask first.
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT Status FROM CY_CabinetDetail WHERE CabinetCode = 'M001'")), QStringLiteral("KX"));
    // The locker group box is titled with the selected type's name.
    QCOMPARE(w->gbItem->title(), QStringLiteral("男宾柜"));
    // A type that still has lockers cannot be deleted.
    w->btnDelTypeClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请先删除该类下的明细!"));
    // A hired locker goes only after a question.
    ws.db().exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'ZY'"));
    // The window is rebuilt so it reloads the status changed straight in the table.
    delete w;
    w = new TFrmQT_CabinetConfig(*ws.ctx);
    w->show();
    ws.prompter.clear();
    // The question defaults to No. With no answer queued, the locker stays.
    w->btnDelItemClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("该储物柜正在使用中,确定要删除吗?"));
    QVERIFY(ws.prompter.shown.last().defaultNo);
    QCOMPARE(w->lockers().size(), 1);
    ws.prompter.answers = {true};
    w->btnDelItemClick();
    QVERIFY(w->lockers().isEmpty());
    // Once its lockers are gone, the type is removed from the window and from CY_CabinetType.
    w->btnDelTypeClick();
    QVERIFY(w->types().isEmpty());
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_CabinetType")), 0);
    delete w;
}

void TestCatalogueSetupScreens::ingredients()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // K1 links 箱 and 瓶 with the number 24. The saved ingredient below records KeyID K1 and the
    // unit 瓶.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, LargeUnitName, TransformNumber, SmallUnitName) "
                                "VALUES ('K1', '箱', 24, '瓶')"));
    auto *w = new TFrmCY_DishNum(*ws.ctx);
    w->show();
    // No consumed item in the first category yet.
    QVERIFY(w->items().isEmpty());
    w->btnAddClick();
    // Adding needs a selected consumed item, and here there is none.
    QCOMPARE(ws.prompter.last(), QStringLiteral("请先选中项目!"));
    delete w;

    // Setting isCanCleft to 'y' makes the foot massage item listed. The group box title then
    // starts with its name.
    ws.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isCanCleft = 'y' WHERE DishSN = ?"), {c.footMassage});
    w = new TFrmCY_DishNum(*ws.ctx);
    w->show();
    QCOMPARE(w->items().size(), 1);
    QVERIFY(w->gbDatum->title().startsWith(QStringLiteral("足疗60分钟")));
    // The stock's goods picker: left without a choice, nothing is added.
    whenModal<stock::TFrmCK_GoodsChoice>([](stock::TFrmCK_GoodsChoice *picker) { picker->btnExit->click(); });
    w->btnAddClick();
    QVERIFY(w->datum().isEmpty());
    // In mode "PL" it offers every goods type, the front desk's stock items
    // ("0000") first, and returns the goods chosen.
    QString mode, firstType;
    whenModal<stock::TFrmCK_GoodsChoice>([&](stock::TFrmCK_GoodsChoice *picker) {
        mode = picker->ChoiceMode;
        firstType = picker->goodsTypeID();
        stock::selectGridRow(picker->grid, picker->rows().rowOfId(c.cola));
        picker->btnOK->click();
    });
    w->btnAddClick();
    QCOMPARE(mode, QStringLiteral("PL"));
    QCOMPARE(firstType, QStringLiteral("0000"));
    QCOMPARE(w->datum().size(), 1);
    QCOMPARE(w->EdtGoodsName->text(), QStringLiteral("可乐"));
    // Clearing the unit makes the save refuse, and nothing reaches CY_DishDatum.
    w->cbUnit->setCurrentIndex(-1);
    w->btnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入配料单位!"));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum")), 0);
    // With the first unit chosen and 0.25 as the quantity, the row is stored with unit 瓶 and KeyID
    // K1.
    w->cbUnit->setCurrentIndex(0);
    w->EdtMatchNum->setValue(0.25);
    w->btnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT KeyUnitName FROM CY_DishDatum WHERE ItemID = ?"), {c.footMassage}),
             QStringLiteral("瓶"));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum WHERE MatchNum = 0.25 AND KeyID = 'K1'")), 1);
    // A second addition without a unit is not stored on exit.
    w->cbUnit->setCurrentIndex(-1);
    whenModal<stock::TFrmCK_GoodsChoice>([&](stock::TFrmCK_GoodsChoice *picker) {
        stock::selectGridRow(picker->grid, picker->rows().rowOfId(c.cola));
        picker->btnOK->click();
    });
    w->btnAddClick();
    w->cbUnit->setCurrentIndex(-1);
    // Exit runs the same unit check on the pending addition. It shows the message and keeps the
    // table at one row.
    w->btnExitClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入配料单位!"));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum")), 1);
    delete w;
}

void TestCatalogueSetupScreens::reportMenuRights_data()
{
    // Only entries whose window has a registered descriptor with at least one right get a row. The
    // first right listed is the one granted later.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("right");
    const ModuleRegistry modules = testModules();
    for (const MenuEntry &e : TFrmMz_ReportIndex::entries())
        if (const WindowDescriptor *d = modules.windows().descriptor(e.windowClass); d && !d->rights.isEmpty())
            QTest::newRow(qPrintable(e.name)) << e.name << d->rights.first();
}

void TestCatalogueSetupScreens::reportMenuRights()
{
    QFETCH(QString, entry);
    QFETCH(int, right);
    TestDb t;
    Workstation ws(t);
    // The test expects operator 002 to lack every report right at first.
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmMz_ReportIndex(*ws.ctx);
    // Modal reports return 0 at once instead of blocking the test.
    menu->runModal = [](TFrmPub_UntLogoForm *) { return 0; };
    menu->show();
    // The entry is found by name and opened directly. An empty MenuEntry is passed if no entry has
    // that name.
    menu->open([&] {
        for (const MenuEntry &e : TFrmMz_ReportIndex::entries())
            if (e.name == entry)
                return e;
        return MenuEntry{};
    }());
    // Exactly one message is shown, with the warning icon, and no report is docked.
    QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QVERIFY(!menu->dockedForm());
    // The right is granted by a Sys_popedom row holding the session's operator key and the right's
    // module id.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                 {ws.ctx->session.opLsh(), right});
    ws.prompter.clear();
    // The second try goes through the menu button. It checks only that the refusal is gone, not
    // what opens.
    menu->entry(entry)->click();
    QVERIFY(!ws.prompter.texts().contains(QStringLiteral("没有权限,请与系统管理员联系!")));
    delete menu;
}

void TestCatalogueSetupScreens::reportMenuOpensWhatExists()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    auto *menu = new TFrmMz_ReportIndex(*ws.ctx);
    menu->show();
    // Groups after the first start folded.
    QVERIFY(menu->entry(QStringLiteral("ActGiveItem"))->isVisibleTo(menu));
    QVERIFY(!menu->entry(QStringLiteral("EmpTuiXiaoTc"))->isVisibleTo(menu));
    // An entry without a right docks its report.
    menu->entry(QStringLiteral("ActGiveItem"))->click();
    QVERIFY(ws.prompter.shown.isEmpty());
    QVERIFY(menu->dockedForm());
    QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("FrmQT_GiveItemDetail"));
    // The punch query docks, without a right, in place of the report before.
    menu->entry(QStringLiteral("ActKqAudit"))->click();
    QVERIFY(ws.prompter.shown.isEmpty());
    QVERIFY(menu->dockedForm());
    QCOMPARE(menu->dockedForm()->objectName(), QStringLiteral("TFrmKQ_HistoryLog"));
    // The punch query's entry text carries a leading "* ".
    QCOMPARE(menu->entry(QStringLiteral("ActKqAudit"))->text(), QStringLiteral("* 考勤记录"));
    delete menu;
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCatalogueSetupScreens)
#include "tst_cataloguesetupscreens.moc"
