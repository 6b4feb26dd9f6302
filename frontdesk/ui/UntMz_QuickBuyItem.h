#pragma once

#include "core/ui/BillWindows.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/WaiterPlate.h"
#include "dispatch/ui/QueueLookupList.h"
#include "frontdesk/QuickOrder.h"

#include <QList>
#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace lumba {
class TCodeEdMlt;
} // namespace lumba

namespace lumba::frontdesk {

class QuickHandsModel;
class QuickItemsModel;
class QuickTechniciansModel;

// "下单派工": one technician service on one place, with one or more
// technicians sent out in the same save; the place is opened when no
// guest is on it. Shown modally by the console (F5) and the clock room.
class TFrmMz_QuickBuyItem : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_QuickBuyItem(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_QuickBuyItem() override;

    // Set by the opener before showing.
    QString QuickMode;
    QString PresetWaiterCodes;
    QString PresetRoomCode;
    QString PresetWomenCount;
    // "y" once a save of this window succeeded, else "n".
    QString QuickResult = QStringLiteral("n");

    // Working state.
    QString CurShiftKind;
    QString ListSexFilter;
    QString AuditorCode;
    QString AuditorName;

    QLabel *lblRoomCode = nullptr;
    QLineEdit *EdtRoomCode = nullptr;
    QLabel *lblCardSn = nullptr;
    QLineEdit *EdtCardSn = nullptr;
    QLabel *lblItemCode = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QLabel *lblWomen = nullptr;
    QLineEdit *EdtWomen = nullptr;
    QLabel *lblMen = nullptr;
    QLineEdit *EdtMen = nullptr;
    QLabel *lblWaiterCode = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QPushButton *btnPlus = nullptr;
    QPushButton *btnBack = nullptr;
    QList<QPushButton *> btnKinds; // F1 ... F5
    QPushButton *btnAudit = nullptr;
    QLineEdit *EdtAuditorName = nullptr;
    QStackedWidget *panels = nullptr;
    QTableView *GridHands = nullptr;
    QTableView *GridItems = nullptr;
    QTableView *GridWaiters = nullptr;
    TCodeEdMlt *EdtWaiterGroup = nullptr;
    QPushButton *btnUnserved = nullptr;
    QPlainTextEdit *MemoHint = nullptr;
    QPushButton *btnSaveClose = nullptr;
    QPushButton *btnSaveContinue = nullptr;
    QPushButton *btnExit = nullptr;

    // The number pad of the clickable labels: the typed text, or "n".
    std::function<QString()> askNumber;

    void btnSaveCloseClick();
    void btnSaveContinueClick();
    void btnExitClick();
    void kindClick(int index);
    void btnAuditClick();
    void btnPlusClick();
    void btnBackClick();
    void btnUnservedClick();
    void ListTechnicians(const QString &filter);
    void ListUnservedTechnicians();
    void RefreshRoomHands();
    void AutoPickTechnicians(const QString &filter);
    bool SaveDispatch();
    // The technician list as shown; the item list's current row.
    QList<dispatch::WaiterPlate> technicianRows() const;
    std::optional<QuickItem> currentItem() const;
    QString chosenQueue() const { return m_queueId; }
    void chooseQueue(const QString &waiterGroupId);
    const QuickOrder &order() const { return *m_order; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    bool handleKey(int key);
    // Shows the queue in the chooser and makes it the chosen one; false
    // when there is no such queue.
    bool showQueue(const QString &waiterGroupId);
    void labelClick(QObject *label);
    void enterPressed(QObject *box);
    void boxEntered(QObject *box);
    void filterItems();
    void showPanel(int index);
    void printSlips(const QList<orders::OrderLine> &lines);
    void focusBox(QLineEdit *box);
    // The number pad, opened on startText when given; "n" when abandoned.
    QString keypad(const QString &startText = {});

    std::unique_ptr<QuickOrder> m_order;
    QuickHandsModel *m_hands = nullptr;
    QuickItemsModel *m_items = nullptr;
    QuickTechniciansModel *m_waiters = nullptr;
    TypedLookupList<dispatch::NamedKey> *m_queues = nullptr;
    QButtonGroup *m_kindGroup = nullptr;
    QList<QuickItem> m_allItems;
    QList<QuickQueue> m_queueList;
    QString m_queueId;
    QString m_handsPlace;
    bool m_busy = false;
};

// Opens the quick order for the console and the clock room alike: right 4
// first, then the window with the kind code; answers its QuickResult.
class FrontdeskQuickOrderOpener : public QuickOrderOpener
{
public:
    QString openQuickOrder(AppContext &ctx, QWidget *parent, const QString &kindCode) override;
};

} // namespace lumba::frontdesk
