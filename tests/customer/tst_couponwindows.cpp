// The coupon windows as a manager meets them, offscreen: the coupon list
// with its stock, the registration and sale dialogs opened from it, the
// query dialog from the ticket and the coupon list, and the analyses.
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "customer/CouponList.h"
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"
#include "customer/ui/UntTP_TaoPiao.h"
#include "customer/ui/UntTP_TaoPiaoChaXun.h"
#include "customer/ui/UntTP_TaoQuan.h"
#include "customer/ui/UntTP_TaoQuanDetail.h"
#include "customer/ui/UntTP_TaoQuanSaleDetail.h"
#include "tests/customer/TicketScreens.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Selects the entry whose text matches exactly; when no entry matches, findText gives -1, so the
// box is left with no selection instead of failing the test.
void choose(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

} // namespace

// Each test slot starts on a fresh database and desk built in init and dropped in cleanup, so
// movements saved or deleted by one test never reach the next.
class TestCouponWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // The desk is constructed on *m_t, so it is declared after the database and must be destroyed
    // before it.
    std::unique_ptr<TicketDesk> m_desk;
    TicketDesk &d() { return *m_desk; }
    // The prompter keeps every message in the order shown, so tests that compare whole lists clear
    // it first.
    QStringList shown() { return d().ws.prompter.texts(); }
    // The second footer cell of the registration page holds the stock total; value(1) yields an
    // empty string when the footer has fewer cells.
    QString footerStock(TFrmTP_TaoQuan *list) { return list->DbGridFooter->texts().value(1); }

private slots:
    // QtTest runs this before every test slot.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<TicketDesk>(*m_t);
        // A cash coupon type sold at 20.00; the cash coupons' movements.
        d().db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop) "
                                     "VALUES ('GPQ01', '果盘券', 'Q1', 20, 25, 'n')"));
        // The stock arithmetic rests on these three rows: registrations (DJ) add and sales (XS)
        // subtract, so the first type's stock is 100 - 30 + 20 = 90. The list shows them in this
        // order, M1, M2, M3.
        d().addMovement(QStringLiteral("M1"), d().bills.cashCoupon, QStringLiteral("DJ"), 100);
        // Only the sale carries explicit dates, a day before the registrations' date.
        d().addMovement(QStringLiteral("M2"), d().bills.cashCoupon, QStringLiteral("XS"), 30, QStringLiteral("2024-03-04"),
                        QStringLiteral("2024-03-04"));
        d().addMovement(QStringLiteral("M3"), d().bills.cashCoupon, QStringLiteral("DJ"), 20);
    }
    // Runs after every test slot, passed or failed.
    void cleanup()
    {
        // Desk first, because it refers to the database.
        m_desk.reset();
        m_t.reset();
    }

    void listShowsTheStock();
    void registrationFromTheList();
    void changeAndStepFromTheList();
    void listRefusesSoldMovements();
    void listEditsTheFirstRowUnclicked();
    void saleFromTheList();
    void queryDialogFromBothLists();
    void analyses();
    void looks();
};

