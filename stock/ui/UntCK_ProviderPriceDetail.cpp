/*
 * Edits one supplier price list that lives as a row of the list window's header model, with m_at
 * as that row's index and m_header as a working copy of it. firstShow either appends a new header
 * or copies the list's current row, then loads that list's lines. Typing in the header only sets
 * m_editing; storeHeader stores the header and writes it back to the list row, and it runs on 保存,
 * before goods are added and before prior/next moves. Lines are stored one at a time as they are
 * added, removed or edited, from the grid or from the quick entry. done drops a new list that was
 * never stored, and eventFilter routes Enter in the quick-entry boxes and the F-keys to their
 * actions.
 */
#include "stock/ui/UntCK_ProviderPriceDetail.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/StockBillEditor.h"
#include "stock/StockPicks.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "stock/ui/UntCK_GoodsChoiceByPinYingMa.h"
#include "stock/ui/UntCK_ProviderPrice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Shown when a typed price or least quantity fails parseBillNumber, both from the grid's cell
// editor and from the quick-entry price box.
const QString kBadPriceNumber = QStringLiteral("请输入正确的数字(最多四位小数)!");

using LineModel = RowTableModel<ProviderPriceLine>;

// A text column read through a QString member pointer, built with no edit function, unlike the
// price and least-quantity columns below.
LineModel::Column lineText(const QString &caption, QString ProviderPriceLine::*member)
{
    return {caption, [member](const ProviderPriceLine &l) -> Cell { return l.*member; }};
}

} // namespace

