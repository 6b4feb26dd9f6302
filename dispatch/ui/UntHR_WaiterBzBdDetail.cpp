/*
 * A dialog that either starts a holiday for technicians or records their return, where the
 * technicians are given as numbers joined by "+" in one box. OpType picks the mode, and the mode
 * is applied at first show, which sets the titles and decides whether the date and time fields
 * appear. OK or PgDn runs LeavePlates over the database and the clock through runOperation, and
 * the dialog closes only when that reports done. Enter in the number box moves on to the start
 * date, but only when a holiday is being started.
 */
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "core/DataModules.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/ui/BreakEntryFields.h"
#include "dispatch/ui/PlateUpkeep.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmHR_WaiterBzBdDetail::TFrmHR_WaiterBzBdDetail(AppContext &ctx, QWidget *parent)
    : PlateDialog(ctx, parent, QStringLiteral("FrmHR_WaiterBzBdDetail"), QStringLiteral("技师休假报走"))
{
    auto *layout = new QVBoxLayout(this);
    lblTitle = label(QStringLiteral("休假报走"));
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle, 0, Qt::AlignHCenter);

    auto *codes = new QGridLayout;
    EdtEmployeSN = codeBox(QStringLiteral("EdtEmployeSN"), true);
    codes->addWidget(label(QStringLiteral("技师工号")), 0, 0);
    codes->addWidget(EdtEmployeSN, 0, 1);
    codes->addWidget(hint(QStringLiteral("多个技师用+分隔，例：013+016+018+214+126")), 1, 1);
    layout->addLayout(codes);
    entryFields = new BreakEntryFields(this);
    layout->addWidget(entryFields);
    layout->addWidget(hint(QStringLiteral("日期格式为:yyyy-mm-dd   时间格式为:HH:mm")));

    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("[PgDn]确定"));
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("[Esc]关闭"));
    addButtonRow(layout, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &TFrmHR_WaiterBzBdDetail::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHR_WaiterBzBdDetail::firstShow()
{
    // Titles and field visibility are set here rather than in the constructor because OpType is
    // filled in by the opener after construction.
    setWindowTitle(reportingBack() ? QStringLiteral("技师休假报到") : QStringLiteral("技师休假报走"));
    lblTitle->setText(reportingBack() ? QStringLiteral("休假报到") : QStringLiteral("休假报走"));
    // Reporting back needs no dates, so the fields are hidden, though they still get the default
    // holiday entry below.
    entryFields->setVisible(!reportingBack());
    entryFields->setEntry(LeavePlates(db(), context().clock).newHolidayEntry());
    applyLeaveOnOpening(context());
    adjustSize();
    EdtEmployeSN->setFocus();
}

bool TFrmHR_WaiterBzBdDetail::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_PageDown) {
        btnOKClick();
        return true;
    }
    // When reporting back the date fields are hidden, so Enter is not taken here and falls through
    // to the final false.
    if (isEnter(key) && focusWidget() == EdtEmployeSN && !reportingBack()) {
        entryFields->EdtStartDate->setFocus();
        return true;
    }
    // Any other key is left unhandled by this dialog.
    return false;
}

void TFrmHR_WaiterBzBdDetail::btnOKClick()
{
    const bool done = runOperation(
        [&] {
            LeavePlates leave(db(), context().clock);
            // The numbers go as typed, joined by "+". Only starting a holiday also takes the
            // entered dates and the session's employee name.
            return reportingBack() ? leave.reportBack(EdtEmployeSN->text(), warningQuestion())
                                   : leave.startHoliday(EdtEmployeSN->text(), entryFields->entry(),
                                                        context().session.employeName(), warningQuestion());
        },
        {{PlateField::Codes, EdtEmployeSN}});
    // A second OK would enter the same holiday again: the dialog closes.
    if (done)
        accept();
}

} // namespace lumba::dispatch

#include "moc_UntHR_WaiterBzBdDetail.cpp"
