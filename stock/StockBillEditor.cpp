/*
 * An editor for the stock bills of one kind (the StockBillKind it is given): it loads the session
 * hotel's unaudited bills of that kind, holds the current header and its lines, and writes them
 * back. Header setters and typed line values change only memory and mark state: Insert for a bill
 * not yet stored, Edit after a header change, and m_pendingLine for the one typed line.
 * storePending, AddGoodsLine, importOrder, removeLine and chooseCountWarehouse each write in one
 * transaction: the header inserted or updated, then the line, then totals aggregated again from
 * the stored lines; only after the commit is the state reset to Browse. Header updates and totals
 * require isAudit = 'n' and throw BillGone when no row matches. audit posts the stock and then the
 * settlement money in one transaction.
 */
#include "stock/StockBillEditor.h"
#include "core/CodeText.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/MoneyText.h"
#include "core/OperatorSession.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"
#include "stock/InOutRecords.h"
#include "stock/Partners.h"
#include "core/StockBillServices.h"
#include "stock/MasterRows.h"
#include "stock/StockArithmetic.h"
#include "stock/StockLedger.h"
#include "stock/StockWriter.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::stock {

namespace {

using Field = StockBillKind::Field;
using LineColumn = StockBillKind::LineColumn;

// The order of these names is the order headerFrom reads and insertHeader binds, and
// kHeaderColumnCount must equal their number (42); a column added here must be added in all three
// places.
const QString kHeaderColumns = QStringLiteral(
    "BillID, BillType, BillMemo, HotelID, HotelName, CreateDate, CreateTime, Operator, Auditor, AuditDate, isAudit, "
    "WarehouseID, WarehouseName, InWarehouseID, InWarehouseName, DepartmentSN, DepartmentName, isProduce, LinkOperator, "
    "YsBillID, memo, SumMoneyStr, GoodsMoney, AgioMoney, TaxMoney, CashMoney, SumMoney, ProviderID, ProviderName, "
    "BzOperator, LimitDate, CheckOutTypeName, CwAccount, CwAccountName, CwBillID, CwTuiKuanMode, InvoiceType, isCheckOut, "
    "CheckOutMoney, BzDate, BzAddress, BzPhone");
const int kHeaderColumnCount = 42;

// 22 names: twelve texts and then ten numbers, the order lineFrom reads and insertLine binds with
// placeholders(22).
const QString kLineColumns = QStringLiteral(
    "OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, BillMemo, CreateDate, isGoodsCleft, UnitID, InUnitID, LinkBillID, "
    "memo, RealNumber, Price, InToKcBL, InRealNumber, InPrice, AgioRate, TaxRate, SumMoney, LinkNumber, OldReturnNumber");

// The global settings row the stock reads: the catalogue's copy, else the
// front desk's when it is the only one.
const QString kSettingsRow = QStringLiteral("FROM sys_system ORDER BY CASE WHEN MokuanID = 'SN' THEN 1 ELSE 0 END, MokuanID LIMIT 1");

// A column of a read row (a record, or the current row of a query) as money.
template <typename Row>
Money money(const Row &r, int i)
{
    // r is either a QSqlRecord or a QSqlQuery; both give value(int) for the current row.
    return Money::fromVariant(r.value(i));
}

// Read by position in four runs: 22 texts, 5 amounts, 11 settlement texts, then CheckOutMoney and
// the three Bz texts, 42 in all, matching kHeaderColumns.
BillHeaderRow headerFrom(const QSqlRecord &r)
{
    BillHeaderRow h;
    QString *texts[] = {&h.BillID, &h.BillType, &h.BillMemo, &h.HotelID, &h.HotelName, &h.CreateDate, &h.CreateTime,
                        &h.Operator, &h.Auditor, &h.AuditDate, &h.isAudit, &h.WarehouseID, &h.WarehouseName,
                        &h.InWarehouseID, &h.InWarehouseName, &h.DepartmentSN, &h.DepartmentName, &h.isProduce,
                        &h.LinkOperator, &h.YsBillID, &h.memo, &h.SumMoneyStr};
    int i = 0;
    for (QString *t : texts)
        *t = r.value(i++).toString();
    Money *amounts[] = {&h.GoodsMoney, &h.AgioMoney, &h.TaxMoney, &h.CashMoney, &h.SumMoney};
    for (Money *m : amounts)
        *m = money(r, i++);
    QString *settlement[] = {&h.ProviderID, &h.ProviderName, &h.BzOperator, &h.LimitDate, &h.CheckOutTypeName,
                             &h.CwAccount, &h.CwAccountName, &h.CwBillID, &h.CwTuiKuanMode, &h.InvoiceType, &h.isCheckOut};
    for (QString *t : settlement)
        *t = r.value(i++).toString();
    h.CheckOutMoney = money(r, i++);
    h.BzDate = r.value(i++).toString();
    h.BzAddress = r.value(i++).toString();
    h.BzPhone = r.value(i++).toString();
    return h;
}

// A line from the current row of a read of kLineColumns.
template <typename Row>
BillLineRow lineFrom(const Row &r)
{
    BillLineRow l;
    QString *texts[] = {&l.OpLsh, &l.BillID, &l.GoodsID, &l.GoodsName, &l.GoodsTypeID, &l.BillMemo, &l.CreateDate,
                        &l.isGoodsCleft, &l.UnitID, &l.InUnitID, &l.LinkBillID, &l.memo};
    // The index runs 0 to 11 over the texts and 12 to 21 over the numbers, following kLineColumns.
    int i = 0;
    for (QString *t : texts)
        *t = r.value(i++).toString();
    Money *numbers[] = {&l.RealNumber, &l.Price, &l.InToKcBL, &l.InRealNumber, &l.InPrice, &l.AgioRate,
                        &l.TaxRate, &l.SumMoney, &l.LinkNumber, &l.OldReturnNumber};
    for (Money *m : numbers)
        *m = money(r, i++);
    return l;
}

} // namespace

// The pattern admits an optional sign and digits with up to four decimals ("12." and "-.5" pass)
// and refuses more decimals or exponents ("1.23456", "1e3") before Money::parse is asked.
std::optional<Money> parseBillNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    Money m;
    if (!Money::parse(t, &m))
        return std::nullopt;
    return m;
}

QList<SettlementChoice> settlementAccounts(Db &db)
{
    QList<SettlementChoice> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT AccountID, AccountName FROM CW_Account ORDER BY AccountName, AccountID")))
        out << SettlementChoice{r.value(0).toString(), r.value(1).toString()};
    return out;
}

QList<SettlementChoice> purchasePayTypes(Db &db)
{
    QList<SettlementChoice> out;
    // The non-system types plus three named system ones; orderSettlementTypes below differs only
    // by leaving out 'WaiBiShuaKa'.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT CheckTypeID, CheckTypeName FROM CW_CheckoutType WHERE LOWER(IsSystem) = 'n' "
                                                      "OR CheckTypeID IN ('XianJin', 'WaiBiShuaKa', 'ShuaKa') "
                                                      "ORDER BY ShowOrder, CheckTypeID")))
        out << SettlementChoice{r.value(0).toString(), r.value(1).toString()};
    return out;
}

QList<SettlementChoice> orderSettlementTypes(Db &db)
{
    QList<SettlementChoice> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT CheckTypeID, CheckTypeName FROM CW_CheckoutType WHERE LOWER(IsSystem) = 'n' "
                                                      "OR CheckTypeID IN ('XianJin', 'ShuaKa') ORDER BY ShowOrder, CheckTypeID")))
        out << SettlementChoice{r.value(0).toString(), r.value(1).toString()};
    return out;
}

QList<OpenOrderRow> openPurchaseOrders(Db &db)
{
    QList<OpenOrderRow> out;
    // importOrder claims an order by setting isAudit, so an order once imported leaves this list.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BillID, ProviderName, LinkOperator, BzOperator, BzDate FROM CK_GoodsChange "
                                                      "WHERE BillType = 'CGDD' AND isAudit = 'n' ORDER BY BillID")))
        out << OpenOrderRow{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString()};
    return out;
}

QStringList salesmenNames(Db &db)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE LOWER(isSaler) = 'y' ORDER BY EmployeSN")))
        out << r.value(0).toString();
    return out;
}

