/*
 * Reads and writes goods types (CK_GoodsType) and goods items (CK_Goods). Type codes form a tree
 * of 4-character segments: typeTree filters only the top level per window and hands the rows to
 * treeFromCodes, while saveType and deleteType run in a transaction under a table lock, and
 * deletion removes a whole subtree by code prefix. saveGoods takes the editor's text fields,
 * checks them in a fixed order and turns them into Money through num. It then writes in one
 * transaction under goods locks. GoodsEditorState carries the stored code, the code and name the
 * item was loaded with, and a snapshot of the loaded fields from one save to the next, so the
 * editor must pass the same state object on every save of one item.
 */
#include "stock/GoodsMaster.h"
#include "core/Db.h"
#include "core/PinyinCode.h"
#include "stock/StockWriter.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::stock {

namespace {

// Returned both for a code clash and when the update of a stored item touches no row.
const QString kDuplicate = QStringLiteral("货品编码重复,保存失败!");
// Codes of goods types grow by this many digits a level, four levels at most.
constexpr int kTypeSegment = 4;

// The order of these columns is the order goodsFrom reads by position (0 to 23); a column added
// here must also be read there at its index.
const QString kGoodsColumns = QStringLiteral(
    "GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, InUnitID, UnitID, InToKcBL, Pinyinma, Price, ChengBen, NowSalePrice, "
    "NowBuyPrice, NowAvgPrice, HighPrice, LowerPrice, LowerNumber, HighNumber, UsefulLife, WasteRate, RealNumber, isStop, "
    "isZdControl, isWater, Memo");

GoodsRow goodsFrom(const QSqlQuery &q)
{
    GoodsRow g;
    g.GoodsID = q.value(0).toString();
    g.GoodsName = q.value(1).toString();
    g.GoodsTypeID = q.value(2).toString();
    g.GoodsTypeName = q.value(3).toString();
    g.InUnitID = q.value(4).toString();
    g.UnitID = q.value(5).toString();
    g.InToKcBL = Money::fromVariant(q.value(6));
    g.Pinyinma = q.value(7).toString();
    g.Price = Money::fromVariant(q.value(8));
    g.ChengBen = Money::fromVariant(q.value(9));
    g.NowSalePrice = Money::fromVariant(q.value(10));
    g.NowBuyPrice = Money::fromVariant(q.value(11));
    g.NowAvgPrice = Money::fromVariant(q.value(12));
    g.HighPrice = Money::fromVariant(q.value(13));
    g.LowerPrice = Money::fromVariant(q.value(14));
    g.LowerNumber = Money::fromVariant(q.value(15));
    g.HighNumber = Money::fromVariant(q.value(16));
    g.UsefulLife = Money::fromVariant(q.value(17));
    g.WasteRate = Money::fromVariant(q.value(18));
    g.RealNumber = Money::fromVariant(q.value(19));
    g.isStop = isYes(q.value(20));
    g.isZdControl = isYes(q.value(21));
    g.isWater = isYes(q.value(22));
    g.Memo = q.value(23).toString();
    return g;
}

QString numberText(Money m)
{
    return m.toString(4);
}

// Whether a window's tree shows the top-level type.
bool topShown(TypeTree which, const QString &code, const QString &typeFlag, bool stopped)
{
    // The flag is trimmed and compared without case, so " yjl" also counts as the front desk's
    // family.
    const bool yjl = typeFlag.trimmed().compare(QLatin1String("YJL"), Qt::CaseInsensitive) == 0;
    switch (which) {
    case TypeTree::GoodsList:
        return !yjl;
    case TypeTree::TypeEditor:
    case TypeTree::GoodsChoicePL:
        return true;
    case TypeTree::TypeChoiceCK:
        return !yjl && !stopped;
    case TypeTree::TypeChoiceOther:
        return !stopped;
    case TypeTree::GoodsChoiceStock:
        // This window hides by code alone: only the family "0000" is dropped, whatever its flag or
        // stop state.
        return code != QLatin1String("0000");
    }
    // Reached only for a value outside the enum, which is then shown.
    return true;
}

// The checked numbers of an edit, in the editor's order.
struct NumberField
{
    // A pointer to member lets one table drive both the defaults in newGoods and the checks in
    // saveGoods.
    QString GoodsEdit::*field;
    const char *caption;
};
// The order matters: saveGoods names the first entry whose text is not a number, so "参考售价" is
// reported before "损耗率". InToKcBL is not listed and is checked on its own.
const NumberField kNumbers[] = {
    {&GoodsEdit::Price, "参考售价"},      {&GoodsEdit::ChengBen, "参考进价"},      {&GoodsEdit::NowSalePrice, "最近售价"},
    {&GoodsEdit::NowBuyPrice, "最近进价"}, {&GoodsEdit::NowAvgPrice, "移动加权价"}, {&GoodsEdit::HighPrice, "最高采购进价"},
    {&GoodsEdit::LowerPrice, "最低采购进价"}, {&GoodsEdit::LowerNumber, "最低库存"}, {&GoodsEdit::HighNumber, "最高库存"},
    {&GoodsEdit::UsefulLife, "保质期"},   {&GoodsEdit::WasteRate, "损耗率"},
};

// Text that typedNumber rejects becomes zero Money instead of a refusal; saveGoods relies on its
// own checks having run first.
Money num(const QString &text)
{
    return typedNumber(text).value_or(Money());
}

} // namespace

