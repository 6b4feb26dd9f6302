#pragma once

#include "checkout/SettledBillLists.h"
#include "core/ui/Pub_BaseWindows.h"

#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lumba::checkout {

// "单据查询": the conditions of the settled-bill lists. OK builds the
// statement (Statement); cancel leaves it empty.
class TFrmQT_QryCheckBill : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmQT_QryCheckBill(AppContext &ctx, QWidget *parent = nullptr);

    std::optional<SettledBillQuery> Statement;

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QComboBox *CbxBanCi = nullptr;
    QLineEdit *EdtStartCksn = nullptr, *EdtEndCksn = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtCurPosName = nullptr;
    QLineEdit *EdtStartCard = nullptr, *EdtEndCard = nullptr;
    QLineEdit *EdtRoom = nullptr;
    QButtonGroup *rgOrder = nullptr;

    // The conditions as the fields hold them.
    SettledBillFilter filter() const;
    void btnBillClick();

protected:
    void firstShow() override;
};

} // namespace lumba::checkout
