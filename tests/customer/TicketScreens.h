#pragma once

// What the ticket and coupon window tests do to a window: open it from the
// registry as the members menu would, read a grid's column, type into a box.
#include "core/Module.h"
#include "tests/customer/TicketDesk.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace lumba::test {

// The window of a registered class on a desk's workstation, shown, kept
// after closing.
template <typename W, typename Desk>
std::unique_ptr<W> openWindow(Desk &d, const QString &name)
{
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(name);
    std::unique_ptr<W> w(factory ? qobject_cast<W *>(factory(*d.ws.ctx, nullptr)) : nullptr);
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1024, 700);
        w->show();
    }
    return w;
}

inline QStringList column(const QAbstractItemModel *m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

// Types the text over the box's text, as one key press that carries it
// (Chinese text comes from the input method that way).
inline void typeInto(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, text, Qt::NoModifier);
}

} // namespace lumba::test
