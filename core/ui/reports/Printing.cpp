/*
 * Loads the print module on first use and keeps its one Printing for the run. printing() throws
 * kPrintModuleMissing when the module is absent, while printingIfLoaded returns null, for callers
 * that can carry on without it. The file also provides a label to stand in for a preview, and a
 * helper that shows a freshly laid-out preview from page 1.
 */
#include "core/ui/reports/Printing.h"
#include "core/LoadOnUse.h"

#include <QLabel>
#include <stdexcept>

namespace lumba {

Printing *printingIfLoaded()
{
    // Made once by the module and kept for the run (a missing module's
    // cause is in the log).
    static Printing *loaded = nullptr;
    // A failed load leaves the pointer null, so every later call tries loading again.
    if (!loaded) {
        if (auto *make = loadOnUse<MakePrinting>(kPrintModule, kMakePrinting))
            loaded = make();
    }
    return loaded;
}

Printing &printing()
{
    Printing *loaded = printingIfLoaded();
    if (!loaded)
        throw std::runtime_error(kPrintModuleMissing);
    return *loaded;
}

QWidget *printModuleMissingLabel(QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(kPrintModuleMissing), parent);
    label->setObjectName(QStringLiteral("frxPreview"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(80);
    return label;
}

void showFromFirstPage(QPrintPreviewWidget &preview)
{
    Printing &print = printing();
    print.setViewMode(preview, QPrintPreviewWidget::SinglePageView);
    print.fitToWidth(preview);
    print.updatePreview(preview);
    // The page is set only after updatePreview has laid the pages out, so page 1 exists.
    print.setCurrentPage(preview, 1);
}

} // namespace lumba
