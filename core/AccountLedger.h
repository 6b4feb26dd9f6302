#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba {

class Db;

// The store's cash book as other areas post to it: the stock and finance
// area provides it as a service; the card recharges and settlements of the
// members area use it without linking that area.

// A system account as its writer creates it the first time it needs it.
struct NewAccount
{
    QString AccountID;
    QString AccountName;
    QString ShuiMing;
    QString AccountType = QStringLiteral("现金帐户");
    QString Memo = QStringLiteral("系统自动创建类型");
    QString CreateDate; // "yyyy-MM-dd"
    QString Operator;   // the operator's name
    QString HotelID;
    QString MokuanID;   // "CW" for accounts of the accounts list, else empty
    QString Status;     // "ZC" for accounts of the accounts list, else empty
    QString EndDate;    // "yyyy-MM-dd", empty when the account does not end
};

// One movement of an account balance and its journal row.
struct AccountMovement
{
    QString accountId;
    Money amount;       // any value, negative ones included
    bool in = true;     // "in" raises the balance, "out" lowers it
    QString typeId;     // the journal's InOutTypeID and InOutTypeName
    QString typeName;
    QString opLog;
    QString linkBillId;
    QString opLsh;      // the journal row's serial
    QString date;       // the journal's CreateDate and CreateTime ("HH:mm")
    QString time;
    QString hotelId;
    QString hotelName;
    QString operatorName;
};

struct PostedMovement
{
    QString accountName;
    Money balance; // YeMoney right after the movement, as the journal row carries it
};

class AccountLedger
{
public:
    virtual ~AccountLedger() = default;
    // Creates the account when it is missing, in the caller's transaction;
    // an account that exists (also one that another workstation creates at
    // the same moment) is left as it is. Throws DbError.
    virtual void ensureAccount(Db &store, const NewAccount &account) const = 0;
    // Moves the account's balance and appends its journal row, in the
    // caller's transaction. Throws DbError (also for a missing account).
    virtual PostedMovement post(Db &store, const AccountMovement &movement) const = 0;
};

} // namespace lumba
