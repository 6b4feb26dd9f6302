/*
 * Maintains the stock master data on the store database: the branch-and-warehouse tree, warehouse
 * records and their codes, units, unit conversions and supplier types. Warehouse codes are built
 * from three-character segments, so a code's parent is the code minus its last three characters,
 * and branch HotelIDs nest the same way; warehouseTree links nodes by these prefixes. Each save
 * validates the row, opens a Db::Transaction and commits only at its end, so a refusal returned
 * midway leaves that save's writes uncommitted. Warehouse saves and deletes also lock
 * CK_Warehouse, so code drawing and the checks see no concurrent change.
 */
#include "stock/StockSettings.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "core/OperatorSession.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace lumba::stock {

namespace {

// Each warehouse level adds this many characters to the code: "001" at the top, "001002" below it.
constexpr int kWarehouseSegment = 3;
// Three levels of three characters cap a warehouse code at nine characters; nextWarehouseCode
// refuses a parent that is already that long.
constexpr int kWarehouseLevels = 3;
// Each sub-branch HotelID extends its parent's HotelID by this many characters.
constexpr int kBranchSegment = 3;
// Appended to a branch's HotelID to form its tree key, which keeps branch keys apart from
// warehouse codes.
const QString kCorp = QStringLiteral("Corp");

} // namespace

StockSettings::StockSettings(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

// Builds a flat list whose parent fields are indices into the same list, filled depth-first: the
// root branch, its warehouses, then each sub-branch in the same way. Example with root "H01":
// branch "H01" goes to index 0 with parent -1, its warehouse "001" to index 1 with parent 0, and
// branch "H01002" follows with parent 0.
QList<TreeNode> StockSettings::warehouseTree(const QString &rootHotelID)
{
    QList<TreeNode> out;
    const QString root = rootHotelID.trimmed();
    // A blank root yields an empty tree without touching the database.
    if (root.isEmpty())
        return out;
    // The branches: the root and two levels of sub-branches, by code.
    QList<TreeNode> branches;
    {
        // The three length values pick the root itself and exactly two levels of sub-branches, so
        // deeper branches are never read. ORDER BY puts the root first, because a prefix sorts
        // before its extensions.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp WHERE HotelID LIKE ? ESCAPE '!' "
                                               "AND LENGTH(HotelID) IN (?, ?, ?) ORDER BY HotelID"),
                                {likePrefix(root), int(root.size()), int(root.size()) + kBranchSegment,
                                 int(root.size()) + 2 * kBranchSegment});
        while (q.next()) {
            TreeNode n;
            n.hotelId = q.value(0).toString();
            n.key = n.hotelId + kCorp;
            n.text = q.value(1).toString();
            n.branch = true;
            branches << n;
        }
    }
    // When the root itself is not in HR_Corp, only its sub-branches matched; there is nothing to
    // hang them from, so the tree is empty.
    if (branches.isEmpty() || branches.first().hotelId.size() != root.size())
        return out;
    // The warehouses of those branches, by branch and code.
    QHash<QString, QList<TreeNode>> byBranch;
    {
        // One statement reads the warehouses of every branch under the root, sorted so that within
        // a branch each parent code comes before the codes that extend it.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT w.WarehouseID, w.WarehouseName, w.HotelID FROM CK_Warehouse w "
                                               "WHERE w.HotelID LIKE ? ESCAPE '!' AND LENGTH(w.WarehouseID) IN (3, 6, 9) "
                                               "ORDER BY w.HotelID, w.WarehouseID"),
                                {likePrefix(root)});
        while (q.next()) {
            TreeNode n;
            n.key = q.value(0).toString();
            n.text = q.value(1).toString();
            n.hotelId = q.value(2).toString();
            // Grouped under the lower-cased HotelID so that branch lookups ignore case differences
            // between HR_Corp and CK_Warehouse.
            byBranch[n.hotelId.toLower()] << n;
        }
    }
    // Each branch node, then its warehouses (a child under its parent of the
    // same branch), then its sub-branches.
    QHash<QString, int> branchAt; // folded HotelID -> index in out
    // Places one branch's warehouses after it: a three-character code hangs under the branch, a
    // longer one under the already placed warehouse whose code is its own minus the last segment,
    // matched without regard to case.
    const auto addWarehouses = [&](int branchIndex, const QString &hotelId) {
        QHash<QString, int> at;
        for (const TreeNode &w : byBranch.value(hotelId.toLower())) {
            TreeNode n = w;
            if (w.key.size() == kWarehouseSegment) {
                n.parent = branchIndex;
            } else {
                const auto p = at.constFind(w.key.left(w.key.size() - kWarehouseSegment).toLower());
                // A warehouse whose parent code is not among this branch's placed warehouses is
                // dropped, and with it everything below it, since their parents are then missing
                // too.
                if (p == at.cend())
                    continue;
                n.parent = *p;
            }
            // The position in out is recorded before appending, so later children can point at it.
            at.insert(n.key.toLower(), int(out.size()));
            out << n;
        }
    };
    // Branches come in code order, so a parent branch precedes its children;
    // the children are placed after the parent's warehouses.
    std::function<void(int)> addBranch = [&](int b) {
        const TreeNode &br = branches.at(b);
        TreeNode n = br;
        // The root gets -1; a sub-branch points at the branch whose HotelID is its own minus the
        // last segment, which is already placed because addBranch walks parents before children.
        n.parent = br.hotelId.size() == root.size() ? -1 : branchAt.value(br.hotelId.left(br.hotelId.size() - kBranchSegment).toLower(), -1);
        const int index = int(out.size());
        branchAt.insert(br.hotelId.toLower(), index);
        out << n;
        addWarehouses(index, br.hotelId);
        // Scans all later branches for direct children (one segment longer, same prefix regardless
        // of case) and recurses into each, so every sub-branch follows its parent's warehouses and
        // its earlier siblings' subtrees.
        for (int c = b + 1; c < branches.size(); ++c) {
            const TreeNode &child = branches.at(c);
            if (child.hotelId.size() == br.hotelId.size() + kBranchSegment
                && child.hotelId.left(br.hotelId.size()).compare(br.hotelId, Qt::CaseInsensitive) == 0)
                addBranch(c);
        }
    };
    // Index 0 is the root, as the check above ensures.
    addBranch(0);
    return out;
}

