#pragma once

#include "core/Module.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace lumba {

class AppContext;
struct MainButton;

// The area behind the child windows: the store's cover picture, scaled to
// fill it.
class TCoverArea : public QWidget
{
    Q_OBJECT
public:
    explicit TCoverArea(QWidget *parent = nullptr);
    void setPicture(const QPixmap &pm);
    void clearPicture();
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_picture;
};

// The frame of the cashier and manager program: the store's cover picture,
// logo, name and the logged-in operator, and two tool bars whose buttons
// open the areas of the system. One child window is open at a time.
class TFrmLumbaQianTaiNet : public QMainWindow
{
    Q_OBJECT
public:
    // The windows its buttons open are the modules' (ctx.windows()); a test
    // may hand it others.
    explicit TFrmLumbaQianTaiNet(AppContext &ctx, QWidget *parent = nullptr);
    TFrmLumbaQianTaiNet(AppContext &ctx, WindowRegistry windows, QWidget *parent = nullptr);
    ~TFrmLumbaQianTaiNet() override;

    QWidget *TopPanel = nullptr;
    QWidget *LogonPanel = nullptr;
    QWidget *TopRightPanel = nullptr;
    QLabel *SoftLogoImg = nullptr;
    QLabel *LabelHotelName = nullptr;
    QLabel *LabelOperator = nullptr;
    QToolBar *TopToolBar = nullptr;
    QToolBar *BottomToolBar = nullptr;
    TCoverArea *SoftCoverImg = nullptr;

    // False until the window has shown and while a child is being opened.
    bool CanOpen = false;

    // Opens the window of that class as the only child, replacing the one
    // open; the caption names the area on its placeholder page.
    void OpenChildForm(const QString &windowClass, const QString &caption = {});
    void CloseAllChildren();
    QWidget *currentChild() const;
    int childCount() const;

    // The button (tool bar or menu entry) of that control name.
    QAction *buttonAction(const QString &control) const;
    void buttonClick(const QString &control);
    void refreshLabels();
    // The windows its buttons open, with the buttons' own offers.
    const WindowRegistry &windows() const { return m_windows; }

    // Shows a window modally and frees it; tests put their own runner here.
    std::function<void(QWidget *window)> runModal;
    // The card balance rebuild that the first show runs when the ini asks
    // for it (Member/isBalanceMemberJiFenValue = "y"): RecalcCardBalances.
    std::function<void(AppContext &)> rebuildCardBalances;

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildTopPanel();
    void buildToolBars(QVBoxLayout *layout);
    QAction *makeAction(const MainButton &b, QWidget *owner);
    void firstShow();
    QWidget *createWindow(const QString &windowClass, const QString &caption, QWidget *parent);
    void showModalWindow(const QString &windowClass, const QString &caption);

    AppContext &m_ctx;
    WindowRegistry m_windows;
    QVBoxLayout *m_clientLayout = nullptr;
    QList<QPointer<QWidget>> m_children;
    QHash<QString, QAction *> m_actions;
    bool m_firstShown = false;
    int m_modalDepth = 0;
    bool m_skipActivation = false;
};

} // namespace lumba
