/*
 * A plate-hanging dialog built on ShiftAndListDialog. The shift part hangs a whole shift of one
 * queue for the business day, and the list part hangs typed technicians in the queue chosen in
 * PerCbxShift. The first show must take the business day before anything else runs.
 */
#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/PlateHanging.h"
#include "dispatch/ui/PlateUpkeep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::dispatch {

TFrmMz_BanCiGuaPai::TFrmMz_BanCiGuaPai(AppContext &ctx, QWidget *parent)
    : ShiftAndListDialog(ctx, parent, QStringLiteral("FrmMz_BanCiGuaPai"), QStringLiteral("技师挂牌"),
                         QStringLiteral("班次挂牌"), QStringLiteral("个体挂牌"))
{
    // The list part gets its own queue box on row 0, and addCodesRows(1) places the number rows
    // beneath it.
    PerCbxShift = queueList(QStringLiteral("PerCbxShift"));
    listGrid->addWidget(label(QStringLiteral("队列")), 0, 0);
    listGrid->addWidget(PerCbxShift, 0, 1);
    addCodesRows(1);
    placeButtons();
}

void TFrmMz_BanCiGuaPai::firstShow()
{
    // When no business day is taken, nothing else runs, so BuziDate is set before the stamps and
    // hangShift use it.
    if (!takeBusinessDay())
        return;
    // Renews the blank-board stamps that the blank-board-first order reads.
    refreshBlankBoardStamps(context(), BuziDate);
    ShiftAndListDialog::firstShow();
}

void TFrmMz_BanCiGuaPai::btnOKClick()
{
    runOperation(
        [&] {
            return PlateHanging(db()).hangShift(listText(CbxBanCi), listText(CbxShift), BuziDate, warningQuestion());
        },
        {{PlateField::Shift, CbxBanCi}, {PlateField::Queue, CbxShift}});
}

void TFrmMz_BanCiGuaPai::btnPerOKClick()
{
    // The number box is cleared only after success, so input that failed stays in place for
    // correction.
    if (runOperation([&] { return PlateHanging(db()).hangListed(listText(PerCbxShift), EdtWaiterCode->text()); },
                     {{PlateField::Queue, PerCbxShift}, {PlateField::Codes, EdtWaiterCode}}))
        EdtWaiterCode->clear();
}

} // namespace lumba::dispatch

#include "moc_UntMz_BanCiGuaPai.cpp"
