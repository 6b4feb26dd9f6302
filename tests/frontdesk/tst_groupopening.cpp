// The group opening: places gathered into one bill, drafts kept in the
// dialog until the group is opened in one go.
#include "core/DataModules.h"
#include "frontdesk/GroupOpening.h"
#include "frontdesk/ui/UntMz_MulOpenHand.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Qt Test fixture for the group-opening dialog. Each slot works on a new database with four places
// and the card-number rule set to n.
class TestGroupOpening : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAGroupOfThreeInOneGo();
    void duplicatePlaceRefused();
    void quickAddChain();
    void quickAddChecks_data();
    void quickAddChecks();
    void textsAppliedToAllHands();
    void abandonWritesNothing();
    void removeDropsTheDraft();
    void requiredCardNumbersMustBeFree();
    void groupIsOneTransaction();

private:
    Db &db() { return m_ws->db(); }
    std::unique_ptr<TFrmMz_MulOpenHand> openDialog();
    // Counts every hand row in CY_OpenDisk, including hands inserted directly by a slot.
    int hands() { return countOf(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk")); }
    int countOf(const QString &sql) { return value(db(), sql).toInt(); }
    // Reads a place's used-bed count, which group opening raises by each hand's person count.
    int beds(const QString &room)
    {
        return value(db(), QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {room}).toInt();
    }
    // The config query is reloaded so that dialogs opened afterwards see the new rule.
    void setCardNumberRule(const QString &rule)
    {
        db().exec(QStringLiteral("UPDATE SN_config SET isInputCardHao = ?"), {rule});
        m_ws->ctx->Mz_Dm->qrySys_config.reload();
    }
    // The row index refers to PlaceGrid's model, which opensAGroupOfThreeInOneGo shows holds the
    // three type 01 places.
    void addAt(TFrmMz_MulOpenHand &dlg, int row)
    {
        dlg.PlaceGrid->setCurrentIndex(dlg.PlaceGrid->model()->index(row, 0));
        dlg.btnChoiced->click();
    }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestGroupOpening::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
    m_ws->clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    // The fifth argument of addRoomType gives the dialog its default type: CurRoomTypeSN starts as
    // 01.
    addRoomType(db(), QStringLiteral("01"), QStringLiteral("沐足大厅"), QStringLiteral("MZ"), 1);
    addRoomType(db(), QStringLiteral("02"), QStringLiteral("美容房"), QStringLiteral("MR"), 2);
    // Place 101 has four beds with one in use and hand card C101. So its free beds are 4 - 1 = 3,
    // and its used count is 1 before any opening.
    addPlace(db(), {QStringLiteral("101"), QStringLiteral("101房"), QStringLiteral("01"), 4, 1, QStringLiteral("C101")});
    addPlace(db(), {QStringLiteral("102"), QStringLiteral("102房"), QStringLiteral("01"), 2, 0});
    addPlace(db(), {QStringLiteral("103"), QStringLiteral("103房"), QStringLiteral("01"), 1, 0});
    addPlace(db(), {QStringLiteral("201"), QStringLiteral("美容1"), QStringLiteral("02"), 1, 0});
    // With rule n, card numbers are optional, so most slots can add places without one.
    setCardNumberRule(QStringLiteral("n"));
}

void TestGroupOpening::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

std::unique_ptr<TFrmMz_MulOpenHand> TestGroupOpening::openDialog()
{
    auto dlg = std::make_unique<TFrmMz_MulOpenHand>(*m_ws->ctx);
    // Delete-on-close is turned off so that the unique_ptr stays the only owner, even after Escape
    // or a successful opening closes the dialog.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    dlg->show();
    return dlg;
}

void TestGroupOpening::opensAGroupOfThreeInOneGo()
{
    auto dlg = openDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("团体开单"));
    // The group number is drawn when the dialog opens. This is the first one of the day.
    QCOMPARE(dlg->GroupKTSN, QStringLiteral("KP2403050001"));
    QCOMPARE(dlg->CurRoomTypeSN, QStringLiteral("01"));
    QCOMPARE(dlg->places().size(), 3);
    addAt(*dlg, 0);
    // The cursor stays on the row it was on.
    QCOMPARE(dlg->PlaceGrid->currentIndex().row(), 0);
    addAt(*dlg, 1);
    addAt(*dlg, 2);
    QCOMPARE(dlg->draft().hands().size(), 3);
    // Drafts only: nothing written yet.
    QCOMPARE(hands(), 0);
    // PageUp in the room box opens the group, like btnOpenHand.
    QTest::keyClick(dlg->EdtRoomCode, Qt::Key_PageUp);
    QCOMPARE(dlg->GroupResult, QStringLiteral("y"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QCOMPARE(hands(), 3);
    // All three hands share the group number, and each has its own hand number.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(DISTINCT KTSN) FROM CY_OpenDisk WHERE KTSN = 'KP2403050001'")), 1);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(DISTINCT YKSN) FROM CY_OpenDisk")), 3);
    // Every hand gets the same fixed flags, this computer's name, the clock's date, one person,
    // and the IdCard card group.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE YKSN LIKE 'YS240305%' AND Status = '3' "
                                    "AND isShengxiao = 'y' AND isLock = 'n' AND CurPosName = 'TESTPC' AND OpenDate = '2024-03-05' "
                                    "AND PersonNum = 1 AND isMulKTSN = 'y' AND CardGroupID = 'IdCard'")),
             3);
    const Hand first = readHand(db(), QStringLiteral("YS2403050001"));
    QCOMPARE(first.RoomDetailSN, QStringLiteral("101"));
    QCOMPARE(first.HandCardCode, QStringLiteral("C101"));
    QCOMPARE(first.OpenTime, QStringLiteral("10:20"));
    // One person per hand: 101 goes from 1 to 2 used beds, and 102 and 103 from 0 to 1.
    QCOMPARE(beds(QStringLiteral("101")), 2);
    QCOMPARE(beds(QStringLiteral("102")), 1);
    QCOMPARE(beds(QStringLiteral("103")), 1);
}

