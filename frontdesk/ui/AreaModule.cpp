/*
 * Registers the front desk area with the program: the store schemas it needs, the windows it opens
 * together with their captions and number lists, the working lists it attaches to the context, and
 * the services and console entries that other areas call. A WindowRegistry entry pairs a window
 * class name with a factory made by screen<T>(). The console entries open their window modally and
 * return its answer as text. areaModule() hands out one shared instance of the module.
 */
#include "frontdesk/ui/AreaModule.h"
#include "frontdesk/EntranceBills.h"
#include "frontdesk/ui/FrontdeskContext.h"
#include "frontdesk/FrontdeskSchema.h"
#include "members/CardServices.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/ItemChoice.h"
#include "frontdesk/ui/UntCY_DishChoice.h"
#include "frontdesk/ui/UntCY_DishNum.h"
#include "frontdesk/ui/UntCY_Other.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "frontdesk/ui/UntMz_HandChoice.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "frontdesk/ui/UntMz_QuickBuyItem.h"
#include "frontdesk/ui/UntMz_PushItemGl.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "frontdesk/ui/UntMz_RoomSet.h"
#include "frontdesk/ui/UntMz_TransferItem.h"
#include "frontdesk/ui/UntMz_WaterItem.h"
#include "frontdesk/ui/UntMz_XiaoFeiItem.h"
#include "frontdesk/ui/UntMz_ZhongFangOther.h"
#include "frontdesk/ui/UntPub_TaoCaiItem.h"
#include "frontdesk/ui/UntQT_CabinetConfig.h"
#include "frontdesk/ui/UntQT_ProductIndex.h"
#include "frontdesk/ui/UntQp_ItemDetail.h"

