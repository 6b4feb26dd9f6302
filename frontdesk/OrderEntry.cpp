/*
 * Reads a bill's open hands and their listed lines, totals them and loads the set and per-unit
 * price rows of the catalogue. OrderAdders then builds new lines of the four kinds, asks the
 * OrderHost for the technician, commission employee and salesman, and writes the lines. The window
 * must fill hand, CurPosName, BuziDate and BanCiName before any adder runs, because place() copies
 * them into every line. AddItemByCode adds an item and then walks the bound items through
 * AddBoundItems, which relies on the LastAdded* fields the service and goods adders set.
 * setLineQuantity changes a stored line's quantity inside one transaction.
 */
#include "frontdesk/OrderEntry.h"
#include "core/RecordValues.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "dispatch/RotationQueue.h"
#include "frontdesk/ItemBinds.h"
#include "orders/ItemKind.h"

#include <QSqlRecord>
#include <cmath>

namespace lumba::frontdesk {

using orders::OrderLine;
namespace ItemKind = orders::ItemKind;

namespace {

using values::y;
using values::n;

using values::text;

// A chosen code counts when it is neither empty nor the "n" of a left dialog.
bool chosen(const PersonChoice &p)
{
    return !p.code.isEmpty() && p.code != n;
}

} // namespace

// ---- the bill, its hands and lines ----

QList<OrderHand> billHands(Db &db, const QString &ktsn)
{
    QList<OrderHand> hands;
    // Hands sharing a Status follow YKSN, so two reads of the same bill list them in the same
    // order.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n' "
                                                      "ORDER BY Status, YKSN"),
                                       {ktsn})) {
        OrderHand h;
        h.KTSN = text(r, "KTSN");
        h.YKSN = text(r, "YKSN");
        h.DishCardSn = text(r, "DishCardSn");
        h.RoomDetailSN = text(r, "RoomDetailSN");
        h.RoomDetailName = text(r, "RoomDetailName");
        h.DiningRoomSN = text(r, "DiningRoomSN");
        h.Status = text(r, "Status");
        h.OpenTime = text(r, "OpenTime");
        h.MemberCode = text(r, "MemberCode");
        h.CardFaceID = text(r, "CardFaceID");
        hands << h;
    }
    return hands;
}

int currentHandIndex(const QList<OrderHand> &hands, const QString &roomDetailSN)
{
    if (hands.isEmpty())
        return -1;
    // Starts at the first hand, so an empty or unmatched place falls back to 0. For example,
    // places A, B, A with A give 2; with C they give 0.
    int current = 0;
    if (!roomDetailSN.isEmpty())
        for (int i = 0; i < hands.size(); ++i)
            if (hands.at(i).RoomDetailSN == roomDetailSN)
                current = i; // the last hand on the place wins
    return current;
}

QList<OrderLine> handLines(Db &db, const QString &ktsn, const QString &yksn)
{
    QList<OrderLine> lines;
    // Set parts are left out; only their set line is listed, and the parts hang under it by
    // ParentBuyItemSN.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND YKSN = ? AND isCancel = 'n' "
                                                      "AND isItemOfSet = 'n' ORDER BY ShowOrder"),
                                       {ktsn, yksn}))
        lines << orders::orderLineFromRecord(r);
    return lines;
}

HandTotals handTotals(const QList<OrderLine> &lines)
{
    HandTotals t;
    for (const OrderLine &l : lines) {
        // Example: Price 10, Number 3, FeeMoney 2, AgioRate 0.8, not given. The total grows by 32
        // and discountAndGift by 30 × 0.2 = 6. A given line adds its whole 30 to discountAndGift,
        // and its AgioRate is ignored.
        const Money amount = l.Price.times(l.Number);
        t.total += amount + l.FeeMoney;
        t.discountAndGift += l.isGive == y ? amount : amount.times(1.0 - l.AgioRate);
    }
    return t;
}

