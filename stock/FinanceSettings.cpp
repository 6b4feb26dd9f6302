/*
 * Maintains the finance master tables: the KeMu and ZhaiYao code trees, the income and expense
 * types, and the settlement types. Both trees go through one table descriptor, so reading and
 * numbering them share code. New types take time-stamped keys: a free key is drawn when the editor
 * opens, and the key is inserted again on save in case another workstation took it meanwhile. Rows
 * flagged as system keep their names on update and are refused on delete.
 */
#include "stock/FinanceSettings.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/TimeStampedKey.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

struct TreeTable
{
    QString table, code, name, tooDeep;
};

// Any value other than Subjects selects the ZhaiYao table.
TreeTable treeTable(FinanceTree which)
{
    if (which == FinanceTree::Subjects)
        return {QStringLiteral("CW_CwKm"), QStringLiteral("KeMuTreeID"), QStringLiteral("KeMuName"),
                QStringLiteral("科目级数不能超过四级!")};
    return {QStringLiteral("CW_zhaiYaoBiao"), QStringLiteral("ZhaiYaoID"), QStringLiteral("ZhaiYaoName"),
            QStringLiteral("摘要级数不能超过四级!")};
}

// Types the operator adds: "A" and the time of day, with milliseconds for
// the income and expense types, whole seconds for the settlement types.
TimeStampedKey typeKey()
{
    // The editor shows the millisecond time after "A", which saveType reads back as "HHmmsszzz".
    return {QStringLiteral("A"), TimeStampedKey::Date::None, TimeStampedKey::Time::Millis};
}

TimeStampedKey checkTypeKey()
{
    // Whole seconds, matching the "HHmmss" read back in saveCheckType.
    return {QStringLiteral("A"), TimeStampedKey::Date::None, TimeStampedKey::Time::Seconds};
}

// Deletes the row of the key when the condition says it is the operator's
// own; refused when the row is one of the system's.
MasterResult deleteUnlessSystem(Db &db, const QString &table, const QString &key, const QString &ownRow, const QString &id)
{
    // ownRow is pasted as SQL text and callers pass fixed conditions. When nothing is deleted, the
    // count tells a system row, which is refused, from one already gone, which counts as done.
    if (db.execAffected(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3").arg(table, key, ownRow), {id}) == 1)
        return MasterResult::ok();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {id}).toInt() > 0)
        return MasterResult::refused(QStringLiteral("系统定义方式,不能删除!"));
    return MasterResult::ok();
}

} // namespace

FinanceSettings::FinanceSettings(Db &store, const Clock &clock) : m_db(store), m_clock(clock) {}

QList<TreeNode> FinanceSettings::tree(FinanceTree which, bool withCode)
{
    const TreeTable t = treeTable(which);
    const bool subjects = which == FinanceTree::Subjects;
    // Codes longer than 16 characters are left out, and rows come in code order so the tree
    // builder sees parents before children. For the ZhaiYao table the third column repeats the
    // code and is not used.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE LENGTH(%1) <= 16 ORDER BY %1")
                                .arg(t.code, t.name, subjects ? QStringLiteral("KeMuID") : t.code, t.table));
    QList<TreeNode> rows;
    while (q.next()) {
        TreeNode n;
        n.key = q.value(0).toString();
        // With withCode, a KeMu node reads "KeMuID KeMuName". ZhaiYao nodes always show the name
        // only.
        n.text = subjects && withCode ? q.value(2).toString() + QLatin1Char(' ') + q.value(1).toString()
                                      : q.value(1).toString();
        rows << n;
    }
    return treeFromCodes(rows, 4);
}

std::optional<QString> FinanceSettings::nextCode(FinanceTree which, const QString &parent, QString *refusal)
{
    const TreeTable t = treeTable(which);
    return nextTreeCode(m_db, t.table, t.code, parent, t.tooDeep, refusal);
}

std::optional<SubjectRow> FinanceSettings::subject(const QString &treeId)
{
    const auto r = m_db.row(QStringLiteral("SELECT KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem "
                                           "FROM CW_CwKm WHERE KeMuTreeID = ?"),
                            {treeId});
    if (!r)
        return std::nullopt;
    SubjectRow s;
    s.KeMuTreeID = r->value(0).toString();
    s.KeMuID = r->value(1).toString();
    s.KeMuName = r->value(2).toString();
    // Any flag other than "out", after trimming and lowering case, is shown as "in"; NULL also
    // becomes "in".
    s.YeFxFlag = r->value(3).toString().trimmed().toLower() == QLatin1String("out") ? QStringLiteral("out")
                                                                                     : QStringLiteral("in");
    s.isLastNode = isYes(r->value(4));
    s.isStop = isYes(r->value(5));
    s.IsSystem = isYes(r->value(6));
    return s;
}

