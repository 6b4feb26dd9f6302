/*
 * Lists employee loan records in the shared finance record list. The constructor gives the base
 * list the loan columns and a report title, then puts a search row (employee, date range, 查找)
 * above the inherited grid. makeEditor supplies the loan detail window for a record. On first show
 * the dates are set to the current month up to today and the month's loans are loaded.
 * btnFindClick searches by the typed employee and the chosen dates, and it replaces the shown
 * records only when the search succeeds.
 */
#include "stock/ui/UntCW_EmpInOutRec.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/UntCW_EmpInOutRecDetail.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// The order of these entries sets the grid's column indexes. The first column is derived by
// recordStateText rather than read from a stored field.
QList<RowColumn<InOutRecord>> loanColumns()
{
    using R = InOutRecord;
    return {{QStringLiteral("状态"), [](const R &r) -> Cell { return recordStateText(r); }},
            {QStringLiteral("工号"), [](const R &r) -> Cell { return r.ClientID; }},
            {QStringLiteral("姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("出纳帐户"), [](const R &r) -> Cell { return r.AccountName; }},
            {QStringLiteral("借款金额"), [](const R &r) -> Cell { return r.SumMoney; }},
            {QStringLiteral("科目"), [](const R &r) -> Cell { return r.KeMuName; }},
            {QStringLiteral("申请日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("审核员"), [](const R &r) -> Cell { return r.Assessor; }},
            {QStringLiteral("审核日期"), [](const R &r) -> Cell { return r.AuditDate; }}};
}

} // namespace

// The base list receives the columns and the report title, and it provides grid, which is placed
// under the search row at the end of the constructor.
TFrmCW_EmpInOutRec::TFrmCW_EmpInOutRec(AppContext &ctx, QWidget *parent)
    : FinanceRecordList(ctx, parent, loanColumns(), QStringLiteral("员工借款单据明细表"))
{
    setObjectName(QStringLiteral("TFrmCW_EmpInOutRec"));
    setWindowTitle(QStringLiteral("员工借款"));
    pgc->setTabText(0, QStringLiteral("员工借款"));
    resize(1000, 620);
    auto *layout = new QVBoxLayout(TabSheet1);
    auto *search = new QHBoxLayout;
    EdtEmploye = financeLine(TabSheet1, "EdtEmploye");
    dtpStart = financeDate(TabSheet1, "dtpStart");
    dtpEnd = financeDate(TabSheet1, "dtpEnd");
    btnFind = new QPushButton(QStringLiteral("查找"), TabSheet1);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setMinimumSize(80, 32);
    search->addWidget(new QLabel(QStringLiteral("员工"), TabSheet1));
    search->addWidget(EdtEmploye, 1);
    search->addWidget(new QLabel(QStringLiteral("日期"), TabSheet1));
    search->addWidget(dtpStart);
    search->addWidget(new QLabel(QStringLiteral("至"), TabSheet1));
    search->addWidget(dtpEnd);
    search->addWidget(btnFind);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCW_EmpInOutRec::btnFindClick);
}

FinanceRecordEditor *TFrmCW_EmpInOutRec::makeEditor()
{
    return new TFrmCW_EmpInOutRecDetail(context(), this);
}

void TFrmCW_EmpInOutRec::firstShow()
{
    // Today comes from the context's clock, not the system date. For example, the 17th of a month
    // gives a range from the 1st of that month to the 17th.
    const QDate today = context().clock.today();
    dtpStart->setDate(QDate(today.year(), today.month(), 1));
    dtpEnd->setDate(today);
    // monthLoans takes no range, so this first list does not depend on the two date edits set just
    // above.
    LoadLoans();
}

void TFrmCW_EmpInOutRec::LoadLoans()
{
    QList<InOutRecord> records;
    // This runs under runQuietly with no failure text, unlike the search. records starts empty, so
    // showRecords gets an empty list if the lambda never assigns it.
    runQuietly(QStringLiteral("finance loans"),
               [&] { records = FinanceBook(db(), context().session, context().clock).monthLoans(); });
    showRecords(records);
}

void TFrmCW_EmpInOutRec::btnFindClick()
{
    QList<InOutRecord> records;
    // The grid is replaced only when runScreenAction returns true; otherwise the records already
    // shown stay. The employee text is passed as typed, including when it is empty.
    if (runScreenAction(prompter(), QStringLiteral("查询失败!"), [&] {
            records = FinanceBook(db(), context().session, context().clock)
                          .searchLoans(EdtEmploye->text(), dtpStart->date(), dtpEnd->date());
        }))
        showRecords(records);
}

} // namespace lumba::stock

#include "moc_UntCW_EmpInOutRec.cpp"