// Reads one warehouse by its exact code; the flag columns are turned into bools by isYes.
std::optional<WarehouseRow> StockSettings::warehouse(const QString &warehouseID)
{
    const auto r = m_db.row(QStringLiteral("SELECT WarehouseID, WarehouseName, Place, CkHlpCode, HotelID, isStop, isSystem, "
                                           "isProducePartCK FROM CK_Warehouse WHERE WarehouseID = ?"),
                            {warehouseID});
    if (!r)
        return std::nullopt;
    WarehouseRow w;
    w.WarehouseID = r->value(0).toString();
    w.WarehouseName = r->value(1).toString();
    w.Place = r->value(2).toString();
    w.CkHlpCode = r->value(3).toString();
    w.HotelID = r->value(4).toString();
    w.isStop = isYes(r->value(5));
    w.isSystem = isYes(r->value(6));
    w.isProducePartCK = isYes(r->value(7));
    return w;
}

std::optional<QString> StockSettings::nextWarehouseCode(const QString &parent, QString *refusal)
{
    // A nine-character parent is already at the deepest level, so no child code can be drawn under
    // it.
    if (parent.size() >= kWarehouseSegment * kWarehouseLevels) {
        if (refusal)
            *refusal = QStringLiteral("一个店内的仓库最多支持四级!");
        return std::nullopt;
    }
    // The highest existing child code under the parent, across all branches since HotelID is not
    // filtered; for codes of equal width made of digits, the string MAX is also the numeric one.
    const QString greatest =
        m_db.scalar(QStringLiteral("SELECT MAX(WarehouseID) FROM CK_Warehouse WHERE WarehouseID LIKE ? ESCAPE '!' "
                                   "AND LENGTH(WarehouseID) = ?"),
                    {likePrefix(parent), int(parent.size()) + kWarehouseSegment})
            .toString();
    // No child yet: the first code is the parent plus "001", or just "001" for an empty parent.
    if (greatest.isEmpty())
        return parent + QStringLiteral("001");
    bool ok = false;
    // Example: greatest "001004" gives n = 4 and the result "001005"; a last segment of "999", or
    // one that is not a number, is refused.
    const int n = greatest.right(kWarehouseSegment).toInt(&ok);
    if (!ok || n >= 999) {
        if (refusal)
            *refusal = QStringLiteral("该级编码已用完!");
        return std::nullopt;
    }
    // The new code keeps the greatest code's prefix and pads n + 1 to three digits with leading
    // zeros.
    return greatest.left(greatest.size() - kWarehouseSegment)
           + QStringLiteral("%1").arg(n + 1, kWarehouseSegment, 10, QLatin1Char('0'));
}

