#pragma once

#include "dispatch/ui/QueueLookupList.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/RotationBoard.h"

#include <QHash>
#include <functional>
#include <memory>

class QPushButton;
class QTimer;
class QWidget;

namespace lumba {

class TCodeEdMlt;

namespace dispatch {
class PlateBoardView;
class PlateLegendView;
class QueueBoard;
} // namespace dispatch

// "技师排钟": the rotation board of one queue. Every hung plate shows as a
// coloured button in queue order, 56 to a page; the board reloads every 60
// seconds and after its own dialogs. The tool bar's nineteen buttons (each
// with its letter key) open the plate, shift, holiday, overtime and
// forced-status dialogs, show the blank-board technicians or refresh.
class TFrmMz_WaiterPaiZhong : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterPaiZhong(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaiterPaiZhong() override;

    // How a dialog is run (tests replace it so that nothing blocks); the
    // board frees the dialog afterwards.
    std::function<int(QWidget *)> runModal;

    QString WaiterGroupID; // the queue shown; empty when no queue exists
    // Plates, PlateCount, PageNo and the 56 buttons (plates.board).
    std::unique_ptr<dispatch::QueueBoard> plates;
    bool isRefreshOn = false;

    TCodeEdMlt *EdtWaiterGroupName = nullptr;
    QPushButton *btnLegend = nullptr; // " ...": shows and hides the legend
    dispatch::PlateLegendView *fcButtonGrp = nullptr;
    dispatch::PlateBoardView *btnDeskGroup = nullptr;
    QPushButton *btnArrUp = nullptr;
    QPushButton *btnArrDown = nullptr;
    QWidget *btnGroupToolButton = nullptr;
    QTimer *WaiterStatusContrlTimer = nullptr;
    // The tool bar's buttons by their letter.
    QPushButton *toolButton(QChar letter) const { return m_tools.value(letter.toUpper()); }

    void LoadQueuePlates(const QString &blankOnly);
    void PaintBoardPage(int page);
    void WaiterStatusContrlTimerTimer();
    void OpenHolidayDialog(const QString &mode);
    void OpenOverTimeDialog(const QString &mode);

    void btnMoveFirstClick();
    void btnMoveLastClick();
    void btnTiaoPaiOpClick();
    void btnPaiWeiDuiDiaoClick();
    void btnTingPaiClick();
    void btnExitTingPaiClick();
    void btnQuanPaiClick();
    void btnExitQuanPaiClick();
    void btnGuaPaiClick();
    void btnLuoPaiClick();
    void btnGroupClick();
    void btnZhuanBanClick();
    void btnAddWorkClick();
    void btnExitAddWordClick();
    void btnLeaveClick();
    void btnComebackClick();
    void btnExceptionClick();
    void btnDaiMeiWaiterClick();
    void btnShuaXinClick();
    void btnArrDownClick();
    void btnArrUpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void chooseCurrentQueue();
    // Runs a plate dialog: in-fields set by prepare, shown modally, freed;
    // the board refreshes when it reports a change (or always).
    template <typename Dialog>
    void runDialog(const std::function<void(Dialog &)> &prepare, bool refreshAlways = false);

    TypedLookupList<dispatch::NamedKey> *qryWaiterGroup = nullptr;
    QHash<QChar, QPushButton *> m_tools;
    bool m_shown = false;
};

} // namespace lumba