QString handTotalsCaption(const OrderHand &hand, const HandTotals &totals)
{
    return QStringLiteral("☆位置:%1 卡单号:%2 总金额:%3 折送:%4)")
        .arg(hand.RoomDetailName, hand.DishCardSn, totals.total.toString(2), totals.discountAndGift.toString(2));
}

// ---- catalogue rows of sets ----

std::optional<orders::SetItem> loadSetItem(Db &db, const QString &taoCaiId)
{
    // A store whose database has no CY_TaoCai gets nullopt, and the query is never run.
    if (!db.tableExists(QStringLiteral("CY_TaoCai")))
        return std::nullopt;
    const auto r = db.row(QStringLiteral("SELECT * FROM CY_TaoCai WHERE TaoCaiID = ? AND isStop = 'n'"), {taoCaiId});
    if (!r)
        return std::nullopt;
    orders::SetItem s;
    s.TaoCaiID = text(*r, "TaoCaiID");
    s.TaoCaiName = text(*r, "TaoCaiName");
    s.UnitID = text(*r, "UnitID");
    s.ReportTypeID = text(*r, "ReportTypeID");
    s.Price = Money::fromVariant(r->value(QStringLiteral("Price")));
    s.ChengBen = Money::fromVariant(r->value(QStringLiteral("ChengBen")));
    s.isAgio = text(*r, "IsAgio");
    const QVariant rate = r->value(QStringLiteral("AgioRate"));
    s.AgioRate = rate.isNull() ? 1 : rate.toDouble();
    s.LowerAgioRate = r->value(QStringLiteral("LowerAgioRate")).toDouble();
    s.isJoinLowerXF = text(*r, "isJoinLowerXF");
    s.QxkAgioCode = text(*r, "QxkAgioCode");
    s.isJiFen = text(*r, "isJiFen");
    s.isGifts = text(*r, "isGifts");
    s.isServerMoney = text(*r, "isServerMoney");
    s.isGive = text(*r, "IsGive");
    s.IsMarketPrice = text(*r, "IsMarketPrice");
    s.isSaleTc = text(*r, "isSaleTc");
    s.SaleTcMoney = Money::fromVariant(r->value(QStringLiteral("SaleTcMoney")));
    s.isChoiceSaler = text(*r, "isChoiceSaler");
    return s;
}

QList<orders::SetPartDef> loadSetParts(Db &db, const QString &taoCaiId)
{
    QList<orders::SetPartDef> parts;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT * FROM CY_TaoCaiDetail WHERE TaoCaiID = ? ORDER BY RowID"),
                                       {taoCaiId})) {
        orders::SetPartDef p;
        p.ItemID = text(r, "ItemID");
        p.ItemName = text(r, "ItemName");
        p.ItemTypeFlg = text(r, "ItemTypeFlg");
        p.UnitID = text(r, "UnitID");
        const QVariant number = r.value(QStringLiteral("Number"));
        // Only a null Number defaults to 1; a stored 0 stays 0.
        p.Number = number.isNull() ? 1 : number.toDouble();
        p.Percentage = Money::fromVariant(r.value(QStringLiteral("Percentage")));
        parts << p;
    }
    return parts;
}

std::optional<orders::UnitPrice> loadUnitPrice(Db &db, const QString &dishSn, const QString &unitId)
{
    if (!db.tableExists(QStringLiteral("CY_DishPriceByUnit")))
        return std::nullopt;
    const auto r = db.row(QStringLiteral("SELECT Price, ChengBen FROM CY_DishPriceByUnit WHERE DishSN = ? AND UnitID = ?"),
                          {dishSn, unitId});
    if (!r)
        return std::nullopt;
    // Columns are read by position, so they must keep the SELECT's order: Price first, then
    // ChengBen.
    return orders::UnitPrice{Money::fromVariant(r->value(0)), Money::fromVariant(r->value(1))};
}

