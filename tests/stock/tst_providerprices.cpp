// The supplier price lists as the manager keeps them, driven offscreen:
// the lists valid today, a new list with its number and dates, the save's
// checks, lines added and priced, moving between lists, the print, and the
// delete of a list with its lines in one go.
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "stock/ui/UntCK_ProviderPrice.h"
#include "stock/ui/UntCK_ProviderPriceDetail.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/StockFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

struct PriceDesk : StockDesk
{
    SampleStockMaster m = addSampleStockMaster(db(), s);
    // The list window outlives each editor, which is built against it; WA_DeleteOnClose is turned
    // off in openList so closing it never deletes it under this pointer.
    std::unique_ptr<TFrmCK_ProviderPrice> list;

    PriceDesk()
    {
        // Makes the configured report folder appear as ReportFile inside the desk's folder t,
        // beside the desk's own files.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
    }
    // A stored list of the supplier with the beer at the price.
    void stored(const QString &id, const QString &supplier, const QString &from, const QString &to, const QString &price)
    {
        // The header copies the supplier's id and name from CK_Provider by INSERT … SELECT; an
        // unknown supplier id inserts no header, while the line below is still written. HotelID
        // and Operator stay unset, which shows as blanks in storedLists.
        db().exec(QStringLiteral("INSERT INTO CK_ProviderPrice (BillID, ProviderID, ProviderName, StartDate, EndDate, isStop) "
                                 "SELECT ?, ProviderID, ProviderName, ?, ?, 'n' FROM CK_Provider WHERE ProviderID = ?"),
                  {id, from, to, supplier});
        // Each stored list gets exactly one line, the beer at the given price, keyed by a fresh
        // GUID; the price text goes through num() before binding.
        db().exec(QStringLiteral("INSERT INTO CK_ProviderPriceDetail (OpLsh, BillID, GoodsID, GoodsName, InUnitID, InPrice) "
                                 "VALUES (?, ?, ?, '啤酒', '瓶', ?)"),
                  {NewGuidKey(), id, s.beer, num(price).toVariant()});
    }
    // Each call builds a new list window, and the unique_ptr destroys any earlier one; the window
    // reads the clock when it is built, so set the day first.
    TFrmCK_ProviderPrice &openList()
    {
        list = std::make_unique<TFrmCK_ProviderPrice>(*ws.ctx);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        return *list;
    }
    // An editor needs a list window to work against, so one is opened if none exists yet; the
    // tests pass "add" for a fresh list and "mod" for the list's current row.
    std::unique_ptr<TFrmCK_ProviderPriceDetail> editor(const QString &mode)
    {
        if (!list)
            openList();
        auto w = std::make_unique<TFrmCK_ProviderPriceDetail>(*ws.ctx, *list);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->EditMode = mode;
        w->show();
        // Making the editor the active window lets setFocus take effect, which the hasFocus checks
        // after typing rely on.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    void chooseSupplier(TFrmCK_ProviderPriceDetail &w, const QString &id, const QString &name)
    {
        // The handler is registered before the click because the chooser is modal and would
        // otherwise block; id and name are captured by value since the lambda runs later.
        whenModal<TFrmCK_ChoiceProviderClient>([id, name](TFrmCK_ChoiceProviderClient *p) {
            p->PartnerID = id;
            p->PartnerName = name;
            p->accept();
        });
        w.btnProvider->click();
    }
    // Gives "number supplier" for each row of the list joined by "; "; a new, unsaved list has no
    // supplier name yet and so ends in a bare space, e.g. "01GYS2403050001 ".
    QString listed()
    {
        QStringList out;
        for (int r = 0; r < list->HeaderDataSet().rowCount(); ++r) {
            const ProviderPriceRow &h = list->HeaderDataSet().row(r);
            out << h.BillID + QLatin1Char(' ') + h.ProviderName;
        }
        return out.join(QStringLiteral("; "));
    }
    // Gives one string per stored header, in number order, with its dates, hotel, operator, stop
    // flag and a count of its lines from a correlated subquery; an empty result means nothing is
    // stored, which saveChecks uses to tell refusal from save.
    QString storedLists()
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT BillID, ProviderName, StartDate, EndDate, HotelID, Operator, isStop, "
                                                            "(SELECT COUNT(*) FROM CK_ProviderPriceDetail D WHERE D.BillID = H.BillID) "
                                                            "FROM CK_ProviderPrice H ORDER BY BillID")))
            out << QStringLiteral("%1 %2 %3..%4 %5 %6 %7 lines=%8")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString(), r.value(5).toString(), r.value(6).toString(), r.value(7).toString());
        return out.join(QStringLiteral("; "));
    }
    // Lines in ShowOrder, price and least quantity formatted by shown(), e.g. "G001 瓶 5.5 0" for
    // beer at 5.5 with no least quantity.
    QString storedLines(const QString &billId)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT GoodsID, InUnitID, InPrice, LowInNumber FROM CK_ProviderPriceDetail "
                                                            "WHERE BillID = ? ORDER BY ShowOrder"),
                                             {billId}))
            out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), shown(r.value(2)), shown(r.value(3)));
        return out.join(QStringLiteral("; "));
    }
};

