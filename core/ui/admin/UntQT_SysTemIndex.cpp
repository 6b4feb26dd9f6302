/*
 * Builds the system menu: a left panel of grouped buttons, each of which docks an administration
 * screen into the main area after a rights check. The constructor adds groups and entries in
 * display order through addGroup, addEntry and addWindowEntry, then appends a close button and an
 * Esc shortcut. Each docking entry's action goes through dock, which checks the rights and hands a
 * factory to OpenDockedForm. The personal-settings entry instead runs its form modally through the
 * replaceable runModal. m_entries maps each button's object name to the button for entry().
 */
#include "core/ui/admin/UntQT_SysTemIndex.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowOpening.h"
#include "core/ui/admin/UntSys_ClearData.h"
#include "core/ui/admin/UntSys_DataBase.h"
#include "core/ui/admin/UntSys_LocalConfig.h"
#include "core/ui/admin/UntSys_ModPersonInfo.h"
#include "core/ui/admin/UntSys_Popedom.h"
#include "core/ui/admin/UntSys_System.h"
#include "core/ui/admin/UntSys_WaiterOrderRule.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace lumba {

namespace {

// This is passed as an entry's right when a screen has none. addWindowEntry also uses it when the
// registry has no descriptor or the descriptor lists no rights.
constexpr int kNoRight = 0;

template <typename T>
TFrmQT_SysTemIndex::WindowFactory makeScreen()
{
    // Returns a factory that constructs a T with the context and the dock parent only when the
    // entry is clicked, so no screen is built while the menu is being built.
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}


} // namespace

void TFrmQT_SysTemIndex::addWindowEntry(const QString &name, const QString &windowClass)
{
    const WindowRegistry &windows = context().windows();
    const WindowDescriptor *d = windows.descriptor(windowClass);
    const QList<int> rights = d ? d->rights : QList<int>();
    // The caption and rights are read from the registry now, at menu construction. rights.value(0,
    // kNoRight) gives the first listed right, or 0 for an empty list. The lambda copies rights and
    // windowClass because it runs long after this call has returned.
    addEntry(name, QStringLiteral("* ") + windowCaption(windows, windowClass), rights.value(0, kNoRight),
             [this, rights, windowClass] {
                 // The window class is resolved again on each click through ctx.windows(), not
                 // through the descriptor fetched above.
                 dock(rights, [windowClass](AppContext &ctx, QWidget *parent) {
                     return makeWindowOrPage(ctx, ctx.windows(), windowClass, parent);
                 });
             });
}

TFrmQT_SysTemIndex::TFrmQT_SysTemIndex(AppContext &ctx, QWidget *parent) : TFrmPub_MdiMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmQT_SysTemIndex"));
    setWindowTitle(QStringLiteral("系统"));
    LeftPanel->setMinimumWidth(170);

    addGroup(QStringLiteral("营业规则"));
    addEntry(QStringLiteral("btnWaiterOrderRule"), QStringLiteral("* 技师排钟规则"), 518,
             [this] { dock({518}, makeScreen<TFrmSys_WaiterOrderRule>()); });
    addWindowEntry(QStringLiteral("btnWaiterlevelRule"), QStringLiteral("TFrmMz_WaiterlevelRule"));
    addWindowEntry(QStringLiteral("btnWaiterTcRule"), QStringLiteral("TFrmMz_WaiterTcRule"));

    addGroup(QStringLiteral("系统设置"));
    // An empty rights list makes dock skip its check, so every operator can open this screen.
    addEntry(QStringLiteral("btnClearData"), QStringLiteral("* 清机管理"), kNoRight,
             [this] { dock({}, makeScreen<TFrmSys_ClearData>()); });
    addEntry(QStringLiteral("btnModPersonInfo"), QStringLiteral("* 个性设置"), kNoRight, [this] { openModPersonInfo(); });
    addEntry(QStringLiteral("btnSystem"), QStringLiteral("* 全局参数"), 71, [this] { dock({71}, makeScreen<TFrmSys_System>()); });
    addEntry(QStringLiteral("btnLocalConfig"), QStringLiteral("* 本机参数"), 14,
             [this] { dock({14}, makeScreen<TFrmSys_LocalConfig>()); });
    addEntry(QStringLiteral("btnPopedom"), QStringLiteral("* 权限设置"), 2, [this] { dock({2}, makeScreen<TFrmSys_Popedom>()); });
    addEntry(QStringLiteral("btnDataBase"), QStringLiteral("* 数据备份"), 72, [this] { dock({72}, makeScreen<TFrmSys_DataBase>()); });

    // The last group closes the menu; it cannot be collapsed.
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *close = new QPushButton(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setMinimumHeight(32);
    close->setStyleSheet(QStringLiteral("font-weight: bold;"));
    menu->addWidget(close);
    // Recorded under btnClose so that entry() finds the closing button like the others.
    m_entries.insert(close->objectName(), close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the menu as its last entry says, wherever the focus is on the page.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires while focus is on this page or any widget inside it, not elsewhere in the
    // application.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void TFrmQT_SysTemIndex::addGroup(const QString &title)
{
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *header = new QLabel(title, LeftPanel);
    header->setObjectName(QStringLiteral("group_") + title);
    header->setStyleSheet(QStringLiteral("font-weight: bold; background: #3a6ea5; color: white; padding: 6px;"));
    // Inserting at count() - 1 places the header before the layout's last item. Groups and entries
    // therefore appear in call order while that item stays at the end; addEntry does the same.
    menu->insertWidget(menu->count() - 1, header);
}

QPushButton *TFrmQT_SysTemIndex::addEntry(const QString &name, const QString &caption, int right,
                                          std::function<void()> action)
{
    Q_UNUSED(right);
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *b = new QPushButton(caption, LeftPanel);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
    menu->insertWidget(menu->count() - 1, b);
    connect(b, &QPushButton::clicked, this, std::move(action));
    m_entries.insert(name, b);
    return b;
}

void TFrmQT_SysTemIndex::dock(const QList<int> &rights, const WindowFactory &factory)
{
    // A failing rights check or window is logged; the operator sees the fixed text.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // One held right from the list is enough. For {518}, if HasRight(518) is false the warning
        // is shown and nothing is docked; an empty list always passes.
        if (!rights.isEmpty() && std::none_of(rights.cbegin(), rights.cend(), [this](int r) { return HasRight(r); })) {
            prompter().warning(QStringLiteral("没有权限!请与系统管理员联系!"));
            return;
        }
        // The factory is copied into the lambda, so OpenDockedForm may call it after dock returns.
        OpenDockedForm([this, factory](QWidget *parent) { return factory(context(), parent); });
    });
}

void TFrmQT_SysTemIndex::openModPersonInfo()
{
    // The form is parented to this page and deleted right after runModal returns, so each click
    // builds a fresh one.
    auto *form = new TFrmSys_ModPersonInfo(context(), this);
    runModal(form);
    delete form;
}

} // namespace lumba

#include "moc_UntQT_SysTemIndex.cpp"