MasterResult FinanceSettings::saveSubject(const SubjectRow &row)
{
    const QString code = row.KeMuID.trimmed();
    const QString refusal = QStringLiteral("请输入科目代码,科目代码不能重复!");
    // An empty code and a duplicate code get the same refusal text.
    if (code.isEmpty())
        return MasterResult::refused(refusal);
    Db::Transaction tx(m_db);
    // Two workstations giving one code at once: the second sees the first's.
    m_db.lockUntilCommit(QStringLiteral("CW_CwKm"));
    // The row's own tree id is excluded, so saving a subject under its unchanged code is not a
    // duplicate.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CwKm WHERE KeMuID = ? AND KeMuTreeID <> ?"), {code, row.KeMuTreeID})
            .toInt()
        > 0)
        return MasterResult::refused(refusal);
    // A new row is always stored with IsSystem 'n'. On conflict, a system row keeps its KeMuID and
    // KeMuName, while the flags still take the new values. IsSystem itself is never overwritten.
    m_db.exec(QStringLiteral("INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem, "
                             "isBackup, isTransfer) VALUES (?, ?, ?, ?, ?, ?, 'n', 'n', 'n') "
                             "ON CONFLICT (KeMuTreeID) DO UPDATE SET "
                             "KeMuID = CASE WHEN CW_CwKm.IsSystem = 'y' THEN CW_CwKm.KeMuID ELSE excluded.KeMuID END, "
                             "KeMuName = CASE WHEN CW_CwKm.IsSystem = 'y' THEN CW_CwKm.KeMuName ELSE excluded.KeMuName END, "
                             "YeFxFlag = excluded.YeFxFlag, isLastNode = excluded.isLastNode, isStop = excluded.isStop, "
                             "isBackup = 'n', isTransfer = 'n'"),
              {row.KeMuTreeID, code, row.KeMuName, row.YeFxFlag, yn(row.isLastNode), yn(row.isStop)});
    tx.commit();
    return MasterResult::ok();
}

void FinanceSettings::deleteSubject(const QString &treeId)
{
    m_db.exec(QStringLiteral("DELETE FROM CW_CwKm WHERE KeMuTreeID = ?"), {treeId});
}

std::optional<SummaryRow> FinanceSettings::summary(const QString &id)
{
    const auto r = m_db.row(QStringLiteral("SELECT ZhaiYaoID, ZhaiYaoName FROM CW_zhaiYaoBiao WHERE ZhaiYaoID = ?"), {id});
    if (!r)
        return std::nullopt;
    return SummaryRow{r->value(0).toString(), r->value(1).toString()};
}

void FinanceSettings::saveSummary(const SummaryRow &row)
{
    // Insert or rename in one statement: an existing ZhaiYaoID takes the new name.
    m_db.exec(QStringLiteral("INSERT INTO CW_zhaiYaoBiao (ZhaiYaoID, ZhaiYaoName, isBackup, isTransfer) VALUES (?, ?, 'n', 'n') "
                             "ON CONFLICT (ZhaiYaoID) DO UPDATE SET ZhaiYaoName = excluded.ZhaiYaoName, isBackup = 'n', "
                             "isTransfer = 'n'"),
              {row.ZhaiYaoID, row.ZhaiYaoName});
}

void FinanceSettings::deleteSummary(const QString &id)
{
    m_db.exec(QStringLiteral("DELETE FROM CW_zhaiYaoBiao WHERE ZhaiYaoID = ?"), {id});
}

InOutTypeRow FinanceSettings::newType()
{
    InOutTypeRow t;
    // Drawn from the clock and checked against CW_InOutType when the editor opens; the save may
    // still move it.
    t.InOutTypeID = typeKey().freeKey(m_db, m_clock, QStringLiteral("CW_InOutType"), QStringLiteral("InOutTypeID"));
    return t;
}

bool FinanceSettings::saveType(InOutTypeRow &row, bool inserting)
{
    Db::Transaction tx(m_db);
    if (inserting) {
        // mid(1) drops the leading "A" to recover the shown time. The key that insert actually
        // stores is written back into the row, so the caller sees the final key.
        row.InOutTypeID = typeKey().insert(
            m_db, shownMoment(row.InOutTypeID.mid(1), QStringLiteral("HHmmsszzz"), m_clock),
            QStringLiteral("INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo, isBackup, "
                           "isTransfer) VALUES (?, ?, 'n', ?, ?, ?, 'n', 'n') ON CONFLICT (InOutTypeID) DO NOTHING"),
            {row.InOutTypeID, row.InOutTypeName, yn(row.isStop), row.ShowOrder, row.Memo});
    } else {
        // A type deleted on another workstation meanwhile is not there to
        // save: nothing is written.
        if (m_db.execAffected(QStringLiteral("UPDATE CW_InOutType SET InOutTypeName = CASE WHEN isSystem = 'y' THEN "
                                             "InOutTypeName ELSE ? END, isStop = ?, ShowOrder = ?, Memo = ?, isBackup = 'n', "
                                             "isTransfer = 'n' WHERE InOutTypeID = ?"),
                              {row.InOutTypeName, yn(row.isStop), row.ShowOrder, row.Memo, row.InOutTypeID})
            != 1)
            return false;
    }
    tx.commit();
    return true;
}

