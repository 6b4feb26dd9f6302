// Pre-issuing cards and selling them, offscreen, on the card simulator:
// the proposed numbers per medium, the checks before anything is written
// to a card, the pre-issued row, and the activation window opening the
// record form of the card's kind.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/devices/CardReaders.h"
#include "core/devices/CardSimulator.h"
#include "members/CardMedia.h"
#include "members/CardPreIssue.h"
#include "members/CardStore.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/UntHY_QianTaiDkFk.h"
#include "members/ui/UntHY_TiQianYuFaKa.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// A fixed moment with milliseconds. The proposed stripe and IC numbers follow its time as hours,
// minutes, seconds and milliseconds, so 15:04:05.120 gives 150405120.
const QDateTime kNow(QDate(2026, 12, 14), QTime(15, 4, 5, 120));

// One workstation on a test database with the sample cards, logged in as 001 and clocked at kNow.
// Both card media point at the simulator, and a stripe card is present with no track written yet.
struct Desk
{
    Desk() : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(kNow);
        const IniFile ini = ws.ctx->ini();
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("IcCardDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        // A blank stripe makes track() start empty, so any text on track 1 later was written by
        // the window.
        simulator(R"({"magnetic":{"present":true}})");
    }
    void simulator(const char *json)
    {
        CardSimulatorFile(sim()).save(QJsonDocument::fromJson(json).object());
    }
    QString sim() const { return QDir(t.dir()).filePath(QStringLiteral("CardSim.json")); }
    // Returns track 1 of the simulated stripe as saved in the simulator file, or an empty string
    // before anything was written.
    QString track() const
    {
        return CardSimulatorFile(sim()).reader(QStringLiteral("magnetic")).value(QStringLiteral("tracks")).toObject().value(
            QStringLiteral("1")).toString();
    }
    // The system row is cached in qrySys_system, so it is reloaded after the update; otherwise
    // windows would keep the old reader kind.
    void icCardType(const QString &type)
    {
        ws.db().exec(QStringLiteral("UPDATE sys_system SET IcCardType = ?"), {type});
        ws.ctx->Mz_Dm->qrySys_system.reload();
    }
    std::unique_ptr<TFrmHY_TiQianYuFaKa> preIssue()
    {
        // Delete-on-close is turned off because the unique_ptr owns the window, and a delete by Qt
        // on close would leave that pointer dangling.
        auto w = std::make_unique<TFrmHY_TiQianYuFaKa>(*ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    std::unique_ptr<TFrmHY_QianTaiDkFk> activation()
    {
        auto w = std::make_unique<TFrmHY_QianTaiDkFk>(*ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // runModal is replaced so no record form runs a modal loop. It records the class name
        // without namespace, OpenMode, ActivateMode and the first card code (for example
        // "TFrmHY_JiCiCardDetail mod y P1"), runs onForm if a test set one, and returns 0.
        w->runModal = [this](TFrmPub_UntLogoForm *f) {
            auto *form = qobject_cast<CardRecordWindow *>(f);
            opened << QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1) + QLatin1Char(' ')
                          + form->OpenMode + QLatin1Char(' ') + form->ActivateMode + QLatin1Char(' ')
                          + (form->cards().isEmpty() ? QString() : form->cards().first().CardCode);
            if (onForm)
                onForm(form);
            return 0;
        };
        w->show();
        return w;
    }
    Db &db() { return ws.db(); }
    TestDb t;
    Workstation ws;
    SampleCards keys;
    QStringList opened;
    std::function<void(CardRecordWindow *)> onForm;
};

// Clicks the group's button with that id, so the window reacts as it would to an operator's click.
void choose(QButtonGroup *g, int id)
{
    g->button(id)->click();
}

// Selects by item data, the type key. An unknown key gives findData's -1 and leaves no type
// chosen.
void pickType(TFrmHY_TiQianYuFaKa *w, const QString &id)
{
    w->EdtCardType->setCurrentIndex(w->EdtCardType->findData(id));
}

// Runs a single-value query, reading 0 when it yields nothing.
int count(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params, 0).toInt();
}

} // namespace

class tst_CardPreIssue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void proposedNumbers();
    void stripeCardIssued();
    void contactCardIssued();
    void refusalsBeforeAnyWrite_data();
    void refusalsBeforeAnyWrite();
    void rfSerial();
    void activationRefusals_data();
    void activationRefusals();
    void activationOpensKindsForm();
    void activationThroughForm();
    void looks();
};

