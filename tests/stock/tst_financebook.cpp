// The cash book: the posting rule of an audit, drafts audited once, loans,
// the seeds, the code tables, accounts and the bound queries, on one
// workstation and on two at once.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "stock/FinanceLedger.h"
#include "tests/stock/FinanceFixture.h"

#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Subject code whose audits raise the account: in postingRule, 200 under it takes XJ01 from 1000
// to 1200. The loans test shows the direction comes from the subject even for a loan.
const QString kIn = QStringLiteral("00010010");   // seeded, "in"
// Subject code whose audits lower the account. newLoan prefills this same code, and seeds()
// expects its YeFxFlag to be "out". In journalSerialPerDay, a 5 loan under it takes XJ01 from 1020
// to 1015.
const QString kOut = QStringLiteral("00030001");  // seeded, "out"
// Record type used wherever no partner should move. Every kOther row in postingRule expects
// partnerMoved false, whatever partner name is given.
const QString kOther = QStringLiteral("A0001");   // an operator's type

} // namespace

// QTest runs each private slot as a test function and calls init before each one. Every test
// builds its own FinanceDesk. The fixture's XJ01 starts at 1000 (subjectGone) and YH01 at 0
// (accountDeletedWhileMoneyArrives), so the worked numbers below all start from these.
class TestFinanceBook : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void postingRule_data();
    void postingRule();
    void subjectGone_data();
    void subjectGone();
    void journalSerialPerDay();
    void auditedOnce();
    void loans_data();
    void loans();
    void checksInOrder_data();
    void checksInOrder();
    void seeds();
    void seedsKeepTheStoresOwn();
    void treeCodes_data();
    void treeCodes();
    void subjectsAndTypes();
    void accounts();
    void accountKeysNeverClash();
    void queries();
    void monthListsAndLoanSearch();
    void twoWorkstationsAuditOneDraft();
    void postingsAtOnceKeepEveryMovement();
    void deletedDraftStaysDeleted();
    void accountDeletedWhileMoneyArrives();
    void balanceNeverSetCountsFromZero();
    void typeDeletedMeanwhile();
    void settlementTypeWithBlankFlag_data();
    void settlementTypeWithBlankFlag();
};

void TestFinanceBook::postingRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("accountStatus");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<qint64>("moneyIn");
    QTest::addColumn<qint64>("moneyOut");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("partnerMoved");
    // Expected balances start from XJ01's 1000. In 200 gives 1200 and out 150 gives 850. In -50
    // gives 950, and out 1500 overdraws to -500. A negative amount and an overdraft are therefore
    // posted as given, not refused.
    const QString supplier = QStringLiteral("01P2403040001");
    QTest::newRow("in subject") << kOther << kIn << qint64(200) << QString() << "ZC" << qint64(1200) << qint64(200) << qint64(0)
                                << "in" << false;
    QTest::newRow("out subject") << kOther << kOut << qint64(150) << QString() << "ZC" << qint64(850) << qint64(0)
                                 << qint64(150) << "out" << false;
    QTest::newRow("-50 under an in subject") << kOther << kIn << qint64(-50) << QString() << "ZC" << qint64(950)
                                             << qint64(-50) << qint64(0) << "in" << false;
    QTest::newRow("overdraft") << kOther << kOut << qint64(1500) << QString() << "ZC" << qint64(-500) << qint64(0)
                               << qint64(1500) << "out" << false;
    // The three partner types each move their partner. A supplier prepayment takes 100 off the
    // supplier's NowMoney and adds it to YfkTxkMoney, while the account still drops to 900.
    QTest::newRow("supplier prepayment") << CashInOutType::CGYFK << kOut << qint64(100) << supplier << "ZC" << qint64(900)
                                         << qint64(0) << qint64(100) << "out" << true;
    QTest::newRow("customer advance") << CashInOutType::CKYSK << kIn << qint64(80) << QStringLiteral("C001") << "ZC"
                                      << qint64(1080) << qint64(80) << qint64(0) << "in" << true;
    QTest::newRow("on-account advance") << CashInOutType::GZYSK << kIn << qint64(60) << QStringLiteral("GZ0001") << "ZC"
                                        << qint64(1060) << qint64(60) << qint64(0) << "in" << true;
    // Same type with an unknown partner NOPE: the audit still succeeds and moves the account to
    // 900, but it reports partnerMoved false. The known supplier's columns are then expected
    // unchanged.
    QTest::newRow("supplier missing") << CashInOutType::CGYFK << kOut << qint64(100) << QStringLiteral("NOPE") << "ZC"
                                      << qint64(900) << qint64(0) << qint64(100) << "out" << false;
    // An account with status TY still takes the posting, 1000 + 30 = 1030, and the audit reports
    // Audited.
    QTest::newRow("stopped account") << kOther << kIn << qint64(30) << QString() << "TY" << qint64(1030) << qint64(30)
                                     << qint64(0) << "in" << false;
}

