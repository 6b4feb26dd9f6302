// The package ticket windows as a manager meets them, offscreen: the type
// windows with their bound items, the registration and sale dialogs opened
// from the ticket list, the list's deletion, pages, printing and export.
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/Pickers.h"
#include "customer/ui/UntTP_TaoPiao.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"
#include "customer/ui/UntTP_TaoPiaoType.h"
#include "customer/ui/UntTP_TaoQuanType.h"
#include "tests/customer/TicketScreens.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// The front desk's item picker as the operator answers it.
class ScriptedPicker : public ItemPicker
{
public:
    // Answers are consumed from the front, one per call, so the order here must match the order of
    // the clicks that open the picker; a default ItemChoice is what a cancelled pick returns, as
    // typeWindowBindsItems scripts it.
    QList<ItemChoice> answers;
    // Every mode the window passed, in call order, so a test can check that each pick, cancelled
    // or refused ones included, asked for the same mode.
    QStringList modes;
    // The context and parent widget are ignored; only the mode matters to the script.
    ItemChoice pickItem(AppContext &, QWidget *, const QString &mode) override
    {
        // The mode is recorded before anything else, so calls made after the answers run out are
        // still counted.
        modes << mode;
        // takeFirst on an empty QList is undefined, so an exhausted script answers with a default
        // ItemChoice instead.
        return answers.isEmpty() ? ItemChoice{} : answers.takeFirst();
    }
};

} // namespace

// Each slot gets a fresh test database, desk and picker from init, and cleanup drops them, so no
// slot sees rows another slot wrote.
class TestTicketWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built from *m_t, so cleanup resets it before m_t, in reverse order of construction.
    std::unique_ptr<TicketDesk> m_desk;
    // Shared so the services can hold it while the test keeps its own handle to script answers and
    // read modes after handing it over.
    std::shared_ptr<ScriptedPicker> m_picker;
    // Dereferences without a check, so it is valid only between init and cleanup.
    TicketDesk &d() { return *m_desk; }
    // Prompter texts accumulate until prompter.clear(), and tests compare the whole list, which is
    // why they clear before each step whose messages they check.
    QStringList shown() { return d().ws.prompter.texts(); }

private slots:
    // LUMBA_REQUIRE_DB comes first, so nothing below is built for a slot it stops.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<TicketDesk>(*m_t);
        m_picker = std::make_shared<ScriptedPicker>();
        // Registered after the desk exists, so any window the test opens and that asks the
        // services for an ItemPicker gets m_picker.
        d().ws.ctx->modules.services().provide<ItemPicker>(m_picker);
    }
    // Reset in the reverse order of init: the desk before the database it was built from.
    void cleanup()
    {
        m_desk.reset();
        m_t.reset();
    }

    // Data-driven: QtTest runs typeWindowCaptions once per row that typeWindowCaptions_data adds.
    void typeWindowCaptions_data();
    void typeWindowCaptions();
    void typeWindowEditsAndSaves();
    void typeWindowBindsItems();
    void typeWindowDeletes();
    void registrationFromTheList();
    void saleFromTheList();
    void listDeletesOnlyTicketsForSale();
    void listsActOnTheFirstRowUnclicked();
    void listWithoutTypes();
    void listPagesPrintAndExport();
    void looks();
};

// Each row names a window class; texts holds the tab caption, three group captions and three kind
// choices in that order, and rows holds the grid's IsSystem column as shown.
void TestTicketWindows::typeWindowCaptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts"); // tab, groups, kind choices
    QTest::addColumn<QStringList>("rows");  // the grid's kinds
    // Tickets show two kinds in the grid while coupons show three, so the two rows check the
    // seeded types, not just the captions.
    QTest::newRow("tickets") << "TFrmTP_TaoPiaoType"
                             << QStringList{"套票类别", "1：現金套票", "2：商品套票", "3：商品折扣套票", "现金套票", "商品套票", "商品折扣套票"}
                             << QStringList{"現金套票", "商品套票"};
    QTest::newRow("coupons") << "TFrmTP_TaoQuanType"
                             << QStringList{"套券类别", "1：現金套券", "2：商品套券", "3：商品折扣套券", "现金套券", "商品套券", "商品折扣套券"}
                             << QStringList{"現金套券", "商品套券", "商品折扣套券"};
}

