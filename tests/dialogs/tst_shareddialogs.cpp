// The small shared dialogs: give and cancel reasons, shift choice, fee
// change and the surname picker.
#include "DataModules.h"
#include "SampleStore.h"
#include "SharedDialogData.h"
#include "UntPub_CancelReason.h"
#include "UntPub_GiveReason.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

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

private:
    std::unique_ptr<TestDb> m_db;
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
    m_ws.reset();
    m_db.reset();
}

void TestSharedDialogs::reasonButtonsFromTheirTables()
{
    Db &db = m_ws->db();
    for (int i = 1; i <= 9; ++i)
        db.exec(QStringLiteral("INSERT INTO Sys_CanReason (ReasonID, cancelReason, MokuanID) VALUES (?, ?, 'SN')"),
                {QStringLiteral("01R%1").arg(i), QStringLiteral(" 取消%1 ").arg(i)});
    db.exec(QStringLiteral("INSERT INTO Sys_GiveReason (GiveReasonID, GiveReasonName, MokuanID) VALUES ('01G1', '老客户', 'SN')"));

    TFrmPub_CancelReason cancel(*m_ws->ctx);
    QCOMPARE(cancel.windowTitle(), QStringLiteral("取消原因"));
    cancel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cancel));
    const auto buttons = cancel.reasonButtons();
    QCOMPARE(buttons.size(), 9);
    QCOMPARE(buttons.first()->text().trimmed(), QStringLiteral("取消1"));
    // Eight to a row: the ninth starts the second row.
    QCOMPARE(buttons[8]->geometry().left(), buttons[0]->geometry().left());
    QVERIFY(buttons[8]->geometry().top() > buttons[0]->geometry().top());
    QVERIFY(buttons[7]->geometry().left() > buttons[6]->geometry().left());
    QCOMPARE(buttons[0]->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QVERIFY2(cancel.EdtReason->hasFocus() || !cancel.isVisible(), "reason keys leave the focus in the field");
    QCOMPARE(cancel.result(), int(QDialog::Accepted));
    QCOMPARE(cancel.Reason, QStringLiteral("取消3"));

    TFrmPub_GiveReason give(*m_ws->ctx);
    QCOMPARE(give.windowTitle(), QStringLiteral("赠送原因"));
    give.show();
    QCOMPARE(give.reasonButtons().size(), 1);
    QTest::mouseClick(give.reasonButtons().first(), Qt::LeftButton);
    QCOMPARE(give.Reason, QStringLiteral("老客户"));
}

void TestSharedDialogs::reasonTypedWithEnter()
{
    TFrmPub_GiveReason dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.EdtReason->hasFocus());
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
    QVERIFY(dlg.reasonButtons().isEmpty());
    QTest::keyClicks(dlg.EdtReason, QStringLiteral("   "));
    QTest::keyClick(dlg.EdtReason, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.Reason.isEmpty());
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestSharedDialogs::reasonAbandoned()
{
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
        QCOMPARE(dlg.Reason, QStringLiteral("n"));
    }
}

QTEST_MAIN(TestSharedDialogs)
#include "tst_shareddialogs.moc"