// RealNumber and isWater are not carried over, and newPicture stays empty, so saving this edit
// leaves the stored picture as it is.
GoodsEdit editOf(const GoodsRow &g)
{
    GoodsEdit e;
    e.GoodsID = g.GoodsID;
    e.GoodsName = g.GoodsName;
    e.GoodsTypeID = g.GoodsTypeID;
    e.GoodsTypeName = g.GoodsTypeName;
    e.InUnitID = g.InUnitID;
    e.UnitID = g.UnitID;
    e.InToKcBL = numberText(g.InToKcBL);
    e.Pinyinma = g.Pinyinma;
    e.Price = numberText(g.Price);
    e.ChengBen = numberText(g.ChengBen);
    e.NowSalePrice = numberText(g.NowSalePrice);
    e.NowBuyPrice = numberText(g.NowBuyPrice);
    e.NowAvgPrice = numberText(g.NowAvgPrice);
    e.HighPrice = numberText(g.HighPrice);
    e.LowerPrice = numberText(g.LowerPrice);
    e.LowerNumber = numberText(g.LowerNumber);
    e.HighNumber = numberText(g.HighNumber);
    e.UsefulLife = numberText(g.UsefulLife);
    e.WasteRate = numberText(g.WasteRate);
    e.isStop = g.isStop;
    e.isZdControl = g.isZdControl;
    e.Memo = g.Memo;
    return e;
}

QString goodsSearchCode(const QString &name, const QString &pinyinmaMode)
{
    // Only a trimmed "0" selects whole syllables; any other mode, the empty one included, selects
    // initials with unknown characters marked.
    const int flags = pinyinmaMode.trimmed() == QLatin1String("0") ? PinyinWholeSyllables : PinyinMarkUnknown;
    return GetPinyinCode(name, flags, 255).toLower();
}

void renameGoodsInStock(Db &db, const QString &oldGoodsID, const QString &goodsID, const QString &goodsName,
                        const QString &unitID, const QString &goodsTypeID)
{
    // Each table is matched on the old code; only the change details also take the name, unit and
    // type.
    db.exec(QStringLiteral("UPDATE CK_GoodsStockByWarehouse SET GoodsID = ? WHERE GoodsID = ?"), {goodsID, oldGoodsID});
    db.exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET GoodsID = ?, GoodsName = ?, UnitID = ?, GoodsTypeID = ? "
                           "WHERE GoodsID = ?"),
            {goodsID, goodsName, unitID, goodsTypeID, oldGoodsID});
    db.exec(QStringLiteral("UPDATE CK_GoodsChangeLog SET GoodsID = ? WHERE GoodsID = ?"), {goodsID, oldGoodsID});
}

