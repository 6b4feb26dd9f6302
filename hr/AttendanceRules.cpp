/*
 * Reads and writes the single row of attendance rules in KQ_ioConfig. Records become an
 * AttendanceRulesRow through rulesOf, and a row becomes bound values through rulesValues in the
 * column order of kRulesColumns, so the INSERT of insertDefaults and the UPDATE of save bind from
 * one list. openOrCreate and save each take the table lock inside a transaction and look for the
 * row again before inserting, so callers on several workstations end up sharing one row.
 */
#include "hr/AttendanceRules.h"
#include "core/BusinessDate.h"
#include "core/CodeText.h"
#include "core/Db.h"

#include <QDir>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The six tolerance columns, in the same order as the pointers toleranceFields returns;
// tolerancesOf pairs them by index, and rulesValues relies on that order to match kRulesColumns.
const QStringList kToleranceColumns = {QStringLiteral("I_F_MAX"), QStringLiteral("I_B_MIN"), QStringLiteral("I_B_MAX"),
                                       QStringLiteral("O_F_MIN"), QStringLiteral("O_B_MAX"), QStringLiteral("O_F_MAX")};

// The columns the window writes, in the order of rulesValues().
const QStringList kRulesColumns = kToleranceColumns
                                  + QStringList{QStringLiteral("IsAutoCaiJ"),    QStringLiteral("Jg_Times"),
                                                QStringLiteral("time1"),         QStringLiteral("time2"),
                                                QStringLiteral("time3"),         QStringLiteral("time4"),
                                                QStringLiteral("time5"),         QStringLiteral("errChul"),
                                                QStringLiteral("BackFileMeans"), QStringLiteral("BackFilePath"),
                                                QStringLiteral("IsDataBack"),    QStringLiteral("IsClear"),
                                                QStringLiteral("BackFileFormat")};

// Pointers into the given struct, so one loop can read or fill all six minutes; they stay valid
// only while that struct lives.
std::array<int *, 6> toleranceFields(AttendanceTolerances &t)
{
    return {&t.I_F_MAX, &t.I_B_MIN, &t.I_B_MAX, &t.O_F_MIN, &t.O_B_MAX, &t.O_F_MAX};
}

QVariantList rulesValues(const AttendanceRulesRow &r)
{
    // Copied because toleranceFields takes a non-const reference. The result has 19 values: six
    // minutes, the flag and interval, five times and six collection settings, one for each of the
    // 19 entries of kRulesColumns.
    AttendanceTolerances t = r.tolerances;
    QVariantList v;
    for (int *field : toleranceFields(t))
        v << *field;
    v << yn(r.IsAutoCaiJ) << r.Jg_Times;
    for (const QString &time : r.times)
        v << time;
    v << r.errChul << r.BackFileMeans << r.BackFilePath << yn(r.IsDataBack) << yn(r.IsClear) << r.BackFileFormat;
    return v;
}

AttendanceTolerances tolerancesOf(const QSqlRecord &r)
{
    AttendanceTolerances t;
    const auto fields = toleranceFields(t);
    for (int i = 0; i < kToleranceColumns.size(); ++i)
        *fields[i] = r.value(kToleranceColumns[i]).toInt(); // a null reads as 0
    return t;
}

AttendanceRulesRow rulesOf(const QSqlRecord &r)
{
    using values::text;
    AttendanceRulesRow row;
    row.tolerances = tolerancesOf(r);
    row.IsAutoCaiJ = isYes(text(r, "IsAutoCaiJ"));
    row.Jg_Times = text(r, "Jg_Times");
    // Columns time1 to time5 fill times[0] to times[4].
    for (int i = 0; i < 5; ++i)
        row.times[i] = r.value(QStringLiteral("time%1").arg(i + 1)).toString();
    row.errChul = text(r, "errChul");
    row.BackFileMeans = text(r, "BackFileMeans");
    row.BackFilePath = text(r, "BackFilePath");
    row.IsDataBack = isYes(text(r, "IsDataBack"));
    row.IsClear = isYes(text(r, "IsClear"));
    row.BackFileFormat = text(r, "BackFileFormat");
    return row;
}

