#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/PriceReports.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TitleSortCycle;
}

namespace lumba::stock {

// The purchase price search (">>货品采购价格查询"): the lines of audited
// purchases between two dates, by goods, supplier and auditor, with the
// price per stock unit. Nothing is searched until "查询".
class TFrmCK_GoodsPriceAnalyse : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsPriceAnalyse(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColBillMemo, ColGoodsID, ColGoodsName, ColUnitID, ColPrice, ColRealNumber, ColCreateDate, ColAuditor };

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtGoods = nullptr;      // 货品编码/货品名称
    QComboBox *cbProvider = nullptr;    // 供应商
    QLineEdit *EdtAuditor = nullptr;    // 审核人
    QPushButton *btnFind = nullptr;     // 查询
    QPushButton *btnDetail = nullptr;   // 单据明细
    QPushButton *btnExit = nullptr;     // 退出
    QTableView *DataGrid = nullptr;

    const RowTableModel<PriceLineRow> &rows() const { return *m_model; }
    TitleSortCycle *sortCycle() const { return m_sort; }
    PriceSearchInput conditions() const;

    void btnFindClick();
    // The bill of the current row in the print preview; nothing on an empty list.
    void btnDetailClick();

protected:
    void firstShow() override;

private:
    RowTableModel<PriceLineRow> *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    TitleSortCycle *m_sort = nullptr;
};

} // namespace lumba::stock
