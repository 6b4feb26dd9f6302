/*
 * Lists the wage items in a read-only grid and edits the current one in the form below it.
 * Selecting a row copies it into the form through showItem; add appends an unsaved row from
 * WageItems::newItem, save writes the form back through WageItems::save and reloads, and delete
 * asks WageItems::remove and reloads. m_pendingNew marks an appended row not yet saved, and a
 * reload clears it. The list is first loaded when the window is first shown.
 */
#include "hr/ui/UntGZ_ItemExpression.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "hr/HrRows.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

QList<RowTableModel<WageItem>::Column> itemColumns()
{
    using W = const WageItem &;
    return {{QStringLiteral("项目名称"), [](W w) -> Cell { return w.FieldName; }},
            {QStringLiteral("类型"), [](W w) -> Cell { return w.OpFlag; }},
            {QStringLiteral("是否使用"), [](W w) -> Cell { return yesNoText(w.IsUse); }},
            {QStringLiteral("是否系统定义"), [](W w) -> Cell { return yesNoText(w.isSystem); }},
            {QStringLiteral("序号"), [](W w) -> Cell { return qint64(w.ShowOrder); }}};
}

QHBoxLayout *radioPair(QRadioButton *a, QRadioButton *b, QObject *owner)
{
    // Each pair gets its own group: radio buttons with one parent are otherwise exclusive all
    // together, so picking 是 would clear 加.
    auto *group = new QButtonGroup(owner);
    group->addButton(a);
    group->addButton(b);
    auto *row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch(1);
    return row;
}

} // namespace

TFrmGZ_ItemExpression::TFrmGZ_ItemExpression(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmGZ_ItemExpression"));
    setWindowTitle(QStringLiteral("工资项目定义"));
    pgc->setTabText(0, QStringLiteral("基本工资项目"));

    auto *layout = new QVBoxLayout(TabSheet1);
    // FieldCode is each row's id, so rowOfId can find a saved item again after reload.
    m_model = new RowTableModel<WageItem>(itemColumns(), [](const WageItem &w) { return w.FieldCode; }, this);
    grid = new QTableView(TabSheet1);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Edits go through the form, never the cells.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 200);
    layout->addWidget(grid, 1);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtFieldName = new QLineEdit(TabSheet1);
    EdtFieldName->setObjectName(QStringLiteral("EdtFieldName"));
    EdtFieldName->setMinimumHeight(32);
    EdtFieldName->setMaxLength(30);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EdtFieldName, 1);
    // Two short lines, so the note never runs past the window's edge at 1024 wide.
    auto *hint = new QLabel(QStringLiteral("工资项目名称的第一个字不能是数字!\n只能以汉字或字母作为工资项目的第一个字!(不能数字开头)"),
                            TabSheet1);
    hint->setObjectName(QStringLiteral("lblNameRule"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    nameRow->addWidget(hint);
    form->addRow(QStringLiteral("工资项目名称"), nameRow);
    rbAdd = new QRadioButton(QStringLiteral("加"), TabSheet1);
    rbAdd->setObjectName(QStringLiteral("rbAdd"));
    rbSub = new QRadioButton(QStringLiteral("减"), TabSheet1);
    rbSub->setObjectName(QStringLiteral("rbSub"));
    form->addRow(QStringLiteral("加减方向"), radioPair(rbAdd, rbSub, this));
    rbUseYes = new QRadioButton(QStringLiteral("是"), TabSheet1);
    rbUseYes->setObjectName(QStringLiteral("rbUseYes"));
    rbUseNo = new QRadioButton(QStringLiteral("否"), TabSheet1);
    rbUseNo->setObjectName(QStringLiteral("rbUseNo"));
    form->addRow(QStringLiteral("是否正在使用"), radioPair(rbUseYes, rbUseNo, this));
    EdtShowOrder = new QSpinBox(TabSheet1);
    EdtShowOrder->setObjectName(QStringLiteral("EdtShowOrder"));
    EdtShowOrder->setRange(0, 9999);
    EdtShowOrder->setMinimumHeight(32);
    EdtShowOrder->setMaximumWidth(160);
    form->addRow(QStringLiteral("序号"), EdtShowOrder);
    layout->addLayout(form);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmGZ_ItemExpression::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmGZ_ItemExpression::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmGZ_ItemExpression::BtnSaveClick);
    // The form follows the grid's current row, including after selectRow in reload and add.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmGZ_ItemExpression::showItem);
}

void TFrmGZ_ItemExpression::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // Loading only once keeps a hidden and reshown window from throwing away an unsaved new row or
    // a half-typed form.
    if (m_shown)
        return;
    m_shown = true;
    reload();
}

int TFrmGZ_ItemExpression::currentRow() const
{
    const QModelIndex i = grid->currentIndex();
    // Returns -1 when nothing is current or the index is outside the model's rows, which showItem,
    // save and delete check.
    return i.isValid() && m_model->isRow(i.row()) ? i.row() : -1;
}

