// The skin windows as a beautician meets them, offscreen: the skin-check
// menu with its right, the base data's courses, steps and phrases.
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/RowTableModel.h"
#include "customer/ui/UntCs_SkinConfig.h"
#include "customer/ui/UntQT_SkinCheckIndex.h"
#include "tests/customer/SkinDesk.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Inserts one Sys_popedom row tying the current session's operator to the module number given,
// keyed "T" plus that number, so grant(d, 2000) writes popedomSN "T2000". The menu reads the right
// at click time, so a grant made mid-test counts on the next click.
void grant(SkinDesk &d, int right)
{
    d.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                {QStringLiteral("T%1").arg(right), d.ws.ctx->session.opLsh(), right});
}

// Gives the short class name of the form docked in the menu. It returns empty when nothing is
// docked and "page" for the widget named notYetAvailable. Otherwise it strips any namespace, so
// "a::b::TFrmCs_SkinConfig" becomes "TFrmCs_SkinConfig".
QString dockedClass(TFrmQT_SkinCheckIndex &m)
{
    QWidget *w = m.dockedForm();
    if (!w)
        return {};
    if (w->objectName() == QLatin1String("notYetAvailable"))
        return QStringLiteral("page");
    return QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// Builds the window on the desk's context and turns delete-on-close off, so closing it leaves the
// unique_ptr as its only owner. It sizes the window to 1000 x 700 and shows it, so layouts and
// grids are live before the test drives it.
template <typename W>
std::unique_ptr<W> openWindow(SkinDesk &d)
{
    auto w = std::make_unique<W>(*d.ws.ctx);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 700);
    w->show();
    return w;
}

// Types the value into a cell of the grid as the editor would.
void edit(QTableView *grid, int row, int column, const QVariant &value)
{
    // Setting the current index first means code that follows the current row sees the edited row.
    // The value then goes through the model's setData in EditRole, as a delegate commits it.
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->model()->setData(grid->model()->index(row, column), value, Qt::EditRole);
}

} // namespace

class TestSkinWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built on m_t, so it has to be destroyed before m_t; cleanup keeps that order.
    std::unique_ptr<SkinDesk> m_desk;
    SkinDesk &d() { return *m_desk; }
    // Every prompt text the desk's prompter has recorded since its last clear, so a test can check
    // exactly which messages appeared.
    QStringList shown() { return d().ws.prompter.texts(); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A fresh database and desk for each test, so rows added by one test never reach the next.
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<SkinDesk>(*m_t);
    }
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    void menuEntries();
    void menuClientInfoNeedsItsRight();
    void menuGivesAFreshWindow();
    void courseCodeUntilSaved();
    void stepsAddAndInsert();
    void phrasePagesWithoutTypes();
    void answerWithCourseAndTexts();
    void looks();
};

void TestSkinWindows::menuEntries()
{
    TFrmQT_SkinCheckIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    // The menu must hold the "皮肤诊断" group, and each entry is then found by object name and checked
    // by caption.
    QVERIFY(m.group(QStringLiteral("皮肤诊断")));
    const QList<QPair<QString, QString>> expected{{"btnSkinOther", "* 基础资料"},    {"btnClientInfo", "* 顾客资料"},
                                                  {"btnPiFuFenXi", "* 皮肤分析"},    {"btnFuZhiJianChe", "* 肤质检测"},
                                                  {"btnFuZhiBiJiao", "* 肤质比较"}, {"btnExit", "* 关闭"}};
    for (const auto &[name, caption] : expected) {
        QVERIFY2(m.entry(name), qPrintable(name));
        QCOMPARE(m.entry(name)->text(), caption);
    }
    // The main window's "皮肤诊断" opens the menu by its class, for every operator.
    const WindowDescriptor *menu = d().ws.ctx->windows().descriptor(QStringLiteral("TFrmQT_SkinCheckIndex"));
    QVERIFY(menu && menu->factory);
    // An empty rights list means the window registry asks no right before opening the menu.
    QVERIFY(menu->rights.isEmpty());
    QCOMPARE(menu->caption, QStringLiteral("皮肤诊断"));
    // Delete-on-close is off, so m stays valid after exit and only its visibility changes.
    m.btnExitExecute();
    QVERIFY(!m.isVisible());
}

