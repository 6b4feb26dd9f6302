#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "terminal/ServiceCardSwipe.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace lumba {

namespace terminal {
class CardMemo;

// The columns of the start and end window's grid.
enum class ShiftControlColumn {
    RowNo, WaiterCode, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, OverTimeMuch, NowShift,
    WaiterOverTimeMuch, DishName, DishCardSn, AdminName, Operator, Memo
};

// The open services with the row number drawn in the first column, the
// code and the two minute columns bold, rows not yet started light green.
class OpenServiceModel : public RowTableModel<OpenServiceRow>
{
public:
    explicit OpenServiceModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
} // namespace terminal

// "上下钟刷卡": the technicians' start and end of their timed services by
// shift card, over the list of the services assigned and not yet ended.
class TFrmMz_ShuKaShiftControl : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_ShuKaShiftControl(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_ShuKaShiftControl() override;

    QPushButton *btnWaiterStatus = nullptr; // " 技师状态"
    QLabel *LabelShiftCard = nullptr;       // "刷卡上下钟"
    QLineEdit *EdtShiftCardCode = nullptr;
    QGroupBox *GroupBoxGrid = nullptr;      // "上下钟刷卡明细"
    QTableView *WaiterDBGrid = nullptr;
    terminal::CardMemo *EdtWaiterShiftMemo = nullptr;
    QTimer *WaiterTimer = nullptr;
    // True while the timer may reload; false during a swipe.
    bool isRefreshOn = false;

    const terminal::OpenServiceModel *model() const { return m_model; }

    void RefreshOpenServices();
    void WaiterTimerTimer();
    void btnAddClick();
    void btnWaiterStatusClick();
    // Enter in the card edit.
    void EdtShiftCardCodeKeyDown();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();

    terminal::OpenServiceModel *m_model = nullptr;
};

} // namespace lumba
