#pragma once

#include "dispatch/LeavePlates.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace lumba::dispatch {

// The date, time and memo fields of a holiday or an overtime entry, laid
// out in a grid; each date and time edit writes "yyyy-MM-dd" / "HH:mm".
class BreakEntryFields : public QWidget
{
    Q_OBJECT
public:
    explicit BreakEntryFields(QWidget *parent = nullptr);

    QDateEdit *EdtStartDate = nullptr;
    QTimeEdit *EdtStartTime = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QTimeEdit *EdtEndTime = nullptr;
    QLineEdit *EdtMemo = nullptr;

    void setEntry(const BreakEntry &entry);
    BreakEntry entry() const;
    // The overtime dialog shows the end without letting it be changed.
    void setEndEditable(bool editable);
};

} // namespace lumba::dispatch
