// The six lists of cards and on-account clients as a manager uses them,
// offscreen: what each loads and shows, the filter box, the sort by a title
// click, the record forms' changes showing in the list, the query dialog,
// and the delete rules with their questions, messages and log rows.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/GridExport.h"
#include "core/Module.h"
#include "members/CardRecordForms.h"
#include "members/ui/CardListWindow.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_GuazhangDetail.h"
#include "members/ui/UntHy_QryInFrm.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Lets CardList serve as a QTest data column, so the data rows can carry list kinds and QFETCH can
// read them.
Q_DECLARE_METATYPE(lumba::members::CardList)

namespace {

// Runs the whole counting statement it is given, with params bound, and returns its single value
// as an int.
int count(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params, 0).toInt();
}

// Unlike the append in the other test file, this replaces the box's text. textEdited is emitted by
// hand because setText does not send it.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->setText(text);
    emit edit->textEdited(text);
}

struct Desk
{
    // The clock is fixed, and two phone numbers are set on sample cards so that the phone and home
    // phone rows of filter_data have something to match.
    Desk() : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 20)));
        ws.db().exec(QStringLiteral("UPDATE HY_Member SET Phone = '13800001111' WHERE CardCode = 'IC0001'"));
        ws.db().exec(QStringLiteral("UPDATE HY_Member SET HomePhone = '0755123' WHERE CardCode = 'GS0001'"));
    }
    // Looks up the list's window class in the registry, builds the window with no parent and casts
    // it to CardListWindow. Delete-on-close is turned off because the unique_ptr owns the window.
    std::unique_ptr<CardListWindow> open(CardList list)
    {
        const WindowRegistry::Factory f = ws.ctx->windows().find(cardListInfo(list).windowClass);
        std::unique_ptr<CardListWindow> w(qobject_cast<CardListWindow *>(f(*ws.ctx, nullptr)));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    Db &db() { return ws.db(); }
    TestDb t;
    Workstation ws;
    SampleCards keys;
};

// Returns the keys of the rows the grid shows, in the shown order, so filters and sorts can be
// compared as plain lists.
QStringList shownKeys(CardListWindow *w)
{
    QStringList out;
    for (int r = 0; r < w->shownCount(); ++r)
        out << w->shownKey(r);
    return out;
}

// Returns the horizontal captions of a model in column order.
QStringList headers(QAbstractItemModel *m)
{
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The lines of an exported text file (tab-separated, BOM first).
QList<QStringList> exportedLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QList<QStringList> out;
    for (const QString &line : QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.split(QLatin1Char('\t'));
    return out;
}

} // namespace

class tst_CardLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void loads_data();
    void loads();
    void filter_data();
    void filter();
    void sortCycle();
    void recordFormChangesShow();
    void columnsFollowTheRows();
    void queryReloadsAndCancelKeeps();
    void deleteRules_data();
    void deleteRules();
    void deletedByAnotherWorkstation_data();
    void deletedByAnotherWorkstation();
    void failedDeleteKeepsCardAndItems_data();
    void failedDeleteKeepsCardAndItems();
    void printsWithTitle();
    void exportsShownRows();
    void screensFit();
};

// For each list the row gives the keys expected in load order, the label beside the filter box,
// the first three captions, the number of columns and whether the list has a query button. The
// sub-card list has no query button.
void tst_CardLists::loads_data()
{
    QTest::addColumn<CardList>("list");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("firstColumns");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("find");
    QTest::newRow("stored-value") << CardList::StoredValue << QStringList{"GS0001", "IC0001", "JY0001", "YF0001"}
                                  << "充值卡查询" << QStringList{"卡面编号", "卡芯编号", "客户名"} << 15 << true;
    QTest::newRow("sub-cards") << CardList::SubCard << QStringList{"FC0001"} << "充值卡副卡查询"
                               << QStringList{"卡类型", "副卡名(卡面编号)", "正卡名(卡面编号)"} << 9 << false;
    QTest::newRow("points") << CardList::Points << QStringList{"JF0001"} << "积分卡查询"
                            << QStringList{"卡面编号", "客户名", "客户生日"} << 14 << true;
    QTest::newRow("count") << CardList::Count << QStringList{"JC0001"} << "计次卡查询"
                           << QStringList{"卡面编号", "客户名", "性别"} << 16 << true;
    QTest::newRow("time-period") << CardList::TimePeriod << QStringList{"SD0001"} << "时段卡查询"
                                 << QStringList{"卡面编号", "客户名", "性别"} << 16 << true;
    QTest::newRow("on-account") << CardList::OnAccount << QStringList{"GZ0001"} << "查询"
                                << QStringList{"挂帐卡号", "单位名称(姓名)", "个人生日"} << 11 << true;
}

