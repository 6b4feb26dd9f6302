// Printing on Qt PrintSupport: the printer, the print, page setup and
// preview dialogs, the print preview and the system's printers.
#include "core/ui/reports/Printing.h"

#include <QObject>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <type_traits>

namespace lumba {

namespace {

// Each method passes straight through to Qt's QPrinter, QPrinterInfo and print dialog and preview
// classes, so callers reach printing only through the Printing interface.
class QtPrinting final : public Printing
{
public:
    // The caller owns the returned printer.
    std::unique_ptr<QPrinter> printer(QPrinter::PrinterMode mode) override { return std::make_unique<QPrinter>(mode); }
    int resolution(const QPrinter &printer) const override { return printer.resolution(); }
    QPrinter::OutputFormat outputFormat(const QPrinter &printer) const override { return printer.outputFormat(); }
    void setOutputFormat(QPrinter &printer, QPrinter::OutputFormat format) override { printer.setOutputFormat(format); }
    QString outputFileName(const QPrinter &printer) const override { return printer.outputFileName(); }
    void setOutputFileName(QPrinter &printer, const QString &file) override { printer.setOutputFileName(file); }
    void setPrinterName(QPrinter &printer, const QString &name) override { printer.setPrinterName(name); }
    void setDocName(QPrinter &printer, const QString &name) override { printer.setDocName(name); }
    void setCreator(QPrinter &printer, const QString &creator) override { printer.setCreator(creator); }

    // Names of the printers the system knows at the time of the call.
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    // Empty when the system has no default printer.
    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    // adjust lets the caller change the dialog before it is shown; the result is true only when
    // the user accepts, and the dialog's choices are then stored in printer.
    bool printDialog(QPrinter &printer, QWidget *parent, const std::function<void(QDialog &)> &adjust) override
    {
        QPrintDialog dialog(&printer, parent);
        if (adjust)
            adjust(dialog);
        return dialog.exec() == QDialog::Accepted;
    }
    // Modal; on acceptance the chosen page settings are written into printer.
    bool pageSetupDialog(QPrinter &printer, QWidget *parent) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    // Blocks until the preview is closed; paint is called each time the preview needs its pages
    // drawn, with the printer to draw on.
    void previewDialog(QPrinter &printer, QWidget *parent, const QString &title,
                       const std::function<void(QPrinter *)> &paint) override
    {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(title);
        // With the dialog as context, the connection ends with the dialog when this method
        // returns.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
        preview.exec();
    }

    // The widget belongs to parent, or to the caller when parent is null; paint runs whenever the
    // widget needs its pages, and changed, when given, after every change of the preview.
    QPrintPreviewWidget *previewWidget(QPrinter &printer, QWidget *parent, const std::function<void(QPrinter *)> &paint,
                                       const std::function<void()> &changed) override
    {
        auto *preview = new QPrintPreviewWidget(&printer, parent);
        QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview, paint);
        if (changed)
            QObject::connect(preview, &QPrintPreviewWidget::previewChanged, preview, changed);
        return preview;
    }
    void setViewMode(QPrintPreviewWidget &preview, QPrintPreviewWidget::ViewMode mode) override { preview.setViewMode(mode); }
    void setZoomMode(QPrintPreviewWidget &preview, QPrintPreviewWidget::ZoomMode mode) override { preview.setZoomMode(mode); }
    void setZoomFactor(QPrintPreviewWidget &preview, qreal factor) override { preview.setZoomFactor(factor); }
    void fitToWidth(QPrintPreviewWidget &preview) override { preview.fitToWidth(); }
    void fitInView(QPrintPreviewWidget &preview) override { preview.fitInView(); }
    void updatePreview(QPrintPreviewWidget &preview) override { preview.updatePreview(); }
    void setCurrentPage(QPrintPreviewWidget &preview, int page) override { preview.setCurrentPage(page); }
    // These query the widget's current state, so after a zoom or page change they reflect the new
    // values.
    int currentPage(const QPrintPreviewWidget &preview) const override { return preview.currentPage(); }
    int pageCount(const QPrintPreviewWidget &preview) const override { return preview.pageCount(); }
};

} // namespace

} // namespace lumba

// The instance is created on the first call and lives until the program ends; every call returns
// the same pointer, which the caller must not delete.
extern "C" lumba::Printing *lumba_print_printing()
{
    // Compilation fails if this function's type differs from lumba::MakePrinting.
    static_assert(std::is_same_v<decltype(lumba_print_printing), lumba::MakePrinting>);
    static lumba::QtPrinting printing;
    return &printing;
}
