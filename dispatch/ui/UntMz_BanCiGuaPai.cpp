#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/PlateHanging.h"
#include "dispatch/ui/PlateUpkeep.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::dispatch {

TFrmMz_BanCiGuaPai::TFrmMz_BanCiGuaPai(AppContext &ctx, QWidget *parent)
    : ShiftAndListDialog(ctx, parent, QStringLiteral("FrmMz_BanCiGuaPai"), QStringLiteral("技师挂牌"),
                         QStringLiteral("班次挂牌"), QStringLiteral("个体挂牌"))
{
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    CbxShift = queueList(QStringLiteral("CbxShift"));
    shiftGrid->addWidget(label(QStringLiteral("班次")), 0, 0);
    shiftGrid->addWidget(CbxBanCi, 0, 1);
    shiftGrid->addWidget(label(QStringLiteral("队列")), 1, 0);
    shiftGrid->addWidget(CbxShift, 1, 1);

    PerCbxShift = queueList(QStringLiteral("PerCbxShift"));
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    listGrid->addWidget(label(QStringLiteral("队列")), 0, 0);
    listGrid->addWidget(PerCbxShift, 0, 1);
    listGrid->addWidget(label(QStringLiteral("工号")), 1, 0);
    listGrid->addWidget(EdtWaiterCode, 1, 1);
    listGrid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), 2, 0, 1, 2);
    placeButtons();
}

void TFrmMz_BanCiGuaPai::showEvent(QShowEvent *e)
{
    ShiftAndListDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    if (!GetBusinessDate()) {
        reject();
        QCoreApplication::exit(1);
        return;
    }
    // Renews the blank-board stamps that the blank-board-first order reads.
    refreshBlankBoardStamps(context(), BuziDate);
    fillLists();
    EdtWaiterCode->setFocus();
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
    if (runOperation([&] { return PlateHanging(db()).hangListed(listText(PerCbxShift), EdtWaiterCode->text()); },
                     {{PlateField::Queue, PerCbxShift}, {PlateField::Codes, EdtWaiterCode}}))
        EdtWaiterCode->clear();
}

} // namespace lumba::dispatch
