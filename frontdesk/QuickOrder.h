#pragma once

#include "core/OperatorDesk.h"
#include "dispatch/WaiterPlate.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace lumba {
class Db;
class Prompter;
struct BusinessDaySettings;
struct TMz_Dm;
} // namespace lumba

// The quick order ("下单派工"): one technician service put on one place and
// one or more technicians sent to it in a single save, opening a hand on
// the place when none is open. The window reads its boxes into a form and
// calls QuickOrder; everything that touches the database is here.
namespace lumba::frontdesk {

// Filters of the technician list.
namespace TechnicianFilter {
inline const QString Women = QStringLiteral("NV");
inline const QString Men = QStringLiteral("NAN");
inline const QString All = QStringLiteral("ALL");
} // namespace TechnicianFilter

// The sex text of a filter ("女" for NV, "男" for NAN, empty otherwise).
QString sexOfFilter(const QString &filter);

// A service item that needs a technician, as the item list shows it.
struct QuickItem
{
    QString DishSN;
    QString DishName;
    QString WaiterGroupID; // the item's default queue
    QString isShiftRule;
    QString isNeedWaiter;
    QString isTime;
    int TimeMuch = 0;
};

// The items that need a technician and are not stopped, by DishSN.
QList<QuickItem> quickItems(Db &db);
// The items whose code begins with the typed text, taken literally
// (without regard to case, as the database compares codes).
QList<QuickItem> itemsWithPrefix(const QList<QuickItem> &items, const QString &typed);

// A technician queue for the queue chooser.
struct QuickQueue
{
    QString WaiterGroupID;
    QString WaiterGroupName;
};
QList<QuickQueue> quickQueues(Db &db);

// The plates of a queue in queue order; with freeOnly only those that can
// be sent out (idle, reserved, Call钟-reserved); filter NV or NAN keeps one sex.
QList<dispatch::WaiterPlate> listTechnicians(Db &db, const QString &waiterGroupId, bool freeOnly, const QString &filter);
// The plates of a queue that can be sent out and have not served on the
// business date (白板技师).
QList<dispatch::WaiterPlate> listUnservedTechnicians(Db &db, const QString &waiterGroupId, const QString &buziDate);

// An open hand of the place, as the hands panel shows it.
struct PlaceHand
{
    QString KTSN;
    QString YKSN;
    QString DishCardSn;
    QString Linkman;
    int PersonNum = 0;
    QString OpenTime;
    QString isMulKTSN; // the tick "选择"
    QString DiningRoomSN;
    QString RoomDetailName;
    QString RoomDetailSN;
    bool ticked() const;
};
// The hands open on the place (status 3 or 8, not settled or cancelled),
// hands of one bill next to each other.
QList<PlaceHand> placeHands(Db &db, const QString &roomDetailSN);
// The tick of a hand is kept in the hand row itself.
void setHandTick(Db &db, const QString &yksn, bool ticked);
// How many guests (bills) the ticked hands stand for.
int tickedBills(const QList<PlaceHand> &hands);

// The job numbers of the technician box: the pieces between "+" signs,
// trimmed, empty pieces dropped.
QStringList jobNumbers(const QString &box);
// The box with codes appended, "+" between them.
QString appendJobNumbers(const QString &box, const QStringList &codes);

// The automatic pick of one sex: as many free technicians of that sex, in
// list order, as the sex's count asks for beyond the codes of that sex
// already in the box. Codes already in the box are not picked twice.
// The sex of a typed code comes from the list, else from its plates.
QStringList autoPickTechnicians(Db &db, const QList<dispatch::WaiterPlate> &list, const QString &box, int sexCount,
                                const QString &filter);

// The clock of a technician line.
struct TechnicianClock
{
    QString WaiterPzTime;
    QString SvrStartTime;
    QString SvrEndTime;
    QString WaiterQiZhongFlag;
    QString serviceText; // what the plate shows
};
// A timed item with the automatic clock runs from now for its minutes; a
// timed item without it waits at "00:00"; an item that is not timed counts
// as started without times.
TechnicianClock technicianClock(bool timed, int timeMuch, bool autoWriteShiftTime, const QTime &now);
// OldShift of a technician line: "场外留牌" or "场内留牌" for a kept plate
// by what the plate showed, else empty.
QString keptPlateOldShift(const QString &shiftKind, const QString &plateSvrShift);

// Where the focus goes after a refusal.
enum class QuickFocus { None, Place, Item, Women, Technicians, Card };

// What the window holds when it saves.
struct QuickOrderForm
{
    QString itemCode;
    QString waiterCodes;
    QString placeCode;
    QString womenText;
    QString menText;
    QString cardText;
    QString shiftKind; // CurShiftKind
    QString waiterGroupId; // the queue chosen in the queue chooser
    QString auditorCode;
    QString auditorName;
    QList<dispatch::WaiterPlate> technicianList; // the list as shown
};

struct QuickSaveResult
{
    bool saved = false;
    QuickFocus focus = QuickFocus::None;
    bool showCardBox = false; // the card box and its label are to be shown
    QList<orders::OrderLine> dispatched; // the technician lines written, for the slips
};

// One quick-order window's work: the saves and the lines it wrote.
class QuickOrder
{
public:
    // Messages and questions go through the prompter; the front-desk
    // settings rows are read at each save.
    QuickOrder(const OperatorDesk &desk, Prompter &prompter, const TMz_Dm &settings);