// Each audit moves the account by the subject's direction, appends one
// journal row carrying the new balance, marks the record audited with that
// direction and moves the partner's balance.
void TestFinanceBook::postingRule()
{
    QFETCH(QString, type);
    QFETCH(QString, subject);
    QFETCH(qint64, amount);
    QFETCH(QString, partner);
    QFETCH(QString, accountStatus);
    QFETCH(qint64, balance);
    QFETCH(qint64, moneyIn);
    QFETCH(qint64, moneyOut);
    QFETCH(QString, mode);
    QFETCH(bool, partnerMoved);
    FinanceDesk d;
    // The status is set before the draft is made, so the stopped-account row audits against a TY
    // account rather than the fixture's default.
    d.accounts().setStatus(QStringLiteral("XJ01"), accountStatus);
    const QString s0 = QStringLiteral("01P2403040001");
    // Partner balances are read before the audit so that the branches at the end can compare
    // deltas instead of absolute values.
    const Money supplierNow = d.supplier(s0, "NowMoney"), supplierPrepaid = d.supplier(s0, "YfkTxkMoney");
    const auto clientBefore = d.db().row(QStringLiteral("SELECT NowMoney, YskTxkMoney FROM CK_Client WHERE ClientID = 'C001'"));
    const InOutRecord r = d.draft(type, subject, yuan(amount), QStringLiteral("XJ01"), partner, QStringLiteral("伙伴"));
    const AuditResult a = d.audit(r);
    QCOMPARE(a.outcome, AuditOutcome::Audited);
    QCOMPARE(a.partnerMoved, partnerMoved);
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(balance));
    QCOMPARE(a.balance, yuan(balance));
    // This query has no filter. A fresh desk's journal is empty (subjectGone counts 0 rows), so
    // the row read here is the one this audit wrote.
    const auto j = d.db().row(QStringLiteral("SELECT MoneyIn, MoneyOut, Balance, OpLsh, LinkBillID, InOutTypeID, InOutTypeName, "
                                             "OpLog, AccountName, CreateDate, CreateTime, HotelID, Operator FROM CW_BookOfAccount"));
    QVERIFY(j);
    QCOMPARE(Money::fromVariant(j->value(0)), yuan(moneyIn));
    QCOMPARE(Money::fromVariant(j->value(1)), yuan(moneyOut));
    QCOMPARE(Money::fromVariant(j->value(2)), yuan(balance));
    // The serial expected is the day's first, because this is the only posting on the fixture's
    // day. journalSerialPerDay shows how later postings count on from it.
    QCOMPARE(j->value(3).toString(), QStringLiteral("01RJZ2403050001"));
    QCOMPARE(j->value(4).toString(), r.BillID);
    QCOMPARE(j->value(5).toString(), type);
    QCOMPARE(j->value(6).toString(), r.InOutTypeName);
    // OpLog joins the record's type name and the partner name given to draft with a colon. It is
    // built the same way for loans, with the employee's name.
    QCOMPARE(j->value(7).toString(), r.InOutTypeName + QStringLiteral(":伙伴"));
    QCOMPARE(j->value(8).toString(), QStringLiteral("现金柜"));
    // Date and time come from the workstation clock, which the fixture sets to 2024-03-05 10:00.
    // journalSerialPerDay moves that clock and the serial follows.
    QCOMPARE(j->value(9).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(j->value(10).toString(), QStringLiteral("10:00"));
    QCOMPARE(j->value(11).toString(), QStringLiteral("01"));
    const auto stored = d.book().record(r.BillID);
    QVERIFY(stored);
    QVERIFY(stored->audited());
    QCOMPARE(stored->InOutMode, mode);

    // Supplier and client prepayments take the amount off NowMoney and add it to the prepaid
    // column. The on-account advance takes it off GuaZhangMoney, which starts at 300, so 60 leaves
    // 240. For the supplier, both deltas collapse to zero when partnerMoved is false.
    const Money a0 = yuan(amount);
    if (type == CashInOutType::CGYFK) {
        const QString s = QStringLiteral("01P2403040001");
        QCOMPARE(d.supplier(s, "NowMoney"), supplierNow - (partnerMoved ? a0 : Money()));
        QCOMPARE(d.supplier(s, "YfkTxkMoney"), supplierPrepaid + (partnerMoved ? a0 : Money()));
    } else if (type == CashInOutType::CKYSK) {
        const auto c = d.db().row(QStringLiteral("SELECT NowMoney, YskTxkMoney FROM CK_Client WHERE ClientID = 'C001'"));
        QCOMPARE(Money::fromVariant(c->value(0)), Money::fromVariant(clientBefore->value(0)) - a0);
        QCOMPARE(Money::fromVariant(c->value(1)), Money::fromVariant(clientBefore->value(1)) + a0);
    } else if (type == CashInOutType::GZYSK) {
        QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = 'GZ0001'"))),
                 yuan(300) - a0);
    }
}

void TestFinanceBook::subjectGone_data()
{
    // Each row runs once as an ordinary record and once as a loan. Both use subject 00999999,
    // which the test expects to find missing.
    QTest::addColumn<bool>("loan");
    QTest::newRow("record") << false;
    QTest::newRow("loan") << true;
}

// An audit whose subject no longer exists is refused: the record stays a
// draft, no account, journal or partner moves.
void TestFinanceBook::subjectGone()
{
    QFETCH(bool, loan);
    FinanceDesk d;
    const QString supplier = QStringLiteral("01P2403040001");
    // For the record row, the type is a supplier prepayment with a known supplier. This shows that
    // a refused audit leaves even a movable partner untouched.
    const InOutRecord r = loan ? d.loan(QStringLiteral("00999999"), yuan(100))
                               : d.draft(CashInOutType::CGYFK, QStringLiteral("00999999"), yuan(100), QStringLiteral("XJ01"),
                                         supplier, QStringLiteral("鲜达酒水"));
    const Money prepaid = d.supplier(supplier, "YfkTxkMoney");
    // The audit kind must match how the record was made: a loan is audited as AuditKind::Loan, a
    // record as AuditKind::Record.
    const AuditResult a = d.audit(r, loan ? AuditKind::Loan : AuditKind::Record);
    QCOMPARE(a.outcome, AuditOutcome::NoSubject);
    // Status n is the draft state; auditedOnce shows an audited record reads y. Balance 1000, zero
    // journal rows and the unchanged prepaid column prove that nothing was written.
    QCOMPARE(d.status(r.BillID), QStringLiteral("n"));
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1000));
    QCOMPARE(d.journalRows(), 0);
    QCOMPARE(d.supplier(supplier, "YfkTxkMoney"), prepaid);
}

// The journal's serial counts up through the day over every account and
// record, and starts again at 0001 the next day.
void TestFinanceBook::journalSerialPerDay()
{
    FinanceDesk d;
    QStringList serials;
    // Audits on XJ01, YH01 and XJ01 again, followed by a loan, draw from one serial sequence.
    // Switching account or record kind therefore does not restart it: 0001 to 0004.
    for (const QString &account : {QStringLiteral("XJ01"), QStringLiteral("YH01"), QStringLiteral("XJ01")})
        serials << d.audit(d.draft(kOther, kIn, yuan(10), account)).journalOpLsh;
    serials << d.audit(d.loan(kOut, yuan(5))).journalOpLsh;
    // Moving the workstation clock to the next day restarts the sequence at 0001 under the new
    // day's number.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    serials << d.audit(d.draft(kOther, kIn, yuan(10))).journalOpLsh;
    QCOMPARE(serials, (QStringList{"01RJZ2403050001", "01RJZ2403050002", "01RJZ2403050003", "01RJZ2403050004",
                                   "01RJZ2403060001"}));
    // Consecutive balances of one account.
    QList<Money> balances;
    // XJ01's balances in serial order are 1000+10, +10, then -5 for the out loan, then +10 on the
    // next day. YH01's audit sits between them in the serial but does not enter XJ01's chain.
    for (const QSqlRecord &row : d.db().rows(QStringLiteral("SELECT Balance FROM CW_BookOfAccount WHERE AccountID = 'XJ01' "
                                                            "ORDER BY OpLsh")))
        balances << Money::fromVariant(row.value(0));
    QCOMPARE(balances, (QList<Money>{yuan(1010), yuan(1020), yuan(1015), yuan(1025)}));
}