void TestTicketWindows::typeWindowCaptions()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, rows);
    // Both windows are opened as the common TicketTypeWindow, so the same checks run on either,
    // and the class name check proves which concrete window was built.
    auto w = openWindow<TicketTypeWindow>(d(), window);
    QVERIFY(w);
    // section("::", -1) keeps only the text after the last "::", so any namespace prefix in
    // className() is dropped before comparing with the bare name.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1), window);
    QCOMPARE((QStringList{w->pgc->tabText(0), w->groups->itemText(0), w->groups->itemText(1), w->groups->itemText(2),
                          w->rbKind[0]->text(), w->rbKind[1]->text(), w->rbKind[2]->text()}),
             texts);
    // Reads the IsSystem column by its enum index, as the grid displays it.
    QCOMPARE(column(w->types(), int(TicketTypeWindow::TypeColumn::IsSystem)), rows);
    QCOMPARE(w->groups->currentIndex(), 0);
    // The first column's header must equal the tab caption, the first of the texts.
    QCOMPARE(w->types()->headerData(0, Qt::Horizontal).toString(), texts.first());
}

// "新增" with an empty name: neither "保存" nor a move to another row
// stores it. Named as a goods ticket with a value, it is stored with 0.
void TestTicketWindows::typeWindowEditsAndSaves()
{
    // This window opens with the two seeded types as its only rows.
    auto w = openWindow<TFrmTP_TaoPiaoType>(d(), QStringLiteral("TFrmTP_TaoPiaoType"));
    QCOMPARE(column(w->types(), 0), (QStringList{"百元套票", "足疗套票"}));
    // A new row is appended as row 2, after the two existing ones, with a generated ID, the first
    // kind and the stop option checked.
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QCOMPARE(w->EdtCheckTypeID->text(), QStringLiteral("Tp2403050001"));
    QCOMPARE(w->currentType(), 2);
    QVERIFY(w->rbKind[0]->isChecked());
    QVERIFY(w->rbStopNo->isChecked());
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    QCOMPARE(shown(), QStringList{"请输入类型名称!"});
    // Moving the grid's current row tries to store the pending new row; with no name it repeats
    // the warning and keeps row 2 current.
    w->dbgType->setCurrentIndex(w->types()->index(0, 0));
    QCOMPARE(shown(), (QStringList{"请输入类型名称!", "请输入类型名称!"}));
    QCOMPARE(w->currentType(), 2);
    QCOMPARE(w->dbgType->currentIndex().row(), 2);
    // Neither the save nor the move wrote the unnamed type.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = 'Tp2403050001'")), 0);

    // Cleared so the save below is checked against exactly one message.
    d().ws.prompter.clear();
    typeInto(w->EdtCheckTypeName, QStringLiteral("贵宾足浴票"));
    typeInto(w->EdtSaleValue, QStringLiteral("120"));
    // Clicked at a point inside the button's left edge so the click lands on it, switching the
    // kind to goods ticket.
    QTest::mouseClick(w->rbKind[1], Qt::LeftButton, {}, QPoint(10, w->rbKind[1]->height() / 2));
    typeInto(w->EdtCashValue, QStringLiteral("5"));
    // The cash value is mirrored into the discount value as it is typed.
    QCOMPARE(w->EdtDiscountValue->text(), QStringLiteral("5"));
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    QCOMPARE(shown(), QStringList{"保存成功!"});
    // For a goods ticket the cash value is reset on save, and the database gets 0 rather than the
    // 5 typed.
    QCOMPARE(w->EdtCashValue->text(), QStringLiteral("0.00"));
    const auto row = d().db().row(QStringLiteral("SELECT CheckTypeName, IsSystem, SaleValue, CheckValue FROM CW_CheckoutType "
                                                 "WHERE CheckTypeID = 'Tp2403050001'"));
    QVERIFY(row);
    // Name and IsSystem read together: "贵宾足浴票" followed by "P2", the code stored for the goods
    // kind.
    QCOMPARE(row->value(0).toString() + row->value(1).toString(), QStringLiteral("贵宾足浴票P2"));
    QCOMPARE(Money::fromVariant(row->value(2)), Money::fromYuan(120));
    QCOMPARE(Money::fromVariant(row->value(3)), Money());
    // The grid's kind column for the new last row follows the saved kind.
    QCOMPARE(column(w->types(), 1).last(), QStringLiteral("商品套票"));

    // A change left pending is stored by moving on, as saving would.
    d().ws.prompter.clear();
    // A rename left unsaved; the move below must store it without any message.
    typeInto(w->EdtCheckTypeName, QStringLiteral("贵宾票"));
    w->dbgType->setCurrentIndex(w->types()->index(0, 0));
    QVERIFY(shown().isEmpty());
    QCOMPARE(w->currentType(), 0);
    // The edit boxes now show row 0, while the database holds the rename of the row that was left.
    QCOMPARE(w->EdtCheckTypeName->text(), QStringLiteral("百元套票"));
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT CheckTypeName FROM CW_CheckoutType WHERE CheckTypeID = 'Tp2403050001'")).toString(),
             QStringLiteral("贵宾票"));
}

