#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/ui/ShiftGrid.h"

class QTableView;

namespace lumba::hr {

// The shift list ("班次资料"): every shift of every store; 新增 and 编辑
// (or a double-click) open the shift editor, 删除 deletes the current
// shift after the question.
class TFrmKQ_BanCi : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmKQ_BanCi(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *grid = nullptr;
    ShiftModel *model() const { return m_model; }

    void btnAddClick();
    void BtnSaveClick();
    void btnDelClick();
    // Reads the shifts again, keeping the current one when it is still there.
    void OpenShiftList();

protected:
    void firstShow() override;

private:
    void ShowDetail(const QString &mode);

    ShiftModel *m_model = nullptr;
};

} // namespace lumba::hr
