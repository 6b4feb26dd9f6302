// A new store's first steps, through the screens: from the main window the
// administrator sets up an employee type and two departments, enters an
// employee and a technician, gives the employee an operator account with
// rights in the rights editor, and that operator logs in.
#include "core/Rights.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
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
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

void addDepartment(TFrmHR_Other &base, const QString &name, const QString &helpCode)
{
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
    Ui::UntHR_EmployeDetail &u = *editor.ui();
    u.EdtEmployeSN->setText(number);
    u.EdtEmployeName->setText(name);
    u.cbxEmployeType->setCurrentText(QStringLiteral("正式工"));
    whenModal<TFrmHR_DepartmentChoice>([helpCode](TFrmHR_DepartmentChoice *picker) {
        picker->EdtBmHlpCode->setText(helpCode);
        picker->btnOK->click();
    });
    u.btnDepartment->click();
    u.EdtNeedWaiter->setChecked(technician);
    u.EdtShiftCardCode->setText(QStringLiteral("C") + number);
    editor.BtnSaveClick();
}

} // namespace

class TestHrFirstRun : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void administratorSetsUpStaffAndAnOperatorLogsIn()
    {
        TestDb t;
        Workstation ws(t);
        ws.loginAs(QStringLiteral("001"));
        Db &db = ws.db();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")).toInt(), 0);

        TFrmLumbaQianTaiNet main(*ws.ctx);
        main.runModal = [](QWidget *window) { delete window; };
        main.show();
        main.buttonClick(QStringLiteral("btnHrGzKq"));
        auto *menu = qobject_cast<TFrmQT_HrKqGzCnIndex *>(main.currentChild());
        QVERIFY(menu);

        // HR base data: an employee type and two departments.
        menu->entry(QStringLiteral("人事管理/* 基础资料"))->click();
        auto *base = qobject_cast<TFrmHR_Other *>(menu->dockedForm());
        QVERIFY(base);
        base->pgc->setCurrentIndex(TFrmHR_Other::PageEmployeType);
        base->btnAddData->click();
        base->listPage(TFrmHR_Other::PageEmployeType).name->setText(QStringLiteral("正式工"));
        base->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        base->pgc->setCurrentIndex(TFrmHR_Other::PageDepartment);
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
        whenModal<TFrmHR_EmployeDetail>([&](TFrmHR_EmployeDetail *editor) {
            enterEmployee(*editor, QStringLiteral("1001"), QStringLiteral("周丽"), QStringLiteral("QT"), false);
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->btnAddClick();
            enterEmployee(*editor, QStringLiteral("2001"), QStringLiteral("吴倩"), QStringLiteral("JS"), true);
            QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
            editor->BtnExit->click();
        });
        list->btnAdd->click();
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
        rights->pgc->setCurrentIndex(0);
        rights->btnAdd->click();
        whenModal<TFrmHR_EmployeChoice>([](TFrmHR_EmployeChoice *picker) {
            QCOMPARE(picker->model()->rowCount(), 2);
            picker->EdtEmployeSN->setText(QStringLiteral("1001"));
            picker->btnOK->click();
        });
        rights->btnChoiceEmp->click();
        QCOMPARE(rights->DbEmployeName->text(), QStringLiteral("周丽"));
        QCOMPARE(rights->EdtAuditKaHao->text(), QStringLiteral("C1001"));
        rights->EdtPassword->setText(QStringLiteral("zl2024"));
        rights->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        const QString opLsh = db.scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '1001'")).toString();
        QVERIFY(!opLsh.isEmpty());
        rights->pgc->setCurrentWidget(rights->tsPopedom);
        rights->selectOperator(opLsh);
        for (const char *box : {"chk3", "chk4", "chk5", "chk401"})
            rights->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
        rights->BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));

        // The new operator logs in and holds exactly what was granted.
        ws.ctx->session.clear();
        TFrmBanCiLogo login(*ws.ctx);
        login.setAttribute(Qt::WA_DeleteOnClose, false);
        login.show();
        login.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QTest::keyClicks(login.EdtCardNo, QStringLiteral("1001"));
        QTest::keyClick(login.EdtCardNo, Qt::Key_Return);
        QTest::keyClicks(login.EdtPassWord, QStringLiteral("zl2024"));
        QTest::keyClick(login.EdtPassWord, Qt::Key_Return);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(ws.ctx->session.employeSN(), QStringLiteral("1001"));
        QCOMPARE(ws.ctx->session.employeName(), QStringLiteral("周丽"));
        QVERIFY(HasRight(*ws.ctx, 401));
        QVERIFY(!HasRight(*ws.ctx, 406));

        // Her administration menu opens the employee records and refuses the base data.
        main.buttonClick(QStringLiteral("btnHrGzKq"));
        menu = qobject_cast<TFrmQT_HrKqGzCnIndex *>(main.currentChild());
        QVERIFY(menu);
        menu->entry(QStringLiteral("人事管理/* 员工档案"))->click();
        QVERIFY(qobject_cast<TFrmHR_Employe *>(menu->dockedForm()));
        menu->entry(QStringLiteral("人事管理/* 基础资料"))->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        QVERIFY(qobject_cast<TFrmHR_Employe *>(menu->dockedForm()));
    }
};

QTEST_MAIN(TestHrFirstRun)
#include "tst_hrfirstrun.moc"
