#pragma once

#include "stock/ui/StockViewWindow.h"

namespace lumba::stock {

// The goods stock view ("货品库存"): per goods of the chosen type and its
// sub-types, the stock summed over the warehouses of the operator's store
// and its branches, valued at the moving-average price. Opening it first
// books the cost warehouse and today's recipe consumption.
class TFrmCK_Stockpile : public StockViewWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_Stockpile(AppContext &ctx, QWidget *parent = nullptr);

    enum Col { ColGoodsID, ColGoodsName, ColUnitID, ColSumRealNumber, ColNowAvgPrice, ColSumMoney };

    QString currentType() const { return m_typeID; }
    QString currentTypeName() const { return m_typeName; }
    QString printTitle() const override;

protected:
    void firstShow() override;
    bool nodeChosen(const QString &key, const QString &text) override;

private:
    void list();

    QString m_typeID;
    QString m_typeName;
};

} // namespace lumba::stock