// The header text a check of the bill kind requires to be non-empty; both InWarehouse and
// ReturnWarehouse read InWarehouseName, and a field not listed gives empty text, which fails its
// check.
QString headerFieldText(const BillHeaderRow &h, Field field)
{
    switch (field) {
    case Field::Warehouse:
        return h.WarehouseName;
    case Field::InWarehouse:
    case Field::ReturnWarehouse:
        return h.InWarehouseName;
    case Field::Department:
        return h.DepartmentName;
    case Field::Person:
        return h.LinkOperator;
    case Field::Supplier:
        return h.ProviderName;
    }
    return {};
}

void applyLineRule(const StockBillKind &kind, BillLineRow &line)
{
    switch (kind.lineRule) {
    // A plain line moves stock in its own unit: the purchase-unit columns copy the stock ones at
    // ratio 1, and the amount is taken without tax.
    case StockBillKind::LineRule::Plain:
        line.InUnitID = line.UnitID;
        line.InToKcBL = Money::fromYuan(1);
        line.InPrice = line.Price;
        line.InRealNumber = line.RealNumber;
        line.SumMoney = StockLedger::movementAmount(line.Price, line.RealNumber, line.AgioRate, Money());
        break;
    // A count line's quantity is counted less booked: counted 8 against 10 booked stores -2, and
    // the amount prices that difference.
    case StockBillKind::LineRule::Count:
        line.RealNumber = line.OldReturnNumber - line.LinkNumber;
        line.SumMoney = StockLedger::movementAmount(line.Price, line.RealNumber, line.AgioRate, line.TaxRate);
        break;
    // AgioRate holds the new price and Price the old, so the amount is the change in value: 10
    // units moved from 3.5 to 4.0 give 5.0000.
    case StockBillKind::LineRule::Adjustment:
        line.SumMoney = toMoney(roundDiv(mul(line.AgioRate.raw() - line.Price.raw(), line.RealNumber.raw()), kScale4));
        break;
    // The purchase unit is what was typed; the stock figures follow from the ratio: 2 cases of 12
    // at 24.00 give 24 units at 2.0000, and a ratio of 0 gives a stock price of 0.
    case StockBillKind::LineRule::Purchase:
        line.SumMoney = StockLedger::movementAmount(line.InPrice, line.InRealNumber, line.AgioRate, Money());
        line.RealNumber = toMoney(roundDiv(mul(line.InRealNumber.raw(), line.InToKcBL.raw()), kScale4));
        line.Price = line.InToKcBL.isZero() ? Money() : toMoney(roundDiv(mul(line.InPrice.raw(), kScale4), line.InToKcBL.raw()));
        break;
    }
}

// Returns the supplier's list price valid on the date, else the first of last purchase, average
// and cost price that is above zero, with cost price taken even at zero; listPrice is set only
// when the list gave the price.
PurchasePrice purchasePrice(Db &db, const GoodsForLine &g, const QString &providerId, const QString &date)
{
    // The first valid line in a fixed order, when lists overlap: the
    // list's number, then the line's place in it.
    const QVariant listed = db.scalar(QStringLiteral("SELECT D.InPrice FROM CK_ProviderPrice H JOIN CK_ProviderPriceDetail D "
                                                     "ON D.BillID = H.BillID WHERE D.GoodsID = ? AND H.ProviderID = ? "
                                                     "AND H.StartDate <= ? AND H.EndDate >= ? AND LOWER(H.isStop) = 'n' "
                                                     "ORDER BY H.BillID, D.ShowOrder LIMIT 1"),
                                      {g.GoodsID, providerId, date, date});
    PurchasePrice out;
    if (listed.isValid() && !listed.isNull()) {
        out.listPrice = Money::fromVariant(listed);
        out.InPrice = pricePerPurchaseUnit(g, *out.listPrice);
        return out;
    }
    if (g.NowBuyPrice > Money())
        out.InPrice = pricePerPurchaseUnit(g, g.NowBuyPrice);
    else if (g.NowAvgPrice > Money())
        out.InPrice = pricePerPurchaseUnit(g, g.NowAvgPrice);
    else
        out.InPrice = pricePerPurchaseUnit(g, g.ChengBen);
    return out;
}

Money pricePerPurchaseUnit(const GoodsForLine &g, Money perStockUnit)
{
    // The list, the last purchase price, the average and the cost price all
    // price the stock unit; the line keeps the purchase unit.
    return g.InToKcBL.isZero() ? perStockUnit : toMoney(roundDiv(mul(perStockUnit.raw(), g.InToKcBL.raw()), kScale4));
}

// All four are only stored here; open() loads the bills.
StockBillEditor::StockBillEditor(Db &db, const OperatorSession &session, const Clock &clock, const StockBillKind &kind)
    : m_db(db), m_session(session), m_clock(clock), m_kind(kind)
{
}

// The settings are read on each open; with no settings row the transfer tax and the
// average-to-cost choice keep their earlier values.
void StockBillEditor::open(const QString &openBillId)
{
    if (const auto s = m_db.row(QStringLiteral("SELECT CkDbTaxRate, IsAvgPriceWriteToChengBen ") + kSettingsRow)) {
        m_transferTax = Money::fromVariant(s->value(0));
        m_avgToChengBen = sameCode(s->value(1).toString(), QStringLiteral("y"));
    }
    m_bills.clear();
    // HotelID LIKE a prefix of the session's hotel ID, with '!' as the escape that likePrefix is
    // assumed to apply.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ") + kHeaderColumns
                                             + QStringLiteral(" FROM CK_GoodsChange WHERE HotelID LIKE ? ESCAPE '!' "
                                                              "AND BillType = ? AND isAudit = 'n' ORDER BY BillID"),
                                         {likePrefix(m_session.hotelId().trimmed()), m_kind.code}))
        m_bills << headerFrom(r);
    if (m_bills.isEmpty()) {
        newBill();
        return;
    }
    // The first bill is shown unless openBillId matches one; when several match, the last of them
    // is taken.
    int at = 0;
    for (int i = 0; i < m_bills.size(); ++i)
        if (!openBillId.isEmpty() && sameCode(m_bills.at(i).BillID, openBillId))
            at = i;
    showBill(at);
}

// Replaces the header and lines from the list and the database, so edits not yet stored are
// dropped; prior() and next() store before they call it.
void StockBillEditor::showBill(int index)
{
    m_current = index;
    m_header = m_bills.at(index);
    m_state = HeaderState::Browse;
    WarehouseIDOfBill = m_header.WarehouseID;
    WarehouseNameOfBill = m_header.WarehouseName;
    ReloadBillLines();
}

