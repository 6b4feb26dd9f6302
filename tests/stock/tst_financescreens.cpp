// The cashier's windows driven offscreen: the chooser and its seam into
// other areas, the finance settings, the record and loan editors with
// their vouchers, the accounts list and the journal viewer.
#include "core/ui/GridFooter.h"
#include "frontdesk/ui/ItemChoice.h"
#include "core/ui/FinancePicks.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_Account.h"
#include "stock/ui/UntCW_AccountDetail.h"
#include "stock/ui/UntCW_BookOfAccount.h"
#include "stock/ui/UntCW_EmpInOutRecDetail.h"
#include "stock/ui/UntCW_InOutRec.h"
#include "stock/ui/UntCW_InOutRecDetail.h"
#include "stock/ui/UntCW_KuZhaiYaoChoice.h"
#include "stock/ui/UntCW_Other.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/FinanceFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Drives each cashier window offscreen against a FinanceDesk, clicking its buttons and checking
// the prompter's messages, the grid models and the stored rows. Dialogs that open modally are
// worked through whenModal: the callback is registered first, then the call that opens the dialog
// runs, and the callback drives the dialog while it is open. Prompter answers are queued before a
// click that asks a question. The voucher test prints to a PDF folder set in the ini file and
// reads word positions back with pdftotext. shown() keeps stack-allocated windows alive after
// close and lets them lay out before anything is read.
void shown(QWidget &w)
{
    // These windows live on the stack, so Qt must not delete them when they close.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Pending show and layout events are handled so visibility and geometry are settled before the
    // checks.
    QCoreApplication::processEvents();
}

// The words of the PDF with the top of each, as pdftotext lays them out.
QList<QPair<QString, double>> pdfWords(const QString &pdf)
{
    QProcess p;
    // With -bbox, pdftotext writes an HTML page whose word elements carry their box; "-" sends it
    // to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If pdftotext is missing or fails, the output is empty and the list comes back empty.
    // voucherLines then fails on its first heading, naming it.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QPair<QString, double>> out;
    // Group 1 is yMin, the word's top measured down the page, and group 2 is the word's text.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(2), m.captured(1).toDouble()});
    }
    return out;
}

} // namespace

// Each slot builds its own FinanceDesk, so no test depends on another's data.
class TestFinanceScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void chooser();
    void chooserThroughOtherAreas();
    void settingsSubjects();
    void settingsTypes();
    void recordEditor();
    void recordEditorWithoutAuditRight();
    void voucherLines();
    void loanEditor();
    void accountsList();
    void accountEditorKeepsWhatWasTyped();
    void loanEditorAddWhileEditing();
    void journalViewer();
    void windowsFitTheScreen();
};

// "确定" takes only a posting subject; "退 出" returns nothing.
void TestFinanceScreens::chooser()
{
    FinanceDesk d;
    TFrmCW_KuZhaiYaoChoice w(*d.ws.ctx);
    // Mode "km" shows only the subject page; the summary tab stays hidden.
    w.ChoiceMode = QStringLiteral("km");
    shown(w);
    QVERIFY(!w.pgc->isTabVisible(1));
    // With nothing selected the refusal has an empty subject name, and the dialog stays open.
    w.btnKmOK->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("不是计帐明细!"));
    QVERIFY(w.isVisible());
    w.TvKeMu->setCurrentItem(stockTreeItem(w.TvKeMu, QStringLiteral("0001")));
    w.btnKmOK->click();
    // "0001" is a parent subject, so it is refused by name and the dialog stays open.
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("营业收入不是计帐明细!"));
    QVERIFY(w.isVisible());
    w.TvKeMu->setCurrentItem(stockTreeItem(w.TvKeMu, QStringLiteral("00010010")));
    w.btnKmOK->click();
    // Accepting a posting subject hides the dialog and fills both ChoiceID and ChoiceName.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.ChoiceID, QStringLiteral("00010010"));
    QCOMPARE(w.ChoiceName, QStringLiteral("挂帐结算"));

    // A second dialog is used so that the exit path starts with empty choice fields.
    TFrmCW_KuZhaiYaoChoice exit(*d.ws.ctx);
    exit.ChoiceMode = QStringLiteral("km");
    shown(exit);
    exit.TvKeMu->setCurrentItem(stockTreeItem(exit.TvKeMu, QStringLiteral("00010010")));
    // Exit is pressed with a posting subject selected, yet neither field is filled.
    exit.btnKmExit->click();
    QVERIFY(exit.ChoiceID.isEmpty() && exit.ChoiceName.isEmpty());
}

