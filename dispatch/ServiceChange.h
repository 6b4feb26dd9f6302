#pragma once

#include "core/OperatorDesk.h"
#include "core/Money.h"
#include "dispatch/ServiceLineRules.h"
#include "orders/OrderLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace lumba {
class Prompter;
}

namespace lumba::dispatch {

// The kind of service of a line changed after dispatch: 轮钟, 点钟, 跳牌,
// 留牌, Call钟, or "加钟", which turns the line into an add-clock line of
// its own kind. Price, service length, end time and commission follow; the
// line is written and every plate of its technician shows the new kind.
class ShiftKindChange
{
public:
    // Refusals and questions go through the prompter.
    ShiftKindChange(const OperatorDesk &desk, Prompter &prompter);

    // Starts from the line's kind (轮钟 when it has none).
    void open(const orders::OrderLine &line);
    const orders::OrderLine &line() const { return m_line; }

    const QString &shiftKind() const { return m_shiftKind; }
    void setShiftKind(const QString &kind) { m_shiftKind = kind; }
    // The six kinds of the buttons F1 to F6, in order; the last is "加钟".
    static const QStringList &kinds();
    static QString kindCaption(int index);
    // The button that shows pressed for a kind: an add-clock form presses "加钟".
    static int buttonOf(const QString &kind);

    void setSupervisor(const QString &code, const QString &name) { m_supervisor.set(code, name); }
    const QString &adminName() const { return m_supervisor.name(); }

    // OK. True when the line was changed and written (the dialog closes);
    // a refusal shows its message and changes nothing. DbError passes on
    // with nothing written.
    bool accept();

    // An add-clock line's kinds from the line's detail kind (OldShift).
    static std::pair<QString, QString> addClockKinds(const QString &oldShift);

private:
    OperatorDesk m_desk;
    Prompter &m_prompter;
    orders::OrderLine m_line;
    QString m_shiftKind;
    KindSupervisor m_supervisor;
};

// A service item a line may change to (CY_DishDetail, needing a
// technician, not stopped).
struct ReplacementItem
{
    QString DishSN;
    QString DishName;
    QString DishTypeName;
    Money Price;
    int TimeMuch = 0;
};

// The item of a technician line replaced by another that needs a
// technician: the new item's properties, price (with its promotion),
// length and commission; the old name stays in the line's memo. The line is
// written, the change logged ("HF") and the plate shows the new service.
class ServiceItemChange
{
public:
    // Refusals go through the prompter.
    ServiceItemChange(const OperatorDesk &desk, Prompter &prompter);

    void open(const orders::OrderLine &line);
    const orders::OrderLine &line() const { return m_line; }
    const QList<ReplacementItem> &items() const { return m_items; }

    // Replaces the line's item by the item of that row. False (nothing
    // changes) when the row is not in the list or the item is gone.
    // DbError passes on with nothing written.
    bool accept(int row);

private:
    QString promotionTime();

    OperatorDesk m_desk;
    Prompter &m_prompter;
    orders::OrderLine m_line;
    QList<ReplacementItem> m_items;
};

// The end of a service: start "HH:mm" plus minutes × quantity, rounded to
// the nearest minute (a half to the even minute), past midnight as "HH:mm".
// Empty when the start is not a time.
QString serviceEndTime(const QString &start, int minutes, double number);

} // namespace lumba::dispatch
