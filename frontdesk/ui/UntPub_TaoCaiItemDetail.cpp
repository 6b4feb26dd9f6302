/*
 * Edits one set item, both its fields and its parts, working on the list screen's rows through
 * SetQuery. m_fields binds the form widgets to a SetRow and calls edited() on any change, which
 * moves the state from Browse to Edit. Parts sit in an editable grid model, and m_pendingParts
 * marks rows that were added or edited since the last load or save. State (Browse, Edit or
 * Insert), together with those marks, makes up isEditing. Edits are loaded from SetQuery's current
 * row, stored by save() through SetItems with the old code and name, and written back into
 * SetQuery. Closing quietly saves edits of a stored set and drops parts that were never stored.
 */
#include "frontdesk/ui/UntPub_TaoCaiItemDetail.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "frontdesk/ui/CatalogueEditor.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// This is shown when new, prior or next is asked for while isEditing is true, so unsaved edits are
// never swapped out.
const QString kSaveFirst = QStringLiteral("请先保存,再新增!");

using PartModel = EditGridModel<SetPartRow>;

// A text column gets only a getter, which reads the member through the pointer-to-member;
// partAmount below also gives a setter.
PartModel::Column partText(const QString &caption, QString SetPartRow::*member)
{
    return {caption, PartModel::Kind::Text, [member](const SetPartRow &r) { return QVariant(r.*member); }};
}

// The setter writes the edited Money value back into the row's member, so amount cells can be
// changed in the grid.
PartModel::Column partAmount(const QString &caption, Money SetPartRow::*member)
{
    return {caption, PartModel::Kind::Money, [member](const SetPartRow &r) { return QVariant::fromValue(r.*member); },
            [member](SetPartRow &r, const QVariant &v) { r.*member = v.value<Money>(); }};
}

// The box accepts values from 0 to max with two decimals.
QDoubleSpinBox *amountBox(QWidget *parent, const QString &name, double max)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    box->setDecimals(2);
    box->setMinimumWidth(110);
    return box;
}

