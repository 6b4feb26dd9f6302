#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/HrQuery.h"

#include <functional>

class QAbstractItemModel;
class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::hr {

// The base of the HR lists: the list window with the company and
// department tree on the right, "查询" (the query panel), "打印" (the
// grid's print preview) and "导出数据"; "保存" is captioned "编辑" and
// opens the editor of the current row. A derived list puts its grid into
// listArea and binds the buttons.
class TFrmPub_UntHRrightMain : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmPub_UntHRrightMain(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnFind = nullptr;
    QPushButton *btnPrintGrid = nullptr;
    QPushButton *btnExport = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QWidget *listArea = nullptr;
    QTreeWidget *Tv = nullptr;

    // The key and text of the node last chosen in the tree.
    QString NodeCode;
    QString NodeName;

    void BuildCorpTree();
    // Shows the query panel on the page; OK hands the page's statement to
    // `reopen`, which replaces the list's rows with it.
    void OpenQueryForm(const QString &pageKey, const std::function<void(const HrListQuery &)> &reopen);
    // The print preview of the grid's model under the report title.
    void PrintGrid(const QAbstractItemModel &model, const QStringList &title);

protected:
    void showEvent(QShowEvent *e) override;
    // The tree's node changed: NodeCode and NodeName are set; the list reacts.
    virtual void tvChange(QTreeWidgetItem *) {}

private:
    bool m_treeBuilt = false;
};

// Adds a button to a window's top bar "Panel1", before the given button
// (at the end when null).
QPushButton *insertBarButton(QWidget *bar, const char *objectName, const QString &caption, QPushButton *before);

} // namespace lumba::hr
