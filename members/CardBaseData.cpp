/*
 * Reads and writes the member card base data tables: HY_YHK, Hy_JiFen, HY_JiFenAgioRate,
 * HY_CheckOutGifts, HY_CardType with its items and category rates, HY_ZsCardValeRate and
 * HY_CardSaleTcRate. save writes a batch of pending edits in one transaction, which spans the head
 * office database only when card types are among them. An update of a stored row that touches
 * nothing throws RowGone, which abandons the batch and comes out as BaseDataStatus::RowGone. Card
 * types are written locally and, when the head office is separate, mirrored there by an upsert in
 * the same transaction. New keys come from GetBillNo, or for card types from the head office's own
 * counter table.
 */
#include "members/CardBaseData.h"

#include "core/BillNo.h"
#include "core/BillNoIn.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "core/Ids.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

// The kind passed with every bill number request for a new key.
const QString kSys = QStringLiteral("SYS");

using values::money;

// A change of a stored row that touched nothing: another workstation
// deleted the row. The transaction rolls back.
struct RowGone
{
};

// Used only on updates of existing rows; inserts are not checked this way, so RowGone always means
// a row that was to be changed is missing.
void changed(int affected)
{
    if (affected == 0)
        throw RowGone{};
}

// Each store function below works alike: a new row is inserted with isTransfer 'n', and an
// existing one is updated by its key, its isTransfer reset to 'n' and a zero-row update ending in
// RowGone.
void storeYhk(Db &db, const Pending<YhkRow> &p)
{
    const YhkRow &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO HY_YHK (YHKID, HotelID, isTransfer, yhkName, agioRate) VALUES (?, ?, 'n', ?, ?)"),
                {r.YHKID, r.HotelID, r.yhkName, money(r.agioRate)});
    else
        changed(db.execAffected(QStringLiteral("UPDATE HY_YHK SET yhkName = ?, agioRate = ?, isTransfer = 'n' WHERE YHKID = ?"),
                                {r.yhkName, money(r.agioRate), r.YHKID}));
}

// The update writes both limits and JiFen; the key and HotelID are left as stored.
void storePoints(Db &db, const Pending<PointsBand> &p)
{
    const PointsBand &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO Hy_JiFen (JiFenID, HotelID, isTransfer, XfDownLimit, XfUpLimit, JiFen) "
                               "VALUES (?, ?, 'n', ?, ?, ?)"),
                {r.JiFenID, r.HotelID, money(r.XfDownLimit), money(r.XfUpLimit), money(r.JiFen)});
    else
        changed(db.execAffected(QStringLiteral("UPDATE Hy_JiFen SET XfDownLimit = ?, XfUpLimit = ?, JiFen = ?, isTransfer = 'n' "
                                               "WHERE JiFenID = ?"),
                                {money(r.XfDownLimit), money(r.XfUpLimit), money(r.JiFen), r.JiFenID}));
}

// Same pattern as the points bands, with the discount rate as the third value.
void storePointsAgio(Db &db, const Pending<PointsAgioBand> &p)
{
    const PointsAgioBand &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO HY_JiFenAgioRate (JFAgioID, HotelID, isTransfer, JFDownLimit, JFUpLimit, AgioRate) "
                               "VALUES (?, ?, 'n', ?, ?, ?)"),
                {r.JFAgioID, r.HotelID, money(r.JFDownLimit), money(r.JFUpLimit), money(r.AgioRate)});
    else
        changed(db.execAffected(QStringLiteral("UPDATE HY_JiFenAgioRate SET JFDownLimit = ?, JFUpLimit = ?, AgioRate = ?, "
                                               "isTransfer = 'n' WHERE JFAgioID = ?"),
                                {money(r.JFDownLimit), money(r.JFUpLimit), money(r.AgioRate), r.JFAgioID}));
}

