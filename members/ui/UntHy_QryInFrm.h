#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/CardQuery.h"
#include "members/MemberCards.h"

#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::members {

// The query dialog of the card lists, the recharge list and the card-log
// analysis: one page per kind of list (QueryMode), the conditions handed
// back as a typed filter when OK is pressed, nothing when it is left any
// other way. It reads only its two lookup lists, the stores and the card
// types; it never runs the statement its filter makes.
class TFrmHy_QryInFrm : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmHy_QryInFrm(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHy_QryInFrm() override;

    // In: "Member", "GuaZhang", "JiFenCard", "JiCiCard", "AddMoney" or "tbHYFX".
    QString QueryMode;
    // Out: the conditions, when OK was pressed.
    const std::optional<CardQueryFilter> &result() const { return m_result; }
    // Out, "tbHYFX" only: the chosen days as yyyy-MM-dd.
    QString FromDate;
    QString ToDate;

    void FormShow();
    void BtnSaveClick();

    // The boxes of one page; those a page has not are null.
    struct Page
    {
        QWidget *page = nullptr;
        QLineEdit *holder = nullptr;
        QLineEdit *card = nullptr;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        QComboBox *store = nullptr;
        QComboBox *type = nullptr;
        QButtonGroup *rechargeKind = nullptr; // "统计标准"
        QButtonGroup *operation = nullptr;    // "操作"
        QButtonGroup *logKind = nullptr;      // the card kind of the analysis
        QButtonGroup *storeRule = nullptr;    // "以发卡店为准" / "以消费店为准"
    };
    const Page &page(CardQueryMode mode) const { return m_pages.at(int(mode)); }

protected:
    void firstShow() override;
    void showEvent(QShowEvent *e) override;

private:
    Page buildPage(QWidget *page, CardQueryMode mode);

    QList<Page> m_pages;
    QList<StoreChoice> m_stores;
    QList<CardType> m_types;
    std::optional<CardQueryMode> m_mode;
    std::optional<CardQueryFilter> m_result;
};

} // namespace lumba::members
