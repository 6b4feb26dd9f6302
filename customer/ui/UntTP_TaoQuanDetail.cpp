/*
 * Builds the coupon registration form and runs it against a CouponRegistration that is made afresh
 * for each prepare, save or remove. FormShow fills the type combo with coupon ticket types. It
 * then prepares a new movement, or shows the CouponQuery row at CurrentRow. m_shown holds the
 * movement last shown or saved. shownMovement lays the field texts over it, and pending compares
 * the two so that adding or stepping cannot pass unsaved edits. Save and delete write their
 * outcome back into CouponQuery and CurrentRow, so the caller's list matches what the dialog did.
 */
#include "customer/ui/UntTP_TaoQuanDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmTP_TaoQuanDetail::TFrmTP_TaoQuanDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoQuanDetail"));
    setWindowTitle(QStringLiteral("套券登记"));
    SpeedButton2 = insertBarButton(Panel1, btnDel, QStringLiteral("SpeedButton2"), QStringLiteral("新增"));
    SpeedButton4 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton4"), QStringLiteral("前项"));
    SpeedButton5 = insertBarButton(Panel1, BtnExit, QStringLiteral("SpeedButton5"), QStringLiteral("后项"));
    pgc->setTabText(0, QStringLiteral("基本信息"));

    QWidget *page = TabSheet1;
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    EdtTaoQuanID = ticketBox(page, "EdtTaoQuanID");
    // The operator cannot type the number; it comes from prepare() or from a list row. Save,
    // delete and pending all do nothing while m_shown has no TaoQuanID.
    EdtTaoQuanID->setEnabled(false);
    formLabel(grid, QStringLiteral("套券编号"), 0, 0);
    grid->addWidget(EdtTaoQuanID, 0, 1);
    dbType = listBox(page, "dbType");
    formLabel(grid, QStringLiteral("套券类别"), 1, 0);
    grid->addWidget(dbType, 1, 1);
    EdtStartDate = ticketBox(page, "EdtStartDate");
    EdtEndDate = ticketBox(page, "EdtEndDate");
    formLabel(grid, QStringLiteral("开始日期"), 2, 0);
    grid->addWidget(EdtStartDate, 2, 1);
    formLabel(grid, QStringLiteral("结束日期"), 3, 0);
    grid->addWidget(EdtEndDate, 3, 1);
    grid->addWidget(hintLabel(QStringLiteral("日期格式為:yyyy-mm-dd")), 4, 1);
    EdtNumber = ticketBox(page, "EdtNumber");
    EdtNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A whole number of coupons; 0 and negative counts are taken as entered.
    EdtNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}")), EdtNumber));
    formLabel(grid, QStringLiteral("套券张数"), 5, 0);
    grid->addWidget(EdtNumber, 5, 1);
    EdtMemo = ticketBox(page, "EdtMemo");
    // Memo text is capped at 128 characters as typed; nothing here trims it further.
    EdtMemo->setMaxLength(128);
    formLabel(grid, QStringLiteral("备注"), 6, 0);
    grid->addWidget(EdtMemo, 6, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmTP_TaoQuanDetail::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmTP_TaoQuanDetail::btnDelClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmTP_TaoQuanDetail::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmTP_TaoQuanDetail::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmTP_TaoQuanDetail::SpeedButton5Click);
    resize(620, 440);
}

void TFrmTP_TaoQuanDetail::firstShow()
{
    FormShow();
}

CouponRegistration TFrmTP_TaoQuanDetail::registration()
{
    // Built per call from the database, session and clock, so no registration state carries over
    // between prepare, save and remove.
    return CouponRegistration(db(), context().session, context().clock);
}

