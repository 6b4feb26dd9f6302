// The five card record forms as a cashier uses them, offscreen: issuing a
// stored-value card with a camera still and a stripe, the written-card
// flag, the count card's items, fingerprint enrolment, activation, the
// sub-card's main card and the look of every page.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/Schema.h"
#include "core/devices/CardSimulator.h"
#include "core/devices/Fingerprint.h"
#include "core/ui/Pickers.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "members/CardRecordForms.h"
#include "members/CardStore.h"
#include "members/MembersSchema.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/HeadOfficeAccess.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::members::CardForm)

namespace {

// Runs a COUNT query and reads its single value as an int, so asserts can compare row counts
// directly with numbers.
int count(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params, 0).toInt();
}

// Writes a 40 by 30 solid-colour JPEG into the given folder and returns its path. The Desk points
// the camera's still-picture setting at it, so the capture dialog has an image to take.
QString jpegFile(const QString &dir, const QString &name)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = QDir(dir).filePath(name);
    img.save(path, "JPEG");
    return path;
}

// Stands in for a cashier typing. QLineEdit::setText emits textChanged but not textEdited, so the
// signal is emitted by hand. Forms that react only to user edits, for example by marking the
// record as changed, then respond as they would to real typing.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->setText(text);
    emit edit->textEdited(edit->text());
}

// The item picker hands out these items in turn.
struct QueuedItems : ItemPicker
{
    // Items still to be handed out, front first. Each pick removes one.
    QList<ItemChoice> queue;
    // The mode of the most recent pick, so a test can check which picker mode a form asked for.
    QString lastMode;
    ItemChoice pickItem(AppContext &, QWidget *, const QString &mode) override
    {
        lastMode = mode;
        // Once the queue runs out, every further pick returns a default-constructed ItemChoice.
        return queue.isEmpty() ? ItemChoice{} : queue.takeFirst();
    }
};

// The cashier's workstation with the sample cards, the card simulator
// (a stripe reader and a fingerprint reader) and a camera still.
struct Desk
{
    // Members are initialised in declaration order. TestDb t is declared before ws, so it exists
    // when ws(t) is built; moving the fields would break that.
    Desk() : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // A frozen clock makes a new card's provisional number predictable. That number is the
        // two-digit year followed by month, day, hour, minute and second, twelve digits in all,
        // which is the code the tests expect.
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(13, 45, 7)));
        const IniFile ini = ws.ctx->ini();
        // Sets the stripe reader and the fingerprint reader to the simulator, points the camera at
        // the still written above, and turns on showing the card number in clear.
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        ini.write(QStringLiteral("Report"), QStringLiteral("FingerprintDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("CameraStillPicture"), jpegFile(t.dir(), QStringLiteral("still.jpg")));
        ini.write(QStringLiteral("Member"), QStringLiteral("isCardCodeShow"), QStringLiteral("y"));
        // A small grey JPEG is encoded as base64 text so it can sit in the simulator's JSON as the
        // fingerprint reader's picture.
        QImage finger(20, 20, QImage::Format_RGB32);
        finger.fill(Qt::gray);
        QByteArray fingerJpeg;
        QBuffer buf(&fingerJpeg);
        buf.open(QIODevice::WriteOnly);
        finger.save(&buf, "JPEG");
        simulator(true, QString::fromLatin1(fingerJpeg.toBase64()));
        items = std::make_shared<QueuedItems>();
        // Registers the queue as the form's item picker, so count-card tests decide which items
        // the picker returns.
        ws.ctx->modules.services().provide<ItemPicker>(items);
    }
    // Rewrites the simulator file in the test folder. The stripe flag decides whether a magnetic
    // card is present to write. The fingerprint reader is always attached, and its picture is
    // empty unless one is passed in.
    void simulator(bool stripe, const QString &fingerJpeg = {})
    {
        QJsonObject root;
        root.insert(QStringLiteral("magnetic"), QJsonObject{{QStringLiteral("present"), stripe}});
        root.insert(QStringLiteral("fingerprint"), QJsonObject{{QStringLiteral("attached"), true},
                                                               {QStringLiteral("finger"), QStringLiteral("zhang-right-thumb")},
                                                               {QStringLiteral("picture"), fingerJpeg}});
        CardSimulatorFile(QDir(t.dir()).filePath(QStringLiteral("CardSim.json"))).save(root);
    }
    // Opens a card form the way the menus would. OpenMode is set before setCards and show, so the
    // form reads it when it loads.
    template <typename W>
    std::unique_ptr<W> open(const QString &mode = QStringLiteral("add"), const QList<MemberCard> &rows = {}, int current = 0)
    {
        auto w = std::make_unique<W>(*ws.ctx);
        // Without this, closing the window would delete it while the returned unique_ptr still
        // owns it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->OpenMode = mode;
        if (!rows.isEmpty())
            w->setCards(rows, current);
        w->show();
        return w;
    }
    // Loads cards by code through CardStore. The optional is dereferenced unchecked, so every code
    // passed in must already exist in the database.
    QList<MemberCard> cards(const QStringList &codes)
    {
        QList<MemberCard> out;
        for (const QString &c : codes)
            out << *CardStore(db()).card(c);
        return out;
    }
    Db &db() { return ws.db(); }
    TestDb t;
    Workstation ws;
    SampleCards keys;
    std::shared_ptr<QueuedItems> items;
};

