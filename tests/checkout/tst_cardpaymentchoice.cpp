// The card dialog of the checkout without its widgets: the card looked up
// by kind, typed numbers timed, password and fingerprint, the discount card
// and the on-account client, validity, the daily use limit and the
// supervisor rules of the OK step.
#include "checkout/CardPaymentChoice.h"
#include "core/devices/Fingerprint.h"
#include "members/CardStore.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// A fingerprint engine whose templates match when their texts are equal.
class FakeFingerprint : public FingerprintEngine
{
public:
    bool isAvailable() const override { return true; }
    // initEngine returns startOk, so a test can make the engine fail to start; init() sets it back
    // to true before every test because the fake lives as long as the test object.
    bool initEngine() override { return startOk; }
    void endEngine() override {}
    int createTemplateCache() override { return 1; }
    void freeTemplateCache(int) override {}
    void beginEnroll() override { enrolling = true; }
    void cancelEnroll() override { enrolling = false; }
    bool isEnrolling() const override { return enrolling; }
    QByteArray lastFingerJpeg() const override { return {}; }
    // Templates match only when their texts are exactly equal. Tests store plain strings such as
    // finger-a in a card's template column and capture the same string to get a match.
    bool verifyTemplates(const QString &a, const QString &b) const override { return a == b; }
    bool startOk = true;
    // Only beginEnroll and cancelEnroll change this, and only isEnrolling reads it.
    bool enrolling = false;
};

} // namespace

// Drives CardPaymentChoice directly, without widgets, against a fresh TestDb and CheckoutDesk for
// each test. Prompts go to the desk's prompter, supervisor audits and Member ini values go to the
// members below, and tests fill or read these to steer and check the dialog.
class TestCardPaymentChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;
    FakeFingerprint m_finger;
    // Every code the dialog passes to the audit callback, in call order. Tests compare it with
    // CardAudit or with an empty list to see whether a supervisor was asked.
    QStringList m_auditCodes;
    // Answers the audit callback hands out, first in first out. Once the list is empty it answers
    // n, so an audit a test did not expect is refused rather than granted.
    QStringList m_auditAnswers;
    // Values of the ini's Member section only; a key of any other section reads as an empty
    // string.
    QHash<QString, QString> m_ini;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    // Every text the prompter has shown so far in the current test, oldest first.
    QStringList shown() { return m_desk->ws.prompter.texts(); }

    // Builds and shows a dialog whose settings come from the database, with the fingerprint mode
    // replaced by fingerMode. The checkout date is fixed at 2024-03-05, so the validity and
    // daily-limit cases have a known today.
    std::unique_ptr<CardPaymentChoice> dialog(const QString &fingerMode = QStringLiteral("n"),
                                              const QString &operatorMayType = QStringLiteral("n"))
    {
        CardChoiceSettings settings = readCardChoiceSettings(db(), operatorMayType);
        settings.isLsMemberInFd = fingerMode;
        // The head-office connection is handed out only while desk().headOfficeUp is true;
        // otherwise the dialog gets null, which headOfficeGone relies on.
        CardChoiceEnvironment env{db(),
                                  [this]() -> Db * { return desk().headOfficeUp ? &desk().ws.ctx->PubDM.ZdAdoConn() : nullptr; },
                                  desk().ws.clock,
                                  desk().ws.prompter,
                                  [this](const QString &code) {
                                      m_auditCodes << code;
                                      // An empty answer list yields n, a refusal.
                                      return m_auditAnswers.isEmpty() ? QStringLiteral("n") : m_auditAnswers.takeFirst();
                                  },
                                  [this](const QString &section, const QString &key) {
                                      return section == QLatin1String("Member") ? m_ini.value(key) : QString();
                                  },
                                  &m_finger};
        auto d = std::make_unique<CardPaymentChoice>(std::move(env), settings);
        // Set after construction and before show(); every date in the tests is relative to it.
        d->CheckoutDate = QStringLiteral("2024-03-05");
        d->show();
        return d;
    }
    // Writes the password as members::cardPasswordToStore turns it, on the head-office connection
    // where the cards live.
    void setPassword(const QString &card, const QString &password)
    {
        desk().ws.ctx->PubDM.ZdAdoConn().exec(QStringLiteral("UPDATE HY_Member SET Password = ? WHERE CardCode = ?"),
                                              {members::cardPasswordToStore(password), card});
    }
    // The column name is joined into the SQL text, while the value and the card are bound as
    // parameters.
    void setCard(const QString &card, const QString &column, const QVariant &value)
    {
        // Column names come from the tests only.
        desk().ws.ctx->PubDM.ZdAdoConn().exec(QStringLiteral("UPDATE HY_Member SET ") + column + QStringLiteral(" = ? WHERE CardCode = ?"),
                                              {value, card});
    }
    // A number typed on the page's edit, Enter `ms` after the first key.
    void type(CardPaymentChoice &d, const QString &number, int ms)
    {
        // Picks the edit of the current page: stored value, points, or otherwise the count edit,
        // which the Count page and every other page share here.
        QString &edit = d.page == CardPage::StoredValue ? d.EdtIdCardCode
                        : d.page == CardPage::Points    ? d.EdtJiFenCard
                                                        : d.EdtJiCiCardNo;
        // keyPressed sees the edit before the number is written into it, which marks the first
        // key. The clock then moves on by ms before Enter, so ms is the typing time the dialog
        // judges.
        d.keyPressed(edit);
        edit = number;
        desk().ws.clock.advanceMs(ms);
        d.enterNumber();
    }