// m_list is kept as a reference, so the list window must outlive this dialog; every header row the
// dialog reads or writes is a row of that window's model.
TFrmCK_ProviderPriceDetail::TFrmCK_ProviderPriceDetail(AppContext &ctx, TFrmCK_ProviderPrice &list, QWidget *parent)
    : TFrmPub_UntDoubleTable(ctx, parent), m_list(list)
{
    setObjectName(QStringLiteral("TFrmCK_ProviderPriceDetail"));
    setWindowTitle(QStringLiteral("供应商货品变价单"));
    setEscapeCloses(true);
    resize(1000, 660);

    // These captions name the keys that handleKey maps to the buttons, so a caption and its key
    // entry must change together.
    btnAddGoods = insertBarButton(Panel1, btnDel, QStringLiteral("btnAddGoods"), QStringLiteral("F1 加货"));
    btnDelGoods = insertBarButton(Panel1, btnDel, QStringLiteral("btnDelGoods"), QStringLiteral("F2 减货"));
    btnNew = insertBarButton(Panel1, btnDel, QStringLiteral("btnNew"), QStringLiteral("F4 新增"));
    btnDel->setText(QStringLiteral("F5 删除"));
    BtnSave->setText(QStringLiteral("F6 保存"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("F7 打印"));
    BtnExit->setText(QStringLiteral("Esc 退出"));

    PageControl1->setTabText(0, QStringLiteral("供应商货品变价单"));
    TabSheet1->setStyleSheet(QStringLiteral("QLineEdit { min-height: 32px; }"));
    auto *page = new QVBoxLayout(TabSheet1);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("供应商货品变价单"), TabSheet1);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    // The arrows take no focus, so clicking them leaves the keyboard in the edit boxes, where
    // eventFilter handles Enter.
    auto arrow = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, TabSheet1);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(kBarButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        titleRow->addWidget(b);
        return b;
    };
    btnPrior = arrow("btnPrior", QStringLiteral("◀ 上一单"));
    btnNext = arrow("btnNext", QStringLiteral("下一单 ▶"));
    page->addLayout(titleRow);

    auto *form = new QGridLayout;
    int at = 0;
    // Each call fills the next of three label-and-box pairs per row: slot at gives row at/3, label
    // column (at%3)*2 and box column one to the right. For example, 供应商 is the fourth call (at=3),
    // which lands in row 1, label column 0, box column 1. When beside is given, the box and that
    // widget share the box's cell.
    auto place = [&](const QString &label, QWidget *box, QWidget *beside = nullptr) {
        const int row = at / 3;
        const int col = (at % 3) * 2;
        form->addWidget(new QLabel(label, TabSheet1), row, col);
        if (beside) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(box, 1);
            pair->addWidget(beside);
            form->addLayout(pair, row, col + 1);
        } else {
            form->addWidget(box, row, col + 1);
        }
        ++at;
    };
    // Read-only boxes also take no focus, so Tab moves only between the boxes the user can type
    // in.
    auto box = [&](const char *name, bool readOnly) {
        auto *e = new QLineEdit(TabSheet1);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    dbBillID = box("dbBillID", true);
    place(QStringLiteral("单号"), dbBillID);
    dbCreateDate = box("dbCreateDate", true);
    place(QStringLiteral("日期"), dbCreateDate);
    dbOperator = box("dbOperator", true);
    place(QStringLiteral("制单人"), dbOperator);
    dbProviderName = box("dbProviderName", true);
    btnProvider = new QPushButton(QStringLiteral("..."), TabSheet1);
    btnProvider->setObjectName(QStringLiteral("btnProvider"));
    btnProvider->setMinimumSize(kBarButtonHeight, kBarButtonHeight);
    btnProvider->setFocusPolicy(Qt::NoFocus);
    place(QStringLiteral("供应商"), dbProviderName, btnProvider);
    dbStartDate = box("dbStartDate", false);
    dbStartDate->setPlaceholderText(QStringLiteral("日期格式:yyyy-mm-dd"));
    place(QStringLiteral("开始日期"), dbStartDate);
    dbEndDate = box("dbEndDate", false);
    dbEndDate->setPlaceholderText(QStringLiteral("日期格式:yyyy-mm-dd"));
    place(QStringLiteral("结束日期"), dbEndDate);
    cbBzOperator = new QComboBox(TabSheet1);
    cbBzOperator->setObjectName(QStringLiteral("cbBzOperator"));
    cbBzOperator->setMinimumHeight(32);
    place(QStringLiteral("业务员"), cbBzOperator);
    dbYsBillID = box("dbYsBillID", false);
    place(QStringLiteral("原始单号"), dbYsBillID);
    dbMemo = box("dbMemo", false);
    place(QStringLiteral("备注"), dbMemo);
    // Only the box columns 1, 3 and 5 stretch; the label columns keep their natural width.
    for (int c = 0; c < 3; ++c)
        form->setColumnStretch(c * 2 + 1, 1);
    page->addLayout(form);
    auto *hint = new QLabel(QStringLiteral("日期格式:yyyy-mm-dd"), TabSheet1);
    hint->setStyleSheet(QStringLiteral("color: #a03030;"));
    page->addWidget(hint);

    auto *entry = new QHBoxLayout;
    auto *quick = new QLabel(QStringLiteral("★快捷输入"), TabSheet1);
    quick->setStyleSheet(QStringLiteral("font-weight: bold;"));
    entry->addWidget(quick);
    entry->addWidget(new QLabel(QStringLiteral("编码/拼音码/品名"), TabSheet1));
    EdtGoodsCode = box("EdtGoodsCode", false);
    EdtGoodsCode->setMinimumWidth(160);
    entry->addWidget(EdtGoodsCode);
    entry->addWidget(new QLabel(QStringLiteral("单价"), TabSheet1));
    EdtPrice = box("EdtPrice", false);
    EdtPrice->setMinimumWidth(90);
    entry->addWidget(EdtPrice);
    entry->addStretch();
    page->addLayout(entry);

    grid = new QTableView(TabSheet1);
    grid->setObjectName(QStringLiteral("grid"));
    // Money cells show four decimals, which matches the four-decimal limit that kBadPriceNumber
    // states.
    const auto figureCell = [](Money ProviderPriceLine::*member) {
        return [member](const ProviderPriceLine &l) -> Cell { return (l.*member).toString(4); };
    };
    // The edit parses the text, then stores a changed copy of the line. Only when storeLine
    // succeeds is the copy written into the model row. Returning false refuses the edit, so a bad
    // number or a failed save leaves the cell at its old value.
    const auto figureEdit = [this](Money ProviderPriceLine::*member) {
        return [this, member](ProviderPriceLine &l, const QVariant &value, int) {
            const auto number = parseBillNumber(value.toString());
            if (!number) {
                prompter().information(kBadPriceNumber);
                return false;
            }
            ProviderPriceLine changed = l;
            changed.*member = *number;
            if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { prices().storeLine(changed); }))
                return false;
            l = changed;
            return true;
        };
    };
    LineModel::Column price{QStringLiteral("单价"), figureCell(&ProviderPriceLine::InPrice), figureEdit(&ProviderPriceLine::InPrice)};
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    LineModel::Column least{QStringLiteral("最小进货数量"), figureCell(&ProviderPriceLine::LowInNumber),
                            figureEdit(&ProviderPriceLine::LowInNumber)};
    least.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The column order here has to follow the Col enum, because setColumnWidth below addresses the
    // columns by ColGoodsID and ColGoodsName.
    m_lines = new LineModel({lineText(QStringLiteral("商品编号"), &ProviderPriceLine::GoodsID),
                             lineText(QStringLiteral("商品名称"), &ProviderPriceLine::GoodsName),
                             lineText(QStringLiteral("单位"), &ProviderPriceLine::InUnitID), price, least},
                            [](const ProviderPriceLine &l) { return l.OpLsh; }, this);
    grid->setModel(m_lines);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 removes the line; a double click adds goods.
    grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setDefaultSectionSize(32);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(ColGoodsID, 140);
    grid->setColumnWidth(ColGoodsName, 240);
    page->addWidget(grid, 1);

    connect(btnAddGoods, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnAddGoodsClick);
    connect(btnDelGoods, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnDelGoodsClick);
    connect(btnNew, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnNewClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::BtnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnPrintClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnNextClick);
    connect(btnProvider, &QPushButton::clicked, this, &TFrmCK_ProviderPriceDetail::btnProviderClick);
    connect(grid, &QTableView::doubleClicked, this, &TFrmCK_ProviderPriceDetail::btnAddGoodsClick);
    // Each edit writes the text straight into m_header and marks the list as edited. The list
    // window's row changes only when storeHeader succeeds. textEdited fires only on user typing,
    // so the setText calls in showHeader do not mark the list as edited.
    const auto typed = [this](QLineEdit *e, QString ProviderPriceRow::*member) {
        connect(e, &QLineEdit::textEdited, this, [this, member](const QString &t) {
            m_header.*member = t;
            edited();
        });
    };
    typed(dbStartDate, &ProviderPriceRow::StartDate);
    typed(dbEndDate, &ProviderPriceRow::EndDate);
    typed(dbYsBillID, &ProviderPriceRow::YsBillID);
    typed(dbMemo, &ProviderPriceRow::memo);
    // activated fires only on a user choice, not on the setCurrentIndex in showHeader.
    connect(cbBzOperator, &QComboBox::activated, this, [this] {
        m_header.BzOperator = cbBzOperator->currentText();
        edited();
    });
}

