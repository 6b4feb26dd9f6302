// The entrance and exit windows and the count-card deduction dialog,
// driven offscreen: the swipe on the stripe simulator, the hint and the
// sounds, the password and the question, the cancel, the exit's result
// panel, the right of the deduction and its typing rule.
#include "core/devices/CardSimulator.h"
#include "core/ui/CardNumberEdit.h"
#include "members/CardStore.h"
#include "members/ui/UntQT_MemberShuKaEnter.h"
#include "members/ui/UntQT_MemberShuKaLeave.h"
#include "members/ui/UntQT_ReduceJiCiCardTimes.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// The dialogs answered from a script.
struct ScriptedDialogs : SwipeDialogs
{
    QStringList keyboardAnswers;
    QStringList keyboardTitles;
    AuditOutcome audit;
    QString reason = QStringLiteral("n");
    int deductions = 0;
    QString keyboard(AppContext &, QWidget *, const QString &title) override
    {
        keyboardTitles << title;
        return keyboardAnswers.isEmpty() ? QString() : keyboardAnswers.takeFirst();
    }
    AuditOutcome authorise(AppContext &, QWidget *, const QString &) override { return audit; }
    QString cancelReason(AppContext &, QWidget *) override { return reason; }
    void deduction(AppContext &, QWidget *) override { ++deductions; }
};

// The fitness desk: the sample cards, the stripe simulator holding the
// count card, both sounds on, receipts to PDF files.
struct FitnessDesk
{
    explicit FitnessDesk(const QString &login = QStringLiteral("002")) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(login);
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
        const IniFile ini = ws.ctx->ini();
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        ini.write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfDir.path());
        CardSimulatorFile(QDir(t.dir()).filePath(QStringLiteral("CardSim.json")))
            .save(QJsonDocument::fromJson(R"({"magnetic":{"present":true,"tracks":{"1":"JC0001"}}})").object());
        setting(QStringLiteral("isKouJiCiardOnEnter"), QStringLiteral("c"));
        local(QStringLiteral("isSkSuccessVoice"), QStringLiteral("y"));
        local(QStringLiteral("isSkFaileVoice"), QStringLiteral("y"));
    }
    void setting(const QString &column, const QString &value) { ws.ctx->Mz_Dm->qrySys_config.setValue(column, value); }
    void local(const QString &column, const QString &value) { ws.ctx->Mz_Dm->qrySys_LocalConfig.setValue(column, value); }

    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(*ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        if constexpr (!std::is_same_v<W, TFrmQT_ReduceJiCiCardTimes>) {
            w->setDialogs(std::move(d));
            w->setSoundPlayer([this](const QString &path) { sounds << QFileInfo(path).fileName(); });
        }
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not shown");
        return w;
    }
    void swipe(MemberSwipeWindow &w, const QString &number)
    {
        w.EdtMemberCode->setText(number);
        QTest::keyClick(w.EdtMemberCode, Qt::Key_Return);
    }
    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    Money value(const QString &card)
    {
        return Money::fromVariant(ws.db().scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {card}));
    }

    TestDb t;
    Workstation ws;
    SampleCards keys;
    QTemporaryDir pdfDir;
    ScriptedDialogs *dialogs = nullptr;
    QStringList sounds;
};

QStringList hintLines(const TFrmQT_MemberShuKaEnter &w)
{
    return w.HintMemo->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestMemberSwipeWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void entranceOnTheStripe();
    void refusalInTheHint();
    void passwordAndQuestion();
    void cancelFromTheList();
    void deductionNeedsRight44();
    void icReaderNotSetUp();
    void refreshWaitsWhileBusy();
    void exitSwipe();
    void escapeLeavesBothWindows();
    void deductionTyping_data();
    void deductionTyping();
    void deductionWithoutLookup();
    void screens();
};

