#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/CardSwipePlates.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace lumba {

namespace terminal {
class CardMemo;

enum class OpenTagColumn { RowNo, WaiterCode, WaiterName, StartDate, StartTime, PosName };

// The open card hangs with the row number drawn in the first column.
class OpenTagModel : public RowTableModel<dispatch::CardHangRow>
{
public:
    explicit OpenTagModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void append(const dispatch::CardHangRow &row);
};
} // namespace terminal

// "刷卡挂落牌": technicians hang their rotation plates by shift card when
// they come on duty and drop them when they leave, over the list of the
// open card hangs.
class TFrmKQ_WaiterGpLpLog : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmKQ_WaiterGpLpLog(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmKQ_WaiterGpLpLog() override;

    QGroupBox *GroupBoxGrid = nullptr; // "技师刷卡挂牌落牌"
    QTableView *WaiterDBGrid = nullptr;
    QLabel *LabelWaiterShuKa = nullptr;
    QLineEdit *EdtShiftCardCode = nullptr;
    terminal::CardMemo *EdtWaiterShiftMemo = nullptr;
    QLabel *ShuKaHintPanel = nullptr;
    QTimer *WaiterTimer = nullptr;
    // True between swipes; the timer reloads only then.
    bool SwipeReady = false;

    const terminal::OpenTagModel *model() const { return m_model; }
    // The swipe memory and the current swiper, the window's own.
    const dispatch::CardSwipeDesk *swipes() const { return m_swipes.get(); }

    void RefreshOpenTags();
    void WaiterTimerTimer();
    void btnAddClick();
    // Enter in the card edit.
    void EdtShiftCardCodeKeyDown();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    terminal::OpenTagModel *m_model = nullptr;
    std::unique_ptr<dispatch::CardSwipeDesk> m_swipes;
};

} // namespace lumba
