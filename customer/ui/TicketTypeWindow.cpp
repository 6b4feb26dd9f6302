/*
 * Keeps the ticket or coupon types of one family in a grid model loaded from TicketTypes and shows
 * the current row in the fields on the right. Each edit writes straight back into that model row
 * through takeFields and marks it dirty; postPending stores the row when the operator saves, adds
 * a type or moves to another row. m_filling is raised whenever the code itself sets widgets or the
 * grid selection, so those changes neither take fields nor count as a row change. After every row
 * change, bind or unbind, qryCheckTypeAfterScroll reloads the two bound-item lists of the current
 * type.
 */
#include "customer/ui/TicketTypeWindow.h"

#include "customer/ui/CustomerFormParts.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/TicketTypes.h"
#include "customer/ui/TicketWidgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBox>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// The window's texts are the ticket window's; the coupon window says 套券
// wherever it says 套票.
QString worded(TicketFamily family, const QString &text)
{
    // The ticket family's texts are returned as given; for any other family every 套票 is replaced,
    // so "商品套票" becomes "商品套券". The copy is needed because replace works in place and text is
    // const.
    if (family == TicketFamily::Ticket)
        return text;
    return QString(text).replace(QStringLiteral("套票"), QStringLiteral("套券"));
}

// Columns follow TypeColumn's order (name, consumption mode, sale price), which the constructor
// relies on when it sets column widths by enum value.
QList<RowColumn<TicketType>> typeColumns(TicketFamily family)
{
    const FamilyCodes &codes = familyCodes(family);
    const QString cash = worded(family, QStringLiteral("現金套票"));
    const QString goods = worded(family, QStringLiteral("商品套票"));
    const QString discount = worded(family, QStringLiteral("商品折扣套票"));
    return {
        {QStringLiteral("%1类别").arg(worded(family, QStringLiteral("套票"))),
         [](const TicketType &t) -> Cell { return t.CheckTypeName; }},
        {QStringLiteral("消费模式"),
         [codes, cash, goods, discount](const TicketType &t) -> Cell {
             // The mode cell turns the stored IsSystem code into the family's caption for it. A
             // code matching none of the three is shown as stored.
             if (t.IsSystem == codes.cash)
                 return cash;
             if (t.IsSystem == codes.goods)
                 return goods;
             if (t.IsSystem == codes.discount)
                 return discount;
             return t.IsSystem;
         }},
        {QStringLiteral("销售单价"), [](const TicketType &t) -> Cell { return t.SaleValue; }},
    };
}

// Columns follow BoundColumn's order: kind flag, item code, item name.
QList<RowColumn<BoundItem>> boundColumns()
{
    return {{QStringLiteral("类型"), [](const BoundItem &b) -> Cell { return b.BindItemTypeFlag; }},
            {QStringLiteral("项目编码"), [](const BoundItem &b) -> Cell { return b.BindItemID; }},
            {QStringLiteral("项目名称"), [](const BoundItem &b) -> Cell { return b.BindItemName; }}};
}

// Lays out label, a 110-pixel value box and label, with a stretch after them so the row stays at
// the left. The labels and the box become children of w once they are in its layout.
QWidget *valueRow(const QString &before, QLineEdit *value, const QString &after)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(before));
    value->setFixedWidth(110);
    row->addWidget(value);
    row->addWidget(new QLabel(after));
    row->addStretch(1);
    return w;
}

} // namespace