// setText alone does not emit textEdited, so the signal is raised by hand to look like the user
// typing into the box.
void type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
}

// Focus goes to the box first so the Return key lands there and the focus checks that follow start
// from this box.
void enter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestProviderPrices : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void validToday_data();
    void validToday();
    void saveChecks_data();
    void saveChecks();
    void newListWithLines();
    void abandonedNewList();
    void movingAndPrinting();
    void deleting();
    void deleteIsOneUnit();
    void screens();
};

void TestProviderPrices::validToday_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<bool>("listed");
    // The stored list runs 2024-05-01..2024-05-31; the rows try both ends and the day just outside
    // each end.
    QTest::newRow("first day") << "2024-05-01" << true;
    QTest::newRow("last day") << "2024-05-31" << true;
    QTest::newRow("the day after") << "2024-06-01" << false;
    QTest::newRow("the day before") << "2024-04-30" << false;
}

// The list shows the lists valid on the PC's day, both ends included.
void TestProviderPrices::validToday()
{
    QFETCH(QString, today);
    QFETCH(bool, listed);
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2404300001"), d.m.drinkSupplier, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"),
             QStringLiteral("5"));
    // The day is set at 9:00 before openList, because the list window reads the clock when it is
    // built.
    d.ws.clock.set(QDateTime(QDate::fromString(today, Qt::ISODate), QTime(9, 0)));
    d.openList();
    QCOMPARE(d.list->HeaderDataSet().rowCount(), listed ? 1 : 0);
    if (listed)
        QCOMPARE(d.list->HeaderDataSet().data(d.list->HeaderDataSet().index(0, TFrmCK_ProviderPrice::ColProviderName)).toString(),
                 QStringLiteral("鲜达酒水"));
}

void TestProviderPrices::saveChecks_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // The same invalid-date messages serve several rows, so each row checks only which of the two
    // dates was blamed.
    const QString badStart = QStringLiteral("开始日期输入不合法,请重输!");
    const QString badEnd = QStringLiteral("结束日期输入不合法,请重输!");
    QTest::newRow("no supplier") << false << "2024-03-05" << "2024-04-04" << QStringLiteral("请选择供应商!");
    // A start of only a blank counts as missing, while the " 2024-03-05 " row shows that blanks
    // around a date are trimmed.
    QTest::newRow("no start") << true << " " << "2024-04-04" << QStringLiteral("请输入开始日期!");
    QTest::newRow("no end") << true << "2024-03-05" << "" << QStringLiteral("请输入结束日期!");
    // "2024-5-1" is 8 characters and is refused even though it names a real day; the dates must be
    // in full yyyy-MM-dd form.
    QTest::newRow("start of 8 characters") << true << "2024-5-1" << "2024-06-01" << badStart;
    QTest::newRow("end of 9 characters") << true << "2024-05-01" << "2024-6-01" << badEnd;
    // With both dates bad only the start's message appears, so the start is checked first and the
    // check stops there.
    QTest::newRow("both short: the start first") << true << "2024-5-1" << "2024-6-1" << badStart;
    QTest::newRow("no such start day") << true << "2024-02-30" << "2024-03-31" << badStart;
    QTest::newRow("no such end day") << true << "2024-03-01" << "2024-13-01" << badEnd;
    QTest::newRow("not a date") << true << "2024/03/01" << "2024-03-31" << badStart;
    // An end before the start is not refused: the row expects the save to succeed.
    QTest::newRow("end before start") << true << "2024-03-10" << "2024-03-01" << QStringLiteral("保存成功!");
    QTest::newRow("one day, blanks around") << true << " 2024-03-05 " << "2024-03-05" << QStringLiteral("保存成功!");
}

