#pragma once

#include "core/Money.h"
#include "stock/MasterRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A supplier (CK_Provider).
struct SupplierRow
{
    QString ProviderID;
    QString ProviderName;
    QString ProviderTypeName;
    QString linkMan;
    QString Handset, Fax, Email, http;
    QString Address, PostCode;
    QString bankName, OpenUserName, bankAccount;
    QString createDate; // yyyy-MM-dd
    QString memo;
    Money NowMoney;
    Money BuyMoney;
    Money CreditMoney;
    int BuyTimes = 0;
    Money YfkTxkMoney;
    QString HotelID;
};

// The supplier editor's balance fields as typed.
struct SupplierBalancesEdit
{
    QString NowMoney, BuyMoney, CreditMoney, BuyTimes;
};

// A customer (CK_Client).
struct ClientRow
{
    QString ClientID;
    QString ClientName;
    QString Phone;
    QString Address;
    Money NowMoney;
    Money YskTxkMoney;
};

// How much a purchase, return, payment or prepayment moves a supplier's
// balances (each an addition; negative to lower it).
struct SupplierBalanceMove
{
    Money NowMoney;
    Money BuyMoney;
    int BuyTimes = 0;
    Money YfkTxkMoney;
};

// Moves a supplier's balances by the amounts, as increments in one
// statement, inside the caller's transaction. False when the supplier does
// not exist.
bool moveSupplierBalance(Db &db, const QString &providerID, const SupplierBalanceMove &move);

// Suppliers and customers.
class Partners
{
public:
    Partners(Db &db, const OperatorSession &session, const Clock &clock);

    QList<SupplierRow> suppliers();
    std::optional<SupplierRow> supplier(const QString &providerID);
    // A new supplier with its code drawn now, today's date and the
    // operator's store.
    SupplierRow newSupplier();
    // Stores the supplier's own columns; the balances only where the editor
    // changed them from `loaded` (what it showed), so that a balance moved
    // meanwhile by a purchase is not overwritten with an old copy. storedID
    // is the key stored, empty for a new supplier. Refuses an empty name
    // and balances that are not numbers.
    MasterResult saveSupplier(SupplierRow &row, const SupplierBalancesEdit &balances, const SupplierRow &loaded,
                              const QString &storedID);
    void deleteSupplier(const QString &providerID);

    QList<ClientRow> clients();

private:
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
