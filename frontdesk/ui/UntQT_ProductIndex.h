#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <QList>
#include <functional>

class QToolButton;

namespace lumba::frontdesk {

// 项目: the item setup menu. Its entries dock the catalogue and stock
// set-up screens into the main panel (the ingredients are shown modally),
// each behind its right; the groups fold open and shut.
class TFrmQT_ProductIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    explicit TFrmQT_ProductIndex(AppContext &ctx, QWidget *parent = nullptr);

    // How a modal screen is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    // One entry of the bar.
    struct Entry
    {
        QString name;        // the control's name (RCGroupItems0, ...)
        QString caption;
        int right;           // 0: no right needed
        QString windowClass;
        bool modal;
    };
    static const QList<Entry> &entries();

    // The entries' buttons by control name, and the closing entry btnExit.
    QPushButton *entry(const QString &name) const { return m_buttons.value(name); }
    QToolButton *group(const QString &title) const { return m_groups.value(title); }

    void open(const Entry &entry);

private:
    void addGroup(const QString &title, const QList<Entry> &entries);

    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QToolButton *> m_groups;
};

} // namespace lumba::frontdesk
