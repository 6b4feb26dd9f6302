/*
 * Collects punches from a time clock terminal into a text file and imports them into
 * KQ_HistoryLog, turning each step into a PunchEvent for the caller. collect first checks the
 * preconditions (refusal), picks the file (GetCollectFileName), writes the terminal's records as
 * "machine,enroll,time" lines (writeRecords) and imports only the lines it added (importFrom,
 * importPunchFile). When the terminal is to be cleared, settleBeforeClear rereads it so punches
 * made during the run are collected first; the file is then kept as a backup or deleted. m_file
 * and m_enrollLength are set by collect and refusal and used by the later steps, so those must run
 * first.
 */
#include "hr/PunchCollection.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/devices/TimeClock.h"
#include "hr/PunchTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

// Every line written is ended by CR LF; fileLines accepts both CR LF and bare LF when reading
// back.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QString kRecordGap = QStringLiteral("]条...      ");
const QString kErrorLogName = QStringLiteral("error.Log");
const QByteArray kErrorSeparator = QByteArrayLiteral("-----error---------------------------------------------");

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Appends the lines, each ended by CR LF, to the file (made when missing).
bool appendLines(const QString &path, const QList<QByteArray> &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A short write stops at once; lines already written stay in the file.
    for (const QByteArray &line : lines)
        if (f.write(line + kLineEnd) != line.size() + kLineEnd.size())
            return false;
    // With an empty list nothing is written, so the call only makes the file when it is missing.
    return f.flush();
}

// The lines of a collection file, without their line ends; a last line
// without one counts as a line.
QStringList fileLines(const QByteArray &content)
{
    // For example "a\r\nb" gives "a" and "b", and "a\r\n" gives only "a", because the empty piece
    // after the last line end is dropped.
    QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

} // namespace

QString FormatEnrollNumber(qint64 number, int length)
{
    const QString digits = QString::number(number);
    // For example 42 with length 5 gives "00042"; a number with as many digits as length or more
    // is returned unchanged.
    if (digits.size() >= length)
        return digits;
    return digits.rightJustified(length, QLatin1Char('0'));
}

QString MakeUniqueFileName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // The name is cut at the first occurrence of the extension text.
    const QString before = extension.isEmpty() ? name : name.left(name.indexOf(extension));
    QString candidate = before + extension;
    // For example, when "log.txt" exists, "log1.txt" is tried, then "log2.txt", until a name is
    // free.
    for (int i = 1; QFileInfo::exists(candidate); ++i)
        candidate = before + QString::number(i) + extension;
    return candidate;
}

QString GetCollectFileName(const AttendanceRulesRow &rules, int machine, const QDate &today, const QString &currentDir)
{
    const QString given = rules.BackFilePath.trimmed();
    QString folder = currentDir;
    QString name;
    // BackFilePath naming an existing folder gives the folder only; otherwise the text after the
    // last slash is the file name and the text before it the folder, and a path without a slash is
    // a bare name in currentDir.
    if (!given.isEmpty() && QFileInfo(given).isDir()) {
        folder = given;
    } else if (!given.isEmpty()) {
        const int slash = given.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            folder = given.left(slash + 1);
        name = given.mid(slash + 1);
    }
    if (QDir::isRelativePath(folder))
        folder = QDir(currentDir).filePath(folder);
    folder = withSeparator(folder);
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // Means "2" names one file per machine and day, e.g. machine 10 gives a name ending "-0A.txt"
    // (hex, two digits); a given name overrides this.
    if (rules.BackFileMeans.trimmed() == QLatin1String("2")) {
        if (!name.isEmpty())
            return folder + name;
        return folder + day + QLatin1Char('-') + QString::number(machine, 16).toUpper().rightJustified(2, QLatin1Char('0'))
               + QStringLiteral(".txt");
    }
    const QString file = folder + (name.isEmpty() ? day + QStringLiteral(".txt") : name);
    // Means "1" makes a new file each run; any other means appends to the same file.
    return rules.BackFileMeans.trimmed() == QLatin1String("1") ? MakeUniqueFileName(file) : file;
}

