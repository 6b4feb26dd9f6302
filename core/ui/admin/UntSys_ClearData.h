#pragma once

#include <functional>
#include <QDate>

#include "core/admin/DataCleanup.h"
#include "core/ui/Pub_BaseWindows.h"

#include <memory>

namespace Ui {
class Sys_ClearDataPage;
}

namespace lumba {

// Clean-up after going live: business days (right 991), wages and stock
// business of a period (991) and the stock module's test data (992).
class TFrmSys_ClearData : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_ClearData(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_ClearData() override;

    Ui::Sys_ClearDataPage &ui() { return *m_ui; }
    void btnClearBuziClick();
    void btnClearGzCkClick();
    void btnClearCkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool hasRightOrRefuse(int moduleId);
    // The right, a date range whose start is not after its end, and the operator's yes.
    bool confirmRange(int moduleId, const QDate &start, const QDate &end, const QString &question);
    // The step that writes the clean-up's "DEL" log row inside its transaction.
    DataCleanup::LogStep logStep(const QString &memo, const QString &reason);
    // Runs the clean-up, which logs itself, under a wait cursor and reports
    // the outcome; a failure has deleted and logged nothing.
    void runLoggedCleanup(const QString &memo, const QString &reason,
                          const std::function<void(const DataCleanup::LogStep &)> &work);

    std::unique_ptr<Ui::Sys_ClearDataPage> m_ui;
    bool m_shown = false;
};

} // namespace lumba
