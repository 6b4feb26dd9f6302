// The points redemption and private coaching windows as a cashier meets
// them, offscreen: the lists, the entry dialogs with their lookups,
// pickers and saves, the vouchers on the PDF printer and the visual card's
// face on the card simulator, and what a computer without a printer does.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/devices/CardSimulator.h"
#include "customer/ui/UntCs_JiFenProductLog.h"
#include "customer/ui/UntCs_JiFenProductLogDetail.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/UntCs_XfSelfTeacher.h"
#include "customer/ui/UntCs_XfSelfTeacherDetail.h"
#include "customer/ui/UntCs_XsSelfTeacher.h"
#include "customer/ui/UntCs_XsSelfTeacherDetail.h"
#include "core/ui/Pickers.h"
#include "core/ui/TouchStyle.h"
#include "tests/customer/RedemptionDesk.h"
#include "tests/fixtures/PdfText.h"
#include "tests/hr/ScreenDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QGroupBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// The window of a registered class, shown, kept after closing.
template <typename W>
std::unique_ptr<W> openWindow(Workstation &ws, const QString &windowClass)
{
    // The factory is looked up by the class name; an unregistered name gives an empty factory and
    // a null result, and so does a window that is not a W, which every caller catches with
    // QVERIFY.
    const WindowRegistry::Factory factory = ws.ctx->windows().find(windowClass);
    std::unique_ptr<W> w(factory ? qobject_cast<W *>(factory(*ws.ctx, nullptr)) : nullptr);
    if (w) {
        // The unique_ptr owns the window, so closing it must not also delete it; with
        // WA_DeleteOnClose on, a close followed by the unique_ptr's own delete would free it
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The same 1024 by 700 size is given to the plain parent widgets in the last two tests, so
        // the screen-fit checks see one geometry throughout.
        w->resize(1024, 700);
        w->show();
    }
    return w;
}

// The item picker: answers the choice it holds, and keeps the mode asked.
struct ChosenItem : ItemPicker
{
    // choice is handed back as it is on every call, and mode keeps the last choiceMode asked,
    // which the gift test expects to be "ALL".
    ItemChoice choice;
    QString mode;
    ItemChoice pickItem(AppContext &, QWidget *, const QString &choiceMode) override
    {
        mode = choiceMode;
        return choice;
    }
};

// The employee picker: answers the employee it holds.
struct ChosenEmployee : EmployeePicker
{
    using EmployeePicker::pickEmployee;
    // The using declaration keeps the base's other pickEmployee overloads visible, which the
    // override below would otherwise hide.
    EmployeeChoice choice;
    EmployeeChoice pickEmployee(AppContext &, QWidget *) override { return choice; }
};

// Each pattern is a regular expression: "-{52}" asks for a run of 52 dashes, "\\*" a literal star
// and "\\s+" the spaces inside a spaced-out label. The first missing pattern is logged with the
// whole text and ends the check with false; an empty pattern list gives true.
bool holdsAll(const QString &text, const QStringList &patterns)
{
    for (const QString &p : patterns)
        if (!text.contains(QRegularExpression(p))) {
            qWarning() << "missing" << p << "in" << text;
            return false;
        }
    return true;
}

} // namespace

class TestPointsCoachingWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // The desk is built from *m_t, so it is declared after m_t and reset before it in cleanup, and
    // it never outlives the database it uses.
    std::unique_ptr<RedemptionDesk> m_desk;
    RedemptionDesk &d() { return *m_desk; }
    Workstation &ws() { return m_desk->ws; }
    // The texts of every prompt shown through the workstation's prompter, in order, until
    // prompter.clear() empties them.
    QStringList shown() { return ws().prompter.texts(); }
    QString pdfFolder() const { return QDir(m_t->dir()).filePath(QStringLiteral("pdf")); }
    // The card simulator keeps its readers in CardSim.json inside the test database's folder.
    // face() reads the "face" field of the "visual" reader and gives an empty string when nothing
    // has been written there.
    CardSimulatorFile sim() const { return CardSimulatorFile(QDir(m_t->dir()).filePath(QStringLiteral("CardSim.json"))); }
    QString face() const { return sim().reader(QStringLiteral("visual")).value(QStringLiteral("face")).toString(); }

    // PDF printing is pointed at the folder, the visual card device is set to the simulator, and
    // the simulated reader is attached on port 1 with a card present. The config row turns visual
    // cards on, with the footer that the face checks later look for. The reload is needed because
    // the cached config query would not see the UPDATE on its own.
    void usePrinterAndVisualCards()
    {
        QDir().mkpath(pdfFolder());
        ws().ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfFolder());
        ws().ctx->ini().write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
        sim().saveReader(QStringLiteral("visual"), QJsonObject{{QStringLiteral("attached"), true}, {QStringLiteral("port"), 1},
                                                              {QStringLiteral("present"), true}});
        ws().db().exec(QStringLiteral("UPDATE CY_config SET isVisualCard = 'y', VisualCardCom = 'com1', CardFoot1 = '欢迎光临'"));
        ws().ctx->CY_Dm->qrySys_config.reload();
    }

    // The employee picker answers the coach 王教练 (T1).
    void provideCoach()
    {
        auto coach = std::make_shared<ChosenEmployee>();
        coach->choice.EmployeSN = QStringLiteral("T1");
        coach->choice.EmployeName = QStringLiteral("王教练");
        // Every later pickEmployee call goes to this service, so btnTeacherClick in the sale
        // dialogs gets T1, 王教练.
        ws().ctx->modules.services().provide<EmployeePicker>(coach);
    }

