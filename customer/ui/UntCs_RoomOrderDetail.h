#pragma once

#include "customer/PlaceCoachBookings.h"
#include "dispatch/ui/BookingEntryDialog.h"

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::customer {

class MemberCardReadButtons;

// "位置预约中心": books one or more places (codes joined by "+") for a
// guest's arrival, or changes one booking. The booking list sets the
// properties OrderMode ("add" or "mod") and OrderKey (the booking's
// OpLsh, 0 for a new one), shows it modally and reloads its rows after.
// The coach window is the same for the coach kind.
class TFrmCs_RoomOrderDetail : public dispatch::BookingEntryDialog
{
    Q_OBJECT
public:
    explicit TFrmCs_RoomOrderDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_RoomOrderDetail() override;

    QPushButton *LabelWaiterCode = nullptr; // the entry's caption: the number pad
    QLineEdit *EdtWaiterCode = nullptr;
    QPushButton *btnAdd = nullptr;    // "+"
    QPushButton *RzButton1 = nullptr; // "<-"
    QPushButton *btnFind = nullptr;   // "F2 查"
    QDateTimeEdit *EdtStartDateTime = nullptr;
    QDateTimeEdit *EdtEndDateTime = nullptr;
    QPushButton *LabelDuty = nullptr; // "责任人": the employee picker
    QLineEdit *EdtDutyName = nullptr;
    QPushButton *Label10 = nullptr; // "客人姓名": the surname picker
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QPushButton *btnClientChoice = nullptr;
    MemberCardReadButtons *readButtons = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QTableView *dbgFind = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    const BookingWindowKind &kind() const { return m_kind; }

    void LabelWaiterCodeClick();
    void btnAddClick();
    void RzButton1Click();
    void btnFindClick();
    void LabelDutyClick();
    void Label10Click();
    void btnClientChoiceClick();
    void EdtClientNameKeyDown();
    void btnOkClick();
    void btnCloseClick();

protected:
    TFrmCs_RoomOrderDetail(AppContext &ctx, QWidget *parent, const BookingWindowKind &kind);
    dispatch::Reservation newBooking() override;
    std::optional<members::MemberCard> lookUpCard(Db &headOffice, const QString &number) override;
    bool handleKey(int key) override;
    bool enterFrom(QWidget *from) override;

private:
    const BookingWindowKind &m_kind;
};

} // namespace lumba::customer