bool salesmanIsOperator(const QString &isSaleTc, const QString &isAutoWriteSaler)
{
    // Both flags must be exactly "y"; any other text, empty included, leaves the salesman to the
    // item's choice flag.
    return isSaleTc == y && isAutoWriteSaler == y;
}

// ---- the adders ----

OrderAdders::OrderAdders(const OperatorDesk &desk, const TMz_Dm *settings, OrderHost &host)
    : m_desk(desk)
    , m_settings(settings)
    , m_host(host)
{
}

QString OrderAdders::localSetting(const char *column) const
{
    // Without the settings rows the answer is an empty string. It never equals "y", so every rule
    // tested against "y" is off, and the warehouse is empty.
    return m_settings ? m_settings->qrySys_LocalConfig.value(QLatin1String(column)).toString() : QString();
}

QString OrderAdders::globalSetting(const char *column) const
{
    return m_settings ? m_settings->qrySys_config.value(QLatin1String(column)).toString() : QString();
}

orders::OrderPlace OrderAdders::place() const
{
    // DialogPersonName is whatever the last chooseEmployee stored, including an empty name when
    // that dialog was left.
    orders::OrderPlace at;
    at.KTSN = hand.KTSN;
    at.YKSN = hand.YKSN;
    at.DiningRoomSN = hand.DiningRoomSN;
    at.RoomDetailSN = hand.RoomDetailSN;
    at.RoomDetailName = hand.RoomDetailName;
    at.DishCardSn = hand.DishCardSn;
    at.handStatus = hand.Status;
    at.CurPosName = CurPosName;
    at.HotelID = m_desk.session.hotelId();
    at.WarehouseID = localSetting("WarehouseID");
    at.BusinessDate = BuziDate;
    at.ShiftName = BanCiName;
    at.OperatorCode = m_desk.session.employeSN();
    at.OperatorName = m_desk.session.employeName();
    at.DialogPersonName = DialogPersonName;
    at.now = m_desk.clock.now();
    return at;
}

QString OrderAdders::referenceTime() const
{
    // Example: a hand opened at 21:50 with an item ordered at 22:10 is priced as at 21:50, unless
    // TeJiaFlag is "y".
    if (globalSetting("TeJiaFlag") == y)
        return m_desk.clock.now().time().toString(QStringLiteral("HH:mm"));
    return hand.OpenTime;
}

void OrderAdders::applySpecialPrice(OrderLine &line, const QString &kind)
{
    // A store without a special-price table prices every item as the
    // catalogue does.
    if (!m_specialPriceTable)
        m_specialPriceTable = m_desk.db.tableExists(QStringLiteral("CY_PushItem"));
    if (!*m_specialPriceTable)
        return;
    // The weekday is always the calendar day of the order.
    if (const auto special = orders::findSpecialPrice(m_desk.db, line.DishSN, kind, referenceTime(), m_desk.clock.today()))
        orders::applySpecialPrice(line, *special);
}

PersonChoice OrderAdders::chooseEmployee(const QString &prompt)
{
    // DialogResult and DialogPersonName are overwritten even when the dialog is left, and then
    // hold the empty choice.
    const PersonChoice p = m_host.chooseEmployee(prompt);
    DialogResult = p.code;
    DialogPersonName = p.name;
    return p;
}

void OrderAdders::salesmanRule(OrderLine &line, const QString &isSaleTc, const QString &isChoiceSaler)
{
    // Whatever the line builder put in the salesman is dropped. If neither rule applies, or the
    // dialog is left, the line has no salesman.
    line.SalerCode.clear();
    line.SalerName.clear();
    // The operator rule wins: the salesman dialog is shown only when this computer does not write
    // the salesman itself.
    if (salesmanIsOperator(isSaleTc, localSetting("isAutoWriteSaler"))) {
        line.SalerCode = m_desk.session.employeSN();
        line.SalerName = m_desk.session.employeName();
    } else if (isChoiceSaler == y) {
        const PersonChoice p = chooseEmployee(QStringLiteral("推销提成:选择推销员"));
        if (chosen(p)) {
            line.SalerCode = p.code;
            line.SalerName = p.name;
        }
    }
}