// Each list loads its kind in key order with one statement, under its
// captions, with its bar.
void tst_CardLists::loads()
{
    // Each list opens on its own kind of card only: the stored-value list holds four cards and
    // each other list one.
    QFETCH(CardList, list);
    QFETCH(QStringList, keys);
    QFETCH(QString, label);
    QFETCH(QStringList, firstColumns);
    QFETCH(int, columns);
    QFETCH(bool, find);
    Desk d;
    auto w = d.open(list);
    QCOMPARE(shownKeys(w.get()), keys);
    QCOMPARE(w->lblFilter->text(), label);
    const QStringList h = headers(w->DataGrid->model());
    QCOMPARE(h.size(), columns);
    QCOMPARE(h.mid(0, 3), firstColumns);
    QCOMPARE(w->btnFind != nullptr, find);
    QCOMPARE(w->btnAdd->text(), QStringLiteral("新增"));
    QCOMPARE(w->BtnSave->text(), QStringLiteral("打印"));
    QCOMPARE(w->btnExport->text(), QStringLiteral("导出"));
    // The connection's counter is reset so that only the reload is counted, and a single statement
    // must load the whole list.
    d.ws.ctx->PubDM.ZdAdoConn().resetCounts();
    w->ReloadList();
    QCOMPARE(d.ws.ctx->PubDM.ZdAdoConn().statementCount(), 1);
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

void tst_CardLists::filter_data()
{
    QTest::addColumn<CardList>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");
    // Each match here starts at the first character of a holder name, face number, card number or
    // phone, with letter case ignored: ic0 finds IC0001, but 0001, which only ends the numbers,
    // finds nothing. A quote or a percent sign is matched literally and finds nothing, and an
    // empty box shows every loaded row.
    QTest::newRow("holder's name") << CardList::StoredValue << "张" << QStringList{"IC0001"};
    QTest::newRow("face number") << CardList::StoredValue << "F0001" << QStringList{"IC0001"};
    QTest::newRow("card number, any case") << CardList::StoredValue << "ic0" << QStringList{"IC0001"};
    QTest::newRow("phone") << CardList::StoredValue << "138" << QStringList{"IC0001"};
    QTest::newRow("home phone") << CardList::StoredValue << "0755" << QStringList{"GS0001"};
    QTest::newRow("a prefix only") << CardList::StoredValue << "0001" << QStringList{};
    QTest::newRow("a quote") << CardList::StoredValue << "张'" << QStringList{};
    QTest::newRow("a percent sign is a literal") << CardList::StoredValue << "%" << QStringList{};
    QTest::newRow("empty") << CardList::StoredValue << "" << QStringList{"GS0001", "IC0001", "JY0001", "YF0001"};
    // Sub-cards match by their main card's number or by a prefix of their own name. On-account
    // clients match by name or number but not by phone, so 1 finds nothing.
    QTest::newRow("sub-card by its main card") << CardList::SubCard << "IC0001" << QStringList{"FC0001"};
    QTest::newRow("sub-card by its name") << CardList::SubCard << "张小" << QStringList{"FC0001"};
    QTest::newRow("count card") << CardList::Count << "王" << QStringList{"JC0001"};
    QTest::newRow("client name") << CardList::OnAccount << "宏达" << QStringList{"GZ0001"};
    QTest::newRow("client number") << CardList::OnAccount << "gz" << QStringList{"GZ0001"};
    QTest::newRow("client phone is not a filter column") << CardList::OnAccount << "1" << QStringList{};
}

// The box narrows the loaded rows at each key, without a statement.
void tst_CardLists::filter()
{
    QFETCH(CardList, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    Desk d;
    auto w = d.open(list);
    // Both connections' counters are reset, then a real key press is made and cleared before the
    // text is set. Neither the typing nor the text may run a statement, because the filtering
    // works on the rows already loaded.
    d.ws.ctx->PubDM.ZdAdoConn().resetCounts();
    d.db().resetCounts();
    QTest::keyClicks(w->EdtCardCode, QStringLiteral("x"));
    w->EdtCardCode->clear();
    w->EdtCardCode->setText(typed);
    QCOMPARE(shownKeys(w.get()), keys);
    QCOMPARE(d.ws.ctx->PubDM.ZdAdoConn().statementCount(), 0);
    QCOMPARE(d.db().statementCount(), 0);
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// A title click sorts ascending, then descending, then back to the loaded
// order; the count and time-period lists do not sort.
void tst_CardLists::sortCycle()
{
    Desk d;
    auto w = d.open(CardList::StoredValue);
    const QStringList loaded = shownKeys(w.get());
    // Column 6 is the balance: JY0001 150, GS0001 200, IC0001 1000, YF0001 0.
    w->DataGridTitleClick(6);
    QCOMPARE(shownKeys(w.get()), (QStringList{"YF0001", "JY0001", "GS0001", "IC0001"}));
    QVERIFY(w->DataGrid->horizontalHeader()->isSortIndicatorShown());
    w->DataGridTitleClick(6);
    QCOMPARE(shownKeys(w.get()), (QStringList{"IC0001", "GS0001", "JY0001", "YF0001"}));
    w->DataGridTitleClick(6);
    QCOMPARE(shownKeys(w.get()), loaded);
    QVERIFY(!w->DataGrid->horizontalHeader()->isSortIndicatorShown());
    // Another column after a sort starts ascending again; the filter keeps the sort.
    w->DataGridTitleClick(6);
    w->DataGridTitleClick(0); // the face numbers F0001, F0006, F0007, F0008
    QCOMPARE(shownKeys(w.get()), (QStringList{"IC0001", "YF0001", "GS0001", "JY0001"}));

    // The extra count card has face number Z9, which sorts after F0004, the face number of JC0001.
    // A sort by column 0 would therefore put JC0001 first, so an unchanged order shows that the
    // click sorted nothing.
    d.db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, ClientName, MoneyOrTimes, CreateDate, "
                               "EndDate, isBlankOut) VALUES ('JC0000', 'Z9', 'JiCiCard', '甲', 1, '2024-01-01', '2025-01-01', 'n')"));
    // From here on, count names this window and hides the count() helper for the rest of the
    // function.
    auto count = d.open(CardList::Count);
    const QStringList countLoaded = shownKeys(count.get());
    QCOMPARE(countLoaded, (QStringList{"JC0000", "JC0001"}));
    emit count->DataGrid->horizontalHeader()->sectionClicked(0);
    QCOMPARE(shownKeys(count.get()), countLoaded);
}

// "编辑" opens the form on the list's rows; what it saves shows in the list
// without a reload; "新增" adds the saved card to it.
void tst_CardLists::recordFormChangesShow()
{
    Desk d;
    auto w = d.open(CardList::Points);
    QStringList opened;
    // runModal is replaced so the test drives the form itself instead of running it modally. Each
    // call records the form's class and open mode, fills the form, saves, closes it and returns 1.
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *form = qobject_cast<CardRecordWindow *>(f);
        opened << QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + form->OpenMode;
        f->show();
        if (form->OpenMode == QLatin1String("add")) {
            type(form->EdtCardCode, QStringLiteral("JF7001"));
            type(form->EdtClientName, QStringLiteral("新会员"));
            // The card type is picked by its data 02. activated is emitted by hand because
            // setCurrentIndex does not emit it.
            const int at = form->EdtCardType->findData(QStringLiteral("02"));
            form->EdtCardType->setCurrentIndex(at);
            emit form->EdtCardType->activated(at);
        } else {
            type(form->EdtClientName, QStringLiteral("李四改"));
        }
        form->BtnSave->click();
        f->close();
        return 1;
    };
    // A double click on row 0 opens the form in mod mode on JF0001. The new name then shows in
    // column 1 and in the table without the list reloading.
    emit w->DataGrid->doubleClicked(w->DataGrid->model()->index(0, 0));
    QCOMPARE(opened, QStringList{"lumba::members::TFrmHY_JFAgioCardDetail mod"});
    QCOMPARE(w->shownText(0, 1), QStringLiteral("李四改"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ClientName FROM HY_Member WHERE CardCode = 'JF0001'")).toString(),
             QStringLiteral("李四改"));
    // An add puts the saved card at the end of the shown rows and makes it the current row.
    w->btnAddClick();
    QCOMPARE(shownKeys(w.get()), (QStringList{"JF0001", "JF7001"}));
    QCOMPARE(w->shownKey(w->DataGrid->currentIndex().row()), QStringLiteral("JF7001"));
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'JF7001'")), 1);

    // The client list hands its rows to the client record the same way.
    auto clients = d.open(CardList::OnAccount);
    // The client list hands its rows to TFrmHY_GuazhangDetail, and the edited phone shows in
    // column 3 of the first row.
    clients->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *form = qobject_cast<TFrmHY_GuazhangDetail *>(f);
        f->show();
        type(form->EdtPhone, QStringLiteral("88886666"));
        form->BtnSave->click();
        f->close();
        return 1;
    };
    clients->btnEditClick();
    QCOMPARE(clients->shownText(0, 3), QStringLiteral("88886666"));
}

