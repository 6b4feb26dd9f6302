/*
 * Reads and changes the monthly roster table KQ_EmployeBC for the roster dialogs: two queries list
 * a tree node's employees without and with a roster of a month, and the actions insert, copy,
 * delete, change or swap rows. The multi-row actions run in a Db::Transaction and commit only as
 * their last step, so a thrown DbError or an early false return leaves it uncommitted. insertRow
 * and writeDays store a blank day as null and set isTransfer and isBackup to 'n'.
 */
#include "hr/RosterPlanning.h"
#include "core/Db.h"
#include "hr/CorpTree.h"
#include "hr/HrRows.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// A day's code as stored: null for a day without a shift.
QVariant dayValue(const QString &code)
{
    // A whitespace-only code becomes a null QVariant of string type; any other code is stored
    // trimmed, e.g. " A " as "A".
    const QString c = code.trimmed();
    return c.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c);
}

// The condition of a tree node on a table's columns: the company's HotelID
// or the department's DepartmentSN as a prefix.
SqlFilter nodeCondition(const QString &nodeKey, const QString &alias)
{
    // A company node filters on HotelID and a department node on DepartmentSN, both as a LIKE
    // prefix with '!' as escape, so a department key also matches departments whose numbers start
    // with it.
    const NodeKey k = parseNodeKey(nodeKey);
    SqlFilter f;
    f.andAlso(alias + (k.isCompany ? QStringLiteral("HotelID") : QStringLiteral("DepartmentSN"))
                  + QStringLiteral(" LIKE ? ESCAPE '!'"),
              {likePrefix(k.code)});
    return f;
}

PlanEmployee planEmployeeOf(const QSqlRecord &r)
{
    // Relies on both SELECTs below listing number, name, department number, department name and
    // store in this order.
    return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
            r.value(4).toString()};
}

const QString kRosterLock = QStringLiteral("KQ_EmployeBC");

} // namespace

QList<PlanEmployee> RosterPlanning::withoutRoster(const QString &nodeKey, const QString &yymm)
{
    SqlFilter f;
    // A null isOnline counts as on the job, and 'Y' passes as well as 'y'.
    f.andAlso(QStringLiteral("LOWER(COALESCE(e.isOnline, 'y')) = 'y'"));
    // The NOT EXISTS has no department condition, so a roster of the month under any department
    // excludes the employee.
    f.andAlso(QStringLiteral("NOT EXISTS (SELECT 1 FROM KQ_EmployeBC r WHERE r.yymm = ? AND r.EmployeSN = e.EmployeSN)"),
              {yymm});
    const SqlFilter node = nodeCondition(nodeKey, QStringLiteral("e."));
    f.andAlso(node.where, node.params);
    QList<PlanEmployee> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT e.EmployeSN, e.EmployeName, e.DepartmentSN, "
                                                        "e.DepartmentName, e.HotelID FROM HR_Employe e")
                                             + f.clause() + QStringLiteral(" ORDER BY e.ShowOrder, e.EmployeSN"),
                                         f.params))
        out.append(planEmployeeOf(r));
    return out;
}

QList<PlanEmployee> RosterPlanning::withRoster(const QString &nodeKey, const QString &yymm)
{
    SqlFilter f;
    // The LEFT JOIN keeps roster rows without an employee record, and COALESCE turns their null
    // flag into 'y', so they are listed; the node test uses the roster row's own store and
    // department.
    f.andAlso(QStringLiteral("LOWER(COALESCE(b.isOnline, 'y')) = 'y'"));
    f.andAlso(QStringLiteral("a.yymm = ?"), {yymm});
    const SqlFilter node = nodeCondition(nodeKey, QStringLiteral("a."));
    f.andAlso(node.where, node.params);
    QList<PlanEmployee> out;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT a.EmployeSN, a.EmployeName, a.DepartmentSN, a.DepartmentName, a.HotelId "
                                  "FROM KQ_EmployeBC a LEFT JOIN HR_Employe b ON a.EmployeSN = b.EmployeSN")
                       + f.clause() + QStringLiteral(" ORDER BY a.EmployeSN"),
                   f.params))
        out.append(planEmployeeOf(r));
    return out;
}

