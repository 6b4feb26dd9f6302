/*
 * Builds a group opening as drafts in memory and writes it in one transaction. Places of a room
 * type are read for choosing, newGroupHand turns a chosen place into a draft, and GroupDraft keeps
 * one hand per place. The quick-add checks map typed input to QuickAddCheck values and messages.
 * saveGroupOpening then stamps the shared fields on each draft, inserts it, adds its bound item
 * and raises its place's beds.
 */
#include "frontdesk/GroupOpening.h"

#include "core/Db.h"

namespace lumba::frontdesk {

QList<OpeningPlace> readPlacesOfType(Db &db, const QString &roomTypeSN)
{
    QList<OpeningPlace> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT ") + openingPlaceColumns()
                                           + QStringLiteral(" FROM SN_RoomDetail WHERE DiningRoomSN = ? AND isStop = 'n' "
                                                            "ORDER BY RoomDetailSN"),
                                       {roomTypeSN}))
        out.append(openingPlaceFromRecord(r));
    return out;
}

Hand newGroupHand(const OpeningPlace &place, const OpeningContext &c, const QString &groupKtsn, const QString &yksn,
                  int persons, const QString &dishCardSn)
{
    // Starts from a single hand under the group's bill number, then overrides what differs per
    // hand; isShengxiao 'n' and an empty CurPosName stay until saveGroupOpening sets them.
    Hand h = newSingleHand(place, c, groupKtsn);
    h.YKSN = yksn;
    h.PersonNum = persons;
    h.DishCardSn = dishCardSn;
    h.isShengxiao = QStringLiteral("n");
    h.CurPosName.clear();
    return h;
}

bool GroupDraft::contains(const QString &roomDetailSN) const
{
    // Place keys match trimmed and case-insensitively, so 'A01 ' and 'a01' are one place.
    const QString key = roomDetailSN.trimmed();
    return std::any_of(m_hands.cbegin(), m_hands.cend(), [&key](const Hand &h) {
        return h.RoomDetailSN.trimmed().compare(key, Qt::CaseInsensitive) == 0;
    });
}

bool GroupDraft::add(const Hand &hand)
{
    if (contains(hand.RoomDetailSN))
        return false;
    m_hands.append(hand);
    return true;
}

void GroupDraft::removeAt(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < m_hands.size())
        m_hands.removeAt(index);
}

QString quickAddMessage(QuickAddCheck check)
{
    switch (check) {
    case QuickAddCheck::Ok:
        return {};
    case QuickAddCheck::NoPlaceCode:
        return QStringLiteral("请输入位置号!");
    case QuickAddCheck::NoSuchPlace:
        return QStringLiteral("该位置不存在,请重新输入位置号!");
    case QuickAddCheck::NoPersons:
        return QStringLiteral("请输入人数!");
    case QuickAddCheck::PersonsNotPositive:
        return QStringLiteral("人数不能小于等于0!");
    case QuickAddCheck::MoreThanFreeBeds:
        return QStringLiteral("输入的人数大于空闲床位数!");
    case QuickAddCheck::NoCardNumber:
        return QStringLiteral("请输入卡单号!");
    }
    return {};
}

bool quickAddNeedsCardNumber(const QString &isInputCardHao)
{
    // Only 'n', after trimming and in either case, returns false: ' N ' gives false, 'm' gives
    // true.
    return isInputCardHao.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
}

QuickAddCheck checkGroupPersons(const QString &personsText, int freeBeds, int *persons)
{
    int n = 0;
    // '-' fills the place name so only the persons text decides; PersonsNotPositive passes through
    // and every other refusal maps to NoPersons.
    switch (checkPlaceAndPersons(QStringLiteral("-"), personsText, &n)) {
    case OpeningCheck::Ok:
        break;
    case OpeningCheck::PersonsNotPositive:
        return QuickAddCheck::PersonsNotPositive;
    default:
        return QuickAddCheck::NoPersons;
    }
    // E.g. 5 persons with 3 free beds gives MoreThanFreeBeds; `persons` is written only on Ok.
    if (n > freeBeds)
        return QuickAddCheck::MoreThanFreeBeds;
    if (persons)
        *persons = n;
    return QuickAddCheck::Ok;
}

GroupSaveResult saveGroupOpening(Db &db, const QList<Hand> &hands, const GroupTexts &texts, const OpeningContext &c,
                                 bool uniqueCardNumbers, const BindItemAdder &addBindItem, QString *inUse)
{
    if (hands.isEmpty())
        return GroupSaveResult::Empty;
    // Nothing is written before the card checks pass, so an early return leaves the database
    // unchanged.
    Db::Transaction tx(db);
    if (uniqueCardNumbers) {
        QStringList seen;
        for (const Hand &h : hands) {
            const QString number = h.DishCardSn.trimmed();
            if (number.isEmpty())
                continue;
            // Locked per number before counting, so two workstations opening the same number wait
            // on each other; blank numbers are skipped.
            db.lockUntilCommit(billCardNumberLockName(number));
            // `seen` catches a number repeated inside the group: two hands with '88' fail at the
            // second even though neither is saved yet.
            const bool twice = seen.contains(number, Qt::CaseInsensitive);
            seen << number;
            if (twice
                || db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE DishCardSn = ? AND isCancel = 'n'"),
                             {number}, 0)
                           .toInt()
                       > 0) {
                if (inUse)
                    *inUse = number;
                return GroupSaveResult::CardNumberInUse;
            }
        }
    }
    for (Hand h : hands) {
        h.isLock = QStringLiteral("n");
        h.Status = HandStatus::Open;
        h.isShengxiao = QStringLiteral("y");
        h.OpenDate = c.buziDate;
        h.CurPosName = c.curPosName;
        h.Linkman = texts.Linkman;
        h.Memo = texts.Memo;
        h.Deliver = texts.Deliver;
        h.DishCardSn = h.DishCardSn.trimmed();
        insertHand(db, h);
        // The bound item line needs the flag 'y', a non-blank item id and an adder.
        if (h.isBindItem.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 && !h.BindItemID.trimmed().isEmpty()
            && addBindItem)
            addBindItem(db, h.YKSN);
        raiseBedsInUse(db, h.RoomDetailSN, h.PersonNum);
    }
    tx.commit();
    return GroupSaveResult::Ok;
}

} // namespace lumba::frontdesk
