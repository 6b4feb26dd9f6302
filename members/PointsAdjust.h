#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// A manual change of one card's points as the dialog hands it over.
struct PointsAdjustRequest
{
    QString number;     // chip or face number as entered
    Money points;       // signed
    QString ckSn;       // the "JF" bill number, drawn when the dialog opened
    QString createDate; // the date box, "yyyy-MM-dd"
    QString openedDate; // the date the box showed when the dialog opened
    QString memo;
};

enum class PointsAdjustStatus { Done, MissingNumber, NotFound, Ambiguous };

// What the change wrote: the points before, the change and after, as the
// card's update went from and to.
struct PointsAdjustResult
{
    PointsAdjustStatus status = PointsAdjustStatus::NotFound;
    QString message; // the refusal
    QString cardCode;
    QString cardKind;
    QString cardOpLsh;
    Money oldPoints;
    Money newPoints;
};

// Adds the points to the card the number finds (chip or face number) in
// one transaction on the head office: one atomic increment of NowJiFen and
// its JF row, which carries the card's own kind. The points may go below
// zero. Throws DbError.
PointsAdjustResult adjustPoints(const HeadOfficeDb &headOffice, const PointsAdjustRequest &request,
                                const OperatorSession &op, const Clock &clock);

// The kinds the reset asks for, in its order, with their questions.
struct PointsResetKind
{
    QString kind;
    QString question;
};
const QList<PointsResetKind> &pointsResetKinds();

// Sets the points of every holder of the kind (a card kind or GuaZhang for
// on-account clients; sub-cards never) to zero in one transaction: one JF
// row per holder with points, SumJiFen grown by the points taken. A fixed
// number of statements whatever the number of holders. Returns the number
// of holders reset. Throws DbError (nothing of the kind then changed).
int resetPointsOfKind(const HeadOfficeDb &headOffice, const QString &kind, const OperatorSession &op, const Clock &clock);

// The JF rows of this store in a period (by CheckoutDate) and, with a
// filter, whose CardCode, CardFaceID or ClientName equals it.
struct PointsLogRow
{
    QString CardOpLsh;
    QString HotelID;
    QString CardFaceID;
    QString ClientName;
    Money OldJiFenValue;
    Money JiFenValue;
    Money NowJiFenValue;
    QString CreateDate;
    QString Operator;
    QString Memo;
};
QList<PointsLogRow> pointsLog(const HeadOfficeDb &headOffice, const QString &hotelId, const QString &from,
                              const QString &to, const QString &filter);

} // namespace lumba::members
