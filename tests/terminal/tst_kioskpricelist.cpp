/*
 * Tests the kiosk's price-list page, TFrmCs_ItemDetail, against a sample store database.
 * KioskStore gives each test a workstation under the rest-room kiosk rules. addCategories fills
 * the category tables with numbered captions, and describe reduces the sixteen touch buttons to a
 * short string that the paging rows compare after each click. Other tests check that the category
 * list comes from one statement, that a category's grid lists only sellable items with formatted
 * cells, that blank buttons and keys without a code run no query, and that buttons and columns fit
 * two panel sizes.
 */
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/ui/RowTableModel.h"
#include "terminal/PriceList.h"
#include "terminal/ui/KioskTouch.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntCs_ItemDetail.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QHeaderView>

#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QTableView>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;
using namespace lumba::terminal;

namespace {

// The kiosk's workstation on the sample store.
struct KioskStore
{
    // The kiosk rules are set before any page is built on this context, so every TFrmCs_ItemDetail
    // in these tests reads its categories under those rules.
    KioskStore() { setProgramRules(*ws.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk}); }
    AppContext &ctx() { return *ws.ctx; }
    Db &db() { return ws.db(); }
    TestDb testDb;
    // Declared after testDb because members are built in declaration order, so the database exists
    // when the workstation is constructed from it.
    Workstation ws{testDb};
};

// `count` categories named 类01, 类02 ... in the order the price list must
// show them: the first half service-item categories, the rest bar-goods
// types. Their codes run against their ShowOrder, so an order by code
// shows up; a stopped category of each kind and a 4-character goods type
// stand among them and must never be offered.
void addCategories(Db &db, int count)
{
    // Integer division: with 15 categories, 类01 to 类07 are service categories and 类08 to 类15 goods
    // types. With 0 only the fixed rows below are added, so the list must come out empty.
    const int services = count / 2;
    // Goods type IDs are 0000 followed by 100 - i padded to four digits, so i = 4 gives 00000096.
    for (int i = 1; i <= count; ++i) {
        // Two digits with a leading zero, so 9 is written 类09 and describe can read the number
        // back from the second character on.
        const QString name = QStringLiteral("类%1").arg(i, 2, 10, QLatin1Char('0'));
        // For i = 1 the service code is D99 with ShowOrder 1, and for i = 2 it is D98, so an order
        // by code would reverse them.
        if (i <= services)
            db.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) "
                                   "VALUES (?, ?, ?, 'n')"),
                    {QStringLiteral("D%1").arg(100 - i), name, i});
        else
            db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder, isStop) "
                                   "VALUES (?, ?, 'YJL', ?, 'n')"),
                    {QStringLiteral("0000%1").arg(100 - i, 4, 10, QLatin1Char('0')), name, i});
    }
    // This row has ShowOrder 0, so if stopped categories were listed it would sort ahead of 类01
    // and shift every button.
    db.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) "
                           "VALUES ('DSTOP', '停用类', 0, 'y')"));
    // A stopped goods type, a four-character ID and a type whose TypeFlag is 'CK' rather than
    // 'YJL'; paging checks through the category count that none of the three is offered.
    db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder, isStop) "
                           "VALUES ('00000099', '停用酒水', 'YJL', 0, 'y'), ('0009', '顶层类', 'YJL', 0, 'n'), "
                           "('00090001', '仓库类', 'CK', 0, 'n')"));
}

