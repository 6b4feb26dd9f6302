#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "orders/OrderLine.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumba::dispatch {

// "技师加钟": completes an add-clock line that the opener prepared (not yet
// written). The start follows the technician's latest timed service at this
// place; the operator may change the quantity and the start; a booking of
// the technician that is already due is pointed out. PgDn writes the line
// (AddTimeResult "y"), Esc drops it ("n").
class TFrmMz_AddTime : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_AddTime(AppContext &ctx, QWidget *parent = nullptr);

    // In: the new line; out: the line as written.
    orders::OrderLine *AddTimeLine = nullptr;
    QString AddTimeResult = QStringLiteral("n");

    QLineEdit *EdtDishName = nullptr;
    QLineEdit *EdtWaiterName = nullptr;
    QLineEdit *EdtNumber = nullptr;
    QLineEdit *EdtPrice = nullptr;
    QLineEdit *EdtStartTime = nullptr;
    QLineEdit *EdtTimeMuch = nullptr;
    QLineEdit *EdtUnitID = nullptr;
    QPlainTextEdit *MemoHint = nullptr;
    QLabel *LabelWaiterOrder = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void btnOKClick();
    // 计时时长: the unit's minutes times the quantity in the box.
    void showDuration();
    void btnCancelClick();

protected:
    void firstShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;
};

} // namespace lumba::dispatch