TicketTypeWindow::TicketTypeWindow(AppContext &ctx, QWidget *parent, TicketFamily family)
    : TFrmPub_UntRightMain(ctx, parent), m_family(family)
{
    const QString caption = worded(family, QStringLiteral("套票类别"));
    setWindowTitle(caption);
    pgc->setTabText(0, caption);

    auto *page = new QHBoxLayout(TabSheet1);
    dbgType = makeRowGrid(TabSheet1, QStringLiteral("dbgType"), 34);
    // Rows are keyed by CheckTypeID; loadTypes finds a row to keep through rowOfId on this key.
    m_types = new RowTableModel<TicketType>(typeColumns(family), [](const TicketType &t) { return t.CheckTypeID; }, this);
    dbgType->setModel(m_types);
    dbgType->setColumnWidth(int(TypeColumn::CheckTypeName), 150);
    dbgType->setColumnWidth(int(TypeColumn::IsSystem), 120);
    dbgType->setMinimumWidth(380);
    page->addWidget(dbgType, 2);

    auto *right = new QVBoxLayout;
    auto *form = new QGridLayout;
    EdtCheckTypeID = ticketBox(TabSheet1, "EdtCheckTypeID", true);
    EdtCheckTypeName = ticketBox(TabSheet1, "EdtCheckTypeName");
    EdtCheckTypeName->setMaxLength(32);
    EdtSaleValue = moneyBox(TabSheet1, "EdtSaleValue");
    formLabel(form, QStringLiteral("类别编码"), 0, 0);
    form->addWidget(EdtCheckTypeID, 0, 1);
    formLabel(form, QStringLiteral("类别名称"), 1, 0);
    form->addWidget(EdtCheckTypeName, 1, 1);
    formLabel(form, QStringLiteral("销售单价"), 2, 0);
    form->addWidget(EdtSaleValue, 2, 1);

    formLabel(form, QStringLiteral("消费模式"), 3, 0);
    auto *kinds = new QHBoxLayout;
    const QStringList kindCaptions{worded(family, QStringLiteral("现金套票")), worded(family, QStringLiteral("商品套票")),
                                   worded(family, QStringLiteral("商品折扣套票"))};
    // The button id i is also the index into codes.kinds(), which is how showCurrent and
    // takeFields map a radio button to an IsSystem code.
    m_kindGroup = new QButtonGroup(this);
    QButtonGroup *kindGroup = m_kindGroup;
    for (int i = 0; i < 3; ++i) {
        rbKind[i] = new QRadioButton(kindCaptions[i], TabSheet1);
        rbKind[i]->setObjectName(QStringLiteral("rbKind%1").arg(i + 1));
        kindGroup->addButton(rbKind[i], i);
        kinds->addWidget(rbKind[i]);
    }
    kinds->addStretch(1);
    form->addLayout(kinds, 3, 1);
    formLabel(form, QStringLiteral("是否停用"), 4, 0);
    auto *stops = new QHBoxLayout;
    rbStopYes = new QRadioButton(QStringLiteral("是"), TabSheet1);
    rbStopYes->setObjectName(QStringLiteral("rbStopYes"));
    rbStopNo = new QRadioButton(QStringLiteral("否"), TabSheet1);
    rbStopNo->setObjectName(QStringLiteral("rbStopNo"));
    m_stopGroup = new QButtonGroup(this);
    m_stopGroup->addButton(rbStopYes);
    m_stopGroup->addButton(rbStopNo);
    stops->addWidget(rbStopYes);
    stops->addWidget(rbStopNo);
    stops->addStretch(1);
    form->addLayout(stops, 4, 1);
    form->setColumnStretch(1, 1);
    right->addLayout(form);

    // The three folding groups.
    groups = new QToolBox(TabSheet1);
    groups->setObjectName(QStringLiteral("groups"));
    EdtCashValue = moneyBox(TabSheet1, "EdtCashValue");
    auto *cash = new QWidget;
    auto *cashLayout = new QVBoxLayout(cash);
    cashLayout->addWidget(valueRow(worded(family, QStringLiteral("一张该类型的套票現金折扣")), EdtCashValue, QStringLiteral("元")));
    cashLayout->addStretch(1);
    groups->addItem(cash, worded(family, QStringLiteral("1：現金套票")));

    // Builds one list group (caption, grid, 新增 and 删除 buttons) and hands the grid, model and
    // buttons back through the reference parameters, so the calls below fill dbgGoods, m_goods,
    // btnAdd1 and so on. It returns the inner layout; its parentWidget is the page given to the
    // tool box.
    const auto listPage = [&](const QString &text, QTableView *&grid, const char *gridName, RowTableModel<BoundItem> *&model,
                              QPushButton *&add, const char *addName, QPushButton *&del, const char *delName) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        v->addWidget(new QLabel(text));
        auto *h = new QHBoxLayout;
        grid = makeRowGrid(w, QString::fromLatin1(gridName), 32);
        // Bound items are keyed by BindItemID.
        model = new RowTableModel<BoundItem>(boundColumns(), [](const BoundItem &b) { return b.BindItemID; }, this);
        grid->setModel(model);
        firstRowCurrentAfterLoad(grid);
        grid->setColumnWidth(int(BoundColumn::BindItemTypeFlag), 60);
        grid->setColumnWidth(int(BoundColumn::BindItemID), 110);
        grid->setMinimumHeight(130);
        h->addWidget(grid, 1);
        auto *buttons = new QVBoxLayout;
        add = new QPushButton(QStringLiteral("新增"), w);
        add->setObjectName(QString::fromLatin1(addName));
        del = new QPushButton(QStringLiteral("删除"), w);
        del->setObjectName(QString::fromLatin1(delName));
        for (QPushButton *b : {add, del}) {
            b->setMinimumSize(80, 36);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        h->addLayout(buttons);
        v->addLayout(h, 1);
        return v;
    };
    auto *goodsPage = listPage(worded(family, QStringLiteral("一张该类型的套票抵消数量为1的下面商品")), dbgGoods, "dbgGoods", m_goods,
                               btnAdd1, "btnAdd1", btnDel1, "btnDel1");
    goodsPage->addWidget(hintLabel(worded(family, QStringLiteral("* 此类套票销售单价不能大于表格中任一项目单价"))));
    groups->addItem(goodsPage->parentWidget(), worded(family, QStringLiteral("2：商品套票")));
    EdtDiscountValue = moneyBox(TabSheet1, "EdtDiscountValue");
    auto *discountPage = listPage(worded(family, QStringLiteral("一张该类型的套票现金折扣数量为1的下面商品")), dbgDiscount,
                                  "dbgDiscount", m_discounts, btnAdd2, "btnAdd2", btnDel2, "btnDel2");
    discountPage->addWidget(valueRow(QStringLiteral("折扣現金"), EdtDiscountValue, QStringLiteral("元")));
    discountPage->addWidget(hintLabel(worded(family, QStringLiteral("* 此类套票折扣现金不能小于表格中任一项目单价"))));
    discountPage->addWidget(hintLabel(worded(family, QStringLiteral("* 此类套票销售单价不能大于表格中任一项目单价"))));
    groups->addItem(discountPage->parentWidget(), worded(family, QStringLiteral("3：商品折扣套票")));
    // The cash group is open first.
    groups->setCurrentIndex(0);
    right->addWidget(groups, 1);
    page->addLayout(right, 3);

    // The fields edit the current type as they change.
    for (QLineEdit *e : {EdtCheckTypeName, EdtSaleValue, EdtCashValue, EdtDiscountValue})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // The cash box and the discount box both show CheckValue, so an edit in one is copied
            // into the other before the fields are taken. setText does not emit textEdited, so the
            // copy does not call this handler again.
            if (e == EdtCashValue)
                EdtDiscountValue->setText(EdtCashValue->text());
            else if (e == EdtDiscountValue)
                EdtCashValue->setText(EdtDiscountValue->text());
            takeFields();
        });
    for (QRadioButton *b : {rbKind[0], rbKind[1], rbKind[2], rbStopYes, rbStopNo})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being turned on takes the fields, so choosing a new mode or stop
            // state stores it once.
            if (on)
                takeFields();
        });
    // A change of the grid's current row goes to rowChanged, which ignores it while m_filling is
    // set.
    connect(dbgType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) { rowChanged(now.row()); });
    connect(btnAdd, &QPushButton::clicked, this, &TicketTypeWindow::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TicketTypeWindow::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TicketTypeWindow::BtnSaveClick);
    connect(btnAdd1, &QPushButton::clicked, this, &TicketTypeWindow::btnAdd1Click);
    connect(btnAdd2, &QPushButton::clicked, this, &TicketTypeWindow::btnAdd2Click);
    connect(btnDel1, &QPushButton::clicked, this, &TicketTypeWindow::btnDel1Click);
    connect(btnDel2, &QPushButton::clicked, this, &TicketTypeWindow::btnDel2Click);
    // No type is current yet, so the fields start blank and disabled until FormShow loads the
    // list.
    showCurrent();
}