void TestSkinWindows::menuClientInfoNeedsItsRight()
{
    d().ws.loginAs(QStringLiteral("002"));
    TFrmQT_SkinCheckIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    m.btnSkinOtherExecute();
    QCOMPARE(dockedClass(m), QStringLiteral("TFrmCs_SkinConfig"));
    // QPointer turns null once the form is deleted, which lets the test watch the old form go
    // away.
    QPointer<QWidget> before = m.dockedForm();
    m.btnClientInfoExecute();
    QCOMPARE(shown(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
    QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    // A refused entry leaves the form that was already docked in place.
    QCOMPARE(m.dockedForm(), before.data());
    grant(d(), 2000);
    d().ws.prompter.clear();
    m.btnClientInfoExecute();
    QVERIFY(shown().isEmpty());
    QCOMPARE(dockedClass(m), QStringLiteral("TFrmHY_ClientService"));
    // Polls through the event loop, because the replaced form may be deleted only once events run.
    QTRY_VERIFY(before.isNull());
}

void TestSkinWindows::menuGivesAFreshWindow()
{
    TFrmQT_SkinCheckIndex m(*d().ws.ctx);
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    // Each entry is clicked twice. The second click must dock a new form rather than reuse the
    // first, and the first must then be deleted.
    for (const QString entry : {"btnSkinOther", "btnPiFuFenXi", "btnFuZhiJianChe", "btnFuZhiBiJiao"}) {
        m.entry(entry)->click();
        QPointer<QWidget> first = m.dockedForm();
        QVERIFY2(first, qPrintable(entry));
        m.entry(entry)->click();
        QVERIFY(m.dockedForm() && m.dockedForm() != first.data());
        QTRY_VERIFY(first.isNull());
    }
    QVERIFY(shown().isEmpty());
}

void TestSkinWindows::courseCodeUntilSaved()
{
    auto w = openWindow<TFrmCs_SkinConfig>(d());
    QCOMPARE(w->pgc->tabText(0), QStringLiteral("疗程设计"));
    QCOMPARE(w->pgc->count(), 4);
    w->btnAdd->click();
    // "新增" proposes this code, and the field stays editable until the course is saved.
    QCOMPARE(w->EdtLcID->text(), QStringLiteral("100005000"));
    QVERIFY(!w->EdtLcID->isReadOnly());
    w->EdtLcID->setText(QStringLiteral("LC01"));
    // setText does not emit textEdited, so the test emits it to make the window see a user edit.
    emit w->EdtLcID->textEdited(w->EdtLcID->text());
    w->EdtLcName->setText(QStringLiteral("补水疗程"));
    emit w->EdtLcName->textEdited(w->EdtLcName->text());
    w->EdtHomeFuLi->setPlainText(QStringLiteral("早晚洁面"));
    w->BtnSave->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    QVERIFY(w->EdtLcID->isReadOnly());
    // Pressing enter in the code field after saving does not make it editable again.
    w->EdtLcIDEnter();
    QVERIFY(w->EdtLcID->isReadOnly());
    QCOMPARE(d().value(QStringLiteral("SELECT LcName FROM Cs_SkinMrLcConfig WHERE LcID = 'LC01'")), QStringLiteral("补水疗程"));
    QVERIFY(d().value(QStringLiteral("SELECT HomeFuLi FROM Cs_SkinMrLcConfig WHERE LcID = 'LC01'")).contains(QStringLiteral("早晚洁面")));
    // A second course typed with the same code is refused and stays for correction.
    d().ws.prompter.clear();
    w->btnAdd->click();
    w->EdtLcID->setText(QStringLiteral("LC01"));
    emit w->EdtLcID->textEdited(w->EdtLcID->text());
    w->BtnSave->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存失败,编码重复!")});
    // After a duplicate-code refusal the field stays editable, and the unsaved course stays in the
    // list beside LC01, giving 2 rows.
    QVERIFY(!w->EdtLcID->isReadOnly());
    QCOMPARE(w->courses().size(), 2);
    // Corrected, it saves; "保存" with nothing pending still says so.
    w->EdtLcID->setText(QStringLiteral("LC02"));
    emit w->EdtLcID->textEdited(w->EdtLcID->text());
    d().ws.prompter.clear();
    // The saved course is selected before saving, yet the pending LC02 is still stored, leaving 2
    // rows in the table.
    w->gridCourse->selectRow(0);
    w->BtnSave->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinMrLcConfig")), 2);
}

// Three saved steps: "新增" numbers the next 4; "插入" on the second gives a
// new 2 beside the old 2; "删除" deletes without a question.
void TestSkinWindows::stepsAddAndInsert()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水"));
    for (int i = 1; i <= 3; ++i)
        d().addStep(QStringLiteral("C1"), i, QStringLiteral("步骤%1").arg(i), 10);
    auto w = openWindow<TFrmCs_SkinConfig>(d());
    QCOMPARE(w->steps().size(), 3);
    w->btnAddLc->click();
    QCOMPARE(w->steps().size(), 4);
    // The new step takes the number after the last one: three saved steps give FlowID 4.
    QCOMPARE(w->steps().last().FlowID, 4);
    edit(w->gridStep, 3, 1, QStringLiteral("收尾"));
    w->btnSaveLc->click();
    w->gridStep->selectRow(1);
    w->btnInsertLc->click();
    // Inserting at row 1 puts a new row at index 1 numbered 2, and the old step 2 moves to index 2
    // keeping its number. Nothing is renumbered, so the saved order is 1, 2, 2, 3, 4.
    QCOMPARE(w->steps().at(1).FlowID, 2);
    QCOMPARE(w->steps().at(2).FlowID, 2);
    edit(w->gridStep, 1, 1, QStringLiteral("插入"));
    w->btnSaveLc->click();
    QVERIFY(shown().isEmpty());
    QList<int> numbers;
    for (const SkinStep &s : d().base().steps(QStringLiteral("C1")))
        numbers << s.FlowID;
    QCOMPARE(numbers, (QList<int>{1, 2, 2, 3, 4}));
    w->gridStep->selectRow(0);
    // Deleting row 0 shows no prompt and takes the five saved steps down to 4.
    w->btnDelLc->click();
    QVERIFY(shown().isEmpty());
    QCOMPARE(d().base().savedStepCount(QStringLiteral("C1")), 4);
    // Without a course: refused.
    d().db().exec(QStringLiteral("DELETE FROM Cs_SkinMrLcConfig"));
    auto empty = openWindow<TFrmCs_SkinConfig>(d());
    empty->btnAddLc->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("请先增加疗程!")});
}

