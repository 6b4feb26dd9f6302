// The employee and department pickers as screens, and the picker services
// other areas (the rights editor first) get from the module registry.
#include "core/ui/Pickers.h"
#include "core/ui/admin/UntSys_Popedom.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntHR_EmployeChoice.h"
#include "tests/fixtures/SampleHr.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/hr/ScreenDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Numbers come in the model's row order, so comparisons check the order as well as the content.
QStringList listedNumbers(const TFrmHR_EmployeChoice &dlg)
{
    QStringList out;
    for (const Employee &e : dlg.model()->rows())
        out << e.EmployeSN;
    return out;
}

} // namespace

class TestHrPickers : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void employeePickerListsTheCompanyAndFollowsTheTree()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        TFrmHR_EmployeChoice dlg(*ws.ctx);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("请选择员工"));
        // Every employee of the store and its branches, dismissed ones too.
        QCOMPARE(listedNumbers(dlg), (QStringList{s.cashier, s.technician, s.dismissed, s.branchEmployee}));
        // The tree's first top-level node is the company itself, shown by its name.
        QCOMPARE(dlg.Tv->topLevelItem(0)->text(0), QStringLiteral("沐足养生会所"));

        // Selecting a department filters the list at once and sets DepartmentSN and DepartmentName
        // before any OK.
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, s.footMassage));
        QCOMPARE(listedNumbers(dlg), QStringList{s.technician});
        QCOMPARE(dlg.DepartmentSN, s.footMassage);
        QCOMPARE(dlg.DepartmentName, QStringLiteral("足疗组"));

        // A company node: its code, then a grid row gives the row's own department.
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, QStringLiteral("01001Corp")));
        // On a company node DepartmentSN holds the company's code, s.branch, and the list shows
        // that branch's one employee.
        QCOMPARE(dlg.DepartmentSN, s.branch);
        QCOMPARE(listedNumbers(dlg), QStringList{s.branchEmployee});
        dlg.grid->selectRow(0);
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.EmployeSN, s.branchEmployee);
        // After OK the row's own department replaces the company code, while HotelID keeps the
        // branch and the card code comes from the employee.
        QCOMPARE(dlg.DepartmentSN, s.branchFront);
        QCOMPARE(dlg.HotelID, s.branch);
        QCOMPARE(dlg.ShiftCardCode, QStringLiteral("C0201"));
    }

    void employeePickerByNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        // A dismissed employee and one from another company are both chosen by number; an unknown
        // number chooses nothing and reports the message.
        QTest::newRow("dismissed employee") << "0103" << "0103" << "";
        QTest::newRow("other company") << "0201" << "0201" << "";
        QTest::newRow("unknown number") << "9999" << "" << "工号没有对应员工!";
    }
    void employeePickerByNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        HrTestStore store;
        Workstation &ws = store.ws;
        TFrmHR_EmployeChoice dlg(*ws.ctx);
        dlg.show();
        // Start from the branch's node so that the number, not the list, decides.
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, QStringLiteral("01001Corp")));
        QTest::keyClicks(dlg.EdtEmployeSN, typed);
        QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_Return);
        QCOMPARE(dlg.EmployeSN, chosen);
        QCOMPARE(ws.prompter.last(), message);
        // The dialog closes exactly when a number was chosen, and stays open on the unknown one.
        QCOMPARE(dlg.isVisible(), chosen.isEmpty());
    }

    void employeePickerCancelAndEmptyList()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        TFrmHR_EmployeChoice dlg(*ws.ctx);
        // TitleText is set before show and becomes the window title.
        dlg.TitleText = QStringLiteral("技师提成:选择技师");
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("技师提成:选择技师"));
        // A department without employees: nothing to choose.
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, s.morningCashiers));
        // OK on an empty list is refused with a message, and the dialog stays open.
        dlg.btnOK->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选定一个员工!"));
        QVERIFY(dlg.isVisible());
        // A company node, then cancel: nothing is chosen.
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, QStringLiteral("01Corp")));
        QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        // Escape leaves the results empty, DepartmentSN too, although selecting a company node
        // sets it, as the first test shows.
        QVERIFY(dlg.EmployeSN.isEmpty());
        QVERIFY(dlg.DepartmentSN.isEmpty());
    }

    void employeePickerNumberPadAndPlusKey()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        TFrmHR_EmployeChoice dlg(*ws.ctx);
        dlg.show();
        // The handler is set before lblNumberPadClick opens the pad modally, and the pad's number
        // lands in EdtEmployeSN.
        whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) {
            pad->EdtInputNumber->setText(QStringLiteral("0102"));
            pad->btnOk->click();
        });
        dlg.lblNumberPadClick();
        QCOMPARE(dlg.EdtEmployeSN->text(), QStringLiteral("0102"));
        // Plus chooses the typed number 0102, filling EmployeName, and leaves the field's text as
        // it was.
        QTest::keyClick(dlg.EdtEmployeSN, Qt::Key_Plus);
        QCOMPARE(dlg.EmployeName, QStringLiteral("王芳"));
        QCOMPARE(dlg.EdtEmployeSN->text(), QStringLiteral("0102"));
    }

    void departmentPicker()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        TFrmHR_DepartmentChoice dlg(*ws.ctx);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("人事部门"));
        // Neither an empty selection nor a company node counts as a department, and both get the
        // same message.
        dlg.btnOK->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选定一个部门!"));
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, QStringLiteral("01Corp")));
        dlg.btnOK->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选定一个部门!"));
        // An unknown help code is refused and the dialog stays open.
        QTest::keyClicks(dlg.EdtBmHlpCode, QStringLiteral("NONE"));
        QTest::keyClick(dlg.EdtBmHlpCode, Qt::Key_Return);
        QCOMPARE(ws.prompter.last(), QStringLiteral("部门不存在!"));
        QVERIFY(dlg.isVisible());
        // The help code is emptied so that only the tree selection is left for OK to go by.
        dlg.EdtBmHlpCode->clear();
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, s.cashiers));
        dlg.btnOK->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.DepartmentSN, s.cashiers);
        QCOMPARE(dlg.DepartmentName, QStringLiteral("收银组"));
        QCOMPARE(dlg.HotelID, QStringLiteral("01"));
    }

    void departmentPickerClosedReturnsNothing()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        TFrmHR_DepartmentChoice dlg(*ws.ctx);
        dlg.show();
        dlg.Tv->setCurrentItem(itemWithKey(dlg.Tv, s.cashiers));
        // Closing without OK returns nothing, though a department was selected.
        dlg.close();
        QVERIFY(dlg.DepartmentSN.isEmpty());
        QVERIFY(dlg.DepartmentName.isEmpty());
    }

    void servicesAreRegistered()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        // The HR pickers are looked up through the context's services; QVERIFY fails the test if
        // none is found.
        DepartmentPicker *departments = ws.ctx->services().find<DepartmentPicker>();
        QVERIFY(departments);
        whenModal<TFrmHR_DepartmentChoice>([](TFrmHR_DepartmentChoice *dlg) {
            dlg->EdtBmHlpCode->setText(QStringLiteral("ZL"));
            dlg->btnOK->click();
        });
        // pickDepartment runs the department dialog modally with no parent, and help code ZL gives
        // the foot massage department.
        const DepartmentChoice d = departments->pickDepartment(*ws.ctx, nullptr);
        QCOMPARE(d.DepartmentSN, s.footMassage);

        EmployeePicker *employees = ws.ctx->services().find<EmployeePicker>();
        QVERIFY(employees);
        whenModal<TFrmHR_EmployeChoice>([](TFrmHR_EmployeChoice *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("销售提成:选择销售员"));
            dlg->btnExit->click();
        });
        // The title passed to pickEmployee becomes the dialog's window title, and leaving with
        // btnExit gives an empty EmployeSN.
        QVERIFY(employees->pickEmployee(*ws.ctx, nullptr, QStringLiteral("销售提成:选择销售员")).EmployeSN.isEmpty());
    }

    void rightsEditorUsesThePicker()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const SampleHr &s = store.hr;
        // The form is created on the heap and deleted by hand at the end of the test.
        auto *form = new TFrmSys_Popedom(*ws.ctx);
        form->show();
        form->pgc->setCurrentIndex(0);
        form->btnAdd->click();
        whenModal<TFrmHR_EmployeChoice>([&](TFrmHR_EmployeChoice *dlg) {
            dlg->EdtEmployeSN->setText(s.technician);
            dlg->btnOK->click();
        });
        form->btnChoiceEmp->click();
        // Picking the technician fills the editor's number, name and card code C0102.
        QCOMPARE(form->EdtEmployeSN->text(), s.technician);
        QCOMPARE(form->DbEmployeName->text(), QStringLiteral("王芳"));
        QCOMPARE(form->EdtAuditKaHao->text(), QStringLiteral("C0102"));
        delete form;
    }
};

QTEST_MAIN(TestHrPickers)
#include "tst_hrpickers.moc"
