/*
 * Builds and runs the technician booking dialog as a BookingEntryDialog. The base class supplies
 * the shared steps (number pad, pickers, card lookup, reading the edits into m_row), and this
 * class adds the technician parts: the layout, a new row, the card filter, the booking kind mapped
 * to ShiftTypeID, and the save. The query button fills the grid of the technicians' existing open
 * bookings. Each card button reads a number from a device and passes it to LoadMemberCard only
 * when it is non-empty. OK turns the edits into a BookingDraft, and the save status decides
 * whether the dialog closes. handleKey and enterFrom send function keys and Enter to the same
 * actions as the buttons.
 */
#include "dispatch/ui/UntMz_WaiterDaoPaiDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/ReservationList.h"
#include "dispatch/TechnicianBooking.h"
#include "members/MemberCardReads.h"
#include "members/CardStore.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::dispatch {

namespace {

// Makes a touch-sized button at least 40 px high. It never takes focus and is never an auto
// default, so a press leaves focus in the field being typed into, and Enter in a field does not
// press it.
QPushButton *button(const QString &caption, const char *name, QWidget *parent, int minWidth = 72)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(minWidth, 40);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A caption that opens a picker when touched: drawn as a label.
QPushButton *pickerCaption(const QString &caption, const char *name, QWidget *parent)
{
    // Reuses button() at 80 px, then makes it flat, underlined and right-aligned so it reads as a
    // caption in front of its field.
    QPushButton *b = button(caption, name, parent, 80);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #1c5fb8; text-decoration: underline; text-align: right; }"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Shows date and time to the minute with a calendar popup, 36 px high to match lineEdit().
QDateTimeEdit *dateTimeEdit(const char *name, QWidget *parent)
{
    auto *e = new QDateTimeEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    e->setCalendarPopup(true);
    e->setMinimumHeight(36);
    return e;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(36);
    return e;
}

} // namespace

// Lays out four rows from top to bottom: the technician codes, the booking details, the grid of
// existing bookings (the only row that stretches) and the OK/cancel bar. It then hands the edits
// to the base class and wires each button to its handler.
TFrmMz_WaiterDaoPaiDetail::TFrmMz_WaiterDaoPaiDetail(AppContext &ctx, QWidget *parent) : BookingEntryDialog(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterDaoPaiDetail"));
    setWindowTitle(QStringLiteral("技师预约中心"));

    auto *who = new QGroupBox(QStringLiteral("预约技师"), this);
    auto *w = new QHBoxLayout(who);
    lblEmployeSN = pickerCaption(QStringLiteral("技师工号"), "lblEmployeSN", who);
    EdtEmployeSN = lineEdit("EdtEmployeSN", who);
    // The tooltip repeats the placeholder so the format stays visible after text has been typed.
    EdtEmployeSN->setPlaceholderText(QStringLiteral("多个技师用+分隔，例：011+012+013+016+018+214+126"));
    EdtEmployeSN->setToolTip(EdtEmployeSN->placeholderText());
    btnPlus = button(QStringLiteral("+"), "btnPlus", who, 48);
    btnBack = button(QStringLiteral("<-"), "btnBack", who, 48);
    btnQuery = button(QStringLiteral("F2 查"), "btnQuery", who, 80);
    w->addWidget(lblEmployeSN);
    w->addWidget(EdtEmployeSN, 1);
    w->addWidget(btnPlus);
    w->addWidget(btnBack);
    w->addWidget(btnQuery);

    auto *info = new QGroupBox(QStringLiteral("预约信息"), this);
    auto *g = new QGridLayout(info);
    EdtStartDateTime = dateTimeEdit("EdtStartDateTime", info);
    EdtEndDateTime = dateTimeEdit("EdtEndDateTime", info);
    lblClientName = pickerCaption(QStringLiteral("客人姓名"), "lblClientName", info);
    EdtClientName = lineEdit("EdtClientName", info);
    EdtPhone = lineEdit("EdtPhone", info);
    EdtCardFaceID = lineEdit("EdtCardFaceID", info);
    btnClient = button(QStringLiteral("客户"), "btnClient", info);
    btnReadMagCard = button(QStringLiteral("读磁条卡"), "btnReadMagCard", info, 92);
    btnReadVisualCard = button(QStringLiteral("读可视卡"), "btnReadVisualCard", info, 92);
    btnReadIcCard = button(QStringLiteral("读IC卡"), "btnReadIcCard", info, 92);
    lblDuty = pickerCaption(QStringLiteral("责任人"), "lblDuty", info);
    EdtDutyCode = lineEdit("EdtDutyCode", info);
    EdtMemo = lineEdit("EdtMemo", info);
    auto caption = [info](const QString &text) {
        auto *l = new QLabel(text, info);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    g->addWidget(caption(QStringLiteral("预抵时间")), 0, 0);
    g->addWidget(EdtStartDateTime, 0, 1);
    g->addWidget(caption(QStringLiteral("预离时间")), 0, 2);
    g->addWidget(EdtEndDateTime, 0, 3);
    g->addWidget(lblClientName, 1, 0);
    g->addWidget(EdtClientName, 1, 1);
    g->addWidget(caption(QStringLiteral("联系电话")), 1, 2);
    g->addWidget(EdtPhone, 1, 3);
    g->addWidget(caption(QStringLiteral("卡面编号")), 2, 0);
    g->addWidget(EdtCardFaceID, 2, 1);
    auto *cards = new QHBoxLayout;
    for (QPushButton *b : {btnClient, btnReadMagCard, btnReadVisualCard, btnReadIcCard})
        cards->addWidget(b);
    cards->addStretch(1);
    g->addLayout(cards, 2, 2, 1, 2);
    g->addWidget(lblDuty, 3, 0);
    g->addWidget(EdtDutyCode, 3, 1);
    g->addWidget(caption(QStringLiteral("备注")), 4, 0);
    g->addWidget(EdtMemo, 4, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The kind box sits inside the details grid, at row 3, columns 2–3, beside the duty field, not
    // in a row of its own.
    EdtOrderType = new QGroupBox(QStringLiteral("预约技师类型"), info);
    EdtOrderType->setObjectName(QStringLiteral("EdtOrderType"));
    auto *kinds = new QHBoxLayout(EdtOrderType);
    rbOutside = new QRadioButton(QStringLiteral("F4 场外预约"), EdtOrderType);
    rbOutside->setObjectName(QStringLiteral("rbOutside"));
    rbCalled = new QRadioButton(QStringLiteral("F5 Call钟预约"), EdtOrderType);
    rbCalled->setObjectName(QStringLiteral("rbCalled"));
    kinds->addWidget(rbOutside);
    kinds->addWidget(rbCalled);
    kinds->addStretch(1);
    g->addWidget(EdtOrderType, 3, 2, 1, 2);

    auto *ordered = new QGroupBox(QStringLiteral("技师已有预约"), this);
    auto *o = new QVBoxLayout(ordered);
    // The grid is created by the base class and stays empty until btnQueryClick passes rows to
    // showOpenBookings.
    qryOrdered = openBookingsGrid(ordered, "qryOrdered", QStringLiteral("技师工号"));
    o->addWidget(qryOrdered);

    auto *bar = new QHBoxLayout;
    btnOk = button(QStringLiteral("[PgDn] 确定"), "btnOk", this, 128);
    btnCancel = button(QStringLiteral("[Esc] 放弃"), "btnCancel", this, 128);
    bar->addStretch(1);
    bar->addWidget(btnOk);
    bar->addWidget(btnCancel);

    auto *page = new QVBoxLayout(this);
    page->addWidget(who);
    page->addWidget(info);
    page->addWidget(ordered, 1);
    page->addLayout(bar);
    resize(900, 640);
    // Passes the editable fields to the base class in this order.
    setFields({EdtEmployeSN, EdtStartDateTime, EdtEndDateTime, EdtDutyCode, EdtClientName, EdtPhone, EdtCardFaceID, EdtMemo});

    connect(lblEmployeSN, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::lblEmployeSNClick);
    connect(btnPlus, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnPlusClick);
    connect(btnBack, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnBackClick);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnQueryClick);
    connect(lblDuty, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::lblDutyClick);
    connect(lblClientName, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::lblClientNameClick);
    connect(btnClient, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnClientClick);
    connect(btnReadMagCard, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnReadMagCardClick);
    connect(btnReadVisualCard, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnReadVisualCardClick);
    connect(btnReadIcCard, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnReadIcCardClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_WaiterDaoPaiDetail::btnOkClick);
    // Cancel rejects straight away; nothing is read or saved.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmMz_WaiterDaoPaiDetail::~TFrmMz_WaiterDaoPaiDetail() = default;

// A new row is stamped with the context clock's current time and the logged-in employee's name.
Reservation TFrmMz_WaiterDaoPaiDetail::newBooking()
{
    return newTechnicianBooking(context().clock.now(), context().session.employeName());
}

// Looks only among cards in use and takes the first card with the number.
std::optional<members::MemberCard> TFrmMz_WaiterDaoPaiDetail::lookUpCard(Db &headOffice, const QString &number)
{
    return members::CardStore(headOffice).first(number, members::CardFilter::inUse());
}

// Any kind other than Called checks the outside button, so an unrecognised kind is shown as an
// outside booking.
void TFrmMz_WaiterDaoPaiDetail::showMore()
{
    (m_row.ShiftTypeID == BookingKind::Called ? rbCalled : rbOutside)->setChecked(true);
}

// The inverse of showMore(): only two values can be written back, Called when its button is
// checked and Outside otherwise.
void TFrmMz_WaiterDaoPaiDetail::readMore()
{
    m_row.ShiftTypeID = rbCalled->isChecked() ? BookingKind::Called : BookingKind::Outside;
}

void TFrmMz_WaiterDaoPaiDetail::lblEmployeSNClick()
{
    appendFromNumberPad();
}

void TFrmMz_WaiterDaoPaiDetail::btnPlusClick()
{
    appendPlus();
}

void TFrmMz_WaiterDaoPaiDetail::btnBackClick()
{
    clearEntry();
}

// Turns the entry into a list of codes. With no codes it prompts and returns focus to the entry.
// Otherwise it loads the open bookings of all those codes at once, shows them, and moves on to the
// start time, the next field to fill.
void TFrmMz_WaiterDaoPaiDetail::btnQueryClick()
{
    const QStringList codes = bookingCodes(EdtEmployeSN->text());
    if (codes.isEmpty()) {
        prompter().information(QStringLiteral("请输入技师工号!"));
        focusEntry();
        return;
    }
    QList<Reservation> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = openBookingsOf(db(), codes); });
    showOpenBookings(rows);
    EdtStartDateTime->setFocus();
}

void TFrmMz_WaiterDaoPaiDetail::lblDutyClick()
{
    pickDuty();
}

void TFrmMz_WaiterDaoPaiDetail::lblClientNameClick()
{
    pickSurname();
}

void TFrmMz_WaiterDaoPaiDetail::btnClientClick()
{
    ClientPicker *picker = context().services().find<ClientPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("客户选择"));
        return;
    }
    // Both an empty code and the code "n" count as no choice, so no card is loaded.
    const QString code = picker->pickClient(context(), this, QStringLiteral("ALL")).ClientCode.trimmed();
    if (!code.isEmpty() && code != QLatin1String("n"))
        LoadMemberCard(code);
}

