#pragma once

#include "checkout/ShiftHandover.h"
#include "checkout/ui/TakingsReportWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lumba {

// The cashier's handover sheet ("今日收银交班表(小票格式)"): the day's
// settled bills by payment type and the takings besides them, with the
// total to hand over, shown as the receipt it prints. Today, every shift
// and the logged-in cashier when the window shows.
class TFrmQT_ChangeClass : public TakingsReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_ChangeClass(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtCheckDate = nullptr;
    QComboBox *EdtBanCi = nullptr;
    QLineEdit *EdtOperater = nullptr;
    QPushButton *BtnSearch = nullptr;

    void FormShow();
    // Builds the sheet from the inputs and shows it. When the head office
    // cannot be reached the operator is told so first, and the sheet comes
    // without the card top-ups. False when nothing could be read.
    bool BtnSearchClick();

    const checkout::ShiftHandover &sheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    checkout::ShiftHandover m_sheet;
    bool m_shown = false;
};

} // namespace lumba