// Items bound through the front desk's picker ("TaoPiao"): at once, once
// per list; a cancelled picker adds nothing; "删除" asks nothing.
void TestTicketWindows::typeWindowBindsItems()
{
    auto w = openWindow<TFrmTP_TaoPiaoType>(d(), QStringLiteral("TFrmTP_TaoPiaoType"));
    // Row 1 of the seeded types has one bound goods item.
    w->dbgType->setCurrentIndex(w->types()->index(1, 0)); // 足疗套票
    QCOMPARE(column(w->goods(), 2), QStringList{"足疗60分钟"});
    const ItemChoice cola{QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), {}, {}};
    // Four answers for four clicks: a new goods item, the same item again, a cancelled pick, then
    // a discount item.
    m_picker->answers = {cola, cola, ItemChoice{}, cola};
    QTest::mouseClick(w->btnAdd1, Qt::LeftButton);
    // Column 1 holds the item codes: the seeded 101, then the chosen W001, written at once without
    // a save.
    QCOMPARE(column(w->goods(), 1), (QStringList{"101", "W001"}));
    QTest::mouseClick(w->btnAdd1, Qt::LeftButton);
    // The second pick of the same code is refused with a message and the list is unchanged.
    QCOMPARE(shown(), QStringList{"绑定项目编码重复!"});
    QCOMPARE(column(w->goods(), 1), (QStringList{"101", "W001"}));
    QTest::mouseClick(w->btnAdd2, Qt::LeftButton); // cancelled
    QCOMPARE(w->discounts()->rowCount(), 0);
    QTest::mouseClick(w->btnAdd2, Qt::LeftButton);
    // The discount list shows the choice's third field in column 0.
    QCOMPARE(column(w->discounts(), 0), QStringList{"WAT"});
    QCOMPARE(m_picker->modes, QStringList(4, QStringLiteral("TaoPiao")));
    // Three bindings for the type: the seeded one, W001 and the discount item; the refused
    // duplicate and the cancelled pick wrote nothing.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = 'TP02'")), 3);

    // Selects the W001 row so the deletion below removes it and leaves 101.
    w->dbgGoods->setCurrentIndex(w->goods()->index(1, 0));
    d().ws.prompter.clear();
    QTest::mouseClick(w->btnDel1, Qt::LeftButton);
    QVERIFY(shown().isEmpty());
    QCOMPARE(column(w->goods(), 1), QStringList{"101"});
    // A new type's items are bound before it is saved.
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    m_picker->answers = {cola};
    QTest::mouseClick(w->btnAdd1, Qt::LeftButton);
    // The unsaved new type already has its binding stored under its generated ID.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = 'Tp2403050001'")), 1);
}

