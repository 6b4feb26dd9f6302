/*
 * Plugs the human-resources area into the application through the Module hooks: its store schema,
 * its windows, its services and the first administrator's employee row. areaModule returns one
 * function-local static HrModule, so every caller gets the same object. Each window is registered
 * by name with a caption, a list of numbers and a factory from window<T>. The factory creates the
 * window only when it is called, so registering builds no widgets.
 */
#include "hr/ui/AreaModule.h"
#include "core/FirstRun.h"
#include "hr/EmployeeRecords.h"
#include "hr/HrSchema.h"
#include "hr/ui/HrPickers.h"
#include "hr/ui/StaffBillOpener.h"
#include "hr/ui/UntGZ_BankPutoutByMonth.h"
#include "hr/ui/UntGZ_BaseStandard.h"
#include "hr/ui/UntGZ_ItemExpression.h"
#include "hr/ui/UntGZ_PutoutByMonth.h"
#include "hr/ui/UntHR_AwardPunish.h"
#include "hr/ui/UntHR_CancelHoliday.h"
#include "hr/ui/UntHR_DepartmentMove.h"
#include "hr/ui/UntHR_Dimission.h"
#include "hr/ui/UntHR_Leave.h"
#include "hr/ui/UntHR_Employe.h"
#include "hr/ui/UntHR_Other.h"
#include "hr/ui/UntHR_Structure.h"
#include "hr/ui/UntJs_WaiterGzHzFx.h"
#include "hr/ui/UntKQ_BanCi.h"
#include "hr/ui/UntKQ_PaiBan.h"
#include "hr/ui/UntKQ_QryReportLog.h"
#include "hr/ui/UntKQ_Config.h"
#include "hr/ui/UntKQ_EmployeWriteCard.h"
#include "hr/ui/UntKQ_HandWrite.h"
#include "hr/ui/UntKQ_HistoryLog.h"
#include "hr/ui/UntKQ_HuiZongReport.h"
#include "hr/ui/UntKQ_OverTime.h"
#include "hr/ui/UntKQ_ReadZwjData.h"
#include "hr/ui/UntKQ_ZwjConfig.h"
#include "hr/ui/UntQT_HrKqGzCnIndex.h"