// Same pattern, with GiftsMoney as the band's amount.
void storeGift(Db &db, const Pending<GiftBand> &p)
{
    const GiftBand &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO HY_CheckOutGifts (GiftsID, HotelID, isTransfer, XfDownLimit, XfUpLimit, GiftsMoney) "
                               "VALUES (?, ?, 'n', ?, ?, ?)"),
                {r.GiftsID, r.HotelID, money(r.XfDownLimit), money(r.XfUpLimit), money(r.GiftsMoney)});
    else
        changed(db.execAffected(QStringLiteral("UPDATE HY_CheckOutGifts SET XfDownLimit = ?, XfUpLimit = ?, GiftsMoney = ?, "
                                               "isTransfer = 'n' WHERE GiftsID = ?"),
                                {money(r.XfDownLimit), money(r.XfUpLimit), money(r.GiftsMoney), r.GiftsID}));
}

// No HotelID is written for this table, and unlike the other bands its update also moves the band
// to the CardTypeID it now carries.
void storeBonus(Db &db, const Pending<BonusBand> &p)
{
    const BonusBand &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney, isTransfer) "
                               "VALUES (?, ?, ?, ?, ?, 'n')"),
                {r.OpLsh, r.CardTypeID, money(r.EndMoney), money(r.ZsRate), money(r.ZsMoney)});
    else
        changed(db.execAffected(QStringLiteral("UPDATE HY_ZsCardValeRate SET CardTypeID = ?, EndMoney = ?, ZsRate = ?, ZsMoney = ?, "
                                               "isTransfer = 'n' WHERE OpLsh = ?"),
                                {r.CardTypeID, money(r.EndMoney), money(r.ZsRate), money(r.ZsMoney), r.OpLsh}));
}

// The update leaves StartMoney and HotelID as they were inserted; only EndMoney, TcRate and
// TcMoney change.
void storeSaleTc(Db &db, const Pending<SaleTcBand> &p)
{
    const SaleTcBand &r = p.row;
    if (p.isNew)
        db.exec(QStringLiteral("INSERT INTO HY_CardSaleTcRate (OpLsh, StartMoney, EndMoney, TcRate, TcMoney, HotelID, isTransfer) "
                               "VALUES (?, ?, ?, ?, ?, ?, 'n')"),
                {r.OpLsh, money(r.StartMoney), money(r.EndMoney), money(r.TcRate), money(r.TcMoney), r.HotelID});
    else
        changed(db.execAffected(QStringLiteral("UPDATE HY_CardSaleTcRate SET EndMoney = ?, TcRate = ?, TcMoney = ?, isTransfer = 'n' "
                                               "WHERE OpLsh = ?"),
                                {money(r.EndMoney), money(r.TcRate), money(r.TcMoney), r.OpLsh}));
}

} // namespace

QList<CardTypeRow> loadCardTypes(Db &store)
{
    QList<CardTypeRow> out;
    // Sorted by CardTypeID; the two binding flags are trimmed of surrounding spaces, the other
    // text is taken as read.
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder, isBindGiveItem, isBindAgioItem, "
                                                         "HotelID FROM HY_CardType ORDER BY CardTypeID"))) {
        CardTypeRow t;
        t.CardTypeID = r.value(0).toString();
        t.CardTypeName = r.value(1).toString();
        t.ShowOrder = r.value(2).toInt();
        t.isBindGiveItem = r.value(3).toString().trimmed();
        t.isBindAgioItem = r.value(4).toString().trimmed();
        t.HotelID = r.value(5).toString();
        out << t;
    }
    return out;
}

CardBaseData::CardBaseData(Db &store, Db &headOffice, QString headOfficeSchema, const Clock &clock, QString hotelId)
    : m_store(store), m_headOffice(headOffice), m_schema(std::move(headOfficeSchema)), m_clock(clock),
      m_hotelId(std::move(hotelId))
{
}

bool CardBaseData::separateHeadOffice() const
{
    // Separate when the head office is another connection or a schema is named; for example the
    // same Db with schema "hq" counts as separate, and its tables are named "hq.HY_CardType".
    return &m_store != &m_headOffice || !m_schema.isEmpty();
}

