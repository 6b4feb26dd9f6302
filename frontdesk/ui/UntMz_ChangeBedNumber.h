#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba::frontdesk {

class TTouchLabel;

// "改占用床位数": corrects the beds in use of one room or bed, which can
// drift when a visit ends abnormally. BedResult is "y" when saved, "n"
// when abandoned.
class TFrmMz_ChangeBedNumber : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ChangeBedNumber(AppContext &ctx, QWidget *parent = nullptr);

    QString BedResult = QStringLiteral("n");

    TTouchLabel *lblRoomCode = nullptr;
    TTouchLabel *lblBedNumber = nullptr;
    TTouchLabel *lblUseBedNumber = nullptr;
    QLineEdit *EdtRoomCode = nullptr;
    QLineEdit *EdtBedNumber = nullptr;
    QLineEdit *EdtUseBedNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    // Reads the place of the typed code into the bed fields.
    void LoadRoom();
    void btnOkClick();
    void btnCloseClick();
    void RoomLabelClick();
    void UseBedLabelClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace lumba::frontdesk
