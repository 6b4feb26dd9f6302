#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/Reservations.h"
#include "members/MemberCards.h"

#include <optional>

class QDateTimeEdit;
class QLineEdit;
class QTableView;

namespace lumba {
template <typename Row>
class RowTableModel;
}

namespace lumba::dispatch {

// What the booking windows (technicians here, places and coaches at
// customer service) share: opened with OrderMode ("add" or "mod") and
// OrderKey (the booking's OpLsh, 0 for a new one) as the booking list sets
// them, they show the booking found by the key with its code entry
// disabled, or a new one; the code entry takes codes joined by "+", typed
// or from the number pad; the responsible employee and the guest's
// surname come from pickers, the guest's card from a card fill; the open
// bookings of the codes show in a grid. Each window builds its own
// controls and hands them over with setFields().
class BookingEntryDialog : public TFrmPub_UntLogoForm
{
    Q_OBJECT
    Q_PROPERTY(QString OrderMode MEMBER OrderMode)
    Q_PROPERTY(qint64 OrderKey MEMBER OrderKey)
public:
    explicit BookingEntryDialog(AppContext &ctx, QWidget *parent = nullptr);
    ~BookingEntryDialog() override;

    QString OrderMode = QStringLiteral("add");
    qint64 OrderKey = 0;
    QString ChosenDutyCode; // the responsible employee picked in this opening

    // Whether the window changes an existing booking (found by OrderKey).
    bool editing() const { return m_editing; }
    const Reservation &row() const { return m_row; }

    // The card fill: the card the window's lookup finds for the number goes
    // into the booking (code, face number, kind and holder); none changes
    // nothing, without a word.
    void LoadMemberCard(const QString &number);

protected:
    struct Fields
    {
        QLineEdit *entry = nullptr;
        QDateTimeEdit *start = nullptr;
        QDateTimeEdit *end = nullptr;
        QLineEdit *duty = nullptr; // the responsible employee's name
        QLineEdit *clientName = nullptr;
        QLineEdit *phone = nullptr;
        QLineEdit *cardFace = nullptr;
        QLineEdit *memo = nullptr;
    };
    void setFields(const Fields &fields) { m_fields = fields; }
    const Fields &fields() const { return m_fields; }

    // A new booking as the window starts it.
    virtual Reservation newBooking() = 0;
    // The card of the number for the card fill. Throws DbError.
    virtual std::optional<members::MemberCard> lookUpCard(Db &headOffice, const QString &number) = 0;
    // The window's own fields beyond the shared ones.
    virtual void showMore() {}
    virtual void readMore() {}
    // A key pressed anywhere in the window; true when taken.
    virtual bool handleKey(int key) = 0;
    // Enter in the widget `from`; true when taken.
    virtual bool enterFrom(QWidget *from) = 0;

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The booking with the fields' values.
    void readEdits();
    void focusEntry();
    void appendFromNumberPad();
    void appendPlus();
    void clearEntry();
    void pickDuty();
    void pickSurname();
    // Enter in the guest's name or card face field: the card fill with the
    // face field's text, else the focus to it.
    void cardFaceEnter();
    // The grid of open bookings, its code column captioned as given.
    QTableView *openBookingsGrid(QWidget *parent, const char *name, const QString &codeCaption);
    void showOpenBookings(const QList<Reservation> &rows);
    // Whether the widget is, or lies within, the field.
    static bool within(QWidget *from, QWidget *field) { return from == field || field->isAncestorOf(from); }

    Reservation m_row;
    bool m_dutyChosen = false;

private:
    void FormShow();
    void showRow();

    Fields m_fields;
    bool m_editing = false;
    bool m_shown = false;
    RowTableModel<Reservation> *m_found = nullptr;
};

} // namespace lumba::dispatch
