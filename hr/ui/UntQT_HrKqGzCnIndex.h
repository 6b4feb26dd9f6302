#pragma once

#include "core/Module.h"
#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <functional>

class QMenu;

namespace lumba {
class FoldingBar;
}

namespace lumba::hr {

// The administration menu ("行政"): the HR, cashier, wage and attendance
// screens in four groups, each entry behind its right; the chosen screen
// is docked on the right or shown modally. Opening the page docks the
// pending-documents hub first.
class TFrmQT_HrKqGzCnIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    explicit TFrmQT_HrKqGzCnIndex(AppContext &ctx, QWidget *parent = nullptr);

    // How a modal screen is run (tests replace it so that nothing blocks).
    std::function<int(QWidget *)> runModal;

    // One menu entry: the window class it opens and whether it is docked or
    // modal; its caption and right are the window's descriptor's. An entry
    // that opens no window has a caption of its own.
    struct Entry
    {
        QString windowClass;
        bool modal = false;
        QString caption;
    };
    // The windows its entries open that no area of the program builds yet.
    static void offerWindows(WindowRegistry &windows);
    // The entry buttons by caption within their group ("人事管理/* 基础资料").
    QPushButton *entry(const QString &groupAndCaption) const { return m_buttons.value(groupAndCaption); }
    QMenu *KqPopMenu = nullptr;

    // Opens an entry: checks the right, then docks or shows its window.
    void openEntry(const Entry &e);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void addGroup(const QString &title, const QList<Entry> &entries);

    QWidget *m_menu = nullptr; // the scrolling groups
    QHash<QString, QPushButton *> m_buttons;
    FoldingBar *m_folding = nullptr;
    bool m_shown = false;
};

} // namespace lumba::hr