QCheckBox *flagBox(QWidget *parent, const QString &caption, const QString &name)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// m_fields is built with edited() as its change callback, so every bound widget can mark the set
// edited.
TFrmPub_TaoCaiItemDetail::TFrmPub_TaoCaiItemDetail(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntDoubleTable(ctx, parent), m_fields([this] { edited(); })
{
    setObjectName(QStringLiteral("FrmPub_TaoCaiItemDetail"));
    setWindowTitle(QStringLiteral("套餐项目"));
    btnNew = insertBarButton(Panel1, btnDel, QStringLiteral("btnNew"), QStringLiteral("新增"));
    btnPrior = insertBarButton(Panel1, btnDel, QStringLiteral("btnPrior"), QStringLiteral("前项"));
    btnNext = insertBarButton(Panel1, btnDel, QStringLiteral("btnNext"), QStringLiteral("后项"));
    btnAddPart = insertBarButton(Panel1, BtnExit, QStringLiteral("btnAddPart"), QStringLiteral("加项"));
    btnDelPart = insertBarButton(Panel1, BtnExit, QStringLiteral("btnDelPart"), QStringLiteral("删项"));

    PageControl1->setTabText(0, QStringLiteral("基本信息"));
    auto *grid = new QGridLayout(TabSheet1);
    // Text boxes as tall as the touch-sized number and unit boxes beside them.
    TabSheet1->setStyleSheet(QStringLiteral("QLineEdit { min-height: 32px; }"));
    EdtTaoCaiID = new QLineEdit(TabSheet1);
    EdtTaoCaiID->setObjectName(QStringLiteral("EdtTaoCaiID"));
    EdtTaoCaiName = new QLineEdit(TabSheet1);
    EdtTaoCaiName->setObjectName(QStringLiteral("EdtTaoCaiName"));
    cbUnit = new QComboBox(TabSheet1);
    cbUnit->setObjectName(QStringLiteral("cbUnit"));
    cbUnit->setMinimumWidth(110);
    // The price box allows up to 9999999, the two rate boxes up to 9.99, and the commission box up
    // to 999999.
    QDoubleSpinBox *price = amountBox(TabSheet1, QStringLiteral("EdtPrice"), 9999999);
    QDoubleSpinBox *rate = amountBox(TabSheet1, QStringLiteral("EdtAgioRate"), 9.99);
    QDoubleSpinBox *lowest = amountBox(TabSheet1, QStringLiteral("EdtLowerAgioRate"), 9.99);
    QDoubleSpinBox *saleTc = amountBox(TabSheet1, QStringLiteral("EdtSaleTcMoney"), 999999);
    // The subject boxes are read-only; only btnKeMuClick fills them.
    auto *subjectId = new QLineEdit(TabSheet1);
    subjectId->setObjectName(QStringLiteral("EdtReportTypeID"));
    subjectId->setReadOnly(true);
    auto *subjectName = new QLineEdit(TabSheet1);
    subjectName->setObjectName(QStringLiteral("EdtReportTypeName"));
    subjectName->setReadOnly(true);
    btnKeMu = new QPushButton(QStringLiteral("记帐科目"), TabSheet1);
    btnKeMu->setObjectName(QStringLiteral("btnKeMu"));
    auto *hint = new QLabel(QStringLiteral("*套菜编号要唯一，编号为数字，不能是中文"), TabSheet1);
    hint->setStyleSheet(QStringLiteral("color: #a03030;"));

    int row = 0;
    auto label = [&](const QString &text, int r, int c) { grid->addWidget(new QLabel(text, TabSheet1), r, c); };
    label(QStringLiteral("套餐编号"), row, 0);
    grid->addWidget(EdtTaoCaiID, row, 1);
    grid->addWidget(hint, row, 2, 1, 2);
    ++row;
    label(QStringLiteral("套餐名称"), row, 0);
    grid->addWidget(EdtTaoCaiName, row, 1, 1, 3);
    ++row;
    label(QStringLiteral("套餐单价"), row, 0);
    grid->addWidget(price, row, 1);
    label(QStringLiteral("单位"), row, 2);
    grid->addWidget(cbUnit, row, 3);
    ++row;
    label(QStringLiteral("缺省折扣率"), row, 0);
    grid->addWidget(rate, row, 1);
    label(QStringLiteral("最低折扣率"), row, 2);
    grid->addWidget(lowest, row, 3);
    ++row;
    // Each entry pairs a check box object name and caption with the SetRow flag it is bound to.
    const struct
    {
        const char *name;
        QString caption;
        bool SetRow::*member;
    } flags[] = {
        {"chkGive", QStringLiteral("是否可以赠送"), &SetRow::isGive},
        {"chkMarketPrice", QStringLiteral("结帐时是否可改单价"), &SetRow::IsMarketPrice},
        {"chkServerMoney", QStringLiteral("结帐时是否按服务费率收服务费"), &SetRow::isServerMoney},
        {"chkGifts", QStringLiteral("结帐时是否参与赠劵折扣"), &SetRow::isGifts},
        {"chkStop", QStringLiteral("是否被停用"), &SetRow::isStop},
        {"chkJiFen", QStringLiteral("是否参与积分"), &SetRow::isJiFen},
        {"chkAgio", QStringLiteral("是否允许折扣"), &SetRow::IsAgio},
        {"chkChoiceSaler", QStringLiteral("下单时,是否马上选推销员"), &SetRow::isChoiceSaler},
    };
    // The flags are laid out two per grid row, each spanning two columns: col goes 0, 2, then
    // wraps. The 8 flags therefore fill 4 rows.
    int col = 0;
    for (const auto &f : flags) {
        QCheckBox *box = flagBox(TabSheet1, f.caption, QString::fromLatin1(f.name));
        grid->addWidget(box, row, col, 1, 2);
        m_fields.flag(box, f.member);
        col += 2;
        if (col == 4) {
            col = 0;
            ++row;
        }
    }
    // isSaleTc sits outside the table because it shares a row with the 提成现金 amount box.
    QCheckBox *saleTcFlag = flagBox(TabSheet1, QStringLiteral("推销是否提成"), QStringLiteral("chkSaleTc"));
    grid->addWidget(saleTcFlag, row, 0, 1, 2);
    label(QStringLiteral("提成现金"), row, 2);
    grid->addWidget(saleTc, row, 3);
    ++row;
    auto *subject = new QHBoxLayout;
    subject->addWidget(btnKeMu);
    subject->addWidget(subjectId);
    subject->addWidget(subjectName, 1);
    grid->addLayout(subject, row, 0, 1, 4);
    // The empty row below the last one takes the extra height, so the fields stay at the top.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    m_fields.text(EdtTaoCaiID, &SetRow::TaoCaiID);
    m_fields.text(EdtTaoCaiName, &SetRow::TaoCaiName);
    m_fields.money(price, &SetRow::Price);
    m_fields.choice(cbUnit, &SetRow::UnitID);
    m_fields.money(rate, &SetRow::AgioRate);
    m_fields.money(lowest, &SetRow::LowerAgioRate);
    m_fields.flag(saleTcFlag, &SetRow::isSaleTc);
    m_fields.money(saleTc, &SetRow::SaleTcMoney);
    m_fields.code(subjectId, &SetRow::ReportTypeID, QStringLiteral("n"));
    m_fields.text(subjectName, &SetRow::ReportTypeName);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("套餐明细"));
    auto *partsLay = new QVBoxLayout(TabSheet2);
    gridParts = makeEditGrid(TabSheet2, QStringLiteral("gridParts"));
    partsLay->addWidget(gridParts);
    // The 提成方式 column is computed from isPercent by setPartPercentCaption and has no setter.
    m_parts = new PartModel(
        {partText(QStringLiteral("项目编码"), &SetPartRow::ItemID), partText(QStringLiteral("项目名称"), &SetPartRow::ItemName),
         partText(QStringLiteral("类型"), &SetPartRow::ItemTypeFlg), partText(QStringLiteral("单位"), &SetPartRow::UnitID),
         partAmount(QStringLiteral("数量"), &SetPartRow::Number),
         {QStringLiteral("提成方式"), PartModel::Kind::Text,
          [](const SetPartRow &r) { return QVariant(setPartPercentCaption(r.isPercent)); }},
         partAmount(QStringLiteral("项目提成"), &SetPartRow::XsePercent),
         partAmount(QStringLiteral("轮钟跳牌"), &SetPartRow::Percentage),
         partAmount(QStringLiteral("点钟"), &SetPartRow::DzPercentage),
         partAmount(QStringLiteral("Call钟"), &SetPartRow::KzPercentage),
         partAmount(QStringLiteral("场内留牌"), &SetPartRow::CnLpPercentage),
         partAmount(QStringLiteral("场外留牌"), &SetPartRow::CwLpPercentage)},
        this);
    // Every part edit is recorded as pending, which keeps isEditing true until a save or reload.
    m_parts->onEdited = [this](int r) { m_pendingParts.edit(r); };
    gridParts->setModel(m_parts);
    fitColumns(gridParts, 1);

    connect(btnNew, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnNewClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnNextClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnDelClick);
    connect(btnAddPart, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnAddPartClick);
    connect(btnDelPart, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnDelPartClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmPub_TaoCaiItemDetail::btnKeMuClick);
}