void TicketTypeWindow::firstShow()
{
    // The first showing loads the types and selects the first one, if there is any.
    FormShow();
}

void TicketTypeWindow::FormShow()
{
    loadTypes({});
}

// Reloads the whole list and selects the row whose CheckTypeID is keepId, else the first row, else
// none.
void TicketTypeWindow::loadTypes(const QString &keepId)
{
    QList<TicketType> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { rows = TicketTypes(db(), context().clock, m_family).list(); });
    // With m_filling up, a selection change caused by setRows does not reach rowChanged, so no row
    // of the old list is posted. Resetting m_dirty and m_current drops any pending edit.
    m_filling = true;
    m_types->setRows(rows);
    m_dirty = false;
    m_current = -1;
    m_filling = false;
    const int keep = m_types->rowOfId(keepId);
    // Example: keepId empty and three rows give row 0; no rows give -1, which clears the fields
    // and both lists.
    selectRow(keep >= 0 ? keep : (rows.isEmpty() ? -1 : 0));
}

// A negative row clears the fields and the bound lists. Otherwise the grid's current index is set,
// which normally reaches rowChanged through the signal. The direct call covers a grid whose
// current row already equals row while m_current differs, as after loadTypes set m_current to -1.
void TicketTypeWindow::selectRow(int row)
{
    if (row < 0) {
        m_current = -1;
        showCurrent();
        qryCheckTypeAfterScroll();
        return;
    }
    dbgType->setCurrentIndex(m_types->index(row, 0));
    if (m_current != row)
        rowChanged(row);
}

