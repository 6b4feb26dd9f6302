#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketCodes.h"
#include "customer/TicketRows.h"

#include <functional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTreeWidget;

namespace lumba {
class GridFooter;
class TCodeEdMlt;
} // namespace lumba

namespace lumba::customer {

// The working window of a family of vouchers, one for tickets and one for
// coupons. Its first page lists the pieces of the type chosen in the tree
// on the left (the tickets for sale, the coupon movements), where they are
// registered and looked up; the second lists the family's sales, those
// made today (this month for tickets) as it opens, then those the filter
// finds by business date, and opens the sale dialog. Both pages print and
// export their grid.
class TicketListWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    enum class SaleColumn { ClientName, ClientLinkValue, SumMoney, CheckTypeName, AccountName, CreateDate, Operator };

    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *btnExport = nullptr; // 导出
    QWidget *TabSheet2 = nullptr;
    QTreeWidget *TV = nullptr;
    QGroupBox *grpPieces = nullptr;
    QTableView *dbgPieces = nullptr;
    GridFooter *dbgPiecesFooter = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    TCodeEdMlt *EdtType = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QPushButton *btnFindTwo = nullptr;
    QTableView *dbgSale = nullptr;
    GridFooter *dbgSaleFooter = nullptr;

    QString CurTypeID;
    QString CurTypeName;

    void TVChange();
    void pgcChange(int page);
    void btnFindTwoClick();
    // "打印": the active page's grid in the print preview; the file when
    // the ini sends printing to PDF files.
    QString BtnSaveClick();
    void btnExportClick();

    RowTableModel<TicketSaleRecord> *sales() const { return m_sales; }
    // How the dialogs it opens are shown (tests answer them in place).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    TicketListWindow(AppContext &ctx, QWidget *parent, TicketFamily family);

    // The derived window's grid of pieces, with its footer kept up to date.
    void setPieceModel(RowModelBase *model);
    // The buttons of the first page besides the sale button, which only
    // the second page shows.
    void setPageButtons(QList<QPushButton *> firstPage, QPushButton *sale);

    // Loads the pieces of the current type into the grid.
    virtual void loadPieces() = 0;
    virtual void showPieceFooter() = 0;

    void firstShow() override;
    TicketFamily family() const { return m_family; }
    TypedLookupList<TicketType> *typeQuery() const { return m_typeQuery; }

private:
    void FormShow();
    void showSaleFooter();

    TicketFamily m_family;
    RowModelBase *m_pieces = nullptr;
    RowTableModel<TicketSaleRecord> *m_sales = nullptr;
    TypedLookupList<TicketType> *m_typeQuery = nullptr;
    QList<QPushButton *> m_firstPageButtons;
    QPushButton *m_saleButton = nullptr;
};

} // namespace lumba::customer
