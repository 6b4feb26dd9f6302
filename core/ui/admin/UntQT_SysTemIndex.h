#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <functional>

namespace lumba {

// The system menu: an index page whose entries dock the administration and
// settings screens into its main panel, each behind its right.
class TFrmQT_SysTemIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    explicit TFrmQT_SysTemIndex(AppContext &ctx, QWidget *parent = nullptr);

    using WindowFactory = std::function<QWidget *(AppContext &, QWidget *)>;

    // How a modal screen is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    // The menu entries by object name (btnWaiterOrderRule, btnWaiterlevelRule,
    // btnWaiterTcRule, btnClearData, btnModPersonInfo, btnSystem,
    // btnLocalConfig, btnPopedom, btnDataBase) and the closing entry btnClose.
    QPushButton *entry(const QString &name) const { return m_entries.value(name); }

private:
    void addGroup(const QString &title);
    QPushButton *addEntry(const QString &name, const QString &caption, int right, std::function<void()> action);
    // Docks the screen when the operator holds one of the rights (none: all may).
    void dock(const QList<int> &rights, const WindowFactory &factory);
    void openModPersonInfo();
    // An entry for a window another area registers (the technician levels
    // TFrmMz_WaiterlevelRule, the sales-commission rules TFrmMz_WaiterTcRule),
    // under its descriptor's caption and behind its rights; while no area
    // has it, a page that says it is not available.
    void addWindowEntry(const QString &name, const QString &windowClass);

    QHash<QString, QPushButton *> m_entries;
};

} // namespace lumba
