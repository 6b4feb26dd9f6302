#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/FitnessItems.h"

class QCheckBox;
class QLineEdit;
class QTableView;

namespace lumba::frontdesk {
class LockerSetupPanel;
}

namespace lumba::customer {

// 基础资料 of customer service: the fitness training items on the first
// tab, edited through the window's 新增, 删除 and 保存; the locker types and
// lockers on the second, through the locker set-up panel the front desk's
// locker screen shares, with the window's own buttons disabled there.
class TFrmCs_JsTcConfig : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_JsTcConfig(AppContext &ctx, QWidget *parent = nullptr);

    QWidget *tbJsItem = nullptr;
    QWidget *tbCabinet = nullptr;
    QTableView *gridJsItem = nullptr;
    QLineEdit *EdtJsItemCode = nullptr;
    QLineEdit *EdtJsItemName = nullptr;
    QCheckBox *chkIsStop = nullptr;
    frontdesk::LockerSetupPanel *lockers = nullptr;

    void FormShow();
    void pgcChange();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();

    const QList<FitnessItem> &items() const { return m_items->rows(); }

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    int currentItem() const;
    void showItem(int row);
    // Saves the fields over the item of the row; the outcome.
    FitnessSave saveItemAt(int row);
    // Posts a changed name or stop flag of the item shown before another
    // row is shown; false (said why) keeps the operator on it.
    bool postShownItem();

    RowTableModel<FitnessItem> *m_items = nullptr;
    int m_newRow = -1; // the item added and not saved yet
    QString m_shownCode; // the item whose fields are shown
    bool m_moving = false;
};

} // namespace lumba::customer
