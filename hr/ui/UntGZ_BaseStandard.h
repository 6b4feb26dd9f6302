#pragma once

#include "hr/ui/WageSheetWindow.h"

namespace lumba::hr {

// The base wage standards: per employee of the chosen tree node, the
// amount of each wage item typed by hand (the computed items are not
// shown); a row is stored when the operator leaves it.
class TFrmGZ_BaseStandard : public WageSheetWindow
{
    Q_OBJECT
public:
    explicit TFrmGZ_BaseStandard(AppContext &ctx, QWidget *parent = nullptr);

    // Lists the base rows of the node last chosen (everyone when none).
    void OpenBaseStandard() { openSheet(); }

protected:
    void firstShow() override;
    void tvChange(QTreeWidgetItem *item) override;
    WageSheet readSheet() override;
    bool storeAmounts(const WageSheetRow &row, const WageAmounts &amounts) override;
    void removeRow(const WageSheetRow &row) override;
    QString printTitle() const override;
};

} // namespace lumba::hr