void StockBillEditor::ReloadBillLines()
{
    // The pending index refers to m_lines, so it is cleared with them.
    m_pendingLine = -1;
    m_lines.clear();
    // A bill still in Insert has nothing stored, so it has no lines to read.
    if (m_state == HeaderState::Insert)
        return;
    // Read straight from the query's rows: a bill may hold a thousand lines,
    // and a record per row would build every column's field again.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ") + kLineColumns
                                + QStringLiteral(" FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                            {m_header.BillID});
    // QSqlQuery::size() gives -1 when the driver cannot tell the row count, hence the test.
    if (q.size() > 0)
        m_lines.reserve(q.size());
    while (q.next())
        m_lines << lineFrom(q);
}

// The new bill is appended as the last in the list and stays in memory only, in Insert state,
// until its first write inserts its header.
void StockBillEditor::newBill()
{
    const QDateTime now = m_clock.now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    BillHeaderRow h;
    h.HotelID = m_session.hotelId();
    h.HotelName = m_session.hotelName();
    // The day's counter is taken now: a bill never stored still uses up its number.
    h.BillID = GetBillNo(m_db, m_clock, m_session.hotelId().trimmed() + m_kind.code);
    h.CreateDate = today;
    h.CreateTime = now.time().toString(QStringLiteral("HH:mm:ss"));
    h.Operator = h.Auditor = m_session.employeName();
    h.AuditDate = today;
    h.isAudit = QStringLiteral("n");
    h.BillType = m_kind.code;
    h.BillMemo = m_kind.billMemo;
    h.isProduce = m_kind.newIsProduce;
    h.LimitDate = today;
    h.InvoiceType = m_kind.newInvoiceType;
    h.CwTuiKuanMode = m_kind.newRefundMode;
    if (m_kind.settlement == StockBillKind::Settlement::Order)
        h.BzDate = today;
    m_bills << h;
    m_current = int(m_bills.size()) - 1;
    m_header = h;
    m_state = HeaderState::Insert;
    m_lines.clear();
    m_pendingLine = -1;
    WarehouseIDOfBill.clear();
    WarehouseNameOfBill.clear();
}

bool StockBillEditor::prior()
{
    // At either end nothing is stored and false is returned; when the store throws, the current
    // bill stays shown.
    if (m_current <= 0)
        return false;
    sumPendingBeforeMove();
    showBill(m_current - 1);
    return true;
}

bool StockBillEditor::next()
{
    if (m_current < 0 || m_current >= m_bills.size() - 1)
        return false;
    sumPendingBeforeMove();
    showBill(m_current + 1);
    return true;
}

// The totals are written only when a line is pending; a header-only change is stored without them.
void StockBillEditor::sumPendingBeforeMove()
{
    // Leaving a bill stores what was typed on it, as leaving a row does.
    if (m_state != HeaderState::Browse || m_pendingLine >= 0)
        storePending(m_pendingLine >= 0);
}

// Insert is kept as it is, so the first write still inserts the header rather than updating a row
// that does not exist.
void StockBillEditor::headerEdited()
{
    if (m_state == HeaderState::Browse)
        m_state = HeaderState::Edit;
}

void StockBillEditor::chooseWarehouse(Field field, const QString &warehouseId, const QString &warehouseName,
                                       const QString &hotelId)
{
    // Purchase and return bills take the hotel of the chosen warehouse when one is given.
    const bool supplierBill = m_kind.settlement == StockBillKind::Settlement::PurchasePay
                              || m_kind.settlement == StockBillKind::Settlement::ReturnRefund;
    if (supplierBill && field == Field::Warehouse && !hotelId.trimmed().isEmpty())
        m_header.HotelID = hotelId;
    // Warehouse and ReturnWarehouse set the outgoing warehouse and InWarehouse and ReturnWarehouse
    // the incoming one, so a return warehouse fills both.
    if (field == Field::Warehouse || field == Field::ReturnWarehouse) {
        m_header.WarehouseID = warehouseId;
        m_header.WarehouseName = warehouseName;
        WarehouseIDOfBill = warehouseId;
        WarehouseNameOfBill = warehouseName;
        // For kind "BS" the warehouse choice sets isProduce to 'CKBM', and chooseDepartment sets
        // 'HRBM'; the later choice of the two decides what is stored.
        if (m_kind.code == QLatin1String("BS"))
            m_header.isProduce = QStringLiteral("CKBM");
    }
    if (field == Field::InWarehouse || field == Field::ReturnWarehouse) {
        m_header.InWarehouseID = warehouseId;
        m_header.InWarehouseName = warehouseName;
    }
    headerEdited();
}

void StockBillEditor::chooseDepartment(const QString &departmentSn, const QString &departmentName)
{
    m_header.DepartmentSN = departmentSn;
    m_header.DepartmentName = departmentName;
    m_header.isProduce = QStringLiteral("HRBM");
    headerEdited();
}

// This setter and the ones below change only the header held in memory and mark it edited; nothing
// is written until the next store.
void StockBillEditor::choosePerson(const QString &employeName)
{
    m_header.LinkOperator = employeName;
    headerEdited();
}

void StockBillEditor::setYsBillID(const QString &text)
{
    m_header.YsBillID = text;
    headerEdited();
}

void StockBillEditor::setMemo(const QString &text)
{
    m_header.memo = text;
    headerEdited();
}

void StockBillEditor::chooseSupplier(const QString &providerId, const QString &providerName)
{
    m_header.ProviderID = providerId;
    m_header.ProviderName = providerName;
    headerEdited();
}

void StockBillEditor::setBzOperator(const QString &name)
{
    m_header.BzOperator = name;
    headerEdited();
}

void StockBillEditor::setLimitDate(const QString &text)
{
    m_header.LimitDate = text.trimmed();
    headerEdited();
}

void StockBillEditor::setInvoiceType(const QString &text)
{
    m_header.InvoiceType = text;
    headerEdited();
}

void StockBillEditor::setCheckOutType(const QString &name)
{
    m_header.CheckOutTypeName = name;
    headerEdited();
}

void StockBillEditor::chooseAccount(const QString &accountId, const QString &accountName)
{
    m_header.CwAccount = accountId;
    m_header.CwAccountName = accountName;
    headerEdited();
}

void StockBillEditor::setCheckOutMoney(Money paid)
{
    m_header.CheckOutMoney = paid;
    headerEdited();
}

void StockBillEditor::setRefundMode(const QString &mode)
{
    m_header.CwTuiKuanMode = mode;
    headerEdited();
}

void StockBillEditor::setCwBillID(const QString &text)
{
    m_header.CwBillID = text;
    headerEdited();
}

void StockBillEditor::setBzDate(const QString &text)
{
    m_header.BzDate = text.trimmed();
    headerEdited();
}

void StockBillEditor::setBzAddress(const QString &text)
{
    m_header.BzAddress = text;
    headerEdited();
}

void StockBillEditor::setLinkOperator(const QString &text)
{
    m_header.LinkOperator = text;
    headerEdited();
}

void StockBillEditor::setBzPhone(const QString &text)
{
    m_header.BzPhone = text;
    headerEdited();
}

void StockBillEditor::setCashMoney(Money discount)
{
    // CashMoney is the bill's amount discount: previewTotal and writeTotals subtract it from the
    // total of every kind but the adjustment.
    m_header.CashMoney = discount;
    headerEdited();
}

bool StockBillEditor::cashRefund() const
{
    // Compared exactly with kRefundCash after trimming; any other mode credits the supplier at the
    // audit.
    return m_header.CwTuiKuanMode.trimmed() == kRefundCash;
}

bool StockBillEditor::payableTypable() const
{
    // The conditions keep backComputePrice's divisor from being zero: one purchase line whose
    // quantity and rate are not zero and whose tax is not -1, so that 1 + tax is not zero.
    if (m_kind.lineRule != StockBillKind::LineRule::Purchase || m_lines.size() != 1)
        return false;
    const BillLineRow &l = m_lines.first();
    return !l.InRealNumber.isZero() && !l.AgioRate.isZero() && l.TaxRate != Money::fromYuan(-1);
}

bool StockBillEditor::backComputePrice(Money payable)
{
    if (!payableTypable())
        return false;
    BillLineRow &l = m_lines[0];
    // The price at which the line, with its discount and tax and less the
    // bill's amount discount, comes to the payable typed: at 10^12 over 10^12.
    const Wide amount = mul(add(payable.raw(), m_header.CashMoney.raw()), kScale12);
    const Wide per = mul(mul(l.InRealNumber.raw(), l.AgioRate.raw()), add(kScale4, l.TaxRate.raw()));
    l.InPrice = toMoney(roundDiv(amount, per));
    applyLineRule(m_kind, l);
    // The price typed back is written at once with the totals, as though the line had been left.
    m_pendingLine = 0;
    storePending(true);
    return true;
}

void StockBillEditor::previewTotal()
{
    // What the header will hold once the typed line is stored, shown at
    // once rather than after F3: the lines as the editor holds them.
    Money sum;
    for (const BillLineRow &l : std::as_const(m_lines)) {
        // The same formulas writeTotals aggregates, one line at a time, over the lines held in
        // memory (including the typed one) rather than over the stored rows.
        switch (m_kind.lineRule) {
        case StockBillKind::LineRule::Adjustment:
            sum += toMoney(roundDiv(mul(l.AgioRate.raw() - l.Price.raw(), l.RealNumber.raw()), kScale4));
            break;
        case StockBillKind::LineRule::Purchase:
            sum += StockLedger::movementAmount(l.InPrice, l.InRealNumber, l.AgioRate, l.TaxRate);
            break;
        default:
            sum += StockLedger::movementAmount(l.Price, l.RealNumber, l.AgioRate, l.TaxRate);
            break;
        }
    }
    // An adjustment carries no amount discount, as in writeTotals.
    if (m_kind.lineRule != StockBillKind::LineRule::Adjustment)
        sum -= m_header.CashMoney;
    m_header.SumMoney = sum;
}

// Returns the message of the first check in the kind's list that fails, or empty text when all
// pass; the order of the list decides which message is shown.
QString StockBillEditor::addGoodsCheck() const
{
    for (const StockBillKind::Check &c : m_kind.addChecks)
        if (headerFieldText(m_header, c.field).trimmed().isEmpty())
            return c.message;
    return {};
}

QString StockBillEditor::quickEntryCheck() const
{
    for (const StockBillKind::Check &c : m_kind.quickChecks)
        if (headerFieldText(m_header, c.field).trimmed().isEmpty())
            return c.message;
    return {};
}

// The kind's checks come first; after them the order's settlement type, the payment and arrival
// dates, the payment type and account when money moves, and last the two warehouse names.
QString StockBillEditor::saveCheck() const
{
    for (const StockBillKind::Check &c : m_kind.saveChecks)
        if (headerFieldText(m_header, c.field).trimmed().isEmpty())
            return c.message;
    // The account and type money moves through: a purchase paid now, a
    // return refunded in cash.
    const bool moves = (m_kind.settlement == StockBillKind::Settlement::PurchasePay && !m_header.CheckOutMoney.isZero())
                       || (m_kind.settlement == StockBillKind::Settlement::ReturnRefund && cashRefund());
    if (m_kind.settlement == StockBillKind::Settlement::Order && m_header.CheckOutTypeName.trimmed().isEmpty())
        return QStringLiteral("请输入结算方式!");
    // The payables list compares these dates as texts: only real days are kept.
    if (m_kind.settlement == StockBillKind::Settlement::PurchasePay && !isStockDate(m_header.LimitDate.trimmed()))
        return QStringLiteral("付款期限输入不合法,请重输!");
    if (m_kind.settlement == StockBillKind::Settlement::Order && !isStockDate(m_header.BzDate.trimmed()))
        return QStringLiteral("到货时间输入不合法,请重输!");
    if (moves) {
        const bool purchase = m_kind.settlement == StockBillKind::Settlement::PurchasePay;
        if (m_header.CheckOutTypeName.trimmed().isEmpty())
            return purchase ? QStringLiteral("请选择付款方式!") : QStringLiteral("请选择收款方式!");
        if (m_header.CwAccountName.trimmed().isEmpty())
            return purchase ? QStringLiteral("请选择付款帐户!") : QStringLiteral("请选择收款帐户!");
    }
    // The names shown decide, not the codes: two warehouses of one name
    // cannot be told apart on the printed bill.
    if (m_kind.namesMustDiffer && m_header.WarehouseName == m_header.InWarehouseName)
        return QStringLiteral("调出仓和调入仓不能相同!");
    return {};
}

// The five fixed columns are set only here; updateHeader never writes them, nor the totals, which
// writeTotals owns.
void StockBillEditor::insertHeader()
{
    const BillHeaderRow &h = m_header;
    m_db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (") + kHeaderColumns
                  + QStringLiteral(", isReturn, isTransfer, ISDbID, isBackup, CheckOutDate) VALUES (")
                  + placeholders(kHeaderColumnCount) + QStringLiteral(", 'n', 'n', 'n', 'n', '')"),
              {h.BillID, h.BillType, h.BillMemo, h.HotelID, h.HotelName, h.CreateDate, h.CreateTime, h.Operator, h.Auditor,
               h.AuditDate, h.isAudit, h.WarehouseID, h.WarehouseName, h.InWarehouseID, h.InWarehouseName, h.DepartmentSN,
               h.DepartmentName, h.isProduce, h.LinkOperator, h.YsBillID, h.memo, h.SumMoneyStr, h.GoodsMoney.toVariant(),
               h.AgioMoney.toVariant(), h.TaxMoney.toVariant(), h.CashMoney.toVariant(), h.SumMoney.toVariant(), h.ProviderID,
               h.ProviderName, h.BzOperator, h.LimitDate, h.CheckOutTypeName, h.CwAccount, h.CwAccountName, h.CwBillID,
               h.CwTuiKuanMode, h.InvoiceType, h.isCheckOut, h.CheckOutMoney.toVariant(), h.BzDate, h.BzAddress, h.BzPhone});
}

// When no row matches (the bill audited or deleted elsewhere) BillGone is thrown, which the
// callers let out of the transaction uncommitted.
void StockBillEditor::updateHeader()
{
    const BillHeaderRow &h = m_header;
    // Only the columns this editor changes, and only while the bill is
    // unaudited: another workstation's audit or delete wins.
    if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET HotelID = ?, WarehouseID = ?, WarehouseName = ?, "
                                         "InWarehouseID = ?, InWarehouseName = ?, DepartmentSN = ?, DepartmentName = ?, "
                                         "isProduce = ?, LinkOperator = ?, YsBillID = ?, memo = ?, ProviderID = ?, "
                                         "ProviderName = ?, BzOperator = ?, LimitDate = ?, CheckOutTypeName = ?, CwAccount = ?, "
                                         "CwAccountName = ?, CwBillID = ?, CwTuiKuanMode = ?, InvoiceType = ?, CheckOutMoney = ?, "
                                         "CashMoney = ?, BzDate = ?, BzAddress = ?, BzPhone = ? WHERE BillID = ? AND isAudit = 'n'"),
                          {h.HotelID, h.WarehouseID, h.WarehouseName, h.InWarehouseID, h.InWarehouseName, h.DepartmentSN,
                           h.DepartmentName, h.isProduce, h.LinkOperator, h.YsBillID, h.memo, h.ProviderID, h.ProviderName,
                           h.BzOperator, h.LimitDate, h.CheckOutTypeName, h.CwAccount, h.CwAccountName, h.CwBillID,
                           h.CwTuiKuanMode, h.InvoiceType, h.CheckOutMoney.toVariant(), h.CashMoney.toVariant(), h.BzDate,
                           h.BzAddress, h.BzPhone, h.BillID})
        != 1)
        throw BillGone();
}

