/*
 * Builds the skin-diagnosis index page on TFrmMenuIndex. It has one group sized to the entry list;
 * each entry ties a button name to the name of the form it opens, and a refusal text is shown when
 * a right is missing. The Execute slots open an entry by clicking its button.
 */
#include "customer/ui/UntQT_SkinCheckIndex.h"

#include <QPushButton>

namespace lumba::customer {

namespace {

const QList<frontdesk::MenuEntry> &skinEntries()
{
    static const QList<frontdesk::MenuEntry> entries{
        {QStringLiteral("btnSkinOther"), QStringLiteral("TFrmCs_SkinConfig"), false},
        {QStringLiteral("btnClientInfo"), QStringLiteral("TFrmHY_ClientService"), false},
        {QStringLiteral("btnPiFuFenXi"), QStringLiteral("TFrmCs_ShinAnalyze"), false},
        {QStringLiteral("btnFuZhiJianChe"), QStringLiteral("TFrmCs_ShinCheck"), false},
        {QStringLiteral("btnFuZhiBiJiao"), QStringLiteral("TFrmCs_ShinCompare"), false},
    };
    return entries;
}

} // namespace

TFrmQT_SkinCheckIndex::TFrmQT_SkinCheckIndex(AppContext &ctx, QWidget *parent)
    : frontdesk::TFrmMenuIndex(ctx, parent, {{QStringLiteral("皮肤诊断"), int(skinEntries().size())}}, skinEntries(),
                               QStringLiteral("没有权限,请与系统管理员联系!"))
{
    setObjectName(QStringLiteral("TFrmQT_SkinCheckIndex"));
    setWindowTitle(QStringLiteral("皮肤诊断"));
    // The group's last entry closes the page.
    if (QPushButton *exit = entry(QStringLiteral("btnExit")))
        exit->setText(QStringLiteral("* 关闭"));
}

void TFrmQT_SkinCheckIndex::openEntry(const QString &name)
{
    // An unknown name finds no button and does nothing.
    if (QPushButton *b = entry(name))
        b->click();
}

} // namespace lumba::customer

#include "moc_UntQT_SkinCheckIndex.cpp"
