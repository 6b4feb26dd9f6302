/*
 * One bill-entry window serves several stock bill kinds: a StockBillKind decides its header
 * fields, grid columns, settlement section, captions and which optional buttons exist. The bill
 * itself lives in a StockBillEditor. The window forwards typed values, choices and clicks to the
 * editor and redraws from it through showBill, which refreshes the grid, then showHeader and
 * showSettlement, then ApplyBillState for the open or audited look. Editor calls that can fail run
 * through step, which reports errors, reloads the bill after a BillGone and redraws. Keys reach
 * the window through eventFilter: Enter walks from the goods code to the quantity and price boxes,
 * and function keys press the bar buttons.
 */
#include "stock/ui/StockBillWindow.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/ui/UntCK_ChoiceCGOrder.h"
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "stock/ui/UntCK_GoodsChoiceByPinYingMa.h"

#include <QAbstractItemView>
#include <QTimer>

#include <algorithm>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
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

using LineColumn = StockBillKind::LineColumn;

// Shown by step when the editor throws BillGone, before the bill is reloaded.
const QString kFailed = QStringLiteral("操作失败!");
const QString kGone = QStringLiteral("该单据已在其他工作站审核或删除!");
// Shown wherever parseBillNumber refuses a typed figure.
const QString kBadNumber = QStringLiteral("请输入正确的数字(最多四位小数)!");

// The header's money boxes use the default of four decimals; grid columns pass each column's own
// decimals.
QString figure(Money m, int decimals = 4)
{
    return m.toString(decimals);
}

} // namespace

