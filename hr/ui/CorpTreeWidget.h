#pragma once

#include "hr/CorpTree.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class AppContext;
}

namespace lumba::hr {

// Fills a tree control with the company and department tree of the
// operator's company (Part of every HR window): each item keeps its node
// key under Qt::UserRole; the whole tree is expanded. A tree that cannot
// be read stays empty, and the failure is logged.
void fillCorpTree(QTreeWidget *tree, AppContext &ctx, bool withDepartments);
// The node key of a tree item; empty for none.
QString nodeKeyOf(const QTreeWidgetItem *item);
// Makes a tree control look as the HR windows have it: read-only, whole
// rows, no root lines.
void styleCorpTree(QTreeWidget *tree);

} // namespace lumba::hr
