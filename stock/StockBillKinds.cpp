/*
 * Builds the fixed catalogue of stock bill kinds as plain StockBillKind values, with one factory
 * function per kind. Each factory starts from the struct's defaults and overrides only what
 * differs. all() calls every factory once into a function-local static list, and find() hands out
 * pointers into that list, so a kind found by code stays valid for the rest of the program. Grids
 * are assembled from goodsColumns() and quantityColumns(), so shared captions live in one place.
 */
#include "stock/StockBillKinds.h"

namespace lumba::stock {

namespace {

using K = StockBillKind;
using F = StockBillKind::Field;
using C = StockBillKind::LineColumn;

// The audit prompt shared by six kinds; the loss and the price adjustment carry their own
// question, and the purchase order has none.
const QString kStockQuestion = QStringLiteral("马上修改对应仓库的货品库存吗?");
const QString kChoose = QStringLiteral("选择");
// Caption of the warehouse picker buttons on the transfer, stock-taking, purchase and
// purchase-return headers; every other picker button uses kChoose.
const QString kRealWarehouse = QStringLiteral("真实仓");

// The three leading read-only columns, ending with the stock unit. The stock-taking grid, the
// price-adjustment grid and every quantityColumns() grid start with them. The purchase and order
// grids spell out their own first columns, with a purchase unit instead.
QList<K::GridColumn> goodsColumns()
{
    return {{C::GoodsID, QStringLiteral("货品编码"), false},
            {C::GoodsName, QStringLiteral("品名规格"), false},
            {C::UnitID, QStringLiteral("单位"), false}};
}

// The grid of the kinds whose lines are a quantity at a price.
QList<K::GridColumn> quantityColumns(const QString &priceCaption, const QString &memoCaption)
{
    // Quantity, price, rate and memo are editable, while the amount is read-only because
    // LineRule::Plain derives it as Price x RealNumber x AgioRate; for example, 3 at 2.5 with rate
    // 1 gives 7.5.
    return goodsColumns() + QList<K::GridColumn>{{C::RealNumber, QStringLiteral("数量"), true},
                                                 {C::Price, priceCaption, true},
                                                 {C::AgioRate, QStringLiteral("折扣率"), true},
                                                 {C::SumMoney, QStringLiteral("金额"), false},
                                                 {C::Memo, memoCaption, true}};
}

// Posts as Transfer, so StockLedger moves each line out of WarehouseID and into InWarehouseID, and
// those are the two header fields below, in that order. transferTax gives new lines the system's
// transfer tax rate, and namesMustDiffer keeps the two warehouse names apart.
K transfer()
{
    K k;
    k.code = QStringLiteral("DB");
    k.windowClass = QStringLiteral("TFrmCK_GoodsDbDetail");
    k.caption = QStringLiteral("调拨单");
    k.billMemo = k.lineMemo = QStringLiteral("调拨单");
    k.openRight = 111;
    k.auditRight = 125;
    k.auditQuestion = kStockQuestion;
    k.stockCheck = true;
    k.posting = K::Posting::Transfer;
    k.notFoundText = QStringLiteral("货品不存在!");
    k.trimQuickEntry = true;
    k.transferTax = true;
    k.pickerOnWarehouse = true;
    k.namesMustDiffer = true;
    k.saveCaption = QStringLiteral("F6 暂存");
    k.headerFields = {{F::Warehouse, QStringLiteral("调出仓"), QStringLiteral("dbWarehouseID"), QStringLiteral("btnWarehouseID"), kRealWarehouse},
                      {F::InWarehouse, QStringLiteral("调入仓"), QStringLiteral("dbInWarehouseID"), QStringLiteral("SpeedButton7"), kRealWarehouse}};
    k.addChecks = {{F::Warehouse, QStringLiteral("请先选择调出仓!")}, {F::InWarehouse, QStringLiteral("请先选择调入仓!")}};
    k.saveChecks = {{F::Warehouse, QStringLiteral("请选择调出仓!")}, {F::InWarehouse, QStringLiteral("请选择调入仓!")}};
    k.grid = quantityColumns(QStringLiteral("成本价"), QStringLiteral("备注"));
    return k;
}

// The Count rule makes RealNumber the counted stock minus the book stock, and the difference is
// posted as a stock-in even when it is negative. For example, book 10 and counted 8 give -2, so
// the ledger's In direction takes the goods total from t to t - 2.
K stockTaking()
{
    K k;
    k.code = QStringLiteral("PD");
    k.windowClass = QStringLiteral("TFrmCK_GoodsPdDetail");
    k.caption = QStringLiteral("盘点单");
    k.billMemo = k.lineMemo = QStringLiteral("盘点单");
    k.openRight = 112;
    k.auditRight = 127;
    k.auditQuestion = kStockQuestion;
    k.posting = K::Posting::StockIn;
    k.lineRule = K::LineRule::Count;
    k.notFoundText = QStringLiteral("货品不存在!");
    k.loadsWarehouseStock = true;
    k.headerFields = {{F::Warehouse, QStringLiteral("盘点仓"), QStringLiteral("dbWarehouseID"), QStringLiteral("btnWarehouseID"), kRealWarehouse}};
    k.addChecks = {{F::Warehouse, QStringLiteral("请先选择盘点仓!")}};
    k.saveChecks = {{F::Warehouse, QStringLiteral("请选择盘点仓!")}};
    // LinkNumber carries the book stock and OldReturnNumber the counted one; the gain-or-loss
    // column is derived and read-only.
    k.grid = goodsColumns() + QList<K::GridColumn>{{C::LinkNumber, QStringLiteral("帐面库存"), false},
                                                   {C::OldReturnNumber, QStringLiteral("实际库存"), true},
                                                   {C::RealNumber, QStringLiteral("盈亏数量"), false},
                                                   {C::Price, QStringLiteral("成本价"), true},
                                                   {C::SumMoney, QStringLiteral("金额"), false},
                                                   {C::Memo, QStringLiteral("备注"), true}};
    return k;
}

// A stock-out whose Warehouse field is shown in the department-name box. With no addChecks, the
// goods picker needs no header field first; only the save requires both fields.
K loss()
{
    K k;
    k.code = QStringLiteral("BS");
    k.windowClass = QStringLiteral("TFrmCK_GoodsBsDetail");
    k.caption = QStringLiteral("报损单");
    k.billMemo = k.lineMemo = QStringLiteral("报损单");
    k.openRight = 105;
    k.auditRight = 107;
    k.auditQuestion = QStringLiteral("马上修改对应部门的货品库存吗?");
    k.posting = K::Posting::StockOut;
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.trimQuickEntry = true;
    k.newIsProduce = QStringLiteral("CPBM");
    k.pickerOnWarehouse = true;
    k.headerFields = {{F::Warehouse, QStringLiteral("报损部门"), QStringLiteral("dbDepartmentName"), QStringLiteral("SpeedButton8"), kChoose},
                      {F::Person, QStringLiteral("报损人"), QStringLiteral("dbLinkOperator"), QStringLiteral("SpeedButton7"), kChoose}};
    k.saveChecks = {{F::Warehouse, QStringLiteral("请选择报损部门!")}, {F::Person, QStringLiteral("请选择报损人!")}};
    k.grid = quantityColumns(QStringLiteral("单价"), QStringLiteral("备注"));
    return k;
}

// A stock-out from the chosen warehouse. Only the warehouse is required before F1 opens the goods
// picker, while the save also requires the department and the person.
K requisition()
{
    K k;
    k.code = QStringLiteral("NL");
    k.windowClass = QStringLiteral("TFrmCK_GoodsNlDetail");
    k.caption = QStringLiteral("领料出库单");
    k.billMemo = k.lineMemo = QStringLiteral("领料单");
    k.openRight = 105;
    k.auditRight = 107;
    k.auditQuestion = kStockQuestion;
    k.stockCheck = true;
    k.posting = K::Posting::StockOut;
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.newIsProduce = QStringLiteral("HRBM");
    k.pickerOnWarehouse = true;
    k.headerFields = {{F::Warehouse, QStringLiteral("领料仓"), QStringLiteral("dbWarehouseID"), QStringLiteral("btnWarehouseID"), kChoose},
                      {F::Department, QStringLiteral("领料部门"), QStringLiteral("dbDepartmentName"), QStringLiteral("SpeedButton8"), kChoose},
                      {F::Person, QStringLiteral("领料人"), QStringLiteral("dbLinkOperator"), QStringLiteral("SpeedButton7"), kChoose}};
    k.addChecks = {{F::Warehouse, QStringLiteral("请先选择领料仓!")}};
    k.saveChecks = {{F::Warehouse, QStringLiteral("请选择领料仓!")},
                    {F::Department, QStringLiteral("请选择领料部门!")},
                    {F::Person, QStringLiteral("请选择领料人!")}};
    k.grid = quantityColumns(QStringLiteral("单价"), QStringLiteral("备注"));
    return k;
}

// A stock-in whose ReturnWarehouse field fills both warehouse pairs from one picker, shown in the
// InWarehouse box. Its memo column is captioned as the reason.
K materialReturn()
{
    K k;
    k.code = QStringLiteral("TL");
    k.windowClass = QStringLiteral("TFrmCK_GoodsTlDetail");
    k.caption = QStringLiteral("退料入库单");
    k.billMemo = k.lineMemo = QStringLiteral("退料单");
    k.openRight = 105;
    k.auditRight = 107;
    k.auditQuestion = kStockQuestion;
    k.posting = K::Posting::StockIn;
    k.notFoundText = QStringLiteral("货品不存在!");
    k.trimQuickEntry = true;
    k.newIsProduce = QStringLiteral("HRBM");
    k.headerFields = {{F::ReturnWarehouse, QStringLiteral("退料仓"), QStringLiteral("dbInWarehouseID"), QStringLiteral("btnWarehouseID"), kChoose},
                      {F::Department, QStringLiteral("退料部门"), QStringLiteral("dbDepartmentName"), QStringLiteral("SpeedButton8"), kChoose},
                      {F::Person, QStringLiteral("退料人"), QStringLiteral("dbLinkOperator"), QStringLiteral("SpeedButton7"), kChoose}};
    k.addChecks = {{F::ReturnWarehouse, QStringLiteral("请先选择退料仓!")}};
    k.saveChecks = {{F::ReturnWarehouse, QStringLiteral("请选择退料仓!")},
                    {F::Department, QStringLiteral("请选择退料部门!")},
                    {F::Person, QStringLiteral("请选择退料人!")}};
    k.grid = quantityColumns(QStringLiteral("单价"), QStringLiteral("原因"));
    return k;
}

// Lines follow LineRule::Purchase: the editable purchase-unit quantity and price give the
// read-only stock quantity through InToKcBL, so 2 boxes at a ratio of 12 become 24 stock units.
// auditKeys, importsOrders and the PurchasePay settlement are set on this kind alone.
K purchase()
{
    K k;
    k.code = QStringLiteral("CG");
    k.windowClass = QStringLiteral("TFrmCK_GoodsCgDetail");
    k.caption = QStringLiteral("采购入库单");
    k.billMemo = k.lineMemo = QStringLiteral("采购单");
    k.openRight = 103;
    k.auditRight = 106;
    k.auditQuestion = kStockQuestion;
    k.posting = K::Posting::StockIn;
    k.lineRule = K::LineRule::Purchase;
    k.pricing = K::LinePricing::Purchase;
    k.settlement = K::Settlement::PurchasePay;
    k.newInvoiceType = QStringLiteral("收据");
    k.auditKeys = true;
    k.importsOrders = true;
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.quantityCaption = QStringLiteral("进货数量");
    k.priceCaption = QStringLiteral("进货单价");
    k.headerFields = {{F::Supplier, QStringLiteral("供应商"), QStringLiteral("dbProviderName"), QStringLiteral("btnProvider"), kChoose},
                      {F::Warehouse, QStringLiteral("进货仓"), QStringLiteral("dbWarehouseID"), QStringLiteral("btnWarehouseID"), kRealWarehouse}};
    k.addChecks = {{F::Supplier, QStringLiteral("请先选择供应商!")}, {F::Warehouse, QStringLiteral("请先选择进货仓!")}};
    // quickChecks are set only on this kind, and they list the warehouse before the supplier, the
    // reverse of the add and save checks.
    k.quickChecks = {{F::Warehouse, QStringLiteral("请选择进货仓!")}, {F::Supplier, QStringLiteral("请选择供应商!")}};
    k.saveChecks = {{F::Supplier, QStringLiteral("请选择供应商!")}, {F::Warehouse, QStringLiteral("请选择进货仓!")}};
    k.saveFirstText = QStringLiteral("请先保存,再新增!"); // the purchase's own text, with an ASCII comma
    k.grid = {{C::GoodsID, QStringLiteral("货品编码"), false},
              {C::GoodsName, QStringLiteral("品名规格"), false},
              {C::InUnitID, QStringLiteral("进货单位"), false},
              {C::InRealNumber, QStringLiteral("进货数量"), true},
              {C::InPrice, QStringLiteral("进货单价"), true},
              {C::AgioRate, QStringLiteral("折扣率"), true},
              {C::SumMoney, QStringLiteral("金额"), false},
              {C::UnitID, QStringLiteral("库存单位"), false},
              {C::RealNumber, QStringLiteral("库存数量"), false},
              {C::Memo, QStringLiteral("备注"), true}};
    return k;
}

// A stock-out whose new lines are priced at NowAvgPrice when above 0. New bills start with
// kRefundCash, the value the settlement treats as a cash refund rather than a credit.
K purchaseReturn()
{
    K k;
    k.code = QStringLiteral("CT");
    k.windowClass = QStringLiteral("TFrmCK_GoodsCtDetail");
    k.caption = QStringLiteral("采购退货单");
    k.billMemo = k.lineMemo = QStringLiteral("退货单");
    k.openRight = 103;
    k.auditRight = 106;
    k.auditQuestion = kStockQuestion;
    k.stockCheck = true;
    k.posting = K::Posting::StockOut;
    k.pricing = K::LinePricing::Return;
    k.settlement = K::Settlement::ReturnRefund;
    k.newRefundMode = kRefundCash;
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.pickerOnWarehouse = true;
    k.headerFields = {{F::Warehouse, QStringLiteral("退货仓"), QStringLiteral("dbWarehouseID"), QStringLiteral("btnWarehouseID"), kRealWarehouse},
                      {F::Supplier, QStringLiteral("供应商"), QStringLiteral("dbProviderName"), QStringLiteral("btnProvider"), kChoose}};
    k.addChecks = {{F::Supplier, QStringLiteral("请先选择供应商!")}, {F::Warehouse, QStringLiteral("请先选择退货仓!")}};
    k.saveChecks = {{F::Supplier, QStringLiteral("请选择供应商!")}, {F::Warehouse, QStringLiteral("请选择退货仓!")}};
    k.grid = quantityColumns(QStringLiteral("单价"), QStringLiteral("原因"));
    return k;
}

// auditRight stays 0 and there is no audit question. CGDD is also not a code StockLedger's audit
// accepts. The order shares the Purchase line rule but its grid has no stock-unit columns.
K purchaseOrder()
{
    K k;
    k.code = QStringLiteral("CGDD");
    k.windowClass = QStringLiteral("TFrmCK_GoodsOrderDetail");
    k.caption = QStringLiteral("采购订单");
    k.billMemo = k.lineMemo = QStringLiteral("订单");
    k.openRight = 103;
    k.lineRule = K::LineRule::Purchase;
    k.pricing = K::LinePricing::Order;
    k.settlement = K::Settlement::Order;
    k.newInvoiceType = QStringLiteral("收据");
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.trimQuickEntry = true;
    k.saveCaption = QStringLiteral("F6 保存");
    k.quantityCaption = QStringLiteral("进货数量");
    k.priceCaption = QStringLiteral("进货单价");
    k.headerFields = {{F::Supplier, QStringLiteral("供应商"), QStringLiteral("dbProviderName"), QStringLiteral("btnProvider"), kChoose}};
    k.addChecks = {{F::Supplier, QStringLiteral("请先选择供应商!")}};
    k.saveChecks = {{F::Supplier, QStringLiteral("请选择供应商!")}};
    k.grid = {{C::GoodsID, QStringLiteral("货品编码"), false},
              {C::GoodsName, QStringLiteral("品名规格"), false},
              {C::InUnitID, QStringLiteral("进货单位"), false},
              {C::InRealNumber, QStringLiteral("进货数量"), true},
              {C::InPrice, QStringLiteral("进货单价"), true},
              {C::AgioRate, QStringLiteral("折扣率"), true},
              {C::SumMoney, QStringLiteral("金额"), false},
              {C::Memo, QStringLiteral("备注"), true}};
    return k;
}

// Under LineRule::Adjustment, the AgioRate column carries the new average price and Price the old
// one, so SumMoney = (new - old) x book stock; 10 units moving from 3 to 3.5 give 5. Clearing
// quantityCaption removes the quantity box.
K priceAdjustment()
{
    K k;
    k.code = QStringLiteral("TJ");
    k.windowClass = QStringLiteral("TFrmCK_GoodsTjDetail");
    k.caption = QStringLiteral("加权价调价单");
    k.billMemo = k.lineMemo = QStringLiteral("调价单");
    k.openRight = 113;
    k.auditRight = 126;
    k.auditQuestion = QStringLiteral("马上调价吗?");
    k.posting = K::Posting::AveragePrice;
    k.lineRule = K::LineRule::Adjustment;
    k.notFoundText = QStringLiteral("该货品不存在!");
    k.quantityCaption.clear();
    k.priceCaption = QStringLiteral("现加权价");
    k.grid = goodsColumns() + QList<K::GridColumn>{{C::RealNumber, QStringLiteral("帐面库存"), false},
                                                   {C::Price, QStringLiteral("原加权价"), false},
                                                   {C::AgioRate, QStringLiteral("现加权价"), true},
                                                   {C::SumMoney, QStringLiteral("调价金额"), false}};
    return k;
}

} // namespace

const QList<StockBillKind> &StockBillKind::all()
{
    // Built on the first call and never changed afterwards; this order is the order callers
    // iterate in.
    static const QList<StockBillKind> kinds{purchaseOrder(), purchase(), purchaseReturn(), transfer(), stockTaking(), loss(), requisition(), materialReturn(), priceAdjustment()};
    return kinds;
}

const StockBillKind *StockBillKind::find(const QString &code)
{
    // The argument is trimmed and compared without regard to case, so " cg" finds the purchase.
    // The first match wins, and null is returned when nothing matches.
    for (const StockBillKind &k : all())
        if (k.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

} // namespace lumba::stock
