/*
 * Builds the ticket registration dialog and passes its fields to TicketRegistration. On first show
 * the type list is opened and, in "add" mode, the numbers are cleared and the dates reset. Saving
 * keeps the type id only when the typed name matched a type. It registers the range, and on a
 * refusal it puts the cursor in the field the result names. On success it appends one row per
 * registered number to the list's model (TicketQuery) when one was given.
 */
#include "customer/ui/UntTP_TaoPiaoDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "customer/TicketRegistration.h"
#include "customer/ui/TicketWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmTP_TaoPiaoDetail::TFrmTP_TaoPiaoDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmTP_TaoPiaoDetail"));
    setWindowTitle(QStringLiteral("套票登记"));
    btnDel->hide();
    SpeedButton2 = insertBarButton(Panel1, BtnSave, QStringLiteral("SpeedButton2"), QStringLiteral("新增"));
    pgc->setTabText(0, QStringLiteral("基本信息"));

    auto *outer = new QVBoxLayout(TabSheet1);
    auto *grid = new QGridLayout;
    EdtStartCode = ticketBox(TabSheet1, "EdtStartCode");
    EdtEndCode = ticketBox(TabSheet1, "EdtEndCode");
    formLabel(grid, QStringLiteral("套票编号"), 0, 0);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(EdtStartCode, 1);
    numbers->addWidget(new QLabel(QStringLiteral("-")));
    numbers->addWidget(EdtEndCode, 1);
    grid->addLayout(numbers, 0, 1);
    grid->addWidget(hintLabel(QStringLiteral("编号要唯一，编号为数字，不能是字母和中文,并要求套票编号的位数相同")), 1, 1);

    // ticketTypeEdit sets m_typeQuery through its address; the list is only opened later, in
    // FormShow.
    EdtType = ticketTypeEdit(this, TabSheet1, &m_typeQuery);
    formLabel(grid, QStringLiteral("套票类别"), 2, 0);
    grid->addWidget(EdtType, 2, 1);

    EdtStartDate = ticketBox(TabSheet1, "EdtStartDate");
    EdtEndDate = ticketBox(TabSheet1, "EdtEndDate");
    formLabel(grid, QStringLiteral("开始日期"), 3, 0);
    grid->addWidget(EdtStartDate, 3, 1);
    formLabel(grid, QStringLiteral("结束日期"), 4, 0);
    grid->addWidget(EdtEndDate, 4, 1);
    grid->addWidget(hintLabel(QStringLiteral("日期格式為:yyyy-mm-dd")), 5, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmTP_TaoPiaoDetail::BtnSaveClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmTP_TaoPiaoDetail::SpeedButton2Click);
    resize(620, 400);
}

void TFrmTP_TaoPiaoDetail::firstShow()
{
    FormShow();
}

void TFrmTP_TaoPiaoDetail::FormShow()
{
    // The open runs under runScreenAction and its outcome is not checked, so the add-mode clearing
    // below happens even when the type list failed to open.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_typeQuery->open(); });
    if (EditMode == QLatin1String("add"))
        clearFields();
}

void TFrmTP_TaoPiaoDetail::clearFields()
{
    EdtStartCode->clear();
    EdtEndCode->clear();
    // Dates are written as yyyy-MM-dd text, the format the hint asks for; the end date defaults to
    // today plus 30 days.
    const QDate today = context().clock.today();
    EdtStartDate->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
    EdtEndDate->setText(today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
    EdtStartCode->setFocus();
}

void TFrmTP_TaoPiaoDetail::SpeedButton2Click()
{
    // A refused number is dropped at once, so nothing is ever left pending
    // to be saved before the next entry.
    clearFields();
}

void TFrmTP_TaoPiaoDetail::BtnSaveClick()
{
    // A name typed that is no type's chooses none: the list's first type is
    // never taken in its place (the tickets would go to a type the operator
    // did not name, and the list would show nothing new).
    const bool typeTaken = EdtType->commitText();
    RegistrationRequest q;
    q.startNumber = EdtStartCode->text();
    q.endNumber = EdtEndCode->text();
    q.typeText = EdtType->text();
    // typeId is filled only when all three hold: the typed text was taken, the list has a current
    // row, and the edit's code is not empty. Otherwise it stays empty and only typeText carries
    // the type.
    q.typeId = typeTaken && m_typeQuery->hasCurrent() && !EdtType->CodeText().isEmpty()
                   ? m_typeQuery->current().CheckTypeID
                   : QString();
    q.startDate = EdtStartDate->text();
    q.endDate = EdtEndDate->text();
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        return TicketRegistration(db(), context().session, context().clock).registerTickets(q);
    });
    // An empty result means the registration call itself failed, so the fields keep their text for
    // another try.
    if (!result)
        return;
    // On a refusal the message is shown and the named field gets focus with its text selected,
    // ready to retype. Field::None leaves focus where it was.
    if (result->status == RegistrationResult::Status::Refused) {
        prompter().information(result->message);
        QLineEdit *field = nullptr;
        switch (result->field) {
        case RegistrationResult::Field::StartNumber: field = EdtStartCode; break;
        case RegistrationResult::Field::EndNumber: field = EdtEndCode; break;
        case RegistrationResult::Field::Type: field = EdtType; break;
        case RegistrationResult::Field::StartDate: field = EdtStartDate; break;
        case RegistrationResult::Field::EndDate: field = EdtEndDate; break;
        case RegistrationResult::Field::None: break;
        }
        if (field) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    // New tickets are added to the list's grid directly rather than reloaded. Each row carries the
    // request's typeId, a fixed "0", the dates as typed, the session's employee and today. Without
    // a TicketQuery the tickets are still registered.
    if (TicketQuery) {
        const QString today = context().clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        QList<Ticket> rows = TicketQuery->rows();
        for (const QString &number : result->registered)
            rows.append({number, q.typeId, QStringLiteral("0"), q.startDate, q.endDate, context().session.employeName(), today});
        TicketQuery->setRows(rows);
    }
    // A success can still carry a message; it is shown only after the grid has been updated.
    if (!result->message.isEmpty())
        prompter().information(result->message);
}

} // namespace lumba::customer

#include "moc_UntTP_TaoPiaoDetail.cpp"