// isTransfer is fixed to 'n' for each new line.
void StockBillEditor::insertLine(const BillLineRow &l)
{
    m_db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (") + kLineColumns
                  + QStringLiteral(", isTransfer) VALUES (") + placeholders(22) + QStringLiteral(", 'n')"),
              {l.OpLsh, l.BillID, l.GoodsID, l.GoodsName, l.GoodsTypeID, l.BillMemo, l.CreateDate, l.isGoodsCleft, l.UnitID,
               l.InUnitID, l.LinkBillID, l.memo, l.RealNumber.toVariant(), l.Price.toVariant(), l.InToKcBL.toVariant(),
               l.InRealNumber.toVariant(), l.InPrice.toVariant(), l.AgioRate.toVariant(), l.TaxRate.toVariant(),
               l.SumMoney.toVariant(), l.LinkNumber.toVariant(), l.OldReturnNumber.toVariant()});
}

// Only the figures and the memo are written, matched by OpLsh; the goods, UnitID, TaxRate and
// LinkNumber stay as inserted. A line deleted elsewhere throws BillGone.
void StockBillEditor::storeLine(const BillLineRow &l)
{
    if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChangeDetail SET RealNumber = ?, Price = ?, InUnitID = ?, InToKcBL = ?, "
                                         "InRealNumber = ?, InPrice = ?, AgioRate = ?, SumMoney = ?, OldReturnNumber = ?, "
                                         "memo = ? WHERE OpLsh = ?"),
                          {l.RealNumber.toVariant(), l.Price.toVariant(), l.InUnitID, l.InToKcBL.toVariant(),
                           l.InRealNumber.toVariant(), l.InPrice.toVariant(), l.AgioRate.toVariant(), l.SumMoney.toVariant(),
                           l.OldReturnNumber.toVariant(), l.memo, l.OpLsh})
        != 1)
        throw BillGone();
}

