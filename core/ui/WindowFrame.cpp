#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/WindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba {

Frame buildWindowFrame(QWidget *window, AppContext &ctx, const FrameOptions &options)
{
    Frame f;
    window->setWindowFlags(options.flags);
    f.layout = new QVBoxLayout(window);
    f.layout->setContentsMargins(0, 0, 0, 0);

    f.bar = new QWidget(window);
    f.bar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(f.bar);
    row->setContentsMargins(4, 4, 4, 4);
    for (const BarButton &button : options.buttons) {
        auto *b = new QPushButton(button.caption, f.bar);
        b->setObjectName(QLatin1String(button.objectName));
        b->setMinimumWidth(80);
        row->addWidget(b);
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

} // namespace lumba
