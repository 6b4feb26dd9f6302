// Message boxes of the programs: they belong to the window that asks, and a
// question that destroys data answers "否" to Enter.
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/NotYetAvailable.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace lumba;

namespace {

// Holds what answerNextBox read from the open message box. parent is a QPointer, so it reads null
// if that widget has since been destroyed.
struct SeenBox
{
    QPointer<QWidget> parent;
    QString text;
    QString defaultButton;
    QStringList buttons;
    // Width of the box when it was answered; it is compared against the title's width.
    int width = 0;
};

// Looks at the box once it is open, then answers it with the key.
void answerNextBox(SeenBox *seen, Qt::Key key)
{
    // A zero timer fires only once an event loop runs, which here is the box's own modal loop, so
    // the box is already open when it is read. seen must outlive that moment.
    QTimer::singleShot(0, [seen, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no modal QMessageBox is active, nothing is recorded and nothing is answered.
        if (!box)
            return;
        seen->parent = box->parentWidget();
        seen->width = box->width();
        seen->text = box->text();
        // A box without a default button leaves defaultButton as it was.
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        for (QAbstractButton *b : box->buttons())
            seen->buttons << b->text();
        // The key goes to the box and closes it, which returns control to the call that opened it.
        QTest::keyClick(box, key);
    });
}

} // namespace

class TestPrompter : public QObject
{
    Q_OBJECT
private slots:
    void boxBelongsToTheModalDialog();
    void boxBelongsToTheActiveWindow();
    void destructiveQuestionDefaultsToNo();
    void ordinaryQuestionDefaultsToYes();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void notYetAvailableTexts_data();
    void notYetAvailableTexts();
    void notYetAvailableForms();
};

void TestPrompter::boxBelongsToTheModalDialog()
{
    // A full-screen window with a modal dialog over it, as the lock screen
    // with its unlock dialog: the message of the dialog stands over the dialog.
    QWidget main;
    main.show();
    MessageBoxPrompter prompter(&main);
    QDialog cover(&main);
    // Both dialogs are application-modal. unlock is shown later, so it is the one on top.
    cover.setWindowModality(Qt::ApplicationModal);
    cover.show();
    QDialog unlock(&cover);
    unlock.setWindowModality(Qt::ApplicationModal);
    auto *field = new QLineEdit(&unlock);
    auto *ok = new QPushButton(QStringLiteral("确定"), &unlock);
    auto *layout = new QVBoxLayout(&unlock);
    layout->addWidget(field);
    layout->addWidget(ok);
    SeenBox seen;
    connect(ok, &QPushButton::clicked, &unlock, [&] { prompter.information(QStringLiteral("工号卡号不能为空!")); });
    unlock.show();
    // Asked before any box is open: the prompter picks the uppermost modal dialog, not the main
    // window it was built with.
    QCOMPARE(prompter.boxParent(), &unlock);
    // Queued before the click, because the click blocks in the box's loop until the box is
    // answered.
    answerNextBox(&seen, Qt::Key_Return);
    // click runs the slot at once, and the slot opens the box.
    ok->click();
    QCOMPARE(seen.text, QStringLiteral("工号卡号不能为空!"));
    QCOMPARE(seen.parent.data(), &unlock);
    // An information box offers only one button.
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("确定")});
}

void TestPrompter::boxBelongsToTheActiveWindow()
{
    QWidget main;
    main.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    MessageBoxPrompter prompter(&main);
    // With no modal dialog open, the active window wins over the widget passed to the constructor.
    QCOMPARE(prompter.boxParent(), &other);
    SeenBox seen;
    answerNextBox(&seen, Qt::Key_Return);
    prompter.warning(QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(seen.parent.data(), &other);
}

void TestPrompter::destructiveQuestionDefaultsToNo()
{
    QWidget main;
    main.show();
    MessageBoxPrompter prompter(&main);
    SeenBox seen;
    answerNextBox(&seen, Qt::Key_Return);
    // Return takes the default button, so a false answer shows that No is the default.
    QVERIFY(!prompter.destructiveQuestion(QStringLiteral("要删除该记录吗?")));
    QCOMPARE(seen.defaultButton, QStringLiteral("否"));
    // Exactly two buttons: Yes and No.
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(QStringLiteral("是")));
    // Esc answers No as well.
    answerNextBox(&seen, Qt::Key_Escape);
    QVERIFY(!prompter.destructiveQuestion(QStringLiteral("要删除该记录吗?")));
}

