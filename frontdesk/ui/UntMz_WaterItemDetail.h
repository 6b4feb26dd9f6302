#pragma once

#include "frontdesk/BarGoods.h"
#include "frontdesk/ui/CatalogueEditor.h"
#include "frontdesk/ui/FieldBinder.h"

#include <functional>
#include <memory>

class QButtonGroup;

namespace Ui {
class WaterItemPages;
}

namespace lumba::frontdesk {

class BindPage;
struct FrontdeskData;

// 库存类商品: the editor of one bar good with its sale settings and bound
// items, on the current row of the bar goods list ("mod") or a new good
// ("add"). A good shown is not being edited until something is typed.
class TFrmMz_WaterItemDetail : public TFrmCatalogueEditor
{
    Q_OBJECT
public:
    explicit TFrmMz_WaterItemDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaterItemDetail() override;

    Ui::WaterItemPages *ui() const { return m_ui.get(); }
    void FormShow() override;
    void NewItem() override;
    void LoadSaleSettings();
    void EdtPercentModeClick();
    void BtnExitClick();
    void btnKeMuClick();
    void BtnSaveClick();

    BarGoodRow shownGood() const;
    WaterPriceRow shownSale() const;
    BindPage *bindPage() const { return m_bindPage; }

protected:
    bool moveCurrent(int step) override;
    void showCurrent() override;

private:
    void buildPages();
    void bindFields();
    void fillLists();
    void rememberOldNames();

    std::unique_ptr<Ui::WaterItemPages> m_ui;
    FrontdeskData &m_data;
    BarGoods m_goods;
    FieldBinder<BarGoodRow> m_goodFields;
    FieldBinder<WaterPriceRow> m_saleFields;
    BarGoodRow m_good;
    WaterPriceRow m_sale;
    BindPage *m_bindPage = nullptr;
    QButtonGroup *m_percentGroup = nullptr;
    QButtonGroup *m_bindSwitch = nullptr;
};

} // namespace lumba::frontdesk