void OrderAdders::commissionEmployee(OrderLine &line, const QString &prompt)
{
    const PersonChoice p = chooseEmployee(prompt);
    // When the dialog is left, the line keeps the waiter the line builder gave it.
    if (chosen(p)) {
        line.WaiterCode = p.code;
        line.WaiterName = p.name;
    }
}

void OrderAdders::write(const OrderLine &line)
{
    orders::insertOrderLine(m_desk.db, line);
    // This is set only after the insert returns, so a failed insert leaves the previous key
    // selected.
    lastLineLsh = line.BuyItemLsh;
}

namespace {

// A commission mode that counts something: anything but "n" (an empty mode
// counts nothing either).
bool paysCommission(const QString &isPercent)
{
    // Example: "n" and "" pay nothing; any other text, such as "y", asks for the commission
    // employee.
    return !isPercent.isEmpty() && isPercent != QLatin1String("n");
}

} // namespace

bool OrderAdders::AddNorItem(const QString &code, double quantity, bool give)
{
    const auto item = orders::loadServiceItem(m_desk.db, code);
    if (!item)
        return false;
    // These are set as soon as the item is found, before any dialog. A line dropped by the
    // technician choice still leaves them set, but AddItemByCode walks binds only after a
    // successful add.
    LastAddedKind = ItemKind::Service;
    LastAddedCode = item->DishSN;
    LastAddedBindFlag = item->isBindItem;

    OrderLine line = orders::serviceLine(place(), *item, quantity, give);
    applySpecialPrice(line, ItemKind::Service);
    std::optional<dispatch::TechnicianClaim> claim;
    if (item->isNeedWaiter == y) {
        // Both "y" and a claim are needed. A technician chosen without a claim still drops the
        // line.
        DialogResult = m_host.chooseTechnician(line, claim);
        if (DialogResult != y || !claim)
            return false; // the new line is dropped
    } else if (paysCommission(item->isPercent)) {
        commissionEmployee(line, QStringLiteral("技师提成:选择技师"));
    }
    if (item->isTime == y)
        orders::applyOrderClock(line, m_desk.clock.now().time());
    line.RoomID = hand.RoomDetailName;
    // An empty sales-bonus flag is stored as "n". The salesman rule below still reads the item's
    // own flag.
    line.isSaleTc = item->isSaleTc.isEmpty() ? n : item->isSaleTc;
    line.SaleTcMoney = item->SaleTcMoney;
    salesmanRule(line, item->isSaleTc, item->isChoiceSaler);
    if (!claim) {
        write(line);
        return true;
    }
    // The technician's plate and the new line are written together, and
    // only while no other workstation has sent him meanwhile.
    claim->after = line;
    // The claim writes the line through insertChosenLine, not through write(), so lastLineLsh is
    // set by hand below. A non-empty answer is the operator's message.
    const QString refusal = dispatch::commitTechnicianClaim(m_desk.db, m_desk.clock, *claim, dispatch::insertChosenLine);
    if (!refusal.isEmpty()) {
        // Setting "n" makes the add look like a left technician choice to whoever reads
        // DialogResult.
        DialogResult = n;
        m_host.information(refusal);
        return false;
    }
    lastLineLsh = line.BuyItemLsh;
    return true;
}

bool OrderAdders::AddTimItem(const QString &code, double quantity, bool give)
{
    const auto item = orders::loadServiceItem(m_desk.db, code);
    if (!item)
        return false;
    // Timed lines get no special price, no technician and no LastAdded* update, so an added timed
    // item never triggers bound items.
    OrderLine line = orders::timedLine(place(), *item, quantity, give);
    // The commission employee is asked before the salesman here, the reverse of AddWatItem.
    // DialogResult ends up holding the salesman's dialog when one is shown.
    if (paysCommission(item->isPercent))
        commissionEmployee(line, QStringLiteral("销售提成:选择销售员"));
    // The line carries no sales bonus, yet the salesman is still judged on the item's isSaleTc.
    line.isSaleTc = n;
    line.SaleTcMoney = Money();
    salesmanRule(line, item->isSaleTc, item->isChoiceSaler);
    write(line);
    return true;
}

