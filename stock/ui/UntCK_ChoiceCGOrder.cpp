/*
 * A modal chooser for open purchase orders. firstShow loads the orders once and selects the first
 * row. Enter, a double click or the OK button copies the current row's BillID into OrderBillID and
 * accepts. Esc or the close button clears OrderBillID and rejects. The buttons never take focus,
 * so both keys reach the grid's event filter.
 */
#include "stock/ui/UntCK_ChoiceCGOrder.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_ChoiceCGOrder::TFrmCK_ChoiceCGOrder(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_ChoiceCGOrder"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择采购订单"));
    resize(640, 420);
    // The base form's own Enter and Escape handling is switched off, so the grid's filter alone
    // decides what these keys do.
    setEnterMovesFocus(false);
    setEscapeCloses(false);

    auto *outer = new QVBoxLayout(this);
    grid = makeRowGrid(this, QStringLiteral("grid"));
    // The last lambda gives each row's key, here the order number.
    m_model = new RowTableModel<OpenOrderRow>(
        {{QStringLiteral("流水单号"), [](const OpenOrderRow &o) -> Cell { return o.BillID; }},
         {QStringLiteral("供应商"), [](const OpenOrderRow &o) -> Cell { return o.ProviderName; }},
         {QStringLiteral("联系人"), [](const OpenOrderRow &o) -> Cell { return o.LinkOperator; }},
         {QStringLiteral("业务员"), [](const OpenOrderRow &o) -> Cell { return o.BzOperator; }},
         {QStringLiteral("到货日期"), [](const OpenOrderRow &o) -> Cell { return o.BzDate; }}},
        [](const OpenOrderRow &o) { return o.BillID; }, this);
    grid->setModel(m_model);
    // Widens the order number and supplier sections.
    grid->horizontalHeader()->resizeSection(0, 150);
    grid->horizontalHeader()->resizeSection(1, 160);
    // Routes key presses in the grid through eventFilter so Enter chooses and Esc closes.
    grid->installEventFilter(this);
    outer->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("Enter 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("Esc 关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOK, btnClose}) {
        b->setMinimumSize(100, 36);
        // With no focus the buttons cannot take the keyboard from the grid, which keeps Enter and
        // Esc going through the filter.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TFrmCK_ChoiceCGOrder::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCK_ChoiceCGOrder::btnCloseClick);
    connect(grid, &QTableView::doubleClicked, this, &TFrmCK_ChoiceCGOrder::btnOKClick);
}

void TFrmCK_ChoiceCGOrder::firstShow()
{
    QList<OpenOrderRow> rows;
    // rows stays empty unless the lambda finishes its assignment.
    runQuietly(QStringLiteral("open purchase orders"), [&] { rows = openPurchaseOrders(db()); });
    m_model->setRows(rows);
    // The first row is selected only when there is one, so an empty list leaves nothing current.
    if (!rows.isEmpty())
        selectGridRow(grid, 0);
    grid->setFocus();
}

void TFrmCK_ChoiceCGOrder::btnOKClick()
{
    // With no valid row, for example on an empty list, OrderBillID keeps its earlier value and the
    // dialog still accepts.
    const int r = gridRow(grid);
    if (m_model->isRow(r))
        OrderBillID = m_model->row(r).BillID;
    accept();
}

void TFrmCK_ChoiceCGOrder::btnCloseClick()
{
    // Cleared so the caller sees an empty number after Esc.
    OrderBillID.clear();
    reject();
}

bool TFrmCK_ChoiceCGOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and keypad Enter both choose; returning true consumes the key so the grid does
        // not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCloseClick();
            return true;
        }
    }
    // Every other event goes to the base form's filter.
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_ChoiceCGOrder.cpp"
