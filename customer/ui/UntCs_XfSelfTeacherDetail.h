#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "customer/PrivateCoaching.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::customer {

class MemberCardReadButtons;

// 消费私教: lessons a member takes of one of the card's open coaching
// sales, chosen in the grid; the use is final once saved and its voucher
// shows the lessons before, now and left.
class TFrmCs_XfSelfTeacherDetail : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_XfSelfTeacherDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString FormMode = QStringLiteral("add");
    CoachingUse Row;
    bool Saved = false;
    QString lastVoucher;

    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtItemName = nullptr;
    QLineEdit *EdtTeacherName = nullptr;
    QPushButton *btnTeacher = nullptr;
    QLineEdit *EdtNumber = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *SpeedButton4 = nullptr; // 保存
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void btnChoiceClientClick(); // the card lookup
    void qryXsSelfTeacherLogAfterScroll();
    void btnTeacherClick();
    void SpeedButton4Click();
    void BtnExitClick();

    const QList<CoachingSale> &sales() const { return m_sales->rows(); }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CoachingUseForm form() const;
    void showUse();

    RowTableModel<CoachingSale> *m_sales = nullptr;
    bool m_loaded = false; // the card's sales were looked up
};

} // namespace lumba::customer
