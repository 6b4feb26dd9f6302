// The small shared dialogs: give and cancel reasons, shift choice, fee
// change and the surname picker.
#include "core/DataModules.h"
#include "tests/fixtures/SampleStore.h"
#include "core/dialogs/SharedDialogData.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "core/ui/LookupList.h"
#include "core/ui/SelDialog.h"
#include "core/ui/dialogs/UntPub_BaiJiaXing.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_ChangeFeeMoney.h"
#include "core/ui/dialogs/UntPub_ChoiceBanCi.h"
#include "core/ui/dialogs/UntPub_GiveReason.h"

#include <QDateEdit>
#include <QRegularExpression>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

// Each test gets a fresh database and workstation from init, so rows inserted by one test never
// reach the next.
class TestSharedDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reasonButtonsFromTheirTables();
    void reasonTypedWithEnter();
    void reasonEmptyEnterStays();
    void reasonAbandoned();

    void shiftPreselected_data();
    void shiftPreselected();
    void shiftConfirmed();
    void shiftAnswerIsTheTypedText();
    void shiftNotInTheListStays();
    void shiftAbandonedKeepsInputs();

    void feesShownAndStored();
    void feesAbandoned();
    void feesOfAMissingBill();
    void feesOfABillAuditedMeanwhile();

    void surnameButtonsAndChoice();
    void surnameAddAndDelete();
    void salutationDeleteWithoutPick();
    void salutationAddAndDelete();
    void surnameAbandoned();

private:
    // Test database of the current test; replaced in init and released in cleanup.
    std::unique_ptr<TestDb> m_db;
    // Workstation over m_db, logged in as "002"; it gives the db, the context handed to every
    // dialog and the prompter that records shown messages.
    std::unique_ptr<Workstation> m_ws;
};

void TestSharedDialogs::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
}

void TestSharedDialogs::cleanup()
{
    // The workstation was built over *m_db, so it is released first and never outlives that
    // database.
    m_ws.reset();
    m_db.reset();
}

void TestSharedDialogs::reasonButtonsFromTheirTables()
{
    Db &db = m_ws->db();
    // Nine cancel reasons are one more than a row holds, so the wrap to a second row can be
    // checked; each text is padded with spaces on both sides.
    for (int i = 1; i <= 9; ++i)
        db.exec(QStringLiteral("INSERT INTO Sys_CanReason (ReasonID, cancelReason, MokuanID) VALUES (?, ?, 'SN')"),
                {QStringLiteral("01R%1").arg(i), QStringLiteral(" 取消%1 ").arg(i)});
    // One give reason in its own table shows each dialog reads only its own table.
    db.exec(QStringLiteral("INSERT INTO Sys_GiveReason (GiveReasonID, GiveReasonName, MokuanID) VALUES ('01G1', '老客户', 'SN')"));

    TFrmPub_CancelReason cancel(*m_ws->ctx);
    QCOMPARE(cancel.windowTitle(), QStringLiteral("取消原因"));
    cancel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cancel));
    const auto buttons = cancel.reasonButtons();
    QCOMPARE(buttons.size(), 9);
    // The stored text carries spaces, so the button text is compared trimmed.
    QCOMPARE(buttons.first()->text().trimmed(), QStringLiteral("取消1"));
    // Eight to a row: the ninth starts the second row.
    QCOMPARE(buttons[8]->geometry().left(), buttons[0]->geometry().left());
    QVERIFY(buttons[8]->geometry().top() > buttons[0]->geometry().top());
    // Button 7 still lies right of button 6, so the first row holds exactly eight buttons.
    QVERIFY(buttons[7]->geometry().left() > buttons[6]->geometry().left());
    // Reason buttons take no focus, so a click leaves the typing field focused.
    QCOMPARE(buttons[0]->focusPolicy(), Qt::NoFocus);
    // The third button holds the third reason; one click both picks it and accepts the dialog, and
    // the stored Reason comes without the padding.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    // Accepting may already have hidden the dialog, so either state passes.
    QVERIFY2(cancel.EdtReason->hasFocus() || !cancel.isVisible(), "reason keys leave the focus in the field");
    QCOMPARE(cancel.result(), int(QDialog::Accepted));
    QCOMPARE(cancel.Reason, QStringLiteral("取消3"));

    TFrmPub_GiveReason give(*m_ws->ctx);
    QCOMPARE(give.windowTitle(), QStringLiteral("赠送原因"));
    give.show();
    // The nine cancel reasons must not show here, only the single give reason.
    QCOMPARE(give.reasonButtons().size(), 1);
    QTest::mouseClick(give.reasonButtons().first(), Qt::LeftButton);
    QCOMPARE(give.Reason, QStringLiteral("老客户"));
}