// The first type's movements with their captions, the stock under "张数"
// as "0.00", the buttons of each page, and the page printed and exported.
void TestCouponWindows::listShowsTheStock()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("套券管理"));
    QCOMPARE(list->TV->headerItem()->text(0), QStringLiteral("套券类别"));
    QCOMPARE((QStringList{list->pgc->tabText(0), list->pgc->tabText(1)}), (QStringList{"套券登记", "套券销售"}));
    // After opening, the first type in the tree is current without any click.
    QCOMPARE(list->CurTypeID, d().bills.cashCoupon);
    QCOMPARE(list->grpPieces->title(), QStringLiteral("五十元代金券"));
    // The stored codes come out as captions: DJ as 正常 and XS as 销售.
    QCOMPARE(column(list->movements(), 0), (QStringList{"正常", "销售", "正常"}));
    QCOMPARE(column(list->movements(), 1), (QStringList{"100", "30", "20"}));
    // 90.00 is 100 - 30 + 20.
    QCOMPARE(list->DbGridFooter->texts().mid(0, 2), (QStringList{"合 计", "90.00"}));
    // The registration page shows the four editing buttons and hides the sale button; the sale
    // page swaps them.
    for (QPushButton *b : {list->btnDel, list->BtnEdit, list->btnAdd, list->btnFind})
        QVERIFY(b->isVisible());
    QVERIFY(!list->btnSale->isVisible());
    // Another type: its own movements and stock.
    list->TV->setCurrentItem(list->TV->topLevelItem(1));
    QCOMPARE(list->CurTypeID, QStringLiteral("GPQ01"));
    QCOMPARE(list->movements()->rowCount(), 0);
    QCOMPARE(footerStock(list.get()), QStringLiteral("0.00"));
    // The first type is chosen again so that printing and export below cover the cash coupon rows.
    list->TV->setCurrentItem(list->TV->topLevelItem(0));
    list->pgc->setCurrentIndex(1);
    QVERIFY(list->btnSale->isVisible());
    for (QPushButton *b : {list->btnDel, list->BtnEdit, list->btnAdd, list->btnFind})
        QVERIFY(!b->isVisible());
    list->pgc->setCurrentIndex(0);

    // Printing writes a PDF into the folder named under Report/PrintToPdfFolder, and pdfText reads
    // the text back from what BtnSaveClick returns.
    const QString folder = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const QString pdf = pdfText(list->BtnSaveClick());
    QVERIFY2(pdf.contains(QStringLiteral("套券明细表")) && pdf.contains(QStringLiteral("销售")), qPrintable(pdf));
    const QString file = QDir(m_t->dir()).filePath(QStringLiteral("coupons.csv"));
    // The answer is queued before the click, so the file dialog opened by the export is filled
    // with this path and CSV.
    answerExportDialog(file, ExportFormat::Csv);
    QTest::mouseClick(list->btnExport, Qt::LeftButton);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("正常")));
    // The sales page prints under its own title.
    list->pgc->setCurrentIndex(1);
    QVERIFY(pdfText(list->BtnSaveClick()).contains(QStringLiteral("套券销售明细表")));
}

// "新增": a new registration prepared, refused without a type, saved into
// the list's grid and stock at once; a second "新增" or a step while one
// is prepared and not saved is refused.
void TestCouponWindows::registrationFromTheList()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    // runModal is replaced below, so driveList runs while the dialog is up; opened proves the
    // dialog was shown exactly once.
    int opened = 0;
    const auto driveList = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_TaoQuanDetail *>(f);
        f->show();
        ++opened;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("套券登记"));
        QCOMPARE(dialog->pgc->tabText(0), QStringLiteral("基本信息"));
        // The new number is TQ, the date as yymmdd and a four-digit sequence; the next one
        // prepared below ends in 0002.
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("TQ2403050001"));
        QVERIFY(!dialog->EdtTaoQuanID->isEnabled());
        // The period runs from today to 30 days later, and the count starts at 0.
        QCOMPARE((QStringList{dialog->EdtStartDate->text(), dialog->EdtEndDate->text(), dialog->EdtNumber->text()}),
                 (QStringList{"2024-03-05", "2024-04-04", "0"}));
        // No type is chosen yet, so the first save must be refused.
        QCOMPARE(dialog->dbType->currentIndex(), -1);
        // 删除 is never the button that Enter presses.
        QVERIFY(!dialog->btnDel->autoDefault() && !dialog->btnDel->isDefault());
        QVERIFY(dialog->focusWidget() != dialog->btnDel);
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        QCOMPARE(shown(), QStringList{"请选择套票类型!"});
        // After the refusal, focus goes to the field that is missing.
        QCOMPARE(dialog->focusWidget(), dialog->dbType);
        choose(dialog->dbType, QStringLiteral("五十元代金券"));
        typeInto(dialog->EdtNumber, QStringLiteral("10"));
        typeInto(dialog->EdtMemo, QStringLiteral("补券"));
        // Saving 10 raises the stock at once: 90 + 10 = 100.
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("保存成功!"));
        QCOMPARE(footerStock(list.get()), QStringLiteral("100.00"));
        // After a save, this button prepares the next number without saving anything.
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("TQ2403050002"));
        d().ws.prompter.clear();
        // With the new row unsaved, another new row and a step are both refused; the prompter was
        // cleared, so the list holds exactly these two messages.
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(dialog->SpeedButton4, Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{"请先保存,再新增!", "请先保存后再操作!"}));
        // "删除" of the prepared row only drops it.
        d().ws.prompter.answers = {true};
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("确认要删除此套票吗?"));
        QVERIFY(d().ws.prompter.shown.last().defaultNo);
    };
    // The list calls runModal instead of a real modal loop; returning the dialog's result keeps
    // the list's reaction to it.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        driveList(f);
        return f->result();
    };
    QTest::mouseClick(list->btnAdd, Qt::LeftButton);
    QCOMPARE(opened, 1);
    // Four rows: the three seeded ones and the saved registration with its memo, while the
    // prepared and deleted second row never reached the table.
    QCOMPARE(column(list->movements(), 6), (QStringList{"", "", "", "补券"}));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), 4);
    // The dropped row did not change the stock.
    QCOMPARE(footerStock(list.get()), QStringLiteral("100.00"));
}

