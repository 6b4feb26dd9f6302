/*
 * Builds a two-tab dialog that swaps two technicians' places. The first tab swaps positions in
 * hung queues, and the second swaps roster places, chosen by shift and queue. The constructor lays
 * out both tabs with the base class's list and code-box helpers. showEvent fills the lists on the
 * first show, preselecting the opener's WaiterGroupID. btnOKClick checks which tab is shown and
 * calls SwapInQueue or SwapInRoster; each passes a PlateMoves call and its field-to-widget pairs
 * to runOperation. FormKeyDown routes PgDn and Enter so that typing both codes and pressing Enter
 * twice runs the swap.
 */
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "core/DataModules.h"
#include "dispatch/PlateMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_WaiterDiaoPai::TFrmMz_WaiterDiaoPai(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_WaiterDiaoPai"), QStringLiteral("技师调牌"))
{
    // Enter moves on to the next field here, after a code box's own Enter.
    setEnterMovesFocus(true);
    auto *layout = new QVBoxLayout(this);
    pgcSwap = new QTabWidget(this);
    pgcSwap->setObjectName(QStringLiteral("pgcSwap"));
    pgcSwap->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 34px; padding: 0 12px; }"));
    layout->addWidget(pgcSwap);

    auto *plates = new QWidget(pgcSwap);
    auto *pg = new QGridLayout(plates);
    // Each tab has its own widgets, so switching tabs leaves what was typed on the other tab in
    // place.
    CbxOneShift = queueList(QStringLiteral("CbxOneShift"));
    EdtOneWaiterCode = codeBox(QStringLiteral("EdtOneWaiterCode"), false);
    CbxOneAimShift = queueList(QStringLiteral("CbxOneAimShift"));
    EdtOneAimWaiterCode = codeBox(QStringLiteral("EdtOneAimWaiterCode"), false);
    pg->addWidget(label(QStringLiteral("队列")), 0, 0);
    pg->addWidget(CbxOneShift, 0, 1);
    pg->addWidget(label(QStringLiteral("技师工号")), 0, 2);
    pg->addWidget(EdtOneWaiterCode, 0, 3);
    pg->addWidget(label(QStringLiteral("对调队列")), 1, 0);
    pg->addWidget(CbxOneAimShift, 1, 1);
    pg->addWidget(label(QStringLiteral("对调技师工号")), 1, 2);
    pg->addWidget(EdtOneAimWaiterCode, 1, 3);
    pg->setRowStretch(2, 1);
    pgcSwap->addTab(plates, QStringLiteral("挂牌技师位置对调"));

    auto *roster = new QWidget(pgcSwap);
    auto *rg = new QGridLayout(roster);
    CbxBanCi = shiftList(QStringLiteral("CbxBanCi"));
    CbxShift = queueList(QStringLiteral("CbxShift"));
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), false);
    CbxAimBanCi = shiftList(QStringLiteral("CbxAimBanCi"));
    CbxAimShift = queueList(QStringLiteral("CbxAimShift"));
    EdtAimWaiterCode = codeBox(QStringLiteral("EdtAimWaiterCode"), false);
    rg->addWidget(label(QStringLiteral("班次")), 0, 0);
    rg->addWidget(CbxBanCi, 0, 1);
    rg->addWidget(label(QStringLiteral("队列")), 0, 2);
    rg->addWidget(CbxShift, 0, 3);
    rg->addWidget(label(QStringLiteral("技师工号")), 0, 4);
    rg->addWidget(EdtWaiterCode, 0, 5);
    rg->addWidget(label(QStringLiteral("对调班次")), 1, 0);
    rg->addWidget(CbxAimBanCi, 1, 1);
    rg->addWidget(label(QStringLiteral("对调队列")), 1, 2);
    rg->addWidget(CbxAimShift, 1, 3);
    rg->addWidget(label(QStringLiteral("对调技师工号")), 1, 4);
    rg->addWidget(EdtAimWaiterCode, 1, 5);
    // The hint fills row 2 across all six columns, under both rows of fields.
    rg->addWidget(hint(QStringLiteral("分组分班技师位置对调只对未挂牌有效!")), 2, 0, 1, 6);
    rg->setRowStretch(3, 1);
    // Only the roster tab's six fields get this minimum width; its three pairs sit in one row and
    // would otherwise squeeze.
    for (QWidget *w : {static_cast<QWidget *>(CbxBanCi), static_cast<QWidget *>(CbxShift),
                       static_cast<QWidget *>(CbxAimBanCi), static_cast<QWidget *>(CbxAimShift),
                       static_cast<QWidget *>(EdtWaiterCode), static_cast<QWidget *>(EdtAimWaiterCode)})
        w->setMinimumWidth(130);
    pgcSwap->addTab(roster, QStringLiteral("分组分班技师位置对调"));

    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("PgDn 确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("Esc 关闭"));
    addButtonRow(layout, {btnOK, btnExit});

    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_WaiterDiaoPai::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmMz_WaiterDiaoPai::btnExitClick);
}

