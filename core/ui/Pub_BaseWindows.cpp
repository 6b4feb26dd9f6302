/*
 * Builds the base windows that screens derive from: three framed windows whose button bar, page
 * control and first page come from buildWindowFrame, and a docking page with a menu column on the
 * left and a main panel. Each framed window applies the operator's input method and returns to its
 * first page on every show. The pop-up editor routes both closing and Esc through mayLeave, which
 * asks once per leaving when a descendant reports unsaved input, and after showing it moves the
 * focus off the bar onto the first field. The docking page holds at most one docked window and
 * replaces it on each menu click.
 */
#include "core/ui/Pub_BaseWindows.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/WindowServices.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Log category for a docked window whose factory throws.
Q_LOGGING_CATEGORY(lcWin, "lumba.window")

namespace lumba {

TFrmPub_UntRightMain::TFrmPub_UntRightMain(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    // Each bar button is given an object name, a caption and the address of the member field it
    // fills.
    const Frame f = buildWindowFrame(this, ctx,
                                     {Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                                      {{"btnAdd", QStringLiteral("新增"), &btnAdd},
                                       {"btnDel", QStringLiteral("删除"), &btnDel},
                                       {"BtnSave", QStringLiteral("保存"), &BtnSave},
                                       {"BtnExit", QStringLiteral("退出"), &BtnExit}}});
    Panel1 = f.bar;
    pgc = f.pages;
    TabSheet1 = f.firstPage;
}

void TFrmPub_UntRightMain::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    // Every show starts on the first page, even when the window was last hidden on another.
    pgc->setCurrentIndex(0);
}

namespace {

// Puts the focus on the first field of the page shown when it stands on one
// of the bar's buttons (or nowhere).
void focusFirstField(QWidget *window, QTabWidget *pages, const QList<QWidget *> &bar)
{
    // A focus already on a field of the editor is kept; only no focus, or focus on a bar button,
    // is moved.
    QWidget *focused = window->focusWidget();
    if (focused && !bar.contains(focused))
        return;
    QWidget *page = pages->currentWidget();
    if (!page)
        return;
    // The focus chain runs through the whole window and wraps around, so the walk starts after the
    // page, stops when it comes back to the page or ends, and skips widgets outside the page.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        // Buttons, disabled or hidden widgets and click-only widgets are passed over; if nothing
        // qualifies, the focus stays where it was.
        if (qobject_cast<QAbstractButton *>(w) || !w->isEnabled() || !w->isVisibleTo(window)
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

} // namespace

TFrmPub_UntPopWin::TFrmPub_UntPopWin(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    FrameOptions options{Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                   {{"btnDel", QStringLiteral("删除"), &btnDel},
                    {"BtnSave", QStringLiteral("保存"), &BtnSave},
                    {"BtnExit", QStringLiteral("退出"), &BtnExit}}};
    options.skinField = QStringLiteral("PopWinStyle");
    const Frame f = buildWindowFrame(this, ctx, options);
    Panel1 = f.bar;
    pgc = f.pages;
    TabSheet1 = f.firstPage;
    // Kept for skinned().
    m_skinned = f.skinned;
    pgc->setDocumentMode(true);
}

void TFrmPub_UntPopWin::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Cleared on each show, so that a reopened editor asks again before it is left.
    m_leaving = false;
    ApplyOperatorIme(this);
    pgc->setCurrentIndex(0);
    // Only a top-level editor is centred and fitted; an embedded one keeps its place. Example:
    // available area 1920x1040 (centre 959,519), editor 600x400 (centre 299,199), so it moves to
    // 660,320.
    if (!parentWidget() || isWindow()) {
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
        fitIntoScreen(this); // the title bar too
    }
    // The editor opens on its first field, never on a button of its bar,
    // where Enter would delete or leave; an editor that put the focus on a
    // field of its own keeps it.
    QTimer::singleShot(0, this, [self = QPointer<TFrmPub_UntPopWin>(this)] {
        if (self)
            focusFirstField(self, self->pgc, {self->btnDel, self->BtnSave, self->BtnExit});
    });
}

bool TFrmPub_UntPopWin::mayLeave()
{
    // No question while already leaving, while hidden, or when nothing is unsaved.
    if (m_leaving || !isVisible() || !hasUnsavedInput())
        return true;
    // Answering no keeps the editor open; m_leaving stays false, so the next attempt asks again.
    if (!prompter().destructiveQuestion(QStringLiteral("资料已修改,尚未保存。不保存就退出吗?"), Prompter::Icon::Question))
        return false;
    // Set so that a further close in the same leaving passes without a second question.
    m_leaving = true;
    return true;
}

void TFrmPub_UntPopWin::closeEvent(QCloseEvent *e)
{
    if (!mayLeave()) {
        // Ignoring the event keeps the editor open.
        e->ignore();
        return;
    }
    TFrmPub_UntLogoForm::closeEvent(e);
}

void TFrmPub_UntPopWin::reject()
{
    // Esc takes the same question as the close button.
    if (!mayLeave())
        return;
    TFrmPub_UntLogoForm::reject();
}

TFrmPub_UntQryWin::TFrmPub_UntQryWin(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    FrameOptions options{Qt::Dialog | Qt::WindowCloseButtonHint,
                   {{"BtnSave", QStringLiteral("确定"), &BtnSave}, {"BtnExit", QStringLiteral("取消"), &BtnExit}}};
    options.firstPageName = QStringLiteral("tbFirst");
    options.skinField = QStringLiteral("QryWinStyle");
    const Frame f = buildWindowFrame(this, ctx, options);
    Panel1 = f.bar;
    pgc = f.pages;
    tbFirst = f.firstPage;
    m_skinned = f.skinned;
    setMinimumSize(130, 50);
    setMaximumSize(1024, 740);
    setEscapeCloses(true);
    // The first page holds only queryBox, stretched to fill it.
    auto *inner = new QVBoxLayout(tbFirst);
    queryBox = new QGroupBox(tbFirst);
    inner->addWidget(queryBox);
}

void TFrmPub_UntQryWin::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    pgc->setCurrentIndex(0);
}

