// Dispatch and guide slips: what they say, line by line as read back from
// the PDF of the print job, and the printer they come out on.
#include "dispatch/DispatchSlip.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// The rule line of 52 dashes that opens and closes every slip in the expected line lists.
const QString kRule = QString(52, QLatin1Char('-'));

// The text lines of a PDF, blank lines kept, trailing blanks cut.
QStringList pdfLines(const QString &pdf)
{
    // pdftotext runs with -layout and writes to standard output ('-'), so the PDF is read back
    // without a temporary text file.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // On a timeout an empty list is returned, which makes the comparison with the expected lines
    // fail instead of hanging the test.
    if (!p.waitForFinished(30000))
        return {};
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (QString &l : lines) {
        // Lines are trimmed at both ends and form feeds removed, so page breaks and layout
        // indentation do not enter the comparison.
        l = l.trimmed();
        l.remove(QLatin1Char('\f'));
    }
    // Only leading and trailing blank lines are cut; blank lines inside the slip stay, which lets
    // the guide slip test count its single inner blank line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    return lines;
}

QString pdfTitle(const QString &pdf)
{
    QProcess p;
    // pdfinfo prints one 'Key: value' line per field; the Title line carries the job title the
    // print job gave the document.
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

QStringList withoutBlanks(QStringList lines)
{
    // Removes every empty line so that content can be compared apart from spacing.
    lines.removeAll(QString());
    return lines;
}

struct SlipDesk
{
    // The workstation is built on the test database under the machine name KASSE1, the name the
    // printer rows below are keyed by.
    SlipDesk() : ws(t, QStringLiteral("KASSE1"))
    {
        // The report template folder is made visible inside the test's directory under the name
        // ReportFile.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        ws.loginAs(QStringLiteral("002"));
        folder = QDir(t.dir()).filePath(QStringLiteral("printed"));
        // PrintToPdfFolder sends each job to a PDF file in this folder, which printed and
        // printedCount then read back.
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        room = addWaiterRoom(ws.db(), QStringLiteral("一号休息室"));
        otherRoom = addWaiterRoom(ws.db(), QStringLiteral("二号休息室"));
        // Technicians 101 and 102 share the first rest room, whose printer row for KASSE1 has
        // spaces around its name to show that the name is trimmed.
        ws.db().exec(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = ? WHERE EmployeSN IN ('101', '102')"), {room});
        // 103's room has a printer row for KASSE1 naming a printer not in the installed list, and
        // a row for KASSE2 naming an installed one that KASSE1 must not borrow.
        ws.db().exec(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = ? WHERE EmployeSN = '103'"), {otherRoom});
        // 104 points at a room id that has a printer row for KASSE1 but no room row, and 105 has
        // an empty room id.
        ws.db().exec(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = 'GONE' WHERE EmployeSN = '104'"));
        ws.db().exec(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = '' WHERE EmployeSN = '105'"));
        const QString sql = QStringLiteral("INSERT INTO SN_WaiterRoomPrn (CurMachine, WaiterRoomID, PrnName) VALUES (?, ?, ?)");
        ws.db().exec(sql, {QStringLiteral("KASSE1"), room, QStringLiteral(" EPSON-1 ")});
        ws.db().exec(sql, {QStringLiteral("KASSE1"), otherRoom, QStringLiteral("NOT-INSTALLED")});
        ws.db().exec(sql, {QStringLiteral("KASSE2"), otherRoom, QStringLiteral("EPSON-1")});
        ws.db().exec(sql, {QStringLiteral("KASSE1"), QStringLiteral("GONE"), QStringLiteral("EPSON-1")});
    }

    // Writes the guide slip flag and the guide printer name into the local configuration row and
    // posts them, so the next print call reads them.
    void localConfig(const QString &guide, const QString &printer)
    {
        RowDataset &local = ws.ctx->Mz_Dm->qrySys_LocalConfig;
        local.setValue(QStringLiteral("isPrintWaiterPFD"), guide);
        local.setValue(QStringLiteral("WaiterPFDPrintName"), printer);
        local.post();
    }

    // The PDF files of the jobs with this title (the document title) printed so far.
    QStringList printed(const QString &jobTitle) const
    {
        QStringList out;
        // Files are listed by name and each one is opened with pdfinfo, so only PDFs whose title
        // matches the job title are returned.
        for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            if (pdfTitle(f.filePath()) == jobTitle)
                out << f.filePath();
        return out;
    }
    // Counts every PDF in the folder whatever its title, which catches jobs of an unexpected
    // title.
    int printedCount() const { return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(); }

    // t is declared before ws because ws is built from t in the constructor's initializer list,
    // and members are initialized in declaration order.
    TestDb t;
    Workstation ws;
    SampleDispatch sample;
    QString folder;
    QString room;
    QString otherRoom;
};

SlipLine line(const QString &nowShift, const QString &oldShift, const QString &dishName)
{
    // Order number 12, technician 101 and place A01 stay fixed; the test rows vary only the two
    // shifts and the item name.
    return {QStringLiteral("12"), QStringLiteral("101"), QStringLiteral("A01"), nowShift, oldShift, dishName};
}

} // namespace

class TestSlips : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void shiftText_data();
    void shiftText();
    void dispatchSlipLines_data();
    void dispatchSlipLines();
    void guideSlipFollowsWhenAsked();
    void slipPrinter_data();
    void slipPrinter();
    void guidePrinter();
    void slipOfAStoredLine();
};

void TestSlips::shiftText_data()
{
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("shown");
    // For a kept plate the old shift is shown, since it tells inside from outside: (留牌, 场外留牌)
    // shows 场外留牌.
    QTest::newRow("留牌 outside") << "留牌" << "场外留牌" << "场外留牌";
    QTest::newRow("留牌 inside") << "留牌" << "场内留牌" << "场内留牌";
    QTest::newRow("留牌加钟") << "留牌加钟" << "场外留牌加钟" << "场外留牌加钟";
    // For a requested add-clock line the current shift is shown: (点钟加钟, 点钟) shows 点钟加钟.
    QTest::newRow("点钟加钟") << "点钟加钟" << "点钟" << "点钟加钟";
    // With an empty old shift the current one is shown as it is.
    QTest::newRow("轮钟") << "轮钟" << "" << "轮钟";
}

void TestSlips::shiftText()
{
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, shown);
    QCOMPARE(slipShiftText(line(nowShift, oldShift, QString())), shown);
}

void TestSlips::dispatchSlipLines_data()
{
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("dishName");
    QTest::addColumn<QStringList>("expected");
    // The print time line expects the desk clock's time, and the operator line the name of the
    // cashier logged in as 002.
    const QString date = QStringLiteral("印单:2024-03-05 10:00");
    QTest::newRow("with item") << "点钟" << "" << "足疗"
                               << QStringList{kRule, "单号:12", "工号:101", "位置:A01", "类型:点钟", "项目:足疗",
                                              "操作:收银员", date, kRule};
    // Without an item the lines below move up one step.
    QTest::newRow("without item") << "点钟" << "" << ""
                                  << QStringList{kRule, "单号:12", "工号:101", "位置:A01", "类型:点钟", "操作:收银员",
                                                 date, kRule};
    // A kept plate shows its old shift on the type line, here 场外留牌 instead of 留牌.
    QTest::newRow("outside kept plate") << "留牌" << "场外留牌" << "全身按摩"
                                        << QStringList{kRule, "单号:12", "工号:101", "位置:A01", "类型:场外留牌",
                                                       "项目:全身按摩", "操作:收银员", date, kRule};
}

void TestSlips::dispatchSlipLines()
{
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, dishName);
    QFETCH(QStringList, expected);
    SlipDesk d;
    // With the guide flag off and no guide printer, exactly one PDF is expected.
    d.localConfig(QStringLiteral("n"), QString());
    QVERIFY(PrintDispatchSlip(*d.ws.ctx, QStringLiteral("KASSE1"), line(nowShift, oldShift, dishName)));
    QCOMPARE(d.printedCount(), 1);
    // The job title becomes the PDF's title, which is how the dispatch slip is found among the
    // printed files.
    const QStringList files = d.printed(QStringLiteral("印派工单"));
    QCOMPARE(files.size(), 1);
    QCOMPARE(pdfLines(files[0]), expected);
}

void TestSlips::guideSlipFollowsWhenAsked()
{
    SlipDesk d;
    // With the flag 'y' and a printer name set, a second job, the guide slip, is printed with the
    // dispatch slip.
    d.localConfig(QStringLiteral("y"), QStringLiteral("GUIDE-PRN"));
    QVERIFY(PrintDispatchSlip(*d.ws.ctx, QStringLiteral("KASSE1"), line(QStringLiteral("轮钟"), QString(), QStringLiteral("足疗"))));
    QCOMPARE(d.printedCount(), 2);
    QCOMPARE(d.printed(QStringLiteral("印派工单")).size(), 1);
    const QStringList files = d.printed(QStringLiteral("印领位单"));
    QCOMPARE(files.size(), 1);
    // The guide slip leads with the place; its closing rule stands one step lower.
    const QStringList guide = pdfLines(files[0]);
    QCOMPARE(withoutBlanks(guide), (QStringList{kRule, "位置:A01", "工号:101", "单号:12", "类型:轮钟", "项目:足疗",
                                                "操作:收银员", "印单:2024-03-05 10:00", kRule}));
    // The guide slip holds exactly one blank line, and it is the second to last, just before the
    // closing rule.
    QCOMPARE(guide.size(), withoutBlanks(guide).size() + 1);
    QVERIFY(guide.at(guide.size() - 2).isEmpty());

    // Without the setting only the dispatch slip comes out.
    d.localConfig(QStringLiteral("Y "), QStringLiteral("GUIDE-PRN"));
    QVERIFY(PrintDispatchSlip(*d.ws.ctx, QStringLiteral("KASSE1"), line(QStringLiteral("轮钟"), QString(), QString())));
    // Two files were already there from the first call, so one new PDF brings the total to three.
    QCOMPARE(d.printedCount(), 3);
    QCOMPARE(d.printed(QStringLiteral("印派工单")).size(), 2);
}

void TestSlips::slipPrinter_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("printer");
    const QStringList installed{QStringLiteral("EPSON-1"), QStringLiteral("GUIDE-PRN")};
    // The rest room's printer name is trimmed before it is compared with the installed printers.
    QTest::newRow("rest room's printer, trimmed") << "KASSE1" << "101" << installed << "EPSON-1";
    // The machine name matches the rows without regard to case.
    QTest::newRow("machine name in lower case") << "kasse1" << "102" << installed << "EPSON-1";
    // A printer that is not installed on this computer gives an empty name.
    QTest::newRow("printer not installed") << "KASSE1" << "101" << QStringList{QStringLiteral("GUIDE-PRN")} << "";
    // KASSE2's row for the same room names an installed printer, yet KASSE1 still gets an empty
    // name: only rows of the calling machine count.
    QTest::newRow("room's printer not installed") << "KASSE1" << "103" << installed << "";
    QTest::newRow("no row for this computer") << "KASSE3" << "101" << installed << "";
    // A printer row exists for the room id 'GONE', but without a room row behind it no printer is
    // returned.
    QTest::newRow("room no longer exists") << "KASSE1" << "104" << installed << "";
    QTest::newRow("technician without room") << "KASSE1" << "105" << installed << "";
    QTest::newRow("unknown technician") << "KASSE1" << "999" << installed << "";
}

