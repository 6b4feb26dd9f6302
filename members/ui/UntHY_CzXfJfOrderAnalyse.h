#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberRanking.h"

#include <functional>

class QGroupBox;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TitleSortCycle;
}

namespace lumba::members {

class TFrmHY_QryWinHlp;

// The member ranking: per card, its recharges, bonuses, consumption and
// points of a period, sorted by any of them with a title click. "查询"
// takes the period and the cards from the analysis query dialog's ranking
// page; "导出" and "打印" take the grid as shown.
class TFrmHY_CzXfJfOrderAnalyse : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_CzXfJfOrderAnalyse(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_CzXfJfOrderAnalyse() override;

    // How the query dialog is run (tests replace it so that nothing blocks).
    std::function<int(TFrmHY_QryWinHlp *)> runQuery;

    void FormShow();
    void btnDelClick(); // "查询"
    void btnAddClick(); // "导出"
    void BtnSaveClick(); // "打印"
    void MemberDBGridTitleClick(int column);
    // Ranks the cards of the kind choice by the log rows the conditions
    // select; a database failure leaves the ranking shown as it was.
    void BuildRanking(const BoundQuery &logConditions, const QString &cardKind, const QString &period);

    QGroupBox *GroupBox = nullptr;
    QTableView *MemberDBGrid = nullptr;
    const RowTableModel<RankingRow> &rows() const { return *m_model; }
    // The kind choice and the period of the ranking shown.
    const QString &cardKind() const { return m_cardKind; }
    const QString &period() const { return m_period; }
    // The grid's text as shown (sorted), row by row.
    QString shownText(int row, int column) const;
    int shownCount() const;
    const TitleSortCycle &sort() const { return *m_sort; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    HeadOfficeDb m_ho;
    RowTableModel<RankingRow> *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    TitleSortCycle *m_sort = nullptr;
    QString m_cardKind;
    QString m_period;
    bool m_shown = false;
};

} // namespace lumba::members
