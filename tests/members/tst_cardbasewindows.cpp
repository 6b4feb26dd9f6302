// The card base data window, the on-account client record and the
// non-member and business-card windows as a manager uses them, offscreen.
#include "core/DataModules.h"
#include "core/Db.h"
#include "members/ui/UntHY_CallingCard.h"
#include "members/ui/UntHY_CallingCardDetail.h"
#include "members/ui/UntHY_ClientService.h"
#include "members/ui/UntHY_ClientServiceDetail.h"
#include "members/ui/UntHY_GuazhangDetail.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_Other.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Counts the rows of table that match where, with params bound to its placeholders; the default
// condition 1 = 1 counts every row. The table name and the condition are spliced into the
// statement text, so only the values in params are bound.
int count(Db &db, const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
{
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the table name
    // or the condition is not itself read as a marker.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}

// The manager's workstation with the sample cards.
struct Desk
{
    // ws is built from t, and that works only because t is declared before ws and so is
    // constructed first. The clock is fixed so that numbers the windows derive from it are known
    // in advance, such as the default client number that clientRecord expects.
    Desk() : ws(t)
    {
        addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    }
    // Opens a window of type W on the workstation's context and shows it. Delete-on-close is
    // turned off because the returned unique_ptr owns the window; a close that also deleted it
    // would leave the pointer to delete it a second time.
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(*ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    Db &db() { return ws.db(); }
    // Must stay declared above ws, because members are constructed in declaration order and ws
    // takes t in its constructor.
    TestDb t;
    Workstation ws;
};

// Text as the operator types it (QTest types no Chinese).
void type(QLineEdit *edit, const QString &text)
{
    // setText alone does not emit textEdited, which Qt sends only for user edits, so it is emitted
    // by hand for windows that react to typing. The text is added to what the box already holds,
    // so callers clear the box first when they mean to replace it.
    edit->setFocus();
    edit->setText(edit->text() + text);
    emit edit->textEdited(edit->text());
}

// Writes a 40 x 30 image of one colour as a JPEG named name in dir and returns its path; whether
// the save succeeded is not checked here.
QString jpegFile(const QString &dir, const QString &name)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = QDir(dir).filePath(name);
    img.save(path, "JPEG");
    return path;
}

} // namespace

// Each test builds its own Desk, so every window it opens sees the sample cards, the manager's
// login and the fixed clock.
class tst_CardBaseWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void pageSaves_data();
    void pageSaves();
    void emptyTypeNameWritesNothing();
    void failedSaveWritesNothing();
    void pageButtonsAndBoxes();
    void cardTypeDeleteAsksFirst();
    void bonusRatioEditedAsItsNumber();
    void categoryPageWalks();
    void clientRecord();
    void clientPhotoFollowsTypedNumber();
    void clientDeleteRefusals();
    void nonMemberLists();
    void screensFit();
};

// Each row names a page of the window by its index, together with the table that a save on that
// page is expected to add one row to.
void tst_CardBaseWindows::pageSaves_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::newRow("discount cards") << int(TFrmHY_Other::YhkPage) << "HY_YHK";
    QTest::newRow("points bands") << int(TFrmHY_Other::PointsPage) << "Hy_JiFen";
    QTest::newRow("points discount") << int(TFrmHY_Other::PointsAgioPage) << "HY_JiFenAgioRate";
    QTest::newRow("gift vouchers") << int(TFrmHY_Other::GiftsPage) << "HY_CheckOutGifts";
    QTest::newRow("card types") << int(TFrmHY_Other::CardTypePage) << "HY_CardType";
    QTest::newRow("seller commission") << int(TFrmHY_Other::SaleTcPage) << "HY_CardSaleTcRate";
}