void TestGroupOpening::duplicatePlaceRefused()
{
    auto dlg = openDialog();
    addAt(*dlg, 0);
    // Adding the same row twice is refused with one prompt, and the draft keeps one hand.
    addAt(*dlg, 0);
    QCOMPARE(m_ws->prompter.texts(), QStringList{"已经添加了该位置!"});
    QCOMPARE(dlg->draft().hands().size(), 1);
    // The same place by the quick add too.
    m_ws->prompter.clear();
    dlg->EdtRoomCode->setText(QStringLiteral("101"));
    dlg->EdtPersonNum->setText(QStringLiteral("1"));
    // Return in the card box adds the place, even when a room code and persons are typed in
    // without earlier steps.
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.texts(), QStringList{"已经添加了该位置!"});
    QCOMPARE(dlg->draft().hands().size(), 1);
}

void TestGroupOpening::quickAddChain()
{
    auto dlg = openDialog();
    dlg->EdtRoomCode->setText(QStringLiteral("101"));
    QTest::keyClick(dlg->EdtRoomCode, Qt::Key_Return);
    // Return in the room box shows the free beds: 4 - 1 = 3 for place 101.
    QCOMPARE(dlg->EdtFreeBeds->text(), QStringLiteral("3"));
    dlg->EdtPersonNum->setText(QStringLiteral("3"));
    QTest::keyClick(dlg->EdtPersonNum, Qt::Key_Return);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    dlg->EdtDishCardSn->setText(QStringLiteral("A1"));
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QCOMPARE(dlg->draft().hands().size(), 1);
    QCOMPARE(dlg->draft().hands().first().PersonNum, 3);
    QCOMPARE(dlg->draft().hands().first().DishCardSn, QStringLiteral("A1"));
    // The boxes are ready for the next place.
    QVERIFY(dlg->EdtRoomCode->text().isEmpty());
    QVERIFY(dlg->EdtDishCardSn->text().isEmpty());
    // After an add, the boxes reset to an empty room and card, 0 free beds and 1 person.
    QCOMPARE(dlg->EdtFreeBeds->text(), QStringLiteral("0"));
    QCOMPARE(dlg->EdtPersonNum->text(), QStringLiteral("1"));
    // A place of another room type is taken by its key.
    dlg->EdtRoomCode->setText(QStringLiteral("201"));
    dlg->EdtDishCardSn->setText(QStringLiteral("A2"));
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    QCOMPARE(dlg->draft().hands().size(), 2);
    dlg->btnOpenHand->click();
    QCOMPARE(dlg->GroupResult, QStringLiteral("y"));
    // Place 101 holds the three persons on top of its one used bed: 1 + 3 = 4.
    QCOMPARE(beds(QStringLiteral("101")), 4);
    QCOMPARE(beds(QStringLiteral("201")), 1);
    QCOMPARE(value(db(), QStringLiteral("SELECT DishCardSn FROM CY_OpenDisk WHERE RoomDetailSN = '201'")).toString(),
             QStringLiteral("A2"));
}