private slots:
    void init()
    {
        // init runs before each test function, so each one starts from a fresh database and desk
        // with the 早班 shift and warehouse 002.
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<RedemptionDesk>(*m_t);
        ws().ctx->ini().write(QStringLiteral("Report"), QStringLiteral("BanCiName"), QStringLiteral("早班"));
        ws().db().exec(QStringLiteral("UPDATE SN_LocalConfig SET WarehouseID = '002'"));
        // The cached local config is reloaded so that saves see warehouse 002, which the gift test
        // then finds on the saved row and in the stock table.
        ws().ctx->Mz_Dm->qrySys_LocalConfig.reload();
    }
    void cleanup()
    {
        // cleanup runs after each test function and drops the desk first, then the database.
        m_desk.reset();
        m_t.reset();
    }

    void cashOntoAStoredValueCard();
    void giftOfStockGoodsFromThePicker();
    void lookUpAndChecksInTheDialog();
    void withoutAPrinter();
    void sellFiveLessonsAndUseTwo();
    void coachingDialogsRefuse();
    void hourAndAHalfAtACentOdd();
    // Each _data function feeds rows to the test of the same name, and Qt Test runs that test once
    // for each row.
    void malformedDayStartEndsTheProgram_data();
    void malformedDayStartEndsTheProgram();
    void entryDialogsFramedAsThePopUps_data();
    void entryDialogsFramedAsThePopUps();
    void redemptionKindListOpensUnderItsField();
};