// "编辑" on a registration: the change is stored and the stock follows;
// a pending change stops "后项" and stays; "后项" onto a sold movement,
// whose saving and deletion are refused with the list's words; "删除" of a
// registration closes the dialog and lowers the stock.
void TestCouponWindows::changeAndStepFromTheList()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    // The edit dialog opens on the grid's current row, here M1.
    list->DbGrid->setCurrentIndex(list->movements()->index(0, 0));
    const auto driveList = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_TaoQuanDetail *>(f);
        f->show();
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("M1"));
        QCOMPARE(dialog->EdtNumber->text(), QStringLiteral("100"));
        typeInto(dialog->EdtNumber, QStringLiteral("110"));
        // With the count changed and unsaved, the step is refused and the dialog keeps both the
        // row and the typed 110.
        QTest::mouseClick(dialog->SpeedButton5, Qt::LeftButton);
        QCOMPARE(shown(), QStringList{"请先保存后再操作!"});
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("M1"));
        QCOMPARE(dialog->EdtNumber->text(), QStringLiteral("110"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("保存成功!"));
        // 110 - 30 + 20 = 100, the same total as before.
        QCOMPARE(footerStock(list.get()), QStringLiteral("100.00"));

        d().ws.prompter.clear();
        // The step moves onto the sold movement M2, where a save and a delete are each refused
        // with the list's own messages.
        QTest::mouseClick(dialog->SpeedButton5, Qt::LeftButton);
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("M2"));
        typeInto(dialog->EdtNumber, QStringLiteral("1"));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        d().ws.prompter.answers = {true};
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{"不是正常或报废状态,不能编辑!", "不是正常或报废状态,不能删除!"}));
        // With the count back at 30, the next step to M3 goes through.
        typeInto(dialog->EdtNumber, QStringLiteral("30"));
        QTest::mouseClick(dialog->SpeedButton5, Qt::LeftButton);
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("M3"));
        QTest::mouseClick(dialog->SpeedButton5, Qt::LeftButton); // the last row stays
        QCOMPARE(dialog->EdtTaoQuanID->text(), QStringLiteral("M3"));
        d().ws.prompter.clear();
        d().ws.prompter.answers = {true};
        // Yes to the confirmation deletes M3 and closes the dialog.
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        QCOMPARE(shown(), QStringList{"确认要删除此套票吗?"});
        QVERIFY(!dialog->isVisible());
    };
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        driveList(f);
        return f->result();
    };
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    // M3 is gone and M1 holds 110, so the stock is 110 - 30 = 80.
    QCOMPARE(column(list->movements(), 1), (QStringList{"110", "30"}));
    QCOMPARE(footerStock(list.get()), QStringLiteral("80.00"));
    // The refused save of 1 never reached the table: M2 keeps 30 and stays a sale.
    const auto numbers = d().db().rows(QStringLiteral("SELECT TaoQuanID, Number, OpMode FROM Tq_TaoQuan ORDER BY TaoQuanID"));
    QCOMPARE(numbers.size(), 2);
    QCOMPARE(qRound(numbers.at(1).value(1).toDouble()), 30);
    QCOMPARE(numbers.at(1).value(2).toString(), QStringLiteral("XS"));
}

