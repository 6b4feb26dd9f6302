/*
 * Builds the overtime bill editor on top of AttendanceBillEditor: the constructor lays out shared
 * and overtime fields in a BillForm, fillLookups loads the kinds into the combo box, showFields
 * copies a bill onto the widgets and shownBill reads them back into a new bill. Both start from
 * the shared-field helpers and then handle only kind, date, times and ticket count, so the two
 * must stay in step field by field. Changes to the date, kind and ticket count mark the editor as
 * editing.
 */
#include "hr/ui/UntKQ_OverTimeDetail.h"

#include <QComboBox>
#include <QSpinBox>

namespace lumba::hr {

namespace {

// The hint is shown as both tooltip and placeholder; the field does no format checking, so times
// are stored as typed.
QLineEdit *overTimeField(QWidget *parent, const char *name, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    e->setPlaceholderText(hint);
    return e;
}

} // namespace

TFrmKQ_OverTimeDetail::TFrmKQ_OverTimeDetail(AppContext &ctx, RowTableModel<OverTimeBill> &rows, int currentRow,
                                             QWidget *parent)
    : AttendanceBillEditor(ctx, rows, currentRow, parent, QStringLiteral("员工加班登记"),
                           QStringLiteral("确认加班批准生效吗?"), QStringLiteral("请先保存!"))
{
    setObjectName(QStringLiteral("TFrmKQ_OverTimeDetail"));
    resize(760, 540);
    BillForm form(GroupBox1);
    form.add(QStringLiteral("工号"), EdtEmployeSN->parentWidget());
    form.add(QStringLiteral("姓名"), EdtEmployeName);
    form.add(QStringLiteral("填单人"), EdtOperator);
    form.add(QStringLiteral("申请日期"), EdtCreateDate);
    cbxJbType = new QComboBox(GroupBox1);
    cbxJbType->setObjectName(QStringLiteral("cbxJbType"));
    form.add(QStringLiteral("加班类型"), cbxJbType);
    // form.add hands back the widget it placed, so the pointer is kept in one step.
    EdtJbDate = form.add(QStringLiteral("加班日期"), billDateEdit(GroupBox1, "EdtJbDate"));
    EdtJbDate->setToolTip(QStringLiteral("格式：yyyy-mm-dd"));
    EdtStartTime = form.add(QStringLiteral("开始时间"), overTimeField(GroupBox1, "EdtStartTime", QStringLiteral("格式：HH:mm")));
    EdtEndTime = form.add(QStringLiteral("结束时间"), overTimeField(GroupBox1, "EdtEndTime", QStringLiteral("格式：HH:mm")));
    EdtTaoPiaoNumber = new QSpinBox(GroupBox1);
    EdtTaoPiaoNumber->setObjectName(QStringLiteral("EdtTaoPiaoNumber"));
    // The spin box holds 0 to 9999; a larger stored count passed to setValue is clamped to 9999.
    EdtTaoPiaoNumber->setRange(0, 9999);
    form.add(QStringLiteral("套票张数"), EdtTaoPiaoNumber);
    // The reason starts a new row and spans two cells, followed by approver and approval date.
    form.newRow();
    form.add(QStringLiteral("加班原因"), EdtMemo, 2);
    form.add(QStringLiteral("批准人"), EdtAuditor);
    form.add(QStringLiteral("批准日期"), EdtAuditDate);
    placeForm(form, QStringLiteral("[始时间和结束时间请采用24小时制,时间格式为HH:mm]"));

    // These three widgets are created in this file, so their change signals are wired to
    // markEditing here.
    connect(EdtJbDate, &QDateEdit::dateChanged, this, [this] { markEditing(); });
    connect(cbxJbType, &QComboBox::currentIndexChanged, this, [this] { markEditing(); });
    connect(EdtTaoPiaoNumber, &QSpinBox::valueChanged, this, [this] { markEditing(); });
}

void TFrmKQ_OverTimeDetail::fillLookups()
{
    cbxJbType->addItems(overTimeKinds());
}

void TFrmKQ_OverTimeDetail::showFields(const OverTimeBill &b)
{
    showSharedFields(b);
    // A kind not in the list gives findText -1, which clears the selection, and shownBill would
    // then read an empty kind.
    cbxJbType->setCurrentIndex(cbxJbType->findText(b.JbTypeID));
    showDate(EdtJbDate, b.JbDate, context().clock.today());
    EdtStartTime->setText(b.JbStartTime);
    EdtEndTime->setText(b.JbEndTime);
    EdtTaoPiaoNumber->setValue(b.TaoPiaoNumber);
}

OverTimeBill TFrmKQ_OverTimeDetail::shownBill() const
{
    OverTimeBill b = withSharedFields();
    b.JbTypeID = cbxJbType->currentText();
    b.JbDate = dateOf(EdtJbDate);
    b.JbStartTime = EdtStartTime->text();
    b.JbEndTime = EdtEndTime->text();
    b.TaoPiaoNumber = EdtTaoPiaoNumber->value();
    return b;
}

} // namespace lumba::hr

#include "moc_UntKQ_OverTimeDetail.cpp"