TFrmPub_MdiMain::TFrmPub_MdiMain(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    // With a parent it is embedded as a plain widget; without one it is its own window.
    setWindowFlags(parent ? Qt::Widget : Qt::Window);
    setMinimumSize(130, 50);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    WindowsPanel = new QWidget(this);
    WindowsPanel->setObjectName(QStringLiteral("WindowsPanel"));
    outer->addWidget(WindowsPanel);
    auto *row = new QHBoxLayout(WindowsPanel);
    row->setContentsMargins(0, 0, 0, 0);
    LeftPanel = new QWidget(WindowsPanel);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setMinimumWidth(150);
    auto *menu = new QVBoxLayout(LeftPanel);
    // The stretch keeps the menu buttons at the top; addMenuButton inserts each button above it.
    menu->addStretch(1);
    row->addWidget(LeftPanel);
    mainPanel = new QWidget(WindowsPanel);
    mainPanel->setObjectName(QStringLiteral("mainPanel"));
    auto *dock = new QVBoxLayout(mainPanel);
    dock->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1: the main panel takes all extra width, the menu keeps at least 150.
    row->addWidget(mainPanel, 1);
}

void TFrmPub_MdiMain::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Until the first show, CanOpen is false and OpenDockedForm does nothing.
    CanOpen = true;
}

QPushButton *TFrmPub_MdiMain::addMenuButton(const QString &caption, const Factory &factory)
{
    // Relies on LeftPanel's layout being the QVBoxLayout made in the constructor.
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *b = new QPushButton(caption, LeftPanel);
    b->setMinimumHeight(36);
    // Inserting at count() - 1 places each button just above the stretch, so buttons appear in
    // call order: with two buttons the count is 3 and the third goes to index 2.
    menu->insertWidget(menu->count() - 1, b);
    // The factory is captured by value, so the button keeps its own copy.
    connect(b, &QPushButton::clicked, this, [this, factory] { OpenDockedForm(factory); });
    return b;
}

void TFrmPub_MdiMain::OpenDockedForm(const Factory &factory)
{
    // Cleared while opening, so a click that arrives while a factory still runs is dropped.
    if (!CanOpen)
        return;
    CanOpen = false;
    if (m_docked) {
        QPointer<QWidget> old = m_docked;
        // m_docked is cleared before the old window closes, so dockedForm() is null during its
        // teardown.
        m_docked.clear();
        old->close();
        delete old.data(); // a window that freed itself on close is already gone
    }
    try {
        // A missing factory, or one that returns null, leaves the main panel empty.
        QWidget *w = factory ? factory(mainPanel) : nullptr;
        if (w) {
            // Reparenting with Qt::Widget docks even a window that the factory made top-level.
            w->setParent(mainPanel, Qt::Widget);
            mainPanel->layout()->addWidget(w);
            w->show();
            m_docked = w;
        }
    } catch (const std::exception &ex) {
        // CanOpen is restored before rethrowing so the menu keeps working; the old window is
        // already gone and the panel stays empty.
        qCWarning(lcWin) << "window could not be opened:" << ex.what();
        CanOpen = true;
        throw;
    }
    CanOpen = true;
}

} // namespace lumba

#include "moc_Pub_BaseWindows.cpp"