// A sold movement is neither changed nor deleted from the list; a
// registration is deleted after "确认要删除吗?" (否 the default).
void TestCouponWindows::listRefusesSoldMovements()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    QStringList opened;
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        opened << f->objectName();
        return 0;
    };
    // Row 1 is the sale M2; editing by button, by double click and deleting are each refused, and
    // no dialog is opened.
    list->DbGrid->setCurrentIndex(list->movements()->index(1, 0));
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    list->DbGridDblClick();
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    QCOMPARE(shown(), (QStringList{"不是正常或报废状态,不能编辑!", "不是正常或报废状态,不能编辑!", "不是正常或报废状态,不能删除!"}));
    QVERIFY(opened.isEmpty());
    d().ws.prompter.clear();
    list->DbGrid->setCurrentIndex(list->movements()->index(2, 0));
    QTest::mouseClick(list->btnDel, Qt::LeftButton); // answered No
    QCOMPARE(shown(), QStringList{"确认要删除吗?"});
    // The confirmation is a warning whose default is No, and the refusal leaves all three rows.
    QVERIFY(d().ws.prompter.shown.first().defaultNo);
    QCOMPARE(d().ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(list->movements()->rowCount(), 3);
    d().ws.prompter.answers = {true};
    // With yes queued, M3 is deleted and the stock falls to 100 - 30 = 70.
    QTest::mouseClick(list->btnDel, Qt::LeftButton);
    QCOMPARE(column(list->movements(), 1), (QStringList{"100", "30"}));
    QCOMPARE(footerStock(list.get()), QStringLiteral("70.00"));
    // A registration still opens the detail dialog; runModal returns 0, so nothing changes.
    list->DbGrid->setCurrentIndex(list->movements()->index(0, 0));
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    QCOMPARE(opened, QStringList{"TFrmTP_TaoQuanDetail"});
}

// After a load the first movement is current: 编辑 opens it without a click.
void TestCouponWindows::listEditsTheFirstRowUnclicked()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    // Loading makes row 0 current, which is what lets 编辑 work without a click.
    QCOMPARE(list->DbGrid->currentIndex().row(), 0);
    QString opened;
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        f->show();
        opened = qobject_cast<TFrmTP_TaoQuanDetail *>(f)->EdtTaoQuanID->text();
        return 0;
    };
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    QCOMPARE(opened, QStringLiteral("M1"));
}

// "销售": Enter in the count fills in count times price, a hand-typed
// amount stands, and the sale joins the sales grid and lowers the stock.
void TestCouponWindows::saleFromTheList()
{
    auto list = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    list->pgc->setCurrentIndex(1);
    QCOMPARE(list->sales()->rowCount(), 0);
    const auto driveList = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_TaoQuanSaleDetail *>(f);
        f->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("套券销售"));
        // The tab caption is checked as it stands, in its traditional form.
        QCOMPARE(dialog->pgc->tabText(0), QStringLiteral("套票銷售"));
        QCOMPARE(dialog->btnDel->text(), QStringLiteral("确定"));
        // The bill number is SZ, the date as yymmdd and a four-digit sequence.
        QCOMPARE(dialog->dbBillID->text(), QStringLiteral("SZ2403050001"));
        QCOMPARE(dialog->dbKeMu->text(), QStringLiteral("套票套券销售"));
        QCOMPARE(dialog->dbAccount->currentText(), QStringLiteral("前台现金"));
        QCOMPARE(dialog->dbCheckType->currentText(), QStringLiteral("现金"));
        // Focus starts in the count field, so the first keys go to it.
        QCOMPARE(dialog->focusWidget(), dialog->EdtItemCounter);
        typeInto(dialog->EdtItemCounter, QStringLiteral("3"));
        QTest::keyClick(dialog->EdtItemCounter, Qt::Key_Return);
        // Enter without a type is refused and no amount is filled.
        QCOMPARE(shown(), QStringList{"请选择套券类型!"});
        choose(dialog->dbType, QStringLiteral("果盘券"));
        typeInto(dialog->EdtItemCounter, QStringLiteral("3"));
        QTest::keyClick(dialog->EdtItemCounter, Qt::Key_Return);
        // 3 × the type's sale value of 20 = 60.00; the check value of 25 is not used.
        QCOMPARE(dialog->EdtMoney->text(), QStringLiteral("60.00"));
        // The typed amount replaces the computed one and is what the sale records.
        typeInto(dialog->EdtMoney, QStringLiteral("55"));
        QTest::mouseClick(dialog->btnDel, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("套票销售成功!"));
    };
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        driveList(f);
        return f->result();
    };
    QTest::mouseClick(list->btnSale, Qt::LeftButton);
    QCOMPARE(column(list->sales(), 0), QStringList{"果盘券"});
    // Footer of the sales grid: caption, count 3 and the typed 55.00 rather than 60.00.
    QCOMPARE(list->dbgSaleFooter->texts().mid(0, 3), (QStringList{"小计", "3", "55.00"}));
    // GPQ01 has no registrations, so selling 3 leaves its stock at -3.
    QCOMPARE(CouponList(d().db()).stock(QStringLiteral("GPQ01")), qint64(-3));
    QCOMPARE(d().balance(), Money::fromYuan(555));
    // The filter by business date, kind and operator (trimmed).
    list->EdtOperator->setText(QStringLiteral(" 管理员 "));
    typeInto(list->EdtType, QStringLiteral("五十元代金券"));
    QTest::mouseClick(list->btnFindTwo, Qt::LeftButton);
    QCOMPARE(column(list->sales(), 0), QStringList{"果盘券"});
    // An unknown type leaves the sales grid empty.
    typeInto(list->EdtType, QStringLiteral("可乐券"));
    QTest::mouseClick(list->btnFindTwo, Qt::LeftButton);
    QCOMPARE(list->sales()->rowCount(), 0);
}

