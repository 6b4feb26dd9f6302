/*
 * Supplies the item setup menu: a fixed table of entries and three group captions with their
 * sizes, handed to TFrmMenuIndex together with the text shown when a right is missing.
 */
#include "frontdesk/ui/UntQT_ProductIndex.h"

namespace lumba::frontdesk {

const QList<TFrmQT_ProductIndex::Entry> &TFrmQT_ProductIndex::entries()
{
    // The table is built once, on the first call. Each entry pairs an item name with a form class
    // name and a flag, and only TFrmCY_DishNum's flag is true.
    static const QList<Entry> list = {
        {QStringLiteral("RCGroupItems0"), QStringLiteral("TFrmCY_Other"), false},
        {QStringLiteral("RCGroupItems1"), QStringLiteral("TFrmMz_XiaoFeiItem"), false},
        {QStringLiteral("RCGroupItems2"), QStringLiteral("TFrmMz_WaterItem"), false},
        {QStringLiteral("RCGroupItems3"), QStringLiteral("TFrmPub_TaoCaiItem"), false},
        {QStringLiteral("RCGroupItems4"), QStringLiteral("TFrmQp_ItemDetail"), false},
        {QStringLiteral("RCGroupItems5"), QStringLiteral("TFrmMz_PushItemGl"), false},
        {QStringLiteral("RCGroupItems6"), QStringLiteral("TFrmMz_RoomSet"), false},
        {QStringLiteral("RCGroupItems7"), QStringLiteral("TFrmCY_DishNum"), true},
        {QStringLiteral("RzGroup1Items0"), QStringLiteral("TFrmCK_Other"), false},
        {QStringLiteral("RzGroup1Items1"), QStringLiteral("TFrmCK_WorkFlow"), false},
        {QStringLiteral("RzGroup2Items0"), QStringLiteral("TFrmQT_CabinetConfig"), false},
    };
    return list;
}

// The group sizes 8, 2 and 1 equal the counts of RCGroupItems, RzGroup1Items and RzGroup2Items
// entries in entries(), in that order.
TFrmQT_ProductIndex::TFrmQT_ProductIndex(AppContext &ctx, QWidget *parent)
    : TFrmMenuIndex(ctx, parent,
                    {{QStringLiteral("项目设置"), 8}, {QStringLiteral("产品管理"), 2}, {QStringLiteral("其它设置"), 1}},
                    entries(), QStringLiteral("没有权限!请与系统管理员联系!"))
{
    setObjectName(QStringLiteral("FrmQT_ProductIndex"));
    setWindowTitle(QStringLiteral("项目"));
}

} // namespace lumba::frontdesk

#include "moc_UntQT_ProductIndex.cpp"
