#pragma once

#include "hr/HrBills.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::hr {

// How far from a period's start and end a punch still counts, in whole
// minutes (KQ_ioConfig); what the daily attendance applies to every punch.
struct AttendanceTolerances
{
    int I_F_MAX = 0; // before the start, still the start punch
    int I_B_MIN = 0; // after the start, still the start punch
    int I_B_MAX = 0; // after the start, late beyond this
    int O_F_MIN = 0; // before the end, still the end punch
    int O_B_MAX = 0; // after the end, still the end punch
    int O_F_MAX = 0; // before the end, early beyond this
};

// The one row of attendance rules and collection settings (KQ_ioConfig),
// with the defaults a new row gets.
struct AttendanceRulesRow
{
    AttendanceTolerances tolerances{15, 5, 5, 5, 15, 5};
    // Timed collection: wanted, its interval and five clock times. Stored
    // only; while it is wanted the collection window refuses to collect.
    bool IsAutoCaiJ = false;
    QString Jg_Times = QStringLiteral("0");
    std::array<QString, 5> times;
    QString errChul = QStringLiteral("1");       // "1": bad punches go to error.Log
    QString BackFileMeans = QStringLiteral("0"); // "0" a file a day, "1" a file a run, "2" a file a terminal
    QString BackFilePath;                        // folder, or a whole file name
    bool IsDataBack = true;                      // keep the file after its import
    bool IsClear = true;                         // clear the terminal after a collection
    QString BackFileFormat = QStringLiteral("0");
};

// The rules row as the rules window and punch collection read and write it.
class AttendanceRules
{
public:
    explicit AttendanceRules(Db &db) : m_db(db) {}

    // The lines a collection file can be written in (the index is BackFileFormat).
    static const QStringList &fileFormats();

    // The row as stored; empty when there is none.
    std::optional<AttendanceRulesRow> read();
    // The tolerances, each 0 when its value is missing; the defaults of a
    // new row when the store has no row yet.
    AttendanceTolerances tolerances();
    // The row, made with the defaults first when there is none; the
    // collection folder of a new row is programFolder (with its trailing
    // separator). Two workstations opening at once on an empty table make
    // one row between them.
    AttendanceRulesRow openOrCreate(const QString &programFolder);

    // The save checks, while timed collection is wanted: the interval, then
    // the first of the five times that is not "HH:mm".
    static Refusal check(const AttendanceRulesRow &row);
    // Writes the row after the checks (false with `refusal` set).
    bool save(const AttendanceRulesRow &row, Refusal *refusal = nullptr);

private:
    void insertDefaults(const QString &programFolder);

    Db &m_db;
};

} // namespace lumba::hr