// Add, fill in, save: the row is written with the rules of the settings
// row, and "保存成功!" is said.
void tst_CardBaseWindows::pageSaves()
{
    QFETCH(int, page);
    QFETCH(QString, table);
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    w->pgc->setCurrentIndex(page);
    // The points and gift pages enable adding only under some rule choices: choice 0 on the points
    // page disables add, as pageButtonsAndBoxes shows. Choices 1 and 2 are picked here so that the
    // add button checked next is live.
    if (page == TFrmHY_Other::PointsPage)
        w->dbIsJiFenNorm->button(1)->click();
    if (page == TFrmHY_Other::GiftsPage)
        w->dbIsGiftsNorm->button(2)->click();
    QVERIFY(w->btnAdd->isEnabled());
    // The row count is taken before the add, so the check after the save measures exactly one new
    // row whatever the sample data holds.
    const int before = count(d.db(), table);
    w->btnAdd->click();
    switch (page) {
    case TFrmHY_Other::YhkPage:
        type(w->EdtYhkName, QStringLiteral("九折卡"));
        w->EdtYhkAgioRate->setValue(0.9);
        break;
    case TFrmHY_Other::PointsPage:
        w->EdtJfUpLimit->setValue(180);
        w->EdtJiFen->setValue(1);
        break;
    case TFrmHY_Other::PointsAgioPage:
        w->EdtJFUpLimit->setValue(100);
        w->EdtJFAgioRate->setValue(0.98);
        break;
    case TFrmHY_Other::GiftsPage:
        w->EdtGiftsUpLimit->setValue(180);
        w->EdtGiftsMoney->setValue(10);
        break;
    case TFrmHY_Other::CardTypePage:
        type(w->EdtCardTypeName, QStringLiteral("银卡"));
        break;
    case TFrmHY_Other::SaleTcPage:
        w->EdtTcEndMoney->setValue(1000);
        w->EdtTcRate->setValue(0.05);
        w->dbIsEmpTxTcOne->button(0)->click();
        break;
    }
    // Cleared just before the save so that only the save's own messages are compared.
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(count(d.db(), table), before + 1);
    // Every save also writes the rule settings from the current choices. A page left untouched
    // keeps the defaults 0, 0 and n, while the choices made above show up as 1, 2 and y. On the
    // commission page button 0 is stored as y, so the stored value is not the button's index.
    const CardRuleSettings rules = loadCardRuleSettings(d.db());
    QCOMPARE(rules.isJiFenNorm, page == TFrmHY_Other::PointsPage ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(rules.isGiftsNorm, page == TFrmHY_Other::GiftsPage ? QStringLiteral("2") : QStringLiteral("0"));
    QCOMPARE(rules.isEmpTxTcOne, page == TFrmHY_Other::SaleTcPage ? QStringLiteral("y") : QStringLiteral("n"));
    // With the sample types already present, a new card type is stored with ShowOrder 30 and
    // isBindGiveItem n.
    if (page == TFrmHY_Other::CardTypePage)
        QCOMPARE(count(d.db(), table, QStringLiteral("CardTypeName = '银卡' AND ShowOrder = 30 AND isBindGiveItem = 'n'")), 1);
}

// No type name: the message, and nothing written, not even the rules.
void tst_CardBaseWindows::emptyTypeNameWritesNothing()
{
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    w->pgc->setCurrentIndex(TFrmHY_Other::PointsPage);
    // The points rule is changed before the refused save, so that its stored value can show
    // whether the rules were written.
    w->dbIsJiFenNorm->button(2)->click();
    w->pgc->setCurrentIndex(TFrmHY_Other::CardTypePage);
    const int before = count(d.db(), QStringLiteral("HY_CardType"));
    w->btnAdd->click();
    d.ws.prompter.clear();
    // With the name left empty the save stops at its check. No type row is added and isJiFenNorm
    // stays 0 rather than taking the choice 2 made above, so the rules are written only once the
    // checks pass.
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请先输入卡类型名称!")});
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardType")), before);
    QCOMPARE(loadCardRuleSettings(d.db()).isJiFenNorm, QStringLiteral("0"));
}

void tst_CardBaseWindows::failedSaveWritesNothing()
{
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    w->btnAdd->click();
    type(w->EdtYhkName, QStringLiteral("九折卡"));
    // Renaming the table makes the save fail. The check below then finds no HY_YHK row, so the
    // discount card row is not kept when another write of the same save fails.
    d.db().exec(QStringLiteral("ALTER TABLE CY_config RENAME TO CY_config_gone"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(count(d.db(), QStringLiteral("HY_YHK")), 0);
    // Puts the table name back. This runs only if every check above passed, since a failed
    // QCOMPARE returns from the test.
    d.db().exec(QStringLiteral("ALTER TABLE CY_config_gone RENAME TO CY_config"));
}

// Pages 6 and 7 have their own buttons; leaving them enables save again.
// The rule choices show and hide their boxes.
void tst_CardBaseWindows::pageButtonsAndBoxes()
{
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    // The window has eight tab pages, and their captions are compared in this order.
    QCOMPARE(w->pgc->count(), 8);
    const QStringList captions{QStringLiteral("* 优惠折扣卡"), QStringLiteral("* 消费积分"), QStringLiteral("* 积分折扣"),
                               QStringLiteral("* 现金赠劵"),   QStringLiteral("* 会员卡类型"), QStringLiteral("* 售卡提成"),
                               QStringLiteral("* 会员价项目"), QStringLiteral("* 卡类型折扣")};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(w->pgc->tabText(i), captions.at(i));
    // The member-price page has no add, delete or save of its own. Its box is titled with the name
    // of the current card type from the sample data.
    w->pgc->setCurrentIndex(TFrmHY_Other::CardItemPage);
    QVERIFY(!w->btnAdd->isEnabled() && !w->btnDel->isEnabled() && !w->BtnSave->isEnabled());
    QCOMPARE(w->gbCardItem->title(), QStringLiteral("金卡"));
    // Going back to an ordinary page turns all three buttons on again.
    w->pgc->setCurrentIndex(TFrmHY_Other::YhkPage);
    QVERIFY(w->btnAdd->isEnabled() && w->btnDel->isEnabled() && w->BtnSave->isEnabled());

    w->pgc->setCurrentIndex(TFrmHY_Other::PointsPage);
    // Points rule 0 hides the bands box and disables add; rule 1 shows the box and enables add
    // again. isVisibleTo checks visibility relative to the window itself.
    w->dbIsJiFenNorm->button(0)->click();
    QVERIFY(!w->gbJiFen->isVisibleTo(w.get()));
    QVERIFY(!w->btnAdd->isEnabled());
    w->dbIsJiFenNorm->button(1)->click();
    QVERIFY(w->gbJiFen->isVisibleTo(w.get()));
    QVERIFY(w->btnAdd->isEnabled());
    w->pgc->setCurrentIndex(TFrmHY_Other::GiftsPage);
    // On the gifts page, rule 1 shows the percentage box, hides the amount box and disables
    // delete; rule 2 reverses all three.
    w->dbIsGiftsNorm->button(1)->click();
    QVERIFY(w->gbGiftsPercent->isVisibleTo(w.get()));
    QVERIFY(!w->gbGifts->isVisibleTo(w.get()));
    QVERIFY(!w->btnDel->isEnabled());
    w->dbIsGiftsNorm->button(2)->click();
    QVERIFY(!w->gbGiftsPercent->isVisibleTo(w.get()));
    QVERIFY(w->gbGifts->isVisibleTo(w.get()));
    QVERIFY(w->btnDel->isEnabled());
    // The type name takes at most 24 characters.
    QCOMPARE(w->EdtCardTypeName->maxLength(), 24);
}

void tst_CardBaseWindows::cardTypeDeleteAsksFirst()
{
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    w->pgc->setCurrentIndex(TFrmHY_Other::CardTypePage);
    // Opening the card type page makes the first type, 01, current, and its bonus grid shows the
    // two sample bands.
    QCOMPARE(w->EdtCardTypeID->text(), QStringLiteral("01"));
    QCOMPARE(w->bonusModel().rowCount(), 2);
    d.ws.prompter.clear();
    // Answers are used one per question: the first delete is answered no and leaves the type in
    // place, and the second is answered yes.
    d.ws.prompter.answers = {false};
    w->btnDel->click();
    QCOMPARE(d.ws.prompter.shown.first().title, QStringLiteral("警告"));
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = '01'")), 1);
    d.ws.prompter.answers = {true};
    w->btnDel->click();
    // Deleting the type also removes its bonus bands from HY_ZsCardValeRate.
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = '01'")), 0);
    QCOMPARE(count(d.db(), QStringLiteral("HY_ZsCardValeRate"), QStringLiteral("CardTypeID = '01'")), 0);
}

// The bonus ratio of a band edited in its cell: the editor shows the figure
// with its four places in a plain box (no spin arrows taking the narrow
// cell), and the ratio typed is stored with its four places; the window
// closed and opened again shows it and edits it again. Text that is no
// number is refused and leaves the ratio as it was.
void tst_CardBaseWindows::bonusRatioEditedAsItsNumber()
{
    // Both rounds use one Desk and one database, so the second round opens a fresh window on what
    // the first round stored.
    Desk d;
    // Round 0 stores 0.0125 and round 1 stores 0.3, so round 1 expects 0.0125 as the value the
    // cell shows at the start.
    const QString ratios[] = {QStringLiteral("0.0125"), QStringLiteral("0.3")};
    QString lsh;
    for (int round = 0; round < 2; ++round) {
        auto w = d.open<TFrmHY_Other>();
        // A fixed size and an event pass give the grid its real column widths before the editor's
        // width is measured.
        w->resize(1024, 700);
        w->pgc->setCurrentIndex(TFrmHY_Other::CardTypePage);
        QCoreApplication::processEvents();
        QTableView *grid = w->gridZsRate;
        QVERIFY(w->bonusModel().rowCount() > 0);
        // The band's OpLsh is taken in round 0 and must belong to the first row again in round 1,
        // so both rounds edit and read back the same band.
        if (round == 0)
            lsh = w->bonusModel().row(0).OpLsh;
        QCOMPARE(w->bonusModel().row(0).OpLsh, lsh);
        const QModelIndex cell = grid->model()->index(0, 1);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("或赠送比率"));
        const QString shown = cell.data().toString();
        // In round 0 the cell shows the sample ratio with four places; in round 1 it shows what
        // round 0 stored.
        QCOMPARE(shown, round == 0 ? w->bonusModel().row(0).ZsRate.toString(4) : QStringLiteral("0.0125"));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        // The editor is looked up as a plain QLineEdit on the cell. A spin box would fail this
        // cast and the check that follows.
        auto *box = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        QVERIFY(box);
        QCOMPARE(box->text(), shown);
        QVERIFY(box->isVisible());
        // The box must be wider than the figure's text in its own font, so that the figure is not
        // cut off.
        QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(shown));
        // Selecting all first makes the typed ratio replace the shown one instead of adding to it;
        // Tab then commits the edit.
        box->selectAll();
        QTest::keyClicks(box, ratios[round]);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Both the cell and the database column hold the typed text turned into Money, with the
        // cell formatted to four places, so 0.0125 keeps all four decimals.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), Money::fromDouble(ratios[round].toDouble()).toString(4));
        QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT ZsRate FROM HY_ZsCardValeRate WHERE OpLsh = ?"), {lsh})),
                 Money::fromDouble(ratios[round].toDouble()));
        // Not a number: refused, the ratio kept.
        QVERIFY(!grid->model()->setData(cell, QStringLiteral("abc")));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), Money::fromDouble(ratios[round].toDouble()).toString(4));
        // The second round ends here, and its window is destroyed with the unique_ptr at the end
        // of the loop body. The window of round 0 is closed so that round 1 reads the stored value
        // afresh.
        if (round == 1)
            break;
        w->close();
    }
}

