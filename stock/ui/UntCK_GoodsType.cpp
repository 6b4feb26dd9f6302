/*
 * Edits the goods type tree, with the tree on the left and the fields of the current type on the
 * right. TvChange records CurrentTypeID and refills the fields through showType. startNew asks
 * GoodsMaster for the next code and switches the form to inserting, with m_parent holding the
 * parent code. BtnSaveClick writes m_row plus the edited fields and, on success, reloads the tree
 * and a type. m_row, m_inserting and m_parent are shared by these steps. showType resets
 * m_inserting, so any reload ends an unsaved insert.
 */
#include "stock/ui/UntCK_GoodsType.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/ui/StockTrees.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_GoodsType::TFrmCK_GoodsType(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsType"));
    setWindowTitle(QStringLiteral("货品类别定义"));
    resize(900, 600);
    btnAdd->setText(QStringLiteral("新增父类"));
    // The child button goes into the bar just before btnDel.
    btnAddChild = insertBarButton(Panel1, btnDel, "btnAddChild", QStringLiteral("新增子类"));
    pgc->setTabText(0, QStringLiteral("货品类别定义"));

    auto *page = new QHBoxLayout(TabSheet1);
    auto *treeBox = new QGroupBox(QStringLiteral("货品类别结构"), TabSheet1);
    auto *treeLayout = new QVBoxLayout(treeBox);
    Tv = new QTreeWidget(treeBox);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    treeLayout->addWidget(Tv);
    treeBox->setMinimumWidth(300);
    page->addWidget(treeBox, 1);

    auto *right = new QVBoxLayout;
    auto *fieldBox = new QGroupBox(QStringLiteral("货品类别名称"), TabSheet1);
    auto *form = new QFormLayout(fieldBox);
    const auto edit = [&](const char *name) {
        auto *e = new QLineEdit(fieldBox);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(32);
        return e;
    };
    EdtGoodsTypeName = edit("EdtGoodsTypeName");
    EdtGoodsTypeID = edit("EdtGoodsTypeID");
    // The code field is read-only because its value comes from NextTypeCode.
    EdtGoodsTypeID->setReadOnly(true);
    EdtHpHlpCode = edit("EdtHpHlpCode");
    form->addRow(QStringLiteral("货品类别名称"), EdtGoodsTypeName);
    form->addRow(QStringLiteral("货品类别编码"), EdtGoodsTypeID);
    form->addRow(QStringLiteral("货品类别助记码"), EdtHpHlpCode);
    ChkTypeFlag = new QCheckBox(QStringLiteral("是否是前台库存类项目类别"), fieldBox);
    ChkTypeFlag->setObjectName(QStringLiteral("ChkTypeFlag"));
    ChkTypeFlag->setMinimumHeight(32);
    // The flag box stays hidden until TvChange selects a type whose ID starts with 0000.
    ChkTypeFlag->hide();
    form->addRow(QString(), ChkTypeFlag);
    right->addWidget(fieldBox);
    auto *note = new QLabel(QStringLiteral("1、货品类别层次结构级数不能超过四级\n"
                                           "2、强烈建议货品类别代码以0000开头的是前\n"
                                           "台库存类项目类别编码\n"
                                           "3、货品类别编码由系统自动产生,每个货品\n"
                                           "类别对应一个唯一的货品类别代码\n"
                                           "4、货品类别助记码由用户自己输入,每个货\n"
                                           "品类别的助记码不能重复"),
                            TabSheet1);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: #a03020;"));
    right->addWidget(note);
    right->addStretch();
    page->addLayout(right, 1);

    // A lambda drops the signal's previous-item argument.
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCK_GoodsType::btnAddParentClick);
    connect(btnAddChild, &QPushButton::clicked, this, &TFrmCK_GoodsType::btnAddChildClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_GoodsType::BtnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_GoodsType::btnDelClick);
}

// A new GoodsMaster is built on each call from the current database, session and clock.
GoodsMaster TFrmCK_GoodsType::master()
{
    return GoodsMaster(db(), context().session, context().clock);
}

void TFrmCK_GoodsType::firstShow()
{
    // LoadTree sets CurrentTypeID to the first top-level node, so the first show displays that
    // type.
    LoadTree();
    showType(CurrentTypeID);
}

void TFrmCK_GoodsType::LoadTree()
{
    QList<TreeNode> nodes;
    // If the read fails, nodes stays empty and the tree is cleared.
    runQuietly(QStringLiteral("goods type tree"), [&] { nodes = master().typeTree(TypeTree::TypeEditor); });
    // Signals are blocked so that filling the tree does not run TvChange for each new current
    // item.
    const QSignalBlocker block(Tv);
    fillStockTree(Tv, nodes);
    if (Tv->topLevelItemCount() > 0)
        Tv->topLevelItem(Tv->topLevelItemCount() - 1)->setExpanded(true);
    // The key of the first top-level node, or empty for an empty tree. Because save and delete
    // call this before showType, the form then shows that first type.
    CurrentTypeID = Tv->topLevelItemCount() > 0 ? stockNodeKey(Tv->topLevelItem(0)) : QString();
}

