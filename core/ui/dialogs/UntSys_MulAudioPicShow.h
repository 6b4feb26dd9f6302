#pragma once

#include "core/ui/dialogs/SlideShow.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

namespace lumba {

class AppContext;
class PicShow;

// The lock screen: a full-screen slide show of the store's advertising
// pictures under the store's name. It stays until someone unlocks it with
// the authorisation ScreenSet (card, or number and password), who becomes
// the logged-in operator. While locked it refuses every request to close.
class TFrmSys_MulAudioPicShow : public QDialog
{
    Q_OBJECT
public:
    void reject() override;
    explicit TFrmSys_MulAudioPicShow(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_MulAudioPicShow() override;

    QLabel *lHeadTitle = nullptr;
    PicShow *picShow = nullptr;
    QTimer *Timer = nullptr;
    QTimer *LoginTimer = nullptr;

    QString PicFolder;        // the advertising folder, with a trailing separator
    QString UnlockResult;     // "y" once unlocked
    bool FirstActivate = false;

    SlideShow &slideShow() { return *m_slides; }
    bool isLocked() const { return UnlockResult != QLatin1String("y"); }

    // Runs the unlock dialog and returns its AuditResult; tests put their
    // own dialog driver here.
    std::function<QString(TFrmSys_MulAudioPicShow &)> runUnlockDialog;

    void ShowNext();
    void OpenUnlockDialog();
    void LoginTimerTimer();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChooseNext();
    void setUpShow();

    AppContext &m_ctx;
    std::unique_ptr<SlideShow> m_slides;
    bool m_shownOnce = false;
    bool m_inDialog = false;
    bool m_skipActivation = false;
};

} // namespace lumba