void TestGroupOpening::quickAddChecks_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("persons");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("message");
    // Each row gives room, persons, card, card rule and the single expected prompt. An empty
    // message means the place must be added.
    QTest::newRow("no place") << " " << "1" << "1" << "n" << "请输入位置号!";
    QTest::newRow("unknown place") << "999" << "1" << "1" << "n" << "该位置不存在,请重新输入位置号!";
    // The hand card C101 is not taken as a place code.
    QTest::newRow("hand-tag card not accepted") << "C101" << "1" << "1" << "n" << "该位置不存在,请重新输入位置号!";
    QTest::newRow("no persons") << "102" << "" << "1" << "n" << "请输入人数!";
    QTest::newRow("zero persons") << "102" << "0" << "1" << "n" << "人数不能小于等于0!";
    QTest::newRow("more than free") << "102" << "3" << "1" << "n" << "输入的人数大于空闲床位数!";
    // An empty rule requires a card just like m. Only n makes the card optional.
    QTest::newRow("card needed unless n: empty rule") << "102" << "1" << "" << "" << "请输入卡单号!";
    QTest::newRow("card needed: m") << "102" << "1" << "" << "m" << "请输入卡单号!";
    QTest::newRow("card optional: n") << "102" << "1" << "" << "n" << "";
}

void TestGroupOpening::quickAddChecks()
{
    QFETCH(QString, room);
    QFETCH(QString, persons);
    QFETCH(QString, card);
    QFETCH(QString, rule);
    QFETCH(QString, message);
    setCardNumberRule(rule);
    auto dlg = openDialog();
    dlg->EdtRoomCode->setText(room);
    dlg->EdtPersonNum->setText(persons);
    dlg->EdtDishCardSn->setText(card);
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // Every refusal is shown with the information icon.
    if (!message.isEmpty())
        QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Information);
    QCOMPARE(dlg->draft().hands().size(), message.isEmpty() ? 1 : 0);
}

void TestGroupOpening::textsAppliedToAllHands()
{
    auto dlg = openDialog();
    dlg->EdtLinkman->setText(QStringLiteral("旅行团"));
    addAt(*dlg, 0);
    addAt(*dlg, 1);
    // Changed after the places were added.
    dlg->EdtLinkman->setText(QStringLiteral("华南旅行团"));
    dlg->EdtMemo->setText(QStringLiteral("十人"));
    dlg->EdtDeliver->setText(QStringLiteral("小王"));
    // Persons and deposit edited in the grid; bad values are not taken.
    QAbstractItemModel *m = dlg->ChoicedGrid->model();
    // Column 4 holds persons and column 2 the deposit. setData refuses 0 persons and a negative
    // deposit, which keeps the earlier value.
    QVERIFY(m->setData(m->index(0, 4), QStringLiteral("2")));
    QVERIFY(!m->setData(m->index(0, 4), QStringLiteral("0")));
    QVERIFY(m->setData(m->index(1, 2), QStringLiteral("50")));
    QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("-5")));
    dlg->btnOpenHand->click();
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Linkman = '华南旅行团' AND Memo = '十人' "
                                    "AND Deliver = '小王'")),
             2);
    QCOMPARE(value(db(), QStringLiteral("SELECT PersonNum FROM CY_OpenDisk WHERE RoomDetailSN = '101'")).toDouble(), 2.0);
    QCOMPARE(Money::fromVariant(value(db(), QStringLiteral("SELECT DepositaMoney FROM CY_OpenDisk WHERE RoomDetailSN = '102'"))),
             Money::fromYuan(50));
    // Two persons on place 101 raise its used beds from 1 to 3.
    QCOMPARE(beds(QStringLiteral("101")), 3);
}

void TestGroupOpening::abandonWritesNothing()
{
    {
        auto dlg = openDialog();
        addAt(*dlg, 0);
        addAt(*dlg, 1);
        // Escape abandons the group and sets GroupResult to "n". Nothing is written.
        QTest::keyClick(dlg->EdtRoomCode, Qt::Key_Escape);
        QCOMPARE(dlg->GroupResult, QStringLiteral("n"));
    }
    {
        // A dialog destroyed while open (the program ends) leaves nothing.
        auto dlg = openDialog();
        addAt(*dlg, 0);
    }
    // Neither an abandoned dialog nor a destroyed one inserts hands or changes beds.
    QCOMPARE(hands(), 0);
    QCOMPARE(beds(QStringLiteral("101")), 1);
    // The numbers drawn stay used.
    auto dlg = openDialog();
    // The two earlier dialogs each drew a number, so this third one gets 0003.
    QCOMPARE(dlg->GroupKTSN, QStringLiteral("KP2403050003"));
}

