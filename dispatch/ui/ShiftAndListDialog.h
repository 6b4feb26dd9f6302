#pragma once

#include "dispatch/ui/PlateDialog.h"

class QGridLayout;

namespace lumba::dispatch {

// A plate dialog of two halves: a whole technician shift on the left (its
// button "PgDn 确定", the PgDn key) and listed technicians on the right
// ("Enter 确定", the Enter key); Esc or "Esc 关闭" closes it. The hang, drop
// and circle dialogs are made this way.
class ShiftAndListDialog : public PlateDialog
{
    Q_OBJECT
public:
    QPushButton *btnOK = nullptr;
    QPushButton *btnPerOK = nullptr;
    QPushButton *btnExit = nullptr;

    virtual void btnOKClick() = 0;
    virtual void btnPerOKClick() = 0;

protected:
    ShiftAndListDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                       const QString &shiftHalf, const QString &listHalf);
    bool FormKeyDown(QKeyEvent *key) override;
    // Puts the two OK buttons under the fields that the window has added to
    // the halves; called at the end of its constructor.
    void placeButtons();

    QGridLayout *shiftGrid = nullptr;
    QGridLayout *listGrid = nullptr;
};

} // namespace lumba::dispatch