QString punchEventText(const PunchEvent &e)
{
    using K = PunchEvent::Kind;
    const QString n = QString::number(e.number);
    switch (e.kind) {
    case K::Fetching:
        return QStringLiteral("正在获取卡钟数据...");
    case K::NoneCollected:
        return QStringLiteral("共采集数据[0]条!");
    case K::BadRecord:
        return QStringLiteral("采集第[") + n + kRecordGap + e.line + QStringLiteral("  数据格式出错!");
    case K::ErrorLogged:
        return QStringLiteral("错误数据已存入文件[") + e.path + kErrorLogName + QStringLiteral("]!");
    case K::Collected:
        return QStringLiteral("采集第[") + n + kRecordGap + e.line + QStringLiteral("成功!");
    case K::CollectedTo:
        return e.machineId + QStringLiteral("号机数据已采集到指定目录[") + e.path + QStringLiteral("]!");
    case K::CollectSummary:
        // The success count is derived, e.g. 12 collected with 2 errors shows 10.
        return QStringLiteral("共采集数据[") + n + QStringLiteral("]条,错误数据[") + QString::number(e.errors)
               + QStringLiteral("]条,成功[") + QString::number(e.number - e.errors) + QStringLiteral("]条");
    case K::CollectFailed:
        return e.machineId + QStringLiteral("号机数据采集失败!");
    case K::Importing:
        return QStringLiteral("正在导入数据库...");
    case K::BadLine:
        return QStringLiteral("第[") + n + kRecordGap + e.line + QStringLiteral("  数据格式出错!");
    case K::Repeated:
        return QStringLiteral("第[") + n + kRecordGap + e.line + QStringLiteral(" 数据重复,不作插入!");
    case K::Imported:
        return QStringLiteral("导入第[") + n + kRecordGap + e.line + QStringLiteral(" 成功!");
    case K::UnknownEmployee:
        return QStringLiteral("第[") + n + kRecordGap + e.line + QStringLiteral(" 工号不存在,不作插入!");
    case K::ImportFailed:
        return e.machineId + QStringLiteral("号机数据导入失败,文件[") + e.path + QStringLiteral("]已保留,考勤机记录未清除!");
    case K::BackedUp:
        return e.machineId + QStringLiteral("号机数据已成功备份到指定目录[") + e.path + QStringLiteral("]!");
    case K::FileDeleted:
        return QStringLiteral("无需备份,删除[") + e.path + QStringLiteral("]成功!");
    case K::FileKept:
        return QStringLiteral("删除[") + e.path + QStringLiteral("]失败!");
    case K::Cleared:
        return e.machineId + QStringLiteral("号机清机成功!");
    case K::ClearFailed:
        return e.machineId + QStringLiteral("号机清机失败!");
    case K::ClearSkipped:
        return e.machineId + QStringLiteral("号机采集期间不断有新的打卡记录,未清机,请稍后再采集!");
    }
    return {};
}

