/*
 * Tests the report pipeline from database rows to printed output. loadReportData collects head,
 * detail and system rows for a report kind and bill, reportTemplateName and renderReport pick and
 * fill a template, and ReportDocument exports a PDF that the pdftotext and pdfinfo command-line
 * tools read back. Before each test, init builds a fresh TestDb and Workstation holding a stock
 * bill with three lines and a settled visit with six bought lines. cleanup then releases the
 * workstation before the database it was built on. Other slots cover the template language, the
 * settings comment, the preview window's zoom, search, print and export, and printing to a PDF
 * file on a computer without printers.
 */
#include "core/Ids.h"
#include "core/Money.h"
#include "core/reports/ReportData.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"
#include "core/ui/reports/SlipPrinter.h"
#include "tests/fixtures/PdfFileAnswer.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/reports/UntRpt_PubReport.h"

#include <QComboBox>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// Stock bill key shared by the head and line rows inserted in init; otherBillLoadsNothing asks for
// a different key to show that loading filters by bill.
const QString kStockBill = QStringLiteral("01CG2403050001");
// Visit key, written both as the checkout row's KTSN and as KTSN and YKSN of every bought line, so
// the CheckBill load can find the head and its lines through this one value.
const QString kVisit = QStringLiteral("KP2403050007");

// The text of a PDF file, as a person reading it would see it.
QString pdfText(const QString &pdf, int firstPage = 0, int lastPage = 0)
{
    // -layout keeps the page's columns side by side in the text, so an amount stays on the same
    // line as its label.
    QStringList args{QStringLiteral("-layout")};
    // A page range is passed only for a positive firstPage, and lastPage is then expected as well;
    // longBillRunsOverPagesWithItsHeader asks for page 2 to 2.
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l") << QString::number(lastPage);
    // An output name of "-" sends the text to standard output, which is read after the process
    // ends.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // After 30 seconds without the tool finishing, an empty string is returned, so every later
    // holds() check fails instead of the test hanging.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the PDF's text holds the words, whatever spacing its layout put between letters.
bool holds(const QString &text, const QString &words)
{
    // Every space is removed from both sides before searching, so "第 1 页" still matches when the
    // layout spread it as "第  1  页"; the cost is that words differing only in spacing cannot be
    // told apart.
    return QString(text).remove(QLatin1Char(' ')).contains(QString(words).remove(QLatin1Char(' ')));
}

// Returns pdfinfo's report of page count and page size; unlike pdfText, it does not check whether
// the tool finished, and returns whatever output was read.
QString pdfInfo(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each line gets a fresh GUID in OpLsh. Quantity, price and sum are passed as strings, and
// LinkNumber and OldReturnNumber start at 0.
void addStockLine(Db &db, const QString &bill, const QString &goods, const QString &name, const QString &unit,
                  const QString &qty, const QString &price, const QString &sum, const QString &memo = {})
{
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, UnitID, RealNumber,"
                           " Price, SumMoney, memo, LinkNumber, OldReturnNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            {NewGuidKey(), bill, goods, name, unit, qty, price, sum, memo});
}

// Head with fixed store, warehouse, supplier and totals; 753 is the sum of the three lines init
// adds: 175 + 458 + 120.
void addStockBill(Db &db, const QString &bill, const QString &type)
{
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, BillMemo, HotelID, HotelName, CreateDate,"
                           " CreateTime, Operator, Auditor, AuditDate, isAudit, WarehouseID, WarehouseName, ProviderID,"
                           " ProviderName, GoodsMoney, SumMoney, SumMoneyStr, memo)"
                           " VALUES (?, ?, '采购单', '01', '沐足养生会所', '2024-03-05', '10:00:00', '管理员', '管理员',"
                           " '2024-03-05', 'n', '01', '总仓', 'G001', '广州洁美用品公司', 753, 753, '柒佰伍拾叁元整',"
                           " '月初补货')"),
            {bill, type});
}

// The cancel, ofSet and checkout flags take 'y' or 'n'; checkBillTakesSettledLinesOnly expects
// only lines that are not cancelled, not part of a set and checked out.
void addBuyLine(Db &db, const QString &name, const QString &number, const QString &price, const QString &cancel,
                const QString &ofSet, const QString &checkout)
{
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishName, Number, Price, isCancel,"
                           " isItemOfSet, isCheckOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {NewGuidKey(), kVisit, kVisit, name, number, price, cancel, ofSet, checkout});
}

} // namespace

