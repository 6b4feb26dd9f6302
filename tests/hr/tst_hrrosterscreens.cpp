// The shift and roster screens offscreen: the shift list, editor, picker
// and viewer; the roster board with its calendar, deletion and workbook;
// the schedule, change and swap dialogs; the administration menu's two
// entries.
#include "core/Db.h"
#include "hr/Shifts.h"
#include "hr/ui/RosterWidgets.h"
#include "hr/ui/UntKQ_BanCi.h"
#include "hr/ui/UntKQ_BanCiDetail.h"
#include "hr/ui/UntKQ_BanCiQuery.h"
#include "hr/ui/UntKQ_BanCiSelect.h"
#include "hr/ui/UntKQ_GaiBanDetail.h"
#include "hr/ui/UntKQ_HuanBAndetail.h"
#include "hr/ui/UntKQ_PaiBan.h"
#include "hr/ui/UntKQ_PaiBanDetail.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "tests/hr/RosterFixture.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/fixtures/ScreenLook.h"
#include "hr/RosterPlanning.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QSqlRecord>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Counts all rows of KQ_BanCi; the fixture starts with two shifts.
int shiftCount(Db &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_BanCi")).toInt();
}

// The file of an .xlsx workbook, unpacked.
QString zipEntry(const QString &xlsx, const QString &entry)
{
    // unzip -p writes the entry to standard output; if unzip or the entry is missing, the text is
    // whatever reached stdout and the parsing below then finds no rows.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, entry});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cells of the workbook's first sheet as text, row by row.
QList<QStringList> sheetRows(const QString &xlsx)
{
    QStringList strings;
    // Every <t> text of sharedStrings.xml in document order; cells of type s refer into this list
    // by index.
    QXmlStreamReader s(zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
            strings << s.readElementText();
    QList<QStringList> rows;
    QXmlStreamReader x(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Set at each <c> from its t attribute and used by the <v> that follows inside that cell.
    bool shared = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // A <row> opens a new list; cells without a <v> add nothing, so each row holds only cells
        // that have values.
        if (x.name() == QLatin1String("row"))
            rows.append(QStringList());
        else if (x.name() == QLatin1String("c"))
            shared = x.attributes().value(QStringLiteral("t")) == QLatin1String("s");
        else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // Shared-string cells are looked up by index; other values are kept as written.
            rows.last() << (shared ? strings.value(v.toInt()) : v);
        }
    }
    return rows;
}

// Ticks a tree node by key and processes pending events, so the screen's response has run before
// the test looks.
void tick(QTreeWidget *tree, const QString &key)
{
    itemWithKey(tree, key)->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
}

// Employee numbers of a check list, in its display order.
QStringList listed(const EmployeeCheckList *list)
{
    QStringList out;
    for (const PlanEmployee &e : list->employees())
        out << e.EmployeSN;
    return out;
}

// whenModal, and a check that fails inside closes the window, so that the
// test goes on to report it instead of waiting.
template <typename T>
void onModal(std::function<void(T *)> act)
{
    whenModal<T>([act](T *w) {
        act(w);
        // A failing check returns from act early; closing the still-visible window ends its modal
        // loop, so the blocked click or ShowModal returns and the failure is reported.
        if (QTest::currentTestFailed() && w->isVisible())
            w->close();
    });
}

} // namespace

