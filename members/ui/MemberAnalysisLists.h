#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberAnalyses.h"

#include <functional>

class QGroupBox;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TitleSortCycle;
}

namespace lumba::members {

class TFrmHY_QryWinHlp;

// The two plain member lists of the report menu, over the head office:
// "查询" asks the analysis query dialog for its page and lists what it
// selects, "导出" and "打印" take the grid as shown, a title click sorts.
class MemberAnalysisListWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    ~MemberAnalysisListWindow() override;

    // How the query dialog is run (tests replace it so that nothing blocks).
    std::function<int(TFrmHY_QryWinHlp *)> runQuery;

    void FormShow();
    void btnDelClick(); // "查询"
    void btnAddClick(); // "导出"
    void BtnSaveClick(); // "打印"
    void MemberDBGridTitleClick(int column);
    // Lists what the filter selects.
    void OpenList(const MemberAnalysisFilter &filter);

    QGroupBox *GroupBox = nullptr;
    QTableView *MemberDBGrid = nullptr;
    const RowTableModel<MemberAnalysisRow> &rows() const { return *m_model; }
    // The grid's text as shown (sorted), row by row.
    QString shownText(int row, int column) const;
    int shownCount() const;
    const TitleSortCycle &sort() const { return *m_sort; }

protected:
    MemberAnalysisListWindow(AppContext &ctx, MemberAnalysisKind kind, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    MemberAnalysisKind m_kind;
    HeadOfficeDb m_ho;
    RowTableModel<MemberAnalysisRow> *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    TitleSortCycle *m_sort = nullptr;
    bool m_shown = false;
};

// Members and on-account clients by birthday.
class TFrmHY_BirthDayAnalyse : public MemberAnalysisListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_BirthDayAnalyse(AppContext &ctx, QWidget *parent = nullptr)
        : MemberAnalysisListWindow(ctx, MemberAnalysisKind::BirthDay, parent)
    {
    }
};

// Cards by the day they expire.
class TFrmHY_EndDateAnalyse : public MemberAnalysisListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_EndDateAnalyse(AppContext &ctx, QWidget *parent = nullptr)
        : MemberAnalysisListWindow(ctx, MemberAnalysisKind::EndDate, parent)
    {
    }
};

} // namespace lumba::members
