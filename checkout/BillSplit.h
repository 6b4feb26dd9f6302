#pragma once

#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::checkout {

// ---- splitting off whole hands ("拆单结帐") ----

// One hand of the bill as the hand split lists it.
struct SplitHand
{
    QString YKSN;
    QString RoomDetailSN;
    QString DishCardSn;
    // "YKSN(RoomDetailSN|DishCardSn)", the tag part only when there is one.
    QString entry() const;
};
// The hand key of a list entry: the text before "(".
QString yksnOfEntry(const QString &entry);

// The bill's hands that are not cancelled, as the dialog lists them. Throws
// DbError.
QList<SplitHand> readSplitHands(Db &db, const QString &ktsn);

enum class SplitResult {
    Split,
    NothingMoved, // "现单位置为空!"
    NothingLeft,  // "原单位置为空!"
    Changed       // another workstation changed the bill since it was shown
};
QString splitMessage(SplitResult result);

struct SplitOutcome
{
    SplitResult result = SplitResult::Changed;
    QString newKtsn;
};

// Moves the hands `moving` (hand keys, in list order) of the bill to a new
// bill numbered KP by the calendar date; each gets a new YS hand number and
// its order lines follow it. `staying` are the hands the dialog left on the
// bill: the bill's hands must still be exactly those shown, none of the
// moving ones settled, or nothing is written (Changed). One transaction of
// a fixed number of statements. Throws DbError (rolled back).
SplitOutcome splitHands(Db &db, const Clock &clock, const QString &ktsn, const QStringList &staying,
                        const QStringList &moving);

// ---- splitting off lines ("拆单分单") ----

// One line as the item split shows it: the line with its quantity and
// place as staged, the line it comes from and whether it is that line.
struct StagedLine
{
    orders::OrderLine line; // as shown (quantity and place staged)
    QString originLsh;      // the stored line it derives from
    double originNumber = 0;
    bool original = false;  // the stored line itself (else a new part)
    bool onNewBill = false;
};

enum class ItemMoveResult {
    Moved,
    NoLine,        // no current line: nothing happens
    NoQuantity,    // "请输入数量!"
    TooMany        // "分单数量不能大于该项目的数量!"
};
QString itemMoveMessage(ItemMoveResult result);

enum class ItemSplitResult {
    Split,
    SourceEmpty, // "分单后原单的项目清单不能为空!"
    NewEmpty,    // "分单的项目清单不能为空!"
    Changed      // "账单已被修改,请重新读取!"
};
QString itemSplitMessage(ItemSplitResult result);

// The item split of one bill, staged in memory: the moves change only the
// lists; confirm() writes the new bill, its hand and the moves at once.
// A stored line the item split changes: moved whole, or left with less.
struct SplitChange
{
    QString lsh;
    double shownNumber = 0;
    double number = 0;
    bool moves = false;
};

class ItemSplit
{
public:
    // Reads the bill's first hand and its lines that are neither given,
    // cancelled, settled nor parts of a set. False when the bill has no
    // hand left. Throws DbError.
    bool load(Db &db, const QString &ktsn);

    const QString &sourceKtsn() const { return m_ktsn; }
    // The source bill's first hand's place, and the new hand's name.
    const QString &firstRoomDetailSN() const { return m_firstRoomSN; }
    const QString &firstRoomDetailName() const { return m_firstRoomName; }
    QString newRoomDetailName() const { return m_firstRoomName + QStringLiteral("(分单)"); }

    // The two grids: the lines staying and the lines going, in order.
    QList<orders::OrderLine> sourceLines() const;
    QList<orders::OrderLine> newLines() const;

    // Moves the typed quantity of row `row` of one grid to the other: the
    // whole line when it is all of it, else a new line of that quantity.
    ItemMoveResult move(bool toNewBill, int row, const QString &quantityText);

    // Writes the split: the new bill (KP by the business date), its hand
    // and every staged move, guarded by what the dialog was shown; the new
    // bill's number in *newKtsn. Nothing is written but on Split. One
    // transaction of a fixed number of statements. Throws DbError (rolled
    // back).
    ItemSplitResult confirm(Db &db, const QString &businessDate, QString *newKtsn);

private:
    QList<StagedLine> side(bool onNew) const;
    int indexOf(bool onNew, int row) const;
    orders::OrderLine newPart(const orders::OrderLine &from, double quantity, bool toNewBill) const;
    void place(orders::OrderLine &line, bool onNewBill, const QString &newKtsn) const;
    void carrySetParts(Db &db, const QString &newKtsn, const QList<SplitChange> &changes) const;

    QString m_ktsn;
    QString m_firstYKSN, m_firstRoomSN, m_firstRoomName, m_hotelId;
    QList<StagedLine> m_lines;
};


} // namespace lumba::checkout
