#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/ui/ShiftGrid.h"

class QPushButton;
class QTableView;

namespace lumba::hr {

// The shift picker ("选择班次"). The caller presets the code and name and
// reads them back: "确定" or a double-click on a shift with a code gives
// that shift, "取消" empties both, "退出", Esc and the close box leave them
// as preset.
class TFrmKQ_BanCiSelect : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_BanCiSelect(AppContext &ctx, QWidget *parent = nullptr);

    QString BcNo;
    QString BcName;

    QPushButton *btnQuit = nullptr; // "退出"
    QTableView *grid = nullptr;
    ShiftModel *model() const { return m_model; }

    void BtnSaveClick();
    void BtnExitClick();

protected:
    void firstShow() override;

private:
    ShiftModel *m_model = nullptr;
};

} // namespace lumba::hr
