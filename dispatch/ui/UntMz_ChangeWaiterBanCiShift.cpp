/*
 * Dialog that moves the listed technicians from one shift to another within a queue, using
 * ShiftMoves::move. The constructor builds the fields, with each shift list inside its own group
 * box. The first showEvent fills the lists and focuses the number field. Enter or OK runs
 * btnOKClick. On success the number field is cleared, so the next batch can be typed while the
 * dialog stays open.
 */
#include "dispatch/ui/UntMz_ChangeWaiterBanCiShift.h"
#include "dispatch/ShiftMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_ChangeWaiterBanCiShift::TFrmMz_ChangeWaiterBanCiShift(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_ChangeWaiterBanCiShift"), QStringLiteral("技师转班"))
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    CbxShift = queueList(QStringLiteral("CbxShift"));
    grid->addWidget(label(QStringLiteral("技师工号")), 0, 0);
    grid->addWidget(EdtWaiterCode, 0, 1);
    grid->addWidget(label(QStringLiteral("队列")), 1, 0);
    grid->addWidget(CbxShift, 1, 1);
    layout->addLayout(grid);

    auto *shifts = new QHBoxLayout;
    QGroupBox *oldBox = group(QStringLiteral("原班次"));
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    (new QVBoxLayout(oldBox))->addWidget(CbxBanCi);
    QGroupBox *newBox = group(QStringLiteral("现班次"));
    CbxAimBanCi = shiftList(QStringLiteral("CbxAimBanCi"));
    (new QVBoxLayout(newBox))->addWidget(CbxAimBanCi);
    shifts->addWidget(oldBox);
    shifts->addWidget(newBox);
    layout->addLayout(shifts);
    layout->addWidget(hint(QStringLiteral("在一个队列中，一个技师只能出现一次!")));
    layout->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")));

    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("[Enter]确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("[Esc]关闭"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_ChangeWaiterBanCiShift::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmMz_ChangeWaiterBanCiShift::btnExitClick);
}

void TFrmMz_ChangeWaiterBanCiShift::showEvent(QShowEvent *e)
{
    PlateDialog::showEvent(e);
    // m_shown makes the lists fill only once, so showing the dialog again keeps the current
    // choices.
    if (m_shown)
        return;
    m_shown = true;
    fillLists();
    EdtWaiterCode->setFocus();
}

bool TFrmMz_ChangeWaiterBanCiShift::FormKeyDown(QKeyEvent *key)
{
    // Keys other than Enter return false and are left to the base class.
    if (!isEnter(key))
        return false;
    btnOKClick();
    return true;
}

void TFrmMz_ChangeWaiterBanCiShift::btnOKClick()
{
    if (runOperation(
            [&] {
                // The typed numbers are passed as one unsplit string; the hint asks for them
                // joined with '+', e.g. "013+016". The argument order is numbers, queue, original
                // shift, target shift, which is not the order of the field list below.
                return ShiftMoves(db()).move(EdtWaiterCode->text(), listText(CbxShift), listText(CbxBanCi),
                                             listText(CbxAimBanCi));
            },
            {{PlateField::Codes, EdtWaiterCode}, {PlateField::Shift, CbxBanCi}, {PlateField::AimShift, CbxAimBanCi},
             {PlateField::Queue, CbxShift}}))
        EdtWaiterCode->clear();
}

void TFrmMz_ChangeWaiterBanCiShift::btnExitClick()
{
    reject();
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChangeWaiterBanCiShift.cpp"
