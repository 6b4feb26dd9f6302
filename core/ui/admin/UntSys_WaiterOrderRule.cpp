/*
 * Builds the technician queue rules window: fieldPages describes three pages of fields, and the
 * constructor turns each into a tab through a Settings::Binder that ties every field to a column
 * of Mz_Dm's settings rows. BtnSaveClick makes no checks of its own; it passes the database and
 * the settings rows to GlobalSettings::saveQueueRules and reports the outcome.
 */
#include "core/ui/admin/UntSys_WaiterOrderRule.h"
#include "core/DataModules.h"
#include "core/admin/GlobalSettings.h"
#include "core/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace lumba {

using Settings::Field;
using Settings::Page;
using Settings::Row;
using Settings::opts;
using Settings::yesNoField;
using K = Field::Kind;

// Shared choice lists. The same code means different things across lists: with backOrTail "y" is
// 回原牌 (back to the original plate), while with tailOrOriginal "y" is 尾牌 (tail plate). plateReturn
// stores words, such as "WeiPai" for 尾牌.
QList<Page> TFrmSys_WaiterOrderRule::fieldPages()
{
    const auto backOrTail = opts({{"回原牌", "y"}, {"回尾牌", "n"}});
    const auto plateReturn = opts({{"头牌", "TouPai"}, {"尾牌", "WeiPai"}, {"原牌", "YuanPai"}});
    const auto tailOrOriginal = opts({{"尾牌", "y"}, {"原牌", "n"}});
    // Page one is on Row::SN throughout; the K::Note entries carry text only and have no column.
    Page one{QStringLiteral("设置一"),
             {{QStringLiteral("需要技师的项目下单时是否自动起钟"),
               {{K::Radio, Row::SN, QStringLiteral("isAutoWriteShiftTime"), QString(),
                 opts({{"下单派工后，需要技师的项目自动起钟", "y"}, {"下单派工后，需要技师刷卡或电话起钟", "n"}})}}},
              {QStringLiteral("（2）反弹技师排钟规则"),
               {{K::Radio, Row::SN, QStringLiteral("isToFirstOrLast"), QStringLiteral("已上钟技师被反弹规则"), backOrTail},
                {K::Radio, Row::SN, QStringLiteral("isNoShiftComeback"), QStringLiteral("已派工但没上钟技师被反弹规则"), backOrTail},
                {K::Note, Row::SN, QString(),
                 QStringLiteral("注：点钟、留牌、Call钟（及其加钟）的技师被反弹或项目取消时回原牌；"
                                "轮牌、跳牌的技师按所选的规则回牌。")}}},
              {QStringLiteral("技师落钟的回牌时间标准"),
               {{K::Radio, Row::SN, QStringLiteral("isWaiterEndTimeOrder"), QString(),
                 opts({{"派工时间", "p"}, {"起钟时间", "y"}, {"落钟时间", "n"}})},
                {K::Note, Row::SN, QString(), QStringLiteral("* 本系统回牌规则强烈推荐以落钟时间为准")}}},
              {QStringLiteral("技师落钟后的回牌规则"),
               {{K::Radio, Row::SN, QStringLiteral("LiuPaiShift"), QStringLiteral("场内留牌回牌规则"), plateReturn},
                {K::Radio, Row::SN, QStringLiteral("CwLiuPaiShift"), QStringLiteral("场外留牌回牌规则"), plateReturn},
                {K::Radio, Row::SN, QStringLiteral("DianZhongShift"), QStringLiteral("点钟回牌规则"), plateReturn},
                {K::Radio, Row::SN, QStringLiteral("CallZhongShift"), QStringLiteral("Call钟回牌规则"), plateReturn}}},
              {QStringLiteral("规则参数"),
               {yesNoField(Row::SN, QStringLiteral("isChangeWaiterTime"), QStringLiteral("技师反弹上钟计时规则：是否重新开始计时")),
                {K::Radio, Row::SN, QStringLiteral("isChoiceWaiterRule"), QStringLiteral("选技师下单派工规则"),
                 opts({{"由项目绑定队列来筛选技师", "DL"}, {"由项目绑定技师来筛选技师", "XM"}})}}},
              {QStringLiteral("技师在多个队列排钟时的回牌规则"),
               {{K::Radio, Row::SN, QStringLiteral("OtherWaiterGroupOrder"), QString(),
                 opts({{"原牌", "YP"}, {"当前上钟队列的排钟规则", "FP"}})}}}}};

    // Page two is on Row::SN throughout; isShangZhongAudit has an empty label because its group
    // title already states the question.
    Page two{QStringLiteral("设置二"),
             {{QStringLiteral("白板技师的判定规则"),
               {yesNoField(Row::SN, QStringLiteral("isBbOfDianZhong"), QStringLiteral("点钟/点钟加钟上钟后是否算白板技师")),
                yesNoField(Row::SN, QStringLiteral("isBbOfCallZhong"), QStringLiteral("Call钟/Call钟加钟上钟后是否算白板技师")),
                yesNoField(Row::SN, QStringLiteral("isBbOfCwlp"), QStringLiteral("场外留牌/场外留牌加钟上钟后是否算白板技师")),
                yesNoField(Row::SN, QStringLiteral("isBbOfCnlp"), QStringLiteral("场内留牌/场内留牌加钟上钟后是否算白板技师"))}},
              {QStringLiteral("点钟/跳牌/Call钟上钟是否需要钟房管理员审核后才能上钟"),
               {yesNoField(Row::SN, QStringLiteral("isShangZhongAudit"), QString())}},
              {QStringLiteral("技师请假/休假的销假是否由计算机自动执行（销假）"),
               {yesNoField(Row::SN, QStringLiteral("isAutoModJsByQjXj"), QStringLiteral("技师请假/休假后是否自动销假")),
                {K::Note, Row::SN, QString(),
                 QStringLiteral("注：选择自动销假时，系统按请假/休假的结束日期和时间改变技师的状态；否则须手工销假。")}}},
              {QStringLiteral("项目取消后的技师回牌规则"),
               {{K::Radio, Row::SN, QStringLiteral("isItemCancelShift"), QStringLiteral("项目取消，已经上钟技师的回牌规则"),
                 tailOrOriginal},
                {K::Radio, Row::SN, QStringLiteral("isItemCancelNoShift"),
                 QStringLiteral("项目取消，已经派工但没上钟技师的回牌规则"), tailOrOriginal}}},
              {QStringLiteral("服务到钟后的技师状态规则"),
               {yesNoField(Row::SN, QStringLiteral("isAuotChangJsStatus"), QStringLiteral("服务到钟后，技师是否由软件系统自动下钟空闲")),
                yesNoField(Row::SN, QStringLiteral("isCheckWaiterEndTime"),
                           QStringLiteral("结帐时，不续房并在上钟的技师是否自动空闲"))}},
              {QStringLiteral("技师刷卡上钟后，刷卡下钟的时间控制"),
               {{K::Int, Row::SN, QStringLiteral("WaiterShuKaSzXzMinute"),
                 QStringLiteral("技师刷卡上钟后，距下钟前多少分钟后才能刷卡下钟"), {}, QStringLiteral("分钟")},
                {K::Int, Row::SN, QStringLiteral("WaiterOrderTime"), QStringLiteral("预约技师/预约房床在预约时间的前多少分钟内被锁定"),
                 {}, QStringLiteral("分钟")}}}}};

    // Page three is on Row::SN throughout; isWaiterSkGlp stores "y", "t" or "n", and isGuaPaiOrder
    // stores "y", "n", "m" or "p".
    Page three{QStringLiteral("设置三"),
               {{QStringLiteral("挂牌规则"),
                 {{K::Radio, Row::SN, QStringLiteral("isWaiterSkGlp"), QStringLiteral("技师挂落牌规则"),
                   opts({{"刷卡时,遵循上次的落牌顺序,未到圈牌", "y"},
                         {"刷卡时,遵循先到挂前面,未到不挂牌", "t"},
                         {"不采用刷卡挂落牌", "n"}})},
                  {K::Radio, Row::SN, QStringLiteral("isGuaPaiOrder"), QStringLiteral("挂牌操作时，待挂牌技师与挂牌技师的位置关系"),
                   opts({{"待挂牌技师挂在已挂牌技师的最前面", "y"},
                         {"待挂牌技师挂在已挂牌技师的最后面", "n"},
                         {"已挂牌技师与待挂牌技师交叉挂牌", "m"},
                         {"已挂牌白板排前面,待挂牌排在白板后面,已挂牌非白板的排在待挂排后面  ", "p"}})}}},
                {QStringLiteral("技师上钟监控标准"),
                 {{K::Int, Row::SN, QStringLiteral("DelayTimeMuch"), QStringLiteral("技师派工通知后，多少分钟后没起钟算延迟"), {},
                   QStringLiteral("分钟")},
                  {K::Int, Row::SN, QStringLiteral("TouZhongTimeMuch"), QStringLiteral("技师提前多少分钟落钟回牌算偷钟"), {},
                   QStringLiteral("分钟")},
                  {K::Int, Row::SN, QStringLiteral("PaoZhongTimeMuch"), QStringLiteral("技师到钟后，多少分钟后没有落钟回牌算跑钟"), {},
                   QStringLiteral("分钟")}}}}};
    // The three pages become the tabs in this order.
    return {one, two, three};
}