QString CardBaseData::headOfficeTable(const QString &table) const
{
    // An empty schema gives the bare table name, for a head office reached through its own
    // connection.
    return m_schema.isEmpty() ? table : m_schema + QLatin1Char('.') + table;
}

YhkRow CardBaseData::newYhk()
{
    // A new row starts with an empty name and a rate of 1 yuan.
    return YhkRow{GetBillNo(m_store, m_clock, kSys), m_hotelId, {}, Money::fromYuan(1)};
}

PointsBand CardBaseData::newPointsBand()
{
    // Limits and points all start empty for the operator to fill.
    return PointsBand{GetBillNo(m_store, m_clock, kSys), m_hotelId, {}, {}, {}};
}

PointsAgioBand CardBaseData::newPointsAgioBand()
{
    // The discount rate starts at 1 yuan, the limits empty.
    return PointsAgioBand{GetBillNo(m_store, m_clock, kSys), m_hotelId, {}, {}, Money::fromYuan(1)};
}

GiftBand CardBaseData::newGiftBand()
{
    return GiftBand{GetBillNo(m_store, m_clock, kSys), m_hotelId, {}, {}, {}};
}

// Keys come from the local counter, like every new band except card types.
SaleTcBand CardBaseData::newSaleTcBand()
{
    return SaleTcBand{GetBillNo(m_store, m_clock, kSys), m_hotelId, {}, {}, {}, {}};
}

CardTypeRow CardBaseData::newCardType()
{
    CardTypeRow t;
    // When the head office is separate the key is drawn from its Sys_Maxlsh table, otherwise from
    // the local counter like other new rows.
    t.CardTypeID = separateHeadOffice() ? GetBillNoIn(m_headOffice, headOfficeTable(QStringLiteral("Sys_Maxlsh")), m_clock, kSys)
                                        : GetBillNo(m_store, m_clock, kSys);
    t.HotelID = m_hotelId;
    return t;
}

BonusBand CardBaseData::newBonusBand(const QString &cardTypeId) const
{
    // No key is given here; save fills a blank OpLsh with a new GUID key when the band is stored.
    BonusBand b;
    b.CardTypeID = cardTypeId;
    return b;
}

// The head office's copy of a type: written whole, created when missing
// (types made before the head office had a database of its own).
void CardBaseData::writeCardTypeToHeadOffice(const CardTypeRow &t)
{
    // With a single database there is no copy to write.
    if (!separateHeadOffice())
        return;
    // On conflict every column but HotelID is overwritten, so HotelID is only set when the head
    // office row is created.
    m_headOffice.exec(QStringLiteral("INSERT INTO %1 (CardTypeID, CardTypeName, ShowOrder, isBindGiveItem, isBindAgioItem, "
                                     "isTransfer, HotelID) VALUES (?, ?, ?, ?, ?, 'n', ?) "
                                     "ON CONFLICT (CardTypeID) DO UPDATE SET CardTypeName = excluded.CardTypeName, "
                                     "ShowOrder = excluded.ShowOrder, isBindGiveItem = excluded.isBindGiveItem, "
                                     "isBindAgioItem = excluded.isBindAgioItem, isTransfer = 'n'")
                          .arg(headOfficeTable(QStringLiteral("HY_CardType"))),
                      {t.CardTypeID, t.CardTypeName, t.ShowOrder, t.isBindGiveItem, t.isBindAgioItem, t.HotelID});
}

