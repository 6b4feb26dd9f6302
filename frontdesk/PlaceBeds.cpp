/*
 * Reads and changes the bed counts of a place in SN_RoomDetail. readPlaceBeds returns the bed
 * total and the beds in use, with nulls as 0. takePlaceBeds and releasePlaceBeds move the in-use
 * count by a number of persons and clamp it in SQL. saveUseBedNumber checks the operator's text
 * against the place and stores it, and bedCountMessage turns each check result into the operator's
 * message.
 */
#include "frontdesk/PlaceBeds.h"

#include "core/Db.h"

#include <QRegularExpression>

namespace lumba::frontdesk {

std::optional<PlaceBeds> readPlaceBeds(Db &db, const QString &roomDetailSN)
{
    const auto r = db.row(QStringLiteral("SELECT RoomDetailSN, COALESCE(BedNumber, 0) AS BedNumber, "
                                         "COALESCE(UseBedNumber, 0) AS UseBedNumber "
                                         "FROM SN_RoomDetail WHERE RoomDetailSN = ?"),
                          {roomDetailSN});
    if (!r)
        return std::nullopt;
    PlaceBeds p;
    p.RoomDetailSN = r->value(0).toString();
    // qRound turns the stored number into an int; for example, 2.5 becomes 3.
    p.BedNumber = qRound(r->value(1).toDouble());
    p.UseBedNumber = qRound(r->value(2).toDouble());
    return p;
}

void releasePlaceBeds(Db &db, const QString &roomDetailSN, int persons, bool markFree)
{
    // Never goes below 0. Example: 2 in use minus 3 persons gives 0, and 5 in use minus 3 gives 2.
    // Status is written only when markFree is set.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = CASE "
                           "WHEN COALESCE(UseBedNumber, 0) < ? THEN 0 ELSE COALESCE(UseBedNumber, 0) - ? END")
                + (markFree ? QStringLiteral(", Status = '0'") : QString())
                + QStringLiteral(" WHERE RoomDetailSN = ?"),
            {persons, persons, roomDetailSN});
}

void takePlaceBeds(Db &db, const QString &roomDetailSN, int persons)
{
    // Capped at BedNumber. Example: 4 beds, 3 in use, plus 2 persons gives 4. Status is always
    // set.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = CASE "
                           "WHEN COALESCE(UseBedNumber, 0) + ? < COALESCE(BedNumber, 0) THEN COALESCE(UseBedNumber, 0) + ? "
                           "ELSE COALESCE(BedNumber, 0) END, Status = '0' WHERE RoomDetailSN = ?"),
            {persons, persons, roomDetailSN});
}

QString bedCountMessage(BedCountCheck check, int bedNumber)
{
    switch (check) {
    case BedCountCheck::Ok:
        return {};
    case BedCountCheck::NoRoomCode:
        return QStringLiteral("请输入房床号!");
    case BedCountCheck::NoBedCount:
        return QStringLiteral("请输入占用床位数!");
    case BedCountCheck::NoSuchPlace:
        return QStringLiteral("该房床不存在,请重输!");
    case BedCountCheck::OutOfRange:
        return QStringLiteral("占用床位数只能是0到%1之间的整数,请重输!").arg(bedNumber);
    }
    // Reached only by a value outside the enum's cases.
    return {};
}

std::optional<int> parseBedCount(const QString &text, int max)
{
    // One to six digits, so toInt cannot overflow. Signs, decimals and empty text fail, while "0"
    // passes.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    // Example with max 4: "5" is refused, and "04" gives 4.
    if (n > max)
        return std::nullopt;
    return n;
}

BedCountCheck saveUseBedNumber(Db &db, const QString &roomCode, const QString &useBedText,
                               std::optional<PlaceBeds> *place)
{
    const QString code = roomCode.trimmed();
    if (code.isEmpty())
        return BedCountCheck::NoRoomCode;
    if (useBedText.trimmed().isEmpty())
        return BedCountCheck::NoBedCount;
    const auto found = readPlaceBeds(db, code);
    // The found row, or nullopt, is handed back before the range check, so the caller has
    // BedNumber for the OutOfRange message. It stays untouched on the two earlier refusals.
    if (place)
        *place = found;
    if (!found)
        return BedCountCheck::NoSuchPlace;
    const auto count = parseBedCount(useBedText, found->BedNumber);
    if (!count)
        return BedCountCheck::OutOfRange;
    // The trimmed code is written, matching the one that was looked up.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = ? WHERE RoomDetailSN = ?"), {*count, code});
    return BedCountCheck::Ok;
}

} // namespace lumba::frontdesk
