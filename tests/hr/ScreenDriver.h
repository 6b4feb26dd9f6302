#pragma once

#include "hr/ui/UntHR_EmployeChoice.h"

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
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

// Every caption of visible buttons and one-line labels that does not show
// whole.
inline QStringList clippedCaptions(QWidget *w)
{
    QStringList out;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible() && b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            out << b->text();
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && !l->wordWrap() && l->pixmap().isNull()
            && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            out << l->text();
    return out;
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

// Shows a window that opens over the index page (an editor, a modal
// window) and tells what does not fit a 1024 x 768 screen: its size, its
// least height below the screen's bar, a caption cut. Empty when it fits.
// With LUMBA_SCREENSHOT_DIR set its picture is saved there under the name.
inline QString screenFitProblem(QWidget *w, const QString &name)
{
    w->show();
    QCoreApplication::processEvents();
    QStringList problems;
    if (w->width() > 1024 || w->height() > 768)
        problems << QStringLiteral("size %1x%2").arg(w->width()).arg(w->height());
    if (w->minimumSizeHint().height() > 768 - 60 || w->minimumSizeHint().width() > 1024)
        problems << QStringLiteral("least size %1x%2").arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height());
    const QStringList cut = clippedCaptions(w);
    if (!cut.isEmpty())
        problems << QStringLiteral("cut: ") + cut.join(QLatin1Char(','));
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return problems.isEmpty() ? QString() : name + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
}

// The employee picker, when it shows, chooses the number.
inline void pickEmployeeWhenAsked(const QString &sn)
{
    whenModal<hr::TFrmHR_EmployeChoice>([sn](hr::TFrmHR_EmployeChoice *picker) {
        picker->EdtEmployeSN->setText(sn);
        picker->btnOK->click();
    });
}

} // namespace lumba::test
