#pragma once

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

namespace lumba::test {

// The item of a company and department tree that carries the node key.
inline QTreeWidgetItem *itemWithKey(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Acts on the next modal window of type T once it shows: the test arms it,
// then triggers what opens the window. Gives up after about five seconds,
// closing whatever modal window is up, so that a test never hangs.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *t = qobject_cast<T *>(w)) {
            timer->stop();
            timer->deleteLater();
            act(t);
            return;
        }
        if (++*tries > 250) {
            timer->stop();
            timer->deleteLater();
            if (w)
                w->close();
            qWarning("whenModal: the expected window did not show");
        }
    });
    timer->start(20);
}

} // namespace lumba::test
