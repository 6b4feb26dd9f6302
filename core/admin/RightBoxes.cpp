/*
 * Holds the fixed table of rights-editor check boxes and maps between ticked box indexes and
 * Sys_popedom module numbers. buildBoxes() fills the table and rightBoxes() caches it in a
 * function-local static. A box's index is its position in that list, so the order of the add calls
 * decides every index. boxedRightNumbers(), boxesTickedBy() and numbersOfBoxes() all derive from
 * that one list.
 */
#include "core/admin/RightBoxes.h"

namespace lumba {

// Each box's page field indexes this list: 0 to 3 in the order shown.
const QStringList &rightPages()
{
    static const QStringList pages = {QStringLiteral("(一)功能权限"), QStringLiteral("(二)功能权限"),
                                      QStringLiteral("(三)仓库权限"), QStringLiteral("(四)报表权限")};
    return pages;
}

namespace {

QList<RightBox> buildBoxes()
{
    QList<RightBox> b;
    // Fills page, group, numbers and caption in declaration order. label and note stay empty
    // unless set afterwards through b.last().
    auto add = [&b](int page, const char *group, QList<int> numbers, const char *caption) {
        b.append({page, QString::fromUtf8(group), std::move(numbers), QString::fromUtf8(caption)});
    };

    // (一)功能权限
    const char *cash = "收银权限";
    add(0, cash, {3}, "营业开单开卡");
    add(0, cash, {4}, "营业点单/下单");
    add(0, cash, {5}, "收银结帐");
    add(0, cash, {6}, "房床：改占用床位数");
    add(0, cash, {8}, "异常清牌（结帐后位置状态异常处理）");
    add(0, cash, {14}, "本机参数设置");
    add(0, cash, {16}, "开单后换位置");
    add(0, cash, {44}, "健身刷卡入场：次卡扣减次数");
    add(0, cash, {51}, "改储物柜状态");
    add(0, cash, {53}, "储物柜租用");
    add(0, cash, {54}, "购买私教/私教消费");
    add(0, cash, {56}, "健身项目/健身计划/会员体测");
    add(0, cash, {133}, "投诉回访/会员请假/预约管理");
    add(0, cash, {270}, "结帐时修改项目单价");
    add(0, cash, {518}, "自动加钟规则/技师级别提成/技师销售提成/技师排钟规则设置");
    add(0, cash, {706}, "团队并单/拆单");
    add(0, cash, {1888}, "储物柜设置");
    const char *clock = "钟房权限";
    add(0, clock, {7}, "技师排钟");
    add(0, clock, {10}, "技师休假销假/报走/报到/加班报到/加班报走");
    add(0, clock, {602}, "技师分组分班/钟房基础资料设置/技师休闲室与生活照设置");
    add(0, clock, {677}, "技师请假销假");
    add(0, clock, {701}, "钟房上钟控制权限");
    // b.last() is the box just added, so a note or label line must follow its own add call
    // directly.
    b.last().note = QStringLiteral("包括：起钟、改起钟、落钟、改落钟、选技师/换技师、换房床、换上钟类型、加钟、"
                                   "打印派工单、到钟提醒、技师互换、换服务项目");
    add(0, clock, {702}, "技上钟控制");
    add(0, clock, {703}, "技师异常处理");
    const char *back = "后台管理";
    add(0, back, {9}, "项目材料成分");
    add(0, back, {21}, "普通项目/库存商品/套餐项目设置");
    add(0, back, {22}, "时段特价项目设置");
    add(0, back, {24}, "房床/卡座/场地/手牌设置");
    add(0, back, {25}, "营业基础资料");
    add(0, back, {26}, "计时计价项目设置");
    // An empty group marks a box shown outside the group boxes, with the label set on the next
    // line.
    add(0, "", {2000}, "新增/编辑/删除");
    b.last().label = QStringLiteral("非会员客户：");
    add(0, "", {2003}, "新增/编辑/删除");
    b.last().label = QStringLiteral("名片管理：");

    // (二)功能权限
    const char *sys = "系统管理";
    // Number 2 is the right that OperatorAdmin counts administrators by; unticking it can be
    // refused with LastAdministrator.
    add(1, sys, {2}, "权限管理");
    add(1, sys, {70}, "投入使用前的清机");
    add(1, sys, {71}, "系统设置");
    add(1, sys, {72}, "数据库备份");
    add(1, sys, {991}, "清除部分营业数据");
    add(1, sys, {992}, "清除仓库的测试数据");
    const char *member = "会员管理";
    add(1, member, {39}, "补卡");
    add(1, member, {40}, "积分归零/加减积分");
    add(1, member, {41}, "改卡有效期");
    add(1, member, {42}, "会员预发卡");
    add(1, member, {43}, "会员调卡发卡");
    add(1, member, {800}, "充值卡管理");
    add(1, member, {801}, "会员副卡管理");
    add(1, member, {802}, "卡类充值管理");
    add(1, member, {803}, "会员基础资料");
    add(1, member, {804}, "积分卡管理");
    add(1, member, {805}, "挂帐客户管理");
    add(1, member, {806}, "挂失/激活/禁用/解禁");
    add(1, member, {808}, "计次卡/时段卡管理");
    add(1, member, {1999}, "积分兑换");
    const char *cashier = "出纳管理";
    add(1, cashier, {201}, "出纳帐户设置");
    add(1, cashier, {202}, "收支管理/员工借款");
    add(1, cashier, {203}, "应收款");
    add(1, cashier, {204}, "应付款");
    add(1, cashier, {205}, "日记流水帐薄");
    add(1, cashier, {206}, "基础资料");
    // A paired box: ticking it writes both 207 and 900, and a stored row with either number ticks
    // it.
    add(1, cashier, {207, 900}, "收支/员工借款/员工奖惩审核");
    const char *hr = "人事管理";
    add(1, hr, {401}, "员工档案管理");
    add(1, hr, {402}, "员工奖惩管理");
    add(1, hr, {403}, "员工变动管理");
    add(1, hr, {404}, "员工离职管理");
    add(1, hr, {406}, "基础资料");
    add(1, hr, {407}, "员工奖惩审核");
    add(1, hr, {787}, "员工请假管理");
    add(1, hr, {789}, "员工请假审核");
    const char *wage = "工资管理";
    add(1, wage, {681}, "工资项目定义");
    add(1, wage, {682}, "基准工资设置");
    add(1, wage, {683}, "每月工资发放");
    add(1, wage, {684}, "银行代发工资");
    add(1, wage, {685}, "工资制度");
    const char *att = "考勤管理";
    add(1, att, {781}, "考勤制度");
    add(1, att, {782}, "加班登记");
    add(1, att, {783}, "考勤机设置");
    add(1, att, {784}, "手工签卡");
    add(1, att, {785}, "考勤数据采集");
    add(1, att, {786}, "班制设置");
    add(1, att, {788}, "考勤分析");
    const char *ticket = "套票套券";
    add(1, ticket, {880}, "套票类别");
    add(1, ticket, {881}, "套票管理/套票销售");
    add(1, ticket, {882}, "套券类别");
    add(1, ticket, {883}, "套券管理/套券销售");
    add(1, ticket, {884}, "套票套券消费查詢分析");

    // (三)仓库权限
    const char *stock = "库存管理";
    add(2, stock, {103}, "采购管理、采购退货");
    add(2, stock, {105}, "领用出库、仓库报损、退料入库");
    add(2, stock, {111}, "仓库调拨");
    add(2, stock, {112}, "仓库盘点/吧台库存项目盘点");
    add(2, stock, {113}, "库存调价");
    add(2, stock, {116}, "货品库存、分仓库存");
    add(2, stock, {118}, "仓库、供应商、供应商价格定义、货品定义");
    add(2, stock, {160}, "库存报警");
    const char *audit = "仓库审核权限";
    add(2, audit, {106}, "采购管理、采购退货审核");
    add(2, audit, {107}, "领料出库、仓库报损、退料入库审核");
    add(2, audit, {125}, "仓库调拨审核");
    add(2, audit, {126}, "库存调价审核");
    add(2, audit, {127}, "仓库盘点审核");
    const char *analysis = "仓库分析";
    // The analysis boxes pair a number with a second one the same way, e.g. 73 with 132.
    add(2, analysis, {73, 132}, "供应商供货汇总、供应商供货明细");
    add(2, analysis, {75, 134}, "仓库进销存、货品进销存");
    add(2, analysis, {76, 135}, "产品采购汇总、货品采购明细");
    add(2, analysis, {78, 137}, "领料出库、退料入库、仓库报损分析");
    add(2, analysis, {161}, "单据查询、产品最近进价、产品价格分析");

    // (四)报表权限
    const char *report = "营业分析";
    add(3, report, {37}, "图形分析：客流量分析/营业收入分析/项目销售分析/项目核算分析");
    add(3, report, {38}, "帐单据核查表/重结帐监控表");
    add(3, report, {50}, "技师项目提成表/技师销售提成表/技师工资发放表");
    add(3, report, {52}, "技师上钟反弹分析/技师上钟排行表");
    add(3, report, {80}, "项目销售分析表 ");
    add(3, report, {89}, "营业额日分析/营业汇总分析/营业对比分析");
    add(3, report, {90}, "营业日报表");
    add(3, report, {92}, "员工推销提成分析");
    add(3, report, {99}, "员工工资发放表/人事结构分析");
    add(3, report, {666}, "会员管理的所有分析报表");
    add(3, report, {676}, "收银员交班表");
    return b;
}

} // namespace

const QList<RightBox> &rightBoxes()
{
    // Built once on first use; later calls return the same list, so box indexes stay fixed for the
    // run.
    static const QList<RightBox> boxes = buildBoxes();
    return boxes;
}

const QSet<int> &boxedRightNumbers()
{
    // The union of all box numbers; saveRights() deletes only numbers in this set and keeps the
    // rest.
    static const QSet<int> numbers = [] {
        QSet<int> out;
        for (const RightBox &b : rightBoxes())
            for (int n : b.numbers)
                out.insert(n);
        return out;
    }();
    return numbers;
}

// A paired box is ticked when either of its numbers is present; {900} ticks the 207/900 box.
QSet<int> boxesTickedBy(const QSet<int> &numbers)
{
    QSet<int> out;
    const auto &boxes = rightBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        for (int n : boxes[i].numbers)
            if (numbers.contains(n))
                out.insert(i);
    return out;
}

// Indexes outside the list are skipped, so a stale index grants nothing.
QSet<int> numbersOfBoxes(const QSet<int> &boxIndexes)
{
    QSet<int> out;
    const auto &boxes = rightBoxes();
    for (int i : boxIndexes)
        if (i >= 0 && i < boxes.size())
            for (int n : boxes[i].numbers)
                out.insert(n);
    return out;
}

} // namespace lumba