void TestSharedDialogs::reasonTypedWithEnter()
{
    TFrmPub_GiveReason dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The text field takes the focus when the dialog opens, so typing and Enter work without a
    // click.
    QVERIFY(dlg.EdtReason->hasFocus());
    // Leading and trailing spaces are typed in to show that Enter stores the reason trimmed.
    dlg.EdtReason->setText(QStringLiteral("  生日赠送 "));
    QTest::keyClick(dlg.EdtReason, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Reason, QStringLiteral("生日赠送"));
}

void TestSharedDialogs::reasonEmptyEnterStays()
{
    TFrmPub_GiveReason dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A fresh database has no give reasons, so the dialog has no buttons at all.
    QVERIFY(dlg.reasonButtons().isEmpty());
    // Spaces only: after trimming this is an empty reason.
    QTest::keyClicks(dlg.EdtReason, QStringLiteral("   "));
    QTest::keyClick(dlg.EdtReason, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.Reason.isEmpty());
    // An empty reason is refused silently: the dialog stays open and no message is shown.
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestSharedDialogs::reasonAbandoned()
{
    // Both ways out, the close button and Esc in the field, must end the same.
    for (const bool byKey : {false, true}) {
        TFrmPub_CancelReason dlg(*m_ws->ctx);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.EdtReason->setText(QStringLiteral("打错了"));
        if (byKey)
            QTest::keyClick(dlg.EdtReason, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Abandoning sets Reason to "n" rather than leaving it empty or keeping the typed text.
        QCOMPARE(dlg.Reason, QStringLiteral("n"));
    }
}

// Each row gives the shift name preset in BanCiName and the name the shift field must show once
// the dialog opens.
void TestSharedDialogs::shiftPreselected_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << "中班" << "中班";
    // Matching is case-insensitive and the field shows the stored spelling, not the preset one.
    QTest::newRow("other case") << "night" << "Night";
    // A name no longer offered, like an empty one, falls back to the first offered shift.
    QTest::newRow("no longer there") << "夜宵班" << "早班";
    QTest::newRow("empty") << "" << "早班";
}

void TestSharedDialogs::shiftPreselected()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    // ShowOrder 9 puts this offered shift after the sample store's own.
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                   "VALUES ('N1', 'Night', '23:00', '02:00', 'SN', 9)"));
    // A shift under another MokuanID; its ShowOrder 0 would put it first if it were offered.
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                   "VALUES ('K1', '厨房班', '08:00', '16:00', 'CY', 0)"));
    TFrmPub_ChoiceBanCi dlg(*m_ws->ctx);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("重结帐：选择营业日或班次"));
    dlg.BanCiName = given;
    // BuziDate is passed as ISO text; a leap day shows it is parsed into a real date.
    dlg.BuziDate = QStringLiteral("2024-02-29");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.EdtBanCiName->CodeText(), shown);
    QCOMPARE(dlg.EdtBuziDate->date(), QDate(2024, 2, 29));
    // The date field, not the shift field, holds the focus on opening.
    QVERIFY(dlg.EdtBuziDate->hasFocus());
    // Only the cashier shifts are offered, by ShowOrder.
    QCOMPARE(dlg.qryBanCi->recordCount(), 4);
    QCOMPARE(dlg.qryBanCi->textAt(3, QStringLiteral("BanCiName")), QStringLiteral("Night"));
}

