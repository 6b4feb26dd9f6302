#pragma once

#include "core/ui/RowTableModel.h"
#include "hr/HrRows.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

class QCheckBox;
class QLabel;
class QTableView;

namespace lumba::hr {

// The employee list: the employees of the operator's company and its
// branches, or of the company or department chosen in the tree, on the
// job only unless "含非在职" is ticked; the editor opens on a row.
class TFrmHR_Employe : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TFrmHR_Employe(AppContext &ctx, QWidget *parent = nullptr);

    QCheckBox *EdtOnLine = nullptr;
    QTableView *grid = nullptr;
    QLabel *lblFooter = nullptr;
    RowTableModel<Employee> *model() const { return m_model; }

    // Lists the employees matching the condition (on the job only while
    // EdtOnLine is unticked), ordered by ShowOrder.
    void OpenEmployeeList(const SqlFilter &condition);
    // Lists what the query panel's statement selects.
    void openQuery(const HrListQuery &query);
    // Opens the editor modally: "add" for a new employee, else the current row.
    void ShowEmpDetailFrom(const QString &mode);

    void btnAddClick();
    void BtnSaveClick();
    void btnFindClick();
    void btnPrintGridClick();
    void btnExportClick();

    static QStringList reportTitle();

protected:
    void showEvent(QShowEvent *e) override;
    void tvChange(QTreeWidgetItem *item) override;

private:
    void setRows(const SqlFilter &filter);
    void updateFooter();

    RowTableModel<Employee> *m_model = nullptr;
    bool m_opened = false;
};

} // namespace lumba::hr