// The front desk's subject button and the recharge dialogs' subject and
// summary buttons pick through the chooser; "退 出" leaves them unchanged.
void TestFinanceScreens::chooserThroughOtherAreas()
{
    FinanceDesk d;
    // A saved summary gives the summary tree an item to pick.
    d.settings().saveSummary({QStringLiteral("0001"), QStringLiteral("日常收入")});
    whenModal<TFrmCW_KuZhaiYaoChoice>([](TFrmCW_KuZhaiYaoChoice *w) {
        w->TvKeMu->setCurrentItem(stockTreeItem(w->TvKeMu, QStringLiteral("00040001")));
        w->btnKmOK->click();
    });
    // chooseSubject returns what the subject chooser accepted.
    const SubjectChoice s = frontdesk::chooseSubject(*d.ws.ctx, nullptr);
    QCOMPARE(s.ChosenID, QStringLiteral("00040001"));
    QCOMPARE(s.ChosenName, QStringLiteral("充值卡充值"));

    QLineEdit box;
    // id and name start with a subject's values so each call's overwrite, or its absence, shows.
    QString id = QStringLiteral("00040001"), name = QStringLiteral("充值卡充值");
    whenModal<TFrmCW_KuZhaiYaoChoice>([](TFrmCW_KuZhaiYaoChoice *w) {
        // A summary pick shows only the summary page.
        QVERIFY(w->pgc->isTabVisible(1) && !w->pgc->isTabVisible(0));
        w->TvZhaiYao->setCurrentItem(stockTreeItem(w->TvZhaiYao, QStringLiteral("0001")));
        w->btnZyOK->click();
    });
    // pickSummaryInto writes the pick into id and into the box's text.
    pickSummaryInto(*d.ws.ctx, nullptr, d.ws.prompter, id, name, &box);
    QCOMPARE(id, QStringLiteral("0001"));
    QCOMPARE(box.text(), QStringLiteral("日常收入"));
    whenModal<TFrmCW_KuZhaiYaoChoice>([](TFrmCW_KuZhaiYaoChoice *w) { w->btnKmExit->click(); });
    // Exiting the subject pick leaves id and box exactly as the summary pick left them.
    pickSubjectInto(*d.ws.ctx, nullptr, d.ws.prompter, id, name, &box);
    QCOMPARE(id, QStringLiteral("0001"));
    QCOMPARE(box.text(), QStringLiteral("日常收入"));
}

