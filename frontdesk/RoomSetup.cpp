/*
 * Looks places up by number or card code and stores the place set-up in SN_RoomDetail, all through
 * one RowTable that maps each column to a RoomRow member. findPlaceByCodeOrCard serves the front
 * desk. RoomSetup lists the places of one type, checks a row for its required fields and saves it,
 * filling in the type's name just before the write. save does no field checks of its own; those
 * rules live only in check.
 */
#include "frontdesk/RoomSetup.h"
#include "core/Db.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// The table is built once, on the first call. UseBedNumber and Status are read but left out of
// inserts and updates.
const RowTable<RoomRow> &roomTable()
{
    using R = RoomRow;
    static const RowTable<R> t(QStringLiteral("SN_RoomDetail"),
                               {{QStringLiteral("RoomDetailSN"), &R::RoomDetailSN},
                                {QStringLiteral("RoomDetailName"), &R::RoomDetailName},
                                {QStringLiteral("DiningRoomSN"), &R::DiningRoomSN},
                                {QStringLiteral("DiningRoomName"), &R::DiningRoomName},
                                {QStringLiteral("BedNumber"), &R::BedNumber},
                                {QStringLiteral("UseBedNumber"), &R::UseBedNumber, false},
                                {QStringLiteral("Status"), &R::Status, false},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("isSNRoomBed"), &R::isSNRoomBed},
                                {QStringLiteral("isBindItem"), &R::isBindItem},
                                {QStringLiteral("BindItemID"), &R::BindItemID},
                                {QStringLiteral("BindItemName"), &R::BindItemName},
                                {QStringLiteral("BindItemTypeFlag"), &R::BindItemTypeFlag},
                                {QStringLiteral("isPhone"), &R::isPhone},
                                {QStringLiteral("Phone"), &R::Phone},
                                {QStringLiteral("isDkxControl"), &R::isDkxControl},
                                {QStringLiteral("DkxLightNo"), &R::DkxLightNo},
                                {QStringLiteral("CardSN"), &R::CardSN}});
    return t;
}

} // namespace

// The code is trimmed first, so " N " also means no card.
bool isNoCard(const QString &cardSn)
{
    const QString t = cardSn.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0;
}

// Stopped places are never found. A no-card text is matched against RoomDetailSN only, so places
// without a card cannot be found through their card code. Otherwise an exact number match sorts
// ahead of a card match, then rows go by number, and only the first is returned.
std::optional<RoomRow> findPlaceByCodeOrCard(Db &db, const QString &text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    QList<RoomRow> rows;
    if (isNoCard(code))
        rows = roomTable().select(db, QStringLiteral("WHERE isStop = 'n' AND RoomDetailSN = ?"), {code});
    else
        rows = roomTable().select(
            db,
            QStringLiteral("WHERE isStop = 'n' AND (RoomDetailSN = ? OR CardSN = ?) "
                           "ORDER BY CASE WHEN RoomDetailSN = ? THEN 0 ELSE 1 END, RoomDetailSN"),
            {code, code, code});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

RoomSetup::RoomSetup(Db &db) : m_db(db) {}

QList<RoomRow> RoomSetup::placesOf(const QString &diningRoomSN)
{
    // nonNull binds a null type id as '', so the WHERE still compares against a value rather than
    // NULL.
    return roomTable().select(m_db, QStringLiteral("WHERE DiningRoomSN = ? ORDER BY RoomDetailSN"), {nonNull(diningRoomSN)});
}

// Fields are checked in order and only the first one missing is reported. The phone is required
// only when isPhone is set, and an empty Refusal means the row passes.
Refusal RoomSetup::check(const RoomRow &row)
{
    const QString hint = QStringLiteral("提示");
    if (row.RoomDetailSN.trimmed().isEmpty())
        return {QStringLiteral("请输入房床/卡座/场地/手牌号!"), hint};
    if (row.RoomDetailName.trimmed().isEmpty())
        return {QStringLiteral("请输入房床/卡座/场地/手牌名!"), hint};
    if (row.DiningRoomSN.trimmed().isEmpty())
        return {QStringLiteral("请输入房床卡座类型!"), hint};
    if (row.isPhone && row.Phone.trimmed().isEmpty())
        return {QStringLiteral("请输入正确的电话号码!"), hint};
    return {};
}

// The number and card code are trimmed in the caller's row itself. The type name is looked up
// again at every save. The update is keyed by oldNumber so a place can be renumbered, and a match
// of zero rows throws DbError.
void RoomSetup::save(RoomRow &row, bool inserting, const QString &oldNumber)
{
    row.RoomDetailSN = row.RoomDetailSN.trimmed();
    row.CardSN = row.CardSN.trimmed();
    row.DiningRoomName =
        m_db.scalar(QStringLiteral("SELECT DiningRoomName FROM CY_DiningRoom WHERE DiningRoomSN = ?"), {row.DiningRoomSN})
            .toString();
    if (inserting)
        roomTable().insert(m_db, row);
    else if (roomTable().update(m_db, row, QStringLiteral("RoomDetailSN"), oldNumber) == 0)
        throw DbError(QStringLiteral("SN_RoomDetail: the place %1 no longer exists").arg(oldNumber));
}

} // namespace lumba::frontdesk
