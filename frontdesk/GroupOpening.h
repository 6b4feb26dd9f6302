#pragma once

#include "frontdesk/HandOpening.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// A group opening: several places gathered into one bill, each a hand of
// its own. The hands are drafts in memory until the group is opened, so a
// program that stops with the dialog open leaves nothing behind, and the
// whole group is written in one transaction.

// The places of one room type in use, in key order. Throws DbError.
QList<OpeningPlace> readPlacesOfType(Db &db, const QString &roomTypeSN);

// The hand of a place added to the group: bill number of the group, its
// own hand number, persons and bill card number, the place's columns and
// bound item; the guest, memo and greeter are those of the boxes when
// added (the opening sets them again for every hand).
Hand newGroupHand(const OpeningPlace &place, const OpeningContext &c, const QString &groupKtsn, const QString &yksn,
                  int persons, const QString &dishCardSn);

// The draft group.
class GroupDraft
{
public:
    const QList<Hand> &hands() const { return m_hands; }
    bool contains(const QString &roomDetailSN) const;
    // False when the place is already in the group ("已经添加了该位置!").
    bool add(const Hand &hand);
    void removeAt(int index);
    Hand &at(int index) { return m_hands[index]; }
    bool isEmpty() const { return m_hands.isEmpty(); }

private:
    QList<Hand> m_hands;
};

inline QString placeAlreadyAddedMessage() { return QStringLiteral("已经添加了该位置!"); }

// The checks of the quick add, in their order.
enum class QuickAddCheck {
    Ok,
    NoPlaceCode,        // "请输入位置号!"
    NoSuchPlace,        // "该位置不存在,请重新输入位置号!"
    NoPersons,          // "请输入人数!"
    PersonsNotPositive, // "人数不能小于等于0!"
    MoreThanFreeBeds,   // "输入的人数大于空闲床位数!"
    NoCardNumber,       // "请输入卡单号!"
};
QString quickAddMessage(QuickAddCheck check);
// Only "n" makes the bill card number optional in the quick add.
bool quickAddNeedsCardNumber(const QString &isInputCardHao);
// Checks the typed persons against the free beds of the place.
QuickAddCheck checkGroupPersons(const QString &personsText, int freeBeds, int *persons);

// The boxes whose texts every hand of the group takes at the opening.
struct GroupTexts
{
    QString Linkman;
    QString Memo;
    QString Deliver;
};

enum class GroupSaveResult { Ok, Empty, CardNumberInUse };

// Opens the group in one transaction: every hand with the group's bill
// number, status "3", effective, the business date, this computer and the
// boxes' texts, its bound item's line and the beds of its place (raised by
// its persons, never above the bed count). With `uniqueCardNumbers` the bill
// card numbers of the hands must be free as at a single opening; `inUse`
// names the first one that is not. Throws DbError (nothing written).
GroupSaveResult saveGroupOpening(Db &db, const QList<Hand> &hands, const GroupTexts &texts, const OpeningContext &c,
                                 bool uniqueCardNumbers, const BindItemAdder &addBindItem, QString *inUse = nullptr);

} // namespace lumba::frontdesk
