#pragma once

#include "core/AccountLedger.h"
#include "core/Schema.h"

namespace lumba {

class Db;

// The cash book's tables on the store database: accounts, the journal and
// the payment types with their system rows.
SchemaModule financeSchema();

namespace stock {

// Creates the account when it is missing, in the caller's transaction, by
// one statement: an account that exists, also one that another
// workstation creates at the same moment, is left as it is. Throws DbError.
void ensureAccount(Db &store, const NewAccount &account);

// Moves the account's YeMoney by one atomic increment and appends the
// journal row with the balance read back in the same transaction, so two
// workstations posting to one account at once both count. Runs in the
// caller's transaction. A missing account throws DbError. No check is
// made on the resulting balance.
PostedMovement postAccountMovement(Db &store, const AccountMovement &movement);

// The two as the service other areas post through.
class FinanceLedger final : public AccountLedger
{
public:
    void ensureAccount(Db &store, const NewAccount &account) const override { stock::ensureAccount(store, account); }
    PostedMovement post(Db &store, const AccountMovement &movement) const override
    {
        return postAccountMovement(store, movement);
    }
};

} // namespace stock
} // namespace lumba