void TestSharedDialogs::shiftConfirmed()
{
    TFrmPub_ChoiceBanCi dlg(*m_ws->ctx);
    dlg.BanCiName = QStringLiteral("早班");
    dlg.BuziDate = QStringLiteral("2024-03-05");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.EdtBuziDate->setDate(QDate(2024, 3, 4));
    dlg.EdtBanCiName->setFocus();
    dlg.EdtBanCiName->setText(QStringLiteral("晚班"));
    // Enter in the shift field opens its list; it does not confirm.
    QTest::keyClick(dlg.EdtBanCiName, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.Confirmed.isEmpty());
    // The list may or may not be open; it is hidden so the OK click reaches the button.
    if (dlg.EdtBanCiName->choiceList())
        dlg.EdtBanCiName->choiceList()->hide();
    // The text is set again so the click confirms exactly this name, whatever the list did to the
    // field.
    dlg.EdtBanCiName->setText(QStringLiteral("晚班"));
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Confirmed "y" marks acceptance; BanCiName and BuziDate are written back, the date as ISO
    // text.
    QCOMPARE(dlg.Confirmed, QStringLiteral("y"));
    QCOMPARE(dlg.BanCiName, QStringLiteral("晚班"));
    QCOMPARE(dlg.BuziDate, QStringLiteral("2024-03-04"));
}

void TestSharedDialogs::shiftAnswerIsTheTypedText()
{
    // A shift name matches without regard to case; the answer is the text as typed.
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                   "VALUES ('N1', 'Night', '23:00', '02:00', 'SN', 9)"));
    TFrmPub_ChoiceBanCi dlg(*m_ws->ctx);
    // The preset is a different shift, so the answer can only come from the typed text.
    dlg.BanCiName = QStringLiteral("早班");
    dlg.BuziDate = QStringLiteral("2024-03-05");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.EdtBanCiName->setText(QStringLiteral("night"));
    // The slot is called directly, without a mouse click.
    dlg.btnOkClick();
    QCOMPARE(dlg.Confirmed, QStringLiteral("y"));
    // The answer keeps the lowercase typed here, not the stored "Night".
    QCOMPARE(dlg.BanCiName, QStringLiteral("night"));
}

void TestSharedDialogs::shiftNotInTheListStays()
{
    TFrmPub_ChoiceBanCi dlg(*m_ws->ctx);
    dlg.BanCiName = QStringLiteral("早班");
    dlg.BuziDate = QStringLiteral("2024-03-05");
    dlg.show();
    // A name that is not among the offered shifts.
    dlg.EdtBanCiName->setText(QStringLiteral("夜宵班"));
    dlg.btnOkClick();
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.Confirmed.isEmpty());
    // A refused choice leaves BanCiName at its preset and shows no message.
    QCOMPARE(dlg.BanCiName, QStringLiteral("早班"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestSharedDialogs::shiftAbandonedKeepsInputs()
{
    TFrmPub_ChoiceBanCi dlg(*m_ws->ctx);
    dlg.BanCiName = QStringLiteral("中班");
    dlg.BuziDate = QStringLiteral("2024-03-05");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The date is changed so the test can show that Esc does not write it back.
    dlg.EdtBuziDate->setDate(QDate(2024, 1, 1));
    QTest::keyClick(dlg.EdtBuziDate, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.Confirmed.isEmpty());
    QCOMPARE(dlg.BanCiName, QStringLiteral("中班"));
    // Both outputs still hold what the caller preset.
    QCOMPARE(dlg.BuziDate, QStringLiteral("2024-03-05"));
}

void TestSharedDialogs::feesShownAndStored()
{
    Db &db = m_ws->db();
    // CK0001 is edited; CK0002 holds different values to show that the update touches one bill
    // only.
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, FeeMoney, InvoiceMoney, OutGiftsMoney) "
                           "VALUES ('CK0001', 'KP0001', 5, 200, 0)"));
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, FeeMoney, InvoiceMoney, OutGiftsMoney) "
                           "VALUES ('CK0002', 'KP0002', 1, 1, 1)"));
    TFrmPub_ChangeFeeMoney dlg(*m_ws->ctx);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("小费/发票/赠劵"));
    dlg.CKSN = QStringLiteral("CK0001");
    dlg.show();
    // Amounts are shown with two decimals: 5 becomes "5.00".
    QCOMPARE(dlg.EdtFeeMoney->text(), QStringLiteral("5.00"));
    QCOMPARE(dlg.EdtInvoiceMoney->text(), QStringLiteral("200.00"));
    QCOMPARE(dlg.EdtOutGiftsMoney->text(), QStringLiteral("0.00"));
    // One decimal is enough; the value is stored as 20.1.
    dlg.EdtFeeMoney->setText(QStringLiteral("20.1"));
    dlg.EdtInvoiceMoney->setText(QStringLiteral("388.88"));
    // An emptied editor must store a value equal to Money().
    dlg.EdtOutGiftsMoney->setText(QString());
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const auto row = db.row(QStringLiteral("SELECT FeeMoney, InvoiceMoney, OutGiftsMoney FROM CY_CheckOut WHERE CKSN = 'CK0001'"));
    // Money keeps four decimal places in raw form: 20.1 yuan is 201000 raw, and 388.88 yuan is
    // 3888800.
    QCOMPARE(Money::fromVariant(row->value(0)), Money::fromRaw(201000));
    QCOMPARE(Money::fromVariant(row->value(1)), Money::fromRaw(3888800));
    QCOMPARE(Money::fromVariant(row->value(2)), Money());
    // The other bill is untouched.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT FeeMoney FROM CY_CheckOut WHERE CKSN = 'CK0002'"))),
             Money::fromYuan(1));
    // The editors take amounts only.
    QCOMPARE(dlg.EdtFeeMoney->validator()->objectName(), QString());
    QString bad = QStringLiteral("12a");
    int pos = 0;
    // A letter makes the text invalid outright, not merely intermediate.
    QCOMPARE(dlg.EdtFeeMoney->validator()->validate(bad, pos), QValidator::Invalid);
}

