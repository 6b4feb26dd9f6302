/*
 * Builds the base HR list window. The constructor renames the save button, adds three bar buttons
 * before the exit button, and lays the group box out with the list area stretching to the left of
 * a fixed-width company tree. A change of tree node sets NodeCode and NodeName, then calls the
 * virtual tvChange. The tree is filled on the first show only, with its signals blocked. The query
 * and print helpers pass the window's context on to the query panel and the grid preview.
 */
#include "hr/ui/UntPub_UntHRrightMain.h"
#include "core/ui/WindowFrame.h"
#include "hr/ui/CorpTreeWidget.h"
#include "core/ui/reports/GridPrinter.h"
#include "hr/ui/UntHR_QryInFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::hr {

QPushButton *insertBarButton(QWidget *bar, const char *objectName, const QString &caption, QPushButton *before)
{
    // Forwards to the lumba:: overload, which takes the `before` button ahead of the name.
    return lumba::insertBarButton(bar, before, QLatin1String(objectName), caption);
}

TFrmPub_UntHRrightMain::TFrmPub_UntHRrightMain(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    BtnSave->setText(QStringLiteral("编辑"));
    // Each button goes in before BtnExit, so the bar ends up in the order 查询, 打印, 导出数据, then the
    // exit button.
    btnFind = insertBarButton(Panel1, "btnFind", QStringLiteral("查询"), BtnExit);
    btnPrintGrid = insertBarButton(Panel1, "btnPrintGrid", QStringLiteral("打印"), BtnExit);
    btnExport = insertBarButton(Panel1, "btnExport", QStringLiteral("导出数据"), BtnExit);

    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    page->addWidget(GroupBox1);
    auto *row = new QHBoxLayout(GroupBox1);
    row->setContentsMargins(2, 2, 2, 2);
    listArea = new QWidget(GroupBox1);
    listArea->setObjectName(QStringLiteral("listArea"));
    // Stretch 1 gives the list all the width the 141-pixel tree leaves.
    row->addWidget(listArea, 1);
    Tv = new QTreeWidget(GroupBox1);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleCorpTree(Tv);
    Tv->setFixedWidth(141);
    row->addWidget(Tv);

    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // With no current item (the tree cleared), NodeCode and NodeName keep the last node
        // chosen.
        if (!item)
            return;
        NodeCode = nodeKeyOf(item);
        NodeName = item->text(0);
        tvChange(item);
    });
}

void TFrmPub_UntHRrightMain::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The flag keeps the tree from being refilled when the window is hidden and shown again.
    if (!m_treeBuilt) {
        m_treeBuilt = true;
        BuildCorpTree();
    }
}

void TFrmPub_UntHRrightMain::BuildCorpTree()
{
    // The blocker stops currentItemChanged during the fill, so tvChange does not run and NodeCode
    // stays empty until the user picks a node.
    const QSignalBlocker block(Tv);
    fillCorpTree(Tv, context(), true);
}

void TFrmPub_UntHRrightMain::OpenQueryForm(const QString &pageKey, const std::function<void(const HrListQuery &)> &reopen)
{
    TFrmHR_QryInFrm panel(context(), this);
    panel.PageName = pageKey;
    panel.reopenList = reopen;
    // The panel is a stack object, so it is destroyed when this method returns.
    panel.ShowModal();
}

void TFrmPub_UntHRrightMain::PrintGrid(const QAbstractItemModel &model, const QStringList &title)
{
    previewGrid(context(), this, model, title);
}

} // namespace lumba::hr

#include "moc_UntPub_UntHRrightMain.cpp"
