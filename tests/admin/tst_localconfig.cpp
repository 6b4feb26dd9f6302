// The per-computer settings editor: this computer's row, its rest-room
// printer rows (never another computer's, never the clock-room rows) and
// the screen bound to the open row.
#include "tests/fixtures/SampleStore.h"
#include "core/admin/LocalConfigEditor.h"
#include "core/ui/Pickers.h"
#include "core/ui/admin/UntSys_LocalConfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QLabel>
#include <QTest>

using namespace lumba;
using namespace lumba::test;
using namespace lumba::LocalConfigEditor;

namespace {

void addRoomsAndPrinters(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName) VALUES "
                           "('20240101080000', '一号休息室'), ('20240101080100', '二号休息室')"));
    db.exec(QStringLiteral("INSERT INTO SN_WaiterRoomPrn (CurMachine, WaiterRoomID, PrnName) VALUES "
                           "('KASSE1', '20240101080000', 'EPSON-1'), "
                           "('KASSE1', 'SYSTEMZF', 'CLOCKROOM'), "
                           "('kasse1', 'systemzf', 'CLOCKROOM2'), "
                           "('KASSE2', '20240101080000', 'OTHER-PC'), "
                           "('KASSE1', '20240101080100', 'EPSON-2')"));
}

// Flattens the loaded rows to their printer names in row order, so that comparing against a list
// checks both which rows were loaded and the order they came in.
QStringList printerNames(const WaiterRoomPrinters &p)
{
    QStringList out;
    for (const auto &r : p.rows())
        out << r.prnName;
    return out;
}

} // namespace

class TestLocalConfig : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void printerRowsOfThisComputerOnly();
    void printerRowsAddEditDelete();
    void clockRoomRowsUntouched();
    void newRowStartedWhenMissing();
    void saveIsOneTransaction();
    void screenShowsAndSaves();
};

// KASSE1 sees only EPSON-1 and EPSON-2. It does not see its two SYSTEMZF clock-room rows or
// KASSE2's row in the same room, and KASSE2 sees only its own row; restRooms returns pairs whose
// second member is the room name.
void TestLocalConfig::printerRowsOfThisComputerOnly()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE1"));
    addRoomsAndPrinters(ws.db());
    WaiterRoomPrinters printers(ws.db(), ws.ctx->curPosName);
    printers.load();
    QCOMPARE(printerNames(printers), (QStringList{QStringLiteral("EPSON-1"), QStringLiteral("EPSON-2")}));
    WaiterRoomPrinters other(ws.db(), QStringLiteral("KASSE2"));
    other.load();
    QCOMPARE(printerNames(other), QStringList{QStringLiteral("OTHER-PC")});
    QCOMPARE(restRooms(ws.db()).size(), 2);
    QCOMPARE(restRooms(ws.db()).first().second, QStringLiteral("一号休息室"));
}

void TestLocalConfig::printerRowsAddEditDelete()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE1"));
    Db &db = ws.db();
    addRoomsAndPrinters(db);
    WaiterRoomPrinters printers(db, QStringLiteral("KASSE1"));
    printers.load();
    // append returns the index of the new row, which is 2 after the two rows that load brought in.
    const int added = printers.append();
    QCOMPARE(added, 2);
    printers.setRoom(added, QStringLiteral("20240101080100"));
    printers.setPrinter(added, QStringLiteral("PDF"));
    // A row stays dirty from its first change until post writes it; after the post it carries the
    // row id given by the database.
    QVERIFY(printers.isDirty(added));
    printers.post(added);
    QVERIFY(!printers.isDirty(added));
    QVERIFY(!printers.rows()[added].rowId.isNull());
    // Two rows for one room of one computer are not prevented.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1' "
                                      "AND WaiterRoomID = '20240101080100'")).toInt(), 2);
    // post stamps the row with the computer name the editor was built with, not with anything set
    // on the row.
    QCOMPARE(db.scalar(QStringLiteral("SELECT CurMachine FROM SN_WaiterRoomPrn WHERE PrnName = 'PDF'")).toString(),
             QStringLiteral("KASSE1"));

    // Row 0 is EPSON-1, so this updates that stored row in place; the check below shows that
    // KASSE2's row in the same room is left as it was.
    printers.setPrinter(0, QStringLiteral("EPSON-NEW"));
    printers.post(0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrnName FROM SN_WaiterRoomPrn WHERE WaiterRoomID = '20240101080000' "
                                      "AND CurMachine = 'KASSE1'")).toString(),
             QStringLiteral("EPSON-NEW"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrnName FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE2'")).toString(),
             QStringLiteral("OTHER-PC"));

    // Deleting the last row of a room leaves the room without a printer here.
    printers.remove(0);
    // Removing a saved row deletes it from the database at once, with no separate post, and the
    // list drops from three rows to two.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1' "
                                      "AND WaiterRoomID = '20240101080000'")).toInt(), 0);
    QCOMPARE(printers.count(), 2);
    // An unsaved row is simply dropped.
    const int draft = printers.append();
    // The draft was never posted, so removing it only takes it out of the list; the reload below
    // confirms that two rows are stored.
    printers.remove(draft);
    QCOMPARE(printers.count(), 2);
    printers.load();
    QCOMPARE(printers.count(), 2);
}