void StockBillEditor::writeTotals()
{
    // One aggregate over the stored lines (those another workstation added
    // too), then the header; the header's condition keeps an audited bill as it is.
    if (m_kind.lineRule == StockBillKind::LineRule::Adjustment) {
        // The adjustment's total is the summed change in value, with no amount discount and no
        // goods, discount or tax totals.
        const Money sum = Money::fromVariant(m_db.scalar(QStringLiteral("SELECT ROUND(COALESCE(SUM((AgioRate - Price) * RealNumber), 0), 4) "
                                                                        "FROM CK_GoodsChangeDetail WHERE BillID = ?"),
                                                         {m_header.BillID}));
        const QString words = MoneyToChineseUpper(sum);
        if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET SumMoney = ?, SumMoneyStr = ? WHERE BillID = ? AND isAudit = 'n'"),
                              {sum.toVariant(), words, m_header.BillID})
            != 1)
            throw BillGone();
        m_header.SumMoney = sum;
        m_header.SumMoneyStr = words;
        return;
    }
    // A purchase is priced in its purchase unit; the other kinds in the stock unit.
    const bool purchase = m_kind.lineRule == StockBillKind::LineRule::Purchase;
    // One line of 10 x 2.00 at rate 0.9 and tax 0.13 gives goods 20.00, discount 2.00, tax 2.34
    // and a total of 20.34 before the amount discount.
    const QString amount = purchase ? QStringLiteral("InRealNumber * InPrice") : QStringLiteral("RealNumber * Price");
    // .arg() puts the amount expression in all four sums; an aggregate with no GROUP BY returns
    // one row even for a bill without lines, so *r below has a row to read.
    const auto r = m_db.row(QStringLiteral("SELECT ROUND(COALESCE(SUM(%1 * AgioRate * (1 + TaxRate)), 0), 4), "
                                           "ROUND(COALESCE(SUM(%1), 0), 4), "
                                           "ROUND(COALESCE(SUM((1 - AgioRate) * %1), 0), 4), "
                                           "ROUND(COALESCE(SUM(TaxRate * AgioRate * %1), 0), 4) "
                                           "FROM CK_GoodsChangeDetail WHERE BillID = ?")
                                .arg(amount),
                            {m_header.BillID});
    BillTotals t;
    t.sumMoney = money(*r, 0) - m_header.CashMoney;
    t.goodsMoney = money(*r, 1);
    t.agioMoney = money(*r, 2);
    t.taxMoney = money(*r, 3);
    // The words are written for the net total, after the amount discount.
    const QString words = MoneyToChineseUpper(t.sumMoney);
    if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET SumMoney = ?, GoodsMoney = ?, AgioMoney = ?, TaxMoney = ?, "
                                         "SumMoneyStr = ?, CashMoney = ? WHERE BillID = ? AND isAudit = 'n'"),
                          {t.sumMoney.toVariant(), t.goodsMoney.toVariant(), t.agioMoney.toVariant(), t.taxMoney.toVariant(),
                           words, m_header.CashMoney.toVariant(), m_header.BillID})
        != 1)
        throw BillGone();
    // The header held in memory takes the totals only after the update has matched the bill.
    m_header.SumMoney = t.sumMoney;
    m_header.GoodsMoney = t.goodsMoney;
    m_header.AgioMoney = t.agioMoney;
    m_header.TaxMoney = t.taxMoney;
    m_header.SumMoneyStr = words;
}

// Writes the pending header and line (and the totals) without touching
// what the editor holds but the totals; the caller commits and then calls
// pendingStored().
void StockBillEditor::storePending(bool withTotals)
{
    // writeTotals changes m_header, so the header is restored on failure; the state and
    // m_pendingLine are kept as they were, so the same store can be tried again.
    const BillHeaderRow before = m_header;
    try {
        Db::Transaction tx(m_db);
        if (m_state == HeaderState::Insert)
            insertHeader();
        else if (m_state == HeaderState::Edit)
            updateHeader();
        if (m_pendingLine >= 0) {
            BillLineRow &l = m_lines[m_pendingLine];
            applyLineRule(m_kind, l);
            storeLine(l);
        }
        if (withTotals)
            writeTotals();
        tx.commit();
    } catch (...) {
        m_header = before;
        throw;
    }
    // Marked stored only after the commit, so a failed store leaves the bill Insert or Edit with
    // its line pending.
    pendingStored();
}

void StockBillEditor::pendingStored()
{
    m_state = HeaderState::Browse;
    m_pendingLine = -1;
    // The list takes the header as stored, so moving away and back shows the same values.
    if (m_current >= 0)
        m_bills[m_current] = m_header;
}

void StockBillEditor::postHeader()
{
    if (m_state == HeaderState::Browse)
        return;
    // The pending line is hidden so storePending writes the header alone, and is put back whether
    // that succeeds or throws, so the typed line stays pending.
    const int pending = m_pendingLine;
    m_pendingLine = -1;
    try {
        storePending(false);
    } catch (...) {
        m_pendingLine = pending;
        throw;
    }
    m_pendingLine = pending;
}

void StockBillEditor::postPendingLine()
{
    if (m_pendingLine >= 0)
        storePending(true);
}

BillLineRow StockBillEditor::newLine(const GoodsForLine &g) const
{
    BillLineRow l;
    // Each line gets a new key; storeLine, removeLine and the importOrder copy find the line by
    // it.
    l.OpLsh = NewGuidKey();
    l.BillID = m_header.BillID;
    l.GoodsID = g.GoodsID;
    l.GoodsName = g.GoodsName;
    l.GoodsTypeID = g.GoodsTypeID;
    l.BillMemo = m_kind.lineMemo;
    l.CreateDate = m_header.CreateDate;
    l.isGoodsCleft = g.isGoodsCleft;
    l.UnitID = l.InUnitID = g.UnitID;
    l.InToKcBL = Money::fromYuan(1);
    l.AgioRate = Money::fromYuan(1);
    // Only kinds marked transferTax take the settings' tax; the others start with tax 0.
    l.TaxRate = m_kind.transferTax ? m_transferTax : Money();
    switch (m_kind.lineRule) {
    case StockBillKind::LineRule::Plain:
        l.RealNumber = l.InRealNumber = Money::fromYuan(1);
        l.Price = l.InPrice = l.SumMoney = g.ChengBen;
        // A return is priced at the average, else the last purchase price, instead of the cost
        // price.
        if (m_kind.pricing == StockBillKind::LinePricing::Return)
            l.Price = l.InPrice = l.SumMoney = g.NowAvgPrice > Money() ? g.NowAvgPrice : g.NowBuyPrice;
        break;
    case StockBillKind::LineRule::Purchase:
        // The purchase price is set by AddGoodsLine, which reads the price list.
        l.InUnitID = g.InUnitID;
        l.InToKcBL = g.InToKcBL;
        l.InRealNumber = Money::fromYuan(1);
        break;
    case StockBillKind::LineRule::Count:
        // Counted by hand: book stock is what the warehouse holds now (g
        // carries it); a goods it holds starts counted as booked, one it
        // does not hold starts counted 1.
        l.LinkNumber = g.RealNumber;
        l.OldReturnNumber = g.RealNumber > Money() ? g.RealNumber : Money::fromYuan(1);
        l.Price = l.InPrice = g.ChengBen;
        break;
    case StockBillKind::LineRule::Adjustment:
        l.RealNumber = g.RealNumber;
        // With the old and new prices equal the line starts with a change of 0.
        l.Price = l.AgioRate = g.NowAvgPrice;
        l.InRealNumber = Money::fromYuan(1);
        break;
    }
    return l;
}

StockBillEditor::AddOutcome StockBillEditor::AddGoodsLine(const QString &goodsId)
{
    const auto r = m_db.row(QStringLiteral("SELECT GoodsID, GoodsName, GoodsTypeID, UnitID, isGoodsCleft, ChengBen, NowAvgPrice, "
                                           "RealNumber, InUnitID, InToKcBL, NowBuyPrice FROM CK_Goods WHERE GoodsID = ?"),
                            {goodsId});
    // No goods of this code: nothing is written.
    if (!r)
        return AddOutcome::NotFound;
    GoodsForLine g{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(), r->value(3).toString(),
                   r->value(4).toString(), money(*r, 5), money(*r, 6), money(*r, 7), r->value(8).toString(),
                   money(*r, 9), money(*r, 10)};
    if (m_kind.lineRule == StockBillKind::LineRule::Count) {
        // One line per goods: a second would count it twice at the audit.
        m_listedRow = -1;
        // The goods codes are compared trimmed and without regard to case; m_listedRow tells the
        // caller which line already holds the goods.
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].GoodsID.trimmed().compare(g.GoodsID.trimmed(), Qt::CaseInsensitive) == 0) {
                m_listedRow = i;
                return AddOutcome::Listed;
            }
        // The booked stock of a count is the stock of the bill's warehouse, not the goods' total
        // in CK_Goods.
        g.RealNumber = Money::fromVariant(m_db.scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse "
                                                                     "WHERE GoodsID = ? AND WarehouseID = ?"),
                                                      {g.GoodsID, m_header.WarehouseID}));
    }
    BillLineRow line = newLine(g);
    if (m_kind.pricing == StockBillKind::LinePricing::Purchase || m_kind.pricing == StockBillKind::LinePricing::Order) {
        const PurchasePrice p = purchasePrice(m_db, g, m_header.ProviderID, m_header.CreateDate);
        line.InPrice = p.InPrice;
        // An order without a list takes the average before the last purchase price.
        if (!p.listPrice && m_kind.pricing == StockBillKind::LinePricing::Order)
            line.InPrice = pricePerPurchaseUnit(g, g.NowAvgPrice > Money() ? g.NowAvgPrice : g.NowBuyPrice);
    }
    applyLineRule(m_kind, line);
    // The same sequence as storePending, with the new line inserted before the totals are
    // aggregated, so they include it.
    const BillHeaderRow before = m_header;
    try {
        Db::Transaction tx(m_db);
        if (m_state == HeaderState::Insert)
            insertHeader();
        else if (m_state == HeaderState::Edit)
            updateHeader();
        if (m_pendingLine >= 0) {
            applyLineRule(m_kind, m_lines[m_pendingLine]);
            storeLine(m_lines[m_pendingLine]);
        }
        insertLine(line);
        writeTotals();
        tx.commit();
    } catch (...) {
        m_header = before;
        throw;
    }
    pendingStored();
    // The line is added to m_lines only after the commit; on failure the header is restored and
    // the list stays as it was.
    m_lines << line;
    return AddOutcome::Added;
}

