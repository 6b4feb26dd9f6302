#pragma once

#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A locker type (CY_CabinetType).
struct LockerTypeRow
{
    QString CabinetTypeID;
    QString CabinetTypeName;
};

// A locker (CY_CabinetDetail). Customer service keeps its hire (CardCode,
// StartDate, EndDate) and Status ("KX" free); the set-up writes the rest.
struct LockerRow
{
    QString CabinetCode;
    QString CabinetTypeID;
    QString CabinetTypeName;
    QString CardCode;
    QString StartDate;
    QString EndDate;
    QString Status = QStringLiteral("KX");
    QString Memo;
    bool isStop = false;
    bool isFree() const { return Status.trimmed().compare(QLatin1String("KX"), Qt::CaseInsensitive) == 0; }
};

class Lockers
{
public:
    explicit Lockers(Db &db);

    QList<LockerTypeRow> types();
    QList<LockerRow> lockersOf(const QString &cabinetTypeId);
    // A new type with a new key of its own.
    LockerTypeRow newType() const;
    // A new locker of the type: free, in use, without a hire.
    static LockerRow newLocker(const LockerTypeRow &type);

    // The type and locker lists name what they hold.
    static Refusal checkType(const LockerTypeRow &type);
    static Refusal checkLocker(const LockerRow &locker);
    // The lockers of a renamed type carry its new name along.
    void saveType(const LockerTypeRow &type, bool inserting);
    // oldCode: the locker number as stored (empty for a new locker).
    void saveLocker(const LockerRow &locker, bool inserting, const QString &oldCode);
    // A type that still has lockers is refused ("请先删除该类下的明细!").
    Refusal removeType(const QString &cabinetTypeId);
    void removeLocker(const QString &cabinetCode);

private:
    Db &m_db;
};

} // namespace lumba::frontdesk
