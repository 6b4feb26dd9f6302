#pragma once

#include "stock/ui/MovementWindow.h"

namespace lumba::stock {

// The goods in/out/balance summary ("仓库库存汇总" by goods type): the
// warehouse summary over every warehouse for the goods of the chosen type
// and its sub-types, counting in its period only what enters or leaves
// the store's stock (no transfers, no production departments' moves),
// while its opening stock counts every movement.
class TFrmCK_GoodsByJxc : public MovementWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByJxc(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void firstShow() override;
    QList<TreeNode> treeNodes() override;
    void expandTree() override;
    QList<MovementRow> report(const QString &key, const QString &start, const QString &end) override;
    QString captionFor(const QString &nodeText) const override;
    QString titleFor(const QString &nodeText) const override;
};

} // namespace lumba::stock