TFrmSys_WaiterOrderRule::TFrmSys_WaiterOrderRule(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmSys_WaiterOrderRule"));
    setWindowTitle(QStringLiteral("技师排钟规则"));
    // Only a fixed set of rules is edited here, so the add and delete buttons are hidden.
    btnAdd->hide();
    btnDel->hide();
    auto *title = new QLabel(QStringLiteral(">> 全局系统变量设置，对局域网内安装了该软件的计算机有效 "), Panel1);
    title->setObjectName(QStringLiteral("lblTitle"));
    // The cast relies on the base window giving Panel1 a QHBoxLayout.
    static_cast<QHBoxLayout *>(Panel1->layout())->addWidget(title);

    // Row::Sys maps to qrySys_system and every other Row to qrySys_config; every field on these
    // pages is Row::SN, so all of them land in qrySys_config. ctx is kept by reference and must
    // outlive the binder.
    m_binder = new Settings::Binder(
        [&ctx](Row r) -> RowDataset & { return r == Row::Sys ? ctx.Mz_Dm->qrySys_system : ctx.Mz_Dm->qrySys_config; }, this);
    const QList<Page> pages = fieldPages();
    // The base window's placeholder tab is removed and its widget deleted; the !TabSheet1 check
    // holds only on the first pass, so TabSheet1 ends up pointing at the first built page.
    pgc->removeTab(0);
    delete TabSheet1;
    TabSheet1 = nullptr;
    for (const Page &p : pages) {
        QWidget *page = m_binder->buildPage(p, pgc);
        if (!TabSheet1)
            TabSheet1 = page;
        pgc->addTab(page, p.title);
    }
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSys_WaiterOrderRule::BtnSaveClick);
}

void TFrmSys_WaiterOrderRule::BtnSaveClick()
{
    // The outcome comes only from saveQueueRules' return value; there is no validation step as in
    // the global settings window.
    if (GlobalSettings::saveQueueRules(db(), context().settingsRows()))
        prompter().information(QStringLiteral("保存成功!"), QStringLiteral("保存"));
    else
        prompter().information(QStringLiteral("保存失败!"), QStringLiteral("保存"));
}

} // namespace lumba

#include "moc_UntSys_WaiterOrderRule.cpp"