// The count card swiped on the stripe simulator (F3) enters: the hint with
// the member's lines, the bill in the list, the success sound, the receipt.
void TestMemberSwipeWindows::entranceOnTheStripe()
{
    FitnessDesk d;
    d.local(QStringLiteral("isShuaKaPrintXP"), QStringLiteral("y"));
    d.ws.db().exec(QStringLiteral("UPDATE HY_Member SET StartDate = '2024-01-01' WHERE CardCode = 'JC0001'"));
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    QCOMPARE(w->windowTitle(), QStringLiteral("会员刷卡进场"));
    QCOMPARE(w->ShuXinTimer->interval(), 1800000);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QVERIFY(w->panelShown());
    const QStringList lines = hintLines(*w);
    QCOMPARE(lines.mid(0, 3), (QStringList{" ", "      会员入场刷卡提示", " "}));
    QVERIFY(lines.contains(QStringLiteral("  卡面编号:F0004")));
    QVERIFY(lines.contains(QStringLiteral("  卡中余额:9")));
    QCOMPARE(w->bills().size(), 1);
    QCOMPARE(w->bills().first().KTSN, QStringLiteral("KT2403050001"));
    QCOMPARE(d.sounds, QStringList{QStringLiteral("有效卡.wav")});
    QVERIFY(w->EdtMemberCode->text().isEmpty());
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(9));
    QCOMPARE(d.pdfs().size(), 1);
    const QString receipt = pdfText(QDir(d.pdfDir.path()).filePath(d.pdfs().first()));
    if (!receipt.isEmpty()) {
        QVERIFY(receipt.contains(QStringLiteral("卡面编号:F0004")));
        QVERIFY(receipt.contains(QStringLiteral("卡中次数:9")));
        QVERIFY(receipt.contains(QStringLiteral("上次抵店:2024-03-05")));
    }
    // The refresh hides the panel and keeps the member listed (under "c").
    w->btnRefresh->click();
    QVERIFY(!w->panelShown());
    QCOMPARE(w->bills().size(), 1);
    QCOMPARE(w->lblFooter->text(), QStringLiteral("人数: 1"));
}

void TestMemberSwipeWindows::refusalInTheHint()
{
    FitnessDesk d;
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    d.swipe(*w, QStringLiteral("GS0001"));
    QCOMPARE(hintLines(*w).mid(3), (QStringList{"  F0007", " ", "  卡被挂失"}));
    QCOMPARE(d.sounds, QStringList{QStringLiteral("无效卡.wav")});
    d.swipe(*w, QString());
    QCOMPARE(hintLines(*w).last(), QStringLiteral("  请刷卡"));
    QCOMPARE(w->busy, QStringLiteral("y"));
    // The failure sound off: nothing heard.
    d.local(QStringLiteral("isSkFaileVoice"), QStringLiteral("n"));
    d.swipe(*w, QStringLiteral("NOPE"));
    QCOMPARE(d.sounds.size(), 2);
}

// A card with a password asks for it on the keyboard; a wrong one refuses.
// Under "c" a count card inside is asked about; No takes nothing.
void TestMemberSwipeWindows::passwordAndQuestion()
{
    FitnessDesk d;
    d.ws.db().exec(QStringLiteral("UPDATE HY_Member SET Password = ? WHERE CardCode = 'JC0001'"), {cardPasswordToStore(QStringLiteral("1234"))});
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    d.dialogs->keyboardAnswers = {QStringLiteral("9999")};
    d.swipe(*w, QStringLiteral("JC0001"));
    QCOMPARE(d.dialogs->keyboardTitles, QStringList{QStringLiteral("请输入会员卡密码")});
    QCOMPARE(hintLines(*w).last(), QStringLiteral("密码输入错误"));
    QCOMPARE(w->bills().size(), 0);
    // The password is taken as typed: a blank before it is another password.
    d.dialogs->keyboardAnswers = {QStringLiteral(" 1234")};
    d.swipe(*w, QStringLiteral("JC0001"));
    QCOMPARE(hintLines(*w).last(), QStringLiteral("密码输入错误"));
    QCOMPARE(w->bills().size(), 0);
    d.dialogs->keyboardAnswers = {QStringLiteral("1234")};
    d.swipe(*w, QStringLiteral("JC0001"));
    QCOMPARE(w->bills().size(), 1);

    d.ws.prompter.answers = {false};
    d.dialogs->keyboardAnswers = {QStringLiteral("1234")};
    d.swipe(*w, QStringLiteral("JC0001"));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral(" 该次卡已入场,是否再刷卡扣一次?"));
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(9));
    QCOMPARE(d.sounds.last(), QStringLiteral("无效卡.wav"));
}

