/*
 * An add-clock dialog that edits the order line the opener points AddTimeLine at. On first show,
 * FormShow computes the start with addClockStartTime, checks technicianBookingDue, and fills the
 * fields from the line. Each change of the quantity recomputes the displayed duration. OK edits a
 * copy of the line with the name, quantity and start, and asks confirmAddClockLine about it. Only
 * when that gives no refusal is the copy written back and AddTimeResult set to "y". Cancel, Esc or
 * any other reject sets "n". The methods that read the line do nothing when it is null.
 */
#include "dispatch/ui/UntMz_AddTime.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ServiceClock.h"
#include "orders/OrderLineDefaults.h"
#include "dispatch/ui/KindDialogParts.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

// Builds a named line edit, read-only when asked, with a 32-pixel minimum height shared by the
// form's fields.
QLineEdit *field(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    e->setMinimumHeight(32);
    return e;
}

// A field with its unit after it.
QWidget *withUnit(QWidget *parent, QLineEdit *edit, const QString &unit)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit, 1);
    h->addWidget(new QLabel(unit, box));
    return box;
}

// Uses up to 10 significant digits with no padding, so 2 shows as "2" and 1.5 as "1.5".
QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

TFrmMz_AddTime::TFrmMz_AddTime(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_AddTime"));
    setWindowTitle(QStringLiteral("技师加钟"));
    setEscapeCloses(true);
    setFont(dispatchDialogFont(this));
    setMinimumWidth(560);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EdtDishName = field(this, "EdtDishName", false);
    EdtWaiterName = field(this, "EdtWaiterName", true);
    EdtNumber = field(this, "EdtNumber", false);
    EdtNumber->setValidator(new QDoubleValidator(0, 9999, 2, EdtNumber));
    EdtPrice = field(this, "EdtPrice", true);
    EdtStartTime = field(this, "EdtStartTime", false);
    // Five characters is exactly the HH:mm form.
    EdtStartTime->setMaxLength(5);
    EdtStartTime->setToolTip(QStringLiteral("格式为HH:mm"));
    EdtTimeMuch = field(this, "EdtTimeMuch", true);
    EdtUnitID = field(this, "EdtUnitID", true);
    form->addRow(QStringLiteral("项目名称"), EdtDishName);
    form->addRow(QStringLiteral("技师"), EdtWaiterName);
    form->addRow(QStringLiteral("数量"), EdtNumber);
    form->addRow(QStringLiteral("单价"), withUnit(this, EdtPrice, QStringLiteral("元")));
    auto *start = new QWidget(this);
    auto *startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->addWidget(EdtStartTime, 1);
    startRow->addWidget(new QLabel(QStringLiteral("格式为HH:mm"), start));
    form->addRow(QStringLiteral("开始时间"), start);
    form->addRow(QStringLiteral("计时时长"), withUnit(this, EdtTimeMuch, QStringLiteral("分钟")));
    form->addRow(QStringLiteral("加钟单位"), EdtUnitID);
    layout->addLayout(form);

    MemoHint = new QPlainTextEdit(this);
    MemoHint->setObjectName(QStringLiteral("MemoHint"));
    MemoHint->setReadOnly(true);
    MemoHint->setPlainText(QStringLiteral("   1、加钟消费时，房间缺省还是原来的房间和技师，您可以换技师\n\n"
                                          "   2、加钟开始时间必须设置为HH:mm格式，如03:20 表示在3点20分钟开始消费\n\n"
                                          "   3、系统时间采用24小时制"));
    MemoHint->setMinimumHeight(130);
    layout->addWidget(MemoHint);

    LabelWaiterOrder = new QLabel(this);
    LabelWaiterOrder->setObjectName(QStringLiteral("LabelWaiterOrder"));
    LabelWaiterOrder->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelWaiterOrder->hide();
    layout->addWidget(LabelWaiterOrder);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("[PgDn]确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("[Esc]放弃"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setCommandButtons({btnOK, btnCancel});
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The duration field follows every keystroke in the quantity box, not only the value confirmed
    // with OK.
    connect(EdtNumber, &QLineEdit::textChanged, this, &TFrmMz_AddTime::showDuration);
    connect(btnOK, &QPushButton::clicked, this, &TFrmMz_AddTime::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmMz_AddTime::btnCancelClick);
}

void TFrmMz_AddTime::FormShow()
{
    EdtNumber->setFocus();
    // Without a line, only the focus is set and every field stays empty.
    if (!AddTimeLine)
        return;
    orders::OrderLine &l = *AddTimeLine;
    const QDateTime now = context().clock.now();
    bool due = false;
    runScreenAction(prompter(), QStringLiteral("读取技师加钟资料失败!"), [&] {
        // The computed start, taken from the current time of day, is written both as the
        // technician's time and as the service start. That means the line is changed before OK.
        l.WaiterPzTime = l.SvrStartTime = addClockStartTime(db(), l, now.time());
        // due starts false, so the booking notice appears only when this check ran and found a
        // booking.
        due = technicianBookingDue(db(), l.WaiterCode, now);
    });
    EdtDishName->setText(l.DishName);
    EdtWaiterName->setText(l.WaiterName);
    EdtNumber->setText(numberText(l.Number));
    EdtPrice->setText(l.Price.toString(2));
    EdtStartTime->setText(l.SvrStartTime);
    showDuration();
    EdtUnitID->setText(l.UnitID);
    // The notice text is always set, but it is shown only when a booking is due.
    LabelWaiterOrder->setText(QStringLiteral("☆") + l.WaiterCode + QStringLiteral("被预约☆"));
    LabelWaiterOrder->setVisible(due);
    // The quantity is selected so that typing replaces it.
    EdtNumber->selectAll();
}

void TFrmMz_AddTime::showDuration()
{
    if (!AddTimeLine)
        return;
    // The whole service the line will run: the unit's minutes times the
    // quantity typed so far (a quantity that is no number shows the unit's).
    bool isNumber = false;
    const double number = EdtNumber->text().trimmed().toDouble(&isNumber);
    EdtTimeMuch->setText(QString::number(orders::serviceMinutes(AddTimeLine->TimeMuch, isNumber ? number : 1)));
}

void TFrmMz_AddTime::btnOKClick()
{
    if (!AddTimeLine)
        return;
    // The edits go into a copy, so a refused line leaves *AddTimeLine exactly as FormShow left it.
    orders::OrderLine l = *AddTimeLine;
    l.DishName = EdtDishName->text();
    bool isNumber = false;
    const double number = EdtNumber->text().trimmed().toDouble(&isNumber);
    // A quantity that is not a number keeps the line's previous quantity instead of failing.
    if (isNumber)
        l.Number = number;
    l.SvrStartTime = EdtStartTime->text();
    // Any non-empty text is a refusal. It is shown to the operator, and focus goes back to the
    // start box so it can be corrected.
    const QString refusal = confirmAddClockLine(l);
    if (!refusal.isEmpty()) {
        prompter().information(refusal);
        EdtStartTime->setFocus();
        EdtStartTime->selectAll();
        return;
    }
    *AddTimeLine = l;
    AddTimeResult = QStringLiteral("y");
    accept();
}

void TFrmMz_AddTime::btnCancelClick()
{
    reject();
}

// Every close without OK ends here, whether from the cancel button, Esc or the base class, so
// AddTimeResult becomes "n" on each of them.
void TFrmMz_AddTime::reject()
{
    AddTimeResult = QStringLiteral("n");
    TFrmPub_UntLogoForm::reject();
}

void TFrmMz_AddTime::keyPressEvent(QKeyEvent *e)
{
    // PgDn and Esc are handled before the base class sees them. Esc goes through the cancel path
    // so the result is set.
    switch (e->key()) {
    case Qt::Key_PageDown:
        btnOKClick();
        return;
    case Qt::Key_Escape:
        btnCancelClick();
        return;
    default:
        TFrmPub_UntLogoForm::keyPressEvent(e);
    }
}

} // namespace lumba::dispatch

#include "moc_UntMz_AddTime.cpp"
