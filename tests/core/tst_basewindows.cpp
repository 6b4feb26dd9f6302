// The base windows: keys, skins, the input method and the docking index page.
#include "core/Environment.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/Pub_UntDBconfig.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/WindowServices.h"
#include "core/ui/reports/GridPrinter.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace lumba;
using namespace lumba::test;

// Each test function builds its own TestDb and Workstation on the stack, so no database or login
// state carries from one test to the next; Qt Test runs init before every one of them.
class TestBaseWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void enterMovesToTheNextControlAndWraps();
    void queryDialogClosesOnEscapeWithoutOk();
    void closeFreesTheWindow();
    void popupSkinFollowsTheOperator();
    void inputMethodByControlClass();
    void indexPageDocksOneWindowAtATime();
    void connectionDialogWritesTheIni();
    void barButtonsTakeAFinger();
    void hiddenColumnsStayOffPaperAndFile();
    void popupEditorOpensOnItsFirstField();
};

void TestBaseWindows::enterMovesToTheNextControlAndWraps()
{
    TestDb t;
    Workstation ws(t);
    TFrmPub_UntRightMain w(*ws.ctx);
    // The window lives on the stack, so delete-on-close is turned off; otherwise closing it would
    // free a stack object.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *first = new QLineEdit(w.TabSheet1);
    auto *second = new QLineEdit(w.TabSheet1);
    // Enter is expected to follow this tab order, so the first press must land on second.
    QWidget::setTabOrder(first, second);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
    // From the last control the focus wraps around the tab order.
    for (int i = 0; i < 8 && QApplication::focusWidget() != first; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The loop above stops after eight presses, so a focus that never wraps back to first fails
    // this comparison instead of looping forever.
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(w.isVisible()); // Enter never closes the window
}

void TestBaseWindows::queryDialogClosesOnEscapeWithoutOk()
{
    TestDb t;
    Workstation ws(t);
    // The QPointer clears itself when the dialog is deleted, which is how the test sees that Esc
    // freed it; the dialog is on the heap and keeps its delete-on-close.
    QPointer<TFrmPub_UntQryWin> w = new TFrmPub_UntQryWin(*ws.ctx);
    bool ran = false;
    // BtnSave stands for OK here; the flag shows whether Esc ran the OK path before closing.
    connect(w->BtnSave, &QPushButton::clicked, [&] { ran = true; });
    auto *edit = new QLineEdit(w->queryBox);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    // QTRY_VERIFY keeps processing events until the pointer clears or the timeout passes, since
    // the close and free may finish only after the key event returns.
    QTRY_VERIFY(w.isNull()); // closed and freed
    QVERIFY(!ran);

    // Other windows do not close on Esc.
    TFrmPub_UntPopWin pop(*ws.ctx);
    pop.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *e2 = new QLineEdit(pop.TabSheet1);
    pop.show();
    QVERIFY(QTest::qWaitForWindowActive(&pop));
    e2->setFocus();
    QTest::keyClick(e2, Qt::Key_Escape);
    // Checked right after the key, with no wait: the pop window must still be showing.
    QVERIFY(pop.isVisible());
}

// A record editor opens with the focus in its first field, never on 删除,
// where Enter would delete; an editor that chose a field keeps it.
void TestBaseWindows::popupEditorOpensOnItsFirstField()
{
    TestDb t;
    Workstation ws(t);
    // An editor with two fields on its first page.
    auto twoFields = [](TFrmPub_UntPopWin &pop) {
        // These editors are stack objects, so delete-on-close is switched off before they are
        // shown.
        pop.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *lay = new QVBoxLayout(pop.TabSheet1);
        // The pair is returned so each block can name the two fields with a structured binding.
        const QPair<QLineEdit *, QLineEdit *> fields{new QLineEdit(pop.TabSheet1), new QLineEdit(pop.TabSheet1)};
        lay->addWidget(fields.first);
        lay->addWidget(fields.second);
        return fields;
    };
    {
        TFrmPub_UntPopWin pop(*ws.ctx);
        const auto [readOnly, name] = twoFields(pop);
        // A disabled field cannot take focus, so the editor must pass over it to the second field.
        readOnly->setEnabled(false);
        pop.show();
        QVERIFY(QTest::qWaitForWindowActive(&pop));
        // Focus settles only after the window is activated, hence the polling comparison.
        QTRY_COMPARE(QApplication::focusWidget(), name);
    }
    {
        TFrmPub_UntPopWin pop(*ws.ctx);
        const auto [first, chosen] = twoFields(pop);
        pop.show();
        // The focus is chosen before the window becomes active; the later check shows the opening
        // logic did not move it.
        chosen->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&pop));
        // A short wait lets any queued focus change run before the comparison.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), chosen);
    }
}

