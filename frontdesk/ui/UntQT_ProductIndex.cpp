#include "frontdesk/ui/UntQT_ProductIndex.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

const QString kItems = QStringLiteral("项目设置");
const QString kProducts = QStringLiteral("产品管理");
const QString kOther = QStringLiteral("其它设置");



} // namespace

const QList<TFrmQT_ProductIndex::Entry> &TFrmQT_ProductIndex::entries()
{
    static const QList<Entry> list = {
        {QStringLiteral("RCGroupItems0"), QStringLiteral("* 项目基础资料"), 25, QStringLiteral("TFrmCY_Other"), false},
        {QStringLiteral("RCGroupItems1"), QStringLiteral("* 普通项目设置"), 21, QStringLiteral("TFrmMz_XiaoFeiItem"), false},
        {QStringLiteral("RCGroupItems2"), QStringLiteral("* 库存项目设置"), 21, QStringLiteral("TFrmMz_WaterItem"), false},
        {QStringLiteral("RCGroupItems3"), QStringLiteral("* 套餐项目设置"), 21, QStringLiteral("TFrmPub_TaoCaiItem"), false},
        {QStringLiteral("RCGroupItems4"), QStringLiteral("* 计时计价项目"), 26, QStringLiteral("TFrmQp_ItemDetail"), false},
        {QStringLiteral("RCGroupItems5"), QStringLiteral("* 时段特价项目"), 22, QStringLiteral("TFrmMz_PushItemGl"), false},
        {QStringLiteral("RCGroupItems6"), QStringLiteral("* 房床卡座手牌"), 24, QStringLiteral("TFrmMz_RoomSet"), false},
        {QStringLiteral("RCGroupItems7"), QStringLiteral("* 项目材料成分"), 9, QStringLiteral("TFrmCY_DishNum"), true},
        {QStringLiteral("RzGroup1Items0"), QStringLiteral("* 仓库定义"), 118, QStringLiteral("TFrmCK_Other"), false},
        {QStringLiteral("RzGroup1Items1"), QStringLiteral("* 库存管理"), 0, QStringLiteral("TFrmCK_WorkFlow"), false},
        {QStringLiteral("RzGroup2Items0"), QStringLiteral("* 储物柜设置"), 1888, QStringLiteral("TFrmQT_CabinetConfig"), false},
    };
    return list;
}

TFrmQT_ProductIndex::TFrmQT_ProductIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_ProductIndex"));
    setWindowTitle(QStringLiteral("项目"));
    LeftPanel->setMinimumWidth(160);
    const QList<Entry> &all = entries();
    addGroup(kItems, all.mid(0, 8));
    addGroup(kProducts, all.mid(8, 2));
    addGroup(kOther, all.mid(10, 1));

    // The last group closes the menu.
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *close = new QPushButton(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("btnExit"));
    close->setMinimumHeight(34);
    close->setStyleSheet(QStringLiteral("font-weight: bold;"));
    menu->insertWidget(menu->count() - 1, close);
    m_buttons.insert(close->objectName(), close);
    connect(close, &QPushButton::pressed, this, &QWidget::close);
}

void TFrmQT_ProductIndex::addGroup(const QString &title, const QList<Entry> &list)
{
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *header = new QToolButton(LeftPanel);
    header->setObjectName(QStringLiteral("group_") + title);
    header->setText(title);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setMinimumHeight(34);
    header->setStyleSheet(QStringLiteral("font-weight: bold; background: #3a6ea5; color: white; padding: 4px;"));
    menu->insertWidget(menu->count() - 1, header);
    m_groups.insert(title, header);
    QList<QPushButton *> buttons;
    for (const Entry &e : list) {
        auto *b = new QPushButton(e.caption, LeftPanel);
        b->setObjectName(e.name);
        b->setMinimumHeight(34);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        menu->insertWidget(menu->count() - 1, b);
        connect(b, &QPushButton::clicked, this, [this, e] { open(e); });
        m_buttons.insert(e.name, b);
        buttons << b;
    }
    // A click folds the group shut or open again.
    connect(header, &QToolButton::clicked, this, [header, buttons] {
        const bool open = header->arrowType() != Qt::DownArrow;
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        for (QPushButton *b : buttons)
            b->setVisible(open);
    });
}

void TFrmQT_ProductIndex::open(const Entry &entry)
{
    if (entry.right != 0 && !HasRight(entry.right)) {
        prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
        return;
    }
    const WindowRegistry::Factory factory = context().windows().find(entry.windowClass);
    if (entry.modal) {
        if (!factory) {
            tellNotYetAvailable(prompter(), entry.caption);
            return;
        }
        QWidget *w = factory(context(), this);
        if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
            runModal(form);
        delete w;
        return;
    }
    OpenDockedForm([this, factory, caption = entry.caption](QWidget *parent) {
        return factory ? factory(context(), parent) : notYetAvailablePage(caption, parent);
    });
}

} // namespace lumba::frontdesk
