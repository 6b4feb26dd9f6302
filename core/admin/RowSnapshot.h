#pragma once

#include "core/Dataset.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba {

// Remembers an open row with its pending edits before a save that runs in
// a transaction. When the transaction rolls back, restore() brings the row
// back to what it was: the stored values reloaded, the operator's edits
// pending again (or the new row still waiting to be inserted), so that
// the save can be tried again.
class RowSnapshot
{
public:
    explicit RowSnapshot(RowDataset &ds) : m_ds(ds), m_record(ds.record()), m_state(ds.state()) {}

    void restore()
    {
        if (m_state == Dataset::State::Insert) {
            QHash<QString, QVariant> values;
            for (int i = 0; i < m_record.count(); ++i)
                values.insert(m_record.fieldName(i), m_record.value(i));
            m_ds.append(values);
            return;
        }
        if (m_state == Dataset::State::Inactive)
            return;
        try {
            m_ds.reload();
        } catch (const DbError &) {
            return;
        }
        for (int i = 0; i < m_record.count(); ++i) {
            const QString name = m_record.fieldName(i);
            const QVariant wanted = m_record.value(i);
            const QVariant now = m_ds.value(name);
            if (wanted.isNull() != now.isNull() || wanted.toString() != now.toString())
                m_ds.setValue(name, wanted);
        }
    }

private:
    RowDataset &m_ds;
    QSqlRecord m_record;
    Dataset::State m_state;
};

} // namespace lumba