// A record is audited once: a second audit, a stale save and a delete of
// the audited record write nothing.
void TestFinanceBook::auditedOnce()
{
    FinanceDesk d;
    InOutRecord r = d.draft(kOther, kIn, yuan(100));
    QCOMPARE(d.audit(r).outcome, AuditOutcome::Audited);
    // A second audit of the same record is refused as NotDraft. It adds no journal row, leaving
    // one row and a balance of 1100.
    QCOMPARE(d.audit(r).outcome, AuditOutcome::NotDraft);
    QCOMPARE(d.journalRows(), 1);
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1100));
    // An editor opened before the audit saves its stale draft: refused.
    r.SumMoney = yuan(999);
    r.Memo = QStringLiteral("改过");
    // saveDraft with Stored refuses because the stored row is already audited. The stored amount
    // stays 100, not 999, and the status stays y.
    QCOMPARE(d.book().saveDraft(r, RecordState::Stored), DraftOutcome::Audited);
    const auto stored = d.book().record(r.BillID);
    QCOMPARE(stored->Status, QStringLiteral("y"));
    QCOMPARE(stored->SumMoney, yuan(100));
    // Deleting an audited record reports Audited and keeps the row.
    QCOMPARE(d.book().deleteDraft(r.BillID), DeleteOutcome::Audited);
    QVERIFY(d.book().record(r.BillID));
    // A draft is changed and deleted while it is one.
    InOutRecord draft = d.draft(kOther, kIn, yuan(5));
    draft.SumMoney = yuan(6);
    // While the record is still a draft, saveDraft overwrites it (5 becomes 6) and deleteDraft
    // removes the row entirely.
    QCOMPARE(d.book().saveDraft(draft, RecordState::Stored), DraftOutcome::Done);
    QCOMPARE(d.book().record(draft.BillID)->SumMoney, yuan(6));
    QCOMPARE(d.book().deleteDraft(draft.BillID), DeleteOutcome::Deleted);
    QVERIFY(!d.book().record(draft.BillID));
}

void TestFinanceBook::loans_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("balance");
    // A 200 loan under the out subject takes XJ01 from 1000 to 800. Under an in subject it gives
    // 1200. The balance follows the subject, while InOutMode is "out" in both rows.
    QTest::newRow("loan subject, out") << kOut << qint64(800);
    QTest::newRow("an in subject") << kIn << qint64(1200);
}

// A loan moves by its subject's direction and keeps InOutMode "out".
void TestFinanceBook::loans()
{
    QFETCH(QString, subject);
    QFETCH(qint64, balance);
    FinanceDesk d;
    // newLoan prefills type YGJK, subject 00030001, settlement XianJin and mode out before the
    // caller sets any field.
    const InOutRecord fresh = d.book().newLoan();
    QCOMPARE(fresh.InOutTypeID, QStringLiteral("YGJK"));
    QCOMPARE(fresh.KeMuID, QStringLiteral("00030001"));
    QCOMPARE(fresh.CheckTypeID, QStringLiteral("XianJin"));
    QCOMPARE(fresh.InOutMode, QStringLiteral("out"));
    const InOutRecord r = d.loan(subject, yuan(200));
    QCOMPARE(d.audit(r, AuditKind::Loan).outcome, AuditOutcome::Audited);
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(balance));
    QCOMPARE(d.book().record(r.BillID)->InOutMode, QStringLiteral("out"));
    // A fresh desk has an empty journal, so the single row read is the loan's. Its type name and
    // OpLog are built as for records, with the employee 王五 after the colon.
    const auto j = d.db().row(QStringLiteral("SELECT InOutTypeID, InOutTypeName, OpLog FROM CW_BookOfAccount"));
    QCOMPARE(j->value(0).toString(), QStringLiteral("YGJK"));
    QCOMPARE(j->value(1).toString(), QStringLiteral("员工借款"));
    QCOMPARE(j->value(2).toString(), QStringLiteral("员工借款:王五"));
}

void TestFinanceBook::checksInOrder_data()
{
    // blank names the one field cleared in an otherwise valid record, and amount is the typed
    // text. record and loan are the refusals the two checks return; an empty string means
    // accepted.
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("loan");
    QTest::newRow("account") << "account" << "10" << "请选择收/付款去向!" << "请选择付款帐户!";
    // The loan check ignores type and settlement, so those rows pass as a loan. The client name
    // works the other way: only the loan needs it, unless the record is a supplier prepayment.
    QTest::newRow("type") << "type" << "10" << "请选择单据类型!" << "";
    QTest::newRow("settlement") << "check" << "10" << "请选择收/付款方式!" << "";
    QTest::newRow("subject") << "subject" << "10" << "请选择科目!" << "请选择科目!";
    QTest::newRow("employee") << "client" << "10" << "" << "请选择员工!";
    // Amount text is judged on its own. 0, a blank, a letter O in place of a zero and five
    // decimals are all refused by both checks, while -50 passes both.
    QTest::newRow("zero") << "" << "0" << "请输入收/付款金额!" << "请输入借款金额!";
    QTest::newRow("empty amount") << "" << " " << "请输入收/付款金额!" << "请输入借款金额!";
    QTest::newRow("letters") << "" << "1O" << "请输入收/付款金额!" << "请输入借款金额!";
    QTest::newRow("five decimals") << "" << "1.00001" << "请输入收/付款金额!" << "请输入借款金额!";
    QTest::newRow("negative passes") << "" << "-50" << "" << "";
    QTest::newRow("partner of a prepayment") << "partner" << "10" << "请选择往来单位!" << "请选择员工!";
}

void TestFinanceBook::checksInOrder()
{
    QFETCH(QString, blank);
    QFETCH(QString, amount);
    QFETCH(QString, record);
    QFETCH(QString, loan);
    InOutRecord r;
    // The record starts valid for both checks: amount 1, account XJ01, partner P1 with a name. The
    // partner row switches the type to CGYFK so that the record check needs a ClientName.
    FinanceDesk::fill(r, blank == QLatin1String("partner") ? CashInOutType::CGYFK : kOther, kIn, yuan(1), QStringLiteral("XJ01"),
                      QStringLiteral("P1"), QStringLiteral("鲜达酒水"));
    if (blank == QLatin1String("account"))
        r.AccountID.clear();
    if (blank == QLatin1String("type"))
        r.InOutTypeID.clear();
    if (blank == QLatin1String("check"))
        r.CheckTypeID.clear();
    if (blank == QLatin1String("subject"))
        r.KeMuName.clear();
    if (blank == QLatin1String("client") || blank == QLatin1String("partner"))
        r.ClientName.clear();
    // recordRefusal and loanRefusal are free functions on the record and the typed text, so no
    // desk or database is built here.
    QCOMPARE(recordRefusal(r, amount), record);
    QCOMPARE(loanRefusal(r, amount), loan);
}

