/*
 * A settings window with two pages, one for technician rotation queues and one for technician
 * shifts, each backed by a CodeListPage over its own row type. The editor widgets of both pages
 * are public pointers, and the queue setup and catalogue data the pages draw on are members.
 * queues() and shifts() dereference their unique pointers without a check, so they may only be
 * called once those pointers have been set.
 */
#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/CatalogueBaseData.h"
#include "frontdesk/QueueSetup.h"
#include "frontdesk/ui/CodeListPage.h"

#include <memory>

class QLineEdit;
class QSpinBox;
class QTableView;

namespace lumba::frontdesk {

// The technician rotation queues (技师排钟队列类别) and the technician
// shifts (技师班次设置), one page each; the buttons act on the page shown.
class TFrmMz_ZhongFangOther : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_ZhongFangOther(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_ZhongFangOther() override;

    // Names the two pages in display order, queues first and shifts second.
    enum Page { QueuePage, ShiftPage };

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();

    QLineEdit *EdtWaiterGroupID = nullptr;
    QLineEdit *EdtWaiterGroupName = nullptr;
    QSpinBox *EdtGroupOrder = nullptr;
    QTableView *gridWaiterGroup = nullptr;
    QLineEdit *EdtBanCiName = nullptr;
    QSpinBox *EdtShowOrder = nullptr;
    QTableView *gridBanCi = nullptr;

    // Returns a reference, so callers act on the page object itself and never on a copy of it.
    CodeListPage<WaiterGroupRow> &queues() { return *m_queues; }
    CodeListPage<ShiftRow> &shifts() { return *m_shifts; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildQueues();
    void buildShifts();
    // Returns whether the row was deleted, so the caller can tell a refusal or failure from
    // success.
    bool deleteQueue(const WaiterGroupRow &row);

    QueueSetup m_queueSetup;
    CatalogueBaseData m_base;
    std::unique_ptr<CodeListPage<WaiterGroupRow>> m_queues;
    std::unique_ptr<CodeListPage<ShiftRow>> m_shifts;
    bool m_shown = false;
};

} // namespace lumba::frontdesk