void TestPointsCoachingWindows::cashOntoAStoredValueCard()
{
    usePrinterAndVisualCards();
    auto list = openWindow<TFrmCs_JiFenProductLog>(ws(), QStringLiteral("TFrmCs_JiFenProductLog"));
    QVERIFY(list);
    // The start date shows the fixture's today, 2024-03-05, which is also the date the dialog and
    // the vouchers carry.
    QCOMPARE(list->dtpStart->date(), QDate(2024, 3, 5));
    QString voucher, fits;
    QStringList seen;
    // runModal is replaced, so the dialog runs inside this lambda rather than in a modal loop.
    // Returning 1 hands the list QDialog::Accepted.
    list->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_JiFenProductLogDetail *>(f);
        // The screen-fit check has to run in here, because the dialog exists only while runModal
        // runs.
        fits = screenFitProblem(w, QStringLiteral("redemption-dialog"));
        // These are read before any lookup: the title with its trailing space, the default kind
        // (gift), a visible gift box, the operator and the create date.
        seen << w->windowTitle() << w->EdtOperateMode->currentText() << QString::number(w->GGoodsBox->isVisible())
             << w->EdtOperator->text() << w->EdtCreateDate->text();
        w->EdtCardCode->setText(QStringLiteral("F0001"));
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        // The lookup by the card face F0001 replaces the field with the chip code IC0001 and fills
        // in the name and the 100 points held.
        seen << w->EdtCardCode->text() << w->EdtClientName->text() << w->EdtOldJiFen->text();
        // Index 1 is the cash kind: the gift box hides and the card box shows, giving "0" and "1"
        // in seen.
        w->EdtOperateMode->setCurrentIndex(1);
        seen << QString::number(w->GGoodsBox->isVisible()) << QString::number(w->GCardBox->isVisible());
        w->EdtJiFen->setText(QStringLiteral("80"));
        w->EdtGiveMoney->setText(QStringLiteral("50"));
        ws().prompter.answers = {true};
        // The single queued yes answers the confirmation. Traced through: the card keeps 100 - 80
        // = 20 points and its stored value goes from 1000 to 1000 + 50 = 1050, the figures checked
        // in the table, on the voucher and on the face.
        w->SpeedButton4Click();
        voucher = w->lastVoucher;
        return 1;
    };
    list->btnAddClick();
    QCOMPARE(fits, QString());
    QCOMPARE(seen, (QStringList{"积分兑换 ", "兑换礼品", "1", "管理员", "2024-03-05", "IC0001", "张三", "100", "0", "1"}));
    // The confirmation text starts with a space, and the success prompt follows it.
    QCOMPARE(shown(), (QStringList{" 确认要对会员卡IC0001进行积分兑换吗?", "保存成功!"}));
    QCOMPARE(d().money(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'")), Money::fromYuan(1050));
    QCOMPARE(d().money(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), Money::fromYuan(20));
    QVERIFY(holdsAll(pdfText(voucher), {"沐足养生会所", "积分兑换凭证", "-{52}", "兑换日期:2024-03-05", "卡面编号:F0001",
                                        "持卡姓名:张三", "原先积分:100", "兑换积分:80", "剩余积分:20", "兑换类型:兑换现金",
                                        "兑换充值:50.00", "操\\s+作\\s+员:管理员", "客人签名:"}));
    QVERIFY(holdsAll(face(), {"欢迎光临", "会员卡种:金卡", "原有积分:100", "积分兑换:80", "剩余积分:20", "充前原值:1000.00",
                              "兑换充值:50.00", "充后金额:1050.00", "卡有效期:2025-01-01"}));
    // The list shows the saved row; it is final.
    QCOMPARE(list->redemptions().size(), 1);
    // Column 0 shows the card kind and column 8 the points taken.
    QCOMPARE(list->DataGrid->model()->index(0, 0).data().toString(), QStringLiteral("充值卡"));
    QCOMPARE(list->DataGrid->model()->index(0, 8).data().toString(), QStringLiteral("80"));
    ws().prompter.clear();
    // The saved row is already audited, so both editing and deleting are refused, each with its
    // own prompt.
    list->BtnSaveClick();
    list->btnDelClick();
    QCOMPARE(shown(), (QStringList{"已审核,不能编辑!", "已审核,不能删除!"}));
    // The search by a part of the name, and the printed list.
    list->EdtFind->setText(QStringLiteral("三"));
    // The search matches part of the holder's name, so "三" still finds 张三's row.
    list->btnSearchClick();
    QCOMPARE(list->redemptions().size(), 1);
    // SpeedButton1Click hands back the printed list's PDF, and its text carries the list title.
    QVERIFY(pdfText(list->SpeedButton1Click()).contains(QStringLiteral("会员积分兑换明细表")));
    QCOMPARE(screenFitProblem(list.get(), QStringLiteral("redemption-list")), QString());
}

void TestPointsCoachingWindows::giftOfStockGoodsFromThePicker()
{
    usePrinterAndVisualCards();
    TFrmCs_JiFenProductLogDetail w(*ws().ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.EdtCardCode->setText(QStringLiteral("JF0001"));
    // EdtCardCodeKeyDown is called directly here, doing the lookup without a key event.
    w.EdtCardCodeKeyDown();
    auto picker = std::make_shared<ChosenItem>();
    // The picked item is W001, 可乐, with unit 瓶 and price 10.
    picker->choice = {QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), QStringLiteral("瓶"), Money::fromYuan(10)};
    ws().ctx->modules.services().provide<ItemPicker>(picker);
    // The item button asks the picker in "ALL" mode and writes the chosen name into the dialog.
    w.btnItemNameClick();
    QCOMPARE(picker->mode, QStringLiteral("ALL"));
    QCOMPARE(w.EdtItemName->text(), QStringLiteral("可乐"));
    w.EdtItemNumber->setText(QStringLiteral("2"));
    w.EdtJiFen->setText(QStringLiteral("40"));
    ws().prompter.answers = {true};
    w.SpeedButton4Click();
    QCOMPARE(ws().prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(w.Saved);
    // For a gift, GiveMoney is the number times the price: 2 × 10 = 20.
    QCOMPARE(w.Row.GiveMoney, Money::fromYuan(20));
    QCOMPARE(w.Row.WarehouseID, QStringLiteral("002"));
    // Two bottles leave warehouse 002, the one set in init, and its W001 stock reads -2
    // afterwards.
    QCOMPARE(d().money(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'W001' AND WarehouseID = '002'")),
             Money::fromYuan(-2));
    // 460 points left after taking 40 means the card held 500 before.
    QVERIFY(holdsAll(pdfText(w.lastVoucher), {"兑换类型:兑换礼品", "兑换礼品:2\\*可乐", "剩余积分:460"}));
    QVERIFY(holdsAll(face(), {"会员卡种:积分卡", "兑换礼品:2\\*可乐"}));
}

void TestPointsCoachingWindows::lookUpAndChecksInTheDialog()
{
    TFrmCs_JiFenProductLogDetail w(*ws().ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Enter in an empty card field, an unknown card, the save before a lookup.
    QTest::keyClick(w.EdtCardCode, Qt::Key_Return);
    w.EdtCardCode->setText(QStringLiteral("NOPE"));
    QTest::keyClick(w.EdtCardCode, Qt::Key_Return);
    w.SpeedButton4Click();
    QCOMPARE(shown(), (QStringList{"请输入卡号(卡芯编号)!", "该客户不存在!", "请输入会员卡号并回车!"}));
    QCOMPARE(w.focusWidget(), w.EdtCardCode);
    // The card changed after the lookup; a points field left empty.
    ws().prompter.clear();
    w.EdtCardCode->setText(QStringLiteral("F0003"));
    QTest::keyClick(w.EdtCardCode, Qt::Key_Return);
    // A good lookup moves the focus on to the points field.
    QCOMPARE(w.focusWidget(), w.EdtJiFen);
    w.EdtCardCode->setText(QStringLiteral("F0001"));
    // The card text was changed after the lookup and no Enter followed, so the save is refused
    // with the prompt asking for an Enter.
    w.SpeedButton4Click();
    w.EdtCardCode->setText(QStringLiteral("JF0001"));
    w.EdtJiFen->clear();
    // With JF0001 the card check passes, so the empty points field is the next refusal. With
    // points filled in, the gift kind then asks for a gift.
    w.SpeedButton4Click();
    w.EdtJiFen->setText(QStringLiteral("10"));
    w.SpeedButton4Click();
    QCOMPARE(shown(), (QStringList{"请输入会员卡号并回车!", "请输入减积分!", "请选择礼品!"}));
    // No on the question writes nothing.
    w.EdtOperateMode->setCurrentIndex(1);
    w.EdtGiveMoney->setText(QStringLiteral("5"));
    ws().prompter.clear();
    ws().prompter.answers = {false};
    // The queued no answer stops the save after the confirmation. No row is written and Saved
    // stays false.
    w.SpeedButton4Click();
    QCOMPARE(shown(), QStringList{QStringLiteral(" 确认要对会员卡JF0001进行积分兑换吗?")});
    // The confirmation is shown with the warning icon.
    QVERIFY(ws().prompter.shown.first().icon == Prompter::Icon::Warning);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_JiFenProductLog")), 0);
    QVERIFY(!w.Saved);
}

void TestPointsCoachingWindows::withoutAPrinter()
{
    // No default printer and no PDF folder: saved, nothing printed, the
    // visual card left as it was.
    usePrinterAndVisualCards();
    // An empty PDF folder, with no printer available offscreen, leaves the save without any device
    // to print on.
    ws().ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), QString());
    TFrmCs_JiFenProductLogDetail w(*ws().ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.EdtCardCode->setText(QStringLiteral("IC0001"));
    w.EdtCardCodeKeyDown();
    w.EdtOperateMode->setCurrentIndex(1);
    w.EdtJiFen->setText(QStringLiteral("10"));
    w.EdtGiveMoney->setText(QStringLiteral("1"));
    ws().prompter.answers = {true};
    w.SpeedButton4Click();
    QVERIFY(w.Saved);
    // Nothing was printed and nothing was written to the card: lastVoucher and lastFace are empty,
    // the simulator's face is untouched and the folder holds no file.
    QVERIFY(w.lastVoucher.isEmpty());
    QVERIFY(w.lastFace.isEmpty());
    QCOMPARE(face(), QString());
    QVERIFY(QDir(pdfFolder()).entryList(QDir::Files).isEmpty());
}

void TestPointsCoachingWindows::sellFiveLessonsAndUseTwo()
{
    QDir().mkpath(pdfFolder());
    ws().ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfFolder());
    // Only items flagged isSelfTeacher = 'y' and not stopped take part here. Two are added, priced
    // 200 and 150.
    const QString item = QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) VALUES (?, ?, ?, 'y', 'n')");
    ws().db().exec(item, {QStringLiteral("J01"), QStringLiteral("私教健身"), 200});
    ws().db().exec(item, {QStringLiteral("J02"), QStringLiteral("私教瑜伽"), 150});
    provideCoach();

    // The sale: a draft first (No), printed, then sold from the list (Yes).
    auto sales = openWindow<TFrmCs_XsSelfTeacher>(ws(), QStringLiteral("TFrmCs_XsSelfTeacher"));
    QVERIFY(sales);
    // The find box stays hidden until btnFindClick shows it.
    QVERIFY(!sales->GBoxFind->isVisible());
    QString voucher, fits;
    QStringList seen;
    sales->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_XsSelfTeacherDetail *>(f);
        fits = screenFitProblem(w, QStringLiteral("coaching-sale-dialog"));
        // Before any lookup, the end date is one year after 2024-03-05, the first coaching item is
        // selected and its price is shown.
        seen << w->EdtEndDate->text() << w->EdtItemCode->currentText() << w->EdtPrice->text();
        w->EdtCardCode->setText(QStringLiteral("F0001"));
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        seen << w->EdtClientName->text();
        w->btnTeacherClick();
        w->EdtNumber->setText(QStringLiteral("5"));
        // Saved before Enter in the number: refused.
        w->SpeedButton4Click();
        QTest::keyClick(w->EdtNumber, Qt::Key_Return);
        seen << w->EdtSumMoney->text();
        // Answering no to the sell-now question still saves and prints, but the row stays a draft
        // (草稿).
        ws().prompter.answers = {false};
        w->SpeedButton4Click();
        voucher = w->lastVoucher;
        return 1;
    };
    sales->btnAddClick();
    QCOMPARE(fits, QString());
    QCOMPARE(seen, (QStringList{"2025-03-05", "私教健身", "200.00", "张三", "1000.00"}));
    QCOMPARE(shown(), (QStringList{"请在购买次数/小时数输入框中回车!", "购买私教确认要马上成交吗?", "保存成功!"}));
    QVERIFY(holdsAll(pdfText(voucher), {"购买私教凭证", "购买日期:2024-03-05", "卡面编号:F0001", "持卡姓名:张三", "购买次数:5",
                                        "购买项目:私教健身", "教练姓名:王教练", "到期日期:2025-03-05", "客人签名:"}));
    QCOMPARE(sales->sales().size(), 1);
    QCOMPARE(sales->DataGrid->model()->index(0, 0).data().toString(), QStringLiteral("草稿"));
    ws().prompter.clear();
    // BtnSaveClick opens the selected draft in the dialog. The Enter in the card field looks the
    // card up again, and answering yes turns the draft into a sale (销售).
    sales->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_XsSelfTeacherDetail *>(f);
        w->show();
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        ws().prompter.answers = {true};
        w->SpeedButton4Click();
        return 1;
    };
    sales->BtnSaveClick();
    QCOMPARE(shown(), (QStringList{"购买私教确认要马上成交吗?", "保存成功!"}));
    QCOMPARE(sales->DataGrid->model()->index(0, 0).data().toString(), QStringLiteral("销售"));
    ws().prompter.clear();
    // Once sold, the row can be neither edited nor deleted.
    sales->BtnSaveClick();
    sales->btnDelClick();
    QCOMPARE(shown(), (QStringList{"已销售,不能编辑!", "已销售,不能删除!"}));
    sales->btnFindClick();
    QVERIFY(sales->GBoxFind->isVisible());
    QVERIFY(pdfText(sales->btnPrintClick()).contains(QStringLiteral("私教购买明细表")));
    QCOMPARE(screenFitProblem(sales.get(), QStringLiteral("coaching-sale-list")), QString());

    // The use: two of the five, with the voucher 5, 2, 3.
    auto uses = openWindow<TFrmCs_XfSelfTeacher>(ws(), QStringLiteral("TFrmCs_XfSelfTeacher"));
    QVERIFY(uses);
    ws().prompter.clear();
    seen.clear();
    uses->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_XfSelfTeacherDetail *>(f);
        fits = screenFitProblem(w, QStringLiteral("coaching-use-dialog"));
        w->EdtCardCode->setText(QStringLiteral("IC0001"));
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        // Looking up IC0001 shows the face code F0001, the holder, and the item and coach taken
        // from the card's one sale.
        seen << w->EdtCardCode->text() << w->EdtClientName->text() << w->EdtItemName->text() << w->EdtTeacherName->text()
             << QString::number(w->sales().size());
        w->EdtNumber->setText(QStringLiteral("6"));
        // 6 is more than the 5 lessons bought, so the save is refused. With 2, the voucher shows 5
        // - 2 = 3 left.
        w->SpeedButton4Click();
        w->EdtNumber->setText(QStringLiteral("2"));
        ws().prompter.answers = {true};
        w->SpeedButton4Click();
        voucher = w->lastVoucher;
        return 1;
    };
    uses->btnAddClick();
    QCOMPARE(fits, QString());
    QCOMPARE(seen, (QStringList{"F0001", "张三", "私教健身", "王教练", "1"}));
    QCOMPARE(shown(), (QStringList{"已用次数+消费次数不能大于购买次数!", "确认要消费减次数吗?", "保存成功!"}));
    QVERIFY(holdsAll(pdfText(voucher), {"私教消费凭证", "消费日期:2024-03-05", "卡面编号:F0001", "原先次数:5", "本次消费:2",
                                        "剩余次数:3", "教练姓名:王教练"}));
    QCOMPARE(uses->uses().size(), 1);
    // Column 0 of the saved use reads 是.
    QCOMPARE(uses->DataGrid->model()->index(0, 0).data().toString(), QStringLiteral("是"));
    ws().prompter.clear();
    uses->BtnSaveClick();
    uses->btnDelClick();
    QCOMPARE(shown(), (QStringList{"消费已审核,不能编辑!", "消费已审核,不能删除!"}));
    // LoadOpenUses lists no rows after the save, while the search through btnFindClick and
    // btnOKClick lists the one use again.
    uses->LoadOpenUses();
    QCOMPARE(uses->uses().size(), 0);
    uses->btnFindClick();
    uses->btnOKClick();
    QCOMPARE(uses->uses().size(), 1);
    QVERIFY(pdfText(uses->btnPrintClick()).contains(QStringLiteral("私教消费明细表")));
    QCOMPARE(screenFitProblem(uses.get(), QStringLiteral("coaching-use-list")), QString());
}