// Builds a new reader set on each call from the ini settings and the program directory, with this
// dialog as the swipe source. The readers' messages go to the given prompter.
std::unique_ptr<CardReaders> TFrmMz_WaiterDaoPaiDetail::cardReaders(Prompter &messages)
{
    return std::make_unique<CardReaders>(context().ini(), messages,
                                         createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
}

void TFrmMz_WaiterDaoPaiDetail::btnReadMagCardClick()
{
    // Device errors are not reported here: nothing read, nothing looked up.
    QString number;
    // A result with ok false leaves number empty. A thrown error is only logged. In both cases the
    // method ends without a lookup.
    try {
        ScriptedPrompter quiet;
        const CardNumberResult r = cardReaders(quiet)->ReadMagCardNumber();
        if (r.ok)
            number = r.cardNumber.trimmed();
    } catch (const std::exception &e) {
        logError(QStringLiteral("读磁条卡"), QString::fromUtf8(e.what()));
    }
    if (!number.isEmpty())
        LoadMemberCard(number);
}

void TFrmMz_WaiterDaoPaiDetail::btnReadVisualCardClick()
{
    // The port comes from the system config entry VisualCardCom.
    const int port = members::visualCardPort(context().CY_Dm->qrySys_config.text(QStringLiteral("VisualCardCom")));
    QString number;
    try {
        const auto card = createVisualCard(context().ini(), programDir());
        // The callback keeps pumping the event loop while the reader waits, so the window still
        // repaints. Only VisualCardError is caught here.
        number = readVisualCardNumber(*card, port, [] { QCoreApplication::processEvents(); }).trimmed();
    } catch (const VisualCardError &e) {
        logError(QStringLiteral("读可视卡"), QString::fromUtf8(e.what()));
        return;
    }
    if (!number.isEmpty())
        LoadMemberCard(number);
}

void TFrmMz_WaiterDaoPaiDetail::btnReadIcCardClick()
{
    // Messages from the IC read go through the opening-card wording. The card type comes from the
    // system entry IcCardType.
    RewordingPrompter worded(prompter(), members::openingCardWording());
    QString number;
    try {
        number = members::readOpeningIcCard(*cardReaders(worded), worded,
                                              context().Mz_Dm->qrySys_system.text(QStringLiteral("IcCardType")))
                     .trimmed();
    } catch (const std::exception &e) {
        // Unlike the magnetic card, a failed IC read is both logged and reported to the user.
        logError(QStringLiteral("读IC卡"), QString::fromUtf8(e.what()));
        prompter().information(QStringLiteral("读卡失败!"));
        return;
    }
    if (!number.isEmpty())
        LoadMemberCard(number);
}

// Reads the edits into m_row, then saves a draft that carries the raw code entry and the duty
// choice. The draft counts as an edit when the base says so or when OrderMode is "mod". The lead
// time comes from WaiterOrderTime in the dispatch settings.
void TFrmMz_WaiterDaoPaiDetail::btnOkClick()
{
    readEdits();
    BookingDraft draft;
    draft.row = m_row;
    draft.entry = EdtEmployeSN->text();
    draft.editing = editing() || OrderMode == QLatin1String("mod");
    draft.dutyChosen = m_dutyChosen;
    draft.chosenDutyCode = ChosenDutyCode;
    std::optional<BookingSaveResult> saved = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        const int lead = DispatchSettings::read(db()).WaiterOrderTime();
        return saveTechnicianBooking(db(), context().clock.now(), draft, context().session.employeName(), lead);
    });
    // Without a result there is no status to act on, so the dialog stays open as it is.
    if (!saved)
        return;
    switch (saved->status) {
    // A refused check shows its message and returns focus to the code entry so it can be
    // corrected.
    case BookingSaveStatus::Refused:
        prompter().information(saved->check.message());
        focusEntry();
        return;
    // The booking's status has changed since it was opened. The warning names the current status,
    // and the dialog stays open.
    case BookingSaveStatus::NoLongerOpen:
        prompter().warning(editRefusal(saved->statusNow));
        return;
    case BookingSaveStatus::Saved:
        accept();
        return;
    }
}

