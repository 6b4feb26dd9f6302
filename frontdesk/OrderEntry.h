#pragma once

#include "core/OperatorDesk.h"
#include "dispatch/TechnicianChoice.h"
#include "orders/OrderLineDefaults.h"

#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace lumba {
class Clock;
class Db;
struct TMz_Dm;
} // namespace lumba

namespace lumba::frontdesk {

// The hand new lines go to: the order window's current hand (CY_OpenDisk).
struct OrderHand
{
    QString KTSN, YKSN, DishCardSn, RoomDetailSN, RoomDetailName, DiningRoomSN, Status;
    QString OpenTime;             // "HH:mm": the reference time of special prices unless TeJiaFlag is "y"
    QString MemberCode, CardFaceID; // the member card the hand carries, if any
};

// The hands of a bill that are not cancelled, in the order the window lists
// them: by status as text. Throws DbError.
QList<OrderHand> billHands(Db &db, const QString &ktsn);
// The hand that becomes current: the last hand on the place when one is
// given and found, else the first hand. -1 when the bill has none.
int currentHandIndex(const QList<OrderHand> &hands, const QString &roomDetailSN);
// The lines the window lists for a hand: not cancelled, not set parts, in
// the order they were added. Throws DbError.
QList<orders::OrderLine> handLines(Db &db, const QString &ktsn, const QString &yksn);

// Totals of a hand's lines: quantity x price plus tips, and what discounts
// and gifts take off.
struct HandTotals
{
    Money total;
    Money discountAndGift;
};
HandTotals handTotals(const QList<orders::OrderLine> &lines);
// "☆位置:<place> 卡单号:<card> 总金额:<total> 折送:<discount>)".
QString handTotalsCaption(const OrderHand &hand, const HandTotals &totals);

// A person chosen in a dialog; both empty when the dialog was left.
struct PersonChoice
{
    QString code;
    QString name;
};

// What the adders ask of the order window: the technician choice on a new
// line, the employee picker and the operator's messages.
class OrderHost
{
public:
    virtual ~OrderHost() = default;
    // The choice on a new line: "y" when a technician was chosen (the line
    // then carries the choice, and claim holds what the adder writes with
    // the line in one transaction), "n" or empty when the choice was left.
    virtual QString chooseTechnician(orders::OrderLine &line, std::optional<dispatch::TechnicianClaim> &claim) = 0;
    virtual PersonChoice chooseEmployee(const QString &prompt) = 0;
    virtual void information(const QString &text) = 0;
};

// The four adders of the order window and the two operations that drive
// them. Each adder builds its line through the order-line defaults, applies
// the special price of the moment, asks for the technician, the commission
// employee and the salesman where the item calls for them, and writes the
// line. An adder answers false when nothing was left behind.
class OrderAdders
{
public:
    // The front-desk settings rows (the warehouse and salesman rules of this
    // computer, the special-price rule of the store) are read at each use,
    // as the settings screens may change them meanwhile; without them those
    // rules are off.
    OrderAdders(const OperatorDesk &desk, const TMz_Dm *settings, OrderHost &host);

    // The window's state the adders read and write.
    OrderHand hand;
    QString CurPosName, BuziDate, BanCiName;
    QString DialogResult, DialogPersonName;
    // The service item or good found last, for its bound items.
    QString LastAddedKind, LastAddedCode, LastAddedBindFlag;
    // The key of the line written last (the grid selects it).
    QString lastLineLsh;

    bool AddNorItem(const QString &code, double quantity, bool give);
    bool AddTimItem(const QString &code, double quantity, bool give);
    bool AddWatItem(const QString &code, double quantity, bool give);
    // The set line and all its parts are written in one transaction: a set
    // whose part is missing from the catalogue leaves nothing.
    bool AddSetItem(const QString &code, double quantity, bool give);

    // An item button: the adder of the kind ("NOR", "WAT", "TIM", "SET"),
    // one unit, then the item's bound items. False when nothing was added.
    bool AddItemByCode(const QString &kind, const QString &code);
    // Gives, sells or gives away against ordered lines the items bound to
    // the item added last; then forgets that item.
    void AddBoundItems();
    void forgetLastAdded();

    // Which adder a match of the code entry or a count-card button takes:
    // a service item of the timed category is a timed line.
    bool addMatch(const QString &kind, const QString &typeId, const QString &code);

    // Where a line of the current hand is ordered, by whom and when.
    orders::OrderPlace place() const;

private:
    QString referenceTime() const;
    void applySpecialPrice(orders::OrderLine &line, const QString &kind);
    void salesmanRule(orders::OrderLine &line, const QString &isSaleTc, const QString &isChoiceSaler);
    void commissionEmployee(orders::OrderLine &line, const QString &prompt);
    PersonChoice chooseEmployee(const QString &prompt);
    void write(const orders::OrderLine &line);
    void giveAgainst(const QString &kind, const QString &code, double quantity);

    QString localSetting(const char *column) const;
    QString globalSetting(const char *column) const;

    OperatorDesk m_desk;
    const TMz_Dm *m_settings;
    OrderHost &m_host;
    std::optional<bool> m_specialPriceTable;
};

// The salesman of a line: the operator when the item pays a sales bonus
// and this computer writes the salesman itself, else the one chosen when
// the item asks for a choice. True when the operator is the salesman.
bool salesmanIsOperator(const QString &isSaleTc, const QString &isAutoWriteSaler);

// The set item with its sale settings (CY_TaoCai); nullopt when it is not
// there or stopped, or when the store keeps no set items.
std::optional<orders::SetItem> loadSetItem(Db &db, const QString &taoCaiId);
// The parts of a set in the order they were entered.
QList<orders::SetPartDef> loadSetParts(Db &db, const QString &taoCaiId);
// The price of a service item by unit (CY_DishPriceByUnit), if there is one.
std::optional<orders::UnitPrice> loadUnitPrice(Db &db, const QString &dishSn, const QString &unitId);

// Changes the quantity of a line: a given line's given quantity follows, a
// set's parts are marked for production again, and a timed technician
// line's end time moves (its running technician's plate is told). The
// line is read again in the transaction and only the quantity's columns
// are written; `line` then holds the line as written. False when the
// quantity is the line's own or the line is gone. The line names the
// operator given as the one who changed it. Throws DbError.
bool setLineQuantity(Db &db, const Clock &clock, const QString &operatorName, orders::OrderLine &line, double quantity,
                     const QString &handRoomDetailSN);

} // namespace lumba::frontdesk
