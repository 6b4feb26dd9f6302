#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "members/CardQuery.h"
#include "members/MemberAnalyses.h"
#include "members/MemberCards.h"

#include <optional>

class QButtonGroup;
class QDateEdit;
class QLineEdit;

namespace lumba {
class TCodeEdMlt;
}

namespace lumba::members {

// The query dialog of the member analyses ("会员分析"): the page of the
// analysis it is opened for (QueryKind), whose fields become a typed
// filter on OK. Cancel, or leaving it any other way, empties every result.
// It reads only the stores and the card types of its page's two lookups.
class TFrmHY_QryWinHlp : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmHY_QryWinHlp(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_QryWinHlp() override;

    // In: "BirthDay", "EndDate", "tbMemberOrder" or "AddCardValue"; any
    // other name shows no page.
    QString QueryKind;

    // Out, after OK: the conditions (what each list turns into its one
    // statement), the kind of card for the ranking ("ALL", "IdCard",
    // "JiCiCard"), the page's two dates as yyyy-MM-dd, the recharge page's
    // caption.
    const std::optional<MemberAnalysisFilter> &result() const { return m_result; }
    QString ResultCardKind;
    QString ResultStartDate;
    QString ResultEndDate;
    QString ResultCaption;

    void FormShow();
    void BtnSaveClick();
    void BtnExitClick();

    // The fields of one page; those a page has not are null.
    struct Page
    {
        QWidget *page = nullptr;
        QLineEdit *card = nullptr;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        TCodeEdMlt *store = nullptr;
        TCodeEdMlt *type = nullptr;
        TypedLookupList<StoreChoice> *stores = nullptr;
        TypedLookupList<CardType> *types = nullptr;
        QButtonGroup *birthMode = nullptr; // "出生日期" / "生日"
        QButtonGroup *sex = nullptr;       // "男" / "女" / "All"
        QButtonGroup *kinds = nullptr;     // "所有" / "充值卡" / "计次卡/包时卡"
        QButtonGroup *storeRule = nullptr; // "以发卡店为准" / "以消费店为准"
    };
    const Page &page(MemberAnalysisKind kind) const { return m_pages.at(int(kind)); }

protected:
    void firstShow() override;
    void showEvent(QShowEvent *e) override;

private:
    Page buildPage(QWidget *page, MemberAnalysisKind kind);
    void clearResults();

    QList<Page> m_pages;
    std::optional<MemberAnalysisKind> m_kind;
    std::optional<MemberAnalysisFilter> m_result;
};

} // namespace lumba::members
