/*
 * Maps Hand to CY_OpenDisk rows through one list that pairs each column name with a member
 * pointer. handFromRecord, insertHand and readHand all walk that list, with valueOf and assign
 * converting each member by its type, so a column added to the list is both read and written.
 * isOpenOnConsole and openHandCondition express the same open test in C++ and in SQL.
 */
#include "frontdesk/HandRow.h"

#include "core/Db.h"

#include <QStringList>
#include <variant>

namespace lumba::frontdesk {

namespace {

// Every column of the row with the member that holds it, so that reading
// and writing name each column once.
using Member = std::variant<QString Hand::*, int Hand::*, Money Hand::*, double Hand::*>;
// Column name as it appears in SQL, and the Hand member it maps to.
struct HandColumn
{
    const char *name;
    Member member;
};

// Built once on first use. The INSERT's column list and its value list both come from this list in
// the same order, so they stay aligned.
const QList<HandColumn> &columns()
{
    static const QList<HandColumn> list = {
        {"KTSN", &Hand::KTSN},
        {"YKSN", &Hand::YKSN},
        {"Status", &Hand::Status},
        {"DishCardSn", &Hand::DishCardSn},
        {"RoomDetailSN", &Hand::RoomDetailSN},
        {"RoomDetailName", &Hand::RoomDetailName},
        {"DiningRoomSN", &Hand::DiningRoomSN},
        {"HandCardCode", &Hand::HandCardCode},
        {"CabinetCode", &Hand::CabinetCode},
        {"CabinetLimitDate", &Hand::CabinetLimitDate},
        {"OpenDate", &Hand::OpenDate},
        {"OpenTime", &Hand::OpenTime},
        {"OrderTime", &Hand::OrderTime},
        {"OrderDay", &Hand::OrderDay},
        {"RealDate", &Hand::RealDate},
        {"CheckoutDate", &Hand::CheckoutDate},
        {"RiceMarketName", &Hand::RiceMarketName},
        {"Operator", &Hand::Operator},
        {"OpenRoomer", &Hand::OpenRoomer},
        {"Deliver", &Hand::Deliver},
        {"DeliverTime", &Hand::DeliverTime},
        {"Linkman", &Hand::Linkman},
        {"Phone", &Hand::Phone},
        {"Memo", &Hand::Memo},
        {"PersonNum", &Hand::PersonNum},
        {"DepositaMoney", &Hand::DepositaMoney},
        {"RoomMoney", &Hand::RoomMoney},
        {"LowerMoney", &Hand::LowerMoney},
        {"ServerAgioRate", &Hand::ServerAgioRate},
        {"KeyAuditOperator", &Hand::KeyAuditOperator},
        {"KeyAuditMemo", &Hand::KeyAuditMemo},
        {"isLock", &Hand::isLock},
        {"isShengxiao", &Hand::isShengxiao},
        {"isMulKTSN", &Hand::isMulKTSN},
        {"isAddDisk", &Hand::isAddDisk},
        {"isSnack", &Hand::isSnack},
        {"isToGo", &Hand::isToGo},
        {"isInphase", &Hand::isInphase},
        {"isLeaveHand", &Hand::isLeaveHand},
        {"isHideBill", &Hand::isHideBill},
        {"LeaveDateTime", &Hand::LeaveDateTime},
        {"HandSex", &Hand::HandSex},
        {"isBindItem", &Hand::isBindItem},
        {"BindItemID", &Hand::BindItemID},
        {"BindItemName", &Hand::BindItemName},
        {"BindItemTypeFlag", &Hand::BindItemTypeFlag},
        {"CurPosName", &Hand::CurPosName},
        {"isCancel", &Hand::isCancel},
        {"isCheckout", &Hand::isCheckout},
        {"MemberCode", &Hand::MemberCode},
        {"CardFaceID", &Hand::CardFaceID},
        {"CardGroupID", &Hand::CardGroupID},
        {"CardCreateDate", &Hand::CardCreateDate},
        {"CardLimitDate", &Hand::CardLimitDate},
        {"CardValue", &Hand::CardValue},
        {"CardJiFen", &Hand::CardJiFen},
        {"PrvRealDate", &Hand::PrvRealDate},
        {"CardTypeID", &Hand::CardTypeID},
        {"CardTypeName", &Hand::CardTypeName},
        {"AdviserName", &Hand::AdviserName},
        {"HotelID", &Hand::HotelID},
        {"MokuanID", &Hand::MokuanID},
        {"isBackup", &Hand::isBackup},
        {"isTransfer", &Hand::isTransfer},
    };
    return list;
}

// Money converts through its own toVariant; the other types are wrapped as they are.
QVariant valueOf(const Hand &h, const Member &m)
{
    return std::visit(
        [&h](auto ptr) -> QVariant {
            using T = std::remove_cvref_t<decltype(h.*ptr)>;
            if constexpr (std::is_same_v<T, Money>)
                return (h.*ptr).toVariant();
            else
                return QVariant::fromValue(h.*ptr);
        },
        m);
}

// Integers are rounded from a double, so 2.6 gives 3, and a NULL gives 0. A NULL text column
// becomes a null QString.
void assign(Hand &h, const Member &m, const QVariant &v)
{
    std::visit(
        [&h, &v](auto ptr) {
            using T = std::remove_cvref_t<decltype(h.*ptr)>;
            if constexpr (std::is_same_v<T, Money>)
                h.*ptr = Money::fromVariant(v);
            else if constexpr (std::is_same_v<T, int>)
                h.*ptr = qRound(v.toDouble());
            else if constexpr (std::is_same_v<T, double>)
                h.*ptr = v.toDouble();
            else
                h.*ptr = v.isNull() ? QString() : v.toString();
        },
        m);
}

} // namespace

// The flags compare without regard to case ("N" counts), but Status must be exactly "3" or "8".
bool Hand::isOpenOnConsole() const
{
    return isCancel.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0
           && isCheckout.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0
           && (Status == HandStatus::Open || Status == HandStatus::ProvisionalBill);
}

QString openHandCondition()
{
    // Uses the same status codes as isOpenOnConsole, here compared as SQL literals.
    return QStringLiteral("isCancel = 'n' AND isCheckout = 'n' AND Status IN ('3', '8')");
}

Hand handFromRecord(const QSqlRecord &r)
{
    Hand h;
    // Columns missing from the record are skipped and keep their Hand defaults, so a narrow SELECT
    // still yields, for example, isLock "n".
    for (const HandColumn &c : columns()) {
        const int i = r.indexOf(QLatin1String(c.name));
        if (i >= 0)
            assign(h, c.member, r.value(i));
    }
    return h;
}

void insertHand(Db &db, const Hand &hand)
{
    // Built once per process: one placeholder per listed column.
    static const QString sql = [] {
        QStringList names;
        QStringList marks;
        for (const HandColumn &c : columns()) {
            names << QLatin1String(c.name);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO CY_OpenDisk (%1) VALUES (%2)").arg(names.join(u", "), marks.join(u", "));
    }();
    QVariantList values;
    // Values follow the list order, matching the placeholders.
    for (const HandColumn &c : columns())
        values << valueOf(hand, c.member);
    db.exec(sql, values);
}

Hand readHand(Db &db, const QString &yksn)
{
    const auto r = db.row(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE YKSN = ?"), {yksn});
    // The empty Hand still carries its defaults (Status "3", isCancel "n"), so isOpenOnConsole()
    // is true for it. Only the empty YKSN marks it as missing.
    return r ? handFromRecord(*r) : Hand{};
}

} // namespace lumba::frontdesk
