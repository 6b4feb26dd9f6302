#pragma once

#include "core/ui/Pub_UntLogoForm.h"

#include <QPointer>

#include <functional>

class QPushButton;
class QTabWidget;
class QWidget;
class QGroupBox;

namespace lumba {

// List and maintenance window: a page control and a top bar with add,
// delete, save and exit; only exit acts here, descendants bind the rest.
class TFrmPub_UntRightMain : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_UntRightMain(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QTabWidget *pgc = nullptr;
    QWidget *TabSheet1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// Pop-up editor: delete, save and exit over a page control, with the
// operator's pop-up skin.
class TFrmPub_UntPopWin : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_UntPopWin(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QTabWidget *pgc = nullptr;
    QWidget *TabSheet1 = nullptr;
    bool skinned() const { return m_skinned; }

    // Esc: leaves as "退出" does, asking first when input is unsaved.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Whether the operator typed or chose something that is not saved yet;
    // an editor that can tell says so, and leaving it then asks first.
    virtual bool hasUnsavedInput() const { return false; }
    // Asks before the editor is left with unsaved input ("否" keeps it
    // open); true when it may go. Asked once per leaving.
    bool mayLeave();

private:
    bool m_skinned = false;
    bool m_leaving = false;
};

// Query dialog: OK (each descendant's action) and cancel; Esc cancels.
class TFrmPub_UntQryWin : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_UntQryWin(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QTabWidget *pgc = nullptr;
    QWidget *tbFirst = nullptr;
    QGroupBox *queryBox = nullptr;
    bool skinned() const { return m_skinned; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_skinned = false;
};

// Docking index page: menu buttons on the left, one docked window at a
// time in the main panel.
class TFrmPub_MdiMain : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    explicit TFrmPub_MdiMain(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *WindowsPanel = nullptr;
    QWidget *LeftPanel = nullptr;
    QWidget *mainPanel = nullptr;
    bool CanOpen = false;

    // Closes and frees the docked window, then creates and docks a new one.
    // Ignored while a window is being opened or before the page has shown.
    void OpenDockedForm(const Factory &factory);
    QWidget *dockedForm() const { return m_docked; }
    // Adds a menu button to the left panel that docks the given window.
    QPushButton *addMenuButton(const QString &caption, const Factory &factory);

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Cleared by Qt when the docked window is freed, also while this page
    // itself is being torn down with it.
    QPointer<QWidget> m_docked;
};

} // namespace lumba
