#pragma once

#include "core/ui/RowTableModel.h"

#include <QString>

class QAbstractItemModel;
class QGroupBox;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TFrmPub_UntRightMain;
class TitleSortCycle;
}

namespace lumba::members {

// A text column and a right-aligned amount column of an analysis grid.
template <typename Row>
typename RowTableModel<Row>::Column textColumn(const char *caption, QString Row::*field)
{
    return {QString::fromUtf8(caption), [field](const Row &r) -> Cell { return r.*field; }};
}

template <typename Row>
typename RowTableModel<Row>::Column figureColumn(const char *caption, Money Row::*field)
{
    typename RowTableModel<Row>::Column c{QString::fromUtf8(caption), [field](const Row &r) -> Cell { return r.*field; }};
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The page of the member analysis lists: the bar re-captioned ("查询"
// first, "导出", "打印"), and in the first page a titled group box with the
// read-only grid MemberDBGrid over the rows, sorted by a title click.
struct AnalysisListPage
{
    QGroupBox *group = nullptr;
    QTableView *grid = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    TitleSortCycle *sort = nullptr;
};
AnalysisListPage buildAnalysisListPage(TFrmPub_UntRightMain &window, const QString &groupTitle, QAbstractItemModel *rows);

} // namespace lumba::members