bool OrderAdders::AddWatItem(const QString &code, double quantity, bool give)
{
    // Without settings the warehouse is empty, and the good is looked up with it as given.
    const auto good = orders::loadBarGood(m_desk.db, code, localSetting("WarehouseID"));
    if (!good)
        return false;
    LastAddedKind = ItemKind::Goods;
    LastAddedCode = good->GoodsID;
    LastAddedBindFlag = good->isBindItem;

    OrderLine line = orders::goodsLine(place(), *good, quantity, give);
    line.KeyAuditOperator.clear();
    applySpecialPrice(line, ItemKind::Goods);
    // Cost is set after the special price, so the stored cost is always the good's own.
    line.ChengBen = good->ChengBen;
    salesmanRule(line, good->isSaleTc, good->isChoiceSaler);
    if (paysCommission(good->isPercent))
        commissionEmployee(line, QStringLiteral("销售提成:选择销售员"));
    write(line);
    return true;
}

bool OrderAdders::AddSetItem(const QString &code, double quantity, bool give)
{
    Db &db = m_desk.db;
    const auto set = loadSetItem(db, code);
    if (!set)
        return false;
    // place() is taken once, so the set line and its parts share one place, operator and moment.
    const orders::OrderPlace at = place();
    OrderLine setLine = orders::setLine(at, *set, quantity, give);
    applySpecialPrice(setLine, ItemKind::Set);
    setLine.ChengBen = set->ChengBen;
    // The salesman is asked before anything is written.
    salesmanRule(setLine, set->isSaleTc, set->isChoiceSaler);

    QString missingPart;
    {
        // The set line is inserted first, so parts can point to its BuyItemLsh as their parent.
        // The parts are read inside the same transaction.
        Db::Transaction tx(db);
        orders::insertOrderLine(db, setLine);
        QString lastPart;
        for (const orders::SetPartDef &part : loadSetParts(db, code)) {
            std::optional<OrderLine> partLine;
            // Parts flagged as goods are looked up as set-part goods. Every other flag is treated
            // as a service item.
            if (part.ItemTypeFlg == ItemKind::Goods) {
                if (const auto good = orders::loadSetPartGood(db, part.ItemID))
                    partLine = orders::setPartLine(at, setLine, part, *good);
            } else if (const auto item = orders::loadServiceItem(db, part.ItemID, false)) {
                std::optional<orders::UnitPrice> unitPrice;
                // A unit price is looked up only for items priced by unit. Otherwise nullopt
                // leaves the price to setPartLine.
                if (item->isPriceByUnit == y)
                    unitPrice = loadUnitPrice(db, part.ItemID, part.UnitID);
                partLine = orders::setPartLine(at, setLine, part, *item, unitPrice);
            }
            if (!partLine) {
                missingPart = part.ItemName;
                break; // the transaction is rolled back: the set leaves nothing
            }
            orders::insertOrderLine(db, *partLine);
        }
        // The commit and the message below both test missingPart for null. The name is recorded
        // only when a part's line could not be built.
        if (missingPart.isNull())
            tx.commit();
    }
    if (!missingPart.isNull()) {
        m_host.information(missingPart + QStringLiteral("在项目里不存在或编码不能对应,请重新设置该套餐!"));
        return false;
    }
    // The grid selects the set line, not its last part, because handLines lists no parts.
    lastLineLsh = setLine.BuyItemLsh;
    return true;
}

