#pragma once

#include "dispatch/ui/BookingEntryDialog.h"

#include <memory>

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace lumba {
class CardReaders;
} // namespace lumba

namespace lumba::dispatch {

// "技师预约中心": books one or more technicians (codes joined by "+") for
// a guest's arrival, or edits one booking. The opener sets OrderMode
// ("add" or "mod") and OrderKey (the booking's OpLsh, 0 for a new one),
// shows it modally and reloads its list afterwards.
class TFrmMz_WaiterDaoPaiDetail : public BookingEntryDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterDaoPaiDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaiterDaoPaiDetail() override;

    QPushButton *lblEmployeSN = nullptr; // "技师工号": the number pad
    QLineEdit *EdtEmployeSN = nullptr;
    QPushButton *btnPlus = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnQuery = nullptr;
    QDateTimeEdit *EdtStartDateTime = nullptr;
    QDateTimeEdit *EdtEndDateTime = nullptr;
    QPushButton *lblClientName = nullptr; // "客人姓名": the surname picker
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QPushButton *btnClient = nullptr;
    QPushButton *btnReadMagCard = nullptr;
    QPushButton *btnReadVisualCard = nullptr;
    QPushButton *btnReadIcCard = nullptr;
    QPushButton *lblDuty = nullptr; // "责任人": the employee picker
    QLineEdit *EdtDutyCode = nullptr; // the responsible employee's name
    QLineEdit *EdtMemo = nullptr;
    QGroupBox *EdtOrderType = nullptr;
    QRadioButton *rbOutside = nullptr;
    QRadioButton *rbCalled = nullptr;
    QTableView *qryOrdered = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void lblEmployeSNClick();
    void btnPlusClick();
    void btnBackClick();
    void btnQueryClick();  // "F2 查"
    void lblDutyClick();
    void lblClientNameClick();
    void btnClientClick();
    void btnReadMagCardClick();
    void btnReadVisualCardClick();
    void btnReadIcCardClick();
    void btnOkClick();     // "[PgDn] 确定"

protected:
    Reservation newBooking() override;
    std::optional<members::MemberCard> lookUpCard(Db &headOffice, const QString &number) override;
    void showMore() override;
    void readMore() override;
    bool handleKey(int key) override;
    bool enterFrom(QWidget *from) override;

private:
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);
};

} // namespace lumba::dispatch