void TestTicketWindows::typeWindowDeletes()
{
    auto w = openWindow<TFrmTP_TaoPiaoType>(d(), QStringLiteral("TFrmTP_TaoPiaoType"));
    // Row 0 is current after opening, and it still has tickets, so the deletion is refused and
    // both rows stay.
    QTest::mouseClick(w->btnDel, Qt::LeftButton); // 百元套票 has tickets
    QCOMPARE(shown(), QStringList{"该先删除该类型下的套票!"});
    QCOMPARE(w->types()->rowCount(), 2);
    d().ws.prompter.clear();
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    typeInto(w->EdtCheckTypeName, QStringLiteral("临时票"));
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    d().ws.prompter.clear();
    // The saved temporary type is the current row, and having no tickets it is deleted.
    QTest::mouseClick(w->btnDel, Qt::LeftButton);
    QCOMPARE(shown(), QStringList{"操作成功!"});
    QCOMPARE(column(w->types(), 0), (QStringList{"百元套票", "足疗套票"}));
    // With three rows and the last one gone, the current row becomes the last remaining one, row
    // 1.
    QCOMPARE(w->currentType(), 1);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = 'Tp2403050001'")), 0);
}

// "新增" of the list opens the registration dialog: a range registered
// joins the grid at once, and the dialog stays for the next one.
void TestTicketWindows::registrationFromTheList()
{
    auto list = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    // The list opens on its first type, which already holds one ticket.
    QCOMPARE(list->CurTypeID, QStringLiteral("TP01"));
    QCOMPARE(column(list->tickets(), 0), QStringList{"T0100"});
    int opened = 0;
    // Runs in place of a modal loop, so the test can drive the dialog and return at once.
    const auto drive = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_TaoPiaoDetail *>(f);
        f->show();
        ++opened;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("套票登记"));
        QCOMPARE(dialog->EdtStartDate->text(), QStringLiteral("2024-03-05"));
        QCOMPARE(dialog->EdtEndDate->text(), QStringLiteral("2024-04-04"));
        typeInto(dialog->EdtStartCode, QStringLiteral("098"));
        typeInto(dialog->EdtEndCode, QStringLiteral("102"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        // A range with no type chosen is refused before anything is written.
        QCOMPARE(shown(), QStringList{"请选择套票类型!"});
        // A name that is no type's chooses none: refused alike, and the
        // list's first type is not taken in its place.
        const int before = d().count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao"));
        typeInto(dialog->EdtType, QStringLiteral("千元套票"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{"请选择套票类型!", "请选择套票类型!"}));
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao")), before);
        typeInto(dialog->EdtType, QStringLiteral("百元套票"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        // Only the last message is checked, since the two refusals above are still in the list.
        QCOMPARE(shown().last(), QStringLiteral("保存成功!"));
        // The next range, one number of it present.
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        QCOMPARE(dialog->EdtStartCode->text(), QString());
        typeInto(dialog->EdtStartCode, QStringLiteral("102"));
        typeInto(dialog->EdtEndCode, QStringLiteral("104"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        // The range 102 to 104 overlaps the first one only at 102, so only 102 is named and 103
        // and 104 are stored.
        QCOMPARE(shown().last(), QStringLiteral("102 保存失败!"));
    };
    // Returning 0 stands for the dialog closed without a result; the list must still show what was
    // registered.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        drive(f);
        return 0;
    };
    QTest::mouseClick(list->btnAdd, Qt::LeftButton);
    QCOMPARE(opened, 1);
    // The grid gained every stored number without a reload: 098 to 102 from the first range and
    // 103, 104 from the second.
    QCOMPARE(column(list->tickets(), 0), (QStringList{"T0100", "098", "099", "100", "101", "102", "103", "104"}));
    QCOMPARE(list->dbgTicketFooter->texts().mid(0, 2), (QStringList{"张数", "8"}));
    // Eight for-sale tickets of the type: the seeded T0100 plus the seven new numbers.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE CheckTypeID = 'TP01' AND Status = '0'")), 8);
}

// "销售" on the sales page: the totals, a confirm refused without one, the
// sale posted and listed.
void TestTicketWindows::saleFromTheList()
{
    // Five numbers for sale, of which the dialog below sells the first four.
    d().registerTickets(QStringLiteral("100"), QStringLiteral("104"));
    auto list = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    list->pgc->setCurrentIndex(1);
    // On the sales page only the sale button is shown; adding, deleting and searching belong to
    // the ticket page.
    QVERIFY(list->BtnEdit->isVisible());
    QVERIFY(!list->btnAdd->isVisible() && !list->btnDel->isVisible() && !list->btnFind->isVisible());
    QCOMPARE(list->sales()->rowCount(), 0);
    const auto drive = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_TaoPiaoSaleDetail *>(f);
        f->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("套票销售"));
        QCOMPARE(dialog->pgc->tabText(0), QStringLiteral("套票銷售"));
        QCOMPARE(dialog->dbBillID->text(), QStringLiteral("SZ2403050001"));
        QCOMPARE(dialog->dbKeMu->text(), QStringLiteral("套票套券销售"));
        QCOMPARE(dialog->dbAccount->currentText(), QStringLiteral("前台现金"));
        QCOMPARE(dialog->dbCheckType->currentText(), QStringLiteral("现金"));
        QCOMPARE(dialog->dbDate->text(), QStringLiteral("2024-03-05 10:00"));
        // Totalling with no type chosen is refused.
        QTest::mouseClick(dialog->btnWriteToCard, Qt::LeftButton);
        QCOMPARE(shown(), QStringList{"请选择套票类型!"});
        dialog->dbType->setCurrentIndex(dialog->dbType->findData(QStringLiteral("TP01")));
        typeInto(dialog->EdtStartCode, QStringLiteral("100"));
        // Return in the start box moves focus to the end box.
        QTest::keyClick(dialog->EdtStartCode, Qt::Key_Return);
        QCOMPARE(dialog->focusWidget(), dialog->EdtEndCode);
        typeInto(dialog->EdtEndCode, QStringLiteral("103"));
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        // Confirming before a total is computed is refused.
        QCOMPARE(shown().last(), QStringLiteral("请点击销售或退票按钮!"));
        QTest::mouseClick(dialog->btnWriteToCard, Qt::LeftButton);
        QCOMPARE(dialog->EdtCount->text(), QStringLiteral("4"));
        // Four tickets, 100 to 103, totalling 320.00, so 80.00 each.
        QCOMPARE(dialog->EdtMoney->text(), QStringLiteral("320.00"));
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("套票销售成功!"));
    };
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        drive(f);
        // Passes on the dialog's own result rather than 0.
        return f->result();
    };
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    QCOMPARE(column(list->sales(), 0), QStringList{"百元套票:100-103"});
    QCOMPARE(list->dbgSaleFooter->texts().mid(0, 3), (QStringList{"小计", "4", "320.00"}));
    // One status character per number, 100 to 104: the four sold are "1", 104 is still "0".
    QCOMPARE(d().statuses(numbers(100, 104)), QStringLiteral("11110"));
    // The opening 500 plus the 320 just taken.
    QCOMPARE(d().balance(), Money::fromYuan(820));
    // The filter by business date and kind finds it; another operator's sales are not it.
    list->EdtOperator->setText(QStringLiteral("别人"));
    QTest::mouseClick(list->btnFindTwo, Qt::LeftButton);
    QCOMPARE(list->sales()->rowCount(), 0);
    list->EdtOperator->clear();
    // With the operator cleared and the type typed, the search finds the one sale again.
    typeInto(list->EdtType, QStringLiteral("百元套票"));
    QTest::mouseClick(list->btnFindTwo, Qt::LeftButton);
    QCOMPARE(list->sales()->rowCount(), 1);
}