class tst_Reports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Built over *m_db and holding it by reference, so it is destroyed first in cleanup.
    std::unique_ptr<Workstation> m_ws;
    // One temporary folder for every file the tests write; it lives for the whole run and is
    // removed at the end unless LUMBA_TEST_KEEP is set.
    QTemporaryDir m_out;

    Db &db() { return m_ws->db(); }
    QSqlRecord systemRow() { return m_ws->ctx->CY_Dm->qrySys_system.record(); }
    // Report lists are loaded with an empty bill and type; the system row comes from the logged-in
    // workstation's data module, so load needs init to have logged in.
    ReportData load(const QString &kind, const QString &bill = {}, const QString &type = {})
    {
        return loadReportData(db(), ReportRequest{kind, bill, type}, systemRow());
    }
    // The report folder comes from a build-time macro, not from the test database's folder.
    QString reportDir() const { return QStringLiteral(LUMBA_REPORTFILE_DIR); }
    ReportDocument render(const ReportData &data)
    {
        // The print date comes from the workstation's fixed clock; templateValues shows it
        // rendering as 2024-03-05.
        return ReportDocument(renderReport(reportDir(), data, ReportContext{m_ws->clock.now(), QStringLiteral("管理员")}));
    }
    QString out(const QString &name) const { return m_out.filePath(name); }