// Each call builds a new SetItems for the HotelID catalogue setting.
SetItems TFrmPub_TaoCaiItemDetail::setItems()
{
    return SetItems(db(), catalogueSetting(context(), "HotelID"));
}

void TFrmPub_TaoCaiItemDetail::showEvent(QShowEvent *e)
{
    TFrmPub_UntDoubleTable::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPub_TaoCaiItemDetail::FormShow()
{
    QStringList units;
    // The unit list is refilled on each FormShow, with each name used as both text and item data.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { units = setItems().unitNames(); });
    cbUnit->clear();
    for (const QString &u : units)
        cbUnit->addItem(u, u);
    PageControl1->setCurrentIndex(0);
    // A new set is started when the mode is "add", when there is no list, or when the list has no
    // current row.
    if (OpenMode == QLatin1String("add") || !SetQuery || !SetQuery->hasCurrent()) {
        NewSet();
        return;
    }
    // This is a copy; the list row changes only when save() stores it back.
    m_set = SetQuery->rows.at(SetQuery->current);
    LoadSetParts();
    // OldCode and OldName hold the stored code and name, which save() and btnDelClick pass on to
    // SetItems.
    OldCode = m_set.TaoCaiID.trimmed();
    OldName = m_set.TaoCaiName.trimmed();
}

void TFrmPub_TaoCaiItemDetail::NewSet()
{
    OldCode.clear();
    OldName.clear();
    PageControl1->setCurrentIndex(0);
    // The state is set to Insert, so save() inserts the set and isEditing is true from the start.
    m_set = setItems().newSet();
    m_parts->setRows({});
    m_pendingParts.clear();
    showSet();
    m_state = State::Insert;
    EdtTaoCaiID->setFocus();
}

void TFrmPub_TaoCaiItemDetail::LoadSetParts()
{
    QList<SetPartRow> parts;
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { parts = setItems().partsOf(m_set.TaoCaiID); });
    m_parts->setRows(parts);
    m_pendingParts.clear();
    // Loading replaces the parts and clears pending marks, so a freshly loaded set counts as
    // unedited.
    m_state = State::Browse;
    showSet();
}