GoodsMaster::GoodsMaster(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

QList<TreeNode> GoodsMaster::typeTree(TypeTree which)
{
    QList<TreeNode> rows;
    // The length filter keeps only codes that end on a segment boundary. Ordering by code puts
    // every parent before its children, e.g. "0001" before "00010003".
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT GoodsTypeID, GoodsTypeName, TypeFlag, isStop FROM CK_GoodsType "
                                           "WHERE LENGTH(GoodsTypeID) IN (4, 8, 12, 16) ORDER BY GoodsTypeID"));
    while (q.next()) {
        TreeNode n;
        n.key = q.value(0).toString();
        n.text = q.value(1).toString();
        // Only top-level nodes (4 characters) go through topShown; deeper nodes are never filtered
        // here.
        if (n.key.size() == kTypeSegment && !topShown(which, n.key, q.value(2).toString(), isYes(q.value(3))))
            continue;
        rows << n;
    }
    return treeFromCodes(rows, kTypeSegment);
}

std::optional<GoodsTypeRow> GoodsMaster::type(const QString &goodsTypeID)
{
    const auto r = m_db.row(QStringLiteral("SELECT GoodsTypeID, GoodsTypeName, HpHlpCode, TypeFlag, isSystem, isStop "
                                           "FROM CK_GoodsType WHERE GoodsTypeID = ?"),
                            {goodsTypeID});
    // No row for the code gives nullopt, not an empty type.
    if (!r)
        return std::nullopt;
    GoodsTypeRow t;
    t.GoodsTypeID = r->value(0).toString();
    t.GoodsTypeName = r->value(1).toString();
    t.HpHlpCode = r->value(2).toString();
    t.TypeFlag = r->value(3).toString();
    t.isSystem = isYes(r->value(4));
    t.isStop = isYes(r->value(5));
    return t;
}

std::optional<QString> GoodsMaster::NextTypeCode(const QString &parent, QString *refusal)
{
    return nextTreeCode(m_db, QStringLiteral("CK_GoodsType"), QStringLiteral("GoodsTypeID"), parent,
                        QStringLiteral("货品类别层次结构级数不能超过四级!"), refusal);
}

MasterResult GoodsMaster::saveType(GoodsTypeRow &row, bool inserting, const QString &parent)
{
    // The name is checked before the transaction starts, so an empty name takes no lock.
    if (row.GoodsTypeName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("货品类别名称不能为空!"));
    // The trimmed help code is written back into the caller's row, so the caller sees what is
    // stored.
    row.HpHlpCode = row.HpHlpCode.trimmed();
    Db::Transaction tx(m_db);
    // Two workstations adding under one parent draw their codes one after the other.
    m_db.lockUntilCommit(QStringLiteral("CK_GoodsType"));
    if (inserting) {
        QString refusal;
        // The code is drawn after the lock, so a concurrent insert under the same parent sees this
        // one's code. Any GoodsTypeID the caller set is overwritten.
        const auto code = NextTypeCode(parent, &refusal);
        if (!code)
            return MasterResult::refused(refusal);
        row.GoodsTypeID = *code;
    }
    // An empty help code skips the check, so any number of types may share it. The <> excludes the
    // type's own row on an update.
    if (!row.HpHlpCode.isEmpty()
        && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE HpHlpCode = ? AND GoodsTypeID <> ?"),
                       {row.HpHlpCode, row.GoodsTypeID})
                   .toInt()
               > 0)
        return MasterResult::refused(QStringLiteral("助记码不能重复!"));
    if (inserting) {
        // A new type is never a system or stopped type.
        m_db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, HpHlpCode, TypeFlag, isSystem, isStop, "
                                 "isTransfer) VALUES (?, ?, ?, ?, 'n', 'n', 'n')"),
                  {row.GoodsTypeID, row.GoodsTypeName, row.HpHlpCode, row.TypeFlag});
    } else {
        // Only goods of exactly this code are renamed, not those of its subtypes. Goods already
        // carrying the name are left untouched.
        m_db.exec(QStringLiteral("UPDATE CK_Goods SET GoodsTypeName = ? WHERE GoodsTypeID = ? "
                                 "AND (GoodsTypeName IS NULL OR GoodsTypeName <> ?)"),
                  {row.GoodsTypeName, row.GoodsTypeID, row.GoodsTypeName.trimmed()});
        // Anything but one row, e.g. a type deleted meanwhile, returns before the commit, so the
        // goods renamed above are not committed either.
        if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsType SET GoodsTypeName = ?, HpHlpCode = ?, TypeFlag = ?, "
                                             "isTransfer = 'n' WHERE GoodsTypeID = ?"),
                              {row.GoodsTypeName, row.HpHlpCode, row.TypeFlag, row.GoodsTypeID})
            != 1)
            return MasterResult::refused(QStringLiteral("保存失败!"));
    }
    tx.commit();
    return MasterResult::ok();
}

