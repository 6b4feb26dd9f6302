#include "core/ui/Pub_BaseWindows.h"
#include "core/DataModules.h"
#include "core/WindowParts.h"
#include "core/ui/WindowServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcWin, "lumba.window")

namespace lumba {

QWidget *makeTopBar(QWidget *owner, QVBoxLayout *layout)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    return panel;
}

QPushButton *addBarButton(QWidget *bar, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, bar);
    b->setObjectName(QLatin1String(objectName));
    b->setMinimumWidth(80);
    static_cast<QHBoxLayout *>(bar->layout())->addWidget(b);
    return b;
}

void finishTopBar(QWidget *bar)
{
    static_cast<QHBoxLayout *>(bar->layout())->addStretch(1);
}

QTabWidget *makePageControl(QWidget *owner, QVBoxLayout *layout, const QString &controlName, const QString &firstPageName,
                            QWidget **firstPage)
{
    auto *pgc = new QTabWidget(owner);
    pgc->setObjectName(controlName);
    *firstPage = new QWidget(pgc);
    (*firstPage)->setObjectName(firstPageName);
    pgc->addTab(*firstPage, QString());
    layout->addWidget(pgc, 1);
    return pgc;
}

TFrmPub_UntRightMain::TFrmPub_UntRightMain(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = makeTopBar(this, layout);
    btnAdd = addBarButton(Panel1, "btnAdd", QStringLiteral("新增"));
    btnDel = addBarButton(Panel1, "btnDel", QStringLiteral("删除"));
    BtnSave = addBarButton(Panel1, "BtnSave", QStringLiteral("保存"));
    BtnExit = addBarButton(Panel1, "BtnExit", QStringLiteral("退出"));
    finishTopBar(Panel1);
    pgc = makePageControl(this, layout, QStringLiteral("pgc"), QStringLiteral("TabSheet1"), &TabSheet1);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmPub_UntRightMain::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    pgc->setCurrentIndex(0);
}

TFrmPub_UntPopWin::TFrmPub_UntPopWin(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = makeTopBar(this, layout);
    btnDel = addBarButton(Panel1, "btnDel", QStringLiteral("删除"));
    BtnSave = addBarButton(Panel1, "BtnSave", QStringLiteral("保存"));
    BtnExit = addBarButton(Panel1, "BtnExit", QStringLiteral("退出"));
    finishTopBar(Panel1);
    pgc = makePageControl(this, layout, QStringLiteral("pgc"), QStringLiteral("TabSheet1"), &TabSheet1);
    pgc->setDocumentMode(true);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    m_skinned = applySkin(this, ctx.session.text(QStringLiteral("PopWinStyle")));
}

void TFrmPub_UntPopWin::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    pgc->setCurrentIndex(0);
    if (!parentWidget() || isWindow()) {
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

TFrmPub_UntQryWin::TFrmPub_UntQryWin(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setMinimumSize(130, 50);
    setMaximumSize(1024, 740);
    setEscapeCloses(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = makeTopBar(this, layout);
    BtnSave = addBarButton(Panel1, "BtnSave", QStringLiteral("确定"));
    BtnExit = addBarButton(Panel1, "BtnExit", QStringLiteral("取消"));
    finishTopBar(Panel1);
    pgc = makePageControl(this, layout, QStringLiteral("pgc"), QStringLiteral("tbFirst"), &tbFirst);
    auto *inner = new QVBoxLayout(tbFirst);
    queryBox = new QGroupBox(tbFirst);
    inner->addWidget(queryBox);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    m_skinned = applySkin(this, ctx.session.text(QStringLiteral("QryWinStyle")));
}

void TFrmPub_UntQryWin::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    ApplyOperatorIme(this);
    pgc->setCurrentIndex(0);
}

TFrmPub_MdiMain::TFrmPub_MdiMain(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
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
    menu->addStretch(1);
    row->addWidget(LeftPanel);
    mainPanel = new QWidget(WindowsPanel);
    mainPanel->setObjectName(QStringLiteral("mainPanel"));
    auto *dock = new QVBoxLayout(mainPanel);
    dock->setContentsMargins(0, 0, 0, 0);
    row->addWidget(mainPanel, 1);
}

void TFrmPub_MdiMain::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    CanOpen = true;
}

QPushButton *TFrmPub_MdiMain::addMenuButton(const QString &caption, const Factory &factory)
{
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *b = new QPushButton(caption, LeftPanel);
    b->setMinimumHeight(36);
    menu->insertWidget(menu->count() - 1, b);
    connect(b, &QPushButton::clicked, this, [this, factory] { OpenDockedForm(factory); });
    return b;
}

void TFrmPub_MdiMain::OpenDockedForm(const Factory &factory)
{
    if (!CanOpen)
        return;
    CanOpen = false;
    if (m_docked) {
        QPointer<QWidget> old = m_docked;
        m_docked = nullptr;
        old->close();
        delete old.data(); // a window that freed itself on close is already gone
    }
    try {
        QWidget *w = factory ? factory(mainPanel) : nullptr;
        if (w) {
            w->setParent(mainPanel, Qt::Widget);
            mainPanel->layout()->addWidget(w);
            w->show();
            m_docked = w;
            connect(w, &QObject::destroyed, this, [this, w] {
                if (m_docked == w)
                    m_docked = nullptr;
            });
        }
    } catch (const std::exception &ex) {
        qCWarning(lcWin) << "window could not be opened:" << ex.what();
        CanOpen = true;
        throw;
    }
    CanOpen = true;
}

} // namespace lumba
