#pragma once

#include "core/Money.h"
#include "members/CardMedia.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"
#include "members/OnAccountClients.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace lumba {
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// The five record forms a card is issued and kept in. They share one
// frame (new card, loading with its picture row, browsing, the type and
// its end date, pictures, pickers, media, the save and the activation) and
// differ in what the description below says.
enum class CardForm { StoredValue, SubCard, Points, Count, TimePeriod };

// A box the save's checks may send the focus back to.
enum class CardField { None, Number, Name, MainCard, Type, EndDate, Face };

struct CardFormInfo
{
    CardForm form = CardForm::StoredValue;
    QString className;       // the window's registered name
    QString caption;         // the window's title
    QString cardKind;        // CardKind of the cards it makes
    QString pictureKind;     // CardGroupID of its HY_CardImage row
    QString numberCaption;   // the caption of the card-number box
    QString numberMissing;   // the save's refusal of an empty number
    QString numberMissingTitle;
    QString addWhileEditing; // "新增" while a card is pending
    QString itemsNumberMissing; // binding an item without a number
    QString deleteSuffix;    // the operation log's memo ends with it
    QString deleteReason;    // and its reason
    QStringList statuses;    // the status codes the status list offers
    bool nameRequired = false;
    bool typeRequired = true;
    bool checksFace = true;
    bool hasPassword = true;
    bool hasFingerprints = false;
    bool hasItems = false;    // bound items (HY_JiCiCardItem)
    bool redatesOnActivation = false;
    bool canDelete = false;
    bool deleteNeedsNoUses = false; // refused while MoneyOrTimes is not 0
    bool numberFixedOnceSaved = false; // never writable on a saved card
};
const CardFormInfo &cardFormInfo(CardForm form);
// Every form, in the order of CardForm.
QList<CardForm> allCardForms();

// The values a form starts a new card with.
MemberCard newCardFor(CardForm form, const OperatorSession &op, const QDateTime &now);

// The first of the save's checks, in the form's order, that the card as
// the boxes show it fails: its message, title and the box to go back to.
// typeChosen is the card-type box's choice (empty: none).
struct CardCheckRefusal
{
    QString message;
    QString title;
    CardField field = CardField::None;
};
std::optional<CardCheckRefusal> firstSaveRefusal(CardForm form, const MemberCard &shown, const QString &typeChosen);

// The stored password after the box was typed in: the hash of the
// trimmed text; an empty box keeps what an existing card stored and gives
// a new card none. The points form has no password box: it keeps the
// stored value.
QString passwordAfterEdit(CardForm form, bool isNew, const QString &stored, const QString &typed);

// The face a visual card is issued with, in the form's words: the
// stored-value form's lines (CardMedia), the sub-card's without values or
// end date, the points card's "卡类原值", the count card's uses, the
// time-period card's short face.
QString cardFormFaceText(CardForm form, const NewCardFace &face, const CardFootLines &foot);

// ---- Pictures ----

// The pictures of a card's picture row. Fingerprint pictures are JPEG
// bytes from the engine, kept in memory until the save.
struct CardPictures
{
    QByteArray PhotoImg;
    QByteArray UnderWriteImg;
    std::array<QByteArray, 3> fingers; // ZhiWenOneImg, ZhiWenTwoImg, ZhiWenThreeImg
};
// The card's picture row of this kind; created (empty) when missing, as
// loading a card does. Throws DbError.
CardPictures loadCardPictures(const HeadOfficeDb &ho, const QString &cardCode, const QString &pictureKind);

// ---- Bound items ----

// An item a count or time-period card pays for (HY_JiCiCardItem, store).
struct CardItemRow
{
    QString CardCode;
    QString ItemCode;
    QString ItemName;
    QString ItemTypeFlg; // NOR, WAT or SET
    QString HotelID;
    Money CalTimes;      // uses one unit of the item takes
};
QList<CardItemRow> loadCardItems(Db &store, const QString &cardCode);
// Binds an item at once; false when it is bound to the card already
// (nothing written). Throws DbError.
bool bindCardItem(Db &store, const CardItemRow &row);
// Writes a row's CalTimes; false when the row is gone. Throws DbError.
bool updateCardItem(Db &store, const CardItemRow &row);
void deleteCardItem(Db &store, const QString &cardCode, const QString &itemCode);
// A CalTimes typed into the grid: a number above 0 with at most four
// decimals; nothing for anything else.
std::optional<Money> parseCalTimes(const QString &text);