void TestBaseWindows::closeFreesTheWindow()
{
    TestDb t;
    Workstation ws(t);
    // No delete-on-close override here: the exit button must close and free the heap window, which
    // clears the QPointer.
    QPointer<TFrmPub_UntRightMain> w = new TFrmPub_UntRightMain(*ws.ctx);
    w->show();
    QCOMPARE(w->btnAdd->text(), QStringLiteral("新增"));
    QCOMPARE(w->BtnExit->text(), QStringLiteral("退出"));
    w->BtnExit->click();
    QTRY_VERIFY(w.isNull());
}

void TestBaseWindows::popupSkinFollowsTheOperator()
{
    TestDb t;
    // The skin file is written under SkinEngine in the test folder before the Workstation is
    // built.
    QDir(t.dir()).mkpath(QStringLiteral("SkinEngine"));
    QFile skin(QDir(t.dir()).filePath(QStringLiteral("SkinEngine/blue.qss")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("QDialog { background: #123456; }");
    skin.close();
    Workstation ws(t);
    // Only account 002 gets a style; logging in as 001 first shows a window for an operator
    // without one.
    ws.db().exec(QStringLiteral("UPDATE Sys_Account SET PopWinStyle = 'blue.qss' WHERE EmployeSN = '002'"));
    ws.loginAs(QStringLiteral("001"));
    {
        TFrmPub_UntPopWin plain(*ws.ctx);
        QVERIFY(!plain.skinned());
        QVERIFY(plain.styleSheet().isEmpty());
    }
    ws.loginAs(QStringLiteral("002"));
    TFrmPub_UntPopWin skinned(*ws.ctx);
    QVERIFY(skinned.skinned());
    QVERIFY(skinned.styleSheet().contains(QStringLiteral("#123456")));
    // A style whose file is missing leaves the plain look.
    ws.db().exec(QStringLiteral("UPDATE Sys_Account SET PopWinStyle = 'gone.qss' WHERE EmployeSN = '002'"));
    // The login is repeated after the update, as it was when switching from 001 to 002.
    ws.loginAs(QStringLiteral("002"));
    TFrmPub_UntPopWin missing(*ws.ctx);
    QVERIFY(!missing.skinned());
}

void TestBaseWindows::inputMethodByControlClass()
{
    // No database or Workstation is needed; ApplyOperatorIme works on a plain widget tree.
    QWidget w;
    auto *edit = new QLineEdit(&w);
    auto *memo = new QPlainTextEdit(&w);
    auto *grid = new QTableView(&w);
    auto *combo = new QComboBox(&w);
    // The edit starts with the input method off, so an empty name must leave it off.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    ApplyOperatorIme(&w, QString());
    QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled)); // no method chosen: left as designed
    // The name carries spaces; the stored lumbaImeName is the trimmed form, and only the line edit
    // and the text editor are switched on, not the grid or combo.
    ApplyOperatorIme(&w, QStringLiteral(" 微软拼音 "));
    QVERIFY(edit->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(edit->property("lumbaImeName").toString(), QStringLiteral("微软拼音"));
    QVERIFY(memo->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!grid->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!combo->testAttribute(Qt::WA_InputMethodEnabled));
}

void TestBaseWindows::indexPageDocksOneWindowAtATime()
{
    TestDb t;
    Workstation ws(t);
    TFrmPub_MdiMain page(*ws.ctx);
    page.setAttribute(Qt::WA_DeleteOnClose, false);
    int created = 0;
    QPointer<QWidget> last;
    const auto factory = [&](QWidget *parent) -> QWidget * {
        ++created;
        auto *w = new TFrmPub_UntRightMain(*ws.ctx, parent);
        last = w;
        return w;
    };
    // Before the page is shown the request is dropped and the factory is never called.
    page.OpenDockedForm(factory); // not shown yet: ignored
    QCOMPARE(created, 0);
    page.show();
    QVERIFY(page.CanOpen);
    page.OpenDockedForm(factory);
    QCOMPARE(created, 1);
    const QPointer<QWidget> first = last;
    QVERIFY(page.dockedForm() == first);
    // The docked window is reparented into mainPanel, whatever parent the factory received.
    QCOMPARE(first->parentWidget(), page.mainPanel);
    page.OpenDockedForm(factory);
    QCOMPARE(created, 2);
    // Opening a second window closes and frees the first, leaving exactly one in mainPanel.
    QVERIFY(first.isNull()); // the first was closed and freed
    QCOMPARE(page.mainPanel->findChildren<TFrmPub_UntRightMain *>().size(), 1);
    // While a window is being created a second request is ignored.
    page.OpenDockedForm([&](QWidget *parent) -> QWidget * {
        // This nested request comes while the outer factory is still running and must be ignored,
        // so created stays at 2 and CanOpen is true again afterwards.
        page.OpenDockedForm(factory);
        return new QWidget(parent);
    });
    QCOMPARE(created, 2);
    QVERIFY(page.CanOpen);
}

void TestBaseWindows::connectionDialogWritesTheIni()
{
    TestDb t;
    const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
    // The dialog is built over an ini file that does not exist yet.
    QVERIFY(!ini.exists());
    TFrmPub_UntDBconfig dlg(ini);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("连接数据库服务器参数配置"));
    QVERIFY(dlg.EdtSvrName->text().isEmpty());
    QCOMPARE(dlg.EdtPassWord->echoMode(), QLineEdit::Password);
    // Index 1 of the driver list carries the data "postgresql", as the reads below show.
    dlg.cmbDriver->setCurrentIndex(1);
    dlg.EdtSvrName->setText(QStringLiteral("10.0.0.5:5432"));
    dlg.EdtDBName->setText(QStringLiteral("store"));
    dlg.EdtUserName->setText(QStringLiteral("cashier"));
    dlg.EdtPassWord->setText(QStringLiteral("pw"));
    dlg.EdtZdDBName->setText(QStringLiteral("ho.db"));
    // btnOKClick is called directly; it writes the ini and accepts the dialog.
    dlg.btnOKClick();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbdriver")), QStringLiteral("postgresql"));
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbServer")), QStringLiteral("10.0.0.5:5432"));
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbUserID")), QStringLiteral("cashier"));
    QCOMPARE(ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbPassword")), QStringLiteral("pw"));
    QCOMPARE(ini.read(QStringLiteral("ZongDian"), QStringLiteral("dbname")), QStringLiteral("ho.db"));
    // No driver is chosen for ZongDian, yet sqlite is written for it, and no LinkMode key is
    // written at all.
    QCOMPARE(ini.read(QStringLiteral("ZongDian"), QStringLiteral("dbdriver")), QStringLiteral("sqlite"));
    QVERIFY(!ini.contains(QStringLiteral("Quilbet"), QStringLiteral("LinkMode")));
    // The next dialog shows what was written.
    TFrmPub_UntDBconfig again(ini);
    QCOMPARE(again.EdtDBName->text(), QStringLiteral("store"));
    QCOMPARE(again.cmbDriver->currentData().toString(), QStringLiteral("postgresql"));
}

namespace {

// Every button of the window's top bar, the ones the window adds included,
// is at least 32 pixels tall and 80 wide.
void checkBarButtons(QWidget *window, QWidget *bar)
{
    // The window is sized to 1024 by 768 before showing, so button sizes come from that layout.
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // findChildren searches the whole bar, so buttons inside nested panels count too.
    const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
    // QVERIFY in this void helper returns from the helper only; Qt Test still marks the calling
    // test failed.
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *b : buttons) {
        // Hidden buttons have no meaningful size and are skipped.
        if (!b->isVisible())
            continue;
        QVERIFY2(b->height() >= 32, qPrintable(b->objectName() + QLatin1Char(' ') + QString::number(b->height())));
        QVERIFY2(b->width() >= 80, qPrintable(b->objectName()));
    }
}

} // namespace

