#pragma once

#include <QList>
#include <QString>

namespace lumba {

class Clock;
class Db;
class Module;
class TPubDM;
struct StoreNumberColumn;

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

// The store numbers that rows of the head office carry in the given
// columns (trimmed, empty ones left out, in upper case). `schema` names the
// head office when it is a file attached to the store connection. Throws
// DbError.
QStringList storeNumbersOnHeadOffice(Db &headOffice, const QList<StoreNumberColumn> &columns, const QString &schema = {});
// The first number from "01" on, written with two digits (more from 100
// on), that is none of the taken ones.
QString freeStoreNumber(const QStringList &taken);

// The number a new store is given, tested against the head office.
struct StoreNumberCheck
{
    enum Result { Free, Taken, HeadOfficeUnreachable } result = Free;
    QString proposal; // Taken: a number no store uses yet
    QString message;  // what the operator is told; empty when Free
};
// Where the head office is a database of its own, it may already hold the
// rows of other stores: a number that any of them carries there is taken
// (the store would book its card operations under another store's number),
// and a free one is proposed. A head office that is the store's own
// database has no other store. Opening the head office when it is not
// open; when it cannot be opened the number cannot be tested.
StoreNumberCheck checkNewStoreNumber(TPubDM &pubDM, const QList<StoreNumberColumn> &columns, const QString &number);

// Creates, in one transaction, the rows every program expects to find:
// the settings rows, the store, the cashier shifts, an administrator
// holding every right, and what each of the modules adds for a new store
// (the administrator's employee record among them). Throws DbError.
void createStore(Db &db, const StoreSetup &setup, const QList<const Module *> &modules = {});

} // namespace lumba