// A card added through the form with a longer number and name than the
// list held: the list shows them whole, not cut short to the widths of
// the rows it opened with.
void tst_CardLists::columnsFollowTheRows()
{
    Desk d;
    auto w = d.open(CardList::Points);
    // Both the number and the name are longer than any value in the sample rows the list opened
    // with.
    w->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *form = qobject_cast<CardRecordWindow *>(f);
        f->show();
        type(form->EdtCardCode, QStringLiteral("JF880012345678"));
        type(form->EdtClientName, QStringLiteral("欧阳新会员先生"));
        const int at = form->EdtCardType->findData(QStringLiteral("02"));
        form->EdtCardType->setCurrentIndex(at);
        emit form->EdtCardType->activated(at);
        form->BtnSave->click();
        f->close();
        return 1;
    };
    w->btnAddClick();
    QCOMPARE(shownKeys(w.get()), (QStringList{"JF0001", "JF880012345678"}));
    QTableView *grid = w->DataGrid;
    // clippedColumns lists the columns whose content is cut off, and there must be none.
    QCOMPARE(clippedColumns(grid), QStringList());
}

// "查询" reloads the list with the dialog's conditions; cancelling leaves
// it as it was.
void tst_CardLists::queryReloadsAndCancelKeeps()
{
    Desk d;
    auto w = d.open(CardList::StoredValue);
    const QStringList loaded = shownKeys(w.get());
    // The first dialog is closed with its exit button and returns 0, so the conditions typed in it
    // are dropped and the list keeps its rows.
    w->runModal = [](TFrmPub_UntLogoForm *f) {
        f->show();
        auto *q = qobject_cast<TFrmHy_QryInFrm *>(f);
        q->page(CardQueryMode::Member).holder->setText(QStringLiteral("钱"));
        q->BtnExit->click();
        return 0;
    };
    w->btnFindClick();
    QCOMPARE(shownKeys(w.get()), loaded);
    QString mode;
    // The second dialog is accepted with a holder prefix and a start date. The dialog's mode for
    // this list is Member, and the list reloads with only GS0001.
    w->runModal = [&mode](TFrmPub_UntLogoForm *f) {
        f->show();
        auto *q = qobject_cast<TFrmHy_QryInFrm *>(f);
        mode = q->QueryMode;
        q->page(CardQueryMode::Member).holder->setText(QStringLiteral("钱"));
        q->page(CardQueryMode::Member).from->setDate(QDate(2024, 1, 1));
        q->BtnSave->click();
        return 1;
    };
    w->btnFindClick();
    QCOMPARE(mode, QStringLiteral("Member"));
    QCOMPARE(shownKeys(w.get()), QStringList{"GS0001"});

    // The time-period list's dialog brings count cards too.
    auto period = d.open(CardList::TimePeriod);
    // The time-period list opens the dialog in JiCiCard mode, and the result holds both SD0001 and
    // the count card JC0001.
    period->runModal = [&mode](TFrmPub_UntLogoForm *f) {
        f->show();
        auto *q = qobject_cast<TFrmHy_QryInFrm *>(f);
        mode = q->QueryMode;
        q->page(CardQueryMode::JiCiCard).from->setDate(QDate(2024, 1, 1));
        q->BtnSave->click();
        return 1;
    };
    period->btnFindClick();
    QCOMPARE(mode, QStringLiteral("JiCiCard"));
    QCOMPARE(shownKeys(period.get()), (QStringList{"SD0001", "JC0001"}));
}

