#pragma once

#include "checkout/TakingsPrint.h"
#include "checkout/TakingsReports.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/reports/ReportData.h"

#include <functional>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QPrintPreviewWidget;

namespace lumba {

class ReportDocument;
class ReportPreview;

// What the four takings windows share: a list window whose page holds a
// row of choices above the report's preview; the report rendered from its
// template, printed from the preview, exported as a document a word
// processor opens or as an Excel sheet. There is no template designer.
class TakingsReportWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    TakingsReportWindow(AppContext &ctx, QWidget *parent, const QString &title);
    ~TakingsReportWindow() override;

    // The preview; null when the print module cannot be loaded.
    QPrintPreviewWidget *frxPreview = nullptr;

    ReportDocument *report() const;
    const ReportData &reportData() const;

    // Prints the report shown in the preview: into the print-to-PDF folder
    // when the settings name one, else on the default printer after the
    // print dialog (when asked). True when pages were printed.
    bool printReport(bool askWithDialog = true);
    // The report as an OpenDocument text file, or as an Excel file of one
    // sheet. False when the file could not be written or nothing is shown.
    bool exportWord(const QString &path);
    bool exportExcel(const QString &path);

    // What opens an exported file; the program's desktop by default
    // (tests put a recorder here).
    std::function<void(const QString &path)> openExported;

protected:
    // Renders the data through its template and shows it from page 1. A
    // missing template leaves a page saying which file is missing.
    void showReport(const ReportData &data);
    // Where the preview stands (or what says it cannot be shown).
    QWidget *previewArea() const;
    // The row of choices above the preview.
    QHBoxLayout *choices() const { return m_choices; }
    // Two exclusive choices in a titled box; the first chosen.
    QButtonGroup *addRadioGroup(const char *objectName, const QString &title, const QString &first,
                                const QString &second);
    // Asks for the file and writes it (Word or Excel); says so when it fails.
    void askAndExport(bool excel, const QString &suggestedName);
    // The head office when it is open or opens now; null when it cannot be reached.
    Db *reachableHeadOffice();

private:
    QHBoxLayout *m_choices = nullptr;
    ReportPreview *m_preview = nullptr;
};

// The day's and the range's takings by shift: the build, its footer and
// row totals, shown through the window's template.
class ShiftTakingsWindow : public TakingsReportWindow
{
    Q_OBJECT
public:
    ShiftTakingsWindow(AppContext &ctx, QWidget *parent, const QString &title);

    const checkout::ShiftTakings &takings() const { return m_takings; }
    const QString &footMemo() const { return m_titles.FootMemo1; }

protected:
    // Builds the range in the mode with the footer (the day window leaves
    // out back-office top-ups) and shows it. More than nine cashier shifts
    // are refused with a message; a database failure goes through the one
    // error path and leaves the preview as it was. True when shown.
    bool buildAndShow(const QString &mode, const QString &start, const QString &end, bool dayWindow,
                      checkout::ShiftTakingsTitles titles, const QString &templateName);

private:
    checkout::ShiftTakings m_takings;
    checkout::ShiftTakingsTitles m_titles;
};

// The message when a takings report cannot be read.
inline QString takingsFailureText()
{
    return QStringLiteral("统计失败!");
}

// The mode of a two-item choice: "0" for the first, "1" for the second,
// "2" when none is chosen.
QString takingsMode(const QButtonGroup *group);

} // namespace lumba
