/*
 * Declares the base-data window: seven CodeListPage members, one per row type, each paired with
 * the public edit widgets and grid of its page. The Page enum gives each page's tab index and is
 * what onPage switches on. The accessors return each page by reference through its unique_ptr,
 * which the constructor fills, and m_shown guards the one-time load on first show.
 */
#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/ui/CodeListPage.h"

#include <memory>

// Forward declarations are enough here, since the widgets are held only by pointer.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace lumba::frontdesk {

// The catalogue's base data (right 25): item categories, bar goods
// categories, place types, cancel and give reasons, units and cashier
// shifts, one page each. 新增, 删除 and 保存 act on the page shown.
class TFrmCY_Other : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCY_Other(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCY_Other() override;

    // Values must follow the order the constructor adds the tabs.
    enum Page { DishTypePage, GoodsTypePage, DiningRoomPage, CanReasonPage, GiveReasonPage, UnitPage, ShiftPage };

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();

    // Item categories.
    QLineEdit *EdtDishTypeSN = nullptr;
    QLineEdit *EdtDishTypeName = nullptr;
    QSpinBox *EdtDishTypeOrder = nullptr;
    QCheckBox *ChkDishTypeStop = nullptr;
    QTableView *gridDishType = nullptr;
    // Bar goods categories.
    QLineEdit *EdtGoodsTypeID = nullptr;
    QLineEdit *EdtGoodsTypeName = nullptr;
    QSpinBox *EdtGoodsTypeOrder = nullptr;
    QCheckBox *ChkGoodsTypeStop = nullptr;
    QTableView *gridGoodsType = nullptr;
    // Place types.
    QLineEdit *EdtDiningRoomSN = nullptr;
    QLineEdit *EdtDiningRoomName = nullptr;
    QComboBox *CbxMokuanID = nullptr;
    QSpinBox *EdtDiningRoomOrder = nullptr;
    QTableView *gridDiningRoom = nullptr;
    // Reasons and units.
    QLineEdit *EdtReasonID = nullptr;
    QLineEdit *EdtCancelReason = nullptr;
    QTableView *gridCanReason = nullptr;
    QLineEdit *EdtGiveReasonID = nullptr;
    QLineEdit *EdtGiveReasonName = nullptr;
    QTableView *gridGiveReason = nullptr;
    QLineEdit *EdtUnitID = nullptr;
    QLineEdit *EdtUnitName = nullptr;
    QTableView *gridUnit = nullptr;
    // Cashier shifts.
    QLineEdit *EdtBanCiName = nullptr;
    QLineEdit *EdtStartTime = nullptr;
    QLineEdit *EdtEndTime = nullptr;
    QSpinBox *EdtBanCiOrder = nullptr;
    QTableView *gridBanCi = nullptr;

    // Valid only after construction, when every unique_ptr has been filled.
    CodeListPage<DishTypeRow> &dishTypes() { return *m_dishTypes; }
    CodeListPage<GoodsTypeRow> &goodsTypes() { return *m_goodsTypes; }
    CodeListPage<DiningRoomRow> &diningRooms() { return *m_diningRooms; }
    CodeListPage<CanReasonRow> &canReasons() { return *m_canReasons; }
    CodeListPage<GiveReasonRow> &giveReasons() { return *m_giveReasons; }
    CodeListPage<UnitRow> &units() { return *m_units; }
    CodeListPage<ShiftRow> &shifts() { return *m_shifts; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildDishTypes();
    void buildGoodsTypes();
    void buildDiningRooms();
    void buildReasonsAndUnits();
    void buildShifts();
    template <class F>
    void onPage(F &&f);

    // Declared before the pages, so it is destroyed after them and outlives the callbacks that use
    // it.
    CatalogueBaseData m_data;
    std::unique_ptr<CodeListPage<DishTypeRow>> m_dishTypes;
    std::unique_ptr<CodeListPage<GoodsTypeRow>> m_goodsTypes;
    std::unique_ptr<CodeListPage<DiningRoomRow>> m_diningRooms;
    std::unique_ptr<CodeListPage<CanReasonRow>> m_canReasons;
    std::unique_ptr<CodeListPage<GiveReasonRow>> m_giveReasons;
    std::unique_ptr<CodeListPage<UnitRow>> m_units;
    std::unique_ptr<CodeListPage<ShiftRow>> m_shifts;
    // Set on the first show so the pages load only once.
    bool m_shown = false;
};

} // namespace lumba::frontdesk