private slots:
    void initTestCase()
    {
        // LUMBA_TEST_KEEP keeps the files written, to look at them.
        if (qEnvironmentVariableIsSet("LUMBA_TEST_KEEP")) {
            // Keeps the folder after the run and prints its path so the files can be opened.
            m_out.setAutoRemove(false);
            qInfo("report files in %s", qPrintable(m_out.path()));
        }
    }
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A new database per test function, so rows added by one test, such as the 70 extra lines,
        // never reach another.
        m_db = std::make_unique<TestDb>();
        m_ws = std::make_unique<Workstation>(*m_db);
        // The program's report folder, as the build puts it beside the programs.
        QVERIFY(QFile::link(reportDir(), QDir(m_db->dir()).filePath(QStringLiteral("ReportFile"))));
        // Login comes before the sample rows because systemRow and the print tests read the
        // logged-in workstation's context.
        m_ws->loginAs(QStringLiteral("001"));

        // Bill type "CG", the same kind the stock tests load, with three lines: 50 × 3.5 = 175, 10
        // × 45.8 = 458 and 100 × 1.2 = 120.
        addStockBill(db(), kStockBill, QStringLiteral("CG"));
        addStockLine(db(), kStockBill, QStringLiteral("1001"), QStringLiteral("毛巾"), QStringLiteral("条"),
                     QStringLiteral("50"), QStringLiteral("3.5"), QStringLiteral("175"));
        addStockLine(db(), kStockBill, QStringLiteral("1002"), QStringLiteral("精油"), QStringLiteral("瓶"),
                     QStringLiteral("10"), QStringLiteral("45.8"), QStringLiteral("458"));
        addStockLine(db(), kStockBill, QStringLiteral("1003"), QStringLiteral("拖鞋"), QStringLiteral("双"),
                     QStringLiteral("100"), QStringLiteral("1.2"), QStringLiteral("120"), QStringLiteral("一次性"));

        // Checkout totals match the settled lines only: 128 + 2 × 88 + 10 = 314; 400 paid gives 86
        // change.
        db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, RoomDetailName, PersonNumber, OpenDeskTime,"
                                 " CheckoutDate, CheckoutTime, Operator, RiceMarketName, SumMoney, AgioMoney, RealMoney,"
                                 " FrmKFMoney, ReturnMoney, CheckTypeName)"
                                 " VALUES ('01CK2403050003', ?, '贵宾房A8', 2, '2024-03-05 09:12:00', '2024-03-05',"
                                 " '10:40:00', '收银员', '早班', 314, 0, 314, 400, 86, '现金')"),
                  {kVisit});
        // The first three arguments after the name are quantity, price and cancel flag; this line
        // and the next one and 茶水 are the settled lines the bill shows.
        addBuyLine(db(), QStringLiteral("足疗(60分钟)"), QStringLiteral("1"), QStringLiteral("128"), "n", "n", "y");
        addBuyLine(db(), QStringLiteral("精油开背"), QStringLiteral("2"), QStringLiteral("88"), "n", "n", "y");
        // Cancelled, so left off the bill even though it is checked out.
        addBuyLine(db(), QStringLiteral("可乐"), QStringLiteral("1"), QStringLiteral("6"), "y", "n", "y");
        // Part of a set with price 0, left off the bill.
        addBuyLine(db(), QStringLiteral("套餐部件"), QStringLiteral("1"), QStringLiteral("0"), "n", "y", "y");
        // Not checked out, so its 30 is not in the 314 total.
        addBuyLine(db(), QStringLiteral("未结项目"), QStringLiteral("1"), QStringLiteral("30"), "n", "n", "n");
        addBuyLine(db(), QStringLiteral("茶水"), QStringLiteral("1"), QStringLiteral("10"), "n", "n", "y");
    }
    void cleanup()
    {
        // Workstation first, then the database it refers to.
        m_ws.reset();
        m_db.reset();
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("name");
        // The third column is the expected template name; an empty name means the kind has no
        // template.
        QTest::newRow("CG") << "CG" << "" << "CK/CG";
        QTest::newRow("BS") << "BS" << "" << "CK/BS";
        QTest::newRow("ZBD") << "ZBD" << "" << "CK/ZBD";
        QTest::newRow("PD") << "PD" << "" << "CK/PD";
        // CPDB as bill type changes the template only together with kind PD, as the next row
        // checks.
        QTest::newRow("PD with CPDB") << "PD" << "CPDB" << "CK/CPDB";
        QTest::newRow("CPDB only counts with PD") << "CG" << "CPDB" << "CK/CG";
        // FDBR and FDBC share one template.
        QTest::newRow("FDBR") << "FDBR" << "" << "CK/FDDB";
        QTest::newRow("FDBC") << "FDBC" << "" << "CK/FDDB";
        QTest::newRow("price list") << "GYSGoodsPrice" << "" << "CK/GYSGoodsPrice";
        QTest::newRow("settled bill") << "CheckBill" << "" << "CW/CheckOutBill";
        QTest::newRow("ingredients") << "DishNum" << "" << "CY/DishNum";
        QTest::newRow("service items") << "Dish" << "" << "CY/DishDetail";
        QTest::newRow("bar goods") << "Water" << "" << "CY/Water";
        QTest::newRow("member card") << "DataCardPrint" << "" << "";
        QTest::newRow("skin check") << "SkinCheckDetail" << "" << "";
    }
    void templateNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, billType);
        QFETCH(QString, name);
        QCOMPARE(reportTemplateName(kind, billType), name);
        // Every named template is shipped.
        if (!name.isEmpty())
            QVERIFY2(QFile::exists(reportTemplateFile(reportDir(), name)), qPrintable(name));
    }

    void everyStockKindHasItsTemplate()
    {
        // Each kind is copied from a character literal into a QString; all these kinds load the
        // same stock bill and must find a template whose output includes the bill key.
        for (const QString kind : {"CG", "XH", "CT", "NL", "FDDB", "JY", "GH", "DB", "PD", "CGDD", "XKXS", "SZXS",
                                   "XSTH", "TJ", "FDSQ", "BHSQ", "THSQ", "ZBD", "QTPD", "TL", "BS"}) {
            QVERIFY(isStockBillReportKind(kind));
            // An empty ReportContext is enough here; only the template lookup and the bill key are
            // checked.
            const RenderedReport r = renderReport(reportDir(), load(kind, kStockBill), {});
            QVERIFY2(r.templateFound, qPrintable(kind));
            QVERIFY2(r.html.contains(kStockBill), qPrintable(kind));
        }
    }

    void stockBillLoadsHeadAndLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("billType");
        QTest::addColumn<int>("heads");
        QTest::addColumn<int>("lines");
        QTest::newRow("CG") << "CG" << "" << 1 << 3;
        QTest::newRow("PD") << "PD" << "" << 1 << 3;
        // A CPDB bill type picks another template but loads the same rows.
        QTest::newRow("PD CPDB, same data") << "PD" << "CPDB" << 1 << 3;
        // These kinds have templates but load no head or lines, while the system row is still
        // loaded.
        QTest::newRow("FDBR loads nothing") << "FDBR" << "" << 0 << 0;
        QTest::newRow("FDBC loads nothing") << "FDBC" << "" << 0 << 0;
        QTest::newRow("unknown kind loads nothing") << "DataCardPrint" << "" << 0 << 0;
    }
    void stockBillLoadsHeadAndLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, billType);
        QFETCH(int, heads);
        QFETCH(int, lines);
        const ReportData d = load(kind, kStockBill, billType);
        QCOMPARE(d.head.size(), heads);
        QCOMPARE(d.detail.size(), lines);
        // One system row comes with every load, even for kinds that load nothing.
        QCOMPARE(d.system.size(), 1);
        QCOMPARE(d.system.first().value(QStringLiteral("HotelName")).toString(), QStringLiteral("沐足养生会所"));
        // Lines come back in the order they were inserted in init.
        if (lines == 3) {
            QStringList names;
            for (const QSqlRecord &r : d.detail)
                names << r.value(QStringLiteral("GoodsName")).toString();
            QCOMPARE(names, (QStringList{QStringLiteral("毛巾"), QStringLiteral("精油"), QStringLiteral("拖鞋")}));
        }
    }

    void otherBillLoadsNothing()
    {
        // A well-formed key that is not in the database gives an empty head and detail.
        const ReportData d = load(QStringLiteral("CG"), QStringLiteral("01CG2403059999"));
        QVERIFY(d.head.isEmpty());
        QVERIFY(d.detail.isEmpty());
    }

    void checkBillTakesSettledLinesOnly()
    {
        const ReportData d = load(QStringLiteral("CheckBill"), kVisit);
        QCOMPARE(d.head.size(), 1);
        QCOMPARE(d.head.first().value(QStringLiteral("CKSN")).toString(), QStringLiteral("01CK2403050003"));
        QStringList names, amounts;
        for (const QSqlRecord &r : d.detail) {
            names << r.value(QStringLiteral("DishName")).toString();
            // LineMoney is quantity times price, so 精油开背 at 2 × 88 gives 176.00.
            amounts << Money::fromVariant(r.value(QStringLiteral("LineMoney"))).toString(2);
        }
        QCOMPARE(names, (QStringList{QStringLiteral("足疗(60分钟)"), QStringLiteral("精油开背"), QStringLiteral("茶水")}));
        QCOMPARE(amounts, (QStringList{"128.00", "176.00", "10.00"}));
    }

    void checkoutBillPdf()
    {
        ReportDocument doc = render(load(QStringLiteral("CheckBill"), kVisit));
        QVERIFY(doc.rendered().templateFound);
        // The bill template asks for roll paper rather than cut pages.
        QVERIFY(doc.rendered().page.roll);
        const QString pdf = out(QStringLiteral("checkout.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const QString &s : {kVisit, QStringLiteral("01CK2403050003"), QStringLiteral("结 帐 单"),
                                 QStringLiteral("沐足养生会所"), QStringLiteral("贵宾房A8"), QStringLiteral("足疗(60分钟)"),
                                 QStringLiteral("精油开背"), QStringLiteral("茶水"), QStringLiteral("128.00"),
                                 QStringLiteral("176.00"), QStringLiteral("10.00"), QStringLiteral("314.00"),
                                 QStringLiteral("400.00"), QStringLiteral("86.00"), QStringLiteral("现金")})
            QVERIFY2(holds(text, s), qPrintable(s + QStringLiteral(" not in:\n") + text.right(600)));
        // The cancelled, set-part and unsettled lines must not appear anywhere on the bill.
        for (const QString &s : {QStringLiteral("可乐"), QStringLiteral("套餐部件"), QStringLiteral("未结项目")})
            QVERIFY2(!holds(text, s), qPrintable(s));
        // Bill paper 75 mm wide, one page as long as the bill.
        const QString info = pdfInfo(pdf);
        // Roll paper gives one page as long as the content.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // Page width in points: 75 mm / 25.4 × 72 ≈ 212.6, so 212 or 213 is accepted.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+21[23](\\.\\d+)? x"))), qPrintable(info));
    }

    void stockBillPdf()
    {
        ReportDocument doc = render(load(QStringLiteral("CG"), kStockBill));
        const QString pdf = out(QStringLiteral("cg.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        const QString text = pdfText(pdf);
        // 160 is the total quantity 50 + 10 + 100, and 753.00 is the sum of the line amounts.
        for (const QString &s : {kStockBill, QStringLiteral("采购入库单"), QStringLiteral("广州洁美用品公司"),
                                 QStringLiteral("总仓"), QStringLiteral("毛巾"), QStringLiteral("精油"),
                                 QStringLiteral("拖鞋"), QStringLiteral("一次性"), QStringLiteral("3.50"),
                                 QStringLiteral("45.80"), QStringLiteral("175.00"), QStringLiteral("458.00"),
                                 QStringLiteral("120.00"), QStringLiteral("753.00"), QStringLiteral("160"),
                                 QStringLiteral("柒佰伍拾叁元整"), QStringLiteral("第 1 页 / 共 1 页")})
            QVERIFY2(holds(text, s), qPrintable(s + QStringLiteral(" not in:\n") + text.right(600)));
    }

    void longBillRunsOverPagesWithItsHeader()
    {
        // Goods codes run 2000 to 2069 (i = 5 gives "2005"); with the three lines from init, the
        // bill has 73 lines, which the test expects to fill two A4 pages.
        for (int i = 0; i < 70; ++i)
            addStockLine(db(), kStockBill, QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("货品%1").arg(i), QStringLiteral("个"), QStringLiteral("1"),
                         QStringLiteral("1"), QStringLiteral("1"));
        ReportDocument doc = render(load(QStringLiteral("CG"), kStockBill));
        const QString pdf = out(QStringLiteral("long.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        QVERIFY(pdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        const QString second = pdfText(pdf, 2, 2);
        // The column header is repeated on the second page, and the page counter counts both
        // pages.
        QVERIFY2(holds(second, QStringLiteral("商品名称")), qPrintable(second));
        QVERIFY(holds(second, QStringLiteral("第 2 页 / 共 2 页")));
        QVERIFY(holds(second, QStringLiteral("货品69")));
    }

    void catalogueLists()
    {
        // Runs UTF-8 SQL through the workstation's database with optional bound values.
        const auto exec = [this](const char *sql, const QVariantList &v = {}) { db().exec(QString::fromUtf8(sql), v); };
        // Service items are inserted out of code order (Z02, Z01, A01) to check that the list is
        // sorted by code.
        exec("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, ChengBen, IsAgio,"
             " AgioRate, LowerAgioRate, IsGive, pinyinma) VALUES ('Z02', '中式推拿', '02', '按摩', '钟', 168, 20, 'y', 0.9,"
             " 0.8, 'n', 'ZSTN')");
        exec("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, ChengBen, IsAgio,"
             " AgioRate, LowerAgioRate, IsGive, pinyinma) VALUES ('Z01', '足疗', '01', '足浴', '钟', 128, 15, 'n', 1, 0,"
             " 'y', 'ZL')");
        exec("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price) VALUES"
             " ('A01', '泡脚', '01', '足浴', '次', 38)");
        // Two bar goods (isWater 'y') and one plain stock good, 1101, which the bar list must
        // leave out.
        exec("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, Pinyinma, Price, isWater)"
             " VALUES ('9002', '红茶', 'YL', '饮料', '瓶', 'HC', 8, 'y')");
        exec("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, Pinyinma, Price, isWater)"
             " VALUES ('9001', '矿泉水', 'YL', '饮料', '瓶', 'KQS', 5, 'y')");
        exec("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, Price) VALUES"
             " ('1101', '足浴药包', 'YC', '药材', '包', 3)");
        // Bar prices come from CK_WaterPrice, so the list shows 6 and 10, not the goods table's 5
        // and 8.
        exec("INSERT INTO CK_WaterPrice (GoodsID, Price, IsAgio, AgioRate, LowerAgioRate, isGive) VALUES"
             " ('9001', 6, 'n', 1, 1, 'y')");
        exec("INSERT INTO CK_WaterPrice (GoodsID, Price, IsAgio, AgioRate, LowerAgioRate, isGive) VALUES"
             " ('9002', 10, 'y', 0.9, 0.8, 'n')");
        // Ingredient rows: service item Z01 (NOR) and bar good 9002 (WAT) each use the stock good
        // 1101, the bar good at 0.5 per unit.
        exec("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, GoodsName, KeyUnitName, MatchNum) VALUES"
             " (?, 'Z01', 'NOR', '1101', '足浴药包', '包', 1)", {NewGuidKey()});
        exec("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, GoodsName, KeyUnitName, MatchNum) VALUES"
             " (?, '9002', 'WAT', '1101', '足浴药包', '包', 0.5)", {NewGuidKey()});

        struct Case
        {
            QString kind;
            QStringList firstColumn;
            QStringList texts;
        };
        // Expected codes in the first column, in order; DishNum lists only the two items that have
        // ingredients.
        const QList<Case> cases = {
            {QStringLiteral("Dish"), {"A01", "Z01", "Z02"},
             {QStringLiteral("服务项目价目表"), QStringLiteral("中式推拿"), QStringLiteral("168.00"), QStringLiteral("泡脚"),
              QStringLiteral("共 3 项")}},
            {QStringLiteral("Water"), {"9001", "9002"},
             {QStringLiteral("酒水商品价目表"), QStringLiteral("矿泉水"), QStringLiteral("6.00"), QStringLiteral("红茶"),
              QStringLiteral("10.00"), QStringLiteral("共 2 种")}},
            {QStringLiteral("DishNum"), {"9002", "Z01"},
             {QStringLiteral("项目配料表"), QStringLiteral("足疗"), QStringLiteral("128.00"), QStringLiteral("红茶"),
              QStringLiteral("8.00"), QStringLiteral("足浴药包"), QStringLiteral("0.5")}},
        };
        for (const Case &c : cases) {
            // Lists ignore the bill key, and put their rows in head and none in detail.
            const ReportData d = load(c.kind, QStringLiteral("ignored"));
            QVERIFY(d.detail.isEmpty());
            QStringList first;
            for (const QSqlRecord &r : d.head)
                first << r.value(0).toString();
            QCOMPARE(first, c.firstColumn);
            ReportDocument doc = render(d);
            QVERIFY2(doc.rendered().templateFound, qPrintable(c.kind));
            const QString pdf = out(c.kind + QStringLiteral(".pdf"));
            QVERIFY(doc.exportPdf(pdf));
            const QString text = pdfText(pdf);
            for (const QString &t : c.texts)
                QVERIFY2(holds(text, t), qPrintable(c.kind + QStringLiteral(": ") + t + QStringLiteral("\n") + text));
        }
        // The pure stock good is no bar good and stays off the bar goods list.
        QVERIFY(!holds(pdfText(out(QStringLiteral("Water.pdf"))), QStringLiteral("1101")));
    }

    void supplierPriceList()
    {
        db().exec(QStringLiteral("INSERT INTO CK_ProviderPrice (BillID, ProviderID, ProviderName, StartDate, EndDate,"
                                 " CreateDate, CreateTime, Operator) VALUES ('01GYS2403050001', 'G001', '广州洁美用品公司',"
                                 " '2024-03-01', '2024-03-31', '2024-03-05', '09:00:00', '管理员')"));
        // Detail rows are inserted with 1002 first; the test expects that row to come back first
        // even though 1001 sorts earlier.
        for (const auto &[goods, name, price] : {std::tuple{"1002", "精油", "45.8"}, std::tuple{"1001", "毛巾", "3.5"}})
            db().exec(QStringLiteral("INSERT INTO CK_ProviderPriceDetail (OpLsh, BillID, GoodsID, GoodsName, InUnitID,"
                                     " InPrice, LowInNumber) VALUES (?, '01GYS2403050001', ?, ?, '个', ?, 10)"),
                      {NewGuidKey(), QString::fromUtf8(goods), QString::fromUtf8(name), QString::fromUtf8(price)});
        const ReportData d = load(QStringLiteral("GYSGoodsPrice"), QStringLiteral("01GYS2403050001"));
        QCOMPARE(d.head.size(), 1);
        QCOMPARE(d.detail.size(), 2);
        QCOMPARE(d.detail.first().value(QStringLiteral("GoodsName")).toString(), QStringLiteral("精油"));
        ReportDocument doc = render(d);
        const QString pdf = out(QStringLiteral("gys.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const QString &t : {QStringLiteral("供应商货品变价单"), QStringLiteral("01GYS2403050001"),
                                 QStringLiteral("2024-03-01 至 2024-03-31"), QStringLiteral("精油"),
                                 QStringLiteral("45.80"), QStringLiteral("毛巾"), QStringLiteral("3.50")})
            QVERIFY2(holds(text, t), qPrintable(t + QStringLiteral("\n") + text));
    }

    void missingTemplateSaysSo()
    {
        // An empty folder has no templates in it.
        QTemporaryDir empty;
        ReportData d = load(QStringLiteral("CG"), kStockBill);
        const RenderedReport r = renderReport(empty.path(), d, {});
        QVERIFY(!r.templateFound);
        // The missing-template page names the file it looked for, here CG.mustache.
        QVERIFY(r.html.contains(QStringLiteral("找不到报表模板文件")));
        QVERIFY(r.html.contains(QStringLiteral("CG.mustache")));
        // A kind without a template shows an empty report.
        QVERIFY(renderReport(reportDir(), load(QStringLiteral("HomeHuLi")), {}).html.isEmpty());
    }

    // Templates are data: values are escaped, names match whatever case the
    // database gives them, numbers come plain and with two decimals.
    void templateValues()
    {
        // Markup in a value, to check that rendering escapes it.
        db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET GoodsName = '<b>毛巾</b>' WHERE GoodsID = '1001'"));
        const ReportData d = load(QStringLiteral("CG"), kStockBill);
        // BillID and billid test case-insensitive names, the _2 suffix gives two decimals,
        // detailSums sums a detail column, and printDate comes from the context.
        const QString html = renderTemplateText(
            QStringLiteral("{{#head}}[{{BillID}}|{{billid}}|{{SumMoney}}|{{SumMoney_2}}]{{/head}}"
                           "{{#frxDbDetail}}({{RowNo}} {{GoodsName}} {{RealNumber}} {{Price_2}}){{/frxDbDetail}}"
                           "{{detailSums.SumMoney_2}} {{detailCount}} {{#system}}{{HotelName}}{{/system}} {{printDate}}"),
            d, ReportContext{m_ws->clock.now(), QString()});
        // Expected: both key spellings give the bill, SumMoney plain 753 and SumMoney_2 753.00,
        // rows numbered from 1, the markup escaped down to &#x2F;, the detail sum 175 + 458 + 120
        // = 753.00, and 3 lines.
        QCOMPARE(html, QStringLiteral("[%1|%1|753|753.00](1 &lt;b&gt;毛巾&lt;&#x2F;b&gt; 50 3.50)(2 精油 10 45.80)"
                                      "(3 拖鞋 100 1.20)753.00 3 沐足养生会所 2024-03-05").arg(kStockBill));
    }

    void settingsComment()
    {
        ReportPageSetup p = parseReportSettings(QStringLiteral("{{!report\npage: A5\norientation: landscape\n"
                                                               "margins: 5 6 7 8\npagenumbers: yes\nfont-size: 9\n}}x"));
        QCOMPARE(p.pageSize.id(), QPageSize::A5);
        QCOMPARE(p.orientation, QPageLayout::Landscape);
        // QMarginsF takes left, top, right, bottom, so "5 6 7 8" is read as top 5, right 6, bottom
        // 7, left 8.
        QCOMPARE(p.marginsMm, QMarginsF(8, 5, 6, 7));
        QVERIFY(p.pageNumbers);
        QCOMPARE(p.fontPt, 9.0);
        // A page given as a width in millimetres selects roll paper of that width.
        p = parseReportSettings(QStringLiteral("{{!report\npage: 58mm\n}}"));
        QVERIFY(p.roll);
        QCOMPARE(p.rollWidthMm, 58.0);
        // Without a settings comment, the page is A4 and not a roll.
        p = parseReportSettings(QStringLiteral("<p>no settings</p>"));
        QCOMPARE(p.pageSize.id(), QPageSize::A4);
        QVERIFY(!p.roll);
    }

    void previewWindow()
    {
        TFrmRpt_PubReport frm(*m_ws->ctx);
        // The form lives on the stack, so it must not delete itself when closed.
        frm.setAttribute(Qt::WA_DeleteOnClose, false);
        frm.ReportKind = QStringLiteral("CG");
        frm.BillID = kStockBill;
        frm.show();
        QVERIFY(frm.report());
        QCOMPARE(frm.pageCount(), 1);
        QCOMPARE(frm.currentPage(), 1);
        QCOMPARE(frm.cbxZoom->currentText(), QStringLiteral("100%"));
        QCOMPARE(frm.preview()->zoomFactor(), 1.0);
        QVERIFY(frm.report()->plainText().contains(QStringLiteral("拖鞋")));

        frm.ZoomChange(QStringLiteral("50%"));
        QCOMPARE(frm.preview()->zoomFactor(), 0.5);
        // Unreadable zoom text leaves the factor at 0.5.
        frm.ZoomChange(QStringLiteral("abc"));
        QCOMPARE(frm.preview()->zoomFactor(), 0.5);
        frm.ZoomChange(QStringLiteral("页宽"));
        QCOMPARE(frm.preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        frm.ZoomChange(QStringLiteral("全页"));
        QCOMPARE(frm.preview()->zoomMode(), QPrintPreviewWidget::FitInView);
        frm.ZoomChange(QStringLiteral("多页"));
        QCOMPARE(frm.preview()->viewMode(), QPrintPreviewWidget::AllPagesView);

        // findText returns 0 when the word is found and -1 when it is not.
        QCOMPARE(frm.findText(QStringLiteral("拖鞋")), 0);
        QCOMPARE(frm.findText(QStringLiteral("没有这个字")), -1);

        // Printing goes to a PDF file when the settings say so.
        const QString folder = out(QStringLiteral("printed"));
        // With this setting, printing writes a PDF named after the kind and bill into the folder
        // instead of using a printer.
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        QVERIFY(frm.printReport(true));
        const QStringList printed = QDir(folder).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().startsWith(QStringLiteral("CG-") + kStockBill));
        QVERIFY(holds(pdfText(QDir(folder).filePath(printed.first())), QStringLiteral("753.00")));

        using K = TFrmRpt_PubReport::ExportKind;
        // Each export kind is paired with the file name it writes; only a non-empty file is
        // checked, except for HTML and PNG below.
        const QList<QPair<K, QString>> exports = {{K::Pdf, "x.pdf"},   {K::Html, "x.html"}, {K::Png, "x.png"},
                                                  {K::Jpg, "x.jpg"},   {K::Bmp, "x.bmp"},   {K::Excel, "x.xlsx"},
                                                  {K::Word, "x.odt"}};
        for (const auto &[kind, name] : exports) {
            QVERIFY2(frm.exportReport(kind, out(name)), qPrintable(name));
            QVERIFY2(QFileInfo(out(name)).size() > 0, qPrintable(name));
        }
        QFile html(out(QStringLiteral("x.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(html.readAll()).contains(QStringLiteral("柒佰伍拾叁元整")));
        // A4 is 210 mm wide: 210 / 25.4 × 150 ≈ 1240 pixels.
        QCOMPARE(QImage(out(QStringLiteral("x.png"))).width(), 1240); // A4 at 150 dpi
    }

    // With LUMBA_TEST_SHOT naming a PNG file and a real display, the
    // preview of the settled bill is left on screen and photographed, to
    // look at it as the cashier would.
    void screenshotOfPreview_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("bill");
        QTest::newRow("CheckBill") << "CheckBill" << kVisit;
        QTest::newRow("CG") << "CG" << kStockBill;
    }
    void screenshotOfPreview()
    {
        QFETCH(QString, kind);
        QFETCH(QString, bill);
        const QString shot = qEnvironmentVariable("LUMBA_TEST_SHOT");
        // Runs only under X11 with a file name given; otherwise the test is skipped.
        if (shot.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("LUMBA_TEST_SHOT and a display are needed");
        TFrmRpt_PubReport frm(*m_ws->ctx);
        frm.setAttribute(Qt::WA_DeleteOnClose, false);
        frm.ReportKind = kind;
        frm.BillID = bill;
        frm.move(0, 0);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // Gives the preview time to draw before the screen is captured.
        QTest::qWait(800);
        // "shot.png" becomes "shot-CG.png", one file per row of data.
        const QString file = QString(shot).replace(QStringLiteral(".png"), QLatin1Char('-') + kind + QStringLiteral(".png"));
        // ImageMagick's import captures the whole root window into the file; a non-zero exit code
        // fails the test.
        QCOMPARE(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}), 0);
    }

    // A computer without any printer: the preview's 打印 asks for the PDF
    // file and then says its name and folder, each time; declined, nothing
    // is written or said; with the settings' PDF folder nothing is asked
    // and nothing said. Slips printed straight say it as well.
    void printToAskedPdfSaysWhere()
    {
        // Only meaningful where printing has to fall back to a PDF file.
        if (!PdfFileAnswer::noPrinterHere())
            QSKIP("this computer has printers");
        // Records each file name asked for and supplies answers inside the "asked" folder; file(n)
        // and told(n) are the nth file and the message expected about it.
        PdfFileAnswer answer(out(QStringLiteral("asked")));
        // The stock bill's preview, opened afresh, and its print.
        auto print = [&](bool ask) {
            TFrmRpt_PubReport frm(*m_ws->ctx);
            frm.setAttribute(Qt::WA_DeleteOnClose, false);
            frm.ReportKind = QStringLiteral("CG");
            frm.BillID = kStockBill;
            frm.show();
            m_ws->prompter.clear();
            return frm.printReport(ask);
        };
        // Each round asks once more, with the same suggested name, and shows exactly one
        // information message naming the file.
        for (int n = 1; n <= 2; ++n) {
            QVERIFY(print(true));
            QCOMPARE(answer.asked, QStringList(n, QStringLiteral("CG-") + kStockBill));
            QCOMPARE(m_ws->prompter.texts(), QStringList{answer.told(n)});
            QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Information);
            QCOMPARE(m_ws->prompter.shown.first().title, QStringLiteral("提示"));
            QVERIFY(holds(pdfText(answer.file(n)), QStringLiteral("753.00")));
        }

        answer.accept = false;
        // Even with ask false, the file is asked for here, since there is no printer; declined,
        // nothing is written and nothing is shown.
        QVERIFY(!print(false));
        QCOMPARE(answer.asked.size(), 3);
        QVERIFY(m_ws->prompter.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(answer.file(3)));

        answer.accept = true;
        m_ws->prompter.clear();
        // A slip printed straight returns the PDF path and says where it went, like the preview's
        // print.
        QCOMPARE(printTextSlip(*m_ws->ctx, QString(), QStringLiteral("采购付款凭证"), {QStringLiteral("沐足养生会所")}),
                 answer.file(4));
        QCOMPARE(m_ws->prompter.texts(), QStringList{answer.told(4)});

        const QString folder = out(QStringLiteral("folder"));
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        m_ws->prompter.clear();
        // With the folder set, the slip goes into it without asking (asked stays at 4) and without
        // a message.
        const QString file = printTextSlip(*m_ws->ctx, QString(), QStringLiteral("采购付款凭证"), {QStringLiteral("沐足养生会所")});
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(answer.asked.size(), 4);
        QVERIFY(m_ws->prompter.shown.isEmpty());
    }

    void previewOfUnknownKind()
    {
        TFrmRpt_PubReport frm(*m_ws->ctx);
        frm.setAttribute(Qt::WA_DeleteOnClose, false);
        // A kind with no template and no loader opens an empty preview without any message.
        frm.ReportKind = QStringLiteral("DataCardSheJi");
        frm.BillID = QStringLiteral("8800123");
        frm.show();
        QVERIFY(frm.report());
        QVERIFY(frm.report()->plainText().trimmed().isEmpty());
        QVERIFY(m_ws->prompter.shown.isEmpty());
    }
};

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_Reports)
#include "tst_reports.moc"
