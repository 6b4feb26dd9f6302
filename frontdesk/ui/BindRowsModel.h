#pragma once

#include "frontdesk/ItemBinds.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

namespace lumba::frontdesk {

// The bound items of an editor's item: quantity and operation are edited
// in the grid, the rest is read-only. The editor owns the rows.
class BindRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColItemID, ColItemName, ColKind, ColUnit, ColNumber, ColOperation, ColumnCount };

    explicit BindRowsModel(QList<ItemBindRow> *rows, QObject *parent = nullptr);

    // The operations offered for the owner (see bindOperations).
    void setOperations(const QStringList &ops) { m_operations = ops; }
    const QStringList &operations() const { return m_operations; }
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ItemBindRow> *m_rows;
    QStringList m_operations;
};

// Chooses the operation of a bind row from the operations the model offers.
class BindOperationDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace lumba::frontdesk
