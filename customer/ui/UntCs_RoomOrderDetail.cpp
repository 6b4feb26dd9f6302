/*
 * Dialog for entering or changing a place or coach booking. The BookingWindowKind given to the
 * constructor sets the title, the captions, the order type and the messages; the two-argument
 * constructor uses placeBookingKind. Codes are built in the entry box at the top, by the number
 * pad, "+" and "<-". F2 or Enter there lists the matching open bookings. After readEdits,
 * btnOkClick builds a BookingDraft and savePlaceCoachBooking reports the booking as saved, refused
 * or no longer open; only a save closes the dialog. handleKey and enterFrom give the keyboard
 * routes: F2 finds, PgDn confirms, Esc cancels, and Enter steps through the fields in a fixed
 * order.
 */
#include "customer/ui/UntCs_RoomOrderDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/ReservationList.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

using dispatch::Reservation;

namespace {

// Booking times are edited to the minute, with a calendar popup for the date.
QDateTimeEdit *bookingTimeField(QWidget *parent, const char *name)
{
    auto *e = new QDateTimeEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    e->setCalendarPopup(true);
    e->setMinimumHeight(32);
    return e;
}

QPushButton *barButton(QWidget *parent, const char *name, const QString &caption, int width)
{
    // Bar buttons never take focus, so a click leaves the keyboard focus in the field being
    // edited.
    QPushButton *b = formButton(parent, name, caption);
    b->setMinimumWidth(width);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFrmCs_RoomOrderDetail::TFrmCs_RoomOrderDetail(AppContext &ctx, QWidget *parent)
    : TFrmCs_RoomOrderDetail(ctx, parent, placeBookingKind())
{
}

TFrmCs_RoomOrderDetail::TFrmCs_RoomOrderDetail(AppContext &ctx, QWidget *parent, const BookingWindowKind &kind)
    : BookingEntryDialog(ctx, parent), m_kind(kind)
{
    setObjectName(QStringLiteral("FrmCs_RoomOrderDetail"));
    setWindowTitle(kind.title);

    auto *entry = new QGroupBox(this);
    auto *e = new QGridLayout(entry);
    LabelWaiterCode = captionButton(entry, "LabelWaiterCode", kind.entryCaption);
    EdtWaiterCode = formField(entry, "EdtWaiterCode");
    EdtWaiterCode->setToolTip(bookingEntryHint());
    btnAdd = barButton(entry, "btnAdd", QStringLiteral("+"), 48);
    RzButton1 = barButton(entry, "RzButton1", QStringLiteral("<-"), 48);
    btnFind = barButton(entry, "btnFind", QStringLiteral("F2 查"), 80);
    auto *hint = new QLabel(bookingEntryHint(), entry);
    hint->setObjectName(QStringLiteral("LabelHint"));
    hint->setStyleSheet(QStringLiteral("color: #5a5a5a;"));
    e->addWidget(LabelWaiterCode, 0, 0);
    e->addWidget(EdtWaiterCode, 0, 1);
    e->addWidget(btnAdd, 0, 2);
    e->addWidget(RzButton1, 0, 3);
    e->addWidget(btnFind, 0, 4);
    e->addWidget(hint, 1, 1, 1, 4);
    e->setColumnStretch(1, 1);

    auto *form = new QGroupBox(QStringLiteral("预约信息"), this);
    auto *g = new QGridLayout(form);
    EdtStartDateTime = bookingTimeField(form, "EdtStartDateTime");
    EdtEndDateTime = bookingTimeField(form, "EdtEndDateTime");
    LabelDuty = captionButton(form, "LabelDuty", QStringLiteral("责任人"));
    EdtDutyName = formField(form, "EdtDutyName");
    Label10 = captionButton(form, "Label10", QStringLiteral("客人姓名"));
    EdtClientName = formField(form, "EdtClientName");
    EdtPhone = formField(form, "EdtPhone");
    EdtCardFaceID = formField(form, "EdtCardFaceID");
    btnClientChoice = barButton(form, "btnClientChoice", QStringLiteral("选择客户"), 96);
    readButtons = new MemberCardReadButtons(ctx, prompter(), form, MemberCardReadButtons::HandlerNames::Booking);
    // A card number read by the buttons is loaded the same way as a picked customer, through
    // LoadMemberCard.
    readButtons->lookUp = [this](const QString &number) { LoadMemberCard(number); };
    EdtMemo = formField(form, "EdtMemo");
    auto caption = [form](const QString &text) {
        auto *l = new QLabel(text, form);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    g->addWidget(caption(QStringLiteral("预抵时间")), 0, 0);
    g->addWidget(EdtStartDateTime, 0, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("预离时间")), 1, 0);
    g->addWidget(EdtEndDateTime, 1, 1, 1, 2);
    g->addWidget(LabelDuty, 2, 0);
    g->addWidget(EdtDutyName, 2, 1, 1, 2);
    g->addWidget(Label10, 3, 0);
    g->addWidget(EdtClientName, 3, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("联系电话")), 4, 0);
    g->addWidget(EdtPhone, 4, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("卡面编号")), 5, 0);
    g->addWidget(EdtCardFaceID, 5, 1);
    g->addWidget(btnClientChoice, 5, 2);
    g->addWidget(readButtons, 6, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("备注")), 7, 0);
    g->addWidget(EdtMemo, 7, 1, 1, 2);
    g->setRowStretch(8, 1);
    g->setColumnStretch(1, 1);

    auto *found = new QGroupBox(QStringLiteral("已有预约"), this);
    auto *f = new QVBoxLayout(found);
    dbgFind = openBookingsGrid(found, "dbgFind", kind.gridCaption);
    f->addWidget(dbgFind);

    auto *body = new QHBoxLayout;
    body->addWidget(form, 3);
    body->addWidget(found, 2);

    auto *bar = new QHBoxLayout;
    btnOk = barButton(this, "btnOk", QStringLiteral("[PgDn] 确定"), 128);
    btnClose = barButton(this, "btnClose", QStringLiteral("[Esc] 放弃"), 128);
    bar->addStretch(1);
    bar->addWidget(btnOk);
    bar->addWidget(btnClose);

    auto *page = new QVBoxLayout(this);
    page->addWidget(entry);
    page->addLayout(body, 1);
    page->addLayout(bar);
    resize(940, 600);
    setFields({EdtWaiterCode, EdtStartDateTime, EdtEndDateTime, EdtDutyName, EdtClientName, EdtPhone, EdtCardFaceID, EdtMemo});

    connect(LabelWaiterCode, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::LabelWaiterCodeClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::btnAddClick);
    connect(RzButton1, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::RzButton1Click);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::btnFindClick);
    connect(LabelDuty, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::LabelDutyClick);
    connect(Label10, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::Label10Click);
    connect(btnClientChoice, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::btnClientChoiceClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_RoomOrderDetail::btnCloseClick);
}