bool OrderAdders::AddItemByCode(const QString &kind, const QString &code)
{
    // A value left by an earlier add must not be read as this add's dialog result.
    DialogResult.clear();
    bool added = false;
    // An unknown kind leaves added false, so nothing is written and no binds are walked.
    if (kind == ItemKind::Service)
        added = AddNorItem(code, 1, false);
    else if (kind == ItemKind::Goods)
        added = AddWatItem(code, 1, false);
    else if (kind == ItemKind::Timed)
        added = AddTimItem(code, 1, false);
    else if (kind == ItemKind::Set)
        added = AddSetItem(code, 1, false);
    if (added)
        AddBoundItems();
    return added;
}

bool OrderAdders::addMatch(const QString &kind, const QString &typeId, const QString &code)
{
    DialogResult.clear();
    if (kind == ItemKind::Goods)
        return AddWatItem(code, 1, false);
    if (kind == ItemKind::Set)
        return AddSetItem(code, 1, false);
    // A service item filed under the TIM type goes to the timed adder whatever its kind. Any other
    // kind, unknown ones included, falls to AddNorItem. No bound items are walked here.
    if (kind == ItemKind::Timed || typeId == QLatin1String("TIM"))
        return AddTimItem(code, 1, false);
    return AddNorItem(code, 1, false);
}

void OrderAdders::forgetLastAdded()
{
    // The flag is reset to "n" rather than cleared, so it never reads as "y" until the next
    // service or goods add.
    LastAddedBindFlag = n;
    LastAddedCode.clear();
    LastAddedKind.clear();
}

void OrderAdders::AddBoundItems()
{
    if (LastAddedBindFlag == y) {
        // Read before walking: the adders below record their own items.
        const QList<ItemBindRow> rows = loadBindRows(m_desk.db, LastAddedCode, LastAddedKind);
        for (const ItemBindRow &row : rows) {
            const QString &kind = row.BindItemTypeFlag;
            // Only service and goods binds are added; binds of timed or set items are skipped.
            if (kind != ItemKind::Service && kind != ItemKind::Goods)
                continue;
            const double quantity = row.BindNumber.toDouble();
            // "Give" and "Sale" add a new line, given or sold; "Cancel" gives away ordered lines.
            // Any other operation flag is ignored.
            if (row.BindOpFlag == QLatin1String("Give") || row.BindOpFlag == QLatin1String("Sale")) {
                const bool give = row.BindOpFlag == QLatin1String("Give");
                if (kind == ItemKind::Service)
                    AddNorItem(row.BindItemID, quantity, give);
                else
                    AddWatItem(row.BindItemID, quantity, give);
            } else if (row.BindOpFlag == QLatin1String("Cancel")) {
                giveAgainst(kind, row.BindItemID, quantity);
            }
        }
    }
    // The bound adds overwrite LastAdded*, and they are cleared here, so binds of bound items are
    // never walked.
    forgetLastAdded();
}

// A bound "Cancel": the hand's ordered lines of the item are given away, up
// to the bound quantity, first to last; a line larger than what is left is
// split into a given part and a new line of the rest.
void OrderAdders::giveAgainst(const QString &kind, const QString &code, double quantity)
{
    const QString boundMemo = QStringLiteral("绑送");
    // Example: quantity 3 against ordered lines of 2 and 2. The first line is given whole, leaving
    // 1. The second is cut to 1 given, and a new ordinary line of 1 is added.
    double left = quantity;
    // A line given or changed by another workstation since it was read keeps
    // what that one wrote and is passed over.
    const QStringList guard{QStringLiteral("Number"), QStringLiteral("isGive"), QStringLiteral("isCancel")};
    // Lines are read fresh from the database for the window's current hand, in their listed order.
    for (const OrderLine &read : handLines(m_desk.db, hand.KTSN, hand.YKSN)) {
        if (left <= 0)
            break;
        // Only lines of the same kind and code whose isGive is exactly "n" are taken.
        if (read.DishTypeFlag != kind || read.DishSN != code || read.isGive != n)
            continue;
        OrderLine line = read;
        line.isGive = line.isCanGive = y;
        line.KeyAuditOperator = line.KeyAuditMemo = line.Memo = boundMemo;
        if (line.Number <= left) {
            line.GiveNumber = line.Number;
            // When no row was updated, the line is skipped without using up any quantity, and the
            // next line is tried.
            if (orders::updateChangedColumns(m_desk.db, read, line, guard) == 0)
                continue;
            lastLineLsh = line.BuyItemLsh;
            left -= line.Number;
            continue;
        }
        const double rest = line.Number - left;
        line.Number = line.GiveNumber = left;
        if (orders::updateChangedColumns(m_desk.db, read, line, guard) == 0)
            continue;
        lastLineLsh = line.BuyItemLsh;
        if (kind == ItemKind::Service)
            AddNorItem(code, rest, false);
        else
            AddWatItem(code, rest, false);
        // Nothing is left to give once a line has been split.
        break;
    }
}

