/*
 * Splits single bill lines, or part of a line's quantity, off into a new bill. The ItemSplit in
 * m_split loads the bill for KTSN, stages moves between the source side and the new side, and
 * writes them only in confirm. The two grids only mirror its sourceLines and newLines after each
 * change. The quantity comes from EdtChangeNumber, typed or entered on the pad. The keys +, -, *,
 * / and Esc stand for move right, move left, confirm, focus the quantity and exit. On success KTSN
 * holds the new bill number and SpiltResult is "y".
 */
#include "checkout/ui/UntMz_ItemSpiltBill.h"
#include "core/RecordValues.h"

#include "checkout/ui/BillDialogParts.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/OrderLineColumns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::checkout {

namespace {

using values::kFailure;
// Caption of the pad's backspace key. padKeyClick compares against it to drop a character.
const QString kBack = QStringLiteral("←");

// Both grids use these columns, in this order, each bound to one OrderLine field.
QList<frontdesk::OrderLineColumn> splitColumns()
{
    using frontdesk::orderLineColumn;
    using orders::OrderLine;
    return {orderLineColumn(QStringLiteral("位置"), &OrderLine::RoomDetailName),
            orderLineColumn(QStringLiteral("卡单号"), &OrderLine::DishCardSn),
            orderLineColumn(QStringLiteral("项目编码"), &OrderLine::DishSN),
            orderLineColumn(QStringLiteral("项目名称"), &OrderLine::DishName),
            orderLineColumn(QStringLiteral("单位"), &OrderLine::UnitID),
            orderLineColumn(QStringLiteral("数量"), &OrderLine::Number),
            orderLineColumn(QStringLiteral("折扣率"), &OrderLine::AgioRate),
            orderLineColumn(QStringLiteral("单价"), &OrderLine::Price),
            orderLineColumn(QStringLiteral("赠送"), &OrderLine::isGive),
            orderLineColumn(QStringLiteral("起钟"), &OrderLine::SvrStartTime),
            orderLineColumn(QStringLiteral("落钟"), &OrderLine::SvrEndTime),
            orderLineColumn(QStringLiteral("技师"), &OrderLine::WaiterCode),
            orderLineColumn(QStringLiteral("类型"), &OrderLine::NowShift),
            orderLineColumn(QStringLiteral("备注"), &OrderLine::Memo)};
}

// Columns size to their contents and the last one takes the remaining width.
QTableView *lineGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    QTableView *g = makeRowGrid(parent, name);
    g->setModel(model);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Gives the current row, else 0 when rows exist, else -1. A move with nothing picked therefore
// acts on the first line.
int currentRow(const QTableView *grid)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : (grid->model()->rowCount() > 0 ? 0 : -1);
}

} // namespace

