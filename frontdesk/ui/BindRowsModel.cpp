/*
 * Table model over a list of bound item rows that the page owns and fills; the model only points
 * at it. The grid shows six columns, and only quantity and operation can be edited, each edit
 * marking its row as changed. The delegate edits the operation cell with a combo box of the
 * model's offered operations, showing captions but storing the operation code.
 */
#include "frontdesk/ui/BindRowsModel.h"

#include <QComboBox>

namespace lumba::frontdesk {

// The list stays with the caller and must outlive the model; the model never copies it.
BindRowsModel::BindRowsModel(QList<ItemBindRow> *rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows) {}

// The rows change behind the model's back, so a full reset is how views learn to read them again;
// call it after the list changes.
void BindRowsModel::reload()
{
    beginResetModel();
    endResetModel();
}

int BindRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int BindRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BindRowsModel::data(const QModelIndex &index, int role) const
{
    // Guards against rows dropped from the list before reload() was called.
    if (!index.isValid() || index.row() >= m_rows->size())
        return {};
    const ItemBindRow &r = m_rows->at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == ColNumber ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Edit values are raw: the quantity as a double, and the operation as its code, which the
    // delegate matches against each entry's stored code.
    if (role == Qt::EditRole) {
        if (index.column() == ColNumber)
            return r.BindNumber.toDouble();
        if (index.column() == ColOperation)
            return r.BindOpFlag;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColItemID: return r.BindItemID;
    case ColItemName: return r.BindItemName;
    case ColKind: return bindKindCaption(r.BindItemTypeFlag);
    case ColUnit: return r.UnitID;
    // Shown with two decimals, so a quantity of 1.5 reads "1.50".
    case ColNumber: return r.BindNumber.toString(2);
    case ColOperation: return bindOperationCaption(r.BindOpFlag);
    default: return {};
    }
}

bool BindRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows->size())
        return false;
    ItemBindRow &r = (*m_rows)[index.row()];
    if (index.column() == ColNumber) {
        r.BindNumber = Money::fromDouble(value.toDouble());
    } else if (index.column() == ColOperation && m_operations.contains(value.toString())) {
        r.BindOpFlag = value.toString();
    } else {
        return false;
    }
    // Marks the row for storing by the next save.
    r.changed = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags BindRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ColNumber || index.column() == ColOperation)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant BindRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const captions[] = {"项目编码", "项目名称", "项目类型", "单位", "数量", "操作"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

QWidget *BindOperationDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *box = new QComboBox(parent);
    if (const auto *model = qobject_cast<const BindRowsModel *>(index.model()))
        for (const QString &op : model->operations())
            box->addItem(bindOperationCaption(op), op);
    return box;
}

void BindOperationDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // If the row's code is not offered, the index is -1 and nothing is selected.
    box->setCurrentIndex(box->findData(index.data(Qt::EditRole), Qt::UserRole, Qt::MatchFixedString));
}

void BindOperationDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // With nothing chosen, the model is left untouched.
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentData(), Qt::EditRole);
}

} // namespace lumba::frontdesk