// A missing row surfaces as the RowGone exception from changed, not through the result, which is
// true whenever the function returns.
bool CardBaseData::storeCardType(const Pending<CardTypeRow> &p)
{
    const CardTypeRow &t = p.row;
    if (p.isNew)
        m_store.exec(QStringLiteral("INSERT INTO HY_CardType (CardTypeID, CardTypeName, ShowOrder, isBindGiveItem, isBindAgioItem, "
                                    "isTransfer, HotelID) VALUES (?, ?, ?, ?, ?, 'n', ?)"),
                     {t.CardTypeID, t.CardTypeName, t.ShowOrder, t.isBindGiveItem, t.isBindAgioItem, t.HotelID});
    else
        changed(m_store.execAffected(QStringLiteral("UPDATE HY_CardType SET CardTypeName = ?, ShowOrder = ?, isBindGiveItem = ?, "
                                                    "isBindAgioItem = ?, isTransfer = 'n' WHERE CardTypeID = ?"),
                                     {t.CardTypeName, t.ShowOrder, t.isBindGiveItem, t.isBindAgioItem, t.CardTypeID}));
    // Mirrored after the local write, inside the transaction save opened over both databases.
    writeCardTypeToHeadOffice(t);
    return true;
}

BaseDataStatus CardBaseData::save(const BaseDataEdits &e, const std::optional<RuleSettingsWrite> &settings)
{
    try {
        // The head office takes part only when a card type is written.
        std::optional<CrossDbTransaction> work;
        // Exactly one of the two transactions is opened: the local one when no card type is in the
        // batch, the cross-database one otherwise.
        std::optional<Db::Transaction> storeOnly;
        if (e.cardTypes.isEmpty())
            storeOnly.emplace(m_store);
        else
            work.emplace(m_store, m_headOffice, m_schema);
        // Tables are written in this fixed order; a RowGone anywhere stops the batch before
        // commit, so none of it is kept.
        for (const auto &p : e.yhk)
            storeYhk(m_store, p);
        for (const auto &p : e.points)
            storePoints(m_store, p);
        for (const auto &p : e.pointsAgio)
            storePointsAgio(m_store, p);
        for (const auto &p : e.gifts)
            storeGift(m_store, p);
        for (const auto &p : e.cardTypes)
            storeCardType(p);
        // Taken by value, so a blank OpLsh, spaces only included, is replaced without touching the
        // caller's edits.
        for (auto p : e.bonus) {
            if (p.row.OpLsh.trimmed().isEmpty())
                p.row.OpLsh = NewGuidKey();
            storeBonus(m_store, p);
        }
        for (const auto &p : e.saleTc)
            storeSaleTc(m_store, p);
        if (settings) {
            // The columns this window edits, in the settings row only.
            const CardRuleSettings &r = settings->rules;
            // Only the settings row with this RowID is updated; if it is gone, changed throws and
            // the whole batch is abandoned.
            changed(m_store.execAffected(QStringLiteral("UPDATE CY_config SET isJiFenNorm = ?, JiFenPercent = ?, isGiftsNorm = ?, "
                                                        "GiftsNormPercent = ?, isEmpTxTcOne = ? WHERE RowID = ?"),
                                         {r.isJiFenNorm, money(r.JiFenPercent), r.isGiftsNorm, money(r.GiftsNormPercent),
                                          r.isEmpTxTcOne, settings->rowId}));
        }
        // Commits whichever transaction was opened; leaving by an exception skips this, so the
        // transaction is not committed.
        if (work)
            work->commit();
        else
            storeOnly->commit();
    } catch (const RowGone &) {
        return BaseDataStatus::RowGone;
    }
    return BaseDataStatus::Done;
}

BaseDataStatus CardBaseData::postBonusBand(Pending<BonusBand> band)
{
    // A single band goes through save, so it gets the same OpLsh filling and its own transaction.
    BaseDataEdits e;
    e.bonus << std::move(band);
    return save(e, std::nullopt);
}

void CardBaseData::deleteBonusBand(const QString &opLsh)
{
    // The deletes do not check the rows affected: deleting a row already gone passes silently.
    m_store.exec(QStringLiteral("DELETE FROM HY_ZsCardValeRate WHERE OpLsh = ?"), {opLsh});
}

void CardBaseData::deleteYhk(const QString &id)
{
    m_store.exec(QStringLiteral("DELETE FROM HY_YHK WHERE YHKID = ?"), {id});
}

