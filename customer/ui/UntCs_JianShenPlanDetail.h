#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/FitnessPlans.h"
#include "customer/ui/RecordWindows.h"

class QComboBox;

namespace lumba::customer {

class MemberCardReadButtons;

// 健身计划管理: one plan of the list's rows on two pages, the plan and the
// training log (a double click opens the larger editor). The training
// items are those of the fitness set-up, stopped ones included.
class TFrmCs_JianShenPlanDetail : public TFrmCs_RecordDetail
{
    Q_OBJECT
public:
    TFrmCs_JianShenPlanDetail(AppContext &ctx, RowTableModel<FitnessPlan> &rows, QWidget *parent = nullptr);

    QLineEdit *EdtCardCode = nullptr; // 客户编号
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QComboBox *CmbJsItem = nullptr; // 训练项目 (an empty first entry: none)
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QLineEdit *EdtNanDu = nullptr;
    QLineEdit *EdtCiShu = nullptr;
    QLineEdit *EdtSuDu = nullptr;
    QLineEdit *EdtJuLi = nullptr;
    QLineEdit *EdtZhongLiang = nullptr;
    QLineEdit *EdtHaoMa = nullptr;
    QLineEdit *EdtZhuShu = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QTextEdit *EdtOperateLog = nullptr;

    // Enter in the customer number: the card lookup.
    void EdtCardCodeKeyDown();
    // The card lookup of the number typed (Enter, the card buttons, the
    // customer picker): the card's holder into the record.
    void FindMemberCard();
    void btnChoiceClientClick();
    void BtnSaveClick() override;
    void EdtOperateLogDblClick();

    FitnessPlan record() const;

protected:
    void firstShow() override;
    int rowCount() const override { return m_rows.rowCount(); }
    void showRow(int row) override;
    void showNewRecord() override; // NewPlan
    bool deleteRow(int row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const FitnessPlan &p);
    FitnessPlans plans();

    RowTableModel<FitnessPlan> &m_rows;
    FitnessPlan m_record;
};

} // namespace lumba::customer