void tst_CardPreIssue::proposedNumbers()
{
    Desk d;
    auto w = d.preIssue();
    QCOMPARE(w->windowTitle(), QStringLiteral("会员预发卡"));
    QCOMPARE(w->medium(), CardMedium::Id);
    QCOMPARE(w->chosenKind(), QStringLiteral("ShiDuanCard"));
    QVERIFY(w->EdtCardCode->text().isEmpty());
    QCOMPARE(w->EdtCardType->count(), 5);
    // A typed number is replaced when the medium changes to stripe, and the proposal comes from
    // the clock: 15:04:05.120 gives 150405120.
    w->EdtCardCode->setText(QStringLiteral("88001"));
    choose(w->EdtKaJieZhi, int(CardMedium::Stripe));
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("150405120"));
    // 1001 ms later the clock reads 15:04:06.121, hence the IC proposal 150406121.
    d.ws.clock.set(kNow.addMSecs(1001));
    choose(w->EdtKaJieZhi, int(CardMedium::Ic)); // no IC reader set: proposed as well
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("150406121"));
    QVERIFY(w->EdtCardCode->isEnabled());
    // Switching to Id keeps whatever is typed instead of proposing a number.
    w->EdtCardCode->setText(QStringLiteral("88002"));
    choose(w->EdtKaJieZhi, int(CardMedium::Id));
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("88002"));
    // An RF reader: the serial will be the number; nothing to type.
    d.icCardType(QStringLiteral("2"));
    choose(w->EdtKaJieZhi, int(CardMedium::Ic));
    QVERIFY(!w->EdtCardCode->isEnabled());
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("88002"));
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// A stripe card: the number is written on the stripe and the pre-issued
// row is appended with its values; a new number is proposed for the next.
void tst_CardPreIssue::stripeCardIssued()
{
    Desk d;
    auto w = d.preIssue();
    choose(w->EdtKaJieZhi, int(CardMedium::Stripe));
    choose(w->EdtCardYT, 3); // 充值卡
    pickType(w.get(), QStringLiteral("03"));
    const QString number = w->EdtCardCode->text();
    QCOMPARE(number, QStringLiteral("150405120"));
    // Moving the clock a minute before issuing shows that the issued number is the one already in
    // the box. The next proposal, made at 15:05:05.120, is 150505120.
    d.ws.clock.set(kNow.addSecs(60));
    // PageDown in the number box issues the card just as the OK button does.
    QTest::keyClick(w->EdtCardCode, Qt::Key_PageDown);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("预发卡成功!")});
    // The stripe now carries the number that was proposed.
    QCOMPARE(d.track(), number);
    const MemberCard c = *CardStore(d.db()).card(number);
    QCOMPARE(c.CardFaceID, number);
    QCOMPARE(c.CardGroupID, QStringLiteral("IdCard"));
    QCOMPARE(c.CardTypeID, QStringLiteral("03"));
    QCOMPARE(c.CardTypeName, QStringLiteral("十次卡"));
    // isBlankOut 'd' marks the row as pre-issued; the holder, start date and balances are still
    // empty.
    QCOMPARE(c.isBlankOut, QStringLiteral("d"));
    // A year from today whatever the type's own validity (90 days).
    QCOMPARE(c.EndDate, QStringLiteral("2027-12-14"));
    QCOMPARE(c.CreateDate, QStringLiteral("2026-12-14"));
    QCOMPARE(c.StartDate, QString());
    QCOMPARE(c.PrvRealDate, QString());
    QCOMPARE(c.Sex, QStringLiteral("男"));
    QCOMPARE(c.PaperTypeID, QStringLiteral("身份证"));
    QCOMPARE(c.isQianZhangXiaoFei, QStringLiteral("否"));
    QCOMPARE(c.isCalJiFenAndAgio, QStringLiteral("1"));
    QCOMPARE(c.AgioRate, Money::fromYuan(1));
    QVERIFY(c.MoneyOrTimes.isZero() && c.NowJiFen.isZero() && c.SumJiFen.isZero() && c.CzSumMoney.isZero());
    QCOMPARE(c.isFuCard, QStringLiteral("n"));
    QCOMPARE(c.HotelID, QStringLiteral("01"));
    QCOMPARE(c.Operator, QStringLiteral("管理员"));
    QCOMPARE(c.ClientName, QString());
    // Pre-issuing books no value operation for the card.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = ?"), {number}), 0);
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("150505120"));
}

