#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/reports/ReportData.h"

#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace lumba {

class ReportDocument;

// The shared print preview of one bill or list: the caller sets
// ReportKind and, for the bill kinds, BillID (and BillType), shows the
// window modally and frees it. The data of the kind is loaded and rendered
// through its template in ReportFile when the window shows.
class TFrmRpt_PubReport : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmRpt_PubReport(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmRpt_PubReport() override;

    QString BillID;
    QString ReportKind;
    QString BillType;

    // The formats of the "导出" menu.
    enum class ExportKind { Bmp, Jpg, Png, Html, Pdf, Excel, Word };
    static QString exportCaption(ExportKind kind);

    // Loads the data, renders the template and shows page 1 at 100 %
    // (done when the window first shows).
    void LoadReport();
    ReportDocument *report() const { return m_report.get(); }
    const ReportData &data() const { return m_data; }
    QPrintPreviewWidget *preview() const { return m_preview; }
    QPrinter &printer() { return *m_printer; }
    int pageCount() const;
    int currentPage() const;

    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void btnPrintClick();
    void btnPageSetupClick();
    void btnFindClick();
    void btnSaveClick();
    void btnExportClick();
    void btnCloseClick();
    // A zoom box item: "300%".."10%", "页宽", "全页", "多页"; other text is ignored.
    void ZoomChange(const QString &text);

    // What the buttons do once they have a file name or a text.
    bool exportReport(ExportKind kind, const QString &path);
    // Prints without the print dialog when printing goes to PDF files;
    // returns whether a job was printed.
    bool printReport(bool askWithDialog);
    int findText(const QString &text);

    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPageSetup = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;
    QComboBox *cbxZoom = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // True, and said ("打印模块无法加载, 不能打印!"), when the window has no
    // preview because the print module cannot be loaded.
    bool previewMissing();
    void paintRequested(QPrinter *printer);
    void updatePageLabel();
    QString printerName() const;
    QString jobTitle() const;

    ReportData m_data;
    std::unique_ptr<ReportDocument> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    bool m_loaded = false;
};

} // namespace lumba
