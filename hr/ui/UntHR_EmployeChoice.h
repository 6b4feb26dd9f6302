#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "hr/HrRows.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::hr {

// The employee picker: an employee number typed (or entered on the number
// pad), or an employee chosen in the list of a company or department of
// the tree. The caller sets TitleText, shows it modally and reads the out
// fields; an empty EmployeSN means nothing was chosen.
class TFrmHR_EmployeChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHR_EmployeChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString TitleText;
    QString HotelID;
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentSN;
    QString DepartmentName;
    QString ShiftCardCode;

    QLabel *lblNumberPad = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;
    QTreeWidget *Tv = nullptr;
    QTableView *grid = nullptr;
    RowTableModel<Employee> *model() const { return m_model; }

    void btnOKClick();
    void btnExitClick();
    void lblNumberPadClick();
    void tvChange(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listEmployees(const SqlFilter &filter);

    RowTableModel<Employee> *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumba::hr
