/*
 * Supplies the dispatch module as one static object that the host reaches through areaModule().
 * The host asks it for its name, for the four store schemas it needs, for its windows and for its
 * services. Windows are registered under their class name with a caption, a list of numbers and a
 * lambda that builds the widget from the app context and a parent, so nothing is built until a
 * window is opened. Some windows go through the registerWindow template instead, and two are only
 * offered by name and caption, with no creator here. The services hand out the dialog and
 * slip-printer objects and add the bookings table to the card carry-over list.
 */
#include "dispatch/ui/AreaModule.h"
#include "dispatch/DispatchSchema.h"
#include "members/CardServices.h"
#include "dispatch/ui/PlateWindows.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/UntMz_AddTime.h"
#include "dispatch/ui/SlipPrinter.h"
#include "dispatch/ui/UntMz_ChangeShiftType.h"
#include "dispatch/ui/UntMz_ChangeTime.h"
#include "dispatch/ui/UntMz_ChoiceJsHlp.h"
#include "dispatch/ui/UntMz_ChoiceWaiterItem.h"
#include "dispatch/ui/UntMz_WaiterConsole.h"
#include "dispatch/ui/UntMz_WaiterDaoPai.h"
#include "dispatch/ui/UntMz_WaiterDaoPaiDetail.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterBindItem.h"
#include "dispatch/ui/UntMz_WaiterPaiZhong.h"
#include "dispatch/ui/UntMz_WaiterRoom.h"
#include "dispatch/ui/UntMz_WaiterlevelRule.h"
#include "dispatch/ui/UntQT_WaiterIndex.h"
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "dispatch/ui/UntMz_WaiterTcRule.h"
#include "dispatch/ui/TechnicianReportWindows.h"
#include "dispatch/ui/UntJs_ShiftOrderFx.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"

