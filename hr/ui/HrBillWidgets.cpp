/*
 * Supplies the building blocks of the HR bill editors: a grid form that lays out caption and field
 * pairs row by row, read-only and picker text boxes, date boxes whose minimum date can stand for a
 * blank, the open and approved stamps, and two helpers that run a save or a confirmed delete and
 * tell the outcome. The delete wraps one bill as a Dataset, so core's DeleteRecordAsk can ask
 * first and then call the bill's own delete. The BillWrite that delete returns is recorded on the
 * wrapper and read back afterwards.
 */
#include "hr/ui/HrBillWidgets.h"
#include "core/Prompter.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/ScreenAction.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::hr {

namespace {

// This is the minimum of a box that allows blanks. A box sitting here with special value text
// shows blank, and dateOf returns empty for it.
const QDate kBlankDate(1900, 1, 1);

QLabel *stampLabel(QWidget *parent, const QString &text, const char *name, const char *colour)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // One colour fills both the text and the border, so "#c62828" gives red text in a red rounded
    // frame.
    l->setStyleSheet(QStringLiteral("color: %1; border: 2px solid %1; border-radius: 6px; padding: 2px 10px; "
                                    "font-size: 16px; font-weight: bold;")
                         .arg(QLatin1String(colour)));
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

// One bill as core's delete service sees it: its delete is the bill's own.
class OneBill final : public Dataset
{
public:
    // The remove function is held by reference, so a OneBill must not outlive the function it was
    // given. deleteBillAsked keeps it on the stack for the one call.
    OneBill(bool empty, const std::function<BillWrite()> &remove) : m_empty(empty), m_remove(remove) {}
    bool isEmpty() const override { return m_empty; }
    State state() const override { return State::Browse; }
    QVariant value(const QString &) const override { return {}; }
    void post() override {}
    void deleteCurrent() override { result = m_remove(); }

    // This stays Refused until deleteCurrent stores the bill's own result.
    BillWrite result = BillWrite::Refused;

private:
    bool m_empty;
    const std::function<BillWrite()> &m_remove;
};

} // namespace

BillForm::BillForm(QWidget *page, int pairsPerRow) : m_page(page), m_grid(new QGridLayout), m_pairs(pairsPerRow)
{
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    // Each pair uses an even label column and an odd field column, and only field columns stretch.
    // With two pairs, columns 1 and 3 stretch.
    for (int p = 0; p < m_pairs; ++p)
        m_grid->setColumnStretch(p * 2 + 1, 1);
}

void BillForm::place(const QString &caption, QWidget *field, int span)
{
    // A field that would overflow the row starts a new row first. With 2 pairs and m_column 1, a
    // span of 2 moves to column 0 of the next row.
    if (m_column + span > m_pairs)
        newRow();
    auto *label = new QLabel(caption, m_page);
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    m_grid->addWidget(label, m_row, m_column * 2);
    // The field covers span*2-1 grid columns, taking over the label columns of the extra pairs. A
    // span of 2 at pair 0 takes grid columns 1 to 3.
    m_grid->addWidget(field, m_row, m_column * 2 + 1, 1, span * 2 - 1);
    field->setMinimumHeight(32);
    m_column += span;
    // A full row is closed at once, so the next field or note starts on a fresh row.
    if (m_column >= m_pairs)
        newRow();
}

void BillForm::newRow()
{
    // A row with nothing in it is already fresh, so repeated calls leave no blank rows.
    if (m_column == 0)
        return;
    ++m_row;
    m_column = 0;
}

QLabel *BillForm::note(const QString &text)
{
    newRow();
    auto *l = new QLabel(text, m_page);
    l->setStyleSheet(QStringLiteral("color: #707070;"));
    l->setWordWrap(true);
    // The note starts under the first field column and runs to the last field column. The row is
    // then closed, so later fields go below it.
    m_grid->addWidget(l, m_row, 1, 1, m_pairs * 2 - 1);
    ++m_row;
    return l;
}

QLineEdit *readOnlyField(QWidget *parent, const char *objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(objectName));
    e->setReadOnly(true);
    return e;
}

QLineEdit *pickerField(QWidget *parent, const char *objectName, const char *buttonName, QPushButton **button,
                       const QString &caption)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QLatin1String(objectName) + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The text box is a child of the box, so callers add its parentWidget() to the form, not the
    // text box.
    QLineEdit *e = readOnlyField(box, objectName);
    *button = new QPushButton(caption, box);
    (*button)->setObjectName(QLatin1String(buttonName));
    e->setMinimumHeight(32);
    (*button)->setMinimumHeight(32);
    row->addWidget(e, 1);
    row->addWidget(*button);
    return e;
}

QDateEdit *billDateEdit(QWidget *parent, const char *objectName, bool blankAllowed)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    if (blankAllowed) {
        box->setMinimumDate(kBlankDate);
        // The minimum date shows as a single space, so that value reads as blank.
        box->setSpecialValueText(QStringLiteral(" "));
    }
    return box;
}

QString dateOf(const QDateEdit *box)
{
    // A box counts as blank only when it allows blanks (it has special value text) and sits at its
    // minimum.
    if (!box->specialValueText().isEmpty() && box->date() == box->minimumDate())
        return {};
    return dateText(box->date());
}

void showDate(QDateEdit *box, const QString &text, const QDate &fallback)
{
    // Only the first ten characters are parsed, so a text with a time after the date still reads
    // by its date part.
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        box->setDate(d);
    else
        box->setDate(box->specialValueText().isEmpty() ? fallback : box->minimumDate());
}

QLabel *openStamp(QWidget *parent)
{
    return stampLabel(parent, QStringLiteral("未审核"), "imgOpen", "#2e7d32");
}

QLabel *approvedStamp(QWidget *parent)
{
    return stampLabel(parent, QStringLiteral("已审核"), "imgAudit", "#c62828");
}

bool saveBillTold(TFrmPub_UntLogoForm &window, const std::function<BillWrite(Refusal *)> &save)
{
    Refusal refusal;
    const QString title = QStringLiteral("保存");
    const auto outcome = screenResult(window.prompter(), QStringLiteral("保存失败!"), [&] { return save(&refusal); },
                                      Prompter::Icon::Information, title);
    // No outcome means the save produced no BillWrite. It returns false with no further message
    // here.
    if (!outcome)
        return false;
    // Refused shows the check's own text and title. Any other result that is not Done, such as
    // Gone, gets "保存失败!".
    if (*outcome == BillWrite::Refused)
        window.prompter().information(refusal.text, refusal.title);
    else if (*outcome != BillWrite::Done)
        window.prompter().information(QStringLiteral("保存失败!"), title);
    else
        window.prompter().information(QStringLiteral("保存成功!"), title);
    // Only Done counts as saved.
    return *outcome == BillWrite::Done;
}

std::optional<BillWrite> deleteBillAsked(TFrmPub_UntLogoForm &window, bool empty, const std::function<BillWrite()> &remove)
{
    OneBill bill(empty, remove);
    // If DeleteRecordAsk returns false, no result is returned, whatever the bill's delete
    // recorded.
    if (!window.DeleteRecordAsk(bill))
        return std::nullopt;
    // Approved is warned about here and still returned, so callers can tell it from Done.
    if (bill.result == BillWrite::Approved)
        window.prompter().warning(kBillExecutedText);
    return bill.result;
}

} // namespace lumba::hr
