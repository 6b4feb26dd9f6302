/*
 * A dialog that hangs overtime plates for typed technicians in a chosen rotation queue, or drops
 * them again when OpType is "JBBZ". The first show event sets the titles, hides the queue and the
 * entry fields when dropping, loads the queues into the combo and leaves none chosen. Find, or
 * Enter in the number box, checks the numbers through checkOvertimeCodes and shows the outcome
 * without changing anything. OK or PgDn runs dropOvertime or hangOvertime through runOperation and
 * closes the dialog when that reports done.
 */
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/QueueLookup.h"
#include "dispatch/ui/BreakEntryFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmHR_WaiterOverTimeDetail::TFrmHR_WaiterOverTimeDetail(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmHR_WaiterOverTimeDetail"), QStringLiteral("技师加班挂牌"))
{
    auto *layout = new QVBoxLayout(this);
    lblTitle = label(QStringLiteral("加班挂牌"));
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle, 0, Qt::AlignHCenter);

    auto *grid = new QGridLayout;
    EdtEmployeSN = codeBox(QStringLiteral("EdtEmployeSN"), true);
    btnFind = button(QStringLiteral("btnFind"), QStringLiteral("查找"));
    btnFind->setMinimumWidth(80);
    grid->addWidget(label(QStringLiteral("技师工号")), 0, 0);
    grid->addWidget(EdtEmployeSN, 0, 1);
    grid->addWidget(btnFind, 0, 2);
    grid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：011+012+013+016+018+214+126")), 1, 1, 1, 2);
    lblQueue = label(QStringLiteral("排钟队列"));
    CbxWaiterGroup = new QComboBox(this);
    CbxWaiterGroup->setObjectName(QStringLiteral("CbxWaiterGroup"));
    CbxWaiterGroup->setMinimumHeight(36);
    grid->addWidget(lblQueue, 2, 0);
    grid->addWidget(CbxWaiterGroup, 2, 1, 1, 2);
    layout->addLayout(grid);
    entryFields = new BreakEntryFields(this);
    // Only the start of the overtime entry can be typed; the end keeps the value from
    // newOvertimeEntry.
    entryFields->setEndEditable(false);
    layout->addWidget(entryFields);
    layout->addWidget(hint(QStringLiteral("日期格式为:yyyy-mm-dd   时间格式为:HH:mm")));

    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("[PgDn] 确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("[Esc]关闭"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmHR_WaiterOverTimeDetail::btnOKClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmHR_WaiterOverTimeDetail::btnFindClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHR_WaiterOverTimeDetail::showEvent(QShowEvent *e)
{
    PlateDialog::showEvent(e);
    // Later show events, such as after the dialog is hidden and shown again, must not run this
    // again, or the queues would be added to the combo a second time.
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle(dropping() ? QStringLiteral("技师加班落牌") : QStringLiteral("技师加班挂牌"));
    lblTitle->setText(dropping() ? QStringLiteral("加班落牌") : QStringLiteral("加班挂牌"));
    lblQueue->setVisible(!dropping());
    CbxWaiterGroup->setVisible(!dropping());
    entryFields->setVisible(!dropping());
    entryFields->setEntry(LeavePlates(db(), context().clock).newOvertimeEntry());
    // The queues are loaded through runQuietly, so a read failure does not stop the dialog from
    // opening.
    runQuietly(QStringLiteral("overtime queues"), [&] {
        for (const NamedKey &q : rotationQueues(db()))
            CbxWaiterGroup->addItem(q.name, q.id);
    });
    // No queue is preselected. With index -1, currentData() is an invalid QVariant, so
    // hangOvertime gets an empty queue id until the operator picks one.
    CbxWaiterGroup->setCurrentIndex(-1);
    adjustSize();
    EdtEmployeSN->setFocus();
}

bool TFrmHR_WaiterOverTimeDetail::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_PageDown) {
        btnOKClick();
        return true;
    }
    if (isEnter(key) && focusWidget() == EdtEmployeSN) {
        btnFindClick();
        return true;
    }
    return false;
}

void TFrmHR_WaiterOverTimeDetail::btnFindClick()
{
    // screenResult shows "操作失败!" on failure. An outcome is shown only when one came back.
    const auto outcome = screenResult(prompter(), QStringLiteral("操作失败!"),
                                      [&] { return LeavePlates(db(), context().clock).checkOvertimeCodes(EdtEmployeSN->text()); });
    if (outcome)
        showOutcome(*outcome, {{PlateField::Codes, EdtEmployeSN}});
}

void TFrmHR_WaiterOverTimeDetail::btnOKClick()
{
    const bool done = runOperation(
        [&] {
            LeavePlates leave(db(), context().clock);
            if (dropping())
                return leave.dropOvertime(EdtEmployeSN->text());
            // Dropping needs only the numbers. Hanging also passes the chosen queue's item data,
            // which is its id and not its name, together with the entry.
            return leave.hangOvertime(EdtEmployeSN->text(), CbxWaiterGroup->currentData().toString(), entryFields->entry());
        },
        {{PlateField::Codes, EdtEmployeSN}, {PlateField::Queue, CbxWaiterGroup}});
    if (done)
        accept();
}

} // namespace lumba::dispatch

#include "moc_UntHR_WaiterOverTimeDetail.cpp"