// A fresh store holds the ten subjects, the system types and the
// settlement types once.
void TestFinanceBook::seeds()
{
    FinanceDesk d;
    // Each seeded subject must be a leaf and a system subject. Its four-character parent code must
    // exist as well.
    const QStringList codes{"00010008", "00010010", "00010030", "00020002", "00030001", "00030003", "00030004", "00040001",
                            "00060001", "00060006"};
    for (const QString &code : codes) {
        const auto s = d.settings().subject(code);
        QVERIFY2(s, qPrintable(code));
        QVERIFY(s->isLastNode && s->IsSystem);
        QVERIFY(d.settings().subject(code.left(4)));
    }
    // 00030001 is seeded with YeFxFlag "out"; that flag is what makes kOut lower the account in
    // postingRule and loans.
    QCOMPARE(d.settings().subject(QStringLiteral("00030001"))->YeFxFlag, QStringLiteral("out"));
    QCOMPARE(d.settings().subject(QStringLiteral("00020002"))->KeMuName, QStringLiteral("采购付款"));
    QCOMPARE(d.settings().subject(QStringLiteral("00060006"))->KeMuName, QStringLiteral("现款退货"));
    // Exact counts, fifteen system record types and fourteen system settlement types, check that
    // each seed is present and not duplicated.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutType WHERE isSystem = 'y'")).toInt(), 15);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT InOutTypeName FROM CW_InOutType WHERE InOutTypeID = 'TaoQuan'")).toString(),
             QStringLiteral("套券销售"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE IsSystem = 'y'")).toInt(), 14);
    // The record lists leave the reserved types out; the editor also the stopped ones.
    d.db().exec(QStringLiteral("UPDATE CW_InOutType SET isStop = 'y' WHERE InOutTypeID = 'CKYSK'"));
    QStringList list, editor;
    for (const InOutTypeRow &t : d.accounts().recordListTypes())
        list << t.InOutTypeID;
    for (const InOutTypeRow &t : d.accounts().recordEditorTypes())
        editor << t.InOutTypeID;
    QCOMPARE(list, (QStringList{"CGYFK", "CKYSK", "GZYSK", "ShiDuanCard"}));
    QCOMPARE(editor, (QStringList{"CGYFK", "GZYSK", "ShiDuanCard"}));
}

// Upgrading a store that already holds a seeded subject under its own
// name keeps the store's name; what is missing is added.
void TestFinanceBook::seedsKeepTheStoresOwn()
{
    FinanceDesk d;
    Db &db = d.db();
    // Lowering the finance version by two and dropping two tables and two indexes puts the store
    // back before the upgrade. applySchemas then runs the upgrade over data that already exists.
    db.exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = Version - 2 WHERE ModuleName = 'finance'"));
    db.exec(QStringLiteral("DROP TABLE CW_zhaiYaoBiao"));
    db.exec(QStringLiteral("DROP TABLE Sys_BuziType"));
    db.exec(QStringLiteral("DROP INDEX CW_InOutRec_TypeDate"));
    db.exec(QStringLiteral("DROP INDEX CW_BookOfAccount_Date"));
    // One subject and one type are renamed, and one of each is deleted. The renamed ones must keep
    // the store's names, and the deleted ones must come back with the seeded names.
    db.exec(QStringLiteral("UPDATE CW_CwKm SET KeMuName = '我的借款' WHERE KeMuTreeID = '00030001'"));
    db.exec(QStringLiteral("DELETE FROM CW_CwKm WHERE KeMuTreeID = '00060006'"));
    db.exec(QStringLiteral("UPDATE CW_InOutType SET InOutTypeName = '借款' WHERE InOutTypeID = 'YGJK'"));
    db.exec(QStringLiteral("DELETE FROM CW_InOutType WHERE InOutTypeID = 'TaoPiao'"));
    applySchemas(db, {financeSchema()});
    QCOMPARE(d.settings().subject(QStringLiteral("00030001"))->KeMuName, QStringLiteral("我的借款"));
    QCOMPARE(d.settings().subject(QStringLiteral("00060006"))->KeMuName, QStringLiteral("现款退货"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT InOutTypeName FROM CW_InOutType WHERE InOutTypeID = 'YGJK'")).toString(),
             QStringLiteral("借款"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutType WHERE InOutTypeID = 'TaoPiao'")).toInt(), 1);
    // A seeded subject that was never touched is not inserted a second time by the upgrade.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CwKm WHERE KeMuTreeID = '00010010'")).toInt(), 1);
}

void TestFinanceBook::treeCodes_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("refusal");
    // Codes are four digits per level. The next child is the largest existing child plus one,
    // padded to four digits: 0003 gives 0004, 0099 gives 0100, 0999 gives 1000. An empty parent
    // gives the first top-level code.
    QTest::newRow("first top level") << QStringList{} << "" << "0001" << "";
    QTest::newRow("first child") << QStringList{"0001"} << "0001" << "00010001" << "";
    QTest::newRow("0003 -> 0004") << QStringList{"0001", "00010003"} << "0001" << "00010004" << "";
    QTest::newRow("0099 -> 0100") << QStringList{"0001", "00010099"} << "0001" << "00010100" << "";
    QTest::newRow("0999 -> 1000") << QStringList{"0001", "00010999"} << "0001" << "00011000" << "";
    // A 16-character parent is already at the fourth level, so no child is made and the refusal
    // explains why. A level whose largest child is 9999 is full. In both cases nextCode returns no
    // value.
    QTest::newRow("fifth level") << QStringList{"0001000100010001"} << "0001000100010001" << "" << "摘要级数不能超过四级!";
    QTest::newRow("past 9999") << QStringList{"0001", "00019999"} << "0001" << "" << "该级编码已用完!";
}

// The next summary code (the subjects' rule is the same, on their table).
void TestFinanceBook::treeCodes()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, parent);
    QFETCH(QString, next);
    QFETCH(QString, refusal);
    FinanceDesk d;
    for (const QString &code : existing)
        d.settings().saveSummary({code, QStringLiteral("摘要") + code});
    QString refused;
    const auto code = d.settings().nextCode(FinanceTree::Summaries, parent, &refused);
    QCOMPARE(code.value_or(QString()), next);
    QCOMPARE(refused, refusal);
    QString subjectRefusal;
    // The subjects' tree is held to the same four-level limit, but it reports its own message
    // naming 科目.
    QVERIFY(!d.settings().nextCode(FinanceTree::Subjects, QStringLiteral("0001000100010001"), &subjectRefusal));
    QCOMPARE(subjectRefusal, QStringLiteral("科目级数不能超过四级!"));
}

// Subjects: a code is required and unique; a system subject keeps its code
// and name but can be deleted. Types: a system type keeps its name and is
// not deleted; an operator's type gets "A" and the time.
void TestFinanceBook::subjectsAndTypes()
{
    FinanceDesk d;
    FinanceSettings s = d.settings();
    SubjectRow row;
    row.KeMuTreeID = QStringLiteral("0007");
    row.KeMuName = QStringLiteral("杂项");
    // With no KeMuID, and then with the KeMuID of a seeded subject, the save is refused with the
    // same message. A free code 7 is accepted and stored under tree code 0007.
    QCOMPARE(s.saveSubject(row).refusal, QStringLiteral("请输入科目代码,科目代码不能重复!"));
    row.KeMuID = QStringLiteral("00010010");
    QCOMPARE(s.saveSubject(row).refusal, QStringLiteral("请输入科目代码,科目代码不能重复!"));
    row.KeMuID = QStringLiteral("7");
    QVERIFY(s.saveSubject(row).done());
    QCOMPARE(s.subject(QStringLiteral("0007"))->KeMuName, QStringLiteral("杂项"));

    // Saving a system subject keeps its name 员工借款 but does store the stop flag. Deleting it is
    // allowed and removes it completely.
    SubjectRow sys = *s.subject(QStringLiteral("00030001"));
    sys.KeMuName = QStringLiteral("改名");
    sys.isStop = true;
    QVERIFY(s.saveSubject(sys).done());
    QCOMPARE(s.subject(QStringLiteral("00030001"))->KeMuName, QStringLiteral("员工借款"));
    QVERIFY(s.subject(QStringLiteral("00030001"))->isStop);
    s.deleteSubject(QStringLiteral("00030001"));
    QVERIFY(!s.subject(QStringLiteral("00030001")));

    InOutTypeRow t = s.newType();
    // Operator type IDs start at A100000000. After that type is saved, newType proposes
    // A100000001.
    QCOMPARE(t.InOutTypeID, QStringLiteral("A100000000"));
    t.InOutTypeName = QStringLiteral("房租");
    s.saveType(t, true);
    InOutTypeRow second = s.newType();
    second.InOutTypeName = QStringLiteral("水电");
    s.saveType(second, true);
    QCOMPARE(second.InOutTypeID, QStringLiteral("A100000001"));
    QVERIFY(s.deleteType(t.InOutTypeID).done());
    // A system type refuses deletion. Saving it as an update (false) keeps the system name, so the
    // stored YGJK name stays 员工借款.
    QCOMPARE(s.deleteType(QStringLiteral("YGJK")).refusal, QStringLiteral("系统定义方式,不能删除!"));
    InOutTypeRow ygjk{QStringLiteral("YGJK"), QStringLiteral("改名"), true, false, 3, {}};
    s.saveType(ygjk, false);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT InOutTypeName FROM CW_InOutType WHERE InOutTypeID = 'YGJK'")).toString(),
             QStringLiteral("员工借款"));

    CheckTypeRow c = s.newCheckType();
    // Settlement type IDs follow the same pattern with fewer digits, A100000 then A100001. XianJin
    // is a system type and refuses deletion, while the operator's own is deleted.
    QCOMPARE(c.CheckTypeID, QStringLiteral("A100000"));
    c.CheckTypeName = QStringLiteral("支票");
    s.saveCheckType(c, true);
    CheckTypeRow again = s.newCheckType();
    again.CheckTypeName = QStringLiteral("汇款");
    s.saveCheckType(again, true);
    QCOMPARE(again.CheckTypeID, QStringLiteral("A100001"));
    QCOMPARE(s.deleteCheckType(QStringLiteral("XianJin")).refusal, QStringLiteral("系统定义方式,不能删除!"));
    QVERIFY(s.deleteCheckType(c.CheckTypeID).done());
    // No row returned by checkTypes has an IsSystem starting with P or Q.
    for (const CheckTypeRow &row : s.checkTypes())
        QVERIFY(!row.IsSystem.startsWith(QLatin1Char('P')) && !row.IsSystem.startsWith(QLatin1Char('Q')));
}

