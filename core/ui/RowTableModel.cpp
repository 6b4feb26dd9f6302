#include "core/ui/RowTableModel.h"

namespace lumba {

int RowModelBase::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant RowModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions.at(section);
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
        QString operator()(double d) const { return QString::number(d, 'g', 12); }
    };
    return std::visit(Visitor{}, cell);
}

QVariant RowModelBase::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(cellAt(index.row(), index.column()));
    case Qt::EditRole: {
        const Cell c = cellAt(index.row(), index.column());
        if (const auto *m = std::get_if<Money>(&c))
            return QVariant::fromValue(m->raw());
        return std::visit([](const auto &v) { return QVariant::fromValue(v); }, c);
    }
    case Qt::TextAlignmentRole: {
        const Cell c = cellAt(index.row(), index.column());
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

int RowModelBase::rowOfId(const QString &id) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (idAt(r) == id)
            return r;
    return -1;
}

} // namespace lumba
