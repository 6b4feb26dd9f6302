/*
 * Reads and writes attendance shifts in KQ_BanCi and checks them before they are saved. One list
 * of sixteen column descriptors, each a column name with a getter and a period index, drives both
 * the INSERT of a new shift and the column-by-column comparison that builds an UPDATE, so the two
 * always use the same columns in the same order. shiftOf reads those columns back by name from
 * rows selected with kSelect, which adds HotelID. shiftSaveRefusal and proposedShiftMinutes work
 * on the Shift alone and run no statement. names() files each name under shiftNameKey, so callers
 * must look codes up through that same function.
 */
#include "hr/Shifts.h"
#include "core/BillNo.h"
#include "core/BusinessDate.h"
#include "core/Db.h"
#include "hr/HrRows.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The columns of KQ_BanCi that the editor writes, with how to read each
// from a shift; HotelID and the markers are written once, with the row.
struct ShiftColumn
{
    QString name;
    // Takes the shift and the period index, so one plain function per kind of column can serve all
    // three periods.
    QVariant (*get)(const Shift &, int period);
    int period;
};

// Codes and times are written trimmed, so save() compares trimmed values and surrounding spaces
// alone never count as a change.
QVariant codeOf(const Shift &s, int) { return s.Bc_no.trimmed(); }
QVariant nameOf(const Shift &s, int) { return s.Bc_nm; }
QVariant minutesOf(const Shift &s, int) { return s.Bc_times; }
QVariant onDutyOf(const Shift &s, int p) { return s.periods[p].itime.trimmed(); }
QVariant offDutyOf(const Shift &s, int p) { return s.periods[p].otime.trimmed(); }
QVariant onPunchOf(const Shift &s, int p) { return yn(s.periods[p].lit); }
QVariant offPunchOf(const Shift &s, int p) { return yn(s.periods[p].lot); }
QVariant nightOf(const Shift &s, int) { return yn(s.ispass); }

// Built once, on first use, in the order Bc_no, Bc_nm, Bc_times, then itime, otime, lit, lot for
// periods one to three, then ispass. That is sixteen columns, and save() relies on the names and
// values lining up.
const QList<ShiftColumn> &shiftColumns()
{
    static const QList<ShiftColumn> columns = [] {
        QList<ShiftColumn> c = {{QStringLiteral("Bc_no"), codeOf, 0},
                                {QStringLiteral("Bc_nm"), nameOf, 0},
                                {QStringLiteral("Bc_times"), minutesOf, 0}};
        // Column suffixes are 1-based while the period index is 0-based: p 0 gives itime1 and
        // reads periods[0].
        for (int p = 0; p < 3; ++p) {
            const QString n = QString::number(p + 1);
            c.append({QStringLiteral("itime") + n, onDutyOf, p});
            c.append({QStringLiteral("otime") + n, offDutyOf, p});
            c.append({QStringLiteral("lit") + n, onPunchOf, p});
            c.append({QStringLiteral("lot") + n, offPunchOf, p});
        }
        c.append({QStringLiteral("ispass"), nightOf, 0});
        return c;
    }();
    return columns;
}

// Reads by column name rather than by position, so the SELECT's column order does not matter.
// Flags go through isYes, and HotelID is read only here, never written by an update.
Shift shiftOf(const QSqlRecord &r)
{
    Shift s;
    s.Bc_no = r.value(QStringLiteral("Bc_no")).toString();
    s.Bc_nm = r.value(QStringLiteral("Bc_nm")).toString();
    s.Bc_times = r.value(QStringLiteral("Bc_times")).toInt();
    for (int p = 0; p < 3; ++p) {
        const QString n = QString::number(p + 1);
        ShiftPeriod &period = s.periods[p];
        period.itime = r.value(QStringLiteral("itime") + n).toString();
        period.otime = r.value(QStringLiteral("otime") + n).toString();
        period.lit = isYes(r.value(QStringLiteral("lit") + n));
        period.lot = isYes(r.value(QStringLiteral("lot") + n));
    }
    s.ispass = isYes(r.value(QStringLiteral("ispass")));
    s.HotelID = r.value(QStringLiteral("HotelID")).toString();
    return s;
}

// kSelect ends at the table name, so callers can append either an ORDER BY or a WHERE clause.
const QString kSelect = QStringLiteral("SELECT Bc_no, Bc_nm, Bc_times, itime1, otime1, itime2, otime2, itime3, otime3, "
                                       "lit1, lot1, lit2, lot2, lit3, lot3, ispass, HotelID FROM KQ_BanCi");

} // namespace

QString shiftSaveRefusal(const Shift &shift)
{
    if (shift.Bc_no.trimmed().isEmpty())
        return QStringLiteral("请输入班次编号!");
    if (shift.Bc_nm.trimmed().isEmpty())
        return QStringLiteral("请输入班次名称!");
    // Periods are checked in order, on duty before off duty, so the message names the first bad
    // time. The time is quoted as typed, untrimmed. An empty time is allowed.
    for (const ShiftPeriod &p : shift.periods) {
        for (const QString &time : {p.itime, p.otime}) {
            if (!time.trimmed().isEmpty() && !IsValidHHMM(time.trimmed()))
                return QLatin1Char('[') + time + QStringLiteral("]无效的时间,请重新输入!");
        }
    }
    return {};
}

