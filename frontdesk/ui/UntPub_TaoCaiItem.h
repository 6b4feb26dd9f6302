#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/FrontdeskData.h"
#include "frontdesk/SetItems.h"

#include <functional>

class QGroupBox;
class QTableView;

namespace lumba::frontdesk {

// 套菜设置: the set items in code order; 新增 and 编辑 (or a double click)
// open the editor on the list's rows, 删除 deletes the set with its parts
// and its special prices.
class TFrmPub_TaoCaiItem : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmPub_TaoCaiItem(AppContext &ctx, QWidget *parent = nullptr);

    QGroupBox *gbItems = nullptr;
    QTableView *gridItem = nullptr;

    // How the editor is shown; tests replace it so that nothing blocks.
    std::function<void(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { f->ShowModal(); };

    void FormShow();
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void btnDelClick();
    void ShowSetEditor(const QString &mode);

    WorkingList<SetRow> &sets() { return m_sets; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showList();

    RowTableModel<SetRow> *m_model = nullptr;
    WorkingList<SetRow> m_sets;
    bool m_shown = false;
};

} // namespace lumba::frontdesk
