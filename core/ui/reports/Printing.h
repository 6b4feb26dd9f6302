#pragma once

// Qt's printing (the printer, its dialogs, the print preview and the list of
// the system's printers) lives in a module of its own (plugins/print), loaded
// at the first print, so that a program starts without Qt PrintSupport. This
// is its interface; header-only, as the module implements it. Qt's printer
// and preview classes are used here as types only: whatever is called on
// them that is not a virtual function of Qt's paint devices and widgets
// goes through the module.

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

namespace lumba {

class Printing
{
public:
    virtual ~Printing() = default;

    // A printer, deleted by whoever holds it.
    virtual std::unique_ptr<QPrinter> printer(QPrinter::PrinterMode mode = QPrinter::ScreenResolution) = 0;
    virtual int resolution(const QPrinter &printer) const = 0;
    virtual QPrinter::OutputFormat outputFormat(const QPrinter &printer) const = 0;
    virtual void setOutputFormat(QPrinter &printer, QPrinter::OutputFormat format) = 0;
    virtual QString outputFileName(const QPrinter &printer) const = 0;
    virtual void setOutputFileName(QPrinter &printer, const QString &file) = 0;
    virtual void setPrinterName(QPrinter &printer, const QString &name) = 0;
    virtual void setDocName(QPrinter &printer, const QString &name) = 0;
    virtual void setCreator(QPrinter &printer, const QString &creator) = 0;

    // The system's printers, and the one it prints on when none is named.
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinterName() = 0;

    // Qt's print dialog on the printer; `adjust` may set the dialog up
    // before it is shown. True when the operator printed.
    virtual bool printDialog(QPrinter &printer, QWidget *parent, const std::function<void(QDialog &)> &adjust = {}) = 0;
    // Qt's page setup dialog; true when accepted.
    virtual bool pageSetupDialog(QPrinter &printer, QWidget *parent) = 0;
    // Qt's print preview dialog, modal: `paint` paints the pages on the
    // printer it is given.
    virtual void previewDialog(QPrinter &printer, QWidget *parent, const QString &title,
                               const std::function<void(QPrinter *)> &paint) = 0;

    // A print preview of the printer's pages in `parent`; `paint` paints the
    // pages, `changed` (when given) follows every new layout of them. Both
    // run while the preview exists.
    virtual QPrintPreviewWidget *previewWidget(QPrinter &printer, QWidget *parent,
                                               const std::function<void(QPrinter *)> &paint,
                                               const std::function<void()> &changed = {}) = 0;
    virtual void setViewMode(QPrintPreviewWidget &preview, QPrintPreviewWidget::ViewMode mode) = 0;
    virtual void setZoomMode(QPrintPreviewWidget &preview, QPrintPreviewWidget::ZoomMode mode) = 0;
    virtual void setZoomFactor(QPrintPreviewWidget &preview, qreal factor) = 0;
    virtual void fitToWidth(QPrintPreviewWidget &preview) = 0;
    virtual void fitInView(QPrintPreviewWidget &preview) = 0;
    virtual void updatePreview(QPrintPreviewWidget &preview) = 0;
    virtual void setCurrentPage(QPrintPreviewWidget &preview, int page) = 0;
    virtual int currentPage(const QPrintPreviewWidget &preview) const = 0;
    virtual int pageCount(const QPrintPreviewWidget &preview) const = 0;
};

// The module's function that gives its one Printing, and its name.
using MakePrinting = Printing *();
inline constexpr char kMakePrinting[] = "lumba_print_printing";

// What a print says when the module cannot be loaded.
inline constexpr char kPrintModuleMissing[] = "打印模块无法加载, 不能打印!";

// The module's Printing, loaded at the first call. Throws a std::runtime_error
// with kPrintModuleMissing (which the program reports) when the module is
// missing: for the print itself.
Printing &printing();
// The same, or null when the module is missing: for a window being built,
// which opens without it (only its prints fail).
Printing *printingIfLoaded();

// Stands where a window would show a print preview when the module cannot
// be loaded: a line saying that nothing can be printed.
QWidget *printModuleMissingLabel(QWidget *parent);

// A report just laid out on the preview's printer, shown from its first
// page, one page at a time fitted to the preview's width.
void showFromFirstPage(QPrintPreviewWidget &preview);

} // namespace lumba