// A parent and two nested children; a duplicate code refused; a fifth
// level refused; a system subject's code and name locked.
void TestFinanceScreens::settingsSubjects()
{
    FinanceDesk d;
    TFrmCW_Other w(*d.ws.ctx);
    shown(w);
    // Tree IDs take four digits per level; with this desk the new top-level subject gets 0007.
    w.btnAddParent->click();
    QCOMPARE(w.CurrentKeMuTreeID, QStringLiteral("0007"));
    w.EdtKeMuName->setText(QStringLiteral("日常费用"));
    // 00010010 is already a subject's code, so the save is refused.
    w.EdtKeMuID->setText(QStringLiteral("00010010"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入科目代码,科目代码不能重复!"));
    w.EdtKeMuID->setText(QStringLiteral("7"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(stockTreeItem(w.TvKeMu, QStringLiteral("0007")));
    // A tree item shows the code and the name joined by a space.
    QCOMPARE(stockTreeItem(w.TvKeMu, QStringLiteral("0007"))->text(0), QStringLiteral("7 日常费用"));
    w.btnAdd->click();
    QCOMPARE(w.CurrentKeMuTreeID, QStringLiteral("00070001"));
    // The balance-direction box appears only once the subject is marked as a last node.
    QVERIFY(!w.cbYeFxFlag->isVisibleTo(&w));
    w.chkLastNode->setChecked(true);
    QVERIFY(w.cbYeFxFlag->isVisibleTo(&w));
    w.btnAdd->click();
    QCOMPARE(w.CurrentKeMuTreeID, QStringLiteral("000700010001"));
    w.btnAdd->click();
    w.btnAdd->click();
    // Each level adds four digits: 0007, 00070001, 000700010001, 0007000100010001.
    QCOMPARE(w.CurrentKeMuTreeID, QStringLiteral("0007000100010001"));
    // Adding below the fourth level is refused.
    w.btnAdd->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("科目级数不能超过四级!"));
    w.TvKeMu->setCurrentItem(stockTreeItem(w.TvKeMu, QStringLiteral("00030001")));
    // Selecting a system subject disables its name and code fields.
    QVERIFY(!w.EdtKeMuName->isEnabled() && !w.EdtKeMuID->isEnabled());
    // A system subject is deleted after the question.
    d.ws.prompter.answers = {true};
    w.btnDel->click();
    QVERIFY(!d.settings().subject(QStringLiteral("00030001")));
}

// A system type is not deleted and its name is locked; an operator's type
// is added and saved.
void TestFinanceScreens::settingsTypes()
{
    FinanceDesk d;
    TFrmCW_Other w(*d.ws.ctx);
    shown(w);
    // On the type page the add button keeps the text 新增.
    w.pgc->setCurrentIndex(TFrmCW_Other::TypePage);
    QCOMPARE(w.btnAdd->text(), QStringLiteral("新增"));
    const int ygjk = w.types().rowOfId(QStringLiteral("YGJK"));
    // The flags read 是 and 否, never the stored letters.
    QCOMPARE(w.types().index(ygjk, 3).data().toString(), QStringLiteral("是"));
    QCOMPARE(w.types().index(ygjk, 4).data().toString(), QStringLiteral("否"));
    selectGridRow(w.gridType, ygjk);
    // Selecting a system type disables its name field.
    QVERIFY(!w.EdtTypeName->isEnabled());
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("系统定义方式,不能删除!"));
    w.btnAdd->click();
    QVERIFY(w.EdtTypeName->isEnabled());
    w.EdtTypeName->setText(QStringLiteral("房租"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    // A type added here is stored as not system.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutType WHERE InOutTypeName = '房租' AND isSystem = 'n'")).toInt(),
             1);
    w.pgc->setCurrentIndex(TFrmCW_Other::CheckTypePage);
    // A system settlement type reads 是, never the stored letter.
    QStringList shownFlags;
    // Column 6 of the settlement-type model holds the system flag.
    for (int r = 0; r < w.checkTypes().rowCount(); ++r)
        shownFlags << w.checkTypes().index(r, 6).data().toString();
    QVERIFY2(shownFlags.contains(QStringLiteral("是")), qPrintable(shownFlags.join(QLatin1Char(','))));
    QVERIFY(!shownFlags.contains(QStringLiteral("y")) && !shownFlags.contains(QStringLiteral("n")));
    const int rows = w.checkTypes().rowCount();
    w.btnAdd->click();
    // 新增 appends one row at index rows, whose column 2 takes the name.
    QCOMPARE(w.checkTypes().rowCount(), rows + 1);
    w.checkTypes().setData(w.checkTypes().index(rows, 2), QStringLiteral("支票"));
    w.close(); // closing posts the pending edit
    // The new settlement type is stored with MokuanID KF.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeName = '支票' AND MokuanID = 'KF'")).toInt(),
             1);
}

// The checks in order, then the audit question; the audited record shows
// its stamp with every field disabled and cannot be deleted.
void TestFinanceScreens::recordEditor()
{
    FinanceDesk d;
    TFrmCW_InOutRec list(*d.ws.ctx);
    shown(list);
    // The list opens on the CGYFK type.
    QCOMPARE(list.CurrentTypeID, QStringLiteral("CGYFK"));
    // This callback runs while the editor opened by the list's add button, clicked further down,
    // is open. Each save is refused on the first field still missing, so filling one field at a
    // time walks the checks in order.
    whenModal<TFrmCW_InOutRecDetail>([&](TFrmCW_InOutRecDetail *e) {
        QStringList said;
        e->BtnSave->click();
        said << d.ws.prompter.last();
        e->cbAccount->setCurrentIndex(e->cbAccount->findData(QStringLiteral("XJ01")));
        e->BtnSave->click();
        said << d.ws.prompter.last();
        e->cbInOutType->setCurrentIndex(e->cbInOutType->findData(QStringLiteral("CGYFK")));
        // activated is emitted by hand because setCurrentIndex does not emit it, and the editor
        // reacts to that signal.
        e->cbInOutType->activated(e->cbInOutType->currentIndex());
        e->BtnSave->click();
        said << d.ws.prompter.last();
        e->cbCheckType->setCurrentIndex(e->cbCheckType->findData(QStringLiteral("XianJin")));
        e->BtnSave->click();
        said << d.ws.prompter.last();
        e->setSubject(QStringLiteral("00030001"), QStringLiteral("员工借款"));
        // An amount of 0 counts as missing.
        e->EdtSumMoney->setText(QStringLiteral("0"));
        e->BtnSave->click();
        said << d.ws.prompter.last();
        e->EdtSumMoney->setText(QStringLiteral("120"));
        e->BtnSave->click();
        said << d.ws.prompter.last();
        QCOMPARE(said, (QStringList{"请选择收/付款去向!", "请选择单据类型!", "请选择收/付款方式!", "请选择科目!", "请输入收/付款金额!",
                                    "请选择往来单位!"}));
        // This type needs a client, so the client button shows.
        QVERIFY(e->btnClient->isVisible());
        e->setClient(d.m.drinkSupplier, QStringLiteral("鲜达酒水"));
        e->btnAdd->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
        // The queued yes accepts the audit question on the next save.
        d.ws.prompter.answers = {true};
        e->BtnSave->click();
        // The audit question is the second-to-last prompt, followed by the save confirmation. It
        // carries the title 警告 and defaults to No.
        QCOMPARE(d.ws.prompter.shown.at(d.ws.prompter.shown.size() - 2).text, QStringLiteral("现在马上要审核出入帐吗?"));
        QCOMPARE(d.ws.prompter.shown.at(d.ws.prompter.shown.size() - 2).title, QStringLiteral("警告"));
        QVERIFY(d.ws.prompter.shown.at(d.ws.prompter.shown.size() - 2).defaultNo);
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
        QCOMPARE(e->lblStamp->text(), QStringLiteral("已审核"));
        // Once audited, the amount and save are disabled and the audit button is hidden.
        QVERIFY(!e->EdtSumMoney->isEnabled() && !e->BtnSave->isEnabled() && !e->btnAudit->isVisible());
        e->close();
    });
    // The supplier's prepaid amount is read before the editor runs so the change can be measured.
    const Money prepaid = d.supplier(d.m.drinkSupplier, "YfkTxkMoney");
    list.btnAdd->click();
    // CGYFK pays out: 1000 - 120 = 880 on XJ01, and the supplier's prepaid amount rises by 120.
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(880));
    QCOMPARE(d.supplier(d.m.drinkSupplier, "YfkTxkMoney"), prepaid + yuan(120));
    QCOMPARE(list.rows().rowCount(), 1);
    QCOMPARE(list.rows().row(0).Status, QStringLiteral("y"));
    selectGridRow(list.grid, 0);
    list.btnDel->click();
    // An audited record cannot be deleted.
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("已经执行,不能删除!"));
}

