/*
 * Reads and writes suppliers in CK_Provider and lists customers from CK_Client. Every supplier
 * read goes through one column list and one index-based row reader, so the two must change
 * together. Bills move balances through moveSupplierBalance as SQL increments inside the caller's
 * transaction, while the editor's save writes only the balances it changed, leaving such
 * increments in place. Partners keeps references to the database, session and clock, which must
 * outlive it.
 */
#include "stock/Partners.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// The columns are in the order supplierFrom reads them by index, so inserting a column in the
// middle shifts every later field.
const QString kSupplierColumns = QStringLiteral(
    "ProviderID, ProviderName, ProviderTypeName, linkMan, Handset, Fax, Email, http, Address, PostCode, bankName, "
    "OpenUserName, bankAccount, createDate, memo, NowMoney, BuyMoney, CreditMoney, BuyTimes, YfkTxkMoney, HotelID");

SupplierRow supplierFrom(const QSqlQuery &q)
{
    SupplierRow s;
    s.ProviderID = q.value(0).toString();
    s.ProviderName = q.value(1).toString();
    s.ProviderTypeName = q.value(2).toString();
    s.linkMan = q.value(3).toString();
    s.Handset = q.value(4).toString();
    s.Fax = q.value(5).toString();
    s.Email = q.value(6).toString();
    s.http = q.value(7).toString();
    s.Address = q.value(8).toString();
    s.PostCode = q.value(9).toString();
    s.bankName = q.value(10).toString();
    s.OpenUserName = q.value(11).toString();
    s.bankAccount = q.value(12).toString();
    s.createDate = q.value(13).toString();
    s.memo = q.value(14).toString();
    s.NowMoney = Money::fromVariant(q.value(15));
    s.BuyMoney = Money::fromVariant(q.value(16));
    s.CreditMoney = Money::fromVariant(q.value(17));
    s.BuyTimes = q.value(18).toInt();
    s.YfkTxkMoney = Money::fromVariant(q.value(19));
    s.HotelID = q.value(20).toString();
    return s;
}

} // namespace

bool moveSupplierBalance(Db &db, const QString &providerID, const SupplierBalanceMove &m)
{
    // Adds in SQL rather than writing back values read earlier, so two bills that move the same
    // supplier both count. COALESCE starts a NULL balance from zero, ROUND keeps four decimals,
    // and any move resets isTransfer to 'n'. A result of exactly one updated row means the
    // supplier exists.
    return db.execAffected(QStringLiteral("UPDATE CK_Provider SET NowMoney = ROUND(COALESCE(NowMoney, 0) + ?, 4), "
                                          "BuyMoney = ROUND(COALESCE(BuyMoney, 0) + ?, 4), BuyTimes = COALESCE(BuyTimes, 0) + ?, "
                                          "YfkTxkMoney = ROUND(COALESCE(YfkTxkMoney, 0) + ?, 4), isTransfer = 'n' "
                                          "WHERE ProviderID = ?"),
                           {m.NowMoney.toVariant(), m.BuyMoney.toVariant(), m.BuyTimes, m.YfkTxkMoney.toVariant(), providerID})
           == 1;
}

Partners::Partners(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

QList<SupplierRow> Partners::suppliers()
{
    QList<SupplierRow> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM CK_Provider ORDER BY ProviderID").arg(kSupplierColumns));
    while (q.next())
        out << supplierFrom(q);
    return out;
}

std::optional<SupplierRow> Partners::supplier(const QString &providerID)
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM CK_Provider WHERE ProviderID = ?").arg(kSupplierColumns), {providerID});
    if (!q.next())
        return std::nullopt;
    return supplierFrom(q);
}

SupplierRow Partners::newSupplier()
{
    SupplierRow s;
    // The code is drawn inside its own transaction and committed at once; the supplier row itself
    // is written only later, by saveSupplier.
    Db::Transaction tx(m_db);
    s.ProviderID = GetBillNo(m_db, m_clock, m_session.hotelId().trimmed() + QStringLiteral("P"));
    tx.commit();
    s.createDate = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    s.HotelID = m_session.hotelId();
    return s;
}