void TestPointsCoachingWindows::coachingDialogsRefuse()
{
    // No coaching item set up: said, with where items are set up, and the
    // sale dialog does not open, from the list either.
    {
        // With no coaching item, show() leaves the dialog hidden and rejected. The prompt also
        // names the settings path where items are flagged.
        TFrmCs_XsSelfTeacherDetail sale(*ws().ctx);
        sale.setAttribute(Qt::WA_DeleteOnClose, false);
        sale.show();
        QVERIFY(!sale.isVisible());
        QCOMPARE(sale.result(), int(QDialog::Rejected));
    }
    const QStringList noItems{QStringLiteral("请先设置私教项目!\n(项目 ▸ 项目设置 ▸ 普通项目设置:在\"其它设置\"中勾选\"是否私教项目\")")};
    QCOMPARE(shown(), noItems);
    ws().prompter.clear();
    auto sales = openWindow<TFrmCs_XsSelfTeacher>(ws(), QStringLiteral("TFrmCs_XsSelfTeacher"));
    bool open = true;
    // The lambda hands back whatever the dialog ended with. Because it never became visible, the
    // list adds no sale.
    sales->runModal = [&](TFrmPub_UntLogoForm *f) {
        f->show();
        open = f->isVisible();
        return f->result();
    };
    sales->btnAddClick();
    QVERIFY(!open);
    QCOMPARE(shown(), noItems);
    QCOMPARE(sales->sales().size(), 0);
    ws().prompter.clear();
    // An unknown card in either dialog.
    ws().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                  "VALUES ('J01', '私教健身', 200, 'y', 'n')"));
    TFrmCs_XsSelfTeacherDetail sale(*ws().ctx);
    sale.setAttribute(Qt::WA_DeleteOnClose, false);
    sale.show();
    // With one coaching item in place, the sale dialog now opens.
    QVERIFY(sale.isVisible());
    sale.EdtCardCode->setText(QStringLiteral("NOPE"));
    QTest::keyClick(sale.EdtCardCode, Qt::Key_Return);
    sale.SpeedButton4Click();
    // An unknown card is refused at the Enter, and the save that follows still asks for an Enter.
    QCOMPARE(shown(), (QStringList{"会员卡不存在!", "请输入会员卡号并回车!"}));
    ws().prompter.clear();
    TFrmCs_XfSelfTeacherDetail use(*ws().ctx);
    use.setAttribute(Qt::WA_DeleteOnClose, false);
    use.show();
    use.SpeedButton4Click();
    use.EdtCardCode->setText(QStringLiteral("F0001"));
    use.SpeedButton4Click();
    QTest::keyClick(use.EdtCardCode, Qt::Key_Return);
    use.SpeedButton4Click();
    // The use dialog's four prompts come in the order of its steps: a save with an empty card, a
    // save without an Enter, the Enter itself, and the last save.
    QCOMPARE(shown(), (QStringList{"请输入会员卡号!", "请输入会员卡号并回车!", "会员卡不存在!", "该会员卡号没有购买私教!"}));
}

