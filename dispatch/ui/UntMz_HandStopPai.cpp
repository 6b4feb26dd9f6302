/*
 * Stops the plates of one or more technicians, or cancels such a stop, with the numbers typed in
 * one field and joined by '+'. OpType "CancelHand" selects the cancel; every other value stops.
 * firstShow sets the title and hides the reason for a cancel; Enter or OK sends the numbers, the
 * reason text and the logged-in employee's name to PlateMoves::markListed. After success the
 * number field is cleared and keeps focus for the next entry.
 */
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "core/DataModules.h"
#include "dispatch/PlateMoves.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_HandStopPai::TFrmMz_HandStopPai(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmMz_HandStopPai"), QStringLiteral("技师停牌"))
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    EdtReason = textBox(QStringLiteral("EdtReason"));
    // A default reason is filled in so a stop can be confirmed without typing one.
    EdtReason->setText(QStringLiteral("上班来迟"));
    lblReason = label(QStringLiteral("原因"));
    grid->addWidget(label(QStringLiteral("技师工号")), 0, 0);
    grid->addWidget(EdtWaiterCode, 0, 1);
    grid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), 1, 1);
    grid->addWidget(lblReason, 2, 0);
    grid->addWidget(EdtReason, 2, 1);
    layout->addLayout(grid);
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("[Enter]确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("[Esc]取消"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_HandStopPai::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmMz_HandStopPai::firstShow()
{
    // isChanged starts at "n" for each opening.
    isChanged = QStringLiteral("n");
    const bool cancel = OpType == QLatin1String("CancelHand");
    setWindowTitle(cancel ? QStringLiteral("技师停牌取消") : QStringLiteral("技师停牌"));
    // A cancel has no reason to give.
    lblReason->setVisible(!cancel);
    EdtReason->setVisible(!cancel);
    EdtWaiterCode->setFocus();
}

bool TFrmMz_HandStopPai::FormKeyDown(QKeyEvent *key)
{
    if (!isEnter(key))
        return false;
    btnOKClick();
    return true;
}

void TFrmMz_HandStopPai::btnOKClick()
{
    // Only "CancelHand" frees plates; "StopHand" or any other OpType stops them.
    const auto mark = OpType == QLatin1String("CancelHand") ? PlateMoves::PlateMark::CancelStop : PlateMoves::PlateMark::Stop;
    if (runOperation(
            [&] {
                // The reason text is passed even for a cancel, when its field is hidden, and then
                // holds whatever it last contained.
                return PlateMoves(db(), context().clock)
                    .markListed(mark, EdtWaiterCode->text(), EdtReason->text(), context().session.employeName());
            },
            {{PlateField::Codes, EdtWaiterCode}})) {
        // Clearing happens only after success, so a rejected list stays for correction.
        EdtWaiterCode->clear();
        EdtWaiterCode->setFocus();
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_HandStopPai.cpp"
