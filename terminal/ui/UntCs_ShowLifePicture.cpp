/*
 * Shows one technician's profile as a frameless modal dialog with four tabs: queue status text, a
 * video clip, a life photo and a skills text. On its first show it centres itself on the main
 * window, reads the status lines and the employee record named by ShowWaiterCode, fills the tabs,
 * and opens the clip in the player if the record names one. The player is reached through a
 * ProfilePlayer object. The seven transport buttons act on it only when a clip exists, and its
 * failure callback swaps the video area for a message. It is closed on the close event, on done
 * and on destruction.
 */
#include "terminal/ui/UntCs_ShowLifePicture.h"
#include "core/BusinessDate.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/ui/ScreenAction.h"
#include "terminal/ui/KioskTouch.h"
#include "terminal/ui/ProfilePlayer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::terminal {

// A null player argument falls back to makeMultimediaPlayer, so m_player is set once construction
// ends. The failure callback is installed before any clip can be opened.
TFrmCs_ShowLifePicture::TFrmCs_ShowLifePicture(AppContext &ctx, QWidget *parent, std::unique_ptr<ProfilePlayer> player)
    : TFrmPub_UntLogoForm(ctx, parent), m_player(player ? std::move(player) : makeMultimediaPlayer())
{
    setObjectName(QStringLiteral("FrmCs_ShowLifePicture"));
    setWindowTitle(QStringLiteral("技师资料"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kioskPageStyleSheet()
                  + QStringLiteral("#FrmCs_ShowLifePicture { border: 2px solid #1f5fbf; background: #e8eef4; }"
                                   "QTabBar::tab { min-height: 44px; padding: 0 18px; }"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    m_player->failed = [this] { videoFailed(); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    Pgc = new QTabWidget(this);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    layout->addWidget(Pgc, 1);

    tbFirst = new QWidget;
    tbFirst->setObjectName(QStringLiteral("tbFirst"));
    MemoStatus = new QTextEdit(tbFirst);
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    MemoStatus->setReadOnly(true);
    MemoStatus->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(tbFirst))->addWidget(MemoStatus);
    Pgc->addTab(tbFirst, QStringLiteral("相关信息"));

    tbJianCai = new QWidget;
    tbJianCai->setObjectName(QStringLiteral("tbJianCai"));
    PanelMPlayer = new QWidget(tbJianCai);
    PanelMPlayer->setObjectName(QStringLiteral("PanelMPlayer"));
    PanelMPlayer->setStyleSheet(QStringLiteral("#PanelMPlayer { background: black; }"));
    PanelMPlayer->setAttribute(Qt::WA_StyledBackground);
    // The stack's page 0 is the area the player draws into and page 1 is PlayerMessage; FormShow
    // selects page 0 and videoFailed selects the message.
    m_playerStack = new QStackedLayout(PanelMPlayer);
    auto *videoArea = new QWidget(PanelMPlayer);
    videoArea->setObjectName(QStringLiteral("videoArea"));
    auto *videoLayout = new QVBoxLayout(videoArea);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    m_playerStack->addWidget(videoArea);
    PlayerMessage = new QLabel(PanelMPlayer);
    PlayerMessage->setObjectName(QStringLiteral("PlayerMessage"));
    PlayerMessage->setAlignment(Qt::AlignCenter);
    PlayerMessage->setWordWrap(true);
    PlayerMessage->setStyleSheet(QStringLiteral("color: white;"));
    m_playerStack->addWidget(PlayerMessage);
    (new QVBoxLayout(tbJianCai))->addWidget(PanelMPlayer);
    Pgc->addTab(tbJianCai, QStringLiteral("生活剪彩AVI"));

    tbLifeImage = new QWidget;
    tbLifeImage->setObjectName(QStringLiteral("tbLifeImage"));
    LifePictureImg = new QLabel(tbLifeImage);
    LifePictureImg->setObjectName(QStringLiteral("LifePictureImg"));
    LifePictureImg->setAlignment(Qt::AlignCenter);
    // The Ignored size policy stops the pixmap's size from pushing the label, and so the dialog,
    // larger; fitLifePicture scales the photo to whatever size the label is given.
    LifePictureImg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    (new QVBoxLayout(tbLifeImage))->addWidget(LifePictureImg);
    Pgc->addTab(tbLifeImage, QStringLiteral("生活写真照"));

    tbMemo = new QWidget;
    tbMemo->setObjectName(QStringLiteral("tbMemo"));
    dbJianLi = new QTextBrowser(tbMemo);
    dbJianLi->setObjectName(QStringLiteral("dbJianLi"));
    dbJianLi->setReadOnly(true);
    dbJianLi->setOpenLinks(false);
    (new QVBoxLayout(tbMemo))->addWidget(dbJianLi);
    Pgc->addTab(tbMemo, QStringLiteral("专业特长  "));

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    btnMPlayer = new QWidget(this);
    btnMPlayer->setObjectName(QStringLiteral("btnMPlayer"));
    auto *players = new QHBoxLayout(btnMPlayer);
    players->setContentsMargins(0, 0, 0, 0);
    players->setSpacing(6);
    struct PlayerButton
    {
        KioskButton **field;
        const char *name;
        const char *caption;
        void (TFrmCs_ShowLifePicture::*handler)();
    };
    // Each entry ties together a field to fill, an object name, a caption and a member-function
    // handler, so one loop builds all seven transport buttons.
    const PlayerButton buttons[] = {
        {&btnPlay, "btnPlay", "播放", &TFrmCs_ShowLifePicture::btnPlayClick},
        {&btnPause, "btnPause", "暂停", &TFrmCs_ShowLifePicture::btnPauseClick},
        {&btnStop, "btnStop", "停止", &TFrmCs_ShowLifePicture::btnStopClick},
        {&btnPrev, "btnPrev", "后退", &TFrmCs_ShowLifePicture::btnPrevClick},
        {&btnFrist, "btnFrist", "开头", &TFrmCs_ShowLifePicture::btnFristClick},
        {&btnNext, "btnNext", "前进", &TFrmCs_ShowLifePicture::btnNextClick},
        {&btnLast, "btnLast", "结尾", &TFrmCs_ShowLifePicture::btnLastClick},
    };
    for (const PlayerButton &pb : buttons) {
        auto *b = new KioskButton(btnMPlayer);
        b->setObjectName(QString::fromLatin1(pb.name));
        b->setText(QString::fromUtf8(pb.caption));
        players->addWidget(b);
        *pb.field = b;
        const auto handler = pb.handler;
        // Released at once after the touch (btnMPlayerChange).
        connect(b, &QPushButton::clicked, this, [this, b, handler] {
            b->setDown(false);
            (this->*handler)();
        });
    }
    bottom->addWidget(btnMPlayer, 7);
    bottom->addStretch(1);
    BtnExit = new KioskButton(this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    BtnExit->setText(QStringLiteral("关闭"));
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCs_ShowLifePicture::BtnExitClick);
    bottom->addWidget(BtnExit, 2);
    layout->addLayout(bottom);
}

TFrmCs_ShowLifePicture::~TFrmCs_ShowLifePicture()
{
    if (m_player)
        m_player->close();
}

void TFrmCs_ShowLifePicture::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Placement runs once, on the first show, before any data is read.
    placeOnMainWindow();
    FormShow();
}

void TFrmCs_ShowLifePicture::placeOnMainWindow()
{
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = main ? main->geometry() : (screen() ? screen()->geometry() : QRect(0, 0, 1024, 768));
    // The dialog takes 70% of the width and 85% of the height, at least 640 by 520, bounded by the
    // area. On a 1280 by 1024 main window it is 896 by 870, with its top-left 192 and 77 pixels in
    // from the window's corner. Without a parent the area is the screen, and without a screen it
    // is 1024 by 768.
    const QSize size(qMax(640, area.width() * 7 / 10), qMax(520, area.height() * 85 / 100));
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size.boundedTo(area.size())));
    scaleToWindow();
}