// Accounts: the list's accounts (CKCG never, GuaZhang yes), a new
// account's defaults, the status moves, and nothing of them writes the
// balance.
void TestFinanceBook::accounts()
{
    FinanceDesk d;
    // CKCG is inserted without status or MokuanID, and GuaZhang with MokuanID CW and status ZC.
    // The list shows GuaZhang next to the seeded XJ01 and YH01, and never CKCG.
    d.db().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney) VALUES ('CKCG', '仓库采购', 0)"));
    d.db().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney, MokuanID, Status) "
                               "VALUES ('GuaZhang', '挂帐结算', 0, 'CW', 'ZC')"));
    QStringList listed;
    for (const AccountRow &a : d.accounts().listedAccounts())
        listed << a.AccountID;
    QCOMPARE(listed, (QStringList{"GuaZhang", "XJ01", "YH01"}));

    AccountRow a = d.accounts().newAccount();
    // A new account proposes ID 100000000, a cash account type, status ZC and an end date one year
    // after the clock's 2024-03-05. accountRefusal still requires a name.
    QCOMPARE(a.AccountID, QStringLiteral("100000000"));
    QCOMPARE(a.AccountType, QStringLiteral("现金帐户"));
    QCOMPARE(a.Status, QStringLiteral("ZC"));
    QCOMPARE(a.EndDate, QStringLiteral("2025-03-05"));
    QCOMPARE(FinanceAccounts::accountRefusal(a), QStringLiteral("请输入帐户名称!"));
    a.AccountName = QStringLiteral("备用金");
    d.accounts().saveAccount(a, true);
    // The editor's old balance never reaches the row.
    d.audit(d.draft(kOther, kIn, yuan(40), a.AccountID));
    a.YeMoney = yuan(1);
    a.ShuiMing = QStringLiteral("前台备用");
    d.accounts().saveAccount(a, false);
    QCOMPARE(d.balance(a.AccountID), yuan(40));
    // Under status SC the account still takes an audit, 40 + 2 = 42. Moving back to ZC leaves
    // isStop at n, so status moves never touch that column.
    d.accounts().setStatus(a.AccountID, QStringLiteral("SC"));
    d.audit(d.draft(kOther, kIn, yuan(2), a.AccountID));
    QCOMPARE(d.balance(a.AccountID), yuan(42));
    d.accounts().setStatus(a.AccountID, QStringLiteral("ZC"));
    const auto stored = d.accounts().account(a.AccountID);
    QCOMPARE(stored->Status, QStringLiteral("ZC"));
    QCOMPARE(stored->ShuiMing, QStringLiteral("前台备用"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT isStop FROM CW_Account WHERE AccountID = ?"), {a.AccountID}).toString(),
             QStringLiteral("n"));
    // The status text for TY carries a trailing space, and the comparison includes it.
    QCOMPARE(accountStatusText(QStringLiteral("TY")), QStringLiteral("停用 "));
}

