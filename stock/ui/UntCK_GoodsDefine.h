#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/GoodsMaster.h"

class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

struct TCK_Dm;

// The goods list ("货品定义管理"): the goods type tree, the goods of the
// chosen type with two filters, and the goods editor opened from it.
class TFrmCK_GoodsDefine : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsDefine(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColGoodsID, ColGoodsName, ColUnitID, ColPinyinma, ColPrice, ColChengBen, ColHighPrice, ColLowerPrice };

    QPushButton *btnExport = nullptr;
    QPushButton *btnPrint = nullptr;
    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QTableView *grid = nullptr;

    QString goodsTypeID() const { return m_typeId; }
    RowTableModel<GoodsRow> &rows() { return *m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    // The editor's saved row: replaces the row it was stored under, or is
    // added (and stays visible whatever the filter).
    void rowSaved(const QString &storedBefore, const GoodsRow &row);

    void ShowGoodsInfoFrom(const QString &mode);
    void LoadGoods();
    void TvChange(QTreeWidgetItem *item);
    void btnExportClick();
    void btnPrintClick();

protected:
    void firstShow() override;

private:
    void applyFilter();

    TCK_Dm &m_dm;
    RowTableModel<GoodsRow> *m_model = nullptr;
    QString m_typeId;
    bool m_byName = false;
    QString m_filterText;
};

// The stock area's data of the running program (made on first use when the
// module did not attach it).
TCK_Dm &stockData(AppContext &ctx);

} // namespace lumba::stock
