#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::dispatch {

// An open card hang (a KQ_WaiterGpLpLog row with Status "n").
struct CardHangRow
{
    qint64 OpLsh = 0;
    QString WaiterCode;
    QString WaiterName;
    QString StartDate;
    QString StartTime;
    QString PosName;
    QString Operator;
};
// The open card hangs by technician code, as the kiosk lists them.
QList<CardHangRow> openCardHangs(Db &db);
// A technician's latest open card hang.
std::optional<CardHangRow> openCardHangOf(Db &db, const QString &waiterCode);

// True when the store hangs and drops plates by card (isWaiterSkGlp "y"
// or "t"); otherwise the card box is hidden and swipes do nothing.
bool cardSwipesHangAndDrop(Db &db);

// Card-swipe hang and drop of one window (the status view or the kiosk):
// a technician's shift card goes on duty when he has no open card hang and
// off duty when he has one. The store's isWaiterSkGlp chooses the rule,
// read at every swipe:
//  - "y" (last order): a hang hangs his whole shift roster in its last drop
//    order, the members who have not swiped yet circled; a drop circles his
//    plates;
//  - "t" (first come): a hang appends him at the tail of each of his
//    queues; a drop takes his plates out (a plate serving, reserved or
//    locked stays marked dropped and leaves when free).
// The result is the text of the window's memo, never a message box. A swipe
// runs in one transaction; a database failure leaves everything as it was
// and says so in the memo.
class CardSwipeDesk
{
public:
    CardSwipeDesk(Db &db, const Clock &clock, QString machineName);

    // Written into the card log as who took the swipe: the logged-in
    // operator; empty on the kiosk, where the technician's own name is written.
    QString operatorName;
    // Business date "yyyy-MM-dd" of the window, for the blank-board-first placement.
    QString businessDate;
    // The memo line of a technician on leave or on a day off who swipes to
    // hang (first-come rule).
    QString leaveRefusal = QStringLiteral("  状态:已请休假,请先销假,再挂牌");

    struct Result
    {
        bool handled = false; // false: no card mode, or nothing typed
        bool failed = false;  // the database failed; nothing was changed
        QStringList memo;     // the memo's lines
        bool hung = false;    // a card hang was written
        bool dropped = false; // the open card hang was closed
        QString waiterCode;   // whose, when hung or dropped
        QString memoText() const { return memo.join(QLatin1Char('\n')); }
    };

    // Enter in the card box with this text: the rule the settings hold now.
    Result swipe(const QString &cardText);
    // The swipe under rule "t" (first come) and under rule "y" (last order).
    Result SwipeHangDropFirstCome(const QString &cardText);
    Result SwipeHangDropLastOrder(const QString &cardText);

    // The window's memory of its last card drop (a technician may not hang
    // again at once), and the technician of the swipe in hand.
    QString LastDropWaiterCode;
    QString LastDropDate; // "yyyy-MM-dd"
    QString LastDropTime; // "HH:mm"
    QString SwipeWaiterCode;

private:
    class Memo;
    struct Swiper;

    Result swipeUnder(const QString &cardText, bool lastOrder);
    static Result failedSwipe(const QString &card);
    bool drop(const Swiper &who, qint64 openRow, const QString &startDate, const QString &startTime, Memo &memo);
    void hangFirstCome(const Swiper &who, Memo &memo);
    void hangLastOrder(const Swiper &who, Memo &memo);
    void hangShiftIntoQueue(const QString &waiterBanCiId, const QString &waiterGroupId);
    void writeHangRow(const Swiper &who);

    Db &m_db;
    const Clock &m_clock;
    QString m_machineName;
    bool m_lastOrder = false;
    QString m_hungCode; // the technician whose hang this swipe wrote
};

} // namespace lumba::dispatch