MasterResult StockSettings::saveWarehouse(WarehouseRow &row, bool inserting, const QString &parent)
{
    // An existing warehouse must already carry its code; a new one gets its code below.
    if (!inserting && row.WarehouseID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("仓库代号不能为空!"));
    if (row.WarehouseName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("仓库名称不能为空!"));
    row.CkHlpCode = row.CkHlpCode.trimmed();
    // Every return before tx.commit() leaves this transaction uncommitted.
    Db::Transaction tx(m_db);
    // Two workstations adding warehouses draw their codes one after the other.
    m_db.lockUntilCommit(QStringLiteral("CK_Warehouse"));
    if (inserting) {
        QString refusal;
        // Drawn while CK_Warehouse is locked, so no other save can take the same code before the
        // insert below.
        const auto code = nextWarehouseCode(parent, &refusal);
        if (!code)
            return MasterResult::refused(refusal);
        row.WarehouseID = *code;
    }
    // The helper code must be unique among the other warehouses; excluding the row's own code lets
    // an unchanged helper code pass on update, and a blank helper code is never checked.
    if (!row.CkHlpCode.isEmpty()
        && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Warehouse WHERE CkHlpCode = ? AND WarehouseID <> ?"),
                       {row.CkHlpCode, row.WarehouseID})
                   .toInt()
               > 0)
        return MasterResult::refused(QStringLiteral("助记码不能重复!"));
    const QString trimmedName = row.WarehouseName.trimmed();
    // Rewrites the stored warehouse name on stock-change rows that use this warehouse as source or
    // as destination, skipping rows whose name already equals the trimmed name. For a newly drawn
    // code no rows match.
    m_db.exec(QStringLiteral("UPDATE CK_GoodsChange SET WarehouseName = ? WHERE WarehouseID = ? "
                             "AND (WarehouseName IS NULL OR WarehouseName <> ?)"),
              {row.WarehouseName, row.WarehouseID, trimmedName});
    m_db.exec(QStringLiteral("UPDATE CK_GoodsChange SET InWarehouseName = ? WHERE InWarehouseID = ? "
                             "AND (InWarehouseName IS NULL OR InWarehouseName <> ?)"),
              {row.WarehouseName, row.WarehouseID, trimmedName});
    if (inserting) {
        // A new warehouse is never a system warehouse, and its other flags start as 'n'; HotelID
        // is taken from the row as given.
        m_db.exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, Place, CkHlpCode, HotelID, isStop, "
                                 "isSystem, isProducePartCK, isPosWater, isTransfer) VALUES (?, ?, ?, ?, ?, ?, 'n', 'n', 'n', 'n')"),
                  {row.WarehouseID, row.WarehouseName, row.Place, row.CkHlpCode, row.HotelID, yn(row.isStop)});
    } else if (m_db.execAffected(QStringLiteral("UPDATE CK_Warehouse SET WarehouseName = ?, Place = ?, CkHlpCode = ?, isStop = ?, "
                                                "isTransfer = 'n' WHERE WarehouseID = ?"),
                                 {row.WarehouseName, row.Place, row.CkHlpCode, yn(row.isStop), row.WarehouseID})
               != 1) {
        // Zero rows updated means the code no longer exists, and the name rewrites above stay
        // uncommitted. The update never changes HotelID or isSystem.
        return MasterResult::refused(QStringLiteral("保存失败!"));
    }
    tx.commit();
    return MasterResult::ok();
}

bool StockSettings::adoptAsBarWarehouseWhenNone(const QString &curPosName, const QString &warehouseID,
                                                const QString &warehouseName)
{
    // Only a computer whose configured warehouse is NULL or blank is changed; the affected-row
    // count reports whether it was.
    return m_db.execAffected(QStringLiteral("UPDATE SN_LocalConfig SET WarehouseID = ?, WarehouseName = ? "
                                            "WHERE CurPosName = ? AND (WarehouseID IS NULL OR TRIM(WarehouseID) = '')"),
                             {warehouseID, warehouseName, curPosName})
           > 0;
}

