/*
 * A plate-dropping dialog built on ShiftAndListDialog. The shift part drops a shift of one queue
 * for the business day, and a checkbox is passed to dropShift with it. The list part drops the
 * typed technicians and needs no queue. As with hanging, the business day must be taken before the
 * base first show runs.
 */
#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/PlateHanging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::dispatch {

TFrmMz_BanCiLuoPai::TFrmMz_BanCiLuoPai(AppContext &ctx, QWidget *parent)
    : ShiftAndListDialog(ctx, parent, QStringLiteral("FrmMz_BanCiLuoPai"), QStringLiteral("技师落牌"),
                         QStringLiteral("班次落牌"), QStringLiteral("个体落牌"))
{
    EdtCheckBox = new QCheckBox(QStringLiteral("白板技师是否落牌"), this);
    EdtCheckBox->setObjectName(QStringLiteral("EdtCheckBox"));
    // The checkbox is checked by default, so dropShift gets true unless the operator unticks it.
    EdtCheckBox->setChecked(true);
    EdtCheckBox->setMinimumHeight(36);
    EdtCheckBox->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
    EdtCheckBox->setFont(font());
    shiftGrid->addWidget(EdtCheckBox, 2, 1);
    // The list part has no queue row, so its number rows start at row 0.
    addCodesRows(0);
    placeButtons();
}

void TFrmMz_BanCiLuoPai::firstShow()
{
    // Without a business day the base first show does not run.
    if (takeBusinessDay())
        ShiftAndListDialog::firstShow();
}

void TFrmMz_BanCiLuoPai::btnOKClick()
{
    runOperation(
        [&] {
            return PlateHanging(db()).dropShift(listText(CbxBanCi), listText(CbxShift), EdtCheckBox->isChecked(), BuziDate,
                                                warningQuestion());
        },
        {{PlateField::Shift, CbxBanCi}, {PlateField::Queue, CbxShift}});
}

void TFrmMz_BanCiLuoPai::btnPerOKClick()
{
    // Unlike the hanging dialog, the number box is kept after a successful drop.
    runOperation([&] { return PlateHanging(db()).dropListed(EdtWaiterCode->text()); }, {{PlateField::Codes, EdtWaiterCode}});
}

} // namespace lumba::dispatch

#include "moc_UntMz_BanCiLuoPai.cpp"
