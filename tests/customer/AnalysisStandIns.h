#pragma once

// Stand-ins for the customer analysis windows, registered under their class
// names on a workstation: each records which class was opened on which
// CustomerCode, then closes itself, so the caller's modal run returns.
#include "core/DataModules.h"
#include "core/Module.h"
#include "customer/ClientCentre.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace lumba::test {

class AnalysisStandIn : public QDialog
{
public:
    AnalysisStandIn(QString windowClass, QStringList &opened, QWidget *parent)
        : QDialog(parent), m_class(std::move(windowClass)), m_opened(opened)
    {
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        m_opened << m_class + QLatin1Char(':') + property("CustomerCode").toString();
        QTimer::singleShot(0, this, &QDialog::reject);
    }

private:
    QString m_class;
    QStringList &m_opened;
};

// Registers the stand-ins; `opened` collects "class:code" of each opening.
inline void standInAnalysisWindows(AppContext &ctx, QStringList &opened)
{
    for (const auto &w : customer::analysisWindows()) {
        const QString cls = w.first;
        ctx.modules.windows().add(cls, [cls, &opened](AppContext &, QWidget *parent) -> QWidget * {
            return new AnalysisStandIn(cls, opened, parent);
        });
    }
}

} // namespace lumba::test
