// The item picker: which kinds each caller's mode offers, the item lists
// of each node, and the dialog's keys, buttons and answers.
#include "frontdesk/ItemPicker.h"
#include "frontdesk/ui/UntCY_DishChoice.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test builds its own database and workstation, so no catalogue rows carry over between tests
// or data rows.
class TestItemPicker : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void modeMatrix_data();
    void modeMatrix();
    void barFamilyOnlyWithACategory();
    void itemLists();
    void dialogChoosesAndAbandons();
    void dialogWithoutCategories();
};

void TestItemPicker::modeMatrix_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("kinds");
    // Every mode other than BindItem and DishSet offers services, goods and sets.
    const QStringList all{"NOR", "WAT", "SET"};
    // Places get services and timed items, but no goods or sets.
    QTest::newRow("places") << "BindItem" << QStringList{"NOR", "TIM"};
    QTest::newRow("set parts") << "DishSet" << QStringList{"NOR", "WAT"};
    QTest::newRow("items and goods") << "ItemBindItem" << all;
    QTest::newRow("hands") << "HandBindItem" << all;
    QTest::newRow("special prices") << "TePrice" << all;
    QTest::newRow("count cards") << "JiCiCard" << all;
    QTest::newRow("card types") << "CardBindItem" << all;
    QTest::newRow("tickets") << "TaoPiao" << all;
    QTest::newRow("points products") << "ALL" << all;
    // An empty mode offers all three kinds, just like the named modes.
    QTest::newRow("sales chart") << "" << all;
}

void TestItemPicker::modeMatrix()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, kinds);
    // A fresh database is filled with the sample catalogue for each data row.
    TestDb t;
    Workstation ws(t);
    addSampleCatalogue(ws.db());
    QStringList got;
    // Only the kind of each top-level node is collected, in tree order.
    for (const PickerNode &n : itemPickerTree(ws.db(), mode))
        got << n.kind;
    QCOMPARE(got, kinds);
    // Whatever the mode, the first node is the services family, with two categories and the foot
    // category first.
    const QList<PickerNode> tree = itemPickerTree(ws.db(), mode);
    QCOMPARE(tree.first().text, QStringLiteral("普通消费项目"));
    QCOMPARE(tree.first().children.size(), 2);
    QCOMPARE(tree.first().children.first().text, QStringLiteral("足疗类"));
}

void TestItemPicker::barFamilyOnlyWithACategory()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // The only goods category is stopped, along with the bath category.
    ws.db().exec(QStringLiteral("UPDATE CK_GoodsType SET isStop = 'y' WHERE GoodsTypeID = ?"), {c.drinkType});
    ws.db().exec(QStringLiteral("UPDATE CY_DishType SET isStop = 'y' WHERE DishTypeSN = ?"), {c.bathType});
    const QList<PickerNode> tree = itemPickerTree(ws.db(), QStringLiteral("ALL"));
    // The goods family drops out once it has no live category, leaving services and sets.
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree.at(1).kind, orders::ItemKind::Set);
    // The services family keeps only its foot category.
    QCOMPARE(tree.first().children.size(), 1);
}

void TestItemPicker::itemLists()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    Db &db = ws.db();
    // An item priced by unit, a stopped good, a good without sale settings, a timed item.
    db.exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, UnitID, Price, isPriceByUnit) "
                           "VALUES ('102', '足疗按位', ?, '位', 50, 's')"),
            {c.footType});
    // W002 is stopped, and W003 gets no row in CK_WaterPrice.
    db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, UnitID, Price, isStop) VALUES "
                           "('W002', '雪碧', ?, '瓶', 8, 'y'), ('W003', '矿泉水', ?, '瓶', 5, 'n')"),
                 {c.drinkType, c.drinkType});
    // Only the stopped W002 gets a price row, so neither new good should be listed.
    db.exec(QStringLiteral("INSERT INTO CK_WaterPrice (GoodsID) VALUES ('W002')"));
    // A timed item filed under the type code "TIM".
    db.exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, UnitID, Price, isPriceByUnit) "
                           "VALUES ('T01', '包房计时', 'TIM', '小时', 120, 's')"));

    const PickerNode foot{QStringLiteral("足疗类"), orders::ItemKind::Service, c.footType, true, {}};
    // Under ALL both foot items are listed, the sample massage first at 98 yuan.
    QList<PickerItem> items = itemPickerItems(db, foot, QStringLiteral("ALL"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.first().ItemID, c.footMassage);
    QCOMPARE(items.first().ItemName, QStringLiteral("足疗60分钟"));
    QCOMPARE(items.first().UnitID, c.unitClock);
    QCOMPARE(items.first().ItemPrice, Money::fromYuan(98));
    // TePrice lists only one of the two foot items.
    items = itemPickerItems(db, foot, QStringLiteral("TePrice"));
    QCOMPARE(items.size(), 1);

    const PickerNode drinks{QStringLiteral("酒水"), orders::ItemKind::Goods, c.drinkType, true, {}};
    // Cola is the only drink listed: W002 is stopped and W003 has no price row.
    items = itemPickerItems(db, drinks, QStringLiteral("ALL"));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().ItemID, c.cola);

    // The timed node has no category code, yet it lists T01.
    const PickerNode timed{QStringLiteral("计时计价类"), orders::ItemKind::Timed, {}, true, {}};
    items = itemPickerItems(db, timed, QStringLiteral("BindItem"));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().ItemID, QStringLiteral("T01"));
    // Without set items in this installation the set node lists nothing.
    const PickerNode sets{QStringLiteral("套餐类"), orders::ItemKind::Set, {}, true, {}};
    // The set check is made only when the set table is absent.
    if (!db.tableExists(QStringLiteral("CY_TaoCai")))
        QVERIFY(itemPickerItems(db, sets, QStringLiteral("ALL")).isEmpty());
}

