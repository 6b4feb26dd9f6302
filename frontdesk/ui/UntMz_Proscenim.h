#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/ConsoleMap.h"
#include "frontdesk/HandOpening.h"

#include <functional>

#include <optional>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QTimer;

namespace lumba::frontdesk {

class TConsoleInfoPanel;
class TConsoleMemberTabs;
class TRoomMapView;
struct ConsoleTarget;

// The cashier's working screen: the map of the places of one room type with
// their state, the open bills of the chosen place and the lines of the
// chosen bill, and the commands that open guests, take orders, settle
// bills and repair places. Every command reads the database afresh, so
// consoles on several workstations run side by side; the only lock between
// them is the bill's hand lock, taken around the order and checkout
// windows.
class TFrmMz_Proscenim : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_Proscenim(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_Proscenim() override;

    // Window state.
    QString CurRoomTypeSN;
    QString CurRoomCategory;
    QString SelRoomSN;
    QChar SelRoomState;
    int BillChoice = 0;
    QString LastDialogResult;
    QString SelMemberCode;

    // Tool bar.
    QWidget *PanelTopTool = nullptr;
    QWidget *ToolRightPanel = nullptr;
    QLabel *lblBuziDate = nullptr;
    QPushButton *btnGanYinKp = nullptr;
    QPushButton *btnTdOpenRoom = nullptr;
    QPushButton *btnFindBill = nullptr;
    QPushButton *btnQuickDianDan = nullptr;
    QPushButton *btnChangeBed = nullptr;
    QPushButton *btnExceptUnLock = nullptr;
    QPushButton *btnAddItem = nullptr;
    QPushButton *btnCheckout = nullptr;
    QPushButton *btnExit = nullptr;
    // The information panels of the left side.
    TConsoleInfoPanel *LeftPanel = nullptr;
    // The member tabs of the page control.
    TConsoleMemberTabs *MemberTabs = nullptr;
    // Above the map.
    QWidget *DiskGroupPanel = nullptr;
    QButtonGroup *btnDiskGroup = nullptr;
    QPushButton *btnRefurbish = nullptr;
    QGroupBox *OpenHandBox = nullptr;
    QLineEdit *EdtOpenHand = nullptr;
    // The map.
    QScrollArea *LvScroll = nullptr;
    TRoomMapView *Lv = nullptr;
    // The collapsible bottom panel.
    QWidget *RzSizePanel = nullptr;
    QPushButton *RzHotSpot = nullptr;
    QWidget *RzContent = nullptr;
    QGroupBox *GOpenRoomBox = nullptr;
    QTableView *ChoiceBillGrid = nullptr;
    QLabel *lblBillCount = nullptr;
    QPushButton *btnNullRoom = nullptr;
    QPushButton *btnChangeRoom = nullptr;
    QPushButton *btnPersonNumber = nullptr;
    QPushButton *btnChangeCardNo = nullptr;
    QPushButton *btnAddRoom = nullptr;
    QPushButton *btnOther = nullptr;
    QAction *btnAddYaJin = nullptr;
    QAction *btnOpenHandClear = nullptr;
    QTabWidget *Pgc = nullptr;
    QWidget *TabCurrent = nullptr;
    QTableView *ChoiceItemGrid = nullptr;

    QTimer *ResferDiskTimer = nullptr;

    // Operations of the console.
    void ShowDiningRoomButtons();
    void ShowRoomMap();
    void SelectRoom(const QString &code);
    void ActOnRoom(const QString &room, QChar state);
    void OpenHand(const QString &mode, const QString &room);
    void OpenOrder(const QString &ktsn, const QString &room);
    void OpenCheckOut(const QString &ktsn);
    void ResferDiskTimerTimer();

    // Handlers.
    void btnDiskGroupChange(int index);
    void LvClick();
    void LvDblClick();
    void EdtOpenHandPlus();
    void EdtOpenHandEnter();
    void btnGanYinKpClick();
    void btnTdOpenRoomClick();
    void btnFindBillClick();
    void btnQuickDianDanClick();
    void btnChangeBedClick();
    void btnExceptUnLockClick();
    void btnAddItemClick();
    void btnCheckoutClick();
    void btnExitClick();
    void btnChangeRoomClick();
    void btnAddRoomClick();
    // The hand commands of the bottom panel.
    void btnNullRoomClick();
    void btnOpenHandClearClick();
    void btnPersonNumberClick();
    void btnChangeCardNoClick();
    void btnAddYaJinClick();
    // The number pad of the hand commands: its text, or "n" when abandoned.
    std::function<QString()> askNumber;
    void RzHotSpotClick();
    void ChoiceBillGridAfterScroll();

    // The bill grid's current hand; nullopt when the grid is empty.
    std::optional<Hand> currentHand() const;
    const QList<Hand> &billRows() const;
    const QList<ConsoleLine> &lineRows() const;
    bool bottomPanelOpen() const;
    void setBottomPanelOpen(bool open);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    QWidget *buildMapArea();
    QWidget *buildBottomPanel();
    bool FormShow();
    bool owns(QObject *watched) const;
    // The right, checked afresh; false (after the rights message) when missing.
    bool mayUse(int right);
    // Opens a window or command another part of the program provides; its
    // answer, or nullopt after saying that it is not available yet.
    std::optional<QString> provided(const QString &name, const ConsoleTarget &target);
    std::optional<QString> openProvided(const QString &name, const QString &caption, const ConsoleTarget &target);
    ConsoleTarget targetOf(const Hand &hand) const;
    void setBillRows(QList<Hand> hands);
    // The order or checkout window of a bill, under the bill's lock.
    // Opens a window on a bill while holding the bill's lock; open() gives
    // the window's answer, nullopt when nobody provides the window.
    void openLockedBill(int right, const QString &caption, const ConsoleTarget &target,
                        const std::function<std::optional<QString>()> &open);
    // F8 and F9: the window for the bill grid's current row.
    void openForCurrentBill(int right);
    // True (after the lock message) when the hand's bill is held elsewhere.
    bool refuseLocked(const Hand &hand);
    void focusCodeBox();
    // The bill grid read again at the hand's place, the hand current again.
    void reloadBills(const Hand &hand);
    OpeningContext openingContext();
    // The bill grid's current hand for a hand command; without one the
    // focus goes back to the code box.
    std::optional<Hand> handForCommand();

    bool m_shown = false;
    RowTableModel<Hand> *m_bills = nullptr;
    RowTableModel<ConsoleLine> *m_lines = nullptr;
};

} // namespace lumba::frontdesk