MasterResult GoodsMaster::typeDeleteRefusal(const QString &goodsTypeID)
{
    const auto t = type(goodsTypeID);
    // The checks run in this order: missing type, system type, then goods anywhere below it by
    // code prefix.
    if (!t)
        return MasterResult::refused(QStringLiteral("资料库为空，不可删!"));
    if (t->isSystem)
        return MasterResult::refused(QStringLiteral("系统定义类别,不能删除!"));
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) AS ItemCount FROM CK_Goods WHERE GoodsTypeID LIKE ? ESCAPE '!'"),
                    {likePrefix(goodsTypeID)})
            .toInt()
        > 0)
        return MasterResult::refused(QStringLiteral("该类别下有货品项目,不能删除!"));
    return MasterResult::ok();
}

MasterResult GoodsMaster::deleteType(const QString &goodsTypeID)
{
    // An empty code is refused first because its prefix would match every type and every goods
    // item.
    if (goodsTypeID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("资料库为空，不可删!"));
    Db::Transaction tx(m_db);
    m_db.lockUntilCommit(QStringLiteral("CK_GoodsType"));
    // Checked again after the lock, so a type changed by another workstation since the caller's
    // check is judged as it is now.
    const MasterResult refusal = typeDeleteRefusal(goodsTypeID);
    if (!refusal.done())
        return refusal;
    // The prefix also deletes every subtype, e.g. deleting "0001" removes "00010002" and
    // "000100020005".
    m_db.exec(QStringLiteral("DELETE FROM CK_GoodsType WHERE GoodsTypeID LIKE ? ESCAPE '!'"), {likePrefix(goodsTypeID)});
    tx.commit();
    return MasterResult::ok();
}

QList<GoodsRow> GoodsMaster::goodsOfType(const QString &goodsTypeID)
{
    QList<GoodsRow> out;
    // An empty type matches every goods item.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM CK_Goods WHERE GoodsTypeID LIKE ? ESCAPE '!' ORDER BY GoodsID")
                                .arg(kGoodsColumns),
                            {likePrefix(goodsTypeID)});
    while (q.next())
        out << goodsFrom(q);
    return out;
}

std::optional<GoodsRow> GoodsMaster::goods(const QString &goodsID)
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM CK_Goods WHERE GoodsID = ?").arg(kGoodsColumns), {goodsID});
    if (!q.next())
        return std::nullopt;
    return goodsFrom(q);
}

QByteArray GoodsMaster::picture(const QString &goodsID)
{
    // A missing item or an empty GoodsImg gives an empty QByteArray.
    return m_db.scalar(QStringLiteral("SELECT GoodsImg FROM CK_Goods WHERE GoodsID = ?"), {goodsID}).toByteArray();
}

GoodsEdit GoodsMaster::newGoods()
{
    GoodsEdit e;
    for (const NumberField &f : kNumbers)
        e.*f.field = QStringLiteral("0.0000");
    // The ratio defaults to "1"; a zero ratio would be refused by saveGoods.
    e.InToKcBL = QStringLiteral("1");
    return e;
}

