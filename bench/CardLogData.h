#pragma once

#include "core/Db.h"
#include "members/CardRecharge.h"

namespace lumba::bench {

// A head office of `cards` accounts and `logRows` card-value log rows (see
// the definition for their make-up): every row on the business date
// 2024-03-05, written in store 01 or 02 on accounts issued by 01, member
// codes "C0000000" on. Analysed afterwards.
void fillCardLog(Db &db, int cards, int logRows);

// A stored-value recharge of 100 paid in cash on the given day, under the
// given settlement number, the card valid until endDate. Its log row's key
// is drawn when it is written; the row's memo carries `tag`, by which a
// check finds it.
members::RechargeRequest storedValueRecharge(const members::MemberCard &card, const QString &ckSn,
                                             const QString &tag, const QString &day, const QString &endDate);

} // namespace lumba::bench
