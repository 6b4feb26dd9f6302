#pragma once

#include <QList>
#include <QString>

namespace lumba::stock {

// The two ways a purchase return is settled (CwTuiKuanMode): the supplier
// pays the amount back into an account, or it is credited to the
// supplier's balance. Any value but the first counts as the credit.
inline const QString kRefundCash = QStringLiteral("供应商退现款");
inline const QString kRefundCredit = QStringLiteral("退款转入结余款");

// What the house's own stock bills differ in, one description per kind:
// the bill editor and its window follow it, so that a kind is data, not a
// class of its own.
struct StockBillKind
{
    // The header fields a kind shows beside a picker button.
    enum class Field {
        Warehouse,       // WarehouseID/WarehouseName (the source of a transfer)
        InWarehouse,     // InWarehouseID/InWarehouseName (the target of a transfer)
        ReturnWarehouse, // both pairs at once, shown from InWarehouseName (material return)
        Department,      // DepartmentSN/DepartmentName through the department picker
        Person,          // LinkOperator, an employee's name through the employee picker
        Supplier         // ProviderID/ProviderName through the business partner picker
    };
    struct HeaderField
    {
        Field field;
        QString label;
        QString valueName;  // the read-only box
        QString buttonName; // its picker button
        QString buttonCaption;
    };
    // A header field that must not be empty (trimmed), with its message.
    struct Check
    {
        Field field;
        QString message;
    };
    // The line columns a kind shows, in its grid's order.
    enum class LineColumn {
        GoodsID, GoodsName, UnitID, LinkNumber, OldReturnNumber, RealNumber, Price, AgioRate, SumMoney, Memo,
        InUnitID, InRealNumber, InPrice // the purchase unit, quantity and price
    };
    struct GridColumn
    {
        LineColumn column;
        QString caption;
        bool editable;
    };
    // How a line's figures follow from one another before it is stored.
    enum class LineRule {
        Plain,      // SumMoney = Price x RealNumber x AgioRate; the purchase columns copy the stock ones
        Count,      // RealNumber = counted - book; SumMoney = Price x RealNumber x AgioRate x (1 + TaxRate)
        Adjustment, // SumMoney = (new average AgioRate - old average Price) x RealNumber
        Purchase    // SumMoney = InPrice x InRealNumber x AgioRate; RealNumber = InRealNumber x InToKcBL;
                    // Price = InPrice / InToKcBL (0 when the ratio is 0)
    };
    // Where a new line's price comes from.
    enum class LinePricing {
        Cost,     // the goods' ChengBen
        Purchase, // the supplier's price list valid on the bill date, else NowBuyPrice, NowAvgPrice, ChengBen
        Return,   // NowAvgPrice when above 0, else NowBuyPrice
        Order     // the supplier's price list, else NowAvgPrice when above 0, else NowBuyPrice
    };
    // What the audit settles besides the stock, in its transaction.
    enum class Settlement {
        None,
        PurchasePay,  // the part paid now from an account, the rest owed to the supplier
        ReturnRefund, // the supplier refunds in cash to an account, or credits its balance
        Order         // nothing is posted: a settlement type and the delivery are recorded
    };
    // What the audit does.
    enum class Posting { StockIn, StockOut, Transfer, AveragePrice };

    QString code;        // BillType
    QString windowClass; // TFrmCK_Goods..Detail
    QString caption;     // the window's caption
    QString billMemo;    // the header's BillMemo
    QString lineMemo;    // BillMemo of a line added by hand
    int openRight = 0;
    int auditRight = 0;
    QString auditQuestion;
    bool stockCheck = false;
    Posting posting = Posting::StockIn;
    LineRule lineRule = LineRule::Plain;
    LinePricing pricing = LinePricing::Cost;
    Settlement settlement = Settlement::None;
    QString newInvoiceType;    // InvoiceType of a new bill
    QString newRefundMode;     // CwTuiKuanMode of a new bill
    bool auditKeys = false;    // F11 and F12 act as keys, not only as buttons
    bool importsOrders = false; // F11 imports a purchase order
    QString notFoundText;
    // F4 while the header is unsaved.
    QString saveFirstText = QStringLiteral("请先保存，再新增!");
    bool trimQuickEntry = false;
    QString newIsProduce = QStringLiteral("n");
    bool transferTax = false;       // new lines take sys_system.CkDbTaxRate
    bool pickerOnWarehouse = false; // the goods picker lists the bill's warehouse
    bool namesMustDiffer = false;   // source and target warehouse names
    bool loadsWarehouseStock = false;
    QString saveCaption = QStringLiteral("F6 保存");
    QString quantityCaption = QStringLiteral("数量"); // empty: no quantity box
    QString priceCaption = QStringLiteral("单价");
    QList<HeaderField> headerFields;
    QList<Check> addChecks;  // before F1 opens the goods picker
    QList<Check> quickChecks; // before the quick entry adds goods
    QList<Check> saveChecks; // before the save
    QList<GridColumn> grid;

    // The kind of the code (CG, CT, DB, PD, BS, NL, TL, TJ); null for another code.
    static const StockBillKind *find(const QString &code);
    static const QList<StockBillKind> &all();
};

} // namespace lumba::stock