// The buttons in short: the numbers of the categories placed ("16-29"),
// then T15 and T16 as "<" or ">" for an arrow, "c" for a category, "_"
// for a blank button.
QString describe(const TFrmCs_ItemDetail &page)
{
    // Only T1 to T15 can hold categories; T16 is reported by its face alone.
    QList<int> numbers;
    for (int n = 1; n <= 15; ++n) {
        const KioskButton *b = page.T[n - 1];
        // Arrow faces and blank buttons are skipped, so T15 adds a number only when it holds a
        // category; mid(1) drops the 类, so 类16 counts as 16.
        if (b->face() == KioskButton::Face::Caption && !b->text().isEmpty())
            numbers << b->text().mid(1).toInt();
    }
    // "-" means the page shows no category at all.
    QString placed = QStringLiteral("-");
    if (!numbers.isEmpty()) {
        placed = QStringLiteral("%1-%2").arg(numbers.first()).arg(numbers.last());
        // Any break in the run, such as 16, 17, 19, replaces the range with "gap", so a skipped or
        // repeated category fails the comparison.
        for (int i = 1; i < numbers.size(); ++i)
            if (numbers[i] != numbers[i - 1] + 1)
                placed = QStringLiteral("gap");
    }
    auto faceOf = [](const KioskButton *b) {
        switch (b->face()) {
        case KioskButton::Face::ArrowLeft:
            return QStringLiteral("<");
        case KioskButton::Face::ArrowRight:
            return QStringLiteral(">");
        default:
            return b->text().isEmpty() ? QStringLiteral("_") : QStringLiteral("c");
        }
    };
    // Indices 14 and 15 are T15 and T16, the two buttons that can turn into arrows.
    return placed + QLatin1Char(' ') + faceOf(page.T[14]) + QLatin1Char(' ') + faceOf(page.T[15]);
}

} // namespace

class TestKioskPriceList : public QObject
{
    Q_OBJECT
private slots:
    void paging_data();
    void paging();
    void categoriesInOneStatement();
    void itemsOfACategory();
    void blankButtonKeepsTheGrid();
    void keysWithoutACategoryDoNothing();
    void touchSizes_data();
    void touchSizes();
};

void TestKioskPriceList::paging_data()
{
    QTest::addColumn<int>("count");
    // Touches (T15, T16) and what the buttons and CurTypePage show before
    // the first and after each one.
    QTest::addColumn<QStringList>("touches");
    // Both this column and pages hold one entry more than touches: the state before the first
    // touch, then the state after each one.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("pages");
    // With no categories CurTypePage is 0 and T16 still shows the forward arrow, yet touching it
    // changes nothing.
    QTest::newRow("none") << 0 << QStringList{"T16"} << QStringList{"- _ >", "- _ >"} << QList<int>{0, 0};
    // Fifteen categories fill T1 to T15 on one page, so neither touch changes the page.
    QTest::newRow("15") << 15 << QStringList{"T16", "T15"} << QStringList{"1-15 c >", "1-15 c >", "1-15 c >"}
                        << QList<int>{1, 1, 1};
    QTest::newRow("20") << 20 << QStringList{"T16", "T16"} << QStringList{"1-15 c >", "16-20 _ <", "1-15 c >"}
                        << QList<int>{1, 2, 1};
    // Page two holds 14 categories on T1 to T14 because T15 becomes the back arrow. A forward
    // touch past the last category shows an empty page while CurTypePage stays 2, and T16 then
    // goes back to page 1.
    QTest::newRow("29") << 29 << QStringList{"T16", "T16", "T16"}
                        << QStringList{"1-15 c >", "16-29 < >", "- _ <", "1-15 c >"} << QList<int>{1, 2, 2, 1};
    QTest::newRow("40") << 40 << QStringList{"T16", "T16", "T16", "T15"}
                        << QStringList{"1-15 c >", "16-29 < >", "30-40 _ <", "16-29 < >", "1-15 c >"}
                        << QList<int>{1, 2, 3, 2, 1};
    // On page three T16 is the back arrow, so the third touch returns to page two.
    QTest::newRow("45") << 45 << QStringList{"T16", "T16", "T16"}
                        << QStringList{"1-15 c >", "16-29 < >", "30-44 c <", "16-29 < >"} << QList<int>{1, 2, 3, 2};
}

void TestKioskPriceList::paging()
{
    LUMBA_REQUIRE_DB();
    QFETCH(int, count);
    QFETCH(QStringList, touches);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, pages);
    KioskStore k;
    addCategories(k.db(), count);
    TFrmCs_ItemDetail page(k.ctx());
    page.resize(800, 600);
    page.show();
    // Equal to count, which shows that the stopped, four-character and 'CK' rows of addCategories
    // are left out.
    QCOMPARE(page.pager().categories().size(), qsizetype(count));
    QCOMPARE(describe(page), shown[0]);
    QCOMPARE(page.pager().CurTypePage(), pages[0]);
    // The frame names the first category on show.
    QCOMPARE(page.GBox->title(), count ? QStringLiteral("类01") : QString());
    for (int i = 0; i < touches.size(); ++i) {
        // "T16" gives index 15 in page.T.
        KioskButton *b = page.T[touches[i].mid(1).toInt() - 1];
        QTest::mouseClick(b, Qt::LeftButton);
        // The button must come back up after the click, not stay drawn as pressed.
        QVERIFY(!b->isDown());
        QCOMPARE(describe(page), shown[i + 1]);
        QCOMPARE(page.pager().CurTypePage(), pages[i + 1]);
    }
    // No message may pop up during any paging step.
    QCOMPARE(k.ws.prompter.texts(), QStringList());
}

