/*
 * Stages hand tags as rows of CY_OpenDisk with Status '10' and later opens the marked staged rows
 * into one bill, all through the Db wrapper. stageHandCode serializes callers per tag with a lock
 * held until commit. Under that lock it checks that no live row (status 3, 8 or 10) uses the tag,
 * resolves the tag to a place in SN_RoomDetail and inserts the staged hand. The setters and the
 * delete touch only rows still at Status '10'. openStagedHands locks each place, skips places with
 * a hand at status 3 or 8, and takes each row with one conditional update that gives it a fresh
 * YKSN.
 */
#include "frontdesk/SensorOpening.h"

#include "core/Db.h"
#include "core/Ids.h"

namespace lumba::frontdesk {


// Only uncancelled rows at Status '10' are read, sorted by KTSN and then YKSN. Each record becomes
// a Hand through handFromRecord.
QList<Hand> readStagedHands(Db &db)
{
    QList<Hand> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE Status = '10' AND isCancel = 'n' "
                                                     "ORDER BY KTSN, YKSN")))
        out.append(handFromRecord(r));
    return out;
}

// Ok maps to an empty string, so a caller can show the result only when it is not empty.
QString stageMessage(StageCheck check)
{
    switch (check) {
    case StageCheck::Ok:
        return {};
    case StageCheck::NoCode:
        return QStringLiteral("请输入手牌号!");
    case StageCheck::AlreadyOpen:
        return QStringLiteral("该手牌已开,请重新输入手牌号!");
    case StageCheck::NoSuchTag:
        return QStringLiteral("该手牌不存在,请重新输入手牌号!");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

StageCheck stageHandCode(Db &db, const QString &code, const OpeningContext &c, const std::function<QString(Db &)> &drawNumber)
{
    // Trimming lets a tag typed or read with surrounding spaces still match. A blank tag is
    // refused before any transaction or lock is taken.
    const QString tag = code.trimmed();
    if (tag.isEmpty())
        return StageCheck::NoCode;
    Db::Transaction tx(db);
    // The lock name is upper-cased, so "a12" and "A12" wait on the same lock. Two workstations
    // staging one tag therefore cannot both pass the count below before one of them inserts.
    db.lockUntilCommit(QStringLiteral("hand tag ") + tag.toUpper());
    // A tag counts as taken when any live row (not cancelled, not checked out, status 3, 8 or 10)
    // has it either as the place key or as the hand card code.
    const int taken = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE isCancel = 'n' AND isCheckout = 'n' "
                                               "AND Status IN ('3', '8', '10') AND (RoomDetailSN = ? OR HandCardCode = ?)"),
                                {tag, tag}, 0)
                          .toInt();
    if (taken > 0)
        return StageCheck::AlreadyOpen;
    // Stopped places never match. Empty cards and the card value 'n' are excluded, so those values
    // never match a tag. When the tag is one place's key and another place's card, the ORDER BY
    // puts the key match first. For example, tag "A1" that is the key of A1 and the card of B7
    // resolves to A1.
    const auto row = db.row(QStringLiteral("SELECT ") + openingPlaceColumns()
                                + QStringLiteral(" FROM SN_RoomDetail WHERE isStop = 'n' AND (RoomDetailSN = ? "
                                                 "OR (CardSN = ? AND CardSN <> '' AND CardSN <> 'n')) "
                                                 "ORDER BY CASE WHEN RoomDetailSN = ? THEN 0 ELSE 1 END, RoomDetailSN LIMIT 1"),
                            {tag, tag, tag});
    if (!row)
        return StageCheck::NoSuchTag;
    const OpeningPlace place = openingPlaceFromRecord(*row);
    // A tag found by its card is also taken when its place's key is.
    if (place.RoomDetailSN.compare(tag, Qt::CaseInsensitive) != 0
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE isCancel = 'n' AND isCheckout = 'n' "
                                    "AND Status IN ('3', '8', '10') AND RoomDetailSN = ?"),
                     {place.RoomDetailSN}, 0)
                   .toInt()
               > 0)
        return StageCheck::AlreadyOpen;
    // The number is drawn only after every check has passed and inside the transaction, so a
    // refused tag uses up no number.
    Hand h = newSingleHand(place, c, drawNumber(db));
    // A newly staged hand is single, not part of a multi-hand bill, and is marked ('y'), so it
    // joins the next opening unless it is unmarked.
    h.Status = HandStatus::Staged;
    h.isMulKTSN = QStringLiteral("n");
    h.isShengxiao = QStringLiteral("y");
    insertHand(db, h);
    tx.commit();
    return StageCheck::Ok;
}