    // The business date and shift (false when they cannot be computed),
    // then the ending of expired services (its errors are ignored).
    bool start(const BusinessDaySettings &day);

    // One attempt to save the order: every check first, then the hand,
    // its beds and bound item, the reservations taken, the lines and the
    // plate moves in one transaction. A refused or failed attempt writes
    // nothing. Messages and questions go through the prompter.
    // Database errors pass on (DbError) with nothing written.
    QuickSaveResult SaveDispatch(const QuickOrderForm &form);

    // Every line written by this window since it opened, in order.
    const QList<orders::OrderLine> &lines() const { return m_lines; }

    QString BuziDate;
    QString BanCiName;

    // Tests: runs inside the transaction right after the hand row is
    // written (to force a failure there).
    std::function<void()> afterHandWritten;

private:
    struct Attempt;
    QuickSaveResult refuse(QuickFocus focus, const QString &text, bool warning, bool showCard = false);
    // A refusal met inside the save's transaction, shown once it is over.
    struct Refusal
    {
        bool pending = false;
        QuickFocus focus = QuickFocus::Place;
        QString text;
        bool warning = false;
        bool showCard = false;
        QuickSaveResult set(QuickFocus f, const QString &t, bool w, bool card = false)
        {
            pending = true;
            focus = f;
            text = t;
            warning = w;
            showCard = card;
            QuickSaveResult r;
            r.focus = f;
            r.showCardBox = card;
            return r;
        }
    };
    QuickSaveResult writeDispatch(Attempt &a);
    QuickSaveResult writeInTransaction(Attempt &a, Refusal &refusal);
    // Why a technician whose plate went from the status the checks saw to
    // the one it holds now cannot be sent; empty when he still can.
    QString claimRefusal(const Attempt &a, const QString &code, int seen, int now) const;
    orders::OrderLine technicianLine(Attempt &a, const QString &code);
    void applyBoundItems(Attempt &a, const orders::OrderLine &tl, QList<orders::OrderLine> &lines);
    bool appendServiceItem(Attempt &a, QList<orders::OrderLine> &lines, const orders::OrderLine &at, double quantity,
                           bool give, const QString &code);
    bool appendWaterItem(Attempt &a, QList<orders::OrderLine> &lines, const orders::OrderLine &at, double quantity,
                         bool give, const QString &code);

    OperatorDesk m_desk;
    Prompter &m_prompter;
    const TMz_Dm &m_settings;
    QList<orders::OrderLine> m_lines;
};

} // namespace lumba::frontdesk