void TestSkinWindows::phrasePagesWithoutTypes()
{
    auto w = openWindow<TFrmCs_SkinConfig>(d());
    // phrasePages[i] belongs to tab i + 1. Tab 1 has no types, so "新增" there is refused with a
    // message.
    w->pgc->setCurrentIndex(1);
    QCOMPARE(w->pgc->tabText(1), QStringLiteral("客户资料"));
    w->btnAdd->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("信息类别为空!")});
    // The skin test page lists its four types and adds under the current one.
    d().ws.prompter.clear();
    w->pgc->setCurrentIndex(2);
    QCOMPARE(w->phrasePages[1].types->rowCount(), 4);
    w->btnAdd->click();
    // Two adds under the current type give two rows with different ItemCode values.
    w->btnAdd->click();
    QCOMPARE(w->phrasePages[1].phrases->rowCount(), 2);
    QVERIFY(w->phrasePages[1].phrases->row(0).ItemCode != w->phrasePages[1].phrases->row(1).ItemCode);
    edit(w->phrasePages[1].phraseGrid, 0, 1, QStringLiteral("面部"));
    edit(w->phrasePages[1].phraseGrid, 1, 1, QStringLiteral("颈部"));
    w->BtnSave->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    // Both rows are saved under '001', the test page's type selected when the page opens.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = '001'")), 2);
    // Deleting asks first.
    d().ws.prompter.clear();
    // The queued answer says yes to the delete question, so one of the two phrases is removed.
    d().ws.prompter.answers = {true};
    w->btnDel->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("要删除该记录吗?")});
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_SkinCheckTypeDetail WHERE ItemTypeID = '001'")), 1);
}

