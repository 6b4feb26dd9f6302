// The bill's printing and the checkout's devices: the bill row a template
// reads, the choice of template, the printed copies and what they show, the
// cash drawer, the rewritable card after a settlement and the pole display.
#include "checkout/CheckoutCommit.h"
#include "checkout/CheckoutPrinting.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/DataModules.h"
#include "core/devices/Cashbox.h"
#include "core/devices/CardSimulator.h"
#include "core/devices/PoleDisplay.h"
#include "core/devices/VisualCard.h"
#include "core/Environment.h"
#include "core/reports/ReportData.h"
#include "members/MemberCardReads.h"
#include "tests/checkout/CheckoutFixture.h"
#include "tests/fixtures/ErrorLogText.h"
#include "tests/fixtures/PdfFileAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>


using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// The card printer's calls on their way to the simulator.
class RecordingVisualCard : public VisualCardControl
{
public:
    // Takes ownership of the real control but keeps only a reference to the caller's list. The
    // list must therefore outlive the wrapper, because every recorded call is appended to it, up
    // to the last one made before the card object goes away.
    RecordingVisualCard(std::unique_ptr<VisualCardControl> inner, QList<QPair<int, QVariantList>> &calls)
        : m_inner(std::move(inner)), m_calls(calls)
    {
    }
    // Records the operation and its arguments before passing them on. A call that the inner
    // control then fails on still appears in the sequence that the port test compares.
    void invoke(int operation, const QVariantList &args) override
    {
        m_calls << qMakePair(operation, args);
        m_inner->invoke(operation, args);
    }
    // Property reads are forwarded without being recorded, so only invoke calls make up the
    // recorded sequence.
    QString stringProperty(int id) override { return m_inner->stringProperty(id); }
    int intProperty(int id) override { return m_inner->intProperty(id); }

private:
    std::unique_ptr<VisualCardControl> m_inner;
    // The test owns this list; the wrapper only appends to it.
    QList<QPair<int, QVariantList>> &m_calls;
};

} // namespace