// The grid lets go of the line model before the dialog takes its children down.
TFrmCK_ProviderPriceDetail::~TFrmCK_ProviderPriceDetail()
{
    grid->setModel(nullptr);
}

// Builds a fresh ProviderPrices on each call from the database and the context's session and
// clock.
ProviderPrices TFrmCK_ProviderPriceDetail::prices()
{
    return ProviderPrices(db(), context().session, context().clock);
}

void TFrmCK_ProviderPriceDetail::firstShow()
{
    // The blank entry at index 0 is what showHeader selects for a list without a salesman.
    cbBzOperator->addItem(QString());
    // The salesmen are loaded before showHeader runs, so that findText can match the list's stored
    // salesman.
    runQuietly(QStringLiteral("price list salesmen"), [this] { cbBzOperator->addItems(salesmenNames(db())); });
    // Any EditMode other than "add" edits the list window's current row.
    if (EditMode == QLatin1String("add")) {
        appendHeader();
    } else {
        m_at = m_list.currentRow();
        if (m_list.HeaderDataSet().isRow(m_at))
            m_header = m_list.HeaderDataSet().row(m_at);
        showHeader();
        loadLines();
    }
    EdtGoodsCode->setFocus();
}

void TFrmCK_ProviderPriceDetail::appendHeader()
{
    ProviderPriceRow h;
    // When newList fails, the dialog keeps whatever header and lines it had.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { h = prices().newList(); }))
        return;
    m_header = h;
    // The new header is appended to the list window's model and made current there, so m_at
    // indexes it. m_editing is set at once, so closing before a save lets done remove the row
    // again.
    m_at = m_list.HeaderDataSet().appendRow(h);
    m_list.setCurrentRow(m_at);
    m_editing = true;
    m_lines->setRows({});
    showHeader();
}