void TestSlips::slipPrinter()
{
    QFETCH(QString, machine);
    QFETCH(QString, waiter);
    QFETCH(QStringList, installed);
    QFETCH(QString, printer);
    SlipDesk d;
    // dispatchSlipPrinter only decides the name from the rows and the installed list; it prints
    // nothing.
    QCOMPARE(dispatchSlipPrinter(d.ws.db(), machine, waiter, installed), printer);

    // The job carries that printer; an empty name prints on the default printer.
    SlipLine l = line(QStringLiteral("轮钟"), QString(), QString());
    l.WaiterCode = waiter;
    // dispatchSlipJobs builds the job list without printing; with empty guide options it returns
    // the dispatch slip alone.
    const QList<SlipJob> jobs = dispatchSlipJobs(d.ws.db(), machine, l, QStringLiteral("收银员"),
                                                 d.ws.clock.now(), {}, installed);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].jobTitle, QStringLiteral("印派工单"));
    QCOMPARE(jobs[0].printerName, printer);
    // The slip is laid out from the Mz/DispatchSlip template.
    QCOMPARE(jobs[0].data.templateName, QStringLiteral("Mz/DispatchSlip"));
}

void TestSlips::guidePrinter()
{
    const QStringList installed{QStringLiteral("EPSON-1"), QStringLiteral("GUIDE-PRN")};
    // The guide printer name is trimmed and then must be installed; an unknown or empty name falls
    // back to an empty name.
    QCOMPARE(guideSlipPrinter(QStringLiteral(" GUIDE-PRN "), installed), QStringLiteral("GUIDE-PRN"));
    QCOMPARE(guideSlipPrinter(QStringLiteral("OFFLINE"), installed), QString());
    QCOMPARE(guideSlipPrinter(QString(), installed), QString());

    SlipDesk d;
    // The guide slip is asked for with a printer that is not installed: the job is still made and
    // goes to the default printer.
    const QList<SlipJob> jobs =
        dispatchSlipJobs(d.ws.db(), QStringLiteral("KASSE1"), line(QStringLiteral("轮钟"), QString(), QString()),
                         QStringLiteral("收银员"), d.ws.clock.now(), {true, QStringLiteral("OFFLINE")}, installed);
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[1].jobTitle, QStringLiteral("印领位单"));
    QCOMPARE(jobs[1].printerName, QString());
    QCOMPARE(jobs[1].data.templateName, QStringLiteral("Mz/GuideSlip"));
}

void TestSlips::slipOfAStoredLine()
{
    SlipDesk d;
    ServiceLineSeed seed;
    seed.NowShift = QStringLiteral("留牌");
    seed.OldShift = QStringLiteral("场内留牌");
    seed.RoomDetailSN = QStringLiteral("B02");
    // addServiceLine writes a service line from the seed and returns its key, which readSlipLine
    // then reads back into a SlipLine.
    const QString key = addServiceLine(d.ws.db(), seed);
    const std::optional<SlipLine> stored = readSlipLine(d.ws.db(), key);
    QVERIFY(stored);
    // ShowOrder is taken from the stored column, not from the seed.
    QCOMPARE(stored->ShowOrder, lineValue(d.ws.db(), key, QStringLiteral("ShowOrder")));
    QCOMPARE(stored->RoomDetailSN, QStringLiteral("B02"));
    QCOMPARE(slipShiftText(*stored), QStringLiteral("场内留牌"));
    // A key with no service line gives an empty optional instead of a default line.
    QVERIFY(!readSlipLine(d.ws.db(), QStringLiteral("NONE")));
}

QTEST_MAIN(TestSlips)
#include "tst_slips.moc"
