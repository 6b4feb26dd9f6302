// The code-lookup field and its choice list, driven offscreen.
#include "core/ui/CodeEdMlt.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/Db.h"
#include "core/ui/LookupList.h"
#include "core/ui/QuilbetHotelBtn.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/SelDialog.h"
#include "core/ui/WindowServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace lumba;
using namespace lumba::test;

namespace {

// The lists the field is tried with: the cashier shifts, the operators, and
// a list without rows.
struct ShiftRow
{
    // One shift row as the lookup list sees it.
    QString BanCiName, StartTime, EndTime;
};
struct OperatorRow
{
    QString EmployeSN, EmployeName;
};

// The TypedLookupList gets three things. A loader fetches the rows. Named field getters serve
// locate, text and ReturnFieldName. Header-and-cell pairs make the grid columns. db is captured by
// reference, so the list must not outlive it. Rows follow ShowOrder, and the row indexes the tests
// use depend on that order.
LookupList *shiftRows(Db &db, const QString &module)
{
    using S = ShiftRow;
    return new TypedLookupList<S>(
        [&db, module] {
            QList<S> out;
            for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BanCiName, StartTime, EndTime FROM Sys_BanCi "
                                                              "WHERE MokuanID = ? ORDER BY ShowOrder"),
                                               {module}))
                out << S{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
            return out;
        },
        {{QStringLiteral("BanCiName"), [](const S &r) { return r.BanCiName; }},
         {QStringLiteral("StartTime"), [](const S &r) { return r.StartTime; }},
         {QStringLiteral("EndTime"), [](const S &r) { return r.EndTime; }}},
        {{QStringLiteral("班次"), [](const S &r) -> Cell { return r.BanCiName; }},
         {QStringLiteral("开始时间"), [](const S &r) -> Cell { return r.StartTime; }},
         {QStringLiteral("结束时间"), [](const S &r) -> Cell { return r.EndTime; }}});
}

// The sample store's SN shifts: three rows.
LookupList *kShifts(Db &db)
{
    return shiftRows(db, QStringLiteral("SN"));
}

// No shift belongs to module "none", so this list loads empty.
LookupList *kNoShifts(Db &db)
{
    return shiftRows(db, QStringLiteral("none"));
}

// Operators are ordered by EmployeSN, so the codes starting with digits come before "K-Night".
LookupList *kOperators(Db &db)
{
    using O = OperatorRow;
    return new TypedLookupList<O>(
        [&db] {
            QList<O> out;
            for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN, EmployeName FROM Sys_Account ORDER BY EmployeSN")))
                out << O{r.value(0).toString(), r.value(1).toString()};
            return out;
        },
        {{QStringLiteral("EmployeSN"), [](const O &r) { return r.EmployeSN; }},
         {QStringLiteral("EmployeName"), [](const O &r) { return r.EmployeName; }}},
        {{QStringLiteral("工号"), [](const O &r) -> Cell { return r.EmployeSN; }},
         {QStringLiteral("姓名"), [](const O &r) -> Cell { return r.EmployeName; }}});
}

// A plain window holding the lookup field and a second field to move to.
struct Host
{
    // owned is declared before ds, so the list exists before the reference to it is bound. The
    // window is shown and activated before focus is set, so key events reach the edit.
    explicit Host(Db &db, LookupList *(*makeList)(Db &))
        : owned(makeList(db)), ds(*owned)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new TCodeEdMlt(&window);
        edit->setObjectName(QStringLiteral("EdtShift"));
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setPrompter(&prompter);
        edit->setCodeQuery(&ds);
        // The counters let each test check how often a code change and a focus exit fired.
        edit->OnCodeChange = [this](TCodeEdMlt *) { ++codeChanges; };
        edit->OnExit = [this](TCodeEdMlt *) { ++exits; };
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.focusWidget(), edit);
    }

    // The choice list shows asynchronously, so its visibility is awaited.
    void openList()
    {
        QTest::mouseClick(edit->dropDownButton(), Qt::LeftButton);
        QVERIFY(edit->choiceList());
        QTRY_VERIFY(edit->choiceList()->isVisible());
    }

    // The Host owns the list; ds is only a reference into owned.
    std::unique_ptr<LookupList> owned;
    LookupList &ds;
    QWidget window;
    ScriptedPrompter prompter;
    TCodeEdMlt *edit = nullptr;
    QLineEdit *other = nullptr;
    // Counts of OnCodeChange and OnExit calls since the Host was built.
    int codeChanges = 0;
    int exits = 0;
};


} // namespace

class TestCodeEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test here depends on the database that the macro requires.
    void init() { LUMBA_REQUIRE_DB(); }
    void pickByClick();
    void pickByEnterAndKeys();
    void closingWithoutChoice();
    void typedCodeFound_data();
    void typedCodeFound();
    void typedCodeNotFound();
    void emptyListHoldsTheTypedText();
    void emptyingClearsTheCode();
    void displayText();
    void codeFromTheProgram();
    void returnFieldName();
    void tooLongText();
    void noCodeQueryAndReadOnly();
    void listPlacement();
    void listDatasetDestroyed();
    void insideARootWindow();
    void imeIsOffForTheLookup();
    void doubleClickButton();
};

// A click on row 1 closes the list and sets both the code and the shown text. It fires exactly one
// code change and makes row 1 current in the list, whose StartTime is then readable. Focus returns
// to the field.
void TestCodeEdit::pickByClick()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    h.openList();
    TFrmSelDialog *list = h.edit->choiceList();
    QCOMPARE(list->ChoiceDbGrid->model()->rowCount(), 3);
    QVERIFY(list->geometry().width() >= h.edit->width());
    // The list opens directly below the field, aligned with its left edge.
    QCOMPARE(list->geometry().topLeft(), h.edit->mapToGlobal(QPoint(0, h.edit->height())));
    const QRect cell = list->ChoiceDbGrid->visualRect(list->ChoiceDbGrid->model()->index(1, 0));
    QTest::mouseClick(list->ChoiceDbGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("中班"));
    QCOMPARE(h.edit->text(), QStringLiteral("中班"));
    QCOMPARE(h.codeChanges, 1);
    QCOMPARE(h.ds.currentRow(), 1);
    QCOMPARE(h.ds.text(QStringLiteral("StartTime")), QStringLiteral("14:00"));
    // With no field named, the return field is the list's first field.
    QCOMPARE(h.edit->ReturnFieldName().toLower(), QStringLiteral("banciname")); // the first field, stored at first use
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
}

void TestCodeEdit::pickByEnterAndKeys()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    // Enter in the field opens the list and does not reach the text.
    QTest::keyClick(h.edit, Qt::Key_Return);
    QVERIFY(h.edit->choiceList());
    QTRY_VERIFY(h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->text(), QString()); // Enter is swallowed
    QTableView *grid = h.edit->choiceList()->ChoiceDbGrid;
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("晚班"));
    QCOMPARE(h.codeChanges, 1);
    // "+" opens the list without typing itself; the choose button takes the row.
    QTest::keyClick(h.edit, '+');
    QTRY_VERIFY(h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->text(), QStringLiteral("晚班"));
    QTest::mouseClick(h.edit->choiceList()->btnPrior, Qt::LeftButton);
    QCOMPARE(h.ds.currentRow(), 1);
    QTest::mouseClick(h.edit->choiceList()->btnExit, Qt::LeftButton);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("中班"));
    QCOMPARE(h.codeChanges, 2);
    // An owner's Enter handler replaces the opening.
    int enters = 0;
    // With an OnKeyPress handler set, Enter goes to it instead and the list stays closed.
    h.edit->OnKeyPress = [&enters](TCodeEdMlt *, QKeyEvent *) { ++enters; };
    QTest::keyClick(h.edit, Qt::Key_Return);
    QCOMPARE(enters, 1);
    QVERIFY(!h.edit->choiceList()->isVisible());
}

// Closing with Escape or by clicking outside keeps the earlier code and fires no code change, even
// after the current row was moved.
void TestCodeEdit::closingWithoutChoice()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    h.edit->setCodeText(QStringLiteral("早班"));
    h.openList();
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Down);
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Escape);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("早班"));
    QCOMPARE(h.codeChanges, 0);
    // A click elsewhere (outside the pop-up) hides it without a choice too.
    h.openList();
    QTest::mouseClick(h.edit->choiceList(), Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("早班"));
    QCOMPARE(h.codeChanges, 0);
}

// A typed code matches regardless of case and surrounding blanks, and is replaced by the stored
// spelling.
void TestCodeEdit::typedCodeFound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::newRow("exact") << QStringLiteral("002") << QStringLiteral("002") << 1;
    QTest::newRow("other case and blanks") << QStringLiteral(" k-night ") << QStringLiteral("K-Night") << 2;
}