// Every refused post throws DbError and writes nothing. Removing every KASSE1 row the editor holds
// still leaves both clock-room rows, because they were never loaded into it.
void TestLocalConfig::clockRoomRowsUntouched()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE1"));
    Db &db = ws.db();
    addRoomsAndPrinters(db);
    WaiterRoomPrinters printers(db, QStringLiteral("KASSE1"));
    printers.load();
    const int r = printers.append();
    printers.setRoom(r, QStringLiteral("SYSTEMZF"));
    QVERIFY_THROWS_EXCEPTION(DbError, printers.post(r));
    // A row without a rest room is refused too, with or without a printer.
    const int blank = printers.append();
    // isBlank holds only while neither a room nor a printer has been set; giving the printer alone
    // makes the row no longer blank, yet it is still refused.
    QVERIFY(printers.isBlank(blank));
    QVERIFY_THROWS_EXCEPTION(DbError, printers.post(blank));
    printers.setPrinter(blank, QStringLiteral("PDF"));
    QVERIFY(!printers.isBlank(blank));
    QVERIFY_THROWS_EXCEPTION(DbError, printers.post(blank));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE WaiterRoomID = '' "
                                      "OR WaiterRoomID IS NULL")).toInt(), 0);
    // Each remove shifts the remaining rows down, so index 0 is removed until the list is empty;
    // this also drops the refused, unsaved rows added above.
    while (printers.count() > 0)
        printers.remove(0);
    // Two rows are counted here although one was seeded as 'systemzf', so this expectation relies
    // on the database comparing these IDs without regard to case.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE WaiterRoomID = 'SYSTEMZF'")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1' "
                                      "AND WaiterRoomID <> 'SYSTEMZF'")).toInt(), 0);
}

// Deleting NEUPC's row and reloading leaves the dataset empty. startRowIfMissing then opens an
// insert filled with default values and returns true; a second call returns false because a row is
// already in hand.
void TestLocalConfig::newRowStartedWhenMissing()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("NEUPC"));
    Db &db = ws.db();
    RowDataset &row = ws.ctx->Mz_Dm->qrySys_LocalConfig;
    db.exec(QStringLiteral("DELETE FROM SN_LocalConfig WHERE CurPosName = 'NEUPC'"));
    row.reload();
    QVERIFY(row.isEmpty());
    QVERIFY(startRowIfMissing(row, QStringLiteral("NEUPC")));
    QCOMPARE(row.state(), Dataset::State::Insert);
    // The default window style is compared as an opaque value; the stored row below must carry the
    // same value for CheckOutWinStyle.
    QCOMPARE(row.text(QStringLiteral("BuyItemWinStyle")), QStringLiteral("qizcxb.ellk"));
    QCOMPARE(row.text(QStringLiteral("isAuditMode")), QStringLiteral("0"));
    // Nothing is written until the save.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = 'NEUPC'")).toInt(), 0);
    QVERIFY(!startRowIfMissing(row, QStringLiteral("NEUPC")));
    WaiterRoomPrinters printers(db, QStringLiteral("NEUPC"));
    // The printer editor was never loaded and -1 gives no printer row, so this save writes only
    // the new settings row.
    save(row, printers, -1);
    const auto stored = db.row(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = 'NEUPC'"));
    QVERIFY(stored);
    QCOMPARE(stored->value(QStringLiteral("CheckOutWinStyle")).toString(), QStringLiteral("qizcxb.ellk"));
    QCOMPARE(stored->value(QStringLiteral("isCashbox")).toString(), QStringLiteral("n"));
    QCOMPARE(stored->value(QStringLiteral("isAutoWriteGetMoney")).toString(), QStringLiteral("n"));
}