void TFrmCK_ProviderPriceDetail::showHeader()
{
    dbBillID->setText(m_header.BillID);
    dbCreateDate->setText(m_header.CreateDate);
    dbOperator->setText(m_header.Operator);
    dbProviderName->setText(m_header.ProviderName);
    dbStartDate->setText(m_header.StartDate);
    dbEndDate->setText(m_header.EndDate);
    // A salesman who is not among the loaded names is added as an extra entry so that it still
    // shows. For example, with the blank entry plus three names, an unknown name becomes index 4.
    // An empty name gives -1, which qMax turns into the blank entry 0.
    int salesman = cbBzOperator->findText(m_header.BzOperator);
    if (salesman < 0 && !m_header.BzOperator.isEmpty()) {
        cbBzOperator->addItem(m_header.BzOperator);
        salesman = cbBzOperator->count() - 1;
    }
    cbBzOperator->setCurrentIndex(qMax(0, salesman));
    dbYsBillID->setText(m_header.YsBillID);
    dbMemo->setText(m_header.memo);
}

void TFrmCK_ProviderPriceDetail::loadLines()
{
    QList<ProviderPriceLine> rows;
    // With no list on screen (m_at -1), the grid is emptied without querying the store.
    if (m_at >= 0)
        runQuietly(QStringLiteral("price list lines"), [&] { rows = prices().lines(m_header.BillID); });
    m_lines->setRows(rows);
    // The first line is selected so that F2 and the quick price entry have a row to act on.
    if (!rows.isEmpty())
        selectGridRow(grid, 0);
}

// Edits count only while a list is on screen; before appendHeader succeeds, and after a delete,
// m_at is -1.
void TFrmCK_ProviderPriceDetail::edited()
{
    if (m_at >= 0)
        m_editing = true;
}

bool TFrmCK_ProviderPriceDetail::storeHeader()
{
    // saveCheck runs even when nothing was edited, so adding goods or moving to another list is
    // refused while the header fails the checks.
    const QString check = ProviderPrices::saveCheck(m_header);
    if (!check.isEmpty()) {
        prompter().information(check);
        return false;
    }
    if (!m_editing)
        return true;
    // The copy is what gets stored and what m_header takes back afterwards, so a failed or refused
    // store leaves both m_header and the list row as they were.
    ProviderPriceRow stored = m_header;
    bool kept = false;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { kept = prices().storeHeader(stored); }))
        return false;
    // A refusal (false) shows the same 保存失败! as a failure.
    if (!kept) {
        prompter().information(QStringLiteral("保存失败!"));
        return false;
    }
    m_header = stored;
    m_editing = false;
    // This is the one place where the list window's row takes the edited header.
    m_list.HeaderDataSet().setRow(m_at, m_header);
    return true;
}

// Goods need a supplier and a stored header, because each line is stored at once against
// m_header.BillID.
void TFrmCK_ProviderPriceDetail::btnAddGoodsClick()
{
    if (m_at < 0)
        return;
    if (m_header.ProviderName.trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请先选择供应商!"));
        return;
    }
    if (!storeHeader())
        return;
    // Without a registered GoodsPicker service the button does nothing.
    auto *picker = context().services().find<GoodsPicker>();
    if (!picker)
        return;
    const GoodsChoice c = picker->pickGoods(context(), this, QStringLiteral("0"), WarehouseChoice{});
    // An empty GoodsID means the picker was left without a choice.
    if (!c.GoodsID.isEmpty())
        AddPriceLine(c.GoodsID);
}

