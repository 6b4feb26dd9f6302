/*
 * Builds a menu page from one flat list of entries that the groups slice by count, in order. Each
 * group adds a bold header and its entry buttons to the left panel's layout and hands them to the
 * FoldingBar, and a closing button follows the last group. Clicking an entry calls open(), which
 * asks mayOpen() first and then either builds the window through the registry's factory and runs
 * it modally, or docks it into the main panel. Buttons and headers are kept by name and title for
 * entry() and group().
 */
#include "frontdesk/ui/MenuIndex.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/FoldingBar.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/WindowOpening.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::frontdesk {

TFrmMenuIndex::TFrmMenuIndex(AppContext &ctx, QWidget *parent, const QList<MenuGroup> &groups,
                             const QList<MenuEntry> &entries, QString noRightText)
    : TFrmPub_MdiMain(ctx, parent), m_noRightText(std::move(noRightText))
{
    LeftPanel->setMinimumWidth(160);
    m_folding = new FoldingBar(LeftPanel, LeftPanel, this);
    // Groups take consecutive runs of entries: counts 3 and 2 give the first group entries 0–2 and
    // the second entries 3–4.
    int from = 0;
    for (const MenuGroup &g : groups) {
        addGroup(g.title, entries.mid(from, g.entries));
        from += g.entries;
    }

    // The last group closes the menu.
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    auto *close = new QPushButton(QStringLiteral("Esc 关闭"), LeftPanel);
    close->setObjectName(QStringLiteral("btnExit"));
    close->setMinimumHeight(34);
    close->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Inserting before the layout's last item keeps that item after every button, so the closing
    // button lands below all groups.
    menu->insertWidget(menu->count() - 1, close);
    m_buttons.insert(close->objectName(), close);
    connect(close, &QPushButton::pressed, this, &QWidget::close);
}

void TFrmMenuIndex::addGroup(const QString &title, const QList<MenuEntry> &list)
{
    auto *menu = static_cast<QVBoxLayout *>(LeftPanel->layout());
    QToolButton *header = FoldingBar::makeHeader(title, LeftPanel);
    header->setMinimumHeight(34);
    header->setStyleSheet(QStringLiteral("font-weight: bold; background: #3a6ea5; color: white; padding: 4px;"));
    menu->insertWidget(menu->count() - 1, header);
    m_groups.insert(title, header);
    QList<QWidget *> buttons;
    for (const MenuEntry &e : list) {
        auto *b = new QPushButton(QStringLiteral("* ") + windowCaption(context().windows(), e.windowClass), LeftPanel);
        b->setObjectName(e.name);
        b->setMinimumHeight(34);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        menu->insertWidget(menu->count() - 1, b);
        // The entry is captured by value, so the click still has it after the list passed in is
        // gone.
        connect(b, &QPushButton::clicked, this, [this, e] { open(e); });
        m_buttons.insert(e.name, b);
        buttons << b;
    }
    m_folding->addGroup(header, buttons);
}

bool TFrmMenuIndex::mayOpen(const MenuEntry &entry)
{
    if (holdsWindowRight(context(), context().windows(), entry.windowClass))
        return true;
    prompter().warning(m_noRightText);
    return false;
}

void TFrmMenuIndex::open(const MenuEntry &entry)
{
    const WindowRegistry &windows = context().windows();
    if (!mayOpen(entry))
        return;
    if (entry.modal) {
        const WindowRegistry::Factory factory = windows.find(entry.windowClass);
        if (!factory) {
            tellNotYetAvailable(prompter(), windowCaption(windows, entry.windowClass));
            return;
        }
        QWidget *w = factory(context(), this);
        // Only a TFrmPub_UntLogoForm is run modally; whatever widget the factory returns is
        // deleted afterwards, shown or not.
        if (auto *form = qobject_cast<TFrmPub_UntLogoForm *>(w))
            runModal(form);
        delete w;
        return;
    }
    OpenDockedForm([this, windowClass = entry.windowClass](QWidget *parent) {
        return makeWindowOrPage(context(), context().windows(), windowClass, parent);
    });
}

} // namespace lumba::frontdesk

#include "moc_MenuIndex.cpp"
