/*
 * Chooses the business date and cashier shift for a bill that is settled again. The caller fills
 * BuziDate and BanCiName. The first show opens the shift list, sets the date from BuziDate or
 * today and preselects a shift. OK accepts only when the typed shift is in the list; it then
 * writes both values back and sets Confirmed to "y". Reject clears only Confirmed.
 */
#include "core/ui/dialogs/UntPub_ChoiceBanCi.h"
#include "core/ui/ScreenAction.h"
#include "core/Clock.h"
#include "core/ui/CodeEdMlt.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "core/ui/ShiftLookupList.h"
#include "core/dialogs/SharedDialogData.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

// The same format parses BuziDate on the way in and writes it on the way out, so a date in any
// other form is not read.
static const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

TFrmPub_ChoiceBanCi::TFrmPub_ChoiceBanCi(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_ChoiceBanCi"));
    setWindowTitle(QStringLiteral("重结帐：选择营业日或班次"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    QFont big = font();
    big.setPointSize(big.pointSize() + 3);
    auto *l1 = new QLabel(QStringLiteral("营业日期"), this);
    auto *l2 = new QLabel(QStringLiteral("收银班次"), this);
    EdtBuziDate = new QDateEdit(this);
    EdtBuziDate->setObjectName(QStringLiteral("EdtBuziDate"));
    EdtBuziDate->setCalendarPopup(true);
    EdtBuziDate->setDisplayFormat(kDateFormat);
    EdtBanCiName = new TCodeEdMlt(this);
    EdtBanCiName->setObjectName(QStringLiteral("EdtBanCiName"));
    EdtBanCiName->setAttribute(Qt::WA_InputMethodEnabled, false);
    for (QWidget *w : std::initializer_list<QWidget *>{l1, l2, EdtBuziDate, EdtBanCiName}) {
        w->setFont(big);
        w->setMinimumHeight(34);
    }
    grid->addWidget(l1, 0, 0);
    grid->addWidget(EdtBuziDate, 0, 1);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(EdtBanCiName, 1, 1);
    grid->setColumnMinimumWidth(1, 220);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("[Enter]确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral("[Esc] 放弃"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOk, btnClose}) {
        b->setAutoDefault(false); // the Enter key is not bound to OK
        b->setMinimumSize(110, 38);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    qryBanCi = cashierShiftList(ctx.db(), this);
    EdtBanCiName->setCodeQuery(qryBanCi);
    EdtBanCiName->setReturnFieldName(QStringLiteral("BanCiName"));

    connect(btnOk, &QPushButton::clicked, this, &TFrmPub_ChoiceBanCi::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_ChoiceBanCi::btnCloseClick);
}

void TFrmPub_ChoiceBanCi::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        qryBanCi->open();
    }, Prompter::Icon::Error);
    const QDate date = QDate::fromString(BuziDate, kDateFormat);
    // An empty BuziDate, or one that does not match the format (for example, one written with
    // slashes), falls back to the clock's today.
    EdtBuziDate->setDate(date.isValid() ? date : context().clock.today());
    // preselectShift chooses from the loaded rows using the caller's BanCiName. An empty result
    // leaves the field blank and the list unpositioned, and this also happens when the open failed
    // and there are no rows.
    const QString name = SharedDialogData::preselectShift(qryBanCi->rows(), BanCiName);
    if (!name.isEmpty()) {
        qryBanCi->locate(QStringLiteral("BanCiName"), name);
        EdtBanCiName->setCodeText(name);
    }
    EdtBuziDate->setFocus();
}

void TFrmPub_ChoiceBanCi::btnOkClick()
{
    // The text as typed, before the field puts the list's spelling in.
    const QString typed = EdtBanCiName->text().trimmed();
    EdtBanCiName->commitText();
    const QList<SharedDialogData::Shift> shifts = qryBanCi->rows();
    // A negative index means no match, and then OK does nothing at all: no message appears and
    // neither value is written.
    if (SharedDialogData::findShift(shifts, typed) < 0)
        return; // not a shift of the list: the dialog stays as it is
    BanCiName = typed; // the text as typed, in its own case

    // The date is written back only on a confirmed choice, so a rejected dialog leaves BuziDate as
    // the caller gave it.
    BuziDate = EdtBuziDate->date().toString(kDateFormat);
    Confirmed = QStringLiteral("y");
    accept();
}

void TFrmPub_ChoiceBanCi::btnCloseClick()
{
    reject();
}

void TFrmPub_ChoiceBanCi::reject()
{
    // BuziDate and BanCiName keep whatever they held, so callers must test Confirmed to tell a
    // choice from an abandon.
    Confirmed.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_UntPub_ChoiceBanCi.cpp"