// Each row gives the list, the card to delete, SQL run before the list opens, the answer to the
// question, the expected messages in order, whether the card goes and the memo of its log row.
void tst_CardLists::deleteRules_data()
{
    QTest::addColumn<CardList>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("memo"); // of the HK row; empty: none written
    const QString ask = QStringLiteral("要删除该记录吗?");
    const QString ok = QStringLiteral("删除成功!");
    // These checks come before the question: a nonzero balance is refused without asking, and
    // IC0001 is still refused with its balance zeroed because it has a sub-card.
    QTest::newRow("stored-value with a balance")
        << CardList::StoredValue << "JY0001" << "" << true << QStringList{"该卡的余额不等于0,不能删除!"} << false << "";
    QTest::newRow("stored-value with a sub-card")
        << CardList::StoredValue << "IC0001" << "UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = 'IC0001'" << true
        << QStringList{"该卡有副卡,不能删除!"} << false << "";
    QTest::newRow("stored-value, no") << CardList::StoredValue << "YF0001" << "" << false << QStringList{ask} << false << "";
    QTest::newRow("stored-value") << CardList::StoredValue << "YF0001" << "" << true << QStringList{ask, ok} << true
                                  << "卡芯编号:YF0001 卡面编号:F0006 客户姓名: 充值卡被删除";
    // Sub-cards and points cards show only the question when they are deleted, with no success
    // message; the other kinds show both.
    QTest::newRow("sub-card") << CardList::SubCard << "FC0001" << "" << true << QStringList{ask} << true
                              << "卡芯编号:FC0001 卡面编号:F0002 客户姓名:张小三 充值副卡被删除";
    QTest::newRow("points card") << CardList::Points << "JF0001" << "" << true << QStringList{ask} << true
                                 << "卡芯编号:JF0001 卡面编号:F0003 客户姓名:李四 积分卡被删除";
    // A count card with uses left is refused, while a time-period card with uses is deleted.
    QTest::newRow("count card with uses")
        << CardList::Count << "JC0001" << "" << true << QStringList{"该卡的消费次数不等于0,不能删除!"} << false << "";
    QTest::newRow("count card") << CardList::Count << "JC0001" << "UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = 'JC0001'"
                                << true << QStringList{ask, ok} << true << "卡芯编号:JC0001 卡面编号:F0004 客户姓名:王五 计次卡被删除";
    QTest::newRow("time-period card with uses") << CardList::TimePeriod << "SD0001" << "" << true << QStringList{ask, ok} << true
                                                << "卡芯编号:SD0001 卡面编号:F0005 客户姓名:赵六 时段卡被删除";
    QTest::newRow("client owing") << CardList::OnAccount << "GZ0001" << "" << true << QStringList{"挂帐金额不等于零,不能删除!"}
                                  << false << "";
    // A prepayment with no debt is refused with the same message as a debt.
    QTest::newRow("client with a prepayment")
        << CardList::OnAccount << "GZ0001" << "UPDATE HY_QianYueKF SET GuaZhangMoney = 0, YFKMoney = 50 WHERE WldwID = 'GZ0001'"
        << true << QStringList{"挂帐金额不等于零,不能删除!"} << false << "";
    QTest::newRow("client") << CardList::OnAccount << "GZ0001"
                            << "UPDATE HY_QianYueKF SET GuaZhangMoney = 0, YFKMoney = 0 WHERE WldwID = 'GZ0001'" << true
                            << QStringList{ask, ok} << true << "挂帐卡号:GZ0001 挂帐客户:宏达公司 被删除";
}

