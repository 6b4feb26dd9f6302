// Values without a database: money, the ini file, password hashes, grid export.
#include "core/Environment.h"
#include "core/GridExport.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "core/OperateLogTypes.h"
#include "core/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace lumba;

// Each private slot runs as one Qt Test case, and a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name. No test here opens a database, so each one only needs
// a temporary directory or an environment variable.
class TestValues : public QObject
{
    Q_OBJECT
private slots:
    void moneyParseAndFormat_data();
    void moneyParseAndFormat();
    void moneyArithmeticIsExact();
    void iniIsCaseInsensitiveAndFresh();
    void iniSectionReadsAsKeysDo();
    void iniWriteKeepsOtherLinesAndIsPrivate();
    void iniMissingFileGivesDefault();
    void iniRefusesLineBreaks_data();
    void iniRefusesLineBreaks();
    void passwordHashes();
    void exportFileNames_data();
    void exportFileNames();
    void exportFormatsReadBack();
    void csvCellsNeverRunAsFormulas();
    void exportRefusesNamesThatDoNotRoundTrip_data();
    void exportRefusesNamesThatDoNotRoundTrip();
    void computerNameIsUpperCasedAndCut();
    void operateLogTypes();
};

// The rows show how the parser behaves. Blanks at either end are trimmed, but a blank inside is
// refused. The value is rounded to four decimals, half away from zero: "0.12345" gives 0.1235 and
// "-2.00005" gives -2.0001, while "-0.00004" becomes a zero printed with no sign. A whole part of
// fourteen digits is accepted; fifteen digits are refused.
void TestValues::moneyParseAndFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("integer") << "12" << true << "12.0000";
    QTest::newRow("negative") << "-3.5" << true << "-3.5000";
    QTest::newRow("rounded up") << "0.12345" << true << "0.1235";
    QTest::newRow("only fraction") << ".5" << true << "0.5000";
    QTest::newRow("blanks") << "  7.25 " << true << "7.2500";
    QTest::newRow("junk") << "12a" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("sign only") << "-" << false << "";
    QTest::newRow("point only") << "." << false << "";
    QTest::newRow("point last") << "5." << true << "5.0000";
    QTest::newRow("plus sign") << "+8.1" << true << "8.1000";
    QTest::newRow("fifth decimal below half") << "-0.00004" << true << "0.0000";
    QTest::newRow("fifth decimal half, negative") << "-2.00005" << true << "-2.0001";
    QTest::newRow("digits past the fifth") << "1.999949" << true << "1.9999";
    QTest::newRow("fourteen digits") << "12345678901234.5" << true << "12345678901234.5000";
    QTest::newRow("fifteen digits") << "123456789012345" << false << "";
    QTest::newRow("blank inside") << "1 2" << false << "";
    QTest::newRow("two points") << "1.2.3" << false << "";
    QTest::newRow("sign after blank and digits") << " 3-" << false << "";
}

// For a refused text, only the false result is checked, never what was left in m.
void TestValues::moneyParseAndFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, formatted);
    Money m;
    // parse reports success as its return value and stores the parsed amount through the pointer.
    QCOMPARE(Money::parse(text, &m), ok);
    if (ok)
        QCOMPARE(m.toString(), formatted);
}

// Amounts are held as integers scaled by ten thousand: fromRaw(1000) is 0.1, so ten of them add up
// to exactly one yuan, which is raw 10000.
void TestValues::moneyArithmeticIsExact()
{
    // Ten times 0.1 is exactly 1, which a double would not give.
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromRaw(1000);
    QCOMPARE(sum, Money::fromYuan(1));
    // A string input is read at the same scale: "1234567890.1234" becomes raw 12345678901234.
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("1234567890.1234"))).raw(), 12345678901234LL);
    // A double such as 19.99 comes back as 19.99 at two decimals, so its binary error does not
    // show.
    QCOMPARE(Money::fromVariant(QVariant(19.99)).toString(2), QStringLiteral("19.99"));
    // times treats its argument as a scaled amount: raw 8500 is 0.85, and 100 times 0.85 gives
    // 85.0000.
    QCOMPARE(Money::fromYuan(100).times(Money::fromRaw(8500)).toString(), QStringLiteral("85.0000"));
    // The two-decimal form of -1.2345 is -1.23.
    QCOMPARE(Money::fromRaw(-12345).toString(2), QStringLiteral("-1.23"));
    // raw -4 is -0.0004; at two decimals it is zero, and it is printed without a minus sign.
    QCOMPARE(Money::fromRaw(-4).toString(2), QStringLiteral("0.00"));
}

