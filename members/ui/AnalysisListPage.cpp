/*
 * Lays out the page shared by the member analysis lists on a right-side window frame. It
 * re-captions the bar buttons and moves btnDel to the front, then fills the first tab page with a
 * titled group box holding a grid. The grid shows the caller's rows through a sort proxy owned by
 * the window, and a TitleSortCycle on that grid drives the sorting from title clicks.
 */
#include "members/ui/AnalysisListPage.h"

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowGrid.h"
#include "core/ui/TitleSortCycle.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace lumba::members {

AnalysisListPage buildAnalysisListPage(TFrmPub_UntRightMain &w, const QString &groupTitle, QAbstractItemModel *rows)
{
    w.btnDel->setText(QStringLiteral("查询"));
    w.btnAdd->setText(QStringLiteral("导出"));
    w.BtnSave->setText(QStringLiteral("打印"));
    // "查询" first, as the analyses' bars read.
    if (auto *bar = qobject_cast<QBoxLayout *>(w.Panel1->layout())) {
        bar->removeWidget(w.btnDel);
        bar->insertWidget(0, w.btnDel);
    }
    AnalysisListPage p;
    auto *lay = new QVBoxLayout(w.TabSheet1);
    lay->setContentsMargins(4, 4, 4, 4);
    p.group = new QGroupBox(groupTitle, w.TabSheet1);
    p.group->setObjectName(QStringLiteral("GroupBox"));
    auto *inner = new QVBoxLayout(p.group);
    inner->setContentsMargins(4, 4, 4, 4);
    p.proxy = new QSortFilterProxyModel(&w);
    p.proxy->setSourceModel(rows);
    // Rows sort by the data the model gives for EditRole rather than by the text shown, so amounts
    // order as values.
    p.proxy->setSortRole(Qt::EditRole);
    p.grid = makeRowGrid(p.group, QStringLiteral("MemberDBGrid"));
    p.grid->setModel(p.proxy);
    p.grid->horizontalHeader()->setStretchLastSection(true);
    p.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    inner->addWidget(p.grid);
    lay->addWidget(p.group, 1);
    p.sort = new TitleSortCycle(p.grid, p.proxy);
    return p;
}

} // namespace lumba::members