void TFrmTP_TaoQuanDetail::FormShow()
{
    QList<TicketType> types;
    // The lambda fills types only when the list call returns; otherwise types stays empty and the
    // combo gets no items.
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { types = TicketTypes(db(), context().clock, TicketFamily::Coupon).list(); });
    // Each item's data is the CheckTypeID, which showMovement searches with findData and
    // shownMovement reads back with currentData.
    for (const TicketType &t : std::as_const(types))
        dbType->addItem(t.CheckTypeName, t.CheckTypeID);
    // "add" prepares a new movement. Any other mode shows a row only when CouponQuery exists and
    // CurrentRow is one of its rows; otherwise the fields and m_shown stay as constructed.
    if (EditMode == QLatin1String("add")) {
        prepareNew();
    } else if (CouponQuery && CouponQuery->isRow(CurrentRow)) {
        showMovement(CouponQuery->row(CurrentRow));
    }
}

void TFrmTP_TaoQuanDetail::prepareNew()
{
    // The optional is empty when prepare fails; the form then keeps what it already showed.
    const auto prepared = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return registration().prepare(); });
    if (!prepared)
        return;
    // -1 marks a movement with no list row yet; on save, a new movement is appended and CurrentRow
    // takes the returned index.
    CurrentRow = -1;
    showMovement(*prepared);
    dbType->setFocus();
}

void TFrmTP_TaoQuanDetail::showMovement(const CouponMovement &m)
{
    m_shown = m;
    EdtTaoQuanID->setText(m.TaoQuanID);
    // The stored ID is trimmed, and MatchFixedString matches strings without regard to case. An ID
    // missing from the combo leaves index -1, and shownMovement then gives an empty CheckTypeID.
    dbType->setCurrentIndex(dbType->findData(m.CheckTypeID.trimmed(), Qt::UserRole, Qt::MatchFixedString));
    EdtStartDate->setText(m.StartDateTime);
    EdtEndDate->setText(m.EndDateTime);
    EdtNumber->setText(QString::number(m.Number));
    EdtMemo->setText(m.Memo);
}

CouponMovement TFrmTP_TaoQuanDetail::shownMovement() const
{
    // Starting from m_shown carries the members the form has no field for (TaoQuanID, isNew,
    // OpMode) into the result.
    CouponMovement m = m_shown;
    m.CheckTypeID = dbType->currentIndex() >= 0 ? dbType->currentData().toString() : QString();
    m.StartDateTime = EdtStartDate->text();
    m.EndDateTime = EdtEndDate->text();
    // Text that is not a number, such as "" or "-", converts to 0.
    m.Number = EdtNumber->text().toLongLong();
    m.Memo = EdtMemo->text();
    return m;
}

bool TFrmTP_TaoQuanDetail::pending() const
{
    // Nothing shown means nothing to lose, so adding and stepping are allowed.
    if (m_shown.TaoQuanID.isEmpty())
        return false;
    // A prepared movement counts as pending even if untouched, so "新增" or stepping first needs a
    // save or delete.
    if (m_shown.isNew)
        return true;
    const CouponMovement m = shownMovement();
    // The type is compared the same way showMovement finds it (trimmed, any case). For example,
    // stored "A01 " against combo data "a01" is not a change.
    return m.CheckTypeID.compare(m_shown.CheckTypeID.trimmed(), Qt::CaseInsensitive) != 0 || m.StartDateTime != m_shown.StartDateTime
           || m.EndDateTime != m_shown.EndDateTime || m.Number != m_shown.Number || m.Memo != m_shown.Memo;
}

