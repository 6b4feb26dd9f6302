#pragma once

#include "core/Money.h"
#include "stock/MasterRows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A goods type (CK_GoodsType): a tree of 4-digit code segments, at most
// four levels; the family "0000" holds the front desk's stock item types.
struct GoodsTypeRow
{
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString HpHlpCode;
    QString TypeFlag = QStringLiteral("CK");
    bool isSystem = false;
    bool isStop = false;
};

// Which window's type tree: each filters only the top level.
enum class TypeTree {
    GoodsList,       // every type but the front desk's (YJL) families
    TypeEditor,      // every type
    TypeChoiceCK,    // not YJL, not stopped
    TypeChoiceOther, // not stopped
    GoodsChoicePL,   // every type
    GoodsChoiceStock // without the family "0000"
};

// A goods item as the lists show it (CK_Goods without its picture).
struct GoodsRow
{
    QString GoodsID;
    QString GoodsName;
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString InUnitID;
    QString UnitID;
    Money InToKcBL = Money::fromYuan(1);
    QString Pinyinma;
    Money Price;
    Money ChengBen;
    Money NowSalePrice;
    Money NowBuyPrice;
    Money NowAvgPrice;
    Money HighPrice;
    Money LowerPrice;
    Money LowerNumber;
    Money HighNumber;
    Money UsefulLife;
    Money WasteRate;
    Money RealNumber;
    bool isStop = false;
    bool isZdControl = true;
    bool isWater = false;
    QString Memo;
};

// The goods editor's fields as typed: numbers stay text until the save
// has checked them.
struct GoodsEdit
{
    QString GoodsID;
    QString GoodsName;
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString InUnitID;
    QString UnitID;
    QString InToKcBL = QStringLiteral("1");
    QString Pinyinma;
    QString Price, ChengBen, NowSalePrice, NowBuyPrice, NowAvgPrice, HighPrice, LowerPrice;
    QString LowerNumber, HighNumber, UsefulLife, WasteRate;
    bool isStop = false;
    bool isZdControl = true;
    QString Memo;
    // The picture to store: set when a file was loaded in the editor.
    std::optional<QByteArray> newPicture;
};

GoodsEdit editOf(const GoodsRow &row);

// Where the editor's row stands: the code it is stored under (empty while
// new and unsaved) and the code and name it was loaded with, which the
// rename follows (empty for a new goods item, which never renames).
struct GoodsEditorState
{
    QString storedID;
    QString OldGoodsID;
    QString OldGoodsName;
    // The fields as loaded or last saved: the costs that the postings also
    // keep are written only when the editor changed them.
    GoodsEdit loaded;
};

// The search code of a name: whole syllables (cut to 6 letters) with
// pinyinmaMode "0", else initials with "?" for a character without a
// reading; lower case, at most 255 characters.
QString goodsSearchCode(const QString &name, const QString &pinyinmaMode);

// Moves what the stock keeps of a goods item to its new code, name, unit
// and type: the warehouse rows and the daily log to the new code, the
// bill lines to the new code, name, stock unit and type. Runs inside the
// transaction that changed the goods row, which holds the goods' lock, so
// that no audit posts the goods half under each code.
void renameGoodsInStock(Db &db, const QString &oldGoodsID, const QString &goodsID, const QString &goodsName,
                        const QString &unitID, const QString &goodsTypeID);

// Goods and goods types.
class GoodsMaster
{
public:
    GoodsMaster(Db &db, const OperatorSession &session, const Clock &clock);

    // The types of a window's tree, read with one statement, in drawing order.
    QList<TreeNode> typeTree(TypeTree which);
    std::optional<GoodsTypeRow> type(const QString &goodsTypeID);
    // The next child code under the parent (empty: a new top-level type);
    // refused below the fourth level or past the 9999th child.
    std::optional<QString> NextTypeCode(const QString &parent, QString *refusal = nullptr);
    // Saves a type: a new one (`inserting`) gets its code drawn here from
    // `parent`, written back into row.GoodsTypeID; a changed name is copied
    // to the goods of exactly that type. One transaction.
    MasterResult saveType(GoodsTypeRow &row, bool inserting, const QString &parent);
    // The refusal that deleting the type meets now, if any.
    MasterResult typeDeleteRefusal(const QString &goodsTypeID);
    // Deletes the type and every type below it, checking again inside the
    // transaction.
    MasterResult deleteType(const QString &goodsTypeID);

    // The goods whose type code begins with the type (all goods for an
    // empty type), by code; one statement.
    QList<GoodsRow> goodsOfType(const QString &goodsTypeID);
    std::optional<GoodsRow> goods(const QString &goodsID);
    QByteArray picture(const QString &goodsID);
    // A new goods item with the editor's defaults.
    static GoodsEdit newGoods();
    // The editor's save. Checks the fields in order, then in one
    // transaction stores the row and, when a loaded goods item changed its
    // code or name, carries the change into the stock tables and recipes.
    // On success the state follows the row (storedID; after a rename the
    // old code and name become the saved ones). A duplicate code is refused
    // with "货品编码重复,保存失败!"; database failures throw DbError.
    MasterResult saveGoods(GoodsEdit &edit, GoodsEditorState &state, const QString &pinyinmaMode);

private:
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
