#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/Reminders.h"

class QTableView;

namespace lumba::customer {

// 今日提醒: whom to call or watch today, on six tabs: birthdays, low
// balances, members who stay away, cards that expire, many points and
// locker hires that end. The settings are read at each opening; the tabs
// the settings turn off are hidden. Enter closes it.
class TFrmCs_TodayAwoke : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_TodayAwoke(AppContext &ctx, QWidget *parent = nullptr);

    QTabWidget *RzPgc = nullptr;
    QWidget *tbBrithDay = nullptr;
    QWidget *tbCardYuMoney = nullptr;
    QWidget *tbIntervalClient = nullptr;
    QWidget *tbOutofDate = nullptr;
    QWidget *tbJiFen = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *gridBirthday = nullptr;
    QTableView *gridBalance = nullptr;
    QTableView *gridAbsence = nullptr;
    QTableView *gridExpiry = nullptr;
    QTableView *gridPoints = nullptr;
    QTableView *gridLockers = nullptr;

    void FormShow();
    const TodayReminders &reminders() const { return m_reminders; }
    bool tabShown(QWidget *tab) const;

protected:
    void firstShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *e) override;

private:
    TodayReminders m_reminders;
    RowTableModel<ReminderCard> *m_birthdays = nullptr;
    RowTableModel<ReminderCard> *m_balances = nullptr;
    RowTableModel<ReminderCard> *m_absent = nullptr;
    RowTableModel<ReminderCard> *m_expiring = nullptr;
    RowTableModel<ReminderCard> *m_points = nullptr;
    RowTableModel<ReminderHire> *m_lockers = nullptr;
};

} // namespace lumba::customer
