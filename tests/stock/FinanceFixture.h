/*
 * Gives finance tests a store with two accounts, builders for records and a thread that acts as a
 * second workstation. FinanceDesk's constructor seeds the accounts, then draft and loan build
 * records through FinanceBook and save them as new drafts. audit runs auditRecord in a
 * CrossDbTransaction that commits only when the outcome is Audited. Reading helpers then query
 * balances, record status, journal size and supplier columns straight from the tables. Each Desk
 * opens its own connection, waits on a shared latch so every side starts together, and runs its
 * work once per round.
 */
#pragma once

#include "core/CrossDbTransaction.h"
#include "stock/FinanceAccounts.h"
#include "stock/FinanceBook.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"
#include "stock/FinanceSettings.h"
#include "tests/stock/StockFixture.h"

#include <QThread>
#include <functional>
#include <latch>

namespace lumba::test {

// A second workstation in a thread of its own, running `work` on its own
// connection once every round, in step with the other side.
class Desk : public QThread
{
public:
    using Work = std::function<void(Db &, int round)>;
    // The latch is not owned: it must outlive the thread, and its count must match the number of
    // parties that call arrive_and_wait on it.
    Desk(const DbParams &params, QString name, Work work, int rounds, std::latch *start)
        : m_params(params), m_name(std::move(name)), m_work(std::move(work)), m_rounds(rounds), m_start(start)
    {
    }
    // Filled by run on a failed open or a caught DbError; read it only after wait() has returned,
    // since the thread writes it.
    QString error;

protected:
    void run() override
    {
        try {
            // The Db is built and opened inside run, so it lives and is used only on this thread.
            Db db(m_name);
            // A failed open leaves its message in error and the thread ends without running any
            // round.
            if (!db.open(m_params, &error))
                return;
            // Blocks until every party has arrived, so the rounds on each side begin together.
            m_start->arrive_and_wait();
            // Rounds run from 0 to m_rounds - 1; a DbError thrown in any round ends all the rounds
            // after it.
            for (int round = 0; round < m_rounds; ++round)
                m_work(db, round);
        } catch (const DbError &e) {
            error = e.message();
        }
    }

private:
    DbParams m_params;
    QString m_name;
    Work m_work;
    int m_rounds;
    std::latch *m_start;
};

inline Money yuan(qint64 n)
{
    return Money::fromYuan(n);
}

// The sample store with its stock master data and cards, and two accounts
// of the accounts list: cash "XJ01" (现金柜, 1000) and bank "YH01" (工商银行, 0).
// Suppliers start with a prepayment of 0 and the on-account client GZ0001
// owes 300.
struct FinanceDesk : StockDesk
{
    // These initialisers run only after the StockDesk base is fully built, so db() is open and the
    // login done before either add call.
    SampleStockMaster m = addSampleStockMaster(db(), s);
    SampleCards cards = addSampleCards(db());

    FinanceDesk()
    {
        // The body runs after the member initialisers, so the accounts are added to a store that
        // already has its cards.
        account(QStringLiteral("XJ01"), QStringLiteral("现金柜"), yuan(1000));
        account(QStringLiteral("YH01"), QStringLiteral("工商银行"), Money(), QStringLiteral("银行帐户"));
    }