void TestKioskPriceList::categoriesInOneStatement()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addCategories(k.db(), 6);
    // From here on only the statements that LoadItemTypes runs are counted, not the inserts above.
    k.db().resetCounts();
    const QList<ItemCategory> list = LoadItemTypes(k.db());
    QCOMPARE(k.db().statementCount(), 1);
    QStringList keys;
    // Each key is the category's code with a suffix: NOR for service categories, WAT for goods
    // types.
    for (const ItemCategory &c : list)
        keys << c.key + QLatin1Char('=') + c.name;
    // The order follows ShowOrder, with 类01 first, although D99 sorts after D97 by code.
    QCOMPARE(keys, (QStringList{"D99NOR=类01", "D98NOR=类02", "D97NOR=类03", "00000096WAT=类04",
                                "00000095WAT=类05", "00000094WAT=类06"}));
}

void TestKioskPriceList::itemsOfACategory()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    // The sample catalogue supplies service 101 and goods W001, along with the footType and
    // drinkType codes used below.
    const SampleCatalogue c = addSampleCatalogue(k.db());
    // Not listed: a stopped item, goods without a sale price, goods not sold
    // at the front desk, stopped goods.
    k.db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, isStop) "
                               "VALUES ('100', '停用足疗', ?, '足疗类', '钟', 50, 'y'), "
                               "('102', '足疗90分钟', ?, '足疗类', '钟', 128.5, 'n')"),
                {c.footType, c.footType});
    k.db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, isWater, isStop) "
                               "VALUES ('W000', '无价饮料', ?, '酒水', '瓶', 'y', 'n'), "
                               "('W002', '仓库饮料', ?, '酒水', '瓶', 'n', 'n'), "
                               "('W003', '停售饮料', ?, '酒水', '瓶', 'y', 'y'), "
                               "('W004', '矿泉水', ?, '酒水', '瓶', 'y', 'n')"),
                {c.drinkType, c.drinkType, c.drinkType, c.drinkType});
    // W000 has no CK_WaterPrice row, so it has no sale price. W002 and W003 are priced, so only
    // their isWater and isStop flags keep them out.
    k.db().exec(QStringLiteral("INSERT INTO CK_WaterPrice (GoodsID, mokuanID, HotelID, Price) "
                               "VALUES ('W002', 'SN', '01', 5), ('W003', 'SN', '01', 5), ('W004', 'SN', '01', 3.5)"));
    TFrmCs_ItemDetail page(k.ctx());
    page.resize(1000, 700);
    page.show();
    // Reports through QtTest any break of the model's rules while the grid is refilled on the
    // category switch below.
    QAbstractItemModelTester tester(page.DBGridEh1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first category is on show: the timed service with its cells.
    QCOMPARE(page.GBox->title(), QStringLiteral("足疗类"));
    QAbstractItemModel *m = page.DBGridEh1->model();
    auto rowText = [m](int r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        return cells.join(QLatin1Char('|'));
    };
    QCOMPARE(m->rowCount(), 2);
    // The price has two decimals and 是 marks a timed service, followed by its minutes. Item 102 is
    // untimed, so its flag is empty and its minutes are 0.
    QCOMPARE(rowText(0), QStringLiteral("101|足疗60分钟|98.00|钟|是|60|足疗类"));
    QCOMPARE(rowText(1), QStringLiteral("102|足疗90分钟|128.50|钟||0|足疗类"));
    // Every cell of the first row must be centred.
    for (int col = 0; col < m->columnCount(); ++col)
        QCOMPARE(m->index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    QStringList headers;
    for (int col = 0; col < m->columnCount(); ++col)
        headers << m->headerData(col, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"项目编码", "项目名称", "单价", "单位", "是否计时", "计时时长(分钟)", "项目类别"}));

    // The goods category: only priced goods sold at the front desk, without the timed cells.
    QCOMPARE(page.T[2]->text(), QStringLiteral("酒水"));
    k.db().resetCounts();
    QTest::mouseClick(page.T[2], Qt::LeftButton);
    // Switching category refills the grid with a single query.
    QCOMPARE(k.db().statementCount(), 1);
    QCOMPARE(page.GBox->title(), QStringLiteral("酒水"));
    QCOMPARE(m->rowCount(), 2);
    // Goods rows leave both timed cells empty.
    QCOMPARE(rowText(0), QStringLiteral("W001|可乐|10.00|瓶|||酒水"));
    QCOMPARE(rowText(1), QStringLiteral("W004|矿泉水|3.50|瓶|||酒水"));
}