// Two workstations, or two days, at the same moment: both accounts saved.
void TestFinanceBook::accountKeysNeverClash()
{
    FinanceDesk d;
    // A second workstation on the same database, logged in as 001. Its proposal comes from the
    // same state, so both sides get ID 100000000.
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    AccountRow first = d.accounts().newAccount();
    AccountRow second = FinanceAccounts(other.db(), other.ctx->session, other.clock).newAccount();
    QCOMPARE(first.AccountID, second.AccountID);
    first.AccountName = QStringLiteral("甲");
    second.AccountName = QStringLiteral("乙");
    d.accounts().saveAccount(first, true);
    // The second insert is written back with the next free number, 100000001, so both rows exist.
    // On a new day numbering continues at 100000002 rather than restarting.
    FinanceAccounts(other.db(), other.ctx->session, other.clock).saveAccount(second, true);
    QCOMPARE(second.AccountID, QStringLiteral("100000001"));
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    AccountRow nextDay = d.accounts().newAccount();
    nextDay.AccountName = QStringLiteral("丙");
    d.accounts().saveAccount(nextDay, true);
    QCOMPARE(nextDay.AccountID, QStringLiteral("100000002"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account WHERE AccountName IN ('甲', '乙', '丙')")).toInt(), 3);
}

// The query dialog's statements: today's records of every store and type,
// newest first; a client name with a quote; the journal by account.
void TestFinanceBook::queries()
{
    FinanceDesk d;
    // The name contains a quote. The later rows show the client filter matches the whole name
    // literally: the full name finds one record, and O'Brien% finds none.
    InOutRecord mine = d.draft(kOther, kIn, yuan(1), QStringLiteral("XJ01"), QStringLiteral("K1"), QStringLiteral("O'Brien 酒店"));
    // Moving the clock to 11:00 makes the other store's record newer than mine, so it is listed
    // first.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    InOutRecord other = d.book().newRecord();
    FinanceDesk::fill(other, CashInOutType::YGJK, kOut, yuan(2), QStringLiteral("YH01"), {}, QStringLiteral("王五"));
    other.HotelID = QStringLiteral("02");
    // The first two characters of the bill number are replaced together with HotelID 02. The
    // one-day query still finds the record, because it covers every store.
    other.BillID = QStringLiteral("02") + other.BillID.mid(2);
    d.book().saveDraft(other, RecordState::New);
    d.draft(kOther, kIn, yuan(3)); // yesterday's is not found
    // Moving the 3-yuan draft to the day before keeps it outside the one-day range.
    d.db().exec(QStringLiteral("UPDATE CW_InOutRec SET CreateDate = '2024-03-04' WHERE SumMoney = 3"));
    RecordQueryInput in{QDate(2024, 3, 5), QDate(2024, 3, 5), {}, {}, {}, {}};
    QStringList found;
    for (const InOutRecord &r : d.book().recordsOf(recordQuery(in)))
        found << r.BillID;
    QCOMPARE(found, (QStringList{other.BillID, mine.BillID}));
    in.clientName = QStringLiteral("O'Brien 酒店");
    QCOMPARE(d.book().recordsOf(recordQuery(in)).size(), 1);
    in.clientName = QStringLiteral("O'Brien%");
    QCOMPARE(d.book().recordsOf(recordQuery(in)).size(), 0);

    d.audit(d.book().record(mine.BillID).value());
    d.audit(d.draft(kOther, kIn, yuan(7), QStringLiteral("YH01")));
    // YH01's journal row is moved to the end of May. The account filter 工商银行 finds it in May but
    // not on 2024-03-05. On March 5 the journal by type kOther finds only mine, posted to XJ01.
    d.db().exec(QStringLiteral("UPDATE CW_BookOfAccount SET CreateDate = '2024-05-31' WHERE AccountID = 'YH01'"));
    QCOMPARE(d.accounts().journalOf(journalQuery(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("工商银行"))).size(), 1);
    QCOMPARE(d.accounts().journal(QDate(2024, 5, 1), QDate(2024, 5, 31)).size(), 1);
    QCOMPARE(d.accounts().journalOf(journalQuery(QDate(2024, 3, 5), QDate(2024, 3, 5), QStringLiteral("工商银行"))).size(), 0);
    QCOMPARE(d.accounts().journal(QDate(2024, 3, 5), QDate(2024, 3, 5), kOther).size(), 1);
}

// The month's records of the store and type; the loan search by number or
// exact name over whole dates.
void TestFinanceBook::monthListsAndLoanSearch()
{
    FinanceDesk d;
    // Only the March kOther drafts are listed: march itself and branch 01002. The CGYFK draft
    // differs in type, february is moved out of the month and store 02 is left out.
    const InOutRecord march = d.draft(kOther, kIn, yuan(1));
    d.draft(CashInOutType::CGYFK, kOut, yuan(2));
    const InOutRecord february = d.draft(kOther, kIn, yuan(3));
    d.db().exec(QStringLiteral("UPDATE CW_InOutRec SET CreateDate = '2024-02-29' WHERE BillID = ?"), {february.BillID});
    InOutRecord branch = d.book().newRecord();
    FinanceDesk::fill(branch, kOther, kIn, yuan(4), QStringLiteral("XJ01"), {}, {});
    branch.HotelID = QStringLiteral("01002");
    d.book().saveDraft(branch, RecordState::New);
    InOutRecord elsewhere = d.book().newRecord();
    FinanceDesk::fill(elsewhere, kOther, kIn, yuan(5), QStringLiteral("XJ01"), {}, {});
    elsewhere.HotelID = QStringLiteral("02");
    d.book().saveDraft(elsewhere, RecordState::New);
    QStringList month;
    for (const InOutRecord &r : d.book().monthRecords(kOther))
        month << r.BillID;
    QCOMPARE(month, (QStringList{march.BillID, branch.BillID}));

    const InOutRecord l1 = d.loan(kOut, yuan(10));
    // Moving l1 into January leaves l2 as the only loan in monthLoans.
    d.db().exec(QStringLiteral("UPDATE CW_InOutRec SET CreateDate = '2024-01-15' WHERE BillID = ?"), {l1.BillID});
    const InOutRecord l2 = d.loan(kOut, yuan(20));
    QCOMPARE(d.book().monthLoans().size(), 1);
    // The text 003 matches both loans over January to March. 王五 matches by exact name on l1's day,
    // while the fragment 王 finds none. Empty text lists March's loans, with l2 first.
    QCOMPARE(d.book().searchLoans(QStringLiteral("003"), QDate(2024, 1, 1), QDate(2024, 3, 5)).size(), 2);
    QCOMPARE(d.book().searchLoans(QStringLiteral("王五"), QDate(2024, 1, 15), QDate(2024, 1, 15)).size(), 1);
    QCOMPARE(d.book().searchLoans(QStringLiteral("王"), QDate(2024, 1, 1), QDate(2024, 3, 5)).size(), 0);
    QCOMPARE(d.book().searchLoans(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)).first().BillID, l2.BillID);
}

// The same draft audited from two workstations at once, many rounds: one
// journal row and one balance move each time, the other side refused.
void TestFinanceBook::twoWorkstationsAuditOneDraft()
{
    FinanceDesk d;
    // Each round is one draft that both desks try to audit. The latch releases the two threads
    // together.
    constexpr int rounds = 12;
    QList<InOutRecord> drafts;
    for (int i = 0; i < rounds; ++i)
        drafts << d.draft(kOther, kIn, yuan(10));
    const OperatorSession session = d.ws.ctx->session;
    std::latch start(2);
    std::atomic<int> audited{0};
    // Each call opens its own transaction on the desk's connection with a fresh FixedClock. It
    // commits only when its audit succeeded; the refused side leaves tx uncommitted.
    auto work = [&](Db &db, int round) {
        FixedClock clock;
        CrossDbTransaction tx(db, db);
        const AuditResult a = auditRecord(tx, FinanceLedger(), drafts.at(round), RecordState::Stored, AuditKind::Record, QStringLiteral("x"), session, clock);
        if (a.outcome == AuditOutcome::Audited) {
            tx.commit();
            ++audited;
        }
    };
    Desk one(d.t.params(), QStringLiteral("ws1"), work, rounds, &start);
    Desk two(d.t.params(), QStringLiteral("ws2"), work, rounds, &start);
    one.start();
    two.start();
    QVERIFY(one.wait(120000) && two.wait(120000));
    QVERIFY2(one.error.isEmpty(), qPrintable(one.error));
    QVERIFY2(two.error.isEmpty(), qPrintable(two.error));
    // Exactly one side wins each round: 12 audits, 12 journal rows, and 1000 + 10 × 12 = 1120.
    QCOMPARE(audited.load(), rounds);
    QCOMPARE(d.journalRows(), rounds);
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1000 + 10 * rounds));
}

