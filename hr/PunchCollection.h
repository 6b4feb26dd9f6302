#pragma once

#include "hr/AttendanceRules.h"
#include "hr/HrBills.h"
#include "hr/TimeClockTerminals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace lumba {
class Clock;
class Db;
class TimeClockDevice;
} // namespace lumba

namespace lumba::hr {

// The enrol number as the collection file and the punch table write it:
// left-padded with "0" to `length` characters; a longer number whole, never
// cut (cut, it could be another employee's number).
QString FormatEnrollNumber(qint64 number, int length);
// The first of name, B+"1"+E, B+"2"+E, ... that names no file (E the
// name's extension, B the text before its first occurrence).
QString MakeUniqueFileName(const QString &name);
// The collection file of a run on the machine, from the rules' folder (or
// whole file name) and way of naming: a file a day "yyyyMMdd.txt", a new
// one each run, or a file a terminal "yyyyMMdd-" + the machine number in at
// least two upper-case hexadecimal digits + ".txt" (or the given name for
// every terminal). A relative or empty folder is taken in currentDir.
QString GetCollectFileName(const AttendanceRulesRow &rules, int machine, const QDate &today, const QString &currentDir);

// One step of a collection run, in the order the run takes them; the
// window shows each as a line of its memo (punchEventText).
struct PunchEvent
{
    enum class Kind {
        Fetching,       // the run starts reading the terminal
        NoneCollected,  // the terminal's records could not be read
        BadRecord,      // record `number` (`line`) has a date-time that does not read
        ErrorLogged,    // ... and went to error.Log in the folder `path`
        Collected,      // record `number` (`line`) went to the file
        CollectedTo,    // every record was read into the file `path`
        CollectSummary, // `number` records, `errors` of them bad
        CollectFailed,  // the terminal or the file failed: the run ends here
        Importing,      // the file's new lines go into the database
        BadLine,        // file line `number` (`line`) is not a punch: skipped
        Repeated,       // file line `number` (`line`) is stored already
        Imported,       // file line `number` (`line`) stored
        UnknownEmployee, // file line `number` (`line`): no employee has the number, not stored
        ImportFailed,   // the file `path` could not be read back: kept, the terminal not cleared
        BackedUp,       // the file `path` stays
        FileDeleted,    // the file `path` was deleted
        FileKept,       // the file `path` could not be deleted
        Cleared,        // the terminal's punch records were cleared
        ClearFailed,
        ClearSkipped,   // punches kept coming during the run: the terminal keeps its records
    };
    PunchEvent(Kind k, int n = 0, int e = 0, QString l = {}, QString p = {}, QString m = {})
        : kind(k), number(n), errors(e), line(std::move(l)), path(std::move(p)), machineId(std::move(m))
    {
    }

    Kind kind;
    int number = 0;
    int errors = 0;
    QString line;
    QString path;
    QString machineId; // the terminal's MachineID, as registered
};

// The memo's line for the step.
QString punchEventText(const PunchEvent &e);

// What an import of a collection file did: its memo lines, in order.
struct PunchImport
{
    bool read = true; // false: the file could not be read, nothing was stored
    int imported = 0;
    int repeated = 0;
    int bad = 0;
    int unknown = 0;
    QList<PunchEvent> events;
};

// Stores the punches of the file from line skipLines + 1 to its end, in one
// transaction: each line that splits at its first two commas into a machine,
// an enrol number and a date-time that reads (readPunchTime) is inserted
// unless the same machine, number and time is stored already (a repeat);
// a number that is no employee's (compared whole, without regard to case)
// is not stored under anyone and is reported; any other line is skipped as
// bad. A punch is stored once even when two workstations import overlapping
// files at the same moment. DbError reaches the caller, and then nothing of
// the file is stored.
PunchImport importPunchFile(Db &db, const QString &path, int skipLines, const QString &hotelId,
                            const std::function<void(int done, int total)> &progress = {});

// A collection run on the connected terminal: its punch records go into
// the collection file (bad date-times to error.Log when the rules say
// so), the run's new lines into the database, then the file is kept or
// deleted and the terminal cleared as the rules say. Nothing is deleted or
// cleared unless the import went through. The terminal clears all its
// records at once, so before it is cleared it is read again: punches made
// during the run are collected and imported too, and when they keep coming
// the terminal is left as it is for the next run.
class PunchCollection
{
public:
    PunchCollection(Db &db, TimeClockDevice &device, const Clock &clock) : m_db(db), m_device(device), m_clock(clock) {}

    std::function<void(const PunchEvent &)> onEvent;
    // Records read or lines imported so far, of `total` (0 while unknown).
    std::function<void(int done, int total)> onProgress;

    // The refusals before a run, in their order: no terminal registered
    // ("请先登记考勤机!"), no connection tried yet ("请先连接考勤机!"), no
    // employee on record ("未建立人事资料,请先登记人员信息!").
    Refusal refusal(const TerminalRow *terminal, int machine);
    // Runs the collection (after the refusals, which end it with `refusal`
    // set); false when refused. DbError reaches the caller.
    bool collect(const TerminalRow *terminal, int machine, const AttendanceRulesRow &rules, const QString &hotelId,
                 const QString &currentDir, Refusal *refusal = nullptr);
    // The collection file of the last run.
    const QString &fileName() const { return m_file; }

private:
    // A punch record as the terminal hands it over.
    struct Record
    {
        qint64 enroll = 0;
        QString time;
        bool operator==(const Record &) const = default;
    };
    struct Written
    {
        bool ok = true;
        int records = 0;
        int errors = 0;
    };

    void tell(const PunchEvent &e) const;
    void clearTerminal(int machine, const QString &machineId);
    // Writes the records to the end of the collection file (bad date-times
    // to error.Log), each said in the memo.
    Written writeRecords(const QList<Record> &records, int machine, const AttendanceRulesRow &rules, int firstNumber);
    // Stores the file's lines after `skipLines`; false (said) when the file
    // could not be read back.
    bool importFrom(int skipLines, const AttendanceRulesRow &rules, const QString &hotelId, const QString &machineId);
    enum class Settle {
        Clear,  // the terminal holds nothing the run has not stored
        Keep,   // punches kept coming, or the terminal could not be read again
        Failed, // what came meanwhile could not be written or read back (said)
    };
    // Reads the terminal again until it holds nothing the run has not
    // collected, collecting and importing what came meanwhile (added to
    // `seen`).
    Settle settleBeforeClear(int machine, QList<Record> &seen, const AttendanceRulesRow &rules, const QString &hotelId,
                             const QString &machineId);

    Db &m_db;
    TimeClockDevice &m_device;
    const Clock &m_clock;
    QString m_file;
    int m_enrollLength = 0;
};

} // namespace lumba::hr
