#pragma once

#include "core/ui/RowTableModel.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace lumba {

// The list behind a code-lookup field (TCodeEdMlt): typed rows that the
// screen's loader reads (a logic call), shown through the typed grid model,
// with a current row. The columns that may give the field its code are
// named, so that the field's ReturnFieldName can choose one; the grid
// shows the columns the screen gives it. Opening reads the rows afresh;
// a failure is the loader's (DbError) and leaves the list closed.
class LookupList : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The grid model of the rows.
    virtual RowModelBase *model() const = 0;

    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Closed, or open without rows.
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const { return model()->rowCount(); }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // The names of the code columns, in their order.
    virtual QStringList fieldNames() const = 0;
    // The code column's name as the list spells it, found without regard to
    // case; empty when the list has none of that name.
    QString findField(const QString &name) const;
    // The text of a code column in a row, or in the current row; empty for
    // a row or a column the list does not have.
    QString textAt(int row, const QString &field) const;
    QString text(const QString &field) const { return textAt(m_current, field); }

    // Moves to the first row whose code column holds the text: a row that
    // matches exactly wins, else the first that matches without regard to
    // case and surrounding blanks (codes compare that way in the database).
    // False, and the current row unchanged, when none does.
    bool locate(const QString &field, const QString &text);

signals:
    void currentRowChanged(int row);
    void openedOrClosed();

protected:
    virtual void load() = 0;
    virtual void clear() = 0;
    virtual QString fieldText(int row, int field) const = 0;

private:
    bool m_open = false;
    int m_current = -1;
};

// A lookup list over rows of one type.
template <typename Row>
class TypedLookupList : public LookupList
{
public:
    // A code column: its name and the row's text for it.
    struct Field
    {
        QString name;
        std::function<QString(const Row &)> text;
    };

    TypedLookupList(std::function<QList<Row>()> loader, QList<Field> fields, QList<RowColumn<Row>> columns,
                    QObject *parent = nullptr)
        : LookupList(parent), m_loader(std::move(loader)), m_fields(std::move(fields)),
          m_model(new RowTableModel<Row>(std::move(columns), {}, this))
    {
    }

    RowModelBase *model() const override { return m_model; }
    RowTableModel<Row> *rowModel() const { return m_model; }
    const QList<Row> &rows() const { return m_model->rows(); }
    const Row &row(int r) const { return m_model->row(r); }
    // The current row; only while one is (currentRow() >= 0).
    const Row &current() const { return m_model->row(currentRow()); }
    bool hasCurrent() const { return m_model->isRow(currentRow()); }

    QStringList fieldNames() const override
    {
        QStringList out;
        for (const Field &f : m_fields)
            out << f.name;
        return out;
    }

protected:
    void load() override { m_model->setRows(m_loader()); }
    void clear() override { m_model->setRows({}); }
    QString fieldText(int row, int field) const override { return m_fields.at(field).text(m_model->row(row)); }

private:
    std::function<QList<Row>()> m_loader;
    QList<Field> m_fields;
    RowTableModel<Row> *m_model;
};

} // namespace lumba