// Records, loans and a card recharge's posting to one account at once:
// every movement counts and the journal's balances follow each other.
void TestFinanceBook::postingsAtOnceKeepEveryMovement()
{
    FinanceDesk d;
    // Fifteen rounds each of a +10 record, a -3 loan and a +100 recharge give 1000 + 15 × 107 =
    // 2605.
    constexpr int rounds = 15;
    QList<InOutRecord> records, loansList;
    for (int i = 0; i < rounds; ++i) {
        records << d.draft(kOther, kIn, yuan(10));
        loansList << d.loan(kOut, yuan(3));
    }
    const OperatorSession session = d.ws.ctx->session;
    std::latch start(3);
    // audits builds one worker per desk. The list is captured by reference and the round picks
    // which record that desk audits.
    auto audits = [&](QList<InOutRecord> &list, AuditKind kind) {
        return [&list, kind, &session](Db &db, int round) {
            FixedClock clock;
            CrossDbTransaction tx(db, db);
            if (auditRecord(tx, FinanceLedger(), list.at(round), RecordState::Stored, kind, QStringLiteral("x"), session, clock).outcome
                == AuditOutcome::Audited)
                tx.commit();
        };
    };
    Desk one(d.t.params(), QStringLiteral("ws1"), audits(records, AuditKind::Record), rounds, &start);
    Desk two(d.t.params(), QStringLiteral("ws2"), audits(loansList, AuditKind::Loan), rounds, &start);
    // The third desk posts through FinanceLedger::post directly, with no record. It toggles the
    // status between TY and ZC in the same transaction, 100 per round.
    Desk three(d.t.params(), QStringLiteral("ws3"),
               [&](Db &db, int round) {
                   FixedClock clock;
                   Db::Transaction tx(db);
                   AccountMovement m;
                   m.accountId = QStringLiteral("XJ01");
                   m.amount = yuan(100);
                   m.opLsh = QStringLiteral("CZ%1").arg(round);
                   m.typeId = QStringLiteral("IdCard");
                   FinanceLedger().post(db, m);
                   // A status change at the same moment keeps the postings.
                   FinanceAccounts(db, session, clock).setStatus(QStringLiteral("XJ01"), round % 2 ? QStringLiteral("TY") : QStringLiteral("ZC"));
                   tx.commit();
               },
               rounds, &start);
    one.start();
    two.start();
    three.start();
    QVERIFY(one.wait(120000) && two.wait(120000) && three.wait(120000));
    QVERIFY2(one.error.isEmpty() && two.error.isEmpty() && three.error.isEmpty(),
             qPrintable(one.error + two.error + three.error));
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1000 + rounds * (10 - 3 + 100)));
    // Each row's balance is the one before it moved by the row's amount:
    // the balances before the movements and the final one are the
    // balances after them and the first one.
    const QList<QSqlRecord> rows = d.db().rows(QStringLiteral("SELECT MoneyIn, MoneyOut, Balance FROM CW_BookOfAccount "
                                                              "WHERE AccountID = 'XJ01'"));
    QCOMPARE(rows.size(), 3 * rounds);
    // The rows come back without ORDER BY, so both lists are sorted before comparing. Example with
    // chain 1000 → 1010 → 1007: after is {1000, 1010, 1007} and before is {1007, 1000, 1010},
    // which sort equal. A lost movement would break this match.
    QList<qint64> before{d.balance(QStringLiteral("XJ01")).raw()};
    QList<qint64> after{yuan(1000).raw()};
    for (const QSqlRecord &r : rows) {
        const Money balance = Money::fromVariant(r.value(2));
        after << balance.raw();
        before << (balance - Money::fromVariant(r.value(0)) + Money::fromVariant(r.value(1))).raw();
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QCOMPARE(before, after);
}