// Each model is given the same column set and a function returning a line's BuyItemLsh.
TFrmMz_ItemSpiltBill::TFrmMz_ItemSpiltBill(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent),
      m_source(std::make_unique<RowTableModel<orders::OrderLine>>(
          splitColumns(), [](const orders::OrderLine &l) { return l.BuyItemLsh; })),
      m_new(std::make_unique<RowTableModel<orders::OrderLine>>(splitColumns(),
                                                               [](const orders::OrderLine &l) { return l.BuyItemLsh; }))
{
    setObjectName(QStringLiteral("FrmMz_ItemSpiltBill"));
    setWindowTitle(QStringLiteral("拆单分单"));
    setEnterMovesFocus(false);
    // The base window's save button is hidden, and its delete button becomes the confirm button.
    BtnSave->hide();
    btnDel->setText(QStringLiteral("* 拆单确定"));
    BtnExit->setText(QStringLiteral("Esc 退出"));
    pgc->setTabText(0, QStringLiteral("拆单分单"));

    auto *sourceBox = new QGroupBox(QStringLiteral("原单的项目清单"), TabSheet1);
    auto *newBox = new QGroupBox(QStringLiteral("分单的项目清单"), TabSheet1);
    qryBuyItemGrid = lineGrid(sourceBox, QStringLiteral("qryBuyItemGrid"), m_source.get());
    qrySpiltItemGrid = lineGrid(newBox, QStringLiteral("qrySpiltItemGrid"), m_new.get());
    (new QVBoxLayout(sourceBox))->addWidget(qryBuyItemGrid);
    (new QVBoxLayout(newBox))->addWidget(qrySpiltItemGrid);

    // The quantity and its pad, between the grids.
    auto *numberBox = new QGroupBox(QStringLiteral("分单数量[/]"), TabSheet1);
    auto *pad = new QGridLayout(numberBox);
    EdtChangeNumber = new QLineEdit(QStringLiteral("1"), numberBox);
    EdtChangeNumber->setObjectName(QStringLiteral("EdtChangeNumber"));
    EdtChangeNumber->setMinimumHeight(38);
    pad->addWidget(EdtChangeNumber, 0, 0, 1, 3);
    const QStringList keys{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("."), kBack};
    // Keys fill three columns from row 1: index i goes to row 1 + i/3, column i%3. For example "0"
    // (i = 9) lands at row 4, column 0, and ← (i = 11) at row 4, column 2. + and - then span rows
    // 5 and 6.
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = billButton(keys[i], QStringLiteral("btnKey%1").arg(i), numberBox, 48);
        pad->addWidget(b, 1 + i / 3, i % 3);
        // Each pad button's connection carries its own key text.
        connect(b, &QPushButton::clicked, this, [this, key = keys[i]] { padKeyClick(key); });
        padKeys << b;
    }
    btnRight = billButton(QStringLiteral("+"), QStringLiteral("btnRight"), numberBox, 48);
    btnLeft = billButton(QStringLiteral("-"), QStringLiteral("btnLeft"), numberBox, 48);
    pad->addWidget(btnRight, 5, 0, 1, 3);
    pad->addWidget(btnLeft, 6, 0, 1, 3);

    auto *layout = new QHBoxLayout(TabSheet1);
    layout->addWidget(sourceBox, 1);
    layout->addWidget(numberBox);
    layout->addWidget(newBox, 1);
    resize(1000, 560);

    connect(btnRight, &QPushButton::clicked, this, &TFrmMz_ItemSpiltBill::btnRightClick);
    connect(btnLeft, &QPushButton::clicked, this, &TFrmMz_ItemSpiltBill::btnLeftClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmMz_ItemSpiltBill::btnDelClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmMz_ItemSpiltBill::BtnExitClick);
    // Key presses reach the focused widget first, so the filter is installed on the dialog, the
    // quantity edit and both grids. That lets the shortcut keys work whichever of them has focus.
    installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(EdtChangeNumber), static_cast<QWidget *>(qryBuyItemGrid),
                       static_cast<QWidget *>(qrySpiltItemGrid)})
        w->installEventFilter(this);
}

TFrmMz_ItemSpiltBill::~TFrmMz_ItemSpiltBill() = default;

void TFrmMz_ItemSpiltBill::firstShow()
{
    FormShow();
}

// The bill's lines as they stand, nothing staged.
void TFrmMz_ItemSpiltBill::FormShow()
{
    // SpiltResult goes back to "n" on every load, including a reload after a changed line. Without
    // a business date the dialog closes at once.
    SpiltResult = QStringLiteral("n");
    if (!GetBusinessDate()) {
        QDialog::reject();
        return;
    }
    bool loaded = false;
    // If loading throws or returns false, m_split becomes an empty ItemSplit, so the grids show no
    // lines.
    runScreenAction(prompter(), kFailure, [&] { loaded = m_split.load(db(), KTSN); });
    if (!loaded)
        m_split = ItemSplit();
    showLines();
    EdtChangeNumber->setFocus();
    EdtChangeNumber->selectAll();
}

