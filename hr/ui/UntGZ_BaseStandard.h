#pragma once

#include "hr/ui/UntPub_UntHRrightMain.h"
#include "hr/ui/WageScreens.h"

class QTableView;

namespace lumba::hr {

// The base wage standards: per employee of the chosen tree node, the
// amount of each wage item typed by hand (the computed items are not
// shown); a row is stored when the operator leaves it.
class TFrmGZ_BaseStandard : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TFrmGZ_BaseStandard(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnSum = nullptr;
    QTableView *DBGrid1 = nullptr;
    WageSheetModel *model() const { return m_model; }
    WageGridEdits *edits() const { return m_edits; }

    // Lists the base rows of the node last chosen (everyone when none).
    void OpenBaseStandard();
    void btnDelClick();
    void btnExportClick();
    void btnPrintGridClick();
    void btnSumClick();

protected:
    void firstShow() override;
    void tvChange(QTreeWidgetItem *item) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void storeRow(const WageSheetRow &row, const WageAmounts &amounts);

    WageSheetModel *m_model = nullptr;
    WageGridEdits *m_edits = nullptr;
};

} // namespace lumba::hr
