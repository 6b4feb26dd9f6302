#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::customer {

// A fitness training item (Cs_JianShenItem), which the fitness plans
// name. Its key is the time of day of its creation ("HHmmsszzz").
struct FitnessItem
{
    QString JsItemCode;
    QString JsItemName;
    bool isStop = false;
};

enum class FitnessSave { Saved, NoName, Failed };
QString fitnessSaveMessage(FitnessSave result);

class FitnessItems
{
public:
    FitnessItems(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Every item, in the order of its key.
    QList<FitnessItem> items() const;
    // A new item in use, with the key of this moment (the next free one
    // when it is taken), shown before it is saved.
    FitnessItem newItem() const;
    // Saves the item: a new one under its key, or the next free key when
    // another item took it meanwhile (the key saved is written back); a
    // stored one by its key. Without a name nothing is written. A failure
    // of the database is Failed (logged), nothing written.
    FitnessSave save(FitnessItem &item, bool inserting);
    void remove(const QString &jsItemCode);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::customer