void tst_CardPreIssue::contactCardIssued()
{
    Desk d;
    // IcCardType 1 with a contact card present. The number written to the chip is read back
    // through a fresh reader set below.
    d.icCardType(QStringLiteral("1"));
    d.simulator(R"({"contact":{"present":true,"type":21,"code":"5e1b8d"}})");
    auto w = d.preIssue();
    choose(w->EdtKaJieZhi, int(CardMedium::Ic));
    // EdtCardYT 0 stores the group JiCiCard; id 3 stored IdCard in stripeCardIssued and id 2
    // stores JiFenCard in rfSerial.
    choose(w->EdtCardYT, 0); // 计次卡
    pickType(w.get(), QStringLiteral("03"));
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("预发卡成功!")});
    QCOMPARE(CardStore(d.db()).card(QStringLiteral("150405120"))->CardGroupID, QStringLiteral("JiCiCard"));
    ScriptedPrompter p;
    CardReaders readers(d.ws.ctx->ini(), p, createCardDevices(d.ws.ctx->ini(), d.t.dir(), {}));
    // Reading the chip with a separate prompter checks that the number reached the card, not only
    // the table.
    QCOMPARE(readIcCard(readers, p, QStringLiteral("1")).value_or(QString()), QStringLiteral("150405120"));

    // No card in the reader: nothing issued.
    d.ws.clock.set(kNow.addSecs(1));
    // After the clock moves, the medium click refills the box, so the refusal below is the
    // missing-card one and not the taken-number one.
    w->EdtKaJieZhiClick();
    d.simulator(R"({"contact":{"present":false}})");
    d.ws.prompter.clear();
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请插入SLE4442接触式IC卡!")});
    // Two pre-issued rows remain: the sample's YF0001 and the card issued above.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE isBlankOut = 'd'")), 2);
}

void tst_CardPreIssue::refusalsBeforeAnyWrite_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    // A number already in HY_Member is refused whatever its state, and gs0001 matches the stored
    // GS0001 despite the case.
    QTest::newRow("a card in use") << "IC0001" << "01" << "当前卡已发卡,请核查!";
    QTest::newRow("a pre-issued card") << "YF0001" << "01" << "当前卡已发卡,请核查!";
    QTest::newRow("a lost card, other case") << "gs0001" << "01" << "当前卡已发卡,请核查!";
    // Spaces alone count as an empty number.
    QTest::newRow("blank number") << "   " << "01" << "请先在卡芯编号输入框中刷卡!";
    QTest::newRow("no type") << "NEW1" << "" << "请选择卡类型!";
}

// A taken number, an empty number or no type: refused before the stripe
// is written, nothing appended.
void tst_CardPreIssue::refusalsBeforeAnyWrite()
{
    QFETCH(QString, number);
    QFETCH(QString, type);
    QFETCH(QString, message);
    Desk d;
    auto w = d.preIssue();
    choose(w->EdtKaJieZhi, int(CardMedium::Stripe));
    if (!type.isEmpty())
        pickType(w.get(), type);
    w->EdtCardCode->setText(number);
    // The row count is taken before the click, to show that the refusal appended nothing.
    const int cards = count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member"));
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{message});
    // An empty track proves the refusal came before any write to the card.
    QVERIFY(d.track().isEmpty());
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member")), cards);
}

// An RF card's serial becomes the number; a serial some card has already
// is refused after it was read.
void tst_CardPreIssue::rfSerial()
{
    Desk d;
    d.icCardType(QStringLiteral("2"));
    // The RF serial is hexadecimal, and the expected number is its 32-bit value read as signed:
    // 0xC0000001 is 3221225473, which wraps to -1073741823.
    d.simulator(R"({"rf":{"present":true,"serial":"C0000001"}})");
    auto w = d.preIssue();
    choose(w->EdtKaJieZhi, int(CardMedium::Ic));
    pickType(w.get(), QStringLiteral("02"));
    choose(w->EdtCardYT, 2); // 积分卡
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("预发卡成功!")});
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("-1073741823"));
    QCOMPARE(CardStore(d.db()).card(QStringLiteral("-1073741823"))->CardGroupID, QStringLiteral("JiFenCard"));
    d.ws.prompter.clear();
    // The same serial a second time is refused, because the first click stored it.
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("当前卡已发卡,请核查!")});
    d.simulator(R"({"rf":{"present":false}})");
    d.ws.prompter.clear();
    w->btnOK->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请把M1感应IC卡放在感应机上!")});
    // After both refusals, only YF0001 and the RF card are pre-issued rows.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE isBlankOut = 'd'")), 2);
}

void tst_CardPreIssue::activationRefusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    // Cards past the pre-issued state share one message. Numbers never issued, or given as a face
    // number, get the other.
    QTest::newRow("in use") << "IC0001" << "当前卡已发卡!";
    QTest::newRow("lost") << "GS0001" << "当前卡已发卡!";
    QTest::newRow("disabled") << "JY0001" << "当前卡已发卡!";
    QTest::newRow("unknown") << "NOSUCH" << "当前卡没有预发卡!";
    QTest::newRow("a face number is not a card number") << "F0006" << "当前卡没有预发卡!";
}