void TestSkinWindows::answerWithCourseAndTexts()
{
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"));
    auto w = openWindow<TFrmCs_SkinConfig>(d());
    w->pgc->setCurrentIndex(3);
    TFrmCs_SkinConfig::PhrasePage &p = w->phrasePages[2];
    QCOMPARE(p.types->rowCount(), 8);
    // Row 1 is selected, and the check further down finds the answer under type "007".
    p.typeGrid->selectRow(1);
    w->btnAdd->click();
    edit(p.phraseGrid, 0, 1, QStringLiteral("轻微"));
    w->cbxLcLink->setCurrentIndex(w->cbxLcLink->findData(QStringLiteral("C1")));
    // setCurrentIndex does not emit activated, so the test emits it to link the answer to course
    // C1.
    emit w->cbxLcLink->activated(w->cbxLcLink->currentIndex());
    w->EdtFenXiJieGuo->setPlainText(QStringLiteral("唇部缺水"));
    w->EdtTiShiNeiRong->setPlainText(QStringLiteral("注意唇周"));
    w->BtnSave->click();
    QCOMPARE(shown(), QStringList{QStringLiteral("保存成功!")});
    const QList<SkinPhrase> answers = d().base().phrases(QStringLiteral("007"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].ItemName, QStringLiteral("轻微"));
    QCOMPARE(answers[0].ItemLinkID, QStringLiteral("C1"));
    // The texts are stored as rich text and compared here as plain text.
    QCOMPARE(richPlainText(answers[0].FenXiJieGuo), QStringLiteral("唇部缺水"));
    QCOMPARE(richPlainText(answers[0].TiShiNeiRong), QStringLiteral("注意唇周"));
}

// The menu and the base data's pages as the beautician meets them: they
// fit the docking panel of a 1024 x 768 screen.
void TestSkinWindows::looks()
{
    // Seeds a course, two steps and phrases so that each page has rows to show.
    d().addCourse(QStringLiteral("C1"), QStringLiteral("补水疗程"), QStringLiteral("敷补水面膜"), QStringLiteral("早晚温水洁面"));
    d().addStep(QStringLiteral("C1"), 1, QStringLiteral("深层清洁"), 15, QStringLiteral("洁面乳"));
    d().addStep(QStringLiteral("C1"), 2, QStringLiteral("导入精华"), 20, QStringLiteral("导入仪"));
    d().addPhrase(QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("面部"));
    d().addPhrase(QStringLiteral("006"), QStringLiteral("A1"), QStringLiteral("轻微"), QStringLiteral("眼周轻微缺水"),
                  QStringLiteral("注意眼周"), QStringLiteral("C1"));
    TFrmQT_SkinCheckIndex menu(*d().ws.ctx);
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.resize(1024, 700);
    menu.show();
    menu.btnSkinOtherExecute();
    lookAtScreen(&menu, QStringLiteral("skin_menu"));
    auto w = openWindow<TFrmCs_SkinConfig>(d());
    QVERIFY(fitsDocked(w.get()));
    const char *names[] = {"skin_config_courses", "skin_config_clients", "skin_config_tests", "skin_config_analysis"};
    for (int page = 0; page < 4; ++page) {
        w->pgc->setCurrentIndex(page);
        // The skin test page needs a type selected before its phrase list shows the seeded '001'
        // phrase.
        if (page == 2)
            w->phrasePages[1].typeGrid->selectRow(0);
        // Each snapshot is named in tab order from names.
        lookAtScreen(w.get(), QLatin1String(names[page]));
    }
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSkinWindows)
#include "tst_skinwindows.moc"
