#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/ui/UntCK_WorkFlow.h"

namespace lumba::stock {

// The stock report index: eleven buttons, each opening one stock report
// modally after its right. Of the tool bar only 退出 acts.
class TFrmCK_ReportIndex : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_ReportIndex(AppContext &ctx, QWidget *parent = nullptr);

    static const QList<StockEntry> &entries();
    QPushButton *button(const QString &name) const;

private:
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace lumba::stock
