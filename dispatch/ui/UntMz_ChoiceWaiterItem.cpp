/*
 * Shows the replacement items that ServiceItemChange offers for the line in ItemSet and, on
 * confirmation, has it apply the chosen row and copies the changed line back into ItemSet.
 * FormShow opens the change for that line and fills the grid; btnOkClick passes the current grid
 * row to accept and closes the dialog as accepted only when accept reports true. The grid's
 * columns read ReplacementItem fields through lambdas and its rows are keyed by DishSN.
 */
#include "dispatch/ui/UntMz_ChoiceWaiterItem.h"
#include "core/DataModules.h"

#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ui/KindDialogParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmMz_ChoiceWaiterItem::TFrmMz_ChoiceWaiterItem(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_change(ctx.operatorDesk(), ctx.prompter)
{
    setObjectName(QStringLiteral("FrmMz_ChoiceWaiterItem"));
    setWindowTitle(QStringLiteral("换服务项目"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    const QFont big = dispatchDialogFont(this);
    auto *layout = new QVBoxLayout(this);
    GridItem = new QTableView(this);
    GridItem->setObjectName(QStringLiteral("GridItem"));
    m_model = new RowTableModel<ReplacementItem>(
        {{QStringLiteral("项目编号"), [](const ReplacementItem &i) -> Cell { return i.DishSN; }},
         {QStringLiteral("项目名称"), [](const ReplacementItem &i) -> Cell { return i.DishName; }},
         {QStringLiteral("项目类别"), [](const ReplacementItem &i) -> Cell { return i.DishTypeName; }},
         {QStringLiteral("单价"), [](const ReplacementItem &i) -> Cell { return i.Price; }},
         {QStringLiteral("时长(分钟)"), [](const ReplacementItem &i) -> Cell { return qint64(i.TimeMuch); }}},
        [](const ReplacementItem &i) { return i.DishSN; }, this);
    GridItem->setModel(m_model);
    GridItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItem->setSelectionMode(QAbstractItemView::SingleSelection);
    GridItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The item name takes the room; the other columns fit what they show.
    GridItem->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridItem->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridItem->horizontalHeader()->setFont(big);
    // Fixed 34-pixel rows fit the larger dispatch font set on the grid just above.
    GridItem->verticalHeader()->setDefaultSectionSize(34);
    GridItem->setFont(big);
    layout->addWidget(GridItem, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("+ 确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    BtnExit = new QPushButton(QStringLiteral("Esc 放弃"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    setCommandButtons({btnOk, BtnExit}, false);
    buttons->addWidget(btnOk);
    buttons->addWidget(BtnExit);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_ChoiceWaiterItem::btnOkClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click confirms the row under the pointer, which the first click of it has already
    // made current, since whole rows are selected.
    connect(GridItem, &QTableView::doubleClicked, this, [this] { btnOkClick(); });
    resize(720, 520);
}

void TFrmMz_ChoiceWaiterItem::FormShow()
{
    // Without a line the grid stays empty, and btnOkClick then rejects the dialog.
    if (!ItemSet)
        return;
    // A failure is reported as "操作失败!", and the grid is still filled from whatever items() holds
    // afterwards.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_change.open(*ItemSet); });
    m_model->setRows(m_change.items());
    // Selecting row 0 means OK pressed without any choice takes the first item.
    if (!m_change.items().isEmpty())
        GridItem->selectRow(0);
}

void TFrmMz_ChoiceWaiterItem::btnOkClick()
{
    if (!ItemSet || m_change.items().isEmpty()) {
        reject();
        return;
    }
    // With no current index the first row is used, matching the row selected in FormShow.
    const int row = GridItem->currentIndex().isValid() ? GridItem->currentIndex().row() : 0;
    bool done = false;
    // A false result from runScreenAction leaves the dialog open with ItemSet untouched.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { done = m_change.accept(row); }))
        return;
    // accept reporting false closes the dialog as cancelled rather than accepted.
    if (!done) {
        reject();
        return;
    }
    *ItemSet = m_change.line();
    accept();
}

} // namespace lumba::dispatch

#include "moc_UntMz_ChoiceWaiterItem.cpp"