void tst_CardBaseWindows::categoryPageWalks()
{
    Desk d;
    auto w = d.open<TFrmHY_Other>();
    const int types = count(d.db(), QStringLiteral("HY_CardType"));
    // Opening the type discount page walks every card type. Afterwards each type has one TIM row,
    // so the number of such rows equals the number of types.
    w->pgc->setCurrentIndex(TFrmHY_Other::CardAgioPage);
    QVERIFY(count(d.db(), QStringLiteral("HY_CardTypeAgio"), QStringLiteral("ItemTypeID = 'TIM'")) == types);
    // The walk leaves the last type current.
    QCOMPARE(w->gbCardAgio->title(), QStringLiteral("月卡"));
    QVERIFY(w->agioModel().rowCount() > 0);
    // The last row of the current type's grid is its TIM row. Editing its column 2 writes ItemAgio
    // straight to HY_CardTypeAgio, with no save click.
    const int last = w->agioModel().rowCount() - 1;
    QCOMPARE(w->agioModel().row(last).ItemTypeID, QStringLiteral("TIM"));
    QVERIFY(w->agioModel().setData(w->agioModel().index(last, 2), 0.85, Qt::EditRole));
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardTypeAgio"), QStringLiteral("ItemTypeID = 'TIM' AND ItemAgio = 0.85")), 1);
}

