// The incoming-call log: the search over the days and the number or name
// (quotes and wildcards as typed), and the window as an operator meets it:
// today's calls on show, the caller's analysis window by kind, the remark
// written when the row is left, print and the look of the screen.
#include "core/IniFile.h"
#include "customer/ComePhoneLog.h"
#include "customer/ui/UntCS_ClientServiceIndex.h"
#include "customer/ui/UntCs_ComePhoneTx.h"
#include "tests/customer/AnalysisStandIns.h"
#include "tests/customer/LockerDesk.h"
#include "tests/customer/TicketScreens.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Calls around 2024-03-05 (the desk's today), as the telephone writes them.
void addCalls(Db &db)
{
    // The seven placeholders are bound by position, so each call below lists its values in the
    // column order named here.
    const QString sql = QStringLiteral("INSERT INTO Cs_ComePhoneLog (Phone, ClientTypeID, ClientID, ClientName, Operator, CreateDate, "
                                       "Memo) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // One minute before the desk's today: it falls inside the two-day search but outside the
    // one-day search.
    db.exec(sql, {"13800001111", "IdCard", "IC0001", "张三", "前台", "2024-03-04 23:59", ""});
    // Exactly 00:00 on today: the one-day search includes it, so the day's start is inclusive.
    db.exec(sql, {"020-1381234", "GuaZhang", "GZ0001", "宏达公司", "前台", "2024-03-05 00:00", ""});
    // An unknown caller with empty kind, ID and name; the analysis button opens nothing for it.
    db.exec(sql, {"13912345678", "", "", "", "前台", "2024-03-05 09:30", ""});
    // The name holds a quote and "138", so the text search reaches names as well as numbers. Its
    // memo is the only non-empty one, which the memo test relies on.
    db.exec(sql, {"020-5555", "NorClient", "CS0001", "O'Neil 138", "前台", "2024-03-05 12:10", "回电"});
    // The literal "%" in the name, and 23:59 as the inclusive end of today. It shares IC0001 with
    // the first call but has another kind, and no analysis window opens for it.
    db.exec(sql, {"020-6666", "MemberCard", "IC0001", "100%会员", "前台", "2024-03-05 23:59", ""});
    // On the day after today: only the searches whose range reaches the 6th see it.
    db.exec(sql, {"13700002222", "ShiDuanCard", "SD0001", "赵六", "前台", "2024-03-06 08:00", ""});
}

// Reduces the calls to their numbers, so a comparison checks both which calls came back and their
// order.
QStringList phones(const QList<IncomingCall> &calls)
{
    QStringList out;
    for (const IncomingCall &c : calls)
        out << c.Phone;
    return out;
}

} // namespace

class TestComePhoneLog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built on the TestDb, so cleanup resets it before the database.
    std::unique_ptr<LockerDesk> m_desk;
    LockerDesk &d() { return *m_desk; }
    QStringList m_opened;

    // Opens the call log through the desk under its class name; the returned pointer owns the
    // window.
    std::unique_ptr<TFrmCs_ComePhoneTx> callLog()
    {
        return openWindow<TFrmCs_ComePhoneTx>(d(), QStringLiteral("TFrmCs_ComePhoneTx"));
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
        addCalls(d().db());
        // analysisByKind appends to this list, so each test starts with it empty.
        m_opened.clear();
    }
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void search_data();
    void search();
    void todaysCallsOnShow();
    void analysisByKind();
    void memoWrittenWhenTheRowIsLeft();
    void printAndLook();
};

void TestComePhoneLog::search_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    const QDate day(2024, 3, 5);
    // A one-day range covers 00:00 through 23:59 and leaves out 23:59 on the 4th and 08:00 on the
    // 6th.
    QTest::newRow("one day, 00:00 to 23:59") << day << day << ""
                                             << QStringList{"020-1381234", "13912345678", "020-5555", "020-6666"};
    QTest::newRow("two days") << day.addDays(-1) << day << "" << QStringList{"13800001111", "020-1381234", "13912345678",
                                                                             "020-5555", "020-6666"};
    // "138" matches the start of one number, the middle of another and the name "O'Neil 138";
    // 13912345678 and 13700002222 hold no "138".
    QTest::newRow("138 anywhere") << day.addDays(-1) << day.addDays(1) << "138"
                                  << QStringList{"13800001111", "020-1381234", "020-5555"};
    QTest::newRow("a quote") << day << day << "O'Neil" << QStringList{"020-5555"};
    // "%" matches only the name that contains it, so it is not treated as a pattern.
    QTest::newRow("a wildcard is a character") << day << day << "%" << QStringList{"020-6666"};
    // As a pattern "_" would match every row; taken as typed, it matches none.
    QTest::newRow("an underscore too") << day << day << "_" << QStringList{};
    // The leading blank is kept, so only "O'Neil 138" matches.
    QTest::newRow("as typed, blanks too") << day << day << " 138" << QStringList{"020-5555"};
    QTest::newRow("nothing that day") << day.addDays(2) << day.addDays(2) << "" << QStringList{};
}

void TestComePhoneLog::search()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    // The comparison checks the order of the calls too, and that order is their time order.
    QCOMPARE(phones(searchCalls(d().db(), {from, to, text})), calls);
}