void CardBaseData::deletePointsBand(const QString &id)
{
    m_store.exec(QStringLiteral("DELETE FROM Hy_JiFen WHERE JiFenID = ?"), {id});
}

void CardBaseData::deletePointsAgioBand(const QString &id)
{
    m_store.exec(QStringLiteral("DELETE FROM HY_JiFenAgioRate WHERE JFAgioID = ?"), {id});
}

void CardBaseData::deleteGiftBand(const QString &id)
{
    m_store.exec(QStringLiteral("DELETE FROM HY_CheckOutGifts WHERE GiftsID = ?"), {id});
}

void CardBaseData::deleteSaleTcBand(const QString &id)
{
    m_store.exec(QStringLiteral("DELETE FROM HY_CardSaleTcRate WHERE OpLsh = ?"), {id});
}

void CardBaseData::deleteCardType(const QString &cardTypeId)
{
    // The type's bonus bands, items and category rates are deleted before the type, and the head
    // office copy with them, all in one transaction over both databases.
    CrossDbTransaction work(m_store, m_headOffice, m_schema);
    m_store.exec(QStringLiteral("DELETE FROM HY_ZsCardValeRate WHERE CardTypeID = ?"), {cardTypeId});
    m_store.exec(QStringLiteral("DELETE FROM HY_CardTypeItem WHERE CardTypeID = ?"), {cardTypeId});
    m_store.exec(QStringLiteral("DELETE FROM HY_CardTypeAgio WHERE CardTypeID = ?"), {cardTypeId});
    m_store.exec(QStringLiteral("DELETE FROM HY_CardType WHERE CardTypeID = ?"), {cardTypeId});
    if (separateHeadOffice())
        m_headOffice.exec(QStringLiteral("DELETE FROM %1 WHERE CardTypeID = ?").arg(headOfficeTable(QStringLiteral("HY_CardType"))),
                          {cardTypeId});
    work.commit();
}

BaseDataStatus CardBaseData::setBindings(const CardTypeRow &type)
{
    try {
        // The cross-database transaction is opened even with one database;
        // writeCardTypeToHeadOffice then writes nothing.
        CrossDbTransaction work(m_store, m_headOffice, m_schema);
        changed(m_store.execAffected(QStringLiteral("UPDATE HY_CardType SET isBindGiveItem = ?, isBindAgioItem = ?, isTransfer = 'n' "
                                                    "WHERE CardTypeID = ?"),
                                     {type.isBindGiveItem, type.isBindAgioItem, type.CardTypeID}));
        writeCardTypeToHeadOffice(type);
        work.commit();
    } catch (const RowGone &) {
        return BaseDataStatus::RowGone;
    }
    return BaseDataStatus::Done;
}

BaseDataStatus CardBaseData::addCardTypeItem(const CardTypeItemRow &i)
{
    // The item's kind is part of the key: one row per type, item and kind.
    const int n = m_store.execAffected(
        QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg, OpFlag, ItemPrice, ItemNumber) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (CardTypeID, ItemCode, ItemTypeFlg) DO NOTHING"),
        {i.CardTypeID, i.ItemCode, i.ItemName, i.UnitID, i.ItemTypeFlg, i.OpFlag, money(i.ItemPrice), money(i.ItemNumber)});
    // ON CONFLICT DO NOTHING leaves zero rows affected when the type, item and kind already exist,
    // which is reported as Duplicate.
    return n == 0 ? BaseDataStatus::Duplicate : BaseDataStatus::Done;
}

BaseDataStatus CardBaseData::updateCardTypeItem(const CardTypeItemRow &i)
{
    // Only OpFlag and ItemPrice change; the three key columns find the row, and none found gives
    // RowGone.
    const int n = m_store.execAffected(QStringLiteral("UPDATE HY_CardTypeItem SET OpFlag = ?, ItemPrice = ? "
                                                      "WHERE CardTypeID = ? AND ItemCode = ? AND ItemTypeFlg = ?"),
                                       {i.OpFlag, money(i.ItemPrice), i.CardTypeID, i.ItemCode, i.ItemTypeFlg});
    return n == 0 ? BaseDataStatus::RowGone : BaseDataStatus::Done;
}