// Without right 207 only a draft is saved, without the question.
void TestFinanceScreens::recordEditorWithoutAuditRight()
{
    FinanceDesk d;
    // Operator 002 lacks right 207, so the audit button stays hidden.
    d.ws.loginAs(QStringLiteral("002"));
    TFrmCW_InOutRecDetail e(*d.ws.ctx);
    e.EditMode = QStringLiteral("add");
    // An empty record list makes the editor start from a blank record.
    financeData(*d.ws.ctx).qryInOutRec.clear();
    shown(e);
    QVERIFY(!e.btnAudit->isVisible());
    e.cbAccount->setCurrentIndex(e.cbAccount->findData(QStringLiteral("XJ01")));
    e.cbInOutType->setCurrentIndex(e.cbInOutType->findData(QStringLiteral("ShiDuanCard")));
    e.cbCheckType->setCurrentIndex(e.cbCheckType->findData(QStringLiteral("XianJin")));
    e.setSubject(QStringLiteral("00010010"), QStringLiteral("挂帐结算"));
    // A negative amount passes the checks for a draft.
    e.EdtSumMoney->setText(QStringLiteral("-50"));
    e.BtnSave->click();
    // The only prompt is the save confirmation: no audit question is asked.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    const QString bill = e.EdtBillID->text();
    QCOMPARE(d.status(bill), QStringLiteral("n"));
    QCOMPARE(d.book().record(bill)->SumMoney, yuan(-50));
    // A draft moves no money, so XJ01 stays at 1000.
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1000));
}

