#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/WaiterSetup.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace lumba {

class TMoneyEdit;

// "技师级别提成": the technician levels and, per technician item, the
// money each level adds to the commission by kind of service, with the
// switch that turns the level money on. Opening the rule page completes
// the table with ten rows for every level and item that has none.
class TFrmMz_WaiterlevelRule : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterlevelRule(AppContext &ctx, QWidget *parent = nullptr);

    QCheckBox *chkWaiterLevelTc = nullptr;
    QTableView *gridLevel = nullptr;
    QLineEdit *EdtWaiterLevelName = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *gridItem = nullptr;
    QGroupBox *grpDetail = nullptr;
    QTableView *gridDetail = nullptr;
    TMoneyEdit *EdtLevelMoney = nullptr;

    RowTableModel<dispatch::WaiterLevel> *levels = nullptr;
    RowTableModel<dispatch::TechnicianItem> *items = nullptr;
    RowTableModel<dispatch::ItemLevelBonus> *details = nullptr;

    void btnAddClick();
    void BtnSaveClick();
    void btnDelClick();
    // The rule page became current: post, complete the table, last item current.
    void pgcChange();
    void itemChange();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void loadLevels(const QString &current = {});
    // Posts a pending rename of the current level, the switch and a pending
    // level money; false when the database failed.
    bool postPending();
    void levelRowChanged();
    void detailRowChanged();
    int m_levelRow = -1;
    int m_detailRow = -1;
    bool m_shown = false;
};

} // namespace lumba
