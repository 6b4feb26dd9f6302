/*
 * A modal dialog for choosing one warehouse. The tree of the configured hotel's branches and
 * warehouses fills on first show, and selecting a node records its key and text as the tentative
 * choice. 确定, Enter in the mnemonic box or a double-click hands the typed code and the selected
 * node key to chooseWarehouse. Only an outcome of Chosen fills HotelID, WarehouseID and
 * WarehouseName and accepts; closing by any other way empties the choice.
 */
#include "stock/ui/UntCK_WarehouseChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "stock/StockPicks.h"
#include "stock/StockSettings.h"
#include "stock/ui/StockTrees.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

QString stockSetting(AppContext &ctx, const char *column)
{
    // Without a loaded data module the setting is an empty string.
    return ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_system.text(QString::fromLatin1(column)) : QString();
}

TFrmCK_WarehouseChoice::TFrmCK_WarehouseChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_WarehouseChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择仓库"));
    resize(460, 560);
    // Enter does not move focus to the next box; it is caught by the event filter on the mnemonic
    // box. Esc closes the dialog through reject().
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("★仓库助记码"), this);
    EdtCkHlpCode = new QLineEdit(this);
    EdtCkHlpCode->setObjectName(QStringLiteral("EdtCkHlpCode"));
    EdtCkHlpCode->setMinimumHeight(36);
    // The dialog filters the mnemonic box's own key presses; see eventFilter.
    EdtCkHlpCode->installEventFilter(this);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnOK, btnClose})
        b->setMinimumSize(80, 36);
    top->addWidget(label);
    top->addWidget(EdtCkHlpCode, 1);
    top->addWidget(btnOK);
    top->addWidget(btnClose);
    outer->addLayout(top);
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    outer->addWidget(Tv, 1);

    connect(btnOK, &QPushButton::clicked, this, &TFrmCK_WarehouseChoice::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCK_WarehouseChoice::btnCloseClick);
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    // A double-click first records the clicked node, so 确定 sees it as the current item.
    connect(Tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        TvChange(item);
        btnOKClick();
    });
}

void TFrmCK_WarehouseChoice::firstShow()
{
    LoadWarehouseTree();
    EdtCkHlpCode->setFocus();
}

void TFrmCK_WarehouseChoice::LoadWarehouseTree()
{
    // Blocking signals keeps the fill from calling TvChange; the choice stays empty until the
    // operator moves in the tree.
    const QSignalBlocker block(Tv);
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("warehouse tree"), [&] {
        // The branch comes from the settings row's HotelID. If reading fails, it is logged and the
        // tree stays empty.
        nodes = StockSettings(db(), context().session, context().clock).warehouseTree(stockSetting(context(), "HotelID"));
    });
    fillStockTree(Tv, nodes);
    Tv->expandAll();
}

void TFrmCK_WarehouseChoice::TvChange(QTreeWidgetItem *item)
{
    // A null item arrives when the tree loses its current item, for example while it is being
    // cleared.
    if (!item)
        return;
    item->setExpanded(true);
    // This is only the tentative choice; a successful 确定 overwrites it with the values
    // chooseWarehouse returns.
    WarehouseID = stockNodeKey(item);
    WarehouseName = item->text(0);
}

void TFrmCK_WarehouseChoice::btnOKClick()
{
    // On failure, screenResult shows "操作失败!" and gives an empty result, so nothing changes and the
    // dialog stays open.
    const auto pick = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return chooseWarehouse(db(), EdtCkHlpCode->text(), stockNodeKey(Tv->currentItem()));
    });
    if (!pick)
        return;
    // A refusal is explained to the operator, and the code is selected again so a new one can be
    // typed over it.
    if (pick->outcome != WarehousePick::Outcome::Chosen) {
        prompter().information(WarehousePick::refusalText(pick->outcome));
        EdtCkHlpCode->setFocus();
        EdtCkHlpCode->selectAll();
        return;
    }
    HotelID = pick->HotelID;
    WarehouseID = pick->WarehouseID;
    WarehouseName = pick->WarehouseName;
    accept();
}

void TFrmCK_WarehouseChoice::btnCloseClick()
{
    reject();
}

void TFrmCK_WarehouseChoice::reject()
{
    // The choice is emptied so that a caller testing both fields sees no warehouse after Esc, 关闭
    // or the close button.
    WarehouseID.clear();
    WarehouseName.clear();
    TFrmPub_UntLogoForm::reject();
}

bool TFrmCK_WarehouseChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == EdtCkHlpCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            // Returning true consumes the key, so Return in the box only runs 确定 once and goes no
            // further.
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_WarehouseChoice.cpp"
