#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "customer/CouponList.h"
#include "customer/TicketList.h"
#include "customer/TicketRows.h"

#include <optional>

class QButtonGroup;
class QDateEdit;
class QLineEdit;

namespace lumba {
class TCodeEdMlt;
}

namespace lumba::customer {

// "套票套券查询": the search of the ticket list ("TaoPiao", the page
// "套票查询") or the coupon list ("TaoQuan", the page "套券查询"). "确定"
// hands the list the search made of the page's fields, which the list runs
// with its values bound; "取消" or Esc hand back nothing, and the list
// stays as it was.
class TFrmTP_QryTiaoPiaoInfo : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmTP_QryTiaoPiaoInfo(AppContext &ctx, QWidget *parent = nullptr);

    // In: "TaoPiao" or "TaoQuan".
    QString QueryMode;
    // Out, after "确定": the search of the page shown.
    const std::optional<TicketSearch> &ticketSearch() const { return m_ticketSearch; }
    const std::optional<CouponSearch> &couponSearch() const { return m_couponSearch; }

    // The ticket page.
    QWidget *tbTaoPiao = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtStartCode = nullptr;
    QLineEdit *EdtEndCode = nullptr;
    TCodeEdMlt *EdtTaoPiaoType = nullptr;
    QButtonGroup *RgpTaoPiaoMode = nullptr;   // "現金套票", "商品套票", "商品折扣套票"
    QButtonGroup *RgpTaoPiaoStatus = nullptr; // "待售", "已售", "已用", "作廢"
    QPushButton *btnPhSearch = nullptr;
    // The coupon page.
    QWidget *tbTaoQuan = nullptr;
    QDateEdit *dtpQStart = nullptr;
    QDateEdit *dtpQEnd = nullptr;
    TCodeEdMlt *EdtTaoQuanType = nullptr;
    QButtonGroup *RgpTaoQuanMode = nullptr;   // "現金套券", "商品套券", "商品折扣套券"
    QButtonGroup *RgpTaoQuanStatus = nullptr; // "正常", "收回", "报废", "销售"
    QPushButton *btnTaoQuan = nullptr;

    void BtnSaveClick();
    void BtnExitClick();
    void btnPhSearchClick();
    void btnTaoQuanClick();

protected:
    void firstShow() override;
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void clearResults();

    TypedLookupList<TicketType> *m_ticketTypes = nullptr;
    TypedLookupList<TicketType> *m_couponTypes = nullptr;
    std::optional<TicketSearch> m_ticketSearch;
    std::optional<CouponSearch> m_couponSearch;
};

} // namespace lumba::customer