void TestGroupOpening::removeDropsTheDraft()
{
    auto dlg = openDialog();
    addAt(*dlg, 0);
    addAt(*dlg, 1);
    // The first draft is place 101. Its hand number is kept to compare against the next draft.
    const QString removed = dlg->draft().hands().at(0).YKSN;
    dlg->ChoicedGrid->setCurrentIndex(dlg->ChoicedGrid->model()->index(0, 0));
    dlg->btnNotChoiced->click();
    QCOMPARE(dlg->draft().hands().size(), 1);
    addAt(*dlg, 2);
    // The removed hand's number is not used again.
    QVERIFY(dlg->draft().hands().at(1).YKSN != removed);
    dlg->btnOpenHand->click();
    QCOMPARE(hands(), 2);
    // The removed place is not written, and only the two remaining drafts are.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE RoomDetailSN = '101'")), 0);
}

void TestGroupOpening::requiredCardNumbersMustBeFree()
{
    setCardNumberRule(QStringLiteral("m"));
    // A settled hand still holds card A1, and rule m refuses that card for a new hand.
    Hand old = handAt(QStringLiteral("KP0"), QStringLiteral("KP0"), QStringLiteral("103"), QStringLiteral("01"));
    old.DishCardSn = QStringLiteral("A1");
    old.Status = QStringLiteral("4");
    old.isCheckout = QStringLiteral("y");
    insertHand(db(), old);
    auto dlg = openDialog();
    dlg->EdtRoomCode->setText(QStringLiteral("101"));
    dlg->EdtDishCardSn->setText(QStringLiteral("A1"));
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    dlg->btnOpenHand->click();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("A1: 该卡已开,请重新输入卡单号!"));
    // A refused opening leaves GroupResult empty, unlike "n" on Escape, and the dialog stays open.
    QVERIFY(dlg->GroupResult.isEmpty());
    // The one row is the settled hand, so nothing of the group was written.
    QCOMPARE(hands(), 1);
    // Nor twice in one group.
    QAbstractItemModel *m = dlg->ChoicedGrid->model();
    // Column 3 is the card number. After changing it to B1, a second draft with B1 clashes inside
    // the group itself.
    QVERIFY(m->setData(m->index(0, 3), QStringLiteral("B1")));
    dlg->EdtRoomCode->setText(QStringLiteral("102"));
    dlg->EdtDishCardSn->setText(QStringLiteral("B1"));
    QTest::keyClick(dlg->EdtDishCardSn, Qt::Key_Return);
    dlg->btnOpenHand->click();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("B1: 该卡已开,请重新输入卡单号!"));
    QCOMPARE(hands(), 1);
    // Changing the second card to B2 removes the clash. The group then opens, making three rows
    // with the old hand.
    QVERIFY(m->setData(m->index(1, 3), QStringLiteral("B2")));
    dlg->btnOpenHand->click();
    QCOMPARE(dlg->GroupResult, QStringLiteral("y"));
    QCOMPARE(hands(), 3);
}

void TestGroupOpening::groupIsOneTransaction()
{
    // The second hand's key is taken already: nothing of the group stays.
    auto dlg = openDialog();
    addAt(*dlg, 0);
    addAt(*dlg, 1);
    // The clashing hand reuses the second draft's hand number at another place.
    Hand clash = handAt(QStringLiteral("KPX"), dlg->draft().hands().at(1).YKSN, QStringLiteral("201"), QStringLiteral("02"));
    clash.Status = QStringLiteral("4");
    insertHand(db(), clash);
    dlg->btnOpenHand->click();
    QCOMPARE(m_ws->prompter.texts(), QStringList{"开单失败!"});
    QVERIFY(dlg->GroupResult.isEmpty());
    // Only the clashing hand remains, and 101's beds are back to 1. So the first hand's insert and
    // bed change did not persist either.
    QCOMPARE(hands(), 1);
    QCOMPARE(beds(QStringLiteral("101")), 1);
}

QTEST_MAIN(TestGroupOpening)
#include "tst_groupopening.moc"