void TFrmGZ_ItemExpression::reload(const QString &select)
{
    runQuietly(QStringLiteral("wage items"), [&] { m_model->setRows(WageItems(db(), context().clock).all()); });
    // The flag is reset because a reload replaces the rows, including any unsaved appended one.
    m_pendingNew = false;
    const int row = m_model->rowOfId(select);
    // When select names no loaded row, the first row is chosen; an empty list selects nothing and
    // showItem clears the form.
    if (m_model->rowCount() > 0)
        grid->selectRow(row >= 0 ? row : 0);
    showItem();
}

void TFrmGZ_ItemExpression::showItem()
{
    const int row = currentRow();
    // With no current row a default WageItem fills the form, so the fields are cleared rather than
    // left with the last item.
    const WageItem w = row >= 0 ? m_model->row(row) : WageItem{};
    EdtFieldName->setText(w.FieldName);
    // Anything other than 减项 counts as an addition, so a blank type shows 加.
    rbAdd->setChecked(w.OpFlag != QStringLiteral("减项"));
    rbSub->setChecked(w.OpFlag == QStringLiteral("减项"));
    rbUseYes->setChecked(w.IsUse);
    rbUseNo->setChecked(!w.IsUse);
    // The spin box clamps to 0..9999, so a stored order outside that range shows at the nearer
    // bound.
    EdtShowOrder->setValue(w.ShowOrder);
    // A system item's name is fixed: other screens and the payroll address it by name.
    EdtFieldName->setEnabled(!w.isSystem);
    EdtFieldName->setStyleSheet(w.isSystem ? QStringLiteral("background-color: rgb(199, 235, 250)")
                                           : QStringLiteral("background-color: white"));
}

void TFrmGZ_ItemExpression::btnAddClick()
{
    // Only one unsaved new row is allowed at a time.
    if (m_pendingNew) {
        prompter().information(QStringLiteral("请先保存，再新增!"));
        return;
    }
    const auto item = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return WageItems(db(), context().clock).newItem(); });
    if (!item)
        return;
    // The new row exists only in the model until saved; the flag set next blocks another add.
    const int row = m_model->appendRow(*item);
    m_pendingNew = true;
    grid->selectRow(row);
    showItem();
    EdtFieldName->setFocus();
}

void TFrmGZ_ItemExpression::BtnSaveClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Blank or spaces-only names are refused before any database call; save can still report
    // NoName on its own check.
    if (EdtFieldName->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入基本工资项目名称!"));
        return;
    }
    // The edit starts from the model's row so FieldCode, isSystem and the other fields the form
    // does not show are kept.
    WageItem w = m_model->row(row);
    w.FieldName = EdtFieldName->text().trimmed();
    w.OpFlag = rbSub->isChecked() ? QStringLiteral("减项") : QStringLiteral("加项");
    w.IsUse = rbUseYes->isChecked();
    w.ShowOrder = EdtShowOrder->value();
    const auto r = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return WageItems(db(), context().clock).save(w); });
    if (!r)
        return;
    switch (*r) {
    case WageItems::SaveResult::Saved:
        // Reloading by FieldCode reselects the saved item and clears the new-row flag.
        reload(w.FieldCode);
        prompter().information(QStringLiteral("保存成功!"));
        return;
    case WageItems::SaveResult::NoName:
        prompter().information(QStringLiteral("请输入基本工资项目名称!"));
        return;
    case WageItems::SaveResult::BadName:
        prompter().information(QStringLiteral("只能以汉字或字母作为工资项目的第一个字!"));
        return;
    case WageItems::SaveResult::BadCode:
    // These two fall through to the general failure text below.
    case WageItems::SaveResult::SystemName:
        break;
    }
    prompter().information(QStringLiteral("保存失败!"));
}

void TFrmGZ_ItemExpression::btnDelClick()
{
    const int row = currentRow();
    // No current row gives the same text as a failed delete.
    if (row < 0) {
        prompter().information(QStringLiteral("删除失败!"));
        return;
    }
    const WageItem w = m_model->row(row);
    const auto r = screenResult(prompter(), QStringLiteral("删除失败!"),
                                [&] { return WageItems(db(), context().clock).remove(w.FieldCode); });
    if (!r)
        return;
    switch (*r) {
    case WageItems::RemoveResult::System:
        prompter().information(QStringLiteral("系统定义基本工资项目,不能删除!"));
        return;
    case WageItems::RemoveResult::HasValues:
        prompter().information(QStringLiteral("该工资项目已有工资数据,不能删除!"));
        return;
    case WageItems::RemoveResult::BadCode:
        prompter().information(QStringLiteral("删除失败!"));
        return;
    case WageItems::RemoveResult::Removed:
    case WageItems::RemoveResult::NotFound: // a new item never saved
        break;
    }
    // Reload drops the deleted or never-saved row and selects the first remaining one.
    reload();
    prompter().information(QStringLiteral("删除成功!"));
}

} // namespace lumba::hr

#include "moc_UntGZ_ItemExpression.cpp"