    void account(const QString &id, const QString &name, Money balance, const QString &type = QStringLiteral("现金帐户"),
                 const QString &status = QStringLiteral("ZC"))
    {
        // isStop follows status: n for ZC and y for any other status; the balance is bound through
        // toVariant.
        db().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, AccountType, YeMoney, Status, isStop, MokuanID, "
                                 "EndDate, CreateDate, Operator, HotelID) VALUES (?, ?, ?, ?, ?, ?, 'CW', '2025-03-05', "
                                 "'2024-03-05', '管理员', '01')"),
                  {id, name, type, balance.toVariant(), status, status == QLatin1String("ZC") ? "n" : "y"});
    }

    // Each call builds a new object over the desk's connection, session and clock, so nothing is
    // held between calls.
    stock::FinanceBook book() { return stock::FinanceBook(db(), ws.ctx->session, ws.clock); }
    stock::FinanceAccounts accounts() { return stock::FinanceAccounts(db(), ws.ctx->session, ws.clock); }
    stock::FinanceSettings settings() { return stock::FinanceSettings(db(), ws.clock); }

    // A saved draft record.
    stock::InOutRecord draft(const QString &type, const QString &subject, Money amount,
                             const QString &account = QStringLiteral("XJ01"), const QString &clientId = {},
                             const QString &clientName = {})
    {
        // newRecord and saveDraft are called on two separate FinanceBook objects, both over the
        // same connection.
        stock::InOutRecord r = book().newRecord();
        fill(r, type, subject, amount, account, clientId, clientName);
        book().saveDraft(r, stock::RecordState::New);
        return r;
    }
    stock::InOutRecord loan(const QString &subject, Money amount, const QString &account = QStringLiteral("XJ01"))
    {
        // Starts from newLoan instead of newRecord and sets a fixed client, leaving the type
        // fields as newLoan set them.
        stock::InOutRecord r = book().newLoan();
        r.KeMuID = subject;
        r.KeMuName = QStringLiteral("借款科目");
        r.SumMoney = amount;
        r.AccountID = account;
        r.AccountName = QStringLiteral("帐户");
        r.ClientID = QStringLiteral("003");
        r.ClientName = QStringLiteral("王五");
        book().saveDraft(r, stock::RecordState::New);
        return r;
    }
    // Static, so it can also fill a record that is not saved; the type name is the type id plus 名
    // and the subject name 科目 plus the subject id, which tests can match.
    static void fill(stock::InOutRecord &r, const QString &type, const QString &subject, Money amount, const QString &account,
                     const QString &clientId, const QString &clientName)
    {
        r.InOutTypeID = type;
        r.InOutTypeName = type + QStringLiteral("名");
        r.CheckTypeID = QStringLiteral("XianJin");
        r.CheckTypeName = QStringLiteral("现金");
        r.KeMuID = subject;
        r.KeMuName = QStringLiteral("科目") + subject;
        r.SumMoney = amount;
        r.AccountID = account;
        r.AccountName = QStringLiteral("帐户");
        r.ClientID = clientId;
        r.ClientName = clientName;
    }

    // Audits in one transaction on this workstation's connection, as the
    // editors do for a record without a head-office partner.
    stock::AuditResult audit(const stock::InOutRecord &r, stock::AuditKind kind = stock::AuditKind::Record,
                             stock::RecordState state = stock::RecordState::Stored)
    {
        return auditOn(db(), r, kind, state);
    }
    stock::AuditResult auditOn(Db &conn, const stock::InOutRecord &r, stock::AuditKind kind = stock::AuditKind::Record,
                               stock::RecordState state = stock::RecordState::Stored)
    {
        // Passing conn for both sides puts the whole cross-database transaction on one connection.
        CrossDbTransaction work(conn, conn);
        const stock::AuditResult a =
            stock::auditRecord(work, stock::FinanceLedger(), r, state, kind, r.InOutTypeName, ws.ctx->session, ws.clock);
        // Only an Audited outcome commits; for any other outcome commit is never called.
        if (a.outcome == stock::AuditOutcome::Audited)
            work.commit();
        return a;
    }

    Money balance(const QString &account)
    {
        // Reads YeMoney straight from the table, so it shows what committed audits wrote.
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = ?"), {account}));
    }
    QString status(const QString &billId)
    {
        return db().scalar(QStringLiteral("SELECT Status FROM CW_InOutRec WHERE BillID = ?"), {billId}).toString();
    }
    // Counts every row of CW_BookOfAccount; tests compare the count before and after an operation.
    int journalRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(); }
    Money supplier(const QString &id, const char *column)
    {
        // column is pasted into the SQL text, so it must be a real column of CK_Provider; only the
        // id is bound.
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT %1 FROM CK_Provider WHERE ProviderID = ?").arg(QLatin1String(column)), {id}));
    }
};

} // namespace lumba::test
