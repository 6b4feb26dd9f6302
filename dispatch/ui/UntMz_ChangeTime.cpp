/*
 * Modal dialog that corrects either the start or the end time of one order line. FormShow loads
 * the line from BuyItemSet and shows a date field for timed lines, or a minutes field for other
 * lines. btnOKClick collects the typed time, minutes and date into a TimeChangeInput and applies
 * TimeChange to a copy of the line. If TimeChange returns refusal text, the text is shown and the
 * dialog stays open. On success the copy replaces *BuyItemSet, m_changed is set and the dialog
 * accepts. eventFilter and keyPressEvent send PgDn, Enter and Esc to these actions.
 */
#include "dispatch/ui/UntMz_ChangeTime.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/TimeChange.h"
#include "dispatch/ui/KindDialogParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

// Every value other than exactly "EndTime" counts as start, including empty or differently cased
// text; for example "endtime" is treated as start.
bool isStartKind(const QString &kind)
{
    return kind != QLatin1String("EndTime");
}

} // namespace

TFrmMz_ChangeTime::TFrmMz_ChangeTime(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_ChangeTime"));
    setWindowTitle(QStringLiteral("更改时间"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    setFont(dispatchDialogFont(this));
    setMinimumWidth(480);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    TimeLabel = new QLabel(QStringLiteral("开始时间"), this);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    EdtStartEndTime = new QLineEdit(this);
    EdtStartEndTime->setObjectName(QStringLiteral("EdtStartEndTime"));
    // In the mask, the first digit is optional, the second and the two minute digits are required,
    // and unfilled places show as '_'.
    EdtStartEndTime->setInputMask(QStringLiteral("09:99;_"));
    EdtStartEndTime->setText(QStringLiteral("00:00"));
    EdtStartEndTime->setMinimumHeight(32);
    grid->addWidget(TimeLabel, 0, 0);
    grid->addWidget(EdtStartEndTime, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("时间格式为HH:mm"), this), 0, 2);

    LabelTimeMuch = new QLabel(QStringLiteral("计时时长"), this);
    dbTimeMuch = new QSpinBox(this);
    dbTimeMuch->setObjectName(QStringLiteral("dbTimeMuch"));
    dbTimeMuch->setRange(0, 9999);
    dbTimeMuch->setMinimumHeight(32);
    LabelTimeMuchUnit = new QLabel(QStringLiteral("分钟"), this);
    grid->addWidget(LabelTimeMuch, 1, 0);
    grid->addWidget(dbTimeMuch, 1, 1);
    grid->addWidget(LabelTimeMuchUnit, 1, 2);

    LabelDate = new QLabel(QStringLiteral("开始日期"), this);
    LabelDate->setObjectName(QStringLiteral("LabelDate"));
    EdtDate = new QDateEdit(this);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    EdtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EdtDate->setCalendarPopup(true);
    EdtDate->setMinimumHeight(32);
    grid->addWidget(LabelDate, 2, 0);
    grid->addWidget(EdtDate, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    MemoHint = new QPlainTextEdit(this);
    MemoHint->setReadOnly(true);
    MemoHint->setFocusPolicy(Qt::NoFocus);
    MemoHint->setPlainText(QStringLiteral("       1、时间格式  HH:mm，日期格式 yyyy-mm-dd   \n\n       2、系统时间采用24小时制"));
    // Room for its three lines; a taller dialog grows the space above the buttons.
    MemoHint->setFixedHeight(MemoHint->fontMetrics().lineSpacing() * 4 + 2 * MemoHint->frameWidth() + 8);
    layout->addWidget(MemoHint);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("PgDn 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("Esc 取消"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    setCommandButtons({btnOK, btnClose});
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_ChangeTime::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmMz_ChangeTime::FormShow()
{
    // The date defaults to today before the null check, so the field has a value even when no line
    // was given.
    EdtDate->setDate(context().clock.today());
    EdtStartEndTime->setFocus();
    if (!BuyItemSet)
        return;
    const orders::OrderLine &l = *BuyItemSet;
    dbTimeMuch->setValue(l.TimeMuch);
    const bool start = isStartKind(TimeKind);
    TimeLabel->setText(start ? QStringLiteral("开始时间") : QStringLiteral("结束时间"));
    const QString time = start ? l.SvrStartTime : l.SvrEndTime;
    // A blank stored time keeps the field's current text, which is "00:00" from the constructor.
    if (!time.trimmed().isEmpty())
        EdtStartEndTime->setText(time.trimmed());
    // Timed lines take a date and other lines take a duration in minutes. Exactly one of the two
    // groups is visible.
    const bool timedItem = l.DishTypeFlag == orders::LineKind::Timed;
    LabelDate->setVisible(timedItem);
    EdtDate->setVisible(timedItem);
    LabelTimeMuch->setVisible(!timedItem);
    dbTimeMuch->setVisible(!timedItem);
    LabelTimeMuchUnit->setVisible(!timedItem);
    LabelDate->setText(start ? QStringLiteral("开始日期") : QStringLiteral("结束日期"));
    // Selecting all the text lets the first keystroke replace the shown time.
    EdtStartEndTime->selectAll();
}

void TFrmMz_ChangeTime::btnOKClick()
{
    if (!BuyItemSet)
        return;
    // The work is done on a copy, so BuyItemSet stays untouched if the action fails or is refused.
    orders::OrderLine l = *BuyItemSet;
    TimeChangeInput input;
    input.kind = isStartKind(TimeKind) ? dispatch::TimeKind::Start : dispatch::TimeKind::End;
    input.typed = EdtStartEndTime->text();
    input.minutes = dbTimeMuch->value();
    // All three values are passed, whichever fields are visible.
    input.date = EdtDate->date();
    QString refusal;
    // If the action fails, the method returns with the line unchanged and the dialog open.
    if (!runScreenAction(prompter(), QStringLiteral("更改时间失败!"),
                         [&] { refusal = TimeChange(db(), context().clock).apply(l, input); }))
        return;
    // Non-empty text means the change was declined. Focus goes back to the time field so the user
    // can enter the time again.
    if (!refusal.isEmpty()) {
        prompter().information(refusal);
        EdtStartEndTime->setFocus();
        EdtStartEndTime->selectAll();
        return;
    }
    *BuyItemSet = l;
    // changed() reports this flag to the opener once the dialog closes.
    m_changed = true;
    accept();
}

bool TFrmMz_ChangeTime::eventFilter(QObject *watched, QEvent *event)
{
    // PgDn confirms from every field (the number and date fields would
    // otherwise step by it), Enter from the time field. The root window
    // sees every key of the program first.
    if (event->type() == QEvent::KeyPress
        && (watched == EdtStartEndTime || watched == dbTimeMuch || watched == EdtDate)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key == Qt::Key_PageDown || (enter && watched == EdtStartEndTime)) {
            btnOKClick();
            return true;
        }
    }
    // Every other event, and every key not handled above, goes to the base class filter.
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmMz_ChangeTime::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    // This handles PgDn when it reaches the dialog itself rather than one of the filtered fields.
    case Qt::Key_PageDown:
        btnOKClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        // Unlike the kind dialog, keys not handled here are passed on to the base class.
        TFrmPub_UntLogoForm::keyPressEvent(e);
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChangeTime.cpp"
