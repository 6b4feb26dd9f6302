/*
 * Implements the quick goods popup and quickGoodsChoice, which decides whether the popup is needed
 * at all. The popup lists the goods that goodsContaining returns for the text passed in through
 * GoodsID. It writes the chosen code back into GoodsID: Enter or a double click in the grid, or
 * 确定, chooses a row, and 取消 clears the field.
 */
#include "stock/ui/UntCK_GoodsChoiceByPinYingMa.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/StockTrees.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_GoodsChoiceByPinYingMa::TFrmCK_GoodsChoiceByPinYingMa(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsChoiceByPinYingMa"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择货品"));
    resize(560, 420);
    setEnterMovesFocus(false);
    // Esc leaves GoodsID as it came in.
    setEscapeCloses(true);

    auto *outer = new QVBoxLayout(this);
    grid = makeRowGrid(this, QStringLiteral("grid"));
    m_model = new RowTableModel<GoodsStockRow>(
        {{QStringLiteral("货品编码"), [](const GoodsStockRow &g) -> Cell { return g.GoodsID; }},
         {QStringLiteral("品名规格"), [](const GoodsStockRow &g) -> Cell { return g.GoodsName; }},
         {QStringLiteral("单位"), [](const GoodsStockRow &g) -> Cell { return g.UnitID; }},
         {QStringLiteral("成本价"), [](const GoodsStockRow &g) -> Cell { return g.ChengBen; }}},
        [](const GoodsStockRow &g) { return g.GoodsID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->resizeSection(ColGoodsName, 200);
    // Enter in the grid is caught by eventFilter and chooses the current row.
    grid->installEventFilter(this);
    outer->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnCancel}) {
        b->setMinimumSize(90, 36);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TFrmCK_GoodsChoiceByPinYingMa::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmCK_GoodsChoiceByPinYingMa::btnCancelClick);
    connect(grid, &QTableView::doubleClicked, this, &TFrmCK_GoodsChoiceByPinYingMa::btnOKClick);
}

void TFrmCK_GoodsChoiceByPinYingMa::firstShow()
{
    QList<GoodsStockRow> rows;
    // At this point GoodsID still holds the typed text. It serves as the search input and is
    // replaced only when a row is chosen.
    runQuietly(QStringLiteral("quick goods list"), [&] { rows = goodsContaining(db(), GoodsID); });
    m_model->setRows(rows);
    if (!rows.isEmpty())
        selectGridRow(grid, 0);
    // Focus goes to the grid, so Enter chooses the first row straight away.
    grid->setFocus();
}

void TFrmCK_GoodsChoiceByPinYingMa::btnOKClick()
{
    const int r = gridRow(grid);
    // Without a valid row nothing happens, and the popup stays open.
    if (!m_model->isRow(r))
        return;
    GoodsID = m_model->row(r).GoodsID;
    accept();
}

void TFrmCK_GoodsChoiceByPinYingMa::btnCancelClick()
{
    // Clearing the field is what tells 取消 apart from Esc, which keeps the incoming text.
    GoodsID.clear();
    reject();
}

bool TFrmCK_GoodsChoiceByPinYingMa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter key choose the row.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

// Only the size of found decides. With two or more matches the popup searches again from text, so
// its list comes from goodsContaining, not from found. For example, 3 rows found for "bc" open the
// popup on "bc", and pressing Esc there returns "bc" itself.
QString quickGoodsChoice(AppContext &ctx, QWidget *parent, const QList<GoodsStockRow> &found, const QString &text)
{
    if (found.size() == 1)
        return found.first().GoodsID;
    if (found.isEmpty())
        return {};
    TFrmCK_GoodsChoiceByPinYingMa popup(ctx, parent);
    popup.GoodsID = text;
    popup.ShowModal();
    return popup.GoodsID;
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsChoiceByPinYingMa.cpp"