// "查询" of either list opens the dialog on its own page; "确定" lists what
// the choices find, a choice once made cannot be undone; Esc leaves the
// list as it was.
void TestCouponWindows::queryDialogFromBothLists()
{
    auto tickets = openWindow<TFrmTP_TaoPiao>(d(), QStringLiteral("TFrmTP_TaoPiao"));
    // The grid before any query, to show that Esc leaves it untouched.
    const QStringList forSale = column(tickets->tickets(), 0);
    QStringList pages;
    bool escape = false;
    // The same driver runs twice: once closed with Esc and once with 确定; pages records which tab
    // each run opened on.
    const auto driveTickets = [&](TFrmPub_UntLogoForm *f) {
        {
            auto *dialog = qobject_cast<TFrmTP_QryTiaoPiaoInfo *>(f);
            f->show();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("套票套券查询"));
            pages << dialog->pgc->tabText(dialog->pgc->currentIndex());
            // Opened from the ticket list, the coupon tab is hidden.
            QVERIFY(!dialog->pgc->isTabVisible(dialog->pgc->indexOf(dialog->tbTaoQuan)));
            QCOMPARE((QStringList{dialog->dtpStart->date().toString(Qt::ISODate), dialog->dtpEnd->date().toString(Qt::ISODate)}),
                     (QStringList{"2024-03-05", "2024-03-05"}));
            // No status is chosen when the dialog opens.
            QCOMPARE(dialog->RgpTaoPiaoStatus->checkedId(), -1);
            dialog->dtpStart->setDate(QDate(2024, 1, 1));
            dialog->dtpEnd->setDate(QDate(2024, 12, 31));
            // Clicking the same status twice leaves it checked, so a chosen status cannot be
            // cleared.
            QAbstractButton *used = dialog->RgpTaoPiaoStatus->button(2);
            QTest::mouseClick(used, Qt::LeftButton, {}, QPoint(10, used->height() / 2));
            QTest::mouseClick(used, Qt::LeftButton, {}, QPoint(10, used->height() / 2));
            QCOMPARE(dialog->RgpTaoPiaoStatus->checkedId(), 2);
            // The escape flag picks how the dialog is closed; either way it must be gone
            // afterwards.
            if (escape)
                QTest::keyClick(dialog->dtpStart, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        }
    };
    tickets->runModal = [&](TFrmPub_UntLogoForm *f) {
        driveTickets(f);
        return f->result();
    };
    escape = true;
    QTest::mouseClick(tickets->btnFind, Qt::LeftButton);
    QCOMPARE(column(tickets->tickets(), 0), forSale);
    escape = false;
    QTest::mouseClick(tickets->btnFind, Qt::LeftButton);
    // Over the whole year with status 2, only these two tickets are found, both used.
    QCOMPARE(column(tickets->tickets(), 0), (QStringList{"T0001", "T0103"}));
    QCOMPARE(column(tickets->tickets(), 1), (QStringList{"已用", "已用"}));
    // Both runs opened on the ticket tab.
    QCOMPARE(pages, (QStringList{"套票查询", "套票查询"}));

    auto coupons = openWindow<TFrmTP_TaoQuan>(d(), QStringLiteral("TFrmTP_TaoQuan"));
    const auto driveCoupons = [&](TFrmPub_UntLogoForm *f) {
        auto *dialog = qobject_cast<TFrmTP_QryTiaoPiaoInfo *>(f);
        f->show();
        QCOMPARE(dialog->pgc->tabText(dialog->pgc->currentIndex()), QStringLiteral("套券查询"));
        // Opened from the coupon list, the ticket tab is hidden instead.
        QVERIFY(!dialog->pgc->isTabVisible(dialog->pgc->indexOf(dialog->tbTaoPiao)));
        dialog->dtpQStart->setDate(QDate(2024, 3, 1));
        // Button id 3 is the sale status.
        QAbstractButton *sold = dialog->RgpTaoQuanStatus->button(3);
        QCOMPARE(sold->text(), QStringLiteral("销售"));
        QTest::mouseClick(sold, Qt::LeftButton, {}, QPoint(10, sold->height() / 2));
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
    };
    coupons->runModal = [&](TFrmPub_UntLogoForm *f) {
        driveCoupons(f);
        return f->result();
    };
    QTest::mouseClick(coupons->btnFind, Qt::LeftButton);
    // Only the sale M2 is listed, yet the footer stock stays at 90.00, so the stock does not
    // follow the filtered rows.
    QCOMPARE(column(coupons->movements(), 0), QStringList{"销售"});
    QCOMPARE(footerStock(coupons.get()), QStringLiteral("90.00"));
}