const QString kRulesSelect = QStringLiteral("SELECT * FROM KQ_ioConfig LIMIT 1");

} // namespace

const QStringList &AttendanceRules::fileFormats()
{
    // A single entry, at index 0, which is the BackFileFormat a new row gets.
    static const QStringList formats = {QStringLiteral("设备号,工号,打卡时间(年-月-日 时:分:秒)")};
    return formats;
}

std::optional<AttendanceRulesRow> AttendanceRules::read()
{
    const auto r = m_db.row(kRulesSelect);
    if (!r)
        return std::nullopt;
    return rulesOf(*r);
}

AttendanceTolerances AttendanceRules::tolerances()
{
    // A store whose rules window was never opened has no row yet: its punches
    // are matched with the tolerances that row is made with, not with
    // windows of no width that no hand or machine punch ever falls in.
    const auto r = m_db.row(kRulesSelect);
    return r ? tolerancesOf(*r) : AttendanceRulesRow().tolerances;
}

void AttendanceRules::insertDefaults(const QString &programFolder)
{
    AttendanceRulesRow row;
    // A folder "app" is stored as "app/", one already ending in '/' as it is. The insert binds 19
    // placeholders from rulesValues and writes the five flag columns outside kRulesColumns as
    // literals.
    row.BackFilePath = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    m_db.exec(QStringLiteral("INSERT INTO KQ_ioConfig (") + kRulesColumns.join(QStringLiteral(", "))
                  + QStringLiteral(", IsEmployeKaoQin, isEmployeDingCan, isJiSGuaPai, isTransfer, isBackup) VALUES (")
                  + QStringLiteral("?, ").repeated(kRulesColumns.size()) + QStringLiteral("'y', 'y', 'y', 'n', 'n')"),
              rulesValues(row));
}

AttendanceRulesRow AttendanceRules::openOrCreate(const QString &programFolder)
{
    if (const auto row = read())
        return *row;
    // Looked at again under the lock: a second workstation finds the
    // first one's row.
    Db::Transaction tx(m_db);
    m_db.lockUntilCommit(QStringLiteral("KQ_ioConfig"));
    if (!m_db.row(kRulesSelect))
        insertDefaults(programFolder);
    tx.commit();
    // Read again after the commit, so the result is what is stored: this call's row, or the one
    // another workstation inserted first.
    return *read();
}

Refusal AttendanceRules::check(const AttendanceRulesRow &row)
{
    // With timed collection off nothing else is checked, so a blank interval or malformed times
    // can be saved.
    if (!row.IsAutoCaiJ)
        return {};
    if (row.Jg_Times.trimmed().isEmpty())
        return {QStringLiteral("间隔时间不能为空,请重新输入!")};
    for (int i = 0; i < 5; ++i) {
        if (!IsValidHHMM(row.times[i]))
            return {QStringLiteral("时间%1[").arg(i + 1) + row.times[i] + QStringLiteral("]无效格式,请重新输入!")};
    }
    return {};
}

bool AttendanceRules::save(const AttendanceRulesRow &row, Refusal *refusal)
{
    if (refusedBy(check(row), refusal))
        return false;
    // Should the row have been removed since the window opened, defaults are inserted first with
    // the row's own folder, so the UPDATE below has a row to overwrite.
    Db::Transaction tx(m_db);
    m_db.lockUntilCommit(QStringLiteral("KQ_ioConfig"));
    // The one row; made again should it have gone meanwhile.
    if (!m_db.row(kRulesSelect))
        insertDefaults(row.BackFilePath);
    // No WHERE clause, as the table holds the one row; the save also marks it untransferred and
    // unbacked.
    m_db.exec(QStringLiteral("UPDATE KQ_ioConfig SET ") + assignmentsOf(kRulesColumns)
                  + QStringLiteral(", isTransfer = 'n', isBackup = 'n'"),
              rulesValues(row));
    tx.commit();
    return true;
}

} // namespace lumba::hr
