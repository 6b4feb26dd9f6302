#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberConsumption.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {
class TitleSortCycle;
}

namespace lumba::members {

// The member consumption analysis: the card and on-account payments of
// settled bills in a range of business days, narrowed by a card and a kind
// of card, with the items of the bill of the row chosen. It only reads.
class TFrmHY_XiaoFeiAnalyse : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_XiaoFeiAnalyse(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_XiaoFeiAnalyse() override;

    QLineEdit *EdtCardFaceID = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QComboBox *CmbCardKind = nullptr;
    QPushButton *btnFind = nullptr;
    QTableView *DBGridEh1 = nullptr; // the payments
    QTableView *DBGridEh2 = nullptr; // the bill's items

    void FormShow();
    void btnFindClick();
    // Shows the items of the payment in that row of the grid as shown.
    void qryCheckInfoAfterScroll(int shownRow);
    void DBGridEh1TitleClick(int column);

    const RowTableModel<ConsumptionRow> &payments() const { return *m_payments; }
    const RowTableModel<ConsumptionItem> &items() const { return *m_items; }
    QString shownText(int row, int column) const;
    int shownCount() const;
    const TitleSortCycle &sort() const { return *m_sort; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    HeadOfficeDb m_ho;
    RowTableModel<ConsumptionRow> *m_payments = nullptr;
    RowTableModel<ConsumptionItem> *m_items = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    TitleSortCycle *m_sort = nullptr;
    bool m_shown = false;
};

} // namespace lumba::members
