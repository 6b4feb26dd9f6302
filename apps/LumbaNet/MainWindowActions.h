#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace lumba {

class AppContext;
class Db;
class WindowRegistry;

// What a button of the main window does.
enum class MainAction {
    OpenChild,          // opened as the single child window
    Modal,              // shown modally, owned by the main window
    HeadOfficeModal,    // head office first, then modal
    HeadOfficeOpen,     // head office first, then the right, then opened as the child
    CloseAllThenModal,  // every child closed, then modal
    LockScreen,         // the lock screen, then the labels refreshed
    Exit                // every child closed, then the program ends
};

// One button of the two tool bars (or of the drop-down menus under
// "技师" and "健身业务").
struct MainButton
{
    QString control;      // the control's name
    QString caption;
    QString menu;         // caption of the tool-bar button whose menu holds it; empty on the bar itself
    MainAction action;
    QString windowClass;  // the window it opens
    // The rights the window is offered with while no area of the program
    // builds it (any one is enough); a built window's own descriptor says.
    QList<int> offerRights;
    int toolBar;          // 1 the top tool bar, 2 the second
};

// The buttons, first tool bar then second, left to right.
const QList<MainButton> &mainButtons();
const MainButton *findMainButton(const QString &control);

// Offers the windows of the buttons under their captions, for those that
// no area of the program builds.
void offerMainWindows(WindowRegistry &windows);

// May the logged-in operator use the button now? For the head-office
// buttons the head-office connection is opened first (its failure shows
// "网络问题,不能连接总店数据库!" and the right is then not checked); then
// the rights of the window's descriptor: without one of them it shows
// "没有权限,请与系统管理员联系!". Database errors of the rights check
// reach the caller.
bool mayUseMainButton(AppContext &ctx, const WindowRegistry &windows, const MainButton &button);

// " ★ " + the store name of the global settings row + " ★ ".
QString mainHotelCaption(AppContext &ctx);

// Queue rows whose technician queue no longer exists are deleted, one
// statement after the other. Throws DbError.
void removeOrphanQueueRows(Db &db);

// The work of the main window's first show after its pictures and labels:
// the orphan queue rows (a DbError here reaches the caller and stops the
// rest), the head office opened silently, and, when it is open and the ini
// (Member/isBalanceMemberJiFenValue) says "y", the card balance rebuild,
// whose failure is ignored. Returns whether the rebuild ran.
bool runFirstShowWork(AppContext &ctx, const std::function<void(AppContext &)> &rebuildCardBalances);

// This computer asks for today's reminders each time the main window is
// activated (SN_LocalConfig.isClientServiceHint "y").
bool showRemindersOnActivation(AppContext &ctx);

} // namespace lumba