void tst_CardLists::deleteRules()
{
    QFETCH(CardList, list);
    QFETCH(QString, key);
    QFETCH(QString, setup);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    QFETCH(QString, memo);
    Desk d;
    // The setup statement clears whatever would block the delete for that row.
    if (!setup.isEmpty())
        d.db().exec(setup);
    auto w = d.open(list);
    w->selectKey(key);
    QCOMPARE(w->shownKey(w->DataGrid->currentIndex().row()), key);
    const int before = w->shownCount();
    // A single answer is queued, for the one question that may be asked.
    d.ws.prompter.answers = {yes};
    w->btnDelClick();
    QCOMPARE(d.ws.prompter.texts(), messages);
    // Every question is titled as a warning, carries the warning icon and defaults to No; every
    // plain message has the other title.
    for (const auto &s : d.ws.prompter.shown) {
        if (s.question) {
            QCOMPARE(s.title, QStringLiteral("警告"));
            QCOMPARE(s.icon, Prompter::Icon::Warning);
            QVERIFY(s.defaultNo);
        } else {
            QCOMPARE(s.title, QStringLiteral("提示"));
        }
    }
    // Clients live in HY_QianYueKF under WldwID, and cards live in HY_Member under CardCode.
    const bool client = list == CardList::OnAccount;
    const int left = client ? count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_QianYueKF WHERE WldwID = ?"), {key})
                            : count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = ?"), {key});
    QCOMPARE(left, deleted ? 0 : 1);
    QCOMPARE(w->shownCount(), deleted ? before - 1 : before);
    QCOMPARE(w->shownRowOf(key) >= 0, !deleted);
    // The HK log row exists only when a memo is expected, and its OpMemo then holds that memo.
    const auto log = d.db().row(QStringLiteral("SELECT OpMemo, OpReason FROM Sys_OperateLog WHERE OpTypeID = 'HK'"));
    QCOMPARE(log.has_value(), !memo.isEmpty());
    if (log)
        QCOMPARE(log->value(0).toString(), memo);
    // Count and time-period cards lose their HY_JiCiCardItem rows along with the card, and keep
    // them when the card is not deleted.
    if (list == CardList::Count || list == CardList::TimePeriod)
        QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = ?"), {key}) == 0, deleted);
}

