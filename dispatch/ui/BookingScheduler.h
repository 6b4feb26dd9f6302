#pragma once

#include "dispatch/ReservationList.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace lumba::dispatch {

class SchedulerCanvas;

// The bookings drawn in time: a day with a column per resource and the
// hours down the side, or a week of seven day columns (bookings listed in
// each day) or one row of seven days per resource. The bar above moves
// the shown period and comes back to today.
class BookingScheduler : public QWidget
{
    Q_OBJECT
public:
    explicit BookingScheduler(QWidget *parent = nullptr);

    // Shows the content from the period holding `day`.
    void setContent(const SchedulerContent &content, const QDate &day);
    // The day "今天" comes back to (the day of the first content otherwise).
    void setToday(const QDate &day) { m_today = day; }
    const SchedulerContent &content() const { return m_content; }
    QDate shownDay() const { return m_day; }
    // The first and last day shown.
    QDate firstDay() const;
    QDate lastDay() const;
    // The bookings drawn in the period shown.
    QList<SchedulerEvent> shownEvents() const;

    QPushButton *btnPrior = nullptr;
    QPushButton *btnToday = nullptr;
    QPushButton *btnNext = nullptr;
    QLabel *lblPeriod = nullptr;

    void moveBy(int steps);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void refresh();

    SchedulerContent m_content;
    QDate m_day;
    QDate m_today;
    QScrollArea *m_scroll = nullptr;
    SchedulerCanvas *m_canvas = nullptr;
};

} // namespace lumba::dispatch