void TFrmTP_TaoQuanDetail::BtnSaveClick()
{
    if (m_shown.TaoQuanID.isEmpty())
        return;
    // The snapshot taken before saving decides below whether the list gets a new row (m.isNew) or
    // an update.
    const CouponMovement m = shownMovement();
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"),
                                     [&] { return registration().save(m, dbType->currentText()); });
    if (!result)
        return;
    // The message is shown for every status before the status is acted on.
    prompter().information(result->message);
    switch (result->status) {
    case CouponSaveResult::Status::Saved:
        // Without a list, only m_shown takes the saved movement.
        if (!CouponQuery) {
            m_shown = result->movement;
        } else if (m.isNew) {
            // appendRow returns the new row's index, so later stepping and saving work on that
            // row.
            CurrentRow = CouponQuery->appendRow(result->movement);
            m_shown = result->movement;
        } else if (CouponQuery->isRow(CurrentRow)) {
            // An existing movement is replaced in place at its row.
            CouponQuery->setRow(CurrentRow, result->movement);
            m_shown = result->movement;
        }
        return;
    case CouponSaveResult::Status::Gone:
        // Deleted on another workstation: it leaves the list, and the
        // dialog closes without writing it back.
        if (CouponQuery && CouponQuery->isRow(CurrentRow))
            CouponQuery->removeRowAt(CurrentRow);
        CurrentRow = -1;
        reject();
        return;
    case CouponSaveResult::Status::Refused: {
        // A refusal puts the focus on the field it names; Id and None leave the focus where it is.
        QWidget *field = nullptr;
        switch (result->field) {
        case CouponSaveResult::Field::Type: field = dbType; break;
        case CouponSaveResult::Field::StartDate: field = EdtStartDate; break;
        case CouponSaveResult::Field::EndDate: field = EdtEndDate; break;
        case CouponSaveResult::Field::Id:
        case CouponSaveResult::Field::None: break;
        }
        if (field) {
            field->setFocus();
            // Only line edits get their text selected, so the next keystroke replaces it; the
            // combo just takes the focus.
            if (auto *e = qobject_cast<QLineEdit *>(field))
                e->selectAll();
        }
        return;
    }
    // These statuses show the message only; the form and the list are left as they are.
    case CouponSaveResult::Status::Deleted:
    case CouponSaveResult::Status::Dropped: return;
    }
}

void TFrmTP_TaoQuanDetail::btnDelClick()
{
    if (m_shown.TaoQuanID.isEmpty())
        return;
    // A saved movement is deletable only when its OpMode is editable. A new one skips this check
    // but still goes through remove.
    if (!m_shown.isNew && !CouponOpMode::isEditable(m_shown.OpMode)) {
        prompter().information(CouponRegistration::notDeletableText());
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("确认要删除此套票吗?")))
        return;
    const auto result = screenResult(prompter(), QStringLiteral("删除失败!"), [&] { return registration().remove(m_shown); });
    if (!result)
        return;
    // A refused delete keeps the dialog open on the same movement.
    if (result->status == CouponSaveResult::Status::Refused) {
        prompter().information(result->message);
        return;
    }
    // A new movement never had a list row, so only a saved one is taken out of CouponQuery.
    if (!m_shown.isNew && CouponQuery && CouponQuery->isRow(CurrentRow))
        CouponQuery->removeRowAt(CurrentRow);
    CurrentRow = -1;
    accept();
}

void TFrmTP_TaoQuanDetail::SpeedButton2Click()
{
    if (pending()) {
        prompter().information(QStringLiteral("请先保存,再新增!"));
        return;
    }
    prepareNew();
}

void TFrmTP_TaoQuanDetail::step(int by)
{
    // The pending check runs before the list check, so unsaved edits are reported even when there
    // is no list.
    if (pending()) {
        prompter().information(QStringLiteral("请先保存后再操作!"));
        return;
    }
    if (!CouponQuery)
        return;
    const int to = CurrentRow + by;
    // Both ends must be rows. At row 0, step(-1) aims at -1 and does nothing. After prepareNew,
    // CurrentRow is -1, so neither direction moves.
    if (!CouponQuery->isRow(CurrentRow) || !CouponQuery->isRow(to))
        return;
    CurrentRow = to;
    showMovement(CouponQuery->row(to));
}

void TFrmTP_TaoQuanDetail::SpeedButton4Click()
{
    step(-1);
}

void TFrmTP_TaoQuanDetail::SpeedButton5Click()
{
    step(+1);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoQuanDetail.cpp"