// Section and key names match in any case, blanks around the equals sign are dropped, CRLF line
// ends are read, and a key that is not present returns the default given.
void TestValues::iniIsCaseInsensitiveAndFresh()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quilbet.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[quilbet]\r\nDBServer = srv1\r\ndbname=store\r\n[Report]\r\nBanCiName=早班\r\n");
    f.close();
    const IniFile ini(path);
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbserver")), QStringLiteral("srv1"));
    QCOMPARE(ini.read(QStringLiteral("QUILBET"), QStringLiteral("DBNAME")), QStringLiteral("store"));
    QCOMPARE(ini.read(QStringLiteral("report"), QStringLiteral("banciname")), QStringLiteral("早班"));
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbPassword"), QStringLiteral("n")), QStringLiteral("n"));
    // A whole section read at once finds the same values.
    const IniFile::Section quilbet = ini.section(QStringLiteral("QUILBET"));
    QCOMPARE(quilbet.read(QStringLiteral("DbServer")), QStringLiteral("srv1"));
    QCOMPARE(quilbet.read(QStringLiteral("dbname")), QStringLiteral("store"));
    QCOMPARE(quilbet.read(QStringLiteral("banciname"), QStringLiteral("n")), QStringLiteral("n"));
    // Another program changes the file: the next read sees it.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Quilbet]\ndbserver=srv2\n");
    f.close();
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbserver")), QStringLiteral("srv2"));
}

// The file holds a section that appears twice, a key that appears twice, a commented key and the
// same key in another section. The loop checks that a Section read and a single-key read agree on
// every one of these keys.
void TestValues::iniSectionReadsAsKeysDo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quilbet.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A key given twice, a section given twice, a comment that looks like a
    // key, a key of another section.
    f.write("[Quilbet]\ndbname=first\n;dbserver=commented\n[Report]\ndbserver=report\n"
            "[quilbet]\nDBNAME=second\ndbserver = srv\n");
    f.close();
    const IniFile ini(path);
    const IniFile::Section keys = ini.section(QStringLiteral("Quilbet"));
    for (const QString key : {QStringLiteral("dbname"), QStringLiteral("dbserver"), QStringLiteral("dbpassword")})
        QCOMPARE(keys.read(key, QStringLiteral("-")), ini.read(QStringLiteral("Quilbet"), key, QStringLiteral("-")));
    // Across the two Quilbet blocks, the first dbname wins ("first", not "second"). The commented
    // line and Report's dbserver are skipped, so dbserver comes from the second block.
    QCOMPARE(keys.read(QStringLiteral("dbname")), QStringLiteral("first"));
    QCOMPARE(keys.read(QStringLiteral("dbserver")), QStringLiteral("srv"));
    // A missing file gives an empty section, and every read of it returns the default.
    QCOMPARE(IniFile(dir.filePath(QStringLiteral("none.ini"))).section(QStringLiteral("Quilbet")).read(QStringLiteral("dbname"), QStringLiteral("n")),
             QStringLiteral("n"));
}

// Writing an existing key rewrites its line in place, using the key spelling just given
// (DBSERVER). A new key goes after the last key of its section, before the blank line. A new
// section is added at the end of the file. The comment line and the other sections are kept byte
// for byte.
void TestValues::iniWriteKeepsOtherLinesAndIsPrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quilbet.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; comment line\n[Quilbet]\ndbserver=a\n\n[Report]\nJinCardCom=com2\n");
    f.close();
    const IniFile ini(path);
    QVERIFY(ini.write(QStringLiteral("QUILBET"), QStringLiteral("DBSERVER"), QStringLiteral("b")));
    QVERIFY(ini.write(QStringLiteral("Quilbet"), QStringLiteral("dbpassword"), QStringLiteral("secret")));
    QVERIFY(ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("ho")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    QCOMPARE(text, QStringLiteral("; comment line\n[Quilbet]\nDBSERVER=b\ndbpassword=secret\n\n[Report]\nJinCardCom=com2\n"
                                  "[ZongDian]\ndbname=ho\n"));
    // After the writes, the file has no read or write bits for group or others.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

// On a missing file, a read returns the default, and a write creates the file. A later read that
// uses other letter cases then finds the value.
void TestValues::iniMissingFileGivesDefault()
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(!ini.exists());
    QCOMPARE(ini.read(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("n")), QStringLiteral("n"));
    QVERIFY(ini.write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("早班")));
    QCOMPARE(ini.read(QStringLiteral("report"), QStringLiteral("banciname")), QStringLiteral("早班"));
}

