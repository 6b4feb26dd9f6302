#pragma once

#include "core/Module.h"
#include "core/ui/Pub_BaseWindows.h"

#include <QHash>

namespace lumba {

// "备用功能": the clock room's assist menu. Its group "辅助管理" docks the
// queue and shift set-up, the rest rooms, the item binding, the rosters,
// the return from leave and the holiday list, each behind its right;
// "Esc 关闭" closes the menu.
class TFrmQT_WaiterIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    explicit TFrmQT_WaiterIndex(AppContext &ctx, QWidget *parent = nullptr);

    // One entry: the window it docks (its caption and right are the
    // window's descriptor's) and the warning without the right.
    struct Entry
    {
        QString windowClass;
        QString refusal;
    };
    QPushButton *entry(const QString &caption) const { return m_buttons.value(caption); }
    // Checks the entry's right, then docks its window.
    void openEntry(const Entry &e);

private:
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace lumba