namespace lumba::dispatch {

namespace {

class DispatchModule final : public Module
{
public:
    // The name the host knows this module by; the registry and services below are tied to this one
    // object.
    QString name() const override { return QStringLiteral("dispatch"); }
    QList<SchemaModule> storeSchemas() const override
    {
        // Each schema is built by its own function; the order of this list is the order the host
        // receives them in.
        return {dispatchSchema(), changeLogSchema(), noticeSchema(), commissionSchema()};
    }
    // The first string of each entry is the class name other code opens the window by; the second
    // is its caption.
    void registerWindows(WindowRegistry &r) const override
    {
        // The clock room (the main window's "上钟控制").
        registerWindow<TFrmMz_WaiterConsole>(r, "TFrmMz_WaiterConsole", "上钟控制", {701});
        // The clock room's forced status, service-time monitor and service lines.
        r.add(QStringLiteral("TFrmMz_WaiterRoomException"), QStringLiteral("技师状态异常处理"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterRoomException(ctx, parent); });
        // Unlike the entries around it, the creator lambda here spans three lines; it builds the
        // widget the same way.
        r.add(QStringLiteral("TFrmMz_WaiterTouZhongPaoZhong"), QStringLiteral("技师上钟监控"), {}, [](AppContext &ctx, QWidget *parent) -> QWidget * {
            return new TFrmMz_WaiterTouZhongPaoZhong(ctx, parent);
        });
        r.add(QStringLiteral("TFrmMz_WaiterGrade"), QStringLiteral("技师业绩"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterGrade(ctx, parent); });
        // The bookings screen of the main window's "预约" and its technician dialog.
        r.add(QStringLiteral("TFrmMz_WaiterDaoPai"), QStringLiteral("预约"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterDaoPai(ctx, parent); });
        // The place and coach bookings of customer service, opened from its tabs.
        r.offer(QStringLiteral("TFrmCs_RoomOrderDetail"), QStringLiteral("预约位置"));
        // The two customer-service booking windows get no creator in this module; r.offer gives
        // only their names and captions.
        r.offer(QStringLiteral("TFrmCs_TeacherOrderDetail"), QStringLiteral("预约教练"));
        r.add(QStringLiteral("TFrmMz_WaiterDaoPaiDetail"), QStringLiteral("技师预约中心"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterDaoPaiDetail(ctx, parent); });
        // The sales commission rules (system menu).
        r.add(QStringLiteral("TFrmMz_WaiterTcRule"), QStringLiteral("销售业绩提成"), {518},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterTcRule(ctx, parent); });
        // The technician reports (report menu).
        r.add(QStringLiteral("TFrmJs_ItemServiceTcFx"), QStringLiteral("技师项目提成"), {50},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmJs_ItemServiceTcFx(ctx, parent); });
        // The item-commission and sale-commission reports share the same number list, {50}; the
        // ranking and rebound reports below share {52}.
        r.add(QStringLiteral("TFrmJs_ItemSaleTcFx"), QStringLiteral("技师销售提成"), {50},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmJs_ItemSaleTcFx(ctx, parent); });
        r.add(QStringLiteral("TFrmJs_ShiftOrderFx"), QStringLiteral("技师上钟排行"), {52},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmJs_ShiftOrderFx(ctx, parent); });
        r.add(QStringLiteral("TFrmJs_WaiterChangeFx"), QStringLiteral("技师反弹分析"), {52},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmJs_WaiterChangeFx(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_TeacherWorkLog"), QStringLiteral("私教工时分析"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_TeacherWorkLog(ctx, parent); });
        // The rotation board and the technician status view with its card swipes.
        registerWindow<TFrmMz_WaiterPaiZhong>(r, "TFrmMz_WaiterPaiZhong", "技师排钟", {7});
        // Its number list is empty, like the exception, monitor and booking windows above.
        registerWindow<TFrmCs_WaiterStatus>(r, "TFrmCs_WaiterStatus", "技师状态", {});
        // Technician levels, rest rooms, item binding and the assist menu.
        registerWindow<TFrmMz_WaiterlevelRule>(r, "TFrmMz_WaiterlevelRule", "技师级别提成", {518});
        registerWindow<TFrmMz_WaiterRoom>(r, "TFrmMz_WaiterRoom", "休闲室生活照", {602});
        registerWindow<TFrmMz_WaiterBindItem>(r, "TFrmMz_WaiterBindItem", "技师绑定项目", {602});
        // The registrations in this group pass their class name as a plain string literal to the
        // template, not through QStringLiteral.
        registerWindow<TFrmQT_WaiterIndex>(r, "TFrmQT_WaiterIndex", "备用功能", {});
        // Rosters, plate and shift moves, holidays and overtime.
        registerPlateWindows(r);
        // The dialogs on one technician line; the opener sets ItemSet.
        r.add(QStringLiteral("TFrmMz_ChoiceJsHlp"), QStringLiteral("请选择技师"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ChoiceJsHlp(ctx, parent); });
        // Like the other line dialogs, this one is built with only the context and parent; the
        // opener must set ItemSet before showing it.
        r.add(QStringLiteral("TFrmMz_ChangeShiftType"), QStringLiteral("换上钟类型"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ChangeShiftType(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_ChoiceWaiterItem"), QStringLiteral("换服务项目"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ChoiceWaiterItem(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_AddTime"), QStringLiteral("技师加钟"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_AddTime(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_ChangeTime"), QStringLiteral("更改时间"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ChangeTime(ctx, parent); });
    }
    // Services are provided by type, so whoever asks the registry for ServiceLineDialogs or
    // DispatchSlipPrinter gets the objects built here.
    void registerServices(ServiceRegistry &r) const override
    {
        // The object from serviceLineDialogs() is handed to the registry as this type's provider.
        r.provide<ServiceLineDialogs>(serviceLineDialogs());
        // The slip printer is provided the same way, from dispatchSlipPrinter().
        r.provide<DispatchSlipPrinter>(dispatchSlipPrinter());
        // A member's bookings follow the card to its new number.
        members::CardCarryOverList::in(r).add({QStringLiteral("Cs_ClientOrderLog"), QStringLiteral("CardCode"),
                                               QStringLiteral("CardFaceID")});
    }
};

} // namespace

// Every call returns the same module, because it is a function-local static.
Module &areaModule()
{
    // Built on the first call; C++ makes that first construction happen once even with concurrent
    // callers.
    static DispatchModule module;
    return module;
}

} // namespace lumba::dispatch
