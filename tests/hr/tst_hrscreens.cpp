// The HR screens offscreen: the employee list with its tree, query panel
// and print; the employee editor (checks, photos, navigation); the base
// data window; the staff structure charts; the wage items; and the
// administration menu with its rights.
#include "core/IniFile.h"
#include "core/Environment.h"
#include "core/PasswordHash.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "hr/ui/UntGZ_ItemExpression.h"
#include "hr/ui/UntHR_DepartmentChoice.h"
#include "hr/ui/UntHR_EmployeDetail.h"
#include "hr/ui/UntHR_Employe.h"
#include "hr/ui/UntHR_Other.h"
#include "hr/ui/UntHR_QryInFrm.h"
#include "hr/ui/UntHR_Structure.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"
#include "core/ui/WindowOpening.h"
#include "tests/fixtures/SampleHr.h"
#include "tests/hr/ScreenDriver.h"
#include "hr/ui/UntHR_EmployeDetailForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QLineEdit>
#include <QChartView>
#include <QPieSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Drives the HR windows offscreen against a sample store and checks what each one shows, stores
// and refuses. Each slot builds a fresh HrTestStore and opens a window on its workstation context.
// It acts through widgets or the click handlers, then reads the result back from the window's
// model, the prompter's last message or the database. A modal dialog is answered by a whenModal
// handler, which each test sets up before the click that opens that dialog. The admin menu tests
// replace the runModal hook and rewrite the operator's Sys_popedom rows to see which window each
// entry opens and which right it needs.
QStringList numbers(const RowTableModel<Employee> &model)
{
    QStringList out;
    for (const Employee &e : model.rows())
        out << e.EmployeSN;
    return out;
}

// A JPEG file of one colour, as the photo pages load them.
QString jpegFile(const QString &dir, const QString &name, Qt::GlobalColor colour)
{
    // The tests only check that a loaded pixmap is not null and that bytes were stored, so a small
    // plain image is enough.
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = QDir(dir).filePath(name);
    img.save(path, "JPG");
    return path;
}

// Reads one column of the employee with number sn as raw bytes. The column name is joined into the
// statement text, so callers pass only fixed names such as CardImage or ShiftCardPwd; the number
// is a bound parameter. A NULL column comes back as an empty array, so this helper cannot tell
// NULL from empty.
QByteArray stored(Db &db, const QString &column, const QString &sn)
{
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM HR_Employe WHERE EmployeSN = ?"), {sn}).toByteArray();
}

} // namespace

class TestHrScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test first passes the macro's database check.
    void init() { LUMBA_REQUIRE_DB(); }

    void employeeListFollowsTheTreeAndTheOnJobBox()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        TFrmHR_Employe list(*store.ws.ctx);
        list.show();
        // On the job only, in the store and its branches.
        QCOMPARE(numbers(*list.model()), (QStringList{s.cashier, s.technician, s.branchEmployee}));
        // The footer counts the filtered rows, so it has to agree with the three numbers above.
        QVERIFY(list.lblFooter->text().contains(QStringLiteral("人数: 3")));
        QVERIFY(!list.btnDel->isVisible());
        QCOMPARE(list.BtnSave->text(), QStringLiteral("编辑"));
        QCOMPARE(list.Tv->width(), 141);

        // itemWithKey finds the tree node by the key its items carry. Selecting the node is enough
        // to set NodeCode and refilter; no button is pressed.
        list.Tv->setCurrentItem(itemWithKey(list.Tv, s.frontDesk));
        QCOMPARE(list.NodeCode, s.frontDesk);
        QCOMPARE(numbers(*list.model()), QStringList{s.cashier});
        // Checking EdtOnLine lifts the on-job filter, so under 收银组 the dismissed employee now
        // shows beside the cashier.
        list.EdtOnLine->setChecked(true);
        list.Tv->setCurrentItem(itemWithKey(list.Tv, s.cashiers));
        QCOMPARE(numbers(*list.model()), (QStringList{s.cashier, s.dismissed}));
        // 01001Corp is a company node, and its list holds only the branch employee.
        list.Tv->setCurrentItem(itemWithKey(list.Tv, QStringLiteral("01001Corp")));
        QCOMPARE(numbers(*list.model()), QStringList{s.branchEmployee});
    }

    void queryPanelReopensTheList()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        TFrmHR_Employe list(*store.ws.ctx);
        list.show();
        // Left with 退出: the list stays as it was.
        whenModal<TFrmHR_QryInFrm>([](TFrmHR_QryInFrm *panel) { panel->BtnExit->click(); });
        list.btnFind->click();
        QCOMPARE(list.model()->rowCount(), 3);

        // The second panel is checked on opening: its title, the employee page visible, the leave
        // page hidden, and a start date equal to the date the new-employee editor defaults to.
        whenModal<TFrmHR_QryInFrm>([&](TFrmHR_QryInFrm *panel) {
            QCOMPARE(panel->windowTitle(), QStringLiteral("人事查询窗体"));
            const TFrmHR_QryInFrm::Page page = panel->page(QueryPage::Employe);
            QVERIFY(page.sheet->isVisible());
            QVERIFY(!panel->page(QueryPage::Leave).sheet->isVisible());
            QCOMPARE(page.start->date(), QDate(2024, 3, 5));
            // Moving the start back into 2023 and picking 临时工 narrows the search to the dismissed
            // employee. BtnSaveClick is called directly to accept the panel.
            page.start->setDate(QDate(2023, 1, 1));
            page.employeType->setCurrentText(QStringLiteral("临时工"));
            panel->BtnSaveClick();
        });
        list.btnFind->click();
        // The panel's statement decides: the dismissed employee is found.
        QCOMPARE(numbers(*list.model()), QStringList{s.dismissed});

        whenModal<TFrmHR_QryInFrm>([&](TFrmHR_QryInFrm *panel) {
            const TFrmHR_QryInFrm::Page page = panel->page(QueryPage::Employe);
            page.start->setDate(QDate(2023, 1, 1));
            // The department picker opens from inside the panel, so its handler is nested and set
            // up before btnDepartment is clicked. Typing the help code JS and pressing OK picks
            // 技师部.
            whenModal<TFrmHR_DepartmentChoice>([&](TFrmHR_DepartmentChoice *picker) {
                picker->EdtBmHlpCode->setText(QStringLiteral("JS"));
                picker->btnOK->click();
            });
            page.btnDepartment->click();
            QCOMPARE(page.department->text(), QStringLiteral("技师部"));
            panel->BtnSaveClick();
        });
        list.btnFind->click();
        // With the department set as well, only the technician matches.
        QCOMPARE(numbers(*list.model()), QStringList{s.technician});
    }

    void printGoesToTheGridPrinter()
    {
        HrTestStore store;
        const QString folder = QDir(store.testDb.dir()).filePath(QStringLiteral("prints"));
        // The Report/PrintToPdfFolder key of the ini file is what sends the grid print to a PDF
        // file in that folder.
        IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        TFrmHR_Employe list(*store.ws.ctx);
        list.show();
        list.btnPrintGrid->click();
        const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        // A size above 1000 bytes is taken to mean the PDF has content rather than being an empty
        // file.
        QVERIFY(QFileInfo(QDir(folder).filePath(pdfs.first())).size() > 1000);
        // reportTitle is static, and only its first entry is checked.
        QCOMPARE(TFrmHR_Employe::reportTitle().first(), QStringLiteral("员工基本信息表"));
    }

    void editorChecksThenSavesANewEmployee()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        Workstation &ws = store.ws;
        TFrmHR_Employe list(*ws.ctx);
        list.show();
        // The editor works on the list's own model, starting at row 0. A saved row therefore
        // appears in the list at once: the count goes to 4 and the current row to 3.
        TFrmHR_EmployeDetail editor(*ws.ctx, *list.model(), 0);
        // EditMode is set before show, so the window opens as a blank new record with the defaults
        // checked next.
        editor.EditMode = QStringLiteral("add");
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("员工管理"));
        Ui::UntHR_EmployeDetail &u = *editor.ui();
        QCOMPARE(u.EdtWorkDate->text(), QStringLiteral("2024-03-05"));
        QVERIFY(u.rbFemale->isChecked());
        QCOMPARE(u.cbxKulturLevel->currentText(), QStringLiteral("初中"));
        QVERIFY(u.chkOnline->isChecked());

        // Each save stops at the first missing field, in the order type, then number, then
        // department. The prompter keeps only the last message for the check.
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择员工类别!"));
        u.cbxEmployeType->setCurrentText(QStringLiteral("正式工"));
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入工号!"));
        // keyClicks types the number key by key, as a user would, rather than setting the text at
        // once.
        QTest::keyClicks(u.EdtEmployeSN, QStringLiteral("0401"));
        u.EdtEmployeName->setText(QStringLiteral("孙婷"));
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请选择部门!"));
        // A new row is being entered: 新增 and the moves are refused.
        editor.btnAddClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
        // This time the picker chooses 收银组 by its tree key instead of by a help code.
        whenModal<TFrmHR_DepartmentChoice>([&](TFrmHR_DepartmentChoice *picker) {
            picker->Tv->setCurrentItem(itemWithKey(picker->Tv, s.cashiers));
            picker->btnOK->click();
        });
        u.btnDepartment->click();
        QCOMPARE(u.EdtDepartmentName->text(), QStringLiteral("收银组"));
        // After the success, the stored row also carries HotelID 01 and WaiterRoomID 0001, which
        // the editor never asked for. One GZ_BaseStandard row is created for the new number.
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(list.model()->rowCount(), 4);
        QCOMPARE(editor.currentRow(), 3);
        const auto row = store.db().row(QStringLiteral("SELECT DepartmentSN, HotelID, EmployeTypeName, WaiterRoomID FROM HR_Employe "
                                                       "WHERE EmployeSN = '0401'"));
        QCOMPARE(row->value(0).toString(), s.cashiers);
        QCOMPARE(row->value(1).toString(), QStringLiteral("01"));
        QCOMPARE(row->value(2).toString(), QStringLiteral("正式工"));
        QCOMPARE(row->value(3).toString(), QStringLiteral("0001"));
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_BaseStandard WHERE EmployeSN = '0401'")).toInt(), 1);

        // Another employee with the same number is refused, nothing changes.
        editor.btnAddClick();
        u.cbxEmployeType->setCurrentText(QStringLiteral("临时工"));
        // The number typed is the technician's existing one, the duplicate that the save must
        // refuse.
        QTest::keyClicks(u.EdtEmployeSN, s.technician);
        whenModal<TFrmHR_DepartmentChoice>([&](TFrmHR_DepartmentChoice *picker) {
            picker->EdtBmHlpCode->setText(QStringLiteral("ZL"));
            picker->btnOK->click();
        });
        u.btnDepartment->click();
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("工号重复,保存失败!"));
        // The technician's type is still 正式工, which shows the refused save wrote nothing.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT EmployeTypeName FROM HR_Employe WHERE EmployeSN = ?"), {s.technician}).toString(),
                 QStringLiteral("正式工"));
    }

    void photoStaysWithItsEmployee()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        Workstation &ws = store.ws;
        const QString red = jpegFile(store.testDb.dir(), QStringLiteral("red.jpg"), Qt::red);
        TFrmHR_Employe list(*ws.ctx);
        list.show();
        TFrmHR_EmployeDetail editor(*ws.ctx, *list.model(), 0);
        editor.EditMode = QStringLiteral("mod");
        editor.show();
        QCOMPARE(editor.ui()->EdtEmployeSN->text(), s.cashier);

        // loadPhoto(true, path) loads the card image from a file without a file dialog, and
        // cardImageFile then reports that path.
        editor.loadPhoto(true, red);
        QVERIFY(!editor.ui()->imgCardImage->pixmap().isNull());
        QCOMPARE(editor.cardImageFile(), red);
        // A chosen photo is a change: moving on is refused until it is saved.
        editor.btnNextClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再操作!"));
        QCOMPARE(editor.currentRow(), 0);
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The bytes of the saved photo are kept here to prove that later saves leave them
        // untouched.
        const QByteArray redBytes = stored(store.db(), QStringLiteral("CardImage"), s.cashier);
        QVERIFY(!redBytes.isEmpty());

        // The next employee shows its own (empty) photo and keeps it when saved.
        editor.btnNextClick();
        QCOMPARE(editor.ui()->EdtEmployeSN->text(), s.technician);
        QVERIFY(editor.ui()->imgCardImage->pixmap().isNull());
        QVERIFY(editor.cardImageFile().isEmpty());
        // Editing the memo forces a real save of a row with no photo, and that row must not pick
        // up the previous row's image.
        QTest::keyClicks(editor.ui()->EdtMemo, QStringLiteral("/88"));
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QVERIFY(stored(store.db(), QStringLiteral("CardImage"), s.technician).isEmpty());
        QCOMPARE(stored(store.db(), QStringLiteral("CardImage"), s.cashier), redBytes);

        // Back on the first: its photo shows; a save without touching it keeps it; clearing stores null.
        editor.btnPriorClick();
        QVERIFY(!editor.ui()->imgCardImage->pixmap().isNull());
        // Only the phone changes, so the photo bytes must match exactly after this save.
        editor.ui()->EdtPhone->setText(QStringLiteral("123"));
        editor.BtnSaveClick();
        QCOMPARE(stored(store.db(), QStringLiteral("CardImage"), s.cashier), redBytes);
        // clearPhoto(true) empties the card image. stored() cannot tell NULL from empty, so the
        // column is read directly and checked with isNull.
        editor.clearPhoto(true);
        editor.BtnSaveClick();
        QVERIFY(store.db().scalar(QStringLiteral("SELECT CardImage FROM HR_Employe WHERE EmployeSN = ?"), {s.cashier}).isNull());
    }

    // The technician's password that the kiosk stores hashed: the record
    // shows that one is set, never the stored value, and a save that leaves
    // the box empty keeps it.
    void technicianPasswordNeitherShownNorLost()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        Workstation &ws = store.ws;
        // The hash is made with PasswordHash and written straight into the row, without going
        // through the editor.
        const QString hash = PasswordHash::make(QStringLiteral("8866"));
        store.db().exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardPwd = ? WHERE EmployeSN = ?"), {hash, s.technician});
        TFrmHR_Employe list(*ws.ctx);
        list.show();
        TFrmHR_EmployeDetail editor(*ws.ctx, *list.model(), 0);
        editor.EditMode = QStringLiteral("mod");
        editor.show();
        // Row 0 is the cashier, so one step forward reaches the technician.
        editor.btnNextClick();
        Ui::UntHR_EmployeDetail &u = *editor.ui();
        QCOMPARE(u.EdtEmployeSN->text(), s.technician);
        QVERIFY(u.EdtShiftCardPwd->text().isEmpty());
        QCOMPARE(u.EdtShiftCardPwd->placeholderText(), QStringLiteral("已设置,不改请留空"));
        // Every line edit of the editor is searched, text and placeholder alike, so the hash shows
        // in no field. On a failure, the offending box's objectName is reported.
        for (const QLineEdit *edit : editor.findChildren<QLineEdit *>())
            QVERIFY2(!edit->text().contains(hash) && !edit->placeholderText().contains(hash), qPrintable(edit->objectName()));

        u.EdtPhone->setText(QStringLiteral("13800000000"));
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // A save with the box left empty keeps the stored hash unchanged, byte for byte.
        QCOMPARE(QString::fromUtf8(stored(store.db(), QStringLiteral("ShiftCardPwd"), s.technician)), hash);
        QVERIFY(u.EdtShiftCardPwd->text().isEmpty());

        // A typed one replaces it, hashed.
        u.EdtShiftCardPwd->setText(QStringLiteral("1357"));
        editor.BtnSaveClick();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        const QString now = QString::fromUtf8(stored(store.db(), QStringLiteral("ShiftCardPwd"), s.technician));
        // The typed value is not stored as typed; it verifies against the new hash instead.
        QVERIFY(now != QStringLiteral("1357"));
        QVERIFY(PasswordHash::verify(QStringLiteral("1357"), now));
    }

    void resumeInTheRichTextEditor()
    {
        HrTestStore store;
        TFrmHR_Employe list(*store.ws.ctx);
        list.show();
        TFrmHR_EmployeDetail editor(*store.ws.ctx, *list.model(), 0);
        editor.show();
        // pgc is switched to index 2 before the resume box EdtJianLi is double-clicked.
        editor.pgc->setCurrentIndex(2);
        whenModal<RichTextDialog>([](RichTextDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("简历经验"));
            dlg->editor->setHtml(QStringLiteral("<b>2019-2023</b> 足疗店技师"));
            dlg->accept();
        });
        // The double-click on the viewport opens the rich text dialog answered above. Accepting it
        // puts the editor into editing, so the save that follows has a change to write.
        QTest::mouseDClick(editor.ui()->EdtJianLi->viewport(), Qt::LeftButton);
        QVERIFY(editor.isEditing());
        editor.BtnSaveClick();
        QCOMPARE(store.ws.prompter.last(), QStringLiteral("保存成功!"));
        const QString stored = store.db().scalar(QStringLiteral("SELECT JianLi FROM HR_Employe WHERE EmployeSN = ?"),
                                                 {store.hr.cashier}).toString();
        QVERIFY(stored.contains(QStringLiteral("足疗店技师")));
        // The bold text is stored as HTML styling, so the saved text contains a font-weight style.
        QVERIFY(stored.contains(QStringLiteral("font-weight")));
    }

    void baseDataPages()
    {
        HrTestStore store;
        const SampleHr &s = store.hr;
        Workstation &ws = store.ws;
        TFrmHR_Other form(*ws.ctx);
        form.show();
        // On the company page, btnAddData and btnDel start disabled and btnAdd is hidden.
        QVERIFY(!form.btnAddData->isEnabled());
        QVERIFY(!form.btnDel->isEnabled());
        QVERIFY(!form.btnAdd->isVisible());
        form.CropTv->setCurrentItem(itemWithKey(form.CropTv, QStringLiteral("01001Corp")));
        QCOMPARE(form.EdtHotelName->text(), QStringLiteral("一号分店"));
        QCOMPARE(form.EdtHotelHpCode->maxLength(), 6);
        form.EdtHotelName->clear();
        // A save with an empty company name is refused with a message before anything is written.
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入公司名称!"));
        form.EdtHotelName->setText(QStringLiteral("一号分店(东门)"));
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The tree item's caption follows the saved name without the window being reopened.
        QVERIFY(itemWithKey(form.CropTv, QStringLiteral("01001Corp"))->text(0) == QStringLiteral("一号分店(东门)"));

        // Departments: a new one under the branch company gets the next top-level code and the branch.
        form.pgc->setCurrentIndex(TFrmHR_Other::PageDepartment);
        QVERIFY(form.btnAddData->isEnabled());
        form.Tv->setCurrentItem(itemWithKey(form.Tv, QStringLiteral("01001Corp")));
        form.btnAddData->click();
        // A top-level department code has three digits, and 004 is the next one after the sample's
        // codes.
        QCOMPARE(form.EdtDepartmentSN->text(), QStringLiteral("004"));
        form.btnAddData->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入部门名称!"));
        form.EdtDepartmentName->setText(QStringLiteral("分店技师部"));
        form.EdtBmHlpCode->setText(QStringLiteral("FDJS"));
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The new department takes the branch's HotelID from the company node that was selected
        // when it was added.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT HotelID FROM HR_Department WHERE DepartmentSN = '004'")).toString(), s.branch);
        QTreeWidgetItem *added = itemWithKey(form.Tv, QStringLiteral("004"));
        QVERIFY(added);
        QCOMPARE(added->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("01001Corp"));
        // A child of 收银组 gets the next code below it.
        form.Tv->setCurrentItem(itemWithKey(form.Tv, s.cashiers));
        form.btnAddData->click();
        // A child code extends its parent's code 001001 by three digits, and 002 is the next free
        // code under 收银组.
        QCOMPARE(form.EdtDepartmentSN->text(), QStringLiteral("001001002"));
        form.btnDel->click(); // drops the unsaved row
        form.Tv->setCurrentItem(itemWithKey(form.Tv, s.frontDesk));
        // frontDesk still holds the cashier, so deleting it is refused with the employees message.
        form.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("该部门下有员工,不能删除,请先删除完该部门下的员工!"));
        form.Tv->setCurrentItem(itemWithKey(form.Tv, QStringLiteral("004")));
        // 004 holds no employees, so it is deleted and leaves the tree.
        form.btnDel->click();
        QVERIFY(!itemWithKey(form.Tv, QStringLiteral("004")));

        // A code list: add, refuse an empty name, save, delete after the question.
        form.pgc->setCurrentIndex(TFrmHR_Other::PageLeaveType);
        // listPage gives the name box, check box and model of one code list page, by reference.
        TFrmHR_Other::ListPage &leave = form.listPage(TFrmHR_Other::PageLeaveType);
        form.btnAddData->click();
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入请假类型名称!"));
        leave.name->setText(QStringLiteral("事假"));
        leave.isXiu->setChecked(true);
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(leave.model->rowCount(), 1);
        QVERIFY(leave.model->row(0).isXiu);
        // answers queues the prompter's reply; true accepts the delete question that follows.
        ws.prompter.answers = {true};
        form.btnDel->click();
        QCOMPARE(ws.prompter.shown.last().text, QStringLiteral("要删除该记录吗?"));
        QCOMPARE(leave.model->rowCount(), 0);
        // A delete on the now empty list gives the 资料库为空 message instead of a question.
        form.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));

        form.pgc->setCurrentIndex(TFrmHR_Other::PageCorp);
        // Back on the company page btnAddData is disabled again, so every page change resets it.
        QVERIFY(!form.btnAddData->isEnabled());
    }

    void structureCharts()
    {
        HrTestStore store;
        TFrmHR_Structure form(*store.ws.ctx);
        form.show();
        QCOMPARE(form.pgc->count(), 3);
        QCOMPARE(form.pgc->tabText(0), QStringLiteral("按学历"));
        QVERIFY(!form.btnAdd->isVisible() && !form.btnDel->isVisible() && !form.BtnSave->isVisible());
        // pieOf takes the pie series out of a chart view. The department pie sums to 4, one more
        // than the 3 on-job employees in the list, so the charts also count the dismissed
        // employee.
        QPieSeries *education = TFrmHR_Structure::pieOf(form.chartEducation);
        QCOMPARE(education->count(), 3);
        QCOMPARE(education->slices().first()->value(), 2.0);
        // The first education slice, with two employees, is drawn exploded.
        QVERIFY(education->slices().first()->isExploded());
        QCOMPARE(TFrmHR_Structure::pieOf(form.chartDepartment)->sum(), 4.0);
        QCOMPARE(form.chartEducation->chart()->title(), QStringLiteral("人员结构分析报表"));
    }

    void wageItemWindow()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        TFrmGZ_ItemExpression form(*ws.ctx);
        form.show();
        // The sample has six items, and the current first row is a system item, so its name box is
        // disabled.
        QCOMPARE(form.model()->rowCount(), 6);
        // A system item: name fixed, delete refused.
        QVERIFY(!form.EdtFieldName->isEnabled());
        form.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("系统定义基本工资项目,不能删除!"));

        form.btnAdd->click();
        QVERIFY(form.EdtFieldName->isEnabled());
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("请输入基本工资项目名称!"));
        form.EdtFieldName->setText(QStringLiteral("8号补贴"));
        form.BtnSave->click();
        // The name is refused because it starts with a digit; the first character must be a
        // Chinese character or a letter.
        QCOMPARE(ws.prompter.last(), QStringLiteral("只能以汉字或字母作为工资项目的第一个字!"));
        form.EdtFieldName->setText(QStringLiteral("岗位津贴"));
        // rbSub makes the item a deduction, which is stored as OpFlag 减项.
        form.rbSub->setChecked(true);
        form.BtnSave->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
        // The new item's FieldCode also becomes a new column of GZ_BaseStandard.
        const QString code = form.model()->row(form.grid->currentIndex().row()).FieldCode;
        QVERIFY(store.db().columnExists(QStringLiteral("GZ_BaseStandard"), code));
        QCOMPARE(form.model()->row(form.grid->currentIndex().row()).OpFlag, QStringLiteral("减项"));
        // Deleting the item drops its column as well, checked here on GZ_PutoutByMonth, and the
        // count returns to six.
        form.btnDel->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("删除成功!"));
        QVERIFY(!store.db().columnExists(QStringLiteral("GZ_PutoutByMonth"), code));
        QCOMPARE(form.model()->rowCount(), 6);
    }

    void adminMenuChecksRights()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        TFrmQT_HrKqGzCnIndex menu(*ws.ctx);
        menu.show();
        // The hub of waiting documents is docked first.
        QVERIFY(menu.dockedForm());
        QVERIFY(QString::fromLatin1(menu.dockedForm()->metaObject()->className()).endsWith(QLatin1String("TFrmHC_BzNotAuitBill")));
        // entry finds a menu button by its group and caption, and each allowed click replaces the
        // docked form.
        menu.entry(QStringLiteral("人事管理/* 基础资料"))->click();
        QVERIFY(qobject_cast<TFrmHR_Other *>(menu.dockedForm()));
        menu.entry(QStringLiteral("工资管理/* 基础资料"))->click();
        QVERIFY(qobject_cast<TFrmGZ_ItemExpression *>(menu.dockedForm()));
        menu.entry(QStringLiteral("人事管理/* 员工档案"))->click();
        QVERIFY(qobject_cast<TFrmHR_Employe *>(menu.dockedForm()));

        // The cashier holds none of these rights.
        ws.loginAs(QStringLiteral("002"));
        // The form docked before the refused click must still be docked after it.
        QWidget *before = menu.dockedForm();
        menu.entry(QStringLiteral("人事管理/* 基础资料"))->click();
        QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(menu.dockedForm(), before);
        // "* 排班管理" needs no right.
        menu.entry(QStringLiteral("考勤管理/* 排班管理"))->click();
        QVERIFY(menu.dockedForm() != before);
    }

    // Every entry of the page as one table: the window it opens, docked or
    // modal, under its right; without the right the message and nothing
    // opened. A window no area of the program builds yet opens the "not
    // yet available" page in its place.
    void adminMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("right");
        // Each row is named by its entry text. Right 0 marks an entry that needs no right, so no
        // right is granted and no refusal is tested.
        const auto row = [](const char *entry, const char *windowClass, bool modal, int right) {
            QTest::newRow(entry) << QString::fromUtf8(entry) << QString::fromLatin1(windowClass) << modal << right;
        };
        row("人事管理/* 员工档案", "TFrmHR_Employe", false, 401);
        row("人事管理/* 员工请假", "TFrmHR_Leave", false, 787);
        row("人事管理/* 员工奖惩", "TFrmHR_AwardPunish", false, 402);
        row("人事管理/* 员工变动", "TFrmHR_DepartmentMove", false, 403);
        row("人事管理/* 员工离职", "TFrmHR_Dimission", false, 404);
        row("人事管理/* 基础资料", "TFrmHR_Other", false, 406);
        row("出纳管理/* 出纳帐户", "TFrmCW_Account", false, 201);
        row("出纳管理/* 应 收 款", "TFrmCW_Gathering", false, 203);
        row("出纳管理/* 应 付 款", "TFrmCW_Playment", false, 204);
        row("出纳管理/* 员工借款", "TFrmCW_EmpInOutRec", false, 202);
        row("出纳管理/* 收支管理", "TFrmCW_InOutRec", false, 202);
        row("出纳管理/* 日记帐薄", "TFrmCW_BookOfAccount", false, 205);
        row("出纳管理/* 基础资料", "TFrmCW_Other", false, 206);
        row("工资管理/* 基本工资", "TFrmGZ_BaseStandard", false, 682);
        row("工资管理/* 工资发放", "TFrmGZ_PutoutByMonth", false, 683);
        row("工资管理/* 银行代发", "TFrmGZ_BankPutoutByMonth", false, 684);
        row("工资管理/* 基础资料", "TFrmGZ_ItemExpression", false, 681);
        row("考勤管理/* 考勤制度", "TfrmKQ_Config", true, 781);
        row("考勤管理/* 班制类型", "TFrmKQ_BanCi", false, 786);
        row("考勤管理/* 排班管理", "TFrmKQ_PaiBan", false, 0);
        row("考勤管理/* 员工加班", "TFrmKQ_OverTime", false, 782);
        row("考勤管理/* 手工签卡", "TFrmKQ_HandWrite", false, 784);
        row("KqPopMenu/指纹机设置", "TFrmKQ_ZwjConfig", true, 783);
        row("KqPopMenu/指纹机数据采集", "TFrmKQ_ReadZwjData", true, 785);
        row("KqPopMenu/考勤ID卡向考勤机写卡", "TFrmKQ_EmployeWriteCard", false, 785);
    }
    void adminMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, windowClass);
        QFETCH(bool, modal);
        QFETCH(int, right);
        HrTestStore store;
        Workstation &ws = store.ws;
        // An operator holding only this entry's right.
        const QString op = ws.ctx->session.text(QStringLiteral("OpLsh"));
        ws.db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE OpLsh = ?"), {op});
        if (right > 0)
            ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"), {op, right});

        TFrmQT_HrKqGzCnIndex menu(*ws.ctx);
        QStringList shownModally;
        // runModal is replaced so that a modal window is recorded by class name and returns 0 at
        // once instead of blocking.
        menu.runModal = [&shownModally](QWidget *w) {
            shownModally << QString::fromLatin1(w->metaObject()->className());
            return 0;
        };
        menu.show();
        // Held by a guarded pointer: a window docked after the hub is freed
        // may take the hub's address.
        QPointer<QWidget> hub = menu.dockedForm();
        QVERIFY(hub);
        // Entries are captioned by their window's descriptor.
        const QString caption = windowCaption(ws.ctx->windows(), windowClass);
        const auto open = [&] {
            const QStringList at = entry.split(QLatin1Char('/'));
            if (at.first() == QLatin1String("KqPopMenu")) {
                for (QAction *a : menu.KqPopMenu->actions())
                    if (a->text() == caption)
                        a->trigger();
            } else {
                QPushButton *b = menu.entry(at.first() + QStringLiteral("/* ") + caption);
                QVERIFY2(b, qPrintable(entry));
                b->click();
            }
        };
        // built tells whether the context knows the window class. When it does not, a page with
        // lblMessage docks in its place.
        const bool built = ws.ctx->windows().contains(windowClass);
        open();
        // Only a built modal window goes through runModal and leaves the hub docked. Every other
        // case docks a new widget.
        if (modal && built) {
            QCOMPARE(shownModally.size(), 1);
            QVERIFY2(shownModally.first().endsWith(windowClass), qPrintable(shownModally.first()));
            QCOMPARE(menu.dockedForm(), hub);
        } else {
            QVERIFY(shownModally.isEmpty());
            QWidget *docked = menu.dockedForm();
            QVERIFY(docked && docked != hub);
            if (built)
                QVERIFY2(QString::fromLatin1(docked->metaObject()->className()).endsWith(windowClass),
                         docked->metaObject()->className());
            else
                QVERIFY(docked->findChild<QLabel *>(QStringLiteral("lblMessage")));
        }
        // An entry with right 0 has no refusal to check.
        if (right == 0)
            return;

        // Without the right: the message, nothing opened.
        ws.db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE OpLsh = ?"), {op});
        QWidget *before = menu.dockedForm();
        // The prompter and the modal list are cleared, so the checks see only what this second
        // click produced.
        ws.prompter.clear();
        shownModally.clear();
        open();
        QCOMPARE(ws.prompter.texts(), QStringList{"没有权限!请与系统管理员联系!"});
        QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(menu.dockedForm(), before);
        QVERIFY(shownModally.isEmpty());
    }

    // Right 202 opens both the loan list and the income and expense list;
    // every opening of the page docks the hub first.
    void adminMenuSharedRightAndHub()
    {
        HrTestStore store;
        Workstation &ws = store.ws;
        const QString op = ws.ctx->session.text(QStringLiteral("OpLsh"));
        ws.db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE OpLsh = ?"), {op});
        ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, 202)"), {op});
        // Two openings, each a new menu deleted at the end of the loop, so each one has to dock
        // the hub again.
        for (int opening = 0; opening < 2; ++opening) {
            auto *menu = new TFrmQT_HrKqGzCnIndex(*ws.ctx);
            menu->show();
            QPointer<QWidget> hub = menu->dockedForm();
            QVERIFY(hub);
            // The hub is either the TFrmHC_BzNotAuitBill window, when that class is built, or the
            // lblMessage page.
            const bool hubBuilt = ws.ctx->windows().contains(QStringLiteral("TFrmHC_BzNotAuitBill"));
            QVERIFY(hubBuilt ? QString::fromLatin1(hub->metaObject()->className()).endsWith(QLatin1String("TFrmHC_BzNotAuitBill"))
                             : hub->findChild<QLabel *>(QStringLiteral("lblMessage")) != nullptr);
            ws.prompter.clear();
            menu->entry(QStringLiteral("出纳管理/* 员工借款"))->click();
            QPointer<QWidget> loans = menu->dockedForm();
            QVERIFY(loans != hub);
            menu->entry(QStringLiteral("出纳管理/* 收支管理"))->click();
            // The second entry under the same right replaces the loan list, and neither click
            // shows a message.
            QVERIFY(menu->dockedForm() != loans);
            QCOMPARE(ws.prompter.texts(), QStringList());
            // 出纳帐户 needs right 201, which this operator lacks, so it is refused.
            menu->entry(QStringLiteral("出纳管理/* 出纳帐户"))->click();
            QCOMPARE(ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
            delete menu;
        }
    }
};

QTEST_MAIN(TestHrScreens)
#include "tst_hrscreens.moc"
