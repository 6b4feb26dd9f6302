/*
 * Builds the full-screen self-service kiosk: a left column of nine navigation buttons, and a cover
 * panel that holds at most one docked page. Each of the first eight buttons opens a registered
 * window, either docked into KioskCoverPanel, which owns and deletes the page, or run modally and
 * deleted after exec. Both ways first close any docked page. scaleToScreen sizes the column, the
 * logo and the captions from the window's or the screen's size, and runs at construction, on every
 * resize and after the pictures load. The window refuses Escape, minimising and closing until a
 * card audit returns 'y'.
 */
#include "terminal/ui/UntTarnoc.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/WindowOpening.h"
#include "core/ui/dialogs/StorePictures.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace lumba {

KioskCoverPanel::KioskCoverPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainPanel"));
    auto *layout = new QVBoxLayout(this);
    // The docked page fills the panel edge to edge, over the cover picture.
    layout->setContentsMargins(0, 0, 0, 0);
}

void KioskCoverPanel::setCover(const QPixmap &cover)
{
    m_cover = cover;
    update();
}

void KioskCoverPanel::dock(QWidget *page)
{
    // Docking replaces: the previous page is closed and deleted first, so the panel holds only one
    // page.
    closeDocked();
    m_page = page;
    page->setParent(this);
    // Qt::Widget turns a page made as a window into an embedded child, which the layout then sizes
    // to the panel.
    page->setWindowFlags(Qt::Widget);
    layout()->addWidget(page);
    page->show();
}

void KioskCoverPanel::closeDocked()
{
    if (!m_page)
        return;
    // m_page is cleared before the close, so a nested closeDocked call during the close finds
    // nothing and returns.
    QWidget *page = m_page;
    m_page = nullptr;
    layout()->removeWidget(page);
    // Delete-on-close is turned off so close does not delete the page itself; the delete below is
    // then the only one.
    page->setAttribute(Qt::WA_DeleteOnClose, false);
    page->close();
    delete page;
    update();
}

void KioskCoverPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // With no cover, the panel shows only its palette's window colour.
    if (!m_cover.isNull())
        p.drawPixmap(rect(), m_cover);
}

namespace {

// A button of the bar: the window it opens gives its caption; the exit
// button opens none and has its own.
struct NavButton
{
    const char *objectName;
    const char *windowClass;
    const char *caption;
    // The member function called when the button is clicked.
    void (TFrmTarnoc::*handler)();
};

} // namespace