void tst_CardLists::deletedByAnotherWorkstation_data()
{
    QTest::addColumn<CardList>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("meanwhile"); // between this delete's read of the card and its delete
    const QString noUses = QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = 'JC0001'");
    QTest::newRow("points card, before") << CardList::Points << "JF0001" << false;
    QTest::newRow("points card, meanwhile") << CardList::Points << "JF0001" << true;
    QTest::newRow("sub-card, meanwhile") << CardList::SubCard << "FC0001" << true;
    QTest::newRow("time-period card, meanwhile") << CardList::TimePeriod << "SD0001" << true;
}

// A card deleted by another workstation after the list was loaded: the
// delete says so, writes nothing and the card leaves the list.
void tst_CardLists::deletedByAnotherWorkstation()
{
    QFETCH(CardList, list);
    QFETCH(QString, key);
    // Rows with meanwhile false delete the card before the delete starts. Rows with meanwhile true
    // delete it from inside the delete, at its log write.
    QFETCH(bool, meanwhile);
    Desk d;
    auto w = d.open(list);
    w->selectKey(key);
    const int before = w->shownCount();
    const QString gone = QStringLiteral("DELETE FROM HY_Member WHERE CardCode = ?");
    if (meanwhile) {
        // The probe is called at each named write of a delete, and when the log write comes it
        // removes the card outside the delete.
        setCardRecordProbe([&](const QString &write) {
            if (write == QLatin1String("log"))
                d.db().exec(gone, {key});
        });
    } else {
        d.db().exec(gone, {key});
    }
    d.ws.prompter.answers = {true};
    w->btnDelClick();
    // The probe is cleared at once so that later code runs without it.
    setCardRecordProbe(nullptr);
    // The delete reports that the card was changed elsewhere and drops the row from the list. It
    // leaves no HK log row, even when the card vanished at the log write.
    QCOMPARE(d.ws.prompter.texts(), (QStringList{"要删除该记录吗?", "该卡已被其他电脑修改,请重新操作!"}));
    QCOMPARE(w->shownCount(), before - 1);
    QCOMPARE(w->shownRowOf(key), -1);
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = 'HK'")), 0);
}

void tst_CardLists::failedDeleteKeepsCardAndItems_data()
{
    QTest::addColumn<CardList>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("failAt");
    QTest::newRow("count card, at the card") << CardList::Count << "SD0001" << "card";
    QTest::newRow("time-period card, at the items") << CardList::TimePeriod << "SD0001" << "items";
    QTest::newRow("stored-value card, at the log") << CardList::StoredValue << "YF0001" << "log";
}

