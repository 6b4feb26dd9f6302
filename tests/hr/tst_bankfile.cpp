// The bank payroll file, byte for byte: the bank's code page, CR LF after
// every line, the separators and quotes as chosen, amounts without
// trailing zeros; the same bytes on every database; a file that is either
// complete or not there; and its window.
#include "core/DataModules.h"
#include "hr/BankPayrollFile.h"
#include "hr/ui/UntGZ_BankPutoutByMonth.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/PayrollFixture.h"
#include "core/ui/TouchStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// The header's words in code page 936.
const QByteArray kNumber("\xB9\xA4\xBA\xC5");                         // 工号
const QByteArray kToday("\xB5\xB1\xC7\xB0\xC8\xD5\xC6\xDA");           // 当前日期
const QByteArray kAccount("\xB9\xA4\xD7\xCA\xD5\xCA\xBA\xC5");         // 工资帐号
const QByteArray kBasic("\xBB\xF9\xB1\xBE\xB9\xA4\xD7\xCA");           // 基本工资
const QByteArray kNet("\xCA\xB5\xB7\xA2\xB9\xA4\xD7\xCA");             // 实发工资
// Used as the separator itself rather than as header text: separator index 4 puts these two bytes
// between fields, so each field boundary costs two bytes.
const QByteArray kIdeographicComma("\xA1\xA2");                        // 、

// March's payroll as the file reads it: employee numbers that sort
// differently by case and as numbers, an empty account, amounts with and
// without cents, negative, empty; a technician's row; April's row apart.
void addMarch(PayrollStore &s)
{
    // The %1 slot takes the store's basic-pay column name, while FieldExp03 carries the amounts
    // that the golden rows expect under 实发工资. Every row goes through this single nine-placeholder
    // statement.
    const QString insert = QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN, EmployeName, "
                                          "BankAccount, isWaiter, %1, FieldExp03) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(s.basic);
    // A null string value, so the column holds SQL NULL rather than "". Both an empty and a NULL
    // account print as an empty field, but a NULL amount prints empty where 0.00 prints "0".
    const QVariant none{QMetaType(QMetaType::QString)};
    Db &db = s.db();
    // Rows are inserted out of order, so the file's row order cannot come from insertion. The
    // golden files list 0010, 009, A1, b2: character by character, not numeric, which would put
    // 009 first.
    db.exec(insert, {"P4", "2024", "03", "b2", "乙二", none, "n", "12.30", "0.00"});
    db.exec(insert, {"P1", "2024", "03", "0010", "甲一", "6222001", "y", "3000.00", "2950.50"});
    db.exec(insert, {"P3", "2024", "03", "A1", "甲二", "A1ACC", "n", "0.00", "3000.00"});
    db.exec(insert, {"P2", "2024", "03", "009", "乙一", "", "n", none, "-200.50"});
    // Same employee and account as P1 but month 04. March's file holds only one 0010 row, so rows
    // must be filtered by month and not merely by employee.
    db.exec(insert, {"P5", "2024", "04", "0010", "甲一", "6222001", "y", "1.00", "1.00"});
}

// Puts CR LF after every line, the last one included, so one header line becomes header plus CR
// LF. An empty list gives an empty array.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker makes a missing file fail any byte comparison instead of passing as an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

} // namespace

// Drives BankPayrollFile directly and through its window TFrmGZ_BankPutoutByMonth. Each test
// builds its own PayrollStore, so no state carries over between functions.
class TestBankFile : public QObject
{
    Q_OBJECT
private slots:
    // Applied once to the application, before any test creates a window, so fitsDocked and
    // lookAtScreen see the styled metrics.
    void initTestCase() { applyTouchStyle(*qApp); }
    // QtTest calls init before every test function and before every data row.
    void init() { LUMBA_REQUIRE_DB(); }