void TFrmCK_GoodsType::showType(const QString &goodsTypeID)
{
    std::optional<GoodsTypeRow> row;
    // For an unknown ID or a failed read, row stays empty, and the default GoodsTypeRow blanks
    // every field.
    runQuietly(QStringLiteral("goods type"), [&] { row = master().type(goodsTypeID); });
    // Showing a stored type ends any pending insert.
    m_inserting = false;
    m_row = row.value_or(GoodsTypeRow{});
    EdtGoodsTypeName->setText(m_row.GoodsTypeName);
    EdtGoodsTypeID->setText(m_row.GoodsTypeID);
    EdtHpHlpCode->setText(m_row.HpHlpCode);
    // Only a TypeFlag of YJL, in any letter case, checks the box.
    ChkTypeFlag->setChecked(m_row.TypeFlag.compare(QLatin1String("YJL"), Qt::CaseInsensitive) == 0);
}

void TFrmCK_GoodsType::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    CurrentTypeID = stockNodeKey(item);
    showType(CurrentTypeID);
    // Only the front desk's family lets its flag be changed.
    ChkTypeFlag->setVisible(CurrentTypeID.startsWith(QLatin1String("0000")));
}

void TFrmCK_GoodsType::startNew(QString parent)
{
    QString refusal;
    std::optional<QString> code;
    // If the call fails, runScreenAction has already reported it. An empty code means GoodsMaster
    // refused, with its reason in refusal.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { code = master().NextTypeCode(parent, &refusal); }))
        return;
    if (!code) {
        prompter().information(refusal);
        return;
    }
    // The code shown is what the save will most likely draw; the save
    // draws it again so that two workstations never share one.
    CurrentTypeID = *code;
    // m_parent is empty for a new top-level type.
    m_parent = parent;
    m_inserting = true;
    m_row = GoodsTypeRow{};
    m_row.GoodsTypeID = *code;
    EdtGoodsTypeName->clear();
    EdtGoodsTypeID->setText(*code);
    EdtHpHlpCode->clear();
    ChkTypeFlag->setChecked(false);
    EdtGoodsTypeName->setFocus();
}

void TFrmCK_GoodsType::btnAddParentClick()
{
    startNew(QString());
    // For a new parent the flag stays hidden, so BtnSaveClick leaves TypeFlag at its default.
    ChkTypeFlag->hide();
}

void TFrmCK_GoodsType::btnAddChildClick()
{
    // While a new type is pending, 新增子类 reuses that pending type's parent, so the new code becomes
    // its sibling. Otherwise the current type is the parent.
    startNew(m_inserting ? m_parent : CurrentTypeID);
}

void TFrmCK_GoodsType::BtnSaveClick()
{
    GoodsTypeRow row = m_row;
    row.GoodsTypeName = EdtGoodsTypeName->text();
    row.HpHlpCode = EdtHpHlpCode->text();
    // The flag is written only when its box is visible, as YJL when checked and CK when not.
    if (!ChkTypeFlag->isHidden())
        row.TypeFlag = ChkTypeFlag->isChecked() ? QStringLiteral("YJL") : QStringLiteral("CK");
    // An empty ID outside inserting means no stored type is shown.
    if (!m_inserting && row.GoodsTypeID.isEmpty()) {
        prompter().information(QStringLiteral("资料库为空，不可保存!"));
        return;
    }
    std::optional<MasterResult> result;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { result = master().saveType(row, m_inserting, m_parent); }))
        return;
    // On a refusal the form keeps what was typed, and focus returns to the name.
    if (!result->done()) {
        prompter().information(result->refusal);
        EdtGoodsTypeName->setFocus();
        return;
    }
    LoadTree();
    showType(CurrentTypeID);
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCK_GoodsType::btnDelClick()
{
    if (m_inserting || CurrentTypeID.isEmpty()) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    std::optional<MasterResult> first;
    // The refusal check runs before the confirmation, so the question is only asked for a type
    // that may be deleted.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { first = master().typeDeleteRefusal(CurrentTypeID); }))
        return;
    if (!first->done()) {
        prompter().information(first->refusal);
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("删除该类别会删除该类别下的货品,您真的要删除吗?")))
        return;
    std::optional<MasterResult> result;
    // deleteType can still refuse, for example if the data changed after the first check.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { result = master().deleteType(CurrentTypeID); }))
        return;
    if (!result->done()) {
        prompter().information(result->refusal);
        return;
    }
    LoadTree();
    showType(CurrentTypeID);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsType.cpp"