// The voucher's lines, read from the printed PDF, one line step apart.
void TestFinanceScreens::voucherLines()
{
    FinanceDesk d;
    const QDir folder(QDir(d.t.dir()).filePath(QStringLiteral("printed")));
    // The ini setting makes printing write a PDF into the test's own folder.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
    InOutRecord r = d.draft(CashInOutType::CGYFK, QStringLiteral("00030001"), yuan(88), QStringLiteral("XJ01"), d.m.drinkSupplier,
                            QStringLiteral("鲜达酒水"));
    TCW_Dm &dm = financeData(*d.ws.ctx);
    // The editor in mod mode reads the record at currentInOutRec from this list.
    dm.qryInOutRec = {*d.book().record(r.BillID)};
    dm.currentInOutRec = 0;
    TFrmCW_InOutRecDetail e(*d.ws.ctx);
    e.EditMode = QStringLiteral("mod");
    shown(e);
    const QString pdf = e.PrintVoucher();
    QVERIFY(!pdf.isEmpty());
    const auto words = pdfWords(pdf);
    // Each line's text, then the line's place by its first word.
    QString text = pdfText(pdf);
    // Spaces are removed so the checks do not depend on how pdftotext spaces the words.
    text.remove(QLatin1Char(' '));
    for (const QString &line : {QStringLiteral("流水单号:") + r.BillID, QStringLiteral("单据类型:采购预付款"),
                                QStringLiteral("收支金额:88.00"), QStringLiteral("结算方式:现金"), QStringLiteral("收支帐户:现金柜"),
                                QStringLiteral("往来单位:鲜达酒水"), QString(52, QLatin1Char('-'))})
        QVERIFY2(text.contains(line), qPrintable(line));
    // Starts are listed top to bottom as the voucher is expected to lay them out.
    const QStringList starts{"业务收支凭证", "流水单号", "原始单号", "单据类型", "收支金额", "结算方式", "收支帐户", "往来单位",
                             "操", "审", "经"};
    QList<double> tops;
    for (const QString &start : starts) {
        double top = -1;
        for (const auto &w : words)
            if (w.first.startsWith(start) && !tops.contains(w.second)) {
                top = w.second;
                break;
            }
        QVERIFY2(top >= 0, qPrintable(start));
        tops << top;
    }
    // The title two steps above the first number, the rule between them.
    const double step = tops.at(2) - tops.at(1);
    QVERIFY(step > 0);
    // For example, with a step of 14 the title sits 28 above 流水单号, leaving the dashed rule one
    // step between them. Each position is allowed 1.5 of drift.
    QVERIFY(qAbs(tops.at(1) - tops.at(0) - 2 * step) < 1.5);
    // Every later line must sit one step below the one before it.
    for (int i = 2; i < tops.size(); ++i)
        QVERIFY2(qAbs(tops.at(i) - tops.at(i - 1) - step) < 1.5, qPrintable(starts.at(i)));
}

