#pragma once

#include "stock/ui/MovementWindow.h"

namespace lumba::stock {

// The warehouse movement summary ("仓库库存汇总"): for the chosen warehouse
// and its sub-warehouses, each goods item's opening stock, its movements
// of the period by kind, the stock-taking differences and the closing
// stock, valued at the moving-average price now.
class TFrmCK_GoodsByCk : public MovementWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByCk(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void firstShow() override;
    QList<TreeNode> treeNodes() override;
    void expandTree() override;
    QList<MovementRow> report(const QString &key, const QString &start, const QString &end) override;
    QString captionFor(const QString &nodeText) const override;
    QString titleFor(const QString &nodeText) const override;
};

} // namespace lumba::stock
