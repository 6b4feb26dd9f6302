// A new store's first steps, through the screens: from the main window the
// administrator sets up an employee type and two departments, enters an
// employee and a technician, gives the employee an operator account with
// rights in the rights editor, and that operator logs in.
#include "core/FirstRun.h"
#include "core/Rights.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "hr/EmployeeRecords.h"
#include "hr/ui/AreaModule.h"
#include "core/ui/UntBanCiLogo.h"
#include "core/ui/admin/UntQT_SysTemIndex.h"
#include "core/ui/admin/UntSys_Popedom.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntHR_EmployeChoice.h"
#include "hr/ui/UntHR_EmployeDetail.h"
#include "hr/ui/UntHR_EmployeDetailForm.h"
#include "hr/ui/UntHR_Employe.h"
#include "hr/ui/UntHR_Other.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/hr/ScreenDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Back before the attendance tables of version 9, whose punch index was not
// unique yet.
void dropAttendanceTables(Db &db)
{
    // Only the five newer attendance tables are dropped. KQ_HistoryLog stays with its rows, and
    // just its two indexes are replaced below, so a test can fill it before the schemas are
    // reapplied.
    for (const char *table : {"KQ_HandWrite", "KQ_OverTime", "KQ_ioConfig", "KQ_Machine", "KQ_DayReportLog"})
        db.exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    db.exec(QStringLiteral("DROP INDEX KQ_HistoryLog_Employe"));
    db.exec(QStringLiteral("DROP INDEX KQ_HistoryLog_Punch"));
    // This index is recreated without UNIQUE on (EmployeSN, SKDateTime), so the same punch can be
    // inserted several times, as upgradeKeepsOnePunchOfEach does with four rows for 0007 at
    // 08:29:31.
    db.exec(QStringLiteral("CREATE INDEX KQ_HistoryLog_Punch ON KQ_HistoryLog (EmployeSN, SKDateTime)"));
}

// Expects the department page to be current on base. The help code given here is what
// enterEmployee later types into the department picker, QT and JS in the main test.
void addDepartment(TFrmHR_Other &base, const QString &name, const QString &helpCode)
{
    // Each call first makes the company node keyed 01Corp current before pressing Add, rather than
    // keeping whatever node the previous save left selected.
    base.Tv->setCurrentItem(itemWithKey(base.Tv, QStringLiteral("01Corp")));
    base.btnAddData->click();
    base.EdtDepartmentName->setText(name);
    base.EdtBmHlpCode->setText(helpCode);
    base.BtnSave->click();
}

// Fills the editor's new record and saves it; the department comes from
// the department picker by its help code.
void enterEmployee(TFrmHR_EmployeDetail &editor, const QString &number, const QString &name, const QString &helpCode,
                   bool technician)
{
    // Every field is set through the editor's generated form, and the record is written only by
    // the save at the end.
    Ui::UntHR_EmployeDetail &u = *editor.ui();
    u.EdtEmployeSN->setText(number);
    u.EdtEmployeName->setText(name);
    // The type must already exist: it is the 正式工 type the main test saves on the base data page.
    // On a non-editable combo box, setCurrentText selects only a matching item.
    u.cbxEmployeType->setCurrentText(QStringLiteral("正式工"));
    // The handler is registered before the click that opens the picker, because the picker runs
    // modally inside that click.
    whenModal<TFrmHR_DepartmentChoice>([helpCode](TFrmHR_DepartmentChoice *picker) {
        picker->EdtBmHlpCode->setText(helpCode);
        picker->btnOK->click();
    });
    u.btnDepartment->click();
    // The technician flag is what the main test later reads back as isWaiter = 'y' for number
    // 2001.
    u.EdtNeedWaiter->setChecked(technician);
    // The shift card code is C plus the number, so 1001 gives C1001, which the rights editor shows
    // in EdtAuditKaHao once this employee is picked.
    u.EdtShiftCardCode->setText(QStringLiteral("C") + number);
    editor.BtnSaveClick();
}