// Each value could break one line into several, or cut it short. The first row would add a
// LinkMode key under a new Quilbet header.
void TestValues::iniRefusesLineBreaks_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("section injected") << QStringLiteral("早班\n[Quilbet]\nLinkMode=NT");
    QTest::newRow("crlf") << QStringLiteral("pass\r\nword");
    QTest::newRow("cr alone") << QStringLiteral("pass\rword");
    QTest::newRow("nul") << QStringLiteral("pass") + QChar(0) + QStringLiteral("word");
    QTest::newRow("unicode line separator") << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b");
}

// The same text is refused both as a value and as a key name. The file bytes stay as they were,
// and no injected key can be read.
void TestValues::iniRefusesLineBreaks()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quilbet.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray before = "[Report]\nBanCiName=中班\n[Quilbet]\ndbserver=a\n";
    f.write(before);
    f.close();
    const IniFile ini(path);
    QVERIFY(!IniFile::isStorable(value));
    QVERIFY(!ini.write(QStringLiteral("Report"), QStringLiteral("BanCiName"), value));
    QVERIFY(!ini.write(QStringLiteral("Report"), value, QStringLiteral("x")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    QCOMPARE(ini.read(QStringLiteral("Report"), QStringLiteral("BanCiName")), QStringLiteral("中班"));
    QVERIFY(!ini.contains(QStringLiteral("Quilbet"), QStringLiteral("LinkMode")));
}

// Two hashes of the same password differ, and both verify. So verify must take whatever else it
// needs from the stored string itself.
void TestValues::passwordHashes()
{
    const QString a = PasswordHash::make(QStringLiteral("1234"), 1000);
    const QString b = PasswordHash::make(QStringLiteral("1234"), 1000);
    const QString plain = PasswordHash::make(QStringLiteral("pw-word"), 1000);
    QVERIFY(!plain.contains(QStringLiteral("pw-word"))); // not hex, so only the password itself could put it there
    QVERIFY(a != b); // salted
    QVERIFY(PasswordHash::verify(QStringLiteral("1234"), a));
    QVERIFY(PasswordHash::verify(QStringLiteral("1234"), b));
    QVERIFY(!PasswordHash::verify(QStringLiteral("12345"), a));
    // A stored value equal to the plain password does not verify, and neither does an empty
    // password against an empty stored value.
    QVERIFY(!PasswordHash::verify(QStringLiteral("1234"), QStringLiteral("1234"))); // a plain stored value never matches
    QVERIFY(!PasswordHash::verify(QString(), QString()));
}

// The integers are cast to ExportFormat; these rows pair 1 to 5 with txt, csv, htm, rtf and xlsx.
// A matching extension in any case is kept. Any other extension stays, and the right one is added
// after it: "/tmp/a.txt" as format 4 becomes "/tmp/a.txt.rtf".
void TestValues::exportFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("result");
    QTest::newRow("txt appended") << "/tmp/a" << 1 << "/tmp/a.txt";
    QTest::newRow("csv kept any case") << "/tmp/a.CSV" << 2 << "/tmp/a.CSV";
    QTest::newRow("htm kept") << "/tmp/a.htm" << 3 << "/tmp/a.htm";
    QTest::newRow("rtf after txt name") << "/tmp/a.txt" << 4 << "/tmp/a.txt.rtf";
    QTest::newRow("excel kept") << "/tmp/a.XLSX" << 5 << "/tmp/a.XLSX";
    QTest::newRow("excel name as text") << "/tmp/a.xlsx" << 1 << "/tmp/a.xlsx.txt";
}

void TestValues::exportFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(int, type);
    QFETCH(QString, result);
    QCOMPARE(exportFileName(chosen, static_cast<ExportFormat>(type)), result);
}