// 1.5 hours at 99.99 through the dialog: the total shows 149.99 after
// Enter, the save takes it, and the sale keeps its money to the cent.
void TestPointsCoachingWindows::hourAndAHalfAtACentOdd()
{
    // A price of 99.99 makes the total land on half a cent.
    ws().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                  "VALUES ('J09', '私教拳击', 99.99, 'y', 'n')"));
    provideCoach();
    auto sales = openWindow<TFrmCs_XsSelfTeacher>(ws(), QStringLiteral("TFrmCs_XsSelfTeacher"));
    QVERIFY(sales);
    QStringList seen;
    sales->runModal = [&](TFrmPub_UntLogoForm *f) {
        auto *w = static_cast<TFrmCs_XsSelfTeacherDetail *>(f);
        w->show();
        seen << w->EdtPrice->text();
        w->EdtCardCode->setText(QStringLiteral("F0001"));
        QTest::keyClick(w->EdtCardCode, Qt::Key_Return);
        w->btnTeacherClick();
        w->EdtNumber->setText(QStringLiteral("1.5"));
        QTest::keyClick(w->EdtNumber, Qt::Key_Return);
        // 1.5 × 99.99 = 149.985, which the dialog shows as 149.99. The row keeps 149.9900, with
        // four decimals.
        seen << w->EdtSumMoney->text();
        ws().prompter.answers = {true};
        w->SpeedButton4Click();
        // After the yes answer the dialog has closed itself, so this records "0" and the lambda
        // hands back the dialog's own result.
        seen << QString::number(w->isVisible());
        return w->result();
    };
    sales->btnAddClick();
    QCOMPARE(seen, (QStringList{"99.99", "149.99", "0"}));
    QCOMPARE(shown(), (QStringList{"购买私教确认要马上成交吗?", "保存成功!"}));
    const auto row = ws().db().row(QStringLiteral("SELECT Number, Price, SumMoney, isAudit FROM JS_XsSelfTeacherLog"));
    QVERIFY(row);
    QCOMPARE(Money::fromVariant(row->value(0)).toString(), QStringLiteral("1.5000"));
    QCOMPARE(Money::fromVariant(row->value(1)).toString(), QStringLiteral("99.9900"));
    QCOMPARE(Money::fromVariant(row->value(2)).toString(), QStringLiteral("149.9900"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("y"));
    QCOMPARE(sales->sales().size(), 1);
}