// Chooses a card type by its id. setCurrentIndex does not emit activated, which Qt sends only on
// user choice, so it is emitted by hand to run the form's type handler. An id that is not in the
// list gives index -1.
void pickType(CardRecordWindow *w, const QString &id)
{
    const int at = w->EdtCardType->findData(id);
    w->EdtCardType->setCurrentIndex(at);
    emit w->EdtCardType->activated(at);
}

} // namespace

class tst_CardRecordWindows : public QObject
{
    Q_OBJECT
private slots:
    // Every test begins with this database guard and builds a fresh Desk of its own.
    void init() { LUMBA_REQUIRE_DB(); }
    void issueStoredValueCard();
    void failedStripeWriteLeavesCardWritable();
    void saveChecksShowMessages();
    void countCardWithTwoItems();
    void fingerprintEnrolment();
    void activationIsWrittenOnlyBySave();
    void subCardMainCard();
    void pointsCardNoPassword();
    void hiddenCardNumberSaysWhatItIs();
    void starSigns();
    void browsingKeepsPendingChange();
    void icWriteNeedsItsBoxes_data();
    void icWriteNeedsItsBoxes();
    void visualIssueAndCardPrint();
    void everyPageFits_data();
    void everyPageFits();
    // Reuses the page test's rows, one per card form.
    void datesShowWhole_data() { everyPageFits_data(); }
    void datesShowWhole();
};

// A new stored-value card: holder, a type that sets the end date, a photo
// from the camera's still, a stripe written, then saved; reopened, the
// written-card flag still refuses a second stripe.
void tst_CardRecordWindows::issueStoredValueCard()
{
    Desk d;
    auto w = d.open<TFrmHy_MemberDetail>();
    QCOMPARE(w->windowTitle(), QStringLiteral("充值卡管理"));
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("261214134507"));
    QVERIFY(!w->EdtCardCode->isReadOnly());
    // A picture row already exists under the provisional number as soon as the form opens. It is
    // checked again after the save.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = '261214134507'")), 1);
    type(w->EdtCardCode, QStringLiteral("IC7001"));
    type(w->EdtClientName, QStringLiteral("陈一"));
    // The surrounding spaces are dropped: the saved card accepts the bare four digits as its
    // password.
    type(w->EdtPassword, QStringLiteral(" 8888 "));
    pickType(w.get(), QStringLiteral("01"));
    // Picking type 01 moves the end date to the same day one year after the frozen clock.
    QCOMPARE(w->EdtEndDate->text(), QStringLiteral("2027-12-14"));

    // The camera: take the still and keep it.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *cam = qobject_cast<TFrmPub_VideoCap *>(top); cam && cam->isVisible()) {
                cam->btnCaptureClick();
                cam->btnOKClick();
            }
    });
    w->btnCapClientImgClick();
    QVERIFY(!w->pictures().PhotoImg.isEmpty());

    d.ws.prompter.clear();
    w->btnWriteToCardClick();
    // A successful stripe write sets the written-card flag to y before anything is saved.
    QCOMPARE(w->writtenFlag(), QStringLiteral("y"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    const MemberCard saved = *CardStore(d.db()).card(QStringLiteral("IC7001"));
    QCOMPARE(saved.ClientName, QStringLiteral("陈一"));
    QCOMPARE(saved.CardTypeName, QStringLiteral("金卡"));
    QCOMPARE(saved.isAttach, QStringLiteral("y"));
    QCOMPARE(saved.EndDate, QStringLiteral("2027-12-14"));
    QVERIFY(verifyCardPassword(saved, QStringLiteral("8888")));
    // Saving under the typed number moves the picture row: one row with a photo under the new code
    // and none left under the provisional one.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = 'IC7001' AND PhotoImg IS NOT NULL")), 1);
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = '261214134507'")), 0);
    // After a save, the card number box locks and the password box is cleared, so the password is
    // never shown back.
    QVERIFY(w->EdtCardCode->isReadOnly());
    QVERIFY(w->EdtPassword->text().isEmpty());
    w->close();

    auto again = d.open<TFrmHy_MemberDetail>(QStringLiteral("mod"), d.cards({QStringLiteral("IC7001")}));
    QCOMPARE(again->writtenFlag(), QStringLiteral("y"));
    // The stored photo is loaded into the client image on reopening.
    QVERIFY(!qobject_cast<QLabel *>(again->imgClient)->pixmap().isNull());
    d.ws.prompter.clear();
    again->btnWriteToCardClick();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("已发卡,不能重发!"));
    // A save with an empty password box keeps the password.
    type(again->EdtPhone, QStringLiteral("13800000000"));
    again->BtnSave->click();
    QVERIFY(verifyCardPassword(*CardStore(d.db()).card(QStringLiteral("IC7001")), QStringLiteral("8888")));
}

