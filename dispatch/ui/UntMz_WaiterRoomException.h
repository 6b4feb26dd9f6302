#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba {

// "技师状态异常处理": puts a technician whose plates show the wrong state
// back on service or makes him idle, in every queue. The opener checks its
// right first and refreshes its lists when isChanged is "y" afterwards.
class TFrmMz_WaiterRoomException : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterRoomException(AppContext &ctx, QWidget *parent = nullptr);

    QString isChanged; // "y" once a forced change was made

    QLineEdit *EdtShangZhong = nullptr; // code of the technician to put on service (F5)
    QLineEdit *EdtKongXian = nullptr;   // code of the technician to make idle (F6)
    QPushButton *btnShangZhong = nullptr;
    QPushButton *btnKongXian = nullptr;
    QPushButton *btnExit = nullptr;

    void btnShangZhongClick();
    void btnKongXianClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a forced change for the code in the box, then clears the box
    // and gives it the focus.
    void runForced(QLineEdit *box, bool serving);
};

} // namespace lumba
