/*
 * Maps the settled-bill structs to their tables through one list of columns per struct, each entry
 * pairing a column name with the member that holds it. The same list, in the same order, gives the
 * SELECT columns, the conversion of a result record into a struct, the values bound to INSERT and
 * UPDATE, and the record handed to reports. A column's position in its list is therefore its
 * position in every statement. Members of type qint64 are the database-given keys: they are read
 * but never written. Each statement is built once, into a function-local static, on first use.
 */
#include "checkout/SettledBill.h"

#include "core/Db.h"

#include <QSqlField>
#include <QStringList>
#include <variant>

namespace lumba::checkout {

namespace {

// One column of a typed row: its name and the member that holds it.
template <typename Row>
struct Field
{
    const char *name;
    // The alternative held names the member's type, selects the conversion used when reading and
    // writing, and marks the key column when it is qint64.
    std::variant<QString Row::*, Money Row::*, double Row::*, qint64 Row::*> member;
};

template <typename Row>
QString columnList(const QList<Field<Row>> &fields, bool withKey)
{
    QStringList names;
    // Without the key, the list matches insertSql's placeholders and valuesOf's values one for
    // one.
    for (const auto &f : fields)
        if (withKey || !std::holds_alternative<qint64 Row::*>(f.member))
            names << QString::fromLatin1(f.name);
    return names.join(QStringLiteral(", "));
}

template <typename Row>
Row fromRecord(const QList<Field<Row>> &fields, const QSqlRecord &r)
{
    Row row;
    for (const auto &f : fields) {
        // A column absent from the record gives an invalid QVariant, so the QString, double and
        // qint64 members then become empty or 0.
        const QVariant v = r.value(QString::fromLatin1(f.name));
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(row.*member)>;
                // The member's declared type picks the conversion at compile time; Money goes
                // through Money::fromVariant.
                if constexpr (std::is_same_v<T, QString>)
                    row.*member = v.toString();
                else if constexpr (std::is_same_v<T, Money>)
                    row.*member = Money::fromVariant(v);
                else if constexpr (std::is_same_v<T, double>)
                    row.*member = v.toDouble();
                else
                    row.*member = v.toLongLong();
            },
            f.member);
    }
    return row;
}

template <typename Row>
QVariantList valuesOf(const QList<Field<Row>> &fields, const Row &row)
{
    QVariantList out;
    // qint64 members add no value, so the list has exactly one entry per non-key column, in list
    // order, as the statements built from columnList(fields, false) expect.
    for (const auto &f : fields)
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    out << row.*member;
                else if constexpr (std::is_same_v<T, Money>)
                    out << (row.*member).toVariant();
                else if constexpr (std::is_same_v<T, double>)
                    out << row.*member;
            },
            f.member);
    return out;
}

template <typename Row>
QString insertSql(const QString &table, const QList<Field<Row>> &fields)
{
    // Makes one placeholder per non-key column: the 24 payment columns give 23, and the 19 ticket
    // and coupon columns give 18.
    int n = 0;
    for (const auto &f : fields)
        if (!std::holds_alternative<qint64 Row::*>(f.member))
            ++n;
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columnList(fields, false), marks.join(QStringLiteral(", ")));
}

// The column name is the member name spelled out, so renaming a member renames the column it reads
// and writes.
#define F(Row, name) Field<Row>{#name, &Row::name}

const QList<Field<CheckoutHeader>> &headerFields()
{
    using H = CheckoutHeader;
    // This order is the column order of every CY_CheckOut statement below. The header has no key
    // member, so its inserts and updates write every column, CKSN and KTSN included.
    static const QList<Field<H>> f{
        F(H, CKSN), F(H, KTSN), F(H, CheckLsh), F(H, HotelID), F(H, MokuanID), F(H, OpenDeskTime), F(H, OpenRoomer),
        F(H, PersonNumber), F(H, DiningRoomSN), F(H, RoomDetailSN), F(H, RoomDetailName), F(H, DishCardSn),
        F(H, XFDateTime), F(H, CheckoutDate), F(H, CheckoutTime), F(H, RiceMarketName), F(H, Operator),
        F(H, CurPosName), F(H, isCheckOut), F(H, CheckOutTimes), F(H, isAudit), F(H, isSnack), F(H, isToGO),
        F(H, isHideBill), F(H, isTransfer), F(H, isBackup), F(H, Credence), F(H, Memo), F(H, TicketPageID),
        F(H, TicketPageNumber), F(H, YDPrintTimes), F(H, AgioVipType), F(H, AgioVipID), F(H, AgioKaTypeID),
        F(H, AgioAuditor), F(H, BillJiFen), F(H, CheckTypeName), F(H, VipValueStr), F(H, ItemMoney),
        F(H, WaterMoney), F(H, ItemAgioMoney), F(H, ItemGiveMoney), F(H, ItemServerMoney), F(H, ItemGiftsMoney),
        F(H, ItemJionAgioMoney), F(H, SumChengben), F(H, ProfitMoney), F(H, WaiterFeeMoney), F(H, AppendMoney),
        F(H, ServerMoney), F(H, SleepMoney), F(H, RoomMoney), F(H, RealMoreMoney), F(H, LowerMoney),
        F(H, BillLowerMoney), F(H, FillLowerMoney), F(H, SumMoney), F(H, JionAgioMoney), F(H, AgioRate),
        F(H, AgioMoney), F(H, CashAgioMoney), F(H, LtGiveMoney), F(H, AgioZsSumMoney), F(H, DepositaMoney),
        F(H, RealMoney), F(H, FrmKFMoney), F(H, ReturnMoney), F(H, InGiftsMoney), F(H, InGiftsMoreMoney),
        F(H, OutGiftsMoney), F(H, GiftsPageNumber), F(H, FeeMoney), F(H, InvoiceMoney), F(H, QianDanMoney),
        F(H, PaoDanMoney), F(H, JinLiCanMoney), F(H, GiveCardMoney), F(H, JiFenCardXFMoney)};
    return f;
}