MasterResult Partners::saveSupplier(SupplierRow &row, const SupplierBalancesEdit &balances, const SupplierRow &loaded,
                                    const QString &storedID)
{
    if (row.ProviderName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请输入供应商名称!"));
    if (row.ProviderID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("供应商代码不能为空!"));
    const auto nowMoney = typedNumber(balances.NowMoney);
    const auto buyMoney = typedNumber(balances.BuyMoney);
    const auto credit = typedNumber(balances.CreditMoney);
    // An empty count means 0; otherwise toInt sets timesOk, so "3x" is refused together with bad
    // amounts.
    bool timesOk = balances.BuyTimes.trimmed().isEmpty();
    const int times = timesOk ? 0 : balances.BuyTimes.trimmed().toInt(&timesOk);
    if (!nowMoney || !buyMoney || !credit || !timesOk)
        return MasterResult::refused(QStringLiteral("金额和次数必须是数字!"));
    // Only the code is stored trimmed here; the name is trimmed in the values, and the other
    // fields go in as typed.
    row.ProviderID = row.ProviderID.trimmed();

    QString set = QStringLiteral(
        "ProviderID = ?, ProviderName = ?, ProviderTypeName = ?, linkMan = ?, Handset = ?, Fax = ?, Email = ?, http = ?, "
        "Address = ?, PostCode = ?, bankName = ?, OpenUserName = ?, bankAccount = ?, createDate = ?, memo = ?, isTransfer = 'n'");
    QVariantList values{row.ProviderID, row.ProviderName.trimmed(), row.ProviderTypeName, row.linkMan, row.Handset, row.Fax,
                        row.Email, row.http, row.Address, row.PostCode, row.bankName, row.OpenUserName, row.bankAccount,
                        row.createDate, row.memo};
    Db::Transaction tx(m_db);
    // The check excludes storedID so that re-saving under the same code passes, and it runs inside
    // the transaction that writes. Returning here leaves tx uncommitted.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Provider WHERE ProviderID = ? AND ProviderID <> ?"),
                    {row.ProviderID, storedID})
            .toInt()
        > 0)
        return MasterResult::refused(QStringLiteral("供应商代码重复,保存失败!"));
    if (storedID.isEmpty()) {
        // A new supplier takes all the typed balances, while YfkTxkMoney starts at 0 in the
        // statement text.
        m_db.exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName, ProviderTypeName, linkMan, Handset, Fax, "
                                 "Email, http, Address, PostCode, bankName, OpenUserName, bankAccount, createDate, memo, "
                                 "NowMoney, BuyMoney, CreditMoney, BuyTimes, YfkTxkMoney, HotelID, isTransfer) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'n')"),
                  QVariantList(values) << nowMoney->toVariant() << buyMoney->toVariant() << credit->toVariant() << times
                                       << row.HotelID);
    } else {
        // Each balance is written only when the typed value differs from what the editor loaded.
        // Example: loaded NowMoney 100, typed 100, and a purchase meanwhile raised the stored
        // value to 150; NowMoney is left out and stays 150.
        if (*nowMoney != loaded.NowMoney) {
            set += QStringLiteral(", NowMoney = ?");
            values << nowMoney->toVariant();
        }
        if (*buyMoney != loaded.BuyMoney) {
            set += QStringLiteral(", BuyMoney = ?");
            values << buyMoney->toVariant();
        }
        if (*credit != loaded.CreditMoney) {
            set += QStringLiteral(", CreditMoney = ?");
            values << credit->toVariant();
        }
        if (times != loaded.BuyTimes) {
            set += QStringLiteral(", BuyTimes = ?");
            values << times;
        }
        values << storedID;
        // WHERE matches storedID while SET may change ProviderID to the new code. Any count other
        // than one, for example when the row was deleted meanwhile, is refused.
        if (m_db.execAffected(QStringLiteral("UPDATE CK_Provider SET %1 WHERE ProviderID = ?").arg(set), values) != 1)
            return MasterResult::refused(QStringLiteral("保存失败!"));
    }
    tx.commit();
    // Reloads by the new code so the editor shows the stored values, including balances it did not
    // write. If the read finds nothing, row keeps what was typed.
    if (const auto stored = supplier(row.ProviderID))
        row = *stored;
    return MasterResult::ok();
}

void Partners::deleteSupplier(const QString &providerID)
{
    // Deleting a code that does not exist changes nothing.
    m_db.exec(QStringLiteral("DELETE FROM CK_Provider WHERE ProviderID = ?"), {providerID});
}

QList<ClientRow> Partners::clients()
{
    QList<ClientRow> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ClientID, ClientName, Phone, Address, NowMoney, YskTxkMoney FROM CK_Client "
                                           "ORDER BY ClientID"));
    while (q.next())
        out << ClientRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5))};
    return out;
}

} // namespace lumba::stock
