#pragma once

#include "core/Db.h"
#include "core/Money.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace lumba::frontdesk {

// Flags are 'y'/'n' texts; a stored 'Y' or ' y' counts as yes too.
inline bool isYes(const QVariant &v)
{
    return v.toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}
inline QString yn(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}
// A text as it is bound: an empty text is stored and compared as '', not NULL.
inline QString nonNull(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// One column of a table and the member of the row struct that holds it.
// Texts, whole numbers, four-decimal amounts (money, rates, quantities) and
// y/n flags. A column that is not written is only read: other parts of the
// system keep it (stock figures, for one) and a save must not overwrite it.
template <class Row>
struct Column
{
    using Member = std::variant<QString Row::*, int Row::*, Money Row::*, bool Row::*>;
    QString name;
    Member member;
    bool written = true;
};

// Reads and writes rows of one table as structs, with bound values only.
// Constant stamps (the replication marker "isTransfer" = 'n', say) are
// written with every insert and update.
template <class Row>
class RowTable
{
public:
    RowTable(QString table, QList<Column<Row>> columns, QList<QPair<QString, QVariant>> stamps = {})
        : m_table(std::move(table)), m_columns(std::move(columns)), m_stamps(std::move(stamps))
    {
    }

    const QString &table() const { return m_table; }

    Row read(const QSqlRecord &record) const
    {
        Row row;
        for (const Column<Row> &c : m_columns) {
            const QVariant v = record.value(c.name);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(row.*member)>;
                    if constexpr (std::is_same_v<T, QString>)
                        row.*member = v.toString();
                    else if constexpr (std::is_same_v<T, int>)
                        row.*member = v.toInt();
                    else if constexpr (std::is_same_v<T, Money>)
                        row.*member = Money::fromVariant(v);
                    else
                        row.*member = isYes(v);
                },
                c.member);
        }
        return row;
    }

    // "SELECT <columns> FROM <table> " followed by the tail (WHERE and ORDER BY).
    QList<Row> select(Db &db, const QString &tail = {}, const QVariantList &params = {}) const
    {
        QList<Row> out;
        for (const QSqlRecord &r : db.rows(selectSql() + QLatin1Char(' ') + tail, params))
            out.append(read(r));
        return out;
    }

    QString selectSql() const
    {
        QStringList names;
        for (const Column<Row> &c : m_columns)
            names << c.name;
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table;
    }

    void insert(Db &db, const Row &row) const
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        collect(row, &names, &values);
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    }

    // Writes every written column of the row found by the key column's old
    // value; returns the number of rows changed.
    int update(Db &db, const Row &row, const QString &keyColumn, const QVariant &oldKey) const
    {
        QStringList names;
        QVariantList values;
        collect(row, &names, &values);
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        values << oldKey;
        return db.execAffected(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), keyColumn),
            values);
    }

private:
    void collect(const Row &row, QStringList *names, QVariantList *values) const
    {
        for (const Column<Row> &c : m_columns) {
            if (!c.written)
                continue;
            *names << c.name;
            std::visit(
                [&](auto member) {
                    using T = std::remove_cvref_t<decltype(row.*member)>;
                    if constexpr (std::is_same_v<T, Money>)
                        *values << (row.*member).toVariant();
                    else if constexpr (std::is_same_v<T, bool>)
                        *values << yn(row.*member);
                    else if constexpr (std::is_same_v<T, QString>)
                        *values << nonNull(row.*member);
                    else
                        *values << QVariant(row.*member);
                },
                c.member);
        }
        for (const auto &s : m_stamps) {
            *names << s.first;
            *values << s.second;
        }
    }

    QString m_table;
    QList<Column<Row>> m_columns;
    QList<QPair<QString, QVariant>> m_stamps;
};

} // namespace lumba::frontdesk
