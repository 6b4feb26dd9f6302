#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

namespace lumba {

class AppContext;
class TFrmSys_CardAuditLogin;

// The panel on the right of the kiosk: the store's cover picture stretched
// over it, and at most one page docked on top.
class KioskCoverPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KioskCoverPanel(QWidget *parent = nullptr);
    void setCover(const QPixmap &cover);
    const QPixmap &cover() const { return m_cover; }
    QWidget *dockedPage() const { return m_page; }
    void dock(QWidget *page);
    // Closes and frees the docked page, if any.
    void closeDocked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_cover;
    QPointer<QWidget> m_page;
};

// "客服自助中心", the kiosk's main window: borderless and full screen, the
// store's logo and nine buttons on the left, the cover or one docked page
// on the right. Nothing closes it but an authorised "退出系统".
class TFrmTarnoc : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmTarnoc(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmTarnoc() override;

    QLabel *SoftLogoImg = nullptr;
    QWidget *LeftPanel = nullptr;
    QWidget *frLeftNav = nullptr;
    KioskCoverPanel *mainPanel = nullptr;
    QPushButton *btnShiftTime = nullptr;
    QPushButton *btnWaiterKQ = nullptr;
    QPushButton *btnWaiterModPwd = nullptr;
    QPushButton *btnWaiterAlert = nullptr;
    QPushButton *btnWaiterImage = nullptr;
    QPushButton *btnPaiZhong = nullptr;
    QPushButton *btnItemNav = nullptr;
    QPushButton *btnGuangGao = nullptr;
    QPushButton *btnExit = nullptr;

    void btnShiftTimeClick();
    void btnWaiterKQClick();
    void btnWaiterModPwdClick();
    void btnWaiterAlertClick();
    void btnWaiterImageClick();
    void btnPaiZhongClick();
    void btnItemNavClick();
    void btnGuangGaoClick();
    void btnExitClick();

    // Lets a test answer the authorisation dialog before it is shown
    // (it may call exec itself or set the answer and return).
    std::function<void(TFrmSys_CardAuditLogin &)> beforeAuthorisation;

    // Sizes the window to the screen it stands on and lays it out, without
    // showing it: what showOnWholeScreen() does first, done early while the
    // program still waits for its database.
    void layOutForScreen();
    // Fills the screen the window stands on, without a frame.
    void showOnWholeScreen();
    // The family the bar's captions are drawn in (the system's Chinese face,
    // when the program found it); empty: the application's font.
    void setCaptionFamily(const QString &family);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void frLeftNavChange(QAbstractButton *button);
    // Closes the docked page; a failure there is logged and the button goes on.
    void closeDockedPage();
    // The window of the class, docked or modal; one that no area builds
    // says so under its descriptor's caption.
    void openDocked(const QString &windowClass);
    void openModal(const QString &windowClass, const std::function<void(QWidget *)> &input = {});
    void scaleToScreen();

    AppContext &m_ctx;
    QButtonGroup *m_nav = nullptr;
    bool m_exitAuthorised = false;
    bool m_formShown = false;
    // The store's logo, read once when the window is first shown; every
    // resize scales this copy.
    QPixmap m_logo;
    QString m_captionFamily;
};

} // namespace lumba