void RosterPlanning::insertRow(const QString &yymm, const PlanEmployee &e, const QString &hotelId,
                               const std::array<QString, kRosterDays> &days)
{
    QStringList marks;
    // Six head columns plus one mark per day, matching rosterColumns() without alias; the two
    // flags are literals.
    for (int i = 0; i < 6 + kRosterDays; ++i)
        marks << QStringLiteral("?");
    // Only the number is trimmed; the store comes from the hotelId argument, not from e, so copy
    // can pass the source's store.
    QVariantList values = {yymm, e.EmployeSN.trimmed(), e.EmployeName, e.DepartmentSN, e.DepartmentName, hotelId};
    for (const QString &code : days)
        values << dayValue(code);
    m_db.exec(QStringLiteral("INSERT INTO KQ_EmployeBC (") + rosterColumns()
                  + QStringLiteral(", isTransfer, isBackup) VALUES (") + marks.join(QStringLiteral(", "))
                  + QStringLiteral(", 'n', 'n')"),
              values);
}

void RosterPlanning::writeDays(const QString &yymm, const QString &employeSN, const std::array<QString, kRosterDays> &days)
{
    QStringList sets;
    QVariantList values;
    for (int d = 1; d <= kRosterDays; ++d) {
        sets << dayColumn(d) + QStringLiteral(" = ?");
        values << dayValue(days[d - 1]);
    }
    const QString sql = QStringLiteral("UPDATE KQ_EmployeBC SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(", isTransfer = 'n', isBackup = 'n' WHERE yymm = ? AND EmployeSN = ?");
    // Any count but one throws, so swap's transaction ends uncommitted and neither row is left
    // half-swapped.
    if (m_db.execAffected(sql, values + QVariantList{yymm, employeSN}) != 1)
        throw DbError(QStringLiteral("the roster row is no longer there"), sql);
}

void RosterPlanning::schedule(const QString &yymm, const QList<PlanEmployee> &employees, const QString &shiftCode,
                              const QList<int> &days)
{
    // Days outside 1..kRosterDays are ignored and unlisted days stay empty, stored as null; e.g.
    // days {1, 15, 40} with shift A fill days 1 and 15 only.
    std::array<QString, kRosterDays> codes;
    for (int d : days)
        if (d >= 1 && d <= kRosterDays)
            codes[d - 1] = shiftCode.trimmed();
    Db::Transaction tx(m_db);
    for (const PlanEmployee &e : employees)
        insertRow(yymm, e, e.HotelId, codes);
    tx.commit();
}

bool RosterPlanning::copy(const QString &yymm, const QString &sourceSN, const QList<PlanEmployee> &targets)
{
    Db::Transaction tx(m_db);
    const std::optional<RosterRow> source = RosterBook(m_db).find(yymm, sourceSN);
    if (!source)
        return false;
    for (const PlanEmployee &e : targets)
        insertRow(source->yymm, e, source->HotelId, source->days);
    tx.commit();
    return true;
}

int RosterPlanning::remove(const QString &yymm, const QStringList &employeSNs)
{
    Db::Transaction tx(m_db);
    int removed = 0;
    RosterBook book(m_db);
    for (const QString &sn : employeSNs)
        removed += book.remove(yymm, sn);
    tx.commit();
    return removed;
}

int RosterPlanning::changeDays(const QString &yymm, const QString &employeSN, const QMap<int, QString> &days)
{
    QStringList sets;
    QVariantList values;
    for (auto it = days.begin(); it != days.end(); ++it) {
        // Out-of-range day numbers are dropped; when none remain no statement runs and 0 is
        // returned. QMap walks keys in ascending order.
        if (it.key() < 1 || it.key() > kRosterDays)
            continue;
        sets << dayColumn(it.key()) + QStringLiteral(" = ?");
        values << dayValue(it.value());
    }
    if (sets.isEmpty())
        return 0;
    return m_db.execAffected(QStringLiteral("UPDATE KQ_EmployeBC SET ") + sets.join(QStringLiteral(", "))
                                 + QStringLiteral(", isTransfer = 'n', isBackup = 'n' WHERE yymm = ? AND EmployeSN = ?"),
                             values + QVariantList{yymm, employeSN});
}

bool RosterPlanning::swap(const QString &yymmA, const QString &employeSNA, const QString &yymmB,
                          const QString &employeSNB)
{
    Db::Transaction tx(m_db);
    // Two swaps over the same rows at once must not interleave their reads
    // and writes.
    m_db.lockUntilCommit(kRosterLock);
    RosterBook book(m_db);
    const std::optional<RosterRow> a = book.find(yymmA, employeSNA);
    const std::optional<RosterRow> b = a ? book.find(yymmB, employeSNB) : std::nullopt;
    if (!a || !b)
        return false;
    // Both rows are read before either write, so each receives the other's original days; swapping
    // a row with itself rewrites its days unchanged.
    writeDays(a->yymm, a->EmployeSN, b->days);
    writeDays(b->yymm, b->EmployeSN, a->days);
    tx.commit();
    return true;
}

} // namespace lumba::hr