// Screen tests: each slot builds a RosterStore, opens the forms on its Workstation offscreen,
// drives them by clicks and typing, and checks the prompter's messages and the database
// afterwards.
class TestRosterScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot and data row.
    void init() { LUMBA_REQUIRE_DB(); }

    // The shift list and editor through refusals, a proposed minutes value, a new shift saved, one
    // abandoned, a duplicate code and an edit with no change.
    void shiftEditorChecksThenSaves()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        TFrmKQ_BanCi list(*ws.ctx);
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("班次资料"));
        QCOMPARE(list.BtnSave->text(), QStringLiteral("编辑"));
        // The fixture's two shifts.
        QCOMPARE(list.model()->rowCount(), 2);
        // Headers carry a line break: period one's in-time column.
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("班段一\n上班"));

        // The handler is registered before btnAdd opens the modal editor; the checks after the
        // click see the state once the editor is gone.
        onModal<TFrmKQ_BanCiDetail>([&](TFrmKQ_BanCiDetail *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("班次设置"));
            QCOMPARE(e->lblNote->text(), QStringLiteral("注:   时间格式必须是 HH:MM,采用24小时制 "));
            // A new shift arrives numbered and with 480 minutes, as startNew proposes.
            QCOMPARE(e->EdtBc_no->text(), QStringLiteral("BanCI2403050001"));
            QCOMPARE(e->EdtBc_times->text(), QStringLiteral("480"));
            QVERIFY(!e->btnDel->isVisible());
            // chkIsPass sits inside period three's group box.
            QVERIFY(e->chkIsPass->parentWidget() == static_cast<QWidget *>(e->periods[2].box));
            for (const auto &p : e->periods)
                QVERIFY(!p.lit->isChecked() && !p.lot->isChecked());
            e->BtnSave->click();
            // Each refusal leaves the editor open for another try.
            QCOMPARE(ws.prompter.last(), QStringLiteral("请输入班次名称!"));
            QVERIFY(e->isVisible());
            e->EdtBc_nm->setText(QStringLiteral("两头班"));
            e->periods[0].itime->setText(QStringLiteral("8:00"));
            e->BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("[8:00]无效的时间,请重新输入!"));
            e->periods[0].itime->setText(QStringLiteral("08:00"));
            e->periods[0].otime->setText(QStringLiteral("12:00"));
            e->periods[1].itime->setText(QStringLiteral("13:00"));
            e->periods[1].otime->setText(QStringLiteral("17:30"));
            e->periods[1].lot->setChecked(true);
            // Double-clicking the minutes proposes them: 08:00–12:00 is 240 and 13:00–17:30 is
            // 270, so 510.
            QTest::mouseDClick(e->EdtBc_times, Qt::LeftButton);
            QCOMPARE(e->EdtBc_times->text(), QStringLiteral("510"));
            // A backward period leaves the minutes as they are.
            e->periods[1].otime->setText(QStringLiteral("08:00"));
            // Called directly: with period two backward there is no proposal and 510 stays.
            e->EdtBc_timesDblClick();
            QCOMPARE(e->EdtBc_times->text(), QStringLiteral("510"));
            e->periods[1].otime->setText(QStringLiteral("17:30"));
            // With all times valid the save goes through; lot2 checked and lit2 unchecked are
            // verified below.
            e->BtnSave->click();
        });
        list.btnAdd->click();
        // Afterwards the list holds three rows and its current row is the new shift.
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(shiftCount(store.db()), 3);
        const Shift saved = *ShiftBook(store.db()).find(QStringLiteral("BanCI2403050001"));
        QCOMPARE(saved.Bc_times, 510);
        QVERIFY(saved.periods[1].lot && !saved.periods[1].lit);
        QCOMPARE(list.model()->rowCount(), 3);
        QCOMPARE(list.model()->row(list.grid->currentIndex().row()).Bc_no, saved.Bc_no);

        // Closed without 保存: nothing is stored, also not by the next move.
        onModal<TFrmKQ_BanCiDetail>([](TFrmKQ_BanCiDetail *e) {
            e->EdtBc_nm->setText(QStringLiteral("未保存"));
            e->BtnExit->click();
        });
        // This btnAdd opens an editor that exits without saving; neither the table nor the list
        // grows.
        list.btnAdd->click();
        QCOMPARE(shiftCount(store.db()), 3);
        QCOMPARE(list.model()->rowCount(), 3);

        // A duplicate code is refused by the key.
        onModal<TFrmKQ_BanCiDetail>([&](TFrmKQ_BanCiDetail *e) {
            // The fixture's day-shift code makes the insert collide: 保存失败 is shown and the editor
            // stays open.
            e->EdtBc_no->setText(store.dayShift);
            e->EdtBc_nm->setText(QStringLiteral("重复"));
            e->BtnSave->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存失败!"));
            QVERIFY(e->isVisible());
            e->BtnExit->click();
        });
        list.btnAdd->click();
        // The existing shift keeps its name 白班.
        QCOMPARE(ShiftBook(store.db()).find(store.dayShift)->Bc_nm, QStringLiteral("白班"));

        // Editing with nothing changed says saved and closes.
        list.grid->selectRow(0);
        onModal<TFrmKQ_BanCiDetail>([&](TFrmKQ_BanCiDetail *e) {
            // BtnSave on the list, labelled 编辑, opens the editor on the selected row.
            QCOMPARE(e->EdtBc_no->text(), list.model()->row(0).Bc_no);
            e->BtnSave->click();
        });
        // Cleared so that exactly one message, 保存成功, can be asserted for the unchanged save.
        ws.prompter.clear();
        list.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    }

    // A confirmation defaulting to No, deletion of the selected row, rosters keeping codes of
    // deleted shifts, and a refusal on an empty table.
    void shiftDeleteLeavesRostersAlone()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        store.roster(QStringLiteral("2024-03"), store.hr.cashier, QStringLiteral("张丽"), store.hr.cashiers,
                     QStringLiteral("收银组"), {{5, store.dayShift}});
        TFrmKQ_BanCi list(*ws.ctx);
        list.show();
        list.grid->selectRow(list.model()->rowOfId(store.dayShift));
        // The next question is answered No: the row stays and the count is still 2.
        ws.prompter.answers = {false};
        list.btnDel->click();
        QCOMPARE(ws.prompter.shown.last().text, QStringLiteral("要删除该记录吗?"));
        // The question's default button is No.
        QVERIFY(ws.prompter.shown.last().defaultNo);
        QCOMPARE(shiftCount(store.db()), 2);
        ws.prompter.answers = {true};
        list.btnDel->click();
        QCOMPARE(shiftCount(store.db()), 1);
        // Day 5 of the cashier's roster still carries the deleted code: deleting a shift leaves
        // rosters untouched.
        QCOMPARE(store.days(QStringLiteral("2024-03"), store.hr.cashier)[4], store.dayShift);
        // This Yes deletes the last shift; the click after it finds the table empty and only
        // reports.
        ws.prompter.answers = {true};
        list.btnDel->click();
        list.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));
    }

    // Which exits hand back a shift: 确定 and double-click return the selected night shift, 取消
    // clears both fields, and 退出, Esc and the close box keep the preset P1/预设.
    void pickerExits_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("确定") << "ok" << "BC02" << "夜班";
        QTest::newRow("double-click") << "double" << "BC02" << "夜班";
        QTest::newRow("取消") << "cancel" << "" << "";
        QTest::newRow("退出") << "quit" << "P1" << "预设";
        QTest::newRow("Esc") << "esc" << "P1" << "预设";
        QTest::newRow("close box") << "close" << "P1" << "预设";
    }

    void pickerExits()
    {
        QFETCH(QString, exit);
        QFETCH(QString, code);
        QFETCH(QString, name);
        RosterStore store;
        TFrmKQ_BanCiSelect picker(*store.ws.ctx);
        // Preset values let the test tell a kept result from a cleared one.
        picker.BcNo = QStringLiteral("P1");
        picker.BcName = QStringLiteral("预设");
        onModal<TFrmKQ_BanCiSelect>([&](TFrmKQ_BanCiSelect *p) {
            QCOMPARE(p->windowTitle(), QStringLiteral("选择班次"));
            QCOMPARE(p->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("班次二\n上班"));
            const int night = p->model()->rowOfId(store.nightShift);
            p->grid->selectRow(night);
            if (exit == QLatin1String("ok"))
                p->BtnSave->click();
            else if (exit == QLatin1String("double"))
                emit p->grid->doubleClicked(p->model()->index(night, 0));
            else if (exit == QLatin1String("cancel"))
                p->BtnExit->click();
            else if (exit == QLatin1String("quit"))
                p->btnQuit->click();
            else if (exit == QLatin1String("esc"))
                QTest::keyClick(p->grid, Qt::Key_Escape);
            else
                p->close();
        });
        // ShowModal returns after the handler's exit; BcNo and BcName then hold the outcome.
        picker.ShowModal();
        QCOMPARE(picker.BcNo, code);
        QCOMPARE(picker.BcName, name);
    }

    // The viewer shows only the shift named by BcNo, with no save button.
    void viewerShowsOneShift()
    {
        RosterStore store;
        TFrmKQ_BanCiQuery viewer(*store.ws.ctx);
        viewer.BcNo = store.nightShift;
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("班次查询"));
        QVERIFY(!viewer.BtnSave->isVisible());
        QCOMPARE(viewer.model()->rowCount(), 1);
        QCOMPARE(viewer.model()->row(0).periods[2].itime, QStringLiteral("22:00"));
    }

    // The board lists nothing until a tick; the calendar shows the current row's month with day
    // texts and today in red; deletion asks, then confirms.
    void boardListsTicksAndDrawsTheCalendar()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-03"), s.cashier, QStringLiteral("张丽"), s.cashiers, QStringLiteral("收银组"),
                     {{5, store.dayShift}, {12, QStringLiteral("GONE")}, {17, store.nightShift}});
        store.roster(QStringLiteral("2024-03"), s.dismissed, QStringLiteral("李明"), s.cashiers, QStringLiteral("收银组"), {});
        store.roster(QStringLiteral("2024-03"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), {});
        TFrmKQ_PaiBan board(*ws.ctx);
        board.show();
        QCOMPARE(board.windowTitle(), QStringLiteral("排班管理"));
        // Nothing ticked, nothing listed.
        QCOMPARE(board.model()->rowCount(), 0);
        QVERIFY(itemWithKey(board.Tv, s.cashiers)->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!board.searchPanel->isVisible());

        ws.prompter.clear();
        board.btnGaiBan->click();
        // 改班 needs a listed employee first.
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先检索出需作改班的员工!"));

        tick(board.Tv, s.cashiers);
        // Only the cashier: 李明 in the same department is a leaver and hidden without 含离职.
        QCOMPARE(board.model()->rowCount(), 1);
        QCOMPARE(board.model()->row(0).EmployeName, QStringLiteral("张丽"));
        // March 2024 starts on a Friday; today is the 5th.
        QCOMPARE(board.calendar->item(0, 0)->text(), QStringLiteral("星期日"));
        // Day 5 is row 2, column 2, since row 1 holds Friday 1 and Saturday 2; day 12 carries a
        // code no shift has, day 13 none.
        QCOMPARE(board.calendar->item(2, 2)->text(), QStringLiteral("5 (白班)"));
        QCOMPARE(board.calendar->item(3, 2)->text(), QStringLiteral("12(未设班次名)"));
        QCOMPARE(board.calendar->item(3, 3)->text(), QStringLiteral("13(未排班)"));
        // Today's cell is red; day 5 also gets the (192, 220, 192) background that day 6 beside it
        // lacks.
        QCOMPARE(board.calendar->item(2, 2)->foreground().color(), QColor(Qt::red));
        QCOMPARE(board.calendar->item(2, 2)->background().color(), QColor(192, 220, 192));
        QCOMPARE(board.calendar->item(2, 3)->background().style(), Qt::NoBrush);

        // 含离职 through the search panel.
        board.btnFind->click();
        // btnFind only shows the panel; btnOK applies 含离职 and hides it, and the reload adds 李明.
        QVERIFY(board.searchPanel->isVisible());
        board.chkWithLeavers->setChecked(true);
        board.btnOK->click();
        QVERIFY(!board.searchPanel->isVisible());
        QCOMPARE(board.model()->rowCount(), 2);
        tick(board.Tv, QStringLiteral("01Corp"));
        // Ticking the company node adds the foot-massage roster: three rows.
        QCOMPARE(board.model()->rowCount(), 3);

        // Deleting asks with the name and month, then says so under "信息".
        board.grid->selectRow(board.model()->rowOfId(QStringLiteral("2024-03/") + s.technician));
        // Board row ids read "yymm/EmployeSN"; one Yes answers the confirmation.
        ws.prompter.answers = {true};
        board.btnDel->click();
        // The question is the second-to-last message, the success report the last, titled 信息.
        QCOMPARE(ws.prompter.shown.at(ws.prompter.shown.size() - 2).text, QStringLiteral("是否删除员工[王芳,2024-03]的班次?"));
        QCOMPARE(ws.prompter.last(), QStringLiteral("删除成功!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("信息"));
        QCOMPARE(board.model()->rowCount(), 2);
        QCOMPARE(store.rosterCount(), 2);
    }

    // The fixture clock is moved to the 17th, a two-digit day, so its text has no padding space.
    void boardTodayOnTwoDigitDays()
    {
        RosterStore store;
        store.ws.clock.set(QDateTime(QDate(2024, 3, 17), QTime(9, 0)));
        store.roster(QStringLiteral("2024-03"), store.hr.cashier, QStringLiteral("张丽"), store.hr.cashiers,
                     QStringLiteral("收银组"), {});
        TFrmKQ_PaiBan board(*store.ws.ctx);
        board.show();
        tick(board.Tv, store.hr.cashiers);
        // Sunday 17 March 2024 opens row 4; day 5, neither today nor rostered here, has no
        // background.
        QCOMPARE(board.calendar->item(4, 0)->text(), QStringLiteral("17(未排班)"));
        QCOMPARE(board.calendar->item(4, 0)->foreground().color(), QColor(Qt::red));
        QCOMPARE(board.calendar->item(2, 2)->background().style(), Qt::NoBrush);
    }

    // openWorkbook is replaced so no spreadsheet program starts; the written file is read back
    // with unzip.
    void boardWorkbook()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-03"), s.cashier, QStringLiteral("张丽"), s.cashiers, QStringLiteral("收银组"),
                     {{1, store.dayShift}});
        store.roster(QStringLiteral("2024-03"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), {});
        store.roster(QStringLiteral("2024-03"), store.technician2, QStringLiteral("刘洋"), s.footMassage,
                     QStringLiteral("足疗组"), {{31, store.nightShift}});
        TFrmKQ_PaiBan board(*ws.ctx);
        QStringList opened;
        // Records the path and reports success.
        board.openWorkbook = [&](const QString &path) { opened << path; return true; };
        board.show();
        tick(board.Tv, QStringLiteral("01Corp"));
        QCOMPARE(board.model()->rowCount(), 3);
        // One row is selected, yet all three listed rosters are exported.
        board.grid->selectRow(0);
        board.btnExcel->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), board.lastWorkbook());
        QVERIFY(opened.first().startsWith(QDir::tempPath()));
        QVERIFY(zipEntry(opened.first(), QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"员工排班报表\"")));
        const QList<QStringList> rows = sheetRows(opened.first());
        // Three rosters times seven rows.
        QCOMPARE(rows.size(), 21);
        QCOMPARE(rows[0], (QStringList{"月份:", "2024-03", "姓名:", "张丽", "部门:", "收银组", "<周六>"}));
        // Only two cells: week one of March 2024 has just Friday 1 and Saturday 2, and empty cells
        // have no <v> for sheetRows to read.
        QCOMPARE(rows[1], (QStringList{"1 (白班)", "2 (未排班)"}));
        QCOMPARE(rows[7].first(), QStringLiteral("月份:"));
        // Row 14 is the third roster's header, the name in column 3.
        QCOMPARE(rows[14].at(3), QStringLiteral("刘洋"));
        // Row 20 is its sixth week: Sunday 31 March with the night shift, unpadded.
        QCOMPARE(rows[20].at(0), QStringLiteral("31(夜班)"));
        // The list stays on its last row.
        QCOMPARE(board.grid->currentIndex().row(), 2);
        // The stub opened nothing, so the test removes the temp file itself.
        QFile::remove(opened.first());

        // No application for spreadsheets: the message, nothing opened.
        board.openWorkbook = [](const QString &) { return false; };
        // A false return from openWorkbook counts as no spreadsheet application: an error under
        // 导出异常.
        board.btnExcel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("导出失败,请检查系统是否有装有Excel!"));
        QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("导出异常"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Error);
    }

    // Drawing and exporting must take the same number of statements for 2 rosters as for 200, and
    // drawing exactly one.
    void boardStatementsDoNotGrowWithRows()
    {
        QList<qint64> drawing;
        QList<qint64> exporting;
        for (int count : {2, 200}) {
            RosterStore store;
            Db &db = store.db();
            {
                // All inserts commit together.
                Db::Transaction tx(db);
                // Numbers T000 to T199: width 3, base 10, zero fill.
                for (int i = 0; i < count; ++i)
                    store.roster(QStringLiteral("2024-03"), QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("员工%1").arg(i), store.hr.cashiers, QStringLiteral("收银组"),
                                 {{1, store.dayShift}, {2, store.nightShift}});
                tx.commit();
            }
            TFrmKQ_PaiBan board(*store.ws.ctx);
            // Removes the exported file at once and reports it opened.
            board.openWorkbook = [](const QString &path) { QFile::remove(path); return true; };
            // The T numbers belong to no employee; 含离职 is ticked, the setting under which such
            // rosters are listed, so rowCount reaches count.
            board.chkWithLeavers->setChecked(true);
            board.show();
            tick(board.Tv, store.hr.cashiers);
            QCOMPARE(board.model()->rowCount(), count);
            // Counting starts after the list is loaded, so only DrawCalendar's statements are
            // measured.
            db.resetCounts();
            board.DrawCalendar();
            drawing << db.statementCount();
            db.resetCounts();
            board.btnExcel->click();
            exporting << db.statementCount();
        }
        QCOMPARE(drawing[0], drawing[1]);
        QCOMPARE(exporting[0], exporting[1]);
        QCOMPARE(drawing[0], 1);
    }

    // Rows read "number:days" with the day shift after the action, ordered by number, for every
    // roster row in the table; 0102 is the technician, 0104 technician2, 0105 technician3.
    void scheduleDialogActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("rows"); // "number:days with BC01" after the action
        QTest::newRow("manual, two employees, days 1 to 5")
            << "manual" << QStringList{"手动排班成功!"} << QStringList{"0102:", "0104:1,2,3,4,5", "0105:1,2,3,4,5"};
        // Cells past the 28th are empty, yet technician2's row is still written, with no days.
        QTest::newRow("manual, empty cells") << "manualEmpty" << QStringList{"手动排班成功!"} << QStringList{"0102:", "0104:"};
        // (1,4) to (2,2): columns 2–4 of rows 1 and 2 give 3, 4, 5 and 10, 11, 12.
        QTest::newRow("manual, rectangle across weeks")
            << "manualCross" << QStringList{"手动排班成功!"} << QStringList{"0102:", "0104:3,4,5,10,11,12"};
        // technician3's write fails, so technician2's is undone too and only the technician's row
        // remains.
        QTest::newRow("manual, a write fails") << "manualFails" << QStringList{"手动排班失败!"} << QStringList{"0102:"};
        QTest::newRow("manual, nobody ticked") << "manualNobody" << QStringList{"请勾选需要排班的员工!"} << QStringList{"0102:"};
        QTest::newRow("manual, no shift") << "manualNoShift" << QStringList{"请选择班次!"} << QStringList{"0102:"};
        QTest::newRow("copy to two") << "copy" << QStringList{"复制排班成功!"} << QStringList{"0102:9", "0104:9", "0105:9"};
        // Two rosters ticked on the right are two sources and refused; technician2's empty row
        // stays.
        QTest::newRow("copy, two sources") << "copyTwoSources" << QStringList{"只可单选已排班的员工!"} << QStringList{"0102:9", "0104:"};
        QTest::newRow("copy, no source") << "copyNoSource" << QStringList{"请选择需要复制且已排班的员工!"} << QStringList{"0102:9"};
        // The source's row is deleted before 复制: no message at all and no rows left.
        QTest::newRow("copy, source vanished") << "copyVanished" << QStringList{} << QStringList{};
        // The confirmation names the month; then the report.
        QTest::newRow("delete") << "delete" << QStringList{"是否删除[2026-02]勾选上了的已排班次?", "删除成功!"} << QStringList{};
        QTest::newRow("delete, nobody ticked") << "deleteNobody" << QStringList{"请勾选需要删除的员工!"} << QStringList{"0102:"};
    }

    // One data row per action on the schedule dialog, all in February 2026.
    void scheduleDialogActions()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, message);
        QFETCH(QStringList, rows);
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        // February 2026 starts on a Sunday: days 1 to 5 are the first five cells.
        const QString m = QStringLiteral("2026-02");
        // The technician holds a roster with the day shift on the 9th.
        store.roster(m, s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     action.startsWith(QLatin1String("copy")) ? QMap<int, QString>{{9, store.dayShift}} : QMap<int, QString>{});
        // A second source for the copyTwoSources row.
        if (action == QLatin1String("copyTwoSources"))
            store.roster(m, store.technician2, QStringLiteral("刘洋"), s.footMassage, QStringLiteral("足疗组"), {});
        // With no shifts the grid is empty, no row gets selected and manual scheduling must
        // refuse.
        if (action == QLatin1String("manualNoShift"))
            store.db().exec(QStringLiteral("DELETE FROM KQ_BanCi"));
        TfrmKQ_PaiBanDetail dialog(*ws.ctx);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("考勤排班"));
        // The dialog opens on the fixture clock's month.
        QCOMPARE(dialog.month(), QStringLiteral("2024-03"));
        dialog.EdtMonth->setDate(QDate(2026, 2, 1));
        QCOMPARE(dialog.month(), m);
        // The tree starts on the company node.
        QCOMPARE(dialog.nodeKey(), QStringLiteral("01Corp"));
        dialog.Tv->setCurrentItem(itemWithKey(dialog.Tv, s.footMassage));
        QCOMPARE(listed(dialog.lstWith), QStringList{s.technician} + (action == QLatin1String("copyTwoSources")
                                                                           ? QStringList{store.technician2} : QStringList{}));
        QVERIFY(listed(dialog.lstWithout).contains(store.technician3));
        // Guarded because manualNoShift emptied the shift table.
        if (dialog.shiftModel()->rowCount() > 0)
            dialog.gridBanCi->selectRow(dialog.shiftModel()->rowOfId(store.dayShift));
        ws.prompter.clear();
        // One Yes for the delete confirmation; the other actions show no question, as their
        // expected messages show.
        ws.prompter.answers = {true};
        if (action.startsWith(QLatin1String("manual"))) {
            if (action != QLatin1String("manualNobody")) {
                dialog.lstWithout->setChecked(store.technician2, true);
                if (action == QLatin1String("manual") || action == QLatin1String("manualFails"))
                    dialog.lstWithout->setChecked(store.technician3, true);
            }
            if (action == QLatin1String("manualEmpty"))
                dialog.calendar->selectRectangle({5, 0}, {5, 3});
            else if (action == QLatin1String("manualCross"))
                dialog.calendar->selectRectangle({1, 4}, {2, 2});
            else
                dialog.calendar->selectRectangle({1, 0}, {1, 4});
            if (action == QLatin1String("manualFails"))
                store.failRosterWritesOf(store.technician3);
            dialog.btnManual->click();
        } else if (action.startsWith(QLatin1String("copy"))) {
            dialog.lstWithout->setChecked(store.technician3, true);
            if (action != QLatin1String("copyTwoSources"))
                dialog.lstWithout->setChecked(store.technician2, true);
            // checkAll on the right list ticks every roster there as a source.
            if (action != QLatin1String("copyNoSource"))
                dialog.lstWith->checkAll->setChecked(true);
            // Deleted behind the dialog's back, after its lists were filled.
            if (action == QLatin1String("copyVanished"))
                RosterBook(store.db()).remove(m, s.technician);
            dialog.btnCopy->click();
        } else {
            if (action == QLatin1String("delete"))
                dialog.lstWith->setChecked(s.technician, true);
            dialog.btnDelRoster->click();
        }
        // The whole message sequence since the clear.
        QCOMPARE(ws.prompter.texts(), message);
        QStringList now;
        // Summarises every roster row as number:days with the day shift.
        for (const QSqlRecord &r : store.db().rows(QStringLiteral("SELECT EmployeSN FROM KQ_EmployeBC ORDER BY EmployeSN"))) {
            const QString sn = r.value(0).toString();
            QStringList days;
            const QStringList codes = store.days(m, sn);
            for (int d = 0; d < codes.size(); ++d)
                if (codes[d] == store.dayShift)
                    days << QString::number(d + 1);
            now << sn + QLatin1Char(':') + days.join(QLatin1Char(','));
        }
        QCOMPARE(now, rows);
        // The lists follow: whoever has a row of the month is on the right.
        QStringList right;
        for (const QString &r : rows)
            right << r.section(QLatin1Char(':'), 0, 0);
        // Lists reload after each action: every number with a row is on the right, counted in its
        // label, and none is on the left.
        QCOMPARE(listed(dialog.lstWith), right);
        QCOMPARE(dialog.lstWith->count->text(), QStringLiteral("已排班人数:") + QString::number(right.size()));
        for (const QString &sn : right)
            QVERIFY(!listed(dialog.lstWithout).contains(sn));
    }

    // A node with nobody: both counts read zero and every button refuses before acting.
    void scheduleDialogOnEmptyLists()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        TfrmKQ_PaiBanDetail dialog(*ws.ctx);
        dialog.show();
        // The branch's sub-branch has no department and nobody in it.
        dialog.Tv->setCurrentItem(itemWithKey(dialog.Tv, QStringLiteral("01001001Corp")));
        QCOMPARE(dialog.lstWithout->count->text(), QStringLiteral("未排班人数:0"));
        QCOMPARE(dialog.lstWith->count->text(), QStringLiteral("已排班人数:0"));
        ws.prompter.clear();
        dialog.btnManual->click();
        dialog.btnCopy->click();
        dialog.btnDelRoster->click();
        // Manual scheduling and copying both need the left list, deleting the right.
        QCOMPARE(ws.prompter.texts(), (QStringList{"未排班列表没有数据!", "未排班列表没有数据!", "已排班列表没有数据!"}));
        for (const auto &shown : ws.prompter.shown) {
            QCOMPARE(shown.title, QStringLiteral("提示"));
            QCOMPARE(shown.icon, Prompter::Icon::Information);
        }
    }

    // Two dialogs on two workstations both offer technician2; the second manual schedule fails
    // whole.
    void twoWorkstationsScheduleOneEmployee()
    {
        RosterStore store;
        Workstation other(store.testDb, QStringLiteral("PC2"));
        other.loginAs(QStringLiteral("001"));
        TfrmKQ_PaiBanDetail mine(*store.ws.ctx);
        TfrmKQ_PaiBanDetail theirs(*other.ctx);
        for (TfrmKQ_PaiBanDetail *d : {&mine, &theirs}) {
            d->show();
            d->Tv->setCurrentItem(itemWithKey(d->Tv, store.hr.footMassage));
            d->lstWithout->setChecked(store.technician2, true);
            // (1,5) and (1,6) are Friday 1 and Saturday 2 of March 2024, the dialog's starting
            // month.
            d->calendar->selectRectangle({1, 5}, {1, 6});
        }
        // Only theirs also ticks technician3, whose row must not survive theirs failing.
        theirs.lstWithout->setChecked(store.technician3, true);
        mine.btnManual->click();
        theirs.btnManual->click();
        QCOMPARE(store.ws.prompter.last(), QStringLiteral("手动排班成功!"));
        QCOMPARE(other.prompter.last(), QStringLiteral("手动排班失败!"));
        // One roster: technician2's from mine; theirs wrote nothing.
        QCOMPARE(store.rosterCount(), 1);
        QCOMPARE(store.days(QStringLiteral("2024-03"), store.technician2), daysWith(store.dayShift, {1, 2}));
    }

    // Months of 28, 29 and 31 days, for the visibility of day boxes 29 to 31.
    void changeDialog_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("2026-02") << "2026-02" << 28;
        QTest::newRow("2024-02") << "2024-02" << 29;
        QTest::newRow("2024-03") << "2024-03" << 31;
    }

    void changeDialog()
    {
        QFETCH(QString, month);
        QFETCH(int, lastDay);
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        store.roster(month, s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     {{1, store.dayShift}, {2, store.dayShift}, {3, store.dayShift}});
        TFrmKQ_GaiBanDetail dialog(*ws.ctx);
        dialog.Yymm = month;
        dialog.EmployeSN = s.technician;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("考勤改班"));
        QVERIFY(dialog.EdtYymm->isReadOnly());
        QCOMPARE(dialog.EdtEmployeName->text(), QStringLiteral("王芳"));
        // Boxes past the month's last day are hidden.
        for (int d = 28; d <= 31; ++d)
            QCOMPARE(dialog.days[d - 1].box->isVisible(), d <= lastDay);
        // dayOfWeek gives 1 for Monday to 7 for Sunday; % 7 turns Sunday into 0, the first of
        // weekdayNames.
        QCOMPARE(dialog.days[0].weekday->text(), weekdayNames().at(monthStart(month).dayOfWeek() % 7));
        QCOMPARE(dialog.days[0].shift->text(), QStringLiteral("白班"));

        // 取消 in the picker clears the day, 退出 keeps it, 确定 takes the shift.
        onModal<TFrmKQ_BanCiSelect>([](TFrmKQ_BanCiSelect *p) { p->BtnExit->click(); });
        dialog.days[0].button->click();
        QCOMPARE(dialog.days[0].shift->text(), QString());
        onModal<TFrmKQ_BanCiSelect>([](TFrmKQ_BanCiSelect *p) { p->btnQuit->click(); });
        dialog.days[1].button->click();
        QCOMPARE(dialog.days[1].shift->text(), QStringLiteral("白班"));
        onModal<TFrmKQ_BanCiSelect>([&](TFrmKQ_BanCiSelect *p) {
            QCOMPARE(p->model()->row(p->grid->currentIndex().row()).Bc_no, store.dayShift);
            p->grid->selectRow(p->model()->rowOfId(store.nightShift));
            p->BtnSave->click();
        });
        dialog.days[4].button->click();
        QCOMPARE(dialog.days[4].shift->text(), QStringLiteral("夜班"));

        // Meanwhile another workstation gives day 3 the night shift.
        store.db().exec(QStringLiteral("UPDATE KQ_EmployeBC SET dbc_no3 = ? WHERE yymm = ?"), {store.nightShift, month});
        ws.prompter.clear();
        // Save writes only the days changed in the dialog, day 1 cleared and day 5 night, so day
        // 3's concurrent night shift stays; success shows no message.
        dialog.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{});
        // Expected: day 1 empty, day 2 day shift, day 3 night from the other workstation, day 5
        // night.
        QStringList expected = daysWith(store.dayShift, {2});
        expected[2] = store.nightShift;
        expected[4] = store.nightShift;
        QCOMPARE(store.days(month, s.technician), expected);
        // After 保存 the day buttons do nothing.
        dialog.days[5].button->click();
        // No picker opened: no modal widget is active.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Run modally: the handler clears day 1 through the picker and exits without 保存, and the
    // stored day 1 stays.
    void changeDialogClosedUnsavedChangesNothing()
    {
        RosterStore store;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-03"), s.technician, QStringLiteral("王芳"), s.footMassage,
                     QStringLiteral("足疗组"), {{1, store.dayShift}});
        TFrmKQ_GaiBanDetail dialog(*store.ws.ctx);
        dialog.Yymm = QStringLiteral("2024-03");
        dialog.EmployeSN = s.technician;
        // The picker handler is armed inside the dialog's handler, before the day button opens it.
        onModal<TFrmKQ_GaiBanDetail>([](TFrmKQ_GaiBanDetail *d) {
            onModal<TFrmKQ_BanCiSelect>([](TFrmKQ_BanCiSelect *p) { p->BtnExit->click(); });
            d->days[0].button->click();
            d->BtnExit->click();
        });
        dialog.ShowModal();
        QCOMPARE(store.days(QStringLiteral("2024-03"), s.technician), daysWith(store.dayShift, {1}));
    }

    // The roster row deleted on another workstation while the dialog is
    // open: 保存 says the changes were not saved and the dialog stays as it
    // is, its day buttons still working; nothing is written.
    void changeDialogSaysTheRowWasDeleted()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-03"), s.technician, QStringLiteral("王芳"), s.footMassage,
                     QStringLiteral("足疗组"), {{1, store.dayShift}});
        TFrmKQ_GaiBanDetail dialog(*ws.ctx);
        dialog.Yymm = QStringLiteral("2024-03");
        dialog.EmployeSN = s.technician;
        dialog.show();
        onModal<TFrmKQ_BanCiSelect>([&](TFrmKQ_BanCiSelect *p) {
            p->grid->selectRow(p->model()->rowOfId(store.nightShift));
            p->BtnSave->click();
        });
        // Day 2 gets the night shift in the dialog only.
        dialog.days[1].button->click();
        QCOMPARE(dialog.days[1].shift->text(), QStringLiteral("夜班"));

        // Deletes the row as another workstation would.
        store.db().exec(QStringLiteral("DELETE FROM KQ_EmployeBC WHERE yymm = '2024-03'"));
        ws.prompter.clear();
        dialog.BtnSave->click();
        QCOMPARE(ws.prompter.texts(), QStringList{QStringLiteral("该员工本月的排班已被删除,改班未保存!")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.days[1].shift->text(), QStringLiteral("夜班"));
        // Still no row: save inserted nothing.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_EmployeBC WHERE yymm = '2024-03'")).toInt(), 0);
        // Not taken as saved: the day buttons still open the picker.
        bool asked = false;
        onModal<TFrmKQ_BanCiSelect>([&](TFrmKQ_BanCiSelect *p) {
            asked = true;
            p->btnQuit->click();
        });
        dialog.days[2].button->click();
        QVERIFY(asked);
    }

    // Two months side by side, refusals in order, a failure that changes nothing, then a swap
    // across December and November.
    void swapDialog()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-12"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     {{31, store.dayShift}});
        store.roster(QStringLiteral("2024-11"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     {{1, store.nightShift}});
        store.roster(QStringLiteral("2024-11"), store.technician2, QStringLiteral("刘洋"), s.footMassage,
                     QStringLiteral("足疗组"), {{2, store.nightShift}});
        TfrmKQ_HuanBAndetail dialog(*ws.ctx);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("考勤换班"));
        ws.prompter.clear();
        // Both months start on the fixture month, 2024-03, where no roster exists.
        dialog.btnHuanBan->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("[2024-03]月份已排班列表没有数据!"));

        dialog.EdtLeftMonth->setDate(QDate(2024, 12, 1));
        dialog.EdtRightMonth->setDate(QDate(2024, 11, 1));
        QCOMPARE(listed(dialog.lstLeft), QStringList{s.technician});
        QCOMPARE(listed(dialog.lstRight), (QStringList{s.technician, store.technician2}));
        dialog.btnHuanBan->click();
        // Nothing ticked yet.
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择需要换班的员工!"));
        dialog.lstLeft->setChecked(s.technician, true);
        dialog.lstRight->checkAll->setChecked(true);
        dialog.btnHuanBan->click();
        // Two are ticked on the right; one per side only.
        QCOMPARE(ws.prompter.last(), QStringLiteral("只可单选已排班的员工!"));
        dialog.lstRight->setChecked(store.technician2, false);
        dialog.btnHuanBan->click();
        // The same employee on both sides is refused even with different months.
        QCOMPARE(ws.prompter.last(), QStringLiteral("无需与本人换班,请重新选择!"));

        // December of one with November of the other: day 31 included.
        dialog.lstRight->setChecked(s.technician, false);
        dialog.lstRight->setChecked(store.technician2, true);
        // technician2's update will fail, so the swap must leave the December row as it was.
        store.failRosterWritesOf(store.technician2);
        dialog.btnHuanBan->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("换班失败!"));
        QCOMPARE(store.days(QStringLiteral("2024-12"), s.technician), daysWith(store.dayShift, {31}));
        // Drops the trigger failRosterWritesOf installed; on PostgreSQL DROP TRIGGER also names
        // the table.
        store.db().exec(QStringLiteral("DROP TRIGGER fail_roster_UPDATE") + (store.db().isPostgres() ? QStringLiteral(" ON KQ_EmployeBC") : QString()));
        dialog.lstLeft->setChecked(s.technician, true);
        dialog.lstRight->setChecked(store.technician2, true);
        dialog.btnHuanBan->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("换班成功!"));
        // The technician's December gets night on 2 from technician2's November, technician2's
        // November gets day on 31, a day November lacks; the technician's own November row is
        // untouched.
        QCOMPARE(store.days(QStringLiteral("2024-12"), s.technician), daysWith(store.nightShift, {2}));
        QCOMPARE(store.days(QStringLiteral("2024-11"), store.technician2), daysWith(store.dayShift, {31}));
        QCOMPARE(store.days(QStringLiteral("2024-11"), s.technician), daysWith(store.nightShift, {1}));
    }

    // Menu entries dock their forms; a user without the right gets a refusal and the docked form
    // stays.
    void menuEntries()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        TFrmQT_HrKqGzCnIndex menu(*ws.ctx);
        menu.show();
        menu.entry(QStringLiteral("考勤管理/* 班制类型"))->click();
        QVERIFY(qobject_cast<TFrmKQ_BanCi *>(menu.dockedForm()));
        menu.entry(QStringLiteral("考勤管理/* 排班管理"))->click();
        QVERIFY(qobject_cast<TFrmKQ_PaiBan *>(menu.dockedForm()));
        // 002 lacks the right to 班制类型.
        ws.loginAs(QStringLiteral("002"));
        menu.entry(QStringLiteral("考勤管理/* 班制类型"))->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        QVERIFY(qobject_cast<TFrmKQ_PaiBan *>(menu.dockedForm()));
    }

    // Docked forms must fit and are looked at; each dialog is checked against 1024 x 730, leaving
    // 38 of 768 pixels for the window frame, and saved as screenshots on request.
    void screensFit()
    {
        RosterStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        RosterPlanning(store.db()).schedule(QStringLiteral("2024-03"),
                                            {{s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), "01"},
                                             {store.technician2, QStringLiteral("刘洋"), s.footMassage, QStringLiteral("足疗组"), "01"}},
                                            store.dayShift, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15});
        // Every roster row gets night on 6 and the unknown code GONE on 7, so all kinds of day
        // text appear.
        store.db().exec(QStringLiteral("UPDATE KQ_EmployeBC SET dbc_no6 = ?, dbc_no7 = 'GONE'"), {store.nightShift});

        auto *list = new TFrmKQ_BanCi(*ws.ctx);
        QVERIFY(fitsDocked(list));
        lookAtScreen(list, QStringLiteral("TFrmKQ_BanCi"));
        delete list;
        auto *board = new TFrmKQ_PaiBan(*ws.ctx);
        QVERIFY(fitsDocked(board));
        lookAtScreen(board, QStringLiteral("TFrmKQ_PaiBan"));
        tick(board->Tv, s.footMassage);
        board->btnFind->click();
        lookAtScreen(board, QStringLiteral("TFrmKQ_PaiBan_listed"));
        delete board;

        // Every dialog fits a 1024 x 768 screen with its frame.
        auto *schedule = new TfrmKQ_PaiBanDetail(*ws.ctx);
        auto *change = new TFrmKQ_GaiBanDetail(*ws.ctx);
        change->Yymm = QStringLiteral("2024-03");
        change->EmployeSN = s.technician;
        auto *swap = new TfrmKQ_HuanBAndetail(*ws.ctx);
        auto *editor = new TFrmKQ_BanCiDetail(*ws.ctx);
        auto *picker = new TFrmKQ_BanCiSelect(*ws.ctx);
        for (QWidget *w : std::initializer_list<QWidget *>{schedule, change, swap, editor, picker}) {
            // The test deletes each dialog itself at the end of the loop.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            QVERIFY2(w->width() <= 1024 && w->height() <= 730, qPrintable(w->objectName()));
            QVERIFY2(w->minimumSizeHint().width() <= 1024 && w->minimumSizeHint().height() <= 730, qPrintable(w->objectName()));
            w->show();
            QCoreApplication::processEvents();
            if (w == schedule) {
                schedule->Tv->setCurrentItem(itemWithKey(schedule->Tv, s.footMassage));
                // Rows 2–3, columns 2–4 of March 2024: days 5–7 and 12–14 shown selected.
                schedule->calendar->selectRectangle({2, 4}, {3, 2});
            }
            // Screenshots only when LUMBA_SCREENSHOT_DIR is set.
            const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                // On xcb the test waits 600 ms before grabbing and also saves the whole screen;
                // other platforms grab at once.
                QTest::qWait(QGuiApplication::platformName() == QLatin1String("xcb") ? 600 : 0);
                w->grab().save(QDir(dir).filePath(w->objectName() + QStringLiteral(".png")));
                if (QGuiApplication::platformName() == QLatin1String("xcb"))
                    w->screen()->grabWindow(0).save(QDir(dir).filePath(w->objectName() + QStringLiteral("_screen.png")));
            }
            w->hide();
            delete w;
        }
    }
};

QTEST_MAIN(TestRosterScreens)
#include "tst_hrrosterscreens.moc"