// "删除": a ticket for sale after "确认要删除吗?" (否 the default); a sold
// one listed by a search is refused; "查询" opens the query dialog.
void TestTicketWindows::listDeletesOnlyTicketsForSale()
{
    d().registerTickets(QStringLiteral("100"), QStringLiteral("101"));
    auto list = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    // rowOfId finds the grid row holding that ticket number, whatever the sort order.
    list->dbgTicket->setCurrentIndex(list->tickets()->index(list->tickets()->rowOfId(QStringLiteral("100")), 0));
    // The prompter has no answers queued, so the question is answered No and nothing is deleted.
    QTest::mouseClick(list->btnDel, Qt::LeftButton); // answered No
    QCOMPARE(shown(), QStringList{"确认要删除吗?"});
    // The question defaults to No and carries the warning icon.
    QVERIFY(d().ws.prompter.shown.first().defaultNo);
    QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(d().status(QStringLiteral("100")), QStringLiteral("0"));
    d().ws.prompter.clear();
    d().ws.prompter.answers = {true};
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    // An empty status means the ticket's row is gone from the database.
    QCOMPARE(d().status(QStringLiteral("100")), QString());
    QCOMPARE(column(list->tickets(), 0), (QStringList{"101", "T0100"}));

    // Sold meanwhile on another workstation: refused after the question.
    d().db().exec(QStringLiteral("UPDATE TP_TaoPiao SET Status = '1' WHERE TaoPiaoID = '101'"));
    list->dbgTicket->setCurrentIndex(list->tickets()->index(list->tickets()->rowOfId(QStringLiteral("101")), 0));
    d().ws.prompter.clear();
    d().ws.prompter.answers = {true};
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    // The question comes first and the refusal after it, so the status is checked again after the
    // answer, not only when the row was loaded.
    QCOMPARE(shown(), (QStringList{"确认要删除吗?", "不是待售状态,不能删除!"}));
    QCOMPARE(d().status(QStringLiteral("101")), QStringLiteral("1"));
    // Sold tickets as a search lists them.
    list->tickets()->setRows(TicketList(d().db()).find({QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, QStringLiteral("TP01"), {},
                                                       QStringLiteral("1")}));
    QCOMPARE(column(list->tickets(), 0), (QStringList{"101", "T0101", "T0102"}));
    QCOMPARE(column(list->tickets(), 1), QStringList(3, QStringLiteral("已售")));
    list->dbgTicket->setCurrentIndex(list->tickets()->index(0, 0));
    d().ws.prompter.clear();
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    // Here the row already shows a sold ticket, so it is refused at once without the question,
    // unlike the case above.
    QCOMPARE(shown(), QStringList{"不是待售状态,不能删除!"});
    // "查询" opens the query dialog; left without "确定", the list stays.
    d().ws.prompter.clear();
    QStringList opened;
    // Records which dialog opened and returns 0, as if it were left without confirming.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        opened << QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
        return 0;
    };
    QTest::mouseClick(list->btnFind, Qt::LeftButton);
    QCOMPARE(opened, QStringList{"TFrmTP_QryTiaoPiaoInfo"});
    QVERIFY(shown().isEmpty());
    // The grid keeps the search results.
    QCOMPARE(column(list->tickets(), 0), (QStringList{"101", "T0101", "T0102"}));
}

