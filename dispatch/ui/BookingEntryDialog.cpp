/*
 * Base of the booking entry windows, holding one Reservation in m_row and keeping it in step with
 * the controls that a subclass hands over through setFields. On first show, FormShow reads the
 * booking named by OrderKey; it edits that booking if found, else starts one from newBooking().
 * showRow copies m_row into the fields and readEdits copies them back trimmed, with showMore and
 * readMore as the subclass's hooks for its own fields. The pickers, number pad and card fill write
 * straight into the fields or into m_row. Key presses anywhere in the window pass through
 * eventFilter, to handleKey first and then to enterFrom for Enter.
 */
#include "dispatch/ui/BookingEntryDialog.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_BaiJiaXing.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/ReservationList.h"
#include "dispatch/TechnicianBooking.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace lumba::dispatch {

// With both behaviours off, Enter and Esc reach eventFilter, where the subclass's handleKey and
// enterFrom decide.
BookingEntryDialog::BookingEntryDialog(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    // Enter, the function keys, PgDn and Esc act as each window says.
    setEnterMovesFocus(false);
    setEscapeCloses(false);
}

BookingEntryDialog::~BookingEntryDialog() = default;

void BookingEntryDialog::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Only the first show loads the booking; a later reshow would otherwise reload it and drop
    // unsaved edits.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void BookingEntryDialog::FormShow()
{
    ApplyOperatorIme(this);
    std::optional<Reservation> found;
    // A key of 0 skips the lookup; when nothing is read, found stays empty and the window starts a
    // new booking.
    if (OrderKey != 0)
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { found = readReservation(db(), OrderKey); });
    m_editing = found.has_value();
    if (m_editing) {
        m_row = *found;
        m_fields.entry->setText(m_row.WaiterAreaCode);
        // The booking's code cannot be changed while editing; the light-blue background marks the
        // entry as read-only.
        m_fields.entry->setEnabled(false);
        m_fields.entry->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(216, 231, 248); }"));
    } else {
        m_row = newBooking();
    }
    showRow();
    // An existing booking opens at its start time; a new one opens at the code entry, its text
    // selected.
    if (m_editing)
        m_fields.start->setFocus();
    else
        focusEntry();
}

void BookingEntryDialog::showRow()
{
    // Stored text is turned into date-times here; readEdits turns them back with
    // bookingDateTimeText.
    m_fields.start->setDateTime(bookingDateTime(m_row.StartDateTime));
    m_fields.end->setDateTime(bookingDateTime(m_row.EndDateTime));
    m_fields.clientName->setText(m_row.ClientName);
    m_fields.phone->setText(m_row.Phone);
    m_fields.cardFace->setText(m_row.CardFaceID);
    m_fields.duty->setText(m_row.DutyName);
    m_fields.memo->setText(m_row.Memo);
    showMore();
}

// Every text field is trimmed before it goes into m_row; readMore runs last so a subclass can also
// read its own controls.
void BookingEntryDialog::readEdits()
{
    m_row.StartDateTime = bookingDateTimeText(m_fields.start->dateTime());
    m_row.EndDateTime = bookingDateTimeText(m_fields.end->dateTime());
    m_row.ClientName = m_fields.clientName->text().trimmed();
    m_row.Phone = m_fields.phone->text().trimmed();
    m_row.CardFaceID = m_fields.cardFace->text().trimmed();
    m_row.DutyName = m_fields.duty->text().trimmed();
    m_row.Memo = m_fields.memo->text().trimmed();
    readMore();
}

void BookingEntryDialog::focusEntry()
{
    m_fields.entry->setFocus();
    m_fields.entry->selectAll();
}

void BookingEntryDialog::appendFromNumberPad()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    // Empty text and "n" both count as no input; anything else is appended, so codes joined by
    // appendPlus's "+" can be built up.
    if (!pad.InputText.isEmpty() && pad.InputText != QLatin1String("n"))
        m_fields.entry->setText(m_fields.entry->text() + pad.InputText);
}

void BookingEntryDialog::appendPlus()
{
    m_fields.entry->setText(m_fields.entry->text() + QLatin1Char('+'));
}

void BookingEntryDialog::clearEntry()
{
    m_fields.entry->clear();
}

void BookingEntryDialog::pickDuty()
{
    // When no employee picker service is registered, the operator is told the feature is not yet
    // available.
    EmployeePicker *picker = context().services().find<EmployeePicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("员工选择"));
        return;
    }
    const EmployeeChoice c = picker->pickEmployee(context(), this);
    // Same rule as the number pad: an empty name or "n" leaves the duty field and ChosenDutyCode
    // as they were.
    if (c.EmployeName.isEmpty() || c.EmployeName == QLatin1String("n"))
        return;
    ChosenDutyCode = c.EmployeSN;
    m_dutyChosen = true;
    m_fields.duty->setText(c.EmployeName);
}

void BookingEntryDialog::pickSurname()
{
    TFrmPub_BaiJiaXing picker(context(), this);
    picker.ShowModal();
    if (!picker.ChosenName.isEmpty() && picker.ChosenName != QLatin1String("n"))
        m_fields.clientName->setText(picker.ChosenName);
}

void BookingEntryDialog::LoadMemberCard(const QString &number)
{
    // Cards are looked up in the head-office database, so a failed connection ends the fill.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    std::optional<members::MemberCard> card;
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                         [&] { card = lookUpCard(context().PubDM.ZdAdoConn(), number); }))
        return;
    if (!card)
        return;
    // The other fields are read into m_row first so the operator's edits survive; CardCode and
    // CardGroupID have no control and live only in m_row.
    readEdits();
    m_row.CardCode = card->CardCode;
    m_row.CardFaceID = card->CardFaceID;
    m_row.CardGroupID = card->CardGroupID;
    m_row.ClientName = card->ClientName;
    m_fields.cardFace->setText(m_row.CardFaceID);
    m_fields.clientName->setText(m_row.ClientName);
}

void BookingEntryDialog::cardFaceEnter()
{
    const QString text = m_fields.cardFace->text().trimmed();
    // An empty face number puts the focus back in that field instead of looking anything up.
    if (text.isEmpty()) {
        m_fields.cardFace->setFocus();
        return;
    }
    LoadMemberCard(text);
}

QTableView *BookingEntryDialog::openBookingsGrid(QWidget *parent, const char *name, const QString &codeCaption)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->verticalHeader()->hide();
    // m_found exists only after this call, so showOpenBookings needs the grid built first; rows
    // are keyed by OpLsh.
    m_found = new RowTableModel<Reservation>(
        {{codeCaption, [](const Reservation &r) -> Cell { return r.WaiterAreaCode; }},
         {QStringLiteral("预抵时间"), [](const Reservation &r) -> Cell { return bookingArrivalText(r); }},
         {QStringLiteral("客人姓名"), [](const Reservation &r) -> Cell { return r.ClientName; }}},
        [](const Reservation &r) { return QString::number(r.OpLsh); }, this);
    grid->setModel(m_found);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The arrival-time column fits its text while the code and name columns share the rest of the
    // width.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    return grid;
}

void BookingEntryDialog::showOpenBookings(const QList<Reservation> &rows)
{
    m_found->setRows(rows);
}

bool BookingEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in a widget of this window, while it is visible, are taken; everything else
    // goes to the base filter.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this || !isVisible())
        return TFrmPub_UntLogoForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (handleKey(key))
        return true;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterFrom(static_cast<QWidget *>(watched)))
        return true;
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::dispatch

#include "moc_BookingEntryDialog.cpp"
