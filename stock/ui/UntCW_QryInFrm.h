#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/FinanceBook.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QStackedWidget;

namespace lumba::stock {

// The finance query dialog ("查询"): the records page ("收支查询") or the
// journal page ("日记帐查询"), by QueryPage ("inOutRec" / "RiJiZhang").
// Running a query hands back its statement with the values bound in
// ResultSQL and closes; closing otherwise leaves ResultSQL empty.
class TFrmCW_QryInFrm : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmCW_QryInFrm(AppContext &ctx, QWidget *parent = nullptr);

    QString QueryPage;
    BoundQuery ResultSQL;

    QStackedWidget *pages = nullptr;
    // 收支查询
    QComboBox *cbInOutType = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QComboBox *cbCheckType = nullptr;
    QComboBox *cbAccount = nullptr;
    QLineEdit *EdtClient = nullptr;
    QPushButton *btnQryRec = nullptr;
    // 日记帐查询
    QComboBox *cbRjAccount = nullptr;
    QDateEdit *dtpRjStart = nullptr;
    QDateEdit *dtpRjEnd = nullptr;
    QPushButton *btnQryRj = nullptr;

    void btnQryRecClick();
    void btnQryRjClick();
    void BtnSaveClick();

protected:
    void firstShow() override;
};

// Shows the dialog on the page and hands back the statement it built;
// empty when the operator closed it without a query.
BoundQuery askFinanceQuery(AppContext &ctx, QWidget *parent, const QString &page);

} // namespace lumba::stock