void TFrmMz_ItemSpiltBill::showLines()
{
    // Positions are read before the models are refilled and then clamped. For example, row 4 with
    // 3 source rows left selects row 2.
    const int sourceRow = currentRow(qryBuyItemGrid);
    const int newRow = currentRow(qrySpiltItemGrid);
    m_source->setRows(m_split.sourceLines());
    m_new->setRows(m_split.newLines());
    if (m_source->rowCount() > 0)
        qryBuyItemGrid->selectRow(qBound(0, sourceRow, m_source->rowCount() - 1));
    if (m_new->rowCount() > 0)
        qrySpiltItemGrid->selectRow(qBound(0, newRow, m_new->rowCount() - 1));
}

void TFrmMz_ItemSpiltBill::moveLine(bool toNewBill)
{
    // Moving right takes the source grid's current row, and moving left the new grid's. The
    // quantity text goes to the move as typed.
    const QTableView *from = toNewBill ? qryBuyItemGrid : qrySpiltItemGrid;
    const ItemMoveResult r = m_split.move(toNewBill, currentRow(from), EdtChangeNumber->text());
    // Only these two results keep the grids as they were. The quantity is selected again for
    // retyping, and every other result refreshes both grids.
    if (r == ItemMoveResult::NoQuantity || r == ItemMoveResult::TooMany) {
        prompter().information(itemMoveMessage(r));
        EdtChangeNumber->setFocus();
        EdtChangeNumber->selectAll();
        return;
    }
    showLines();
}

void TFrmMz_ItemSpiltBill::btnRightClick()
{
    moveLine(true);
}

void TFrmMz_ItemSpiltBill::btnLeftClick()
{
    moveLine(false);
}

void TFrmMz_ItemSpiltBill::btnDelClick()
{
    // Focus goes back to the quantity before confirming, so it sits there whatever the outcome.
    EdtChangeNumber->setFocus();
    QString newKtsn;
    // confirm writes the staged moves under BuziDate and fills newKtsn. An empty result ends the
    // click with the staged moves kept.
    const auto r = screenResult(prompter(), kFailure, [&] { return m_split.confirm(db(), BuziDate, &newKtsn); });
    if (!r)
        return;
    // Results other than Split keep the dialog open. Only Changed reloads, which discards the
    // staged moves.
    if (*r != ItemSplitResult::Split) {
        prompter().information(itemSplitMessage(*r));
        // Another workstation changed a line: the bill as it is now.
        if (*r == ItemSplitResult::Changed)
            FormShow();
        return;
    }
    KTSN = newKtsn;
    SpiltResult = QStringLiteral("y");
    accept();
}

void TFrmMz_ItemSpiltBill::BtnExitClick()
{
    // Nothing was written: the staged moves are simply forgotten.
    SpiltResult = QStringLiteral("n");
    KTSN.clear();
    QDialog::reject();
}

// Closing through QDialog's own reject path, such as the window's close, also runs BtnExitClick,
// so KTSN is cleared there too.
void TFrmMz_ItemSpiltBill::reject()
{
    BtnExitClick();
}

// ← removes the last character and most other keys are appended. For example, with the starting
// "1", pressing 2 gives "12" and ← gives "1" again.
void TFrmMz_ItemSpiltBill::padKeyClick(const QString &key)
{
    QString text = EdtChangeNumber->text();
    if (key == kBack)
        text.chop(1);
    else if (key == QLatin1String("0"))
        text = QStringLiteral("0");
    else
        text += key;
    EdtChangeNumber->setText(text);
}

// Shortcuts match the key's text, so + from the keypad or the main keys both count. Consumed
// presses never reach the edit, so +, -, * and / can't be typed into the quantity. Escape is
// matched by key code, and everything else passes to the base filter.
bool TFrmMz_ItemSpiltBill::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        if (t == QLatin1String("+")) {
            btnRightClick();
            return true;
        }
        if (t == QLatin1String("-")) {
            btnLeftClick();
            return true;
        }
        if (t == QLatin1String("*")) {
            btnDelClick();
            return true;
        }
        if (t == QLatin1String("/")) {
            EdtChangeNumber->setFocus();
            EdtChangeNumber->selectAll();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            BtnExitClick();
            return true;
        }
    }
    return TFrmPub_UntPopWin::eventFilter(watched, event);
}

} // namespace lumba::checkout

#include "moc_UntMz_ItemSpiltBill.cpp"