QString StockBillEditor::quickText(const QString &typed) const
{
    return m_kind.trimQuickEntry ? typed.trimmed() : typed;
}

QList<GoodsStockRow> StockBillEditor::quickSearch(const QString &text) const
{
    return goodsContaining(m_db, quickText(text));
}

void StockBillEditor::setLineValue(int row, LineColumn column, Money value)
{
    // A row out of range is ignored; leaving another typed line first stores it, and a failing
    // store there leaves this value unapplied.
    if (row < 0 || row >= m_lines.size())
        return;
    if (m_pendingLine >= 0 && m_pendingLine != row)
        postPendingLine();
    BillLineRow &l = m_lines[row];
    switch (column) {
    case LineColumn::RealNumber:
        l.RealNumber = value;
        break;
    case LineColumn::OldReturnNumber:
        l.OldReturnNumber = value;
        break;
    case LineColumn::Price:
        l.Price = value;
        break;
    case LineColumn::AgioRate:
        l.AgioRate = value;
        break;
    case LineColumn::InRealNumber:
        l.InRealNumber = value;
        break;
    case LineColumn::InPrice:
        l.InPrice = value;
        break;
    default:
        // Columns without a case change nothing and mark nothing pending.
        return;
    }
    // The line shows at once what it will be stored as; it is written when
    // it is posted (another line, F3, save). The bill's total follows it.
    applyLineRule(m_kind, l);
    m_pendingLine = row;
    previewTotal();
}

void StockBillEditor::setLineMemo(int row, const QString &memo)
{
    if (row < 0 || row >= m_lines.size())
        return;
    if (m_pendingLine >= 0 && m_pendingLine != row)
        postPendingLine();
    // Only the memo changes, so no total is previewed.
    m_lines[row].memo = memo;
    m_pendingLine = row;
}

void StockBillEditor::setLineQuantity(int row, Money value)
{
    // The typed quantity goes to the column the line rule reads: the counted quantity for counts,
    // the purchase-unit quantity for purchases, RealNumber otherwise.
    if (m_kind.lineRule == StockBillKind::LineRule::Count) {
        setLineValue(row, LineColumn::OldReturnNumber, value);
        return;
    }
    setLineValue(row, m_kind.lineRule == StockBillKind::LineRule::Purchase ? LineColumn::InRealNumber : LineColumn::RealNumber,
                 value);
}

void StockBillEditor::setLinePrice(int row, Money value)
{
    // Likewise the price: the new price for adjustments, the purchase-unit price for purchases,
    // Price otherwise.
    LineColumn column = LineColumn::Price;
    if (m_kind.lineRule == StockBillKind::LineRule::Adjustment)
        column = LineColumn::AgioRate;
    else if (m_kind.lineRule == StockBillKind::LineRule::Purchase)
        column = LineColumn::InPrice;
    setLineValue(row, column, value);
}

StockBillEditor::ImportOutcome StockBillEditor::importOrder(const QString &orderBillId)
{
    if (orderBillId.isEmpty())
        return ImportOutcome::NotOpen;
    const BillHeaderRow before = m_header;
    // The header and its state are restored on failure; the lines need no restore, as they are
    // read again only after the commit.
    const HeaderState stateBefore = m_state;
    try {
        Db::Transaction tx(m_db);
        // The claim first: of two bills importing one order, one finds it open.
        if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ? AND BillType = 'CGDD' "
                                             "AND isAudit = 'n'"),
                              {orderBillId})
            != 1)
            return ImportOutcome::NotOpen; // rolled back: nothing written
        const auto o = m_db.row(QStringLiteral("SELECT LinkOperator, BzOperator, ProviderID, ProviderName, BzDate, BzAddress, BzPhone, "
                                               "CheckOutTypeName, YsBillID, memo FROM CK_GoodsChange WHERE BillID = ?"),
                                {orderBillId});
        // The row is there: the claim above matched it in this transaction. Ten header fields are
        // copied from the order.
        QString *copied[] = {&m_header.LinkOperator, &m_header.BzOperator, &m_header.ProviderID, &m_header.ProviderName,
                             &m_header.BzDate, &m_header.BzAddress, &m_header.BzPhone, &m_header.CheckOutTypeName,
                             &m_header.YsBillID, &m_header.memo};
        int i = 0;
        for (QString *t : copied)
            *t = o->value(i++).toString();
        // Unlike storePending, a bill in Browse is updated too, since the copied fields changed
        // the header.
        if (m_state == HeaderState::Insert)
            insertHeader();
        else
            updateHeader();
        if (m_pendingLine >= 0) {
            applyLineRule(m_kind, m_lines[m_pendingLine]);
            storeLine(m_lines[m_pendingLine]);
        }
        // The order's lines in their order, in one statement: each keeps
        // its figures (the same rule made them) and carries the order's number.
        m_db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, isGoodsCleft, "
                                 "InUnitID, InToKcBL, InRealNumber, InPrice, UnitID, RealNumber, Price, AgioRate, TaxRate, SumMoney, "
                                 "BillMemo, CreateDate, LinkBillID, LinkNumber, OldReturnNumber, isTransfer, memo) "
                                 "SELECT ? || OpLsh, ?, GoodsID, GoodsName, GoodsTypeID, isGoodsCleft, InUnitID, InToKcBL, "
                                 "InRealNumber, InPrice, UnitID, RealNumber, Price, AgioRate, TaxRate, SumMoney, '采购管理', ?, ?, 0, 0, "
                                 "'n', ? FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                  {m_header.BillID + QLatin1Char('-'), m_header.BillID, m_header.CreateDate, orderBillId,
                   QStringLiteral("订单号:") + orderBillId, orderBillId});
        writeTotals();
        tx.commit();
    } catch (...) {
        m_header = before;
        m_state = stateBefore;
        throw;
    }
    pendingStored();
    // The lines are read back from the database, since the copies were made there.
    ReloadBillLines();
    return ImportOutcome::Imported;
}

