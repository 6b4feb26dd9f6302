#pragma once

#include "core/CardValueLog.h"
#include "members/MemberCards.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// Which cards a lookup may find: kinds (CardKind codes) and statuses
// (CardStatus codes); an empty list lets every value pass.
struct CardFilter
{
    QStringList kinds;
    QStringList statuses;

    // Cards in use, of any kind: what money and use operations may touch.
    static CardFilter inUse(const QStringList &kinds = {});
};

// The cards one number finds: the card whose CardCode it is (the chip or
// stripe number), and apart from it the cards whose face number it is,
// ordered by CardCode.
struct CardMatches
{
    std::optional<MemberCard> chip;
    QList<MemberCard> faces;

    int count() const { return (chip ? 1 : 0) + int(faces.size()); }
    bool isEmpty() const { return count() == 0; }
    // Every match, the chip match first.
    QList<MemberCard> all() const;
    // The card that the windows taking "the first card found" take: the
    // chip match, else the face match with the lowest CardCode.
    std::optional<MemberCard> first() const;
    // The refusal of the card windows when the number finds two or more
    // cards: each as its face number, a blank and the holder's name, one
    // per line, then "卡面编号重复,请修改以上卡的卡面编号!".
    QString duplicatesMessage() const;
};

// A change of a card's value and totals. All amounts are positive sizes of
// the change: a credit adds `value` to MoneyOrTimes, a charge takes it off.
struct CardValueMove
{
    QString cardCode;
    QString cardKind;  // the kind the log row carries (CardKind)
    QString opType;    // CardValueOpType
    Money value;       // MoneyOrTimes: money or uses
    Money points;      // added to NowJiFen (signed)
    Money earnedPoints; // added to SumJiFen
    Money rechargedMoney; // added to CzSumMoney
    Money rechargedTimes; // added to CzSumTimes
    Money consumed;       // added to XFMoneyOrTimes
    QString ckSn;
    QString memo;
    QString checkoutDate; // the business date
    QString banCiName;    // the shift
    // What the log row carries besides (CardValueChange): its subject and
    // payment type, the card's seller, balance columns held at 0.
    QString keMuID;
    QString keMuName;
    QString checkTypeID;
    QString checkTypeName;
    bool withSeller = false;
    bool balanceAsZero = false;
    // A move that is no visit (a points redemption) leaves the card's last
    // visit date (PrvRealDate) as it stands.
    bool keepLastVisit = false;
};

enum class CardMoveStatus {
    Done,         // the card row and its log row are written
    NotFound,     // no card in use with that number: nothing written
    Insufficient, // the charge would leave the card below the floor: nothing written
};

struct CardMoveResult
{
    CardMoveStatus status = CardMoveStatus::NotFound;
    Money oldValue; // MoneyOrTimes before and after, as the update left them
    Money newValue;
    Money oldPoints; // NowJiFen before and after
    Money newPoints;
    QString cardFaceID; // the holder as the row stands
    QString clientName;
    QString cardOpLsh;
};

// The outcome of saving a card from a record form.
enum class CardSaveStatus {
    Saved,
    NothingChanged,
    DuplicateCode,  // "保存失败,卡号重复!" (the sub-card form: "保存失败,副卡号重复!")
    DuplicateFace,  // "卡面编号重复,请重输!"
    BadEndDate,     // the end date is no date
    Conflict,       // another workstation changed a column this save changes: nothing written
    NotFound,       // the card row is gone
};
QString cardSaveMessage(CardSaveStatus status, const QString &cardKind);

// Member cards on the head-office connection: the one way every area reads
// and changes card rows. Every method throws DbError; none shows anything.
class CardStore
{
public:
    explicit CardStore(Db &headOffice) : m_db(headOffice) {}

