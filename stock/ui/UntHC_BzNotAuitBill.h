#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/PendingDocuments.h"

#include <QHash>

class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The manager's hub of waiting documents: the kinds in a tree
// ("业务类型"), the documents of the chosen kind ("单据明细") in the kind's
// grid, and each opened in its own editor for review and audit.
class TFrmHC_BzNotAuitBill : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHC_BzNotAuitBill(AppContext &ctx, QWidget *parent = nullptr);

    QString CurrentKind;
    QTreeWidget *TV = nullptr;
    QPushButton *btnEdit = nullptr; // 编辑
    // The grid of the current kind; null for a kind without one.
    QTableView *currentGrid() const;
    // The grids by name ("purchases", "returns", ..., "awards").
    QTableView *grid(const QString &name) const { return m_grids.value(name); }
    const QList<PendingDocument> &documents() const { return m_documents; }

    void LoadDocuments();
    void TVChange(QTreeWidgetItem *item);
    // "编辑" and a double click: the current document in its editor.
    void btnEditClick();

protected:
    void firstShow() override;

private:
    QHash<QString, QTableView *> m_grids;
    QHash<QString, RowTableModel<PendingDocument> *> m_models;
    QList<PendingDocument> m_documents;
};

} // namespace lumba::stock
