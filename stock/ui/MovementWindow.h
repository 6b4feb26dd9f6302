#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/ReportRows.h"
#include "stock/MasterRows.h"
#include "stock/MovementSummary.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

class GroupBand;

// What the two movement summaries share: a tree whose choice runs the
// report for the node over the period of the two date boxes (a change of
// the dates alone runs nothing), the grid with its two-level titles, the
// code and name boxes filtering the loaded rows, "打印" with the period
// over the grid and "数据导出".
class MovementWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    // A column of the grid: its caption, the group above it ("入库",
    // "出库" or none) and its figure.
    struct Column
    {
        QString caption;
        QString group;
        std::function<Money(const MovementRow &)> figure;
        bool hidden = false;
    };

    QTreeWidget *tv = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QGroupBox *gridBox = nullptr;
    QTableView *DataGrid = nullptr;
    GroupBand *band = nullptr;

    QString reportTitle() const { return m_title; }
    QString chosenKey() const { return m_key; }
    const RowTableModel<MovementRow> &rows() const { return *m_model; }
    const QList<MovementRow> &loadedRows() const { return m_loaded; }

    void tvChange(QTreeWidgetItem *item);
    void TvChange(QTreeWidgetItem *item) { tvChange(item); }
    void EdtGoodsIDChange();
    void EdtGoodsNameChange();
    // 打印; answers the PDF written when printing goes to files.
    QString btnDelClick();
    // 数据导出.
    void BtnSaveClick();

protected:
    MovementWindow(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &treeCaption,
                   const QList<Column> &columns);
    void firstShow() override;
    // The tree's nodes, in drawing order, and how far it opens.
    virtual QList<TreeNode> treeNodes() = 0;
    virtual void expandTree() = 0;
    // The report of the node over the period (DbError passes on).
    virtual QList<MovementRow> report(const QString &key, const QString &start, const QString &end) = 0;
    // The grid box's caption and the report's title for a node's text.
    virtual QString captionFor(const QString &nodeText) const = 0;
    virtual QString titleFor(const QString &nodeText) const = 0;
    void setTitle(const QString &title) { m_title = title; }

private:
    void showFiltered();

    RowTableModel<MovementRow> *m_model = nullptr;
    QList<MovementRow> m_loaded;
    QString m_title;
    QString m_key;
    FilterBox m_filterBox = FilterBox::None;
};

// The columns both summaries begin with: code, name, unit, the price and
// the opening stock.
QList<MovementWindow::Column> movementHeadColumns();
// A movement column of the summary.
MovementWindow::Column movementColumn(const QString &caption, const QString &group, MovementColumn column,
                                      bool hidden = false);
// The incoming or outgoing subtotal and its money, and the closing columns
// from the stock-taking on.
QList<MovementWindow::Column> movementInTotals();
QList<MovementWindow::Column> movementOutTotals();
QList<MovementWindow::Column> movementClosing(const QString &stockTakingCaption);

} // namespace lumba::stock
