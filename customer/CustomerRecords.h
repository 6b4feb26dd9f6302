#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <span>

namespace lumba {
class Db;
}

namespace lumba::customer {

// A member card as a customer-service record keeps it: the chip number,
// the face number, the card's kind and the holder.
struct CardHolder
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
};
// The card of that chip or face number (the first in the card store's
// order), whatever its state; none for an empty number. Throws DbError.
std::optional<CardHolder> lookUpCardHolder(Db &headOffice, const QString &number);
// The card of exactly this chip number. Throws DbError.
std::optional<CardHolder> cardHolderByCode(Db &headOffice, const QString &cardCode);

// The search of the record lists: the rows whose CreateDate lies between
// the two days (both included) and, when the member text is not blank,
// whose face number, chip number or holder's name contains it anywhere
// (typed "%", "_" and quotes match themselves).
struct RecordSearch
{
    QDate from;
    QDate to;
    QString memberText;
};
// The condition and its values, for "SELECT ... FROM table " + where.
struct RecordWhere
{
    QString where;
    QVariantList params;
};
RecordWhere recordSearchWhere(const RecordSearch &search);

// A text column of a record kind and the member that holds it.
template <typename R>
struct TextColumn
{
    const char *name;
    QString R::*field;
};
// The names of the columns, and "A, B, C" of them.
template <typename R>
QStringList columnNames(std::span<const TextColumn<R>> columns)
{
    QStringList names;
    for (const TextColumn<R> &c : columns)
        names << QLatin1String(c.name);
    return names;
}
template <typename R>
QString columnList(std::span<const TextColumn<R>> columns)
{
    return columnNames<R>(columns).join(QStringLiteral(", "));
}
// The record's texts from the query's values, the first at `first`.
template <typename R>
void readTexts(const QSqlQuery &q, std::span<const TextColumn<R>> columns, R &record, int first = 0)
{
    for (const TextColumn<R> &c : columns)
        record.*(c.field) = q.value(first++).toString();
}
// The record's texts as bound values, in column order.
template <typename R>
QVariantList textValues(std::span<const TextColumn<R>> columns, const R &record)
{
    QVariantList out;
    for (const TextColumn<R> &c : columns)
        out << record.*(c.field);
    return out;
}

// A date as the records keep it: exactly "yyyy-MM-dd" and a real day.
bool isRecordDate(const QString &text);
QString recordDay(const QDate &day);

} // namespace lumba::customer