// After a load the first row is current: 删除 acts on it without a click,
// in the ticket list and in a type's bound items.
void TestTicketWindows::listsActOnTheFirstRowUnclicked()
{
    d().registerTickets(QStringLiteral("100"), QStringLiteral("101"));
    auto list = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    QCOMPARE(column(list->tickets(), 0).first(), QStringLiteral("100"));
    // After the load row 0 is current although nothing was clicked.
    QCOMPARE(list->dbgTicket->currentIndex().row(), 0);
    d().ws.prompter.answers = {true};
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    QCOMPARE(shown(), QStringList{"确认要删除吗?"});
    // The deletion took the first row, 100, and left 101.
    QCOMPARE(d().status(QStringLiteral("100")), QString());
    QCOMPARE(d().status(QStringLiteral("101")), QStringLiteral("0"));

    auto types = openWindow<TFrmTP_TaoPiaoType>(d(), QStringLiteral("TFrmTP_TaoPiaoType"));
    types->dbgType->setCurrentIndex(types->types()->index(1, 0)); // 足疗套票
    QCOMPARE(column(types->goods(), 1), QStringList{"101"});
    // After selecting the type, its first bound item is current without a click.
    QCOMPARE(types->dbgGoods->currentIndex().row(), 0);
    d().ws.prompter.clear();
    QTest::mouseClick(types->btnDel1, Qt::LeftButton);
    QVERIFY(shown().isEmpty());
    QCOMPARE(types->goods()->rowCount(), 0);
    // The only binding of that type is removed from the database too.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE CheckTypeID = 'TP02'")), 0);
}