// The window builds its own editor on the context's database, session and clock for this kind;
// every bill operation below goes through m_editor.
StockBillWindow::StockBillWindow(AppContext &ctx, const StockBillKind &kind, QWidget *parent)
    : TFrmPub_UntDoubleTable(ctx, parent), m_kind(kind),
      m_editor(std::make_unique<StockBillEditor>(ctx.db(), ctx.session, ctx.clock, kind))
{
    setObjectName(kind.windowClass);
    setWindowTitle(kind.caption);
    setEscapeCloses(true);
    resize(1000, 680);

    // Each button is inserted before btnDel, so the bar reads F1, F2, F3 and F4, followed by the
    // existing button now captioned F5.
    btnAddGoods = insertBarButton(Panel1, btnDel, QStringLiteral("btnAddGoods"), QStringLiteral("F1 加货"));
    btnDelGoods = insertBarButton(Panel1, btnDel, QStringLiteral("btnDelGoods"), QStringLiteral("F2 减货"));
    btnSum = insertBarButton(Panel1, btnDel, QStringLiteral("btnSum"), QStringLiteral("F3 合计"));
    btnNew = insertBarButton(Panel1, btnDel, QStringLiteral("btnNew"), QStringLiteral("F4 新增"));
    btnDel->setText(QStringLiteral("F5 删除"));
    BtnSave->setText(kind.saveCaption);
    // Both are inserted before the exit button, so print and audit follow the save button and Esc
    // 退出 stays last.
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("F7 打印"));
    btnAudit = insertBarButton(Panel1, BtnExit, QStringLiteral("btnAudit"), QStringLiteral("F12 审核"));
    BtnExit->setText(QStringLiteral("Esc 退出"));

    PageControl1->setTabText(0, kind.caption);
    auto *page = new QVBoxLayout(TabSheet1);
    TabSheet1->setStyleSheet(QStringLiteral("QLineEdit { min-height: 32px; }"));

    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(kind.caption, TabSheet1);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    // Two stamps, 执行中 and 已审核; ApplyBillState shows exactly one of them, depending on whether the
    // bill is audited.
    StartImg = new QLabel(QStringLiteral("执行中"), TabSheet1);
    StartImg->setObjectName(QStringLiteral("StartImg"));
    StartImg->setStyleSheet(QStringLiteral("color: #2e7d32; border: 2px solid #2e7d32; border-radius: 6px; padding: 2px 10px;"
                                           "font-size: 16px; font-weight: bold;"));
    EndFlag = new QLabel(QStringLiteral("已审核"), TabSheet1);
    EndFlag->setObjectName(QStringLiteral("EndFlag"));
    EndFlag->setStyleSheet(QStringLiteral("color: #c62828; border: 2px solid #c62828; border-radius: 6px; padding: 2px 10px;"
                                          "font-size: 16px; font-weight: bold;"));
    titleRow->addWidget(m_title);
    titleRow->addSpacing(16);
    titleRow->addWidget(StartImg);
    titleRow->addWidget(EndFlag);
    titleRow->addStretch();
    page->addLayout(titleRow);

    // buildHeader appends to TabSheet1's layout, which is page, so the header lands between the
    // title row and the entry row.
    buildHeader();

    auto *entry = new QHBoxLayout;
    // Each caption is named after its box plus Label, which is how ApplyBillState finds the goods
    // code's caption by name.
    auto addBox = [&](const QString &label, const char *name, int width) {
        auto *caption = new QLabel(label, TabSheet1);
        caption->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        entry->addWidget(caption);
        auto *e = new QLineEdit(TabSheet1);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(width);
        entry->addWidget(e);
        return e;
    };
    EdtGoodsCode = addBox(QStringLiteral("编码/拼音码/品名"), "EdtGoodsCode", 150);
    // Without a quantity caption EdtRealNumber stays null, and Enter in the code box moves
    // straight to the price box.
    if (!kind.quantityCaption.isEmpty())
        EdtRealNumber = addBox(kind.quantityCaption, "EdtRealNumber", 80);
    EdtPrice = addBox(kind.priceCaption, "EdtPrice", 90);
    entry->addStretch();
    // Page buttons take no focus, so a click leaves the caret in the entry box; each is at least
    // 48 pixels wide and as tall as the bar buttons.
    auto pageButton = [&](QHBoxLayout *row, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, TabSheet1);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(kBarButtonHeight);
        b->setMinimumWidth(std::max(48, b->sizeHint().width()));
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    btnPriceTrack = pageButton(entry, "btnPriceTrack", QStringLiteral("F9 价格跟踪"));
    // This button and the import button are both captioned F11, but the F11 key presses only
    // btnImportOrder (see handleKey).
    if (kind.loadsWarehouseStock)
        btnPrintCpdb = pageButton(entry, "btnPrintCpdb", QStringLiteral("F11 印初盘表"));
    if (kind.importsOrders) {
        btnImportOrder = pageButton(entry, "btnImportOrder", QStringLiteral("F11 导入订单"));
        connect(btnImportOrder, &QPushButton::clicked, this, &StockBillWindow::btnImportOrderClick);
    }
    // Paging between bills sits on the title row, where there is room: the
    // entry row of the stock-taking bill would not fit a 1024-wide screen.
    btnPrior = pageButton(titleRow, "btnPrior", QStringLiteral("◀ 上一单"));
    btnNext = pageButton(titleRow, "btnNext", QStringLiteral("下一单 ▶"));
    page->addLayout(entry);

    grid = new QTableView(TabSheet1);
    grid->setObjectName(QStringLiteral("grid"));
    // lineColumns reads m_kind and m_editor, so the model is made after both exist; it is given no
    // key function.
    m_model = new RowTableModel<BillLineRow>(lineColumns(), {}, this);
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit on F2: that key removes the line. A double click adds goods.
    grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setDefaultSectionSize(32);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The purchase's ten columns fit the window's width as the others' eight do.
    const bool many = kind.grid.size() > 8;
    // For example, a ten-column kind gets 88-pixel columns and a 160-pixel goods name column,
    // while an eight-column kind gets 100 and 200.
    grid->horizontalHeader()->setDefaultSectionSize(many ? 88 : 100);
    for (int i = 0; i < kind.grid.size(); ++i)
        if (kind.grid.at(i).column == LineColumn::GoodsName)
            grid->setColumnWidth(i, many ? 160 : 200);
    page->addWidget(grid, 1);

    // The speed button "保存" under the bar: the same step as F6.
    SpeedButton1 = new QPushButton(QStringLiteral("保存"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->hide();

    connect(btnAddGoods, &QPushButton::clicked, this, &StockBillWindow::btnAddGoodsClick);
    connect(btnDelGoods, &QPushButton::clicked, this, &StockBillWindow::btnDelGoodsClick);
    connect(btnSum, &QPushButton::clicked, this, &StockBillWindow::btnSumClick);
    connect(btnNew, &QPushButton::clicked, this, &StockBillWindow::btnNewClick);
    connect(btnDel, &QPushButton::clicked, this, &StockBillWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &StockBillWindow::BtnSaveClick);
    // An order's speed button is left unconnected, just as F6 is ignored for orders.
    if (kind.settlement != StockBillKind::Settlement::Order)
        connect(SpeedButton1, &QPushButton::clicked, this, &StockBillWindow::BtnSaveClick);
    // The audit is the last stage of saving: BtnSaveClick saves and then, for a user with the
    // audit right, asks whether to audit.
    connect(btnAudit, &QPushButton::clicked, this, &StockBillWindow::BtnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &StockBillWindow::btnPrintClick);
    connect(btnPriceTrack, &QPushButton::clicked, this, &StockBillWindow::btnPriceTrackClick);
    connect(btnPrior, &QPushButton::clicked, this, &StockBillWindow::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &StockBillWindow::btnNextClick);
    if (btnPrintCpdb)
        connect(btnPrintCpdb, &QPushButton::clicked, this, &StockBillWindow::btnPrintCpdbClick);
    connect(grid, &QTableView::doubleClicked, this, &StockBillWindow::btnAddGoodsClick);
    // textEdited fires only when the user types, so the setText calls in showHeader never echo
    // back into the editor.
    connect(dbYsBillID, &QLineEdit::textEdited, this, [this](const QString &t) { m_editor->setYsBillID(t); });
    connect(dbMemo, &QLineEdit::textEdited, this, [this](const QString &t) { m_editor->setMemo(t); });
}

// The editor goes before the dialog hides its children, and a hidden header
// still asks its model for captions: the grid lets go of the model first.
StockBillWindow::~StockBillWindow()
{
    grid->setModel(nullptr);
}

// Lays the header out three fields to a row, each field taking three grid columns: the caption,
// the box and a gap. For example, the fifth field (at 4) goes to row 1, with its caption in column
// 3 and its box in column 4.
void StockBillWindow::buildHeader()
{
    auto *area = new QWidget(TabSheet1);
    area->setObjectName(QStringLiteral("headerArea"));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    auto *form = new QGridLayout;
    column->addLayout(form);
    int at = 0;
    auto place = [&](const QString &label, QWidget *box, QWidget *button) {
        const int row = at / 3;
        const int col = (at % 3) * 3;
        auto *caption = new QLabel(label, area);
        form->addWidget(caption, row, col);
        if (button) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(box, 1);
            pair->addWidget(button);
            form->addLayout(pair, row, col + 1);
        } else {
            form->addWidget(box, row, col + 1);
        }
        ++at;
        return caption;
    };
    // Every box is registered in m_boxes under its object name, which is how showHeader finds each
    // header field's box by valueName; read-only boxes take no focus.
    auto box = [&](const QString &name, bool readOnly) {
        auto *e = new QLineEdit(area);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        m_boxes.insert(name, e);
        return e;
    };
    dbBillID = box(QStringLiteral("dbBillID"), true);
    place(QStringLiteral("单号"), dbBillID, nullptr);
    dbCreateDate = box(QStringLiteral("dbCreateDate"), true);
    place(QStringLiteral("日期"), dbCreateDate, nullptr);
    dbOperator = box(QStringLiteral("dbOperator"), true);
    place(QStringLiteral("制单人"), dbOperator, nullptr);
    // Each kind-specific field shows its value read-only, with a chooser button beside it. The
    // buttons go into m_buttons so ApplyBillState can hide them once the bill is audited, and each
    // field is copied into its lambda by value.
    for (const StockBillKind::HeaderField &f : m_kind.headerFields) {
        QLineEdit *value = box(f.valueName, true);
        auto *b = new QPushButton(f.buttonCaption, area);
        b->setObjectName(f.buttonName);
        b->setMinimumSize(64, kBarButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons.insert(f.buttonName, b);
        const StockBillKind::Field field = f.field;
        connect(b, &QPushButton::clicked, this, [this, field] { chooseHeaderField(field); });
        place(f.label, value, b);
    }
    dbYsBillID = box(QStringLiteral("dbYsBillID"), false);
    place(QStringLiteral("原始单号"), dbYsBillID, nullptr);
    dbMemo = box(QStringLiteral("dbMemo"), false);
    place(QStringLiteral("备注"), dbMemo, nullptr);
    // Through place, the settlement fields continue the same three-per-row grid.
    if (m_kind.settlement != StockBillKind::Settlement::None)
        buildSettlement(area, [&](const QString &label, QWidget *w) { return place(label, w, nullptr); });
    // Columns 1, 4 and 7 hold the boxes and take the spare width.
    for (int c = 0; c < 3; ++c)
        form->setColumnStretch(c * 3 + 1, 1);
    static_cast<QVBoxLayout *>(TabSheet1->layout())->addWidget(area);
}

// The supplier's settlement: the salesman and the payable for both kinds;
// the payment term, the discount and the part paid now of a purchase; the
// refund mode of a return with the type, account and slip number of a
// cash refund.
void StockBillWindow::buildSettlement(QWidget *area, const std::function<QLabel *(const QString &, QWidget *)> &place)
{
    const bool purchase = m_kind.settlement == StockBillKind::Settlement::PurchasePay;
    auto combo = [&](const char *name) {
        auto *c = new QComboBox(area);
        c->setObjectName(QLatin1String(name));
        c->setMinimumHeight(32);
        return c;
    };
    auto line = [&](const char *name, bool readOnly) {
        auto *e = new QLineEdit(area);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    cbBzOperator = combo("cbBzOperator");
    place(QStringLiteral("业务员"), cbBzOperator);
    // activated fires only on a user's choice, so when showSettlement selects an entry nothing is
    // written back into the editor.
    connect(cbBzOperator, &QComboBox::activated, this, [this] { m_editor->setBzOperator(cbBzOperator->currentText()); });
    // An order gets only the salesman, its settlement type, the delivery boxes and a read-only
    // total. It returns before the group box, the account and the refund modes are built.
    if (m_kind.settlement == StockBillKind::Settlement::Order) {
        // An order: its settlement type and the delivery.
        cbCheckOutType = combo("cbCheckOutType");
        place(QStringLiteral("结算方式"), cbCheckOutType);
        // Each delivery box forwards its typed text through its own StockBillEditor setter, passed
        // in as a member pointer.
        auto typed = [&](const char *name, const QString &label, void (StockBillEditor::*set)(const QString &)) {
            QLineEdit *e = line(name, false);
            place(label, e);
            connect(e, &QLineEdit::textEdited, this, [this, set](const QString &t) { ((*m_editor).*set)(t); });
            return e;
        };
        dbBzDate = typed("dbBzDate", QStringLiteral("到货时间"), &StockBillEditor::setBzDate);
        dbBzAddress = typed("dbBzAddress", QStringLiteral("到货地点"), &StockBillEditor::setBzAddress);
        dbLinkOperator = typed("dbLinkOperator", QStringLiteral("联系人"), &StockBillEditor::setLinkOperator);
        dbBzPhone = typed("dbBzPhone", QStringLiteral("联系电话"), &StockBillEditor::setBzPhone);
        dbSumMoney = line("dbSumMoney", true);
        place(QStringLiteral("总金额"), dbSumMoney);
        // As with the settlement lists below, each of the order's lists starts with an empty
        // entry.
        runQuietly(QStringLiteral("order lists"), [this] {
            cbBzOperator->addItem(QString());
            cbBzOperator->addItems(salesmenNames(context().db()));
            cbCheckOutType->addItem(QString());
            for (const SettlementChoice &c : orderSettlementTypes(context().db()))
                cbCheckOutType->addItem(c.name, c.id);
        });
        connect(cbCheckOutType, &QComboBox::activated, this, [this] { m_editor->setCheckOutType(cbCheckOutType->currentText()); });
        return;
    }
    // Only a purchase has the payment term and the discount box, so EdtCashMoney, its Enter
    // handling and its part of takeSettlementNumbers apply to purchases alone.
    if (purchase) {
        dbLimitDate = line("dbLimitDate", false);
        place(QStringLiteral("付款期限"), dbLimitDate);
        EdtCashMoney = line("EdtCashMoney", false);
        place(QStringLiteral("金额折扣"), EdtCashMoney);
    }
    // The box is read-only for a return; for a purchase, showSettlement decides each time whether
    // the payable may be typed.
    dbSumMoney = line("dbSumMoney", !purchase);
    if (purchase) {
        // The caption is clicked to price a single line from the payable.
        QLabel *caption = place(QString(), dbSumMoney);
        lblSumMoney = new QPushButton(QStringLiteral("应付金额"), area);
        lblSumMoney->setObjectName(QStringLiteral("lblSumMoney"));
        lblSumMoney->setFlat(true);
        lblSumMoney->setFocusPolicy(Qt::NoFocus);
        lblSumMoney->setStyleSheet(QStringLiteral("text-decoration: underline; color: #1a4f8b;"));
        auto *grid = static_cast<QGridLayout *>(static_cast<QVBoxLayout *>(area->layout())->itemAt(0)->layout());
        const int index = grid->indexOf(caption);
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &row, &col, &rs, &cs);
        grid->removeWidget(caption);
        delete caption;
        grid->addWidget(lblSumMoney, row, col);
        connect(lblSumMoney, &QPushButton::clicked, this, &StockBillWindow::lblSumMoneyClick);
    } else {
        place(QStringLiteral("总金额"), dbSumMoney);
    }

    auto *group = new QGroupBox(purchase ? QStringLiteral("现付") : QStringLiteral("货款处理方式"), area);
    group->setObjectName(QStringLiteral("gbSettlement"));
    auto *row = new QHBoxLayout(group);
    // Fields marked cashOnly are listed in m_cashRefundOnly, and showSettlement shows them only
    // while the return is refunded in cash.
    auto pair = [&](const QString &label, QWidget *w, bool cashOnly) {
        auto *caption = new QLabel(label, group);
        row->addWidget(caption);
        row->addWidget(w, 1);
        if (cashOnly)
            m_cashRefundOnly << caption << w;
    };
    if (!purchase) {
        rbRefundCash = new QRadioButton(kRefundCash, group);
        rbRefundCash->setObjectName(QStringLiteral("rbRefundCash"));
        rbRefundCredit = new QRadioButton(kRefundCredit, group);
        rbRefundCredit->setObjectName(QStringLiteral("rbRefundCredit"));
        row->addWidget(rbRefundCash);
        row->addWidget(rbRefundCredit);
        row->addSpacing(12);
        // The choice goes to the editor first; showSettlement then redraws the radio buttons and
        // shows or hides the cash fields from the editor's state.
        auto choose = [this](bool cash) {
            m_editor->setRefundMode(cash ? kRefundCash : kRefundCredit);
            showSettlement();
        };
        connect(rbRefundCash, &QRadioButton::clicked, this, [choose] { choose(true); });
        connect(rbRefundCredit, &QRadioButton::clicked, this, [choose] { choose(false); });
    }
    cbCheckOutType = combo("cbCheckOutType");
    // For a return the payment type and the account belong to the cash refund only; for a purchase
    // they always show.
    pair(purchase ? QStringLiteral("付款方式") : QStringLiteral("收款方式"), cbCheckOutType, !purchase);
    if (purchase) {
        cbInvoiceType = combo("cbInvoiceType");
        cbInvoiceType->addItems({QStringLiteral("收据"), QStringLiteral("普通发票"), QStringLiteral("增值税发票")});
        pair(QStringLiteral("发票类型"), cbInvoiceType, false);
    }
    cbAccount = combo("cbAccount");
    pair(purchase ? QStringLiteral("付款帐户") : QStringLiteral("收款帐户"), cbAccount, !purchase);
    if (purchase) {
        EdtCheckOutMoney = line("EdtCheckOutMoney", false);
        pair(QStringLiteral("已付金额"), EdtCheckOutMoney, false);
    } else {
        dbCwBillID = line("dbCwBillID", false);
        pair(QStringLiteral("票号"), dbCwBillID, true);
        // With the cash fields hidden the two modes stay together at the left.
        row->addStretch();
    }
    static_cast<QVBoxLayout *>(area->layout())->addWidget(group);

    // The lists are read when the window opens; the first entry is empty.
    runQuietly(QStringLiteral("settlement lists"), [this] {
        cbBzOperator->addItem(QString());
        cbBzOperator->addItems(salesmenNames(context().db()));
        cbCheckOutType->addItem(QString());
        for (const SettlementChoice &c : purchasePayTypes(context().db()))
            cbCheckOutType->addItem(c.name, c.id);
        cbAccount->addItem(QString());
        for (const SettlementChoice &c : settlementAccounts(context().db()))
            cbAccount->addItem(c.name, c.id);
    });
    // The account sends both its id, kept as item data, and its shown name.
    connect(cbCheckOutType, &QComboBox::activated, this, [this] { m_editor->setCheckOutType(cbCheckOutType->currentText()); });
    connect(cbAccount, &QComboBox::activated, this,
            [this] { m_editor->chooseAccount(cbAccount->currentData().toString(), cbAccount->currentText()); });
    if (cbInvoiceType)
        connect(cbInvoiceType, &QComboBox::activated, this, [this] { m_editor->setInvoiceType(cbInvoiceType->currentText()); });
    if (dbLimitDate)
        connect(dbLimitDate, &QLineEdit::textEdited, this, [this](const QString &t) { m_editor->setLimitDate(t); });
    if (dbCwBillID)
        connect(dbCwBillID, &QLineEdit::textEdited, this, [this](const QString &t) { m_editor->setCwBillID(t); });
}

// Without a settlement section cbBzOperator is null, so there is nothing to show.
void StockBillWindow::showSettlement()
{
    if (!cbBzOperator)
        return;
    const BillHeaderRow &h = m_editor->header();
    // For example, a text found at index 3 selects 3, and an empty text that is not found selects
    // index 0, the empty first entry.
    auto pick = [](QComboBox *c, const QString &text) {
        int i = c->findText(text);
        if (i < 0 && !text.isEmpty()) {
            // A name no longer in the list (renamed or removed) still shows.
            c->addItem(text);
            i = c->count() - 1;
        }
        c->setCurrentIndex(std::max(i, 0));
    };
    pick(cbBzOperator, h.BzOperator);
    pick(cbCheckOutType, h.CheckOutTypeName);
    if (cbAccount)
        pick(cbAccount, h.CwAccountName);
    const QList<std::pair<QLineEdit *, QString>> typed{
        {dbBzDate, h.BzDate}, {dbBzAddress, h.BzAddress}, {dbLinkOperator, h.LinkOperator}, {dbBzPhone, h.BzPhone}};
    // A box that holds the focus is skipped here and below, so a redraw while the user types does
    // not overwrite the typing; that text already reached the editor on each edit.
    for (const auto &[box, text] : typed)
        if (box && !box->hasFocus())
            box->setText(text);
    if (cbInvoiceType)
        pick(cbInvoiceType, h.InvoiceType);
    if (dbLimitDate && !dbLimitDate->hasFocus())
        dbLimitDate->setText(h.LimitDate);
    if (EdtCashMoney && !EdtCashMoney->hasFocus())
        EdtCashMoney->setText(figure(h.CashMoney));
    if (EdtCheckOutMoney && !EdtCheckOutMoney->hasFocus())
        EdtCheckOutMoney->setText(figure(h.CheckOutMoney));
    if (!dbSumMoney->hasFocus())
        dbSumMoney->setText(figure(h.SumMoney));
    if (lblSumMoney) {
        // The payable is typed only where it can price the bill's one line.
        const bool typable = m_editor->payableTypable();
        dbSumMoney->setReadOnly(!typable);
        dbSumMoney->setFocusPolicy(typable ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (dbCwBillID && !dbCwBillID->hasFocus())
        dbCwBillID->setText(h.CwBillID);
    // Only a return has the refund buttons; cashRefund() decides both the checked button and
    // whether the cash-only fields are visible.
    if (rbRefundCash) {
        const bool cash = m_editor->cashRefund();
        rbRefundCash->setChecked(cash);
        rbRefundCredit->setChecked(!cash);
        for (QWidget *w : std::as_const(m_cashRefundOnly))
            w->setVisible(cash);
    }
}

// Reads the typed settlement figures into the editor before a save or a total. It answers false at
// the first bad figure, after focusing that box and selecting its text. A value equal to the
// header's is not sent again, so typing 12.5 over a stored 12.5 makes no editor call.
bool StockBillWindow::takeSettlementNumbers()
{
    // An empty box is 0; anything else must be a number.
    for (QLineEdit *box : {EdtCashMoney, EdtCheckOutMoney}) {
        if (!box)
            continue;
        const QString text = box->text().trimmed();
        const auto value = text.isEmpty() ? std::optional<Money>(Money()) : parseBillNumber(text);
        if (!value) {
            prompter().information(kBadNumber);
            box->setFocus();
            box->selectAll();
            return false;
        }
        if (box == EdtCashMoney && *value != m_editor->header().CashMoney)
            m_editor->setCashMoney(*value);
        if (box == EdtCheckOutMoney && *value != m_editor->header().CheckOutMoney)
            m_editor->setCheckOutMoney(*value);
    }
    // A payable typed over the total is the one saved: it prices the line.
    if (lblSumMoney && !dbSumMoney->isReadOnly()) {
        const auto payable = parseBillNumber(dbSumMoney->text());
        if (!payable) {
            prompter().information(kBadNumber);
            dbSumMoney->setFocus();
            dbSumMoney->selectAll();
            return false;
        }
        // Only a payable that differs from the header's total is back-computed; if that
        // computation fails, the caller stops.
        if (*payable != m_editor->header().SumMoney && !step(kFailed, [&] { m_editor->backComputePrice(*payable); }))
            return false;
    }
    return true;
}

// Enter in the discount box takes the settlement figures and re-totals the bill; an audited bill
// ignores it.
void StockBillWindow::EdtCashMoneyEnter()
{
    if (m_editor->header().audited() || !takeSettlementNumbers())
        return;
    btnSumClick();
}

void StockBillWindow::btnImportOrderClick()
{
    if (m_editor->header().audited())
        return;
    TFrmCK_ChoiceCGOrder chooser(context(), this);
    chooser.ShowModal();
    // A cancelled chooser leaves OrderBillID empty.
    if (chooser.OrderBillID.isEmpty())
        return;
    // An order imported meanwhile adds nothing, without a word.
    if (step(kFailed, [&] { m_editor->importOrder(chooser.OrderBillID); }))
        btnSumClick();
}

// Prices the bill's line from the typed payable on demand, without the rest of the save; a figure
// that does not parse only shows the message.
void StockBillWindow::lblSumMoneyClick()
{
    if (m_editor->header().audited())
        return;
    const auto payable = parseBillNumber(dbSumMoney->text());
    if (!payable) {
        prompter().information(kBadNumber);
        return;
    }
    step(kFailed, [&] { m_editor->backComputePrice(*payable); });
}

void StockBillWindow::firstShow()
{
    step(kFailed, [this] { m_editor->open(OpenBillID); });
    // The audit right is decided once the bill is open: only a kind with a positive right number,
    // used by a user who holds that right, gets the audit button and the audit question after a
    // save.
    m_auditRight = m_kind.auditRight > 0 && HasRight(m_kind.auditRight);
    showBill();
    EdtGoodsCode->setFocus();
}

// Runs one editor action and answers true only when the action returned without throwing. A
// BillGone is reported, the current bill reloaded and the window redrawn; other failures are left
// to runScreenAction with failureText.
bool StockBillWindow::step(const QString &failureText, const std::function<void()> &action, bool refresh)
{
    bool ok = false;
    bool gone = false;
    runScreenAction(prompter(), failureText, [&] {
        try {
            action();
            ok = true;
        } catch (const BillGone &) {
            gone = true;
        }
    });
    if (gone) {
        prompter().information(kGone);
        runQuietly(QStringLiteral("reload stock bill"), [this] { m_editor->refreshCurrent(); });
        // refresh is false only in the grid's edit callbacks. There the redraw after a reload
        // waits for the event loop, so setRows does not run inside the model's own edit call.
        if (!refresh)
            QTimer::singleShot(0, this, [this] { showBill(); });
    }
    if (refresh)
        showBill();
    return ok;
}

// The bill number, date and operator are read-only and are always overwritten; the kind's header
// fields are looked up in m_boxes by name and filled from headerFieldText.
void StockBillWindow::showHeader()
{
    const BillHeaderRow &h = m_editor->header();
    dbBillID->setText(h.BillID);
    dbCreateDate->setText(h.CreateDate);
    dbOperator->setText(h.Operator);
    if (!dbYsBillID->hasFocus())
        dbYsBillID->setText(h.YsBillID);
    if (!dbMemo->hasFocus())
        dbMemo->setText(h.memo);
    for (const StockBillKind::HeaderField &f : m_kind.headerFields)
        m_boxes.value(f.valueName)->setText(headerFieldText(h, f.field));
    showSettlement();
}

// The lines of the bill as the grid shows and edits them: the kind's
// columns, figures with four decimals; a typed figure goes through the
// editor (refused when it is not a number with at most four decimals), and
// the line comes back from the editor as it computed it.
QList<RowTableModel<BillLineRow>::Column> StockBillWindow::lineColumns()
{
    QList<RowTableModel<BillLineRow>::Column> out;
    for (const StockBillKind::GridColumn &g : m_kind.grid) {
        const LineColumn c = g.column;
        // The column and its decimals are captured by value, so each column's cell function stands
        // on its own after the loop.
        RowTableModel<BillLineRow>::Column col{g.caption, [c, d = g.decimals](const BillLineRow &l) -> Cell {
                                                   switch (c) {
                                                   case LineColumn::GoodsID: return l.GoodsID;
                                                   case LineColumn::GoodsName: return l.GoodsName;
                                                   case LineColumn::UnitID: return l.UnitID;
                                                   case LineColumn::Memo: return l.memo;
                                                   case LineColumn::LinkNumber: return figure(l.LinkNumber, d);
                                                   case LineColumn::OldReturnNumber: return figure(l.OldReturnNumber, d);
                                                   case LineColumn::RealNumber: return figure(l.RealNumber, d);
                                                   case LineColumn::Price: return figure(l.Price, d);
                                                   case LineColumn::AgioRate: return figure(l.AgioRate, d);
                                                   case LineColumn::SumMoney: return figure(l.SumMoney, d);
                                                   case LineColumn::InUnitID: return l.InUnitID;
                                                   case LineColumn::InRealNumber: return figure(l.InRealNumber, d);
                                                   case LineColumn::InPrice: return figure(l.InPrice, d);
                                                   }
                                                   // None of the listed columns reaches this; an
                                                   // unlisted value shows empty.
                                                   return QString();
                                               }};
        // Text columns stay left-aligned, and every figure is right-aligned.
        const bool text = c == LineColumn::GoodsID || c == LineColumn::GoodsName || c == LineColumn::UnitID
                          || c == LineColumn::InUnitID || c == LineColumn::Memo;
        if (!text)
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (g.editable)
            col.edit = [this, c](BillLineRow &l, const QVariant &value, int row) {
                if (c == LineColumn::Memo) {
                    step(kFailed, [&] { m_editor->setLineMemo(row, value.toString()); }, false);
                } else {
                    const auto number = parseBillNumber(value.toString());
                    if (!number) {
                        prompter().information(kBadNumber);
                        return false;
                    }
                    step(kFailed, [&] { m_editor->setLineValue(row, c, *number); }, false);
                }
                // The line is copied back as the editor computed it; the bounds check covers a
                // reload after BillGone that left fewer lines.
                if (row < m_editor->lines().size())
                    l = m_editor->lines().at(row);
                showHeader(); // the total follows the line
                return true;
            };
        out << col;
    }
    return out;
}

void StockBillWindow::showBill()
{
    // The row is read before setRows replaces the lines and is then reselected within range: with
    // row 7 selected and 5 lines after a reload, row 4 is chosen. An empty bill selects nothing.
    const int row = currentRow();
    // An audited bill's lines are read only.
    m_model->setReadOnly(m_editor->header().audited());
    m_model->setRows(m_editor->lines());
    if (!m_editor->lines().isEmpty())
        grid->selectRow(std::clamp(row, 0, int(m_editor->lines().size()) - 1));
    showHeader();
    ApplyBillState();
}

void StockBillWindow::ApplyBillState()
{
    // Once the bill is audited, everything that changes it is hidden or disabled; print, new,
    // paging and price tracking are left as they are.
    const bool open = !m_editor->header().audited();
    findChild<QWidget *>(QStringLiteral("headerArea"))->setEnabled(open);
    btnAddGoods->setVisible(open);
    btnDelGoods->setVisible(open);
    EndFlag->setVisible(!open);
    StartImg->setVisible(open);
    btnDel->setEnabled(open);
    BtnSave->setEnabled(open);
    SpeedButton1->setEnabled(open);
    EdtGoodsCode->setVisible(open);
    findChild<QLabel *>(QStringLiteral("EdtGoodsCodeLabel"))->setVisible(open);
    if (EdtRealNumber)
        EdtRealNumber->setEnabled(open);
    EdtPrice->setEnabled(open);
    for (QPushButton *b : std::as_const(m_buttons))
        b->setVisible(open);
    btnSum->setVisible(open);
    if (btnImportOrder)
        btnImportOrder->setEnabled(open);
    // The audit button also needs the right that firstShow read.
    btnAudit->setVisible(open && m_auditRight);
}

// With no current index the last line counts as current, so F2 with nothing selected removes the
// last line; an empty bill answers -1.
int StockBillWindow::currentRow() const
{
    const QModelIndex i = grid->currentIndex();
    if (i.isValid())
        return i.row();
    return m_editor->lines().isEmpty() ? -1 : int(m_editor->lines().size()) - 1;
}

void StockBillWindow::chooseHeaderField(StockBillKind::Field field)
{
    using F = StockBillKind::Field;
    // Person and department come from picker services; when one is not registered, the user is
    // told that area is not yet available.
    if (field == F::Person) {
        auto *picker = context().services().find<EmployeePicker>();
        if (!picker) {
            tellAreaNotYetAvailable(prompter(), QStringLiteral("员工档案"));
            return;
        }
        const EmployeeChoice c = picker->pickEmployee(context(), this);
        if (!c.EmployeName.isEmpty())
            m_editor->choosePerson(c.EmployeName);
    } else if (field == F::Department) {
        auto *picker = context().services().find<DepartmentPicker>();
        if (!picker) {
            tellAreaNotYetAvailable(prompter(), QStringLiteral("部门资料"));
            return;
        }
        const DepartmentChoice c = picker->pickDepartment(context(), this);
        if (!c.DepartmentSN.isEmpty())
            m_editor->chooseDepartment(c.DepartmentSN, c.DepartmentName);
    } else if (field == F::Supplier) {
        TFrmCK_ChoiceProviderClient picker(context(), this);
        picker.PartnerMode = QStringLiteral("CGYFK");
        picker.ShowModal();
        // A supplier is taken only when both its id and its name are set.
        if (!picker.PartnerID.isEmpty() && !picker.PartnerName.isEmpty())
            m_editor->chooseSupplier(picker.PartnerID, picker.PartnerName);
    } else {
        auto *picker = context().services().find<WarehousePicker>();
        // With no warehouse picker registered, the choice is empty.
        const WarehouseChoice c = picker ? picker->pickWarehouse(context(), this) : WarehouseChoice{};
        // A stock count hands even an empty choice to the editor, through step, and returns
        // without calling showHeader.
        if (m_kind.loadsWarehouseStock) {
            step(kFailed, [&] { m_editor->chooseCountWarehouse(c.HotelID, c.WarehouseID, c.WarehouseName); });
            return;
        }
        // The transfer takes a source only with both its code and its name.
        if (c.WarehouseID.isEmpty() || (field == F::Warehouse && m_kind.namesMustDiffer && c.WarehouseName.isEmpty()))
            return;
        m_editor->chooseWarehouse(field, c.WarehouseID, c.WarehouseName, c.HotelID);
    }
    // Shows the chosen value, which the editor already holds.
    showHeader();
}

void StockBillWindow::btnAddGoodsClick()
{
    if (m_editor->header().audited())
        return;
    // A non-empty answer is a reason the bill cannot take goods yet, and it is shown instead of
    // the picker.
    const QString check = m_editor->addGoodsCheck();
    if (!check.isEmpty()) {
        prompter().information(check);
        return;
    }
    // The header is posted before the picker opens; if posting fails, the click stops here.
    if (!step(kFailed, [this] { m_editor->postHeader(); }))
        return;
    auto *picker = context().services().find<GoodsPicker>();
    if (!picker)
        return;
    WarehouseChoice warehouse;
    // Kinds that pick from one warehouse's stock pass the bill's warehouse to the picker.
    if (m_kind.pickerOnWarehouse) {
        warehouse.WarehouseID = m_editor->WarehouseIDOfBill;
        warehouse.WarehouseName = m_editor->WarehouseNameOfBill;
    }
    const GoodsChoice c = picker->pickGoods(context(), this, QStringLiteral("0"), warehouse);
    if (!c.GoodsID.isEmpty())
        addGoods(c.GoodsID);
}

bool StockBillWindow::addGoods(const QString &goodsId)
{
    // outcome stays NotFound if the step fails, though that case already returns false.
    auto outcome = StockBillEditor::AddOutcome::NotFound;
    if (!step(kFailed, [&] { outcome = m_editor->AddGoodsLine(goodsId); }))
        return false;
    if (outcome == StockBillEditor::AddOutcome::NotFound) {
        prompter().information(m_kind.notFoundText);
        return false;
    }
    // A Listed outcome selects the row the editor names; any other found outcome selects the last
    // line.
    grid->selectRow(outcome == StockBillEditor::AddOutcome::Listed ? m_editor->listedRow()
                                                                   : int(m_editor->lines().size()) - 1);
    return true;
}

QString StockBillWindow::quantityBoxText() const
{
    // A count shows what the current line has counted, so that Enter keeps
    // it and typing replaces it; the other kinds start from 1.
    const int row = currentRow();
    if (m_kind.lineRule == StockBillKind::LineRule::Count && row >= 0 && row < m_editor->lines().size()) {
        QString text = m_editor->lines().at(row).OldReturnNumber.toString(); // "23.5000"
        // Trailing zeros are cut, then a bare point: 20.0000 becomes 20 and 23.5000 becomes 23.5,
        // while a text with no point is left whole.
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
        return text;
    }
    return QStringLiteral("1");
}

void StockBillWindow::btnDelGoodsClick()
{
    // There is nothing to remove on an empty or audited bill.
    if (m_editor->lines().isEmpty() || m_editor->header().audited())
        return;
    const int row = currentRow();
    step(kFailed, [&] { m_editor->removeLine(row); });
}

void StockBillWindow::btnSumClick()
{
    if (m_editor->header().audited())
        return;
    step(kFailed, [this] { m_editor->sumTotals(); });
}

void StockBillWindow::btnNewClick()
{
    // A new bill starts only while browsing; otherwise the kind's saveFirstText asks for a save
    // first.
    if (m_editor->headerState() != StockBillEditor::HeaderState::Browse) {
        prompter().information(m_kind.saveFirstText);
        return;
    }
    // A pending line is posted before the new bill replaces it; if either step fails, the entry
    // boxes keep their text.
    if (!step(kFailed, [this] {
            m_editor->postPendingLine();
            m_editor->newBill();
        }))
        return;
    // A new bill starts with empty entry boxes, not the last bill's figures.
    for (QLineEdit *box : {EdtGoodsCode, EdtRealNumber, EdtPrice})
        if (box)
            box->clear();
}

void StockBillWindow::btnDelClick()
{
    if (!m_editor->hasBill()) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (m_editor->header().audited()) {
        prompter().information(QStringLiteral("单据为执行状态，不能删除!"));
        return;
    }
    // The question is asked only after both checks pass.
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该单据吗?")))
        return;
    bool deleted = false;
    if (!step(kFailed, [&] { deleted = m_editor->deleteBill(); }))
        return;
    // The editor can still refuse at delete time. The audited message is shown, and the bill is
    // reloaded and redrawn so its current state appears.
    if (!deleted) {
        prompter().information(QStringLiteral("单据为执行状态，不能删除!"));
        runQuietly(QStringLiteral("reload stock bill"), [this] { m_editor->refreshCurrent(); });
        showBill();
        return;
    }
    // Once the bill is deleted, the window closes.
    close();
}

void StockBillWindow::BtnSaveClick()
{
    // Saving runs in order: the settlement figures, the kind's saveCheck and the save, then, for a
    // user with the audit right, the audit question, an optional stock check and the audit. Any
    // refusal stops the chain.
    if (m_editor->header().audited() || !takeSettlementNumbers())
        return;
    const QString check = m_editor->saveCheck();
    if (!check.isEmpty()) {
        prompter().information(check);
        return;
    }
    if (!step(QStringLiteral("保存失败!"), [this] { m_editor->save(); }))
        return;
    // Without the audit right, a save ends here.
    if (!m_auditRight) {
        prompter().information(QStringLiteral("保存成功!"));
        return;
    }
    if (!prompter().destructiveQuestion(m_kind.auditQuestion, Prompter::Icon::None, QStringLiteral("警告")))
        return;
    if (m_kind.stockCheck) {
        // Before the transaction, as the storekeeper expects to see the shortages first.
        QString shortage;
        if (!step(kFailed, [&] { shortage = m_editor->stockShortage(); }))
            return;
        if (!shortage.isEmpty()) {
            prompter().information(shortage);
            return;
        }
    }
    // outcome stays Refused if the audit throws; in that case ran is false and the click ends
    // after the redraw.
    auto outcome = StockBillEditor::AuditOutcome::Refused;
    const bool ran = runScreenAction(prompter(), QStringLiteral("审核失败!"), [&] { outcome = m_editor->audit(); });
    // The window is redrawn before any message, whatever the outcome, so the stamps and buttons
    // match the stored bill.
    showBill();
    if (!ran)
        return;
    if (outcome == StockBillEditor::AuditOutcome::SupplierGone) {
        prompter().information(QStringLiteral("该供应商被删除,请新增供应商!"));
        return;
    }
    if (outcome == StockBillEditor::AuditOutcome::Done) {
        prompter().information(QStringLiteral("审核成功!"));
        return;
    }
    // A refused posting says why (the goods it cannot move, by name).
    const QString reason = outcome == StockBillEditor::AuditOutcome::Refused ? m_editor->lastRefusal() : QString();
    // Any outcome other than Done, SupplierGone or Refused gets the plain failure message.
    prompter().information(reason.isEmpty() ? QStringLiteral("审核失败!") : QStringLiteral("审核失败!\n") + reason);
}

// Prints the bill with the given bill type; an empty subKind prints the plain bill.
void StockBillWindow::print(const QString &subKind)
{
    // Without a bill nothing is printed; only the adjustment kind says so.
    if (!m_editor->hasBill()) {
        if (m_kind.lineRule == StockBillKind::LineRule::Adjustment)
            prompter().information(QStringLiteral("资料为空!"));
        return;
    }
    // An open bill is re-totalled first so the printed totals match its lines; an audited bill
    // prints as stored.
    if (!m_editor->header().audited() && !step(kFailed, [this] { m_editor->sumTotals(); }))
        return;
    TFrmRpt_PubReport report(context(), this);
    report.ReportKind = m_kind.code;
    report.BillID = m_editor->header().BillID;
    report.BillType = subKind;
    report.ShowModal();
}

void StockBillWindow::btnPrintClick()
{
    print({});
}

void StockBillWindow::btnPrintCpdbClick()
{
    // The count sheet is the same bill printed with CPDB as its bill type.
    print(QStringLiteral("CPDB"));
}

void StockBillWindow::btnPriceTrackClick()
{
    // The price analysis window is looked up by its class name in the window registry.
    const WindowRegistry::Factory factory = context().windows().find(QStringLiteral("TFrmCK_GoodsPriceAnalyse"));
    if (!factory) {
        tellNotYetAvailable(prompter(), QStringLiteral("价格跟踪"));
        return;
    }
    // The window is deleted after its modal loop returns, or at once when it is not a
    // TFrmPub_UntLogoForm.
    QWidget *w = factory(context(), this);
    if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
        form->ShowModal();
    delete w;
}

void StockBillWindow::btnPriorClick()
{
    // The window is redrawn after paging, whether or not the editor moved.
    runQuietly(QStringLiteral("prior stock bill"), [this] { m_editor->prior(); });
    showBill();
}

void StockBillWindow::btnNextClick()
{
    runQuietly(QStringLiteral("next stock bill"), [this] { m_editor->next(); });
    showBill();
}

void StockBillWindow::EdtGoodsCodeEnter()
{
    const QString check = m_editor->quickEntryCheck();
    // The quick-entry check blocks only when something was typed; with nothing typed, the caret
    // stays in the code box.
    if (!check.isEmpty() && !m_editor->quickText(EdtGoodsCode->text()).isEmpty()) {
        prompter().information(check);
        return;
    }
    const QString typed = EdtGoodsCode->text();
    if (m_editor->quickText(typed).isEmpty()) {
        EdtGoodsCode->setFocus();
        return;
    }
    QList<GoodsStockRow> found;
    // A failed search leaves found empty for quickGoodsChoice.
    step(kFailed, [&] { found = m_editor->quickSearch(typed); });
    const QString chosen = quickGoodsChoice(context(), this, found, m_editor->quickText(typed));
    // An empty choice adds nothing.
    const bool added = !chosen.isEmpty() && addGoods(chosen);
    EdtGoodsCode->clear();
    // After a line is added the caret moves to the quantity box, or to the price box when the kind
    // has none. The box is prefilled and selected, so Enter keeps the value and typing replaces
    // it; the price box gets 1.
    QLineEdit *next = EdtRealNumber ? EdtRealNumber : EdtPrice;
    if (added) {
        next->setText(next == EdtRealNumber ? quantityBoxText() : QStringLiteral("1"));
        next->setFocus();
        next->selectAll();
    } else {
        EdtGoodsCode->setFocus();
    }
}

void StockBillWindow::EdtRealNumberEnter()
{
    // Ignored when there are no lines or no text.
    if (m_editor->lines().isEmpty() || EdtRealNumber->text().isEmpty())
        return;
    const auto value = parseBillNumber(EdtRealNumber->text());
    if (!value) {
        prompter().information(kBadNumber);
        EdtRealNumber->setFocus();
        EdtRealNumber->selectAll();
        return;
    }
    const int row = currentRow();
    // Sets the quantity of the current line (the last line when none is selected). The box then
    // shows that line's count again, or 1, and the caret moves to a cleared price box.
    step(kFailed, [&] { m_editor->setLineQuantity(row, *value); });
    EdtRealNumber->setText(quantityBoxText());
    EdtPrice->clear();
    EdtPrice->setFocus();
}

void StockBillWindow::EdtPriceEnter()
{
    if (m_editor->lines().isEmpty()) {
        if (m_kind.lineRule == StockBillKind::LineRule::Adjustment)
            prompter().information(QStringLiteral("货品记录集为空!"));
        return;
    }
    if (EdtPrice->text().isEmpty())
        return;
    const auto value = parseBillNumber(EdtPrice->text());
    if (!value) {
        prompter().information(kBadNumber);
        EdtPrice->setFocus();
        EdtPrice->selectAll();
        return;
    }
    const int row = currentRow();
    // Setting the price ends one entry: both boxes are cleared and the caret returns to the goods
    // code.
    step(kFailed, [&] { m_editor->setLinePrice(row, *value); });
    EdtPrice->clear();
    EdtGoodsCode->clear();
    EdtGoodsCode->setFocus();
}

bool StockBillWindow::handleKey(int key)
{
    // A disabled or hidden button is not clicked, but the key is still consumed.
    auto press = [](QPushButton *b) {
        if (b && b->isEnabled() && !b->isHidden())
            b->click();
        return true;
    };
    switch (key) {
    case Qt::Key_F1:
        return press(btnAddGoods);
    case Qt::Key_F2:
        return press(btnDelGoods);
    case Qt::Key_F3:
        return press(btnSum);
    case Qt::Key_F4:
        return press(btnNew);
    case Qt::Key_F5:
        return press(btnDel);
    case Qt::Key_F6:
        // An order saves by its button only.
        if (m_kind.settlement == StockBillKind::Settlement::Order)
            return true;
        return press(BtnSave);
    case Qt::Key_F7:
        return press(btnPrint);
    case Qt::Key_F12:
        // F12 and F11 act only for kinds with auditKeys; otherwise the key is swallowed.
        if (m_kind.auditKeys)
            return press(btnAudit);
        return true;
    case Qt::Key_F11:
        if (m_kind.auditKeys)
            return press(btnImportOrder);
        return true;
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
        return true; // named on buttons, acting only as buttons
    default:
        return false;
    }
}

bool StockBillWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at this window's widgets are handled here; everything else goes to
    // the base filter.
    if (event->type() == QEvent::KeyPress && keyTargetBelongsTo(this, watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in each entry box runs that box's step and is consumed.
        if (enter && watched == EdtGoodsCode) {
            EdtGoodsCodeEnter();
            return true;
        }
        if (enter && EdtRealNumber && watched == EdtRealNumber) {
            EdtRealNumberEnter();
            return true;
        }
        if (enter && watched == EdtPrice) {
            EdtPriceEnter();
            return true;
        }
        if (enter && EdtCashMoney && watched == EdtCashMoney) {
            EdtCashMoneyEnter();
            return true;
        }
        // Only unmodified keys reach handleKey, so Shift+F5 and similar combinations pass on.
        if (key->modifiers() == Qt::NoModifier && handleKey(key->key()))
            return true;
    }
    return TFrmPub_UntDoubleTable::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_StockBillWindow.cpp"
