#pragma once

#include "core/ui/Pub_UntDoubleTable.h"
#include "core/ui/RowTableModel.h"
#include "stock/ProviderPrices.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace lumba::stock {

class TFrmCK_ProviderPrice;

// 供应商货品变价单: the editor of a supplier's price list on the rows of the
// list window (its HeaderDataSet), with the lines' unit prices and least
// quantities. EditMode "add" starts a new list; any other mode edits the
// list's current one. Lines are stored as they are added and edited; the
// header on 保存, before goods are added and before moving to another list.
class TFrmCK_ProviderPriceDetail : public TFrmPub_UntDoubleTable
{
    Q_OBJECT
public:
    TFrmCK_ProviderPriceDetail(AppContext &ctx, TFrmCK_ProviderPrice &list, QWidget *parent = nullptr);
    ~TFrmCK_ProviderPriceDetail() override;

    QString EditMode;

    enum Col { ColGoodsID, ColGoodsName, ColInUnitID, ColInPrice, ColLowInNumber };

    QPushButton *btnAddGoods = nullptr; // F1 加货
    QPushButton *btnDelGoods = nullptr; // F2 减货
    QPushButton *btnNew = nullptr;      // F4 新增
    QPushButton *btnPrint = nullptr;    // F7 打印
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnProvider = nullptr; // the supplier's picker
    QLineEdit *dbBillID = nullptr;
    QLineEdit *dbCreateDate = nullptr;
    QLineEdit *dbOperator = nullptr;
    QLineEdit *dbProviderName = nullptr;
    QLineEdit *dbStartDate = nullptr;
    QLineEdit *dbEndDate = nullptr;
    QComboBox *cbBzOperator = nullptr;
    QLineEdit *dbYsBillID = nullptr;
    QLineEdit *dbMemo = nullptr;
    QLineEdit *EdtGoodsCode = nullptr; // 编码/拼音码/品名
    QLineEdit *EdtPrice = nullptr;     // 单价
    QTableView *grid = nullptr;

    const ProviderPriceRow &header() const { return m_header; }
    const QList<ProviderPriceLine> &lines() const { return m_lines->rows(); }
    bool isEditing() const { return m_editing; }
    // Closing (Esc, 退出, F5) drops a new list that was never stored.
    void done(int result) override;

    void btnAddGoodsClick();
    void btnDelGoodsClick();
    void btnNewClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnPrintClick();
    void btnPriorClick();
    void btnNextClick();
    void btnProviderClick();
    void EdtGoodsCodeEnter();
    void EdtPriceEnter();
    // Adds the goods as a line; "该货品不存在!" and false when there is none.
    bool AddPriceLine(const QString &goodsId);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderPrices prices();
    void appendHeader();
    void showHeader();
    void loadLines();
    // The save's checks, then the header stored when it is being edited;
    // false (after the message) when refused or failed.
    bool storeHeader();
    void move(int step);
    void edited();
    bool handleKey(int key);

    TFrmCK_ProviderPrice &m_list;
    RowTableModel<ProviderPriceLine> *m_lines = nullptr;
    ProviderPriceRow m_header;
    int m_at = -1;
    bool m_editing = false;
};

} // namespace lumba::stock
