/*
 * Looks up a window factory by class name, builds the window, tags it with the customer code and
 * runs it modally, freeing it on return.
 */
#include "customer/ui/AnalysisOpening.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/WindowOpening.h"

#include <QDialog>
#include <memory>

namespace lumba::customer {

void openAnalysisWindow(AppContext &ctx, QWidget *parent, Prompter &prompter, const QString &windowClass,
                        const QString &customerCode)
{
    if (windowClass.isEmpty())
        return;
    const auto factory = ctx.windows().find(windowClass);
    if (!factory) {
        tellNotYetAvailable(prompter, windowCaption(ctx.windows(), windowClass));
        return;
    }
    std::unique_ptr<QWidget> window(factory(ctx, parent));
    // The unique_ptr owns the window, so also deleting it on close would free it twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setProperty("CustomerCode", customerCode);
    // A window that is neither a form nor a dialog is built and freed without being shown.
    if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(window.get()))
        form->ShowModal();
    else if (auto *dialog = qobject_cast<QDialog *>(window.get()))
        dialog->exec();
}

} // namespace lumba::customer
