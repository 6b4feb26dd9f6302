// The join and split dialogs as a cashier works them: keys, pad, leaving,
// and the checkout window going on with the bill they hand back.
#include "checkout/ui/UntMz_CheckOut.h"
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "checkout/ui/UntMz_ItemSpiltBill.h"
#include "checkout/ui/UntMz_NoCheckOutBill.h"
#include "core/DataModules.h"
#include "frontdesk/HandLock.h"
#include "tests/checkout/BillListsDesk.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestBillDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<BillListsDesk> m_case;

    Db &db() { return m_case->desk.db(); }
    const SampleCheckout &bills() { return m_case->desk.bills; }
    ScriptedPrompter &prompter() { return m_case->desk.ws.prompter; }

    template <typename W>
    std::unique_ptr<W> shown(const QString &ktsn)
    {
        auto w = std::make_unique<W>(*m_case->desk.ws.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->KTSN = ktsn;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    QStringList billOf(const QString &ktsn)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT YKSN FROM CY_OpenDisk WHERE KTSN = ? UNION ALL "
                                                            "SELECT BuyItemLsh FROM CY_BuyDish WHERE KTSN = ?"),
                                             {ktsn, ktsn}))
            out << r.value(0).toString();
        out.sort();
        return out;
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_case = std::make_unique<BillListsDesk>();
    }
    void cleanup()
    {
        m_case.reset();
    }

    // The list opens on every area's bills; Enter in the room edit lists
    // that room's bills and joins nothing; Esc leaves with "n".
    void joinDialogKeys()
    {
        const QString current = bills().threeHands;
        const QStringList before = billOf(current) + billOf(m_case->lists.otherBill) + billOf(bills().subCardBill);
        auto w = shown<TFrmMz_NoCheckOutBill>(current);
        QCOMPARE(w->candidates()->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), w->EdtDeskCardNo);
        QTest::keyClicks(w->EdtDeskCardNo, m_case->lists.otherRoom);
        QTest::keyClick(w->EdtDeskCardNo, Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(w->candidates()->rowCount(), 1);
        QCOMPARE(w->candidates()->row(0).KTSN, m_case->lists.otherBill);
        QCOMPARE(billOf(current) + billOf(m_case->lists.otherBill) + billOf(bills().subCardBill), before);
        QTest::keyClick(w->EdtDeskCardNo, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->BillResult, QStringLiteral("n"));
        QCOMPARE(billOf(current) + billOf(m_case->lists.otherBill) + billOf(bills().subCardBill), before);

        // An empty list warns; Down then Enter in the grid joins the row.
        auto again = shown<TFrmMz_NoCheckOutBill>(current);
        again->EdtDeskCardNo->setText(QStringLiteral("ZZ"));
        QTest::keyClick(again->EdtDeskCardNo, Qt::Key_Return);
        again->BtnSaveClick();
        QCOMPARE(prompter().last(), QStringLiteral("开房单据为空"));
        QCOMPARE(prompter().shown.last().icon, Prompter::Icon::Warning);
        again->EdtDeskCardNo->setText(m_case->lists.otherRoom);
        QTest::keyClick(again->EdtDeskCardNo, Qt::Key_Return);
        QTest::keyClick(again->EdtDeskCardNo, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), again->billGrid);
        QTest::keyClick(again->billGrid, Qt::Key_Return);
        QCOMPARE(again->BillResult, QStringLiteral("y"));
        QVERIFY(billOf(m_case->lists.otherBill).isEmpty());
        QVERIFY(billOf(current).contains(m_case->lists.otherLine));
    }

    // The pad appends, "0" sets 0, back removes one character; the keys
    // "+" and "-" move the current line across and back.
    void itemSplitPadAndKeys()
    {
        auto w = shown<TFrmMz_ItemSpiltBill>(bills().threeHands);
        QCOMPARE(w->EdtChangeNumber->text(), QStringLiteral("1"));
        w->padKeyClick(QStringLiteral("2"));
        QCOMPARE(w->EdtChangeNumber->text(), QStringLiteral("12"));
        w->padKeyClick(QStringLiteral("←"));
        QCOMPARE(w->EdtChangeNumber->text(), QStringLiteral("1"));
        w->padKeyClick(QStringLiteral("2"));
        w->padKeyClick(QStringLiteral("0"));
        QCOMPARE(w->EdtChangeNumber->text(), QStringLiteral("0"));
        QTest::keyClicks(w->EdtChangeNumber, QStringLiteral("+"));
        QCOMPARE(prompter().last(), QStringLiteral("请输入数量!"));
        w->EdtChangeNumber->setText(QStringLiteral("1"));
        QTest::keyClicks(w->EdtChangeNumber, QStringLiteral("+"));
        QCOMPARE(w->split().newLines().size(), 1);
        QTest::keyClicks(w->EdtChangeNumber, QStringLiteral("-"));
        QCOMPARE(w->split().newLines().size(), 0);
        QTest::keyClicks(w->EdtChangeNumber, QStringLiteral("+"));
        // Esc: nothing written, no number drawn, the bill number emptied.
        QTest::keyClick(w->EdtChangeNumber, Qt::Key_Escape);
        QCOMPARE(w->SpiltResult, QStringLiteral("n"));
        QVERIFY(w->KTSN.isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh WHERE LshCode = 'KP'")).toInt(), 0);
    }

    // F8 at the checkout joins another bill: its hands and lines are the
    // window's now, the totals take them in, the focus is on the amount
    // received.
    void checkoutJoinsABill()
    {
        const QString group = bills().threeHands;
        QVERIFY(frontdesk::lockBill(db(), group));
        TFrmMz_CheckOut w(*m_case->desk.ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.KTSN = group;
        w.show();
        QCoreApplication::processEvents();
        const Money before = w.session()->EdtSumMoney;
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFrmMz_NoCheckOutBill *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->EdtDeskCardNo->setText(m_case->lists.otherRoom);
            QTest::keyClick(d->EdtDeskCardNo, Qt::Key_Return);
            d->BtnSaveClick();
        });
        QTest::keyClick(w.edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_F8);
        QCOMPARE(w.session()->DialogAnswer, QStringLiteral("y"));
        QCOMPARE(w.session()->qryOpenHand.size(), 4);
        QCOMPARE(w.session()->qryBuyItem.size(), 5); // the set line without its parts
        QVERIFY(w.session()->EdtSumMoney > before);
        QCOMPARE(w.focusWidget(), w.edit(QStringLiteral("EdtAcceptMoney")));
        QVERIFY(w.changedBill());
    }

    // From the checkout: a re-settlement joins nothing; a hand split hands
    // back the new bill, and the window goes on with it while the bill it
    // came from stays held until its opener lets it go.
    void checkoutGoesOnWithTheNewBill()
    {
        {
            TFrmMz_CheckOut w(*m_case->desk.ws.ctx);
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            w.KTSN = bills().settledBill;
            w.show();
            QCoreApplication::processEvents();
            QTest::keyClick(w.edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_F8);
            QCOMPARE(prompter().last(), QStringLiteral("重结帐操作,不能并单!"));
        }
        const QString group = bills().threeHands;
        QVERIFY(frontdesk::lockBill(db(), group)); // as the console holds it
        TFrmMz_CheckOut w(*m_case->desk.ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.KTSN = group;
        w.show();
        QCoreApplication::processEvents();
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFrmMz_HandSpiltBill *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->OldLBox->setCurrentRow(2);
            d->fcShapeBtn1Click();
            d->btnOKClick();
        });
        w.btnItemSpilt->click();
        QCOMPARE(w.KTSN, QStringLiteral("KP2403050001"));
        QCOMPARE(w.session()->KTSN, w.KTSN);
        QCOMPARE(w.session()->qryOpenHand.size(), 1);
        QCOMPARE(w.session()->qryBuyItem.size(), 1);
        QCOMPARE(w.session()->qryBuyItem.first().DishName, QStringLiteral("可乐"));
        QVERIFY(frontdesk::isBillLocked(db(), w.KTSN));
        QVERIFY(frontdesk::isBillLocked(db(), group));
    }
};

QTEST_MAIN(TestBillDialogs)
#include "tst_billdialogs.moc"
