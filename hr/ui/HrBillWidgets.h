#pragma once

#include "core/Dataset.h"
#include "core/ui/Pickers.h"
#include "hr/HrBills.h"

#include <QString>
#include <functional>
#include <optional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {
class TFrmPub_UntLogoForm;
}

namespace lumba::hr {

// The pieces the HR bill editors share: their form grid, date boxes, the
// two state stamps and the confirmed delete of one bill.

// A form of labelled fields in pairs of columns; the label carries the
// field's object name followed by "Label".
class BillForm
{
public:
    BillForm(QWidget *page, int pairsPerRow = 2);

    // Adds the field with its caption in the next free cell pair; `span`
    // pairs wide. Returns the field.
    template <typename W>
    W *add(const QString &caption, W *field, int span = 1)
    {
        place(caption, field, span);
        return field;
    }
    // A note in small grey text under the fields so far, a whole row wide.
    QLabel *note(const QString &text);
    // Starts a new row.
    void newRow();
    QGridLayout *grid() const { return m_grid; }

private:
    void place(const QString &caption, QWidget *field, int span);

    QWidget *m_page;
    QGridLayout *m_grid;
    int m_pairs;
    int m_row = 0;
    int m_column = 0;
};

// A read-only text box, filled by a picker or by the program.
QLineEdit *readOnlyField(QWidget *parent, const char *objectName);
// A read-only text box with its chooser button beside it, both in a box of
// their own (the text box's parent, which goes into the form).
QLineEdit *pickerField(QWidget *parent, const char *objectName, const char *buttonName, QPushButton **button,
                       const QString &caption = QStringLiteral("选择"));

// A date box showing "yyyy-MM-dd" with its calendar. With `blankAllowed`
// the earliest date stands for no date and shows blank.
QDateEdit *billDateEdit(QWidget *parent, const char *objectName, bool blankAllowed = false);
// The box's date as "yyyy-MM-dd"; empty for the blank of a box that allows it.
QString dateOf(const QDateEdit *box);
// Shows a "yyyy-MM-dd" text; an empty or unreadable one as blank (or as
// `fallback` when the box has no blank).
void showDate(QDateEdit *box, const QString &text, const QDate &fallback);

// The stamps that mark a bill open or approved.
QLabel *openStamp(QWidget *parent);
QLabel *approvedStamp(QWidget *parent);

// The employee a bill takes from the picker.
inline BillEmployee billEmployee(const EmployeeChoice &c)
{
    return {c.HotelID, c.EmployeSN, c.EmployeName, c.DepartmentSN, c.DepartmentName};
}

// A save that takes effect at once (moves, dismissals): the check's
// refusal with its own text and title, "保存失败!" on a database failure or
// a bill gone meanwhile, else "保存成功!" (title "保存"). True when saved.
bool saveBillTold(TFrmPub_UntLogoForm &window, const std::function<BillWrite(Refusal *)> &save);

// Core's confirmed delete ("要删除该记录吗?", 否 the default) of one bill,
// through the bill's own delete, which refuses an approved bill. Nothing
// when the operator said No (or the database failed, which was told);
// else what the delete found: Done or Gone, the bill is gone; Approved, it
// was approved on another workstation meanwhile, which is told with
// "已经执行,不能删除!".
std::optional<BillWrite> deleteBillAsked(TFrmPub_UntLogoForm &window, bool empty, const std::function<BillWrite()> &remove);

} // namespace lumba::hr
