#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "terminal/TechnicianProfile.h"

#include <QPixmap>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;
class QTabWidget;
class QTextBrowser;
class QTextEdit;

namespace lumba::terminal {

class KioskButton;
class ProfilePlayer;

// One technician's profile on the kiosk, opened from the photo wall with
// his code: his state in the queues, his video, his life photo and his
// skills. Frameless with a blue frame, centred on the main window; "关闭"
// and Esc close it.
class TFrmCs_ShowLifePicture : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    // The player is Qt Multimedia's unless one is given (tests give a fake).
    explicit TFrmCs_ShowLifePicture(AppContext &ctx, QWidget *parent = nullptr,
                                    std::unique_ptr<ProfilePlayer> player = {});
    ~TFrmCs_ShowLifePicture() override;

    QString ShowWaiterCode;

    QTabWidget *Pgc = nullptr;
    QWidget *tbFirst = nullptr;
    QWidget *tbJianCai = nullptr;
    QWidget *tbLifeImage = nullptr;
    QWidget *tbMemo = nullptr;
    QTextEdit *MemoStatus = nullptr;
    QWidget *PanelMPlayer = nullptr;
    QLabel *PlayerMessage = nullptr;
    QLabel *LifePictureImg = nullptr;
    QTextBrowser *dbJianLi = nullptr;
    KioskButton *BtnExit = nullptr;
    QWidget *btnMPlayer = nullptr;
    KioskButton *btnPlay = nullptr;
    KioskButton *btnPause = nullptr;
    KioskButton *btnStop = nullptr;
    KioskButton *btnPrev = nullptr;
    KioskButton *btnFrist = nullptr;
    KioskButton *btnNext = nullptr;
    KioskButton *btnLast = nullptr;

    // The life photo as decoded, before it is fitted to the tab.
    const QPixmap &lifePicture() const { return m_lifePicture; }

    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnPrevClick();
    void btnFristClick();
    void btnNextClick();
    void btnLastClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void ShowWaiterInfo();
    bool hasVideo() const;
    void videoFailed();
    void fitLifePicture();
    void placeOnMainWindow();
    void scaleToWindow();

    std::unique_ptr<ProfilePlayer> m_player;
    std::optional<ProfileEmployee> m_employee;
    QPixmap m_lifePicture;
    QStackedLayout *m_playerStack = nullptr;
    bool m_shown = false;
};

} // namespace lumba::terminal