bool StockBillEditor::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return false;
    if (m_pendingLine >= 0 && m_pendingLine != row)
        postPendingLine();
    // A copy, since the row is removed from m_lines only after the commit.
    const BillLineRow line = m_lines.at(row);
    Money stored, remaining;
    {
        Db::Transaction tx(m_db);
        // A bill never stored gets its header first, so the total's update below finds a row.
        if (m_state == HeaderState::Insert)
            insertHeader();
        // The header's total less the line's amount as stored, not as typed
        // since (the typed change goes with the line); the other totals
        // follow at the next F3.
        const auto storedLine = m_db.row(QStringLiteral("SELECT SumMoney FROM CK_GoodsChangeDetail WHERE OpLsh = ?"), {line.OpLsh});
        if (!storedLine)
            throw BillGone();
        // A stored amount that is not a number counts as 0.
        stored = readNumber(storedLine->value(0)).value_or(Money());
        if (m_db.execAffected(QStringLiteral("DELETE FROM CK_GoodsChangeDetail WHERE OpLsh = ?"), {line.OpLsh}) != 1)
            throw BillGone();
        // The CAST makes the bound value take part as a number; ROUND keeps four decimals.
        if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET SumMoney = ROUND(SumMoney - CAST(? AS NUMERIC), 4) WHERE BillID = ? AND isAudit = 'n'"),
                              {stored.toVariant(), m_header.BillID})
            != 1)
            throw BillGone();
        // In Edit the header's other fields are written in the same transaction; they do not
        // include the total.
        if (m_state == HeaderState::Edit)
            updateHeader();
        // The total as now stored: the one shown may have counted the line as typed.
        remaining = Money::fromVariant(m_db.scalar(QStringLiteral("SELECT SumMoney FROM CK_GoodsChange WHERE BillID = ?"),
                                                   {m_header.BillID}));
        tx.commit();
    }
    // m_header changes only after the commit, so a failure needs no restore; the typed edits of a
    // row other than the removed one were stored at the start.
    m_header.SumMoney = remaining;
    m_pendingLine = -1;
    pendingStored();
    m_lines.removeAt(row);
    return true;
}

void StockBillEditor::sumTotals()
{
    // Writes the header when changed and the typed line when there is one, and aggregates the
    // totals in every case.
    storePending(true);
}

void StockBillEditor::save()
{
    // An adjustment has no settlement, so saving it is the same as summing its totals.
    if (m_kind.lineRule == StockBillKind::LineRule::Adjustment) {
        sumTotals();
        return;
    }
    // A return keeps an account also when refunded to the balance: the
    // chosen one, else the first of the list.
    if (m_kind.settlement == StockBillKind::Settlement::ReturnRefund && m_header.CwAccount.isEmpty()) {
        // The first account by name, then by ID, as settlementAccounts lists them.
        const auto first = m_db.row(QStringLiteral("SELECT AccountID, AccountName FROM CW_Account ORDER BY AccountName, AccountID LIMIT 1"));
        if (first) {
            m_header.CwAccount = first->value(0).toString();
            if (m_header.CwAccountName.isEmpty())
                m_header.CwAccountName = first->value(1).toString();
            headerEdited();
        }
    }
    if (m_kind.settlement == StockBillKind::Settlement::Order) {
        // An order is never audited: its lines take its store when saved.
        const BillHeaderRow before = m_header;
        const HeaderState stateBefore = m_state;
        const int pendingBefore = m_pendingLine;
        try {
            Db::Transaction tx(m_db);
            // storePending commits its part and marks the bill stored before setBillDetailHotel
            // runs, so the catch below puts back the state, the pending line and the list entry as
            // well as the header.
            storePending(m_pendingLine >= 0);
            setBillDetailHotel(m_db, m_header.BillID, m_header.HotelID);
            tx.commit();
        } catch (...) {
            m_header = before;
            m_state = stateBefore;
            m_pendingLine = pendingBefore;
            if (m_current >= 0)
                m_bills[m_current] = m_header;
            throw;
        }
        return;
    }
    // Otherwise only a bill with changes is written.
    if (m_state != HeaderState::Browse || m_pendingLine >= 0)
        storePending(m_pendingLine >= 0);
}

QString StockBillEditor::stockShortage()
{
    return billStockShortage(m_db, m_header.WarehouseID, m_header.BillID);
}

StockBillEditor::AuditOutcome StockBillEditor::audit()
{
    using S = PostingResult::Status;
    m_refusal.clear();
    // An order is closed by its import, never audited.
    if (m_kind.settlement == StockBillKind::Settlement::Order)
        return AuditOutcome::Refused; // an order is closed by its import, never audited
    PostingResult result;
    {
        Db::Transaction tx(m_db);
        if (m_kind.posting == StockBillKind::Posting::AveragePrice) {
            result = auditAveragePrice();
        } else {
            StockLedger ledger(m_db, m_session, m_clock);
            const StockBillHeader h{m_header.BillID, m_header.BillType};
            if (m_kind.posting == StockBillKind::Posting::Transfer)
                result = ledger.AuditTransferBill(h);
            else
                result = ledger.AuditStockBill(h, m_kind.posting == StockBillKind::Posting::StockIn ? StockDirection::In
                                                                                                 : StockDirection::Out);
        }
        // Only a posting that is done gets the hotel set on its lines and the money settled;
        // otherwise nothing commits.
        if (result.done()) {
            setBillDetailHotel(m_db, m_header.BillID, m_header.HotelID);
            // A supplier deleted meanwhile: nothing is posted, the
            // transaction rolls back.
            if (!settle())
                return AuditOutcome::SupplierGone;
            tx.commit();
        }
    }
    if (result.done()) {
        m_header.isAudit = QStringLiteral("y");
        // Bills with a settlement read the header again to get the flags settle() set.
        if (m_kind.settlement != StockBillKind::Settlement::None)
            m_header = readHeader(m_header.BillID); // the settlement flags the audit set
        m_bills[m_current] = m_header;
        return AuditOutcome::Done;
    }
    // The bill was audited or deleted elsewhere: the current bill is read again or dropped, and
    // the caller is told it was lost.
    if (result.status == S::AlreadyPosted || result.status == S::NotFound) {
        refreshCurrent();
        return AuditOutcome::Lost;
    }
    m_refusal = result.reason;
    return AuditOutcome::Refused;
}

// The money of a purchase or return, in the audit's transaction, from the
// bill as stored (claimed by this audit): the account with its journal row
// and record, the bill's settlement flags, and the supplier's balances by
// increments. False when the supplier no longer exists.
bool StockBillEditor::settle()
{
    using S = StockBillKind::Settlement;
    // Plain stock bills and orders move no money.
    if (m_kind.settlement == S::None || m_kind.settlement == S::Order)
        return true;
    const auto r = m_db.row(QStringLiteral("SELECT SumMoney, CheckOutMoney, CheckOutTypeName, CwAccount, ProviderID, ProviderName, "
                                           "CwTuiKuanMode FROM CK_GoodsChange WHERE BillID = ?"),
                            {m_header.BillID});
    // No row: false, which audit reports as SupplierGone and leaves uncommitted.
    if (!r)
        return false;
    const Money payable = money(*r, 0);
    const Money paid = money(*r, 1);
    struct Cash
    {
        bool in;
        Money amount;
        QString typeId, typeName, subjectId, subjectName, opLog, prefix;
    };
    // Posts one movement on the bill's account (CwAccount) and a matching in/out record; the
    // journal and record numbers come from GetBillNo with c.prefix before 'RJZ' and 'SZ', an empty
    // prefix for purchases and the hotel ID for returns.
    auto post = [&](const Cash &c) {
        const QDateTime now = m_clock.now();
        const QString date = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        AccountMovement move;
        move.accountId = r->value(3).toString();
        move.amount = c.amount;
        move.in = c.in;
        move.typeId = c.typeId;
        move.typeName = c.typeName;
        move.opLog = c.opLog + m_header.BillID;
        move.linkBillId = m_header.BillID;
        move.opLsh = GetBillNo(m_db, m_clock, c.prefix + QStringLiteral("RJZ"));
        move.date = date;
        move.time = now.time().toString(QStringLiteral("HH:mm"));
        move.hotelId = m_session.hotelId();
        move.hotelName = m_session.hotelName();
        move.operatorName = m_session.employeName();
        const PostedMovement posted = postAccountMovement(m_db, move);

        InOutRecord rec;
        rec.BillID = GetBillNo(m_db, m_clock, c.prefix + QStringLiteral("SZ"));
        rec.HotelID = m_session.hotelId();
        rec.HotelName = m_session.hotelName();
        rec.CreateDate = rec.AuditDate = date;
        rec.SumMoney = c.amount;
        rec.Operator = rec.Auditor = rec.Assessor = m_session.employeName();
        rec.InOutTypeID = c.typeId;
        rec.InOutTypeName = c.typeName;
        rec.KeMuID = c.subjectId;
        rec.KeMuName = c.subjectName;
        rec.InOutMode = c.in ? QStringLiteral("in") : QStringLiteral("out");
        rec.Status = QStringLiteral("y");
        rec.ClientID = r->value(4).toString();
        rec.ClientName = r->value(5).toString();
        rec.AccountID = move.accountId;
        rec.AccountName = posted.accountName;
        rec.CheckTypeName = r->value(2).toString();
        // The type ID is looked up by the type name on the bill; when names repeat the lowest ID
        // is taken.
        rec.CheckTypeID = m_db.scalar(QStringLiteral("SELECT CheckTypeID FROM CW_CheckoutType WHERE CheckTypeName = ? "
                                                     "ORDER BY CheckTypeID LIMIT 1"),
                                      {rec.CheckTypeName})
                              .toString();
        insertInOutRecord(m_db, rec);
    };
    const QString providerId = r->value(4).toString();
    if (m_kind.settlement == S::PurchasePay) {
        // isCheckOut is 'y' only when paid equals payable: a bill of 500.00 paid 200.00 is marked
        // 'n', posts 200.00 out and passes 300.00 as the first balance increment.
        m_db.exec(QStringLiteral("UPDATE CK_GoodsChange SET isCheckOut = ?, isTransfer = 'y' WHERE BillID = ?"),
                  {payable == paid ? QStringLiteral("y") : QStringLiteral("n"), m_header.BillID});
        if (!paid.isZero())
            post({false, paid, CashInOutType::CGFK, QStringLiteral("采购付款"), QStringLiteral("00060001"), QStringLiteral("现款采购"),
                  QStringLiteral("采购支出,单号:"), QString()});
        return moveSupplierBalance(m_db, providerId, {payable - paid, payable, 1, Money()});
    }
    // A return: the amount back in cash, or credited to the supplier.
    if (r->value(6).toString().trimmed() == kRefundCash) {
        post({true, payable, CashInOutType::CGTXK, QStringLiteral("采购退货退现款"), QStringLiteral("00060006"),
              QStringLiteral("现款退货"), QStringLiteral("采购退货供应商退现款,单号:"), m_session.hotelId().trimmed()});
        return moveSupplierBalance(m_db, providerId, {Money(), -payable, 1, Money()});
    }
    return moveSupplierBalance(m_db, providerId, {-payable, -payable, 1, payable});
}

