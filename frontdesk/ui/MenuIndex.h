#pragma once

#include "core/Module.h"
#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <QList>
#include <functional>

class QToolButton;

namespace lumba {
class FoldingBar;
}

namespace lumba::frontdesk {

// One entry of a menu page: the control's name, the window class it opens
// and whether it is shown modally rather than docked. The caption ("* "
// and the window's caption) and the right check come from the window's
// descriptor.
struct MenuEntry
{
    QString name;
    QString windowClass;
    bool modal;
};

// A group of the bar: its title and how many entries (in order) it holds.
struct MenuGroup
{
    QString title;
    int entries;
};

// A menu page of the main window: folding groups of entries on the left,
// each docking its window into the main panel (or showing it modally)
// behind its right, and a last group "Esc 关闭" that closes the page. A
// window whose area is not part of this installation yet is answered by
// the page saying so.
class TFrmMenuIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    TFrmMenuIndex(AppContext &ctx, QWidget *parent, const QList<MenuGroup> &groups, const QList<MenuEntry> &entries,
                  QString noRightText);

    // How a modal screen is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    // The entries' buttons by control name, and the closing entry btnExit.
    QPushButton *entry(const QString &name) const { return m_buttons.value(name); }
    QToolButton *group(const QString &title) const { return m_groups.value(title); }
    // The groups' folding; a page that puts the bar into a scroll area
    // gives it the area's viewport as the bar's room.
    FoldingBar *folding() const { return m_folding; }

    void open(const MenuEntry &entry);

protected:
    // Whether the entry may open now: the operator's right from the
    // window's descriptor (saying so when not held). A menu whose entries
    // need more first checks it here.
    virtual bool mayOpen(const MenuEntry &entry);

private:
    void addGroup(const QString &title, const QList<MenuEntry> &entries);

    QString m_noRightText;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QToolButton *> m_groups;
    FoldingBar *m_folding = nullptr;
};

} // namespace lumba::frontdesk