// A loan: the defaults, the checks, audited on its subject.
void TestFinanceScreens::loanEditor()
{
    FinanceDesk d;
    TFrmCW_EmpInOutRecDetail e(*d.ws.ctx);
    e.EditMode = QStringLiteral("add");
    shown(e);
    // A new loan starts on the 员工借款 subject.
    QCOMPARE(e.EdtKeMu->text(), QStringLiteral("员工借款"));
    e.BtnSave->click();
    // The loan checks run in order: account, then employee, then amount.
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择付款帐户!"));
    e.cbAccount->setCurrentIndex(e.cbAccount->findData(QStringLiteral("XJ01")));
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择员工!"));
    e.setClient(QStringLiteral("003"), QStringLiteral("王五"));
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入借款金额!"));
    e.EdtSumMoney->setText(QStringLiteral("200"));
    d.ws.prompter.answers = {true};
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.shown.at(d.ws.prompter.shown.size() - 2).text, QStringLiteral("现在马上要审核出帐吗?"));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    // A loan pays out: 1000 - 200 = 800 on XJ01.
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(800));
    const auto j = d.db().row(QStringLiteral("SELECT OpLog, InOutTypeID FROM CW_BookOfAccount"));
    // The journal's OpLog joins the subject name and the employee's name with a colon.
    QCOMPARE(j->value(0).toString(), QStringLiteral("员工借款:王五"));
}

// "删除" at 0.01 refused, "注销" accepted; a deleted account resumed.
void TestFinanceScreens::accountsList()
{
    FinanceDesk d;
    // Any nonzero balance blocks deletion, so this small raw amount is enough.
    d.account(QStringLiteral("XJ02"), QStringLiteral("零钱"), Money::fromRaw(100));
    TFrmCW_Account w(*d.ws.ctx);
    shown(w);
    const int r = w.rows().rowOfId(QStringLiteral("XJ02"));
    selectGridRow(w.grid, r);
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("帐户余额不等于0,不能删除!"));
    d.ws.prompter.answers = {true};
    // 注销 asks once and then stores status ZX.
    w.btnCancel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("确认要注销XJ02帐号吗?"));
    QCOMPARE(d.accounts().account(QStringLiteral("XJ02"))->Status, QStringLiteral("ZX"));
    selectGridRow(w.grid, w.rows().rowOfId(QStringLiteral("YH01")));
    // Deleting asks two questions, so two yes answers are queued.
    d.ws.prompter.answers = {true, true};
    w.btnDel->click();
    QCOMPARE(d.accounts().account(QStringLiteral("YH01"))->Status, QStringLiteral("SC"));
    // The grid row shows SC too, not only the stored account.
    QCOMPARE(w.rows().row(w.rows().rowOfId(QStringLiteral("YH01"))).Status, QStringLiteral("SC"));
    // Resuming the deleted account asks once and sets it back to ZC.
    w.btnResume->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("确认要恢复YH01帐号吗?"));
    QCOMPARE(d.accounts().account(QStringLiteral("YH01"))->Status, QStringLiteral("ZC"));
}