// Each refusal of the save stores nothing; a list whose end is before its
// start is kept, as overlapping lists are.
void TestProviderPrices::saveChecks()
{
    QFETCH(bool, supplier);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    PriceDesk d;
    auto w = d.editor(QStringLiteral("add"));
    if (supplier)
        d.chooseSupplier(*w, d.m.drinkSupplier, QStringLiteral("鲜达酒水"));
    type(w->dbStartDate, start);
    type(w->dbEndDate, end);
    d.ws.prompter.clear();
    // F6 pressed in the goods box is the save key; the prompter is cleared first so only the
    // save's one message is compared.
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    QCOMPARE(d.ws.prompter.texts(), QStringList{message});
    QCOMPARE(d.ws.prompter.shown.first().title, QStringLiteral("提示"));
    const bool saved = message == QStringLiteral("保存成功!");
    QCOMPARE(d.storedLists().isEmpty(), !saved);
    // A refused save leaves the editor editing; a saved one leaves that state.
    QCOMPARE(w->isEditing(), !saved);
    if (saved)
        QCOMPARE(d.storedLists(), QStringLiteral("01GYS2403050001 鲜达酒水 %1..%2 01 %3 n lines=0")
                                      .arg(start.trimmed(), end, d.ws.ctx->session.employeName()));
}

// A new list: its number and dates, the goods by the quick entry and F1,
// the prices typed, then stored with the header on 保存.
void TestProviderPrices::newListWithLines()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.openList();
    auto w = d.editor(QStringLiteral("add"));
    // The stored list is from 240301, so today's serial still starts at 0001; the end defaults to
    // 30 days after the start: March 5 + 30 days = April 4.
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403050001"));
    QCOMPARE(w->dbStartDate->text(), QStringLiteral("2024-03-05"));
    QCOMPARE(w->dbEndDate->text(), QStringLiteral("2024-04-04"));
    QCOMPARE(w->dbOperator->text(), d.ws.ctx->session.employeName());
    // The new list is in the list window before it is saved, without a supplier yet.
    QCOMPARE(d.listed(), QStringLiteral("01GYS2403010001 洁美日化; 01GYS2403050001 "));
    // F1 needs the supplier; the quick entry does not.
    d.ws.prompter.clear();
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F1);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先选择供应商!"));
    // The quick entry "pj" finds the beer (G001) without a supplier, fills a price of 1 and moves
    // the focus to the price box.
    enter(w->EdtGoodsCode, QStringLiteral("pj"));
    QCOMPARE(w->lines().size(), 1);
    QCOMPARE(w->EdtPrice->text(), QStringLiteral("1"));
    QVERIFY(w->EdtPrice->hasFocus());
    d.ws.prompter.clear();
    // "5.5x" is refused with the message asking for a number with at most four decimals; the line
    // keeps its old price.
    enter(w->EdtPrice, QStringLiteral("5.5x"));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入正确的数字(最多四位小数)!"));
    // An accepted price empties the price box and sends the focus back to the goods box for the
    // next item.
    enter(w->EdtPrice, QStringLiteral("5.5"));
    QVERIFY(w->EdtGoodsCode->hasFocus());
    QVERIFY(w->EdtPrice->text().isEmpty());
    // Nothing found: the box is emptied and keeps the focus.
    enter(w->EdtGoodsCode, QStringLiteral("无此货"));
    QCOMPARE(w->lines().size(), 1);
    QVERIFY(w->EdtGoodsCode->text().isEmpty());
    d.ws.prompter.clear();
    // Adding by goods id reports an unknown id and returns false; the towel (G002) is then added
    // with price 0.
    QVERIFY(!w->AddPriceLine(QStringLiteral("G999")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该货品不存在!"));
    QVERIFY(w->AddPriceLine(d.s.towel));
    // The least quantity typed in the grid; letters refused.
    QAbstractItemModel *grid = w->grid->model();
    d.ws.prompter.clear();
    // Row 1 is the towel; setData returns false for "2a" and shows the number message.
    QVERIFY(!grid->setData(grid->index(1, TFrmCK_ProviderPriceDetail::ColLowInNumber), QStringLiteral("2a")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入正确的数字(最多四位小数)!"));
    QVERIFY(grid->setData(grid->index(1, TFrmCK_ProviderPriceDetail::ColLowInNumber), QStringLiteral("20")));
    // Lines are already in the database while the header is still unsaved, each line written as it
    // is entered.
    QCOMPARE(d.storedLines(w->dbBillID->text()), QStringLiteral("G001 瓶 5.5 0; G002 条 0 20"));
    // F2 takes the current line off without a question.
    w->grid->selectRow(1);
    d.ws.prompter.clear();
    // F2 removes the selected line at once, without asking.
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F2);
    QVERIFY(d.ws.prompter.shown.isEmpty());
    QCOMPARE(d.storedLines(w->dbBillID->text()), QStringLiteral("G001 瓶 5.5 0"));
    // F4 while the header is unsaved; F3 and F8 do nothing.
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F4);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
    d.ws.prompter.clear();
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F3);
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F8);
    QVERIFY(d.ws.prompter.shown.isEmpty());
    d.chooseSupplier(*w, d.m.drinkSupplier, QStringLiteral("鲜达酒水"));
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(d.listed(), QStringLiteral("01GYS2403010001 洁美日化; 01GYS2403050001 鲜达酒水"));
    QVERIFY(d.storedLists().contains(QStringLiteral("01GYS2403050001 鲜达酒水 2024-03-05..2024-04-04 01")));
    // A stored list: F4 starts the next one.
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F4);
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403050002"));
    QVERIFY(w->lines().isEmpty());
}