void TestCodeEdit::typedCodeFound()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(int, row);
    TestDb t;
    Workstation ws(t);
    // The extra operator sorts after 001 and 002, so it becomes row 2.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, HotelID) VALUES ('X', 'K-Night', '夜班员', '01')"));
    Host h(ws.db(), kOperators);
    // Opening the list first makes row 0 current, so the test can see the lookup move it.
    h.ds.open(); // the list's first row is current
    QTest::keyClicks(h.edit, typed);
    // Tab commits the typed text: the code is found, its row becomes current, focus moves on, and
    // one code change and one exit fire.
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.window.focusWidget(), h.other);
    QCOMPARE(h.edit->CodeText(), code);
    QCOMPARE(h.ds.currentRow(), row);
    QCOMPARE(h.ds.text(QStringLiteral("EmployeSN")), code);
    QCOMPARE(h.codeChanges, 1);
    QCOMPARE(h.exits, 1);
    QCOMPARE(h.edit->text(), code);
}

// Text that matches no code keeps the focus and stays selected. The current row does not move, no
// event fires, and commitText() returns false.
void TestCodeEdit::typedCodeNotFound()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kOperators);
    h.ds.open();
    QTest::keyClicks(h.edit, QStringLiteral("999"));
    QTest::keyClick(h.edit, Qt::Key_Tab);
    // The typed text is not taken as the current row's code: it stays, selected, and so does the focus.
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
    QCOMPARE(h.edit->text(), QStringLiteral("999"));
    QCOMPARE(h.edit->selectedText(), QStringLiteral("999"));
    QCOMPARE(h.ds.currentRow(), 0);
    QCOMPARE(h.codeChanges, 0);
    QCOMPARE(h.exits, 0);
    QVERIFY(!h.edit->commitText());
    // Correcting it to a code of the list lets the focus go.
    h.edit->clear();
    QTest::keyClicks(h.edit, QStringLiteral("001"));
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.window.focusWidget(), h.other);
    QCOMPARE(h.edit->CodeText(), QStringLiteral("001"));
    QCOMPARE(h.codeChanges, 1);
    QCOMPARE(h.exits, 1);
}

// With an empty list the typed text becomes the code, but focus is held, no exit fires and the
// list is never opened.
void TestCodeEdit::emptyListHoldsTheTypedText()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kNoShifts);
    h.edit->insert(QStringLiteral("自由班"));
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
    QCOMPARE(h.edit->CodeText(), QStringLiteral("自由班"));
    QVERIFY(!h.ds.isOpen());
    QCOMPARE(h.exits, 0);
    // It cannot leave until emptied.
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
    // Only an empty field may leave.
    h.edit->clear();
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.window.focusWidget(), h.other);
    QCOMPARE(h.edit->CodeText(), QString());
    QCOMPARE(h.exits, 1);
}

// Enter in a freshly opened list chooses row 0. Emptying the field and leaving clears the code,
// closes the list and counts a second code change.
void TestCodeEdit::emptyingClearsTheCode()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    h.openList();
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Return);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QCOMPARE(h.edit->CodeText(), QStringLiteral("早班"));
    QVERIFY(h.ds.isOpen());
    h.edit->selectAll();
    QTest::keyClick(h.edit, Qt::Key_Delete);
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.window.focusWidget(), h.other);
    QCOMPARE(h.edit->CodeText(), QString());
    QVERIFY(!h.ds.isOpen()); // emptying the field closes the list
    QCOMPARE(h.codeChanges, 2);
}

void TestCodeEdit::displayText()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kOperators);
    // The hook swaps the code for the operator's name whenever the text is shown while the field
    // is not focused.
    h.edit->OnGetDisplayText = [&h](TCodeEdMlt *, QString &text) {
        if (h.ds.locate(QStringLiteral("EmployeSN"), text))
            text = h.ds.text(QStringLiteral("EmployeName"));
    };
    h.openList();
    const QRect cell = h.edit->choiceList()->ChoiceDbGrid->visualRect(h.ds.model()->index(1, 0));
    QTest::mouseClick(h.edit->choiceList()->ChoiceDbGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
    // While focused the field shows the code; after Tab it shows the name. Refocusing shows the
    // code again, and CodeText stays the code throughout.
    QCOMPARE(h.edit->text(), QStringLiteral("002")); // the code while focused
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.edit->text(), QStringLiteral("收银员")); // the name after leaving
    QCOMPARE(h.edit->CodeText(), QStringLiteral("002"));
    h.edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(h.edit->text(), QStringLiteral("002"));
}