void TicketTypeWindow::rowChanged(int row)
{
    // Changes caused by the window itself, and repeats of the current row, are ignored.
    if (m_filling || row == m_current)
        return;
    // Moving on posts the pending changes of the type left, as saving does;
    // a refusal keeps the operator on it.
    if (!postPending()) {
        // The grid's current index goes back to the type the operator stays on, under m_filling so
        // this move is not taken for a new one.
        m_filling = true;
        dbgType->setCurrentIndex(m_types->index(m_current, 0));
        m_filling = false;
        return;
    }
    // A row outside the model makes no type current.
    m_current = m_types->isRow(row) ? row : -1;
    showCurrent();
    qryCheckTypeAfterScroll();
}

// Returns true without storing when nothing is pending or no row is current. Otherwise it stores a
// copy of the row. Only after a Saved status is that copy written back and the pending flag
// cleared, then the fields are shown again.
bool TicketTypeWindow::postPending()
{
    if (!m_dirty || !m_types->isRow(m_current))
        return true;
    TicketType t = m_types->row(m_current);
    const auto status = screenResult(prompter(), QStringLiteral("保存失败!"),
                                     [&] { return TicketTypes(db(), context().clock, m_family).save(t); });
    if (!status)
        return false;
    // Any status other than Saved is shown to the operator through refusalText and keeps the
    // changes pending. For a missing name the name box gets the focus with its text selected.
    if (*status != TicketTypes::SaveStatus::Saved) {
        prompter().information(TicketTypes::refusalText(*status));
        if (*status == TicketTypes::SaveStatus::NoName) {
            EdtCheckTypeName->setFocus();
            EdtCheckTypeName->selectAll();
        }
        return false;
    }
    m_types->setRow(m_current, t);
    m_dirty = false;
    showCurrent();
    return true;
}

