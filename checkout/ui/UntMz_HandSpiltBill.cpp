/*
 * Moves whole hands of a group bill between a list of those staying and a list of those going,
 * then writes the split. On first show FormShow fills the staying list from readSplitHands for
 * KTSN. The arrow buttons move the selected entry across. OK reduces both lists to their keys with
 * yksnOfEntry and passes them, with KTSN and the clock, to splitHands. A completed split replaces
 * KTSN and accepts the dialog; any other result leaves the dialog open.
 */
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "core/RecordValues.h"

#include "checkout/BillSplit.h"
#include "checkout/ui/BillDialogParts.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;

// Each list's font is 1.2 times the default, so 10 pt becomes 12 pt. The minimum size is 280 by
// 320.
QListWidget *handList(QWidget *parent, const QString &name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    l->setMinimumSize(280, 320);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    l->setSpacing(3);
    return l;
}

// The list's keys in display order, each taken from an entry's text by yksnOfEntry.
QStringList hands(const QListWidget *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << yksnOfEntry(box->item(i)->text());
    return out;
}

// The selected entry of one list to the end of the other.
void moveEntry(QListWidget *from, QListWidget *to)
{
    // Nothing moves unless an entry is both current and selected.
    QListWidgetItem *item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    // takeItem removes the item from the source list without deleting it, so the same item is
    // appended to the target and becomes current there.
    to->addItem(from->takeItem(from->row(item)));
    to->setCurrentRow(to->count() - 1);
}

} // namespace

TFrmMz_HandSpiltBill::TFrmMz_HandSpiltBill(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_HandSpiltBill"));
    setWindowTitle(QStringLiteral("拆单结帐"));

    auto *oldGroup = new QGroupBox(QStringLiteral("原单位置"), this);
    auto *newGroup = new QGroupBox(QStringLiteral("现单位置"), this);
    OldLBox = handList(oldGroup, QStringLiteral("OldLBox"));
    NewLBox = handList(newGroup, QStringLiteral("NewLBox"));
    (new QVBoxLayout(oldGroup))->addWidget(OldLBox);
    (new QVBoxLayout(newGroup))->addWidget(NewLBox);

    fcShapeBtn1 = billButton(QStringLiteral("→"), QStringLiteral("fcShapeBtn1"), this, 64);
    fcShapeBtn2 = billButton(QStringLiteral("←"), QStringLiteral("fcShapeBtn2"), this, 64);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(fcShapeBtn1);
    arrows->addWidget(fcShapeBtn2);
    arrows->addStretch(1);

    btnOK = billButton(QStringLiteral("确定"), QStringLiteral("btnOK"), this);
    btnClose = billButton(QStringLiteral("退出"), QStringLiteral("btnClose"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto *lists = new QHBoxLayout;
    lists->addWidget(oldGroup, 1);
    lists->addLayout(arrows);
    lists->addWidget(newGroup, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(fcShapeBtn1, &QPushButton::clicked, this, &TFrmMz_HandSpiltBill::fcShapeBtn1Click);
    connect(fcShapeBtn2, &QPushButton::clicked, this, &TFrmMz_HandSpiltBill::fcShapeBtn2Click);
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_HandSpiltBill::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_HandSpiltBill::btnCloseClick);
}

void TFrmMz_HandSpiltBill::firstShow()
{
    FormShow();
}

void TFrmMz_HandSpiltBill::FormShow()
{
    // Both lists are cleared first, so a reload after a changed bill starts from the stored hands
    // and drops any moves made in the window.
    OldLBox->clear();
    NewLBox->clear();
    QList<SplitHand> rows;
    // If the read fails, rows stays empty and both lists stay empty.
    runScreenAction(prompter(), kFailure, [&] { rows = readSplitHands(db(), KTSN); });
    for (const SplitHand &h : rows)
        OldLBox->addItem(h.entry());
}

void TFrmMz_HandSpiltBill::fcShapeBtn1Click()
{
    moveEntry(OldLBox, NewLBox);
}

void TFrmMz_HandSpiltBill::fcShapeBtn2Click()
{
    moveEntry(NewLBox, OldLBox);
}

void TFrmMz_HandSpiltBill::btnOKClick()
{
    const auto outcome = screenResult(prompter(), kFailure, [&] {
        return splitHands(db(), context().clock, KTSN, hands(OldLBox), hands(NewLBox));
    });
    // An empty outcome ends the click with the dialog still open and both lists as they were.
    if (!outcome)
        return;
    // Any result but Split is shown through splitMessage and keeps KTSN unchanged.
    if (outcome->result != SplitResult::Split) {
        prompter().information(splitMessage(outcome->result));
        // Another workstation changed the bill: start again from it.
        if (outcome->result == SplitResult::Changed)
            FormShow();
        return;
    }
    KTSN = outcome->newKtsn;
    SplitResult = QStringLiteral("y");
    accept();
}

void TFrmMz_HandSpiltBill::btnCloseClick()
{
    // Only this button sets "n". Other ways of closing leave SplitResult as it was.
    SplitResult = QStringLiteral("n");
    QDialog::reject();
}

} // namespace lumba::checkout

#include "moc_UntMz_HandSpiltBill.cpp"