TFrmTarnoc::TFrmTarnoc(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmTarnoc"));
    setWindowTitle(QStringLiteral("客服自助中心"));
    // A frameless top-level window, with no title bar to close or move it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    LeftPanel = new QWidget(this);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setAutoFillBackground(true);
    LeftPanel->setStyleSheet(QStringLiteral(
        "#LeftPanel { background: #1f3b57; }"
        "#frLeftNav QPushButton { color: white; background: #2d5a85; border: 2px solid #5d8ab5;"
        " border-radius: 10px; font-weight: bold; padding: 2px; }"
        "#frLeftNav QPushButton:pressed { background: #f0a030; color: #1f3b57; }"));
    auto *left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(8, 8, 8, 8);
    left->setSpacing(8);

    SoftLogoImg = new QLabel(LeftPanel);
    SoftLogoImg->setObjectName(QStringLiteral("SoftLogoImg"));
    SoftLogoImg->setAlignment(Qt::AlignCenter);
    SoftLogoImg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    left->addWidget(SoftLogoImg);

    frLeftNav = new QWidget(LeftPanel);
    frLeftNav->setObjectName(QStringLiteral("frLeftNav"));
    auto *nav = new QVBoxLayout(frLeftNav);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(8);
    left->addWidget(frLeftNav, 1);

    m_nav = new QButtonGroup(this);
    // Not exclusive: the group only reports clicks to frLeftNavChange and keeps no checked button.
    m_nav->setExclusive(false);
    const NavButton buttons[] = {
        {"btnShiftTime", "TFrmMz_ShuKaShiftControl", nullptr, &TFrmTarnoc::btnShiftTimeClick},
        {"btnWaiterKQ", "TFrmKQ_WaiterGpLpLog", nullptr, &TFrmTarnoc::btnWaiterKQClick},
        {"btnWaiterModPwd", "TFrmCs_WaiterModPwd", nullptr, &TFrmTarnoc::btnWaiterModPwdClick},
        {"btnWaiterAlert", "TFrmMz_WaiterGrade", nullptr, &TFrmTarnoc::btnWaiterAlertClick},
        {"btnWaiterImage", "TFrmCs_WaiterLife", nullptr, &TFrmTarnoc::btnWaiterImageClick},
        {"btnPaiZhong", "TFrmCs_WaiterStatus", nullptr, &TFrmTarnoc::btnPaiZhongClick},
        {"btnItemNav", "TFrmCs_ItemDetail", nullptr, &TFrmTarnoc::btnItemNavClick},
        {"btnGuangGao", "TFrmCs_CropAD", nullptr, &TFrmTarnoc::btnGuangGaoClick},
        {"btnExit", nullptr, "退出系统", &TFrmTarnoc::btnExitClick},
    };
    // Same order as the table, so index i of one matches index i of the other. The loop below
    // counts to 9 for both.
    QPushButton **fields[] = {&btnShiftTime, &btnWaiterKQ, &btnWaiterModPwd, &btnWaiterAlert, &btnWaiterImage,
                              &btnPaiZhong, &btnItemNav, &btnGuangGao, &btnExit};
    for (int i = 0; i < 9; ++i) {
        // The caption is the registered window's caption; only the exit button has text of its
        // own.
        const QString caption = buttons[i].windowClass
                                    ? windowCaption(m_ctx.windows(), QString::fromLatin1(buttons[i].windowClass))
                                    : QString::fromUtf8(buttons[i].caption);
        auto *b = new QPushButton(caption, frLeftNav);
        b->setObjectName(QString::fromLatin1(buttons[i].objectName));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumHeight(48);
        nav->addWidget(b, 1);
        // The group id is the table index.
        m_nav->addButton(b, i);
        *fields[i] = b;
        const auto handler = buttons[i].handler;
        // The member pointer is captured by value and called on this window.
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    connect(m_nav, &QButtonGroup::buttonClicked, this, &TFrmTarnoc::frLeftNavChange);
    outer->addWidget(LeftPanel);

    mainPanel = new KioskCoverPanel(this);
    outer->addWidget(mainPanel, 1);
    // The first scaling happens before any show. A width or height of 200 or less falls back to
    // the screen's size, or to 1024 by 768 without a screen.
    scaleToScreen();
}

TFrmTarnoc::~TFrmTarnoc()
{
    // The docked page is deleted before the panel and the window are destroyed.
    mainPanel->closeDocked();
}

void TFrmTarnoc::layOutForScreen()
{
    if (QScreen *s = screen()) {
        setGeometry(s->geometry());
        // The column and captions for this size before the layout first
        // measures them: otherwise the buttons are laid out (and their
        // fonts loaded) once for the window's first size and again for
        // the screen's.
        scaleToScreen();
    }
    // Polishes the window and activates the layout now, so the sizes are measured before the
    // window shows.
    ensurePolished();
    if (QLayout *l = layout())
        l->activate();
}

void TFrmTarnoc::setCaptionFamily(const QString &family)
{
    m_captionFamily = family;
    // At the start the layout scales the captions, once, for the screen; a
    // window already on screen is scaled now.
    if (isVisible())
        scaleToScreen();
}

void TFrmTarnoc::showOnWholeScreen()
{
    layOutForScreen();
    showFullScreen();
}

void TFrmTarnoc::scaleToScreen()
{
    // Everything follows the screen: a 768-line kiosk and a 1080-line one
    // show the same column with the captions whole.
    const int h = height() > 200 ? height() : (screen() ? screen()->geometry().height() : 768);
    const int w = width() > 200 ? width() : (screen() ? screen()->geometry().width() : 1024);
    // The column is a quarter of the width, held within 220 to 420: a width of 1024 gives 256, and
    // 1920 gives 480, capped to 420.
    const int column = qBound(220, w / 4, 420);
    LeftPanel->setFixedWidth(column);
    SoftLogoImg->setFixedHeight(qMax(80, h / 6));
    QFont f = font();
    // Five characters across the column, and the nine buttons' height.
    const int byWidth = (column - 40) / 6;
    // For h = 768: (768 - 128 - 100) / 9 / 2 = 30. The smaller of 36 and 30 is kept, and it stays
    // within 16 to 44.
    const int byHeight = (h - h / 6 - 100) / 9 / 2;
    f.setPixelSize(qBound(16, qMin(byWidth, byHeight), 44));
    f.setBold(true);
    // Named, the Chinese face is loaded at once; otherwise Qt looks through
    // every font for one that has the characters the application's face lacks.
    if (!m_captionFamily.isEmpty())
        f.setFamilies({m_captionFamily});
    // Captions this large read well without hinting, which for Chinese
    // glyphs means measuring every size's strokes before the first glyph
    // is drawn.
    f.setHintingPreference(QFont::PreferNoHinting);
    for (QAbstractButton *b : m_nav->buttons())
        b->setFont(f);
    // The logo shows no text; with the buttons' font its layout loads no
    // other font.
    SoftLogoImg->setFont(f);
    // Without a logo the label is cleared. Otherwise the logo is fitted, keeping its aspect ratio,
    // to the column less 16 pixels and to the label's fixed height.
    if (m_logo.isNull())
        SoftLogoImg->clear();
    else
        SoftLogoImg->setPixmap(m_logo.scaled(QSize(column - 16, SoftLogoImg->height()), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
}

void TFrmTarnoc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only; showing the window again after a hide does not reload
    // the pictures.
    if (!m_formShown) {
        m_formShown = true;
        FormShow();
    }
}

void TFrmTarnoc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scaleToScreen();
}

void TFrmTarnoc::FormShow()
{
    // An empty or unreadable picture shows nothing, without a word.
    mainPanel->setCover(storePicture(m_ctx, QStringLiteral("SoftCoverImg")));
    // The logo is only stored here; scaleToScreen below draws it at the current size.
    m_logo = storePicture(m_ctx, QStringLiteral("SoftLogoImg"));
    scaleToScreen();
}

void TFrmTarnoc::frLeftNavChange(QAbstractButton *button)
{
    // Plain buttons: none stays pressed.
    button->setDown(false);
}

void TFrmTarnoc::closeDockedPage()
{
    // An exception while closing the page is logged and not passed on, so the next window still
    // opens.
    try {
        mainPanel->closeDocked();
    } catch (const std::exception &e) {
        logError(QStringLiteral("kiosk"), QStringLiteral("closing the docked page: %1").arg(QString::fromUtf8(e.what())));
    }
}

void TFrmTarnoc::openDocked(const QString &windowClass)
{
    closeDockedPage();
    // A window that cannot be made falls back to a placeholder page carrying its caption, so the
    // panel always gets a page.
    QWidget *page = makeWindowOrPage(m_ctx, m_ctx.windows(), windowClass, mainPanel);
    if (!page)
        page = notYetAvailablePage(windowCaption(m_ctx.windows(), windowClass), mainPanel);
    mainPanel->dock(page);
}

void TFrmTarnoc::openModal(const QString &windowClass, const std::function<void(QWidget *)> &input)
{
    closeDockedPage();
    const auto factory = m_ctx.windows().find(windowClass);
    // The factory makes the window with the kiosk as parent. Anything that is not a QDialog is
    // deleted and reported as not available.
    QWidget *made = factory ? factory(m_ctx, this) : nullptr;
    auto *dialog = qobject_cast<QDialog *>(made);
    if (!dialog) {
        delete made;
        tellNotYetAvailable(m_ctx.prompter, windowCaption(m_ctx.windows(), windowClass));
        return;
    }
    QPointer<QDialog> window(dialog);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The input callback gets the dialog before exec, for example to set the ButtonMode property.
    if (input)
        input(window);
    window->exec();
    // The QPointer is null if the dialog was deleted during exec, and deleting null does nothing.
    delete window.data();
}

void TFrmTarnoc::btnShiftTimeClick()
{
    openModal(QStringLiteral("TFrmMz_ShuKaShiftControl"));
}

void TFrmTarnoc::btnWaiterKQClick()
{
    openModal(QStringLiteral("TFrmKQ_WaiterGpLpLog"));
}

void TFrmTarnoc::btnWaiterModPwdClick()
{
    openModal(QStringLiteral("TFrmCs_WaiterModPwd"));
}

void TFrmTarnoc::btnWaiterAlertClick()
{
    openModal(QStringLiteral("TFrmMz_WaiterGrade"));
}

void TFrmTarnoc::btnWaiterImageClick()
{
    openDocked(QStringLiteral("TFrmCs_WaiterLife"));
}

void TFrmTarnoc::btnPaiZhongClick()
{
    openModal(QStringLiteral("TFrmCs_WaiterStatus"),
              [](QWidget *w) { w->setProperty("ButtonMode", QStringLiteral("HideShiftButton")); });
}

void TFrmTarnoc::btnItemNavClick()
{
    openDocked(QStringLiteral("TFrmCs_ItemDetail"));
}

void TFrmTarnoc::btnGuangGaoClick()
{
    openDocked(QStringLiteral("TFrmCs_CropAD"));
}

void TFrmTarnoc::btnExitClick()
{
    // The docked page stays: a refused or abandoned exit changes nothing.
    QPointer<TFrmSys_CardAuditLogin> dlg = new TFrmSys_CardAuditLogin(m_ctx, CardAuditMode::Kiosk, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    // The audit asks for the ScreenSet right.
    dlg->AuditCode = QStringLiteral("ScreenSet");
    // When beforeAuthorisation is set, it runs instead of the modal show and is given the dialog
    // to drive.
    if (beforeAuthorisation)
        beforeAuthorisation(*dlg);
    else
        dlg->ShowModal();
    // A dialog that was deleted while open gives an empty result, which counts as refused.
    const QString result = dlg ? dlg->AuditResult : QString();
    delete dlg.data();
    // Only the exact result 'y' authorises the exit.
    if (result != QLatin1String("y"))
        return;
    // The flag is set before close, so closeEvent lets the close through.
    m_exitAuthorised = true;
    close();
}

void TFrmTarnoc::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and a window manager's close button are refused.
    if (!m_exitAuthorised) {
        event->ignore();
        return;
    }
    // An authorised close deletes the docked page before accepting.
    mainPanel->closeDocked();
    event->accept();
}

void TFrmTarnoc::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed here and never reaches the base handler.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmTarnoc::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Nobody reaches the desktop behind the kiosk.
        QTimer::singleShot(0, this, [this] {
            // Clears the minimised bit and sets full screen, keeping any other state bits.
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
            showFullScreen();
            raise();
            activateWindow();
        });
    }
}

} // namespace lumba

#include "moc_UntTarnoc.cpp"