// A failure at any write of a delete: "删除失败!", and the card, its items
// and the log stay as they were.
void tst_CardLists::failedDeleteKeepsCardAndItems()
{
    QFETCH(CardList, list);
    QFETCH(QString, key);
    QFETCH(QString, failAt);
    Desk d;
    // Uses are zeroed so that the delete gets past its checks to the writes.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = ?"), {key});
    // For the count list, SD0001 is first turned into a count card so that this list shows it.
    if (list == CardList::Count)
        d.db().exec(QStringLiteral("UPDATE HY_Member SET CardGroupID = 'JiCiCard' WHERE CardCode = ?"), {key});
    auto w = d.open(list);
    w->selectKey(key);
    // The item count is taken before the delete, to show afterwards that the failed delete keeps
    // every item.
    const int items = count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = ?"), {key});
    // The probe throws a DbError at the named write: the card, its items or the log.
    setCardRecordProbe([failAt](const QString &write) {
        if (write == failAt)
            throw DbError(QStringLiteral("forced failure"), QStringLiteral("DELETE"));
    });
    d.ws.prompter.answers = {true};
    w->btnDelClick();
    setCardRecordProbe({});
    // Whichever write failed, the card, its items and the log are as they were before, and the row
    // stays in the list.
    QCOMPARE(d.ws.prompter.texts(), (QStringList{"要删除该记录吗?", "删除失败!"}));
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = ?"), {key}), 1);
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM HY_JiCiCardItem WHERE CardCode = ?"), {key}), items);
    QCOMPARE(count(d.db(), QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = 'HK'")), 0);
    QVERIFY(w->shownRowOf(key) >= 0);
}

// "打印" prints the rows the grid shows under the list's title.
void tst_CardLists::printsWithTitle()
{
    Desk d;
    const QString folder = QDir(d.t.dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    // The setting points printing at a PDF folder, so printing leaves a file that the test can
    // check.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    auto w = d.open(CardList::Count);
    // Printing the count list writes exactly one non-empty file into that folder.
    w->BtnSave->click();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(QDir(folder).filePath(files.first())).size() > 0);
}

// "导出" writes the rows the grid shows, in its order, under its captions,
// in the type chosen in the save dialog: the sorted list whole, then what
// the filter box leaves.
void tst_CardLists::exportsShownRows()
{
    Desk d;
    const QDir folder(d.t.dir());
    auto w = d.open(CardList::StoredValue);
    // Column 6 is the balance; two clicks sort it descending.
    w->DataGridTitleClick(6);
    w->DataGridTitleClick(6);
    // The dialog answer gives a path without an extension, and the Text type makes the file
    // cards.txt.
    answerExportDialog(folder.filePath(QStringLiteral("cards")), ExportFormat::Text);
    w->btnExport->click();
    QList<QStringList> lines = exportedLines(folder.filePath(QStringLiteral("cards.txt")));
    // The file holds the header plus the four cards in descending balance order, and column 1
    // holds the card number.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0).mid(0, 3), (QStringList{"卡面编号", "卡芯编号", "客户名"}));
    QCOMPARE(lines.at(0).size(), 15);
    QStringList codes;
    for (const QStringList &line : lines.mid(1))
        codes << line.value(1);
    QCOMPARE(codes, (QStringList{"IC0001", "GS0001", "JY0001", "YF0001"}));
    QCOMPARE(lines.at(1).mid(0, 3), (QStringList{"F0001", "IC0001", "张三"}));
    // Each cell of the second card's line matches the grid's text in the same row and column.
    for (int c = 0; c < 15; ++c)
        QCOMPARE(lines.at(2).value(c), w->shownText(1, c));

    // With a holder prefix in the filter box only GS0001 is shown, and the CSV export holds the
    // header and that one row, separated by commas.
    type(w->EdtCardCode, QStringLiteral("钱"));
    answerExportDialog(folder.filePath(QStringLiteral("lost.csv")), ExportFormat::Csv);
    w->btnExport->click();
    QFile csv(folder.filePath(QStringLiteral("lost.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.at(1).startsWith(QStringLiteral("F0007,GS0001,钱八,")));
    // Neither export shows a message.
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

void tst_CardLists::screensFit()
{
    Desk d;
    // Every list opens, fits a docked screen, shows some rows and has its picture saved under its
    // window class.
    for (CardList list : allCardLists()) {
        auto w = d.open(list);
        QVERIFY2(fitsDocked(w.get()), qPrintable(cardListInfo(list).windowClass));
        QVERIFY(w->shownCount() > 0);
        lookAtScreen(w.get(), cardListInfo(list).windowClass);
    }
}

QTEST_MAIN(tst_CardLists)
#include "tst_cardlists.moc"