// A new list left unsaved goes from the list with the lines the quick
// entry gave it; a stored list edited and left keeps what was stored.
void TestProviderPrices::abandonedNewList()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.openList();
    {
        auto w = d.editor(QStringLiteral("add"));
        enter(w->EdtGoodsCode, QStringLiteral("pj"));
        QCOMPARE(w->lines().size(), 1);
        QTest::keyClick(w->EdtGoodsCode, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(d.listed(), QStringLiteral("01GYS2403010001 洁美日化"));
    // Only the stored list's own line remains; the line the quick entry gave the abandoned list
    // went with it.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_ProviderPriceDetail")).toInt(), 1);
    d.list->setCurrentRow(0);
    auto w = d.editor(QStringLiteral("mod"));
    QCOMPARE(w->dbProviderName->text(), QStringLiteral("洁美日化"));
    QCOMPARE(w->lines().size(), 1);
    type(w->dbMemo, QStringLiteral("未保存"));
    // Closing without saving drops the typed memo, both from the list row and from the stored
    // header.
    w->close();
    QCOMPARE(d.list->HeaderDataSet().row(0).memo, QString());
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT memo FROM CK_ProviderPrice")).toString(), QString());
}

// The arrows store the list on screen first (with the save's checks) and
// show the next one's lines; F7 previews the list.
void TestProviderPrices::movingAndPrinting()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.stored(QStringLiteral("01GYS2403010002"), d.m.drinkSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("5"));
    d.openList();
    auto w = d.editor(QStringLiteral("mod"));
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403010001"));
    // At the first row, Prior leaves the editor on the same list.
    w->btnPrior->click(); // at the first: nothing
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403010001"));
    // "2024-3-31" is 9 characters, so Next's save check refuses it and the editor stays on the
    // first list.
    type(w->dbEndDate, QStringLiteral("2024-3-31"));
    d.ws.prompter.clear();
    w->btnNext->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("结束日期输入不合法,请重输!"));
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403010001"));
    type(w->dbEndDate, QStringLiteral("2024-04-30"));
    // With a valid end date, Next stores it, then shows the second list and moves the list
    // window's current row with it.
    w->btnNext->click();
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01GYS2403010002"));
    QCOMPARE(d.list->currentRow(), 1);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT EndDate FROM CK_ProviderPrice WHERE BillID = '01GYS2403010001'")).toString(),
             QStringLiteral("2024-04-30"));
    QCOMPARE(w->lines().first().InPrice, num(QStringLiteral("5")));
    QTemporaryDir folder;
    // The PDF folder is written to the ini before F7, so the report's print can put its file
    // there; the one PDF found afterwards is checked.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
    QString text;
    QString kind;
    // The handler reads the report kind and text before printing and closing, since the preview is
    // modal and blocks F7 until it closes.
    whenModal<TFrmRpt_PubReport>([&](TFrmRpt_PubReport *r) {
        kind = r->ReportKind;
        text = r->report() ? r->report()->plainText() : QString();
        r->printReport(false);
        r->close();
    });
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F7);
    const QStringList pdfs = QDir(folder.path()).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    // The PDF is kept only when a screenshot folder is given in the environment.
    if (!qEnvironmentVariableIsEmpty("LUMBA_SCREENSHOT_DIR"))
        QFile::copy(QDir(folder.path()).filePath(pdfs.first()),
                    QDir(qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")).filePath(QStringLiteral("GYSGoodsPrice.pdf")));
    QCOMPARE(kind, QStringLiteral("GYSGoodsPrice"));
    QVERIFY2(text.contains(QStringLiteral("01GYS2403010002")) && text.contains(QStringLiteral("啤酒"))
                 && text.contains(QStringLiteral("鲜达酒水")),
             qPrintable(text));
}

// 删除 asks first, "否" the default; the list and its lines go together.
void TestProviderPrices::deleting()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.stored(QStringLiteral("01GYS2403010002"), d.m.drinkSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("5"));
    d.openList();
    // No answers are queued, so the question is answered No and both lists stay.
    d.list->btnDel->click(); // answered No
    QCOMPARE(d.ws.prompter.shown.first().text, QStringLiteral("真的要删除该变价单吗?"));
    QVERIFY(d.ws.prompter.shown.first().defaultNo);
    QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(d.list->HeaderDataSet().rowCount(), 2);
    d.ws.prompter.clear();
    d.ws.prompter.answers = {true};
    d.list->btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("删除成功!"));
    QCOMPARE(d.listed(), QStringLiteral("01GYS2403010002 鲜达酒水"));
    // The remaining header has blank hotel and operator because stored() sets neither, hence the
    // blanks before "n".
    QCOMPARE(d.storedLists(), QStringLiteral("01GYS2403010002 鲜达酒水 2024-03-01..2024-03-31   n lines=1"));
    // F5 in the editor: the same, then the editor closes.
    auto w = d.editor(QStringLiteral("mod"));
    d.ws.prompter.answers = {true};
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F5);
    QVERIFY(!w->isVisible());
    QCOMPARE(d.list->HeaderDataSet().rowCount(), 0);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_ProviderPriceDetail")).toInt(), 0);
}

