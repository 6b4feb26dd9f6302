#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

class BreakEntryFields;

// The holiday dialog: "技师休假报走" (OpType "BaoZhou", a holiday starts for
// the listed technicians) or "技师休假报到" (OpType "BaoDao", they report
// back). It closes after an OK that ran to its end.
class TFrmHR_WaiterBzBdDetail : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmHR_WaiterBzBdDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString OpType; // in: "BaoZhou" or "BaoDao"

    QLabel *lblTitle = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    BreakEntryFields *entryFields = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();

protected:
    void firstShow() override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool reportingBack() const { return OpType == QLatin1String("BaoDao"); }
};

} // namespace lumba::dispatch
