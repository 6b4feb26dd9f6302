/*
 * Builds and runs the main frame: a top panel with logo, top tool bar, store name and operator, a
 * bottom tool bar, and the cover area that hosts child windows. Each entry of mainButtons()
 * becomes an action keyed by its control name, either directly on a bar or in a drop-down menu
 * shared by entries with the same menu name. A click looks the entry up again and dispatches on
 * its action kind to a docked child, a modal window, the lock screen or exit. m_children tracks
 * open children through QPointer so windows that delete themselves drop out. m_modalDepth and
 * m_skipActivation keep window activation from reopening the reminders.
 */
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "core/ui/ScreenAction.h"
#include "core/CardValueLog.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "apps/LumbaNet/MainWindowActions.h"
#include "core/Prompter.h"
#include "core/ui/dialogs/StorePictures.h"
#include "apps/LumbaNet/UntPub_AreaPlaceholder.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumba {

namespace {

// A tool-bar picture: a rounded tile in the area's colour with the first
// character of its caption.
QIcon tileIcon(const QString &caption, const QColor &colour)
{
    // A 64-pixel tile: a rounded rectangle inset 3 pixels with radius 14, filled top to bottom
    // from a lighter to a darker shade of the colour.
    const int size = 64;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 3, size - 6, size - 6), 14, 14);
    p.fillPath(path, g);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.drawPath(path);
    QFont f;
    f.setPixelSize(32);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // An empty or blank caption gives an empty string here, so the tile has no letter.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.trimmed().left(1));
    return QIcon(pm);
}

QColor areaColour(int index)
{
    static const QColor colours[] = {QColor(0x2e, 0x86, 0xc1), QColor(0xd3, 0x54, 0x00), QColor(0x8e, 0x44, 0xad),
                                     QColor(0x16, 0xa0, 0x85), QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0xae, 0x60),
                                     QColor(0xb7, 0x95, 0x0b), QColor(0x34, 0x49, 0x5e), QColor(0xe6, 0x7e, 0x22),
                                     QColor(0x1a, 0x52, 0x76)};
    // The counter in buildToolBars starts at 0 and only grows, so the ten colours repeat: index 12
    // gives the third.
    return colours[index % 10];
}

} // namespace

TCoverArea::TCoverArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SoftCoverImg"));
    // Promises Qt that paintEvent covers every pixel: the gradient fills the whole rect, and an
    // expanded picture is at least as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCoverArea::setPicture(const QPixmap &pm)
{
    m_picture = pm;
    update();
}

void TCoverArea::clearPicture()
{
    m_picture = QPixmap();
    update();
}

void TCoverArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull()) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xe8, 0xf1, 0xf8));
        g.setColorAt(1, QColor(0xb9, 0xcf, 0xe4));
        p.fillRect(rect(), g);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize s = m_picture.size();
    // Scales to cover the widget and centres the overflow: an 800x600 picture in 1280x700 becomes
    // 1280x960 and is drawn at y = -130, cropping 130 pixels top and bottom.
    s.scale(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    p.drawPixmap(target, m_picture);
}

TFrmLumbaQianTaiNet::TFrmLumbaQianTaiNet(AppContext &ctx, QWidget *parent)
    : TFrmLumbaQianTaiNet(ctx, ctx.windows(), parent)
{
}