MasterResult StockSettings::deleteWarehouse(const QString &warehouseID)
{
    if (warehouseID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("资料库为空，不可删!"));
    Db::Transaction tx(m_db);
    m_db.lockUntilCommit(QStringLiteral("CK_Warehouse"));
    // Re-read under the lock, so the system flag and the stock check use the stored row; an
    // unknown code is refused like a blank one.
    const auto w = warehouse(warehouseID);
    if (!w)
        return MasterResult::refused(QStringLiteral("资料库为空，不可删!"));
    if (w->isSystem)
        return MasterResult::refused(QStringLiteral("该仓库是系统定义仓库，不能删除!"));
    // The prefix match counts stock in this warehouse and in every sub-warehouse, so a parent with
    // stocked children cannot be deleted.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsStockByWarehouse WHERE WarehouseID LIKE ? ESCAPE '!' "
                                   "AND RealNumber <> 0"),
                    {likePrefix(w->WarehouseID)})
            .toInt()
        > 0)
        return MasterResult::refused(QStringLiteral("该仓库下有货品,不能删除,请先将该仓库下的所有物品库存置为0!"));
    // Only the exact code is deleted.
    m_db.exec(QStringLiteral("DELETE FROM CK_Warehouse WHERE WarehouseID = ?"), {w->WarehouseID});
    tx.commit();
    return MasterResult::ok();
}

// Draws a number from GetBillNo for the session's trimmed hotel ID plus the suffix, inside its own
// committed transaction; newUnitCode passes "DW" and newProviderTypeCode passes "Sys".
QString StockSettings::drawCode(const QString &suffix)
{
    Db::Transaction tx(m_db);
    const QString code = GetBillNo(m_db, m_clock, m_session.hotelId().trimmed() + suffix);
    tx.commit();
    return code;
}

QList<UnitRow> StockSettings::units()
{
    QList<UnitRow> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT UnitID, UnitName, MokuanID FROM Sys_Unit ORDER BY UnitID"));
    while (q.next())
        out << UnitRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

QString StockSettings::newUnitCode()
{
    return drawCode(QStringLiteral("DW"));
}

MasterResult StockSettings::saveUnit(const UnitRow &row, const QString &storedID)
{
    const QString code = row.UnitID.trimmed();
    if (code.isEmpty())
        return MasterResult::refused(QStringLiteral("单位编码不能为空!"));
    if (row.UnitName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("单位名称不能为空!"));
    Db::Transaction tx(m_db);
    // storedID is excluded so that an edited unit may keep its code; any other row with the new
    // code makes the save fail.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Unit WHERE UnitID = ? AND UnitID <> ?"), {code, storedID}).toInt() > 0)
        return MasterResult::refused(QStringLiteral("单位编码重复,保存失败!"));
    // An empty storedID means a new unit; otherwise the row stored under storedID is updated and
    // may take a new code. MokuanID is written only on insert.
    if (storedID.isEmpty())
        m_db.exec(QStringLiteral("INSERT INTO Sys_Unit (UnitID, UnitName, MokuanID, isTransfer) VALUES (?, ?, ?, 'n')"),
                  {code, row.UnitName.trimmed(), row.MokuanID});
    else if (m_db.execAffected(QStringLiteral("UPDATE Sys_Unit SET UnitID = ?, UnitName = ?, isTransfer = 'n' WHERE UnitID = ?"),
                               {code, row.UnitName.trimmed(), storedID})
             != 1)
        return MasterResult::refused(QStringLiteral("保存失败!"));
    tx.commit();
    return MasterResult::ok();
}

MasterResult StockSettings::deleteUnit(const QString &unitID)
{
    // Deletes without any checks and reports success even when no row matched.
    m_db.exec(QStringLiteral("DELETE FROM Sys_Unit WHERE UnitID = ?"), {unitID});
    return MasterResult::ok();
}

QList<UnitTransformRow> StockSettings::transforms()
{
    QList<UnitTransformRow> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT KeyID, LargeUnitID, LargeUnitName, SmallUnitID, SmallUnitName, TransformNumber "
                                           "FROM Sys_UnitTransform ORDER BY KeyID"));
    while (q.next())
        out << UnitTransformRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString(), Money::fromVariant(q.value(5))};
    return out;
}

