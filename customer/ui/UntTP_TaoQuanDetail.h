#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/CouponRegistration.h"
#include "customer/TicketRows.h"

class QComboBox;
class QLineEdit;

namespace lumba::customer {

// "套券登记": registers coupons into a coupon type's stock, and changes or
// deletes a registration (or a scrapping). The coupon list opens it with
// "新增" on a new registration ("add") or with "编辑" on its current
// movement ("mod"); "前项" and "后项" step through the list's movements.
// What is saved shows in the list's grid at once (CouponQuery). Only
// registrations and scrappings are saved or deleted; moving on and
// closing never save pending changes.
class TFrmTP_TaoQuanDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoQuanDetail(AppContext &ctx, QWidget *parent = nullptr);

    // In: "add" or "mod"; the list's movements and, in "mod", the row to
    // start from. Out: the row shown last (-1 for a new one never saved).
    QString EditMode;
    RowTableModel<CouponMovement> *CouponQuery = nullptr;
    int CurrentRow = -1;

    QLineEdit *EdtTaoQuanID = nullptr;
    QComboBox *dbType = nullptr;
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtNumber = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QPushButton *SpeedButton2 = nullptr; // 新增
    QPushButton *SpeedButton4 = nullptr; // 前项
    QPushButton *SpeedButton5 = nullptr; // 后项

    void BtnSaveClick();
    void btnDelClick();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    // The movement shown, with what the fields hold.
    CouponMovement shownMovement() const;
    // A new registration not saved yet, or fields changed since the
    // movement was shown.
    bool pending() const;

protected:
    void firstShow() override;

private:
    void FormShow();
    void showMovement(const CouponMovement &m);
    void prepareNew();
    void step(int by);
    CouponRegistration registration();

    CouponMovement m_shown;
};

} // namespace lumba::customer