std::optional<int> proposedShiftMinutes(const std::array<ShiftPeriod, 3> &periods)
{
    int sum = 0;
    try {
        // A worked example: 08:00–12:00 gives 720 − 480 = 240, and 13:00–17:00 gives 1020 − 780 =
        // 240. For a third period of 22:00–02:00, 120 − 1320 = −1200, then adding 1440 gives 240,
        // so the total is 720.
        for (int p = 0; p < 3; ++p) {
            const QString on = periods[p].itime.trimmed();
            const QString off = periods[p].otime.trimmed();
            if (on.isEmpty() || off.isEmpty())
                continue;
            const int start = HHMMToMinutes(on);
            const int end = HHMMToMinutes(off);
            sum += end - start;
            if (p == 2 && start >= end)
                sum += 1440;
        }
    } catch (const ConversionError &) {
        return std::nullopt;
    }
    // Periods one and two may add negative amounts. Only the final total is checked, so
    // 12:00–08:00 in period one alone gives −240 and an empty result.
    if (sum < 0)
        return std::nullopt;
    return sum;
}

QString shiftNameKey(const QString &code)
{
    return code.trimmed().toUpper();
}

QList<Shift> ShiftBook::list()
{
    QList<Shift> out;
    for (const QSqlRecord &r : m_db.rows(kSelect + QStringLiteral(" ORDER BY Bc_no")))
        out.append(shiftOf(r));
    return out;
}

std::optional<Shift> ShiftBook::find(const QString &code)
{
    // The code is bound trimmed, matching how save() writes it.
    const auto r = m_db.row(kSelect + QStringLiteral(" WHERE Bc_no = ?"), {code.trimmed()});
    if (!r)
        return std::nullopt;
    return shiftOf(*r);
}

Shift ShiftBook::startNew(const Clock &clock, const QString &hotelId)
{
    Shift s;
    // Only the code and the store are set. The other fields keep Shift's defaults, such as 480
    // minutes and every flag off.
    s.Bc_no = GetBillNo(m_db, clock, QString::fromLatin1(kShiftCodePrefix));
    s.HotelID = hotelId;
    return s;
}

void ShiftBook::save(const Shift &shift, const Shift *original)
{
    Db::Transaction tx(m_db);
    if (!original) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (const ShiftColumn &c : shiftColumns()) {
            names << c.name;
            marks << QStringLiteral("?");
            values << c.get(shift, c.period);
        }
        // Sixteen placeholders for the descriptor columns plus one for HotelID, which is bound
        // last. Both markers start as 'n'.
        m_db.exec(QStringLiteral("INSERT INTO KQ_BanCi (") + names.join(QStringLiteral(", "))
                      + QStringLiteral(", HotelID, isTransfer, isBackup) VALUES (") + marks.join(QStringLiteral(", "))
                      + QStringLiteral(", ?, 'n', 'n')"),
                  values + QVariantList{shift.HotelID});
        tx.commit();
        return;
    }
    // Only the columns the operator changed: another workstation's change
    // of the others stays.
    QStringList sets;
    QVariantList values;
    for (const ShiftColumn &c : shiftColumns()) {
        const QVariant now = c.get(shift, c.period);
        // Compares what each getter reads from the edited and the original shift, so a renamed
        // code appears among the SETs. The WHERE below still uses the original code.
        if (now != c.get(*original, c.period)) {
            sets << c.name + QStringLiteral(" = ?");
            values << now;
        }
    }
    // With nothing changed, no statement runs and the transaction is not committed.
    if (sets.isEmpty())
        return;
    const QString sql = QStringLiteral("UPDATE KQ_BanCi SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(", isTransfer = 'n', isBackup = 'n' WHERE Bc_no = ?");
    // Zero affected rows means the original code no longer exists. The throw leaves the
    // transaction uncommitted.
    if (m_db.execAffected(sql, values + QVariantList{original->Bc_no.trimmed()}) != 1)
        throw DbError(QStringLiteral("the shift is no longer there"), sql);
    tx.commit();
}

int ShiftBook::remove(const QString &code)
{
    return m_db.execAffected(QStringLiteral("DELETE FROM KQ_BanCi WHERE Bc_no = ?"), {code.trimmed()});
}

QHash<QString, QString> ShiftBook::names()
{
    QHash<QString, QString> out;
    // Keys are trimmed and upper-cased, so two codes differing only in case or spaces share one
    // key, and the later row read replaces the earlier.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT Bc_no, Bc_nm FROM KQ_BanCi")))
        out.insert(shiftNameKey(r.value(0).toString()), r.value(1).toString().trimmed());
    return out;
}

} // namespace lumba::hr