// The cancel asks a supervisor (the cashier may not cancel alone), asks
// again and gives the use back.
void TestMemberSwipeWindows::cancelFromTheList()
{
    FitnessDesk d;
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    d.swipe(*w, QStringLiteral("JC0001"));
    QCOMPARE(w->bills().size(), 1);
    d.dialogs->audit.AuditorName = QStringLiteral("经理");
    d.dialogs->audit.AuditResult = QStringLiteral("n");
    w->btnDelete->click(); // refused: nothing asked, nothing cancelled
    QCOMPARE(w->bills().size(), 1);
    d.dialogs->audit.AuditResult = QStringLiteral("刷错卡");
    d.ws.prompter.answers = {true};
    w->btnDelete->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("确认要删除F0004:王五客单吗?"));
    QVERIFY(d.ws.prompter.shown.last().defaultNo);
    QCOMPARE(w->bills().size(), 0);
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(10));
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT KeyAuditOperator FROM CY_OpenDisk WHERE MemberCode = 'JC0001'")).toString(),
             QStringLiteral("经理"));
}

void TestMemberSwipeWindows::deductionNeedsRight44()
{
    FitnessDesk cashier;
    auto w = cashier.open<TFrmQT_MemberShuKaLeave>();
    w->btnReduceCiCard->click();
    QCOMPARE(cashier.ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(cashier.dialogs->deductions, 0);
    w.reset();
    FitnessDesk admin(QStringLiteral("001"));
    auto e = admin.open<TFrmQT_MemberShuKaEnter>();
    e->btnReduceCiCard->click();
    QCOMPARE(admin.dialogs->deductions, 1);
}

void TestMemberSwipeWindows::icReaderNotSetUp()
{
    FitnessDesk d;
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!"));
    QCOMPARE(w->bills().size(), 0);
}

// The refresh does nothing while a swipe or cancel runs.
void TestMemberSwipeWindows::refreshWaitsWhileBusy()
{
    FitnessDesk d;
    auto w = d.open<TFrmQT_MemberShuKaEnter>();
    d.swipe(*w, QStringLiteral("IC0001"));
    d.ws.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLeaveHand = 'y'"));
    w->busy = QStringLiteral("n");
    w->ShuXinTimerTimer();
    QCOMPARE(w->bills().size(), 1);
    QVERIFY(w->panelShown());
    w->busy = QStringLiteral("y");
    w->ShuXinTimerTimer();
    QCOMPARE(w->bills().size(), 0);
}

// The exit: the result panel with the face number and the entrance time,
// then the list read again without the member.
void TestMemberSwipeWindows::exitSwipe()
{
    FitnessDesk d;
    {
        auto e = d.open<TFrmQT_MemberShuKaEnter>();
        d.swipe(*e, QStringLiteral("JC0001"));
    }
    auto w = d.open<TFrmQT_MemberShuKaLeave>();
    w->setPauseMs(0);
    QCOMPARE(w->windowTitle(), QStringLiteral("会员刷卡离场"));
    QCOMPARE(w->bills().size(), 1);
    d.sounds.clear();
    d.swipe(*w, QStringLiteral("f0004"));
    QVERIFY(w->panelShown());
    QCOMPARE(w->LabelCardCode->text(), QStringLiteral("F0004"));
    QCOMPARE(w->LabelEnterTime->text(), QStringLiteral("09:30"));
    QCOMPARE(w->LabelCardError->text(), QStringLiteral("刷卡离场成功"));
    QCOMPARE(d.sounds, QStringList{QStringLiteral("有效卡.wav")});
    QCOMPARE(w->busy, QStringLiteral("n"));
    QTRY_COMPARE(w->busy, QStringLiteral("y"));
    QCOMPARE(w->bills().size(), 0);
    QVERIFY(!w->panelShown());
    // An empty swipe says so and plays the failure sound.
    d.swipe(*w, QString());
    QCOMPARE(w->LabelCardError->text(), QStringLiteral("请刷卡"));
    QCOMPARE(d.sounds.last(), QStringLiteral("无效卡.wav"));
}

// "Esc 退出": Esc in the card field closes the entrance and the exit
// window, opened again each time.
void TestMemberSwipeWindows::escapeLeavesBothWindows()
{
    FitnessDesk d;
    for (int round = 0; round < 2; ++round) {
        auto in = d.open<TFrmQT_MemberShuKaEnter>();
        QCOMPARE(in->BtnExit->text(), QStringLiteral("Esc 退出"));
        in->EdtMemberCode->setFocus();
        QTest::keyClick(in->EdtMemberCode, Qt::Key_Escape);
        QVERIFY(!in->isVisible());
        auto out = d.open<TFrmQT_MemberShuKaLeave>();
        out->EdtMemberCode->setFocus();
        QTest::keyClick(out->EdtMemberCode, Qt::Key_Escape);
        QVERIFY(!out->isVisible());
    }
}

// A number typed by hand counts when its Enter comes within 300 ms of its
// first key; at 301 ms it is ignored without a word.
void TestMemberSwipeWindows::deductionTyping_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("lookedUp");
    QTest::newRow("300 ms") << 300 << true;
    QTest::newRow("301 ms") << 301 << false;
}

