#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "orders/OrderLine.h"

class QPushButton;
class QTableView;

namespace lumba::frontdesk {

// The parts of one set line: technician, service item, dispatch slip,
// kind of service, the clock and the tip of each part. The opener sets
// SetLine (a set line not settled) and shows it modally; when it closes
// the parts' tips and commissions are summed onto the set line (written,
// and left in SetLine).
class TFrmPub_ChangeTaoCai : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_ChangeTaoCai(AppContext &ctx, QWidget *parent = nullptr);

    // In: the set line; out: the set line with the sums of its parts.
    orders::OrderLine *SetLine = nullptr;
    QString DialogResult;
    QString DialogPersonName;
    double KeypadValue = 0;
    Money KeypadAmount; // the same number, exact as typed
    QString CurPosName;

    QTableView *GridParts = nullptr;
    QPushButton *btnChangeWaiter = nullptr; // F2
    QPushButton *btnChangeItem = nullptr;   // F3
    QPushButton *btnWaiterPrint = nullptr;  // F4
    QPushButton *btnChangeShift = nullptr;  // F5
    QPushButton *btnStartTime = nullptr;    // F6
    QPushButton *btnEndTime = nullptr;      // F7
    QPushButton *btnFeeMoney = nullptr;     // F8
    QPushButton *btnClose = nullptr;        // Esc

    const QList<orders::OrderLine> &parts() const { return m_parts->rows(); }
    const orders::OrderLine *selectedPart() const;
    void selectPart(const QString &buyItemLsh);
    void LoadParts();

    void ChooseEmployee(const QString &prompt);
    void AskNumber();
    void AskSupervisor(const QString &code);

    void btnChangeWaiterClick();
    void btnChangeItemClick();
    void btnWaiterPrintClick();
    void btnChangeShiftClick();
    void btnStartTimeClick();
    void btnEndTimeClick();
    void btnFeeMoneyClick();
    void btnCloseClick();

protected:
    void firstShow() override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    // Runs a command on the selected part; nothing without parts. The part
    // is reloaded afterwards.
    void onPart(const std::function<void(orders::OrderLine &)> &command);
    bool refused(const QString &text, bool warning = false);
    bool hasClockRight();

    RowTableModel<orders::OrderLine> *m_parts = nullptr;
    bool m_closed = false;
};

} // namespace lumba::frontdesk