void TestCodeEdit::codeFromTheProgram()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    h.ds.open();
    h.other->setFocus();
    // Setting the code from the program fires no OnCodeChange.
    h.edit->setCodeText(QStringLiteral("中班"));
    QCOMPARE(h.edit->CodeText(), QStringLiteral("中班"));
    QCOMPARE(h.edit->text(), QStringLiteral("中班"));
    QCOMPARE(h.codeChanges, 0);
    QVERIFY(h.ds.isOpen());
    h.edit->setCodeText(QString());
    QVERIFY(!h.ds.isOpen()); // an empty code closes the list
    // Without a list the code is refused.
    TCodeEdMlt bare;
    bare.setObjectName(QStringLiteral("EdtCard"));
    ScriptedPrompter p;
    bare.setPrompter(&p);
    bare.setCodeText(QStringLiteral("X"));
    QCOMPARE(bare.CodeText(), QString());
    QCOMPARE(p.last(), QStringLiteral("ERROR:\nControl<EdtCard>'s CodeQuery Not be setted!"));
    QCOMPARE(p.shown.last().icon, Prompter::Icon::None);
}

void TestCodeEdit::returnFieldName()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kOperators);
    h.edit->setReturnFieldName(QStringLiteral("employename"));
    QCOMPARE(h.edit->ReturnFieldName(), QStringLiteral("employename"));
    // An unknown field name is refused with a prompt, and the earlier name stays. The name is kept
    // in the case it was given.
    h.edit->setReturnFieldName(QStringLiteral("Nope"));
    QCOMPARE(h.edit->ReturnFieldName(), QStringLiteral("employename"));
    QCOMPARE(h.prompter.last(), QStringLiteral("\"Nope\"字段不存在"));
    QCOMPARE(h.prompter.shown.last().title, QStringLiteral("提示"));
    // The returned field is the named one.
    h.openList();
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Return);
    // Choosing row 0 now returns its EmployeName, not its code.
    QTRY_COMPARE(h.edit->CodeText(), QStringLiteral("管理员"));
}

void TestCodeEdit::tooLongText()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    // A 201-character text is refused on leaving. The field is emptied, focus stays and no exit
    // fires.
    h.edit->setText(QString(201, QLatin1Char('x')));
    QTest::keyClick(h.edit, Qt::Key_Tab);
    QCOMPARE(h.prompter.last(), QStringLiteral("输入的内容太长,请重新录入"));
    QCOMPARE(h.edit->text(), QString());
    QTRY_COMPARE(h.window.focusWidget(), h.edit);
    QCOMPARE(h.exits, 0);
}

void TestCodeEdit::noCodeQueryAndReadOnly()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    // With no list, Enter prompts and no choice list is created.
    h.edit->setCodeQuery(nullptr);
    QTest::keyClick(h.edit, Qt::Key_Return);
    QCOMPARE(h.prompter.last(), QStringLiteral("请指定CodeQuery属性"));
    QCOMPARE(h.edit->choiceList(), nullptr);
    h.edit->setCodeQuery(&h.ds);
    // A read-only field opens no list on Enter.
    h.edit->setReadOnly(true);
    QTest::keyClick(h.edit, Qt::Key_Return);
    QCOMPARE(h.edit->choiceList(), nullptr);
    // Not focused: nothing opens.
    h.edit->setReadOnly(false);
    h.other->setFocus();
    // DropDownClick opens nothing while the field is unfocused.
    h.edit->DropDownClick();
    QCOMPARE(h.edit->choiceList(), nullptr);
    // A destroyed list data set clears the property.
    auto *temp = kShifts(ws.db());
    h.edit->setCodeQuery(temp);
    delete temp;
    QCOMPARE(h.edit->CodeQuery(), nullptr);
}

void TestCodeEdit::listPlacement()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    const QRect screen = h.edit->screen()->geometry();
    // The window is narrower than the list and sits in the screen's bottom-right corner. The list
    // is then forced to open upward and right-aligned.
    h.window.resize(120, 80); // narrower than the list
    // Near the bottom-right corner the list opens right-aligned and above the field.
    h.window.move(screen.right() - h.window.width() + 1, screen.bottom() - h.window.height() + 1);
    QTRY_COMPARE(h.window.pos(), QPoint(screen.right() - h.window.width() + 1, screen.bottom() - h.window.height() + 1));
    // Zero grid sizes fall back to a list 150 pixels high.
    h.edit->setGridWidth(0);
    h.edit->setGridHeight(0);
    h.openList();
    const QRect list = h.edit->choiceList()->geometry();
    QCOMPARE(list.height(), 150);
    // The list's bottom edge touches the field's top edge, its right edge lines up with the
    // field's, and it stays on screen.
    QCOMPARE(list.bottom() + 1, h.edit->mapToGlobal(QPoint(0, 0)).y());
    QVERIFY(list.width() > h.edit->width());
    QCOMPARE(list.right(), h.edit->mapToGlobal(QPoint(h.edit->width() - 1, 0)).x());
    QVERIFY(list.right() <= screen.right());
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Escape);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    // Its size follows the grid settings once it exists.
    h.edit->setGridHeight(200);
    QCOMPARE(h.edit->GridHeight(), 200);
}