// Fills every field from the current row or blanks them all, under m_filling so the setters do not
// take the fields back.
void TicketTypeWindow::showCurrent()
{
    const bool has = m_types->isRow(m_current);
    const TicketType t = has ? m_types->row(m_current) : TicketType{};
    const FamilyCodes &codes = familyCodes(m_family);
    m_filling = true;
    EdtCheckTypeID->setText(t.CheckTypeID);
    EdtCheckTypeName->setText(t.CheckTypeName);
    EdtSaleValue->setText(has ? moneyText(t.SaleValue) : QString());
    EdtCashValue->setText(has ? moneyText(t.CheckValue) : QString());
    // The discount box shows the same CheckValue as the cash box.
    EdtDiscountValue->setText(EdtCashValue->text());
    // No choice shows while no type is current: the groups let go of
    // their choice for the moment it takes to clear them.
    const QStringList kinds = codes.kinds();
    m_kindGroup->setExclusive(false);
    m_stopGroup->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        rbKind[i]->setChecked(has && t.IsSystem == kinds[i]);
    // isStop "y" or "Y" means stopped; any other value, empty included, checks 否 when a type is
    // current.
    const bool stopped = has && t.isStop.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
    rbStopYes->setChecked(stopped);
    rbStopNo->setChecked(has && !stopped);
    m_kindGroup->setExclusive(true);
    m_stopGroup->setExclusive(true);
    // Editing is possible only while a type is current. The code box is read-only and is left out.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCheckTypeName, EdtSaleValue, EdtCashValue, EdtDiscountValue, rbKind[0],
                                                        rbKind[1], rbKind[2], rbStopYes, rbStopNo})
        w->setEnabled(has);
    m_filling = false;
}

// Copies the fields into the current row and marks it pending, even when the values did not
// change. If no mode button is checked, IsSystem keeps its old code. isStop is written as "y" or
// "n".
void TicketTypeWindow::takeFields()
{
    if (m_filling || !m_types->isRow(m_current))
        return;
    TicketType t = m_types->row(m_current);
    t.CheckTypeName = EdtCheckTypeName->text();
    t.SaleValue = moneyOf(EdtSaleValue);
    t.CheckValue = moneyOf(EdtCashValue);
    const QStringList kinds = familyCodes(m_family).kinds();
    for (int i = 0; i < 3; ++i)
        if (rbKind[i]->isChecked())
            t.IsSystem = kinds[i];
    t.isStop = rbStopYes->isChecked() ? QStringLiteral("y") : QStringLiteral("n");
    m_types->setRow(m_current, t);
    m_dirty = true;
}

void TicketTypeWindow::qryCheckTypeAfterScroll()
{
    const QString id = m_types->isRow(m_current) ? m_types->row(m_current).CheckTypeID : QString();
    QList<BoundItem> goods, discounts;
    // With no current type, both lists are emptied without a query.
    if (!id.isEmpty())
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            TicketTypes types(db(), context().clock, m_family);
            goods = types.bound(id, familyCodes(m_family).goods);
            discounts = types.bound(id, familyCodes(m_family).discount);
        });
    m_goods->setRows(goods);
    m_discounts->setRows(discounts);
}

void TicketTypeWindow::btnAddClick()
{
    // A refused or failed post stops the adding, and the operator stays on the type left.
    if (!postPending())
        return;
    const auto added = screenResult(prompter(), QStringLiteral("操作失败!"),
                                    [&] { return TicketTypes(db(), context().clock, m_family).newType(); });
    if (!added)
        return;
    // The new type goes at the end and becomes current under m_filling, because the pending
    // changes are already posted. It is marked pending, so it is stored by 保存 or when the operator
    // leaves it.
    const int row = m_types->appendRow(*added);
    m_filling = true;
    dbgType->setCurrentIndex(m_types->index(row, 0));
    m_filling = false;
    m_current = row;
    m_dirty = true;
    showCurrent();
    qryCheckTypeAfterScroll();
    EdtCheckTypeName->setFocus();
}

void TicketTypeWindow::BtnSaveClick()
{
    // With no current type nothing happens and no message is shown.
    if (!m_types->isRow(m_current))
        return;
    // An empty name is refused here, before any store is tried.
    if (EdtCheckTypeName->text().isEmpty()) {
        prompter().information(QStringLiteral("请输入类型名称!"));
        EdtCheckTypeName->setFocus();
        return;
    }
    // With nothing pending, postPending returns true, so success is reported without a store.
    if (postPending())
        prompter().information(QStringLiteral("保存成功!"));
}