void TestComePhoneLog::todaysCallsOnShow()
{
    auto w = callLog();
    QVERIFY(w);
    QCOMPARE(w->EdtStartDate->date(), QDate(2024, 3, 5));
    QCOMPARE(w->EdtEndDate->date(), QDate(2024, 3, 5));
    QCOMPARE(column(w->rows(), int(TFrmCs_ComePhoneTx::Column::Phone)),
             (QStringList{"020-1381234", "13912345678", "020-5555", "020-6666"}));
    QCOMPARE(w->rows()->headerData(int(TFrmCs_ComePhoneTx::Column::Memo), Qt::Horizontal).toString(), QStringLiteral("备注"));
    // The typed text and the earlier start date take effect only when Find is clicked.
    typeInto(w->EdtClientPhone, QStringLiteral("138"));
    w->EdtStartDate->setDate(QDate(2024, 3, 4));
    w->btnFind->click();
    QCOMPARE(column(w->rows(), 0), (QStringList{"13800001111", "020-1381234", "020-5555"}));
    // A search that finds calls shows no prompt.
    QVERIFY(d().ws.prompter.shown.isEmpty());
}

void TestComePhoneLog::analysisByKind()
{
    standInAnalysisWindows(*d().ws.ctx, m_opened);
    auto w = callLog();
    w->EdtStartDate->setDate(QDate(2024, 3, 4));
    w->EdtEndDate->setDate(QDate(2024, 3, 6));
    w->btnFind->click();
    // The add button opens the analysis window for the selected row's caller, one row at a time
    // across all six calls.
    for (int r = 0; r < w->rows()->rowCount(); ++r) {
        w->DataGrid->selectRow(r);
        w->btnAdd->click();
    }
    // Nothing for a caller not known or of another kind.
    QCOMPARE(m_opened, (QStringList{"TFrmCs_MemberFx:IC0001", "TFrmCs_GuaZhangFx:GZ0001", "TFrmCs_ClientServiceFx:CS0001",
                                    "TFrmCs_JiCiCardFx:SD0001"}));
    // A double click opens the row's caller; an empty list opens nothing.
    m_opened.clear();
    // Row 1 of the three-day list is the GuaZhang call.
    emit w->DataGrid->doubleClicked(w->rows()->index(1, 0));
    QCOMPARE(m_opened, QStringList{"TFrmCs_GuaZhangFx:GZ0001"});
    m_opened.clear();
    // A number with no calls leaves the list empty, and the add button then has no row to open.
    typeInto(w->EdtClientPhone, QStringLiteral("无此电话"));
    w->btnFind->click();
    w->btnAdd->click();
    QCOMPARE(m_opened, QStringList{});
}

void TestComePhoneLog::memoWrittenWhenTheRowIsLeft()
{
    auto w = callLog();
    QAbstractItemModel *m = w->rows();
    const int memo = int(TFrmCs_ComePhoneTx::Column::Memo);
    // Every column before Memo is read-only, and Memo is the only editable one.
    for (int c = 0; c < memo; ++c)
        QVERIFY(!(m->flags(m->index(0, c)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, memo)) & Qt::ItemIsEditable);
    // Row 2 of today's list is 020-5555.
    w->DataGrid->setCurrentIndex(m->index(2, memo));
    QVERIFY(m->setData(m->index(2, memo), QStringLiteral("已回电,预约周六")));
    const auto stored = [&](const char *column) {
        return d().db().scalar(QStringLiteral("SELECT %1 FROM Cs_ComePhoneLog WHERE Phone = '020-5555'").arg(QLatin1String(column))).toString();
    };
    // Editing the model alone writes nothing to the database.
    QCOMPARE(stored("Memo"), QStringLiteral("回电"));
    // Another workstation's change to the call's other columns stays.
    d().db().exec(QStringLiteral("UPDATE Cs_ComePhoneLog SET ClientName = '欧尼尔' WHERE Phone = '020-5555'"));
    // Moving to another row stores the memo, and only the memo: the other workstation's name and
    // the phone stay as they are.
    w->DataGrid->setCurrentIndex(m->index(0, 0));
    QCOMPARE(stored("Memo"), QStringLiteral("已回电,预约周六"));
    QCOMPARE(stored("ClientName"), QStringLiteral("欧尼尔"));
    QCOMPARE(stored("Phone"), QStringLiteral("020-5555"));
    // Exactly one memo is set, so the write touched no other call.
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_ComePhoneLog WHERE Memo <> ''")).toInt(), 1);
    // Enter moves along the row's cells.
    w->DataGrid->setCurrentIndex(m->index(0, 4));
    // Enter moves to the next cell, and from column 5 it wraps to column 0 of the next row.
    QTest::keyClick(w->DataGrid, Qt::Key_Return);
    QCOMPARE(w->DataGrid->currentIndex(), m->index(0, 5));
    QTest::keyClick(w->DataGrid, Qt::Key_Return);
    QCOMPARE(w->DataGrid->currentIndex(), m->index(1, 0));
}

void TestComePhoneLog::printAndLook()
{
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    // Printing is directed to a folder inside the test directory through the ini entry, so the PDF
    // can be read back.
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    TFrmCS_ClientServiceIndex menu(*d().ws.ctx);
    // The menu lives on the stack, so it must not delete itself when it is closed.
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.show();
    menu.entry(QStringLiteral("btnComePhone"))->click();
    // The menu docks the call log rather than opening it as a separate window.
    auto *w = qobject_cast<TFrmCs_ComePhoneTx *>(menu.dockedForm());
    QVERIFY(w);
    QCOMPARE(w->rows()->rowCount(), 4);
    // The click returns the printed file, and its text must hold the report title and a caller's
    // name.
    const QString text = pdfText(w->btnDelClick());
    QVERIFY(text.contains(QStringLiteral("客户来电明细表")));
    QVERIFY(text.contains(QStringLiteral("宏达公司")));
    QVERIFY(fitsDocked(w));
    // A separate undocked window is compared with the stored "calllog" look.
    auto look = callLog();
    lookAtScreen(look.get(), QStringLiteral("calllog"));
}

QTEST_MAIN(TestComePhoneLog)
#include "tst_comephonelog.moc"