void TestPointsCoachingWindows::malformedDayStartEndsTheProgram_data()
{
    // false builds the points redemption dialog and true the coaching sale dialog.
    QTest::addColumn<bool>("coaching");
    QTest::newRow("points redemption") << false;
    QTest::newRow("coaching sale") << true;
}

// A day start that tells no business day: the settings warning, the
// dialog closed, and the program told to end.
void TestPointsCoachingWindows::malformedDayStartEndsTheProgram()
{
    QFETCH(bool, coaching);
    // The coaching item is added so that the sale dialog gets past its no-item refusal and reaches
    // the day start check.
    ws().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                  "VALUES ('J01', '私教健身', 200, 'y', 'n')"));
    // "8点" is not a time of day, so no business day can be worked out from it.
    ws().ctx->Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("8点"));
    std::unique_ptr<TFrmPub_UntLogoForm> w;
    if (coaching)
        w = std::make_unique<TFrmCs_XsSelfTeacherDetail>(*ws().ctx);
    else
        w = std::make_unique<TFrmCs_JiFenProductLogDetail>(*ws().ctx);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QVERIFY(!w->isVisible());
    QCOMPARE(shown(), QStringList{QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!")});
    // Told to end: a loop started now returns at once.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&] { probe.exit(5); });
    // exit(5) would make exec return 5. The -1 shows the loop returned at once, because the
    // application has been told to quit.
    QCOMPARE(probe.exec(), -1);
    // The application's loop runs and ends, which takes the order back for
    // the tests that follow.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // QCoreApplication::exec clears the pending quit as it starts, and the zero timer then ends it
    // with 0, so later tests get working event loops.
    QCoreApplication::exec();
}

using DialogMaker = std::function<TFrmPub_UntLogoForm *(AppContext &, QWidget *)>;
// QTest::addColumn can carry the factory only because this metatype is declared.
Q_DECLARE_METATYPE(DialogMaker)

void TestPointsCoachingWindows::entryDialogsFramedAsThePopUps_data()
{
    // The expected titles include the trailing space in the redemption dialog's title.
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QString>("title");
    QTest::newRow("points redemption")
        << DialogMaker([](AppContext &c, QWidget *p) { return new TFrmCs_JiFenProductLogDetail(c, p); })
        << QStringLiteral("积分兑换 ");
    QTest::newRow("coaching sale")
        << DialogMaker([](AppContext &c, QWidget *p) { return new TFrmCs_XsSelfTeacherDetail(c, p); })
        << QStringLiteral("购买私教");
    QTest::newRow("coaching use")
        << DialogMaker([](AppContext &c, QWidget *p) { return new TFrmCs_XfSelfTeacherDetail(c, p); })
        << QStringLiteral("消费私教");
}

// The entry dialogs opened from their lists are dialogs of the list's
// window, framed by the window manager (its title bar carries the title),
// modal while they run, and kept inside the screen as the other pop-ups.
void TestPointsCoachingWindows::entryDialogsFramedAsThePopUps()
{
    QFETCH(DialogMaker, make);
    QFETCH(QString, title);
    ws().db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, Price, isSelfTeacher, isStop) "
                                  "VALUES ('J01', '私教健身', 200, 'y', 'n')"));
    // A shown plain widget serves as the parent window, so the dialog's parent and its window type
    // can be checked.
    QWidget list;
    list.resize(1024, 700);
    list.show();
    std::unique_ptr<TFrmPub_UntLogoForm> w(make(*ws().ctx, &list));
    QVERIFY(w->isWindow());
    QCOMPARE(w->windowType(), Qt::Dialog);
    QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->parentWidget(), &list);
    bool modal = false;
    QString fits;
    // The zero timer fires inside ShowModal's loop, so it sees the dialog while it is modal.
    // Without the reject, ShowModal would not return.
    QTimer::singleShot(0, w.get(), [&] {
        modal = QApplication::activeModalWidget() == w.get() && w->isModal();
        fits = screenFitProblem(w.get(), title);
        w->reject();
    });
    w->ShowModal();
    QVERIFY(modal);
    QCOMPARE(fits, QString());
    QVERIFY(!w->isVisible());
}

