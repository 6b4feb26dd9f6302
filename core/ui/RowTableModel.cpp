/*
 * Implements the part of the grid model that does not depend on the row type. Column count and
 * captions come from m_captions. Each cell, check state, edit value, alignment and key comes from
 * virtual hooks that RowTableModel overrides. setData sends an accepted edit through editAt,
 * signals the whole row as changed, then calls onEdited.
 */
#include "core/ui/RowTableModel.h"

namespace lumba {

int RowModelBase::columnCount(const QModelIndex &parent) const
{
    // A valid parent means a child index, and this flat table has none.
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant RowModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions.at(section);
    // Headers use the platform's default alignment unless setHeaderAlignment gave a non-empty one.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && m_headerAlignment)
        return QVariant::fromValue(m_headerAlignment);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString RowModelBase::displayText(const Cell &cell)
{
    struct Visitor
    {
        QString operator()(const QString &s) const { return s; }
        QString operator()(const Money &m) const { return m.toString(2); }
        QString operator()(const QDate &d) const { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
        QString operator()(const QDateTime &t) const
        {
            return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        }
        QString operator()(qint64 n) const { return QString::number(n); }
        // Twelve significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
        QString operator()(double d) const { return QString::number(d, 'g', 12); }
    };
    return std::visit(Visitor{}, cell);
}

QVariant RowModelBase::data(const QModelIndex &index, int role) const
{
    // An index past the current rows or captions yields an empty QVariant instead of reaching the
    // hooks.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(cellAt(index.row(), index.column()));
    case Qt::CheckStateRole:
        // Only Check and Tick columns answer this role; an empty value keeps the view from drawing
        // a box elsewhere.
        if (editingOf(index.column()) != Editing::Check && editingOf(index.column()) != Editing::Tick)
            return {};
        return checkedAt(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole: {
        if (editingOf(index.column()) == Editing::Text)
            return editValueAt(index.row(), index.column());
        const Cell c = cellAt(index.row(), index.column());
        // Money is given as its raw integer, so a sort compares numbers rather than the
        // two-decimal text.
        if (const auto *m = std::get_if<Money>(&c))
            return QVariant::fromValue(qint64(m->raw())); // long long: the proxies compare it as a number
        return std::visit([](const auto &v) { return QVariant::fromValue(v); }, c);
    }
    case Qt::TextAlignmentRole: {
        if (const Qt::Alignment a = alignmentOf(index.column()))
            return QVariant::fromValue(a);
        const Cell c = cellAt(index.row(), index.column());
        // An unset column alignment falls back to the cell's type: numbers right, everything else
        // left.
        const bool number = std::holds_alternative<Money>(c) || std::holds_alternative<qint64>(c)
                            || std::holds_alternative<double>(c);
        return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    case IdRole:
        return idAt(index.row());
    default:
        return {};
    }
}

bool RowModelBase::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount() || m_readOnly)
        return false;
    const Editing editing = editingOf(index.column());
    QVariant taken = value;
    // Tick columns accept only the check-state role, as a bool; Text columns only the edit role;
    // Check and None columns refuse every role.
    if (editing == Editing::Tick && role == Qt::CheckStateRole)
        taken = Qt::CheckState(value.toInt()) == Qt::Checked;
    else if (editing != Editing::Text || role != Qt::EditRole)
        return false;
    if (!editAt(index.row(), index.column(), taken))
        return false;
    // The whole row is signalled because one edit may change other columns read from the same row.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // Reached only after editAt accepted the value, so a refused edit never notifies.
    if (onEdited)
        onEdited(index.row());
    return true;
}

Qt::ItemFlags RowModelBase::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Read-only models and out-of-range columns offer only the base flags, so nothing can be
    // edited or ticked.
    if (!index.isValid() || m_readOnly || index.column() >= columnCount())
        return f;
    switch (editingOf(index.column())) {
    case Editing::Text: return f | Qt::ItemIsEditable;
    case Editing::Tick: return f | Qt::ItemIsUserCheckable;
    case Editing::Check:
    case Editing::None: return f;
    }
    return f;
}

int RowModelBase::rowOfId(const QString &id) const
{
    // Linear scan; with duplicate keys the first row wins.
    for (int r = 0; r < rowCount(); ++r)
        if (idAt(r) == id)
            return r;
    return -1;
}

} // namespace lumba

#include "moc_RowTableModel.cpp"
