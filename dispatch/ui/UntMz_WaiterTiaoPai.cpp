/*
 * Builds and runs the plate-jump dialog, where the user gives a queue, a technician code and a
 * target position, and PlateMoves performs the jump in one call. The constructor lays out the
 * fields and wires the buttons. The first show fills the queue list and focuses the code box.
 * Enter moves from the code box to the position box, and Enter there confirms. Confirming hands
 * the three values to the dialog base's runOperation.
 */
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "core/DataModules.h"
#include "dispatch/PlateMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_WaiterTiaoPai::TFrmMz_WaiterTiaoPai(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_WaiterTiaoPai"), QStringLiteral("技师跳牌"))
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    CbxShift = queueList(QStringLiteral("CbxShift"));
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), false);
    EdtSvrOrder = codeBox(QStringLiteral("EdtSvrOrder"), false);
    // The position box accepts only whole numbers from 0 to 9999.
    EdtSvrOrder->setValidator(new QIntValidator(0, 9999, EdtSvrOrder));
    grid->addWidget(label(QStringLiteral("排钟队列")), 0, 0);
    grid->addWidget(CbxShift, 0, 1);
    grid->addWidget(label(QStringLiteral("技师工号")), 1, 0);
    grid->addWidget(EdtWaiterCode, 1, 1);
    grid->addWidget(label(QStringLiteral("排钟序号")), 2, 0);
    grid->addWidget(EdtSvrOrder, 2, 1);
    layout->addLayout(grid);
    btnOk = button(QStringLiteral("btnOk"), QStringLiteral("Enter 确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("Esc 关闭"));
    addButtonRow(layout, {btnOk, btnExit});
    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_WaiterTiaoPai::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmMz_WaiterTiaoPai::showEvent(QShowEvent *e)
{
    PlateDialog::showEvent(e);
    // m_shown makes the list filling and the focus step happen on the first show only, not every
    // time the dialog is shown again.
    if (m_shown)
        return;
    m_shown = true;
    fillLists(WaiterGroupID);
    EdtWaiterCode->setFocus();
}

bool TFrmMz_WaiterTiaoPai::FormKeyDown(QKeyEvent *key)
{
    // Any key other than Enter returns false so the base can handle it. Enter is always consumed,
    // even when focus is in neither box.
    if (!isEnter(key))
        return false;
    if (focusWidget() == EdtWaiterCode)
        focusAndSelect(EdtSvrOrder);
    else if (focusWidget() == EdtSvrOrder)
        btnOkClick();
    return true;
}

void TFrmMz_WaiterTiaoPai::btnOkClick()
{
    // The lambda captures by reference and is passed to runOperation along with pairs that match
    // each PlateField to the widget holding its value.
    runOperation([&] { return PlateMoves(db(), context().clock).jump(listText(CbxShift), EdtWaiterCode->text(), EdtSvrOrder->text()); },
                 {{PlateField::Queue, CbxShift}, {PlateField::Codes, EdtWaiterCode}, {PlateField::Position, EdtSvrOrder}});
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterTiaoPai.cpp"
