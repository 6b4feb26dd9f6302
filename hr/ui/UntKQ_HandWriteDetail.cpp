/*
 * Lays out the hand-punch editor on the shared bill editor and maps the kind, punch date and punch
 * time between a HandWriteBill and the form. fillLookups fills the kind list. showFields puts a
 * bill into these fields after the shared ones, and shownBill reads them back on top of
 * withSharedFields().
 */
#include "hr/ui/UntKQ_HandWriteDetail.h"

#include <QComboBox>

namespace lumba::hr {

TFrmKQ_HandWriteDetail::TFrmKQ_HandWriteDetail(AppContext &ctx, RowTableModel<HandWriteBill> &rows, int currentRow,
                                               QWidget *parent)
    : AttendanceBillEditor(ctx, rows, currentRow, parent, QStringLiteral("手工签卡登记"),
                           QStringLiteral("确认签卡生效吗?"), QStringLiteral("请先保存数据!"))
{
    setObjectName(QStringLiteral("TFrmKQ_HandWriteDetail"));
    resize(760, 520);
    BillForm form(GroupBox1);
    // The number's container is placed rather than the edit alone, so whatever shares that
    // container with the edit is placed with it.
    form.add(QStringLiteral("工号"), EdtEmployeSN->parentWidget());
    form.add(QStringLiteral("姓名"), EdtEmployeName);
    form.add(QStringLiteral("填单人"), EdtOperator);
    form.add(QStringLiteral("申请日期"), EdtCreateDate);
    cbxQkType = new QComboBox(GroupBox1);
    cbxQkType->setObjectName(QStringLiteral("cbxQkType"));
    form.add(QStringLiteral("签卡类型"), cbxQkType);
    form.newRow();
    EdtQkDate = new QLineEdit(GroupBox1);
    EdtQkDate->setObjectName(QStringLiteral("EdtQkDate"));
    EdtQkDate->setToolTip(QStringLiteral("格式：yyyy-mm-dd"));
    EdtQkDate->setPlaceholderText(QStringLiteral("格式：yyyy-mm-dd"));
    form.add(QStringLiteral("签卡日期"), EdtQkDate);
    EdtQkTime = new QLineEdit(GroupBox1);
    EdtQkTime->setObjectName(QStringLiteral("EdtQkTime"));
    EdtQkTime->setToolTip(QStringLiteral("格式：HH:mm"));
    EdtQkTime->setPlaceholderText(QStringLiteral("格式：HH:mm"));
    form.add(QStringLiteral("签卡时间"), EdtQkTime);
    form.add(QStringLiteral("签卡原因"), EdtMemo, 2);
    form.add(QStringLiteral("批准人"), EdtAuditor);
    form.add(QStringLiteral("批准日期"), EdtAuditDate);
    placeForm(form, QStringLiteral("[签卡时间请采用24小时制，时间格式为HH:mm，用于在打卡时间内忘记了打卡]"));
    // Any change of kind calls markEditing, including a change made by showFields through
    // setCurrentIndex.
    connect(cbxQkType, &QComboBox::currentIndexChanged, this, [this] { markEditing(); });
}

void TFrmKQ_HandWriteDetail::fillLookups()
{
    cbxQkType->addItems(handWriteKinds());
}

void TFrmKQ_HandWriteDetail::showFields(const HandWriteBill &b)
{
    showSharedFields(b);
    // findText gives -1 for a kind not in the list, which leaves the box with no current item and
    // an empty currentText.
    cbxQkType->setCurrentIndex(cbxQkType->findText(b.QkTypeID));
    EdtQkDate->setText(b.QkDate);
    EdtQkTime->setText(b.QkTime);
}

HandWriteBill TFrmKQ_HandWriteDetail::shownBill() const
{
    HandWriteBill b = withSharedFields();
    b.QkTypeID = cbxQkType->currentText();
    // Date and time are taken as typed; the placeholders only show the expected format and nothing
    // here checks it.
    b.QkDate = EdtQkDate->text();
    b.QkTime = EdtQkTime->text();
    return b;
}

} // namespace lumba::hr

#include "moc_UntKQ_HandWriteDetail.cpp"