// The kind list opens as a plain list right under its field, as wide as
// the field, and choosing in it switches the gift and cash boxes; twice.
void TestPointsCoachingWindows::redemptionKindListOpensUnderItsField()
{
    const QString sheet = qApp->styleSheet();
    applyTouchStyle(*qApp);
    // The scope guard puts the old style sheet back even when a check fails, so later tests run
    // unstyled.
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(sheet); });
    QWidget list;
    list.resize(1024, 700);
    list.show();
    TFrmCs_JiFenProductLogDetail w(*ws().ctx, &list);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The window has to be exposed before mapToGlobal and the popup's geometry give real screen
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QComboBox *kind = w.EdtOperateMode;
    // The first round switches to cash and the second switches back to the gift, each time through
    // a freshly opened list.
    for (int choice : {1, 0}) {
        kind->showPopup();
        // The view sits inside a popup container, and that top-level window is what gets placed
        // and shown.
        QWidget *popup = kind->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QPoint fieldBottomLeft = kind->mapToGlobal(QPoint(0, kind->height()));
        const QRect at = popup->geometry();
        // Up to 2 pixels either way are allowed between the list's top left and the field's bottom
        // left.
        QVERIFY2(qAbs(at.top() - fieldBottomLeft.y()) <= 2 && qAbs(at.left() - fieldBottomLeft.x()) <= 2,
                 qPrintable(QStringLiteral("list at %1,%2, field's bottom left at %3,%4")
                                .arg(at.left()).arg(at.top()).arg(fieldBottomLeft.x()).arg(fieldBottomLeft.y())));
        QVERIFY(at.width() >= kind->width() - 2);
        QCOMPARE(kind->view()->model()->rowCount(), 2);
        const QModelIndex row = kind->view()->model()->index(choice, 0);
        // The click lands on the centre of the chosen row in the view's viewport, as a user's tap
        // would.
        QTest::mouseClick(kind->view()->viewport(), Qt::LeftButton, {}, kind->view()->visualRect(row).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(kind->currentIndex(), choice);
        QCOMPARE(w.GCardBox->isVisible(), choice == 1);
        QCOMPARE(w.GGoodsBox->isVisible(), choice == 0);
    }
}

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPointsCoachingWindows)
#include "tst_pointscoachingwindows.moc"