// Text uses tabs with no quoting. CSV puts quotes around a cell that holds a comma or a quote and
// doubles each quote inside it, so a,"b" is written as "a,""b""". HTML escapes <, > and &. Each
// format writes one header row plus the two data rows.
void TestValues::exportFormatsReadBack()
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("备注")});
    const QStringList r0 = {QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("a,\"b\"")};
    const QStringList r1 = {QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("<x>&")};
    for (int c = 0; c < 3; ++c) {
        model.setItem(0, c, new QStandardItem(r0[c]));
        model.setItem(1, c, new QStandardItem(r1[c]));
    }
    QTemporaryDir dir;
    // Text and CSV start with a byte-order mark so that spreadsheets read the Chinese.
    auto readText = [](const QString &p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        // The three bytes of the byte-order mark are replaced by a visible "BOM:" marker, so the
        // comparisons below also check that the mark is there.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = "BOM:" + bytes.mid(3);
        return QString::fromUtf8(bytes);
    };
    const QString txt = dir.filePath(QStringLiteral("g.txt"));
    QVERIFY(exportModel(model, txt, ExportFormat::Text));
    QCOMPARE(readText(txt), QStringLiteral("BOM:工号\t姓名\t备注\r\n001\t张三\ta,\"b\"\r\n002\t李四\t<x>&\r\n"));

    const QString csv = dir.filePath(QStringLiteral("g.csv"));
    QVERIFY(exportModel(model, csv, ExportFormat::Csv));
    QCOMPARE(readText(csv), QStringLiteral("BOM:工号,姓名,备注\r\n001,张三,\"a,\"\"b\"\"\"\r\n002,李四,<x>&\r\n"));

    const QString htm = dir.filePath(QStringLiteral("g.htm"));
    QVERIFY(exportModel(model, htm, ExportFormat::Html));
    const QString html = readText(htm);
    QVERIFY(html.contains(QStringLiteral("<th>姓名</th>")));
    QVERIFY(html.contains(QStringLiteral("<td>&lt;x&gt;&amp;</td>")));
    QCOMPARE(html.count(QStringLiteral("<tr>")), 3);

    const QString rtf = dir.filePath(QStringLiteral("g.rtf"));
    QVERIFY(exportModel(model, rtf, ExportFormat::Rtf));
    const QString rtfText = readText(rtf);
    QVERIFY(rtfText.startsWith(QStringLiteral("{\\rtf1")));
    // 张 is U+5F20 = 24352, written as a signed 16-bit \u code.
    QVERIFY(rtfText.contains(QStringLiteral("\\u24352?")));
    QCOMPARE(rtfText.count(QStringLiteral("\\row")), 3);

    const QString xlsx = dir.filePath(QStringLiteral("g.xlsx"));
    QVERIFY(exportModel(model, xlsx, ExportFormat::Excel));
    // The xlsx file is a zip archive, so the shared-strings part is read with the external unzip
    // tool, which must be on PATH.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    QVERIFY(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const QString &s : r0 + r1)
        QVERIFY2(strings.contains(s.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\""))), qPrintable(s));
}

// Traced through the expected line: "-2+3" gets a quote but "-12.50" and -3 do not; the header
// "=A" is treated the same way as a cell. The HYPERLINK cell gets its quote first and is then
// wrapped in CSV quotes because it contains commas and quotes.
void TestValues::csvCellsNeverRunAsFormulas()
{
    // Text that a spreadsheet would run as a formula gets a leading quote;
    // numbers, also negative ones, stay numbers.
    QStandardItemModel model(1, 9);
    model.setHorizontalHeaderLabels({QStringLiteral("=A"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                     QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
                                     QStringLiteral("i")});
    const QList<QVariant> cells = {QStringLiteral("=1+2"),        QStringLiteral("+SUM(A1)"), QStringLiteral("-2+3"),
                                   QStringLiteral("@cmd"),        QStringLiteral("-12.50"),   QVariant(-3),
                                   QStringLiteral("=HYPERLINK(\"x\",\"y\")"), QStringLiteral("张三"),
                                   QStringLiteral("\t=1")};
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QStandardItem;
        item->setData(cells[c], Qt::DisplayRole);
        model.setItem(0, c, item);
    }
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("f.csv"));
    QVERIFY(exportModel(model, csv, ExportFormat::Csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // mid(3) skips the byte-order mark before the comparison.
    const QString text = QString::fromUtf8(f.readAll().mid(3));
    QCOMPARE(text, QStringLiteral("'=A,b,c,d,e,f,g,h,i\r\n"
                                  "'=1+2,'+SUM(A1),'-2+3,'@cmd,-12.50,-3,\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\",张三,'\t=1\r\n"));
}

// The rows are one NUL and two lone surrogates.
void TestValues::exportRefusesNamesThatDoNotRoundTrip_data()
{
    QTest::addColumn<QString>("odd");
    // A NUL cuts the name short; a lone surrogate comes back from the
    // file-name encoding as other characters. Both would write another file.
    QTest::newRow("nul") << QString(QChar(0));
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00));
}

