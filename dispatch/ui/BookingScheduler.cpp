/*
 * Draws a booking schedule in one of three layouts: a single day with a column per resource on a
 * 24-hour axis, a week of seven date columns, or a week with a row per resource. setContent stores
 * the events and the day, and refresh updates the period label and asks the SchedulerCanvas to lay
 * out again for the scroll area's usable width. The canvas works out every rectangle once per
 * layout (grid lines, headers, axis labels and one Box per booking); paintEvent only draws those,
 * and tooltips hit-test the boxes. The arrow buttons move by a day or a week, and "today" returns
 * to the first day ever given.
 */
#include "dispatch/ui/BookingScheduler.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

// At 26 px per half hour an hour is 52 px, so a full day is 1248 px below the 30 px header.
constexpr int kHeaderHeight = 30;
constexpr int kTimeAxisWidth = 56;
constexpr int kHalfHourHeight = 26;
constexpr int kLineHeight = 18;
constexpr int kResourceColumnWidth = 180;
constexpr int kResourceLabelWidth = 120;
constexpr int kMinDayWidth = 110;

// dayOfWeek runs from 1 (Monday) to 7, so it indexes the weekday names at one less.
QString dayCaption(const QDate &d)
{
    static const char *const weekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // A scheduler resized before it is given its day lays out invalid
    // dates, whose day of the week is 0.
    if (!d.isValid())
        return QString();
    return d.toString(QStringLiteral("MM-dd ")) + QString::fromUtf8(weekdays[d.dayOfWeek() - 1]);
}

QColor statusColour(const QString &status)
{
    // Locked bookings hold their technician already: a warmer colour.
    return status.trimmed() == QLatin1String("3") ? QColor(255, 224, 178) : QColor(207, 226, 255);
}

// The lines a booking shows: its time, then its caption's lines.
QStringList eventLines(const SchedulerEvent &e)
{
    // The first line is "HH:mm-HH:mm" and the resource code; the caption follows, split on any run
    // of CR/LF with empty lines dropped.
    QStringList lines{e.start.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') + e.finish.toString(QStringLiteral("HH:mm"))
                      + QLatin1Char(' ') + e.resource};
    for (const QString &l : e.caption.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        lines << l.trimmed();
    return lines;
}

// The overlap is half-open, so a booking ending at exactly midnight is not on the next day: 22:00
// to 00:00 shows only on its first day.
bool onDay(const SchedulerEvent &e, const QDate &d)
{
    const QDateTime dayStart(d, QTime(0, 0));
    const QDateTime dayEnd = dayStart.addDays(1);
    return e.start < dayEnd && e.finish > dayStart;
}

} // namespace

