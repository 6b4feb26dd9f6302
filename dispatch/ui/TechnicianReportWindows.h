/*
 * Declares four report windows built on TechnicianReportWindow. Each one overrides runSearch and
 * exposes its result tables as RowTableModel pointers through read-only accessors. The coach-hours
 * window holds three tables instead of two, and it also has a public item edit, a showEvent
 * override and a flag that starts false.
 */
#pragma once

#include "dispatch/ui/TechnicianReportWindow.h"

namespace lumba {

// A forward declaration is enough here because the header only holds pointers to RowTableModel, so
// its definition is not pulled into every file that includes this one.
template <typename Row>
class RowTableModel;

// Service commission: lines paid per service, per technician and in detail.
class TFrmJs_ItemServiceTcFx : public TechnicianReportWindow
{
    Q_OBJECT
public:
    explicit TFrmJs_ItemServiceTcFx(AppContext &ctx, QWidget *parent = nullptr);
    // The accessors hand out the raw model pointers without transferring them, and each pointer is
    // null until something assigns it.
    RowTableModel<dispatch::ServiceTcTotal> *totals() const { return m_totals; }
    RowTableModel<dispatch::ServiceTcLine> *lines() const { return m_lines; }

protected:
    // This is the search hook the base class declares; each window overrides it with its own query
    // over the Db and the shared technician search criteria.
    void runSearch(Db &db, const dispatch::TechnicianSearch &search) override;

private:
    RowTableModel<dispatch::ServiceTcTotal> *m_totals = nullptr;
    RowTableModel<dispatch::ServiceTcLine> *m_lines = nullptr;
};

// Sales performance: lines counted as performance, per technician and in detail.
class TFrmJs_ItemSaleTcFx : public TechnicianReportWindow
{
    Q_OBJECT
public:
    explicit TFrmJs_ItemSaleTcFx(AppContext &ctx, QWidget *parent = nullptr);
    RowTableModel<dispatch::SaleTcTotal> *totals() const { return m_totals; }
    RowTableModel<dispatch::SaleTcLine> *lines() const { return m_lines; }

protected:
    void runSearch(Db &db, const dispatch::TechnicianSearch &search) override;

private:
    RowTableModel<dispatch::SaleTcTotal> *m_totals = nullptr;
    RowTableModel<dispatch::SaleTcLine> *m_lines = nullptr;
};

// Technician changes (rebounds): per replaced technician and in detail.
class TFrmJs_WaiterChangeFx : public TechnicianReportWindow
{
    Q_OBJECT
public:
    explicit TFrmJs_WaiterChangeFx(AppContext &ctx, QWidget *parent = nullptr);
    RowTableModel<dispatch::WaiterChangeTotal> *totals() const { return m_totals; }
    RowTableModel<dispatch::WaiterChangeLine> *lines() const { return m_lines; }

protected:
    void runSearch(Db &db, const dispatch::TechnicianSearch &search) override;

private:
    RowTableModel<dispatch::WaiterChangeTotal> *m_totals = nullptr;
    RowTableModel<dispatch::WaiterChangeLine> *m_lines = nullptr;
};


// Personal-coach hours: per coach, in detail and per coach and item; the
// search runs once when the window opens.
class TFrmQT_TeacherWorkLog : public TechnicianReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_TeacherWorkLog(AppContext &ctx, QWidget *parent = nullptr);
    // This public edit is declared only on the coach window, and it defaults to null like the
    // models.
    QLineEdit *EdtItem = nullptr;
    RowTableModel<dispatch::CoachHoursTotal> *totals() const { return m_totals; }
    RowTableModel<dispatch::CoachHoursLine> *lines() const { return m_lines; }
    RowTableModel<dispatch::CoachItemTotal> *itemTotals() const { return m_items; }

protected:
    // This window also overrides showEvent, which the other three do not; it is paired with the
    // m_shown flag below.
    void showEvent(QShowEvent *e) override;
    void runSearch(Db &db, const dispatch::TechnicianSearch &search) override;

private:
    RowTableModel<dispatch::CoachHoursTotal> *m_totals = nullptr;
    RowTableModel<dispatch::CoachHoursLine> *m_lines = nullptr;
    RowTableModel<dispatch::CoachItemTotal> *m_items = nullptr;
    // The flag starts false; it is the only state here beyond the three model pointers.
    bool m_shown = false;
};

} // namespace lumba