// Each of the five formats must return false with an error message. No file may appear at the name
// cut short at the odd character, and no file of any kind, hidden ones included, may be left in
// the directory.
void TestValues::exportRefusesNamesThatDoNotRoundTrip()
{
    QFETCH(QString, odd);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("x")));
    QTemporaryDir dir;
    for (int f = 1; f <= 5; ++f) {
        const QString shorter = dir.filePath(QStringLiteral("out"));
        const QString path = shorter + odd + QStringLiteral("tail.csv");
        QString error;
        QVERIFY(!exportModel(model, path, static_cast<ExportFormat>(f), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(shorter));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The environment variable stands in for the machine name. "front-desk-pc-number-two.local"
// becomes its first fifteen characters in upper case, and a shorter name is only upper-cased.
void TestValues::computerNameIsUpperCasedAndCut()
{
    qputenv("LUMBA_COMPUTERNAME", "front-desk-pc-number-two.local");
    QCOMPARE(GetCurPosName(), QStringLiteral("FRONT-DESK-PC-N"));
    qputenv("LUMBA_COMPUTERNAME", "kasse1");
    QCOMPARE(GetCurPosName(), QStringLiteral("KASSE1"));
    QCOMPARE(GetMachineName(), QStringLiteral("KASSE1"));
    // The variable is removed so that later code sees the real machine name.
    qunsetenv("LUMBA_COMPUTERNAME");
}

// all() gives thirteen codes in a fixed order. caption looks codes up in any case ("qx"), and an
// unknown code such as "ZZ" comes back as itself. In filterCaptions, an extra first entry plus one
// entry per caption gives thirteen, because DEL and BK share a caption. codesOf returns the codes
// of a caption in all() order, and nothing for the first entry.
void TestValues::operateLogTypes()
{
    using namespace OperateLogType;
    QStringList codes;
    for (const Entry &e : all())
        codes << e.code;
    QCOMPARE(codes, (QStringList{"ZD", "YY", "QP", "HF", "HP", "XF", "KH", "KP", "DEL", "BK", "HK", "SH", "QX"}));
    QCOMPARE(caption(QStringLiteral("ZD")), QStringLiteral("单项转牌"));
    QCOMPARE(caption(QStringLiteral("KP")), QStringLiteral("空牌先走"));
    QCOMPARE(caption(QStringLiteral("DEL")), QStringLiteral("清机备份"));
    QCOMPARE(caption(QStringLiteral("BK")), QStringLiteral("清机备份"));
    QCOMPARE(caption(QStringLiteral("HK")), QStringLiteral("删除会员"));
    QCOMPARE(caption(QStringLiteral("SH")), QStringLiteral("签字审核"));
    QCOMPARE(caption(QStringLiteral("qx")), QStringLiteral("权限管理"));
    QCOMPARE(caption(QStringLiteral("ZZ")), QStringLiteral("ZZ"));
    const QStringList filter = filterCaptions();
    QCOMPARE(filter.first(), QStringLiteral("全部"));
    QCOMPARE(filter.size(), 13); // DEL and BK share one entry
    QCOMPARE(filter.count(QStringLiteral("清机备份")), 1);
    QCOMPARE(codesOf(QStringLiteral("清机备份")), (QStringList{"DEL", "BK"}));
    QCOMPARE(codesOf(QStringLiteral("异常清牌")), QStringList{"QP"});
    QVERIFY(codesOf(QStringLiteral("全部")).isEmpty());
}

// Runs every slot of TestValues under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