// Each test gets a fresh database, checkout desk and print folder from init(). The helpers below
// change settings the way the settings windows do, open at most one checkout window at a time, and
// read back the PDF files that prints leave in the folder.
class TestCheckoutPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;
    // Owned here rather than by Qt. open() turns delete-on-close off, so closing the window never
    // frees the object this pointer still holds.
    std::unique_ptr<TFrmMz_CheckOut> m_window;
    // Folder that printed bills go to as PDF files, below the test database's folder. init() sets
    // it, and pdfs() lists it.
    QString m_pdfDir;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    // Records scripted answers and the text of every message shown. Tests compare texts() to prove
    // that a path showed nothing, or exactly one given message.
    ScriptedPrompter &prompter() { return desk().ws.prompter; }

    void setLocal(const QString &column, const QVariant &value)
    {
        // Writes one column of the local settings row and posts it at once, so a window opened
        // afterwards reads the new value.
        RowDataset &local = desk().ws.ctx->Mz_Dm->qrySys_LocalConfig;
        local.setValue(column, value);
        local.post();
    }
    // The front desk's settings row and its catalogue copy, as the
    // settings window writes them.
    void setSystem(const QString &column, const QVariant &value)
    {
        // Both copies get every value, so a reader sees the same setting whichever of the two data
        // modules it reads from.
        for (RowDataset *sys : {&desk().ws.ctx->Mz_Dm->qrySys_system, &desk().ws.ctx->CY_Dm->qrySys_system}) {
            sys->setValue(column, value);
            sys->post();
        }
    }
    TFrmMz_CheckOut &open(const QString &ktsn)
    {
        // Making a new window releases the one made before. Tests that open a bill twice therefore
        // get a new window each time, as when a cashier opens the bill again.
        m_window = std::make_unique<TFrmMz_CheckOut>(*desk().ws.ctx);
        // Without this, close() would delete a window that m_window still owns, and the later
        // reset would delete it a second time.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Set before show(), so whatever the window does when it is shown already has the bill
        // number.
        m_window->KTSN = ktsn;
        m_window->show();
        // Runs queued events so that what the window does on showing, such as sending the amount
        // to the pole display, has happened before the test checks.
        QCoreApplication::processEvents();
        return *m_window;
    }
    QStringList pdfs() const
    {
        QStringList out;
        // Sorted by name, so a test can take value(0) as the single file of one print. A folder
        // that does not exist gives an empty list.
        for (const QString &f : QDir(m_pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            out << QDir(m_pdfDir).filePath(f);
        return out;
    }
    // The report folder of the program: the shipped one, or a copy of it
    // with one template taken out.
    void shipReportFolder(const QString &without = {})
    {
        // The templates end up beside the test database under the name ReportFile.
        const QString target = QDir(m_testDb->dir()).filePath(QStringLiteral("ReportFile"));
        if (without.isEmpty()) {
            // With nothing to leave out, the whole shipped folder is linked rather than copied, so
            // every template is the current file.
            QVERIFY(QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), target));
            return;
        }
        const QDir source(QStringLiteral(LUMBA_REPORTFILE_DIR));
        QVERIFY(QDir().mkpath(target));
        for (const QFileInfo &f : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Only the paper folder named by the part of without before the slash is rebuilt. For
            // 82/CheckoutGroup.mustache that is 82; every other entry stays a link.
            if (f.isDir() && f.fileName() == without.section(QLatin1Char('/'), 0, 0)) {
                QVERIFY(QDir(target).mkpath(f.fileName()));
                // Copies that folder's files one by one and skips the file whose folder-plus-name
                // equals without. Only files are copied, not subfolders.
                for (const QFileInfo &t : QDir(f.filePath()).entryInfoList(QDir::Files))
                    if (f.fileName() + QLatin1Char('/') + t.fileName() != without)
                        QVERIFY(QFile::copy(t.filePath(), QDir(target).filePath(f.fileName() + QLatin1Char('/') + t.fileName())));
            } else {
                // Every other file or folder is linked into the new folder under its own name.
                QVERIFY(QFile::link(f.filePath(), QDir(target).filePath(f.fileName())));
            }
        }
    }
    // A bill of one hand with a foot massage by technician 101 (98) and a
    // cola that was given (10), as the settlement tests make them.
    QString addOneHandBill(const QString &ktsn)
    {
        frontdesk::Hand h = billHand(ktsn, ktsn, QStringLiteral("A01"), QStringLiteral("A01房"), QStringLiteral("S09"));
        frontdesk::insertHand(db(), h);
        // The massage line's number is the bill number plus -1. It carries the 98 at quantity 1
        // under code 101, which the print shows as 技师101.
        orders::OrderLine massage = billLine(h, ktsn + QStringLiteral("-1"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                             QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 98, 1);
        massage.WaiterCode = QStringLiteral("101");
        massage.WaiterName = QStringLiteral("小李");
        orders::insertOrderLine(db(), massage);
        orders::OrderLine cola = billLine(h, ktsn + QStringLiteral("-2"), QStringLiteral("W001"), QStringLiteral("可乐"),
                                          QStringLiteral("WAT"), QStringLiteral("D01"), QStringLiteral("瓶"), 10, 1);
        // Marked as given, with one given. This lets the print tests show or drop the line by
        // isPrintZSC, while the amount due stays 98.
        cola.isGive = QStringLiteral("y");
        cola.GiveNumber = 1;
        orders::insertOrderLine(db(), cola);
        return ktsn;
    }
    QString simPath() const { return QDir(m_testDb->dir()).filePath(QStringLiteral("CardSim.json")); }
    // Replaces the card simulator's JSON file in the test folder. Tests call it before they create
    // the card device that reads it.
    void writeSim(const char *json)
    {
        QVERIFY(CardSimulatorFile(simPath()).save(QJsonDocument::fromJson(json).object()));
    }
    // The text the simulated card printer kept on the card under reader visual. It is empty when
    // nothing was written.
    QString cardFace() const { return CardSimulatorFile(simPath()).reader(QStringLiteral("visual")).value(QStringLiteral("face")).toString(); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        // Prints go to PDF files in this folder instead of a printer. printerFailure and
        // interimBillWithoutPrinterSaysWhere change this setting.
        m_pdfDir = QDir(m_testDb->dir()).filePath(QStringLiteral("printed"));
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), m_pdfDir);
        // Selects the simulated card printer that the card tests drive through CardSim.json.
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
        // The shift name that printedBillShowsTheBill expects to find on the printed bill.
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("早班"));
    }
    void cleanup()
    {
        // Released in the reverse order of creation: the window uses the desk's context, and the
        // desk uses the test database.
        m_window.reset();
        m_desk.reset();
        m_testDb.reset();
    }

    // ---- the bill row ----

    // The bill row takes the window's amounts, card and hands; after a
    // shift change the new business date and shift.
    void setReportValuesAfterShiftChange()
    {
        auto s = desk().open(desk().bills.threeHands);
        s->BuziDate = QStringLiteral("2024-03-06");
        s->BanCiName = QStringLiteral("晚班");
        s->KeyOperator.clear();
        s->VipCardKind = QStringLiteral("IdCard");
        s->VipCardCode = QStringLiteral("IC0001");
        // Worked numbers for the checks below. A service of 100 × 0.1 + 5 matches the expected 15.
        // An agio base of 200 at rate 0.9 leaves 200 − 180 = 20. The amounts 7 + 3 + 60 give the
        // 70 added to the amount due.
        s->EdtItemServerMoney = Money::fromYuan(100);
        s->dbServerRate = 0.1;
        s->dbServerMoney = Money::fromYuan(5);
        s->EdtJionAgioMoney = Money::fromYuan(200);
        s->EdtCashAgioRate = 0.9;
        s->DbJiCiItemMoney = Money::fromYuan(7);
        s->EdtTaoQuanValue = Money::fromYuan(3);
        s->EdtTaoPiaoValue = Money::fromYuan(60);
        s->qryCheck.TicketPageNumber = 4;
        // Read before the call, because the expected RealMoney is this amount plus 70.
        const Money due = s->EdtRealMoney;
        // The pair is the received edit, then the change edit. The time 21:07:59 is expected as
        // 21:07, with the seconds dropped and not rounded. This call is expected to return false.
        QVERIFY(!SetReportValues(*s, QStringLiteral("李收银"), {QStringLiteral("200.00"), QStringLiteral("3.50")},
                                 QTime(21, 7, 59)));
        const CheckoutHeader &h = s->qryCheck;
        QCOMPARE(h.CheckoutDate, QStringLiteral("2024-03-06"));
        QCOMPARE(h.RiceMarketName, QStringLiteral("晚班"));
        QCOMPARE(h.CheckoutTime, QStringLiteral("21:07"));
        QCOMPARE(h.Operator, QStringLiteral("李收银"));
        QCOMPARE(h.AgioAuditor, QStringLiteral("李收银"));
        QCOMPARE(h.AgioVipType, QStringLiteral("IdCard"));
        QCOMPARE(h.AgioVipID, QStringLiteral("IC0001"));
        QCOMPARE(h.ServerMoney, Money::fromYuan(15));
        QCOMPARE(h.AgioMoney, Money::fromYuan(20));
        QCOMPARE(h.RealMoney, due + Money::fromYuan(70));
        QCOMPARE(h.FrmKFMoney, Money::fromYuan(200));
        // The change text 3.50 is expected as the raw value 35000.
        QCOMPARE(h.ReturnMoney, Money::fromRaw(35000));
        // The page number set to 4 above is expected back at 0.
        QCOMPARE(h.TicketPageNumber, 0.0);
        QCOMPARE(h.RoomDetailName, s->RoomDetailNames);
        QCOMPARE(h.DishCardSn, s->DishCardSns);
        QCOMPARE(h.CurPosName, s->CurPosName);
        // A supervisor who approved the rate is the row's approver.
        s->KeyOperator = QStringLiteral("王经理");
        // Only KeyOperator differs from the first call. Once it is set, it rather than the cashier
        // becomes AgioAuditor.
        SetReportValues(*s, QStringLiteral("李收银"), {QStringLiteral("200"), QStringLiteral("0")}, QTime(21, 8));
        QCOMPARE(s->qryCheck.AgioAuditor, QStringLiteral("王经理"));
        // Nothing of it is stored.
        QVERIFY(!readCheckoutHeader(db(), desk().bills.threeHands)
                || readCheckoutHeader(db(), desk().bills.threeHands)->CheckoutDate != QStringLiteral("2024-03-06"));
    }

    // A blank change edit becomes 0 while the row keeps the change it had;
    // a blank received edit puts 0 into the row.
    void blankEditsInTheBillRow()
    {
        auto s = desk().open(desk().bills.threeHands);
        // The row and the change edit both start at 12, so that keeping the row's change can be
        // told apart from zeroing it.
        s->qryCheck.ReturnMoney = Money::fromYuan(12);
        s->qryCheck.FrmKFMoney = Money::fromYuan(300);
        s->EdtReturnMoney = Money::fromYuan(12);
        // Received holds only blanks and change is empty. Unlike the call in the first test, this
        // one is expected to return true.
        QVERIFY(SetReportValues(*s, QStringLiteral("李收银"), {QStringLiteral("  "), QString()}, QTime(10, 0)));
        QCOMPARE(s->qryCheck.ReturnMoney, Money::fromYuan(12));
        QCOMPARE(s->qryCheck.FrmKFMoney, Money());
        QCOMPARE(s->EdtReturnMoney, Money());

        // The window: the change edit shows 0.00 again.
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        // The window's own SetReportValues takes no pair and reads the line edits, which are
        // emptied first.
        w.session()->qryCheck.ReturnMoney = Money::fromYuan(12);
        w.edit(QStringLiteral("EdtReturnMoney"))->clear();
        w.edit(QStringLiteral("EdtAcceptMoney"))->clear();
        w.SetReportValues();
        // The emptied change edit is written back as 0.00, while the row keeps its 12 and the
        // received amount goes to 0.
        QCOMPARE(w.edit(QStringLiteral("EdtReturnMoney"))->text(), QStringLiteral("0.00"));
        QCOMPARE(w.session()->qryCheck.ReturnMoney, Money::fromYuan(12));
        QCOMPARE(w.session()->qryCheck.FrmKFMoney, Money());
    }

    // ---- the template and the lines ----

    void templateChoice_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("byGroup");
        QTest::addColumn<int>("hands");
        QTest::addColumn<QString>("expected");
        // The folder is the trimmed format. CheckoutGroup is chosen only when byGroup is y (in
        // either case) and there are at least two hands; one hand or n gives Checkout.
        QTest::newRow("two hands by group") << "75" << "y" << 2 << "75/CheckoutGroup";
        QTest::newRow("three hands by group") << "A4" << "Y" << 3 << "A4/CheckoutGroup";
        QTest::newRow("one hand by group") << "58" << "y" << 1 << "58/Checkout";
        QTest::newRow("two hands not by group") << "114" << "n" << 2 << "114/Checkout";
        QTest::newRow("format with blanks") << " A5 " << "y" << 2 << "A5/CheckoutGroup";
        // A format that is a path rather than a plain folder name gives an empty name, and so does
        // an empty format.
        QTest::newRow("a path is no folder name") << "../CW" << "n" << 1 << "";
        QTest::newRow("no format") << "" << "n" << 1 << "";
    }
    void templateChoice()
    {
        QFETCH(QString, format);
        QFETCH(QString, byGroup);
        QFETCH(int, hands);
        QFETCH(QString, expected);
        // The first setting is y in every row, so the result depends only on byGroup, format and
        // the hand count.
        QCOMPARE(billTemplateName({QStringLiteral("y"), byGroup, format}, hands), expected);
    }

    void copiesOfABill_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("copies");
        // A positive whole number is used as it is. Empty, zero, negative and non-numeric settings
        // each give one copy.
        QTest::newRow("3") << QVariant(3) << 3;
        QTest::newRow("empty") << QVariant() << 1;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("-2") << QVariant(-2) << 1;
        QTest::newRow("text") << QVariant(QStringLiteral("zwei")) << 1;
    }
    void copiesOfABill()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, copies);
        QCOMPARE(billCopies(setting), copies);
    }

    // The bill's data: the bill row as frDbCheck, the lines as
    // frDbBuyItem (given ones left out when they are not printed) and, for
    // the group template, in the order of the hands with their subtotals.
    void billDataByHand()
    {
        // Marks the bath line L0102 as given. The group data, which is asked to leave given lines
        // out, then drops it.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y', GiveNumber = 1 WHERE BuyItemLsh = 'L0102'"));
        auto s = desk().open(desk().bills.threeHands);
        QCOMPARE(s->qryOpenHand.size(), 3);
        // The store's settings row supplies the frDbSystem section that the template reads
        // HotelName from.
        const QSqlRecord system = *db().row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'SN'"));

        // The settings are given-lines-printed, by-group and paper. Here given lines print and the
        // plain template is used, so all three lines are in the detail, the given one included.
        ReportData plain = billReportData(*s, {QStringLiteral("y"), QStringLiteral("n"), QStringLiteral("75")}, system);
        QCOMPARE(plain.templateName, QStringLiteral("75/Checkout"));
        QCOMPARE(plain.headName, QStringLiteral("frDbCheck"));
        QCOMPARE(plain.detailName, QStringLiteral("frDbBuyItem"));
        QCOMPARE(plain.detail.size(), 3);
        QCOMPARE(plain.head.first().value(QStringLiteral("KTSN")).toString(), desk().bills.threeHands);

        // Given lines are not printed and the bill is grouped by hand. The template gains Group,
        // and the detail is filtered and put in hand order.
        ReportData group = billReportData(*s, {QStringLiteral("n"), QStringLiteral("y"), QStringLiteral("75")}, system);
        QCOMPARE(group.templateName, QStringLiteral("75/CheckoutGroup"));
        // The given bath (hand two) is left out; the others in hand order.
        QStringList shown;
        // Each shown line carries its hand number, whether it opens or closes its hand, and the
        // hand's subtotal. A hand with a single line is both first and last, hence y y.
        for (const QSqlRecord &r : group.detail)
            shown << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(r.value(QStringLiteral("DishName")).toString(), r.value(QStringLiteral("HandNo")).toString(),
                              r.value(QStringLiteral("HandFirst")).toString(), r.value(QStringLiteral("HandLast")).toString(),
                              Money::fromVariant(r.value(QStringLiteral("HandMoney"))).toString(2));
        QCOMPARE(shown, (QStringList{QStringLiteral("足疗60分钟 1 y y 98.00"), QStringLiteral("可乐 2 y y 20.00")}));

        // A small template exercises the section names. HandFirst opens a bracket with the hand
        // number and card, HandLast appends the subtotal, and fields with _2 come out with two
        // decimals, as 98.00 shows.
        const QString text = renderTemplateText(
            QStringLiteral("{{#frDbCheck}}{{KTSN}}|{{BillTitle}}{{/frDbCheck}}|{{#frDbSystem}}{{HotelName}}{{/frDbSystem}}|"
                           "{{#frDbBuyItem}}{{#HandFirst}}[{{HandNo}}{{DishCardSn}}]{{/HandFirst}}{{DishName}} {{LineMoney_2}}"
                           "{{#HandLast}}={{HandMoney_2}};{{/HandLast}}{{/frDbBuyItem}}"),
            group, {});
        // The second hand has no card number, so its bracket holds only 2. The title 暂结单 belongs
        // to a bill that is not yet settled.
        QCOMPARE(text, desk().bills.threeHands + QStringLiteral("|暂结单|沐足养生会所|[1S01]足疗60分钟 98.00=98.00;[2]可乐 20.00=20.00;"));
    }

    // Each paper's two templates print the store, the bill, the lines and
    // the amounts. With LUMBA_SCREENSHOT_DIR set, each PDF is also put there
    // as a picture.
    void printedBillShowsTheBill_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("byGroup");
        // Six papers, each with the plain and the by-hand template, make twelve rows.
        for (const char *f : {"58", "75", "82", "114", "A5", "A4"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 plain").arg(QLatin1String(f)))) << QString::fromLatin1(f) << "n";
            QTest::newRow(qPrintable(QStringLiteral("%1 by hand").arg(QLatin1String(f)))) << QString::fromLatin1(f) << "y";
        }
    }
    void printedBillShowsTheBill()
    {
        QFETCH(QString, format);
        QFETCH(QString, byGroup);
        // Links the shipped templates, so the real template files render.
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), format);
        setSystem(QStringLiteral("isPrintByGroup"), byGroup);
        // Given lines are printed, and the footnote's first part must appear on the paper.
        setSystem(QStringLiteral("isPrintZSC"), QStringLiteral("y"));
        setSystem(QStringLiteral("FootnoteOne"), QStringLiteral("地址：滨江路8号 电话：0571-8888"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        // Received 200.00 is typed without pressing Return; it must still reach the print.
        w.edit(QStringLiteral("EdtAcceptMoney"))->setText(QStringLiteral("200.00"));
        // Print is the provisional bill. With the default copies it makes one PDF and shows no
        // message.
        QVERIFY(w.PrintBill(QStringLiteral("Print")));
        QVERIFY(prompter().texts().isEmpty());
        // The template file is the paper folder plus Checkout or CheckoutGroup, chosen as in
        // templateChoice.
        QCOMPARE(w.billReport()->rendered().templateFile,
                 QDir(reportFolder()).filePath(format + (byGroup == QLatin1String("y") ? QStringLiteral("/CheckoutGroup.mustache")
                                                                                       : QStringLiteral("/Checkout.mustache"))));
        const QStringList files = pdfs();
        QCOMPARE(files.size(), 1);
        const QString text = pdfText(files.first());
        QVERIFY2(text.contains(QStringLiteral("沐足养生会所")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("暂结单")), qPrintable(text));
        QVERIFY2(text.contains(desk().bills.threeHands), qPrintable(text));
        // Line names, their amounts, the received amount and the footnote must each appear
        // somewhere in the PDF's text.
        for (const char *item : {"足疗60分钟", "洗浴", "可乐", "98.00", "38.00", "20.00", "200.00", "地址：滨江路8号"})
            QVERIFY2(text.contains(QString::fromUtf8(item)), qPrintable(QString::fromUtf8(item) + QLatin1Char('\n') + text));
        // The amount due comes from the session rather than being fixed, so the check holds
        // whatever the bill totals.
        QVERIFY2(text.contains(w.session()->EdtRealMoney.toString(2)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("早班")), qPrintable(text));
        // Only the by-hand template prints subtotals.
        if (byGroup == QLatin1String("y"))
            QVERIFY2(text.contains(QStringLiteral("小计")), qPrintable(text));
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        // Pictures are made only for looking at the layout by eye. pdftoppm's exit status is not
        // checked and does not affect the result.
        if (!dir.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                          files.first(),
                                                          QDir(dir).filePath(QStringLiteral("bill_%1_%2").arg(format, byGroup))});
    }

    // After the settlement the bill prints as settled: its settlement
    // number, the payments, the received amount and the change.
    void settledBillPrintsItsPayments()
    {
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        TFrmMz_CheckOut &w = open(desk().bills.subCardBill);
        CheckoutSession &s = *w.session();
        // The index of the cash payment slot. A negative value would mean the bill offers no cash
        // payment.
        const int cash = s.slotOf(QStringLiteral("XianJin"));
        QVERIFY(cash >= 0);
        const Money due = s.EdtRealMoney;
        // The whole amount due is paid in cash, with 2 more received and 2 given back, so the
        // printed received amount is due + 2.
        s.PaySlots[cash].PayMoney = due.toString(2);
        s.EdtAcceptMoney = due + Money::fromYuan(2);
        s.EdtReturnMoney = Money::fromYuan(2);
        // The bill is settled before PrintCheck, so the print carries a settlement number.
        QCOMPARE(w.commit()->settle(), CommitResult::Settled);
        QVERIFY(w.PrintBill(QStringLiteral("PrintCheck")));
        const QString text = pdfText(pdfs().value(0));
        QVERIFY2(text.contains(QStringLiteral("结帐单")) && !text.contains(QStringLiteral("暂结单")), qPrintable(text));
        // The settlement number is checked twice: after its label on the paper, and below as
        // starting with SN.
        QVERIFY2(text.contains(QStringLiteral("结帐单号：") + s.qryCheck.CKSN), qPrintable(text));
        QVERIFY2(s.qryCheck.CKSN.startsWith(QStringLiteral("SN")), qPrintable(s.qryCheck.CKSN));
        // CheckTypeName is trimmed before the search, so blanks around the stored name do not
        // matter.
        QVERIFY2(text.contains(QStringLiteral("付款方式：") + s.qryCheck.CheckTypeName.trimmed()), qPrintable(text));
        QVERIFY2(text.contains((due + Money::fromYuan(2)).toString(2)), qPrintable(text));
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                          pdfs().value(0), QDir(dir).filePath(QStringLiteral("bill_settled"))});
    }

    // A bill opened at 04:58 and settled at 05:02, before the business day
    // that starts at 06:00: both times print with the calendar date they
    // happened on, the business date (the day before) on its own line; the
    // reprint's data carries the same date.
    void settleTimeGoesWithItsCalendarDate()
    {
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // A day start of 06:00 puts a bill opened at 04:58 on the business day before its calendar
        // day.
        setSystem(QStringLiteral("DayStartTime"), QStringLiteral("06:00"));
        const QString ktsn = QStringLiteral("KP2612150001");
        frontdesk::Hand h = billHand(ktsn, ktsn, QStringLiteral("A01"), QStringLiteral("A01房"), QStringLiteral("S09"));
        // OpenDate is the business date. RealDate and OrderDay are the calendar date, one day
        // later.
        h.OpenDate = QStringLiteral("2026-12-14");
        h.RealDate = h.OrderDay = QStringLiteral("2026-12-15");
        h.OpenTime = h.OrderTime = QStringLiteral("04:58");
        frontdesk::insertHand(db(), h);
        orders::insertOrderLine(db(), billLine(h, ktsn + QStringLiteral("-1"), QStringLiteral("W001"), QStringLiteral("可乐"),
                                                QStringLiteral("WAT"), QStringLiteral("D01"), QStringLiteral("瓶"), 10, 1));
        // The desk clock is fixed at 05:02 on the calendar date, so the settle time printed is
        // known in advance.
        desk().ws.clock.set(QDateTime(QDate(2026, 12, 15), QTime(5, 2)));
        TFrmMz_CheckOut &w = open(ktsn);
        CheckoutSession &s = *w.session();
        // Before 06:00, the session's business date is the day before the clock's date.
        QCOMPARE(s.BuziDate, QStringLiteral("2026-12-14"));
        const int cash = s.slotOf(QStringLiteral("XianJin"));
        QVERIFY(cash >= 0);
        // Paid exactly in cash with no change, so the settlement is not refused. If it is, the
        // messages shown become the failure text.
        s.PaySlots[cash].PayMoney = s.EdtRealMoney.toString(2);
        s.EdtAcceptMoney = s.EdtRealMoney;
        s.EdtReturnMoney = Money();
        QVERIFY2(w.commit()->settle() == CommitResult::Settled, qPrintable(prompter().texts().join(QLatin1Char('|'))));
        QVERIFY(w.PrintBill(QStringLiteral("PrintCheck")));
        const QString text = pdfText(pdfs().value(0));
        for (const QString &shown : {QStringLiteral("开单：2026-12-15 04:58"), QStringLiteral("结帐：2026-12-15 05:02"),
                                     QStringLiteral("营业日：2026-12-14")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QLatin1Char('\n') + text));
        // The open time comes before the settle time in the printed text.
        QVERIFY2(text.indexOf(QStringLiteral("04:58")) < text.indexOf(QStringLiteral("05:02")), qPrintable(text));
        // The file is named after the bill.
        QVERIFY2(QFileInfo(pdfs().value(0)).fileName().startsWith(QStringLiteral("结帐单_") + ktsn + QLatin1Char('-')),
                 qPrintable(pdfs().value(0)));

        const QSqlRecord system = *db().row(QStringLiteral("SELECT * FROM sys_system WHERE MokuanID = 'SN'"));
        // Loads the settled bill the way a reprint does. CheckoutDate is the business date,
        // CheckoutCalendarDate the calendar date, and CheckoutTime is 05:02 without seconds.
        const ReportData reprint = loadReportData(db(), {QStringLiteral("CheckBill"), ktsn, QString()}, system, {});
        QCOMPARE(reprint.head.size(), 1);
        QCOMPARE(reprint.head.first().value(QStringLiteral("CheckoutDate")).toString(), QStringLiteral("2026-12-14"));
        QCOMPARE(reprint.head.first().value(QStringLiteral("CheckoutCalendarDate")).toString(), QStringLiteral("2026-12-15"));
        QCOMPARE(reprint.head.first().value(QStringLiteral("CheckoutTime")).toString(), QStringLiteral("05:02"));
    }

    // CheckPrintZs copies, one job (one PDF file) each; empty or 0: one.
    void copiesAreJobs_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("files");
        // One PDF per copy: the copies are separate print jobs, not pages of one file.
        QTest::newRow("3") << QVariant(3) << 3;
        QTest::newRow("empty") << QVariant() << 1;
        QTest::newRow("0") << QVariant(0) << 1;
    }
    void copiesAreJobs()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, files);
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // The setting is written as given, an empty QVariant included.
        setLocal(QStringLiteral("CheckPrintZs"), setting);
        TFrmMz_CheckOut &w = open(desk().bills.subCardBill);
        QVERIFY(w.PrintBill(QStringLiteral("PrintCheck")));
        QCOMPARE(pdfs().size(), files);
        // Every copy is the whole bill, with its lines.
        for (const QString &f : pdfs())
            QVERIFY(pdfText(f).contains(QStringLiteral("足疗60分钟")));
    }

    // A given line is not printed when given lines are not to be.
    void givenLineLeftOutOfThePrint_data()
    {
        QTest::addColumn<QString>("isPrintZSC");
        QTest::addColumn<bool>("printed");
        QTest::newRow("n") << "n" << false;
        QTest::newRow("y") << "y" << true;
    }
    void givenLineLeftOutOfThePrint()
    {
        QFETCH(QString, isPrintZSC);
        QFETCH(bool, printed);
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("58"));
        // With n, the given cola and its （赠送） mark vanish from the paper; with y, both show. The
        // massage line prints either way.
        setSystem(QStringLiteral("isPrintZSC"), isPrintZSC);
        TFrmMz_CheckOut &w = open(addOneHandBill(QStringLiteral("KP9")));
        QVERIFY(w.PrintBill(QStringLiteral("Print")));
        const QString text = pdfText(pdfs().value(0));
        QVERIFY2(text.contains(QStringLiteral("足疗60分钟")), qPrintable(text));
        // The massage line shows its technician code as 技师101.
        QVERIFY2(text.contains(QStringLiteral("技师101")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("可乐")), printed);
        QCOMPARE(text.contains(QStringLiteral("（赠送）")), printed);
        // The window's lines stay whole: its totals and the settlement read them.
        QCOMPARE(w.session()->qryBuyItem.size(), 2);
    }

    // The group template missing for a bill of several hands: no fallback
    // to the plain one, no message, an empty preview, the file in the log.
    void missingGroupTemplate()
    {
        // Leaves out only the 82 group template; every other file is still linked.
        shipReportFolder(QStringLiteral("82/CheckoutGroup.mustache"));
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("82"));
        setSystem(QStringLiteral("isPrintByGroup"), QStringLiteral("y"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        // Records the log size before the load, so only entries written from here on are searched.
        const qint64 logFrom = errorLogSize();
        // Loads the preview. With the template gone no report is kept, the preview stays blank,
        // and the file name goes to the log.
        w.LoadBillReport(true);
        QVERIFY(!w.billReport());
        QVERIFY(w.frPrv->toPlainText().trimmed().isEmpty());
        QVERIFY(prompter().texts().isEmpty());
        QVERIFY2(errorLogText(logFrom).contains(QStringLiteral("82/CheckoutGroup.mustache")), qPrintable(errorLogText(logFrom)));
        // Printing fails as well, with no message and no PDF, rather than printing the plain
        // template instead.
        QVERIFY(!w.PrintBill(QStringLiteral("PrintCheck")));
        QVERIFY(pdfs().isEmpty());
        QVERIFY(prompter().texts().isEmpty());

        // One hand takes the plain template, which is there.
        TFrmMz_CheckOut &one = open(desk().bills.subCardBill);
        // A one-hand bill needs only Checkout.mustache, which is still there, so its preview
        // fills.
        one.LoadBillReport(true);
        QVERIFY(one.billReport());
        QVERIFY(one.billReport()->rendered().templateFile.endsWith(QStringLiteral("82/Checkout.mustache")));
        QVERIFY(one.frPrv->toPlainText().contains(QStringLiteral("足疗60分钟")));
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // Brings the print page to the front and waits briefly for it to paint before the
            // grab.
            one.pgcBill->setCurrentWidget(one.tbPrint);
            QTest::qWait(300);
            one.grab().save(QDir(dir).filePath(QStringLiteral("preview_82.png")));
        }
    }

    // F3 shows the bill in the preview page however often it is pressed,
    // with or without a payment typed in, and whichever page was shown
    // before; the page's own tab shows it too; a window opened again on
    // the bill does the same.
    void previewEveryTime()
    {
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("58"));
        const QString bill = addOneHandBill(QStringLiteral("KP7"));
        // Checks that the print page is in front and holds the bill's line and number. The label
        // names the step that failed.
        const auto shows = [](TFrmMz_CheckOut &w, const char *what) {
            QCOMPARE(w.pgcBill->currentWidget(), w.tbPrint);
            const QString text = w.frPrv->toPlainText();
            QVERIFY2(text.contains(QStringLiteral("足疗60分钟")), qPrintable(QString::fromLatin1(what) + QLatin1Char('\n') + text));
            QVERIFY2(text.contains(QStringLiteral("KP7")), qPrintable(QString::fromLatin1(what) + QLatin1Char('\n') + text));
        };
        // Two passes, each on a new window, since open() replaces the window made before.
        for (int opening = 0; opening < 2; ++opening) {
            TFrmMz_CheckOut &w = open(bill);
            QLineEdit *accept = w.edit(QStringLiteral("EdtAcceptMoney"));
            // F3 from the received edit switches to the preview.
            QTest::keyClick(accept, Qt::Key_F3);
            shows(w, "first F3");
            // F3 pressed again inside the preview must show it again rather than leave it.
            QTest::keyClick(w.frPrv, Qt::Key_F3);
            shows(w, "second F3");
            QCoreApplication::processEvents();
            // F2 returns to the line page.
            QTest::keyClick(accept, Qt::Key_F2);
            QCOMPARE(w.pgcBill->currentWidget(), w.tbItemDetail);
            // A received amount typed in before F3 must appear in the new preview.
            accept->setText(QStringLiteral("200.00"));
            QTest::keyClick(accept, Qt::Key_F3);
            shows(w, "F3 from the line page with a payment typed in");
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("200.00")), qPrintable(w.frPrv->toPlainText()));
            w.pgcBill->setCurrentWidget(w.tbItemDetail);
            // Cleared while behind the line page, so choosing the tab below must fill the preview
            // again.
            w.frPrv->clear();
            w.pgcBill->setCurrentWidget(w.tbPrint); // the tab clicked
            shows(w, "tab");
            QTest::keyClick(w.frPrv, Qt::Key_F3);
            shows(w, "F3 after the tab");
            // None of the steps showed a message.
            QCOMPARE(prompter().texts(), QStringList());
            if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty()) {
                QTest::qWait(300);
                w.grab().save(QDir(dir).filePath(QStringLiteral("checkout_f3_%1.png").arg(opening)));
            }
            QCoreApplication::processEvents();
            w.close();
            // With delete-on-close off, this reset is what frees the closed window before the next
            // pass.
            m_window.reset();
        }
    }

    // The preview in front follows the bill: an amount received and a
    // surcharge, both entered, show without another F3; a bill printed meanwhile
    // leaves the preview standing. A preview page behind the line page is
    // not rendered at every change, and fills again when chosen.
    void previewFollowsTheBill()
    {
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("58"));
        const QString bill = addOneHandBill(QStringLiteral("KP8"));
        for (int opening = 0; opening < 2; ++opening) {
            TFrmMz_CheckOut &w = open(bill);
            QLineEdit *accept = w.edit(QStringLiteral("EdtAcceptMoney"));
            // F3 first, so the preview is in front. 98.00 is the amount due, and 150.00 has not
            // been typed yet.
            QTest::keyClick(accept, Qt::Key_F3);
            QCOMPARE(w.pgcBill->currentWidget(), w.tbPrint);
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("98.00")), qPrintable(w.frPrv->toPlainText()));
            QVERIFY2(!w.frPrv->toPlainText().contains(QStringLiteral("150.00")), qPrintable(w.frPrv->toPlainText()));

            // Typed in and entered, as the cashier does.
            accept->setText(QStringLiteral("150.00"));
            // Return enters the received amount, and the preview in front updates without another
            // F3.
            QTest::keyClick(accept, Qt::Key_Return);
            QCOMPARE(w.pgcBill->currentWidget(), w.tbPrint);
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("150.00")), qPrintable(w.frPrv->toPlainText()));
            // 150 received less 98 due gives the 52 change.
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("52.00")), qPrintable(w.frPrv->toPlainText())); // change

            // A surcharge raises the amount due.
            QLineEdit *append = w.edit(QStringLiteral("dbAppendMoney"));
            // A surcharge of 10 on the 98 due makes 108.00.
            append->setText(QStringLiteral("10"));
            QTest::keyClick(append, Qt::Key_Return);
            QCOMPARE(w.session()->EdtRealMoney.toString(2), QStringLiteral("108.00"));
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("108.00")), qPrintable(w.frPrv->toPlainText()));

            // The provisional bill printed: the preview still shows the bill.
            const QString shown = w.frPrv->toPlainText();
            // Printing the provisional bill must leave the preview as it was. Each pass adds one
            // PDF.
            QVERIFY(w.PrintBill(QStringLiteral("Print")));
            // Both passes write to the same folder, so the count reaches two in the second pass.
            QCOMPARE(pdfs().size(), opening + 1);
            QCOMPARE(w.frPrv->toPlainText(), shown);

            // Behind the line page the preview waits for its tab.
            w.pgcBill->setCurrentWidget(w.tbItemDetail);
            // Cleared while behind the line page. Entering 160.00 there must leave it blank until
            // the tab is chosen.
            w.frPrv->clear();
            accept->setText(QStringLiteral("160.00"));
            QTest::keyClick(accept, Qt::Key_Return);
            QVERIFY(w.frPrv->toPlainText().trimmed().isEmpty());
            // Choosing the print tab renders the preview with the latest received amount.
            w.pgcBill->setCurrentWidget(w.tbPrint);
            QVERIFY2(w.frPrv->toPlainText().contains(QStringLiteral("160.00")), qPrintable(w.frPrv->toPlainText()));
            QCOMPARE(prompter().texts(), QStringList());
            if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty()) {
                QTest::qWait(300);
                w.grab().save(QDir(dir).filePath(QStringLiteral("checkout_preview_follows_%1.png").arg(opening)));
            }
            w.close();
            m_window.reset();
        }
    }

    // The provisional bill ("印暂结单") is named and titled as one, and
    // shows neither a settle time nor a change below 0; typed in above the
    // amount due, its change shows.
    void provisionalBillIsNoSettledBill_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("change");
        for (const char *f : {"58", "A4"}) {
            // Three cases per paper: nothing received, less than the 98 due, and 200 received,
            // which gives 102 change.
            QTest::newRow(qPrintable(QStringLiteral("%1 nothing typed").arg(QLatin1String(f)))) << QString::fromLatin1(f) << "" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 too little").arg(QLatin1String(f)))) << QString::fromLatin1(f) << "50.00" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 more than due").arg(QLatin1String(f)))) << QString::fromLatin1(f) << "200.00"
                                                                                               << "102.00";
        }
    }
    void provisionalBillIsNoSettledBill()
    {
        QFETCH(QString, format);
        QFETCH(QString, accepted);
        QFETCH(QString, change);
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), format);
        setSystem(QStringLiteral("isPrintZSC"), QStringLiteral("y"));
        TFrmMz_CheckOut &w = open(addOneHandBill(QStringLiteral("KP6")));
        // Only the massage counts; the given cola adds nothing to the 98 due.
        QCOMPARE(w.session()->EdtRealMoney, Money::fromYuan(98));
        if (!accepted.isEmpty()) {
            // Typed in and entered, as the cashier does: the window works out the change.
            w.edit(QStringLiteral("EdtAcceptMoney"))->setText(accepted);
            // Return makes the window work out the change from the received amount.
            QTest::keyClick(w.edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_Return);
        }
        QVERIFY(w.PrintBill(QStringLiteral("Print")));
        const QStringList files = pdfs();
        QCOMPARE(files.size(), 1);
        // The file name starts with the title followed by the bill number.
        QVERIFY2(QFileInfo(files.first()).fileName().startsWith(QStringLiteral("暂结单_KP6")), qPrintable(files.first()));
        const QString text = pdfText(files.first());
        QVERIFY2(text.contains(QStringLiteral("暂结单")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("结帐单")), qPrintable(text));
        // Neither a settle label nor a settle-time label may appear.
        QVERIFY2(!text.contains(QStringLiteral("结帐：")) && !text.contains(QStringLiteral("结帐时间")), qPrintable(text));
        // With 50 received the change would be 50 − 98 = −48, and no amount below zero may be
        // printed.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("-\\d+\\.\\d\\d"))), qPrintable(text)); // no amount below 0
        // The change label 找零 appears only when more than the amount due was received. The change
        // edit's text is shown if the check fails.
        QVERIFY2(text.contains(QStringLiteral("找零")) == !change.isEmpty(),
                 qPrintable(w.edit(QStringLiteral("EdtReturnMoney"))->text() + QLatin1Char('\n') + text));
        if (!change.isEmpty())
            QVERIFY2(text.contains(change), qPrintable(text));
    }

    // A computer without any printer: the interim bill asks for its PDF
    // file and then says the file's name and folder, each time the cashier
    // prints it (the window opened afresh).
    void interimBillWithoutPrinterSaysWhere()
    {
        // The file prompt can be exercised only on a machine with no printer at all.
        if (!PdfFileAnswer::noPrinterHere())
            QSKIP("this computer has printers");
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // An empty PDF folder turns off printing to a folder, so the bill takes the path that asks
        // for a file.
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), QString());
        // Answers the file question with a file in the asked folder and records every question
        // asked.
        PdfFileAnswer answer(QDir(m_testDb->dir()).filePath(QStringLiteral("asked")));
        for (int n = 1; n <= 2; ++n) {
            TFrmMz_CheckOut &w = open(desk().bills.threeHands);
            QVERIFY(w.btnPrintBill->isEnabled());
            prompter().clear();
            // The real button, clicked as the cashier does. The window closes after printing.
            QTest::mouseClick(w.btnPrintBill, Qt::LeftButton);
            QVERIFY(!w.isVisible());
            // After n prints there are n identical questions, each titled 暂结单 and the bill number.
            QCOMPARE(answer.asked, QStringList(n, QStringLiteral("暂结单 ") + desk().bills.threeHands));
            // Exactly one message per print, telling where the file went. The prompter is cleared
            // before each click.
            QCOMPARE(prompter().texts(), QStringList{answer.told(n)});
            const QString text = pdfText(answer.file(n));
            QVERIFY2(text.contains(QStringLiteral("暂结单")) && text.contains(desk().bills.threeHands), qPrintable(text));
        }
        // Nothing went to the print folder, which is unset.
        QVERIFY(pdfs().isEmpty());
    }

    // A printer that fails is said, and nothing else changes.
    void printerFailure()
    {
        shipReportFolder();
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // A plain file. No folder can be made below it, so writing the PDF fails.
        const QString blocker = QDir(m_testDb->dir()).filePath(QStringLiteral("afile"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), blocker + QStringLiteral("/sub"));
        TFrmMz_CheckOut &w = open(desk().bills.subCardBill);
        QVERIFY(!w.PrintBill(QStringLiteral("Print")));
        // Exactly this one message, and nothing else.
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("打印帐单失败,请检查打印机!")});
    }

    // ---- the cash drawer ----

    void cashDrawerMessages_data()
    {
        QTest::addColumn<QString>("isCashbox");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        // arg y is the drawer button and n the opening after a settlement, as the row names say.
        // Without a drawer, the button explains and returns false; after a settlement, the call
        // returns true and says nothing.
        QTest::newRow("button without drawer") << "n" << "" << "y" << false << "先将本机参数设置中的支持钱箱操作设置为是!";
        QTest::newRow("settlement without drawer") << "n" << "" << "n" << true << "";
        // A program of blanks only counts as no program.
        QTest::newRow("no program") << "y" << " " << "y" << false << "先在本机参数设置中,指定钱箱驱动程序!";
        QTest::newRow("no program after a settlement") << "y" << "" << "n" << false << "先在本机参数设置中,指定钱箱驱动程序!";
        QTest::newRow("program that is not there") << "y" << "/no/such/cashbox" << "n" << false
                                                   << "您没有安装钱箱或您的打印机不支持钱箱!";
        // A command line with a separator is taken as a single program path, which does not exist,
        // so it gets the not-installed message.
        QTest::newRow("a command line is no program") << "y" << "/bin/echo open; touch /tmp/x" << "y" << false
                                                      << "您没有安装钱箱或您的打印机不支持钱箱!";
    }
    void cashDrawerMessages()
    {
        QFETCH(QString, isCashbox);
        QFETCH(QString, program);
        QFETCH(QString, arg);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        setLocal(QStringLiteral("isCashbox"), isCashbox);
        setLocal(QStringLiteral("CashboxProgram"), program);
        TFrmMz_CheckOut &w = open(desk().bills.subCardBill);
        QCOMPARE(w.OpenCashbox(arg), answer);
        // At most one message in each case.
        QCOMPARE(prompter().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Every message shown carries the title 提示.
        for (const auto &shown : std::as_const(prompter().shown))
            QCOMPARE(shown.title, QStringLiteral("提示"));
    }

    // The drawer's program is started once, as configured, without arguments.
    void cashDrawerStarts()
    {
        // The name contains a blank, so the path must be started as one program and not split at
        // the blank.
        const QString script = QDir(m_testDb->dir()).filePath(QStringLiteral("open drawer.sh"));
        QVERIFY(QFile::copy(QStringLiteral(LUMBA_CASHBOX_STANDIN), script));
        // Owner read, write and execute, so the copied script can be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setLocal(QStringLiteral("isCashbox"), QStringLiteral("y"));
        setLocal(QStringLiteral("CashboxProgram"), script);
        TFrmMz_CheckOut &w = open(desk().bills.subCardBill);
        // The after-settlement opening returns true and shows no message.
        QVERIFY(w.OpenCashbox(QStringLiteral("n")));
        QVERIFY(prompter().texts().isEmpty());
        // The script writes a line to this file for each start. "start 0" is a start with zero
        // arguments.
        const QString record = script + QStringLiteral(".starts");
        auto starts = [&] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // One start, no arguments, and no second one.
        QTRY_COMPARE_WITH_TIMEOUT(starts(), QStringLiteral("start 0\n"), 10000);
        // Waits a little longer and finds the same content, so no second start came.
        QTest::qWait(200);
        QCOMPARE(starts(), QStringLiteral("start 0\n"));
    }

    // The settle button end to end: a refused settlement prints nothing
    // and starts no drawer; the settlement prints its three copies and
    // starts the drawer once.
    void settleButtonPrintsAndOpensTheDrawer()
    {
        shipReportFolder();
        const QString script = QDir(m_testDb->dir()).filePath(QStringLiteral("drawer.sh"));
        QVERIFY(QFile::copy(QStringLiteral(LUMBA_CASHBOX_STANDIN), script));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setLocal(QStringLiteral("isCashbox"), QStringLiteral("y"));
        setLocal(QStringLiteral("CashboxProgram"), script);
        setLocal(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // Three copies, so a settlement makes three PDFs.
        setLocal(QStringLiteral("CheckPrintZs"), 3);
        const QString bill = addOneHandBill(QStringLiteral("KPX1"));
        TFrmMz_CheckOut &w = open(bill);
        QVERIFY(w.isVisible());
        auto starts = [&] {
            QFile f(script + QStringLiteral(".starts"));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QLineEdit *accept = w.edit(QStringLiteral("EdtAcceptMoney"));
        accept->setFocus();
        // 1 received against 98 due, so the settlement must refuse with the received-below-due
        // message.
        accept->setText(QStringLiteral("1"));
        QTest::keyClick(accept, Qt::Key_Return);
        w.btnPrintCheckBill->click();
        QCOMPARE(prompter().last(), QStringLiteral("实收金额应大于或等于应收金额"));
        QVERIFY(w.isVisible());
        // Gives a wrongly started drawer time to write. None did, no PDF exists, and no header row
        // was stored.
        QTest::qWait(200);
        QVERIFY(pdfs().isEmpty());
        QCOMPARE(starts(), QString());
        QVERIFY(!readCheckoutHeader(db(), bill));

        // Sets received to exactly the amount due shown in its edit.
        accept->setText(w.edit(QStringLiteral("EdtRealMoney"))->text());
        QTest::keyClick(accept, Qt::Key_Return);
        w.btnPrintCheckBill->click();
        // The settled window hides, and the stored header row is marked settled.
        QVERIFY(!w.isVisible());
        QCOMPARE(readCheckoutHeader(db(), bill)->isCheckOut, QStringLiteral("y"));
        QCOMPARE(pdfs().size(), 3);
        // The drawer starts once, after the settlement has printed its copies.
        QTRY_COMPARE_WITH_TIMEOUT(starts(), QStringLiteral("start 0\n"), 10000);
        QTest::qWait(200);
        QCOMPARE(starts(), QStringLiteral("start 0\n"));
    }

    // ---- the rewritable card ----

    // The port from VisualCardCom exactly as stored: "COM2" in capitals is
    // port 1, "com2" port 2. The sequence the printer gets, and the face
    // the card keeps.
    void visualCardPort_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<int>("printerPort");
        QTest::addColumn<bool>("written");
        // In each row, the simulated printer sits on printerPort, and written says whether the
        // card gets its text.
        QTest::newRow("com2 on port 2") << "com2" << 2 << true;
        QTest::newRow("COM2 is port 1") << "COM2" << 1 << true;
        QTest::newRow("COM2 misses a printer on port 2") << "COM2" << 2 << false;
        QTest::newRow("com5 is port 1") << "com5" << 1 << true;
    }
    void visualCardPort()
    {
        QFETCH(QString, com);
        QFETCH(int, printerPort);
        QFETCH(bool, written);
        writeSim(QStringLiteral(R"({"visual":{"port":%1,"present":true,"busyPolls":1}})").arg(printerPort).toUtf8().constData());
        QList<QPair<int, QVariantList>> calls;
        // Copies captured by the factory lambda, which wraps the control that createVisualCard
        // builds in a recording one.
        const IniFile ini = desk().ws.ctx->ini();
        const QString dir = m_testDb->dir();
        DeviceVisualCard card([&] { return std::make_unique<RecordingVisualCard>(createVisualCard(ini, dir), calls); }, com,
                              VisualCardWait{{}, 1000, {}});
        const qint64 logFrom = errorLogSize();
        card.WriteVisualCard(QStringLiteral("卡内余额:900"));
        QCOMPARE(card.lastWritten(), written);
        // The port derived from the setting. The first recorded call's first argument must equal
        // it, whether or not the write succeeds.
        const int port = members::visualCardPort(com);
        QCOMPARE(calls.value(0).second.value(0).toInt(), port);
        // On a wrong port, nothing lands on the card and an error is logged.
        if (!written) {
            QVERIFY(cardFace().isEmpty());
            QVERIFY(!errorLogText(logFrom).isEmpty());
            return;
        }
        QList<int> ops;
        // Operation 16 is reduced to its first argument and every other operation to its negated
        // number, giving one list for the whole sequence.
        for (const auto &c : calls)
            ops << (c.first == 16 ? c.second.value(0).toInt() : -c.first);
        // open, claim with 0, 95, 65, 70, release, close.
        QCOMPARE(ops, (QList<int>{-12, -14, 95, 65, 70, -15, -13}));
        // The first call gets the port followed by 2, 1, 1; the second gets 0.
        QCOMPARE(calls[0].second, (QVariantList{port, 2, 1, 1}));
        QCOMPARE(calls[1].second, QVariantList{0});
        // The card text is the fourth call's second argument; the fifth call's second argument is
        // "1".
        QCOMPARE(calls[3].second.value(1).toString(), QStringLiteral("卡内余额:900"));
        QCOMPARE(calls[4].second.value(1).toString(), QStringLiteral("1"));
        QCOMPARE(cardFace(), QStringLiteral("卡内余额:900"));
    }

    // After a settlement paid by the stored-value card the card's face is
    // printed; a jammed printer times out, is logged, and the bill stays
    // settled without a word.
    void visualCardAfterSettlement_data()
    {
        QTest::addColumn<int>("busyPolls");
        QTest::addColumn<bool>("written");
        QTest::newRow("printer ready") << 0 << true;
        QTest::newRow("printer jammed") << -1 << false;
    }
    void visualCardAfterSettlement()
    {
        QFETCH(int, busyPolls);
        QFETCH(bool, written);
        writeSim(QStringLiteral(R"({"visual":{"port":1,"present":true,"busyPolls":%1}})").arg(busyPolls).toUtf8().constData());
        // Turns the card printer on in the settings the commit reads, on com1. The simulated
        // printer is on port 1, and the ready row expects the write to succeed.
        db().exec(QStringLiteral("UPDATE CY_config SET isVisualCard = 'y', VisualCardCom = 'com1'"));
        frontdesk::Hand h = billHand(QStringLiteral("KP7"), QStringLiteral("KP7"), QStringLiteral("A01"), QStringLiteral("A01房"),
                                     QString());
        frontdesk::insertHand(db(), h);
        orders::insertOrderLine(db(), billLine(h, QStringLiteral("KP7-1"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                               QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 90, 1));
        auto s = desk().open(QStringLiteral("KP7"));
        const int slot = s->slotOf(QStringLiteral("IdCard"));
        QVERIFY(slot >= 0);
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(90));
        // Pays the whole 90 from the IdCard slot for member IC0001, so a stored-value settlement
        // follows.
        s->PaySlots[slot].PayMoney = QStringLiteral("90");
        s->PaySlots[slot].VipID = QStringLiteral("IC0001");
        s->PaySlots[slot].VipType = QStringLiteral("IdCard");
        s->EdtAcceptMoney = Money::fromYuan(90);
        s->EdtReturnMoney = Money();
        // Each wait adds 500 ms to a fake clock that returns the running total, so the 5000 limit
        // is reached without real waiting.
        qint64 fakeMs = 0;
        DeviceVisualCard card([ini = desk().ws.ctx->ini(), dir = m_testDb->dir()] { return createVisualCard(ini, dir); },
                              readCommitSettings(db()).VisualCardCom,
                              VisualCardWait{[&] { fakeMs += 500; }, 5000, [&] { return fakeMs; }});
        // The commit gets the card device, so writing the card is part of settle().
        CheckoutCommit commit(*s, desk().ws.ctx->session, readCommitSettings(db()), &card);
        const qint64 logFrom = errorLogSize();
        const CommitResult result = commit.settle();
        // The bill settles even when the card cannot be written.
        QVERIFY2(result == CommitResult::Settled, qPrintable(prompter().texts().join(QLatin1Char('|'))));
        QCOMPARE(card.lastWritten(), written);
        QCOMPARE(readCheckoutHeader(db(), QStringLiteral("KP7"))->isCheckOut, QStringLiteral("y"));
        // No message in either case.
        QVERIFY(prompter().texts().isEmpty());
        if (written) {
            QVERIFY(!cardFace().isEmpty());
            // The face on the card equals the session's CardFaceText.
            QCOMPARE(cardFace(), s->CardFaceText);
        } else {
            QVERIFY(cardFace().isEmpty());
            // After 11 waits of 500 ms the total is 5500, past 5000. The upper bound of 7000
            // allows only a few more, so the wait is not started again.
            QVERIFY(fakeMs > 5000 && fakeMs < 7000); // one bounded wait, then the port closed
            QVERIFY2(errorLogText(logFrom).contains(QStringLiteral("WriteVisualCard"))
                         || errorLogText(logFrom).contains(QStringLiteral("rewriteVisualCardFor")),
                     qPrintable(errorLogText(logFrom)));
        }
    }

    // ---- the pole display ----

    // The amount due goes to the display after every total, on lamp "2";
    // the display is reset when the window closes.
    void poleDisplayFollowsTheTotals()
    {
        // A pseudo-terminal pair serves as the serial port, and the test reads what the window
        // writes to it.
        PtyPair pty;
        QVERIFY(!pty.slaveName.isEmpty());
        setLocal(QStringLiteral("isClientShow"), QStringLiteral("y"));
        setLocal(QStringLiteral("ClientShowType"), QStringLiteral("DIYPOSPDLED8"));
        setLocal(QStringLiteral("ClientShowCom"), QStringLiteral("com3"));
        // Maps com3 to the pseudo-terminal's slave end.
        desk().ws.ctx->ini().write(QStringLiteral("SerialPorts"), QStringLiteral("com3"), pty.slaveName);
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        // The lamp 2 command, which is expected right before every amount sent.
        const QByteArray lamp = PoleDisplay::lampCommand(QStringLiteral("2"));
        // Opening the window has already sent the lamp and the amount due.
        QByteArray sent = pty.readAll();
        QVERIFY2(sent.contains(lamp + PoleDisplay::valueCommand(w.session()->EdtRealMoney.toString(2))), sent.toHex().constData());
        QLineEdit *rate = w.edit(QStringLiteral("EdtCashAgioRate"));
        rate->setFocus();
        rate->setText(QStringLiteral("0.9"));
        // Return enters the rate. The total changes, and the last bytes sent are the lamp and the
        // new amount due.
        QTest::keyClick(rate, Qt::Key_Return);
        const QString after = w.session()->EdtRealMoney.toString(2);
        sent = pty.readAll();
        QVERIFY2(sent.endsWith(lamp + PoleDisplay::valueCommand(after)), sent.toHex().constData());
        // Closing the window must send the bytes 0x1b 0x40 last.
        w.done(QDialog::Rejected);
        sent = pty.readAll();
        QVERIFY2(sent.endsWith(QByteArray("\x1b@")), sent.toHex().constData());
    }
};

// QTEST_MAIN provides the application object the windows need and runs every private slot as a
// test.
QTEST_MAIN(TestCheckoutPrinting)
#include "tst_checkoutprinting.moc"