// A new client: its values, saved, the number fixed afterwards.
void tst_CardBaseWindows::clientRecord()
{
    Desk d;
    auto w = d.open<TFrmHY_GuazhangDetail>();
    // The default number is the Desk clock's time written as two-digit year, month, day, hour,
    // minute and second, and the operator can still type over it.
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("261214093000"));
    QVERIFY(!w->EdtCardCode->isReadOnly());
    QCOMPARE(w->EdtMoneyType->text(), QStringLiteral("人民币"));
    QCOMPARE(w->EdtAgioRate->value(), 1.0);
    d.ws.prompter.clear();
    w->BtnSave->click();
    // With nothing else filled in, the unit name is the check that fails first.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入单位/个人名称!")});
    type(w->EdtUnitName, QStringLiteral("宏大商贸"));
    w->EdtCardCode->clear();
    // A quote in the number is refused, because the number may hold only letters and digits.
    type(w->EdtCardCode, QStringLiteral("HD'01"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("卡号只能由字母和数字组成!")});
    w->EdtCardCode->clear();
    // GZ0001 is a sample client, so this number is refused as a duplicate.
    type(w->EdtCardCode, QStringLiteral("GZ0001"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存失败,卡号重复!")});
    w->EdtCardCode->clear();
    type(w->EdtCardCode, QStringLiteral("HD01"));
    d.ws.prompter.clear();
    w->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    // After a successful save the number can no longer be changed, and the row is stored with
    // CardTypeID GuaZhang.
    QVERIFY(w->EdtCardCode->isReadOnly());
    QCOMPARE(count(d.db(), QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID = 'HD01' AND UnitName = '宏大商贸' AND CardTypeID = 'GuaZhang'")), 1);
    // New while nothing is pending: a second new client.
    d.ws.prompter.clear();
    // A new record right after a save shows no message. A second new record while the first is
    // still unsaved is refused with a message.
    w->btnAddClick();
    QVERIFY(d.ws.prompter.texts().isEmpty());
    d.ws.prompter.clear();
    w->btnAddClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请先保存，再新增!")});
    // Closing drops the unsaved one.
    w->close();
    // The unsaved record had a number taken from the clock, which starts with the year and month
    // digits, and closing the window writes nothing under such a number.
    QCOMPARE(count(d.db(), QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID LIKE '2612%'")), 0);
}

void tst_CardBaseWindows::clientPhotoFollowsTypedNumber()
{
    Desk d;
    auto w = d.open<TFrmHY_GuazhangDetail>();
    // Both images are chosen while the number is still the clock default, and the file paths are
    // handed straight to the handlers.
    w->btnOpenClientImgClick(jpegFile(d.t.dir(), QStringLiteral("photo.jpg")));
    w->btnOpenQmImgClick(jpegFile(d.t.dir(), QStringLiteral("sign.jpg")));
    w->EdtCardCode->clear();
    type(w->EdtCardCode, QStringLiteral("HD02"));
    type(w->EdtUnitName, QStringLiteral("李四"));
    w->BtnSave->click();
    // The image row is stored under the number typed before the save, with both images and the
    // GuaZhang group. No row is left under the default number.
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardImage"),
                   QStringLiteral("CardCode = 'HD02' AND CardGroupID = 'GuaZhang' AND PhotoImg IS NOT NULL AND UnderWriteImg IS NOT NULL")),
             1);
    QCOMPARE(count(d.db(), QStringLiteral("HY_CardImage"), QStringLiteral("CardCode = '261214093000'")), 0);
}

void tst_CardBaseWindows::clientDeleteRefusals()
{
    Desk d;
    // The balance is made negative, so any amount other than zero blocks the delete, not only a
    // debt.
    d.db().exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = -50 WHERE WldwID = 'GZ0001'"));
    // The window is built by hand instead of with open(), because EditMode and the client list
    // must be set before show(), and open() calls show() at once. Index 0 is GZ0001, the first
    // loaded client.
    auto w = std::make_unique<TFrmHY_GuazhangDetail>(*d.ws.ctx);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->EditMode = QStringLiteral("mod");
    w->setClients(loadOnAccountClients(headOfficeOf(*d.ws.ctx)), 0);
    w->show();
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("GZ0001"));
    // In edit mode the number is read-only from the start.
    QVERIFY(w->EdtCardCode->isReadOnly());
    d.ws.prompter.clear();
    w->btnDel->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("挂帐金额不等于零,不能删除!")});
    QCOMPARE(count(d.db(), QStringLiteral("HY_QianYueKF"), QStringLiteral("WldwID = 'GZ0001'")), 1);
}