// The settings row and a printer row are written together. A refused printer row rolls back the
// settings change, yet it leaves the in-memory edits in place so that the user can correct them
// and save again.
void TestLocalConfig::saveIsOneTransaction()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE1"));
    Db &db = ws.db();
    addRoomsAndPrinters(db);
    RowDataset &row = ws.ctx->Mz_Dm->qrySys_LocalConfig;
    // Setting a value puts the row into editing; the stored value is still 1, as the check after
    // the failed save shows.
    row.setValue(QStringLiteral("CheckPrintZs"), 3);
    WaiterRoomPrinters printers(db, QStringLiteral("KASSE1"));
    printers.load();
    const int r = printers.append();
    printers.setRoom(r, QStringLiteral("SYSTEMZF")); // refused: the whole save rolls back
    QVERIFY_THROWS_EXCEPTION(DbError, save(row, printers, r));
    QCOMPARE(db.scalar(QStringLiteral("SELECT CheckPrintZs FROM SN_LocalConfig WHERE CurPosName = 'KASSE1'")).toInt(), 1);
    QVERIFY(row.isEditing());
    QCOMPARE(row.value(QStringLiteral("CheckPrintZs")).toInt(), 3);
    QVERIFY(printers.isDirty(r));
    printers.setRoom(r, QStringLiteral("20240101080100"));
    save(row, printers, r);
    QCOMPARE(db.scalar(QStringLiteral("SELECT CheckPrintZs FROM SN_LocalConfig WHERE CurPosName = 'KASSE1'")).toInt(), 3);
    // The 5 rows are EPSON-1, EPSON-2, the two clock-room rows (the 'kasse1' one counted because
    // the comparison ignores case) and the new row.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1'")).toInt(), 5);
    // A new row left blank does not stop the save and is not stored.
    row.setValue(QStringLiteral("CheckPrintZs"), 2);
    const int blank = printers.append();
    // The blank row index is passed as the current row, yet the save still writes CheckPrintZs = 2
    // and adds no printer row, so the count stays 5.
    save(row, printers, blank);
    QCOMPARE(db.scalar(QStringLiteral("SELECT CheckPrintZs FROM SN_LocalConfig WHERE CurPosName = 'KASSE1'")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1'")).toInt(), 5);
}

void TestLocalConfig::screenShowsAndSaves()
{
    TestDb t;
    Workstation ws(t, QStringLiteral("KASSE1"));
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    addRoomsAndPrinters(db);
    // The picker always returns warehouse 0001 and its name. It is registered below through the
    // module services, so the screen's warehouse button gets this choice without any dialog.
    struct BarWarehouse : WarehousePicker
    {
        WarehouseChoice pickWarehouse(AppContext &, QWidget *) override
        {
            return {QStringLiteral("0001"), QStringLiteral("吧台仓库")};
        }
    };
    ws.ctx->modules.services().provide<WarehousePicker>(std::make_shared<BarWarehouse>());
    auto *form = new TFrmSys_LocalConfig(*ws.ctx);
    form->show();
    // The screen opens on the first of its three tabs. The grid shows KASSE1's two non-clock-room
    // rows with the room name in column 0 and the printer in column 1, and the room combo lists
    // only the two rest rooms.
    QCOMPARE(form->pgc->count(), 3);
    QCOMPARE(form->pgc->currentIndex(), 0);
    QCOMPARE(form->gridPrinter->model()->rowCount(), 2);
    QCOMPARE(form->gridPrinter->model()->index(0, 0).data().toString(), QStringLiteral("一号休息室"));
    QCOMPARE(form->gridPrinter->model()->index(0, 1).data().toString(), QStringLiteral("EPSON-1"));
    QCOMPARE(form->cmbRoom->count(), 2);

    // Radio buttons are named field_value; ticking ReportFormat_A5 makes the save store "A5", and
    // KeyOperatorAuditMode_1 stores "1".
    form->findChild<QRadioButton *>(QStringLiteral("ReportFormat_A5"))->setChecked(true);
    // The authorisation mode keeps its three labels, one line each.
    bool threeLines = false;
    for (const QLabel *l : form->findChildren<QLabel *>())
        threeLines = threeLines
                     || l->text() == QStringLiteral(" 单项取消、整单取消、赠送项目\n派工审核、挂帐、结帐折扣\n赠送签单、经理餐、跑单的审核模式");
    QVERIFY(threeLines);
    form->findChild<QRadioButton *>(QStringLiteral("KeyOperatorAuditMode_1"))->setChecked(true);
    // The binder maps a field name to its widget, so the test reaches the spin box and the combo
    // by field name rather than by object name.
    qobject_cast<QSpinBox *>(form->binder()->control(QStringLiteral("NullWaiterRoomSxPl")))->setValue(45);
    auto *com = qobject_cast<QComboBox *>(form->binder()->control(QStringLiteral("ClientShowCom")));
    com->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the screen
    // take the choice; index 2 is stored as "com3".
    emit com->activated(2);
    // The click asks the picker registered above and fills both WarehouseName and WarehouseID, as
    // the saved row shows.
    form->findChild<QPushButton *>(QStringLiteral("WarehouseName_button"))->click();
    QCOMPARE(qobject_cast<QLineEdit *>(form->binder()->control(QStringLiteral("WarehouseName")))->text(), QStringLiteral("吧台仓库"));

    // A new printer row for the second room, saved with the screen.
    form->btnPrnAdd->click();
    // The add button appends a row and makes it current, so the room combo below edits row 2.
    QCOMPARE(form->gridPrinter->model()->rowCount(), 3);
    QCOMPARE(form->gridPrinter->currentIndex().row(), 2);
    form->cmbRoom->setCurrentIndex(1);
    emit form->cmbRoom->activated(1);
    // One save writes the settings row and the new printer row; the second room then has EPSON-2
    // and the new row, 2 in all.
    form->BtnSaveClick();
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    const auto row = db.row(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = 'KASSE1'"));
    QCOMPARE(row->value(QStringLiteral("ReportFormat")).toString(), QStringLiteral("A5"));
    QCOMPARE(row->value(QStringLiteral("KeyOperatorAuditMode")).toString(), QStringLiteral("1"));
    QCOMPARE(row->value(QStringLiteral("NullWaiterRoomSxPl")).toInt(), 45);
    QCOMPARE(row->value(QStringLiteral("ClientShowCom")).toString(), QStringLiteral("com3"));
    QCOMPARE(row->value(QStringLiteral("WarehouseID")).toString(), QStringLiteral("0001"));
    QCOMPARE(row->value(QStringLiteral("WarehouseName")).toString(), QStringLiteral("吧台仓库"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE CurMachine = 'KASSE1' "
                                      "AND WaiterRoomID = '20240101080100'")).toInt(), 2);
    // "[-] 删除" removes the current row at once, without a question.
    const int questions = int(ws.prompter.shown.size());
    form->gridPrinter->setCurrentIndex(form->gridPrinter->model()->index(0, 0));
    // The delete button removes the current row from the database at once. The prompter's count of
    // shown messages does not change, and the clock-room rows are still 2 afterwards.
    form->btnPrnDel->click();
    QCOMPARE(int(ws.prompter.shown.size()), questions);
    QCOMPARE(form->gridPrinter->model()->rowCount(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE PrnName = 'EPSON-1'")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoomPrn WHERE WaiterRoomID = 'SYSTEMZF'")).toInt(), 2);
    // The form is deleted while the workstation and the test database still exist, since both end
    // with this scope.
    delete form;
}

QTEST_MAIN(TestLocalConfig)
#include "tst_localconfig.moc"
