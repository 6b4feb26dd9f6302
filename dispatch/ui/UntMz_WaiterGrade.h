#pragma once

#include "dispatch/ui/ServiceLineViews.h"
#include "core/ui/Pub_UntLogoForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace lumba {

// "技师业绩": one technician's service lines over a range of business days
// with their commission and tips, optionally only the settled ones.
class TFrmMz_WaiterGrade : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterGrade(AppContext &ctx, QWidget *parent = nullptr);

    // Set before showing, as for the service-time monitor.
    QString CodeMode;
    QString PresetCode;

    dispatch::ServiceSearchBar *searchBar = nullptr;
    QCheckBox *chkCheckOut = nullptr; // "已结帐"
    QTableView *gridGrade = nullptr;
    QTableView *gridFooter = nullptr; // "小计" with the sums of commission and tips
    QPushButton *btnPrint = nullptr;
    QPushButton *btnDel = nullptr;  // shown, does nothing
    QPushButton *BtnSave = nullptr; // shown, does nothing
    QPushButton *btnExit = nullptr;

    void btnSearchClick();
    void btnPrintClick();

    const dispatch::ServiceLineModel *model() const { return m_model; }
    Money sumCommission() const;
    Money sumTips() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateFooter();

    dispatch::ServiceLineModel *m_model = nullptr;
    dispatch::ServiceLineModel *m_footer = nullptr;
    dispatch::ServiceSearch m_lastSearch;
    bool m_shown = false;
};

} // namespace lumba