void TFrmCs_ShowLifePicture::FormShow()
{
    // The status tab is brought to the front first, so the dialog opens on it whichever tab was
    // last shown.
    Pgc->setCurrentWidget(tbFirst);
    ShowWaiterInfo();
    // A failed read returns false and stops the filling here; a missing record leaves only the
    // status lines. In both cases the transport buttons stay visible but do nothing, since
    // hasVideo is false.
    if (!runScreenAction(prompter(), QStringLiteral("读取技师资料失败!"),
                         [this] { m_employee = readProfileEmployee(db(), ShowWaiterCode); }))
        return;
    if (!m_employee)
        return;
    // A photo that cannot be decoded leaves the picture empty.
    m_lifePicture = QPixmap::fromImage(QImage::fromData(m_employee->LifePicture));
    fitLifePicture();
    const QString &skills = m_employee->JianLi;
    // Skills are set as HTML only when Qt judges the text likely to be rich text; otherwise they
    // are set as plain text, so its characters are not read as markup.
    if (Qt::mightBeRichText(skills))
        dbJianLi->setHtml(skills);
    else
        dbJianLi->setPlainText(skills);
    if (m_employee->AviFile.isEmpty()) {
        btnMPlayer->hide();
        return;
    }
    // The clip plays at once, although the first page is the one on show.
    m_playerStack->setCurrentIndex(0);
    m_player->open(m_employee->AviFile, m_playerStack->widget(0));
}