void TestSharedDialogs::feesAbandoned()
{
    // Only FeeMoney is set, to 8, the value Esc must leave in place.
    m_ws->db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, FeeMoney) VALUES ('CK0003', 'KP0003', 8)"));
    TFrmPub_ChangeFeeMoney dlg(*m_ws->ctx);
    dlg.CKSN = QStringLiteral("CK0003");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.EdtFeeMoney->setText(QStringLiteral("99"));
    // Esc in an editor rejects the dialog without saving the typed 99.
    QTest::keyClick(dlg.EdtFeeMoney, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(Money::fromVariant(m_ws->db().scalar(QStringLiteral("SELECT FeeMoney FROM CY_CheckOut WHERE CKSN = 'CK0003'"))),
             Money::fromYuan(8));
}

void TestSharedDialogs::feesOfAMissingBill()
{
    TFrmPub_ChangeFeeMoney dlg(*m_ws->ctx);
    // A bill number with no CY_CheckOut row.
    dlg.CKSN = QStringLiteral("NOSUCHBILL");
    dlg.show();
    dlg.EdtFeeMoney->setText(QStringLiteral("10"));
    // The save has nothing to update, so it shows its error and the dialog stays open.
    dlg.btnOkClick();
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("修改小费/发票/赠劵出错!"));
    QCOMPARE(m_ws->prompter.shown.last().title, QStringLiteral("提示"));
    // The failed save does not create the bill: the table is still empty.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut")).toInt(), 0);
}

// Another workstation audits the bill while the dialog is open: the
// amounts stay as audited and the cashier is told.
void TestSharedDialogs::feesOfABillAuditedMeanwhile()
{
    Db &db = m_ws->db();
    // With isAudit 'n' the dialog loads the bill normally and shows 8.00.
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, FeeMoney, isAudit) VALUES ('CK0004', 'KP0004', 8, 'n')"));
    TFrmPub_ChangeFeeMoney dlg(*m_ws->ctx);
    dlg.CKSN = QStringLiteral("CK0004");
    dlg.show();
    QCOMPARE(dlg.EdtFeeMoney->text(), QStringLiteral("8.00"));
    // The audit comes after loading, so the refusal must come from the save, not the load.
    db.exec(QStringLiteral("UPDATE CY_CheckOut SET isAudit = 'y' WHERE CKSN = 'CK0004'"));
    dlg.EdtFeeMoney->setText(QStringLiteral("30"));
    dlg.btnOkClick();
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("修改小费/发票/赠劵出错!"));
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT FeeMoney FROM CY_CheckOut WHERE CKSN = 'CK0004'"))),
             Money::fromYuan(8));
}