// The client list: types, a client saved through its record window with
// the refusals, and a type with clients that stays.
void tst_CardBaseWindows::nonMemberLists()
{
    Desk d;
    auto list = d.open<TFrmHY_ClientService>();
    // Page 1 is the types page, which has its own save button and hides the record save.
    list->pgc->setCurrentIndex(1);
    QVERIFY(list->btnSaveType->isVisibleTo(list.get()));
    QVERIFY(!list->BtnSave->isVisibleTo(list.get()));
    // A new type gets a code made of MPType, the clock's date digits and a four-digit sequence
    // that starts at 0001.
    list->btnAdd->click();
    QCOMPARE(list->typesModel().row(0).Code, QStringLiteral("MPType2612140001"));
    // The name goes in through the model, as the grid's editor would put it there.
    list->typesModel().setData(list->typesModel().index(0, 0), QStringLiteral("老客户"), Qt::EditRole);
    list->btnSaveType->click();
    QCOMPARE(count(d.db(), QStringLiteral("HY_InitInfo"), QStringLiteral("InfoName = '老客户' AND InfoTypeID = 'FHY'")), 1);
    list->pgc->setCurrentIndex(0);
    // Back on the clients page, the new type is the current one.
    QCOMPARE(list->currentTypeCode(), QStringLiteral("MPType2612140001"));

    // The record window lives on the stack, so delete-on-close must be off; otherwise close()
    // would delete an object that the stack frees again.
    TFrmHY_ClientServiceDetail detail(*d.ws.ctx);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.show();
    d.ws.prompter.clear();
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入姓名!")});
    type(detail.EdtClientName, QStringLiteral("王五"));
    d.ws.prompter.clear();
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请选择客户类型!")});
    // With a name and a type chosen the save passes, and the client number is CS followed by the
    // clock's date digits and 0001.
    detail.cbxType->setCurrentIndex(0);
    d.ws.prompter.clear();
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(count(d.db(), QStringLiteral("HY_ClientService"), QStringLiteral("ClientServiceID = 'CS2612140001' AND ClientName = '王五'")), 1);
    detail.close();

    // tvChange reloads the clients of the current type, which now include the one just saved.
    list->tvChange();
    QCOMPARE(list->clientsModel().rowCount(), 1);
    list->pgc->setCurrentIndex(1);
    list->gridTypes->setCurrentIndex(list->typesModel().index(0, 0));
    d.ws.prompter.clear();
    // A type that still has clients is refused on delete.
    list->btnDel->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该类型下有客户,不能删除!")});

    // The business-card list stays open while its record window is tried.
    auto cards = d.open<TFrmHY_CallingCard>();
    TFrmHY_CallingCardDetail card(*d.ws.ctx);
    card.setAttribute(Qt::WA_DeleteOnClose, false);
    card.show();
    type(card.EdtName, QStringLiteral("赵六"));
    d.ws.prompter.clear();
    card.BtnSave->click();
    // A name alone is not enough to save, because the relation must also be chosen.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请选择关系!")});
}

