#pragma once

#include "stock/ui/FinanceRecordList.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The income and expense records ("收支管理"): the types in a tree, the
// month's records of the current type and store in the grid.
class TFrmCW_InOutRec : public FinanceRecordList
{
    Q_OBJECT
public:
    explicit TFrmCW_InOutRec(AppContext &ctx, QWidget *parent = nullptr);

    QString CurrentTypeID;
    QTreeWidget *TV = nullptr;
    QPushButton *btnQuery = nullptr;

    void LoadRecords();
    void TVChange(QTreeWidgetItem *item);
    void btnQueryClick();

protected:
    void firstShow() override;
    FinanceRecordEditor *makeEditor() override;
};

} // namespace lumba::stock