// A module whose rows for a new store cannot be written.
class FailingModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("failing"); }
    // Throws on every call, so a store whose module list includes it fails to be created.
    // firstRunIsOneTransaction lists it after hr::areaModule to see that the HR rows are undone as
    // well.
    void createStoreRows(Db &, const StoreSetup &) const override { throw DbError(QStringLiteral("disk full")); }
};

StoreSetup newStore()
{
    StoreSetup s;
    s.hotelId = QStringLiteral("07");
    s.storeName = QStringLiteral("南门店");
    // The administrator's number carries spaces on both sides, yet the first test finds the
    // employee as '9001', so createStore stores it trimmed.
    s.adminEmployeSN = QStringLiteral(" 9001 ");
    s.adminName = QStringLiteral("店长");
    s.adminPassword = QStringLiteral("pw");
    return s;
}

} // namespace

class TestHrFirstRun : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function, so each test starts with the macro's database
    // check.
    void init() { LUMBA_REQUIRE_DB(); }

    // The administrator of a new store is an employee of its company, so
    // that HR cannot give the number to somebody else.
    void firstRunMakesTheAdministratorAnEmployee()
    {
        // Each test builds its database from scratch: an empty TestDb, every store schema, then
        // createStore with only the HR area module.
        TestDb t;
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        createStore(*db, newStore(), {&hr::areaModule()});
        const auto e = db->row(QStringLiteral("SELECT EmployeName, HotelID, isOnline FROM HR_Employe WHERE EmployeSN = '9001'"));
        QVERIFY(e);
        QCOMPARE(e->value(QStringLiteral("EmployeName")).toString(), QStringLiteral("店长"));
        QCOMPARE(e->value(QStringLiteral("HotelID")).toString(), QStringLiteral("07"));
        QCOMPARE(e->value(QStringLiteral("isOnline")).toString(), QStringLiteral("y"));
        // Exactly one employee: the first run adds the administrator and no one else.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")).toInt(), 1);
        // Nobody asked his sex: none is stored.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COALESCE(Sex, '') FROM HR_Employe WHERE EmployeSN = '9001'")).toString(),
                 QString());

        // A second employee is built with the administrator's number 9001 and every other field
        // filled, so the number is the only thing left to refuse it for.
        Employee other = EmployeeRecords::newEmployee(QStringLiteral("07"), QDate(2026, 1, 5));
        other.EmployeSN = QStringLiteral("9001");
        other.EmployeName = QStringLiteral("别人");
        other.EmployeTypeID = QStringLiteral("T1");
        other.EmployeTypeName = QStringLiteral("正式工");
        other.DepartmentSN = QStringLiteral("0701");
        other.DepartmentName = QStringLiteral("前厅");
        EmployeeSave save;
        save.employee = other;
        QCOMPARE(EmployeeRecords(*db).save(save), EmployeeRecords::SaveResult::DuplicateNumber);
        // The refused save changes nothing: the record still carries the administrator's name.
        QCOMPARE(db->scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE EmployeSN = '9001'")).toString(),
                 QStringLiteral("店长"));
    }

    // The employee record is written with the account or not at all.
    void firstRunIsOneTransaction()
    {
        TestDb t;
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        FailingModule failing;
        // The HR module comes first in the list and the failing module throws after it, and the
        // DbError still reaches the caller.
        QVERIFY_THROWS_EXCEPTION(DbError, createStore(*db, newStore(), {&hr::areaModule(), &failing}));
        // After the failure the store still needs setup and holds neither the account nor the
        // employee record, so the HR rows written before the throw were undone with the rest.
        QVERIFY(storeNeedsSetup(*db));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")).toInt(), 0);
    }

    // A database from before gets an employee record for every operator
    // that has none; records already there stay as they are.
    void upgradeGivesOperatorsEmployeeRecords()
    {
        TestDb t;
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        // Five operators cover the cases: 001 with a trailing space, 002 that already has a
        // record, lower-case k7, a blank number, and e9 whose record is stored as E9.
        const QString account = QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, HotelID, isStop) "
                                               "VALUES (?, ?, ?, '01', 'n')");
        db->exec(account, {QStringLiteral("A1"), QStringLiteral("001 "), QStringLiteral("管理员")});
        db->exec(account, {QStringLiteral("A2"), QStringLiteral("002"), QStringLiteral("收银员")});
        db->exec(account, {QStringLiteral("A3"), QStringLiteral("k7"), QStringLiteral("小王")});
        db->exec(account, {QStringLiteral("A5"), QStringLiteral("  "), QStringLiteral("无工号")});
        db->exec(account, {QStringLiteral("A6"), QStringLiteral("e9"), QStringLiteral("小赵")});
        db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, DepartmentName) "
                                "VALUES ('002', '李收银', '01', '前厅')"));
        // An employee typed in another case is the operator's record already.
        db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID) VALUES ('E9', '赵技师', '01')"));
        // Back to the store of version 4: without what the later versions add.
        db->exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 4 WHERE ModuleName = 'hr'"));
        db->exec(QStringLiteral("ALTER TABLE HR_Employe DROP COLUMN ServerEndDate"));
        db->exec(QStringLiteral("DROP TABLE KQ_EmployeBC"));
        db->exec(QStringLiteral("DROP TABLE KQ_BanCi"));
        dropAttendanceTables(*db);

        // A month that two writers racing each other doubled.
        db->exec(QStringLiteral("DROP INDEX GZ_PutoutByMonth_Month"));
        // A non-unique index on year and month alone lets P1 and P2, two March 2024 rows for 0101,
        // exist together.
        db->exec(QStringLiteral("CREATE INDEX GZ_PutoutByMonth_Month ON GZ_PutoutByMonth (ByYear, ByMonth)"));
        db->exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN) VALUES ('P1', '2024', '03', "
                                "'0101'), ('P2', '2024', '03', '0101'), ('P3', '2024', '03', '0102'), ('P4', '2024', '04', '0101')"));

        // Reapplying the schemas takes hr from version 4 up to 11, the version all three upgrade
        // tests expect.
        applySchemas(*db, TestDb::storeSchemas());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'hr'")).toInt(), 11);
        // One of P1 and P2 remains, so 0101 keeps one row for March and one for April, and the
        // table drops from four rows to three.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE EmployeSN = '0101'")).toInt(), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth")).toInt(), 3);
        bool refused = false;
        try {
            // P5 repeats P3's year, month and employee. P1 and P3 show that the same month with
            // another employee is allowed, so the refusal is for the duplicate alone.
            db->exec(QStringLiteral("INSERT INTO GZ_PutoutByMonth (PutoutID, ByYear, ByMonth, EmployeSN) "
                                    "VALUES ('P5', '2024', '03', '0102')"));
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        // There are four records: the two present before (002 and E9), plus new ones for 001 and
        // k7. The operator with a blank number gets none, and e9 counts as already having E9.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")).toInt(), 4);
        QCOMPARE(db->scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE UPPER(EmployeSN) = 'E9'")).toString(),
                 QStringLiteral("赵技师"));
        // The new record takes the operator's name and hotel, and it is found by 001 without the
        // trailing space the account carried.
        QCOMPARE(db->scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE EmployeSN = '001'")).toString(),
                 QStringLiteral("管理员"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT HotelID FROM HR_Employe WHERE EmployeSN = '001'")).toString(),
                 QStringLiteral("01"));
        // 002 keeps the name HR gave it, 李收银, not the operator's name 收银员.
        QCOMPARE(db->scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE EmployeSN = '002'")).toString(),
                 QStringLiteral("李收银"));
        // Numbers compare without regard to case, as every code does.
        QCOMPARE(db->scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE EmployeSN = 'K7'")).toString(),
                 QStringLiteral("小王"));
    }

    // A database from before may hold a punch twice: the upgrade keeps one
    // of each, and from then on the store refuses a second.
    void upgradeKeepsOnePunchOfEach()
    {
        TestDb t;
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        dropAttendanceTables(*db);
        const QString punch = QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID) "
                                             "VALUES (?, ?, ?, '01')");
        // Three copies of one punch on machine 1 and one on machine 2, all for employee 0007 at
        // 08:29:31; the 18:00 punch below is distinct.
        for (const char *machine : {"1", "1", "1", "2"})
            db->exec(punch, {QString::fromLatin1(machine), QStringLiteral("0007"), QStringLiteral("2024-03-05 08:29:31")});
        db->exec(punch, {QStringLiteral("1"), QStringLiteral("0007"), QStringLiteral("2024-03-05 18:00:00")});
        // With hr at 8, reapplying the schemas reaches the step that removes the copies and makes
        // the punch index unique.
        db->exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 8 WHERE ModuleName = 'hr'"));

        applySchemas(*db, TestDb::storeSchemas());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'hr'")).toInt(), 11);
        // Five rows become three: one 08:29:31 punch per machine plus the 18:00 punch, so machine
        // 1 keeps two. The machine is part of what makes a punch distinct.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_HistoryLog")).toInt(), 3);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_HistoryLog WHERE MachineNo = '1'")).toInt(), 2);
        // The machine 2 punch at 08:29:31 is already there, so inserting it again throws.
        QVERIFY_THROWS_EXCEPTION(DbError, db->exec(punch, {QStringLiteral("2"), QStringLiteral("0007"),
                                                           QStringLiteral("2024-03-05 08:29:31")}));
    }

    // Employees dismissed before the service end was kept get the leaving
    // date of their latest dismissal bill; one taken on again since, or on
    // the job without a bill, has none; a date already there stays.
    void upgradeGivesDismissedEmployeesTheirServiceEnd()
    {
        TestDb t;
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        const QString employee = QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, isOnline, "
                                                "ServerEndDate) VALUES (?, ?, '01', ?, ?)");
        // Five employees: 0101 dismissed without a date, 0102 at work but holding a date, 0103
        // dismissed with a date, 0104 dismissed without one, and 0105 at work with no bill.
        db->exec(employee, {QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("n"), QVariant()});
        db->exec(employee, {QStringLiteral("0102"), QStringLiteral("赵云"), QStringLiteral("y"), QStringLiteral("2024-02-01")});
        db->exec(employee, {QStringLiteral("0103"), QStringLiteral("钱多"), QStringLiteral("n"), QStringLiteral("2024-01-15")});
        db->exec(employee, {QStringLiteral("0104"), QStringLiteral("孙悟"), QStringLiteral("n"), QVariant()});
        db->exec(employee, {QStringLiteral("0105"), QStringLiteral("周到"), QStringLiteral("y"), QVariant()});
        const QString bill = QStringLiteral("INSERT INTO HR_Dimission (dimissionSN, EmployeSN, LeaveDate, CreateDate) "
                                            "VALUES (?, ?, ?, ?)");
        db->exec(bill, {QStringLiteral("LZ1"), QStringLiteral("0101"), QStringLiteral("2023-06-30"), QStringLiteral("2023-06-20")});
        // 0101 has two bills. LZ2 is the later one and carries the number with a trailing space,
        // yet its 2024-03-05 is the date 0101 gets.
        db->exec(bill, {QStringLiteral("LZ2"), QStringLiteral("0101 "), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-01")});
        db->exec(bill, {QStringLiteral("LZ3"), QStringLiteral("0102"), QStringLiteral("2024-01-31"), QStringLiteral("2024-01-20")});
        db->exec(bill, {QStringLiteral("LZ4"), QStringLiteral("0103"), QStringLiteral("2024-03-31"), QStringLiteral("2024-03-01")});
        // 0104's only bill has an empty leave date, so 0104 stays without a service end.
        db->exec(bill, {QStringLiteral("LZ5"), QStringLiteral("0104"), QStringLiteral(""), QStringLiteral("2024-03-01")});
        db->exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 10 WHERE ModuleName = 'hr'"));

        applySchemas(*db, TestDb::storeSchemas());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'hr'")).toInt(), 11);
        QStringList ends;
        // Each row becomes SN=date, and a missing date reads as an empty string.
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT EmployeSN, ServerEndDate FROM HR_Employe "
                                                           "WHERE EmployeSN LIKE '010%' ORDER BY EmployeSN")))
            ends << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
        // 0103 keeps its own 2024-01-15 rather than its bill's 2024-03-31, 0102, at work again,
        // loses the 2024-02-01 it had, and 0104 and 0105 get nothing.
        QCOMPARE(ends, (QStringList{"0101=2024-03-05", "0102=", "0103=2024-01-15", "0104=", "0105="}));
    }

    void administratorSetsUpStaffAndAnOperatorLogsIn()
    {
        TestDb t;
        Workstation ws(t);
        // The workstation logs in as operator 001, yet HR holds no employee at all, so the picker
        // later lists only the two employees entered here.
        ws.loginAs(QStringLiteral("001"));
        Db &db = ws.db();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")).toInt(), 0);

        TFrmLumbaQianTaiNet main(*ws.ctx);
        // Any window that main passes to runModal is deleted at once instead of being run.
        main.runModal = [](QWidget *window) { delete window; };
        main.show();
        main.buttonClick(QStringLiteral("btnHrGzKq"));
        auto *menu = qobject_cast<TFrmQT_HrKqGzCnIndex *>(main.currentChild());
        QVERIFY(menu);

        // HR base data: an employee type and two departments.
        menu->entry(QStringLiteral("人事管理/* 基础资料"))->click();
        auto *base = qobject_cast<TFrmHR_Other *>(menu->dockedForm());
        QVERIFY(base);
        // The employee type comes first because enterEmployee selects 正式工 by its text.
        base->pgc->setCurrentIndex(TFrmHR_Other::PageEmployeType);
        base->btnAddData->click();
        base->listPage(TFrmHR_Other::PageEmployeType).name->setText(QStringLiteral("正式工"));
        base->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        base->pgc->setCurrentIndex(TFrmHR_Other::PageDepartment);
        // The first department saved gets key 001 and the second 002; the DepartmentSN check for
        // employee 1001 below confirms the first.
        addDepartment(*base, QStringLiteral("前厅部"), QStringLiteral("QT"));
        addDepartment(*base, QStringLiteral("技师部"), QStringLiteral("JS"));
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QVERIFY(itemWithKey(base->Tv, QStringLiteral("001")));
        QVERIFY(itemWithKey(base->Tv, QStringLiteral("002")));

        // The employee and the technician, through the list and its editor.
        menu->entry(QStringLiteral("人事管理/* 员工档案"))->click();
        auto *list = qobject_cast<TFrmHR_Employe *>(menu->dockedForm());
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 0);
        // Registered before list->btnAdd opens the editor modally. The whole session runs in the
        // handler: save 1001, start a new record with btnAddClick, save 2001, then leave.
        whenModal<TFrmHR_EmployeDetail>([&](TFrmHR_EmployeDetail *editor) {
            enterEmployee(*editor, QStringLiteral("1001"), QStringLiteral("周丽"), QStringLiteral("QT"), false);
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->btnAddClick();
            enterEmployee(*editor, QStringLiteral("2001"), QStringLiteral("吴倩"), QStringLiteral("JS"), true);
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->BtnExit->click();
        });
        list->btnAdd->click();
        // Once the editor closes, the list shows both new employees.
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT isWaiter FROM HR_Employe WHERE EmployeSN = '2001'")).toString(), QStringLiteral("y"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DepartmentSN FROM HR_Employe WHERE EmployeSN = '1001'")).toString(),
                 QStringLiteral("001"));

        // The rights editor: an account for the employee, chosen with the HR picker, and its rights.
        main.buttonClick(QStringLiteral("btnGuanJiaGL"));
        auto *system = qobject_cast<TFrmQT_SysTemIndex *>(main.currentChild());
        QVERIFY(system);
        system->entry(QStringLiteral("btnPopedom"))->click();
        auto *rights = qobject_cast<TFrmSys_Popedom *>(system->dockedForm());
        QVERIFY(rights);
        // Page 0 is where an account is added and its employee chosen; the rights themselves are
        // on tsPopedom.
        rights->pgc->setCurrentIndex(0);
        rights->btnAdd->click();
        whenModal<TFrmHR_EmployeChoice>([](TFrmHR_EmployeChoice *picker) {
            // Only the two employees entered above are offered, since operator 001 has no employee
            // record.
            QCOMPARE(picker->model()->rowCount(), 2);
            picker->EdtEmployeSN->setText(QStringLiteral("1001"));
            picker->btnOK->click();
        });
        rights->btnChoiceEmp->click();
        QCOMPARE(rights->DbEmployeName->text(), QStringLiteral("周丽"));
        // The card number is the shift card code that enterEmployee set, C1001.
        QCOMPARE(rights->EdtAuditKaHao->text(), QStringLiteral("C1001"));
        rights->EdtPassword->setText(QStringLiteral("zl2024"));
        rights->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        const QString opLsh = db.scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '1001'")).toString();
        QVERIFY(!opLsh.isEmpty());
        rights->pgc->setCurrentWidget(rights->tsPopedom);
        // The new account is selected by its OpLsh before the boxes are checked, so the second
        // save writes rights for that account.
        rights->selectOperator(opLsh);
        for (const char *box : {"chk3", "chk4", "chk5", "chk401"})
            rights->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
        rights->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));

        // The new operator logs in and holds exactly what was granted.
        ws.ctx->session.clear();
        TFrmBanCiLogo login(*ws.ctx);
        // The dialog lives on the stack, so it must not delete itself when it closes.
        login.setAttribute(Qt::WA_DeleteOnClose, false);
        login.show();
        login.activateWindow();
        // The test waits until the login window is active before typing into it.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // Each field is confirmed with Return, the card number first, then the password.
        QTest::keyClicks(login.EdtCardNo, QStringLiteral("1001"));
        QTest::keyClick(login.EdtCardNo, Qt::Key_Return);
        QTest::keyClicks(login.EdtPassWord, QStringLiteral("zl2024"));
        QTest::keyClick(login.EdtPassWord, Qt::Key_Return);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(ws.ctx->session.employeSN(), QStringLiteral("1001"));
        QCOMPARE(ws.ctx->session.employeName(), QStringLiteral("周丽"));
        // Right 401 is held, and 406, never granted, is refused.
        QVERIFY(HasRight(ws.ctx->db(), ws.ctx->session, 401));
        QVERIFY(!HasRight(ws.ctx->db(), ws.ctx->session, 406));

        // Her administration menu opens the employee records and refuses the base data.
        main.buttonClick(QStringLiteral("btnHrGzKq"));
        menu = qobject_cast<TFrmQT_HrKqGzCnIndex *>(main.currentChild());
        QVERIFY(menu);
        menu->entry(QStringLiteral("人事管理/* 员工档案"))->click();
        QVERIFY(qobject_cast<TFrmHR_Employe *>(menu->dockedForm()));
        // The base data entry is refused with the no-rights message, and the docked form stays the
        // employee list.
        menu->entry(QStringLiteral("人事管理/* 基础资料"))->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        QVERIFY(qobject_cast<TFrmHR_Employe *>(menu->dockedForm()));
    }
};

// QTEST_MAIN supplies main(), which creates the application object the widgets need and runs each
// private slot as a test.
QTEST_MAIN(TestHrFirstRun)
#include "tst_hrfirstrun.moc"
