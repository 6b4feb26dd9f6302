#include "members/ui/UntHY_MemberIndex.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/WindowOpening.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::members {

const QList<MemberMenuGroup> &memberMenuGroups()
{
    static const QString noRight = QStringLiteral("没有权限,请与系统管理员联系!");
    static const QString noTicketRight = QStringLiteral("没有权限!请与系统管理员联系!");
    static const QList<MemberMenuGroup> groups{
        {QStringLiteral("预发卡"),
         {
             {QStringLiteral("btnYuFaKa"), QStringLiteral("TFrmHY_TiQianYuFaKa"), true, true, {}, 0, noRight},
             {QStringLiteral("ActDKFK"), QStringLiteral("TFrmHY_QianTaiDkFk"), true, true, {}, 0, noRight},
         }},
        {QStringLiteral("卡类管理"),
         {
             {QStringLiteral("RzGroup1Items1"), QStringLiteral("TFrmHY_Member"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items2"), QStringLiteral("TFrmHY_AttachCard"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items3"), QStringLiteral("TFrmHY_JFAgioCard"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items4"), QStringLiteral("TFrmHY_JiCiCard"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items5"), QStringLiteral("TFrmHY_ShiDuanCard"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items6"), QStringLiteral("TFrmHY_AddMoney"), true, false, QStringLiteral("卡类充值"), 802,
              noRight},
             {QStringLiteral("RzGroup1Items7"), QStringLiteral("TFrmHY_CardAssistant"), true, false, QStringLiteral("挂失积分"),
              806, noRight},
             {QStringLiteral("RzGroup1Items8"), QStringLiteral("TFrmHY_Guazhang"), true, false, {}, 0, noRight},
             {QStringLiteral("RzGroup1Items9"), QStringLiteral("TFrmHY_Other"), false, false, {}, 0, noRight},
         }},
        {QStringLiteral("套票券销售"),
         {
             {QStringLiteral("RzGroup2Items0"), QStringLiteral("TFrmTP_TaoPiaoType"), false, false, QStringLiteral("套票类别"), 880,
              noTicketRight},
             {QStringLiteral("RzGroup2Items1"), QStringLiteral("TFrmTP_TaoPiao"), false, false, QStringLiteral("套票管理"), 881,
              noTicketRight},
             {QStringLiteral("RzGroup2Items2"), QStringLiteral("TFrmTP_TaoQuanType"), false, false, QStringLiteral("套券类别"), 882,
              noTicketRight},
             {QStringLiteral("RzGroup2Items3"), QStringLiteral("TFrmTP_TaoQuan"), false, false, QStringLiteral("套券管理"), 883,
              noTicketRight},
             {QStringLiteral("RzGroup2Items4"), QStringLiteral("TFrmTP_TaoPiaoChaXun"), false, false, QStringLiteral("消费分析"), 884,
              noTicketRight},
         }},
    };
    return groups;
}

TFrmHY_MemberIndex::TFrmHY_MemberIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_MemberIndex"));
    setWindowTitle(QStringLiteral("会员"));
    LeftPanel->setMinimumWidth(160);
    for (const MemberMenuGroup &g : memberMenuGroups())
        addGroup(g);

    // The last group closes the menu when it is pressed.
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *close = new QPushButton(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("btnExit"));
    close->setMinimumHeight(34);
    close->setStyleSheet(QStringLiteral("font-weight: bold;"));
    menu->insertWidget(menu->count() - 1, close);
    m_buttons.insert(close->objectName(), close);
    connect(close, &QPushButton::pressed, this, &TFrmHY_MemberIndex::btnExitMouseDown);
}

QString TFrmHY_MemberIndex::entryCaption(const MemberMenuEntry &e) const
{
    const WindowDescriptor *d = context().windows().descriptor(e.windowClass);
    return QStringLiteral("* ") + (d && !d->caption.isEmpty() ? d->caption : e.caption);
}

void TFrmHY_MemberIndex::addGroup(const MemberMenuGroup &g)
{
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *header = new QToolButton(LeftPanel);
    header->setObjectName(QStringLiteral("group_") + g.title);
    header->setText(g.title);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setMinimumHeight(34);
    header->setStyleSheet(QStringLiteral("font-weight: bold; background: #3a6ea5; color: white; padding: 4px;"));
    menu->insertWidget(menu->count() - 1, header);
    m_groups.insert(g.title, header);
    QList<QPushButton *> buttons;
    for (const MemberMenuEntry &e : g.entries) {
        auto *b = new QPushButton(entryCaption(e), LeftPanel);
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

bool TFrmHY_MemberIndex::mayOpen(const MemberMenuEntry &e)
{
    // The head office before the right: a card entry refuses with the
    // network message first.
    if (e.headOffice && !context().PubDM.openHeadOffice(&prompter()))
        return false;
    const WindowDescriptor *d = context().windows().descriptor(e.windowClass);
    const bool holds = d && !d->caption.isEmpty() ? holdsWindowRight(context(), context().windows(), e.windowClass)
                                                  : e.right == 0 || lumba::HasRight(context(), e.right);
    if (!holds)
        prompter().warning(e.noRightText);
    return holds;
}

void TFrmHY_MemberIndex::open(const MemberMenuEntry &e)
{
    if (!mayOpen(e))
        return;
    if (!e.modal) {
        DockWindow(e.windowClass);
        return;
    }
    const WindowRegistry::Factory factory = context().windows().find(e.windowClass);
    if (!factory) {
        tellNotYetAvailable(prompter(), entryCaption(e));
        return;
    }
    std::unique_ptr<QWidget> w(factory(context(), this));
    if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w.get())) {
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        runModal(form);
    }
}

void TFrmHY_MemberIndex::DockWindow(const QString &windowClass)
{
    QString caption;
    for (const MemberMenuGroup &g : memberMenuGroups())
        for (const MemberMenuEntry &e : g.entries)
            if (e.windowClass == windowClass)
                caption = entryCaption(e).mid(2);
    OpenDockedForm([this, windowClass, caption](QWidget *parent) -> QWidget * {
        if (const WindowRegistry::Factory factory = context().windows().find(windowClass))
            return factory(context(), parent);
        return notYetAvailablePage(caption, parent);
    });
}

void TFrmHY_MemberIndex::btnExitMouseDown()
{
    close();
}

} // namespace lumba::members
