#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/Reservations.h"

#include <memory>

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace lumba {
class CardReaders;
template <typename Row>
class RowTableModel;
} // namespace lumba

namespace lumba::dispatch {

// "技师预约中心": books one or more technicians (codes joined by "+") for
// a guest's arrival, or edits one booking. The opener sets OrderMode
// ("add" or "mod") and OrderKey (the booking's OpLsh, 0 for a new one),
// shows it modally and reloads its list afterwards.
class TFrmMz_WaiterDaoPaiDetail : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterDaoPaiDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaiterDaoPaiDetail() override;

    QString OrderMode = QStringLiteral("add");
    qint64 OrderKey = 0;
    QString ChosenDutyCode; // the responsible employee picked in this opening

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

    // Whether the dialog edits an existing booking (found by OrderKey).
    bool editing() const { return m_editing; }
    const Reservation &row() const { return m_row; }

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
    void LoadMemberCard(const QString &code);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void showRow();
    void readEdits();
    void cardFaceEnter();
    bool handleKey(int key);
    void focusEntry();
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);

    Reservation m_row;
    bool m_editing = false;
    bool m_dutyChosen = false;
    bool m_shown = false;
    RowTableModel<Reservation> *m_ordered = nullptr;
};

} // namespace lumba::dispatch