void TFrmMz_WaiterDiaoPai::showEvent(QShowEvent *e)
{
    // The base runs first, so its own show handling is done before the lists are filled.
    PlateDialog::showEvent(e);
    // showEvent fires again when the dialog is shown again. The guard fills the lists and resets
    // the tab just once, so a later show keeps the user's choices.
    if (m_shown)
        return;
    m_shown = true;
    // WaiterGroupID is read here and not in the constructor, because the opener sets it after
    // construction but before the modal run starts.
    fillLists(WaiterGroupID);
    pgcSwap->setCurrentIndex(0);
    EdtOneWaiterCode->setFocus();
}

bool TFrmMz_WaiterDiaoPai::FormKeyDown(QKeyEvent *key)
{
    // PgDn runs the swap for the tab that is shown, whichever widget has the focus.
    if (key->key() == Qt::Key_PageDown) {
        btnOKClick();
        return true;
    }
    // Keys other than Enter return false, so the base class handles them.
    if (!isEnter(key))
        return false;
    QWidget *focus = focusWidget();
    // Enter in a tab's first code box jumps to that tab's aim code box. The text is selected, so
    // new typing replaces the old code.
    if (focus == EdtOneWaiterCode || focus == EdtWaiterCode) {
        focusAndSelect(focus == EdtOneWaiterCode ? EdtOneAimWaiterCode : EdtAimWaiterCode);
        return true;
    }
    // Enter in an aim code box runs the swap, so the sequence is: code, Enter, aim code, Enter.
    if (focus == EdtOneAimWaiterCode || focus == EdtAimWaiterCode) {
        btnOKClick();
        return true;
    }
    return false; // the root window's rule: on to the next field
}

void TFrmMz_WaiterDiaoPai::btnOKClick()
{
    // Index 0 is the first tab added, the hung-plate swap. Any other index runs the roster swap.
    if (pgcSwap->currentIndex() == 0)
        SwapInQueue();
    else
        SwapInRoster();
}

void TFrmMz_WaiterDiaoPai::SwapInQueue()
{
    // The lambda captures by reference and runs inside runOperation. The list pairs each
    // PlateField the move uses with the widget it is read from.
    runOperation(
        [&] {
            // A new PlateMoves is built on every run from the current database and clock. The
            // arguments are the queue and code for each side, own side first.
            return PlateMoves(db(), context().clock)
                .swapInQueue(listText(CbxOneShift), EdtOneWaiterCode->text(), listText(CbxOneAimShift),
                             EdtOneAimWaiterCode->text());
        },
        {{PlateField::Queue, CbxOneShift}, {PlateField::AimQueue, CbxOneAimShift}, {PlateField::Codes, EdtOneWaiterCode},
         {PlateField::AimCodes, EdtOneAimWaiterCode}});
}

void TFrmMz_WaiterDiaoPai::SwapInRoster()
{
    runOperation(
        [&] {
            // A roster swap also takes the shift (班次) for each side, giving three values per
            // technician instead of two.
            return PlateMoves(db(), context().clock)
                .swapInRoster(listText(CbxBanCi), listText(CbxShift), EdtWaiterCode->text(), listText(CbxAimBanCi),
                              listText(CbxAimShift), EdtAimWaiterCode->text());
        },
        {{PlateField::Shift, CbxBanCi}, {PlateField::Queue, CbxShift}, {PlateField::Codes, EdtWaiterCode},
         {PlateField::AimShift, CbxAimBanCi}, {PlateField::AimQueue, CbxAimShift},
         {PlateField::AimCodes, EdtAimWaiterCode}});
}

void TFrmMz_WaiterDiaoPai::btnExitClick()
{
    // The board that opens this dialog ignores the exec() result and reads isChanged instead, so
    // rejecting only closes the dialog.
    reject();
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterDiaoPai.cpp"