const QList<Field<CheckoutPayment>> &paymentFields()
{
    using P = CheckoutPayment;
    // DetailID is left out of the insert and filled by the database.
    static const QList<Field<P>> f{
        F(P, DetailID), F(P, HotelID), F(P, MokuanID), F(P, CKSN), F(P, CheckTypeID), F(P, CheckTypeName),
        F(P, RealMoney), F(P, KeyOperator), F(P, VipType), F(P, VipID), F(P, VipPriorValue), F(P, VipNextValue),
        F(P, CheckDate), F(P, CheckoutTime), F(P, RiceMarketName), F(P, BillJiFen), F(P, AttachVipID),
        F(P, isHideBill), F(P, isGzCheck), F(P, GzCheckMoney), F(P, GzCheckDate), F(P, GzCheckOperator),
        F(P, isTransfer), F(P, isBackup)};
    return f;
}

const QList<Field<TicketCouponRow>> &ticketCouponFields()
{
    using T = TicketCouponRow;
    static const QList<Field<T>> f{
        F(T, TpTqID), F(T, KTSN), F(T, CheckTypeID), F(T, CheckTypeName), F(T, IsSystem), F(T, VipID),
        F(T, VipPage), F(T, CheckValue), F(T, AgioValue), F(T, SumCheckValue), F(T, SumAgioValue),
        F(T, BindItemID), F(T, BindItemName), F(T, BindItemTypeFlag), F(T, CKSN), F(T, CheckoutDate),
        F(T, BanCiName), F(T, Operator), F(T, CreateDateTime)};
    return f;
}

const QList<Field<ReCheckoutLogRow>> &logFields()
{
    using L = ReCheckoutLogRow;
    // Every column is a text and none is a key, so all eleven are inserted.
    static const QList<Field<L>> f{F(L, OpLsh), F(L, CKSN), F(L, Operator), F(L, OpLog), F(L, CreateDateTime),
                                   F(L, BanCiName), F(L, CurPosName), F(L, HotelID), F(L, MokuanID),
                                   F(L, isBackup), F(L, isTransfer)};
    return f;
}

#undef F

} // namespace

CheckoutHeader checkoutHeaderFromRecord(const QSqlRecord &r)
{
    // Each from-record function finds columns by the members' names, so a record needs columns
    // with those names; their order does not matter.
    return fromRecord(headerFields(), r);
}

CheckoutPayment checkoutPaymentFromRecord(const QSqlRecord &r)
{
    return fromRecord(paymentFields(), r);
}

TicketCouponRow ticketCouponFromRecord(const QSqlRecord &r)
{
    return fromRecord(ticketCouponFields(), r);
}

QSqlRecord checkoutHeaderRecord(const CheckoutHeader &h)
{
    QSqlRecord rec;
    for (const auto &f : headerFields())
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(h.*member)>;
                const QString name = QString::fromLatin1(f.name);
                if constexpr (std::is_same_v<T, QString>) {
                    // Each column keeps its declared type in the field, so a report sees texts as
                    // strings and amounts and counts as doubles.
                    QSqlField field(name, QMetaType(QMetaType::QString));
                    field.setValue(h.*member);
                    rec.append(field);
                } else if constexpr (std::is_same_v<T, Money>) {
                    // A number column whose value is the exact amount text.
                    QSqlField field(name, QMetaType(QMetaType::Double));
                    field.setValue((h.*member).toVariant());
                    rec.append(field);
                } else {
                    // The remaining members are the double counts and rates, stored as plain
                    // doubles.
                    QSqlField field(name, QMetaType(QMetaType::Double));
                    field.setValue(static_cast<double>(h.*member));
                    rec.append(field);
                }
            },
            f.member);
    return rec;
}

std::optional<CheckoutHeader> readCheckoutHeader(Db &db, const QString &ktsn)
{
    // The SELECT lists every column. With no row for the KTSN the caller gets nullopt.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM CY_CheckOut WHERE KTSN = ?").arg(columnList(headerFields(), true));
    if (const auto r = db.row(sql, {ktsn}))
        return checkoutHeaderFromRecord(*r);
    return std::nullopt;
}