void tst_CardRecordWindows::failedStripeWriteLeavesCardWritable()
{
    Desk d;
    // With no stripe present, the write fails and the written-card flag stays n. That n is what
    // the saved card records.
    d.simulator(false);
    auto w = d.open<TFrmHy_MemberDetail>();
    w->btnWriteToCardClick();
    QCOMPARE(w->writtenFlag(), QStringLiteral("n"));
    type(w->EdtClientName, QStringLiteral("陈一"));
    pickType(w.get(), QStringLiteral("01"));
    w->BtnSave->click();
    QCOMPARE(CardStore(d.db()).card(QStringLiteral("261214134507"))->isAttach, QStringLiteral("n"));
    // The IC write names the first empty box it needs.
    d.ws.prompter.clear();
    // The holder name and type are already filled in, so the face number is the first box the
    // visual-card check finds empty.
    w->btnVisualCardClick();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入卡面编号!"));
}

void tst_CardRecordWindows::saveChecksShowMessages()
{
    Desk d;
    auto w = d.open<TFrmHY_ShiDuanCardDetail>();
    // Before a type is chosen, the time card's end date is the clock's day, and the box cannot be
    // typed into.
    QCOMPARE(w->EdtEndDate->text(), QStringLiteral("2026-12-14"));
    QVERIFY(w->EdtEndDate->isReadOnly());
    // A code of only a space counts as empty. The check reports it and puts focus back on the code
    // box.
    type(w->EdtCardCode, QStringLiteral(" "));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入时段卡号!")});
    QCOMPARE(w->focusWidget(), w->EdtCardCode);
    type(w->EdtCardCode, QStringLiteral("SD7001"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请选择卡类型!")});
    pickType(w.get(), QStringLiteral("04"));
    // Type 04 sets the end date thirty days after the clock's day.
    QCOMPARE(w->EdtEndDate->text(), QStringLiteral("2027-01-13"));
    // F0001 is the face number of a sample card, so it is refused as a duplicate, with focus on
    // the face box.
    type(w->EdtCardFaceID, QStringLiteral("F0001"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("卡面编号重复,请重输!")});
    QCOMPARE(w->focusWidget(), w->EdtCardFaceID);
    type(w->EdtCardFaceID, QStringLiteral("F7001"));
    // Month 13 fails the date check, which names the format the box expects.
    type(w->EdtBirthday, QStringLiteral("1990-13-01"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("日期格式不正确,请按 yyyy-MM-dd 输入!")});
    type(w->EdtBirthday, QStringLiteral("1990-12-01"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    // A newly saved time card starts with a zero total of top-up times.
    QCOMPARE(CardStore(d.db()).card(QStringLiteral("SD7001"))->CzSumTimes, Money());
    d.ws.prompter.clear();
    // The first Add after a save opens a blank card without a question. A second Add, with that
    // blank card still unsaved, is refused.
    w->btnAddClick();
    QVERIFY(d.ws.prompter.texts().isEmpty());
    w->btnAddClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请先保存，再新增!")});
}

// A count card with two items, bound as they are picked; the same item a
// second time is refused; saved under another number and reopened.
void tst_CardRecordWindows::countCardWithTwoItems()
{
    Desk d;
    auto w = d.open<TFrmHY_JiCiCardDetail>();
    const ItemChoice foot{QStringLiteral("A001"), QStringLiteral("足浴"), QStringLiteral("NOR")};
    const ItemChoice water{QStringLiteral("W001"), QStringLiteral("矿泉水"), QStringLiteral("WAT")};
    // The third pick repeats the first item, so the form must refuse it and keep the list at two.
    d.items->queue = {foot, water, foot};
    w->btnAddItemClick();
    QCOMPARE(d.items->lastMode, QStringLiteral("JiCiCard"));
    w->btnAddItemClick();
    d.ws.prompter.clear();
    w->btnAddItemClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该卡已绑定了本消费项目!")});
    QCOMPARE(w->items().size(), 2);
    // Items are written to the item table under the current number as they are picked, before the
    // card itself is saved.
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = '261214134507'")), 2);
    // The water takes two uses.
    w->gridItems->setCurrentIndex(w->gridItems->model()->index(1, 0));
    type(w->EdtItemCalTimes, QStringLiteral("2"));
    type(w->EdtCardCode, QStringLiteral("JC7001"));
    pickType(w.get(), QStringLiteral("03"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    w->close();

    auto again = d.open<TFrmHY_JiCiCardDetail>(QStringLiteral("mod"), d.cards({QStringLiteral("JC7001")}));
    QCOMPARE(again->items().size(), 2);
    // The count is stored as Money, so two uses read back as Money::fromYuan(2).
    QCOMPARE(again->items().at(1).CalTimes, Money::fromYuan(2));
    QCOMPARE(again->EdtCardType->currentData().toString(), QStringLiteral("03"));
    // An abandoned new card leaves its items under the number typed.
    again->btnAddClick();
    d.items->queue = {foot};
    type(again->EdtCardCode, QStringLiteral("JC7002"));
    again->btnAddItemClick();
    // The single queued answer confirms leaving without saving, so close goes ahead.
    d.ws.prompter.answers = {true}; // "不保存就退出吗?"
    again->close();
    QVERIFY(!again->isVisible());
    // No card is saved, yet the picked item's row stays under the typed number.
    QVERIFY(!CardStore(d.db()).card(QStringLiteral("JC7002")));
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = 'JC7002'")), 1);

    // Deleting a card with uses left is refused before the question.
    auto full = d.open<TFrmHY_JiCiCardDetail>(QStringLiteral("mod"), d.cards({d.keys.count}));
    d.ws.prompter.clear();
    full->btnDelClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该卡的消费次数不等于0,不能删除!")});
}

void tst_CardRecordWindows::fingerprintEnrolment()
{
    Desk d;
    // Turns on the system setting the fingerprint pages depend on. The cached system query is
    // reloaded, because the form reads that cached copy and not the table.
    d.db().exec(QStringLiteral("UPDATE sys_system SET isLsMemberInFd = 'k'"));
    d.ws.ctx->Mz_Dm->qrySys_system.reload();
    auto w = d.open<TFrmHy_MemberDetail>(QStringLiteral("mod"), d.cards({d.keys.storedValue}));
    auto *sim = dynamic_cast<SimulatedFingerprint *>(w->fingerprintEngine());
    QVERIFY(sim);
    // Choosing the second finger shows only that finger's image box.
    w->EdtZhiWenTypeClick(1);
    QVERIFY(!w->imgFingers[1]->isHidden());
    QVERIFY(w->imgFingers[0]->isHidden());
    w->btnRecondClick();
    // Enrolment takes two finger placements on the simulated reader before a picture is kept for
    // the chosen finger.
    QVERIFY(sim->placeFinger());
    QVERIFY(sim->placeFinger());
    QVERIFY(!w->pictures().fingers[1].isEmpty());
    // Fingerprint enrolment marks the record as edited, so the save below has something to write.
    QVERIFY(w->isEditing());
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    const MemberCard c = *CardStore(d.db()).card(d.keys.storedValue);
    QVERIFY(!c.ZkZhiWenTwo.isEmpty());
    // Only the chosen finger's template and image are stored; the first finger's stay empty.
    QVERIFY(c.ZkZhiWenOne.isEmpty());
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardImage WHERE CardCode = ? AND ZhiWenTwoImg IS NOT NULL "
                                          "AND ZhiWenOneImg IS NULL"),
                   {d.keys.storedValue}),
             1);
}

void tst_CardRecordWindows::activationIsWrittenOnlyBySave()
{
    Desk d;
    // Built by hand rather than through Desk::open, because ActivateMode must be set before
    // setCards loads the card.
    auto activate = [&] {
        auto w = std::make_unique<TFrmHy_MemberDetail>(*d.ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->OpenMode = QStringLiteral("mod");
        w->ActivateMode = QStringLiteral("y");
        w->setCards(d.cards({d.keys.preIssued}), 0);
        w->show();
        return w;
    };
    {
        auto w = activate();
        // An activation form shows the card as in use even though the database still holds the
        // pre-issued status.
        QCOMPARE(w->EdtIsBlankOut->currentText(), QStringLiteral("使用"));
        w->close();
    }
    // Closing without saving must leave the stored status untouched.
    QCOMPARE(CardStore(d.db()).card(d.keys.preIssued)->isBlankOut, QStringLiteral("d"));
    auto w = activate();
    type(w->EdtClientName, QStringLiteral("吴十"));
    pickType(w.get(), QStringLiteral("01"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(CardStore(d.db()).card(d.keys.preIssued)->isBlankOut, QStringLiteral("n"));
    // A successful save writes the in-use status and switches the form out of activation mode, so
    // a later save does not activate again.
    QCOMPARE(w->ActivateMode, QStringLiteral("n"));
}

void tst_CardRecordWindows::subCardMainCard()
{
    Desk d;
    auto w = d.open<TFrmHY_AttachCardDetail>();
    // The sub-card form has neither a money-or-times box nor a salesperson button; those members
    // are null on it.
    QVERIFY(!w->EdtMoneyOrTimes);
    QVERIFY(!w->btnChoiceSaler);
    QCOMPARE(w->EdtEndDate->text(), QStringLiteral("2027-01-13"));
    type(w->EdtClientName, QStringLiteral("张小四"));
    // The sample points card is refused as a main card, both by the check button and by Save.
    type(w->EdtSupCardCode, QStringLiteral("JF0001"));
    d.ws.prompter.clear();
    QVERIFY(!w->btnCheckSuperCardClick());
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该正卡卡号不存在!")});
    type(w->EdtCardCode, QStringLiteral("FC7001"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该正卡卡号不存在!")});
    type(w->EdtSupCardCode, QStringLiteral("IC0001"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    const MemberCard sub = *CardStore(d.db()).card(QStringLiteral("FC7001"));
    // The sub-card records its main card's face number and is placed in the FuCard group.
    QCOMPARE(sub.SupCardFaceID, QStringLiteral("F0001"));
    QCOMPARE(sub.CardGroupID, QStringLiteral("FuCard"));
    // A saved sub-card keeps its numbers.
    QVERIFY(w->EdtCardCode->isReadOnly());
    QVERIFY(w->EdtSupCardCode->isReadOnly());
    // Deleted with its log row.
    d.ws.prompter.answers = {true};
    w->btnDelClick();
    QVERIFY(!CardStore(d.db()).card(QStringLiteral("FC7001")));
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpReason = '充值副卡'")), 1);
}

void tst_CardRecordWindows::pointsCardNoPassword()
{
    Desk d;
    // A known password is set directly in the table, so the save below can be shown to leave it
    // alone.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET Password = 'kept' WHERE CardCode = 'JF0001'"));
    auto w = d.open<TFrmHY_JFAgioCardDetail>(QStringLiteral("mod"), d.cards({d.keys.points}));
    // The points form has no password box at all, and its current-points box can be edited.
    QVERIFY(!w->EdtPassword);
    QVERIFY(!w->EdtNowJiFen->isReadOnly());
    w->EdtNowJiFen->setValue(650);
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    const MemberCard c = *CardStore(d.db()).card(d.keys.points);
    // Points are held as Money, so the value 650 reads back as Money::fromYuan(650).
    QCOMPARE(c.NowJiFen, Money::fromYuan(650));
    QCOMPARE(c.Password, QStringLiteral("kept"));
}

// Without isCardCodeShow the card number shows as asterisks, as the
// setting says; a new card's provisional number (date and time, twelve
// digits) is then a row of dots, and the box says what they are and how to
// show them. Shown, the box needs no such word.
void tst_CardRecordWindows::hiddenCardNumberSaysWhatItIs()
{
    Desk d;
    // Hiding the card number is read when the form opens, so the setting is changed before
    // opening.
    d.ws.ctx->ini().write(QStringLiteral("Member"), QStringLiteral("isCardCodeShow"), QStringLiteral("n"));
    auto w = d.open<TFrmHy_MemberDetail>();
    QCOMPARE(w->EdtCardCode->echoMode(), QLineEdit::Password);
    // The twelve-character provisional number is still present, only masked.
    QCOMPARE(w->EdtCardCode->text().size(), 12);
    QVERIFY(w->EdtCardCode->toolTip().contains(QStringLiteral("isCardCodeShow=y")));
    QVERIFY(w->EdtCardCode->toolTip().contains(QStringLiteral("新卡预填当前日期时间作卡号")));
    d.ws.ctx->ini().write(QStringLiteral("Member"), QStringLiteral("isCardCodeShow"), QStringLiteral("y"));
    auto shown = d.open<TFrmHy_MemberDetail>();
    QCOMPARE(shown->EdtCardCode->echoMode(), QLineEdit::Normal);
    QVERIFY(shown->EdtCardCode->toolTip().isEmpty());
}

// The star signs offered, and the one chosen stored as its text; a card
// whose sign an earlier version wrote is shown with the text the upgrade
// gave it.
void tst_CardRecordWindows::starSigns()
{
    Desk d;
    // Writes signs in the older format to card and contract rows. It then rolls the members schema
    // back to version 4, so applySchemas runs the upgrade again over them.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET XingZuo = '狮子座(7.23-8.22)' WHERE CardCode = 'IC0001'"));
    d.db().exec(QStringLiteral("UPDATE HY_Member SET XingZuo = '不详' WHERE CardCode = 'JF0001'"));
    d.db().exec(QStringLiteral("UPDATE HY_QianYueKF SET XingZuo = '双鱼座(2.19-3.20)'"));
    d.db().exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 4 WHERE ModuleName = 'members'"));
    applySchemas(d.db(), {membersSchema()});
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT XingZuo FROM HY_Member WHERE CardCode = 'IC0001'")).toString(),
             QStringLiteral("狮子座(LEO)7.21-8.20"));
    // A value the upgrade has no mapping for is left as it was.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT XingZuo FROM HY_Member WHERE CardCode = 'JF0001'")).toString(),
             QStringLiteral("不详"));
    // Guards the next assert: with no contract rows, a zero count of unconverted rows would prove
    // nothing.
    QVERIFY(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_QianYueKF")) > 0);
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_QianYueKF WHERE XingZuo <> '双鱼座(PISCES)2.21-3.20'")), 0);

    auto w = d.open<TFrmHy_MemberDetail>(QStringLiteral("mod"), d.cards({QStringLiteral("IC0001")}));
    auto *signs = w->findChild<QComboBox *>(QStringLiteral("EdtXingZuo"));
    QVERIFY(signs);
    QStringList offered;
    for (int i = 0; i < signs->count(); ++i)
        offered << signs->itemText(i);
    // The list offers an empty first entry followed by the twelve signs in the order the form
    // builds them.
    QCOMPARE(offered, (QStringList{QString(), "白羊座(ARIES) 3.21-4.20", "金牛座(TAURUS)4.21-5.20", "双子座(GEMINI)5.21-6.20",
                                   "巨蟹座(CANER)6.21-7.20", "狮子座(LEO)7.21-8.20", "处女座(VIRGO)8.21-9.20",
                                   "天秤座(LIBRA)9.21-10.20", "天蝎座(SCORPIO)10.21-11.20", "射手座(SAGITTARIUS)11.21-12.20",
                                   "摩羯座(CAPRICORN)12.21-1.20", "水瓶座(AQUAOIUS)1.21-2.20", "双鱼座(PISCES)2.21-3.20"}));
    QCOMPARE(signs->currentText(), QStringLiteral("狮子座(LEO)7.21-8.20"));
    // Index 1 is the first sign after the empty entry. Its text, not its index, is what the save
    // stores.
    signs->setCurrentIndex(1);
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(CardStore(d.db()).card(QStringLiteral("IC0001"))->XingZuo, QStringLiteral("白羊座(ARIES) 3.21-4.20"));
}

void tst_CardRecordWindows::browsingKeepsPendingChange()
{
    Desk d;
    auto w = d.open<TFrmHy_MemberDetail>(QStringLiteral("mod"), d.cards({d.keys.storedValue, d.keys.lost}));
    // The phone edit leaves a pending change. Moving to the next card is refused, and the form
    // stays on the first card.
    type(w->EdtPhone, QStringLiteral("139"));
    d.ws.prompter.clear();
    w->btnNextClick();
    QCOMPARE(w->currentIndex(), 0);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请先保存当前卡!")});
    w->BtnSave->click();
    w->btnNextClick();
    QCOMPARE(w->currentIndex(), 1);
    QCOMPARE(w->EdtCardCode->text(), d.keys.lost);
    // On the last card, Next does nothing and the index stays at 1.
    w->btnNextClick();
    QCOMPARE(w->currentIndex(), 1);
}

void tst_CardRecordWindows::icWriteNeedsItsBoxes_data()
{
    // One row per card form, named after the form's class.
    QTest::addColumn<CardForm>("form");
    for (CardForm f : allCardForms())
        QTest::newRow(qPrintable(cardFormInfo(f).className)) << f;
}

// The IC write asks for the holder, the face number and the type, in this
// order, on every form, before any reader is opened.
void tst_CardRecordWindows::icWriteNeedsItsBoxes()
{
    QFETCH(CardForm, form);
    Desk d;
    // Sets the system's IC card type and reloads the cached system query so the form sees it.
    d.db().exec(QStringLiteral("UPDATE sys_system SET IcCardType = '2'"));
    d.ws.ctx->Mz_Dm->qrySys_system.reload();
    auto w = std::make_unique<CardRecordWindow>(*d.ws.ctx, form);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QStringList said;
    // Each press reports only the first empty box. Filling one box at a time therefore gathers the
    // three messages in order.
    w->btnIcWriteClick();
    said << d.ws.prompter.last();
    type(w->EdtClientName, QStringLiteral("陈一"));
    w->btnIcWriteClick();
    said << d.ws.prompter.last();
    type(w->EdtCardFaceID, QStringLiteral("F7001"));
    w->btnIcWriteClick();
    said << d.ws.prompter.last();
    QCOMPARE(said, (QStringList{QStringLiteral("请输入客户姓名!"), QStringLiteral("请输入卡面编号!"), QStringLiteral("请选择卡类型!")}));
    // None of the refused writes may set the written-card flag.
    QCOMPARE(w->writtenFlag(), QStringLiteral("n"));
}

// A visual card issued from the form takes the card number as its face
// number; the small card print goes to the printer.
void tst_CardRecordWindows::visualIssueAndCardPrint()
{
    Desk d;
    QTemporaryDir pdfs;
    // Links the report templates into the test folder under ReportFile and sends printing to a
    // temporary PDF folder, so the card print can be counted as a file.
    QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(d.t.dir()).filePath(QStringLiteral("ReportFile")));
    const IniFile ini = d.ws.ctx->ini();
    ini.write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
    ini.write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs.path());
    const CardSimulatorFile sim(QDir(d.t.dir()).filePath(QStringLiteral("CardSim.json")));
    // A visual card reader is simulated as attached on port 1, with a card present.
    sim.saveReader(QStringLiteral("visual"), QJsonObject{{QStringLiteral("attached"), true}, {QStringLiteral("port"), 1},
                                                         {QStringLiteral("present"), true}});
    // Turns on visual cards in the restaurant config and reloads that cached query for the form.
    d.db().exec(QStringLiteral("UPDATE CY_config SET isVisualCard = 'y', VisualCardCom = 'com1'"));
    d.ws.ctx->CY_Dm->qrySys_config.reload();
    auto w = d.open<TFrmHY_JiCiCardDetail>();
    type(w->EdtCardCode, QStringLiteral("JC7003"));
    type(w->EdtClientName, QStringLiteral("陈一"));
    type(w->EdtCardFaceID, QStringLiteral("F7003"));
    pickType(w.get(), QStringLiteral("03"));
    w->btnVisualCardClick();
    QCOMPARE(w->writtenFlag(), QStringLiteral("y"));
    // Issuing replaces the typed face number with the card number.
    QCOMPARE(w->EdtCardFaceID->text(), QStringLiteral("JC7003"));
    d.ws.prompter.clear();
    w->btnVisualCardClick();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("已发卡,不能重发!"));
    w->btnWriteCpClick();
    // The small card print produces exactly one PDF in the folder.
    QCOMPARE(QDir(pdfs.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    w->BtnSave->click();
    const MemberCard c = *CardStore(d.db()).card(QStringLiteral("JC7003"));
    QCOMPARE(c.CardFaceID, QStringLiteral("JC7003"));
    QCOMPARE(c.isAttach, QStringLiteral("y"));
}

void tst_CardRecordWindows::everyPageFits_data()
{
    QTest::addColumn<CardForm>("form");
    for (CardForm f : allCardForms())
        QTest::newRow(qPrintable(cardFormInfo(f).className)) << f;
}

void tst_CardRecordWindows::everyPageFits()
{
    QFETCH(CardForm, form);
    Desk d;
    // With the fingerprint setting on, forms that have fingerprints show their extra page. The
    // page count below relies on this.
    d.db().exec(QStringLiteral("UPDATE sys_system SET isLsMemberInFd = 'k'"));
    d.ws.ctx->Mz_Dm->qrySys_system.reload();
    auto w = std::make_unique<CardRecordWindow>(*d.ws.ctx, form);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QCOMPARE(w->windowTitle(), cardFormInfo(form).caption);
    // The smallest layout must fit a 1024 by 768 screen. On failure, the message gives the actual
    // minimum width and height.
    QVERIFY2(w->minimumSizeHint().width() <= 1024 && w->minimumSizeHint().height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height())));
    // Each page is shown in turn at 1024 by 740 and captured under the form's class name and page
    // index.
    for (int i = 0; i < w->pgc->count(); ++i) {
        w->pgc->setCurrentIndex(i);
        w->resize(1024, 740);
        lookAtScreen(w.get(), cardFormInfo(form).className + QStringLiteral("_%1").arg(i));
    }
    // Forms with fingerprints have five pages and the others four.
    const int pages = cardFormInfo(form).hasFingerprints ? 5 : 4;
    QCOMPARE(w->pgc->count(), pages);
}

// The date boxes show a whole date however narrow the window is made, and
// the window opens at the size its pages ask for where the screen has room
// (left to itself it opened at two thirds of a 1024-wide screen, and the
// issue date showed as "026-12-14").
void tst_CardRecordWindows::datesShowWhole()
{
    QFETCH(CardForm, form);
    Desk d;
    auto w = std::make_unique<CardRecordWindow>(*d.ws.ctx, form);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Checked before show: the window's initial size must fit the screen's available area.
    const QSize room = w->screen()->availableSize();
    QVERIFY(w->width() <= room.width() && w->height() <= room.height());
    // Where the size hint fits with 16 pixels to spare, the window must open exactly at that
    // width.
    if (w->sizeHint().width() <= room.width() - 16)
        QCOMPARE(w->width(), w->sizeHint().width());
    w->show();
    // Shrinks the window to its minimum layout, then processes events so the boxes take their
    // final widths before they are measured.
    w->resize(w->minimumSizeHint());
    QCoreApplication::processEvents();
    for (QLineEdit *box : {w->EdtBirthday, w->EdtCreateDate, w->EdtEndDate}) {
        box->setText(QStringLiteral("2026-12-14"));
        // Each date box must be at least 12 pixels wider than a full ten-character date in its own
        // font. On failure, the message names the box and both widths.
        const int text = box->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(box->width() >= text + 12, qPrintable(QStringLiteral("%1: %2 for %3").arg(box->objectName()).arg(box->width()).arg(text)));
    }
}

QTEST_MAIN(tst_CardRecordWindows)
#include "tst_cardrecordwindows.moc"
