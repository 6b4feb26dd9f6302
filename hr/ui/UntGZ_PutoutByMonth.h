#pragma once

#include "hr/ui/UntPub_UntHRrightMain.h"
#include "hr/ui/WageScreens.h"

class QLineEdit;
class QTableView;

namespace lumba::hr {

// The monthly payroll of the employees who are not technicians: shows the
// typed month's rows of the chosen tree node, generates the month from the
// base wage standards, takes corrections typed into the grid, recalculates
// the totals, shows the footer sums, deletes, prints and exports.
class TFrmGZ_PutoutByMonth : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TFrmGZ_PutoutByMonth(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtYear = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnReCalc = nullptr;
    QPushButton *btnSum = nullptr;
    QTableView *DBGrid1 = nullptr;
    WageSheetModel *model() const { return m_model; }
    WageGridEdits *edits() const { return m_edits; }

    // The typed month's rows of the node last chosen.
    void OpenPutoutList();
    // ">>工资查询": every department's rows of the typed month.
    void btnQueryClick();
    // ">>工资生成".
    void btnCreateClick();
    // "重新计算": the totals of the rows the quick search shows.
    void btnReCalcClick();
    void btnSumClick();
    void btnDelClick();
    void btnExportClick();
    void btnPrintGridClick();

protected:
    void firstShow() override;
    void tvChange(QTreeWidgetItem *item) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool monthTyped();
    bool recalculate();
    void storeRow(const WageSheetRow &row, const WageAmounts &amounts);

    WageSheetModel *m_model = nullptr;
    WageGridEdits *m_edits = nullptr;
    // The node whose rows the grid shows.
    QString m_listedNode;
    QString m_listedNodeName;
};

} // namespace lumba::hr