// No ticket type at all: an empty tree and grid, and "新增" still opens.
void TestTicketWindows::listWithoutTypes()
{
    // A separate database and desk, built without types, so this slot does not use the fixture's
    // desk.
    TestDb t;
    TicketDesk bare(t, false);
    auto list = openWindow<TFrmTP_TaoPiao>(bare, QStringLiteral("TFrmTP_TaoPiao"));
    QCOMPARE(list->TV->topLevelItemCount(), 0);
    QCOMPARE(list->tickets()->rowCount(), 0);
    QCOMPARE(list->CurTypeID, QString());
    QStringList opened;
    // Registering without a type, the number alone or a range, the type box
    // empty or holding a name no type has: the message each time, nothing
    // written, the dialog opened twice.
    const auto drive = [&](TFrmPub_UntLogoForm *f) {
        opened << QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
        auto *dialog = qobject_cast<TFrmTP_TaoPiaoDetail *>(f);
        QVERIFY(dialog);
        f->show();
        // Four passes: no end or end 105, each with an empty type box or a typed type name.
        for (const QString &end : {QString(), QStringLiteral("105")}) {
            for (const QString &typed : {QString(), QStringLiteral("百元套票")}) {
                // Cleared first so each pass starts from empty boxes, whatever the previous pass
                // left.
                dialog->EdtStartCode->clear();
                dialog->EdtEndCode->clear();
                dialog->EdtType->clear();
                typeInto(dialog->EdtStartCode, QStringLiteral("100"));
                typeInto(dialog->EdtEndCode, end);
                typeInto(dialog->EdtType, typed);
                // Cleared so each pass is checked against exactly one message.
                bare.ws.prompter.clear();
                QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
                QCOMPARE(bare.ws.prompter.texts(), QStringList{"请选择套票类型!"});
                // After each refusal the focus is in the type box.
                QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->EdtType));
            }
        }
        // Closed here because no modal loop runs that would close it.
        f->close();
    };
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        drive(f);
        return 0;
    };
    QTest::mouseClick(list->btnAdd, Qt::LeftButton);
    QTest::mouseClick(list->btnAdd, Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"TFrmTP_TaoPiaoDetail", "TFrmTP_TaoPiaoDetail"}));
    // Eight refused saves across two dialogs left no ticket rows.
    QCOMPARE(bare.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao")), 0);
    QCOMPARE(list->tickets()->rowCount(), 0);
}

void TestTicketWindows::listPagesPrintAndExport()
{
    d().registerTickets(QStringLiteral("100"), QStringLiteral("102"));
    auto list = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    // The ticket group is titled after the current type.
    QCOMPARE(list->grpTickets->title(), QStringLiteral("百元套票"));
    QCOMPARE(list->tickets()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("状态"));
    QCOMPARE(column(list->tickets(), 1).first(), QStringLiteral("待售"));
    // The tree's second type.
    list->TV->setCurrentItem(list->TV->topLevelItem(1));
    QCOMPARE(list->CurTypeID, QStringLiteral("TP02"));
    QCOMPARE(list->tickets()->rowCount(), 0);
    // Back to the first type so the report and export below cover 100 to 102.
    list->TV->setCurrentItem(list->TV->topLevelItem(0));

    const QString folder = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    // This setting makes printing write a PDF into the test folder, and BtnSaveClick returns the
    // file's path.
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const QString pdf = list->BtnSaveClick();
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("套票明细表")) && text.contains(QStringLiteral("102")), qPrintable(text));
    const QString file = QDir(m_t->dir()).filePath(QStringLiteral("tickets.csv"));
    // Answers the export dialog before the click that opens it.
    answerExportDialog(file, ExportFormat::Csv);
    QTest::mouseClick(list->btnExport, Qt::LeftButton);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(csv.readAll());
    QVERIFY2(exported.contains(QStringLiteral("套票编号")) && exported.contains(QStringLiteral("101")), qPrintable(exported));

    // On the sales page the same print writes the sales report instead.
    list->pgc->setCurrentIndex(1);
    const QString salesPdf = list->BtnSaveClick();
    QVERIFY(pdfText(salesPdf).contains(QStringLiteral("套票销售明细表")));
}

