#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/CardQuery.h"
#include "members/CardValueSummary.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberAnalyses.h"

#include <functional>

class QPrintPreviewWidget;
class QTableView;

namespace lumba {
class GridFooter;
class ReportPreview;
class TFrmPub_UntLogoForm;
}

namespace lumba::members {

// The card-value log of a period ("会员充值消费明细"): the rows the card
// query dialog's analysis page selects, as a grid with its footer ("格式二",
// shown first) and as a printed report ("格式一") with the five summary
// texts of the operator's store's cards.
class TFrmHY_CardLogAnalyse : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_CardLogAnalyse(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_CardLogAnalyse() override;

    // How the query dialog is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runQuery;

    void FormShow();
    void BtnSaveClick();   // "查询"
    void btnDelClick();    // "打印"
    void btnExportClick(); // "导出"
    // Fills the five texts (with totals, or the headings alone), loads the
    // rows and builds the report.
    void BuildSummary(bool withTotals);

    QWidget *tbFormat1 = nullptr; // "格式一"
    QWidget *tbFormat2 = nullptr; // "格式二"
    QPrintPreviewWidget *frPrv = nullptr;
    QTableView *DBGrid = nullptr;
    GridFooter *DBGridFooter = nullptr;
    QPushButton *btnExport = nullptr;

    QString StartDate;
    QString EndDate;
    QString RptRightStr;
    const CardValueSummary &summary() const { return m_summary; }
    const RowTableModel<CardLogRow> &rows() const { return *m_rows; }
    ReportPreview &preview() const { return *m_preview; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    HeadOfficeDb m_ho;
    std::optional<BoundQuery> m_list; // none: the list is empty
    CardValueSummary m_summary;
    RowTableModel<CardLogRow> *m_rows = nullptr;
    ReportPreview *m_preview = nullptr;
    bool m_shown = false;
};

// Recharges per business day and payment method ("会员充值日统计分析"), as a
// printed report over the analysis query dialog's recharge page.
class TFrmHY_CardCzDayAnalyse : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_CardCzDayAnalyse(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_CardCzDayAnalyse() override;

    std::function<int(TFrmPub_UntLogoForm *)> runQuery;

    void FormShow();
    void BtnSaveClick();   // "查询"
    void btnDelClick();    // "打印"
    void btnExportClick(); // "导出"
    // Reads the recharges the filter selects (none without one) and shows
    // them through the report's template.
    void ShowDailyReport();

    QPrintPreviewWidget *frPrv = nullptr;
    QPushButton *btnExport = nullptr;
    QString RptRightStr;
    const QList<RechargeByMethodRow> &reportRows() const { return m_report; }
    ReportPreview &preview() const { return *m_preview; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    HeadOfficeDb m_ho;
    std::optional<MemberAnalysisFilter> m_filter;
    QList<RechargeByMethodRow> m_report;
    ReportPreview *m_preview = nullptr;
    bool m_shown = false;
};

} // namespace lumba::members