MasterResult StockSettings::saveTransform(UnitTransformRow &row, const QString &numberText, const QString &storedID)
{
    const QString code = row.KeyID.trimmed();
    if (code.isEmpty())
        return MasterResult::refused(QStringLiteral("资料库为空，不可保存!"));
    if (row.LargeUnitName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请选择货品单位!"));
    if (row.SmallUnitName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请选择配料单位!"));
    // typedNumber parses the text; a failed parse, or a value not above Money(), is refused.
    const auto number = typedNumber(numberText, false);
    if (!number || *number <= Money())
        return MasterResult::refused(QStringLiteral("转换数量必须大于0!"));
    row.TransformNumber = *number;
    Db::Transaction tx(m_db);
    // Looks up the lowest UnitID carrying the trimmed unit name, so the stored IDs follow the
    // chosen names rather than the IDs in the row.
    const auto unitOf = [&](const QString &name) {
        return m_db.scalar(QStringLiteral("SELECT UnitID FROM Sys_Unit WHERE UnitName = ? ORDER BY UnitID LIMIT 1"),
                           {name.trimmed()})
            .toString();
    };
    row.LargeUnitID = unitOf(row.LargeUnitName);
    row.SmallUnitID = unitOf(row.SmallUnitName);
    const QVariantList values{code, row.LargeUnitID, row.LargeUnitName.trimmed(), row.SmallUnitID, row.SmallUnitName.trimmed(),
                              number->toVariant()};
    // The same insert-or-update split as saveUnit; for the update, storedID is appended as the
    // WHERE value after the six column values.
    if (storedID.isEmpty()) {
        m_db.exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, LargeUnitID, LargeUnitName, SmallUnitID, SmallUnitName, "
                                 "TransformNumber, isTransfer) VALUES (?, ?, ?, ?, ?, ?, 'n')"),
                  values);
    } else if (m_db.execAffected(QStringLiteral("UPDATE Sys_UnitTransform SET KeyID = ?, LargeUnitID = ?, LargeUnitName = ?, "
                                                "SmallUnitID = ?, SmallUnitName = ?, TransformNumber = ?, isTransfer = 'n' "
                                                "WHERE KeyID = ?"),
                                 QVariantList(values) << storedID)
               != 1) {
        return MasterResult::refused(QStringLiteral("保存失败!"));
    }
    tx.commit();
    return MasterResult::ok();
}

MasterResult StockSettings::deleteTransform(const QString &keyID)
{
    // No checks; reports success whether or not a row matched.
    m_db.exec(QStringLiteral("DELETE FROM Sys_UnitTransform WHERE KeyID = ?"), {keyID});
    return MasterResult::ok();
}

QList<ProviderTypeRow> StockSettings::providerTypes()
{
    QList<ProviderTypeRow> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ProviderTypeID, ProviderTypeName FROM CK_ProviderType ORDER BY ProviderTypeID"));
    while (q.next())
        out << ProviderTypeRow{q.value(0).toString(), q.value(1).toString()};
    return out;
}

QString StockSettings::newProviderTypeCode()
{
    return drawCode(QStringLiteral("Sys"));
}

MasterResult StockSettings::saveProviderType(const ProviderTypeRow &row, const QString &storedID)
{
    const QString code = row.ProviderTypeID.trimmed();
    if (code.isEmpty())
        return MasterResult::refused(QStringLiteral("供应商类别编码不能为空!"));
    if (row.ProviderTypeName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("供应商类别名称不能为空!"));
    Db::Transaction tx(m_db);
    // Excludes the stored code, as in saveUnit, so an edited type may keep its code.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_ProviderType WHERE ProviderTypeID = ? AND ProviderTypeID <> ?"),
                    {code, storedID})
            .toInt()
        > 0)
        return MasterResult::refused(QStringLiteral("供应商类别编码重复,保存失败!"));
    if (storedID.isEmpty())
        m_db.exec(QStringLiteral("INSERT INTO CK_ProviderType (ProviderTypeID, ProviderTypeName, isTransfer) VALUES (?, ?, 'n')"),
                  {code, row.ProviderTypeName.trimmed()});
    else if (m_db.execAffected(QStringLiteral("UPDATE CK_ProviderType SET ProviderTypeID = ?, ProviderTypeName = ?, "
                                              "isTransfer = 'n' WHERE ProviderTypeID = ?"),
                               {code, row.ProviderTypeName.trimmed(), storedID})
             != 1)
        return MasterResult::refused(QStringLiteral("保存失败!"));
    tx.commit();
    return MasterResult::ok();
}

MasterResult StockSettings::deleteProviderType(const QString &providerTypeID)
{
    // As deleteUnit: no checks, and success is always reported.
    m_db.exec(QStringLiteral("DELETE FROM CK_ProviderType WHERE ProviderTypeID = ?"), {providerTypeID});
    return MasterResult::ok();
}

} // namespace lumba::stock