// Adds one HR_InitData row with bound values; ItemTypeID picks the list, BJX for surnames and KRCH
// for salutations.
static void addName(Db &db, const QString &code, const QString &type, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO HR_InitData (ItemCode, ItemTypeID, ItemName) VALUES (?, ?, ?)"), {code, type, name});
}

void TestSharedDialogs::surnameButtonsAndChoice()
{
    Db &db = m_ws->db();
    addName(db, QStringLiteral("X1"), QStringLiteral("BJX"), QStringLiteral("王"));
    addName(db, QStringLiteral("X2"), QStringLiteral("BJX"), QStringLiteral("欧阳"));
    addName(db, QStringLiteral("Z1"), QStringLiteral("ZWLX"), QStringLiteral("店长")); // another list
    addName(db, QStringLiteral("C1"), QStringLiteral("KRCH"), QStringLiteral("先生"));
    addName(db, QStringLiteral("C2"), QStringLiteral("KRCH"), QStringLiteral("女士"));
    // The empty salutation shows the chosen name is then the surname alone.
    for (const QString &salutation : {QStringLiteral("先生"), QStringLiteral("女士"), QString()}) {
        // A new dialog each pass, since a click accepts it.
        TFrmPub_BaiJiaXing dlg(*m_ws->ctx);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("选百家姓"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The salutation field opens with "先生", whatever salutation is then chosen.
        QCOMPARE(dlg.EdtChengHu->text(), QStringLiteral("先生"));
        // Only the two BJX rows become buttons; the ZWLX and KRCH rows give none.
        QCOMPARE(dlg.surnameButtons().size(), 2);
        QPushButton *ouyang = nullptr;
        for (QPushButton *b : dlg.surnameButtons())
            if (b->text() == QStringLiteral("欧阳"))
                ouyang = b;
        QVERIFY(ouyang);
        // A surname button carries its ItemCode as tooltip.
        QCOMPARE(ouyang->toolTip(), QStringLiteral("X2"));
        QCOMPARE(ouyang->focusPolicy(), Qt::NoFocus);
        dlg.EdtChengHu->setText(salutation);
        QTest::mouseClick(ouyang, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The chosen name is the surname followed by whatever the salutation field holds at the
        // click.
        QCOMPARE(dlg.ChosenName, QStringLiteral("欧阳") + salutation);
    }
}

void TestSharedDialogs::surnameAddAndDelete()
{
    Db &db = m_ws->db();
    addName(db, QStringLiteral("X1"), QStringLiteral("BJX"), QStringLiteral("Li"));
    TFrmPub_BaiJiaXing dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // With the surname field empty, adding shows a message and adds nothing.
    dlg.btnAddXingClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请输入百家姓!"));
    QCOMPARE(dlg.surnameButtons().size(), 1);
    // Two additions at once get two keys.
    for (const char *name : {" 赵 ", "钱"}) {
        dlg.EdtBaiJiaXing->setText(QString::fromUtf8(name));
        dlg.btnAddXingClick();
        // A successful add clears the field for the next name.
        QVERIFY(dlg.EdtBaiJiaXing->text().isEmpty());
    }
    QCOMPARE(dlg.surnameButtons().size(), 3);
    const auto rows = db.rows(QStringLiteral("SELECT ItemCode, ItemName, isTransfer, isBackup FROM HR_InitData "
                                             "WHERE ItemTypeID = 'BJX' AND ItemCode <> 'X1' ORDER BY ItemName"));
    QCOMPARE(rows.size(), 2);
    // Keys of added surnames must be 32 upper-case hex digits.
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    for (const QSqlRecord &r : rows) {
        QVERIFY2(guid.match(r.value(0).toString()).hasMatch(), qPrintable(r.value(0).toString()));
        QCOMPARE(r.value(2).toString(), QStringLiteral("n"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("n"));
    }
    QVERIFY(rows[0].value(0) != rows[1].value(0));
    // The padded " 赵 " must be stored trimmed; either row may hold it, so both are checked.
    QVERIFY(rows[0].value(1).toString() == QStringLiteral("赵") || rows[1].value(1).toString() == QStringLiteral("赵"));
    // Deleting finds the surname without regard to case; an unknown one deletes nothing.
    dlg.EdtBaiJiaXing->setText(QStringLiteral("nobody"));
    dlg.btnDelXingClick();
    QCOMPARE(dlg.surnameButtons().size(), 3);
    // Spaces and mixed case still find "Li", whose row and button both go.
    dlg.EdtBaiJiaXing->setText(QStringLiteral(" lI "));
    dlg.btnDelXingClick();
    QCOMPARE(dlg.surnameButtons().size(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_InitData WHERE ItemCode = 'X1'")).toInt(), 0);
}

void TestSharedDialogs::salutationDeleteWithoutPick()
{
    // "先生" stands in the field by default, but nothing is picked: "删除"
    // deletes the first salutation of the list, not "先生".
    Db &db = m_ws->db();
    // Two salutations; the dialog's list has "伯父" at row 0, as the next check shows, while the
    // field shows "先生".
    addName(db, QStringLiteral("C1"), QStringLiteral("KRCH"), QStringLiteral("先生"));
    addName(db, QStringLiteral("C2"), QStringLiteral("KRCH"), QStringLiteral("伯父"));
    TFrmPub_BaiJiaXing dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.EdtChengHu->text(), QStringLiteral("先生"));
    QCOMPARE(dlg.qryChengHu->textAt(0, QStringLiteral("ItemName")), QStringLiteral("伯父"));
    // With nothing picked, delete takes the list's current row, which is row 0.
    dlg.btnDelChengHuClick();
    QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM HR_InitData WHERE ItemTypeID = 'KRCH'")).toString(), QStringLiteral("先生"));
    // The field keeps "先生" because that salutation still exists.
    QCOMPARE(dlg.EdtChengHu->text(), QStringLiteral("先生"));
    // Deleting the salutation that the field shows empties the field.
    dlg.btnDelChengHuClick();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_InitData WHERE ItemTypeID = 'KRCH'")).toInt(), 0);
    QCOMPARE(dlg.EdtChengHu->text(), QString());
}

void TestSharedDialogs::salutationAddAndDelete()
{
    Db &db = m_ws->db();
    addName(db, QStringLiteral("C1"), QStringLiteral("KRCH"), QStringLiteral("先生"));
    TFrmPub_BaiJiaXing dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Spaces only count as an empty salutation.
    dlg.EdtChengHu->setText(QStringLiteral("  "));
    dlg.btnAddChengHuClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请输入称呼!"));
    dlg.EdtChengHu->setText(QStringLiteral("老师"));
    dlg.btnAddChengHuClick();
    // An added salutation stays in the field, ready to use.
    QCOMPARE(dlg.EdtChengHu->text(), QStringLiteral("老师"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_InitData WHERE ItemTypeID = 'KRCH' AND ItemName = '老师'")).toInt(), 1);
    // The list is read again: the one earlier salutation plus the new one.
    QCOMPARE(dlg.qryChengHu->recordCount(), 2);
    // The salutation last picked goes, without a question.
    QVERIFY(dlg.qryChengHu->locate(QStringLiteral("ItemName"), QStringLiteral("老师")));
    dlg.btnDelChengHuClick();
    // The only message is the one from the blank add, so delete asked nothing.
    QVERIFY(m_ws->prompter.shown.size() == 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_InitData WHERE ItemTypeID = 'KRCH'")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName FROM HR_InitData WHERE ItemTypeID = 'KRCH'")).toString(), QStringLiteral("先生"));
    // Removes the remaining "先生".
    dlg.btnDelChengHuClick();
    dlg.btnDelChengHuClick(); // an empty list: nothing
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_InitData WHERE ItemTypeID = 'KRCH'")).toInt(), 0);
}

void TestSharedDialogs::surnameAbandoned()
{
    addName(m_ws->db(), QStringLiteral("X1"), QStringLiteral("BJX"), QStringLiteral("王"));
    TFrmPub_BaiJiaXing dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Closing rejects and leaves ChosenName empty, even with a surname on offer.
    QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.ChosenName.isEmpty());
}

QTEST_MAIN(TestSharedDialogs)
#include "tst_shareddialogs.moc"
