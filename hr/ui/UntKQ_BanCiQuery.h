#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/ui/ShiftGrid.h"

class QTableView;

namespace lumba::hr {

// The read-only view of one shift ("班次查询"): the caller sets BcNo.
class TFrmKQ_BanCiQuery : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_BanCiQuery(AppContext &ctx, QWidget *parent = nullptr);

    QString BcNo;
    QTableView *grid = nullptr;
    ShiftModel *model() const { return m_model; }

protected:
    void firstShow() override;

private:
    ShiftModel *m_model = nullptr;
};

} // namespace lumba::hr