void tst_CardPreIssue::activationRefusals()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    Desk d;
    auto w = d.activation();
    QCOMPARE(w->windowTitle(), QStringLiteral("充值卡调卡发卡"));
    // Enter on an empty box neither looks anything up nor prompts.
    QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
    QVERIFY(d.ws.prompter.shown.isEmpty());
    w->EdtCardCode->setText(number);
    QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.texts(), QStringList{message});
    QVERIFY(d.opened.isEmpty());
    // After a refusal, focus stays in the number box for the next try.
    QCOMPARE(w->focusWidget(), w->EdtCardCode);
}

// Each kind opens its form in activation mode on the card; a sub-card
// opens nothing; the stripe reader's number works like a typed one.
void tst_CardPreIssue::activationOpensKindsForm()
{
    Desk d;
    // Four pre-issued rows, one per card group, each with its number also used as face number.
    const QString card = QStringLiteral(
        "INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, MoneyOrTimes, "
        "CreateDate, EndDate, isBlankOut) VALUES (?, ?, ?, '01', '金卡', '', 0, '2026-12-14', '2027-12-14', 'd')");
    d.db().exec(card, {"P1", "P1", "JiCiCard"});
    d.db().exec(card, {"P2", "P2", "ShiDuanCard"});
    d.db().exec(card, {"P3", "P3", "JiFenCard"});
    d.db().exec(card, {"P4", "P4", "FuCard"});
    auto w = d.activation();
    for (const QString n : {"P1", "P2", "P3", "P4"}) {
        w->EdtCardCode->setText(n);
        // ActivatePreIssuedCard works on the box's text. P4, a FuCard, adds nothing to opened.
        w->ActivatePreIssuedCard();
    }
    d.simulator(R"({"magnetic":{"present":true,"tracks":{"1":"YF0001"}}})");
    // The write-to-card button reads the stripe; YF0001 lands in the box and opens its form like a
    // typed number.
    w->btnWriteToCard->click();
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("YF0001"));
    QCOMPARE(d.opened, (QStringList{"TFrmHY_JiCiCardDetail mod y P1", "TFrmHY_ShiDuanCardDetail mod y P2",
                                    "TFrmHY_JFAgioCardDetail mod y P3", "TFrmHy_MemberDetail mod y YF0001"}));
    QVERIFY(d.ws.prompter.shown.isEmpty());
    // No reader set for "读IC卡".
    w->btnReadIcCard->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!")});
}

// Selling the pre-issued stored-value card through its form puts it in use.
void tst_CardPreIssue::activationThroughForm()
{
    Desk d;
    auto w = d.activation();
    // textEdited is emitted by hand because setText emits only textChanged, so anything listening
    // for operator edits sees the new name.
    d.onForm = [](CardRecordWindow *form) {
        form->show();
        form->EdtClientName->setText(QStringLiteral("新会员"));
        emit form->EdtClientName->textEdited(form->EdtClientName->text());
        form->BtnSave->click();
        form->close();
    };
    w->EdtCardCode->setText(QStringLiteral("YF0001"));
    // Key_Enter from the keypad triggers the lookup just as Return does.
    QTest::keyClick(w->EdtCardCode, Qt::Key_Enter);
    QCOMPARE(d.opened.size(), 1);
    // Saving the form put the card in use under the new holder.
    const MemberCard c = *CardStore(d.db()).card(QStringLiteral("YF0001"));
    QCOMPARE(c.isBlankOut, QStringLiteral("n"));
    QCOMPARE(c.ClientName, QStringLiteral("新会员"));
    // Selling it again is refused.
    d.ws.prompter.clear();
    // The box still holds YF0001, now in use, so a second activation is refused.
    w->ActivatePreIssuedCard();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("当前卡已发卡!")});
}

void tst_CardPreIssue::looks()
{
    Desk d;
    auto a = d.preIssue();
    // The pre-issue window must fit a screen 1024 pixels wide.
    QVERIFY(a->minimumSizeHint().width() <= 1024);
    lookAtScreen(a.get(), QStringLiteral("TFrmHY_TiQianYuFaKa"));
    auto b = d.activation();
    lookAtScreen(b.get(), QStringLiteral("TFrmHY_QianTaiDkFk"));
}

QTEST_MAIN(tst_CardPreIssue)
#include "tst_cardpreissue.moc"
