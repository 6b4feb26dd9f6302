/*
 * Dialog for swapping the whole rosters of two shifts within one queue, using
 * ShiftMoves::exchange. The constructor only builds the three lists and the buttons. The first
 * showEvent fills the lists and puts focus on the original shift. Both Enter, through FormKeyDown,
 * and the OK button lead to btnOKClick, which passes the exchange call and the three fields to
 * runOperation.
 */
#include "dispatch/ui/UntMz_ChangeBanCiShift.h"
#include "dispatch/ShiftMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_ChangeBanCiShift::TFrmMz_ChangeBanCiShift(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_ChangeBanCiShift"), QStringLiteral("全体调班"))
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    CbxShift = queueList(QStringLiteral("CbxShift"));
    CbxAimBanCi = shiftList(QStringLiteral("CbxAimBanCi"));
    grid->addWidget(label(QStringLiteral("原班次")), 0, 0);
    grid->addWidget(CbxBanCi, 0, 1);
    grid->addWidget(label(QStringLiteral("排钟队列")), 1, 0);
    grid->addWidget(CbxShift, 1, 1);
    grid->addWidget(label(QStringLiteral("现班次")), 2, 0);
    grid->addWidget(CbxAimBanCi, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(hint(QStringLiteral("原班次的技师调到现班次，现班次的技师调到原班次。")));
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("[Enter]确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("[Esc]关闭"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_ChangeBanCiShift::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmMz_ChangeBanCiShift::btnExitClick);
}

void TFrmMz_ChangeBanCiShift::showEvent(QShowEvent *e)
{
    PlateDialog::showEvent(e);
    // m_shown makes the lists fill only on the first show, so showing the same dialog again keeps
    // the user's choices.
    if (m_shown)
        return;
    m_shown = true;
    fillLists();
    CbxBanCi->setFocus();
}

bool TFrmMz_ChangeBanCiShift::FormKeyDown(QKeyEvent *key)
{
    // Any key other than Enter returns false, so the base class still handles it.
    if (!isEnter(key))
        return false;
    btnOKClick();
    return true;
}

void TFrmMz_ChangeBanCiShift::btnOKClick()
{
    // The arguments are original shift, queue and target shift, in that order. The pairs tell
    // runOperation which plate field each combo box stands for.
    runOperation([&] { return ShiftMoves(db()).exchange(listText(CbxBanCi), listText(CbxShift), listText(CbxAimBanCi)); },
                 {{PlateField::Shift, CbxBanCi}, {PlateField::AimShift, CbxAimBanCi}, {PlateField::Queue, CbxShift}});
}

void TFrmMz_ChangeBanCiShift::btnExitClick()
{
    reject();
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChangeBanCiShift.cpp"