// The drawing surface inside the scroll area.
class SchedulerCanvas : public QWidget
{
public:
    // Mouse tracking lets tooltip events arrive; the opaque-paint attribute holds because
    // paintEvent fills the whole rect white first.
    explicit SchedulerCanvas(BookingScheduler *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("SchedulerCanvas"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Lays out the content for the width available and sets the height.
    void relayout(int width)
    {
        // Boxes are cleared here; the other lists are cleared by beginLayout inside each layout.
        m_boxes.clear();
        const SchedulerContent &c = m_owner->content();
        const QList<SchedulerEvent> events = m_owner->shownEvents();
        int height = 0;
        switch (c.layout) {
        case SchedulerLayout::DayByResource:
            height = layoutDay(c, events, width);
            break;
        case SchedulerLayout::WeekByDate:
            height = layoutWeekByDate(events, width);
            break;
        case SchedulerLayout::WeekByResource:
            height = layoutWeekByResource(c, events, width);
            break;
        }
        // The minimum size makes the scroll area scroll sideways once the viewport is narrower
        // than the layout needs.
        setMinimumSize(m_minWidth, height);
        resize(qMax(width, m_minWidth), height);
        update();
    }

    // Example: hourY(8) = 30 + 8 × 2 × 26 = 446.
    int hourY(int hour) const { return kHeaderHeight + hour * 2 * kHalfHourHeight; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(200, 205, 212));
        // Grid, axis and boxes are drawn before the headers, so a sticky header covers any box
        // scrolled under it.
        for (const QRect &r : m_gridLines)
            p.drawRect(r);
        p.setPen(QColor(90, 96, 104));
        for (const auto &[r, text] : m_axis)
            p.drawText(r.adjusted(2, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, text);
        for (const Box &b : m_boxes) {
            p.setPen(QColor(90, 120, 170));
            p.setBrush(statusColour(b.event.status));
            p.drawRoundedRect(b.rect.adjusted(1, 1, -1, -1), 3, 3);
            p.setPen(Qt::black);
            p.drawText(b.rect.adjusted(4, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, eventLines(b.event).join(QLatin1Char('\n')));
        }
        // The day's column captions stay in sight while the hours scroll.
        const int top = m_stickyHeaders ? visibleRegion().boundingRect().top() : 0;
        for (const auto &[r, text] : m_headers) {
            // Only headers at y 0 follow the scroll; in the week-by-resource layout the row labels
            // lie lower and stay put.
            const QRect shown = r.top() == 0 ? r.translated(0, top) : r;
            p.fillRect(shown.adjusted(1, 1, 0, 0), QColor(236, 240, 245));
            p.setPen(QColor(200, 205, 212));
            p.drawRect(shown);
            p.setPen(Qt::black);
            p.drawText(shown.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
        }
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            // The first box under the pointer wins; its message follows the lines after a blank
            // line, with its line breaks collapsed too.
            for (const Box &b : m_boxes) {
                if (b.rect.contains(help->pos())) {
                    QString text = eventLines(b.event).join(QLatin1Char('\n'));
                    if (!b.event.message.isEmpty())
                        text += QStringLiteral("\n\n") + b.event.message.split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                               Qt::SkipEmptyParts).join(QLatin1Char('\n'));
                    QToolTip::showText(help->globalPos(), text, this);
                    return true;
                }
            }
            // Returning true here hides any tip left from a box the pointer has left.
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

private:
    struct Box
    {
        QRect rect;
        SchedulerEvent event;
    };

    void beginLayout()
    {
        m_stickyHeaders = false;
        m_gridLines.clear();
        m_headers.clear();
        m_axis.clear();
    }

    // Lays the day's bookings of one resource column side by side where
    // they overlap.
    void placeInColumn(QList<SchedulerEvent> events, const QDate &day, int x, int width)
    {
        // Greedy lanes: each booking, taken by start, goes into the first lane whose last booking
        // has ended by its start.
        std::sort(events.begin(), events.end(), [](const SchedulerEvent &a, const SchedulerEvent &b) { return a.start < b.start; });
        QList<QDateTime> laneEnds;
        QList<QPair<SchedulerEvent, int>> placed;
        for (const SchedulerEvent &e : events) {
            int lane = 0;
            // Example: A 9:00–10:00 goes in lane 0, B 9:30–11:00 in lane 1, and C 10:00–10:30 back
            // in lane 0 because A's end is not after 10:00.
            while (lane < laneEnds.size() && laneEnds[lane] > e.start)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.append(e.finish);
            else
                laneEnds[lane] = e.finish;
            placed.append({e, lane});
        }
        const int lanes = qMax(1, int(laneEnds.size()));
        // Every booking in the column gets the width shared by the column's total lane count, even
        // one that overlaps nothing.
        const int laneWidth = width / lanes;
        const QDateTime dayStart(day, QTime(0, 0));
        for (const auto &[e, lane] : placed) {
            // Times are clamped to the day; 9:00 gives 32400 × 26 / 1800 = 468, plus the header,
            // for a top of 498.
            const qint64 from = qMax<qint64>(0, dayStart.secsTo(e.start));
            const qint64 to = qMin<qint64>(24 * 3600, dayStart.secsTo(e.finish));
            const int top = kHeaderHeight + int(from * kHalfHourHeight / 1800);
            const int bottom = kHeaderHeight + int(to * kHalfHourHeight / 1800);
            // Boxes are at least two lines (36 px) high so a short booking still shows its time
            // and resource.
            m_boxes.append({QRect(x + lane * laneWidth, top, laneWidth, qMax(bottom - top, kLineHeight * 2)), e});
        }
    }

    int layoutDay(const SchedulerContent &c, const QList<SchedulerEvent> &events, int width)
    {
        beginLayout();
        m_stickyHeaders = true;
        QList<SchedulerResource> resources = c.resources;
        // With no resources, one unnamed column is drawn, and its empty code below matches every
        // booking.
        if (resources.isEmpty())
            resources.append({QString(), QString()});
        const int columns = int(resources.size());
        // Example: a width of 800 with 3 resources gives (800 − 56) / 3 = 248 per column; below
        // 180 the canvas grows wider instead.
        const int columnWidth = qMax(kResourceColumnWidth, (width - kTimeAxisWidth) / columns);
        m_minWidth = kTimeAxisWidth + columns * kResourceColumnWidth;
        const int bottom = hourY(24);
        for (int h = 0; h < 24; ++h) {
            m_axis.append({QRect(0, hourY(h), kTimeAxisWidth, 2 * kHalfHourHeight), QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'))});
            for (int half = 0; half < 2; ++half)
                m_gridLines.append(QRect(kTimeAxisWidth, hourY(h) + half * kHalfHourHeight, columns * columnWidth, kHalfHourHeight));
        }
        for (int i = 0; i < columns; ++i) {
            const int x = kTimeAxisWidth + i * columnWidth;
            const SchedulerResource &r = resources[i];
            m_headers.append({QRect(x, 0, columnWidth, kHeaderHeight),
                              (r.code + QLatin1Char(' ') + r.name).trimmed() + QLatin1Char(' ') + dayCaption(m_owner->shownDay())});
            m_gridLines.append(QRect(x, 0, columnWidth, bottom));
            QList<SchedulerEvent> mine;
            for (const SchedulerEvent &e : events) {
                // Codes match without regard to case; events are already limited to the shown day
                // by shownEvents.
                if (r.code.isEmpty() || e.resource.compare(r.code, Qt::CaseInsensitive) == 0)
                    mine << e;
            }
            placeInColumn(mine, m_owner->shownDay(), x, columnWidth);
        }
        // The height is hourY(24) = 1278 plus one pixel so the last grid line is drawn.
        return bottom + 1;
    }

    // Stacks the bookings of one cell from its top; returns the height used.
    int stackInCell(QList<SchedulerEvent> events, const QRect &cell)
    {
        // Each box is as tall as its lines (18 px each, plus 6) and boxes are stacked with 3 px
        // gaps.
        std::sort(events.begin(), events.end(), [](const SchedulerEvent &a, const SchedulerEvent &b) { return a.start < b.start; });
        int y = cell.top() + 2;
        for (const SchedulerEvent &e : events) {
            const int h = int(eventLines(e).size()) * kLineHeight + 6;
            m_boxes.append({QRect(cell.left() + 2, y, cell.width() - 4, h), e});
            y += h + 3;
        }
        // Example: two 2-line bookings give boxes of 42 px, y ends at top + 92, and 96 is
        // returned; an empty cell returns 6.
        return y - cell.top() + 4;
    }

    int layoutWeekByDate(const QList<SchedulerEvent> &events, int width)
    {
        beginLayout();
        // Days share the width equally but never get narrower than 110 px.
        const int dayWidth = qMax(kMinDayWidth, width / 7);
        m_minWidth = 7 * kMinDayWidth;
        // Every day column is at least 120 px tall; the tallest day's stack sets the height for
        // all seven.
        int height = 120;
        for (int i = 0; i < 7; ++i) {
            const QDate d = m_owner->firstDay().addDays(i);
            QList<SchedulerEvent> mine;
            for (const SchedulerEvent &e : events) {
                if (onDay(e, d))
                    mine << e;
            }
            m_headers.append({QRect(i * dayWidth, 0, dayWidth, kHeaderHeight), dayCaption(d)});
            // A booking across midnight is stacked in both days' cells.
            height = qMax(height, stackInCell(mine, QRect(i * dayWidth, kHeaderHeight, dayWidth, 0)));
        }
        for (int i = 0; i < 7; ++i)
            m_gridLines.append(QRect(i * dayWidth, 0, dayWidth, kHeaderHeight + height));
        return kHeaderHeight + height + 1;
    }

    int layoutWeekByResource(const SchedulerContent &c, const QList<SchedulerEvent> &events, int width)
    {
        beginLayout();
        // The 120 px label column comes first; the seven days share the rest, each at least 110
        // px.
        const int dayWidth = qMax(kMinDayWidth, (width - kResourceLabelWidth) / 7);
        m_minWidth = kResourceLabelWidth + 7 * kMinDayWidth;
        for (int i = 0; i < 7; ++i)
            m_headers.append({QRect(kResourceLabelWidth + i * dayWidth, 0, dayWidth, kHeaderHeight),
                              dayCaption(m_owner->firstDay().addDays(i))});
        int y = kHeaderHeight;
        // Bookings whose resource matches none of the listed resources are not drawn in this
        // layout.
        for (const SchedulerResource &r : c.resources) {
            int rowHeight = 80;
            for (int i = 0; i < 7; ++i) {
                const QDate d = m_owner->firstDay().addDays(i);
                QList<SchedulerEvent> mine;
                for (const SchedulerEvent &e : events) {
                    if (onDay(e, d) && e.resource.compare(r.code, Qt::CaseInsensitive) == 0)
                        mine << e;
                }
                rowHeight = qMax(rowHeight, stackInCell(mine, QRect(kResourceLabelWidth + i * dayWidth, y, dayWidth, 0)));
            }
            // The label is laid out after the row's cells so its height matches the tallest cell,
            // at least 80 px.
            m_headers.append({QRect(0, y, kResourceLabelWidth, rowHeight), (r.code + QLatin1Char('\n') + r.name).trimmed()});
            for (int i = 0; i < 7; ++i)
                m_gridLines.append(QRect(kResourceLabelWidth + i * dayWidth, y, dayWidth, rowHeight));
            y += rowHeight;
        }
        return y + 1;
    }

    BookingScheduler *m_owner;
    QList<Box> m_boxes;
    QList<QRect> m_gridLines;
    QList<QPair<QRect, QString>> m_headers;
    QList<QPair<QRect, QString>> m_axis;
    int m_minWidth = 0;
    bool m_stickyHeaders = false;
};

BookingScheduler::BookingScheduler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BookingScheduler"));
    auto *bar = new QHBoxLayout;
    btnPrior = new QPushButton(QStringLiteral("◀"), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnToday = new QPushButton(QStringLiteral("今天"), this);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    btnNext = new QPushButton(QStringLiteral("▶"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    for (QPushButton *b : {btnPrior, btnToday, btnNext}) {
        b->setMinimumSize(56, 36);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
    }
    lblPeriod = new QLabel(this);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    bar->addWidget(lblPeriod, 1);

    m_scroll = new QScrollArea(this);
    // The canvas keeps the size that relayout gives it rather than being stretched to the
    // viewport.
    m_scroll->setWidgetResizable(false);
    m_canvas = new SchedulerCanvas(this);
    m_scroll->setWidget(m_canvas);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(bar);
    page->addWidget(m_scroll, 1);

    // Scrolling repaints the whole canvas so the sticky headers move down to the new top of the
    // view.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_canvas, qOverload<>(&QWidget::update));
    connect(btnPrior, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(btnToday, &QPushButton::clicked, this, [this] {
        // m_today is the first day ever given to setContent, not the system date.
        m_day = m_today;
        refresh();
    });
}

void BookingScheduler::setContent(const SchedulerContent &content, const QDate &day)
{
    m_content = content;
    m_day = day;
    // Only the first call sets m_today; later calls change the shown day but keep the "today"
    // target.
    if (!m_today.isValid())
        m_today = day;
    refresh();
    // A day starts in the morning on the screen; earlier hours scroll up.
    if (m_content.layout == SchedulerLayout::DayByResource)
        m_scroll->verticalScrollBar()->setValue(m_canvas->hourY(8) - kHeaderHeight);
    else
        m_scroll->verticalScrollBar()->setValue(0);
}

QDate BookingScheduler::firstDay() const
{
    if (m_content.layout == SchedulerLayout::DayByResource)
        return m_day;
    // Weeks start on Monday: a Wednesday (day 3) moves back two days.
    return m_day.addDays(1 - m_day.dayOfWeek());
}

QDate BookingScheduler::lastDay() const
{
    return m_content.layout == SchedulerLayout::DayByResource ? m_day : firstDay().addDays(6);
}

QList<SchedulerEvent> BookingScheduler::shownEvents() const
{
    const QDateTime from(firstDay(), QTime(0, 0));
    const QDateTime to(lastDay().addDays(1), QTime(0, 0));
    QList<SchedulerEvent> out;
    for (const SchedulerEvent &e : m_content.events) {
        // Same half-open overlap as onDay, against firstDay 00:00 up to the midnight after
        // lastDay.
        if (e.start < to && e.finish > from)
            out << e;
    }
    return out;
}

void BookingScheduler::moveBy(int steps)
{
    // Steps are days in the day layout and weeks of seven days in both week layouts.
    m_day = m_day.addDays(m_content.layout == SchedulerLayout::DayByResource ? steps : 7 * steps);
    refresh();
}

void BookingScheduler::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Each resize lays the canvas out again, so columns widen or narrow with the window.
    refresh();
}

void BookingScheduler::refresh()
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    // A single day shows one date; a week shows its Monday and Sunday joined by " 至 ".
    lblPeriod->setText(firstDay() == lastDay() ? firstDay().toString(format)
                                               : firstDay().toString(format) + QStringLiteral(" 至 ") + lastDay().toString(format));
    // The width beside a vertical scroll bar, so that no sideways one is needed.
    m_canvas->relayout(m_scroll->width() - 2 * m_scroll->frameWidth() - m_scroll->verticalScrollBar()->sizeHint().width());
}

} // namespace lumba::dispatch

#include "moc_BookingScheduler.cpp"
