/*
 * Keeps a grid model's rows but drops the columns its grid hides. The grid is found once, at
 * construction, among the views of the window's top-level window.
 */
#include "core/ui/ShownColumns.h"

#include <QTableView>
#include <QTreeView>

namespace lumba {

ShownColumnsModel::ShownColumnsModel(const QAbstractItemModel &model, const QWidget *window)
{
    if (window) {
        const QWidget *top = window->window();
        // Only the first view showing this very model counts; the break below ends the search
        // there.
        for (const QAbstractItemView *view : top->findChildren<const QAbstractItemView *>()) {
            if (view->model() != &model)
                continue;
            for (int c = 0; c < model.columnCount(); ++c) {
                const auto *table = qobject_cast<const QTableView *>(view);
                const auto *tree = qobject_cast<const QTreeView *>(view);
                // Columns are hidden only by table and tree views; any other view leaves every
                // column in.
                if ((table && table->isColumnHidden(c)) || (tree && tree->isColumnHidden(c)))
                    m_hidden.insert(c);
            }
            break;
        }
    }
    // Read only: the proxy never writes through to the grid's model.
    setSourceModel(const_cast<QAbstractItemModel *>(&model));
}

bool ShownColumnsModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    return !m_hidden.contains(sourceColumn);
}

} // namespace lumba
