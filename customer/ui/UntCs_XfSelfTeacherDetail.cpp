/*
 * Entry dialog for one coaching use. The operator reads a card, picks one of its coaching sales in
 * the grid, may change the coach, enters the count and saves. Row holds the use being edited; in
 * add mode FormShow replaces it with a new use. btnChoiceClientClick loads the card's sales into
 * m_sales and sets m_loaded. Moving to a row in the grid merges that sale into Row through
 * drawingOn. SpeedButton4Click builds a CoachingUseForm from the fields, lets CoachingUses check
 * and save it, updates the sale's row, prints a voucher and accepts the dialog.
 */
#include "customer/ui/UntCs_XfSelfTeacherDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

QList<RowTableModel<CoachingSale>::Column> cardSaleColumns()
{
    using R = CoachingSale;
    return {{QStringLiteral("教练"), [](const R &r) -> Cell { return r.TeacherName; }},
            {QStringLiteral("私教项目"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
            {QStringLiteral("购买数"), [](const R &r) -> Cell { return r.Number.toString(); }},
            {QStringLiteral("已用数"), [](const R &r) -> Cell { return r.UseNumber.toString(); }},
            {QStringLiteral("赠送"), [](const R &r) -> Cell { return yesNoText(r.isGive); }},
            {QStringLiteral("到期日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }}};
}

} // namespace

TFrmCs_XfSelfTeacherDetail::TFrmCs_XfSelfTeacherDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_XfSelfTeacherDetail"));
    setEscapeCloses(true);
    // entryDialog supplies the main layout and a bar whose save and exit buttons become
    // SpeedButton4 and BtnExit.
    const EntryDialogParts frame = entryDialog(this, QStringLiteral("消费私教"), QSize(760, 600));
    auto *lay = frame.layout;
    SpeedButton4 = frame.bar.save;
    BtnExit = frame.bar.exit;

    EdtCardCode = formField(this, "EdtCardCode");
    EdtClientName = formField(this, "EdtClientName", true);
    EdtItemName = formField(this, "EdtItemName", true);
    EdtTeacherName = formField(this, "EdtTeacherName", true);
    EdtNumber = formField(this, "EdtNumber");
    EdtCreateDate = formField(this, "EdtCreateDate");
    EdtOperator = formField(this, "EdtOperator");
    EdtMemo = formField(this, "EdtMemo");
    btnChoiceClient = formButton(this, "btnChoiceClient", QStringLiteral("查找"));
    // The lookup buttons take no focus, so keyboard focus moves only among the fields.
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    btnTeacher = formButton(this, "btnTeacher", QStringLiteral("选择"));
    btnTeacher->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout;
    int row = 0;
    // Each logical column takes three grid columns: the label, then the field, then a spare column
    // for a button. For column 1 the label goes in 3 and the field in 4, so btnTeacher in 5 sits
    // after the coach field, and btnChoiceClient in 2 sits after the card field.
    auto add = [&](int column, const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, this), row, column * 3, Qt::AlignRight);
        grid->addWidget(field, row, column * 3 + 1);
    };
    add(0, QStringLiteral("会员卡号"), EdtCardCode);
    grid->addWidget(btnChoiceClient, row, 2);
    add(1, QStringLiteral("会员姓名"), EdtClientName);
    ++row;
    cardButtons = new MemberCardReadButtons(ctx, prompter(), this);
    // The card-reading buttons get their own row, spanning grid columns 1 to 5.
    grid->addWidget(cardButtons, row++, 1, 1, 5);
    add(0, QStringLiteral("项目名称"), EdtItemName);
    add(1, QStringLiteral("教练"), EdtTeacherName);
    grid->addWidget(btnTeacher, row++, 5);
    add(0, QStringLiteral("消费次数/小时数"), EdtNumber);
    add(1, QStringLiteral("登记日期"), EdtCreateDate);
    ++row;
    add(0, QStringLiteral("操作员"), EdtOperator);
    add(1, QStringLiteral("备注"), EdtMemo);
    lay->addLayout(grid);

    m_sales = new RowTableModel<CoachingSale>(cardSaleColumns(), [](const CoachingSale &r) { return r.OpLsh; }, this);
    DBGrid = makeRowGrid(this, QStringLiteral("DBGrid"), 32);
    DBGrid->setModel(m_sales);
    const int widths[] = {64, 90, 64, 60, 60, 44, 88, 88};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid->setColumnWidth(c, widths[c]);
    lay->addWidget(DBGrid, 1);

    // The card buttons write into EdtCardCode. Their lookup ignores the text it is given and runs
    // the same search as 查找, which reads EdtCardCode.
    cardButtons->cardField = EdtCardCode;
    cardButtons->lookUp = [this](const QString &) { btnChoiceClientClick(); };
    // Each change of the current grid row draws the chosen sale into Row.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmCs_XfSelfTeacherDetail::qryXsSelfTeacherLogAfterScroll);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacherDetail::btnChoiceClientClick);
    connect(btnTeacher, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacherDetail::btnTeacherClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacherDetail::SpeedButton4Click);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCs_XfSelfTeacherDetail::BtnExitClick);
}

void TFrmCs_XfSelfTeacherDetail::firstShow()
{
    FormShow();
}

