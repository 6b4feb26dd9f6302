/*
 * Shows the goods type tree as a modal picker. firstShow loads the tree variant chosen by
 * ChoiceMode and preselects the key of the last node read. TvChange records the key and caption of
 * whichever node becomes current; a double-click does the same and then confirms. btnOKClick
 * accepts only with a non-empty GoodsTypeID, while reject, reached through 退出, clears both
 * outputs.
 */
#include "stock/ui/UntCK_GoodsTypeChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "stock/GoodsMaster.h"
#include "stock/ui/StockTrees.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_GoodsTypeChoice::TFrmCK_GoodsTypeChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsTypeChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择货品类别"));
    resize(380, 520);
    setEnterMovesFocus(false);
    auto *outer = new QVBoxLayout(this);
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    outer->addWidget(Tv, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnOK, btnExit}) {
        b->setMinimumSize(90, 36);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    connect(Tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        TvChange(item);
        btnOKClick();
    });
    connect(btnOK, &QPushButton::clicked, this, &TFrmCK_GoodsTypeChoice::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmCK_GoodsTypeChoice::btnExitClick);
}

void TFrmCK_GoodsTypeChoice::firstShow()
{
    // Any ChoiceMode other than exactly "CK", including an empty one, selects TypeChoiceOther.
    const TypeTree which = ChoiceMode == QLatin1String("CK") ? TypeTree::TypeChoiceCK : TypeTree::TypeChoiceOther;
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("goods type tree"),
               [&] { nodes = GoodsMaster(db(), context().session, context().clock).typeTree(which); });
    // Signals are blocked so that filling the tree does not run TvChange.
    const QSignalBlocker block(Tv);
    fillStockTree(Tv, nodes);
    if (Tv->topLevelItemCount() > 0)
        Tv->topLevelItem(Tv->topLevelItemCount() - 1)->setExpanded(true);
    // Until a node is chosen, the last type read (at any level), without its name.
    GoodsTypeID = nodes.isEmpty() ? QString() : nodes.last().key;
    GoodsTypeName.clear();
}

void TFrmCK_GoodsTypeChoice::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    GoodsTypeID = stockNodeKey(item);
    GoodsTypeName = item->text(0);
}

void TFrmCK_GoodsTypeChoice::btnOKClick()
{
    // The ID is empty only when no nodes were read and none was picked.
    if (GoodsTypeID.isEmpty()) {
        prompter().information(QStringLiteral("请先选择一个类别!"));
        return;
    }
    accept();
}

void TFrmCK_GoodsTypeChoice::btnExitClick()
{
    reject();
}

void TFrmCK_GoodsTypeChoice::reject()
{
    // Both outputs are cleared before the base reject, so a caller that checks them sees no
    // choice.
    GoodsTypeID.clear();
    GoodsTypeName.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsTypeChoice.cpp"