void TestCodeEdit::listDatasetDestroyed()
{
    TestDb t;
    Workstation ws(t);
    Host h(ws.db(), kShifts);
    auto *temp = kOperators(ws.db());
    h.edit->setCodeQuery(temp);
    h.openList();
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Escape);
    QTRY_VERIFY(!h.edit->choiceList()->isVisible());
    // Destroying the dataset after the list was built clears both the field's CodeQuery and the
    // list's dataset. Enter then prompts as if no list had been set.
    delete temp;
    QCOMPARE(h.edit->CodeQuery(), nullptr);
    QCOMPARE(h.edit->choiceList()->dataset(), nullptr);
    QTest::keyClick(h.edit, Qt::Key_Return);
    QCOMPARE(h.prompter.last(), QStringLiteral("请指定CodeQuery属性"));
    // Another list takes its place.
    h.edit->setCodeQuery(&h.ds);
    h.openList();
    QCOMPARE(h.edit->choiceList()->ChoiceDbGrid->model()->rowCount(), 3);
    QTest::keyClick(h.edit->choiceList()->ChoiceDbGrid, Qt::Key_Return);
    QTRY_COMPARE(h.edit->CodeText(), QStringLiteral("早班"));
}

void TestCodeEdit::insideARootWindow()
{
    TestDb t;
    Workstation ws(t);
    std::unique_ptr<LookupList> ds(kShifts(ws.db()));
    TFrmPub_UntLogoForm form(*ws.ctx);
    // The form lives on the stack, so it must not delete itself on close.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new TCodeEdMlt(&form);
    auto *next = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(next);
    // No prompter is set on the field, so its messages go through the window's, which is the
    // workstation's prompter.
    edit->setCodeQuery(ds.get());
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus(Qt::TabFocusReason);
    // "+" opens the list; Enter in the list chooses rather than moving the form's focus.
    QTest::keyClick(edit, '+');
    QTRY_VERIFY(edit->choiceList() && edit->choiceList()->isVisible());
    QTest::keyClick(edit->choiceList()->ChoiceDbGrid, Qt::Key_Down);
    QTest::keyClick(edit->choiceList()->ChoiceDbGrid, Qt::Key_Return);
    QTRY_VERIFY(!edit->choiceList()->isVisible());
    QCOMPARE(edit->CodeText(), QStringLiteral("中班"));
    QTRY_COMPARE(form.focusWidget(), edit);
    // Messages go to the window's prompter.
    edit->setReturnFieldName(QStringLiteral("Nope"));
    QCOMPARE(ws.prompter.last(), QStringLiteral("\"Nope\"字段不存在"));
    // In the field itself the window's rule holds: Enter moves on.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), next);
    QVERIFY(!edit->choiceList()->isVisible());
}

void TestCodeEdit::imeIsOffForTheLookup()
{
    QWidget w;
    auto *edit = new TCodeEdMlt(&w);
    auto *plain = new QLineEdit(&w);
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    // Applied to the parent, the operator's input method is turned off for the lookup field only;
    // the plain line edit keeps it.
    ApplyOperatorIme(&w, QStringLiteral("拼音"));
    QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(plain->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(edit->height() >= 20);
    QCOMPARE(edit->dropDownButton()->text(), QStringLiteral("V"));
    // The drop-down button never takes focus away from the field.
    QCOMPARE(edit->dropDownButton()->focusPolicy(), Qt::NoFocus);
}

// A single click fires clicked only. A left double click fires OnDblClick once; a right double
// click fires nothing.
void TestCodeEdit::doubleClickButton()
{
    TQuilbetHotelBtn b(QStringLiteral("付款"));
    int doubles = 0;
    int clicks = 0;
    b.OnDblClick = [&doubles](TQuilbetHotelBtn *) { ++doubles; };
    QObject::connect(&b, &QPushButton::clicked, [&clicks] { ++clicks; });
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(doubles, 0);
    QTest::mouseDClick(&b, Qt::LeftButton);
    QCOMPARE(doubles, 1);
    QTest::mouseDClick(&b, Qt::RightButton);
    QCOMPARE(doubles, 1);
}

QTEST_MAIN(TestCodeEdit)
#include "tst_codeedit.moc"