// An account without an end date keeps none when saved; 前单 and 后单
// do not drop what was typed; the list names every account, the ones the
// program made for itself too.
void TestFinanceScreens::accountEditorKeepsWhatWasTyped()
{
    FinanceDesk d;
    d.account(QStringLiteral("XJ03"), QStringLiteral("备用金"), Money());
    // An empty EndDate is the case that must come back empty after a save.
    d.db().exec(QStringLiteral("UPDATE CW_Account SET EndDate = '' WHERE AccountID = 'XJ03'"));
    // GuaZhang is inserted directly, as an account the program made for itself, to check that the
    // list still names it.
    d.db().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, ShuiMing, YeMoney, Status, isStop, MokuanID) "
                               "VALUES ('GuaZhang', '挂帐结算', '挂帐客户消费结算', 100, 'ZC', 'n', 'CW')"));
    TFrmCW_Account w(*d.ws.ctx);
    shown(w);
    QAbstractItemModel *m = w.grid->model();
    // Column 3 holds the account name.
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("帐户名称"));
    QCOMPARE(m->index(w.rows().rowOfId(QStringLiteral("GuaZhang")), 3).data().toString(), QStringLiteral("挂帐结算"));
    lookAtScreen(&w, QStringLiteral("finance_accounts"));

    selectGridRow(w.grid, w.rows().rowOfId(QStringLiteral("XJ03")));
    QString seen;
    // The callback runs in the account editor opened by the list's save button below.
    whenModal<TFrmCW_AccountDetail>([&](TFrmCW_AccountDetail *e) {
        seen += e->EdtAccountID->text() + QLatin1Char('|') + e->dtpEndDate->text().trimmed() + QLatin1Char('|');
        e->EdtMemo->setFocus();
        QTest::keyClicks(e->EdtMemo, QStringLiteral("petty cash"));
        // Moving on with unsaved typing is refused, and the ID and memo stay as typed.
        e->btnNext->click();
        seen += d.ws.prompter.last() + QLatin1Char('|') + e->EdtAccountID->text() + QLatin1Char('|') + e->EdtMemo->text();
        e->BtnSave->click();
        seen += QLatin1Char('|') + d.ws.prompter.last();
        // After saving, moving on reaches YH01, the next account.
        e->btnNext->click();
        seen += QLatin1Char('|') + e->EdtAccountID->text();
        e->reject();
    });
    w.BtnSave->click();
    // Trace: XJ03, empty end date, refusal with ID and memo kept, save confirmed, then YH01.
    QCOMPARE(seen, QStringLiteral("XJ03||请先保存!|XJ03|petty cash|保存成功!|YH01"));
    const auto stored = d.db().row(QStringLiteral("SELECT EndDate, Memo FROM CW_Account WHERE AccountID = 'XJ03'"));
    // The saved row keeps an empty EndDate rather than a filled-in date.
    QCOMPARE(stored->value(0).toString(), QString());
    QCOMPARE(stored->value(1).toString(), QStringLiteral("petty cash"));
}

// 新增 while a loan is being edited: the loan editor's own wording.
void TestFinanceScreens::loanEditorAddWhileEditing()
{
    FinanceDesk d;
    TFrmCW_EmpInOutRecDetail e(*d.ws.ctx);
    e.EditMode = QStringLiteral("add");
    shown(e);
    e.btnAdd->click();
    // The loan editor's message uses an ASCII comma, the record editor's a full-width one.
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存,再新增!"));
    TFrmCW_InOutRecDetail r(*d.ws.ctx);
    r.EditMode = QStringLiteral("add");
    shown(r);
    r.btnAdd->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
}