// ---- The sub-card's main card ----

// The face number of the stored-value card a sub-card pays from; nothing
// when no stored-value card has this number (another kind counts as
// missing). The card's status is not looked at. Throws DbError.
std::optional<QString> mainCardFace(const HeadOfficeDb &ho, const QString &mainCardCode);

// ---- The save ----

struct CardRecordSave
{
    CardForm form = CardForm::StoredValue;
    bool isNew = false;
    MemberCard asRead;      // the row as loaded (a new card: its new-card values)
    MemberCard edited;      // as the boxes show it, password and flag included
    QString typeName;       // the chosen type's name, empty when none
    QString pictureCode;    // the number the picture row was loaded under
    // The bound items the grid holds, under the numbers they are stored
    // with: they follow the card's number, and only they.
    QList<CardItemRow> gridItems;
    CardPictures pictures;  // the pictures the form holds
    std::array<bool, 5> pictureChanged{}; // photo, signature, fingers one to three
    QList<CardItemRow> itemEdits; // grid rows with a changed CalTimes
    bool activate = false;  // the activation of a pre-issued card
    QString banCiName;      // the shift and business date it is dated with
    QString businessDate;
    QString operatorName;
    QDateTime now;
};

enum class CardRecordStatus {
    Saved,
    DuplicateCode,   // the card number is taken
    DuplicateFace,   // "卡面编号重复,请重输!"
    MainCardMissing, // "该正卡卡号不存在!"
    Conflict,        // another workstation changed a column this save changes
    Gone,            // the card was deleted meanwhile
    BadEndDate,
};
// The form's message for a status other than Saved.
QString cardRecordMessage(CardForm form, CardRecordStatus status);

// The save as one unit of work over both databases: the card row (a new
// card inserted, an existing one only its changed columns, each guarded by
// its value as read), its picture row under the saved number (carried from
// the number it was loaded under), the bound items carried to a changed
// number and their pending edits (store), and on activation the earliest
// back-office recharge row re-dated. Nothing is written unless everything
// is. Throws DbError.
CardRecordStatus saveCardRecord(Db &store, const HeadOfficeDb &ho, const CardRecordSave &save);

// The log rows an activation re-dates: the back-office recharges of a
// pre-issued card.
inline const QString kBackOfficeShift = QStringLiteral("后台");

enum class CardDeleteStatus { Deleted, UsesLeft, BalanceLeft, HasSubCards, Gone };
// What the card windows say when another workstation was first (Gone).
inline const QString kCardChangedElsewhere = QStringLiteral("该卡已被其他电脑修改,请重新操作!");
// Deletes a card with its operation log row (store, type "HK") and, for
// the count and time-period forms, its bound items, in one commit over
// both databases. The count form refuses a card with uses left, the
// stored-value form a card with a balance or with sub-cards pointing at
// it (checked in the delete itself); Gone: another workstation deleted
// the card first, nothing is written. The picture row and the value log
// stay. Throws DbError.
CardDeleteStatus deleteCardRecord(Db &store, const HeadOfficeDb &ho, CardForm form, const QString &cardCode,
                                  const OperationLogEntry &log);

// The cards of a form's kind, by number, for browsing when the form is
// opened without a list. Throws DbError.
QList<MemberCard> loadCardsOfKind(const HeadOfficeDb &ho, const QString &cardKind);

// Called after each write of a save or a delete with the write's name
// ("card", "pictures", "items", "redate", "log"); tests make one fail.
void setCardRecordProbe(std::function<void(const QString &write)> probe);

} // namespace lumba::members