void TestKioskPriceList::blankButtonKeepsTheGrid()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleCatalogue(k.db());
    TFrmCs_ItemDetail page(k.ctx());
    page.show();
    QCOMPARE(page.DBGridEh1->model()->rowCount(), 1);
    k.db().resetCounts();
    // With the sample catalogue T10 holds no category.
    QTest::mouseClick(page.T[9], Qt::LeftButton); // T10: no category
    // The frame title is cleared, while the grid keeps its previous rows and no query runs.
    QVERIFY(page.GBox->title().isEmpty());
    QCOMPARE(page.DBGridEh1->model()->rowCount(), 1);
    QCOMPARE(k.db().statementCount(), 0);
}

void TestKioskPriceList::keysWithoutACategoryDoNothing()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    // An empty key, a bare suffix with no code and a key too short to carry a suffix all return
    // nothing before any query.
    for (const QString &key : {QString(), QStringLiteral("NOR"), QStringLiteral("WAT"), QStringLiteral("AB")}) {
        k.db().resetCounts();
        QVERIFY2(!OpenTypeItems(k.db(), key), qPrintable(key));
        QCOMPARE(k.db().statementCount(), 0);
    }
    // A code holding a quote is a value like any other.
    const auto none = OpenTypeItems(k.db(), QStringLiteral("x' OR '1'='1NOR"));
    QVERIFY(none && none->isEmpty());
}

void TestKioskPriceList::touchSizes_data()
{
    QTest::addColumn<QSize>("size");
    // The panel beside the kiosk's button column on each screen.
    QTest::newRow("1024x768") << QSize(1024 - 256, 768);
    QTest::newRow("1920x1080") << QSize(1920 - 420, 1080);
}

void TestKioskPriceList::touchSizes()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QSize, size);
    KioskStore k;
    addSampleCatalogue(k.db());
    // A long name, so at least one caption has to wrap over several lines.
    k.db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) "
                               "VALUES ('C09', '中式养生保健推拿类项目', 9, 'n')"));
    TFrmCs_ItemDetail page(k.ctx());
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (KioskButton *b : page.T) {
        // Each button must be at least 48 pixels each way, as a touch target.
        QVERIFY2(b->height() >= 48 && b->width() >= 48, qPrintable(b->objectName()));
        // A caption fits the button's lines, wrapped.
        const QRect need = QFontMetrics(b->captionFont()).boundingRect(b->captionRect(),
                                                                        Qt::AlignCenter | Qt::TextWordWrap, b->text());
        // The wrapped caption must fit within captionRect, and the next check keeps its font at 12
        // pixels or more, so the text cannot be made to fit by shrinking it.
        QVERIFY2(need.height() <= b->captionRect().height(), qPrintable(b->text()));
        QVERIFY2(b->captionFont().pixelSize() >= 12, qPrintable(b->text()));
    }
    // Grid rows must be at least 32 pixels high.
    QVERIFY(page.DBGridEh1->verticalHeader()->defaultSectionSize() >= 32);
    // The columns fill the grid's width.
    int total = 0;
    for (int c = 0; c < TFrmCs_ItemDetail::ColumnCount; ++c)
        total += page.DBGridEh1->columnWidth(c);
    // The total column width may differ from the viewport width by at most 40 pixels either way.
    QVERIFY(total <= page.DBGridEh1->viewport()->width() + 40);
    QVERIFY(total >= page.DBGridEh1->viewport()->width() - 40);
    lookAtScreen(&page, QStringLiteral("pricelist_%1").arg(size.width()));
}

QTEST_MAIN(TestKioskPriceList)
#include "tst_kioskpricelist.moc"