void CardBaseData::deleteCardTypeItem(const QString &cardTypeId, const QString &itemCode, const QString &itemTypeFlg)
{
    m_store.exec(QStringLiteral("DELETE FROM HY_CardTypeItem WHERE CardTypeID = ? AND ItemCode = ? AND ItemTypeFlg = ?"),
                 {cardTypeId, itemCode, itemTypeFlg});
}

void CardBaseData::syncCategoryRates()
{
    // The categories a card type is discounted by: code, name and kind.
    struct Source
    {
        QString kind;
        QString select; // code, name of every category of the kind
    };
    // Each select yields the Code and Name columns the statements below read; the TIM source is a
    // single fixed row.
    const QList<Source> sources{
        {QStringLiteral("NOR"), QStringLiteral("SELECT DishTypeSN AS Code, DishTypeName AS Name FROM CY_DishType")},
        {QStringLiteral("WAT"), QStringLiteral("SELECT GoodsTypeID AS Code, GoodsTypeName AS Name FROM CK_GoodsType "
                                               "WHERE TypeFlag = 'YJL' AND LENGTH(GoodsTypeID) = 8")},
        {QStringLiteral("TIM"), QStringLiteral("SELECT 'TIM' AS Code, '计时计价类' AS Name")},
    };
    Db::Transaction tx(m_store);
    // For each kind, rows already there get the current name, this hotel and reset flags while
    // ItemAgio is kept; then every card type and category pair still missing is inserted. Rows
    // whose category no longer exists are left as they are. QString::arg replaces every %1, so
    // both subqueries use the same select.
    for (const Source &s : sources) {
        // Rows already there: the name of today, the rate kept.
        m_store.exec(QStringLiteral("UPDATE HY_CardTypeAgio SET ItemTypeName = (SELECT c.Name FROM (%1) c WHERE c.Code = "
                                    "HY_CardTypeAgio.ItemTypeID), HotelID = ?, isTransfer = 'n', isBackup = 'n' "
                                    "WHERE ItemTypeFalg = ? AND ItemTypeID IN (SELECT c.Code FROM (%1) c) "
                                    "AND CardTypeID IN (SELECT CardTypeID FROM HY_CardType)")
                         .arg(s.select),
                     {m_hotelId, s.kind});
        // Rows missing: added with the database's default rate.
        m_store.exec(QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, HotelID, "
                                    "isTransfer, isBackup) SELECT t.CardTypeID, c.Code, c.Name, ?, ?, 'n', 'n' "
                                    "FROM HY_CardType t CROSS JOIN (%1) c WHERE NOT EXISTS (SELECT 1 FROM HY_CardTypeAgio a "
                                    "WHERE a.CardTypeID = t.CardTypeID AND a.ItemTypeID = c.Code AND a.ItemTypeFalg = ?) "
                                    "ON CONFLICT (CardTypeID, ItemTypeID, ItemTypeFalg) DO NOTHING")
                         .arg(s.select),
                     {s.kind, m_hotelId, s.kind});
    }
    // All three kinds are committed together, or none if a statement fails.
    tx.commit();
}

BaseDataStatus CardBaseData::updateCategoryRate(const CardTypeAgioRow &rate)
{
    // Only the rate and the two flags change; no row for the type, category and kind gives
    // RowGone.
    const int n = m_store.execAffected(QStringLiteral("UPDATE HY_CardTypeAgio SET ItemAgio = ?, isTransfer = 'n', isBackup = 'n' "
                                                      "WHERE CardTypeID = ? AND ItemTypeID = ? AND ItemTypeFalg = ?"),
                                       {money(rate.ItemAgio), rate.CardTypeID, rate.ItemTypeID, rate.ItemTypeFalg});
    return n == 0 ? BaseDataStatus::RowGone : BaseDataStatus::Done;
}

} // namespace lumba::members
