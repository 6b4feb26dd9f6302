#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/StockQuery.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::stock {

// The query window of the purchase and requisition reports ("查询窗体"):
// the page of the report's kind with its filters; "确定" hands back the
// report's statement with its bound values and the chosen period, "取消"
// (or Esc) nothing. It reads only the supplier list.
class TFrmCK_QryFrm : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmCK_QryFrm(AppContext &ctx, QWidget *parent = nullptr);

    // In.
    StockQueryKind QueryKind = StockQueryKind::GoodsByProvider;
    // Out: empty unless "确定" was pressed.
    StockQuery QuerySql;
    QString QueryStartDate;
    QString QueryEndDate;

    // The boxes of one page; those the page has not are null.
    struct Page
    {
        QWidget *page = nullptr;
        QDateEdit *EdtStartDate = nullptr;
        QDateEdit *EdtEndDate = nullptr;
        QLineEdit *EdtGoodsType = nullptr; // read-only: the type picker fills it
        QPushButton *btnGoodsType = nullptr;
        QComboBox *cbxProvider = nullptr;
        QLineEdit *EdtGoodsName = nullptr;
        QLineEdit *EdtBzOperator = nullptr;
        QLineEdit *EdtOperator = nullptr;
        QLineEdit *EdtBillID = nullptr;
        QLineEdit *EdtYsBillID = nullptr;
        QComboBox *cbxBillType = nullptr;
        QLineEdit *EdtDepartment = nullptr; // read-only: the department picker fills it
        QPushButton *btnDepartment = nullptr;
        QLineEdit *EdtLinkOperator = nullptr;
    };
    enum PageIndex { SupplyPage, DepartmentPage, PersonPage };
    const Page &page(PageIndex i) const { return m_pages[i]; }
    // The page of the query kind.
    const Page &currentPage() const { return m_pages[pageOf(QueryKind)]; }
    static PageIndex pageOf(StockQueryKind kind);

    // The goods type and the department chosen with the pickers.
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString DepartmentSN;
    QString DepartmentName;

    void BtnSaveClick();
    void BtnExitClick();
    void btnGoodsTypeClick();
    void btnDepartmentClick();
    // The filters of the kind's page as the boxes hold them now.
    StockQueryFilters filters() const;

protected:
    void firstShow() override;
    void showEvent(QShowEvent *e) override;

private:
    Page m_pages[3];
};

} // namespace lumba::stock