void TFrmPub_TaoCaiItemDetail::showSet()
{
    m_fields.show(m_set);
}

void TFrmPub_TaoCaiItemDetail::edited()
{
    // Only Browse changes here; Insert stays Insert, so a new set is still inserted by its first
    // save.
    if (m_state == State::Browse)
        m_state = State::Edit;
}

void TFrmPub_TaoCaiItemDetail::btnNewClick()
{
    if (isEditing()) {
        prompter().information(kSaveFirst);
        return;
    }
    NewSet();
}

void TFrmPub_TaoCaiItemDetail::move(int step)
{
    if (isEditing()) {
        prompter().information(kSaveFirst);
        return;
    }
    // Without a list, or when stepList refuses the step, the shown set stays as it is.
    if (!SetQuery || !stepList(*SetQuery, step))
        return;
    m_set = SetQuery->rows.at(SetQuery->current);
    LoadSetParts();
    OldCode = m_set.TaoCaiID.trimmed();
    OldName = m_set.TaoCaiName.trimmed();
}

void TFrmPub_TaoCaiItemDetail::btnPriorClick()
{
    move(-1);
}

void TFrmPub_TaoCaiItemDetail::btnNextClick()
{
    move(1);
}

bool TFrmPub_TaoCaiItemDetail::save(bool quiet)
{
    // The fields are read into a copy, so a refused check or a failed store leaves m_set
    // untouched.
    SetRow row = m_set;
    m_fields.read(row);
    const Refusal refusal = SetItems::check(row);
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return false;
    }
    // inserting is captured before the state is reset, since it decides both the store and
    // storeInList.
    const bool inserting = m_state == State::Insert;
    // parts is handed to the store and then put back into the grid, so the grid shows whatever the
    // store left in it.
    QList<SetPartRow> parts = m_parts->rows();
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { setItems().save(row, inserting, OldCode, OldName, parts); }))
        return false;
    m_set = row;
    m_parts->setRows(parts);
    m_pendingParts.clear();
    m_state = State::Browse;
    // The list row is updated too, with inserting telling storeInList that the row is new.
    if (SetQuery)
        storeInList(*SetQuery, m_set, inserting);
    // The next save starts from what is stored now.
    OldCode = m_set.TaoCaiID;
    OldName = m_set.TaoCaiName;
    showSet();
    if (!quiet)
        prompter().information(QStringLiteral("保存成功!"));
    return true;
}

void TFrmPub_TaoCaiItemDetail::BtnSaveClick()
{
    save(false);
}