// F2 queries, F3 and F4 choose outside, F5 chooses called, PgDn saves and Esc gives up, matching
// the button captions. It returns false for any other key so the caller can handle it.
bool TFrmMz_WaiterDaoPaiDetail::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        btnQueryClick();
        return true;
    // F3 and F4 (its caption) choose the outside booking, F5 the called one.
    case Qt::Key_F3:
    case Qt::Key_F4:
        rbOutside->setChecked(true);
        return true;
    case Qt::Key_F5:
        rbCalled->setChecked(true);
        return true;
    case Qt::Key_PageDown:
        btnOkClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

// The Enter chain goes from duty to client name, from start to end to card face, and from phone to
// memo. Enter in the code entry runs the query, and Enter in name or card face runs the card-face
// lookup.
bool TFrmMz_WaiterDaoPaiDetail::enterFrom(QWidget *from)
{
    if (within(from, EdtEmployeSN))
        btnQueryClick();
    else if (within(from, EdtClientName) || within(from, EdtCardFaceID))
        cardFaceEnter();
    else if (within(from, EdtDutyCode))
        EdtClientName->setFocus();
    else if (within(from, EdtStartDateTime))
        EdtEndDateTime->setFocus();
    else if (within(from, EdtEndDateTime))
        EdtCardFaceID->setFocus();
    else if (within(from, EdtPhone))
        EdtMemo->setFocus();
    else
        return false;
    // It returns false only for a widget outside these fields, leaving Enter to the caller.
    return true;
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterDaoPaiDetail.cpp"
