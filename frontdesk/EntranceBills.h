#pragma once

#include "members/EntranceHands.h"

namespace lumba::frontdesk {

// The front desk's side of the member entrance and exit: entrance bills
// are hands of their own (DishCardSn "JS"), opened through the hand row's
// writer; the exit and the cancel write only the columns they change,
// guarded by the state they depend on; hand tags and lockers are read and
// freed here.
class EntranceBills final : public members::EntranceHands
{
public:
    QList<members::EntranceBill> list(Db &store, members::EntranceListKind kind, const members::EntranceFind &find) override;
    std::optional<members::EntranceBill> leavingBillOf(Db &store, const QString &number) override;
    int billsInside(Db &store, const QString &memberCode) override;
    bool hasOpenLines(Db &store, const QString &ktsn, const QString &yksn) override;
    bool handKeyTaken(Db &store, const QString &yksn) override;
    void open(Db &store, const members::NewEntranceBill &bill) override;
    bool cancel(Db &store, const QString &yksn, const QString &reason, const QString &authoriser) override;
    bool leave(Db &store, const QString &yksn) override;
    int leaveOthersOf(Db &store, const QString &memberCode) override;
    std::optional<members::HiredLocker> hiredLocker(Db &store, const QString &cardCode, const QString &day) override;
    std::optional<members::HandTag> handTag(Db &store, const QString &roomDetailSN) override;
    QList<members::HandTagClass> handTagClasses(Db &store) override;
    void freeLocker(Db &store, const QString &cabinetCode) override;
    void freeHandTag(Db &store, const QString &handCardCode) override;
};

} // namespace lumba::frontdesk