    // Finds a number (trimmed) among CardCode and CardFaceID; an empty
    // number finds nothing.
    CardMatches find(const QString &number, const CardFilter &filter = {}) const;
    // The first card found, in the fixed order of CardMatches::first().
    std::optional<MemberCard> first(const QString &number, const CardFilter &filter = {}) const;
    // The card of exactly this CardCode, whatever its status.
    std::optional<MemberCard> card(const QString &cardCode) const;
    // The holder's photo (a JPEG picture) from HY_CardImage by CardCode
    // alone; empty when there is none.
    QByteArray photo(const QString &cardCode) const;

    // A credit: one atomic increment of the balance and the totals the move
    // names, and its log row, in the caller's transaction (or one of its
    // own). The card must be in use.
    CardMoveResult credit(const CardValueMove &move, const OperatorSession &op, const Clock &clock);
    // A charge: one conditional update that leaves the balance at `floor`
    // or above (nullopt: no floor, for cards allowed to consume on credit),
    // and its log row; refused by the affected-row count. The log's old
    // and new values are those the update went from and to.
    CardMoveResult charge(const CardValueMove &move, std::optional<Money> floor, const OperatorSession &op,
                          const Clock &clock);
    // A change of an on-account client's points (HY_QianYueKF.NowJiFen by
    // `points`, signed): one atomic increment and its log row of kind
    // GuaZhang, as credit does for a card. NotFound when no client has the
    // WldwID in move.cardCode.
    CardMoveResult clientPoints(const CardValueMove &move, const OperatorSession &op, const Clock &clock);
    // Called between a move's update and its log row (tests inject failures).
    void setAfterUpdateProbe(std::function<void()> probe) { m_afterUpdate = std::move(probe); }

    // A new card from a record form, in one transaction: the face number,
    // when checkFace and not empty, must belong to no other card (checked
    // under one lock so two workstations cannot both pass); the database
    // refuses a CardCode already taken.
    CardSaveStatus insertCard(const MemberCard &card, bool checkFace);
    // A record form's save of an existing card: only the columns that
    // differ between `asRead` and `edited` are written, each guarded by its
    // value as read; a save that meets another workstation's change to one
    // of them writes nothing (Conflict).
    CardSaveStatus saveChanges(const MemberCard &asRead, const MemberCard &edited, bool checkFace);

    // The card types (HY_CardType) and one of them, on the given connection.
    static QList<CardType> cardTypes(Db &db);
    static std::optional<CardType> cardType(Db &db, const QString &cardTypeId);

    // An on-account client by WldwID.
    std::optional<OnAccountClient> client(const QString &wldwId) const;
    // The card's log rows, newest first.
    QList<CardValueLogRow> logRows(const QString &cardCode) const;

private:
    // The log row of a move already applied, and the move's result.
    CardMoveResult logMove(const CardValueMove &m, const QString &cardCode, Money valueDelta, const CardLogCardState &state,
                           const OperatorSession &op, const Clock &clock);
    CardMoveResult move(const CardValueMove &m, bool isCharge, std::optional<Money> floor, const OperatorSession &op,
                        const Clock &clock);
    bool faceTaken(const QString &face, const QString &exceptCardCode) const;

    Db &m_db;
    std::function<void()> m_afterUpdate;
};

// ---- New cards ----

// The provisional number of a new card: yyMMdd followed by HHmmss.
QString provisionalCardCode(const QDateTime &moment);
// A card's end date after picking a type: today + ShowOrder days.
QString endDateForType(const QDate &today, int showOrder);
// The values a record form starts a new card of this kind with (the
// operator's store and name, today's dates).
MemberCard newCard(const QString &cardKind, const OperatorSession &op, const QDateTime &now);

// ---- Card passwords ----

// The stored form of a card password: a salted hash of the trimmed text;
// an empty text stays empty (no password).
QString cardPasswordToStore(const QString &typed);
// Whether the password is the card's, compared as given (blanks count): a
// card without a password takes an empty one. A caller that ignores the
// blanks around a typed password trims it first.
bool verifyCardPassword(const MemberCard &card, const QString &typed);

} // namespace lumba::members