void TFrmPub_TaoCaiItemDetail::btnDelClick()
{
    // A set that has never been stored has nothing to delete.
    if (m_state == State::Insert)
        return;
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Warning, QStringLiteral("警告")))
        return;
    // The stored code is used, so an unsaved edit of the code box cannot point the delete at
    // another set; the set's own code is the fallback when OldCode is empty.
    const QString code = OldCode.isEmpty() ? m_set.TaoCaiID : OldCode;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { setItems().remove(code); }))
        return;
    if (SetQuery && SetQuery->hasCurrent()) {
        SetQuery->rows.removeAt(SetQuery->current);
        // The current row is clamped in the same way as on the list screen.
        SetQuery->current = qMin(SetQuery->current, int(SetQuery->rows.size()) - 1);
    }
    // Resetting to Browse with no pending rows makes isEditing false, so closeEvent does not save
    // the deleted set back.
    m_state = State::Browse;
    m_pendingParts.clear();
    close();
}

void TFrmPub_TaoCaiItemDetail::btnAddPartClick()
{
    // The code box is checked, not m_set, so a code that was typed but not saved also counts.
    if (EdtTaoCaiID->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请先输入套餐项目编码!"));
        return;
    }
    // The set is stored (with its checks) before it gets a part.
    if (isEditing() && !save(true))
        return;
    // Cancelling the item choice adds nothing.
    const ItemChoice item = chooseItem(context(), this, QStringLiteral("DishSet"));
    if (!item.chosen())
        return;
    SetPartRow part;
    runScreenAction(prompter(), QStringLiteral("新增失败!"), [&] {
        part = setItems().newPart(m_set.TaoCaiID, item.ItemID, item.ItemName, item.ItemKind, item.UnitID);
    });
    // The new row is marked as added, so closing without saving removes it again.
    const int at = m_parts->appendRow(part);
    m_pendingParts.add(at);
    PageControl1->setCurrentWidget(TabSheet2);
    gridParts->selectRow(at);
}

void TFrmPub_TaoCaiItemDetail::btnDelPartClick()
{
    // With no current cell the row is -1, which isRow rejects.
    const int r = gridParts->currentIndex().row();
    if (!m_parts->isRow(r))
        return;
    const SetPartRow part = m_parts->row(r);
    // A part with RowID 0 is only removed from the grid. Any other part is first deleted in the
    // database and stays in the grid if that fails.
    if (part.RowID != 0
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { setItems().removePart(part.RowID); }))
        return;
    // The pending marks are told of the removal before the row itself goes.
    m_pendingParts.removed(r);
    m_parts->removeRowAt(r);
}

void TFrmPub_TaoCaiItemDetail::btnKeMuClick()
{
    const SubjectChoice subject = chooseSubject(context(), this);
    // A cancelled choice, or one missing either the ID or the name, changes nothing.
    if (subject.ChosenID.isEmpty() || subject.ChosenName.isEmpty())
        return;
    // The subject boxes are local to the constructor, so they are found here by object name.
    findChild<QLineEdit *>(QStringLiteral("EdtReportTypeID"))->setText(subject.ChosenID);
    findChild<QLineEdit *>(QStringLiteral("EdtReportTypeName"))->setText(subject.ChosenName);
    // Marking the set edited makes close and the next save store the chosen subject.
    edited();
}

void TFrmPub_TaoCaiItemDetail::closeEvent(QCloseEvent *e)
{
    // Edits of a stored set and its stored parts are kept; a new set and
    // parts added since the last save are not stored by closing.
    if (m_state != State::Insert && isEditing()) {
        // Rows are walked from the end, so removing one never shifts rows still to be checked. For
        // example, with new rows 2 and 3, row 3 goes first, then row 2.
        for (int r = m_parts->rowCount() - 1; r >= 0; --r)
            if (m_pendingParts.isNew(r)) {
                m_pendingParts.removed(r);
                m_parts->removeRowAt(r);
            }
        // If the checks refuse the set, the refusal is still shown even though the save is quiet,
        // and the window closes anyway.
        save(true);
    }
    // The state and pending marks are reset, so the next showing starts clean.
    m_state = State::Browse;
    m_pendingParts.clear();
    TFrmPub_UntDoubleTable::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntPub_TaoCaiItemDetail.cpp"
