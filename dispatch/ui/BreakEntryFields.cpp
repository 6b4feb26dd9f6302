/*
 * Builds the start and end date, time and memo editors of a break entry and converts between them
 * and a BreakEntry whose fields are text. setEntry parses the record's strings with the same
 * formats that entry() writes back, so a round trip keeps dates as "yyyy-MM-dd" and times as
 * "HH:mm". setEndEditable locks only the end pair and leaves the start and the memo editable.
 */
#include "dispatch/ui/BreakEntryFields.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace lumba::dispatch {

namespace {

// The editors' display format, the parsing in setEntry and the writing in entry() all use these
// constants; changing one format alone would make setEntry parse invalid values from what entry()
// wrote.
const QString kDate = QStringLiteral("yyyy-MM-dd");
// Minutes only: a time of 08:30:45 in the editor is written back as "08:30", so the seconds are
// dropped.
const QString kTime = QStringLiteral("HH:mm");

} // namespace

BreakEntryFields::BreakEntryFields(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    EdtStartDate = new QDateEdit(this);
    EdtStartTime = new QTimeEdit(this);
    EdtEndDate = new QDateEdit(this);
    EdtEndTime = new QTimeEdit(this);
    EdtMemo = new QLineEdit(this);
    EdtStartDate->setObjectName(QStringLiteral("EdtStartDate"));
    EdtStartTime->setObjectName(QStringLiteral("EdtStartTime"));
    EdtEndDate->setObjectName(QStringLiteral("EdtEndDate"));
    EdtEndTime->setObjectName(QStringLiteral("EdtEndTime"));
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    // Only the date editors get a calendar popup; setEndEditable later turns it off and on for the
    // end date.
    for (QDateEdit *d : {EdtStartDate, EdtEndDate}) {
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {EdtStartTime, EdtEndTime})
        t->setDisplayFormat(kTime);
    // Touch-sized arrows and drop-down buttons.
    setStyleSheet(QStringLiteral("QTimeEdit::up-button, QTimeEdit::down-button { width: 30px; }"
                                 "QDateEdit::drop-down { width: 32px; }"));
    for (QWidget *w : std::initializer_list<QWidget *>{EdtStartDate, EdtEndDate})
        w->setMinimumWidth(160);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtStartTime, EdtEndTime})
        w->setMinimumWidth(110);
    // The element type is given explicitly because this list mixes three widget classes, which a
    // plain braced list could not deduce to one type.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtStartDate, EdtStartTime, EdtEndDate, EdtEndTime, EdtMemo})
        w->setMinimumHeight(36);
    // Two rows of label and editor pairs in four columns; the memo on the third row spans columns
    // 1 to 3 and runs the full width.
    grid->addWidget(new QLabel(QStringLiteral("开始日期"), this), 0, 0);
    grid->addWidget(EdtStartDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开始时间"), this), 0, 2);
    grid->addWidget(EdtStartTime, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("结束日期"), this), 1, 0);
    grid->addWidget(EdtEndDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束时间"), this), 1, 2);
    grid->addWidget(EdtEndTime, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), 2, 0);
    grid->addWidget(EdtMemo, 2, 1, 1, 3);
}

void BreakEntryFields::setEntry(const BreakEntry &e)
{
    // A string that does not match kDate gives an invalid QDate; the record is not checked before
    // it is handed to the editor.
    EdtStartDate->setDate(QDate::fromString(e.StartDate, kDate));
    EdtStartTime->setTime(QTime::fromString(e.StartTime, kTime));
    EdtEndDate->setDate(QDate::fromString(e.EndDate, kDate));
    EdtEndTime->setTime(QTime::fromString(e.EndTime, kTime));
    EdtMemo->setText(e.Memo);
}

BreakEntry BreakEntryFields::entry() const
{
    // The values follow the order of BreakEntry's members in this braced initialiser, so
    // reordering those members would swap fields here.
    return {EdtStartDate->date().toString(kDate), EdtStartTime->time().toString(kTime), EdtEndDate->date().toString(kDate),
            EdtEndTime->time().toString(kTime), EdtMemo->text()};
}

void BreakEntryFields::setEndEditable(bool editable)
{
    // Read-only keeps the value visible. Removing the buttons and the calendar popup takes away
    // the other ways to change it with the pointer.
    EdtEndDate->setReadOnly(!editable);
    EdtEndTime->setReadOnly(!editable);
    EdtEndDate->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    EdtEndTime->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    EdtEndDate->setCalendarPopup(editable);
}

} // namespace lumba::dispatch

#include "moc_BreakEntryFields.cpp"
