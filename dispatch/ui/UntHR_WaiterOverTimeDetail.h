#pragma once

#include "dispatch/ui/PlateDialog.h"

namespace lumba::dispatch {

class BreakEntryFields;

// The overtime dialog: "技师加班挂牌" (OpType "JBBD", overtime plates for
// the listed technicians in the chosen queue) or "技师加班落牌" (OpType
// "JBBZ", their overtime plates go). The search button, and Enter in the
// number box, only test that the numbers are employees.
class TFrmHR_WaiterOverTimeDetail : public PlateDialog
{
    Q_OBJECT
public:
    explicit TFrmHR_WaiterOverTimeDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString OpType; // in: "JBBD" or "JBBZ"

    QLabel *lblTitle = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QPushButton *btnFind = nullptr;
    QLabel *lblQueue = nullptr;
    QComboBox *CbxWaiterGroup = nullptr;
    BreakEntryFields *entryFields = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void btnOKClick();
    void btnFindClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool FormKeyDown(QKeyEvent *key) override;

private:
    bool dropping() const { return OpType == QLatin1String("JBBZ"); }
    bool m_shown = false;
};

} // namespace lumba::dispatch