namespace lumba::frontdesk {

namespace {

// Each factory builds the window anew on every call, so every window class listed here must have a
// constructor taking (AppContext &, QWidget *parent).
template <typename T>
WindowRegistry::Factory screen()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class FrontdeskModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("frontdesk"); }
    // Three schemas are handed over together, so the store creates the client record and catalogue
    // set-up tables along with the front desk's own.
    QList<SchemaModule> storeSchemas() const override { return {frontdeskSchema(), clientRecordsSchema(), catalogueSetupSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        // Each entry gives the window class name the registry knows it by, the caption shown, a
        // list of numbers (empty for four of the windows) and the factory.
        r.add(QStringLiteral("TFrmQT_ProductIndex"), QStringLiteral("项目"), {}, screen<TFrmQT_ProductIndex>());
        r.add(QStringLiteral("TFrmCY_Other"), QStringLiteral("项目基础资料"), {25}, screen<TFrmCY_Other>());
        r.add(QStringLiteral("TFrmMz_XiaoFeiItem"), QStringLiteral("普通项目设置"), {21}, screen<TFrmMz_XiaoFeiItem>());
        r.add(QStringLiteral("TFrmMz_WaterItem"), QStringLiteral("库存项目设置"), {21}, screen<TFrmMz_WaterItem>());
        r.add(QStringLiteral("TFrmMz_RoomSet"), QStringLiteral("房床卡座手牌"), {24}, screen<TFrmMz_RoomSet>());
        r.add(QStringLiteral("TFrmMz_ZhongFangOther"), QStringLiteral("队列班次"), {602}, screen<TFrmMz_ZhongFangOther>());
        r.add(QStringLiteral("TFrmCY_DishChoice"), QStringLiteral("项目选择"), {}, screen<TFrmCY_DishChoice>());
        r.add(QStringLiteral("TFrmMz_Proscenim"), QStringLiteral("收银"), {3, 4, 5}, screen<TFrmMz_Proscenim>());
        r.add(QStringLiteral("TFrmQp_ItemDetail"), QStringLiteral("计时计价项目"), {26}, screen<TFrmQp_ItemDetail>());
        r.add(QStringLiteral("TFrmMz_PushItemGl"), QStringLiteral("时段特价项目"), {22}, screen<TFrmMz_PushItemGl>());
        r.add(QStringLiteral("TFrmPub_TaoCaiItem"), QStringLiteral("套餐项目设置"), {21}, screen<TFrmPub_TaoCaiItem>());
        r.add(QStringLiteral("TFrmCY_DishNum"), QStringLiteral("项目材料成分"), {9}, screen<TFrmCY_DishNum>());
        r.add(QStringLiteral("TFrmQT_CabinetConfig"), QStringLiteral("储物柜设置"), {1888}, screen<TFrmQT_CabinetConfig>());
        r.add(QStringLiteral("TFrmMz_ReportIndex"), QStringLiteral("报表"), {}, screen<TFrmMz_ReportIndex>());
        // What the report menu offers that no area builds yet (the stock
        // windows of the item menu are the stock area's).
        TFrmMz_ReportIndex::offerWindows(r);
    }
    // The working lists the set-up windows share (the item, place and bar
    // goods lists).
    void attach(AppContext &ctx) const override { frontdeskData(ctx); }
    // Services are provided as shared objects, so any area that asks for ItemPicker, EntranceHands
    // or QuickOrderOpener gets these same instances.
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<ItemPicker>(std::make_shared<FrontdeskItemPicker>());
        r.provide<members::EntranceHands>(std::make_shared<EntranceBills>());
        // The console's table of windows; the areas after this one add theirs.
        auto windows = std::make_shared<ConsoleWindows>();
        // The purchase window lives on the stack for the length of ShowModal and opens full screen
        // on the target's bill and room. The entry returns "y" whatever the operator did in it.
        windows->provide(QStringLiteral("TFrmMz_BuyItem"), [](AppContext &ctx, QWidget *parent, const ConsoleTarget &t) {
            TFrmMz_BuyItem window(ctx, parent);
            window.OpenKTSN = t.KTSN;
            window.OpenRoomDetailSN = t.RoomDetailSN;
            window.setWindowState(window.windowState() | Qt::WindowFullScreen);
            window.ShowModal();
            return QStringLiteral("y");
        });
        // A target without a mode opens the hand picker as "ChangeHand". What the entry returns is
        // the picker's ChoiceResult, read after ShowModal has returned.
        windows->provide(QStringLiteral("TFrmMz_HandChoice"), [](AppContext &ctx, QWidget *parent, const ConsoleTarget &t) {
            TFrmMz_HandChoice picker(ctx, parent);
            picker.ChoiceMode = t.mode.isEmpty() ? QStringLiteral("ChangeHand") : t.mode;
            picker.HandKTSN = t.KTSN;
            picker.HandYKSN = t.YKSN;
            picker.HandRoomDetailSN = t.RoomDetailSN;
            picker.HandRoomDetailName = t.RoomDetailName;
            picker.ShowModal();
            return picker.ChoiceResult;
        });
        // One quick order behind the console's F5 and the clock room.
        auto quickOrder = std::make_shared<FrontdeskQuickOrderOpener>();
        // The same quickOrder object is both the QuickOrderOpener service and the one captured
        // below, so F5 on the console and any caller of the service share its state.
        r.provide<QuickOrderOpener>(quickOrder);
        r.provide<LineTransferOpener>(std::make_shared<FrontdeskLineTransferOpener>());
        // The console target is ignored here and an empty string is passed, so the quick order
        // opens without a preset bill.
        windows->provide(QStringLiteral("TFrmMz_QuickBuyItem"),
                         [quickOrder](AppContext &ctx, QWidget *parent, const ConsoleTarget &) {
                             return quickOrder->openQuickOrder(ctx, parent, QString());
                         });
        // Every entry is added to the table before the table is provided, so the registry holds it
        // with this area's windows already in it.
        r.provide(windows);
        // The locker a member holds follows the card to its new number (the
        // locker hires, the points redemptions and the complaints are
        // customer service's).
        members::CardCarryOverList::in(r).add({QStringLiteral("CY_CabinetDetail")});
    }
};

} // namespace

// The module is a function-local static: it is built on the first call, and every later call
// returns that same object.
Module &areaModule()
{
    static FrontdeskModule module;
    return module;
}

} // namespace lumba::frontdesk