MasterResult GoodsMaster::saveGoods(GoodsEdit &e, GoodsEditorState &state, const QString &pinyinmaMode)
{
    const QString code = e.GoodsID.trimmed();
    const QString name = e.GoodsName.trimmed();
    if (code.isEmpty())
        return MasterResult::refused(QStringLiteral("请输入货品编码!"));
    if (name.isEmpty())
        return MasterResult::refused(QStringLiteral("请输入货品名称!"));
    if (e.GoodsTypeName.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请选择货品类别!"));
    if (e.InUnitID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请选择进货单位!"));
    if (e.UnitID.trimmed().isEmpty())
        return MasterResult::refused(QStringLiteral("请选择库存单位!"));
    const auto ratio = typedNumber(e.InToKcBL, false);
    // The ratio must be above zero: "0" or "-2" is refused.
    if (!ratio || *ratio <= Money())
        return MasterResult::refused(QStringLiteral("换算比例不正确!"));
    if (!isPlainCode(code))
        return MasterResult::refused(QStringLiteral("货品编码只能为数字和字母!"));
    for (const NumberField &f : kNumbers) {
        if (!typedNumber(e.*f.field))
            return MasterResult::refused(QString::fromUtf8(f.caption) + QStringLiteral("必须是数字!"));
    }
    const Money waste = num(e.WasteRate);
    // The waste rate lies in [0, 1): "0.05" passes, while "1" and "-0.1" are refused.
    if (waste < Money() || waste >= Money::fromYuan(1))
        return MasterResult::refused(QStringLiteral("损耗率必须大于等于0并小于1!"));

    if (e.Pinyinma.trimmed().isEmpty())
        e.Pinyinma = goodsSearchCode(e.GoodsName, pinyinmaMode);
    // A zero or negative average price takes the cost. With ChengBen "12.5" and NowAvgPrice "0",
    // NowAvgPrice becomes numberText(12.5).
    if (num(e.NowAvgPrice) <= Money())
        e.NowAvgPrice = numberText(num(e.ChengBen));
    e.GoodsID = code;
    e.GoodsName = name;

    // Only an item loaded with a code can rename. With state loaded as "A01"/"Rice" and a save as
    // "A02"/"Rice", renamed is true. An empty OldGoodsName makes a name change alone not count.
    const bool renamed = !state.OldGoodsID.isEmpty()
                         && (state.OldGoodsID != code || (!state.OldGoodsName.isEmpty() && state.OldGoodsName != name));
    Db::Transaction tx(m_db);
    StockWriter locks(m_db);
    // The new, stored and old codes are all locked, so another save or posting under either code
    // waits for this transaction.
    QStringList locked{code};
    if (!state.storedID.isEmpty())
        locked << state.storedID;
    if (renamed)
        locked << state.OldGoodsID;
    locks.lockGoods(locked, false);

    // The first 17 values follow masterSet and the first 17 columns of the insert; the costs are
    // appended after them.
    const QVariantList master{code,
                              name,
                              e.GoodsTypeID.trimmed(),
                              e.GoodsTypeName.trimmed(),
                              e.InUnitID.trimmed(),
                              e.UnitID.trimmed(),
                              ratio->toVariant(),
                              e.Pinyinma.trimmed(),
                              num(e.Price).toVariant(),
                              num(e.NowSalePrice).toVariant(),
                              num(e.LowerNumber).toVariant(),
                              num(e.HighNumber).toVariant(),
                              num(e.UsefulLife).toVariant(),
                              waste.toVariant(),
                              yn(e.isStop),
                              yn(e.isZdControl),
                              e.Memo};
    const QString masterSet = QStringLiteral(
        "GoodsID = ?, GoodsName = ?, GoodsTypeID = ?, GoodsTypeName = ?, InUnitID = ?, UnitID = ?, InToKcBL = ?, Pinyinma = ?, "
        "Price = ?, NowSalePrice = ?, LowerNumber = ?, HighNumber = ?, UsefulLife = ?, WasteRate = ?, isStop = ?, "
        "isZdControl = ?, Memo = ?, isTransfer = 'n'");
    // Never stored yet, so the row is inserted and every cost is written.
    if (state.storedID.isEmpty()) {
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = ?"), {code}).toInt() > 0)
            return MasterResult::refused(kDuplicate);
        QVariantList values = master;
        values << num(e.ChengBen).toVariant() << num(e.NowBuyPrice).toVariant() << num(e.NowAvgPrice).toVariant()
               << num(e.HighPrice).toVariant() << num(e.LowerPrice).toVariant();
        // A new item starts with RealNumber and SumMoney at 0 and isChainShop 'y'.
        m_db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, InUnitID, UnitID, "
                                 "InToKcBL, Pinyinma, Price, NowSalePrice, LowerNumber, HighNumber, UsefulLife, WasteRate, "
                                 "isStop, isZdControl, Memo, ChengBen, NowBuyPrice, NowAvgPrice, HighPrice, LowerPrice, "
                                 "RealNumber, SumMoney, isChainShop, isWater, isHalfGoods, isGoodsCleft, isCanCleft, "
                                 "isTransfer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                                 "'y', 'n', 'n', 'n', 'n', 'n')"),
                  values);
    } else {
        // Another item may not already hold the code; keeping the stored code passes because of
        // the <>.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = ? AND GoodsID <> ?"),
                        {code, state.storedID})
                .toInt()
            > 0)
            return MasterResult::refused(kDuplicate);
        // The costs that the postings keep are written only when changed
        // here, so that a purchase posted meanwhile is not overwritten.
        QString set = masterSet;
        QVariantList values = master;
        const struct
        {
            const char *column;
            QString GoodsEdit::*field;
        } costs[] = {{"ChengBen", &GoodsEdit::ChengBen},
                     {"NowBuyPrice", &GoodsEdit::NowBuyPrice},
                     {"NowAvgPrice", &GoodsEdit::NowAvgPrice},
                     {"HighPrice", &GoodsEdit::HighPrice},
                     {"LowerPrice", &GoodsEdit::LowerPrice}};
        for (const auto &c : costs) {
            // Compared as numbers, so "1.0" against a loaded "1.0000" counts as unchanged and the
            // column is left out of the SET.
            if (num(e.*c.field) != num(state.loaded.*c.field)) {
                set += QStringLiteral(", %1 = ?").arg(QLatin1String(c.column));
                values << num(e.*c.field).toVariant();
            }
        }
        // The row is found by its stored code, so a changed code moves the row itself.
        values << state.storedID;
        // No row matched, e.g. because the item was deleted meanwhile, so this returns before the
        // commit.
        if (m_db.execAffected(QStringLiteral("UPDATE CK_Goods SET %1 WHERE GoodsID = ?").arg(set), values) != 1)
            return MasterResult::refused(kDuplicate);
    }
    // Written by the new code, after the row exists under it.
    if (e.newPicture)
        m_db.exec(QStringLiteral("UPDATE CK_Goods SET GoodsImg = ? WHERE GoodsID = ?"), {*e.newPicture, code});
    if (renamed) {
        renameGoodsInStock(m_db, state.OldGoodsID, code, name, e.UnitID.trimmed(), e.GoodsTypeID.trimmed());
        // Recipes that used the old code follow it and are marked isWater 'y'.
        m_db.exec(QStringLiteral("UPDATE CY_DishDatum SET GoodsID = ?, GoodsName = ?, UnitID = ?, isWater = 'y' WHERE GoodsID = ?"),
                  {code, name, e.UnitID.trimmed(), state.OldGoodsID});
    }
    // The state changes only after the commit, so a refused save leaves it as it was and can be
    // retried.
    tx.commit();
    state.storedID = code;
    if (renamed) {
        state.OldGoodsID = code;
        state.OldGoodsName = name;
    }
    // The snapshot drops the picture, and so does the edit, so the next save does not write it
    // again.
    state.loaded = e;
    state.loaded.newPicture.reset();
    e.newPicture.reset();
    return MasterResult::ok();
}

} // namespace lumba::stock
