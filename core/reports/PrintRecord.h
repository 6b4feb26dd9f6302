#pragma once

#include "core/Money.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace lumba {

// A text column of print data.
inline QSqlField textField(const QString &name, const QString &value)
{
    QSqlField f(name, QMetaType(QMetaType::QString));
    f.setValue(value);
    return f;
}

// A number column of print data; money keeps its exact text.
inline QSqlField numberField(const QString &name, const QVariant &value)
{
    QSqlField f(name, QMetaType(QMetaType::Double));
    f.setValue(value);
    return f;
}

// Builds one row of print data column by column.
class PrintRecord
{
public:
    PrintRecord &text(const QString &name, const QString &value)
    {
        m_rec.append(textField(name, value));
        return *this;
    }
    PrintRecord &number(const QString &name, const Money &value)
    {
        m_rec.append(numberField(name, value.toString()));
        return *this;
    }
    PrintRecord &number(const QString &name, double value)
    {
        m_rec.append(numberField(name, value));
        return *this;
    }
    operator QSqlRecord() const { return m_rec; }

private:
    QSqlRecord m_rec;
};

// A yes-field of a print record: "y" when on, empty when off.
inline QString printFlag(bool on)
{
    return on ? QStringLiteral("y") : QString();
}

} // namespace lumba