PostingResult StockBillEditor::auditAveragePrice()
{
    using S = PostingResult::Status;
    // Claimed first, as every audit: of two workstations only one finds it unaudited.
    if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ? AND BillType = ? AND isAudit = 'n'"),
                          {m_header.BillID, m_header.BillType})
        != 1)
        return PostingResult::refused(S::AlreadyPosted, QStringLiteral("单据已审核"));
    struct Adjust
    {
        QString goodsId;
        Money price;
    };
    QList<Adjust> adjusts;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT GoodsID, AgioRate FROM CK_GoodsChangeDetail WHERE BillID = ? "
                                                        "ORDER BY ShowOrder"),
                                         {m_header.BillID})) {
        // AgioRate holds the new average price; a line whose price is not a number refuses the
        // whole audit.
        const auto price = readNumber(r.value(1));
        if (!price)
            return PostingResult::refused(S::BadLine, QStringLiteral("单据明细的数量或价格不是数字"));
        adjusts << Adjust{r.value(0).toString(), *price};
    }
    QStringList goodsIds;
    for (const Adjust &a : std::as_const(adjusts))
        goodsIds << a.goodsId;
    try {
        // The goods as they stand once locked: one renamed meanwhile is
        // adjusted under its new code.
        std::optional<StockWriter> writer;
        if (!lockBillGoods(m_db, m_header.BillID, writer, goodsIds, false))
            return PostingResult::refused(S::BadLine, QStringLiteral("单据明细已被修改"));
        // lockBillGoods is expected to give the codes back in the order they were passed, since
        // they are matched by position.
        for (qsizetype i = 0; i < adjusts.size(); ++i)
            adjusts[i].goodsId = goodsIds.at(i);
        // Line by line in the bill's order: of two lines of one goods the
        // later decides. A line whose goods is gone refuses the whole audit.
        for (const Adjust &a : std::as_const(adjusts)) {
            StockWriter::GoodsRow *g = writer->goods(a.goodsId);
            if (!g)
                return PostingResult::refused(S::BadLine, QStringLiteral("该货品不存在!"));
            g->nowAvgPrice = a.price;
            if (m_avgToChengBen)
                g->chengBen = a.price;
            // The stock value follows the new price on the quantity held: 24 units at 2.5000 are
            // worth 60.0000.
            g->sumMoney = toMoney(roundDiv(mul(g->realNumber.raw(), a.price.raw()), kScale4));
            g->changed = true;
        }
        // The cost price is written too only when the settings ask for it.
        writer->write(m_avgToChengBen ? StockWriter::GoodsColumns::StockCostsAndChengBen
                                      : StockWriter::GoodsColumns::StockAndCosts);
    } catch (const ArithmeticOverflow &) {
        return PostingResult::refused(S::BadLine, QStringLiteral("数量或金额超出范围"));
    }
    return PostingResult::ok();
}

bool StockBillEditor::deleteBill()
{
    // A bill never stored has no row, so there is nothing to delete.
    if (m_state == HeaderState::Insert)
        return true; // never stored: nothing to delete
    return deleteUnauditedStockBill(m_db, m_header.BillID);
}

BillHeaderRow StockBillEditor::readHeader(const QString &billId) const
{
    const auto r = m_db.row(QStringLiteral("SELECT ") + kHeaderColumns + QStringLiteral(" FROM CK_GoodsChange WHERE BillID = ?"),
                            {billId});
    // A missing bill gives a header with an empty BillID, which refreshCurrent tests.
    return r ? headerFrom(*r) : BillHeaderRow{QString()};
}

void StockBillEditor::refreshCurrent()
{
    if (m_current < 0)
        return;
    const BillHeaderRow now = readHeader(m_header.BillID);
    if (!now.BillID.isEmpty()) {
        m_bills[m_current] = now;
        showBill(m_current);
        return;
    }
    // The bill is gone: it is dropped and the one now at the same place shown, the last when it
    // was at the end, or a new bill when none remain.
    m_bills.removeAt(m_current);
    if (m_bills.isEmpty()) {
        newBill();
        return;
    }
    showBill(std::min(m_current, int(m_bills.size()) - 1));
}

bool StockBillEditor::chooseCountWarehouse(const QString &hotelId, const QString &warehouseId, const QString &warehouseName)
{
    // An empty warehouse or the one already chosen changes nothing and returns false.
    if (warehouseId.isEmpty() || sameCode(warehouseId, m_header.WarehouseID))
        return false;
    const BillHeaderRow before = m_header;
    const HeaderState stateBefore = m_state;
    m_header.HotelID = hotelId;
    m_header.WarehouseID = warehouseId;
    m_header.WarehouseName = warehouseName;
    QList<BillLineRow> loaded;
    try {
        Db::Transaction tx(m_db);
        if (m_state == HeaderState::Insert)
            insertHeader();
        else
            updateHeader();
        // Every line of the bill is replaced, including one typed and not yet stored.
        m_db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeDetail WHERE BillID = ?"), {m_header.BillID});
        // The book stock of every goods the warehouse holds a row of,
        // stopped goods included, by code.
        const auto rows = m_db.rows(QStringLiteral("SELECT A.GoodsID, A.GoodsName, A.GoodsTypeID, A.UnitID, A.isGoodsCleft, "
                                                   "A.ChengBen, B.RealNumber FROM CK_Goods A JOIN CK_GoodsStockByWarehouse B "
                                                   "ON A.GoodsID = B.GoodsID WHERE B.WarehouseID = ? ORDER BY A.GoodsID"),
                                    {warehouseId});
        for (const QSqlRecord &r : rows) {
            // g carries no stock, so newLine would start each line counted 1; the stock just read
            // sets both counts below.
            GoodsForLine g{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString(), money(r, 5), Money(), Money(), QString(), Money(), Money()};
            BillLineRow l = newLine(g);
            l.BillMemo = QStringLiteral("仓库盘点");
            // Counted equals booked, so each line's difference starts at 0.
            l.LinkNumber = l.OldReturnNumber = money(r, 6);
            applyLineRule(m_kind, l);
            insertLine(l);
            loaded << l;
        }
        writeTotals();
        tx.commit();
    } catch (...) {
        m_header = before;
        m_state = stateBefore;
        throw;
    }
    // The lines in memory are replaced only after the commit; on failure the header and its state
    // are restored and the old lines stay.
    m_lines = loaded;
    WarehouseIDOfBill = warehouseId;
    WarehouseNameOfBill = warehouseName;
    pendingStored();
    return true;
}

} // namespace lumba::stock