// Deletes the current type by its id without posting its pending edits; on success those edits are
// dropped with the row.
void TicketTypeWindow::btnDelClick()
{
    if (!m_types->isRow(m_current))
        return;
    const QString id = m_types->row(m_current).CheckTypeID;
    const auto status = screenResult(prompter(), QStringLiteral("操作失败!"),
                                     [&] { return TicketTypes(db(), context().clock, m_family).remove(id); });
    if (!status)
        return;
    // A type still in use stays in place, and the family's own message says why.
    if (*status == TicketTypes::DeleteStatus::InUse) {
        prompter().information(familyCodes(m_family).stillInUse);
        return;
    }
    const int row = m_current;
    m_filling = true;
    m_types->removeRowAt(row);
    m_current = -1;
    m_dirty = false;
    m_filling = false;
    // Example with 5 rows: deleting row 2 selects the row that moved into index 2. Deleting row 4
    // finds no row 4 and selects row 3. Deleting the only row selects -1 and clears the window.
    selectRow(m_types->isRow(row) ? row : m_types->rowCount() - 1);
    prompter().information(QStringLiteral("操作成功!"));
}

// Binds an item picked by the operator into the given list (the family's goods or discount code)
// of the type whose id the code box shows.
void TicketTypeWindow::bindInto(const QString &list)
{
    const QString id = EdtCheckTypeID->text().trimmed();
    if (id.isEmpty()) {
        prompter().information(TicketTypes::refusalText(TicketTypes::BindStatus::NoType));
        return;
    }
    // Item picking is a service that may not be registered; without it the operator is told the
    // feature is not available.
    ItemPicker *picker = context().services().find<ItemPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("项目选择"));
        return;
    }
    const ItemChoice choice = picker->pickItem(context(), this, QStringLiteral("TaoPiao"));
    // Cancelling the picker ends the bind without a message.
    if (!choice.chosen())
        return;
    const auto status = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return TicketTypes(db(), context().clock, m_family).bind(id, list, choice.ItemID, choice.ItemName, choice.ItemKind);
    });
    // A duplicate goes to the list's own error handler. Any other status except Bound is shown
    // through refusalText. The lists are reloaded in every case that reaches the store.
    if (status && *status == TicketTypes::BindStatus::Duplicate)
        list == familyCodes(m_family).goods ? qryBindItemP2PostError() : qryBindItemP3PostError();
    else if (status && *status != TicketTypes::BindStatus::Bound)
        prompter().information(TicketTypes::refusalText(*status));
    qryCheckTypeAfterScroll();
}

void TicketTypeWindow::qryBindItemP2PostError()
{
    prompter().information(TicketTypes::refusalText(TicketTypes::BindStatus::Duplicate));
}

void TicketTypeWindow::qryBindItemP3PostError()
{
    prompter().information(TicketTypes::refusalText(TicketTypes::BindStatus::Duplicate));
}

// Removes the grid's current bound item from the list. The type id comes from the bound row, not
// from the code box.
void TicketTypeWindow::unbindFrom(const QString &list, QTableView *grid)
{
    // The grid's model is the RowTableModel<BoundItem> set for it when the list group was built.
    RowTableModel<BoundItem> *model = static_cast<RowTableModel<BoundItem> *>(grid->model());
    const int row = grid->currentIndex().row();
    // With no current row in the grid, nothing is removed.
    if (!model->isRow(row))
        return;
    const BoundItem b = model->row(row);
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { TicketTypes(db(), context().clock, m_family).unbind(b.CheckTypeID, list, b.BindItemID); });
    qryCheckTypeAfterScroll();
}

void TicketTypeWindow::btnAdd1Click()
{
    // Group 2 binds into the family's goods list.
    bindInto(familyCodes(m_family).goods);
}

void TicketTypeWindow::btnAdd2Click()
{
    // Group 3 binds into the family's discount list.
    bindInto(familyCodes(m_family).discount);
}

void TicketTypeWindow::btnDel1Click()
{
    // Each remove button pairs its list code with that list's grid.
    unbindFrom(familyCodes(m_family).goods, dbgGoods);
}

void TicketTypeWindow::btnDel2Click()
{
    unbindFrom(familyCodes(m_family).discount, dbgDiscount);
}

} // namespace lumba::customer

#include "moc_TicketTypeWindow.cpp"