void TFrmCs_ShowLifePicture::ShowWaiterInfo()
{
    MemoStatus->clear();
    // The business date is passed as a callback, so GetBusinessDate runs only if
    // terminal::ShowWaiterInfo calls it; the shift it also yields is dropped.
    const auto lines = screenResult(prompter(), QStringLiteral("读取技师状态失败!"), [this] {
        return terminal::ShowWaiterInfo(db(), context().clock, ShowWaiterCode, [this] {
            QString date;
            QString shift;
            lumba::GetBusinessDate(db(), context().clock, prompter(), context().businessDay(), date, shift);
            return date;
        });
    });
    // The memo was cleared first, so a failed read leaves it empty rather than showing earlier
    // lines.
    if (lines)
        MemoStatus->setPlainText(lines->join(QLatin1Char('\n')));
}

bool TFrmCs_ShowLifePicture::hasVideo() const
{
    return m_employee && !m_employee->AviFile.isEmpty();
}

void TFrmCs_ShowLifePicture::videoFailed()
{
    // With no record loaded the file name is empty, and the log line and message are still built.
    const QString file = m_employee ? m_employee->AviFile : QString();
    logError(QStringLiteral("profile"), QStringLiteral("video cannot be played: %1").arg(file));
    PlayerMessage->setText(QStringLiteral("视频文件\"%1\"无法播放!").arg(file));
    m_playerStack->setCurrentWidget(PlayerMessage);
}

void TFrmCs_ShowLifePicture::btnPlayClick()
{
    if (hasVideo())
        m_player->play();
}

void TFrmCs_ShowLifePicture::btnPauseClick()
{
    if (!hasVideo())
        return;
    // One button toggles: a paused clip resumes and a playing one pauses.
    if (m_player->isPaused())
        m_player->resume();
    else
        m_player->pause();
}

void TFrmCs_ShowLifePicture::btnStopClick()
{
    if (hasVideo())
        m_player->stop();
}

// Back and forward move the player by step(-1) and step(1); 开头 and 结尾 jump to the clip's start and
// end.
void TFrmCs_ShowLifePicture::btnPrevClick()
{
    if (hasVideo())
        m_player->step(-1);
}

void TFrmCs_ShowLifePicture::btnFristClick()
{
    if (hasVideo())
        m_player->toStart();
}

void TFrmCs_ShowLifePicture::btnNextClick()
{
    if (hasVideo())
        m_player->step(1);
}

void TFrmCs_ShowLifePicture::btnLastClick()
{
    if (hasVideo())
        m_player->toEnd();
}

void TFrmCs_ShowLifePicture::BtnExitClick()
{
    close();
}

void TFrmCs_ShowLifePicture::keyPressEvent(QKeyEvent *event)
{
    // Esc is handled here before the base class sees the key.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TFrmPub_UntLogoForm::keyPressEvent(event);
}

void TFrmCs_ShowLifePicture::closeEvent(QCloseEvent *event)
{
    // The device is let go as the window closes.
    m_player->close();
    TFrmPub_UntLogoForm::closeEvent(event);
}

void TFrmCs_ShowLifePicture::done(int result)
{
    // Closing the player in done as well as in closeEvent releases it when the dialog ends through
    // done.
    m_player->close();
    TFrmPub_UntLogoForm::done(result);
}

void TFrmCs_ShowLifePicture::resizeEvent(QResizeEvent *event)
{
    TFrmPub_UntLogoForm::resizeEvent(event);
    scaleToWindow();
    // Fonts are rescaled first, then the photo is refitted to the label's new size.
    fitLifePicture();
}

void TFrmCs_ShowLifePicture::fitLifePicture()
{
    if (m_lifePicture.isNull()) {
        LifePictureImg->clear();
        return;
    }
    // The 64 by 64 floor still gives a photo before layout has sized the label. Scaling always
    // starts from the decoded original, so repeated resizes do not blur it.
    const QSize area = LifePictureImg->size().expandedTo(QSize(64, 64));
    LifePictureImg->setPixmap(m_lifePicture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCs_ShowLifePicture::scaleToWindow()
{
    QFont f = font();
    // The font is sized as for a page 5/4 of this dialog's height. Each button is two font lines
    // plus 8 pixels high, with a 52-pixel floor.
    f.setPixelSize(kioskFontPixels(height() * 5 / 4));
    for (KioskButton *b : {btnPlay, btnPause, btnStop, btnPrev, btnFrist, btnNext, btnLast, BtnExit}) {
        b->setFont(f);
        b->setFixedHeight(qMax(52, QFontMetrics(f).height() * 2 + 8));
    }
    QFont tabs = f;
    Pgc->tabBar()->setFont(tabs);
    // The status memo and the player message use the bold copy; tabs and skills text use the plain
    // font.
    QFont memo = f;
    memo.setBold(true);
    MemoStatus->setFont(memo);
    QFont text = f;
    dbJianLi->setFont(text);
    PlayerMessage->setFont(memo);
}

} // namespace lumba::terminal

#include "moc_UntCs_ShowLifePicture.cpp"