// The three pages on today, run as the window opens; the search of a type,
// the footers, printing and export.
void TestCouponWindows::analyses()
{
    // A confirmed sale of 2 GPQ01 for 40 before opening, so the sales page has a row.
    QCOMPARE(d().couponSale().confirm(d().couponRequest(QStringLiteral("GPQ01"), QStringLiteral("果盘券"), QStringLiteral("2"), QStringLiteral("40"))).status,
             CouponSaleResult::Status::Done);
    auto w = openWindow<TFrmTP_TaoPiaoChaXun>(d(), QStringLiteral("TFrmTP_TaoPiaoChaXun"));
    QVERIFY(w);
    QCOMPARE((QStringList{w->pgc->tabText(0), w->pgc->tabText(1), w->pgc->tabText(2)}),
             (QStringList{">> 套票套券消费分析", ">> 套票套券销售分析", ">> 套票消费明细"}));
    QCOMPARE((QStringList{w->btnDel->text(), w->BtnSave->text()}), (QStringList{"导出", "打印"}));
    QVERIFY(!w->btnAdd->isVisible());
    // The first page shows the payments on today: one 百元套票 for 80.00.
    QCOMPARE(column(w->payments(), 1), QStringList{"百元套票"});
    QCOMPARE(w->pageOne.footer->texts().mid(2, 2), (QStringList{"1", "80.00"}));
    QCOMPARE(column(w->sales(), 0), QStringList{"果盘券"});
    // The sale confirmed above: count 2 and 40.00.
    QCOMPARE(w->pageTwo.footer->texts().mid(0, 3), (QStringList{"小计", "2", "40.00"}));
    QCOMPARE(column(w->settlements(), 2), QStringList{"T0001"});
    QCOMPARE(w->pageThree.footer->texts().mid(0, 6), (QStringList{"小计", "1", "", "1", "0.00", "80.00"}));
    // One type on the sales page: only that type's sales.
    typeInto(w->pageTwo.type, QStringLiteral("五十元代金券"));
    QTest::mouseClick(w->pageTwo.find, Qt::LeftButton);
    QCOMPARE(w->sales()->rowCount(), 0);
    // Another day on the first page.
    w->pageOne.from->setDate(QDate(2024, 3, 6));
    w->pageOne.to->setDate(QDate(2024, 3, 6));
    QTest::mouseClick(w->pageOne.find, Qt::LeftButton);
    QCOMPARE(w->payments()->rowCount(), 0);

    const QString folder = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const QStringList titles{"套票套券消费明细表", "套票套券销售明细表", "套票结帐明细表"};
    // Each page prints under its own title.
    for (int page = 0; page < 3; ++page) {
        w->pgc->setCurrentIndex(page);
        const QString text = pdfText(w->BtnSaveClick());
        QVERIFY2(text.contains(titles.at(page)), qPrintable(text));
    }
    // Export runs on the page left current by the loop, the third, so the file holds its ticket
    // T0001.
    const QString file = QDir(m_t->dir()).filePath(QStringLiteral("settled.csv"));
    answerExportDialog(file, ExportFormat::Csv);
    QTest::mouseClick(w->btnDel, Qt::LeftButton);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("T0001")));
}