    // separator and quote are indexes into bankSeparators() and bankQuotes(). The header is always
    // number, date, account, then the chosen items in the order chosen.
    void goldenBytes_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("quote");
        QTest::addColumn<QByteArray>("expected");
        // Index 0 for both gives a single blank between fields and no quotes. An empty account
        // leaves the line ending in the blank.
        QTest::newRow("no chosen item") << "03" << QStringList{} << 0 << 0
                                        << crlf({kNumber + " " + kToday + " " + kAccount, "0010 2024-03-31 6222001",
                                                 "009 2024-03-31 ", "A1 2024-03-31 A1ACC", "b2 2024-03-31 "});
        // With empty fields the separators pile up. For 009 the separator, the empty account, the
        // separator, the NULL basic pay and the separator give nine blanks before -200.5.
        QTest::newRow("TAB key: three blanks")
            << "03" << QStringList{"基本工资", "实发工资"} << 1 << 0
            << crlf({kNumber + "   " + kToday + "   " + kAccount + "   " + kBasic + "   " + kNet,
                     "0010   2024-03-31   6222001   3000   2950.5", "009   2024-03-31         -200.5",
                     "A1   2024-03-31   A1ACC   0   3000", "b2   2024-03-31      12.3   0"});
        // Quotes wrap every field, empty ones included, so an empty account becomes two quote
        // characters.
        QTest::newRow("single quotes, empty account ''")
            << "03" << QStringList{"实发工资"} << 2 << 1
            << crlf({kNumber + "," + kToday + "," + kAccount + "," + kNet, "'0010','2024-03-31','6222001','2950.5'",
                     "'009','2024-03-31','','-200.5'", "'A1','2024-03-31','A1ACC','3000'", "'b2','2024-03-31','','0'"});
        // 009's basic pay is NULL and prints as "", while A1's 0.00 prints as "0": the file keeps
        // null apart from zero.
        QTest::newRow("double quotes, bar")
            << "03" << QStringList{"基本工资"} << 3 << 2
            << crlf({kNumber + "|" + kToday + "|" + kAccount + "|" + kBasic, "\"0010\"|\"2024-03-31\"|\"6222001\"|\"3000\"",
                     "\"009\"|\"2024-03-31\"|\"\"|\"\"", "\"A1\"|\"2024-03-31\"|\"A1ACC\"|\"0\"",
                     "\"b2\"|\"2024-03-31\"|\"\"|\"12.3\""});
        QTest::newRow("ideographic comma")
            << "03" << QStringList{} << 4 << 0
            << crlf({kNumber + kIdeographicComma + kToday + kIdeographicComma + kAccount,
                     "0010" + kIdeographicComma + "2024-03-31" + kIdeographicComma + "6222001",
                     "009" + kIdeographicComma + "2024-03-31" + kIdeographicComma,
                     "A1" + kIdeographicComma + "2024-03-31" + kIdeographicComma + "A1ACC",
                     "b2" + kIdeographicComma + "2024-03-31" + kIdeographicComma});
        // A month with no rows still yields the header line with its CR LF, not an empty file.
        QTest::newRow("semicolon, month without rows")
            << "05" << QStringList{"实发工资"} << 5 << 2 << crlf({kNumber + ";" + kToday + ";" + kAccount + ";" + kNet});
    }
    void goldenBytes()
    {
        QFETCH(QString, month);
        QFETCH(QStringList, chosen);
        QFETCH(int, separator);
        QFETCH(int, quote);
        QFETCH(QByteArray, expected);
        PayrollStore s;
        addMarch(s);
        // The writer gets the workstation's clock; every golden row shows 2024-03-31 in the date
        // column.
        BankPayrollFile file(s.db(), s.store.ws.clock);
        BankPayrollFile::Options o;
        o.year = QStringLiteral("2024");
        o.month = month;
        o.chosen = chosen;
        o.separator = bankSeparators().at(separator).text;
        o.quote = bankQuotes().at(quote).text;
        // A file name in Chinese characters in the test database's folder checks that non-ASCII
        // paths are written.
        const QString path = QDir(s.store.testDb.dir()).filePath(QStringLiteral("银行代发工资.txt"));
        QVERIFY(file.write(o, path));
        // Compared as spaced hex, so a mismatch shows the exact differing byte.
        QCOMPARE(fileBytes(path).toHex(' '), expected.toHex(' '));
    }

    // Zeros after the decimal point are dropped, and so is the point when nothing follows it;
    // nonzero cents stay. 99999999.99 must come out digit for digit, with no rounding or exponent.
    void amountTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << "2950.50" << "2950.5";
        QTest::newRow("whole") << "3000.00" << "3000";
        QTest::newRow("negative") << "-200.50" << "-200.5";
        QTest::newRow("two decimals") << "0.05" << "0.05";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("large") << "99999999.99" << "99999999.99";
    }
    void amountTexts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        // PayrollStore::money turns the text into the value type that bankAmountText takes.
        QCOMPARE(bankAmountText(PayrollStore::money(amount)), text);
    }

    // A character code page 936 lacks is written in GB 18030, never "?".
    void charactersBeyondGbk()
    {
        PayrollStore s;
        // Only the key columns and the account are set. The account is one character outside the
        // Basic Multilingual Plane, two UTF-16 units, which code page 936 cannot hold.
        s.db().exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN, BankAccount) "
                                   "VALUES ('P1', '2024', '03', '1', ?)"),
                    {QStringLiteral("𠀀")});
        BankPayrollFile::Options o;
        o.year = QStringLiteral("2024");
        o.month = QStringLiteral("03");
        // lines() returns a value that is dereferenced here, on the assumption that the lookup
        // succeeds. bytes() does the encoding and the CR LF on its own, so the bytes are checked
        // without writing a file.
        const QStringList lines = *BankPayrollFile(s.db(), s.store.ws.clock).lines(o);
        QCOMPARE(BankPayrollFile::bytes(lines).toHex(' '),
                 crlf({kNumber + " " + kToday + " " + kAccount, "1 2024-03-31 \x95\x32\x82\x36"}).toHex(' '));
    }

    // A name in neither item table fails the writing: no file is left, and
    // an earlier file of that name stays as it was.
    void unknownNameLeavesNoFile()
    {
        PayrollStore s;
        addMarch(s);
        const QString path = QDir(s.store.testDb.dir()).filePath(QStringLiteral("银行代发工资.txt"));
        BankPayrollFile::Options o;
        o.year = QStringLiteral("2024");
        o.month = QStringLiteral("03");
        // The first name is a real item and the second is in no item table; the one unknown name
        // is enough to fail the whole write.
        o.chosen = QStringList{QStringLiteral("实发工资"), QStringLiteral("已删除项目")};
        QVERIFY(!BankPayrollFile(s.db(), s.store.ws.clock).write(o, path));
        // With no file at the path beforehand, a failed write leaves nothing there, not even a
        // partial file.
        QVERIFY(!QFile::exists(path));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QVERIFY(!BankPayrollFile(s.db(), s.store.ws.clock).write(o, path));
        QCOMPARE(fileBytes(path), QByteArray("earlier"));
        // The wildcard after .txt would also list any leftover file whose name extends the target,
        // so exactly one entry proves that nothing else was left behind.
        QCOMPARE(QDir(s.store.testDb.dir()).entryList({QStringLiteral("*.txt*")}, QDir::Files),
                 QStringList{QStringLiteral("银行代发工资.txt")});
    }

    // A number or salary account holding the separator, the quote or a line
    // break would shift the bank's columns: the file is refused, naming the
    // employee and the field, and nothing is written (an earlier file stays).
    void aValueThatBreaksTheColumnsRefusesTheFile_data()
    {
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("quote");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // The refusal names the employee as [number name] and the field that broke the columns.
        // Only P3 (A1 甲二) is altered below.
        const QString account = QStringLiteral("员工[A1 甲二]的工资帐号含有数据间隔符号、引号或换行,银行代发工资文档未生成!");
        QTest::newRow("comma in an account") << 2 << 0 << "BankAccount" << "6222,001" << account;
        // Wrapping fields in quotes does not make a comma inside a value acceptable.
        QTest::newRow("comma in a quoted account") << 2 << 2 << "BankAccount" << "6222,001" << account;
        QTest::newRow("line break in an account") << 3 << 0 << "BankAccount" << "6222\n001" << account;
        // A trailing carriage return counts as a line break even with the blank separator.
        QTest::newRow("carriage return in an account") << 0 << 0 << "BankAccount" << "6222001\r" << account;
        QTest::newRow("blank with blank separator") << 0 << 0 << "BankAccount" << "6222 001" << account;
        // Index 5 is the semicolon and quote 1 the single quote, so the apostrophe in the account
        // is what gets refused.
        QTest::newRow("quote in an account") << 5 << 1 << "BankAccount" << "6222'001" << account;
        // For the number field, the message shows the raw number A|1 and names 工号 instead of 工资帐号.
        QTest::newRow("bar in a number")
            << 3 << 0 << "EmployeSN" << "A|1"
            << QStringLiteral("员工[A|1 甲二]的工号含有数据间隔符号、引号或换行,银行代发工资文档未生成!");
    }
    void aValueThatBreaksTheColumnsRefusesTheFile()
    {
        QFETCH(int, separator);
        QFETCH(int, quote);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        PayrollStore s;
        addMarch(s);
        // The column name is spliced into the SQL. Only P3 changes, so the other March rows stay
        // valid.
        s.db().exec(QStringLiteral("UPDATE GZ_PutoutByMonth SET %1 = ? WHERE PutoutID = 'P3'").arg(column), {value});
        BankPayrollFile::Options o;
        o.year = QStringLiteral("2024");
        o.month = QStringLiteral("03");
        o.chosen = QStringList{QStringLiteral("实发工资")};
        o.separator = bankSeparators().at(separator).text;
        o.quote = bankQuotes().at(quote).text;
        const QString path = QDir(s.store.testDb.dir()).filePath(QStringLiteral("银行代发工资.txt"));
        QString said;
        // The third argument receives the refusal text; the call still returns false.
        QVERIFY(!BankPayrollFile(s.db(), s.store.ws.clock).write(o, path, &said));
        QCOMPARE(said, refusal);
        QVERIFY(!QFile::exists(path));

        // The window says the same in place of its failure, and the earlier
        // file stays as it was.
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        Workstation &ws = s.store.ws;
        auto *frm = new TFrmGZ_BankPutoutByMonth(*ws.ctx);
        frm->show();
        // Row 10 is 实发工资 in the list order checked in window().
        frm->lstItems->setCurrentRow(10); // 实发工资
        frm->btnOneClick();
        // Radio button ids match the indexes into bankSeparators() and bankQuotes(), so one int
        // drives both the writer and the window.
        frm->rgSeparator->button(separator)->setChecked(true);
        frm->rgQuote->button(quote)->setChecked(true);
        // Replaces the save dialog with one that always returns the path.
        frm->chooseFile = [path] { return std::optional<QString>(path); };
        // Cleared so that only this click's messages are counted.
        ws.prompter.clear();
        frm->btnCreateClick();
        // Exactly one message: the specific refusal replaces the generic failure text.
        QCOMPARE(ws.prompter.texts(), QStringList{refusal});
        QCOMPARE(fileBytes(path), QByteArray("earlier"));
        // Created without a parent, so it is deleted by hand.
        delete frm;
    }

    void window()
    {
        PayrollStore s;
        addMarch(s);
        Workstation &ws = s.store.ws;
        auto *frm = new TFrmGZ_BankPutoutByMonth(*ws.ctx);
        // On failure, the message is the window's minimum width.
        QVERIFY2(fitsDocked(frm), qPrintable(QString::number(frm->minimumSizeHint().width())));
        frm->show();
        QCOMPARE(frm->EdtYear->text(), QStringLiteral("2024"));
        QCOMPARE(frm->EdtMonth->text(), QStringLiteral("03"));
        const auto texts = [](QListWidget *l) {
            QStringList out;
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
            return out;
        };
        // All eleven items, in this fixed order; later row numbers depend on it.
        QCOMPARE(texts(frm->lstItems), (QStringList{"推销提成", "服务提成", "业绩提成", "服务小费", "业绩奖惩", "业绩工资",
                                                    "基本工资", "扣款", "应发工资", "应扣工资", "实发工资"}));
        QCOMPARE(frm->rgSeparator->checkedId(), 0);
        QCOMPARE(frm->rgQuote->checkedId(), 0);

        // The four moves; with nothing selected a single move does nothing.
        frm->lstItems->clearSelection();
        // Both the selection and the current row are cleared, so the single move has nothing to
        // act on.
        frm->lstItems->setCurrentRow(-1);
        frm->btnOneClick();
        QCOMPARE(frm->lstChosen->count(), 0);
        frm->btnAllClick();
        QCOMPARE(texts(frm->lstChosen).size(), 11);
        QCOMPARE(frm->lstItems->count(), 0);
        frm->btnAllBackClick();
        QCOMPARE(frm->lstChosen->count(), 0);
        frm->lstItems->setCurrentRow(10); // 实发工资
        frm->btnOneClick();
        frm->lstItems->setCurrentRow(6); // 基本工资
        frm->btnOneClick();
        frm->lstItems->setCurrentRow(0); // 推销提成
        frm->btnOneClick();
        // The chosen list keeps the order of the moves, not the order of the item list.
        QCOMPARE(texts(frm->lstChosen), (QStringList{"实发工资", "基本工资", "推销提成"}));
        frm->lstChosen->setCurrentRow(2);
        frm->btnBackClick();
        QCOMPARE(texts(frm->lstChosen), (QStringList{"实发工资", "基本工资"}));
        // A moved-back item goes to the end of the item list, not back to its old place.
        QCOMPARE(texts(frm->lstItems).last(), QStringLiteral("推销提成"));
        frm->lstChosen->clearSelection();
        frm->lstChosen->setCurrentRow(-1);
        frm->btnBackClick();
        QCOMPARE(frm->lstChosen->count(), 2);

        // A cancelled save dialog writes nothing and says nothing; the
        // program's folder keeps no file either.
        const QString folder = s.store.testDb.dir();
        const QString path = QDir(folder).filePath(QStringLiteral("银行代发工资.txt"));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        // With the current folder set to the file's folder, anything written to a relative default
        // name on cancel would overwrite "earlier" and show up below.
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(folder);
        frm->chooseFile = [] { return std::optional<QString>(); };
        ws.prompter.clear();
        frm->btnCreateClick();
        // Restored at once so that later steps use the real working folder.
        QDir::setCurrent(oldCwd);
        QCOMPARE(ws.prompter.texts(), QStringList());
        QCOMPARE(fileBytes(path), QByteArray("earlier"));

        // The month is checked first.
        frm->EdtMonth->setText(QStringLiteral("1"));
        // chooseFile still returns nothing here. If the dialog came first, the click would stay
        // silent, so the message proves the month is checked before any file is chosen.
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("月份格式不正确!"));
        frm->EdtMonth->setText(QStringLiteral("03"));

        // Comma and double quotes with the two items; the file replaces the earlier one.
        frm->rgSeparator->button(2)->setChecked(true);
        frm->rgQuote->button(2)->setChecked(true);
        frm->chooseFile = [path] { return std::optional<QString>(path); };
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("银行代发工资文档输出成功!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
        // 实发工资 precedes 基本工资 because it was moved first. 009 shows "" for the NULL basic pay and
        // b2 shows "0" for its 0.00 net.
        QCOMPARE(fileBytes(path).toHex(' '),
                 crlf({kNumber + "," + kToday + "," + kAccount + "," + kNet + "," + kBasic,
                       "\"0010\",\"2024-03-31\",\"6222001\",\"2950.5\",\"3000\"",
                       "\"009\",\"2024-03-31\",\"\",\"-200.5\",\"\"", "\"A1\",\"2024-03-31\",\"A1ACC\",\"3000\",\"0\"",
                       "\"b2\",\"2024-03-31\",\"\",\"0\",\"12.3\""})
                     .toHex(' '));

        // An item deleted meanwhile: the failure, and the file stays as it was.
        s.db().exec(QStringLiteral("DELETE FROM GZ_Item WHERE FieldName = '基本工资'"));
        // A snapshot of the successful output, so the check below proves that the failed write
        // left it untouched.
        const QByteArray written = fileBytes(path);
        frm->btnCreateClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("银行代发工资文档输出失败!"));
        QCOMPARE(fileBytes(path), written);
        // Saves a screenshot of the window in its final state.
        lookAtScreen(frm, QStringLiteral("TFrmGZ_BankPutoutByMonth"));
        delete frm;
    }
};

// Creates the application object that the touch style and windows need, then runs every private
// slot.
QTEST_MAIN(TestBankFile)
#include "tst_bankfile.moc"