void TestPrompter::ordinaryQuestionDefaultsToYes()
{
    QWidget main;
    main.show();
    MessageBoxPrompter prompter(&main);
    SeenBox seen;
    answerNextBox(&seen, Qt::Key_Return);
    QVERIFY(prompter.question(QStringLiteral("继续吗?")));
    QCOMPARE(seen.defaultButton, QStringLiteral("是"));
}

void TestPrompter::boxIsWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("question");
    QTest::newRow("short message") << QStringLiteral("提示") << false;
    QTest::newRow("short question") << QStringLiteral("提示") << true;
    QTest::newRow("long title") << QStringLiteral("技师休假报走与报到的处理结果提示") << false;
}

// A short text must not squeeze the box until its title is cut off.
void TestPrompter::boxIsWideEnoughForItsTitle()
{
    QFETCH(QString, title);
    QFETCH(bool, question);
    QWidget main;
    main.show();
    MessageBoxPrompter prompter(&main);
    SeenBox seen;
    // Escape closes the box; its answer is not examined.
    answerNextBox(&seen, Qt::Key_Escape);
    if (question)
        prompter.question(QStringLiteral("继续吗?"), Prompter::Icon::Question, title);
    else
        prompter.information(QStringLiteral("保存成功!"), title);
    // The box is at least 320 pixels wide, whatever the text.
    QVERIFY(seen.width >= 320);
    // Measured in the font Qt uses for subwindow title bars. The box must be at least 160 pixels
    // wider than the title.
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
    QVERIFY2(seen.width >= titleWidth + 160, qPrintable(QString::number(seen.width)));
}

void TestPrompter::notYetAvailableTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // The expected text is the caption in Chinese quotes, followed by the fixed sentence.
    QTest::newRow("plain") << QStringLiteral("技师级别提成") << QStringLiteral("“技师级别提成”功能暂未开放。");
    // A leading "* " marker is dropped.
    QTest::newRow("menu marker") << QStringLiteral("* 员工请假") << QStringLiteral("“员工请假”功能暂未开放。");
    QTest::newRow("laid-out caption") << QStringLiteral("* 应 收 款") << QStringLiteral("“应收款”功能暂未开放。");
    // Every space is removed, inside the caption as well as at its ends.
    QTest::newRow("button spaces") << QStringLiteral(" 私  教 购 买 ") << QStringLiteral("“私教购买”功能暂未开放。");
}

void TestPrompter::notYetAvailableTexts()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QCOMPARE(notYetAvailableText(caption), text);
}

void TestPrompter::notYetAvailableForms()
{
    ScriptedPrompter scripted;
    // Both forms only record into the scripted prompter; no box opens.
    tellNotYetAvailable(scripted, QStringLiteral("* 项目材料成分"));
    tellAreaNotYetAvailable(scripted, QStringLiteral("员工档案"));
    QCOMPARE(scripted.shown.size(), 2);
    QCOMPARE(scripted.shown.at(0).text, QStringLiteral("“项目材料成分”功能暂未开放。"));
    // Shown as information, under the title 提示.
    QCOMPARE(scripted.shown.at(0).icon, Prompter::Icon::Information);
    QCOMPARE(scripted.shown.at(0).title, QStringLiteral("提示"));
    // The area form puts no quotes round the name.
    QCOMPARE(scripted.shown.at(1).text, QStringLiteral("员工档案功能暂未开放。"));

    QWidget holder;
    // Held in a QPointer so that the check below can see the page being freed.
    QPointer<QWidget> page = notYetAvailablePage(QStringLiteral("* 卡钟管理"), &holder);
    QCOMPARE(page->objectName(), QStringLiteral("notYetAvailable"));
    // The message label is found by its object name.
    auto *label = page->findChild<QLabel *>(QStringLiteral("lblMessage"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("“卡钟管理”功能暂未开放。"));
    // Closing the docked page frees it.
    page->show();
    page->close();
    // QTRY_VERIFY keeps processing events until the pointer clears, so a deletion that runs later
    // from the event loop still counts.
    QTRY_VERIFY(page.isNull());
}

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
