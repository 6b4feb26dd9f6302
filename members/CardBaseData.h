#pragma once

#include "members/CardRules.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::members {

// A card type (HY_CardType). ShowOrder is the validity of a new card of
// the type in days.
struct CardTypeRow
{
    QString CardTypeID;
    QString CardTypeName;
    int ShowOrder = 30;
    QString isBindGiveItem = QStringLiteral("n");
    QString isBindAgioItem = QStringLiteral("n");
    QString HotelID;
};

// The card types of the store, by code.
QList<CardTypeRow> loadCardTypes(Db &store);

// A row of a base-data page as the window holds it: new (appended, not yet
// stored) or stored and changed.
template <class Row>
struct Pending
{
    Row row;
    bool isNew = false;
};

// The rows of the base-data pages that are being edited, which a save or
// the closing of the window stores.
struct BaseDataEdits
{
    QList<Pending<YhkRow>> yhk;
    QList<Pending<PointsBand>> points;
    QList<Pending<PointsAgioBand>> pointsAgio;
    QList<Pending<GiftBand>> gifts;
    QList<Pending<CardTypeRow>> cardTypes;
    QList<Pending<BonusBand>> bonus;
    QList<Pending<SaleTcBand>> saleTc;
};

// The rule columns the window edits in the settings row, and the row.
struct RuleSettingsWrite
{
    qint64 rowId = 0;
    CardRuleSettings rules;
};

enum class BaseDataStatus {
    Done,
    RowGone,   // a row being changed was deleted meanwhile: nothing written
    Duplicate, // the item is bound to the type already: nothing written
};

// The card base data: the rule tables of the store and the card types,
// which also reach the head office's HY_CardType when the head office is
// another database (in the same commit). Every change is one transaction;
// database failures throw DbError and leave nothing written.
class CardBaseData
{
public:
    // headOfficeSchema: the name under which the head-office file is
    // attached to the store connection (then headOffice is the store's
    // connection); empty otherwise. With one database for both, headOffice
    // is the store connection and the schema empty.
    CardBaseData(Db &store, Db &headOffice, QString headOfficeSchema, const Clock &clock, QString hotelId);

    // New rows as "新增" appends them. The "SYS" keys of the store's rules
    // come from the store's counter, card-type codes from the head office's,
    // so that two stores never give two types the same code.
    YhkRow newYhk();
    PointsBand newPointsBand();
    PointsAgioBand newPointsAgioBand();
    GiftBand newGiftBand();
    SaleTcBand newSaleTcBand();
    CardTypeRow newCardType();
    // A bonus band gets its key when it is stored (see postBonusBand).
    BonusBand newBonusBand(const QString &cardTypeId) const;

    // Stores the edited rows, then, when given, the rule settings of the
    // settings row: one transaction.
    BaseDataStatus save(const BaseDataEdits &edits, const std::optional<RuleSettingsWrite> &settings);

    // A bonus band posted by its grid: an empty key becomes a new technical
    // key, the type is the one shown.
    BaseDataStatus postBonusBand(Pending<BonusBand> band);
    void deleteBonusBand(const QString &opLsh);

    // Deletes one row of a rule table by its key.
    void deleteYhk(const QString &id);
    void deletePointsBand(const QString &id);
    void deletePointsAgioBand(const QString &id);
    void deleteGiftBand(const QString &id);
    void deleteSaleTcBand(const QString &id);

    // Deletes a card type with its bonus bands, member-price items and
    // category rates, here and at a separate head office: one commit, a
    // fixed number of statements.
    void deleteCardType(const QString &cardTypeId);

    // The binding switches of a type (the check boxes of pages 6 and 7).
    BaseDataStatus setBindings(const CardTypeRow &type);

    // Items of a type: one appended from the item picker (OpFlag ZS,
    // price 0, quantity 1), one changed in the grid, one deleted.
    BaseDataStatus addCardTypeItem(const CardTypeItemRow &item);
    BaseDataStatus updateCardTypeItem(const CardTypeItemRow &item);
    void deleteCardTypeItem(const QString &cardTypeId, const QString &itemCode, const QString &itemTypeFlg);

    // Brings the category rates of every card type up to date: a row per
    // service category, per bar goods category (TypeFlag YJL, 8-character
    // code) and one for the timed items; names refreshed, rates already
    // entered kept, new rates 1. Six statements in one transaction,
    // whatever the number of types and categories.
    void syncCategoryRates();
    BaseDataStatus updateCategoryRate(const CardTypeAgioRow &rate);

    // True when the head office is a database of its own.
    bool separateHeadOffice() const;

private:
    QString headOfficeTable(const QString &table) const;
    void writeCardTypeToHeadOffice(const CardTypeRow &type);
    bool storeCardType(const Pending<CardTypeRow> &type);

    Db &m_store;
    Db &m_headOffice;
    QString m_schema;
    const Clock &m_clock;
    QString m_hotelId;
};

} // namespace lumba::members