void insertCheckoutHeader(Db &db, const CheckoutHeader &h)
{
    static const QString sql = insertSql(QStringLiteral("CY_CheckOut"), headerFields());
    db.exec(sql, valuesOf(headerFields(), h));
}

void updateCheckoutHeader(Db &db, const CheckoutHeader &h)
{
    // Every column is set, KTSN included, and KTSN is bound a second time for the WHERE, so there
    // is one more value than there are columns.
    static const QString sql = [] {
        QStringList sets;
        for (const auto &f : headerFields())
            sets << QString::fromLatin1(f.name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE CY_CheckOut SET %1 WHERE KTSN = ?").arg(sets.join(QStringLiteral(", ")));
    }();
    QVariantList values = valuesOf(headerFields(), h);
    values << h.KTSN;
    db.exec(sql, values);
}

int updateSettledHeader(Db &db, const CheckoutHeader &h)
{
    // What a settlement does not set: the bill's key and opening, the
    // audit, the provisional prints and the marks other screens keep.
    static const QStringList notSet{QStringLiteral("KTSN"),     QStringLiteral("MokuanID"),   QStringLiteral("OpenDeskTime"),
                                    QStringLiteral("OpenRoomer"), QStringLiteral("XFDateTime"), QStringLiteral("isAudit"),
                                    QStringLiteral("isSnack"),  QStringLiteral("isToGO"),     QStringLiteral("isHideBill"),
                                    QStringLiteral("Memo"),     QStringLiteral("YDPrintTimes")};
    // The column list is filtered once from headerFields and keeps its order, so valuesOf(fields,
    // h) matches the SET clause built from the same list.
    static const QList<Field<CheckoutHeader>> fields = [] {
        QList<Field<CheckoutHeader>> out;
        for (const auto &f : headerFields())
            if (!notSet.contains(QString::fromLatin1(f.name)))
                out << f;
        return out;
    }();
    static const QString sql = [] {
        QStringList sets;
        for (const auto &f : fields)
            sets << QString::fromLatin1(f.name) + QStringLiteral(" = ?");
        // Matching on CheckOutTimes as well makes the update apply only while the stored
        // settlement count is still the one h carries. If it has moved on, no row changes and 0
        // comes back.
        return QStringLiteral("UPDATE CY_CheckOut SET %1 WHERE KTSN = ? AND CKSN = ? AND CheckOutTimes = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    QVariantList values = valuesOf(fields, h);
    // The three WHERE values follow the SET values, in the order of the clause.
    values << h.KTSN << h.CKSN << h.CheckOutTimes;
    return db.execAffected(sql, values);
}

QList<CheckoutPayment> readCheckoutPayments(Db &db, const QString &cksn)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM CY_CheckOutDetail WHERE CKSN = ? ORDER BY DetailID")
                                   .arg(columnList(paymentFields(), true));
    QList<CheckoutPayment> out;
    for (const QSqlRecord &r : db.rows(sql, {cksn}))
        out << checkoutPaymentFromRecord(r);
    return out;
}

void insertCheckoutPayment(Db &db, const CheckoutPayment &p)
{
    static const QString sql = insertSql(QStringLiteral("CY_CheckOutDetail"), paymentFields());
    db.exec(sql, valuesOf(paymentFields(), p));
}

QList<TicketCouponRow> readTicketCoupons(Db &db, const QString &ktsn)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM CY_CheckOutTpTq WHERE KTSN = ? ORDER BY TpTqID")
                                   .arg(columnList(ticketCouponFields(), true));
    QList<TicketCouponRow> out;
    for (const QSqlRecord &r : db.rows(sql, {ktsn}))
        out << ticketCouponFromRecord(r);
    return out;
}

void insertTicketCoupon(Db &db, const TicketCouponRow &r)
{
    static const QString sql = insertSql(QStringLiteral("CY_CheckOutTpTq"), ticketCouponFields());
    db.exec(sql, valuesOf(ticketCouponFields(), r));
}

QList<ReCheckoutLogRow> readReCheckoutLog(Db &db, const QString &cksn)
{
    // OpLsh breaks ties between entries made at the same CreateDateTime.
    static const QString sql = QStringLiteral("SELECT %1 FROM CY_ReCheckOutLog WHERE CKSN = ? ORDER BY CreateDateTime, OpLsh")
                                   .arg(columnList(logFields(), true));
    QList<ReCheckoutLogRow> out;
    for (const QSqlRecord &r : db.rows(sql, {cksn}))
        out << fromRecord(logFields(), r);
    return out;
}

void insertReCheckoutLog(Db &db, const ReCheckoutLogRow &r)
{
    static const QString sql = insertSql(QStringLiteral("CY_ReCheckOutLog"), logFields());
    db.exec(sql, valuesOf(logFields(), r));
}

} // namespace lumba::checkout