void TestBaseWindows::barButtonsTakeAFinger()
{
    TestDb t;
    Workstation ws(t);
    {
        TFrmPub_UntRightMain w(*ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // Inserted in front of BtnExit; a null anchor in the next call appends after all others.
        QPushButton *added = insertBarButton(w.Panel1, w.BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
        QPushButton *last = insertBarButton(w.Panel1, nullptr, QStringLiteral("btnPrint"), QStringLiteral("打印"));
        checkBarButtons(&w, w.Panel1);
        // In front of the given button, or after all the others.
        QVERIFY(added->x() < w.BtnExit->x());
        QVERIFY(last->x() > w.BtnExit->x());
    }
    {
        TFrmPub_UntPopWin w(*ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        checkBarButtons(&w, w.Panel1);
    }
    {
        TFrmPub_UntQryWin w(*ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        checkBarButtons(&w, w.Panel1);
    }
}

// A column a window's grid hides (a card's chip number) goes neither to the
// exported file nor onto paper; a model the window shows in no grid keeps
// every column.
void TestBaseWindows::hiddenColumnsStayOffPaperAndFile()
{
    TestDb t;
    Workstation ws(t);
    TFrmPub_UntRightMain w(*ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("卡面编号"), QStringLiteral("卡芯编号"), QStringLiteral("说明")});
    model.appendRow({new QStandardItem(QStringLiteral("F0001")), new QStandardItem(QStringLiteral("CHIP-7731")),
                     new QStandardItem(QStringLiteral("挂失"))});
    auto *grid = new QTableView(&w);
    grid->setModel(&model);
    // Column 1 is hidden only in this view; the model itself keeps all three columns.
    grid->setColumnHidden(1, true);
    w.show();

    const QString csv = QDir(t.dir()).filePath(QStringLiteral("grid.csv"));
    // Called before each export with the path the export then writes to, as the reads of csv show.
    answerExportDialog(csv, ExportFormat::Csv);
    QVERIFY(w.ExportGridToFile(&model));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(file.readAll());
    // The header and the row must come out with column 1 removed, its neighbours joined by a
    // single comma.
    QVERIFY2(exported.contains(QStringLiteral("卡面编号,说明")) && exported.contains(QStringLiteral("F0001,挂失")),
             qPrintable(exported));
    QVERIFY(!exported.contains(QStringLiteral("CHIP-7731")) && !exported.contains(QStringLiteral("卡芯编号")));

    // With PrintToPdfFolder set, previewGrid yields a PDF path that pdfText can read.
    ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), QDir(t.dir()).filePath(QStringLiteral("prints")));
    const QString printed = pdfText(previewGrid(*ws.ctx, &w, model, {QStringLiteral("挂失明细表")}));
    QVERIFY2(printed.contains(QStringLiteral("F0001")) && printed.contains(QStringLiteral("挂失明细表")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("CHIP-7731")), qPrintable(printed));

    // Shown in no grid of the window: all of it.
    QStandardItemModel unshown(0, 2);
    // This model is attached to no view of the window, so nothing in it counts as hidden.
    unshown.appendRow({new QStandardItem(QStringLiteral("F0002")), new QStandardItem(QStringLiteral("CHIP-8842"))});
    answerExportDialog(csv, ExportFormat::Csv);
    QVERIFY(w.ExportGridToFile(&unshown));
    // The file is closed and reopened so the second export's content is read from its start.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("F0002,CHIP-8842")));
}

QTEST_MAIN(TestBaseWindows)
#include "tst_basewindows.moc"
