#pragma once

#include "core/Money.h"
#include "frontdesk/HandOpening.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The console's commands that change or end one hand without the order or
// checkout windows: a guest of a group leaves early (empty hand), a hand
// that cannot be settled is cleared, the persons, the bill card number and
// the deposit are changed. Each reads the hand afresh by its key and writes
// in one transaction; OpeningContext gives the operator, computer and time.

// ---- empty hand ("空 牌") ----

enum class EmptyHandCheck {
    Ok,
    Gone,            // the hand is no longer there
    Locked,          // "当前单号被锁住,请稍后"
    LeftOrSettled,   // "该单已空牌或已结帐!"
    SingleHand,      // "单牌消费不能空牌!"
    LastOpenGuest,   // "团体消费最后走的客人须结帐,不能空牌)!"
};
QString emptyHandMessage(EmptyHandCheck check);
inline QString emptyHandQuestion() { return QStringLiteral("您真的要空牌吗?"); }
inline QString emptyHandDone() { return QStringLiteral("空牌成功!"); }

// The refusals, in their order, as the hand stands now. Throws DbError.
EmptyHandCheck checkEmptyHand(Db &db, const QString &yksn);
// Lets the guest leave: the hand gets status "6" with who and when, the
// place's beds in use drop by its persons (not below 0) and the place is
// marked free, and a "KP" log row is written. The checks are made again
// inside the transaction under the bill's named lock, so two workstations
// never empty the last two guests of one bill. Throws DbError (nothing
// written).
EmptyHandCheck emptyHand(Db &db, const QString &yksn, const OpeningContext &c);

// ---- abnormal clear ("异常清牌", right 8) ----

inline constexpr int kRightAbnormalClear = 8;
inline QString abnormalClearNoRight() { return QStringLiteral("没有异常清牌权限!请与系统管理员联系!"); }
inline QString abnormalClearQuestion() { return QStringLiteral("您真的要异常清牌吗?"); }
inline QString abnormalClearDone() { return QStringLiteral("清牌成功!"); }
inline QString abnormalClearFailed() { return QStringLiteral("清牌失败!"); }
// Clears the hand as one transaction: the place's beds drop by its persons
// (not below 0), a "QP" log row, the hand cancelled with status "9", and
// the lines of its bill at its place marked "QP". False when the hand is no
// longer there. Throws DbError (nothing written).
bool abnormalClear(Db &db, const QString &yksn, const OpeningContext &c);

// ---- person count ("改人数") ----

struct PersonCountChange
{
    OpeningCheck check = OpeningCheck::Ok; // NoPersons or PersonsNotPositive for bad input
    int persons = 0;
    int oldPersons = 0;
    int freeBeds = 0; // beds of the place free now (without this hand's own)
    // More persons join than beds are free: the opening's question is asked.
    bool moreThanFreeBeds() const { return persons - oldPersons > freeBeds; }
};
// Reads the typed count against the hand and its place as they are now.
// Throws DbError.
PersonCountChange checkPersonCount(Db &db, const QString &yksn, const QString &typed);
// Sets the hand's persons and moves the place's beds in use by the change,
// kept between 0 and its bed count. False when the hand is gone.
// Throws DbError (nothing written).
bool changePersonCount(Db &db, const QString &yksn, int persons);

// ---- bill card number ("改卡号") ----

enum class CardNumberChange { Ok, Gone, InUse };
// Sets the number on the hand, on the lines of its bill at its place and on
// the bill's checkout rows, and writes a "KH" log row. With `unique` (the
// numbers are required, isInputCardHao "m" or "s") a number that another
// hand not cancelled holds is refused, under the same named lock the
// openings take. Throws DbError (nothing written).
CardNumberChange changeBillCardNumber(Db &db, const QString &yksn, const QString &number, bool unique,
                                      const OpeningContext &c);

// ---- deposit ("补交押金") ----

enum class DepositCheck { Ok, NotANumber, Negative };
QString depositMessage(DepositCheck check);
// A typed deposit: a number of money, not negative.
DepositCheck parseDeposit(const QString &typed, Money *value);
// Replaces the hand's deposit, unless its bill is held by a window
// elsewhere. Returns false when the bill is locked (or the hand gone).
// Throws DbError.
bool setDeposit(Db &db, const QString &yksn, Money deposit);

} // namespace lumba::frontdesk