// Every page of every window fits a 1024 x 768 screen.
void tst_CardBaseWindows::screensFit()
{
    Desk d;
    // Visits each tab page, checks that it fits a docked screen and saves its picture under the
    // window name and page index. A failed check returns from the lambda only, so the later
    // windows are still visited.
    auto look = [](QWidget *w, QTabWidget *pages, const QString &name) {
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QVERIFY2(fitsDocked(w), qPrintable(name + QString::number(i)));
            lookAtScreen(w, name + QStringLiteral("_%1").arg(i));
        }
    };
    auto other = d.open<TFrmHY_Other>();
    look(other.get(), other->pgc, QStringLiteral("HY_Other"));
    auto client = d.open<TFrmHY_GuazhangDetail>();
    look(client.get(), client->pgc, QStringLiteral("HY_GuazhangDetail"));
    auto clients = d.open<TFrmHY_ClientService>();
    look(clients.get(), clients->pgc, QStringLiteral("HY_ClientService"));
    auto cards = d.open<TFrmHY_CallingCard>();
    look(cards.get(), cards->pgc, QStringLiteral("HY_CallingCard"));
    auto clientDetail = d.open<TFrmHY_ClientServiceDetail>();
    look(clientDetail.get(), clientDetail->pgc, QStringLiteral("HY_ClientServiceDetail"));
    auto cardDetail = d.open<TFrmHY_CallingCardDetail>();
    look(cardDetail.get(), cardDetail->pgc, QStringLiteral("HY_CallingCardDetail"));
}

QTEST_MAIN(tst_CardBaseWindows)
#include "tst_cardbasewindows.moc"