void TestItemPicker::dialogChoosesAndAbandons()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    {
        // Each block builds its own dialog, which is destroyed when the block ends.
        TFrmCY_DishChoice dlg(*ws.ctx);
        dlg.ChoiceMode = QStringLiteral("ItemBindItem");
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("项目选择"));
        // ItemBindItem shows the services, goods and sets families.
        QCOMPARE(dlg.tv->topLevelItemCount(), 3);
        // The first category is listed from the start.
        QCOMPARE(dlg.items().size(), 1);
        QCOMPARE(dlg.gridItem->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("项目编码"));
        QCOMPARE(dlg.gridItem->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("单价"));
        // A family node changes nothing; a category lists its goods.
        dlg.tv->setCurrentItem(dlg.tv->topLevelItem(1));
        QCOMPARE(dlg.items().first().ItemID, c.footMassage);
        dlg.tv->setCurrentItem(dlg.tv->topLevelItem(1)->child(0));
        QCOMPARE(dlg.items().first().ItemID, c.cola);
        // Plus on the grid accepts the dialog with the current row, and fills the code, name, kind
        // "WAT", unit and the price as a double.
        QTest::keyClick(dlg.gridItem, Qt::Key_Plus);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ItemID, c.cola);
        QCOMPARE(dlg.ItemName, QStringLiteral("可乐"));
        QCOMPARE(dlg.ItemKind, QStringLiteral("WAT"));
        QCOMPARE(dlg.UnitID, c.unitBottle);
        QCOMPARE(dlg.ItemPrice, 10.0);
    }
    {
        // Esc after choosing a category empties code and name only.
        TFrmCY_DishChoice dlg(*ws.ctx);
        // ItemKind and UnitID are preset so the test can show that Esc leaves them alone.
        dlg.ChoiceMode = QStringLiteral("BindItem");
        dlg.ItemKind = QStringLiteral("NOR");
        dlg.UnitID = QStringLiteral("旧");
        dlg.show();
        // The second child of the services family is the bath category.
        dlg.tv->setCurrentItem(dlg.tv->topLevelItem(0)->child(1));
        QCOMPARE(dlg.items().first().ItemID, c.bath);
        QTest::keyClick(dlg.gridItem, Qt::Key_Escape);
        // Esc rejects and clears only ItemID and ItemName.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.ItemID.isEmpty());
        QVERIFY(dlg.ItemName.isEmpty());
        QCOMPARE(dlg.ItemKind, QStringLiteral("NOR"));
        QCOMPARE(dlg.UnitID, QStringLiteral("旧"));
    }
    {
        // The arrows move through the list and stop at its ends; a double
        // click chooses.
        ws.db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, UnitID, Price) "
                                    "VALUES ('202', '桑拿', ?, '位', 48)"),
                     {c.bathType});
        TFrmCY_DishChoice dlg(*ws.ctx);
        // ChoiceMode is left unset in this block.
        dlg.show();
        dlg.tv->setCurrentItem(dlg.tv->topLevelItem(0)->child(1));
        // Prior on row 0 stays on 0; two Nexts from 0 stop at the last row, 1.
        dlg.btnPrior->click();
        QCOMPARE(dlg.gridItem->currentIndex().row(), 0);
        dlg.btnNext->click();
        dlg.btnNext->click();
        QCOMPARE(dlg.gridItem->currentIndex().row(), 1);
        // The double-click signal is emitted directly on row 1 and chooses item 202 of kind "NOR".
        emit dlg.gridItem->doubleClicked(dlg.gridItem->model()->index(1, 1));
        QCOMPARE(dlg.ItemID, QStringLiteral("202"));
        QCOMPARE(dlg.ItemKind, QStringLiteral("NOR"));
    }
}

void TestItemPicker::dialogWithoutCategories()
{
    TestDb t;
    Workstation ws(t);
    // An item without a category is what the empty category code lists.
    ws.db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, UnitID, Price) "
                                "VALUES ('900', '杂项', '', '次', 1)"));
    TFrmCY_DishChoice dlg(*ws.ctx);
    dlg.show();
    // Two top-level nodes, and the list starts with the uncategorized item.
    QCOMPARE(dlg.tv->topLevelItemCount(), 2); // services and sets
    QCOMPARE(dlg.items().size(), 1);
    // OK fills ItemID with the item but leaves ItemKind empty, because no tree node was selected.
    dlg.btnOk->click();
    // No node was chosen: no kind, so the callers take no choice.
    QCOMPARE(dlg.ItemID, QStringLiteral("900"));
    QVERIFY(dlg.ItemKind.isEmpty());
}

QTEST_MAIN(TestItemPicker)
#include "tst_itempicker.moc"
