#pragma once

#include "hr/ui/UntPub_UntHRrightMain.h"

class QDateEdit;
class QPushButton;

namespace lumba::hr {

class EmployeeCheckList;

// The swap dialog ("考勤换班"): two months, each with the employees
// rostered in it under the chosen node; 换班 exchanges the day shifts of
// the two ticked rosters, both or neither.
class TfrmKQ_HuanBAndetail : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TfrmKQ_HuanBAndetail(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtLeftMonth = nullptr;
    QDateEdit *EdtRightMonth = nullptr;
    EmployeeCheckList *lstLeft = nullptr;
    EmployeeCheckList *lstRight = nullptr;
    QPushButton *btnHuanBan = nullptr;

    QString leftMonth() const;
    QString rightMonth() const;

    void btnHuanBanClick();
    void RefreshLists();

protected:
    void showEvent(QShowEvent *e) override;
    void tvChange(QTreeWidgetItem *item) override;

private:
    QString m_nodeKey;
    bool m_opened = false;
};

} // namespace lumba::hr
