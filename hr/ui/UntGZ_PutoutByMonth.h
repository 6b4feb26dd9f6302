#pragma once

#include "hr/ui/WageSheetWindow.h"

class QLineEdit;

namespace lumba::hr {

// The monthly payroll of the employees who are not technicians: shows the
// typed month's rows of the chosen tree node, generates the month from the
// base wage standards, takes corrections typed into the grid, recalculates
// the totals, shows the footer sums, deletes, prints and exports.
class TFrmGZ_PutoutByMonth : public WageSheetWindow
{
    Q_OBJECT
public:
    explicit TFrmGZ_PutoutByMonth(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtYear = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnReCalc = nullptr;

    // The typed month's rows of the node last chosen.
    void OpenPutoutList();
    // ">>工资查询": every department's rows of the typed month.
    void btnQueryClick();
    // ">>工资生成".
    void btnCreateClick();
    // "重新计算": the totals of the rows the quick search shows.
    void btnReCalcClick();

protected:
    void firstShow() override;
    void tvChange(QTreeWidgetItem *item) override;
    WageSheet readSheet() override;
    bool storeAmounts(const WageSheetRow &row, const WageAmounts &amounts) override;
    void removeRow(const WageSheetRow &row) override;
    void reopen() override { OpenPutoutList(); }
    QString printTitle() const override;

private:
    void showTotalsFirst();
    bool monthTyped();
    bool recalculate();

    // The node whose rows the grid shows.
    QString m_listedNode;
    QString m_listedNodeName;
};

} // namespace lumba::hr
