/*
 * Places the members of a roster into one technician queue according to the hang order. It loads
 * the queue's plates as slots and flags the members already present. One switch branch then
 * assigns new SvrOrder numbers to the existing and member slots. memberSlot appends a new slot the
 * first time the walk reaches a member who has no plate. A final pass writes only what is needed:
 * an update for each changed existing plate, a take-over update for a member's overtime plate, and
 * an insert for each new member.
 */
#include "dispatch/HangPlacement.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/WaiterPlate.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace lumba::dispatch {

namespace {

// One plate of the queue as the placement sees it: hung before, or new.
struct Slot
{
    QString code;
    int order = 0;
    // Holds the order read from the database, so the final pass can skip plates whose number did
    // not change.
    int startOrder = 0;
    bool existing = false;
    bool takeOver = false;   // an overtime plate that becomes the member's roster plate
    bool clearMark = false;  // a member's own plate: the drop mark goes
    bool isLuoPai = false;
    // Set only by BlankBoardFirst, and only when OldSvrOrder is to be written.
    std::optional<int> oldOrder;
    int member = -1;         // index into the members for new and taken-over plates
    int status = 0;
    QString svrDate;
    bool overtime = false;
};

// Busy in the sense of the interleaving: these plates keep their places.
bool busyForInterleaving(int status)
{
    // A locked plate keeps its place in addition to the plates isBusy counts as busy.
    return WaiterSvrStatus::isBusy(status) || status == WaiterSvrStatus::Locked;
}

} // namespace