// Every window fits the docking panel of a 1024 x 768 screen (the dialogs
// the screen itself), with its grids filled.
void TestTicketWindows::looks()
{
    d().registerTickets(QStringLiteral("100"), QStringLiteral("119"));
    // Five of the twenty numbers are sold so the sales page has a row to show.
    const TicketTotal t = d().sale().total({QStringLiteral("百元套票"), d().bills.cashTicket, QStringLiteral("100"), QStringLiteral("104")}, false);
    QCOMPARE(d().sale().confirmSale(d().confirmRequest(QStringLiteral("100"), QStringLiteral("104"), &t)).status,
             SaleConfirmResult::Status::Done);
    for (const QString name : {QStringLiteral("TFrmTP_TaoPiaoType"), QStringLiteral("TFrmTP_TaoQuanType"), QStringLiteral("TFrmTP_TaoPiao")}) {
        auto w = openWindow<TFrmPub_UntLogoForm>(d(), name);
        QVERIFY2(fitsDocked(w.get()), qPrintable(name));
        lookAtScreen(w.get(), name);
        if (auto *list = qobject_cast<TFrmTP_TaoPiao *>(w.get())) {
            // Sixteen rows: the seeded T0100 and the fifteen unsold numbers 105 to 119.
            QCOMPARE(list->tickets()->rowCount(), 16);
            list->pgc->setCurrentIndex(1);
            QCOMPARE(list->sales()->rowCount(), 1);
            lookAtScreen(w.get(), name + QStringLiteral("_sales"));
        }
    }
    // A stack object, so WA_DeleteOnClose is switched off; with it a close would delete an object
    // the stack also destroys.
    TFrmTP_TaoPiaoDetail registration(*d().ws.ctx);
    registration.setAttribute(Qt::WA_DeleteOnClose, false);
    registration.EditMode = QStringLiteral("add");
    registration.show();
    registration.EdtStartCode->setText(QStringLiteral("120"));
    registration.EdtEndCode->setText(QStringLiteral("129"));
    registration.EdtType->setText(QStringLiteral("百元套票"));
    // Dialogs must fit the whole screen rather than the docking panel.
    QVERIFY(registration.minimumSizeHint().width() <= 1024 && registration.minimumSizeHint().height() <= 768);
    lookAtScreen(&registration, QStringLiteral("TFrmTP_TaoPiaoDetail"));
    TFrmTP_TaoPiaoSaleDetail sale(*d().ws.ctx);
    sale.setAttribute(Qt::WA_DeleteOnClose, false);
    sale.show();
    sale.dbType->setCurrentIndex(sale.dbType->findData(QStringLiteral("TP01")));
    sale.EdtStartCode->setText(QStringLiteral("105"));
    sale.EdtEndCode->setText(QStringLiteral("119"));
    // Called directly, as the button would, to fill the totals for the look.
    sale.btnWriteToCardClick();
    // Fifteen numbers, 105 to 119.
    QCOMPARE(sale.EdtCount->text(), QStringLiteral("15"));
    QVERIFY(sale.minimumSizeHint().width() <= 1024 && sale.minimumSizeHint().height() <= 768);
    lookAtScreen(&sale, QStringLiteral("TFrmTP_TaoPiaoSaleDetail"));
}

// QTEST_MAIN rather than a GUI-less main, since these tests create widgets.
QTEST_MAIN(TestTicketWindows)
#include "tst_ticketwindows.moc"