// A header that cannot be deleted keeps its lines too.
void TestProviderPrices::deleteIsOneUnit()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.openList();
    // Deletes of headers are made to fail only for this click and are restored at once, so the
    // later checks and teardown run normally.
    failDeletesOf(d.db(), QStringLiteral("CK_ProviderPrice"));
    d.ws.prompter.answers = {true};
    d.list->btnDel->click();
    healDeletesOf(d.db(), QStringLiteral("CK_ProviderPrice"));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("删除失败!"));
    // The failed delete leaves no transaction open and the line in place, so header and lines are
    // deleted together or not at all.
    QVERIFY(!d.db().inTransaction());
    QCOMPARE(d.storedLines(QStringLiteral("01GYS2403010001")), QStringLiteral("G001 瓶 2 0"));
    QCOMPARE(d.list->HeaderDataSet().rowCount(), 1);
}

// Both windows fit a 1024 x 768 screen with a list on them (pictures with
// LUMBA_SCREENSHOT_DIR).
void TestProviderPrices::screens()
{
    PriceDesk d;
    d.stored(QStringLiteral("01GYS2403010001"), d.m.soapSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("2"));
    d.stored(QStringLiteral("01GYS2403010002"), d.m.drinkSupplier, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
             QStringLiteral("5"));
    d.openList();
    QVERIFY(fitsDocked(d.list.get()));
    lookAtScreen(d.list.get(), QStringLiteral("TFrmCK_ProviderPrice"));
    // Row 1 is the drink supplier's list; the towel is added so the editor shows two lines in its
    // picture.
    d.list->setCurrentRow(1);
    auto w = d.editor(QStringLiteral("mod"));
    QVERIFY(w->AddPriceLine(d.s.towel));
    QVERIFY(fitsDocked(w.get()));
    lookAtScreen(w.get(), QStringLiteral("TFrmCK_ProviderPriceDetail"));
}

QTEST_MAIN(TestProviderPrices)
#include "tst_providerprices.moc"
