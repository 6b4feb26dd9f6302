#pragma once

#include "core/ui/RowTableModel.h"
#include "hr/HrRows.h"
#include "hr/TimeClockTerminals.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QTableView;

namespace lumba {
class TimeClockDevice;
}

namespace lumba::hr {

// Writes employees' cards into a time clock ("员工写卡"): the employees of
// the tree's company or department who started on or after the date, found
// by date and number, and every registered terminal; 连接... connects to
// the current terminal, 写入工卡号到设备 writes the current employee with
// his card number and name to the terminal connected to.
class TFrmKQ_EmployeWriteCard : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TFrmKQ_EmployeWriteCard(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmKQ_EmployeWriteCard() override;

    QDateEdit *EdtWorkDate = nullptr; // "上岗日期"; blank: any date
    QLineEdit *EdtEmployeSN = nullptr;
    QPushButton *btnChoiceEmpID = nullptr;
    QTableView *gridEmploye = nullptr;
    QTableView *gridMachine = nullptr;
    QPushButton *btnConnect = nullptr;
    QPushButton *btnWriteCardCode = nullptr;

    RowTableModel<Employee> *employees() const { return m_employees; }
    RowTableModel<TerminalRow> *terminals() const { return m_terminals; }
    const TerminalConnection &connection() const { return m_connection; }
    TimeClockDevice &device() const { return *m_device; }

    void FormShow();
    // The employees of the condition who started on or after the date
    // (when one is set), in their list order.
    void OpenEmployeeList(const SqlFilter &condition);
    // The tree's node chosen: its company's or department's employees.
    void TvChange();
    void btnFindClick();
    void btnChoiceEmpIDButtonClick();
    void btnConnectClick();
    void btnWriteCardCodeClick();
    void WriteCardToTerminal();

protected:
    void firstShow() override { FormShow(); }
    void tvChange(QTreeWidgetItem *) override { TvChange(); }

private:
    void showEmployees(QList<Employee> rows);
    SqlFilter storeFilter() const;

    RowTableModel<Employee> *m_employees = nullptr;
    RowTableModel<TerminalRow> *m_terminals = nullptr;
    std::unique_ptr<TimeClockDevice> m_device;
    TerminalConnection m_connection;
};

} // namespace lumba::hr
