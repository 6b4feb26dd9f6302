#pragma once

#include "core/Money.h"
#include "stock/StockBillKinds.h"
#include "stock/StockLedger.h"
#include "stock/StockPicks.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// The header of a stock bill (CK_GoodsChange) as the editor shows it.
struct BillHeaderRow
{
    QString BillID, BillType, BillMemo, HotelID, HotelName, CreateDate, CreateTime, Operator, Auditor, AuditDate;
    QString isAudit = QStringLiteral("n");
    QString WarehouseID, WarehouseName, InWarehouseID, InWarehouseName, DepartmentSN, DepartmentName;
    QString isProduce, LinkOperator, YsBillID, memo, SumMoneyStr;
    Money GoodsMoney, AgioMoney, TaxMoney, CashMoney, SumMoney;
    // The supplier and the settlement of purchases and returns.
    QString ProviderID, ProviderName, BzOperator, LimitDate, CheckOutTypeName, CwAccount, CwAccountName, CwBillID;
    QString CwTuiKuanMode, InvoiceType;
    QString BzDate, BzAddress, BzPhone; // an order's delivery
    QString isCheckOut = QStringLiteral("n");
    Money CheckOutMoney;

    bool audited() const { return isAudit.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0; }
};

// One line of a stock bill (CK_GoodsChangeDetail).
struct BillLineRow
{
    QString OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, BillMemo, CreateDate, isGoodsCleft, UnitID, InUnitID;
    QString LinkBillID, memo;
    Money RealNumber, Price, InToKcBL, InRealNumber, InPrice, AgioRate, TaxRate, SumMoney, LinkNumber, OldReturnNumber;
};

// What a new line takes from its goods.
struct GoodsForLine
{
    QString GoodsID, GoodsName, GoodsTypeID, UnitID, isGoodsCleft;
    Money ChengBen, NowAvgPrice, RealNumber;
    QString InUnitID;
    Money InToKcBL, NowBuyPrice;
};

// A line's price for a purchase: the supplier's price list valid on the
// date, else the goods' last purchase price, average or cost, each a price
// per stock unit converted to the purchase unit by the goods' ratio.
// `listPrice` is the list's price when one applied.
struct PurchasePrice
{
    Money InPrice;
    std::optional<Money> listPrice;
};
PurchasePrice purchasePrice(Db &db, const GoodsForLine &goods, const QString &providerId, const QString &date);
// A price per stock unit as the price of the goods' purchase unit (the
// same when the goods has no ratio).
Money pricePerPurchaseUnit(const GoodsForLine &goods, Money perStockUnit);

// The bill on screen was audited or deleted on another workstation since
// it was loaded: the step wrote nothing, and the editor reloads the bill.
struct BillGone : std::runtime_error
{
    BillGone() : std::runtime_error("stock bill audited or deleted elsewhere") {}
};

// A number typed into a quantity or price box or a grid cell: digits with
// at most four decimals and an optional sign; anything else is refused.
std::optional<Money> parseBillNumber(const QString &text);

// A choice of a settlement box: its code and the name shown.
struct SettlementChoice
{
    QString id, name;
};
// Every finance account, by name.
QList<SettlementChoice> settlementAccounts(Db &db);
// The payment types a purchase is paid or a return refunded with: the
// house's own types, cash and the two card types.
QList<SettlementChoice> purchasePayTypes(Db &db);
// The settlement types of an order: the house's own types, cash and card.
QList<SettlementChoice> orderSettlementTypes(Db &db);
// The open purchase orders of every store and supplier, by number.
struct OpenOrderRow
{
    QString BillID, ProviderName, LinkOperator, BzOperator, BzDate;
};
QList<OpenOrderRow> openPurchaseOrders(Db &db);
// The names of the employees who are salesmen.
QStringList salesmenNames(Db &db);

// The text of a header field as the window shows it.
QString headerFieldText(const BillHeaderRow &h, StockBillKind::Field field);

// Applies the kind's line rule to a line about to be stored. Throws
// ArithmeticOverflow when a figure leaves the money range.
void applyLineRule(const StockBillKind &kind, BillLineRow &line);

// The editor of the house's stock bills, one kind at a time, without a
// widget: the list of the kind's unaudited bills of the operator's store,
// the bill on screen with its lines, and every step of the editor's flow.
// The header is a pending row (new until first stored, edited until
// stored again); one line at a time may hold typed changes until it is
// stored. Every step that writes is one transaction; a write that depends
// on the bill being unaudited says so in its condition and throws BillGone
// when another workstation was first. Database failures throw DbError.
class StockBillEditor
{
public:
    enum class HeaderState { Browse, Edit, Insert };
    // Listed: a stock-taking holds one line per goods of its warehouse, and
    // the code of a goods on it finds that line (listedRow()) instead of
    // adding a second count.
    enum class AddOutcome { Added, NotFound, Listed };
    enum class ImportOutcome { Imported, NotOpen };
    enum class AuditOutcome { Done, Lost, Refused, SupplierGone };

    StockBillEditor(Db &db, const OperatorSession &session, const Clock &clock, const StockBillKind &kind);

    const StockBillKind &kind() const { return m_kind; }

    // Loads the unaudited bills of the kind and shows the one of
    // openBillId (or the first); starts a new bill when there is none.
    void open(const QString &openBillId);
    const QList<BillHeaderRow> &bills() const { return m_bills; }
    int currentIndex() const { return m_current; }
    bool hasBill() const { return m_current >= 0; }
    const BillHeaderRow &header() const { return m_header; }
    HeaderState headerState() const { return m_state; }
    const QList<BillLineRow> &lines() const { return m_lines; }
    // The warehouse of the bill on screen, passed to the goods picker.
    QString WarehouseIDOfBill, WarehouseNameOfBill;