TFrmCs_RoomOrderDetail::~TFrmCs_RoomOrderDetail() = default;

Reservation TFrmCs_RoomOrderDetail::newBooking()
{
    // A new booking starts from the window's kind, the clock's current time and the session's
    // employee name.
    return newPlaceCoachBooking(m_kind, context().clock.now(), context().session.employeName());
}

std::optional<members::MemberCard> TFrmCs_RoomOrderDetail::lookUpCard(Db &headOffice, const QString &number)
{
    return bookingCard(headOffice, number);
}

void TFrmCs_RoomOrderDetail::LabelWaiterCodeClick()
{
    appendFromNumberPad();
}

void TFrmCs_RoomOrderDetail::btnAddClick()
{
    appendPlus();
}

void TFrmCs_RoomOrderDetail::RzButton1Click()
{
    clearEntry();
}

void TFrmCs_RoomOrderDetail::btnFindClick()
{
    const QString entry = EdtWaiterCode->text().trimmed();
    if (entry.isEmpty()) {
        // An empty entry shows the kind's own message and puts focus back on the entry without
        // querying.
        prompter().information(m_kind.emptyEntry);
        focusEntry();
        return;
    }
    // An entry of separators alone lists every open booking of the kind.
    QList<Reservation> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { rows = dispatch::openBookingsOf(db(), dispatch::bookingCodes(entry), m_kind.orderTypeId); });
    showOpenBookings(rows);
    // After the listing, focus moves to the start time so that the form can be filled next.
    EdtStartDateTime->setFocus();
}

