#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/ServiceChange.h"

class QPushButton;
class QTableView;

namespace lumba {
template <typename Row>
class RowTableModel;
}

namespace lumba::dispatch {

// "换服务项目": the item of a technician line replaced by another service
// that needs a technician. The opener sets ItemSet and shows it modally;
// the dialog writes the line itself and leaves the changed line in ItemSet.
class TFrmMz_ChoiceWaiterItem : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ChoiceWaiterItem(AppContext &ctx, QWidget *parent = nullptr);

    orders::OrderLine *ItemSet = nullptr;
    ServiceItemChange &change() { return m_change; }

    QTableView *GridItem = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *BtnExit = nullptr;

    void FormShow();
    void btnOkClick();

protected:
    void firstShow() override { FormShow(); }

private:
    ServiceItemChange m_change;
    RowTableModel<ReplacementItem> *m_model = nullptr;
};

} // namespace lumba::dispatch
