#pragma once

#include "checkout/BillJoin.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace lumba::checkout {

// "团队并单": the cashier picks another unsettled bill, and all its hands and
// order lines move under this bill's number. The opener sets KTSN (and
// DiningRoomSN, the area listed first; empty lists every area) and reads
// BillResult: "y" after a join, "n" otherwise.
class TFrmMz_NoCheckOutBill : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmMz_NoCheckOutBill(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_NoCheckOutBill() override;

    // Inputs and output.
    QString KTSN;
    QString DiningRoomSN;
    QString BillResult = QStringLiteral("n");

    QTreeWidget *tv = nullptr;
    QPushButton *LabelHandCode = nullptr;
    QLineEdit *EdtDeskCardNo = nullptr;
    QTableView *billGrid = nullptr;
    RowTableModel<JoinCandidate> *candidates() const { return m_model.get(); }

    // Handlers.
    void tvChange();
    void LabelHandCodeClick();
    // Lists the bills of the typed room or bed.
    void EdtDeskCardNoKeyDown();
    void BtnSaveClick();
    void BtnExitClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void listBills(const QString &areaCode, const QString &roomCode);

    std::unique_ptr<RowTableModel<JoinCandidate>> m_model;
    QString m_areaCode, m_roomCode;
};

} // namespace lumba::checkout