PunchImport importPunchFile(Db &db, const QString &path, int skipLines, const QString &hotelId,
                            const std::function<void(int, int)> &progress)
{
    using K = PunchEvent::Kind;
    PunchImport out;
    QFile f(path);
    // An unreadable file is reported with read false and no transaction is started.
    if (!f.open(QIODevice::ReadOnly)) {
        out.read = false;
        return out;
    }
    const QStringList lines = fileLines(f.readAll());
    f.close();
    // The total shown by progress excludes the skipped lines already in the file before this run.
    const int total = int(lines.size()) - skipLines;

    Db::Transaction tx(db);
    // One import at a time: two workstations' inserts of the same punches
    // in different orders would otherwise wait on each other.
    db.lockUntilCommit(QStringLiteral("KQ_HistoryLog"));
    // The employee numbers are read once per import and compared trimmed and in upper case.
    QSet<QString> employees;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN FROM HR_Employe")))
        employees.insert(r.value(0).toString().trimmed().toUpper());
    for (int i = std::max(skipLines, 0); i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // n is the 1-based line number of the whole file, so messages point at the line as it
        // stands in the file.
        const int n = i + 1;
        const int first = line.indexOf(QLatin1Char(','));
        // Only the first two commas split the line; any further comma stays in the time text, e.g.
        // "3,00042,<time>" gives machine "3" and enroll "00042".
        const int second = first < 0 ? -1 : line.indexOf(QLatin1Char(','), first + 1);
        const QString machine = line.left(first);
        const QString enroll = line.mid(first + 1, second - first - 1);
        const QString time = line.mid(second + 1);
        // The format is checked first, then the employee, so a malformed line never counts as
        // unknown or repeated.
        if (second < 0 || machine.isEmpty() || enroll.isEmpty() || !readPunchTime(time)) {
            ++out.bad;
            out.events.append({K::BadLine, n, 0, line});
        } else if (!employees.contains(enroll.trimmed().toUpper())) {
            ++out.unknown;
            out.events.append({K::UnknownEmployee, n, 0, line});
        } else if (db.execAffected(QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID, "
                                                  "isTransfer, isBackup) VALUES (?, ?, ?, ?, 'n', 'n') ON CONFLICT DO NOTHING"),
                                   {machine, enroll, time, hotelId})
                   == 1) {
            ++out.imported;
            out.events.append({K::Imported, n, 0, line});
        } else {
            ++out.repeated;
            out.events.append({K::Repeated, n, 0, line});
        }
        if (progress)
            progress(n - skipLines, total);
    }
    tx.commit();
    return out;
}

void PunchCollection::tell(const PunchEvent &e) const
{
    if (onEvent)
        onEvent(e);
}

Refusal PunchCollection::refusal(const TerminalRow *terminal, int machine)
{
    // The checks run in this order: a registered terminal, then a connected machine number (1 or
    // more), then at least one employee.
    if (!terminal)
        return {QStringLiteral("请先登记考勤机!")};
    if (machine < 1)
        return {QStringLiteral("请先连接考勤机!")};
    const QVariant length = m_db.scalar(QStringLiteral("SELECT MAX(LENGTH(EmployeSN)) FROM HR_Employe"));
    // MAX over an empty HR_Employe is null, which means no employee is registered yet.
    if (length.isNull())
        return {QStringLiteral("未建立人事资料,请先登记人员信息!")};
    // The longest employee number sets the zero padding writeRecords gives to enroll numbers, so
    // this must run before any records are written.
    m_enrollLength = length.toInt();
    return {};
}

void PunchCollection::clearTerminal(int machine, const QString &machineId)
{
    using K = PunchEvent::Kind;
    tell({m_device.TermClearPunches(machine) ? K::Cleared : K::ClearFailed, 0, 0, {}, {}, machineId});
}

PunchCollection::Written PunchCollection::writeRecords(const QList<Record> &records, int machine,
                                                      const AttendanceRulesRow &rules, int firstNumber)
{
    using K = PunchEvent::Kind;
    Written w;
    QFile file(m_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        w.ok = false;
        return w;
    }
    const QString folder = withSeparator(QFileInfo(m_file).absolutePath());
    for (const Record &r : records) {
        // Numbers continue from firstNumber, so a later round carries on the count of the first.
        const int number = firstNumber + w.records;
        ++w.records;
        const QString line = QString::number(machine) + QLatin1Char(',') + FormatEnrollNumber(r.enroll, m_enrollLength)
                             + QLatin1Char(',') + r.time;
        // A record with an unreadable time never reaches the collection file; it goes to error.Log
        // beside it only when errChul is "1".
        if (!readPunchTime(r.time)) {
            ++w.errors;
            tell({K::BadRecord, number, 0, line});
            if (rules.errChul.trimmed() == QLatin1String("1")) {
                // A failed error log write counts as a failed write and stops the run like a
                // failed file write.
                w.ok = appendLines(folder + kErrorLogName, {line.toUtf8(), kErrorSeparator});
                if (w.ok)
                    tell({K::ErrorLogged, 0, 0, {}, folder});
            }
        } else {
            const QByteArray bytes = line.toUtf8() + kLineEnd;
            w.ok = file.write(bytes) == bytes.size();
            if (w.ok)
                tell({K::Collected, number, 0, line});
        }
        // On failure the records counted so far include the one that failed.
        if (!w.ok)
            return w;
        if (onProgress)
            onProgress(number, 0);
    }
    w.ok = file.flush();
    return w;
}

