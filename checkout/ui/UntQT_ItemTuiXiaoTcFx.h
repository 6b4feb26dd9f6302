#pragma once

#include "checkout/ItemSalesReports.h"
#include "checkout/ui/TakingsReportWindow.h"
#include "core/ui/RowTableModel.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lumba {

class SalesGridPage;

// The sales commissions over settlement dates ("推销提成分析"): per seller,
// per line and per seller and item (the statistics report), and the
// commissions on card sales from the head office. When the window shows
// only the statistics are read, for today and every line with a
// commission; the grids wait for the first search.
class TFrmQT_ItemTuiXiaoTcFx : public TakingsReportWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_ItemTuiXiaoTcFx(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtEmpID = nullptr;
    QPushButton *btnFind = nullptr;
    QWidget *tbTcMx = nullptr;
    QWidget *tbFr3 = nullptr;
    QWidget *tbSaleCard = nullptr;
    SalesGridPage *HeadDbGrid = nullptr;
    SalesGridPage *DetailDbGrid = nullptr;
    SalesGridPage *DbCardGrid = nullptr;

    enum class HeadColumn { SalerCode, SalerName, Commission };
    enum class DetailColumn {
        KTSN, SalerCode, SalerName, RoomDetailSN, DishName, Number, UnitID, Commission, CheckoutDate, Operator
    };
    enum class CardColumn {
        CardFaceID, ClientName, SalerCode, SalerName, CardValue, ZsCardValue, SaleTcMoney, CheckoutDate, Operator, Memo
    };

    void FormShow();
    // The four pages anew for the inputs; the card page is left as it was
    // when the head office cannot be reached, after saying so.
    void btnFindClick();
    // Grid pages: the grid's rows to a file; the statistics page: the
    // report as a document.
    void btnDelClick();
    // Grid pages: the grid through the print preview under its title; the
    // statistics page: the report from the preview.
    void btnSaveClick();

    const RowTableModel<checkout::CommissionSummaryRow> &headRows() const { return *m_head; }
    const RowTableModel<checkout::CommissionDetailRow> &detailRows() const { return *m_detail; }
    const RowTableModel<checkout::CardSaleCommissionRow> &cardRows() const { return *m_cards; }
    const QList<checkout::CommissionStatisticsRow> &statistics() const { return m_statistics; }
    // The grid printing's title of the current page; empty on the statistics page.
    QString currentGridTitle() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    checkout::CommissionRequest request() const;
    bool ShowStatistics(const checkout::CommissionRequest &request);
    bool OpenQueries(const checkout::CommissionRequest &request);
    SalesGridPage *currentGrid() const;

    RowTableModel<checkout::CommissionSummaryRow> *m_head = nullptr;
    RowTableModel<checkout::CommissionDetailRow> *m_detail = nullptr;
    RowTableModel<checkout::CardSaleCommissionRow> *m_cards = nullptr;
    QList<checkout::CommissionStatisticsRow> m_statistics;
    bool m_shown = false;
};

} // namespace lumba
