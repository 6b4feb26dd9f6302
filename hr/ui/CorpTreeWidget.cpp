/*
 * Fills and styles the company tree control of the HR windows. fillCorpTree reads the tree through
 * buildCorpTree and mirrors it into tree items recursively through addNode; each item carries its
 * node key under Qt::UserRole, which nodeKeyOf reads back.
 */
#include "hr/ui/CorpTreeWidget.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace lumba::hr {

namespace {

void addNode(QTreeWidgetItem *parent, const CorpTreeNode &node)
{
    auto *item = new QTreeWidgetItem(parent, {node.text});
    item->setData(0, Qt::UserRole, node.key);
    for (const CorpTreeNode &c : node.children)
        addNode(item, c);
}

} // namespace

void styleCorpTree(QTreeWidget *tree)
{
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIndentation(16);
    tree->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 30px; }"));
}

void fillCorpTree(QTreeWidget *tree, AppContext &ctx, bool withDepartments)
{
    // Cleared first, so a refill replaces the items rather than adding to them.
    tree->clear();
    std::optional<CorpTreeNode> root;
    runQuietly(QStringLiteral("HR company tree"),
               [&] { root = buildCorpTree(ctx.db(), ctx.session.hotelId(), withDepartments); });
    // When runQuietly leaves root unset, the cleared tree stays empty.
    if (!root)
        return;
    auto *top = new QTreeWidgetItem(tree, {root->text});
    top->setData(0, Qt::UserRole, root->key);
    for (const CorpTreeNode &c : root->children)
        addNode(top, c);
    tree->expandAll();
}

QString nodeKeyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

} // namespace lumba::hr