void TestMemberSwipeWindows::deductionTyping()
{
    QFETCH(int, ms);
    QFETCH(bool, lookedUp);
    FitnessDesk d;
    auto w = d.open<TFrmQT_ReduceJiCiCardTimes>();
    QCOMPARE(w->windowTitle(), QStringLiteral("次卡手工扣减次数"));
    // A dialog framed by the window manager, as the other pop-ups.
    QCOMPARE(w->windowType(), Qt::Dialog);
    QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
    w->EdtCardID->setFocus();
    QTest::keyClicks(w->EdtCardID, QStringLiteral("F0004"));
    d.ws.clock.advanceMs(ms);
    QTest::keyClick(w->EdtCardID, Qt::Key_Return);
    QCOMPARE(w->EdtCardFaceID->text(), lookedUp ? QStringLiteral("F0004") : QString());
    QCOMPARE(d.ws.prompter.shown.size(), 0);
    if (!lookedUp)
        return;
    QCOMPARE(w->EdtPersonName->text(), QStringLiteral("王五"));
    QCOMPARE(w->EdtOldCardValue->text(), QStringLiteral("10"));
    // What is not a number writes nothing.
    QTest::keyClicks(w->EdtReduceTimes, QStringLiteral("-"));
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入扣减次数!"));
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(10));
    w->EdtReduceTimes->setText(QStringLiteral("3"));
    QTest::keyClick(w->EdtReduceTimes, Qt::Key_Plus);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(w->Result, QStringLiteral("y"));
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(7));
}

// "[+] 确定" before any lookup looks the number up itself, whatever the
// typing; a number changed after the lookup must be entered again.
void TestMemberSwipeWindows::deductionWithoutLookup()
{
    FitnessDesk d;
    auto w = d.open<TFrmQT_ReduceJiCiCardTimes>();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请刷卡/输入卡号!"));
    w->EdtCardID->setText(QStringLiteral("IC0001"));
    w->EdtReduceTimes->setText(QStringLiteral("1"));
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该卡不存在或停用!"));
    w->EdtCardID->setText(QStringLiteral("JC0001"));
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("操作成功!"));
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(9));

    auto again = d.open<TFrmQT_ReduceJiCiCardTimes>();
    again->EdtCardID->fillFromDevice(QStringLiteral("JC0001"));
    again->EdtCardID->setText(QStringLiteral("F0001"));
    again->EdtReduceTimes->setText(QStringLiteral("1"));
    again->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入卡芯编号后回车!"));
    QCOMPARE(d.value(QStringLiteral("JC0001")), Money::fromYuan(9));
}

// The three windows fit a 1024 x 768 screen docked beside the menu, after
// a swipe has filled the entrance list (pictures with LUMBA_SCREENSHOT_DIR).
void TestMemberSwipeWindows::screens()
{
    FitnessDesk d;
    auto enter = d.open<TFrmQT_MemberShuKaEnter>();
    d.swipe(*enter, QStringLiteral("JC0001"));
    QVERIFY2(fitsDocked(enter.get()), qPrintable(QString::number(enter->minimumSizeHint().width())));
    lookAtScreen(enter.get(), QStringLiteral("swipe_enter"));
    auto leave = d.open<TFrmQT_MemberShuKaLeave>();
    QVERIFY2(fitsDocked(leave.get()), qPrintable(QString::number(leave->minimumSizeHint().width())));
    lookAtScreen(leave.get(), QStringLiteral("swipe_leave"));
    auto reduce = d.open<TFrmQT_ReduceJiCiCardTimes>();
    QVERIFY(reduce->minimumSizeHint().width() <= 1024 && reduce->minimumSizeHint().height() <= 768);
    lookAtScreen(reduce.get(), QStringLiteral("swipe_reduce"));
}

QTEST_MAIN(TestMemberSwipeWindows)
#include "tst_memberswipewindows.moc"
