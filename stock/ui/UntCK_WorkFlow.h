#pragma once

#include "core/ui/Pub_UntLogoForm.h"

#include <QPointer>

class QStackedLayout;
class QToolButton;

namespace lumba::stock {

// One picture of the stock navigation panel or one button of the report
// index: its caption, the window it opens and the right that window is
// offered with while no area builds it (a built window's descriptor says).
struct StockEntry
{
    const char *name;
    QString caption;
    int right;
    QString windowClass;
    bool modal;
    int row; // the panel's row (1 to 4); 0 on the report index
};

// The stock navigation panel: the stock work as pictures in four rows; a
// picture opens its bill modally or docks its window into the panel, one
// docked window at a time, over the pictures.
class TFrmCK_WorkFlow : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_WorkFlow(AppContext &ctx, QWidget *parent = nullptr);

    static const QList<StockEntry> &entries();
    QToolButton *picture(const QString &name) const;
    QWidget *dockedForm() const { return m_docked; }

    // Closes and frees the docked window, then creates the window of the
    // class (or, for a class not yet in this installation, the page that
    // says so) and docks it over the pictures.
    void DockForm(const QString &windowClass, const QString &caption);
    void open(const StockEntry &entry);

private:
    QStackedLayout *m_stack = nullptr;
    QWidget *m_diagram = nullptr;
    QWidget *m_dockPanel = nullptr;
    QPointer<QWidget> m_docked;
    QHash<QString, QToolButton *> m_pictures;
};

// Opens a stock window modally (after its right), as the panel and the
// report index do; a window not yet in this installation says so.
void openStockWindowModal(TFrmPub_UntLogoForm &owner, const StockEntry &entry);

} // namespace lumba::stock