// ---- quantity ----

bool setLineQuantity(Db &db, const Clock &clock, const QString &operatorName, OrderLine &line, double quantity,
                     const QString &handRoomDetailSN)
{
    // An exact double comparison against the window's copy; an equal quantity writes nothing and
    // opens no transaction.
    if (quantity == line.Number)
        return false;
    Db::Transaction tx(db);
    dispatch::RotationQueue queue(db, clock);
    // Plates before lines; then the line as it stands now, for the clock
    // room may have started, stopped or extended it since the window read it.
    if (line.isTime == y && line.isNeedWaiter == y)
        queue.lockForDispatch({line.WaiterCode}, {line.WaiterGroupID});
    const auto stored = orders::readOrderLineForUpdate(db, line.BuyItemLsh);
    // Returning here leaves the transaction uncommitted, so the plate lock takes nothing with it.
    if (!stored || stored->Number == quantity)
        return false;
    // The window's copy is replaced, so any field it changed other than the quantity is discarded.
    line = *stored;
    if (line.isGive == y)
        line.GiveNumber = quantity;
    line.Number = quantity;
    line.Operator = operatorName;

    // The parts of a set keep their own Number here. Only their production flags and status are
    // reset, matched by parent key and bill.
    if (line.DishTypeFlag == ItemKind::Set && line.isNeedWaiter != y)
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCpOutBill = 'n', isDlOutBill = 'n', Status = ? "
                               "WHERE ParentBuyItemSN = ? AND isItemOfSet = 'y' AND KTSN = ?"),
                {orders::LineStatus::PartsRedone, line.BuyItemLsh, line.KTSN});
    const bool timedService = line.isTime == y && line.isNeedWaiter == y;
    if (timedService) {
        // A missing or unreadable start time counts from 00:00.
        const QTime start = QTime::fromString(line.SvrStartTime, QStringLiteral("HH:mm"));
        line.SvrEndTime = orders::lineEndTime(start.isValid() ? start : QTime(0, 0), line.TimeMuch, quantity);
    }
    // Only the quantity's columns: the rest is another command's.
    orders::updateChangedColumns(db, *stored, line, {});
    // Only a running service updates the technician's plate; a waiting or finished line changes
    // just its own row.
    if (timedService && line.Status == orders::LineStatus::Running) {
        dispatch::PlateService service;
        service.OldShift = line.OldShift;
        service.NowShift = line.NowShift;
        service.WaiterCode = line.WaiterCode;
        service.WaiterGroupID = line.WaiterGroupID;
        service.SvrTime = line.serviceTime();
        // The plate shows the hand's place passed in by the caller, not the line's RoomID.
        service.RoomDetailSN = handRoomDetailSN;
        service.ItemName = line.DishName;
        // The plate shows the new end; the service did not start again, so
        // the queue keeps its order.
        queue.SetWaiterOnService(dispatch::ServiceMoment::DataChanged, service);
    }
    tx.commit();
    return true;
}

} // namespace lumba::frontdesk
