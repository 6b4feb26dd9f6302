#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/PlateHanging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::dispatch {

TFrmMz_BanCiLuoPai::TFrmMz_BanCiLuoPai(AppContext &ctx, QWidget *parent)
    : ShiftAndListDialog(ctx, parent, QStringLiteral("FrmMz_BanCiLuoPai"), QStringLiteral("技师落牌"),
                         QStringLiteral("班次落牌"), QStringLiteral("个体落牌"))
{
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    CbxShift = queueList(QStringLiteral("CbxShift"));
    EdtCheckBox = new QCheckBox(QStringLiteral("白板技师是否落牌"), this);
    EdtCheckBox->setObjectName(QStringLiteral("EdtCheckBox"));
    EdtCheckBox->setChecked(true);
    EdtCheckBox->setMinimumHeight(36);
    EdtCheckBox->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
    EdtCheckBox->setFont(font());
    shiftGrid->addWidget(label(QStringLiteral("班次")), 0, 0);
    shiftGrid->addWidget(CbxBanCi, 0, 1);
    shiftGrid->addWidget(label(QStringLiteral("队列")), 1, 0);
    shiftGrid->addWidget(CbxShift, 1, 1);
    shiftGrid->addWidget(EdtCheckBox, 2, 1);

    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    listGrid->addWidget(label(QStringLiteral("工号")), 0, 0);
    listGrid->addWidget(EdtWaiterCode, 0, 1);
    listGrid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), 1, 0, 1, 2);
    placeButtons();
}

void TFrmMz_BanCiLuoPai::showEvent(QShowEvent *e)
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
    fillLists();
    EdtWaiterCode->setFocus();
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
    runOperation([&] { return PlateHanging(db()).dropListed(EdtWaiterCode->text()); }, {{PlateField::Codes, EdtWaiterCode}});
}

} // namespace lumba::dispatch