    // A new bill with its number taken at once (appended to the list).
    void newBill();
    // Moves to the previous or next bill of the list; false at its end.
    bool prior();
    bool next();
    void ReloadBillLines();

    // Header choices; they put the header in edit state.
    // A warehouse for one of the kind's warehouse fields (the loss bill's
    // isProduce becomes "CKBM"). A purchase or a return belongs to the
    // branch of its warehouse (`hotelId`, the picker's); the other kinds
    // stay with the operator's store.
    void chooseWarehouse(StockBillKind::Field field, const QString &warehouseId, const QString &warehouseName,
                         const QString &hotelId = QString());
    void chooseDepartment(const QString &departmentSn, const QString &departmentName);
    void choosePerson(const QString &employeName);
    void setYsBillID(const QString &text);
    void setMemo(const QString &text);
    void chooseSupplier(const QString &providerId, const QString &providerName);
    void setBzOperator(const QString &name);
    void setLimitDate(const QString &text);
    void setInvoiceType(const QString &text);
    // The payment (or refund) type by name, and the account.
    void setCheckOutType(const QString &name);
    void chooseAccount(const QString &accountId, const QString &accountName);
    void setCheckOutMoney(Money paid);
    void setRefundMode(const QString &mode);
    void setCwBillID(const QString &text);
    // An order's delivery date, place, contact person and phone.
    void setBzDate(const QString &text);
    void setBzAddress(const QString &text);
    void setLinkOperator(const QString &text);
    void setBzPhone(const QString &text);
    // The amount discount of a purchase: stored with the totals (F3).
    void setCashMoney(Money discount);
    // The payable of a purchase may be typed while the bill has exactly one
    // line, of a quantity, discount rate and tax a price can be found for.
    bool payableTypable() const;
    // The payable typed over the totals: the one line's price becomes the
    // one at which the bill comes to the payable (its discount rate and tax
    // and the bill's amount discount counted), and the line is stored with
    // the totals. False when the payable cannot be typed.
    bool backComputePrice(Money payable);
    // A return refunded in cash (the first mode), as the window shows it.
    bool cashRefund() const;
    // The stock-taking's warehouse: another one throws the lines away,
    // stores the header and loads the warehouse's book stock, all in one
    // transaction; the same one keeps everything. False when nothing changed.
    bool chooseCountWarehouse(const QString &hotelId, const QString &warehouseId, const QString &warehouseName);

    // The first failed check's message, or empty.
    QString addGoodsCheck() const;
    QString quickEntryCheck() const;
    QString saveCheck() const;

    // Stores the header when it is new or edited.
    void postHeader();
    // Stores the header and a new line of the goods, and the totals.
    AddOutcome AddGoodsLine(const QString &goodsId);
    // The line the last AddGoodsLine answered Listed with.
    int listedRow() const { return m_listedRow; }
    // The active goods for the quick entry (the text trimmed or not as the kind says).
    QList<GoodsStockRow> quickSearch(const QString &text) const;
    QString quickText(const QString &typed) const;

    // Typed changes to a line; it is stored by the next step that stores.
    void setLineValue(int row, StockBillKind::LineColumn column, Money value);
    void setLineMemo(int row, const QString &memo);
    // The quantity and price boxes: the kind's quantity (the count of a
    // stock-taking) and price (the new average of an adjustment).
    void setLineQuantity(int row, Money value);
    void setLinePrice(int row, Money value);
    int pendingLine() const { return m_pendingLine; }
    // Stores the pending line (its rule applied) with the totals.
    void postPendingLine();

    // F11 of a purchase: closes the open order and copies its supplier
    // data and lines into this bill, all in one transaction; an order
    // imported meanwhile (or not an open order) adds nothing: NotOpen.
    ImportOutcome importOrder(const QString &orderBillId);

    // F2: takes the line's amount off the header's total and deletes the
    // line, in one transaction. False when there is no such line.
    bool removeLine(int row);
    // F3: stores the pending line and header and recomputes the totals.
    void sumTotals();
    // The save before the audit (or without it): pending line, then header.
    void save();
    // The kind's stock check before the audit: one text line per short line.
    QString stockShortage();
    // Posts the bill in one transaction: claimed first, then posted, the
    // lines stamped with the header's store. Lost: audited or deleted
    // elsewhere, and the editor shows the bill as it now is. Refused: the
    // posting refused the bill (reason in lastRefusal()).
    AuditOutcome audit();
    const QString &lastRefusal() const { return m_refusal; }
    // Deletes the unaudited bill; false when it was audited meanwhile.
    bool deleteBill();
    // Shows the bill on screen as stored now: finished when audited,
    // gone from the list (the next shown) when deleted.
    void refreshCurrent();

private:
    BillHeaderRow readHeader(const QString &billId) const;
    void showBill(int index);
    void insertHeader();
    void updateHeader();
    void storeLine(const BillLineRow &line);
    void writeTotals();
    BillLineRow newLine(const GoodsForLine &goods) const;
    void insertLine(const BillLineRow &line);
    void loadWarehouseStock();
    PostingResult auditAveragePrice();
    bool settle();
    void sumPendingBeforeMove();
    void previewTotal();
    void headerEdited();
    void storePending(bool withTotals);
    void pendingStored();

    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
    const StockBillKind &m_kind;
    QList<BillHeaderRow> m_bills;
    int m_current = -1;
    BillHeaderRow m_header;
    HeaderState m_state = HeaderState::Browse;
    QList<BillLineRow> m_lines;
    int m_listedRow = -1;
    int m_pendingLine = -1;
    Money m_transferTax; // sys_system.CkDbTaxRate, read when the editor opens
    bool m_avgToChengBen = false;
    QString m_refusal;
};

} // namespace lumba::stock
