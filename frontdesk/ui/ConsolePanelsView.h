#pragma once

#include "frontdesk/ConsolePanels.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace lumba {
class AppContext;
class RowModelBase;
template <typename Row>
class RowTableModel;
} // namespace lumba

namespace lumba::frontdesk {

// The left side of the console: the technician status query, the
// end-of-service hints (a memo the query also writes into) and the day's
// due reservations. Read-only; database failures are written to the log.
class TConsoleInfoPanel : public QWidget
{
    Q_OBJECT
public:
    TConsoleInfoPanel(AppContext &ctx, std::function<QString()> buziDate, QWidget *parent = nullptr);

    QLineEdit *EdtWaiterCode = nullptr;
    QPlainTextEdit *MemoAlert = nullptr;
    QTableView *DueGrid = nullptr;
    QTimer *TimerAlertTimer = nullptr;

    // Enter in the code box: the status of the technician typed.
    void ShowWaiterStatus();
    // The end-of-service list, when this computer asks for it.
    void TimerAlert();
    void ShowDueReservations();
    // Starts the end-of-service timer at this computer's frequency and runs
    // the list once.
    void start();
    const QList<DueReservation> &dueRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    std::function<QString()> m_buziDate;
    RowTableModel<DueReservation> *m_due = nullptr;
};

// The member tabs below the bill grid: the history of the card of the
// current hand, shown only when the hand has a member card.
class TConsoleMemberTabs : public QObject
{
    Q_OBJECT
public:
    TConsoleMemberTabs(AppContext &ctx, QTabWidget *pages);

    // The card of the current hand; empty hides the tabs.
    void setCardCode(const QString &cardCode);
    QString cardCode() const { return m_cardCode; }
    // Every date picker to the day given (the console's show).
    void setDates(const QDate &day);

    // The tabs, in their order after "当前消费".
    enum Tab { CardLog, Visits, Points, Complaints, Reservations, Lockers, TabCount };
    QWidget *page(Tab tab) const { return m_pages[tab]; }
    QTableView *grid(Tab tab) const { return m_grids[tab]; }
    QTableView *visitLinesGrid() const { return m_visitLines; }
    QDateEdit *fromDate(Tab tab) const { return m_from[tab]; }
    QDateEdit *toDate(Tab tab) const { return m_to[tab]; }
    QPushButton *queryButton(Tab tab) const { return m_query[tab]; }
    // The rows the tab's grid shows.
    int rowCount(Tab tab) const;

    void pageChanged(int index);
    void query(Tab tab);

private:
    void showVisitLines();
    // The tab's model with the rows of its kind.
    template <typename Row>
    RowTableModel<Row> *model(Tab tab) const;
    template <typename Row>
    void show(Tab tab, QList<Row> rows);

    AppContext &m_ctx;
    QTabWidget *m_tabs;
    QString m_cardCode;
    QWidget *m_pages[TabCount] = {};
    QTableView *m_grids[TabCount] = {};
    RowModelBase *m_models[TabCount] = {};
    QDateEdit *m_from[TabCount] = {};
    QDateEdit *m_to[TabCount] = {};
    QPushButton *m_query[TabCount] = {};
    QTableView *m_visitLines = nullptr;
    RowTableModel<VisitLineRow> *m_lines = nullptr;
};

} // namespace lumba::frontdesk