bool TFrmCK_ProviderPriceDetail::AddPriceLine(const QString &goodsId)
{
    if (m_at < 0)
        return false;
    std::optional<ProviderPriceLine> line;
    // When addLine fails, the method returns false without a message; an empty optional means the
    // goods were not found.
    if (!runQuietly(QStringLiteral("price list line"), [&] { line = prices().addLine(m_header.BillID, goodsId); }))
        return false;
    if (!line) {
        prompter().information(QStringLiteral("该货品不存在!"));
        return false;
    }
    // The new line is selected, so the next EdtPriceEnter prices this line.
    selectGridRow(grid, m_lines->appendRow(*line));
    return true;
}

void TFrmCK_ProviderPriceDetail::btnDelGoodsClick()
{
    const int r = gridRow(grid);
    if (!m_lines->isRow(r))
        return;
    const QString key = m_lines->row(r).OpLsh;
    // The store is asked first; the grid loses the row only after removeLine succeeded.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { prices().removeLine(key); }))
        return;
    m_lines->removeRowAt(r);
    // The selection stays at the same index, or moves to the new last row. For example, removing
    // row 4 of 5 leaves rows 0–3 and selects row 3.
    if (m_lines->rowCount() > 0)
        selectGridRow(grid, qMin(r, m_lines->rowCount() - 1));
}

void TFrmCK_ProviderPriceDetail::btnNewClick()
{
    // A new list would replace m_header, so the unsaved edits of the current one would be lost.
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    appendHeader();
}

void TFrmCK_ProviderPriceDetail::btnDelClick()
{
    if (m_at < 0)
        return;
    // The list's current row is set first, so that deleteCurrent asks about the list shown here.
    // m_at and m_editing are cleared before close, so done does not try to drop the deleted list
    // again.
    m_list.setCurrentRow(m_at);
    if (!m_list.deleteCurrent())
        return;
    m_at = -1;
    m_editing = false;
    close();
}

void TFrmCK_ProviderPriceDetail::BtnSaveClick()
{
    // storeHeader shows its own messages on refusal or failure, so only success needs one here.
    if (m_at >= 0 && storeHeader())
        prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCK_ProviderPriceDetail::btnPrintClick()
{
    if (m_at < 0)
        return;
    // The report shows this list by its BillID and runs modally.
    TFrmRpt_PubReport report(context(), this);
    report.ReportKind = QStringLiteral("GYSGoodsPrice");
    report.BillID = m_header.BillID;
    report.ShowModal();
}

void TFrmCK_ProviderPriceDetail::btnPriorClick()
{
    move(-1);
}

void TFrmCK_ProviderPriceDetail::btnNextClick()
{
    move(1);
}

void TFrmCK_ProviderPriceDetail::move(int step)
{
    // Steps through the list window's rows. At either end, or with no list on screen, nothing
    // happens. For example, m_at 0 with step -1 gives to = -1, which isRow rejects.
    const int to = m_at + step;
    if (m_at < 0 || !m_list.HeaderDataSet().isRow(to))
        return;
    // The list on screen is stored before another is shown, with the save's checks.
    if (!storeHeader())
        return;
    // The list window's current row follows, so it points at the list shown here.
    m_at = to;
    m_list.setCurrentRow(m_at);
    m_header = m_list.HeaderDataSet().row(m_at);
    showHeader();
    loadLines();
}

void TFrmCK_ProviderPriceDetail::btnProviderClick()
{
    if (m_at < 0)
        return;
    TFrmCK_ChoiceProviderClient picker(context(), this);
    picker.PartnerMode = QStringLiteral("CGYFK");
    picker.ShowModal();
    // Both an ID and a name must come back; otherwise the supplier stays as it was.
    if (picker.PartnerID.isEmpty() || picker.PartnerName.isEmpty())
        return;
    m_header.ProviderID = picker.PartnerID;
    m_header.ProviderName = picker.PartnerName;
    // The read-only box has no textEdited hook, so the list is marked as edited and the box is
    // filled here.
    edited();
    dbProviderName->setText(m_header.ProviderName);
}

void TFrmCK_ProviderPriceDetail::EdtGoodsCodeEnter()
{
    // Quick entry: when a line is added, focus moves to the price box with "1" selected, so typing
    // a price and pressing Enter stores it on the new line that AddPriceLine selected.
    const QString typed = EdtGoodsCode->text();
    if (typed.isEmpty() || m_at < 0) {
        EdtGoodsCode->setFocus();
        return;
    }
    QList<GoodsStockRow> found;
    // The matches for the typed code, pinyin code or name go to quickGoodsChoice, which returns an
    // empty ID when nothing is chosen.
    runQuietly(QStringLiteral("price list quick entry"), [&] { found = goodsContaining(db(), typed); });
    const QString chosen = quickGoodsChoice(context(), this, found, typed);
    const bool added = !chosen.isEmpty() && AddPriceLine(chosen);
    EdtGoodsCode->clear();
    if (added) {
        EdtPrice->setText(QStringLiteral("1"));
        EdtPrice->setFocus();
        EdtPrice->selectAll();
    } else {
        EdtGoodsCode->setFocus();
    }
}

void TFrmCK_ProviderPriceDetail::EdtPriceEnter()
{
    const int r = gridRow(grid);
    // The price applies to the selected grid line. With no lines, an empty price or no selection,
    // the method only clears both boxes. For example, "12.5" becomes the line's InPrice; text that
    // fails the parse keeps focus in the price box with the text selected.
    if (m_lines->rowCount() > 0 && !EdtPrice->text().isEmpty() && m_lines->isRow(r)) {
        const auto number = parseBillNumber(EdtPrice->text());
        if (!number) {
            prompter().information(kBadPriceNumber);
            EdtPrice->setFocus();
            EdtPrice->selectAll();
            return;
        }
        ProviderPriceLine line = m_lines->row(r);
        line.InPrice = *number;
        // The grid row changes only after storeLine succeeded.
        if (runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { prices().storeLine(line); }))
            m_lines->setRow(r, line);
    }
    EdtPrice->clear();
    EdtGoodsCode->clear();
    EdtGoodsCode->setFocus();
}