void TFrmCs_XfSelfTeacherDetail::FormShow()
{
    EdtCardCode->setFocus();
    // Only add mode asks for a new use. In other modes Row must already be set before the dialog
    // shows. A failed request leaves Row as it was.
    if (FormMode == QLatin1String("add"))
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] { Row = CoachingUses(context().operatorDesk()).newUse(); });
    EdtCardCode->setText(Row.CardFaceID);
    showUse();
    EdtNumber->setText(Row.Number.toString());
    EdtCreateDate->setText(Row.CreateDate);
    EdtOperator->setText(Row.Operator);
    EdtMemo->setText(Row.Memo);
}

void TFrmCs_XfSelfTeacherDetail::showUse()
{
    EdtClientName->setText(Row.ClientName);
    EdtItemName->setText(Row.ItemName);
    EdtTeacherName->setText(Row.TeacherName);
}

bool TFrmCs_XfSelfTeacherDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the card field runs the same search as 查找. The event still goes on to the base
    // filter afterwards.
    if (event->type() == QEvent::KeyPress && watched == EdtCardCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            btnChoiceClientClick();
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmCs_XfSelfTeacherDetail::btnChoiceClientClick()
{
    QList<CoachingSale> rows;
    // If the read fails, the method returns before the grid or m_loaded change.
    if (!runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                         [&] { rows = CoachingUses(context().operatorDesk()).cardSales(EdtCardCode->text()); }))
        return;
    // m_loaded is set even when no sales come back, so form() then sends an empty sale list
    // instead of none.
    m_loaded = true;
    m_sales->setRows(rows);
    // A card with no coaching sales is treated as unknown. Focus returns to the card field with
    // its text selected for retyping.
    if (rows.isEmpty()) {
        prompter().information(QStringLiteral("会员卡不存在!"));
        EdtCardCode->setFocus();
        EdtCardCode->selectAll();
        return;
    }
    // The first sale is selected and drawn into Row. The card field is then overwritten with Row's
    // CardFaceID.
    DBGrid->selectRow(0);
    qryXsSelfTeacherLogAfterScroll();
    EdtCardCode->setText(Row.CardFaceID);
}

void TFrmCs_XfSelfTeacherDetail::qryXsSelfTeacherLogAfterScroll()
{
    const int r = DBGrid->currentIndex().row();
    // Guards against no current row (-1) or a row past the end of the list.
    if (!m_sales->isRow(r))
        return;
    Row = CoachingUses::drawingOn(Row, m_sales->row(r));
    showUse();
}

void TFrmCs_XfSelfTeacherDetail::btnTeacherClick()
{
    QString code;
    const QString name = pickEmployee(context(), this, prompter(), &code);
    // Cancelling the picker, or getting a blank code or name back, leaves Row's coach unchanged.
    if (code.isEmpty() || name.isEmpty())
        return;
    Row.TeacherCode = code;
    Row.TeacherName = name;
    EdtTeacherName->setText(name);
}

CoachingUseForm TFrmCs_XfSelfTeacherDetail::form() const
{
    CoachingUseForm f;
    f.cardText = EdtCardCode->text();
    // Sales and the current row are passed only after a card search. The coach code comes from
    // Row, while the coach name comes from the field.
    if (m_loaded) {
        f.sales = m_sales->rows();
        f.current = DBGrid->currentIndex().row();
    }
    f.teacherCode = Row.TeacherCode;
    f.teacherName = EdtTeacherName->text();
    f.numberText = EdtNumber->text();
    f.createDate = EdtCreateDate->text();
    f.operatorName = EdtOperator->text();
    f.memo = EdtMemo->text();
    return f;
}

void TFrmCs_XfSelfTeacherDetail::SpeedButton4Click()
{
    const CoachingUseForm f = form();
    // checkForm returns a refusal message, and an empty message means the form may be saved.
    if (const QString refusal = CoachingUses::checkForm(f); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    if (!prompter().question(QStringLiteral("确认要消费减次数吗?"), Prompter::Icon::Warning))
        return;
    // screenResult gives nothing when the save throws, and the failure is already reported. A
    // result whose done is false carries the reason in message.
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        return CoachingUses(context().operatorDesk()).save(Row, FormMode == QLatin1String("add"), f);
    });
    if (!result)
        return;
    if (!result->done) {
        prompter().information(result->message);
        return;
    }
    // Row takes the use as saved, and Saved records that a save happened.
    Row = result->use;
    Saved = true;
    // The grid shows the sale as it now stands.
    const int r = DBGrid->currentIndex().row();
    // Only the current grid row is replaced, with the sale as the save returned it.
    if (m_sales->isRow(r))
        m_sales->setRow(r, result->sale);
    prompter().information(QStringLiteral("保存成功!"));
    // The voucher uses the HotelName system setting and the logged-in employee's name. It is kept
    // in lastVoucher before the dialog is accepted.
    lastVoucher = printVoucher(context(), QStringLiteral("私教消费凭证"),
                               CoachingUses::voucherLines(members::systemSetting(context(), QStringLiteral("HotelName")), *result,
                                                          context().session.employeName()));
    accept();
}

void TFrmCs_XfSelfTeacherDetail::BtnExitClick()
{
    // Closing through 退出 rejects the dialog, so Saved stays as it was.
    reject();
}

} // namespace lumba::customer

#include "moc_UntCs_XfSelfTeacherDetail.cpp"
