#pragma once

#include "dispatch/ui/QueueLookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "dispatch/ShiftRanking.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace lumba {

class ReportDocument;
class ReportPreview;
class TCodeEdMlt;

// The technicians' clock-count ranking: the period, a queue, the ordering,
// and the ranking as a report in the preview, with export and print.
class TFrmJs_ShiftOrderFx : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmJs_ShiftOrderFx(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmJs_ShiftOrderFx() override;

    void btnSearchClick();
    void btnExportClick();
    void btnPrintClick();

    // Builds the ranking of the period, queue and ordering on screen and,
    // with show, puts it in the preview. Database failures are swallowed
    // and leave the preview as it was; false then.
    bool RunReport(bool show);
    // Writes the prepared report as a PDF file.
    bool exportTo(const QString &path);

    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    TCodeEdMlt *EdtWaiterGroup = nullptr;
    QComboBox *cbxOrder = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnPrint = nullptr;
    // The preview; null when the print module cannot be loaded.
    QPrintPreviewWidget *frxPreview = nullptr;

    const QList<dispatch::ShiftRankRow> &rankRows() const { return m_rows; }
    const ReportData &reportData() const { return m_data; }
    ReportDocument *report() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    dispatch::ShiftRankSearch search() const;

    TypedLookupList<dispatch::NamedKey> *m_groups = nullptr;
    ReportPreview *m_preview = nullptr;
    QList<dispatch::ShiftRankRow> m_rows;
    ReportData m_data;
    bool m_shown = false;
};

} // namespace lumba