// Every window fits the docking panel of a 1024 x 768 screen (the dialogs
// the screen itself), with its grids filled.
void TestCouponWindows::looks()
{
    // A sale first, so the analysis grids have rows in the pictures.
    d().couponSale().confirm(d().couponRequest(QStringLiteral("GPQ01"), QStringLiteral("果盘券"), QStringLiteral("2"), QStringLiteral("40")));
    // Both windows are opened through their common base; each page gets its own picture, named
    // with a page suffix.
    for (const QString name : {QStringLiteral("TFrmTP_TaoQuan"), QStringLiteral("TFrmTP_TaoPiaoChaXun")}) {
        auto w = openWindow<TFrmPub_UntRightMain>(d(), name);
        QVERIFY2(fitsDocked(w.get()), qPrintable(name));
        lookAtScreen(w.get(), name);
        for (int page = 1; page < w->pgc->count(); ++page) {
            w->pgc->setCurrentIndex(page);
            lookAtScreen(w.get(), name + QStringLiteral("_%1").arg(page));
        }
    }
    // The dialogs live on the stack here, so delete-on-close is turned off; otherwise Qt would
    // delete a stack object when it closes.
    TFrmTP_TaoQuanDetail registration(*d().ws.ctx);
    registration.setAttribute(Qt::WA_DeleteOnClose, false);
    // Add mode, the same state the list's 新增 uses.
    registration.EditMode = QStringLiteral("add");
    registration.show();
    QVERIFY(registration.minimumSizeHint().width() <= 1024 && registration.minimumSizeHint().height() <= 768);
    lookAtScreen(&registration, QStringLiteral("TFrmTP_TaoQuanDetail"));
    TFrmTP_TaoQuanSaleDetail sale(*d().ws.ctx);
    sale.setAttribute(Qt::WA_DeleteOnClose, false);
    sale.show();
    choose(sale.dbType, QStringLiteral("果盘券"));
    sale.EdtItemCounter->setText(QStringLiteral("5"));
    // Calling the Enter handler directly fills the amount: 5 × 20.00 = 100.00.
    sale.EdtItemCounterKeyDown();
    QCOMPARE(sale.EdtMoney->text(), QStringLiteral("100.00"));
    QVERIFY(sale.minimumSizeHint().width() <= 1024 && sale.minimumSizeHint().height() <= 768);
    lookAtScreen(&sale, QStringLiteral("TFrmTP_TaoQuanSaleDetail"));
    // The query dialog is checked in both modes, each with one tab hidden.
    for (const QString mode : {QStringLiteral("TaoPiao"), QStringLiteral("TaoQuan")}) {
        TFrmTP_QryTiaoPiaoInfo query(*d().ws.ctx);
        query.setAttribute(Qt::WA_DeleteOnClose, false);
        query.QueryMode = mode;
        query.show();
        QVERIFY(query.minimumSizeHint().width() <= 1024 && query.minimumSizeHint().height() <= 768);
        lookAtScreen(&query, QStringLiteral("TFrmTP_QryTiaoPiaoInfo_") + mode);
    }
}

// Generates main for the test class; the moc include is needed because Q_OBJECT is declared in
// this .cpp.
QTEST_MAIN(TestCouponWindows)
#include "tst_couponwindows.moc"
