#pragma once

#include "dispatch/DispatchSettings.h"
#include "dispatch/PlateRows.h"

#include <QList>
#include <QString>

namespace lumba::dispatch {

// How a shift's roster goes into its queue.
struct HangPlacement
{
    HangOrder order = HangOrder::None; // the store's isGuaPaiOrder
    QString businessDate;              // "yyyy-MM-dd": who has served today, for the blank-board-first order
    // The hang dialogs give new plates (and, in the blank-board-first order,
    // every plate) their number as OldSvrOrder too; the card hang does not.
    bool writeOldSvrOrder = true;
    // Card hang in the last-order mode: only this technician's new plate is
    // free; the other members not yet hung are hung circled (absent).
    bool circleAllBut = false;
    QString presentWaiterCode;
};

// Hangs the members (in roster order) into the queue by the placement
// order of the settings, on top of the plates already hung:
//  - y: the members take 1, 2, ... k (k members), the plates hung before
//    follow from k+1 in their order;
//  - n: the plates hung before keep their order from 1, each new member is
//    appended at the tail;
//  - m: free plates hung before and new members alternate, busy plates
//    (1, 3, 6, 55, 88, 99) keep their places between the free ones, members
//    beyond the free plates go to the tail;
//  - p: plates without a service this business day (blank board) first,
//    then the members, then the plates that have served; numbered 1, 2, ...
// A member who already has a plate keeps it where the order puts the plates
// hung before, except an overtime plate, which becomes his roster plate and
// takes the member's place (in order n: the tail). A member's plate loses
// a drop mark (it is being hung again); the drop marks of other busy plates
// stay, so that they still leave when they are free.
//
// Order m can give the last free plate's newcomer and the first newcomer
// beyond the free plates one number; the queue shows such a tie, as every
// queue read does, by technician code.
//
// Nothing is written for any other placement order; the caller refuses
// before (HangOrder::None).
void placeRoster(Db &db, const QString &waiterGroupId, const QList<RosterRow> &members, const HangPlacement &how);

} // namespace lumba::dispatch