// Today's journal with its count and sums under the grid.
void TestFinanceScreens::journalViewer()
{
    FinanceDesk d;
    // A 300 income record and a 200 loan are both audited, making the two journal rows.
    d.audit(d.draft(QStringLiteral("A0001"), QStringLiteral("00010010"), yuan(300)));
    d.audit(d.loan(QStringLiteral("00030001"), yuan(200)));
    TFrmCW_BookOfAccount w(*d.ws.ctx);
    shown(w);
    QCOMPARE(w.rows().rowCount(), 2);
    QCOMPARE(w.gridFooter->text(0), QStringLiteral("2"));
    QCOMPARE(w.gridFooter->text(1), QStringLiteral("合计"));
    // The footer shows the count, the 合计 label, the money in and the money out.
    QCOMPARE(w.gridFooter->text(2), QStringLiteral("300.00"));
    QCOMPARE(w.gridFooter->text(3), QStringLiteral("200.00"));
    // The second row's balance is 1000 + 300 - 200 = 1100.
    QCOMPARE(w.rows().row(1).Balance, yuan(1100));
    // Picking the YGJK type in the tree filters the journal down to the loan.
    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("YGJK")));
    QCOMPARE(w.rows().rowCount(), 1);
}

// Every window lays out in the docking panel of a 1024 x 768 screen, with
// rows in its grids.
void TestFinanceScreens::windowsFitTheScreen()
{
    FinanceDesk d;
    d.audit(d.draft(CashInOutType::CGYFK, QStringLiteral("00030001"), yuan(120), QStringLiteral("XJ01"), d.m.drinkSupplier,
                    QStringLiteral("鲜达酒水")));
    d.audit(d.loan(QStringLiteral("00030001"), yuan(200)));
    d.settings().saveSummary({QStringLiteral("0001"), QStringLiteral("日常收入")});
    // Each window must fit the docking panel; lookAtScreen is then called with the window's name.
    const auto look = [&](QWidget *w, const QString &name) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY2(fitsDocked(w), qPrintable(name));
        lookAtScreen(w, name);
    };
    TFrmCW_InOutRec records(*d.ws.ctx);
    look(&records, QStringLiteral("TFrmCW_InOutRec"));
    // Only the one CGYFK record is listed.
    QCOMPARE(records.rows().rowCount(), 1);
    records.close();
    TCW_Dm &dm = financeData(*d.ws.ctx);
    // The editor in mod mode reads its record from this month's CGYFK list.
    dm.qryInOutRec = d.book().monthRecords(CashInOutType::CGYFK);
    dm.currentInOutRec = 0;
    TFrmCW_InOutRecDetail editor(*d.ws.ctx);
    editor.EditMode = QStringLiteral("mod");
    look(&editor, QStringLiteral("TFrmCW_InOutRecDetail"));
    editor.close();
    TFrmCW_EmpInOutRecDetail loan(*d.ws.ctx);
    loan.EditMode = QStringLiteral("add");
    look(&loan, QStringLiteral("TFrmCW_EmpInOutRecDetail"));
    loan.close();
    TFrmCW_Account accounts(*d.ws.ctx);
    look(&accounts, QStringLiteral("TFrmCW_Account"));
    TFrmCW_BookOfAccount journal(*d.ws.ctx);
    look(&journal, QStringLiteral("TFrmCW_BookOfAccount"));
    // The journal holds the audited record and the loan.
    QCOMPARE(journal.rows().rowCount(), 2);
    TFrmCW_Other settings(*d.ws.ctx);
    look(&settings, QStringLiteral("TFrmCW_Other"));
    TFrmCW_KuZhaiYaoChoice chooser(*d.ws.ctx);
    chooser.ChoiceMode = QStringLiteral("km");
    look(&chooser, QStringLiteral("TFrmCW_KuZhaiYaoChoice"));
}

QTEST_MAIN(TestFinanceScreens)
#include "tst_financescreens.moc"