// A new list left without being stored is taken off the list with any
// lines the quick entry gave it; a stored one shows as it was stored.
void TFrmCK_ProviderPriceDetail::done(int result)
{
    // Only a list still being edited whose row was never stored is removed. A stored list keeps
    // its row, which holds the last stored header, because typed edits live only in m_header.
    if (m_editing && m_list.HeaderDataSet().isRow(m_at)) {
        const ProviderPriceRow &listed = m_list.HeaderDataSet().row(m_at);
        if (!listed.stored) {
            const QString id = listed.BillID;
            runQuietly(QStringLiteral("abandoned price list"), [&] { prices().deleteList(id); });
            m_list.HeaderDataSet().removeRowAt(m_at);
        }
        m_editing = false;
    }
    // The base closes the dialog after the list row is settled.
    TFrmPub_UntDoubleTable::done(result);
}

bool TFrmCK_ProviderPriceDetail::handleKey(int key)
{
    // Each key clicks its button, so a key and a click run the same slot; for example, F6 runs
    // BtnSaveClick.
    const std::pair<int, QPushButton *> keys[] = {{Qt::Key_F1, btnAddGoods}, {Qt::Key_F2, btnDelGoods}, {Qt::Key_F4, btnNew},
                                                  {Qt::Key_F5, btnDel},      {Qt::Key_F6, BtnSave},     {Qt::Key_F7, btnPrint}};
    for (const auto &[k, button] : keys)
        if (k == key) {
            button->click();
            return true;
        }
    // F3 and F8 to F10 do nothing in the price list.
    return key == Qt::Key_F3 || (key >= Qt::Key_F8 && key <= Qt::Key_F10);
}

bool TFrmCK_ProviderPriceDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at this dialog's widgets are handled. Enter in the two quick-entry
    // boxes is taken here before the base can treat it.
    if (event->type() == QEvent::KeyPress && keyTargetBelongsTo(this, watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == EdtGoodsCode) {
            EdtGoodsCodeEnter();
            return true;
        }
        if (enter && watched == EdtPrice) {
            EdtPriceEnter();
            return true;
        }
        // Keys with modifiers, such as Shift+F1, go on to the base unhandled.
        if (key->modifiers() == Qt::NoModifier && handleKey(key->key()))
            return true;
    }
    return TFrmPub_UntDoubleTable::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_ProviderPriceDetail.cpp"
