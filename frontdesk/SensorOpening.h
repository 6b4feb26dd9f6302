#pragma once

#include "frontdesk/HandOpening.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The sensor opening: hand tags read (or typed) one after the other become
// staged hands (status "10") that every workstation sees; the marked ones
// are then opened together as the hands of one new bill.

// Every staged hand of any workstation and day, in the order staged.
// Throws DbError.
QList<Hand> readStagedHands(Db &db);

enum class StageCheck {
    Ok,
    NoCode,      // "请输入手牌号!"
    AlreadyOpen, // "该手牌已开,请重新输入手牌号!"
    NoSuchTag,   // "该手牌不存在,请重新输入手牌号!"
};
QString stageMessage(StageCheck check);

// Stages the place whose key or hand-tag card is `code`, with its own "LS"
// number (drawn by `drawNumber` inside the transaction). The test that no
// hand is open or staged for the code and the insert are one step that a
// second workstation cannot get between. Throws DbError.
StageCheck stageHandCode(Db &db, const QString &code, const OpeningContext &c,
                         const std::function<QString(Db &)> &drawNumber);

// Marks of the next opening ("组合"), each row written at once; only rows
// still staged change. Throws DbError.
void setStagedMark(Db &db, const QString &yksn, bool marked);
void setStagedMarks(Db &db, const QStringList &yksns, bool marked);
// The guest name and the bound item of a staged row. Throws DbError.
void setStagedLinkman(Db &db, const QString &yksn, const QString &linkman);
void setStagedBindItem(Db &db, const QString &yksn, const QString &itemId, const QString &itemName, const QString &kind);
// Deletes a staged row (never a row that has been opened meanwhile).
// Throws DbError.
void deleteStagedHand(Db &db, const QString &yksn);

struct SensorOpeningResult
{
    int opened = 0;
    QStringList busyPlaces; // places refused: an open hand stands there
};
// The refusal of a place that already has an open hand.
QString placeBusyMessage(const QString &roomDetailSN);

// Opens the marked rows among `yksns` (in that order) into the one bill
// `ktsn`: each gets a new GUID hand number, status "3", the business date,
// time and shift, its bound item's line and one more bed in use on its
// place. A row whose place already has an open hand stays staged. Each row
// is taken with one conditional update on its staged status, so of two
// operators confirming at once only one opens it. One transaction.
// Throws DbError (nothing written).
SensorOpeningResult openStagedHands(Db &db, const QStringList &yksns, const QString &ktsn, const OpeningContext &c,
                                    const BindItemAdder &addBindItem);

} // namespace lumba::frontdesk
