/*
 * Moves a technician's plate to the head or the tail of the chosen queue in one dialog. The opener
 * sets OpType and WaiterGroupID before showing it; showEvent then sets the title and fills the
 * queue list once, and btnOKClick picks toHead or toTail on a fresh PlateMoves. Enter pressed
 * anywhere in the dialog confirms through FormKeyDown, and after a successful move the number
 * field is cleared so the next technician can be typed.
 */
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "core/DataModules.h"
#include "dispatch/PlateMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_HandPaiZhong::TFrmMz_HandPaiZhong(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_HandPaiZhong"), QStringLiteral("技师奖头牌"))
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), false);
    CbxShift = queueList(QStringLiteral("CbxShift"));
    grid->addWidget(label(QStringLiteral("技师工号")), 0, 0);
    grid->addWidget(EdtWaiterCode, 0, 1);
    grid->addWidget(label(QStringLiteral("排钟队列")), 1, 0);
    grid->addWidget(CbxShift, 1, 1);
    layout->addLayout(grid);
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("Enter 确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("Esc 取消"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_HandPaiZhong::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmMz_HandPaiZhong::showEvent(QShowEvent *e)
{
    PlateDialog::showEvent(e);
    // showEvent runs on every show; m_shown keeps the title, the lists and isChanged from being
    // reset when the dialog is shown again.
    if (m_shown)
        return;
    m_shown = true;
    // isChanged starts at "n" for each opening.
    isChanged = QStringLiteral("n");
    // Any OpType other than "End" gets the head title, the same test btnOKClick uses.
    setWindowTitle(OpType == QLatin1String("End") ? QStringLiteral("技师置尾牌") : QStringLiteral("技师奖头牌"));
    fillLists(WaiterGroupID);
    EdtWaiterCode->setFocus();
}

bool TFrmMz_HandPaiZhong::FormKeyDown(QKeyEvent *key)
{
    if (!isEnter(key))
        return false;
    btnOKClick();
    return true;
}

void TFrmMz_HandPaiZhong::btnOKClick()
{
    // Any value but "End", including an empty OpType, moves the plate to the head.
    const bool head = OpType != QLatin1String("End");
    // The pairs tie each PlateField to the widget that holds that input for runOperation.
    if (runOperation(
            [&] {
                PlateMoves moves(db(), context().clock);
                return head ? moves.toHead(listText(CbxShift), EdtWaiterCode->text())
                            : moves.toTail(listText(CbxShift), EdtWaiterCode->text());
            },
            {{PlateField::Codes, EdtWaiterCode}, {PlateField::Queue, CbxShift}})) {
        // Only a successful move clears the number; on failure the typed code stays for
        // correction.
        EdtWaiterCode->clear();
        EdtWaiterCode->setFocus();
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_HandPaiZhong.cpp"