namespace lumba::hr {

namespace {

// Returns a capture-free lambda that makes a new T from the context and the parent on each call.
// With a non-null parent, Qt's parent-child rules give the parent ownership of the widget.
template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class HrModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("hr"); }
    // The area's store schema is hrSchema() alone.
    QList<SchemaModule> storeSchemas() const override { return {hrSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        // The index page gets an empty number list, as do the roster board and the three
        // attendance reports below.
        r.add(QStringLiteral("TFrmQT_HrKqGzCnIndex"), QStringLiteral("行政"), {}, window<TFrmQT_HrKqGzCnIndex>());
        r.add(QStringLiteral("TFrmHR_Employe"), QStringLiteral("员工档案"), {401}, window<TFrmHR_Employe>());
        r.add(QStringLiteral("TFrmHR_Other"), QStringLiteral("基础资料"), {406}, window<TFrmHR_Other>());
        // The HR bills, and the technicians' return from leave, which the
        // technician index page docks.
        r.add(QStringLiteral("TFrmHR_Leave"), QStringLiteral("员工请假"), {787}, window<TFrmHR_Leave>());
        // The HR bill windows follow, each with one number of its own.
        r.add(QStringLiteral("TFrmHR_AwardPunish"), QStringLiteral("员工奖惩"), {402}, window<TFrmHR_AwardPunish>());
        r.add(QStringLiteral("TFrmHR_DepartmentMove"), QStringLiteral("员工变动"), {403}, window<TFrmHR_DepartmentMove>());
        r.add(QStringLiteral("TFrmHR_Dimission"), QStringLiteral("员工离职"), {404}, window<TFrmHR_Dimission>());
        r.add(QStringLiteral("TFrmHR_CancelHoliday"), QStringLiteral("请假销假"), {677}, window<TFrmHR_CancelHoliday>());
        r.add(QStringLiteral("TFrmHR_Structure"), QStringLiteral("人事结构分析"), {99}, window<TFrmHR_Structure>());
        // This caption is the same as TFrmHR_Other's; only the window names tell the two entries
        // apart.
        r.add(QStringLiteral("TFrmGZ_ItemExpression"), QStringLiteral("基础资料"), {681}, window<TFrmGZ_ItemExpression>());
        r.add(QStringLiteral("TFrmGZ_BaseStandard"), QStringLiteral("基本工资"), {682}, window<TFrmGZ_BaseStandard>());
        r.add(QStringLiteral("TFrmGZ_PutoutByMonth"), QStringLiteral("工资发放"), {683}, window<TFrmGZ_PutoutByMonth>());
        r.add(QStringLiteral("TFrmGZ_BankPutoutByMonth"), QStringLiteral("银行代发"), {684},
              window<TFrmGZ_BankPutoutByMonth>());
        // The technicians' monthly wage sheet (report menu).
        r.add(QStringLiteral("TFrmJs_WaiterGzHzFx"), QStringLiteral("员工工资发放"), {50}, window<TFrmJs_WaiterGzHzFx>());
        // Attendance shifts and the roster board.
        r.add(QStringLiteral("TFrmKQ_BanCi"), QStringLiteral("班制类型"), {786}, window<TFrmKQ_BanCi>());
        r.add(QStringLiteral("TFrmKQ_PaiBan"), QStringLiteral("排班管理"), {}, window<TFrmKQ_PaiBan>());
        // Attendance: the rules, hand punches and overtime, the time clocks
        // and the collection of their punches.
        r.add(QStringLiteral("TfrmKQ_Config"), QStringLiteral("考勤制度"), {781}, window<TfrmKQ_Config>());
        r.add(QStringLiteral("TFrmKQ_OverTime"), QStringLiteral("员工加班"), {782}, window<TFrmKQ_OverTime>());
        r.add(QStringLiteral("TFrmKQ_HandWrite"), QStringLiteral("手工签卡"), {784}, window<TFrmKQ_HandWrite>());
        r.add(QStringLiteral("TFrmKQ_ZwjConfig"), QStringLiteral("指纹机设置"), {783}, window<TFrmKQ_ZwjConfig>());
        r.add(QStringLiteral("TFrmKQ_ReadZwjData"), QStringLiteral("指纹机数据采集"), {785}, window<TFrmKQ_ReadZwjData>());
        // This shares the number 785 with the collection window above it.
        r.add(QStringLiteral("TFrmKQ_EmployeWriteCard"), QStringLiteral("考勤ID卡向考勤机写卡"), {785},
              window<TFrmKQ_EmployeWriteCard>());
        // The attendance reports of the front desk's report menu.
        r.add(QStringLiteral("TFrmKQ_HistoryLog"), QStringLiteral("考勤记录"), {}, window<TFrmKQ_HistoryLog>());
        r.add(QStringLiteral("TFrmKQ_QryReportLog"), QStringLiteral("考勤明细"), {}, window<TFrmKQ_QryReportLog>());
        // offerWindows runs after every window of this area has been added, with the same
        // registry.
        r.add(QStringLiteral("TFrmKQ_HuiZongReport"), QStringLiteral("考勤汇总"), {}, window<TFrmKQ_HuiZongReport>());
        // What the administration menu offers that no area builds yet.
        TFrmQT_HrKqGzCnIndex::offerWindows(r);
    }
    void registerServices(ServiceRegistry &r) const override
    {
        // Each service is a single shared instance made when services are registered and provided
        // under its interface type.
        r.provide<EmployeePicker>(std::make_shared<HrEmployeePicker>());
        r.provide<DepartmentPicker>(std::make_shared<HrDepartmentPicker>());
        r.provide<StaffBillAuditOpener>(std::make_shared<HrStaffBillOpener>());
    }
    // The first administrator is an employee of the store as well, so that
    // operators and employees stay one set of numbers.
    void createStoreRows(Db &db, const StoreSetup &s) const override
    {
        // Uses the setup's administrator number, name and hotel id, with an EmployeeRecords built
        // on the same Db for this one call.
        EmployeeRecords(db).addOperatorEmployee(s.adminEmployeSN, s.adminName, s.hotelId);
    }
};

} // namespace

Module &areaModule()
{
    // Built on the first call, with later calls returning the same object.
    static HrModule module;
    return module;
}

} // namespace lumba::hr
