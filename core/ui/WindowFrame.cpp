/*
 * Builds the common frame of a base window, a top bar of buttons above a tab control holding one
 * page, plus helpers used afterwards: insertBarButton adds buttons to a bar built here, and
 * keyTargetBelongsTo lets a window's key filter tell its own controls from windows opened over it.
 * The bar's row ends with a stretch, which insertBarButton relies on.
 */
#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/WindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

QPushButton *makeBarButton(QWidget *bar, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, bar);
    b->setObjectName(objectName);
    b->setMinimumSize(80, kBarButtonHeight);
    return b;
}

QPushButton *insertBarButton(QWidget *bar, QPushButton *before, const QString &objectName, const QString &caption)
{
    // The cast holds for bars made by buildWindowFrame. With three buttons and the stretch,
    // count() is 4, so a null `before` inserts at index 3, after the buttons and ahead of the
    // stretch.
    auto *row = static_cast<QHBoxLayout *>(bar->layout());
    QPushButton *b = makeBarButton(bar, objectName, caption);
    // The last item of the row is the stretch that keeps the buttons left.
    row->insertWidget(before ? row->indexOf(before) : row->count() - 1, b);
    return b;
}

Frame buildWindowFrame(QWidget *window, AppContext &ctx, const FrameOptions &options)
{
    Frame f;
    window->setWindowFlags(options.flags);
    // The vertical layout is installed on the window itself, so the window must not have a layout
    // yet.
    f.layout = new QVBoxLayout(window);
    f.layout->setContentsMargins(0, 0, 0, 0);

    f.bar = new QWidget(window);
    f.bar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(f.bar);
    row->setContentsMargins(4, 4, 4, 4);
    for (const BarButton &button : options.buttons) {
        QPushButton *b = makeBarButton(f.bar, QLatin1String(button.objectName), button.caption);
        row->addWidget(b);
        // A null slot leaves the button reachable only by its object name.
        if (button.slot)
            *button.slot = b;
        if (b->objectName() == QLatin1String("BtnExit"))
            QObject::connect(b, &QPushButton::clicked, window, &QWidget::close);
    }
    row->addStretch(1); // the buttons stand on the left
    f.layout->addWidget(f.bar);

    f.pages = new QTabWidget(window);
    f.pages->setObjectName(options.pageControlName);
    f.firstPage = new QWidget(f.pages);
    f.firstPage->setObjectName(options.firstPageName);
    f.pages->addTab(f.firstPage, QString());
    f.layout->addWidget(f.pages, 1);

    if (!options.skinField.isEmpty())
        f.skinned = applySkin(window, ctx.session.text(options.skinField));
    return f;
}

bool keyTargetBelongsTo(const QWidget *window, QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    // The window is compared before the top-level test, so the window itself, which is usually
    // top-level, still counts.
    for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
        if (w == window)
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

} // namespace lumba
