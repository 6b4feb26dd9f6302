#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace lumba {

// The logged-in operator: the Sys_Account row joined with the store's
// HotelName and HotelHpCode. Every screen reads the operator from here;
// the lock screen replaces the row when another operator unlocks.
class OperatorSession
{
public:
    bool isLoggedIn() const { return !m_row.isEmpty(); }
    void setRow(const QSqlRecord &row) { m_row = row; }
    void clear() { m_row = QSqlRecord(); }
    const QSqlRecord &row() const { return m_row; }

    QVariant value(const QString &column) const { return m_row.value(column); }
    QString text(const QString &column) const { return m_row.value(column).toString(); }

    QString opLsh() const { return text(QStringLiteral("OpLsh")); }
    QString employeSN() const { return text(QStringLiteral("EmployeSN")); }
    QString employeName() const { return text(QStringLiteral("EmployeName")); }
    QString hotelId() const { return text(QStringLiteral("HotelID")); }
    QString hotelName() const { return text(QStringLiteral("HotelName")); }

private:
    QSqlRecord m_row;
};

} // namespace lumba
