#include "core/ui/reports/Printing.h"
#include "core/LoadOnUse.h"

#include <stdexcept>

namespace lumba {

Printing &printing()
{
    // Made once by the module and kept for the run; a missing module is
    // looked for again at the next print (the cause is in the log).
    static Printing *loaded = nullptr;
    if (!loaded) {
        if (auto *make = loadOnUse<MakePrinting>(kPrintModule, kMakePrinting))
            loaded = make();
    }
    if (!loaded)
        throw std::runtime_error("打印模块无法加载, 不能打印!");
    return *loaded;
}

void showFromFirstPage(QPrintPreviewWidget &preview)
{
    Printing &print = printing();
    print.setViewMode(preview, QPrintPreviewWidget::SinglePageView);
    print.fitToWidth(preview);
    print.updatePreview(preview);
    print.setCurrentPage(preview, 1);
}

} // namespace lumba
