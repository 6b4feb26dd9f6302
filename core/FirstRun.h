#pragma once

#include <QList>
#include <QString>

namespace lumba {

class Clock;
class Db;
class Module;

// What the first start of a new store asks for.
struct StoreSetup
{
    QString hotelId = QStringLiteral("01");
    QString storeName;
    QString adminEmployeSN;
    QString adminName;
    QString adminPassword;
};

// True while the database has no front-desk settings row or no operator.
bool storeNeedsSetup(Db &db);

// The answer a refusal is about.
enum class StoreSetupField { None, HotelId, StoreName, AdminEmployeSN, AdminName, AdminPassword };

// Checks the answers; returns the message to show, or empty when they will
// do, and the answer that is missing through `field`.
QString validateStoreSetup(const StoreSetup &setup, StoreSetupField *field = nullptr);

// Creates, in one transaction, the rows every program expects to find:
// the settings rows, the store, the cashier shifts, an administrator
// holding every right, and what each of the modules adds for a new store
// (the administrator's employee record among them). Throws DbError.
void createStore(Db &db, const StoreSetup &setup, const QList<const Module *> &modules = {});

} // namespace lumba
