/*
 * Builds the circle dialog, or its cancel when cancel is true, on top of the shift-and-list
 * dialog. It has a shift action that marks the chosen shift and queue, and a per-technician action
 * for codes joined with +. Each action builds a PlateMoves from the database and clock and runs it
 * through runOperation, together with a map from a plate field to the editor it relates to.
 */
#include "dispatch/ui/CirclePlateDialog.h"
#include "core/DataModules.h"
#include "dispatch/PlateMoves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumba::dispatch {

CirclePlateDialog::CirclePlateDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                                     bool cancel)
    : ShiftAndListDialog(ctx, parent, objectName, title,
                         cancel ? QStringLiteral("班次圈牌取消") : QStringLiteral("班次圈牌"),
                         cancel ? QStringLiteral("个体圈牌取消") : QStringLiteral("个体圈牌")),
      m_cancel(cancel)
{
    shiftGrid->addWidget(hint(QStringLiteral("不选队列: 该班次所有队列的技师")), 2, 1);

    EdtWaiterCode = codeBox(QStringLiteral("EdtWaiterCode"), true);
    EdtReason = textBox(QStringLiteral("EdtReason"));
    // The cancel hides the reason but still passes this text to PlateMoves; hiding only stops the
    // text from being edited.
    EdtReason->setText(QStringLiteral("上班来迟"));
    listGrid->addWidget(label(QStringLiteral("工号")), 0, 0);
    listGrid->addWidget(EdtWaiterCode, 0, 1);
    listGrid->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), 1, 1);
    QLabel *reasonLabel = label(QStringLiteral("原因"));
    listGrid->addWidget(reasonLabel, 2, 0);
    listGrid->addWidget(EdtReason, 2, 1);
    reasonLabel->setVisible(!cancel);
    EdtReason->setVisible(!cancel);
    placeButtons();
}

void CirclePlateDialog::btnOKClick()
{
    // Both actions pick the same mark from m_cancel, so one class serves the circle and its
    // cancel.
    const auto mark = m_cancel ? PlateMoves::PlateMark::CancelCircle : PlateMoves::PlateMark::Circle;
    runOperation(
        [&] {
            // The shift action passes warningQuestion(); the per-technician action passes none.
            return PlateMoves(db(), context().clock)
                .markShift(mark, listText(CbxBanCi), listText(CbxShift), EdtReason->text(), context().session.employeName(),
                           warningQuestion());
        },
        {{PlateField::Shift, CbxBanCi}});
}

void CirclePlateDialog::btnPerOKClick()
{
    const auto mark = m_cancel ? PlateMoves::PlateMark::CancelCircle : PlateMoves::PlateMark::Circle;
    // The codes are cleared only when runOperation returns true, so the entry stays in place to be
    // corrected after a failure.
    if (runOperation(
            [&] {
                return PlateMoves(db(), context().clock)
                    .markListed(mark, EdtWaiterCode->text(), EdtReason->text(), context().session.employeName());
            },
            {{PlateField::Codes, EdtWaiterCode}}))
        EdtWaiterCode->clear();
}

} // namespace lumba::dispatch

#include "moc_CirclePlateDialog.cpp"
