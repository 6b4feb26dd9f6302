#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/RotationBoard.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QGroupBox;

namespace lumba {

namespace dispatch {
class CardSwipeDesk;
class PlateBoardView;
class PlateLegendView;
class QueueBoard;
} // namespace dispatch

// "技师状态": the plates of one queue as a board, where a technician stands
// and what he is doing, and the technicians' card swipes that hang and drop
// their plates. Opened modally by the main window.
class TFrmCs_WaiterStatus : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_WaiterStatus(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_WaiterStatus() override;

    // How the numeric keypad is run (tests replace it); returns its text,
    // "n" when abandoned.
    std::function<QString()> askCode;

    // What the technicians' kiosk changes on the board, set by its opener
    // before the board is shown; the desk program leaves them as they are.
    struct Options
    {
        // Runs before the business date is worked out (the kiosk sets its
        // clock from the database host's time service there).
        std::function<void()> beforeBusinessDate;
        // A refresh moves the focus to the card or code edit only under the
        // card rules "y" and "t" (the desk also under "c" and "d").
        bool focusUnderCardRulesOnly = false;
        // "上钟监控" opens the service-time monitor by technician code;
        // prepareMonitor, when set, sees the monitor before it is shown.
        bool monitorButton = false;
        std::function<void(QWidget *monitor)> prepareMonitor;
    };
    Options options;

    QString WaiterGroupID;
    std::unique_ptr<dispatch::QueueBoard> plates; // plates.board: the plate list, page and buttons
    bool isRefreshOn = false;

    QTreeWidget *Tv = nullptr;
    QGroupBox *GBox = nullptr;
    dispatch::PlateBoardView *btnDeskGroup = nullptr;
    dispatch::PlateLegendView *fcButtonGrp = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnArrDown = nullptr;
    QPushButton *btnArrUp = nullptr;
    QPushButton *btnWaiterGrade = nullptr;
    QPushButton *BtnExit = nullptr;
    QLabel *WaiterLabel = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QPlainTextEdit *MemoStatus = nullptr;
    QLabel *LabelWaiterShuKa = nullptr;
    QLineEdit *EdtShiftCardCode = nullptr;
    QLabel *ShuKaHintPanel = nullptr;
    QPlainTextEdit *EdtWaiterShiftMemo = nullptr;
    QTimer *WaiterTimer = nullptr;

    void LoadQueuePlates();
    void PaintBoardPage(int page);
    void ShowWaiterInfo();
    void WaiterTimerTimer();
    void btnAddClick();
    void btnArrDownClick();
    void btnArrUpClick();
    void WaiterLabelClick();
    void btnWaiterGradeClick();
    // Enter in the card box.
    void swipeCard();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void TvChange();
    // isWaiterSkGlp as this window opened: "y", "t", "n", ...
    bool cardsTyped() const;

    QString m_cardMode;
    std::unique_ptr<dispatch::CardSwipeDesk> m_swipes;
    bool m_shown = false;
};

} // namespace lumba