MasterResult FinanceSettings::deleteType(const QString &typeId)
{
    // A NULL isSystem counts as the operator's own.
    return deleteUnlessSystem(m_db, QStringLiteral("CW_InOutType"), QStringLiteral("InOutTypeID"),
                              QStringLiteral("COALESCE(isSystem, 'n') <> 'y'"), typeId);
}

QList<CheckTypeRow> FinanceSettings::checkTypes()
{
    QList<CheckTypeRow> out;
    // The P and Q kinds are hidden from this list, matching the conditions deleteCheckType
    // refuses.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName, ShowOrder, isWaiBi, ToRmbRate, isBankCard, IsSystem, "
                                           "isStop, Memo FROM CW_CheckoutType "
                                           "WHERE COALESCE(IsSystem, '') NOT IN ('P1', 'P2', 'P3', 'Q1', 'Q2', 'Q3') "
                                           "ORDER BY ShowOrder, CheckTypeID"));
    while (q.next()) {
        CheckTypeRow c;
        c.CheckTypeID = q.value(0).toString();
        c.CheckTypeName = q.value(1).toString();
        c.ShowOrder = q.value(2).toInt();
        c.isWaiBi = isYes(q.value(3));
        // A NULL rate reads as 1 yuan, so a type saved without a rate converts one to one.
        c.ToRmbRate = q.value(4).isNull() ? Money::fromYuan(1) : Money::fromVariant(q.value(4));
        c.isBankCard = isYes(q.value(5));
        c.IsSystem = q.value(6).toString();
        c.isStop = isYes(q.value(7));
        c.Memo = q.value(8).toString();
        out << c;
    }
    return out;
}

CheckTypeRow FinanceSettings::newCheckType()
{
    CheckTypeRow c;
    c.CheckTypeID = checkTypeKey().freeKey(m_db, m_clock, QStringLiteral("CW_CheckoutType"), QStringLiteral("CheckTypeID"));
    return c;
}

bool FinanceSettings::saveCheckType(CheckTypeRow &row, bool inserting)
{
    Db::Transaction tx(m_db);
    if (inserting) {
        // New settlement types start with fixed group, value and MokuanID 'KF' fields, and an
        // IsSystem of 'n'.
        row.CheckTypeID = checkTypeKey().insert(
            m_db, shownMoment(row.CheckTypeID.mid(1), QStringLiteral("HHmmss"), m_clock),
            QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, CheckTypeEnID, CheckTypeEnName, "
                           "CheckGroupID, ShowOrder, ToRmbRate, isWaiBi, isBankCard, isDeposit, SaleValue, CheckValue, "
                           "MokuanID, isStop, IsSystem, Memo, isTransfer, isBackup) "
                           "VALUES (?, ?, '', '', '', ?, ?, ?, ?, 'n', 0, 0, 'KF', ?, 'n', ?, 'n', 'n') "
                           "ON CONFLICT (CheckTypeID) DO NOTHING"),
            {row.CheckTypeID, row.CheckTypeName, row.ShowOrder, row.ToRmbRate.toVariant(), yn(row.isWaiBi),
             yn(row.isBankCard), yn(row.isStop), row.Memo});
    } else {
        // A system type keeps its name; 0 affected rows means the row is gone and nothing is
        // committed.
        if (m_db.execAffected(QStringLiteral("UPDATE CW_CheckoutType SET "
                                             "CheckTypeName = CASE WHEN IsSystem = 'y' THEN CheckTypeName ELSE ? END, "
                                             "ShowOrder = ?, ToRmbRate = ?, isWaiBi = ?, isBankCard = ?, isStop = ?, Memo = ?, "
                                             "isTransfer = 'n', isBackup = 'n' WHERE CheckTypeID = ?"),
                              {row.CheckTypeName, row.ShowOrder, row.ToRmbRate.toVariant(), yn(row.isWaiBi),
                               yn(row.isBankCard), yn(row.isStop), row.Memo, row.CheckTypeID})
            != 1)
            return false;
    }
    tx.commit();
    return true;
}

MasterResult FinanceSettings::deleteCheckType(const QString &checkTypeId)
{
    // A system type ("y") cannot be deleted; one whose flag is blank is
    // the operator's own. The ticket and coupon kinds are not this page's.
    return deleteUnlessSystem(m_db, QStringLiteral("CW_CheckoutType"), QStringLiteral("CheckTypeID"),
                              QStringLiteral("lower(COALESCE(TRIM(IsSystem), '')) NOT IN ('y', 'p1', 'p2', 'p3', 'q1', 'q2', 'q3')"),
                              checkTypeId);
}

} // namespace lumba::stock
