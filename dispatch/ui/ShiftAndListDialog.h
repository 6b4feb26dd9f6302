#pragma once

#include "dispatch/ui/PlateDialog.h"

class QGridLayout;

namespace lumba::dispatch {

// A plate dialog of two halves: a whole technician shift on the left (its
// button "PgDn 确定", the PgDn key) and listed technicians on the right
// ("Enter 确定", the Enter key); Esc or "Esc 关闭" closes it. The hang, drop
// and circle dialogs are made this way. The left half starts with the shift
// ("班次") and the queue ("队列"); the right half has the technician numbers.
// When first shown the lists are filled and the numbers have the focus.
class ShiftAndListDialog : public PlateDialog
{
    Q_OBJECT
public:
    QComboBox *CbxBanCi = nullptr;
    QComboBox *CbxShift = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnPerOK = nullptr;
    QPushButton *btnExit = nullptr;

    virtual void btnOKClick() = 0;
    virtual void btnPerOKClick() = 0;

protected:
    ShiftAndListDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                       const QString &shiftHalf, const QString &listHalf);
    bool FormKeyDown(QKeyEvent *key) override;
    void firstShow() override;
    // "工号", the numbers box (made here) and how to list several, from that
    // row of the right half on.
    void addCodesRows(int row);
    // The window's business day; without one the program cannot go on (the
    // settings warning has been shown): the window closes and it stops.
    bool takeBusinessDay();
    // Puts the two OK buttons under the fields that the window has added to
    // the halves; called at the end of its constructor.
    void placeButtons();

    QGridLayout *shiftGrid = nullptr;
    QGridLayout *listGrid = nullptr;
};

} // namespace lumba::dispatch