private slots:
    void init()
    {
        // Each test gets its own database and desk, so rows changed by one test do not leak into
        // the next.
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        m_auditCodes.clear();
        m_auditAnswers.clear();
        m_ini.clear();
        // fingerprintEngineDoesNotStart turns this off, and the fake is not rebuilt between tests.
        m_finger.startOk = true;
    }
    void cleanup()
    {
        // The desk goes before the database it was built on.
        m_desk.reset();
        m_testDb.reset();
    }

    // A sub-card pays through its main card, with its own password and type.
    void subCardOutputs()
    {
        setPassword(QStringLiteral("FC0001"), QStringLiteral("1234"));
        setCard(QStringLiteral("FC0001"), QStringLiteral("CardTypeID"), QStringLiteral("FK"));
        // The flag goes on the main card IC0001, yet it shows up in the output of the sub-card
        // FC0001.
        setCard(QStringLiteral("IC0001"), QStringLiteral("isQianZhangXiaoFei"), QStringLiteral("是"));
        auto d = dialog();
        type(*d, QStringLiteral("FC0001"), 100);
        // Looking up the sub-card shows both card faces and both client names, main card first and
        // sub-card second.
        QCOMPARE(d->shown.value(int(CardPage::StoredValue)).CardFaceID, QStringLiteral("正:F0001  副:F0002"));
        QCOMPARE(d->shown.value(int(CardPage::StoredValue)).ClientName, QStringLiteral("正:张三  副:张小三"));
        d->EdtIdCardPwd = QStringLiteral("12345");
        // Five digits against the stored 1234 are refused, and only the password message is shown.
        QVERIFY(!d->ok());
        QCOMPARE(shown(), QStringList{QStringLiteral("密码不正确,请重输!")});
        // The password box is taken without its surrounding blanks.
        d->EdtIdCardPwd = QStringLiteral(" 1234 ");
        QVERIFY(d->ok());
        // CardCode names the main card and AttachCardCode the sub-card. The balance and the credit
        // flag come from the main card, and the card type FK comes from the sub-card.
        QCOMPARE(d->out.CardCode, QStringLiteral("IC0001"));
        QCOMPARE(d->out.AttachCardCode, QStringLiteral("FC0001"));
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard"));
        QCOMPARE(d->out.CardBalance, Money::fromYuan(1000));
        QCOMPARE(d->out.CardUsableMoney, Money::fromYuan(1000));
        QCOMPARE(d->out.CardCanCredit, QStringLiteral("是"));
        QCOMPARE(d->out.CardTypeID, QStringLiteral("FK"));
    }

    // A sub-card whose main card is out of use.
    void subCardWithoutMainCard()
    {
        // With isBlankOut set to g on the main card, a lookup of its sub-card finds no main card
        // and fills no outputs.
        setCard(QStringLiteral("IC0001"), QStringLiteral("isBlankOut"), QStringLiteral("g"));
        auto d = dialog();
        type(*d, QStringLiteral("FC0001"), 100);
        QCOMPARE(shown(), QStringList{QStringLiteral("该副卡的正卡不存在!")});
        QCOMPARE(d->out.PayCardKind, QString());
    }

    // Each page finds only its kinds.
    void wrongKindNotFound()
    {
        auto d = dialog();
        // JF0001 is a points card typed on the default stored-value page, so no card is found.
        type(*d, QStringLiteral("JF0001"), 100);
        QCOMPARE(shown(), QStringList{QStringLiteral("会员卡中无此卡或被挂失或被禁用!")});
        // Pressing OK with no card found asks for a new swipe and empties the page.
        QVERIFY(!d->ok());
        QCOMPARE(shown().last(), QStringLiteral("请重新刷卡!"));
        QCOMPARE(d->EdtIdCardCode, QString()); // the page was cleared
    }

    void pointsCardNeedsNoPassword()
    {
        // The points card has a password, yet OK accepts without one.
        setPassword(QStringLiteral("JF0001"), QStringLiteral("9999"));
        auto d = dialog();
        d->setPage(CardPage::Points);
        type(*d, QStringLiteral("JF0001"), 50);
        QVERIFY(d->ok());
        QCOMPARE(d->out.PayCardKind, QStringLiteral("JiFenCard"));
        // A points card carries no balance and cannot be used on credit.
        QCOMPARE(d->out.CardBalance, Money());
        QCOMPARE(d->out.CardCanCredit, QStringLiteral("否"));
    }

    // A discount card needs no lookup, no password, and may have no number.
    void discountCard()
    {
        auto d = dialog();
        // The discount cards are loaded when the dialog is built, before their page is ever
        // opened.
        QVERIFY(!d->discountCards.isEmpty());
        d->setPage(CardPage::Discount);
        // OK on the discount page with nothing chosen is refused with the choose-a-card message.
        QVERIFY(!d->ok());
        QCOMPARE(shown(), QStringList{QStringLiteral("请选择优惠卡!")});
        // The card is chosen by its name, and its rate becomes CardAgioRate. CardCode and
        // CardTypeID stay empty.
        d->chooseDiscountCard(d->discountCards[0].YHKName);
        QVERIFY(d->ok());
        QCOMPARE(d->out.PayCardKind, QStringLiteral("YhkCard"));
        QCOMPARE(d->out.CardCode, QString());
        QCOMPARE(d->out.CardAgioRate, d->discountCards[0].AgioRate);
        QCOMPARE(d->out.CardTypeID, QString());
    }

    // The on-account client: at its limit refused, a cent below accepted.
    void onAccountLimit_data()
    {
        // Boundary of the limit check: with LimitMoney 1000, owing 1000 is refused while owing
        // 999.99 passes.
        QTest::addColumn<QString>("owed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << "1000" << false;
        QTest::newRow("a cent below") << "999.99" << true;
    }
    void onAccountLimit()
    {
        QFETCH(QString, owed);
        QFETCH(bool, accepted);
        // owed is bound as text, so both rows write the exact decimal given.
        desk().ws.ctx->PubDM.ZdAdoConn().exec(
            QStringLiteral("UPDATE HY_QianYueKF SET LimitMoney = 1000, GuaZhangMoney = ?, AgioRate = 0.9 WHERE WldwID = 'GZ0001'"),
            {owed});
        auto d = dialog();
        d->setPage(CardPage::OnAccount);
        QCOMPARE(d->visibleClients.size(), 1);
        // Queued answer that confirms the client-name question OK asks before accepting.
        desk().ws.prompter.answers << true;
        QCOMPARE(d->ok(), accepted);
        if (accepted) {
            QCOMPARE(shown(), QStringList{QStringLiteral("当前挂帐客户确实是宏达公司吗?")});
            QCOMPARE(d->out.CardCode, QStringLiteral("GZ0001"));
            QCOMPARE(d->out.PayCardKind, QStringLiteral("GuaZhang"));
            // CardBalance carries what the client owes, and CardUsableMoney carries its limit.
            QCOMPARE(d->out.CardBalance, Money::fromDouble(owed.toDouble()));
            QCOMPARE(d->out.CardUsableMoney, Money::fromYuan(1000));
            QCOMPARE(d->out.CardAgioRate, 0.9);
        } else {
            QCOMPARE(shown(), QStringList{QStringLiteral("已超出挂帐上限,该客户不能挂帐结帐!")});
        }
    }

    // The filter takes the text literally.
    void clientFilter()
    {
        auto d = dialog();
        d->setPage(CardPage::OnAccount);
        d->filterClients(QStringLiteral("宏达"));
        QCOMPARE(d->visibleClients.size(), 1);
        // A % finds nothing, so the text is not used as a LIKE wildcard. The lowercase gz0 still
        // finds client GZ0001.
        d->filterClients(QStringLiteral("%"));
        QCOMPARE(d->visibleClients.size(), 0);
        d->filterClients(QStringLiteral("gz0"));
        QCOMPARE(d->visibleClients.size(), 1);
        // Even with one client listed after filtering, OK is refused here.
        QVERIFY(!d->ok());
        d->filterClients(QStringLiteral("_"));
        QVERIFY(!d->ok());
        // A filter that leaves no client makes OK report that there are no on-account clients.
        QCOMPARE(shown().last(), QStringLiteral("没有挂帐客户,请先在会员管理中增加挂帐客户!"));
    }

    void validity_data()
    {
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<bool>("accepted");
        // Yesterday and an empty end date are refused; an end date equal to the checkout date is
        // accepted.
        QTest::newRow("yesterday") << "2024-03-04" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("today") << "2024-03-05" << true;
    }
    void validity()
    {
        QFETCH(QString, endDate);
        QFETCH(bool, accepted);
        setCard(QStringLiteral("IC0001"), QStringLiteral("EndDate"), endDate);
        auto d = dialog();
        type(*d, QStringLiteral("IC0001"), 10);
        QCOMPARE(d->ok(), accepted);
        QCOMPARE(shown(), accepted ? QStringList() : QStringList{QStringLiteral("当前日期大于卡的有效日期!")});
        // A card refused for its date still leaves its outputs filled from the lookup.
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard")); // outputs kept
    }

    // The main-card authorisation of the ini: stored-value and count cards ask.
    void mainCardAudit_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("asks");
        QTest::newRow("stored value") << int(CardPage::StoredValue) << "IC0001" << true;
        QTest::newRow("count") << int(CardPage::Count) << "JC0001" << true;
        // SD0001 is read on the Count page like JC0001, but it needs no authorisation, and neither
        // does the points card.
        QTest::newRow("period") << int(CardPage::Count) << "SD0001" << false;
        QTest::newRow("points") << int(CardPage::Points) << "JF0001" << false;
    }
    void mainCardAudit()
    {
        QFETCH(int, page);
        QFETCH(QString, card);
        QFETCH(bool, asks);
        m_ini.insert(QStringLiteral("isNeedZhuKaAudit"), QStringLiteral("y"));
        auto d = dialog();
        d->setPage(CardPage(page));
        type(*d, card, 10);
        // The first answer, n, refuses OK; when authorisation is asked, a second OK with y is
        // accepted.
        m_auditAnswers << QStringLiteral("n");
        QCOMPARE(d->ok(), !asks);
        QCOMPARE(m_auditCodes, asks ? QStringList{QStringLiteral("CardAudit")} : QStringList());
        if (asks) {
            m_auditAnswers << QStringLiteral("y");
            QVERIFY(d->ok());
        }
    }

    // An operator who may type card numbers needs no main-card authorisation.
    void mainCardAuditWaived()
    {
        m_ini.insert(QStringLiteral("isNeedZhuKaAudit"), QStringLiteral("y"));
        auto d = dialog(QStringLiteral("n"), QStringLiteral("y"));
        // The typing takes 5000 ms, far over the typing limit, yet it is accepted because the
        // operator may type, and no audit is asked for.
        type(*d, QStringLiteral("IC0001"), 5000);
        QVERIFY(d->ok());
        QVERIFY(m_auditCodes.isEmpty());
    }

    // The daily use limit: the first bill of the day never asks.
    void dailyUseLimit_data()
    {
        // earlier is how many checked-out bills the card already has on the checkout date, so the
        // bill being paid is number earlier + 1. With limit 0 a first bill passes, with limit 2 a
        // second bill passes, and with limit 1 a second bill needs a supervisor.
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first, limit 0") << 0 << 0 << "" << false << true;
        QTest::newRow("second, limit 2") << 1 << 2 << "" << false << true;
        QTest::newRow("second, limit 1, granted") << 1 << 1 << "y" << true << true;
        QTest::newRow("second, limit 1, refused") << 1 << 1 << "n" << true << false;
    }
    void dailyUseLimit()
    {
        QFETCH(int, earlier);
        QFETCH(int, limit);
        QFETCH(QString, answer);
        QFETCH(bool, asks);
        QFETCH(bool, accepted);
        // The limit lives in CY_config on the local database, not on the head office.
        db().exec(QStringLiteral("UPDATE CY_config SET isCardUseLimit = 'y', isCardUseLimitTimes = ?"), {limit});
        // Each earlier bill gets its own CKSN and KTSN.
        for (int i = 0; i < earlier; ++i)
            db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, CheckoutDate, AgioVipType, AgioVipID, isCheckOut) "
                                     "VALUES (?, ?, '2024-03-05', 'JiFenCard', 'JF0001', 'y')"),
                      {QStringLiteral("SNX%1").arg(i), QStringLiteral("KPX%1").arg(i)});
        // Another day's and another card's bills do not count.
        db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, CheckoutDate, AgioVipType, AgioVipID, isCheckOut) "
                                 "VALUES ('SNY1', 'KPY1', '2024-03-04', 'JiFenCard', 'JF0001', 'y')"));
        auto d = dialog();
        d->setPage(CardPage::Points);
        type(*d, QStringLiteral("JF0001"), 10);
        // With no answer queued, an audit would get the default n.
        if (!answer.isEmpty())
            m_auditAnswers << answer;
        QCOMPARE(d->ok(), accepted);
        QCOMPARE(m_auditCodes, asks ? QStringList{QStringLiteral("CardAudit")} : QStringList());
        if (!accepted)
            QCOMPARE(shown(), QStringList{QStringLiteral("一个营业日内,该卡的凭卡打折次数超出了系统设置的次数限制!")});
    }

    // Typed numbers: the time from the first key to Enter.
    void typedNumbers_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("found");
        QTest::newRow("300 ms") << 300 << true;
        // 300 ms is accepted and 301 ms is not, so the limit itself still counts as fast enough.
        QTest::newRow("301 ms") << 301 << false;
    }
    void typedNumbers()
    {
        QFETCH(int, ms);
        QFETCH(bool, found);
        auto d = dialog();
        type(*d, QStringLiteral("IC0001"), ms);
        // A number typed too slowly is dropped with no message, and its edit is emptied.
        QVERIFY(shown().isEmpty()); // silently
        QCOMPARE(d->out.PayCardKind, found ? QStringLiteral("IdCard") : QString());
        QCOMPARE(d->EdtIdCardCode, found ? QStringLiteral("IC0001") : QString());
    }

    void typingLimitFromTheIni()
    {
        // Surrounding blanks are ignored when the ini value is read.
        m_ini.insert(QStringLiteral("CardOpMaxMilliSeconds"), QStringLiteral(" 1000 "));
        auto d = dialog();
        QCOMPARE(d->MaxTypeMilliSeconds, 1000);
        type(*d, QStringLiteral("IC0001"), 900);
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard"));
        m_ini.insert(QStringLiteral("CardOpMaxMilliSeconds"), QStringLiteral("abc"));
        // The limit is read when the dialog is built. A fresh dialog reading abc falls back to 300
        // ms.
        QCOMPARE(dialog()->MaxTypeMilliSeconds, 300);
    }

    // A second Enter on the number left in the edit measures from the first
    // typing; a reader's number is never timed; a supervisor allows typing.
    void secondEnterAndDevicesAndHandAudit()
    {
        auto d = dialog();
        type(*d, QStringLiteral("IC0001"), 100);
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard"));
        desk().ws.clock.advanceMs(500);
        // No keyPressed comes before this Enter, so the time runs from the first key of the
        // earlier typing. That is 100 + 500 = 600 ms, over the 300 ms limit, so the card is
        // dropped.
        d->enterNumber();
        QCOMPARE(d->out.PayCardKind, QString());
        QCOMPARE(d->EdtIdCardCode, QString());
        desk().ws.clock.advanceMs(10000);
        // A number from a reader is accepted even 10 s after any key.
        d->deviceNumber(QStringLiteral("IC0001"));
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard"));
        d->clearPage();
        m_auditAnswers << QStringLiteral("y");
        // A granted supervisor answer lets the operator type, after which typing that takes a full
        // minute is still accepted.
        d->handAudit();
        QVERIFY(d->HandTypeAllowed);
        type(*d, QStringLiteral("IC0001"), 60000);
        QCOMPARE(d->out.PayCardKind, QStringLiteral("IdCard"));
    }

    void cancelEmptiesTheOutputs()
    {
        auto d = dialog();
        type(*d, QStringLiteral("IC0001"), 10);
        // Cancelling closes the dialog and resets every output, including the rate, which goes
        // back to 1.0, and AuditResult, which goes back to n.
        d->cancel();
        QVERIFY(d->closed);
        QCOMPARE(d->out.PayCardKind, QString());
        QCOMPARE(d->out.CardCode, QString());
        QCOMPARE(d->out.CardBalance, Money());
        QCOMPARE(d->out.CardAgioRate, 1.0);
        QCOMPARE(d->AuditResult, QStringLiteral("n"));
    }

    void headOfficeGone()
    {
        auto d = dialog();
        // The head office goes down after the dialog is built, so only the lookup meets the
        // missing connection.
        desk().headOfficeUp = false;
        QVERIFY(!d->LookupCard(QStringLiteral("IdCard"), QStringLiteral("IC0001")));
        QCOMPARE(shown(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    }

    // ---- fingerprints ----

    // Mode "m": the finger is the card's password, and counts only for the
    // card it was taken for.
    void fingerprintAsPassword()
    {
        // IC0001 has its template in ZkZhiWenTwo and JC0001 in ZkZhiWenOne, and both are compared
        // in mode m.
        setCard(QStringLiteral("IC0001"), QStringLiteral("ZkZhiWenTwo"), QStringLiteral("finger-a"));
        setCard(QStringLiteral("JC0001"), QStringLiteral("ZkZhiWenOne"), QStringLiteral("finger-b"));
        setPassword(QStringLiteral("IC0001"), QStringLiteral("1234")); // not asked in this mode
        auto d = dialog(QStringLiteral("m"));
        type(*d, QStringLiteral("IC0001"), 10);
        // In mode m, OK without any capture is refused with the finger message, even though a
        // password is stored.
        QVERIFY(!d->ok()); // before any capture
        QCOMPARE(shown().last(), QStringLiteral("指纹不正确,请重读指纹!"));
        // The button works once a card has been found.
        QVERIFY(d->fingerprintButton());
        // A non-matching capture reports a wrong finger and leaves OK refused.
        d->fingerCaptured(QStringLiteral("finger-x"));
        QCOMPARE(shown().last(), QStringLiteral("指纹密码错误!"));
        QVERIFY(!d->ok());
        d->fingerCaptured(QStringLiteral("finger-a"));
        QCOMPARE(shown().last(), QStringLiteral("指纹密码正确!"));
        QCOMPARE(d->FingerMatched, QStringLiteral("y"));
        QVERIFY(d->ok());
        QCOMPARE(d->out.CardCode, QStringLiteral("IC0001"));
    }

    void fingerprintOfAnotherCard()
    {
        setCard(QStringLiteral("JC0001"), QStringLiteral("ZkZhiWenOne"), QStringLiteral("finger-b"));
        auto d = dialog(QStringLiteral("m"));
        d->setPage(CardPage::Count);
        type(*d, QStringLiteral("JC0001"), 10);
        QVERIFY(d->fingerprintButton());
        d->fingerCaptured(QStringLiteral("finger-b"));
        QCOMPARE(d->FingerMatched, QStringLiteral("y"));
        // Another card read in the same dialog: the match is not its own.
        d->clearPage();
        type(*d, QStringLiteral("SD0001"), 10);
        QVERIFY(!d->ok());
        QCOMPARE(shown().last(), QStringLiteral("指纹不正确,请重读指纹!"));
    }

    void fingerprintButtonNeedsTheCard()
    {
        auto d = dialog(QStringLiteral("m"));
        // In mode m the button does nothing until a card has been read, and asks for a swipe.
        QVERIFY(!d->fingerprintButton());
        QCOMPARE(shown(), QStringList{QStringLiteral("请重新刷卡!")});
    }

    // Mode "k": a finger finds the card; on the other pages it only matches.
    void fingerprintFindsTheCard()
    {
        setCard(QStringLiteral("JC0001"), QStringLiteral("ZkZhiWenThree"), QStringLiteral("finger-b"));
        setCard(QStringLiteral("JF0001"), QStringLiteral("ZkZhiWenFour"), QStringLiteral("finger-c"));
        // In mode k a capture on the Count page searches the templates for the card.
        auto d = dialog(QStringLiteral("k"));
        d->setPage(CardPage::Count);
        QVERIFY(d->fingerprintButton());
        d->fingerCaptured(QStringLiteral("finger-b"));
        // The found card fills the edit and is looked up, with no message shown.
        QCOMPARE(d->EdtJiCiCardNo, QStringLiteral("JC0001"));
        QCOMPARE(d->out.PayCardKind, QStringLiteral("JiCiCard"));
        QVERIFY(shown().isEmpty());
        d->setPage(CardPage::Points);
        // On the points page the capture only sets FingerMatched and does not fill the edit.
        d->fingerCaptured(QStringLiteral("finger-b"));
        QCOMPARE(d->FingerMatched, QStringLiteral("y"));
        QCOMPARE(d->EdtJiFenCard, QString());
        // The fourth template is never compared.
        d->fingerCaptured(QStringLiteral("finger-c"));
        // finger-c sits in ZkZhiWenFour, so FingerMatched stays n.
        QCOMPARE(d->FingerMatched, QStringLiteral("n"));
    }

    void noFingerprintCards()
    {
        auto d = dialog(QStringLiteral("n"));
        QVERIFY(!d->fingerprintButton());
        // In mode n the button is refused with a message saying the site does not support
        // fingerprint cards.
        QCOMPARE(shown(), QStringList{QStringLiteral("本场不支持指纹会员卡!")});
    }

    void fingerprintEngineDoesNotStart()
    {
        m_finger.startOk = false;
        auto d = dialog(QStringLiteral("k"));
        // The start failure is reported while the dialog is being built.
        QCOMPARE(shown(), QStringList{QStringLiteral("指纹仪初始化失败!")});
        type(*d, QStringLiteral("IC0001"), 10);
        // With the engine down in mode k, a typed card is still accepted.
        QVERIFY(d->ok());
    }
};

// Runs without a QApplication, since no widget is created.
QTEST_GUILESS_MAIN(TestCardPaymentChoice)
#include "tst_cardpaymentchoice.moc"