void TFrmCs_RoomOrderDetail::LabelDutyClick()
{
    pickDuty();
}

void TFrmCs_RoomOrderDetail::Label10Click()
{
    pickSurname();
}

void TFrmCs_RoomOrderDetail::btnClientChoiceClick()
{
    const auto c = pickCustomer(context(), this, prompter(), QStringLiteral("ALL"));
    // A cancelled picker gives no value, and a client code of "n" is skipped; any other code is
    // loaded as a member card.
    if (c && c->ClientCode.trimmed() != QLatin1String("n"))
        LoadMemberCard(c->ClientCode.trimmed());
}

void TFrmCs_RoomOrderDetail::EdtClientNameKeyDown()
{
    cardFaceEnter();
}

void TFrmCs_RoomOrderDetail::btnOkClick()
{
    readEdits();
    dispatch::BookingDraft draft;
    // The draft carries the row being edited, the raw entry text, whether this is an edit, and the
    // duty choice made through the duty picker.
    draft.row = m_row;
    draft.entry = EdtWaiterCode->text();
    draft.editing = editing();
    draft.dutyChosen = m_dutyChosen;
    draft.chosenDutyCode = ChosenDutyCode;
    const std::optional<PlaceCoachSaveResult> saved = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        // The lead time is read from the dispatch settings on every save, inside the screen
        // action, so a failed read ends this call like a failed save.
        const int lead = dispatch::DispatchSettings::read(db()).WaiterOrderTime();
        return savePlaceCoachBooking(db(), m_kind, draft, context().session.employeName(), lead);
    });
    // An empty result means the action failed, and the dialog stays open.
    if (!saved)
        return;
    switch (saved->status) {
    // The refusal message comes from the check for this kind. Focus returns to the entry, and the
    // dialog stays open.
    case dispatch::BookingSaveStatus::Refused:
        prompter().information(saved->check.message(m_kind));
        focusEntry();
        return;
    case dispatch::BookingSaveStatus::NoLongerOpen:
        // The booking changed state since it was opened; the warning names its present state, and
        // the dialog stays open.
        prompter().warning(dispatch::editRefusal(saved->statusNow));
        return;
    case dispatch::BookingSaveStatus::Saved:
        // Only a saved booking closes the dialog, with accept.
        accept();
        return;
    }
}

void TFrmCs_RoomOrderDetail::btnCloseClick()
{
    reject();
}

bool TFrmCs_RoomOrderDetail::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        btnFindClick();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
        // F3 to F5 are reported as handled but do nothing.
        return true;
    case Qt::Key_PageDown:
        btnOkClick();
        return true;
    case Qt::Key_Escape:
        btnCloseClick();
        return true;
    default:
        return false;
    }
}

bool TFrmCs_RoomOrderDetail::enterFrom(QWidget *from)
{
    // Enter in the entry runs the search. From start time to end time to duty, focus moves on to
    // the client name. Enter in the name or the card number runs the card-face lookup, and Enter
    // in the phone moves to the memo.
    if (within(from, EdtWaiterCode))
        btnFindClick();
    else if (within(from, EdtStartDateTime))
        EdtEndDateTime->setFocus();
    else if (within(from, EdtEndDateTime))
        EdtDutyName->setFocus();
    else if (within(from, EdtDutyName))
        EdtClientName->setFocus();
    else if (within(from, EdtClientName) || within(from, EdtCardFaceID))
        EdtClientNameKeyDown();
    else if (within(from, EdtPhone))
        EdtMemo->setFocus();
    else
        return false;
    // True tells the caller that Enter was used; any other field returns false above and is left
    // to the caller.
    return true;
}

} // namespace lumba::customer

#include "moc_UntCs_RoomOrderDetail.cpp"
