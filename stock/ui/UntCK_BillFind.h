#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/BillSearch.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TCodeEdMlt;
class TitleSortCycle;
}

namespace lumba::stock {

// The stock bill search ("单据查询"): the lines of the bills of every kind
// that meet the conditions, one row per line; a click on a column title
// sorts the rows, "单据明细" or a double click previews the row's bill.
class TFrmCK_BillFind : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_BillFind(AppContext &ctx, QWidget *parent = nullptr);

    enum Col {
        ColBillID,
        ColYsBillID,
        ColBillMemo,
        ColGoodsID,
        ColGoodsName,
        ColUnitID,
        ColPrice,
        ColRealNumber,
        ColSumMoney,
        ColWarehouseName,
        ColCreateDate,
        ColAuditor
    };

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtGoods = nullptr;
    TCodeEdMlt *EdtGoodsType = nullptr;
    TCodeEdMlt *EdtProvider = nullptr;
    TCodeEdMlt *EdtProducePart = nullptr;
    QLineEdit *EdtAuditor = nullptr;
    QLineEdit *EdtYsBillID = nullptr;
    QLineEdit *EdtBillID = nullptr;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbPending = nullptr;
    QRadioButton *rbAudited = nullptr;
    QComboBox *cbxBillType = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnReset = nullptr;
    QTableView *DataGrid = nullptr;

    TypedLookupList<CodeNameRow> *qryGoodsType = nullptr;
    TypedLookupList<CodeNameRow> *qryProvider = nullptr;
    TypedLookupList<CodeNameRow> *qryProducePart = nullptr;

    const RowTableModel<BillFindRow> &rows() const { return *m_model; }
    // The rows in the order shown (after a title click).
    QList<BillFindRow> shownRows() const;
    TitleSortCycle *sortCycle() const { return m_sort; }

    // The conditions as the boxes hold them now.
    BillFindConditions conditions() const;
    void btnFindClick();
    void btnResetClick();
    // The bill of the current row in the print preview; nothing on an empty list.
    void BtnSaveClick();

protected:
    void firstShow() override;

private:
    RowTableModel<BillFindRow> *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    TitleSortCycle *m_sort = nullptr;
};

} // namespace lumba::stock