void placeRoster(Db &db, const QString &waiterGroupId, const QList<RosterRow> &members, const HangPlacement &how)
{
    // None returns before the queue is even read, so nothing is changed.
    if (how.order == HangOrder::None)
        return;

    QList<Slot> seats;
    QHash<QString, int> seatOfCode;
    for (const WaiterPlate &p : readQueue(db, waiterGroupId)) {
        Slot s;
        s.code = p.WaiterCode;
        s.order = s.startOrder = p.SvrOrder;
        s.existing = true;
        s.isLuoPai = p.isLuoPai == QLatin1String("y");
        s.status = p.SvrStatus;
        s.svrDate = p.SvrDate;
        s.overtime = p.isAddWork == QLatin1String("y");
        // Codes are keyed upper-cased, so a member code that differs only in case finds the same
        // plate.
        seatOfCode.insert(s.code.toUpper(), int(seats.size()));
        seats << s;
    }
    // Slots at indexes below existingCount are the plates read from the queue; slots appended
    // later for new members sit past it.
    const int existingCount = int(seats.size());

    // The members' own plates hung before.
    for (int i = 0; i < members.size(); ++i) {
        const auto it = seatOfCode.constFind(members[i].WaiterCode.toUpper());
        if (it == seatOfCode.constEnd())
            continue;
        Slot &s = seats[*it];
        s.clearMark = true;
        // The member < 0 check means that when a code appears twice among the members, the first
        // one takes over the overtime plate.
        if (s.overtime && s.member < 0) {
            s.takeOver = true;
            s.member = i;
        }
    }

    // A member's slot as the walk meets him: a new plate, his overtime plate
    // taken over, or null for a plate that stays where it is.
    auto memberSlot = [&](int i) -> Slot * {
        const auto it = seatOfCode.constFind(members[i].WaiterCode.toUpper());
        if (it != seatOfCode.constEnd()) {
            Slot &s = seats[*it];
            // An existing plate that is not taken over by this member index gives null, so the
            // branch leaves its number alone. A repeated member code finds the slot added the
            // first time and also gets null, so only one plate is made.
            return s.takeOver && s.member == i ? &s : nullptr;
        }
        Slot s;
        s.code = members[i].WaiterCode;
        s.member = i;
        seatOfCode.insert(s.code.toUpper(), int(seats.size()));
        seats << s;
        // The pointer addresses an element of seats and must be used before the next append, which
        // can move the list's storage.
        return &seats.last();
    };

    switch (how.order) {
    case HangOrder::Front: {
        // Example: with 2 members and 3 plates, the plates become 3, 4 and 5 and the members 1 and
        // 2.
        const int k = int(members.size());
        for (int j = 0; j < existingCount; ++j)
            seats[j].order = k + j + 1;
        for (int i = 0; i < k; ++i)
            if (Slot *s = memberSlot(i))
                s->order = i + 1;
        break;
    }
    case HangOrder::Back: {
        for (int j = 0; j < existingCount; ++j)
            seats[j].order = j + 1;
        for (int i = 0; i < members.size(); ++i) {
            Slot *s = memberSlot(i);
            if (!s)
                continue;
            if (!s->existing) {
                // Example: with 3 plates already in the queue, the first new member gets 4 and the
                // next gets 5.
                s->order = int(seats.size()); // the plates now in the queue, this one included
                continue;
            }
            // An overtime plate taken over goes to the tail: the plates
            // behind it close up.
            const int from = s->order;
            for (Slot &other : seats)
                if (&other != s && other.order > from)
                    --other.order;
            s->order = int(seats.size());
        }
        break;
    }
    case HangOrder::Interleaved: {
        QList<int> reserved;
        int busy = 0;
        int free = 0;
        int last = 0;
        for (int j = 0; j < existingCount; ++j) {
            Slot &s = seats[j];
            if (busyForInterleaving(s.status)) {
                ++busy;
                // Each free plate leaves the number after it for a member. Example: for busy,
                // free, busy, the plates get 1, 2 and 4, the number 3 is reserved, and the tail is
                // 5, so members get 3, 5 and 6.
                s.order = 2 * free + busy;
            } else {
                s.order = 2 * free + busy + 1;
                reserved << 2 * free + busy + 2;
                ++free;
            }
            last = s.order;
        }
        const int tail = last + 1;
        for (int i = 0; i < members.size(); ++i) {
            const int number = i < reserved.size() ? reserved[i] : tail + (i - int(reserved.size()));
            if (Slot *s = memberSlot(i))
                s->order = number;
        }
        break;
    }
    case HangOrder::BlankBoardFirst: {
        int blank = 1;
        // Plates served on the business day are numbered from 10000, so they sort behind every
        // blank plate before the close-up.
        int served = 10000;
        for (int j = 0; j < existingCount; ++j) {
            Slot &s = seats[j];
            // This compares strings, so it orders correctly only when SvrDate and businessDate use
            // the same zero-padded date format.
            const bool hasServed = !s.svrDate.isEmpty() && s.svrDate >= how.businessDate;
            s.order = hasServed ? served++ : blank++;
        }
        int next = blank;
        for (int i = 0; i < members.size(); ++i) {
            const int number = next++;
            if (Slot *s = memberSlot(i))
                s->order = number;
        }
        // Close up to 1, 2, 3 ... in the new order.
        QList<int> byOrder;
        for (int j = 0; j < seats.size(); ++j)
            byOrder << j;
        // Equal numbers are ordered by upper-cased code.
        std::stable_sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
            if (seats[a].order != seats[b].order)
                return seats[a].order < seats[b].order;
            return seats[a].code.toUpper() < seats[b].code.toUpper();
        });
        for (int n = 0; n < byOrder.size(); ++n) {
            Slot &s = seats[byOrder[n]];
            s.order = n + 1;
            if (how.writeOldSvrOrder)
                s.oldOrder = n + 1;
        }
        break;
    }
    case HangOrder::None:
        return;
    }

    for (Slot &s : seats) {
        if (s.existing && !s.takeOver) {
            // The drop mark is cleared only on a member's own plate that is currently marked as
            // dropped.
            const bool markGoes = s.clearMark && s.isLuoPai;
            if (s.order == s.startOrder && !markGoes && !s.oldOrder)
                continue;
            QString sql = QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ?");
            QVariantList params{s.order};
            if (s.oldOrder) {
                sql += QStringLiteral(", OldSvrOrder = ?");
                params << *s.oldOrder;
            }
            if (markGoes)
                sql += QStringLiteral(", isLuoPai = 'n'");
            db.exec(sql + QStringLiteral(" WHERE WaiterGroupID = ? AND WaiterCode = ?"), params << waiterGroupId << s.code);
            continue;
        }
        // Every slot that reaches this point is either a take-over or a new plate, so member
        // indexes a valid roster row.
        const RosterRow &m = members[s.member];
        const QString memo = hungPlateMemo(m.BanCiName, m.WaiterMemo);
        // A take-over turns the overtime plate into the roster plate: it clears the overtime, drop
        // and transfer flags and writes the roster memo.
        if (s.takeOver) {
            QString sql = QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ?, isAddWork = 'n', isLuoPai = 'n', "
                                         "isTransfer = 'n', WaiterMemo = ?");
            QVariantList params{s.order, memo};
            if (s.oldOrder) {
                sql += QStringLiteral(", OldSvrOrder = ?");
                params << *s.oldOrder;
            }
            db.exec(sql + QStringLiteral(" WHERE WaiterGroupID = ? AND WaiterCode = ?"), params << waiterGroupId << s.code);
            continue;
        }
        NewPlate p;
        p.WaiterGroupID = waiterGroupId;
        p.WaiterCode = m.WaiterCode;
        p.WaiterName = m.WaiterName;
        p.Sex = m.Sex;
        p.WaiterMemo = memo;
        p.SvrOrder = s.order;
        // A new plate's OldSvrOrder is its closed-up number when one was set, else its own order.
        if (how.writeOldSvrOrder)
            p.OldSvrOrder = s.oldOrder.value_or(s.order);
        // When circleAllBut is set, each new plate except the one of presentWaiterCode (compared
        // case-insensitively) is inserted circled. Take-overs and existing plates keep their
        // status.
        if (how.circleAllBut && m.WaiterCode.compare(how.presentWaiterCode, Qt::CaseInsensitive) != 0) {
            p.SvrStatus = WaiterSvrStatus::Circled;
            p.SvrShift = ShiftKind::Circled;
        }
        insertPlate(db, p);
    }
}

} // namespace lumba::dispatch
