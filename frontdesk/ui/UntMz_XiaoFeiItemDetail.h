#pragma once

#include "frontdesk/ServiceItems.h"
#include "frontdesk/ui/CatalogueEditor.h"
#include "frontdesk/ui/FieldBinder.h"

#include <functional>
#include <memory>

class QButtonGroup;

namespace Ui {
class XiaoFeiItemPages;
}

namespace lumba::frontdesk {

class BindPage;
struct FrontdeskData;

// 普通消费项目设置: the editor of one service item on three pages (basic
// data, related settings, bound items). It edits the current row of the
// front desk's item list (OpenMode "mod") or a new item ("add"); a shown
// item counts as being edited until it is saved.
class TFrmMz_XiaoFeiItemDetail : public TFrmCatalogueEditor
{
    Q_OBJECT
public:
    explicit TFrmMz_XiaoFeiItemDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_XiaoFeiItemDetail() override;

    Ui::XiaoFeiItemPages *ui() const { return m_ui.get(); }

    void FormShow() override;
    void NewItem() override;
    void LoadBindItems(const QString &code);
    void pgcChange();
    void EdtPercentModeClick();
    void btnKeMuClick();
    void BtnSaveClick();
    // The item as the controls show it now.
    ServiceItemRow shownItem() const;
    // The bound items' page (its picker is what tests answer).
    BindPage *bindPage() const { return m_bindPage; }

protected:
    bool moveCurrent(int step) override;
    void showCurrent() override;

private:
    void buildPages();
    void bindFields();
    void fillLists();
    void showItem(const ServiceItemRow &row);
    void rememberOldNames();
    void syncTwin(QDoubleSpinBox *from, QDoubleSpinBox *to);
    QString percentMode() const;

    std::unique_ptr<Ui::XiaoFeiItemPages> m_ui;
    FrontdeskData &m_data;
    ServiceItems m_items;
    FieldBinder<ServiceItemRow> m_fields;
    ServiceItemRow m_row;
    BindPage *m_bindPage = nullptr;
    QButtonGroup *m_percentGroup = nullptr;
    QButtonGroup *m_bindSwitch = nullptr;
};

} // namespace lumba::frontdesk
