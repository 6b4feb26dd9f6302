#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/ProviderPrices.h"

class QTableView;

namespace lumba::stock {

// The supplier price lists valid today, with the editor for a new list or
// the current one (新增, 编辑 and a double click) and the delete of a list
// with its lines.
class TFrmCK_ProviderPrice : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_ProviderPrice(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColProviderID, ColProviderName, ColBzOperator, ColStartDate, ColEndDate, ColYsBillID, ColMemo, ColCreateDate, ColOperator };

    QTableView *grid = nullptr;
    // The headers the list shows; the editor works on the same rows.
    RowTableModel<ProviderPriceRow> &HeaderDataSet() { return *m_model; }
    int currentRow() const;
    void setCurrentRow(int row);

    void LoadLists();
    void ShowDetailFrom(const QString &mode);
    void btnDelClick();
    // The delete of the current list after its question; true when it went.
    bool deleteCurrent();

protected:
    void firstShow() override;

private:
    RowTableModel<ProviderPriceRow> *m_model = nullptr;
};

} // namespace lumba::stock