bool PunchCollection::importFrom(int skipLines, const AttendanceRulesRow &rules, const QString &hotelId,
                                 const QString &machineId)
{
    using K = PunchEvent::Kind;
    tell({K::Importing});
    // skipLines is the line count before this run's writes, so only the new lines are imported.
    const PunchImport imported = importPunchFile(m_db, m_file, skipLines, hotelId, onProgress);
    if (!imported.read) {
        tell({K::ImportFailed, 0, 0, {}, m_file, machineId});
        return false;
    }
    const QString folder = withSeparator(QFileInfo(m_file).absolutePath());
    for (const PunchEvent &e : imported.events) {
        tell(e);
        // A punch of no employee stays in the error log with the bad ones.
        if (e.kind == K::UnknownEmployee && rules.errChul.trimmed() == QLatin1String("1")
            && appendLines(folder + kErrorLogName, {e.line.toUtf8(), kErrorSeparator}))
            tell({K::ErrorLogged, 0, 0, {}, folder});
    }
    return true;
}

namespace {

// The terminal's punch records, read afresh; false when they cannot be read.
template <typename Record>
bool readTerminal(TimeClockDevice &device, int machine, QList<Record> &out)
{
    // Records are appended to out, which the caller passes in empty; verify and in/out codes are
    // read but not kept.
    if (!device.TermLoadPunches(machine))
        return false;
    qint64 enroll = 0;
    int verify = 0;
    int inOut = 0;
    QString time;
    while (device.TermNextPunch(machine, &enroll, &verify, &inOut, &time))
        out.append({enroll, time});
    return true;
}

int linesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened counts as having no lines.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

} // namespace

PunchCollection::Settle PunchCollection::settleBeforeClear(int machine, QList<Record> &seen, const AttendanceRulesRow &rules,
                                                           const QString &hotelId, const QString &machineId)
{
    using K = PunchEvent::Kind;
    // A few rounds at most: a terminal in constant use is cleared another time.
    constexpr int kRounds = 3;
    // Two records are the same when their enroll number and time text match.
    const auto keyOf = [](const Record &r) { return QString::number(r.enroll) + QLatin1Char(',') + r.time; };
    QHash<QString, int> collected;
    for (const Record &r : seen)
        ++collected[keyOf(r)];
    for (int round = 0; round < kRounds; ++round) {
        QList<Record> now;
        if (!readTerminal(m_device, machine, now))
            return Settle::Keep;
        // Each record read before accounts for one of the same now; the
        // rest came during the run.
        QHash<QString, int> left = collected;
        QList<Record> fresh;
        for (const Record &r : now) {
            // Matching counts duplicates, e.g. a record seen twice and now present three times
            // leaves one copy fresh.
            int &count = left[keyOf(r)];
            if (count > 0)
                --count;
            else
                fresh << r;
        }
        // Clear is returned only when a reread finds nothing beyond what is already collected.
        if (fresh.isEmpty())
            return Settle::Clear;
        const int before = linesOf(m_file);
        // Fresh records are numbered after all records collected so far.
        const Written w = writeRecords(fresh, machine, rules, int(seen.size()) + 1);
        if (!w.ok) {
            tell({K::CollectFailed, 0, 0, {}, {}, machineId});
            return Settle::Failed;
        }
        // A summary is given for each round's fresh records, not for the whole run.
        tell({K::CollectSummary, w.records, w.errors});
        for (const Record &r : fresh) {
            seen << r;
            ++collected[keyOf(r)];
        }
        // Importing is skipped when every fresh record was bad, since no new valid line was added.
        if (w.records > w.errors && !importFrom(before, rules, hotelId, machineId))
            return Settle::Failed;
    }
    // Still finding new punches after every round, or failing to read the terminal, ends in Keep,
    // so the terminal is not cleared.
    return Settle::Keep;
}