// The Status '10' condition makes this a no-op for a row that has been opened meanwhile. The mark
// is stored as 'y' or 'n'.
void setStagedMark(Db &db, const QString &yksn, bool marked)
{
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isShengxiao = ? WHERE YKSN = ? AND Status = '10'"),
            {marked ? QStringLiteral("y") : QStringLiteral("n"), yksn});
}

// All the marks are written in one transaction, so a failure part-way through leaves every mark as
// it was.
void setStagedMarks(Db &db, const QStringList &yksns, bool marked)
{
    Db::Transaction tx(db);
    for (const QString &yksn : yksns)
        setStagedMark(db, yksn, marked);
    tx.commit();
}

void setStagedLinkman(Db &db, const QString &yksn, const QString &linkman)
{
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET Linkman = ? WHERE YKSN = ? AND Status = '10'"), {linkman, yksn});
}

void setStagedBindItem(Db &db, const QString &yksn, const QString &itemId, const QString &itemName, const QString &kind)
{
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isBindItem = 'y', BindItemID = ?, BindItemName = ?, BindItemTypeFlag = ? "
                           "WHERE YKSN = ? AND Status = '10'"),
            {itemId, itemName, kind, yksn});
}

void deleteStagedHand(Db &db, const QString &yksn)
{
    db.exec(QStringLiteral("DELETE FROM CY_OpenDisk WHERE YKSN = ? AND Status = '10'"), {yksn});
}

// The place key comes first and the text breaks onto two lines at the '\n'.
QString placeBusyMessage(const QString &roomDetailSN)
{
    return roomDetailSN + QStringLiteral("处于/开牌/印单状态 ，") + QLatin1Char('\n')
           + QStringLiteral("也就是说当前不是空闲状态 ，不能开牌！");
}

SensorOpeningResult openStagedHands(Db &db, const QStringList &yksns, const QString &ktsn, const OpeningContext &c,
                                    const BindItemAdder &addBindItem)
{
    SensorOpeningResult result;
    Db::Transaction tx(db);
    for (const QString &staged : yksns) {
        // Only uncancelled rows that are staged and marked are taken. Unmarked, unknown or already
        // opened keys are skipped silently and are not counted as busy.
        const auto row = db.row(QStringLiteral("SELECT RoomDetailSN, isBindItem, BindItemID FROM CY_OpenDisk "
                                               "WHERE YKSN = ? AND Status = '10' AND isCancel = 'n' AND isShengxiao = 'y'"),
                                {staged});
        if (!row)
            continue;
        const QString room = row->value(0).toString();
        // The place lock is held until commit, so the busy count and the update below run as one
        // step against other confirmations of the same place.
        db.lockUntilCommit(placeLockName(room));
        // Only status 3 and 8 block; other staged rows of the place do not. Within this loop, once
        // one staged row of a room is opened at status 3, a second staged row of the same room is
        // counted busy and listed in busyPlaces.
        const int busy = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE RoomDetailSN = ? AND isCancel = 'n' "
                                                  "AND isCheckout = 'n' AND Status IN ('3', '8')"),
                                   {room}, 0)
                             .toInt();
        if (busy > 0) {
            result.busyPlaces << room;
            continue;
        }
        // The opened hand gets a new key rather than its staged one. addBindItem receives this new
        // key.
        const QString yksn = NewGuidKey();
        // The WHERE clause still requires Status '10' and the staged key, so the affected count is
        // 0 when the row changed after it was read. OpenTime and OrderTime both take the time of
        // c.now, and OpenDate takes the business date.
        const int taken = db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET KTSN = ?, YKSN = ?, Status = '3', OpenDate = ?, "
                                                         "OpenTime = ?, OrderTime = ?, OrderDay = ?, RiceMarketName = ?, "
                                                         "isTransfer = 'n', isBackup = 'n' "
                                                         "WHERE YKSN = ? AND Status = '10' AND isCancel = 'n'"),
                                          {ktsn, yksn, c.buziDate, timeOfDay(c.now), timeOfDay(c.now), calendarDay(c.now), c.banCiName, staged});
        if (taken == 0)
            continue; // another workstation opened it first
        // The bind flag and BindItemID come from the row read before the update. A line is added
        // only for 'y' (any case) with a non-blank item id, and only when a callback is set.
        if (row->value(1).toString().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0
            && !row->value(2).toString().trimmed().isEmpty() && addBindItem)
            addBindItem(db, yksn);
        // Each opened row adds exactly one bed in use to its room.
        raiseBedsInUse(db, room, 1);
        ++result.opened;
    }
    // Commit happens once, after the loop. Skipped and busy rows write nothing, so they stay
    // staged.
    tx.commit();
    return result;
}

} // namespace lumba::frontdesk
