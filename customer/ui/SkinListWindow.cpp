/*
 * Adds the search tools shared by the skin lists. addListButtons places the record buttons and a
 * 查询 button, and addSearchPanel builds a hidden panel with customer, staff and date fields plus
 * optional list-specific fields in a middle column. 查询 shows the panel and 关闭 hides it again. 确定
 * calls the subclass's btnFindClick. Subclasses must call addSearchPanel before setOpeningDates or
 * the query buttons are clicked, since those use the panel's widgets.
 */
#include "customer/ui/SkinListWindow.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

// Two inserters are used because the buttons go in two places in Panel1: 编辑 and 删除 before
// `before`, 查询 before BtnExit. Only 查询 is connected here.
void SkinListWindow::addListButtons(QWidget *before)
{
    BarInserter records(Panel1, before);
    btnEdit = records.button("btnEdit", QStringLiteral("编辑"));
    btnDelete = records.button("btnDelete", QStringLiteral("删除"));
    BarInserter search(Panel1, BtnExit);
    btnQuery = search.button("btnQuery", QStringLiteral("查询"));
    connect(btnQuery, &QPushButton::clicked, this, &SkinListWindow::btnQueryClick);
}

// The panel sits in three form columns plus a button column, with the middle column only when
// `middle` is given.
void SkinListWindow::addSearchPanel(QVBoxLayout *page, const SearchCaptions &captions,
                                    const std::function<void(QWidget *box, QFormLayout *column)> &middle)
{
    pnlQuery = new QGroupBox(QStringLiteral("查询条件"), TabSheet1);
    pnlQuery->setObjectName(QStringLiteral("pnlQuery"));
    auto *query = new QHBoxLayout(pnlQuery);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    // Every line edit is a child of the panel, so each is shown, hidden and deleted with it.
    auto line = [this](const char *name) {
        auto *e = new QLineEdit(pnlQuery);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(30);
        return e;
    };
    EdtCardCode = line("EdtCardCode");
    EdtClientName = line("EdtClientName");
    EdtWaiter = line("EdtWaiter");
    // `middle` adds its rows to `centre` and parents its widgets to the panel; without it no
    // middle column is made.
    QFormLayout *centre = middle ? new QFormLayout : nullptr;
    if (middle)
        middle(pnlQuery, centre);
    auto date = [this](const char *name) {
        auto *e = new QDateEdit(pnlQuery);
        e->setObjectName(QLatin1String(name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        e->setMinimumHeight(30);
        return e;
    };
    EdtStartDate = date("EdtStartDate");
    EdtEndDate = date("EdtEndDate");
    left->addRow(QStringLiteral("客户编号"), EdtCardCode);
    left->addRow(QStringLiteral("客户姓名"), EdtClientName);
    left->addRow(captions.waiter, EdtWaiter);
    right->addRow(captions.from, EdtStartDate);
    right->addRow(captions.to, EdtEndDate);
    query->addLayout(left);
    if (centre)
        query->addLayout(centre);
    query->addLayout(right);
    auto *queryButtons = new QVBoxLayout;
    btnFind = new QPushButton(QStringLiteral("确定"), pnlQuery);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnClose = new QPushButton(QStringLiteral("关闭"), pnlQuery);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnFind, btnClose}) {
        b->setMinimumSize(80, 32);
        queryButtons->addWidget(b);
    }
    query->addLayout(queryButtons);
    // Starts hidden; only btnQueryClick shows it.
    pnlQuery->hide();
    page->addWidget(pnlQuery);
    connect(btnFind, &QPushButton::clicked, this, &SkinListWindow::btnFindClick);
    connect(btnClose, &QPushButton::clicked, this, &SkinListWindow::btnCloseClick);
}

// A seven-day step back gives eight calendar days counting today: with today the 10th, the range
// is the 3rd to the 10th.
void SkinListWindow::setOpeningDates()
{
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today.addDays(-7));
    EdtEndDate->setDate(today);
}

// Moves focus to the card number so the operator can type at once.
void SkinListWindow::btnQueryClick()
{
    pnlQuery->show();
    EdtCardCode->setFocus();
}

void SkinListWindow::btnCloseClick()
{
    pnlQuery->hide();
}

} // namespace lumba::customer

#include "moc_SkinListWindow.cpp"