bool PunchCollection::collect(const TerminalRow *terminal, int machine, const AttendanceRulesRow &rules,
                              const QString &hotelId, const QString &currentDir, Refusal *refusalOut)
{
    using K = PunchEvent::Kind;
    // Apart from a refusal, every path returns true; failures are reported only as events.
    if (refusedBy(refusal(terminal, machine), refusalOut))
        return false;
    const QString machineId = terminal->MachineID;
    // Past the refusal, terminal is non-null and m_enrollLength is set.
    m_file = GetCollectFileName(rules, machine, m_clock.today(), currentDir);

    // The lines there are already; a last line left without its line end
    // (the file edited by hand) gets one, so that the run's lines start anew.
    int already = 0;
    bool writable = true;
    {
        QFile existing(m_file);
        if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
            const QByteArray content = existing.readAll();
            already = int(content.count('\n'));
            // An unterminated last line counts as a line and gets a line end, so the run's first
            // record starts its own line and the import's skip count stays right.
            if (!content.isEmpty() && !content.endsWith('\n')) {
                ++already;
                existing.close();
                writable = appendLines(m_file, {QByteArray()});
            }
        }
    }
    writable = writable && appendLines(m_file, {}); // made when missing
    tell({K::Fetching});
    // Fetching is still reported before a file that cannot be written ends the run.
    if (!writable) {
        tell({K::CollectFailed, 0, 0, {}, {}, machineId});
        return true;
    }

    QList<Record> seen;
    // A terminal that cannot be read is reported as nothing collected.
    if (!readTerminal(m_device, machine, seen)) {
        tell({K::NoneCollected});
        return true;
    }
    const Written w = writeRecords(seen, machine, rules, 1);
    // Whatever was read is in the file or the error log only when every
    // write went through; otherwise the terminal keeps its records.
    if (!w.ok) {
        tell({K::CollectFailed, 0, 0, {}, {}, machineId});
        return true;
    }
    tell({K::CollectedTo, 0, 0, {}, m_file, machineId});
    tell({K::CollectSummary, w.records, w.errors});
    // With no records there is nothing to import, back up, delete or clear.
    if (w.records == 0)
        return true;
    // A failed import returns before clearing, so the file and the terminal's records both stay.
    if (w.records > w.errors && !importFrom(already, rules, hotelId, machineId))
        return true;

    // Cleared all at once, the terminal would lose what was punched while
    // the run read and stored: those punches are collected first.
    Settle settle = Settle::Keep;
    if (rules.IsClear) {
        settle = settleBeforeClear(machine, seen, rules, hotelId, machineId);
        if (settle == Settle::Failed)
            return true;
    }
    // The file is backed up or deleted only when this run produced a valid record or the rereads
    // added records.
    if (w.records > w.errors || seen.size() > w.records) {
        if (rules.IsDataBack)
            tell({K::BackedUp, 0, 0, {}, m_file, machineId});
        else
            tell({QFile::remove(m_file) ? K::FileDeleted : K::FileKept, 0, 0, {}, m_file});
    }
    if (!rules.IsClear)
        return true;
    // The terminal is cleared only after a reread found no uncollected punches.
    if (settle == Settle::Clear)
        clearTerminal(machine, machineId);
    else
        tell({K::ClearSkipped, 0, 0, {}, {}, machineId});
    return true;
}

} // namespace lumba::hr