// A draft stored on this workstation and deleted on another: pressing
// 暂存 or 审核 in an editor opened before the delete writes nothing and
// does not bring the record back (let alone audited, with money moved). A
// record never stored is inserted, by save or by audit.
void TestFinanceBook::deletedDraftStaysDeleted()
{
    FinanceDesk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    InOutRecord r = d.draft(kOther, kIn, yuan(100));
    // The draft is deleted through another workstation's FinanceBook, standing in for a second
    // operator.
    QCOMPARE(FinanceBook(other.db(), other.ctx->session, other.clock).deleteDraft(r.BillID), DeleteOutcome::Deleted);
    r.SumMoney = yuan(120);
    // The edited copy saved as Stored reports Missing and is not reinserted. Auditing it reports
    // Missing too, with no journal row and XJ01 left at 1000.
    QCOMPARE(d.book().saveDraft(r, RecordState::Stored), DraftOutcome::Missing);
    QVERIFY(!d.book().record(r.BillID));
    QCOMPARE(d.audit(r).outcome, AuditOutcome::Missing);
    QVERIFY(!d.book().record(r.BillID));
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1000));
    QCOMPARE(d.journalRows(), 0);

    InOutRecord fresh = d.book().newRecord();
    FinanceDesk::fill(fresh, kOther, kIn, yuan(100), QStringLiteral("XJ01"), {}, {});
    // A record that was never stored is inserted and audited in one step when passed with
    // RecordState::New.
    QCOMPARE(d.audit(fresh, AuditKind::Record, RecordState::New).outcome, AuditOutcome::Audited);
    QCOMPARE(d.status(fresh.BillID), QStringLiteral("y"));
    QCOMPARE(d.balance(QStringLiteral("XJ01")), yuan(1100));
    // The same number again as a new record: taken, nothing written.
    QCOMPARE(d.book().saveDraft(fresh, RecordState::New), DraftOutcome::Audited);
    QCOMPARE(d.journalRows(), 1);
}

// 删除 on an account of balance 0 while another workstation posts 50 to
// it after the check: the account is not deleted and keeps its money.
void TestFinanceBook::accountDeletedWhileMoneyArrives()
{
    FinanceDesk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    // YH01 starts at 0, so before the other workstation's 50 arrives the delete check would pass.
    QCOMPARE(d.accounts().account(QStringLiteral("YH01"))->YeMoney, Money());
    InOutRecord r = FinanceBook(other.db(), other.ctx->session, other.clock).newRecord();
    FinanceDesk::fill(r, kOther, kIn, yuan(50), QStringLiteral("YH01"), {}, {});
    // auditOn runs the audit through the other workstation's connection. It inserts the new record
    // and posts 50 to YH01.
    QCOMPARE(d.auditOn(other.db(), r, AuditKind::Record, RecordState::New).outcome, AuditOutcome::Audited);
    // deleteAccount returns false while the balance is not 0. Status ZC, isStop n and the 50 are
    // all kept.
    QVERIFY(!d.accounts().deleteAccount(QStringLiteral("YH01")));
    const auto kept = d.accounts().account(QStringLiteral("YH01"));
    QCOMPARE(kept->Status, QStringLiteral("ZC"));
    QCOMPARE(kept->YeMoney, yuan(50));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT isStop FROM CW_Account WHERE AccountID = 'YH01'")).toString(),
             QStringLiteral("n"));
    // At 0 again it is deleted, and stays in the list as deleted.
    d.db().exec(QStringLiteral("UPDATE CW_Account SET YeMoney = 0 WHERE AccountID = 'YH01'"));
    QVERIFY(d.accounts().deleteAccount(QStringLiteral("YH01")));
    QCOMPARE(d.accounts().account(QStringLiteral("YH01"))->Status, QStringLiteral("SC"));
}

// An account row whose balance was never set: an audit of 100 "in" leaves
// it at 100, and the journal row says so.
void TestFinanceBook::balanceNeverSetCountsFromZero()
{
    FinanceDesk d;
    // With the balance NULL, an in of 100 leaves 100 both on the account and in the journal row's
    // Balance.
    d.db().exec(QStringLiteral("UPDATE CW_Account SET YeMoney = NULL WHERE AccountID = 'YH01'"));
    QCOMPARE(d.audit(d.draft(kOther, kIn, yuan(100), QStringLiteral("YH01"))).outcome, AuditOutcome::Audited);
    QCOMPARE(d.balance(QStringLiteral("YH01")), yuan(100));
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT Balance FROM CW_BookOfAccount WHERE AccountID = 'YH01'"))),
             yuan(100));
}

// A type deleted on another workstation while it is edited here: the save
// writes nothing and says it failed; a type still there is saved.
void TestFinanceBook::typeDeletedMeanwhile()
{
    FinanceDesk d;
    // This workstation is not logged in; FinanceSettings is built from only its db and clock.
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    InOutTypeRow t = d.settings().newType();
    t.InOutTypeName = QStringLiteral("杂项收入");
    QVERIFY(d.settings().saveType(t, true));
    t.InOutTypeName = QStringLiteral("杂项收入二");
    QVERIFY(d.settings().saveType(t, false));
    QCOMPARE(FinanceSettings(other.db(), other.clock).deleteType(t.InOutTypeID).done(), true);
    t.InOutTypeName = QStringLiteral("杂项收入三");
    // An update (false) of a type that is gone returns false and does not reinsert it, so the
    // count stays 0.
    QVERIFY(!d.settings().saveType(t, false));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutType WHERE InOutTypeID = ?"), {t.InOutTypeID}).toInt(), 0);

    // Settlement types follow the same rule: once the other workstation deletes one, a later
    // update here fails and leaves no row.
    CheckTypeRow c = d.settings().newCheckType();
    c.CheckTypeName = QStringLiteral("支票");
    QVERIFY(d.settings().saveCheckType(c, true));
    QVERIFY(FinanceSettings(other.db(), other.clock).deleteCheckType(c.CheckTypeID).done());
    c.CheckTypeName = QStringLiteral("转帐支票");
    QVERIFY(!d.settings().saveCheckType(c, false));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ?"), {c.CheckTypeID}).toInt(), 0);
}

void TestFinanceBook::settlementTypeWithBlankFlag_data()
{
    // The flag is bound as given: empty string, SQL NULL, n, y and Y. Only y, in either case,
    // keeps the row.
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("blank") << QVariant(QString()) << true;
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("operator's") << QVariant(QStringLiteral("n")) << true;
    QTest::newRow("system") << QVariant(QStringLiteral("y")) << false;
    QTest::newRow("system, upper case") << QVariant(QStringLiteral("Y")) << false;
}

// A settlement type whose system flag is blank is the operator's own and
// can be deleted; a system type cannot.
void TestFinanceBook::settlementTypeWithBlankFlag()
{
    QFETCH(QVariant, flag);
    QFETCH(bool, deleted);
    FinanceDesk d;
    // The row is inserted directly, bypassing saveCheckType, so IsSystem holds exactly the flag
    // under test.
    d.db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, IsSystem) "
                               "VALUES ('ZhiPiao', '支票', 20, ?)"),
                {flag});
    QCOMPARE(d.settings().deleteCheckType(QStringLiteral("ZhiPiao")).done(), deleted);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = 'ZhiPiao'")).toInt(),
             deleted ? 0 : 1);
}

// QTEST_MAIN supplies main, creates the Qt application object and runs every slot. The moc include
// provides the Q_OBJECT meta code the slots need.
QTEST_MAIN(TestFinanceBook)
#include "tst_financebook.moc"
