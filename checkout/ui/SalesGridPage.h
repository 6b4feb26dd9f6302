#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractItemModel;
class QTableView;

namespace lumba {

// A read-only grid filling a report page with its footer line beneath: one
// text per column of the grid ("小计:", a count, the sums), in bold, which
// keeps the grid's column widths and follows its scrolling.
class SalesGridPage : public QWidget
{
    Q_OBJECT
public:
    SalesGridPage(QWidget *parent, const QString &gridName, QAbstractItemModel *model);

    QTableView *grid = nullptr;
    QTableView *footer = nullptr;

    void setFooter(const QStringList &texts);
    QStringList footerTexts() const;
    // Fits the columns to their contents after new rows came in.
    void fitColumns();
};

} // namespace lumba