TFrmLumbaQianTaiNet::TFrmLumbaQianTaiNet(AppContext &ctx, WindowRegistry windows, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), m_ctx(ctx), m_windows(std::move(windows))
{
    offerMainWindows(m_windows);
    setObjectName(QStringLiteral("FrmLumbaQianTaiNet"));
    setWindowTitle(QStringLiteral("Lumba"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Must run before buildToolBars, which puts top-bar entries on TopToolBar.
    buildTopPanel();
    layout->addWidget(TopPanel);
    buildToolBars(layout);

    SoftCoverImg = new TCoverArea(central);
    // Holds the scroll-area docks of child windows on top of the cover.
    m_clientLayout = new QVBoxLayout(SoftCoverImg);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SoftCoverImg, 1);
    setCentralWidget(central);

    // Only TFrmPub_UntLogoForm and QDialog windows are shown; any other widget is deleted unshown.
    // Every widget handed in is deleted after it returns.
    runModal = [](QWidget *w) {
        if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
            form->ShowModal();
        else if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->exec();
        delete w;
    };
    rebuildCardBalances = [](AppContext &c) { RecalcCardBalances(c.PubDM, c.session.hotelId()); };

    resize(1280, 800);
}

TFrmLumbaQianTaiNet::~TFrmLumbaQianTaiNet()
{
    CloseAllChildren();
}

void TFrmLumbaQianTaiNet::buildTopPanel()
{
    TopPanel = new QWidget(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setAttribute(Qt::WA_StyledBackground);
    TopPanel->setStyleSheet(QStringLiteral(
        "#TopPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d4f7c, stop:1 #0f2f4f); }"
        "#TopPanel QToolBar { background: transparent; border: none; spacing: 4px; }"
        "#TopPanel QToolButton { color: white; font-size: 15px; font-weight: bold; padding: 4px 8px; border-radius: 6px; }"
        "#TopPanel QToolButton:hover { background: rgba(255,255,255,40); }"
        "#TopPanel QToolButton:pressed { background: rgba(255,255,255,80); }"
        "#LabelHotelName { color: #ffe08a; font-size: 22px; font-weight: bold; }"
        "#LabelOperator, #LabelOperatorCaption { color: white; font-size: 15px; }"));
    auto *row = new QHBoxLayout(TopPanel);
    row->setContentsMargins(6, 4, 12, 4);

    LogonPanel = new QWidget(TopPanel);
    LogonPanel->setObjectName(QStringLiteral("LogonPanel"));
    auto *logoLayout = new QHBoxLayout(LogonPanel);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    SoftLogoImg = new QLabel(LogonPanel);
    SoftLogoImg->setObjectName(QStringLiteral("SoftLogoImg"));
    SoftLogoImg->setFixedSize(150, 80);
    SoftLogoImg->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(SoftLogoImg);
    row->addWidget(LogonPanel);

    TopToolBar = new QToolBar(TopPanel);
    TopToolBar->setObjectName(QStringLiteral("TopToolBar"));
    TopToolBar->setIconSize(QSize(42, 42));
    TopToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    row->addWidget(TopToolBar);
    // The stretch pushes TopRightPanel to the right edge.
    row->addStretch(1);

    TopRightPanel = new QWidget(TopPanel);
    TopRightPanel->setObjectName(QStringLiteral("TopRightPanel"));
    auto *right = new QVBoxLayout(TopRightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    LabelHotelName = new QLabel(TopRightPanel);
    LabelHotelName->setObjectName(QStringLiteral("LabelHotelName"));
    LabelHotelName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *opRow = new QHBoxLayout;
    opRow->addStretch(1);
    auto *opCaption = new QLabel(QStringLiteral("操作员:"), TopRightPanel);
    opCaption->setObjectName(QStringLiteral("LabelOperatorCaption"));
    LabelOperator = new QLabel(TopRightPanel);
    LabelOperator->setObjectName(QStringLiteral("LabelOperator"));
    opRow->addWidget(opCaption);
    opRow->addWidget(LabelOperator);
    right->addWidget(LabelHotelName);
    right->addLayout(opRow);
    row->addWidget(TopRightPanel);
}

QAction *TFrmLumbaQianTaiNet::makeAction(const MainButton &b, QWidget *owner)
{
    auto *a = new QAction(b.caption, owner);
    a->setObjectName(b.control);
    // The control name is copied into the lambda so the action holds no reference to the
    // MainButton.
    const QString control = b.control;
    connect(a, &QAction::triggered, this, [this, control] { buttonClick(control); });
    // A repeated control name replaces the earlier entry here, so buttonAction returns the last
    // action made for it.
    m_actions.insert(b.control, a);
    return a;
}

void TFrmLumbaQianTaiNet::buildToolBars(QVBoxLayout *layout)
{
    BottomToolBar = new QToolBar(this);
    BottomToolBar->setObjectName(QStringLiteral("BottomToolBar"));
    BottomToolBar->setIconSize(QSize(26, 26));
    BottomToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BottomToolBar->setAttribute(Qt::WA_StyledBackground);
    BottomToolBar->setStyleSheet(QStringLiteral(
        "#BottomToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fafc, stop:1 #d6e2ee);"
        " border-bottom: 1px solid #9fb6cc; spacing: 2px; padding: 2px; }"
        "#BottomToolBar QToolButton { font-size: 14px; padding: 3px 8px; border-radius: 4px; }"
        "#BottomToolBar QToolButton:hover { background: #c4d8ec; }"));
    layout->addWidget(BottomToolBar);

    QHash<QString, QMenu *> menus;
    int colour = 0;
    for (const MainButton &b : mainButtons()) {
        QToolBar *bar = b.toolBar == 1 ? TopToolBar : BottomToolBar;
        if (b.menu.isEmpty()) {
            QAction *a = makeAction(b, bar);
            a->setIcon(tileIcon(b.caption, areaColour(colour++)));
            bar->addAction(a);
            continue;
        }
        // One drop-down button per menu name, placed on the bar of the first entry that names it;
        // later entries with that name only add menu items.
        QMenu *menu = menus.value(b.menu);
        if (!menu) {
            menu = new QMenu(this);
            menu->setStyleSheet(QStringLiteral("QMenu { font-size: 15px; } QMenu::item { padding: 8px 24px; }"));
            menus.insert(b.menu, menu);
            auto *button = new QToolButton(bar);
            button->setObjectName(b.toolBar == 1 ? QStringLiteral("btnWaiterMenu") : QStringLiteral("btnFitnessMenu"));
            button->setText(b.menu);
            // The colour counter advances for each plain button and each new menu button, not for
            // menu items.
            button->setIcon(tileIcon(b.menu, areaColour(colour++)));
            button->setToolButtonStyle(bar->toolButtonStyle());
            button->setIconSize(bar->iconSize());
            button->setPopupMode(QToolButton::InstantPopup);
            button->setMenu(menu);
            // A finger leaves no "mouse left" behind: when the menu closes the
            // button goes back to normal instead of staying highlighted.
            connect(menu, &QMenu::aboutToHide, button, [button] {
                button->setDown(false);
                button->setAttribute(Qt::WA_UnderMouse, false);
                button->update();
            });
            bar->addWidget(button);
        }
        menu->addAction(makeAction(b, menu));
    }
}

QAction *TFrmLumbaQianTaiNet::buttonAction(const QString &control) const
{
    return m_actions.value(control);
}

void TFrmLumbaQianTaiNet::refreshLabels()
{
    LabelHotelName->setText(mainHotelCaption(m_ctx));
    LabelOperator->setText(m_ctx.session.employeName());
}

void TFrmLumbaQianTaiNet::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The pictures, labels and first-show work run only on the first show.
    if (m_firstShown)
        return;
    m_firstShown = true;
    firstShow();
}

void TFrmLumbaQianTaiNet::firstShow()
{
    bool readable = true;
    // A null picture clears the logo or cover only when the read reported readable; otherwise
    // whatever is shown stays.
    const QPixmap logo = storePicture(m_ctx, QStringLiteral("SoftLogoImg"), &readable);
    if (!logo.isNull())
        SoftLogoImg->setPixmap(logo.scaled(SoftLogoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else if (readable)
        SoftLogoImg->clear();
    const QPixmap cover = storePicture(m_ctx, QStringLiteral("SoftCoverImg"), &readable);
    if (!cover.isNull())
        SoftCoverImg->setPicture(cover);
    else if (readable)
        SoftCoverImg->clearPicture();
    // From here buttons may open children; before this, OpenChildForm returns at once.
    CanOpen = true;
    refreshLabels();
    runScreenAction(m_ctx.prompter, QStringLiteral("操作失败!"), [this] { runFirstShowWork(m_ctx, rebuildCardBalances); },
                    Prompter::Icon::Error);
}

QWidget *TFrmLumbaQianTaiNet::createWindow(const QString &windowClass, const QString &caption, QWidget *parent)
{
    if (const auto factory = m_windows.find(windowClass))
        return factory(m_ctx, parent);
    return new TFrmPub_AreaPlaceholder(m_ctx, caption, windowClass, parent);
}

void TFrmLumbaQianTaiNet::OpenChildForm(const QString &windowClass, const QString &caption)
{
    // Also blocks a second open while a window is being created, for example from a click during
    // its construction.
    if (!CanOpen)
        return;
    CanOpen = false;
    CloseAllChildren();
    // Hides the in-between state of the old child gone and the new one not yet docked.
    setUpdatesEnabled(false);
    try {
        QWidget *w = createWindow(windowClass, caption, SoftCoverImg);
        if (w) {
            // A window may ask to stand on its own; the others fill the frame.
            if (!w->property("lumbaOwnWindow").toBool()) {
                // Docked in a scroll area: a page that needs more room than
                // the screen leaves scrolls inside it, and never makes the
                // frame taller or wider than the screen.
                auto *dock = new QScrollArea(SoftCoverImg);
                dock->setObjectName(QStringLiteral("ChildDock"));
                dock->setFrameShape(QFrame::NoFrame);
                dock->setWidgetResizable(true);
                dock->viewport()->setAutoFillBackground(false);
                w->setParent(dock, Qt::Widget);
                dock->setWidget(w);
                // A page that closes itself takes its dock with it, so that
                // the cover picture shows again.
                connect(w, &QObject::destroyed, dock, &QObject::deleteLater);
                m_clientLayout->addWidget(dock);
                dock->show();
                w->show();
            } else {
                w->showMaximized();
            }
            // Tracked by QPointer, so a child that deletes itself becomes null in the list instead
            // of dangling.
            m_children.append(w);
        }
    } catch (const DbError &e) {
        // The window's own reads failed: logged, and the fixed text shown.
        logDbError(QStringLiteral("opening %1").arg(windowClass), e);
        m_ctx.prompter.error(QStringLiteral("操作失败!"));
    } catch (const std::exception &e) {
        logError(QStringLiteral("opening %1").arg(windowClass), QString::fromUtf8(e.what()));
    }
    setUpdatesEnabled(true);
    CanOpen = true;
}

void TFrmLumbaQianTaiNet::CloseAllChildren()
{
    // Cleared before closing so a close handler that reaches CloseAllChildren again finds nothing
    // to repeat.
    const QList<QPointer<QWidget>> children = m_children;
    m_children.clear();
    for (const QPointer<QWidget> &child : children) {
        if (!child)
            continue;
        // The scroll area the child is docked in goes with it at once, so
        // that the next child has the whole frame.
        QPointer<QWidget> dock;
        // The dock is found before the child is closed, while its parent chain still exists; a
        // child shown as its own window has no ChildDock above it and leaves dock null.
        for (QWidget *p = child->parentWidget(); p && p != SoftCoverImg; p = p->parentWidget())
            if (p->objectName() == QLatin1String("ChildDock"))
                dock = p;
        try {
            child->close();
        } catch (const std::exception &e) {
            logError(QStringLiteral("closing a child window"), QString::fromUtf8(e.what()));
        }
        delete child.data(); // a window that freed itself on close is already gone
        // Deleted now rather than through the deleteLater connected in OpenChildForm, so the next
        // child is docked into an empty layout.
        delete dock.data();
    }
}

QWidget *TFrmLumbaQianTaiNet::currentChild() const
{
    // The first live entry; with one child open at a time, that is the open child.
    for (const QPointer<QWidget> &c : m_children)
        if (c)
            return c.data();
    return nullptr;
}

int TFrmLumbaQianTaiNet::childCount() const
{
    int n = 0;
    for (const QPointer<QWidget> &c : m_children)
        n += c ? 1 : 0;
    return n;
}

void TFrmLumbaQianTaiNet::showModalWindow(const QString &windowClass, const QString &caption)
{
    QWidget *w = nullptr;
    // While above zero, changeEvent ignores activations, including those that happen while the
    // modal window runs.
    ++m_modalDepth;
    try {
        w = createWindow(windowClass, caption, this);
        if (w && runModal)
            runModal(w);
        else
            delete w;
    } catch (const DbError &e) {
        logDbError(QStringLiteral("showing %1").arg(windowClass), e);
        m_ctx.prompter.error(QStringLiteral("操作失败!"));
    } catch (const std::exception &e) {
        logError(QStringLiteral("showing %1").arg(windowClass), QString::fromUtf8(e.what()));
    }
    --m_modalDepth;
    // The main window's next activation is caused by the modal window closing, so changeEvent
    // skips it once.
    m_skipActivation = true;
}

void TFrmLumbaQianTaiNet::buttonClick(const QString &control)
{
    const MainButton *b = findMainButton(control);
    if (!b)
        return;
    runScreenAction(m_ctx.prompter, QStringLiteral("操作失败!"), [&] {
        switch (b->action) {
        case MainAction::OpenChild:
        case MainAction::HeadOfficeOpen:
            // The OpenChild and Modal kinds check mayUseMainButton first; CloseAllThenModal and
            // LockScreen skip that check.
            if (mayUseMainButton(m_ctx, m_windows, *b))
                OpenChildForm(b->windowClass, b->caption);
            break;
        case MainAction::Modal:
        case MainAction::HeadOfficeModal:
            if (mayUseMainButton(m_ctx, m_windows, *b))
                showModalWindow(b->windowClass, b->caption);
            break;
        case MainAction::CloseAllThenModal:
            CloseAllChildren();
            showModalWindow(b->windowClass, b->caption);
            break;
        case MainAction::LockScreen:
            showModalWindow(b->windowClass, b->caption);
            // Re-reads store name and operator from the session after the lock window returns.
            refreshLabels();
            break;
        case MainAction::Exit:
            // close() then reaches closeEvent, whose second CloseAllChildren finds an empty list.
            CloseAllChildren();
            close();
            break;
        }
    }, Prompter::Icon::Error);
}

void TFrmLumbaQianTaiNet::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Only activation changes count, and only after the first show and outside modal windows.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstShown || m_modalDepth > 0)
        return;
    // Coming back from a window of our own is not an activation that asks
    // for the reminders again.
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    static const QString reminders = QStringLiteral("TFrmCs_TodayAwoke");
    if (!m_windows.contains(reminders) || !showRemindersOnActivation(m_ctx))
        return;
    // Deferred so activation finishes first, and depth is checked again because a modal window may
    // have opened meanwhile. After the reminders close, showModalWindow sets m_skipActivation, so
    // the resulting activation does not reopen them.
    QTimer::singleShot(0, this, [this] {
        if (m_modalDepth == 0)
            showModalWindow(reminders, QStringLiteral("提醒"));
    });
}

void TFrmLumbaQianTaiNet::closeEvent(QCloseEvent *e)
{
    // Children close before the frame does.
    CloseAllChildren();
    QMainWindow::closeEvent(e);
}

} // namespace lumba

#include "moc_LumbaMainWindow.cpp"
